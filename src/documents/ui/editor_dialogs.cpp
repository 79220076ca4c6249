/*
 * Builds the editor's modal dialogs for paragraph format, document questions and cover kind, and
 * draws the colour swatch icon. The paragraph and cover dialogs load a value in their constructor
 * and read it back from the widgets, and their Show/Choose wrappers write to the caller's variable
 * only after acceptance. The questions dialog works on the shared DocumentQuestions and
 * DocumentAnswers arrays instead: it copies them into its grid and writes them back on OK. Its
 * window can also be reached through a callback, which InstallDocumentQuestionsWindow must
 * register first.
 */
#include "documents/ui/editor_dialogs.h"

#include "core/paths.h"
#include "core/value_table.h"
#include "documents/merge_keys.h"

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QResizeEvent>
#include <QScreen>
#include <QTableWidget>
#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <limits>

namespace quib {

TParagraphFormatForm::TParagraphFormatForm(const ParagraphValues& v, QWidget* parent)
    : QuibDialog(QStringLiteral("ParagraphFormatForm"), parent) {
    setWindowTitle(QStringLiteral("Paragrafo"));
    setPlacement(Placement::None);
    auto* layout = new QVBoxLayout(this);
    // The range is set before the value because QSpinBox cuts a value to its current range, which
    // starts as 0 to 99. The value is clamped as well, so a negative spacing opens as 0.
    auto spin = [](int min, int max, int value, int step = 1) {
        auto* box = new QSpinBox;
        box->setRange(min, max);
        box->setSingleStep(step);
        box->setValue(std::clamp(value, min, max));
        return box;
    };
    constexpr int kMax = std::numeric_limits<int>::max();
    auto* indents = new QGroupBox(QStringLiteral(" Rientri "));
    auto* indentForm = new QFormLayout(indents);
    // No bounds of their own: a negative first line hangs out of the paragraph.
    LeftEdit = spin(-kMax, kMax, v.leftIndent);
    RightEdit = spin(-kMax, kMax, v.rightIndent);
    FirstEdit = spin(-kMax, kMax, v.firstIndent);
    indentForm->addRow(QStringLiteral("&Sinistra: "), LeftEdit);
    indentForm->addRow(QStringLiteral("&Destra: "), RightEdit);
    indentForm->addRow(QStringLiteral("Spazio &Iniziale: "), FirstEdit);

    auto* alignment = new QGroupBox(QStringLiteral(" Alineamento "));
    auto* alignLayout = new QVBoxLayout(alignment);
    AlignmentGroup = new QButtonGroup(this);
    const char* names[4] = {"a sinistra", "a destra", "centrale", "giustificato"};
    // The button id is the alignment code that values() returns, so the order of the names is part
    // of the data: 0 left, 1 right, 2 centred, 3 justified.
    for (int i = 0; i < 4; ++i) {
        auto* radio = new QRadioButton(QString::fromLatin1(names[i]));
        AlignmentGroup->addButton(radio, i);
        alignLayout->addWidget(radio);
    }
    // A code outside the list still checks a button: 7 gives 3, justified, and -1 gives 0, left.
    if (QAbstractButton* b = AlignmentGroup->button(std::clamp(v.alignment, 0, 3))) b->setChecked(true);

    SpacingBox = new QGroupBox(QStringLiteral(" Spaziatura  "));
    auto* spacingForm = new QFormLayout(SpacingBox);
    BeforeEdit = spin(0, kMax, v.spaceBefore);
    AfterEdit = spin(0, kMax, v.spaceAfter);
    // The step of 5 only governs the arrows; a typed 12 is kept as it is.
    LineEdit = spin(0, kMax, v.lineSpacing, 5);
    spacingForm->addRow(QStringLiteral("&Prima: "), BeforeEdit);
    spacingForm->addRow(QStringLiteral("D&opo: "), AfterEdit);
    spacingForm->addRow(QStringLiteral("&Riga: "), LineEdit);

    auto* groups = new QHBoxLayout;
    groups->addWidget(indents);
    groups->addWidget(alignment);
    groups->addWidget(SpacingBox);
    layout->addLayout(groups);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* ok = new QPushButton(QStringLiteral("OK"));
    auto* cancel = new QPushButton(QStringLiteral("Annulla"));
    ok->setDefault(true);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

ParagraphValues TParagraphFormatForm::values() const {
    ParagraphValues v;
    v.leftIndent = LeftEdit->value();
    v.rightIndent = RightEdit->value();
    v.firstIndent = FirstEdit->value();
    // checkedId() is -1 when no button is checked; that case reads as 0, left.
    v.alignment = std::max(0, AlignmentGroup->checkedId());
    v.spaceBefore = BeforeEdit->value();
    v.spaceAfter = AfterEdit->value();
    v.lineSpacing = LineEdit->value();
    return v;
}

// On cancel, values stays as the caller passed it, so it can be used whatever the result.
bool ShowParagraphDialog(ParagraphValues& values, QWidget* parent) {
    TParagraphFormatForm form(values, parent);
    if (form.exec() != QDialog::Accepted) return false;
    values = form.values();
    return true;
}

// The pixmap is just large enough for the swatch and its offset: 5 + 12 = 17 wide and 6 + 13 = 19
// high. The margin left of and above the swatch stays transparent.
QIcon TJvXPColorMenuItemPainter::swatch(const QColor& colour) {
    // 12 by 13 pixels, as the swatch sits 5 pixels in from the item's left edge.
    QPixmap pixmap(17, 19);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    const QRect frame(5, 6, 12, 13);
    painter.setPen(QApplication::palette().color(QPalette::WindowText));
    // A one-pixel pen draws an outline one pixel wider and higher than its rectangle, hence the
    // reduction by one. The border then covers x 5 to 16 and y 6 to 18, and the fill below takes
    // the 10 by 11 pixels inside it.
    painter.drawRect(frame.adjusted(0, 0, -1, -1));
    painter.fillRect(frame.adjusted(1, 1, -1, -1), colour);
    painter.end();
    return QIcon(pixmap);
}

// --- Questions ---------------------------------------------------------------------------------

namespace {
constexpr int kQuestionDesignHeight = 300;
constexpr int kQuestionGridHeight = 220;
}  // namespace

// Grid rows count from 0 and the shared arrays from 1, so entry n sits in row n - 1. Both cells of
// every row get an item here; store(), the clear button and pickAnswer() use those items without a
// null check, so a row added without them would crash.
TFormWriDomande::TFormWriDomande(QWidget* parent) : QuibDialog(QStringLiteral("FormWriDomande"), parent) {
    setWindowTitle(QStringLiteral("Richieste aggiuntive per la compilazione dei documenti"));
    setPlacement(Placement::None);
    auto* layout = new QVBoxLayout(this);
    Grid = new QTableWidget(DocumentQuestionCount, 2, this);
    Grid->setHorizontalHeaderLabels({QStringLiteral("Richiesta"), QStringLiteral("Dato")});
    Grid->verticalHeader()->setDefaultSectionSize(18);
    Grid->setTabKeyNavigation(true);
    // Number of the last row with a question, which sets the window's height. Blank rows before it
    // still count, and it stays 1 when all questions are blank.
    int last = 1;
    for (int n = 1; n <= DocumentQuestionCount; ++n) {
        Grid->setItem(n - 1, 0, new QTableWidgetItem(DocumentQuestions[std::size_t(n)]));
        Grid->setItem(n - 1, 1, new QTableWidgetItem(DocumentAnswers[std::size_t(n)]));
        if (!DocumentQuestions[std::size_t(n)].trimmed().isEmpty()) last = n;
    }
    layout->addWidget(Grid);
    Grid->viewport()->installEventFilter(this);
    auto* buttons = new QHBoxLayout;
    CancelButton = new QPushButton(QStringLiteral("Annulla"));
    OkButton = new QPushButton(QStringLiteral("OK"));
    ClearButton = new QPushButton(QStringLiteral("Svuota"));
    DataButton = new QPushButton(QStringLiteral("Dati"));
    for (QPushButton* b : {CancelButton, OkButton, ClearButton, DataButton}) buttons->addWidget(b);
    layout->addLayout(buttons);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // The arrays are written before the dialog closes, so whoever waits on exec() finds the new
    // answers. Annulla skips store() and leaves the arrays as they were.
    connect(OkButton, &QPushButton::clicked, this, [this] {
        store();
        accept();
    });
    // Only the answers in the grid are emptied. The questions stay, and the shared arrays change
    // only if OK follows.
    connect(ClearButton, &QPushButton::clicked, this, [this] {
        for (int r = 0; r < Grid->rowCount(); ++r) Grid->item(r, 1)->setText(QString());
    });
    connect(DataButton, &QPushButton::clicked, this, [this] { pickAnswer(); });
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int screenHeight = screen ? screen->availableGeometry().height() : 768;
    resize(520, windowHeight(kQuestionDesignHeight, kQuestionGridHeight, last, screenHeight));
    Grid->setFocus();
}

// What surrounds the grid takes designHeight - gridHeight, to which come 22 pixels per row up to
// lastRow and 26 more. With 300, 220 and lastRow 10 that is 326. The result leaves 60 pixels of
// the screen free, so a height of 768 allows 708 at most. The minimum is applied last and wins:
// lastRow 1 gives 128, raised to 132.
int TFormWriDomande::windowHeight(int designHeight, int gridHeight, int lastRow, int screenHeight) {
    const int wanted = designHeight + lastRow * 22 - gridHeight + 26;
    return std::max(132, std::min(wanted, screenHeight - 60));
}

// Questions are written back as well as answers, since both columns can be edited. Element 0 of
// the arrays is not touched.
void TFormWriDomande::store() {
    for (int n = 1; n <= DocumentQuestionCount; ++n) {
        DocumentQuestions[std::size_t(n)] = Grid->item(n - 1, 0)->text();
        DocumentAnswers[std::size_t(n)] = Grid->item(n - 1, 1)->text();
    }
}

// Fills the current row's answer from a value table whose file name is derived from the question
// text. Without a current row, currentRow() is -1 and nothing happens.
void TFormWriDomande::pickAnswer() {
    const int row = Grid->currentRow();
    if (row < 0) return;
    const QString question = Grid->item(row, 0)->text();
    // A row without a question names no table.
    const QString file = KeepFileNameChars(question).trimmed();
    if (file.isEmpty()) return;
    QString answer = Grid->item(row, 1)->text();
    // answer starts as the cell's own text, so if the call leaves it alone, the same text goes
    // back into the cell.
    PickFromValueTable(QStringLiteral("D_") + question, file, answer, true, true, 0, answer);
    Grid->item(row, 1)->setText(answer);
}

void TFormWriDomande::resizeEvent(QResizeEvent* event) {
    QuibDialog::resizeEvent(event);
    fitColumns();
}

bool TFormWriDomande::eventFilter(QObject* watched, QEvent* event) {
    // The grid's own size: the dialog's first resize comes before its layout has sized the grid.
    if (watched == Grid->viewport() && event->type() == QEvent::Resize) fitColumns();
    return QuibDialog::eventFilter(watched, event);
}

// The second column takes the remainder rather than its own 60 percent, so rounding leaves no gap:
// a width of 501 splits into 200 and 301.
void TFormWriDomande::fitColumns() {
    const int width = Grid->viewport()->width();
    Grid->setColumnWidth(0, int(width * 0.4));
    Grid->setColumnWidth(1, width - int(width * 0.4));
}

bool ShowDocumentQuestions(QWidget* parent) {
    TFormWriDomande form(parent);
    return form.exec() == QDialog::Accepted;
}

void InstallDocumentQuestionsWindow() {
    // The active window is looked up at each call, not at installation, so the dialog gets the
    // window in use at that moment as its parent.
    SetDocumentQuestionsWindow([] { return ShowDocumentQuestions(QApplication::activeWindow()); });
}

// --- Text cover kind ------------------------------------------------------------------------------

namespace {
// A cover's position in its list is its kind number: 0 to 9 here, 30 to 38 for the accounting list
// below. Inserting or reordering entries would change the meaning of kinds held elsewhere; the
// texts are read as UTF-8.
const char* const kEstimatingCovers[] = {"Computo metrico estimativo", "Computo delle sole quantità",
                                         "Sommario del computo metrico", "Stima lavori", "Riepilogo x categorie",
                                         "Elenco prezzi", "Elenco descrittivo", "Lista categorie lavori",
                                         "Stima categorie lavoro", "Quadro comparativo"};
const char* const kAccountingCovers[] = {"Libretto delle misure", "Registro di contabilità", "Sommario del registro",
                                         "SAL intermedio", "SAL finale", "Certificato di pagamento",
                                         "Riepilogo per categorie", "Libretto dei ferri", "Lavoro in Economia"};
}  // namespace

TForm36::TForm36(int kind, QWidget* parent) : QuibDialog(QStringLiteral("Form36"), parent) {
    setWindowTitle(QStringLiteral("Modelli Copertina"));
    setPlacement(Placement::None);
    auto* layout = new QVBoxLayout(this);
    AccountingBox = new QCheckBox(QStringLiteral("Contabilità"));
    layout->addWidget(AccountingBox);
    KindGroup = new QGroupBox(QStringLiteral(" Elaborato "));
    // The layout installs itself on KindGroup; fill() reaches it through KindGroup->layout().
    new QVBoxLayout(KindGroup);
    Kinds = new QButtonGroup(this);
    layout->addWidget(KindGroup);
    auto* box = new QDialogButtonBox;
    box->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    box->addButton(QStringLiteral("Annulla"), QDialogButtonBox::RejectRole);
    connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(box);
    // Kinds from 30 up belong to the accounting list: 33 ticks the box and selects item 3, "SAL
    // intermedio".
    const bool accounting = kind >= 30;
    fill(accounting, accounting ? kind - 30 : kind);
    // Switching lists starts again at the first item, as a position in one list has no counterpart
    // in the other. Connected after the first fill(), which has already set the box.
    connect(AccountingBox, &QCheckBox::toggled, this, [this](bool on) { fill(on, 0); });
}

void TForm36::fill(bool accounting, int selected) {
    // With signals blocked, setting the box here cannot trigger toggled and run fill() a second
    // time with selection 0.
    const QSignalBlocker block(AccountingBox);
    AccountingBox->setChecked(accounting);
    // buttons() returns a copy of the list, so removing while looping is sound. Deleting a button
    // also takes it out of the layout.
    for (QAbstractButton* b : Kinds->buttons()) {
        Kinds->removeButton(b);
        delete b;
    }
    int count = 0;
    const auto add = [&](const char* text) {
        auto* b = new QRadioButton(QString::fromUtf8(text), KindGroup);
        KindGroup->layout()->addWidget(b);
        Kinds->addButton(b, count++);
    };
    if (accounting)
        for (const char* t : kAccountingCovers) add(t);
    else
        for (const char* t : kEstimatingCovers) add(t);
    // A position past the end selects the last item: kind 12 becomes 9, and kind 45, position 15,
    // becomes 8 of the accounting list. Accepting the dialog then returns that adjusted kind.
    Kinds->button(std::clamp(selected, 0, count - 1))->setChecked(true);
}

// Reverses the constructor's split: item 3 gives 33 with the box ticked and 3 without.
int TForm36::kind() const {
    const int item = std::max(0, Kinds->checkedId());
    return AccountingBox->isChecked() ? item + 30 : item;
}

bool ChooseTextCoverKind(int& kind, QWidget* parent) {
    TForm36 form(kind, parent);
    if (form.exec() != QDialog::Accepted) return false;
    kind = form.kind();
    return true;
}

}  // namespace quib
