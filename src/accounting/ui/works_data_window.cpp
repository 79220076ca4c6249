/*
 * Runs the window that edits one WorksFormState, held as form_, and keeps widgets and state in
 * step both ways. Typing goes straight from a widget into form_, while actions with consequences
 * go through run(), which applies a rule to form_ and then lets push() show the whole state again.
 * Two flags keep the directions apart: pushing_ makes handlers ignore changes that push() makes
 * itself, and busy_ drops a rule started while another runs. The grids need no copying, since
 * their models sit directly on the TextGrids of form_. CreateForm30 must come first, as it
 * registers the callback through which RunWindow shows the same window at each opening.
 */
#include "accounting/ui/works_data_window.h"

#include "core/dialogs.h"
#include "core/ui/calculator_window.h"
#include "core/ui/date_calculator_window.h"
#include "core/ui/fixed_columns.h"
#include "core/ui/grid_cell_delegate.h"

#include "core/ui/gradient_bar.h"

#include "accounting/sal_dates_pages.h"
#include "core/colours.h"
#include "core/dates.h"
#include "core/lookups.h"
#include "core/settings.h"
#include "core/ui/grid_widgets.h"
#include "core/ui/banded_grid_model.h"
#include "core/ui/text_grid_model.h"
#include "estimating/row_grid.h"  // CurrentRowColour

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <map>
#include <set>

