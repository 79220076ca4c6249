# The expected figures of the amounts fixture of tests/printing/tst_bill_amounts.cpp, computed
# here with decimal arithmetic, independently of the C++ code:  python3 bill_amounts.py
#
# The rule: a bill's rows fall into article groups, maximal runs of consecutive rows
# with the same numeric and alphanumeric code, price, lump-sum flag, category and labour and
# safety percentages. A row's quantity is the product of its non-zero factors rounded to the
# quantity code; a group's quantity is the sum of its rows' quantities; its amount is quantity x
# price rounded to cents; its labour (safety) share is amount x percentage / 100 rounded to
# cents. Every total is a sum of group figures. Roundings go half up (towards +infinity, as
# RoundByCode does: -2,125 gives -2,12).
#
# The old figures (each row's amount summed, shares unrounded) are printed too, to show what
# moved.
from decimal import Decimal as D, ROUND_FLOOR

CENT = D('0.01')


def round_up_half(x, unit=CENT):
    # Nearest multiple of unit, halves towards +infinity.
    return ((x / unit) + D('0.5')).quantize(D(1), rounding=ROUND_FLOOR) * unit


# code, alpha, price, factors, labour %, safety %, lump sum, (work body, category, sub), comment
ROWS = [
    (0, '', '0', [], '0', '0', 0, (0, 0, 0), 'Scavi e rinterri'),
    (101, 'A.01', '12.50', ['2.15', '1.13', '0.35'], '23.15', '0', 0, (1, 1, 0), ''),
    (101, 'A.01', '12.50', ['1.05', '0.73', '0.45'], '23.15', '0', 0, (1, 1, 0), ''),
    (101, 'A.01', '12.50', ['-1', '0.37', '0.45'], '23.15', '0', 0, (1, 1, 0), 'a dedurre'),
    (101, 'A.01', '12.50', ['3.15', '0.35'], '23.15', '0', 0, (1, 1, 0), ''),
    (102, 'A.02', '85.15', ['3.33', '0.7'], '30', '2.5', 0, (1, 2, 0), ''),
    (102, 'A.02', '85.15', ['1.17', '0.7'], '30', '2.5', 0, (1, 2, 0), ''),
    (102, 'A.02', '85.15', ['-0.45', '0.7'], '30', '2.5', 0, (1, 2, 0), 'vano porta'),
    (0, '', '0', [], '0', '0', 0, (0, 0, 0), 'Impianti'),
    (103, 'B.01', '5000.33', ['0.35'], '41.35', '3.15', 1, (2, 3, 0), ''),
    (103, 'B.01', '5000.33', ['0.45'], '41.35', '3.15', 1, (2, 3, 0), ''),
    (104, 'C.01', '18.43', ['0.37'], '30', '3.15', 0, (1, 2, 0), ''),
    (104, 'C.01', '18.43', ['0.37'], '30', '3.15', 0, (1, 2, 0), ''),
    (104, 'C.01', '18.43', ['0.37'], '30', '3.15', 0, (1, 2, 0), ''),
    (104, 'C.01', '18.43', ['-0.13'], '30', '3.15', 0, (1, 2, 0), 'a dedurre'),
    (1234, 'D.01', '4.25', ['0.33'], '15.55', '0', 1, (2, 3, 0), ''),
    (1234, 'D.01', '4.25', ['0.33'], '15.55', '0', 1, (2, 3, 0), ''),
    (1234, 'D.01', '4.25', ['0.33'], '15.55', '0', 1, (2, 3, 0), ''),
    (101, 'A.01', '12.50', ['0.33'], '23.15', '0', 0, (1, 1, 0), ''),
    (101, 'A.01', '12.50', ['0.33'], '23.15', '0', 0, (1, 1, 0), ''),
    (0, '', '0', [], '0', '0', 0, (0, 0, 0), 'Fine lavori'),
]


def quantity(factors):
    product, none = D(1), True
    for f in factors:
        r = round_up_half(D(f))
        if r != 0:
            product *= r
            none = False
    return D(0) if none else round_up_half(product)


def key(row):
    code, alpha, price, _, labour, safety, lump, cat, _ = row
    return (code, alpha, D(price), lump, cat, D(labour), D(safety))


def main():
    groups = []
    for row in ROWS:
        q = quantity(row[3])
        if groups and groups[-1]['key'] == key(row):
            groups[-1]['rows'].append(q)
        else:
            groups.append({'key': key(row), 'rows': [q]})
    works = labour = safety = D(0)
    old_works = old_labour = old_safety = D(0)
    by_category = {}
    by_section = {0: D(0), 1: D(0)}
    print('group: code alpha | row quantities | quantity x price = amount | labour | safety')
    for g in groups:
        code, alpha, price, lump, cat, lp, sp = g['key']
        q = sum(g['rows'], D(0))
        amount = round_up_half(q * price)
        lab = round_up_half(amount * lp / 100) if lp else D(0)
        saf = round_up_half(amount * sp / 100) if sp else D(0)
        works += amount
        labour += lab
        safety += saf
        by_category[cat] = by_category.get(cat, D(0)) + amount
        by_section[lump] += amount
        for rq in g['rows']:
            ra = round_up_half(rq * price)
            old_works += ra
            old_labour += ra * lp / 100
            old_safety += ra * sp / 100
        print(f'  {code} {alpha} | {" ".join(str(r) for r in g["rows"])} | {q} x {price} = {amount} | {lab} | {saf}')
    print(f'works {works}  labour {labour}  safety {safety}')
    print(f'measured {by_section[0]}  lump sum {by_section[1]}')
    for cat in sorted(by_category):
        print(f'category {cat}: {by_category[cat]}')
    # The recap's variation: -10 %, safety and labour both exempt from it.
    exempt = safety + labour
    net = exempt + D('0.9') * (works - exempt)
    print(f'exempt {exempt}  base {works - exempt}  net {net} ({round_up_half(net)})')
    print(f'old rule: works {old_works}  labour {old_labour} ({round_up_half(old_labour)})'
          f'  safety {old_safety} ({round_up_half(old_safety)})')


if __name__ == '__main__':
    main()
