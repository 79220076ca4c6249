# Builds the golden configuration files of the site cost book's search ("~01"), balance
# sheet ("~02") and data analysis ("~03"), independently of the C++ writers:
#   python3 golden_cost_config.py   (writes golden_cost_config.* here)
# Windows-1252 with CR LF, one value per line.
import datetime
import os

HERE = os.path.dirname(os.path.abspath(__file__))


def write(name, lines):
    with open(os.path.join(HERE, name), 'wb') as f:
        f.write(''.join(line + '\r\n' for line in lines).encode('cp1252'))


CLOSING = 'ScNfilVx9Ukj'


def day_number(day, month, year):
    """Days from 30 December 1899."""
    return str((datetime.date(year, month, day) - datetime.date(1899, 12, 30)).days)


assert day_number(1, 1, 1900) == '2'
assert day_number(31, 12, 2024) == '45657'


def flags(*values):
    return ['1' if v else '0' for v in values]


# The search's values: the flags, the range, the boxes.
SEARCH = {
    # sum row, code, code description, annotation, print totals, "Diversi"
    'flags': (True, True, False, True, True, False),
    'from': (1, 11, 2024),
    'to': (31, 1, 2025),
    # delete code, sum, code, description, annotation, site
    'texts': ('U0002', '-1.020,00', 'U0*', 'MANODOPERA', 'acconto è', 'Ponte'),
}


# The search's configuration.
def write_search():
    lines = flags(*SEARCH['flags'])
    lines += [day_number(*SEARCH['from']), day_number(*SEARCH['to'])]
    lines += list(SEARCH['texts'])
    lines += [''] * 60 + [CLOSING]
    write('golden_cost_config.~01', lines)


BALANCE = {
    'sum_row': False,
    'positions': (True, False, False, True, False),
    'extra_ticked': (False, True),
    'different': True,
    'filter_on': True,
    'grouping': True,
    'from': (1, 1, 2024),
    'to': (31, 12, 2024),
    # sum, filter, first extra site, second extra site, main site
    'texts': ('12,50', 'U0*', 'Scuola', 'Magazzino città', 'Ponte'),
}


# The balance sheet's configuration.
def write_balance_sheet():
    b = BALANCE
    p = b['positions']
    lines = flags(b['sum_row'], p[0], b['extra_ticked'][1], p[1], p[2], p[3], p[4], b['different'],
                  b['filter_on'], b['grouping'], b['extra_ticked'][0])
    lines += [day_number(*b['from']), day_number(*b['to'])]
    lines += list(b['texts'])
    lines += [''] * 90 + [CLOSING]
    write('golden_cost_config.~02', lines)


# The data analysis's configuration: 34 values, 90 reserved empty lines, the closing line.
def write_analysis():
    from datetime import date

    def day_number(d):
        return str((d - date(1899, 12, 30)).days)

    flags = [
        1,           # position box 1 of the code grouping
        1,           # "Dividere gli importi per il valore"
        0,           # "ordinamento crescente"
        1,           # "ordinare le successive analisi"
        0,           # "Somma ai dati precedenti"
        1,           # "Differenza valore - media"
        1, 1, 0, 0,  # the site boxes
        1,           # "utilizza filtro"
        0,           # "diversi"
        0, 0, 1, 1,  # position boxes 2 to 5
        1,           # "Ragguppa"
        0,           # "crea "
    ]
    lines = [str(f) for f in flags]
    lines += [day_number(date(2024, 11, 1)), day_number(date(2025, 1, 31))]
    lines += ['U0***', 'Uscite per città', '1.000']
    lines += ['C:\\Cantieri\\Ponte', '/home/utente/Scuola è', '', '']
    lines += ['1', '3', '4', '2', '1']  # use, grouping, chart, labels, order
    lines += ['12', '4']                 # label length, "media di" count
    assert len(lines) == 34
    lines += [''] * 90 + ['ScNfilVx9Ukj']
    assert len(lines) == 125
    write('golden_cost_config.~03', lines)


write_search()
write_balance_sheet()
write_analysis()
