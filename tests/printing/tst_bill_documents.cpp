// The bill documents (kinds 0 to 5), the category list and the offer (kinds 6 and 7),
// composed from a small job on disk and checked on their key lines through the composition
// dump; then each kind drawn into a PDF file and read back with poppler's tools.
//
// QUIB_DUMP=1 prints every composition; QUIB_KEEP_PAGES=<folder> keeps the PDF files.
#include "core/documents.h"
#include "core/paths.h"
#include "core/rounding.h"
#include "core/settings.h"
#include "core/text.h"
#include "estimating/bill_document.h"
#include "estimating/bill_state.h"
#include "estimating/bill_summary_file.h"
#include "estimating/bill_fixture.h"
#include "pricelists/categories.h"
#include "pricelists/descriptions.h"
#include "pricelists/price_list.h"
#include "pricelists/record_files.h"
#include "printing/estimate_print.h"
#include "printing/print_kinds.h"
#include "printing/print_layout.h"
#include "support/scripted_dialogs.h"
#include "support/test_state.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using namespace quib;
using namespace quib::test;

namespace {

// Articles of the job besides those of the fixture.
struct ExtraArticle {
    FixtureArticle article;
    QStringList paragraphs;
    bool notPrinted = false;
};

const QList<ExtraArticle>& ExtraArticles() {
    static const QList<ExtraArticle> articles = {
        {{105, "E.01", "", 30, "kg"},
         {QStringLiteral("Acciaio in barre ad aderenza migliorata per cemento armato."),
          QStringLiteral("Compresi sfridi, legature e distanziatori."),
          QStringLiteral("Misurato a peso teorico.")}},
        {{106, "F.01", "", 7, "cad"}, {QStringLiteral("Voce riservata alla direzione lavori")}, true},
    };
    return articles;
}

void WriteExtraArticle(PriceListSlot slot, const ExtraArticle& extra) {
    ResetArticleData(false);
    ArticleData.Code = extra.article.code;
    ArticleData.AlphaCode = QString::fromUtf8(extra.article.alpha);
    ArticleData.Unit = QString::fromUtf8(extra.article.unit);
    ArticleData.Prices = {extra.article.price, 0, 0};
    ArticleData.NotPrinted = extra.notPrinted ? 1 : 0;
    for (const QString& paragraph : extra.paragraphs) {
        AppendDescriptionText(ArticleData.ShortText, paragraph);
        AppendDescriptionText(ArticleData.FullText, paragraph);
    }
    int node = NoArticle;
    if (OpenPriceListFiles(slot)) {
        SaveArticle(node, slot);
        ClosePriceListFiles();
    }
}

// The fixture job, the extra articles in the bill's own list, and the bill's summary.
QString WriteJob(const QString& folder, const RowList& rows, const RowFileHeader* header = nullptr) {
    const QString bill = WriteFixtureJob(folder, rows);
    const QString base = StripExt(bill);
    LoadPriceList(base, 0);
    for (const ExtraArticle& extra : ExtraArticles()) WriteExtraArticle(0, extra);
    FreeArticleList(0);
    PriceListFile[0].clear();
    ResetArticleData(false);
    if (header) SaveRowFile(bill, rows, *header);
    return bill;
}

RowList Repeated(int times) {
    RowList rows;
    for (int i = 0; i < times; ++i)
        for (const RowNode& row : FixtureBillRows()) rows.push_back(row);
    return rows;
}

struct Job {
    TempProgramFolder folder;
    ScriptedDialogs dialogs;
    EstimatePrintEngine engine;
    QString bill;
    QStringList dump;

    explicit Job(const RowList& rows = FixtureBillRows(), const RowFileHeader* header = nullptr) {
        Settings.AllJobsInWorkingFolder = false;
        bill = WriteJob(folder.path(QStringLiteral("job")), rows, header);
        SetCurrentBill(bill);
    }
    // The layout of the kind as a settings dialog leaves it for the print in hand, then the
    // document composed through the engine's entry.
    bool compose(int kind, const std::function<void(PrintLayoutRecord&)>& tweak = {}) {
        PrintDocumentKind = kind;
        SetDefaultPrintLayout();
        if (tweak) tweak(PrintLayout);
        SavePrintLayout(LayoutTarget::L);
        const bool ok = ComposeBillDocument(engine, kind);
        dump = DumpComposition(engine);
        if (qEnvironmentVariableIsSet("QUIB_DUMP")) {
            qInfo().noquote() << "--- kind" << kind << "pages" << PrintPageCount;
            for (const QString& line : dump) qInfo().noquote() << line;
        }
        return ok;
    }
    // The first line holding all the parts, or empty.
    QString line(const QStringList& parts) const {
        for (const QString& l : dump) {
            bool all = true;
            for (const QString& p : parts) all = all && l.contains(p);
            if (all) return l;
        }
        return QString();
    }
    QString line(const QString& part) const { return line(QStringList{part}); }
    int count(const QString& part) const {
        int n = 0;
        for (const QString& l : dump) n += l.contains(part) ? 1 : 0;
        return n;
    }
    // The cells of a dumped line (between its first and last "|").
    static QStringList cells(const QString& line) {
        const qsizetype first = line.indexOf(QLatin1Char('|'));
        const qsizetype last = line.lastIndexOf(QLatin1Char('|'));
        if (first < 0 || last <= first) return {};
        return line.mid(first + 1, last - first - 1).split(QLatin1Char('|'));
    }
    // The descriptions of the table lines, joined by blanks (alignment signs dropped).
    QString descriptions() const {
        QStringList texts;
        for (const RigaStCmet& l : engine.BillLines.lines()) texts << l.Slav;
        for (const RigaStLcat& l : engine.CategoryLines.lines()) texts << l.Scol1d;
        return texts.join(QLatin1Char(' '));
    }
};

QString Amount(double x) { return FormatNumber(12, true, x); }

// Table columns in the dump: 0 column 1, 1 column 2, 2 the description, 3 to 9 columns 3 to 9.
QString Column(const QString& dumpLine, int column) {
    const QStringList c = Job::cells(dumpLine);
    const int index = column == 0 ? 2 : (column <= 2 ? column - 1 : column);
    return index < c.size() ? c[index] : QStringLiteral("<none>");
}

QString Run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(120000) || process.exitCode() != 0) return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

