#pragma once
// The stage right of the page bar: a gradient, the drawn title picture, the product label,
// the version line and the exit button.
#include <QImage>
#include <QWidget>

class QLabel;
class QPushButton;

namespace quib {

class TitlePanel : public QWidget {
    Q_OBJECT
public:
    explicit TitlePanel(QWidget* parent = nullptr);
    QLabel* Label_quib = nullptr;
    QLabel* VersionLine = nullptr;
    QPushButton* ExitButton = nullptr;

    void LayoutTitlePanel();
    void RefreshTitlePicture(bool force);
    static QImage DrawTitlePicture(int width, int height);

signals:
    void aboutRequested();
    void exitRequested();

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QImage picture_;
    QSize pictureSize_;
    int titleFontSize_ = 0;
};

}  // namespace quib
