# Works out the schedule's monthly, quarterly, half-yearly and yearly summaries of the fixture
# in tst_schedule_charts (periodsOverAYear), independently of the C++ code: python3
# schedule_periods.py prints each kind's labels and amounts as the grid shows them.
#
# Each phase's amount goes evenly to the calendar days after its start up to its end (a phase
# of one day puts it all on that day). A period holds the days of its calendar month, quarter,
# half-year or year. Within a phase every period takes the amount of the days so far, rounded
# to the cent, less what the periods before took, so the shares add up to the amount.
from datetime import date, timedelta
from decimal import Decimal, ROUND_HALF_UP
from fractions import Fraction

works_start = date(2024, 11, 20)
phases = [
    (date(2024, 11, 20), date(2025, 3, 15), '12000.00'),
    (date(2025, 2, 3), date(2025, 6, 30), '25000.00'),
    (date(2025, 4, 1), date(2025, 12, 31), '40000.00'),
    (date(2025, 12, 15), date(2026, 1, 10), '7777.77'),
    (date(2025, 2, 28), date(2025, 2, 28), '1000.00'),
]
months_of = {'Mensile': 1, 'Trimestrale': 3, 'Semestrale': 6, 'Annuale': 12}
names = ['Gen', 'Feb', 'Mar', 'Apr', 'Mag', 'Giu', 'Lug', 'Ago', 'Set', 'Ott', 'Nov', 'Dic']


def cents(x):
    exact = Decimal(x.numerator) / Decimal(x.denominator)
    rounded = exact.quantize(Decimal('0.01'), rounding=ROUND_HALF_UP)
    # A share exactly on a half cent would depend on the rounding rule: the fixture has none.
    assert abs(exact - rounded) != Decimal('0.005'), x
    return rounded


def period_key(day, months):
    # The calendar period holding the day: (year, first month of the period).
    return (day.year, (day.month - 1) // months * months + 1)


def shown(value):
    whole, dec = ('%.2f' % value).split('.')
    groups = []
    while len(whole) > 3:
        groups.insert(0, whole[-3:])
        whole = whole[:-3]
    groups.insert(0, whole)
    return ' '.join(groups) + ',' + dec


for kind, months in months_of.items():
    totals = {}
    first = period_key(works_start, months)
    last = max(period_key(end, months) for _, end, _ in phases)
    key = first
    while key <= last:
        totals[key] = Decimal(0)
        y, m = key
        m += months
        key = (y + (m - 1) // 12, (m - 1) % 12 + 1)
    for start, end, amount in phases:
        amount = Fraction(amount)
        n = (end - start).days
        if n == 0:
            totals[period_key(start, months)] += cents(amount)
            continue
        given = Decimal(0)
        day = start + timedelta(days=1)
        so_far = 0
        while day <= end:
            key = period_key(day, months)
            while day <= end and period_key(day, months) == key:
                so_far += 1
                day += timedelta(days=1)
            share = cents(amount * so_far / n)
            totals[key] += share - given
            given = share
    labels = [str(y) if months == 12 else '%s %02d' % (names[m - 1], y % 100) for y, m in totals]
    print(kind)
    print('  labels: ' + ', '.join('"%s"' % l for l in labels))
    print('  amounts: ' + ', '.join('"%s"' % shown(v) for v in totals.values()))
    print('  sum: ' + shown(sum(totals.values())))
