// The preview of a page model, as the model list draws it on choosing a model in "Sfoglia ...":
// data/C_Sal-01.pcp as shipped (the baseline, measured in the same run) and the same model with
// its first fixed text at 100 000 and at 8 388 608 points (the inputs found by fuzzing; the
// one-point-at-a-time shrinking took 13 s and 157 MB for the first). Goal for both: within
// 1.5 times the baseline's time and 16 MB of peak memory above the baseline's.
//   BM_ModelPreviewFromFile: the model read from its file; the reader refuses the size (the
//     message is printed once) and the text takes the size in use.
//   BM_ModelPreviewInMemory: the size put in the model in memory, past the reader (as a
//     tool's scaling could): drawn no larger than 2000 points and shrunk to its box by halving.
#include "gui_benchmark_main.h"

#include "bench_memory.h"
#include "bench_timing.h"
#include "core/dialogs.h"
#include "core/line_file.h"
#include "core/paths.h"
#include "core/settings.h"
#include "documents/page_model.h"
#include "documents/page_model_renderer.h"
#include "printing/page_preview.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>

using namespace quib;

namespace {

// The first fixed text's Size1: 12 general lines, 8 header blocks of 18, 300 data blocks of 17,
// then the seventh line of the first fixed text's block.
constexpr int kFirstFixedSizeLine = 12 + 8 * 18 + 300 * 17 + 7;
constexpr int kSizes[] = {0, 100000, 8388608};  // 0: the model as shipped

// Messages said by the program: kept to be printed, never shown.
class KeptMessages : public DialogHandler {
public:
    int question(const QuestionRequest& request) override {
        said << request.message;
        return AnswerNo;
    }
    AskTextReply askText(const AskTextRequest&) override { return {}; }
    QString chooseOpenFile(const FileDialogRequest&) override { return {}; }
    QString chooseSaveFile(const FileDialogRequest&) override { return {}; }
    QString chooseFolder(const QString&, const QString&) override { return {}; }
    QStringList said;
};

QTemporaryDir& Folder() {
    static QTemporaryDir dir;
    return dir;
}

// The shipped model, with its first fixed text at size points (0: unchanged), as "Modello<size>".
QString WriteModel(int size) {
    const QString name = QStringLiteral("Modello%1").arg(size);
    const QDir source = QFileInfo(QString::fromUtf8(__FILE__)).absoluteDir();
    QStringList lines;
    ReadLineFile(source.filePath(QStringLiteral("../data/C_Sal-01.pcp")), lines);
    if (size > 0 && lines.size() >= kFirstFixedSizeLine) lines[kFirstFixedSizeLine - 1] = QString::number(size);
    WriteLineFile(Folder().filePath(name + QStringLiteral(".pcp")), lines);
    return name;
}

void Prepare() {
    ProgramFolder = Folder().path() + QLatin1Char('/');
    Settings.AutoShrinkFonts = true;
}

// Processor milliseconds (the median of seven) and peak memory growth (MB) of one drawing.
struct Cost {
    double ms = 0;
    double peakMb = 0;
};

template <typename Fn>
Cost Measure(Fn draw) {
    Cost cost;
    const double before = bench::StatusKb("VmRSS:");
    bench::ResetPeakMemory();
    draw();
    cost.peakMb = (bench::StatusKb("VmHWM:") - before) / 1024.0;
    cost.ms = bench::MedianCpuMilliseconds(7, draw);
    return cost;
}

void Report(benchmark::State& state, const Cost& base, const Cost& run) {
    state.counters["ms"] = run.ms;
    state.counters["base_ms"] = base.ms;
    state.counters["ratio"] = run.ms / base.ms;
    state.counters["peak_MB"] = run.peakMb;
    state.counters["base_peak_MB"] = base.peakMb;
    if (run.ms > 1.5 * base.ms) state.SkipWithError("the preview takes more than 1.5 times the shipped model's");
    else if (run.peakMb > base.peakMb + 16) state.SkipWithError("the preview takes 16 MB more than the shipped model's");
}

void BM_ModelPreviewFromFile(benchmark::State& state) {
    Prepare();
    KeptMessages messages;
    InstallDialogHandler(&messages);
    const int size = kSizes[state.range(0)];
    const QString base = WriteModel(0);
    const QString name = WriteModel(size);
    const auto preview = [](const QString& model) {
        return [model] {
            RenderPageModel(model, QString(), true, false, false, false);
            benchmark::DoNotOptimize(PreviewBitmap.width());
        };
    };
    preview(base)();  // fonts and files met once before anything is measured
    const Cost run = Measure(preview(name));
    for (auto _ : state) preview(name)();
    if (!messages.said.isEmpty()) std::fprintf(stderr, "%d pt: %s\n", size, qPrintable(messages.said.first()));
    Report(state, Measure(preview(base)), run);
    InstallDialogHandler(nullptr);
}

void BM_ModelPreviewInMemory(benchmark::State& state) {
    Prepare();
    const int size = kSizes[state.range(0)];
    const QString base = WriteModel(0);
    RenderPageModel(base, QString(), true, false, false, false);
    const PageModel shipped = LoadedPageModel;
    PageModel big = shipped;
    if (size > 0) big.FixedFields[0].Size1 = size;
    const auto preview = [](const PageModel& model) {
        return [&model] {
            LoadedPageModel = model;
            CreateModelPreviewBitmap();
            DrawPageModel(false);
            benchmark::DoNotOptimize(PreviewBitmap.width());
        };
    };
    preview(shipped)();
    const Cost run = Measure(preview(big));
    for (auto _ : state) preview(big)();
    Report(state, Measure(preview(shipped)), run);
}

}  // namespace

BENCHMARK(BM_ModelPreviewFromFile)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ModelPreviewInMemory)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(3);

QUIB_GUI_BENCHMARK_MAIN();
