/*
 * Colours a window from the global Colours by changing palettes, and for progress bars a style
 * sheet too. MarkSchemePart leaves a tag on a widget as a dynamic property; ApplySchemeToChildren
 * later walks all descendants of a root, reads the tags and sets the matching colour. Headings,
 * progress bars and panels under a gradient are recognised by their type and need no tag.
 */
#include "core/ui/scheme_colours.h"

#include "core/ui/gradient_bar.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QProgressBar>
#include <QTableView>
#include <QVariant>

namespace quib {

namespace {

const char kPartProperty[] = "quibSchemePart";

// part is left untouched when the widget has no mark, so read it only after a true result.
bool PartOf(const QWidget* w, SchemePart& part) {
    const QVariant v = w->property(kPartProperty);
    if (!v.isValid()) return false;
    part = SchemePart(v.toInt());
    return true;
}

// Changes one role of a copy of the palette; the other roles keep their colours.
void SetRole(QWidget* w, QPalette::ColorRole role, const QColor& colour) {
    QPalette p = w->palette();
    p.setColor(role, colour);
    w->setPalette(p);
}

}  // namespace

void MarkSchemePart(QWidget* widget, SchemePart part) { widget->setProperty(kPartProperty, int(part)); }

void ApplyFixedCellColour(QHeaderView* header, const SchemeColour& colour) {
    const QColor c = colour;
    SetRole(header, QPalette::Button, c);
    SetRole(header, QPalette::Window, c);
    // The corner cell between the two headings is a fixed cell too.
    if (auto* view = qobject_cast<QTableView*>(header->parentWidget()))
        if (auto* corner = view->findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly))
            SetRole(corner, QPalette::Button, c);
}

void ApplyProgressBarColours(QProgressBar* bar) {
    const QColor end = Colours.ProgressBar;
    SetRole(bar, QPalette::Highlight, end);
    // Replaces any style sheet the bar had; end.name() puts the colour in as #rrggbb.
    bar->setStyleSheet(QStringLiteral("QProgressBar { border: 1px solid gray; background: white; }"
                                      "QProgressBar::chunk { background: qlineargradient(x1:0, y1:0, x2:1, "
                                      "y2:0, stop:0 white, stop:1 %1); }")
                           .arg(end.name()));
}

void ApplySchemeToChildren(QWidget* root, const SchemeColour& fixed) {
    for (QWidget* w : root->findChildren<QWidget*>()) {
        SchemePart part;
        const bool marked = PartOf(w, part);
        if (auto* header = qobject_cast<QHeaderView*>(w)) {
            // A mark on the parent grid wins over the window's default.
            SchemeColour colour = fixed;
            const QWidget* grid = header->parentWidget();
            SchemePart gridPart;
            if (grid && PartOf(grid, gridPart)) {
                if (gridPart == SchemePart::FixedTable1) colour = Colours.Table1;
                if (gridPart == SchemePart::FixedTable2) colour = Colours.Table2;
            }
            ApplyFixedCellColour(header, colour);
            continue;
        }
        if (auto* bar = qobject_cast<QProgressBar*>(w)) {
            ApplyProgressBarColours(bar);
            continue;
        }
        // An unmarked parent other than root becomes the coloured panel; a marked one is coloured
        // on its own turn in the loop.
        if (dynamic_cast<GradientBar*>(w) && w->parentWidget() && w->parentWidget() != root &&
            !PartOf(w->parentWidget(), part)) {
            QWidget* panel = w->parentWidget();
            SetRole(panel, QPalette::Window, Colours.PanelBackground);
            panel->setAutoFillBackground(true);
            continue;
        }
        if (!marked) continue;
        switch (part) {
        case SchemePart::ButtonPanel:
            SetRole(w, QPalette::Window, Colours.PanelBackground);
            w->setAutoFillBackground(true);
            break;
        case SchemePart::NotesBox: SetRole(w, QPalette::Base, Colours.NotesBackground); break;
        case SchemePart::Caption: SetRole(w, QPalette::WindowText, Colours.Texts); break;
        case SchemePart::FixedTable1:
        case SchemePart::FixedTable2: break;  // through the grid's headings
        }
    }
}

}  // namespace quib
