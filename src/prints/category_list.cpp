// The category list ("Lista Categorie di Lavoro", kind 6) and the offer ("Offerta Lavori",
// kind 7): one entry per article and price of the bill, in the seven-column or the
// four-column layout, with the measured and lump-sum sections; the offer's closing lines come
// with the final page-end line.
#include "prints/estimate_print.h"
#include "prints/estimate_print_internal.h"

#include "core/rounding.h"
#include "core/settings.h"
#include "core/text.h"
#include "estimating/bill_document.h"
#include "estimating/bill_state.h"
#include "pricelists/article_lookup.h"
#include "printing/print_layout.h"
#include "prints/sort_lists.h"

#include <algorithm>
#include <climits>

namespace quib {

using namespace estimate_print;

namespace {

// Empty lines after the lump-sum works: a layout file may hold any number.
constexpr int MaxBlankLinesAfterLumpSum = 1000;
// The column of the prices in words is at least as wide as this many characters of the
// longest of them (all of it when shorter): narrower, the words broke a letter a line.
constexpr int WordsFloorChars = 20;

}  // namespace

void EstimatePrintEngine::DrawCategoryHeads() {
    HeadTexts = {};
    LowerHeadTexts = {};
    if (WideCategoryLayout) {
        HeadTexts[1] = QStringLiteral("N. Ord.");
        LowerHeadTexts[1] = QStringLiteral("Tariffa");
        HeadTexts[2] = QStringLiteral("LAVORI E FORNITURE PER");
        LowerHeadTexts[2] = QStringLiteral("L'ESECUZIONE DELL'APPALTO");
        LowerHeadTexts[3] = QStringLiteral("U.M.");
        LowerHeadTexts[4] = QStringLiteral("Quantità");
        HeadTexts[5] = QStringLiteral("Prezzi");
        LowerHeadTexts[5] = QStringLiteral("in cifre");
        HeadTexts[6] = QStringLiteral("Prezzi");
        LowerHeadTexts[6] = QStringLiteral("in lettere");
        LowerHeadTexts[7] = QStringLiteral("TOTALE");
    } else {
        HeadTexts[1] = QStringLiteral("LISTA DELLE CATEGORIE DI LAVORO");
        LowerHeadTexts[1] = QStringLiteral("E DELLE FORNITURE");
        HeadTexts[2] = QStringLiteral("U.M. e");
        LowerHeadTexts[2] = QStringLiteral("Quantità");
        HeadTexts[3] = QStringLiteral("PREZZI UNITARI OFFERTI");
        LowerHeadTexts[3] = QStringLiteral("(in cifre ed in lettere)");
        HeadTexts[4] = QStringLiteral("IMPORTO");
        LowerHeadTexts[4] = QStringLiteral("(col 2x3)");
    }
    BillPrintEngine::DrawHeads();
}

void EstimatePrintEngine::CategoryLine(const QString& description, Tallinea alignment,
                                       const std::array<QString, 6>& columns) {
    AdvanceLine();
    AddCategoryLine({description, columns[0], columns[1], columns[2], columns[3], columns[4], columns[5]},
                    LineNormal, alignment);
}

void EstimatePrintEngine::BuildCategoryList() {
    const PrintLayoutRecord& l = PrintLayout;
    CollectCategoryArticles(BillRows);
    if (l.SortOrder >= 1 && l.SortOrder <= 6) SortCategoryArticles(l.SortOrder);
    if (l.OptionFlags[5]) {
        QString longest;
        for (const CategoryArticleEntry& entry : CategoryArticleList) {
            const QString words = AmountInWords(Settings.RoundBillPrices, Settings.DecimalsInWords,
                                                RoundByCode(Settings.RoundBillPrices, entry.Price));
            if (words.size() > longest.size()) longest = words;
        }
        // The words' column: the sixth of the wide layout (its width 5), the prices' column
        // of the narrow one (its width 2).
        Device.ColumnFloorTexts[l.TotalInLire ? 5 : 2] = longest.left(WordsFloorChars);
    }
    BeginComposition();
    // Measured works first, whatever the order asked.
    if (SeparateLumpSum) SortCategoryArticles(8, true);
    startSections();
    NotesAt(1);
    for (std::size_t i = 0; i < CategoryArticleList.size(); ++i) {
        const bool lumpSum = CategoryArticleList[i].LumpSum != 0;
        if (!lumpSum && MeasuredState == SectionHeadingDue) {
            listSectionPartial(true);
            listSectionHeading(false);
        }
        if (lumpSum && LumpSumState == SectionHeadingDue) {
            listSectionPartial(false);
            if (l.LumpSumOnNewPage && MeasuredState == SectionClosed && Nrig > 1) NewPage();
            listSectionHeading(true);
        }
        entryLines(i);
    }
    if (LumpSumState == SectionOpen) {
        if (l.SummaryOnNewPage) {
            const int blanks = std::clamp(l.BlankLinesAfterLumpSum, 0, MaxBlankLinesAfterLumpSum);
            for (int i = 0; i < blanks; ++i) CategoryLine(QString(), Asx, {});
        }
        listSectionPartial(true);
    } else if (MeasuredState == SectionOpen) {
        listSectionPartial(false);
    }
    PageFooter(true);
    NotesAt(2);
    if (l.PrintEndSignatures || l.PrintPlaceDate) AddEndSignatures();
    NotesAt(3);
    FinishComposition();
}

void EstimatePrintEngine::listSectionHeading(bool lumpSum) {
    SectionState& state = lumpSum ? LumpSumState : MeasuredState;
    if (state != SectionHeadingDue) return;
    CategoryLine(QString(), Asx, {});
    Device.SetFontColour(PrintLayout.HighlightColour);
    CategoryLine(lumpSum ? QStringLiteral("LAVORI A CORPO") : QStringLiteral("LAVORI A MISURA"), Act, {});
    Device.SetFontColour(PrintLayout.DefaultFont.Colr);
    CategoryLine(QString(), Asx, {});
    state = SectionOpen;
}

void EstimatePrintEngine::listSectionPartial(bool lumpSum) {
    SectionState& state = lumpSum ? LumpSumState : MeasuredState;
    if (state != SectionOpen || !partialsOn_) return;
    const double partial = RunningTotal - sectionBase_;
    CategoryLine(QString(), Asx, {});
    RuleUnderAll();
    Device.SetFontColour(PrintLayout.HighlightColour);
    std::array<QString, 6> columns;
    if (PrintLayout.OptionFlags[6]) (WideCategoryLayout ? columns[5] : columns[2]) = amountText(partial);
    CategoryLine((lumpSum ? QStringLiteral("Prezzo totale offerto lavori a CORPO ")
                          : QStringLiteral("Prezzo totale offerto lavori a MISURA ")) +
                     currencyText(),
                 Adx, columns);
    Device.SetFontColour(PrintLayout.DefaultFont.Colr);
    CategoryLine(QString(), Asx, {});
    state = SectionClosed;
    sectionBase_ = RunningTotal;
}

void EstimatePrintEngine::entryLines(std::size_t index) {
    const PrintLayoutRecord& l = PrintLayout;
    const auto& option = l.OptionFlags;
    CategoryArticleEntry& entry = CategoryArticleList[index];
    const bool found = LookUpRowArticle(entry.Code, entry.AlphaCode);
    entry.Quantity = RoundByCode(Settings.RoundBillQuantities, entry.Quantity);
    entry.Price = RoundByCode(Settings.RoundBillPrices, entry.Price);
    // The sum of its groups' amounts, as the bill made them: the partials and the offered
    // price are the bill's.
    const double amount = RoundByCode(Settings.RoundBillAmounts, entry.Amount);

    const QString number = option[0] ? FormatNumber(1, true, entry.Number) : QString();
    const QString code = option[1] ? ArticleCodeText(found ? BillArticle.Code : entry.Code,
                                                     found ? BillArticle.AlphaCode : entry.AlphaCode)
                                   : QString();
    const QString unit = option[2] && found ? BillArticle.Unit.left(UnitChars) : QString();
    const QString quantity =
        option[3] ? QLatin1Char(' ') + FormatNumber(Settings.RoundBillQuantities, true, entry.Quantity) : QString();
    const QString price = option[4] ? FormatNumber(Settings.RoundBillPrices, true, entry.Price) : QString();
    const QString amountFigures = option[6] ? amountText(amount) : QString();
    QString words = option[5] ? AmountInWords(Settings.RoundBillPrices, Settings.DecimalsInWords, entry.Price) : QString();

    // The amount is on the entry's first line, in either layout: it is carried from the page
    // that line is placed on.
    CarryWithNextLine(amount);
    if (!WideCategoryLayout) {
        QString first = number;
        if (!number.isEmpty() && !code.isEmpty()) first += QStringLiteral(" - ");
        first += code;
        CategoryLine(first, Asx, {unit + quantity, price, amountFigures});
    }

    const DescriptionChain& chain = l.ShortDescription ? BillArticle.ShortText : BillArticle.FullText;
    DescriptionBuffer reader(chain, l.LimitDescriptionLines ? l.DescriptionMaxLines : INT_MAX);
    Device.ApplyPrintFont(l.DescriptionFont, true);
    reader.fill();
    int written = 0;
    bool codeWritten = code.isEmpty();
    while ((WideCategoryLayout && written == 0) || !reader.done() || !words.isEmpty() ||
           (WideCategoryLayout && !codeWritten)) {
        QString line;
        Tallinea alignment = Asx;
        if (!reader.text.isEmpty()) CutPrintLine(reader.text, true, CutColumn::Description, line, alignment);
        QString piece;
        if (!words.isEmpty()) {
            // The words are drawn in the body font: measured in it.
            Device.ApplyPrintFont(l.DefaultFont, false);
            Tallinea wordsAlignment = Adx;
            CutPrintLine(words, false, CutColumn::Words, piece, wordsAlignment);
            Device.ApplyPrintFont(l.DescriptionFont, true);
        }
        std::array<QString, 6> columns;
        if (WideCategoryLayout) {
            columns[4] = piece;
            if (written == 0) {
                columns[0] = number;
                columns[1] = unit;
                columns[2] = quantity;
                columns[3] = price;
                columns[5] = amountFigures;
            } else if (written == 1) {
                columns[0] = code;
                codeWritten = true;
            }
        } else {
            columns[1] = piece;
        }
        CategoryLine(line, alignment, columns);
        ++written;
        reader.fill();
    }
    Device.ApplyPrintFont(l.DefaultFont, false);
    RuleUnderAll();
}

}  // namespace quib
