/*
 * Lets the user pick a rounding code through radio buttons, with a live example of the result. The
 * constructor builds the controls, loads the code into them and connects the signals last, so that
 * loading sets off no handler. From then on the controls hold the state: code() works the result
 * out afresh from the code opened, the state read back at opening and the present state, and the
 * example line shows it after a change. EditRoundingCode wraps this in a modal call and hands the
 * old code back unless "OK" was accepted.
 */
#include "core/ui/rounding_code_editor.h"

#include "core/rounding.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace quib {

namespace {
// Tab positions, in the order of the addTab calls in the constructor; openOn and the
// currentChanged handler compare page numbers with them, so the tabs and these two values must
// move together.
constexpr int kIntegerPage = 0;
constexpr int kDecimalPage = 1;
}  // namespace

// The order matters: buildExampleRow puts an event filter on OtherEdit, so the integer page must
// exist by then, and openOn reads controls of both pages and of the example row. The last line
// comes after loading because a negative code is a typed multiple: opened on -50 with allowOther
// false, "Altro" still shows, as it is the button that stands for the code.
TForm43::TForm43(const QString& what, int code, QWidget* parent, bool allowOther)
    : QuibDialog(QStringLiteral("Form43"), parent), openedCode_(code) {
    // A small dialog keeps its own size until the user has sized it.
    setPlacement(Placement::StoredOnly);
    setHelpPage(QStringLiteral("elencoP\\parametri_ep.html"));
    setWindowTitle(QStringLiteral("Arrotondamento: ") + what);
    auto* layout = new QVBoxLayout(this);
    PageControl = new QTabWidget(this);
    TabInteri = new QWidget;
    TabDecimali = new QWidget;
    PageControl->addTab(TabInteri, QStringLiteral("Interi"));
    PageControl->addTab(TabDecimali, QStringLiteral("Decimali"));
    layout->addWidget(PageControl);
    buildIntegerPage();
    buildDecimalPage();
    UseDecimalsBox = new QCheckBox(QStringLiteral("Utilizza i decimali"), this);
    layout->addWidget(UseDecimalsBox);
    layout->addLayout(buildExampleRow());
    layout->addLayout(buildButtonRow());
    openOn(code);
    connectControls();
    IntegerButtons[std::size_t(RoundingChoiceOther)]->setVisible(allowOther || code < 0);
}

// The button ids 0 to 5 equal the positions in IntegerButtons, so checkedId() serves directly as
// integerChoice. RoundingChoiceOther is used both as such an id and as an array index; reordering
// the captions means changing it as well.
void TForm43::buildIntegerPage() {
    auto* intLayout = new QVBoxLayout(TabInteri);
    IntegerGroup = new QGroupBox(TabInteri);
    auto* intBox = new QVBoxLayout(IntegerGroup);
    integers_ = new QButtonGroup(this);
    const QStringList intTexts = {QStringLiteral("Senza punti migliaia"),
                                  QStringLiteral("Unità"),
                                  QStringLiteral("Decine"),
                                  QStringLiteral("Centinaia"),
                                  QStringLiteral("Migliaia"),
                                  QStringLiteral("Altro")};
    for (int i = 0; i < 6; ++i) {
        IntegerButtons[std::size_t(i)] = new QRadioButton(intTexts[i], IntegerGroup);
        integers_->addButton(IntegerButtons[std::size_t(i)], i);
        intBox->addWidget(IntegerButtons[std::size_t(i)]);
    }
    auto* otherRow = new QHBoxLayout;
    OtherLabel = new QLabel(QStringLiteral("Arrotondare esattamente di"), IntegerGroup);
    OtherEdit = new QLineEdit(IntegerGroup);
    // The multiple's row keeps its room while hidden: choosing "Altro" never makes the window
    // grow, so the size it remembers is the same for every code.
    for (QWidget* w : {static_cast<QWidget*>(OtherLabel), static_cast<QWidget*>(OtherEdit)}) {
        QSizePolicy policy = w->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        w->setSizePolicy(policy);
    }
    otherRow->addWidget(OtherLabel);
    otherRow->addWidget(OtherEdit);
    intBox->addLayout(otherRow);
    intLayout->addWidget(IntegerGroup);
}

// The digit buttons get their captions here, the display buttons stay blank until setDigitChoice
// gives them the texts that belong to the digit count. RoundingDigitChoices must supply at least
// five texts, as entries 0 to 4 are read without a check.
void TForm43::buildDecimalPage() {
    auto* decLayout = new QHBoxLayout(TabDecimali);
    DigitGroup = new QGroupBox(QStringLiteral(" Cifre "), TabDecimali);
    auto* digitBox = new QVBoxLayout(DigitGroup);
    digits_ = new QButtonGroup(this);
    const QStringList digitTexts = RoundingDigitChoices();
    for (int i = 0; i < 5; ++i) {
        DigitButtons[std::size_t(i)] = new QRadioButton(digitTexts[i], DigitGroup);
        digits_->addButton(DigitButtons[std::size_t(i)], i);
        digitBox->addWidget(DigitButtons[std::size_t(i)]);
    }
    DisplayGroup = new QGroupBox(QStringLiteral(" Visualizzare le cifre decimali "), TabDecimali);
    auto* displayBox = new QVBoxLayout(DisplayGroup);
    displays_ = new QButtonGroup(this);
    for (int i = 0; i < 4; ++i) {
        DisplayButtons[std::size_t(i)] = new QRadioButton(DisplayGroup);
        displays_->addButton(DisplayButtons[std::size_t(i)], i);
        displayBox->addWidget(DisplayButtons[std::size_t(i)]);
    }
    decLayout->addWidget(DigitGroup);
    decLayout->addWidget(DisplayGroup);
}

