/*
 * Moves registrations between the month sheet and a clipboard file, and prints the sheet as a
 * graphic or a text report. Copying turns grid rows into RecPNCO records and writes them; pasting
 * loads the file into the shared Movements list, appends the records below the used rows and frees
 * the list again. Printing runs the sheet's totals to the last used row, builds the footer from
 * them for the chosen renderer, and sets the totals back to the current row at the end.
 */
#include "costbook/sheet_clipboard.h"

#include "core/busy_cursor.h"
#include "core/dialogs.h"
#include "core/paths.h"
#include "core/rounding.h"
#include "core/settings.h"
#include "core/text.h"
#include "costbook/cost_files.h"
#include "costbook/cost_state.h"
#include "printing/grid_print_service.h"
#include "printing/grid_report.h"
#include "printing/text_report.h"

#include <QFile>

#include <algorithm>
#include <cmath>

namespace quib {

bool CostSheetPrintGraphic = true;

namespace {

// Built on the first call and then shared, so both renderers align the same columns left.
const QSet<int>& SheetLeftColumns() {
    static const QSet<int> left{SheetDay, SheetCode, SheetNote};
    return left;
}

QString SheetAmount(double value) { return FormatNumber(Settings.RoundBillAmounts, false, value); }

}  // namespace

// Checks the codes first, so a refused copy leaves the clipboard file as it was. Bad days and
// numbers do not stop the copy; they set flags that are reported once, however many rows have
// them.
bool CopySheetToClipboard(MonthSheet& sheet, bool currentRowOnly) {
    const RowGridCodes codes = GridCodes(sheet.grid.layout());
    const int first = currentRowOnly ? sheet.grid.currentRow() : 1;
    const int last = currentRowOnly ? sheet.grid.currentRow() : sheet.grid.rowCount() - 1;
    if (const int r = sheet.rowWithoutCode(first, last)) {
        ErrorBox(MonthSheet::noCodeMessage(r) + QStringLiteral(": gli appunti non sono stati scritti"));
        return false;
    }
    std::vector<RecPNCO> rows;
    bool badDate = false, badNumber = false;
    // Row 0 is the header, so the loop starts at 1 at the earliest. With the current row at 0 and
    // currentRowOnly set, last is 0 and no row is taken.
    for (int r = std::max(first, 1); r <= last && r < sheet.grid.rowCount(); ++r) {
        const QString code = sheet.grid.cell(r, SheetCode);
        const QString note = sheet.grid.cell(r, SheetNote);
        if (IsBlank(code) && IsBlank(note)) continue;
        RecPNCO m;
        bool error = false;
        const QString day = TrimBlanks(sheet.grid.cell(r, SheetDay));
        // An empty day counts as 0 and is no error. A day such as 32 raises badDate, yet the
        // record keeps it and is still written.
        m.gg00 = day.isEmpty() ? 0 : TextToInt(day, error);
        if (error || m.gg00 < 0 || m.gg00 > 31) badDate = true;
        m.CMOV = SheetFileCode(code);
        m.DESCR = note;
        m.UM = sheet.grid.cell(r, SheetUnit).left(15);
        // Cleared so that an unreadable day is not reported as a bad number too.
        error = false;
        m.Qta = TextToFloat(sheet.grid.cell(r, SheetQuantity), codes.quantity, error);
        m.Prz = TextToFloat(sheet.grid.cell(r, SheetPrice), codes.price, error);
        if (error) badNumber = true;
        rows.push_back(m);
    }
    const QString file = SheetClipboardFileName();
    QString error;
    {
        BusyCursor busy;
        if (!WriteMonthSheet(file, rows, &error)) {
            ErrorBox(QStringLiteral("Nel salvataggio scheda [") + ToSlashes(file) + QStringLiteral("]\n") + error);
            return false;
        }
    }
    if (badDate) ErrorBox(QStringLiteral("data errata"));
    if (badNumber) ErrorBox(QStringLiteral("Dati numerici errati"));
    return true;
}

// A fault does not end the paste: the records that could be read are still counted in n and added.
// With none, the sheet is left untouched and unmodified.
int PasteSheetClipboard(MonthSheet& sheet) {
    const QString file = SheetClipboardFileName();
    FileFault fault;
    const int n = LoadMonthSheet(file, true, &fault);
    if (fault) ErrorBox(FileFaultMessage(ResolveExistingPath(file), fault));
    if (n == 0) {
        FreeMovements();
        return 0;
    }
    const RowGridCodes codes = GridCodes(sheet.grid.layout());
    // For example, with the last used row at 28 and 5 registrations, start is 29 and the rows 29
    // to 33 are filled, so a grid of 30 rows grows to 34.
    const int start = sheet.lastUsedRow() + 1;
    // Every registration lands: the grid grows to hold them all.
    if (start + n > sheet.grid.rowCount()) sheet.grid.cells.setRowCount(start + n);
    for (int i = 0; i < n; ++i) {
        const RecPNCO& m = Movements[std::size_t(i)];
        const int r = start + i;
        sheet.grid.cells.setCell(r, SheetDay, IntTo2Digits(m.gg00));
        sheet.grid.cells.setCell(r, SheetCode, m.CMOV);
        sheet.grid.cells.setCell(r, SheetNote, m.DESCR);
        sheet.grid.cells.setCell(r, SheetUnit, m.UM);
        // Local copies carry the values through the formatting and on to the row's amounts, so the
        // record in Movements is not altered.
        double q = m.Qta, p = m.Prz;
        sheet.grid.cells.setCell(r, SheetQuantity, RoundAndFormat(q, codes.quantity, true));
        sheet.grid.cells.setCell(r, SheetPrice, RoundAndFormat(p, codes.price, true));
        sheet.computeRowAmounts(r, q, p);
    }
    // Empties what lies below the pasted rows. When the grid has just grown to start + n rows, the
    // range ends before it begins.
    sheet.grid.cells.clearRange(start + n, sheet.grid.rowCount() - 1);
    // The records are referred to in place by the loop, so the list may be freed only once the
    // loop is over. The cells were written without notice to the view; the single reset that
    // follows covers them all.
    FreeMovements();
    sheet.grid.notifyReset();
    sheet.modified = true;
    sheet.computeTotals(sheet.grid.currentRow());
    sheet.showCodeDescription();
    return n;
}

QStringList SheetFooterNoteLines(const SheetTotals& t) {
    auto three = [](double a, double b, double c) {
        return SheetAmount(a) + QStringLiteral(" - ") + SheetAmount(b) + QStringLiteral(" = ") + SheetAmount(c);
    };
    QStringList lines{QStringLiteral("Totali: Entrate - Uscite = Saldo"), QStringLiteral(" "),
                      QStringLiteral("del mese: ") + three(t.monthIncome, t.monthExpense, t.monthBalance())};
    if (t.previousKnown)
        lines << QStringLiteral("mesi precedenti: ") + three(t.previousIncome, t.previousExpense, t.previousBalance())
              << QStringLiteral("totale: ") + three(t.yearIncome(), t.yearExpense(), t.yearBalance());
    return lines;
}

// A line of 80 characters gives 19.2, rounded to 19, so the four cells take 76 characters and fit.
int SheetTotalsCellWidth(int lineWidth) { return int(std::lround(lineWidth * 0.24)); }

// Each line is put together from cells of the same width w, which is what keeps the columns in
// line. While the previous months are not known, the headings, amounts and rules all drop their
// last two cells together.
QStringList SheetTotalsBlockLines(const SheetTotals& t, int w) {
    auto right = [w](const QString& s) { return AlignRight(s, w); };
    // The previous months and the year, when they can be known.
    auto later = [&](double previous, double year) {
        return t.previousKnown ? right(SheetAmount(previous)) + right(SheetAmount(year)) : QString();
    };
    const QString blank(w, QLatin1Char(' '));
    const QString rule = right(QStringLiteral("_______________"));
    return {QStringLiteral(" "),
            QStringLiteral("Totali: "),
            blank + right(QStringLiteral("del mese")) +
                (t.previousKnown ? right(QStringLiteral("mesi precedenti")) + right(QStringLiteral("totale")) : QString()),
            AlignLeft(QStringLiteral("Entrate"), w) + right(SheetAmount(t.monthIncome)) +
                later(t.previousIncome, t.yearIncome()),
            AlignLeft(QStringLiteral("Uscite"), w) + right(SheetAmount(t.monthExpense)) +
                later(t.previousExpense, t.yearExpense()),
            blank + rule + (t.previousKnown ? rule + rule : QString()),
            AlignLeft(QStringLiteral("Saldo"), w) + right(SheetAmount(t.monthBalance())) +
                later(t.previousBalance(), t.yearBalance())};
}

// Each pass of the outer loop shows one renderer. If NextPrintTabular has changed by the end of
// the pass, the other renderer follows; otherwise the loop ends and the last one used goes back
// through graphic.
void PrintMonthSheet(MonthSheet& sheet, const QString& title, bool& graphic, bool withTotals) {
    const int lastRow = sheet.lastUsedRow();
    sheet.computeTotals(lastRow);
    const TextGrid& grid = sheet.grid.cells;
    QString& flags = CostSheetPrintColumns();
    NextPrintTabular = graphic;
    for (;;) {
        const bool tabular = NextPrintTabular;
        if (tabular) {
            // Cleared on each pass, so coming back from the text report does not add the footer
            // lines a second time.
            ClearReportMemo();
            for (const QString& line : SheetFooterNoteLines(sheet.totals)) AddReportMemoLine(line);
            SaveReportMemo(QLatin1Char('2'));
            PrintGridGraphic(grid, lastRow, 0, 1, withTotals ? 2 : 1, -1, SheetLeftColumns(), flags,
                             QStringLiteral("DsScheda"), title);
        } else {
            // A false result from ShowTextReport builds the text again from the title down, with
            // the column flags and font size as they then stand. The inner braces end the busy
            // cursor before the report is shown.
            for (;;) {
                {
                    BusyCursor busy;
                    BeginTextReport();
                    AddTextReportLine(title);
                    AddTextReportLine(QString());
                    AddTextReportLine(QString());
                    AddGridToTextReport(grid, 1, lastRow, 0, SheetLeftColumns(), flags);
                    if (withTotals) {
                        const int width = TextReportCharsPerLine(TextReportSheetWidth(), TextReportFontSize);
                        for (const QString& line : SheetTotalsBlockLines(sheet.totals, SheetTotalsCellWidth(width)))
                            AddTextReportLine(line);
                    }
                }
                if (ShowTextReport(grid, 0, SheetColumnCount - 1, flags, true)) break;
            }
        }
        if (NextPrintTabular == tabular) break;
    }
    graphic = NextPrintTabular;
    QFile::remove(NoteTempFile(QLatin1Char('1')));
    QFile::remove(NoteTempFile(QLatin1Char('2')));
    sheet.computeTotals(sheet.grid.currentRow());
}

}  // namespace quib
