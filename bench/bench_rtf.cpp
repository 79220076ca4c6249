// A generated "Capitolato" of about 300 pages (3 MB of RTF) read into a text document as the
// editor opens it, and written back as the editor saves it, beside the plain copy of its bytes
// into a text of the same length (the baseline of the same run).
#include "core/rtf_reader.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QTextDocument>

#include <benchmark/benchmark.h>

#include <random>

using namespace quib;

namespace {

// Paragraphs of justified text with bold, italic and coloured words, headings every twenty
// paragraphs, bullets and accented letters, until the text is 3 MB.
const QByteArray& Specification() {
    static QByteArray rtf;
    if (!rtf.isEmpty()) return rtf;
    const QList<QByteArray> words = {"l'appaltatore", "dovr\\'e0",  "eseguire",   "le",         "opere",
                                     "di",            "scavo",      "calcestruzzo", "armato",   "secondo",
                                     "quanto",        "prescritto", "dal",        "presente",   "capitolato",
                                     "con",           "materiali",  "idonei",     "\\'e8",      "a",
                                     "regola",        "d'arte",     "compreso",   "ogni",       "onere"};
    std::mt19937 random(65);
    rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil Arial;}{\\f1\\fnil Times New Roman;}}\r\n"
          "{\\colortbl;\\red255\\green0\\blue0;}\r\n";
    int paragraph = 0;
    while (rtf.size() < 3 * 1000 * 1000) {
        ++paragraph;
        if (paragraph % 20 == 1) {
            rtf += "\\pard\\qc\\sb240\\sa120{\\f1\\fs28\\b Art. " + QByteArray::number(paragraph / 20 + 1) +
                   " - Norme generali}\\par\r\n";
            continue;
        }
        rtf += paragraph % 7 == 0 ? "\\pard{\\pntext\\'95\\tab}{\\*\\pn\\pnlvlblt\\pnindent0{\\pntxtb\\'95}}"
                                  : "\\pard\\qj\\li283\\fi283\\sa120\\sl280\\slmult0";
        const int count = 60 + int(random() % 80);
        QByteArray plain;
        for (int w = 0; w < count; ++w) {
            const QByteArray& word = words[int(random() % words.size())];
            const int kind = int(random() % 40);
            if (kind < 3) {
                if (!plain.isEmpty()) rtf += "{\\f0\\fs20 " + plain + "}";
                plain.clear();
                const char* format = kind == 0 ? "\\b" : kind == 1 ? "\\i" : "\\cf1";
                rtf += "{\\f0\\fs20" + QByteArray(format) + " " + word + "}";
                plain = " ";
            } else {
                plain += word + " ";
            }
        }
        rtf += "{\\f0\\fs20 " + plain + "}\\par\r\n";
    }
    rtf += "}\r\n";
    return rtf;
}

void BM_CopyBytes(benchmark::State& state) {
    const QByteArray& rtf = Specification();
    for (auto _ : state) {
        QString text = QString::fromLatin1(rtf);
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["MB"] = double(rtf.size()) / 1e6;
}
BENCHMARK(BM_CopyBytes)->Unit(benchmark::kMillisecond);

// Reading: the RTF parsed and the text document filled, as "&Apri..." does.
void BM_ReadIntoDocument(benchmark::State& state) {
    const QByteArray& rtf = Specification();
    int paragraphs = 0;
    for (auto _ : state) {
        QTextDocument document;
        document.setDefaultFont(QFont(QStringLiteral("Arial"), 8));
        const RtfDocument read = ReadRtf(rtf);
        FillTextDocument(read, document, true);
        paragraphs = document.blockCount();
        benchmark::DoNotOptimize(paragraphs);
    }
    state.counters["paragraphs"] = paragraphs;
    state.counters["MB"] = double(rtf.size()) / 1e6;
}
BENCHMARK(BM_ReadIntoDocument)->Unit(benchmark::kMillisecond)->Iterations(3);

// Writing: the filled document written back, as "&Salva" does.
void BM_WriteFromDocument(benchmark::State& state) {
    const QByteArray& rtf = Specification();
    QTextDocument document;
    document.setDefaultFont(QFont(QStringLiteral("Arial"), 8));
    FillTextDocument(ReadRtf(rtf), document, true);
    qsizetype written = 0;
    for (auto _ : state) {
        const QByteArray out = WriteRtf(document);
        written = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    // The generated text is in the writer's own layout: it comes back byte for byte.
    if (WriteRtf(document) != rtf) state.SkipWithError("the written text differs from the one read");
    state.counters["MB"] = double(written) / 1e6;
}
BENCHMARK(BM_WriteFromDocument)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    // Text documents measure their fonts: a GUI application without a screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
