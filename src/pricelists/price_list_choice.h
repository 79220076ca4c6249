#pragma once
// Choosing a price list by its ".e7p" file, and making the chosen list the reference list.
#include <QString>

namespace quib {

// The open dialog of a price list: title (or "Elenco prezzi da aprire"), filter
// "Elenco prezzi|*.e7p", starting in the folder of the reference list with path proposed as
// the name when it is a plain name (SafeDialogFileName). A name that does not exist yet is
// accepted, so a new list can be started. On a choice path becomes the chosen file without
// its extension and the result is true; cancelled, path stays as it was.
bool ChoosePriceListFile(const QString& title, QString& path);

// ChoosePriceListFile into PriceListFile[1], then the list loaded into slot 1. False, with
// nothing changed, when nothing was chosen. The caller refreshes its window afterwards.
bool ChooseReferencePriceList(const QString& title);

}  // namespace quib
