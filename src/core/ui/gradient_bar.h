#pragma once
// The button bar of the program's windows: a vertical gradient in the colours of the scheme.
#include <QWidget>

namespace quib {

class GradientBar : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace quib
