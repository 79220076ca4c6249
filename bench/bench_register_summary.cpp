// The register summary of SAL 3 of the 20 000-row job spread over three SALs (January to April,
// May to August, September to December 2024), composed from the job on disk. Goal: within 1.5
// times the register of the same SAL, composed in the same run (the baseline). The counters
// are seconds of processor time; summary_over_register is the ratio of the two. The summary
// lists the rows of all three SALs, the register those of SAL 3 only: per_page_ratio compares
// the two per page composed.
#include "gui_benchmark_main.h"
#include "accounting/accounting_state.h"
#include "estimating/book_rows.h"
#include "accounting/works_data_file.h"
#include "core/documents.h"
#include "core/paths.h"
#include "core/settings.h"
#include "prints/accounting_print.h"
#include "prints/estimate_print.h"
#include "printing/print_kinds.h"
#include "printing/print_layout.h"
#include "job_fixture.h"

#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <ctime>

using namespace quib;

namespace {

double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

void DateSal(int n, int day, int month) {
    SalTable[n].SGG = std::uint16_t(day);
    SalTable[n].SMM = std::uint16_t(month);
    SalTable[n].SAA = 2024;
}

void WriteJob(const QString& folder) {
    const bench::JobArticles articles = bench::MakeJobArticles(true);
    RowList rows = bench::MakeJobRows(articles, 4);
    int i = 0;
    for (RowNode& row : rows) {
        row.MeasureDate.Day = std::uint16_t(1 + i % 28);
        row.MeasureDate.Month = std::uint16_t(1 + (i / 28) % 12);
        row.MeasureDate.Year = 2024;
        row.RegisterPage = 1 + i / 40;
        ++i;
    }
    const QString book = bench::WriteJob(folder, QStringLiteral("Lavori"), QStringLiteral("L6d"), articles, rows);
    SelectMeasurementBook(book);
    ResetWorksData();
    DateSal(1, 30, 4);
    DateSal(2, 31, 8);
    DateSal(3, 31, 12);
    SaveWorksData();
}

// Composes the document of the kind for SAL 3; the seconds it took.
double Compose(int kind, int& pages, benchmark::State& state) {
    PrintDocumentKind = kind;
    CurrentSalNumber = 3;
    AccountingPrintEngine engine;
    const double start = CpuSeconds();
    if (!ComposeAccountingDocument(engine)) state.SkipWithError("not composed");
    const double seconds = CpuSeconds() - start;
    pages = PrintPageCount;
    FreeBookRows();
    return seconds;
}

void BM_RegisterSummary(benchmark::State& state) {
    QTemporaryDir dir;
    ProgramFolder = dir.path() + QLatin1Char('/');
    Settings.AllJobsInWorkingFolder = false;
    WriteJob(dir.path());
    for (int kind : {33, 34}) {
        PrintDocumentKind = kind;
        SetDefaultPrintLayout();
        SavePrintLayout(LayoutTarget::L);
    }
    double registerSeconds = 0;
    double summarySeconds = 0;
    int registerPages = 0;
    int summaryPages = 0;
    for (auto _ : state) {
        registerSeconds += Compose(33, registerPages, state);
        summarySeconds += Compose(34, summaryPages, state);
    }
    const double runs = double(state.iterations());
    state.counters["register_pages"] = registerPages;
    state.counters["summary_pages"] = summaryPages;
    state.counters["register_s"] = registerSeconds / runs;
    state.counters["summary_s"] = summarySeconds / runs;
    state.counters["summary_over_register"] = registerSeconds > 0 ? summarySeconds / registerSeconds : 0;
    state.counters["per_page_ratio"] = registerSeconds > 0 && summaryPages > 0
                                           ? (summarySeconds / summaryPages) / (registerSeconds / registerPages)
                                           : 0;
}

}  // namespace

BENCHMARK(BM_RegisterSummary)->Unit(benchmark::kMillisecond)->Iterations(1);

QUIB_GUI_BENCHMARK_MAIN()
