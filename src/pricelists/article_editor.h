#pragma once
// The article editor ("Elenco Prezzi", the window TForm5) without its widgets: one article of
// a price-list slot inserted, modified, viewed, deleted, or confirmed as the choice of a
// search. The editor keeps what its controls hold as texts (ArticleForm); the window shows
// the form, writes what the user types back into it and calls the editor's commands. The
// entry operations at the end run the window through the ArticleEditorView it installs.
#include "pricelists/article.h"
#include "pricelists/price_list.h"  // NoArticle

#include <QString>
#include <QStringList>

#include <array>

namespace quib {

enum ArticleEditorMode { InsertMode = 0, ModifyMode = 1, ViewMode = 2, DeleteMode = 3, ChooseMode = 4 };

// The controls of the editor, as texts.
struct ArticleForm {
    QString Code;            // "Codice numerico"
    QString AlphaCode;       // "Codice alfanumerico"
    QStringList ShortLines;  // the short-description box, one line per paragraph
    QStringList FullLines;   // the full-description box
    std::array<QString, 3> Prices;
    QString Unit;                       // "Unità di misura"
    bool LumpSum = false;               // "a corpo" chosen (else "misura")
    QString Labour;                     // "% Manodopera"
    QString Safety;                     // "% Sicurezza"
    std::array<QString, 3> Categories;  // "Corpo d'opera", "Categoria", "Sub-Categoria"
    bool NotPrinted = false;            // "Non stampare nell'Elenco P."

    // Modified marks: set when a box is changed after the article was shown, cleared when
    // an article is shown or saved.
    bool CodeModified = false;
    bool AlphaCodeModified = false;
    bool ShortModified = false;
    bool FullModified = false;
    std::array<bool, 3> PriceModified{};
    bool LabourModified = false;
    bool SafetyModified = false;

    void clearModified();
};

// What the window does for the editor.
class ArticleEditorView {
public:
    virtual ~ArticleEditorView() = default;
    // Shows the form and the editor's state (caption, buttons, navigation, lists).
    virtual void showEditor() = 0;
    // Runs the window modally until closeEditor().
    virtual void runModal() = 0;
    // Shows the window without waiting (the deletion loop asks its questions meanwhile).
    virtual void showModeless() = 0;
    virtual void closeEditor() = 0;
};

class ArticleEditor {
public:
    PriceListSlot Slot = 1;
    int Mode = InsertMode;
    int Shown = NoArticle;  // the node on show
    bool Saved = false;     // "&Salva"/"&Ok" was pressed
    bool Closing = false;   // a save closes the window: the close asks nothing
    bool Active = false;    // the window is run by an entry operation
    QString HelpPage;
    ArticleForm Form;
    bool AutoShortBox = false;  // "crea descr. ridotta"
    // The unit box's list (the built-in one until the units file is first read) and the
    // labels of the three category boxes.
    QStringList UnitChoices{QStringLiteral("m"), QStringLiteral("mq"), QStringLiteral("mc"),
                            QStringLiteral("cm")};
    std::array<QStringList, 3> CategoryChoices;
    // "n/m" of the navigation: the position of the node on show among the selected ones.
    int NavigationPosition = 1;
    int NavigationCount = 0;

    // --- What the window shows -------------------------------------------------------------
    QString Caption() const;
    QString SaveCaption() const;  // "&Ok" when choosing, else "&Salva"
    bool SaveVisible() const;
    bool SaveEnabled() const;
    bool FineVisible() const;
    bool ReadOnly() const;
    bool EditToolsEnabled() const;  // the description, category, unit, parameter and reset tools
    bool DuplicateEnabled() const;
    bool NavigationVisible() const;
    QString NavigationText() const;
    QString SizeText() const;
    bool ContinueReplaceEnabled() const;
    bool AppendFinalLineEnabled() const;

    // --- Showing ----------------------------------------------------------------------------
    // A new article in insert mode: the working article reset (keepContent: the last one's
    // data stay, its descriptions to be written as new records) and numbered when
    // AutoNumberArticleCodes is on.
    void StartNewArticle(bool keepContent);
    // The working article into the form, the lists reloaded, the window told.
    void ShowArticle();
    // The categories saved in their window: lists and boxes anew. The units file rewritten:
    // the unit list anew.
    void RefreshCategories();
    void CategoriesSaved();
    void RefreshUnits();

