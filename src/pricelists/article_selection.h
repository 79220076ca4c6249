#pragma once
// Searching and selecting the articles of a price list held in memory. Nothing builds a
// result list: every operation sets the flag bytes of the slot's nodes, and the callers walk
// the list for Selected nodes.
//   Selected       chosen by the last search or by the user: the result handed back
//   Listed         shown in the article windows' table (the set "Ric. fra i selezionati" uses)
//   SavedSelected  the user's marked articles ("Segna Artc"), kept across searches
//   Duplicate      scratch mark of the duplicate check
// Also here: the article selection seam (SelectArticles and its callers' forms) and the
// state the selection window keeps between openings.
#include "pricelists/article.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace quib {

// --- Elementary flag operations on the list of one slot ----------------------------------

// Selected := value for every node; the number of nodes.
int SetAllSelected(bool value, PriceListSlot slot);
// Selected := value on the listed nodes, false on the others.
void SelectListed(bool value, PriceListSlot slot);
// SavedSelected := value for every node.
void SetAllSavedSelection(bool value, PriceListSlot slot);
// Selected := SavedSelected.
void RestoreSelection(PriceListSlot slot);
// Selected := from <= Code <= to.
void SelectByCodeRange(std::int32_t from, std::int32_t to, PriceListSlot slot);
// The text trimmed and upper-cased; Selected := a live node whose IndexText begins with it
// (a text of 154 characters or more must equal the whole IndexText). The number selected.
int SelectByDescriptionPrefix(const QString& text, PriceListSlot slot);
// The code cut to 24 characters, trimmed and upper-cased; Selected := a live node whose stored
// AlphaCode begins with it (a code of 24 characters must equal it). The number selected.
int SelectByAlphaCodePrefix(const QString& code, PriceListSlot slot);
// A node counts as deleted here when its ArticleNo is 999999999 or more.
inline bool IsDeletedNode(const ArticleNode& node) { return node.ArticleNo >= NoRecord; }

// Listed := showAll OR Selected OR (keepListed AND Listed); the number listed.
int MarkListedArticles(bool keepListed, bool showAll, PriceListSlot slot);
// The listed nodes in list order (the rows of the article table).
std::vector<int> ListedArticles(PriceListSlot slot);
// Rows of the article table, the heading row included: room for every listed article and
// never fewer than 30.
int ArticleTableRowCount(int listed);

// --- The searches of the selection window --------------------------------------------------

// The candidates: "Ric. su tutto l'E.P." or "Ric. fra i selezionati" (the listed articles).
enum class SearchScope { WholeList, ListedOnly };
// "nel": "descriz." (IndexText), "cod. alf." (AlphaCode), "u.m." (Unit), "cod. num." (Code).
enum class SearchField { Description, AlphaCode, Unit, NumericCode };
// "iniziano con", "contengono", "sono uguali a".
enum class MatchMode { BeginsWith, Contains, Equals };
// "e  (and)", "o  (or)", " frase ...".
enum class WordMode { And, Or, Phrase };

struct ArticleSearch {
    SearchScope scope = SearchScope::WholeList;
    QString text;
    SearchField field = SearchField::Description;
    MatchMode match = MatchMode::Contains;
    WordMode words = WordMode::And;
    bool invert = false;  // "no (not)"
};

// One word of a search.
struct RecLoc {
    QString Parola;
    qsizetype Lung = 0;
};

// "and" goes with "contengono" only, "or" with "iniziano con" and "contengono"; otherwise
// the text is one phrase.
WordMode EffectiveWordMode(WordMode words, MatchMode match);
// The words a search matches one by one; empty when the text is taken as one phrase (the
// word mode is a phrase, or the text has no blank).
std::vector<RecLoc> SearchWords(const ArticleSearch& search);
// The text of the node's field as the search compares it (upper case).
QString SearchFieldText(const ArticleNode& node, SearchField field);

