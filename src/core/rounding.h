#pragma once
// Rounding codes and number text: how every amount is rounded, written and read back.
//
// A rounding code says how many decimals a value has and how it is written:
//   0        nearest integer, written without thousands separators
//   1        nearest integer
//   2, 3, 4  nearest multiple of 10, 100, 1000
//   10 11 12 two decimals   (10 only when needed, 11 trailing zeros cut, 12 always)
//   13 14 15 three decimals (same pattern)
//   16 17 18 four decimals  (same pattern)
//   20       hours and minutes "hh:mm" (two decimals when rounded)
//   21 22    one decimal (only when needed / always)
//   23 24    three / four decimals, trailing zeros cut down to two
//   25 26 27 six decimals (only when needed / zeros cut / always)
//   28       six decimals, trailing zeros cut down to two
//   -n       nearest multiple of n
//   others   value unchanged, written as an integer
// Every code but 0 writes the integer part with thousands separators (a blank or a point by
// Settings.BlankThousandsSep) and the decimals after a comma.
#include <QColor>
#include <QString>

namespace quib {

// While set, ParseNumber reads a text that is no plain number as a formula. The grid editors
// set it around the reading of a cell. Default off.
extern bool FormulasInNumbers;

// A real counts as zero within this distance of 0, both ends included.
inline constexpr double ZeroTolerance = 0.00005;

// What FormatNumber writes for an infinite or NaN value, or one whose rounding overflows:
// never a number, so it cannot be read back as one.
inline constexpr char NonFiniteMark[] = "#####";

// --- Core ---------------------------------------------------------------------------------

// x rounded to an integer, halves up (2.5 -> 3, -2.5 -> -2).
double RoundHalfUp(double x);
// x rounded by the rounding code (on the signed value). A value of 2^52 or more has no
// decimals to round and is kept; a multiple beyond the range of a double is infinite.
double RoundByCode(int code, double x);
// The text of x by the code: the exact decimal digits of RoundByCode(code, x) with its sign,
// so what is shown is what is stored (FormatNumber(1, false, -2.5) is "-2", as
// RoundByCode(1, -2.5) is -2). The codes that keep the value write the integer that code 1
// stores. A zero is written without sign (-0.001 by code 12 is "0,00"). A value that is not finite, or whose rounding leaves the range of a double, is written as
// NonFiniteMark.
QString FormatNumber(int code, bool blankIfZero, double x);
// Reads a typed or stored number (decimal comma or point, blank or point thousands groups,
// trailing "+" for "000", "h:mm" for code 20). True on success with the value rounded by the
// code; false with value 0 otherwise. An empty text reads 0 successfully. Blanks and control
// characters around the number are ignored; a tab or a line break inside it is refused.
bool ParseNumber(const QString& text, int code, double& value);
// Tab, line feed, vertical tab, form feed, carriage return, next line, line and paragraph
// separators: what ends a pasted cell or line.
bool IsTabOrLineBreak(char16_t u);

bool IsZero(double x);
bool IsNonZero(double x);
// IsNonZero(b - a).
bool FloatsDiffer(double a, double b);
// a / b, or 0 when b is exactly 0.
double SafeDiv(double a, double b);
// a / b with the quotient taken toward zero, or 0 when b is 0.
int IntDivOrZero(int a, int b);

// --- Readers ------------------------------------------------------------------------------
// Each gives 0 on failure. The error flag belongs to the caller: a failure sets it, a success
// leaves it as it was (report it later with ReportBadNumber). Integers are read with code 0;
// a value outside the 32-bit range is unreadable.

int TextToInt(const QString& text, bool& error);
int TextToIntOrZero(const QString& text);
// On failure ErrorBox "Valore numerico errato".
int TextToIntMsg(const QString& text);
double TextToFloat(const QString& text, int code, bool& error);
double TextToFloatOrZero(const QString& text, int code);
// On failure ErrorBox "Valore numerico errato".
double TextToFloatMsg(const QString& text, int code);
// On failure ErrorBox "dati numerici errati", only when withMessage.
double TextToFloatMsgIf(const QString& text, int code, bool withMessage);
int TextToIntMsgIf(const QString& text, bool withMessage);
// True on success; value 0 on failure.
bool TryTextToFloat(const QString& text, int code, double& value);
// A real of a settings or data line: either FormatNumber code 17 text or the 23-character
// scientific form. A text without "E", or whose first "E" stands within the first 10
// characters, is read with TextToFloat code 17; any other with the point-and-exponent reading.
double ParseNumberWithExponent(const QString& text, bool& error);

// A real of a data file: FormatNumber code 17 without thousands separators ("1234,5",
// "-0,0001", "2"), so that it reads back the same whatever separator is set. A value that is
// not finite is written as 0.
QString FormatStoredReal(double x);

// --- Scientific form of the data files ----------------------------------------------------

// The 23-character form: a blank (or "-"), one digit, ".", 14 digits, "E", the exponent's
// sign and 4 digits: 1234.5 -> " 1.23450000000000E+0003". A non-finite value is written as 0.
QString FormatScientific(double x);
// Reads any decimal real written with a point and an optional exponent ("1.5", "-2E3",
// " 1.23450000000000E+0003"); blanks around it are skipped. On failure: false, value 0.
bool TryParsePlainReal(const QString& text, double& value);
// The same with the error-flag pattern.
double ParsePlainReal(const QString& text, bool& error);

// --- Writers ------------------------------------------------------------------------------

// x becomes RoundByCode(code, x); the text is FormatNumber(code, blankIfZero, x).
QString RoundAndFormat(double& x, int code, bool blankIfZero);
// The text read by the code and written again; on failure the text unchanged and
// ErrorBox "dati numerici errati".
QString NormalizeNumberText(const QString& text, int code, bool blankIfZero);
// As above, blank if zero; on failure ErrorBox 'Numero "text" errato'.
QString NormalizeNumberCell(const QString& text, int code);
// FormatNumber(code, blank if zero, value of text1 + value of text2).
QString AddNumberTexts(const QString& text1, const QString& text2, int code, bool& error);
// FormatNumber(code, zero written, value of text + x).
QString AddToNumberText(const QString& text, int code, bool& error, double x);
// FormatNumber(1, zero written, value).
QString IntToTextSep(int value);
// FormatNumber(1, blank if zero, value).
QString IntToTextBlank(int value);
// IntToTextSep with a "0" in front for 0 to 9.
QString IntToText2(int value);
// "00" for 0 or less; else the plain digits, with a "0" in front below 10.
QString IntTo2Digits(int value);
// Blank unless 1 to 999999998 (999999999 marks an absent code); else FormatNumber(1, ...).
QString CodeToText(int code);
inline constexpr int AbsentCode = 999999999;
// FormatNumber(Settings.RoundHours, blank if zero, hours).
QString FormatHours(double hours);
// Zeros in front up to width characters (at most 30 zeros), then the first width characters.
QString ZeroPadLeft(const QString& text, int width);
// Red for a number text below 0 (read with code 10), green otherwise (no number counts as 0).
QColor SignColor(const QString& numberText);

// --- Figures held to the cent ------------------------------------------------------------

// The largest figure a user may type as a quantity, price, hours or amount, and the largest
// a row may form of them (quantity x price). A double keeps every cent exactly only below
// about 2^53 / 100 (90 071 992 547 409,91), and less once figures are multiplied and added:
// with rows up to this figure, the totals of thousands of them still add up to the cent.
inline constexpr double LargestFigure = 999999999.99;
// Whether |x| is no more than LargestFigure (NaN and infinities are not).
bool FigureHeldToTheCent(double x);
// Why a figure beyond it is refused, naming the largest figure accepted as the program writes
// numbers: "supera 999 999 999,99, il numero più grande accettato".
QString FigureBeyondText();

}  // namespace quib
