# Builds the golden row files byte by byte from the record layout, independently of the C++
# writer: python3 golden_rows.py  (writes golden_rows.c6d and golden_rows_dirty.c6d here)
#   golden_rows.c6d        header and two rows, every unused byte 0
#   golden_rows_dirty.c6d  the same rows with junk after every string and in the unused tails,
#                          as files of earlier versions have them
import os
import struct

REC = 801


def s(text, cap, junk=False):
    b = text.encode('cp1252')
    assert len(b) <= cap
    pad = bytes((0xA5 + i) % 256 for i in range(cap - len(b))) if junk else bytes(cap - len(b))
    return bytes([len(b)]) + b + pad


def tail(n, junk):
    return bytes((0x3C + 7 * i) % 256 for i in range(n)) if junk else bytes(n)


PATH = 'C:\\Prezzari\\Regione Umbria 2024'


def header(junk):
    r = bytes([1, 1]) + struct.pack('<iii', 24, 12, 13) + s(PATH, 240, junk) + bytes([1, 0])
    assert len(r) == 257
    return r + tail(REC - 257, junk)


def row(code, alpha, qty, price, factors, texts, formula, cat, rc, page, book, fig, mdate, rdate,
        lump, labour, safety, junk):
    lengths = [len(t.encode('cp1252')) for t in texts]
    joined = ''.join(texts)
    h1, h2 = joined[:240], joined[240:]
    r = bytes([0]) + struct.pack('<i', code) + s(alpha, 24, junk)
    r += struct.pack('<dd', qty, price) + struct.pack('<4d', *factors)
    r += bytes(lengths) + s(h1, 240, junk) + s(h2, 240, junk)
    r += bytes(formula) + struct.pack('<i', cat) + bytes([0])
    r += struct.pack('<iiii', rc, page, book, fig)
    r += struct.pack('<3H', *mdate) + struct.pack('<3H', *rdate)
    r += bytes([0, lump]) + struct.pack('<ff', labour, safety)
    assert len(r) == 612, len(r)
    return r + tail(REC - 612, junk)


LONG = ('Fornitura e posa in opera di conglomerato cementizio per strutture in elevazione, '
        'classe di resistenza C25/30, compresi casseri, armo e disarmo, vibratura e ogni onere '
        'per dare il lavoro finito a regola d\'arte; è esclusa l\'armatura metallica.')
assert 240 < len(LONG) <= 255


def rows(junk):
    r1 = row(123, '01.A.001/à', 7.0, 10.0, (2.0, 3.5, 0.0, 0.0),
             ['Scavo già eseguito: però così', '2', '2x1,75', '', ''], (0, 1, 0, 0),
             2 * 1000000 + 15 * 1000 + 300, 3, 12, 1, 4, (15, 3, 2024), (20, 3, 2024),
             0, 12.5, 3.25, junk)
    r2 = row(0, 'NP.01', 1.0, 1500.0, (1.0, 0.0, 0.0, 0.0),
             [LONG, '1', '', '', ''], (0, 0, 0, 0),
             1 * 1000000, 0, 0, 0, 0, (0, 0, 0), (0, 0, 0),
             1, 0.5, 1.75, junk)
    return r1 + r2


here = os.path.dirname(os.path.abspath(__file__))
for name, junk in (('golden_rows.c6d', False), ('golden_rows_dirty.c6d', True)):
    data = header(junk) + rows(junk)
    assert len(data) == 3 * REC
    with open(os.path.join(here, name), 'wb') as f:
        f.write(data)
print(len(LONG))
