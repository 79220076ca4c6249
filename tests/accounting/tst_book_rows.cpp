/*
 * Checks how a measurement book's rows travel between its .L6d file and the program's global
 * state, and how the price lists they use are bound. The tests build files in a temporary folder,
 * set Settings and BookFile, call a load, selection, lookup or save, and then read the globals
 * back. Slot 1 of PriceListFile and ArticleList holds the reference list named in the book's
 * header; slot 0 holds the book's own list, which shares the book's base name. Because this state
 * is global, it is cleared before a test, and the settings must be in place before the load that
 * consults them.
 */
#include "accounting/accounting_state.h"
#include "estimating/book_rows.h"
#include "accounting/rebar_state.h"
#include "accounting/works_data.h"
#include "accounting/works_data_file.h"
#include "core/documents.h"
#include "core/paths.h"
#include "core/settings.h"
#include "estimating/bill_state.h"
#include "pricelists/article_lookup.h"
#include "pricelists/price_list.h"
#include "support/file_bytes.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

using namespace quib;
using namespace quib::test;

namespace {

// A copy of the golden price list (one article: 123, "01.A.001/à", prices 12,5 1234,56 0,1)
// as base + ".k7y" ...
void CopyPriceList(const QString& base) {
    // QFile::copy does not create folders, and a base such as "Listini/Regionale" names one that
    // does not exist yet.
    QDir().mkpath(QFileInfo(base).path());
    for (const char* ext : {"k7y", "e7p", "d7s"}) {
        const QString e = QString::fromLatin1(ext);
        // QFile::copy refuses to overwrite, so a base can be used once per folder. A failed
        // QVERIFY here leaves this helper alone: the test is marked as failed, but its body runs
        // on.
        QVERIFY(QFile::copy(FixturePath(QStringLiteral("golden_list.") + e), base + QLatin1Char('.') + e));
    }
}

// A book row file: header with the given reference list, two rows of one article without
// price after the first.
void WriteBook(const QString& base, const QString& priceList) {
    // The three rounding codes differ from one another and the two discount flags are opposite, so
    // a load that swapped two fields would fail the checks. Many tests rely on these exact values
    // (column 2, codes 13, 11 and 21).
    RowFileHeader header;
    header.PriceColumn = 2;
    header.PriceCode = 13;
    header.AmountCode = 11;
    header.QuantityCode = 21;
    header.PriceListPath = priceList;
    header.NoDiscountOnSafety = false;
    header.NoDiscountOnLabour = true;
    RowList rows;
    RowNode& a = AppendRowNode(rows);
    a.Code = 123;
    a.Price = 10;
    // 3.46 shows where rounding happens. With one decimal the factor becomes 3.5 and 2 x 3.5 = 7;
    // rounding the product alone would give 6.92, then 6.9. The zero factors count as absent,
    // otherwise the quantity would be 0.
    a.Factors = {2, 3.46, 0, 0};
    RowNode& b = AppendRowNode(rows);
    b.Code = 123;
    // 1.24 tells the two rounding modes apart: it becomes 1.2 with the book's code 21 and stays
    // 1.24 with the system's two decimals.
    b.Factors = {1.24, 0, 0, 0};
    // The file comes to three records, the header and two rows, a size that
    // blankRowsSaveAsHeaderOnly counts on. SaveRowFile is called directly, so the book's globals,
    // BookSaveBlocked among them, play no part in writing it.
    QVERIFY(SaveRowFile(base + QStringLiteral(".L6d"), rows, header));
}

}  // namespace

class TestBookRows : public QObject {
    Q_OBJECT
private slots:
    // The rows, lists and flags outlive a test function, so without these resets a test would
    // start with the rows and paths of the one before it.
    void init() {
        ResetProgramState();
        ResetBookState();
        ResetBillState();
        ResetRebarState();
    }
    // Qt Test runs this even when a failed check has left the test early, so loaded rows and lists
    // do not stay behind.
    void cleanup() {
        ResetBookState();
        ResetPriceListState();
    }

