// A generated model of 3 MB holding 5 000 keys: the file mode of the key replacement beside the
// plain copy of its lines (the baseline of the same run, which it must stay within three times
// of), and "Sostituisci Chiavi" on the same text in a text document (within 2 s).
#include "gui_benchmark_main.h"
#include "accounting/accounting_state.h"
#include "accounting/works_data.h"
#include "documents/merge_keys.h"

#include "bench_timing.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QList>
#include <QTextDocument>

#include <benchmark/benchmark.h>

using namespace quib;

namespace {

const QList<QByteArray> kKeys = {"[[102Operatore]]", "[[201Contratto]]", "[[601SAL_Numero]]", "[[204Importo]]",
                                 "[[101Ente]]",      "[[901CIG]]",       "[[507Data]]",       "[[abc]]"};

// Lines of RTF text; every few lines one key, until 3 MB with 5 000 keys.
const QByteArray& Model() {
    static QByteArray rtf;
    if (!rtf.isEmpty()) return rtf;
    rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil Arial;}}\r\n";
    const QByteArray filler = "\\pard\\qj{\\f0\\fs20 l'appaltatore dovr\\'e0 eseguire le opere a regola d'arte "
                              "secondo quanto prescritto dal presente capitolato}\\par\r\n";
    const int keys = 5000;
    const qsizetype target = 3 * 1000 * 1000;
    const qsizetype perKey = (target - rtf.size()) / keys;
    for (int k = 0; k < keys; ++k) {
        const qsizetype start = rtf.size();
        rtf += "\\pard{\\f0\\fs20 Dato: " + kKeys[k % kKeys.size()] + "}\\par\r\n";
        while (rtf.size() - start < perKey) rtf += filler;
    }
    rtf += "}\r\n";
    return rtf;
}

void Job() {
    ResetWorksData();
    WorksPage.value(u"02") = QStringLiteral("45/2024");
    WorksPage.value(u"01") = QStringLiteral("Comune di Roccaverde\nUfficio tecnico");
    MainContract.NumRep = QStringLiteral("125");
    MainContract.Data = QStringLiteral("10/01/2024");
    MainContract.Importo = 1234567.89;
    SalTable[1].SGG = 1, SalTable[1].SMM = 2, SalTable[1].SAA = 2024;
}

// The lines of the model split and joined again: what reading and writing it costs at least.
QByteArray CopyLines(const QByteArray& model) {
    QByteArray out;
    out.reserve(model.size());
    for (const QByteArray& line : model.split('\n')) {
        QString text = QString::fromLatin1(line);
        out += text.toLatin1();
        out += '\n';
    }
    return out;
}

void BM_FileMode(benchmark::State& state) {
    Job();
    const QByteArray& model = Model();
    const double copy = bench::MedianMilliseconds(5, [&] { benchmark::DoNotOptimize(CopyLines(model).data()); });
    double replace = 0;
    for (auto _ : state) {
        replace = bench::MedianMilliseconds(5, [&] { benchmark::DoNotOptimize(ReplaceKeysInRtfBytes(model).data()); });
    }
    state.counters["copy_ms"] = copy;
    state.counters["replace_ms"] = replace;
    state.counters["ratio"] = replace / copy;
    state.counters["MB"] = double(model.size()) / 1e6;
    if (replace > 3 * copy) state.SkipWithError("the file mode takes more than three times the copy of its lines");
}
BENCHMARK(BM_FileMode)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ReplaceInDocument(benchmark::State& state) {
    Job();
    const QString text = QString::fromLatin1(Model());
    double ms = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QTextDocument document;
        document.setPlainText(text);
        state.ResumeTiming();
        ms = bench::MedianMilliseconds(1, [&] { ReplaceKeysInEditor(document); });
    }
    state.counters["replace_ms"] = ms;
    if (ms > 2000) state.SkipWithError("Sostituisci Chiavi takes more than 2 s");
}
BENCHMARK(BM_ReplaceInDocument)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

QUIB_GUI_BENCHMARK_MAIN()
