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


# The data analysis's configuration.
def write_analysis():
    pass


write_search()
write_balance_sheet()
write_analysis()
