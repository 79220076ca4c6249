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


# --- The book with its third SAL ---------------------------------------------------------------
# WriteHalfCentBook(folder, true): SAL 3 dated 30/09/2024 takes row 8, and seven rows follow it
# in the book: MU.03 12,35 EUR/m2 (20 % labour) 1,10 m2 = 13,585 a row; SC.05 rows 10 and 11
# (22/07 and 24/07, one group) with the MU.03 row 9 between them by date (23/07); CA.04 "a
# corpo" (row 12) beside CA.04 "a misura" (rows 13 and 14, the second negative). Register
# dates (the "data Registro" order) are set on rows 8 to 15 only.
SAL_DATES3 = {1: (2024, 3, 31), 2: (2024, 6, 30), 3: (2024, 9, 30)}
MU = ("MU.03", D("12.35"), 0, 1, D(20), D(0))
CA = ("CA.04", D("1.45"), 0, 1, D(30), D(0))
CA_LUMP = ("CA.04", D("1.45"), 1, 1, D(30), D(0))
SC = ("SC.05", D("18.50"), 0, 1, D(0), D(10))
# code, price, lump sum, work body, labour %, safety %, quantity, measure date, register date
ROWS3 = [row + (None,) for row in ROWS[:7]] + [
    ROWS[7] + ((2024, 7, 15),),                                  # 8  SC.05 10/07
    MU + (D("1.10"), (2024, 7, 23), (2024, 7, 20)),             # 9
    SC + (D("0.33"), (2024, 7, 22), (2024, 7, 28)),             # 10
    SC + (D("0.33"), (2024, 7, 24), (2024, 7, 25)),             # 11
    CA_LUMP + (D("10.10"), (2024, 7, 25), (2024, 7, 26)),       # 12
    CA + (D("10.10"), (2024, 7, 26), (2024, 7, 29)),            # 13
    CA + (D("-3.03"), (2024, 7, 27), (2024, 7, 27)),            # 14
    MU + (D("1.10"), (2024, 7, 28), (2024, 7, 30)),             # 15
]
UNITS = {"CA.04": "kg", "SC.05": "m3", "LS.01": "a corpo", "MU.03": "m2"}


def period3(date):
    for n in (1, 2, 3):
        if date <= SAL_DATES3[n]:
            return n
    return 0


def numbered_groups(rows):
    """The book's groups, a period at a time in the book's order, numbered as the prints number
    them: those of SAL 1's period first, then SAL 2's, SAL 3's, the rows of no period last."""
    out = []
    for p in (1, 2, 3, 0):
        idx = [i for i, row in enumerate(rows) if period3(row[7]) == p]
        for key, run in groupby(idx, key=lambda i: rows[i][:6]):
            run = list(run)
            code, price, lump, body, labour, safety = key
            quantity = sum(rows[i][6] for i in run)
            amount = r(quantity * price)
            out.append(dict(number=len(out) + 1, period=p, rows=run, code=code, price=price, lump=lump,
                            labour_pct=labour, quantity=quantity, amount=amount,
                            labour=r(amount * labour / 100), safety=r(amount * safety / 100)))
    return out


def print_order(rows, gs, n, key=None, descending=False):
    """The groups of SAL n's period as a print in the order of key prints them: the whole book
    sorted (stably) by the key, each group at the place of its first row."""
    if key is None:
        rank = list(range(len(rows)))
    else:
        order = sorted(range(len(rows)), key=lambda i: key(rows[i]) or (0, 0, 0), reverse=descending)
        rank = [0] * len(rows)
        for k, i in enumerate(order):
            rank[i] = k
    return sorted((g for g in gs if g["period"] == n), key=lambda g: rank[g["rows"][0]])


def money(x):
    """A figure as the prints write it: thousands by blanks, decimal comma."""
    whole, cents = f"{x:.2f}".split(".")
    sign = "-" if whole.startswith("-") else ""
    whole = whole.lstrip("-")
    groups3 = []
    while len(whole) > 3:
        groups3.insert(0, whole[-3:])
        whole = whole[:-3]
    return sign + " ".join([whole] + groups3) + "," + cents


