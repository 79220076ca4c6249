// The bill as the current document: its price lists, its rows loaded into the editor's grid,
// descriptions, column widths, choosing and deleting bills.
#include "core/dialogs.h"
#include "core/last_session.h"
#include "core/paths.h"
#include "core/rounding_editor.h"
#include "core/text.h"
#include "estimating/bill_document.h"
#include "estimating/bill_state.h"
#include "estimating/bill_summary_file.h"
#include "pricelists/article_lookup.h"
#include "pricelists/price_list.h"
#include "pricelists/price_list_order.h"
#include "support/example_job.h"
#include "support/file_bytes.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"
#include "support/test_state.h"
#include "bill_fixture.h"

#include <QFile>
#include <QTest>

using namespace quib;
using namespace quib::test;

namespace {

// A node that no file holds: it stays in the slot until the slot is loaded again.
void MarkSlot(PriceListSlot slot) {
    // The code and alphanumeric code are recognisable values, and SlotMarked looks for the
    // alphanumeric one.
    ArticleNode marker;
    marker.Code = 777777;
    marker.AlphaCode = QStringLiteral("MARKER");
    // Added at the end because SlotMarked reads only the last node. A load that replaces the list
    // drops the marker, which is how the tests tell a reloaded slot from one left alone.
    ArticleList[slot].push_back(marker);
}
bool SlotMarked(PriceListSlot slot) {
    // The empty check has to come first, since back() on an empty list is undefined. An emptied
    // slot therefore counts as not marked.
    return !ArticleList[slot].empty() && ArticleList[slot].back().AlphaCode == QStringLiteral("MARKER");
}

// After the data folder is set up (which resets the program's state): documents keep the
// paths they name.
void Prepare() {
    // Called after TempProgramFolder is built: setting up the folder resets the settings, so
    // values set earlier would be lost.
    Settings.AllJobsInWorkingFolder = false;
    ShowFullDescription = false;
}

// All rows are of article 101 at 12,5 and differ in their single factor, which runs from 1 to n.
// For n = 0 the list is empty, which the callers use for a new bill.
RowList Rows(int n) {
    RowList rows;
    for (int i = 0; i < n; ++i)
        rows.push_back(FixtureRow(101, "A.01", {QString::number(i + 1)}, QString(), 12.5));
    return rows;
}

}  // namespace

