/*
 * Lets the user choose one of seven bulk changes to a column, with its values and the rows it
 * covers, and hands the choice to ConfirmQuickEdit. The constructor builds a radio button and a
 * panel for each kind, fills them from the current cell and from QuickEditRemembered, and only
 * then connects the signals. From there updateVisibleFields keeps the window in step with the
 * radio buttons and check boxes. When the window closes, its values go back to
 * QuickEditRemembered, and after OK controls() collects them into one QuickEditControls.
 * QuickEditRemembered is shared state that outlives the window, so one opening starts from the
 * values of the last.
 */
#include "core/ui/quick_edit_dialog.h"

#include "core/rounding_editor.h"
#include "core/ui/rounding_code_editor.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>

namespace quib {

namespace {

QLineEdit* NewEdit(const QString& placeholder, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setPlaceholderText(placeholder);
    return edit;
}

// QSpinBox starts with the range 0 to 99 and clamps what is set outside it, so row 250 would
// become 99 without the wider range.
QSpinBox* NewSpin(QWidget* parent, int minimum) {
    auto* spin = new QSpinBox(parent);
    spin->setRange(minimum, INT_MAX);
    return spin;
}

}  // namespace

// The order of the calls matters. buildKindChoices creates the panels the other builders use as
// parents, and openOn needs the finished controls. The signals are connected last, so that setting
// the first values does not run updateVisibleFields on a half-filled window; openOn calls it once
// itself at the end.
TFormModCol::TFormModCol(const QString& columnTitle, const QString& cellText, int columnKind, int lastRow,
                         QWidget* parent)
    : QuibDialog(QStringLiteral("FormModCol"), parent) {
    // A small dialog keeps its own size until the user has sized it.
    setPlacement(Placement::StoredOnly);
    setWindowTitle(QStringLiteral("Modifica rapida dei dati"));
    auto* layout = new QVBoxLayout(this);
    GroupBox =
        new QGroupBox(QStringLiteral("Modifica della colonna -> ") + columnTitle + QStringLiteral(" "), this);
    layout->addWidget(GroupBox);
    buildKindChoices();
    buildValuePanels();
    buildTextPanels();
    buildNumberingPanel();
    buildRoundingPanel();
    layout->addLayout(buildRowRange());
    layout->addLayout(buildButtonRow());
    openOn(columnTitle, cellText, columnKind, lastRow);
    connectControls();
}

// Array index i stands for kind i + 1 throughout the class: captions, hints, KindButtons and
// KindPanels must keep the same order. The sixth entry, index 5, is the numbering and has the id
// 6, the same number controls() reports. A new kind needs its entry in each array and the loops
// over 7 extended.
void TFormModCol::buildKindChoices() {
    auto* grid = new QGridLayout(GroupBox);
    const std::array<QString, 7> captions = {
        QStringLiteral("Modifica da .. a"),         QStringLiteral("Modifica"),
        QStringLiteral("Sostituisci ..."),          QStringLiteral("Aggiungi un prefisso ..."),
        QStringLiteral("Aggiungi un suffisso ..."), QStringLiteral("Progressivo"),
        QStringLiteral("Arrotondare a ...")};
    const std::array<QString, 7> hints = {
        QStringLiteral("Consente la modifica dei dati da un determinato valore (o da un qualsiasi valore) a "
                       "un nuovo valore"),
        QStringLiteral("Consente la modifica dei dati applicando una determinata operazione su ogni dato "
                       "della colonna attiva"),
        QStringLiteral("Consente la sostituzione di uno o più caratteri su ogni dato della colonna attiva"),
        QStringLiteral("Consente di aggiungere un prefisso su ogni dato della colonna attiva"),
        QStringLiteral("Consente di aggiungere un suffisso su ogni dato della colonna attiva"),
        QStringLiteral(
            "Consente di aggiungere o sostituire con un numero progressivo ogni dato della colonna attiva"),
        QStringLiteral(
            "Consente di applicare un determinato arrotondamento ad ogni numero della colonna attiva")};
    kinds_ = new QButtonGroup(this);
    for (int i = 0; i < 7; ++i) {
        KindButtons[std::size_t(i)] = new QRadioButton(captions[std::size_t(i)], GroupBox);
        KindButtons[std::size_t(i)]->setToolTip(hints[std::size_t(i)]);
        kinds_->addButton(KindButtons[std::size_t(i)], i + 1);
        KindPanels[std::size_t(i)] = new QWidget(GroupBox);
        grid->addWidget(KindButtons[std::size_t(i)], i, 0);
        grid->addWidget(KindPanels[std::size_t(i)], i, 1);
    }
}

// Kinds 1 and 2: from one value to another, arithmetic on every number.
void TFormModCol::buildValuePanels() {
    auto* row = new QHBoxLayout(KindPanels[0]);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new QLabel(QStringLiteral("da"), KindPanels[0]));
    OldValueEdit = NewEdit(QStringLiteral("Valore precedente"), KindPanels[0]);
    row->addWidget(OldValueEdit);
    row->addWidget(new QLabel(QStringLiteral("a   (nuovo valore)"), KindPanels[0]));
    NewValueEdit = NewEdit(QStringLiteral("Inserire qui il nuovo valore"), KindPanels[0]);
    row->addWidget(NewValueEdit);
    AnyValueBox = new QCheckBox(QStringLiteral("qualsiasi"), KindPanels[0]);
    AnyValueBox->setToolTip(QStringLiteral(
        "Indica se  sostituire con il nuovo valore qualsiasi dato  presente nella colonna attiva"));
    row->addWidget(AnyValueBox);
    auto* row2 = new QHBoxLayout(KindPanels[1]);
    row2->setContentsMargins(0, 0, 0, 0);
    OperationBox = new QComboBox(KindPanels[1]);
    // The position in this list is what gets remembered between openings, while controls() passes
    // on the text of the entry.
    OperationBox->addItems(QuickEditOperations());
    row2->addWidget(OperationBox);
    OperandEdit = new QLineEdit(KindPanels[1]);
    row2->addWidget(OperandEdit);
}

