/*
 * Turns what the user typed into Selected flags on the nodes of one slot's list and returns how
 * many are set. The simple searches clean the text, treat an empty one as "every article" and hand
 * the matching to the selection and look-up helpers. The phrase scan instead reads each article's
 * stored text through the shared working article, so it also moves CurrentArticle. A search starts
 * from fresh flags, while inverting works on the flags the last one left.
 */
#include "pricelists/advanced_search.h"

#include "core/dialogs.h"
#include "core/rounding.h"
#include "core/text.h"
#include "pricelists/article_lookup.h"
#include "pricelists/article_selection.h"
#include "pricelists/descriptions.h"
#include "pricelists/hooks.h"
#include "pricelists/price_list.h"
#include "pricelists/record_files.h"

#include <algorithm>
#include <utility>

namespace quib {

namespace {

// PriceListSlot is a plain int used as an array index, hence the range test before ArticleList is
// touched.
bool ValidSearchSlot(PriceListSlot slot) { return slot >= 0 && slot < PriceListSlotCount; }

// The text as a code number; false (value 0) when it is no number.
bool ParseCodeNumber(const QString& text, std::int32_t& value) {
    bool error = false;
    value = TextToInt(text, error);
    if (error) value = 0;
    return !error;
}

}  // namespace

// The second trim is needed because the cut can end on a blank: 23 characters, a blank and more
// text are cut to 24, then trimmed to 23.
QString CodeFieldText(const QString& text) { return TrimBlanks(TrimBlanks(text).left(AlphaCodeChars)); }

int CountSelected(PriceListSlot slot) {
    if (!ValidSearchSlot(slot)) return 0;
    int n = 0;
    for (const ArticleNode& node : std::as_const(ArticleList[slot])) n += node.Selected ? 1 : 0;
    return n;
}

int InvertSelection(PriceListSlot slot) {
    if (!ValidSearchSlot(slot)) return 0;
    ArticleSlotList& list = ArticleList[slot];
    int n = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        std::uint8_t& flag = list.selected(i);
        // Any non-zero flag becomes 0 and zero becomes 1, so the flags can be summed as the count.
        flag = flag ? 0 : 1;
        n += flag;
    }
    return n;
}

int SearchByExactCode(const QString& numericText, const QString& alphaText, PriceListSlot slot) {
    if (!ValidSearchSlot(slot)) return 0;
    const QString numeric = CodeFieldText(numericText);
    const QString alpha = UpperText(CodeFieldText(alphaText));
    std::int32_t code = 0;
    bool haveCode = false;
    if (!numeric.isEmpty()) {
        if (ParseCodeNumber(numeric, code))
            haveCode = true;
        else
            ErrorBox(QStringLiteral("Codice numerico errato"));
    }
    // A bad number does not end the search: "12x" with an alphanumeric code goes on by that code
    // alone, and with none it selects the whole list after the message.
    if (!haveCode && alpha.isEmpty()) return SetAllSelected(true, slot);
    // Cleared before the look-up, so a code that is not found leaves nothing selected.
    SetAllSelected(false, slot);
    // Both codes count for this look-up: the one given must match, an empty one is ignored.
    const int mode = haveCode && !alpha.isEmpty() ? LookupBoth : haveCode ? LookupNumeric : LookupAlphanumeric;
    // A successful look-up leaves the node's position in CurrentArticle, which the flag below
    // relies on.
    if (!FindArticle(alpha, haveCode ? code : 0, mode, slot)) {
        ErrorBox(QStringLiteral("Articolo non in elenco"));
        return 0;
    }
    ArticleList[slot].selected(std::size_t(CurrentArticle[slot])) = 1;
    return 1;
}

// With partial the numeric text is ignored, even when it is filled in.
int SearchCodePage(const QString& numericText, const QString& alphaText, bool partial, PriceListSlot slot) {
    if (!partial) return SearchByExactCode(numericText, alphaText, slot);
    const QString alpha = CodeFieldText(alphaText);
    if (alpha.isEmpty()) return SetAllSelected(true, slot);
    return SelectByAlphaCodePrefix(alpha, slot);
}

int SearchDescriptionPage(const QString& text, PriceListSlot slot) {
    const QString trimmed = TrimBlanks(text);
    if (trimmed.isEmpty()) return SetAllSelected(true, slot);
    return SelectByDescriptionPrefix(trimmed, slot);
}

int SearchCodeRange(const QString& fromText, const QString& toText, PriceListSlot slot) {
    const QString from = CodeFieldText(fromText);
    const QString to = CodeFieldText(toText);
    if (from.isEmpty() && to.isEmpty()) return SetAllSelected(true, slot);
    std::int32_t low = 0;
    std::int32_t high = NoRecord;
    bool ok = true;
    if (!from.isEmpty()) ok = ParseCodeNumber(from, low) && ok;
    // The parse stands before "&& ok" so that it runs even after the first field failed: "abc" to
    // "500" gives one message and the range 0 to 500.
    if (!to.isEmpty()) ok = ParseCodeNumber(to, high) && ok;
    if (!ok) ErrorBox(QStringLiteral("Codici \"da .. a\" errati"));
    SelectByCodeRange(low, high, slot);
    return CountSelected(slot);
}

int SearchUsedByDocuments(bool useBill, const QString& billPath, bool useBook, const QString& bookPath,
                          PriceListSlot slot) {
    // The flags are cleared once, before both documents, because each adds its own; counting the
    // flags at the end counts an article used by both once.
    SetAllSelected(false, slot);
    if (useBill && NotBlank(billPath)) FlagDocumentArticles(billPath, true, slot);
    if (useBook && NotBlank(bookPath)) FlagDocumentArticles(bookPath, false, slot);
    return CountSelected(slot);
}

