/*
 * Maps print document kinds to numbered cover slots, and slots to their model names and captions.
 * GetCoverModelForPrintKind turns the current PrintDocumentKind into a slot, reads the slot's name
 * and falls back to a general slot when that is blank. Slots count from 1 and the arrays from 0,
 * so each lookup subtracts 1 after its range check; slot 0 means none and reads as an empty
 * string.
 */
#include "documents/cover_models.h"

#include "core/last_session.h"
#include "core/text.h"
#include "estimating/book_rows.h"
#include "printing/print_kinds.h"

namespace quib {

QString GetCoverModelName(int slot) {
    if (slot < 1 || slot > CoverSlotCount) return QString();
    return CoverModelNames[std::size_t(slot - 1)];
}

QString CoverSlotCaption(int slot) {
    static const char* const captions[CoverSlotCount] = {
        "Computo metrico estimativo",
        "Computo delle sole quantità",
        "Sommario del computo metrico",
        "Stima lavori",
        "Elenco prezzi",
        "Elenco descrittivo",
        "Lista categorie lavori",
        "Stima categorie lavori",
        "Quadro comparativo",
        "Riepilogo x categorie",
        "Libretto delle misure",
        "Stato di avanzamento dei lavori intermedio",
        "Stato di avanzamento dei lavori finale",
        "Certificato di pagamento",
        "Registro di contabilità",
        "Sommario del registro",
        "Riepilogo per categorie",
        "Libretto dei ferri",
        "Lavori in economia",
    };
    if (slot < 1 || slot > CoverSlotCount) return QString();
    return QString::fromUtf8(captions[slot - 1]);
}

int CoverSlotOfPrintKind(int kind, bool finalSal) {
    if (kind >= 0 && kind <= 8) return kind + 1;
    if (kind >= 9 && kind <= 11) return 10;
    if (kind == 30) return 11;
    if (kind == 31) return finalSal ? 13 : 12;
    // Three kinds in a row keep their order: 32, 33 and 34 become slots 14, 15 and 16.
    if (kind >= 32 && kind <= 34) return kind - 18;
    if (kind >= 36 && kind <= 38) return 17;
    if (kind == 45) return 18;
    if (kind == 46) return 19;
    return 0;
}

QString GetCoverModelForPrintKind() {
    const QString name = GetCoverModelName(CoverSlotOfPrintKind(PrintDocumentKind, FinalSal));
    // A kind without a slot arrives here blank too: kind 35 gives slot 0, an empty name, and so
    // the model of slot 11.
    if (NotBlank(name)) return name;
    return GetCoverModelName(PrintDocumentKind >= 30 ? 11 : 1);
}

}  // namespace quib
