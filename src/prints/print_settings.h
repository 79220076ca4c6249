#pragma once
// The print-settings dialogs of the bill's documents without their widgets: the values of
// the dialog's controls (PrintSettingsForm), moved from the layout of the kind in hand
// (ShowLayoutInDialog) and back (StoreDialogInLayout), the buttons' effects, the named
// configurations and the flow of the default (D) and print-in-hand (L) files:
//
//   entry (mode)  LoadPrintLayout(D), notes of D
//     mode 1      AdaptDialogToKind, ShowLayoutInDialog, the window; "&Anteprima"/"&Stampa"
//                 commit to L (layout and notes) and start the engine once the window closed
//     mode 2, 3   D saved as L, notes of D as notes of L, the engine (preview for 2)
//   "Salva configurazione" commits to D; "Annulla" stores nothing.
//
// Three dialogs are served: TFormDtStCmet "Dati Stampa Computo" (kinds 0 to 3 and 8, named
// configurations "~04"), TFormDtStLcat "Dati Stampa Lista Categorie ..." (kinds 4 to 7,
// "~05") and TFormDtStRiep "Stampa Riepilogo x Categorie" (the recaps, kinds 9 to 11 and 36
// to 38, "~06"); and TFormDtStLmis "Stampa Libretto" (the book, the SAL, the register and
// its summary, kinds 30, 31, 33, 34, and the rebar schedule, 45, "~07"); and TFormDtStCert
// "Stampa Certificato" (the payment certificate, kind 32, "~08"), which has no notes: the
// certificate's notes file of the print in hand is the composed certificate, and nothing here
// reads or writes it. Their controls keep the names of the dialogs' layouts; the named
// configuration files list the controls' values in the order of those names.
//
// Named configuration file: one line per control (flags and radio buttons "1"/"0", check
// lists one "S"/"N" per item, lists and edits their cleaned text, colour panels a decimal
// number, radio groups their item index, numbers their value), 120 empty lines and the line
// "ScNfilVx9Ukj", the notes lines and "ScNfilVx9Ukj". Reading fills the controls only.
#include "printing/print_layout.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

namespace quib {

// The mode a chooser hands over: edit the settings, preview directly, print directly.
enum PrintSettingsMode { PrintSettingsEdit = 1, PrintSettingsPreview = 2, PrintSettingsPrint = 3 };

enum class PrintSettingsDialog {
    Cmet,  // TFormDtStCmet
    Lcat,  // TFormDtStLcat
    Riep,  // TFormDtStRiep
    Lmis,  // TFormDtStLmis
    Cert,  // TFormDtStCert
};

// The values of a dialog's controls. A radio set holds the index of its ticked button (-1:
// none, as a named configuration may leave it).
struct PrintSettingsForm {
    PrintSettingsDialog Dialog = PrintSettingsDialog::Cmet;
    int Kind = 0;  // the kind the dialog was adapted to

    // --- What the kind sets (AdaptDialogToKind) ---
    QString Caption;
    QStringList SortItems;    // " Ordinamento ... "
    QStringList ColumnItems;  // first check list (TFormDtStCmet only)
    QStringList OptionItems;  // option check list
    std::array<QString, 9> WidthLabels;
    std::array<bool, 9> WidthShown{};
    // TFormDtStLmis: the description group (the rebar schedule makes it its diameter range).
    QString DescriptionTitle;         // " Descrizione ", "Stampa Descrizione" or "Stampa Ferri"
    QStringList DescriptionChoices;   // "Ridotta", "Intera" or "dal Diametro", "Tutti"
    bool DiameterRangeShown = false;  // "dal Diametro" ... "al ": the rebar schedule only

    // --- "Articoli" ---
    int DescriptionChoice = 0;  // 0 "Ridotta", 1 "Intera"
    bool LimitLines = false;    // "massimo numero di righe"
    int MaxLines = 0;
    int CodeChoice = 0;       // " Codice ": 0 "numerico", 1 "alfanumerico", 2 "entrambi"
    int DiameterFrom = 0;     // TFormDtStLmis: the diameter range, shown for the rebar only
    int DiameterTo = 0;
    int ItemRangeChoice = 0;  // 0 "Tutte", 1 "da N°"
    int ItemFrom = 0;
    int ItemTo = 0;
    int SortOrder = 0;
    bool NewProgressive = false;
    bool Ascending = false;
    bool Justified = false;