def third_sal():
    rows = ROWS3
    gs = numbered_groups(rows)
    to_date = lambda n: [g for g in gs if 1 <= g["period"] <= n]
    print("\n-- the book with its third SAL --")
    for g in gs:
        print(f"group {g['number']}: rows {[i + 1 for i in g['rows']]} {g['code']} {'corpo' if g['lump'] else 'misura'}"
              f" SAL {g['period']}: {g['quantity']} -> {money(g['amount'])} labour {money(g['labour'])}"
              f" safety {money(g['safety'])}")
    for n in (1, 2, 3):
        print(f"to SAL {n}: works {money(total(to_date(n)))} safety {money(total(to_date(n), 'safety'))}"
              f" labour {money(total(to_date(n), 'labour'))}")
    measure = lambda row: row[7]
    register = lambda row: row[8]
    n = 3
    before, upto = total(to_date(n - 1)), total(to_date(n))
    labour = total(to_date(n), "labour")
    here = [g for g in gs if g["period"] == 3]
    print(f"register SAL 3: Totale Precedente {money(before)}, Totale {money(upto)},"
          f" (Manodopera: {money(r(labour * 100 / upto))}% euro {money(labour)}); book of SAL 3: Totale"
          f" {money(total(here))} (Manodopera: euro {money(total(here, 'labour'))})")
    for name, key, desc in (("book order", None, False), ("data Misura ascending", measure, False),
                            ("data Misura descending", measure, True), ("data Registro ascending", register, False),
                            ("data Registro descending", register, True)):
        seq = print_order(rows, gs, n, key, desc)
        print(f"  {name}: " + ", ".join(f"{g['number']} {g['code']} {money(g['amount'])}"
                                        + (f" (costo {money(g['labour'])})" if g['labour_pct'] else "") for g in seq))

    # Items 9 to 11: those groups whole, the others out.
    items = [g for g in gs if 9 <= g["number"] <= 11]
    print(f"register SAL 3, items 9 to 11: {', '.join(money(g['amount']) for g in items)};"
          f" Totale {money(before + total(items))}; category summaries: work body 1 {money(total(items))}")

    # SAL 3 with every item and "Evidenziare": measured rows first, then the lump-sum ones; an
    # article (code, lump sum, price) gathers its groups up to the SAL's date.
    def articles(selected):
        out = {}
        for lump in (0, 1):
            for g in selected:
                if g["lump"] == lump:
                    out.setdefault((g["code"], lump, g["price"]), []).append(g)
        return out
    sel = to_date(3)
    t = total(sel)
    print("SAL 3 every item, Evidenziare:")
    for (code, lump, price), ags in articles(sel).items():
        print(f"  {'corpo ' if lump else 'misura'} {code}: {sum(g['quantity'] for g in ags)} x {price}"
              f" -> {money(total(ags))} labour {money(total(ags, 'labour'))} safety {money(total(ags, 'safety'))}")
    measured = total([g for g in sel if not g["lump"]])
    lump_sum = total([g for g in sel if g["lump"]])
    s_ = total(sel, "safety")
    v = r((t - s_) * DISCOUNT / 100)
    print(f"  Parziale Lavori a MISURA {money(measured)}, a CORPO {money(lump_sum)}; T {money(t)} S {money(s_)}"
          f" netto della sicurezza {money(t - s_)} V {money(v)} IMPORTO NETTO {money(t + v)};"
          f" labour lines add to {money(total(sel, 'labour'))}")

    # Without the sections an article stands where its first row does.
    def articles_in_book_order(selected):
        out = {}
        for g in sorted(selected, key=lambda g: g["rows"][0]):
            out.setdefault((g["code"], g["lump"], g["price"]), []).append(g)
        return out
    for n, sel in ((3, to_date(3)), (2, [g for g in gs if g["period"] == 2])):
        t, s_ = total(sel), total(sel, "safety")
        v = r((t - s_) * DISCOUNT / 100)
        print(f"SAL {n} {'every item' if n == 3 else 'by period'}: " + ", ".join(
            f"{code}{' corpo' if lump else ''} {money(total(ags))}"
            + (f" (costo {money(total(ags, 'labour'))}; the amount's share alone"
               f" {money(r(total(ags) * ags[0]['labour_pct'] / 100))})" if ags[0]["labour_pct"] else "")
            for (code, lump, price), ags in articles_in_book_order(sel).items())
            + f"; netto della sicurezza {money(t - s_)} sicurezza {money(s_)} IMPORTO NETTO {money(t + v)}")

    # The register summary: an article (code, lump sum) SAL by SAL; with "solo Somme" a line per
    # book group of the SAL; "Totale al S.A.L. n" the article's groups to date.
    for n, sections in ((2, False), (3, True)):
        sel = to_date(n)
        arts = {}
        order = sorted(sel, key=lambda g: (g["lump"] if sections else 0, g["rows"][0]))
        for g in order:
            arts.setdefault((g["code"], g["lump"]), []).append(g)
        print(f"register summary SAL {n}, solo Somme{', Evidenziare' if sections else ''}:")
        for (code, lump), ags in arts.items():
            lines = [f"SAL {g['period']} {money(g['quantity'])} {money(g['amount'])}"
                     for g in sorted(ags, key=lambda g: g['number'])]
            print(f"  {code}{' corpo' if lump else ''}: lines {lines};"
                  f" Totale al S.A.L. {n} {sum(g['quantity'] for g in ags)} {money(total(ags))}"
                  f" labour {money(total(ags, 'labour'))}")
        if sections:
            print(f"  Parziale a MISURA {money(total([g for g in sel if not g['lump']]))},"
                  f" a CORPO {money(total([g for g in sel if g['lump']]))}")
        print(f"  Totale {money(total(sel))}")


def records_and_certificate():
    # The two-SAL book recorded as written (SALs 1 and 2 printed definitively), then row 4's date
    # moved into SAL 1: the records no longer match the book.
    recorded = {n: (total([g for p in range(1, n + 1) for g in period_groups(p)]),
                    total([g for p in range(1, n + 1) for g in period_groups(p)], "safety")) for n in (1, 2)}
    moved = EDITOR_CASES["date moved into SAL 1"]
    for n in (1, 2):
        gs = [g for p in range(1, n + 1) for g in period_groups(p, moved)]
        print(f"SAL {n} registrato {money(recorded[n][0])}, dal libretto {money(total(gs))}"
              f" (safety {money(recorded[n][1])} / {money(total(gs, 'safety'))})")
    # Certificate 2 with certificate 1 never recorded: it pays SAL 2's net to date whole.
    works, safety = recorded[2]
    w = works + r((works - safety) * DISCOUNT / 100)
    vat = D(10)
    for step in (D(10), D("0.02")):
        rate = (w / step).to_integral_value(rounding="ROUND_DOWN") * step
        print(f"certificate 2, step {money(step)}: Per lavori {money(w)}, credit {money(w)}, rate {money(rate)},"
              f" I.V.A. al 10% {money(r(rate * vat / 100))},"
              f" Totale I.V.A. compresa {money(rate + r(rate * vat / 100))}")


if __name__ == "__main__":
    main()
    third_sal()
    records_and_certificate()
