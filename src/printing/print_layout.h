#pragma once
// The print layout of the kind in hand (margins, column widths and flags, options, numbering,
// colours, signatures, titles and fonts) and its two files per kind in the data folder:
//
// Layout file (code + "stD"/"stL" + "d.dat"), 107 lines in the code page with CR LF, one value
// a line, no keys. Integers plain decimal; flags "1"/"0" (read back: true above 0); texts
// cleaned (CleanText); the line spacing in the 23-character scientific form.
//   1-4     LeftMarginPercent, RightMarginPercent, TopMarginPercent, BottomMarginPercent
//   5-13    ColumnPercents[0..8]          14-22  ColumnPrintFlags[0..8]
//   23-42   OptionFlags[0..19]            43, 44 ShortDescription, LimitDescriptionLines
//   45      DescriptionMaxLines           46     FirstPageNumber
//   47      PageNumberPosition            48     RuleThickness
//   49-51   LabelColour, RuleColour, NegativeColour
//   52      ColourPrint                   53     LineSpacingFactor
//   54, 55  ItemFrom, ItemTo              56, 57 ItemRangeOn, PrintWorkNotes
//   58      reserved: "0", skipped        59     SortOrder
//   60-63   NewProgressiveNumber, SortAscending, SummaryOnNewPage, NotesOnNewPage
//   64      NotesPosition                 65, 66 PrintDate, PrintPlace
//   67-69   PageSignatures[0..2]          70-75  EndSignatures[0..5]
//   76-81   CustomTitles[0..5]
//   82-85   FitColumnsToFont, PrintPageSignatures, PrintEndSignatures, PrintTitle
//   86, 87  DiameterFrom, DiameterTo      88, 89 PrintPlaceDate, Justified
//   90      HighlightColour               91, 92 TotalInLire, LumpSumOnNewPage
//   93      BlankLinesAfterLumpSum        94     CategoryLevel
//   95      HighlightLumpSum
//   96-99   DefaultFont, 100-103 DescriptionFont, 104-107 TitleFont: name, style, size, colour
//
// The reader takes one value a line: a value that does not read keeps its default and the
// next lines are read all the same; a file that ends early keeps the defaults of the lines
// it lacks; a font whose name line is blank becomes "Arial", 0, 10, 0.
//
// Notes file (code + "stD"/"stL" + "a.dat"): the notes printed with the document, one line a
// line, cleaned; no file when the notes are empty or blank.
#include "printing/print_kinds.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>

