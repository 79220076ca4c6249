#pragma once
// The editing rules of a document's row grid that hold for the bill of quantities and the
// measurement book alike: showing a row's article and the totals beside the grid, the
// recomputation of rows, typed cells, the article search, the rebuild of the grid from its
// rows, the row commands (insert, delete, repeat, groups, the row clipboard, the copy-data
// mode, the quick edit, the category boxes), the descriptions and the column widths. Each
// document derives a RowEditor that gives its grid, its rows, its article look-up and its
// state; its own keys and files are written on top. Questions go through the grid's prompts.
#include "estimating/book_amounts.h"
#include "estimating/row_grid.h"
#include "estimating/row_grid_rows.h"
#include "estimating/row_model.h"
#include "estimating/row_sum_tree.h"
#include "pricelists/article.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <map>
#include <set>
#include <vector>

namespace quib {

class GridChangeBatch;

// Rows below the document's rows that every filling adds.
inline constexpr int SpareGridRows = 101;

// What an editor window keeps between openings within a run.
struct RowEditorState {
    bool Modified = false;
    QString Caption;
    // Title of the prints: the kind and the document's name, without folders or the modified tag.
    QString PrintTitle;
    // "Arrotondamenti: (Locali al ...)" or "Arrotondamenti: (Globali)".
    QString RoundingLabel;
    // Set by "Evidenzia Art." (the grid keeps it too).
    QString HighlightedArticle;
    bool RepeatRowMode = false;
    bool CopyDataMode = false;
    QString CopyDataText;  // "Dato da copiare"
    bool DeleteWithoutAsking = false;
    int LastWarnedRow = -1;  // the row a message on the totals was last shown for
    // The totals of the last grid computation.
    double GridWorksTotal = 0;
    double GridSafetyTotal = 0;
    double GridLabourTotal = 0;
    // Column widths: the stored ones applied once per run; the checksum of the widths the
    // editor opened with.
    bool StoredWidthsApplied = false;
    qint64 WidthChecksum = 0;
};

// What the window shows beside the grid.
struct RowEditorPanel {
    // Page "Dati": the current row's article.
    bool articleKnown = false;  // "Modifica" button, "Modifica …" item and frame "Parziali" shown
    QString codeLabel;          // the description frame's caption
    QString priceLabel;         // "Prezzo 1 in € 12,50/m²"
    QStringList memo;           // the description, one line each
    QString partialsCaption;    // "  Art." + code label
    QString editItemCaption;    // "Modifica" + partials caption
    QString editHint;           // "Consente la Modifica dell’articolo" + code label
    // Frame "Parziali": unit, a blank and quantity; then the amount.
    QString partialQuantity;
    QString partialAmount;
    QString totalQuantity;
    QString totalAmount;
    // The document's frame: rows 1 to the current row, and the whole document.
    QString progressiveTotal;
    QString documentTotal;
    // "Formula:" button, the toolbar's formula button and "&Formula": factor columns only.
    bool formulaEnabled = false;
    QString formulaText;
    // Page "Vari".
    QString safetyTotal;  // "Sicurezza"
    QString labourTotal;  // "Manodopera"
    QString workBody;     // the three category boxes: number in 3 characters, a blank, name
    QString category;
    QString subCategory;
    bool lumpSum = false;  // " Voce ": "a corpo" (else "a misura")
    // Menus.
    QString highlightCaption;  // "Evidenzia Art. " + the row's alphanumeric code
    QString spanCaption;       // "Spazia col. da "N." a "<heading>""
};

// What the editor's window does when the document side changes what it shows. The window
// installs itself; without it (tests, prints) nothing is shown.
class RowEditorView {
public:
    virtual ~RowEditorView() = default;
    virtual void captionChanged() {}
    virtual void documentOptionsChanged() {}
    virtual void activePriceListChanged() {}
    virtual void gridFilled() {}
    // The editor moved the grid's current cell (to a cell that must be mended).
    virtual void currentCellMoved() {}
};

// What the document's options show on page "Vari".
struct DocumentOptionsShown {
    bool NoDiscountOnSafety = false;
    bool NoDiscountOnLabour = false;
    int PriceColumn = 0;
    QString PriceRounding;     // "prezzi un."
    QString AmountRounding;    // "importi"
    QString QuantityRounding;  // "quantità"
};
// The price list box " Elenco prezzi attivo ".
struct ActivePriceListShown {
    QString Text;          // "# " + the reference list's name
    QString Hint;          // the local list's path
    QString PriceCaption;  // "Prezzo 1 in euro "
};
// "# " + the reference list; the hint names the document's own list (slot 0).
ActivePriceListShown ActivePriceListFor(const QString& referencePath);
// The document's rounding codes as texts, PriceColumn and its two no-discount flags.
DocumentOptionsShown DocumentOptionsFor(RowDocument document, bool noDiscountOnSafety, bool noDiscountOnLabour);

// The article's description as the description column shows it (MaxDescriptionChars, full or
// short text by ShowFullDescription).
QString RowDescriptionText(const ArticleBuffer& article);
// Labels of the category boxes of level 0 (work bodies), 1 and 2, from slot 0's names.
QStringList CategoryBoxItems(int level);
// The working article := the slot's current node; while the descriptions of a grid are being
// filled each article's record and texts are read once.
bool LoadRowArticle(PriceListSlot slot);
// A row's article, for the document whose article copy is article: the document's own list
// (slot 0) first, then the reference list (slot 1), whose article is then copied into the own
// list. article := that article, or the reset article when none was found (or its record could
// not be read). True when found. The callers keep article as their cache by its codes.
bool FetchRowArticle(ArticleBuffer& article, std::int32_t code, const QString& alphaCode);

// Sum over the columns of width x (index + 1).
qint64 ColumnWidthChecksum(const TextGrid& grid);

class RowEditor {
public:
    virtual ~RowEditor() = default;

