# Builds the golden named configuration of the bill's print-settings dialog ("~04") from the
# dialog's control list, independently of the C++ writer: python3 golden_print_config.py
# (writes golden_print_config.~04 here). Windows-1252 with CR LF.
#
# The layout shown (tst_print_settings.cpp, ScenarioLayout): each control's value follows
# from the field it shows.

controls = {
    # check boxes
    'CheckBox1': '1',    # "massimo numero di righe": LimitDescriptionLines on
    'CheckBox2': '0',    # "stampa a colori": off
    'CheckBox3': '1',    # "Nuovo N° progressivo"
    'CheckBox4': '0',    # "Ordine crescente": off
    'CheckBox5': '0',    # "Riepilogo su nuova pagina": off
    'CheckBox6': '0',    # notes "su nuova pag.": off
    'CheckBox7': '0',    # "Adegua alla dimensione dei caratteri ": off
    'CheckBox8': '1',    # end signatures "Stampare"
    'CheckBox9': '1',    # page signatures "Stampare"
    'CheckBox10': '0',   # title "Stampare": off
    'CheckBox11': '1',   # place and date "Stampare"
    'CheckBox12': '0',   # "Giustifica": off
    'CheckBox13': '1',   # "Stampa totale in Lire"
    'CheckBox14': '1',   # "Lavori a corpo su nuova pagina"
    'CheckBox15': '1',   # "Evidenziare voci a corpo/misura"
    'CheckBox16': '0',   # "Stampa note lavoro": off
    # check lists: nine columns, thirteen options of kind 0
    'CheckListBox1': 'NSSNSSNSS',
    'CheckListBox2': 'SNSNSNSNSNSNS',
    # lists
    'ComboBox1': 'F1', 'ComboBox3': 'F2', 'ComboBox4': 'F3', 'ComboBox5': 'F4', 'ComboBox6': 'F5',
    'ComboBox7': 'F6',
    'ComboBox2': '1,50',  # "Interlinea"
    'ComboBox8': 'P1', 'ComboBox9': 'P2', 'ComboBox10': 'P3',
    'ComboBox11': 'Perizia € 2024',
    'Edit1': 'Forlì',
    'Edit2': '01/02/2024',
    # colour panels
    'Panel2': str(0x010203), 'Panel3': str(0x040506), 'Panel4': str(0x070809), 'Panel6': str(0x0A0B0C),
    # radio buttons
    'RadioButton1': '0', 'RadioButton2': '1',                       # "da N°"
    'RadioButton3': '0', 'RadioButton5': '1',                       # "Intera"
    'RadioButton4': '0', 'RadioButton6': '0', 'RadioButton7': '1',  # page number "Sotto"
    'RadioButton8': '0', 'RadioButton9': '1', 'RadioButton10': '0', 'RadioButton11': '0',  # notes "all'Inizio"
    # radio groups
    'RadioGroup1': '2',  # " Codice ": "entrambi"
    'RadioGroup2': '3',  # print order "Categoria"
    'RadioGroup3': '3',  # categories "Tutte"
    # numbers
    'SpinEdit1': '41', 'SpinEdit2': '42',  # items from, to
    'SpinEdit3': '43',                     # line limit
    'SpinEdit5': '13', 'SpinEdit6': '14', 'SpinEdit7': '11', 'SpinEdit8': '12',  # top, bottom, left, right
    'SpinEdit9': '31',                     # first page number
    'SpinEdit19': '4',                     # line thickness
}
for i in range(9):
    controls['SpinEdit%d' % (10 + i)] = str(21 + i)  # the nine column widths

order = (['CheckBox1'] + ['CheckBox%d' % i for i in range(10, 17)] + ['CheckBox%d' % i for i in range(2, 10)]
         + ['CheckListBox1', 'CheckListBox2', 'ComboBox1', 'ComboBox10', 'ComboBox11']
         + ['ComboBox%d' % i for i in range(2, 10)] + ['Edit1', 'Edit2', 'Panel2', 'Panel3', 'Panel4', 'Panel6']
         + ['RadioButton1', 'RadioButton10', 'RadioButton11'] + ['RadioButton%d' % i for i in range(2, 10)]
         + ['RadioGroup1', 'RadioGroup2', 'RadioGroup3', 'SpinEdit1'] + ['SpinEdit%d' % i for i in range(10, 20)]
         + ['SpinEdit2', 'SpinEdit3'] + ['SpinEdit%d' % i for i in range(5, 10)])
assert len(order) == 67 and sorted(order) == sorted(controls)

marker = 'ScNfilVx9Ukj'
lines = [controls[name] for name in order] + [''] * 120 + [marker]
lines += ['Prima riga', '', 'Ultima è qui', marker]

with open('golden_print_config.~04', 'wb') as f:
    f.write(''.join(line + '\r\n' for line in lines).encode('cp1252'))

# The payment certificate's dialog ("~08", golden_print_config.~08): fifteen controls, the
# reserved lines and the marker, and no notes part. The layout shown (tst_certificate_print.cpp,
# CertScenarioLayout); "Interlinea" is the text as typed, not the number.
certificate = {
    'CheckBox1': '1',    # "stampa a colori"
    'CheckBox2': '0',    # "Certificati precedenti": off
    'CheckBox3': '1',    # "Adegua alla dimensione dei caratteri "
    'CheckBox4': '1',    # "Dichiarazione Polizza Infortuni"
    'CheckBox5': '0',    # "Giustifica": off
    'ComboBox1': '1,5',  # "Interlinea" typed
    'Panel2': str(0x010203), 'Panel3': str(0x040506),  # "Etichette", "Linee"
    'SpinEdit1': '4',                                  # "Spessore Linee " (24 shown modulo 21)
    'SpinEdit2': '13', 'SpinEdit3': '14', 'SpinEdit4': '11', 'SpinEdit5': '12',  # margins
    'SpinEdit6': '21', 'SpinEdit7': '22', 'SpinEdit8': '23',  # "Numero", "Data", "Importo"
    'SpinEdit9': '25', 'SpinEdit10': '26',                     # "Parziali", "Totali"
}
certificate_order = (['CheckBox%d' % i for i in range(1, 6)] + ['ComboBox1', 'Panel2', 'Panel3', 'SpinEdit1',
                     'SpinEdit10'] + ['SpinEdit%d' % i for i in range(2, 10)])
assert sorted(certificate_order) == sorted(certificate)
lines = [certificate[name] for name in certificate_order] + [''] * 120 + [marker]
with open('golden_print_config.~08', 'wb') as f:
    f.write(''.join(line + '\r\n' for line in lines).encode('cp1252'))
