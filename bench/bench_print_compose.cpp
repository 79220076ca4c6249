// Composing and paginating a document of 20 000 rows on the page bitmap, as a bill is: each
// article a heading of a few wrapped (justified) description lines in the description font,
// its measurement lines, a "Sommano" line with its rule and the running total carried from
// page to page; then one page drawn from the lines, and the whole document as an export file.
#include "core/paths.h"
#include "core/rounding.h"
#include "core/settings.h"
#include "prints/bill_print_engine.h"
#include "printing/export_table.h"
#include "printing/print_kinds.h"
#include "printing/print_layout.h"

#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <random>

using namespace quib;

namespace {

// A seeded generator makes the articles, Compose runs them through a BillPrintEngine, and three
// benchmarks time different stages of that path. Compose fills engine.BillLines article by
// article; the drawing and export benchmarks call it before their timed loop and then work from
// its result. Much of the state is global: PrintPageCount, PrintLayout, PrintDocumentKind and
// ExportTable. main therefore has to create the Qt application and set the program folder and the
// layout before any benchmark runs.
constexpr int Rows = 20000;
// Rows counts measurement lines only: 20000 / 5 gives 4000 articles, and heading and total lines
// come on top. Keep Rows a multiple of this, or the division in Articles drops the remainder and
// the items counter overstates the work.
constexpr int RowsPerArticle = 5;

struct Article {
    QString Description;
    QString Code;
};

// The fixed seed gives the same texts on every run, so timings stay comparable. A description has
// 25 to 64 words.
std::vector<Article> Articles() {
    static const QStringList words = {
        "scavo",      "a",        "sezione",    "obbligata", "eseguito",  "con",       "mezzi",      "meccanici",
        "compreso",   "il",       "carico",     "trasporto", "e",         "scarico",   "dei",        "materiali",
        "di",         "risulta",  "fino",       "qualsiasi", "distanza",  "calcestruzzo", "armato", "per",
        "fondazioni", "getto",    "vibrato",    "casseforme", "ferro",    "tondo",     "più",        "già"};
    std::mt19937 random(11);
    std::vector<Article> articles;
    for (int a = 0; a < Rows / RowsPerArticle; ++a) {
        QString text;
        const int count = 25 + int(random() % 40);
        for (int w = 0; w < count; ++w) text += words.at(int(random() % words.size())) + QLatin1Char(' ');
        // Each word leaves a space behind it, so the text is trimmed before the full stop goes on.
        // Article 100 gets the code A.3.100, since 100 % 97 is 3.
        articles.push_back({text.trimmed() + QLatin1Char('.'), QStringLiteral("A.%1.%2").arg(a % 97).arg(a)});
    }
    return articles;
}

void Compose(BillPrintEngine& engine, const std::vector<Article>& articles) {
    engine.CarryForward = true;
    engine.BeginComposition();
    int item = 0;
    for (const Article& article : articles) {
        ++item;
        // The heading: description lines in the description font, justified.
        engine.Device.ApplyPrintFont(PrintLayout.DescriptionFont, true);
        QString text = article.Description;
        bool first = true;
        while (!text.isEmpty()) {
            QString line;
            Tallinea alignment = Asx;
            // The cut must take the piece it returns off the front of text, as the loop ends only
            // when text is empty.
            engine.CutPrintLine(text, true, CutColumn::Description, line, alignment);
            engine.AdvanceLine();
            std::array<QString, 9> columns;
            if (first) {
                columns[0] = QString::number(item);
                columns[1] = article.Code;
            }
            first = false;
            engine.AddBillLine(columns, line, LineNormal, alignment);
        }
        // Line cutting depends on the font in use, so each article sets the description font at
        // its top and returns to the default one here.
        engine.Device.ApplyPrintFont(PrintLayout.DefaultFont, false);
        // The measurement lines.
        double quantity = 0;
        for (int r = 0; r < RowsPerArticle; ++r) {
            // The printed factors multiply out to q: for r = 1, 2 times 2.5 gives 5.
            const double q = 2.5 * (r + 1);
            quantity += q;
            engine.AdvanceLine();
            std::array<QString, 9> columns;
            columns[2] = FormatNumber(Settings.RoundBillQuantities, true, 2);
            columns[3] = FormatNumber(Settings.RoundBillQuantities, true, 1.25 * (r + 1));
            columns[6] = FormatNumber(Settings.RoundBillQuantities, true, q);
            engine.AddBillLine(columns, QStringLiteral("piano terra, vano %1").arg(r + 1), LineNormal, Adx);
        }
        engine.RuleUnderValues();
        const double price = 12.34;
        // The five quantities add up to 2.5 * 15 = 37.5, so the amount before rounding is 37.5 *
        // 12.34 = 462.75.
        const double amount = RoundByCode(Settings.RoundBillAmounts, quantity * price);
        engine.AdvanceLine();
        std::array<QString, 9> columns;
        columns[6] = FormatNumber(Settings.RoundBillQuantities, true, quantity);
        columns[7] = FormatNumber(Settings.RoundBillPrices, true, price);
        columns[8] = FormatNumber(Settings.RoundBillAmounts, true, amount);
        engine.AddBillLine(columns, QStringLiteral("Sommano mc"), LineNormal, Adx);
        // Added only after the article's own total line is placed, so a page change before that
        // line does not count an amount not yet printed.
        engine.RunningTotal += amount;
        engine.RuleUnderAll();
    }
    engine.PageFooter(true);
    engine.NotesAt(2);
    engine.AddEndSignatures();
    engine.FinishComposition();
}

void BM_ComposeAndPaginate(benchmark::State& state) {
    // Made outside the timed loop, so that only composing is measured.
    const std::vector<Article> articles = Articles();
    BillPrintEngine engine;
    for (auto _ : state) {
        Compose(engine, articles);
        benchmark::DoNotOptimize(engine.BillLines.size());
    }
    state.counters["pages"] = PrintPageCount;
    state.counters["lines"] = double(engine.BillLines.size());
    state.SetItemsProcessed(state.iterations() * Rows);
}

void BM_DrawOnePage(benchmark::State& state) {
    BillPrintEngine engine;
    Compose(engine, Articles());
    // A page from the middle of the document; PrintPageCount is valid only once Compose has run.
    const int page = PrintPageCount / 2;
    for (auto _ : state) engine.DrawPage(page);
}

void BM_ExportDocument(benchmark::State& state) {
    BillPrintEngine engine;
    Compose(engine, Articles());
    std::array<QString, 10> heads = {QStringLiteral("L  A  V  O  R  I")};
    ExportSettings settings;
    settings.Delimiter = ExportCsvDelimiter;
    settings.AnyLength = true;
    qint64 bytes = 0;
    for (auto _ : state) {
        // Both steps are timed: filling the global ExportTable from the lines, then turning it
        // into the file's bytes, of which only the size is kept.
        FillExportFromBillLines(engine.BillLines, PrintLayout.ColumnPrintFlags, 2, heads);
        bytes = ExportFileBytes(ExportTable, settings).size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["bytes"] = double(bytes);
}

}  // namespace

BENCHMARK(BM_ComposeAndPaginate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawOnePage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportDocument)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // Qt reads the platform name when the application object is constructed, so this must come
    // first; offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir folder;
    ProgramFolder = folder.path() + QLatin1Char('/');
    PrintDocumentKind = 0;
    // The document kind is set before the defaults are taken, and the signatures switched on
    // after, or the defaults could overwrite them.
    SetDefaultPrintLayout();
    PrintLayout.PrintEndSignatures = true;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