    // --- "Dati" ---
    QList<bool> ColumnTicks;
    QList<bool> OptionTicks;
    int PageNumberChoice = 0;  // 0 "No", 1 "Sopra", 2 "Sotto"
    int FirstPage = 0;         // "iniziando da"
    bool ColourPrint = false;
    int LabelColour = 0;
    int RuleColour = 0;
    int NegativeColour = 0;
    int HighlightColour = 0;
    int NotesChoice = 0;  // 0 "No", 1 "all'Inizio", 2 "in Mezzo", 3 "alla Fine"
    bool NotesOnNewPage = false;

    // --- "Note" ---
    QStringList Notes;

    // --- "Dimensioni" ---
    std::array<int, 9> Widths{};
    bool FitColumns = false;
    int Thickness = 0;        // "Spessore Linee "
    QString LineSpacingText;  // "Interlinea"
    int TopMargin = 0, BottomMargin = 0, LeftMargin = 0, RightMargin = 0;

    // --- "Data/Firme" ---
    std::array<QString, 6> EndSignatures;
    bool PrintEnd = false;
    std::array<QString, 3> PageSignatures;
    bool PrintPage = false;
    QString Title;
    bool PrintTitle = false;
    QString Place;
    QString Date;
    bool PrintPlaceDate = false;

    // --- "Preferenze" ---
    int CategoryLevel = 0;  // " Categorie da utilizzare nelle stampe "
    bool SummaryOnNewPage = false;  // TFormDtStLcat: "Righe vuote dopo i lavori a corpo"
    int BlankLines = 0;             // TFormDtStLcat only
    bool TotalInLire = false;       // TFormDtStLcat: "Stampa Lista Categorie allargata (su 7 colonne)"
    bool HighlightLumpSum = false;
    bool LumpSumOnNewPage = false;
    bool PrintWorkNotes = false;