// Both event filters of the window are installed here: the one on ResultEdit lets a click
// recalculate, the one on OtherEdit catches Enter. The destructor takes both off again.
QLayout* TForm43::buildExampleRow() {
    auto* exampleRow = new QHBoxLayout;
    exampleRow->addWidget(new QLabel(QStringLiteral("Esempio: il numero"), this));
    ExampleEdit = new QLineEdit(this);
    exampleRow->addWidget(ExampleEdit);
    exampleRow->addWidget(new QLabel(QStringLiteral("risulterà"), this));
    ResultEdit = new QLineEdit(this);
    ResultEdit->setReadOnly(true);
    ResultEdit->setToolTip(QStringLiteral("Ricalcola"));
    ResultEdit->installEventFilter(this);
    OtherEdit->installEventFilter(this);
    exampleRow->addWidget(ResultEdit);
    return exampleRow;
}

// HelpButton comes from QuibDialog and is only recaptioned and placed in this row.
QLayout* TForm43::buildButtonRow() {
    auto* buttons = new QHBoxLayout;
    OkButton = new QPushButton(QStringLiteral("OK"), this);
    CancelButton = new QPushButton(QStringLiteral("Annulla"), this);
    HelpButton = helpButton();
    HelpButton->setText(QStringLiteral("&Help"));
    // Captioned, not the narrow "?": its width follows the text.
    HelpButton->setMinimumWidth(0);
    HelpButton->setMaximumWidth(QWIDGETSIZE_MAX);
    OkButton->setDefault(true);
    buttons->addStretch();
    buttons->addWidget(OkButton);
    buttons->addWidget(CancelButton);
    buttons->addWidget(HelpButton);
    return buttons;
}

// openedState_ is read back from the controls instead of copied from the argument of setState, so
// it holds what the clamping and the fallbacks made of it. setState has already drawn an example
// with the previous openedState_, which is why updateExample runs once more at the end.
void TForm43::openOn(int code) {
    setState(RoundingEditorStateFor(code));
    openedState_ = state();
    ExampleEdit->setText(QStringLiteral("1263,4264"));
    PageControl->setCurrentIndex(UseDecimalsBox->isChecked() ? kDecimalPage : kIntegerPage);
    updateOther();
    updateExample();
}

// The groups are followed through idClicked, which a setChecked in the code does not emit, so
// setDigitChoice can check buttons without calling itself again through these handlers.
void TForm43::connectControls() {
    connect(OkButton, &QPushButton::clicked, this, [this] {
        // An unreadable multiple would silently become another code: it is refused.
        if (!UseDecimalsBox->isChecked() && integers_->checkedId() == RoundingChoiceOther) {
            bool error = false;
            TextToInt(OtherEdit->text(), error);
            if (error) {
                normalizeOther();
                OtherEdit->setFocus();
                return;
            }
        }
        accept();
    });
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(PageControl, &QTabWidget::currentChanged, this, [this](int page) {
        // Changing page sets the box, while ticking the box leaves the page alone. If the box
        // already has the new value, toggled is not emitted, hence the explicit updateExample.
        UseDecimalsBox->setChecked(page == kDecimalPage);
        updateExample();
    });
    connect(integers_, &QButtonGroup::idClicked, this, [this](int) {
        updateOther();
        updateExample();
    });
    connect(digits_, &QButtonGroup::idClicked, this, [this](int digit) {
        // A click on the digit count already shown keeps the display choice made for it; another
        // count starts from its own default.
        if (digit != digitShown_) setDigitChoice(digit, DefaultDisplayChoice(digit));
        updateExample();
    });
    connect(displays_, &QButtonGroup::idClicked, this, [this](int) { updateExample(); });
    connect(UseDecimalsBox, &QCheckBox::toggled, this, [this](bool) { updateExample(); });
    connect(ExampleEdit, &QLineEdit::textChanged, this, [this](const QString&) { updateExample(); });
    // editingFinished also comes when the field loses the focus, so a multiple is rewritten on
    // leaving it with the mouse or Tab. Enter takes the other way, through eventFilter.
    connect(OtherEdit, &QLineEdit::editingFinished, this, [this] { normalizeOther(); });
}

