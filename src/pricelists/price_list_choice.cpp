/*
 * Turns a file picked in the open dialog into an extensionless list path, for the caller or to
 * load into slot 1.
 */
#include "pricelists/price_list_choice.h"

#include "core/documents.h"
#include "core/file_dialogs.h"
#include "core/paths.h"
#include "core/text.h"
#include "pricelists/price_list.h"

namespace quib {

bool ChoosePriceListFile(const QString& title, QString& path) {
    FileDialogRequest request;
    request.title = IsBlank(title) ? QStringLiteral("Elenco prezzi da aprire") : title;
    request.filter = QStringLiteral("Elenco prezzi|*.e7p");
    request.fileName = SafeDialogFileName(path);
    // PriceListPath(1) would store the default in a blank entry; this only reads it, so cancelling
    // changes nothing.
    request.startFolder =
        FolderOfFile(IsBlank(PriceListFile[1]) ? GetDefaultPriceListPath() : PriceListFile[1]);
    request.allowNewFile = true;
    const QString chosen = ChooseOpenFileIn(request);
    if (IsBlank(chosen)) return false;
    // Callers append each file's own extension to this base path.
    path = StripExt(chosen);
    return true;
}

bool ChooseReferencePriceList(const QString& title) {
    // A copy, so PriceListFile[1] stays untouched until LoadPriceList.
    QString path = PriceListFile[1];
    if (!ChoosePriceListFile(title, path)) return false;
    LoadPriceList(path, 1);
    return true;
}

}  // namespace quib
