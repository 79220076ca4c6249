/*
 * Drives the cost book's windows with simulated clicks and keys, then checks what they show and
 * what they leave on disk. A test typically prepares site files in a temporary folder, sets the
 * shared CostSiteFile, CostMonth and CostYear, and opens a window that reads them. Windows that
 * block are handled by WhenModal, which must be scheduled before the call that opens the window;
 * nested windows need nested handlers. Expected totals are worked out here in whole cents, apart
 * from the program's own floating-point sums, and several saved files are compared byte for byte
 * with golden fixtures.
 */
#include "app/main_commands.h"
#include "app/main_window.h"
#include "core/dates.h"
#include "core/documents.h"
#include "core/last_session.h"
#include "core/line_file.h"
#include "core/paths.h"
#include "core/rounding.h"
#include "core/session.h"
#include "core/settings.h"
#include "core/text.h"
#include "costbook/cost_analysis.h"
#include "costbook/cost_files.h"
#include "costbook/ui/cost_analysis_window.h"
#include "costbook/ui/cost_balance_sheet_window.h"
#include "costbook/ui/cost_bulk_change_window.h"
#include "costbook/ui/cost_codes_windows.h"
#include "costbook/ui/cost_date_box.h"
#include "costbook/ui/cost_search_window.h"
#include "costbook/ui/month_sheet_window.h"
#include "costbook/ui/sheet_choice_window.h"
#include "estimating/row_grid.h"
#include "estimating/row_grid_model.h"
#include "estimating/ui/row_grid_view.h"
#include "printing/grid_print_service.h"
#include "printing/text_report.h"
#include "support/date_field_driving.h"
#include "support/file_bytes.h"
#include "support/row_grid_driving.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

using namespace quib;
using namespace quib::test;

namespace {

// The main window as the program builds it, in a folder of its own.
struct CostRun {
    // Members are destroyed in reverse order, after the destructor's body, so the folder is still
    // there while the window is taken down.
    TempProgramFolder folder;
    std::unique_ptr<TForm1> window;
    CostRun() { window = std::make_unique<TForm1>(folder.path(), QStringList()); }
    // The window goes first, while its folder still exists and the session hooks are still set;
    // clearing the observer and the clock afterwards keeps what one run installed from reaching
    // the next test.
    ~CostRun() {
        window.reset();
        SetSessionObserver({});
        SetSessionClock({});
    }
};

// Runs check on the modal window of class T as soon as it is on screen; whatever happens, the
// window is closed afterwards, so a failed check cannot leave the test waiting.
template <class T>
void WhenModal(std::function<void(T*)> check, int tries = 200) {
    // The timer fires inside the event loop of the modal window, so this has to be called before
    // the blocking call that opens it. With tries at 200 it looks 201 times, 5 ms apart, which
    // gives the window about a second to appear. A modal window of another class fails the cast
    // and counts as not yet open, so a nested handler simply waits while the outer window is still
    // the active one.
    QTimer::singleShot(5, [check, tries] {
        auto* w = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!w) {
            // QFAIL records the failure but returns only from this lambda, and the test function
            // carries on. That is why tests set flags such as saved, seen or closed inside a
            // handler and verify them afterwards.
            if (tries > 0)
                WhenModal<T>(check, tries - 1);
            else
                QFAIL("the window did not open");
            return;
        }
        // A failed QVERIFY or QCOMPARE inside check returns from check alone, so control still
        // reaches the closing line below.
        check(w);
        // The qualified call runs QDialog's own done and passes over an override in T, so this
        // forced closing cannot be held up by a question the window's class might ask there.
        if (w->isVisible()) w->QDialog::done(QDialog::Rejected);
    });
}

// One registration of costbook_movements.csv: the stored values, and which of them the user
// types (the others come from the code's defaults).
struct CsvRow {
    // The month and year choose the sheet a row belongs to; they are compared as numbers in
    // TotalsOf, while the remaining values stay as text because they are typed into cells.
    int month = 0, year = 0;
    // Quantity and price keep the file's decimal point: TenThousandths reads them in that form,
    // and Typed changes the point to a comma just before typing.
    QString day, code, annotation, unit, quantity, price;
    // Holds field names such as "day" or "price", matched against the names in TypeRegistration.
    QStringList typed;
};

// Gives an empty list when the fixture cannot be opened, so a caller has to check the size before
// trusting a comparison; workedExample expects exactly 10 rows.
std::vector<CsvRow> ReadMovements() {
    QFile f(FixturePath("costbook_movements.csv"));
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QStringList lines = QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    std::vector<CsvRow> rows;
    for (int i = 1; i < lines.size(); ++i) {
        // Trimming takes off a carriage return at the line's end. The split keeps empty parts, so
        // a row without a unit still has its quantity at position 6; nine columns are required, as
        // at() does not accept an index past the end.
        const QStringList v = lines.at(i).trimmed().split(';');
        CsvRow r;
        r.month = v.at(0).toInt();
        r.year = v.at(1).toInt();
        r.day = v.at(2);
        r.code = v.at(3);
        r.annotation = v.at(4);
        r.unit = v.at(5);
        r.quantity = v.at(6);
        r.price = v.at(7);
        // The ninth column is a list of its own, field names separated by single blanks.
        r.typed = v.at(8).split(' ');
        rows.push_back(r);
    }
    return rows;
}

// A decimal of the CSV in ten-thousandths.
qint64 TenThousandths(const QString& text) {
    // Reads the number without floating point: "31.5" gives 31 x 10000 plus "5" padded to "5000",
    // so 315000. Empty text gives 0. It expects a value that is not negative and has at most four
    // decimals, since the padding does not cut a longer fraction.
    const QStringList parts = text.split('.');
    qint64 v = parts.at(0).toLongLong() * 10000;
    if (parts.size() > 1) v += parts.at(1).leftJustified(4, '0').toLongLong();
    return v;
}

// Quantity x price in cents, halves up.
qint64 AmountCents(const CsvRow& r) {
    // Two factors of 10^4 multiply to 10^8, and a cent is 10^6 of those units. Quantity 1.5 at
    // 0.33 gives 15000 x 3300 = 49500000; adding 500000 and dividing by 1000000 makes 50, so 0.495
    // becomes 50 cents.
    const qint64 p = TenThousandths(r.quantity) * TenThousandths(r.price);  // 10^-8
    return (p + 500000) / 1000000;
}

// Both sums are kept positive; the balance is taken as income minus expense where it is needed.
struct MonthCents {
    qint64 income = 0, expense = 0;
};

// The totals of the months first to last of a year.
MonthCents TotalsOf(const std::vector<CsvRow>& rows, int first, int last, int year) {
    // When last is below first nothing matches and both sums stay 0. January relies on this: its
    // previous months are asked for as 1 to 0.
    MonthCents t;
    for (const CsvRow& r : rows) {
        if (r.month < first || r.month > last || r.year != year) continue;
        // The code's first letter decides the side: E is income, X is a comment that counts
        // nowhere, and any other start, an empty code included, is expense.
        if (r.code.startsWith('E'))
            t.income += AmountCents(r);
        else if (!r.code.startsWith('X'))
            t.expense += AmountCents(r);
    }
    return t;
}

// Cents as the totals show them: thousands by the set separator, two decimals after a comma.
QString CentsText(qint64 cents) {
    // The sign is taken off before dividing, since the remainder of a negative number would be
    // negative too and would put a second minus after the comma.
    const bool negative = cents < 0;
    const qint64 a = negative ? -cents : cents;
    QString whole = QString::number(a / 100);
    // Separators go in from the right, so an insertion does not shift the places still to come.
    // "1234567" gets one at 4 and then one at 1, giving "1 234 567" with the blank separator;
    // three digits or fewer get none.
    for (int i = int(whole.size()) - 3; i > 0; i -= 3) whole.insert(i, Settings.BlankThousandsSep ? ' ' : '.');
    // The padding keeps two decimals for small remainders: 5 cents become "0,05".
    return (negative ? "-" : "") + whole + ',' + QString::number(a % 100).rightJustified(2, '0');
}

// Types text over the current cell: a character the test keys cannot send goes in as text.
void TypeOver(RowGridView* grid, const QString& text) {
    // The first key goes to the grid, not to an editor, because typing on a cell is what opens the
    // editor and replaces the old text. The text must therefore not be empty, and its first
    // character must be one that fits in Latin-1.
    QTest::keyClick(grid, text.at(0).toLatin1());
    QLineEdit* editor = OpenCellEditor(grid);
    // A failure here leaves only this helper. Callers that go on to use the editor fetch it again
    // and verify it themselves.
    QVERIFY(editor);
    for (const QChar c : text.mid(1)) {
        if (c.unicode() < 128)
            QTest::keyClick(editor, c.toLatin1());
        else
            editor->insert(QString(c));
    }
    // Confirms that the editor took the characters as sent, so a later mismatch in the cell comes
    // from the column's rule and not from lost keys.
    QCOMPARE(editor->text(), text);
}

// The cells take a decimal comma: "31.5" from the CSV is typed as "31,5".
QString Typed(const QString& csv) { return QString(csv).replace('.', ','); }

