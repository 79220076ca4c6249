#include "core/colours.h"
#include "core/dates.h"
#include "core/lookups.h"
#include "core/documents.h"
#include "core/last_session.h"
#include "core/line_file.h"
#include "core/paths.h"
#include "core/rounding.h"
#include "core/safe_save.h"
#include "core/settings.h"
#include "core/text.h"
#include "costbook/cost_codes.h"
#include "costbook/cost_files.h"
#include "costbook/month_sheet.h"
#include "support/file_bytes.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QFileInfo>
#include <QTest>

using namespace quib;
using namespace quib::test;

namespace {

RecPNCO Reg(int day, const QString& code, double q, double p, const QString& note = QString()) {
    RecPNCO r;
    r.gg00 = day;
    r.CMOV = code;
    r.DESCR = note;
    r.Qta = q;
    r.Prz = p;
    return r;
}

// A site in the test's folder with the sheet of the month written from regs.
struct SheetSite {
    TempProgramFolder folder;
    QString site = folder.path("Ponte");
    SheetSite(int month, int year, const std::vector<RecPNCO>& regs = {}) {
        CostSiteFile = site;
        CostMonth = month;
        CostYear = year;
        if (!regs.empty()) WriteMonthSheet(GetMonthSheetFileName(site, month, year), regs);
        // Own codes: U0003 with a bracketed note and defaults, U0001, E0001.
        WriteFileBytes(site + ".csc", JoinLines({"Costi Cantieri", "0"}));
        WriteFileBytes(site + ".cdc", JoinLines({"U0001", "Manodopera", "ore", "8", "25.5", "U0003",
                                                 "Nolo gru [ditta Rossi]", "ore", "0", "85", "E0001", "Acconto",
                                                 "", "1", "0"}));
    }
    QString file() const { return GetMonthSheetFileName(site, CostMonth, CostYear); }
};

// Types text into the current cell and presses Enter, as the window does.
void TypeEnter(MonthSheet& sheet, const QString& text) {
    sheet.setTypedCell(sheet.grid.currentRow(), sheet.grid.currentColumn(), text, Qt::Key_Return);
    sheet.applyKey(Qt::Key_Return);
}

}  // namespace

class TestMonthSheet : public QObject {
    Q_OBJECT

private slots:
    // A month without a file: 150 empty rows, the previous months from the balances, row 1.
    void newMonth() {
        SheetSite s(3, 2024);
        MonthIncome.fill(0);
        MonthIncome[0] = 100;
        MonthExpense[1] = 40.5;
        QVERIFY(SaveSiteFiles(s.site, 2024));
        MonthSheet sheet;
        sheet.open();
        QCOMPARE(sheet.grid.rowCount(), 151);
        QCOMPARE(sheet.grid.currentRow(), 1);
        QCOMPARE(sheet.lastUsedRow(), 0);
        QCOMPARE(sheet.totals.previousIncome, 100.0);
        QCOMPARE(sheet.totals.previousExpense, 40.5);
        QCOMPARE(sheet.totals.monthIncome, 0.0);
        QVERIFY(!sheet.modified);
        QCOMPARE(sheet.caption(), "Scheda di Marzo 2024  -  " + DisplayFileName(s.site));
    }

    // More than 60 registrations: their count plus 150 rows, the current row after them; the
    // registrations sorted by day, a day's own in their order.
    void longSheetAndOrder() {
        std::vector<RecPNCO> regs;
        for (int i = 0; i < 61; ++i) regs.push_back(Reg(28 - i % 28, "U0001", 1, 1, QString::number(i)));
        SheetSite s(2, 2024, regs);
        MonthSheet sheet;
        sheet.open();
        QCOMPARE(sheet.grid.rowCount(), 211);  // the heading included, as the 151 of a short sheet
        QCOMPARE(sheet.grid.currentRow(), 62);
        QCOMPARE(sheet.grid.cell(1, SheetDay), QString("01"));
        QCOMPARE(sheet.grid.cell(1, SheetNote), QString("27"));
        QCOMPARE(sheet.grid.cell(2, SheetNote), QString("55"));
        QCOMPARE(sheet.totals.monthExpense, 61.0);
    }

    // The totals run up to the selected row; an "X" row shows no amount and adds nothing.
    void totalsUpToTheSelectedRow() {
        SheetSite s(1, 2025,
                    {Reg(1, "E0001", 1, 1000), Reg(2, "U0001", 2, 10.25), Reg(3, "X0001", 2, 5), Reg(4, "U0001", 1, 3),
                     Reg(5, "E0001", 1, 7), Reg(6, "U0001", 1, 100)});
        MonthSheet sheet;
        sheet.open();
        QCOMPARE(sheet.totals.monthIncome, 1007.0);
        QCOMPARE(sheet.totals.monthExpense, 123.5);
        QCOMPARE(sheet.grid.cell(3, SheetExpense), QString());
        QCOMPARE(sheet.grid.cell(3, SheetIncome), QString());
        QCOMPARE(sheet.grid.cell(2, SheetExpense), QString("20,50"));
        sheet.moveTo(5, SheetCode);
        QCOMPARE(sheet.totals.monthIncome, 1007.0);
        QCOMPARE(sheet.totals.monthExpense, 23.5);
        sheet.moveTo(2, SheetCode);
        QCOMPARE(sheet.totals.monthIncome, 1000.0);
        QCOMPARE(sheet.totals.monthExpense, 20.5);
        QCOMPARE(sheet.totals.yearBalance(), 979.5);
    }