TForm43::~TForm43() {
    // Focus events of the dying children must not reach a half-destroyed window.
    OtherEdit->removeEventFilter(this);
    disconnect(OtherEdit, nullptr, this, nullptr);
    ResultEdit->removeEventFilter(this);
}

// digit must be 0 to 4, since it indexes DigitButtons: setState clamps it and the click handler
// passes a button id.
void TForm43::setDigitChoice(int digit, int display) {
    // A new digit count offers its own display choices; "sempre" is preselected, so the
    // controls always give a valid code.
    digitShown_ = digit;
    DigitButtons[std::size_t(digit)]->setChecked(true);
    const QStringList texts = RoundingDisplayChoices(digit);
    for (int i = 0; i < 4; ++i) {
        // With two texts for this digit count, buttons 0 and 1 are shown and 2 and 3 are hidden
        // and blanked.
        const bool used = i < texts.size();
        DisplayButtons[std::size_t(i)]->setVisible(used);
        DisplayButtons[std::size_t(i)]->setText(used ? texts[i] : QString());
    }
    // Checked against the texts in use, not the four buttons: a display choice of 3 with two texts
    // falls back to the default instead of checking a hidden button.
    if (display < 0 || display >= texts.size()) display = DefaultDisplayChoice(digit);
    DisplayButtons[std::size_t(display)]->setChecked(true);
}

// checkedId() is -1 when no button of a group is checked; choice 1 then stands in. The display
// fallback depends on the digit count, so digitChoice has to be settled first.
RoundingEditorState TForm43::state() const {
    RoundingEditorState s;
    s.useDecimals = UseDecimalsBox->isChecked();
    s.integerChoice = integers_->checkedId() < 0 ? 1 : integers_->checkedId();
    s.otherText = OtherEdit->text();
    s.digitChoice = digits_->checkedId() < 0 ? 1 : digits_->checkedId();
    s.displayChoice =
        displays_->checkedId() < 0 ? DefaultDisplayChoice(s.digitChoice) : displays_->checkedId();
    return s;
}

// Out-of-range choices are pulled to the nearest button: integerChoice 9 checks button 5, -1
// checks button 0. displayChoice goes on unclamped because setDigitChoice checks it against the
// texts of its digit count.
void TForm43::setState(const RoundingEditorState& s) {
    UseDecimalsBox->setChecked(s.useDecimals);
    IntegerButtons[std::size_t(std::clamp(s.integerChoice, 0, 5))]->setChecked(true);
    OtherEdit->setText(s.otherText);
    setDigitChoice(std::clamp(s.digitChoice, 0, 4), s.displayChoice);
    updateOther();
    updateExample();
}

// Nothing is cached, so the caller must read the code while the controls still exist.
int TForm43::code() const { return RoundingCodeOfEditor(openedCode_, openedState_, state()); }

void TForm43::updateOther() {
    const bool other = integers_->checkedId() == RoundingChoiceOther;
    OtherLabel->setVisible(other);
    OtherEdit->setVisible(other);
}

void TForm43::updateExample() {
    // The two fields are null until buildExampleRow has run.
    if (!ResultEdit || !ExampleEdit) return;
    ResultEdit->setText(RoundingExampleText(ExampleEdit->text(), code()));
}

// Typing in OtherEdit does not refresh the example by itself, as its textChanged is not connected;
// it follows when this method rewrites the text. setText does not emit editingFinished, so the
// call does not repeat itself.
void TForm43::normalizeOther() {
    OtherEdit->setText(NormalizeNumberText(OtherEdit->text(), 1, true));
    updateExample();
}

// The click on the result is only observed and goes on to the field, whereas Enter is consumed by
// returning true.
bool TForm43::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ResultEdit && event->type() == QEvent::MouseButtonPress) updateExample();
    // Enter in the multiple's field rewrites it; it does not press "OK".
    if (watched == OtherEdit && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            normalizeOther();
            return true;
        }
    }
    return QuibDialog::eventFilter(watched, event);
}

// Measures the captions of codes 0 to 30 in the box's own font; a caption outside that range may
// be wider. With a widest caption of 150 pixels, no text margins and a frame of 2, the minimum is
// 150 + 4 + 4 + 4 = 162. The layout may still make the box wider.
void FitRoundingCodeBox(QLineEdit* box) {
    const QFontMetrics metrics(box->font());
    int widest = 0;
    for (int code = 0; code <= 30; ++code)
        widest = std::max(widest, metrics.horizontalAdvance(RoundingCodeText(code)));
    // The text margins and the frame of the box on both sides, and room for the cursor.
    const QMargins margins = box->textMargins();
    const int frame = box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, box);
    box->setMinimumWidth(widest + margins.left() + margins.right() + 2 * frame + 2 * 2 + 4);
}

// "Annulla" and closing the window both end without Accepted and give the argument back, so
// callers can assign the result without a test.
int EditRoundingCode(const QString& what, int code, QWidget* parent, bool allowOther) {
    TForm43 form(what, code, parent, allowOther);
    if (form.exec() == QDialog::Accepted) return form.code();
    return code;
}

}  // namespace quib
