/*
 * Draws the title area: a gradient in paintEvent, over it a cached picture of lines, and child
 * widgets for the labels and the exit button. A resize first lays out the children and then brings
 * the picture up to date, which is redrawn only when the size differs or a redraw is forced.
 * Clicks leave the panel as the signals aboutRequested and exitRequested. Colours come from the
 * shared Colours and are taken over by applyColours, except the picture's, which is read while
 * drawing.
 */
#include "core/ui/title_panel.h"

#include "core/colours.h"
#include "core/lookups.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QtMath>

namespace quib {

TitlePanel::TitlePanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("TitlePanel"));
    Label_quib = new QLabel(QStringLiteral("q u i b"), this);
    Label_quib->setObjectName(QStringLiteral("Label_quib"));
    VersionLine = new QLabel(QStringLiteral("8"), this);
    VersionLine->setObjectName(QStringLiteral("VersionLine"));
    QFont vf(QStringLiteral("Times New Roman"));
    vf.setPixelSize(48);
    vf.setBold(true);
    vf.setItalic(true);
    VersionLine->setFont(vf);
    for (QLabel* l : {Label_quib, VersionLine}) {
        l->setCursor(Qt::PointingHandCursor);
        // A QLabel has no clicked signal, so eventFilter turns the mouse release into
        // aboutRequested.
        l->installEventFilter(this);
    }
    ExitButton = new QPushButton(QStringLiteral("F   i   n   e"), this);
    ExitButton->setObjectName(QStringLiteral("ExitButton"));
    ExitButton->setFlat(true);
    ExitButton->setCursor(Qt::PointingHandCursor);
    ExitButton->setToolTip(QStringLiteral("Uscita dal programma quib"));
    ExitButton->setFixedSize(85, 25);
    connect(ExitButton, &QPushButton::clicked, this, &TitlePanel::exitRequested);
    Label_quib->setAlignment(Qt::AlignCenter);
    applyColours();
}

