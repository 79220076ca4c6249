# Builds the golden price-list files golden_list.{d7s,e7p,k7y} and golden_list_low.{e7p,k7y}
# from the record layouts, byte by byte and independently of the C++ writer:
# python3 golden_list.py golden_list
import struct
NO = 999999999
def s(text, cap):
    b = text.encode('cp1252')
    assert len(b) <= cap
    return bytes([len(b)]) + b + bytes(cap - len(b))

def lines(par):
    out = []
    for i in range(0, len(par), 41):
        piece = par[i:i+41]
        last = i + 41 >= len(par)
        if last and len(piece) < 42 and not piece.endswith(' '):
            piece += ' '
        out.append((piece, 1 if last else 0))
    return out

short = ["Scavo di sbancamento"]
full = ["Scavo di sbancamento eseguito con mezzi meccanici, anche in presenza d'acqua è compreso",
        "Prezzo in € al m³ però così"]
sl = [l for p in short for l in lines(p)]
fl = [l for p in full for l in lines(p)]

d7s = bytearray(60)
def desc(next_, pe, kind, text):
    r = struct.pack('<iBB', next_, pe, kind) + s(text, 42) + bytes(11)
    assert len(r) == 60
    return r
rec = 1
short_first = rec
for i, (t, pe) in enumerate(sl):
    nxt = rec + 1 if i + 1 < len(sl) else NO
    d7s += desc(nxt, pe, 1, t); rec += 1
full_first = rec
for i, (t, pe) in enumerate(fl):
    nxt = rec + 1 if i + 1 < len(fl) else NO
    d7s += desc(nxt, pe, 0, t); rec += 1

unit = "m³"; code = 123; alpha = "01.A.001/à"; prices = (12.5, 1234.56, 0.1)
summary = "".join(t for t, pe in sl)
index_text = summary.upper()  # ASCII here

# The article and index files of the article with the levels (work body, category,
# sub-category). The index keeps each level's low byte at 33-35 and its high byte at 231-233.
def article_files(levels):
    cat = levels[0] * 1000000 + levels[1] * 1000 + levels[2]
    e7p = bytearray(122)
    r = struct.pack('<ii', short_first, full_first) + s(unit, 15) + struct.pack('<i', code) + s(alpha, 24)
    r += struct.pack('<ddd', *prices) + struct.pack('<i', cat) + struct.pack('<ff', 12.5, 3.25) + bytes([1, 0]) + bytes(31)
    assert len(r) == 122
    e7p += r
    k7y = bytearray(253)
    r = struct.pack('<ii', code, 1) + s(alpha, 24) + bytes([l % 256 for l in levels]) + s(unit, 15)
    r += struct.pack('<ddd', *prices) + s(index_text, 154) + bytes([l // 256 for l in levels]) + bytes(19)
    assert len(r) == 253
    k7y += r
    return e7p, k7y

import sys
out = sys.argv[1]
e7p, k7y = article_files((2, 15, 300))
open(out + '.d7s', 'wb').write(d7s)
open(out + '.e7p', 'wb').write(e7p)
open(out + '.k7y', 'wb').write(k7y)
# The same article with every level under 256: no high bytes, the layout lists always had.
e7p, k7y = article_files((2, 15, 44))
open(out + '_low.e7p', 'wb').write(e7p)
open(out + '_low.k7y', 'wb').write(k7y)
print(len(d7s), len(e7p), len(k7y), fl)
