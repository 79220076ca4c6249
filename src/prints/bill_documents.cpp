// The bill documents, kinds 0 to 5: the option normalisation every bill-side document shares,
// the column heads, the drawing of a table line, and the builder that walks the bill rows
// into article groups (heading, measurement lines, "Sommano"), category breaks, the measured
// and lump-sum sections, the final total and the recap.
#include "prints/estimate_print.h"
#include "prints/estimate_print_internal.h"

#include "core/rounding.h"
#include "core/settings.h"
#include "core/text.h"
#include "estimating/article_groups.h"
#include "estimating/bill_document.h"
#include "estimating/bill_state.h"
#include "estimating/bill_totals.h"
#include "estimating/row_model.h"
#include "estimating/row_sort.h"
#include "pricelists/article_lookup.h"
#include "pricelists/categories.h"
#include "printing/print_kinds.h"
#include "printing/print_layout.h"
#include "prints/print_categories.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace quib {

using namespace estimate_print;

struct EstimatePrintEngine::Group {
    bool open = false;
    bool silent = false;      // a price-list article marked not to be printed (kinds 4, 5)
    bool hasArticle = false;  // the row names an article code
    int index = -1;           // the bill's article group (AmountGroup); -1 empty rows alone
    std::int32_t code = 0;    // the price lists' own group: article and price
    QString alpha;
    double price = 0;
    std::uint8_t lumpSum = 0;
    double positive = 0;  // sums of the quantities at or above zero, and below zero
    double negative = 0;
};

namespace {

// "Categoria" (and "Totali x categorie", which asks for it): the rows in the order of their
// category at the level in use, so that each category prints once, whole. A row without an
// article (a title, a note) has no category of its own: it goes with the article below it
// (the last one above it at the end of the bill), whose category code it takes for the print,
// so it stays above the rows it heads and opens no category of its own. The sort is stable
// and the key is the same for every row of an article group, so the groups stay whole.
// Returns false when no row names an article: then no row has a category to print.
bool SortRowsByCategory(RowList& rows, bool ascending) {
    const RowNode* below = nullptr;  // the next row of an article, walking up from the end
    const RowNode* above = nullptr;
    for (const RowNode& row : rows)
        if (RowHasArticleCode(row.Code, row.AlphaCode)) above = &row;
    if (!above) return false;
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        if (RowHasArticleCode(it->Code, it->AlphaCode))
            below = &*it;
        else if (it->CategoryCode == 0 && !IsNonZero(it->Price))
            // A title or a note; a priced row, or one given a category, keeps its own.
            it->CategoryCode = (below ? below : above)->CategoryCode;
    }
    for (RowNode& row : rows) row.SortKey = CategoryKey(row.CategoryCode);
    // A key type beyond the row sort's own sorts by SortKey as it stands.
    SortRowList(RowSortKeyTypeCount, rows, ascending);
    return true;
}

}  // namespace

EstimatePrintEngine::EstimatePrintEngine() = default;
EstimatePrintEngine::~EstimatePrintEngine() = default;

// --- Options -----------------------------------------------------------------------------------

