/*
 * Builds the table of the main commands, with their captions, keys, module numbers and flags, and
 * answers lookups on it. The rows are written area by area in BuildTable, AddArea turns them into
 * MainCommand values, and MainCommands builds the table on first use and returns the same one from
 * then on. FindMainCommand searches it from the top, so the order of the areas decides which row
 * is found for an action listed twice. The area functions at the end are fixed mappings that don't
 * read the table.
 */
#include "core/main_commands.h"

namespace quib {

namespace {

using A = Action;

// One row as typed in BuildTable, filled by position. Each row gives the fields up to refresh; the
// later ones may be left off, but only from the end, so a row that wants separatorBefore has to
// write out built and submenu first (false, "", true). Neighbouring flags are plain bools: two
// swapped values, or a new bool put between them, still compile and change what the rows mean.
struct Row {
    A action;
    const char* menu;
    const char* key;
    const char* toolbar;
    const char* pageBar;
    // Typed for each row, not derived from the area: BillCovers stands under Area::Bill with
    // module 4, and InsertArticle has 0 where ModifyArticle has 1.
    int module;
    bool refresh;
    bool built = false;
    const char* submenu = "";
    bool separatorBefore = false;
    bool checkable = false;
};

// Appends the rows in the order written, all with the same area. It replaces nothing, so an action
// may end up in the table more than once.
void AddArea(std::vector<MainCommand>& out, Area area, std::initializer_list<Row> rows) {
    for (const Row& r : rows) {
        MainCommand c;
        c.action = r.action;
        c.area = area;
        // The captions hold accented letters (Contabilità, Unità di misura), so this source has to
        // stay saved as UTF-8. Blanks around a caption are kept as typed: "   Apri   " keeps its
        // padding.
        c.menuCaption = QString::fromUtf8(r.menu);
        c.key = QString::fromUtf8(r.key);
        c.toolbarCaption = QString::fromUtf8(r.toolbar);
        c.pageBarCaption = QString::fromUtf8(r.pageBar);
        c.module = r.module;
        c.refresh = r.refresh;
        c.built = r.built;
        c.submenu = QString::fromUtf8(r.submenu);
        c.separatorBefore = r.separatorBefore;
        c.checkable = r.checkable;
        out.push_back(c);
    }
}

// The order of the calls below is the order of the table. If Attachments came before Bill,
// FindMainCommand would return the Attachments row for BillCovers, with another caption.
std::vector<MainCommand> BuildTable() {
    std::vector<MainCommand> t;
    // The rebar items repeat the words of "Nuovo Libretto dei Ferri" with ditto marks.
    static const char* kRebarOpen = "Apri         \"      \"    \"";
    // The runs of blanks place the ditto marks under the words they repeat; they are part of the
    // caption, so changing them moves the marks.
    static const char* kRebarView = "Visualizza  \"      \"    \"";
    static const char* kRebarPrint = "Stampa     \"      \"    \"";

    // ClearRecentPriceLists shows a row with its optional fields in use: built, in the submenu
    // "Recenti", with a separator before it. Bill and Accounting have a matching row with an
    // action of its own.
    AddArea(
        t, Area::PriceLists,
        {
            {A::NewPriceList, "Nuovo EP", "", "Nuovo EP", "Nuovo EP", 1, false},
            {A::SelectPriceList, "Seleziona EP", "", "Seleziona EP", "Seleziona EP", 1, false},
            {A::ClearRecentPriceLists, "Cancella cronologia", "", "", "", 0, false, true, "Recenti", true},
            {A::InsertArticle, "Inserisci", "F2", " Inserisci ", "Inserisci", 0, false, false, "", true},
            {A::ModifyArticle, "Modifica", "F3", " Modifica ", "Modifica", 1, true},
            {A::ViewArticle, "Visualizza", "", "Visualizza", "Visualizza", 1, true},
            {A::PrintPriceList, "Stampa", "", "", "", 1, true},
            {A::DeleteArticles, "Cancella", "", "", "", 1, true},
            {A::BulkEditArticles, "Modifica Rapida", "", "", "", 1, false, false, "", true},
            {A::TableEditArticles, "Modifica Dati in Tabella", "", "", "", 1, true},
            {A::SortPriceList, "Ordina EP", "", "Ordina EP", "Ordina EP", 1, false, false, "", true},
            {A::RenumberPriceList, "Nuova Numerazione Codice", "", "", "", 1, false},
            {A::CopyPriceList, "Copia EP", "", " Copia EP", "Copia EP", 1, false, false, "", true},
            {A::DeletePriceList, "Cancella Intero EP", "", "", "", 1, false},
            {A::PriceListParameters, "Parametri", "", "Parametri", "Parametri EP", 0, false, true, "", true},
            {A::PriceListCategories, "Lista Categorie EP", "", "", "", 1, false, true},
            {A::CreateSearchGroups, "Crea Gruppi di Ricerca", "", "", "", 1, false},
            {A::ImportPriceList, "Importa EP", "", "", "", 1, false, false, "", true},
            {A::CreateAndImportPriceList, "Crea e Importa E.P.", "", "", "", 1, false},
            {A::ImportXmlPriceList, "Importa EP Six", "", "", "", 1, false},
        });
    // Module 2 throughout, except for ClearRecentBills (0) and BillCovers (4, like the rows of
    // Attachments).
    AddArea(t, Area::Bill,
            {
                {A::NewBill, "Nuovo", "", "Nuovo", "Nuovo", 2, true},
                {A::OpenBill, "Apri e Visualizza", "", "   Apri   ", "Apri", 2, true},
                {A::SelectBill, "Seleziona", "F9", "", "", 2, true},
                {A::ClearRecentBills, "Cancella cronologia", "", "", "", 0, false, true, "Recenti", true},
                {A::ViewBill, "Visualizza", "F4", "Visualizza", "Visualizza", 2, true, false, "", true},
                {A::BillData, "Dati", "", "Dati", "Dati", 2, true},
                {A::PrintBill, "Stampa Elaborati", "F5", " Stampe  ", "Stampe", 2, true},
                {A::BillRecap, "Somme a Disposizione", "", " Somme  ", "Somme a Disposizione", 2, true, false,
                 "", true},
                {A::BillCategorySummary, "Riepilogo per Categorie", "", "Riepilogo", "Riepilogo x Categorie",
                 2, true},
                {A::ComparisonSums, "Somme Quadro Comparativo", "", "", "", 2, false},
                {A::BillToBook, "Crea Libretto", "", "", "", 2, true, false, "", true},
                {A::UpdateBill, "Aggiorna Dati", "", "", "", 2, true},
                {A::DeleteBill, "Cancella", "", "", "", 2, false},
                {A::BillWorkBodies, "Tabella Corpi d'Opera", "", "", "", 2, true, false, "", true},
                {A::BillCategories, "Lista Categorie", "", "", "", 2, false},
                {A::BillCovers, "Copertine Elaborati", "", "", "", 4, true, false, "", true},
            });
    // Follows the Bill rows closely but with separate actions and module 3, so a change to a
    // caption there doesn't reach its counterpart here. The exceptions are the same: 0 for the
    // recent list, 4 for the covers.
    AddArea(t, Area::Accounting,
            {
                {A::NewBook, "Nuovo", "", " Nuovo ", "Nuovo", 3, true},
                {A::OpenBook, "Apri e Visualizza", "", "   Apri   ", "Apri", 3, true},
                {A::SelectBook, "Seleziona", "F10", "", "", 3, true},
                {A::ClearRecentBooks, "Cancella cronologia", "", "", "", 0, false, true, "Recenti", true},
                {A::ViewBook, "Visualizza", "F6", "Visualizza", "Visualizza", 3, true, false, "", true},
                {A::BookData, "Dati", "", "   Dati    ", "Dati", 3, true},
                {A::PrintBook, "Stampa Elaborati", "F7", " Stampe ", "Stampe", 3, true},
                {A::BookCategorySummary, "Riepilogo per Categorie", "", "Riepilogo", "Riepilogo x Categorie",
                 3, true, false, "", true},
                {A::SalSummary, "Riepilogo SAL", "", "", "", 3, true},
                {A::BookToBill, "Crea Computo", "", "", "", 3, true, false, "", true},
                {A::UpdateBook, "Aggiorna Dati", "", "", "", 3, true},
                {A::DeleteBook, "Cancella", "", "", "", 3, false},
                {A::BookWorkBodies, "Tabella Corpi d'Opera", "", "", "", 3, true, false, "", true},
                {A::BookCategories, "Lista Categorie", "", "", "", 3, false},
                {A::BookCovers, "Copertine Elaborati", "", "", "", 4, true, false, "", true},
                {A::EconomyLists, "Lavori in Economia", "F8", "Economia", "Lavori in Economia", 3, false,
                 false, "", true},
            });
    // The first two actions already have rows under Bill and Accounting; here their captions say
    // which covers are meant. FindMainCommand returns the earlier rows, so code that needs these
    // captions has to go through MainCommands and compare the area too.
    AddArea(
        t, Area::Attachments,
        {
            {A::BillCovers, "Copertine Elaborati Preventivazione", "", "Computo", "Copertine Preventivazione",
             4, true},
            {A::BookCovers, "Copertine Elaborati Contabilità", "", "Contabilità", "Copertine Contabilità", 4,
             true},
            {A::Specifications, "Capitolati", "", " Capitolati ", "Capitolati", 4, false, false, "", true},
            {A::Documents, "Documenti", "", "Documenti", "Documenti", 4, false, false, "", true},
            {A::ReplaceKeys, "Sostituisci chiavi su file .rtf", "", "Sostituisci",
             "Sostituisci chiavi su .rtf", 4, false},
            {A::NewRebar, "Nuovo Libretto dei Ferri", "", " Nuovo ", "Nuovo Libretto dei Ferri", 4, false,
             false, "", true},
            {A::OpenRebar, kRebarOpen, "", "    Apri    ", "Apri", 4, false},
            {A::ViewRebar, kRebarView, "", "Visualizza", "Visualizza", 4, false},
            {A::PrintRebar, kRebarPrint, "", "  Stampa ", "Stampa", 4, false},
            {A::OpenSchedule, "Apri Cronoprogramma", "", "Apri", "Apri Cronoprogramma", 4, false, false, "",
             true},
            {A::ViewSchedule, "Visualizza Cronoprogramma", "F9", "Visualizza", "Visualizza", 4, false},
            {A::TextCovers, "Copertine Elaborati (testo)", "", "", "", 4, false, false, "", true},
        });
    AddArea(
        t, Area::Costs,
        {
            {A::OpenCostSheet, "Apri Scheda", "", "   Apri   ", "Apri Scheda", 5, false},
            {A::PreviousMonthSheet, "Mese prec", "", "Mese prec", "Mese prec", 5, false},
            {A::CurrentMonthSheet, "Mese att", "", "Mese att", "Mese att", 5, false},
            {A::CostBalance, "Bilancio", "", "Bilancio", "Bilancio", 5, false, false, "", true},
            {A::CostCharts, "Grafici", "", " Grafici ", "Grafici", 5, false},
            {A::CostSearch, "Ricerca", "", "Ricerca", "Ricerca", 5, false},
            {A::MonthlyBalances, "Saldi mensili", "", "  Saldi  ", "Saldi Mensili", 5, false},
            {A::CostCodes, "Codici Costi", "", "Codici", "Codici", 5, false, false, "", true},
            {A::ChooseSite, "Scelta Cantiere", "", "Scelta", "Scelta Cantiere", 5, false, false, "", true},
            {A::NewSite, "Nuovo Cantiere", "", "", "", 5, false},
            {A::CostBulkChange, "Modifica/Cancella", "", "", "", 5, false, false, "", true},
        });
    // The three folder rows repeat one submenu text, and only the first asks for a separator. The
    // two menu toggles are the only checkable rows of the table; ToggleVerticalMenu writes out
    // false for separatorBefore just to reach that last field.
    AddArea(
        t, Area::Utilities,
        {
            {A::SystemSettings, "Parametri di Sistema", "F12", "Parametri", "", 6, false},
            {A::UnitsOfMeasure, "Unità di misura", "", "Unità mis.", "", 6, false},
            {A::CustomiseInterface, "Personalizza interfaccia", "", "Interfaccia", "", 6, false},
            {A::DataBackup, "Salvataggio Dati", "", "", "", 0, false, false, "", true},
            {A::AccessControl, "Controllo Accessi al Programma", "", "", "", 0, false},
            {A::ImportDownloadedLists, "Importa Elenchi Prezzi scaricati", "", "", "", 6, false, false, "",
             true},
            {A::Calculator, "Calcolatrice", "", "Calcolatrice", "", 0, false, false, "", true},
            {A::DateCalculator, "Calcola Date", "", "   Date    ", "", 0, false},
            {A::Notes, "Appunti", "", "", "", 0, false, true},
            {A::ImportOldVersion, "Importa dati dalla versione 6 o 7", "", "", "", 6, false, false, "", true},
            {A::ToggleHorizontalMenu, "Mostra menu orizzontale", "", "", "", 0, false, true, "", true, true},
            {A::ToggleVerticalMenu, "Mostra menu verticale", "", "", "", 0, false, true, "", false, true},
            {A::Pause, "Metti in Pausa", "", "", "", 0, false, true, "", true},
            {A::OpenParentFolder, "Livello superiore", "", "", "", 0, false, true, "Apri Cartella ...", true},
            {A::OpenProgramFolder, "Programma", "", "", "", 0, false, true, "Apri Cartella ..."},
            {A::OpenArchiveFolder, "Archivi", "", "", "", 0, false, true, "Apri Cartella ..."},
        });
    AddArea(t, Area::Help,
            {
                {A::RemoteSupport, "Avvia Teleassistenza", "", "", "", 0, false},
                {A::About, "Versione", "", "", "", 0, false},
                {A::PhoneSupport, "Assistenza Telefonica", "", "", "", 0, false},
                {A::UsbStickHelp, "Come utilizzarlo su una chiavetta USB", "", "", "", 0, false},
                {A::UninstallHelp, "Come disinstallare il Programma", "", "", "", 0, false},
                {A::UpdateNotes, "Elenco Aggiornamenti", "", "", "", 0, false},
                {A::Manual, "Manuale", "Ctrl+M", "", "", 0, false, false, "", true},
                {A::PdfManual, "Manuale in \"PDF\"", "", "", "", 0, false, true},
            });
    // Both actions repeat rows of Help. PhoneSupport is "Informazioni" here and "Assistenza
    // Telefonica" there, and a search by action gives the Help row.
    AddArea(t, Area::Support,
            {
                {A::RemoteSupport, "Avvia Teleassistenza", "", "", "", 0, false},
                {A::PhoneSupport, "Informazioni", "", "", "", 0, false, false, "", true},
            });
    return t;
}

}  // namespace

const std::vector<MainCommand>& MainCommands() {
    // A local static is initialised once, even when several threads arrive together. The vector is
    // const and never grows, so references and pointers into it stay valid until the statics are
    // destroyed at exit.
    static const std::vector<MainCommand> table = BuildTable();
    return table;
}

// Returns a pointer into the shared table, which the caller must not delete, or null for an action
// without a row.
const MainCommand* FindMainCommand(Action action) {
    for (const MainCommand& c : MainCommands())
        if (c.action == action) return &c;
    return nullptr;
}

QString AreaCaption(Area area) {
    // Without a default case, a compiler that warns about unhandled enumerators points here when
    // an area is added. The empty text at the end is for values outside the named ones.
    switch (area) {
    case Area::PriceLists: return QStringLiteral("El. Prezzi ");
    case Area::Bill: return QStringLiteral("Computo");
    case Area::Accounting: return QStringLiteral("Contabilità");
    case Area::Attachments: return QStringLiteral("Allegati");
    case Area::Costs: return QStringLiteral("Costi");
    case Area::Utilities: return QStringLiteral("Utilità");
    case Area::Help: return QStringLiteral("Help");
    case Area::Support: return QStringLiteral("Assistenza");
    }
    return QString();
}

// Differs from AreaCaption only for the price lists, whose caption there ends in a blank; the two
// texts don't compare equal for that area.
QString MenuCaption(Area area) {
    return area == Area::PriceLists ? QStringLiteral("El. Prezzi") : AreaCaption(area);
}

// The numbers skip 2, and Help and Support both give 0, so a tag of 0 can't be turned back into
// its area.
int AreaTag(Area area) {
    switch (area) {
    case Area::PriceLists: return 1;
    case Area::Bill: return 3;
    case Area::Accounting: return 4;
    case Area::Attachments: return 5;
    case Area::Costs: return 6;
    case Area::Utilities: return 7;
    default: return 0;
    }
}

// Undoes AreaTag for 1 and 3 to 7, so the two switches have to change together. Any other number,
// 0 and 2 included, gives PriceLists: Help becomes 0 and comes back as PriceLists.
Area AreaOfTag(int tag) {
    switch (tag) {
    case 3: return Area::Bill;
    case 4: return Area::Accounting;
    case 5: return Area::Attachments;
    case 6: return Area::Costs;
    case 7: return Area::Utilities;
    default: return Area::PriceLists;
    }
}

// Pages count from 0, unlike tags: Contabilità is page 2 here and tag 4 in AreaTag. The blanks
// between the letters are in the text itself, three between words. A page outside 0-4 gives an
// empty text.
QString PageBarCaption(int page) {
    switch (page) {
    case 0: return QStringLiteral("E l e n c o   P r e z z i");
    case 1: return QStringLiteral("C o m p u t o");
    case 2: return QStringLiteral("C o n t a b i l i t à");
    case 3: return QStringLiteral("A l l e g a t i");
    case 4: return QStringLiteral("C o s t i   C a n t i e r e");
    default: return QString();
    }
}

// Rests on the numeric values of Area: 0 gives 1, 1 gives 2, and values from kAreaTabs upward give
// 0. Reordering the enumerators would change the module numbers, while those typed in the rows
// would stay as they are.
int AreaModule(Area area) {
    const int i = static_cast<int>(area);
    return i < kAreaTabs ? i + 1 : 0;
}

}  // namespace quib
