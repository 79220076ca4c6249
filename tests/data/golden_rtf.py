#!/usr/bin/env python3
"""Writes golden_rtf.rtf: a document holding every format of the editor's RTF, laid out as the
editor writes it (one line a paragraph, each run of one format in one group, CR LF after \\par
only). Worked from the format's rules, not from the program: the test reads it and writes it
again, and the bytes must come back unchanged."""
import os
import struct
import zlib


def png(width, height):
    """A small opaque red PNG."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    raw = b"".join(b"\x00" + b"\xff\x00\x00" * width for _ in range(height))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    picture = png(2, 1)
    fonts = ["Arial", "Times New Roman", "Courier New"]
    colours = [(255, 0, 0), (255, 255, 0), (0, 0, 128)]
    bullet = "{\\pntext\\'95\\tab}{\\*\\pn\\pnlvlblt\\pnindent0{\\pntxtb\\'95}}"
    lines = [
        "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl"
        + "".join("{\\f%d\\fnil %s;}" % (i, f) for i, f in enumerate(fonts)) + "}",
        "{\\colortbl;" + "".join("\\red%d\\green%d\\blue%d;" % c for c in colours) + "}",
        # centred title with space before and after
        "\\pard\\qc\\sb120\\sa60{\\f1\\fs28\\b CAPITOLATO SPECIALE D'APPALTO}\\par",
        # justified, indented, hanging first line, at-least line spacing, every character format
        "\\pard\\qj\\li567\\ri283\\fi-283\\sl280\\slmult0{\\f0\\fs20 Testo }{\\f0\\fs20\\i corsivo}"
        "{\\f0\\fs20  e }{\\f0\\fs20\\ul sottolineato}{\\f0\\fs20 , m}{\\f0\\fs20\\super 2}{\\f0\\fs20  e H}"
        "{\\f0\\fs20\\sub 2}{\\f0\\fs20 O\\tab }{\\f0\\fs20\\cf1 rosso}{\\f0\\fs20  }"
        "{\\f0\\fs20\\highlight2 evidenziato}{\\f0\\fs20 \\line }{\\f2\\fs18 pi\\'f9 \\'80 \\u322?}\\par",
        # right aligned, protected and hidden text
        "\\pard\\qr{\\f0\\fs16\\protect testo protetto}{\\f0\\fs16  }{\\f0\\fs16\\v nascosto}\\par",
        # two bullets
        "\\pard" + bullet + "{\\f0\\fs16 voce uno}\\par",
        "\\pard" + bullet + "{\\f0\\fs16 voce due}\\par",
        # a link
        "\\pard{\\field{\\*\\fldinst{HYPERLINK \"https://example.org/capitolato\"}}"
        "{\\fldrslt{\\f0\\fs16\\ul\\cf3 collegamento}}}\\par",
        # a picture of 2 x 1 pixels shown 40 x 20 pixels (600 x 300 twips)
        "\\pard{\\pict\\pngblip\\picw2\\pich1\\picwgoal600\\pichgoal300 " + picture.hex() + "}\\par",
        "\\pard\\par",
        "}",
    ]
    data = ("\r\n".join(lines) + "\r\n").encode("ascii")
    with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "golden_rtf.rtf"), "wb") as f:
        f.write(data)


if __name__ == "__main__":
    main()
