// The measurement book's files: the files "Salva con Nome", "Archivia in ..." and "Cancella"
// leave beside the book (a second job whose name begins the same stays untouched), a failed
// save under a new name taken back, the save question, another book inserted with its
// articles, another reference price list, and the document parameters.
#include "accounting/accounting_state.h"
#include "accounting/book_files.h"
#include "accounting/works_data_file.h"
#include "book_editing_harness.h"
#include "core/documents.h"
#include "core/line_file.h"
#include "core/paths.h"
#include "core/rounding.h"
#include "core/rounding_editor.h"
#include "core/safe_save.h"
#include "estimating/document_dialogs.h"
#include "pricelists/article_lookup.h"
#include "support/file_bytes.h"
#include "support/test_main.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

using namespace quib;
using namespace quib::test;

namespace {

// Every file of the folder, hidden ones included, with its bytes.
QMap<QString, QByteArray> AllFiles(const QString& folder) {
    QMap<QString, QByteArray> out;
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name))
        out.insert(name, ReadFileBytes(folder + QLatin1Char('/') + name));
    return out;
}

QStringList Listing(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

// What a file holds, by name, for the files of one job.
QMap<QString, QByteArray> Contents(const QString& folder, const QString& prefix) {
    QMap<QString, QByteArray> out;
    for (const QString& name : Listing(folder))
        if (name.startsWith(prefix)) out.insert(name, ReadFileBytes(folder + QLatin1Char('/') + name));
    return out;
}

// The fixture book "Lavori" with its works data, cover document, backups, comment table and
// two fortnight lists, beside a job "Lavori2" with files of each kind and a list of its own.
struct TwoJobs {
    QString folder;
    QString book;
    explicit TwoJobs(const TempProgramFolder& program, bool worksData = true) {
        folder = program.path(QStringLiteral("jobs"));
        WriteFixtureBook(folder, FixtureBookRows(), QStringLiteral("Lavori2"));
        book = WriteFixtureBook(folder);
        const QStringList list = {QStringLiteral("Lista 1"), QStringLiteral("Ore 8")};
        for (const char* name : {"Lavori0012024.L6e", "Lavori1032024.L6e", "Lavori0132024.L6e", "Lavori21052024.L6e",
                                 "Lavori2.L6t", "Lavori2.cop", "Lavori2L6d.old", "Lavori.cop", "LavoriL6d.old",
                                 "LavoriL6t.old", "Lavori.tab"})
            WriteLineFile(folder + QLatin1Char('/') + QLatin1String(name), list + QStringList{QLatin1String(name)});
        if (worksData) {
            ResetWorksData();
            SalTable[1].SGG = 31;
            SalTable[1].SMM = 3;
            SalTable[1].SAA = 2024;
            QVERIFY(SaveWorksDataFile(StripExt(book)));
            ResetWorksData();
        }
    }
    QString path(const QString& name) const { return folder + QLatin1Char('/') + name; }
};

}  // namespace

class TestBookFiles : public QObject {
    Q_OBJECT

private slots:
    void init() { ResetProgramState(); }
    void cleanup() {
        SafeSaveFaultHook = nullptr;
        SetDocumentParametersDialog({});
        SetBillPriceListChooser({});
    }

