# Builds the golden user file line by line from its layout, independently of the C++ writer:
# python3 golden_users.py  (writes golden_users.dat here)
# 502 lines in Windows-1252 with CR LF, each scrambled on its own with the key "8302615947150":
# a byte XOR the key digit's code replaces the byte when the result is 32 or more.

KEY = b'8302615947150'


def scramble(text):
    out = bytearray()
    for i, byte in enumerate(text.encode('cp1252')):
        d = byte ^ KEY[i % len(KEY)]
        out.append(d if d >= 32 else byte)
    return bytes(out)


assert scramble('Si Bool') == b'kZ pY^Y'
assert scramble('   ') == b'   '

slots = [('', '', '', '', True)] * 100
slots[0] = ('LLNBPL', 'Città Perù €', 'MARIO', 'PW€1', True)
slots[2] = ('BBBBBB', 'Verdi Luigi', 'LUIGI', 'SEGRETA', False)

lines = []
for letters, full, user, password, active in slots:
    lines += [letters, full, user, password, 'Si Bool' if active else 'No Bool']
lines += ['SEGRETO', 'Si Bool']
assert len(lines) == 502

with open('golden_users.dat', 'wb') as f:
    for line in lines:
        f.write(scramble(line) + b'\r\n')