void EstimatePrintEngine::NormaliseOptions() {
    NormaliseCommonOptions();
    PrintLayoutRecord& l = PrintLayout;
    auto& option = l.OptionFlags;
    auto& column = l.ColumnPrintFlags;  // column k is column[k - 1]
    const auto setColumn = [&](int k, bool on) { column[std::size_t(k - 1)] = on; };
    CarryForward = ((Kind == 0 || Kind == 2 || Kind == 3) && option[2]) || ((Kind == 6 || Kind == 7) && option[7]);
    OnlySums = Kind == 2 || Kind == 4 || Kind == 5 || option[0];
    PricesOn = (Kind >= 6 && Kind <= 11) || option[9];
    ByCategory = false;
    CodeInDescription = false;
    CategoryNumberOn = false;
    CategoryNameOn = false;
    switch (Kind) {
    case 0:
        ByCategory = option[1];
        CategoryNumberOn = option[7];
        CategoryNameOn = option[8];
        CodeInDescription = option[6] || CategoryNumberOn || CategoryNameOn;
        if (CodeInDescription) setColumn(2, false);
        break;
    case 1:
        ByCategory = option[1];
        setColumn(8, false);
        setColumn(9, false);
        PricesOn = false;
        CarryForward = false;
        break;
    case 2:
    case 3:
        ByCategory = option[1];
        for (int k = 3; k <= 6; ++k) setColumn(k, false);
        break;
    case 4:
    case 5:
        for (int k = 1; k <= 9; ++k) setColumn(k, k == 1 || k == 2 || k == 8);
        setColumn(1, option[0]);
        setColumn(2, option[1]);
        if (Kind == 4) {
            PricesOn = option[2];
        } else {
            PricesOn = false;
            setColumn(8, false);
        }
        CategoryNumberOn = option[5];
        CategoryNameOn = option[6];
        CodeInDescription = option[4] || CategoryNumberOn || CategoryNameOn;
        if (CodeInDescription) setColumn(2, false);
        break;
    case 6:
        option[4] = false;
        option[5] = false;
        option[6] = false;
        break;
    case 8:
        if (option[2]) {
            setColumn(2, false);
            setColumn(6, false);
        }
        break;
    case 9:
    case 10:
    case 11:
        for (int k = 3; k <= 7; ++k) setColumn(k, false);
        setColumn(1, option[0]);
        setColumn(2, option[1]);
        setColumn(8, option[2]);
        setColumn(9, option[3]);
        PricesOn = true;
        CarryForward = true;
        break;
    default: break;
    }
    if (ByCategory) l.SortOrder = 3;
    SeparateLumpSum = !ByCategory && l.HighlightLumpSum;
    WideCategoryLayout = l.TotalInLire;
}

// --- Heads and lines ---------------------------------------------------------------------------

void EstimatePrintEngine::DrawHeads() {
    if (Family == BillFamily::CategoryList)
        DrawCategoryHeads();
    else if (Family == BillFamily::Comparison)
        DrawComparisonHeads();
    else if (Kind >= 9 && Kind <= 11)
        DrawRecapHeads();
    else
        DrawBillHeads();
}

void EstimatePrintEngine::DrawBillHeads() {
    HeadTexts = {QStringLiteral("L  A  V  O  R  I"), QStringLiteral("N."),     QStringLiteral("Art."),
                 QStringLiteral("Num"),              QStringLiteral("Lung"),   QStringLiteral("Larg"),
                 QStringLiteral("H/peso"),           QStringLiteral("Quant"),  QStringLiteral("Prezzo"),
                 QStringLiteral("Importo")};
    LowerHeadTexts = {};
    BillPrintEngine::DrawHeads();
}

void EstimatePrintEngine::DrawRecapHeads() {
    HeadTexts = {QStringLiteral("C  A  T  E  G  O  R  I  E"),
                 QStringLiteral("N."),
                 QStringLiteral("Cod."),
                 QString(),
                 QString(),
                 QString(),
                 QString(),
                 QString(),
                 QStringLiteral("%"),
                 QStringLiteral("Importo")};
    LowerHeadTexts = {};
    BillPrintEngine::DrawHeads();
}

