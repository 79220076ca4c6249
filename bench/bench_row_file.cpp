// Loading, computing and saving a document of 20 000 rows.
#include "core/paths.h"
#include "core/settings.h"
#include "estimating/row_file.h"
#include "estimating/row_model.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <random>

using namespace quib;

namespace {

// One generated document is saved to a temporary folder on first use, and each benchmark starts
// from that file. DocumentPath does this before the timed loops, so generating is never measured.
// Loading, computing and saving are timed apart, then together in BM_LoadComputeSave. The
// benchmarks that save write to names of their own, which leaves the shared document unchanged for
// the others.
constexpr int Rows = 20000;

RowFileHeader Header() {
    RowFileHeader header;
    header.PriceColumn = 0;
    header.PriceCode = 24;
    header.AmountCode = 12;
    header.QuantityCode = 10;
    header.PriceListPath = QStringLiteral("/listini/Regione 2024");
    return header;
}

// A generated document: runs of rows of one article, comments and factor texts of the usual
// lengths, a long comment now and then, prices only on the first row of a run.
RowList GeneratedRows() {
    // The draws below share one seeded sequence: adding, removing or reordering one changes the
    // rows that follow and makes earlier timings incomparable.
    std::mt19937 random(5);
    RowList rows;
    std::int32_t code = 0;
    for (int i = 0; i < Rows; ++i) {
        RowNode& node = AppendRowNode(rows);
        // One row in four on average starts a new article, so a run is about four rows long. With
        // code at 100 the row gets Code 101 and the text code 03.A.00100.
        if (random() % 4 == 0) ++code;
        node.Code = code + 1;
        node.AlphaCode = QStringLiteral("%1.A.%2")
                             .arg(code % 97, 2, 10, QLatin1Char('0'))
                             .arg(code, 5, 10, QLatin1Char('0'));
        // About a third of the rows, drawn at random, get price 0; the others take it from the
        // article, so code 120 gives 12.5 + 20 = 32.5.
        node.Price = random() % 3 == 0 ? 0.0 : 12.5 + code % 50;
        node.Factors = {double(1 + random() % 4), 0.5 + double(random() % 1000) / 100.0, 0,
                        double(random() % 300) / 100.0};
        SetRowNumberText(node, QString::number(node.Factors[0]));
        // The length is written as a product that gives the factor back: 3 becomes 1.5x2. The
        // third factor stays 0 and gets no text.
        SetRowLengthText(node, QStringLiteral("%1x2").arg(node.Factors[1] / 2));
        SetRowHeightText(node, QString::number(node.Factors[3]));
        QString comment = QStringLiteral("Vano %1 piano terra, parete nord è già misurata").arg(i);
        // The sentence is 45 characters plus the row number, so five copies make at most 5 * 50 =
        // 250 while i has five digits or fewer.
        if (i % 50 == 0) comment = comment.repeated(5).left(250);
        SetRowComment(node, comment);
        node.CategoryCode = 1000000 + (code % 20) * 1000;
        // Days stop at 28, so the date is valid in every month.
        node.MeasureDate = {std::uint16_t(1 + i % 28), std::uint16_t(1 + i % 12), 2024};
        node.LabourPercent = 25;
        node.SafetyPercent = 2.5f;
    }
    return rows;
}

QString DocumentPath() {
    static QTemporaryDir dir;
    static QString path;
    // An empty path marks the first call; later calls return the same file, which goes with the
    // static folder when the program ends.
    if (path.isEmpty()) {
        ProgramFolder = dir.path() + QLatin1Char('/');
        path = dir.filePath(QStringLiteral("Grande.c6d"));
        SaveRowFile(path, GeneratedRows(), Header());
    }
    return path;
}

void BM_LoadRowFile(benchmark::State& state) {
    const QString path = DocumentPath();
    RowList rows;
    for (auto _ : state) {
        RowFileHeader header = Header();
        LoadRowFile(path, rows, true, header);
        benchmark::DoNotOptimize(rows.front().Code);
    }
    state.counters["rows"] = double(rows.size());
    // The header counts as one more record, hence Rows + 1. The cast comes first so that the
    // product is worked out in 64 bits.
    state.SetBytesProcessed(std::int64_t(state.iterations()) * (Rows + 1) * RowFileRecordSize);
}
BENCHMARK(BM_LoadRowFile)->Unit(benchmark::kMillisecond);

void BM_ComputeAndSum(benchmark::State& state) {
    const QString path = DocumentPath();
    RowList rows;
    RowFileHeader header = Header();
    LoadRowFile(path, rows, true, header);
    for (auto _ : state) {
        ComputeRowQuantities(rows, true);
        double safety = 0, labour = 0;
        // The codes repeat those set in Header() for quantity, price and amount; change them
        // together.
        benchmark::DoNotOptimize(SumRowAmounts(rows, 10, 24, 12, safety, labour));
        NumberArticleRuns(rows);
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * Rows);
}
BENCHMARK(BM_ComputeAndSum)->Unit(benchmark::kMillisecond);

void BM_SaveRowFile(benchmark::State& state) {
    const QString path = DocumentPath();
    RowList rows;
    RowFileHeader header = Header();
    LoadRowFile(path, rows, true, header);
    const QString target = path + QStringLiteral("2");
    for (auto _ : state) benchmark::DoNotOptimize(SaveRowFile(target, rows, header));
    state.SetBytesProcessed(std::int64_t(state.iterations()) * (Rows + 1) * RowFileRecordSize);
}
BENCHMARK(BM_SaveRowFile)->Unit(benchmark::kMillisecond);

// What opening, recomputing and saving a document costs the user, in one go.
void BM_LoadComputeSave(benchmark::State& state) {
    const QString path = DocumentPath();
    const QString target = path + QStringLiteral("3");
    // QFile::copy does not overwrite, and the library may call this function several times to
    // settle the iteration count, so the earlier copy has to go first.
    QFile::remove(target);
    QFile::copy(path, target);
    RowList rows;
    for (auto _ : state) {
        RowFileHeader header = Header();
        LoadRowFile(target, rows, true, header);
        ComputeRowQuantities(rows, true);
        double safety = 0, labour = 0;
        benchmark::DoNotOptimize(
            SumRowAmounts(rows, header.QuantityCode, header.PriceCode, header.AmountCode, safety, labour));
        // Saved over the file just loaded, so each iteration reads what the one before it wrote.
        SaveRowFile(target, rows, header);
    }
    state.counters["rows"] = double(rows.size());
}
BENCHMARK(BM_LoadComputeSave)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
