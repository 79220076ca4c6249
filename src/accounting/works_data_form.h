#pragma once
// The contract-data window "Dati" as texts: what each of its fields, grids and boxes shows and
// the rules of its commands, so that everything runs without a screen. The window
// (accounting/ui) shows this state and calls these routines on each event.
//
// The job's data stay in the globals (accounting_state.h) and WorksPage (works_data.h): the
// window is filled from them when it opens and writes into them only on "OK", which also saves
// the works data file. "Annulla" leaves the job's data as they were before the window opened.
#include "accounting/accounting_state.h"
#include "accounting/works_data.h"
#include "core/dates.h"
#include "core/text_grid.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>

namespace quib {

class ConfigSetReader;

inline constexpr int WorksDataAccountingSide = 1;  // every page, the book's data
inline constexpr int WorksDataEstimatingSide = 0;  // general pages, the bill's data

// The pages, numbered as "Cancella" knows them.
enum WorksDataPage {
    GeneralPage = 1,  // "Generali"
    ContractsPage,    // "Contratti"
    DatesPage,        // "  Date  "
    VariousPage,      // "   Vari    "
    SalPage,          // "SAL e Certif."
    CustomPage,       // "Personalizzabili"
    NotesPage,        // "Appunti"
};
inline constexpr int WorksDataPageCount = 7;
QString WorksDataPageCaption(int page);
// The estimating side shows only "Generali", "Personalizzabili" and "Appunti".
bool WorksDataPageShown(int page, int mode);

inline constexpr char WorksDataHelpPage[] = "contabilita\\dati_contabilita.html";
inline constexpr char WorksConfigurationExt[] = "~09";

// The acts grid: a heading row and the acts of submission 1 to 4.
enum ActsGridColumn {
    ActNumberColumn = 0,
    ActNumRepColumn,   // "N.Rep."
    ActDateColumn,     // "Data"
    ActAmountColumn,   // "Importo"
    ActPlaceColumn,    // "Luogo Registrazione"
    ActRegDateColumn,  // "Data Reg"
    ActRegNumColumn,   // "Num.Reg"
    ActSeriesColumn,   // "Serie"
    ActsGridColumnCount
};

// "Altre date:": a heading row and rows 1 to 15.
enum OtherDatesColumn {
    OtherDateNumberColumn = 0,
    OtherDateDescriptionColumn,
    OtherDateDateColumn,
    OtherDatesColumnCount
};

// "Personalizzabili": 60 rows, no heading row.
enum CustomFieldsColumn { CustomNameColumn = 0, CustomValueColumn, CustomFieldsColumnCount };

// The SAL grid: a heading row and SAL 1 to 50; the first two columns do not scroll.
enum SalGridColumn {
    SalNumberColumn = 0,       // "N."
    SalSpanColumn,             // the unit's name: span to the next SAL
    SalDateColumn,             // "data SAL"
    SalCertificateDateColumn,  // "data Certificato"
    SalGrossColumn,            // "Lordo SAL"
    SalNetColumn,              // "Netto SAL" (computed, never stored)
    SalCertificateColumn,      // "Certificato"
    SalGuaranteeColumn,        // "Ritenuta Garanzia"
    SalPolicyColumn,           // "N. Polizza"
    SalPolicyDateColumn,       // "data Polizza"
    SalBookColumn,             // "N.libr"
    SalSafetyColumn,           // "Sicurezza"
    SalLabourPercentColumn,    // "% Manodopera"
    SalLabourColumn,           // "Manodopera"
    SalGridColumnCount
};

// "Somme e Ritenute" of the SAL shown: a heading row and rows 1 to 12.
enum SalSumsColumn {
    SumNumberColumn = 0,
    SumDescriptionColumn,
    SumAmountColumn,
    SumKindColumn,
    SalSumsColumnCount
};

// The boxes of " Stampe definitive effettuate: ", in the window's order.
enum PrintedFlagBox {
    PrintedBookBox = 0,
    PrintedSalBox,
    PrintedCertificateBox,
    PrintedRegisterBox,
    PrintedBoxCount
};

// The "Somme e Ritenute" texts and printed flags of one SAL while the window is open.
struct SalSumsTexts {
    std::array<QString, SalSumRowCount> Description;
    std::array<QString, SalSumRowCount> Amount;
    std::array<QString, SalSumRowCount> Kind;  // "S" or "R" as typed
    std::array<bool, PrintedBoxCount> Printed{};
};

struct WorksFormState {
    int Mode = WorksDataAccountingSide;
    QString Caption;  // "Dati " + the document
    // Caption and value text of each field of WorksFields (a memo's lines joined by "\n";
    // a field showing a global holds its text here).
    std::array<QString, WorksFieldCount> Captions;
    std::array<QString, WorksFieldCount> Values;
    // Which value controls show (set by UpdateFieldVisibility only).
    std::array<bool, WorksFieldCount> Visible{};
    bool SignButtonsVisible = true;     // "Aumento", "Ribasso" follow d38
    bool VatBoxVisible = true;          // "Riporta IVA" follows d39
    std::array<bool, 3> SpanVisible{};  // the three span labels
    bool CalculateVisible = true;       // "Calcola"

