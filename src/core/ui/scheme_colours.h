#pragma once
// How a window wears the colour scheme: the panels under its gradients, the fixed cells of
// its grids, its progress bars, input boxes and captions, all from Colours when it is shown.
#include "core/colours.h"

class QHeaderView;
class QProgressBar;
class QWidget;

namespace quib {

// The parts of a window with a scheme colour of their own; a widget is marked once.
enum class SchemePart {
    ButtonPanel,  // PanelBackground (the parent of a GradientBar is one without a mark)
    NotesBox,     // input box or list in NotesBackground
    Caption,      // caption font in Texts
    FixedTable1,  // a grid whose fixed cells take Table1 whatever its window's default
    FixedTable2,  // a grid whose fixed cells take Table2
};
void MarkSchemePart(QWidget* widget, SchemePart part);

// The fixed (heading) cells of a grid.
void ApplyFixedCellColour(QHeaderView* header, const SchemeColour& colour);
// A gradient bar ending in ProgressBar.
void ApplyProgressBarColours(QProgressBar* bar);
// Every marked part under root, every grid heading (in fixed unless marked otherwise) and
// every progress bar.
void ApplySchemeToChildren(QWidget* root, const SchemeColour& fixed);

}  // namespace quib