void EstimatePrintEngine::DrawBillLine(const RigaStCmet& line) {
    const bool comparison = Family == BillFamily::Comparison;
    const bool recap = Kind >= 9 && Kind <= 11;
    const int split = comparison ? 2 : 3;
    const auto& on = PrintLayout.ColumnPrintFlags;
    for (int column = 1; column <= 9; ++column) {
        const QString& text = line.Scol[std::size_t(column - 1)];
        if (text.isEmpty() || !on[std::size_t(column - 1)]) continue;
        if (column >= 8 && !PricesOn && !comparison) continue;
        Tallinea alignment = column < split ? Act : Adx;
        if (recap && column == 8) alignment = Act;
        const bool negative = (comparison || recap) && (column == 4 || column == 8);
        if (negative) Device.SetTextColour(PrintLayout.NegativeColour);
        const auto cell = TableColumnSpan(column);
        Device.DrawTextInCell(cell.first, y1, cell.second, y2, text, alignment);
        if (negative) Device.SetTextColour(line.Colore);
    }
    const auto cell = TableColumnSpan(0);
    if (line.RigaDescrOk) Device.ApplyPrintFont(PrintLayout.DescriptionFont, true);
    Device.DrawTextInCell(cell.first, y1, cell.second, y2, line.Slav, line.Allinea2);
    if (line.RigaDescrOk) {
        Device.ApplyPrintFont(PrintLayout.DefaultFont, false);
        Device.SetTextColour(line.Colore);
    }
}

QString EstimatePrintEngine::ArticleCodeText(std::int32_t code, const QString& alphaCode) {
    const QString alpha = TrimBlanks(alphaCode);
    switch (Settings.PrintArticleCodeInUse) {
    case 1: return alpha;
    case 2: {
        const QString numeric = CodeToText(code);
        if (numeric.isEmpty() || alpha.isEmpty()) return numeric + alpha;
        return numeric + QStringLiteral(" / ") + alpha;
    }
    default: return CodeToText(code);
    }
}

QString EstimatePrintEngine::amountText(double x, bool blankIfZero) const {
    return FormatNumber(Settings.RoundBillAmounts, blankIfZero, x);
}

QString EstimatePrintEngine::currencyText() const { return CurrencyPrefix(); }

void EstimatePrintEngine::billLine(const std::array<QString, 9>& columns, const QString& description,
                                   Tallinea alignment) {
    // Only what is printed goes into the lines: the export of the table takes them as they are.
    std::array<QString, 9> shown;
    const auto& on = PrintLayout.ColumnPrintFlags;
    for (std::size_t i = 0; i < 9; ++i)
        if (on[i] && (i < 7 || PricesOn)) shown[i] = columns[i];
    AdvanceLine();
    AddBillLine(shown, description, LineNormal, alignment);
}

double EstimatePrintEngine::RaisedTotal(double total, double amount) const {
    return RoundByCode(Settings.RoundBillAmounts, total + amount);
}

void EstimatePrintEngine::textLines(QString text, Tallinea alignment, const std::array<QString, 9>& lastColumns,
                                    bool justify, std::optional<double> carried) {
    do {
        QString line;
        Tallinea a = alignment;
        CutPrintLine(text, justify, CutColumn::Description, line, a);
        if (carried && text.isEmpty()) CarryWithNextLine(*carried);
        billLine(text.isEmpty() ? lastColumns : std::array<QString, 9>{}, line, a);
    } while (!text.isEmpty());
}

// --- Building ----------------------------------------------------------------------------------

bool EstimatePrintEngine::BuildDocument() {
    Kind = PrintDocumentKind;
    if (Kind < 0 || Kind > 11) return false;
    Family = Kind == 6 || Kind == 7 ? BillFamily::CategoryList
             : Kind == 8            ? BillFamily::Comparison
                                    : BillFamily::Table;
    sectionBase_ = 0;
    if (Kind == 8) return BuildComparison();
    if (Kind >= 9)
        BuildCategoryRecap();
    else if (Family == BillFamily::CategoryList)
        BuildCategoryList();
    else
        BuildBillDocument();
    return true;
}

void EstimatePrintEngine::startSections() {
    const bool measured = SeparateLumpSum && HasMeasuredRows(BillRows);
    const bool lumpSum = SeparateLumpSum && HasLumpSumRows(BillRows);
    MeasuredState = measured ? SectionHeadingDue : SectionClosed;
    LumpSumState = lumpSum ? SectionHeadingDue : SectionClosed;
    partialsOn_ = measured && lumpSum;
    sectionBase_ = 0;
}

