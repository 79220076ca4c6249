/*
 * Paints vertical gradients in two ways: GradientBar fills itself with a smooth one whenever it is
 * repainted, and DrawBandGradient draws stepped bands with any painter. NewButtonBar nests a
 * GradientBar in a panel and hands back the row laid out on it.
 */
#include "core/ui/gradient_bar.h"

#include "core/colours.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QLinearGradient>
#include <QPainter>

#include <algorithm>

namespace quib {

void GradientBar::setColours(const QColor& top, const QColor& bottom) {
    top_ = top;
    bottom_ = bottom;
    update();
}

QColor GradientBar::topColour() const { return top_.isValid() ? top_ : QColor(Colours.GradientLight); }

QColor GradientBar::bottomColour() const { return bottom_.isValid() ? bottom_ : QColor(Colours.GradientDark); }

void GradientBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0, topColour());
    g.setColorAt(1, bottomColour());
    p.fillRect(rect(), g);
}

QHBoxLayout* NewButtonBar(QWidget* parent, QWidget*& panel) {
    panel = new QWidget(parent);
    panel->setAutoFillBackground(true);
    auto* frame = new QVBoxLayout(panel);
    // This margin leaves a rim of the panel's own background around the gradient.
    frame->setContentsMargins(2, 2, 2, 2);
    auto* bar = new GradientBar(panel);
    frame->addWidget(bar);
    auto* buttons = new QHBoxLayout(bar);
    buttons->setContentsMargins(6, 6, 6, 6);
    return buttons;
}

void DrawBandGradient(QPainter& painter, const QRect& rect, const QColor& first, const QColor& second) {
    if (rect.isEmpty()) return;
    const int h = rect.height();
    // At least 2, since mix divides by bands - 1; the last band then gets exactly the second
    // colour.
    const int bands = std::clamp(h, 2, 255);
    const QColor a = first.toRgb(), b = second.toRgb();
    for (int k = 0; k < bands; ++k) {
        auto mix = [k, bands](int x, int y) { return x + (y - x) * k / (bands - 1); };
        const QColor c(mix(a.red(), b.red()), mix(a.green(), b.green()), mix(a.blue(), b.blue()));
        // Each band ends where the next begins, so rounding leaves no gap: at height 300, with 255
        // bands, band 4 covers row 4 and band 5 rows 5 and 6. At height 1 the first band is empty
        // and is skipped.
        const int top = rect.top() + k * h / bands;
        const int bottom = rect.top() + (k + 1) * h / bands;
        if (bottom > top) painter.fillRect(QRect(rect.left(), top, rect.width(), bottom - top), c);
    }
}

}  // namespace quib
