/*
 * Turns a chosen list position into a print: DispatchEstimatePrint checks it, stores it as
 * document kind and as next preselection, then opens the matching settings dialog. The position is
 * the kind, so the order of EstimatePrintItems must not change. Resetting also resets the
 * accounting chooser.
 */
#include "prints/print_chooser.h"

#include "core/documents.h"
#include "core/paths.h"
#include "printing/print_kinds.h"
#include "prints/accounting_print_chooser.h"
#include "prints/comparison_chooser.h"
#include "prints/print_settings.h"

namespace quib {

int LastEstimatePrintItem = 0;

QStringList EstimatePrintItems() {
    return {QStringLiteral("Computo metrico estimativo"),   QStringLiteral("Computo delle sole quantità"),
            QStringLiteral("Sommario del computo metrico"), QStringLiteral("Stima lavori"),
            QStringLiteral("Elenco prezzi"),                QStringLiteral("Elenco descrittivo"),
            QStringLiteral("Lista categorie lavori"),       QStringLiteral("Stima categorie lavori"),
            QStringLiteral("Quadro comparativo"),           QStringLiteral("Riepilogo corpi d'opera"),
            QStringLiteral("Riepilogo x categorie"),        QStringLiteral("Riepilogo x sub-categorie")};
}

bool EstimatePrintItemBuilt(int item) { return item >= 0 && item <= 11; }

QString EstimateChooserCaption() { return QStringLiteral("Stampa - ") + DisplayFileName(BillFile); }

void DispatchEstimatePrint(int item, int mode) {
    if (!EstimatePrintItemBuilt(item)) return;
    PrintDocumentKind = item;
    LastEstimatePrintItem = item;
    // The kind is already set, because the dialogs read PrintDocumentKind. Item 8 passes the first
    // three tests and reaches the last branch, where a cancelled bill choice opens nothing but
    // still leaves 8 as kind and preselection.
    if (item <= 3)
        ShowEstimatePrintSettings(mode);
    else if (item <= 7)
        ShowListPrintSettings(mode);
    else if (item >= 9)
        ShowSummaryPrintSettings(mode, true);
    else if (ShowComparisonChooser())
        ShowEstimatePrintSettings(mode);
}

void ResetPrintChooserState() {
    LastEstimatePrintItem = 0;
    ResetAccountingChooserState();
}

}  // namespace quib
