/*
 * Paints a tool box and its command buttons in the scheme's gradients. addPage makes the bar the
 * event filter of the page and its header button, and their paint events then go to DoCustomDraw,
 * whose result tells the caller whether Qt's own painting must still run. PageBarButton uses the
 * same function for its frame.
 */
#include "core/ui/page_bar.h"

#include "core/colours.h"
#include "core/ui/gradient_bar.h"

#include <QAbstractButton>
#include <QEvent>
#include <QPainter>

namespace quib {

namespace {
const QColor kBlueFrom = ResolveSchemeColour(13665116);
const QColor kBlueTo = ResolveSchemeColour(9452297);
}  // namespace

PageBar::PageBar(QWidget* parent) : QToolBox(parent) {}

int PageBar::addPage(QWidget* page, const QString& caption) {
    const int index = addItem(page, caption);
    // The header buttons are the tool box's own, in the order of their pages.
    for (QAbstractButton* b : findChildren<QAbstractButton*>(QStringLiteral("qt_toolbox_toolboxbutton")))
        if (!headers_.contains(b)) {
            // The search finds the earlier headers again, so only new ones are added. headers_ and
            // pages_ grow in step, and a position in either is the page number.
            headers_ << b;
            b->installEventFilter(this);
        }
    page->setAutoFillBackground(false);
    page->installEventFilter(this);
    pages_ << page;
    return index;
}

void PageBar::setHeaderPair(const QColor& from, const QColor& to) {
    headerFrom_ = from;
    headerTo_ = to;
    blueTheme_ = false;
    update();
}

void PageBar::applyBlueTheme() {
    headerFrom_ = kBlueFrom;
    headerTo_ = kBlueTo;
    blueTheme_ = true;
    update();
}

// Of the five stages only Button answers true: it draws nothing and leaves the face to the tool
// button.
bool PageBar::DoCustomDraw(PageBarStage stage, QPainter& painter, const QRect& rect, int, bool pressed,
                           const QString& caption) const {
    switch (stage) {
    case PageBarStage::Background: DrawBandGradient(painter, rect, headerFrom_, headerTo_); return false;
    case PageBarStage::PageHeader: {
        DrawBandGradient(painter, rect, Colours.MenuButtonsLight, Colours.MenuButtonsDark);
        painter.setPen(Qt::white);
        painter.drawText(pressed ? rect.translated(1, 1) : rect, Qt::AlignCenter | Qt::TextSingleLine, caption);
        return false;
    }
    case PageBarStage::OpenPage:
        DrawBandGradient(painter, rect, Colours.MenuBackgroundLight, Colours.MenuBackgroundDark);
        return false;
    case PageBarStage::Button: return true;
    case PageBarStage::ButtonFrame: {
        const QColor red(255, 0, 0);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(pressed ? red : QColor(Colours.MenuButtonsDark));
        // A one-pixel pen draws one pixel beyond the rectangle's width and height, hence the -1: a
        // button of 100 by 30 gets a rectangle of 99 by 29 and the frame stays inside its edges.
        painter.drawRect(rect.adjusted(0, 0, -1, -1));
        painter.setPen(pressed ? red : QColor(Qt::white));
        painter.drawRect(rect.adjusted(1, 1, -2, -2));
        return false;
    }
    }
    return true;
}

void PageBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    DoCustomDraw(PageBarStage::Background, p, rect(), -1, false);
}

bool PageBar::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Paint) {
        // The filter is installed on widgets only, so the cast holds. Returning true below stops
        // the widget's own paint, which would otherwise go over the gradient.
        auto* w = static_cast<QWidget*>(watched);
        if (const int header = int(headers_.indexOf(w)); header >= 0) {
            auto* button = static_cast<QAbstractButton*>(w);
            QPainter p(w);
            if (!DoCustomDraw(PageBarStage::PageHeader, p, w->rect(), header, button->isDown(), button->text()))
                return true;
        } else if (const int page = int(pages_.indexOf(w)); page >= 0) {
            QPainter p(w);
            if (!DoCustomDraw(PageBarStage::OpenPage, p, w->rect(), page, false)) return true;
        }
    }
    return QToolBox::eventFilter(watched, event);
}

PageBarButton::PageBarButton(PageBar* bar, QWidget* parent) : QToolButton(parent), bar_(bar) {}

void PageBarButton::paintEvent(QPaintEvent* event) {
    {
        QPainter p(this);
        if (bar_->DoCustomDraw(PageBarStage::Button, p, rect(), bar_->currentIndex(), isDown())) {
            // Only one painter may be active on a widget, so this one ends before the tool button
            // opens its own. The frame comes last, over the finished face.
            p.end();
            QToolButton::paintEvent(event);
        }
    }
    QPainter p(this);
    bar_->DoCustomDraw(PageBarStage::ButtonFrame, p, rect(), bar_->currentIndex(), isDown());
}

}  // namespace quib
