// A measurement book made from a bill and a bill from a book: the rows carried over unchanged
// under the target's own header values, the local price list copied, and nothing written when
// the source is missing or the overwrite is refused.
#include "estimating/book_rows.h"
#include "core/documents.h"
#include "core/paths.h"
#include "core/settings.h"
#include "estimating/bill_document.h"
#include "estimating/bill_fixture.h"
#include "estimating/bill_state.h"
#include "accounting/document_conversion.h"
#include "estimating/row_file.h"
#include "support/file_bytes.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"
#include "support/test_state.h"
#include "accounting/book_fixture.h"
#include "core/access_control.h"
#include "support/example_job.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QTest>

#include <iterator>

using namespace quib;
using namespace quib::test;

namespace {

// The fixture book's rows with their quantities as worked by hand from the factors, so that
// the source file holds the values a load computes again.
RowList ConversionRows() {
    RowList rows = FixtureBookRows();
    const double quantities[] = {0, 10.5, 8, 30, 56, 1, 0};
    int i = 0;
    for (RowNode& row : rows) row.Quantity = quantities[i++];
    return rows;
}

QList<RowRecord> Records(const RowList& rows) {
    QList<RowRecord> out;
    for (const RowNode& row : rows) out << static_cast<const RowRecord&>(row);
    return out;
}

// The rows and header of a row file, read with its header whatever the settings say.
QList<RowRecord> ReadBack(const QString& path, RowFileHeader& header) {
    const bool local = Settings.UseLocalRounding;
    Settings.UseLocalRounding = true;
    RowList rows;
    LoadRowFile(path, rows, true, header);
    Settings.UseLocalRounding = local;
    return Records(rows);
}

const char* const kListExts[] = {"k7y", "e7p", "d7s", "d7t", "cat"};

}  // namespace

class TestDocumentConversion : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TempProgramFolder> folder_;
    std::unique_ptr<ScriptedDialogs> dialogs_;

