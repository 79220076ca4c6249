/*
 * Runs the small modal windows that ask for a document's rounding and price parameters, for a
 * range of rows and for a sort key. Each window builds its widgets first and only then fills them,
 * because the filling writes straight into what the builders made. Nothing reaches the caller
 * while a window is open: the Show functions read the outcome after exec() has returned.
 * InstallDocumentDialogs registers them, together with the calculator, as callbacks, and
 * UninstallDocumentDialogs replaces those callbacks with empty ones.
 */
#include "estimating/ui/document_dialogs_window.h"

#include "core/ui/gradient_bar.h"

#include "core/colours.h"
#include "core/rounding_editor.h"
#include "core/settings.h"
#include "core/calculator.h"
#include "core/ui/calculator_window.h"
#include "core/ui/rounding_code_editor.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace quib {

namespace {

const QColor kGlobalRoundingColour(128, 0, 0);
// Row numbers of the editors stay well below this; the callers check the range.
constexpr int kMaxRowNumber = 9999999;

// The button panel (filled with the panel colour when the window is shown) around the
// gradient bar; the buttons go into the returned row.
QWidget* MakeButtonPanel(QWidget* parent, QHBoxLayout*& buttons) {
    auto* panel = new QWidget(parent);
    panel->setObjectName(QStringLiteral("ButtonPanel"));
    panel->setAutoFillBackground(true);
    auto* frame = new QVBoxLayout(panel);
    frame->setContentsMargins(2, 2, 2, 2);
    auto* bar = new GradientBar(panel);
    frame->addWidget(bar);
    // The row is handed back through the reference parameter and belongs to the bar, so a button
    // added to it becomes a child of the bar, whatever parent it was created with.
    buttons = new QHBoxLayout(bar);
    buttons->setContentsMargins(6, 6, 6, 6);
    // The stretch comes first, so buttons added later gather at the right edge in the order they
    // are added.
    buttons->addStretch();
    return panel;
}

// Takes the help button that QuibDialog supplies instead of making a second one, and changes only
// its caption and width limits. The caller still has to add it to a row, which moves it into the
// button panel.
QPushButton* CaptionedHelpButton(QuibDialog* dialog) {
    QPushButton* help = dialog->helpButton();
    help->setText(QStringLiteral("&Help"));
    // Captioned, not the narrow "?": its width follows the text.
    help->setMinimumWidth(0);
    // QWIDGETSIZE_MAX is Qt's value for "no maximum", so any narrower limit set earlier is lifted.
    help->setMaximumWidth(QWIDGETSIZE_MAX);
    return help;
}

// The range is widened to include the starting value, because QSpinBox clamps what lies outside
// and the window would then hold another row than it was given. A value of -1 gives the range -1
// to 9999999, a value of 5 gives 0 to 9999999.
QSpinBox* RowSpin(QWidget* parent, int value) {
    auto* spin = new QSpinBox(parent);
    // The range has to be set before the value: a new QSpinBox runs from 0 to 99, so setting 250
    // first would leave 99.
    spin->setRange(std::min(0, value), std::max(kMaxRowNumber, value));
    spin->setValue(value);
    return spin;
}

}  // namespace

// --- TForm44 ----------------------------------------------------------------------------------

TForm44::TForm44(const DocumentParametersRequest& request, QWidget* parent)
    : QuibDialog(QStringLiteral("Form44"), parent), request_(request) {
    // A small dialog keeps its own size until the user has sized it.
    setPlacement(Placement::StoredOnly);
    // The same setting picks the caption here and the frame title and warning colour in
    // buildRoundingFrame, so both must be given the same value to agree.
    const DocumentParametersFrame frame = DocumentParametersFrameFor(Settings.UseLocalRounding);
    SetCaption(this, frame.caption);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(buildRoundingFrame(Settings.UseLocalRounding));
    layout->addWidget(buildPriceGroup());
    SafetyBox = new QCheckBox(QStringLiteral("Non applicare ribasso sulla Sicurezza"), this);
    LabourBox = new QCheckBox(QStringLiteral("Non applicare ribasso sulla Manodopera"), this);
    layout->addWidget(SafetyBox);
    layout->addWidget(LabourBox);
    layout->addStretch();
    layout->addWidget(buildButtonPanel());
    connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // Comes after the builders because it writes to the labels, boxes and buttons they create;
    // before them those pointers are still null.
    openOn(request);
}

