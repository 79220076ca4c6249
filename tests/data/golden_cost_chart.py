# Builds the golden chart files "DGrafico.Tmp" of the cost book's data analysis, independently
# of the C++ writer:
#   python3 golden_cost_chart.py   (writes golden_cost_chart_*.Tmp here)
# Line 1 the title, then a label line and a value line per point; Windows-1252 with CR LF.
# The amounts are read as whole units; computed values are whole numbers rounded half up.
from decimal import Decimal, ROUND_HALF_UP
import csv
import os

HERE = os.path.dirname(os.path.abspath(__file__))


def whole(x):
    return str(Decimal(x).quantize(Decimal(1), ROUND_HALF_UP))


def shown(x):
    # The grid's amount text: two decimals, "." every three digits, "," before the decimals.
    d = Decimal(x).quantize(Decimal('0.01'), ROUND_HALF_UP)
    units, cents = ('%.2f' % d).split('.')
    neg = units.startswith('-')
    units = units.lstrip('-')
    groups = []
    while len(units) > 3:
        groups.insert(0, units[-3:])
        units = units[:-3]
    groups.insert(0, units)
    return ('-' if neg else '') + '.'.join(groups) + ',' + cents


def write(name, title, pairs):
    lines = [title]
    for label, value in pairs:
        lines += [label, value]
    with open(os.path.join(HERE, 'golden_cost_chart_%s.Tmp' % name), 'wb') as f:
        f.write(''.join(line + '\r\n' for line in lines).encode('cp1252'))


def running_means(amounts, difference):
    out, total = [], Decimal(0)
    for i, a in enumerate(amounts):
        total += a
        m = total / (i + 1)
        out.append(a - m if difference else m)
    return out


def moving_means(amounts, n, difference):
    out = []
    for i, a in enumerate(amounts):
        window = amounts[max(0, i - n + 1):i + 1]
        m = sum(window) / len(window)
        out.append(a - m if difference else m)
    return out


def cumulative(amounts):
    out, total = [], Decimal(0)
    for a in amounts:
        total += a
        out.append(total)
    return out


def labelled(labels, values):
    return [(l, whole(v)) for l, v in zip(labels, values)]


def main():
    abc = ['A', 'B', 'C']
    ten = [Decimal(10), Decimal(20), Decimal(30)]
    write('moving_mean', 'Prova', labelled(['A', 'B', 'C', 'D'], moving_means([Decimal(x) for x in (3, 6, 9, 12)], 3, False)))
    write('cumulative', 'Prova', labelled(abc, cumulative(ten)))
    write('running_mean', 'Prova', labelled(abc, running_means(ten, False)))
    write('running_mean_difference', 'Prova', labelled(abc, running_means(ten, True)))
    write('with_mean', 'Prova', labelled(abc, ten) + [('Media', whole(sum(ten) / len(ten)))])
    # A multiple chart of the running mean: the plain series as the grid shows it, then the
    # computed one (the difference is for single charts only).
    write('running_mean_multiple', 'Prova', [(l, shown(a)) for l, a in zip(abc, ten)] + labelled(abc, running_means(ten, False)))

    # The worked example: site Ponte, 1/11/2024 - 31/1/2025 by month, expense, cumulative.
    with open(os.path.join(HERE, 'costbook_movements.csv'), encoding='utf-8') as f:
        rows = list(csv.DictReader(f, delimiter=';'))
    months = {}
    for r in rows:
        if r['code'][0] in 'EX':
            continue
        amount = (Decimal(r['quantity']) * Decimal(r['price'])).quantize(Decimal('0.01'), ROUND_HALF_UP)
        key = (int(r['year']), int(r['month']))
        months[key] = months.get(key, Decimal(0)) + amount
    names = ['Gen', 'Feb', 'Mar', 'Apr', 'Mag', 'Giu', 'Lug', 'Ago', 'Set', 'Ott', 'Nov', 'Dic']
    keys = sorted(months)
    labels = ['%s.%d' % (names[m - 1], y) for (y, m) in keys]
    amounts = [Decimal(whole(months[k])) for k in keys]
    write('example_cumulative', 'Uscite x Mese', labelled(labels, cumulative(amounts)))
    # December switched to "No".
    kept = [i for i, l in enumerate(labels) if not l.startswith('Dic')]
    write('example_cumulative_no_december', 'Uscite x Mese',
          labelled([labels[i] for i in kept], cumulative([amounts[i] for i in kept])))


main()
