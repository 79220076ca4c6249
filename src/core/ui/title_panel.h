#pragma once
// The stage right of the page bar: an elliptic gradient, the drawn title picture, the product
// label, the version line and the exit button.
#include <QColor>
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

    // The scheme's colours of the panel: the gradient, the two labels (ShadeColor by 6) and
    // the exit text.
    void applyColours();
    void LayoutTitlePanel();
    // The product label's font size, width and height, only when the size changes.
    void SetTitleFontSize(int size, int width, int height);
    int titleFontSize() const { return titleFontSize_; }
    void ShowTitlePicture();
    // Rebuilds the picture when the panel's size changed since it was drawn, or when forced.
    void RefreshTitlePicture(bool force);
    // The picture of a W x H bitmap: 552 lines between 24 points on a circle, on navy.
    static QImage DrawTitlePicture(int width, int height);
    // The 24 points of the picture.
    static QList<QPoint> TitlePicturePoints(int width, int height);

    // For tests: the picture shown, the times it was drawn and the gradient's colours.
    const QImage& picture() const { return picture_; }
    int pictureDraws() const { return pictureDraws_; }
    QColor gradientOuter() const { return outer_; }
    QColor gradientCentre() const { return centre_; }

signals:
    void aboutRequested();
    void exitRequested();

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QImage picture_;
    QSize pictureSize_{0, 0};
    bool pictureVisible_ = false;
    int pictureDraws_ = 0;
    int titleFontSize_ = 0;
    QColor outer_;
    QColor centre_;
};

}  // namespace quib
