#pragma once
// The options of the delimited-text import ("Importa Articoli"): where each article field lies
// in the text, how the codes and descriptions are built and what the run checks; which
// controls of the window show for them; and the import settings file (".fpi") that keeps them.
#include <QString>
#include <QStringList>

#include <array>

namespace quib {

// --- Delimiters ----------------------------------------------------------------------------

inline constexpr int DelimiterCount = 12;
inline constexpr int DelimiterNone = 0;   // "niente": the whole record is field 1
inline constexpr int DelimiterTab = 2;    // the start value
inline constexpr int DelimiterLines = 11; // "invio": every field is a line of its own

// The captions of " Delimitatore di campo ", in order.
QStringList DelimiterCaptions();
// The delimiter string of a choice (empty for "niente" and "invio", and for an index out of range).
QString DelimiterString(int index);

// The choices of " Separatore di testo ": "nessuno", the double quote, the apostrophe.
inline constexpr int QualifierNone = 0;
inline constexpr int QualifierDoubleQuote = 1;
inline constexpr int QualifierApostrophe = 2;
QStringList QualifierCaptions();

// --- Options -------------------------------------------------------------------------------
// One member per control of the window (the control's name beside it). Radio buttons of one
// group each have their member, as the settings file keeps them.

struct TextImportOptions {
    // Page "Codice e descrizione".
    bool ReadNumericCode = false;   // RadioButton5 "leggi"
    int NumericCodePosition = 2;    // SpinEdit7
    bool InitNumericCode = true;    // RadioButton6 "inizializza"
    int NumericCodeStart = 1;       // SpinEdit1 "partendo da"
    int NumericCodeStep = 1;        // SpinEdit2 "incrementando di"
    bool ReadAlphaCode = true;      // RadioButton7 "leggi"
    int AlphaCodePosition = 1;      // SpinEdit21
    bool JoinAlphaCode = false;     // CheckBox_a2 "Leggi e unisci anche la posizione ..."
    int AlphaCodePosition2 = 0;     // SpinEdit_a2
    QString AlphaCodeSeparator = QStringLiteral(".");  // Edit_a2 "con il separatore "
    bool InitAlphaCode = false;     // RadioButton8 "inizializza"
    int AlphaCodeStart = 1;         // SpinEdit22 "partendo da"
    int AlphaCodeStep = 1;          // SpinEdit23 "incrementando di"
    bool SubItemLetters = false;    // CheckBox12 "Inserire lettere sulle sottovoci"
    bool RemoveCodeBlanks = false;  // CheckBox2 "Eliminare gli spazi"
    bool ReadFullText = true;       // CheckBox1 "leggi"
    int FullTextPosition = 2;       // SpinEdit10
    bool JoinFullText = false;      // CheckBox_u "Leggi e unisci anche le posizioni ..."
    std::array<int, 3> FullTextJoinPositions{};  // SpinEdit_u1 .. SpinEdit_u3
    bool FullTextByLines = false;   // RadioButton4 "per n. di righe pari a"
    int FullTextLines = 1;          // SpinEdit6
    bool FullTextToString = true;   // RadioButton3 "fino alla stringa"
    QString FullTextEnd = QStringLiteral("\\?");  // Edit2
    bool CarryMainItem = false;     // CheckBox28 "Riportare la voce principale nelle sottovoci"
    bool MainByLength = true;       // CheckBox29
    int MainCodeLength = 1;         // SpinEdit29
    bool MainBySuffix = true;       // CheckBox31
    std::array<QString, 3> MainSuffixes;  // Edit9, Edit10, Edit11
    bool MainCodeContained = false;  // CheckBox30 "Il codice articolo della voce principale ..."
    bool JustifyFullText = true;    // CheckBox14 "giustificare"
    bool ReadShortText = false;     // RadioButton9 "leggi"
    int ShortTextPosition = 0;      // SpinEdit9
    bool ShortFromFull = true;      // RadioButton10 "ricava dalla descrizione Intera"
    bool ShortTextByLines = false;  // RadioButton2 "per n. di righe pari a"
    int ShortTextLines = 0;         // SpinEdit5
    bool ShortTextToString = true;  // RadioButton1 "Stringa finale "
    QString ShortTextEnd = QStringLiteral("%%%");  // Edit1
    bool JustifyShortText = true;   // CheckBox13 "giustificare"

