// A bill of 20 000 rows printed as its documents are: composed from the job on disk (rows,
// price lists, layout) and written to a PDF file of about a thousand pages (goals: under 5 s
// on one core, under 10 KB per page). The offer (kind 7) of the same bill is composed and
// written as well.
#include "core/paths.h"
#include "core/settings.h"
#include "estimating/bill_document.h"
#include "estimating/row_file.h"
#include "printing/bill_preview.h"
#include "printing/estimate_print.h"
#include "printing/print_kinds.h"
#include "printing/print_layout.h"
#include "job_fixture.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace quib;

namespace {

constexpr int Rows = bench::JobRows;

// The job's bill: its rows change article every four rows on average; prices with cents.
QString WriteJob(const QString& folder) {
    const bench::JobArticles articles = bench::MakeJobArticles(true);
    return bench::WriteJob(folder, QStringLiteral("Lavoro"), QStringLiteral("c6d"), articles,
                           bench::MakeJobRows(articles, 4));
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