TForm44::~TForm44() {
    // Events of the dying children must not reach a half-destroyed window.
    for (QLineEdit* edit : RoundingEdits) edit->removeEventFilter(this);
}

// The three codes as their captions; with the program-wide codes the frame warns in maroon.
QWidget* TForm44::buildRoundingFrame(bool localRounding) {
    const DocumentParametersFrame frame = DocumentParametersFrameFor(localRounding);
    RoundingGroup = new QGroupBox(frame.frame, this);
    auto* grid = new QGridLayout(RoundingGroup);
    for (int i = 0; i < 3; ++i) {
        RoundingLabels[std::size_t(i)] = new QLabel(RoundingGroup);
        RoundingEdits[std::size_t(i)] = new QLineEdit(RoundingGroup);
        QLineEdit* edit = RoundingEdits[std::size_t(i)];
        // The box shows only the caption of a code. The number itself sits in codes_, so typing
        // here would change nothing that result() reads.
        edit->setReadOnly(true);
        edit->setCursor(Qt::PointingHandCursor);
        FitRoundingCodeBox(edit);
        edit->installEventFilter(this);
        RoundingLabels[std::size_t(i)]->setBuddy(edit);
        grid->addWidget(RoundingLabels[std::size_t(i)], i, 0);
        grid->addWidget(edit, i, 1);
    }
    if (frame.globalWarning) {
        // Styles draw a frame's title in the text or the window-text colour; the boxes and
        // labels inside keep the ordinary colours.
        const QPalette normal = RoundingGroup->palette();
        QPalette warning = normal;
        warning.setColor(QPalette::WindowText, kGlobalRoundingColour);
        warning.setColor(QPalette::Text, kGlobalRoundingColour);
        RoundingGroup->setPalette(warning);
        // A palette set on the group box passes down to its children, so each direct child gets
        // its two ordinary colours back explicitly. This has to follow the loop that creates the
        // labels and boxes, since a child added later would inherit the maroon.
        for (QWidget* child : RoundingGroup->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            QPalette p = child->palette();
            p.setColor(QPalette::WindowText, normal.color(QPalette::WindowText));
            p.setColor(QPalette::Text, normal.color(QPalette::Text));
            child->setPalette(p);
        }
    }
    return RoundingGroup;
}

QWidget* TForm44::buildPriceGroup() {
    PriceGroup = new QGroupBox(QStringLiteral(" Nell'elaborato utilizzare il "), this);
    auto* row = new QHBoxLayout(PriceGroup);
    prices_ = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        PriceButtons[std::size_t(i)] = new QRadioButton(QStringLiteral("prezzo %1").arg(i + 1), PriceGroup);
        // The button id is the array index, one less than the number in the caption: "prezzo 3"
        // has id 2, and that is what result() stores as priceColumn.
        prices_->addButton(PriceButtons[std::size_t(i)], i);
        row->addWidget(PriceButtons[std::size_t(i)]);
    }
    return PriceGroup;
}

QWidget* TForm44::buildButtonPanel() {
    QHBoxLayout* buttons = nullptr;
    buttonPanel_ = MakeButtonPanel(this, buttons);
    OkButton = new QPushButton(QStringLiteral("OK"), buttonPanel_);
    CancelButton = new QPushButton(QStringLiteral("Annulla"), buttonPanel_);
    OkButton->setDefault(true);
    buttons->addWidget(OkButton);
    buttons->addWidget(CancelButton);
    return buttonPanel_;
}

