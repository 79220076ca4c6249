/*
 * Keeps one bill of quantities current and moves its data between disk, memory and the editor's
 * grid. SetCurrentBill sets BillFile and binds the price lists, LoadBillRows reads the rows and
 * spreads the header's values over Settings and the bill's globals, and SaveBillRows gathers them
 * into a header again. ReloadBillIntoEditor runs the load and then refills the grid through
 * BillRowEditor, which works on the same BillGrid, BillRows and BillArticle. The state is global,
 * so BillFile must be set before anything that derives a path from it. The editor, its close
 * question and the price-list chooser are installed callbacks, tested before use because they may
 * be absent.
 */
#include "estimating/bill_document.h"

#include "core/dialogs.h"
#include "core/documents.h"
#include "core/file_dialogs.h"
#include "core/last_session.h"
#include "core/paths.h"
#include "core/rounding.h"
#include "core/rounding_editor.h"
#include "core/settings.h"
#include "core/text.h"
#include "estimating/bill_state.h"
#include "estimating/bill_summary_file.h"
#include "estimating/bill_totals.h"
#include "estimating/row_sort.h"
#include "pricelists/article_lookup.h"
#include "pricelists/categories.h"
#include "pricelists/descriptions.h"
#include "pricelists/price_list.h"
#include "pricelists/price_list_choice.h"
#include "pricelists/record_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <cmath>
#include <utility>

