/*
 * Sets up the bill editing window on top of the shared RowEditorWindow: its toolbar, menus and
 * texts, and the bill's own answer to the commands that differ from the base. The window does
 * little work itself; nearly every override passes straight to a bill function and hands back its
 * result. The bill data are shared state outside the window (BillEditor, BillFile, the grid), so
 * commands that replace the document reload the editor from it afterwards. CreateForm11 must run
 * first: it builds the one window and registers the hooks through which other code opens the
 * editor or asks about closing it.
 */
#include "estimating/ui/bill_editor_window.h"

#include "core/documents.h"
#include "core/last_session.h"
#include "estimating/bill_document.h"
#include "estimating/bill_editing.h"
#include "estimating/bill_files.h"
#include "estimating/bill_recap.h"
#include "estimating/bill_row_commands.h"
#include "estimating/bill_state.h"
#include "estimating/comparison_sums.h"
#include "estimating/hooks.h"
#include "estimating/ui/row_grid_view.h"

namespace quib {

// Null until CreateForm11 and again once the window is destroyed, so test it before use.
TForm11* Form11 = nullptr;

namespace {

using C = RowEditorCommand;

// The toolbar: each button's face, its hint and its command, in order; an empty hint is a
// separator.
const std::vector<RowEditorToolButton> kBillTools = {
    {"Apri", "Apri", C::Open},
    {"Salva", "Salva e continua", C::Save},
    {"Stampa", "Salva e Stampa l'elaborato", C::Print},
    {"", "", C::None},
    {"Cerca E.P.", "Ricerca articoli nell'elenco prezzi attivo", C::SearchReference},
    {"Cerca Comp.", "Ricerca articoli del Computo Metrico", C::SearchDocument},
    {"", "", C::None},
    {"Canc. riga", "Cancella riga", C::DeleteRow},
    {"Mod. rapida", "Modifica rapida", C::QuickEdit},
    {"", "", C::None},
    {"Copia dato", "Copia dato", C::CopyData},
    {"", "", C::None},  // the box "Dato da copiare" stands here
    {"Ripeti", "Ripeti ultima riga", C::RepeatRow},
    {"Prezzi", "Prezzi e arrotondamenti", C::Options},
    {"Gruppo", "Copia / incolla gruppo di righe", C::CopyGroup},
    {"", "", C::None},
    {"Ins. riga", "Inserisce una riga", C::InsertRow},
    {"", "", C::None},
    {"Somme", "Ripilogo somme a disposizione", C::Recap},
    {"", "", C::None},
    {"Calcolatrice", "Calcolatrice", C::Calculator},
    {"Formula", "Inserimento / modifica della formula", C::Formula},
    {"Ordina", "Ordina", C::Sort},
    {"Tot. cat.", "Totali categorie", C::CategoryTotals},
};

// The menus and the grid's pop-up menu.
const std::vector<RowEditorMenuItem> kBillMenu = {
    {"&File", "&Apri", C::Open},
    {"&File", "&Salva", C::Save},
    {"&File", "Salva con &Nome", C::SaveAs},
    {"&File", "Archivia in ...", C::Archive},
    {"&File", "", C::None},
    {"&File", "S&tampe ...", C::Print},
    {"&File", "Stampa Tabella", C::PrintTable},
    {"&File", "", C::None},
    {"&File", "&Esci", C::Exit},
    {"&Modifica", "Copia in appunti", C::CopyRow, true},
    {"&Modifica", "Aggiungi in appunti", C::AddRow, true},
    {"&Modifica", "Copia in appunti da .. a", C::CopyRange, true},
    {"&Modifica", "Aggiungi in appunti da .. a", C::AddRange, true},
    {"&Modifica", "Incolla da appunti", C::Paste, true},
    {"&Modifica", "", C::None, true},
    {"&Modifica", "&Cancella riga", C::DeleteRow, true},
    {"&Modifica", "C&ancella gruppo di  righe", C::DeleteGroup},
    {"&Modifica", "Copia/incolla gruppo di righe", C::CopyGroup},
    {"&Modifica", "", C::None},
    {"&Modifica", "&Mod. Rapida dati", C::QuickEdit},
    {"&Modifica", "Copia &Dato", C::CopyData},
    {"&Modifica", "&Ripeti ultima riga", C::RepeatRow},
    {"&Modifica", "Evidenzia Art.", C::Highlight, true},
    {"&Inserisci", "&Riga", C::InsertRow, true},
    {"&Inserisci", "&Formula", C::Formula},
    {"&Inserisci", "&Calcolatrice", C::Calculator},
    {"&Inserisci", "C&omputo", C::InsertDocument},
    {"&El. prezzi", "&Ricerca articoli su E. P. ", C::SearchReference, true},
    {"&El. prezzi", "Ricerca articoli su Computo", C::SearchDocument, true},
    {"&El. prezzi", "", C::None},
    {"&El. prezzi", "Inserisci nuovo articolo", C::NewArticle},
    {"&El. prezzi", "Modifica articoli", C::EditArticles},
    {"&El. prezzi", "Modifica …", C::EditRowArticle},
    {"&El. prezzi", "", C::None},
    {"&El. prezzi", "&Cambio E.P. attivo", C::ChangeReference},
    {"&Dati ...", "&Riepilogo Somme", C::Recap},
    {"&Dati ...", "&Somme Quadro Comp.", C::ComparisonSums},
    {"&Dati ...", "Dati Lavoro", C::WorksData},
    {"&Dati ...", "", C::None},
    {"&Dati ...", "Lista Categorie", C::Categories},
    {"&Dati ...", "Crea Tabella Commenti", C::CreateCommentTable},
    {"&Dati ...", "Tabella Commenti", C::CommentTable, true},
    {"&Strumenti", "&Ordina", C::Sort},
    {"&Strumenti", "&Totali Categorie", C::CategoryTotals},
    {"&Strumenti", "Ottimizza larghezza colonne", C::FitColumns, true},
    {"&Strumenti", "", C::None},
    {"&Strumenti", "Opzioni ...", C::Options},
};

}  // namespace

// The texts are filled in before build, which takes them together with the menu and toolbar
// tables. Those tables are built during static initialisation, so a window must not be constructed
// before that has run.
TForm11::TForm11(QWidget* parent) : RowEditorWindow(QStringLiteral("Form11"), BillRowEditor(), parent) {
    setWindowTitle(QStringLiteral("Computo Metrico"));
    setHelpPage(QStringLiteral("computo\\visualizza_computo.html"));
    RowEditorWindowTexts texts;
    texts.documentFrame = QStringLiteral(" Computo: ");
    texts.fullDescriptionBox = QStringLiteral("Visualizzare la descrizione intera");
    texts.categoriesHelp = QStringLiteral("computo/categorie_comp.html");
    texts.fittedColumnDefault = 10;
    texts.pricesFirst = true;
    // Counts the empty entries of kBillTools from one: after "Stampa", after "Cerca Comp.", after
    // "Mod. rapida", and the fourth after "Copia dato", where the box belongs. Adding or removing
    // a separator before it means changing this number.
    texts.copyBoxAfterSeparator = 4;
    texts.tableReport = 2;
    build(texts, kBillMenu, kBillTools);
}

// Only the window that Form11 points to clears the pointer and the two hooks; destroying another
// instance leaves the registered one working. Clearing them here also covers a window deleted by
// its Qt parent rather than by DestroyForm11.
TForm11::~TForm11() {
    if (Form11 == this) {
        Form11 = nullptr;
        SetBillEditorRunner(nullptr);
        SetConfirmCloseBill(nullptr);
    }
}

// Returns the action without running it, so the bill's state is read when the command is carried
// out, not when the function is asked for. Commands not listed here fall through to the base
// class.
std::function<void()> TForm11::commandFor(RowEditorCommand command) {
    switch (command) {
    case C::Save: return [this] { SaveBillAndContinue(saveAsFunction()); };
    case C::SaveAs:
        return [] {
            // A save that returns false skips the reload, leaving the grid as it is.
            if (SaveBillAs()) ReloadBillIntoEditor(false, 0);
        };
    case C::Print:
        return [this] {
            EndCopyDataMode();
            // A bill read in part cannot be saved: its prints read the rows its file gave,
            // after their question; the grid stays as it is.
            if (BillSaveBlocked) {
                ShowEstimatePrintChooser();
                return;
            }
            // The documents are composed from the file: only a saved bill prints.
            if (SaveBillOrAsk(saveAsFunction()) != BillSaveOutcome::Saved) return;
            // The reload below runs whether or not a bill was chosen and the print chooser shown.
            if (EnsureBillChosen()) ShowEstimatePrintChooser();
            ReloadBillIntoEditor(false, 0);
        };
    case C::InsertDocument: return [] { InsertOtherBill(); };
    case C::Sort: return [] { SortBillGrid(); };
    case C::CategoryTotals: return [] { ShowBillCategoryTotals(); };
    case C::WorksData:
        return [] {
            EndCopyDataMode();
            ShowBillWorksData();
        };
    case C::Recap:
        return [] {
            EndCopyDataMode();
            // The three totals are those held by the editor at the moment of the command, so the
            // recap follows the grid rather than the saved file.
            ShowBillRecapFromEditor(BillEditor.GridWorksTotal, BillEditor.GridSafetyTotal, BillEditor.GridLabourTotal);
        };
    case C::ComparisonSums:
        return [] {
            EndCopyDataMode();
            ShowComparisonSums(BillFile);
        };
    default: return RowEditorWindow::commandFor(command);
    }
}

// The same question that CreateForm11 registers as the close hook, so both ways of closing ask
// alike.
bool TForm11::confirmClose() { return ConfirmCloseBill(); }
bool TForm11::openDocumentInEditor() { return OpenBillInEditor(); }
bool TForm11::archiveDocument() { return ArchiveBill(); }
bool TForm11::okCloses() { return BillOkCloses(saveAsFunction()); }
void TForm11::editDocumentParameters() { EditBillDocumentParameters(); }
DocumentOptionsShown TForm11::documentOptions() { return CurrentBillDocumentOptions(); }
ActivePriceListShown TForm11::activePriceList() { return CurrentBillActivePriceList(); }
bool TForm11::changeReferencePriceList() { return ChangeReferencePriceList(); }

// The key counts as consumed when it was handled or when it moved the cell: with handled false and
// move true, the current cell changes and the result is still true.
bool TForm11::gridKey(int key, Qt::KeyboardModifiers modifiers) {
    const BillKeyResult result = BillGridKeyPress(key, modifiers);
    if (result.move) BillGrid().setCurrentCell(result.row, result.column);
    return result.handled || result.move;
}

bool TForm11::cellEdit(int row, int column, const QString& text) { return BillCellEdit(row, column, text); }
void TForm11::setShowFilePath(bool on) { SetShowFilePath(on); }
void TForm11::setNoDiscountOnSafety(bool on) { SetBillNoDiscountOnSafety(on); }
void TForm11::setNoDiscountOnLabour(bool on) { SetBillNoDiscountOnLabour(on); }
// Returned by reference, as is the last fitted column below: whatever the caller assigns goes
// directly into the bill's own variable.
bool& TForm11::autoColumnWidths() { return BillAutoColumnWidths; }
int& TForm11::lastFittedColumn() { return BillLastFittedColumn; }

// The reload is handed to runModal as a function; its first argument is true here, while the
// reloads after saving or printing pass false.
void TForm11::RunEditor() {
    runModal([] { ReloadBillIntoEditor(true, 0); });
}

// Save, print and the OK button all receive this one function, so each falls back on the same
// "save as" step.
std::function<bool()> TForm11::saveAsFunction() {
    return [] { return SaveBillAs(); };
}

void CreateForm11(QWidget* parent) {
    // A second call changes nothing, and its parent is ignored.
    if (Form11) return;
    Form11 = new TForm11(parent);
    // The hook looks Form11 up on each call instead of capturing the pointer, so it does nothing
    // if the window is gone.
    SetBillEditorRunner([] {
        if (Form11) Form11->RunEditor();
    });
    SetConfirmCloseBill([] { return ConfirmCloseBill(); });
}

// Deleting null is harmless, so this may be called without a window or twice. The destructor
// resets Form11, after which CreateForm11 can build a new one.
void DestroyForm11() { delete Form11; }

}  // namespace quib
