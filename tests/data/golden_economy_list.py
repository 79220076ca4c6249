# Builds the golden time-and-materials list of the second half of March 2024, independently of
# the C++ writer:
#   python3 golden_economy_list.py   (writes golden_economy_list.L6e here)
# Windows-1252 with CR LF, one value per line. Days 1 and 2 hold work-order lines that the list
# keeps exactly as they come (blanks included); day 3 has no order; the notes hold a line equal
# to the list's marker, written with its first "#" dropped so that it cannot end the notes.
import os

MARKER = '##FineListaListQu##'
ORDER_MARKER = '##FineListaBuoLav##'

DAY1 = ['VersioneBuonoLav60', '1', '7', '1', '7', '', '8'] + ['0'] * 10 + [ORDER_MARKER,
        'CLS01', 'Calcestruzzo  classe C25/30', 'm3', '2,5', '120,00', '300,00', '101',
        '0', ORDER_MARKER, '  Scavo a mano ', ORDER_MARKER]
DAY2 = ['VersioneBuonoLav60', '', '7', '', '7', '', '8'] + ['0'] * 10 + [ORDER_MARKER,
        'Getto del solaio è più lungo', ORDER_MARKER]
NOTES = ['Consegna materiali il 20', MARKER, 'Verificare le quantità']
FIELDS = [('Ente', 'Comune di Roma'), ('Ufficio', 'Ufficio Tecnico'), ('Ditta', 'Rossi Costruzioni S.r.l.'),
          ('Lavoro in Economia - Lista N.', '3'), ('[...]', ''), ('Cantiere', 'Via Roma')]
CODES = [['OP1', 'OP1S', 'OP1F'], ['OP2', '', '']] + [['', '', '']] * 4


def escaped(line):
    # A trimmed line equal to a marker loses its first "#".
    if line.strip() in (MARKER, ORDER_MARKER):
        i = line.index('#')
        return line[:i] + line[i + 1:]
    return line


def lines():
    out = ['VersListQu_6.07_2003', '1.234,50', '16/03/2024', '31/03/2024',
           '488,00', '219,60', '', '526,90']
    out += ['0'] * 30 + [MARKER]
    days = [DAY1, DAY2] + [[]] * 14
    for day in days:
        out += day + [MARKER]
    out += ['0'] * 6 + [MARKER]
    out += [escaped(n) for n in NOTES] + [MARKER]
    out += ['1', '7,5', '17']          # price column, ordinary hours from and to
    for triple in CODES:
        out += triple
    for caption, value in FIELDS:
        out += [caption, value]
    out += ['12,5', '13,5', '0', '1']  # lunch break, net hours off, names on
    out += ['0'] * 30 + [MARKER]
    return out


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    data = b''.join(line.encode('cp1252') + b'\r\n' for line in lines())
    with open(os.path.join(here, 'golden_economy_list.L6e'), 'wb') as f:
        f.write(data)


if __name__ == '__main__':
    main()
