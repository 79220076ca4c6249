/*
 * Gives the program's dialogs their place, colours and help. A showing applies the colour scheme,
 * asks RestoreWindowPlacement for bounds and notes in applied_ what was set; the hiding that ends
 * it hands the current and the applied bounds to SaveWindowPlacement. The flag placed_ ties the
 * two together, so a hide without a placed showing saves nothing. The free functions supply the
 * screen geometry for this and tell whether the platform lets a program position its windows.
 */
#include "core/ui/quib_dialog.h"

#include "core/colours.h"
#include "core/help_topic.h"
#include "core/ui/scheme_colours.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QPushButton>
#include <QScreen>

namespace quib {

// Without a screen the main screen counts as 1024 x 768, and without a visible main window the
// whole main screen stands in for it. WindowBounds is filled in the order width, height, top,
// left.
ScreenGeometry WidgetScreenGeometry() {
    ScreenGeometry g;
    QScreen* screen = QGuiApplication::primaryScreen();
    g.mainScreen = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    g.desktop = screen ? screen->virtualGeometry() : g.mainScreen;
    QRect main = g.mainScreen;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (qobject_cast<QMainWindow*>(w) && w->isVisible()) {
            main = w->geometry();
            break;
        }
    }
    g.mainWindow = WindowBounds{main.width(), main.height(), main.top(), main.left()};
    return g;
}

ScreenGeometry PlacementGeometry() {
    return HasScreenGeometrySource() ? CurrentScreenGeometry() : WidgetScreenGeometry();
}

bool PlatformPlacesWindows() { return !QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }

void SetCaption(QWidget* window, const QString& caption) {
    window->setWindowTitle(caption.isEmpty() ? QStringLiteral(" ") : caption);
}

QuibDialog::QuibDialog(const QString& windowName, QWidget* parent)
    : QDialog(parent), windowName_(windowName) {
    setObjectName(windowName);
}

QPushButton* QuibDialog::helpButton() {
    if (!helpButton_) {
        helpButton_ = new QPushButton(QStringLiteral("?"), this);
        helpButton_->setObjectName(QStringLiteral("HelpButton"));
        helpButton_->setToolTip(QStringLiteral("Help"));
        // Push buttons in a QDialog are auto-default by default, so Enter could open the help
        // instead of pressing the window's own button.
        helpButton_->setAutoDefault(false);
        helpButton_->setFixedWidth(28);
        connect(helpButton_, &QPushButton::clicked, this, &QuibDialog::showHelp);
    }
    return helpButton_;
}

void QuibDialog::showHelp() {
    // A window without its page says so ("Help non trovato") rather than doing nothing.
    ShowHelpTopic(helpPage_);
}

WindowBounds QuibDialog::currentBounds() const {
    const QRect g = geometry();
    WindowBounds b{g.width(), g.height(), g.top(), g.left()};
    // Where the platform places windows itself, only the size is the user's.
    if (!PlatformPlacesWindows()) {
        // Handing back the applied position keeps a place the program did not choose from looking
        // like a move by the user.
        b.top = applied_.top;
        b.left = applied_.left;
    }
    return b;
}

void QuibDialog::applyColours() {
    QPalette p = palette();
    p.setColor(QPalette::Window, Colours.WindowBackground);
    setPalette(p);
    setAutoFillBackground(true);
    ApplySchemeToChildren(this, fixedTable2_ ? Colours.Table2 : Colours.Table1);
}

void QuibDialog::showEvent(QShowEvent* event) {
    // Spontaneous events come from the window system, as when a minimised window returns; placing
    // the window again then would undo the user's moving and sizing.
    if (!event->spontaneous()) {
        applyColours();
        if (placement_ != Placement::None) {
            WindowBounds b;
            const bool read = RestoreWindowPlacement(windowName_, b, PlacementGeometry());
            if (placement_ == Placement::Stored || read) {
                setGeometry(b.left, b.top, b.width, b.height);
            }
            const QRect g = geometry();
            applied_ = WindowBounds{g.width(), g.height(), g.top(), g.left()};
            // The bounds asked for are kept, not those read back from the widget, which may differ
            // if Qt had to respect a minimum size.
            if (placement_ == Placement::Stored || read) applied_ = b;
            placed_ = true;
        }
    }
    QDialog::showEvent(event);
}

void QuibDialog::hideEvent(QHideEvent* event) {
    if (!event->spontaneous() && placed_) {
        SaveWindowPlacement(windowName_, currentBounds(), applied_);
        placed_ = false;
    }
    QDialog::hideEvent(event);
}

void QuibDialog::keyPressEvent(QKeyEvent* event) {
    // Either a page or a created "?" button makes F1 open the help; otherwise the key goes on to
    // QDialog.
    if (event->key() == Qt::Key_F1 && (!helpPage_.isEmpty() || helpButton_)) {
        showHelp();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace quib
