/*
 * Puts questions about document parameters, row ranges and sort keys to windows installed
 * elsewhere, and supplies the texts those windows show. For parameters and row ranges the caller's
 * values are copied into a request, the window works on that request, and the references are
 * written back only after a confirmation. The parameters window has to be installed before it can
 * be asked for, while the other two questions go through the default grid prompts. The text
 * functions keep no state and choose by mode or list kind alone.
 */
#include "estimating/document_dialogs.h"

namespace quib {

namespace {

// Built on the first call, so a window installed during another file's static initialisation still
// finds a constructed holder.
DocumentParametersDialogFn& DocumentParametersDialog() {
    static DocumentParametersDialogFn dialog;
    return dialog;
}

}  // namespace

// --- Document parameters -----------------------------------------------------------------

void SetDocumentParametersDialog(DocumentParametersDialogFn dialog) {
    DocumentParametersDialog() = std::move(dialog);
}

// False means either that no window is installed or that the user cancelled; in both cases every
// reference keeps its value, so callers need no copy of their own.
bool EditDocumentParameters(int& priceColumn, int& firstCode, int& thirdCode, bool rebarMode,
                            bool& noDiscountOnLabour, bool& noDiscountOnSafety, int& secondCode) {
    if (!DocumentParametersDialog()) return false;
    DocumentParametersRequest request;
    request.priceColumn = priceColumn;
    request.firstCode = firstCode;
    request.secondCode = secondCode;
    request.thirdCode = thirdCode;
    request.rebarMode = rebarMode;
    request.noDiscountOnLabour = noDiscountOnLabour;
    request.noDiscountOnSafety = noDiscountOnSafety;
    // The window works on a copy: whatever it does, a cancel leaves the caller's values alone.
    if (!DocumentParametersDialog()(request)) return false;
    // The three codes come back in both modes, unlike the values below.
    firstCode = request.firstCode;
    secondCode = request.secondCode;
    thirdCode = request.thirdCode;
    // Tests the caller's own flag, not the request's, so a window that alters its copy cannot
    // change which values are written.
    if (!rebarMode) {
        // Not shown in rebar mode, so not the user's to change there.
        priceColumn = request.priceColumn;
        noDiscountOnLabour = request.noDiscountOnLabour;
        noDiscountOnSafety = request.noDiscountOnSafety;
    }
    return true;
}

std::array<QString, 3> RoundingBoxLabels(bool rebarMode) {
    if (rebarMode) return {QStringLiteral("Lunghezze"), QStringLiteral("Pesi"), QStringLiteral("Numeri")};
    return {QStringLiteral("Prezzi Un."), QStringLiteral("Quantità"), QStringLiteral("Importi")};
}

DocumentParametersFrame DocumentParametersFrameFor(bool localRounding) {
    if (localRounding)
        return {QStringLiteral("Parametri locali all'elaborato"), QStringLiteral(" Arrotondamenti locali "),
                false};
    return {QStringLiteral("Parametri"), QStringLiteral(" ATTENZIONE! Arrotondamenti globali "), true};
}

// Brings any column into 0 to 2. The C++ remainder keeps the sign of the dividend, so -1 % 3 is
// -1; adding 3 and taking the remainder again gives 2, while 4 gives 1.
int PriceColumnChoice(int priceColumn) {
    // A negative column would leave no price chosen, and confirming would store -1.
    return ((priceColumn % 3) + 3) % 3;
}

// --- Row range ------------------------------------------------------------------------------

RowRangeTexts RowRangeTextsFor(int mode, const QString& titleSuffix) {
    if (mode == RowRangeDelete)
        return {QStringLiteral("Cancella righe ") + titleSuffix, QStringLiteral(" Cancellare le righe "),
                QStringLiteral("computo/cancella_gruppo.html"), false};
    // Every mode but deletion gets the copy texts; the closing flag still tells RowRangeCopy from
    // the rest.
    return {QStringLiteral("Copia righe ") + titleSuffix, QStringLiteral(" Copiare le righe "),
            QStringLiteral("computo/copia_gruppo.html"), mode == RowRangeCopy};
}

// Ends on the row before targetRow: 8 gives 1 to 7, and 1 gives 1 to 0, a span without rows.
RowSpan AllRowsSpan(int targetRow) { return {1, targetRow - 1}; }

void ApplyRowRangeChoice(const RowRangeChoice& choice, RowRangeRequest& request) {
    request.firstRow = choice.fromRow;
    request.lastRow = choice.toRow;
    // Otherwise the request keeps the target row it came with.
    if (choice.targetFromPosition) request.targetRow = choice.targetBox;
}

// The target stands between the first and last row; all three are int references, so swapped
// arguments would compile unnoticed.
bool AskRowRange(int mode, const QString& titleSuffix, int& firstRow, int& targetRow, int& lastRow) {
    RowRangeRequest request;
    request.mode = mode;
    request.titleSuffix = titleSuffix;
    request.firstRow = firstRow;
    request.targetRow = targetRow;
    request.lastRow = lastRow;
    if (!DefaultGridPrompts().askRowRange(request)) return false;
    firstRow = request.firstRow;
    targetRow = request.targetRow;
    lastRow = request.lastRow;
    return true;
}

// --- Sort key -------------------------------------------------------------------------------

SortKeyTexts SortKeyTextsFor(int listKind) {
    // A key's position depends on the list: "Numero d'ordine" is at 7 here, at 0 for rebar and at
    // 9 in the measurement book.
    if (listKind == SortListBill)
        return {QStringLiteral("Ordina Computo Metrico"),
                QStringLiteral("computo/ordina_computo.html"),
                {QStringLiteral("Codice Numerico"), QStringLiteral("Codice Alfanumerico"),
                 QStringLiteral("Corpo d'opera"), QStringLiteral("Categoria"),
                 QStringLiteral("Sub-Categoria"), QStringLiteral("Voce a Corpo"),
                 QStringLiteral("Voce Sicurezza"), QStringLiteral("Numero d'ordine")}};
    if (listKind == SortListRebar)
        return {QStringLiteral("Ordina Libretto dei Ferri"),
                QStringLiteral("allegati/ordina_libretto.html"),
                {QStringLiteral("Numero d'ordine"), QStringLiteral("Descrizione"),
                 QStringLiteral("Diametro Ferri"), QStringLiteral("Parti Simili"),
                 QStringLiteral("Lunghezza"), QStringLiteral("N. Feri Uguali"), QStringLiteral("Prodotto"),
                 QStringLiteral("Peso Unitario"), QStringLiteral("Peso Totale")}};
    // Any other list kind ends here.
    return {QStringLiteral("Ordina Libretto delle Misure"),
            QStringLiteral("contabilita/ordina_libretto.html"),
            {QStringLiteral("Codice Numerico"), QStringLiteral("Codice Alfanumerico"),
             QStringLiteral("data Misura"), QStringLiteral("data Registro"), QStringLiteral("Corpo d'opera"),
             QStringLiteral("Categoria"), QStringLiteral("Sub-Categoria"), QStringLiteral("Voce a Corpo"),
             QStringLiteral("Voce Sicurezza"), QStringLiteral("Numero d'ordine")}};
}

// The incoming keyIndex is not passed to the prompt and is overwritten by whatever it returns.
void AskSortKey(int& keyIndex, bool& ascending, int listKind) {
    keyIndex = DefaultGridPrompts().askSortKey(listKind, ascending);
}

}  // namespace quib