    // --- The dialog's two flags ---
    bool PrintRequested = false;
    bool Preview = false;
};

// --- Fixed texts ------------------------------------------------------------------------------

QString PrintSettingsCaption(PrintSettingsDialog dialog);
// The extension of the dialog's named configurations: "~04" to "~08".
QString PrintSettingsConfigExtension(PrintSettingsDialog dialog);
// The items of the signature lists and of the title list: the accounting dialog has its own.
QStringList PrintSignatureItems(PrintSettingsDialog dialog = PrintSettingsDialog::Cmet);
QStringList PrintTitleItems(PrintSettingsDialog dialog = PrintSettingsDialog::Cmet);
// The items of the "Interlinea" list.
QStringList LineSpacingItems();
inline constexpr char PrintSettingsHelpPage[] = "computo/dati_stampa.html";
// The dialog of a kind: Lcat for 4 to 7, Riep for the recaps (9 to 11, 36 to 38), Lmis for
// 30, 31, 33, 34 and 45, else Cmet.
PrintSettingsDialog PrintSettingsDialogOf(int kind);

// --- The dialog's steps -----------------------------------------------------------------------

// Caption, print orders, check-list items and width labels of PrintDocumentKind.
void AdaptDialogToKind(PrintSettingsForm& form);
// TFormDtStLcat: the width labels follow the wide-list box ("Stampa Lista Categorie
// allargata"); AdaptDialogToKind calls it, and so does every tick of the box.
void UpdateListWidthLabels(PrintSettingsForm& form);
// Every control from PrintLayout (and PrintCodeChoice). PrintLayout changes only where the
// dialog reduces a value for good (the two positions, the column widths) and for an empty
// date, which becomes today's.
void ShowLayoutInDialog(PrintSettingsForm& form);
// Every control back into PrintLayout and PrintCodeChoice. An "Interlinea" text that is no
// number is reported ("interlinea errata") and keeps the line spacing; the rest is stored.
void StoreDialogInLayout(const PrintSettingsForm& form);
// StoreDialogInLayout, then the layout and the notes written to the files of target. False
// (reported) when a file could not be written.
bool CommitPrintSettings(const PrintSettingsForm& form, LayoutTarget target);

// Which controls are enabled or shown, from the values.
struct PrintSettingsStates {
    bool maxLinesEnabled = false;   // while "massimo numero di righe" is ticked
    bool itemRangeEnabled = false;  // with "da N°"
    bool firstPageEnabled = false;  // unless "No"
    bool lumpSumPageShown = false;  // while "Evidenziare voci a corpo/misura" is ticked
};
PrintSettingsStates DependentStates(const PrintSettingsForm& form);

// --- Buttons ----------------------------------------------------------------------------------

// "&Anteprima" (preview) and "&Stampa": the flags set, then CommitPrintSettings(L). True when
// the dialog is to close.
bool PressPrintButton(PrintSettingsForm& form, bool preview);
// "Salva configurazione": CommitPrintSettings(D); the dialog stays open.
bool SavePrintConfiguration(const PrintSettingsForm& form);
// "Ripristina conf. iniziale": the defaults of the kind in hand, shown; notes and files untouched.
void RestoreInitialConfiguration(PrintSettingsForm& form);
// "Cancella" of the notes page.
void ClearDialogNotes(PrintSettingsForm& form);
// "Salva con nome" / "Copia da ...": a notes file (".txt") in the folder of the bill.
bool SaveNotesAs(const PrintSettingsForm& form);
bool CopyNotesFrom(PrintSettingsForm& form);
// The named configurations of the dialog in the data folder, through the "Gestione
// configurazioni" window. True when a file was written or read.
bool SaveNamedConfiguration(const PrintSettingsForm& form);
bool LoadNamedConfiguration(PrintSettingsForm& form);

// --- Notes and named configuration files --------------------------------------------------------

// The notes of a file; none when it can't be opened.
QStringList LoadNotesFile(const QString& path);
// Each line cleaned; notes all blank erase the file instead. Reported and false on failure.
bool SaveNotesFile(const QString& path, const QStringList& lines);

// The names of the dialog's data controls in the order of the file.
QStringList PrintSettingsControlNames(PrintSettingsDialog dialog);
// The lines of a named configuration, and reading them into the controls (a bad number is
// reported once, with the file name, after the whole file was read).
QStringList NamedPrintSettingsLines(const PrintSettingsForm& form);
void ReadNamedPrintSettings(PrintSettingsForm& form, const QStringList& lines, const QString& fileName);
bool SaveNamedPrintSettings(const PrintSettingsForm& form, const QString& path);
bool LoadNamedPrintSettings(PrintSettingsForm& form, const QString& path);

// --- Font and colour pickers ----------------------------------------------------------------

// What the font dialog starts on, and the print font it gives back.
struct FontDialogValues {
    QString family;
    bool bold = false, italic = false, underline = false;
    int size = 10;
    int colour = 0;  // Windows colour
};
FontDialogValues FontDialogStart(const RecFontPrSt& font);
RecFontPrSt FontFromDialog(const FontDialogValues& values);
// The colour dialog starts on the value (0 for values of 0 or less).
int ColourDialogStart(int colour);

// --- Entries ----------------------------------------------------------------------------------

// Runs the dialog window modally on the form (the window installs itself); without one the
// dialog closes at once, as with "Annulla".
using PrintSettingsWindowFn = std::function<void(PrintSettingsForm&)>;
void SetPrintSettingsWindow(PrintSettingsWindowFn window);
// The bill engine's entry: composes the document of PrintDocumentKind from the L files and
// previews it (true) or prints it (installed by the preview).
using EstimatePrintRunnerFn = std::function<void(bool preview)>;
void SetEstimatePrintRunner(EstimatePrintRunnerFn runner);
void StartEstimatePrint(bool preview);

// TFormDtStCmet for kinds 0 to 3 (and 8), TFormDtStLcat for kinds 4 to 7, in a mode.
void ShowEstimatePrintSettings(int mode);
void ShowListPrintSettings(int mode);
// TFormDtStLmis "Stampa Libretto" for the book, the SAL, the register and its summary, as
// ShowEstimatePrintSettings but starting the accounting engine.
void ShowAccountingPrintSettings(int mode);
// TFormDtStRiep for the recaps: engine true starts the bill engine (kinds 9 to 11), false the
// accounting engine (kinds 36 to 38), from every mode.
void ShowSummaryPrintSettings(int mode, bool engine);
// TFormDtStCert "Stampa Certificato" for the payment certificate: in the edit mode its
// "&Anteprima" and "&Stampa" store the print in hand and start the accounting engine at once,
// from the button (StartCertificatePrint); the direct modes save the defaults as the print in
// hand and start it. No mode touches a notes file.
void ShowCertificatePrintSettings(int mode);
// "&Anteprima"/"&Stampa" of TFormDtStCert: the dialog stored, the layout written as the print in
// hand, then the engine. False (the dialog stays) when the layout could not be written.
bool StartCertificatePrint(PrintSettingsForm& form, bool preview);

}  // namespace quib
