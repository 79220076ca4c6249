// The register summary (kind 34) and the summaries of the book by work body, category and
// sub-category (kinds 36 to 38), on the accounting engine's lines, carry lines and page
// furniture.
//
// The register summary lists every article measured up to SAL n (once in each section when it
// is measured both "a misura" and "a corpo"), its rows SAL by SAL, so that quantities and
// amounts add up over the SALs; each SAL closes with "Totale al S.A.L. k" (the earlier ones
// only with "S.A.L. precedenti"), which repeats what its lines printed. Each line's amount joins
// the carry total on the page that prints it, so a page ending inside an article carries the
// lines above it; SAL n's total only settles a rounding difference, if any. Its lines are
// the book groups' figures: "solo Somme" prints a line for each group, and the rows of a group
// add up to its amount.
//
// A category summary sums every book row, whatever its SAL, at the level of its kind.
#include "prints/accounting_print_engine.h"
#include "prints/estimate_print_internal.h"

#include "accounting/accounting_state.h"
#include "core/dates.h"
#include "core/rounding.h"
#include "core/settings.h"
#include "core/text.h"
#include "estimating/book_amounts.h"
#include "estimating/book_rows.h"
#include "pricelists/article_lookup.h"
#include "pricelists/categories.h"
#include "printing/print_layout.h"
#include "prints/print_categories.h"

#include <QHash>

#include <unordered_map>
#include <utility>
#include <vector>

