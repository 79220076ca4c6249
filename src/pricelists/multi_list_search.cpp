/*
 * Turns a folder into a sorted list of price lists, runs one search over the chosen ones and
 * renders the hits as table text on demand. The search loads each list in turn into slot 1, so
 * whatever a row needs later is copied into the result before the next load. Rows refer to their
 * list by its index in the choices, which also indexes the names and price roundings. The cell,
 * label and separator functions read only that result, not the loaded slot.
 */
#include "pricelists/multi_list_search.h"

#include "core/price_list_values.h"
#include "core/rounding.h"
#include "core/text.h"
#include "pricelists/price_list.h"
#include "pricelists/record_files.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <utility>

namespace quib {

MultiListOptions MultiListSearchOptions;

std::vector<PriceListChoice> FillListChoices(const QString& folder) {
    std::vector<PriceListChoice> choices;
    // An empty path would make QDir list the current directory.
    if (IsBlank(folder)) return choices;
    const QDir dir(folder);
    // The extension in any case: lists copied from other disks keep theirs.
    const QFileInfoList files = dir.entryInfoList(QDir::Files | QDir::Readable, QDir::NoSort);
    for (const QFileInfo& file : files) {
        if (file.suffix().compare(QLatin1String("k7y"), Qt::CaseInsensitive) != 0) continue;
        PriceListChoice choice;
        choice.name = CapitalizeKeepRoman(file.completeBaseName());
        // The path loses its extension because the search appends it again; only the last suffix
        // goes, so "Lazio.2020.k7y" gives "Lazio.2020".
        choice.path = file.absolutePath() + QLatin1Char('/') + file.completeBaseName();
        choices.push_back(std::move(choice));
    }
    // Names that differ only in case compare equal, so the path decides and the order does not
    // hang on the unsorted directory listing.
    std::stable_sort(choices.begin(), choices.end(), [](const PriceListChoice& a, const PriceListChoice& b) {
        const int c = QString::compare(a.name, b.name, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a.path < b.path;
    });
    return choices;
}

QString MultiListHeading(int column) {
    // In the order of MultiListColumn: a column moved or added there must be moved or added here
    // too.
    static const char* const headings[MultiListColumnCount] = {
        "N.",       "Elenco Prezzi", "Cod.Num.", "Alfanum.", "Un. Mis.",    "Prezzo 1", "Prezzo 2",
        "Prezzo 3", "Corpo",         "Categoria", "Sub",     "Descrizione", "ID"};
    return column >= 0 && column < MultiListColumnCount ? QString::fromUtf8(headings[column]) : QString();
}

MultiListResult SearchAllPriceLists(const std::vector<PriceListChoice>& choices, bool allLists,
                                    const MultiListOptions& options, bool lowerCase,
                                    const std::function<void(int, int)>& progress) {
    MultiListResult result;
    ArticleSearch search;
    search.scope = SearchScope::WholeList;
    search.text = UpperText(options.text);
    search.field = options.field;
    search.match = options.match;
    search.words = options.words;
    search.invert = false;
    const ArticleMatch match(search, false);

    int toSearch = 0;
    // Counted beforehand so that progress has its total from the first call; allLists overrides
    // the ticks.
    for (const PriceListChoice& c : choices) toSearch += (allLists || c.ticked) ? 1 : 0;
    result.lowerCase = lowerCase;
    // Sized for every choice, searched or not, so that a row's list index fits both; a skipped
    // list keeps roundings of 0.
    result.listNames.resize(choices.size());
    result.priceRounding.resize(choices.size());
    // Room for every article of the lists at once: the rows are never moved as they grow,
    // and only the pages the rows fill are ever touched.
    std::size_t bound = 0;
    for (const PriceListChoice& c : choices)
        if (allLists || c.ticked)
            bound += std::size_t(std::max<qint64>(0, QFileInfo(c.path + QStringLiteral(".k7y")).size() / IndexRecordSize));
    if (bound > 0) {
        result.rows.reserve(bound);
        AdviseHugePages(result.rows.data(), bound * sizeof(FoundArticleRow));
    }
    int done = 0;
    for (std::size_t l = 0; l < choices.size(); ++l) {
        const PriceListChoice& choice = choices[l];
        result.listNames[l] = choice.name;
        if (!allLists && !choice.ticked) continue;
        LoadPriceList(choice.path, 1);
        // Taken right after the load, since this global is shared by all lists and each list's
        // prices are shown with their own rounding.
        result.priceRounding[l] = PriceColumnRounding;
        const ArticleSlotList& list = std::as_const(ArticleList[1]);
        result.examined += int(list.size());
        for (std::size_t i = 0; i < list.size(); ++i) {
            const ArticleNode& node = list[i];
            if (!match.matches(node)) continue;
            // Stores the position among all choices, not among those searched: with only choices 0
            // and 2 ticked, rows carry 0 and 2. The summary is copied because the next load reuses
            // the slot.
            result.rows.push_back(FoundArticleRow{int(l), node});
        }
        ++done;
        ++result.listsSearched;
        if (progress) progress(done, toSearch);
    }
    AddSearchHistory(search.text);
    return result;
}

QString FoundCellText(const MultiListResult& result, int row, int column) {
    if (row < 0 || std::size_t(row) >= result.rows.size()) return QString();
    const FoundArticleRow& found = result.rows[std::size_t(row)];
    const ArticleSummary& a = found.article;
    const std::size_t list = std::size_t(found.list);
    switch (column) {
    case MlNumber: return IntToTextSep(row + 1);
    case MlList: return list < result.listNames.size() ? result.listNames[list] : QString();
    case MlCode: return FormatNumber(0, false, a.Code);
    case MlAlphaCode: return a.AlphaCode;
    case MlUnit: return a.Unit;
    case MlPrice1:
    case MlPrice2:
    case MlPrice3: {
        // Relies on the three price columns being consecutive: MlPrice2 gives 6 - 5 = 1, the
        // second price.
        const std::size_t p = std::size_t(column - MlPrice1);
        const int rounding = list < result.priceRounding.size() ? result.priceRounding[list][p] : 0;
        return FormatNumber(rounding, true, a.Prices[p]);
    }
    case MlWorkBody: return IntToTextBlank(a.WorkBody);
    case MlCategory: return IntToTextBlank(a.Category);
    case MlSubCategory: return IntToTextBlank(a.SubCategory);
    case MlDescription: return result.lowerCase ? SentenceCase(a.IndexText) : QString(a.IndexText);
    case MlArticleNo: return QString::number(a.ArticleNo);
    default: return QString();
    }
}

QString FoundLabelText(const MultiListResult& result) {
    // The total counts the articles of the lists searched, matching or not.
    if (result.rows.empty()) return QStringLiteral("Nessun art. trovato su ") + IntToTextSep(result.examined);
    return QStringLiteral("Trovati ") + IntToTextSep(int(result.rows.size())) + QStringLiteral(" art. su ") +
           IntToTextSep(result.examined);
}

bool StartsNewList(const MultiListResult& result, int row) {
    if (row < 1 || std::size_t(row) >= result.rows.size()) return false;
    // Rows of one list are contiguous because lists are searched one after another, so comparing
    // neighbours is enough. Lists 0, 0, 2 give true only for row 2; comparing indexes keeps apart
    // two lists shown under the same name.
    return result.rows[std::size_t(row)].list != result.rows[std::size_t(row) - 1].list;
}

}  // namespace quib
