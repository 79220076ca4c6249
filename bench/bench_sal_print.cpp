// The SAL of the 20 000-row job, its articles recurring all over the book, composed from the
// job on disk (works data, rows, price lists, layout). Goal: within 1.5 times the measurement
// book of the same rows, composed in the same run (the baseline): gathering a group's rows
// from anywhere in the book must cost about what the book's walk in order costs.
// The counters are seconds of processor time; sal_over_book is the ratio of the two.
#include "gui_benchmark_main.h"
#include "accounting/accounting_state.h"
#include "estimating/book_rows.h"
#include "accounting/works_data_file.h"
#include "core/documents.h"
#include "core/last_session.h"
#include "core/paths.h"
#include "core/settings.h"
#include "estimating/row_file.h"
#include "prints/accounting_print.h"
#include "printing/print_kinds.h"
#include "printing/print_layout.h"
#include "job_fixture.h"

#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <ctime>

using namespace quib;

namespace {

double SalCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// A book whose rows are all measured within SAL 1 (2024); the article changes on about one
// row in four and any of the 3 000 comes back many times across the book.
void WriteSalJob(const QString& folder) {
    const bench::JobArticles articles = bench::MakeJobArticles(true);
    RowList rows = bench::MakeJobRows(articles, 4);
    int i = 0;
    for (RowNode& row : rows) {
        row.MeasureDate.Day = std::uint16_t(1 + i % 28);
        row.MeasureDate.Month = std::uint16_t(1 + (i / 28) % 12);
        row.MeasureDate.Year = 2024;
        ++i;
    }
    const QString book = bench::WriteJob(folder, QStringLiteral("Lavori"), QStringLiteral("L6d"), articles, rows);
    SelectMeasurementBook(book);
    ResetWorksData();
    SalTable[1].SGG = 31;
    SalTable[1].SMM = 12;
    SalTable[1].SAA = 2024;
    SaveWorksData();
}

double Compose(int kind, int& pages) {
    PrintDocumentKind = kind;
    CurrentSalNumber = 1;
    AccountingPrintEngine engine;
    const double start = SalCpuSeconds();
    const bool composed = ComposeAccountingDocument(engine);
    const double seconds = SalCpuSeconds() - start;
    pages = composed ? PrintPageCount : 0;
    FreeBookRows();
    return composed ? seconds : -1;
}

void BM_SalCompose(benchmark::State& state) {
    QTemporaryDir dir;
    ProgramFolder = dir.path() + QLatin1Char('/');
    Settings.AllJobsInWorkingFolder = false;
    WriteSalJob(dir.path());
    // Both with their measurement lines and amounts.
    for (int kind : {30, 31}) {
        PrintDocumentKind = kind;
        SetDefaultPrintLayout();
        PrintLayout.OptionFlags[0] = false;  // "solo Somme"
        if (kind == 30) PrintLayout.OptionFlags[8] = false;  // "Senza Importi"
        SavePrintLayout(LayoutTarget::L);
    }
    AccountingPrintAllItems = true;

    double bookSeconds = 0;
    double salSeconds = 0;
    int bookPages = 0;
    int salPages = 0;
    for (auto _ : state) {
        const double book = Compose(30, bookPages);
        const double sal = Compose(31, salPages);
        if (book < 0 || sal < 0) state.SkipWithError("not composed");
        bookSeconds += book;
        salSeconds += sal;
    }
    const double runs = double(state.iterations());
    state.counters["book_pages"] = bookPages;
    state.counters["sal_pages"] = salPages;
    state.counters["book_s"] = bookSeconds / runs;
    state.counters["sal_s"] = salSeconds / runs;
    state.counters["sal_over_book"] = bookSeconds > 0 ? salSeconds / bookSeconds : 0;
}

}  // namespace

BENCHMARK(BM_SalCompose)->Unit(benchmark::kMillisecond)->Iterations(1);

QUIB_GUI_BENCHMARK_MAIN()