namespace quib {

// The one instance: null until CreateForm30 builds it, and null again once the destructor has run,
// whether it was deleted by DestroyForm30 or along with its parent.
TForm30* Form30 = nullptr;

// The window's grids: banded rows, the current row in the cursor colour; in the SAL grid every
// column but the date is a shade darker.
class WorksGridModel : public BandedGridModel {
public:
    WorksGridModel(TextGrid* grid, QObject* parent) : BandedGridModel(grid, parent) {
        currentRowTint = CurrentRowColour;
    }
};

namespace {

constexpr int kWorksRowHeight = 18;
const QColor kNavy(0, 0, 128);
const QColor kMaroon(128, 0, 0);
const QColor kRed(255, 0, 0);

QPushButton* WorksButton(const QString& caption, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    // Enter belongs to the fields and grids: no button takes it.
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

// Turns a field number as written on the pages, such as "09b", into its index in WorksFields,
// which is also its index in Labels, Editors and the Values, Captions and Visible of the state. A
// negative result means an unknown number. Edit, Memo and Label test for it, but fieldLabel and
// fieldEditor index with it directly, so the pages must pass numbers that the table holds.
int FieldOf(const char* number) { return WorksFieldIndex(QString::fromLatin1(number)); }

// push() calls this after every rule, even for the field being typed in. An equal text is
// therefore left alone: setText would move the cursor and clear the undo history.
void SetEditText(QLineEdit* edit, const QString& text) {
    if (edit->text() == text) return;
    const QSignalBlocker block(edit);
    edit->setText(text);
    // A text longer than its box shows its beginning ("CERTIFICA che ...").
    edit->setCursorPosition(0);
}

// As for the line edits, an equal text keeps its cursor and undo history. Blocking matters more
// here, because the memos are watched through textChanged, which setPlainText also emits, unlike
// the textEdited signal used for the line edits.
void SetMemoText(QPlainTextEdit* memo, const QString& text) {
    if (memo->toPlainText() == text) return;
    const QSignalBlocker block(memo);
    memo->setPlainText(text);
}

// The check boxes are watched through toggled, which setChecked emits as well, so showing a value
// must be silent or it would count as a click by the user.
void SetChecked(QAbstractButton* button, bool checked) {
    const QSignalBlocker block(button);
    button->setChecked(checked);
}

// Two columns of captions and fields.
QGridLayout* FieldGrid(QWidget* parent) {
    auto* grid = new QGridLayout(parent);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(4);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    return grid;
}

}  // namespace

// --- TForm30 -------------------------------------------------------------------------------------

TForm30::TForm30(WorksFormState& form, QWidget* parent)
    : QuibDialog(QStringLiteral("Form30"), parent), form_(form) {
    setPlacement(Placement::StoredOnly);
    setHelpPage(QString::fromLatin1(WorksDataHelpPage));
    resize(940, 640);
    auto* layout = new QVBoxLayout(this);
    Pages = new QTabWidget(this);
    Pages->setObjectName(QStringLiteral("Pages"));
    // The tabs must be added in the order of the page constants, because push(), focusPageGrid and
    // the handler below all take the tab index to be the page number minus one.
    Pages->addTab(buildGeneralPage(), WorksDataPageCaption(GeneralPage));
    Pages->addTab(buildContractsPage(), WorksDataPageCaption(ContractsPage));
    Pages->addTab(buildDatesPage(), WorksDataPageCaption(DatesPage));
    Pages->addTab(buildVariousPage(), WorksDataPageCaption(VariousPage));
    Pages->addTab(buildSalPage(), WorksDataPageCaption(SalPage));
    Pages->addTab(buildCustomPage(), WorksDataPageCaption(CustomPage));
    Pages->addTab(buildNotesPage(), WorksDataPageCaption(NotesPage));
    // Connected only after the last page is added: the first addTab already changes the current
    // tab, and layoutGrids would then reach for grids that are not built yet.
    connect(Pages, &QTabWidget::currentChanged, this, [this](int index) {
        // The state counts pages from 1 and the tabs from 0, so tab 4 is stored as page 5. Tab
        // changes made by push() are not stored, and an index of -1 means that no tab is current.
        if (!pushing_ && index >= 0) form_.Page = index + 1;
        layoutGrids();
        focusPageGrid();
    });
    layout->addWidget(Pages, 1);
    layout->addWidget(buildButtonPanel());
    push();
}

TForm30::~TForm30() {
    // The dying children must not reach a half-destroyed window.
    for (QWidget* w : findChildren<QWidget*>()) w->removeEventFilter(this);
    // Withdraws the opening callback together with the pointer, so that a later request to open
    // the window does not reach a deleted object. The test keeps another instance from clearing
    // the registered one.
    if (Form30 == this) {
        Form30 = nullptr;
        SetWorksDataWindow({});
    }
}

// Null in two cases: the number is unknown, or the field is a memo, in which case the cast fails
// and Memo() is the one to ask.
QLineEdit* TForm30::Edit(const char* number) const {
    const int i = FieldOf(number);
    return i < 0 ? nullptr : qobject_cast<QLineEdit*>(Editors[std::size_t(i)]);
}

QPlainTextEdit* TForm30::Memo(const char* number) const {
    const int i = FieldOf(number);
    return i < 0 ? nullptr : qobject_cast<QPlainTextEdit*>(Editors[std::size_t(i)]);
}

QLabel* TForm30::Label(const char* number) const {
    const int i = FieldOf(number);
    return i < 0 ? nullptr : Labels[std::size_t(i)];
}

// Creates the caption empty and files it under the field's index. The text comes later, from
// form_.Captions in push(), so a renamed field shows its new name without the page being rebuilt.
QLabel* TForm30::fieldLabel(const char* number, QWidget* parent) {
    const int i = FieldOf(number);
    auto* label = new QLabel(parent);
    label->setObjectName(QStringLiteral("Labeld") + QLatin1String(number));
    // A double click renames the field.
    label->installEventFilter(this);
    Labels[std::size_t(i)] = label;
    return label;
}

// The kind in WorksFields decides between a memo and a line edit; a page only says where the
// editor goes. Either way the typed text reaches form_.Values at once, so a rule that runs next
// sees it. Only a line edit also runs a rule when it is left.
QWidget* TForm30::fieldEditor(const char* number, QWidget* parent) {
    const int i = FieldOf(number);
    const WorksFieldDef& def = WorksFields[std::size_t(i)];
    if (def.Kind == WorksFieldKind::Memo) {
        auto* memo = new QPlainTextEdit(parent);
        memo->setObjectName(QStringLiteral("Memod") + QLatin1String(number));
        // Tab moves on to the next field instead of putting a tab character into the text.
        memo->setTabChangesFocus(true);
        connect(memo, &QPlainTextEdit::textChanged, this, [this, memo, i] {
            if (!pushing_) form_.Values[std::size_t(i)] = memo->toPlainText();
        });
        Editors[std::size_t(i)] = memo;
        return memo;
    }
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(
        (def.Kind == WorksFieldKind::Global ? QStringLiteral("Editv") : QStringLiteral("Editd")) +
        QLatin1String(number));
    edit->installEventFilter(this);
    // textEdited reports only changes typed by the user, not those made by setText.
    connect(edit, &QLineEdit::textEdited, this, [this, i](const QString& text) {
        if (!pushing_) form_.Values[std::size_t(i)] = text;
    });
    // eventFilter has noted in keyField_ the box where Enter or Tab was pressed, which tells the
    // rule whether the field was left by key or by a click elsewhere. The note is cleared before
    // the rule runs, so it serves one departure only. A field that loses the focus while the
    // window is hidden runs no rule.
    connect(edit, &QLineEdit::editingFinished, this, [this, edit, i] {
        const bool byKey = keyField_ == edit;
        keyField_ = nullptr;
        if (isVisible()) run([this, i, byKey] { WorksFieldLeft(form_, i, byKey); });
    });
    Editors[std::size_t(i)] = edit;
    return edit;
}

QWidget* TForm30::buildGeneralPage() {
    auto* page = new QWidget(this);
    auto* grid = FieldGrid(page);
    auto* headerColumn = new QVBoxLayout;
    headerColumn->addWidget(fieldLabel("01", page));
    HeaderButton = WorksButton(QStringLiteral("Riporta intestazione"), page);
    headerColumn->addWidget(HeaderButton);
    headerColumn->addStretch();
    grid->addLayout(headerColumn, 0, 0);
    QWidget* memo01 = fieldEditor("01", page);
    memo01->setMinimumHeight(90);
    grid->addWidget(memo01, 0, 1, 1, 3);
    const char* const left[] = {"02", "03", "04", "05", "06", "07", "08", "09", "09b"};
    const char* const right[] = {"10", "11", "12", "13", "14", "15", "16", "17"};
    int row = 1;
    for (const char* n : left) {
        grid->addWidget(fieldLabel(n, page), row, 0);
        grid->addWidget(fieldEditor(n, page), row++, 1);
    }
    row = 1;
    for (const char* n : right) {
        grid->addWidget(fieldLabel(n, page), row, 2);
        grid->addWidget(fieldEditor(n, page), row++, 3);
    }
    // Row 10 is the first free one: the nine fields on the left fill rows 1 to 9 and the eight on
    // the right rows 1 to 8. A tenth field on the left would need this row and the stretch row
    // below moved down.
    grid->addWidget(fieldLabel("18", page), 10, 0, Qt::AlignTop);
    QWidget* memo18 = fieldEditor("18", page);
    memo18->setMinimumHeight(60);
    grid->addWidget(memo18, 10, 1, 1, 3);
    grid->setRowStretch(11, 1);
    connect(HeaderButton, &QPushButton::clicked, this,
            [this] { run([this] { CopyUserHeaderLines(form_); }); });
    return page;
}

QWidget* TForm30::buildContractsPage() {
    auto* page = new QWidget(this);
    auto* outer = new QVBoxLayout(page);
    auto* fields = new QWidget(page);
    auto* grid = FieldGrid(fields);
    int row = 0;
    for (const char* n : {"31", "32", "33", "34", "35", "36", "37"}) {
        grid->addWidget(fieldLabel(n, fields), row, 0);
        grid->addWidget(fieldEditor(n, fields), row++, 1);
    }
    grid->addWidget(fieldLabel("38", fields), row, 0);
    auto* variation = new QHBoxLayout;
    variation->addWidget(fieldEditor("38", fields));
    RadioButton1 = new QRadioButton(QStringLiteral("Aumento"), fields);
    RadioButton2 = new QRadioButton(QStringLiteral("Ribasso"), fields);
    auto* sign = new QButtonGroup(this);
    sign->addButton(RadioButton1);
    sign->addButton(RadioButton2);
    variation->addWidget(RadioButton1);
    variation->addWidget(RadioButton2);
    grid->addLayout(variation, row++, 1);
    grid->addWidget(fieldLabel("39", fields), row, 0);
    auto* vat = new QHBoxLayout;
    vat->addWidget(fieldEditor("39", fields));
    CheckBox5 = new QCheckBox(QStringLiteral("Riporta IVA"), fields);
    VatLabel = new QLabel(QStringLiteral("nel certificato"), fields);
    vat->addWidget(CheckBox5);
    vat->addWidget(VatLabel);
    grid->addLayout(vat, row++, 1);
    // Back to the top for the right-hand pair of columns. Both sides end level at nine rows: seven
    // plain fields and the two combined ones on the left, nine fields on the right.
    row = 0;
    for (const char* n : {"40", "41", "42", "42b", "43", "43b", "44", "45", "46"}) {
        grid->addWidget(fieldLabel(n, fields), row, 2);
        grid->addWidget(fieldEditor(n, fields), row++, 3);
    }
    outer->addWidget(fields);
    auto* acts = new QGroupBox(QStringLiteral(" Atti di sottomissione "), page);
    auto* actsLayout = new QVBoxLayout(acts);
    // The model works on form_.Acts itself, so an edited cell is in the state as soon as its
    // editor commits. The call also sets actsModel_, which the next lines configure.
    StringGrid1 = buildGrid(&form_.Acts, actsModel_, QStringLiteral("StringGrid1"));
    actsModel_->columnColours = {{ActNumRepColumn, kMaroon}, {ActDateColumn, kNavy}, {ActAmountColumn, kRed}};
    actsModel_->rightColumns = {ActNumberColumn, ActAmountColumn};
    actsModel_->readOnlyColumns = {ActNumberColumn};
    StringGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    actsFixed_ = keepFixedColumns(StringGrid1);
    actsLayout->addWidget(StringGrid1);
    outer->addWidget(acts, 1);

    // clicked comes only from the user. toggled would also fire on the partner that loses its mark
    // when push() checks one of the two, because SetChecked silences only the button it is given.
    connect(RadioButton1, &QRadioButton::clicked, this,
            [this] { run([this] { VariationSignClicked(form_, true); }); });
    connect(RadioButton2, &QRadioButton::clicked, this,
            [this] { run([this] { VariationSignClicked(form_, false); }); });
    connect(CheckBox5, &QCheckBox::toggled, this, [this](bool on) {
        if (!pushing_) form_.ShowVat = on;
    });
    return page;
}

QWidget* TForm30::buildDatesPage() {
    auto* page = new QWidget(this);
    auto* outer = new QHBoxLayout(page);
    auto* left = new QWidget(page);
    auto* grid = new QGridLayout(left);
    grid->setVerticalSpacing(4);
    int row = 0;
    for (const char* n : {"61", "62", "63", "64", "65"}) {
        grid->addWidget(fieldLabel(n, left), row, 0);
        grid->addWidget(fieldEditor(n, left), row++, 1);
    }
    // Fields 61 to 65 take rows 0 to 4, so the three spans stand in rows 2, 3 and 4, next to
    // fields 63, 64 and 65. The index k is also the place in SpanTexts and SpanVisible of the
    // state.
    for (int k = 0; k < 3; ++k) {
        SpanLabels[std::size_t(k)] = new QLabel(left);
        SpanLabels[std::size_t(k)]->setObjectName(QStringLiteral("SpanLabel%1").arg(k + 1));
        QFont bold = SpanLabels[std::size_t(k)]->font();
        bold.setBold(true);
        SpanLabels[std::size_t(k)]->setFont(bold);
        // Beside the date each span ends on.
        grid->addWidget(SpanLabels[std::size_t(k)], 2 + k, 2);
    }
    auto* units = new QGroupBox(QStringLiteral(" Calcolo in ... "), left);
    auto* unitsLayout = new QHBoxLayout(units);
    unitGroup_ = new QButtonGroup(this);
    const char* const unitNames[3] = {"Giorni", "Settimane", "Mesi"};
    // The position is the button's id, and that id is the unit handed to SetDateSpanUnit and read
    // back from DateSpanUnit by push(). Reordering the names would change the meaning of values
    // already held in the state.
    for (int k = 0; k < 3; ++k) {
        UnitButtons[std::size_t(k)] = new QRadioButton(QString::fromLatin1(unitNames[k]), units);
        unitGroup_->addButton(UnitButtons[std::size_t(k)], k);
        unitsLayout->addWidget(UnitButtons[std::size_t(k)]);
    }
    grid->addWidget(units, row++, 0, 1, 3);
    for (const char* n : {"66", "67", "68"}) {
        grid->addWidget(fieldLabel(n, left), row, 0);
        grid->addWidget(fieldEditor(n, left), row++, 1);
    }
    CalculateButton = WorksButton(QStringLiteral("Calcola"), left);
    // row has already moved past the last field, so row - 1 puts the button beside field 68: the
    // units box takes row 5 and fields 66 to 68 take rows 6 to 8.
    grid->addWidget(CalculateButton, row - 1, 2, Qt::AlignLeft);
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(2, 1);
    outer->addWidget(left, 3);

    auto* right = new QWidget(page);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->addWidget(new QLabel(QStringLiteral("Altre date:"), right));
    OtherDatesView = buildGrid(&form_.OtherDates, otherDatesModel_, QStringLiteral("OtherDatesView"));
    otherDatesModel_->columnColours = {{OtherDateDescriptionColumn, kMaroon}, {OtherDateDateColumn, kNavy}};
    otherDatesModel_->rightColumns = {OtherDateNumberColumn};
    otherDatesModel_->readOnlyColumns = {OtherDateNumberColumn};
    rightLayout->addWidget(OtherDatesView, 1);
    outer->addWidget(right, 2);

    connect(unitGroup_, &QButtonGroup::idClicked, this,
            [this](int unit) { run([this, unit] { SetDateSpanUnit(form_, unit); }); });
    connect(CalculateButton, &QPushButton::clicked, this,
            [this] { run([this] { CalculateCompletionDate(form_); }); });
    return page;
}

QWidget* TForm30::buildVariousPage() {
    auto* page = new QWidget(this);
    auto* outer = new QVBoxLayout(page);
    auto* fields = new QWidget(page);
    auto* grid = FieldGrid(fields);
    int row = 0;
    for (const char* n : {"80", "81", "82", "83", "84", "85", "86", "87", "88"}) {
        grid->addWidget(fieldLabel(n, fields), row, 0);
        grid->addWidget(fieldEditor(n, fields), row++, 1);
    }
    row = 0;
    for (const char* n : {"89", "90", "91", "92", "93", "94", "95"}) {
        grid->addWidget(fieldLabel(n, fields), row, 2);
        grid->addWidget(fieldEditor(n, fields), row++, 3);
    }
    outer->addWidget(fields);

    auto* boxes = new QHBoxLayout;
    auto* rounding = new QGroupBox(QStringLiteral(" Arrotonda certificato alle "), page);
    auto* roundingLayout = new QHBoxLayout(rounding);
    // This box and Editd97 below are built by hand, outside WorksFields: their texts live in
    // RoundingStepText and JobNote instead of Values, and push() shows them with lines of their
    // own.
    Editv96 = new QLineEdit(rounding);
    Editv96->setObjectName(QStringLiteral("Editv96"));
    Editv96->setAlignment(Qt::AlignRight);
    Editv96->setMaximumWidth(120);
    CheckBox6 = new QCheckBox(QStringLiteral("Riporta nel certificato"), rounding);
    roundingLayout->addWidget(Editv96);
    roundingLayout->addWidget(CheckBox6);
    boxes->addWidget(rounding);
    auto* signer = new QGroupBox(QStringLiteral(" Firma sui documenti "), page);
    auto* signerLayout = new QHBoxLayout(signer);
    signerGroup_ = new QButtonGroup(this);
    const char* const signers[3] = {"Ingegnere Capo", "Direttore dei Lavori",
                                    "Responsabile del Procedimento"};
    for (int k = 0; k < 3; ++k) {
        SignerButtons[std::size_t(k)] = new QRadioButton(QString::fromLatin1(signers[k]), signer);
        signerGroup_->addButton(SignerButtons[std::size_t(k)], k);
        signerLayout->addWidget(SignerButtons[std::size_t(k)]);
    }
    boxes->addWidget(signer, 1);
    outer->addLayout(boxes);
    auto* note = new QGroupBox(
        QStringLiteral(
            " Nota da riportare nella stampa degli elaborati (es. Committente, Lavori, Parte d'opera ecc.) "),
        page);
    auto* noteLayout = new QHBoxLayout(note);
    Editd97 = new QLineEdit(note);
    Editd97->setObjectName(QStringLiteral("Editd97"));
    noteLayout->addWidget(Editd97);
    outer->addWidget(note);
    outer->addStretch();

    connect(Editv96, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (!pushing_) form_.RoundingStepText = text;
    });
    connect(Editv96, &QLineEdit::editingFinished, this, [this] {
        if (isVisible()) run([this] { RoundingStepLeft(form_); });
    });
    connect(CheckBox6, &QCheckBox::toggled, this, [this](bool on) {
        if (!pushing_) form_.ShowRounding = on;
    });
    // No pushing_ test is needed, as idClicked comes only from a click and not from setChecked.
    // The choice changes nothing else on show, so it is stored without run().
    connect(signerGroup_, &QButtonGroup::idClicked, this, [this](int id) { form_.Signer = id; });
    connect(Editd97, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (!pushing_) form_.JobNote = text;
    });
    return page;
}

