#!/usr/bin/env python3
"""Figures of the half-cent measurement book of tst_book_groups.cpp, worked apart from the
program: exact decimals, amounts rounded half up to the cent once per article group.

A group is a run of consecutive rows of one SAL period (the rows of other periods skipped)
with equal code, price, lump-sum flag, work body and labour and safety percentages; its
quantity is the sum of its rows' quantities, its amount quantity x price rounded, its labour
and safety shares amount x percent / 100 rounded. Every total is a sum of these figures.

Run it: python3 tests/data/half_cent_book.py
"""
from decimal import Decimal as D, ROUND_HALF_UP
from itertools import groupby

CENT = D("0.01")


def r(x):
    return x.quantize(CENT, rounding=ROUND_HALF_UP)


SAL_DATES = {1: (2024, 3, 31), 2: (2024, 6, 30)}
# code, price, lump sum, work body, labour %, safety %, quantity, date
ROWS = [
    ("CA.04", D("1.45"), 0, 1, D(30), D(0), D("10.10"), (2024, 3, 10)),
    ("CA.04", D("1.45"), 0, 1, D(30), D(0), D("10.10"), (2024, 3, 12)),
    ("SC.05", D("18.50"), 0, 1, D(0), D(10), D("0.33"), (2024, 3, 20)),
    ("SC.05", D("18.50"), 0, 1, D(0), D(10), D("0.33"), (2024, 4, 15)),
    ("LS.01", D("20.01"), 1, 1, D(0), D(0), D("0.50"), (2024, 4, 16)),
    ("CA.04", D("1.45"), 0, 2, D(30), D(0), D("10.10"), (2024, 4, 20)),
    ("CA.04", D("1.45"), 0, 3, D(30), D(0), D("10.10"), (2024, 4, 21)),
    ("SC.05", D("18.50"), 0, 1, D(0), D(10), D("0.33"), (2024, 7, 10)),
]
DISCOUNT = D("-10")  # tender variation, percent; safety outside it, labour inside


def period(date):
    if date <= SAL_DATES[1]:
        return 1
    if date <= SAL_DATES[2]:
        return 2
    return 0


def groups(rows):
    out = []
    for key, run in groupby(rows, key=lambda row: row[:6]):
        run = list(run)
        code, price, lump, body, labour, safety = key
        quantity = sum(row[6] for row in run)
        amount = r(quantity * price)
        out.append(dict(code=code, body=body, quantity=quantity, price=price, amount=amount,
                        labour=r(amount * labour / 100), safety=r(amount * safety / 100)))
    return out


def period_groups(p, rows=None):
    return groups([row for row in (rows or ROWS) if period(row[7]) == p])


def book_figures(rows):
    """The book's total, its work bodies, safety and labour: sums of every period's groups."""
    every = period_groups(1, rows) + period_groups(2, rows) + period_groups(0, rows)
    bodies = {body: total([g for g in every if g["body"] == body]) for body in (1, 2, 3)}
    return total(every), bodies, total(every, "safety"), total(every, "labour")


def total(gs, field="amount"):
    return sum((g[field] for g in gs), D(0))


def net(works, safety):
    return works + r((works - safety) * DISCOUNT / 100)


# The book editor's cases: what is typed into the book, and the figures it then shows.
EDITOR_CASES = {
    # A ninth row of CA.04, work body 3, 30 % labour, in SAL 2: it joins row 7's group over
    # row 8, which has no period.
    "row typed into SAL 2": ROWS + [("CA.04", D("1.45"), 0, 3, D(30), D(0), D("10.10"), (2024, 4, 22))],
    # Row 4's date moved back into SAL 1: it joins row 3's group.
    "date moved into SAL 1": ROWS[:3] + [ROWS[3][:7] + ((2024, 3, 25),)] + ROWS[4:],
}


def main():
    print("editor: book as written", book_figures(ROWS))
    for name, rows in EDITOR_CASES.items():
        works, bodies, safety, labour = book_figures(rows)
        print(f"editor: {name}: total {works} work bodies {bodies} safety {safety} labour {labour}"
              f" (rows rounded one by one {sum(r(row[6] * row[1]) for row in rows)})")
    every = period_groups(1) + period_groups(2) + period_groups(0)
    print("book total", total(every), " per-row sum", sum(r(row[6] * row[1]) for row in ROWS))
    for body in (1, 2, 3):
        print("work body", body, total([g for g in every if g["body"] == body]))
    for n in (1, 2):
        before = [g for p in range(1, n) for g in period_groups(p)]
        here = period_groups(n)
        to_date = before + here
        labour = total(to_date, "labour")
        print(f"register SAL {n}: Totale Precedente {total(before)}, period {total(here)}, "
              f"Totale {total(to_date)}, labour {labour} "
              f"({r(labour * 100 / total(to_date))}%)")
        # The SAL by its period: each article's groups of the period added.
        articles = {}
        for g in here:
            articles.setdefault(g["code"], []).append(g)
        for code, gs in articles.items():
            print(f"  SAL {n} by period {code}: {total(gs, 'quantity')} x {gs[0]['price']} -> {total(gs)}")
        print(f"  SAL {n} by period: T {total(here)} S {total(here, 'safety')} "
              f"N {net(total(here), total(here, 'safety'))}")
        print(f"  SAL {n} to date: T {total(to_date)} S {total(to_date, 'safety')} "
              f"N {net(total(to_date), total(to_date, 'safety'))} "
              f"PercMan {labour * 100 / total(to_date)}")


if __name__ == "__main__":
    main()
