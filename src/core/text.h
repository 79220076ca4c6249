#pragma once
// Small text operations with fixed rules shared by the whole program: blanks and cleaning,
// case, alignment for fixed-width printing, S/N flag strings, "|" fields, amounts in Italian
// words and the column order of grid sorts. None fails.
//
// A text is blank when it is empty or holds only characters below 33 (blanks, controls).
#include <QByteArray>
#include <QChar>
#include <QString>

namespace quib {

// --- Blanks, trimming and cleaning ---------------------------------------------------------

// Characters below 33 removed at both ends.
QString TrimBlanks(const QString& text);
bool NotBlank(const QString& text);
bool IsBlank(const QString& text);
// TrimBlanks, then UpperText.
QString TrimUpper(const QString& text);
bool SameTrimmed(const QString& a, const QString& b);
// TrimBlanks, then every character below 32 dropped: every text value is cleaned so before
// it is written to a settings or data file.
QString CleanText(const QString& text);
// Every character below 32 dropped.
QString DropControlChars(const QString& text);
// Every character below 32 becomes a blank.
QString ControlsToBlanks(const QString& text);
// Every run of blanks becomes one blank.
QString CollapseBlanks(const QString& text);
// TrimBlanks, then every blank deleted.
QString RemoveBlanks(const QString& text);
// Every blank deleted.
QString DeleteBlanks(const QString& text);
int CountBlanks(const QString& text);
// Only blanks, digits, A-Z a-z and "à" "è" "é" "ì" "ò" "ù" kept, then trimmed (merge keys).
QString KeepKeyChars(const QString& text);
// Every point and blank removed, then upper case (keys of unit and code comparisons).
QString SearchKey(const QString& text);
// True when every character is a digit 0-9 (an empty text too).
bool AllDigits(const QString& text);

// --- Case ----------------------------------------------------------------------------------

// Upper / lower case by the code page's table: the length is kept.
QString UpperText(const QString& text);
QString LowerText(const QString& text);
// Lower case, then the first character upper case when it is a letter a-z.
QString SentenceCase(const QString& text);
// Trimmed, lower case, each word's first letter (a-z) in capitals when the word has more than
// one character; a letter after ",", "-", ".", "_" stays lower case. The last character is
// never changed. With lowerArticles, LowerArticles follows.
QString CapitalizeWords(const QString& text, bool lowerArticles = false);
// " Il ", " Lo ", " Di " ... written in lower case.
QString LowerArticles(const QString& text);
// Upper case, then every word (a run of letters and points) of more than one character keeps
// its first letter and has the others in lower case: "S.P.A." -> "S.p.a.".
QString TitleCaseWords(const QString& text);
// A word made only of I, V and X.
bool IsRomanNumeral(const QString& word);
// As TitleCaseWords, but Roman numerals stay in capitals: "CAT. III" -> "Cat. III".
QString CapitalizeKeepRoman(const QString& text);
// TitleCaseWords of the bare file name of path; empty for a blank path.
QString FileTitle(const QString& path);

// --- Words, lines and alignment ------------------------------------------------------------

// Trimmed; the part before the first blank (the whole text when it has none).
QString FirstWord(const QString& text);
// Trimmed; the part after the first blank, trimmed (the whole text when it has none).
QString AfterFirstWord(const QString& text);
// Word wrap: takes from text (trimmed) a line of at most width characters, cut after the last
// blank within them (at width when none); text keeps the rest. Text shorter than width: the
// whole text, and text becomes empty.
QString TakeLine(QString& text, int width);
// Empty for width below 1; trimmed; a longer text is cut after its last blank among
// positions width/2 to width (at width when none) and "..." appended.
QString Abbreviate(const QString& text, int width);
// Trimmed and cut to width, blanks in front up to width.
QString AlignRight(const QString& text, int width);
// Trimmed, blanks after it, cut to width.
QString AlignLeft(const QString& text, int width);
// Cut to width and centred with blanks; as it is when fewer than two blanks are missing.
QString CenterText(const QString& text, int width);
// A text beginning with a digit padded with zeros in front to 24 characters, so numeric codes
// sort as texts; any other text unchanged.
QString ZeroPadCode(const QString& text);
// Every character followed by the separator ("Calcola", " " -> "C a l c o l a ").
QString SpaceOutText(const QString& text, const QString& separator);

// --- Replacing and fields ------------------------------------------------------------------

QString ReplaceChar(const QString& text, QChar oldChar, QChar newChar);
// Every occurrence replaced, searching again from the start after each replacement. Nothing
// when oldText equals newText or is empty; a newText that holds oldText is replaced in one
// pass (a new search would never end).
QString ReplaceAll(const QString& text, const QString& oldText, const QString& newText);
QString ReplaceFirst(const QString& text, const QString& oldText, const QString& newText);
// Every "|" replaced by a blank, then "|" appended (one field of a "|"-separated line).
QString PipeField(const QString& text);
// The part before the separator (the whole text when it is missing); text keeps what follows.
QString SplitField(QString& text, QChar separator);
QString SplitPipeField(QString& text);

// --- Flags and defaults --------------------------------------------------------------------

QString FlagToS(bool flag);         // "S" or " "
QString FlagToSN(bool flag);        // "S" or "N"
QString BoolToShortStr(bool flag);  // "1" or "0"
// First character "S" or "s".
bool TextIsYes(const QString& text);
// Empty, or beginning with a blank, "S" or "s".
bool TextIsYesOrBlank(const QString& text);
// S/N flag string: true for an empty string; false when index is beyond its end; else whether
// the character at index (from 0) is "S".
bool IsFlagSet(const QString& flags, int index);
// The flag string with the flag at index set (the string is extended with "N" as needed;
// an empty string, meaning all on, is first expanded to count "S").
QString SetFlagAt(const QString& flags, int index, bool on, int count = 0);
bool ByteIsTrue(int value);  // not 0
bool IntIsTrue(int value);   // greater than 0
bool NotFlag(bool flag);
QString DefaultIfBlank(const QString& text, const QString& def);
// DefaultIfBlank with " . . . . . . " (the placeholder of an empty field in documents).
QString TextOrDots(const QString& text);
QString AppendIfNotBlank(const QString& text, const QString& suffix);
QString PrependIfNotBlank(const QString& prefix, const QString& text);
QString PrependWordIfNotBlank(const QString& word, const QString& text);
// " [modificato]" when set (captions of edited documents).
QString ModifiedTag(bool modified);
// Plain digits; empty for 0.
QString IntToTextOrBlank(qint64 value);

// --- Numbers in words and ordinals ---------------------------------------------------------

// The integer part (toward zero) in Italian words: 21 "ventuno", 1001 "milleuno",
// 21000 "ventunomila", -5 "-cinque", 0 "zero". Magnitudes of 10^12 and above (and values
// that are not finite) give an empty text.
QString NumberInWords(double x);
// The amount in words with the decimals its text shows by the rounding code (FormatNumber):
// 907.07 by code 17 is "novecentosette/07", by code 18 ("907,0700") "novecentosette/0700";
// a zero fraction gives no decimals. Hours (code 20) give their hundredths as code 10 does.
// Styles: 1 ",zero...words", 2 ",0...digits", 3 "/zero...words", other "/0...digits".
QString AmountInWords(int code, int style, double x);
// "la Prima" ... "la Trentesima" for 1 to 30; empty otherwise.
QString OrdinalFeminine(int n);

// --- Sorting -------------------------------------------------------------------------------

// The one text order of every sort of the program, the same on every machine and under any
// locale: by character value, that is the code-page bytes compared as unsigned values, a
// text that is the beginning of another standing first. Below 0, 0 or above 0.
int CompareByCharValue(const QByteArray& a, const QByteArray& b);
int CompareByCharValue(const QString& a, const QString& b);
// True when a must stand strictly before b (after b when not ascending). numeric: both read
// as numbers (code 17) and compared as numbers, as texts when either is no number; texts
// compare upper-cased, by character value.
bool IsInOrder(bool numeric, bool ascending, const QString& a, const QString& b);
// "Ordina x " + text, the text cut to n - 1 characters and ended with "." when longer than n.
QString SortCaption(const QString& text, int n);
// "Ordina rispetto alla colonna "text"".
QString SortByColumnCaption(const QString& text);

}  // namespace quib
