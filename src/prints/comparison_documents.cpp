// The comparison table (kind 8), the project bill beside its variant article by article with
// the differences split into their negative and positive parts, and its recap; the recaps by
// work body, category and sub-category (kinds 9 to 11), one line per group with its share.
#include "prints/estimate_print.h"
#include "prints/estimate_print_internal.h"

#include "core/dialogs.h"
#include "core/documents.h"
#include "core/paths.h"
#include "core/rounding.h"
#include "core/settings.h"
#include "core/text.h"
#include "estimating/bill_document.h"
#include "estimating/bill_state.h"
#include "estimating/bill_totals.h"
#include "estimating/row_file.h"
#include "pricelists/article_lookup.h"
#include "pricelists/categories.h"
#include "printing/print_kinds.h"
#include "printing/print_layout.h"
#include "prints/print_categories.h"
#include "prints/sort_lists.h"

#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <climits>

namespace quib {

using namespace estimate_print;

namespace {

// The negative and positive parts of a difference: -d below zero, d at or above it.
std::pair<double, double> SplitDifference(double d) {
    // Neither part is ever below zero: 3 - 5 = -2 gives {2, 0}, and no difference gives {0, 0}.
    return d < 0 ? std::pair<double, double>{-d, 0.0} : std::pair<double, double>{0.0, d};
}

// Columns 2 to 9 of a comparison line from (column, text) pairs.
std::array<QString, 8> ComparisonCells(std::initializer_list<std::pair<int, QString>> cells) {
    // Column c lands at index c - 2, so {7, text} fills values[5]. Columns not named stay empty; a
    // number outside 2 to 9 would index past the array.
    std::array<QString, 8> values;
    for (const auto& [column, text] : cells) values[std::size_t(column - 2)] = text;
    return values;
}

QString ComparisonQuantityText(double x) { return FormatNumber(Settings.RoundBillQuantities, true, x); }

}  // namespace

// --- Lines -------------------------------------------------------------------------------------

void EstimatePrintEngine::AddComparisonLine(const QString& column1, const QString& description, Tallinea alignment,
                                            const std::array<QString, 8>& values) {
    const auto& on = PrintLayout.ColumnPrintFlags;
    std::array<QString, 9> columns;
    if (on[0]) columns[0] = column1;
    // columns counts from column 1 and values from column 2: column 7 is columns[6], its flag
    // on[6] and its text values[5].
    for (std::size_t i = 1; i < 9; ++i)
        if (on[i]) columns[i] = values[i - 1];
    AdvanceLine();
    AddBillLine(columns, description, LineNormal, alignment);
}

void EstimatePrintEngine::AddComparisonLines(QString description, Tallinea alignment,
                                             const std::array<QString, 8>& values, bool justify) {
    bool first = true;
    // The body runs once even for an empty description, so values that come without a text still
    // get their line.
    do {
        QString line;
        // Each line starts from the caller's alignment again, so anything CutPrintLine sets for
        // one line does not carry over to the next.
        Tallinea a = alignment;
        CutPrintLine(description, justify, CutColumn::Description, line, a);
        AddComparisonLine(QString(), line, a, first ? values : std::array<QString, 8>{});
        first = false;
    } while (!description.isEmpty());
}

void EstimatePrintEngine::AddRecapLine(const QString& number, const QString& code, const QString& description,
                                       const QString& amount, const QString& percentage, Tallinea alignment) {
    // The flags and columns count from 0, so index 7 is column 8 and index 8 is column 9. A column
    // switched off loses its text, but the line is still added.
    const auto& on = PrintLayout.ColumnPrintFlags;
    std::array<QString, 9> columns;
    if (on[0]) columns[0] = number;
    if (on[1]) columns[1] = code;
    if (on[7]) columns[7] = percentage;
    if (on[8]) columns[8] = amount;
    AdvanceLine();
    AddBillLine(columns, description, LineNormal, alignment);
}

// --- Heads -------------------------------------------------------------------------------------

void EstimatePrintEngine::DrawComparisonHeads() {
    const PageGeometry& g = Device.geometry();
    const auto& x = g.ColumnX;
    const auto& on = PrintLayout.ColumnPrintFlags;
    const bool twoLines = twoLineComparison();
    const int top = g.RowY[0];
    const int bottom = g.RowY[1];
    // The head is split in two halves, group captions above and column names below. With edges at
    // 100 and 160 the middle is 130; the number and description heads take the full height.
    const int middle = top + (bottom - top) / 2;
    Device.SetTextColour(PrintLayout.LabelColour);
    if (on[0]) {
        const auto cell = TableColumnSpan(1);
        Device.DrawTextInCell(cell.first, top, cell.second, bottom, QStringLiteral("N."), Act);
    }
    const auto description = TableColumnSpan(0);
    Device.DrawTextInCell(description.first, top, description.second, bottom, QStringLiteral("L A V O R I"), Act);
    // The group captions only where their columns leave room for them.
    const int unit = g.GridUnit;
    // The edges x[2] to x[6] bound the four quantity columns and x[6] to x[10] the four amount
    // columns. A group no wider than 10 grid units goes without its caption.
    if (x[6] - x[2] > 10 * unit)
        Device.DrawTextInCell(x[2], top, x[6], middle, QStringLiteral("Q U A N T I T A'"), Act);
    if (x[10] - x[6] > 10 * unit)
        Device.DrawTextInCell(x[6], top, x[10], middle, QStringLiteral("I M P O R T I"), Act);
    static const char* const oneLine[8] = {"Progetto", "Perizia", "diff.neg", "diff.pos",
                                           "Progetto", "Perizia", "diff.neg", "diff.pos"};
    for (int column = 2; column <= 9; ++column) {
        if (!on[std::size_t(column - 1)]) continue;
        QString text = QString::fromLatin1(oneLine[column - 2]);
        // In the two-line layout project and variant stand one above the other, so one column
        // serves both sides: 3 for quantities and 7 for amounts, the same columns comparisonEntry
        // fills.
        if (twoLines && column == 3) text = QStringLiteral("Quantità");
        if (twoLines && column == 7) text = QStringLiteral("Importo");
        const auto cell = TableColumnSpan(column);
        Device.DrawTextInCell(cell.first, middle, cell.second, bottom, text, Act);
    }
    Device.DrawLine(x[2], middle, x[10], middle);
    for (int i = 0; i <= 10; ++i) {
        // These edges bound the number, the description and the two groups, so they run the full
        // height. The others only part columns inside a group and start below its caption.
        const bool full = i == 0 || i == 1 || i == 2 || i == 6 || i == 10;
        Device.DrawLine(x[std::size_t(i)], full ? top : middle, x[std::size_t(i)], bottom);
    }
}

// --- Comparison table --------------------------------------------------------------------------

bool EstimatePrintEngine::twoLineComparison() const { return PrintLayout.OptionFlags[2]; }

bool EstimatePrintEngine::BuildComparison() {
    const PrintLayoutRecord& l = PrintLayout;
    ComparisonList.clear();
    // The project's rows must be collected now: loading the variant further down puts its rows in
    // their place. The argument tells which side is being collected.
    CollectComparison(true);

    const QString project = BillFile;
    // LoadBillRows is given no file name, so BillFile points it at the variant for the time of the
    // load. It is set back before the status is looked at, so no return leaves the variant's name
    // in it.
    BillFile = CompareBillFile;
    // A variant that is not there would show every article as removed: the print stops.
    const QString variantRows = ChangeExt(CompareBillFile, QString::fromLatin1(BillRowFileExt));
    // A blank variant name and a file that is not there both count as Missing, and in neither case
    // are the rows in memory touched.
    const bool present = NotBlank(CompareBillFile) && QFileInfo(variantRows).isFile();
    const RowFileStatus status = present ? LoadBillRows(false) : RowFileStatus::Missing;
    BillFile = project;
    if (status != RowFileStatus::Loaded) {
        // An unreadable file has been reported by name as it was read.
        if (status == RowFileStatus::Missing) ErrorBox(QStringLiteral("File non trovato: ") + variantRows);
        return false;
    }
    CollectComparison(false);
    // Numbering and sorting wait until both sides are in the list, since an article may come from
    // either bill and comparisonEntry prints its Number.
    NumberEntries(ComparisonList);
    SortComparison();

    BeginComposition();
    // comparisonEntry only adds to these totals, and ComposeBillDocument may compose twice on the
    // same engine, so they start from zero here.
    ProjectTotal = 0;
    VariantTotal = 0;
    NegativeTotal = 0;
    PositiveTotal = 0;
    NotesAt(1);
    for (std::size_t i = 0; i < ComparisonList.size(); ++i) comparisonEntry(i);
    comparisonTotals(QStringLiteral("Importo totale"), true);
    PageFooter(true);
    NotesAt(2);
    // The recap goes on from the totals the table has just printed and changes them in place, so
    // it can only come after comparisonTotals.
    if (l.OptionFlags[3]) comparisonRecap();
    if (l.PrintEndSignatures || l.PrintPlaceDate) AddEndSignatures();
    NotesAt(3);
    FinishComposition();
    return true;
}

// Prints one article as a line with its number and code, its description, and then its prices,
// quantities and amounts, and adds its rounded amounts to the four totals.
void EstimatePrintEngine::comparisonEntry(std::size_t index) {
    const PrintLayoutRecord& l = PrintLayout;
    ComparisonEntry& entry = ComparisonList[index];
    // When the article is found, BillArticle supplies its code, unit and description. Otherwise
    // the entry's own codes are printed without unit or description, and the figures still follow
    // and count in the totals.
    const bool found = LookUpRowArticle(entry.Code, entry.AlphaCode);
    AddDescriptionLine(QString(), Asx);
    CurrentUnit = found ? BillArticle.Unit.left(UnitChars) : QString();

    const std::int32_t code = found ? BillArticle.Code : entry.Code;
    const QString alpha = found ? BillArticle.AlphaCode : entry.AlphaCode;
    AddComparisonLine(FormatNumber(1, true, entry.Number), l.OptionFlags[0] ? ArticleCodeText(code, alpha) : QString(),
                      Asx);

    if (found) {
        const DescriptionChain& chain = l.ShortDescription ? BillArticle.ShortText : BillArticle.FullText;
        // INT_MAX stands for no limit on the length of the description.
        DescriptionBuffer reader(chain, l.LimitDescriptionLines ? l.DescriptionMaxLines : INT_MAX);
        Device.ApplyPrintFont(l.DescriptionFont, true);
        reader.fill();
        // Each pass cuts one line off the text and fill tops it up again, so the loop ends only
        // when the description is read out and its last piece printed.
        while (!reader.text.isEmpty()) {
            QString line;
            Tallinea alignment = Asx;
            CutPrintLine(reader.text, true, CutColumn::Description, line, alignment);
            AddComparisonLine(QString(), line, alignment);
            reader.fill();
        }
        Device.ApplyPrintFont(l.DefaultFont, false);
    }

    const int amounts = Settings.RoundBillAmounts;
    // Quantities are rounded before they are subtracted, so the printed difference agrees with the
    // printed quantities. Rounded to two decimals, 1.004 and 1.006 become 1.00 and 1.01 and differ
    // by 0.01, not 0.002. The rounded values stay in the entry.
    entry.ProjectQuantity = RoundByCode(Settings.RoundBillQuantities, entry.ProjectQuantity);
    entry.VariantQuantity = RoundByCode(Settings.RoundBillQuantities, entry.VariantQuantity);
    const double q1 = entry.ProjectQuantity;
    const double q2 = entry.VariantQuantity;
    // Differences run from project to variant: quantities 10 and 7 give 3 in the negative column,
    // 10 and 12 give 2 in the positive one.
    const auto [dqNegative, dqPositive] = SplitDifference(q2 - q1);
    const bool twoLines = twoLineComparison();
    // Each side's amount is its bill's (the sum of its groups'), at the prices it was made
    // with: both layouts, so the totals are the bills' totals.
    const double a1 = RoundByCode(amounts, entry.ProjectAmount);
    const double a2 = RoundByCode(amounts, entry.VariantAmount);
    const auto [daNegative, daPositive] = SplitDifference(a2 - a1);
    // The totals add up amounts already rounded, as the lines show them. Variant less project
    // therefore equals positive less negative: articles going from 100 to 80 and from 50 to 65
    // give totals 150 and 145, negative 20 and positive 15, and both ways the result is -5.
    ProjectTotal += a1;
    VariantTotal += a2;
    NegativeTotal += daNegative;
    PositiveTotal += daPositive;

    const auto priceText = [&](double price) {
        QString text;
        if (l.OptionFlags[1])
            text = QStringLiteral("(") + AmountInWords(Settings.RoundBillPrices, Settings.DecimalsInWords, price) +
                   QStringLiteral(")  ");
        return text + FormatNumber(Settings.RoundBillPrices, true, price) + QLatin1Char('/') + CurrentUnit;
    };
    // A side at two or more prices shows each ("1,45/kg e 1,50/kg"); a side without the
    // article shows no price.
    const auto pricesText = [&](const std::vector<double>& prices) {
        if (prices.empty()) return priceText(0);
        QStringList texts;
        for (double price : prices) texts << priceText(price);
        return texts.join(QStringLiteral(" e "));
    };
    // A side without prices counts as agreeing, so an article found in one bill only shows that
    // bill's prices unnamed. Two filled lists must have the same length and match position by
    // position.
    const auto samePrices = [](const std::vector<double>& x, const std::vector<double>& y) {
        if (x.empty() || y.empty()) return true;
        if (x.size() != y.size()) return false;
        for (std::size_t i = 0; i < x.size(); ++i)
            if (FloatsDiffer(x[i], y[i])) return false;
        return true;
    };
    const std::vector<double>& project = entry.ProjectPrices;
    const std::vector<double>& variant = entry.VariantPrices;
    const auto q = ComparisonQuantityText;
    const auto a = [&](double x) { return amountText(x); };
    if (twoLines) {
        AddComparisonLines(QStringLiteral("- Progetto  ") + pricesText(project), Adx,
                           ComparisonCells({{3, q(q1)}, {7, a(a1)}}));
        // Only the variant's line carries the differences, as it is the one compared with the
        // project's line above it.
        AddComparisonLines(QStringLiteral("- Perizia  ") + pricesText(variant), Adx,
                           ComparisonCells({{3, q(q2)}, {4, q(dqNegative)}, {5, q(dqPositive)}, {7, a(a2)}, {8, a(daNegative)}, {9, a(daPositive)}}));
    } else {
        // One line, one price where the two sides share it; else both, each side's named.
        const QString prices = samePrices(project, variant)
                                   ? pricesText(project.empty() ? variant : project)
                                   : QStringLiteral("Progetto ") + pricesText(project) + QStringLiteral("  Perizia ") +
                                         pricesText(variant);
        AddComparisonLines(prices, Adx,
                           {q(q1), q(q2), q(dqNegative), q(dqPositive), a(a1), a(a2), a(daNegative), a(daPositive)});
    }
}

// Prints the four totals as they stand at the moment of the call, so the recap has to update them
// first. The rule runs under the whole table for the table's own total and under the values alone
// for the recap's totals.
void EstimatePrintEngine::comparisonTotals(const QString& label, bool fullRule) {
    if (fullRule)
        RuleUnderAll();
    else
        RuleUnderValues();
    const QString currency = currencyText();
    // The rounding is for the print only; the total members keep their value.
    const auto a = [&](double x) { return amountText(RoundByCode(Settings.RoundBillAmounts, x)); };
    if (twoLineComparison()) {
        AddComparisonLines(label + QStringLiteral(" progetto ") + currency, Asx, ComparisonCells({{7, a(ProjectTotal)}}));
        AddComparisonLines(label + QStringLiteral(" perizia ") + currency, Asx,
                           ComparisonCells({{7, a(VariantTotal)}, {8, a(NegativeTotal)}, {9, a(PositiveTotal)}}));
    } else {
        AddComparisonLines(label + QLatin1Char(' ') + currency, Asx,
                           ComparisonCells({{6, a(ProjectTotal)}, {7, a(VariantTotal)}, {8, a(NegativeTotal)}, {9, a(PositiveTotal)}}));
    }
    AddDescriptionLine(QString(), Asx);
}

// Applies one side's percentage, a rise above zero and a discount below, to its total in place,
// and prints the change in the given column. A zero percentage prints nothing and leaves the total
// alone.
void EstimatePrintEngine::comparisonVariation(double percent, double safety, double labour, double& total,
                                              int column) {
    if (!IsNonZero(percent)) return;
    const int amounts = Settings.RoundBillAmounts;
    // Safety and labour are taken out of the base only when their setting exempts them. With a
    // total of 1000, safety 100 and only safety exempt, the line says that the percentage is taken
    // on 900.
    const double excluded = (Settings.BillNoDiscountOnSafety ? safety : 0) + (Settings.BillNoDiscountOnLabour ? labour : 0);
    const double base = RoundByCode(amounts, total - excluded);
    // The wording already says rise or discount, so the percentage is shown without its sign: -10
    // appears as 10 in the discount's sentence.
    const QString shown = FormatNumber(Settings.RoundPercentages, false, percent >= 0 ? percent : -percent);
    QString text = percent >= 0 ? QStringLiteral("A sommare l'aumento del ") : QStringLiteral("A dedurre il ribasso del ");
    text += shown + QStringLiteral("% su ") + currencyText() + amountText(base, false);
    // The bill's own rule (its recap and summary): the exempt shares spared alike.
    const double h = RoundByCode(amounts, BillNetAmount(total, safety, labour, percent, Settings.BillNoDiscountOnSafety,
                                                        Settings.BillNoDiscountOnLabour) -
                                              total);
    total += h;
    AddComparisonLines(text, Asx, ComparisonCells({{column, amountText(h)}}));
}

// Carries the table's totals on to the overall net: each side's variation, the net amount, the
// sums at disposal and the final difference. Every step works on the totals left by the one
// before, so the order of the steps is the calculation itself.
void EstimatePrintEngine::comparisonRecap() {
    const PrintLayoutRecord& l = PrintLayout;
    const int amounts = Settings.RoundBillAmounts;
    const bool twoLines = twoLineComparison();
    if (l.SummaryOnNewPage) NewPage();
    // The project's variation goes under the project's total, in column 7 of the two-line layout
    // and column 6 of the other. The variant's total is in column 7 in both.
    comparisonVariation(BillVariationPercent, ComparisonProjectShares.Safety, ComparisonProjectShares.Labour,
                        ProjectTotal, twoLines ? 7 : 6);
    comparisonVariation(VariantVariationPercent, ComparisonVariantShares.Safety, ComparisonVariantShares.Labour,
                        VariantTotal, 7);
    RuleUnderValues();
    // The variations have moved the totals, so the sums of the articles' differences no longer fit
    // them. Both parts are taken again from the net totals, and at most one is above zero here:
    // 1000 against 950 gives negative 50 and positive 0.
    std::tie(NegativeTotal, PositiveTotal) = SplitDifference(VariantTotal - ProjectTotal);
    comparisonTotals(QStringLiteral("Importo netto"), false);

    AddDescriptionLine(QString(), Asx);
    AddComparisonLines(QStringLiteral("SOMME A DISPOSIZIONE"), Asx);
    // Finds the last row with a text or an amount. Empty rows before it are kept and those after
    // it dropped: with only rows 0 and 3 filled, rows 0 to 3 are printed. With nothing filled, row
    // 0 still is.
    int last = 0;
    for (int i = 0; i < ComparisonSumCount; ++i)
        if (NotBlank(ComparisonTexts[std::size_t(i)]) || IsNonZero(ComparisonProjectAmounts[std::size_t(i)]) ||
            IsNonZero(ComparisonVariantAmounts[std::size_t(i)]))
            last = i;
    const auto a = [&](double x) { return amountText(x); };
    for (int i = 0; i <= last; ++i) {
        // p and v are references, so the rounding below is written back into the shared arrays.
        double& p = ComparisonProjectAmounts[std::size_t(i)];
        double& v = ComparisonVariantAmounts[std::size_t(i)];
        p = RoundByCode(amounts, p);
        v = RoundByCode(amounts, v);
        const auto [negative, positive] = SplitDifference(v - p);
        ProjectTotal += p;
        VariantTotal += v;
        // The two parts grow separately, so both can be above zero from here on: a negative 50
        // from the net amount and a sum that rises by 20 give 50 and 20.
        NegativeTotal += negative;
        PositiveTotal += positive;
        const QString& text = ComparisonTexts[std::size_t(i)];
        if (twoLines) {
            AddComparisonLines(text, Asx);
            // A row with a text and no amounts gets its text line alone, without the two lines for
            // the sides.
            if (IsNonZero(p) || IsNonZero(v)) {
                AddComparisonLines(QStringLiteral("Progetto"), Adx, ComparisonCells({{7, a(p)}}));
                AddComparisonLines(QStringLiteral("Perizia"), Adx, ComparisonCells({{7, a(v)}, {8, a(negative)}, {9, a(positive)}}));
            }
        } else {
            AddComparisonLines(text, Asx, ComparisonCells({{6, a(p)}, {7, a(v)}, {8, a(negative)}, {9, a(positive)}}));
        }
    }
    RuleUnderValues();
    comparisonTotals(QStringLiteral("Importo complessivo netto"), false);

    // Rounding first removes the tiny remainder that adding doubles can leave, so equal totals
    // print no line at all. Otherwise one line is printed, in the negative or the positive column.
    const double d = RoundByCode(amounts, VariantTotal - ProjectTotal);
    if (d < 0 && IsNonZero(d))
        AddComparisonLines(QStringLiteral("Differenze di progetto ") + currencyText(), Asx,
                           ComparisonCells({{8, a(-d)}}));
    else if (d > 0 && IsNonZero(d))
        AddComparisonLines(QStringLiteral("Differenze di perizia ") + currencyText(), Asx,
                           ComparisonCells({{9, a(d)}}));
}

// --- Recaps by category ------------------------------------------------------------------------

void EstimatePrintEngine::BuildCategoryRecap() {
    const PrintLayoutRecord& l = PrintLayout;
    LoadPriceListCategories(0);
    CollectCategoryTotals();
    // The sum of all groups is the divisor of every share, so it has to be known before the first
    // line is composed.
    const double grandTotal = SumCategoryTotals();
    SortCategoryTotals();
    BeginComposition();
    NotesAt(1);
    AddDescriptionLine(QString(), Asx);
    const int amounts = Settings.RoundBillAmounts;
    for (const CategoryTotalEntry& entry : CategoryTotalList) {
        // The share comes from the unrounded amount: 250 out of 1000 gives 25. With a grand total
        // of zero every share is 0, which avoids the division.
        const double percentage = IsZero(grandTotal) ? 0 : entry.Amount * 100 / grandTotal;
        QString name = CategoryKeyName(entry.Key);
        QString number = FormatNumber(1, true, entry.Number);
        QString code = FormatNumber(0, false, entry.Key);
        QString amount = amountText(RoundByCode(amounts, entry.Amount));
        QString share = FormatNumber(Settings.RoundPercentages, true, percentage);
        // The amount is on the group's first line: it is carried from that line's page.
        CarryWithNextLine(entry.Amount);
        // The first pass prints the figures and then clears them, so further lines of a long name
        // hold only the name. A group with an empty name still gets its one line.
        do {
            QString line;
            Tallinea alignment = Asx;
            CutPrintLine(name, true, CutColumn::Description, line, alignment);
            AddRecapLine(number, code, line, amount, share, alignment);
            number.clear();
            code.clear();
            amount.clear();
            share.clear();
        } while (!name.isEmpty());
        AddDescriptionLine(QString(), Asx);
    }
    PageFooter(true);
    NotesAt(2);
    if (l.PrintEndSignatures || l.PrintPlaceDate) AddEndSignatures();
    NotesAt(3);
    FinishComposition();
}

}  // namespace quib
