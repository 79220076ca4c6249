# Writes clipboard_book.tmp: two rows of the row clipboard as the measurement book writes
# them (all 24 lines filled), Windows-1252 with CR LF: python3 clipboard_book.py
rows = [
    ['1.234', 'Scavo di sbancamento già tracciato', '2', '3,50', '1,20', '0,80',
     '15/03/2024', '20/03/2024', '6,72', '12,50', '84,00', '25', '4',
     '2', '15', '300', 'S', '3,25', '1', '12', '3', '21,00', '2,73', '01.A.001/à'],
    ['', 'Solo commento', '', '', '', '',
     '16/03/2024', '', '', '', '', '', '',
     '', '', '', '', '', '2', '', '', '', '', ''],
]
assert all(len(r) == 24 for r in rows)
with open('clipboard_book.tmp', 'wb') as f:
    f.write(''.join(line + '\r\n' for r in rows for line in r).encode('cp1252'))
