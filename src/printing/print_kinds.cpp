/*
 * Finds a kind's code and title in a fixed table and builds the names of its layout and notes
 * files from the code. The functions without a kind argument read PrintDocumentKind at each call,
 * so changing it redirects the next path. A file name is the code, the target's suffix, a letter
 * and the extension: kind 4 with target D has the layout file "EprzstDd.dat".
 */
#include "printing/print_kinds.h"

#include "core/paths.h"

namespace quib {

int PrintDocumentKind = 0;

namespace {

// Codes are not unique ("Cmet" stands for 0, 35 and 46), so a kind cannot be found back from its
// code.
struct KindEntry {
    int kind;
    const char* code;
    const char* title;
};

// Titles hold only ASCII, so QString::fromLatin1 reads them as they are.
constexpr KindEntry Kinds[] = {
    {0, "Cmet", "Computo Metrico Estimativo"},
    {1, "CmQt", "Computo Metrico"},
    {2, "CmSm", "Sommario del Computo Metrico"},
    {3, "CmSL", "Stima dei Lavori"},
    {4, "Eprz", "Elenco Prezzi"},
    {5, "Edes", "Elenco Descrittivo"},
    {6, "Lcat", "Lista Categorie di Lavoro"},
    {7, "Scat", "Offerta Lavori"},
    {8, "Qcon", "Quadro Comparativo"},
    {9, "Rxic", "Riepilogo per Corpi d'opera"},
    {10, "Rxnc", "Riepilogo per Categorie"},
    {11, "Rxsc", "Riepilogo per Sub-Categorie"},
    {30, "Lmis", "Libretto delle Misure"},
    {31, "Dsal", "DEFAULT (lo crea il programma)"},
    {32, "Cpag", "Certificato di Pagamento"},
    {33, "Rcon", "Registro di Contabilita'"},
    {34, "Somm", "Sommario del Registro di Contabilita'"},
    {35, "Cmet", "Fogli da vidimare"},
    {36, "Rxil", "Riepilogo per Corpi d'opera"},
    {37, "Rxnl", "Riepilogo per Categorie"},
    {38, "Rxsl", "Riepilogo per Sub-Categorie"},
    {45, "Lfer", "Libretto dei Ferri"},
    {46, "Cmet", ""},
};

// Searches by number because the kinds have gaps (12 to 29, 39 to 44) and cannot index the table.
// Null means an unknown kind, and callers choose their own fallback.
const KindEntry* Find(int kind) {
    for (const KindEntry& entry : Kinds)
        if (entry.kind == kind) return &entry;
    return nullptr;
}

}  // namespace

QString PrintKindCodeOf(int kind) {
    const KindEntry* entry = Find(kind);
    return QString::fromLatin1(entry ? entry->code : "Cmet");
}

QString PrintKindTitleOf(int kind) {
    const KindEntry* entry = Find(kind);
    return entry ? QString::fromLatin1(entry->title) : QString();
}

bool IsKnownPrintKind(int kind) { return Find(kind) != nullptr; }

QString GetPrintKindCode() { return PrintKindCodeOf(PrintDocumentKind); }
QString GetPrintKindTitle() { return PrintKindTitleOf(PrintDocumentKind); }

QString BuildPrintFilePrefixOf(int kind, LayoutTarget target) {
    return PrintKindCodeOf(kind) + (target == LayoutTarget::L ? QStringLiteral("stL") : QStringLiteral("stD"));
}

QString BuildPrintFilePrefix(LayoutTarget target) { return BuildPrintFilePrefixOf(PrintDocumentKind, target); }

QString PrintLayoutFilePath(LayoutTarget target) {
    return DataFilePath(BuildPrintFilePrefix(target) + QStringLiteral("d.dat"));
}

// Takes the kind as an argument so that PrintDocumentKind need not change: kind 32 with target L
// gives "CpagstLa.dat" whatever is in hand.
QString PrintNotesFilePathOf(int kind, LayoutTarget target) {
    return DataFilePath(BuildPrintFilePrefixOf(kind, target) + QStringLiteral("a.dat"));
}

QString PrintNotesFilePath(LayoutTarget target) { return PrintNotesFilePathOf(PrintDocumentKind, target); }

}  // namespace quib
