#!/usr/bin/env python3
"""Checks a printed document's carried totals from its PDF, apart from the program.

    carried_totals.py file.pdf

Reads the words of every page with their boxes (`pdftotext -bbox`). The carried figure is the
first figure after "a Riportare" (the last page: after "Totale", or the last figure of the
page-end line); the amounts are the figures that end where it ends, other than the carry lines,
the offer's "Prezzo complessivo offerto" and the register summary's "Totale al S.A.L.", which
repeat the lines above them (a label wrapped over lines: its figure on the last). A first page
without figures is a cover and is passed over. Each page's "a Riportare" must be the sum of the
amounts printed on it and the pages before, and the next page's "Riporto" must repeat it.
Prints one line a page; exits 1 when a page does not add up.
"""
import html
import re
import subprocess
import sys

WORD = re.compile(r'<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">(.*?)</word>')
LEAD = re.compile(r"^-?\d{1,3}$")
GROUP = re.compile(r"^\d{3}(,\d+)?$")
# Lines whose figure repeats the amounts above them.
REPEATS = ("Prezzo complessivo offerto", "Totale al S.A.L.", "TOTALE categoria", "Parziale Lavori a",
           "Prezzo totale offerto lavori a")
AMOUNT = re.compile(r"^-?\d{1,3}( \d{3})*,\d{2}$")


def cents(text):
    return round(float(text.replace(" ", "").replace(",", ".")) * 100)


def euro(c):
    return f"{c / 100:,.2f}".replace(",", " ").replace(".", ",")


def lines_of(page):
    """The page's words as lines (by their top), each a list of (x0, x1, text), left to right."""
    words = sorted(((float(y0) + float(y1)) / 2, float(x0), float(x1), html.unescape(text))
                   for x0, y0, x1, y1, text in WORD.findall(page))
    lines = []
    first = None
    for centre, x0, x1, text in words:
        # Texts of one slot are centred on it within a couple of points, whatever their size
        # (a figure too wide for its column is drawn smaller).
        if first is None or centre - first > 2.5:
            lines.append([])
            first = centre
        lines[-1].append((x0, x1, text))
    return [sorted(line) for line in lines]


def figures(words):
    """The amounts of a line (thousands groups joined) as (right edge, text, index of the first word)."""
    out = []
    i = 0
    while i < len(words):
        x0, x1, text = words[i]
        start = i
        while (LEAD.match(text.split(" ")[-1]) and "," not in text and i + 1 < len(words)
               and GROUP.match(words[i + 1][2]) and words[i + 1][0] - x1 < 6):
            i += 1
            x1 = words[i][1]
            text += " " + words[i][2]
        if AMOUNT.match(text):
            out.append((x1, text, start))
        i += 1
    return out


def main(path):
    pages = subprocess.run(["pdftotext", "-bbox", path, "-"], capture_output=True, text=True,
                           check=True).stdout.split("<page ")[1:]
    printed = 0
    carried_out = None
    ok = bool(pages)
    for n, page in enumerate(pages, 1):
        lines = lines_of(page)
        texts = [" ".join(w[2] for w in line) for line in lines]
        ends = [i for i, t in enumerate(texts) if "a Riportare" in t or re.search(r"\bTotale (euro|€)", t)]
        if not ends and n == len(pages):
            # The offer's last page ends on its figure alone.
            ends = [i for i, line in enumerate(lines) if figures(line)][-1:]
        if n == 1 and not ends and len(pages) > 1 and not any(figures(line) for line in lines):
            # A cover in front of the document: no figures, nothing carried.
            print(f"page {n}: cover, no figures")
            continue
        if not ends or not figures(lines[ends[-1]]):
            print(f"page {n}: no carried figure: WRONG")
            ok = False
            continue
        end = ends[-1]
        right, figure, _ = figures(lines[end])[0]
        carried = cents(figure)
        body = 0
        # A repeating label too long for its line goes on over the next ones; its figure is on
        # the last of them.
        wrapped = False
        for i, line in enumerate(lines):
            if i == end:
                continue
            repeats = any(r in texts[i] for r in REPEATS)
            aligned = [text for x1, text, _ in figures(line) if abs(x1 - right) <= 1.5]
            if not aligned:
                wrapped = wrapped or repeats
                continue
            text = aligned[0]
            if "Riporto" in texts[i]:
                if carried_out is not None and cents(text) != carried_out:
                    print(f"page {n}: Riporto {text} != a Riportare {euro(carried_out)}")
                    ok = False
            elif not (repeats or wrapped):
                body += cents(text)
            wrapped = False
        printed += body
        verdict = "ok" if carried == printed else "WRONG"
        print(f"page {n}: amounts on the page {euro(body)}, printed so far {euro(printed)}, "
              f"carried {figure}: {verdict}")
        ok = ok and carried == printed
        carried_out = carried
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
