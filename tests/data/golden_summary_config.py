# Builds the golden named configuration of the recaps' print-settings dialog ("~06") from the
# dialog's control list, independently of the C++ writer: python3 golden_summary_config.py
# (writes golden_print_config.~06 here). Windows-1252 with CR LF.
#
# The layout shown is the one of golden_print_config.py (tst_print_settings.cpp,
# ScenarioLayout) with kind 9 in hand and a line thickness of 25, shown reduced.

controls = {
    'CheckBox1': '0',    # notes "su nuova pag.": off
    'CheckBox2': '0',    # "stampa a colori": off
    'CheckBox3': '0',    # "Ordine crescente": off
    'CheckBox4': '1',    # "Nuovo N° progressivo"
    'CheckBox5': '0',    # "Adegua alla dimensione dei caratteri ": off
    'CheckBox6': '1',    # end signatures "Stampare"
    'CheckBox7': '1',    # page signatures "Stampare"
    'CheckBox8': '0',    # title "Stampare": off
    'CheckBox9': '1',    # place and date "Stampare"
    'CheckBox10': '0',   # "Giustifica": off
    'CheckBox11': '1',   # "Stampa Totale in Lire"
    'CheckBox12': '0',   # "Stampa note lavoro": off
    'CheckListBox1': 'SNSN',  # the first four option flags
    'ComboBox1': 'F1', 'ComboBox3': 'F2', 'ComboBox4': 'F3', 'ComboBox5': 'F4', 'ComboBox6': 'F5',
    'ComboBox7': 'F6',
    'ComboBox2': '1,50',  # "Interlinea"
    'ComboBox8': 'P1', 'ComboBox9': 'P2', 'ComboBox10': 'P3',
    'ComboBox11': 'Perizia € 2024',
    'Edit1': 'Forlì',
    'Edit2': '01/02/2024',
    'Panel2': str(0x010203), 'Panel3': str(0x040506), 'Panel5': str(0x070809),
    'RadioButton1': '0', 'RadioButton2': '1', 'RadioButton8': '0', 'RadioButton9': '0',  # notes "all'Inizio"
    'RadioButton3': '0', 'RadioButton4': '1',                                            # "da N°"
    'RadioButton5': '0', 'RadioButton6': '0', 'RadioButton7': '1',                       # page number "Sotto"
    'RadioGroup1': '3',  # print order "Importo"
    'SpinEdit5': '21', 'SpinEdit6': '22', 'SpinEdit7': '28', 'SpinEdit1': '29',  # widths 0, 1, 7, 8
    'SpinEdit2': '41', 'SpinEdit3': '42',  # items from, to
    'SpinEdit4': '31',                     # first page number
    'SpinEdit8': '13', 'SpinEdit9': '14', 'SpinEdit10': '11', 'SpinEdit11': '12',  # top, bottom, left, right
    'SpinEdit12': '4',                     # line thickness 25 shown reduced
}

order = (['CheckBox1', 'CheckBox10', 'CheckBox11', 'CheckBox12'] + ['CheckBox%d' % i for i in range(2, 10)]
         + ['CheckListBox1', 'ComboBox1', 'ComboBox10', 'ComboBox11'] + ['ComboBox%d' % i for i in range(2, 10)]
         + ['Edit1', 'Edit2', 'Panel2', 'Panel3', 'Panel5'] + ['RadioButton%d' % i for i in range(1, 10)]
         + ['RadioGroup1', 'SpinEdit1', 'SpinEdit10', 'SpinEdit11', 'SpinEdit12']
         + ['SpinEdit%d' % i for i in range(2, 10)])
assert len(order) == 51 and sorted(order) == sorted(controls)

marker = 'ScNfilVx9Ukj'
lines = [controls[name] for name in order] + [''] * 120 + [marker]
lines += ['Prima riga', '', 'Ultima è qui', marker]

with open('golden_print_config.~06', 'wb') as f:
    f.write(''.join(line + '\r\n' for line in lines).encode('cp1252'))