bool TitlePanel::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease && (watched == Label_quib || watched == VersionLine)) {
        emit aboutRequested();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

QList<QPoint> TitlePanel::TitlePicturePoints(int width, int height) {
    const double r = std::min(width, height) / 2.0;
    const int cx = width / 2, cy = height / 2;
    QList<QPoint> points;
    for (int i = 1; i <= 24; ++i) {
        // Steps of 15 degrees, clockwise on screen as y grows downwards. For 200 x 100 the radius
        // is 50 and the centre (100, 50): point 1 is (150, 50) and point 7 is (100, 100).
        const double a = (i - 1) * M_PI / 12.0;
        points << QPoint(int(std::nearbyint(std::cos(a) * r + cx)), int(std::nearbyint(std::sin(a) * r + cy)));
    }
    return points;
}

QImage TitlePanel::DrawTitlePicture(int width, int height) {
    // At least one pixel each way, because an empty QImage could not be painted on.
    QImage img(std::max(1, width), std::max(1, height), QImage::Format_RGB32);
    const QColor navy(0, 0, 128);
    img.fill(navy);
    const QList<QPoint> pts = TitlePicturePoints(width, height);
    QPainter p(&img);
    const QColor base = Colours.TitlePicture;
    int n = 0;
    for (int i = 0; i < 24; ++i)
        for (int j = 0; j < 24; ++j) {
            if (j == i) continue;
            // Shades 0 to 31: n / 18 rounded, halves down.
            p.setPen(QPen(ShadeColor(base, (n + 8) / 18), 1));
            ++n;
            p.drawLine(pts[i], pts[j]);
        }
    p.end();
    // The bottom-left pixel is the transparency key in RefreshTitlePicture, so it must be navy
    // even if a line has crossed it.
    img.setPixelColor(0, 0, navy);
    img.setPixelColor(0, img.height() - 1, navy);
    return img;
}

void TitlePanel::ShowTitlePicture() {
    pictureVisible_ = true;
    RefreshTitlePicture(false);
}

void TitlePanel::RefreshTitlePicture(bool force) {
    const QSize s = size();
    // Only the size is compared. After a change of Colours.TitlePicture the caller has to pass
    // force, or the old picture stays.
    if (!force && s == pictureSize_) return;
    pictureSize_ = s;
    ++pictureDraws_;
    // The drawing format has no alpha channel, which the transparent pixels below need.
    picture_ = DrawTitlePicture(s.width(), s.height()).convertToFormat(QImage::Format_ARGB32);
    // The picture is shown transparent in the colour of its bottom-left pixel (navy): the
    // gradient shows through.
    const QRgb key = picture_.pixel(0, picture_.height() - 1);
    for (int y = 0; y < picture_.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(picture_.scanLine(y));
        for (int x = 0; x < picture_.width(); ++x)
            if (line[x] == key) line[x] = qRgba(0, 0, 0, 0);
    }
    update();
}

void TitlePanel::SetTitleFontSize(int size, int width, int height) {
    // The label's width and height are applied only along with a new font size, so each size must
    // go with one fixed pair.
    if (size == titleFontSize_) return;
    titleFontSize_ = size;
    QFont f(QStringLiteral("Times New Roman"));
    f.setPixelSize(size);
    f.setBold(true);
    f.setItalic(true);
    Label_quib->setFont(f);
    Label_quib->resize(width, height);
}

void TitlePanel::LayoutTitlePanel() {
    const int W = width(), H = height();
    // Whole tens of pixels: a height of 429 gives 42 and the smallest font, 430 gives 43 and the
    // next one. The font is set first because the positions below depend on the label's size.
    const int h10 = H / 10;
    if (h10 < 43)
        SetTitleFontSize(96, 286, 145);
    else if (h10 <= 60)
        SetTitleFontSize(120, 355, 181);
    else if (h10 <= 80)
        SetTitleFontSize(144, 426, 216);
    else
        SetTitleFontSize(192, 569, 256);
    // For a 1000 x 600 panel the label is 355 x 181 and lands at x = 643 / 2 = 321, y = 395 * 0.4
    // = 158. The upper bounds are kept at 0 or more because std::clamp needs a range that is not
    // reversed.
    Label_quib->move(
        std::clamp((W - Label_quib->width() - 2) / 2, 0, std::max(0, W)),
        std::clamp(int(std::nearbyint((H - Label_quib->height() - 24) * 0.4)), 0, std::max(0, H)));
    VersionLine->adjustSize();
    VersionLine->move(std::clamp((W - VersionLine->width()) / 2, 0, std::max(0, W)),
                      std::clamp(Label_quib->y() + Label_quib->height() - 3, 0, std::max(0, H)));
    VersionLine->setVisible(VersionLine->width() < W);
    // Keeps 8 pixels free on the right and 31 below: in a 1000 x 600 panel the button is at (907,
    // 544).
    ExitButton->move(W - ExitButton->width() - 8, std::max(0, H - 31) - ExitButton->height());
    ExitButton->setVisible(H >= 330);
}

void TitlePanel::applyColours() {
    outer_ = Colours.GradientDark;
    centre_ = Colours.GradientLight;
    Label_quib->setStyleSheet(QStringLiteral("color: %1; background: transparent;")
                                  .arg(ShadeColor(Colours.TitleProductText, 6).name()));
    VersionLine->setStyleSheet(QStringLiteral("color: %1; background: transparent;")
                                   .arg(ShadeColor(Colours.TitleVersionText, 6).name()));
    ExitButton->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: 1px solid %1; background: "
                                             "transparent; font-family: \"MS Sans Serif\"; font-size: 13px; }")
                                  .arg(Colours.TitleEndText.name()));
    update();
}

void TitlePanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Concentric ellipses: the centre colour in the middle, the outer one at the edges.
    QRadialGradient g(QPointF(0, 0), 1);
    g.setColorAt(0, centre_);
    g.setColorAt(1, outer_);
    p.save();
    p.translate(width() / 2.0, height() / 2.0);
    // Stretching a circle of radius 1 to half the width and height makes the ellipse. The corners
    // lie outside the radius and keep the outer colour.
    p.scale(std::max(1, width()) / 2.0, std::max(1, height()) / 2.0);
    p.fillRect(QRectF(-1, -1, 2, 2), g);
    p.restore();
    if (pictureVisible_ && !picture_.isNull()) p.drawImage(0, 0, picture_);
}

void TitlePanel::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    LayoutTitlePanel();
    ShowTitlePicture();
}

}  // namespace quib
