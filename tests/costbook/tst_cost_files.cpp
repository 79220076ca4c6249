/*
 * Tests the file side of a site's cost ledger with Qt Test: names built from a site path, month
 * and year, the parsing and writing of line-based sheets and code lists, sorting, totals, and the
 * loading and saving of a year. Parsing tests pass lines in memory, while tests on disk work under
 * a TempProgramFolder and mostly read messages through ScriptedDialogs. Loads leave their results
 * in globals such as Movements, CostCodes, MonthIncome and MonthExpense, and the checks read them
 * there. A slot ending in _data supplies the rows for the slot of the same name.
 */
#include "core/documents.h"
#include "core/last_session.h"
#include "core/line_file.h"
#include "core/paths.h"
#include "core/safe_save.h"
#include "costbook/cost_files.h"
#include "costbook/cost_state.h"
#include "support/file_bytes.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QFileInfo>
#include <QTest>

using namespace quib;
using namespace quib::test;

namespace {

// Expected file content as bytes, so that a comparison with ReadFileBytes covers the line ends as
// well as the text.
QByteArray CostLines(const QStringList& lines) { return JoinLines(lines); }

// Six lines of one registration with plain reals.
QStringList Registration(const QString& day, const QString& code, const QString& note, const QString& unit,
                         const QString& q, const QString& p) {
    return {day, code, note, unit, q, p};
}

}  // namespace

// Qt Test runs the slots one after another in the same process, so a global changed by one slot
// outlives it unless something resets it.
class TestCostFiles : public QObject {
    Q_OBJECT

private slots:
    // The sheet extension is one character for the month and two digits for the year. Months 1 to
    // 9 are their digit, 10 to 12 are A to C, and anything else gives 0, so October 2024 is "A24".
    // Balances use S in place of the month, one file for the year.
    void fileNames_data() {
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("year");
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<QString>("balances");
        QTest::newRow("March 2024") << 3 << 2024 << "/L/Ponte.324" << "/L/Ponte.S24";
        QTest::newRow("October: a letter") << 10 << 2024 << "/L/Ponte.A24" << "/L/Ponte.S24";
        QTest::newRow("December") << 12 << 2009 << "/L/Ponte.C09" << "/L/Ponte.S09";
        QTest::newRow("2000 gives 00") << 1 << 2000 << "/L/Ponte.100" << "/L/Ponte.S00";
        // Only the last two digits of the year enter the name, so years a century apart meet in
        // the same file.
        QTest::newRow("2100 shares it") << 1 << 2100 << "/L/Ponte.100" << "/L/Ponte.S00";
        QTest::newRow("a month out of range: 0") << 13 << 2024 << "/L/Ponte.024" << "/L/Ponte.S24";
        QTest::newRow("month 0") << 0 << 2024 << "/L/Ponte.024" << "/L/Ponte.S24";
    }
    void fileNames() {
        QFETCH(int, month);
        QFETCH(int, year);
        QFETCH(QString, sheet);
        QFETCH(QString, balances);
        QCOMPARE(GetMonthSheetFileName("/L/Ponte", month, year), sheet);
        QCOMPARE(GetBalancesFileName("/L/Ponte", year), balances);
    }

