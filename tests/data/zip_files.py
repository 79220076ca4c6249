# Writes a zip archive of the files given, each under its own name without folder, or under
# the name before "=" when given as NAME=FILE:
# python3 zip_files.py ARCHIVE FILE|NAME=FILE...
import os, sys, zipfile

with zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED) as z:
    for arg in sys.argv[2:]:
        name, sep, path = arg.partition('=')
        if not sep:
            name, path = os.path.basename(arg), arg
        z.write(path, name)
