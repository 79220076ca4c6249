# Writes the zip archives of the unpacking tests into the folder given:
# python3 zip_archives.py FOLDER
# good.zip holds two files, one in a sub-folder; every other archive has one fault.
import os, struct, sys, zipfile, zlib

out = sys.argv[1]

def path(name):
    return os.path.join(out, name + '.zip')

def write(name, entries, method=zipfile.ZIP_DEFLATED):
    with zipfile.ZipFile(path(name), 'w', method) as z:
        for entry in entries:
            if isinstance(entry, zipfile.ZipInfo):
                z.writestr(entry, b'x' * 10)
            else:
                z.writestr(zipfile.ZipInfo(entry[0]), entry[1], compress_type=method)

def patch(name, local_offset, central_offset, value, fmt):
    data = bytearray(open(path(name), 'rb').read())
    local = data.find(b'PK\x03\x04')
    central = data.find(b'PK\x01\x02')
    struct.pack_into(fmt, data, local + local_offset, value)
    struct.pack_into(fmt, data, central + central_offset, value)
    open(path(name), 'wb').write(bytes(data))

with zipfile.ZipFile(path('good'), 'w', zipfile.ZIP_DEFLATED) as z:
    z.writestr('Elenco.e7p', b'elenco\r\n')
    z.writestr(zipfile.ZipInfo('sotto/'), b'')
    z.writestr('sotto/Altro.cat', b'categorie\r\n')

write('parent', [('../fuori.txt', b'x')])
write('absolute', [('/tmp/fuori.txt', b'x')])
write('drive', [('C:/fuori.txt', b'x')])
write('backslash', [('sotto\\..\\..\\fuori.txt', b'x')])

link = zipfile.ZipInfo('collegamento')
link.create_system = 3
link.external_attr = (0o120777 << 16)
with zipfile.ZipFile(path('symlink'), 'w') as z:
    z.writestr(link, b'/etc/passwd')

# Encrypted: bit 0 of the general-purpose flags.
write('encrypted', [('a.txt', b'segreto')], zipfile.ZIP_STORED)
patch('encrypted', 6, 8, 1, '<H')

# A compression method nobody inflates (97).
write('method', [('a.txt', b'dati')], zipfile.ZIP_STORED)
patch('method', 8, 10, 97, '<H')

import warnings
warnings.simplefilter('ignore')
write('duplicate', [('a.txt', b'uno'), ('a.txt', b'due')])

# 2 MB of zeros: packed about 1000:1.
write('bomb', [('zeri.bin', bytes(2 * 1024 * 1024))])

# Declares 50 bytes, inflates to 100.
write('longer', [('a.txt', b'y' * 100)])
patch('longer', 22, 24, 50, '<I')

# A wrong CRC.
write('crc', [('a.txt', b'dati corretti')], zipfile.ZIP_STORED)
patch('crc', 14, 16, 0x12345678, '<I')

open(path('notzip'), 'wb').write(b'questo non e un archivio\r\n')

# Forty entries of 1 MiB of zeros: none over 1 MB, but 40 MiB from about 50 KB.
write('many_small', [('zeri%02d.bin' % i, bytes(1024 * 1024)) for i in range(40)])

# No entry at all, and only a folder.
write('empty', [])
with zipfile.ZipFile(path('only_folder'), 'w') as z:
    z.writestr(zipfile.ZipInfo('sotto/'), b'')

# A deflated entry whose data is damaged: its first block has the reserved type.
write('damaged', [('a.txt', b'testo del listino ' * 20)])
data = bytearray(open(path('damaged'), 'rb').read())
local = data.find(b'PK\x03\x04')
name_length, extra_length = struct.unpack_from('<HH', data, local + 26)
data[local + 30 + name_length + extra_length] = 0xFF
open(path('damaged'), 'wb').write(bytes(data))

# Twelve small files, for the question that names the files it would replace.
write('twelve', [('f%02d.txt' % i, b'x') for i in range(1, 13)])