    // Only ".csc" is the site's extension: a site named with a point keeps its own codes and
    // registrations apart from the site without it.
    void siteNamesKeepTheirPoints_data() {
        // The header extension is removed whatever its case, and nothing else is: "Ponte.v2.csc"
        // loses ".csc" and keeps ".v2", and the codes name is then appended to that whole string.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("site");
        QTest::addColumn<QString>("codes");
        QTest::newRow("header chosen") << "/L/Ponte.csc" << "/L/Ponte" << "/L/Ponte.cdc";
        QTest::newRow("header in capitals") << "/L/Ponte.CSC" << "/L/Ponte" << "/L/Ponte.cdc";
        QTest::newRow("no extension") << "/L/Ponte" << "/L/Ponte" << "/L/Ponte.cdc";
        QTest::newRow("a point in the name") << "/L/Ponte.v2" << "/L/Ponte.v2" << "/L/Ponte.v2.cdc";
        QTest::newRow("a point and the header") << "/L/Ponte.v2.csc" << "/L/Ponte.v2" << "/L/Ponte.v2.cdc";
    }
    void siteNamesKeepTheirPoints() {
        QFETCH(QString, typed);
        QFETCH(QString, site);
        QFETCH(QString, codes);
        TempProgramFolder folder;
        SetCostSite(typed, false);
        // SetCostSite leaves its result in the global CostSiteFile, from which the following names
        // are built by adding an extension.
        QCOMPARE(CostSiteFile, site);
        QCOMPARE(GetCostCodesFileName(CostSiteFile, false), codes);
        QCOMPARE(GetStandardRegistrationsFileName(CostSiteFile), site + ".tab");
        QCOMPARE(GetSiteHeaderFileName(CostSiteFile), site + ".csc");
        // With true the name no longer depends on the site: it is the codes file in the program
        // folder, which is why this test needs a temporary one.
        QCOMPARE(GetCostCodesFileName(CostSiteFile, true), folder.path("CodCosti.dat"));
    }

    void normaliseCode_data() {
        // The text is trimmed and put in upper case, a leading sign becomes a letter, and padding
        // puts zeros after the first character up to five in all: "-3" becomes "U3", then "U0003".
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("pad");
        QTest::addColumn<QString>("code");
        QTest::newRow("E1 padded") << " e1 " << true << "E0001";
        QTest::newRow("u12 padded") << "u12" << true << "U0012";
        QTest::newRow("+5 is income") << "+5" << true << "E0005";
        QTest::newRow("-3 is expense") << "-3" << true << "U0003";
        QTest::newRow("-3 unpadded") << "-3" << false << "U3";
        // Padding only lengthens: a code already over five characters is not cut here, unlike in
        // the file readers, which keep five.
        QTest::newRow("six characters stay") << "E12345" << true << "E12345";
        // A single character has no number to pad, so it is only put in upper case.
        QTest::newRow("one character stays") << "x" << true << "X";
        QTest::newRow("blank") << "  " << true << "";
    }
    void normaliseCode() {
        QFETCH(QString, text);
        QFETCH(bool, pad);
        QFETCH(QString, code);
        QCOMPARE(NormaliseCostCode(text, pad), code);
    }

    void bracketPart_data() {
        // The trim comes before the removal, so blanks next to the brackets survive: "Nolo [ditta]
        // gru" keeps two in the middle, and a part at the end leaves one behind it.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("stripped");
        QTest::newRow("inside") << "Nolo [ditta] gru" << "Nolo  gru";
        QTest::newRow("at the end, not trimmed after") << " Nolo gru [ditta Rossi] " << "Nolo gru ";
        // A closing bracket ahead of the opening one makes no pair, and the text comes back
        // unchanged.
        QTest::newRow("closing first") << "a] b [c" << "a] b [c";
        QTest::newRow("no closing") << "a [b" << "a [b";
        QTest::newRow("only the first pair") << "[a] b [c]" << " b [c]";
    }
    void bracketPart() {
        QFETCH(QString, text);
        QFETCH(QString, stripped);
        QCOMPARE(StripBracketPart(text), stripped);
    }

