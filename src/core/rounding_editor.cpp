/*
 * Turns a rounding code into its caption and into the editor's controls, and the controls back
 * into a code. Codes 10 to 28 are split into a digit choice and a display choice, codes below 0
 * into a typed multiple, and the remaining integer codes into a position from 0 to 4. A caller
 * opens with RoundingEditorStateFor, keeps that state, and passes it with the current one to
 * RoundingCodeOfEditor.
 */
#include "core/rounding_editor.h"

#include "core/rounding.h"

#include <climits>
#include <cstdlib>

namespace quib {

namespace {

// n is a position in RoundingDigitChoices, so both lists must keep the same order.
QString DigitsText(int n) {
    switch (n) {
    case 0: return QStringLiteral("una cifra/");
    case 1: return QStringLiteral("due cifre/");
    case 2: return QStringLiteral("tre cifre/");
    case 3: return QStringLiteral("quattro cifre/");
    default: return QStringLiteral("sei cifre/");
    }
}

QString DisplayText(int n) {
    switch (n) {
    case 0: return QStringLiteral("se diverse da zero");
    case 1: return QStringLiteral("quante ne servono");
    case 2: return QStringLiteral("sempre");
    case 3: return QStringLiteral("minimo due");
    case 4: return QStringLiteral("se serve");
    default: return QString();
    }
}

QString IntegerText(int n) {
    switch (n) {
    case 0: return QStringLiteral("Senza punti migliaia");
    case 1: return QStringLiteral("Unità");
    case 2: return QStringLiteral("Decine");
    case 3: return QStringLiteral("Centinaia");
    case 4: return QStringLiteral("Migliaia");
    default: return QString();
    }
}

}  // namespace

QString RoundingCodeText(int code) {
    const QString dec = QStringLiteral("Decimale/");
    // Three codes share each digit count: for 13, 3 / 3 + 1 = 2 gives "tre cifre/" and 3 % 3 = 0
    // gives "se diverse da zero".
    if (code >= 10 && code <= 20) return dec + DigitsText((code - 10) / 3 + 1) + DisplayText((code - 10) % 3);
    switch (code) {
    case 21: return dec + DigitsText(0) + DisplayText(4);
    case 22: return dec + DigitsText(0) + DisplayText(2);
    case 23: return dec + DigitsText(2) + DisplayText(3);
    case 24: return dec + DigitsText(3) + DisplayText(3);
    case 25:
    case 26:
    case 27:
    case 28: return dec + DigitsText(4) + DisplayText(code - 25);
    case 29:
    case 30: return QString();
    default: break;
    }
    if (code < 0) {
        // Through a double: the magnitude of the lowest int does not fit an int.
        return QStringLiteral("Intero/di ") + FormatNumber(1, true, -double(code));
    }
    return QStringLiteral("Intero/") + IntegerText(code % 5);
}

QStringList RoundingDigitChoices() {
    return {QStringLiteral("uno"), QStringLiteral("due "), QStringLiteral("tre  "), QStringLiteral("quattro"),
            QStringLiteral("sei")};
}

QStringList RoundingDisplayChoices(int digitChoice) {
    // One decimal has two codes, 21 and 22, hence two entries; here "sempre" stands at position 1
    // instead of 2.
    if (digitChoice == 0) return {QStringLiteral("se serve"), QStringLiteral("sempre")};
    QStringList list = {QStringLiteral("se diverse da zero"), QStringLiteral("quante ne servono"),
                        QStringLiteral("sempre")};
    if (digitChoice >= 2) list << QStringLiteral("minimo due");
    return list;
}

int DefaultDisplayChoice(int digitChoice) { return digitChoice == 0 ? 1 : 2; }

RoundingEditorState RoundingEditorStateFor(int code) {
    RoundingEditorState s;
    if (code < 0) {
        s.integerChoice = RoundingChoiceOther;
        // Written without the minus: code -50 shows "50", and RoundingCodeFromEditor puts the sign
        // back.
        s.otherText = FormatNumber(1, true, -double(code));
        return s;
    }
    if (code >= 10 && code <= 30) {
        s.useDecimals = true;
        if (code <= 20) {
            s.digitChoice = (code - 10) / 3 + 1;
            s.displayChoice = (code - 10) % 3;
        } else if (code == 21 || code == 22) {
            s.digitChoice = 0;
            s.displayChoice = code - 21;
        } else if (code == 23) {
            s.digitChoice = 2;
            s.displayChoice = 3;
        } else if (code == 24) {
            s.digitChoice = 3;
            s.displayChoice = 3;
        } else if (code <= 28) {
            s.digitChoice = 4;
            s.displayChoice = code - 25;
        }
        // 29 and 30 have no choices of their own: the page keeps its preset "due " / "sempre".
        return s;
    }
    s.integerChoice = code % 5;
    return s;
}

int RoundingCodeFromEditor(const RoundingEditorState& s) {
    if (!s.useDecimals) {
        if (s.integerChoice != RoundingChoiceOther) return s.integerChoice;
        bool error = false;
        const int n = TextToInt(s.otherText, error);
        // A multiple is a magnitude: a typed minus never turns the code into a decimal one.
        if (n == INT_MIN) return -INT_MAX;
        return -std::abs(n);
    }
    const int d = s.digitChoice;
    const int p = s.displayChoice;
    if (d == 0) return p == 0 ? 21 : 22;
    if (d == 4) return 25 + p;
    if (p == 3) return d == 2 ? 23 : 24;
    // The inverse of the split in RoundingEditorStateFor: code 17 gives digits 3 and display 1,
    // and 1 + 3 * 3 + 7 is 17 again.
    return p + 3 * d + 7;
}

bool RoundingCodeHasChoices(int code) { return code != 29 && code != 30; }

int RoundingCodeOfEditor(int openedCode, const RoundingEditorState& opened, const RoundingEditorState& now) {
    // Code 29 opens as "due " with "sempre", which alone would give 2 + 3 + 7 = 12. While nothing
    // has changed, 29 itself is returned.
    if (!RoundingCodeHasChoices(openedCode) && now == opened) return openedCode;
    return RoundingCodeFromEditor(now);
}

QString RoundingExampleText(const QString& exampleNumber, int code) {
    bool error = false;
    // Code 16 rounds the example to four decimals first: "1,23456" shown with code 27 is
    // "1,234600".
    const double x = TextToFloat(exampleNumber, 16, error);
    if (error) return QString();
    return FormatNumber(code, false, x);
}

}  // namespace quib
