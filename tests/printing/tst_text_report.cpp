// The text report's layout: characters per line, column widths fitted to the sheet, the rows
// written with their rules, spacing and continuation lines, and the parameter dialog's values.
#include "core/last_session.h"
#include "core/settings.h"
#include "printing/text_report.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QTest>

using namespace quib;
using namespace quib::test;

namespace {

// Works in two passes, because the grid needs its width before any cell is set: the longest row
// gives the column count. A shorter row leaves its remaining cells as TextGrid created them.
TextGrid Table(const QList<QStringList>& rows) {
    int columns = 0;
    for (const QStringList& row : rows) columns = std::max(columns, int(row.size()));
    TextGrid grid(int(rows.size()), columns);
    // Bounded by the row's own length, not by the column count, so rows of unequal length are not
    // read past their end.
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c) grid.setCell(r, c, rows[r][c]);
    return grid;
}

// Widths is indexed by grid column and still has places for columns that are not printed; these
// are skipped here, so the result is compact. With flags "NSNS" it holds the widths of columns 1
// and 3 only.
std::vector<int> PrintedWidths(const TextReportLayout& layout) {
    std::vector<int> widths;
    for (int c = layout.FirstColumn; c <= layout.LastColumn; ++c)
        if (layout.printed(c)) widths.push_back(layout.Widths[std::size_t(c)]);
    return widths;
}

}  // namespace