QWidget* TForm30::buildSalPage() {
    auto* page = new QWidget(this);
    auto* outer = new QVBoxLayout(page);
    SalView = buildGrid(&form_.Sal, salModel_, QStringLiteral("SalView"));
    salModel_->columnColours = {{SalDateColumn, kNavy},
                                {SalGrossColumn, kMaroon},
                                {SalCertificateColumn, kMaroon},
                                {SalNetColumn, kRed}};
    salModel_->rightColumns = {SalNumberColumn, SalGrossColumn, SalNetColumn, SalCertificateColumn,
                               SalGuaranteeColumn};
    salModel_->readOnlyColumns = {SalNumberColumn, SalSpanColumn, SalNetColumn};
    salModel_->shade = true;
    salModel_->unshadedColumn = SalDateColumn;
    SalView->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    salFixed_ = keepFixedColumns(SalView);
    outer->addWidget(SalView, 3);

    auto* lower = new QHBoxLayout;
    SumsView = buildGrid(&form_.Sums, sumsModel_, QStringLiteral("SumsView"));
    sumsModel_->columnColours = {{SumAmountColumn, kMaroon}, {SumKindColumn, kRed}};
    sumsModel_->rightColumns = {SumNumberColumn, SumAmountColumn};
    sumsModel_->readOnlyColumns = {SumNumberColumn};
    lower->addWidget(SumsView, 3);
    auto* printed = new QGroupBox(QStringLiteral(" Stampe definitive effettuate: "), page);
    auto* printedLayout = new QVBoxLayout(printed);
    const char* const names[PrintedBoxCount] = {"Libretto delle misure", "S.A.L.", "Certificato di pagamento",
                                                "Registro di contabilità"};
    for (int k = 0; k < PrintedBoxCount; ++k) {
        // The last name holds an accented letter, which fromLatin1 would show as two wrong
        // characters; the index k must also match the place in form_.Printed.
        QCheckBox* box = new QCheckBox(QString::fromUtf8(names[k]), printed);
        PrintedBoxes[std::size_t(k)] = box;
        printedLayout->addWidget(box);
        connect(box, &QCheckBox::toggled, this, [this, k](bool on) {
            if (!pushing_) form_.Printed[std::size_t(k)] = on;
        });
    }
    EditPrintedBox = new QCheckBox(QStringLiteral("modifica"), printed);
    EditPrintedBox->setToolTip(QStringLiteral("Consente la modifica"));
    printedLayout->addWidget(EditPrintedBox);
    printedLayout->addStretch();
    lower->addWidget(printed, 1);
    outer->addLayout(lower, 2);

    // buildGrid has already connected its own handler to this signal, and Qt calls handlers in the
    // order of connection, so the model's currentRow is up to date before the rule runs.
    connect(SalView->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current, const QModelIndex&) {
                // push() may move the cursor of this grid to the cell held in the state. Without
                // the pushing_ test that move would count as the user's and be taken for a new
                // cell change.
                if (pushing_ || !current.isValid()) return;
                const int row = salModel_->gridRow(current);
                const int column = current.column();
                run([this, row, column] { SalCellChanged(form_, row, column); });
            });
    // The box does not unlock the others itself. The rule sets PrintedFlagsEditable, and the
    // push() that follows enables the printed boxes and sets this one from that value, so the two
    // cannot disagree.
    connect(EditPrintedBox, &QCheckBox::toggled, this, [this](bool on) {
        if (!pushing_) run([this, on] { SetPrintedFlagsEditable(form_, on); });
    });
    return page;
}

