#!/usr/bin/env python3
"""Checks a printed document's carried totals from its PDF, apart from the program.

    carried_totals.py file.pdf

Reads the words of every page with their boxes (`pdftotext -bbox`). The carried figure is the
first figure after "a Riportare" (the last page: after "Totale", or the last figure of the
page-end line; a SAL's: "Sommano i Lavori" and the safety and labour added back to it); the
amounts are the figures above it that end where it ends, other than the carry lines and the
totals that repeat the lines above them (REPEATS, their label wrapped or not). Each page's
"a Riportare" must be the sum of the amounts printed on it and the pages before, the next
page's "Riporto" must repeat it (so too each further carried column, as the register's paid
amounts), and each "TOTALE categoria" and each partial of the measured or lump-sum works must
be the sum of the amounts since the one before. Pages after the final "Totale" (the recap)
carry nothing and are not checked; a first page without figures is a cover and is passed
over. Figures grouped by blanks or by dots. Prints one line a page; exits 1 when a page does
not add up or carries no figure.
"""
import html
import re
import subprocess
import sys

WORD = re.compile(r'<word xMin="([-\d.]+)" yMin="([-\d.]+)" xMax="([-\d.]+)" yMax="([-\d.]+)">(.*?)</word>')
LEAD = re.compile(r"^-?\d{1,3}$")
GROUP = re.compile(r"^\d{3}(,\d+)?$")
# Lines whose figure repeats the amounts above them.
REPEATS = ("Prezzo complessivo offerto", "Totale al S.A.L.", "TOTALE categoria", "Parziale Lavori a",
           "Prezzo totale offerto lavori a")
AMOUNT = re.compile(r"^-?\d{1,3}(( \d{3})*|(\.\d{3})*),\d{2}$")
CATEGORY_TOTAL = "TOTALE categoria"
# The partials of the measured and the lump-sum works: each the sum of the amounts since the
# one before (the works before the period's, "Totale Precedente", are in neither).
PARTIALS = ("Parziale Lavori a", "Prezzo totale offerto lavori a")
PREVIOUS = "Totale Precedente"
# The SAL's recap: the works' total, net of safety and labour, then these added back.
SAL_WORKS = "Sommano i Lavori"
SAL_ADDED = ("per la sicurezza", "per la manodopera")


def cents(text):
    return round(float(text.replace(" ", "").replace(".", "").replace(",", ".")) * 100)


def euro(c):
    return f"{c / 100:,.2f}".replace(",", " ").replace(".", ",")


def lines_of(page):
    """The page's words as lines (by their centre), each a list of (x0, x1, text), left to right."""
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


def figures_after_label(words):
    """The figures of a page-end line after its label ("a Riportare", "Totale", a SAL's "Lavori")."""
    label = max((k for k, w in enumerate(words) if w[2] in ("Riportare", "Totale", "Lavori")), default=None)
    return [] if label is None else [f for f in figures(words) if f[2] > label]


def main(path):
    pages = subprocess.run(["pdftotext", "-bbox", path, "-"], capture_output=True, text=True,
                           check=True).stdout.split("<page ")[1:]
    printed = 0
    category = section = 0
    repeat = None  # the label of a repeating total whose figure is still to come
    carried_out = None
    columns = {}
    finished = False
    ok = bool(pages)
    for n, page in enumerate(pages, 1):
        lines = lines_of(page)
        texts = [" ".join(w[2] for w in line) for line in lines]
        if finished:
            print(f"page {n}: after the total")
            continue
        ends = [i for i, t in enumerate(texts) if "a Riportare" in t or re.search(r"\bTotale (euro|€)", t)]
        sal = [i for i, t in enumerate(texts) if SAL_WORKS in t and figures(lines[i])]
        if sal:
            ends = sal[:1]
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
        carries = figures_after_label(lines[end]) or figures(lines[end])
        right, figure, _ = carries[0]
        carried = cents(figure)
        if sal:
            for i in range(end + 1, len(lines)):
                added = [f for f in figures(lines[i]) if abs(f[0] - right) <= 1.5]
                if added and any(a in texts[i] for a in SAL_ADDED):
                    carried += cents(added[0][1])
        finished = "a Riportare" not in texts[end]
        body = 0
        counted = set()  # the lines whose figures are amounts (not carries, not totals repeating them)
        for i, line in enumerate(lines[:end]):
            repeat = next((r for r in REPEATS if r in texts[i]), repeat)
            if repeat is None and "Riporto" not in texts[i]:
                counted.add(i)
            amounts = figures(line)
            for x1, text, _ in amounts:
                if abs(x1 - right) > 1.5:
                    continue
                if "Riporto" in texts[i]:
                    if carried_out is not None and cents(text) != carried_out:
                        print(f"page {n}: Riporto {text} != a Riportare {euro(carried_out)}")
                        ok = False
                elif repeat == CATEGORY_TOTAL:
                    if cents(text) != category:
                        print(f"page {n}: {CATEGORY_TOTAL} {text} != the amounts under it {euro(category)}: WRONG")
                        ok = False
                    category = 0
                elif repeat in PARTIALS:
                    if cents(text) != section:
                        print(f"page {n}: {repeat} {text} != the amounts since the last partial {euro(section)}: WRONG")
                        ok = False
                    section = 0
                elif repeat is None:
                    body += cents(text)
                    category += cents(text)
                    if PREVIOUS not in texts[i]:
                        section += cents(text)
                break
            if amounts and "Riporto" not in texts[i]:
                repeat = None
        printed += body
        verdict = "ok" if carried == printed else "WRONG"
        print(f"page {n}: amounts on the page {euro(body)}, printed so far {euro(printed)}, "
              f"carried {euro(carried)}: {verdict}")
        ok = ok and carried == printed
        carried_out = carried
        # The other carried columns (the register's paid amounts), each on its own.
        for j, (edge, text, _) in enumerate(carries[1:] if not sal else []):
            column = columns.setdefault(j, {"printed": 0, "carried": None})
            for i, line in enumerate(lines[:end]):
                here = [f for f in figures(line) if abs(f[0] - edge) <= 1.5]
                if not here:
                    continue
                if "Riporto" in texts[i]:
                    if column["carried"] is not None and cents(here[0][1]) != column["carried"]:
                        print(f"page {n}: Riporto {here[0][1]} != a Riportare {euro(column['carried'])}")
                        ok = False
                elif i in counted:
                    column["printed"] += cents(here[0][1])
            if cents(text) != column["printed"]:
                print(f"page {n}: carried column {j + 2} printed so far {euro(column['printed'])}, carried {text}: WRONG")
                ok = False
            column["carried"] = cents(text)
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
