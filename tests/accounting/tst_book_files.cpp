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
#include "estimating/schedule_file.h"
#include "pricelists/article_lookup.h"
#include "support/file_bytes.h"
#include "support/test_main.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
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

// The job two copies of the program work on, in folder: the fixture bill "Lavoro" and book
// "Lavori" with their lists, and the schedule "Crono.CrP" of two phases.
QString TwoCopiesFile(const QString& folder, const QString& document) {
    if (document == QLatin1String("bill")) return folder + QStringLiteral("/Lavoro.c6d");
    if (document == QLatin1String("book")) return folder + QStringLiteral("/Lavori.L6d");
    return folder + QStringLiteral("/Crono.CrP");
}

void WriteTwoCopiesJob(const QString& folder) {
    WriteFixtureJob(folder);
    WriteFixtureBook(folder);
    ScheduleFile = TwoCopiesFile(folder, QStringLiteral("schedule"));
    ResetSchedule();
    Schedule.Phases.setCell(FirstPhaseRow, PhaseNumberColumn, QStringLiteral("01"));
    Schedule.Phases.setCell(FirstPhaseRow, PhaseDescriptionColumn, QStringLiteral("Scavi"));
    Schedule.Phases.setCell(FirstPhaseRow + 1, PhaseNumberColumn, QStringLiteral("02"));
    Schedule.Phases.setCell(FirstPhaseRow + 1, PhaseDescriptionColumn, QStringLiteral("Murature"));
    QVERIFY(SaveScheduleFile());
}

// One copy opens the document in its editor, as the editor's window does.
void OpenInItsEditor(const QString& folder, const QString& document) {
    Settings.AllJobsInWorkingFolder = false;
    Settings.UseLocalRounding = true;
    Settings.BlankThousandsSep = false;
    Settings.ArticleCodePriority = 2;
    Settings.PrintArticleCode = 0;
    ShowFullDescription = false;
    const QString file = TwoCopiesFile(folder, document);
    if (document == QLatin1String("bill")) {
        ResetBillEditorState();
        ResetBillEditing();
        SetCurrentBill(file);
        ReloadBillIntoEditor(true, 0);
    } else if (document == QLatin1String("book")) {
        ResetBookEditorState();
        SelectMeasurementBook(file);
        LoadBookIntoEditor(true, 0);
    } else {
        ScheduleFile = file;
        QCOMPARE(LoadScheduleFile(), ScheduleLoadResult::Loaded);
    }
}

// Types text into a row of the editor ("Num." of grid row 2 or 3, the description of the
// first or second phase), as the user does, then "Salva".
bool TypeAndSave(const QString& document, int row, const QString& text) {
    if (document == QLatin1String("bill")) {
        PlayKeys(QStringLiteral("@%1,%2|=%3|E").arg(row).arg(int(BillColNum)).arg(text));
        return SaveBillAndContinue({}) == BillSaveOutcome::Saved;
    }
    if (document == QLatin1String("book")) {
        PlayBookKeys(QStringLiteral("@%1,%2|=%3|E").arg(row).arg(int(BookColNum)).arg(text));
        return SaveBookAndContinue({}) == BookSaveOutcome::Saved;
    }
    if (!text.isEmpty()) {
        Schedule.Phases.setCell(FirstPhaseRow + row - 2, PhaseDescriptionColumn, text);
        Schedule.ScheduleModified = true;
    }
    return SaveScheduleFile();
}

