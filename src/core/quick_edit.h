#pragma once
// The quick edit of a grid column: the request that the window "Modifica rapida dei dati"
// leaves behind, the values it remembers within a run, and the rule that applies a request
// to one cell. The grid side (which rows, which cells) belongs to the grid utilities.
#include <QString>
#include <QStringList>

namespace quib {

// Operations of the quick edit.
enum QuickEditKinds {
    QuickEditChangeValue = 1,   // "Modifica da .. a"
    QuickEditArithmeticOp = 2,  // "Modifica" (numeric columns only)
    QuickEditReplaceText = 3,   // "Sostituisci ..."
    QuickEditAddPrefix = 4,     // "Aggiungi un prefisso ..."
    QuickEditAddSuffix = 5,     // "Aggiungi un suffisso ..."
    QuickEditProgressive = 6,   // "Progressivo"
    QuickEditRound = 7,         // "Arrotondare a ..."
};

// Arithmetic of kind 2.
enum QuickEditArithmetics {
    QuickEditPercent = 0,
    QuickEditDivide = 1,
    QuickEditMultiply = 2,
    QuickEditAdd = 3,
    QuickEditSubtract = 4,
};

// Column kinds passed to ShowQuickEditDialog.
inline constexpr int QuickEditTextColumn = 1;
inline constexpr int QuickEditNumericColumn = 2;

// --- The request (written by the window when confirmed) ------------------------------------
// Kinds: oldText is kind 1 the old value, kind 3 the characters to replace, kind 6 the
// separator; newText kind 1 the new value, kind 3 the replacing characters, kind 4 the prefix,
// kind 5 the suffix; operand and arithmetic kind 2 (a percentage is already a factor: 10 %
// gives 1.1); start, step, minLength, replace, asPrefix kind 6; roundingCode kind 7.
struct QuickEditRequest {
    int kind = QuickEditChangeValue;
    bool allRows = true;
    int fromRow = 1;
    int toRow = 1;
    bool anyValue = false;
    QString oldText;
    QString newText;
    double operand = 1.0;
    int arithmetic = QuickEditMultiply;
    int start = 0;
    int step = 0;
    int minLength = 0;
    bool replace = false;
    bool asPrefix = false;
    int roundingCode = 10;
};

// The request the window left behind.
extern QuickEditRequest QuickEdit;
inline QuickEditRequest CurrentQuickEditRequest() { return QuickEdit; }
inline void StoreQuickEditRequest(const QuickEditRequest& request) { QuickEdit = request; }

// --- Remembered between openings within one run (never on disk) -----------------------------
struct QuickEditMemory {
    bool anyValue = false;     // "qualsiasi"
    int arithmeticChoice = 2;  // index in QuickEditOperations(): "*  moltiplicando ..."
    QString newValueText;      // kind 1 "a   (nuovo valore)"
    QString operandText;       // kind 2 number
    int roundingCode = 10;     // kind 7
    QString columnTitle;       // title of the last opening, for the rounding editor
};
extern QuickEditMemory QuickEditRemembered;

// Puts the request and the remembered values back to their start-of-run state.
void ResetQuickEdit();

// The operation list of kind 2, in order; the first character selects the arithmetic.
QStringList QuickEditOperations();

// --- Rules of the window ---------------------------------------------------------------------

enum class QuickEditArithmeticCheck {
    Ok,
    BadNumber,         // "Valore % errato"
    ZeroMultiplier,    // ask "Attenzione: moltiplicatore uguale a zero. Confermi variazione prezzi"
    DivisionByZero,    // "Divisione per zero"
    InvalidOperation,  // "Operazione non valida"
};

// Reads the operation text and the number text of kind 2 (the number with rounding code 17).
// On Ok and on ZeroMultiplier, arithmetic and operand are set (operand = number / 100 + 1 for
// "%"); a blank operation counts as "?".
QuickEditArithmeticCheck ResolveQuickEditArithmetic(const QString& operation, const QString& numberText,
                                                    int& arithmetic, double& operand);

// What the window's controls hold when "OK" is pressed.
struct QuickEditControls {
    int kind = QuickEditChangeValue;
    bool allRows = true;
    int fromRow = 1;
    int toRow = 1;
    bool anyValue = false;
    QString oldValue;       // kind 1 "da"
    QString newValue;       // kind 1 "a   (nuovo valore)"
    QString operation;      // kind 2 operation text
    QString operandText;    // kind 2 number
    QString replaceWhat;    // kind 3
    QString replaceWith;    // kind 3 "con "
    QString prefix;         // kind 4
    QString suffix;         // kind 5
    int start = 0;          // kind 6 "N. iniziale"
    int step = 0;           // kind 6 "Incremento"
    int minLength = 0;      // kind 6 "Lunghezza min."
    bool replace = false;   // kind 6 "Sostituisci"
    bool asPrefix = false;  // kind 6 "Prefisso"
    QString separator;      // kind 6
    int roundingCode = 10;  // kind 7
};

// Builds the request from confirmed controls, asking and reporting through the dialog seam
// (the three checks of kind 2). False when the edit is not to be applied; the globals are
// then unchanged. On true the globals hold the request.
bool ConfirmQuickEdit(const QuickEditControls& controls);

// --- Rules of the grid side ---------------------------------------------------------------

// The rows a request changes: all rows 1 .. lastRow, or from "da riga" (at least 1) to the
// smaller of "a riga" and lastRow. first > last when nothing is to be changed.
void QuickEditRowRange(const QuickEditRequest& request, int lastRow, int& first, int& last);

// Kind 1 on a numeric column reads "da" (unless "qualsiasi") and "a" with the column's code;
// false when they are unreadable: the caller shows "Valori da..a errati" and changes nothing.
bool QuickEditValuesReadable(const QuickEditRequest& request, bool textColumn, int roundingCode);

// The new text of one cell. textColumn: the column holds text (else numbers, read and written
// with roundingCode, zero shown blank). rangeIndex: the cell's row counted from 0 within the
// range (for "Progressivo"). A cell that is no number leaves the text unchanged and sets
// badNumber (report it once afterwards: "Dati numerici errati: Modifica rapida dei Dati").
QString ApplyQuickEditToCell(const QuickEditRequest& request, const QString& cell, bool textColumn,
                             int roundingCode, int rangeIndex, bool& badNumber);

// The place named by the error after a quick edit that met an unreadable number.
inline constexpr char QuickEditPlace[] = "Modifica rapida dei Dati";

}  // namespace quib
