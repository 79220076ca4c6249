/*
 * Serves the article table of a slot from rows_, a vector of node indices, and reads each cell
 * from ArticleList[slot_] when the view asks for it. fill() takes the indices and the options
 * inside a model reset; cellText(), data() and widestNumberText() then go through them to the live
 * nodes. A change of marks in the list sends no signal by itself, so the caller follows it with
 * flagsChanged() or rowChanged(), and with a new fill() when other nodes are to be listed. Rows
 * past the listed ones, and rows whose node has gone, read as empty.
 */
#include "pricelists/article_list_model.h"

#include "core/lookups.h"
#include "core/rounding.h"
#include "core/text.h"
#include "pricelists/article_selection.h"
#include "pricelists/price_list.h"
#include "pricelists/price_list_params.h"

#include <algorithm>

namespace quib {

namespace {

// Indexed by ArticleListColumn, so the order follows the enum; headerData() reads the texts as
// Latin-1.
const char* const Headings[ArticleListColumnCount] = {"Selez.", "Cod.Num.",  "Alfanum.", "Descrizione",
                                                      "U.M.",   "Prezzo 1",  "Prezzo 2", "Prezzo 3",
                                                      "Corpo",  "Categoria", "Sub"};

const QColor Maroon(128, 0, 0);
const QColor Red(255, 0, 0);

bool RightAligned(int column) { return column == ColCode || column >= ColUnit; }

}  // namespace

ArticleListModel::ArticleListModel(QObject* parent) : QAbstractTableModel(parent) {}

void ArticleListModel::fill(PriceListSlot slot, bool allData, bool lowerCase) {
    beginResetModel();
    slot_ = slot;
    allData_ = allData;
    lowerCase_ = lowerCase;
    // The indices come in ascending order, which the binary search in rowOf() relies on.
    rows_ = ListedArticles(slot);
    // The table keeps at least 30 rows, the heading included.
    minimumRows_ = ArticleTableRowCount(0) - 1;
    endResetModel();
}

void ArticleListModel::shrink() {
    beginResetModel();
    // slot_ and the options stay as the last fill() set them; with no indices left, the one
    // remaining row is an empty one.
    rows_.clear();
    minimumRows_ = 1;
    endResetModel();
}

// The pointer leads into the slot's own list: use it at once and don't keep it across a change of
// that list.
const ArticleNode* ArticleListModel::nodeOfRow(int row) const {
    const int node = nodeAt(row);
    if (node == NoArticle) return nullptr;
    const auto& list = ArticleList[slot_];
    // A reload of the slot behind the window's back leaves fewer nodes: such a row is empty.
    return std::size_t(node) < list.size() ? &list[std::size_t(node)] : nullptr;
}

int ArticleListModel::nodeAt(int row) const {
    // Filler rows end here too: after a fill() with 5 nodes listed the table has 29 rows, and rows
    // 5 to 28 give NoArticle.
    if (row < 0 || std::size_t(row) >= rows_.size()) return NoArticle;
    return rows_[std::size_t(row)];
}

int ArticleListModel::rowOf(int node) const {
    // lower_bound stops at the first index not below node, so the equality test tells a hit from a
    // gap. With rows_ {2, 5, 9}, node 5 gives row 1, while node 6 stops at 9 and gives -1.
    const auto it = std::lower_bound(rows_.begin(), rows_.end(), node);
    return it != rows_.end() && *it == node ? int(it - rows_.begin()) : -1;
}

void ArticleListModel::flagsChanged() {
    if (rowCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

void ArticleListModel::rowChanged(int row) {
    // A -1 straight from rowOf() is passed over without a signal.
    if (row >= 0 && row < rowCount()) emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

int ArticleListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : std::max(minimumRows_, int(rows_.size()));
}

int ArticleListModel::columnCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    return allData_ ? ArticleListColumnCount : ArticleListShortColumnCount;
}

QString ArticleListModel::cellText(int row, int column) const {
    const ArticleNode* node = nodeOfRow(row);
    if (!node) return QString();
    switch (column) {
    case ColSelected: return node->Selected ? QStringLiteral("#####") : QString();
    case ColCode: return FormatNumber(0, false, node->Code);
    case ColAlphaCode: return node->AlphaCode;
    case ColDescription: return lowerCase_ ? SentenceCase(node->IndexText) : node->IndexText;
    case ColUnit: return node->Unit;
    case ColPrice1:
    case ColPrice2:
    case ColPrice3: {
        // The price columns stand together in the enum, so the distance from ColPrice1 indexes
        // both the price and its rounding: ColPrice3 gives 2.
        const int i = column - ColPrice1;
        return FormatNumber(PriceColumnRounding[std::size_t(i)], true, node->Prices[std::size_t(i)]);
    }
    case ColWorkBody: return IntToTextBlank(node->WorkBody);
    case ColCategory: return IntToTextBlank(node->Category);
    case ColSubCategory: return IntToTextBlank(node->SubCategory);
    default: return QString();
    }
}

QString ArticleListModel::widestNumberText(int column) const {
    if (column != ColCode && (column < ColPrice1 || column > ColPrice3)) return QString();
    const auto& list = ArticleList[slot_];
    // The highest and the lowest value give the most digits, the lowest also a sign.
    bool any = false;
    double highest = 0;
    double lowest = 0;
    for (const int node : rows_) {
        if (node < 0 || std::size_t(node) >= list.size()) continue;
        const ArticleNode& n = list[std::size_t(node)];
        const double v = column == ColCode ? double(n.Code) : n.Prices[std::size_t(column - ColPrice1)];
        // The first value sets both ends. Starting from 0 instead would bring in a number no row
        // shows.
        highest = any ? std::max(highest, v) : v;
        lowest = any ? std::min(lowest, v) : v;
        any = true;
    }
    if (!any) return QString();
    const auto text = [column](double v) {
        return column == ColCode ? FormatNumber(0, false, v)
                                 : FormatNumber(PriceColumnRounding[std::size_t(column - ColPrice1)], true, v);
    };
    const QString high = text(highest);
    const QString low = text(lowest);
    // Compared by characters, not by drawn width; on a tie the highest value's text is taken.
    return low.size() > high.size() ? low : high;
}

QVariant ArticleListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return QVariant();
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole: return cellText(index.row(), column);
    case Qt::TextAlignmentRole:
        return int((RightAligned(column) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop);
    case Qt::ForegroundRole: {
        const ArticleNode* node = nodeOfRow(index.row());
        if (column == ColAlphaCode) return Red;
        return node && node->Selected ? Maroon : QColor(Qt::black);
    }
    case Qt::BackgroundRole: {
        const ArticleNode* node = nodeOfRow(index.row());
        const QColor back =
            node && node->Selected ? ArticleListModel::selectedRowsColour() : QColor(Qt::white);
        return column == ColSelected ? ShadeColor(back, -12) : back;
    }
    default: return QVariant();
    }
}

QVariant ArticleListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Checked against the full column count, so the long set's headings are answered even while
    // the short set is shown.
    if (orientation != Qt::Horizontal || section < 0 || section >= ArticleListColumnCount) return QVariant();
    if (role == Qt::DisplayRole) return QString::fromLatin1(Headings[section]);
    if (role == Qt::BackgroundRole) return ArticleListModel::headingColour();
    return QVariant();
}

Qt::ItemFlags ArticleListModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    // Filler rows can be selected as well, so whoever takes a row from the view has to test
    // nodeAt() for NoArticle.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

}  // namespace quib
