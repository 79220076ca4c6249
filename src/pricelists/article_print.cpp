/*
 * Builds the printed article list as text lines, with all measuring left to the width function the
 * caller passes in. BuildArticlePrintLines() walks the slot's selected nodes, has
 * ReadWholeArticle() load each into the shared ArticleData and gives that to ArticlePrintLines(),
 * which writes the code line, the description, the data line and the category lines as the boxes
 * ask. WrapPrintParagraph() cuts the description, measuring through LongestFit(). The category
 * names are loaded before any line is made, and the article files stay open for the whole walk.
 */
#include "pricelists/article_print.h"

#include "core/dialogs.h"
#include "core/lookups.h"
#include "core/price_list_values.h"
#include "core/rounding.h"
#include "core/settings.h"
#include "pricelists/article.h"
#include "pricelists/categories.h"
#include "pricelists/descriptions.h"
#include "pricelists/price_list.h"
#include "pricelists/record_files.h"

#include <algorithm>
#include <cmath>

namespace quib {

namespace {

// In the order of ArticlePrintBox, which indexes them, and read as UTF-8 because of the accented
// letter.
const char* const kBoxCaptions[ArticlePrintBoxCount] = {
    "codice art. numerico",     "codice art. alfanumerico", "unità di misura",
    "Prezzo 1",                 "Prezzo 2",                 "Prezzo 3",
    "Corpo d'opera codice",     "Corpo d'opera descrizione", "Categoria codice",
    "Categoria descrizione",    "Sub-Categoria codice",     "Sub-Categoria descrizione",
    "% Mano d'opera",           "% Sicurezza"};

// The longest leading part of text (at least one character) whose width after prefix fits.
qsizetype LongestFit(const QString& prefix, const QString& text, double room, const PrintTextWidth& width) {
    // Bisection, which relies on the width not shrinking as the text grows. With 10 characters of
    // which 6 fit, it tries 5 (fits), 7 (too wide) and 6 (fits), then stops. When not even one
    // character fits the result is 0, which the caller has to handle.
    qsizetype low = 0, high = text.size();  // low fits (0 always counts), high may not
    if (width(prefix + text) <= room) return text.size();
    while (high - low > 1) {
        const qsizetype mid = (low + high) / 2;
        if (width(prefix + text.left(mid)) <= room)
            low = mid;
        else
            high = mid;
    }
    return low;
}

}  // namespace

QString ArticlePrintBoxCaption(int box) {
    return box >= 0 && box < ArticlePrintBoxCount ? QString::fromUtf8(kBoxCaptions[box]) : QString();
}

ArticlePrintBoxes ArticlePrintBoxesFromFlags(const QString& flags) {
    // The default ticks the numeric code, the unit and price 1. The trimmed text serves the test
    // alone: in a text that is not blank each letter's position names its box, so leading blanks
    // must keep their place.
    const QString f = flags.trimmed().isEmpty() ? QStringLiteral("SNSS") : flags;
    ArticlePrintBoxes boxes{};
    // Just a capital "S" ticks a box; letters past the last box are ignored.
    for (int i = 0; i < ArticlePrintBoxCount && i < f.size(); ++i) boxes[std::size_t(i)] = f[i] == QLatin1Char('S');
    return boxes;
}

QString ArticlePrintFlagsFromBoxes(const ArticlePrintBoxes& boxes) {
    QString f;
    for (bool b : boxes) f += b ? QLatin1Char('S') : QLatin1Char('N');
    return f;
}

// The category codes come from the article itself, so they don't need the names loaded.
bool ArticlePrintNeedsCategoryNames(const ArticlePrintBoxes& boxes) {
    return boxes[PrintWorkBodyName] || boxes[PrintCategoryName] || boxes[PrintSubCategoryName];
}

double ArticlePrintUsableWidth(double pageWidth) { return std::round(pageWidth * 0.93); }

QStringList WrapPrintParagraph(const QString& text, const QString& margin, double usableWidth,
                               const PrintTextWidth& width) {
    if (usableWidth <= 3) return {margin};
    QStringList lines;
    QString rest = text;
    // An empty paragraph never enters the loop and gives no line.
    while (!rest.isEmpty()) {
        // The margin gives way where it would leave no room for the next character.
        QString m = margin;
        while (!m.isEmpty() && width(m + rest.left(1)) > usableWidth) m.chop(1);
        qsizetype take = LongestFit(m, rest, usableWidth, width);
        if (take < rest.size()) {
            // The search starts at the last character that fits, so the blank ends its line and
            // the next one begins with a word. "abc def ghi" with room for 9 characters has its
            // last blank at 7 and is cut after 8. The test for take > 0 is needed because a start
            // of -1 means the end of the text to lastIndexOf().
            const qsizetype blank = rest.lastIndexOf(QLatin1Char(' '), take - 1);
            if (take > 0 && blank >= 0) take = blank + 1;
        }
        if (take < 1) take = 1;  // not one character fits even without a margin: it goes alone
        lines << m + rest.left(take);
        // At least one character goes in each round, which is what ends the loop.
        rest.remove(0, take);
    }
    return lines;
}

QStringList ArticlePrintLines(const ArticleBuffer& article, const ArticlePrintOptions& options, double pageWidth,
                              const PrintTextWidth& width) {
    const auto& box = options.boxes;
    const QString margin(std::clamp(options.margin, 0, 300), QLatin1Char(' '));
    QStringList lines;

    if (box[PrintNumericCode] || box[PrintAlphaCode]) {
        QString line;
        if (box[PrintNumericCode]) line += FormatNumber(0, false, article.Code);
        if (box[PrintNumericCode] && box[PrintAlphaCode]) line += QStringLiteral("  -  ");
        if (box[PrintAlphaCode]) line += article.AlphaCode;
        lines << margin + line;
    }

    const DescriptionChain& chain = options.shortDescription ? article.ShortText : article.FullText;
    const double usable = ArticlePrintUsableWidth(pageWidth);
    std::size_t cursor = 0;
    while (cursor < chain.size()) {
        // The reader moves cursor past the paragraph it returns; the loop depends on that to reach
        // the end of the chain.
        const QString paragraph = ReadDescriptionParagraph(chain, cursor, NoRecord);
        lines << WrapPrintParagraph(paragraph, margin, usable, width);
    }

    bool anyData = false;
    // Every box from the unit on opens the data line, the category boxes included; with just those
    // ticked it holds the margin alone.
    for (int b = PrintUnit; b < ArticlePrintBoxCount; ++b) anyData = anyData || box[std::size_t(b)];
    if (anyData) {
        QString line;
        bool pricesWritten = false;
        for (int i = 0; i < 3; ++i) {
            if (!box[std::size_t(PrintPrice1 + i)]) continue;
            // Put in front of each price but the first one written, so ticking prices 1 and 3
            // gives a single separator.
            if (pricesWritten) line += QStringLiteral("  -  ");
            line += PriceColumnCurrency[std::size_t(i)] + QLatin1Char(' ') +
                    FormatNumber(PriceColumnRounding[std::size_t(i)], false, article.Prices[std::size_t(i)]);
            pricesWritten = true;
        }
        if (pricesWritten && box[PrintUnit]) line += QStringLiteral("  / ");
        if (box[PrintUnit]) line += article.Unit;
        if (box[PrintLabour])
            line += QLatin1Char(' ') + FormatNumber(Settings.RoundPercentages, false, article.LabourPercent) +
                    QStringLiteral("% Man.");
        if (box[PrintSafety])
            line += QLatin1Char(' ') + FormatNumber(Settings.RoundPercentages, false, article.SafetyPercent) +
                    QStringLiteral("% Sic.");
        lines << margin + line;
    }

    static const char* const kPrefixes[3] = {"Corpo ", "Cat. ", "Sub-Cat. "};
    for (int level = 0; level < 3; ++level) {
        // The boxes stand in pairs of code and name, two per level from PrintWorkBodyCode: level 1
        // reaches PrintCategoryCode and PrintCategoryName. The enum must keep this order.
        const bool code = box[std::size_t(PrintWorkBodyCode + 2 * level)];
        const bool name = box[std::size_t(PrintWorkBodyName + 2 * level)];
        if (!code && !name) continue;
        const int n = CatLevel(level, article.CategoryCode);
        QString line = QString::fromLatin1(kPrefixes[level]);
        if (code) line += QString::number(n);
        if (name) line += QLatin1Char(' ') + GetCategoryName(level, n);
        lines << margin + line;
    }
    // Two lines of margin set the article off from the next one.
    lines << margin << margin;
    return lines;
}

QStringList BuildArticlePrintLines(PriceListSlot slot, const ArticlePrintOptions& options, double pageWidth,
                                   const PrintTextWidth& width) {
    if (slot < 0 || slot >= PriceListSlotCount) return {};
    if (ArticlePrintNeedsCategoryNames(options.boxes)) LoadPriceListCategories(slot);
    const ArticleSlotList& list = ArticleList[slot];
    if (list.empty() || !OpenArticleAndDescriptionFiles(slot)) return {};
    QStringList lines;
    // Articles whose record or description lines the files lost: printed, they would show a
    // cut description as whole; they are left out, and named.
    QStringList damaged;
    for (std::size_t n = 0; n < list.size(); ++n) {
        const ArticleNode& node = list[n];
        // A selected node without a live record is passed over without a message, unlike a damaged
        // one.
        if (!node.Selected || !IsLiveArticleNo(node.ArticleNo)) continue;
        const ArticleRead read = ReadWholeArticle(node.ArticleNo, slot, false);
        if (read == ArticleRead::Damaged) damaged << DamagedArticleName(node.ArticleNo, slot);
        // Any result but Whole leaves the article out, yet only Damaged ones are named to the
        // user.
        if (read != ArticleRead::Whole) continue;
        // ArticleData is overwritten by the next read, so its lines are made at once.
        lines << ArticlePrintLines(ArticleData, options, pageWidth, width);
    }
    // Closed ahead of the message, so the files are not held open while it is on screen.
    CloseArticleAndDescriptionFiles();
    if (!damaged.isEmpty())
        ErrorBox(QStringLiteral("Articoli danneggiati, non stampati: %1. Non potranno essere usati finché non saranno "
                                "reinseriti.")
                     .arg(damaged.join(QStringLiteral(", "))));
    return lines;
}

}  // namespace quib
