# Builds the golden named configuration of the accounting print-settings dialog ("~07") from
# the dialog's control list, independently of the C++ writer: python3 golden_book_config.py
# (writes golden_print_config.~07 here). Windows-1252 with CR LF.
#
# The layout shown is the one of golden_print_config.py (tst_print_settings.cpp,
# ScenarioLayout) with kind 33 (the register) in hand and a line thickness of 25, shown reduced.

controls = {
    'CheckBox1': '1',    # "massimo numero di righe"
    'CheckBox2': '0',    # notes "su nuova pag.": off
    'CheckBox3': '1',    # "Nuovo N° progressivo"
    'CheckBox4': '0',    # "Ordine crescente": off
    'CheckBox5': '0',    # "stampa a colori": off
    'CheckBox6': '0',    # "Adegua alla dimensione dei caratteri ": off
    'CheckBox7': '1',    # end signatures "Stampare"
    'CheckBox8': '1',    # page signatures "Stampare"
    'CheckBox9': '0',    # title "Stampare": off
    'CheckBox10': '1',   # "Stampare luogo e data"
    'CheckBox11': '0',   # "Giustifica": off
    'CheckBox12': '1',   # "Totale in Lire"
    'CheckBox13': '1',   # "Lavori a corpo su nuova pagina"
    'CheckBox14': '1',   # "Evidenziare voci a corpo/misura"
    'CheckBox15': '0',   # "Stampa note lavoro": off
    'CheckListBox1': 'NSSNSSNSS',       # the register's nine columns
    'CheckListBox2': 'SNSNSNSNSNSNS',   # its thirteen options
    'ComboBox1': '1,50',  # "Interlinea"
    'ComboBox2': 'F1', 'ComboBox3': 'F2', 'ComboBox4': 'F3', 'ComboBox5': 'F4', 'ComboBox6': 'F5',
    'ComboBox7': 'F6',
    'ComboBox8': 'P1', 'ComboBox9': 'P2', 'ComboBox10': 'P3',
    'ComboBox11': 'Perizia € 2024',
    'Edit1': 'Forlì',
    'Edit2': '01/02/2024',
    'Panel2': str(0x010203), 'Panel3': str(0x040506), 'Panel4': str(0x070809), 'Panel6': str(0x0A0B0C),
    'RadioButton1': '0', 'RadioButton2': '1',                        # "Intera"
    'RadioButton3': '0', 'RadioButton4': '1',                        # "da N°"
    'RadioButton5': '0', 'RadioButton6': '1', 'RadioButton7': '0', 'RadioButton8': '0',  # notes "all'Inizio"
    'RadioButton9': '0', 'RadioButton10': '0', 'RadioButton11': '1',  # page number "Sotto"
    'RadioGroup1': '2',  # " Codice ": "entrambi"
    'RadioGroup2': '3',  # print order "Categoria"
    'RadioGroup3': '3',  # categories "Tutte"
    'SpinEdit1': '43',                     # line limit
    'SpinEdit2': '41', 'SpinEdit3': '42',  # items from, to
    'SpinEdit4': '31',                     # first page number
    'SpinEdit14': '13', 'SpinEdit15': '14', 'SpinEdit16': '11', 'SpinEdit17': '12',  # top, bottom, left, right
    'SpinEdit18': '4',                     # line thickness 25, reduced modulo 21
    'SpinEdit19': '5', 'SpinEdit20': '42',  # the default diameter range
}
for i in range(9):
    controls['SpinEdit%d' % (5 + i)] = str(21 + i)  # the nine column widths

order = (['CheckBox1'] + ['CheckBox%d' % i for i in range(10, 16)] + ['CheckBox%d' % i for i in range(2, 10)]
         + ['CheckListBox1', 'CheckListBox2', 'ComboBox1', 'ComboBox10', 'ComboBox11']
         + ['ComboBox%d' % i for i in range(2, 10)] + ['Edit1', 'Edit2', 'Panel2', 'Panel3', 'Panel4', 'Panel6']
         + ['RadioButton1', 'RadioButton10', 'RadioButton11'] + ['RadioButton%d' % i for i in range(2, 10)]
         + ['RadioGroup1', 'RadioGroup2', 'RadioGroup3', 'SpinEdit1'] + ['SpinEdit%d' % i for i in range(10, 20)]
         + ['SpinEdit2', 'SpinEdit20'] + ['SpinEdit%d' % i for i in range(3, 10)])
assert len(order) == 68 and sorted(order) == sorted(controls)

marker = 'ScNfilVx9Ukj'
lines = [controls[name] for name in order] + [''] * 120 + [marker]
lines += ['Prima riga', '', 'Ultima è qui', marker]

with open('golden_print_config.~07', 'wb') as f:
    f.write(''.join(line + '\r\n' for line in lines).encode('cp1252'))