void EstimatePrintEngine::BuildBillDocument() {
    const PrintLayoutRecord& l = PrintLayout;
    // The bill's article groups, in the stored order: the print closes a group where they do.
    // Every sort key below is the same for all the rows of a group and the sorts are stable,
    // so a group's rows stay together, in their order, and print the group's own figures.
    amountGroups_ = NumberAmountGroups(BillRows, BillAmountCodes()).groups;
    BeginComposition();
    // The order as the options leave it: "Totali x categorie" asks for "Categoria".
    const int order = l.SortOrder;
    const bool sorted = order == 1 || order == 2 || order == 3 || order == 5 || order == 6 || order == 7;
    bool categories = ByCategory;
    if (order == 3)
        categories = SortRowsByCategory(BillRows, l.SortAscending) && ByCategory;
    else if (sorted)
        SortBillRows(order, l.SortAscending);
    // "Nuovo N° progressivo": the items numbered 1, 2, 3 ... as they print, as the book does;
    // the item range still names the bill's own numbers.
    const bool renumber = sorted && l.NewProgressiveNumber;
    std::int32_t printedItems = 0;
    // Measured works first, whatever the order asked.
    if (SeparateLumpSum) SortBillRows(8, true);
    startSections();
    if (ByCategory || CategoryNameOn) LoadPriceListCategories(0);
    NotesAt(1);

    const bool priceList = Kind == 4 || Kind == 5;
    Group group;
    bool inCategory = false;
    int categoryKey = 0;
    std::int32_t categoryCode = 0;
    for (RowNode& row : BillRows) {
        if (!InPrintItemRange(row.OrderNumber)) continue;
        const int key = CategoryKey(row.CategoryCode);
        const bool categoryChanges = categories && (!inCategory || key != categoryKey);
        // The bill's groups (an empty row goes with the group in hand); a group never spans a
        // category or a section, so its amount belongs to one total. The price lists (kinds 4
        // and 5) print no amounts: one entry for the rows of an article at one price that stand
        // together, whatever groups they belong to.
        const bool groupChanges =
            priceList ? row.Code != group.code || row.AlphaCode != group.alpha ||
                            RoundByCode(Settings.RoundBillPrices, row.Price) != group.price
                      : row.AmountGroup >= 0 && row.AmountGroup != group.index;
        const bool newGroup =
            !group.open || groupChanges || categoryChanges || (SeparateLumpSum && row.LumpSum != group.lumpSum);
        if (newGroup && group.open) closeGroup(group);
        if (categoryChanges) {
            categoryBreak(inCategory, categoryCode, true, row.CategoryCode);
            inCategory = true;
            categoryKey = key;
            categoryCode = row.CategoryCode;
        }
        if (row.LumpSum == 0 && MeasuredState == SectionHeadingDue) {
            sectionPartial(true);
            sectionHeading(false);
        }
        if (row.LumpSum != 0 && LumpSumState == SectionHeadingDue) {
            sectionPartial(false);
            // Only after works on this page: a document of lump-sum works alone starts on page 1.
            if (l.LumpSumOnNewPage && MeasuredState == SectionClosed && Nrig > 1) NewPage();
            sectionHeading(true);
        }
        if (newGroup && renumber) {
            // A title has no number, nor has a price list's article that is not printed.
            const bool item = RowHasArticleCode(row.Code, row.AlphaCode) &&
                              !(priceList && LookUpRowArticle(row.Code, row.AlphaCode) && BillArticle.NotPrinted);
            row.OrderNumber = item ? ++printedItems : 0;
        }
        if (newGroup) articleHeading(row, group);
        rowLines(row, group);
    }
    if (group.open) closeGroup(group);
    if (inCategory) categoryBreak(true, categoryCode, false, 0);
    if (LumpSumState == SectionOpen)
        sectionPartial(true);
    else if (MeasuredState == SectionOpen)
        sectionPartial(false);
    PageFooter(true);
    NotesAt(2);
    if (Kind != 4 && Kind != 5 && l.OptionFlags[11]) recap();
    if (l.PrintEndSignatures || l.PrintPlaceDate) AddEndSignatures();
    NotesAt(3);
    FinishComposition();
}

