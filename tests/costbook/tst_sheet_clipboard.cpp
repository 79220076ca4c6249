/*
 * Checks the path from an open month sheet to the clipboard file and back, and then the totals
 * that a printed sheet carries. The cases work on copies of the Ponte files in a temporary folder,
 * select the month through the global CostSiteFile, CostMonth and CostYear, and open a MonthSheet
 * on it. Results are read back as file bytes, grid cells, report lines and the messages that
 * ScriptedDialogs recorded. Copy and paste meet only in the clipboard file, so a case can fill
 * that file itself and test the paste alone.
 */
#include "core/last_session.h"
#include "core/line_file.h"
#include "core/paths.h"
#include "core/settings.h"
#include "core/documents.h"
#include "costbook/cost_files.h"
#include "costbook/cost_state.h"
#include "costbook/month_sheet.h"
#include "costbook/sheet_clipboard.h"
#include "printing/grid_print_service.h"
#include "printing/grid_report.h"
#include "printing/text_report.h"
#include "support/file_bytes.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>

#include <cmath>

using namespace quib;
using namespace quib::test;

namespace {

// Returns the site path without an extension, so callers add the one they need. A sheet's
// extension is one character for the month and two digits for the year: .B24 is November 2024,
// .225 February 2025. Working on copies lets a case save over or cut short a file without touching
// the fixtures.
QString CopyClipboardPonte(const TempProgramFolder& folder) {
    const QString site = folder.path("Ponte");
    // February and March 2025 (.225 and .325) are not in the list, so the cases that open those
    // months start from an empty sheet and can count rows from 1.
    for (const char* ext : {".B24", ".C24", ".125", ".S24", ".S25", ".csc", ".cdc"})
        WriteFileBytes(site + ext, ReadFileBytes(FixturePath(QString("golden_costbook_Ponte") + ext)));
    return site;
}

// open() takes no arguments and finds its month through the three globals, so they must be set
// before it. A second sheet opened later moves the globals for both.
void OpenPonteSheet(MonthSheet& sheet, const QString& site, int month, int year) {
    CostSiteFile = site;
    CostMonth = month;
    CostYear = year;
    sheet.open();
}

// n registrations "R1".."Rn" on day 1 to n, code U0001, quantity 1, price i.
QByteArray NumberedClipboard(int n) {
    // The same i goes into day, description and price, so a pasted row can be recognised from one
    // cell. Callers ask for at most 10, which keeps i a valid day of the month.
    std::vector<RecPNCO> list;
    for (int i = 1; i <= n; ++i) {
        RecPNCO r;
        r.gg00 = i;
        r.CMOV = QStringLiteral("U0001");
        r.DESCR = QStringLiteral("R%1").arg(i);
        r.Qta = 1;
        r.Prz = i;
        list.push_back(r);
    }
    // The clipboard has the same line format as a sheet file, so the sheet's own line writer can
    // produce it.
    return JoinLines(MonthSheetFileLines(list));
}

}  // namespace

class TestSheetClipboard : public QObject {
    Q_OBJECT

private slots:
    // Runs before each case and each data row, so globals changed by one do not reach the next.
    // The print flag is set after the reset, which could otherwise overwrite it.
    void init() {
        ResetProgramState();
        CostSheetPrintGraphic = true;
    }

    // "  Copia  " of November writes the clipboard equal to the sheet file; pasted into
    // February 2025 and saved, February's file is November's again.
    void copyNovemberPasteIntoFebruary() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        const QString site = CopyClipboardPonte(folder);
        // Taken before the sheet is opened, so a write to the balances by either the opening or
        // the copy would show in the comparison below.
        const QByteArray balances = ReadFileBytes(site + ".S24");
        {
            MonthSheet november;
            OpenPonteSheet(november, site, 11, 2024);
            // The second argument false copies the whole sheet; true copies the current row alone.
            QVERIFY(CopySheetToClipboard(november, false));
            QVERIFY(!november.modified);
        }
        QCOMPARE(ReadFileBytes(SheetClipboardFileName()), ReadFileBytes(FixturePath("golden_costbook_Ponte.B24")));
        QCOMPARE(ReadFileBytes(site + ".S24"), balances);  // copying leaves the balances

