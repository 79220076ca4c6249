#pragma once
// Choosing the measurement book the accounting commands work on.
#include <QString>

#include <functional>

namespace quib {

// The open dialog of measurement books (title blank: "Libretto da aprire"), starting on the
// current book's name in the current documents folder; a choice becomes the current book
// (SelectMeasurementBook). With askSaveFirst the book editor's save question runs first and
// its cancel gives false. True when a book was chosen.
bool AskOpenMeasurementBook(const QString& title, bool askSaveFirst);

// The book's own price list into slot 0; then true when a book is current (without asking
// anything, even when its row file does not exist), else the open dialog's answer.
bool EnsureMeasurementBookOpen();
// EnsureMeasurementBookOpen, and the book's row file is there. A missing file is told, and
// the user may choose another book or name a new one; a new one counts only with newAllowed
// (the editor starts it).
bool EnsureMeasurementBookExists(bool newAllowed);

// The book editor's question before another book is opened (true: go on). Installed by the
// editor; without it nothing is asked.
void SetConfirmCloseBook(std::function<bool()> question);

}  // namespace quib
