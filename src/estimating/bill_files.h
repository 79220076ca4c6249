#pragma once
// The bill editor's file commands: saving under another name, archiving a self-contained copy,
// inserting the rows of another bill, the close question, opening another bill in the editor,
// the document parameters and the category totals of the grid. Questions and file dialogs go
// through the dialog seam; every write is a safe save with its ".old" backup.
#include <QString>

namespace quib {

// "Salva con &Nome": the save dialog ("Computo Metrico"); on a name (confirmed when the file
// exists) the bill is saved there, its summary (when it had one) follows it and its local
// price list is copied beside it. True when saved; on a failure (reported) the bill keeps its
// old name and stays modified. A bill read in part is asked about first (ConfirmBillReadPartly)
// and never saved over its own file.
bool SaveBillAs();

// "Archivia in ...": the dialog "Archiviazione Computo Metrico in ..."; the bill, its summary
// and its local price list are written under the chosen name, and the archived bill names its
// own local list as its reference list. True when archived (the editor then closes).
bool ArchiveBill();

// "C&omputo": the rows of another bill ("Computo da inserire") go in before the current row,
// their articles copied into the bill's local list; both price lists end as they were.
// True when rows were inserted.
bool InsertOtherBill();

// The question asked before the editor closes: true when it may close (not modified, "No",
// or "Si" and the save succeeded).
bool ConfirmCloseBill();

// "&Apri" of the editor: the close question, then another bill opened into the editor.
bool OpenBillInEditor();

// "Opzioni ...": the document parameters of the bill; when confirmed the codes apply (written
// to the system settings when they are program-wide) and the grid is recomputed.
bool EditBillDocumentParameters();

// "&Totali Categorie": the totals of the grid's rows by lump sum, work body, category and
// sub-category, shown in the totals window.
void ShowBillCategoryTotals();

// "Inserisci nuovo articolo" (into the bill's own list), "Modifica articoli" (chosen in the
// selection window) and "Modifica …" (the current row's article): true when an article was
// saved; the descriptions of the grid follow.
bool InsertBillArticle();
bool ModifyBillArticles();
bool EditRowArticle();

// "Crea Tabella Commenti" (after its question) and "Tabella Commenti": the value table named
// after the bill, of the comment column.
bool SaveBillCommentTable();
bool PickBillComment();

}  // namespace quib
