#pragma once
// The article table of the selection window as a model over the listed nodes of a slot: one
// row per listed node in list order, read from the node when shown (no copy of the list, no
// item per cell). Empty rows follow the listed ones up to the table's minimum size.
#include "core/colours.h"
#include "pricelists/article.h"

#include <QAbstractTableModel>
#include <QColor>

#include <vector>

namespace quib {

// Columns of the article table; the last seven only with "Visualizza tutti i dati".
enum ArticleListColumn {
    ColSelected = 0,  // "Selez."
    ColCode,          // "Cod.Num."
    ColAlphaCode,     // "Alfanum."
    ColDescription,   // "Descrizione"
    ColUnit,          // "U.M."
    ColPrice1,
    ColPrice2,
    ColPrice3,
    ColWorkBody,     // "Corpo"
    ColCategory,     // "Categoria"
    ColSubCategory,  // "Sub"
    ArticleListColumnCount
};
inline constexpr int ArticleListShortColumnCount = 4;

class ArticleListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ArticleListModel(QObject* parent = nullptr);

    // Colours of the table: the scheme's "Righe selezionate" and "Tabella 1" (to be taken
    // from the colour scheme once it carries them).
    static QColor selectedRowsColour() { return QColor(241, 233, 224); }
    static QColor headingColour() { return Colours.Table1; }

    // Lists the slot's Listed nodes; the options are those of the window's check boxes.
    void fill(PriceListSlot slot, bool allData, bool lowerCase);
    // Down to the two rows the closed window keeps (the heading and one empty row).
    void shrink();
    // The node of a row; NoArticle for an empty row.
    int nodeAt(int row) const;
    // The row of a node; -1 when it is not listed.
    int rowOf(int node) const;
    int listedCount() const { return int(rows_.size()); }
    PriceListSlot slot() const { return slot_; }
    bool allData() const { return allData_; }
    // The flags of some nodes changed: the rows are drawn again.
    void flagsChanged();
    void rowChanged(int row);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // The text of a cell (what DisplayRole gives).
    QString cellText(int row, int column) const;
    // Of the numbers of a column ("Cod.Num." and the prices), the text of the widest listed
    // one: the column is made wide enough for it, so no figure shows cut.
    QString widestNumberText(int column) const;

private:
    const ArticleNode* nodeOfRow(int row) const;
    PriceListSlot slot_ = 1;
    std::vector<int> rows_;
    bool allData_ = false;
    bool lowerCase_ = true;
    int minimumRows_ = 1;
};

}  // namespace quib