void EstimatePrintEngine::articleHeading(const RowNode& row, Group& group) {
    const PrintLayoutRecord& l = PrintLayout;
    group = Group();
    group.open = true;
    group.index = row.AmountGroup;
    group.code = row.Code;
    group.alpha = row.AlphaCode;
    group.price = RoundByCode(Settings.RoundBillPrices, row.Price);
    group.lumpSum = row.LumpSum;
    group.hasArticle = RowHasArticleCode(row.Code, row.AlphaCode);

    const bool found = group.hasArticle && LookUpRowArticle(row.Code, row.AlphaCode);
    if ((Kind == 4 || Kind == 5) && found && BillArticle.NotPrinted) {
        group.silent = true;
        return;
    }
    QString item = FormatNumber(1, true, row.OrderNumber);
    CurrentUnit = found ? BillArticle.Unit.left(UnitChars) : QString();

    if (!group.hasArticle) {
        QString text = OnlySums ? GetRowComment(row) : QString();
        do {
            QString line;
            Tallinea alignment = Asx;
            CutPrintLine(text, true, CutColumn::Description, line, alignment);
            billLine({item}, line, alignment);
            item.clear();
        } while (!text.isEmpty());
        return;
    }

    // An article missing from both lists still shows the codes of its row.
    const std::int32_t code = found ? BillArticle.Code : row.Code;
    const QString alpha = found ? BillArticle.AlphaCode : row.AlphaCode;
    const ArticleHeadingCodes codes =
        HeadingCodes(code, alpha, row.CategoryCode, CodeInDescription, CategoryNumberOn, CategoryNameOn);
    if (CodeInDescription) {
        billLine({item}, codes.codeLine, Asx);
        item.clear();
    }
    int written = 0;
    const auto put = [&](const QString& line, Tallinea alignment) {
        std::array<QString, 9> columns;
        if (written == 0) {
            columns[0] = item;
            columns[1] = codes.columnCode;
        } else if (written == 1) {
            columns[1] = codes.secondCode;
        }
        billLine(columns, line, alignment);
        ++written;
    };
    // The item and the codes have their lines even when the description is short or empty.
    PrintArticleDescription(*this, l.ShortDescription ? BillArticle.ShortText : BillArticle.FullText, put, [&] {
        return (written == 0 && (!item.isEmpty() || !codes.columnCode.isEmpty())) ||
               (written == 1 && !codes.secondCode.isEmpty());
    });
}

void EstimatePrintEngine::rowLines(RowNode& row, Group& group) {
    const PrintLayoutRecord& l = PrintLayout;
    row.Quantity = RoundByCode(Settings.RoundBillQuantities, row.Quantity);
    // A price list's entry shows the price and percentage of its last group.
    if (row.AmountGroup >= 0) group.index = row.AmountGroup;
    if (row.Quantity >= 0)
        group.positive += row.Quantity;
    else
        group.negative += row.Quantity;
    if (OnlySums || group.silent) return;

    if (row.Quantity < -ZeroTolerance) Device.SetFontColour(l.NegativeColour);
    const QString text = RowMeasurementText(*this, row, l.OptionFlags[5], l.OptionFlags[4],
                                            [this](const QString& line, Tallinea a) { billLine({}, line, a); });
    const int q = Settings.RoundBillQuantities;
    std::array<QString, 9> columns;
    for (int i = 0; i < RowFactorCount; ++i)
        columns[std::size_t(2 + i)] = FormatNumber(q, true, RoundByCode(q, row.Factors[std::size_t(i)]));
    columns[6] = FormatNumber(q, true, row.Quantity);
    textLines(text, Adx, columns, false);
    Device.SetFontColour(l.DefaultFont.Colr);
}

