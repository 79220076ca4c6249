// The detail update of a bill: the ticked fields of every row found in the reference list,
// the look-up the code boxes choose, the price column, the local list refreshed once per
// article, and the failures told without a word of success.
#include "core/dialogs.h"
#include "core/documents.h"
#include "core/lookups.h"
#include "core/paths.h"
#include "core/settings.h"
#include "accounting/book_fixture.h"
#include "estimating/book_rows.h"
#include "estimating/bill_fixture.h"
#include "estimating/bill_state.h"
#include "estimating/detail_update.h"
#include "estimating/row_file.h"
#include "estimating/row_model.h"
#include "pricelists/article_lookup.h"
#include "support/file_bytes.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <cmath>
#include <iterator>
#include <vector>

using namespace quib;
using namespace quib::test;

namespace {

struct ReferenceArticle {
    std::int32_t code;
    const char* alpha;
    std::array<double, 3> prices;
    int workBody, category, subCategory;
    float labour, safety;
};

// The reference list: 104 "C.01" of the bill is 555 here, 1234 "D.01" is "X.99".
const ReferenceArticle kReference[] = {
    {101, "A.01", {13, 26.5, 39.25}, 4, 5, 6, 25, 3},
    {102, "A.02", {90, 180, 270}, 7, 8, 9, 40, 1.5},
    {555, "C.01", {20, 21, 22}, 10, 11, 12, 10, 2},
    {1234, "X.99", {5, 6, 7}, 13, 14, 15, 5, 0.5},
    {103, "B.01", {5100, 5200, 5300}, 16, 17, 18, 0, 4},
    {777, "Q.77", {2, 3, 4}, 19, 20, 21, 0, 0},
};

void WriteReferenceArticle(const ReferenceArticle& a) {
    ResetArticleData(false);
    ArticleData.Code = a.code;
    ArticleData.AlphaCode = QString::fromUtf8(a.alpha);
    ArticleData.Unit = QStringLiteral("m²");
    ArticleData.Prices = a.prices;
    ArticleData.CategoryCode = PackCategory(a.workBody, a.category, a.subCategory);
    ArticleData.LabourPercent = a.labour;
    ArticleData.SafetyPercent = a.safety;
    AppendDescriptionText(ArticleData.ShortText, QStringLiteral("Articolo ") + ArticleData.AlphaCode);
    int node = NoArticle;
    QVERIFY(OpenPriceListFiles(1));
    QVERIFY(SaveArticle(node, 1));
    ClosePriceListFiles();
}

RowNode BillRow(std::int32_t code, const char* alpha, double price) {
    RowNode row = FixtureRow(code, alpha, {QStringLiteral("2")}, QString(), price);
    row.Quantity = 2;
    row.CategoryCode = PackCategory(1, 2, 3);
    return row;
}

// Rows 1 to 8 (row 0 is a comment).
RowList UpdateRows() {
    RowList rows;
    rows.push_back(FixtureRow(0, "", {}, QStringLiteral("Piano terra")));
    rows.push_back(BillRow(101, "A.01", 12.5));
    rows.push_back(BillRow(101, "A.01", 12.5));
    rows.push_back(BillRow(102, "A.02", 85));
    rows.push_back(BillRow(104, "C.01", 18.4));
    rows.push_back(BillRow(1234, "D.01", 4.25));
    rows.push_back(BillRow(103, "", 5000));
    rows.push_back(BillRow(777, "Q.77", 1));
    rows.push_back(BillRow(777, "Q.77", 1));
    return rows;
}

// A row as "code alpha price wb.cat.sub labour safety".
QString RowText(const RowRecord& row) {
    return QStringLiteral("%1 %2 %3 %4.%5.%6 %7 %8")
        .arg(row.Code)
        .arg(row.AlphaCode)
        .arg(row.Price)
        .arg(CatLevel1(row.CategoryCode))
        .arg(CatLevel2(row.CategoryCode))
        .arg(CatLevel3(row.CategoryCode))
        .arg(double(row.LabourPercent))
        .arg(double(row.SafetyPercent));
}

QStringList RowTexts(const RowList& rows) {
    QStringList out;
    for (const RowNode& row : rows)
        if (row.Code != 0) out << RowText(row);
    return out;
}

// The bill's rows as they stand before any update.
const QStringList kBefore = {
    "101 A.01 12.5 1.2.3 0 0", "101 A.01 12.5 1.2.3 0 0", "102 A.02 85 1.2.3 0 0", "104 C.01 18.4 1.2.3 0 0",
    "1234 D.01 4.25 1.2.3 0 0", "103  5000 1.2.3 0 0",    "777 Q.77 1 1.2.3 0 0",  "777 Q.77 1 1.2.3 0 0",
};

QStringList With(QStringList rows, const QList<QPair<int, QString>>& changes) {
    for (const auto& [row, text] : changes) rows[row - 1] = text;
    return rows;
}

struct Job {
    QString bill;       // without extension
    QString reference;  // without extension
};

// The bill of UpdateRows beside its own list (the articles of the bill fixture), the
// reference list in a folder of its own; both slots left empty.
// With beside, the reference list stands beside the bill and the bill names it by its bare
// name, as the example job does.
Job WriteUpdateJob(const QString& folder, const std::vector<ReferenceArticle>& articles = {std::begin(kReference),
                                                                                         std::end(kReference)},
                   bool beside = false) {
    Job job;
    QDir().mkpath(folder + QStringLiteral("/Prezzari"));
    job.reference = folder + (beside ? QStringLiteral("/Regionale") : QStringLiteral("/Prezzari/Regionale"));
    job.bill = folder + QStringLiteral("/Lavoro");
    LoadPriceList(job.reference, 1);
    for (const ReferenceArticle& a : articles) WriteReferenceArticle(a);
    WritePriceList(job.bill, 0, JobArticles);
    SaveRowFile(job.bill + QStringLiteral(".c6d"), UpdateRows(),
                FixtureHeader(beside ? QStringLiteral("Regionale") : job.reference));
    FreeArticleList(0);
    FreeArticleList(1);
    PriceListFile[0].clear();
    PriceListFile[1].clear();
    ResetArticleData(false);
    return job;
}

// The closing message of a run that chose a price column (1 to 3), then the column new rows
// take (1 to 3).
QString PricesMessage(int updated, int kept, int column, const QString& between, int newRowsColumn) {
    return QStringLiteral("Aggiornamento terminato\nRighe con il prezzo aggiornato: %1\n"
                          "Righe che mantengono il proprio prezzo (\"Prezzo %3\" nullo o vuoto nell'elenco): %2")
               .arg(updated)
               .arg(kept)
               .arg(column) +
           between + QStringLiteral("\nLe nuove righe prenderanno il \"Prezzo %1\"").arg(newRowsColumn);
}

QStringList ReadRows(const QString& bill, RowFileHeader& header) {
    RowList rows;
    LoadRowFile(bill + QStringLiteral(".c6d"), rows, true, header);
    return RowTexts(rows);
}

// The local list's articles as "code alpha price1", in list order.
QStringList LocalArticles(const QString& bill) {
    LoadPriceList(bill, 0);
    QStringList out;
    for (const ArticleNode& node : std::as_const(ArticleList[0]))
        out << QStringLiteral("%1 %2 %3").arg(node.Code).arg(QString(node.AlphaCode)).arg(node.Prices[0]);
    return out;
}

}  // namespace

