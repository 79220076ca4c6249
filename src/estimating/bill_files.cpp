#include "estimating/bill_files.h"

#include "core/access_control.h"
#include "core/dialogs.h"
#include "core/documents.h"
#include "core/file_dialogs.h"
#include "core/paths.h"
#include "core/safe_save.h"
#include "core/settings.h"
#include "core/value_table.h"
#include "estimating/bill_document.h"
#include "estimating/bill_editing.h"
#include "estimating/bill_row_commands.h"
#include "estimating/bill_state.h"
#include "estimating/bill_summary_file.h"
#include "estimating/bill_totals.h"
#include "estimating/category_totals.h"
#include "estimating/document_dialogs.h"
#include "estimating/row_file.h"
#include "estimating/row_grid_editing.h"
#include "pricelists/article_editor.h"
#include "pricelists/article_lookup.h"
#include "pricelists/article_selection.h"
#include "pricelists/categories.h"
#include "pricelists/price_list.h"

#include <QFileInfo>

namespace quib {

namespace {

const QString kBillFilter = QStringLiteral("Computo Metrico|*.c6d");

// The save dialog of the bill under a title; the chosen path without extension, or empty
// when cancelled or when the user would not replace an existing file.
QString AskBillSaveName(const QString& title) {
    FileDialogRequest request;
    request.title = title;
    request.filter = kBillFilter;
    request.fileName = SafeDialogFileName(BillFile);
    request.confirmsOverwrite = true;
    const QString chosen = ChooseSaveFileIn(request, CurrentDocFolder(true));
    if (chosen.isEmpty()) return QString();
    const QString file = DefaultExt(chosen, QString::fromLatin1(BillRowFileExt));
    if (!ConfirmOverwrite(file)) return QString();
    // A price list of that name with no bill beside it (a reference list, say) would be
    // replaced by the bill's own list: it is asked about too.
    const QString list = ChangeExt(file, QStringLiteral("k7y"));
    if (!QFileInfo::exists(ResolveExistingPath(file)) && DifferentFile(StripExt(file), PriceListFile[0]) &&
        !ConfirmOverwrite(ResolveExistingPath(list)))
        return QString();
    return StripExt(file);
}

// What a save under another name changes, put back when it fails.
struct BillNames {
    QString file = BillFile;
    QString reference = BillPriceListPath;
    bool blocked = BillSaveBlocked;
    void restore() const {
        BillFile = file;
        BillPriceListPath = reference;
        BillSaveBlocked = blocked;
        SetBillModified(true, true);
    }
};

// The bill as it stands saved under target: the rows, the summary when the bill had one, and
// a copy of its local price list. ownList: the saved bill names that copy as its reference.
bool SaveBillUnder(const QString& target, bool ownList) {
    const BillNames kept;
    // What did not read whole is never written over the file it came from.
    if (kept.blocked && SameFile(target, kept.file)) {
        ErrorBox(QStringLiteral("Il file ") + ChangeExt(target, QString::fromLatin1(BillRowFileExt)) +
                 QStringLiteral(" non è stato letto per intero: il computo non viene salvato su di esso"));
        return false;
    }
    const bool hadSummary = LoadBillSummary();
    const QString localList = PriceListFile[0];
    // Every file of the target is staged and put in place at the end, all or nothing: a
    // step that fails leaves whatever had the name (another bill, a price list) as it was.
    FileSetReplacement files(target);
    const auto fail = [&] {
        kept.restore();
        return false;
    };
    // The copy first: an archive names it, and a bill saved without it would lose its articles.
    if (!CopyPriceListFiles(localList, target)) {
        ErrorBox(QStringLiteral("Impossibile copiare l'elenco prezzi del computo in ") + target);
        return fail();
    }
    BillFile = target;
    // The file read damaged stays as it is; a new file may be written.
    BillSaveBlocked = false;
    if (ownList) BillPriceListPath = target;
    SetBillModified(BillEditor.Modified, true);
    if (!SaveBill()) return fail();
    // The summary follows the bill with the figures of the rows just saved, as "Salva" gives.
    if (hadSummary) FollowBillRowsInSummary();
    if (hadSummary && !SaveBillSummary()) return fail();
    // A bill without a summary replacing one that had it: the old summary is not this bill's.
    if (!hadSummary) {
        const QString summary = ResolveExistingPath(ChangeExt(target, QString::fromLatin1(BillSummaryExt)));
        files.stageRemoval(summary, ResolveExistingPath(BackupName(summary)));
    }
    QString error;
    QString failed;
    if (!files.commit(&error, &failed)) {
        ErrorBox(QStringLiteral("Impossibile salvare il file ") + failed + QLatin1Char('\n') + error);
        return fail();
    }
    // From now on the articles the bill takes from the reference list go into its own copy.
    ReloadBillLocalPriceList();
    return true;
}

}  // namespace

bool SaveBillAs() {
    if (!ConfirmBillReadPartly()) return false;
    const QString target = AskBillSaveName(QStringLiteral("Computo Metrico"));
    if (target.isEmpty()) return false;
    return SaveBillUnder(target, false);
}

bool ArchiveBill() {
    if (!ConfirmBillReadPartly()) return false;
    const QString target = AskBillSaveName(QStringLiteral("Archiviazione Computo Metrico in ..."));
    if (target.isEmpty()) return false;
    if (!SaveBillUnder(target, true)) return false;
    SetBillModified(false, true);
    return true;
}

bool InsertOtherBill() {
    EndCopyDataMode();
    const BillNames kept;
    const QString reference = PriceListFile[1];
    const QString local = PriceListFile[0];

    FileDialogRequest request;
    request.title = QStringLiteral("Computo da inserire");
    request.filter = kBillFilter;
    const QString chosen = ChooseOpenFileIn(request, CurrentDocFolder(true));
    if (chosen.isEmpty()) return false;

    // The current grid becomes the bill's rows, so nothing typed is lost; a bad cell stops.
    if (!GridToBillRows(true, QStringLiteral("nessun computo è stato inserito"))) return false;
    RowList current;
    const RowList::iterator currentNode = BillCurrentRowNode();
    const bool atEnd = currentNode == BillRows.end();
    current.splice(current.end(), BillRows);

    // The other bill's rows, with quantities computed.
    BillFile = StripExt(DefaultExt(chosen, QString::fromLatin1(BillRowFileExt)));
    const RowFileStatus status = LoadBillRows(false);
    RowList other;
    if (status != RowFileStatus::Unreadable) other.splice(other.end(), BillRows);
    FreeRowList(BillRows);
    const bool differentBill = DifferentFile(BillFile, kept.file);
    if (differentBill && !other.empty()) {
        // Each of its articles missing from this bill's local list is copied into it.
        LoadPriceList(BillFile, 1);
        LookUpRowArticle(0, QString());  // no article remembered from before
        for (const RowNode& node : other) LookUpRowArticle(node.Code, node.AlphaCode);
    }
    BillFile = kept.file;
    BillPriceListPath = kept.reference;
    BillSaveBlocked = kept.blocked;
    if (differentBill) {
        LoadPriceList(reference, 1);
        LoadPriceList(local, 0);
    }

    // Before the current row (or after the last one), then as a save and a reload give them.
    current.splice(atEnd ? current.end() : currentNode, other);
    BillRows.splice(BillRows.end(), current);
    RowsAsReloaded(BillRows, true);
    LookUpRowArticle(0, QString());
    FillBillGrid(0);
    SetBillModified(true, true);
    ShowRowArticle(false);
    FillDescriptions();
    return true;
}

bool ConfirmCloseBill() {
    if (!BillEditor.Modified) return true;
    const int answer =
        AskQuestion(QStringLiteral("Computo Metrico"), QStringLiteral("Salvare le modifiche"), false, true);
    if (answer == 2) return true;   // No
    if (answer != 1) return false;  // Annulla
    return SaveBillOrAsk([] { return SaveBillAs(); }) == BillSaveOutcome::Saved;
}

bool OpenBillInEditor() {
    EndCopyDataMode();
    if (!AskOpenBill(QString(), true)) return false;
    LoadPriceListCategories(0);
    ReloadBillIntoEditor(true, 0);
    ShowRowArticle(false);
    if (BillEditorView* view = CurrentBillEditorView()) view->documentOptionsChanged();
    return true;
}

bool EditBillDocumentParameters() {
    EndCopyDataMode();
    int priceColumn = PriceColumn;
    int prices = Settings.RoundBillPrices;
    int amounts = Settings.RoundBillAmounts;
    int quantities = Settings.RoundBillQuantities;
    bool noLabour = Settings.BillNoDiscountOnLabour;
    bool noSafety = Settings.BillNoDiscountOnSafety;
    if (!EditDocumentParameters(priceColumn, prices, amounts, false, noLabour, noSafety, quantities)) return false;
    // The options are stored in the document's header: a change is a change of the document.
    const bool changed = priceColumn != PriceColumn || prices != Settings.RoundBillPrices ||
                         amounts != Settings.RoundBillAmounts || quantities != Settings.RoundBillQuantities ||
                         noLabour != Settings.BillNoDiscountOnLabour ||
                         noSafety != Settings.BillNoDiscountOnSafety;
    PriceColumn = priceColumn;
    Settings.RoundBillPrices = prices;
    Settings.RoundBillAmounts = amounts;
    Settings.RoundBillQuantities = quantities;
    Settings.BillNoDiscountOnLabour = noLabour;
    Settings.BillNoDiscountOnSafety = noSafety;
    // Program-wide codes belong to the system settings; local ones go into the bill's header.
    if (!Settings.UseLocalRounding) SaveSystemSettings();
    GrowGrid(0);
    if (changed) SetBillModified(true, false);
    if (BillEditorView* view = CurrentBillEditorView()) view->documentOptionsChanged();
    return true;
}

void ShowBillCategoryTotals() { BillRowEditor().showCategoryTotals(QStringLiteral("negli importi"), 1); }

bool InsertBillArticle() { return BillRowEditor().insertArticle(); }

bool ModifyBillArticles() { return BillRowEditor().modifyArticles(); }

bool EditRowArticle() { return BillRowEditor().editRowArticle(); }

bool SaveBillCommentTable() { return BillRowEditor().saveCommentTable(); }

bool PickBillComment() { return BillRowEditor().pickComment(); }

}  // namespace quib
