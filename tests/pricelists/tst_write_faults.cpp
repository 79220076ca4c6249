#include "core/documents.h"
#include "core/price_list_values.h"
#include "core/settings.h"
#include "pricelists/bulk_edit.h"
#include "pricelists/descriptions.h"
#include "pricelists/price_list.h"
#include "pricelists/price_list_builder.h"
#include "pricelists/price_list_copy.h"
#include "pricelists/price_list_order.h"
#include "pricelists/record_files.h"
#include "pricelists/table_edit.h"
#include "pricelists/text_import.h"
#include "pricelists/unit_conversion.h"
#include "pricelists/xml_import.h"
#include "support/file_bytes.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"
#include "support/test_state.h"
#include "support/write_limits.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <cstring>
#include <functional>
#include <memory>

using namespace quib;
using namespace quib::test;

namespace {

// The two layouts decoded here on their own, apart from the program's readers: an index
// entry of 253 bytes (code at 0, article record at 4, alphanumeric code at 8 with its length
// first, prices at 52) and an article record of 122 bytes (code at 24, alphanumeric code at
// 28, prices at 53).
struct FaultStored {
    qint32 code = 0;
    QByteArray alpha;
    double price = 0;
};

qint32 FaultInt(const QByteArray& bytes, qsizetype at) {
    qint32 v = 0;
    std::memcpy(&v, bytes.constData() + at, 4);
    return v;
}
double FaultDouble(const QByteArray& bytes, qsizetype at) {
    double v = 0;
    std::memcpy(&v, bytes.constData() + at, 8);
    return v;
}

// Entry n of the index and the record it names.
void FaultDecode(const QByteArray& k7y, const QByteArray& e7p, int n, FaultStored& entry, FaultStored& record) {
    const qsizetype e = qsizetype(n) * 253;
    entry.code = FaultInt(k7y, e);
    entry.alpha = k7y.mid(e + 9, quint8(k7y[e + 8]));
    entry.price = FaultDouble(k7y, e + 52);
    const qsizetype r = qsizetype(FaultInt(k7y, e + 4)) * 122;
    record.code = FaultInt(e7p, r + 24);
    record.alpha = e7p.mid(r + 29, quint8(e7p[r + 28]));
    record.price = FaultDouble(e7p, r + 53);
}

// Whether every live entry of the index names a record that agrees with it; the first that does
// not, when one does not.
QString FaultDisagreement(const QString& list) {
    const QByteArray k7y = ReadFileBytes(list + QStringLiteral(".k7y"));
    const QByteArray e7p = ReadFileBytes(list + QStringLiteral(".e7p"));
    if (k7y.size() % 253 != 0) return QStringLiteral("index of %1 bytes").arg(k7y.size());
    if (e7p.size() % 122 != 0) return QStringLiteral("article file of %1 bytes").arg(e7p.size());
    for (int n = 1; n < k7y.size() / 253; ++n) {
        const qint32 articleNo = FaultInt(k7y, qsizetype(n) * 253 + 4);
        if (articleNo <= 0 || articleNo >= 999999999) continue;
        if (qint64(articleNo) * 122 >= e7p.size()) return QStringLiteral("entry %1 names record %2").arg(n).arg(articleNo);
        FaultStored entry, record;
        FaultDecode(k7y, e7p, n, entry, record);
        if (record.code != entry.code || record.alpha != entry.alpha || record.price != entry.price)
            return QStringLiteral("entry %1").arg(n);
    }
    return QString();
}

enum class FaultRun { BulkPrice, TableSave, Renumber, DescriptionsTab };

// The writes that add records at the end of the files, and the two ways they are made to fail.
enum class AppendRun { XmlImport, TextImport, Insert, CopyToList, CopyWithin, LocalList, LongerText, BulkTexts };
enum class AppendFault { SizeLimit, SmallDisk };

// The three files of a list, as bytes.
struct ListFiles {
    QByteArray d7s, e7p, k7y;
    static ListFiles Of(const QString& list) {
        return {ReadFileBytes(list + QStringLiteral(".d7s")), ReadFileBytes(list + QStringLiteral(".e7p")),
                ReadFileBytes(list + QStringLiteral(".k7y"))};
    }
    qint64 total() const { return d7s.size() + e7p.size() + k7y.size(); }
    // The size of the file with the extension.
    qint64 size(const QString& ext) const {
        return ext == QLatin1String("d7s") ? d7s.size() : ext == QLatin1String("e7p") ? e7p.size() : k7y.size();
    }
    bool operator==(const ListFiles& o) const { return d7s == o.d7s && e7p == o.e7p && k7y == o.k7y; }
};

// A Six list of count products X.1.001, X.1.002 ..., each with a short and a full description of
// one line.
QByteArray FaultSixDocument(int count) {
    QString products;
    for (int i = 1; i <= count; ++i)
        products += QStringLiteral("    <prodotto prodottoId=\"9\" prdId=\"X.1.%1\" unitaDiMisuraId=\"201\">\n"
                                   "      <prdDescrizione lingua=\"it\" breve=\"Voce %1\" estesa=\"Voce importata %1\" />\n"
                                   "      <prdQuotazione valore=\"15938.35\" listaQuotazioneId=\"301\" />\n"
                                   "    </prodotto>\n")
                        .arg(i, 3, 10, QLatin1Char('0'));
    return (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<Documento xmlns=\"six.xsd\">\n"
                          "  <prezzario prezzarioId=\"1\">\n"
                          "    <unitaDiMisura unitaDiMisuraId=\"201\" udmId=\"m\" simbolo=\"m\">\n"
                          "      <udmDescrizione lingua=\"it\" breve=\"m\" />\n"
                          "    </unitaDiMisura>\n"
                          "    <listaQuotazione listaQuotazioneId=\"301\" lqtId=\"01\">\n"
                          "      <lqtDescrizione lingua=\"it\" breve=\"Base\" />\n"
                          "    </listaQuotazione>\n") +
            products + QStringLiteral("  </prezzario>\n</Documento>\n"))
        .toUtf8();
}
enum class FaultPlace { EntryBeforePrices, EntryPastPrices, InsideRecord, BelowNewIndexSize };

}  // namespace

