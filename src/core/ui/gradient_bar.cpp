#include "core/ui/gradient_bar.h"

#include "core/colours.h"

#include <QLinearGradient>
#include <QPainter>

namespace quib {

void GradientBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0, Colours.GradientLight);
    g.setColorAt(1, Colours.GradientDark);
    p.fillRect(rect(), g);
}

}  // namespace quib