namespace quib {

// A print font. Style: 0 plain, 1 bold, 2 italic, 3 bold italic, 4 underline. Colours are
// Windows colour values 0x00BBGGRR.
struct RecFontPrSt {
    QString Cart = QStringLiteral("Arial");
    std::int32_t Styl = 0;
    std::int32_t Size = 10;
    std::int32_t Colr = 0;
    bool operator==(const RecFontPrSt&) const = default;
};

// The layout block; each field with its default before the per-kind changes.
struct PrintLayoutRecord {
    std::int32_t LeftMarginPercent = 5;
    std::int32_t RightMarginPercent = 5;
    std::int32_t TopMarginPercent = 5;
    std::int32_t BottomMarginPercent = 7;
    std::array<std::int32_t, 9> ColumnPercents = {1, 1, 1, 1, 1, 1, 1, 1, 1};
    std::array<bool, 9> ColumnPrintFlags = {true, true, true, true, true, true, true, true, true};
    std::array<bool, 20> OptionFlags = {true, true, true, true, true, true, true, true, true, true,
                                        true, true, true, true, true, true, true, true, true, true};
    bool ShortDescription = true;        // "Ridotta" (kind 45: "dal Diametro")
    bool LimitDescriptionLines = false;  // "massimo numero di righe"
    std::int32_t DescriptionMaxLines = 100;
    std::int32_t FirstPageNumber = 1;     // "iniziando da"
    std::int32_t PageNumberPosition = 1;  // 0 "No", 1 "Sopra", 2 "Sotto"
    std::int32_t RuleThickness = 1;
    std::int32_t LabelColour = 0x008080;
    std::int32_t RuleColour = 0x008000;
    std::int32_t NegativeColour = 0x0000FF;
    bool ColourPrint = true;
    double LineSpacingFactor = 1.1;  // "Interlinea"
    std::int32_t ItemFrom = 0;
    std::int32_t ItemTo = 999999999;
    bool ItemRangeOn = false;
    bool PrintWorkNotes = true;
    std::int32_t SortOrder = 0;
    bool NewProgressiveNumber = false;
    bool SortAscending = true;
    bool SummaryOnNewPage = true;
    bool NotesOnNewPage = true;
    std::int32_t NotesPosition = 2;  // 0 "No", 1 "all'Inizio", 2 "in Mezzo", 3 "alla Fine"
    QString PrintDate;
    QString PrintPlace;
    std::array<QString, 3> PageSignatures;
    std::array<QString, 6> EndSignatures;
    std::array<QString, 6> CustomTitles;  // by slot kind mod 6
    bool FitColumnsToFont = true;
    bool PrintPageSignatures = false;
    bool PrintEndSignatures = false;
    bool PrintTitle = true;
    std::int32_t DiameterFrom = 5;
    std::int32_t DiameterTo = 42;
    bool PrintPlaceDate = false;
    bool Justified = true;
    std::int32_t HighlightColour = 0xFF0000;
    bool TotalInLire = false;
    bool LumpSumOnNewPage = false;
    std::int32_t BlankLinesAfterLumpSum = 100;
    std::int32_t CategoryLevel = 1;  // 0 work bodies, 1 categories, 2 sub-categories, 3 all
    bool HighlightLumpSum = false;
    RecFontPrSt DefaultFont{QStringLiteral("Arial"), 0, 10, 0};
    RecFontPrSt DescriptionFont{QStringLiteral("Arial"), 1, 10, 0x000080};
    RecFontPrSt TitleFont{QStringLiteral("Times New Roman"), 3, 14, 0x800000};

    bool operator==(const PrintLayoutRecord&) const = default;
};

// The layout of the kind in hand: loading another kind's layout replaces it wholly.
extern PrintLayoutRecord PrintLayout;

// The composed payment certificate (set by the composer, read by the definitive print); no
// part of the layout file.
extern double CertificateAmount;
struct CertificateDateWords {
    std::uint16_t day = 0, month = 0, year = 0;
};
extern CertificateDateWords CertificateDate;

inline constexpr int PrintLayoutLineCount = 107;

// "Arial", 0, 10, 0.
void InitPrintFont(RecFontPrSt& font);
void SetPrintFont(RecFontPrSt& font, const QString& name, int style, int size, int colour);

// The title slot of a kind (kind mod 6, negative kinds included).
int PrintTitleSlot(int kind);
// CustomTitles of the slot of PrintDocumentKind.
QString GetPrintTitle();
void SetPrintTitle(const QString& text);

// Every field to its default, the kind's default title in its slot, then the defaults of
// PrintDocumentKind.
void SetDefaultPrintLayout();
// Each of the nine ColumnPercents modulo 101 (the dialogs call it when they show or store).
void UnpackColumnWidths();

// The 107 lines of PrintLayout.
QStringList PrintLayoutLines();
// Reads lines over the values in PrintLayout: a value that does not read keeps the value it
// had; lines beyond the given ones keep theirs too.
void ReadPrintLayoutLines(const QStringList& lines);

// SetDefaultPrintLayout, then the layout file of the kind and target when it can be read (a
// missing file leaves the defaults, silently). True when a file was read.
bool LoadPrintLayout(LayoutTarget target);
// Writes the layout file of the kind and target through a temporary file; a failure is
// reported by name, leaves the old file as it was and gives false.
bool SavePrintLayout(LayoutTarget target);

// The notes file's lines; none when it is missing or can't be opened.
QStringList LoadDialogNotes(LayoutTarget target);
// Writes the notes (each line cleaned) through a temporary file; notes that are empty or all
// blank erase the file instead. A failure is reported by name and gives false.
bool SaveDialogNotes(LayoutTarget target, const QStringList& lines);

// Start of a run: kind 0, the layout of kind 0, no certificate.
void ResetPrintLayoutState();

}  // namespace quib
