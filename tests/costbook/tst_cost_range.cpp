/*
 * Checks how a date range is cut into calendar months, how the text of a code box becomes a
 * pattern and which codes it matches, and how a walk over a range hands out the registrations
 * stored in month sheets. The first two are tables of cases compared as plain values. The last
 * writes real sheets into a temporary folder, then records what the callback receives and which
 * files are reported as damaged.
 */
#include "core/line_file.h"
#include "costbook/cost_files.h"
#include "costbook/cost_range.h"
#include "support/file_bytes.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QTest>

using namespace quib;
using namespace quib::test;

namespace {

// One string pins the number of months, their order and both day bounds at once. No months gives
// an empty string, which is what the refused ranges expect.
QString RangeMonthsText(const std::vector<CostRangeMonth>& months) {
    QStringList parts;
    for (const CostRangeMonth& m : months)
        parts << QStringLiteral("%1/%2:%3-%4").arg(m.month).arg(m.year).arg(m.firstDay).arg(m.lastDay);
    return parts.join(QLatin1Char(' '));
}

// Each inner list is one registration, flattened to one line per field: day, code, annotation, an
// empty field and two numbers. The order matters because the sheet is read back by position.
QByteArray RangeSheetBytes(const QList<QStringList>& registrations) {
    QStringList lines;
    for (const QStringList& r : registrations) lines << r;
    return JoinLines(lines);
}

}  // namespace

// Qt Test runs the private slots and pairs each "_data" slot with its test by name, so the two
// must be renamed together.
class TestCostRange : public QObject {
    Q_OBJECT

private slots:
    void init() { ResetProgramState(); }

    void monthsOfARange_data() {
        QTest::addColumn<QString>("from");  // d/m/y
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("months");
        QTest::newRow("across the year end") << "15/12/2024" << "10/1/2025" << "12/2024:15-31 1/2025:1-10";
        QTest::newRow("one month") << "3/2/2024" << "20/2/2024" << "2/2024:3-20";
        QTest::newRow("whole leap February") << "1/1/2024" << "31/3/2024" << "1/2024:1-31 2/2024:1-29 3/2024:1-31";
        // Both ends are raised to day 1, so the range is a single day and not an empty one.
        QTest::newRow("day below 1 is the 1st") << "0/11/2024" << "0/11/2024" << "11/2024:1-1";
        QTest::newRow("day past the end is the last") << "1/4/2025" << "31/4/2025" << "4/2025:1-30";
        QTest::newRow("reversed") << "10/1/2025" << "15/12/2024" << "";
        QTest::newRow("reversed days in one month") << "20/2/2024" << "3/2/2024" << "";
        // A month outside the year empties the whole range, even though the other end is valid.
        QTest::newRow("no month") << "1/0/2024" << "1/2/2024" << "";
    }
    void monthsOfARange() {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, months);
        // The text must have three fields, since the indexes are not checked.
        auto parts = [](const QString& text) {
            const QStringList p = text.split(QLatin1Char('/'));
            return DateParts{p[0].toInt(), p[1].toInt(), p[2].toInt()};
        };
        QCOMPARE(RangeMonthsText(CostRangeMonths(parts(from), parts(to))), months);
    }

    void codePatterns_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("matches");
        QTest::newRow("prefix") << "e0" << "E0***" << "E0003" << true;
        QTest::newRow("prefix other letter") << "E0" << "E0***" << "U0003" << false;
        QTest::newRow("inner star") << "U*0*1" << "U*0*1" << "U1001" << true;
        QTest::newRow("whole code") << "U0001" << "U0001" << "U0001" << true;
        QTest::newRow("short code padded with blanks") << "U1" << "U1***" << "U1" << true;
        // "U12" is padded to "U12  ", so its fifth position is a blank, which does not equal the
        // "4".
        QTest::newRow("blank code position") << "U12*4" << "U12*4" << "U12" << false;
        // The plus becomes "E", then stars fill the pattern up to five characters.
        QTest::newRow("plus as income") << "+00" << "E00**" << "E0012" << true;
        QTest::newRow("cut to five") << "U000123" << "U0001" << "U0001" << true;
        QTest::newRow("blank matches all") << "  " << "" << "X0001" << true;
    }
    void codePatterns() {
        QFETCH(QString, box);
        QFETCH(QString, pattern);
        QFETCH(QString, code);
        QFETCH(bool, matches);
        QCOMPARE(CostCodePattern(box), pattern);
        QCOMPARE(MatchesCostCodePattern(code, pattern), matches);
    }

    void visitsTheRangeAndNamesDamagedSheets() {
        TempProgramFolder folder;
        const QString site = folder.path(QStringLiteral("Ponte"));
        // November 2024: days 5 and 20; December: days 0, 14, 31 (a day below 1 counts as the
        // 1st); January 2025: day 10 then a damaged registration.
        QVERIFY(WriteFileBytes(GetMonthSheetFileName(site, 11, 2024),
                               RangeSheetBytes({{"5", "U0001", "a", "", "1", "10"}, {"20", "E0001", "b", "", "1", "20"}})));
        QVERIFY(WriteFileBytes(GetMonthSheetFileName(site, 12, 2024),
                               RangeSheetBytes({{"0", "U0002", "c", "", "1", "1"},
                                                {"14", "U0002", "d", "", "1", "2"},
                                                {"31", "U0002", "e", "", "1", "3"}})));
        QVERIFY(WriteFileBytes(GetMonthSheetFileName(site, 1, 2025),
                               RangeSheetBytes({{"10", "U0003", "f", "", "1", "4"}, {"11", "U0003", "g", "", "x", "5"}})));
        QStringList seen;
        QStringList damaged;
        // Both bounds are inclusive: "a" of 5 November falls before the start, while "b" of the
        // 20th and "f" of 10 January are kept.
        VisitCostRange(
            site, {20, 11, 2024}, {10, 1, 2025},
            [&](const CostRangeMonth& m, const RecPNCO& r) { seen << QString::number(m.month) + r.DESCR; }, &damaged);
        // "f" arrives although its sheet is damaged, so a caller that wants all or nothing must
        // look at the damaged list after the visit.
        QCOMPARE(seen, (QStringList{"11b", "12c", "12d", "12e", "1f"}));
        // The bad registration is dated the 11th, past the end of the range, and its sheet is
        // still named.
        QCOMPARE(damaged, QStringList{GetMonthSheetFileName(site, 1, 2025)});
    }
};

QUIB_TEST_GUILESS_MAIN(TestCostRange)
#include "tst_cost_range.moc"