void TForm44::openOn(const DocumentParametersRequest& request) {
    const std::array<QString, 3> labels = RoundingBoxLabels(request.rebarMode);
    // The numbers are kept here and the boxes receive only their text, so a code never has to be
    // read back from a caption.
    codes_ = {request.firstCode, request.secondCode, request.thirdCode};
    for (int i = 0; i < 3; ++i) {
        RoundingLabels[std::size_t(i)]->setText(labels[std::size_t(i)]);
        RoundingEdits[std::size_t(i)]->setText(RoundingCodeText(codes_[std::size_t(i)]));
    }
    // PriceColumnChoice must give 0 to 2, as it indexes the array directly. A button is checked
    // even when the group is then hidden, so checkedId() in result() has a choice to return
    // instead of -1.
    PriceButtons[std::size_t(PriceColumnChoice(request.priceColumn))]->setChecked(true);
    SafetyBox->setChecked(request.noDiscountOnSafety);
    LabourBox->setChecked(request.noDiscountOnLabour);
    // The rebar schedule has no prices and no discounts.
    PriceGroup->setVisible(!request.rebarMode);
    SafetyBox->setVisible(!request.rebarMode);
    LabourBox->setVisible(!request.rebarMode);
    OkButton->setFocus();
}

// Starts from the stored request, so fields without a control here pass through unchanged. Hidden
// controls are read like visible ones and return what openOn put into them.
DocumentParametersRequest TForm44::result() const {
    DocumentParametersRequest r = request_;
    r.firstCode = codes_[0];
    r.secondCode = codes_[1];
    r.thirdCode = codes_[2];
    r.priceColumn = prices_->checkedId();
    r.noDiscountOnSafety = SafetyBox->isChecked();
    r.noDiscountOnLabour = LabourBox->isChecked();
    return r;
}

// The box number must be 0 to 2; it is not checked. Since code is a reference into codes_, the
// value returned by the editor is at once what result() will give, and the caption is then rebuilt
// from it.
void TForm44::editRounding(int box) {
    int& code = codes_[std::size_t(box)];
    code = EditRoundingCode(RoundingLabels[std::size_t(box)]->text(), code, this);
    RoundingEdits[std::size_t(box)]->setText(RoundingCodeText(code));
}

bool TForm44::eventFilter(QObject* watched, QEvent* event) {
    const bool press = event->type() == QEvent::MouseButtonPress;
    // The space bar opens the editor of the focused box for those who work by keyboard.
    const bool space =
        event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space;
    if (press || space) {
        for (int i = 0; i < 3; ++i)
            if (watched == RoundingEdits[std::size_t(i)]) {
                editRounding(i);
                // Returning true consumes the press or the space, so the line edit does not handle
                // it as well once the editor has closed.
                return true;
            }
    }
    return QuibDialog::eventFilter(watched, event);
}


// The request is written only on acceptance; after a cancel the caller's values are untouched. The
// form can still be read after exec() because closing merely hides it and it lives until this
// function returns.
bool ShowDocumentParametersDialog(DocumentParametersRequest& request, QWidget* parent) {
    TForm44 form(request, parent);
    if (form.exec() != QDialog::Accepted) return false;
    request = form.result();
    return true;
}

// --- TForm3 -----------------------------------------------------------------------------------

