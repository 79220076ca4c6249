// The progress statement (SAL): the rows of the statement gathered by article and price
// wherever they stand in the book, each group closed with its "Sommano" line, and the recap
// with the tender variation, the net amount and, for the final statement, what is left to pay.
#include "prints/accounting_print_engine.h"
#include "prints/estimate_print_internal.h"

#include "accounting/accounting_state.h"
#include "core/dates.h"
#include "core/last_session.h"
#include "core/rounding.h"
#include "core/settings.h"
#include "core/text.h"
#include "estimating/book_amounts.h"
#include "estimating/book_rows.h"
#include "pricelists/article_lookup.h"

#include <QHash>

#include <algorithm>
#include <array>

#include <cmath>
#include <utility>
#include <vector>

namespace quib {

namespace {

// Prices closer than this are one price: the rows join one group.
constexpr double SalSamePrice = 0.00005;

QString SalDateText(int n) {
    if (n < 1 || n > SalCount) return QString();
    const TRecSAL& sal = SalTable[n];
    return DateToText(sal.SGG, sal.SMM, sal.SAA);
}

}  // namespace

QString SalTitle(int n, bool final) {
    if (final) return QStringLiteral("STATO FINALE DEI LAVORI DEL ") + SalDateText(n);
    return QStringLiteral("STATO DI AVANZAMENTO DEI LAVORI N. ") + QString::number(n) + QStringLiteral("  A TUTTO IL ") +
           SalDateText(n);
}

void AccountingPrintEngine::BuildSalPages() {
    const int n = CurrentSalNumber >= 2 && CurrentSalNumber <= SalCount ? CurrentSalNumber : 1;
    // The groups of the rows in the book's order, before the print sorts them.
    Groups = NumberBookGroups(BookRows);
    SalToDate = SalRecordOf(BookFiguresToDate(Groups, n));
    const BookOrder bookOrder = BeginBookDocument();
    SalSafety = SalLabour = SalVariation = SalNet = 0;
    const bool sections = PrintLayout.HighlightLumpSum;

    // The rows of the statement: every measured row up to its date for SAL 1 or with "Stampa
    // tutte le voci", else the rows of its period. Rows outside the item range count nowhere.
    const bool everything = AccountingPrintAllItems || SalNumber == 1;
    salToDate_ = everything;
    const std::int32_t upper = SalPackedDate(SalNumber);
    std::vector<RowNode*> marked;
    for (RowNode& row : BookRows) {
        if (!estimate_print::InPrintItemRange(row.OrderNumber)) continue;
        bool in;
        if (everything) {
            const std::int32_t key = PackDate(row.MeasureDate.Day, row.MeasureDate.Month, row.MeasureDate.Year);
            in = key > 0 && key <= upper;
        } else {
            in = IsRowInSalPeriod(row, SalNumber);
        }
        if (in) marked.push_back(&row);
    }

    // The rows of each article in one pass, so a group finds its later rows without walking
    // the book again. A row without codes is a group of its own. An article measured both
    // "a misura" and "a corpo" prints once in each section.
    QHash<std::pair<qint64, QString>, std::vector<std::size_t>> byArticle;
    const auto articleOf = [](const RowNode& row) {
        return std::pair<qint64, QString>{qint64(row.Code) * 2 + (row.LumpSum != 0 ? 1 : 0), row.AlphaCode};
    };
    std::vector<std::size_t> placeInArticle(marked.size(), 0);
    for (std::size_t i = 0; i < marked.size(); ++i) {
        const RowNode& row = *marked[i];
        if (row.Code == 0 && IsBlank(row.AlphaCode)) continue;
        std::vector<std::size_t>& rows = byArticle[articleOf(row)];
        placeInArticle[i] = rows.size();
        rows.push_back(i);
    }

    std::vector<bool> printed(marked.size(), false);
    std::vector<RowNode*> group;
    int counter = 0;
    for (std::size_t i = 0; i < marked.size(); ++i) {
        if (printed[i]) continue;
        RowNode& first = *marked[i];
        group.assign(1, &first);
        printed[i] = true;
        if (!(first.Code == 0 && IsBlank(first.AlphaCode))) {
            const std::vector<std::size_t>& rows = byArticle[articleOf(first)];
            for (std::size_t at = placeInArticle[i] + 1; at < rows.size(); ++at) {
                const std::size_t j = rows[at];
                if (printed[j] || std::fabs(marked[j]->Price - first.Price) > SalSamePrice) continue;
                group.push_back(marked[j]);
                printed[j] = true;
            }
        }
        groupLumpSum_ = first.LumpSum != 0;
        GroupPrice = GroupPositive = GroupNegative = 0;
        salGroupParts_.clear();
        for (std::size_t k = 0; k < group.size(); ++k) {
            RowNode& row = *group[k];
            addGroupPart(row);
            if (sections) SectionsBeforeRow(row.LumpSum != 0);
            if (k == 0) PrintArticleGroupHeading(++counter, row, QString());
            PrintBookRowLines(row);
        }
        CloseSalArticleGroup();
    }
    CloseOpenSection();
    PrintSalRecap();
    EndBookDocument(bookOrder);
}

void AccountingPrintEngine::addGroupPart(const RowNode& row) {
    const auto part = std::find_if(salGroupParts_.begin(), salGroupParts_.end(),
                                   [&](const SalGroupPart& p) { return p.group == row.AmountGroup; });
    SalGroupPart& at = part != salGroupParts_.end() ? *part : salGroupParts_.emplace_back();
    at.group = row.AmountGroup;
    ++at.rows;
    at.quantity += RoundByCode(Settings.RoundBookQuantities, row.Quantity);
}

// A book group's figures over the rows a document holds of it: the group's own when it holds
// them all, else reckoned on those rows (a group the item range cut short).
quib::GroupFigures AccountingPrintEngine::partFigures(const SalGroupPart& part) const {
    const ArticleGroup* group = bookGroup(part.group);
    if (!group) return {};
    if (part.rows == group->rowCount) return {group->quantity, group->amount, group->labour, group->safety};
    return ComputeGroupFigures(part.quantity, group->price, group->labourPercent, group->safetyPercent,
                               BookAmountCodes());
}

// The SAL article's figures are those of the register: the sums of its book groups' quantities,
// amounts and safety and labour shares, at its price.
AccountingPrintEngine::GroupFigures AccountingPrintEngine::salArticleFigures() {
    const AmountCodes codes = BookAmountCodes();
    const int a = codes.amount;
    GroupPrice = RoundByCode(codes.price, GroupPrice);
    GroupFigures g;
    g.price = GroupPrice;
    for (const SalGroupPart& part : salGroupParts_) {
        const quib::GroupFigures f = partFigures(part);
        g.quantity = RoundByCode(codes.quantity, g.quantity + f.quantity);
        g.amount = RoundByCode(a, g.amount + f.amount);
        g.safety = RoundByCode(a, g.safety + f.safety);
        g.labour = RoundByCode(a, g.labour + f.labour);
    }
    return g;
}

void AccountingPrintEngine::CloseSalArticleGroup() {
    const GroupFigures g = salArticleFigures();
    // The safety and labour outside the tender variation: sums of the shares, each rounded.
    const int a = Settings.RoundBookAmounts;
    if (Settings.BookNoDiscountOnSafety) SafetyAmount = RoundByCode(a, SafetyAmount + g.safety);
    if (Settings.BookNoDiscountOnLabour) LabourAmount = RoundByCode(a, LabourAmount + g.labour);
    if (PrintLayout.ColumnPrintFlags[3]) {
        RuleUnderValues();
        signedSumLines(3);
        std::array<QString, 9> columns;
        columns[3] = FormatNumber(Settings.RoundBookQuantities, true, g.quantity);
        columns[4] = FormatNumber(Settings.RoundBookPrices, true, g.price);
        columns[5] = FormatNumber(Settings.RoundBookAmounts, true, g.amount);
        textLines(QStringLiteral("Sommano ") + CurrentUnit, Adx, columns, g.amount);
        groupPartialNote(g.amount);
        // The sum of the groups' shares, as the registers print them.
        if (LabourLines) printLabourLine(g.labour);
    } else {
        RunningTotal += g.amount;
    }
    RuleUnderAll();
}

void AccountingPrintEngine::PrintSalRecap() {
    const PrintLayoutRecord& l = PrintLayout;
    const int a = Settings.RoundBookAmounts;
    const QString currency = CurrencyPrefix();
    const auto amount = [a](double value) { return FormatNumber(a, true, value); };

    // The recap is gathered first and printed on one page: a page break inside it would put
    // the carried gross between the lines of the net computation.
    struct Step {
        enum Kind { Text, Highlight, Blank, Rule } kind = Text;
        QString text;
        std::array<QString, 9> columns{};
    };
    std::vector<Step> steps;
    // A recap line: the text right-aligned, the value in column 6 (or in 5).
    const auto line = [&](const QString& text, const QString& inSix, const QString& inFive = QString()) {
        Step step;
        step.text = text;
        step.columns[4] = inFive;
        step.columns[5] = inSix;
        steps.push_back(step);
    };
    const auto blankLine = [&] { steps.push_back({Step::Blank, {}, {}}); };
    const auto rule = [&] { steps.push_back({Step::Rule, {}, {}}); };
    const auto totalInLire = [&](double value) {
        if (!l.TotalInLire) return;
        blankLine();
        steps.push_back({Step::Highlight,
                         QStringLiteral("Totale in Lire ") +
                             FormatNumber(Settings.RoundLireTotal, true,
                                          RoundByCode(Settings.RoundLireTotal, value * LireRate)),
                         {}});
    };

    blankLine();
    TenderVariationPercent = RoundByCode(Settings.RoundPercentages, TenderVariationPercent);
    const double t = RunningTotal;
    const double s = Settings.BookNoDiscountOnSafety ? RoundByCode(a, SafetyAmount) : 0;
    const double lab = Settings.BookNoDiscountOnLabour ? RoundByCode(a, LabourAmount) : 0;
    const double v = SalVariationOf(t, s, lab);
    const QString variation = QStringLiteral("Variazione d'Asta ") +
                              FormatNumber(Settings.RoundPercentages, false, TenderVariationPercent) +
                              QLatin1Char('%');
    if (IsNonZero(s) || IsNonZero(lab)) {
        const QString net = IsNonZero(s) && IsNonZero(lab) ? QStringLiteral("sicurezza e della manodopera")
                            : IsNonZero(s)                 ? QStringLiteral("sicurezza")
                                                           : QStringLiteral("manodopera");
        line(QStringLiteral("Sommano i Lavori (al netto della ") + net + QStringLiteral(") ") + currency,
             amount(t - s - lab));
        line(variation, amount(v));
        rule();
        line(currency, amount(v + t - s - lab));
        blankLine();
        if (IsNonZero(s)) line(QStringLiteral("a cui si sommano per la sicurezza ") + currency, amount(s));
        if (IsNonZero(lab))
            line((IsNonZero(s) ? QStringLiteral("e ") : QStringLiteral("a cui si sommano ")) +
                     QStringLiteral("per la manodopera ") + currency,
                 amount(lab));
    } else {
        line(QStringLiteral("Sommano i Lavori  ") + currency, amount(t));
        totalInLire(t);
        line(variation, amount(v));
    }
    rule();
    const double n = t + v;
    line(QStringLiteral("IMPORTO NETTO S.A.L.  ") + currency, amount(n));
    blankLine();
    SalSafety = s;
    SalLabour = lab;
    SalVariation = v;
    SalNet = n;

    if (FinalSal) {
        // By period (or limited to some items) the statement's net is not the net to date:
        // what is left to pay is reckoned on the net to date, printed before the deductions.
        const double netToDate = SalNetOf(SalToDate);
        if (!salToDate_ || FloatsDiffer(RoundByCode(a, n), netToDate)) {
            line(QStringLiteral("Importo netto dei lavori a tutto il ") + SalDateText(SalNumber) + QLatin1Char(' ') +
                     currency,
                 amount(netToDate));
            blankLine();
        }
        double paid = 0;
        if (IsNonZero(ContractAdvance)) {
            const double advance = RoundByCode(a, ContractAdvance);
            paid += advance;
            line(QStringLiteral("Anticipo Contrattuale"), QString(), amount(advance));
        }
        for (int k = 1; k < SalNumber; ++k) {
            const TRecSAL& sal = SalTable[k];
            const double certificate = RoundByCode(a, sal.TOTCPG);
            paid += certificate;
            line(QStringLiteral("Emesso certificato di pagamento N.  ") + QString::number(k) +
                     QStringLiteral("  in data ") + DateToText(sal.EGG, sal.EMM, sal.EAA) + QStringLiteral("  di ") +
                     currency,
                 QString(), amount(certificate));
        }
        rule();
        line(QStringLiteral("A detrarre gli acconti corrisposti"), amount(paid), amount(paid));
        rule();
        line(QStringLiteral("Residuo credito dell'Impresa  ") + currency, amount(netToDate - paid));
    }

    // The lines the recap takes, each text as it wraps.
    int count = 0;
    for (const Step& step : steps) {
        if (step.kind == Step::Rule) continue;
        if (step.kind == Step::Blank) {
            ++count;
            continue;
        }
        count += DescriptionLineCount(step.text, false);
    }
    KeepLinesTogether(count);
    for (const Step& step : steps) {
        switch (step.kind) {
        case Step::Text: textLines(step.text, Adx, step.columns); break;
        case Step::Highlight: highlightedLines(step.text, Adx, {}); break;
        case Step::Blank: tableLine({}, QString(), Asx); break;
        case Step::Rule: RuleUnderValues(); break;
        }
    }
    // The last page's end line: empty, it brings the page its furniture.
    AddBillLine({}, QString(), LinePageEnd, Adx);
    LastLines = true;
}

}  // namespace quib