bool HavePoppler() {
    for (const char* tool : {"pdfinfo", "pdftotext"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) return false;
    return true;
}

}  // namespace

class TestBillDocuments : public QObject {
    Q_OBJECT
private slots:
    void init() {
        ResetProgramState();
        ResetBillEditorState();
    }

    // Each kind in a PDF file: as many pages as composed, the total on the last page.
    void eachKindToPdf_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("onLastPage");
        QTest::addColumn<QStringList>("nowhere");
        const QString total = Amount(8 * 11134.15 + 21);  // the fixture eight times and F.01
        QTest::newRow("0 Computo Metrico Estimativo")
            << 0 << QStringList{QStringLiteral("Totale euro"), total} << QStringList{};
        QTest::newRow("1 Computo Metrico") << 1 << QStringList{QStringLiteral("Sommano m²")}
                                           << QStringList{total, QStringLiteral("343,75"), QStringLiteral("Riportare")};
        QTest::newRow("2 Sommario") << 2 << QStringList{QStringLiteral("Totale euro"), total}
                                    << QStringList{QStringLiteral("Fondazioni")};
        QTest::newRow("3 Stima dei Lavori") << 3 << QStringList{QStringLiteral("Totale euro"), total} << QStringList{};
        QTest::newRow("4 Elenco Prezzi") << 4 << QStringList{QStringLiteral("Tinteggiatura"), QStringLiteral("4,25")}
                                         << QStringList{QStringLiteral("riservata"), total};  // F.01 is not to be printed
        QTest::newRow("5 Elenco Descrittivo")
            << 5 << QStringList{QStringLiteral("Tinteggiatura")} << QStringList{QStringLiteral("4,25"), total};
        QTest::newRow("6 Lista Categorie")
            << 6 << QStringList{QStringLiteral("Prezzo complessivo offerto"), QStringLiteral("Conseguente ribasso in %")}
            << QStringList{total, QStringLiteral("12,50")};
        QTest::newRow("7 Offerta Lavori")
            << 7 << QStringList{QStringLiteral("Prezzo complessivo offerto"), total, QStringLiteral("Conseguente ribasso in %")}
            << QStringList{};
    }
    void eachKindToPdf() {
        QFETCH(int, kind);
        QFETCH(QStringList, onLastPage);
        QFETCH(QStringList, nowhere);
        if (!HavePoppler()) QSKIP("poppler-utils are not installed");
        RowList rows = Repeated(8);
        rows.push_back(FixtureRow(106, "F.01", {QStringLiteral("3")}, QString(), 7));
        Job job(rows);
        QVERIFY(job.compose(kind));
        const int pages = PrintPageCount;
        if (kind <= 3) QVERIFY2(pages >= 2, "the document runs over pages");

        QTemporaryDir temp;
        const QByteArray keep = qgetenv("QUIB_KEEP_PAGES");
        const QString folder = keep.isEmpty() ? temp.path() : QString::fromLocal8Bit(keep);
        QDir().mkpath(folder);
        const QString file = folder + QStringLiteral("/Lavoro_%1.pdf").arg(GetPrintKindCode());
        QString error;
        QVERIFY2(WriteBillDocumentPdf(job.engine, file, 1, pages, &error), qPrintable(error));
        QVERIFY(job.dialogs.shown.isEmpty());

        const QString info = Run(QStringLiteral("pdfinfo"), {file});
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(pages))), qPrintable(info));
        const QString last = QString::number(pages);
        const QString lastPage =
            Run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-f"), last, QStringLiteral("-l"),
                                               last, file, QStringLiteral("-")});
        const QString all = Run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
        QVERIFY(all.contains(GetPrintKindTitle()));
        for (const QString& text : onLastPage) QVERIFY2(lastPage.contains(text), qPrintable(text + "\n" + lastPage));
        for (const QString& text : nowhere) QVERIFY2(!all.contains(text), qPrintable(text));
    }
};

QTEST_MAIN(TestBillDocuments)
#include "tst_bill_documents.moc"