private slots:
    void init() {
        folder_ = std::make_unique<TempProgramFolder>();
        dialogs_ = std::make_unique<ScriptedDialogs>();
        Settings.AllJobsInWorkingFolder = false;
        Settings.UseLocalRounding = true;
        // The two kinds' own values, all different, so the header shows whose they are.
        Settings.RoundBillQuantities = 13;
        Settings.RoundBillPrices = 16;
        Settings.RoundBillAmounts = 11;
        Settings.BillNoDiscountOnSafety = false;
        Settings.BillNoDiscountOnLabour = true;
        Settings.RoundBookQuantities = 14;
        Settings.RoundBookPrices = 17;
        Settings.RoundBookAmounts = 10;
        Settings.BookNoDiscountOnSafety = true;
        Settings.BookNoDiscountOnLabour = false;
    }
    void cleanup() {
        dialogs_.reset();
        folder_.reset();
    }

    // Both directions: the target's row file holds the source's rows (book fields and dates
    // included) under the target kind's codes and flags, the source's price column and
    // reference list; the local list's files are copies under the target's name; the
    // target is the current document of its kind.
    void rowsAndListCarriedOver_data() {
        QTest::addColumn<int>("direction");
        QTest::newRow("bill to book") << int(ConvertBillToBook);
        QTest::newRow("book to bill") << int(ConvertBookToBill);
    }
    void rowsAndListCarriedOver() {
        QFETCH(int, direction);
        const bool toBook = direction == ConvertBillToBook;
        const QString job = folder_->path(QStringLiteral("job"));
        const RowList rows = ConversionRows();
        RowFileHeader sourceHeader = FixtureHeader(job + QStringLiteral("/Prezzari/Regionale"));
        sourceHeader.PriceColumn = 2;
        QString source;
        if (toBook) {
            source = StripExt(WriteFixtureJob(job, rows));
        } else {
            source = StripExt(WriteFixtureBook(job, rows, QStringLiteral("Lavoro")));
        }
        QVERIFY(SaveRowFile(ChangeExt(source, toBook ? QStringLiteral("c6d") : QStringLiteral("L6d")), rows, sourceHeader));
        const QString target = job + QStringLiteral("/Nuovo");

        ConversionChoice choice = BeginDocumentConversion(direction);
        choice.Source = source;
        choice.Target = target;
        QList<int> steps;
        QVERIFY(ConvertDocument(choice, [&](int percent) { steps << percent; }));
        QCOMPARE(dialogs_->messages(), QStringList());
        QCOMPARE(steps.last(), 100);

        RowFileHeader header;
        const QList<RowRecord> written = ReadBack(ChangeExt(target, toBook ? QStringLiteral("L6d") : QStringLiteral("c6d")), header);
        QCOMPARE(written, Records(rows));
        QCOMPARE(header.PriceColumn, 2);
        QCOMPARE(header.PriceListPath, sourceHeader.PriceListPath);
        QCOMPARE(header.QuantityCode, toBook ? 14 : 13);
        QCOMPARE(header.PriceCode, toBook ? 17 : 16);
        QCOMPARE(header.AmountCode, toBook ? 10 : 11);
        QCOMPARE(header.NoDiscountOnSafety, toBook);
        QCOMPARE(header.NoDiscountOnLabour, !toBook);
        for (const char* ext : kListExts) {
            const QString from = ChangeExt(source, QLatin1String(ext));
            if (!QFile::exists(from)) continue;
            QCOMPARE(ReadFileBytes(ChangeExt(target, QLatin1String(ext))), ReadFileBytes(from));
        }
        QVERIFY(QFile::exists(target + QStringLiteral(".k7y")));
        QCOMPARE(toBook ? BookFile : BillFile, target);
        QCOMPARE(toBook ? BillFile : BookFile, source);
    }

    // A quantity typed without factors on a row with only a numeric code stands in the bill;
    // the book "Crea Libretto" makes measures it too (as its first factor), and a row with an
    // alphanumeric code keeps its quantity as it was.
    void numericCodeQuantityCarriedToTheBook() {
        const QString job = folder_->path(QStringLiteral("job"));
        RowNode numeric = FixtureRow(104, "", {}, QString(), 18.4);
        numeric.Quantity = 7.25;
        RowNode alpha = FixtureRow(0, "A.02", {}, QString(), 85);
        alpha.Quantity = 3.5;
        const RowList rows = {FixtureRow(0, "", {}, QStringLiteral("Piano terra")), numeric, alpha};
        const QString source = StripExt(WriteFixtureJob(job, rows));
        BillFile = source;
        QCOMPARE(LoadBillRows(true), RowFileStatus::Loaded);
        QList<double> billQuantities;
        for (const RowNode& row : BillRows) billQuantities << row.Quantity;
        QCOMPARE(billQuantities, (QList<double>{0, 7.25, 3.5}));

        ConversionChoice choice = BeginDocumentConversion(ConvertBillToBook);
        choice.Source = source;
        choice.Target = job + QStringLiteral("/Libretto");
        QVERIFY(ConvertDocument(choice));
        QCOMPARE(LoadBookRows(true), RowFileStatus::Loaded);
        QList<double> bookQuantities;
        for (const RowNode& row : BookRows) bookQuantities << row.Quantity;
        QCOMPARE(bookQuantities, billQuantities);
        const RowNode& measured = *std::next(BookRows.begin());
        QVERIFY(!GetRowNumberText(measured).isEmpty());
        QCOMPARE(measured.Factors[0], 7.25);
        QCOMPARE(GetRowNumberText(*std::next(BookRows.begin(), 2)), QString());
    }

    // Nothing is written over the target: a missing source is told by name before any
    // question, a refused overwrite stops, and a blank target is told.
    void targetKeptWhenNothingToConvert_data() {
        QTest::addColumn<int>("direction");
        QTest::addColumn<bool>("sourceThere");
        QTest::addColumn<bool>("sourceCut");  // ends inside a record
        QTest::addColumn<int>("answer");  // to "Confermi riscrittura"
        QTest::addColumn<QString>("message");
        QTest::newRow("bill missing") << int(ConvertBillToBook) << false << false << 1
                                      << ErrorText(QStringLiteral("Computo metrico non trovato: <source>.c6d"));
        QTest::newRow("book missing") << int(ConvertBookToBill) << false << false << 1
                                      << ErrorText(QStringLiteral("Libretto delle misure non trovato: <source>.L6d"));
        // The fixture book has one row printed on page 12 of the register.
        const QString bookQuestion = QStringLiteral("Confermi riscrittura <target>.L6d\nIl Libretto delle Misure contiene "
                                                    "1 riga già stampata nel Registro di contabilità: le sue misure "
                                                    "saranno sostituite dalle righe del Computo Metrico.");
        QTest::newRow("book overwrite refused") << int(ConvertBillToBook) << true << false << 2 << bookQuestion;
        QTest::newRow("bill overwrite cancelled") << int(ConvertBookToBill) << true << false << 0
                                                  << QStringLiteral("Confermi riscrittura <target>.c6d");
        // Half its rows would replace the target's.
        QTest::newRow("bill cut short") << int(ConvertBillToBook) << true << true << 1
                                        << bookQuestion + QStringLiteral("|") +
                                               ErrorText(QStringLiteral("Impossibile leggere il file <source>.c6d\n"
                                                                        "Il documento non verrà salvato su questo file"));
    }
    void targetKeptWhenNothingToConvert() {
        QFETCH(int, direction);
        QFETCH(bool, sourceThere);
        QFETCH(bool, sourceCut);
        QFETCH(int, answer);
        QFETCH(QString, message);
        const bool toBook = direction == ConvertBillToBook;
        const QString job = folder_->path(QStringLiteral("job"));
        const QString target = job + QStringLiteral("/Esistente");
        QVERIFY(QDir().mkpath(job));
        // An existing target with rows and a list of its own.
        if (toBook)
            WriteFixtureBook(job, FixtureBookRows(), QStringLiteral("Esistente"));
        else
            QVERIFY(SaveRowFile(target + QStringLiteral(".c6d"), FixtureBillRows(), FixtureHeader(QString())));
        QString source = job + QStringLiteral("/Origine");
        if (sourceThere) {
            if (toBook)
                source = StripExt(WriteFixtureJob(job, ConversionRows()));
            else
                source = StripExt(WriteFixtureBook(job, ConversionRows(), QStringLiteral("Origine")));
        }
        if (sourceCut) {
            const QString sourceFile = ChangeExt(source, toBook ? QStringLiteral("c6d") : QStringLiteral("L6d"));
            QVERIFY(WriteFileBytes(sourceFile, ReadFileBytes(sourceFile).left(3 * RowFileRecordSize + 100)));
        }
        const QString targetFile = ChangeExt(target, toBook ? QStringLiteral("L6d") : QStringLiteral("c6d"));
        const QByteArray before = ReadFileBytes(targetFile);
        QVERIFY(!before.isEmpty());

        ConversionChoice choice = BeginDocumentConversion(direction);
        choice.Source = source;
        choice.Target = target;
        dialogs_->answers.enqueue(answer);
        QVERIFY(!ConvertDocument(choice));
        QCOMPARE(dialogs_->messages(),
                 message.replace(QStringLiteral("<source>"), source).replace(QStringLiteral("<target>"), target).split(QLatin1Char('|')));
        QCOMPARE(ReadFileBytes(targetFile), before);
        QVERIFY(!QFile::exists(BackupName(targetFile)));
    }

    // "Crea Libretto" proposes the bill's own name. Over the example job's book, which holds
    // two SALs and rows printed in the register, the question says so and opens on "No":
    // Enter leaves every file of the job as it was, with no ".old" copy made. "Crea Computo"
    // over the job's bill the same.
    void replacingAJobsDocumentOpensOnNo_data() {
        QTest::addColumn<int>("direction");
        QTest::addColumn<QString>("question");
        // 9 rows on page 1 and 10 on page 2 of the register; the two of July on none yet.
        QTest::newRow("Crea Libretto") << int(ConvertBillToBook)
                                       << QStringLiteral("Confermi riscrittura <job>.L6d\nIl Libretto delle Misure "
                                                         "contiene 2 SAL e 19 righe già stampate nel Registro di "
                                                         "contabilità: le sue misure saranno sostituite dalle righe "
                                                         "del Computo Metrico.");
        QTest::newRow("Crea Computo") << int(ConvertBookToBill) << QStringLiteral("Confermi riscrittura <job>.c6d");
    }
    void replacingAJobsDocumentOpensOnNo() {
        QFETCH(int, direction);
        QFETCH(QString, question);
        const QString folder = folder_->path(QStringLiteral("Lavori"));
        QVERIFY(CopyShippedExampleJob(folder));
        const QString job = folder + QStringLiteral("/") + QLatin1String(ExampleJobName);
        BillFile = BookFile = job;
        QHash<QString, QByteArray> before;
        for (const QString& name : QDir(folder).entryList(QDir::Files))
            before.insert(name, ReadFileBytes(folder + QLatin1Char('/') + name));

        ConversionChoice choice = BeginDocumentConversion(direction);
        QCOMPARE(choice.Target, job);
        dialogs_->answers.enqueue(AnswerNo);  // what Enter gives
        QVERIFY(!ConvertDocument(choice));
        QCOMPARE(dialogs_->shown.size(), 1);
        QCOMPARE(dialogs_->shown.first().request.defaultAnswer, int(AnswerNo));
        QCOMPARE(dialogs_->messages(), QStringList{question.replace(QStringLiteral("<job>"), job)});
        QHash<QString, QByteArray> after;
        for (const QString& name : QDir(folder).entryList(QDir::Files))
            after.insert(name, ReadFileBytes(folder + QLatin1Char('/') + name));
        QCOMPARE(after.keys().size(), before.keys().size());
        QVERIFY(after == before);
    }

    // A conversion writes the other area's document: a user barred from that area is refused
    // before the window opens, whatever the rights on the source's area.
    void conversionChecksTheAreaItWrites_data() {
        QTest::addColumn<int>("direction");
        QTest::addColumn<QString>("letters");
        QTest::addColumn<int>("refusedModule");  // 0: the window opens
        QTest::addColumn<QString>("password");   // typed when asked; empty: the window closed
        QTest::addColumn<int>("asked");          // times the password was asked
        QTest::newRow("Crea Libretto, accounting barred")
            << int(ConvertBillToBook) << "LLBLLL" << int(ModuleAccounting) << QString() << 0;
        QTest::newRow("Crea Libretto, accounting read only")
            << int(ConvertBillToBook) << "LLNLLL" << int(ModuleAccounting) << QString() << 0;
        QTest::newRow("Crea Libretto, accounting allowed") << int(ConvertBillToBook) << "LLLLLL" << 0 << QString() << 0;
        QTest::newRow("Crea Libretto, accounting protected")
            << int(ConvertBillToBook) << "LLPLLL" << 0 << QStringLiteral("PW") << 1;
        QTest::newRow("Crea Libretto, accounting protected, password window closed")
            << int(ConvertBillToBook) << "LLPLLL" << int(ModuleAccounting) << QString() << 1;
        // Protected in the bill too: the command asked the password for it a moment ago.
        QTest::newRow("Crea Libretto, both protected") << int(ConvertBillToBook) << "LPPLLL" << 0 << QString() << 0;
        QTest::newRow("Crea Computo, bill barred") << int(ConvertBookToBill) << "LBLLLL" << int(ModuleBill) << QString() << 0;
        QTest::newRow("Crea Computo, bill protected") << int(ConvertBookToBill) << "LPLLLL" << 0 << QStringLiteral("PW") << 1;
        QTest::newRow("Crea Computo, accounting barred") << int(ConvertBookToBill) << "LLBLLL" << 0 << QString() << 0;
    }
    void conversionChecksTheAreaItWrites() {
        QFETCH(int, direction);
        QFETCH(QString, letters);
        QFETCH(int, refusedModule);
        QFETCH(QString, password);
        QFETCH(int, asked);
        AccessControlOn = true;
        CurrentUser = QStringLiteral("MARIO");
        UserTable[0] = UserSlot{letters, QStringLiteral("Rossi Mario"), QStringLiteral("MARIO"), QStringLiteral("PW"), true};
        if (!password.isEmpty()) dialogs_->passwords.enqueue({CurrentUser, password});
        QList<int> opened;
        SetDocumentConversionWindow([&opened](int d) { opened << d; });
        ShowDocumentConversion(direction);
        SetDocumentConversionWindow({});
        AccessControlOn = false;
        CurrentUser.clear();
        UserTable.fill(UserSlot());
        QCOMPARE(dialogs_->proposedNames.size(), asked);
        QCOMPARE(opened, refusedModule == 0 ? QList<int>{direction} : QList<int>());
        QCOMPARE(dialogs_->messages(),
                 refusedModule == 0 ? QStringList()
                                    : QStringList{QStringLiteral("Utente non autorizzato all'utilizzo del modulo \"%1\"")
                                                      .arg(ModuleName(refusedModule))});
    }

    // A local list that cannot be copied is told; the rows were written.
    void failedListCopyIsTold() {
        const QString job = folder_->path(QStringLiteral("job"));
        const QString source = StripExt(WriteFixtureJob(job, ConversionRows()));
        const QString target = job + QStringLiteral("/Nuovo");
        QVERIFY(QDir().mkpath(target + QStringLiteral(".e7p")));  // a folder where the copy goes
        ConversionChoice choice = BeginDocumentConversion(ConvertBillToBook);
        choice.Source = source;
        choice.Target = target;
        QVERIFY(!ConvertDocument(choice));
        QCOMPARE(dialogs_->messages(),
                 QStringList{ErrorText(QStringLiteral("Copia dell'elenco prezzi %1 in %2 non riuscita").arg(source, target))});
        RowFileHeader header;
        QCOMPARE(ReadBack(target + QStringLiteral(".L6d"), header), Records(ConversionRows()));
    }

    // The window's texts and the "Sfoglia" of both sides go through the dialog seam.
    void browsingChoosesSourceAndTarget() {
        const QString job = folder_->path(QStringLiteral("job"));
        const QString bill = WriteFixtureJob(job);
        BillFile = job + QStringLiteral("/Altro");
        ConversionChoice choice = BeginDocumentConversion(ConvertBillToBook);
        QCOMPARE(choice.Source, job + QStringLiteral("/Altro"));
        QCOMPARE(choice.Target, choice.Source);
        dialogs_->openFiles.enqueue(bill);
        QVERIFY(BrowseConversionSource(choice));
        QCOMPARE(choice.Source, StripExt(bill));
        QCOMPARE(BillFile, StripExt(bill));
        dialogs_->saveFiles.enqueue(job + QStringLiteral("/Libretto.L6d"));
        QVERIFY(BrowseConversionTarget(choice));
        QCOMPARE(choice.Target, job + QStringLiteral("/Libretto"));
        QCOMPARE(dialogs_->fileRequests.size(), 2);
        QCOMPARE(dialogs_->fileRequests[0].title, QStringLiteral("Computo Metrico Origine"));
        QCOMPARE(dialogs_->fileRequests[1].title, QStringLiteral("Libretto delle Misure da creare"));
        // A cancelled dialog keeps the choice.
        QVERIFY(!BrowseConversionTarget(choice));
        QCOMPARE(choice.Target, job + QStringLiteral("/Libretto"));

        const ConversionTexts texts = DocumentConversionTexts(ConvertBookToBill);
        QCOMPARE(texts.Caption, QStringLiteral("Crea Computo Metrico"));
        QCOMPARE(texts.SourceFrame, QStringLiteral(" Libretto delle Misure Origine "));
        QCOMPARE(texts.TargetFrame, QStringLiteral(" Computo Metrico da creare "));
        QCOMPARE(texts.HelpPage, QStringLiteral("contabilita\\crea_computo.html"));
    }
};

QUIB_TEST_MAIN(TestDocumentConversion)
#include "tst_document_conversion.moc"
