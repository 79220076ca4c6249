#pragma once
// The bill of quantities as the current document: its files, its two price lists (the
// bill's own local list in slot 0, the reference list its header names in slot 1), its row
// list, and the editor's grid that shows the rows (filled here without any window, so that
// the editor's rules, its benchmark and the prints work on the same grid).
#include "estimating/bill_grid_columns.h"
#include "estimating/row_editor.h"
#include "estimating/row_file.h"
#include "estimating/row_grid.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace quib {

// The cover document beside the bill.
inline constexpr char BillCoverExt[] = "cop";
// Rows below the bill's rows that every filling adds.
inline constexpr int BillSpareGridRows = SpareGridRows;

// --- Editor state, kept between openings within a run ------------------------------------

struct BillEditorState : RowEditorState {
    BillEditorState() { Caption = QStringLiteral("Computo Metrico"); }
};
extern BillEditorState BillEditor;

// The bill editor's grid (20 columns).
RowGrid& BillGrid();

// The bill's editing rules on the row-grid engine.
RowEditor& BillRowEditor();

// What the editor's window does when the document side changes what it shows.
using BillEditorView = RowEditorView;
void SetBillEditorView(BillEditorView* view);
BillEditorView* CurrentBillEditorView();

// --- Document ------------------------------------------------------------------------------

// Makes the ".c6d" at path the current bill and binds its price lists.
void SetCurrentBill(const QString& path);
// The bill's own list into slot 0 when slot 0 holds another (or slot 1 holds the bill's).
void ReloadBillLocalPriceList();
// LoadPriceList; a list that could not be loaded is looked for by its bare name beside the
// bill (and, for slot 1, in the data folder) when AutoFindPriceList is on.
void BindDocumentPriceList(const QString& path, PriceListSlot slot);
// The same for any document: LoadPriceList, then, when the slot's list is missing and
// AutoFindPriceList is on, the bare name in the folder of documentFile and, for slot 1 only,
// in the data folder. True when the list was found in one of those places (the slot then
// holds that path); otherwise the slot keeps the path given.
bool BindMovedPriceList(const QString& path, PriceListSlot slot, const QString& documentFile);
// The slot's list could not be loaded (no index file and no articles).
bool PriceListSlotMissing(PriceListSlot slot);

// Reads the bill's row file (with its header: price column, rounding codes, reference list,
// no-discount flags), computes the quantities and binds the price lists.
RowFileStatus LoadBillRows(bool withHeader);
// Writes the row file; false when there is no bill, no row, the file was not read whole
// when loaded (reported) or the write failed (reported).
bool SaveBillRows();
// A bill whose row file did not read whole (BillSaveBlocked) is printed, exported or saved
// under another name only when the user says so ("Il computo è stato letto solo in parte (19
// righe su un file danneggiato): continuare?"); true otherwise.
bool ConfirmBillReadPartly();
// The reference list's path as the bill's file is to store it: the form it was read in
// (BillPriceListLink) while it names that list, else path.
QString BillPriceListLinkFor(const QString& path);
// The summary, the rows, then the summary following the rows (FollowBillRowsInSummary).
void LoadBill(bool withHeader);
void FreeBillRows();
// BillArticle := the article with these codes (local list first, then the reference list,
// whose article is copied into the local list); true when one was found.
bool LookUpRowArticle(std::int32_t code, const QString& alphaCode);
// The rows sorted by a key type of SortRowList; nothing for an empty bill.
void SortBillRows(int keyType, bool ascending = true);

// The open dialog ("Computo da aprire" when title is empty); with askSaveFirst the editor's
// close question runs first and its Annulla stops. The chosen bill becomes current.
bool AskOpenBill(const QString& title, bool askSaveFirst);
// The chosen path without extension; empty when cancelled.
QString AskBillPath(const QString& title);
// A bill is current, or the user chose one.
bool EnsureBillChosen();
// A bill is chosen and its row file is there. A missing file is told, and the user may
// choose another bill or name a new one; a new one counts only with newAllowed (the editor
// starts it; a print or a summary of nothing would show an empty document).
bool EnsureBillExists(bool newAllowed);
// Asks a bill and erases its files and backups after confirmation (the local list stays).
void DeleteBillFiles();
// The main window's "Nuovo", "Apri e Visualizza" and "Seleziona": asks the bill, tells when
// a new one exists or an existing one is missing, then runs the editor when asked. True
// when a bill was chosen.
bool OpenBillFromMenu(bool newDocument, bool showEditor);

// The editor's close question (Si saves; false stops what asked it) and the editor itself,
// installed by their windows. Without a close question closing is allowed; without an
// editor nothing is shown.
void SetConfirmCloseBill(std::function<bool()> question);
void SetBillEditorRunner(std::function<void()> runner);
void RunBillEditor();

// The price-list open dialog: path in (the proposal) and out (without extension).
using PriceListChooserFn = std::function<bool(const QString& title, QString& path)>;
void SetBillPriceListChooser(PriceListChooserFn chooser);
bool ChooseBillPriceListFile(const QString& title, QString& path);
// "Nuovo elenco prezzi": another reference list for the bill.
bool ChangeReferencePriceList();

// --- The editor's grid ---------------------------------------------------------------------

// Reloads the rows and refills the grid (withHeader: the file's header applies and the
// current cell goes to row 1, column 2); clears the modified flag.
void ReloadBillIntoEditor(bool withHeader, int extraRows);
// The rows into the grid with extraRows + BillSpareGridRows empty rows below.
void FillBillGrid(int extraRows);
// Column 1 of every filled row: the article's description, or a ditto mark under a row of
// the same article. Articles are found through the code index and each description is read
// once per filling.
void FillDescriptions();
// The description column shows (MaxDescriptionChars, full or short text).
QString BillDescriptionText(const ArticleBuffer& article);
void SetBillModified(bool modified, bool force);
// Totals of the current row's article and of the bill, noted for the recap.
BillGridTotals ComputeBillPanelTotals();

// What the window shows of the document's options and price lists.
using BillDocumentOptions = DocumentOptionsShown;
BillDocumentOptions CurrentBillDocumentOptions();
using BillActivePriceList = ActivePriceListShown;
BillActivePriceList CurrentBillActivePriceList();
// Labels of the category combos of level 0 (work bodies), 1 and 2, from slot 0's names.
QStringList BillCategoryComboItems(int level);

// --- Column widths ("LarCol11.DAT") --------------------------------------------------------

// Once per run: the stored widths (those above 0) onto the grid, or without a file every
// width scaled by dpi / 96 when dpi is above 96. Then the checksum is noted.
void ApplyStoredBillColumnWidths(TextGrid& grid, int dpi);
// Notes the checksum of the widths the editor opened with.
void NoteBillColumnWidths(const TextGrid& grid);
// Writes the widths when they differ from those noted; true when written.
bool StoreBillColumnWidthsIfChanged(const TextGrid& grid);

// Puts the editor's state back (start of a run, tests).
void ResetBillEditorState();

}  // namespace quib