QWidget* TForm30::buildCustomPage() {
    auto* page = new QWidget(this);
    auto* outer = new QVBoxLayout(page);
    StringGrid5 = buildGrid(&form_.Custom, customModel_, QStringLiteral("StringGrid5"));
    StringGrid5->horizontalHeader()->setVisible(false);
    customModel_->columnColours = {{CustomNameColumn, kMaroon}, {CustomValueColumn, kNavy}};
    // A plain list of fields: its first row, current at opening, must not look like the
    // grey heading row of the other grids.
    customModel_->tintCurrentRow = false;
    // The names change only by a double click.
    customModel_->readOnlyColumns = {CustomNameColumn};
    outer->addWidget(StringGrid5);
    connect(StringGrid5, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        // A double click on a value is left to the view, whose edit triggers open the editor
        // there. The name column is read-only, so no editor gets in the way of the renaming.
        if (index.column() != CustomNameColumn) return;
        const int row = customModel_->gridRow(index);
        run([this, row] { RenameCustomField(form_, row); });
    });
    return page;
}

QWidget* TForm30::buildNotesPage() {
    auto* page = new QWidget(this);
    auto* outer = new QVBoxLayout(page);
    MemoAppunti = new QPlainTextEdit(page);
    MemoAppunti->setObjectName(QStringLiteral("MemoAppunti"));
    outer->addWidget(MemoAppunti);
    connect(MemoAppunti, &QPlainTextEdit::textChanged, this, [this] {
        if (!pushing_) form_.Notes = MemoAppunti->toPlainText();
    });
    return page;
}