// Kinds 3 to 5: replacing characters, a prefix, a suffix.
void TFormModCol::buildTextPanels() {
    auto* row = new QHBoxLayout(KindPanels[2]);
    row->setContentsMargins(0, 0, 0, 0);
    ReplaceWhatEdit = NewEdit(QStringLiteral("Valore da sostituire"), KindPanels[2]);
    row->addWidget(ReplaceWhatEdit);
    row->addWidget(new QLabel(QStringLiteral("con "), KindPanels[2]));
    ReplaceWithEdit = new QLineEdit(KindPanels[2]);
    row->addWidget(ReplaceWithEdit);
    auto* row4 = new QHBoxLayout(KindPanels[3]);
    row4->setContentsMargins(0, 0, 0, 0);
    PrefixEdit = NewEdit(QStringLiteral("Inserire qui il prefisso da aggiungere"), KindPanels[3]);
    row4->addWidget(PrefixEdit);
    auto* row5 = new QHBoxLayout(KindPanels[4]);
    row5->setContentsMargins(0, 0, 0, 0);
    SuffixEdit = NewEdit(QStringLiteral("Inserire qui il suffisso da aggiungere"), KindPanels[4]);
    row5->addWidget(SuffixEdit);
}

// Kind 6: numbering the rows.
void TFormModCol::buildNumberingPanel() {
    auto* row = new QHBoxLayout(KindPanels[5]);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new QLabel(QStringLiteral("N. iniziale"), KindPanels[5]));
    // The range goes down to INT_MIN so that a negative start can be entered, and likewise a
    // negative step for counting down.
    StartSpin = NewSpin(KindPanels[5], INT_MIN);
    row->addWidget(StartSpin);
    row->addWidget(new QLabel(QStringLiteral("Incremento"), KindPanels[5]));
    StepSpin = NewSpin(KindPanels[5], INT_MIN);
    row->addWidget(StepSpin);
    row->addWidget(new QLabel(QStringLiteral("Lunghezza min."), KindPanels[5]));
    MinLengthSpin = NewSpin(KindPanels[5], 0);
    // NewSpin sets the upper limit to INT_MAX, so it is narrowed afterwards: the length runs from
    // 0 to 30.
    MinLengthSpin->setMaximum(30);
    row->addWidget(MinLengthSpin);
    ReplaceBox = new QCheckBox(QStringLiteral("Sostituisci"), KindPanels[5]);
    ReplaceBox->setToolTip(
        QStringLiteral("Indica se sostituire con il progressivo il dato  presente nella colonna o "
                       "aggiungere il progressivo"));
    row->addWidget(ReplaceBox);
    SeparatorEdit = NewEdit(QStringLiteral("Separatore"), KindPanels[5]);
    row->addWidget(SeparatorEdit);
    AsPrefixBox = new QCheckBox(QStringLiteral("Prefisso"), KindPanels[5]);
    row->addWidget(AsPrefixBox);
    // Both spin boxes would otherwise stand at 0, and a step of 0 would give no progression.
    StartSpin->setValue(1);
    StepSpin->setValue(1);
}

