#!/usr/bin/env python3
"""Works the figures of the comparison fixture of tests/printing/tst_comparison_documents.cpp
(billsFigures) apart from the program: every amount in whole cents, halves up.

Each bill's amounts are the sums of its article groups: a run of consecutive rows of one
article at one price and one pair of percentages; a group's amount is its summed quantity x
its price, rounded to the cent; its safety and labour shares are its amount x the percentage,
rounded. Run: python3 tests/data/comparison_figures.py
"""
from decimal import Decimal as D, ROUND_HALF_UP

def cents(x):
    return x.quantize(D("0.01"), rounding=ROUND_HALF_UP)

# (article, quantity, price, labour %, safety %)
PROJECT = [
    ("A.01", "2.35", "12.50", 0, 0),
    ("C.01", "1.15", "18.43", 30, 2),
    ("A.02", "4", "85.00", 0, 5),
    ("C.01", "1.15", "18.43", 30, 2),
    ("D.01", "10.15", "4.25", 0, 0),
    ("C.01", "1.15", "18.43", 30, 2),
]
VARIANT = [
    ("A.01", "2.35", "12.50", 0, 0),
    ("C.01", "1.15", "18.43", 30, 2),
    ("A.02", "3", "85.00", 0, 5),
    ("A.02", "1", "87.50", 0, 5),
    ("C.01", "1.15", "18.43", 30, 2),
    ("D.01", "10.15", "4.40", 0, 0),
    ("C.01", "2.15", "18.43", 30, 2),
]

def groups(rows):
    out = []
    for a, q, p, l, s in rows:
        if out and out[-1][0] == a and out[-1][2] == p and out[-1][3] == l and out[-1][4] == s:
            out[-1][1] += D(q)
        else:
            out.append([a, D(q), p, l, s])
    return out

def work(rows):
    by = {}
    safety = labour = total = D(0)
    for a, q, p, l, s in groups(rows):
        amount = cents(q * D(p))
        e = by.setdefault(a, {"q": D(0), "amount": D(0), "prices": []})
        e["q"] += q
        e["amount"] += amount
        if p not in e["prices"]:
            e["prices"].append(p)
        total += amount
        safety += cents(amount * s / 100)
        labour += cents(amount * l / 100)
    return by, total, safety, labour

def old_one_line(project, variant):
    """The old one-line rule: both sides at the higher price, the quantity summed."""
    def side(rows):
        by = {}
        for a, q, p, l, s in rows:
            e = by.setdefault(a, [D(0), D(0)])
            e[0] += D(q)
            e[1] = max(e[1], D(p))
        return by
    ps, vs = side(project), side(variant)
    tp = tv = D(0)
    for a in set(ps) | set(vs):
        price = max(ps.get(a, [0, D(0)])[1], vs.get(a, [0, D(0)])[1])
        tp += cents(ps.get(a, [D(0)])[0] * price)
        tv += cents(vs.get(a, [D(0)])[0] * price)
    return tp, tv

for name, rows in (("project", PROJECT), ("variant", VARIANT)):
    by, total, safety, labour = work(rows)
    print(name)
    for a, e in by.items():
        print("  %s q %s amount %s prices %s" % (a, e["q"], e["amount"], "/".join(e["prices"])))
    net = total + cents((total - safety) * D(-10) / 100)
    print("  total %s safety %s labour %s; 10%% off net of safety: base %s, %s, net %s"
          % (total, safety, labour, total - safety, cents((total - safety) * D(-10) / 100), net))
print("old one-line totals (higher price both sides):", *old_one_line(PROJECT, VARIANT))