class TestWriteFaults : public QObject {
    Q_OBJECT
    std::unique_ptr<TempProgramFolder> folder_;
    std::unique_ptr<ScriptedDialogs> dialogs_;
    std::function<void()> atEveryWindow_;

    // Runs check while each window is up (the dialogs run whileShown once).
    void whileEachWindowIsUp(std::function<void()> check) {
        atEveryWindow_ = std::move(check);
        dialogs_->whileShown = [this] {
            atEveryWindow_();
            whileEachWindowIsUp(atEveryWindow_);
        };
    }

    // Articles A-D, codes 1-4, prices 10-40, in slot 1, every one selected. With padding the
    // article file holds 20 blank records first, so the records lie past the index entries
    // and a limit can fall inside a record while every entry is below it.
    void makeList(bool padded) {
        PriceListFile[1] = folder_->path(QStringLiteral("Guasti"));
        if (padded) {
            QFile e7p(PriceListFile[1] + QStringLiteral(".e7p"));
            QVERIFY(e7p.open(QIODevice::WriteOnly));
            e7p.write(QByteArray(21 * 122, '\0'));
        }
        const char* const names[] = {"A", "B", "C", "D"};
        for (int i = 0; i < 4; ++i) {
            MakeArticle(i + 1, QString::fromLatin1(names[i]), QStringLiteral("breve %1").arg(i + 1),
                        QStringLiteral("descrizione %1").arg(i + 1), 10.0 * (i + 1));
            QVERIFY(SaveNewArticle(1) != NoArticle);
        }
        ReloadPriceList(1);
        for (std::size_t n = 0; n < ArticleList[1].size(); ++n) ArticleList[1][n].Selected = 1;
        PriceColumnRounding = {12, 12, 12};
    }

    // The lists of one run in folder: "Guasti" (slot 1: articles A-D, codes 1-4, prices
    // 10-40, all selected), "Locale" (slot 0: article L) and the copy's destination "Copia"
    // (article K); the list whose files the run adds to.
    QString setUpAppend(const QString& folder, AppendRun run) {
        ResetPriceListState();
        QDir().mkpath(folder);
        PriceListFile[1] = folder + QStringLiteral("/Guasti");
        const char* const names[] = {"A", "B", "C", "D"};
        for (int i = 0; i < 4; ++i) {
            MakeArticle(i + 1, QString::fromLatin1(names[i]), QStringLiteral("breve %1").arg(i + 1),
                        QStringLiteral("descrizione %1").arg(i + 1), 10.0 * (i + 1));
            if (SaveNewArticle(1) == NoArticle) qFatal("list not written");
        }
        ReloadPriceList(1);
        for (std::size_t n = 0; n < ArticleList[1].size(); ++n) ArticleList[1][n].Selected = 1;
        const auto other = [&folder](const char* name, const char* alpha) {
            PriceListFile[0] = folder + QLatin1Char('/') + QLatin1String(name);
            MakeArticle(50, QString::fromLatin1(alpha), QStringLiteral("breve"), QStringLiteral("descrizione"), 5);
            if (SaveNewArticle(0) == NoArticle) qFatal("list not written");
            ReloadPriceList(0);
            return PriceListFile[0];
        };
        if (run == AppendRun::CopyToList) return other("Copia", "K");
        if (run == AppendRun::LocalList) return other("Locale", "L");
        return PriceListFile[1];
    }

