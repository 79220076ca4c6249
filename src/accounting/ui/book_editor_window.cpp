/*
 * Gives the generic row editor window everything that belongs to the measurement book: the toolbar
 * and menu tables, the window texts and a set of overrides that pass each request on to the book's
 * own functions. A command named in the tables becomes a callable through commandFor, which leaves
 * to the base class whatever the book doesn't treat in its own way. The book and its rows live
 * outside the window, so most overrides are single calls without state of their own. CreateForm25
 * makes the window and installs three hooks through which the rest of the program reaches it; the
 * destructor takes the same three away again.
 */
#include "accounting/ui/book_editor_window.h"

#include "accounting/book_economy_rows.h"
#include "accounting/book_editing.h"
#include "accounting/book_files.h"
#include "accounting/hooks.h"
#include "accounting/ui/economy_fortnight_window.h"
#include "core/last_session.h"
#include "core/ui/date_calculator_window.h"
#include "estimating/book_choice.h"
#include "estimating/book_rows.h"
#include "estimating/ui/row_grid_view.h"

#include <QLineEdit>
#include <QModelIndex>

namespace quib {

// Null until CreateForm25 has run and again after the destructor. The hooks read it at the moment
// they are called, so it must always tell whether the window still exists.
TForm25* Form25 = nullptr;

namespace {

using C = RowEditorCommand;

// The toolbar: each button's face, its hint and its command, in order; an empty hint is a
// separator.
const std::vector<RowEditorToolButton> kBookTools = {
    {"Apri", "Apri", C::Open},
    {"Salva", "Salva e continua", C::Save},
    {"Stampa", "Salva e Stampa l'elaborato", C::Print},
    {"", "", C::None},
    {"Cerca E.P.", "Ricerca articoli nell'elenco prezzi attivo", C::SearchReference},
    {"Cerca Libr.", "Ricerca articoli del Libretto delle Misure", C::SearchDocument},
    {"", "", C::None},
    {"Canc. riga", "Cancella riga", C::DeleteRow},
    {"Mod. rapida", "Modifica rapida", C::QuickEdit},
    {"", "", C::None},
    {"Copia dato", "Copia dato", C::CopyData},
    {"", "", C::None},  // the box "Dato da copiare" stands here
    {"Ripeti", "Ripeti ultima riga", C::RepeatRow},
    {"Prezzi", "Prezzi ed arrotondamento", C::Options},
    {"Gruppo", "Copia / incolla gruppo di righe", C::CopyGroup},
    {"", "", C::None},
    {"Ins. riga", "Inserisce una riga", C::InsertRow},
    {"", "", C::None},
    {"Calcolatrice", "Calcolatrice", C::Calculator},
    {"Formula", "Inserimento / modifica della formula", C::Formula},
    {"Ordina", "Ordina", C::Sort},
    {"Tot. cat.", "Totali Categorie", C::CategoryTotals},
};

// The menus and the grid's pop-up menu (items without a menu are the pop-up's own).
const std::vector<RowEditorMenuItem> kBookMenu = {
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
    {"&Modifica", "Evidenzia art.", C::Highlight, true},
    {"&Inserisci", "&Riga", C::InsertRow},
    {"&Inserisci", "", C::None},
    {"&Inserisci", "Totale Lav. in Economia", C::EconomyTotal},
    {"&Inserisci", "Riepilogo Lav. in Econ.", C::EconomySummary},
    {"&Inserisci", "", C::None},
    {"&Inserisci", "&Formula", C::Formula},
    {"&Inserisci", "&Calcolatrice", C::Calculator},
    {"&Inserisci", "&Libretto", C::InsertDocument},
    {"&El. prezzi", "Ricerca articoli su E. P.", C::SearchReference},
    {"&El. prezzi", "Ricerca articoli su Libretto", C::SearchDocument},
    {"&El. prezzi", "", C::None},
    {"&El. prezzi", "Inserisci nuovo articolo", C::NewArticle},
    {"&El. prezzi", "Modifica articoli", C::EditArticles},
    {"&El. prezzi", "Modifica …", C::EditRowArticle},
    {"&El. prezzi", "", C::None},
    {"&El. prezzi", "&Cambio E.P. attivo", C::ChangeReference},
    {"&El. prezzi", "Lista Categorie", C::Categories},
    {"&Strumenti", "&Ordina", C::Sort},
    {"&Strumenti", "&Totali Categorie", C::CategoryTotals},
    {"&Strumenti", "Ottimizza larghezza colonne", C::FitColumns, true},
    {"&Strumenti", "", C::None},
    {"&Strumenti", "Calcola &Date", C::DateCalculator},
    {"&Strumenti", "Crea Tabella Commenti", C::CreateCommentTable},
    {"&Strumenti", "Tabella Commenti", C::CommentTable, true},
    {"&Strumenti", "", C::None},
    {"&Strumenti", "Opzioni ...", C::Options},
    {"", "", C::None},
    {"", "Inserisci Riga", C::InsertRow},
    {"", "Ricerca Art. su E.P.", C::SearchReference},
    {"", "Ricerca Art. su Libretto", C::SearchDocument},
};

}  // namespace

TForm25::TForm25(QWidget* parent) : RowEditorWindow(QStringLiteral("Form25"), BookRowEditor(), parent) {
    setWindowTitle(QStringLiteral("Libretto delle Misure"));
    setHelpPage(QStringLiteral("contabilita\\visualizza_libretto.html"));
    RowEditorWindowTexts texts;
    texts.documentFrame = QStringLiteral(" Contabilità: ");
    texts.fullDescriptionBox = QStringLiteral("Visualizzare descrizione intera");
    texts.categoriesHelp = QStringLiteral("contabilita/categorie_cont.html");
    texts.fittedColumnDefault = 12;
    texts.pricesFirst = false;
    // Counted from one over the empty entries of kBookTools: the fourth is the one after "Copia
    // dato", where the box stands. Adding or removing a separator before it means changing this
    // number too.
    texts.copyBoxAfterSeparator = 4;
    texts.tableReport = 6;
    // Called from this constructor's body, where virtual calls already reach the overrides of
    // TForm25; during the base constructor they would still reach those of the base class. The
    // texts must be filled in before this point.
    build(texts, kBookMenu, kBookTools);
}

// The hooks go only with the window they were installed for. Destroying another TForm25, which
// Form25 doesn't point to, leaves them and the pointer as they are.
TForm25::~TForm25() {
    if (Form25 == this) {
        Form25 = nullptr;
        SetMeasurementBookEditorRunner(nullptr);
        SetConfirmCloseBook(nullptr);
        SetFortnightDialog({});
    }
}

// Returns the action without running it. Most of the callables capture nothing and work on the
// current book; the one for the date calculator captures the window, so it must not be called
// after the window is gone.
std::function<void()> TForm25::commandFor(RowEditorCommand command) {
    switch (command) {
    // SaveBookAs is handed over as a callable: the save function decides whether it is needed, and
    // nothing is asked at this point.
    case C::Save: return [] { SaveBookAndContinue([] { return SaveBookAs(); }); };
    case C::SaveAs:
        return [] {
            // Only a successful save under a name reloads the grid; otherwise the rows on screen
            // stay untouched. The article is shown after the reload so that it is taken from the
            // reloaded rows.
            if (SaveBookAs()) {
                LoadBookIntoEditor(false, 0);
                ShowCurrentRowArticle(false);
            }
        };
    case C::InsertDocument: return [] { InsertOtherBook(); };
    case C::Sort: return [] { SortBookGrid(); };
    case C::CategoryTotals: return [] { ShowBookCategoryTotals(); };
    case C::DateCalculator: return [this] { ShowDateCalculator(QString(), false, this); };
    case C::Print:
        return [] {
            // A book read in part cannot be saved: its prints read the rows its file gave,
            // after their question; the grid stays as it is.
            if (BookSaveBlocked) {
                ShowAccountingPrintChooser();
                return;
            }
            // The documents are composed from the files: only a saved book prints.
            if (SaveBookOrAsk([] { return SaveBookAs(); }) != BookSaveOutcome::Saved) return;
            if (EnsureMeasurementBookOpen()) ShowAccountingPrintChooser();
            // Stands outside the condition above: once the save has gone through, the grid is
            // loaded again whether or not the book could be opened and the chooser shown.
            LoadBookIntoEditor(false, 0);
        };
    case C::EconomyTotal: return [] { InsertEconomyTotalRow(); };
    case C::EconomySummary: return [] { InsertEconomySummaryRows(); };
    // Commands such as Open, DeleteRow or CopyGroup have no case here and get the base window's
    // action. A new command that needs book behaviour needs its own case above, or it ends up
    // here.
    default: return RowEditorWindow::commandFor(command);
    }
}

// The same function answers the hook that CreateForm25 gives to SetConfirmCloseBook, so a change
// to it affects both ways of closing.
bool TForm25::confirmClose() { return AskSaveBookChanges(); }
bool TForm25::openDocumentInEditor() { return OpenBookInEditor(); }
bool TForm25::archiveDocument() { return ArchiveBook(); }
bool TForm25::okCloses() { return BookOkCloses([] { return SaveBookAs(); }); }
void TForm25::editDocumentParameters() { EditBookDocumentParameters(); }
DocumentOptionsShown TForm25::documentOptions() { return CurrentBookOptions(); }
ActivePriceListShown TForm25::activePriceList() { return CurrentBookActivePriceList(); }
bool TForm25::changeReferencePriceList() { return ChangeBookPriceList(); }

// BookGridKeyPress decides what a key means; this method only carries out the part that needs the
// grid widget, opening the cell's editor.
bool TForm25::gridKey(int key, Qt::KeyboardModifiers modifiers) {
    const BookKeyResult result = BookGridKeyPress(key, modifiers);
    if (result.openEmptied) {
        // Delete on a row to be asked about: the cell opens emptied, asked about as it is left.
        const QModelIndex index = Grid->currentIndex();
        Grid->edit(index);
        // The line edit exists only once edit() has opened the cell, so it is looked up
        // afterwards. If the cell didn't open, or its editor is no line edit, nothing is cleared.
        if (auto* line = qobject_cast<QLineEdit*>(Grid->indexWidget(index))) line->clear();
    }
    // A key that only asks for a move counts as taken, just like one handled in full.
    return result.handled || result.move;
}

bool TForm25::cellEdit(int row, int column, const QString& text) { return BookCellEdit(row, column, text); }
void TForm25::setShowFilePath(bool on) { SetBookShowFilePath(on); }
void TForm25::setNoDiscountOnSafety(bool on) { SetBookNoDiscountOnSafety(on); }
void TForm25::setNoDiscountOnLabour(bool on) { SetBookNoDiscountOnLabour(on); }
// This and the next method return references to variables outside the window, so a value assigned
// through them outlives the window.
bool& TForm25::autoColumnWidths() { return BookAutoColumnWidths; }
int& TForm25::lastFittedColumn() { return BookLastFittedColumn; }

void TForm25::RunEditor() {
    // The load is passed as a callable for runModal to run. This is the one load here with true as
    // its first argument; the reloads after saving and printing pass false.
    runModal([] { LoadBookIntoEditor(true, 0); });
}

void CreateForm25(QWidget* parent) {
    // A second call changes nothing: the first window and its hooks stay, and the new parent is
    // ignored.
    if (Form25) return;
    Form25 = new TForm25(parent);
    SetMeasurementBookEditorRunner([] {
        // The pointer is tested at each call, so a call that comes when there is no window does
        // nothing.
        if (Form25) Form25->RunEditor();
    });
    SetConfirmCloseBook([] { return AskSaveBookChanges(); });
    // The book's rows from the time-and-materials lists ask the half month here.
    SetFortnightDialog([](int& month, int& year, bool& firstHalf) {
        // The three references are passed straight through, so the dialog's choice lands in the
        // caller's variables, and the result is the dialog's own answer.
        return ChooseEconomyFortnight(month, year, firstHalf, Form25);
    });
}

// Harmless when there is no window, since deleting null does nothing. If a parent has already
// deleted the window, the destructor has set Form25 to null.
void DestroyForm25() { delete Form25; }

}  // namespace quib
