#include "core/ui/title_panel.h"

#include "core/colours.h"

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
    VersionLine->setStyleSheet(
        QStringLiteral("color: %1; background: transparent;").arg(Colours.TitleVersionText.name()));
    Label_quib->setStyleSheet(
        QStringLiteral("color: %1; background: transparent;").arg(Colours.TitleProductText.name()));
    for (QLabel* l : {Label_quib, VersionLine}) {
        l->setCursor(Qt::PointingHandCursor);
        l->installEventFilter(this);
    }
    ExitButton = new QPushButton(QStringLiteral("F   i   n   e"), this);
    ExitButton->setObjectName(QStringLiteral("ExitButton"));
    ExitButton->setFlat(true);
    ExitButton->setCursor(Qt::PointingHandCursor);
    ExitButton->setToolTip(QStringLiteral("Uscita dal programma quib"));
    ExitButton->setFixedSize(85, 25);
    ExitButton->setStyleSheet(QStringLiteral(
        "QPushButton { color: white; border: 1px solid white; background: transparent; font-size: 13px; }"));
    connect(ExitButton, &QPushButton::clicked, this, &TitlePanel::exitRequested);
}

bool TitlePanel::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease && (watched == Label_quib || watched == VersionLine)) {
        emit aboutRequested();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

QImage TitlePanel::DrawTitlePicture(int width, int height) {
    QImage img(std::max(1, width), std::max(1, height), QImage::Format_ARGB32);
    const QColor navy(0, 0, 128);
    img.fill(navy);
    QPainter p(&img);
    const double r = std::min(width, height) / 2.0;
    const int cx = width / 2, cy = height / 2;
    QPoint pts[24];
    for (int i = 0; i < 24; ++i) {
        const double a = i * M_PI / 12.0;
        pts[i] = QPoint(int(std::nearbyint(std::cos(a) * r + cx)), int(std::nearbyint(std::sin(a) * r + cy)));
    }
    int n = 0;
    const QColor base = Colours.TitlePicture;
    for (int i = 0; i < 24; ++i)
        for (int j = 0; j < 24; ++j) {
            if (j == i) continue;
            const int shade = (n + 8) / 18;
            ++n;
            p.setPen(QPen(base.lighter(100 + shade * 4), 1));
            p.drawLine(pts[i], pts[j]);
        }
    p.end();
    img.setPixelColor(0, 0, navy);
    img.setPixelColor(0, height - 1, navy);
    return img;
}

void TitlePanel::RefreshTitlePicture(bool force) {
    const QSize s(std::min(width(), height()), std::min(width(), height()));
    if (!force && s == pictureSize_) return;
    pictureSize_ = s;
    picture_ = DrawTitlePicture(s.width(), s.height());
    // Navy is the transparent colour of the picture: it does not cover the gradient.
    picture_ = picture_.convertToFormat(QImage::Format_ARGB32);
    const QRgb navy = qRgb(0, 0, 128);
    for (int y = 0; y < picture_.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(picture_.scanLine(y));
        for (int x = 0; x < picture_.width(); ++x)
            if (line[x] == navy) line[x] = qRgba(0, 0, 0, 0);
    }
    update();
}

void TitlePanel::LayoutTitlePanel() {
    const int W = width(), H = height();
    int size = 96, lw = 286, lh = 145;
    const int h10 = H / 10;
    if (h10 > 80) {
        size = 192;
        lw = 569;
        lh = 256;
    } else if (h10 >= 61) {
        size = 144;
        lw = 426;
        lh = 216;
    } else if (h10 >= 43) {
        size = 120;
        lw = 355;
        lh = 181;
    }
    if (size != titleFontSize_) {
        titleFontSize_ = size;
        QFont f(QStringLiteral("Times New Roman"));
        f.setPixelSize(size * 2 / 3);
        f.setBold(true);
        f.setItalic(true);
        Label_quib->setFont(f);
        Label_quib->setAlignment(Qt::AlignCenter);
        Label_quib->resize(lw, lh);
    }
    Label_quib->move(
        std::clamp((W - Label_quib->width() - 2) / 2, 0, std::max(0, W)),
        std::clamp(int(std::nearbyint((H - Label_quib->height() - 24) * 0.4)), 0, std::max(0, H)));
    VersionLine->adjustSize();
    VersionLine->move(std::clamp((W - VersionLine->width()) / 2, 0, std::max(0, W)),
                      std::clamp(Label_quib->y() + Label_quib->height() - 3, 0, std::max(0, H)));
    VersionLine->setVisible(VersionLine->width() < W);
    ExitButton->move(W - ExitButton->width() - 8, std::max(0, H - 31) - ExitButton->height());
    ExitButton->setVisible(H >= 330);
}

void TitlePanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QRadialGradient g(rect().center(), std::max(width(), height()) / 1.4);
    g.setColorAt(0, Colours.GradientLight);
    g.setColorAt(1, Colours.GradientDark);
    p.fillRect(rect(), g);
    if (!picture_.isNull())
        p.drawImage((width() - picture_.width()) / 2, (height() - picture_.height()) / 2, picture_);
}

void TitlePanel::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    LayoutTitlePanel();
    RefreshTitlePicture(false);
}

}  // namespace quib
