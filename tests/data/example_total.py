#!/usr/bin/env python3
"""The works total of the example bill, worked from the article prices and the row factors
listed in tests/support/example_job.cpp, by the rules a surveyor applies by hand: each
quantity is the product of its factors rounded to the cent, each amount the quantity times
the price rounded to the cent."""
import re
import sys
from decimal import Decimal, ROUND_HALF_UP
from pathlib import Path

source = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).parents[1] / "support/example_job.cpp").read_text()
prices = {m.group(1): Decimal(m.group(2)) for m in re.finditer(r'\{"([A-Z]{2}\.\d\d)", "[^"]*", "[^"]*", ([\d.]+),', source)}
bill = source[source.index("RowList BillRows()"):source.index("RowFileHeader Header()")]
cent = Decimal("0.01")
total = Decimal(0)
for m in re.finditer(r'Row\("([A-Z]{2}\.\d\d)", \{([^}]*)\}', bill):
    factors = [f.strip().strip('"') for f in m.group(2).split('",')]
    quantity = Decimal(1)
    for f in factors:
        f = f.strip('"')
        if f:
            quantity *= Decimal(str(eval(f.replace(",", "."))))
    quantity = quantity.quantize(cent, ROUND_HALF_UP)
    total += (quantity * prices[m.group(1)]).quantize(cent, ROUND_HALF_UP)
print(f"{total:,.2f}".replace(",", "X").replace(".", ",").replace("X", "."))
