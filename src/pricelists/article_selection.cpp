/*
 * Sets the selection of a slot's articles from code ranges, prefixes, text searches, category
 * filters and duplicate checks, and passes interactive picking to a function installed from
 * outside. The operations meet in the marks of the nodes: Selected holds the latest result, Listed
 * what the table shows, SavedSelected a state to return to. A search, filter or duplicate check
 * rewrites Selected over the whole list and then calls MarkListedArticles(), so a following one
 * limited to the listed nodes refines it. ArticleMatch prepares a search once, as upper-case code
 * page bytes, and is then asked node by node.
 */
#include "pricelists/article_selection.h"

#include "core/codepage.h"
#include "core/text.h"
#include "core/wait_window.h"
#include "pricelists/price_list.h"

#include <QHash>

#include <algorithm>
#include <utility>
#include <charconv>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

namespace quib {

// Kept sorted and without repeats by AddSearchHistory(), whose binary search needs that order; add
// texts through it.
QStringList SearchHistory;
PriceListSlot ArticleWindowSlot = 1;
QString LastSelectionList;

namespace search_detail {

// One text of a search in the code page's bytes, ready to be matched many times against the
// upper-cased bytes of a field (as the record files hold them).
class SearchTextMatcher {
public:
    // Stored texts end in a blank (the index text ends each paragraph with one), so an
    // equal text is compared without the blanks around either side.
    SearchTextMatcher(const QString& t, MatchMode m) : mode_(m) {
        // In the other modes a blank at either end is part of what is sought: "TUBO " with
        // BeginsWith does not find "TUBOLARE".
        const QString text = m == MatchMode::Equals ? TrimBlanks(t) : t;
        // A character the code page lacks is in no field: such a text matches nothing.
        possible_ = codepage::canEncode(text);
        if (possible_) {
            const QByteArray bytes = codepage::encode(text);
            text_->assign(bytes.constData(), std::size_t(bytes.size()));
        }
        // Built once text_ has its final content, as the finder keeps iterators into it. An empty
        // text gets no finder, and Contains then accepts every field, just as every field begins
        // with an empty text.
        if (!text_->empty()) finder_.emplace(text_->cbegin(), text_->cend());
    }

    bool matches(std::string_view field) const {
        if (!possible_) return false;
        switch (mode_) {
        case MatchMode::Contains:
            return !finder_ || std::search(field.begin(), field.end(), *finder_) != field.end();
        case MatchMode::BeginsWith: return field.starts_with(*text_);
        case MatchMode::Equals: return TrimmedBytes(field) == *text_;
        }
        return false;
    }

private:
    // Control characters go along with the blanks. Without the unsigned cast, bytes above 127
    // would be negative where char is signed, and accented letters at the ends would be cut off as
    // well.
    static std::string_view TrimmedBytes(std::string_view field) {
        while (!field.empty() && static_cast<unsigned char>(field.front()) < 33) field.remove_prefix(1);
        while (!field.empty() && static_cast<unsigned char>(field.back()) < 33) field.remove_suffix(1);
        return field;
    }

    MatchMode mode_;
    bool possible_ = true;
    // On the heap, so the searcher's hold on it survives the matcher's moves.
    std::unique_ptr<std::string> text_ = std::make_unique<std::string>();
    // The skip table is built once per text, which pays when the same text is sought in every node
    // of a list.
    std::optional<std::boyer_moore_horspool_searcher<std::string::const_iterator>> finder_;
};

}  // namespace search_detail



namespace {

// Empty until SetArticleSelector() installs one; SelectArticles() answers false meanwhile.
ArticleSelectorFn Selector;

bool ValidSelectionSlot(PriceListSlot slot) { return slot >= 0 && slot < PriceListSlotCount; }

// Null for a slot out of range, so the operations below check the slot and fetch its list in one
// step.
ArticleSlotList* ListOf(PriceListSlot slot) { return ValidSelectionSlot(slot) ? &ArticleList[slot] : nullptr; }

bool IsCandidate(const ArticleNode& node, SearchScope scope) {
    return scope == SearchScope::WholeList || node.Listed;
}

// The text in upper case by the code page. Stored index texts and codes are mostly upper
// case already: then the text itself is returned (shared, not copied).
QString UpperField(const QString& text) {
    // ASCII is settled by range and the code page is asked about other characters alone; the first
    // one that would change sends the whole text to UpperText().
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const bool changes = u < 128 ? (u >= 'a' && u <= 'z') : codepage::toUpper(c) != c;
        if (changes) return UpperText(text);
    }
    return text;
}

// The field's bytes in upper case, as a search compares them: the stored bytes themselves
// when they are upper case already (nearly always), else an upper-cased copy in scratch.
template <int Capacity>
std::string_view UpperBytes(const CodePageText<Capacity>& text, std::array<char, 256>& scratch) {
    // The view points into the node or into scratch, so it holds until the node changes or scratch
    // is used again. The copy below does not check its length: a text type must fit in the 256
    // bytes.
    if (text.isUpper()) return text.bytes();
    const auto& up = CodePageUpperBytes();
    for (int i = 0; i < text.size(); ++i)
        scratch[std::size_t(i)] = static_cast<char>(up[static_cast<unsigned char>(text.data()[i])]);
    return {scratch.data(), std::size_t(text.size())};
}

std::string_view SearchFieldBytes(const ArticleNode& node, SearchField field, std::array<char, 256>& scratch) {
    switch (field) {
    case SearchField::Description: return UpperBytes(node.IndexText, scratch);
    case SearchField::AlphaCode: return UpperBytes(node.AlphaCode, scratch);
    case SearchField::Unit: return UpperBytes(node.Unit, scratch);
    case SearchField::NumericCode: {
        // Plain decimal digits without padding, so a search that begins with "12" finds 12, 120
        // and 1234.
        const auto end = std::to_chars(scratch.data(), scratch.data() + scratch.size(), node.Code).ptr;
        return {scratch.data(), std::size_t(end - scratch.data())};
    }
    }
    return {};
}

bool IsAsciiLetterOrDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

}  // namespace

