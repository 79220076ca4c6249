# Builds the two golden chart data files of the category summary line by line from the
# label/value layout, independently of the C++ writer: python3 golden_chart.py
# (writes golden_chart_codes.tmp and golden_chart_descriptions.tmp here).
# Windows-1252 with CR LF: the caption, then one label line and one value line per grid row.

title = 'Riepilogo Categorie - ../Lavoro'
# The summary's lines in the order they were made: code, category name, amount as shown.
lines = [
    ('4', 'Opere in c.a. è più resistenti', '1.250,10'),
    ('5', 'Murature', '100,00'),
    ('7', '', '1.000.000,00'),   # a category without name
    ('0', '', '0,99'),           # rows without category
]
length = 15  # "con max" 15 "caratteri"


def label(text):
    text = text[:length].strip()
    return text if text else '*'


for name, pick in (('codes', 0), ('descriptions', 1)):
    out = [title]
    for line in lines:
        out += [label(line[pick]), line[2]]
    with open('golden_chart_%s.tmp' % name, 'wb') as f:
        f.write(''.join(x + '\r\n' for x in out).encode('cp1252'))
