# Builds the golden chart data files of the work schedule line by line from their layouts,
# independently of the C++ writers: python3 golden_schedule_charts.py (writes here).
# Windows-1252 with CR LF.
#
# Period summary (label/value form): the title, then a label line and a value line per
# period; the line chart starts with the pair "0" / "0".
# Gantt form: the title; per dated phase its label and the day, month and year of its start
# and end; per link "##LegamiDelleFasi##" and the ordinals of predecessor and successor.


def write(name, lines):
    with open(name, 'wb') as f:
        f.write(''.join(x + '\r\n' for x in lines).encode('cp1252'))


# Monthly summary from 1 March 2024: "01" 1-31 March 3100,00 (all in March);
# "02" 15 March - 14 April 1000,00 over 30 days: 16 in March (533,33), 14 in April (466,67).
march = 3100 + 533.33
april = 466.67


def amount(x):
    whole, cents = ('%.2f' % x).split('.')
    groups = []
    while len(whole) > 3:
        groups.insert(0, whole[-3:])
        whole = whole[:-3]
    groups.insert(0, whole)
    return ' '.join(groups) + ',' + cents


title = 'Cronoprogramma Mensile - Lavoro'
write('golden_period_chart.tmp', [title, 'Mar 24', amount(march), 'Apr 24', amount(march + april)])
write('golden_period_chart_line.tmp',
      [title, '0', '0', 'Mar 24', amount(march), 'Apr 24', amount(march + april)])
write('golden_period_histogram.tmp',
      ['Istogramma Mensile - Lavoro', 'Mar 24', amount(march), 'Apr 24', amount(april)])

# The Gantt fixture after sorting by start: the undated "05" first, then by date.
phases = [
    # number, description, start (d, m, y), end
    ('01', 'Scavi', (3, 6, 2024), (14, 6, 2024)),
    ('02', 'Fondazioni', (17, 6, 2024), (28, 6, 2024)),
    ('03', 'Murature portanti', (1, 7, 2024), (12, 7, 2024)),
    ('04', 'Solai interpiano', (15, 7, 2024), (26, 7, 2024)),
    ('06', 'Finiture', (29, 7, 2024), (9, 8, 2024)),
]
links = [('01', '02'), ('02', '03'), ('03', '04'), ('04', '06'), ('03', '03'), ('06', '99')]
gantt_title = 'Diagramma di Gantt - Lavoro'


def gantt(name, chosen, with_links, label):
    lines = [gantt_title]
    ordinal = {}
    for number, description, start, end in phases:
        if number not in chosen:
            continue
        ordinal[number] = len(ordinal)
        lines.append(label(number, description))
        lines += [str(v) for v in start + end]
    if with_links:
        for a, b in links:
            if a in ordinal and b in ordinal and a != b:
                lines += ['##LegamiDelleFasi##', str(ordinal[a]), str(ordinal[b])]
    write(name, lines)


every = ['01', '02', '03', '04', '06']
# Every phase, the whole descriptions, the links active.
gantt('golden_gantt_all.tmp', every, True, lambda n, d: d)
# The phases of grid rows 3 to 5 ("01", "02", "03"), by phase number.
gantt('golden_gantt_selected.tmp', ['01', '02', '03'], True, lambda n, d: n)
# The link table off; descriptions cut to 6 characters, blanks trimmed.
gantt('golden_gantt_nolinks.tmp', every, False, lambda n, d: d[:6].strip())