    // Page "Dati numerici".
    std::array<bool, 3> ReadPrice = {true, false, false};  // CheckBox7, CheckBox8, CheckBox9
    std::array<int, 3> PricePosition = {4, 0, 0};          // SpinEdit13, SpinEdit14, SpinEdit15
    bool ReadWorkBody = false;      // CheckBox6 "Corpo"
    int WorkBodyPosition = 0;       // SpinEdit12
    int InitialWorkBody = 0;        // SpinEdit3
    bool ReadCategory = false;      // CheckBox22
    int CategoryPosition = 0;       // SpinEdit18
    int InitialCategory = 0;        // SpinEdit4
    bool ReadSubCategory = false;   // CheckBox23
    int SubCategoryPosition = 0;    // SpinEdit19
    int InitialSubCategory = 0;     // SpinEdit8
    bool ReadLabour = true;         // CheckBox21 "Incidenza mano d'opera %"
    int LabourPosition = 5;         // SpinEdit17
    QString InitialLabour;          // Edit7
    bool LabourAsPercent = false;   // RadioButton11 "% "
    bool LabourAsAmount = false;    // RadioButton12 "valore"
    bool ReadSafety = false;        // CheckBox24 "Sicurezza in %"
    int SafetyPosition = 0;         // SpinEdit20
    QString InitialSafety;          // Edit8
    bool SafetyAsPercent = false;   // RadioButton13 "%"
    bool SafetyAsAmount = false;    // RadioButton14 "valore"
    bool ReadUnit = true;           // CheckBox5 "Unità di Misura"
    int UnitPosition = 3;           // SpinEdit11
    bool UseUnitTable = false;      // CheckBox_UsaTabConv "Utilizza tabella di conversione"
    bool UpdateUnitTable = false;   // CheckBox_AggTabConv "Aggiorna con i valori letti"
    bool OnlyOverMaxUnit = false;   // CheckBox_MaggMax "> max UM"

    // Page " Parametri  ".
    int Delimiter = DelimiterTab;   // RadioGroup4
    int Qualifier = -1;             // RadioGroup_Sep (-1: none chosen)
    bool CsvFile = false;           // CheckBox_csv "File csv"
    bool ReadAllPositions = true;   // CheckBox20 "Leggi tutte le posizioni"
    int MaxPosition = 0;            // SpinEdit24
    bool SkipFirstLines = false;    // CheckBox27 "Salta le prime"
    int FirstLinesSkipped = 1;      // SpinEdit27
    bool SkipTrailingLines = false; // CheckBox19 "Righe vuote finali"
    int TrailingLines = 1;          // SpinEdit16
    bool RecordsPerArticle = false; // CheckBox25 "Articolo su "
    int ArticleRecords = 0;         // SpinEdit26
    bool SkipBlankLines = false;    // CheckBox18 "Salta righe vuote del testo"
    bool SaveAutomatically = false; // CheckBox17 "Salva i parametri in modo automatico"

    // Page "   Importa    ": the checks of the run.
    bool CheckSpacing = true;       // CheckBox3 "Assenza di spazi nella riga letta"
    bool CheckCapital = false;      // CheckBox4 "Prima lettera maiuscola nella descr."
    bool CheckMinLength = false;    // CheckBox10 "Lunghezza minima descrizione"
    int MinLength = 18;             // SpinEdit25
    bool CheckDecimals = false;     // CheckBox11 "Presenza dei decimali nel prezzo"
    bool CheckCodeText = false;     // CheckBox15 "Presenza di"
    QString CodeText = QStringLiteral(".");  // Edit4 "nel cod. alfan."
    bool CheckZeroPrice = false;    // CheckBox16 "Prezzo uguale a zero"
    bool ReportRecord = false;      // CheckBox26 "Riporta la riga letta negli errori"
    bool ImportArticles = false;    // RadioGroup1 " Effettuare ": "controllo ed importa E.P."