// The tests share the program's global state: BillFile, the two price list slots, BillRows, the
// grid and the settings. A typical test builds the folder, then the scripted dialogs, calls
// Prepare(), writes a job, makes it current with SetCurrentBill and loads it with
// ReloadBillIntoEditor. Answers and file names are queued before the call that asks for them,
// because the dialogs take them from the queue instead of waiting for a user.
class TestBillDocument : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before every test function and again for every data row, so no case
    // depends on the state another one left.
    void init() {
        ResetProgramState();
        ResetBillEditorState();
    }

    // The grid has 101 rows more than the bill and the extra rows together: 5 + 101 = 106 and 5 +
    // 3 + 101 = 109. A new bill counts as one row, giving 1 + 101 = 102.
    void gridRowsFollowTheBill_data() {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("extra");
        QTest::addColumn<int>("gridRows");
        QTest::newRow("5 rows") << 5 << 0 << 106;
        QTest::newRow("5 rows, 3 extra") << 5 << 3 << 109;
        QTest::newRow("new bill: one blank row") << 0 << 0 << 102;
    }
    void gridRowsFollowTheBill() {
        QFETCH(int, rows);
        QFETCH(int, extra);
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        Prepare();
        const QString bill = rows > 0 ? WriteFixtureJob(folder.path(QStringLiteral("job")), Rows(rows))
                                      : folder.path(QStringLiteral("Nuovo.c6d"));
        // With no rows the job is still written, but the bill made current is Nuovo.c6d, which is
        // not on disk. The grid must then be built without a file to read.
        if (rows == 0) WriteFixtureJob(folder.path(QStringLiteral("job")));
        SetCurrentBill(bill);
        ReloadBillIntoEditor(true, 0);
        // Fills the grid a second time from the rows already loaded, so the expected 109 also
        // shows that the extra rows are not added on top of an earlier fill.
        if (extra > 0) FillBillGrid(extra);
        QTEST(BillGrid().rowCount(), "gridRows");
        const int last = BillGrid().rowCount() - 1;
        // Column 0 holds the row number and row 0 is the header, so a grid of 106 rows ends with
        // "105".
        QCOMPARE(BillGrid().cell(last, 0), QString::number(last));
        // The blank row of a new bill counts as filled, hence 1 and not 0 when there are no rows.
        QCOMPARE(BillGrid().lastFilledRow(), std::max(rows, 1));
        QCOMPARE(BillGrid().currentRow(), 1);
        QCOMPARE(BillGrid().currentColumn(), 2);
        // Filling the grid writes many cells, but opening a bill must not mark it as changed.
        QVERIFY(!BillEditor.Modified);
    }

    // The example bill on its own list renumbered: its rows name codes the lists no longer
    // hold. Opening it says so once, with the count and the first codes; filling the grid
    // again with the same rows does not say it again.
    void rowsMissingFromTheListSaidOnce() {
        TempProgramFolder folder;
        QVERIFY(WriteExampleJob(folder.path(QStringLiteral("Lavori"))));
        // Writing the example works on the same global state, so it is reset again before the bill
        // is opened. Prepare() has to follow, as the reset would undo its settings.
        ResetProgramState();
        ResetBillEditorState();
        ScriptedDialogs dialogs;
        Prepare();
        const QString job = folder.path(QStringLiteral("Lavori/")) + QLatin1String(ExampleJobName);
        SetCurrentBill(job);
        ReloadBillIntoEditor(true, 0);
        // The bill opens without a message before the renumbering, so the message checked later
        // can only come from the changed codes.
        QCOMPARE(dialogs.messages(), QStringList());
        const int rows = BillGrid().lastFilledRow();
        QVERIFY(rows > 20);
        // Row 1 is a heading: row 2 is the first with an article.
        const int measured = 2;
        // These two checks confirm the choice of row: the heading has no description, while the
        // measured row has one that can disappear later.
        QVERIFY(BillGrid().cell(1, BillGrid().layout().descriptionColumn).isEmpty());
        QVERIFY(!BillGrid().cell(measured, BillGrid().layout().descriptionColumn).isEmpty());

        // RenumberArticles asks for confirmation, so the answer must be in the queue before the
        // call.
        dialogs.answers << AnswerYes;
        RenumberOptions options;
        options.numeric = options.alpha = true;
        // Numbering from 900000 moves the articles of slot 0 to new codes, while the bill's rows
        // on disk keep the old ones.
        options.start = 900000;
        QVERIFY(RenumberArticles(0, options));
        PriceListFile[1].clear();  // no reference list to find the old codes in
        ArticleList[1].clear();
        // Drops the messages of the renumbering, so that the count of 1 below covers the reopening
        // alone.
        dialogs.clear();
        ReloadBillIntoEditor(true, 0);
        QCOMPARE(dialogs.messages().size(), 1);
        const QStringList lines = dialogs.messages().first().split(QLatin1Char('\n'));
        QVERIFY2(lines.first().startsWith(
                     ErrorText(QStringLiteral("Articoli non presenti nell'elenco prezzi, righe senza descrizione: "))),
                 qPrintable(lines.first()));
        // The message names the first codes and closes with a line counting the others, so a long
        // bill does not fill the screen.
        QVERIFY2(lines.last().startsWith(QStringLiteral("… e altri ")), qPrintable(lines.last()));
        QVERIFY(BillGrid().cell(measured, BillGrid().layout().descriptionColumn).isEmpty());
        FillBillGrid(0);
        QCOMPARE(dialogs.messages().size(), 1);
    }

    // The reference list of the header goes to slot 1 and the bill's own list to slot 0;
    // a list already in place is not read again unless a list was changed.
    void bindingOfThePriceLists_data() {
        // In the second case the header's list is already in slot 1 and is read again only because
        // a list was changed. In the third case the slot holds a different list, which is reason
        // enough without the flag.
        QTest::addColumn<bool>("sameListInSlot1");
        QTest::addColumn<bool>("listChanged");
        QTest::addColumn<bool>("slot1Reloaded");
        QTest::newRow("header names the list in slot 1") << true << false << false;
        QTest::newRow("header names the list in slot 1, a list changed") << true << true << true;
        QTest::newRow("header names another list") << false << false << true;
    }
    void bindingOfThePriceLists() {
        QFETCH(bool, sameListInSlot1);
        QFETCH(bool, listChanged);
        QFETCH(bool, slot1Reloaded);
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        Prepare();
        const QString bill = WriteFixtureJob(folder.path(QStringLiteral("job")));
        const QString reference = folder.path(QStringLiteral("job/Prezzari/Regionale"));
        const QString other = folder.path(QStringLiteral("Altro"));
        WritePriceList(other, 1, std::array<FixtureArticle, 1>{ReferenceOnlyArticle});
        // Slot 1 is loaded by hand before the bill is opened, then marked. Marking first would be
        // useless, because the load would remove the marker.
        LoadPriceList(sameListInSlot1 ? reference : other, 1);
        MarkSlot(1);

        // Made current: the header's list is bound then.
        SetCurrentBill(bill);
        QCOMPARE(BillFile, folder.path(QStringLiteral("job/Lavoro")));
        QCOMPARE(BookFile, BillFile);  // OpenSameJobInBoth
        QVERIFY(SameFile(PriceListFile[1], reference));
        // The marker survives when the slot already held the header's list, and is gone when Altro
        // had to be replaced by Regionale.
        QCOMPARE(SlotMarked(1), sameListInSlot1);
        // The bill's own list has the same path as the bill without its extension. Its five
        // articles show that it was really read into slot 0.
        QVERIFY(SameFile(PriceListFile[0], BillFile));
        QCOMPARE(int(ArticleList[0].size()), 5);

        // Loading the rows binds again only what is not in place.
        if (!sameListInSlot1) LoadPriceList(other, 1);
        // Loading Altro again has removed the marker, so it is put back; in the other cases it is
        // still there and must not be added twice.
        if (!SlotMarked(1)) MarkSlot(1);
        MarkSlot(0);
        // Set after the loads above and just before LoadBillRows, so that the flag is in force for
        // the one call being measured.
        PriceListChanged = listChanged;
        LoadBillRows(true);
        QCOMPARE(!SlotMarked(1), slot1Reloaded);
        // Slot 0 holds the right list in all three cases, so only the change flag can make it load
        // again.
        QCOMPARE(!SlotMarked(0), listChanged);
        QVERIFY(SameFile(BillPriceListPath, reference));
        QVERIFY(SameFile(PriceListFile[1], reference));
        QCOMPARE(int(CountRows(BillRows)), 12);
        QVERIFY(dialogs.messages().isEmpty());
    }

    void referenceListFoundBesideTheBill() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        Prepare();
        const QString bill = WriteFixtureJob(folder.path(QStringLiteral("job")));
        // The reference list is moved next to the bill.
        for (const char* ext : {"k7y", "e7p", "d7s", "d7t"}) {
            const QString from = folder.path(QStringLiteral("job/Prezzari/Regionale.") + QLatin1String(ext));
            // Some of the four files may not have been written for this list, and renaming a file
            // that does not exist would fail the test.
            if (QFile::exists(from))
                QVERIFY(QFile::rename(from, folder.path(QStringLiteral("job/Regionale.") + QLatin1String(ext))));
        }
        SetCurrentBill(bill);
        ReloadBillIntoEditor(true, 0);
        QVERIFY(dialogs.messages().isEmpty());  // found: no question
        QVERIFY(SameFile(PriceListFile[1], folder.path(QStringLiteral("job/Regionale"))));
        QVERIFY(SameFile(BillPriceListPath, PriceListFile[1]));
        // The path alone could be set without reading anything; the six articles show that the
        // moved list was loaded.
        QCOMPARE(int(ArticleList[1].size()), 6);
        // The header names the new place at the next save.
        QVERIFY(SaveBillRows());
        // Read back from the saved file and not from BillPriceListPath, which already held the new
        // place before the save.
        QVERIFY(SameFile(ReadRowFilePriceListPath(bill, QStringLiteral("c6d")), folder.path(QStringLiteral("job/Regionale"))));
    }

    void missingReferenceListAsksForAnother_data() {
        QTest::addColumn<int>("answer");
        QTest::newRow("Si: another list is chosen") << int(AnswerYes);
        QTest::newRow("No: the bill opens without it") << int(AnswerNo);
    }
    void missingReferenceListAsksForAnother() {
        QFETCH(int, answer);
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        Prepare();
        // With the automatic search off, a missing list leads to the question instead of being
        // looked for elsewhere.
        Settings.AutoFindPriceList = false;
        const QString bill = WriteFixtureJob(folder.path(QStringLiteral("job")));
        const QString reference = folder.path(QStringLiteral("job/Prezzari/Regionale"));
        for (const char* ext : {"k7y", "e7p", "d7s", "d7t"})
            QFile::remove(reference + QLatin1Char('.') + QLatin1String(ext));
        const QString other = folder.path(QStringLiteral("Nuovo elenco"));
        WritePriceList(other, 1, std::array<FixtureArticle, 1>{ReferenceOnlyArticle});
        // Writing the job may leave the list in slot 1. Both the articles and the path are
        // cleared, so the slot cannot pass for one already holding the missing list.
        FreeArticleList(1);
        PriceListFile[1].clear();
        dialogs.answers.enqueue(answer);
        // Queued for both answers. After No it must stay unused, which the check for no file
        // requests confirms.
        dialogs.openFiles.enqueue(other + QStringLiteral(".e7p"));
        SetCurrentBill(bill);
        ReloadBillIntoEditor(true, 0);
        // value(0) gives an empty string when no message was shown, so a missing question fails
        // the comparison instead of reading past the end of the list.
        QCOMPARE(dialogs.messages().value(0),
                 QStringLiteral("Vuoi selezionare un nuovo elenco prezzi (") + reference + QStringLiteral(")"));
        if (answer == AnswerYes) {
            QCOMPARE(dialogs.fileRequests.value(0).title, QStringLiteral("Nuovo elenco prezzi"));
            QCOMPARE(dialogs.fileRequests.value(0).filter, QStringLiteral("Elenco prezzi|*.e7p"));
            QVERIFY(SameFile(PriceListFile[1], other));
            QVERIFY(SameFile(BillPriceListPath, other));
            // Another list changes the path kept in the bill's header, so the bill needs saving.
            // After No the header is as it was and the flag stays off.
            QVERIFY(BillEditor.Modified);
        } else {
            QVERIFY(dialogs.fileRequests.isEmpty());
            QVERIFY(PriceListSlotMissing(1));
            QVERIFY(!BillEditor.Modified);
        }
        // Either answer loads the 12 rows of the fixture: 12 + 101 = 113 grid rows.
        QCOMPARE(BillGrid().rowCount(), 12 + 101);
    }

    void localOrGlobalRounding_data() {
        QTest::addColumn<bool>("local");
        QTest::addColumn<int>("quantityCode");
        QTest::addColumn<QString>("label");
        QTest::newRow("local codes of the bill") << true << 12 << QStringLiteral("Arrotondamenti: (Locali al computo)");
        QTest::newRow("program-wide codes") << false << 15 << QStringLiteral("Arrotondamenti: (Globali)");
    }
    void localOrGlobalRounding() {
        QFETCH(bool, local);
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        Prepare();
        const QString bill = WriteFixtureJob(folder.path(QStringLiteral("job")));  // saved with codes 12
        Settings.UseLocalRounding = local;
        // Set after the job is written, otherwise the bill would be saved with 15 as its own code
        // and the two cases could not be told apart.
        Settings.RoundBillQuantities = 15;
        SetCurrentBill(bill);
        ReloadBillIntoEditor(true, 0);
        // Opening with local rounding replaces the 15 in Settings with the bill's 12; with global
        // rounding the 15 stays.
        QTEST(Settings.RoundBillQuantities, "quantityCode");
        QTEST(BillEditor.RoundingLabel, "label");
        // Row 2: 2 x 3,5 x 1,5 written with the code in force.
        QCOMPARE(BillGrid().cell(2, 8), local ? QStringLiteral("10,50") : QStringLiteral("10,500"));
        QCOMPARE(CurrentBillDocumentOptions().QuantityRounding, RoundingCodeText(Settings.RoundBillQuantities));
    }

    void descriptionsAndDittoMarks() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        Prepare();
        Settings.MaxDescriptionChars = 30;
        RowList rows = FixtureBillRows();
        // A row of article 101 without alphanumeric code, after the A.01 rows: no ditto mark.
        auto it = std::next(rows.begin(), 4);
        // Inserted at index 4, the row becomes grid row 5, and the rows after it move down by one.
        // The bill now has 13 rows.
        rows.insert(it, FixtureRow(101, "", {QStringLiteral("1")}));
        const QString bill = WriteFixtureJob(folder.path(QStringLiteral("job")), rows);
        SetCurrentBill(bill);
        ReloadBillIntoEditor(true, 0);
        // A reference, so the checks after the later FillDescriptions calls see the refilled cells
        // and not a copy.
        const RowGrid& grid = BillGrid();
        QCOMPARE(grid.cell(1, 1), QString());  // a comment row
        QCOMPARE(grid.cell(2, 1), QStringLiteral("Scavo a sezione obbligata in ..."));
        QCOMPARE(grid.cell(3, 1), DittoMark());
        QCOMPARE(grid.cell(4, 1), DittoMark());
        // Code 101 without alphanumeric code: found by its number, no ditto mark.
        QCOMPARE(grid.cell(5, 1), QStringLiteral("Scavo a sezione obbligata in ..."));
        // At 25 characters this text is within the limit of 30 and is shown without dots, unlike
        // the excavation text above.
        QCOMPARE(grid.cell(6, 1), QStringLiteral("Muratura in mattoni pieni"));
        QCOMPARE(grid.cell(10, 1), QStringLiteral("Muratura in mattoni pieni"));  // after a comment row
        QCOMPARE(grid.cell(11, 1), DittoMark());
        QCOMPARE(grid.cell(12, 1), QStringLiteral("Tinteggiatura"));
        QCOMPARE(grid.cell(13, 1), QString());
        QCOMPARE(grid.cell(20, 1), QString());
        // The full description when asked.
        ShowFullDescription = true;
        // The full text has 46 characters, so the limit is raised to 60 to keep it from being cut.
        Settings.MaxDescriptionChars = 60;
        FillDescriptions();
        QCOMPARE(grid.cell(6, 1), QStringLiteral("Muratura in mattoni pieni, compreso ogni onere"));
        QVERIFY(dialogs.messages().isEmpty());

        // A numeric code that is no number is reported once.
        BillGrid().cells.setCell(6, 2, QStringLiteral("x1"));
        // Two wrong codes in one fill, so that the single message below shows the report is made
        // per fill and not per row.
        BillGrid().cells.setCell(7, 2, QStringLiteral("y2"));
        FillDescriptions();
        QCOMPARE(dialogs.shown.size(), 1);
        QVERIFY(dialogs.shown[0].request.message.endsWith(QStringLiteral("Dati numerici errati: nel codice numerico")));
    }

    void articleOfTheReferenceListIsCopiedToTheLocalList() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        Prepare();
        RowList rows = FixtureBillRows();
        // R.01 is in the reference list but not among the five articles of the bill's own list.
        // The row is the thirteenth of the bill.
        rows.push_back(FixtureRow(2001, "R.01", {QStringLiteral("3")}, QString(), 42));
        const QString bill = WriteFixtureJob(folder.path(QStringLiteral("job")), rows);
        SetCurrentBill(bill);
        ReloadBillIntoEditor(true, 0);
        QCOMPARE(BillGrid().cell(13, 1), QStringLiteral("Pavimento in gres"));
        // The last argument limits the search to slot 0, so a hit means that opening the bill has
        // copied the article there.
        QVERIFY(FindArticle(QStringLiteral("R.01"), 2001, LookupBoth, 0));
        QCOMPARE(int(ArticleList[0].size()), 6);
        // Looking the same codes up again reads nothing.
        QVERIFY(LookUpRowArticle(2001, QStringLiteral("R.01")));
        QCOMPARE(BillArticle.Prices[0], 42.0);
        // A lookup without codes fails and must also empty BillArticle; otherwise the 42 of the
        // previous article would pass to a row that has none.
        QVERIFY(!LookUpRowArticle(0, QString()));
        QCOMPARE(BillArticle.Code, NoRecord);
        QCOMPARE(BillArticle.Prices[0], 0.0);
    }

    // Widths stored when they changed and applied at the first opening of the next run.
    void columnWidthsKeptAcrossAReopen() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        Prepare();
        TextGrid grid(5, 20);
        grid.columnWidths.assign(20, 64);
        ApplyStoredBillColumnWidths(grid, 96);  // no file, 96 dpi: unchanged
        QVERIFY(std::all_of(grid.columnWidths.begin(), grid.columnWidths.end(), [](int w) { return w == 64; }));
        // The widths are still those last applied, so there is nothing to store and no file is
        // created.
        QVERIFY(!StoreBillColumnWidthsIfChanged(grid));
        QVERIFY(!QFile::exists(folder.path(QStringLiteral("LarCol11.DAT"))));
        grid.columnWidths[1] = 300;
        grid.columnWidths[9] = 90;
        QVERIFY(StoreBillColumnWidthsIfChanged(grid));
        QVERIFY(QFile::exists(folder.path(QStringLiteral("LarCol11.DAT"))));
        // Within the run the editor keeps its widths; the next run reads the file.
        TextGrid again(5, 20);
        again.columnWidths.assign(20, 64);
        ApplyStoredBillColumnWidths(again, 96);
        // The first call has already set StoredWidthsApplied, so this one leaves the grid alone
        // although the file now holds 300.
        QCOMPARE(again.columnWidths[1], 64);
        // Clearing the flag stands for a new run of the program.
        BillEditor.StoredWidthsApplied = false;
        ApplyStoredBillColumnWidths(again, 144);
        // Stored widths are applied as they are, even at 144 dpi: scaled, the 300 would have
        // become 450.
        QCOMPARE(again.columnWidths[1], 300);
        QCOMPARE(again.columnWidths[9], 90);
        QCOMPARE(again.columnWidths[0], 64);
        QVERIFY(!StoreBillColumnWidthsIfChanged(again));
        // Without a file the widths follow the screen's resolution.
        QFile::remove(folder.path(QStringLiteral("LarCol11.DAT")));
        BillEditor.StoredWidthsApplied = false;
        TextGrid scaled(5, 20);
        scaled.columnWidths.assign(20, 64);
        ApplyStoredBillColumnWidths(scaled, 144);
        // 64 x 144 / 96 = 96.
        QCOMPARE(scaled.columnWidths[3], 96);
    }

    void unreadableBillIsNotSavedOver() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        Prepare();
        const QString bill = WriteFixtureJob(folder.path(QStringLiteral("job")));
        QByteArray bytes = ReadFileBytes(bill);
        // The cut reaches into the last record, so 11 of the 12 rows can still be read. The
        // shortened bytes are kept to compare with the file after the refused save.
        bytes.chop(100);
        QVERIFY(WriteFileBytes(bill, bytes));
        SetCurrentBill(bill);
        ReloadBillIntoEditor(true, 0);
        QVERIFY2(dialogs.messages().value(0).contains(QStringLiteral("Impossibile leggere il file ") + bill),
                 qPrintable(dialogs.messages().join('|')));
        QVERIFY(BillSaveBlocked);
        QCOMPARE(BillGrid().lastFilledRow(), 11);  // the whole records are shown
        dialogs.clear();
        // Saving now would write 11 rows over the file and lose whatever could still be recovered
        // from it, so the save is refused with a message.
        QVERIFY(!SaveBillRows());
        QVERIFY(dialogs.messages().value(0).contains(QStringLiteral("non viene salvato")));
        QCOMPARE(ReadFileBytes(bill), bytes);
        // Another bill made current may be saved again.
        SetCurrentBill(folder.path(QStringLiteral("Altro.c6d")));
        // The block concerns the bill that could not be read and ends when another becomes
        // current.
        QVERIFY(!BillSaveBlocked);
    }

    void deleteBillFiles_data() {
        QTest::addColumn<int>("answer");
        QTest::newRow("confirmed") << int(AnswerYes);
        QTest::newRow("declined") << int(AnswerNo);
    }
    void deleteBillFiles() {
        QFETCH(int, answer);
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        Prepare();
        const QString bill = WriteFixtureJob(folder.path(QStringLiteral("job")));
        const QString base = StripExt(bill);
        // One byte is enough: the deletion goes by file name, and these files only need to exist.
        for (const QString& name : {base + QStringLiteral(".c6t"), base + QStringLiteral(".cop"),
                                    BackupName(bill), BackupName(base + QStringLiteral(".c6t"))})
            QVERIFY(WriteFileBytes(name, "x"));
        dialogs.openFiles.enqueue(bill);
        dialogs.answers.enqueue(answer);
        DeleteBillFiles();
        QCOMPARE(dialogs.fileRequests.value(0).title, QStringLiteral("Computo Metrico da *** CANCELLARE ***"));
        QCOMPARE(dialogs.fileRequests.value(0).filter, QStringLiteral("Computo Metrico|*.c6d"));
        // The question shows at most the first 50 characters of the path without extension, so a
        // long temporary folder is cut in the expected text too.
        QCOMPARE(dialogs.messages().value(0), QStringLiteral("Cancellazione Computo Metrico \"") + base.left(50) +
                                                  QStringLiteral("\".Confermi cancellazione?"));
        // One flag serves both cases: after Yes all five files are gone, after No all five are
        // still there.
        const bool gone = answer == AnswerYes;
        QCOMPARE(!QFile::exists(bill), gone);
        QCOMPARE(!QFile::exists(base + QStringLiteral(".c6t")), gone);
        QCOMPARE(!QFile::exists(base + QStringLiteral(".cop")), gone);
        QCOMPARE(!QFile::exists(BackupName(bill)), gone);
        QCOMPARE(!QFile::exists(BackupName(base + QStringLiteral(".c6t"))), gone);
        QVERIFY(QFile::exists(base + QStringLiteral(".k7y")));  // the local list stays
    }

    void openFromTheMenu_data() {
        // A message appears only where the choice and the disk disagree: a new bill that exists,
        // or an existing one that is missing. It is a notice and not a refusal, since the bill is
        // opened in all four cases.
        QTest::addColumn<bool>("newDocument");
        QTest::addColumn<bool>("exists");
        QTest::addColumn<QString>("message");
        QTest::newRow("new, exists") << true << true << QStringLiteral("Attenzione! Computo metrico esistente");
        QTest::newRow("new, missing") << true << false << QString();
        QTest::newRow("open, exists") << false << true << QString();
        QTest::newRow("open, missing") << false << false << QStringLiteral("Attenzione! Computo metrico non trovato");
    }
    void openFromTheMenu() {
        QFETCH(bool, newDocument);
        QFETCH(bool, exists);
        QFETCH(QString, message);
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        Prepare();
        const QString bill = WriteFixtureJob(folder.path(QStringLiteral("job")));
        int editorRuns = 0;
        // The runner takes the place of the editor window and counts its openings. It refers to a
        // local variable, so it is removed again right after the call.
        SetBillEditorRunner([&] { ++editorRuns; });
        dialogs.openFiles.enqueue(exists ? bill : folder.path(QStringLiteral("job/Nuovo.c6d")));
        QVERIFY(OpenBillFromMenu(newDocument, true));
        SetBillEditorRunner({});
        QCOMPARE(dialogs.fileRequests.value(0).title, QStringLiteral("Computo da aprire"));
        QVERIFY(dialogs.fileRequests.value(0).allowNewFile);  // a new bill's name can be typed
        QCOMPARE(dialogs.messages().value(0), message);
        QCOMPARE(editorRuns, 1);
        QCOMPARE(BillFile, exists ? StripExt(bill) : folder.path(QStringLiteral("job/Nuovo")));
        // Cancelled: nothing happens; "Seleziona" opens no editor.
        dialogs.clear();
        // No file is queued any more, which the scripted dialogs treat as a cancelled choice. The
        // count of 1 shows that the editor was not run a second time.
        QVERIFY(!OpenBillFromMenu(false, true));
        QCOMPARE(editorRuns, 1);
    }

    void askOpenBillStopsOnTheCloseQuestion() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        Prepare();
        SetConfirmCloseBill([] { return false; });
        // The refusal to close the current bill comes before the file dialog, so no file is
        // requested.
        QVERIFY(!AskOpenBill(QString(), true));
        QVERIFY(dialogs.fileRequests.isEmpty());
        SetConfirmCloseBill({});
        BillFile = folder.path(QStringLiteral("Lavoro"));
        dialogs.openFiles.enqueue(folder.path(QStringLiteral("Altro.c6d")));
        // The queued file stays in the queue here and is taken by the second call, after BillFile
        // has been cleared.
        QVERIFY(EnsureBillChosen());  // a bill is current: nothing asked
        QVERIFY(dialogs.fileRequests.isEmpty());
        BillFile.clear();
        QVERIFY(EnsureBillChosen());
        QCOMPARE(dialogs.fileRequests.value(0).fileName, QString());
        QCOMPARE(BillFile, folder.path(QStringLiteral("Altro")));
        dialogs.clear();
        // With the queue empty the choice is cancelled, and an empty path is the sign of that for
        // the caller.
        QVERIFY(AskBillPath(QStringLiteral("Titolo")).isEmpty());
    }

    void modifiedFlagInTheCaption() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        Prepare();
        BillFile = folder.path(QStringLiteral("Lavori/Scuola"));
        SetBillModified(false, true);
        // The caption keeps just the file name, with ../ in place of the folders before it.
        QCOMPARE(BillEditor.Caption, QStringLiteral("Computo Metrico - ../Scuola"));
        SetBillModified(true, false);
        QCOMPARE(BillEditor.Caption, QStringLiteral("Computo Metrico - ../Scuola") + ModifiedTag(true));
        QVERIFY(BillEditor.Modified);
        // Prints name the document: no folder marker, no modified tag.
        QCOMPARE(BillEditor.PrintTitle, QStringLiteral("Computo Metrico - Scuola"));
    }

    void loadBillWithSummary() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        Prepare();
        SetCurrentBill(WriteFixtureJob(folder.path(QStringLiteral("job"))));
        LoadBill(true);
        // 131,25 + 100 + 112,50 + 2550 + 5000 + 1030,40 + 1275 + 510 + 425
        QCOMPARE(BillWorksTotal, 11134.15);
        // Sorting rearranges BillRows itself, so the new order can be read from its last node.
        SortBillRows(0);
        QCOMPARE(BillRows.back().Code, 1234);
    }
};

// The class with Q_OBJECT is defined in this source file, so the generated moc code has to be
// included here, after the class it refers to.
QUIB_TEST_GUILESS_MAIN(TestBillDocument)
#include "tst_bill_document.moc"