void EstimatePrintEngine::closeGroup(Group& group) {
    const PrintLayoutRecord& l = PrintLayout;
    group.open = false;
    if (group.silent) return;
    // The group's figures are the bill's (estimating/article_groups.h): its quantity, price,
    // amount and labour share are those every total of the bill adds up. (A price list's entry
    // takes the price and percentage of its last group; it prints no quantity or amount.)
    const bool known = group.index >= 0 && std::size_t(group.index) < amountGroups_.size();
    const ArticleGroup none;
    const ArticleGroup& figures = known ? amountGroups_[std::size_t(group.index)] : none;
    const double price = figures.price;
    const double quantity = figures.quantity;
    const double amount = figures.amount;
    // Text alone (a row without article, quantity or price), or empty rows alone: nothing to
    // sum up.
    if (!known || (!group.hasArticle && IsZero(price) && IsZero(group.positive) && IsZero(group.negative))) {
        RuleUnderAll();
        return;
    }
    const bool showPrice = l.ColumnPrintFlags[7] && PricesOn;
    const QString priceText = FormatNumber(Settings.RoundBillPrices, true, price);
    const QString words = AmountInWords(Settings.RoundBillPrices, Settings.DecimalsInWords, price);
    const QString labour = FormatNumber(Settings.RoundPercentages, true, figures.labourPercent);
    const QString unit = CurrentUnit;
    bool carried = false;  // the amount went to the running total with its line

    if (Kind == 4 || Kind == 5) {
        std::array<QString, 9> columns;
        if (showPrice) columns[7] = priceText;
        const QString text = showPrice && l.OptionFlags[3]
                                 ? QStringLiteral("(") + words + QStringLiteral(") / ") + unit
                                 : unit;
        textLines(text, Adx, columns, false);
        if (showPrice && l.OptionFlags[8]) {
            const double lire = RoundByCode(Settings.RoundLireTotal, price * LireRate);
            QString lireText = QStringLiteral("in Lire");
            if (l.OptionFlags[3])
                lireText += QStringLiteral(" (") + AmountInWords(Settings.RoundLireTotal, Settings.DecimalsInWords, lire) +
                            QLatin1Char(')');
            std::array<QString, 9> lireColumns;
            lireColumns[7] = FormatNumber(Settings.RoundLireTotal, true, lire);
            textLines(lireText, Adx, lireColumns, false);
        }
        if (l.OptionFlags[7] && NotBlank(labour)) textLines(labour + QStringLiteral("% Manodopera"), Adx, {}, false);
    } else {
        if (showPrice && l.OptionFlags[3]) textLines(QStringLiteral("(") + words + QLatin1Char(')'), Asx, {}, false);
        if (l.ColumnPrintFlags[6]) {
            const int q = Settings.RoundBillQuantities;
            RuleUnderValues();
            if (l.OptionFlags[10] && IsNonZero(group.negative)) {
                if (IsNonZero(group.positive)) {
                    std::array<QString, 9> columns;
                    columns[6] = FormatNumber(q, true, RoundByCode(q, group.positive));
                    textLines(QStringLiteral("Somme positive ") + unit, Adx, columns, false);
                }
                Device.SetFontColour(l.NegativeColour);
                std::array<QString, 9> columns;
                columns[6] = FormatNumber(q, true, RoundByCode(q, group.negative));
                textLines(QStringLiteral("Somme negative ") + unit, Adx, columns, false);
                Device.SetFontColour(l.DefaultFont.Colr);
            }
            std::array<QString, 9> columns;
            columns[6] = FormatNumber(q, true, quantity);
            columns[7] = priceText;
            columns[8] = amountText(amount);
            // The amount is carried from the page its "Sommano" line is placed on, whichever
            // page the labour line below it falls on.
            textLines(QStringLiteral("Sommano ") + unit, Adx, columns, false, amount);
            carried = true;
            // A document without prices shows no labour cost either.
            if (l.OptionFlags[12] && PricesOn && NotBlank(labour)) {
                // The group's share, rounded once: the footer's labour total is the sum of
                // these lines and the bill's labour total.
                LabourTotal = RoundByCode(Settings.RoundBillAmounts, LabourTotal + figures.labour);
                textLines(QStringLiteral("Manodopera: incidenza ") + labour + QStringLiteral("% costo ") +
                              amountText(figures.labour),
                          Asx, {}, false);
            }
        }
    }
    if (!carried) RunningTotal = RaisedTotal(RunningTotal, amount);
    CategoryTotal += amount;
    RuleUnderAll();
}