// Whether one article matches a search's text in its field: the words with "and" or "or", or
// the whole text with the match mode. Built once per search and tried on every article, so
// every search by words (this window's, the one across price lists) keeps one rule. The
// candidate set and the inversion are the caller's.
class ArticleMatch {
public:
    // specialText: "#@#" with "iniziano con" finds the field texts that begin with a
    // character other than a digit or an ASCII letter.
    explicit ArticleMatch(const ArticleSearch& search, bool specialText = true);
    ~ArticleMatch();
    ArticleMatch(const ArticleMatch&) = delete;
    ArticleMatch& operator=(const ArticleMatch&) = delete;
    bool matches(const ArticleNode& node) const;

private:
    struct Rule;
    std::unique_ptr<Rule> rule_;
};

// Selects the candidates that match (see the header comment of the .cpp for the rules),
// inverts them with "no (not)", adds the text to the search history and lists the result
// (MarkListedArticles without keep and without show all). The number selected.
int SearchArticles(const ArticleSearch& search, PriceListSlot slot);

// One level of the category filter: whether it is ticked, and its number.
struct CategoryLevelFilter {
    bool ticked = false;
    int number = 0;
};
// The number a category label starts with (its first three characters); 0 when none.
int CategoryLabelNumber(const QString& label);
// Selected := a candidate whose category byte equals the number of every ticked level; then
// lists the result. The number selected.
int FilterArticlesByCategory(SearchScope scope, const std::array<CategoryLevelFilter, 3>& levels,
                             PriceListSlot slot);

// "codice numerico" or "cod. alfanumerico".
enum class DuplicateCode { Numeric, Alphanumeric };
// Selects every candidate whose code (the alphanumeric one compared whole, exactly as
// stored) an earlier candidate has; the first article of each code stays unselected. Shows
// the wait window meanwhile; then lists the result. The number selected.
int CheckDuplicateArticles(SearchScope scope, DuplicateCode code, PriceListSlot slot);

// The texts searched while the program runs, sorted; a text is added when it is not blank
// and not there yet.
extern QStringList SearchHistory;
void AddSearchHistory(const QString& text);

// --- Preset searches of the callers ---------------------------------------------------------

// Search kinds of SelectArticles: 0 none; 1 the descriptions, "contengono"; 2 the alphanumeric
// codes, "iniziano con"; 3 the numeric codes, "iniziano con".
enum ArticleSearchKind {
    NoPresetSearch = 0,
    SearchDescription = 1,
    SearchAlphaCode = 2,
    SearchNumericCode = 3
};
// The search a caller's kind and text stand for (the text trimmed and upper-cased, "and",
// over the whole list).
ArticleSearch PresetSearch(int kind, const QString& text);
// Runs the preset search; a description search that finds nothing is repeated on the
// alphanumeric codes. search becomes the search that ran last. False when kind 1 found
// nothing either way (the window is then not shown).
bool RunPresetSearch(int kind, const QString& text, PriceListSlot slot, ArticleSearch& search);

// --- The article selection window, as the callers see it --------------------------------------

// Window state kept between openings.
extern PriceListSlot ArticleWindowSlot;  // the slot shown
extern QString LastSelectionList;        // the list shown the previous time

struct ArticleSelectionRequest {
    bool single = false;  // forces "Seleziona un solo articolo"
    PriceListSlot slot = 1;
    int searchKind = NoPresetSearch;
    QString text;
};
using ArticleSelectorFn = std::function<bool(const ArticleSelectionRequest&)>;
// The window installs itself here; tests may script it. Without one nothing is chosen.
void SetArticleSelector(ArticleSelectorFn selector);
bool HasArticleSelector();

// Lets the user look through the slot's list and choose articles. True when at least one was
// chosen: the chosen articles are then the slot's Selected nodes; on false no node of the
// slot is selected.
bool SelectArticles(bool single, PriceListSlot slot, int searchKind, const QString& text);
// SelectArticles with kind 1 when searchDescription, else without a preset search.
bool PickArticleByText(bool single, PriceListSlot slot, bool searchDescription, const QString& text);
// SelectArticles without a preset search.
bool PickArticles(bool single, PriceListSlot slot);
// SelectArticles with the given kind.
bool PickArticleBy(bool single, PriceListSlot slot, int kind, const QString& text);

// The search history and the window state to their start-of-run values.
void ResetArticleSelectionState();

}  // namespace quib