// Works through one row from day to price in the order in which Enter moves the cursor. It needs
// the cursor on the day cell at the start, and callers type several rows in a loop without
// clicking, so the last Enter has to arrive at the day of the next row.
void TypeRegistration(RowGridView* grid, const CsvRow& r) {
    const QList<QPair<QString, QString>> cells{{"day", r.day},         {"code", r.code},
                                               {"annotation", r.annotation}, {"unit", r.unit},
                                               {"quantity", Typed(r.quantity)}, {"price", Typed(r.price)}};
    for (const auto& [field, text] : cells) {
        // A field not listed in typed is left as the window filled it from the code, which puts
        // the defaults to the test as well. Enter is pressed either way, since the following field
        // depends on the cursor having moved.
        if (r.typed.contains(field) && !text.isEmpty()) TypeOver(grid, text);
        PressEnter(grid);
    }
}

// The labels form a table of three rows, income, expense and balance, by three columns, this
// month, the previous months and their sum.
void CompareTotals(TFormpScheda* w, const MonthCents& month, const MonthCents& previous) {
    // The last column is worked out from the first two and not read from the window, so a wrong
    // sum on screen shows up even when both of its parts are right.
    const qint64 values[3][3] = {
        {month.income, previous.income, month.income + previous.income},
        {month.expense, previous.expense, month.expense + previous.expense},
        {month.income - month.expense, previous.income - previous.expense,
         month.income + previous.income - month.expense - previous.expense}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            QCOMPARE(w->TotalLabels[std::size_t(r)][std::size_t(c)]->text(), CentsText(values[r][c]));
}

// How a typed cell is left, in the cell-leaving table.
enum class Leave { Enter, Tab, Click, Delete, SaveButton, Escape };

// One registration of the cell-leaving sheet, kept by the test to work out what the window
// must show and save.
struct LeaveRow {
    // The code alone decides whether the row is income, expense or comment, so a test that changes
    // it moves the amount without touching quantity or price.
    QString day, code, note;
    // A whole number is enough for these tests and keeps amount() exact: 10 x 3150 cents is 31500,
    // shown as 315,00.
    int quantity = 0;
    qint64 priceCents = 0;
    qint64 amount() const { return quantity * priceCents; }
    bool income() const { return code.startsWith('E'); }
    bool comment() const { return code.startsWith('X'); }
};

// Income and expense of rows 1 to n, in cents.
MonthCents LeaveTotals(const std::vector<LeaveRow>& rows, int n) {
    // Callers pass the sheet's current row as n, because the window's "Totali" run up to the row
    // the cursor is on, or 3 for the whole month as it is saved.
    MonthCents t;
    // Both bounds are needed: a click can leave the cursor on row 6 while there are only three
    // registrations.
    for (int i = 0; i < int(rows.size()) && i < n; ++i) {
        const LeaveRow& r = rows[std::size_t(i)];
        if (r.comment()) continue;
        (r.income() ? t.income : t.expense) += r.amount();
    }
    return t;
}

}  // namespace

// The text report's window played by the test: it keeps the lines of each showing.
class KeptTextReport : public TextReportView {
public:
    // Registers itself as the view in use and removes itself when destroyed, so it has to be a
    // local that lives through the printing and must not be left installed for a later test.
    KeptTextReport() { InstallTextReportView(this); }
    ~KeptTextReport() override { InstallTextReportView(nullptr); }
    QList<QStringList> shown;
    bool showGridReport(const TextGrid&, int, int, QString&, bool) override {
        // Appends a copy of the lines as they are at this showing, so the count of entries tells
        // how often a report was shown.
        shown << TextReportLines;
        return false;
    }
    void showFinishedReport() override {}
};

// The slots ending in _data supply the rows for the slot of the same name, which Qt Test runs once
// per row. The cost book's globals outlast a single test, so a test sets those its scenario rests
// on instead of counting on what an earlier one left.
class TestCostBookWindows : public QObject {
    Q_OBJECT

private slots:
    // Every way of leaving a typed cell runs its column's rule: the amounts and "Totali"
    // follow, the sheet is modified when the text changed, and the save writes what the
    // sheet shows (file and month totals worked out here in cents). Esc in the editor
    // takes the typing back.
    void cellLeaving_data() {
        // The ways of leaving and the typings are crossed, 6 x 4 = 24 rows, so a rule that runs on
        // Enter but is missed on a click fails under its own row name.
        QTest::addColumn<int>("leave");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");  // what the rule makes of it
        const QList<QPair<const char*, Leave>> ways{{"Enter", Leave::Enter},         {"Tab", Leave::Tab},
                                                   {"click", Leave::Click},         {"Delete", Leave::Delete},
                                                   {"Salva", Leave::SaveButton},    {"Esc", Leave::Escape}};
        // Rows and columns here are grid positions; row 1 is the first registration, as row 0
        // holds the captions.
        struct Typing {
            const char* name;
            int row, column;
            const char* typed;
            const char* stored;
        };
        // The rows refer to the three registrations cellLeaving builds: "e1" on row 3 turns a
        // comment into an income, and E0001 on row 1 moves 315,00 from expense to income. The
        // typed "e1" also has to be completed to "E0001".
        const Typing typings[] = {{"quantity 20", 1, SheetQuantity, "20", "20"},
                                  {"e1", 3, SheetCode, "e1", "E0001"},
                                  {"U0001 to E0001", 1, SheetCode, "E0001", "E0001"},
                                  {"annotation", 2, SheetNote, "Cemento tipo 325", "Cemento tipo 325"}};
        // With Delete nothing is typed, and the cell is expected to end up empty whatever the
        // typing says.
        for (const auto& [way, leave] : ways)
            for (const Typing& t : typings)
                QTest::addRow("%s, %s", t.name, way) << int(leave) << t.row << t.column << QString(t.typed)
                                                     << QString(leave == Leave::Delete ? "" : t.stored);
    }
    // Keeps its own list of rows next to the window's sheet, applies the expected change to that
    // list, and then compares cells, totals, the saved file and the stored month totals with it.
    void cellLeaving() {
        QFETCH(int, leave);
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        const Leave how = Leave(leave);
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        // A single answer is scripted, for the question that closing a modified sheet asks.
        dialogs.answers << AnswerYes;
        const QString site = folder.path("Scuola");
        QVERIFY(WriteFileBytes(site + ".csc", JoinLines({"Costi Cantieri", "0"})));
        // A code takes five lines, beginning with the code itself and its description.
        QVERIFY(WriteFileBytes(site + ".cdc", JoinLines({"U0001", "Sabbia", "", "0", "0", "U0002", "Cemento", "", "0", "0",
                                                        "E0001", "Acconto", "", "0", "0"})));
        // Row 3 is a comment with quantity 1 and price 100,00. The amount stays out of the totals
        // as long as the code begins with X and comes in when the typing makes it E0001.
        std::vector<LeaveRow> rows{{"02", "U0001", "Sabbia", 10, 3150}, {"03", "U0002", "Cemento", 5, 1200},
                                   {"04", "X0001", "Nota", 1, 10000}};
        std::vector<RecPNCO> regs;
        for (const LeaveRow& r : rows) {
            RecPNCO m;
            m.gg00 = r.day.toInt();
            m.CMOV = r.code;
            m.DESCR = r.note;
            m.Qta = r.quantity;
            // The sheet record holds the price as a double in whole units: 3150 cents are written
            // as 31.5.
            m.Prz = double(r.priceCents) / 100;
            regs.push_back(m);
        }
        QVERIFY(WriteMonthSheet(GetMonthSheetFileName(site, 5, 2026), regs));
        CostSiteFile = site;
        CostMonth = 5;
        CostYear = 2026;
        // Keeps the code's description out of the annotations, so that the typing is the only
        // thing that can change a text or mark the sheet modified.
        CostCopyCodeDescription = false;
        // Taken before the window opens, to prove after Esc that the file was not rewritten.
        const QByteArray before = ReadFileBytes(GetMonthSheetFileName(site, 5, 2026));

        TFormpScheda w;
        // Reads the site, month and year from the globals set above, so these must be in place
        // before the call.
        w.openSheet();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        ClickCell(w.Grid, row, column);
        // Makes sure the click selected the intended cell; otherwise the typing would land
        // elsewhere and the later mismatches would mislead.
        CheckCurrentCell(w.Grid, row, column);
        if (how == Leave::Delete) {
            QTest::keyClick(w.Grid, Qt::Key_Delete);
        } else {
            TypeOver(w.Grid, typed);
            QLineEdit* editor = OpenCellEditor(w.Grid);
            QVERIFY(editor);
            switch (how) {
            case Leave::Enter: QTest::keyClick(editor, Qt::Key_Return); break;
            case Leave::Tab: QTest::keyClick(editor, Qt::Key_Tab); break;
            // Row 6 lies below the registrations, so this way changes row as well as cell and
            // brings the three rows into the totals.
            case Leave::Click: ClickCell(w.Grid, 6, SheetNote); break;
            // The mouse goes straight to the button while the editor is still open, so the save
            // has to take in the typing first.
            case Leave::SaveButton: QTest::mouseClick(w.SaveButton, Qt::LeftButton); break;
            case Leave::Escape: QTest::keyClick(editor, Qt::Key_Escape); break;
            default: break;
            }
        }
        // Whatever the way, the typing must be settled by now; an open editor would mean that the
        // cell still holds its old value.
        QVERIFY(!OpenCellEditor(w.Grid));
        // What the sheet must now hold.
        const bool changed = how != Leave::Escape;
        if (changed) {
            // The list counts from 0 and the grid from 1. A deleted quantity arrives as empty
            // text, which toInt turns into 0.
            LeaveRow& r = rows[std::size_t(row - 1)];
            if (column == SheetQuantity) r.quantity = stored.toInt();
            if (column == SheetCode) r.code = stored;
            if (column == SheetNote) r.note = stored;
        }
        QCOMPARE(w.sheet.grid.cell(row, column), changed ? stored : w.sheet.grid.cell(row, column));
        for (int r = 1; r <= 3; ++r) {
            const LeaveRow& x = rows[std::size_t(r - 1)];
            // A comment and a zero amount both leave the cell blank, not "0,00". After quantity 20
            // on row 1 the amount is 20 x 3150 = 63000 cents, shown as 630,00.
            const QString amount = x.comment() || x.amount() == 0 ? QString() : CentsText(x.amount());
            // An amount stands in exactly one of the two columns, so changing U0001 to E0001 has
            // to empty "Uscite" as well as fill "Entrate".
            QCOMPARE(w.sheet.grid.cell(r, SheetIncome), x.income() ? amount : QString());
            QCOMPARE(w.sheet.grid.cell(r, SheetExpense), x.income() ? QString() : amount);
        }
        // How far the totals reach depends on where the cursor ended. With quantity 20 they show
        // 630,00 of expense while it is on row 1, and 690,00 once it is on row 2 or below, since
        // row 2 adds 5 x 1200 cents.
        const MonthCents shown = LeaveTotals(rows, w.sheet.grid.currentRow());
        QCOMPARE(w.TotalLabels[0][0]->text(), CentsText(shown.income));
        QCOMPARE(w.TotalLabels[1][0]->text(), CentsText(shown.expense));
        const bool saved = how == Leave::SaveButton;
        // "Salva" clears the flag without closing the window; the other ways that changed the text
        // leave it raised.
        QCOMPARE(w.sheet.modified, changed && !saved);
        // Closes the window through its own path, the one that asks and saves; the checks of the
        // file below depend on the scripted "yes".
        w.reject();
        QVERIFY(!w.isVisible());
        // The save question, when the sheet was left modified, and nothing else.
        QCOMPARE(dialogs.messages(), changed && !saved ? QStringList{"Salvare le modifiche"} : QStringList());
        if (!changed) {
            QCOMPARE(ReadFileBytes(GetMonthSheetFileName(site, 5, 2026)), before);
            // The year's totals file takes its name from S and the last two digits of the year. It
            // was not there at the start, so its presence would show that a save took place.
            QVERIFY(!QFileInfo::exists(site + ".S26"));
            return;
        }
        // The file holds the rows as shown, and the month's totals are theirs.
        FileFault fault;
        // The loaded registrations go into the shared Movements and the count is returned;
        // FreeMovements below clears them once they have been compared.
        QCOMPARE(LoadMonthSheet(GetMonthSheetFileName(site, 5, 2026), true, &fault), 3);
        QVERIFY(!fault);
        for (int i = 0; i < 3; ++i) {
            const RecPNCO& m = Movements[std::size_t(i)];
            const LeaveRow& x = rows[std::size_t(i)];
            QCOMPARE(m.CMOV, x.code);
            QCOMPARE(m.DESCR, x.note);
            // The quantity is rounded to whole hundredths first, so the comparison is made in
            // integers: 1000 x 3150 / 100 = 31500.
            QCOMPARE(qRound64(m.Qta * 100) * x.priceCents / 100, x.amount());
        }
        FreeMovements();
        LoadSiteFiles(site, 2026, false);
        // The stored totals cover the whole month, so here the count is 3 and not the row the
        // cursor was on.
        const MonthCents all = LeaveTotals(rows, 3);
        // The month arrays count from 0, which puts May at index 4.
        QCOMPARE(qRound64(MonthIncome[4] * 100), all.income);
        QCOMPARE(qRound64(MonthExpense[4] * 100), all.expense);
    }

