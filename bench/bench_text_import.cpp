// Importing a generated csv of 100 000 articles into an empty price list, beside reading the
// same file's bytes and streaming its lines.
#include "core/documents.h"
#include "core/paths.h"
#include "core/scratch_notes.h"
#include "core/text_grid.h"
#include "pricelists/price_list.h"
#include "pricelists/text_import.h"
#include "pricelists/text_import_options.h"
#include "pricelists/unit_conversion.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <random>

using namespace quib;

namespace {

// Builds one semicolon-separated csv in a temporary folder and times three jobs over it: loading
// its bytes, walking its lines, and running the text import into price list slot 1. SourcePath
// writes the file on its first call and returns the same path afterwards, and each benchmark calls
// it ahead of its loop, so the writing is not timed. The two plain reads show how much of the
// import's time goes to input alone.
constexpr int Articles = 100000;

// Created on first use and deleted with its contents when the static is destroyed at exit.
QTemporaryDir& Folder() {
    static QTemporaryDir dir;
    return dir;
}

// A csv as price lists are published: code, description (some quoted over two lines), unit,
// price, labour share.
const QString& SourcePath() {
    static QString path;
    if (!path.isEmpty()) return path;
    // Set on the first call only, so it is in place before a benchmark loads or imports a list.
    ProgramFolder = Folder().path() + QLatin1Char('/');
    path = Folder().filePath(QStringLiteral("prezzario.csv"));
    const QList<QByteArray> words = {"Scavo",    "di",      "sbancamento", "eseguito", "con",     "mezzi",
                                     "meccanici", "compreso", "l'onere",   "del",      "carico", "calcestruzzo",
                                     "armato",   "per",     "fondazioni",  "in",       "opera",   "\"\"tipo\"\""};
    const QList<QByteArray> units = {"mc", "mq", "m", "kg", "cad", "%"};
    // A fixed seed, so that each run of the program measures the same text.
    std::mt19937 random(11);
    QByteArray text = "\"Codice\";\"Descrizione\";\"U.M.\";\"Prezzo\";\"M.O.\"\r\n";
    for (int i = 1; i <= Articles; ++i) {
        QByteArray description;
        const int count = 12 + int(random() % 40);
        for (int w = 0; w < count; ++w) {
            description += words[int(random() % words.size())];
            // Every tenth article breaks its quoted description near the middle, so the 100 000
            // articles and the header take 110 001 lines.
            description += (w == count / 2 && i % 10 == 0) ? "\r\n" : " ";
        }
        // Article 1234 gets code 12.34, unit cad (1234 % 6 = 4), price 237,34 with a decimal
        // comma, and labour share 34.
        text += "\"" + QByteArray::number(i / 100) + "." + QByteArray::number(i % 100) + "\";\"" + description +
                "\";\"" + units[i % units.size()] + "\";\"" + QByteArray::number(i % 997) + "," +
                QByteArray::number(i % 100) + "\";\"" + QByteArray::number(i % 60) + "\"\r\n";
    }
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) f.write(text);
    return path;
}

void BM_ReadBytes(benchmark::State& state) {
    const QString path = SourcePath();
    for (auto _ : state) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) state.SkipWithError("no source");
        QByteArray bytes = f.readAll();
        benchmark::DoNotOptimize(bytes.data());
        state.counters["MB"] = double(bytes.size()) / 1e6;
    }
}
BENCHMARK(BM_ReadBytes)->Unit(benchmark::kMillisecond);

void BM_StreamLines(benchmark::State& state) {
    const QString path = SourcePath();
    // Scanned once outside the loop, so only the reader is timed here; the import below times its
    // scan as well.
    const SourceFileInfo info = ScanSourceFile(path);
    for (auto _ : state) {
        SourceLineReader reader;
        reader.open(path, info.encoding);
        qint64 chars = 0;
        while (!reader.atEnd()) chars += reader.next().size();
        benchmark::DoNotOptimize(chars);
    }
}
BENCHMARK(BM_StreamLines)->Unit(benchmark::kMillisecond);

// The run as the window starts it (the file scanned, then read once), into an empty list.
void BM_ImportCsv(benchmark::State& state) {
    const QString path = SourcePath();
    const bool importing = state.range(0) != 0;
    int run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString list = Folder().filePath(QStringLiteral("Importato%1").arg(run++));
        LoadPriceList(list, 1);
        TextImportOptions o;
        o.CsvFile = true;
        // The descriptions hold line breaks and doubled quotes, which belong to one field only if
        // the quote is known as the qualifier.
        o.Qualifier = QualifierDoubleQuote;
        o.Delimiter = 3;
        o.SkipFirstLines = true;
        o.ImportArticles = importing;
        TextGrid units;
        ResetUnitConversionTable(units);
        state.ResumeTiming();
        const SourceFileInfo info = ScanSourceFile(path);
        SourceLineReader reader;
        reader.open(path, info.encoding);
        const TextImportResult r =
            RunTextImportFrom(reader, info.lines, path, o, units, 1, ScratchNotesPath());
        state.PauseTiming();
        if (r.articles != Articles) state.SkipWithError("not every article was read");
        state.counters["articles"] = r.articles;
        // The second argument counts again from Importato0, so the files of the first must be gone
        // for its lists to start empty.
        for (const char* ext : {"k7y", "e7p", "d7s", "d7t"}) QFile::remove(list + QLatin1Char('.') + QLatin1String(ext));
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ImportCsv)->Arg(0)->Arg(1)->ArgNames({"import"})->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