    // --- Commands -----------------------------------------------------------------------------
    // "&Salva" / "&Ok".
    void PressSave();
    // The close question; true when the window may close (after saving when answered Si).
    bool AskToClose();
    // "&Fine", the close box: the close question, then the window closes.
    void RequestClose();
    // The navigation moved to the n-th selected article (in modify mode after the close
    // question, which may keep it where it was). "Prec." and "Succ." move by one.
    void MoveTo(int position);
    void MovePrevious() { MoveTo(NavigationPosition - 1); }
    void MoveNext() { MoveTo(NavigationPosition + 1); }

    void MakeShortDescription();    // "Crea descrizione ridotta"
    void UnwrapFullDescription();   // "Allinea la descrizione intera"
    void UnwrapShortDescription();  // "Allinea la descrizione ridotta"
    void ResetData();               // "Azzera dati": all but the numeric code
    void DuplicateArticle();        // "Duplica articolo"
    void FindAndReplace();          // "Ricerca e sostituisce una parola ..."
    void ContinueReplaceAndSave();  // "Continua la ricerca, sostituisce e salva l'articolo"
    void AskFinalLine();            // "Aggiunge una determinata riga finale ..."
    void AppendFinalLineAndSave();  // "Aggiunge la riga finale, precedentemente definita ..."
    // Enter or Tab in the sub-category box: its number (first three characters) typed.
    void SubCategoryEntered();
    // Leaving a number box: its text written again by its rounding code.
    void NormalizeCode();
    void NormalizePrice(int column);
    void NormalizeLabour();
    void NormalizeSafety();
    // The "crea descr. ridotta" box ticked or cleared (kept at once).
    void SetAutoShort(bool on);

    // --- Saving and deleting ------------------------------------------------------------
    // Reads the form into the working article and stores it as CurrentArticle[Slot] (a new
    // article when there is none). A field that does not read is reported and nothing is
    // stored. False when nothing was stored.
    bool SaveEditedArticle();
    // Something in the form differs from the article shown.
    bool FormChanged() const;
    // The deletion loop over the selected articles of the slot.
    void RunDeletionLoop();

    void SetView(ArticleEditorView* view) { view_ = view; }
    ArticleEditorView* View() const { return view_; }
    // Runs the window modally in the current mode (formulas typed in numbers while editing).
    void Run();
    void Close();
    void Reset();

private:
    bool ConfirmDuplicateCodes();
    bool ReadForm(QStringList& errors);
    bool DeleteArticle(std::size_t node);
    void UpdateNavigation();
    void Show();

    ArticleEditorView* view_ = nullptr;
    // The record part of the article shown (prices as shown): what a save starts from, so
    // that nothing read into the working article meanwhile (the selection window's panel)
    // reaches the files.
    ArticleRecord record_;
    bool unitsLoaded_ = false;
};

// The one editor of the program (the state of Form5).
extern ArticleEditor TheArticleEditor;

// --- Entry operations --------------------------------------------------------------------
// The first article shown is the first selected node of the slot; with none (or an empty
// list) nothing is shown.

// A new article of the slot, and more after it until the window is closed ("Inserisci").
void InsertArticle(PriceListSlot slot);
// The selected articles one after another ("Modifica"); true when one was saved.
bool ModifyArticle(PriceListSlot slot);
// The selected articles, read-only ("Visualizza").
void ViewArticle(PriceListSlot slot);
// One of the selected articles confirmed with "&Ok" ("Ricerca"): true, with it as
// CurrentArticle[slot]; otherwise false with CurrentArticle[slot] NoArticle.
bool ConfirmChosenArticle(PriceListSlot slot);
// Deletes the selected articles after asking for each ("Cancella"; "Tutti" deletes the rest
// without asking); the list is reloaded once when one was deleted.
void DeleteArticles(PriceListSlot slot);

// The editor's state back to its start-of-run values (the view stays installed).
void ResetArticleEditorState();

}  // namespace quib