    // The run over its first count articles (none: nothing done); fault, when given, makes the
    // writes fail from the moment the run starts writing until it ends.
    void runAppend(const QString& folder, AppendRun run, int count,
                   const std::function<std::shared_ptr<void>()>& fault = {}) {
        if (count == 0) return;
        std::shared_ptr<void> failing;
        const auto writing = [&] {
            if (fault) failing = fault();
        };
        const QString source = QFileInfo(folder).absolutePath() + QStringLiteral("/sorgente%1").arg(count);
        for (std::size_t n = 0; n < ArticleList[1].size(); ++n) ArticleList[1][n].Selected = n < std::size_t(count);
        switch (run) {
        case AppendRun::XmlImport: {
            WriteFileBytes(source + QStringLiteral(".xml"), FaultSixDocument(count));
            XmlImportSession session;
            session.slot = 1;
            ResetXmlImport(session);
            session.options.fileName = source + QStringLiteral(".xml");
            if (!RunReadTables(session)) qFatal("XML not read");
            session.options.priceLists = {QStringLiteral("301"), QString(), QString()};
            RunXmlCheck(session);
            writing();
            RunXmlImport(session);
            break;
        }
        case AppendRun::TextImport: {
            QByteArray text;
            for (int i = 1; i <= count; ++i) text += QStringLiteral("T.%1\tTesto %1\tm\t%1\r\n").arg(i).toLatin1();
            WriteFileBytes(source + QStringLiteral(".txt"), text);
            TextImportOptions options;
            options.ImportArticles = true;
            options.ReadLabour = false;
            TextGrid units;
            ResetUnitConversionTable(units);
            writing();
            RunTextImport(options, units, source + QStringLiteral(".txt"), 1);
            break;
        }
        case AppendRun::Insert: {
            // "Inserisci": the new article of the editor saved.
            MakeArticle(5, QStringLiteral("N.1"), QStringLiteral("nuovo"), QStringLiteral("articolo nuovo"), 44.44);
            CurrentArticle[1] = NoArticle;
            writing();
            if (OpenPriceListFiles(1)) {
                SaveArticle(CurrentArticle[1], 1);
                ClosePriceListFiles();
            }
            break;
        }
        case AppendRun::CopyToList:
        case AppendRun::CopyWithin: {
            const QString destination = run == AppendRun::CopyToList ? folder + QStringLiteral("/Copia") : PriceListFile[1];
            writing();
            CopySelectedArticles(PriceListFile[1], destination, 100, CopyArticleOptions(), {});
            break;
        }
        case AppendRun::LocalList:
            writing();
            AddArticleToLocalList(2);
            break;
        case AppendRun::LongerText: {
            // A description made longer in the editor and saved over the article.
            QVERIFY(LoadArticleByNumber(ArticleList[1][2].ArticleNo, 1));
            ArticleData.FullText.clear();
            AppendDescriptionText(ArticleData.FullText, QStringLiteral("descrizione nuova e molto più lunga di "
                                                                       "quella di prima, su più righe del file"));
            int node = 2;
            writing();
            if (OpenPriceListFiles(1)) {
                SaveArticle(node, 1);
                ClosePriceListFiles();
            }
            break;
        }
        case AppendRun::BulkTexts:
            writing();
            RunBulkDescriptionEdit(1, QStringLiteral("descrizione"),
                                   QStringLiteral("descrizione resa più lunga da una sostituzione che occupa "
                                                  "tre righe del file delle descrizioni"),
                                   false, false);
            break;
        }
    }

private slots:
    void init() {
        ResetPriceListState();
        ResetBulkEditState();
        folder_ = std::make_unique<TempProgramFolder>();
        dialogs_ = std::make_unique<ScriptedDialogs>();
    }
    void cleanup() {
        dialogs_->whileShown = nullptr;
        dialogs_.reset();
        folder_.reset();
        ResetPriceListState();
    }

