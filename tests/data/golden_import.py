# Builds the golden files of the delimited-text import, line by line from the layouts of the
# import settings file and of the unit conversion table, independently of the C++ writers:
# python3 golden_import.py (writes golden_import_defaults.fpi, golden_import_changed.fpi,
# golden_TabConUM.Tab here).
# Windows-1252 with CR LF.

defaults = {
    'texts': {'Edit1': '%%%', 'Edit2': '\\?', 'Edit4': '.', 'Edit7': '', 'Edit8': '',
              'Edit_a2': '.', 'Edit9': '', 'Edit10': '', 'Edit11': ''},
    'choices': {'RadioButton1': 1, 'RadioButton2': 0, 'RadioButton3': 1, 'RadioButton4': 0,
                'RadioButton5': 0, 'RadioButton6': 1, 'RadioButton7': 1, 'RadioButton8': 0,
                'RadioButton9': 0, 'RadioButton10': 1, 'RadioButton12': 0, 'RadioButton14': 0},
    'integers': {'SpinEdit1': 1, 'SpinEdit2': 1, 'SpinEdit3': 0, 'SpinEdit4': 0, 'SpinEdit5': 0,
                 'SpinEdit6': 1, 'SpinEdit7': 2, 'SpinEdit8': 0, 'SpinEdit9': 0, 'SpinEdit10': 2,
                 'SpinEdit11': 3, 'SpinEdit12': 0, 'SpinEdit13': 4, 'SpinEdit14': 0, 'SpinEdit15': 0,
                 'SpinEdit16': 1, 'SpinEdit17': 5, 'SpinEdit18': 0, 'SpinEdit19': 0, 'SpinEdit20': 0,
                 'SpinEdit21': 1, 'SpinEdit22': 1, 'SpinEdit23': 1, 'SpinEdit24': 0, 'SpinEdit25': 18,
                 'SpinEdit26': 0, 'SpinEdit27': 1, 'SpinEdit_u1': 0, 'SpinEdit_u2': 0,
                 'SpinEdit_u3': 0, 'SpinEdit29': 1, 'SpinEdit_a2': 0},
    'ticks': {'CheckBox1': 1, 'CheckBox2': 0, 'CheckBox3': 1, 'CheckBox4': 0, 'CheckBox5': 1,
              'CheckBox6': 0, 'CheckBox7': 1, 'CheckBox8': 0, 'CheckBox9': 0, 'CheckBox10': 0,
              'CheckBox11': 0, 'CheckBox12': 0, 'CheckBox13': 1, 'CheckBox14': 1, 'CheckBox15': 0,
              'CheckBox16': 0, 'CheckBox17': 0, 'CheckBox18': 0, 'CheckBox19': 0, 'CheckBox20': 1,
              'CheckBox21': 1, 'CheckBox22': 0, 'CheckBox23': 0, 'CheckBox24': 0, 'CheckBox25': 0,
              'CheckBox26': 0, 'CheckBox27': 0, 'CheckBox_UsaTabConv': 0, 'CheckBox_AggTabConv': 0,
              'CheckBox_csv': 0, 'CheckBox_MaggMax': 0, 'CheckBox_u': 0, 'CheckBox28': 0,
              'CheckBox29': 1, 'CheckBox30': 0, 'CheckBox_a2': 0, 'CheckBox31': 1},
    'groups': {'RadioGroup_Sep': -1, 'RadioGroup4': 2},
}

# The order of the file, section by section.
order = {
    'texts': ['Edit1', 'Edit2', 'Edit4', 'Edit7', 'Edit8', 'Edit_a2', 'Edit9', 'Edit10', 'Edit11'],
    'choices': ['RadioButton%d' % n for n in range(1, 11)] + ['RadioButton12', 'RadioButton14'],
    'integers': ['SpinEdit%d' % n for n in range(1, 28)] +
                ['SpinEdit_u1', 'SpinEdit_u2', 'SpinEdit_u3', 'SpinEdit29', 'SpinEdit_a2'],
    'ticks': ['CheckBox%d' % n for n in range(1, 28)] +
             ['CheckBox_UsaTabConv', 'CheckBox_AggTabConv', 'CheckBox_csv', 'CheckBox_MaggMax',
              'CheckBox_u', 'CheckBox28', 'CheckBox29', 'CheckBox30', 'CheckBox_a2', 'CheckBox31'],
}
assert [len(order[k]) for k in ('texts', 'choices', 'integers', 'ticks')] == [9, 12, 32, 37]


def settings(values, target, source):
    end = [''] * 30 + ['#Fine#']
    lines = [target, source] + end
    lines += [values['texts'][n] for n in order['texts']] + end
    lines += [str(values['choices'][n]) for n in order['choices']] + end
    lines += [str(values['integers'][n]) for n in order['integers']] + end
    lines += [str(values['ticks'][n]) for n in order['ticks']] + end
    lines += ['0', str(values['groups']['RadioGroup_Sep']), str(values['groups']['RadioGroup4'])] + end
    return lines