// --- Elementary operations ---------------------------------------------------------------------

int SetAllSelected(bool value, PriceListSlot slot) {
    // The result is the length of the list for either value, not the number of marks that changed.
    auto* list = ListOf(slot);
    if (!list) return 0;
    for (std::size_t i = 0; i < list->size(); ++i) list->selected(i) = value;
    return int(list->size());
}

void SelectListed(bool value, PriceListSlot slot) {
    // Nodes are read through std::as_const while the marks are written: the read-only access
    // leaves the list's code look-ups trusted.
    if (auto* list = ListOf(slot))
        for (std::size_t i = 0; i < list->size(); ++i) list->selected(i) = value && std::as_const(*list)[i].Listed;
}

void SetAllSavedSelection(bool value, PriceListSlot slot) {
    if (auto* list = ListOf(slot))
        for (std::size_t i = 0; i < list->size(); ++i) list->savedSelected(i) = value;
}

void RestoreSelection(PriceListSlot slot) {
    // The saved marks stay as they are, so the same selection can be restored again.
    if (auto* list = ListOf(slot))
        for (std::size_t i = 0; i < list->size(); ++i) list->selected(i) = std::as_const(*list)[i].SavedSelected;
}

void SelectByCodeRange(std::int32_t from, std::int32_t to, PriceListSlot slot) {
    if (auto* list = ListOf(slot))
        for (std::size_t i = 0; i < list->size(); ++i) {
            const ArticleNode& node = std::as_const(*list)[i];
            // Both ends count, and nodes outside the range lose their mark. With from above to,
            // nothing stays selected.
            list->selected(i) = from <= node.Code && node.Code <= to;
        }
}

int SelectByDescriptionPrefix(const QString& text, PriceListSlot slot) {
    auto* list = ListOf(slot);
    if (!list) return 0;
    const QString key = TrimUpper(text);
    // A key that fills the index text has to equal the stored one; a shorter key is taken as its
    // beginning.
    const bool whole = key.size() >= IndexTextChars;
    // A key with a character the code page lacks can be in no stored text: every node is then
    // unselected and the result is 0.
    const bool possible = codepage::canEncode(key);
    const QByteArray bytes = codepage::encode(key);
    const std::string_view k(bytes.constData(), std::size_t(bytes.size()));
    int count = 0;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const ArticleNode& node = std::as_const(*list)[i];
        const std::string_view stored = node.IndexText.bytes();
        // The key is in upper case and the stored bytes are taken as they stand, without the case
        // folding ArticleMatch does. An empty key selects every node that is not deleted.
        const bool hit = possible && !IsDeletedNode(node) && (whole ? stored == k : stored.starts_with(k));
        list->selected(i) = hit;
        count += hit;
    }
    return count;
}