QWidget* TForm30::buildButtonPanel() {
    buttonPanel_ = new QWidget(this);
    buttonPanel_->setObjectName(QStringLiteral("ButtonPanel"));
    buttonPanel_->setAutoFillBackground(true);
    auto* frame = new QVBoxLayout(buttonPanel_);
    frame->setContentsMargins(2, 2, 2, 2);
    auto* bar = new GradientBar(buttonPanel_);
    frame->addWidget(bar);
    auto* buttons = new QHBoxLayout(bar);
    buttons->setContentsMargins(6, 6, 6, 6);

    OkButton = WorksButton(QStringLiteral("OK"), bar);
    CancelButton = WorksButton(QStringLiteral("Annulla"), bar);
    ClearButton = WorksButton(QStringLiteral("Cancella"), bar);
    ClearButton->setToolTip(QStringLiteral("Cancella i dati della scheda attiva"));
    DefaultButton = WorksButton(QStringLiteral("Default"), bar);
    DefaultButton->setToolTip(QStringLiteral("Ripristina i valori di default nei nomi dei campi"));
    CopyButton = WorksButton(QStringLiteral("Copia da"), bar);
    CalculatorButton = WorksButton(QStringLiteral("Calcolatrice"), bar);
    DateCalculatorButton = WorksButton(QStringLiteral("Calcola date"), bar);
    CalculatorButton->setToolTip(QStringLiteral("Calcolatrice"));
    DateCalculatorButton->setToolTip(QStringLiteral("Calcola date"));
    SaveConfigButton = WorksButton(QString(), bar);
    SaveConfigButton->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    SaveConfigButton->setToolTip(
        QStringLiteral("Memorizza la configurazione dei parametri utilizzati nella finestra"));
    LoadConfigButton = WorksButton(QString(), bar);
    LoadConfigButton->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
    LoadConfigButton->setToolTip(QStringLiteral("Carica una configurazione precedentemente memorizzata"));
    HelpButton = helpButton();
    for (QPushButton* b : {ClearButton, DefaultButton, CopyButton, CalculatorButton, DateCalculatorButton,
                           SaveConfigButton, LoadConfigButton})
        buttons->addWidget(b);
    buttons->addStretch();
    for (QPushButton* b : {OkButton, CancelButton, HelpButton}) buttons->addWidget(b);

    connect(OkButton, &QPushButton::clicked, this, &TForm30::confirm);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(ClearButton, &QPushButton::clicked, this, [this] {
        // Text in a cell editor that is still open is not yet in the state. Committed first, it
        // belongs to the page being cleared; left open, it could be written into the page after
        // the clearing.
        commitGridEditors();
        run([this] { ClearCurrentWorksPage(form_); });
    });
    connect(DefaultButton, &QPushButton::clicked, this,
            [this] { run([this] { RestoreDefaultCaptions(form_); }); });
    connect(CopyButton, &QPushButton::clicked, this, [this] {
        commitGridEditors();
        run([this] { CopyWorksDataFromBook(form_); });
    });
    // The calculators open over the window with its button bar out of the way.
    connect(CalculatorButton, &QPushButton::clicked, this, [this] {
        buttonPanel_->hide();
        ShowCalculator(QString(), CalculatorPlain, this);
        buttonPanel_->show();
    });
    connect(DateCalculatorButton, &QPushButton::clicked, this, [this] {
        buttonPanel_->hide();
        ShowDateCalculator(form_.Values[std::size_t(FieldOf("61"))], false, this);
        buttonPanel_->show();
    });
    connect(SaveConfigButton, &QPushButton::clicked, this,
            [this] { run([this] { SaveWorksDataConfiguration(form_); }); });
    connect(LoadConfigButton, &QPushButton::clicked, this,
            [this] { run([this] { LoadWorksDataConfiguration(form_); }); });
    return buttonPanel_;
}

