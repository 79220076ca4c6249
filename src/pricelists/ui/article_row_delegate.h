#pragma once
// The drawing of article rows shared by the article lists (selection, search across lists).
#include "core/settings.h"

#include <QPainter>
#include <QStyledItemDelegate>

namespace quib {

// Draws the data rows as the article lists are drawn everywhere: background and text colour
// from the model, numbers 3 pixels from the right edge, texts 2 pixels from the left edge
// (moved left by GridCellLeftShift), 3 pixels below the top. The current row keeps the
// view's highlight.
class ArticleRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const bool current = option.state & QStyle::State_Selected;
        const QRect r = option.rect;
        painter->save();
        painter->setClipRect(r);
        QColor back = current ? option.palette.color(QPalette::Highlight)
                              : index.data(Qt::BackgroundRole).value<QColor>();
        QColor fore = current ? option.palette.color(QPalette::HighlightedText)
                              : index.data(Qt::ForegroundRole).value<QColor>();
        if (!back.isValid()) back = Qt::white;
        if (!fore.isValid()) fore = Qt::black;
        painter->fillRect(r, back);
        painter->setPen(fore);
        painter->setFont(option.font);
        const QString text = index.data(Qt::DisplayRole).toString();
        if (!text.isEmpty()) {
            const int alignment = index.data(Qt::TextAlignmentRole).toInt();
            const QRect textRect = r.adjusted(2 - Settings.GridCellLeftShift, 3, -3, 0);
            painter->drawText(
                textRect, (alignment & Qt::AlignRight ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop, text);
        }
        painter->restore();
    }
};

}  // namespace quib