TForm3::TForm3(const RowRangeRequest& request, QWidget* parent)
    : QuibDialog(QStringLiteral("Form3"), parent), request_(request) {
    // A small dialog keeps its own size until the user has sized it.
    setPlacement(Placement::StoredOnly);
    const RowRangeTexts texts = RowRangeTextsFor(request.mode, request.titleSuffix);
    SetCaption(this, texts.caption);
    setHelpPage(texts.helpPage);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(buildRangeFrame(texts));
    layout->addWidget(buildTargetFrame());
    // The target frame is built in every mode and only hidden, because openOn fills its controls
    // and result() reads its spin box without asking for the mode.
    TargetGroup->setVisible(texts.showTarget);
    layout->addStretch();
    layout->addWidget(buildButtonPanel());
    openOn(request);
    // Connected after openOn, so filling the boxes cannot trigger these handlers and the initial
    // choice of "finali" stands until the user changes something.
    connect(AllBox, &QCheckBox::toggled, this, &TForm3::setAllRows);
    // Typing a position means the rows go there.
    connect(TargetSpin, &QSpinBox::valueChanged, this, [this] { PositionButton->setChecked(true); });
    connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

TForm3::~TForm3() {
    // Events of the dying children must not reach a half-destroyed window.
    for (QObject* object : filtered_) object->removeEventFilter(this);
}

QWidget* TForm3::buildRangeFrame(const RowRangeTexts& texts) {
    RangeGroup = new QGroupBox(texts.frame, this);
    auto* row = new QHBoxLayout(RangeGroup);
    FromSpin = RowSpin(RangeGroup, request_.firstRow);
    // Both ends start on the same row, so the window opens on a single row: firstRow 12 shows 12
    // to 12.
    ToSpin = RowSpin(RangeGroup, request_.firstRow);
    AllBox = new QCheckBox(QStringLiteral("Tutte"), RangeGroup);
    auto* fromLabel = new QLabel(QStringLiteral("dalla"), RangeGroup);
    auto* toLabel = new QLabel(QStringLiteral("alla"), RangeGroup);
    fromLabel->setBuddy(FromSpin);
    toLabel->setBuddy(ToSpin);
    row->addWidget(fromLabel);
    row->addWidget(FromSpin);
    row->addWidget(toLabel);
    row->addWidget(ToSpin);
    row->addWidget(AllBox);
    return RangeGroup;
}

QWidget* TForm3::buildTargetFrame() {
    TargetGroup = new QGroupBox(QStringLiteral(" nelle righe "), this);
    auto* grid = new QGridLayout(TargetGroup);
    PositionButton = new QRadioButton(QStringLiteral("a partire dalla posizione"), TargetGroup);
    TargetSpin = RowSpin(TargetGroup, request_.targetRow);
    FinalButton = new QRadioButton(QStringLiteral("finali"), TargetGroup);
    grid->addWidget(PositionButton, 0, 0);
    grid->addWidget(TargetSpin, 0, 1);
    grid->addWidget(FinalButton, 1, 0);
    // A click anywhere in the box, its text or its arrows, chooses the position.
    filtered_ << TargetSpin;
    // The text field inside a spin box is a child widget with mouse events of its own, so a filter
    // on the spin box alone would miss a click on the number.
    for (QWidget* child : TargetSpin->findChildren<QWidget*>()) filtered_ << child;
    for (QObject* object : filtered_) object->installEventFilter(this);
    return TargetGroup;
}

QWidget* TForm3::buildButtonPanel() {
    QHBoxLayout* buttons = nullptr;
    buttonPanel_ = MakeButtonPanel(this, buttons);
    OkButton = new QPushButton(QStringLiteral("&OK"), buttonPanel_);
    CancelButton = new QPushButton(QStringLiteral("&Annulla"), buttonPanel_);
    HelpButton = CaptionedHelpButton(this);
    OkButton->setDefault(true);
    buttons->addWidget(OkButton);
    buttons->addWidget(CancelButton);
    buttons->addWidget(HelpButton);
    return buttonPanel_;
}

void TForm3::openOn(const RowRangeRequest& request) {
    FromSpin->setValue(request.firstRow);
    ToSpin->setValue(request.firstRow);
    TargetSpin->setValue(request.targetRow);
    FinalButton->setChecked(true);
    FromSpin->setFocus();
    FromSpin->selectAll();
}

// Ticking writes the whole span into both boxes and locks them, so result() needs no separate case
// for "Tutte". Unticking unlocks the boxes but leaves the span in them; the earlier range is not
// brought back.
void TForm3::setAllRows(bool all) {
    if (all) {
        const RowSpan span = AllRowsSpan(request_.targetRow);
        FromSpin->setValue(span.first);
        ToSpin->setValue(span.last);
    }
    FromSpin->setEnabled(!all);
    ToSpin->setEnabled(!all);
}

RowRangeRequest TForm3::result() const {
    RowRangeChoice choice;
    choice.fromRow = FromSpin->value();
    choice.toRow = ToSpin->value();
    // Only the copy within the grid shows the target frame; the others keep the caller's target.
    choice.targetFromPosition = request_.mode == RowRangeCopy && PositionButton->isChecked();
    choice.targetBox = TargetSpin->value();
    RowRangeRequest r = request_;
    // The choice is applied to a copy of the stored request, so result() can be called repeatedly,
    // each time starting from the values the window was opened with.
    ApplyRowRangeChoice(choice, r);
    return r;
}

// The press selects the radio button and is then passed on, unlike in TForm44, so the same click
// still places the caret or works an arrow.
bool TForm3::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress && filtered_.contains(watched))
        PositionButton->setChecked(true);
    return QuibDialog::eventFilter(watched, event);
}


