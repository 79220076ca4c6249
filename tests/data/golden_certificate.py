# Builds the golden certificate text file of SAL 2 of the worked job, computing every amount
# itself in whole cents, independently of the C++ composer:
#   python3 golden_certificate.py   (writes golden_certificate.dat here)
# Windows-1252 with CR LF; amounts with a decimal comma and blank thousands separators; every
# list closed by the marker line; each line trimmed as the file's writer cleans it.
import os

MARKER = 'FINE##lista##@'
CURRENCY = 'euro  '  # the price column's currency "euro " followed by a blank
DOTS = ' . . . . . . '

# --- The job -------------------------------------------------------------------------------------
DISCOUNT = -1237          # -12,37 % in hundredths of a percent
VAT = 10                  # percent
STEP = 1000               # 10,00 in cents
SAL = {  # gross, safety (not discounted), retentions rows 4 and 5, certificate, guarantee
    1: dict(gross=3623500, safety=100000, r=[318764, 15938], cert=2852000, ritgar=0),
    2: dict(gross=7720500, safety=150000, r=[678403, 33920], cert=3219000, ritgar=15000),
}
N = 2


def round_div(num, den):
    """num / den rounded to the nearest integer, halves away from zero."""
    q, r = divmod(abs(num), den)
    if 2 * r >= den:
        q += 1
    return q if num >= 0 else -q


def amount(cents, blank_if_zero=True):
    if cents == 0 and blank_if_zero:
        return ''
    sign = '-' if cents < 0 else ''
    units, dec = divmod(abs(cents), 100)
    digits = str(units)
    groups = []
    while len(digits) > 3:
        groups.insert(0, digits[-3:])
        digits = digits[:-3]
    groups.insert(0, digits)
    return sign + ' '.join(groups) + ',%02d' % dec


assert amount(3219000) == '32 190,00'
assert amount(33920) == '339,20'
assert amount(0) == ''

UNITS = ['zero', 'uno', 'due', 'tre', 'quattro', 'cinque', 'sei', 'sette', 'otto', 'nove', 'dieci',
         'undici', 'dodici', 'tredici', 'quattordici', 'quindici', 'sedici', 'diciassette', 'diciotto',
         'diciannove']
TENS = ['', '', 'venti', 'trenta', 'quaranta', 'cinquanta', 'sessanta', 'settanta', 'ottanta', 'novanta']


def below_thousand(n):
    words = ''
    h, rest = divmod(n, 100)
    if h:
        words += ('' if h == 1 else UNITS[h]) + 'cento'
    if rest >= 20:
        t, u = divmod(rest, 10)
        tens = TENS[t]
        if u in (1, 8):
            tens = tens[:-1]
        words += tens + (UNITS[u] if u else '')
    elif rest:
        words += UNITS[rest]
    return words


def words(n):
    thousands, rest = divmod(n, 1000)
    head = '' if thousands == 0 else ('mille' if thousands == 1 else below_thousand(thousands) + 'mila')
    return head + below_thousand(rest)


assert words(32190) == 'trentaduemilacentonovanta'
assert words(21000) == 'ventunomila'

# --- The figures -----------------------------------------------------------------------------------
sal = SAL[N]
works = sal['gross'] + round_div((sal['gross'] - sal['safety']) * DISCOUNT, 10000)
total_sum = works                       # no added sums
retentions = sum(sal['r'])
previous = sum(SAL[i]['cert'] for i in range(1, N))
deductions = retentions + previous
credit = total_sum - deductions
rounded = int(credit / STEP) * STEP     # toward zero
vat = round_div(rounded * VAT, 100)
assert (works, deductions, credit, rounded, vat) == (6784029, 3564323, 3219706, 3219000, 321900)

# --- The file ------------------------------------------------------------------------------------
lines = ['Comune di Roccabella', 'Provincia di Teramo', '', 'OGGETTO:', 'Sistemazione della strada',
         'comunale del Colle', 'IMPRESA:  Edil Sud s.r.l.', MARKER]
lines.append('CERTIFICATO N. 2 per il pagamento della Seconda rata di ' + CURRENCY + amount(rounded))
lines += ['Il sottoscritto DIRETTORE DEI LAVORI',
          'VISTO il Contratto in data 12/01/2026 rep. n. 1234 registrato a Teramo il 20/01/2026 al n. 55 di '
          + CURRENCY + amount(25000000) + ';',
          "l'Atto di sottomissione in data 10/06/2026 rep. n. 1300 registrato a Teramo in data 15/06/2026 "
          'serie 3 di ' + CURRENCY + amount(3000000) + ';',
          "con il quale fu affidato alla predetta Impresa l'esecuzione dei lavori sopraindicati per "
          "l'aggiudicata somma di " + CURRENCY + amount(25000000 + 3000000) + ';',
          "RISULTANDO dalla contabilita' sino ad oggi che l'ammontare dei lavori eseguiti e delle spese "
          'fatte ascende al netto a ' + CURRENCY + amount(total_sum) + " e cioe':",
          MARKER]
rows = [('', '', ''),
        ('Per lavori e somministrazioni', amount(works), ''),
        ('Sommano ' + CURRENCY, '', amount(total_sum)),
        ('', '', ''),
        ('DA CUI DETRAENDO', '', ''),
        ('Anticipazione del 10%', amount(sal['r'][0]), ''),
        ('Ritenuta per infortuni 0.5%', amount(sal['r'][1]), ''),
        ("L'ammontare dei certificati precedenti", amount(previous), ''),
        ('Totale delle detrazioni ' + CURRENCY, '', amount(deductions)),
        ('', '', ''),
        ("RISULTA IL CREDITO DELL'IMPRESA in " + CURRENCY, '', amount(credit)),
        ('Arrotondato (a ' + amount(STEP) + ') ' + CURRENCY, '', amount(rounded)),
        ('I.V.A. al %d%%' % VAT, '', amount(vat)),
        ('Totale I.V.A. compresa ' + CURRENCY, '', amount(rounded + vat))]
for row in rows:
    lines += [cell.strip() for cell in row]
lines.append(MARKER)
lines += ['C E R T I F I C A', '',
          "che a termine dell'art.  del capitolato speciale d'appalto, si puo' pagare all'impresa la rata di "
          + CURRENCY + amount(rounded, False) + ' (dicosi ' + CURRENCY + words(rounded // 100) + ');',
          'cui si aggiungono ' + CURRENCY + amount(sal['ritgar'])
          + ' corrispondenti alle ritenute di garanzia, coperte da fideiussione o polizza N. P-77 in data 01/08/2026.',
          MARKER]
lines += ['05/08/2026', '1']
lines += ["Gli operai dell'impresa sono assicurati presso l'I.N.A.I.L. di Teramo con polizza N. 998877 in data "
          + DOTS + ' con decorrenza ' + DOTS + '.', MARKER]

here = os.path.dirname(os.path.abspath(__file__))
with open(os.path.join(here, 'golden_certificate.dat'), 'wb') as f:
    f.write(''.join(line + '\r\n' for line in lines).encode('cp1252'))