int SelectByAlphaCodePrefix(const QString& code, PriceListSlot slot) {
    auto* list = ListOf(slot);
    if (!list) return 0;
    // Cut first and trimmed after, so leading blanks use up part of the allowed length; the key
    // may then be shorter than AlphaCodeChars and act as a prefix.
    const QString key = TrimUpper(code.left(AlphaCodeChars));
    const bool whole = key.size() >= AlphaCodeChars;
    const bool possible = codepage::canEncode(key);
    const QByteArray bytes = codepage::encode(key);
    const std::string_view k(bytes.constData(), std::size_t(bytes.size()));
    int count = 0;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const ArticleNode& node = std::as_const(*list)[i];
        const std::string_view stored = node.AlphaCode.bytes();
        const bool hit = possible && !IsDeletedNode(node) && (whole ? stored == k : stored.starts_with(k));
        list->selected(i) = hit;
        count += hit;
    }
    return count;
}

int MarkListedArticles(bool keepListed, bool showAll, PriceListSlot slot) {
    auto* list = ListOf(slot);
    if (!list) return 0;
    int count = 0;
    for (std::size_t i = 0; i < list->size(); ++i) {
        std::uint8_t& listed = list->listed(i);
        // The old mark is read before it is overwritten, so keepListed adds the selected nodes to
        // those already shown. With both options false just the selected ones stay.
        listed = showAll || std::as_const(*list)[i].Selected || (keepListed && listed);
        count += listed;
    }
    return count;
}

std::vector<int> ListedArticles(PriceListSlot slot) {
    std::vector<int> rows;
    if (const auto* list = ListOf(slot)) {
        for (std::size_t i = 0; i < list->size(); ++i)
            if ((*list)[i].Listed) rows.push_back(int(i));
    }
    return rows;
}

// One row more than listed, for the heading: up to 29 articles give 30 rows, 40 give 41.
int ArticleTableRowCount(int listed) { return std::max(30, listed + 1); }

// --- SearchArticles ------------------------------------------------------------------------------

WordMode EffectiveWordMode(WordMode words, MatchMode match) {
    // "And" with BeginsWith, and either word mode with Equals, fall back to the whole phrase:
    // "TUBO PVC" is then sought as one text.
    if (words == WordMode::And && match == MatchMode::Contains) return WordMode::And;
    if (words == WordMode::Or && match != MatchMode::Equals) return WordMode::Or;
    return WordMode::Phrase;
}

// An empty result means either that the text is not split or that it holds nothing but blanks.
// ArticleMatch makes the split test itself to tell the two apart.
std::vector<RecLoc> SearchWords(const ArticleSearch& search) {
    std::vector<RecLoc> words;
    if (EffectiveWordMode(search.words, search.match) == WordMode::Phrase) return words;
    const QString text = UpperText(search.text);
    if (!text.contains(QLatin1Char(' '))) return words;
    for (const QString& piece : CollapseBlanks(text).split(QLatin1Char(' '))) {
        const QString word = TrimBlanks(piece);
        if (!word.isEmpty()) words.push_back(RecLoc{word, word.size()});
    }
    return words;
}

// The text form of what SearchFieldBytes() gives for matching; a new field has to be added to
// both.
QString SearchFieldText(const ArticleNode& node, SearchField field) {
    switch (field) {
    case SearchField::Description: return UpperField(node.IndexText);
    case SearchField::AlphaCode: return UpperField(node.AlphaCode);
    case SearchField::Unit: return UpperField(node.Unit);
    case SearchField::NumericCode: return QString::number(node.Code);
    }
    return QString();
}

// The rules:
// - the text is split into words only with "and" or "or" (see EffectiveWordMode) and when it
//   holds a blank; "and" needs every word, "or" any word; otherwise the whole text, blanks
//   included, is matched once ("sono uguali a" compares both texts without blanks around);
// - "#@#" with "iniziano con" finds the field texts that begin with a character other than a
//   digit or an ASCII letter (never an empty one);
// - "no (not)" inverts the result among the candidates; the others stay unselected.
struct ArticleMatch::Rule {
    SearchField field = SearchField::Description;
    bool specialStart = false;
    // True for an unsplit text too, where a single matcher makes "and" and "or" the same.
    bool useAnd = true;
    std::vector<search_detail::SearchTextMatcher> matchers;
    // Room for UpperBytes() and the numeric code, reused from node to node without allocating. As
    // matches() is const but writes here, one ArticleMatch must not be used from two threads at
    // once.
    mutable std::array<char, 256> scratch{};
};