bool ShowRowRangeDialog(RowRangeRequest& request, QWidget* parent) {
    TForm3 form(request, parent);
    if (form.exec() != QDialog::Accepted) return false;
    request = form.result();
    return true;
}

// --- TForm14 ----------------------------------------------------------------------------------

TForm14::TForm14(int listKind, QWidget* parent) : QuibDialog(QStringLiteral("Form14"), parent) {
    // A small dialog keeps its own size until the user has sized it.
    setPlacement(Placement::StoredOnly);
    const SortKeyTexts texts = SortKeyTextsFor(listKind);
    SetCaption(this, texts.caption);
    setHelpPage(texts.helpPage);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(buildKeyGroup());
    AscendingBox = new QCheckBox(QStringLiteral("ordinamento crescente"), this);
    AscendingBox->setChecked(true);
    layout->addWidget(AscendingBox);
    layout->addStretch();
    layout->addWidget(buildButtonPanel());
    fillKeys(texts.keys);
    connect(SortButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

QWidget* TForm14::buildKeyGroup() {
    SortGroup = new QGroupBox(QStringLiteral(" Ordinare per ... "), this);
    // The layout is owned by the group box and stays empty here; fillKeys reaches it through
    // SortGroup->layout(), so this builder must run first.
    new QVBoxLayout(SortGroup);
    keys_ = new QButtonGroup(this);
    return SortGroup;
}

QWidget* TForm14::buildButtonPanel() {
    QHBoxLayout* buttons = nullptr;
    buttonPanel_ = MakeButtonPanel(this, buttons);
    SortButton = new QPushButton(QStringLiteral("&Ordina"), buttonPanel_);
    CancelButton = new QPushButton(QStringLiteral("&Annulla"), buttonPanel_);
    HelpButton = CaptionedHelpButton(this);
    SortButton->setDefault(true);
    buttons->addWidget(SortButton);
    buttons->addWidget(CancelButton);
    buttons->addWidget(HelpButton);
    return buttonPanel_;
}

// The entries of the list kind, none of them chosen.
void TForm14::fillKeys(const QStringList& keys) {
    // Deleting a radio button also removes it from its button group and layout, so the ids can
    // start again at 0 without meeting old ones.
    qDeleteAll(KeyButtons);
    KeyButtons.clear();
    for (int i = 0; i < keys.size(); ++i) {
        auto* button = new QRadioButton(keys[i], SortGroup);
        // The id is the entry's position in the list, so choosing the third key makes keyIndex()
        // return 2.
        keys_->addButton(button, i);
        SortGroup->layout()->addWidget(button);
        KeyButtons << button;
    }
}

int TForm14::keyIndex() const { return keys_->checkedId(); }

bool TForm14::ascending() const { return AscendingBox->isChecked(); }


// The result -1 covers both a cancel and a confirmation with no entry chosen, so callers cannot
// tell them apart. The ascending flag is written in either case, even after a cancel.
int ShowSortKeyDialog(int listKind, bool& ascending, QWidget* parent) {
    TForm14 form(listKind, parent);
    const bool confirmed = form.exec() == QDialog::Accepted;
    ascending = form.ascending();
    return confirmed ? form.keyIndex() : -1;
}

// --- Installation ------------------------------------------------------------------------------

void InstallDocumentDialogs() {
    // The active window is looked up at each call, not at installation, so the dialog opens over
    // whatever window is in use. It may be null, and the dialog then has no parent.
    SetDocumentParametersDialog([](DocumentParametersRequest& request) {
        return ShowDocumentParametersDialog(request, QApplication::activeWindow());
    });
    SetRowRangeDialog(
        [](RowRangeRequest& request) { return ShowRowRangeDialog(request, QApplication::activeWindow()); });
    SetSortKeyDialog([](int listKind, bool& ascending) {
        return ShowSortKeyDialog(listKind, ascending, QApplication::activeWindow());
    });
    SetGridCalculator(
        [](const QString& text) { return ShowCalculator(text, CalculatorResult, QApplication::activeWindow()); });
}

void UninstallDocumentDialogs() {
    SetDocumentParametersDialog({});
    SetRowRangeDialog({});
    SetSortKeyDialog({});
    SetGridCalculator({});
}

}  // namespace quib