    // An amount typed into "Uscite", left every way: on a row of day and annotation alone it
    // is kept as quantity 1 x price; on a row whose quantity and price give another amount
    // the cell gets that one back and the message says why. The file keeps what is shown.
    void typedAmountLeaving_data() {
        QTest::addColumn<int>("leave");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("quantity");  // the row's after leaving
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("expense");
        QTest::addColumn<QString>("message");
        const QList<QPair<const char*, Leave>> ways{{"Enter", Leave::Enter},
                                                   {"Tab", Leave::Tab},
                                                   {"click", Leave::Click},
                                                   {"Salva", Leave::SaveButton},
                                                   {"Esc", Leave::Escape}};
        // Two outcomes for each of the five ways: row 3 has no quantity or price, so the typed
        // amount can be taken; row 1 has 10 x 31,50 = 315,00, which 99 contradicts.
        for (const auto& [way, leave] : ways) {
            // Esc drops the typing before any rule looks at it, so row 3 stays empty and row 1
            // gives no message.
            const bool kept = leave != Leave::Escape;
            QTest::addRow("kept, %s", way) << int(leave) << 3 << "150" << (kept ? "1" : "") << (kept ? "150,00" : "")
                                           << (kept ? "150,00" : "") << "";
            QTest::addRow("refused, %s", way)
                << int(leave) << 1 << "99" << "10" << "31,50" << "315,00"
                << (kept ? "Importo diverso da quantità per prezzo alla riga 1: modificare la quantità o il prezzo"
                         : "");
        }
    }
    // Uses the same site and month as cellLeaving, with a third registration that has no code, and
    // checks the row's cells, the message, the totals and then the file read back.
    void typedAmountLeaving() {
        QFETCH(int, leave);
        QFETCH(int, row);
        QFETCH(QString, typed);
        QFETCH(QString, quantity);
        QFETCH(QString, price);
        QFETCH(QString, expense);
        QFETCH(QString, message);
        const Leave how = Leave(leave);
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        dialogs.answers << AnswerYes;
        const QString site = folder.path("Scuola");
        QVERIFY(WriteFileBytes(site + ".csc", JoinLines({"Costi Cantieri", "0"})));
        QVERIFY(WriteFileBytes(site + ".cdc", JoinLines({"U0001", "Sabbia", "", "0", "0"})));
        // Row 2 is a comment without an amount, so the expense comes from rows 1 and 3 alone.
        std::vector<RecPNCO> regs(3);
        regs[0].gg00 = 2;
        regs[0].CMOV = "U0001";
        regs[0].DESCR = "Sabbia";
        regs[0].Qta = 10;
        regs[0].Prz = 31.5;
        regs[1].gg00 = 3;
        regs[1].CMOV = "X0001";
        regs[1].DESCR = "Nota";
        regs[2].gg00 = 6;
        regs[2].DESCR = "Fattura idraulico";  // day and annotation only
        QVERIFY(WriteMonthSheet(GetMonthSheetFileName(site, 5, 2026), regs));
        CostSiteFile = site;
        CostMonth = 5;
        CostYear = 2026;
        CostCopyCodeDescription = false;

        TFormpScheda w;
        w.openSheet();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        ClickCell(w.Grid, row, SheetExpense);
        TypeOver(w.Grid, typed);
        QLineEdit* editor = OpenCellEditor(w.Grid);
        QVERIFY(editor);
        switch (how) {
        case Leave::Enter: QTest::keyClick(editor, Qt::Key_Return); break;
        case Leave::Tab: QTest::keyClick(editor, Qt::Key_Tab); break;
        case Leave::Click: ClickCell(w.Grid, 6, SheetNote); break;
        case Leave::SaveButton: QTest::mouseClick(w.SaveButton, Qt::LeftButton); break;
        case Leave::Escape: QTest::keyClick(editor, Qt::Key_Escape); break;
        default: break;
        }
        QVERIFY(!OpenCellEditor(w.Grid));
        QCOMPARE(w.sheet.grid.cell(row, SheetQuantity), quantity);
        QCOMPARE(w.sheet.grid.cell(row, SheetPrice), price);
        QCOMPARE(w.sheet.grid.cell(row, SheetExpense), expense);
        // The amount was typed into "Uscite", so nothing may turn up in the income column of a row
        // without an E code.
        QCOMPARE(w.sheet.grid.cell(row, SheetIncome), QString());
        // A refused amount keeps the cursor on its cell when Enter or Tab left it.
        if (!message.isEmpty() && (how == Leave::Enter || how == Leave::Tab))
            CheckCurrentCell(w.Grid, row, SheetExpense);
        // The list must match exactly, so a second message for the same refusal, or any message
        // after an accepted amount, fails.
        QCOMPARE(dialogs.messages(), message.isEmpty() ? QStringList() : QStringList{ErrorText(message)});
        // "Totali" up to the row left on: 315,00 from row 1, and row 3's amount when kept.
        const qint64 cents = 31500 + (row == 3 && !expense.isEmpty() ? 15000 : 0);
        QCOMPARE(w.TotalLabels[1][0]->text(), CentsText(cents));
        // The flag is raised by hand so that the same save and reload run for all five ways, also
        // after Esc or after "Salva" has already written the sheet.
        w.sheet.modified = true;
        QVERIFY(w.sheet.save());
        w.reject();
        FileFault fault;
        QCOMPARE(LoadMonthSheet(GetMonthSheetFileName(site, 5, 2026), true, &fault), 3);
        QVERIFY(!fault);
        // The list counts from 0, so grid row 3 is entry 2.
        const RecPNCO& m = Movements[std::size_t(row - 1)];
        QCOMPARE(qRound64(m.Qta * 100), quantity.isEmpty() ? 0 : qint64(quantity.toInt()) * 100);
        // Goes through the program's own number format, so the stored price is compared in the
        // form the cell shows; on row 3 after Esc that is expected to be blank.
        QCOMPARE(FormatNumber(Settings.RoundBillPrices, true, m.Prz), price);
        FreeMovements();
        LoadSiteFiles(site, 2026, false);
        // The whole month agrees with the total shown even when the cursor stayed on row 1: row 2
        // is a comment, and row 3 holds no amount in the cases that leave the cursor there.
        QCOMPARE(qRound64(MonthExpense[4] * 100), cents);
    }

