#include "pricelists/multi_list_search.h"

#include "core/price_list_values.h"
#include "core/rounding.h"
#include "core/text.h"
#include "pricelists/price_list.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <utility>

namespace quib {

MultiListOptions MultiListSearchOptions;

std::vector<PriceListChoice> FillListChoices(const QString& folder) {
    std::vector<PriceListChoice> choices;
    if (IsBlank(folder)) return choices;
    const QDir dir(folder);
    // The extension in any case: lists copied from other disks keep theirs.
    const QFileInfoList files = dir.entryInfoList(QDir::Files | QDir::Readable, QDir::NoSort);
    for (const QFileInfo& file : files) {
        if (file.suffix().compare(QLatin1String("k7y"), Qt::CaseInsensitive) != 0) continue;
        PriceListChoice choice;
        choice.name = CapitalizeKeepRoman(file.completeBaseName());
        choice.path = file.absolutePath() + QLatin1Char('/') + file.completeBaseName();
        choices.push_back(std::move(choice));
    }
    std::stable_sort(choices.begin(), choices.end(), [](const PriceListChoice& a, const PriceListChoice& b) {
        const int c = QString::compare(a.name, b.name, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a.path < b.path;
    });
    return choices;
}

QString MultiListHeading(int column) {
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
    for (const PriceListChoice& c : choices) toSearch += (allLists || c.ticked) ? 1 : 0;
    int done = 0;
    for (std::size_t l = 0; l < choices.size(); ++l) {
        const PriceListChoice& choice = choices[l];
        if (!allLists && !choice.ticked) continue;
        LoadPriceList(choice.path, 1);
        const ArticleSlotList& list = std::as_const(ArticleList[1]);
        for (std::size_t i = 0; i < list.size(); ++i) {
            const ArticleNode& node = list[i];
            ++result.examined;
            if (!match.matches(node)) continue;
            FoundArticleRow row;
            row.list = int(l);
            row.articleNo = node.ArticleNo;
            auto& c = row.cells;
            c[MlNumber] = IntToTextSep(int(result.rows.size()) + 1);
            c[MlList] = choice.name;
            c[MlCode] = FormatNumber(0, false, node.Code);
            c[MlAlphaCode] = node.AlphaCode;
            c[MlUnit] = node.Unit;
            for (int p = 0; p < 3; ++p)
                c[std::size_t(MlPrice1 + p)] =
                    FormatNumber(PriceColumnRounding[std::size_t(p)], true, node.Prices[std::size_t(p)]);
            c[MlWorkBody] = IntToTextBlank(node.WorkBody);
            c[MlCategory] = IntToTextBlank(node.Category);
            c[MlSubCategory] = IntToTextBlank(node.SubCategory);
            c[MlDescription] = lowerCase ? SentenceCase(node.IndexText) : QString(node.IndexText);
            c[MlArticleNo] = QString::number(node.ArticleNo);
            result.rows.push_back(std::move(row));
        }
        ++done;
        ++result.listsSearched;
        if (progress) progress(done, toSearch);
    }
    AddSearchHistory(search.text);
    return result;
}

QString FoundLabelText(const MultiListResult& result) {
    if (result.rows.empty()) return QStringLiteral("Nessun art. trovato su ") + IntToTextSep(result.examined);
    return QStringLiteral("Trovati ") + IntToTextSep(int(result.rows.size())) + QStringLiteral(" art. su ") +
           IntToTextSep(result.examined);
}

bool StartsNewList(const MultiListResult& result, int row) {
    if (row < 1 || std::size_t(row) >= result.rows.size()) return false;
    return result.rows[std::size_t(row)].list != result.rows[std::size_t(row) - 1].list;
}

}  // namespace quib