// Puts a view over one TextGrid of the state and hands the new model back through the second
// parameter, for the page to set colours, alignment and read-only columns. The model is a child of
// its view and goes with it, whereas the grid belongs to the state and must outlive both.
QTableView* TForm30::buildGrid(TextGrid* grid, WorksGridModel*& model, const QString& name) {
    auto* view = new QTableView(this);
    view->setObjectName(name);
    model = new WorksGridModel(grid, view);
    view->setModel(model);
    // The delegate reports an entry made in a cell editor, and eventFilter one made on a cell that
    // is not being edited; both end in gridEnter. The index is converted by gridRow because the
    // rules count rows of the TextGrid, not of the view.
    view->setItemDelegate(new GridCellDelegate(view, [this, view, m = model](const QModelIndex& index) {
        gridEnter(view, m->gridRow(index), index.column());
    }));
    // No editing on a click of the current cell: Qt holds it back for a double click's time,
    // and the keys typed meanwhile are lost (the first digits of a date typed at once).
    view->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                          QAbstractItemView::EditKeyPressed);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setSelectionBehavior(QAbstractItemView::SelectItems);
    view->verticalHeader()->setVisible(false);
    view->horizontalHeader()->setStretchLastSection(false);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    SetGridRowHeight(view, kWorksRowHeight);
    view->installEventFilter(this);
    // The tint covers the whole current row, while Qt by itself repaints only the cells whose
    // state changed; the full update removes the tint from the old row. With no current cell the
    // row is -1, which matches none.
    connect(view->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [m = model, view](const QModelIndex& current, const QModelIndex&) {
                m->currentRow = current.isValid() ? m->gridRow(current) : -1;
                view->viewport()->update();
            });
    return view;
}

// Keeps the leading columns in place while the rest scrolls sideways. It starts with none fixed;
// layoutGrids sets the number from the grid's fixedColumns. The overlay is a view of its own and
// so needs its own delegate, here one without the entry callback.
FixedColumns* TForm30::keepFixedColumns(QTableView* view) {
    auto* fixed = new FixedColumns(view, 0);
    fixed->overlay()->setItemDelegate(new GridCellDelegate(fixed->overlay()));
    return fixed;
}

// --- Showing the state -----------------------------------------------------------------------------

void TForm30::push() {
    // Raised for the whole method: the tab and cursor changes below emit signals whose handlers
    // would otherwise write half-shown values back into the state or start a rule.
    pushing_ = true;
    SetCaption(this, form_.Caption);
    for (int i = 0; i < WorksFieldCount; ++i) {
        const std::size_t k = std::size_t(i);
        // A place stays null when no page built a widget for that field. The casts below cope with
        // it, since casting null gives null, and at most one of the two fits an editor.
        if (Labels[k]) Labels[k]->setText(form_.Captions[k]);
        if (auto* edit = qobject_cast<QLineEdit*>(Editors[k])) SetEditText(edit, form_.Values[k]);
        if (auto* memo = qobject_cast<QPlainTextEdit*>(Editors[k])) SetMemoText(memo, form_.Values[k]);
        // Only the editor is hidden; the caption stays on the page.
        if (Editors[k]) Editors[k]->setVisible(form_.Visible[k]);
    }
    HeaderButton->setVisible(form_.HeaderButtonShown);
    SetChecked(form_.Increase ? RadioButton1 : RadioButton2, true);
    RadioButton1->setVisible(form_.SignButtonsVisible);
    RadioButton2->setVisible(form_.SignButtonsVisible);
    SetChecked(CheckBox5, form_.ShowVat);
    CheckBox5->setVisible(form_.VatBoxVisible);
    VatLabel->setVisible(form_.VatBoxVisible);
    for (int k = 0; k < 3; ++k) {
        SpanLabels[std::size_t(k)]->setText(form_.SpanTexts[std::size_t(k)]);
        SpanLabels[std::size_t(k)]->setVisible(form_.SpanVisible[std::size_t(k)]);
    }
    // A unit out of range still marks a button instead of indexing past the array: 5 shows as 2
    // and -1 as 0. The value in the state stays as it was.
    SetChecked(UnitButtons[std::size_t(ClampInt(form_.DateSpanUnit, 0, 2))], true);
    CalculateButton->setVisible(form_.CalculateVisible);
    SetEditText(Editv96, form_.RoundingStepText);
    SetChecked(CheckBox6, form_.ShowRounding);
    SetChecked(SignerButtons[std::size_t(ClampSignerRole(form_.Signer))], true);
    SetEditText(Editd97, form_.JobNote);
    for (int k = 0; k < PrintedBoxCount; ++k) {
        SetChecked(PrintedBoxes[std::size_t(k)], form_.Printed[std::size_t(k)]);
        PrintedBoxes[std::size_t(k)]->setEnabled(form_.PrintedFlagsEditable);
    }
    SetChecked(EditPrintedBox, form_.PrintedFlagsEditable);
    SetMemoText(MemoAppunti, form_.Notes);
    for (WorksGridModel* m : {actsModel_, otherDatesModel_, salModel_, sumsModel_, customModel_})
        m->refresh();
    // In this grid the state owns the cursor, so a rule can send the user to another cell. A
    // position the model cannot show gives an invalid index, and the cursor then stays put. The
    // other grids keep their own.
    const QModelIndex salCurrent = salModel_->indexOf(form_.Sal.currentRow, form_.Sal.currentColumn);
    if (salCurrent.isValid() && SalView->currentIndex() != salCurrent) SalView->setCurrentIndex(salCurrent);
    // Hiding the tab that is current makes Qt move to another one. pushing_ keeps that move out of
    // form_.Page, and the line after the loop then returns to the page the state asks for, so the
    // order of the two matters.
    for (int page = GeneralPage; page <= NotesPage; ++page)
        Pages->setTabVisible(page - 1, WorksDataPageShown(page, form_.Mode));
    if (Pages->currentIndex() != form_.Page - 1) Pages->setCurrentIndex(form_.Page - 1);
    pushing_ = false;
}

