# Builds the golden files of the cost book's bulk change and balances, independently of the
# C++ writers:   python3 golden_cost_bulk.py   (writes golden_cost_bulk_* here)
# - golden_cost_bulk_Ponte.C24 and .125: the worked example's December 2024 and January 2025
#   sheets after U0001 became U0004 from 15/12/2024 to 10/01/2025;
# - golden_cost_bulk_zero.S: the balances of a year without sheets (24 zeros).
# Windows-1252 with CR LF, one value per line; a sheet's registrations by day.
from decimal import Decimal
import csv
import os

HERE = os.path.dirname(os.path.abspath(__file__))
LETTERS = '0123456789ABC'


def real(text):
    d = Decimal(text)
    sign = '-' if d < 0 else ' '
    d = abs(d)
    if d == 0:
        return sign + '0.' + '0' * 14 + 'E+0000'
    exp = d.adjusted()
    mantissa = d.scaleb(-exp).quantize(Decimal('1.' + '0' * 14))
    return sign + format(mantissa, 'f') + 'E' + ('-' if exp < 0 else '+') + '%04d' % abs(exp)


def write(name, lines):
    with open(os.path.join(HERE, name), 'wb') as f:
        f.write(''.join(line + '\r\n' for line in lines).encode('cp1252'))


def key(r):
    return (int(r['year']), int(r['month']), int(r['day']))


def main():
    with open(os.path.join(HERE, 'costbook_movements.csv'), encoding='utf-8') as f:
        rows = list(csv.DictReader(f, delimiter=';'))
    for r in rows:
        if r['code'] == 'U0001' and (2024, 12, 15) <= key(r) <= (2025, 1, 10):
            r['code'] = 'U0004'
    for month, year in [(12, 2024), (1, 2025)]:
        lines = []
        regs = [r for r in rows if int(r['month']) == month and int(r['year']) == year]
        for r in sorted(regs, key=lambda r: int(r['day'])):
            lines += [r['day'], r['code'], r['annotation'], r['unit'], real(r['quantity']), real(r['price'])]
        write('golden_cost_bulk_Ponte.%s%02d' % (LETTERS[month], year % 100), lines)
    write('golden_cost_bulk_zero.S', [real('0')] * 24)


main()
