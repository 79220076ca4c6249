#pragma once
// The commands of the main window, held as data: one row per command, from which the menu
// item, the toolbar button and the page-bar button are all built.
#include <QString>

#include <vector>

namespace quib {

// The areas: tabs 0-5 and their menus; Help and Assistenza have menus only.
enum class Area { PriceLists = 0, Bill, Accounting, Attachments, Costs, Utilities, Help, Support };
constexpr int kAreaTabs = 6;
constexpr int kPageBarPages = 5;

// What a command does; the main window maps each action to its handler.
enum class Action {
    None,
    // price lists
    NewPriceList,
    SelectPriceList,
    ClearRecentPriceLists,
    InsertArticle,
    ModifyArticle,
    ViewArticle,
    PrintPriceList,
    DeleteArticles,
    BulkEditArticles,
    TableEditArticles,
    SortPriceList,
    RenumberPriceList,
    CopyPriceList,
    DeletePriceList,
    PriceListParameters,
    PriceListCategories,
    CreateSearchGroups,
    ImportPriceList,
    CreateAndImportPriceList,
    ImportXmlPriceList,
    // bill
    NewBill,
    OpenBill,
    SelectBill,
    ClearRecentBills,
    ViewBill,
    BillData,
    PrintBill,
    BillRecap,
    BillCategorySummary,
    ComparisonSums,
    BillToBook,
    UpdateBill,
    DeleteBill,
    BillWorkBodies,
    BillCategories,
    BillCovers,
    // accounting
    NewBook,
    OpenBook,
    SelectBook,
    ClearRecentBooks,
    ViewBook,
    BookData,
    PrintBook,
    BookCategorySummary,
    SalSummary,
    BookToBill,
    UpdateBook,
    DeleteBook,
    BookWorkBodies,
    BookCategories,
    BookCovers,
    EconomyLists,
    // attachments
    Specifications,
    Documents,
    ReplaceKeys,
    NewRebar,
    OpenRebar,
    ViewRebar,
    PrintRebar,
    OpenSchedule,
    ViewSchedule,
    TextCovers,
    // costs
    OpenCostSheet,
    PreviousMonthSheet,
    CurrentMonthSheet,
    CostBalance,
    CostCharts,
    CostSearch,
    MonthlyBalances,
    CostCodes,
    ChooseSite,
    NewSite,
    CostBulkChange,
    // utilities
    SystemSettings,
    UnitsOfMeasure,
    CustomiseInterface,
    DataBackup,
    AccessControl,
    ImportDownloadedLists,
    Calculator,
    DateCalculator,
    ImportOldVersion,
    ToggleHorizontalMenu,
    ToggleVerticalMenu,
    Pause,
    Notes,
    OpenParentFolder,
    OpenProgramFolder,
    OpenArchiveFolder,
    // help and support
    RemoteSupport,
    About,
    PhoneSupport,
    UsbStickHelp,
    UninstallHelp,
    UpdateNotes,
    Manual,
    PdfManual,
};

struct MainCommand {
    Action action = Action::None;
    Area area = Area::PriceLists;  // the menu it stands in
    QString menuCaption;           // empty: not in the menu
    QString key;                   // "F2".."F12", "Ctrl+M" or empty
    QString toolbarCaption;        // empty: no toolbar button
    QString pageBarCaption;        // empty: no page-bar button
    int module = 0;                // access check; 0 = none
    bool refresh = false;          // RefreshMainWindow afterwards
    QString submenu;               // the submenu it stands in ("Apri Cartella ...")
    bool separatorBefore = false;  // in the menu
    bool checkable = false;
    bool built = false;  // false: shown disabled, "Non ancora disponibile"
};

// Every command of the main window, in menu order within each area.
const std::vector<MainCommand>& MainCommands();
// The row of an action (the first one, in menu order).
const MainCommand* FindMainCommand(Action action);
// Captions of the six area tabs and of the eight menus.
QString AreaCaption(Area area);
QString MenuCaption(Area area);
// Tags of the area tabs (1, 3, 4, 5, 6, 7) and the area of a tag ("El. Prezzi " for any other).
int AreaTag(Area area);
Area AreaOfTag(int tag);
// Captions of the page-bar pages (letters spaced out).
QString PageBarCaption(int page);
// The module each area's commands check.
int AreaModule(Area area);

}  // namespace quib