    void codeKinds() {
        // The kind test skips leading blanks, while the row colour further down looks at the very
        // first character, so " U0001" is drawn in black.
        QVERIFY(IsIncomeCode(" E0001"));
        QVERIFY(!IsIncomeCode("e0001"));  // upper case only
        QVERIFY(IsCommentCode("X0001"));
        QVERIFY(!IsIncomeCode("X0001") && !IsIncomeCode(""));
        CostHighlightRows = true;
        QCOMPARE(CostRowColour("E0001"), QColor(0, 128, 0));
        QCOMPARE(CostRowColour("U0001"), QColor(255, 0, 0));
        QCOMPARE(CostRowColour(" U0001"), QColor(0, 0, 0));  // the first character, untrimmed
        // With highlighting off even an expense code is black. The switch is global, so it is
        // turned on again at the end for the tests that follow.
        CostHighlightRows = false;
        QCOMPARE(CostRowColour("U0001"), QColor(0, 0, 0));
        CostHighlightRows = true;
    }

    // A code line is cut to 5 characters in both files, and read in upper case by both, so
    // that a code finds its rows.
    void codeLinesCutToFive() {
        FileFault fault;
        // Both limits show in one registration: the code "e0001xyz" keeps 5 characters and the
        // unit "metri cubi di scavo" keeps 15, ending at "di s".
        const auto sheet = ReadMonthSheetLines(Registration("3", "e0001xyz", "Nota", "metri cubi di scavo", "1", "2"), fault);
        QVERIFY(!fault);
        QCOMPARE(sheet.size(), std::size_t(1));
        QCOMPARE(sheet[0].CMOV, QString("E0001"));
        QCOMPARE(sheet[0].UM, QString("metri cubi di s"));
        // A code record takes five lines, with the description second and the price last, against
        // six for a registration.
        const auto codes = ReadCostCodeLines({"e0001xyz", "Acconto", "u", "1", "2.5"}, fault);
        QVERIFY(!fault);
        QCOMPARE(codes[0].Rec.COD, QString("E0001"));
        QCOMPARE(codes[0].Rec.Prz, 2.5);
    }

    // A sheet file that stops making sense: the whole registrations before it are kept and
    // the fault names the first line that does not belong to one.
    void damagedSheets_data() {
        // Fault lines count from 1, and 0 means that the lines read without a fault.
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<int>("read");
        QTest::addColumn<int>("faultLine");
        // The quantity is in the form the program writes, with a leading blank and a four-digit
        // exponent, and the price is a plain real: the reader has to take both.
        const QStringList one = Registration("3", "U0001", "Ore", "ore", " 4.00000000000000E+0001", "25.5");
        QTest::newRow("sound") << (one + one) << 2 << 0;
        QTest::newRow("blank lines at the end") << (one + QStringList{"", "  "}) << 1 << 0;
        // Ten lines are one registration and four lines of a second. The fault is at 7, where the
        // incomplete one begins, and not at 11, where the lines run out.
        QTest::newRow("cut mid-registration") << (one + one.mid(0, 4)) << 1 << 7;
        // A number that does not read is named at its own line: 6 lines before it plus the fifth
        // of its registration make 11. The decimal mark is a point, so "1,5" is refused.
        QTest::newRow("a bad quantity") << (one + Registration("4", "U1", "", "", "1,5", "2")) << 1 << 11;
        QTest::newRow("a bad price") << Registration("4", "U1", "", "", "1", "abc") << 0 << 6;
        QTest::newRow("a day that is no number") << (one + Registration("x", "U1", "", "", "1", "2")) << 1 << 7;
        QTest::newRow("an empty file") << QStringList() << 0 << 0;
    }
    void damagedSheets() {
        QFETCH(QStringList, lines);
        QFETCH(int, read);
        QFETCH(int, faultLine);
        FileFault fault;
        // The read must stay in a statement of its own before the next check, because it is what
        // fills in the fault.
        QCOMPARE(int(ReadMonthSheetLines(lines, fault).size()), read);
        QCOMPARE(fault.line, faultLine);
    }

