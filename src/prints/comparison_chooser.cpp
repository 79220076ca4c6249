/*
 * Holds the choice of the two bills to compare apart from the window that shows it.
 * BeginComparisonChoice copies BillFile and CompareBillFile into a ComparisonChoice, and the
 * browse functions change its paths. ConfirmComparisonChoice then writes both globals, or
 * CancelComparisonChoice restores BillFile. Browsing for the project already changes BillFile, so
 * a choice has to end in one of these two calls.
 */
#include "prints/comparison_chooser.h"

#include "core/dialogs.h"
#include "core/documents.h"
#include "core/file_dialogs.h"
#include "core/paths.h"
#include "core/text.h"
#include "estimating/bill_document.h"
#include "estimating/bill_state.h"
#include "estimating/row_file.h"

namespace quib {

namespace {

std::function<bool()> g_comparisonChooser;

// The bill open dialog proposing path; empty when cancelled.
QString AskComparisonBill(const QString& path) {
    FileDialogRequest request;
    request.title = QStringLiteral("Computo da aprire");
    request.filter = QStringLiteral("Computo Metrico|*.c6d");
    request.fileName = SafeDialogFileName(path);
    const QString chosen = ChooseOpenFileIn(request, CurrentDocFolder(true));
    // DefaultExt is kept away from an empty choice, because the callers test isEmpty to recognise
    // a cancelled dialog.
    return chosen.isEmpty() ? QString() : DefaultExt(chosen, QString::fromLatin1(BillRowFileExt));
}

}  // namespace

ComparisonChoice BeginComparisonChoice() {
    ComparisonChoice choice;
    choice.KeptBill = BillFile;
    choice.ProjectPath = BillFile;
    choice.VariantPath = CompareBillFile;
    return choice;
}

QString ComparisonFrameText(const QString& path) { return IsBlank(path) ? QString() : BareFileName(path); }

bool BrowseComparisonProject(ComparisonChoice& choice) {
    const QString chosen = AskComparisonBill(choice.ProjectPath);
    if (chosen.isEmpty()) return false;
    choice.ProjectPath = chosen;
    BillFile = StripExt(chosen);
    return true;
}

bool BrowseComparisonVariant(ComparisonChoice& choice) {
    const QString chosen = AskComparisonBill(choice.VariantPath);
    if (chosen.isEmpty()) return false;
    // Unlike the project, the variant reaches its global only on confirmation, so a cancel has
    // nothing to undo for it.
    choice.VariantPath = chosen;
    return true;
}

bool ConfirmComparisonChoice(const ComparisonChoice& choice) {
    // Both sides are tested before either global is written, so a refusal changes neither.
    if (ComparisonFrameText(choice.ProjectPath).isEmpty() || ComparisonFrameText(choice.VariantPath).isEmpty()) {
        ErrorBox(QStringLiteral("Computi metrici non definiti"));
        return false;
    }
    SetCurrentBill(DefaultExt(choice.ProjectPath, QString::fromLatin1(BillRowFileExt)));
    CompareBillFile = StripExt(choice.VariantPath);
    return true;
}

void CancelComparisonChoice(const ComparisonChoice& choice) { BillFile = choice.KeptBill; }

bool ShowComparisonChooser() { return g_comparisonChooser ? g_comparisonChooser() : false; }

void SetComparisonChooserWindow(std::function<bool()> window) { g_comparisonChooser = std::move(window); }

}  // namespace quib