    // Each writer with the file size limit at four places; after the run every record agrees
    // with its entry, the articles before the one named hold the change, the rest are as
    // before, and the message says so.
    void writeFaults_data() {
        QTest::addColumn<int>("run");
        QTest::addColumn<int>("place");
        QTest::addColumn<QString>("changed");  // the articles that hold the change afterwards
        QTest::addColumn<QString>("message");
        const QString bulkC = QStringLiteral("Variazione interrotta all'articolo C: gli articoli precedenti (2) sono "
                                             "stati variati, C e i seguenti sono invariati");
        const QString bulkD = QStringLiteral("Variazione interrotta all'articolo D: gli articoli precedenti (3) sono "
                                             "stati variati, D e i seguenti sono invariati");
        const QString tableC = QStringLiteral("Salvataggio interrotto all'articolo C: gli articoli precedenti (2) "
                                              "sono stati salvati, C e i seguenti sono invariati");
        const QString tableD = QStringLiteral("Salvataggio interrotto all'articolo D: gli articoli precedenti (3) "
                                              "sono stati salvati, D e i seguenti sono invariati");
        const QString tab = QStringLiteral("L'articolo C non è stato salvato: i file lo conservano com'era");
        const QString renumberRecord =
            QStringLiteral("Nuova numerazione interrotta all'articolo 3: nessun codice è stato variato");
        const QString renumberIndex = QStringLiteral("Nuova numerazione non salvata: l'indice del prezzario non è "
                                                     "stato scritto: nessun codice è stato variato");
        const auto row = [](const char* name, FaultRun run, FaultPlace place, const char* changed,
                            const QString& message) {
            QTest::newRow(name) << int(run) << int(place) << QString::fromLatin1(changed) << message;
        };
        row("bulk, entry before prices", FaultRun::BulkPrice, FaultPlace::EntryBeforePrices, "AB", bulkC);
        row("bulk, entry past prices", FaultRun::BulkPrice, FaultPlace::EntryPastPrices, "AB", bulkC);
        row("bulk, inside a record", FaultRun::BulkPrice, FaultPlace::InsideRecord, "AB", bulkC);
        row("bulk, below the index size", FaultRun::BulkPrice, FaultPlace::BelowNewIndexSize, "ABC", bulkD);
        row("table, entry before prices", FaultRun::TableSave, FaultPlace::EntryBeforePrices, "AB", tableC);
        row("table, entry past prices", FaultRun::TableSave, FaultPlace::EntryPastPrices, "AB", tableC);
        row("table, inside a record", FaultRun::TableSave, FaultPlace::InsideRecord, "AB", tableC);
        row("table, below the index size", FaultRun::TableSave, FaultPlace::BelowNewIndexSize, "ABC", tableD);
        row("renumber, entry before prices", FaultRun::Renumber, FaultPlace::EntryBeforePrices, "", renumberIndex);
        row("renumber, entry past prices", FaultRun::Renumber, FaultPlace::EntryPastPrices, "", renumberIndex);
        row("renumber, inside a record", FaultRun::Renumber, FaultPlace::InsideRecord, "", renumberRecord);
        row("renumber, below the index size", FaultRun::Renumber, FaultPlace::BelowNewIndexSize, "", renumberIndex);
        row("tab, entry before prices", FaultRun::DescriptionsTab, FaultPlace::EntryBeforePrices, "", tab);
        row("tab, entry past prices", FaultRun::DescriptionsTab, FaultPlace::EntryPastPrices, "", tab);
        row("tab, inside a record", FaultRun::DescriptionsTab, FaultPlace::InsideRecord, "", tab);
        // The limit falls in D's entry: C, the article saved, is wholly written.
        row("tab, below the index size", FaultRun::DescriptionsTab, FaultPlace::BelowNewIndexSize, "C", QString());
    }
    void writeFaults() {
        QFETCH(int, run);
        QFETCH(int, place);
        QFETCH(QString, changed);
        QFETCH(QString, message);
        const auto kind = FaultRun(run);
        const auto where = FaultPlace(place);
        makeList(where == FaultPlace::InsideRecord);
        // Article C: entry 3; its record 3, or 23 past the padding.
        const ArticleNode c = ArticleList[1][2];
        QCOMPARE(c.IndexNo, 3);
        qint64 limit = 0;
        switch (where) {
        case FaultPlace::EntryBeforePrices: limit = 3 * 253 + 10; break;
        case FaultPlace::EntryPastPrices: limit = 3 * 253 + 80; break;
        case FaultPlace::InsideRecord: limit = qint64(c.ArticleNo) * 122 + 30; break;
        case FaultPlace::BelowNewIndexSize: limit = 5 * 253 - 50; break;  // the index is 5 * 253 bytes
        }
        if (where != FaultPlace::InsideRecord) QVERIFY(5 * 122 < limit);  // every record below the limit
        const QByteArray descriptionsBefore = ReadFileBytes(PriceListFile[1] + QStringLiteral(".d7s"));
        QVERIFY(LoadArticleByNumber(c.ArticleNo, 1));
        const QStringList fullTextBefore = ChainTexts(ArticleData.FullText);

        // While a message is up the files are already put back: a program closed or killed then
        // keeps every entry agreeing with its record.
        QString whileShown;
        whileEachWindowIsUp([&whileShown] {
            if (whileShown.isEmpty()) whileShown = FaultDisagreement(PriceListFile[1]);
        });
        ArticleTable table;
        if (kind == FaultRun::TableSave) {
            QVERIFY(FillArticleTable(table, 1, 100));
            for (int r = 1; r <= 4; ++r) table.grid.setCell(r, 2, QString::number(10 * r + 1));
        }
        {
            const FileSizeLimit limited(limit);
            switch (kind) {
            case FaultRun::BulkPrice:
                RunBulkPriceEdit(1, QStringLiteral("+ addizione"), QStringLiteral("1"), 0, 0);
                break;
            case FaultRun::TableSave: SaveArticleTable(table, {true, false, false}); break;
            case FaultRun::Renumber: {
                dialogs_->answers << AnswerYes;
                RenumberOptions options;
                options.numeric = options.alpha = true;
                options.start = 100;
                RenumberArticles(1, options);
                break;
            }
            case FaultRun::DescriptionsTab: {
                QVERIFY(LoadArticleByNumber(c.ArticleNo, 1));
                ArticleData.Prices[0] = 31;
                ArticleData.FullText.clear();
                AppendDescriptionText(ArticleData.FullText, QStringLiteral("descrizione nuova e molto più lunga "
                                                                           "di quella di prima, su più righe "
                                                                           "del file delle descrizioni"));
                int node = 2;
                QVERIFY(OpenPriceListFiles(1));
                SaveArticle(node, 1);
                ClosePriceListFiles();
                break;
            }
            }
        }
        if (message.isEmpty()) {
            QVERIFY2(!dialogs_->messages().join('\n').contains("Errore"), qPrintable(dialogs_->messages().join('\n')));
        } else {
            QVERIFY2(dialogs_->messages().contains(ErrorText(message)), qPrintable(dialogs_->messages().join('\n')));
        }
        QCOMPARE(whileShown, QString());

        const QByteArray k7y = ReadFileBytes(PriceListFile[1] + QStringLiteral(".k7y"));
        const QByteArray e7p = ReadFileBytes(PriceListFile[1] + QStringLiteral(".e7p"));
        QCOMPARE(k7y.size(), 5 * 253);
        for (int n = 1; n <= 4; ++n) {
            FaultStored entry, record;
            FaultDecode(k7y, e7p, n, entry, record);
            QCOMPARE(record.code, entry.code);
            QCOMPARE(record.alpha, entry.alpha);
            QCOMPARE(record.price, entry.price);
            const bool isChanged = changed.contains(QChar('A' + n - 1));
            const bool pricesChange = kind != FaultRun::Renumber;
            QCOMPARE(entry.price, 10.0 * n + (isChanged && pricesChange ? 1 : 0));
            QCOMPARE(entry.code, kind == FaultRun::Renumber && isChanged ? 99 + n : n);
        }
        // The article saved from the tab keeps its old lines when it is not saved.
        if (kind == FaultRun::DescriptionsTab && changed.isEmpty()) {
            QVERIFY(LoadArticleByNumber(c.ArticleNo, 1));
            QCOMPARE(ChainTexts(ArticleData.FullText), fullTextBefore);
            QCOMPARE(ReadFileBytes(PriceListFile[1] + QStringLiteral(".d7s")).left(descriptionsBefore.size()),
                     descriptionsBefore);
        }
        // The list in memory is the list on the disk.
        const ArticleSlotList inMemory = ArticleList[1];
        ReloadPriceList(1);
        for (std::size_t n = 0; n < 4; ++n) {
            QCOMPARE(inMemory[n].Prices[0], ArticleList[1][n].Prices[0]);
            QCOMPARE(inMemory[n].Code, ArticleList[1][n].Code);
        }
    }