    void damagedCodes() {
        FileFault fault;
        // Five lines make the first code, so the cut second one is reported at its first line, 6.
        // The same fault object then goes to another read, which has to replace that 6 with the
        // line of "otto", 4.
        const auto codes = ReadCostCodeLines({"U0001", "Manodopera", "ore", "8", "25.5", "U0002", "Materiali"}, fault);
        QCOMPARE(codes.size(), std::size_t(1));
        QCOMPARE(fault.line, 6);
        ReadCostCodeLines({"U0001", "Manodopera", "ore", "otto", "25.5"}, fault);
        QCOMPARE(fault.line, 4);
    }

    // By description, the income codes come first, then the expense and the comment codes,
    // whatever the descriptions; by code, the codes' order.
    void sortCodes() {
        TempProgramFolder folder;
        // Appends straight to the global list. The checks compare the whole list, so it must hold
        // nothing else when the test starts.
        auto add = [](const char* code, const char* description) {
            CODM c;
            c.Rec.COD = code;
            c.Rec.DESCR = description;
            CostCodes.push_back(c);
        };
        // The descriptions work against the grouping: "aaa nota" would come first on text alone,
        // yet its X code goes last. "acqua" before "Betoniera" shows that case is ignored, since
        // capitals sort first in a plain character comparison.
        add("X0001", "aaa nota");
        add("U0002", "Betoniera");
        add("E0002", "Zeta saldo");
        add("U0001", "acqua");
        add("E0001", "Acconto");
        SortCostCodes(false);
        QStringList order;
        for (const CODM& c : CostCodes) order << c.Rec.COD;
        QCOMPARE(order, QStringList({"E0001", "E0002", "U0001", "U0002", "X0001"}));
        // For these codes both orders give the same list, so the changed description below is what
        // tells them apart: "Aaa" moves E0002 ahead of "Acconto".
        SortCostCodes(true);
        order.clear();
        for (const CODM& c : CostCodes) order << c.Rec.COD;
        QCOMPARE(order, QStringList({"E0001", "E0002", "U0001", "U0002", "X0001"}));
        CostCodes[1].Rec.DESCR = "Aaa";  // E0002 before E0001 by description
        SortCostCodes(false);
        QCOMPARE(CostCodes[0].Rec.COD, QString("E0002"));
    }

    // The written sheet reads back the same; registrations blank in code and annotation are
    // not written, and a sheet without any goes to its backup instead of staying empty.
    void sheetRoundTripAndDeletion() {
        TempProgramFolder folder;
        const QString file = folder.path("Ponte.B24");
        RecPNCO a;
        a.gg00 = 12;
        a.CMOV = "U0001";
        a.DESCR = "  Manodopera\t ";
        a.UM = "ore";
        a.Qta = 40;
        a.Prz = 25.5;
        // A day and a unit do not make a registration: without code and annotation this one is
        // dropped on writing.
        RecPNCO blank;
        blank.gg00 = 3;
        blank.UM = "ore";
        RecPNCO noteOnly;
        noteOnly.DESCR = "Solo nota";
        QVERIFY(WriteMonthSheet(file, {a, blank, noteOnly}));
        // The annotation loses its outer blanks and tab on writing. Reals have a place for the
        // sign, 14 decimals and a four-digit exponent, so 40 becomes " 4.00000000000000E+0001",
        // and an unset day is written as 0.
        QCOMPARE(ReadFileBytes(file), CostLines({"12", "U0001", "Manodopera", "ore", " 4.00000000000000E+0001",
                                                 " 2.55000000000000E+0001", "0", "", "Solo nota", "",
                                                 " 0.00000000000000E+0000", " 0.00000000000000E+0000"}));
        // The load returns the count and puts the registrations in the global Movements, in file
        // order.
        QCOMPARE(LoadMonthSheet(file, true), 2);
        QCOMPARE(Movements[0].Prz, 25.5);
        QCOMPARE(Movements[1].DESCR, QString("Solo nota"));
        const QByteArray before = ReadFileBytes(file);
        QVERIFY(WriteMonthSheet(file, {blank}));
        QVERIFY(!QFileInfo::exists(file));
        QCOMPARE(ReadFileBytes(BackupName(file)), before);
        QCOMPARE(LoadMonthSheet(file, true), 0);  // missing: nothing, no message
        // The two registrations of the earlier load must be gone too: a missing sheet empties the
        // list instead of leaving the last one shown.
        QVERIFY(Movements.empty());
    }