ArticleMatch::ArticleMatch(const ArticleSearch& search, bool specialText) : rule_(std::make_unique<Rule>()) {
    const QString text = UpperText(search.text);
    rule_->field = search.field;
    // Blanks around "#@#" don't matter, but any other character beside it makes it an ordinary
    // text. When this is set, matches() decides without looking at the matchers.
    rule_->specialStart =
        specialText && search.match == MatchMode::BeginsWith && TrimBlanks(text) == QLatin1String("#@#");
    const WordMode mode = EffectiveWordMode(search.words, search.match);
    // Split into words (and/or with a blank in the text); a text of blanks alone leaves no
    // word: "and" then keeps every candidate, "or" none.
    const bool split = mode != WordMode::Phrase && text.contains(QLatin1Char(' '));
    // With "and" and Contains, "tubo pvc" becomes two matchers and finds "PVC TUBO" as well; as
    // one phrase it would not.
    if (split) {
        for (const RecLoc& w : SearchWords(search)) rule_->matchers.emplace_back(w.Parola, search.match);
    } else {
        rule_->matchers.emplace_back(text, search.match);
    }
    rule_->useAnd = !split || mode == WordMode::And;
}

// Defined here, where Rule is complete, because the unique_ptr has to delete it.
ArticleMatch::~ArticleMatch() = default;

bool ArticleMatch::matches(const ArticleNode& node) const {
    const Rule& r = *rule_;
    const std::string_view field = SearchFieldBytes(node, r.field, r.scratch);
    // The empty test comes first, since front() on an empty view is undefined.
    if (r.specialStart) return !field.empty() && !IsAsciiLetterOrDigit(field.front());
    if (r.useAnd) {
        for (const search_detail::SearchTextMatcher& m : r.matchers)
            if (!m.matches(field)) return false;
        return true;
    }
    for (const search_detail::SearchTextMatcher& m : r.matchers)
        if (m.matches(field)) return true;
    return false;
}

int SearchArticles(const ArticleSearch& search, PriceListSlot slot) {
    auto* list = ListOf(slot);
    if (!list) return 0;
    // Texts are encoded and their search tables built here, ahead of the loop, not once per node.
    const ArticleMatch match(search);
    int count = 0;
    // Only the marks change: through the marks, so the code look-ups stay trusted.
    for (std::size_t i = 0; i < list->size(); ++i) {
        const ArticleNode& node = std::as_const(*list)[i];
        bool hit = false;
        if (IsCandidate(node, search.scope)) {
            hit = match.matches(node);
            // Inverted inside the candidate test: with 10 nodes, 4 of them listed and 1 of those
            // matching, a search among the listed gives 3, not 9.
            if (search.invert) hit = !hit;
        }
        list->selected(i) = hit;
        count += hit;
    }
    AddSearchHistory(search.text);
    // Run after the loop, because IsCandidate() still reads the old Listed marks in it. Only the
    // hits stay listed, so a search without any hit leaves the list empty for the next one in that
    // scope.
    MarkListedArticles(false, false, slot);
    return count;
}

// --- FilterArticlesByCategory ---------------------------------------------------------------------

int CategoryLabelNumber(const QString& label) {
    bool ok = false;
    // The number is read from the first three characters: "12 Opere" gives 12. A label that starts
    // with letters fails to convert and gives 0.
    const int n = TrimBlanks(label.left(3)).toInt(&ok);
    return ok ? n : 0;
}

int FilterArticlesByCategory(SearchScope scope, const std::array<CategoryLevelFilter, 3>& levels,
                             PriceListSlot slot) {
    auto* list = ListOf(slot);
    if (!list) return 0;
    int count = 0;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const ArticleNode& node = std::as_const(*list)[i];
        bool hit = IsCandidate(node, scope);
        // In the order of levels: work body, category, sub-category.
        const std::array<int, 3> bytes = {node.WorkBody, node.Category, node.SubCategory};
        // The loop ends at the first level that differs. A level that is not ticked is not
        // compared, so with none ticked every candidate is selected.
        for (std::size_t level = 0; hit && level < 3; ++level)
            if (levels[level].ticked && levels[level].number != bytes[level]) hit = false;
        list->selected(i) = hit;
        count += hit;
    }
    MarkListedArticles(false, false, slot);
    return count;
}

// --- CheckDuplicateArticles -----------------------------------------------------------------------

