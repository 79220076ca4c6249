#pragma once
// The state of the last run ("UltimaSL.DAT"): the current documents, the recent lists and
// the options many windows remember, restored at the next start. The values live in the
// globals below while the program runs; globals of the subsystems that already have a header
// of their own (documents, access control, price-list parameters) are kept there.
//
// Also here: the column widths of the three document editors ("LarCol" + number + ".DAT"),
// the default cover models and two small file routines of the same family.
#include "core/paths.h"

#include <QString>
#include <QStringList>

#include <array>

namespace quib {

inline constexpr char LastSessionFileName[] = "UltimaSL.DAT";

// --- Main window --------------------------------------------------------------------------
extern int ActiveTabTag;         // area tab shown at the end of the run (2 = price lists)
extern int ActiveOutlookPage;    // page-bar page shown at the end of the run
extern bool ShowHorizontalMenu;  // tab strip with its toolbars
extern bool ShowVerticalMenu;    // page bar
extern bool ShowAboutAtStart;    // about box at the first activation
extern QString LastSeenVersion;  // version text seen at the last start
extern double TotalUseTime;      // days of use over all runs
extern int ColourSchemeNumber;   // colour scheme applied at start-up
extern RecentList RecentPriceLists;
extern RecentList RecentBills;
extern RecentList RecentBooks;
extern int WindowPlacementMode;

// --- Price lists: article editor, parameters, selection, search ---------------------------
extern bool AutoShortDescription;       // "crea descr. ridotta" of the article editor
extern bool CarryLastArticleData;       // "Riportare i dati dell’ultimo articolo inserito"
extern bool AutoNumberArticleCodes;     // "Inizializzare i codici articolo"
extern bool JustifyDescriptions;        // descriptions justified before they are shown
extern bool AdvancedSearchOnly;         // "utilizza solo la Ricerca Avanzata"; off at every start
extern bool ReturnToSelection;          // "passa a Selezion Articoli"
extern bool ListFullDescription;        // "Visualizza descrizione intera"
extern bool PickSingleArticle;          // "Seleziona un solo articolo"
extern bool ListLowerCaseDescriptions;  // "Descrizioni in minuscolo"
extern bool ListAllData;                // "Visualizza tutti i dati"
extern bool GroupSingleClick;           // search groups: select an entry with a single click
extern QString LastImportSettingsName;  // delimited-text import settings file last used
extern int ArticlePrintMargin;          // " Margine sinistro "
extern int ArticlePrintDescription;     // 0 "intera", 1 "ridotta"
extern QString ArticlePrintFields;      // one "S"/"N" per column; blank means "SNSS"
extern QString ArticleListColumnKinds;  // column choice of the selection window's print
extern QString MultiListColumnKinds;    // column choice of the print across price lists

// --- Document editors ---------------------------------------------------------------------
extern bool ShowFullDescription;  // bill and book editors show full descriptions
// Last column fitted by "Ottimizza larghezza colonne" (each editor puts its own minimum).
extern int BillLastFittedColumn;
extern int BookLastFittedColumn;
extern int RebarLastFittedColumn;
// "Larghezza colonne auto".
extern bool BillAutoColumnWidths;
extern bool BookAutoColumnWidths;
extern bool RebarAutoColumnWidths;
// Column choices of "Stampa Tabella": the bill editor, the book and rebar editors (shared),
// the progress-statement summary.
extern QString BillTableColumnKinds;
extern QString BookTableColumnKinds;
extern QString ProgressSummaryColumnKinds;
extern int ChartLabelLength;  // characters of chart labels

// --- Works accounting: work order and time-and-materials list -----------------------------
extern double WorkOrderOrdinaryFrom;  // "Lavoro ordinario dalle ore"
extern double WorkOrderOrdinaryTo;    // its "alle ore"
extern double WorkOrderLunchFrom;     // "Pausa pranzo dalle ore"
extern double WorkOrderLunchTo;       // its "alle ore"
extern double HoursPerDay;            // "Max ore in un giorno"
extern bool WorkOrderAutoHours;       // "Ricalcolo automatico ore"
extern int WorkOrderPanelHeight;      // upper panel in pixels (at least 90 when applied)
// Default texts of the "Dati" grid of the work order: six rows of three columns.
extern std::array<std::array<QString, 3>, 6> WorkOrderDataTexts;
// Eight custom data fields: label and text.
extern std::array<QString, 8> CustomFieldLabels;
extern std::array<QString, 8> CustomFieldTexts;
extern bool TimeListNetOfOvertime;  // "Calcolare il lavoro ordinario al netto dello straordinario"
extern bool
    TimeListShowStaffNames;     // "Visualizzare il Nome del Personale nel lavoro Straordinario o Festivo"
extern bool MonthWindowOnList;  // month window opens on "Elenco" (else "Mese/Anno")

// Print options of the work order and of the time-and-materials list.
struct SheetPrintOptions {
    int LeftMargin = 6;        // "Margine Sx"
    int RightMargin = 6;       // "Margine Dx"
    int TopMargin = 10;        // "Margine Superiore"
    int BottomMargin = 10;     // "Margine Inferiore"
    int Copies = 1;            // "N. copie"
    int LineColour = 32768;    // "Colore linee" (green)
    int TextColour = 0;        // "Colore testo"
    double LineSpacing = 1.1;  // "Interlinea"
    int BlockSpacing = 2;      // "Spazio fra i blocchi"
    int ScreenFontSize = 9;    // font size "video"
    int Orientation = 0;       // 0 "Verticale", 1 "Orizzontale"
    int PrinterFontSize = 10;  // font size "stampante"
    bool operator==(const SheetPrintOptions&) const = default;
};
extern SheetPrintOptions WorkOrderPrint;
extern SheetPrintOptions TimeListPrint;

// --- Site cost book -----------------------------------------------------------------------
extern bool CostCodesByDescription;   // cost codes sorted by description
extern bool CostCopyCodeDescription;  // code description copied into blank annotations
extern bool CostSheetLocked;          // monthly sheet opens read-only
extern bool UseDefaultCostCodes;
extern int CostChartLabels;  // 0 codes, 1 full descriptions, 2 cut descriptions
extern double CostAnalysisDivisor;
extern bool CostAnalysisDivide;  // "Dividere gli importi per il valore"
extern bool CostHighlightRows;   // monthly-sheet rows coloured
// Column choices of the reports of the monthly sheet, monthly balances, cost search,
// balance sheet, cost analysis and work schedule.
extern std::array<QString, 6> CostReportColumnKinds;

// --- Printing and export ------------------------------------------------------------------
struct TextReportOptions {
    int PortraitWidth = 210;      // "Larghezza foglio mm"; 10 or less means 210
    int LineSpacing = 1;          // "Interlinea"; above 300 means 1
    bool HorizontalRule = false;  // "Riga separatrice orizzontale"
    bool TruncateWords = false;   // "Troncare le parole"
    bool VerticalRule = false;    // "Riga separatrice verticale"
    bool MinimiseWidth = false;   // "Minimizza Larghezza"
    int LandscapeWidth = 297;     // 10 or less means 297
    int ExtraLines = 1;           // "Righe aggiuntive" (0: long data are not split)
    bool operator==(const TextReportOptions&) const = default;
};
extern TextReportOptions TextReport;
extern int TextReportFontSize;          // below 4 means 9
extern QString ReportRendererChoices;     // one "S"/"N" per report number
extern QString LastExportSettingsName;  // export settings of report tables last used
extern bool AccountingPrintAllItems;    // "Stampa tutte le voci"
extern bool BillPrintCover;             // "Copertina" of the bill print dialog
extern bool AccountingPrintCover;       // "Copertina" of the accounting print dialog
// Export to text.
extern bool ExportFixedWidth;        // "Riga testo dell'archivio su disco"
extern bool ExportFieldNames;        // "Esportare anche i nomi dei campi"
extern bool ExportSameFileName;      // "Utilizza sempre lo stesso nome file"
extern qint64 ExportFieldDelimiter;  // " Delimitatore di campo " item (2 the tab)
extern qint64 ExportTextQualifier;   // " Separatore di testo " item
extern QString ExportColumnKinds;    // blank means "SSSSSSSSSSS"
extern QString ExportFolder;
extern QString ExportFileName;  // kept only with ExportSameFileName

// --- Application core ---------------------------------------------------------------------
extern bool CalculatorScientific;            // "scientifica"
extern int CalculatorDecimals;               // "decimali " (on when above 0)
extern std::array<qint32, 3> BackupLastDay;  // packed date of the last backup into folders 1-3
// Page model of each cover slot: slot k is CoverModelNames[k - 1], k = 1 to 19.
constexpr int kCoverSlots = 19;
extern std::array<QString, kCoverSlots> CoverModelNames;
extern bool FileDialogMode;     // standard file dialogs instead of the own list
extern int ConfigListFontSize;  // configuration list font (6 to 32, else 10)
extern bool Reserved156;        // read and written back; no other use

// The globals declared here to their start-of-run defaults (documents, access control and
// price-list parameters are left to their owners' resets).
void ResetLastSessionState();
// Every value of the last-use file to its default, the document paths included
// ("Esempio 1" of the documents folder), CostSiteFile empty and the default cover models.
void SetLastSessionDefaults();
// Defaults, then "UltimaSL.DAT" of the data folder (a missing file keeps the defaults
// silently; numbers that don't parse, or lie beyond what the program computes with, are
// reported once, the latter keeping their defaults). AdvancedSearchOnly ends up off.
void LoadLastSession();
// Writes "UltimaSL.DAT" through a temporary file; a failure is reported by name and leaves
// the previous file whole.
bool SaveLastSession();
// The lines SaveLastSession writes for the current values.
QStringList LastSessionLines();

// which: 0 the estimating slots (1-10), 1 all, 2 the accounting slots (11-19).
void SetDefaultCoverModelNames(int which);

// --- Column widths of the document editors ------------------------------------------------
inline constexpr int kColumnWidthCount = 31;
// Editors: 11 bill of quantities, 25 measurement book, 34 rebar schedule.
inline constexpr int kBillEditorNumber = 11;
inline constexpr int kBookEditorNumber = 25;
inline constexpr int kRebarEditorNumber = 34;
// The widths of the grid being sized, shared by the three editors.
extern std::array<qint32, kColumnWidthCount> ColumnWidths;
void ClearColumnWidths();
// "LarCol" + number + ".DAT".
QString ColumnWidthsFileName(int editorNumber);
// True when the file was read; false (every width 0) when there is none. A width that doesn't
// parse or lies outside 0 to 99999 stays 0 and is reported.
bool LoadColumnWidths(int editorNumber);
// Writes the 31 widths (zeros as "0"); a failure is reported by name.
bool SaveColumnWidths(int editorNumber);

// --- Data folders used --------------------------------------------------------------------
// "CartelleDati.DAT" in the data folder: the data folders this program ran in, one a line,
// the latest first (five at most). It moves with the data folder, so a moved or copied
// program knows where its working folder was.
inline constexpr char DataFolderHistoryFileName[] = "CartelleDati.DAT";
inline constexpr int kDataFolderHistoryCount = 5;
// EarlierDataFolders := the folders of the file but the present data folder (none without
// the file).
void LoadDataFolderHistory();
// Puts the present data folder at the head of the file when it is not there yet. False when
// the file could not be written (not reported: the next start tries again).
bool RecordDataFolder();

// --- Files --------------------------------------------------------------------------------
// Lines of a text file; 0 when it can't be opened.
qint64 CountFileLines(const QString& path);
// Copies source over target, with the source's modification time, as the system's file copy
// does; the target stays as it was when the copy fails (error says why).
bool CopyFileOverwrite(const QString& source, const QString& target, QString* error = nullptr);

}  // namespace quib
