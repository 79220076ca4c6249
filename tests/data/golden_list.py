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

# A list of three articles out of order, and what ordering and renumbering make of it:
# golden_order.{d7s,e7p,k7y}; the index sorted by description, golden_order_by_text.k7y; both
# codes renumbered from 100 by 10, golden_order_renumbered.{e7p,k7y}.
import os
folder = os.path.dirname(out) or '.'
order = [(30, "B.2", "MURATURA", 1), (10, "A.10", "CALCESTRUZZO", 2), (20, "A.9", "ACCIAIO", 3)]
def order_e7p(arts):
    e = bytearray(122)
    for code, alpha, text, no in sorted(arts, key=lambda a: a[3]):
        r = struct.pack('<ii', NO, NO) + s("m", 15) + struct.pack('<i', code) + s(alpha, 24)
        r += struct.pack('<ddd', 1.0, 0, 0) + struct.pack('<i', 0) + struct.pack('<ff', 0, 0) + bytes(2) + bytes(31)
        assert len(r) == 122
        e += r
    return e
def order_k7y(arts):
    k = bytearray(253)
    for code, alpha, text, no in arts:
        r = struct.pack('<ii', code, no) + s(alpha, 24) + bytes(3) + s("m", 15)
        r += struct.pack('<ddd', 1.0, 0, 0) + s(text, 154) + bytes(3) + bytes(19)
        assert len(r) == 253
        k += r
    return k
open(os.path.join(folder, 'golden_order.d7s'), 'wb').write(bytes(60))
open(os.path.join(folder, 'golden_order.e7p'), 'wb').write(order_e7p(order))
open(os.path.join(folder, 'golden_order.k7y'), 'wb').write(order_k7y(order))
open(os.path.join(folder, 'golden_order_by_text.k7y'), 'wb').write(order_k7y(sorted(order, key=lambda a: a[2])))
renumbered = [(100 + 10 * i, str(100 + 10 * i), text, no) for i, (code, alpha, text, no) in enumerate(order)]
open(os.path.join(folder, 'golden_order_renumbered.e7p'), 'wb').write(order_e7p(renumbered))
open(os.path.join(folder, 'golden_order_renumbered.k7y'), 'wb').write(order_k7y(renumbered))