    // "X" registrations add to no total; each amount is rounded to the cent before it is added.
    void movementTotals() {
        auto reg = [](const char* code, double q, double p) {
            RecPNCO r;
            r.CMOV = code;
            r.Qta = q;
            r.Prz = p;
            return r;
        };
        RecPNCO noteOnly = reg("", 1, 0.5);
        noteOnly.DESCR = "Solo nota";
        double income = 0, expense = 0;
        // The last row would add 49 if it counted, and the X row 10, so a wrongly included one
        // shows in the total.
        MovementTotals({reg("E0001", 1, 10000), reg("U0002", 8, 91.1256), reg("U0001", 16, 26.0003),
                        reg("X0001", 2, 5), noteOnly, reg("", 7, 7)},
                       income, expense);
        QCOMPARE(income, 10000.0);
        // 729.0048 -> 729.00, 416.0048 -> 416.00, a note without code an expense: 0.50; a row
        // blank in code and annotation is no registration
        QCOMPARE(qRound64(expense * 100), qint64(114550));
    }

    // A balances file short of its 24 numbers, or with one that does not read, is named with
    // its line and the year comes from the sheets instead.
    void damagedBalancesRecomputed_data() {
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("badLine");
        QTest::addColumn<int>("faultLine");
        // When lines are missing the fault is the first absent one, here 20 + 1.
        QTest::newRow("20 lines") << 20 << 0 << 21;
        QTest::newRow("a bad number") << 24 << 5 << 5;
    }
    void damagedBalancesRecomputed() {
        QFETCH(int, lines);
        QFETCH(int, badLine);
        QFETCH(int, faultLine);
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        const QString site = folder.path("Ponte");
        QStringList balances;
        // The readable values are all 7, a figure the sheet cannot give, so anything kept from the
        // damaged file would show in the checks below.
        for (int i = 1; i <= lines; ++i) balances << (i == badLine ? "1,5" : " 7.00000000000000E+0000");
        QVERIFY(WriteFileBytes(site + ".S24", JoinLines(balances)));
        // March alone has a sheet: 2 x 50 = 100 of income and 3 x 0.5 = 1.5 of expense.
        QVERIFY(WriteFileBytes(site + ".324", JoinLines(Registration("2", "E0001", "", "", "2", "50") +
                                                        Registration("3", "U0001", "", "", "3", "0.5"))));
        LoadSiteFiles(site, 2024, false);
        QCOMPARE(dialogs.shown.size(), 1);
        QVERIFY(dialogs.messages().at(0).contains(ToSlashes(site + ".S24") + "], riga " + QString::number(faultLine)));
        // The arrays count months from 0, so March is at index 2. Months without a sheet must be
        // 0, not the 7 read before the fault.
        for (int m = 1; m <= 12; ++m) {
            QCOMPARE(MonthIncome[std::size_t(m - 1)], m == 3 ? 100.0 : 0.0);
            QCOMPARE(MonthExpense[std::size_t(m - 1)], m == 3 ? 1.5 : 0.0);
        }
    }

