# Builds the golden works data file of a job line by line from its layout, independently of
# the C++ writer: python3 golden_works.py  (writes golden_works.L6t here)
# Windows-1252 with CR LF; reals with four decimals at most, decimal comma, trailing zeros cut,
# no thousands separators; booleans "1"/"0"; every section closed by 15 blank lines and the
# marker; memos closed by the marker.
from decimal import Decimal

MARKER = '##FineListaMemo##'


def real(x):
    d = Decimal(str(x)).quantize(Decimal('0.0001'))
    s = format(abs(d), 'f').rstrip('0').rstrip('.')
    if s == '':
        s = '0'
    return ('-' if d < 0 and s != '0' else '') + s.replace('.', ',')


assert real(1234567.89) == '1234567,89'
assert real(-12.345) == '-12,345'
assert real(0) == '0'
assert real(2) == '2'
assert real(0.0001) == '0,0001'
assert real(1e9) == '1000000000'


def flag(b):
    return '1' if b else '0'


def section_end():
    return [' '] * 15 + [MARKER]


# --- The 50 progress statements ---------------------------------------------------------------

DEFAULT_SUMS = [('Materiali giacenti in cantiere', True), ('Anticipazioni', True),
                ('Ritenuta cauzionale del 5%', False), ('Anticipazione del 10%', False),
                ('Ritenuta per infortuni 0.5%', False)] + [('', True)] * 7


def new_sal():
    return dict(date=(0, 0, 0), cert=(0, 0, 0), gross=0, cert_amount=0, guarantee=0, safety=0,
                labour_pct=0, labour=0, sums=[[0, ok, d] for d, ok in DEFAULT_SUMS], policy='',
                policy_date=(0, 0, 0), book=1, printed=[False] * 4)


sals = [new_sal() for _ in range(50)]
s = sals[0]
s.update(date=(15, 3, 2024), cert=(20, 3, 2024), gross=125000.5, cert_amount=110000, guarantee=625.0025,
         safety=3500, labour_pct=23.5, labour=29375.12, policy='P-2024/17', policy_date=(1, 2, 2024),
         book=1, printed=[True, True, False, False])
s['sums'][0][0] = 1500
s['sums'][2][0] = 6250.03
s['sums'][5] = [812.4, True, 'Revisione prezzi']
s = sals[1]
s.update(date=(30, 6, 2024), gross=250000, book=2)
s['sums'][1] = [-100.25, True, 'Anticipazioni è già restituite']
s = sals[22]
s.update(date=(10, 1, 2026), gross=1e9, book=3, printed=[False, False, False, True])


def sal_block(s):
    out = [str(v) for v in s['date'] + s['cert']]
    out += [real(s[k]) for k in ('gross', 'cert_amount', 'guarantee', 'safety', 'labour_pct', 'labour')]
    for amount, ok, desc in s['sums']:
        out += [real(amount), flag(ok), desc]
    out += [s['policy']] + [str(v) for v in s['policy_date']] + [str(s['book'])]
    out += [flag(p) for p in s['printed']]
    assert len(out) == 57
    return out


# --- Contracts and settings -------------------------------------------------------------------

EMPTY_CONTRACT = dict(rep='', date='', regnum='', regdate='', amount=0, place='', series='')
acts = [dict(EMPTY_CONTRACT) for _ in range(4)]
acts[0] = dict(rep='1234', date='12/05/2024', regnum='567', regdate='20/05/2024', amount=15000.75,
               place='Agenzia delle Entrate di Forlì', series='3')
acts[2] = dict(EMPTY_CONTRACT, rep='1301', amount=0.0001)
contract = dict(rep='998', date='01/02/2024', regnum='44', regdate='05/02/2024', amount=1234567.89,
                place='Cesena', series='1T')


def contract_lines(c):
    return [c['rep'], c['date'], c['regnum'], c['regdate'], real(c['amount']), c['place'], c['series']]


# --- The renamable fields: number, page, kind (M memo, T text, G global), default caption B --

