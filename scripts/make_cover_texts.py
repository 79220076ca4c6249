#!/usr/bin/env python3
# Writes the shipped text-cover models "Copertina <name>.mco" into data/Lavori: RTF files whose
# merge keys the editor fills from the job (client, works, contract, the firm's lines and, on
# the accounting covers, the SAL): python3 scripts/make_cover_texts.py [folder]
#
# Windows-1252, CR LF, characters above 127 written as \'hh so the files are plain ASCII.
import os
import sys

# (name, printed title, accounting)
COVERS = [
    ('Computo Estimativo', 'COMPUTO METRICO ESTIMATIVO', False),
    ('Computo Quantit', 'COMPUTO DELLE QUANTITÀ', False),
    ('Sommario Computo', 'SOMMARIO DEL COMPUTO METRICO', False),
    ('Stima Lavori', 'STIMA DEI LAVORI', False),
    ('Riepilogo Categorie Computo', 'RIEPILOGO PER CATEGORIE', False),
    ('Elenco Prezzi', 'ELENCO PREZZI UNITARI', False),
    ('Elenco Descrittivo', 'ELENCO DESCRITTIVO DELLE VOCI', False),
    ('Lista Categorie', 'LISTA DELLE CATEGORIE DI LAVORO', False),
    ('Stima Categorie', 'STIMA DELLE CATEGORIE DI LAVORO', False),
    ('Quadro Comparativo', 'QUADRO COMPARATIVO', False),
    ('Libretto delle Misure', 'LIBRETTO DELLE MISURE', True),
    ('Registro di Contabilità', 'REGISTRO DI CONTABILITÀ', True),
    ('Sommario del Registro', 'SOMMARIO DEL REGISTRO DI CONTABILITÀ', True),
    ('SAL Intermedio', 'STATO DI AVANZAMENTO DEI LAVORI', True),
    ('SAL Finale', 'STATO FINALE DEI LAVORI', True),
    ('Certificato di Pagamento', 'CERTIFICATO DI PAGAMENTO', True),
    ('Riepilogo Categorie Libretto', 'RIEPILOGO PER CATEGORIE', True),
    ('Libretto dei Ferri', 'LIBRETTO DEI FERRI', True),
    ('Lavoro in Economia', 'LISTA DEI LAVORI IN ECONOMIA', True),
    ('Standard', 'ELABORATO', False),
]


def rtf_text(text):
    out = []
    for ch in text:
        if ch in '\\{}':
            out.append('\\' + ch)
        elif ord(ch) < 128:
            out.append(ch)
        else:
            out.append("\\'%02x" % ch.encode('cp1252')[0])
    return ''.join(out)


def cover(title, accounting):
    lines = [
        r'{\rtf1\ansi\ansicpg1252\deff0{\fonttbl{\f0\fswiss Arial;}{\f1\froman Times New Roman;}}',
        r'\paperw11906\paperh16838\margl1417\margr1134\margt1417\margb1134',
        r'\pard\qc\f0\fs24\b [[101Intestazione_dei_documenti_nome_Ente]]\b0\par',
        r'\pard\qc\fs20 [[801Studio_Nome]]\par',
        r'[[802Studio_riga_2]]\par',
        r'[[803Studio_riga_3]]\par',
        r'\par\par\par',
        r'\pard\qc\fs22 Lavori di:\par',
        r'\fs28\b [[119Lavori_di]]\b0\par',
        r'\par\par',
        r'\pard\qc\f1\fs48\b ' + rtf_text(title) + r'\b0\par',
        r'\par\par',
    ]
    if accounting:
        lines += [
            r'\pard\qc\f0\fs22 [[201Contratto]]\par',
            r'\par',
            r'\pard\qc SAL n. [[601SAL_Numero]] del [[602SAL_Data]]\par',
        ]
    else:
        lines += [r'\pard\qc\f0\fs22 Data: [[507Data_Odierna]]\par']
    lines += [
        r'\par\par\par',
        r'\pard\ql\fs20 [[626La_Firma]]\par',
        '}',
    ]
    return ('\r\n'.join(lines) + '\r\n').encode('ascii')


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, 'data', 'Lavori')
    os.makedirs(folder, exist_ok=True)
    for name, title, accounting in COVERS:
        with open(os.path.join(folder, 'Copertina ' + name + '.mco'), 'wb') as f:
            f.write(cover(title, accounting))


if __name__ == '__main__':
    main()
