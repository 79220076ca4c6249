# Builds the golden export settings file, line by line from the file's layout, independently
# of the C++ writer: python3 golden_export.py (writes golden_export.fpe here). Five sections,
# each followed by 30 lines "0" and "#Fine#", in Windows-1252 with CR LF.

END = ['0'] * 30 + ['#Fine#']

lines = ['C:\\Lavori\\Città.csv', '~'] + END                                    # output, "Altro"
lines += ['destra', 'sinistra', 'centrato'] + ['sinistra'] * 7 + END               # alignments
lines += ['5', '30', '12', '1', '1', '1', '1', '1', '1', '8'] + END                # lengths
lines += ['1', '1', '0']                                                           # names, empty rows, blanks
lines += ['1', '0', '1', '1', '1', '1', '1', '1', '1', '0']                        # fields 1 to 10
lines += ['1', '0', '0'] + END                                                     # auto, any length, all
lines += ['0', '11', '2'] + END                                                    # layout, delimiter, qualifier
assert len(lines) == 196

with open('golden_export.fpe', 'wb') as f:
    f.write(''.join(line + '\r\n' for line in lines).encode('cp1252'))