    // An index cut inside an entry by a failure elsewhere (another program, a copy cut short):
    // reported when opened, and the part never becomes an article, not even once the list is
    // opened for writing and an article is added after it.
    void indexEntryCutShortIsNoArticle_data() {
        QTest::addColumn<int>("into");
        QTest::newRow("inside the record number") << 6;
        QTest::newRow("past the codes, before the prices") << 50;
        QTest::newRow("inside the prices") << 60;
    }
    void indexEntryCutShortIsNoArticle() {
        QFETCH(int, into);
        makeList(false);
        const QString k7y = PriceListFile[1] + QStringLiteral(".k7y");
        QVERIFY(WriteFileBytes(k7y, ReadFileBytes(k7y).left(4 * 253 + into)));  // D cut short
        dialogs_->clear();
        ReloadPriceList(1);
        QCOMPARE(ArticleList[1].size(), std::size_t(3));
        MakeArticle(9, QStringLiteral("NUOVO"), QStringLiteral("nuovo"), QStringLiteral("nuovo"), 44.44);
        // Opened for writing, the index is mended once the user agrees.
        dialogs_->answers << AnswerYes;
        QVERIFY(SaveNewArticle(1) != NoArticle);
        QCOMPARE(dialogs_->messages().size(), 2);
        QCOMPARE(dialogs_->messages().at(0), ErrorText(QStringLiteral("File danneggiato [") + k7y + QLatin1Char(']')));
        QVERIFY(dialogs_->messages().at(1).startsWith(QStringLiteral("File danneggiato [") + k7y +
                                                      QStringLiteral("]: l'ultima voce dell'indice è incompleta")));
        ReloadPriceList(1);
        QStringList codes;
        for (const ArticleNode& node : std::as_const(ArticleList[1])) codes << node.AlphaCode.toString();
        QCOMPARE(codes, QStringList({"A", "B", "C", "NUOVO"}));
        QCOMPARE(ArticleList[1].back().IndexNo, 5);  // after the entry that was cut, which stays deleted
        QCOMPARE(FaultDisagreement(PriceListFile[1]), QString());
        QCOMPARE(ReadFileBytes(k7y).size(), 6 * 253);
    }

