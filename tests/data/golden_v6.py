# Writes a version-6 price list (index ".K6Y" in upper case, articles ".e6p", descriptions
# ".d6s") and the index the conversion must give, byte by byte from the record layouts:
# python3 golden_v6.py FOLDER   ->  FOLDER/vecchio.K6Y, vecchio.e6p, vecchio.d6s, expected.k7y
import os, struct, sys

out = sys.argv[1]

def s(b, cap):
    assert len(b) <= cap
    return bytes([len(b)]) + b + bytes(cap - len(b))

def article(unit, code, alpha, prices):
    r = struct.pack('<ii', 999999999, 999999999) + s(unit, 15) + struct.pack('<i', code) + s(alpha, 24)
    r += struct.pack('<ddd', *prices) + struct.pack('<i', 0) + struct.pack('<ff', 0, 0) + bytes([0, 0]) + bytes(31)
    assert len(r) == 122
    return r

def v6_index(code, article_no, alpha, text, levels):
    r = struct.pack('<ii', code, article_no) + s(alpha, 24) + s(text, 100) + bytes(levels) + bytes(13)
    assert len(r) == 150
    return r

def new_index(code, article_no, alpha, text, levels, unit, prices):
    r = struct.pack('<ii', code, article_no) + s(alpha, 24) + bytes(levels) + s(unit, 15)
    r += struct.pack('<ddd', *prices) + s(text, 154) + bytes(22)
    assert len(r) == 253
    return r

articles = [(b'm\xb3', 7, b'A.1', (1.5, 2.25, 0.0)), (b'kg', 8, b'B.2', (10.0, 0.0, 3.5))]
e6p = bytes(122) + b''.join(article(*a) for a in articles)

hundred = b'SCAVO ' + b'X' * 94
entries = [
    # code, article number, alpha, description, levels
    (7, 1, b'A.1', b'SCAVO DI SBANCAMENTO', (1, 2, 3)),
    (8, 2, b'B.2', hundred, (4, 5, 6)),
    (9, 0, b'C.3', b'CANCELLATO', (0, 0, 0)),
    (10, -4, b'D.4', b'NEGATIVO', (0, 0, 0)),
    (11, 3, b'E.5', b'OLTRE LA FINE', (7, 8, 9)),
]
k6y = bytes(150) + b''.join(v6_index(*e) for e in entries)
expected = bytes(253)  # the header record converts to a zero record
for code, no, alpha, text, levels in entries:
    if no >= 3:
        continue  # names a record the article file lacks: left out, and named by the import
    if 1 <= no < 3:
        unit, _, _, prices = articles[no - 1]
    else:
        unit, prices = b'', (0.0, 0.0, 0.0)
    expected += new_index(code, no, alpha, text, levels, unit, prices)

open(os.path.join(out, 'vecchio.K6Y'), 'wb').write(k6y)
open(os.path.join(out, 'vecchio.e6p'), 'wb').write(e6p)
open(os.path.join(out, 'vecchio.d6s'), 'wb').write(bytes(60))
open(os.path.join(out, 'expected.k7y'), 'wb').write(expected)
