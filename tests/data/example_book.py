#!/usr/bin/env python3
"""Figures of the example job's measurement book ("Esempio 1") through its documents, worked
apart from the program from the articles, the book rows, the SAL dates and the tender
variation written in tests/support/example_job.cpp, and its works data: the SALs' nets by the
book's own no-discount flags, their 0,5% retentions to date and their payment certificates.

Each row's quantity is the product of its factors rounded to the cent; the rows of one SAL
period make their article groups among themselves (half_cent_book.py), each group's amount,
labour and safety rounded once. Beside every figure the script shows the same figure added
row by row (each row's amount and shares rounded on their own): the book's rows give whole
cents, so their amounts agree both ways: the example's works figures are those it had before
the group rule. Not so its shares: 2,5 % of safety and the labour percentages leave single rows
with half cents, so the safety and labour totals by groups differ from those added row by row
(marked ROW BY ROW in the output).

Run it: python3 tests/data/example_book.py [path/to/example_job.cpp]
"""
import re
import sys
from decimal import Decimal as D
from pathlib import Path

sys.path.insert(0, str(Path(__file__).parent))
from half_cent_book import groups, r, total  # noqa: E402

source = Path(sys.argv[1] if len(sys.argv) > 1 else
              Path(__file__).parents[1] / "support/example_job.cpp").read_text()

BODIES = {"Building": 1, "Outside": 2}
ARTICLES = {}
for m in re.finditer(r'\{"([A-Z]{2}\.\d\d)", "[^"]*", "([^"]*)", ([\d.]+), (\d+), (\w+), (\d+), (true|false)\}',
                     source):
    alpha, unit, price, labour, body, category, lump = m.groups()
    ARTICLES[alpha] = dict(unit=unit, price=D(price), labour=D(labour), lump=int(lump == "true"),
                           category=BODIES[body] * 1000000 + int(category) * 1000)
SAFETY = D(re.search(r"SafetyPercent = ([\d.]+)f;", source).group(1))
DISCOUNT = D(re.search(r"TenderVariationPercent = (-?[\d.]+);", source).group(1))
# The book's own no-discount flags (its header): what the tender variation leaves alone.
HEADER = source[source.index("RowFileHeader Header()"):source.index("RowDate Date(")]
SAFETY_EXEMPT = re.search(r"NoDiscountOnSafety = (true|false);", HEADER).group(1) == "true"
LABOUR_EXEMPT = re.search(r"NoDiscountOnLabour = (true|false);", HEADER).group(1) == "true"
SAL_DATES = {n + 1: (int(y), int(mo), int(d)) for n, (d, mo, y) in enumerate(
    re.findall(r"Date\((\d+), (\d+), (\d+)\)", re.search(r"salDates\[\] = \{([^}]*)\}", source).group(1)))}


def quantity(factors):
    q = D(1)
    for f in factors:
        if f:
            # Factors and formulas of whole cents: exact in decimals.
            q *= eval(re.sub(r"[\d]+(?:,\d+)?", lambda n: f'D("{n.group(0).replace(",", ".")}")', f))
    return r(q)


book = source[source.index("RowList BookRows()"):source.index("double Round2")]
# code, price, lump sum, category, labour %, safety %, quantity, date (the groups' key first)
ROWS = []
for m in re.finditer(r'add\(Row\("([A-Z]{2}\.\d\d)", \{([^}]*)\}[^;]*?Date\((\d+), (\d+), (\d+)\)', book):
    alpha, factors, day, month, year = m.groups()
    a = ARTICLES[alpha]
    ROWS.append((alpha, a["price"], a["lump"], a["category"], a["labour"], SAFETY,
                 quantity(re.findall(r'"([^"]*)"', factors)), (int(year), int(month), int(day))))


def period(date):
    before = (0, 0, 0)
    for n in sorted(SAL_DATES):
        if before < date <= SAL_DATES[n]:
            return n
        before = SAL_DATES[n]
    return 0