    // A run over the descriptions stops where a line cannot be rewritten, part-way through an
    // article's chain: the lines of that article past the failure were never touched and are
    // not written again, the message is the run's with its count, the files are sound.
    void descriptionRunStopsInsideAChain() {
        PriceListFile[1] = folder_->path(QStringLiteral("Guasti"));
        // The lines lie past every index entry, so a limit among them falls in no entry.
        QVERIFY(WriteFileBytes(PriceListFile[1] + QStringLiteral(".d7s"), QByteArray(40 * 60, '\0')));
        const QString full = QStringLiteral("descrizione dell'articolo %1 lunga tre righe del file delle "
                                            "descrizioni, cioè più di ottantadue lettere");
        const char* const names[] = {"A", "B", "C", "D"};
        for (int i = 0; i < 4; ++i) {
            MakeArticle(i + 1, QString::fromLatin1(names[i]), QStringLiteral("breve"), full.arg(i + 1), 10.0 * (i + 1));
            QVERIFY(SaveNewArticle(1) != NoArticle);
        }
        ReloadPriceList(1);
        for (std::size_t n = 0; n < 4; ++n) ArticleList[1][n].Selected = 1;
        QVERIFY(LoadArticleByNumber(ArticleList[1][2].ArticleNo, 1));
        QCOMPARE(ArticleData.FullText.size(), std::size_t(3));
        const std::int32_t second = ArticleData.FullTextFirst + 1;  // C's second line, written after its first
        QStringList whileShown;
        whileEachWindowIsUp([&whileShown] { whileShown << FaultDisagreement(PriceListFile[1]); });
        BulkRunResult result;
        {
            const FileSizeLimit limited(qint64(second) * 60 + 8);
            result = RunBulkDescriptionEdit(1, QStringLiteral("descrizione"), QStringLiteral("DESCRIZIONE"), false, false);
        }
        QVERIFY(result.interrupted);
        QCOMPARE(result.changed, 2);
        const QStringList messages = dialogs_->messages();
        QVERIFY2(messages.contains(ErrorText(QStringLiteral("Variazione interrotta all'articolo C: gli articoli "
                                                            "precedenti (2) sono stati variati, C e i seguenti sono "
                                                            "invariati"))),
                 qPrintable(messages.join('\n')));
        QVERIFY2(!messages.join('\n').contains(QStringLiteral("ripristinare")), qPrintable(messages.join('\n')));
        QCOMPARE(whileShown, QStringList(messages.size(), QString()));
        for (std::size_t n = 0; n < 4; ++n) {
            QVERIFY(LoadArticleByNumber(ArticleList[1][n].ArticleNo, 1));
            const QString text = JoinDescriptionLines(ArticleData.FullText);
            QCOMPARE(text.startsWith(QStringLiteral("DESCRIZIONE")), n < 2);
            QCOMPARE(text.size(), full.arg(n + 1).size() + 1);
        }
    }