    // --- What the document gives -------------------------------------------------------------
    virtual RowGrid& grid() = 0;
    virtual RowEditorState& state() = 0;
    virtual RowEditorPanel& panel() = 0;
    virtual RowList& rows() = 0;
    // The document's article of the row last looked up, and the look-up (the document's own
    // list first, then the reference list, whose article joins the own list). True when found.
    virtual const ArticleBuffer& article() const = 0;
    virtual bool lookUpArticle(std::int32_t code, const QString& alphaCode) = 0;
    // Forgets the article looked up last (the next look-up reads it again).
    virtual void forgetArticle() = 0;
    // The caption with " [modificato]" when modified; the view is told.
    virtual void setModified(bool modified, bool force) = 0;
    // Which code the article panel's caption shows: 0 numeric, 1 alphanumeric, 2 both.
    virtual int articleCodeChoice() const = 0;
    // The document's reference price-list path (the price-list box).
    virtual QString referencePriceList() const = 0;
    // The document's file (comment table, value tables).
    virtual QString documentFile() const = 0;
    // Column-width file of the editor ("LarCol" + number).
    virtual int editorNumber() const = 0;
    // The user is about to change a row (the book asks about rows already printed); true: go
    // on. Only the commands that ask it call it.
    virtual bool confirmRowEdit(int row) {
        (void)row;
        return true;
    }
    // Before the grid is printed or exported: a document whose file did not read whole is
    // asked about; true: go on.
    virtual bool confirmReadPartly() { return true; }

    // The window (nullptr: none) and the panel's listener.
    void setView(RowEditorView* view) { view_ = view; }
    RowEditorView* view() const { return view_; }
    void setPanelListener(std::function<void()> listener) { panelListener_ = std::move(listener); }
    void notifyPanel();
    // The next showRowArticle rebuilds the article's part of the panel (its texts changed).
    void invalidatePanel() { shown_ = ShownArticle(); }
    // Back to the state of a newly opened editor: empty panel, no row warned about.
    void resetEditing();

    RowGridCodes codes() { return GridCodes(grid().layout()); }
    bool isBill() { return grid().layout().document == RowDocument::Bill; }
    // The price of the article in PriceColumn.
    static double ArticlePrice(const ArticleBuffer& article);
    // The price of the row's article in PriceColumn (0 without article).
    double rowArticlePrice(int row);
    bool articleFound() const;

