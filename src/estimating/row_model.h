#pragma once
// The rows of a bill of quantities and of a measurement book: one record layout serves both.
//
// A document's rows are a RowList, a std::list<RowNode>: the list's front and back are the
// head and tail of the document, a node's neighbours are std::prev/std::next of its iterator.
// A linked list keeps every node where it is while rows are inserted or deleted in the
// middle (references held by an editor stay valid), and whole documents move between the
// bill and the book in one step (std::swap, splice or move of the list).
//
// The five texts of a row (comment and the four factor texts) are kept joined end to end in
// two halves of at most 240 characters, cut apart by five length bytes: that is how the row
// file stores them, and the halves here are exactly the file's.
#include <QString>

#include <array>
#include <cstdint>
#include <list>

namespace quib {

// Capacities of a row's strings, in code-page characters.
inline constexpr int RowAlphaCodeChars = 24;
inline constexpr int RowTextHalfChars = 240;
inline constexpr int RowTextTotalChars = 2 * RowTextHalfChars;
// A text part's length is one byte.
inline constexpr int RowTextPartChars = 255;

// The five text parts, in the order of TextLengths.
enum RowTextPart {
    RowCommentPart = 0,
    RowNumberPart = 1,  // "Num."
    RowLengthPart = 2,  // "Lungh."
    RowWidthPart = 3,   // "Largh."
    RowHeightPart = 4,  // "H/Peso"
};
inline constexpr int RowTextPartCount = 5;

// The four factors, in the order of the grid columns and of Factors.
inline constexpr int RowFactorCount = 4;

// Day, month, year; all 0 when there is no date.
struct RowDate {
    std::uint16_t Day = 0;
    std::uint16_t Month = 0;
    std::uint16_t Year = 0;
    bool isSet() const { return Day != 0 || Month != 0 || Year != 0; }
    friend bool operator==(const RowDate&, const RowDate&) = default;
};

// The stored part of a row: what a row file record holds in its bytes 1 to 611.
struct RowRecord {
    std::int32_t Code = 0;  // numeric article code; 0: none
    QString AlphaCode;      // at most 24 characters
    double Quantity = 0;
    double Price = 0;                              // unit price
    std::array<double, RowFactorCount> Factors{};  // "Num.", "Lungh.", "Largh.", "H/Peso"
    std::array<std::uint8_t, RowTextPartCount> TextLengths{};
    QString TextHalf1;                                           // the joined texts, characters 1 to 240
    QString TextHalf2;                                           // characters 241 to 480
    std::array<std::uint8_t, RowFactorCount> FactorIsFormula{};  // 1: the text is a formula
    std::int32_t CategoryCode = 0;  // work body x 1000000 + category x 1000 + sub-category
    std::uint8_t Reserved1 = 0;     // carried over as read
    // Measurement book only.
    std::int32_t RegisterPage = 0;  // "R.C."
    std::int32_t BookPage = 0;      // "N°pag"
    std::int32_t BookNumber = 0;    // "N°lib"
    std::int32_t Figure = 0;        // "Figura"
    RowDate MeasureDate;
    RowDate RegisterDate;
    std::uint8_t Reserved2 = 0;  // carried over as read
    std::uint8_t LumpSum = 0;    // 1 "a corpo", 0 "a misura"
    float LabourPercent = 0;     // "% Manodopera"
    float SafetyPercent = 0;     // "% Sicurezza"

