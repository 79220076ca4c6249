#!/usr/bin/env python3
"""Writes the import source of the bulk-edit test in UTF-8 and in the code page, and the error
report "Appunti.txt" the import of "Prezzo 1" from it must leave.

    golden_bulk_import.py <folder> <source path as the test passes it>

The list of the test holds A1, B2, CÀ3 and D4 (numeric codes 1 to 4), all selected.
"""
import sys

folder, source = sys.argv[1], sys.argv[2]

lines = ["A1|12,5", "", "CÀ3|7,25", "A1|13", "ZZ|1", "B2|abc", "B2 senza separatore"]
text = "\r\n".join(lines) + "\r\n"
with open(folder + "/bulk_import_utf8.txt", "wb") as f:
    f.write(text.encode("utf-8"))
with open(folder + "/bulk_import_cp1252.txt", "wb") as f:
    f.write(text.encode("cp1252"))

# (line number, message, code, value) of each error, worked by hand from the lines above.
errors = [
    (4, "Articolo non trovato", "A1", "13"),
    (5, "Articolo non trovato", "ZZ", "1"),
    (6, "Dato numerico errato", "B2", "abc"),
    (7, "Separatore | mancante", "B2 SENZA SEPARATORE", ""),
]
dashes = "-" * 61
report = [
    " * * * * *    ERRORI  rilevati durante l'importazione ",
    " del campo : Prezzo 1",
    " dal file testo " + source,
    "",
    "N.".rjust(6) + "N. rigo".rjust(8) + "   Tipo di errore",
    dashes,
]
for n, (line, message, code, value) in enumerate(errors, 1):
    report.append(str(n).rjust(6) + str(line).rjust(8) + " * " + message + " (" + code + "-" + value + ")")
updated, selected, read = 2, 4, len(lines)
report += [dashes, "", "Importazione terminata (aggiornati %d/%d letti %d)" % (updated, selected, read), ""]
not_updated = [("B2", "2"), ("D4", "4")]
report += ["Articoli Non Aggiornati", dashes]
for n, (alpha, code) in enumerate(not_updated, 1):
    report.append(str(n).rjust(6) + " " + alpha + "   " + code)
report += [dashes, ""]
with open(folder + "/Appunti.txt", "wb") as f:
    f.write("".join(l + "\r\n" for l in report).encode("cp1252"))
