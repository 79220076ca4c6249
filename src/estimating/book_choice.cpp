/*
 * Makes sure a measurement book is current, asking the user for one through an open dialog when
 * needed. The functions build on each other: the existence check first has a book made current,
 * then looks for its row file on the disk, and may open the dialog a second time. The outcome is
 * read back from the shared BookFile.
 */
#include "estimating/book_choice.h"

#include "core/dialogs.h"
#include "core/documents.h"
#include "core/file_dialogs.h"
#include "core/paths.h"
#include "estimating/book_rows.h"
#include "estimating/row_file.h"

#include <QFileInfo>

namespace quib {

namespace {

std::function<bool()> BookCloseQuestion;

}  // namespace

void SetConfirmCloseBook(std::function<bool()> question) { BookCloseQuestion = std::move(question); }

bool AskOpenMeasurementBook(const QString& title, bool askSaveFirst) {
    // Asked before the dialog opens, so a refusal leaves the current book as it is.
    if (askSaveFirst && BookCloseQuestion && !BookCloseQuestion()) return false;
    FileDialogRequest request;
    request.title = title.isEmpty() ? QStringLiteral("Libretto da aprire") : title;
    request.filter = QStringLiteral("Libretto delle Misure|*.L6d");
    request.fileName = SafeDialogFileName(BookFile);
    // "Nuovo" names a book that does not exist yet; opening a missing one is told afterwards.
    request.allowNewFile = true;
    const QString chosen = ChooseOpenFileIn(request, CurrentDocFolder(false));
    if (chosen.isEmpty()) return false;
    SelectMeasurementBook(DefaultExt(chosen, QStringLiteral("L6d")));
    return true;
}

bool EnsureMeasurementBookOpen() {
    LoadBookOwnPriceList();
    return !BookFile.isEmpty() || AskOpenMeasurementBook(QString(), false);
}

bool EnsureMeasurementBookExists(bool newAllowed) {
    // Taken before the next call, which may itself lead to a new BookFile through the dialog.
    const bool wasCurrent = !BookFile.isEmpty();
    if (!EnsureMeasurementBookOpen()) return false;
    // Worked out anew at each call, because the second dialog can change BookFile between the two
    // checks.
    const auto rowFile = [] { return ChangeExt(BookFile, QString::fromLatin1(BookRowFileExt)); };
    if (QFileInfo::exists(ResolveExistingPath(rowFile()))) return true;
    // A name just given in the dialog is not asked about again.
    if (!wasCurrent) {
        if (newAllowed) return true;
        OkMessageBox(QString(), QStringLiteral("Attenzione! Libretto delle misure non trovato"));
        return false;
    }
    if (!AskYesNo(QStringLiteral("Attenzione! Libretto delle misure non trovato\n") + rowFile() +
                  QStringLiteral("\nVuoi sceglierne un altro o crearne uno nuovo")))
        return false;
    if (!AskOpenMeasurementBook(QString(), false)) return false;
    // The second choice is final: a book that is still missing is told, not asked about again.
    if (newAllowed || QFileInfo::exists(ResolveExistingPath(rowFile()))) return true;
    OkMessageBox(QString(), QStringLiteral("Attenzione! Libretto delle misure non trovato"));
    return false;
}

}  // namespace quib
