/*
 * Checks the movement codes, the table of standard registrations and the passing of a registration
 * into a month's sheet, without opening a window. The editors are driven through the calls that
 * set the cursor, type a cell and apply a key, and the results are read from their grids, from the
 * messages the scripted dialogs collect and from the files written. The files are copies or small
 * ones made in a temporary folder, compared byte for byte after a save, or with their old bytes
 * after a refused one. A fixture is opened directly only where nothing is saved.
 */
#include "core/dates.h"
#include "core/documents.h"
#include "core/last_session.h"
#include "core/line_file.h"
#include "core/paths.h"
#include "core/safe_save.h"
#include "costbook/cost_codes.h"
#include "costbook/cost_state.h"
#include "costbook/month_sheet.h"
#include "printing/text_report.h"
#include "support/file_bytes.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QFile>
#include <QFileInfo>
#include <QTest>

using namespace quib;
using namespace quib::test;

namespace {

// Types a value and leaves the cell with Enter, in the order the window uses: cursor first, then
// the text, then the key that moves on. lower chooses the grid, true for expenses and false for
// income.
void Type(CostCodesEditor& e, bool lower, int row, int column, const QString& text) {
    RowGrid& g = e.grid(lower);
    g.setCurrentCell(row, column);
    e.typeCell(lower, row, column, text, Qt::Key_Return);
    e.applyKey(lower, Qt::Key_Return);
}

QString Copy(const QString& fixture, const QString& target) {
    // QFile::copy does not overwrite, so an old target is removed first.
    QFile::remove(target);
    QFile::copy(FixturePath(fixture), target);
    // A copy takes over the permissions of its source; without this a read-only fixture would give
    // a file that the editors cannot save.
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    return target;
}

}  // namespace

// The sort order, the loaded codes, the report lines and the save's fault hook are shared by the
// whole program, so each test starts from a reset and sets what it needs itself.
class TestCostCodes : public QObject {
    Q_OBJECT

private slots:
    void init() { ResetProgramState(); }

