#pragma once
// TFormMessaggio "Messaggio": the wait window, on top of the other windows while a long run
// works.
#include "core/wait_window.h"

#include <QWidget>

class QLabel;
class QProgressBar;

namespace quib {

class TFormMessaggio : public QWidget {
    Q_OBJECT
public:
    explicit TFormMessaggio(QWidget* parent = nullptr);
    QLabel* TitleLabel = nullptr;
    QLabel* MessageLabel = nullptr;
    QProgressBar* ProgressBar = nullptr;
    void showState(const WaitWindowState& state);

protected:
    void showEvent(QShowEvent* event) override;
};

// Draws the wait window for the logic; installed by InstallSharedWindows.
class WidgetWaitWindowView : public WaitWindowView {
public:
    ~WidgetWaitWindowView() override;
    void create() override;
    void show(const WaitWindowState& state) override;
    void repaint(const WaitWindowState& state) override;
    void hide() override;
    void processEvents() override;
    TFormMessaggio* window() const { return window_; }

private:
    TFormMessaggio* window_ = nullptr;
};

}  // namespace quib