void EstimatePrintEngine::categoryBreak(bool closePrevious, std::int32_t previousCode, bool openNext,
                                        std::int32_t nextCode) {
    if (closePrevious) {
        RuleUnderAll();
        std::array<QString, 9> columns;
        columns[8] = amountText(CategoryTotal, false);
        const QString label = QStringLiteral("TOTALE categoria (") + CategoryNumberText(previousCode) +
                              QStringLiteral(" - ") + CategoryNameText(previousCode) + QLatin1Char(')');
        // A long name's label stays on the page of its figure.
        KeepLinesTogether(DescriptionLineCount(label, false));
        textLines(label, Act, columns, false);
        RuleUnderAll();
        CategoryTotal = 0;
    }
    if (openNext) {
        AddDescriptionLine(QString(), Asx);
        textLines(CategoryNumberText(nextCode) + QStringLiteral(" - ") + CategoryNameText(nextCode), Act, {}, false);
        AddDescriptionLine(QString(), Asx);
    }
}

void EstimatePrintEngine::sectionHeading(bool lumpSum) {
    SectionState& state = lumpSum ? LumpSumState : MeasuredState;
    if (state != SectionHeadingDue) return;
    AddDescriptionLine(QString(), Asx);
    Device.SetFontColour(PrintLayout.HighlightColour);
    textLines(lumpSum ? QStringLiteral("LAVORI A CORPO") : QStringLiteral("LAVORI A MISURA"), Act, {}, false);
    Device.SetFontColour(PrintLayout.DefaultFont.Colr);
    AddDescriptionLine(QString(), Asx);
    state = SectionOpen;
}

void EstimatePrintEngine::sectionPartial(bool lumpSum) {
    SectionState& state = lumpSum ? LumpSumState : MeasuredState;
    if (state != SectionOpen || !partialsOn_) return;
    // Each section's own part of the running total, whichever came first.
    const double partial = RunningTotal - sectionBase_;
    if (PrintLayout.ColumnPrintFlags[8]) {
        Device.SetFontColour(PrintLayout.HighlightColour);
        std::array<QString, 9> columns;
        columns[8] = amountText(partial);
        textLines((lumpSum ? QStringLiteral("Parziale Lavori a CORPO ") : QStringLiteral("Parziale Lavori a MISURA ")) +
                      currencyText(),
                  Adx, columns, false);
        Device.SetFontColour(PrintLayout.DefaultFont.Colr);
        AddDescriptionLine(QString(), Asx);
    }
    state = SectionClosed;
    sectionBase_ = RunningTotal;
}

