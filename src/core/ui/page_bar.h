#pragma once
// The main window's page bar: five pages of command buttons, painted by us in the scheme's
// colours (DoCustomDraw) over a tool box.
#include <QColor>
#include <QToolBox>
#include <QToolButton>

class QPainter;

namespace quib {

// The drawing stages of the page bar.
enum class PageBarStage { Background = 0, PageHeader = 1, OpenPage = 2, Button = 3, ButtonFrame = 4 };

class PageBar : public QToolBox {
public:
    explicit PageBar(QWidget* parent = nullptr);

    // Adds a page and takes over the drawing of its header and area.
    int addPage(QWidget* page, const QString& caption);

    // The colour style: its header pair paints the bar's background.
    void setHeaderPair(const QColor& from, const QColor& to);  // by hand: leaves the theme
    void applyBlueTheme();
    QColor headerFrom() const { return headerFrom_; }
    QColor headerTo() const { return headerTo_; }
    bool blueTheme() const { return blueTheme_; }

    // Draws one stage; true when the component should draw it itself.
    bool DoCustomDraw(PageBarStage stage, QPainter& painter, const QRect& rect, int page, bool pressed,
                      const QString& caption = QString()) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QList<QWidget*> headers_;
    QList<QWidget*> pages_;
    QColor headerFrom_{192, 192, 192};  // the silver theme until the bar is first shown
    QColor headerTo_{160, 160, 160};
    bool blueTheme_ = false;
};

// A command button of the page bar: drawn by the component, framed by the bar.
class PageBarButton : public QToolButton {
public:
    PageBarButton(PageBar* bar, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    PageBar* bar_;
};

}  // namespace quib