    bool Increase = true;                 // "Aumento" ticked, else "Ribasso"
    bool ShowVat = false;                 // "Riporta IVA"
    QString RoundingStepText;             // " Arrotonda certificato alle "
    bool ShowRounding = false;            // "Riporta nel certificato"
    int Signer = SignerProcedureManager;  // " Firma sui documenti "
    QString JobNote;                      // d97
    int DateSpanUnit = SpanInDays;        // " Calcolo in ... "
    std::array<QString, 3> SpanTexts;     // d61-d63, d62-d64, d62-d65
    QString Notes;                        // "Appunti"

    TextGrid Acts;        // ActsGridColumnCount columns, rows 0..4
    TextGrid OtherDates;  // OtherDatesColumnCount columns, rows 0..15
    TextGrid Custom;      // 2 columns, rows 0..59, no heading
    TextGrid Sal;         // SalGridColumnCount columns, rows 0..50; its current cell is the grid's
    TextGrid Sums;        // the "Somme e Ritenute" of SAL ShownSal
    std::array<SalSumsTexts, SalCount> SalSums;   // SAL n at n - 1; the one shown lives in Sums
    std::array<bool, PrintedBoxCount> Printed{};  // the boxes of SAL ShownSal
    int ShownSal = 1;                             // the SAL whose "Somme e Ritenute" and flags are shown

    bool HeaderButtonShown = false;  // "Riporta intestazione"
    // The hidden option "Consentire la modifica dei Nomi Campi": kept in configurations, never
    // offered, so custom names change only through a double click.
    bool NamesEditable = false;

    // Kept for the run.
    int Page = GeneralPage;             // the page last shown
    bool AccountingOpened = false;      // "Generali" comes first on the first opening only
    bool PrintedFlagsEditable = false;  // "modifica"

    bool Result = false;  // closed by "OK" with the data stored and saved

