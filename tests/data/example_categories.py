#!/usr/bin/env python3
"""The category totals of the example bill ("Riepilogo per Categorie" at the level
"Categorie"), worked from the article prices, categories and row factors listed in
tests/support/example_job.cpp, by the bill's rule and not by the program: the consecutive rows
of one article are one group; each row's quantity is the product of its factors rounded to
the cent, the group's amount is the sum of its rows' quantities times the price, rounded to the
cent; a category's total is the sum of the amounts of its groups.
Prints one line per category, "number name amount", then the sum."""
import re
import sys
from decimal import Decimal, ROUND_HALF_UP
from pathlib import Path

source = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).parents[1] / "support/example_job.cpp").read_text()
articles = {m.group(1): (Decimal(m.group(2)), int(m.group(3)))
            for m in re.finditer(r'\{"([A-Z]{2}\.\d\d)", "[^"]*", "[^"]*", ([\d.]+), [\d.]+, \w+, (\d+), \w+\}', source)}
names = re.search(r'ExampleCategories\[\] = \{(.*?)\};', source, re.S).group(1)
names = re.findall(r'"([^"]*)"', names)
bill = source[source.index("RowList BillRows()"):source.index("RowFileHeader Header()")]
bill = bill[:bill.index("return rows;")]
cent = Decimal("0.01")


def money(x):
    return f"{x:,.2f}".replace(",", " ").replace(".", ",")


groups = []  # [article, quantity sum]
for m in re.finditer(r'Row\("([A-Z]{2}\.\d\d)", \{([^}]*)\}|Heading\(', bill):
    if m.group(1) is None:
        groups.append([None, Decimal(0)])
        continue
    quantity = Decimal(1)
    factors = re.findall(r'"([^"]*)"', m.group(2))
    for f in factors:
        if f:
            quantity *= Decimal(str(eval(f.replace(",", "."))))
    quantity = quantity.quantize(cent, ROUND_HALF_UP)
    if not groups or groups[-1][0] != m.group(1):
        groups.append([m.group(1), Decimal(0)])
    groups[-1][1] += quantity

totals = {}
for article, quantity in groups:
    if article is None:
        continue
    price, category = articles[article]
    totals[category] = totals.get(category, Decimal(0)) + (quantity * price).quantize(cent, ROUND_HALF_UP)
for category in sorted(totals):
    print(category, names[category - 1], money(totals[category]))
print("Totale", money(sum(totals.values())))
