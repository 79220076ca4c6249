# Builds the golden bill summary file line by line from its layout, independently of the C++
# writer: python3 golden_summary.py  (writes golden_summary.c6t here)
# 131 lines in Windows-1252 with CR LF; reals in the 23-character scientific form.


def real(x):
    m, e = ('%.14e' % abs(x)).split('e')
    sign = '-' if x < 0 else ' '
    return sign + m + 'E' + e[0] + e[1:].rjust(4, '0')


assert real(930) == ' 9.30000000000000E+0002'
assert real(-10) == '-1.00000000000000E+0001'
assert real(0) == ' 0.00000000000000E+0000'
assert len(real(22.88)) == 23

comparison = [('Imprevisti', 1234.5, 1300.25), ('Spese tecniche è già', 0.1, -2.75)]
comparison += [('', 0.0, 0.0)] * (20 - len(comparison))
sums = [('IVA sui lavori', 10.0, 93.0), ('Allacciamenti € 1.000', 0.0, 250.0)]
sums += [('', 0.0, 0.0)] * (15 - len(sums))
fees = [('Competenze Professionista', 10.0, 100.0), ('Contributo Cassa', 4.0, 4.0),
        ('IVA sul compenso', 22.0, 22.88)]
fees += [('', 0.0, 0.0)] * (6 - len(fees))

lines = ['98', real(-10), real(5.5), real(1000), real(930), '0']
for t, a, b in comparison:
    lines += [t, real(a), real(b)]
for rows in (sums, fees):
    for d, p, i in rows:
        lines += [d, real(p), real(i)]
lines += [real(100), real(200)]
assert len(lines) == 131

with open('golden_summary.c6t', 'wb') as f:
    f.write(''.join(line + '\r\n' for line in lines).encode('cp1252'))
