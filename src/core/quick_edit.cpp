/*
 * Turns the confirmed controls of a window into one request and applies that request to grid cells
 * as text. ConfirmQuickEdit checks the controls and stores the request in the global QuickEdit,
 * where the grid side picks it up. The grid side then needs the row range, the check that the
 * typed values are readable, and one ApplyQuickEditToCell call per cell. The cell functions work
 * from the request they are handed and touch no global request, so only confirming and resetting
 * change it here.
 */
#include "core/quick_edit.h"

#include "core/dialogs.h"
#include "core/rounding.h"
#include "core/text.h"

#include <algorithm>

namespace quib {

QuickEditRequest QuickEdit;

QuickEditMemory QuickEditRemembered;

void ResetQuickEdit() {
    QuickEdit = QuickEditRequest{};
    QuickEditRemembered = QuickEditMemory{};
}

QStringList QuickEditOperations() {
    // The order follows the QuickEditArithmetics values, and the remembered choice is an index
    // into it: its default 2 is the "*" entry. The first character of each text is what
    // ResolveQuickEditArithmetic reads.
    return {QStringLiteral("% applicando la percentuale del"), QStringLiteral("/  dividendo per il numero"),
            QStringLiteral("*  moltiplicando per il numero"), QStringLiteral("+ addizionando il numero"),
            QStringLiteral("-  sottraendo il numero")};
}

QuickEditArithmeticCheck ResolveQuickEditArithmetic(const QString& operation, const QString& numberText,
                                                    int& arithmetic, double& operand) {
    bool error = false;
    // A blank number reads as 0 without an error, so it reaches the zero checks of "*" and "/"
    // below.
    const double number = TextToFloat(numberText, 17, error);
    if (error) return QuickEditArithmeticCheck::BadNumber;
    const QChar op =
        operation.isEmpty() || operation.at(0) == QLatin1Char(' ') ? QLatin1Char('?') : operation.at(0);
    switch (op.unicode()) {
    case '%':
        arithmetic = QuickEditPercent;
        // Stored as a factor so that the cell only has to multiply: 10 gives 1.1 and turns 50 into
        // 55, while -10 gives 0.9.
        operand = number / 100.0 + 1.0;
        return QuickEditArithmeticCheck::Ok;
    case '*':
        arithmetic = QuickEditMultiply;
        operand = number;
        // Both outputs are already set here, so the caller can go on with them once the user
        // agrees to the zero.
        return IsZero(number) ? QuickEditArithmeticCheck::ZeroMultiplier : QuickEditArithmeticCheck::Ok;
    case '+':
        arithmetic = QuickEditAdd;
        operand = number;
        return QuickEditArithmeticCheck::Ok;
    case '-':
        arithmetic = QuickEditSubtract;
        operand = number;
        return QuickEditArithmeticCheck::Ok;
    case '/':
        // Tested before the outputs are written: a refused division leaves them as the caller had
        // them.
        if (IsZero(number)) return QuickEditArithmeticCheck::DivisionByZero;
        arithmetic = QuickEditDivide;
        operand = number;
        return QuickEditArithmeticCheck::Ok;
    default: return QuickEditArithmeticCheck::InvalidOperation;
    }
}

bool ConfirmQuickEdit(const QuickEditControls& c) {
    // Built in a local copy, so that each early return below leaves the stored request as it was.
    QuickEditRequest r;
    r.kind = c.kind;
    r.allRows = c.allRows;
    r.anyValue = c.anyValue;
    // Every confirmation starts from cleared fields; only the chosen kind fills its own.
    r.oldText.clear();
    r.newText.clear();
    r.operand = 1.0;
    r.start = r.step = r.minLength = 0;
    r.replace = r.asPrefix = false;
    // These two carry over from the previous request; only kinds 2 and 7 replace their own one.
    r.arithmetic = QuickEdit.arithmetic;
    r.roundingCode = QuickEdit.roundingCode;
    switch (c.kind) {
    case QuickEditChangeValue:
        r.oldText = c.oldValue;
        r.newText = c.newValue;
        break;
    case QuickEditReplaceText:
        r.oldText = c.replaceWhat;
        r.newText = c.replaceWith;
        break;
    case QuickEditAddPrefix: r.newText = c.prefix; break;
    case QuickEditAddSuffix: r.newText = c.suffix; break;
    case QuickEditProgressive:
        r.start = c.start;
        r.step = c.step;
        r.minLength = c.minLength;
        r.replace = c.replace;
        r.asPrefix = c.asPrefix;
        r.oldText = c.separator;
        break;
    case QuickEditRound: r.roundingCode = c.roundingCode; break;
    case QuickEditArithmeticOp: {
        int arithmetic = r.arithmetic;
        double operand = 1.0;
        switch (ResolveQuickEditArithmetic(c.operation, c.operandText, arithmetic, operand)) {
        case QuickEditArithmeticCheck::Ok: break;
        case QuickEditArithmeticCheck::BadNumber: ErrorBox(QStringLiteral("Valore % errato")); return false;
        case QuickEditArithmeticCheck::ZeroMultiplier:
            if (!AskYesNo(
                    QStringLiteral("Attenzione: moltiplicatore uguale a zero. Confermi variazione prezzi")))
                return false;
            break;
        case QuickEditArithmeticCheck::DivisionByZero:
            ErrorBox(QStringLiteral("Divisione per zero"));
            return false;
        case QuickEditArithmeticCheck::InvalidOperation:
            ErrorBox(QStringLiteral("Operazione non valida"));
            return false;
        }
        r.arithmetic = arithmetic;
        r.operand = operand;
        break;
    }
    default: break;
    }
    // Taken as typed, even with allRows set; QuickEditRowRange does the clamping when the last row
    // is known.
    r.fromRow = c.fromRow;
    r.toRow = c.toRow;
    StoreQuickEditRequest(r);
    return true;
}

void QuickEditRowRange(const QuickEditRequest& request, int lastRow, int& first, int& last) {
    if (request.allRows) {
        // An empty grid (lastRow 0) gives 1 .. 0, a range without rows.
        first = 1;
        last = lastRow;
        return;
    }
    // With 30 rows, 0 .. 50 becomes 1 .. 30, and 40 .. 50 becomes 40 .. 30, which changes nothing.
    first = std::max(1, request.fromRow);
    last = std::min(request.toRow, lastRow);
}

bool QuickEditValuesReadable(const QuickEditRequest& request, bool textColumn, int roundingCode) {
    if (textColumn || request.kind != QuickEditChangeValue) return true;
    double value = 0;
    // With "any value" the old text is never compared, so it may hold anything.
    if (!request.anyValue && !ParseNumber(request.oldText, roundingCode, value)) return false;
    return ParseNumber(request.newText, roundingCode, value);
}

namespace {

QString ProgressiveNumber(const QuickEditRequest& r, int rangeIndex) {
    // Computed in 64 bits, since the index times the step can exceed an int.
    const qint64 n = qint64(r.start) + qint64(rangeIndex) * qint64(r.step);
    QString text = QString::number(n);
    // Start 1, step 5 and minimum length 4 give "0011" at index 2; a longer number is never cut.
    if (text.size() < r.minLength) text = QString(r.minLength - text.size(), QLatin1Char('0')) + text;
    return text;
}

}  // namespace

// badNumber is only ever set, never cleared: the caller starts it at false and can pass the same
// flag through the whole range.
QString ApplyQuickEditToCell(const QuickEditRequest& r, const QString& cell, bool textColumn,
                             int roundingCode, int rangeIndex, bool& badNumber) {
    switch (r.kind) {
    case QuickEditChangeValue: {
        if (textColumn) {
            if (r.anyValue || SameTrimmed(cell, r.oldText)) return r.newText;
            return cell;
        }
        double newValue = 0;
        if (!ParseNumber(r.newText, roundingCode, newValue)) {
            badNumber = true;
            return cell;
        }
        if (!r.anyValue) {
            double oldValue = 0;
            double cellValue = 0;
            if (!ParseNumber(r.oldText, roundingCode, oldValue)) {
                badNumber = true;
                return cell;
            }
            if (!ParseNumber(cell, roundingCode, cellValue)) {
                badNumber = true;
                return cell;
            }
            // Plain numbers on both sides were rounded by the same code, so an exact comparison
            // works on values, not on spelling: "10" matches "10,00". A blank cell reads as 0 and
            // therefore matches an old value of 0.
            if (cellValue != oldValue) return cell;
        }
        return RoundAndFormat(newValue, roundingCode, true);
    }
    case QuickEditArithmeticOp: {
        // Without this a blank cell would count as 0, and adding 5 would fill every empty row with
        // 5.
        if (IsBlank(cell)) return cell;
        double value = 0;
        if (!ParseNumber(cell, roundingCode, value)) {
            badNumber = true;
            return cell;
        }
        switch (r.arithmetic) {
        case QuickEditPercent:
        // A percentage is already a factor here, so it shares the multiplication.
        case QuickEditMultiply: value *= r.operand; break;
        case QuickEditDivide: value = SafeDiv(value, r.operand); break;
        case QuickEditAdd: value += r.operand; break;
        case QuickEditSubtract: value -= r.operand; break;
        default: return cell;
        }
        // The result is rounded to the column's code before it is written: 9,99 raised by 10 % is
        // 10.989 and becomes "10,99" with code 10. A zero result leaves the cell blank.
        return RoundAndFormat(value, roundingCode, true);
    }
    case QuickEditReplaceText: return ReplaceAll(cell, r.oldText, r.newText);
    case QuickEditAddPrefix: return r.newText + cell;
    case QuickEditAddSuffix: return cell + r.newText;
    case QuickEditProgressive: {
        const QString number = ProgressiveNumber(r, rangeIndex);
        if (r.replace) return number;
        // For kind 6 oldText is the separator: number "007", separator "-" and cell "AB" give
        // "007-AB" here and "AB-007" below.
        if (r.asPrefix) return number + r.oldText + cell;
        return cell + r.oldText + number;
    }
    case QuickEditRound: {
        double value = 0;
        // Uses the code chosen in the request, not the column's. Parsing already rounds by it:
        // "47" with code 2 (tens) reads as 50.
        if (!ParseNumber(cell, r.roundingCode, value)) {
            badNumber = true;
            return cell;
        }
        return RoundAndFormat(value, r.roundingCode, true);
    }
    default: return cell;
    }
}

}  // namespace quib