void EstimatePrintEngine::recap() {
    const PrintLayoutRecord& l = PrintLayout;
    const int amounts = Settings.RoundBillAmounts;
    const QString currency = currencyText();
    const auto withAmount = [](const QString& amount) {
        std::array<QString, 9> columns;
        columns[8] = amount;
        return columns;
    };
    if (l.SummaryOnNewPage) NewPage();
    textLines(QStringLiteral("R I E P I L O G O"), Act, {}, false);
    AddDescriptionLine(QString(), Asx);

    BillWorksTotal = RoundByCode(amounts, BillWorksTotal);
    BillSafetyTotal = RoundByCode(amounts, BillSafetyTotal);
    BillLabourTotal = RoundByCode(amounts, BillLabourTotal);
    BillNetTotal = RoundByCode(amounts, BillNetTotal);
    textLines(QStringLiteral("Totale Computo Metrico ") + currency, Asx, withAmount(amountText(BillWorksTotal)), false);
    if (l.TotalInLire) {
        AddDescriptionLine(QString(), Asx);
        Device.SetFontColour(l.HighlightColour);
        const double lire = RoundByCode(Settings.RoundLireTotal, BillWorksTotal * LireRate);
        textLines(QStringLiteral("Totale in Lire ") + FormatNumber(Settings.RoundLireTotal, true, lire), Asx, {}, false);
        Device.SetFontColour(l.DefaultFont.Colr);
    }
    const bool safety = Settings.BillNoDiscountOnSafety && IsNonZero(BillSafetyTotal);
    const bool labour = Settings.BillNoDiscountOnLabour && IsNonZero(BillLabourTotal);
    if (safety)
        textLines(QStringLiteral("di cui  ") + QStringLiteral("per la sicurezza ") + currency, Asx,
                  withAmount(amountText(BillSafetyTotal)), false);
    if (labour)
        textLines((safety ? QStringLiteral(" e ") : QStringLiteral("di cui  ")) + QStringLiteral("per la manodopera ") +
                      currency,
                  Asx, withAmount(amountText(BillLabourTotal)), false);
    if (IsNonZero(BillVariationPercent)) {
        QString text = (BillVariationPercent >= 0 ? QStringLiteral("Aumento") : QStringLiteral("Ribasso")) +
                       QStringLiteral("  ") + FormatNumber(Settings.RoundPercentages, false, std::fabs(BillVariationPercent)) +
                       QLatin1Char('%');  // the word carries the sign
        const double excluded = (safety ? BillSafetyTotal : 0) + (labour ? BillLabourTotal : 0);
        if (IsNonZero(excluded)) {
            const QString reason = safety && labour
                                       ? QStringLiteral("esclusi dal totale gli oneri per la sicurezza e la manodopera")
                                   : safety ? QStringLiteral("esclusi dal totale gli oneri per la sicurezza")
                                            : QStringLiteral("esclusa dal totale la manodopera");
            text += QStringLiteral("  su ") + currency + QLatin1Char(' ') +
                    amountText(RoundByCode(amounts, BillWorksTotal - excluded)) + QStringLiteral(" (") + reason +
                    QLatin1Char(')');
        }
        textLines(text, Asx, withAmount(amountText(BillNetTotal)), false);
    }

    AddDescriptionLine(QString(), Asx);
    textLines(QStringLiteral("Somme a disposizione"), Asx, {}, false);
    const auto sumRows = [&](const auto& rows) {
        int last = 0;
        for (int i = 0; i < int(rows.size()); ++i)
            if (NotBlank(rows[std::size_t(i)].Desc) || IsNonZero(rows[std::size_t(i)].Imp)) last = i;
        for (int i = 0; i <= last; ++i) {
            const RRiepSomme& row = rows[std::size_t(i)];
            QString text = row.Desc;
            if (IsNonZero(row.Perc))
                text += QStringLiteral("  ") + FormatNumber(Settings.RoundPercentages, true, row.Perc) + QLatin1Char('%');
            textLines(text, Asx, withAmount(amountText(row.Imp)), false);
        }
    };
    sumRows(BillSums);
    sumRows(BillFees);

    AddDescriptionLine(QString(), Asx);
    RuleUnderValues();
    textLines(QStringLiteral("T o t a l e "), Adx, withAmount(amountText(ComputeBillGrandTotal())), false);
}

}  // namespace quib