// Kind 7: rounding every number.
void TFormModCol::buildRoundingPanel() {
    auto* row = new QHBoxLayout(KindPanels[6]);
    row->setContentsMargins(0, 0, 0, 0);
    RoundingEdit = new QLineEdit(KindPanels[6]);
    // The field merely displays roundingCode_ as text. Typing here would change what is shown but
    // not the code, so changes go through chooseRoundingCode.
    RoundingEdit->setReadOnly(true);
    FitRoundingCodeBox(RoundingEdit);
    // A read-only line edit has no clicked signal, so eventFilter watches its mouse presses. The
    // destructor takes the filter off again.
    RoundingEdit->installEventFilter(this);
    row->addWidget(RoundingEdit);
    RoundingButton = new QPushButton(QStringLiteral("..."), KindPanels[6]);
    RoundingButton->setToolTip(QStringLiteral("Consente la modifica del tipo di arrotondamento"));
    row->addWidget(RoundingButton);
}

QLayout* TFormModCol::buildRowRange() {
    auto* rows = new QHBoxLayout;
    AllRowsBox = new QCheckBox(QStringLiteral("Tutte le righe"), this);
    AllRowsBox->setToolTip(QStringLiteral(
        "Indica se  effettuare la modifica su tutte le righe o su un determinato intervallo di righe"));
    FromRowLabel = new QLabel(QStringLiteral("da riga"), this);
    FromRowSpin = NewSpin(this, 1);
    ToRowLabel = new QLabel(QStringLiteral("a riga"), this);
    ToRowSpin = NewSpin(this, 1);
    rows->addWidget(AllRowsBox);
    rows->addWidget(FromRowLabel);
    rows->addWidget(FromRowSpin);
    rows->addWidget(ToRowLabel);
    rows->addWidget(ToRowSpin);
    rows->addStretch();
    return rows;
}

QLayout* TFormModCol::buildButtonRow() {
    auto* buttons = new QHBoxLayout;
    OkButton = new QPushButton(QStringLiteral("OK"), this);
    CancelButton = new QPushButton(QStringLiteral("Annulla"), this);
    // Enter in one of the fields accepts the window through this button.
    OkButton->setDefault(true);
    buttons->addStretch();
    buttons->addWidget(OkButton);
    buttons->addWidget(CancelButton);
    return buttons;
}

// Sets the state the window opens in. The cell's text is offered both as the value to change and
// as the characters to replace; the new value, the operand, the operation and the rounding come
// from the last use. The prefix, suffix and numbering fields are not remembered and start afresh.
void TFormModCol::openOn(const QString& columnTitle, const QString& cellText, int columnKind, int lastRow) {
    OldValueEdit->setText(cellText);
    ReplaceWhatEdit->setText(cellText);
    // A text column gets no arithmetic: kind 2 disappears with its panel and kind 1 is
    // preselected. Other columns open on kind 2.
    if (columnKind == QuickEditTextColumn) {
        KindButtons[0]->setChecked(true);
        KindButtons[1]->setVisible(false);
        KindPanels[1]->setVisible(false);
    } else {
        KindButtons[1]->setChecked(true);
    }
    const QuickEditMemory& memory = QuickEditRemembered;
    AnyValueBox->setChecked(memory.anyValue);
    // A remembered index that is out of range is pulled to the nearest entry: with four
    // operations, -1 gives 0 and 7 gives 3. The list must not be empty, since std::clamp needs an
    // upper bound no lower than 0 here.
    OperationBox->setCurrentIndex(std::clamp(memory.arithmeticChoice, 0, OperationBox->count() - 1));
    NewValueEdit->setText(memory.newValueText);
    OperandEdit->setText(memory.operandText);
    roundingCode_ = memory.roundingCode;
    RoundingEdit->setText(RoundingCodeText(roundingCode_));
    // Stored at opening because chooseRoundingCode builds the title of its editor from it.
    QuickEditRemembered.columnTitle = columnTitle;
    AllRowsBox->setChecked(true);
    FromRowSpin->setValue(1);
    // Rows count from 1, so a lastRow of 0 still gives the range 1 to 1.
    ToRowSpin->setValue(std::max(1, lastRow));
    updateVisibleFields();
}