def changed():
    v = {k: dict(d) for k, d in defaults.items()}
    v['texts'].update({'Edit1': 'FINE', 'Edit4': '-', 'Edit7': '12,5', 'Edit8': '3', 'Edit_a2': '/',
                       'Edit9': '.A', 'Edit10': 'B', 'Edit11': 'ç'})
    v['choices'].update({'RadioButton3': 0, 'RadioButton4': 1, 'RadioButton5': 1, 'RadioButton6': 0,
                         'RadioButton12': 1})
    v['integers'].update({'SpinEdit1': 100, 'SpinEdit6': 3, 'SpinEdit7': 7, 'SpinEdit13': 6,
                          'SpinEdit25': 30, 'SpinEdit27': 2, 'SpinEdit_u2': 9, 'SpinEdit29': 3,
                          'SpinEdit_a2': 8})
    v['ticks'].update({'CheckBox3': 0, 'CheckBox12': 1, 'CheckBox17': 1, 'CheckBox26': 1,
                       'CheckBox_csv': 1, 'CheckBox_UsaTabConv': 1, 'CheckBox28': 1, 'CheckBox31': 0,
                       'CheckBox_a2': 1})
    v['groups'].update({'RadioGroup_Sep': 1, 'RadioGroup4': 3})
    return v


def write(name, lines):
    with open(name, 'wb') as f:
        f.write(''.join(line + '\r\n' for line in lines).encode('cp1252'))


write('golden_import_defaults.fpi', settings(defaults, '../Listino', 'Listino.txt'))
write('golden_import_changed.fpi', settings(changed(), '../Listino', 'C:\\Dati\\prezzi 2024.csv'))
# Rows: a unit read with its unit to assign; blank rows are left out; cells trimmed.
write('golden_TabConUM.Tab', ['mq.', 'm2', 'ml', '# m', 'cad', '', 'kg', 'kg'])

# The error report of a check of golden_import_source.txt (tab-delimited; the numeric code
# read at position 6; the checks of spacing, initial capital, minimum length 18, decimals,
# zero price and "." in the code; "Riporta la riga letta negli errori"), into the list
# "C:/Lavori/Listino" from the file "listino.txt".
source = [
    'A.1\tScavo di sbancamento a sezione aperta\tmc\t12,50\t10\t1',
    'B2\tmuro\tmq\t0\t5\t2',
    'C.3\tTubazione in acciaio zincato\tm\t7\tnd\t1234567890',
    'D.4\tIntonaco_civile_per_interni_a_due_strati\tmq\t5,5\t\t4',
    'E.5\tPavimento in gres porcellanato\tunità di misura lunga\t8,00\t\t5',
    'F.6\tTinteggiatura a tempera\tmq\tabc\t\t6',
]
write('golden_import_source.txt', source)

dashes = '-' * 61
errors = [  # line read, message, last field read
    (2, 'prezzo uguale a zero', '0'),
    (2, '"." non in cod. alfanumerico', '2'),
    (2, 'Iniziale descrizione minuscolo', '2'),
    (2, 'Descrizione corta', 'muro'),
    (3, 'prezzo non decimale', '7'),
    (3, 'Incidenza manodopera errata', 'nd'),
    (3, 'Codice articolo numerico errato', '1234567890'),
    (4, 'Controllare spaziatura', 'Intonaco_civile_per_interni_a_due_strati'),
    (5, 'Unità di misura errata', 'unità di misura lunga'),
    (6, 'Prezzo articolo errato', 'abc'),
    (6, 'prezzo uguale a zero', 'abc'),
]
report = [' * * * * *    ERRORI  rilevati durante la lettura ', ' del prezzario : C:/Lavori/Listino',
          ' dal file testo listino.txt', '', 'N.'.rjust(6) + 'N. rigo'.rjust(8) + '   Tipo di errore', dashes]
for n, (line, message, field) in enumerate(errors, 1):
    report.append(str(n).rjust(6) + str(line).rjust(8) + ' * ' + message + ' (' + field + ')')
    report += [dashes, source[line - 1], dashes]
report += ['', ' Tipo di errori rilevati:', '']
# Types 1 to 15 in order: count and the message of the last one.
for message in ['Controllare spaziatura', 'Iniziale descrizione minuscolo', 'Codice articolo numerico errato',
                'Unità di misura errata', 'Prezzo articolo errato', 'Incidenza manodopera errata',
                'Descrizione corta', '"." non in cod. alfanumerico', 'prezzo non decimale']:
    report.append('1'.rjust(8) + ' --> ' + message)
report.append('2'.rjust(8) + ' --> prezzo uguale a zero')
write('golden_import_report.txt', report)