namespace quib {

using namespace estimate_print;

// --- Options, columns and heads ---------------------------------------------------------------

void AccountingPrintEngine::SetSummaryHeads() {
    if (Kind == 34) {
        HeadTexts = {QString::fromLatin1(BookHeadDescription), QStringLiteral("N."), QStringLiteral("Art."), QString(),
                     QStringLiteral("Reg."), QStringLiteral("Quantita'"), QStringLiteral("Prezzo"),
                     QStringLiteral("Importo"), QString(), QString()};
        LowerHeadTexts = {QString(), QStringLiteral("ord"), QStringLiteral("El."), QString(), QStringLiteral("cont"),
                          QString(), QStringLiteral("unitario"), QString(), QString(), QString()};
        return;
    }
    HeadTexts = {QString::fromLatin1(CategorySummaryHeadDescription), QStringLiteral("N."), QStringLiteral("Cod."),
                 QString(), QString(), QString(), QString(), QString(), QStringLiteral("%"), QStringLiteral("Importo")};
    LowerHeadTexts = {};
}

// The dialog's lists name only the columns a summary has; the table has nine. Done once per
// build, before the passes that lay the columns out.
void AccountingPrintEngine::MapSummaryColumns() {
    auto& column = PrintLayout.ColumnPrintFlags;
    if (Kind == 34) {
        // "Numero d'ordine", "Codice articolo", "Reg.Cont.", "Quantità", "Prezzo Unitario",
        // "Importo": columns 1, 2, 4, 5, 6, 7.
        const auto listed = column;
        column.fill(false);
        column[0] = listed[0];
        column[1] = listed[1];
        for (std::size_t i = 2; i <= 5; ++i) column[i + 1] = listed[i];
        return;
    }
    // "Numero d'ordine", "Codice categoria", "Percentuale", "Importo": columns 1, 2, 8, 9.
    const auto& option = PrintLayout.OptionFlags;
    column.fill(false);
    column[0] = option[0];
    column[1] = option[1];
    column[7] = option[2];
    column[8] = option[3];
}

void AccountingPrintEngine::NormaliseSummaryOptions() {
    PrintLayoutRecord& l = PrintLayout;
    const auto& option = l.OptionFlags;
    const auto& column = l.ColumnPrintFlags;
    OnlySums = Formulas = Comments = CodeInDescription = CategoryCodes = CategoryNames = false;
    NegativeSums = LabourLines = WithoutAmounts = PreviousTotalLine = false;
    LumpSumAmounts = LumpSumPercentages = LumpSumPartials = false;
    RegisterSummaryPrevious = false;
    if (IsCategorySummaryKind(Kind)) {
        // Carry lines are always on.
        CarryForward = column[7] || column[8];
        return;
    }
    ReadArticleOptions();
    RegisterSummaryPrevious = option[7];
    LabourLines = option[8];
    const bool sections = l.HighlightLumpSum;
    LumpSumAmounts = sections && option[9];
    LumpSumPercentages = sections && option[10];
    LumpSumPartials = sections && option[11];
    CarryForward = option[6] && (column[6] || column[8]);
}

std::size_t AccountingPrintEngine::AmountColumnIndex() const {
    switch (Kind) {
    case 31: return 5;
    case 33: return 7;
    case 34: return 6;
    default: return 8;
    }
}

void AccountingPrintEngine::DrawBillLine(const RigaStCmet& line) {
    if (!IsCategorySummaryKind(Kind) || line.Scol[7].isEmpty() || !PrintLayout.ColumnPrintFlags[7]) {
        BillPrintEngine::DrawBillLine(line);
        return;
    }
    RigaStCmet rest = line;
    rest.Scol[7].clear();
    BillPrintEngine::DrawBillLine(rest);
    Device.SetTextColour(PrintLayout.NegativeColour);
    const auto cell = TableColumnSpan(8);
    Device.DrawTextInCell(cell.first, y1, cell.second, y2, line.Scol[7], Act);
    Device.SetTextColour(line.Colore);
}

// --- The register summary ---------------------------------------------------------------------

namespace {

// The SAL a row measured on the packed date belongs to: the first of SALs 1 to 49 dated on
// or after it, else 50.
int SalOfKey(std::int32_t key, const std::array<std::int32_t, SalCount + 1>& salKeys) {
    for (int k = 1; k < SalCount; ++k)
        if (salKeys[std::size_t(k)] >= key) return k;
    return SalCount;
}

struct RegisterSummaryArticle {
    std::vector<RowNode*> rows;  // in list order
    std::vector<int> sals;       // the SAL of each row
};

}  // namespace

void AccountingPrintEngine::BuildRegisterSummaryPages() {
    // The groups of the rows in the book's order, before the print sorts them.
    Groups = NumberBookGroups(BookRows);
    const BookOrder bookOrder = BeginBookDocument();
    const int n = SalNumber;
    std::array<std::int32_t, SalCount + 1> salKeys{};
    for (int k = 1; k <= SalCount; ++k) salKeys[std::size_t(k)] = SalPackedDate(k);
    const std::int32_t upper = salKeys[std::size_t(n)];

    // Each article's rows gathered in one pass, articles in the order of their first row; a
    // row without codes is an article by itself. An article measured both "a misura" and "a
    // corpo" is listed once in each section.
    std::vector<RegisterSummaryArticle> articles;
    QHash<QString, std::size_t> byCodes;
    for (RowNode& row : BookRows) {
        const std::int32_t key = PackDate(row.MeasureDate.Day, row.MeasureDate.Month, row.MeasureDate.Year);
        if (key <= 0 || key > upper || !InPrintItemRange(row.OrderNumber)) continue;
        std::size_t at = articles.size();
        if (RowHasArticleCode(row.Code, row.AlphaCode)) {
            const QString codes = QString::number(row.Code) + QChar(0x1F) + (row.LumpSum != 0 ? u'S' : u'N') +
                                  QChar(0x1F) + row.AlphaCode;
            const auto found = byCodes.constFind(codes);
            if (found != byCodes.constEnd())
                at = *found;
            else
                byCodes.insert(codes, at);
        }
        if (at == articles.size()) articles.emplace_back();
        articles[at].rows.push_back(&row);
        articles[at].sals.push_back(SalOfKey(key, salKeys));
    }

    int ordinal = 0;
    for (const RegisterSummaryArticle& article : articles) {
        std::vector<RowNode*> rows;
        bool headed = false;
        bool printedSince = false;
        summaryGroupQuantity_.clear();
        summaryArticleCarried_ = 0;
        for (int k = 1; k <= n; ++k) {
            rows.clear();
            for (std::size_t i = 0; i < article.rows.size(); ++i)
                if (article.sals[i] == k) rows.push_back(article.rows[i]);
            if (!rows.empty() && !headed) {
                const RowNode& first = *rows.front();
                if (PrintLayout.HighlightLumpSum) SectionsBeforeRow(first.LumpSum != 0);
                groupLumpSum_ = first.LumpSum != 0;
                GroupPrice = GroupPositive = GroupNegative = 0;
                salGroupParts_.clear();
                PrintArticleGroupHeading(++ordinal, first, QString());
                headed = true;
            }
            if (OnlySums) {
                // One line for each book group: the register's "Sommano", whatever the stamps
                // of its rows.
                std::vector<std::vector<RowNode*>> groups;
                std::unordered_map<int, std::size_t> groupAt;
                for (RowNode* row : rows) {
                    std::size_t at = groups.size();
                    if (row->AmountGroup >= 0) at = groupAt.try_emplace(row->AmountGroup, groups.size()).first->second;
                    if (at == groups.size()) groups.emplace_back();
                    groups[at].push_back(row);
                }
                for (const std::vector<RowNode*>& group : groups) summarySumLine(group);
            } else {
                for (RowNode* row : rows) summaryRowLines(*row);
            }
            printedSince = printedSince || !rows.empty();
            if (k == n || (printedSince && RegisterSummaryPrevious)) {
                summarySubtotal(k, k == n);
                printedSince = false;
            }
        }
    }
    // No article: the "Totale" alone.
    CloseOpenSection();
    PageFooter(true);
    EndBookDocument(bookOrder);
}

void AccountingPrintEngine::summaryRowLines(RowNode& row) {
    const PrintLayoutRecord& l = PrintLayout;
    AccumulateBookRow(row);
    addGroupPart(row);
    CurrentLabourPercent = row.LabourPercent;
    if (OnlySums) return;
    // The row's amount is what it adds to its group's: the group's amount on its rows so far,
    // less that on the rows before it. The rows of a group thus add up to its "Sommano".
    const AmountCodes codes = BookAmountCodes();
    double price = GroupPrice;
    double amount = RoundByCode(codes.amount, price * row.Quantity);
    if (const ArticleGroup* group = bookGroup(row.AmountGroup)) {
        price = group->price;
        double& before = summaryGroupQuantity_[row.AmountGroup];
        const double after = RoundByCode(codes.quantity, before + row.Quantity);
        amount = RoundByCode(codes.amount, RoundByCode(codes.amount, after * price) -
                                               RoundByCode(codes.amount, RoundByCode(codes.quantity, before) * price));
        before = after;
    }
    if (row.Quantity < -ZeroTolerance) Device.SetFontColour(l.NegativeColour);
    const QString text = RowMeasurementText(*this, row, Comments, Formulas, [this](const QString& line, Tallinea a) {
        tableLine({}, line, a);
    });
    std::array<QString, 9> columns;
    columns[3] = FormatNumber(1, true, row.RegisterPage);
    columns[4] = FormatNumber(codes.quantity, true, row.Quantity);
    columns[5] = FormatNumber(codes.price, true, price);
    columns[6] = FormatNumber(codes.amount, true, amount);
    summaryArticleCarried_ += amount;
    textLines(text, Adx, columns, amount);
    Device.SetFontColour(l.DefaultFont.Colr);
}

// "solo Somme": the rows of one book group in one SAL as one line, with the group's figures and
// the "R.C." of its first row.
void AccountingPrintEngine::summarySumLine(const std::vector<RowNode*>& rows) {
    SalGroupPart part;
    part.group = rows.front()->AmountGroup;
    for (RowNode* row : rows) {
        summaryRowLines(*row);
        ++part.rows;
        part.quantity += row->Quantity;
    }
    const AmountCodes codes = BookAmountCodes();
    double price = GroupPrice;
    double quantity = RoundByCode(codes.quantity, part.quantity);
    double amount = RoundByCode(codes.amount, price * quantity);
    if (const ArticleGroup* group = bookGroup(part.group)) {
        const quib::GroupFigures f = partFigures(part);
        price = group->price;
        quantity = f.quantity;
        amount = f.amount;
    }
    std::array<QString, 9> columns;
    columns[3] = FormatNumber(1, true, rows.front()->RegisterPage);
    columns[4] = FormatNumber(codes.quantity, true, quantity);
    columns[5] = FormatNumber(codes.price, true, price);
    columns[6] = FormatNumber(codes.amount, true, amount);
    if (quantity < -ZeroTolerance) Device.SetFontColour(PrintLayout.NegativeColour);
    summaryArticleCarried_ += amount;
    CarryWithNextLine(amount);
    tableLine(columns, QString(), Adx);
    Device.SetFontColour(PrintLayout.DefaultFont.Colr);
}

// "Totale al S.A.L. k": the article so far, the sums of its book groups' figures as the
// registers have them. Its lines are already carried; SAL n's total brings the carry to the
// article's figure should their sum differ from it, and its labour joins the labour total, so
// the earlier subtotals, which it includes, are not counted twice.
void AccountingPrintEngine::summarySubtotal(int sal, bool last) {
    const GroupFigures g = salArticleFigures();
    const double quantity = g.quantity, amount = g.amount;
    const double unsettled = RoundByCode(Settings.RoundBookAmounts, amount - summaryArticleCarried_);
    if (PrintLayout.ColumnPrintFlags[5]) {
        RuleUnderValues();
        std::array<QString, 9> columns;
        columns[4] = FormatNumber(Settings.RoundBookQuantities, true, quantity);
        columns[6] = FormatNumber(Settings.RoundBookAmounts, true, amount);
        textLines(QStringLiteral("Totale al S.A.L. ") + QString::number(sal) + QStringLiteral("  ") + CurrentUnit, Adx,
                  columns, last ? std::optional<double>(unsettled) : std::nullopt);
    } else if (last) {
        RunningTotal += unsettled;
    }
    if (PrintLayout.ColumnPrintFlags[5]) {
        groupPartialNote(amount);
        if (LabourLines) printLabourLine(g.labour, last);
    }
    if (last) RuleUnderAll();
}

// --- The summaries by work body, category and sub-category ------------------------------------

void AccountingPrintEngine::BuildCategorySummaryPages() {
    const PrintLayoutRecord& l = PrintLayout;
    LoadPriceListCategories(0);
    CollectBookCategoryTotals(CategoryTotals, BookRows);
    double total = 0;
    for (const CategoryTotalEntry& entry : CategoryTotals) total += entry.Amount;
    SortCategoryTotals(CategoryTotals);
    LastLines = false;
    MeasuredSection = LumpSumSection = Section::Absent;
    BeginComposition();
    NotesAt(1);
    tableLine({}, QString(), Asx);
    const auto& on = l.ColumnPrintFlags;
    const int amounts = Settings.RoundBookAmounts;
    for (const CategoryTotalEntry& entry : CategoryTotals) {
        const double share = RoundByCode(Settings.RoundPercentages, SafeDiv(entry.Amount * 100, total));
        std::array<QString, 9> columns;
        if (on[0]) columns[0] = FormatNumber(1, true, entry.Number);
        if (on[1]) columns[1] = QString::number(entry.Key);
        if (on[7]) columns[7] = FormatNumber(Settings.RoundPercentages, true, share);
        if (on[8]) columns[8] = FormatNumber(amounts, true, RoundByCode(amounts, entry.Amount));
        QString name = CategoryKeyName(entry.Key);
        bool first = true;
        do {
            QString line;
            Tallinea alignment = Asx;
            CutPrintLine(name, true, CutColumn::Description, line, alignment);
            // The amount joins the carry total on the page that shows it.
            if (first) CarryWithNextLine(entry.Amount);
            tableLine(columns, line, alignment);
            first = false;
            columns = {};
        } while (!name.isEmpty());
        tableLine({}, QString(), Asx);
    }
    CloseOpenSection();
    PageFooter(true);
    EndBookDocument({});
}

}  // namespace quib
