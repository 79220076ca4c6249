// A bill of 20 000 rows printed as its documents are: composed from the job on disk (rows,
// price lists, layout) and written to a PDF file of about a thousand pages (goals: under 3 s
// on one core, at most 7 KB per page). The offer (kind 7) of the same bill is composed and
// written as well, and so is the comparison table (kind 8) of the bill beside a variant of
// another 20 000 rows (goal: under 5 s on one core).
//
// The baseline, measured in the same run: the texts the PDF pages draw, each in its font,
// shaped once by QFontMetricsF::horizontalAdvance (the least a writer that shapes every text
// once can spend on shaping). pdf_ratio is the PDF writing over that pass.
// The counters are seconds of processor time, so that a loaded machine stretches them less
// than the wall time. QUIB_BENCH_KEEP_PDF=<folder> keeps the bill's PDF there (to compare its text between builds).
#include "gui_benchmark_main.h"
#include "core/paths.h"
#include "core/settings.h"
#include "estimating/bill_document.h"
#include "estimating/bill_state.h"
#include "estimating/row_file.h"
#include "prints/bill_preview.h"
#include "prints/estimate_print.h"
#include "printing/page_surface.h"
#include "printing/print_kinds.h"
#include "printing/print_layout.h"
#include "job_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <ctime>

using namespace quib;

namespace {

// Processor seconds of the process so far.
double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// The job's bill: its rows change article every four rows on average; prices with cents.
QString WriteJob(const QString& folder) {
    const bench::JobArticles articles = bench::MakeJobArticles(true);
    return bench::WriteJob(folder, QStringLiteral("Lavoro"), QStringLiteral("c6d"), articles,
                           bench::MakeJobRows(articles, 4));
}

// A PDF page that only measures: the fonts of the PDF canvas, nothing drawn.
class MeasurePdfPage : public PainterSurface {
public:
    QSize pageSize() const override {
        return QSize(qRound(595 * Settings.PdfScaleFactor), qRound(842 * Settings.PdfScaleFactor));
    }
    double unitsPerPoint() const override { return Settings.PdfScaleFactor; }
    void beginPage() override {}
    int pageCount() const override { return 0; }
};

// The texts the PDF pages of the composed document draw, with their fonts.
QList<RecordingSurface::Item> DrawnTexts(EstimatePrintEngine& engine) {
    MeasurePdfPage page;
    RecordingSurface recording(page);
    engine.Device.SetSurface(TargetPdf, &recording);
    DrawEnginePages(engine, TargetPdf, 1, PrintPageCount);
    engine.Device.SetSurface(TargetPdf, nullptr);
    return recording.texts();
}

// Shapes each text once in its font; the seconds taken.
double ShapingPass(const QList<RecordingSurface::Item>& texts) {
    const double start = CpuSeconds();
    SurfaceFont lastFont;
    QFontMetricsF metrics{MakeQFont(lastFont)};
    double sum = 0;
    for (const RecordingSurface::Item& item : texts) {
        if (!(item.font == lastFont)) {
            lastFont = item.font;
            metrics = QFontMetricsF(MakeQFont(lastFont));
        }
        sum += metrics.horizontalAdvance(item.text);
    }
    benchmark::DoNotOptimize(sum);
    return CpuSeconds() - start;
}

// The variant of the comparison: the same articles, changing on about one row in three.
QString WriteVariant(const QString& folder) {
    const bench::JobArticles articles = bench::MakeJobArticles(true);
    return bench::WriteJob(folder, QStringLiteral("Variante"), QStringLiteral("c6d"), articles,
                           bench::MakeJobRows(articles, 3));
}

void PrintToPdf(benchmark::State& state, int kind) {
    QTemporaryDir dir;
    ProgramFolder = dir.path() + QLatin1Char('/');
    Settings.AllJobsInWorkingFolder = false;
    const QString variant = kind == 8 ? WriteVariant(dir.path()) : QString();
    SetCurrentBill(WriteJob(dir.path()));
    CompareBillFile = StripExt(variant);
    PrintDocumentKind = kind;
    SetDefaultPrintLayout();
    SavePrintLayout(LayoutTarget::L);
    const QString pdf = dir.path() + QStringLiteral("/Lavoro_") + GetPrintKindCode() + QStringLiteral(".pdf");

    double composeSeconds = 0;
    double pdfSeconds = 0;
    double shapingSeconds = 0;
    qsizetype texts = 0;
    for (auto _ : state) {
        EstimatePrintEngine engine;
        double start = CpuSeconds();
        if (!ComposeBillDocument(engine, kind)) state.SkipWithError("not composed");
        composeSeconds += CpuSeconds() - start;
        start = CpuSeconds();
        if (!WritePagesToPdf(engine, pdf, 1, PrintPageCount)) state.SkipWithError("no PDF");
        pdfSeconds += CpuSeconds() - start;
        state.PauseTiming();
        const QList<RecordingSurface::Item> drawn = DrawnTexts(engine);
        texts = drawn.size();
        shapingSeconds += ShapingPass(drawn);
        state.ResumeTiming();
    }
    const double runs = double(state.iterations());
    const double bytes = double(QFileInfo(pdf).size());
    state.counters["pages"] = PrintPageCount;
    state.counters["texts"] = double(texts);
    state.counters["compose_s"] = composeSeconds / runs;
    state.counters["pdf_s"] = pdfSeconds / runs;
    state.counters["shaping_s"] = shapingSeconds / runs;
    state.counters["pdf_ratio"] = shapingSeconds > 0 ? pdfSeconds / shapingSeconds : 0;
    state.counters["KB_per_page"] = bytes / 1024.0 / std::max(1, PrintPageCount);
    const QString keep = qEnvironmentVariable("QUIB_BENCH_KEEP_PDF");
    if (!keep.isEmpty()) {
        const QString kept = QDir(keep).filePath(QFileInfo(pdf).fileName());
        QFile::remove(kept);
        QFile::copy(pdf, kept);
    }
}

void BM_BillToPdf(benchmark::State& state) { PrintToPdf(state, 0); }
void BM_OfferToPdf(benchmark::State& state) { PrintToPdf(state, 7); }
void BM_ComparisonToPdf(benchmark::State& state) { PrintToPdf(state, 8); }

}  // namespace

BENCHMARK(BM_BillToPdf)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_OfferToPdf)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ComparisonToPdf)->Unit(benchmark::kMillisecond)->Iterations(1);

QUIB_GUI_BENCHMARK_MAIN()