    // Gives the book, bill and rebar state values that differ from the start of a run, then
    // expects the three resets to bring it all back. A new global that a reset should cover needs
    // a line in both halves.
    void startOfRunState() {
        AppendRowNode(BookRows).Code = 1;
        BookPriceListPath = QStringLiteral("x");
        BookSaveBlocked = true;
        DefinitivePrint = true;
        FinalSal = true;
        CurrentSalNumber = 4;
        AppendRowNode(BillRows).Code = 2;
        BillPriceListPath = QStringLiteral("y");
        BillSaveBlocked = true;
        RebarRows.emplace_back();
        RebarRowCount = 1;
        // With one node, head and tail must be the same. The head is tested for null first,
        // because two null pointers would compare equal too.
        QVERIFY(BookRowsHead() && BookRowsHead() == BookRowsTail());
        QCOMPARE(BillRowsHead()->Code, 2);

        ResetBookState();
        ResetBillState();
        ResetRebarState();
        QVERIFY(!BookRowsHead() && !BookRowsTail() && !BillRowsHead() && !BillRowsTail());
        QVERIFY(!RebarRowsHead() && !RebarRowsTail());
        QVERIFY(BookPriceListPath.isEmpty() && BillPriceListPath.isEmpty());
        QVERIFY(!BookSaveBlocked && !BillSaveBlocked && !DefinitivePrint && !FinalSal);
        QCOMPARE(CurrentSalNumber, 0);
        QCOMPARE(RebarRowCount, 0);
    }

    // The full load: the header sets the price column, rounding codes, flags and reference path,
    // both lists are bound, and the quantities are then worked out with the codes just taken.
    void loadWithHeaderBindsTheLists() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        Settings.WorkingFolderMode = 0;
        Settings.UseLocalRounding = true;
        const QString reference = folder.path(QStringLiteral("Riferimento"));
        CopyPriceList(reference);
        BookFile = folder.path(QStringLiteral("Libretto"));
        // Copying the list under the book's own base name gives the book its own list, so both
        // slots have files to load.
        CopyPriceList(BookFile);
        WriteBook(BookFile, reference);

