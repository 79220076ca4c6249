# Builds the golden files of the site cost book's worked example (site "Ponte", own codes)
# from costbook_movements.csv and the codes below, and of a second site "Scuola" (default
# codes, a year 2024 of movements in costbook_movements_scuola.csv, codes U0004 to U0007
# absent from Ponte's list), independently of the C++ writers:
#   python3 golden_costbook.py   (writes golden_costbook_Ponte.* and _Scuola.* here)
# Windows-1252 with CR LF, one value per line; reals as a sign position, one digit, ".",
# 14 digits, "E", the exponent's sign and 4 digits. An amount is quantity x price rounded
# half up to the cent; a month's totals add the amounts: "E" codes to income, "X" codes to
# nothing, every other code to expense.
from decimal import Decimal, ROUND_HALF_UP
import csv
import os

HERE = os.path.dirname(os.path.abspath(__file__))

CODES = [  # code, description, unit, quantity, price
    ('U0001', 'Manodopera', 'ore', '8', '25.50'),
    ('U0003', 'Nolo gru [ditta Rossi]', 'ore', '0', '85'),
]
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


assert real('1234.5') == ' 1.23450000000000E+0003'
assert real('0') == ' 0.00000000000000E+0000'


def write(name, lines):
    with open(os.path.join(HERE, name), 'wb') as f:
        f.write(''.join(line + '\r\n' for line in lines).encode('cp1252'))


def write_site(site, csv_name):
    with open(os.path.join(HERE, csv_name), encoding='utf-8') as f:
        rows = list(csv.DictReader(f, delimiter=';'))
    sheets = {}
    income, expense = {}, {}
    for r in rows:
        key = (int(r['month']), int(r['year']))
        sheets.setdefault(key, []).append(r)
        amount = (Decimal(r['quantity']) * Decimal(r['price'])).quantize(Decimal('0.01'), ROUND_HALF_UP)
        if r['code'].startswith('E'):
            income[key] = income.get(key, Decimal(0)) + amount
        elif not r['code'].startswith('X'):
            expense[key] = expense.get(key, Decimal(0)) + amount
    for (month, year), regs in sheets.items():
        lines = []
        for r in sorted(regs, key=lambda r: int(r['day'])):
            lines += [r['day'], r['code'], r['annotation'], r['unit'], real(r['quantity']), real(r['price'])]
        write('golden_costbook_%s.%s%02d' % (site, LETTERS[month], year % 100), lines)
    for year in sorted({y for (_, y) in sheets}):
        lines = [real(str(income.get((m, year), 0))) for m in range(1, 13)]
        lines += [real(str(expense.get((m, year), 0))) for m in range(1, 13)]
        write('golden_costbook_%s.S%02d' % (site, year % 100), lines)


def main():
    write_site('Ponte', 'costbook_movements.csv')
    write_site('Scuola', 'costbook_movements_scuola.csv')
    write('golden_costbook_Scuola.csc', ['Costi Cantieri', '1'])
    write('golden_costbook_Ponte.csc', ['Costi Cantieri', '0'])
    codes = []
    for c in CODES:
        codes += [c[0], c[1], c[2], real(c[3]), real(c[4])]
    write('golden_costbook_Ponte.cdc', codes)
    # The codes after the window's edit: "e1" typed as a new income code, written before the
    # expense codes.
    edited = [('E0001', 'Acconti lavori', '', '0', '0')] + CODES
    codes = []
    for c in edited:
        codes += [c[0], c[1], c[2], real(c[3]), real(c[4])]
    write('golden_costbook_Ponte_edited.cdc', codes)
    # Standard registrations: eight "|"-terminated fields (annotation, day, code, unit,
    # quantity, price, expense, income) as the grid shows them, then the comment; a "|" in a
    # value is written as a blank.
    table = [
        (['Nolo gru', '03', 'U0003', 'ore', '6', '85,00', '510,00', ''], 'Autogru della ditta Rossi'),
        (['Acconto', '', 'E0001', '', '1', '500,00', '', '500,00'], ''),
        (['Ferro a|b', '', 'U0002', 'kg', '', '', '', ''], 'fornitura'),
    ]
    lines = []
    for fields, comment in table:
        lines += [''.join(f.replace('|', ' ') + '|' for f in fields), comment]
    write('golden_costbook_Ponte.tab', lines)
    # A bill's comment table of the same name: no "|" fields.
    write('golden_costbook_comments.tab', ['Commento primo', 'Commento secondo'])


main()