    // --- Filling the grid ----------------------------------------------------------------------
    // The rows into the grid with extraRows + SpareGridRows empty rows below, then the
    // descriptions and the totals; the view is told.
    void fillGrid(int extraRows);
    // Column 1 of every filled row: the article's description, or a ditto mark under a row of
    // the same article. Articles are found through the code index and each description is read
    // once per filling.
    void fillDescriptions();
    // The next filling of the descriptions names, in one message, the rows whose article the
    // lists do not hold: called as a document opens, so that edits and refills stay quiet.
    void reportMissingArticlesOnce() { reportMissing_ = true; }
    // The document's rows as the grid holds them (keepBlankRows: every row up to the last
    // filled one). On a bad cell nothing changes: every bad cell is named in one message that
    // ends with outcome (what was not done), badCell names the first, the cursor goes there and
    // the result is false.
    bool gridToRows(bool keepBlankRows, const QString& outcome = QString());
    GridCellPosition badCell;
    // After gridToRows: the first row built from a grid row at or below the current row
    // (rows().end() when none).
    RowList::iterator currentRowNode();
    // The grid rebuilt from its own rows with extraRows + SpareGridRows spare rows, as a save
    // and a reload would give it: blank rows between the rows are gone, every row is
    // recomputed; the modified flag stays and the current row stays on the row it was on (or
    // on the row that followed it). False (nothing changed) when a cell could not be read.
    bool rebuildGrid(int extraRows);
    // The grid rows (from 1) that are kept and have a quantity but no price and no article to
    // price them (no code, or codes no list holds): they count nothing. A row with a price of
    // its own (time and materials, a lump sum priced by hand) is meant so.
    QList<int> rowsWithoutArticle();
    // After a save: "Righe senza articolo: 12, 15" when there are such rows (a warning; the
    // document was saved).
    void warnRowsWithoutArticle();
    // Before a save: rows with figures typed in them but neither a code nor a description are
    // no rows to the file and would be dropped. Asks "Le righe 7, 9 hanno misure ma né codice né
    // descrizione: non verranno salvate. Salvare comunque?"; true when there are none or the
    // user agrees.
    bool confirmRowsDropped();
    // Before a save: the current row recomputed as Enter would (a quantity typed without
    // factors becomes "Num."), so that the row is saved as it is shown. Nothing is reported:
    // the rows read from the grid report their bad cells.
    void settleCurrentRow();

    // --- Rows and totals ---------------------------------------------------------------------
    // The current row's article into the row and the side panel, then the totals. With force
    // the article's categories and percentages overwrite the row's; without, only blank cells
    // get them. True when the article's data were written into the row; found tells whether
    // the row has an article.
    bool showRowArticle(bool force);
    bool showRowArticle(bool force, bool& found);
    // Recomputes one row (below 1: the current row); a bad number is reported ("nella riga
    // attiva").
    void recomputeRow(int row, bool reformat);
    // Every row's amount and shares, the totals and the panel's figures; only cells whose text
    // changes are written, and the view is told in batches. The first cell of a row whose
    // figures do not read is named ('Riga 2, Prezzo: "2000000000" supera ...: escluso dal
    // calcolo totali'), once while that cell stays as it was said (the totals follow every
    // move); otherwise the rows of the current article above it with different prices give
    // "prezzo articolo diverso", once while the current row stays the same.
    void recomputeTotals();
    // A save's command (a menu item or a toolbar button): the cell it leaves does not name its
    // fault before the save, whose message names it in place of it. Released, a fault the
    // command did not name is said then.
    void holdCellFaults() { holdFaults_ = true; }
    void releaseCellFaults();
    // The row's price, % labour, categories, % safety, shares and the code of the last column
    // emptied (the first code, comment, factors, quantity and lump-sum mark stay).
    void clearRowValues(int row);
    // Enter or Tab in the first code column: the row's values emptied, a text that is not a
    // code taken as search words (when column 2 shows the numeric code), the article looked up
    // (the search on the reference list when none is found and the row has no quantity: on
    // the words, or on the code itself when nothing contains it), the row recomputed. A code
    // left naming no article is said ("Articolo 99 non trovato nell'elenco prezzi"). Without
    // search (the cell left by a click, a command, the close box) the same, but no search
    // opens: the message says the code found nothing.
    void confirmCodeCell(int row, bool search = true);
    // Typing into a cell: true when the grid took the text. A text too long for the row's
    // texts is refused with a message; the row number and the description are never typed into.
    bool cellEdit(int row, int column, const QString& text);
    // Whether cellEdit's last refusal was this text, for this cell, for its length: the user
    // shortens it, nothing typed is lost.
    bool refusedForLength(int row, int column, const QString& text) const {
        return overlong_.row == row && overlong_.column == column && overlong_.text == text;
    }
    // The current cell moved: the row's article is shown and the totals follow.
    void currentCellChanged(int row, int column);