int CheckDuplicateArticles(SearchScope scope, DuplicateCode code, PriceListSlot slot) {
    auto* list = ListOf(slot);
    if (!list) return 0;
    int candidates = 0;
    for (std::size_t i = 0; i < list->size(); ++i) {
        list->duplicate(i) = 0;
        // Selected serves for a while as the mark of the nodes still to be checked; the outcome
        // gathers in the duplicate marks and is copied back at the end.
        list->selected(i) = IsCandidate(std::as_const(*list)[i], scope);
        candidates += list->selected(i);
    }
    WaitWindowRun wait(
        QStringLiteral("Controllo duplicati (") + QString::number(candidates) + QLatin1Char(')'), true);
    // The codes met so far: one pass, where comparing every pair would be quadratic.
    QHash<std::int32_t, bool> numbers;
    // The set keeps views, not copies, so no code in the list may change or move during the pass;
    // the loop writes marks alone.
    std::unordered_set<std::string_view> alphas;  // the nodes' own bytes
    int done = 0;
    int count = 0;
    // At least 1, as the remainder below would otherwise divide by zero with fewer than 100
    // candidates. 250 candidates give a step of 2, so 125 updates.
    const int step = std::max(1, candidates / 100);
    for (std::size_t i = 0; i < list->size(); ++i) {
        if (!list->selected(i)) continue;
        list->selected(i) = 0;
        const ArticleNode& node = std::as_const(*list)[i];
        bool seen = false;
        if (code == DuplicateCode::Numeric) {
            seen = numbers.contains(node.Code);
            if (!seen) numbers.insert(node.Code, true);
        } else {
            seen = !alphas.insert(node.AlphaCode.bytes()).second;
        }
        // The first node with a code is not marked, the later ones are: codes 5, 7, 5, 5 mark the
        // third and the fourth and count 2.
        list->duplicate(i) = seen;
        count += seen;
        if (++done % step == 0) StepWaitWindow(done, candidates);
    }
    for (std::size_t i = 0; i < list->size(); ++i) list->selected(i) = list->duplicate(i);
    MarkListedArticles(false, false, slot);
    return count;
}

// --- History -------------------------------------------------------------------------------------

void AddSearchHistory(const QString& text) {
    // Compared with case, so "Tubo" and "TUBO" are both kept.
    if (IsBlank(text) || SearchHistory.contains(text)) return;
    const auto at = std::lower_bound(SearchHistory.begin(), SearchHistory.end(), text);
    SearchHistory.insert(at, text);
}

// --- Preset searches -------------------------------------------------------------------------------

ArticleSearch PresetSearch(int kind, const QString& text) {
    ArticleSearch search;
    search.scope = SearchScope::WholeList;
    search.text = TrimUpper(text);
    search.match = kind == SearchDescription ? MatchMode::Contains : MatchMode::BeginsWith;
    // Has an effect with the description alone: the code searches use BeginsWith, where "and"
    // falls back to the whole phrase.
    search.words = WordMode::And;
    search.invert = false;
    // Any kind other than the description and the alphanumeric code becomes a numeric search.
    search.field = kind == SearchDescription ? SearchField::Description
                   : kind == SearchAlphaCode ? SearchField::AlphaCode
                                             : SearchField::NumericCode;
    return search;
}

bool RunPresetSearch(int kind, const QString& text, PriceListSlot slot, ArticleSearch& search) {
    search = PresetSearch(kind, text);
    // Only a description search has a second try, on the alphanumeric code, still with Contains.
    // The other kinds return true even without a hit, so true does not promise a selection. search
    // comes back as it was last run, the changed field included.
    if (SearchArticles(search, slot) > 0 || kind != SearchDescription) return true;
    search.field = SearchField::AlphaCode;
    return SearchArticles(search, slot) > 0;
}

// --- The selection seam ------------------------------------------------------------------------

void SetArticleSelector(ArticleSelectorFn selector) { Selector = std::move(selector); }

bool HasArticleSelector() { return bool(Selector); }

bool SelectArticles(bool single, PriceListSlot slot, int searchKind, const QString& text) {
    bool chosen = false;
    if (Selector && ValidSelectionSlot(slot))
        chosen = Selector(ArticleSelectionRequest{single, slot, searchKind, text});
    // A refused or impossible choice clears the slot's marks, so a caller can't take an older
    // selection for the answer. For a slot out of range this does nothing.
    if (!chosen) SetAllSelected(false, slot);
    return chosen;
}

bool PickArticleByText(bool single, PriceListSlot slot, bool searchDescription, const QString& text) {
    // Without searchDescription no preset search is asked for, but the text still reaches the
    // selector.
    return SelectArticles(single, slot, searchDescription ? SearchDescription : NoPresetSearch, text);
}

bool PickArticles(bool single, PriceListSlot slot) {
    return SelectArticles(single, slot, NoPresetSearch, QString());
}

bool PickArticleBy(bool single, PriceListSlot slot, int kind, const QString& text) {
    return SelectArticles(single, slot, kind, text);
}

// The installed selector and the marks in the lists are not touched.
void ResetArticleSelectionState() {
    SearchHistory.clear();
    ArticleWindowSlot = 1;
    LastSelectionList.clear();
}

}  // namespace quib
