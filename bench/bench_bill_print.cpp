// A bill of 20 000 rows printed as its documents are: composed from the job on disk (rows,
// price lists, layout) and written to a PDF file of about a thousand pages (goals: under 5 s
// on one core, under 10 KB per page). The offer (kind 7) of the same bill is composed and
// written as well.
#include "core/paths.h"
#include "core/settings.h"
#include "estimating/bill_document.h"
#include "estimating/row_file.h"
#include "estimating/bill_fixture.h"  // from tests/
#include "printing/bill_preview.h"
#include "printing/estimate_print.h"
#include "printing/print_kinds.h"
#include "printing/print_layout.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <random>

using namespace quib;

namespace {

constexpr int Rows = 20000;
constexpr int Articles = 3000;

// 3 000 articles of two or three description lines, and a bill whose rows run over them in
// groups of four on average, with factors, formulas and comments.
QString WriteJob(const QString& folder) {
    std::vector<test::FixtureArticle> articles;
    std::vector<QByteArray> texts;
    texts.reserve(Articles * 3);
    for (int i = 0; i < Articles; ++i) {
        texts.push_back(QStringLiteral("%1.%2").arg(i / 100, 2, 10, QLatin1Char('0')).arg(i % 100).toUtf8());
        texts.push_back(QStringLiteral("Voce di elenco numero %1: fornitura e posa in opera di materiale "
                                       "compreso ogni onere e magistero per dare il lavoro finito a regola d'arte")
                            .arg(i)
                            .toUtf8());
        texts.push_back(QByteArrayLiteral("m²"));
    }
    for (int i = 0; i < Articles; ++i)
        articles.push_back({i + 1, texts[std::size_t(3 * i)].constData(), texts[std::size_t(3 * i + 1)].constData(),
                            10.0 + i % 90 + 0.25 * (i % 4), texts[std::size_t(3 * i + 2)].constData()});
    const QString reference = folder + QStringLiteral("/Regionale");
    const QString bill = folder + QStringLiteral("/Lavoro");
    test::WritePriceList(reference, 1, articles);
    test::WritePriceList(bill, 0, articles);

    std::mt19937 random(7);
    RowList rows;
    int article = 0;
    for (int i = 0; i < Rows; ++i) {
        if (random() % 4 == 0) article = int(random() % Articles);
        const test::FixtureArticle& a = articles[std::size_t(article)];
        rows.push_back(test::FixtureRow(a.code, a.alpha,
                                        {QString::number(1 + random() % 4), QStringLiteral("%1,5").arg(random() % 9),
                                         QStringLiteral("2*%1").arg(1 + random() % 3)},
                                        i % 5 == 0 ? QStringLiteral("Vano %1 piano terra").arg(i) : QString(),
                                        a.price));
    }
    SaveRowFile(bill + QStringLiteral(".c6d"), rows, test::FixtureHeader(reference));
    return bill + QStringLiteral(".c6d");
}

void PrintToPdf(benchmark::State& state, int kind) {
    QTemporaryDir dir;
    ProgramFolder = dir.path() + QLatin1Char('/');
    Settings.AllJobsInWorkingFolder = false;
    SetCurrentBill(WriteJob(dir.path()));
    PrintDocumentKind = kind;
    SetDefaultPrintLayout();
    SavePrintLayout(LayoutTarget::L);
    const QString pdf = dir.path() + QStringLiteral("/Lavoro_") + GetPrintKindCode() + QStringLiteral(".pdf");

    double composeSeconds = 0;
    double pdfSeconds = 0;
    for (auto _ : state) {
        EstimatePrintEngine engine;
        QElapsedTimer timer;
        timer.start();
        if (!ComposeBillDocument(engine, kind)) state.SkipWithError("not composed");
        composeSeconds += double(timer.nsecsElapsed()) / 1e9;
        timer.restart();
        if (!WritePagesToPdf(engine, pdf, 1, PrintPageCount)) state.SkipWithError("no PDF");
        pdfSeconds += double(timer.nsecsElapsed()) / 1e9;
    }
    const double runs = double(state.iterations());
    const double bytes = double(QFileInfo(pdf).size());
    state.counters["pages"] = PrintPageCount;
    state.counters["compose_s"] = composeSeconds / runs;
    state.counters["pdf_s"] = pdfSeconds / runs;
    state.counters["KB_per_page"] = bytes / 1024.0 / std::max(1, PrintPageCount);
}

void BM_BillToPdf(benchmark::State& state) { PrintToPdf(state, 0); }
void BM_OfferToPdf(benchmark::State& state) { PrintToPdf(state, 7); }

}  // namespace

BENCHMARK(BM_BillToPdf)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_OfferToPdf)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
