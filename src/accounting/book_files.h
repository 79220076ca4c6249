#pragma once
// The measurement book's files around its editor: opening it from the main window and in the
// editor, the save question, saving under another name and archiving (with the works data,
// the book's own price list and its fortnight lists), deleting a book, inserting the rows of
// another book, another reference price list, and the document parameters. Questions and file
// dialogs go through the dialog seam; every file written goes through a temporary file.
#include "estimating/row_editor.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace quib {

// The save dialog of measurement books (empty name, current documents folder, the title);
// the chosen path without extension, empty when cancelled.
QString AskSaveMeasurementBookName(const QString& title);

// "Cancella": asks a book, then after "Cancellazione Libretto delle Misure "..." Confermi
// cancellazione?" deletes its rows, works data, cover document and their backups. The
// fortnight lists, the price list and the comment table stay; BookFile is not changed.
void DeleteMeasurementBook();

// The fortnight lists of a book (path without extension): the files beside it named the
// book's name, "0" or "1", a month 01 to 12, a four-digit year and ".L6e".
QStringList BookListFiles(const QString& bookPath);
// Copies the fortnight lists of oldBook as newBook's (same fortnight, month and year). False
// when a copy failed (reported by name; the others are still copied).
bool CopyBookListFiles(const QString& oldBook, const QString& newBook);

// "Salva con &Nome" (and "Salva" of a book without a file): the book saved under a new name
// with its works data (when it had some), a copy of its own price list and of its fortnight
// lists; it keeps its reference list. True when saved; on a failure (reported) the files
// created are taken back and the book keeps its name. A book read in part is asked about
// first (ConfirmBookReadPartly) and never saved over its own file.
bool SaveBookAs();
// "Archivia in ...": the same under "Archiviazione Contabilità in ...", the archived book
// naming its own copy of the price list as its reference list. True when archived (the editor
// then closes; the archived book is the current book).
bool ArchiveBook();

// The grid rebuilt from its rows with 101 + extraRows spare rows (row insertion, options).
bool RebuildBookGrid(int extraRows);
// "&Libretto": the rows of another book go in before the current row, its articles missing
// from this book's own list copied into it; both price lists end as they were.
bool InsertOtherBook();
// "Cambia ...", "&Cambio E.P. attivo": another reference price list for the book.
bool ChangeBookPriceList();
// "Opzioni ...": the document parameters; on OK the grid is rebuilt with the new codes.
bool EditBookDocumentParameters();
// True when the editor may close or another book may be opened: not modified, "No", or "Si"
// and the save succeeded.
bool AskSaveBookChanges();
// "&Apri" of the editor: the save question, then another book into the editor.
bool OpenBookInEditor();

// What page "Vari" and the price-list box show.
DocumentOptionsShown CurrentBookOptions();
// Page "Vari" shows the book's options again (CurrentBookOptions).
void ShowBookOptions();
ActivePriceListShown CurrentBookActivePriceList();
void SetBookNoDiscountOnSafety(bool on);
void SetBookNoDiscountOnLabour(bool on);
void SetBookShowFilePath(bool on);

// The main window's "Nuovo", "Apri e Visualizza" and "Seleziona": asks the book, tells when
// a new one exists or an existing one is missing, then shows the editor when asked. True
// when a book was chosen.
bool OpenBookFromMenu(bool newDocument, bool showEditor);
// The editor on the current book (installed by its window; without it nothing is shown).
void SetMeasurementBookEditorRunner(std::function<void()> runner);
void ShowMeasurementBookEditor();

}  // namespace quib
