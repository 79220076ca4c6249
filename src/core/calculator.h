#pragma once
// The calculator's state without its window: the expression and its result, the memory, the
// error of the last calculation and the paper tape kept in "RotoloCalcolatrice.txt".
#include <QString>
#include <QStringList>

namespace quib {

// The tape's file in the data folder.
inline constexpr char CalculatorTapeFileName[] = "RotoloCalcolatrice.txt";

// What ShowCalculator gives back: mode 0 plain, 1 the result, 2 the expression.
enum CalculatorMode { CalculatorPlain = 0, CalculatorResult = 1, CalculatorFormula = 2 };

// The entries of the decimals list (" nessuna" ... " 6 cifre").
QStringList CalculatorDecimalsEntries();
// The rounding code of the result for a decimals index while "decimali " is ticked (index 0
// and an unticked box: code 1, an integer).
int CalculatorDecimalsCode(bool ticked, int index);
// The function list with the Italian descriptions, in its order.
QStringList CalculatorFunctionEntries();
// The text a key of the function list appends: the entry's first word and "(".
QString CalculatorFunctionText(const QString& entry);
// The text ShowCalculator gives back for its mode: the result or the expression when the
// window was closed with "Riporta", else the text as given.
QString CalculatorReturnText(int mode, bool returned, const QString& given, const QString& resultText,
                             const QString& expression);

class CalculatorState {
public:
    QString expression;
    double result = 0;
    double memory = 0;
    int error = 0;
    int decimalsCode = 1;
    // The expressions calculated since the window opened (its drop-down list).
    QStringList history;

    // The result written with the decimals in use, zero written.
    QString resultText() const;
    // Evaluates the expression; an error is shown ("Formula.\r" and its message) and the
    // tape gets the calculation when the expression is not blank.
    void calculate();
    // A value put into the expression (the result key, "Rm"): appended after an operator or
    // an opening bracket, else in place of the whole expression. Points are dropped, so a
    // thousands separator does not break the formula.
    void putValue(const QString& valueText);
    // A key's text appended to the expression.
    void appendKey(const QString& text) { expression += text; }
    // A function key: its name and "(" appended.
    void appendFunction(const QString& name) { expression += name + QLatin1Char('('); }

    void memoryAdd() { memory += result; }
    void memorySubtract() { memory -= result; }
    void memoryClear() { memory = 0; }
    void memoryRecall();
    // "Mc" and "Rm" are offered only while the memory holds something.
    bool memoryKeysEnabled() const;

    // "Riporta" after its calculation: with an error asks whether to leave all the same.
    // True to close.
    bool acceptReturn() const;

    // --- The tape -----------------------------------------------------------------------
    const QStringList& tape() const { return tape_; }
    // The tape as the user left it in the window.
    void setEditedTape(const QStringList& lines);
    // Reads the tape file when there is one. A file that is there but cannot be read is
    // reported and the tape is then never written back, so nothing on it is lost.
    void loadTape(const QString& path);
    // Writes the tape when something was added, edited or the number of lines changed,
    // through a temporary file and a rename; a failure is reported by the file's name.
    // True when nothing needed writing or it was written.
    bool saveTape(const QString& path);
    bool tapeNeedsSaving() const;

private:
    QStringList tape_;
    int loadedLines_ = 0;
    bool tapeWritten_ = false;
    bool tapeEdited_ = false;
    bool tapeUnreadable_ = false;
};

}  // namespace quib