    // A damaged balances file over a damaged sheet: the year is known from neither, so no
    // month shows a part-read figure, the message names both, and no save writes the balances
    // file until the sheet is mended.
    void damagedBalancesOverDamagedSheet() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        const QString site = folder.path("Ponte");
        QVERIFY(WriteFileBytes(site + ".S24", JoinLines(QStringList(20, " 7.00000000000000E+0000"))));
        // Kept to show later that the refused save did not touch the damaged file.
        const QByteArray balances = ReadFileBytes(site + ".S24");
        const QStringList march = Registration("2", "E0001", "", "", "2", "50") + Registration("3", "U0001", "", "", "3", "0.5");
        QVERIFY(WriteFileBytes(site + ".324", JoinLines(march)));
        // May keeps an income of 40,00 and loses the expense after it.
        QVERIFY(WriteFileBytes(site + ".524", JoinLines(Registration("4", "E0001", "", "", "1", "40") +
                                                        QStringList{"5", "U0001", "", ""})));
        LoadSiteFiles(site, 2024, false);
        const QStringList faults{"File danneggiato [" + ToSlashes(site + ".S24") + "], riga 21",
                                 "File danneggiato [" + ToSlashes(site + ".524") + "], riga 7"};
        QCOMPARE(MonthBalancesFaults, faults);
        const QString refused = faults.join('\n') +
                                "\nI saldi dell'anno non sono stati ricalcolati: correggere le schede danneggiate";
        QCOMPARE(dialogs.messages(), QStringList{ErrorText(refused)});
        // March reads whole and May in part, yet neither 100 nor 40 may appear: one damaged sheet
        // voids the recomputation for the whole year.
        QCOMPARE(SumIncomeMonths(12) + SumExpenseMonths(12), 0.0);
        dialogs.clear();
        // The faults recorded by the load are what the save repeats in its message, after a line
        // naming the balances file it did not write.
        QVERIFY(!SaveSiteFiles(site, 2024));
        QCOMPARE(dialogs.messages(),
                 QStringList{ErrorText("Nel salvataggio saldi [" + ToSlashes(site + ".S24") + "]\n" + refused)});
        QCOMPARE(ReadFileBytes(site + ".S24"), balances);