    friend bool operator==(const RowRecord&, const RowRecord&) = default;
};

// One row of a document in memory: the record and what is never stored.
struct RowNode : RowRecord {
    std::int32_t OrderNumber = 0;  // ordinal of the row's run of rows of one article
    QString SortText;              // text sort key, at most 24 characters
    std::int32_t SortKey = 0;      // integer sort key
    std::int32_t PrintGroup = 0;   // SAL whose period holds the row (accounting prints)
    std::uint8_t PrintMark = 0;    // row of the period being printed; scratch of the detail update
    std::int32_t AmountGroup = -1;  // its article group (estimating/article_groups.h); -1 none
};

using RowList = std::list<RowNode>;

// --- Text parts ----------------------------------------------------------------------------

QString GetRowText(const RowRecord& row, RowTextPart part);
// Replaces one part. A part longer than 255 characters, or one that would make the five
// longer than 480 together, is refused: false, and the row stays as it was.
bool SetRowText(RowRecord& row, RowTextPart part, const QString& text);
// How many characters the part may hold, the other four as they are.
int RowTextRoom(const RowRecord& row, RowTextPart part);

QString GetRowComment(const RowRecord& row);
QString GetRowNumberText(const RowRecord& row);
QString GetRowLengthText(const RowRecord& row);
QString GetRowWidthText(const RowRecord& row);
QString GetRowHeightText(const RowRecord& row);
bool SetRowComment(RowRecord& row, const QString& text);
bool SetRowNumberText(RowRecord& row, const QString& text);
bool SetRowLengthText(RowRecord& row, const QString& text);
bool SetRowWidthText(RowRecord& row, const QString& text);
bool SetRowHeightText(RowRecord& row, const QString& text);

// --- Factor cells --------------------------------------------------------------------------

// The value of a factor cell: a text of at most 24 characters that reads as a number by the
// code gives that number (blank: 0); any other is evaluated as a formula and its value rounded
// by the code, setting formula, or setting error (value 0) when the formula is wrong. Neither
// flag is ever cleared here: the caller clears them before a batch of cells.
double ParseNumberOrFormula(const QString& text, int code, bool& error, bool& formula);
// While one lives, ParseNumberOrFormula evaluates each distinct formula text once and then
// answers from memory: the rows of a document repeat their formulas, and nothing a formula's
// value depends on changes while a grid is filled. Scopes nest.
class FormulaMemo {
public:
    FormulaMemo();
    ~FormulaMemo();
    FormulaMemo(const FormulaMemo&) = delete;
    FormulaMemo& operator=(const FormulaMemo&) = delete;
};
// What a factor cell shows: a number text written again by the code; a formula as typed.
QString FormatNumberOrFormula(const QString& text, int code, bool blankIfZero);

// --- Rows and lists ------------------------------------------------------------------------

// Every stored field zero or empty, reserved bytes included.
void ClearRow(RowRecord& row);
// No numeric code, and the alphanumeric code followed by the comment is blank. Such rows
// are not stored.
bool IsRowEmpty(const RowRecord& row);

// Appends a node at the tail; returns it.
RowNode& AppendRowNode(RowList& rows, RowNode node = RowNode());
// Empties the list.
void FreeRowList(RowList& rows);
int CountRows(const RowList& rows);
// OrderNumber of every node: rows with no code before any article get 0; each change of
// article (numeric or alphanumeric code, compared exactly) starts the next number.
void NumberArticleRuns(RowList& rows);

// Quantity := the product of the factors rounded by the quantity code (zero factors skipped),
// rounded again. Without a non-zero factor a row of an article keeps its stored quantity
// (rounded by the quantity code), any other row gets 0. A zero price takes prev's price when prev has
// the same codes, else defaultPrice, and is rounded by the price code; a non-zero price is
// left exactly as it is. isBill chooses the bill's codes or the book's.
void ComputeRowQuantity(RowNode& node, const RowNode* prev, bool isBill, double defaultPrice);
// A row whose quantity may stand without factors, as the editors' grids keep it: one with an
// alphanumeric code, or in the bill with a numeric code.
bool QuantityStandsWithoutFactors(const RowNode& node, bool isBill);
// The same with the node's predecessor in its list.
void ComputeRowQuantity(RowList& rows, RowList::iterator node, bool isBill, double defaultPrice);
// ComputeRowQuantity on every node from the head, default price 0.
void ComputeRowQuantities(RowList& rows, bool isBill);
// The works total: the sum of the amounts of the rows' article groups (estimating/
// article_groups.h: each group's quantity x price rounded by amountCode), after every row's
// quantity and price are rounded by their codes and stored back. safety and labour receive the
// sums of the groups' shares, each rounded once by amountCode (percentages read with
// Settings.RoundPercentages).
double SumRowAmounts(RowList& rows, int quantityCode, int priceCode, int amountCode, double& safety,
                     double& labour);
// A non-empty row with a non-zero quantity, measured ("a misura") / lump sum ("a corpo").
bool HasMeasuredRows(const RowList& rows);
bool HasLumpSumRows(const RowList& rows);

// The text without the first occurrence of ch (unchanged when absent).
QString DeleteFirstChar(const QString& text, QChar ch);

}  // namespace quib