    // December of "Ponte" under a damaged balances file and a damaged November: the message
    // at opening names both, and the window shows December's own totals with no figure for
    // the previous months or the year, which neither file can give.
    void yearUnknownShowsTheMonthAlone() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        const QString site = folder.path("Ponte");
        for (const char* ext : {".B24", ".C24", ".S24", ".csc", ".cdc"})
            QVERIFY(WriteFileBytes(site + ext, ReadFileBytes(FixturePath(QString("golden_costbook_Ponte") + ext))));
        // Cutting a good file to its first lines makes the damage: 4 lines are left of November's
        // sheet and 20 of the year's balances. December's own file is not touched.
        for (const auto& [ext, kept] : {std::pair{".B24", 4}, std::pair{".S24", 20}}) {
            QStringList lines;
            QVERIFY(ReadLineFile(site + ext, lines));
            QVERIFY(WriteFileBytes(site + ext, JoinLines(lines.mid(0, kept))));
        }
        CostSiteFile = site;
        CostMonth = 12;
        CostYear = 2024;
        TFormpScheda w;
        w.openSheet();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(dialogs.messages().size(), 1);
        // Only the ending is compared, as the message begins with what was found damaged, which
        // depends on the folder.
        QVERIFY(dialogs.messages().at(0).endsWith(
            "I saldi dell'anno non sono stati ricalcolati: correggere le schede danneggiate"));
        // December alone: 5 000,00 in, 1 326,00 out.
        const QString month[3] = {"5 000,00", "1 326,00", "3 674,00"};
        for (int r = 0; r < 3; ++r) {
            // The balance is the month's own difference, 5 000,00 less 1 326,00. The other two
            // columns must be blank, because "0,00" would claim a known figure.
            QCOMPARE(w.TotalLabels[std::size_t(r)][0]->text(), month[r]);
            QCOMPARE(w.TotalLabels[std::size_t(r)][1]->text(), QString());
            QCOMPARE(w.TotalLabels[std::size_t(r)][2]->text(), QString());
        }
    }

    // The worked example typed from "Apri Scheda": November and December 2024, January 2025
    // of the site "Ponte" with its own codes. Each file equals its golden; the totals shown
    // are the CSV's, added here in cents; December's previous months are November's as saved.
    void workedExample() {
        // One handler per window, nested in the order the windows open: the sheet choice first,
        // and inside it the sheet. The locals they capture by reference stay valid because the
        // menu action returns only after the windows are closed.
        ScriptedDialogs dialogs;
        CostRun run;
        const QString site = run.folder.path("Ponte");
        for (const char* ext : {".cdc", ".csc"})
            QVERIFY(WriteFileBytes(site + ext, ReadFileBytes(FixturePath(QString("golden_costbook_Ponte") + ext))));
        const std::vector<CsvRow> rows = ReadMovements();
        // Stops here if the fixture was not read; with no rows the later sums would all be 0.
        QCOMPARE(int(rows.size()), 10);
        // The order matters: the second and third sheets are reached with the "next" button from
        // the month left current before, and December's previous months need November already
        // saved.
        const QList<QPair<int, int>> months{{11, 2024}, {12, 2024}, {1, 2025}};
        for (int i = 0; i < months.size(); ++i) {
            const int month = months.at(i).first;
            const int year = months.at(i).second;
            bool chosen = false, saved = false;
            WhenModal<TFormpScSche>([&](TFormpScSche* choice) {
                if (i == 0) {
                    // The button ids count from 0, so November is button 10.
                    QTest::mouseClick(choice->MonthGroup->button(month - 1), Qt::LeftButton);
                    choice->YearBox->setValue(year);
                    choice->SiteBox->clear();
                    // Emptying the site box has to disable OK, which shows that the path typed
                    // next is what enables it.
                    QVERIFY(!choice->OkButton->isEnabled());
                    // Typed with its extension; after the run CostSiteFile is expected without it.
                    QTest::keyClicks(choice->SiteBox, site + ".csc");
                } else {
                    QTest::mouseClick(choice->NextButton, Qt::LeftButton);
                }
                QCOMPARE(choice->chosenMonth(), month);
                QCOMPARE(choice->YearBox->value(), year);
                QVERIFY(choice->OkButton->isEnabled());
                // Scheduled before OK is clicked, because that click opens the sheet and does not
                // return until the sheet is closed.
                WhenModal<TFormpScheda>([&](TFormpScheda* sheet) {
                    QCOMPARE(sheet->windowTitle(), "Scheda di " + MonthName(month) + " " + QString::number(year) +
                                                       "  -  " + DisplayFileName(site));
                    CheckCurrentCell(sheet->Grid, 1, SheetDay);
                    for (const CsvRow& r : rows)
                        if (r.month == month && r.year == year) TypeRegistration(sheet->Grid, r);
                    // The typing helpers return only from themselves when a check fails, so
                    // without this line the totals would be compared on a half-typed sheet and
                    // hide the real cause.
                    if (QTest::currentTestFailed()) return;
                    // For December the second sum covers months 1 to 11 of 2024, of which the site
                    // has only November. For January it is the empty range 1 to 0, so the previous
                    // months show zero.
                    CompareTotals(sheet, TotalsOf(rows, month, month, year), TotalsOf(rows, 1, month - 1, year));
                    QTest::mouseClick(sheet->OkToolButton, Qt::LeftButton);
                    // The sheet hides itself only if OK was accepted, so its visibility tells
                    // whether the save went through.
                    saved = !sheet->isVisible();
                });
                QTest::mouseClick(choice->OkButton, Qt::LeftButton);
                // Reached after the sheet has closed as well, since the click above blocks until
                // then.
                chosen = true;
            });
            run.window->MenuAction(Action::OpenCostSheet)->trigger();
            QVERIFY(chosen);
            QVERIFY(saved);
            QCOMPARE(CostSiteFile, site);
        }
        QCOMPARE(dialogs.messages(), QStringList());
        for (const char* ext : {".B24", ".C24", ".125", ".S24", ".S25", ".csc"})
            QCOMPARE(ReadFileBytes(site + ext), ReadFileBytes(FixturePath(QString("golden_costbook_Ponte") + ext)));
        // The stored month totals are the sums of the amounts shown.
        LoadSiteFiles(site, 2025, false);
        QCOMPARE(qRound64(MonthExpense[0] * 100), TotalsOf(rows, 1, 1, 2025).expense);
        // A plain literal beside the computed sum, so an error in this file's own arithmetic
        // cannot agree with the same error in the program.
        QCOMPARE(MonthExpense[0], 1145.0);
    }

    // "Tabella" on an empty December 2024: the row filtered by "gru" fills row 1, the other two
    // rows are typed, and the saved sheet equals its golden.
    void standardRegistrationIntoSheet() {
        ScriptedDialogs dialogs;
        CostRun run;
        const QString site = run.folder.path("Ponte");
        for (const char* ext : {".cdc", ".csc", ".tab"})
            QVERIFY(WriteFileBytes(site + ext, ReadFileBytes(FixturePath(QString("golden_costbook_Ponte") + ext))));
        // Kept to show that choosing a registration leaves the table's file as it was.
        const QByteArray table = ReadFileBytes(site + ".tab");
        const std::vector<CsvRow> rows = ReadMovements();
        CostSiteFile = site;
        CostMonth = 12;
        CostYear = 2024;
        bool saved = false;
        WhenModal<TFormpScSche>([&](TFormpScSche* choice) {
            WhenModal<TFormpScheda>([&](TFormpScheda* sheet) {
                // Third level of nesting: the table opens over the sheet, which was opened from
                // the choice, and each handler is set before the click that needs it.
                WhenModal<TFormTabSch>([&](TFormTabSch* t) {
                    QCOMPARE(t->windowTitle(), QString("Tabella relativa al cantiere: Ponte"));
                    QVERIFY(t->FilterBox->isVisible() && !t->ImportButton->isVisible());
                    QTest::keyClicks(t->FilterBox, "gru");
                    // Row 0 is the caption row, so 1 means that the filter left a single
                    // registration.
                    QCOMPARE(t->table.lastUsedRow(), 1);
                    QTest::mouseClick(t->OkButton, Qt::LeftButton);
                });
                QTest::mouseClick(sheet->TableButton, Qt::LeftButton);
                // The expected cells in sheet order. The expense is 6 x 85,00 = 510,00, and the
                // last cell, income, stays empty for a U code.
                const QStringList row1{"03", "U0003", "Nolo gru", "ore", "6", "85,00", "510,00", ""};
                for (int c = 0; c < SheetColumnCount; ++c) QCOMPARE(sheet->sheet.grid.cell(1, c), row1.at(c));
                // A chosen empty row leaves the current row as it was.
                WhenModal<TFormTabSch>([&](TFormTabSch* t) {
                    // Row 10 is beyond the registrations, so OK returns an empty line.
                    t->table.grid.setCurrentCell(10, 0);
                    QTest::mouseClick(t->OkButton, Qt::LeftButton);
                });
                QTest::mouseClick(sheet->TableButton, Qt::LeftButton);
                QCOMPARE(sheet->sheet.grid.currentRow(), 2);
                QVERIFY(sheet->sheet.grid.isRowBlank(2));
                // The current cell was moved in the grid's data, not by a key or a click, so the
                // view has to be brought to it before keys are sent.
                sheet->Grid->followGridCurrentCell();
                // The row of the table is skipped here; typing it again would give December a
                // registration too many and the file would not match its golden.
                for (const CsvRow& r : rows)
                    if (r.month == 12 && r.code != "U0003") TypeRegistration(sheet->Grid, r);
                QTest::mouseClick(sheet->OkToolButton, Qt::LeftButton);
                saved = !sheet->isVisible();
            });
            QTest::mouseClick(choice->OkButton, Qt::LeftButton);
        });
        run.window->MenuAction(Action::OpenCostSheet)->trigger();
        QVERIFY(saved);
        QCOMPARE(dialogs.messages(), QStringList());
        QCOMPARE(ReadFileBytes(site + ".C24"), ReadFileBytes(FixturePath("golden_costbook_Ponte.C24")));
        QCOMPARE(ReadFileBytes(site + ".tab"), table);  // chosen without "Modifica": not written
    }

    // The table edited: "Modifica" then "OK" writes it back (byte-equal when nothing changed),
    // "Annulla" after edits writes nothing and hands back the line given.
    void registrationsWindowModes_data() {
        QTest::addColumn<bool>("ok");
        QTest::newRow("Modifica, OK") << true;
        QTest::newRow("Modifica, edits, Annulla") << false;
    }
    void registrationsWindowModes() {
        QFETCH(bool, ok);
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        const QString site = folder.path("Ponte");
        QVERIFY(WriteFileBytes(site + ".tab", ReadFileBytes(FixturePath("golden_costbook_Ponte.tab"))));
        const QByteArray before = ReadFileBytes(site + ".tab");
        WhenModal<TFormTabSch>([&](TFormTabSch* t) {
            QTest::mouseClick(t->EditButton, Qt::LeftButton);
            // Editing replaces the "Modifica" button with the buttons that change the table.
            QVERIFY(!t->EditButton->isVisible() && t->ImportButton->isVisible() && t->ClearButton->isVisible());
            t->table.grid.setCurrentCell(1, 0);
            t->Grid->followGridCurrentCell();
            // Row 1 is the first registration, and there is nothing above it to move it past.
            QVERIFY(!t->UpButton->isEnabled());
            // An edit that would change the file if "Annulla" did not discard it.
            if (!ok) QTest::mouseClick(t->ClearButton, Qt::LeftButton);
            QTest::mouseClick(ok ? t->OkButton : t->CancelButton, Qt::LeftButton);
        });
        QString out;
        // Blocks until the handler above has closed the window, and gives its result through out.
        ChooseStandardRegistration("Tabella", site, "given||||||||", out);
        // The line has nine fields separated by bars, with the annotation before the day, so its
        // order is not that of the sheet's columns. After OK it is row 1, the row made current in
        // the handler.
        QCOMPARE(out, ok ? QString("Nolo gru|03|U0003|ore|6|85,00|510,00||") : QString("given||||||||"));
        QCOMPARE(ReadFileBytes(site + ".tab"), before);
        QCOMPARE(dialogs.messages(), QStringList());
    }

    // Every date box of the cost book is the same: the date in full, a calendar to pick from,
    // and a date typed over 14/12/2026 replaces it whole however the box is entered.
    void dateBoxesLookAlike() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        // Declared before the list of windows so that it is destroyed after them, since the
        // analysis window is built on it.
        CostAnalysisState analysis;
        PrepareCostAnalysis(analysis);
        std::vector<std::unique_ptr<QWidget>> windows;
        windows.emplace_back(new TFormpBilanc);
        windows.emplace_back(new TFormpRicerc);
        windows.emplace_back(new TFormpModDaa(folder.path("Ponte"), "U0001", true));
        windows.emplace_back(new TFormpStat(analysis));
        for (const auto& w : windows) {
            const QList<QDateEdit*> boxes = w->findChildren<QDateEdit*>();
            // The loop below proves nothing on an empty list, so the two boxes of each window are
            // counted first.
            QCOMPARE(boxes.size(), 2);
            for (QDateEdit* box : boxes) {
                // Has to come before the static casts below, which rely on the box really being of
                // this class.
                QVERIFY2(dynamic_cast<CostDateBox*>(box), w->metaObject()->className());
                QVERIFY(box->calendarPopup());
                // Day and month of one digit are padded: 1/11/2024 is shown as 01/11/2024.
                static_cast<CostDateBox*>(box)->setParts(DateParts{1, 11, 2024});
                QCOMPARE(box->text(), QString("01/11/2024"));
                for (DateFieldEntry entry : {DateFieldEntry::SelectAll, DateFieldEntry::Click, DateFieldEntry::TabIn}) {
                    // Put back before each way of entering, so that a digit kept from 14/12/2026
                    // would show in the result.
                    static_cast<CostDateBox*>(box)->setParts(DateParts{14, 12, 2026});
                    TypeDateOver(box, entry, QString("11/01/2027"));
                    QVERIFY2(static_cast<CostDateBox*>(box)->parts() == (DateParts{11, 1, 2027}),
                             DateFieldEntryName(entry));
                }
            }
            w->close();
            // Pictures are saved only when the environment names a folder; the file is called
            // after the class, without its namespace.
            const QString shots = qEnvironmentVariable("QUIB_SHOT_DIR");
            if (!shots.isEmpty())
                w->grab().save(QDir(shots).filePath(QString("date_boxes_%1.png").arg(QString(w->metaObject()->className()).section("::", -1))));
        }
    }

    // The table opens in the middle of the screen, its columns as wide as what they hold and
    // together as wide as the grid, once the window has its size.
    void registrationsWindowPlacement() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        const QString site = folder.path("Ponte");
        QVERIFY(WriteFileBytes(site + ".tab", ReadFileBytes(FixturePath("golden_costbook_Ponte.tab"))));
        // Shows that the handler got to run; without it a window that did not open could pass the
        // last comparison with the line unchanged.
        bool seen = false;
        WhenModal<TFormTabSch>([&](TFormTabSch* t) {
            seen = true;
            // Keeps trying for a while, because the window can already be the active modal one
            // before it counts as visible.
            QTRY_VERIFY(t->isVisible());
            const QRect screen = t->screen()->availableGeometry();
            const QRect frame = t->frameGeometry();
            QVERIFY2(screen.contains(frame), qPrintable(QString("%1,%2 %3x%4").arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height())));
            // The allowance is the width of the side borders plus one pixel for rounding: a frame
            // of 604 around a window of 600 may be up to 5 pixels off centre.
            QVERIFY(std::abs(frame.center().x() - screen.center().x()) <= frame.width() - t->width() + 1);
            const QFontMetrics metrics = t->Grid->fontMetrics();
            int sum = 0;
            for (int c = 0; c < RegColumnCount; ++c) {
                int widest = 0;
                // Begins at row 0, so the captions have to fit too.
                for (int r = 0; r <= t->table.lastUsedRow(); ++r)
                    widest = std::max(widest, metrics.horizontalAdvance(t->table.grid.cell(r, c)));
                // The width must be strictly greater than the text, as a cell also needs some
                // space around it.
                QVERIFY2(t->Grid->columnWidth(c) > widest, qPrintable(t->table.grid.cell(0, c)));
                sum += t->Grid->columnWidth(c);
            }
            // Must match to the pixel: a smaller sum leaves a strip beside the last column, a
            // larger one brings a horizontal scroll.
            QVERIFY2(sum == t->Grid->viewport()->width(),
                     qPrintable(QString("%1 / %2").arg(sum).arg(t->Grid->viewport()->width())));
            const QString shots = qEnvironmentVariable("QUIB_SHOT_DIR");
            // The picture is taken of the whole X11 root window by the external import program, so
            // it is tried only on the xcb platform, after a short wait for the window to be
            // painted.
            if (!shots.isEmpty() && QGuiApplication::platformName() == QLatin1String("xcb")) {
                QVERIFY(QTest::qWaitForWindowExposed(t));
                QTest::qWait(300);
                QProcess::execute("import", {"-window", "root", QDir(shots).filePath("standard_registrations.png")});
            }
            QTest::mouseClick(t->CancelButton, Qt::LeftButton);
        });
        QString out;
        ChooseStandardRegistration("Tabella relativa al cantiere: Ponte", site, "given||||||||", out);
        QVERIFY(seen);
        QCOMPARE(out, QString("given||||||||"));
    }

    // The pick's caption follows the site's own header; OK gives the chosen row's code of
    // the grid clicked last, "Annulla" a blank code.
    void codePick_data() {
        QTest::addColumn<QString>("header");
        QTest::addColumn<bool>("ownCodes");
        QTest::addColumn<bool>("ok");
        QTest::newRow("own codes, OK") << "golden_costbook_Ponte.csc" << true << true;
        QTest::newRow("own codes, Annulla") << "golden_costbook_Ponte.csc" << true << false;
        QTest::newRow("no header: default codes") << "" << false << true;
    }
    void codePick() {
        // The window can list the site's own codes or the default ones; the row's ownCodes says
        // which file is written and which caption is expected.
        QFETCH(QString, header);
        QFETCH(bool, ownCodes);
        QFETCH(bool, ok);
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        const QString site = folder.path("Ponte");
        if (!header.isEmpty()) QVERIFY(WriteFileBytes(site + ".csc", ReadFileBytes(FixturePath(header))));
        const QByteArray codes = ReadFileBytes(FixturePath("golden_costbook_Ponte.cdc"));
        // The same codes go into either the site's file or the default one, so the picked code can
        // be the same in both cases and only the source differs.
        QVERIFY(WriteFileBytes(ownCodes ? site + ".cdc" : folder.path("CodCosti.dat"), codes));
        CostSiteFile = site;
        UseDefaultCostCodes = ownCodes;  // what another site left: the header decides
        WhenModal<TFormpScCmov>([&](TFormpScCmov* w) {
            QCOMPARE(w->windowTitle(), ownCodes ? "Codici Costi del Cantiere: " + site : QString("Codici Costi di Default "));
            // Marks the lower grid, the expenses, as the one clicked last; row 2 of it is U0003,
            // the code OK must return.
            w->lowerClicked = true;
            w->codes.expense.setCurrentCell(2, 0);
            QTest::mouseClick(ok ? w->OkButton : w->CancelButton, Qt::LeftButton);
        });
        QCOMPARE(PickCostCode(), ok ? QString("U0003") : QString());
        // The codes loaded for the pick must be released again, after "Annulla" as well as after
        // OK.
        QVERIFY(CostCodes.empty());
    }

    // "Stampa" of the table: report 28 in the text report, up to the last used row.
    void registrationsPrint() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        // Installed for this test only; it goes when the function returns.
        KeptTextReport view;
        // One letter per report, so 27 of S put the N in the 28th place, the one for report 28.
        ReportRendererChoices = QString(27, QLatin1Char('S')) + QLatin1Char('N');
        const QString site = folder.path("Ponte");
        QVERIFY(WriteFileBytes(site + ".tab", ReadFileBytes(FixturePath("golden_costbook_Ponte.tab"))));
        // Printing finishes inside the click, so "Annulla" can follow at once and end the blocking
        // call below.
        WhenModal<TFormTabSch>([&](TFormTabSch* t) {
            QTest::mouseClick(t->PrintButton, Qt::LeftButton);
            QTest::mouseClick(t->CancelButton, Qt::LeftButton);
        });
        QString out;
        ChooseStandardRegistration("Tabella relativa al cantiere: Ponte", site, "||||||||", out);
        // Exactly one showing: a second would mean that the report was sent twice.
        QCOMPARE(view.shown.size(), 1);
        const QStringList lines = view.shown.first();
        QVERIFY(lines.first().endsWith("Tabella relativa al cantiere: Ponte"));
        const QString text = lines.join('\n');
        // A caption, values of the first row and texts from further down, so a report that stops
        // early is noticed.
        for (const char* t : {"Annotazione", "Nolo gru", "510,00", "Autogru della ditta Rossi", "Acconto", "Ferro a b"})
            QVERIFY2(text.contains(QString::fromUtf8(t)), t);
        QCOMPARE(out, QString("||||||||"));
    }

    // "Codici Costi" from the main window: a code typed, "OK", the site's codes file.
    void codesWindowFromMainWindow() {
        ScriptedDialogs dialogs;
        CostRun run;
        const QString site = run.folder.path("Ponte");
        for (const char* ext : {".cdc", ".csc"})
            QVERIFY(WriteFileBytes(site + ext, ReadFileBytes(FixturePath(QString("golden_costbook_Ponte") + ext))));
        CostSiteFile = site;
        UseDefaultCostCodes = true;  // left by another site: the header says otherwise
        bool closed = false;
        // Set before the menu action is triggered, as that call returns only when the codes window
        // is closed.
        WhenModal<TFormpCodMov>([&](TFormpCodMov* w) {
            QCOMPARE(w->windowTitle(), "Codici Costi " + DisplayFileName(site));
            QCOMPARE(w->ToolLabel->text(), "   Codici Cantiere: " + DisplayFileName(site));
            QVERIFY(w->BulkChangeButton->isEnabled());
            // Gives the keys to the income grid, whose first code cell must become current without
            // a click.
            w->IncomeGrid->setFocus();
            CheckCurrentCell(w->IncomeGrid, 1, CodeCode);
            // The short form has to be completed on leaving the cell, "e1" to "E0001"; Enter then
            // goes on to the description, which the next typing relies on.
            TypeOver(w->IncomeGrid, "e1");
            PressEnter(w->IncomeGrid);
            TypeOver(w->IncomeGrid, "Acconti lavori");
            PressEnter(w->IncomeGrid);
            QCOMPARE(w->editor.income.cell(1, CodeCode), QString("E0001"));
            QTest::mouseClick(w->OkButton, Qt::LeftButton);
            closed = !w->isVisible();
        });
        run.window->MenuAction(Action::CostCodes)->trigger();
        QVERIFY(closed);
        QCOMPARE(dialogs.messages(), QStringList());
        // Compares the whole file, so the expense codes that were not touched must come back
        // unchanged too.
        QCOMPARE(ReadFileBytes(site + ".cdc"), ReadFileBytes(FixturePath("golden_costbook_Ponte_edited.cdc")));
    }

    // "Mese prec" and "Mese att" on 10 January 2025: December 2024 and January 2025 of the
    // current site; without a site, the sheet choice comes first.
    void monthCommandsInJanuary_data() {
        // Starts from January because going back one month also has to change the year.
        QTest::addColumn<bool>("previous");
        QTest::addColumn<bool>("withSite");
        QTest::addColumn<QString>("month");
        QTest::newRow("Mese prec") << true << true << "Dicembre 2024";
        QTest::newRow("Mese att") << false << true << "Gennaio 2025";
        QTest::newRow("Mese prec without a site") << true << false << "Dicembre 2024";
    }
    void monthCommandsInJanuary() {
        QFETCH(bool, previous);
        QFETCH(bool, withSite);
        QFETCH(QString, month);
        ScriptedDialogs dialogs;
        CostRun run;
        // Fixes the date the program takes as today; DecodeToday then has to run so that the
        // stored parts of the date follow the new clock.
        SetDateClock([] { return QDate(2025, 1, 10); });
        DecodeToday();
        const QString site = run.folder.path("Ponte");
        CostSiteFile = withSite ? site : QString();
        QString caption;
        // One handler for both routes. The caption stays empty if the sheet does not open, and the
        // comparison at the end then fails.
        auto onSheet = [&](TFormpScheda* sheet) {
            caption = sheet->windowTitle();
            QTest::mouseClick(sheet->CancelButton, Qt::LeftButton);
        };
        if (withSite) {
            WhenModal<TFormpScheda>(onSheet);
        } else {
            WhenModal<TFormpScSche>([&](TFormpScSche* choice) {
                QTest::keyClicks(choice->SiteBox, site);
                // Set before OK is clicked, since the sheet opens from within that click.
                WhenModal<TFormpScheda>(onSheet);
                QTest::mouseClick(choice->OkButton, Qt::LeftButton);
            });
        }
        run.window->MenuAction(previous ? Action::PreviousMonthSheet : Action::CurrentMonthSheet)->trigger();
        // Comes before the comparisons, because a failed QCOMPARE returns at once and would leave
        // the fixed date to the tests that follow.
        ResetDateState();
        QCOMPARE(caption, "Scheda di " + month + "  -  " + DisplayFileName(site));
        // On the route without a site this shows that the path typed into the choice has become
        // the current one.
        QCOMPARE(CostSiteFile, site);
        QVERIFY(dialogs.shown.isEmpty());
    }

    // "Scelta Cantiere" and "Nuovo Cantiere": the open dialog of site headers, which takes a
    // name that does not exist yet; the site becomes current without ".csc".
    void chooseSiteCommands_data() {
        QTest::addColumn<int>("action");
        QTest::newRow("Scelta Cantiere") << int(Action::ChooseSite);
        QTest::newRow("Nuovo Cantiere") << int(Action::NewSite);
    }
    void chooseSiteCommands() {
        QFETCH(int, action);
        ScriptedDialogs dialogs;
        CostRun run;
        CostSiteFile = run.folder.path("Vecchio");
        // Holds one file for two uses of the command: the first takes it, and the second finds
        // none left, which stands for a cancelled dialog.
        dialogs.openFiles << run.folder.path("Nuovo.csc");
        run.window->MenuAction(Action(action))->trigger();
        QCOMPARE(CostSiteFile, run.folder.path("Nuovo"));
        QCOMPARE(dialogs.fileRequests.size(), 1);
        const FileDialogRequest& request = dialogs.fileRequests.at(0);
        QCOMPARE(request.title, QString("Costi Cantiere"));
        QCOMPARE(request.filter, QString("Costi Cantiere|*.csc"));
        QVERIFY(request.allowNewFile);
        run.window->MenuAction(Action(action))->trigger();  // cancelled: unchanged
        QCOMPARE(CostSiteFile, run.folder.path("Nuovo"));
    }

    // Two of the rows cross the end of the year, one in each direction, where the month wraps
    // between 1 and 12 and the year has to move with it.
    void sheetChoiceSteps_data() {
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("year");
        QTest::addColumn<bool>("next");
        QTest::addColumn<int>("newMonth");
        QTest::addColumn<int>("newYear");
        QTest::newRow("January back to December") << 1 << 2024 << false << 12 << 2023;
        QTest::newRow("December on to January") << 12 << 2024 << true << 1 << 2025;
        QTest::newRow("June back") << 6 << 2024 << false << 5 << 2024;
    }
    void sheetChoiceSteps() {
        QFETCH(int, month);
        QFETCH(int, year);
        QFETCH(bool, next);
        QFETCH(int, newMonth);
        QFETCH(int, newYear);
        TempProgramFolder folder;
        CostMonth = month;
        CostYear = year;
        CostSiteFile = folder.path("Ponte");
        TFormpScSche form;
        // Fills the form from the globals set above; without it the starting month would not be
        // the row's.
        form.preset();
        QCOMPARE(form.chosenMonth(), month);
        QTest::mouseClick(next ? form.NextButton : form.PreviousButton, Qt::LeftButton);
        QCOMPARE(form.chosenMonth(), newMonth);
        QCOMPARE(form.YearBox->value(), newYear);
        QCOMPARE(CostMonth, month);  // nothing changes before OK
    }

    // OK follows the site box as it is typed; a site typed with ".csc" becomes current
    // without it; "Annulla" changes nothing.
    void sheetChoiceSite() {
        TempProgramFolder folder;
        CostMonth = 3;
        CostYear = 2024;
        // With no current site the window opens with an empty box, so OK has to start disabled.
        CostSiteFile.clear();
        WhenModal<TFormpScSche>([&](TFormpScSche* form) {
            QVERIFY(!form->OkButton->isEnabled());
            QTest::keyClicks(form->SiteBox, folder.path("Nuovo.csc"));
            QVERIFY(form->OkButton->isEnabled());
            // The ids count from 0: button 8 is September, which CostMonth holds as 9.
            QTest::mouseClick(form->MonthGroup->button(8), Qt::LeftButton);
            QTest::mouseClick(form->OkButton, Qt::LeftButton);
        });
        QVERIFY(ChooseCostSheet());
        QCOMPARE(CostSiteFile, folder.path("Nuovo"));
        QCOMPARE(CostMonth, 9);
        // A second handler for a second opening; month and site are both changed so that "Annulla"
        // has something to discard.
        WhenModal<TFormpScSche>([&](TFormpScSche* form) {
            QTest::mouseClick(form->MonthGroup->button(0), Qt::LeftButton);
            form->SiteBox->setText("Altro");
            QTest::mouseClick(form->CancelButton, Qt::LeftButton);
        });
        QVERIFY(!ChooseCostSheet());
        QCOMPARE(CostSiteFile, folder.path("Nuovo"));
        QCOMPARE(CostMonth, 9);
    }

    // A sheet opened again (its window's place kept from the first opening) shows the first
    // empty row at the bottom of the grid with as many registrations above it as fit; a short
    // sheet from its first row.
    void reopenedSheetShowsRegistrations_data() {
        // Three rows fit on the grid with room to spare; 40 and 61 are there to bring in
        // scrolling.
        QTest::addColumn<int>("registrations");
        QTest::newRow("3") << 3;
        QTest::newRow("40") << 40;
        QTest::newRow("61") << 61;
    }
    void reopenedSheetShowsRegistrations() {
        QFETCH(int, registrations);
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        CostSiteFile = folder.path("Ponte");
        CostMonth = 5;
        CostYear = 2024;
        std::vector<RecPNCO> regs;
        for (int i = 0; i < registrations; ++i) {
            RecPNCO m;
            // Days run from 1 to 28 and begin again, so they are valid in any month; the 29th
            // registration has day 1.
            m.gg00 = 1 + i % 28;
            m.CMOV = "U0001";
            m.DESCR = QString("Registrazione %1").arg(i + 1);
            m.Qta = 1;
            m.Prz = 10;
            regs.push_back(m);
        }
        QVERIFY(WriteMonthSheet(GetMonthSheetFileName(CostSiteFile, 5, 2024), regs));
        // The first opening has no stored place, the second gets the one kept from it; both must
        // end up showing the same rows.
        for (int opening = 1; opening <= 2; ++opening) {
            TFormpScheda w;
            w.openSheet();
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            QCoreApplication::processEvents();
            // The first empty row comes right after the registrations, and the cursor must be on
            // its day.
            const int current = registrations + 1;
            CheckCurrentCell(w.Grid, current, SheetDay);
            const int height = w.Grid->viewport()->height();
            // Whole rows only, as the division drops a partly visible one. A height of 500 with
            // rows of 20 gives 25, so with 40 registrations rows 17 to 41 must be in sight.
            const int fit = height / w.Grid->rowHeight(0);
            QVERIFY(fit > 5);
            // Rows in the model count from 0 for row 1.
            for (int r = std::max(1, current - fit + 1); r <= current; ++r) {
                const QRect rect = w.Grid->visualRect(w.Grid->model()->index(r - 1, SheetDay));
                QVERIFY2(rect.top() >= 0 && rect.bottom() < height,
                         qPrintable(QString("opening %1, row %2 at %3").arg(opening).arg(r).arg(rect.top())));
            }
            // When everything fits, the row at the top edge must be the first; a sheet scrolled
            // down for no reason would fail here.
            if (current <= fit) QCOMPARE(w.Grid->rowAt(0), 0);
            w.reject();
        }
        QVERIFY(dialogs.messages().isEmpty());
    }

    // A row reached whose annotation the code's description fills ("Riporta nelle annotazioni
    // le descr. dei codici"): closing asks, "Sì" saves the annotation, "No" leaves the file.
    void filledAnnotationSavedOrAsked_data() {
        QTest::addColumn<int>("answer");
        QTest::newRow("Sì") << int(AnswerYes);
        QTest::newRow("No") << int(AnswerNo);
    }
    void filledAnnotationSavedOrAsked() {
        QFETCH(int, answer);
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        dialogs.answers << answer;
        const QString site = folder.path("Ponte");
        QVERIFY(WriteFileBytes(site + ".csc", JoinLines({"Costi Cantieri", "0"})));
        // The description has a part in square brackets, and the annotation is expected as "Nolo
        // gru", without it.
        QVERIFY(WriteFileBytes(site + ".cdc", JoinLines({"U0003", "Nolo gru [ditta Rossi]", "ore", "0", "85"})));
        RecPNCO m;
        // No annotation is set, which is what lets the description fill it.
        m.gg00 = 3;
        m.CMOV = "U0003";
        m.UM = "ore";
        m.Qta = 2;
        m.Prz = 85;
        QVERIFY(WriteMonthSheet(GetMonthSheetFileName(site, 5, 2024), {m}));
        const QByteArray before = ReadFileBytes(GetMonthSheetFileName(site, 5, 2024));
        CostSiteFile = site;
        CostMonth = 5;
        CostYear = 2024;
        CostCopyCodeDescription = true;
        TFormpScheda w;
        w.openSheet();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Reaching the row is enough to fill its annotation; nothing is typed in this test.
        ClickCell(w.Grid, 1, SheetQuantity);
        QCOMPARE(TrimBlanks(w.sheet.grid.cell(1, SheetNote)), QString("Nolo gru"));
        w.reject();
        QCOMPARE(dialogs.messages(), QStringList{"Salvare le modifiche"});
        QVERIFY(!w.isVisible());
        if (answer == AnswerNo) {
            QCOMPARE(ReadFileBytes(GetMonthSheetFileName(site, 5, 2024)), before);
            return;
        }
        FileFault fault;
        QCOMPARE(LoadMonthSheet(GetMonthSheetFileName(site, 5, 2024), true, &fault), 1);
        QCOMPARE(TrimBlanks(Movements[0].DESCR), QString("Nolo gru"));
        FreeMovements();
    }

    // A quantity, price or amount wider than its column's share widens it, the annotations
    // giving the room: shown whole when the sheet opens and once typed.
    void largeFiguresShownWhole() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        CostSiteFile = folder.path("Ponte");
        CostMonth = 5;
        CostYear = 2024;
        RecPNCO m;
        m.gg00 = 3;
        m.CMOV = "U0001";
        // Quantity 100 000 000 at 0,5 makes an expense of fifty million, so the quantity and the
        // amount both need more than their usual width.
        m.Qta = 100000000;
        m.Prz = 0.5;
        QVERIFY(WriteMonthSheet(GetMonthSheetFileName(CostSiteFile, 5, 2024), {m}));
        TFormpScheda w;
        w.openSheet();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const QFontMetrics metrics(w.Grid->font());
        const auto shownWhole = [&](int row, int column) {
            const QString text = w.sheet.grid.cell(row, column);
            // The 6 pixels leave room beside the text, so a column that only just holds the digits
            // does not pass.
            return w.Grid->columnWidth(column) >= metrics.horizontalAdvance(text) + 6;
        };
        QCOMPARE(w.sheet.grid.cell(1, SheetQuantity), QString("100 000 000"));
        QVERIFY(shownWhole(1, SheetQuantity));
        QVERIFY(shownWhole(1, SheetExpense));
        ClickCell(w.Grid, 2, SheetCode);
        // Row 2 needs a code before its price; the short "U1" is enough.
        TypeAndEnter(w.Grid, "U1");
        ClickCell(w.Grid, 2, SheetPrice);
        TypeAndEnter(w.Grid, "1234567,891");
        // The price keeps its three decimals and gets the thousands separators, which makes it
        // wider than what was typed.
        QCOMPARE(w.sheet.grid.cell(2, SheetPrice), QString("1 234 567,891"));
        QVERIFY(shownWhole(2, SheetPrice));
        // The columns still fit the grid.
        int total = 0;
        for (int c = 0; c < SheetColumnCount; ++c) total += w.Grid->columnWidth(c);
        // Allows one pixel per column. A larger sum would mean that the annotations had not given
        // up the room the figures took.
        QVERIFY2(total <= w.Grid->viewport()->width() + SheetColumnCount, qPrintable(QString::number(total)));
        // Lowered so that the sheet goes without a save question, for which no answer is scripted.
        w.sheet.modified = false;
    }

    // Closing follows the modified flag, locked or not: Si saves and closes, No closes,
    // Annulla stays.
    void closingQuestion_data() {
        // The columns asked, closed and written are the expected outcome. In the unmodified row
        // the answer is 0 and is not used, as no question may appear.
        QTest::addColumn<bool>("modify");
        QTest::addColumn<bool>("lock");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<bool>("written");
        QTest::newRow("unmodified") << false << false << 0 << false << true << false;
        QTest::newRow("modified, Si") << true << false << int(AnswerYes) << true << true << true;
        QTest::newRow("modified, No") << true << false << int(AnswerNo) << true << true << false;
        QTest::newRow("modified, Annulla") << true << false << int(AnswerCancel) << true << false << false;
        QTest::newRow("modified then locked, Si") << true << true << int(AnswerYes) << true << true << true;
    }
    void closingQuestion() {
        QFETCH(bool, modify);
        QFETCH(bool, lock);
        QFETCH(int, answer);
        QFETCH(bool, asked);
        QFETCH(bool, closed);
        QFETCH(bool, written);
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        dialogs.answers << answer;
        CostSiteFile = folder.path("Ponte");
        CostMonth = 5;
        CostYear = 2024;
        // The folder has no sheet for this month, so the window starts empty and the file exists
        // afterwards only if the closing saved it.
        TFormpScheda w;
        w.openSheet();
        w.show();
        if (modify) {
            // A day and a code make one registration, enough to mark the sheet modified.
            TypeOver(w.Grid, "3");
            PressEnter(w.Grid);
            TypeOver(w.Grid, "U1");
            PressEnter(w.Grid);
        }
        if (lock) {
            // Locked after the typing on purpose: OK is then disabled, yet closing must still
            // offer to save what was typed before.
            QTest::mouseClick(w.LockBox, Qt::LeftButton);
            QVERIFY(w.sheet.isLocked());
            QVERIFY(!w.OkToolButton->isEnabled());
        }
        w.reject();
        QCOMPARE(!dialogs.shown.isEmpty(), asked);
        if (asked) QCOMPARE(dialogs.shown.at(0).request.message, QString("Salvare le modifiche"));
        // "Annulla" is the one answer that has to leave the window on screen.
        QCOMPARE(!w.isVisible(), closed);
        QCOMPARE(QFileInfo::exists(w.sheet.file()), written);
        // Called directly so that the lock can be checked as a stored preference in each of the
        // five cases.
        w.storePreferences();
        QCOMPARE(CostSheetLocked, lock);
    }

    // The lock disables what edits; "Calcolatrice" works only with a calculator installed,
    // and marks the sheet modified; a damaged sheet stays locked.
    void lockAndCalculator() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        CostSiteFile = folder.path("Ponte");
        CostMonth = 5;
        CostYear = 2024;
        {
            // A window of its own, opened before a calculator is installed and gone before the
            // next one opens with it.
            TFormpScheda w;
            w.openSheet();
            QVERIFY(!w.CalculatorButton->isEnabled());
            QVERIFY(w.TableButton->isEnabled());
            QVERIFY(w.PrintButton->isEnabled() && w.PasteButton->isEnabled());
        }
        // Stands in for the calculator and returns the same result whatever it is given.
        SetGridCalculator([](const QString&) { return QString("12,5"); });
        {
            TFormpScheda w;
            w.openSheet();
            w.show();
            QVERIFY(w.CalculatorButton->isEnabled());
            // Moves the cursor in the sheet's data; the view has to follow before the button is
            // used.
            w.sheet.moveTo(1, SheetQuantity);
            w.Grid->followGridCurrentCell();
            QTest::mouseClick(w.CalculatorButton, Qt::LeftButton);
            QCOMPARE(w.sheet.grid.cell(1, SheetQuantity), QString("12,5"));
            QVERIFY(w.sheet.modified);
            w.sheet.moveTo(1, SheetNote);
            w.sheet.grid.setCell(1, SheetNote, "Nota");
            // On an annotation the result is added after a blank, "Nota" becoming "Nota 12,5"; on
            // the quantity above it was the whole cell.
            w.sheet.applyCalculator();
            QCOMPARE(w.sheet.grid.cell(1, SheetNote), QString("Nota 12,5"));
            QTest::mouseClick(w.LockBox, Qt::LeftButton);
            for (QWidget* b : std::initializer_list<QWidget*>{w.CalculatorButton, w.DeleteButton, w.ReportButton,
                                                              w.CopyRowButton, w.OkToolButton, w.OkButton,
                                                              w.IncomeCodes, w.ExpenseCodes})
                QVERIFY(!b->isEnabled());
            // "Salva" and "Apri" stay usable under the lock, since neither edits the
            // registrations.
            QVERIFY(w.SaveButton->isEnabled() && w.OpenButton->isEnabled());
            w.sheet.modified = false;
        }
        // The calculator is set for the whole program, so it is taken out again before the rest of
        // the test.
        SetGridCalculator({});
        // Three lines that do not make up a whole registration, so the sheet is read as damaged.
        QVERIFY(WriteFileBytes(GetMonthSheetFileName(CostSiteFile, 5, 2024), JoinLines({"1", "U0001", "a"})));
        TFormpScheda w;
        w.openSheet();
        // The box is checked and disabled together, so the user cannot unlock a sheet that was
        // read with damage.
        QVERIFY(w.LockBox->isChecked() && !w.LockBox->isEnabled());
        QVERIFY(!w.OkButton->isEnabled());
        QCOMPARE(dialogs.shown.size(), 1);
        // A lock forced by the damage must not be stored as if the user had chosen it.
        w.storePreferences();
        QVERIFY(!CostSheetLocked);  // the damage is no preference
    }
};

// The moc output is included below because the class with Q_OBJECT is defined in this source file
// and not in a header.
QUIB_TEST_MAIN(TestCostBookWindows)
#include "tst_cost_book_windows.moc"
