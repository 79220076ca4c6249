// The detail update at size: a bill of 20 000 rows updated from a reference list of 100 000
// articles (every row looked up by both codes, its article record read, the price, the three
// category levels and both shares taken, the row file written), against loading and saving
// the same bill alone in the same run. Goal: within 3 times the load and save.
#include "bench_timing.h"
#include "core/documents.h"
#include "core/paths.h"
#include "core/settings.h"
#include "estimating/bill_document.h"
#include "estimating/bill_state.h"
#include "estimating/detail_update.h"
#include "estimating/row_file.h"
#include "estimating/bill_fixture.h"  // from tests/
#include "list_fixture.h"
#include "pricelists/price_list.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <random>

using namespace quib;

namespace {

constexpr int Rows = 20000;
constexpr int ReferenceArticles = 100000;

struct Job {
    QTemporaryDir dir;
    QString bill;
    Job() {
        ProgramFolder = dir.path() + QLatin1Char('/');
        Settings.AllJobsInWorkingFolder = false;
        Settings.UseLocalRounding = true;
        const QString reference = dir.path() + QStringLiteral("/Regionale");
        bill = dir.path() + QStringLiteral("/Lavoro");
        bench::WriteGeneratedList(reference, ReferenceArticles);
        bench::WriteGeneratedList(bill, 3000);
        // Rows in runs of one article, spread over the whole list, as the list's codes name it.
        std::mt19937 random(11);
        RowList rows;
        int article = 1;
        for (int i = 0; i < Rows; ++i) {
            if (random() % 3 == 0) article = 1 + int(random() % ReferenceArticles);
            RowNode row = test::FixtureRow(
                article,
                QStringLiteral("%1.A.%2").arg(article % 97, 2, 10, QLatin1Char('0')).arg(article, 6, 10, QLatin1Char('0')).toUtf8().constData(),
                {QString::number(1 + random() % 4), QStringLiteral("%1,5").arg(random() % 9)},
                i % 5 == 0 ? QStringLiteral("Vano %1 piano terra").arg(i) : QString(), 10);
            rows.push_back(row);
        }
        SaveRowFile(bill + QStringLiteral(".c6d"), rows, test::FixtureHeader(reference));
        // The lists as a run has them once the bill was opened.
        BillFile = bill;
        LoadBillRows(true);
        FreeBillRows();
    }
};

void LoadAndSave() {
    LoadBillRows(true);
    SaveBillRows();
    benchmark::DoNotOptimize(BillRows.size());
}

void BM_DetailUpdate(benchmark::State& state) {
    Job job;
    DetailUpdateChoice choice = BeginDetailUpdate(DetailBill, 1);
    choice.Document = job.bill;
    choice.PriceBox = 0;
    choice.WorkBody = choice.Category = choice.SubCategory = true;
    choice.Labour = choice.Safety = true;
    const auto update = [&] { benchmark::DoNotOptimize(RunDetailUpdate(choice)); };
    for (auto _ : state) update();
    state.counters["rows"] = double(BillRows.size());
    // Rows that took their article's price (the generated records hold none: 0, not 10).
    int updatedRows = 0;
    LoadBillRows(true);
    for (const RowNode& row : BillRows) updatedRows += row.Price == 0 ? 1 : 0;
    state.counters["updated_rows"] = updatedRows;
    const double updated = bench::MedianMilliseconds(5, update);
    const double baseline = bench::MedianMilliseconds(5, LoadAndSave);
    state.counters["update_ms"] = updated;
    state.counters["load_save_ms"] = baseline;
    state.counters["ratio"] = updated / baseline;
}

}  // namespace

BENCHMARK(BM_DetailUpdate)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
