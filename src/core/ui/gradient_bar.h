#pragma once
// The button bar of the program's windows: a vertical gradient in the colours of the scheme.
#include <QColor>
#include <QWidget>

class QHBoxLayout;
class QPainter;

namespace quib {

class GradientBar : public QWidget {
public:
    using QWidget::QWidget;
    // Fixed colours (the main window's splitter); without them the scheme's GradientLight
    // to GradientDark, read when painted.
    void setColours(const QColor& top, const QColor& bottom);
    QColor topColour() const;
    QColor bottomColour() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor top_;
    QColor bottom_;
};

// The button bar at the foot of a window: a panel (it takes PanelBackground) around a
// GradientBar. panel receives the panel for the window's layout; the buttons go into the
// returned row.
QHBoxLayout* NewButtonBar(QWidget* parent, QWidget*& panel);

// A top-to-bottom gradient in bands: as many as the rectangle has pixel rows, at least 2 and
// at most 255, of equal height, the colours running linearly from first to second.
void DrawBandGradient(QPainter& painter, const QRect& rect, const QColor& first, const QColor& second);

}  // namespace quib
