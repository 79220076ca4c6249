/*
 * Turns literal rows into one table of commands and answers small lookups on areas, tags and
 * pages. BuildTable hands each area's rows to AddArea, which converts the raw text to QString,
 * stamps the area on each row and appends it. MainCommands builds that table on its first call and
 * keeps it unchanged for the rest of the run, and FindMainCommand returns pointers into it. The
 * order of the rows carries meaning: it is the menu order, and it decides which row wins when an
 * action stands in two areas. The caption, tag and module functions do not read the table; they
 * work from the Area value, or from a tag or page number.
 */
#include "app/main_commands.h"

namespace quib {

namespace {

using A = Action;

// One command as written in the table below; only the fields that differ from the
// defaults are named.
struct Row {
    // The rows name their fields with designated initialisers, which C++ accepts in declaration
    // order only. A new field can go anywhere as long as the rows that set it keep to that order;
    // moving an existing one, say built above module, stops the table from compiling.
    A action;
    // Has no default, unlike the fields below: a row that left it out would hold a null pointer
    // here, so each row gives a caption.
    const char* menu;              // the menu item's caption
    // A key does not identify a command by itself: F9 stands on SelectBill in the Bill area and on
    // ViewSchedule in Attachments. Code that goes from a key to a command has to take the area
    // into account as well.
    const char* key = "";          // "F2".."F12", "Ctrl+M"
    // Blanks around a caption, as in "   Apri   ", are part of the text and are copied unchanged
    // into the table. Comparing a toolbar caption with the menu or page-bar caption of the same
    // row can therefore fail on blanks alone.
    const char* toolbar = "";      // the area toolbar's button; empty: none
    // From PriceLists to Costs a row names both a toolbar and a page-bar button or neither. The
    // Utilities rows name toolbar buttons only, as there is no page for that area.
    const char* pageBar = "";      // the page-bar button; empty: none
    // Belongs to the command and not to its area: BillCovers stands in the Bill area, whose other
    // checked rows use 2, yet carries 4, the number of the Attachments rows.
    int module = 0;                // the access check; 0: none
    bool refresh = false;          // RefreshMainWindow afterwards
    // Defaults to false, so a new row that forgets it still compiles and gives a disabled item.
    // Set it once the command has something to open.
    bool built = false;            // its window exists; false: shown disabled
    // Rows of one submenu are tied together by nothing but this text, so they must spell it alike,
    // down to the blank before the dots in "Apri Cartella ...".
    const char* submenu = "";      // the submenu it stands in
    bool separatorBefore = false;  // a separator above it in the menu
    bool checkable = false;
};

// Appends to the table without clearing or sorting it, so both the order of the calls and the
// order inside each list survive. The area is given once per call and not in the rows, which keeps
// a row from disagreeing with the list it stands in. Repeated actions are accepted as they are;
// nothing here checks for them.
void AddArea(std::vector<MainCommand>& out, Area area, std::initializer_list<Row> rows) {
    for (const Row& r : rows) {
        MainCommand c;
        c.action = r.action;
        c.area = area;
        // The literals are plain char text, and captions such as "Contabilità" and "Unità di
        // misura" hold letters outside ASCII. They come out right as long as the compiler stores
        // narrow literals as UTF-8; with another encoding the accented letters would be garbled.
        c.menuCaption = QString::fromUtf8(r.menu);
        c.key = QString::fromUtf8(r.key);
        c.toolbarCaption = QString::fromUtf8(r.toolbar);
        c.pageBarCaption = QString::fromUtf8(r.pageBar);
        // From here the fields are copied one by one. A field added to both Row and MainCommand
        // needs its own line in this loop, or the table silently keeps the default of MainCommand
        // whatever the row says.
        c.module = r.module;
        c.refresh = r.refresh;
        c.built = r.built;
        c.submenu = QString::fromUtf8(r.submenu);
        c.separatorBefore = r.separatorBefore;
        c.checkable = r.checkable;
        out.push_back(c);
    }
}

// The calls below follow the order of the Area values, and FindMainCommand depends on part of that
// order: Bill and Accounting come before Attachments, and Help before Support, so for the actions
// they share the earlier area's row is the one found. The vector may reallocate while it grows, so
// no pointer into it may be kept until the table is finished.
std::vector<MainCommand> BuildTable() {
    std::vector<MainCommand> t;
    // The rebar items repeat the words of "Nuovo Libretto dei Ferri" with ditto marks.
    static const char* kRebarOpen = "Apri         \"      \"    \"";
    // The three marks stand for "Libretto", "dei" and "Ferri". The run of blanks after the verb is
    // shorter the longer the verb is, so that the marks fall roughly under those words; a change
    // to the verb or to the "Nuovo" caption calls for new spacing.
    static const char* kRebarView = "Visualizza  \"      \"    \"";
    static const char* kRebarPrint = "Stampa     \"      \"    \"";

    AddArea(
        t, Area::PriceLists,
        {
            {.action = A::NewPriceList,
             .menu = "Nuovo EP",
             .toolbar = "Nuovo EP",
             .pageBar = "Nuovo EP",
             .module = 1,
             .built = true},
            {.action = A::SelectPriceList,
             .menu = "Seleziona EP",
             .toolbar = "Seleziona EP",
             .pageBar = "Seleziona EP",
             .module = 1,
             .built = true},
            {.action = A::ClearRecentPriceLists,
             .menu = "Cancella cronologia",
             .built = true,
             .submenu = "Recenti",
             .separatorBefore = true},
            {.action = A::InsertArticle,
             .menu = "Inserisci",
             .key = "F2",
             .toolbar = " Inserisci ",
             .pageBar = "Inserisci",
             .built = true,
             .separatorBefore = true},
            {.action = A::ModifyArticle,
             .menu = "Modifica",
             .key = "F3",
             .toolbar = " Modifica ",
             .pageBar = "Modifica",
             .module = 1,
             .refresh = true,
             .built = true},
            {.action = A::ViewArticle,
             .menu = "Visualizza",
             .toolbar = "Visualizza",
             .pageBar = "Visualizza",
             .module = 1,
             .refresh = true,
             .built = true},
            {.action = A::PrintPriceList, .menu = "Stampa", .module = 1, .refresh = true, .built = true},
            {.action = A::DeleteArticles, .menu = "Cancella", .module = 1, .refresh = true, .built = true},
            {.action = A::BulkEditArticles,
             .menu = "Modifica Rapida",
             .module = 1,
             .refresh = true,
             .built = true,
             .separatorBefore = true},
            {.action = A::TableEditArticles,
             .menu = "Modifica Dati in Tabella",
             .module = 1,
             .refresh = true,
             .built = true},
            {.action = A::SortPriceList,
             .menu = "Ordina EP",
             .toolbar = "Ordina EP",
             .pageBar = "Ordina EP",
             .module = 1,
             .built = true,
             .separatorBefore = true},
            {.action = A::RenumberPriceList, .menu = "Nuova Numerazione Codice", .module = 1, .built = true},
            {.action = A::CopyPriceList,
             .menu = "Copia EP",
             .toolbar = " Copia EP",
             .pageBar = "Copia EP",
             .module = 1,
             .built = true,
             .separatorBefore = true},
            {.action = A::DeletePriceList, .menu = "Cancella Intero EP", .module = 1, .built = true},
            {.action = A::PriceListParameters,
             .menu = "Parametri",
             .toolbar = "Parametri",
             .pageBar = "Parametri EP",
             .built = true,
             .separatorBefore = true},
            {.action = A::PriceListCategories, .menu = "Lista Categorie EP", .module = 1, .built = true},
            {.action = A::CreateSearchGroups, .menu = "Crea Gruppi di Ricerca", .module = 1, .built = true},
            {.action = A::ImportPriceList,
             .menu = "Importa EP",
             .module = 1,
             .built = true,
             .separatorBefore = true},
            {.action = A::CreateAndImportPriceList, .menu = "Crea e Importa E.P.", .module = 1, .built = true},
            {.action = A::ImportXmlPriceList, .menu = "Importa EP Six", .module = 1, .built = true},
        });
    // Rows here check module 2, with two exceptions: ClearRecentBills checks none and BillCovers
    // checks 4. BillCovers has no button in this area; its row in Attachments has both. As this
    // row comes first, FindMainCommand(Action::BillCovers) returns it, with empty toolbar and
    // page-bar captions.
    AddArea(t, Area::Bill,
            {
                {.action = A::NewBill,
                 .menu = "Nuovo",
                 .toolbar = "Nuovo",
                 .pageBar = "Nuovo",
                 .module = 2,
                 .refresh = true, .built = true},
                {.action = A::OpenBill,
                 .menu = "Apri e Visualizza",
                 .toolbar = "   Apri   ",
                 .pageBar = "Apri",
                 .module = 2,
                 .refresh = true, .built = true},
                {.action = A::SelectBill, .menu = "Seleziona", .key = "F9", .module = 2, .refresh = true, .built = true},
                {.action = A::ClearRecentBills,
                 .menu = "Cancella cronologia",
                 .built = true,
                 .submenu = "Recenti",
                 .separatorBefore = true},
                {.action = A::ViewBill,
                 .menu = "Visualizza",
                 .key = "F4",
                 .toolbar = "Visualizza",
                 .pageBar = "Visualizza",
                 .module = 2,
                 .refresh = true, .built = true,
                 .separatorBefore = true},
                {.action = A::BillData,
                 .menu = "Dati",
                 .toolbar = "Dati",
                 .pageBar = "Dati",
                 .module = 2,
                 .refresh = true,
                 .built = true},
                {.action = A::PrintBill,
                 .menu = "Stampa Elaborati",
                 .key = "F5",
                 .toolbar = " Stampe  ",
                 .pageBar = "Stampe",
                 .module = 2,
                 .refresh = true,
                 .built = true},
                {.action = A::BillRecap,
                 .menu = "Somme a Disposizione",
                 .toolbar = " Somme  ",
                 .pageBar = "Somme a Disposizione",
                 .module = 2,
                 .refresh = true,
                 .built = true,
                 .separatorBefore = true},
                {.action = A::BillCategorySummary,
                 .menu = "Riepilogo per Categorie",
                 .toolbar = "Riepilogo",
                 .pageBar = "Riepilogo x Categorie",
                 .module = 2,
                 .refresh = true,
                 .built = true},
                {.action = A::ComparisonSums, .menu = "Somme Quadro Comparativo", .module = 2, .built = true},
                {.action = A::BillToBook,
                 .menu = "Crea Libretto",
                 .module = 2,
                 .refresh = true,
                 .built = true,
                 .separatorBefore = true},
                {.action = A::UpdateBill, .menu = "Aggiorna Dati", .module = 2, .refresh = true, .built = true},
                {.action = A::DeleteBill, .menu = "Cancella", .module = 2, .built = true},
                {.action = A::BillWorkBodies,
                 .menu = "Tabella Corpi d'Opera",
                 .module = 2,
                 .refresh = true,
                 .built = true,
                 .separatorBefore = true},
                {.action = A::BillCategories, .menu = "Lista Categorie", .module = 2, .built = true},
                {.action = A::BillCovers,
                 .menu = "Copertine Elaborati",
                 .module = 4,
                 .refresh = true,
                 .built = true,
                 .separatorBefore = true},
            });
    // Built on the pattern of the Bill rows, with module 3 in place of 2. The exceptions match
    // too: ClearRecentBooks checks nothing, and BookCovers checks 4 and appears again under
    // Attachments. Many captions are the same words as in Bill ("Nuovo", "Dati", "Cancella"), so a
    // caption without its area does not tell two commands apart.
    AddArea(t, Area::Accounting,
            {
                {.action = A::NewBook,
                 .menu = "Nuovo",
                 .toolbar = " Nuovo ",
                 .pageBar = "Nuovo",
                 .module = 3,
                 .refresh = true,
                 .built = true},
                {.action = A::OpenBook,
                 .menu = "Apri e Visualizza",
                 .toolbar = "   Apri   ",
                 .pageBar = "Apri",
                 .module = 3,
                 .refresh = true,
                 .built = true},
                {.action = A::SelectBook, .menu = "Seleziona", .key = "F10", .module = 3, .refresh = true, .built = true},
                {.action = A::ClearRecentBooks,
                 .menu = "Cancella cronologia",
                 .built = true,
                 .submenu = "Recenti",
                 .separatorBefore = true},
                {.action = A::ViewBook,
                 .menu = "Visualizza",
                 .key = "F6",
                 .toolbar = "Visualizza",
                 .pageBar = "Visualizza",
                 .module = 3,
                 .refresh = true,
                 .built = true,
                 .separatorBefore = true},
                {.action = A::BookData,
                 .menu = "Dati",
                 .toolbar = "   Dati    ",
                 .pageBar = "Dati",
                 .module = 3,
                 .refresh = true,
                 .built = true},
                {.action = A::PrintBook,
                 .menu = "Stampa Elaborati",
                 .key = "F7",
                 .toolbar = " Stampe ",
                 .pageBar = "Stampe",
                 .module = 3,
                 .refresh = true,
                 .built = true},
                {.action = A::BookCategorySummary,
                 .menu = "Riepilogo per Categorie",
                 .toolbar = "Riepilogo",
                 .pageBar = "Riepilogo x Categorie",
                 .module = 3,
                 .refresh = true,
                 .built = true,
                 .separatorBefore = true},
                {.action = A::SalSummary, .menu = "Riepilogo SAL", .module = 3, .refresh = true, .built = true},
                {.action = A::BookToBill,
                 .menu = "Crea Computo",
                 .module = 3,
                 .refresh = true,
                 .built = true,
                 .separatorBefore = true},
                {.action = A::UpdateBook, .menu = "Aggiorna Dati", .module = 3, .refresh = true, .built = true},
                {.action = A::DeleteBook, .menu = "Cancella", .module = 3, .built = true},
                {.action = A::BookWorkBodies,
                 .menu = "Tabella Corpi d'Opera",
                 .module = 3,
                 .refresh = true,
                 .built = true,
                 .separatorBefore = true},
                {.action = A::BookCategories, .menu = "Lista Categorie", .module = 3, .built = true},
                {.action = A::BookCovers,
                 .menu = "Copertine Elaborati",
                 .module = 4,
                 .refresh = true,
                 .built = true,
                 .separatorBefore = true},
                {.action = A::EconomyLists,
                 .menu = "Lavori in Economia",
                 .key = "F8",
                 .toolbar = "Economia",
                 .pageBar = "Lavori in Economia",
                 .module = 3,
                 .built = true,
                 .separatorBefore = true},
            });
    // The first two rows repeat actions already listed under Bill and Accounting, here with longer
    // menu captions and with buttons. They are reached by walking the table, not through
    // FindMainCommand, which stops at the earlier rows. Module and refresh are the same in both
    // places, so the command behaves alike whichever row is used; keep the pairs in step when
    // changing one.
    AddArea(t, Area::Attachments,
            {
                {.action = A::BillCovers,
                 .menu = "Copertine Elaborati Preventivazione",
                 .toolbar = "Computo",
                 .pageBar = "Copertine Preventivazione",
                 .module = 4,
                 .refresh = true,
                 .built = true},
                {.action = A::BookCovers,
                 .menu = "Copertine Elaborati Contabilità",
                 .toolbar = "Contabilità",
                 .pageBar = "Copertine Contabilità",
                 .module = 4,
                 .refresh = true,
                 .built = true},
                {.action = A::Specifications,
                 .menu = "Capitolati",
                 .toolbar = " Capitolati ",
                 .pageBar = "Capitolati",
                 .module = 4,
                 .built = true,
                 .separatorBefore = true},
                {.action = A::Documents,
                 .menu = "Documenti",
                 .toolbar = "Documenti",
                 .pageBar = "Documenti",
                 .module = 4,
                 .built = true,
                 .separatorBefore = true},
                {.action = A::ReplaceKeys,
                 .menu = "Sostituisci chiavi su file .rtf",
                 .toolbar = "Sostituisci",
                 .pageBar = "Sostituisci chiavi su .rtf",
                 .module = 4,
                 .built = true},
                {.action = A::NewRebar,
                 .menu = "Nuovo Libretto dei Ferri",
                 .toolbar = " Nuovo ",
                 .pageBar = "Nuovo Libretto dei Ferri",
                 .module = 4,
                 .built = true,
                 .separatorBefore = true},
                {.action = A::OpenRebar,
                 .menu = kRebarOpen,
                 .toolbar = "    Apri    ",
                 .pageBar = "Apri",
                 .module = 4,
                 .built = true},
                {.action = A::ViewRebar,
                 .menu = kRebarView,
                 .toolbar = "Visualizza",
                 .pageBar = "Visualizza",
                 .module = 4,
                 .built = true},
                {.action = A::PrintRebar,
                 .menu = kRebarPrint,
                 .toolbar = "  Stampa ",
                 .pageBar = "Stampa",
                 .module = 4,
                 .built = true},
                {.action = A::OpenSchedule,
                 .menu = "Apri Cronoprogramma",
                 .toolbar = "Apri",
                 .pageBar = "Apri Cronoprogramma",
                 .module = 4,
                 .built = true,
                 .separatorBefore = true},
                {.action = A::ViewSchedule,
                 .menu = "Visualizza Cronoprogramma",
                 .key = "F9",
                 .toolbar = "Visualizza",
                 .pageBar = "Visualizza",
                 .module = 4,
                 .built = true},
                {.action = A::TextCovers,
                 .menu = "Copertine Elaborati (testo)",
                 .module = 4,
                 .built = true,
                 .separatorBefore = true},
            });
    // Uniform rows: each one checks module 5, and none has a key or asks for a refresh of the main
    // window afterwards.
    AddArea(
        t, Area::Costs,
        {
            {.action = A::OpenCostSheet,
             .menu = "Apri Scheda",
             .toolbar = "   Apri   ",
             .pageBar = "Apri Scheda",
             .module = 5,
             .built = true},
            {.action = A::PreviousMonthSheet,
             .menu = "Mese prec",
             .toolbar = "Mese prec",
             .pageBar = "Mese prec",
             .module = 5,
             .built = true},
            {.action = A::CurrentMonthSheet,
             .menu = "Mese att",
             .toolbar = "Mese att",
             .pageBar = "Mese att",
             .module = 5,
             .built = true},
            {.action = A::CostBalance,
             .menu = "Bilancio",
             .toolbar = "Bilancio",
             .pageBar = "Bilancio",
             .module = 5,
             .built = true,
             .separatorBefore = true},
            {.action = A::CostCharts,
             .menu = "Grafici",
             .toolbar = " Grafici ",
             .pageBar = "Grafici",
             .module = 5,
             .built = true},
            {.action = A::CostSearch,
             .menu = "Ricerca",
             .toolbar = "Ricerca",
             .pageBar = "Ricerca",
             .module = 5,
             .built = true},
            {.action = A::MonthlyBalances,
             .menu = "Saldi mensili",
             .toolbar = "  Saldi  ",
             .pageBar = "Saldi Mensili",
             .module = 5,
             .built = true},
            {.action = A::CostCodes,
             .menu = "Codici Costi",
             .toolbar = "Codici",
             .pageBar = "Codici",
             .module = 5,
             .built = true,
             .separatorBefore = true},
            {.action = A::ChooseSite,
             .menu = "Scelta Cantiere",
             .toolbar = "Scelta",
             .pageBar = "Scelta Cantiere",
             .module = 5,
             .built = true,
             .separatorBefore = true},
            {.action = A::NewSite, .menu = "Nuovo Cantiere", .module = 5, .built = true},
            {.action = A::CostBulkChange,
             .menu = "Modifica/Cancella",
             .module = 5,
             .built = true,
             .separatorBefore = true},
        });
    // Module 6 is set row by row here. The settings, the units, the interface and the two imports
    // check it, while the backup, the calculators, the notes, the pause and the folder commands
    // stay open to a user without it. The check must therefore come from the row, not from
    // AreaModule, which gives 6 for the whole area. The two menu toggles are the table's checkable
    // rows.
    AddArea(
        t, Area::Utilities,
        {
            {.action = A::SystemSettings,
             .menu = "Parametri di Sistema",
             .key = "F12",
             .toolbar = "Parametri",
             .module = 6,
             .built = true},
            {.action = A::UnitsOfMeasure,
             .menu = "Unità di misura",
             .toolbar = "Unità mis.",
             .module = 6,
             .built = true},
            {.action = A::CustomiseInterface,
             .menu = "Personalizza interfaccia",
             .toolbar = "Interfaccia",
             .module = 6,
             .built = true},
            {.action = A::DataBackup, .menu = "Salvataggio Dati", .built = true, .separatorBefore = true},
            {.action = A::AccessControl, .menu = "Controllo Accessi al Programma", .built = true},
            {.action = A::ImportDownloadedLists,
             .menu = "Importa Elenchi Prezzi scaricati",
             .module = 6,
             .built = true,
             .separatorBefore = true},
            {.action = A::Calculator,
             .menu = "Calcolatrice",
             .toolbar = "Calcolatrice",
             .built = true,
             .separatorBefore = true},
            {.action = A::DateCalculator, .menu = "Calcola Date", .toolbar = "   Date    ", .built = true},
            {.action = A::Notes, .menu = "Appunti", .built = true},
            {.action = A::ImportOldVersion,
             .menu = "Importa dati dalla versione 6 o 7",
             .module = 6,
             .built = true,
             .separatorBefore = true},
            {.action = A::ToggleHorizontalMenu,
             .menu = "Mostra menu orizzontale",
             .built = true,
             .separatorBefore = true,
             .checkable = true},
            {.action = A::ToggleVerticalMenu,
             .menu = "Mostra menu verticale",
             .built = true,
             .checkable = true},
            {.action = A::Pause, .menu = "Metti in Pausa", .built = true, .separatorBefore = true},
            {.action = A::OpenParentFolder,
             .menu = "Livello superiore",
             .built = true,
             .submenu = "Apri Cartella ...",
             .separatorBefore = true},
            {.action = A::OpenProgramFolder,
             .menu = "Programma",
             .built = true,
             .submenu = "Apri Cartella ..."},
            {.action = A::OpenArchiveFolder,
             .menu = "Archivi",
             .built = true,
             .submenu = "Apri Cartella ..."},
        });
    // These rows name neither a module nor a button, which fits an area without a tab: its
    // commands are reached from the menu, or by key in the case of the manual.
    AddArea(t, Area::Help,
            {
                {.action = A::RemoteSupport, .menu = "Avvia Teleassistenza"},
                {.action = A::About, .menu = "Versione", .built = true},
                {.action = A::PhoneSupport, .menu = "Assistenza Telefonica", .built = true},
                {.action = A::UsbStickHelp, .menu = "Come utilizzarlo su una chiavetta USB", .built = true},
                {.action = A::UninstallHelp, .menu = "Come disinstallare il Programma", .built = true},
                {.action = A::UpdateNotes, .menu = "Elenco Aggiornamenti", .built = true},
                {.action = A::Manual, .menu = "Manuale", .key = "Ctrl+M", .built = true, .separatorBefore = true},
                {.action = A::PdfManual, .menu = "Manuale in \"PDF\"", .built = true},
            });
    // Both actions already stand under Help, and PhoneSupport has another caption there.
    // FindMainCommand(Action::PhoneSupport) gives the Help row with "Assistenza Telefonica", so
    // the caption "Informazioni" is found only by going through the rows of this area.
    AddArea(t, Area::Support,
            {
                {.action = A::RemoteSupport, .menu = "Avvia Teleassistenza"},
                {.action = A::PhoneSupport, .menu = "Informazioni", .built = true, .separatorBefore = true},
            });
    return t;
}

}  // namespace

const std::vector<MainCommand>& MainCommands() {
    // A local static is initialised once, on the first call, and C++ makes that safe even if two
    // threads arrive together. Being const, the vector never reallocates afterwards, so references
    // to it and pointers to its rows stay valid until the statics are destroyed at exit.
    static const std::vector<MainCommand> table = BuildTable();
    return table;
}

// A linear search from the top, which is what makes the first row win for an action listed twice.
// The pointer belongs to the table: callers must not delete it. To get an action's row in a
// particular area, go through MainCommands and compare the area too.
const MainCommand* FindMainCommand(Action action) {
    // The loop variable has to be a reference: with a copy, the address returned below would point
    // to a local that is gone once the function ends.
    for (const MainCommand& c : MainCommands())
        if (c.action == action) return &c;
    // Reached for Action::None, which has no row, and for an action added to the enum before its
    // row is written. Callers have to test for null.
    return nullptr;
}

// The switch names each area and has no default, so a compiler that warns about unhandled enum
// values points here when an area is added.
QString AreaCaption(Area area) {
    switch (area) {
    // The trailing blank belongs to the tab's caption. MenuCaption returns the same words without
    // it, so the two texts are not equal when compared.
    case Area::PriceLists: return QStringLiteral("El. Prezzi ");
    case Area::Bill: return QStringLiteral("Computo");
    case Area::Accounting: return QStringLiteral("Contabilità");
    case Area::Attachments: return QStringLiteral("Allegati");
    case Area::Costs: return QStringLiteral("Costi");
    case Area::Utilities: return QStringLiteral("Utilità");
    case Area::Help: return QStringLiteral("Help");
    case Area::Support: return QStringLiteral("Assistenza");
    }
    // Reached only by a value cast to Area from outside the enum; it also gives the function a
    // return on each path.
    return QString();
}

QString MenuCaption(Area area) {
    // PriceLists is the one area whose menu and tab texts differ. The others come from
    // AreaCaption, so renaming one there changes the tab and the menu together.
    return area == Area::PriceLists ? QStringLiteral("El. Prezzi") : AreaCaption(area);
}

// A tag is neither the Area value nor the module number. Bill, for example, has the value 1, the
// tag 3 and the module 2, so the three must not be used for one another.
int AreaTag(Area area) {
    switch (area) {
    case Area::PriceLists: return 1;
    // The tags skip 2, so they cannot be worked out from the position of the area and are written
    // out one by one. AreaOfTag holds the same pairs the other way round; change both together.
    case Area::Bill: return 3;
    case Area::Accounting: return 4;
    case Area::Attachments: return 5;
    case Area::Costs: return 6;
    case Area::Utilities: return 7;
    // Help and Support have no tab and share 0, which is no tab's tag.
    default: return 0;
    }
}

// Undoes AreaTag for the six areas with a tab. It does not for the other two: Help gives tag 0,
// and 0 comes back as PriceLists.
Area AreaOfTag(int tag) {
    switch (tag) {
    case 3: return Area::Bill;
    case 4: return Area::Accounting;
    case 5: return Area::Attachments;
    case 6: return Area::Costs;
    case 7: return Area::Utilities;
    // Takes in tag 1, the real tag of PriceLists, along with 0, 2 and anything out of range. The
    // caller always gets a valid area, but cannot tell from it that the tag was unknown.
    default: return Area::PriceLists;
    }
}

// Pages are numbered from 0 in the order of the areas, so page 2 is Accounting, whose tag is 4.
// Pass a page index here, not a tag.
QString PageBarCaption(int page) {
    switch (page) {
    case 0: return QStringLiteral("E l e n c o   P r e z z i");
    case 1: return QStringLiteral("C o m p u t o");
    case 2: return QStringLiteral("C o n t a b i l i t à");
    case 3: return QStringLiteral("A l l e g a t i");
    // The wording differs from the tab, which says just "Costi", so these texts cannot be derived
    // by spacing out the result of AreaCaption.
    case 4: return QStringLiteral("C o s t i   C a n t i e r e");
    // Page 5 would be Utilities, which has a tab but no page, so it gets an empty text like a
    // negative or larger number.
    default: return QString();
    }
}

int AreaModule(Area area) {
    const int i = static_cast<int>(area);
    // Relies on the areas with tabs coming first in the enum, in module order. PriceLists has the
    // value 0 and gives 1, Utilities has 5 and gives 6, and Help has 6, which is not below
    // kAreaTabs, and gives 0 for no check. Inserting or moving an area before Help shifts these
    // numbers, while the module numbers written in the rows stay as they are.
    return i < kAreaTabs ? i + 1 : 0;
}

}  // namespace quib
