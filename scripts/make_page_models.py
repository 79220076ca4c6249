#!/usr/bin/env python3
# Writes the default page models (".pcp") and the placeholder logos shipped in data/, each
# from a short description of its layout: python3 scripts/make_page_models.py [folder]
#
# A model file holds one value per line, Windows-1252 with CR LF, in the order the program
# reads it: 12 head lines, 8 header lines, 60 x 5 data fields, 240 fixed texts, 180 shapes,
# 4 pictures and the line width of the memos. Every placed item is a block of 17 lines.
import os
import struct
import sys

HEADER = 'File parametri copertine per quib'


def real(x):
    # Millimetres with up to four decimals, decimal comma, trailing zeros cut (all below 1000).
    s = ('%.4f' % x).rstrip('0').rstrip('.')
    return (s if s not in ('', '-0') else '0').replace('.', ',')


def item(length=0, x=0, y=0, size=10, style=0, align=0, font='Arial', colour=0, pre='', suf=''):
    # One placement (the second left unused: its length 0).
    return [real(length), '0', font, '', str(align * 100 + style), '0', str(size), '0', str(colour), '0',
            real(x), '0', real(y), '0', '0', pre, suf]


def empty_item():
    return ['0', '0', '', '', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '', '']


def model_lines(m):
    lines = [HEADER, m['note'], str(m.get('height', 297)), str(m.get('width', 210)), '0', '0', '0', '1', '279',
             '0', '0', '0']
    for k in range(8):
        f = m['header'].get(601 + k)
        lines += (item(**f) if f else empty_item()) + ['']
    for i in range(1, 61):
        for g in range(1, 6):
            f = m['fields'].get(g * 100 + i)
            lines += item(**f) if f else empty_item()
    fixed = m.get('fixed', [])
    for k in range(240):
        if k < len(fixed):
            f, text = fixed[k]
            lines += item(**f) + [text]
        else:
            lines += empty_item() + ['']
    shapes = m.get('shapes', [])
    for k in range(180):
        if k < len(shapes):
            name, kind, colour, width, x1, x2, y1, y2, fill = shapes[k]
            lines += [name, str(kind), str(colour), str(width), real(x1), real(x2), real(y1), real(y2), str(fill)]
        else:
            lines += ['', '0', '0', '1', '0', '0', '0', '0', '0']
    pictures = m.get('pictures', [])
    for k in range(4):
        if k < len(pictures):
            name, x1, x2, y1, y2 = pictures[k]
            lines += ['1', name, str(x1), str(x2), str(y1), str(y2), '1', '1']
        else:
            lines += ['0', '', '0', '0', '0', '0', '1', '1']
    lines.append(str(m.get('memo_width', 50)))
    assert len(lines) == 11229, len(lines)
    return lines


CAPTION = 100  # added to the alignment: the caption is printed before the value
LEFT, CENTRE, RIGHT = 1, 2, 3
BOLD, ITALIC = 1, 2
BLUE = 0x00800000  # 0x00BBGGRR
GREY = 0x00C0C0C0


def cover(note, subtitle, logo, accounting):
    """The layout every cover shares: a frame, the firm's lines, a logo, the client's memo,
    the title, the works memo, the contract, the date and the signer. On the accounting ones
    (accounting names which) a box with the figures of the document: the SAL's number, date and
    amount ('sal'), the certificate's own date and amount ('certificate'), the list's period
    and total ('list'); the rebar schedule ('rebar') has no SAL of its own and no box."""
    header = {601 + k: dict(length=120, x=22, y=26 + 6 * k, size=10, style=BOLD if k == 0 else 0, align=LEFT)
              for k in range(3)}
    fields = {}
    # The client: its first line large, the next ones under it.
    fields[119] = dict(length=166, x=22, y=62, size=14, style=BOLD, align=CENTRE)
    for n in range(1, 5):
        fields[119 + n] = dict(length=166, x=22, y=62 + 7 * n, size=11, align=CENTRE)
    fields[101] = dict(length=166, x=22, y=118, size=22, style=BOLD, align=CENTRE, colour=BLUE)
    # The works: "Lavori di" with the first line, then the others.
    fields[134] = dict(length=166, x=22, y=145, size=12, style=BOLD, align=CAPTION + LEFT)
    for n in range(1, 7):
        fields[134 + n] = dict(length=166, x=22, y=145 + 6.5 * n, size=11, align=LEFT)
    fields[201] = dict(length=166, x=22, y=200, size=9, style=ITALIC, align=LEFT)
    if accounting in ('sal', 'certificate'):
        fields[401] = dict(length=50, x=22, y=215, size=11, style=BOLD, align=CAPTION + LEFT)
    if accounting == 'sal':
        fields[402] = dict(length=60, x=75, y=215, size=11, align=CAPTION + LEFT)
        fields[403] = dict(length=60, x=128, y=215, size=11, align=CAPTION + RIGHT)
    elif accounting == 'certificate':
        fields[404] = dict(length=60, x=75, y=215, size=11, align=CAPTION + LEFT)
        fields[405] = dict(length=60, x=128, y=215, size=11, align=CAPTION + RIGHT)
    elif accounting == 'list':
        fields[214] = dict(length=50, x=22, y=215, size=11, align=CAPTION + LEFT)
        fields[215] = dict(length=50, x=75, y=215, size=11, align=CAPTION + LEFT)
        fields[213] = dict(length=60, x=128, y=215, size=11, style=BOLD, align=CAPTION + RIGHT)
    if accounting and accounting != 'rebar':
        fields[422] = dict(length=120, x=22, y=232, size=10, align=CAPTION + LEFT)
    fields[307] = dict(length=70, x=22, y=268, size=10, align=CAPTION + LEFT)
    fields[426] = dict(length=80, x=108, y=252, size=10, style=BOLD, align=CENTRE)
    fixed = [(dict(length=166, x=22, y=102, size=12, style=BOLD, align=CENTRE, colour=BLUE), subtitle),
             (dict(length=80, x=108, y=268, size=9, align=CENTRE), '______________________________')]
    shapes = [('Cornice', 1, 0, 2, 15, 195, 15, 282, 0),
              ('Orizzontale', 2, GREY, 1, 22, 188, 50, 50, 0),
              ('Fascia titolo', 6, BLUE, 1, 20, 190, 95, 130, 0x00F8F0E8),
              ('Orizzontale', 2, GREY, 1, 22, 188, 190, 190, 0)]
    if accounting and accounting != 'rebar':
        shapes.append(('Riquadro SAL', 3, BLUE, 1, 20, 190, 208, 240, 0))
    pictures = [(logo, 160, 188, 20, 0)]
    return dict(note=note, header=header, fields=fields, fixed=fixed, shapes=shapes, pictures=pictures)


