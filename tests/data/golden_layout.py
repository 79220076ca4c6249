# Builds the golden print layout file of kind 0 with its defaults, line by line from the
# file's layout, independently of the C++ writer: python3 golden_layout.py
# (writes CmetstLd.dat here). 107 lines in Windows-1252 with CR LF.


def real(x):
    m, e = ('%.14e' % abs(x)).split('e')
    sign = '-' if x < 0 else ' '
    return sign + m + 'E' + e[0] + e[1:].rjust(4, '0')


assert real(1.1) == ' 1.10000000000000E+0000'

flag = lambda b: '1' if b else '0'

lines = ['5', '5', '5', '7']                                  # 1-4 margins
lines += [str(p) for p in (3, 14, 6, 7, 7, 7, 8, 9, 12)]       # 5-13 column widths
lines += ['1'] * 9                                             # 14-22 columns printed
lines += [flag(i not in (0, 1, 7, 8, 11)) for i in range(20)]  # 23-42 options
lines += ['1', '0', '100', '1', '1', '1']                      # 43-48
lines += [str(0x008080), str(0x008000), str(0x0000FF)]         # 49-51 colours
lines += ['1', real(1.1), '0', '999999999', '0', '1']          # 52-57
lines += ['0']                                                 # 58 reserved
lines += ['0', '0', '1', '1', '1', '2']                        # 59-64
lines += ['', '']                                              # 65, 66 date, place
lines += [''] * 3                                              # 67-69 page signatures
lines += ['il Tecnico'] + [''] * 5                             # 70-75 end signatures
lines += ['Computo Metrico Estimativo'] + [''] * 5             # 76-81 titles
lines += ['1', '0', '0', '1', '5', '42', '0', '1']             # 82-89
lines += [str(0xFF0000), '0', '0', '100', '1', '0']            # 90-95
lines += ['Arial', '0', '10', '0']                             # 96-99 default font
lines += ['Arial', '1', '10', str(0x000080)]                   # 100-103 description font
lines += ['Times New Roman', '3', '14', str(0x800000)]         # 104-107 title font
assert len(lines) == 107
assert lines[48] == '32896' and lines[54] == '999999999'
assert lines[69] == 'il Tecnico' and lines[75] == 'Computo Metrico Estimativo'

with open('CmetstLd.dat', 'wb') as f:
    f.write(''.join(line + '\r\n' for line in lines).encode('cp1252'))