void TFormModCol::connectControls() {
    // idClicked fires for clicks by the user and not for setChecked, so code that selects a kind
    // itself must call updateVisibleFields afterwards. The toggled signals below also fire on
    // changes made by code.
    connect(kinds_, &QButtonGroup::idClicked, this, [this](int) { updateVisibleFields(); });
    connect(AllRowsBox, &QCheckBox::toggled, this, [this](bool) { updateVisibleFields(); });
    connect(AnyValueBox, &QCheckBox::toggled, this, [this](bool) { updateVisibleFields(); });
    connect(ReplaceBox, &QCheckBox::toggled, this, [this](bool) { updateVisibleFields(); });
    connect(RoundingButton, &QPushButton::clicked, this, [this] { chooseRoundingCode(); });
    connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

// RoundingEdit is a child, deleted by the QWidget destructor after this class's part of the object
// is gone. Removing the filter here, while both still exist, keeps its last events from being sent
// to a partly destroyed dialog.
TFormModCol::~TFormModCol() { RoundingEdit->removeEventFilter(this); }

// Recomputes the visibility of the panels and optional fields from the state of the buttons, so it
// may be called at any time and in any number. It changes no values: a hidden field keeps its
// text, and controls() still reads it.
void TFormModCol::updateVisibleFields() {
    for (int i = 0; i < 7; ++i) {
        // isHidden tells whether the button itself was hidden, as openOn does with kind 2.
        // isVisible would not do: it is false for the children of a window not yet shown, so the
        // first call, from the constructor, would hide all seven panels.
        const bool chosen =
            KindButtons[std::size_t(i)]->isChecked() && !KindButtons[std::size_t(i)]->isHidden();
        KindPanels[std::size_t(i)]->setVisible(chosen);
    }
    // The old value plays no part when any value is to be replaced. In the same way the separator
    // and the prefix box go when the number replaces the text instead of being added to it.
    OldValueEdit->setVisible(!AnyValueBox->isChecked());
    SeparatorEdit->setVisible(!ReplaceBox->isChecked());
    AsPrefixBox->setVisible(!ReplaceBox->isChecked());
    const bool range = !AllRowsBox->isChecked();
    FromRowLabel->setVisible(range);
    FromRowSpin->setVisible(range);
    ToRowLabel->setVisible(range);
    ToRowSpin->setVisible(range);
}

// Copies the fields of all the kinds, not just those of the chosen one, so the receiver must go by
// c.kind. With the fourth button checked, index 3, kind is 4 and prefix is the field that counts.
// The row numbers are filled in even when allRows is set.
QuickEditControls TFormModCol::controls() const {
    QuickEditControls c;
    for (int i = 0; i < 7; ++i)
        if (KindButtons[std::size_t(i)]->isChecked()) c.kind = i + 1;
    c.allRows = AllRowsBox->isChecked();
    c.fromRow = FromRowSpin->value();
    c.toRow = ToRowSpin->value();
    c.anyValue = AnyValueBox->isChecked();
    c.oldValue = OldValueEdit->text();
    c.newValue = NewValueEdit->text();
    c.operation = OperationBox->currentText();
    c.operandText = OperandEdit->text();
    c.replaceWhat = ReplaceWhatEdit->text();
    c.replaceWith = ReplaceWithEdit->text();
    c.prefix = PrefixEdit->text();
    c.suffix = SuffixEdit->text();
    c.start = StartSpin->value();
    c.step = StepSpin->value();
    c.minLength = MinLengthSpin->value();
    c.replace = ReplaceBox->isChecked();
    c.asPrefix = AsPrefixBox->isChecked();
    c.separator = SeparatorEdit->text();
    // Taken from the member, since RoundingEdit holds only the display text.
    c.roundingCode = roundingCode_;
    return c;
}

// Can be const because it writes to the shared memory and not to the window. The rounding code is
// absent here, as chooseRoundingCode stores it at once.
void TFormModCol::rememberValues() const {
    QuickEditRemembered.anyValue = AnyValueBox->isChecked();
    QuickEditRemembered.arithmeticChoice = OperationBox->currentIndex();
    QuickEditRemembered.newValueText = NewValueEdit->text();
    QuickEditRemembered.operandText = OperandEdit->text();
}

// Opens the editor on the present code and takes over whatever it returns. Member, shared memory
// and displayed text are updated together, so the new code stays remembered even if this window is
// then cancelled.
void TFormModCol::chooseRoundingCode() {
    roundingCode_ =
        EditRoundingCode(QStringLiteral("Arrotondamento dati colonna -> ") + QuickEditRemembered.columnTitle,
                         roundingCode_, this);
    QuickEditRemembered.roundingCode = roundingCode_;
    RoundingEdit->setText(RoundingCodeText(roundingCode_));
}

bool TFormModCol::eventFilter(QObject* watched, QEvent* event) {
    // Any mouse button on the field acts like the "..." button. Returning true stops the press
    // from reaching the line edit; other events go on to the base class.
    if (watched == RoundingEdit && event->type() == QEvent::MouseButtonPress) {
        chooseRoundingCode();
        return true;
    }
    return QuibDialog::eventFilter(watched, event);
}

// Returns false when the window is cancelled, otherwise the answer of ConfirmQuickEdit. The form
// lives on the stack and outlasts exec(), so its controls can still be read after it has closed.
bool ShowQuickEditDialog(const QString& columnTitle, const QString& cellText, int columnKind, int lastRow,
                         QWidget* parent) {
    TFormModCol form(columnTitle, cellText, columnKind, lastRow, parent);
    const bool ok = form.exec() == QDialog::Accepted;
    // Comes before the test of ok, so that what was typed is offered again even after a cancel.
    form.rememberValues();
    if (!ok) return false;
    return ConfirmQuickEdit(form.controls());
}

}  // namespace quib
