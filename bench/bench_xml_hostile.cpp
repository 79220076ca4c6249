// Hostile Six files: a 40 MB comment, a 20 MB attribute and 256 MB of NUL bytes after a valid
// start. Each is read ("Leggi Tabelle" and "Controlla") against a bare pass of
// QXmlStreamReader over the same file in the same iteration; the ratio is what to watch (the
// goal is at most 3). Then 100 MB of line ends and 256 MB of control characters after the
// list's start: the peak memory of reading them against the file's size (the goal: about the
// file's size). The files are made at start in a temporary folder.
#include "bench_memory.h"
#include "core/paths.h"
#include "pricelists/price_list.h"
#include "pricelists/xml_import.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <map>

using namespace quib;

namespace {

QTemporaryDir& Folder() {
    static QTemporaryDir dir;
    return dir;
}

// A small Six document whose products element gets the text given at its start.
QByteArray SixWith(const QByteArray& inside, const QByteArray& estesa = "Scavo a sezione obbligata") {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<Documento xmlns=\"six.xsd\">\n"
           "  <gruppo gruppoId=\"2\">\n"
           "    <grpValore grpValoreId=\"1001\" vlrId=\"G1\">\n"
           "      <vlrDescrizione lingua=\"it\" breve=\"Edilizia\" />\n"
           "    </grpValore>\n"
           "  </gruppo>\n"
           "  <prezzario prezzarioId=\"1\">\n"
           "    <unitaDiMisura unitaDiMisuraId=\"201\" udmId=\"m\" simbolo=\"m\">\n"
           "      <udmDescrizione lingua=\"it\" breve=\"m\" />\n"
           "    </unitaDiMisura>\n"
           "    <listaQuotazione listaQuotazioneId=\"301\" lqtId=\"01\">\n"
           "      <lqtDescrizione lingua=\"it\" breve=\"Base\" />\n"
           "    </listaQuotazione>\n" +
           inside +
           "    <prodotto prodottoId=\"1\" prdId=\"AT\">\n"
           "      <prdDescrizione lingua=\"it\" breve=\"Scavi\" />\n"
           "    </prodotto>\n"
           "    <prodotto prodottoId=\"2\" prdId=\"AT.10\">\n"
           "      <prdDescrizione lingua=\"it\" breve=\"Scavi a sezione\" />\n"
           "    </prodotto>\n"
           "    <prodotto prodottoId=\"3\" prdId=\"AT.10.010\" unitaDiMisuraId=\"201\">\n"
           "      <prdDescrizione lingua=\"it\" breve=\"Scavo\" estesa=\"" +
           estesa +
           "\" />\n"
           "      <prdQuotazione valore=\"12.5\" listaQuotazioneId=\"301\" />\n"
           "    </prodotto>\n"
           "  </prezzario>\n"
           "</Documento>\n";
}

// Words and blanks, without line breaks: one line as long as the text.
QByteArray Filler(qint64 bytes) {
    static const QByteArray word = "lorem ipsum dolor sit amet ";
    QByteArray out;
    out.reserve(bytes);
    while (out.size() + word.size() <= bytes) out += word;
    out += QByteArray(bytes - out.size(), 'x');
    return out;
}

// head, then tailBytes times the byte tail.
QString Write(const QString& name, const QByteArray& head, qint64 tailBytes = 0, char tail = '\0') {
    const QString path = Folder().filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return path;
    f.write(head);
    const QByteArray bytes(4 * 1024 * 1024, tail);
    for (qint64 left = tailBytes; left > 0; left -= bytes.size())
        f.write(bytes.constData(), std::min<qint64>(left, bytes.size()));
    return path;
}

const QString& CommentFile() {
    static const QString path =
        Write(QStringLiteral("commento.xml"), SixWith("<!--" + Filler(40 << 20) + "-->\n"));
    return path;
}

const QString& AttributeFile() {
    static const QString path =
        Write(QStringLiteral("attributo.xml"), SixWith(QByteArray(), Filler(20 << 20)));
    return path;
}

// The start of a Six file of 40 000 articles, cut inside the last, then the zeros: the bare
// pass stops at the first zero, so the start is made long enough to measure.
const QString& NulTailFile() {
    static const QString path = [] {
        QByteArray products;
        for (int i = 1; i <= 40000; ++i)
            products += "    <prodotto prodottoId=\"" + QByteArray::number(100 + i) + "\" prdId=\"AT.10." +
                        QByteArray::number(i) +
                        "\" unitaDiMisuraId=\"201\">\n"
                        "      <prdDescrizione lingua=\"it\" breve=\"Scavo di sbancamento\" "
                        "estesa=\"Scavo di sbancamento eseguito con mezzi meccanici, compresa l'area di "
                        "cantiere\" />\n"
                        "      <prdQuotazione valore=\"12.5\" listaQuotazioneId=\"301\" />\n"
                        "    </prodotto>\n";
        QByteArray six = SixWith(products);
        six.truncate(six.indexOf("<prodotto prodottoId=\"3\""));
        return Write(QStringLiteral("zeri.xml"), six, qint64(256) << 20);
    }();
    return path;
}

qint64 BareXmlPass(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return 0;
    QXmlStreamReader reader(&f);
    qint64 tokens = 0;
    while (!reader.atEnd()) {
        reader.readNext();
        ++tokens;
    }
    return tokens;
}

double CpuSeconds();

// Processor seconds of each step, summed over the runs.
double TablesCpu = 0, CheckCpu = 0;

// "Leggi Tabelle" and "Controlla"; the errors listed.
int ReadSix(const QString& path, int& rows) {
    ResetPriceListState();
    PriceListFile[1] = Folder().filePath(QStringLiteral("Importato"));
    XmlImportSession session;
    session.slot = 1;
    ResetXmlImport(session);
    session.options.fileName = path;
    const double c0 = CpuSeconds();
    const bool read = RunReadTables(session);
    const double c1 = CpuSeconds();
    if (read) RunXmlCheck(session);
    TablesCpu += c1 - c0;
    CheckCpu += CpuSeconds() - c1;
    rows = session.preview.rowCount();
    return session.errorCount;
}

// The processor time of this process: the runs are single-threaded, so on a busy machine it
// compares them better than the time on the wall.
double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

void Against(benchmark::State& state, const QString& path) {
    ProgramFolder = Folder().path() + QLatin1Char('/');
    using Clock = std::chrono::steady_clock;
    double bare = 0, read = 0, bareCpu = 0, readCpu = 0;
    TablesCpu = CheckCpu = 0;
    int errors = 0, rows = 0;
    for (auto _ : state) {
        const double c0 = CpuSeconds();
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(BareXmlPass(path));
        const auto t1 = Clock::now();
        const double c1 = CpuSeconds();
        errors = ReadSix(path, rows);
        const auto t2 = Clock::now();
        const double c2 = CpuSeconds();
        bare += std::chrono::duration<double>(t1 - t0).count();
        read += std::chrono::duration<double>(t2 - t1).count();
        bareCpu += c1 - c0;
        readCpu += c2 - c1;
    }
    const auto avg = benchmark::Counter::kAvgIterations;
    state.counters["bare_pass_ms"] = benchmark::Counter(bare * 1000, avg);
    state.counters["read_ms"] = benchmark::Counter(read * 1000, avg);
    state.counters["ratio_to_bare"] = read / bare;
    state.counters["cpu_ratio_to_bare"] = readCpu / bareCpu;
    state.counters["tables_cpu_ms"] =
        benchmark::Counter(TablesCpu * 1000, benchmark::Counter::kAvgIterations);
    state.counters["check_cpu_ms"] = benchmark::Counter(CheckCpu * 1000, benchmark::Counter::kAvgIterations);
    state.counters["file_MB"] = double(QFileInfo(path).size()) / (1024.0 * 1024.0);
    state.counters["rows"] = rows;
    state.counters["errors"] = errors;
    const double n = double(state.iterations());
    std::fprintf(
        stderr,
        "%s: read %.0f ms, bare pass %.0f ms, ratio %.2f; processor %.0f ms against %.0f ms, ratio %.2f\n",
        qPrintable(QFileInfo(path).fileName()), read * 1000 / n, bare * 1000 / n, read / bare,
        readCpu * 1000 / n, bareCpu * 1000 / n, readCpu / bareCpu);
}

void BM_Comment40MB(benchmark::State& state) { Against(state, CommentFile()); }
BENCHMARK(BM_Comment40MB)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Attribute20MB(benchmark::State& state) { Against(state, AttributeFile()); }
BENCHMARK(BM_Attribute20MB)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_NulTail256MB(benchmark::State& state) { Against(state, NulTailFile()); }
BENCHMARK(BM_NulTail256MB)->Unit(benchmark::kMillisecond)->Iterations(3);

// The start of a Six list, then the bytes: the reader has them as text of the price list.
const QString& TailFile(const QString& name, qint64 bytes, char tail) {
    static std::map<QString, QString> made;
    auto it = made.find(name);
    if (it == made.end()) {
        QByteArray six = SixWith(QByteArray());
        six.truncate(six.indexOf("<prodotto"));
        it = made.emplace(name, Write(name, six, bytes, tail)).first;
    }
    return it->second;
}

// The peak memory of reading the file (above what was in use before) against its size.
void Memory(benchmark::State& state, const QString& path) {
    ProgramFolder = Folder().path() + QLatin1Char('/');
    const double fileMb = double(QFileInfo(path).size()) / (1024.0 * 1024.0);
    double growthMb = 0, peakMb = 0;
    int errors = 0, rows = 0;
    for (auto _ : state) {
        ResetPriceListState();
        const double before = bench::StatusKb("VmRSS:");
        bench::ResetPeakMemory();
        errors = ReadSix(path, rows);
        const double peak = bench::StatusKb("VmHWM:");
        peakMb = std::max(peakMb, peak / 1024.0);
        growthMb = std::max(growthMb, (peak - before) / 1024.0);
    }
    state.counters["file_MB"] = fileMb;
    state.counters["peak_MB"] = peakMb;
    state.counters["peak_growth_MB"] = growthMb;
    state.counters["peak_over_file"] = growthMb / fileMb;
    state.counters["errors"] = errors;
    std::fprintf(stderr,
                 "%s: %.0f MB read, peak memory %.0f MB above the start (peak of the process %.0f MB), %.2f of "
                 "the file's size\n",
                 qPrintable(QFileInfo(path).fileName()), fileMb, growthMb, peakMb, growthMb / fileMb);
}

void BM_LineEnds100MBMemory(benchmark::State& state) {
    Memory(state, TailFile(QStringLiteral("a_capo.xml"), qint64(100) << 20, '\n'));
}
BENCHMARK(BM_LineEnds100MBMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ControlBytes256MBMemory(benchmark::State& state) {
    Memory(state, TailFile(QStringLiteral("controllo.xml"), qint64(256) << 20, '\x01'));
}
BENCHMARK(BM_ControlBytes256MBMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
