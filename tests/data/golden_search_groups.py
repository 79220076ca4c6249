# Writes the golden search-group files golden_groups_*.tvw, worked out by hand from the
# build's rules: groups by pattern level, one node per article, TABs for the depth, a label
# of three blanks and the description in sentence case; code page 1252, CR LF.
# python3 golden_search_groups.py
import os
here = os.path.dirname(os.path.abspath(__file__))
cases = {
    # pattern ".": A.1, A.2, B.1
    'separator': ["A.", "\t1   Scavo", "\t2   Muratura", "B.", "\t1   Intonaco"],
    # pattern "2.": AB12.3
    'levels': ["AB", "\t12.", "\t\t3   Pittura"],
    # pattern ".": a code equal to the group key without its separator carries the group
    'code_is_group': ["A   Capitolo à", "\t.1   Scavo"],
    # pattern ".": two articles with the same code and label
    'duplicate': ["C.", "\t1   Scavo"],
    # pattern ".": codes with blanks, "A 1.1" and "A 1.2"
    'blanks': ["A\\1.", "\t1   Scavo", "\t2   Muratura"],
}
for name, lines in cases.items():
    data = b"".join(l.encode('cp1252') + b"\r\n" for l in lines)
    open(os.path.join(here, 'golden_groups_' + name + '.tvw'), 'wb').write(data)
