# Builds the golden work schedule files line by line from their layout, independently of the
# C++ writer: python3 golden_schedule.py  (writes golden_schedule_new.CrP,
# golden_schedule_two.CrP and golden_schedule_wide.CrP here)
# Windows-1252 with CR LF, one value per line; every block closed by 30 lines "0" and the marker.

MARKER = '##FineDatiCronoP##'


def block_end():
    return ['0'] * 30 + [MARKER]


def flag(b):
    return '1' if b else '0'


# Rows of the default holiday table (with the summer closing): day, month as two digits.
DEFAULT_HOLIDAYS = [(1, 1), (6, 1), (25, 4), (1, 5), (2, 6)] + [(d, 8) for d in range(1, 17)] + \
                   [(1, 11), (8, 12), (25, 12), (26, 12)]
assert len(DEFAULT_HOLIDAYS) == 25


def schedule(phases, bad_weather, links, holidays, notes, carried, start, level, label, length, auto,
             weather, title, holidays_on, links_on, phase_values=17):
    link_rows = max(len(links), 9)
    holiday_rows = max(len(holidays), 50)
    lines = ['VersCronoP_6.07_2003', str(len(phases) + 1), str(phase_values - 1), '1', '11', str(link_rows), '3',
             carried, str(start[0]), str(start[1]), str(start[2]), str(level), str(label), str(length), flag(auto),
             flag(weather), title, flag(holidays_on), flag(links_on), str(holiday_rows), '2']
    lines += block_end()
    for n, values in enumerate(phases, start=1):
        assert len(values) == phase_values - 1
        lines += [str(n)] + values
    lines += block_end()
    assert len(bad_weather) == 12
    lines += bad_weather
    lines += block_end()
    links = links + [('', '', '', '')] * (link_rows - len(links))
    for row in links:
        lines += list(row)
    lines += block_end()
    for n in range(1, holiday_rows + 1):
        if n <= len(holidays):
            d, m = holidays[n - 1]
            lines += [str(n), '%02d' % d, '%02d' % m]
        else:
            lines += [str(n), '', '']
    lines += block_end()
    lines += notes + [MARKER]
    return lines


def write(name, lines):
    with open(name, 'wb') as f:
        f.write(''.join(line + '\r\n' for line in lines).encode('cp1252'))


# A new schedule for "Nuovo.CrP" on 11 June 2024.
write('golden_schedule_new.CrP',
      schedule([], [''] * 12, [], DEFAULT_HOLIDAYS, [], '', (11, 6, 2024), 2, 1, 24, True, True,
               'Diagramma di Gantt - ../Nuovo', True, True))

# Two phases, as saving sorts them by start date.
PHASE_01 = ['01', 'Allestimento cantiere e scavi è più', '10 000,00', 'Lun 03/06/2024', 'Ven 14/06/2024', '12',
            '40', '10', '25', '160', '2', '8', '4 000,00', '', '', '']
PHASE_02 = ['02', 'Opere in c.a. – getti', '1 234,56', 'Lun 17/06/2024', 'Mer 19/06/2024', '3', '', '3', '', '',
            '1', '8', '', '1', 'Collaudo', '']
BAD_WEATHER = ['6', '5', '', '', '', '', '', '', '', '', '4', '6']
LINKS = [(PHASE_01[1], PHASE_02[1], '01', '02')]
NOTES = ['Prima nota: caffè', '  seconda riga, con spazi  ']
write('golden_schedule_two.CrP',
      schedule([PHASE_01, PHASE_02], BAD_WEATHER, LINKS, DEFAULT_HOLIDAYS, NOTES, 'riservato', (3, 6, 2024), 1, 2, 30,
               True, False, 'Diagramma di Gantt - Scuola', True, False))

# The same phases written with one value more per row: a layout with 18 phase columns.
write('golden_schedule_wide.CrP',
      schedule([PHASE_01 + ['in più 1'], PHASE_02 + ['in più 2']], BAD_WEATHER, LINKS, DEFAULT_HOLIDAYS, NOTES,
               'riservato', (3, 6, 2024), 1, 2, 30, True, False, 'Diagramma di Gantt - Scuola', True, False,
               phase_values=18))