    WorksFormState();
};

// The state of the run's window.
extern WorksFormState WorksForm;
// A new run's state.
void ResetWorksForm();

// --- The job's data as a whole ---------------------------------------------------------------

struct WorksDataSnapshot {
    OneBasedArray<TRecSAL, SalCount> Sal;
    RContratti Main;
    OneBasedArray<RContratti, SubmissionActCount> Acts;
    double Advance = 0, Variation = 0, Vat = 0, RoundingStep = 0;
    bool ShowVat = false, ShowRounding = false;
    QString PolicyNumber, PolicyDate, PolicyStart, PolicyPlace, Certifies;
    int Signer = 0;
    WorksPageValues Page;
    friend bool operator==(const WorksDataSnapshot&, const WorksDataSnapshot&) = default;
};
WorksDataSnapshot TakeWorksData();
void RestoreWorksData(const WorksDataSnapshot& snapshot);

// --- Filling and storing ---------------------------------------------------------------------

// The job's data into the window: captions, values, boxes, grids, the SAL page (the first SAL
// current and shown) and the date spans.
void ShowWorksDataInForm(WorksFormState& form);
// Each value control shows unless its caption is "[...]"; the controls that go with d38, d39,
// the spans and "Calcola" follow their fields.
void UpdateFieldVisibility(WorksFormState& form);
// The window into the job's data (with store) or only checked (without). Every number and
// date that does not read is listed by field ("Importo contratto: "12a"") and, when storing,
// keeps the value it had: nothing is stored as 0 for a bad text.
QStringList StoreWorksDataFromForm(WorksFormState& form, bool store);
// "OK": the numbers and dates checked first; when some do not read the user chooses between
// going back to correct them (false) and keeping their previous values. Then the data are
// stored and the works data file written; a failed write puts the data back as they were and
// leaves the window open (false).
bool ConfirmWorksDataForm(WorksFormState& form);

// --- Commands --------------------------------------------------------------------------------

// "Cancella" on the page in front (after the question): the values of that page.
void ClearCurrentWorksPage(WorksFormState& form);
void ClearWorksFormPage(WorksFormState& form, int page);
// "Default" (after the question): the default captions, then the visibility.
void RestoreDefaultCaptions(WorksFormState& form);
// "Riporta intestazione": d01 := the user's header lines up to the last one not blank.
void CopyUserHeaderLines(WorksFormState& form);
// "Copia da": another book's works data into the window only; "OK" makes them this job's.
// False when nothing was chosen or the other book has no works data (said).
bool CopyWorksDataFromBook(WorksFormState& form);
// A double click on the caption of field i: the caption asked again ("[...]" hides it).
bool RenameWorksField(WorksFormState& form, int i);
// A double click on custom field row (0-based): its name asked again.
bool RenameCustomField(WorksFormState& form, int row);

// A field left, or Enter or Tab pressed in it (byKey): dates and amounts are written again;
// the dates of the page "Date" recompute the spans; Enter or Tab in d67 computes d68.
void WorksFieldLeft(WorksFormState& form, int i, bool byKey);
// " Arrotonda certificato alle " left.
void RoundingStepLeft(WorksFormState& form);
// "Aumento" or "Ribasso" clicked.
void VariationSignClicked(WorksFormState& form, bool increase);
// Enter or Tab in a cell of the acts grid or of "Altre date" (grid rows from 1).
void ActsGridEnter(WorksFormState& form, int row, int column);
void OtherDatesGridEnter(WorksFormState& form, int row, int column);

// A date text read as typed: a blank one is no date; false when it is no real date.
bool TryParseDateText(const QString& text, DateParts& date);
// A typed date written again; a text that is no date stays and is reported.
QString NormalizeDateField(const QString& text);

// --- Named configurations "~09" --------------------------------------------------------------

QStringList WorksConfigurationLines(const WorksFormState& form);
// Captions, values, boxes and memos from a configuration (not the grids, not the visibility).
void ReadWorksConfiguration(WorksFormState& form, ConfigSetReader& reader);
// Through the configuration window; false when nothing was chosen or written.
bool SaveWorksDataConfiguration(WorksFormState& form);
bool LoadWorksDataConfiguration(WorksFormState& form);

// --- Texts of the job's data ------------------------------------------------------------------

// The text a field of kind Global shows (field i of WorksFields): its global written as the
// window writes it; blank for the other kinds.
QString GlobalFieldText(int i);
// The sentence naming a contract or an act: caption + " N. " NumRep " del " Data " registrato
// a " RegLuogo " il " RegData, then " N. " RegNum and " serie " Serie when not blank; blank
// when NumRep and Data are both blank.
QString ContractSentence(const QString& caption, const RContratti& contract);

// --- The signer ------------------------------------------------------------------------------

// The title of the signer in capitals ("DIRETTORE DEI LAVORI"); with the article "L'" for the
// chief engineer, "IL " for the others. SignerRole is clamped to 0..2 first and kept so.
QString GetSignerTitle(bool withArticle);

// --- Opening ---------------------------------------------------------------------------------

// The window: shows the state modally; true when it closed with "OK" (form.Result set by
// ConfirmWorksDataForm). The program installs it; without it nothing is shown.
using WorksDataWindowFn = std::function<bool(WorksFormState&)>;
void SetWorksDataWindow(WorksDataWindowFn window);

// Loads the job's works data and shows the window: mode WorksDataAccountingSide on the book
// (BookFile), any other on the bill (BillFile standing in for BookFile while it shows). Typed
// numbers may be formulas meanwhile. True when closed with "OK" (data stored and saved);
// otherwise the job's data in memory are what they were before.
bool ShowWorksDataForm(int mode);

}  // namespace quib
