# Writes a zip archive of the files given, each under its own name without folder:
# python3 zip_files.py ARCHIVE FILE...
import os, sys, zipfile

with zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED) as z:
    for name in sys.argv[2:]:
        z.write(name, os.path.basename(name))