    // Enter on each kind of cell: what the cell becomes, where the cursor goes, what is said.
    void enterRules_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("cell");
        QTest::addColumn<int>("nextRow");
        QTest::addColumn<int>("nextColumn");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("filled");  // the row reached gets a code's default: modified too
        QTest::newRow("blank day: today's") << 1 << 0 << "" << "10" << 1 << 1 << "" << false;
        QTest::newRow("a day") << 1 << 0 << " 7" << "07" << 1 << 1 << "" << false;
        QTest::newRow("day 29 of February 2024") << 1 << 0 << "29" << "29" << 1 << 1 << "" << false;
        QTest::newRow("day 30 of February: refused") << 1 << 0 << "30" << "30" << 1 << 0 << "Giorno errato" << false;
        QTest::newRow("day not a number") << 1 << 0 << "x" << "x" << 1 << 0 << "Giorno errato" << false;
        QTest::newRow("code padded") << 1 << 1 << "u3" << "U0003" << 1 << 2 << "" << false;
        QTest::newRow("'+' in the code of row 3: row 2's") << 3 << 1 << "+" << "E0001" << 3 << 2 << "" << false;
        QTest::newRow("blank code of row 3: row 2's") << 3 << 1 << "" << "E0001" << 3 << 2 << "" << false;
        QTest::newRow("'+' in the annotation") << 3 << 2 << "+" << "due" << 3 << 3 << "" << false;
        QTest::newRow("quantity rounded") << 1 << 4 << "2,345" << "2,35" << 1 << 5 << "" << false;
        QTest::newRow("quantity not a number") << 1 << 4 << "2a" << "2a" << 1 << 5 << "Numero \"2a\" errato" << false;
        QTest::newRow("price: next row") << 1 << 5 << "3,1" << "3,10" << 2 << 0 << "" << true;
        QTest::newRow("amount column: next row") << 1 << 7 << "" << "" << 2 << 0 << "" << true;
    }
    void enterRules() {
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(QString, typed);
        QFETCH(QString, cell);
        QFETCH(int, nextRow);
        QFETCH(int, nextColumn);
        QFETCH(QString, message);
        SheetSite s(2, 2024);
        SetDateClock([] { return QDate(2024, 2, 10); });
        DecodeToday();
        ScriptedDialogs dialogs;
        MonthSheet sheet;
        sheet.open();
        sheet.grid.setCell(2, SheetCode, "e1");
        sheet.grid.setCell(2, SheetNote, "due");
        sheet.grid.setCell(2, SheetCode, "E0001");
        sheet.moveTo(row, column);
        sheet.modified = false;
        TypeEnter(sheet, typed);
        ResetDateState();
        QCOMPARE(sheet.grid.cell(row, column), cell);
        QCOMPARE(sheet.grid.currentRow(), nextRow);
        QCOMPARE(sheet.grid.currentColumn(), nextColumn);
        QCOMPARE(dialogs.messages().join("|"), message.isEmpty() ? QString() : ErrorText(message));
        // Modified when a text changed, a refused day included: the sheet no longer shows the file;
        // and when the row reached got its code's default quantity (row 2's E0001 its 1).
        QFETCH(bool, filled);
        QCOMPARE(sheet.modified, !typed.isEmpty() || !cell.isEmpty() || filled);
        if (filled) QCOMPARE(sheet.grid.cell(2, SheetQuantity), QString("1"));
    }

    // A code's defaults fill the blank cells of its row when the cursor reaches it; the
    // description goes into a blank annotation without its bracketed note.
    void codeDefaults() {
        SheetSite s(12, 2024);
        MonthSheet sheet;
        sheet.open();
        CostCopyCodeDescription = true;
        TypeEnter(sheet, "3");
        TypeEnter(sheet, "u3");
        QCOMPARE(sheet.grid.cell(1, SheetNote), QString("Nolo gru "));
        QCOMPARE(sheet.grid.cell(1, SheetUnit), QString("ore"));
        QCOMPARE(sheet.grid.cell(1, SheetQuantity), QString());
        QCOMPARE(sheet.grid.cell(1, SheetPrice), QString("85,00"));
        QCOMPARE(sheet.expenseDescription, QString("Nolo gru [ditta Rossi]"));
        QCOMPARE(sheet.incomeDescription, QString());
        TypeEnter(sheet, QString());  // annotation
        TypeEnter(sheet, QString());  // unit
        TypeEnter(sheet, "6");
        QCOMPARE(sheet.grid.cell(1, SheetExpense), QString("510,00"));
        sheet.moveTo(1, SheetNote);
        sheet.reportDescription();
        QCOMPARE(sheet.grid.cell(1, SheetNote), QString("Nolo gru    Nolo gru"));
        // Typed values are kept; an unknown code shows nothing and fills nothing.
        sheet.grid.setCell(2, SheetCode, "U0009");
        sheet.moveTo(2, SheetNote);
        QCOMPARE(sheet.expenseDescription, QString());
        QCOMPARE(sheet.grid.cell(2, SheetNote), QString());
        // Without the option the annotation stays blank.
        CostCopyCodeDescription = false;
        sheet.grid.setCell(3, SheetCode, "U0001");
        sheet.moveTo(3, SheetNote);
        QCOMPARE(sheet.grid.cell(3, SheetNote), QString());
        QCOMPARE(sheet.grid.cell(3, SheetQuantity), QString("8"));
        CostCopyCodeDescription = true;
        // A description picked from the list puts its code in the row, with its amount.
        sheet.moveTo(4, SheetDay);
        sheet.chooseDescription("Acconto");
        QCOMPARE(sheet.grid.cell(4, SheetCode), QString("E0001"));
        QCOMPARE(sheet.incomeDescription, QString("Acconto"));
        QCOMPARE(sheet.grid.cell(4, SheetQuantity), QString("1"));
        QCOMPARE(sheet.grid.cell(4, SheetIncome), QString());  // no price: no amount
    }

    // Reaching a saved row whose code has defaults fills its blank annotation (when asked) and
    // unit: the sheet is modified and the save keeps what is shown. A locked sheet shows the
    // code's description and fills nothing.
    void filledCellsMarkTheSheet_data() {
        QTest::addColumn<bool>("copy");  // "Riporta nelle annotazioni le descr. dei codici"
        QTest::addColumn<bool>("locked");
        QTest::addColumn<QString>("note");
        QTest::addColumn<QString>("unit");
        QTest::newRow("annotation and unit") << true << false << "Nolo gru" << "ore";
        QTest::newRow("unit only") << false << false << "" << "ore";
        QTest::newRow("locked") << true << true << "" << "";
    }
    void filledCellsMarkTheSheet() {
        QFETCH(bool, copy);
        QFETCH(bool, locked);
        QFETCH(QString, note);
        QFETCH(QString, unit);
        SheetSite s(6, 2024, {Reg(3, "U0003", 2, 85), Reg(4, "U0001", 1, 25.5, "Ore di lunedì")});
        ScriptedDialogs dialogs;
        CostCopyCodeDescription = copy;
        MonthSheet sheet;
        sheet.locked = locked;
        sheet.open();
        QCOMPARE(sheet.grid.currentRow(), 3);
        QVERIFY(!sheet.modified);
        sheet.moveTo(1, SheetDay);
        QCOMPARE(sheet.expenseDescription, QString("Nolo gru [ditta Rossi]"));
        QCOMPARE(TrimBlanks(sheet.grid.cell(1, SheetNote)), note);
        QCOMPARE(sheet.grid.cell(1, SheetUnit), unit);
        // The other row keeps its annotation; its unit is filled too.
        sheet.moveTo(2, SheetDay);
        QCOMPARE(sheet.grid.cell(2, SheetNote), QString("Ore di lunedì"));
        QCOMPARE(sheet.modified, !locked);
        if (locked) return;
        QVERIFY(sheet.save());
        FileFault fault;
        QCOMPARE(LoadMonthSheet(s.file(), true, &fault), 2);
        QCOMPARE(TrimBlanks(Movements[0].DESCR), note);
        QCOMPARE(Movements[0].UM, unit);
        QCOMPARE(Movements[1].UM, QString("ore"));
        FreeMovements();
        QVERIFY(dialogs.messages().isEmpty());
    }

    // "Copia riga" duplicates the current row into the next and moves the rows below down;
    // a row holding only an annotation moves too, and a full grid grows rather than losing a row.
    void copyRow_data() {
        QTest::addColumn<int>("rows");  // registration rows of the grid
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("grownRows");
        QTest::newRow("in the middle") << 150 << 1 << 150;
        QTest::newRow("the last used row") << 150 << 3 << 150;
        QTest::newRow("a full grid grows") << 3 << 1 << 4;
    }
    void copyRow() {
        QFETCH(int, rows);
        QFETCH(int, current);
        QFETCH(int, grownRows);
        SheetSite s(5, 2024);
        MonthSheet sheet;
        sheet.open();
        sheet.grid.setRowCount(rows + 1);
        sheet.grid.setCell(1, SheetCode, "U0001");
        sheet.grid.setCell(2, SheetCode, "E0001");
        sheet.grid.setCell(3, SheetNote, "solo nota");
        sheet.moveTo(current, SheetCode);
        sheet.modified = false;
        const QStringList before{sheet.grid.cell(1, SheetCode) + sheet.grid.cell(1, SheetNote),
                                 sheet.grid.cell(2, SheetCode) + sheet.grid.cell(2, SheetNote),
                                 sheet.grid.cell(3, SheetCode) + sheet.grid.cell(3, SheetNote)};
        sheet.copyCurrentRow();
        QVERIFY(sheet.modified);
        QCOMPARE(sheet.grid.rowCount(), grownRows + 1);
        QStringList after;
        for (int r = 1; r <= 4; ++r) after << sheet.grid.cell(r, SheetCode) + sheet.grid.cell(r, SheetNote);
        QStringList expected = before;
        expected.insert(current, before.at(current - 1));
        QCOMPARE(after, expected);
    }

    void clearRow() {
        SheetSite s(5, 2024, {Reg(1, "E0001", 1, 5), Reg(2, "U0001", 1, 2)});
        MonthSheet sheet;
        sheet.open();
        sheet.moveTo(1, SheetNote);
        sheet.clearCurrentRow();
        for (int c = 0; c < SheetColumnCount; ++c) QCOMPARE(sheet.grid.cell(1, c), QString());
        QCOMPARE(sheet.grid.cell(2, SheetCode), QString("U0001"));  // rows do not move
        QCOMPARE(sheet.totals.monthIncome, 0.0);
        QVERIFY(sheet.modified);
    }

    // Saving writes the registrations as shown and the month's totals, as the sums of the
    // rounded amounts, into the balances; "X" adds nothing; an annotation alone is an expense.
    void saveWritesSheetAndBalances() {
        SheetSite s(4, 2024);
        MonthSheet sheet;
        sheet.open();
        auto row = [&](int r, const char* day, const char* code, const char* note, const char* q, const char* p) {
            sheet.grid.setCell(r, SheetDay, day);
            sheet.grid.setCell(r, SheetCode, code);
            sheet.grid.setCell(r, SheetNote, note);
            sheet.grid.setCell(r, SheetQuantity, q);
            sheet.grid.setCell(r, SheetPrice, p);
        };
        row(1, "", "E0001", "", "1", "10000");
        row(3, "02", "U0002", "", "8", "91,1256");
        row(4, "03", "X0001", "", "2", "5");
        row(5, "04", "", "solo nota", "1", "0,5");
        row(6, "05", "", "", "", "");  // a day and a unit only: not a registration
        sheet.grid.setCell(6, SheetUnit, "m");
        sheet.modified = true;
        QVERIFY(sheet.save());
        QVERIFY(!sheet.modified);
        QCOMPARE(ReadFileBytes(s.file()),
                 JoinLines({"0", "E0001", "", "", " 1.00000000000000E+0000", " 1.00000000000000E+0004",
                            "2", "U0002", "", "", " 8.00000000000000E+0000", " 9.11256000000000E+0001",
                            "3", "X0001", "", "", " 2.00000000000000E+0000", " 5.00000000000000E+0000",
                            "4", "", "solo nota", "", " 1.00000000000000E+0000", " 5.00000000000000E-0001"}));
        QCOMPARE(MonthIncome[3], 10000.0);
        QCOMPARE(MonthExpense[3], 729.5);  // 729.0048 shown as 729,00, plus 0,50
        LoadSiteFiles(s.site, 2024, false);
        QCOMPARE(MonthExpense[3], 729.5);
    }

    // Another copy of the program saved the sheet after this one opened it: "Salva" asks, and
    // "No" leaves the file as the other saved it and the sheet as it is, unsaved.
    void saveOverASheetAnotherCopyChanged() {
        SheetSite s(6, 2024, {Reg(1, "U0001", 1, 3)});
        ScriptedDialogs dialogs;
        MonthSheet sheet;
        sheet.open();
        const QByteArray others = ReadFileBytes(s.file()).replace("U0001", "U0003");
        QVERIFY(WriteFileBytes(s.file(), others));
        sheet.moveTo(2, 0);
        TypeEnter(sheet, "2");
        QVERIFY(sheet.modified);
        dialogs.answers << AnswerNo;
        QVERIFY(!sheet.save());
        QCOMPARE(dialogs.messages(),
                 QStringList{QStringLiteral("La scheda «%1» è stata modificata da un altro programma dopo "
                                            "l'apertura. Sovrascriverla?")
                                 .arg(QFileInfo(s.file()).fileName())});
        QCOMPARE(ReadFileBytes(s.file()), others);
        QVERIFY(sheet.modified);
    }

    // A sheet whose rows are all blank is deleted and its month stored as 0.
    void saveBlankSheetDeletesIt() {
        SheetSite s(6, 2024, {Reg(1, "U0001", 1, 3)});
        MonthExpense[5] = 3;
        MonthSheet sheet;
        sheet.open();
        sheet.moveTo(1, 0);
        sheet.clearCurrentRow();
        QVERIFY(sheet.save());
        QVERIFY(!QFileInfo::exists(s.file()));
        LoadSiteFiles(s.site, 2024, false);
        QCOMPARE(MonthExpense[5], 0.0);
        QVERIFY(QFileInfo::exists(s.site + ".S24"));
    }

    // The save stops before writing anything, naming the row, on a day not of the month or
    // a number that does not read; the sheet stays modified.
    void saveStopsOnBadRows_data() {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("31 of April") << int(SheetDay) << "31" << "Data errata alla riga 2";
        QTest::newRow("a negative day") << int(SheetDay) << "-1" << "Data errata alla riga 2";
        QTest::newRow("a day that is no number") << int(SheetDay) << "1a" << "Data errata alla riga 2";
        QTest::newRow("a quantity") << int(SheetQuantity) << "tre" << "Dati numerici errati alla riga 2";
        QTest::newRow("a price") << int(SheetPrice) << "1,2,3" << "Dati numerici errati alla riga 2";
        // Counted on screen, it would be lost by the file.
        QTest::newRow("quantity and price only") << int(SheetCode) << ""
                                                 << "Registrazione senza codice né annotazione alla riga 2";
        // Past the bound of one registration: the quantity itself, or 300 000 000 x 4.
        QTest::newRow("a quantity past the bound") << int(SheetQuantity) << "1000000000"
                                                   << "Quantità oltre 999 999 999,99 alla riga 2";
        QTest::newRow("an amount past the bound") << int(SheetQuantity) << "300000000"
                                                  << "Importo oltre 999 999 999,99 alla riga 2";
    }
    void saveStopsOnBadRows() {
        QFETCH(int, column);
        QFETCH(QString, text);
        QFETCH(QString, message);
        SheetSite s(4, 2024, {Reg(1, "U0001", 1, 3), Reg(2, "U0001", 1, 4)});
        ScriptedDialogs dialogs;
        const QByteArray before = ReadFileBytes(s.file());
        MonthSheet sheet;
        sheet.open();
        sheet.grid.setCell(2, column, text);
        sheet.modified = true;
        QVERIFY(!sheet.save());
        QVERIFY(sheet.modified);
        QCOMPARE(ReadFileBytes(s.file()), before);
        QVERIFY(!QFileInfo::exists(s.site + ".S24"));
        QCOMPARE(dialogs.shown.size(), 1);
        QVERIFY2(dialogs.messages().at(0).startsWith(ErrorText(message)), qPrintable(dialogs.messages().at(0)));
    }

    // A file row with a quantity and a price but neither code nor annotation: the sheet shows
    // it under "Uscite", so its save is refused by row and the file keeps its bytes.
    void fileRowWithoutCodeIsNotDropped() {
        SheetSite s(3, 2024);
        ScriptedDialogs dialogs;
        QVERIFY(WriteFileBytes(s.file(), ReadFileBytes(FixturePath("cost_sheet-row-without-code.324"))));
        const QByteArray before = ReadFileBytes(s.file());
        MonthSheet sheet;
        sheet.open();
        QCOMPARE(sheet.grid.cell(2, SheetExpense), QString("2 000,00"));
        QCOMPARE(sheet.totals.monthExpense, 2240.0);  // 8 x 30 + 2 x 1000
        sheet.modified = true;
        QVERIFY(!sheet.save());
        QVERIFY(sheet.modified);
        QCOMPARE(dialogs.messages(),
                 QStringList{ErrorText("Registrazione senza codice né annotazione alla riga 2: la scheda non è stata salvata")});
        QCOMPARE(ReadFileBytes(s.file()), before);
        QVERIFY(!QFileInfo::exists(s.site + ".S24"));
        // A row with only a day or a unit is no registration and stays out of the file.
        sheet.grid.setCell(2, SheetQuantity, QString());
        sheet.grid.setCell(2, SheetPrice, QString());
        sheet.grid.setCell(2, SheetExpense, QString());
        QVERIFY(sheet.save());
        FileFault fault;
        QCOMPARE(LoadMonthSheet(s.file(), true, &fault), 1);
    }

    // A price (so an amount) past 999 999 999,99 is refused when its cell is left, naming the
    // figure: the cursor stays, no amount is shown or added.
    void amountBoundOnLeaving_data() {
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("expense");
        QTest::addColumn<QString>("message");
        QTest::newRow("999 999 999,99: taken") << "999999999,99" << "999 999 999,99" << "";
        QTest::newRow("a cent more: refused") << "1000000000" << "" << "Prezzo oltre 999 999 999,99 alla riga 1";
        QTest::newRow("negative, past the bound") << "-1000000000" << "" << "Prezzo oltre 999 999 999,99 alla riga 1";
    }
    void amountBoundOnLeaving() {
        QFETCH(QString, price);
        QFETCH(QString, expense);
        QFETCH(QString, message);
        SheetSite s(4, 2024);
        ScriptedDialogs dialogs;
        MonthSheet sheet;
        sheet.open();
        sheet.moveTo(1, SheetCode);
        TypeEnter(sheet, "U1");
        sheet.moveTo(1, SheetQuantity);
        TypeEnter(sheet, "1");
        TypeEnter(sheet, price);
        QCOMPARE(sheet.grid.cell(1, SheetExpense), expense);
        QCOMPARE(dialogs.messages(), message.isEmpty() ? QStringList() : QStringList{ErrorText(message)});
        QCOMPARE(sheet.grid.currentRow(), message.isEmpty() ? 2 : 1);
        QCOMPARE(sheet.totals.monthExpense, message.isEmpty() ? 999999999.99 : 0.0);
    }

    // An amount typed into "Uscite" or "Entrate" on a row of day and annotation: the file
    // keeps quantity and price, so the amount becomes the blank one of them (quantity 1 when
    // both are blank) when the product gives it back; otherwise the cell gets the row's own
    // amount back and the message says why, the cursor staying. The save keeps what is shown.
    void typedAmount_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("price");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("quantityAfter");
        QTest::addColumn<QString>("priceAfter");
        QTest::addColumn<QString>("expense");
        QTest::addColumn<QString>("income");
        QTest::addColumn<QString>("message");
        const int out = SheetExpense, in = SheetIncome;
        QTest::newRow("no code, no figures: 1 x amount") << "" << "" << "" << out << "1234,5" << "1" << "1 234,50"
                                                         << "1 234,50" << "" << "";
        QTest::newRow("income code: 1 x amount") << "E0009" << "" << "" << in << "5000" << "1" << "5 000,00" << ""
                                                 << "5 000,00" << "";
        QTest::newRow("negative amount") << "U0009" << "" << "" << out << "-12,3" << "1" << "-12,30" << "-12,30"
                                         << "" << "";
        QTest::newRow("quantity 4: price 25,50") << "U0009" << "4" << "" << out << "102" << "4" << "25,50"
                                                 << "102,00" << "" << "";
        QTest::newRow("price 85: quantity 2") << "U0009" << "" << "85" << out << "170" << "2" << "85,00" << "170,00"
                                              << "" << "";
        QTest::newRow("price 3: 10,00 no product") << "U0009" << "" << "3" << out << "10" << "" << "3,00" << ""
                                                   << "" << "Importo diverso da quantità per prezzo alla riga 1: "
                                                            "modificare la quantità o il prezzo";
        QTest::newRow("both filled: the product stays") << "U0009" << "2" << "10" << out << "25" << "2" << "10,00"
                                                        << "20,00" << "" << "Importo diverso da quantità per prezzo "
                                                                            "alla riga 1: modificare la quantità o il prezzo";
        QTest::newRow("emptied with both filled") << "U0009" << "2" << "10" << out << "" << "2" << "10,00" << "20,00"
                                                  << "" << "Importo diverso da quantità per prezzo alla riga 1: "
                                                           "modificare la quantità o il prezzo";
        QTest::newRow("the same amount again") << "U0009" << "2" << "10" << out << "20" << "2" << "10,00" << "20,00"
                                               << "" << "";
        QTest::newRow("Entrate with an expense code") << "U0009" << "" << "" << in << "50" << "" << "" << "" << ""
                                                      << "Entrate solo con un codice di entrata (E) alla riga 1";
        QTest::newRow("Entrate without code") << "" << "" << "" << in << "50" << "" << "" << "" << ""
                                              << "Entrate solo con un codice di entrata (E) alla riga 1";
        QTest::newRow("Uscite with an income code") << "E0009" << "" << "" << out << "50" << "" << "" << "" << ""
                                                    << "Uscite solo con un codice di uscita alla riga 1";
        QTest::newRow("a comment code") << "X0001" << "" << "" << out << "50" << "" << "" << "" << ""
                                        << "Nessun importo con un codice di commento (X) alla riga 1";
        QTest::newRow("not a number") << "U0009" << "" << "" << out << "12a" << "" << "" << "" << ""
                                      << "Numero \"12a\" errato";
        QTest::newRow("past the bound") << "U0009" << "" << "" << out << "1000000000" << "" << "" << "" << ""
                                        << "Importo oltre 999 999 999,99 alla riga 1";
    }
    void typedAmount() {
        QFETCH(QString, code);
        QFETCH(QString, quantity);
        QFETCH(QString, price);
        QFETCH(int, column);
        QFETCH(QString, typed);
        QFETCH(QString, quantityAfter);
        QFETCH(QString, priceAfter);
        QFETCH(QString, expense);
        QFETCH(QString, income);
        QFETCH(QString, message);
        SheetSite s(4, 2024);
        ScriptedDialogs dialogs;
        MonthSheet sheet;
        sheet.open();
        sheet.grid.setCell(1, SheetDay, "05");
        sheet.grid.setCell(1, SheetCode, code);
        sheet.grid.setCell(1, SheetNote, "Fattura 12");
        sheet.grid.setCell(1, SheetQuantity, quantity);
        sheet.grid.setCell(1, SheetPrice, price);
        sheet.computeRowAmounts(1);
        sheet.moveTo(1, column);
        TypeEnter(sheet, typed);
        QCOMPARE(sheet.grid.cell(1, SheetQuantity), quantityAfter);
        QCOMPARE(sheet.grid.cell(1, SheetPrice), priceAfter);
        QCOMPARE(sheet.grid.cell(1, SheetExpense), expense);
        QCOMPARE(sheet.grid.cell(1, SheetIncome), income);
        QCOMPARE(dialogs.messages(), message.isEmpty() ? QStringList() : QStringList{ErrorText(message)});
        QCOMPARE(sheet.grid.currentRow(), message.isEmpty() ? 2 : 1);
        // What is shown is what the file and the month's totals keep.
        dialogs.clear();
        QVERIFY(sheet.save());
        QCOMPARE(dialogs.messages(), QStringList());
        MonthSheet again;
        again.open();
        QCOMPARE(again.grid.cell(1, SheetExpense), expense);
        QCOMPARE(again.grid.cell(1, SheetIncome), income);
        LoadSiteFiles(s.site, 2024, false);
        QCOMPARE(FormatNumber(12, true, MonthExpense[3]), expense);
        QCOMPARE(FormatNumber(12, true, MonthIncome[3]), income);
    }

    // "Tabella": a registration of the table with an amount but no quantity or price goes in
    // as that amount typed (quantity 1 x price); one the row cannot hold is said, not dropped.
    void tableAmountIntoRow_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("expense");
        QTest::addColumn<QString>("income");
        QTest::addColumn<QString>("quantityAfter");
        QTest::addColumn<QString>("priceAfter");
        QTest::addColumn<QString>("expenseAfter");
        QTest::addColumn<QString>("incomeAfter");
        QTest::addColumn<QString>("message");
        QTest::newRow("income alone") << "E0009" << "" << "" << "" << "1500" << "1" << "1 500,00" << ""
                                      << "1 500,00" << "";
        QTest::newRow("expense alone") << "U0009" << "" << "" << "80,25" << "" << "1" << "80,25" << "80,25" << ""
                                       << "";
        QTest::newRow("quantity and price as written") << "U0009" << "3" << "2,5" << "7,50" << "" << "3" << "2,50"
                                                       << "7,50" << "" << "";
        QTest::newRow("an amount the figures do not give") << "U0009" << "3" << "2,5" << "9" << "" << "3" << "2,50"
                                                           << "7,50" << ""
                                                           << "Importo diverso da quantità per prezzo alla riga 1: "
                                                              "modificare la quantità o il prezzo";
        QTest::newRow("income under an expense code") << "U0009" << "" << "" << "" << "40" << "" << "" << "" << ""
                                                      << "Entrate solo con un codice di entrata (E) alla riga 1";
    }
    void tableAmountIntoRow() {
        QFETCH(QString, code);
        QFETCH(QString, quantity);
        QFETCH(QString, price);
        QFETCH(QString, expense);
        QFETCH(QString, income);
        QFETCH(QString, quantityAfter);
        QFETCH(QString, priceAfter);
        QFETCH(QString, expenseAfter);
        QFETCH(QString, incomeAfter);
        QFETCH(QString, message);
        SheetSite s(4, 2024);
        ScriptedDialogs dialogs;
        MonthSheet sheet;
        sheet.open();
        sheet.moveTo(1, SheetDay);
        RegistrationFields f;
        f[RegNote] = "Dalla tabella";
        f[RegDay] = "9";
        f[RegCode] = code;
        f[RegQuantity] = quantity;
        f[RegPrice] = price;
        f[RegExpense] = expense;
        f[RegIncome] = income;
        QVERIFY(sheet.takeRegistration(sheet.rowAsRegistrationLine(1), RegistrationLine(f)));
        QCOMPARE(sheet.grid.cell(1, SheetQuantity), quantityAfter);
        QCOMPARE(sheet.grid.cell(1, SheetPrice), priceAfter);
        QCOMPARE(sheet.grid.cell(1, SheetExpense), expenseAfter);
        QCOMPARE(sheet.grid.cell(1, SheetIncome), incomeAfter);
        QCOMPARE(dialogs.messages(), message.isEmpty() ? QStringList() : QStringList{ErrorText(message)});
    }

    // A write that fails keeps the old sheet, names the file and leaves the sheet modified.
    void failedSaveKeepsTheOldSheet() {
        SheetSite s(4, 2024, {Reg(1, "U0001", 1, 3)});
        ScriptedDialogs dialogs;
        const QByteArray before = ReadFileBytes(s.file());
        MonthSheet sheet;
        sheet.open();
        sheet.grid.setCell(1, SheetQuantity, "2");
        sheet.modified = true;
        SafeSaveFaultHook = [](const QString&) { return false; };
        const bool saved = sheet.save();
        SafeSaveFaultHook = nullptr;
        QVERIFY(!saved);
        QVERIFY(sheet.modified);
        QCOMPARE(ReadFileBytes(s.file()), before);
        QCOMPARE(dialogs.shown.size(), 1);
        QVERIFY(dialogs.messages().at(0).contains("Nel salvataggio scheda [" + ToSlashes(s.file()) + "]"));
        QVERIFY(!QFileInfo::exists(s.site + ".S24"));  // the totals wait for the sheet
    }

    // A damaged sheet opens locked, named with its line, and nothing saves it.
    void damagedSheetOpensLocked_data() {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<int>("faultLine");
        QTest::newRow("cut mid-registration") << QStringList{"1", "U0001", "a", "", "1", "2", "2", "U0001"} << 7;
        QTest::newRow("a bad number") << QStringList{"1", "U0001", "a", "", "1", "2,5"} << 6;
    }
    void damagedSheetOpensLocked() {
        QFETCH(QStringList, lines);
        QFETCH(int, faultLine);
        SheetSite s(4, 2024);
        ScriptedDialogs dialogs;
        const QByteArray bytes = JoinLines(lines);
        QVERIFY(WriteFileBytes(s.file(), bytes));
        MonthSheet sheet;
        sheet.open();
        QVERIFY(sheet.damaged());
        QVERIFY(sheet.isLocked());
        QCOMPARE(dialogs.shown.size(), 1);
        QVERIFY(dialogs.messages().at(0).contains("[" + ToSlashes(s.file()) + "], riga " + QString::number(faultLine)));
        QVERIFY(!sheet.setTypedCell(1, SheetNote, "x"));
        QVERIFY(!sheet.applyKey(Qt::Key_Return));
        sheet.copyCurrentRow();
        QVERIFY(!sheet.modified);
        QVERIFY(!sheet.save());
        QCOMPARE(ReadFileBytes(s.file()), bytes);
    }

    // The sheet's look: text by column and code, bands of white and HighlightRows2, the day
    // column 24 steps darker, quantity and price 12; the current row in its own colour.
    void cellLook_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("highlight");
        QTest::addColumn<QColor>("text");
        QTest::addColumn<int>("band");  // 1 white, 2 HighlightRows2, 0 the current row
        QTest::addColumn<int>("shade");
        QTest::addColumn<bool>("right");
        QTest::newRow("income code") << 1 << int(SheetNote) << true << QColor(0, 128, 0) << 1 << 0 << false;
        QTest::newRow("expense code, even row") << 2 << int(SheetCode) << true << QColor(255, 0, 0) << 2 << 0 << false;
        QTest::newRow("comment code") << 3 << int(SheetNote) << true << QColor(0, 0, 0) << 1 << 0 << false;
        QTest::newRow("without highlighting") << 2 << int(SheetNote) << false << QColor(0, 0, 0) << 2 << 0 << false;
        QTest::newRow("Uscite always red") << 1 << int(SheetExpense) << false << QColor(255, 0, 0) << 1 << 0 << false;
        QTest::newRow("Entrate always green") << 2 << int(SheetIncome) << true << QColor(0, 128, 0) << 2 << 0 << false;
        QTest::newRow("day darker") << 2 << int(SheetDay) << true << QColor(255, 0, 0) << 2 << -24 << false;
        QTest::newRow("quantity shaded, right") << 1 << int(SheetQuantity) << true << QColor(0, 128, 0) << 1 << -12 << true;
        QTest::newRow("price shaded") << 3 << int(SheetPrice) << true << QColor(0, 0, 0) << 1 << -12 << false;
        QTest::newRow("unit right") << 3 << int(SheetUnit) << true << QColor(0, 0, 0) << 1 << 0 << true;
        QTest::newRow("current row") << 4 << int(SheetNote) << true << QColor(0, 0, 0) << 0 << 0 << false;
    }
    void cellLook() {
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(bool, highlight);
        QFETCH(QColor, text);
        QFETCH(int, band);
        QFETCH(int, shade);
        QFETCH(bool, right);
        SheetSite s(4, 2024, {Reg(1, "E0001", 1, 5), Reg(2, "U0001", 1, 2), Reg(3, "X0001", 1, 2)});
        CostHighlightRows = highlight;
        MonthSheet sheet;
        sheet.open();
        const CellStyle style = sheet.grid.styleOf(row, column);
        CostHighlightRows = true;
        QCOMPARE(style.text, text);
        const QColor base = band == 0 ? CurrentRowColour : band == 1 ? QColor(Qt::white) : QColor(Colours.HighlightRows2);
        QCOMPARE(style.background, shade == 0 ? base : ShadeColor(base, shade));
        QCOMPARE(style.align, right ? CellAlign::Right : CellAlign::Left);
        QCOMPARE(style.margin, right ? 3 : 2);
        QVERIFY(!sheet.grid.styleOf(0, column).ownDrawing);  // the heading keeps its look
    }

    // The adder: each selection adds the row's income less its expense.
    void adder() {
        SheetSite s(4, 2024, {Reg(1, "E0001", 1, 100), Reg(2, "U0001", 1, 30.25)});
        MonthSheet sheet;
        sheet.open();
        sheet.adderOn = true;
        sheet.moveTo(1, 0);
        sheet.moveTo(2, 0);
        sheet.moveTo(2, 0);  // the same cell again: nothing more
        QCOMPARE(sheet.adderText, QString("69,75"));
    }
};

QUIB_TEST_GUILESS_MAIN(TestMonthSheet)
#include "tst_month_sheet.moc"