    // A write that adds records fails part-way, under a file size limit or on a small disk
    // that fills up, at a chosen place of the article that fails: the files are exactly what
    // they were before that article (already when the first message is up), the message says
    // why and how far the run got, and the list opened for writing and read again has no
    // article more and every entry agreeing with its record.
    void appendFaults_data() {
        QTest::addColumn<int>("run");
        QTest::addColumn<int>("fault");
        QTest::addColumn<QString>("file");  // the file whose write fails
        QTest::addColumn<int>("article");   // the article of the run that fails, from 1
        QTest::addColumn<int>("count");     // the articles of the run
        QTest::addColumn<int>("into");      // the bytes of the failing write that land
        const auto row = [](const char* name, AppendRun run, AppendFault fault, const char* file, int article,
                            int count, int into) {
            QTest::newRow(name) << int(run) << int(fault) << QString::fromLatin1(file) << article << count << into;
        };
        const auto limit = AppendFault::SizeLimit;
        const auto disk = AppendFault::SmallDisk;
        row("xml, limit in an entry", AppendRun::XmlImport, limit, "k7y", 1, 3, 50);
        row("xml, limit in a line", AppendRun::XmlImport, limit, "d7s", 1, 3, 8);
        row("xml, disk full in a line", AppendRun::XmlImport, disk, "d7s", 1, 3, 8);
        row("xml, disk full in a record", AppendRun::XmlImport, disk, "e7p", 1, 3, 30);
        row("xml, disk full in an entry", AppendRun::XmlImport, disk, "k7y", 1, 3, 50);
        row("text, limit in an entry", AppendRun::TextImport, limit, "k7y", 2, 3, 50);
        row("text, disk full in a line", AppendRun::TextImport, disk, "d7s", 2, 3, 8);
        row("text, disk full in an entry", AppendRun::TextImport, disk, "k7y", 2, 3, 50);
        row("insert, limit in an entry", AppendRun::Insert, limit, "k7y", 1, 1, 50);
        row("insert, disk full in a record", AppendRun::Insert, disk, "e7p", 1, 1, 30);
        row("copy, limit in an entry", AppendRun::CopyToList, limit, "k7y", 2, 3, 50);
        row("copy, disk full in a line", AppendRun::CopyToList, disk, "d7s", 2, 3, 8);
        row("copy, disk full in an entry", AppendRun::CopyToList, disk, "k7y", 2, 3, 50);
        row("copy within, disk full in an entry", AppendRun::CopyWithin, disk, "k7y", 2, 3, 50);
        row("local list, limit in an entry", AppendRun::LocalList, limit, "k7y", 1, 1, 50);
        row("local list, disk full in a line", AppendRun::LocalList, disk, "d7s", 1, 1, 8);
        row("longer text, limit in a line", AppendRun::LongerText, limit, "d7s", 1, 1, 8);
        row("longer text, disk full in a line", AppendRun::LongerText, disk, "d7s", 1, 1, 52);
        row("bulk texts, limit in a line", AppendRun::BulkTexts, limit, "d7s", 3, 3, 8);
        row("bulk texts, disk full in a line", AppendRun::BulkTexts, disk, "d7s", 3, 3, 52);
    }
    void appendFaults() {
        QFETCH(int, run);
        QFETCH(int, fault);
        QFETCH(QString, file);
        QFETCH(int, article);
        QFETCH(int, count);
        QFETCH(int, into);
        const auto kind = AppendRun(run);

        // The files before the article that fails and after it, from runs without a fault; an
        // import writes its articles together, so the whole run stands for that article.
        const bool together = kind == AppendRun::XmlImport;
        const QString beforeList = setUpAppend(folder_->path(QStringLiteral("before")), kind);
        runAppend(folder_->path(QStringLiteral("before")), kind, article - 1);
        const ListFiles before = ListFiles::Of(beforeList);
        const QString afterList = setUpAppend(folder_->path(QStringLiteral("after")), kind);
        runAppend(folder_->path(QStringLiteral("after")), kind, together ? count : article);
        const ListFiles after = ListFiles::Of(afterList);
        // What the article writes before the failing file: the descriptions, the record, the entry.
        qint64 writtenBefore = 0;
        for (const QString& ext : {QStringLiteral("d7s"), QStringLiteral("e7p"), QStringLiteral("k7y")}) {
            if (ext == file) break;
            writtenBefore += after.size(ext) - before.size(ext);
        }
        QVERIFY(after.size(file) - before.size(file) > into);

        const QString folder = folder_->path(QStringLiteral("disk"));
        const QString list = setUpAppend(folder, kind);
        const ListFiles start = ListFiles::Of(list);
        const QByteArray namesAtStart = ReadFileBytes(list + QStringLiteral(".cat"));
        // The destination of a copy and the local list are in slot 0.
        const bool otherList = kind == AppendRun::LocalList || kind == AppendRun::CopyToList;
        const int articlesAtStart = int(ArticleList[otherList ? 0 : 1].size());
        dialogs_->clear();
        QList<ListFiles> whileShown;
        whileEachWindowIsUp([&] { whileShown << ListFiles::Of(list); });
        runAppend(folder, kind, count, [&]() -> std::shared_ptr<void> {
            if (AppendFault(fault) == AppendFault::SizeLimit)
                return std::make_shared<FileSizeLimit>(before.size(file) + into);
            return std::make_shared<SmallDisk>(folder, before.total() - start.total() + writtenBefore + into);
        });
        dialogs_->whileShown = nullptr;
        const QStringList messages = dialogs_->messages();
        QCOMPARE(whileShown.size(), messages.size());

        const QString failed = list + QLatin1Char('.') + file;
        const QString reason = AppendFault(fault) == AppendFault::SizeLimit ? QStringLiteral("file troppo grande")
                                                                            : QStringLiteral("spazio su disco esaurito");
        const QString writeError = QStringLiteral("Errore di scrittura nel file [") + failed + QStringLiteral("]\n") + reason;
        const QString name = kind == AppendRun::TextImport ? QStringLiteral("T.%1").arg(article)
                                                           : QString(QChar('A' + article - 1));
        QString message;
        switch (kind) {
        case AppendRun::XmlImport:
            message = QStringLiteral("Importazione interrotta all'articolo della riga 1, codice X.1.001: importati 0 articoli "
                                     "di 3; ") + writeError;
            break;
        case AppendRun::TextImport:
            message = QStringLiteral("Importazione interrotta all'articolo %1 (riga %2): importati %3 articoli, %1 e i "
                                     "seguenti non sono stati importati")
                          .arg(name)
                          .arg(article)
                          .arg(article - 1);
            break;
        case AppendRun::Insert:
            message = QStringLiteral("L'articolo N.1 non è stato salvato: i file sono rimasti com'erano");
            break;
        case AppendRun::CopyToList:
        case AppendRun::CopyWithin:
            message = QStringLiteral("Copiati %1 articoli di 3; l'articolo %2 e i seguenti non sono stati copiati\n")
                          .arg(article - 1)
                          .arg(name) +
                      (kind == AppendRun::CopyWithin ? writeError
                                                     : QStringLiteral("Errore nella scrittura del file [") + failed +
                                                           QStringLiteral("]\n") + reason);
            break;
        case AppendRun::LocalList:
            message = QStringLiteral("L'articolo C non è stato salvato: i file sono rimasti com'erano");
            break;
        case AppendRun::LongerText:
            message = QStringLiteral("L'articolo C non è stato salvato: i file lo conservano com'era");
            break;
        case AppendRun::BulkTexts:
            message = QStringLiteral("Variazione interrotta all'articolo C: gli articoli precedenti (2) sono stati "
                                     "variati, C e i seguenti sono invariati");
            break;
        }
        QVERIFY2(messages.contains(ErrorText(message)), qPrintable(messages.join(QStringLiteral("\n---\n"))));
        // The write's own error comes first; an import and a copy say it in their one message.
        if (kind == AppendRun::XmlImport) {
            QVERIFY2(messages == QStringList{ErrorText(message)}, qPrintable(messages.join(QStringLiteral("\n---\n"))));
            // Stopped before its first article: the list keeps its category names too.
            QCOMPARE(ReadFileBytes(list + QStringLiteral(".cat")), namesAtStart);
        }
        else if (kind != AppendRun::CopyToList && kind != AppendRun::CopyWithin)
            QCOMPARE(messages.first(), ErrorText(writeError));
        for (const QString& m : messages) {
            QVERIFY2(!m.contains(QStringLiteral("danneggiato")), qPrintable(m));
            QVERIFY2(!m.contains(QStringLiteral("ripristinare")), qPrintable(m));
        }

        // The files are as before the article that failed, and were so while the message was up.
        const ListFiles now = ListFiles::Of(list);
        QVERIFY(now.d7s == before.d7s);
        QVERIFY(now.e7p == before.e7p);
        QVERIFY(now.k7y == before.k7y);
        for (const ListFiles& shown : std::as_const(whileShown)) QVERIFY(shown == before);

        // Opened for writing and read again: nothing is mended, no article more.
        dialogs_->clear();
        const PriceListSlot slot = kind == AppendRun::LocalList ? 0 : 1;
        PriceListFile[slot] = list;
        QVERIFY(OpenPriceListFiles(slot));
        ClosePriceListFiles();
        ReloadPriceList(slot);
        QCOMPARE(dialogs_->messages(), QStringList());
        QVERIFY(ListFiles::Of(list) == before);
        const int added = kind == AppendRun::LongerText || kind == AppendRun::BulkTexts ? 0 : article - 1;
        QCOMPARE(int(ArticleList[slot].size()), articlesAtStart + added);
        QCOMPARE(FaultDisagreement(list), QString());
    }
};

QUIB_TEST_GUILESS_MAIN(TestWriteFaults)
#include "tst_write_faults.moc"