def period_groups(p):
    return groups([row for row in ROWS if period(row[7]) == p])


def by_rows(p):
    """The period's rows, each a group of its own: the figures added row by row."""
    return [g for row in ROWS if period(row[7]) == p for g in groups([row])]


def net(gs):
    works = total(gs)
    exempt = (total(gs, "safety") if SAFETY_EXEMPT else 0) + (total(gs, "labour") if LABOUR_EXEMPT else 0)
    return works + r((works - exempt) * DISCOUNT / 100)


def euro(x):
    return f"{x:,.2f}".replace(",", " ").replace(".", ",").replace(" ", ".")


def show(label, by_groups, row_by_row):
    same = "same row by row" if by_groups == row_by_row else f"ROW BY ROW {euro(row_by_row)}"
    print(f"  {label:<44} {euro(by_groups):>12}   {same}")


def main():
    ways = {"groups": period_groups, "rows": by_rows}
    sal = {w: {n: f(n) for n in (0, 1, 2)} for w, f in ways.items()}
    for n in (1, 2):
        print(f"register of SAL {n}")
        show("Totale Precedente", *(total([g for k in range(1, n) for g in sal[w][k]]) for w in ways))
        show("period", *(total(sal[w][n]) for w in ways))
        show("Totale (to date)", *(total([g for k in range(1, n + 1) for g in sal[w][k]]) for w in ways))
        show("safety to date", *(total([g for k in range(1, n + 1) for g in sal[w][k]], "safety") for w in ways))
        to_date = [g for k in range(1, n + 1) for g in sal["groups"][k]]
        show(f"labour to date ({euro(r(total(to_date, 'labour') * 100 / total(to_date)))}%)",
             *(total([g for k in range(1, n + 1) for g in sal[w][k]], "labour") for w in ways))
    for name, periods in (("SAL 2 by its period", (2,)), ("SAL 2 with every item", (1, 2))):
        print(name)
        gs = {w: [g for k in periods for g in sal[w][k]] for w in ways}
        show("works", *(total(gs[w]) for w in ways))
        show("Sommano i Lavori (al netto della sicurezza)", *(total(gs[w]) - total(gs[w], "safety") for w in ways))
        show("a cui si sommano per la sicurezza", *(total(gs[w], "safety") for w in ways))
        show("IMPORTO NETTO S.A.L.", *(net(gs[w]) for w in ways))
        for code in dict.fromkeys(g["code"] for g in gs["groups"]):
            show(f"Sommano {ARTICLES[code]['unit']} {code}",
                 *(total([g for g in gs[w] if g["code"] == code]) for w in ways))
    print("works data: SAL page, SAL summary and certificates (0,5% retention to date, no step)")
    certified = D(0)
    for n in (1, 2):
        to_date = [g for k in range(1, n + 1) for g in sal["groups"][k]]
        net_to_date = net(to_date)
        retention = r(net_to_date * D("0.005"))
        certificate = net_to_date - retention - certified
        print(f"  SAL {n}: Netto SAL {euro(net_to_date)}, Ritenuta per infortuni 0.5% {euro(retention)}, "
              f"certificati precedenti {euro(certified)}, certificato {euro(certificate)}")
        certified += certificate
    print(f"  Totali: tot. Certif {euro(certified)} + Ritenute {euro(retention)} = {euro(certified + retention)}")
    print("the book (category summaries)")
    every = {w: sal[w][1] + sal[w][2] + sal[w][0] for w in ways}
    show("Totale euro", *(total(every[w]) for w in ways))
    for level, key in (("work body", lambda c: c // 1000000), ("category", lambda c: c // 1000 % 1000)):
        for k in sorted({key(g["body"]) for g in every["groups"]}):
            show(f"{level} {k}", *(total([g for g in every[w] if key(g["body"]) == k]) for w in ways))


if __name__ == "__main__":
    main()
