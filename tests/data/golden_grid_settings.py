# Builds the golden settings file of a graphic grid report line by line from its layout,
# independently of the C++ writer: python3 golden_grid_settings.py  (writes golden_grid_settings.Dst)
# Windows-1252 with CR LF, one value a line; the line spacing with a decimal comma and its
# trailing zeros cut; flags "1"/"0"; a font as name, style (bold 1 + italic 2 + underline 4),
# size, colour.

lines = [
    'Vesione291203',
    '10', '11', '12', '13',  # margins left, right, top, bottom
    '2',                     # copies
    '255',                   # line colour
    '1,25',                  # line spacing
    '3',                     # block spacing
    '-1',                    # font size delta
    '1',                     # orientation: landscape
    'Times New Roman', '5', '8', '16711680',  # grid font: bold underline
    'Courier New', '3', '9', '0',             # header notes font
    'Arial', '2', '8', '128',                 # footer notes font
    '1',  # footer printed
    '0',  # header printed
    '1',  # header on every page
    '1',  # header frame
    '0',  # footer frame
    '0',  # rules between rows
    '1',  # average widths
    '4',  # zoom
    '30',  # max characters of a column
]
with open('golden_grid_settings.Dst', 'wb') as f:
    f.write(''.join(l + '\r\n' for l in lines).encode('cp1252'))