    // --- Article search ------------------------------------------------------------------------
    // The article search (selection window on slot); the chosen article fills the current row.
    bool searchArticleByText(PriceListSlot slot, bool searchDescriptions, const QString& words);
    // The same with any preset search of the selection window (SearchDescription, ...).
    bool searchArticleBy(PriceListSlot slot, int searchKind, const QString& words);
    // The search without preset words (menus, tools, double click in a code column), after
    // confirmRowEdit.
    bool searchArticlesForRow(PriceListSlot slot);

    // --- Row commands ------------------------------------------------------------------------
    // "Inserisce una riga": an empty row at the current row (the grid grows first when its
    // last row is in use or current).
    void insertRow();
    // An empty row at `row` (1 up to the grid's row count: at the count the grid only grows),
    // the rows from there on moved down with their marks; the grid first grows by
    // SpareGridRows at its end when its last row is in use, so no row drops out and no
    // blank row between rows is taken away. Descriptions and totals are the caller's.
    void insertBlankRowAt(int row);
    // Enter leaving a row for `row`: a blank row below row 1 takes the codes and category
    // numbers of the row above, or every cell from column 2 on in repeat-row mode. Such a row
    // is marked as prefilled until the user types into it or completes it; a prefilled row
    // is left out of the totals and of the document's rows (it is not saved).
    void prefillNewRow(int row);
    bool isPrefilledRow(int row) const { return prefilled_.count(row) != 0; }
    // Enter leaving the row for the next one: the row is the user's even if nothing was typed.
    void rowCompleted(int row) { prefilled_.erase(row); }
    // "Ripeti ultima riga": the mode switched; when now on, the row above repeated into the
    // current row. The new mode.
    bool toggleRepeatRowMode();
    void repeatRowAbove(int row);
    // "Cancella riga": after "Confermi cancellazione riga" (unless "Tutti" was answered) the
    // current row is emptied from column 2 on.
    bool deleteRow();
    // "Copia/incolla gruppo di righe" (the grid grows at its end when the copy comes within 30
    // rows of it), "Cancella gruppo di righe", and the row clipboard.
    bool copyRowGroup();
    bool deleteRowGroup();
    bool rowGroupToClipboard(bool replace);
    bool copyRowToClipboard(bool replace);
    bool pasteRows();
    // Rows 1 to the last filled row sorted by a column (numbers, texts or dates); the
    // document is marked modified when a row moved.
    enum class SortKind { Number, Text, Date };
    bool sortRows(int column, SortKind kind, bool ascending);

    // The copy-data mode.
    bool toggleCopyDataMode();
    void endCopyDataMode() { state().CopyDataMode = false; }
    // A mouse press on a cell: with the mode off the cell's text goes into "Dato da copiare";
    // with it on, after confirmRowEdit, that text is written into the cell. True when the
    // grid changed.
    bool mousePress(int row, int column);

    // The quick edit of the current column; true when cells changed.
    int columnRoundingCode(int column);
    bool quickEditColumn();
    // Outside the factor columns the message "Posizionarsi su: Num, Lung, Larg o H/peso".
    bool checkFormulaColumn();
    // The calculator's text replaces the current cell; the row is recomputed.
    void applyCalculatorText(const QString& text);

    // Page "Vari".
    void setRowCategoryFromBox(int level, const QString& entry);
    void setRowLumpSum(bool lumpSum);
    void setShowFullDescription(bool on);
    // "Evidenzia Art.": the current row's alphanumeric code highlighted.
    void highlightCurrentArticle();

    // "&Totali Categorie": the grid's amounts by lump sum and category levels.
    void showCategoryTotals(const QString& badWhere, int documentSide);
    // The article commands of the document's own list (slot 0).
    bool insertArticle();
    bool modifyArticles();
    bool editRowArticle();
    // "Crea Tabella Commenti" and "Tabella Commenti".
    bool saveCommentTable();
    bool pickComment();