    // What each command leaves in the job's folder: added and removed files; the other job
    // is byte for byte as it was.
    void filesLeft_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("worksData");
        QTest::addColumn<QStringList>("added");
        QTest::addColumn<QStringList>("removed");
        QTest::newRow("Salva con Nome")
            << "save as" << true
            << QStringList{"Copia.L6d", "Copia.L6t", "Copia.d7s", "Copia.e7p", "Copia.k7y", "Copia0012024.L6e",
                           "Copia1032024.L6e"}
            << QStringList{};
        QTest::newRow("Salva con Nome of a book without works data")
            << "save as" << false
            << QStringList{"Copia.L6d", "Copia.d7s", "Copia.e7p", "Copia.k7y", "Copia0012024.L6e",
                           "Copia1032024.L6e"}
            << QStringList{};
        QTest::newRow("Archivia in ...")
            << "archive" << true
            << QStringList{"Copia.L6d", "Copia.L6t", "Copia.d7s", "Copia.e7p", "Copia.k7y", "Copia0012024.L6e",
                           "Copia1032024.L6e"}
            << QStringList{};
        QTest::newRow("Cancella")
            << "delete" << true << QStringList{}
            << QStringList{"Lavori.L6d", "Lavori.L6t", "Lavori.cop", "LavoriL6d.old", "LavoriL6t.old"};
    }
    void filesLeft() {
        QFETCH(QString, command);
        QFETCH(bool, worksData);
        QFETCH(QStringList, added);
        QFETCH(QStringList, removed);
        TempProgramFolder program;
        ScriptedDialogs dialogs;
        TwoJobs jobs(program, worksData);
        OpenFixtureBook(program);  // the fixture's own book, made current ...
        SelectMeasurementBook(jobs.book);  // ... then the job's
        LoadBookIntoEditor(true, 0);
        const QStringList before = Listing(jobs.folder);
        const QMap<QString, QByteArray> other = Contents(jobs.folder, QStringLiteral("Lavori2"));
        dialogs.clear();
        if (command == QLatin1String("delete")) {
            dialogs.saveFiles.enqueue(jobs.path(QStringLiteral("Lavori")));
            dialogs.answers.enqueue(AnswerYes);
            DeleteMeasurementBook();
            QCOMPARE(dialogs.fileRequests.first().title, QStringLiteral("Libretto delle Misure da *** CANCELLARE ***"));
            const QString path = jobs.path(QStringLiteral("Lavori"));
            QCOMPARE(dialogs.shown.first().request.message, QStringLiteral("Cancellazione Libretto delle Misure \"") +
                                                                  path.left(50) +
                                                                  QStringLiteral("\". Confermi cancellazione?"));
            // The book deleted stays the current book.
            QCOMPARE(BookFile, StripExt(jobs.book));
        } else {
            dialogs.saveFiles.enqueue(jobs.path(QStringLiteral("Copia.L6d")));
            QVERIFY(command == QLatin1String("archive") ? ArchiveBook() : SaveBookAs());
            QCOMPARE(BookFile, jobs.path(QStringLiteral("Copia")));
            // Each fortnight list is copied as it is.
            QCOMPARE(ReadFileBytes(jobs.path(QStringLiteral("Copia1032024.L6e"))),
                     ReadFileBytes(jobs.path(QStringLiteral("Lavori1032024.L6e"))));
            if (worksData) {
                QVERIFY(LoadWorksDataFile(jobs.path(QStringLiteral("Copia"))));
                QCOMPARE(SalTable[1].SGG, std::uint16_t(31));
            }
            // The archive names its own copy of the price list; a copy keeps the reference list.
            RowList saved;
            RowFileHeader header;
            QCOMPARE(LoadRowFile(jobs.path(QStringLiteral("Copia.L6d")), saved, true, header), RowFileStatus::Loaded);
            QCOMPARE(CountRows(saved), 7);
            QCOMPARE(std::next(saved.begin(), 3)->RegisterPage, 12);
            QCOMPARE(header.PriceListPath, command == QLatin1String("archive") ? jobs.path(QStringLiteral("Copia"))
                                                                                : jobs.path(QStringLiteral("Prezzari/Regionale")));
            QVERIFY(!BookEditor.Modified);
        }
        QStringList expected = before;
        for (const QString& name : removed) QVERIFY2(expected.removeOne(name), qPrintable(name));
        expected += added;
        expected.sort();
        QCOMPARE(Listing(jobs.folder), expected);
        QCOMPARE(Contents(jobs.folder, QStringLiteral("Lavori2")), other);
        if (command == QLatin1String("delete")) {
            // The next save writes the deleted book again.
            SetBookModified(true, false);
            QVERIFY(SaveBook());
            QVERIFY(QFileInfo::exists(jobs.book));
        }
        QVERIFY2(dialogs.messages().isEmpty() || command == QLatin1String("delete"),
                 qPrintable(dialogs.messages().join('\n')));
    }

    // A save under a new name that fails half-way takes back what it created: the book keeps
    // its name, its rows and its change.
    void failedSaveAsTakesItsFilesBack() {
        TempProgramFolder program;
        ScriptedDialogs dialogs;
        TwoJobs jobs(program);
        OpenFixtureBook(program);
        SelectMeasurementBook(jobs.book);
        LoadBookIntoEditor(true, 0);
        PlayBookKeys(QStringLiteral("@8,2|=102|E"));
        QDir().mkpath(jobs.path(QStringLiteral("Copia1032024.L6e")));  // a folder where a list should go
        const QStringList before = Listing(jobs.folder);
        dialogs.clear();
        dialogs.saveFiles.enqueue(jobs.path(QStringLiteral("Copia")));
        QVERIFY(!SaveBookAs());
        QVERIFY(dialogs.messages().first().startsWith(ErrorText(QStringLiteral("Impossibile copiare la lista "))));
        QCOMPARE(Listing(jobs.folder), before);
        QCOMPARE(BookFile, StripExt(jobs.book));
        QVERIFY(BookEditor.Modified);
        QCOMPARE(BookGrid().cell(8, BookColLastCode), QStringLiteral("A.02"));
    }

    // "Salva con Nome" and "Archivia in ..." over another book ("Lavori2": rows, works data,
    // price list, cover, backup, a list), with each file operation of the save failing in
    // turn: the folder stays byte for byte as it was, nothing left beside it, and the book
    // keeps its name and its change; once nothing fails, the book is there whole.
    void saveOverABookAllOrNothing_data() {
        QTest::addColumn<bool>("archive");
        QTest::newRow("Salva con Nome") << false;
        QTest::newRow("Archivia in ...") << true;
    }
    void saveOverABookAllOrNothing() {
        QFETCH(bool, archive);
        TempProgramFolder program;
        ScriptedDialogs dialogs;
        TwoJobs jobs(program);
        OpenFixtureBook(program);
        SelectMeasurementBook(jobs.book);
        LoadBookIntoEditor(true, 0);
        PlayBookKeys(QStringLiteral("@8,2|=102|E"));
        const QString target = jobs.path(QStringLiteral("Lavori2"));
        const QMap<QString, QByteArray> before = AllFiles(jobs.folder);
        for (const char* ext : {".L6d", ".L6t", ".k7y", "L6d.old"})
            QVERIFY2(before.contains(QStringLiteral("Lavori2") + QLatin1String(ext)), ext);
        int failAt = 1;
        for (;; ++failAt) {
            QVERIFY2(failAt < 200, "the save never got through");
            dialogs.clear();
            dialogs.saveFiles.enqueue(target + QStringLiteral(".L6d"));
            dialogs.answers.enqueue(AnswerYes);  // replace the other book
            int operations = 0;
            SafeSaveFaultHook = [&](const QString&) { return ++operations != failAt; };
            const bool saved = archive ? ArchiveBook() : SaveBookAs();
            SafeSaveFaultHook = nullptr;
            if (operations < failAt) {
                QVERIFY2(saved, qPrintable(dialogs.messages().join('\n')));
                break;
            }
            const QString step = QStringLiteral("operation %1").arg(failAt);
            QVERIFY2(!saved, qPrintable(step));
            QVERIFY2(AllFiles(jobs.folder) == before, qPrintable(step));
            QVERIFY2(dialogs.messages().last().startsWith(QStringLiteral("Errore: Impossibile ")),
                     qPrintable(dialogs.messages().join('\n')));
            QCOMPARE(BookFile, StripExt(jobs.book));
            QVERIFY(BookEditor.Modified);
        }
        QVERIFY(failAt > 10);  // rows, works data, price list and lists, each staged and put in place
        QCOMPARE(BookFile, target);
        const QMap<QString, QByteArray> after = AllFiles(jobs.folder);
        RowList rows;
        RowFileHeader header;
        QCOMPARE(LoadRowFile(target + QStringLiteral(".L6d"), rows, true, header), RowFileStatus::Loaded);
        QCOMPARE(CountRows(rows), 8);
        QCOMPARE(rows.back().AlphaCode, QStringLiteral("A.02"));
        QCOMPARE(after.value(QStringLiteral("Lavori2.k7y")), before.value(QStringLiteral("Lavori.k7y")));
        QCOMPARE(after.value(QStringLiteral("Lavori20012024.L6e")),
                 before.value(QStringLiteral("Lavori0012024.L6e")));
        // The other book's rows are its backup now; nothing staged is left.
        QCOMPARE(after.value(QStringLiteral("Lavori2L6d.old")), before.value(QStringLiteral("Lavori2.L6d")));
        for (const QString& name : after.keys())
            QVERIFY2(!name.startsWith(QLatin1Char('.')), qPrintable(name));
    }

    // "Salvare le modifiche": the editor closes, or another book opens, only when it may.
    void saveQuestion_data() {
        QTest::addColumn<bool>("modified");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("badCell");
        QTest::addColumn<bool>("result");
        QTest::addColumn<bool>("saved");
        QTest::newRow("not modified: nothing asked") << false << -1 << false << true << false;
        QTest::newRow("No") << true << int(AnswerNo) << false << true << false;
        QTest::newRow("Annulla") << true << int(AnswerCancel) << false << false << false;
        QTest::newRow("Si: saved") << true << int(AnswerYes) << false << true << true;
        QTest::newRow("Si, and the save fails") << true << int(AnswerYes) << true << false << false;
    }
    void saveQuestion() {
        QFETCH(bool, modified);
        QFETCH(int, answer);
        QFETCH(bool, badCell);
        QFETCH(bool, result);
        QFETCH(bool, saved);
        TempProgramFolder program;
        ScriptedDialogs dialogs;
        const QString book = OpenFixtureBook(program);
        const QByteArray before = ReadFileBytes(book);
        if (modified) PlayBookKeys(QStringLiteral("@8,2|=102|E"));
        if (badCell) BookGrid().setCell(2, BookColPrice, QStringLiteral("x"));
        dialogs.clear();
        if (answer >= 0) dialogs.answers.enqueue(answer);
        QCOMPARE(AskSaveBookChanges(), result);
        QCOMPARE(dialogs.shown.isEmpty(), answer < 0);
        if (answer >= 0) {
            QCOMPARE(dialogs.shown.first().request.title, QStringLiteral("Libretto delle Misure"));
            QCOMPARE(dialogs.shown.first().request.message, QStringLiteral("Salvare le modifiche"));
            QVERIFY(dialogs.shown.first().request.showCancel);
        }
        QCOMPARE(ReadFileBytes(book) != before, saved);
        QCOMPARE(BookEditor.Modified, modified && !saved);
    }

    // "Salva" of a book without a file asks a name, as "Salva con Nome".
    void saveWithoutANameAsksOne() {
        TempProgramFolder program;
        ScriptedDialogs dialogs;
        OpenFixtureBook(program);
        BookFile.clear();
        PlayBookKeys(QStringLiteral("@8,2|=102|E"));
        dialogs.clear();
        const QString target = program.path(QStringLiteral("Nuovo"));
        dialogs.saveFiles.enqueue(target);
        QCOMPARE(SaveBookAndContinue([] { return SaveBookAs(); }), BookSaveOutcome::Saved);
        QCOMPARE(dialogs.fileRequests.first().title, QStringLiteral("Libretto delle Misure"));
        QCOMPARE(BookFile, target);
        QVERIFY(QFileInfo::exists(target + QStringLiteral(".L6d")));
        QCOMPARE(BookGrid().cell(8, BookColLastCode), QStringLiteral("A.02"));
        // Cancelled, nothing is saved and the caller knows the book has no name.
        BookFile.clear();
        SetBookModified(true, false);
        QCOMPARE(SaveBookOrAsk([] { return SaveBookAs(); }), BookSaveOutcome::NotNamed);
    }

    // "&Libretto": another book's rows go in before the current row; its article missing from
    // this book's own list is copied into it; both price lists end as they were.
    void insertOtherBook() {
        TempProgramFolder program;
        ScriptedDialogs dialogs;
        const QString book = OpenFixtureBook(program);
        const QString folder = program.path(QStringLiteral("job"));
        // "Altro": a book whose own list has an article of its own.
        const FixtureArticle own = {3001, "Z.01", "Recinzione di cantiere", 7.5, "m"};
        WritePriceList(folder + QStringLiteral("/Altro"), 0, std::vector<FixtureArticle>{own});
        RowList rows;
        rows.push_back(FixtureRow(3001, "Z.01", {QStringLiteral("40")}, QStringLiteral("Recinzione"), 7.5));
        rows.push_back(FixtureRow(101, "A.01", {QStringLiteral("3")}, QString(), 12.5));
        SaveRowFile(folder + QStringLiteral("/Altro.L6d"), rows, FixtureHeader(folder + QStringLiteral("/Prezzari/Regionale")));
        SelectMeasurementBook(book);
        LoadBookIntoEditor(true, 0);
        const QString local = PriceListFile[0];
        const QString reference = PriceListFile[1];
        // Partly typed rows stay.
        PlayBookKeys(QStringLiteral("@8,3|=solo commento|E|@3,3|=nota|E"));
        BookCurrentCellChanged(3, BookColComment);
        dialogs.clear();
        dialogs.openFiles.enqueue(folder + QStringLiteral("/Altro.L6d"));
        QVERIFY(InsertOtherBook());
        QCOMPARE(dialogs.fileRequests.first().title, QStringLiteral("Libretto da inserire"));
        CheckBookCells({"2,25=A.01", "3,25=Z.01", "3,3=Recinzione", "3,12=300,00", "4,25=A.01", "4,12=37,50",
                        "5,3=nota", "5,25=A.01", "6,25=A.02", "10,3=solo commento", "11,3="});
        QCOMPARE(BookGrid().cell(3, BookColDescription), QStringLiteral("Recinzione di cantiere"));
        QVERIFY(BookEditor.Modified);
        QCOMPARE(PriceListFile[0], local);
        QCOMPARE(PriceListFile[1], reference);
        QVERIFY(FindArticle(QStringLiteral("Z.01"), 3001, LookupBoth, 0));
        QCOMPARE(BookEditor.GridWorksTotal, FixtureBookTotal + 300 + 37.5);
    }

    // "Cambia ...": the reference list chosen goes into the header at the next save.
    void changeReferenceList() {
        TempProgramFolder program;
        ScriptedDialogs dialogs;
        const QString book = OpenFixtureBook(program);
        const QString other = program.path(QStringLiteral("job/Lavori"));
        QString proposed;
        QString asked;
        SetBillPriceListChooser([&](const QString& title, QString& path) -> bool {
            proposed = path;
            asked = title;
            path = other;
            return true;
        });
        QVERIFY(ChangeBookPriceList());
        QCOMPARE(asked, QStringLiteral("Nuovo elenco prezzi"));
        QVERIFY(SameFile(proposed, program.path(QStringLiteral("job/Prezzari/Regionale"))));
        QVERIFY(SameFile(BookPriceListPath, other));
        QVERIFY(BookEditor.Modified);
        QCOMPARE(CurrentBookActivePriceList().Text, QStringLiteral("# ") + DisplayFileName(BookPriceListPath));
        QVERIFY(SaveBook());
        QVERIFY(SameFile(ReadRowFilePriceListPath(book, QStringLiteral("L6d")), other));
    }

    // "Opzioni ...": new codes rebuild the grid with them; program-wide codes are saved with
    // the system settings.
    void documentParameters_data() {
        QTest::addColumn<bool>("localRounding");
        QTest::newRow("codes of the book") << true;
        QTest::newRow("codes of the program") << false;
    }
    void documentParameters() {
        QFETCH(bool, localRounding);
        TempProgramFolder program;
        ScriptedDialogs dialogs;
        const QString book = OpenFixtureBook(program);
        Settings.UseLocalRounding = localRounding;
        PlayBookKeys(QStringLiteral("@5,3|=vano|E"));
        SetDocumentParametersDialog([](DocumentParametersRequest& request) {
            request.thirdCode = 10;  // amounts without decimals
            request.noDiscountOnLabour = false;
            return true;
        });
        QVERIFY(EditBookDocumentParameters());
        QCOMPARE(Settings.RoundBookAmounts, 10);
        QVERIFY(!Settings.BookNoDiscountOnLabour);
        QCOMPARE(CurrentBookOptions().AmountRounding, RoundingCodeText(10));
        CheckBookCells({"5,3=vano", "5,12=" + FormatNumber(10, true, RoundByCode(10, 1030.4)),
                        "4,12=" + FormatNumber(10, true, RoundByCode(10, 2550))});
        QVERIFY(BookEditor.Modified);
        QCOMPARE(QFileInfo::exists(DataFilePath(QStringLiteral("quibpsys.dat"))), !localRounding);
    }
};

QUIB_TEST_MAIN(TestBookFiles)
#include "tst_book_files.moc"
