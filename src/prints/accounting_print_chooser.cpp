/*
 * Turns the choices made for an accounting print into the globals that the print run reads, and
 * works out the texts, flags and warnings shown for them. The chooser's path runs through
 * DispatchAccountingPrint, which fixes PrintDocumentKind and hands over to one function per kind;
 * the SAL documents store their choice there before any dialog opens. The SAL table's path is
 * separate: OpenSalChoice loads the works data, fills the table and selects a row, and
 * ConfirmSalChoice returns the SAL to its caller instead of setting CurrentSalNumber. Both read
 * the dates and printed flags from the shared SalTable, so it must be loaded first.
 */
#include "prints/accounting_print_chooser.h"

#include "prints/accounting_print.h"
#include "prints/print_settings.h"

#include "accounting/accounting_state.h"
#include "accounting/payment_certificate.h"
#include "accounting/sal_records.h"
#include "accounting/works_data_file.h"
#include "accounting/works_data_form.h"
#include "core/dates.h"
#include "core/dialogs.h"
#include "core/documents.h"
#include "core/last_session.h"
#include "core/paths.h"
#include "core/rounding.h"
#include "core/settings.h"
#include "core/text.h"
#include "estimating/book_rows.h"
#include "printing/grid_print_service.h"
#include "printing/print_kinds.h"
#include "printing/stamp_sheets.h"