MODELS = {
    'Preventivazione-01B': cover('Copertina dei prezzi e delle categorie', 'ELABORATI DI PROGETTO',
                                 'facsimile_Logo1-f.bmp', False),
    'Preventivazione-03B': cover('Copertina del computo metrico e della stima', 'COMPUTO METRICO',
                                 'facsimile_Logo1.bmp', False),
    'C_Libretto_Misure-01': cover('Copertina del libretto delle misure', 'CONTABILITÀ DEI LAVORI',
                                  'facsimile_Logo1.bmp', 'sal'),
    'C_Sal-01': cover('Copertina dello stato di avanzamento', 'STATO DI AVANZAMENTO LAVORI',
                      'facsimile_Logo1.bmp', 'sal'),
    'C_Sal_finale-01': cover('Copertina dello stato finale', 'STATO FINALE DEI LAVORI', 'facsimile_Logo1.bmp', 'sal'),
    'C_Certificato_Pagamento-01': cover('Copertina del certificato di pagamento', 'CERTIFICATO DI PAGAMENTO',
                                        'facsimile_Logo1.bmp', 'certificate'),
    'C_Registro_Contabilita-01': cover('Copertina del registro di contabilità', 'REGISTRO DI CONTABILITÀ',
                                       'facsimile_Logo1.bmp', 'sal'),
    'C_Sommario_Registro-01': cover('Copertina del sommario del registro', 'SOMMARIO DEL REGISTRO',
                                    'facsimile_Logo1.bmp', 'sal'),
    'C_Riepilogo_Categorie-01': cover('Copertina del riepilogo per categorie', 'RIEPILOGO PER CATEGORIE',
                                      'facsimile_Logo1.bmp', 'sal'),
    'C_Libretto_Ferri-01': cover('Copertina del libretto dei ferri', 'LIBRETTO DEI FERRI',
                                 'facsimile_Logo1.bmp', 'rebar'),
    'C_Lavori_in_Economia-01': cover('Copertina delle liste in economia', 'LAVORI IN ECONOMIA',
                                     'facsimile_Logo1.bmp', 'list'),
}


def bmp(width, height, pixel):
    # A 24-bit bottom-up bitmap file; pixel(x, y) gives (r, g, b), y counted from the top.
    row = (width * 3 + 3) & ~3
    data = bytearray()
    for y in range(height - 1, -1, -1):
        line = bytearray()
        for x in range(width):
            r, g, b = pixel(x, y)
            line += bytes((b, g, r))
        data += line + bytes(row - len(line))
    head = struct.pack('<2sIHHI', b'BM', 54 + len(data), 0, 0, 54)
    info = struct.pack('<IiiHHIIiiII', 40, width, height, 1, 24, 0, len(data), 3780, 3780, 0, 0)
    return head + info + bytes(data)


def logo(framed):
    # A placeholder: a blue disc on a light ground (framed: within a dark border).
    w, h = 120, 80

    def pixel(x, y):
        if framed and (x < 4 or y < 4 or x >= w - 4 or y >= h - 4):
            return (32, 32, 96)
        if (x - 60) ** 2 + (y - 40) ** 2 <= 28 ** 2:
            return (40, 80, 200)
        return (235, 240, 250)
    return bmp(w, h, pixel)


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..', 'data')
    for name, m in MODELS.items():
        with open(os.path.join(folder, name + '.pcp'), 'wb') as f:
            f.write(b''.join(line.encode('cp1252') + b'\r\n' for line in model_lines(m)))
    with open(os.path.join(folder, 'facsimile_Logo1.bmp'), 'wb') as f:
        f.write(logo(False))
    with open(os.path.join(folder, 'facsimile_Logo1-f.bmp'), 'wb') as f:
        f.write(logo(True))


if __name__ == '__main__':
    main()