        MonthSheet february;
        OpenPonteSheet(february, site, 2, 2025);
        // The result is the number of registrations added. February was empty, so the four land in
        // rows 1 to 4, which the next checks read.
        QCOMPARE(PasteSheetClipboard(february), 4);
        QVERIFY(february.modified);
        QCOMPARE(february.grid.cell(1, SheetCode), QString("E0001"));
        QCOMPARE(february.grid.cell(4, SheetCode), QString("X0001"));
        QCOMPARE(february.grid.cell(4, SheetExpense), QString());  // a comment has no amount
        QVERIFY(february.save());
        // Equal bytes under another month's name show that the lines hold the day but neither
        // month nor year: those are in the extension only.
        QCOMPARE(ReadFileBytes(site + ".225"), ReadFileBytes(FixturePath("golden_costbook_Ponte.B24")));
        QCOMPARE(dialogs.messages(), QStringList());
    }

    // "   Riga   ": the current row alone; on a blank row the clipboard goes and a paste then
    // adds nothing.
    void copyCurrentRow() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        const QString site = CopyClipboardPonte(folder);
        const QByteArray balances = ReadFileBytes(site + ".S24");
        MonthSheet sheet;
        OpenPonteSheet(sheet, site, 11, 2024);
        sheet.moveTo(2, SheetCode);
        QVERIFY(CopySheetToClipboard(sheet, true));
        QVERIFY(!sheet.modified);
        QCOMPARE(ReadFileBytes(site + ".S24"), balances);
        QStringList lines;
        QVERIFY(ReadLineFile(SheetClipboardFileName(), lines));
        // One registration takes six lines, starting with day, code, description and unit. A size
        // of 6 therefore proves that no other row was copied with it.
        QCOMPARE(lines.mid(0, 4), (QStringList{"12", "U0001", "Manodopera", "ore"}));
        QCOMPARE(lines.size(), 6);
        // Row 20 is blank. The copy still succeeds, but it removes the file left by row 2;
        // otherwise the paste below would add that older row again.
        sheet.moveTo(20, SheetCode);
        QVERIFY(CopySheetToClipboard(sheet, true));
        QVERIFY(!QFileInfo::exists(SheetClipboardFileName()));
        const int before = sheet.lastUsedRow();
        QCOMPARE(PasteSheetClipboard(sheet), 0);
        QCOMPARE(sheet.lastUsedRow(), before);
        QCOMPARE(dialogs.messages(), QStringList());
    }

    // A bad day or number is reported after the clipboard is written; a clipboard that cannot
    // be written is named and nothing else happens.
    void copyReportsBadCells_data() {
        QTest::addColumn<QString>("day");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<bool>("blocked");  // a folder stands where the clipboard goes
        QTest::addColumn<QString>("message");
        QTest::newRow("day 45") << "45" << "2" << false << "data errata";
        QTest::newRow("quantity abc") << "3" << "abc" << false << "Dati numerici errati";
        QTest::newRow("not writable") << "3" << "2" << true << "Nel salvataggio scheda";
    }
    void copyReportsBadCells() {
        QFETCH(QString, day);
        QFETCH(QString, quantity);
        QFETCH(bool, blocked);
        QFETCH(QString, message);
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        const QString site = CopyClipboardPonte(folder);
        // A folder of the same name makes the write fail whatever the user's file permissions are.
        if (blocked) QVERIFY(QDir().mkpath(SheetClipboardFileName()));
        MonthSheet sheet;
        OpenPonteSheet(sheet, site, 3, 2025);
        sheet.grid.cells.setCell(1, SheetDay, day);
        sheet.grid.cells.setCell(1, SheetCode, "U0001");
        sheet.grid.cells.setCell(1, SheetQuantity, quantity);
        sheet.grid.cells.setCell(1, SheetPrice, "5");
        // Bad cells still give true, because the file was written before they were reported; only
        // the blocked write gives false.
        QCOMPARE(CopySheetToClipboard(sheet, false), !blocked);
        QCOMPARE(dialogs.messages().size(), 1);
        QVERIFY2(dialogs.messages().at(0).contains(message), qPrintable(dialogs.messages().at(0)));
        // isFile() is false for the folder of the blocked row, where exists() would be true.
        QCOMPARE(QFileInfo(SheetClipboardFileName()).isFile(), !blocked);
    }

    // Where a paste lands: after the last used row, the grid growing so none is dropped.
    void pasteLandsAfterTheLastUsedRow_data() {
        QTest::addColumn<int>("lastUsed");
        QTest::addColumn<int>("pasted");
        QTest::addColumn<int>("firstRow");
        QTest::addColumn<int>("lastRow");
        // The expected rows are lastUsed + 1 to lastUsed + pasted: 0 and 4 give 1 to 4, 145 and 10
        // give 146 to 155, 150 and 1 give 151 alone.
        QTest::newRow("empty sheet") << 0 << 4 << 1 << 4;
        QTest::newRow("last used 145, ten pasted") << 145 << 10 << 146 << 155;
        QTest::newRow("last used 150, one pasted") << 150 << 1 << 151 << 151;
    }
    void pasteLandsAfterTheLastUsedRow() {
        QFETCH(int, lastUsed);
        QFETCH(int, pasted);
        QFETCH(int, firstRow);
        QFETCH(int, lastRow);
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        const QString site = CopyClipboardPonte(folder);
        QVERIFY(WriteFileBytes(SheetClipboardFileName(), NumberedClipboard(pasted)));
        MonthSheet sheet;
        OpenPonteSheet(sheet, site, 3, 2025);
        // A single note is enough to make a row count as used, even with the rows above it blank.
        if (lastUsed > 0) sheet.grid.cells.setCell(lastUsed, SheetNote, QStringLiteral("nota"));
        // The current row is kept away from the landing place, so a paste at the cursor would fail
        // the row checks.
        sheet.moveTo(1, SheetDay);
        QCOMPARE(PasteSheetClipboard(sheet), pasted);
        QCOMPARE(sheet.lastUsedRow(), lastRow);
        QCOMPARE(sheet.grid.cell(firstRow, SheetNote), QString("R1"));
        QCOMPARE(sheet.grid.cell(lastRow, SheetNote), QString("R%1").arg(pasted));
        // The last registration's day equals the number pasted, shown with two digits: 4 becomes
        // "04", 10 stays "10".
        QCOMPARE(sheet.grid.cell(lastRow, SheetDay), QString("%1").arg(pasted, 2, 10, QChar('0')));
        // The totals run to the current row (row 1), not to the rows pasted.
        QCOMPARE(sheet.totals.monthExpense, firstRow == 1 ? 1.0 : 0.0);
    }

    // December printed through the text report with the totals: the block's cells are 24 % of
    // the line wide and hold the worked example's figures.
    void decemberTextReportTotals() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        const QString site = CopyClipboardPonte(folder);
        MonthSheet sheet;
        OpenPonteSheet(sheet, site, 12, 2024);
        sheet.moveTo(1, SheetDay);
        bool graphic = false;
        PrintMonthSheet(sheet, "Scheda di Dicembre 2024 - Impresa", graphic, true);
        QVERIFY(!graphic);
        const int width = TextReportCharsPerLine(TextReportSheetWidth(), TextReportFontSize);
        // A line of 130 characters, for example, would give 31.2 and so cells of 31.
        const int w = int(std::lround(width * 0.24));
        const QString all = TextReportLines.join('\n');
        QCOMPARE(TextReportLines.value(0).trimmed(), QString("Scheda di Dicembre 2024 - Impresa"));
        const qsizetype at = TextReportLines.indexOf(QRegularExpression("^\\s*Totali: $"));
        QVERIFY2(at > 0, qPrintable(all));
        // Each balance is income less expenses, and the last column is the sum of the two before
        // it: 1 326,00 + 2 250,47 = 3 576,47, and 15 000,00 - 3 576,47 = 11 423,53.
        const QStringList expected[] = {
            {"", "del mese", "mesi precedenti", "totale"},
            {"Entrate", "5 000,00", "10 000,00", "15 000,00"},
            {"Uscite", "1 326,00", "2 250,47", "3 576,47"},
            {"", "_______________", "_______________", "_______________"},
            {"Saldo", "3 674,00", "7 749,53", "11 423,53"},
        };
        for (int i = 0; i < 5; ++i) {
            const QString line = TextReportLines.value(at + 1 + i);
            // The four cells are counted back from the end of the line, which leaves a lead of 0
            // to 2 characters.
            const int start = line.size() - 4 * w;  // the line's own lead comes first
            QVERIFY2(start >= 0 && start <= 2, qPrintable(line));
            QCOMPARE(line.mid(start, w).trimmed(), expected[i][0]);
            for (int c = 1; c < 4; ++c) {
                const QString cell = line.mid(start + c * w, w);
                // endsWith checks that the figure is right-aligned in its cell, the trimmed
                // comparison that nothing else shares the cell with it.
                QVERIFY2(cell.endsWith(expected[i][c]) && cell.trimmed() == expected[i][c], qPrintable(line));
            }
        }
        // After the print the totals run to the current row again.
        QCOMPARE(sheet.totals.monthIncome, 0.0);
        QVERIFY(!QFileInfo::exists(NoteTempFile(QLatin1Char('2'))));
    }

    // The graphic report gets the footer notes file with the three totals.
    void decemberGraphicFooterNotes() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        const QString site = CopyClipboardPonte(folder);
        MonthSheet sheet;
        OpenPonteSheet(sheet, site, 12, 2024);
        QStringList notes;
        int footerMode = -1;
        // The notes must be read inside this hook: the file exists while the report is being shown
        // and is gone once the print returns, as the last check confirms.
        SetGridReportWindow([&](GridReportForm&, const GridReportRequest& request, QString&) {
            ReadLineFile(NoteTempFile(QLatin1Char('2')), notes);
            footerMode = request.FooterMode;
        });
        bool graphic = true;
        PrintMonthSheet(sheet, "Scheda", graphic, true);
        // The hook holds references to locals of this case, so it is removed before they go out of
        // scope.
        SetGridReportWindow({});
        QVERIFY(graphic);
        QCOMPARE(footerMode, 2);
        QCOMPARE(notes, (QStringList{"Totali: Entrate - Uscite = Saldo", " ",
                                     "del mese: 5 000,00 - 1 326,00 = 3 674,00",
                                     "mesi precedenti: 10 000,00 - 2 250,47 = 7 749,53",
                                     "totale: 15 000,00 - 3 576,47 = 11 423,53"}));
        QVERIFY(!QFileInfo::exists(NoteTempFile(QLatin1Char('2'))));
    }

    // A damaged balances file over a damaged November: the year before December is known from
    // neither, so both prints give December's own totals and no previous months or year.
    void yearUnknownPrintsTheMonthAlone() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        const QString site = CopyClipboardPonte(folder);
        QStringList lines;
        QVERIFY(ReadLineFile(site + ".B24", lines));
        // Four lines are less than the six of one registration, so November breaks off inside its
        // first one.
        QVERIFY(WriteFileBytes(site + ".B24", JoinLines(lines.mid(0, 4))));
        QVERIFY(ReadLineFile(site + ".S24", lines));
        QVERIFY(WriteFileBytes(site + ".S24", JoinLines(lines.mid(0, 20))));
        MonthSheet sheet;
        OpenPonteSheet(sheet, site, 12, 2024);
        QVERIFY(!MonthBalancesFaults.isEmpty());
        // With previousKnown false the prints must leave out the earlier months rather than show
        // them as zero.
        QVERIFY(!sheet.totals.previousKnown);
        QStringList notes;
        SetGridReportWindow([&](GridReportForm&, const GridReportRequest&, QString&) {
            ReadLineFile(NoteTempFile(QLatin1Char('2')), notes);
        });
        bool graphic = true;
        PrintMonthSheet(sheet, "Scheda", graphic, true);
        SetGridReportWindow({});
        QCOMPARE(notes, (QStringList{"Totali: Entrate - Uscite = Saldo", " ",
                                     "del mese: 5 000,00 - 1 326,00 = 3 674,00"}));

        graphic = false;
        CostSheetPrintGraphic = false;
        PrintMonthSheet(sheet, "Scheda", graphic, true);
        const qsizetype at = TextReportLines.indexOf(QRegularExpression("^\\s*Totali: $"));
        QVERIFY2(at > 0, qPrintable(TextReportLines.join('\n')));
        const QStringList block = TextReportLines.mid(at + 1, 5);
        const QStringList expected[] = {{"del mese"}, {"Entrate", "5 000,00"}, {"Uscite", "1 326,00"},
                                        {"_______________"}, {"Saldo", "3 674,00"}};
        for (int i = 0; i < 5; ++i) {
            // Splitting at two or more blanks keeps "5 000,00" and "del mese" whole, since they
            // hold a single blank. value(i) gives an empty string past the end, so a short block
            // fails the comparison instead of reading out of range.
            QStringList words;
            for (const QString& cell : block.value(i).split(QRegularExpression("\\s{2,}"), Qt::SkipEmptyParts))
                words << cell.trimmed();
            QCOMPARE(words, expected[i]);
        }
    }
};

QUIB_TEST_GUILESS_MAIN(TestSheetClipboard)
#include "tst_sheet_clipboard.moc"
