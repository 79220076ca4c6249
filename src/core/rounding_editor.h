#pragma once
// The rounding-code editor without its window: the caption of a code and the mapping
// between a code and the editor's choices (integer or decimal, digits, display).
#include <QString>
#include <QStringList>

namespace quib {

// The caption of a rounding code ("Decimale/due cifre/sempre", "Intero/di 50" ...).
QString RoundingCodeText(int code);

// Integer choices of the page "Interi" (0 to 4 are the codes 0 to 4).
inline constexpr int RoundingChoiceOther = 5;  // "Altro": a multiple of a typed number

// Digit choices of the page "Decimali": "uno", "due ", "tre  ", "quattro", "sei".
QStringList RoundingDigitChoices();
// The display choices offered for a digit choice (0 "uno" ... 4 "sei").
QStringList RoundingDisplayChoices(int digitChoice);

// What the editor's controls hold.
struct RoundingEditorState {
    bool useDecimals = false;                 // "Utilizza i decimali"
    int integerChoice = 1;                    // 0-4, or RoundingChoiceOther
    QString otherText = QStringLiteral("1");  // "Arrotondare esattamente di"
    int digitChoice = 1;                      // 0-4
    int displayChoice = 2;                    // position in RoundingDisplayChoices(digitChoice)
    bool operator==(const RoundingEditorState&) const = default;
};

// The controls for a code. A page the code does not use shows a usable choice of its own
// ("Unità"; "due " with "sempre"), so switching pages always gives a valid code.
RoundingEditorState RoundingEditorStateFor(int code);
// The code the controls give.
int RoundingCodeFromEditor(const RoundingEditorState& state);
// False for the codes the controls cannot give (29 and 30): the editor shows a choice of its
// own for them.
bool RoundingCodeHasChoices(int code);
// The editor's result: the code the controls give, except that a code without choices of its
// own comes back unchanged while the controls still hold what the editor opened with.
int RoundingCodeOfEditor(int openedCode, const RoundingEditorState& opened, const RoundingEditorState& now);
// The display choice preselected after the digit count changed: "sempre".
int DefaultDisplayChoice(int digitChoice);
// The example number (read with code 16) written with the code; empty when it is no number.
QString RoundingExampleText(const QString& exampleNumber, int code);

}  // namespace quib
