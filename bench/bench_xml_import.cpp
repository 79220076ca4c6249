// Importing a Six XML price list of 60 000 products: the three steps of the import window
// (tables, products into the preview, articles into a new list) against a bare pass of
// QXmlStreamReader over the same file, and the peak memory they take beside the file's size.
//
// The file is made at start in a temporary folder: by the shared make_six.py when python3 and
// the script are there (QUIB_MAKE_SIX names the script, else it is looked for beside the
// source tree), otherwise by the writer below, which gives files of the same shape.
#include "bench_memory.h"
#include "core/paths.h"
#include "pricelists/categories.h"
#include "pricelists/price_list.h"
#include "pricelists/xml_import.h"
#include "pricelists/xml_import_six.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <cstdio>
#include <random>

using namespace quib;
using quib::bench::ResetPeakMemory;
using quib::bench::StatusKb;

namespace {

// Produces one large Six XML file and measures the price list import on it, in wall time,
// processor time and peak memory. SixFile makes the file once, by the script or by WriteSixFile,
// and both benchmarks call it before their loops. ReadAndImport then runs tables, check and import
// on one session, in that order, and adds the time of each step to a StepTimes. The comparing
// benchmark does a bare parse and a full import in each iteration and reports averages, ratios and
// the highest memory peak.
constexpr int Products = 60000;

// One folder holds the source file and each run's price list; it goes with its contents when the
// static is destroyed at exit.
QTemporaryDir& Folder() {
    static QTemporaryDir dir;
    return dir;
}

// --- The file ----------------------------------------------------------------------------------

QString FindMakeSix() {
    // Returns the script's path, or an empty string when there is none, which sends SixFile to the
    // built-in writer. A path named in the environment that does not exist is passed over, and the
    // search goes on.
    const QString named = qEnvironmentVariable("QUIB_MAKE_SIX");
    if (!named.isEmpty() && QFileInfo::exists(named)) return named;
    // bench/ -> the source tree -> its parent, where the shared tools lie.
    QDir dir = QFileInfo(QString::fromUtf8(__FILE__)).absoluteDir();
    // Looks in bench/ itself and in up to three folders above it, and stops early when there is no
    // parent to go to.
    for (int up = 0; up < 4; ++up) {
        const QString candidate = dir.filePath(QStringLiteral("shared/tools/make_six.py"));
        if (QFileInfo::exists(candidate)) return candidate;
        if (!dir.cdUp()) break;
    }
    return {};
}

bool RunMakeSix(const QString& script, const QString& out) {
    QProcess p;
    p.start(QStringLiteral("python3"), {script, QString::number(Products), QStringLiteral("--out"), out});
    // Waits up to ten minutes. The wait also fails when python3 cannot be started, and the size is
    // checked because a script can exit with 0 and still leave no output.
    return p.waitForFinished(600000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0 &&
           QFileInfo(out).size() > 0;
}

// The writer of this program: a default namespace, SOA categories, two groups, one price
// list with its units and three quotation lists, products of the four levels with two
// languages, entities, character references and line-break references.
void WriteSixFile(const QString& out) {
    // The seed is fixed and the draws are plain remainders, so a given build writes the same file
    // on each run. Adding, removing or moving a single draw changes everything generated after it,
    // and so the figures measured.
    std::mt19937 random(1);
    // Gives 0 to n - 1; n must be above zero.
    auto pick = [&](int n) { return int(random() % unsigned(n)); };
    static const char* const words[] = {
        "fornitura", "posa",     "opera",      "compreso", "onere",       "materiale", "qualità",  "città",
        "perché",    "più",      "muratura",   "calcestruzzo", "armato",  "classe",    "resistenza", "spessore",
        "diametro",  "acciaio",  "zincato",    "tubazione", "pressione",  "pavimento", "intonaco", "finitura",
        "getto",     "casseforme", "esecuzione", "verifica", "smaltimento", "trasporto", "discarica", "scavo"};
    static const char* const english[] = {"supply", "installation", "including", "material", "work",   "quality",
                                           "concrete", "reinforced", "class",   "strength", "steel", "pipe"};
    // Returns lo to hi words, both included, as text ready to stand in an attribute: the entities
    // are already escaped and nothing escapes them later, so a word added to the lists must not
    // contain a bare ampersand, quote or angle bracket. lo must be at least 1, since the first
    // character is accessed at the end.
    auto phrase = [&](bool italian, int lo, int hi) {
        QString s;
        const int n = lo + pick(hi - lo + 1);
        for (int i = 0; i < n; ++i) {
            if (i) s += QLatin1Char(' ');
            // One draw per word decides the extras: 3 in 100 words get a quoted x, 2 an ampersand,
            // 2 a superscript and 1 a line break. The break is written as character references
            // because a parser turns a literal line end in an attribute into a blank.
            const int x = pick(100);
            // 32 and 12 are the lengths of the two word lists and must follow them when they
            // change.
            s += QString::fromUtf8(italian ? words[pick(32)] : english[pick(12)]);
            if (x < 3) s += QStringLiteral(" &quot;x&quot;");
            else if (x < 5) s += QStringLiteral(" &amp; c.");
            else if (x < 7) s += QStringLiteral(" 12 m&#179;");
            else if (x < 8) s += QStringLiteral("&#xD;&#xA;");
        }
        s[0] = s[0].toUpper();
        return s;
    };
    QByteArray text;
    // Reserved ahead so that the text is not copied over and over as it grows.
    text.reserve(80 * 1024 * 1024);
    auto line = [&](const QString& s) {
        text += s.toUtf8();
        text += '\n';
    };
    line(QStringLiteral("<Documento xmlns=\"six.xsd\">"));
    line(QStringLiteral("  <categoriaSOA soaId=\"OG1\" soaCategoria=\"102\">"));
    line(QStringLiteral("    <soaDescrizione lingua=\"it\" breve=\"Edifici civili e industriali\" />"));
    line(QStringLiteral("    <soaDescrizione lingua=\"en\" breve=\"Civil and industrial buildings\" />"));
    line(QStringLiteral("  </categoriaSOA>"));
    line(QStringLiteral("  <gruppo tipo=\"WBS\" gruppoId=\"2\">"));
    // Group values get the ids 1001 to 1040, the range from which the priced products below draw
    // theirs.
    for (int g = 0; g < 40; ++g) {
        line(QStringLiteral("    <grpValore grpValoreId=\"%1\" vlrId=\"W06.%2\">").arg(1001 + g).arg(g));
        line(QStringLiteral("      <vlrDescrizione lingua=\"it\" breve=\"%1\" />").arg(phrase(true, 2, 5)));
        line(QStringLiteral("      <vlrDescrizione lingua=\"en\" breve=\"%1\" />").arg(phrase(false, 2, 5)));
        line(QStringLiteral("    </grpValore>"));
    }
    line(QStringLiteral("  </gruppo>"));
    line(QStringLiteral("  <prezzario prezzarioId=\"1\" przId=\"SYNT\">"));
    // The superscripts are character references, which keeps the strings plain ASCII. The percent
    // sign must stay last: products pick it by its position, 6.
    const char* const units[] = {"cad", "m", "m&#178;", "m&#179;", "kg", "ora", "%"};
    for (int u = 0; u < 7; ++u) {
        line(QStringLiteral("    <unitaDiMisura unitaDiMisuraId=\"%1\" udmId=\"U%2\" simbolo=\"%3\">")
                 .arg(201 + u)
                 .arg(u)
                 .arg(QString::fromLatin1(units[u])));
        line(QStringLiteral("      <udmDescrizione lingua=\"it\" breve=\"%1\" />").arg(QString::fromLatin1(units[u])));
        line(QStringLiteral("      <udmDescrizione lingua=\"en\" breve=\"%1\" />").arg(QString::fromLatin1(units[u])));
        line(QStringLiteral("    </unitaDiMisura>"));
    }
    // Quotation lists 301 to 303, which the prices refer to by id.
    for (int q = 0; q < 3; ++q) {
        line(QStringLiteral("    <listaQuotazione listaQuotazioneId=\"%1\" lqtId=\"L%2\">").arg(301 + q).arg(q));
        line(QStringLiteral("      <lqtDescrizione lingua=\"it\" breve=\"Listino %1\" />").arg(q));
        line(QStringLiteral("    </listaQuotazione>"));
    }
    int made = 0;
    int chapter = 0;
    // Writes one product and counts it in made, which is also its id. Chapters and categories are
    // not priced: they get no unit, group value or quotation. An article has a long text of 20 to
    // 70 words, the other levels 2 to 8.
    auto product = [&](const QString& code, bool priced, bool sub) {
        ++made;
        QString head = QStringLiteral("    <prodotto prodottoId=\"%1\" prdId=\"%2\"").arg(made).arg(code);
        // Two priced products in 100 are in percent (id 207); the rest are spread over ids 201 to
        // 206.
        if (priced) head += QStringLiteral(" unitaDiMisuraId=\"%1\"").arg(201 + (pick(100) < 2 ? 6 : pick(6)));
        line(head + QLatin1Char('>'));
        const int lo = priced && !sub ? 20 : 2;
        const int hi = priced && !sub ? 70 : 8;
        line(QStringLiteral("      <prdDescrizione lingua=\"it\" breve=\"%1\" estesa=\"%2\" />")
                 .arg(phrase(true, 3, 9), phrase(true, lo, hi)));
        line(QStringLiteral("      <prdDescrizione lingua=\"en\" breve=\"%1\" estesa=\"%2\" />")
                 .arg(phrase(false, 3, 9), phrase(false, lo, hi)));
        if (priced) {
            line(QStringLiteral("      <prdGrpValore grpValoreId=\"%1\" />").arg(1001 + pick(40)));
            // A product is priced in the first one, two or three lists, so list 301 is never left
            // out; with lists = 2 it has prices for 301 and 302. Cents are padded to two digits,
            // so 7 is written as 07.
            const int lists = 1 + pick(3);
            for (int q = 0; q < lists; ++q)
                line(QStringLiteral("      <prdQuotazione valore=\"%1.%2\" listaQuotazioneId=\"%3\" />")
                         .arg(1 + pick(50000))
                         .arg(pick(100), 2, 10, QLatin1Char('0'))
                         .arg(301 + q));
            if (pick(2)) line(QStringLiteral("      <incidenzaManodopera>%1.50</incidenzaManodopera>").arg(pick(90)));
        }
        line(QStringLiteral("    </prodotto>"));
    };
    // Each inner loop tests made as well, so the file ends at exactly Products products, even in
    // the middle of a chapter.
    while (made < Products) {
        // Two letters, then a number once they are used up: chapter 0 is AA, 27 is BB, 675 is ZZ
        // and 676 is AA1.
        const QString ch = QString(QChar(u'A' + (chapter / 26) % 26)) + QChar(u'A' + chapter % 26) +
                           (chapter >= 676 ? QString::number(chapter / 676) : QString());
        ++chapter;
        product(ch, false, false);
        // The limit is drawn again at each test, not once per chapter. Three categories are
        // certain, the fourth passes in 3 of 4 draws, the fifth in 2, the sixth in 1, and a
        // seventh cannot occur. The loops over articles (20 to 59) and sub-articles (2 to 4) work
        // in the same way.
        for (int c = 1; c <= 3 + pick(4) && made < Products; ++c) {
            const QString cat = ch + QStringLiteral(".%1").arg(c * 10);
            product(cat, false, false);
            for (int a = 1; a <= 20 + pick(40) && made < Products; ++a) {
                // Each level extends its parent's code: AA, AA.10, AA.10.010, AA.10.010.a. The
                // article number is padded to three digits, so a = 12 gives 120.
                const QString art = cat + QStringLiteral(".%1").arg(a * 10, 3, 10, QLatin1Char('0'));
                product(art, true, false);
                // Three articles in ten get sub-articles, and are priced themselves too.
                if (pick(10) < 3)
                    for (int s = 0; s < 2 + pick(3) && made < Products; ++s)
                        product(art + QLatin1Char('.') + QChar(u'a' + s), true, true);
            }
        }
    }
    line(QStringLiteral("  </prezzario>"));
    line(QStringLiteral("</Documento>"));
    QFile f(out);
    if (f.open(QIODevice::WriteOnly)) f.write(text);
}

const QString& SixFile() {
    static QString path;
    if (!path.isEmpty()) return path;
    path = Folder().filePath(QStringLiteral("prezzario.xml"));
    const QString script = FindMakeSix();
    const bool made = !script.isEmpty() && RunMakeSix(script, path);
    // Opening for writing truncates the file, so whatever a failed script left behind is replaced.
    if (!made) WriteSixFile(path);
    // Goes to stderr, apart from the results on stdout, and tells which writer the figures belong
    // to.
    std::fprintf(stderr, "Six file: %s, %.1f MB, written by %s\n", qPrintable(path),
                 double(QFileInfo(path).size()) / 1e6, made ? "make_six.py" : "the bench's own writer");
    return path;
}

// --- The runs ----------------------------------------------------------------------------------

qint64 BareXmlPass(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return 0;
    QXmlStreamReader reader(&f);
    qint64 tokens = 0;
    // atEnd is also true after a parse error, so a malformed file ends the loop early with fewer
    // tokens.
    while (!reader.atEnd()) {
        reader.readNext();
        ++tokens;
    }
    return tokens;
}

// Seconds spent in each step, summed over the runs.
struct StepTimes {
    // Wall-clock seconds; the caller keeps one object for all its iterations and averages at the
    // end.
    double tables = 0, check = 0, import = 0;
};

// The three steps of the window, into a list of its own; the articles imported.
int ReadAndImport(const QString& path, int run, StepTimes& times) {
    using Clock = std::chrono::steady_clock;
    // Runs before the first clock reading, so the three step times leave it out, while the
    // caller's total includes it.
    ResetPriceListState();
    // The index here and session.slot below name the same slot and must agree. The run number
    // gives each import a list file of its own.
    PriceListFile[1] = Folder().filePath(QStringLiteral("Importato%1").arg(run));
    XmlImportSession session;
    session.slot = 1;
    ResetXmlImport(session);
    // Set after ResetXmlImport, so the reset cannot undo it.
    session.options.fileName = path;
    const auto t0 = Clock::now();
    RunReadTables(session);
    const auto t1 = Clock::now();
    RunXmlCheck(session);
    const auto t2 = Clock::now();
    const int imported = RunXmlImport(session);
    const auto t3 = Clock::now();
    times.tables += std::chrono::duration<double>(t1 - t0).count();
    times.check += std::chrono::duration<double>(t2 - t1).count();
    times.import += std::chrono::duration<double>(t3 - t2).count();
    benchmark::DoNotOptimize(session.preview.rowCount());
    return imported;
}

void BM_BareXmlPass(benchmark::State& state) {
    const QString& path = SixFile();
    qint64 tokens = 0;
    for (auto _ : state) tokens += BareXmlPass(path);
    state.SetBytesProcessed(std::int64_t(state.iterations()) * QFileInfo(path).size());
    // tokens is summed over the iterations, so it is divided back to the count of one pass.
    state.counters["tokens"] = double(tokens) / double(state.iterations());
}
BENCHMARK(BM_BareXmlPass)->Unit(benchmark::kMillisecond)->Iterations(3);

// The processor time of this process: the runs are single-threaded, so on a busy machine it
// compares them better than the time on the wall.
double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// Both in one iteration, so that the ratio compares like with like; the peak memory of the
// import against the file's size.
void BM_ReadAndImportAgainstBarePass(benchmark::State& state) {
    const QString& path = SixFile();
    ProgramFolder = Folder().path() + QLatin1Char('/');
    // Units of 1024 * 1024 bytes, to match the memory figures, which are kilobytes divided by
    // 1024; SixFile prints millions of bytes instead.
    const double fileMb = double(QFileInfo(path).size()) / (1024.0 * 1024.0);
    using Clock = std::chrono::steady_clock;
    double bare = 0, import = 0, bareCpu = 0, importCpu = 0, peakMb = 0, growthMb = 0;
    int imported = 0, run = 0;
    StepTimes steps;
    for (auto _ : state) {
        const double c0 = CpuSeconds();
        const auto t0 = Clock::now();
        BareXmlPass(path);
        const auto t1 = Clock::now();
        const double c1 = CpuSeconds();
        // Drops the list of the previous iteration before memory is read, so that it does not
        // raise the starting level.
        ResetPriceListState();
        const double before = StatusKb("VmRSS:");
        // Must come after the bare pass and right before the import; otherwise the peak read below
        // could be that of earlier work.
        ResetPeakMemory();
        // The clocks are read afresh, so the reset and the memory readings since c1 count for
        // neither side.
        const double c2 = CpuSeconds();
        const auto t2 = Clock::now();
        imported = ReadAndImport(path, ++run, steps);
        const auto t3 = Clock::now();
        const double c3 = CpuSeconds();
        bareCpu += c1 - c0;
        importCpu += c3 - c2;
        const double peak = StatusKb("VmHWM:");
        // Memory keeps the highest value of the iterations, whereas the times are summed.
        peakMb = std::max(peakMb, peak / 1024.0);
        growthMb = std::max(growthMb, (peak - before) / 1024.0);
        bare += std::chrono::duration<double>(t1 - t0).count();
        import += std::chrono::duration<double>(t3 - t2).count();
    }
    const auto avg = benchmark::Counter::kAvgIterations;
    state.counters["bare_pass_ms"] = benchmark::Counter(bare * 1000, avg);
    state.counters["read_import_ms"] = benchmark::Counter(import * 1000, avg);
    // A quotient of two sums over the same iterations, so it needs no averaging.
    state.counters["ratio_to_bare"] = import / bare;
    state.counters["cpu_ratio_to_bare"] = importCpu / bareCpu;
    state.counters["tables_ms"] = benchmark::Counter(steps.tables * 1000, avg);
    state.counters["check_ms"] = benchmark::Counter(steps.check * 1000, avg);
    state.counters["import_ms"] = benchmark::Counter(steps.import * 1000, avg);
    state.counters["file_MB"] = fileMb;
    state.counters["peak_MB"] = peakMb;
    state.counters["peak_growth_MB"] = growthMb;
    // Uses the peak of the whole process, not the growth: a 300 MB peak on a 100 MB file gives 3,
    // whatever was in use before.
    state.counters["peak_over_file"] = peakMb / fileMb;
    state.counters["articles"] = imported;
}
BENCHMARK(BM_ReadAndImportAgainstBarePass)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