// --- The phrase scan --------------------------------------------------------------------------

bool PhraseSearchWanted(const PhraseSearchRequest& request, PriceListSlot slot) {
    if (!ValidSearchSlot(slot) || ArticleList[slot].empty()) return false;
    return NotBlank(request.first) || NotBlank(request.second);
}

QString PreparedPhrase(const QString& phrase, bool ignoreCase) {
    // Must treat blanks and case as PreparedParagraph does, or the plain substring test in the
    // scanner would miss matches.
    QString p = phrase.contains(QLatin1Char(' ')) ? CollapseBlanks(phrase) : phrase;
    return ignoreCase ? UpperText(p) : p;
}

QString PreparedParagraph(const QString& paragraph, bool collapse, bool ignoreCase) {
    QString p = collapse ? CollapseBlanks(paragraph) : paragraph;
    return ignoreCase ? UpperText(p) : p;
}

namespace {

struct PhraseScanner {
    QString first;
    QString second;
    bool collapse = false;
    bool ignoreCase = true;

    // Looks for both phrases in the chain, paragraph by paragraph, until both are found.
    bool scan(const DescriptionChain& chain) const {
        // An empty phrase starts as found, so it never holds up the other one, and two empty
        // phrases match any chain, even one without lines.
        bool foundFirst = first.isEmpty();
        bool foundSecond = second.isEmpty();
        // The loop has no step of its own: ReadDescriptionParagraph moves cursor on, also for the
        // empty paragraphs skipped below.
        for (std::size_t cursor = 0; cursor < chain.size() && !(foundFirst && foundSecond);) {
            const QString piece =
                PreparedParagraph(ReadDescriptionParagraph(chain, cursor, NoRecord), collapse, ignoreCase);
            if (piece.isEmpty()) continue;
            // The two results are kept across paragraphs, so the first phrase may stand in
            // paragraph 1 and the second in paragraph 3, in either order.
            if (!foundFirst) foundFirst = piece.contains(first);
            if (!foundSecond) foundSecond = piece.contains(second);
        }
        return foundFirst && foundSecond;
    }
};

}  // namespace

int RunPhraseScan(const PhraseSearchRequest& request, PriceListSlot slot,
                  const std::function<void(const PhraseScanCounters&)>& progress,
                  const std::function<bool()>& cancelled) {
    if (!ValidSearchSlot(slot)) return 0;
    SetAllSelected(false, slot);
    PhraseScanCounters counters;
    counters.total = int(ArticleList[slot].size());

    PhraseScanner scanner;
    scanner.ignoreCase = request.ignoreCase;
    // A phrase of blanks alone asks for nothing.
    scanner.first = IsBlank(request.first) ? QString() : PreparedPhrase(request.first, request.ignoreCase);
    // If both phrases are blank, every article read is selected; PhraseSearchWanted lets a caller
    // rule that out beforehand.
    scanner.second = IsBlank(request.second) ? QString() : PreparedPhrase(request.second, request.ignoreCase);
    // A phrase with a blank would miss a text whose words stand two blanks apart.
    scanner.collapse = scanner.first.contains(QLatin1Char(' ')) || scanner.second.contains(QLatin1Char(' '));

    // Every description record is read once, from memory after the first touch.
    HeldArticleFiles held(slot);
    // The flags are already cleared here, so this exit leaves an empty selection and makes no
    // progress call.
    if (!ArticleFilesHeld(slot)) return 0;
    const std::int32_t records = ArticleFileSize();
    // 250 articles report every 2; under 100 the division gives 0, and the minimum of 1 keeps the
    // modulo below from dividing by zero.
    const int step = std::max(1, counters.total / 100);
    ArticleSlotList& list = ArticleList[slot];
    const bool wantShort = request.kind != PhraseDescription::Full;
    const bool wantFull = request.kind != PhraseDescription::Short;
    for (std::size_t i = 0; i < list.size(); ++i) {
        // Stopping keeps the flags set so far, and the count returned covers just those.
        if (cancelled && cancelled()) break;
        ++counters.examined;
        const std::int32_t articleNo = std::as_const(list)[i].ArticleNo;
        // A record number at or past the end of the file is not read, though the article still
        // counts as examined.
        if (articleNo < records) {
            CurrentArticle[slot] = int(i);
            // The order matters: the previous article's text is dropped first, then the record
            // supplies the first-line numbers from which the chains are read.
            FreeArticleText(ArticleData);
            ReadArticleRecord(articleNo);
            bool found = false;
            if (wantShort) {
                ReadDescriptionChain(ArticleData.ShortText, ArticleData.ShortTextFirst);
                found = scanner.scan(ArticleData.ShortText);
            }
            // The full text is read only when the short one did not match, and its scan starts
            // afresh: one phrase in each description is no match.
            if (wantFull && !found) {
                ReadDescriptionChain(ArticleData.FullText, ArticleData.FullTextFirst);
                found = scanner.scan(ArticleData.FullText);
            }
            if (found) {
                list.selected(i) = 1;
                ++counters.found;
                if (progress) progress(counters);
            }
        }
        if (progress && counters.examined % step == 0) progress(counters);
    }
    // Brings the caller to the final figures whatever the step: with 205 articles and a step of 2,
    // the last regular report stands at 204.
    if (progress) progress(counters);
    return counters.found;
}

}  // namespace quib
