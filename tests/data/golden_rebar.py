# Builds the golden rebar schedule files line by line from their layout, independently of the
# C++ writer: python3 golden_rebar.py  (writes golden_rebar.LdF and golden_rebar_untagged.LdF here)
# Windows-1252 with CR LF, one value per line; reals as a sign position, one digit, ".",
# 14 digits, "E", the exponent's sign and 4 digits.
from decimal import Decimal
import os

DEFAULT_TABLE = [(5, '0.154'), (6, '0.222'), (7, '0.302'), (8, '0.395'), (9, '0.499'), (10, '0.617'),
                 (11, '0.746'), (12, '0.888'), (13, '1.04'), (14, '1.21'), (15, '1.39'), (16, '1.58'),
                 (17, '1.78'), (18, '2.0'), (19, '2.23'), (20, '2.47'), (21, '2.72'), (22, '2.98'),
                 (23, '3.26'), (24, '3.55'), (25, '3.85'), (26, '4.17'), (27, '4.49'), (28, '4.83'),
                 (29, '5.19'), (30, '5.55'), (32, '6.31'), (33, '6.71'), (34, '7.13'), (35, '7.55'),
                 (36, '7.99'), (37, '8.44'), (38, '8.9'), (39, '9.38'), (40, '9.86'), (42, '10.9')]
assert len(DEFAULT_TABLE) == 36


def real(text):
    """The 23-character form of a decimal given as text (exact: no binary rounding here)."""
    d = Decimal(text)
    sign = '-' if d < 0 else ' '
    d = abs(d)
    if d == 0:
        return sign + '0.' + '0' * 14 + 'E+0000'
    exp = d.adjusted()
    mantissa = d.scaleb(-exp).quantize(Decimal('1.' + '0' * 14))
    digits = format(mantissa, 'f')
    return sign + digits + 'E' + ('-' if exp < 0 else '+') + '%04d' % abs(exp)


assert real('0.154') == ' 1.54000000000000E-0001'
assert len(real('0.154')) == 23

# The rows the writer keeps (structure, diameter, figure, length, similar, equal, product).
ROWS = [
    ('Pilastro P1 - staffe', 12, 3, '2.5', '2', '4', '20'),
    ('Trave T1 è più', 0, 0, '0', '0', '0', '0'),  # heading: no product, a new text
    ('', 8, 0, '1.2', '0', '10', '12'),
    ('Trave T1 è più', 16, 1, '6.35', '1', '3', '19.05'),
]


def table_lines():
    lines = []
    for d, w in DEFAULT_TABLE:
        lines += [str(d), real(w)]
    return lines


def row_lines():
    lines = []
    for s, d, f, lungh, sim, ug, q in ROWS:
        lines += ['0', s, str(d), str(f), real(lungh), real(sim), real(ug), real(q)]
    return lines


def write(name, lines):
    here = os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(here, name), 'wb') as f:
        f.write(''.join(line + '\r\n' for line in lines).encode('cp1252'))


# Codes: numbers 10, lengths 10, weights 13 (the program's defaults).
write('golden_rebar.LdF', ['1', '10', '10', '13'] + ['0'] * 27 + table_lines() + row_lines())
# Without the tag: any first line, then the table at once.
write('golden_rebar_untagged.LdF', ['0'] + table_lines() + row_lines())
