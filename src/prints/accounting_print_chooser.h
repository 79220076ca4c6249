#pragma once
// The chooser of the measurement book's documents (TForm48 "Stampa - <book>") and the choice of
// the SAL to print (TForm31 "Selezionare SAL"), without their windows: what each shows for the
// state of its controls, and what their buttons do. The chooser sets the kind (item + 30) and the
// print in hand (CurrentSalNumber, DefinitivePrint, FinalSal, AccountingPrintAllItems) and hands
// over to the kind's print; it stays open after each print until "Chiudi".
#include "accounting/hooks.h"
#include "core/text_grid.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>

namespace quib {

// The item chosen last (0 at start-up); not stored in any file.
extern int LastAccountingPrintItem;

inline constexpr int AccountingPrintKindBase = 30;
inline constexpr int AccountingPrintItemCount = 9;
enum AccountingPrintItem {
    BookPrintItem = 0,          // "Libretto delle misure"
    SalPrintItem = 1,           // "Stato di avanzamento dei lavori"
    CertificatePrintItem = 2,   // "Certificato di pagamento"
    RegisterPrintItem = 3,      // "Registro di contabilità"
    RegisterSummaryItem = 4,    // "Sommario del registro"
    StampSheetsItem = 5,        // "Fogli da vidimare"
};

QStringList AccountingPrintItems();
// "Stampa - " + the book's display name.
QString AccountingChooserCaption();
inline constexpr char AccountingChooserHelpPage[] = "contabilita\\stampe_contabilita.html";

// The controls of TForm48 that decide what it shows and prints.
struct AccountingChooserState {
    int Item = 0;
    int Sal = 1;              // "SAL"
    bool Definitive = false;  // "Stampa definitiva"
    bool Final = false;       // "SAL Finale" / "Rata Finale"
    bool AllItems = false;    // "Stampa tutte le voci"
    // The document and SAL whose definitive print was last warned about (0: none), so that
    // the warning comes once while "Stampa definitiva" stays ticked.
    int WarnedDefinitive = 0;
};

// The boxes of " Stampe definitive effettuate: " in the windows' order: book, SAL, certificate,
// register.
using PrintedFlags = std::array<bool, 4>;
PrintedFlags SalPrintedFlags(int sal);

// What TForm48 shows for a state.
struct AccountingChooserView {
    bool SettingsShown = true;  // "&Dati st."
    bool PreviewShown = true;   // "&Anteprima"
    bool SalPanelShown = true;  // the SAL panel and " Stampe definitive effettuate: "
    bool FinalShown = false;
    QString FinalCaption;  // "SAL Finale" or "Rata Finale"
    QString FinalHint;
    bool AllItemsShown = false;  // "Stampa tutte le voci"
    QString Period1, Period2;    // the period line
    PrintedFlags Printed{};
};
AccountingChooserView AccountingChooserViewOf(const AccountingChooserState& state);

// The two labels saying which book rows SAL n covers; allItems: every row up to its date.
std::array<QString, 2> SalPeriodLines(int sal, bool allItems);
// The period line of the chooser: the rows the chosen document takes. The book, the
// certificate and the register take SAL n's period, the SAL its period or (SAL 1, "Stampa
// tutte le voci") every row up to its date, the register summary every row up to its date, the
// summaries by category the whole book; "Fogli da vidimare" no row.
std::array<QString, 2> AccountingPeriodLines(const AccountingChooserState& state);

// "Stampa definitiva" ticked, or the document or the SAL changed while it is: "ATTENZIONE:
// stampa definitiva già effettuata" when that document of that SAL is already printed
// definitively (book, SAL, certificate, register), once for each document and SAL while the
// box stays ticked; shownAlready records a warning given elsewhere ("Dati SAL"). True when
// the document is already printed definitively.
bool CheckChooserDefinitiveDone(AccountingChooserState& state, bool shownAlready = false);

// The state TForm48 opens with: the remembered item, the last dated SAL, boxes unticked,
// "Stampa tutte le voci" as the last run left it.
AccountingChooserState OpenAccountingChooserState();

// CurrentSalNumber, DefinitivePrint, FinalSal, AccountingPrintAllItems from the chooser.
void StoreAccountingChoice(const AccountingChooserState& state);
// PrintDocumentKind := item + 30 (remembered), then the print of the kind in the mode
// (PrintSettingsMode). A definitive print of a SAL without a date is refused. Before the book,
// the SAL, the register or its summary of SAL n, the recorded SALs up to n whose figures the
// book no longer gives are named in one warning (SalRecordMismatches; not SAL n itself when
// its SAL is being printed definitively); the certificate's composer says it for its own.
void DispatchAccountingPrint(const AccountingChooserState& state, int mode);

// Shown by ShowAccountingPrintChooser (accounting/hooks.h), which the window installs itself
// behind; when it closes its "Stampa tutte le voci" is kept (the window calls
// CloseAccountingChooser).
void CloseAccountingChooser(const AccountingChooserState& state);

// --- TForm31 "Selezionare SAL" -----------------------------------------------------------------

enum SalChoiceColumn {
    SalChoiceNumberColumn = 0,  // "N."
    SalChoiceDateColumn,        // "data SAL"
    SalChoiceCertDateColumn,    // "data Certificato"
    SalChoiceTotalColumn,       // "totale SAL"
    SalChoiceCertificateColumn, // "tot. Certificato"
    SalChoiceColumnCount
};
inline constexpr char SalChoiceHelpPage[] = "contabilita\\scelta_sal_stampa.html";
inline constexpr char DefinitiveDoneWarning[] = "ATTENZIONE: stampa definitiva già effettuata";
inline constexpr int SalChoiceReportNumber = 7;

struct SalChoiceState {
    int Kind = 0;  // the kind it was opened for
    QString Caption;
    bool DefinitiveShown = false;  // "Stampa definitiva"
    bool FinalShown = false;       // "Stampa finale"
    bool BookNumberShown = false;  // "Libretto N°"
    TextGrid Table;                // SalChoiceColumnCount columns, rows 0..50
    int Row = 1;                   // the SAL selected
    bool Definitive = false;
    bool Final = false;
    QString BookNumber;
    QString Period1, Period2;
    PrintedFlags Printed{};
};

// "Selezionare SAL per la stampa " + "del Libretto", "del Certificato" ... by the kind.
QString SalChoiceCaption(int kind);
// The window's state for a kind: works data loaded, table filled, row 1 (moved to the last
// dated SAL when beyond it) with its labels.
SalChoiceState OpenSalChoice(int kind);
// The table from the SAL table.
void FillSalChoiceTable(SalChoiceState& state);
// A row chosen (a click): labels, book number, flags, then the warning check.
void SalChoiceRowSelected(SalChoiceState& state, int row);
// "ATTENZIONE: stampa definitiva già effettuata" when "Stampa definitiva" is ticked and the
// kind's flag is set for the selected SAL. True when it was shown.
bool CheckDefinitiveDone(const SalChoiceState& state);
// "Dati ...": the contract data window on the book, then the table again.
void SalChoiceEditData(SalChoiceState& state);
// "OK": DefinitivePrint and FinalSal from the boxes, the book number stored (and the works
// data saved) on a definitive print. The chosen SAL, or 0 when the window must stay open (a
// book number that does not read, a definitive print of a SAL without a date).
int ConfirmSalChoice(SalChoiceState& state);
// "Stampa Tabella": the table as report 7.
void PrintSalChoiceTable(SalChoiceState& state);

// Shows TForm31 for the kind; the chosen SAL, 0 when cancelled.
int ChooseSalToPrint(int kind);
using SalChoiceWindowFn = std::function<int(SalChoiceState&)>;
void SetSalChoiceWindow(SalChoiceWindowFn window);

void ResetAccountingChooserState();

}  // namespace quib