    bool operator==(const TextImportOptions&) const = default;
    bool lineMode() const { return Delimiter == DelimiterLines; }
    // A csv file with a text qualifier: quoted fields may hold delimiters and line ends.
    bool quotedCsv() const { return CsvFile && Qualifier > QualifierNone; }
};

// The largest position in use (0 when none): it fixes how many positions an article has.
int MaxFieldPosition(const TextImportOptions& options);

// What the window shows for the options.
struct ImportControls {
    // Page " Parametri  ".
    bool TrailingLines = false;     // "Righe vuote finali" (tick)
    bool TrailingLinesCount = false;
    bool ReadAllPositions = false;  // "Leggi tutte le posizioni" (tick)
    bool MaxPosition = false;
    bool ArticleRecords = false;    // "Articolo su " with its label (tick)
    bool ArticleRecordsCount = false;
    bool FirstLinesCount = false;
    bool SaveSettings = false;      // "Salva" of the settings file and "Salva i parametri ..."
    bool ShowTestFile = false;      // the Test page's "Visualizza" and save buttons (enabled)
    // Numeric code.
    bool NumericCodePosition = false;
    bool NumericCodeStart = false;  // start and increment
    // Alphanumeric code.
    bool AlphaCodePosition = false;  // with letters, blanks and the second-position tick
    bool AlphaCodePosition2 = false; // second position, its label and the separator
    bool AlphaCodeStart = false;
    // Full description.
    bool FullTextPosition = false;   // with "giustificare"
    bool FullTextModes = false;      // "per n. di righe pari a" and "fino alla stringa"
    bool FullTextLines = false;
    bool FullTextEnd = false;
    bool JoinFullText = false;       // "Leggi e unisci anche le posizioni ..."
    bool FullTextJoinPositions = false;
    // Main items.
    bool MainByLength = false;       // with its length
    bool MainBySuffix = false;       // with the three suffixes
    bool MainCodeContained = false;
    // Short description.
    bool ShortTextPosition = false;  // with "giustificare"
    bool ShortTextModes = false;     // the panel of "per n. di righe pari a" / "Stringa finale "
    bool ShortTextLines = false;
    bool ShortTextEnd = false;
    // "Dati numerici".
    std::array<bool, 3> PricePosition{};
    bool WorkBodyPosition = false;
    bool InitialWorkBody = false;    // "inizializzare con:" and the value
    bool CategoryPosition = false;
    bool InitialCategory = false;
    bool SubCategoryPosition = false;
    bool InitialSubCategory = false;
    bool LabourPosition = false;
    bool InitialLabour = false;
    bool LabourKind = false;         // "espresso in"
    bool SafetyPosition = false;
    bool InitialSafety = false;
    bool SafetyKind = false;
    bool UnitPosition = false;       // with "Utilizza tabella di conversione"
    bool UnitTable = false;          // the conversion group
    bool OnlyOverMaxUnit = false;    // "> max UM"
    // The value the maximum position shows: a shown maximum below 1 becomes MaxFieldPosition.
    int MaxPositionValue = 0;
};

// Which controls show for the options, the settings file name and the file name shown on the
// Test page.
ImportControls UpdateImportControls(const TextImportOptions& options, const QString& settingsName,
                                    const QString& testFileName);

// --- The import settings file ---------------------------------------------------------------

inline constexpr char ImportSettingsDefaultName[] = "ImportaPrez";
inline constexpr char ImportSettingsExtension[] = "fpi";
inline constexpr char ImportSettingsSectionEnd[] = "#Fine#";
// Empty lines before the end of each section, room for later options.
inline constexpr int ImportSettingsReservedLines = 30;

// The settings file of a name: "ImportaPrez" when blank, the extension "fpi", in the data
// folder unless the name holds a folder.
QString ImportSettingsPath(const QString& name);

// The lines of the file: the target list as the window shows it and the source file name,
// then the options.
QStringList ImportSettingsLines(const TextImportOptions& options, const QString& target,
                                const QString& sourceName);
// Takes the options from the lines; sourceName becomes line 2 only when line 1 is the
// target. badNumber is set when a number line was not a number (those values already read
// stay).
void ApplyImportSettingsLines(const QStringList& lines, const QString& target, TextImportOptions& options,
                              QString& sourceName, bool& badNumber);

// Reads the file at path into the options; nothing happens when it can't be opened (false).
// "Dati numerici errati" once at the end when a number was bad.
bool ReadImportSettings(const QString& path, const QString& target, TextImportOptions& options,
                        QString& sourceName);
// Writes the file through a temporary file; a failure is reported by file name (false).
bool WriteImportSettings(const QString& path, const TextImportOptions& options, const QString& target,
                         const QString& sourceName);

// The ranges of the window's number boxes; values read from a file are kept inside them.
struct IntegerRange {
    int minimum;
    int maximum;
};
inline constexpr IntegerRange PositionRange{0, 999};
inline constexpr IntegerRange LineCountRange{0, 9999};
inline constexpr IntegerRange InitialLevelRange{0, 99};
inline constexpr IntegerRange CodeStartRange{0, 999999999};

}  // namespace quib