        // Mended, the year comes from the sheets: 100,00 and 40,00 in, 1,50 out.
        QVERIFY(WriteFileBytes(site + ".524", JoinLines(Registration("4", "E0001", "", "", "1", "40"))));
        dialogs.clear();
        LoadSiteFiles(site, 2024, false);
        // The list is empty because the sheets gave the year, but one message still appears: the
        // balances file on disk remains damaged until the next save.
        QVERIFY(MonthBalancesFaults.isEmpty());
        QCOMPARE(dialogs.messages().size(), 1);
        QCOMPARE(SumIncomeMonths(12), 140.0);
        QCOMPARE(SumExpenseMonths(12), 1.5);
        QVERIFY(SaveSiteFiles(site, 2024));
        // After the save the balances file is whole again, and this load must give May, index 4,
        // its 40.
        LoadSiteFiles(site, 2024, false);
        QCOMPARE(MonthIncome[4], 40.0);
    }

    void headerAndBalances() {
        TempProgramFolder folder;
        const QString site = folder.path("Ponte");
        // The "0" on the second line is what makes the site use its own codes, and saving must
        // write the same value back.
        QVERIFY(WriteFileBytes(site + ".csc", JoinLines({"Costi Cantieri", "0"})));
        LoadSiteFiles(site, 2024, false);
        QVERIFY(!UseDefaultCostCodes);
        MonthIncome[10] = 10000;
        MonthExpense[11] = 1326;
        QVERIFY(SaveSiteFiles(site, 2024));
        QCOMPARE(ReadFileBytes(site + ".csc"), JoinLines({"Costi Cantieri", "0"}));
        // Cleared so that the figures checked next can only come from the file.
        MonthIncome.fill(0);
        MonthExpense.fill(0);
        LoadSiteFiles(site, 2024, false);
        QCOMPARE(MonthIncome[10], 10000.0);
        // The argument is how many months to add from January: 12 takes in December's 1326, 11
        // stops before it, and 0 or a negative count gives 0.
        QCOMPARE(SumExpenseMonths(12), 1326.0);
        QCOMPARE(SumExpenseMonths(11), 0.0);
        QCOMPARE(SumIncomeMonths(0), 0.0);
        QCOMPARE(SumIncomeMonths(-1), 0.0);
        // A site without a header uses the default codes.
        LoadSiteFiles(folder.path("Nuovo"), 2024, false);
        // Nothing exists on disk for this site, so the zero total also shows that the 10000 of the
        // site loaded before is not carried over.
        QVERIFY(UseDefaultCostCodes);
        QCOMPARE(SumIncomeMonths(12), 0.0);
    }

    // A write that fails leaves the old bytes and names the file.
    void failedWritesNamed() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        const QString site = folder.path("Ponte");
        // The first save sets up good files; the value is changed to 9 before the second so that a
        // file written in spite of the failure would differ.
        MonthIncome[0] = 5;
        QVERIFY(SaveSiteFiles(site, 2024));
        const QByteArray balances = ReadFileBytes(site + ".S24");
        const QByteArray header = ReadFileBytes(site + ".csc");
        // Returning false makes the save fail. The hook is global and is cleared ahead of the
        // remaining checks, since a failing check leaves the slot at once.
        SafeSaveFaultHook = [](const QString&) { return false; };
        MonthIncome[0] = 9;
        QVERIFY(!SaveSiteFiles(site, 2024));
        SafeSaveFaultHook = nullptr;
        QCOMPARE(ReadFileBytes(site + ".S24"), balances);
        QCOMPARE(ReadFileBytes(site + ".csc"), header);
        const QStringList messages = dialogs.messages();
        // One message for each file: a failure on the header does not stop the attempt on the
        // balances.
        QCOMPARE(messages.size(), 2);
        QVERIFY(messages.at(0).contains("[" + ToSlashes(site + ".csc") + "]"));
        QVERIFY(messages.at(1).contains("Nel salvataggio saldi [" + ToSlashes(site + ".S24") + "]"));
    }

    // The codes file is read into the list sorted as set; a damaged one is named and keeps
    // the codes before the fault.
    void loadCodes() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        const QString file = folder.path("Ponte.cdc");
        QVERIFY(WriteFileBytes(file, JoinLines({"U0001", "Manodopera", "ore", "8", "25.5", "E0001", "Acconto", "", "0",
                                                "0", "U0002"})));
        // Set before the load, which sorts by it. The file has the expense code first, so finding
        // E0001 at index 0 shows that the sort took place.
        CostCodesByDescription = true;
        QCOMPARE(LoadCostCodes(file, true), 2);
        QCOMPARE(CostCodes[0].Rec.COD, QString("E0001"));
        QCOMPARE(CostCodeDescription("U0001"), QString("Manodopera"));
        QCOMPARE(CostCodeByDescription("Acconto"), QString("E0001"));
        // The search takes the code as given: a trailing blank is enough for no match.
        QVERIFY(!FindCostCode("U0001 "));
        QCOMPARE(dialogs.shown.size(), 1);
        QVERIFY(dialogs.messages().at(0).contains("riga 11"));
    }

    // The shipped default codes read whole, income first.
    void shippedDefaultCodes() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        // The path is joined at compile time from a macro that must be a string literal. The count
        // is only a lower bound, so codes can be added to the file without changing the test.
        QVERIFY(LoadCostCodes(QStringLiteral(QUIB_SHIPPED_DATA "/CodCosti.dat"), true) > 5);
        QVERIFY(dialogs.shown.isEmpty());
        // As sorting puts income first and comments last, checking the two ends shows that both
        // kinds are present and in their places.
        QVERIFY(IsIncomeCode(CostCodes.front().Rec.COD));
        QVERIFY(IsCommentCode(CostCodes.back().Rec.COD));
    }
};

// The generated file included after this is needed because the Q_OBJECT class is defined in a
// .cpp: without it the class has no meta-object and the program does not link.
QUIB_TEST_GUILESS_MAIN(TestCostFiles)
#include "tst_cost_files.moc"