FIELDS = [
    ('01', 1, 'M', 'Intestazione dei documenti (nome Ente)'), ('02', 1, 'T', 'Operatore'),
    ('03', 1, 'T', 'data'), ('04', 1, 'T', "Parte d'opera"), ('05', 1, 'T', '[...]'),
    ('06', 1, 'T', 'Gara n.'), ('07', 1, 'T', 'Data gara'), ('08', 1, 'T', 'Delibera n.'),
    ('09', 1, 'T', 'Data Del.'), ('09b', 1, 'T', 'Committente'), ('10', 1, 'T', '[...]'),
    ('11', 1, 'T', 'Ragione Sociale Impresa'), ('12', 1, 'T', 'P.IVA Impresa'),
    ('13', 1, 'T', 'Amministratore: Nome'), ('14', 1, 'T', 'nato a ...  il'),
    ('15', 1, 'T', 'residente in'), ('16', 1, 'T', 'Indirizzo Impresa'), ('17', 1, 'T', 'Città Impresa'),
    ('18', 1, 'M', 'Lavori di'),
    ('31', 2, 'G', 'N. repertorio'), ('32', 2, 'G', 'Data contratto'), ('33', 2, 'G', 'Importo contratto'),
    ('34', 2, 'G', 'Luogo Reg'), ('35', 2, 'G', 'Data Reg'), ('36', 2, 'G', 'Numero Reg'),
    ('37', 2, 'G', 'Serie Reg'), ('38', 2, 'G', "Variazione d'Asta %"), ('39', 2, 'G', 'I.V.A.'),
    ('40', 2, 'T', 'Imp. Progetto'), ('41', 2, 'T', 'Imp. Sicurezza'), ('42', 2, 'T', 'Somme a disposizione'),
    ('42b', 2, 'G', 'Imp. Anticipazione'), ('43', 2, 'T', 'Lavori base app.'), ('43b', 2, 'T', 'Imp. Ribasso'),
    ('44', 2, 'T', 'al netto del ribasso'), ('45', 2, 'T', 'Tot. Atti di sott.'),
    ('46', 2, 'T', 'Penale giornaliera'),
    ('61', 3, 'T', 'Offerta'), ('62', 3, 'T', 'Inizio lavori'), ('63', 3, 'T', 'Consegna lavori'),
    ('64', 3, 'T', 'Ultimazione lavori'), ('65', 3, 'T', 'Scadenza tempo utile'),
    ('66', 3, 'T', 'Giorni di proroga'), ('67', 3, 'T', 'Giorni di sospensione'),
    ('68', 3, 'T', 'Nuova data di ultimazione'),
    ('80', 4, 'T', 'Comune Committente'), ('81', 4, 'T', 'Provincia di'), ('82', 4, 'T', 'Città, li ...'),
    ('83', 4, 'T', '[...]'), ('84', 4, 'T', '[...]'), ('85', 4, 'T', 'Direttore dei Lavori'),
    ('86', 4, 'T', 'Responsabile del procedimento'), ('87', 4, 'T', 'Ingegnere Capo'),
    ('88', 4, 'T', 'Collaudatore'), ('89', 4, 'G', 'Numero Pol.'), ('90', 4, 'G', 'Data Pol.'),
    ('91', 4, 'G', 'Decorrenza Pol.'), ('92', 4, 'G', 'Luogo Pol.'), ('93', 4, 'T', '[...]'),
    ('94', 4, 'G', 'CERTIFICA che  ...'), ('95', 4, 'T', '[...]'),
]
assert len(FIELDS) == 61

captions = {n: c for n, _, _, c in FIELDS}
captions.update({'02': 'Direttore tecnico', '04': '[...]', '95': 'Posizione INPS n.', '38': 'Ribasso %'})
values = {n: '' for n, _, k, _ in FIELDS if k != 'G'}
values.update({
    '01': ['Comune di Forlì', 'Settore Lavori Pubblici', '', 'Ufficio Tecnico'],
    '18': ['Manutenzione straordinaria della scuola elementare «G. Pascoli»', 'Lotto 2: palestra e spogliatoi'],
    '02': 'Ing. Mario Rossi', '09b': 'Comune di Forlì', '11': 'Edil Romagna S.r.l.', '12': '01234567890',
    '17': 'Forlì (FC)', '40': '1.500.000,00', '41': '45.000,00', '43': '1.455.000,00', '43b': '179.622,75',
    '61': '10/01/2024', '62': '01/03/2024', '66': '30', '85': 'Arch. Anna Bianchi', '95': '123456',
})


def page(p):
    out = []
    for n, pg, kind, _ in FIELDS:
        if pg != p:
            continue
        out.append(captions[n])
        if kind == 'T':
            out.append(values[n])
        elif kind == 'M':
            out += values[n] + [MARKER]
    return out


other_dates = [('', '')] * 15
other_dates[0] = ('Sopralluogo', '12/02/2024')
other_dates[14] = ('Collaudo', '31/12/2026')
custom = [('', '')] * 60
custom[0] = ('CIG', 'Z1A2B3C4D5')
custom[1] = ('CUP', 'E71B24000010004')
custom[59] = ('Ultimo', 'Fine')
notes = ['Riunione in cantiere: più operai', 'Verificare la perizia di variante']

# --- The file ---------------------------------------------------------------------------------

lines = ['VersBuoLav_6.0_2003']
for s in sals[:20]:
    lines += sal_block(s)
lines += section_end()
for a in acts:
    lines += contract_lines(a)
lines += section_end()
lines += contract_lines(contract)
lines += [real(246913.58), real(-12.345), real(10), real(10), flag(True), flag(False),
          'Bologna', 'INAIL-778', '03/01/2024', '04/01/2024',
          "a termine dell'art.  del capitolato speciale d'appalto", real(1)]
lines += section_end()
lines += page(1) + section_end()
lines += page(2) + section_end()
lines += page(3) + [real(2)] + section_end()
lines += page(4) + ['Lotto 2 - Palestra'] + section_end()
lines += ['Descrizione', 'Data']
for d in other_dates:
    lines += list(d)
lines += section_end()
for c in custom:
    lines += list(c)
lines += section_end()
lines += notes + [MARKER]
for s in sals[20:]:
    lines += sal_block(s)
lines += section_end()

with open('golden_works.L6t', 'wb') as f:
    f.write(''.join(line + '\r\n' for line in lines).encode('cp1252'))