namespace quib {

// Changes only when a print is dispatched: closing the chooser without printing leaves the
// remembered item as it was.
int LastAccountingPrintItem = 0;

namespace {

SalChoiceWindowFn g_salChoiceWindow;

const QString kAccountingSalUndated = QStringLiteral("Data del SAL da definire");

// Blank both for a number outside 1 to SalCount and for a SAL whose day and month are both 0; the
// year alone does not make a date.
QString AccountingSalDateText(int n) {
    if (n < 1 || n > SalCount) return QString();
    const TRecSAL& sal = SalTable[n];
    return sal.SGG == 0 && sal.SMM == 0 ? QString() : DateToText(sal.SGG, sal.SMM, sal.SAA);
}

bool IsSalNumber(int n) { return n >= 1 && n <= SalCount; }

// Whether the document of the kind (30 to 33) is printed definitively for SAL n.
bool DefinitivePrintDone(int kind, int n) {
    // SalTable counts from 1, so a selection of 0 must be turned away before the table is indexed.
    if (!IsSalNumber(n)) return false;
    const TRecSAL& sal = SalTable[n];
    switch (kind) {
    case 30: return sal.StampatoLmis;
    case 31: return sal.StampatoDsal;
    case 32: return sal.StampatoCpag;
    case 33: return sal.StampatoRcon;
    default: return false;
    }
}

// The print in hand of a SAL document: stored, unless a definitive print is asked of a SAL
// that has no date yet (it would be recorded against no period). True when the print may go on.
bool StoreSalPrintChoice(const AccountingChooserState& state) {
    // A refusal here comes before anything is stored, so the SAL and the boxes of the previous
    // print stay in the globals, although PrintDocumentKind has already moved on.
    if (state.Definitive && (!IsSalNumber(state.Sal) || !IsSalDated(SalTable[state.Sal]))) {
        ErrorBox(kAccountingSalUndated);
        return false;
    }
    StoreAccountingChoice(state);
    // A trial print with SAL 0 passes the date check above, is stored, and is stopped here without
    // a message.
    return CurrentSalNumber > 0;
}

void AccountingPrintNotBuilt() { InfoBox(QString::fromUtf8(kNotYetAvailable)); }

// --- The prints of each kind, one place each ----------------------------------------------

// Kinds 30, 31, 33, 34: the book, the SAL, the register and its summary go to the accounting
// settings dialog in the mode.
void PrintSalDocument(const AccountingChooserState& state, int mode) {
    if (!StoreSalPrintChoice(state)) return;
    // The covers and the certificates rest on what the SALs recorded: a record the book no
    // longer matches is said once per print, and the print goes on. A definitive SAL print is
    // about to record its own SAL afresh.
    const int recording = state.Definitive && PrintDocumentKind == 31 ? state.Sal : 0;
    // Passing 0 as the second argument leaves no SAL out. A definitive SAL print of SAL 4 passes 4
    // twice, so its own old record raises no warning; a trial print passes 4 and 0.
    const QStringList mismatches = SalRecordMismatches(state.Sal, recording);
    if (!mismatches.isEmpty()) WarningBox(mismatches.join(QLatin1Char('\n')));
    if (AccountingPrintKindBuilt(PrintDocumentKind))
        ShowAccountingPrintSettings(mode);
    else
        AccountingPrintNotBuilt();
}

// Kind 32: the certificate is composed first; only a confirmed composer goes on to the
// certificate's settings dialog in the mode.
void PrintCertificate(const AccountingChooserState& state, int mode) {
    // The choice is stored first so that the composer opens with CurrentSalNumber already on the
    // chosen SAL.
    if (!StoreSalPrintChoice(state)) return;
    if (!ShowCertificateComposer()) return;
    ShowCertificatePrintSettings(mode);
}

// Kind 35: the sheets to stamp, whatever the mode.
void PrintStampSheets() { ShowStampSheetsDialog(); }

// Kinds 36 to 38: the summaries, with the print in hand as the last SAL print left it.
void PrintAccountingSummary(int mode) { ShowSummaryPrintSettings(mode, false); }

}  // namespace

// The order is the numbering: an item's position plus 30 is its print kind, so "Registro di
// contabilità" at 3 gives 33. Moving or inserting an entry means changing the enum, the item count
// and the dispatch with it.
QStringList AccountingPrintItems() {
    return {QStringLiteral("Libretto delle misure"),   QStringLiteral("Stato di avanzamento dei lavori"),
            QStringLiteral("Certificato di pagamento"), QStringLiteral("Registro di contabilità"),
            QStringLiteral("Sommario del registro"),    QStringLiteral("Fogli da vidimare"),
            QStringLiteral("Riepilogo corpi d'opera"),  QStringLiteral("Riepilogo x categorie"),
            QStringLiteral("Riepilogo x sub-categorie")};
}

QString AccountingChooserCaption() { return QStringLiteral("Stampa - ") + DisplayFileName(BookFile); }

// The order of the four flags is the order of kinds 30 to 33, the same pairing DefinitivePrintDone
// uses; a number outside the table gives four false flags.
PrintedFlags SalPrintedFlags(int n) {
    if (!IsSalNumber(n)) return {};
    const TRecSAL& sal = SalTable[n];
    return {sal.StampatoLmis, sal.StampatoDsal, sal.StampatoCpag, sal.StampatoRcon};
}

// The lower bound is exclusive and the upper one inclusive, so a row dated on a SAL's own day
// belongs to that SAL and not to the next.
std::array<QString, 2> SalPeriodLines(int n, bool allItems) {
    if (!IsSalNumber(n) || !IsSalDated(SalTable[n]))
        return {QStringLiteral("* * *  Data del SAL da definire  * * *"), QString()};
    const QString first = QStringLiteral("Verranno considerate le voci del Libretto delle Misure la cui data è");
    // The period as the prints take it: after the nearest dated SAL before n.
    const int previous = PreviousDatedSal(n);
    // With SAL 1 and SAL 3 dated and SAL 2 not, SAL 3 covers the rows after SAL 1's date. No
    // earlier dated SAL, or allItems, leaves only the upper bound.
    if (previous == 0 || allItems) return {first, QStringLiteral("precedente o uguale al ") + AccountingSalDateText(n)};
    return {first, QStringLiteral("successiva al ") + AccountingSalDateText(previous) +
                       QStringLiteral(" e precedente o uguale al ") + AccountingSalDateText(n)};
}

// The register summary passes true whatever the box says, and the book, certificate and register
// pass false, so AllItems affects the SAL document alone.
std::array<QString, 2> AccountingPeriodLines(const AccountingChooserState& state) {
    switch (state.Item) {
    case StampSheetsItem: return {};
    case SalPrintItem: return SalPeriodLines(state.Sal, state.AllItems);
    case RegisterSummaryItem: return SalPeriodLines(state.Sal, true);
    case BookPrintItem:
    case CertificatePrintItem:
    case RegisterPrintItem: return SalPeriodLines(state.Sal, false);
    // The summaries by work body, category and sub-category: every row, whatever its date.
    default: return {QStringLiteral("Verranno considerate tutte le voci del Libretto delle Misure"), QString()};
    }
}

// The result says whether the print is already done, not whether a message appeared, so a repeated
// call still returns true. Unticking the box clears the memory and lets the warning come again;
// moving to a document not yet printed keeps it, so coming back to the same one stays silent.
bool CheckChooserDefinitiveDone(AccountingChooserState& state, bool shownAlready) {
    const bool hasFlag = state.Item >= BookPrintItem && state.Item <= RegisterPrintItem;
    if (!state.Definitive || !hasFlag || !DefinitivePrintDone(AccountingPrintKindBase + state.Item, state.Sal)) {
        if (!state.Definitive) state.WarnedDefinitive = 0;
        return false;
    }
    // Packs document and SAL into one number: item 2 with SAL 7 gives 307. Adding 1 to the item
    // keeps the book's numbers clear of the bare SAL number, and the packing stays unique while
    // SAL numbers are below 100.
    const int warning = (state.Item + 1) * 100 + state.Sal;
    if (state.WarnedDefinitive == warning) return true;
    state.WarnedDefinitive = warning;
    if (!shownAlready) OkMessageBox(QString(), QString::fromUtf8(DefinitiveDoneWarning));
    return true;
}

AccountingChooserView AccountingChooserViewOf(const AccountingChooserState& state) {
    AccountingChooserView view;
    view.SettingsShown = view.PreviewShown = state.Item != StampSheetsItem;
    view.SalPanelShown = state.Item >= BookPrintItem && state.Item <= RegisterSummaryItem;
    view.FinalShown = state.Item == SalPrintItem || state.Item == CertificatePrintItem;
    if (state.Item == SalPrintItem) {
        view.FinalCaption = QStringLiteral("SAL Finale");
        view.FinalHint = QStringLiteral("Consente di specificare al programma che si tratta del SAL finale");
    } else if (state.Item == CertificatePrintItem) {
        view.FinalCaption = QStringLiteral("Rata Finale");
        view.FinalHint =
            QStringLiteral("Se spuntata non utilizza gli arrotondamenti ed inserisce \"ultima\" nella rata");
    }
    // SAL 1 has no earlier SAL to bound its period, so the box would change nothing there.
    view.AllItemsShown = state.Item == SalPrintItem && state.Sal > 1;
    const auto period = AccountingPeriodLines(state);
    view.Period1 = period[0];
    view.Period2 = period[1];
    view.Printed = SalPrintedFlags(state.Sal);
    return view;
}

AccountingChooserState OpenAccountingChooserState() {
    AccountingChooserState state;
    // A remembered item outside 0 to 8 falls back to the book, so the state starts on an item that
    // exists.
    state.Item = LastAccountingPrintItem >= 0 && LastAccountingPrintItem < AccountingPrintItemCount
                     ? LastAccountingPrintItem
                     : 0;
    state.Sal = FindLastSal();
    state.AllItems = AccountingPrintAllItems;
    return state;
}

// These four globals carry the choice to the print run, which is not passed the state:
// ComposeAccountingDocument reads DefinitivePrint to decide whether rows get stamped.
void StoreAccountingChoice(const AccountingChooserState& state) {
    CurrentSalNumber = state.Sal;
    DefinitivePrint = state.Definitive;
    FinalSal = state.Final;
    AccountingPrintAllItems = state.AllItems;
}

void DispatchAccountingPrint(const AccountingChooserState& state, int mode) {
    if (state.Item < 0 || state.Item >= AccountingPrintItemCount) return;
    const int kind = AccountingPrintKindBase + state.Item;
    // Set before the branch because PrintSalDocument reads it to pick the SAL being recorded and
    // to test whether the kind is built. Kinds 35 to 38 never store the state, so their boxes and
    // SAL do not reach the globals.
    PrintDocumentKind = kind;
    LastAccountingPrintItem = state.Item;
    switch (kind) {
    case 32: PrintCertificate(state, mode); break;
    case 35: PrintStampSheets(); break;
    case 36:
    case 37:
    case 38: PrintAccountingSummary(mode); break;
    default: PrintSalDocument(state, mode); break;  // 30, 31, 33, 34
    }
}

// Keeps this one box even when nothing was printed; the other choices reach the globals only
// through a SAL document's print.
void CloseAccountingChooser(const AccountingChooserState& state) { AccountingPrintAllItems = state.AllItems; }

// --- TForm31 ------------------------------------------------------------------------------------

QString SalChoiceCaption(int kind) {
    QString what;
    switch (kind) {
    case 30: what = QStringLiteral("del Libretto"); break;
    case 32: what = QStringLiteral("del Certificato"); break;
    case 33: what = QStringLiteral("del Regostro"); break;
    case 34: what = QStringLiteral("del Sommario"); break;
    default: break;
    }
    return QStringLiteral("Selezionare SAL per la stampa ") + what;
}

// Grid row n holds SAL n, with the headings in row 0, so the selected row serves directly as the
// SAL number elsewhere. The grid is replaced whole, which is why the current cell is set again at
// the end.
void FillSalChoiceTable(SalChoiceState& state) {
    TextGrid& table = state.Table;
    table = TextGrid(SalCount + 1, SalChoiceColumnCount);
    table.setCell(0, SalChoiceNumberColumn, QStringLiteral("N."));
    table.setCell(0, SalChoiceDateColumn, QStringLiteral("data SAL"));
    table.setCell(0, SalChoiceCertDateColumn, QStringLiteral("data Certificato"));
    table.setCell(0, SalChoiceTotalColumn, QStringLiteral("totale SAL"));
    table.setCell(0, SalChoiceCertificateColumn, QStringLiteral("tot. Certificato"));
    for (int n = 1; n <= SalCount; ++n) {
        const TRecSAL& sal = SalTable[n];
        table.setCell(n, SalChoiceNumberColumn, QString::number(n));
        table.setCell(n, SalChoiceDateColumn, AccountingSalDateText(n));
        table.setCell(n, SalChoiceCertDateColumn,
                      sal.EGG == 0 && sal.EMM == 0 ? QString() : DateToText(sal.EGG, sal.EMM, sal.EAA));
        // Formatting works on local copies, so the recorded amounts in SalTable keep their value
        // whatever rounding is applied for display.
        double total = sal.TotSAL2, certificate = sal.TOTCPG;
        table.setCell(n, SalChoiceTotalColumn, RoundAndFormat(total, Settings.RoundBookAmounts, true));
        table.setCell(n, SalChoiceCertificateColumn, RoundAndFormat(certificate, Settings.RoundBookAmounts, true));
    }
    // Only ever moves the selection up the table: row 12 with SAL 5 as the last becomes 5, while
    // row 2 stays. It is repeated on each fill because editing the works data can change which SAL
    // is last.
    if (state.Row > FindLastSal()) state.Row = FindLastSal();
    table.setCurrent(state.Row, 0);
}

// Keeps no memory of earlier warnings, unlike the chooser's check, so each selection of a finished
// SAL with the box ticked shows the message again.
bool CheckDefinitiveDone(const SalChoiceState& state) {
    if (!state.Definitive || !DefinitivePrintDone(state.Kind, state.Row)) return false;
    OkMessageBox(QString(), QString::fromUtf8(DefinitiveDoneWarning));
    return true;
}

// An invalid row, such as the heading row 0, leaves the state as it was. Otherwise the book number
// is overwritten from the SAL, so a typed number not yet confirmed is lost. The warning check
// comes last because it reads the row just set.
void SalChoiceRowSelected(SalChoiceState& state, int row) {
    if (!IsSalNumber(row)) return;
    state.Row = row;
    state.Table.setCurrent(row, state.Table.currentColumn);
    const auto period = SalPeriodLines(row, false);
    state.Period1 = period[0];
    state.Period2 = period[1];
    state.BookNumber = QString::number(SalTable[row].NumLibr);
    state.Printed = SalPrintedFlags(row);
    CheckDefinitiveDone(state);
}

// Loading comes first because the table and the last SAL are both taken from SalTable. The new
// state has Definitive unticked, so selecting the first row raises no warning.
SalChoiceState OpenSalChoice(int kind) {
    LoadWorksData();
    SalChoiceState state;
    state.Kind = kind;
    state.Caption = SalChoiceCaption(kind);
    state.DefinitiveShown = kind >= 30 && kind <= 33;
    state.FinalShown = kind == 31;
    state.BookNumberShown = kind == 30;
    FillSalChoiceTable(state);
    SalChoiceRowSelected(state, state.Row);
    return state;
}

void SalChoiceEditData(SalChoiceState& state) {
    ShowWorksDataForm(WorksDataAccountingSide);
    // Read again after the form closes so that the table, labels and flags rebuilt below follow
    // the saved works data.
    LoadWorksData();
    FillSalChoiceTable(state);
    SalChoiceRowSelected(state, state.Row);
}

// Every check that can return 0 comes before the two globals are set, so a refused confirmation
// leaves the previous DefinitivePrint and FinalSal in place.
int ConfirmSalChoice(SalChoiceState& state) {
    if (!IsSalNumber(state.Row)) return 0;
    TRecSAL& sal = SalTable[state.Row];
    if (state.Definitive && !IsSalDated(sal)) {
        ErrorBox(kAccountingSalUndated);
        return 0;
    }
    if (state.Definitive) {
        bool error = false;
        // Runs for every kind, though the number's box is shown for kind 30 only; elsewhere the
        // text is the one the row selection filled in from NumLibr, so it compares equal and
        // nothing is saved.
        const int book = TextToInt(TrimBlanks(state.BookNumber), error);
        if (error) {
            ErrorBox(QStringLiteral("Valore numerico errato"));
            return 0;
        }
        if (book != sal.NumLibr) {
            sal.NumLibr = book;
            SaveWorksData();
        }
    }
    DefinitivePrint = state.Definitive;
    FinalSal = state.Final;
    return state.Row;
}

// The number column is filled on every row, so it is left out of the search for the last filled
// row; including it would print the table down to SalCount.
void PrintSalChoiceTable(SalChoiceState& state) {
    PrintGrid(state.Table, SalChoiceReportNumber, 0, 0, 0,
              FindLastFilledGridRow(state.Table, SalChoiceDateColumn, SalChoiceTotalColumn), 0,
              ReportLeftAlignedColumns(SalChoiceReportNumber), ReportColumnFlags(SalChoiceReportNumber),
              state.Caption, QString(), QString());
}

// Without an installed window the answer is 0, the same as a cancelled choice, but the works data
// has already been loaded by then.
int ChooseSalToPrint(int kind) {
    SalChoiceState state = OpenSalChoice(kind);
    return g_salChoiceWindow ? g_salChoiceWindow(state) : 0;
}

void SetSalChoiceWindow(SalChoiceWindowFn window) { g_salChoiceWindow = std::move(window); }

void ResetAccountingChooserState() { LastAccountingPrintItem = 0; }

}  // namespace quib
