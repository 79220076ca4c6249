#!/usr/bin/env python3
"""Writes external.rtf: a short "Capitolato" as other word processors write it, with a style
sheet, a list table, document information, page settings, a table and a numbered style of
bullets (\\ls with \\listtext), for the reader's test of what it keeps and what it names."""
import os


def main():
    lines = [
        "{\\rtf1\\ansi\\ansicpg1252\\deff0\\nouicompat\\deflang1040"
        "{\\fonttbl{\\f0\\froman\\fprq2\\fcharset0 Times New Roman;}{\\f1\\fswiss\\fprq2\\fcharset0 Arial;}"
        "{\\f3\\fnil\\fcharset2 Symbol;}}",
        "{\\colortbl ;\\red255\\green0\\blue0;}",
        "{\\stylesheet{ Normal;}{\\s1\\ql\\li0\\b\\fs32 heading 1;}}",
        "{\\*\\listtable{\\list\\listtemplateid1{\\listlevel\\levelnfc23{\\leveltext\\'01\\u-3913 ?;}"
        "{\\levelnumbers;}\\f3\\fi-360\\li720}\\listid1}}",
        "{\\*\\listoverridetable{\\listoverride\\listid1\\listoverridecount0\\ls1}}",
        "{\\info{\\title Capitolato}{\\author Ufficio tecnico}}",
        "{\\*\\generator Riched20 10.0.19041}\\viewkind4\\uc1",
        "\\paperw11906\\paperh16838\\margl1134\\margr1134\\margt1417\\margb1134",
        "\\pard\\sa200\\sl276\\slmult1\\qc\\b\\f1\\fs28 Capitolato esterno\\b0\\par",
        "\\pard{\\listtext\\f3\\'b7\\tab}\\ls1\\li720\\fi-360\\f0\\fs22 prima voce\\par",
        "{\\listtext\\f3\\'b7\\tab}seconda voce\\par",
        "\\pard\\trowd\\trgaph108\\cellx3000\\cellx6000\\intbl A1\\cell A2\\cell\\row",
        "\\pard\\f0\\fs22 Fine con \\cf1 rosso\\cf0 .\\par",
        "}",
    ]
    data = ("\r\n".join(lines) + "\r\n").encode("ascii")
    with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "external.rtf"), "wb") as f:
        f.write(data)


if __name__ == "__main__":
    main()