namespace quib {

BillEditorState BillEditor;

// The grid is built at the first call, with the code priority set at that moment. A later change
// of the setting reaches it only through setLayout, as in ResetBillEditorState and
// ReloadBillIntoEditor.
RowGrid& BillGrid() {
    static RowGrid grid(BillGridLayout(Settings.ArticleCodePriority));
    return grid;
}

namespace {

std::function<bool()> CloseQuestion;
std::function<void()> EditorRunner;
PriceListChooserFn PriceListChooser;

// The answer that goes with the codes now in BillArticle. Whoever replaces the buffer must reset
// this too, or LookUpRowArticle returns a stale result.
bool BillArticleFound = false;

// Derived from BillFile at each call, so it follows a change of bill at once; a caller that needs
// the old path must take it before SetCurrentBill.
QString RowFilePath() { return ChangeExt(BillFile, QString::fromLatin1(BillRowFileExt)); }

}  // namespace

void SetBillEditorView(BillEditorView* view) { BillRowEditor().setView(view); }
BillEditorView* CurrentBillEditorView() { return BillRowEditor().view(); }

void ResetBillEditorState() {
    BillEditor = BillEditorState();
    BillArticleFound = false;
    RowGrid& grid = BillGrid();
    grid.setLayout(BillGridLayout(Settings.ArticleCodePriority));
    // Two rows are the least the editor works with: the headings in row 0 and one blank row 1,
    // where the current cell is put below.
    grid.cells.resize(2, BillGridColumnCount);
    grid.cells.clearRange(0, 1);
    grid.cells.columnWidths.assign(BillGridColumnCount, 64);
    grid.highlightedArticle.clear();
    grid.setCurrentCell(1, BillColFirstCode);
}

// --- Document ------------------------------------------------------------------------------

bool PriceListSlotMissing(PriceListSlot slot) {
    // A slot number out of range counts as missing, which also keeps the array accesses below
    // within bounds.
    if (slot < 0 || slot >= PriceListSlotCount) return true;
    // Articles in memory are enough: a list with articles is not missing even when its file is not
    // on disk.
    if (!ArticleList[slot].empty()) return false;
    return PriceListFile[slot].trimmed().isEmpty() ||
           !QFileInfo::exists(ResolveExistingPath(PriceListFileName(QStringLiteral("k7y"), slot)));
}

void SetCurrentBill(const QString& path) {
    // Comes first, because the comparisons below and ReloadBillLocalPriceList read BillFile. The
    // rows are not read here; that is left to LoadBillRows.
    BillFile = StripExt(path);
    if (Settings.OpenSameJobInBoth) BookFile = BillFile;
    // The block belonged to the bill that was current before. LoadBillRows sets it again if this
    // bill's file does not read whole.
    BillSaveBlocked = false;
    const QString listPath = ReadRowFilePriceListPath(path, QString::fromLatin1(BillRowFileExt));
    // The load is skipped only when slot 1 already holds the named list and that list is not the
    // bill's own. A bill without a row file or without a named list leaves slot 1 as it was.
    if (!listPath.isEmpty() && (DifferentFile(listPath, PriceListFile[1]) || SameFile(BillFile, PriceListFile[1])))
        LoadPriceList(listPath, 1);
    ReloadBillLocalPriceList();
}

void ReloadBillLocalPriceList() {
    if (BillFile.isEmpty()) return;
    if (DifferentFile(BillFile, PriceListFile[0]) || SameFile(BillFile, PriceListFile[1])) LoadPriceList(BillFile, 0);
}

bool BindMovedPriceList(const QString& path, PriceListSlot slot, const QString& documentFile) {
    LoadPriceList(path, slot);
    // False also covers the plain case of a list loaded from the path given. The result tells the
    // caller whether the path has changed, not whether a list is there.
    if (!PriceListSlotMissing(slot) || !Settings.AutoFindPriceList) return false;
    const QString name = BareFileName(path);
    if (name.trimmed().isEmpty()) return false;
    const auto tryPath = [&](const QString& candidate) {
        // Existence is tested before loading, so a candidate that is not there does not disturb
        // what the slot holds.
        if (!QFileInfo::exists(ResolveExistingPath(ChangeExt(candidate, QStringLiteral("k7y"))))) return false;
        LoadPriceList(ResolveExistingPath(candidate), slot);
        return !PriceListSlotMissing(slot);
    };
    // The document's folder is tried first, so a copy kept with the job wins over one of the same
    // name in the data folder. For example "/old/prices" with the bill "/jobs/a/bill" is looked
    // for as "prices" in "/jobs/a".
    bool found = tryPath(MakeFilePath(FolderOfFile(documentFile), name));
    // The document's own list (slot 0) is never taken from the data folder: it would be
    // another job's, and the articles the document adds would go into it.
    if (!found && slot == 1) found = tryPath(DataFilePath(name));
    // Nothing better: the slot keeps the name the document gave.
    if (!found && DifferentFile(PriceListFile[slot], path)) LoadPriceList(path, slot);
    return found;
}

void BindDocumentPriceList(const QString& path, PriceListSlot slot) {
    // The bill's reference path follows the list only when it was found elsewhere; otherwise it
    // keeps the path the header gave.
    if (BindMovedPriceList(path, slot, BillFile) && slot == 1) BillPriceListPath = PriceListFile[1];
}

RowFileStatus LoadBillRows(bool withHeader) {
    RowFileHeader header;
    // The header goes in filled with the values now in force, so a field that LoadRowFile does not
    // set comes back unchanged when it is copied out below.
    header.PriceColumn = PriceColumn;
    header.PriceCode = Settings.RoundBillPrices;
    header.AmountCode = Settings.RoundBillAmounts;
    header.QuantityCode = Settings.RoundBillQuantities;
    header.NoDiscountOnSafety = Settings.BillNoDiscountOnSafety;
    header.NoDiscountOnLabour = Settings.BillNoDiscountOnLabour;
    const RowFileStatus status = LoadRowFile(RowFilePath(), BillRows, withHeader, header);
    // An unreadable file may still have yielded some rows. They stay in BillRows and are counted
    // for the messages, while the flag makes SaveBillRows refuse to write them over the fuller
    // file.
    BillSaveBlocked = status == RowFileStatus::Unreadable;
    BillRowsReadPartly = BillSaveBlocked ? CountStoredRows(BillRows) : 0;
    PriceColumn = header.PriceColumn;
    Settings.RoundBillPrices = header.PriceCode;
    Settings.RoundBillAmounts = header.AmountCode;
    Settings.RoundBillQuantities = header.QuantityCode;
    Settings.BillNoDiscountOnSafety = header.NoDiscountOnSafety;
    Settings.BillNoDiscountOnLabour = header.NoDiscountOnLabour;
    BillPriceListPath = header.PriceListPath;
    // Changes only when the header applies, so a reload after a save keeps the link as it was
    // first read, for BillPriceListLinkFor.
    if (withHeader) BillPriceListLink = header.StoredPriceListPath;
    const RowFileHeader kept = header;

    ComputeRowQuantities(BillRows, true);

    if (withHeader && !BillPriceListPath.isEmpty()) {
        // Loading the first list clears the flag: both decisions see it as it was.
        const bool changed = PriceListChanged;
        // A reference list that could not be loaded is bound again, so that it is looked
        // for beside the bill.
        if (changed || DifferentFile(PriceListFile[1], BillPriceListPath) || PriceListSlotMissing(1))
            BindDocumentPriceList(BillPriceListPath, 1);
        if (changed || DifferentFile(PriceListFile[0], BillFile)) BindDocumentPriceList(BillFile, 0);
    }
    // Without local rounding, whatever Settings and PriceColumn hold after the lists are bound
    // stays in force.
    if (Settings.UseLocalRounding) {
        // A list's parameters must not override the bill's own.
        PriceColumn = kept.PriceColumn;
        Settings.RoundBillPrices = kept.PriceCode;
        Settings.RoundBillAmounts = kept.AmountCode;
        Settings.RoundBillQuantities = kept.QuantityCode;
        Settings.BillNoDiscountOnSafety = kept.NoDiscountOnSafety;
        Settings.BillNoDiscountOnLabour = kept.NoDiscountOnLabour;
    }
    return status;
}

// Keeps a short or relative link from becoming a full path at the next save. With the bill
// "/jobs/a/bill", the link "prices" and the path "/jobs/a/prices", the second test matches and
// "prices" is stored again. Once another list is chosen, no test matches and its path is stored
// instead.
QString BillPriceListLinkFor(const QString& path) {
    const QString& link = BillPriceListLink;
    if (link.trimmed().isEmpty() || path.trimmed().isEmpty()) return path;
    // The list the link names, where the bill's load looks for it: as written, beside the
    // bill, in the jobs folder.
    const bool same = SameFile(link, path) ||
                      (QFileInfo(ToSlashes(link)).isRelative() &&
                       SameFile(MakeFilePath(FolderOfFile(BillFile), link), path)) ||
                      SameFile(ResolveInJobsFolder(link), path);
    return same ? link : path;
}

bool SaveBillRows() {
    // An empty row list is refused, so a bill whose rows were all deleted needs one blank row
    // appended first, as SaveBill does.
    if (BillFile.isEmpty() || BillRows.empty()) return false;
    if (BillSaveBlocked) {
        ErrorBox(QStringLiteral("Il file ") + RowFilePath() +
                 QStringLiteral(" non è stato letto per intero: il computo non viene salvato su di esso"));
        return false;
    }
    RowFileHeader header;
    header.PriceColumn = PriceColumn;
    header.PriceCode = Settings.RoundBillPrices;
    header.AmountCode = Settings.RoundBillAmounts;
    header.QuantityCode = Settings.RoundBillQuantities;
    header.PriceListPath = BillPriceListLinkFor(BillPriceListPath);
    header.NoDiscountOnSafety = Settings.BillNoDiscountOnSafety;
    header.NoDiscountOnLabour = Settings.BillNoDiscountOnLabour;
    return SaveRowFile(RowFilePath(), BillRows, header);
}

bool ConfirmBillReadPartly() {
    return !BillSaveBlocked || AskYesNo(PartlyReadQuestion(true, BillRowsReadPartly));
}

void LoadBill(bool withHeader) {
    LoadBillSummary();
    LoadBillRows(withHeader);
    FollowBillRowsInSummary();
}

void FreeBillRows() { FreeRowList(BillRows); }

// Works as a cache of one article: while BillArticle carries the codes asked for, the last answer
// is returned, found or not, without a new search. The letter code is cut to RowAlphaCodeChars
// before comparing, so two codes that differ only beyond that length count as the same article.
bool LookUpRowArticle(std::int32_t code, const QString& alphaCode) {
    if (code == BillArticle.Code && alphaCode.left(RowAlphaCodeChars) == BillArticle.AlphaCode)
        return BillArticleFound;
    BillArticleFound = FetchRowArticle(BillArticle, code, alphaCode);
    return BillArticleFound;
}

void SortBillRows(int keyType, bool ascending) {
    if (BillRows.empty()) return;
    SortRowList(keyType, BillRows, ascending);
}

// --- Choosing and deleting bills ----------------------------------------------------------

namespace {

FileDialogRequest BillDialogRequest(const QString& title, const QString& proposal) {
    FileDialogRequest request;
    request.title = title.isEmpty() ? QStringLiteral("Computo da aprire") : title;
    request.filter = QStringLiteral("Computo Metrico|*.c6d");
    request.fileName = proposal;
    return request;
}

}  // namespace

void SetConfirmCloseBill(std::function<bool()> question) { CloseQuestion = std::move(question); }
void SetBillEditorRunner(std::function<void()> runner) { EditorRunner = std::move(runner); }

void RunBillEditor() {
    if (EditorRunner) EditorRunner();
}

bool AskOpenBill(const QString& title, bool askSaveFirst) {
    // The close question runs before the dialog, so refusing it leaves the current bill untouched,
    // as cancelling the dialog does.
    if (askSaveFirst && CloseQuestion && !CloseQuestion()) return false;
    FileDialogRequest request = BillDialogRequest(title, SafeDialogFileName(BillFile));
    // "Nuovo" names a bill that does not exist yet; opening a missing one is told afterwards.
    request.allowNewFile = true;
    const QString chosen = ChooseOpenFileIn(request, CurrentDocFolder(true));
    if (chosen.isEmpty()) return false;
    // The extension is added when the user typed none, because SetCurrentBill reads the header
    // from this very path; it strips the extension itself for BillFile.
    SetCurrentBill(DefaultExt(chosen, QString::fromLatin1(BillRowFileExt)));
    return true;
}

// Only asks: unlike AskOpenBill it leaves the current bill and its lists alone, so DeleteBillFiles
// can use it for another job.
QString AskBillPath(const QString& title) {
    const QString chosen = ChooseOpenFileIn(BillDialogRequest(title, QString()), CurrentDocFolder(true));
    return chosen.isEmpty() ? QString() : StripExt(chosen);
}

bool EnsureBillChosen() { return !BillFile.isEmpty() || AskOpenBill(QString(), false); }

bool EnsureBillExists(bool newAllowed) {
    // Must be read before EnsureBillChosen, which sets BillFile when the user picks a bill.
    const bool wasCurrent = !BillFile.isEmpty();
    if (!EnsureBillChosen()) return false;
    if (QFileInfo::exists(ResolveExistingPath(RowFilePath()))) return true;
    // A name just given in the dialog is not asked about again.
    if (!wasCurrent) {
        if (newAllowed) return true;
        OkMessageBox(QString(), QStringLiteral("Attenzione! Computo metrico non trovato"));
        return false;
    }
    if (!AskYesNo(QStringLiteral("Attenzione! Computo metrico non trovato\n") + RowFilePath() +
                  QStringLiteral("\nVuoi sceglierne un altro o crearne uno nuovo")))
        return false;
    // The user gets one further choice, not a loop. The name given here stays current even when
    // the function then returns false.
    if (!AskOpenBill(QString(), false)) return false;
    if (newAllowed || QFileInfo::exists(ResolveExistingPath(RowFilePath()))) return true;
    OkMessageBox(QString(), QStringLiteral("Attenzione! Computo metrico non trovato"));
    return false;
}

void DeleteBillFiles() {
    const QString path = AskBillPath(QStringLiteral("Computo Metrico da *** CANCELLARE ***"));
    if (path.isEmpty()) return;
    if (!AskYesNo(QStringLiteral("Cancellazione Computo Metrico \"") + path.left(50) + QStringLiteral("\".") +
                  QStringLiteral("Confermi cancellazione?")))
        return;
    // The path has no extension, so each file name is built from it: "job" gives "job.cop" for the
    // cover. Files that are not there are passed over one by one.
    const QString rows = ChangeExt(path, QString::fromLatin1(BillRowFileExt));
    const QString summary = ChangeExt(path, QString::fromLatin1(BillSummaryExt));
    for (const QString& file : {rows, summary, ChangeExt(path, QString::fromLatin1(BillCoverExt)), BackupName(rows),
                                BackupName(summary)})
        DeleteFileIfExists(ResolveExistingPath(file));
}

bool OpenBillFromMenu(bool newDocument, bool showEditor) {
    if (!AskOpenBill(QStringLiteral("Computo da aprire"), false)) return false;
    // Tested after the dialog, since RowFilePath now follows the bill just chosen. Both messages
    // only inform: the bill stays current and the editor still opens when asked.
    const bool exists = QFileInfo::exists(ResolveExistingPath(RowFilePath()));
    if (newDocument && exists)
        OkMessageBox(QString(), QStringLiteral("Attenzione! Computo metrico esistente"));
    else if (!newDocument && !exists)
        OkMessageBox(QString(), QStringLiteral("Attenzione! Computo metrico non trovato"));
    if (showEditor) RunBillEditor();
    return true;
}

void SetBillPriceListChooser(PriceListChooserFn chooser) { PriceListChooser = std::move(chooser); }

bool ChooseBillPriceListFile(const QString& title, QString& path) {
    if (PriceListChooser) return PriceListChooser(title, path);
    // The price-list commands' chooser: a list that does not exist yet may be started.
    return ChoosePriceListFile(title, path);
}

bool ChangeReferencePriceList() {
    // The present list is the dialog's proposal. It is a copy, so cancelling leaves the bill's
    // path as it was.
    QString path = BillPriceListPath;
    if (!ChooseBillPriceListFile(QStringLiteral("Nuovo elenco prezzi"), path)) return false;
    LoadPriceList(path, 1);
    // Taken from the slot rather than from the dialog, so the bill records the name under which
    // the list is held.
    BillPriceListPath = PriceListFile[1];
    SetBillModified(true, false);
    if (BillEditorView* view = CurrentBillEditorView()) view->activePriceListChanged();
    return true;
}

// --- The editor's grid ---------------------------------------------------------------------

void SetBillModified(bool modified, bool force) {
    // The caption is rebuilt only on a change of the flag. Force is needed when the flag stays the
    // same but the bill or its partly-read state may differ, as after a reload.
    if (!force && modified == BillEditor.Modified) return;
    BillEditor.Modified = modified;
    BillEditor.Caption = QStringLiteral("Computo Metrico - ") + DisplayFileName(BillFile) + ModifiedTag(modified);
    if (BillSaveBlocked) BillEditor.Caption += PartlyReadTitleTag(BillRowsReadPartly);
    BillEditor.PrintTitle = QStringLiteral("Computo Metrico - ") + BareFileName(BillFile);
    if (BillEditorView* view = CurrentBillEditorView()) view->captionChanged();
}

void ReloadBillIntoEditor(bool withHeader, int extraRows) {
    RowGrid& grid = BillGrid();
    BillEditor.GridWorksTotal = BillEditor.GridSafetyTotal = BillEditor.GridLabourTotal = 0;
    LoadBillRows(withHeader);
    // ChangeReferencePriceList marks the bill as modified, but the forced clearing further down
    // would wipe that mark, so the choice is remembered here.
    bool listChanged = false;
    if (PriceListSlotMissing(1) &&
        grid.prompts().askYesNo(QStringLiteral("Vuoi selezionare un nuovo elenco prezzi (") + PriceListFile[1] +
                                QStringLiteral(")")))
        listChanged = ChangeReferencePriceList();
    if (withHeader) {
        grid.setCurrentCell(1, BillColFirstCode);
        BillEditor.RepeatRowMode = false;
    }
    const RowGridLayout layout = BillGridLayout(Settings.ArticleCodePriority);
    // The layout depends on the code priority, which may have changed since the grid was built.
    // The numeric code's column serves as the test, and setLayout runs only when it has moved.
    if (layout.numericCodeColumn != grid.layout().numericCodeColumn) grid.setLayout(layout);
    grid.writeHeadings(grid.cells.clientWidth);
    BillEditor.CopyDataText.clear();
    BillEditor.RoundingLabel = Settings.UseLocalRounding ? QStringLiteral("Arrotondamenti: (Locali al computo)")
                                                         : QStringLiteral("Arrotondamenti: (Globali)");
    SetBillModified(false, true);
    // A reference list chosen just now is a change the header must get at the next save.
    if (listChanged) SetBillModified(true, false);
    // The lists may have been loaded anew above. Without dropping the remembered article,
    // LookUpRowArticle would go on answering from it for the same codes. The buffer's text is
    // freed before the buffer is overwritten.
    ResetArticleData(false);
    FreeArticleText(BillArticle);
    BillArticle = ArticleBuffer();
    BillArticleFound = false;
    // A job in a folder that can only be read (a CD, a share, a folder of another user) is
    // read as it is: said once here, not by every file the rows read.
    if (withHeader) {
        const QString rowFile = ResolveExistingPath(RowFilePath());
        const QFileInfo folder(FolderOfFile(rowFile));
        if (QFileInfo::exists(rowFile) && folder.exists() && !folder.isWritable())
            grid.prompts().warningBox(QStringLiteral("La cartella [") + QDir::cleanPath(folder.absoluteFilePath()) +
                                      QStringLiteral("] può essere solo letta: il computo è aperto in sola lettura "
                                                     "e non potrà esservi salvato"));
    }
    // Opening (not the reload after a save) says which rows the lists do not hold.
    if (withHeader) BillRowEditor().reportMissingArticlesOnce();
    FillBillGrid(extraRows);
    if (BillEditorView* view = CurrentBillEditorView()) view->documentOptionsChanged();
}

void FillBillGrid(int extraRows) { BillRowEditor().fillGrid(extraRows); }

QString BillDescriptionText(const ArticleBuffer& article) { return RowDescriptionText(article); }

void FillDescriptions() { BillRowEditor().fillDescriptions(); }

// Sums the grid's cells, not BillRows, so values typed but not yet saved are counted. The totals
// stay in BillEditor until the next call, or until a reload sets them to zero.
BillGridTotals ComputeBillPanelTotals() {
    const BillGridTotals totals = SumBillGrid(BillGrid(), BillGrid().currentRow());
    BillEditor.GridWorksTotal = totals.documentTotal;
    BillEditor.GridSafetyTotal = totals.safetyTotal;
    BillEditor.GridLabourTotal = totals.labourTotal;
    return totals;
}

BillDocumentOptions CurrentBillDocumentOptions() {
    return DocumentOptionsFor(RowDocument::Bill, Settings.BillNoDiscountOnSafety, Settings.BillNoDiscountOnLabour);
}

// Goes by the path recorded for the bill, which can differ from what slot 1 holds while no list
// could be bound.
BillActivePriceList CurrentBillActivePriceList() { return ActivePriceListFor(BillPriceListPath); }

QStringList BillCategoryComboItems(int level) { return CategoryBoxItems(level); }

// --- Column widths -------------------------------------------------------------------------

void ApplyStoredBillColumnWidths(TextGrid& grid, int dpi) { BillRowEditor().applyStoredColumnWidths(grid, dpi); }

void NoteBillColumnWidths(const TextGrid& grid) { BillRowEditor().noteColumnWidths(grid); }

bool StoreBillColumnWidthsIfChanged(const TextGrid& grid) { return BillRowEditor().storeColumnWidthsIfChanged(grid); }

}  // namespace quib