        QCOMPARE(LoadBookRows(true), RowFileStatus::Loaded);
        QCOMPARE(PriceColumn, 2);
        QCOMPARE(Settings.RoundBookPrices, 13);
        QCOMPARE(Settings.RoundBookAmounts, 11);
        QCOMPARE(Settings.RoundBookQuantities, 21);
        QVERIFY(!Settings.BookNoDiscountOnSafety);
        QVERIFY(Settings.BookNoDiscountOnLabour);
        QCOMPARE(BookPriceListPath, reference);
        QCOMPARE(PriceListFile[1], reference);
        QCOMPARE(PriceListFile[0], BookFile);
        QCOMPARE(ArticleList[1].size(), std::size_t(1));
        QCOMPARE(ArticleList[0].size(), std::size_t(1));
        // Quantities by the book's code 21 (one decimal): 2 x 3,5 = 7; 1,24 -> 1,2.
        QCOMPARE(CountRows(BookRows), 2);
        QCOMPARE(BookRowsHead()->Quantity, 7.0);
        QCOMPARE(BookRowsTail()->Quantity, 1.2);
        QCOMPARE(BookRowsTail()->Price, 10.0);  // same article above
        QCOMPARE(BookRowsTail()->OrderNumber, 1);
        QVERIFY(!BookSaveBlocked);
        QVERIFY(dialogs.shown.isEmpty());
    }

    // With local rounding off, the header's three codes are ignored, but its price column and
    // discount flags still apply. The reference list it names does not exist, which must not keep
    // the rest from loading.
    void systemRoundingKeepsTheCodes() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        Settings.WorkingFolderMode = 0;
        Settings.UseLocalRounding = false;
        BookFile = folder.path(QStringLiteral("Libretto"));
        WriteBook(BookFile, folder.path(QStringLiteral("NonCe")));
        // A copy of the whole settings, so the codes are compared with what was there before the
        // load and not with fixed numbers.
        const SystemSettings before = Settings;
        LoadBookRows(true);
        QCOMPARE(Settings.RoundBookPrices, before.RoundBookPrices);
        QCOMPARE(Settings.RoundBookAmounts, before.RoundBookAmounts);
        QCOMPARE(Settings.RoundBookQuantities, before.RoundBookQuantities);
        QCOMPARE(PriceColumn, 2);
        QVERIFY(!Settings.BookNoDiscountOnSafety);
        QVERIFY(Settings.BookNoDiscountOnLabour);
        QCOMPARE(BookRowsTail()->Quantity, 1.24);  // the system's two decimals
    }

    // LoadBookRows(false) takes the rows and nothing else from the file.
    void withoutHeaderNothingElseChanges() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        BookFile = folder.path(QStringLiteral("Libretto"));
        WriteBook(BookFile, folder.path(QStringLiteral("Riferimento")));
        // Column, path and slot name all differ from what the file holds (2 and "Riferimento"), so
        // any of them taken from the header would show.
        PriceColumn = 1;
        BookPriceListPath = QStringLiteral("mio");
        PriceListFile[1] = QStringLiteral("prima");
        const SystemSettings before = Settings;
        QCOMPARE(LoadBookRows(false), RowFileStatus::Loaded);
        QCOMPARE(CountRows(BookRows), 2);
        QCOMPARE(PriceColumn, 1);
        QCOMPARE(BookPriceListPath, QStringLiteral("mio"));
        QCOMPARE(PriceListFile[1], QStringLiteral("prima"));
        QCOMPARE(Settings.RoundBookQuantities, before.RoundBookQuantities);
        QCOMPARE(Settings.BookNoDiscountOnLabour, before.BookNoDiscountOnLabour);
    }

    // The book's own settings taken from its file alone, as the SAL windows take them: its
    // flags always, its codes with local rounding; its rows, price column and lists stay as
    // they were. A cut file or none changes nothing.
    void bookFileSettingsAlone_data() {
        QTest::addColumn<bool>("local");
        QTest::addColumn<QString>("file");
        QTest::newRow("local rounding") << true << "whole";
        QTest::newRow("system rounding") << false << "whole";
        QTest::newRow("cut file") << true << "cut";
        QTest::newRow("no file") << true << "none";
    }
    void bookFileSettingsAlone() {
        QFETCH(bool, local);
        QFETCH(QString, file);
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        Settings.UseLocalRounding = local;
        BookFile = folder.path(QStringLiteral("Libretto"));
        if (file != QLatin1String("none")) WriteBook(BookFile, folder.path(QStringLiteral("Riferimento")));
        if (file == QLatin1String("cut")) {
            const QString path = BookFile + QStringLiteral(".L6d");
            // One byte less leaves the last record incomplete. The flags and codes must then be
            // refused as well, although the damage is at the end of the file.
            QVERIFY(WriteFileBytes(path, ReadFileBytes(path).chopped(1)));
        }
        // Both flags start as the opposite of what WriteBook stores. After a whole file safety
        // goes from true to false and labour from false to true; after a cut or absent file they
        // keep these values, hence the checks against !whole and whole.
        Settings.BookNoDiscountOnSafety = true;
        Settings.BookNoDiscountOnLabour = false;
        PriceColumn = 1;
        BookPriceListPath = QStringLiteral("mio");
        const SystemSettings before = Settings;
        const bool whole = file == QLatin1String("whole");
        QCOMPARE(TakeBookFileSettings(), whole);
        QCOMPARE(Settings.BookNoDiscountOnSafety, !whole);
        QCOMPARE(Settings.BookNoDiscountOnLabour, whole);
        // The codes need both conditions. In the "system rounding" row the file is whole, so the
        // flags change, yet the codes stay at their earlier values.
        QCOMPARE(Settings.RoundBookPrices, whole && local ? 13 : before.RoundBookPrices);
        QCOMPARE(Settings.RoundBookAmounts, whole && local ? 11 : before.RoundBookAmounts);
        QCOMPARE(Settings.RoundBookQuantities, whole && local ? 21 : before.RoundBookQuantities);
        QCOMPARE(PriceColumn, 1);
        QCOMPARE(BookPriceListPath, QStringLiteral("mio"));
        QVERIFY(!BookRowsHead());
        QVERIFY(dialogs.shown.isEmpty());
    }

    // The path in the header leads nowhere, so the list is searched for by its file name,
    // "Regionale". The found path must also replace the one in BookPriceListPath, since that is
    // what the next save records.
    void movedListIsFoundBesideTheBook() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        Settings.WorkingFolderMode = 0;
        Settings.AutoFindPriceList = true;
        BookFile = folder.path(QStringLiteral("Libretto"));
        CopyPriceList(folder.path(QStringLiteral("Regionale")));
        WriteBook(BookFile, QStringLiteral("/percorso/sparito/Regionale"));
        LoadBookRows(true);
        QCOMPARE(PriceListFile[1], folder.path(QStringLiteral("Regionale")));
        QCOMPARE(ArticleList[1].size(), std::size_t(1));
        QCOMPARE(BookPriceListPath, folder.path(QStringLiteral("Regionale")));
    }

    void selectingABookBindsItsLists() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        Settings.WorkingFolderMode = 0;
        // With this setting on, choosing a book also makes it the current bill, which the check on
        // BillFile below relies on.
        Settings.OpenSameJobInBoth = true;
        const QString reference = folder.path(QStringLiteral("Riferimento"));
        CopyPriceList(reference);
        const QString book = folder.path(QStringLiteral("Libretto"));
        CopyPriceList(book);
        WriteBook(book, reference);
        // Stands for a block left by an earlier book; selecting another must lift it, or the new
        // book could not be saved.
        BookSaveBlocked = true;
        // The path goes in with its extension, while BookFile keeps the base without it, as the
        // other tests set it. No rows are loaded here, yet the reference list is bound from the
        // book's file.
        SelectMeasurementBook(book + QStringLiteral(".L6d"));
        QCOMPARE(BookFile, book);
        QCOMPARE(BillFile, book);
        QVERIFY(!BookSaveBlocked);
        QCOMPARE(PriceListFile[1], reference);
        QCOMPARE(PriceListFile[0], book);
        QCOMPARE(ArticleList[0].size(), std::size_t(1));
        QCOMPARE(ArticleList[1].size(), std::size_t(1));
        // Slot 0 holding the book's list already is not reloaded.
        ArticleList[0].clear();
        // The list was emptied by hand while PriceListFile[0] still names the book. A reload would
        // bring its one article back, so an empty list proves that the call was skipped.
        LoadBookOwnPriceList();
        QVERIFY(ArticleList[0].empty());
        // Without a book nothing happens.
        BookFile.clear();
        PriceListFile[0] = QStringLiteral("altro");
        LoadBookOwnPriceList();
        QCOMPARE(PriceListFile[0], QStringLiteral("altro"));
    }

    // Follows one lookup after another, so the order matters: each step starts from the article
    // and lists the previous one left. The reference list is asked when the book's own list lacks
    // the article, and the hit is then kept in the own list.
    void lookingUpABookArticle() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        Settings.WorkingFolderMode = 0;
        const QString reference = folder.path(QStringLiteral("Riferimento"));
        CopyPriceList(reference);
        BookFile = folder.path(QStringLiteral("Libretto"));
        LoadPriceList(reference, 1);
        LoadPriceList(BookFile, 0);  // the book's own list, still empty
        QVERIFY(ArticleList[0].empty());

        // Nothing looked up yet: the reset article, which is no article.
        QCOMPARE(BookCurrentArticle.Code, NoRecord);
        // Code 0 and an empty text match no remembered article, so the answer must be false and
        // not a hit on the reset article.
        QVERIFY(!LookupBookArticle(0, QString()));
        QCOMPARE(BookCurrentArticle.Code, NoRecord);
        QVERIFY(BookCurrentArticle.AlphaCode.isEmpty());

        // Found only in the reference list: copied into the book's own list.
        QVERIFY(LookupBookArticle(123, QString()));
        QCOMPARE(BookCurrentArticle.Code, 123);
        QCOMPARE(BookCurrentArticle.AlphaCode, QStringLiteral("01.A.001/à"));
        QCOMPARE(BookCurrentArticle.Prices[1], 1234.56);
        QVERIFY(!BookCurrentArticle.FullText.empty());
        QCOMPARE(ArticleList[0].size(), std::size_t(1));
        // The copied article is on disk as soon as the lookup returns, without a save of the book.
        QVERIFY(QFileInfo::exists(BookFile + QStringLiteral(".k7y")));

        // The same codes again: nothing is searched or reset.
        CurrentArticle[0] = NoArticle;
        CurrentArticle[1] = NoArticle;
        ArticleData.Code = 77;
        QVERIFY(LookupBookArticle(123, QStringLiteral("01.A.001/à")));
        QCOMPARE(CurrentArticle[0], NoArticle);
        QCOMPARE(ArticleData.Code, 77);

        // Now in the book's own list: found there, nothing added.
        QVERIFY(LookupBookArticle(0, QStringLiteral("01.A.001/à")));
        QCOMPARE(CurrentArticle[0], 0);
        QCOMPARE(ArticleList[0].size(), std::size_t(1));

        // An unknown code: the reset article.
        QVERIFY(!LookupBookArticle(999, QString()));
        QCOMPARE(BookCurrentArticle.Code, NoRecord);
        QCOMPARE(BookCurrentArticle.Prices[1], 0.0);
        QVERIFY(BookCurrentArticle.FullText.empty());
    }

    // The job saved whole (works data and rows) and opened again, its lists bound.
    void bookAndWorksDataSavedAndReloaded() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        Settings.WorkingFolderMode = 0;
        Settings.UseLocalRounding = true;
        // List and book lie in different folders, so the reference must be reopened through the
        // recorded path and not by chance beside the book.
        const QString reference = folder.path(QStringLiteral("Listini/Regionale"));
        CopyPriceList(reference);
        BookFile = folder.path(QStringLiteral("Lavori/Scuola"));
        QVERIFY(QDir().mkpath(folder.path(QStringLiteral("Lavori"))));
        LoadPriceList(reference, 1);
        BookPriceListPath = reference;
        PriceColumn = 1;
        Settings.RoundBookQuantities = 21;
        RowNode& row = AppendRowNode(BookRows);
        row.Code = 123;
        row.Factors = {2, 3.25, 0, 0};
        // Measured on 5/3/2024, before the 31/3/2024 given to SalTable[1] below, so after the
        // reload the row must fall in period 1. That needs both the row's date and the table's to
        // survive the files.
        row.MeasureDate = RowDate{5, 3, 2024};
        SalTable[1].SGG = 31;
        SalTable[1].SMM = 3;
        SalTable[1].SAA = 2024;
        SalTable[1].TotSAL2 = 1500.25;
        WorksPage.value(u"11") = QStringLiteral("Edil Romagna S.r.l.");
        QVERIFY(SaveWorksDataAndRows());

        // Another run.
        ResetBookState();
        ResetWorksData();
        ResetPriceListState();
        PriceListFile = {};
        PriceColumn = 0;
        Settings.RoundBookQuantities = 10;
        QVERIFY(LoadWorksDataAndRows(true));
        QCOMPARE(SalTable[1].TotSAL2, 1500.25);
        QCOMPARE(WorksPage.value(u"11"), QStringLiteral("Edil Romagna S.r.l."));
        QCOMPARE(CountRows(BookRows), 1);
        QCOMPARE(BookRowsHead()->Quantity, 6.6);  // 2 x 3,3 by the book's code 21 (one decimal)
        QVERIFY(IsRowInSalPeriod(*BookRowsHead(), 1));
        QCOMPARE(PriceColumn, 1);
        QCOMPARE(PriceListFile[1], reference);
        QCOMPARE(ArticleList[1].size(), std::size_t(1));
        QCOMPARE(PriceListFile[0], BookFile);
        QVERIFY(LookupBookArticle(123, QString()));
        QVERIFY(dialogs.shown.isEmpty());

        // The reference list moves beside the book: found there, and recorded on the next save.
        ResetPriceListState();
        PriceListFile = {};
        Settings.AutoFindPriceList = true;
        const QString moved = folder.path(QStringLiteral("Lavori/Regionale"));
        // The three files of a list move together. The book's file still holds the old path at
        // this point, so the load below has to search.
        for (const char* ext : {".k7y", ".e7p", ".d7s"})
            QVERIFY(QFile::rename(reference + QLatin1String(ext), moved + QLatin1String(ext)));
        QVERIFY(LoadWorksDataAndRows(true));
        QCOMPARE(PriceListFile[1], moved);
        QCOMPARE(BookPriceListPath, moved);
        QCOMPARE(ArticleList[1].size(), std::size_t(1));
        QVERIFY(SaveWorksDataAndRows());
        // Read straight from the file and not from the globals, to show that the new place was
        // really written into the header.
        QCOMPARE(ReadRowFilePriceListPath(BookFile, QStringLiteral("L6d")), moved);
    }

    // A list changed on disk since it was loaded is reloaded into both slots, even though the
    // first load clears the flag.
    void changedListsAreReloadedInBothSlots() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        Settings.WorkingFolderMode = 0;
        const QString reference = folder.path(QStringLiteral("Riferimento"));
        CopyPriceList(reference);
        BookFile = folder.path(QStringLiteral("Libretto"));
        CopyPriceList(BookFile);
        WriteBook(BookFile, reference);
        LoadBookRows(true);
        // Both slots still name their lists, which normally spares a reload. With the lists
        // emptied by hand, a count of 1 afterwards means that the files were read again.
        ArticleList[0].clear();
        ArticleList[1].clear();
        PriceListChanged = true;
        LoadBookRows(true);
        QCOMPARE(ArticleList[1].size(), std::size_t(1));
        QCOMPARE(ArticleList[0].size(), std::size_t(1));
    }

    // The book's own list is looked for beside the book only: one of the same name in the
    // data folder belongs to another job.
    void ownListIsNotTakenFromTheDataFolder() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        Settings.WorkingFolderMode = 0;
        Settings.AutoFindPriceList = true;
        CopyPriceList(folder.path(QStringLiteral("Libretto")));  // in the data folder
        // The book is in "Lavori" and the list of the same name one folder up. Slot 0 must keep
        // the book's own path and stay empty; taking the other list would mix two jobs' articles.
        BookFile = folder.path(QStringLiteral("Lavori/Libretto"));
        BindBookPriceList(BookFile, 0);
        QCOMPARE(PriceListFile[0], BookFile);
        QVERIFY(ArticleList[0].empty());
        // The reference list is found there.
        BindBookPriceList(QStringLiteral("/sparito/Libretto"), 1);
        QCOMPARE(PriceListFile[1], folder.path(QStringLiteral("Libretto")));
        QCOMPARE(BookPriceListPath, folder.path(QStringLiteral("Libretto")));
    }

    // A book without a file is a new book, not an error: no dialog appears, one blank row is ready
    // to be typed in, and the reference list already in slot 1 becomes the book's.
    void missingBookIsOneBlankRow() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        BookFile = folder.path(QStringLiteral("Nuovo"));
        PriceListFile[1] = folder.path(QStringLiteral("Riferimento"));
        QCOMPARE(LoadBookRows(true), RowFileStatus::Missing);
        QCOMPARE(CountRows(BookRows), 1);
        QVERIFY(IsRowEmpty(*BookRowsHead()));
        QCOMPARE(BookPriceListPath, folder.path(QStringLiteral("Riferimento")));
        QVERIFY(dialogs.shown.isEmpty());
    }

    void saveWritesTheBooksHeader() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        Settings.WorkingFolderMode = 0;
        Settings.UseLocalRounding = true;
        BookFile = folder.path(QStringLiteral("Libretto"));
        AppendRowNode(BookRows).Code = 7;
        PriceColumn = 1;
        BookPriceListPath = QStringLiteral("/listini/Base");
        Settings.RoundBookQuantities = 13;
        Settings.BookNoDiscountOnSafety = false;
        QVERIFY(SaveBookRows());

        // Reads the file back into local variables, so the values checked are those on disk and
        // not the globals they were saved from.
        RowList rows;
        RowFileHeader header;
        LoadRowFile(BookFile + QStringLiteral(".L6d"), rows, true, header);
        QCOMPARE(rows.front().Code, 7);
        QCOMPARE(header.PriceColumn, 1);
        QCOMPARE(header.QuantityCode, 13);
        QCOMPARE(header.PriceCode, Settings.RoundBookPrices);
        QCOMPARE(header.PriceListPath, QStringLiteral("/listini/Base"));
        QVERIFY(!header.NoDiscountOnSafety);
    }

    void whatSaveLeavesAlone() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        BookFile = folder.path(QStringLiteral("Libretto"));
        WriteBook(BookFile, QString());
        const QString path = BookFile + QStringLiteral(".L6d");
        const QByteArray original = ReadFileBytes(path);

        // No node: nothing to write, the file stays.
        QVERIFY(!SaveBookRows());
        QCOMPARE(ReadFileBytes(path), original);
        // No book.
        AppendRowNode(BookRows).Code = 1;
        BookFile.clear();
        QVERIFY(!SaveBookRows());
        BookFile = folder.path(QStringLiteral("Libretto"));

        // Blocked after an unreadable load: refused, reported, nothing touched.
        BookSaveBlocked = true;
        QVERIFY(!SaveBookRows());
        // A single dialog in the whole test: the two refusals above, no rows and no book, pass
        // silently, and the blocked save alone is reported.
        QCOMPARE(dialogs.shown.size(), 1);
        QVERIFY(dialogs.shown.first().request.message.contains(path));
        QCOMPARE(ReadFileBytes(path), original);
        // The refusal comes before any backup is made, so an earlier backup would not be replaced
        // either.
        QVERIFY(!QFileInfo::exists(BackupName(path)));
    }

    void blankRowsSaveAsHeaderOnly() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        BookFile = folder.path(QStringLiteral("Libretto"));
        WriteBook(BookFile, QString());
        const QString path = BookFile + QStringLiteral(".L6d");
        LoadBookRows(true);
        // The user deletes every row: the editor rebuilds one blank row.
        FreeBookRows();
        QVERIFY(!BookRowsHead());
        AppendRowNode(BookRows);
        QVERIFY(SaveBookRows());
        // The blank row is not written: the file shrinks to the header's one record, while the
        // backup keeps the earlier three, the header and two rows.
        QCOMPARE(QFileInfo(path).size(), qint64(RowFileRecordSize));
        QCOMPARE(QFileInfo(BackupName(path)).size(), qint64(3 * RowFileRecordSize));
        // A file with a header and no rows still counts as loaded, and the list gets one blank row
        // so that it is never empty after a load.
        QCOMPARE(LoadBookRows(true), RowFileStatus::Loaded);
        QCOMPARE(CountRows(BookRows), 1);
        QVERIFY(IsRowEmpty(*BookRowsHead()));
    }

    void unreadableBookBlocksSaving() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        BookFile = folder.path(QStringLiteral("Libretto"));
        WriteBook(BookFile, QString());
        const QString path = BookFile + QStringLiteral(".L6d");
        QByteArray bytes = ReadFileBytes(path);
        // The cut falls inside the last record, so the header and the first row remain whole and
        // the second row is lost.
        bytes.chop(100);
        {
            // The block closes the file before the load; bytes still buffered in an open QFile
            // might not be on disk yet.
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(bytes);
        }
        QCOMPARE(LoadBookRows(true), RowFileStatus::Unreadable);
        QVERIFY(BookSaveBlocked);
        QCOMPARE(CountRows(BookRows), 1);  // the whole row that could be read
        // Saving now would write one row over a file that held two, and the damaged one could no
        // longer be recovered. The bytes must therefore stay exactly as they were.
        QVERIFY(!SaveBookRows());
        QCOMPARE(ReadFileBytes(path), bytes);
        QCOMPARE(dialogs.shown.size(), 2);  // the reading, then the refused save
        // A book that reads again unblocks.
        WriteBook(BookFile, QString());
        QCOMPARE(LoadBookRows(true), RowFileStatus::Loaded);
        // The block belongs to the last load and not to the session: a successful load lifts it
        // without a restart.
        QVERIFY(!BookSaveBlocked);
    }
};

QUIB_TEST_GUILESS_MAIN(TestBookRows)
#include "tst_book_rows.moc"
