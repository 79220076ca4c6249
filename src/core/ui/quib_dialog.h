#pragma once
// The base of the program's dialogs: each remembers where it was (its ".pos" file, named
// after the window), takes the colour scheme when shown and offers its help page through a
// "?" button and F1.
#include "core/window_placement.h"

#include <QDialog>
#include <QString>

class QPushButton;

namespace quib {

// The real screens and the main window (the first visible main window of the program).
ScreenGeometry WidgetScreenGeometry();
// The geometry windows are placed on: the one tests put in, else the real one.
ScreenGeometry PlacementGeometry();
// False on platforms where a program may not place its windows (only sizes count there).
bool PlatformPlacesWindows();
// Sets a window's caption as given. An empty caption shows as no caption: left empty, the
// window system would show the program's name in its place.
void SetCaption(QWidget* window, const QString& caption);

class QuibDialog : public QDialog {
    Q_OBJECT
public:
    enum class Placement {
        Stored,      // the placement rules decide the bounds at every showing
        StoredOnly,  // the design bounds unless a ".pos" file was read
        None,        // the window places itself
    };

    explicit QuibDialog(const QString& windowName, QWidget* parent = nullptr);

    const QString& windowName() const { return windowName_; }
    void setPlacement(Placement placement) { placement_ = placement; }
    Placement placement() const { return placement_; }
    void setHelpPage(const QString& page) { helpPage_ = page; }
    const QString& helpPage() const { return helpPage_; }
    // The "?" button (created on the first call); the window puts it in its layout.
    QPushButton* helpButton();
    void showHelp();

    // The grids of the window take Table2 for their fixed cells (else Table1).
    void setFixedCellsTable2(bool table2) { fixedTable2_ = table2; }

    WindowBounds appliedBounds() const { return applied_; }
    WindowBounds currentBounds() const;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // The colour scheme, once for every window: background, the panels under the gradients,
    // the fixed cells of the grids, progress bars and the parts marked with MarkSchemePart
    // (core/ui/scheme_colours.h). Windows with other coloured parts extend it.
    virtual void applyColours();

private:
    QString windowName_;
    QString helpPage_;
    Placement placement_ = Placement::Stored;
    QPushButton* helpButton_ = nullptr;
    WindowBounds applied_;
    bool placed_ = false;
    bool fixedTable2_ = false;
};

}  // namespace quib
