#include "core/documents.h"
#include "core/price_list_values.h"
#include "core/settings.h"
#include "pricelists/bulk_edit.h"
#include "pricelists/descriptions.h"
#include "pricelists/price_list.h"
#include "pricelists/price_list_builder.h"
#include "pricelists/price_list_order.h"
#include "pricelists/record_files.h"
#include "pricelists/table_edit.h"
#include "support/file_bytes.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QFile>
#include <QTest>

#include <csignal>
#include <cstring>
#include <memory>

#include <sys/resource.h>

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

enum class FaultRun { BulkPrice, TableSave, Renumber, DescriptionsTab };
enum class FaultPlace { EntryBeforePrices, EntryPastPrices, InsideRecord, BelowNewIndexSize };

// Runs work under a file size limit: a write past it stores what lies below it and fails, as on
// a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(qint64 bytes) {
        getrlimit(RLIMIT_FSIZE, &kept_);
        signal_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = kept_;
        limited.rlim_cur = rlim_t(bytes);
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &kept_);
        std::signal(SIGXFSZ, signal_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit kept_{};
    void (*signal_)(int) = nullptr;
};

}  // namespace

class TestWriteFaults : public QObject {
    Q_OBJECT
    std::unique_ptr<TempProgramFolder> folder_;
    std::unique_ptr<ScriptedDialogs> dialogs_;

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

private slots:
    void init() {
        ResetPriceListState();
        ResetBulkEditState();
        folder_ = std::make_unique<TempProgramFolder>();
        dialogs_ = std::make_unique<ScriptedDialogs>();
    }
    void cleanup() {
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
        if (message.isEmpty())
            QVERIFY2(!dialogs_->messages().join('\n').contains("Errore"), qPrintable(dialogs_->messages().join('\n')));
        else
            QVERIFY2(dialogs_->messages().contains(ErrorText(message)), qPrintable(dialogs_->messages().join('\n')));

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
};

QUIB_TEST_GUILESS_MAIN(TestWriteFaults)
#include "tst_write_faults.moc"