    // The messages are given without their "Errore: " prefix, and an empty one means that nothing
    // is shown. A good code gets its letter in upper case and its number filled to four digits, so
    // e1 becomes E0001, and a minus sign stands for U. A refused code comes back in upper case but
    // otherwise as typed, for the user to correct.
    void validateCostCode_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("message");
        QTest::newRow("e1 padded") << "e1" << "E0001" << "";
        QTest::newRow("minus sign is expense") << "-3" << "U0003" << "";
        QTest::newRow("wrong letter") << "A0001" << "A0001" << "Lettera iniziale codice errata";
        QTest::newRow("too long, stays") << "E00012" << "E00012" << "Lunghezza codice errata";
        QTest::newRow("comment too short") << "x12345" << "X12345" << "Lunghezza codice errata";
        QTest::newRow("blank") << "  " << "" << "";
    }
    void validateCostCode() {
        QFETCH(QString, typed);
        QFETCH(QString, code);
        QFETCH(QString, message);
        ScriptedDialogs dialogs;
        QCOMPARE(ValidateCostCode(typed), code);
        QCOMPARE(dialogs.messages(), message.isEmpty() ? QStringList() : QStringList{"Errore: " + message});
    }

    // The worked example's codes read, edited and written: bytes as the script's golden.
    void editedCodesEqualGolden() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        const QString file = Copy("golden_costbook_Ponte.cdc", folder.path("Ponte.cdc"));
        CostCodesEditor e;
        e.load(file);
        // The file holds two codes, both expenses, so the income grid opens empty and its first
        // row is free for the code typed next.
        QCOMPARE(e.expense.cell(1, CodeCode), QString("U0001"));
        QCOMPARE(e.expense.cell(2, CodeCode), QString("U0003"));
        QVERIFY(e.income.cell(1, CodeCode).isEmpty());
        Type(e, false, 1, CodeCode, "e1");
        QCOMPARE(e.income.cell(1, CodeCode), QString("E0001"));
        // An accepted code sends the cursor on to the description.
        QCOMPARE(e.income.currentColumn(), int(CodeDescription));
        e.income.setCell(1, CodeDescription, "Acconti lavori");
        // The same code in the other grid is a duplicate.
        Type(e, true, 3, CodeCode, "+1");
        // The "+1" has become E0001 before the comparison, and the comparison covers both grids:
        // the code sits in the income grid while it was typed among the expenses.
        QCOMPARE(dialogs.messages(), QStringList{"Errore: Codice \"E0001\" duplicato"});
        // The refused code is still in row 3, so the row is cleared before saving. clearCurrentRow
        // works on the grid this flag points to, here the lower one.
        e.lowerClicked = true;
        e.expense.setCurrentCell(3, 0);
        e.clearCurrentRow();
        QVERIFY(e.modified);
        QVERIFY(e.save());
        QCOMPARE(ReadFileBytes(file), ReadFileBytes(FixturePath("golden_costbook_Ponte_edited.cdc")));
        QVERIFY(!e.modified);
        // The save leaves the previous file beside the new one under its backup name.
        QVERIFY(QFile::exists(BackupName(file)));
    }

    void badDefaultNumberStopsSave() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        const QString file = Copy("golden_costbook_Ponte.cdc", folder.path("Ponte.cdc"));
        const QByteArray before = ReadFileBytes(file);
        CostCodesEditor e;
        e.load(file);
        // setCell goes past the checks made on typing, so the bad number is still there when the
        // save reads all the cells. The save refuses the whole file rather than skip the row, and
        // names the code and its row.
        e.expense.setCell(2, CodePrice, "12,5x");
        QVERIFY(!e.save());
        QCOMPARE(ReadFileBytes(file), before);
        QCOMPARE(dialogs.messages().size(), 1);
        QVERIFY(dialogs.messages().first().contains("U0003"));
        QVERIFY(dialogs.messages().first().contains("riga 2"));
    }

    void failedWriteKeepsOldBytes() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        const QString file = Copy("golden_costbook_Ponte.cdc", folder.path("Ponte.cdc"));
        const QByteArray before = ReadFileBytes(file);
        CostCodesEditor e;
        e.load(file);
        e.expense.setCell(1, CodeDescription, "Altro");
        e.modified = true;
        // A hook that returns false makes the write fail. It is removed before the first check
        // that could return early, or the later tests could not save either.
        SafeSaveFaultHook = [](const QString&) { return false; };
        const bool saved = e.save();
        SafeSaveFaultHook = nullptr;
        QVERIFY(!saved);
        QCOMPARE(ReadFileBytes(file), before);
        // After a failed write the editor keeps both the edit and its changed mark, so the user
        // can try again without retyping.
        QVERIFY(e.modified);
        QCOMPARE(e.expense.cell(1, CodeDescription), QString("Altro"));
        QVERIFY(dialogs.messages().first().startsWith("Errore: Nel salvataggio codici costi"));
        QVERIFY(dialogs.messages().first().contains("Ponte.cdc"));
    }

    // A file cut short, or with a number that does not read, is named; the cells keep what it
    // holds and it is not written until they all read.
    void damagedCodesFile_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("shownPrice");
        QTest::newRow("bad price") << QByteArray("U0001\r\nMano\r\nore\r\n8\r\n25,5x\r\n") << 5 << "25,5x";
        QTest::newRow("cut short") << QByteArray("U0001\r\nMano\r\nore\r\n8\r\n") << 5 << "";
    }
    void damagedCodesFile() {
        QFETCH(QByteArray, bytes);
        QFETCH(int, line);
        QFETCH(QString, shownPrice);
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        const QString file = folder.path("Ponte.cdc");
        QVERIFY(WriteFileBytes(file, bytes));
        CostCodesEditor e;
        e.load(file);
        QCOMPARE(e.fault.line, line);
        QCOMPARE(dialogs.messages(), QStringList{"Errore: " + FileFaultMessage(file, e.fault)});
        QCOMPARE(e.expense.cell(1, CodeCode), QString("U0001"));
        // The price is shown just as the file has it, so the user sees what to correct instead of
        // an empty cell or a zero.
        QCOMPARE(e.expense.cell(1, CodePrice), shownPrice);
        if (!shownPrice.isEmpty()) {
            QVERIFY(!e.save());
            QCOMPARE(ReadFileBytes(file), bytes);
        }
    }

    // What the window shows is what "OK" writes and what the sheets find: codes trimmed and
    // in upper case as the sheets read them, never padded unless typed; control characters
    // gone on both sides; a number the load could not read stops the save until retyped.
    // An untouched file settles in one save.
    void codesRoundTrip_data() {
        // An empty refusal means that the first save must go through. A refusal that is given must
        // be the only message of that save, and the file must keep its bytes until the price is
        // retyped.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("shownCode");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("damaged price") << ReadFileBytes(FixturePath("codes-damaged-price.cdc")) << "U0001" << "Manodopera"
                                       << "Dati numerici errati: codice U0001 (Uscite, riga 1)";
        QTest::newRow("U3, as the sheets hold it") << ReadFileBytes(FixturePath("codes-short-code.cdc")) << "U3" << "Nolo"
                                                   << "";
        QTest::newRow("lower case") << QByteArray("u0003\r\nNolo\r\nore\r\n1\r\n20\r\n") << "U0003" << "Nolo" << "";
        // The two zero bytes are built apart because a plain string literal handed to QByteArray
        // ends at its first zero. U, two zeros and # must come out as U#, and No, a control byte
        // and lo as Nolo.
        QTest::newRow("control characters") << (QByteArray("U") + QByteArray(2, '\0') + QByteArray("#\r\nNo\x01lo\r\nore\x02\r\n1\r\n20\r\n")) << "U#"
                                            << "Nolo" << "";
    }
    void codesRoundTrip() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, shownCode);
        QFETCH(QString, description);
        QFETCH(QString, refusal);
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        const QString file = folder.path("Ponte.cdc");
        QVERIFY(WriteFileBytes(file, bytes));
        CostCodesEditor e;
        e.load(file);
        QCOMPARE(e.expense.cell(1, CodeCode), shownCode);
        QCOMPARE(e.expense.cell(1, CodeDescription), description);
        // A sheet's reader finds the code as shown, with its description (a damaged group only
        // once repaired).
        LoadCostCodes(file, true);
        const CODM* found = FindCostCode(shownCode);
        // The sheets' reader works on the file as it stands before any save. It leaves out a group
        // whose price does not read, so the code is found only where no refusal is expected.
        QCOMPARE(bool(found), refusal.isEmpty());
        if (found) QCOMPARE(found->Rec.DESCR, description);
        // The load may already have shown its own message about the damaged file; clearing it
        // leaves only what the save says.
        dialogs.shown.clear();
        if (!refusal.isEmpty()) {
            QVERIFY(!e.save());
            QCOMPARE(dialogs.messages(), QStringList{ErrorText(refusal)});
            QCOMPARE(ReadFileBytes(file), bytes);
            // Retyped, it reads and is saved.
            e.expense.setCurrentCell(1, CodePrice);
            e.typeCell(true, 1, CodePrice, "2,55");
            QCOMPARE(e.expense.cell(1, CodePrice), QString("2,55"));
        }
        QVERIFY(e.save());
        const QByteArray first = ReadFileBytes(file);
        const QByteArray group = shownCode.toLatin1() + "\r\n" + description.toLatin1() + "\r\n";
        // The group must begin at the start of the file or right after a line end, so that a
        // longer code ending in the same letters does not pass for it.
        QVERIFY2(first.startsWith(group) || first.contains("\r\n" + group), first.constData());
        // A second editor reads what the first wrote and saves it untouched. The bytes must not
        // move again, or every opening of the window would alter the file.
        CostCodesEditor again;
        again.load(file);
        QCOMPARE(again.expense.cell(1, CodeCode), shownCode);
        QVERIFY(again.save());
        QCOMPARE(ReadFileBytes(file), first);
        LoadCostCodes(file, true);
        // The code is looked up again after the reload, not through the pointer taken before it.
        QVERIFY(FindCostCode(shownCode));
        QCOMPARE(FindCostCode(shownCode)->Rec.DESCR, description);
    }

    // A code typed is normalised when its cell is left, by a key or otherwise; one the file
    // holds is left as it is when the cursor only passes.
    void typedCodeNormalisedOnLeaving_data() {
        // Key 0 stands for leaving the cell without a key, as a click elsewhere does.
        QTest::addColumn<int>("key");
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("a click elsewhere") << 0;
    }
    void typedCodeNormalisedOnLeaving() {
        QFETCH(int, key);
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        const QString file = folder.path("Ponte.cdc");
        QVERIFY(WriteFileBytes(file, ReadFileBytes(FixturePath("codes-short-code.cdc"))));
        CostCodesEditor e;
        e.load(file);
        e.expense.setCurrentCell(1, CodeCode);
        // Passing over U3 with Enter must not turn it into U0003: nothing was typed there, and the
        // code would no longer be the one the file and its sheets hold.
        QVERIFY(e.applyKey(true, Qt::Key_Return));
        QCOMPARE(e.expense.cell(1, CodeCode), QString("U3"));
        QVERIFY(!e.modified);
        e.expense.setCurrentCell(2, CodeCode);
        e.typeCell(true, 2, CodeCode, "u4", key);
        // With key 0 no key is applied, so typeCell alone must already have made U0004 out of u4.
        if (key) e.applyKey(true, key);
        QCOMPARE(e.expense.cell(2, CodeCode), QString("U0004"));
        QVERIFY(e.modified);
        QCOMPARE(dialogs.messages(), QStringList());
    }

    // Income codes above, the others below, each in the order of CostCodesByDescription.
    void gridOrder_data() {
        // The codes are written to the file out of order. By description Alfa puts E0002 before
        // E0001, and Beta puts U0002 before U0001; X0001 stays last although its description, Aaa,
        // would come first.
        QTest::addColumn<bool>("byDescription");
        QTest::addColumn<QStringList>("income");
        QTest::addColumn<QStringList>("expense");
        QTest::newRow("by code") << false << QStringList{"E0001", "E0002"} << QStringList{"U0001", "U0002", "X0001"};
        QTest::newRow("by description") << true << QStringList{"E0002", "E0001"}
                                        << QStringList{"U0002", "U0001", "X0001"};
    }
    void gridOrder() {
        QFETCH(bool, byDescription);
        QFETCH(QStringList, income);
        QFETCH(QStringList, expense);
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        const QString file = folder.path("CodCosti.dat");
        QStringList lines;
        for (const auto& c : {QStringList{"X0001", "Aaa"}, QStringList{"U0001", "Zeta"}, QStringList{"E0001", "Zeta"},
                              QStringList{"U0002", "Beta"}, QStringList{"E0002", "Alfa"}})
            lines << c[0] << c[1] << "" << "0" << "0";
        QVERIFY(WriteLineFile(file, lines));
        // The order is applied as the file is read, so it is chosen before the load.
        CostCodesByDescription = byDescription;
        CostCodesEditor e;
        e.load(file);
        QStringList gotIncome, gotExpense;
        for (int r = 1; r <= CostCodesEditor::lastUsedRow(e.income); ++r) gotIncome << e.income.cell(r, 0);
        for (int r = 1; r <= CostCodesEditor::lastUsedRow(e.expense); ++r) gotExpense << e.expense.cell(r, 0);
        QCOMPARE(gotIncome, income);
        QCOMPARE(gotExpense, expense);
    }

    // The run-wide direction: each sort turns it and the hints follow.
    void sortsTurnDirection() {
        ScriptedDialogs dialogs;
        // Each sort uses the current direction and then turns it. Ascending puts the row without a
        // code first, then U0001 and U0002, and the hint announces a descending sort next. The
        // second sort gives U0002 and U0001, and the hint goes back to the ascending wording.
        CostCodesSortAscending = true;
        CostCodesEditor e;
        e.expense.setCell(1, 0, "U0002");
        e.expense.setCell(2, 0, "U0001");
        e.expense.setCell(3, 1, "solo descrizione");
        e.sortBy(CodeCode);
        QCOMPARE(e.expense.cell(1, 0), QString(""));
        QCOMPARE(e.expense.cell(3, 0), QString("U0002"));
        QCOMPARE(CostCodesEditor::codeSortHint(), QString("Ordinamento per codice decrescente"));
        e.sortBy(CodeCode);
        QCOMPARE(e.expense.cell(1, 0), QString("U0002"));
        QCOMPARE(e.expense.cell(2, 0), QString("U0001"));
        QCOMPARE(CostCodesEditor::descriptionSortHint(), QString("Ordinamento per descrizione"));
    }

    void codeListReport_data() {
        QTest::addColumn<bool>("withIncome");
        QTest::addColumn<bool>("withExpense");
        QTest::newRow("both") << true << true;
        QTest::newRow("income only") << true << false;
        QTest::newRow("expense only") << false << true;
        QTest::newRow("neither") << false << false;
    }
    void codeListReport() {
        QFETCH(bool, withIncome);
        QFETCH(bool, withExpense);
        ScriptedDialogs dialogs;
        CostCodesEditor e;
        e.income.setCell(1, 0, "E0001");
        e.income.setCell(1, 1, "Acconti");
        e.expense.setCell(1, 0, "U0001");
        e.expense.setCell(1, 1, "Manodopera");
        e.expense.setCell(1, 2, "h");
        e.expense.setCell(1, 3, "8");
        e.expense.setCell(1, 4, "25,00");
        // The report goes into the shared TextReportLines, which the checks read.
        e.writeCodeListReport(withIncome, withExpense);
        const QString text = TextReportLines.join('\n');
        // The headings of the two parts are indented, so they are compared without their outer
        // blanks.
        QStringList trimmed;
        for (const QString& l : TextReportLines) trimmed << l.trimmed();
        QVERIFY(TextReportLines.first().endsWith("Elenco Codici"));
        QCOMPARE(trimmed.contains("Entrate"), withIncome);
        QCOMPARE(trimmed.contains("Uscite"), withExpense);
        QCOMPARE(text.contains("Acconti"), withIncome);
        QCOMPARE(text.contains("Manodopera"), withExpense);
        // indexOf gives -1 for a part left out, so the order is checked only when both are there.
        if (withIncome && withExpense)
            QVERIFY(trimmed.indexOf("Entrate") < trimmed.indexOf("Uscite"));
        // Each part's heading whole, also where no code has a default (the income codes here).
        const QStringList headings = TextReportLines.filter("Codice");
        // filter matches a piece of text with its case, so "Codice" finds the column headings but
        // not the title, "Elenco Codici". Each part printed must have one heading, and with
        // neither part there is none.
        QCOMPARE(headings.size(), int(withIncome) + int(withExpense));
        for (const QString& heading : headings)
            for (const char* caption : {"Descrizione ", "U.Mis.", "Q.tà", "Prezzo"})
                QVERIFY2(heading.contains(QString::fromUtf8(caption)), qPrintable(heading));
    }

    // --- Standard registrations ------------------------------------------------------------

    void registrationLine_data() {
        // Eight fields, each closed by a pipe, so that eight blank ones give eight pipes. Their
        // order is description, day, code, unit, quantity, price, expense and income, which is not
        // the order of the grid's columns.
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QString>("line");
        QTest::newRow("all fields") << QStringList{"Nolo gru", "03", "U0003", "ore", "6", "85,00", "510,00", ""}
                                    << "Nolo gru|03|U0003|ore|6|85,00|510,00||";
        // A pipe within a text would split it into two fields on reading, so it is written as a
        // blank and does not come back.
        QTest::newRow("a pipe inside") << QStringList{"a|b", "", "", "", "", "", "", ""} << "a b||||||||";
        QTest::newRow("all blank") << QStringList{"", "", "", "", "", "", "", ""} << "||||||||";
    }
    void registrationLine() {
        QFETCH(QStringList, fields);
        QFETCH(QString, line);
        RegistrationFields f;
        for (int i = 0; i < RegFieldCount; ++i) f[std::size_t(i)] = fields.at(i);
        QCOMPARE(RegistrationLine(f), line);
        const RegistrationFields back = SplitRegistrationLine(line);
        QCOMPARE(back[RegCode], fields.at(RegCode));
        // Income is the last field, so finding it in its place shows that the fields before it
        // were split at the right pipes.
        QCOMPARE(back[RegIncome], fields.at(RegIncome));
    }

    // Another copy of the program (on another site of the same codes, say) saved the file after
    // this window read it: the save asks, and "No" leaves the file as the other saved it.
    void saveOverAFileAnotherCopyChanged_data() {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QString>("question");
        QTest::newRow("movement codes")
            << "golden_costbook_Ponte.cdc"
            << "I codici movimento «%1» sono stati modificati da un altro programma "
               "dopo l'apertura. Sovrascriverli?";
        QTest::newRow("standard registrations")
            << "golden_costbook_Ponte.tab"
            << "La tabella delle registrazioni standard «%1» è stata modificata "
               "da un altro programma dopo l'apertura. Sovrascriverla?";
    }
    void saveOverAFileAnotherCopyChanged() {
        QFETCH(QString, fixture);
        QFETCH(QString, question);
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        // The copy keeps the extension of its fixture, since the codes and the registrations are
        // told apart by .cdc and .tab.
        const QString file =
            Copy(fixture, folder.path(QStringLiteral("Ponte.") + QFileInfo(fixture).suffix()));
        CostCodesEditor codes;
        StandardRegistrations table;
        const bool codesFile = fixture.endsWith(QLatin1String(".cdc"));
        if (codesFile) {
            codes.load(file);
        } else {
            table.file = file;
            QVERIFY(table.load(file));
            // The table is put in edit mode before it is saved; the codes editor needs no such
            // step.
            table.enterEditMode();
        }
        // Plays the other program. The two codes are equally long, so the file keeps its size, and
        // a comparison of sizes alone would not notice the change.
        const QByteArray others = ReadFileBytes(file).replace("U0003", "U0004");
        QVERIFY(WriteFileBytes(file, others));
        dialogs.answers << AnswerNo;
        // A "No" makes the save return false, and the question names the file without its folder.
        QVERIFY(!(codesFile ? codes.save() : table.save()));
        QCOMPARE(dialogs.messages(), QStringList{question.arg(QFileInfo(file).fileName())});
        QCOMPARE(ReadFileBytes(file), others);
    }

    void tableReadAndWrittenBack() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        const QString file = Copy("golden_costbook_Ponte.tab", folder.path("Ponte.tab"));
        StandardRegistrations t;
        t.file = file;
        QVERIFY(t.load(file));
        // The grid's columns start with day, code and description, and a ninth holds the comment.
        const QStringList row1{"03", "U0003", "Nolo gru", "ore", "6", "85,00", "510,00", "", "Autogru della ditta Rossi"};
        for (int c = 0; c < RegColumnCount; ++c) QCOMPARE(t.grid.cell(1, c), row1.at(c));
        QCOMPARE(t.grid.cell(2, RegColIncome), QString("500,00"));  // income read back under "Entrate"
        QCOMPARE(t.grid.cell(2, RegColExpense), QString());
        QCOMPARE(t.grid.cell(3, RegColNote), QString("Ferro a b"));
        QCOMPARE(t.lastUsedRow(), 3);
        // The grid keeps free rows under the three that are read; the extra one in the sum is the
        // heading.
        QVERIFY(t.grid.rowCount() >= RegistrationBaseRows + 1);
        // Saving without an edit must give back the same bytes, so nothing in the reading or the
        // formatting of amounts may alter a line.
        t.enterEditMode();
        QVERIFY(t.save());
        QCOMPARE(ReadFileBytes(file), ReadFileBytes(FixturePath("golden_costbook_Ponte.tab")));
        QCOMPARE(dialogs.messages(), QStringList());
    }

    void commentTableNeverWritten() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        const QString file = Copy("golden_costbook_comments.tab", folder.path("Ponte.tab"));
        const QByteArray before = ReadFileBytes(file);
        StandardRegistrations t;
        t.file = file;
        // The load refuses this table and leaves the grid empty. A save from that grid would
        // replace the file with what was typed since, so it is refused as well, even with a new
        // row. The two messages are one for the load and one for the save, the latter naming the
        // file.
        QVERIFY(!t.load(file));
        QCOMPARE(t.lastUsedRow(), 0);
        t.grid.setCell(1, RegColNote, "nuova");
        QVERIFY(!t.save());
        QCOMPARE(ReadFileBytes(file), before);
        QCOMPARE(dialogs.messages().size(), 2);
        QVERIFY(dialogs.messages().at(1).contains("Ponte.tab"));
    }

    void filter_data() {
        // The text is searched without regard to case in the description, the comment and the code
        // alike; a blank one brings every row back in the order of the file.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("notes");
        QTest::newRow("gru any case") << "gru" << QStringList{"Nolo gru"};
        QTest::newRow("in the comment") << "ROSSI" << QStringList{"Nolo gru"};
        QTest::newRow("a code") << "e0001" << QStringList{"Acconto"};
        QTest::newRow("blank: all") << "" << QStringList{"Nolo gru", "Acconto", "Ferro a b"};
        QTest::newRow("nothing") << "zzz" << QStringList{};
    }
    void filter() {
        QFETCH(QString, text);
        QFETCH(QStringList, notes);
        ScriptedDialogs dialogs;
        StandardRegistrations t;
        QVERIFY(t.load(FixturePath("golden_costbook_Ponte.tab")));
        // A first filter narrows the rows, so the second one passes only if it searches the whole
        // table and not what the first left visible.
        t.filter("x");
        t.filter(text);
        QStringList got;
        for (int r = 1; r <= t.lastUsedRow(); ++r) got << t.grid.cell(r, RegColNote);
        QCOMPARE(got, notes);
    }

    void tableEditing() {
        ScriptedDialogs dialogs;
        StandardRegistrations t;
        QVERIFY(t.load(FixturePath("golden_costbook_Ponte.tab")));
        t.enterEditMode();
        // An income code's amount goes under "Entrate", a comment code has none.
        t.grid.setCurrentCell(3, RegColCode);
        t.grid.setCell(3, RegColCode, "+2");
        // Leaving the code with Tab makes "+2" into E0002, and that letter decides the column of
        // the amount: 2 x 10 gives 20,00 under "Entrate" and leaves "Uscite" blank.
        QVERIFY(t.applyKey(Qt::Key_Tab));
        t.grid.setCell(3, RegColQuantity, "2");
        t.grid.setCell(3, RegColPrice, "10");
        t.grid.setCurrentCell(3, RegColPrice);
        t.applyKey(Qt::Key_Return);
        QCOMPARE(t.grid.cell(3, RegColCode), QString("E0002"));
        QCOMPARE(t.grid.cell(3, RegColIncome), QString("20,00"));
        QCOMPARE(t.grid.cell(3, RegColExpense), QString());
        t.grid.setCell(3, RegColCode, "X0001");
        // The code was set without a key, so the amounts are worked out by a direct call, which
        // must also take away the 20,00 left from the income code.
        t.computeRowAmounts(3);
        QCOMPARE(t.grid.cell(3, RegColIncome), QString());
        // The first row does not move up.
        t.grid.setCurrentCell(1, 0);
        QVERIFY(!t.moveCurrentRow(-1));
        // The row changes place with the one below and the cursor goes with it, so that repeated
        // moves carry the same row.
        QVERIFY(t.moveCurrentRow(1));
        QCOMPARE(t.grid.cell(2, RegColNote), QString("Nolo gru"));
        QCOMPARE(t.grid.currentRow(), 2);
    }

    // An amount typed into the table with Enter: kept as quantity 1 x price when the row has
    // neither, else refused with the reason, the cursor staying on it.
    void tableTypedAmount() {
        ScriptedDialogs dialogs;
        StandardRegistrations t;
        QVERIFY(t.load(FixturePath("golden_costbook_Ponte.tab")));
        t.enterEditMode();
        // The first free row has neither quantity nor price, the one case in which a typed amount
        // can stand.
        const int row = t.lastUsedRow() + 1;
        t.grid.setCell(row, RegColCode, "U0009");
        t.grid.setCell(row, RegColNote, "Fattura");
        t.grid.setCurrentCell(row, RegColExpense);
        t.grid.setCell(row, RegColExpense, "250");
        QVERIFY(t.applyKey(Qt::Key_Return));
        QCOMPARE(t.grid.cell(row, RegColQuantity), QString("1"));
        QCOMPARE(t.grid.cell(row, RegColPrice), QString("250,00"));
        QCOMPARE(t.grid.cell(row, RegColExpense), QString("250,00"));
        // Once accepted, the amount lets the cursor go on to the next column.
        QCOMPARE(t.grid.currentColumn(), RegColIncome);
        QCOMPARE(dialogs.messages(), QStringList());
        // The row now has 1 x 250,00, so 300 contradicts it. The old amount comes back and the
        // cursor stays, yet applyKey still returns true, as the key has been dealt with.
        t.grid.setCurrentCell(row, RegColExpense);
        t.grid.setCell(row, RegColExpense, "300");
        QVERIFY(t.applyKey(Qt::Key_Return));
        QCOMPARE(t.grid.cell(row, RegColExpense), QString("250,00"));
        QCOMPARE(t.grid.currentColumn(), RegColExpense);
        QCOMPARE(dialogs.messages(), QStringList{ErrorText("Importo diverso da quantità per prezzo alla riga " +
                                                           QString::number(row) + ": modificare la quantità o il prezzo")});
        // What the table writes reads back as the row shows it.
        QCOMPARE(SplitRegistrationLine(t.rowLine(row))[RegPrice], QString("250,00"));
    }

    // The blanks around the site are dropped before it is judged, so " ./Ponte" counts as
    // beginning with a point.
    void siteOpensTable_data() {
        QTest::addColumn<QString>("site");
        QTest::addColumn<bool>("opens");
        QTest::newRow("a site") << "/L/Ponte" << true;
        QTest::newRow("blank") << "   " << false;
        QTest::newRow("begins with a point") << " ./Ponte" << false;
    }
    void siteOpensTable() {
        QFETCH(QString, site);
        QFETCH(bool, opens);
        QCOMPARE(SiteHasRegistrations(site), opens);
    }

    // "Tabella" on the sheet: the chosen line into the row; an empty chosen row changes nothing.
    void sheetTakesRegistration() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        MonthSheet sheet;
        sheet.site = folder.path("Ponte");
        sheet.month = 12;
        sheet.year = 2024;
        sheet.grid.setCurrentCell(1, SheetDay);
        // The row is handed out as a line and given back together with the line chosen; an empty
        // row gives its eight pipes and nothing else.
        const QString handed = sheet.rowAsRegistrationLine(1);
        QCOMPARE(handed, QString("||||||||"));
        QVERIFY(sheet.takeRegistration(handed, "Nolo gru|03|U0003|ore|6|85,00|510,00||"));
        // The line begins with the description and the row with the day, so the fields must change
        // places on the way in. The cursor then moves to row 2, ready for the next registration.
        const QStringList row{"03", "U0003", "Nolo gru", "ore", "6", "85,00", "510,00", ""};
        for (int c = 0; c < SheetColumnCount; ++c) QCOMPARE(sheet.grid.cell(1, c), row.at(c));
        QCOMPARE(sheet.grid.currentRow(), 2);
        sheet.grid.setCell(2, SheetNote, "resta");
        // The line has a unit and a quantity but no description, day or code, and so counts as
        // empty: the call returns false and row 2 keeps its note.
        QVERIFY(!sheet.takeRegistration(sheet.rowAsRegistrationLine(2), "|||ore|1||||"));
        QCOMPARE(sheet.grid.cell(2, SheetNote), QString("resta"));
        QCOMPARE(sheet.grid.cell(2, SheetDay), QString());
        QCOMPARE(dialogs.messages(), QStringList());
    }
};

// No window is opened by these tests, so the main without a graphic interface is enough. The class
// has Q_OBJECT and is defined in a source file, so its moc file is included after it.
QUIB_TEST_GUILESS_MAIN(TestCostCodes)
#include "tst_cost_codes.moc"