// What the file of the document says of the two rows the copies type in.
QStringList TwoCopiesRows(const QString& file, const QString& document) {
    if (document == QLatin1String("schedule")) {
        QStringList lines;
        ReadLineFile(file, lines);
        return {lines.contains(QStringLiteral("Scavi di fondazione")) ? QStringLiteral("Scavi di fondazione")
                                                                      : QStringLiteral("Scavi"),
                lines.contains(QStringLiteral("Murature portanti")) ? QStringLiteral("Murature portanti")
                                                                    : QStringLiteral("Murature")};
    }
    RowList rows;
    RowFileHeader header;
    LoadRowFile(file, rows, false, header);
    auto row = rows.begin();
    std::advance(row, 1);  // grid row 2 is the second record
    const QString second = QString::number(row->Factors[0]);
    const QString third = QString::number(std::next(row)->Factors[0]);
    FreeRowList(rows);
    return {second, third};
}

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

    // Two copies of the program on one job: the other copy saves the document after this one
    // opened it; this one's "Salva" then asks before it writes over the file: "No" saves
    // nothing and leaves the window as it is, the file as the other saved it; "Si" (asked
    // again at the next "Salva") writes this copy's document. The other copy is a process of
    // its own: this test run again, on the same folder, as QUIB_OTHER_COPY says.
    void twoCopiesOnOneJob_data() {
        QTest::addColumn<QString>("document");
        QTest::addColumn<QString>("question");
        QTest::newRow("bill") << "bill"
                              << "Il computo «%1» è stato modificato da un altro programma dopo l'apertura. "
                                 "Sovrascriverlo?";
        QTest::newRow("book")
            << "book"
            << "Il libretto delle misure «%1» è stato modificato da un altro programma dopo "
               "l'apertura. Sovrascriverlo?";
        QTest::newRow("schedule") << "schedule"
                                  << "Il cronoprogramma «%1» è stato modificato da un altro programma dopo "
                                     "l'apertura. Sovrascriverlo?";
    }
    void twoCopiesOnOneJob() {
        QFETCH(QString, document);
        QFETCH(QString, question);
        const bool schedule = document == QLatin1String("schedule");
        const QString otherCopy = qEnvironmentVariable("QUIB_OTHER_COPY");
        if (!otherCopy.isEmpty()) {
            // The other copy: opens the document, changes its first row, saves, unasked.
            TempProgramFolder program;
            ScriptedDialogs dialogs;
            OpenInItsEditor(otherCopy, document);
            QVERIFY(TypeAndSave(document, schedule ? 2 : 3,
                                schedule ? QStringLiteral("Scavi di fondazione") : QStringLiteral("5")));
            QVERIFY2(dialogs.shown.isEmpty(), qPrintable(dialogs.messages().join(u'|')));
            return;
        }
        TempProgramFolder program;
        ScriptedDialogs dialogs;
        const QString folder = program.path(QStringLiteral("job"));
        WriteTwoCopiesJob(folder);
        const QString file = TwoCopiesFile(folder, document);
        const QStringList asWritten = TwoCopiesRows(file, document);
        OpenInItsEditor(folder, document);

        QProcess other;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QUIB_OTHER_COPY"), folder);
        other.setProcessEnvironment(environment);
        other.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("TestBookFiles"), QStringLiteral("twoCopiesOnOneJob:") + document});
        QVERIFY(other.waitForFinished(120000));
        QVERIFY2(other.exitCode() == 0, other.readAllStandardOutput().constData());
        const QByteArray othersFile = ReadFileBytes(file);
        QVERIFY(othersFile != QByteArray());

        // This copy still shows what it opened; its change goes in another row.
        const QString mine = schedule ? QStringLiteral("Murature portanti") : QStringLiteral("3");
        dialogs.clear();
        dialogs.answers.enqueue(AnswerNo);
        QVERIFY(!TypeAndSave(document, schedule ? 3 : 2, mine));
        QCOMPARE(dialogs.messages(), QStringList{question.arg(QFileInfo(file).fileName())});
        QCOMPARE(ReadFileBytes(file), othersFile);
        if (document == QLatin1String("bill")) {
            QCOMPARE(BillGrid().cell(2, BillColNum), QStringLiteral("3,00"));
            QCOMPARE(BillGrid().cell(3, BillColNum), QStringLiteral("4"));
            QVERIFY(BillEditor.Modified);
        } else if (document == QLatin1String("book")) {
            QCOMPARE(BookGrid().cell(2, BookColNum), QStringLiteral("3,00"));
            QCOMPARE(BookGrid().cell(3, BookColNum), QStringLiteral("4"));
            QVERIFY(BookEditor.Modified);
        } else {
            QCOMPARE(Schedule.Phases.cell(FirstPhaseRow, PhaseDescriptionColumn), asWritten.at(0));
            QCOMPARE(Schedule.Phases.cell(FirstPhaseRow + 1, PhaseDescriptionColumn), mine);
            QVERIFY(Schedule.ScheduleModified);
        }
        // The file holds the other copy's change and not this one's.
        const QString othersCopy = folder + QStringLiteral("/altro.") + QFileInfo(file).suffix();
        QVERIFY(WriteFileBytes(othersCopy, othersFile));
        const QStringList others = TwoCopiesRows(othersCopy, document);
        const QStringList othersExpected =
            schedule ? QStringList{QStringLiteral("Scavi di fondazione"), asWritten.at(1)}
                     : QStringList{asWritten.at(0), QStringLiteral("5")};
        QCOMPARE(others, othersExpected);

        // "Salva" again: asked again; "Si" writes this copy's document over the other's.
        dialogs.clear();
        dialogs.answers.enqueue(AnswerYes);
        QVERIFY(TypeAndSave(document, schedule ? 3 : 2, schedule ? QString() : mine));
        QCOMPARE(dialogs.messages(), QStringList{question.arg(QFileInfo(file).fileName())});
        QVERIFY(ReadFileBytes(file) != othersFile);
        QCOMPARE(TwoCopiesRows(file, document),
                 (QStringList{schedule ? QStringLiteral("Scavi") : mine, schedule ? mine : asWritten.at(1)}));
        // Now the file is this copy's: the next "Salva" asks nothing.
        dialogs.clear();
        QVERIFY(TypeAndSave(document, schedule ? 3 : 2, schedule ? QString() : mine));
        QVERIFY(dialogs.shown.isEmpty());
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
