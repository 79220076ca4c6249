/*
 * Runs the bulk operations on prices, categories, codes, imported fields and descriptions against
 * small lists written to a temporary folder. MakeBulkList() saves the articles and loads them, all
 * selected, in slot 1; the operation works on slot 1; ReloadIntoSlotZero() then loads the same
 * files into slot 0, and RecordOf() reads a record through the index there. The outcome can so be
 * compared in three places: the article record, its index entry and the list still in memory.
 * ScriptedDialogs supplies the answers, which must be queued before the run, and keeps the
 * messages in the order shown.
 */
#include "core/codepage.h"
#include "core/documents.h"
#include "core/list_message.h"
#include "core/lookups.h"
#include "core/price_list_values.h"
#include "core/rounding.h"
#include "core/scratch_notes.h"
#include "core/text.h"
#include "pricelists/article_selection.h"
#include "pricelists/bulk_edit.h"
#include "pricelists/categories.h"
#include "pricelists/descriptions.h"
#include "pricelists/price_list.h"
#include "pricelists/price_list_builder.h"
#include "pricelists/price_list_params.h"
#include "pricelists/record_files.h"
#include "support/file_bytes.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <csignal>
#include <memory>

#include <sys/resource.h>

using namespace quib;
using namespace quib::test;

namespace {

// The two texts are borrowed pointers, so they must live until MakeBulkList() has read them.
// category is the packed code of three levels of three digits: 1002003 is work body 1, category 2,
// sub-category 3.
struct BulkFixtureArticle {
    std::int32_t code;
    const char* alpha;
    const char* unit;
    double price1;
    double price2;
    std::int32_t category;
};

// The list "Elenco" of the folder with the articles given, loaded in slot 1, all selected.
void MakeBulkList(const TempProgramFolder& folder, const QList<BulkFixtureArticle>& articles) {
    // The path of slot 1 is set first, because SaveNewArticle(1) stores into the list named there.
    PriceListFile[1] = folder.path(QStringLiteral("Elenco"));
    for (const BulkFixtureArticle& a : articles) {
        // MakeArticle() fills the shared ArticleData, so unit, prices and category are set after
        // it and before the save. The word "acciaio" stands in the full description alone, which
        // descriptions() relies on.
        MakeArticle(a.code, QString::fromUtf8(a.alpha), QStringLiteral("breve ") + QString::number(a.code),
                    QStringLiteral("descrizione intera del tubo in acciaio ") + QString::number(a.code));
        ArticleData.Unit = QString::fromUtf8(a.unit);
        ArticleData.Prices = {a.price1, a.price2, 0};
        ArticleData.CategoryCode = a.category;
        // A failure here leaves this helper and not the test that called it; QVERIFY also needs
        // the function to return void.
        QVERIFY(SaveNewArticle(1) != NoArticle);
    }
    LoadPriceList(PriceListFile[1], 1);
    // The operations work on selected articles, and the flags belong to the list in memory, so
    // they are set after loading. A test that wants fewer articles clears flags afterwards.
    SetAllSelected(true, 1);
}

// The list as its files hold it now: slot 0 loaded from slot 1's files.
void ReloadIntoSlotZero() {
    // Slot 1 is left untouched, so what the run did in memory can still be compared with what it
    // wrote.
    PriceListFile[0] = PriceListFile[1];
    LoadPriceList(PriceListFile[1], 0);
}

// The article record of node i of slot 0, read back from the ".e7p".
ArticleRecord RecordOf(std::size_t i) {
    // Slot 0 must hold the current list, since its entry gives the record number. The record is
    // copied out because reading goes through the shared ArticleData, which the next read
    // overwrites. If the file does not open, a default record comes back and the caller's
    // comparison shows the difference.
    ArticleRecord record;
    if (!OpenArticleFile(0)) return record;
    ReadArticleRecord(ArticleList[0][i].ArticleNo);
    record = ArticleData;
    CloseArticleFile();
    return record;
}

bool RunPython(const QStringList& args) {
    QProcess process;
    process.start(QStringLiteral("python3"), args);
    process.waitForFinished(60000);
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

}  // namespace

class TestBulkEdit : public QObject {
    Q_OBJECT
    std::unique_ptr<TempProgramFolder> folder_;
    std::unique_ptr<ScriptedDialogs> dialogs_;

private slots:
    void init() {
        // The lists, the remembered choices of the bulk window and the rounding codes are global,
        // so each test clears what the one before it left.
        ResetPriceListState();
        ResetBulkEditState();
        ResetPriceListParameters();
        folder_ = std::make_unique<TempProgramFolder>();
        dialogs_ = std::make_unique<ScriptedDialogs>();
    }
    void cleanup() {
        dialogs_.reset();
        folder_.reset();
        ResetPriceListState();
        ResetPriceListParameters();
        // The editor callback set by importReportMatchesGolden() refers to a local variable of
        // that test, so it must not outlive it.
        SetScratchNotesEditor({});
    }