// The tests work on program-wide state: the TextReport options, the font size, the lines collected
// so far and the column separator. Options are therefore set before the call that reads them, and
// expected lines are counted from the last BeginTextReport.
class TestTextReport : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and again before each data row, so options
    // changed by one case do not reach the next.
    void init() { ResetProgramState(); }

    void charsPerLine_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("fontSize");
        QTest::addColumn<int>("chars");
        QTest::newRow("A4 portrait, 9 pt") << 210 << 9 << 100;
        QTest::newRow("A4 landscape, 9 pt") << 297 << 9 << 142;
        // The count falls as the font grows: 100 characters at 9 pt become 100 * 9 / 12 = 75 at 12
        // pt on the same sheet.
        QTest::newRow("A4 portrait, 12 pt") << 210 << 12 << 75;
    }
    void charsPerLine() {
        QFETCH(int, width);
        QFETCH(int, fontSize);
        QFETCH(int, chars);
        QCOMPARE(TextReportCharsPerLine(width, fontSize), chars);
    }

    // An out-of-range value is replaced by a fixed default, not moved to the nearest limit: a line
    // spacing of 301 becomes 1, and a font size of 3 becomes 9.
    void settingsComeBackIntoRange() {
        TextReportFontSize = 3;
        TextReport.LineSpacing = 301;
        TextReport.PortraitWidth = 10;
        TextReport.LandscapeWidth = 0;
        // A line left by an earlier report, so that the empty list below proves BeginTextReport
        // clears it.
        TextReportLines << "vecchia";
        BeginTextReport();
        QVERIFY(TextReportLines.isEmpty());
        QCOMPARE(TextReportFontSize, 9);
        QCOMPARE(TextReport.LineSpacing, 1);
        QCOMPARE(TextReport.PortraitWidth, 210);
        QCOMPARE(TextReport.LandscapeWidth, 297);
    }

    // 30/50/40 characters on a 100-character line: the widest column gives 23 characters.
    void tooWideTableIsNarrowedByTheWidestColumn() {
        const TextGrid grid = Table({{"a", "b", "c"}, {QString(30, 'x'), QString(50, 'y'), QString(40, 'z')}});
        const TextReportLayout layout = FitTextReportColumns(grid, 0, 1, QStringLiteral("SSS"), 9);
        QCOMPARE(layout.CharsPerLine, 100);
        // The line needs 30 + 50 + 40 characters plus one separator per column, 123 in all. The 23
        // too many come off the middle column, 50 - 23 = 27, and 30 + 27 + 40 + 3 fills the 100
        // exactly.
        QCOMPARE(PrintedWidths(layout), (std::vector<int>{30, 27, 40}));
        QVERIFY(layout.Wrap);
        QVERIFY(layout.Warning);
        // The label gives the width needed before narrowing, 123, not the 100 that are printed.
        QCOMPARE(layout.Label, QStringLiteral("Larghezza stampa car. 123 / 100 (Dati divisi su più righe)"));

        // With no continuation lines allowed the same table can't wrap, so the label warns that it
        // is too wide instead of saying that the data is split.
        TextReport.ExtraLines = 0;
        const TextReportLayout cut = FitTextReportColumns(grid, 0, 1, QStringLiteral("SSS"), 9);
        QVERIFY(!cut.Wrap);
        QVERIFY(cut.Label.endsWith(QStringLiteral(" (Attenzione st. troppo larga)")));
    }

    void narrowTableFillsTheLineUnlessMinimised() {
        const TextGrid grid = Table({{"a", "b"}, {QString(10, 'x'), QString(30, 'y')}});
        // 98 usable characters shared 10:30, halves to even (24.5 -> 24, 73.5 -> 74).
        TextReportLayout layout = FitTextReportColumns(grid, 0, 1, QStringLiteral("SS"), 9);
        // Rounding to even keeps the total at 24 + 74 = 98; rounding both halves up would give 25
        // + 74 = 99, one more than the line has.
        QCOMPARE(PrintedWidths(layout), (std::vector<int>{24, 74}));
        QVERIFY(!layout.Warning);
        // The rule spans the leading separator and each column with the separator after it: 1 +
        // (24 + 1) + (74 + 1).
        QCOMPARE(layout.Underline, QString(1 + 25 + 75, '_'));
        // Columns now keep the width of their longest cell, so the label counts 10 + 30 + 2
        // separators = 42.
        TextReport.MinimiseWidth = true;
        layout = FitTextReportColumns(grid, 0, 1, QStringLiteral("SS"), 9);
        QCOMPARE(PrintedWidths(layout), (std::vector<int>{10, 30}));
        QCOMPARE(layout.Label, QStringLiteral("Larghezza stampa car. 42 / 100"));
    }

    void tableThatFitsWithoutItsHeadingIsMeasuredFromRowOne() {
        TextReport.MinimiseWidth = true;
        // The heading alone is wider than the 100-character line, while the row below it needs
        // only 3 and 2 characters.
        const TextGrid grid = Table({{QString(150, 'h'), "b"}, {"abc", "12"}});
        const TextReportLayout layout = FitTextReportColumns(grid, 0, 1, QStringLiteral("SS"), 9);
        QCOMPARE(PrintedWidths(layout), (std::vector<int>{3, 2}));
        QVERIFY(!layout.Warning);
    }

    void onlyFlaggedColumnsInTheirRange() {
        TextReport.MinimiseWidth = true;
        const TextGrid grid = Table({{"a", "b", "c", "d"}, {"1", "22", "333", "4444"}});
        // One flag per grid column, S to print and N to leave out. Column 2 lies between the first
        // and last printed columns and must still be skipped.
        const TextReportLayout layout = FitTextReportColumns(grid, 0, 1, QStringLiteral("NSNS"), 9);
        QCOMPARE(layout.FirstColumn, 1);
        QCOMPARE(layout.LastColumn, 3);
        QCOMPARE(PrintedWidths(layout), (std::vector<int>{2, 4}));
    }

    void rowsWithRulesAndSpacing_data() {
        QTest::addColumn<int>("bodyEndRow");
        QTest::addColumn<bool>("columnRules");
        QTest::addColumn<QStringList>("lines");
        // An end row of 0 lets the body run to the last row. Row 0 is closed by a full rule as
        // heading, while body rows are parted by a blank line and then dashes.
        QTest::newRow("body to the last row")
            << 0 << false
            << QStringList{" _____", "  A B ", " _____", "  x 1 ", " ", " -----", "  y 2 ", " _____"};
        // With a negative end row, row 0 is treated as a body row although it is passed as a
        // heading: dashes follow it, not a full rule.
        QTest::newRow("no heading row")
            << -3 << false
            << QStringList{" _____", "  A B ", " ", " -----", "  x 1 ", " ", " -----", "  y 2 ", " _____"};
        // After the body the totals have neither column rules nor dash rows.
        QTest::newRow("totals after row 1")
            << 1 << true << QStringList{" _____", " |A|B|", " _____", " |x|1|", " _____", " ", "  y 2 "};
    }
    void rowsWithRulesAndSpacing() {
        QFETCH(int, bodyEndRow);
        QFETCH(bool, columnRules);
        QFETCH(QStringList, lines);
        TextReport.MinimiseWidth = true;
        // A spacing of 2 puts one blank line between body rows; the horizontal rule adds the
        // dashes after it.
        TextReport.LineSpacing = 2;
        TextReport.HorizontalRule = true;
        TextReport.VerticalRule = columnRules;
        const TextGrid grid = Table({{"A", "B"}, {"x", "1"}, {"y", "2"}});
        BeginTextReport();
        // A named variable is needed because AddGridToTextReport takes the flags by reference and
        // may rewrite them, as columnFlags shows.
        QString flags = QStringLiteral("SS");
        AddGridToTextReport(grid, 0, 2, bodyEndRow, {0}, flags);
        QCOMPARE(TextReportLines, lines);
        // The rows after the body leave the separator blank for the lines that follow.
        QCOMPARE(ReportColumnSeparator, QChar(' '));
    }

    void alignmentAndCutCells() {
        TextReport.MinimiseWidth = true;
        TextReport.ExtraLines = 0;
        TextReport.VerticalRule = true;
        const TextGrid grid = Table({{"Voce", "Importo"}, {"Scavo", "12,50"}});
        BeginTextReport();
        QString flags = QStringLiteral("SS");
        AddGridToTextReport(grid, 0, 1, 0, {0}, flags);
        // Index 0 is the top rule, 1 the heading, 2 the rule under it and 3 the first body row.
        QCOMPARE(TextReportLines.at(1), QStringLiteral(" |Voce |Importo|"));
        // Text is padded on the right and the amount on the left, to the 7 characters of
        // "Importo".
        QCOMPARE(TextReportLines.at(3), QStringLiteral(" |Scavo|  12,50|"));
    }

    // Two amounts side by side: with blanks both between the columns and as thousands
    // separator they keep two blanks between them; with a dot, or with column rules, one.
    void adjacentAmountsStayApart_data() {
        QTest::addColumn<bool>("blankThousands");
        QTest::addColumn<bool>("columnRules");
        QTest::addColumn<QString>("net");
        QTest::addColumn<QString>("gross");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QString>("row");
        // The extra blank shows in the heading too: five blanks before "Lordo" here, four in the
        // row with dots.
        QTest::newRow("blank separators") << true << false << "120 870,37" << "1 234,00"
                                          << "  Voce       Netto     Lordo " << "  Scavo 120 870,37  1 234,00 ";
        QTest::newRow("dot thousands") << false << false << "120.870,37" << "1.234,00"
                                       << "  Voce       Netto    Lordo " << "  Scavo 120.870,37 1.234,00 ";
        QTest::newRow("column rules") << true << true << "120 870,37" << "1 234,00"
                                      << " |Voce |     Netto|   Lordo|" << " |Scavo|120 870,37|1 234,00|";
    }
    void adjacentAmountsStayApart() {
        QFETCH(bool, blankThousands);
        QFETCH(bool, columnRules);
        QFETCH(QString, net);
        QFETCH(QString, gross);
        QFETCH(QString, heading);
        QFETCH(QString, row);
        Settings.BlankThousandsSep = blankThousands;
        // Without this the columns would be widened to fill the line and the blanks between the
        // amounts could not be counted.
        TextReport.MinimiseWidth = true;
        TextReport.VerticalRule = columnRules;
        const TextGrid grid = Table({{"Voce", "Netto", "Lordo"}, {"Scavo", net, gross}});
        BeginTextReport();
        QString flags = QStringLiteral("SSS");
        AddGridToTextReport(grid, 0, 1, 0, {0}, flags);
        QCOMPARE(TextReportLines.at(1), heading);
        QCOMPARE(TextReportLines.at(3), row);
        // A text column before an amount needs no extra blank.
        const TextGrid texts = Table({{"A", "B"}, {"Scavo", "1 234,00"}});
        // Starts the lines again; otherwise index 3 would still be the row of the first table.
        BeginTextReport();
        flags = QStringLiteral("SS");
        AddGridToTextReport(texts, 0, 1, 0, {0}, flags);
        QCOMPARE(TextReportLines.at(3), columnRules ? QStringLiteral(" |Scavo|1 234,00|") : QStringLiteral("  Scavo 1 234,00 "));
    }

    // A 100-character cell without blanks in a 30-character column, 2 extra lines, words cut.
    void longCellContinuesOnExtraLines() {
        TextReport.ExtraLines = 2;
        TextReport.TruncateWords = true;
        QString cell;
        for (int i = 0; i < 90; ++i) cell += QChar('a' + i % 26);
        // Digits occur nowhere else in the cell, so finding them in the output could only mean
        // that the dropped tail was printed.
        cell += QStringLiteral("0123456789");
        const TextGrid grid = Table({{"H"}, {cell}});
        TextReportLayout layout;
        // The layout is filled in by hand, which fixes the column at 30 characters whatever the
        // fitting would choose.
        layout.FirstColumn = layout.LastColumn = 0;
        layout.Widths = {30};
        layout.Flagged = {true};
        layout.Underline = QString(32, '_');
        layout.Wrap = true;
        BeginTextReport();
        WriteTextReportRows(grid, 1, 0, {0}, layout);
        // Top rule, heading, rule, three pieces of the cell and the closing rule. One line plus 2
        // extra lines hold 3 * 30 = 90 characters, so the last ten are lost.
        QCOMPARE(TextReportLines.size(), 7);
        QCOMPARE(TextReportLines.at(3), "  " + cell.mid(0, 30) + " ");
        QCOMPARE(TextReportLines.at(4), "  " + cell.mid(30, 30) + " ");
        QCOMPARE(TextReportLines.at(5), "  " + cell.mid(60, 30) + " ");
        QVERIFY(!TextReportLines.join("").contains(cell.mid(90)));
        // The heading fits: no continuation line after it.
        QCOMPARE(TextReportLines.at(2), " " + layout.Underline);

        // Without cutting, a piece ends at the last blank within the width.
        TextReport.TruncateWords = false;
        const TextGrid words = Table({{"H"}, {"uno due tre quattro cinque seimila sette otto"}});
        BeginTextReport();
        WriteTextReportRows(words, 1, 0, {0}, layout);
        // The first five words take 26 characters and "seimila" would bring them to 34, so the
        // piece ends before it and the blank at the break is dropped.
        QCOMPARE(TextReportLines.at(3), "  " + QStringLiteral("uno due tre quattro cinque").leftJustified(30) + " ");
        QCOMPARE(TextReportLines.at(4), "  " + QStringLiteral("seimila sette otto").leftJustified(30) + " ");
        // The second piece holds all that is left, so the other extra line is not written and the
        // rule follows at once.
        QCOMPARE(TextReportLines.at(5), " " + layout.Underline);
    }

    void columnFlags() {
        const TextGrid grid = Table({{"a"}, {"b"}});
        BeginTextReport();
        QString none = QStringLiteral("NNN");
        AddGridToTextReport(grid, 0, 1, 0, {}, none);
        // With no column flagged nothing is added, not even the rules.
        QVERIFY(TextReportLines.isEmpty());
        QString blank = QStringLiteral("  ");
        AddGridToTextReport(grid, 0, 1, 0, {}, blank);
        // Blank flags come back to the caller as nine S, although the grid has a single column.
        QCOMPARE(blank, QStringLiteral("SSSSSSSSS"));
        QVERIFY(!TextReportLines.isEmpty());
    }

    void titleLineTakesTheSeparatorWhenItHoldsOne() {
        BeginTextReport();
        AddTextReportLine(QStringLiteral("Unità di misura"));
        AddTextReportLine(QString());
        AddTextReportLine(QStringLiteral("Titolo"));
        // Each line starts with a one-blank margin. The first text contains a blank, which is the
        // current separator, so it gets a separator in front as table rows do; "Titolo" has none
        // and gets only the margin.
        QCOMPARE(TextReportLines, (QStringList{"  Unità di misura", " ", " Titolo"}));
    }

    void parameters() {
        const TextGrid grid = Table({{" Codice ", "Descrizione", "U.M.", "Prezzo"}});
        // The flag string covers columns 0 and 1 only; columns 2 and 3 are decided by the range 1
        // to 3.
        TextReportParameters p = TextReportParametersFor(grid, 1, 3, QStringLiteral("NS"));
        QCOMPARE(p.ColumnCaptions, (QStringList{"Codice", "Descrizione", "U.M.", "Prezzo"}));
        // Beyond the string: ticked between the first and last column.
        QCOMPARE(p.ColumnTicks, (QList<bool>{false, true, true, true}));
        QCOMPARE(p.PortraitWidth, 210);
        QVERIFY(p.Wrap);

        p.ColumnTicks = {true, false, true, false};
        p.FontSize = 2;
        p.Wrap = true;
        p.WrapLines = 0;
        p.Landscape = true;
        p.LandscapeWidth = 5;
        p.ColumnRules = true;
        // Starts empty: the flags are built from the ticks alone, one letter per column.
        QString flags;
        ApplyTextReportParameters(p, flags);
        QCOMPARE(flags, QStringLiteral("SNSN"));
        QCOMPARE(TextReportFontSize, 9);
        QCOMPARE(TextReport.ExtraLines, 1);  // ticked with 0 lines: 1
        QCOMPARE(TextReport.LandscapeWidth, 297);
        QVERIFY(TextReportLandscape);
        QVERIFY(TextReport.VerticalRule);
        // The landscape setting selects which width is used, here the 297 that replaced the
        // rejected 5.
        QCOMPARE(TextReportSheetWidth(), 297);
    }
};

// The Q_OBJECT class is defined in a .cpp file, so its moc output must be included here or the
// test does not link.
QUIB_TEST_GUILESS_MAIN(TestTextReport)
#include "tst_text_report.moc"
