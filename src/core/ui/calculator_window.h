#pragma once
// TFormCalc "Calcolatrice": the calculator over the formula evaluator, with its memory, its
// paper tape and, opened from a cell, the result or the formula handed back.
#include "core/calculator.h"
#include "core/ui/quib_dialog.h"

#include <QList>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace quib {

class TFormCalc : public QuibDialog {
    Q_OBJECT
public:
    TFormCalc(const QString& text, int mode, QWidget* parent = nullptr);

    // The closing steps: the tape saved when it changed, the two options kept.
    void finish();
    // What the caller gets back.
    QString returnText() const;

    const CalculatorState& state() const { return state_; }

    QPlainTextEdit* Memo1 = nullptr;    // the tape
    QComboBox* ComboBox1 = nullptr;     // the expression
    QLineEdit* Edit2 = nullptr;         // "Risultato"
    QCheckBox* CheckBox2 = nullptr;     // "decimali "
    QComboBox* ComboBox_dec = nullptr;
    QCheckBox* CheckBox1 = nullptr;     // "scientifica"
    QPushButton* SpeedButton1 = nullptr;  // the result into the expression
    QPushButton* SpeedButton2 = nullptr;  // "M+"
    QPushButton* SpeedButton3 = nullptr;  // "M-"
    QPushButton* SpeedButton4 = nullptr;  // "Mc"
    QPushButton* SpeedButton5 = nullptr;  // "Rm"
    QPushButton* SpeedButton6 = nullptr;  // clear the expression
    QPushButton* Button36 = nullptr;      // "C a l c o l a"
    QComboBox* ComboBox_fa = nullptr;     // "Funzioni"
    QPushButton* Button_Rip = nullptr;
    QPushButton* BitBtn2 = nullptr;       // "Riporta"
    QPushButton* JvXPButton2 = nullptr;   // "Copy"
    QPushButton* JvXPButton1 = nullptr;   // "Date"
    QPushButton* BitBtn1 = nullptr;       // "Help"
    QPushButton* BitBtn3 = nullptr;       // "Chiudi"
    QWidget* ScientificPart = nullptr;    // the scientific keys, "C a l c o l a" and the functions

    // The key showing this text (digits, operators, functions).
    QPushButton* key(const QString& text) const;

private:
    QWidget* buildExpression();
    QWidget* buildKeypad();
    QWidget* buildScientific();
    QWidget* buildButtonBar();
    void connectControls();
    void calculate();
    void putIntoExpression(const QString& value);
    void showExpression();
    void showResult();
    void showTape();
    void syncTapeFromMemo();
    void refreshMemoryKeys();
    void applyDecimals();
    void applyLayout();
    void confirmReturn();

    CalculatorState state_;
    QString given_;
    int mode_ = CalculatorPlain;
    bool returned_ = false;
    QList<QPushButton*> keys_;
};

// Opens the calculator on text: mode 0 a plain tool, 1 hands back the result, 2 the
// expression, when closed with "Riporta"; else the text as given.
QString ShowCalculator(const QString& text, int mode, QWidget* parent = nullptr);

}  // namespace quib
