/*
 * Shows a calculator around state_, which holds the expression, result, memory, history and tape.
 * The text in ComboBox1 is what the user really sees and edits, so handlers that extend the
 * expression first copy it into state_, let state_ change it and then write it back. Memo1 works
 * the same way for the tape, which the user may edit by hand. ShowCalculator runs the window, then
 * calls finish to save tape and options, and last reads the text to hand back to the caller.
 */
#include "core/ui/calculator_window.h"

#include "core/help_topic.h"
#include "core/last_session.h"
#include "core/paths.h"
#include "core/ui/date_calculator_window.h"
#include "core/ui/gradient_bar.h"
#include "core/ui/scheme_colours.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace quib {

namespace {

constexpr char kCalculatorHelpPage[] = "utilita/calcolatrice.html";

// Enter belongs to the expression: no key of the window is a default button.
QPushButton* CalculatorKey(const QString& text, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

}  // namespace

// The controls are built and connected first, and only then set to their opening values, so the
// handlers may already run while the options are being restored.
TFormCalc::TFormCalc(const QString& text, int mode, QWidget* parent)
    : QuibDialog(QStringLiteral("FormCalc"), parent), given_(text), mode_(mode) {
    setPlacement(Placement::StoredOnly);
    SetCaption(this, QStringLiteral("Calcolatrice"));
    setHelpPage(QString::fromLatin1(kCalculatorHelpPage));
    resize(431, 416);

    auto* layout = new QVBoxLayout(this);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setMaximumHeight(90);
    layout->addWidget(Memo1);
    layout->addWidget(buildExpression());
    auto* keys = new QHBoxLayout;
    keys->addWidget(buildKeypad(), 1);
    keys->addWidget(buildScientific(), 1);
    layout->addLayout(keys);
    layout->addStretch();
    layout->addWidget(buildButtonBar());
    connectControls();

    // Opening.
    state_.result = 0;
    state_.memory = 0;
    state_.error = 0;
    refreshMemoryKeys();
    // Riporta appears only in the two modes that start from a given text; in the others it stays
    // hidden.
    BitBtn2->setVisible(mode_ == CalculatorResult || mode_ == CalculatorFormula);
    CheckBox1->setChecked(CalculatorScientific);
    CheckBox2->setChecked(CalculatorDecimals > 0);
    // A stored index outside the list is pulled to its nearest end: with five entries, 9 becomes 4
    // and -1 becomes 0.
    ComboBox_dec->setCurrentIndex(std::clamp(CalculatorDecimals, 0, int(ComboBox_dec->count()) - 1));
    // Called explicitly because a control set to the value it already has sends no signal. With
    // CalculatorDecimals at 0 the box stays unticked, and only this call hides the list of
    // decimals. The same holds for applyLayout and the scientific part.
    applyDecimals();
    applyLayout();
    if (mode_ == CalculatorResult || mode_ == CalculatorFormula) {
        state_.expression = text;
        showExpression();
        calculate();
    } else {
        state_.expression.clear();
        showExpression();
    }
    // Loaded after the opening calculation: calculate() first hands the text of Memo1, still empty
    // at that point, to state_ as the edited tape, so a tape loaded earlier but not yet shown
    // would be overwritten by an empty one.
    state_.loadTape(DataFilePath(QString::fromLatin1(CalculatorTapeFileName)));
    showTape();
    ComboBox1->setFocus();
}

QWidget* TFormCalc::buildExpression() {
    auto* part = new QWidget(this);
    auto* grid = new QGridLayout(part);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Calcolo da effettuare (inserire espressione)"), part), 0, 0, 1, 3);
    ComboBox1 = new QComboBox(part);
    ComboBox1->setEditable(true);
    // Enter must not add the typed text to the list by itself; the entries come from
    // state_.history, refilled by calculate().
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    grid->addWidget(ComboBox1, 1, 0, 1, 2);
    SpeedButton6 = CalculatorKey(QStringLiteral("C"), part);
    SpeedButton6->setToolTip(QStringLiteral("Cancella l'espressione"));
    grid->addWidget(SpeedButton6, 1, 2);

    grid->addWidget(new QLabel(QStringLiteral("Risultato"), part), 2, 0);
    Edit2 = new QLineEdit(part);
    Edit2->setReadOnly(true);
    Edit2->setAlignment(Qt::AlignRight);
    grid->addWidget(Edit2, 3, 0);
    SpeedButton1 = CalculatorKey(QStringLiteral("<<"), part);
    SpeedButton1->setToolTip(QStringLiteral("Riporta il risultato nell'espressione"));
    grid->addWidget(SpeedButton1, 3, 1);

    auto* memory = new QHBoxLayout;
    SpeedButton2 = CalculatorKey(QStringLiteral("M+"), part);
    SpeedButton3 = CalculatorKey(QStringLiteral("M-"), part);
    SpeedButton4 = CalculatorKey(QStringLiteral("Mc"), part);
    SpeedButton5 = CalculatorKey(QStringLiteral("Rm"), part);
    for (QPushButton* b : {SpeedButton2, SpeedButton3, SpeedButton4, SpeedButton5}) {
        b->setFixedWidth(36);
        memory->addWidget(b);
    }
    grid->addLayout(memory, 3, 2);

    auto* options = new QHBoxLayout;
    CheckBox2 = new QCheckBox(QStringLiteral("decimali "), part);
    ComboBox_dec = new QComboBox(part);
    ComboBox_dec->addItems(CalculatorDecimalsEntries());
    CheckBox1 = new QCheckBox(QStringLiteral("scientifica"), part);
    options->addWidget(CheckBox2);
    options->addWidget(ComboBox_dec);
    options->addStretch();
    options->addWidget(CheckBox1);
    grid->addLayout(options, 4, 0, 1, 3);
    return part;
}

QWidget* TFormCalc::buildKeypad() {
    auto* part = new QWidget(this);
    auto* grid = new QGridLayout(part);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(4);
    struct Place {
        const char* text;
        int row, column, span;
    };
    // The operators in the last column; "0" and "%" two columns wide, "=" under the third.
    static const Place places[] = {
        {"7", 0, 0, 1}, {"8", 0, 1, 1}, {"9", 0, 2, 1}, {"/", 0, 3, 1}, {"4", 1, 0, 1}, {"5", 1, 1, 1},
        {"6", 1, 2, 1}, {"*", 1, 3, 1}, {"1", 2, 0, 1}, {"2", 2, 1, 1}, {"3", 2, 2, 1}, {"-", 2, 3, 1},
        {"0", 3, 0, 2}, {",", 3, 2, 1}, {"+", 3, 3, 1}, {"%", 4, 0, 2}, {"=", 4, 2, 1},
    };
    for (const Place& p : places) {
        QPushButton* b = CalculatorKey(QString::fromLatin1(p.text), part);
        grid->addWidget(b, p.row, p.column, 1, p.span);
        // keys_ gathers the keys of both pads. Their captions are also their meaning:
        // connectControls decides by caption what a press does, and key() looks them up by it.
        keys_ << b;
    }
    return part;
}

QWidget* TFormCalc::buildScientific() {
    ScientificPart = new QWidget(this);
    auto* layout = new QVBoxLayout(ScientificPart);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* grid = new QGridLayout;
    grid->setSpacing(4);
    static const char* texts[] = {"(",    ")",    "[",      "]",   "{",   "}",    "^",   "PI",  "SIN", "COS",
                                  "SSIN", "SCOS", "ARCTAN", "ABS", "SQR", "SQRT", "LOG", "LN",  "EXP", "FATT"};
    int i = 0;
    for (const char* text : texts) {
        QPushButton* b = CalculatorKey(QString::fromLatin1(text), ScientificPart);
        // Four keys to a row: the twenty captions fill five rows, and "SSIN", at index 10, lands
        // in row 2, column 2, counting from 0.
        grid->addWidget(b, i / 4, i % 4);
        keys_ << b;
        ++i;
    }
    layout->addLayout(grid);
    Button36 = CalculatorKey(QStringLiteral("C a l c o l a"), ScientificPart);
    layout->addWidget(Button36);
    layout->addWidget(new QLabel(QStringLiteral("Funzioni"), ScientificPart));
    auto* functions = new QHBoxLayout;
    ComboBox_fa = new QComboBox(ScientificPart);
    // The width follows the minimum of 12 characters instead of the longest entry, so a long
    // function name does not widen the window.
    ComboBox_fa->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    ComboBox_fa->setMinimumContentsLength(12);
    Button_Rip = CalculatorKey(QStringLiteral("<<"), ScientificPart);
    Button_Rip->setToolTip(QStringLiteral("Inserisce la funzione nell'espressione"));
    functions->addWidget(ComboBox_fa, 1);
    functions->addWidget(Button_Rip);
    layout->addLayout(functions);
    return ScientificPart;
}

QWidget* TFormCalc::buildButtonBar() {
    QWidget* panel = nullptr;
    // NewButtonBar sets panel through the reference, so it must run before the keys that take
    // panel as their parent.
    QHBoxLayout* buttons = NewButtonBar(this, panel);
    BitBtn2 = CalculatorKey(QStringLiteral("Riporta"), panel);
    JvXPButton2 = CalculatorKey(QStringLiteral("Copy"), panel);
    JvXPButton1 = CalculatorKey(QStringLiteral("Date"), panel);
    BitBtn1 = helpButton();
    BitBtn1->setText(QStringLiteral("Help"));
    BitBtn1->setAutoDefault(false);
    BitBtn1->setMinimumWidth(0);
    BitBtn1->setMaximumWidth(QWIDGETSIZE_MAX);
    BitBtn3 = CalculatorKey(QStringLiteral("Chiudi"), panel);
    buttons->addWidget(BitBtn2);
    buttons->addStretch();
    for (QPushButton* b : {JvXPButton2, JvXPButton1, BitBtn1, BitBtn3}) buttons->addWidget(b);
    return panel;
}

void TFormCalc::connectControls() {
    // These captions must match those in buildScientific exactly. One missing here would go
    // through appendKey like a digit or a bracket, as "PI" does.
    static const QStringList functions = {QStringLiteral("SIN"),  QStringLiteral("COS"),    QStringLiteral("SSIN"),
                                          QStringLiteral("SCOS"), QStringLiteral("ARCTAN"), QStringLiteral("ABS"),
                                          QStringLiteral("SQR"),  QStringLiteral("SQRT"),   QStringLiteral("LOG"),
                                          QStringLiteral("LN"),   QStringLiteral("EXP"),    QStringLiteral("FATT")};
    for (QPushButton* b : keys_) {
        const QString text = b->text();
        connect(b, &QPushButton::clicked, this, [this, text] {
            if (text == QLatin1String("=")) {
                calculate();
                return;
            }
            // Takes in what was typed by hand since the last press. Without it, typing 12 and
            // pressing "+" would extend the older expression and lose the 12.
            state_.expression = ComboBox1->currentText();
            if (functions.contains(text))
                state_.appendFunction(text);
            else
                state_.appendKey(text);
            showExpression();
        });
    }
    connect(Button36, &QPushButton::clicked, this, &TFormCalc::calculate);
    connect(ComboBox1->lineEdit(), &QLineEdit::returnPressed, this, &TFormCalc::calculate);
    connect(SpeedButton6, &QPushButton::clicked, this, [this] {
        state_.expression.clear();
        showExpression();
    });
    connect(SpeedButton1, &QPushButton::clicked, this, [this] { putIntoExpression(Edit2->text()); });
    // Memory add and subtract leave the expression alone, so nothing is copied from or to
    // ComboBox1; only the state of Mc and Rm may change.
    connect(SpeedButton2, &QPushButton::clicked, this, [this] {
        state_.memoryAdd();
        refreshMemoryKeys();
    });
    connect(SpeedButton3, &QPushButton::clicked, this, [this] {
        state_.memorySubtract();
        refreshMemoryKeys();
    });
    connect(SpeedButton4, &QPushButton::clicked, this, [this] {
        state_.memoryClear();
        refreshMemoryKeys();
    });
    // Recall changes the expression, so it needs the typed text first and the display afterwards,
    // unlike the other memory keys.
    connect(SpeedButton5, &QPushButton::clicked, this, [this] {
        state_.expression = ComboBox1->currentText();
        state_.memoryRecall();
        showExpression();
        refreshMemoryKeys();
    });
    connect(Button_Rip, &QPushButton::clicked, this, [this] {
        // The function text goes at the end of the expression, wherever the cursor stands.
        state_.expression = ComboBox1->currentText() + CalculatorFunctionText(ComboBox_fa->currentText());
        showExpression();
    });
    connect(CheckBox2, &QCheckBox::toggled, this, &TFormCalc::applyDecimals);
    connect(ComboBox_dec, &QComboBox::currentIndexChanged, this, &TFormCalc::applyDecimals);
    connect(CheckBox1, &QCheckBox::toggled, this, &TFormCalc::applyLayout);
    connect(BitBtn2, &QPushButton::clicked, this, &TFormCalc::confirmReturn);
    connect(JvXPButton2, &QPushButton::clicked, this,
            [this] { QApplication::clipboard()->setText(Edit2->text()); });
    connect(JvXPButton1, &QPushButton::clicked, this, [this] { ShowDateCalculator(QString(), false, this); });
    connect(BitBtn3, &QPushButton::clicked, this, &QDialog::reject);

    ComboBox_fa->addItems(CalculatorFunctionEntries());
    ComboBox_fa->setCurrentIndex(0);
}

// The typed expression and the edited tape are read first, because the lines below overwrite both
// controls.
void TFormCalc::calculate() {
    state_.expression = ComboBox1->currentText();
    syncTapeFromMemo();
    state_.calculate();
    showResult();
    ComboBox1->clear();
    ComboBox1->addItems(state_.history);
    // Refilling the list puts its first entry into the edit field, so the expression has to be
    // written back after it.
    showExpression();
    showTape();
}

void TFormCalc::putIntoExpression(const QString& value) {
    state_.expression = ComboBox1->currentText();
    state_.putValue(value);
    showExpression();
}

void TFormCalc::showExpression() { ComboBox1->setEditText(state_.expression); }

void TFormCalc::showResult() { Edit2->setText(state_.resultText()); }

// Replaces the whole memo, so edits not yet taken by syncTapeFromMemo are lost. The cursor goes to
// the end to keep the latest lines in view, and an empty tape hides the memo.
void TFormCalc::showTape() {
    Memo1->setPlainText(state_.tape().join(QLatin1Char('\n')));
    Memo1->moveCursor(QTextCursor::End);
    Memo1->setVisible(!state_.tape().isEmpty());
}

void TFormCalc::syncTapeFromMemo() {
    const QString text = Memo1->toPlainText();
    // Splitting an empty text would give one empty line, not none, so that case is handled apart.
    state_.setEditedTape(text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n')));
}

void TFormCalc::refreshMemoryKeys() {
    const bool on = state_.memoryKeysEnabled();
    SpeedButton4->setEnabled(on);
    SpeedButton5->setEnabled(on);
}

// Shows the result again under the new decimals code without calculating anew, so a changed
// expression is not evaluated here.
void TFormCalc::applyDecimals() {
    state_.decimalsCode = CalculatorDecimalsCode(CheckBox2->isChecked(), ComboBox_dec->currentIndex());
    ComboBox_dec->setVisible(CheckBox2->isChecked());
    showResult();
}

void TFormCalc::applyLayout() { ScientificPart->setVisible(CheckBox1->isChecked()); }

// Calculates first, so that the result matches the expression even when "=" was not pressed after
// the last edit. If state_ refuses, the window stays open and returned_ remains false.
void TFormCalc::confirmReturn() {
    calculate();
    if (!state_.acceptReturn()) return;
    returned_ = true;
    accept();
}

// Finds only keys of the two pads; "C", the memory keys and "C a l c o l a" are not in keys_ and
// give nullptr.
QPushButton* TFormCalc::key(const QString& text) const {
    for (QPushButton* b : keys_)
        if (b->text() == text) return b;
    return nullptr;
}

// Called after the window has closed, whichever way, so hand edits of the tape and the options are
// kept even after Chiudi. With the decimals box ticked at index 3 it stores 3, and the next window
// opens ticked; unticked it stores 0.
void TFormCalc::finish() {
    syncTapeFromMemo();
    state_.saveTape(DataFilePath(QString::fromLatin1(CalculatorTapeFileName)));
    CalculatorScientific = CheckBox1->isChecked();
    CalculatorDecimals = CheckBox2->isChecked() ? ComboBox_dec->currentIndex() : 0;
}

// Reads the controls, so the form must still exist. returned_ tells CalculatorReturnText whether
// Riporta was accepted, and given_ is the text the window was opened with.
QString TFormCalc::returnText() const {
    return CalculatorReturnText(mode_, returned_, given_, Edit2->text(), ComboBox1->currentText());
}

QString ShowCalculator(const QString& text, int mode, QWidget* parent) {
    // The form lives on the stack and outlasts exec(), which lets finish and returnText still read
    // its controls. Without a parent the active window takes that place.
    TFormCalc form(text, mode, parent ? parent : QApplication::activeWindow());
    form.exec();
    form.finish();
    return form.returnText();
}

}  // namespace quib
