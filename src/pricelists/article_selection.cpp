#include "pricelists/article_selection.h"

#include "core/codepage.h"
#include "core/text.h"
#include "core/wait_window.h"
#include "pricelists/price_list.h"

#include <QHash>
#include <QStringMatcher>

#include <algorithm>

namespace quib {

QStringList SearchHistory;
PriceListSlot ArticleWindowSlot = 1;
QString LastSelectionList;

namespace {

ArticleSelectorFn Selector;

bool ValidSelectionSlot(PriceListSlot slot) { return slot >= 0 && slot < PriceListSlotCount; }

ArticleSlotList* ListOf(PriceListSlot slot) { return ValidSelectionSlot(slot) ? &ArticleList[slot] : nullptr; }

bool IsCandidate(const ArticleNode& node, SearchScope scope) {
    return scope == SearchScope::WholeList || node.Listed;
}

// The text in upper case by the code page. Stored index texts and codes are mostly upper
// case already: then the text itself is returned (shared, not copied).
QString UpperField(const QString& text) {
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const bool changes = u < 128 ? (u >= 'a' && u <= 'z') : codepage::toUpper(c) != c;
        if (changes) return UpperText(text);
    }
    return text;
}

bool IsAsciiLetterOrDigit(QChar c) {
    const char16_t u = c.unicode();
    return (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
}

// One text of a search, ready to be matched many times.
struct Matcher {
    QString text;
    QStringMatcher finder;
    MatchMode mode;

    // Stored texts end in a blank (the index text ends each paragraph with one), so an
    // equal text is compared without the blanks around either side.
    Matcher(const QString& t, MatchMode m)
        : text(m == MatchMode::Equals ? TrimBlanks(t) : t), finder(text), mode(m) {}

    bool matches(const QString& field) const {
        switch (mode) {
        case MatchMode::Contains: return text.isEmpty() || finder.indexIn(field) >= 0;
        case MatchMode::BeginsWith: return field.startsWith(text);
        case MatchMode::Equals: return TrimBlanks(field) == text;
        }
        return false;
    }
};

}  // namespace

// --- Elementary operations ---------------------------------------------------------------------

int SetAllSelected(bool value, PriceListSlot slot) {
    auto* list = ListOf(slot);
    if (!list) return 0;
    for (ArticleNode& node : *list) node.Selected = value;
    return int(list->size());
}

void SelectListed(bool value, PriceListSlot slot) {
    if (auto* list = ListOf(slot))
        for (ArticleNode& node : *list) node.Selected = value && node.Listed;
}

void SetAllSavedSelection(bool value, PriceListSlot slot) {
    if (auto* list = ListOf(slot))
        for (ArticleNode& node : *list) node.SavedSelected = value;
}

void RestoreSelection(PriceListSlot slot) {
    if (auto* list = ListOf(slot))
        for (ArticleNode& node : *list) node.Selected = node.SavedSelected;
}

void SelectByCodeRange(std::int32_t from, std::int32_t to, PriceListSlot slot) {
    if (auto* list = ListOf(slot))
        for (ArticleNode& node : *list) node.Selected = from <= node.Code && node.Code <= to;
}

int SelectByDescriptionPrefix(const QString& text, PriceListSlot slot) {
    auto* list = ListOf(slot);
    if (!list) return 0;
    const QString key = TrimUpper(text);
    const bool whole = key.size() >= IndexTextChars;
    int count = 0;
    for (ArticleNode& node : *list) {
        const bool hit =
            !IsDeletedNode(node) && (whole ? node.IndexText == key : node.IndexText.startsWith(key));
        node.Selected = hit;
        count += hit;
    }
    return count;
}

int SelectByAlphaCodePrefix(const QString& code, PriceListSlot slot) {
    auto* list = ListOf(slot);
    if (!list) return 0;
    const QString key = TrimUpper(code.left(AlphaCodeChars));
    const bool whole = key.size() >= AlphaCodeChars;
    int count = 0;
    for (ArticleNode& node : *list) {
        const bool hit =
            !IsDeletedNode(node) && (whole ? node.AlphaCode == key : node.AlphaCode.startsWith(key));
        node.Selected = hit;
        count += hit;
    }
    return count;
}

int MarkListedArticles(bool keepListed, bool showAll, PriceListSlot slot) {
    auto* list = ListOf(slot);
    if (!list) return 0;
    int count = 0;
    for (ArticleNode& node : *list) {
        node.Listed = showAll || node.Selected || (keepListed && node.Listed);
        count += node.Listed;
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

int ArticleTableRowCount(int listed) { return std::max(30, listed + 1); }

// --- SearchArticles ------------------------------------------------------------------------------

WordMode EffectiveWordMode(WordMode words, MatchMode match) {
    if (words == WordMode::And && match == MatchMode::Contains) return WordMode::And;
    if (words == WordMode::Or && match != MatchMode::Equals) return WordMode::Or;
    return WordMode::Phrase;
}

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
int SearchArticles(const ArticleSearch& search, PriceListSlot slot) {
    auto* list = ListOf(slot);
    if (!list) return 0;
    const QString text = UpperText(search.text);
    const bool specialStart =
        search.match == MatchMode::BeginsWith && TrimBlanks(text) == QLatin1String("#@#");
    const WordMode mode = EffectiveWordMode(search.words, search.match);
    // Split into words (and/or with a blank in the text); a text of blanks alone leaves no
    // word: "and" then keeps every candidate, "or" none.
    const bool split = mode != WordMode::Phrase && text.contains(QLatin1Char(' '));
    const std::vector<RecLoc> words = SearchWords(search);

    std::vector<Matcher> matchers;
    if (split) {
        for (const RecLoc& w : words) matchers.emplace_back(w.Parola, search.match);
    } else {
        matchers.emplace_back(text, search.match);
    }
    const bool useAnd = !split || mode == WordMode::And;

    int count = 0;
    for (ArticleNode& node : *list) {
        const bool candidate = IsCandidate(node, search.scope);
        bool hit = false;
        if (candidate) {
            const QString field = SearchFieldText(node, search.field);
            if (specialStart) {
                hit = !field.isEmpty() && !IsAsciiLetterOrDigit(field.front());
            } else if (useAnd) {
                hit = true;
                for (const Matcher& m : matchers) {
                    if (!m.matches(field)) {
                        hit = false;
                        break;
                    }
                }
            } else {
                for (const Matcher& m : matchers) {
                    if (m.matches(field)) {
                        hit = true;
                        break;
                    }
                }
            }
            if (search.invert) hit = !hit;
        }
        node.Selected = hit;
        count += hit;
    }
    AddSearchHistory(search.text);
    MarkListedArticles(false, false, slot);
    return count;
}

// --- FilterArticlesByCategory ---------------------------------------------------------------------

int CategoryLabelNumber(const QString& label) {
    bool ok = false;
    const int n = TrimBlanks(label.left(3)).toInt(&ok);
    return ok ? n : 0;
}

int FilterArticlesByCategory(SearchScope scope, const std::array<CategoryLevelFilter, 3>& levels,
                             PriceListSlot slot) {
    auto* list = ListOf(slot);
    if (!list) return 0;
    int count = 0;
    for (ArticleNode& node : *list) {
        bool hit = IsCandidate(node, scope);
        const std::array<int, 3> bytes = {node.WorkBody, node.Category, node.SubCategory};
        for (std::size_t level = 0; hit && level < 3; ++level)
            if (levels[level].ticked && levels[level].number != bytes[level]) hit = false;
        node.Selected = hit;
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
    for (ArticleNode& node : *list) {
        node.Duplicate = 0;
        node.Selected = IsCandidate(node, scope);
        candidates += node.Selected;
    }
    WaitWindowRun wait(
        QStringLiteral("Controllo duplicati (") + QString::number(candidates) + QLatin1Char(')'), true);
    // The codes met so far: one pass, where comparing every pair would be quadratic.
    QHash<std::int32_t, bool> numbers;
    QHash<QString, bool> alphas;
    int done = 0;
    int count = 0;
    const int step = std::max(1, candidates / 100);
    for (ArticleNode& node : *list) {
        if (!node.Selected) continue;
        node.Selected = 0;
        bool seen = false;
        if (code == DuplicateCode::Numeric) {
            seen = numbers.contains(node.Code);
            if (!seen) numbers.insert(node.Code, true);
        } else {
            seen = alphas.contains(node.AlphaCode);
            if (!seen) alphas.insert(node.AlphaCode, true);
        }
        node.Duplicate = seen;
        count += seen;
        if (++done % step == 0) StepWaitWindow(done, candidates);
    }
    for (ArticleNode& node : *list) node.Selected = node.Duplicate;
    MarkListedArticles(false, false, slot);
    return count;
}

// --- History -------------------------------------------------------------------------------------

void AddSearchHistory(const QString& text) {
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
    search.words = WordMode::And;
    search.invert = false;
    search.field = kind == SearchDescription ? SearchField::Description
                   : kind == SearchAlphaCode ? SearchField::AlphaCode
                                             : SearchField::NumericCode;
    return search;
}

bool RunPresetSearch(int kind, const QString& text, PriceListSlot slot, ArticleSearch& search) {
    search = PresetSearch(kind, text);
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
    if (!chosen) SetAllSelected(false, slot);
    return chosen;
}

bool PickArticleByText(bool single, PriceListSlot slot, bool searchDescription, const QString& text) {
    return SelectArticles(single, slot, searchDescription ? SearchDescription : NoPresetSearch, text);
}

bool PickArticles(bool single, PriceListSlot slot) {
    return SelectArticles(single, slot, NoPresetSearch, QString());
}

bool PickArticleBy(bool single, PriceListSlot slot, int kind, const QString& text) {
    return SelectArticles(single, slot, kind, text);
}

void ResetArticleSelectionState() {
    SearchHistory.clear();
    ArticleWindowSlot = 1;
    LastSelectionList.clear();
}

}  // namespace quib