    // Column widths: once per run the stored widths (those above 0), or without a file every
    // width scaled by dpi / 96 when dpi is above 96; then the checksum is noted.
    void applyStoredColumnWidths(TextGrid& cells, int dpi);
    void noteColumnWidths(const TextGrid& cells);
    bool storeColumnWidthsIfChanged(const TextGrid& cells);

protected:
    RowEditorView* view_ = nullptr;

private:
    struct ShownArticle {
        bool valid = false;
        std::int32_t code = 0;
        QString alphaCode;
    };
    void showArticleInPanel(int row, bool found);
    QString categoryBoxText(int row, int level);
    bool askRowRange(int mode, RowRangeRequest& request);
    // What a row's amount and shares were computed from, and the result.
    struct RowFigures {
        bool valid = false;
        QString quantityText, priceText, labourText, safetyText;
        bool bad = false;
        double quantity = 0, price = 0, amount = 0, labourPercent = 0, safetyPercent = 0;
        bool labourBlank = true, safetyBlank = true;
        QString amountText, labourAmountText, safetyAmountText;
        // The row as its article group sees it, and the cells it was read from.
        bool groupValid = false;
        QString codeText, alphaText, lumpSumText, workBodyText, categoryText, subCategoryText;
        GroupRow group;
        // A book's row: its SAL period (estimating/book_amounts.h) and the measure date it was
        // read from.
        bool periodValid = false;
        QString dateText;
        int period = 0;
        // What the kept totals counted of the row: counted (a row of the document), the
        // trimmed codes its article is known by, its group's first row and, on a group's
        // first row, the group's last row (rows of other periods may lie between).
        bool counted = false;
        bool countedBad = false;
        QString articleKey;
        int groupFirst = -1;
        int groupLast = -1;
    };
    const RowFigures& figuresOf(int row);
    // A row as its article group sees it, the row's figures read (figuresOf) first.
    const GroupRow& groupRowOf(int row);
    // A book row's SAL period by its measure date (0 for a bill's row).
    int periodOfRow(int row);

    // Marks of prefilled rows, by grid row.
    void forgetPrefilledRows(int first, int last);
    std::set<int> prefilled_;
    // Set as a document opens; the next filling of the descriptions reports and clears it.
    bool reportMissing_ = false;
    struct RefusedText {
        int row = 0;
        int column = -1;
        QString text;
    } overlong_;

    // The last fault of a cell said (row 0: none), and the one held by holdCellFaults.
    GridBadCell saidFault_;
    bool holdFaults_ = false;
    GridBadCell heldFault_;
    QString heldOutcome_;
    // The fault's message, unless the same fault was said last (and again is false).
    void sayCellFault(const GridBadCell& fault, const QString& outcome, bool again);
    // The first cell of grid row `row` whose figure does not read or is beyond the cent
    // (row 0: none).
    GridBadCell badFigureCell(int row);

    std::function<void()> panelListener_;
    ShownArticle shown_;
    int currentRowNodeIndex_ = -1;
    std::array<int, 6> figuresStamp_{};
    SalPeriods figuresPeriods_;  // the SAL periods of the rows' figures
    std::vector<RowFigures> figures_;

    // The totals kept from one computation to the next: the sums of the document's article
    // groups (estimating/article_groups.h), a book's made a SAL period at a time as its
    // register makes them (estimating/book_amounts.h). An edit counts again only the rows
    // whose cells changed since (the grid's change log) and the groups they are in; loads,
    // shape changes, new SAL dates and group boundaries that move count every row again.
    struct KeptTotals {
        bool valid = false;
        bool bill = false;
        int badRows = 0;
        // The groups' figures on their first rows.
        RowSumTree sums;
        // Counted rows by article (articleKey), in grid order.
        QHash<QString, std::vector<int>> articleRows;
        // Counted rows by period, in grid order (a bill's all in period 0).
        std::map<int, std::vector<int>> periodRows;
        std::set<int> prefilled;  // the prefilled rows when last counted
    };
    KeptTotals kept_;
    // Counts row r again (cells and figures); true when a bill's groups must be made again.
    bool countRow(int r, GridChangeBatch& batch, std::vector<int>& changedGroups);
    void countAllRows(GridChangeBatch& batch);
    // The groups from the counted rows' keys and periods, and their figures into the sums.
    void regroupRows();
    RowSums groupFigures(int first);
    // The first counted row above r (0: none).
    int countedRowAbove(int r) const;

public:
    // The next recomputeTotals counts every row again, as after a load.
    void forgetKeptTotals() { kept_.valid = false; }
    // The totals last shown, unrounded; the panel's texts are these written by the codes.
    struct ShownTotals {
        double partialQuantity = 0, articleQuantity = 0, referencePrice = 0;
        // "Parziali" and "Totali": the sums of the groups' amounts of the run's rows and of
        // all the article's rows.
        double partialAmount = 0, articleAmount = 0;
        double progressive = 0, document = 0, safety = 0, labour = 0;
    };
    const ShownTotals& shownTotals() const { return shownTotals_; }

private:
    ShownTotals shownTotals_;
};

}  // namespace quib
