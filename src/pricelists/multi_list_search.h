#pragma once
// The search across the price lists of a folder: every list is loaded into the reference
// slot in turn and searched by the same word and phrase rules as the selection window; each
// article found becomes a row naming the list it comes from. The window "Ricerca Articoli"
// (ui/multi_list_search_window.*) shows the rows and lets the user choose a list.
#include "pricelists/article_selection.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <vector>

namespace quib {

// The options of the last search across lists, restored when the window opens again; the
// selection window takes them over after a list was chosen.
struct MultiListOptions {
    MatchMode match = MatchMode::Contains;
    SearchField field = SearchField::Description;
    WordMode words = WordMode::And;
    QString text;
};
extern MultiListOptions MultiListSearchOptions;

// One price list of the folder: its name as shown and its own file (without extension).
struct PriceListChoice {
    QString name;
    QString path;
    bool ticked = false;
};

// The item that stands for every list of the folder.
inline const char* kAllListsItem = "< Tutti >";

// The ".k7y" files of the folder, sorted by name without regard to case, each shown as its
// file name without extension with every word capitalised.
std::vector<PriceListChoice> FillListChoices(const QString& folder);

// Columns of the result table.
enum MultiListColumn {
    MlNumber = 0,     // "N."
    MlList,           // "Elenco Prezzi"
    MlCode,           // "Cod.Num."
    MlAlphaCode,      // "Alfanum."
    MlUnit,           // "Un. Mis."
    MlPrice1,         // "Prezzo 1"
    MlPrice2,         // "Prezzo 2"
    MlPrice3,         // "Prezzo 3"
    MlWorkBody,       // "Corpo"
    MlCategory,       // "Categoria"
    MlSubCategory,    // "Sub"
    MlDescription,    // "Descrizione"
    MlArticleNo,      // "ID"
    MultiListColumnCount
};
QString MultiListHeading(int column);

// One article found: its list (an index into the choices searched) and its summary; the
// cells are written when shown, so a search that finds many articles stays as fast as the
// loads.
struct FoundArticleRow {
    int list = -1;
    ArticleSummary article;
};

struct MultiListResult {
    std::vector<FoundArticleRow> rows;
    std::vector<QString> listNames;                    // per choice
    std::vector<std::array<int, 3>> priceRounding;     // per choice, the rounding of its prices
    bool lowerCase = false;
    int examined = 0;
    int listsSearched = 0;
};

// The text of a cell of the result table (empty for a row beyond the rows found).
QString FoundCellText(const MultiListResult& result, int row, int column);

// Searches the lists: every one when allLists, else the ticked ones, in the order given. Each
// is loaded into slot 1 (which keeps the last one). lowerCase: descriptions in sentence case.
// progress(lists done, lists to search) after each list.
MultiListResult SearchAllPriceLists(const std::vector<PriceListChoice>& choices, bool allLists,
                                    const MultiListOptions& options, bool lowerCase,
                                    const std::function<void(int, int)>& progress = {});

// "Trovati n art. su m", or "Nessun art. trovato su m".
QString FoundLabelText(const MultiListResult& result);

// Whether a result row starts another list (a row of a list other than the row above's,
// from the second row on).
bool StartsNewList(const MultiListResult& result, int row);

}  // namespace quib
