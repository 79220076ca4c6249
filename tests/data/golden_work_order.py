# Builds the golden text of one day's work order, working its hours and amounts itself, apart
# from the C++ code:
#   python3 golden_work_order.py   (writes golden_work_order.L6e here)
# Monday 5 August 2024, ordinary hours 7 to 22, lunch 12 to 13, at most 8 ordinary hours a
# day, hours written with two decimals only when needed, amounts always with two.
# Windows-1252 with CR LF; counts blank for 0; every section closed by the marker line.
import os

MARK = '##FineListaBuoLav##'
ORD_FROM, ORD_TO, LUNCH_FROM, LUNCH_TO, CAP = 7, 22, 12, 13, 8


def count(n):
    return '' if n == 0 else str(n)


def hours_text(h):
    """Hours in hundredths: '' for 0, '8' for 800, '7,50' for 750."""
    if h == 0:
        return ''
    whole, cents = divmod(h, 100)
    return str(whole) if cents == 0 else '%d,%02d' % (whole, cents)


def amount_text(cents):
    whole, c = divmod(cents, 100)
    return '%d,%02d' % (whole, c)


def split(start, end):
    """A weekday span in whole hours: (ordinary, overtime) in hundredths."""
    worked = end - start
    over = max(0, ORD_FROM - start) + max(0, end - ORD_TO)
    ordinary = worked - over
    ordinary -= max(0, min(LUNCH_TO, end) - max(LUNCH_FROM, start))
    if ordinary > CAP:
        over, ordinary = over + ordinary - CAP, CAP
    return ordinary * 100, over * 100


# Materials: code, description, unit, quantity, price in cents, numeric code.
materials = [
    ('A.01', 'Scavo a sezione obbligata', 'm³', '3', 1250, '101'),
    ('D.01', 'Tinteggiatura', 'm²', '10', 425, '1234'),
]
# People: category, name, start, end.
people = [('1', 'Mario Rossi', 8, 17), ('2', 'Luigi Bianchi', 6, 18)]
# Labour tables, rows 1 and 2: code, description, price in cents, unit, numeric code.
ordinary_rows = [('OP.1', 'Operaio specializzato', 3050, 'ora', '501'),
                 ('OP.2', 'Operaio qualificato', 3660, 'ora', '502')]
overtime_rows = [('ST.1', 'Straordinario specializzato', 3500, 'ora', '511'),
                 ('ST.2', 'Straordinario qualificato', 4000, 'ora', '512')]
works = ['Scavo per la condotta in via Roma', 'Tinteggiatura del locale pompe']
notes = ['Consegnato il materiale alle 8']

lines = ['VersioneBuonoLav60', count(len(materials)), '7', count(len(people)), '7', '2', '8']
lines += ['0'] * 10 + [MARK]
for code, desc, unit, qty, price, num in materials:
    amount = int(qty) * price
    lines += [code, desc, unit, qty, amount_text(price), amount_text(amount), num]
lines += ['0', MARK]
totals = {}  # (table, row) -> (people, hours)
for cat, name, start, end in people:
    ordinary, over = split(start, end)
    lines += [cat, name, hours_text(ordinary + over), str(start), str(end), hours_text(ordinary), hours_text(over)]
    k = int(cat)
    for table, h in (('ord', ordinary), ('over', over)):
        if h:
            n, sum_h = totals.get((table, k), (0, 0))
            totals[(table, k)] = (n + 1, sum_h + h)
lines += ['0', MARK]


def labour_cells(table, k, row):
    if row is None:
        return [''] * 8
    code, desc, price, unit, num = row
    n, h = totals.get((table, k), (0, 0))
    amount = h * price // 100  # hundredths of an hour times cents: exact here
    return [code, desc, count(n), hours_text(h), amount_text(price), amount_text(amount) if amount else '', unit, num]


for k in (1, 2):
    o = labour_cells('ord', k, ordinary_rows[k - 1])
    s = labour_cells('over', k, overtime_rows[k - 1])
    f = labour_cells('hol', k, None)
    for c in range(8):
        lines += [o[c], s[c], f[c]]
lines += ['0', MARK]
lines += works + [MARK] + notes + [MARK]
lines += ['1', 'Parte d\'opera', 'Fognatura', 'Comune', 'Roma']
lines += ['0'] * 15 + [MARK]

here = os.path.dirname(os.path.abspath(__file__))
with open(os.path.join(here, 'golden_work_order.L6e'), 'wb') as f:
    f.write(''.join(line + '\r\n' for line in lines).encode('cp1252'))
