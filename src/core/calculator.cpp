/*
 * Evaluates the typed expression, logs the calculation on a tape and decides when that tape has to
 * go back to its file. calculate() fills error and result, which resultText(), acceptReturn() and
 * the memory keys then read, so it has to run before them. loadTape() sets a baseline of one line
 * count and cleared flags, and tapeNeedsSaving() later judges the tape against it.
 */
#include "core/calculator.h"

#include "core/dialogs.h"
#include "core/formula.h"
#include "core/line_file.h"
#include "core/rounding.h"
#include "core/system_error.h"

#include <QFile>
#include <QFileInfo>

namespace quib {

// The position in this list is the index CalculatorDecimalsCode() switches on, so an entry added
// or moved here needs its case changed there. The last step jumps from 4 to 6 decimals.
QStringList CalculatorDecimalsEntries() {
    return {QStringLiteral(" nessuna"), QStringLiteral(" 1 cifra"), QStringLiteral(" 2 cifre"),
            QStringLiteral(" 3 cifre"), QStringLiteral(" 4 cifre"), QStringLiteral(" 6 cifre")};
}

int CalculatorDecimalsCode(bool ticked, int index) {
    // The codes do not rise with the number of decimals, so each index is mapped by hand: index 1
    // gives 21 and index 2 gives 10. An index outside 1 to 5, such as -1, ends at code 1.
    if (!ticked) return 1;
    switch (index) {
    case 1: return 21;
    case 2: return 10;
    case 3: return 13;
    case 4: return 16;
    case 5: return 25;
    default: return 1;
    }
}

QStringList CalculatorFunctionEntries() {
    return {
        QStringLiteral("ARR    valore arrotondato all'intero più vicino"),
        QStringLiteral("ARS    valore arrotondato all'intero successivo"),
        QStringLiteral("DCM    restituisce solo i decimali"),
        QStringLiteral("POS    restituisce il valore positivo o zero"),
        QStringLiteral("TRN    restituisce solo il valore intero eliminando i decimali"),
        QStringLiteral("UZ     restituisce 1 se il valore è positivo, 0 altrimenti"),
        QStringLiteral("SIN    seno in radianti"),
        QStringLiteral("COS    coseno in radianti"),
        QStringLiteral("SSIN   seno in gradi sessagesimali"),
        QStringLiteral("SCOS   coseno in gradi sessagesimali"),
        QStringLiteral("ARCTAN arcotangente in radianti"),
        QStringLiteral("ABS    valore assoluto"),
        QStringLiteral("SQR    elevazione al quadrato"),
        QStringLiteral("SQRT   radice quadrata"),
        QStringLiteral("LOG    logaritmo in base dieci"),
        QStringLiteral("LN     logaritmo neperiano"),
        QStringLiteral("EXP    esponenziale"),
        QStringLiteral("FATT   fattoriale"),
    };
}

QString CalculatorFunctionText(const QString& entry) {
    const QString trimmed = entry.trimmed();
    // An entry without a blank is taken whole; "SIN    seno in radianti" gives "SIN(".
    const qsizetype blank = trimmed.indexOf(QLatin1Char(' '));
    return (blank < 0 ? trimmed : trimmed.left(blank)) + QLatin1Char('(');
}

QString CalculatorReturnText(int mode, bool returned, const QString& given, const QString& resultText,
                             const QString& expression) {
    if (!returned) return given;
    if (mode == CalculatorResult) return resultText;
    if (mode == CalculatorFormula) return expression;
    return given;
}

QString CalculatorState::resultText() const { return FormatNumber(decimalsCode, false, result); }

void CalculatorState::calculate() {
    error = 0;
    result = EvaluateFormula(expression, error);
    const QString message = FormulaErrorText(error);
    if (error > 0) ErrorBox(QStringLiteral("Formula.\r") + message);
    // A blank expression leaves tape, history and tapeWritten_ alone, though its error, if there
    // is one, has already been shown.
    if (expression.trimmed().isEmpty()) return;
    tape_ << expression + QLatin1Char('=') + resultText();
    if (error > 0) tape_ << QStringLiteral(">>> Errore >>> ") + message;
    if (!history.contains(expression)) history << expression;
    tapeWritten_ = true;
}

void CalculatorState::putValue(const QString& valueText) {
    QString value = valueText;
    // "1.234,5" goes in as "1234,5".
    value.remove(QLatin1Char('.'));
    // After "2*" the value 5 gives "2*5"; after "2*3" it replaces everything and leaves "5". The
    // closing bracket is not in this set, so a value after ")" starts a new expression too.
    static const QString openers = QStringLiteral("(*+-/[^{");
    if (!expression.isEmpty() && openers.contains(expression.back()))
        expression += value;
    else
        expression = value;
}

void CalculatorState::memoryRecall() { putValue(FormatNumber(decimalsCode, false, memory)); }

bool CalculatorState::memoryKeysEnabled() const { return IsNonZero(memory); }

bool CalculatorState::acceptReturn() const {
    if (error < 1) return true;
    return AskYesNo(QStringLiteral("Errore formula: ") + FormulaErrorText(error) + QStringLiteral(" Confermi uscita"));
}

void CalculatorState::setEditedTape(const QStringList& lines) {
    // An unchanged tape handed back must not count as edited, or closing the window would rewrite
    // the file for nothing.
    if (lines == tape_) return;
    tape_ = lines;
    tapeEdited_ = true;
}

void CalculatorState::loadTape(const QString& path) {
    tape_.clear();
    loadedLines_ = 0;
    tapeWritten_ = tapeEdited_ = tapeUnreadable_ = false;
    // With no file the tape starts empty with a baseline of 0 lines, so the first line added makes
    // it need saving.
    if (!QFileInfo::exists(path)) return;
    QStringList lines;
    QFile file(path);
    QString reason;
    if (!file.open(QIODevice::ReadOnly)) {
        reason = LastSystemErrorText();
        tapeUnreadable_ = true;
    } else if (!ReadLinesFrom(file, lines, &reason)) {
        // The lines read before the fault stay on show; the file keeps its whole content.
        tapeUnreadable_ = true;
    }
    if (tapeUnreadable_)
        ErrorBox(QStringLiteral("Impossibile leggere il file ") + QFileInfo(path).fileName() +
                 QStringLiteral("\n") + reason);
    tape_ = lines;
    loadedLines_ = int(lines.size());
}

bool CalculatorState::tapeNeedsSaving() const {
    // The unreadable flag overrules the other tests, because the tape in memory may hold just the
    // first part of the file.
    return !tapeUnreadable_ && (tapeWritten_ || tapeEdited_ || tape_.size() != loadedLines_);
}

bool CalculatorState::saveTape(const QString& path) {
    // An unreadable tape takes this exit too, so true does not prove that the file matches the
    // tape.
    if (!tapeNeedsSaving()) return true;
    if (WriteLineFile(path, tape_)) {
        // The baseline moves only after a successful write; after a failure the flags stay as they
        // were and the next call tries again.
        loadedLines_ = int(tape_.size());
        tapeWritten_ = tapeEdited_ = false;
        return true;
    }
    ErrorBox(QStringLiteral("Impossibile salvare il file ") + QFileInfo(path).fileName());
    return false;
}

}  // namespace quib