    // Each operation from one column into another; the target column's rounding code decides
    // the stored price (column 1 two decimals, column 2 one decimal, column 3 integers). The
    // expected prices are worked by hand.
    void prices_data() {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QList<double>>("expected");  // target price of A, B, C ("%" unit)
        // from and to count the columns from 0, so 0 and 1 are columns 1 and 2. B costs 12.34:
        // plus 10 % it is 13.574, stored as 13.6 in column 2 with its one decimal. C keeps the 4.0
        // it had.
        QTest::newRow("10 % from 1 into 2") << "% percentuale" << "10" << 0 << 1 << QList<double>{11.0, 13.6, 4.0};
        // The same 13.574 is stored as 13.57 here, because the target is column 1 with two
        // decimals.
        QTest::newRow("10 % from 1 into 1") << "% percentuale" << "10" << 0 << 0 << QList<double>{11.0, 13.57, 3.0};
        // Column 3 holds integers: 10 / 3 = 3.33 becomes 3 and 12.34 / 3 = 4.11 becomes 4. C keeps
        // the 0 it was created with.
        QTest::newRow("division into 3") << "/  divisione" << "3" << 0 << 2 << QList<double>{3.0, 4.0, 0.0};
        // The source is column 2 this time: 2.0 × 2.5 = 5 and 0.1 × 2.5 = 0.25. The value is typed
        // with a decimal comma.
        QTest::newRow("multiplication") << "*  moltiplicazione" << "2,5" << 1 << 0
                                        << QList<double>{5.0, 0.25, 3.0};
        // 10.25 falls exactly between two tenths and goes up to 10.3; 12.34 + 0.25 = 12.59 becomes
        // 12.6.
        QTest::newRow("addition") << "+ addizione" << "0,25" << 0 << 1 << QList<double>{10.3, 12.6, 4.0};
        QTest::newRow("subtraction") << "-  sottrazione" << "1,26" << 0 << 0 << QList<double>{8.74, 11.08, 3.0};
    }
    void prices() {
        QFETCH(QString, operation);
        QFETCH(QString, value);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QList<double>, expected);
        // The path is needed before the parameters can be written for slot 1; MakeBulkList() sets
        // the same path again.
        PriceListFile[1] = folder_->path(QStringLiteral("Elenco"));
        PriceColumnRounding = {12, 22, 1};
        QVERIFY(WritePriceListParameters(1, {}));
        MakeBulkList(*folder_, {{1, "A", "m", 10.0, 2.0, 0}, {2, "B", "kg", 12.34, 0.1, 0}, {3, "C", "%", 3.0, 4.0, 0}});
        ResetPriceListParameters();  // the run reads the list's own codes
        const BulkRunResult result = RunBulkPriceEdit(1, operation, value, from, to);
        QVERIFY(result.ran);
        // C, whose unit is "%", is left as it was: two articles changed.
        QCOMPARE(result.changed, 2);
        QCOMPARE(dialogs_->messages(), QStringList{"Variati 2 articoli"});
        ReloadIntoSlotZero();
        // Index entry, record and memory are compared separately because the run has to update all
        // three; a price right in one and stale in another would show up the next time the list is
        // loaded.
        for (std::size_t i = 0; i < 3; ++i) {
            QCOMPARE(ArticleList[0][i].Prices[std::size_t(to)], expected[qsizetype(i)]);  // the index
            QCOMPARE(RecordOf(i).Prices[std::size_t(to)], expected[qsizetype(i)]);        // the record
            QCOMPARE(ArticleList[1][i].Prices, ArticleList[0][i].Prices);                  // the list in memory
        }
    }

    // Values refused before any change: the files stay byte for byte.
    void pricesRefused_data() {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QString>("message");
        QTest::newRow("division by zero") << "/  divisione" << "0" << QStringList{}
                                          << ErrorText(QStringLiteral("Divisione per zero"));
        QTest::newRow("unreadable value") << "+ addizione" << "abc" << QStringList{}
                                          << ErrorText(QStringLiteral("Valore errato"));
        QTest::newRow("no operation") << "" << "2" << QStringList{}
                                      << ErrorText(QStringLiteral("Operazione non valida"));
        // Zero is a legal multiplier, so it brings a question and not an error. With No the run
        // stops before any change; zeroMultiplierConfirmed() covers Yes.
        QTest::newRow("zero multiplier, No") << "*  moltiplicazione" << "0" << QStringList{"no"}
                                             << "Attenzione: moltiplicatore uguale a zero. Confermi variazione prezzi";
    }
    void pricesRefused() {
        QFETCH(QString, operation);
        QFETCH(QString, value);
        QFETCH(QStringList, answers);
        QFETCH(QString, message);
        MakeBulkList(*folder_, {{1, "A", "m", 10.0, 2.0, 0}});
        for (const QString& a : answers) dialogs_->answers << (a == QLatin1String("no") ? AnswerNo : AnswerYes);
        // Both files are read after the list is built and just before the run, so any byte the
        // refused run wrote would make a difference.
        const QByteArray e7p = ReadFileBytes(PriceListFile[1] + QStringLiteral(".e7p"));
        const QByteArray k7y = ReadFileBytes(PriceListFile[1] + QStringLiteral(".k7y"));
        QVERIFY(!RunBulkPriceEdit(1, operation, value, 0, 1).ran);
        QCOMPARE(dialogs_->messages(), QStringList{message});
        QCOMPARE(ReadFileBytes(PriceListFile[1] + QStringLiteral(".e7p")), e7p);
        QCOMPARE(ReadFileBytes(PriceListFile[1] + QStringLiteral(".k7y")), k7y);
    }