// The way for a rule to change the state: the rule runs first, then push() shows whatever it
// touched. A call that arrives meanwhile is dropped, not queued. A field losing the focus to a
// dialog opened by a rule, for instance, would otherwise start a second rule on a state the first
// has only half changed.
template <typename Fn>
void TForm30::run(Fn&& rule) {
    if (busy_) return;
    busy_ = true;
    rule();
    push();
    busy_ = false;
}

// Shows the existing window once more, modally, with the state as it is now. The models reload
// before push(), which asks one of them for the current cell, and the columns are laid out after
// it. True needs both the dialog accepted and form_.Result set, so closing the window any other
// way gives false.
bool TForm30::RunWindow() {
    for (WorksGridModel* m : {actsModel_, otherDatesModel_, salModel_, sumsModel_, customModel_}) m->reload();
    push();
    layoutGrids();
    // Every opening starts at the top left of each grid, whatever the last one left.
    for (QTableView* view : {StringGrid1, OtherDatesView, SalView, SumsView, StringGrid5}) {
        view->horizontalScrollBar()->setValue(0);
        view->verticalScrollBar()->setValue(0);
    }
    focusPageGrid();
    exec();
    return result() == QDialog::Accepted && form_.Result;
}

// On a page made of a grid the current cell is shown as selected: what is typed next must go
// into it, not into the tab left with the focus.
void TForm30::focusPageGrid() {
    QTableView* grid = nullptr;
    if (Pages->currentIndex() == SalPage - 1) grid = SalView;
    if (Pages->currentIndex() == CustomPage - 1) grid = StringGrid5;
    // On pages made of fields the focus stays where it is.
    if (!grid) return;
    // The names change only by a double click: typing starts in the first value.
    if (grid == StringGrid5 && !grid->currentIndex().isValid())
        grid->setCurrentIndex(grid->model()->index(0, CustomValueColumn));
    grid->setFocus(Qt::OtherFocusReason);
}

// For a cell being edited, indexWidget returns its open editor, and null otherwise. The commit
// must come before the closing, which alone would discard the typed text; NoHint keeps the view
// from moving on to another cell.
void TForm30::commitGridEditors() {
    for (QTableView* view : {StringGrid1, OtherDatesView, SalView, SumsView, StringGrid5}) {
        if (QWidget* editor = view->indexWidget(view->currentIndex())) {
            emit view->itemDelegate()->commitData(editor);
            emit view->itemDelegate()->closeEditor(editor, QAbstractItemDelegate::NoHint);
        }
    }
}

// Open cell editors are committed first, so that the rule judges what the user sees. If it
// refuses, the window stays open with the state shown again by push(). The dialog closes only
// after run() has finished, not from inside the rule.
void TForm30::confirm() {
    if (busy_) return;
    commitGridEditors();
    bool confirmed = false;
    run([this, &confirmed] { confirmed = ConfirmWorksDataForm(form_); });
    if (confirmed) accept();
}

// Picks the rule by the view the entry came from. StringGrid5 has none, so an entry there only
// shows the state again.
void TForm30::gridEnter(QTableView* view, int gridRow, int column) {
    run([this, view, gridRow, column] {
        if (view == StringGrid1) ActsGridEnter(form_, gridRow, column);
        if (view == OtherDatesView) OtherDatesGridEnter(form_, gridRow, column);
        if (view == SalView) SalGridEnter(form_, gridRow, column);
        if (view == SumsView) SalSumsGridEnter(form_, gridRow, column);
    });
}

