// The measurement book of 20 000 rows printed for its SAL: composed from the job on disk
// (works data, rows, price lists, layout) and written to a PDF file. Goal: within 1.25 times
// the bill of the same rows, composed and written in the same run (the baseline).
// The counters are seconds of processor time; book_over_bill is the ratio of the two.
#include "gui_benchmark_main.h"
#include "accounting/accounting_state.h"
#include "estimating/book_rows.h"
#include "accounting/works_data_file.h"
#include "core/documents.h"
#include "core/paths.h"
#include "core/settings.h"
#include "estimating/bill_document.h"
#include "estimating/row_file.h"
#include "prints/accounting_print.h"
#include "prints/bill_preview.h"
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

// The same rows as a bill and as a book whose rows are all measured within SAL 1 (2024).
void WriteJob(const QString& folder) {
    const bench::JobArticles articles = bench::MakeJobArticles(true);
    RowList rows = bench::MakeJobRows(articles, 4);
    const QString bill = bench::WriteJob(folder, QStringLiteral("Lavoro"), QStringLiteral("c6d"), articles, rows);
    int i = 0;
    for (RowNode& row : rows) {
        row.MeasureDate.Day = std::uint16_t(1 + i % 28);
        row.MeasureDate.Month = std::uint16_t(1 + (i / 28) % 12);
        row.MeasureDate.Year = 2024;
        ++i;
    }
    const QString book = bench::WriteJob(folder, QStringLiteral("Lavori"), QStringLiteral("L6d"), articles, rows);
    SetCurrentBill(bill);
    SelectMeasurementBook(book);
    ResetWorksData();
    SalTable[1].SGG = 31;
    SalTable[1].SMM = 12;
    SalTable[1].SAA = 2024;
    SaveWorksData();
}

void BM_BookToPdf(benchmark::State& state) {
    QTemporaryDir dir;
    ProgramFolder = dir.path() + QLatin1Char('/');
    Settings.AllJobsInWorkingFolder = false;
    // Two jobs of their own: the bill's print must not take the book's name, nor the other way.
    Settings.OpenSameJobInBoth = false;
    WriteJob(dir.path());
    // The book with its amounts, as the bill has them.
    PrintDocumentKind = 30;
    SetDefaultPrintLayout();
    PrintLayout.OptionFlags[8] = false;
    SavePrintLayout(LayoutTarget::L);
    PrintDocumentKind = 0;
    SetDefaultPrintLayout();
    SavePrintLayout(LayoutTarget::L);
    const QString billPdf = dir.path() + QStringLiteral("/Lavoro_Cmet.pdf");
    const QString bookPdf = dir.path() + QStringLiteral("/Lavori_Lmis.pdf");

    double billSeconds = 0;
    double bookSeconds = 0;
    int billPages = 0;
    int bookPages = 0;
    for (auto _ : state) {
        {
            EstimatePrintEngine engine;
            const double start = CpuSeconds();
            if (!ComposeBillDocument(engine, 0) || !WritePagesToPdf(engine, billPdf, 1, PrintPageCount))
                state.SkipWithError("bill not printed");
            billSeconds += CpuSeconds() - start;
            billPages = PrintPageCount;
        }
        {
            PrintDocumentKind = 30;
            CurrentSalNumber = 1;
            AccountingPrintEngine engine;
            const double start = CpuSeconds();
            if (!ComposeAccountingDocument(engine) || !WritePagesToPdf(engine, bookPdf, 1, PrintPageCount))
                state.SkipWithError("book not printed");
            bookSeconds += CpuSeconds() - start;
            bookPages = PrintPageCount;
            FreeBookRows();
        }
    }
    const double runs = double(state.iterations());
    state.counters["bill_pages"] = billPages;
    state.counters["book_pages"] = bookPages;
    state.counters["bill_s"] = billSeconds / runs;
    state.counters["book_s"] = bookSeconds / runs;
    state.counters["book_over_bill"] = billSeconds > 0 ? bookSeconds / billSeconds : 0;
}

}  // namespace

BENCHMARK(BM_BookToPdf)->Unit(benchmark::kMillisecond)->Iterations(1);

QUIB_GUI_BENCHMARK_MAIN()
