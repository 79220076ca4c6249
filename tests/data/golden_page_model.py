# Builds the golden page model file line by line from its layout, independently of the C++
# writer: python3 golden_page_model.py  (writes golden_page_model.pcp here)
# Windows-1252 with CR LF; integers in decimal; booleans "1"/"0"; reals with up to four
# decimals, decimal comma, trailing zeros cut and a blank as thousands separator; a placed
# item is 17 lines, its alignment and style packed as alignment x 100 + style.
import os
from decimal import Decimal


def real(x):
    d = Decimal(str(x)).quantize(Decimal('0.0001'))
    whole, _, frac = format(abs(d), 'f').partition('.')
    frac = frac.rstrip('0')
    groups = []
    while len(whole) > 3:
        groups.insert(0, whole[-3:])
        whole = whole[:-3]
    groups.insert(0, whole)
    s = ' '.join(groups) + (',' + frac if frac else '')
    return ('-' if d < 0 and s != '0' else '') + s


assert real(1234.5678) == '1 234,5678'
assert real(30.1234) == '30,1234'
assert real(250.5) == '250,5'
assert real(0) == '0'
assert real(-0.25) == '-0,25'


def item(lung1=0, lung2=0, cart1='', cart2='', alln1=0, styl1=0, alln2=0, styl2=0, size1=0, size2=0,
         colr1=0, colr2=0, x1=0, x2=0, y1=0, y2=0, disabled=False, pre='', suf=''):
    return [real(lung1), real(lung2), cart1, cart2, str(alln1 * 100 + styl1), str(alln2 * 100 + styl2),
            str(size1), str(size2), str(colr1), str(colr2), real(x1), real(x2), real(y1), real(y2),
            '1' if disabled else '0', pre, suf]


# The items of the fixture (the C++ test builds the same model field by field).
HEADER = {601: (dict(lung1=80, cart1='Arial', alln1=1, size1=10, x1=20, y1=15), 'Impresa Società €')}
FIELDS = {
    101: dict(lung1=150.5, lung2=40.25, cart1='Times New Roman', cart2='Courier New', alln1=102, styl1=1,
              alln2=103, styl2=4, size1=20, size2=8, colr1=255, colr2=16711680, x1=30.1234, x2=1234.5678,
              y1=100, y2=250.5, pre='«', suf='»'),
    403: dict(lung1=50, alln1=3, size1=11, x1=120, y1=210, disabled=True),
    560: dict(lung1=12, alln1=0, styl1=2, size1=9, x1=-0.25, y1=5),
}
FIXED = {1001: (dict(lung1=100, alln1=2, size1=12, x1=55, y1=130), 'Perizia n° 1 – è così')}
SHAPES = [('Cornice', 1, 0, 2, 10, 200, 10, 287, 0),
          ('Verticale', 2, 255, 1, 105, 105, 20, 280, 0),
          ('Angoli', 3, 65280, 3, 20, 60.5, 30, 50.75, 0),
          ('Ovale', 4, 16711680, 1, 70, 90, 30, 45, 0),
          ('Piena', 5, 0, 1, 100, 120, 30, 40, 12632256),
          ('Piena tonda', 6, 128, 2, 130, 150, 30, 40, 8421504)]
PICTURE = ('1', 'facsimile_Logo1.bmp', '10', '0', '20', '0', '1', '0')


def lines():
    out = ['File parametri copertine per quib', 'Modello di prova: città, perché €', '297', '210', '5', '-3',
           '0', '1', '279', '1', '1', '-2']
    for code in range(601, 609):
        f, text = HEADER.get(code, ({}, ''))
        out += item(**f) + [text]
    for i in range(1, 61):
        for g in range(1, 6):
            out += item(**FIELDS.get(g * 100 + i, {}))
    for code in range(1001, 1241):
        f, text = FIXED.get(code, ({}, ''))
        out += item(**f) + [text]
    for k in range(180):
        if k < len(SHAPES):
            name, kind, colour, width, x1, x2, y1, y2, fill = SHAPES[k]
            out += [name, str(kind), str(colour), str(width), real(x1), real(x2), real(y1), real(y2), str(fill)]
        else:
            out += ['', '0', '0', '1', '0', '0', '0', '0', '0']
    out += list(PICTURE)
    for _ in range(3):
        out += ['0', '', '0', '0', '0', '0', '1', '1']
    out.append('40')
    assert len(out) == 11229
    return out


with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), 'golden_page_model.pcp'), 'wb') as f:
    f.write(b''.join(line.encode('cp1252') + b'\r\n' for line in lines()))
