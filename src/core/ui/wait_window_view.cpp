/*
 * Shows the WaitWindowState kept by wait_window.cpp as a small Qt window. The view makes one
 * TFormMessaggio on first need, hides it between runs and deletes it in its destructor. Both
 * show() and repaint() copy the whole state into the labels and the bar before anything is drawn,
 * so the widget holds no progress of its own.
 */
#include "core/ui/wait_window_view.h"

#include "core/colours.h"
#include "core/ui/quib_dialog.h"
#include "core/ui/scheme_colours.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace quib {

TFormMessaggio::TFormMessaggio(QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("FormMessaggio"));
    setWindowTitle(QStringLiteral("Messaggio"));
    setFixedSize(477, 98);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 6, 2, 0);
    TitleLabel = new QLabel(this);
    // The window's 477 less the layout's margins of 2 on each side.
    TitleLabel->setFixedWidth(473);
    TitleLabel->setAlignment(Qt::AlignCenter);
    QFont f = TitleLabel->font();
    f.setBold(true);
    TitleLabel->setFont(f);
    MessageLabel = new QLabel(this);
    MessageLabel->setFixedWidth(473);
    MessageLabel->setAlignment(Qt::AlignCenter);
    ProgressBar = new QProgressBar(this);
    ProgressBar->setRange(0, 100);
    ProgressBar->setTextVisible(false);
    layout->addWidget(TitleLabel);
    layout->addWidget(MessageLabel);
    layout->addStretch();
    layout->addWidget(ProgressBar);
}

void TFormMessaggio::showState(const WaitWindowState& state) {
    TitleLabel->setText(state.title);
    MessageLabel->setText(state.message);
    // The maximum goes first because QProgressBar ignores a value outside its range: position 150
    // of 200 would be dropped while the range still ended at 100.
    ProgressBar->setMaximum(state.maximum);
    ProgressBar->setValue(state.position);
    ProgressBar->setVisible(state.barVisible);
}

void TFormMessaggio::showEvent(QShowEvent* event) {
    // Colours are taken at each show, so a change of scheme appears the next time the window
    // opens.
    QPalette p = palette();
    p.setColor(QPalette::Window, Colours.WindowBackground);
    setPalette(p);
    setAutoFillBackground(true);
    ApplyProgressBarColours(ProgressBar);
    QWidget::showEvent(event);
}

// The window is made without a parent, so no other widget deletes it.
WidgetWaitWindowView::~WidgetWaitWindowView() { delete window_; }

void WidgetWaitWindowView::create() {
    if (!window_) window_ = new TFormMessaggio;
}

void WidgetWaitWindowView::show(const WaitWindowState& state) {
    create();
    window_->showState(state);
    // Centred on the main window.
    const WindowBounds m = PlacementGeometry().mainWindow;
    // With a main window 1000 wide at left 100, left becomes 100 + (1000 - 477) / 2 = 361.
    window_->move(m.left + (m.width - window_->width()) / 2, m.top + (m.height - window_->height()) / 2);
    window_->show();
    window_->raise();
}

void WidgetWaitWindowView::repaint(const WaitWindowState& state) {
    if (!window_) return;
    window_->showState(state);
    // QWidget::repaint() paints at once. update() would only queue a paint event, which waits
    // while the run holds the thread.
    window_->repaint();
}

void WidgetWaitWindowView::hide() {
    if (window_) window_->hide();
}

void WidgetWaitWindowView::processEvents() {
    // Repaint and timers only: no click or key may start a second command mid-run.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace quib
