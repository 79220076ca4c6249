#pragma once
// The formula evaluator: arithmetic typed in place of a number ("2x3,5+1,20", "100+10%",
// "SQRT(2+2)"), as people type it on an Italian keyboard.
#include <QString>

namespace quib {

// Lire per euro: "EURO" and "€" in a formula stand for it.
inline constexpr double EuroRate = 1936.27;

// Error codes of EvaluateFormula (0: no error).
enum FormulaError {
    FormulaOk = 0,
    FormulaEmptyBrackets = 1,    // "()"
    FormulaUnexpectedClose = 2,  // ")" before its "(", counts equal
    FormulaMissingClose = 3,     // more "(" than ")"
    FormulaMissingOpen = 4,      // more ")" than "("
    FormulaBadCharacter = 5,
    FormulaBadNumber = 6,
    FormulaNotFinite = 7,  // a result out of range or undefined (LN0, SQRT-1, FATT171)
    FormulaDivisionByZero = 8,
    FormulaTooDeep = 9,        // brackets or functions nested beyond what we evaluate
    FormulaTrailingText = 10,  // text left after a complete expression
    // An operator or a function without its operand ("5x", "x5", "5+", "2x(3+)", "SQRT").
    FormulaMissingOperand = 11,
};

// Set while an evaluation is under way: ParseNumber then never falls back to formulas.
extern bool FormulaEvaluating;

// While one lives, a missing operand counts as 0 and raises no error, as it did when the
// texts of a document already saved were typed: the document reads as it was stored. What
// is typed is never read so.
class StoredFormulaReading {
public:
    StoredFormulaReading();
    ~StoredFormulaReading();
    StoredFormulaReading(const StoredFormulaReading&) = delete;
    StoredFormulaReading& operator=(const StoredFormulaReading&) = delete;

private:
    bool previous_;
};

// The value of the formula, and its error code; the value is 0 whenever the code is not 0.
// An empty text (or blanks only) is 0 without error.
double EvaluateFormula(const QString& text, int& error);
// The message of an error code; empty for a code without one.
QString FormulaErrorText(int error);
// The first "€" and the first "EURO" (any case) each replaced by the euro rate written with
// FormatNumber code 10.
QString ReplaceEuroSign(const QString& text);

}  // namespace quib
