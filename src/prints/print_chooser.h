#pragma once
// The chooser of the bill's documents (TForm17 "Stampa - <bill>"): the user picks one of the
// twelve documents and a mode; the kind is set and the print-settings dialog of the kind
// takes over. The item chosen last is remembered for the run and preselected next time.
#include "estimating/hooks.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace quib {

// The item chosen last (0 at start-up); not stored in any file.
extern int LastEstimatePrintItem;

// The twelve items of " Stampare ... ", in order (item n is kind n).
QStringList EstimatePrintItems();
// Whether the document of an item is built: every item (0 to 11) is.
bool EstimatePrintItemBuilt(int item);
// "Stampa - " + the bill's display name.
QString EstimateChooserCaption();
inline constexpr char EstimateChooserHelpPage[] = "computo\\stampa_computo.html";

// PrintDocumentKind := item, remembered as the next preselection; then the dialog of the
// kind in the mode (PrintSettingsMode); the comparison table (8) first asks for its two bills
// and goes on only when they are confirmed. Items not built do nothing.
void DispatchEstimatePrint(int item, int mode);

// Shown by ShowEstimatePrintChooser (estimating/hooks.h), which the window installs itself behind.

void ResetPrintChooserState();

}  // namespace quib