bool TForm30::eventFilter(QObject* watched, QEvent* event) {
    // The labels send no double-click signal of their own, so the filter looks up which field the
    // label stands for; its place in Labels is the field index the rule needs.
    if (event->type() == QEvent::MouseButtonDblClick) {
        for (int i = 0; i < WorksFieldCount; ++i) {
            if (watched == Labels[std::size_t(i)]) {
                run([this, i] { RenameWorksField(form_, i); });
                return true;
            }
        }
    }
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const bool enter =
            key == Qt::Key_Enter || key == Qt::Key_Return || key == Qt::Key_Tab || key == Qt::Key_Backtab;
        // Only a note: the key goes on to the box, which then emits editingFinished, and the
        // handler made in fieldEditor reads the note there.
        if (enter && qobject_cast<QLineEdit*>(watched)) keyField_ = watched;
        // Enter or Tab on a grid cell that is not being edited acts on that cell as well; an
        // editor's own Enter is the delegate's.
        auto* view = qobject_cast<QTableView*>(watched);
        if (enter && view) {
            const QModelIndex current = view->currentIndex();
            if (current.isValid() && !view->indexWidget(current)) {
                // The cast relies on buildGrid, which installs this filter on a view together with
                // a WorksGridModel.
                auto* model = static_cast<WorksGridModel*>(view->model());
                gridEnter(view, model->gridRow(current), current.column());
            }
            // Enter stops here even while a cell is being edited. Tab and Backtab go on, so after
            // the rule the view can still move the current cell.
            if (key == Qt::Key_Enter || key == Qt::Key_Return) return true;  // never a button's
        }
    }
    return QuibDialog::eventFilter(watched, event);
}

// Shares out the column widths afresh at each opening, resize, show and change of page. The
// ColumnLayout calls work as a sequence on a common width: ColumnLayoutBegin sets it,
// ColumnLayoutShare takes a part, and ColumnLayoutRest gives what is left, so it must come last.
// The blocks for different grids must not be interleaved.
void TForm30::layoutGrids() {
    // A view not laid out yet can have a viewport without width; its own width then serves as an
    // estimate until the next layout.
    auto widthOf = [](QTableView* view) {
        return view->viewport()->width() > 0 ? view->viewport()->width() : view->width();
    };
    constexpr int kNumberWidth = 26;
    constexpr int kEditorMargins = 16;
    {
        const int width = widthOf(StringGrid1);
        StringGrid1->setColumnWidth(ActNumberColumn, kNumberWidth);
        ColumnLayoutBegin(width);
        // The shares add up to 1.41, more than the view holds, which is why this grid has a scroll
        // bar and fixed columns. Column 1 takes shares[0], so a column added to the grid needs a
        // share added here, or the loop reads past the array.
        const double shares[] = {0.14, 0.17, 0.2, 0.45, 0.15, 0.15, 0.15};
        for (int c = ActNumRepColumn; c < ActsGridColumnCount; ++c)
            StringGrid1->setColumnWidth(c, ColumnLayoutShare(shares[c - 1]));
    }
    {
        // The number column has a fixed width that comes off before the shares: a viewport of 426
        // leaves 400 to divide.
        const int width = widthOf(OtherDatesView) - kNumberWidth;
        OtherDatesView->setColumnWidth(OtherDateNumberColumn, kNumberWidth);
        ColumnLayoutBegin(width);
        // The share leaves a date cut while its cell is being edited (the editor has a frame
        // and margins of its own): never narrower than a whole date in an editor.
        const int dateWidth =
            OtherDatesView->fontMetrics().horizontalAdvance(DateToText(28, 12, 2028)) + kEditorMargins;
        // With 400 to divide the share is 88. If a whole date with its margins takes 96, the
        // column gets 96 and the description 400 - 96 - 1 = 303. ColumnLayoutRest would not do for
        // that, as it knows of the 88 taken through ColumnLayoutShare and not of the widening.
        const int date = std::max(ColumnLayoutShare(0.22), dateWidth);
        OtherDatesView->setColumnWidth(OtherDateDateColumn, date);
        // The rest, as ColumnLayoutRest gives it, of what the date took.
        OtherDatesView->setColumnWidth(OtherDateDescriptionColumn, std::max(width - date - 1, 0));
    }
    {
        const int width = widthOf(SumsView) - kNumberWidth;
        SumsView->setColumnWidth(SumNumberColumn, kNumberWidth);
        ColumnLayoutBegin(width);
        SumsView->setColumnWidth(SumAmountColumn, ColumnLayoutShare(0.25));
        SumsView->setColumnWidth(SumKindColumn, ColumnLayoutShare(0.06));
        SumsView->setColumnWidth(SumDescriptionColumn, ColumnLayoutRest());
    }
    {
        ColumnLayoutBegin(widthOf(StringGrid5));
        StringGrid5->setColumnWidth(CustomNameColumn, ColumnLayoutShare(0.35));
        StringGrid5->setColumnWidth(CustomValueColumn, ColumnLayoutRest());
    }
    // The widths kept in the grid go on first and the widening to the headings second; the other
    // way round the stored widths would cut the headings again.
    ApplyColumnWidths(SalView, form_.Sal);
    // The designed widths were made for a smaller font: no heading is cut.
    WidenColumnsToHeadings(SalView);
    actsFixed_->setCount(form_.Acts.fixedColumns);
    salFixed_->setCount(form_.Sal.fixedColumns);
}

// layoutGrids uses the grids without testing them. That holds although the constructor calls
// resize before building them, because Qt keeps back the resize event of a hidden widget until it
// is shown.
void TForm30::resizeEvent(QResizeEvent* event) {
    QuibDialog::resizeEvent(event);
    layoutGrids();
}

// RunWindow lays the grids out before exec(), when the viewports may not have their final size, so
// the widths are worked out again once the window is on show.
void TForm30::showEvent(QShowEvent* event) {
    QuibDialog::showEvent(event);
    layoutGrids();
}


// --- Installation ----------------------------------------------------------------------------------

void CreateForm30(QWidget* parent) {
    if (Form30) return;
    Form30 = new TForm30(WorksForm, parent);
    // The callback ignores the state it is handed, because the window was bound to WorksForm when
    // it was built. It returns false if the window is gone by then. A second CreateForm30 changes
    // nothing, so the first parent stays.
    SetWorksDataWindow([](WorksFormState&) { return Form30 && Form30->RunWindow(); });
}

// Harmless without a window, since deleting null does nothing. The destructor clears Form30, so
// this can be called twice, and CreateForm30 can build a new window afterwards.
void DestroyForm30() { delete Form30; }

}  // namespace quib