class TestDetailUpdate : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TempProgramFolder> folder_;
    std::unique_ptr<ScriptedDialogs> dialogs_;
    Job job_;

    DetailUpdateChoice Choice() const {
        DetailUpdateChoice choice = BeginDetailUpdate(DetailBill, 1);
        choice.Document = job_.bill;
        return choice;
    }

private slots:
    void init() {
        folder_ = std::make_unique<TempProgramFolder>();
        dialogs_ = std::make_unique<ScriptedDialogs>();
        Settings.AllJobsInWorkingFolder = false;
        job_ = WriteUpdateJob(folder_->path(QStringLiteral("job")));
    }
    void cleanup() {
        dialogs_.reset();
        folder_.reset();
    }

    // "Il dettaglio" with the boxes of each row: the rows found take the ticked fields, the
    // others stay; a price makes the bill use its column.
    void rowsTakeTheTickedFields_data() {
        QTest::addColumn<int>("priceBox");
        QTest::addColumn<int>("codeBox");
        QTest::addColumn<QString>("levels");  // "wcs": the ticked category levels
        QTest::addColumn<bool>("shares");     // "% Manodopera" and "% Sicurezza"
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<int>("priceColumn");
        QTest::addColumn<int>("updated");  // rows that took the chosen price (-1: none chosen)
        // Both codes: rows 1-3 and 7-8 found; row 6, without its alphanumeric code, by its
        // numeric code; rows 4 and 5 match one code only.
        QTest::newRow("Prezzo 2") << 1 << int(CodeBoxNone) << QString() << false
                                  << With(kBefore, {{1, "101 A.01 26.5 1.2.3 0 0"},
                                                    {2, "101 A.01 26.5 1.2.3 0 0"},
                                                    {3, "102 A.02 180 1.2.3 0 0"},
                                                    {6, "103  5200 1.2.3 0 0"},
                                                    {7, "777 Q.77 3 1.2.3 0 0"},
                                                    {8, "777 Q.77 3 1.2.3 0 0"}})
                                  << 1 << 6;
        QTest::newRow("Categoria") << -1 << int(CodeBoxNone) << QStringLiteral("c") << false
                                   << With(kBefore, {{1, "101 A.01 12.5 1.5.3 0 0"},
                                                     {2, "101 A.01 12.5 1.5.3 0 0"},
                                                     {3, "102 A.02 85 1.8.3 0 0"},
                                                     {6, "103  5000 1.17.3 0 0"},
                                                     {7, "777 Q.77 1 1.20.3 0 0"},
                                                     {8, "777 Q.77 1 1.20.3 0 0"}})
                                   << 0 << -1;
        QTest::newRow("Corpo d'opera, Sub-Categoria")
            << -1 << int(CodeBoxNone) << QStringLiteral("ws") << false
            << With(kBefore, {{1, "101 A.01 12.5 4.2.6 0 0"},
                              {2, "101 A.01 12.5 4.2.6 0 0"},
                              {3, "102 A.02 85 7.2.9 0 0"},
                              {6, "103  5000 16.2.18 0 0"},
                              {7, "777 Q.77 1 19.2.21 0 0"},
                              {8, "777 Q.77 1 19.2.21 0 0"}})
            << 0 << -1;
        // "Codice Numerico": found by the alphanumeric code, the numeric one taken; the row
        // without alphanumeric code is not found.
        QTest::newRow("Codice Numerico, Prezzo 1")
            << 0 << int(CodeBoxNumeric) << QString() << false
            << With(kBefore, {{1, "101 A.01 13 1.2.3 0 0"},
                              {2, "101 A.01 13 1.2.3 0 0"},
                              {3, "102 A.02 90 1.2.3 0 0"},
                              {4, "555 C.01 20 1.2.3 0 0"},
                              {7, "777 Q.77 2 1.2.3 0 0"},
                              {8, "777 Q.77 2 1.2.3 0 0"}})
            << 0 << 6;
        // "Codice Alfanumerico": found by the numeric code, the alphanumeric one taken.
        QTest::newRow("Codice Alfanumerico, Prezzo 3")
            << 2 << int(CodeBoxAlpha) << QString() << false
            << With(kBefore, {{1, "101 A.01 39.25 1.2.3 0 0"},
                              {2, "101 A.01 39.25 1.2.3 0 0"},
                              {3, "102 A.02 270 1.2.3 0 0"},
                              {5, "1234 X.99 7 1.2.3 0 0"},
                              {6, "103 B.01 5300 1.2.3 0 0"},
                              {7, "777 Q.77 4 1.2.3 0 0"},
                              {8, "777 Q.77 4 1.2.3 0 0"}})
            << 2 << 7;
        QTest::newRow("% Manodopera, % Sicurezza") << -1 << int(CodeBoxNone) << QString() << true
                                                   << With(kBefore, {{1, "101 A.01 12.5 1.2.3 25 3"},
                                                                     {2, "101 A.01 12.5 1.2.3 25 3"},
                                                                     {3, "102 A.02 85 1.2.3 40 1.5"},
                                                                     {6, "103  5000 1.2.3 0 4"}})
                                                   << 0 << -1;
    }
    void rowsTakeTheTickedFields() {
        QFETCH(int, priceBox);
        QFETCH(int, codeBox);
        QFETCH(QString, levels);
        QFETCH(bool, shares);
        QFETCH(QStringList, rows);
        QFETCH(int, priceColumn);
        QFETCH(int, updated);
        DetailUpdateChoice choice = Choice();
        choice.PriceBox = priceBox;
        choice.CodeBox = codeBox;
        choice.WorkBody = levels.contains(QLatin1Char('w'));
        choice.Category = levels.contains(QLatin1Char('c'));
        choice.SubCategory = levels.contains(QLatin1Char('s'));
        choice.Labour = choice.Safety = shares;
        QList<int> progress;
        QVERIFY(RunDetailUpdate(choice, [&](int percent) { progress << percent; }));
        QCOMPARE(dialogs_->messages(), QStringList{updated < 0 ? QStringLiteral("Aggiornamento terminato")
                                                               : PricesMessage(updated, 0, priceBox + 1, QString(),
                                                                               priceColumn + 1)});
        RowFileHeader header;
        QCOMPARE(ReadRows(job_.bill, header), rows);
        QCOMPARE(header.PriceColumn, priceColumn);
        QCOMPARE(PriceColumn, priceColumn);
        // Nine rows: the share is told at every step of more than 3 points, and at the end.
        QCOMPARE(progress, (QList<int>{11, 22, 33, 44, 55, 66, 77, 88, 100}));
    }

    // A reference list that lost Q.77's record, or the line of its description, from outside,
    // then took a new article: the rows of Q.77 keep what they had, and the message names
    // and counts them apart; the bill keeps its price column, which not every row took. The
    // local list takes the other articles, and no copy of Q.77.
    void damagedArticleLeavesItsRows_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("lacks");
        QTest::newRow("record lost") << "e7p" << "il record intero";
        QTest::newRow("description line lost") << "d7s" << "la descrizione intera";
    }
    void damagedArticleLeavesItsRows() {
        QFETCH(QString, file);
        QFETCH(QString, lacks);
        // Q.77 is the last article, with one line of description.
        const QString path = job_.reference + QLatin1Char('.') + file;
        QVERIFY(WriteFileBytes(path, ReadFileBytes(path).chopped(file == QLatin1String("e7p") ? 122 : 60)));
        LoadPriceList(job_.reference, 1);
        dialogs_->answers << AnswerYes;
        ResetArticleData(false);
        ArticleData.Code = 888;
        ArticleData.AlphaCode = QStringLiteral("N.88");
        ArticleData.Prices = {8, 8, 8};
        AppendDescriptionText(ArticleData.ShortText, QStringLiteral("Articolo nuovo"));
        int node = NoArticle;
        QVERIFY(OpenPriceListFiles(1));
        QVERIFY(SaveArticle(node, 1));
        ClosePriceListFiles();
        FreeArticleList(1);
        PriceListFile[1].clear();
        ResetDamagedFileReports();
        dialogs_->clear();

        DetailUpdateChoice choice = Choice();
        choice.PriceBox = 1;
        choice.LocalList = true;
        QVERIFY(RunDetailUpdate(choice));
        QCOMPARE(dialogs_->messages(),
                 (QStringList{ErrorText(QStringLiteral("Articolo Q.77 danneggiato: il file [%1] non ne contiene %2. "
                                                       "L'articolo non può essere usato finché non viene reinserito.")
                                            .arg(path, lacks)),
                              PricesMessage(4, 0, 2,
                                            QStringLiteral("\nRighe non aggiornate perché l'articolo è danneggiato: 2 "
                                                           "(Q.77)"),
                                            1)}));
        RowFileHeader header;
        QCOMPARE(ReadRows(job_.bill, header), With(kBefore, {{1, "101 A.01 26.5 1.2.3 0 0"},
                                                             {2, "101 A.01 26.5 1.2.3 0 0"},
                                                             {3, "102 A.02 180 1.2.3 0 0"},
                                                             {6, "103  5200 1.2.3 0 0"}}));
        QCOMPARE(header.PriceColumn, 0);
        QCOMPARE(LocalArticles(job_.bill), (QStringList{"101 A.01 13", "102 A.02 90", "103 B.01 5100",
                                                        "104 C.01 18.4", "1234 D.01 4.25"}));
    }

    // "Prezzo 3" where the list leaves it 0 (A.02 and Q.77): those rows keep their prices, the
    // others take the list's; the message counts both. The bill keeps its "Prezzo 1": a row
    // added later of an article without "Prezzo 3" would take 0. Where no article has one,
    // nothing changes and the message names the column. Either way the message says the
    // column new rows take, and the bill's link to its list keeps its form (a bare name beside
    // the bill).
    void chosenPriceZeroKeepsTheRowsPrice_data() {
        QTest::addColumn<bool>("noneHasIt");
        QTest::newRow("some articles without the price") << false;
        QTest::newRow("no article with the price") << true;
    }
    void chosenPriceZeroKeepsTheRowsPrice() {
        QFETCH(bool, noneHasIt);
        std::vector<ReferenceArticle> articles(std::begin(kReference), std::end(kReference));
        for (ReferenceArticle& a : articles)
            if (noneHasIt || a.code == 102 || a.code == 777) a.prices[2] = 0;
        job_ = WriteUpdateJob(folder_->path(QStringLiteral("accanto")), articles, true);
        RowFileHeader before;
        const QStringList rowsBefore = ReadRows(job_.bill, before);
        QCOMPARE(before.StoredPriceListPath, QStringLiteral("Regionale"));
        DetailUpdateChoice choice = Choice();
        choice.PriceBox = 2;
        QVERIFY(RunDetailUpdate(choice));
        RowFileHeader header;
        const QStringList rows = ReadRows(job_.bill, header);
        QCOMPARE(header.StoredPriceListPath, QStringLiteral("Regionale"));
        if (noneHasIt) {
            QCOMPARE(dialogs_->messages(),
                     QStringList{PricesMessage(0, 6, 3,
                                               QStringLiteral("\nNessun articolo dell'elenco ha un \"Prezzo 3\": i "
                                                              "prezzi del documento non sono cambiati"),
                                               1)});
            QCOMPARE(rows, rowsBefore);
            QCOMPARE(header.PriceColumn, 0);
            return;
        }
        QCOMPARE(dialogs_->messages(), QStringList{PricesMessage(3, 3, 3, QString(), 1)});
        QCOMPARE(rows, With(kBefore, {{1, "101 A.01 39.25 1.2.3 0 0"},
                                      {2, "101 A.01 39.25 1.2.3 0 0"},
                                      {6, "103  5300 1.2.3 0 0"}}));
        QCOMPARE(header.PriceColumn, 0);
        QCOMPARE(PriceColumn, 0);
        // Two of each row: 4 x 39,25 + 2 x 85 + 2 x 18,40 + 2 x 4,25 + 2 x 5 300 + 4 x 1 =
        // 157 + 170 + 36,80 + 8,50 + 10 600 + 4 = 10 976,30 (it was 10 269,30).
        RowList saved;
        LoadRowFile(job_.bill + QStringLiteral(".c6d"), saved, true, header);
        ComputeRowQuantities(saved, true);
        double total = 0;
        for (const RowNode& row : saved) total += row.Quantity * row.Price;
        QCOMPARE(std::llround(total * 100), 1097630LL);
    }

    // Only "L'elenco ": the local list takes the reference articles of the rows (the missing
    // one appended once), and the row file is not written; no row took a price, so the bill
    // keeps its column.
    void localListRefreshedRowsUntouched() {
        const QString rowFile = job_.bill + QStringLiteral(".c6d");
        const QByteArray before = ReadFileBytes(rowFile);
        DetailUpdateChoice choice = Choice();
        QVERIFY(LocalListOffered(choice));
        choice.Detail = false;
        choice.LocalList = true;
        choice.PriceBox = 1;
        QVERIFY(RunDetailUpdate(choice));
        QCOMPARE(dialogs_->messages(), QStringList{QStringLiteral("Aggiornamento terminato")});
        QCOMPARE(ReadFileBytes(rowFile), before);
        QVERIFY(!QFile::exists(BackupName(rowFile)));
        // 104 "C.01" and 1234 "D.01" match one code only; 103 is found by its numeric code.
        QCOMPARE(LocalArticles(job_.bill), (QStringList{"101 A.01 13", "102 A.02 90", "103 B.01 5100",
                                                        "104 C.01 18.4", "1234 D.01 4.25", "777 Q.77 2"}));
        QCOMPARE(PriceColumn, 0);
    }

    // The reference article file cannot be opened: its message, the rows as they were, and
    // the pass over the local list still runs (and tells it could not read the articles).
    void articleFileThatCannotBeOpened() {
        const QString rowFile = job_.bill + QStringLiteral(".c6d");
        const QByteArray before = ReadFileBytes(rowFile);
        const QString articleFile = job_.reference + QStringLiteral(".e7p");
        QVERIFY(QFile::remove(articleFile));
        QVERIFY(QDir().mkpath(articleFile));
        DetailUpdateChoice choice = Choice();
        choice.PriceBox = 0;
        choice.LocalList = true;
        QVERIFY(!RunDetailUpdate(choice));
        const QStringList messages = dialogs_->messages();
        QVERIFY(!messages.isEmpty());
        QVERIFY2(messages.first().startsWith(ErrorText(QStringLiteral("File articoli non trovato"))),
                 qPrintable(messages.first()));
        QCOMPARE(messages.last(),
                 ErrorText(QStringLiteral("Aggiornamento non riuscito dell'elenco prezzi locale ") + job_.bill));
        QVERIFY(!messages.contains(QStringLiteral("Aggiornamento terminato")));
        QCOMPARE(ReadFileBytes(rowFile), before);
    }

    // A book takes the same update in its own row file; its dates and pages stay.
    void bookRowsUpdated() {
        const QString book = StripExt(WriteFixtureBook(folder_->path(QStringLiteral("libro"))));
        DetailUpdateChoice choice = BeginDetailUpdate(DetailBook, 1);
        choice.Document = book;
        choice.PriceBox = 1;
        QVERIFY(RunDetailUpdate(choice));
        // Its five rows of articles (two of A.01, A.02, C.01, B.01) take the second price.
        QCOMPARE(dialogs_->messages(), QStringList{PricesMessage(5, 0, 2, QString(), 2)});
        QCOMPARE(BookFile, book);
        RowList rows;
        RowFileHeader header;
        QCOMPARE(LoadRowFile(book + QStringLiteral(".L6d"), rows, true, header), RowFileStatus::Loaded);
        QCOMPARE(header.PriceColumn, 1);
        // The fixture's reference list: second prices twice the first.
        RowList expected = FixtureBookRows();
        for (RowNode& row : expected)
            if (row.Code != 0) row.Price *= 2;
        QCOMPARE(rows.size(), expected.size());
        auto e = expected.begin();
        for (const RowNode& row : rows) {
            QCOMPARE(row.Price, e->Price);
            QCOMPARE(row.MeasureDate, e->MeasureDate);
            QCOMPARE(row.RegisterDate, e->RegisterDate);
            QCOMPARE(row.RegisterPage, e->RegisterPage);
            ++e;
        }
    }

    // A bill whose row file is missing is told by name and nothing is written; no bill at all
    // is told too.
    void missingBillIsTold() {
        DetailUpdateChoice choice = Choice();
        choice.Document = folder_->path(QStringLiteral("job/Assente"));
        choice.PriceBox = 0;
        QVERIFY(!RunDetailUpdate(choice));
        QCOMPARE(dialogs_->messages(),
                 QStringList{ErrorText(QStringLiteral("Computo metrico non trovato: ") + choice.Document +
                                       QStringLiteral(".c6d"))});
        QVERIFY(!QFile::exists(choice.Document + QStringLiteral(".c6d")));
        dialogs_->clear();
        choice.Document.clear();
        QVERIFY(!RunDetailUpdate(choice));
        QCOMPARE(dialogs_->messages(), QStringList{ErrorText(QStringLiteral("Computo metrico non definito"))});
    }

    // "L'elenco " is offered only when the document's list is not the slot's; the window's
    // texts name the document.
    void localListOfferedAndTexts() {
        DetailUpdateChoice choice = Choice();
        PriceListFile[1] = job_.reference;
        QVERIFY(LocalListOffered(choice));
        PriceListFile[1] = job_.bill;
        QVERIFY(!LocalListOffered(choice));
        choice.Detail = false;
        choice.LocalList = true;
        QVERIFY(!DetailUpdateRunnable(choice));

        const DetailUpdateTexts bill = DetailUpdateTextsFor(DetailBill, QStringLiteral("/p/LAVORI DI RESTAURO.c6d"));
        QCOMPARE(bill.Caption, QStringLiteral("Aggiorna dati Computo Metrico"));
        QCOMPARE(bill.DocumentFrame, QStringLiteral(" Computo Metrico "));
        QCOMPARE(bill.DetailBoxText, QStringLiteral("del dettaglio del Computo Metrico (Lavori di restauro)"));
        QCOMPARE(bill.ListBoxText, QStringLiteral("dell'elenco prezzi (Lavori di restauro) locale al Computo Metrico"));
        QCOMPARE(bill.HelpFile, QStringLiteral("AggDati_cmet.rtf"));
        const DetailUpdateTexts book = DetailUpdateTextsFor(
            DetailBook, QStringLiteral("/p/Manutenzione straordinaria delle strade comunali"));
        QCOMPARE(book.DetailBoxText,
                 QStringLiteral("del dettaglio del Libretto delle Misure (Manutenzione straordinaria ...)"));
        QCOMPARE(book.HelpFile, QStringLiteral("AggDati_lmis.rtf"));
    }
};

QUIB_TEST_MAIN(TestDetailUpdate)
#include "tst_detail_update.moc"