    // An index entry that cannot be written (the process may not write past a size, here
    // within the third entry) stops the run with that article named; the two before it keep
    // their changes, and each record agrees with its index entry.
    void writeFailureStopsTheRun() {
        MakeBulkList(*folder_, {{1, "A", "m", 10.0, 0, 0}, {2, "B", "m", 20.0, 0, 0},
                                {3, "C", "m", 30.0, 0, 0}, {4, "D", "m", 40.0, 0, 0}});
        rlimit kept{};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &kept), 0);
        // By default the signal sent on passing the size limit ends the process. Ignored, it lets
        // the write fail with an error that the run can handle.
        const auto keptSignal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = kept;
        // Lowering the soft limit alone matters: the hard limit stays, so the process is allowed
        // to raise the soft one back. Ten bytes past three index records means that a write across
        // this point can be completed in part at most.
        limited.rlim_cur = 3 * IndexRecordSize + 10;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &limited), 0);
        const BulkRunResult result = RunBulkPriceEdit(1, QStringLiteral("+ addizione"), QStringLiteral("1"), 0, 0);
        // The limit holds for all files the process writes, so it is lifted straight after the run
        // and before the first check, which could leave the function early.
        setrlimit(RLIMIT_FSIZE, &kept);
        std::signal(SIGXFSZ, keptSignal);
        QVERIFY(result.interrupted);
        QCOMPARE(result.changed, 2);
        QVERIFY(dialogs_->messages().contains(
            ErrorText(QStringLiteral("Variazione interrotta all'articolo C: gli articoli precedenti (2) sono stati "
                                     "variati, C e i seguenti sono invariati"))));
        ReloadIntoSlotZero();
        // A and B have their 1 added; C, where the write failed, is back at 30 in the record as
        // well, and D was not reached. The loop asks this of record, index and memory alike.
        const QList<double> expected = {11.0, 21.0, 30.0, 40.0};
        for (std::size_t i = 0; i < 4; ++i) {
            QCOMPARE(ArticleList[0][i].Prices[0], expected[qsizetype(i)]);
            QCOMPARE(RecordOf(i).Prices[0], expected[qsizetype(i)]);
            QCOMPARE(ArticleList[1][i].Prices[0], expected[qsizetype(i)]);
        }
    }

    // A new price past the largest figure leaves its article as it was, named at the end with
    // the article editor's message; the count is of the articles changed, and one whose price
    // comes out as it was is not counted nor written.
    void pricesPastTheLargestFigure() {
        MakeBulkList(*folder_, {{1, "A", "m", 10.0, 0, 0},
                                {2, "B", "m", 400000000.0, 0, 0},
                                {3, "C", "m", 0, 0, 0},
                                {4, "D", "m", -600000000.0, 0, 0},
                                {5, "E", "m", 499999999.99, 0, 0}});
        const QByteArray e7p = ReadFileBytes(PriceListFile[1] + QStringLiteral(".e7p"));
        // Doubling gives 20 for A, 800 000 000 for B and 999 999 999.98 for E, just inside the
        // bound. D would reach -1 200 000 000 and is refused, so the bound holds for negative
        // prices too. C stays 0 and is not counted, which leaves three changed.
        const BulkRunResult result = RunBulkPriceEdit(1, QStringLiteral("*  moltiplicazione"), QStringLiteral("2"), 0, 0);
        QCOMPARE(result.changed, 3);
        QCOMPARE(result.refused, (QStringList{"D"}));
        // The refusals come first and the count last; the other operations keep the same order of
        // messages.
        QCOMPARE(dialogs_->messages(),
                 (QStringList{ErrorText(QStringLiteral("Prezzo 1 supera 999 999 999,99, il numero più grande accettato: "
                                                       "1 articoli lasciati invariati\nD")),
                              QStringLiteral("Variati 3 articoli")}));
        ReloadIntoSlotZero();
        const QList<double> expected = {20.0, 800000000.0, 0, -600000000.0, 999999999.98};
        for (std::size_t i = 0; i < 5; ++i) {
            QCOMPARE(RecordOf(i).Prices[0], expected[qsizetype(i)]);
            QCOMPARE(ArticleList[0][i].Prices[0], expected[qsizetype(i)]);
        }
        // The third article, whose price stays 0, was not written: its record is as it was.
        const qsizetype third = qsizetype(ArticleList[0][2].ArticleNo) * ArticleRecordSize;
        // A record starts at its number times the record size, so this slice is the whole record
        // of C before and after the run.
        QCOMPARE(ReadFileBytes(PriceListFile[1] + QStringLiteral(".e7p")).mid(third, ArticleRecordSize),
                 e7p.mid(third, ArticleRecordSize));

        // The messages are cleared so that the second run is judged alone. Adding 0 runs to the
        // end with nothing changed and nothing refused: D, at -600 000 000, is within the bound.
        dialogs_->clear();
        QCOMPARE(RunBulkPriceEdit(1, QStringLiteral("+ addizione"), QStringLiteral("0"), 0, 0).changed, 0);
        QCOMPARE(dialogs_->messages(), QStringList{"Variati 0 articoli"});
    }

    // A zero multiplier confirmed zeroes the prices.
    void zeroMultiplierConfirmed() {
        MakeBulkList(*folder_, {{1, "A", "m", 10.0, 2.0, 0}});
        // The confirmation comes in the middle of the run, so its answer has to be waiting.
        dialogs_->answers << AnswerYes;
        QVERIFY(RunBulkPriceEdit(1, QStringLiteral("*  moltiplicazione"), QStringLiteral("0"), 0, 1).ran);
        QCOMPARE(ArticleList[1][0].Prices[1], 0.0);
    }

    // Only the selected articles change.
    void onlySelectedArticles() {
        MakeBulkList(*folder_, {{1, "A", "m", 10.0, 0, 0}, {2, "B", "m", 20.0, 0, 0}});
        // MakeBulkList() selected both articles; clearing the flag of node 0 leaves B as the one
        // to change, from 20 to 21.
        ArticleList[1].selected(0) = 0;
        QVERIFY(RunBulkPriceEdit(1, QStringLiteral("+ addizione"), QStringLiteral("1"), 0, 0).ran);
        ReloadIntoSlotZero();
        QCOMPARE(ArticleList[0][0].Prices[0], 10.0);
        QCOMPARE(ArticleList[0][1].Prices[0], 21.0);
    }

    // The percentage is remembered as typed: a second run adds 10 % again, not 1,1 %.
    void percentageRememberedAsTyped() {
        MakeBulkList(*folder_, {{1, "A", "m", 100.0, 0, 0}});
        QVERIFY(RunBulkPriceEdit(1, QStringLiteral("% percentuale"), QStringLiteral("10"), 0, 0).ran);
        // What is kept is the 10 itself and not the factor made from it. Fed back through
        // FormatNumber(), it gives 100 to 110 in the first run and 110 to 121 in the second.
        QCOMPARE(BulkEditChoices.PriceValue, 10.0);
        QVERIFY(RunBulkPriceEdit(1, QStringLiteral("% percentuale"), FormatNumber(10, false, BulkEditChoices.PriceValue),
                                 0, 0)
                    .ran);
        QCOMPARE(ArticleList[1][0].Prices[0], 121.0);
    }

    // Each category operation on a small list; worked by hand. Category names of level
    // "Categoria": 1 "SCAVI generali", 2 "", 3 "MURI in c.a.", 5 "A1 prima".
    void categories_data() {
        QTest::addColumn<int>("op");
        QTest::addColumn<int>("fromLevel");
        QTest::addColumn<int>("targetLevel");
        QTest::addColumn<QString>("field");
        // The packed codes lose their leading zeros: 7000007 is 007 000 007. Copying the
        // sub-category into the work body turns 1002003 into 3002003 and 7 into 7000007. The code
        // 0 copies a 0 onto a 0, so it is not among the changed.
        QTest::addColumn<QList<int>>("expected");  // the new codes of the four articles
        QTest::addColumn<QString>("notFound");
        QTest::addColumn<int>("changed");  // the articles whose code is not the one they had
        // Codes: 1 002 003, 0 000 007, 4 005 006, 0 000 000; alphanumeric codes
        // "scavi.01", "MURI 2", "05X", "ZZ 4".
        QTest::newRow("Copia sub into work body") << int(BulkCategoryOp::Copy) << 2 << 0 << ""
                                                  << QList<int>{3002003, 7000007, 6005006, 0} << "" << 3;
        // Levels count from 0, so level 1 is the middle group: 1002003 becomes 1012003, and the
        // empty code 0 becomes 12000. All four change.
        QTest::newRow("Imposta a 12") << int(BulkCategoryOp::SetTo) << 1 << 1 << "12"
                                      << QList<int>{1012003, 12007, 4012006, 12000} << "" << 4;
        // The addition stays within the last group: 003 becomes 013, 006 becomes 016 and 000
        // becomes 010.
        QTest::newRow("Somma il valore 10") << int(BulkCategoryOp::AddValue) << 2 << 2 << "10"
                                            << QList<int>{1002013, 17, 4005016, 10} << "" << 4;
        // An alphanumeric code is matched with the word that begins a category name, ignoring
        // case: "scavi.01" gets 1 and "MURI 2" gets 3. An article with no match has the level set
        // to 0 instead of keeping it, so 4005006 becomes 4000006. The empty name 2 must not match,
        // although any text begins with an empty one.
        QTest::newRow("Inizio cod.alf.") << int(BulkCategoryOp::NamePrefix) << 1 << 1 << ""
                                         << QList<int>{1001003, 3007, 4000006, 0} << "05X/ZZ 4/" << 3;
        // Here the first word of the code has to match as a whole. A word ends at a blank and not
        // at a dot, so "SCAVI.01" is not "SCAVI" and the first article drops to category 0, while
        // "MURI" is still found.
        QTest::newRow("Prima parola") << int(BulkCategoryOp::FirstWord) << 1 << 1 << ""
                                      << QList<int>{1000003, 3007, 4000006, 0} << "SCAVI.01/05X/ZZ/" << 3;
        // The first two characters are taken as a number: "05" gives category 5, which the third
        // article already had. "sc", "MU" and "ZZ" are no numbers and set the level to 0, which
        // changes the first article alone, since the second and fourth were at 0.
        QTest::newRow("Ricava dai primi car") << int(BulkCategoryOp::LeadingChars) << 1 << 1 << ""
                                              << QList<int>{1000003, 7, 4005006, 0} << "sc/MU/ZZ/" << 1;
    }
    void categories() {
        QFETCH(int, op);
        QFETCH(int, fromLevel);
        QFETCH(int, targetLevel);
        QFETCH(QString, field);
        QFETCH(QList<int>, expected);
        QFETCH(QString, notFound);
        QFETCH(int, changed);
        PriceListFile[1] = folder_->path(QStringLiteral("Elenco"));
        ClearCategoryNames();
        CategoryNames[1][1] = QStringLiteral("SCAVI generali");
        CategoryNames[1][3] = QStringLiteral("MURI in c.a.");
        CategoryNames[1][5] = QStringLiteral("A1 prima");
        // The names are saved with the list before MakeBulkList() loads it, so they are in its
        // files as well as in memory.
        QVERIFY(SaveCategoryNames(true, 1));
        MakeBulkList(*folder_, {{1, "scavi.01", "m", 1, 0, 1002003},
                                {2, "MURI 2", "m", 1, 0, 7},
                                {3, "05X", "m", 1, 0, 4005006},
                                {4, "ZZ 4", "m", 1, 0, 0}});
        BulkCategoryRequest request;
        request.op = static_cast<BulkCategoryOp>(op);
        request.fromLevel = fromLevel;
        request.targetLevel = targetLevel;
        // The same text goes into both fields, and the operation decides which one is read. In the
        // same way chars matters to the leading-characters case and is idle in the others.
        request.setText = request.addText = field;
        request.chars = 2;
        const BulkRunResult result = RunBulkCategoryEdit(1, request);
        QVERIFY(result.ran);
        QCOMPARE(result.notFound, notFound);
        QStringList messages;
        // notFound ends each word with a slash and goes into the message as it is. This error
        // comes before the count.
        if (!notFound.isEmpty()) messages << ErrorText(QStringLiteral("Categorie non trovate (") + notFound + ")");
        QCOMPARE(result.changed, changed);
        QCOMPARE(dialogs_->messages(), messages << QStringLiteral("Variati %1 articoli").arg(changed));
        ReloadIntoSlotZero();
        for (std::size_t i = 0; i < 4; ++i) {
            // The record holds one packed code while the index entry holds three separate levels,
            // so the code is taken apart to see that they agree.
            const std::int32_t code = RecordOf(i).CategoryCode;
            QCOMPARE(code, expected[qsizetype(i)]);
            QCOMPARE(int(ArticleList[0][i].WorkBody), CatLevel1(code));
            QCOMPARE(int(ArticleList[0][i].Category), CatLevel2(code));
            QCOMPARE(int(ArticleList[0][i].SubCategory), CatLevel3(code));
        }
        // The names loaded keep their words.
        QCOMPARE(CategoryNames[1][1], QStringLiteral("SCAVI generali"));
    }

    // A level that would leave 0-999 is never packed: the article keeps its code and the run
    // names it once at the end.
    void categoryOutOfRangeRefused() {
        // Adding 5 to the middle level gives 7 for A, stored as 7000. For B it gives 1000, which
        // packed would spill over into work body 1 with category 0.
        MakeBulkList(*folder_, {{1, "A", "m", 1, 0, 2000}, {2, "B", "m", 1, 0, 995000}});
        BulkCategoryRequest request;
        request.op = BulkCategoryOp::AddValue;
        request.fromLevel = request.targetLevel = 1;
        request.addText = QStringLiteral("5");
        const BulkRunResult result = RunBulkCategoryEdit(1, request);
        QCOMPARE(result.changed, 1);
        QCOMPARE(dialogs_->messages(),
                 (QStringList{ErrorText(QStringLiteral("Categorie errate: 1 articoli lasciati invariati\nB")),
                              QStringLiteral("Variati 1 articoli")}));
        ReloadIntoSlotZero();
        QCOMPARE(RecordOf(0).CategoryCode, 7000);
        QCOMPARE(RecordOf(1).CategoryCode, 995000);

        dialogs_->clear();
        // Setting 1000 is out of range whatever the article had, so both are refused and A keeps
        // the 7000 of the first run.
        request.op = BulkCategoryOp::SetTo;
        request.setText = QStringLiteral("1000");
        QCOMPARE(RunBulkCategoryEdit(1, request).changed, 0);
        QCOMPARE(dialogs_->messages(),
                 (QStringList{ErrorText(QStringLiteral("Categorie errate: 2 articoli lasciati invariati\nA, B")),
                              QStringLiteral("Variati 0 articoli")}));
        ReloadIntoSlotZero();
        QCOMPARE(RecordOf(0).CategoryCode, 7000);
    }

    // A run that refuses a few hundred articles: the count, the first twenty codes in lines
    // that fit a window, how many more; the whole list in the box's details.
    void manyRefusalsFitTheBox() {
        QList<BulkFixtureArticle> articles;
        // The articles keep bare pointers to these texts, so the byte arrays are all made first
        // and stay alive in a static list; being static, it has to be emptied on entry.
        static QList<QByteArray> names;
        names.clear();
        for (int i = 1; i <= 300; ++i) names << QStringLiteral("SC.%1.A").arg(i, 3, 10, QLatin1Char('0')).toLatin1();
        // All the articles start at category 995, so adding 5 puts each of them past 999.
        for (int i = 0; i < 300; ++i) articles.append({i + 1, names[i].constData(), "m", 1, 0, 995000});
        MakeBulkList(*folder_, articles);
        BulkCategoryRequest request;
        request.op = BulkCategoryOp::AddValue;
        request.fromLevel = request.targetLevel = 1;
        request.addText = QStringLiteral("5");
        // The details are there while the box is asked.
        struct DetailsSeen : ScriptedDialogs {
            // The details belong to the box while it is open and are empty again afterwards, as
            // the last check shows, so they are copied from inside the question. The base class is
            // still called to record the box and give the answer.
            QStringList details;
            int question(const QuestionRequest& request) override {
                details << MessageDetails();
                return ScriptedDialogs::question(request);
            }
        };
        // Created after dialogs_, this object is the one that receives the boxes, so the messages
        // are looked up in it.
        DetailsSeen seen;
        QCOMPARE(RunBulkCategoryEdit(1, request).changed, 0);
        QCOMPARE(seen.shown.size(), 2);
        const QuestionRequest box = seen.shown.first().request;
        const QStringList lines = box.message.split(QLatin1Char('\n'));
        QCOMPARE(lines.first(), ErrorText(QStringLiteral("Categorie errate: 300 articoli lasciati invariati")));
        QCOMPARE(lines.last(), QStringLiteral("… e altri 280"));
        // The first line is the count and the last one says how many more there are. The lines
        // between are joined with the separator that a line break replaced, so splitting again
        // gives single codes: 20 shown and 280 more make 300.
        const QStringList codes = lines.mid(1, lines.size() - 2).join(QStringLiteral(", ")).split(QStringLiteral(", "));
        QCOMPARE(codes.size(), 20);
        QCOMPARE(codes.first(), QStringLiteral("SC.001.A"));
        QCOMPARE(codes.last(), QStringLiteral("SC.020.A"));
        for (const QString& line : lines) QVERIFY2(line.size() <= 60, qPrintable(line));
        QCOMPARE(seen.details.first().split(QLatin1Char('\n')).size(), 300);
        QCOMPARE(seen.details.first().split(QLatin1Char('\n')).last(), QStringLiteral("SC.300.A"));
        QVERIFY(seen.details.last().isEmpty());  // the closing count has none
        QCOMPARE(seen.messages().last(), QStringLiteral("Variati 0 articoli"));
        QVERIFY(MessageDetails().isEmpty());
    }

    void categoryWordsWithoutNames() {
        MakeBulkList(*folder_, {{1, "A", "m", 1, 0, 2000}});
        // The names are cleared after loading, so the operation has no words to compare with and
        // refuses before touching an article; otherwise each article would be set to 0 as not
        // found.
        ClearCategoryNames();
        BulkCategoryRequest request;
        request.op = BulkCategoryOp::FirstWord;
        QVERIFY(!RunBulkCategoryEdit(1, request).ran);
        QCOMPARE(dialogs_->messages(), QStringList{ErrorText(QStringLiteral("Prefisso categorie non definito"))});
    }

    void codes_data() {
        QTest::addColumn<int>("op");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<bool>("repeat");
        QTest::addColumn<QStringList>("expected");  // codes "A.12", "C.12", " a.a.b "
        QTest::addColumn<int>("changed");
        // The text typed is raised to capitals, the code is not: "x" arrives as "X" while " a.a.b
        // " keeps its small letters and its blanks.
        QTest::newRow("inserisci prefisso") << int(BulkCodeOp::InsertPrefix) << "x" << "" << false
                                            << QStringList{"XA.12", "XC.12", "X a.a.b "} << 3;
        // The suffix goes after the trailing blank, which is part of the code.
        QTest::newRow("inserisci suffisso") << int(BulkCodeOp::InsertSuffix) << "/9" << "" << false
                                            << QStringList{"A.12/9", "C.12/9", " a.a.b /9"} << 3;
        // The prefix must stand at the very start and in the same case. "C.12" begins with another
        // letter and " a.a.b " with a blank, so one code changes.
        QTest::newRow("sostituisci prefisso") << int(BulkCodeOp::ReplacePrefix) << "A" << "B" << false
                                              << QStringList{"B.12", "C.12", " a.a.b "} << 1;
        // Without repeat the first dot alone is replaced, which shows in the third code, the one
        // with two dots.
        QTest::newRow("sostituisci caratteri, first") << int(BulkCodeOp::ReplaceChars) << "." << "-" << false
                                                      << QStringList{"A-12", "C-12", " a-a.b "} << 3;
        QTest::newRow("sostituisci caratteri, all") << int(BulkCodeOp::ReplaceChars) << "." << "-" << true
                                                    << QStringList{"A-12", "C-12", " a-a-b "} << 3;
        // The replacement holds the text searched: each occurrence is replaced once.
        QTest::newRow("replacement holds the text") << int(BulkCodeOp::ReplaceChars) << "." << ".." << true
                                                    << QStringList{"A..12", "C..12", " a..a..b "} << 3;
        // Raising to capitals also trims the blanks around the code. The first two codes are in
        // capitals already, so they do not count as changed.
        QTest::newRow("trasforma in maiuscolo") << int(BulkCodeOp::Upper) << "" << "" << false
                                                << QStringList{"A.12", "C.12", "A.A.B"} << 1;
    }
    void codes() {
        QFETCH(int, op);
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(bool, repeat);
        QFETCH(QStringList, expected);
        QFETCH(int, changed);
        MakeBulkList(*folder_, {{1, "A.12", "m", 1, 0, 0}, {2, "C.12", "m", 1, 0, 0}, {3, " a.a.b ", "m", 1, 0, 0}});
        // The message counts the articles whose code changed, not those gone through.
        QVERIFY(RunBulkCodeEdit(1, static_cast<BulkCodeOp>(op), first, second, repeat).ran);
        QCOMPARE(dialogs_->messages(), QStringList{QStringLiteral("Variati %1 articoli").arg(changed)});
        ReloadIntoSlotZero();
        for (std::size_t i = 0; i < 3; ++i) {
            QCOMPARE(RecordOf(i).AlphaCode, expected[qsizetype(i)]);
            QCOMPARE(ArticleList[0][i].AlphaCode.toString(), expected[qsizetype(i)]);
            QCOMPARE(ArticleList[1][i].AlphaCode.toString(), expected[qsizetype(i)]);
        }
    }

    // A result past 24 characters leaves the code as it was, so two codes cut alike never
    // become one; the run names those articles once.
    void codeOverflowRefused() {
        MakeBulkList(*folder_, {{1, "ABCDEFGHIJKLMNOPQRSTUV1", "m", 1, 0, 0},
                                {2, "ABCDEFGHIJKLMNOPQRSTUV2", "m", 1, 0, 0},
                                {3, "X", "m", 1, 0, 0}});
        // The first two codes have 23 characters, and two more make 25, one past the limit. "X"
        // becomes "XZZ" and is the one changed.
        const BulkRunResult result = RunBulkCodeEdit(1, BulkCodeOp::InsertSuffix, QStringLiteral("ZZ"), QString(), false);
        QCOMPARE(result.changed, 1);
        QCOMPARE(dialogs_->messages(),
                 (QStringList{ErrorText(QStringLiteral("Codici oltre 24 caratteri, lasciati invariati: 2 articoli\n"
                                                       "ABCDEFGHIJKLMNOPQRSTUV1, ABCDEFGHIJKLMNOPQRSTUV2")),
                              QStringLiteral("Variati 1 articoli")}));
        ReloadIntoSlotZero();
        QCOMPARE(RecordOf(0).AlphaCode, QStringLiteral("ABCDEFGHIJKLMNOPQRSTUV1"));
        QCOMPARE(RecordOf(1).AlphaCode, QStringLiteral("ABCDEFGHIJKLMNOPQRSTUV2"));
        QCOMPARE(RecordOf(2).AlphaCode, QStringLiteral("XZZ"));
    }

    // The error report against the one the script in tests/data writes; the same source in
    // UTF-8 and in the code page gives the same result.
    void importReportMatchesGolden_data() {
        QTest::addColumn<QString>("source");
        QTest::newRow("utf-8") << "bulk_import_utf8.txt";
        QTest::newRow("code page") << "bulk_import_cp1252.txt";
    }
    void importReportMatchesGolden() {
        QFETCH(QString, source);
        MakeBulkList(*folder_, {{1, "A1", "m", 1, 0, 0},
                                {2, "B2", "m", 2, 0, 0},
                                {3, "CÀ3", "m", 3, 0, 0},
                                {4, "D4", "m", 4, 0, 0}});
        const QString data = folder_->path(QStringLiteral("golden"));
        QVERIFY(QDir().mkpath(data));
        const QString sourcePath = data + QLatin1Char('/') + source;
        // The script gets the folder and the path of the source, and leaves there both that source
        // and the report to expect, "Appunti.txt". It must run before the import, which reads the
        // source.
        QVERIFY(RunPython({FixturePath(QStringLiteral("golden_bulk_import.py")), data, sourcePath}));
        bool notesShown = false;
        // The callback replaces the editor that would open on the report; it notes that it was
        // called, which happens when there are errors to show.
        SetScratchNotesEditor([&] {
            notesShown = true;
            return false;
        });
        const BulkImportResult result = RunBulkImport(1, BulkImportField::Price1, sourcePath, true);
        // Two lines updated and four in error make six; the seventh is counted as read and is
        // neither.
        QCOMPARE(result.linesRead, 7);
        QCOMPARE(result.updated, 2);
        QCOMPARE(result.errors, 4);
        QCOMPARE(dialogs_->messages(), QStringList{ErrorText(QStringLiteral("Rilevati 4 errori"))});
        QVERIFY(notesShown);
        // The reports are compared as bytes, so the encoding and the line ends have to agree as
        // well as the words.
        QCOMPARE(ReadFileBytes(ScratchNotesPath()), ReadFileBytes(data + QStringLiteral("/Appunti.txt")));
        ReloadIntoSlotZero();
        // The two articles updated are A1 and CÀ3. The second has an accented letter, so it is
        // found only if the source is decoded correctly in either encoding. B2 keeps its 2.0.
        QCOMPARE(RecordOf(0).Prices[0], 12.5);
        QCOMPARE(RecordOf(1).Prices[0], 2.0);
        QCOMPARE(RecordOf(2).Prices[0], 7.25);
        QCOMPARE(ArticleList[0][2].Prices[0], 7.25);
    }

    // One field by kind: what the article and its index entry get; worked by hand.
    void importFields_data() {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("error");
        // "metri quadrati" has 14 characters, so the cut at 15 keeps the blank after it; the
        // checks below expect that blank.
        QTest::newRow("unit cut to 15") << int(BulkImportField::Unit) << "A1|metri quadrati x cm" << "";
        // The code in the file is "a1 ", and it still finds "A1": case and the blank after it do
        // not count.
        QTest::newRow("price 2, rounded by its column") << int(BulkImportField::Price2) << "a1 |3,14159" << "";
        // The article editor's bound and message: the line is an error, the price stays.
        QTest::newRow("price 1 past the largest figure") << int(BulkImportField::Price1) << "A1|99 999 999 999 999"
                                                         << "Prezzo 1 supera 999 999 999,99, il numero più grande accettato "
                                                            "(A1-99 999 999 999 999)";
        // The value is rounded to an integer, 41,6 to 42, and replaces the last group: 2003004
        // becomes 2003042.
        QTest::newRow("sub-category") << int(BulkImportField::SubCategory) << "A1|41,6" << "";
        // A level goes up to 999, so the line is an error and the packed code stays 2003004.
        QTest::newRow("category 1000") << int(BulkImportField::Category) << "A1|1000" << "Dato numerico errato";
        // This value is reported as an error and is stored all the same, unlike the category and
        // the price: the record is expected to hold 120.
        QTest::newRow("safety 120") << int(BulkImportField::SafetyPercent) << "A1|120" << "Percentuale errata";
        QTest::newRow("labour 12,5") << int(BulkImportField::LabourPercent) << "A1|12,5" << "";
        // A one with forty zeros is beyond the range of a single-precision number, which ends near
        // 3.4 × 10^38. The line is an error and the percentage stays 0.
        QTest::newRow("labour past a single") << int(BulkImportField::LabourPercent) << "A1|1" + QString(40, QLatin1Char('0'))
                                              << "Dato numerico errato";
    }
    void importFields() {
        QFETCH(int, field);
        QFETCH(QString, line);
        QFETCH(QString, error);
        MakeBulkList(*folder_, {{1, "A1", "m", 1, 0, 2003004}});
        const QString source = folder_->path(QStringLiteral("valori.txt"));
        QVERIFY(WriteFileBytes(source, line.toUtf8() + "\r\n"));
        const BulkImportResult result = RunBulkImport(1, static_cast<BulkImportField>(field), source, false);
        // The source is a single line, so there is one error or none.
        QCOMPARE(result.errors, error.isEmpty() ? 0 : 1);
        if (!error.isEmpty())
            QVERIFY(codepage::decode(ReadFileBytes(ScratchNotesPath())).contains(error));
        ReloadIntoSlotZero();
        const ArticleRecord record = RecordOf(0);
        switch (static_cast<BulkImportField>(field)) {
        case BulkImportField::Price1:
            QCOMPARE(record.Prices[0], 1.0);
            // Record and index are both checked, since a refused price must reach neither.
            QCOMPARE(ArticleList[0][0].Prices[0], 1.0);
            QCOMPARE(result.updated, 0);
            break;
        case BulkImportField::Unit:
            QCOMPARE(record.Unit, QStringLiteral("metri quadrati "));
            QCOMPARE(ArticleList[0][0].Unit.toString(), QStringLiteral("metri quadrati "));
            break;
        case BulkImportField::Price2:
            QCOMPARE(record.Prices[1], 3.14);
            QCOMPARE(ArticleList[0][0].Prices[1], 3.14);
            break;
        case BulkImportField::SubCategory:
            QCOMPARE(record.CategoryCode, 2003042);
            QCOMPARE(int(ArticleList[0][0].SubCategory), 42);
            break;
        case BulkImportField::Category: QCOMPARE(record.CategoryCode, 2003004); break;
        case BulkImportField::SafetyPercent: QCOMPARE(record.SafetyPercent, 120.0f); break;
        case BulkImportField::LabourPercent: QCOMPARE(record.LabourPercent, error.isEmpty() ? 12.5f : 0.0f); break;
        default: break;
        }
    }

    // "Appunti.txt" that cannot be created: the import does not run.
    void importWithoutErrorFile() {
        MakeBulkList(*folder_, {{1, "A1", "m", 1, 0, 0}});
        // A folder with the name of the report makes it impossible to create the file.
        QVERIFY(QDir().mkpath(ScratchNotesPath()));
        const QString source = folder_->path(QStringLiteral("valori.txt"));
        // The first line is a valid one that would set the price of A1 to 5. The price still being
        // 1 shows that the import stopped before reading it into the list.
        QVERIFY(WriteFileBytes(source, "A1|5\r\nZZ|3\r\n"));
        const QByteArray e7p = ReadFileBytes(PriceListFile[1] + QStringLiteral(".e7p"));
        const BulkImportResult result = RunBulkImport(1, BulkImportField::Price1, source, true);
        QVERIFY(!result.ran);
        QCOMPARE(dialogs_->messages(), QStringList{ErrorText(QStringLiteral("Apertura file errori"))});
        QCOMPARE(ReadFileBytes(PriceListFile[1] + QStringLiteral(".e7p")), e7p);
        QCOMPARE(ArticleList[1][0].Prices[0], 1.0);
    }

    // Without errors: the closing message, and an empty report.
    void importWithoutErrors() {
        MakeBulkList(*folder_, {{1, "A1", "m", 1, 0, 0}, {2, "B2", "m", 1, 0, 0}});
        const QString source = folder_->path(QStringLiteral("valori.txt"));
        // The file has bare line feeds, an empty line in the middle and no line end after the last
        // value. The empty line counts among the three read but is not an error, and the last line
        // is still imported.
        QVERIFY(WriteFileBytes(source, "A1|5\n\nB2|6"));
        RunBulkImport(1, BulkImportField::Price1, source, true);
        QCOMPARE(dialogs_->messages(), QStringList{"Importazione terminata (aggiornati 2/2 righe lette 3)"});
        QCOMPARE(ReadFileBytes(ScratchNotesPath()), QByteArray());
    }

    void descriptions() {
        MakeBulkList(*folder_, {{1, "A", "m", 1, 0, 0}, {2, "B", "m", 1, 0, 0}});
        // Replaced in the full description; the short one rebuilt from it.
        QVERIFY(RunBulkDescriptionEdit(1, QStringLiteral("acciaio"), QStringLiteral("rame"), false, true).ran);
        PriceListFile[0] = PriceListFile[1];
        LoadPriceList(PriceListFile[1], 0);
        QVERIFY(LoadArticleByNumber(ArticleList[0][0].ArticleNo, 0));
        QCOMPARE(JoinDescriptionLines(ArticleData.FullText).trimmed(), QStringLiteral("descrizione intera del tubo in rame 1"));
        // The short description was "breve 1", without the word replaced, so "rame" can be there
        // only because the text was rebuilt from the full one.
        QVERIFY(JoinDescriptionLines(ArticleData.ShortText).contains(QStringLiteral("rame")));
        // Replaced in the short description too.
        QVERIFY(RunBulkDescriptionEdit(1, QStringLiteral("rame"), QStringLiteral("ottone"), true, true).ran);
        // The record number from slot 0 is still good, since editing does not move the articles,
        // and the texts are read from the files.
        QVERIFY(LoadArticleByNumber(ArticleList[0][1].ArticleNo, 0));
        QCOMPARE(JoinDescriptionLines(ArticleData.FullText).trimmed(), QStringLiteral("descrizione intera del tubo in ottone 2"));
        QVERIFY(JoinDescriptionLines(ArticleData.ShortText).contains(QStringLiteral("ottone")));
        // The index text is a copy held in the list, so slot 0 has to be loaded again before it
        // shows the new word; it is kept in capitals.
        LoadPriceList(PriceListFile[1], 0);
        QVERIFY(ArticleList[0][1].IndexText.toString().contains(QStringLiteral("OTTONE")));
    }

    // An article whose record or description lines the files lost is not rewritten with what
    // is left of it (it would then read as whole): it stays damaged, and is named.
    void descriptionsLeaveDamagedArticles_data() {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QStringList>("damaged");
        QTest::newRow("record lost") << "record lost" << QStringList{"B.6"};
        QTest::newRow("record cut") << "record cut" << QStringList{"B.5", "B.6"};
        QTest::newRow("line lost") << "line lost" << QStringList{"B.6"};
    }
    void descriptionsLeaveDamagedArticles() {
        QFETCH(QString, damage);
        QFETCH(QStringList, damaged);
        const QString list = folder_->path(QStringLiteral("L"));
        WriteFixtureList(list, damage);
        PriceListFile[1] = list;
        LoadPriceList(list, 1);
        // The index still lists all six articles whatever the damage, so the run meets the damaged
        // ones too.
        QCOMPARE(ArticleList[1].size(), std::size_t(6));
        for (std::size_t i = 0; i < 6; ++i) ArticleList[1][i].Selected = 1;
        dialogs_->answers << AnswerYes;  // write into the damaged list
        QVERIFY(RunBulkDescriptionEdit(1, QStringLiteral("Voce"), QStringLiteral("Opera"), true, false).ran);
        // Other messages may come before, such as the question answered above, so the last one is
        // checked. It counts the articles left alone, then names them.
        QCOMPARE(dialogs_->messages().constLast(),
                 ErrorText(QStringLiteral("Articoli danneggiati, da reinserire: %1 articoli lasciati invariati\n%2")
                               .arg(damaged.size())
                               .arg(damaged.join(QStringLiteral(", ")))));
        dialogs_->shown.clear();
        LoadPriceList(list, 1);
        for (std::size_t i = 0; i < 6; ++i) {
            const QString alpha = TrimBlanks(ArticleList[1][i].AlphaCode.toString());
            const bool whole = LoadArticleByNumber(ArticleList[1][i].ArticleNo, 1);
            // A damaged article must still fail to load after the run. Had it been rewritten from
            // what was left, it would load as whole and the loss would no longer show.
            QCOMPARE(whole, !damaged.contains(alpha));
            if (whole) QCOMPARE(TrimBlanks(JoinDescriptionLines(ArticleData.FullText)), QStringLiteral("Opera ") + alpha);
        }
    }

    void articlesLabel() {
        // No list has been loaded yet, so the label says that the list is empty; this has to come
        // before MakeBulkList().
        QCOMPARE(BulkArticlesLabel(1), QStringLiteral("Elenco Prezzi Vuoto"));
        QList<BulkFixtureArticle> many;
        // The codes run from 101 to 112, three digits each, which keeps the length of the label
        // easy to work out.
        for (int i = 1; i <= 12; ++i) many.append({100 + i, "X", "m", 1, 0, 0});
        MakeBulkList(*folder_, many);
        QCOMPARE(BulkArticlesLabel(1), QStringLiteral("Tutti"));
        ArticleList[1].selected(0) = 0;
        // 101 is out; each code adds 6 characters: 9 codes reach 51.
        QCOMPARE(BulkArticlesLabel(1),
                 QStringLiteral("102 - 103 - 104 - 105 - 106 - 107 - 108 - 109 - 110 ..."));
        // Nodes 1 and 2 stay selected, codes 102 and 103. Both fit, so the label ends without the
        // dots.
        for (std::size_t i = 3; i < 12; ++i) ArticleList[1].selected(i) = 0;
        QCOMPARE(BulkArticlesLabel(1), QStringLiteral("102 - 103"));
    }
};

QUIB_TEST_MAIN(TestBulkEdit)
#include "tst_bulk_edit.moc"
