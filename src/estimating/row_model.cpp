/*
 * Keeps the rows of a document consistent: cuts and rejoins the five packed texts, turns factor
 * cells into numbers, and derives quantities, prices and totals. Text access relies on the length
 * bytes, which must add up to the size of the two joined halves. A factor cell is tried as a plain
 * number first and as a formula after, and a shared memo answers repeated formulas while a
 * FormulaMemo lives. Quantities are computed from the head of the list down, because a row without
 * a price may take the one just settled on the row before it.
 */
#include "estimating/row_model.h"

#include "core/formula.h"
#include "core/rounding.h"
#include "core/settings.h"
#include "core/text.h"
#include "estimating/article_groups.h"

#include <QHash>

#include <algorithm>
#include <iterator>
#include <utility>

namespace quib {

// --- Text parts ----------------------------------------------------------------------------

namespace {

// The offset of a part is the sum of the lengths before it: with lengths 10, 3, 4, 0, 2 part 3
// starts at 17. RowTextPartCount as part gives the length of all five, as PartsTotal uses it.
int PartStart(const RowRecord& row, int part) {
    int start = 0;
    for (int k = 0; k < part; ++k) start += row.TextLengths[k];
    return start;
}

int PartsTotal(const RowRecord& row) { return PartStart(row, RowTextPartCount); }

QString JoinedText(const RowRecord& row) { return row.TextHalf1 + row.TextHalf2; }

}  // namespace

QString GetRowText(const RowRecord& row, RowTextPart part) {
    const int start = PartStart(row, part);
    const int length = row.TextLengths[part];
    if (length == 0) return QString();
    // Most texts lie in the first half: no need to join.
    if (start + length <= row.TextHalf1.size() || row.TextHalf2.isEmpty())
        return row.TextHalf1.mid(start, length);
    // The part crosses the cut or lies beyond it: one of 20 characters starting at 230 takes 10
    // from each half.
    return JoinedText(row).mid(start, length);
}

int RowTextRoom(const RowRecord& row, RowTextPart part) {
    // If the other four use 300 characters, 180 are left of the 480; if they use 100, the 255 of
    // the length byte is the limit. The lower bound 0 covers lengths that already add up to more
    // than the total.
    const int others = PartsTotal(row) - row.TextLengths[part];
    return std::max(0, std::min(RowTextPartChars, RowTextTotalChars - others));
}

bool SetRowText(RowRecord& row, RowTextPart part, const QString& text) {
    if (text.size() > RowTextRoom(row, part)) return false;
    const QString joined = JoinedText(row);
    const int start = PartStart(row, part);
    const int length = row.TextLengths[part];
    const QString result = joined.left(start) + text + joined.mid(start + length);
    if (result.size() > RowTextTotalChars) return false;  // lengths and texts out of step
    // Nothing in the row is written before this point, so a refusal leaves it whole. The cast
    // loses nothing, as RowTextRoom has held the size to 255.
    row.TextLengths[part] = static_cast<std::uint8_t>(text.size());
    // The whole text is cut again, because a change in an early part shifts the later ones across
    // the boundary.
    row.TextHalf1 = result.left(RowTextHalfChars);
    row.TextHalf2 = result.mid(RowTextHalfChars);
    return true;
}

QString GetRowComment(const RowRecord& row) { return GetRowText(row, RowCommentPart); }
QString GetRowNumberText(const RowRecord& row) { return GetRowText(row, RowNumberPart); }
QString GetRowLengthText(const RowRecord& row) { return GetRowText(row, RowLengthPart); }
QString GetRowWidthText(const RowRecord& row) { return GetRowText(row, RowWidthPart); }
QString GetRowHeightText(const RowRecord& row) { return GetRowText(row, RowHeightPart); }
bool SetRowComment(RowRecord& row, const QString& text) { return SetRowText(row, RowCommentPart, text); }
bool SetRowNumberText(RowRecord& row, const QString& text) { return SetRowText(row, RowNumberPart, text); }
bool SetRowLengthText(RowRecord& row, const QString& text) { return SetRowText(row, RowLengthPart, text); }
bool SetRowWidthText(RowRecord& row, const QString& text) { return SetRowText(row, RowWidthPart, text); }
bool SetRowHeightText(RowRecord& row, const QString& text) { return SetRowText(row, RowHeightPart, text); }

// --- Factor cells --------------------------------------------------------------------------

namespace {

// A plain number of a factor cell is at most this long; anything longer is a formula.
constexpr int MaxNumberChars = 24;

// ParseNumber must not try the formula itself: we evaluate it here, rounded by our code.
bool ParsePlainNumber(const QString& text, int code, double& value) {
    // The switch is shared with other users of ParseNumber, so its former value is put back,
    // whichever it was.
    const bool saved = FormulasInNumbers;
    FormulasInNumbers = false;
    const bool ok = ParseNumber(text, code, value);
    FormulasInNumbers = saved;
    return ok;
}

}  // namespace

namespace {

// The formulas evaluated while a FormulaMemo lives: the value before rounding and the error.
struct FormulaValues {
    // Number of FormulaMemo objects alive; at 0 nothing is remembered and values is empty.
    int scopes = 0;
    QHash<QString, std::pair<double, int>> values;
};
FormulaValues Memo;
// Past this many distinct formulas the memo starts again.
constexpr qsizetype MaxMemoFormulas = 65536;

// The error is kept with the value, so a wrong formula is not evaluated again either. With no
// scope open every call evaluates afresh, since what a formula depends on may have changed.
double EvaluateFormulaOnce(const QString& text, int& error) {
    if (Memo.scopes == 0) return EvaluateFormula(text, error);
    const auto it = Memo.values.constFind(text);
    if (it != Memo.values.constEnd()) {
        error = it->second;
        return it->first;
    }
    const double value = EvaluateFormula(text, error);
    if (Memo.values.size() >= MaxMemoFormulas) Memo.values.clear();
    Memo.values.insert(text, {value, error});
    return value;
}

}  // namespace

FormulaMemo::FormulaMemo() { ++Memo.scopes; }

FormulaMemo::~FormulaMemo() {
    // Only the end of the outermost scope drops the values, so none of them reaches a later batch.
    if (--Memo.scopes == 0) Memo.values = {};
}

// formula is set afresh on each call and speaks of this cell alone, while error is only raised, so
// it gathers over a batch. A number longer than 24 characters goes to the formula evaluator too.
double ParseNumberOrFormula(const QString& text, int code, bool& error, bool& formula) {
    formula = false;
    double value = 0;
    if (text.size() <= MaxNumberChars && ParsePlainNumber(text, code, value)) return value;
    int formulaError = 0;
    value = EvaluateFormulaOnce(text, formulaError);
    if (formulaError > 0) {
        error = true;
        return 0;
    }
    formula = true;
    // Rounded here and not in the memo, so that one remembered value serves cells with different
    // codes.
    return RoundByCode(code, value);
}

// Uses the same test as ParseNumberOrFormula, so the texts rewritten here are those read there as
// plain numbers. No formula is evaluated.
QString FormatNumberOrFormula(const QString& text, int code, bool blankIfZero) {
    double value = 0;
    if (text.size() <= MaxNumberChars && ParsePlainNumber(text, code, value))
        return FormatNumber(code, blankIfZero, value);
    return text;
}

// --- Rows and lists ------------------------------------------------------------------------

void ClearRow(RowRecord& row) { row = RowRecord(); }

// Quantity, price and factors do not count: a row holding only a price is empty.
bool IsRowEmpty(const RowRecord& row) { return row.Code == 0 && IsBlank(row.AlphaCode + GetRowComment(row)); }

RowNode& AppendRowNode(RowList& rows, RowNode node) {
    rows.push_back(std::move(node));
    return rows.back();
}

void FreeRowList(RowList& rows) { rows.clear(); }

int CountRows(const RowList& rows) { return static_cast<int>(rows.size()); }

void NumberArticleRuns(RowList& rows) {
    std::int32_t previousCode = 0;
    QString previousAlpha;
    std::int32_t count = 0;
    for (RowNode& node : rows) {
        // Runs are numbered, not articles: codes 0, 5, 5, 7, 5 without alphanumeric codes give 0,
        // 1, 1, 2, 3.
        if (node.Code != previousCode || node.AlphaCode != previousAlpha) {
            previousCode = node.Code;
            previousAlpha = node.AlphaCode;
            ++count;
        }
        node.OrderNumber = count;
    }
}

bool QuantityStandsWithoutFactors(const RowNode& node, bool isBill) {
    if (NotBlank(node.AlphaCode)) return true;
    // The numeric code counts where the grid shows it (the bill's rows).
    return isBill && node.Code >= 1 && node.Code < AbsentCode;
}

void ComputeRowQuantity(RowNode& node, const RowNode* prev, bool isBill, double defaultPrice) {
    const int quantityCode = isBill ? Settings.RoundBillQuantities : Settings.RoundBookQuantities;
    const int priceCode = isBill ? Settings.RoundBillPrices : Settings.RoundBookPrices;
    double product = 1;
    bool none = true;
    for (double factor : node.Factors) {
        // Factors 2, 0, 3.5, 0 give 7, not 0. The test is on the rounded factor, so one that
        // rounds to zero is skipped as well.
        const double r = RoundByCode(quantityCode, factor);
        if (IsNonZero(r)) {
            product *= r;
            none = false;
        }
    }
    // A quantity typed without factors is the row's measurement: it stays as stored, on the
    // rows whose grid keeps it (those of an article), so that the file, the screen and the
    // prints agree.
    if (!none)
        node.Quantity = RoundByCode(quantityCode, product);
    else if (QuantityStandsWithoutFactors(node, isBill))
        node.Quantity = RoundByCode(quantityCode, node.Quantity);
    else
        node.Quantity = 0.0;
    // When prev has the same codes its price is taken even if it is 0; defaultPrice is then not
    // tried. prev must be settled first, so that a price passes down a whole run.
    if (IsZero(node.Price)) {
        const bool sameArticle = prev && prev->Code == node.Code && prev->AlphaCode == node.AlphaCode;
        node.Price = RoundByCode(priceCode, sameArticle ? prev->Price : defaultPrice);
    }
}

// node must point to a row, not to rows.end(). The head has no predecessor, and std::prev may not
// be called on it.
void ComputeRowQuantity(RowList& rows, RowList::iterator node, bool isBill, double defaultPrice) {
    const RowNode* prev = node == rows.begin() ? nullptr : &*std::prev(node);
    ComputeRowQuantity(*node, prev, isBill, defaultPrice);
}

void ComputeRowQuantities(RowList& rows, bool isBill) {
    const RowNode* prev = nullptr;
    for (RowNode& node : rows) {
        ComputeRowQuantity(node, prev, isBill, 0.0);
        prev = &node;
    }
}

double SumRowAmounts(RowList& rows, int quantityCode, int priceCode, int amountCode, double& safety,
                     double& labour) {
    for (RowNode& node : rows) {
        // Stored before the groups are summed, so that the total rests on the figures the rows now
        // hold.
        node.Quantity = RoundByCode(quantityCode, node.Quantity);
        node.Price = RoundByCode(priceCode, node.Price);
    }
    const BillAmounts amounts =
        ComputeBillAmounts(rows, AmountCodes{quantityCode, priceCode, amountCode, Settings.RoundPercentages});
    safety = amounts.safety;
    labour = amounts.labour;
    return amounts.works;
}

namespace {

// The kind is compared exactly, so a row whose LumpSum is neither 0 nor 1 counts as neither
// measured nor lump sum.
bool HasRowsOfKind(const RowList& rows, std::uint8_t lumpSum) {
    for (const RowNode& node : rows)
        if (node.LumpSum == lumpSum && IsNonZero(node.Quantity) && !IsRowEmpty(node)) return true;
    return false;
}

}  // namespace

bool HasMeasuredRows(const RowList& rows) { return HasRowsOfKind(rows, 0); }

bool HasLumpSumRows(const RowList& rows) { return HasRowsOfKind(rows, 1); }

// Only one occurrence goes: "1.234.567" without its first point is "1234.567".
QString DeleteFirstChar(const QString& text, QChar ch) {
    const qsizetype at = text.indexOf(ch);
    if (at < 0) return text;
    QString result = text;
    result.remove(at, 1);
    return result;
}

}  // namespace quib
