/*
 * Imports articles from a text or csv file into a price list, through a window of five pages. Each
 * option control is tied to a field of options_ by a binding that can show the field or take it
 * back; any change takes all of them, then applyControls() decides which widgets are visible.
 * runImport() hands the options and the unit table to RunTextImport and keeps the window alive
 * while it works. ImportArticlesFromText gives the order of use: construct, InitImportWindow(),
 * exec(), then save the settings if asked.
 */
#include "pricelists/ui/text_import_window.h"

#include "core/ui/gradient_bar.h"

#include "core/colours.h"
#include "core/dialogs.h"
#include "core/documents.h"
#include "core/file_dialogs.h"
#include "core/last_session.h"
#include "core/line_file.h"
#include "core/paths.h"
#include "core/rounding.h"
#include "core/scratch_notes.h"
#include "core/text.h"
#include "core/ui/grid_widgets.h"
#include "core/ui/text_grid_model.h"
#include "pricelists/price_list.h"
#include "pricelists/unit_conversion.h"
#include "pricelists/ui/units_window.h"
#include "core/ui/scheme_colours.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTextBlock>
#include <QVBoxLayout>

namespace quib {

namespace {

// The conversion table with its colours.
class ConversionModel : public TextGridModel {
public:
    using TextGridModel::TextGridModel;
    // The text and background colours depend on the cell's place in the grid, so they are worked
    // out at each request; other roles go to the base model. gridRow() is needed because the
    // model's row numbers are not the grid's.
    QVariant data(const QModelIndex& index, int role) const override {
        if (grid() && index.isValid() && (role == Qt::ForegroundRole || role == Qt::BackgroundRole)) {
            const ConversionCellColours c = UnitConversionCellColours(*grid(), gridRow(index), index.column());
            return role == Qt::ForegroundRole ? c.text : c.background;
        }
        return TextGridModel::data(index, role);
    }
};

// A push button in a dialog is an auto-default one unless told otherwise, and Enter in a text
// field would then press it.
QPushButton* TextImportButton(const QString& caption, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setAutoDefault(false);
    return b;
}

// No range is set here: bindSpin() gives one to each bound box. A box that isn't bound, such as
// LineNumber, has to set its own.
QSpinBox* MakeSpin(QWidget* parent) {
    auto* s = new QSpinBox(parent);
    s->setMinimumWidth(64);
    return s;
}

// A row of widgets, left-aligned.
QHBoxLayout* Row(std::initializer_list<QWidget*> widgets) {
    auto* row = new QHBoxLayout;
    for (QWidget* w : widgets) row->addWidget(w);
    row->addStretch(1);
    return row;
}

QLabel* Label(const QString& text, QWidget* parent) { return new QLabel(text, parent); }

// Mouse and key input the window must not get while its run lets queued messages run: only
// "Stop". The messages the run shows at its end take input as usual.
class RunInputGuard : public QObject {
public:
    // The filter sits on the application, so it sees the events of all widgets; the window to
    // protect is the one that holds the allowed button. It works from construction to destruction,
    // so the object's scope is the protected time.
    explicit RunInputGuard(QWidget* allowed) : allowed_(allowed), window_(allowed->window()) {
        qApp->installEventFilter(this);
    }
    ~RunInputGuard() override { qApp->removeEventFilter(this); }

protected:
    // Returning true swallows the event. That happens for widgets of the protected window other
    // than the allowed button; a message box is a window of its own and so still gets its input.
    // Objects that aren't widgets, and event types not listed such as painting, pass through.
    // Close is in the list so that the window can't be shut in the middle of a run.
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Wheel:
        case QEvent::Shortcut:
        case QEvent::ShortcutOverride:
        case QEvent::Close: {
            auto* widget = qobject_cast<QWidget*>(watched);
            return widget && widget != allowed_ && widget->window() == window_;
        }
        default: return false;
        }
    }

private:
    QWidget* allowed_;
    QWidget* window_;
};

// Must match the entries of Pages and of the captions in the constructor; the wizard buttons and
// the wrap in moveToPage() count with it too.
constexpr int PageCount = 5;

}  // namespace

// --- Building the window -------------------------------------------------------------------

TFormImportaArtc::TFormImportaArtc(PriceListSlot slot, QWidget* parent)
    : QuibDialog(QStringLiteral("FormImportaArtc"), parent), slot_(slot) {
    setHelpPage(QStringLiteral("elencoP\\importa_ep.html"));
    setWindowTitle(QStringLiteral("Importa Articoli"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    PageControl = new QTabWidget(this);
    // A braced list is evaluated from left to right, so the pages are built in tab order. Signal
    // handlers made on one page may use widgets of a later one, as Edit3 does with TestFileBox, so
    // no text may be set before all pages exist.
    Pages = {buildCodePage(), buildNumbersPage(), buildParametersPage(), buildImportPage(), buildTestPage()};
    const QStringList captions = {QStringLiteral("Codice e descrizione"), QStringLiteral("Dati numerici"),
                                  QStringLiteral(" Parametri  "), QStringLiteral("   Importa    "),
                                  QStringLiteral("    Test     ")};
    for (int i = 0; i < PageCount; ++i) PageControl->addTab(Pages[std::size_t(i)], captions.at(i));
    layout->addWidget(PageControl, 1);
    gradient_ = new GradientBar(this);
    gradient_->setFixedHeight(4);
    layout->addWidget(gradient_);
    layout->addWidget(buildButtonPanel());
    // Covers a page change made by clicking a tab, which doesn't go through moveToPage().
    connect(PageControl, &QTabWidget::currentChanged, this, [this] { updateWizardButtons(); });
    resize(860, 640);
}

// eventFilter() compares against these two widgets. The filters are taken off while both still
// exist, before the base class deletes the children.
TFormImportaArtc::~TFormImportaArtc() {
    LineCountLabel->removeEventFilter(this);
    StringGrid_TabConv->viewport()->removeEventFilter(this);
}

// Stores a pair of functions, one from options to control and one back, that share a single
// accessor. The accessor returns a reference that can be written to, hence the const_cast in the
// showing direction, which only reads through it.
void TFormImportaArtc::bindCheck(QAbstractButton* box, std::function<bool&(TextImportOptions&)> field) {
    bindings_.push_back({[box, field](const TextImportOptions& o) {
                             box->setChecked(field(const_cast<TextImportOptions&>(o)));
                         },
                         [box, field](TextImportOptions& o) { field(o) = box->isChecked(); }});
    connect(box, &QAbstractButton::toggled, this, [this] { controlChanged(); });
}

// The range is set before the signal is connected, so a value adjusted by the range doesn't reach
// controlChanged(). A value outside the range is clamped when shown, and the next change of any
// control takes the clamped figure: with a minimum of 0, a stored -1 shows as 0 and then becomes 0
// in the options.
void TFormImportaArtc::bindSpin(QSpinBox* box, std::function<int&(TextImportOptions&)> field, IntegerRange range) {
    box->setRange(range.minimum, range.maximum);
    bindings_.push_back({[box, field](const TextImportOptions& o) {
                             box->setValue(field(const_cast<TextImportOptions&>(o)));
                         },
                         [box, field](TextImportOptions& o) { field(o) = box->value(); }});
    connect(box, &QSpinBox::valueChanged, this, [this] { controlChanged(); });
}

void TFormImportaArtc::bindText(QLineEdit* box, std::function<QString&(TextImportOptions&)> field) {
    bindings_.push_back({[box, field](const TextImportOptions& o) {
                             const QString& text = field(const_cast<TextImportOptions&>(o));
                             // Setting the same text again would move the cursor to the end and
                             // drop the selection and the undo steps, so it is left alone.
                             if (box->text() != text) box->setText(text);
                         },
                         [box, field](TextImportOptions& o) { field(o) = box->text(); }});
    connect(box, &QLineEdit::textChanged, this, [this] { controlChanged(); });
}

// Two choices of one group: the file keeps each, and neither may be chosen.
void TFormImportaArtc::bindPair(QRadioButton* first, QRadioButton* second, bool TextImportOptions::*firstField,
                                bool TextImportOptions::*secondField) {
    // Each pair has its own group, so that its exclusion doesn't depend on which other radio
    // buttons share the parent.
    auto* group = new QButtonGroup(this);
    group->addButton(first);
    group->addButton(second);
    bindings_.push_back({[=](const TextImportOptions& o) {
                             // An exclusive group refuses to untick its chosen button, so the
                             // state with neither chosen could not be shown. The rule is lifted
                             // while both are set, then put back for the user's clicks.
                             group->setExclusive(false);
                             first->setChecked(o.*firstField);
                             // When both fields are true the first one wins. For example true and
                             // true shows the first button alone, and the next take writes back
                             // true and false. The order of the arguments to bindPair() therefore
                             // matters.
                             second->setChecked(o.*secondField && !(o.*firstField));
                             group->setExclusive(true);
                         },
                         [=](TextImportOptions& o) {
                             o.*firstField = first->isChecked();
                             o.*secondField = second->isChecked();
                         }});
    // Both buttons are connected, because choosing one unticks the other. controlChanged() can run
    // twice for one click; each run reads both buttons afresh.
    connect(first, &QAbstractButton::toggled, this, [this] { controlChanged(); });
    connect(second, &QAbstractButton::toggled, this, [this] { controlChanged(); });
}

// Each group box follows the same steps: make the widgets, lay them out, bind them to option
// fields, then register in shownWith_ which flag of ImportControls makes them visible. A new
// control needs all of these, or it won't be loaded, stored or hidden with the rest.
QWidget* TFormImportaArtc::buildCodePage() {
    using O = TextImportOptions;
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);

    auto* numeric = new QGroupBox(QStringLiteral(" Codice numerico "), page);
    auto* n = new QVBoxLayout(numeric);
    RadioButton5 = new QRadioButton(QStringLiteral("leggi"), numeric);
    SpinEdit7 = MakeSpin(numeric);
    auto* pos7 = Label(QStringLiteral("posizione"), numeric);
    RadioButton6 = new QRadioButton(QStringLiteral("inizializza"), numeric);
    SpinEdit1 = MakeSpin(numeric);
    SpinEdit2 = MakeSpin(numeric);
    auto* from1 = Label(QStringLiteral("partendo da"), numeric);
    auto* step2 = Label(QStringLiteral("incrementando di"), numeric);
    n->addLayout(Row({RadioButton5, pos7, SpinEdit7}));
    n->addLayout(Row({RadioButton6, from1, SpinEdit1, step2, SpinEdit2}));
    // Reading is given first, so it wins over numbering when the options have both set.
    bindPair(RadioButton5, RadioButton6, &O::ReadNumericCode, &O::InitNumericCode);
    bindSpin(SpinEdit7, [](O& o) -> int& { return o.NumericCodePosition; }, PositionRange);
    bindSpin(SpinEdit1, [](O& o) -> int& { return o.NumericCodeStart; }, CodeStartRange);
    bindSpin(SpinEdit2, [](O& o) -> int& { return o.NumericCodeStep; }, CodeStartRange);
    // The label is listed with its box, so the two appear and vanish together. The flags are
    // worked out by UpdateImportControls, not here.
    shownWith_.push_back({[](const ImportControls& c) { return c.NumericCodePosition; }, {pos7, SpinEdit7}});
    shownWith_.push_back({[](const ImportControls& c) { return c.NumericCodeStart; }, {from1, SpinEdit1, step2, SpinEdit2}});

    auto* alpha = new QGroupBox(QStringLiteral(" Codice alfanumerico "), page);
    auto* a = new QVBoxLayout(alpha);
    RadioButton7 = new QRadioButton(QStringLiteral("leggi"), alpha);
    SpinEdit21 = MakeSpin(alpha);
    auto* pos21 = Label(QStringLiteral("posizione"), alpha);
    CheckBox_a2 = new QCheckBox(QStringLiteral("Leggi e unisci anche la posizione ..."), alpha);
    SpinEdit_a2 = MakeSpin(alpha);
    auto* sepLabel = Label(QStringLiteral("con il separatore "), alpha);
    Edit_a2 = new QLineEdit(alpha);
    Edit_a2->setMaximumWidth(60);
    CheckBox12 = new QCheckBox(QStringLiteral("Inserire lettere sulle sottovoci"), alpha);
    CheckBox2 = new QCheckBox(QStringLiteral("Eliminare gli spazi"), alpha);
    RadioButton8 = new QRadioButton(QStringLiteral("inizializza"), alpha);
    SpinEdit22 = MakeSpin(alpha);
    SpinEdit23 = MakeSpin(alpha);
    auto* from22 = Label(QStringLiteral("partendo da"), alpha);
    auto* step23 = Label(QStringLiteral("incrementando di"), alpha);
    a->addLayout(Row({RadioButton7, pos21, SpinEdit21}));
    a->addLayout(Row({CheckBox_a2, SpinEdit_a2, sepLabel, Edit_a2}));
    a->addLayout(Row({CheckBox12, CheckBox2}));
    a->addLayout(Row({RadioButton8, from22, SpinEdit22, step23, SpinEdit23}));
    bindPair(RadioButton7, RadioButton8, &O::ReadAlphaCode, &O::InitAlphaCode);
    bindSpin(SpinEdit21, [](O& o) -> int& { return o.AlphaCodePosition; }, PositionRange);
    bindCheck(CheckBox_a2, [](O& o) -> bool& { return o.JoinAlphaCode; });
    bindSpin(SpinEdit_a2, [](O& o) -> int& { return o.AlphaCodePosition2; }, PositionRange);
    bindText(Edit_a2, [](O& o) -> QString& { return o.AlphaCodeSeparator; });
    bindCheck(CheckBox12, [](O& o) -> bool& { return o.SubItemLetters; });
    bindCheck(CheckBox2, [](O& o) -> bool& { return o.RemoveCodeBlanks; });
    bindSpin(SpinEdit22, [](O& o) -> int& { return o.AlphaCodeStart; }, CodeStartRange);
    bindSpin(SpinEdit23, [](O& o) -> int& { return o.AlphaCodeStep; }, CodeStartRange);
    // The tick box for the second position hides along with the first position, while the box and
    // separator it governs follow a flag of their own below.
    shownWith_.push_back({[](const ImportControls& c) { return c.AlphaCodePosition; },
                          {pos21, SpinEdit21, CheckBox12, CheckBox2, CheckBox_a2}});
    shownWith_.push_back({[](const ImportControls& c) { return c.AlphaCodePosition2; }, {SpinEdit_a2, sepLabel, Edit_a2}});
    shownWith_.push_back({[](const ImportControls& c) { return c.AlphaCodeStart; }, {from22, SpinEdit22, step23, SpinEdit23}});

    auto* full = new QGroupBox(QStringLiteral(" Descrizione intera "), page);
    auto* f = new QVBoxLayout(full);
    CheckBox1 = new QCheckBox(QStringLiteral("leggi"), full);
    SpinEdit10 = MakeSpin(full);
    auto* pos10 = Label(QStringLiteral("posizione"), full);
    CheckBox14 = new QCheckBox(QStringLiteral("giustificare"), full);
    CheckBox_u = new QCheckBox(QStringLiteral("Leggi e unisci anche le posizioni ..."), full);
    // The loop variable is a reference to the array element, so the new boxes are stored in the
    // member itself.
    for (auto& s : SpinEdit_u) s = MakeSpin(full);
    RadioButton4 = new QRadioButton(QStringLiteral("per n. di righe pari a"), full);
    SpinEdit6 = MakeSpin(full);
    RadioButton3 = new QRadioButton(QStringLiteral("fino alla stringa"), full);
    Edit2 = new QLineEdit(full);
    Edit2->setMaximumWidth(100);
    CheckBox28 = new QCheckBox(QStringLiteral("Riportare la voce principale nelle sottovoci"), full);
    CheckBox29 = new QCheckBox(QStringLiteral("Voce principale: codice lungo"), full);
    SpinEdit29 = MakeSpin(full);
    auto* chars29 = Label(QStringLiteral("caratteri"), full);
    CheckBox31 = new QCheckBox(QStringLiteral("Voce principale: codice che termina con"), full);
    for (auto& e : SuffixEdits) {
        e = new QLineEdit(full);
        e->setMaximumWidth(60);
    }
    CheckBox30 = new QCheckBox(
        QStringLiteral("Il codice articolo della voce principale deve essere contenuto nel cod. della sottovoce"), full);
    f->addLayout(Row({CheckBox1, pos10, SpinEdit10, CheckBox14}));
    f->addLayout(Row({CheckBox_u, SpinEdit_u[0], SpinEdit_u[1], SpinEdit_u[2]}));
    f->addLayout(Row({RadioButton4, SpinEdit6, RadioButton3, Edit2}));
    f->addLayout(Row({CheckBox28}));
    f->addLayout(Row({CheckBox29, SpinEdit29, chars29}));
    f->addLayout(Row({CheckBox31, SuffixEdits[0], SuffixEdits[1], SuffixEdits[2]}));
    f->addLayout(Row({CheckBox30}));
    f->addStretch(1);
    bindCheck(CheckBox1, [](O& o) -> bool& { return o.ReadFullText; });
    bindSpin(SpinEdit10, [](O& o) -> int& { return o.FullTextPosition; }, PositionRange);
    bindCheck(CheckBox14, [](O& o) -> bool& { return o.JustifyFullText; });
    bindCheck(CheckBox_u, [](O& o) -> bool& { return o.JoinFullText; });
    // The index is captured by value because the accessor is called long after the loop has ended.
    for (std::size_t i = 0; i < 3; ++i)
        bindSpin(SpinEdit_u[i], [i](O& o) -> int& { return o.FullTextJoinPositions[i]; }, PositionRange);
    // The order differs from that on screen: the rule that reads up to a string comes first here
    // and so wins if both are set.
    bindPair(RadioButton3, RadioButton4, &O::FullTextToString, &O::FullTextByLines);
    bindSpin(SpinEdit6, [](O& o) -> int& { return o.FullTextLines; }, LineCountRange);
    bindText(Edit2, [](O& o) -> QString& { return o.FullTextEnd; });
    bindCheck(CheckBox28, [](O& o) -> bool& { return o.CarryMainItem; });
    bindCheck(CheckBox29, [](O& o) -> bool& { return o.MainByLength; });
    // The length of a main item's code can't go over the number of characters an alphanumeric code
    // may have.
    bindSpin(SpinEdit29, [](O& o) -> int& { return o.MainCodeLength; }, {0, AlphaCodeChars});
    bindCheck(CheckBox31, [](O& o) -> bool& { return o.MainBySuffix; });
    for (std::size_t i = 0; i < 3; ++i) bindText(SuffixEdits[i], [i](O& o) -> QString& { return o.MainSuffixes[i]; });
    bindCheck(CheckBox30, [](O& o) -> bool& { return o.MainCodeContained; });
    shownWith_.push_back({[](const ImportControls& c) { return c.FullTextPosition; }, {pos10, SpinEdit10, CheckBox14}});
    shownWith_.push_back({[](const ImportControls& c) { return c.JoinFullText; }, {CheckBox_u}});
    shownWith_.push_back({[](const ImportControls& c) { return c.FullTextJoinPositions; },
                          {SpinEdit_u[0], SpinEdit_u[1], SpinEdit_u[2]}});
    // The two modes show and hide together, but the field beside each follows its own flag, so a
    // mode can be visible while its field isn't.
    shownWith_.push_back({[](const ImportControls& c) { return c.FullTextModes; }, {RadioButton4, RadioButton3}});
    shownWith_.push_back({[](const ImportControls& c) { return c.FullTextLines; }, {SpinEdit6}});
    shownWith_.push_back({[](const ImportControls& c) { return c.FullTextEnd; }, {Edit2}});
    shownWith_.push_back({[](const ImportControls& c) { return c.MainByLength; }, {CheckBox29, SpinEdit29, chars29}});
    shownWith_.push_back({[](const ImportControls& c) { return c.MainBySuffix; },
                          {CheckBox31, SuffixEdits[0], SuffixEdits[1], SuffixEdits[2]}});
    shownWith_.push_back({[](const ImportControls& c) { return c.MainCodeContained; }, {CheckBox30}});

    auto* brief = new QGroupBox(QStringLiteral(" Descrizione ridotta "), page);
    auto* b = new QVBoxLayout(brief);
    RadioButton9 = new QRadioButton(QStringLiteral("leggi"), brief);
    SpinEdit9 = MakeSpin(brief);
    auto* pos9 = Label(QStringLiteral("posizione"), brief);
    CheckBox13 = new QCheckBox(QStringLiteral("giustificare"), brief);
    RadioButton10 = new QRadioButton(QStringLiteral("ricava dalla descrizione Intera"), brief);
    // The panel holds both ways of cutting the short description with their fields, so one flag
    // hides the whole row. Being a separate parent, it also keeps these radio buttons apart from
    // the two in the group box.
    auto* linesPanel = new QWidget(brief);
    auto* lp = new QHBoxLayout(linesPanel);
    lp->setContentsMargins(0, 0, 0, 0);
    RadioButton2 = new QRadioButton(QStringLiteral("per n. di righe pari a"), linesPanel);
    SpinEdit5 = MakeSpin(linesPanel);
    RadioButton1 = new QRadioButton(QStringLiteral("Stringa finale "), linesPanel);
    Edit1 = new QLineEdit(linesPanel);
    Edit1->setMaximumWidth(100);
    // The casts are needed because a braced list in a loop must have one element type, and these
    // are different widget classes.
    for (QWidget* w : {static_cast<QWidget*>(RadioButton2), static_cast<QWidget*>(SpinEdit5),
                       static_cast<QWidget*>(RadioButton1), static_cast<QWidget*>(Edit1)})
        lp->addWidget(w);
    lp->addStretch(1);
    b->addLayout(Row({RadioButton9, pos9, SpinEdit9, CheckBox13}));
    b->addWidget(linesPanel);
    b->addLayout(Row({RadioButton10}));
    bindPair(RadioButton9, RadioButton10, &O::ReadShortText, &O::ShortFromFull);
    bindSpin(SpinEdit9, [](O& o) -> int& { return o.ShortTextPosition; }, PositionRange);
    bindCheck(CheckBox13, [](O& o) -> bool& { return o.JustifyShortText; });
    // As with the full description, the end string comes first and wins over the line count.
    bindPair(RadioButton1, RadioButton2, &O::ShortTextToString, &O::ShortTextByLines);
    bindSpin(SpinEdit5, [](O& o) -> int& { return o.ShortTextLines; }, LineCountRange);
    bindText(Edit1, [](O& o) -> QString& { return o.ShortTextEnd; });
    shownWith_.push_back({[](const ImportControls& c) { return c.ShortTextPosition; }, {pos9, SpinEdit9, CheckBox13}});
    shownWith_.push_back({[](const ImportControls& c) { return c.ShortTextModes; }, {linesPanel}});
    shownWith_.push_back({[](const ImportControls& c) { return c.ShortTextLines; }, {SpinEdit5}});
    shownWith_.push_back({[](const ImportControls& c) { return c.ShortTextEnd; }, {Edit1}});

    grid->addWidget(numeric, 0, 0);
    grid->addWidget(alpha, 1, 0);
    grid->addWidget(brief, 2, 0);
    // Takes the whole second column, beside the three boxes of the first.
    grid->addWidget(full, 0, 1, 3, 1);
    grid->setRowStretch(3, 1);
    return page;
}

// Rows are placed in one grid, and r is the next free row: the loops and the shareRow lambda below
// all move it on. A row added in between must do the same, or two rows will overlap.
QWidget* TFormImportaArtc::buildNumbersPage() {
    using O = TextImportOptions;
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* rows = new QGridLayout;
    layout->addLayout(rows);
    int r = 0;
    rows->addWidget(Label(QStringLiteral("posizione"), page), r, 1);
    ++r;
    const QStringList prices = {QStringLiteral("Prezzo 1"), QStringLiteral("Prezzo 2"), QStringLiteral("Prezzo 3")};
    for (std::size_t i = 0; i < 3; ++i, ++r) {
        PriceChecks[i] = new QCheckBox(prices.at(int(i)), page);
        PriceSpins[i] = MakeSpin(page);
        rows->addWidget(PriceChecks[i], r, 0);
        rows->addWidget(PriceSpins[i], r, 1);
        bindCheck(PriceChecks[i], [i](O& o) -> bool& { return o.ReadPrice[i]; });
        bindSpin(PriceSpins[i], [i](O& o) -> int& { return o.PricePosition[i]; }, PositionRange);
        // The position box is visible only when its own flag is set, so the three prices are
        // independent of each other.
        shownWith_.push_back({[i](const ImportControls& c) { return c.PricePosition[i]; }, {PriceSpins[i]}});
    }
    // Corpo, Categoria, Sub-Categoria: the position while read, an initial value while not.
    struct LevelRow {
        const char* caption;
        // These are pointers to the window's own pointers: the widgets don't exist when the table
        // is filled, and the loop below creates them and stores them through here.
        QCheckBox** check;
        QSpinBox** position;
        QSpinBox** initial;
        // Pointers to members name the option fields and the visibility flags, so one loop can
        // build and bind the three rows.
        bool O::*read;
        int O::*pos;
        int O::*value;
        bool ImportControls::*shownPosition;
        bool ImportControls::*shownInitial;
    };
    // Each row must name the controls, fields and flags of the same level; a mix-up compiles,
    // since the types agree.
    const LevelRow levels[] = {
        {"Corpo", &CheckBox6, &SpinEdit12, &SpinEdit3, &O::ReadWorkBody, &O::WorkBodyPosition, &O::InitialWorkBody,
         &ImportControls::WorkBodyPosition, &ImportControls::InitialWorkBody},
        {"Categoria", &CheckBox22, &SpinEdit18, &SpinEdit4, &O::ReadCategory, &O::CategoryPosition,
         &O::InitialCategory, &ImportControls::CategoryPosition, &ImportControls::InitialCategory},
        {"Sub-Categoria", &CheckBox23, &SpinEdit19, &SpinEdit8, &O::ReadSubCategory, &O::SubCategoryPosition,
         &O::InitialSubCategory, &ImportControls::SubCategoryPosition, &ImportControls::InitialSubCategory},
    };
    for (const LevelRow& level : levels) {
        *level.check = new QCheckBox(QString::fromUtf8(level.caption), page);
        *level.position = MakeSpin(page);
        *level.initial = MakeSpin(page);
        auto* initLabel = Label(QStringLiteral("inizializzare con:"), page);
        rows->addWidget(*level.check, r, 0);
        rows->addWidget(*level.position, r, 1);
        rows->addWidget(initLabel, r, 2);
        rows->addWidget(*level.initial, r, 3);
        // The member pointers are copied into locals and captured by value. The table is local to
        // this function, and a reference to it would be left dangling once the page is built.
        const auto read = level.read;
        const auto pos = level.pos;
        const auto value = level.value;
        bindCheck(*level.check, [read](O& o) -> bool& { return o.*read; });
        bindSpin(*level.position, [pos](O& o) -> int& { return o.*pos; }, PositionRange);
        bindSpin(*level.initial, [value](O& o) -> int& { return o.*value; }, InitialLevelRange);
        const auto shownPosition = level.shownPosition;
        const auto shownInitial = level.shownInitial;
        // The position and the initial value have separate flags, so either can be shown without
        // the other. The label belongs to the initial value.
        shownWith_.push_back({[shownPosition](const ImportControls& c) { return c.*shownPosition; }, {*level.position}});
        shownWith_.push_back({[shownInitial](const ImportControls& c) { return c.*shownInitial; }, {initLabel, *level.initial}});
        ++r;
    }
    // The labour and safety shares: the position and "espresso in" while read, the initial
    // value while not.
    auto shareRow = [&](const QString& caption, const QString& percentCaption, QCheckBox*& check, QSpinBox*& position, QLineEdit*& initial,
                        QRadioButton*& percent, QRadioButton*& amount, bool O::*read, int O::*pos,
                        QString O::*value, bool O::*asPercent, bool O::*asAmount, bool ImportControls::*shownPosition,
                        bool ImportControls::*shownInitial, bool ImportControls::*shownKind) {
        // The control arguments are references to the window's pointers, so the widgets made here
        // end up in its members. The outer lambda may capture by reference because it is called
        // only inside this function; the accessors it stores capture by value.
        check = new QCheckBox(caption, page);
        position = MakeSpin(page);
        auto* initLabel = Label(QStringLiteral("inizializzare con:"), page);
        initial = new QLineEdit(page);
        initial->setMaximumWidth(80);
        // A container of its own for the caption and the two choices, so that one flag hides them
        // as a unit and they aren't mixed with the other radio buttons of the page.
        auto* kind = new QWidget(page);
        auto* k = new QHBoxLayout(kind);
        k->setContentsMargins(0, 0, 0, 0);
        k->addWidget(Label(QStringLiteral("espresso in"), kind));
        percent = new QRadioButton(percentCaption, kind);
        amount = new QRadioButton(QStringLiteral("valore"), kind);
        k->addWidget(percent);
        k->addWidget(amount);
        k->addStretch(1);
        rows->addWidget(check, r, 0);
        rows->addWidget(position, r, 1);
        rows->addWidget(initLabel, r, 2);
        rows->addWidget(initial, r, 3);
        rows->addWidget(kind, r, 4);
        bindCheck(check, [read](O& o) -> bool& { return o.*read; });
        bindSpin(position, [pos](O& o) -> int& { return o.*pos; }, PositionRange);
        bindText(initial, [value](O& o) -> QString& { return o.*value; });
        // The percentage comes first, so it is the one shown when the options have both kinds set.
        bindPair(percent, amount, asPercent, asAmount);
        shownWith_.push_back({[shownPosition](const ImportControls& c) { return c.*shownPosition; }, {position}});
        shownWith_.push_back({[shownInitial](const ImportControls& c) { return c.*shownInitial; }, {initLabel, initial}});
        shownWith_.push_back({[shownKind](const ImportControls& c) { return c.*shownKind; }, {kind}});
        ++r;
    };
    // The two calls differ in captions, controls and fields only. The long argument list is
    // positional, with neighbours of the same type, so the order must be kept when editing.
    shareRow(QStringLiteral("Incidenza mano d'opera %"), QStringLiteral("% "), CheckBox21, SpinEdit17, Edit7, RadioButton11, RadioButton12,
             &O::ReadLabour, &O::LabourPosition, &O::InitialLabour, &O::LabourAsPercent, &O::LabourAsAmount,
             &ImportControls::LabourPosition, &ImportControls::InitialLabour, &ImportControls::LabourKind);
    shareRow(QStringLiteral("Sicurezza in %"), QStringLiteral("%"), CheckBox24, SpinEdit20, Edit8, RadioButton13, RadioButton14,
             &O::ReadSafety, &O::SafetyPosition, &O::InitialSafety, &O::SafetyAsPercent, &O::SafetyAsAmount,
             &ImportControls::SafetyPosition, &ImportControls::InitialSafety, &ImportControls::SafetyKind);

    CheckBox5 = new QCheckBox(QStringLiteral("Unità di Misura"), page);
    SpinEdit11 = MakeSpin(page);
    CheckBox_UsaTabConv = new QCheckBox(QStringLiteral("Utilizza tabella di conversione"), page);
    rows->addWidget(CheckBox5, r, 0);
    rows->addWidget(SpinEdit11, r, 1);
    rows->addWidget(CheckBox_UsaTabConv, r, 2, 1, 3);
    rows->setColumnStretch(5, 1);
    bindCheck(CheckBox5, [](O& o) -> bool& { return o.ReadUnit; });
    bindSpin(SpinEdit11, [](O& o) -> int& { return o.UnitPosition; }, PositionRange);
    bindCheck(CheckBox_UsaTabConv, [](O& o) -> bool& { return o.UseUnitTable; });
    // The tick box for the conversion table makes sense along with a unit position, so both follow
    // the same flag.
    shownWith_.push_back({[](const ImportControls& c) { return c.UnitPosition; }, {SpinEdit11, CheckBox_UsaTabConv}});

    ConversionGroup = new QGroupBox(QStringLiteral(" Tabella di conversione per le unità di misura "), page);
    auto* g = new QHBoxLayout(ConversionGroup);
    StringGrid_TabConv = new QTableView(ConversionGroup);
    // The model works on unitTable_ itself, the same table that is handed to the run, so there is
    // no copy to bring up to date. Code that changes unitTable_ directly must call
    // reloadUnitTable() afterwards.
    unitModel_ = new ConversionModel(&unitTable_, this);
    unitModel_->setEditable(true);
    StringGrid_TabConv->setModel(unitModel_);
    StringGrid_TabConv->horizontalHeader()->setStretchLastSection(true);
    StringGrid_TabConv->setContextMenuPolicy(Qt::CustomContextMenu);
    // Double click is left out on purpose from these triggers' point of view: eventFilter() takes
    // it to open the list of units.
    StringGrid_TabConv->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed |
                                        QAbstractItemView::SelectedClicked);
    // An item view gets its mouse events on the viewport, so a filter on the view itself would not
    // see the double click.
    StringGrid_TabConv->viewport()->installEventFilter(this);
    SetGridRowHeight(StringGrid_TabConv, GridFontRowHeight(StringGrid_TabConv->font()));
    auto* side = new QVBoxLayout;
    ReadTableButton = TextImportButton(QStringLiteral("Leggi"), ConversionGroup);
    SaveTableButton = TextImportButton(QStringLiteral("Salva"), ConversionGroup);
    MarkButton = TextImportButton(QStringLiteral("#"), ConversionGroup);
    CheckBox_AggTabConv = new QCheckBox(QStringLiteral("Aggiorna con i valori letti"), ConversionGroup);
    CheckBox_MaggMax = new QCheckBox(QStringLiteral("> max UM"), ConversionGroup);
    for (QWidget* w : {static_cast<QWidget*>(ReadTableButton), static_cast<QWidget*>(SaveTableButton),
                       static_cast<QWidget*>(MarkButton), static_cast<QWidget*>(CheckBox_AggTabConv),
                       static_cast<QWidget*>(CheckBox_MaggMax)})
        side->addWidget(w);
    side->addStretch(1);
    g->addWidget(StringGrid_TabConv, 1);
    g->addLayout(side);
    layout->addWidget(ConversionGroup, 1);
    layout->addStretch(0);
    bindCheck(CheckBox_AggTabConv, [](O& o) -> bool& { return o.UpdateUnitTable; });
    bindCheck(CheckBox_MaggMax, [](O& o) -> bool& { return o.OnlyOverMaxUnit; });
    // Hiding the group box hides the table and its side buttons with it; the box for the maximum
    // unit has a further flag of its own.
    shownWith_.push_back({[](const ImportControls& c) { return c.UnitTable; }, {ConversionGroup}});
    shownWith_.push_back({[](const ImportControls& c) { return c.OnlyOverMaxUnit; }, {CheckBox_MaggMax}});

    // Both actions work on the row of the current cell, through currentUnitRow(), not on the point
    // where the menu was opened.
    ConversionMenu = new QMenu(this);
    ConversionMenu->addAction(QStringLiteral("Aggiungi nella Tabella U.M."), this, [this] { addUnitReadToUnits(); });
    ConversionMenu->addAction(QStringLiteral("UM letta => da assegnare"), this, [this] { copyUnitReadToAssigned(); });
    // For a scrolling view the signal gives a point in viewport coordinates, so it is the viewport
    // that must map it to the screen.
    connect(StringGrid_TabConv, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { ConversionMenu->popup(StringGrid_TabConv->viewport()->mapToGlobal(at)); });
    connect(ReadTableButton, &QPushButton::clicked, this, [this] { readUnitTable(); });
    connect(SaveTableButton, &QPushButton::clicked, this, [this] { writeUnitTable(); });
    connect(MarkButton, &QPushButton::clicked, this, [this] { toggleUnitMark(); });
    return page;
}

// The delimiter and the qualifier are stored as the number of the chosen button, so each gets a
// hand-written binding instead of bindCheck() or bindPair(). The settings file name is not an
// option field and isn't bound.
QWidget* TFormImportaArtc::buildParametersPage() {
    using O = TextImportOptions;
    auto* page = new QWidget;
    auto* layout = new QHBoxLayout(page);

    RadioGroup4 = new QGroupBox(page);
    auto* d = new QVBoxLayout(RadioGroup4);
    DelimiterGroup = new QButtonGroup(this);
    const QStringList captions = DelimiterCaptions();
    for (int i = 0; i < DelimiterCount; ++i) {
        auto* choice = new QRadioButton(captions.at(i), RadioGroup4);
        // The id is the position in the caption list and is what options_.Delimiter holds, so
        // changing the order of the captions would change the meaning of stored numbers.
        DelimiterGroup->addButton(choice, i);
        d->addWidget(choice);
    }
    bindings_.push_back({[this](const O& o) {
                             // A number with no button leaves the present choice as it is, and
                             // when nothing is chosen (checkedId() is -1) the stored number is
                             // kept.
                             if (QAbstractButton* b = DelimiterGroup->button(o.Delimiter)) b->setChecked(true);
                         },
                         [this](O& o) {
                             if (DelimiterGroup->checkedId() >= 0) o.Delimiter = DelimiterGroup->checkedId();
                         }});
    // The signal comes for the button going off and for the one going on; acting on the second
    // alone avoids a needless pass.
    connect(DelimiterGroup, &QButtonGroup::idToggled, this, [this](int, bool on) {
        if (on) controlChanged();
    });
    layout->addWidget(RadioGroup4);

    auto* right = new QVBoxLayout;
    RadioGroup_Sep = new QGroupBox(QStringLiteral(" Separatore di testo "), page);
    auto* q = new QHBoxLayout(RadioGroup_Sep);
    QualifierGroup = new QButtonGroup(this);
    const QStringList qualifiers = QualifierCaptions();
    for (int i = 0; i < qualifiers.size(); ++i) {
        auto* choice = new QRadioButton(qualifiers.at(i), RadioGroup_Sep);
        QualifierGroup->addButton(choice, i);
        q->addWidget(choice);
    }
    bindings_.push_back({[this](const O& o) {
                             // Unlike the delimiter, the qualifier may have no choice at all: a
                             // number that fits no button unticks them all, which the group allows
                             // only while it isn't exclusive.
                             QualifierGroup->setExclusive(false);
                             for (QAbstractButton* b : QualifierGroup->buttons()) b->setChecked(QualifierGroup->id(b) == o.Qualifier);
                             QualifierGroup->setExclusive(true);
                         },
                         [this](O& o) { o.Qualifier = QualifierGroup->checkedId(); }});
    connect(QualifierGroup, &QButtonGroup::idToggled, this, [this](int, bool on) {
        if (on) controlChanged();
    });
    right->addWidget(RadioGroup_Sep);

    CheckBox_csv = new QCheckBox(QStringLiteral("File csv"), page);
    CheckBox20 = new QCheckBox(QStringLiteral("Leggi tutte le posizioni"), page);
    SpinEdit24 = MakeSpin(page);
    CheckBox27 = new QCheckBox(QStringLiteral("Salta le prime"), page);
    SpinEdit27 = MakeSpin(page);
    auto* lines27 = Label(QStringLiteral("righe"), page);
    CheckBox19 = new QCheckBox(QStringLiteral("Righe vuote finali"), page);
    SpinEdit16 = MakeSpin(page);
    CheckBox25 = new QCheckBox(QStringLiteral("Articolo su "), page);
    SpinEdit26 = MakeSpin(page);
    ArticleRecordsLabel = Label(QStringLiteral("righe"), page);
    CheckBox18 = new QCheckBox(QStringLiteral("Salta righe vuote del testo"), page);
    right->addLayout(Row({CheckBox_csv}));
    right->addLayout(Row({CheckBox20, SpinEdit24}));
    right->addLayout(Row({CheckBox27, SpinEdit27, lines27}));
    right->addLayout(Row({CheckBox19, SpinEdit16}));
    right->addLayout(Row({CheckBox25, SpinEdit26, ArticleRecordsLabel}));
    right->addLayout(Row({CheckBox18}));
    bindCheck(CheckBox_csv, [](O& o) -> bool& { return o.CsvFile; });
    bindCheck(CheckBox20, [](O& o) -> bool& { return o.ReadAllPositions; });
    bindSpin(SpinEdit24, [](O& o) -> int& { return o.MaxPosition; }, PositionRange);
    bindCheck(CheckBox27, [](O& o) -> bool& { return o.SkipFirstLines; });
    bindSpin(SpinEdit27, [](O& o) -> int& { return o.FirstLinesSkipped; }, CodeStartRange);
    bindCheck(CheckBox19, [](O& o) -> bool& { return o.SkipTrailingLines; });
    bindSpin(SpinEdit16, [](O& o) -> int& { return o.TrailingLines; }, LineCountRange);
    bindCheck(CheckBox25, [](O& o) -> bool& { return o.RecordsPerArticle; });
    bindSpin(SpinEdit26, [](O& o) -> int& { return o.ArticleRecords; }, LineCountRange);
    bindCheck(CheckBox18, [](O& o) -> bool& { return o.SkipBlankLines; });
    // Several boxes have one flag for the tick box and another for the number beside it, so a
    // visible tick box can stand without its number.
    shownWith_.push_back({[](const ImportControls& c) { return c.ReadAllPositions; }, {CheckBox20}});
    shownWith_.push_back({[](const ImportControls& c) { return c.MaxPosition; }, {SpinEdit24}});
    shownWith_.push_back({[](const ImportControls& c) { return c.FirstLinesCount; }, {SpinEdit27, lines27}});
    shownWith_.push_back({[](const ImportControls& c) { return c.TrailingLines; }, {CheckBox19}});
    shownWith_.push_back({[](const ImportControls& c) { return c.TrailingLinesCount; }, {SpinEdit16}});
    shownWith_.push_back({[](const ImportControls& c) { return c.ArticleRecords; }, {CheckBox25}});
    shownWith_.push_back({[](const ImportControls& c) { return c.ArticleRecordsCount; }, {SpinEdit26, ArticleRecordsLabel}});

    auto* settings = new QGroupBox(QStringLiteral(" File parametri "), page);
    auto* s = new QVBoxLayout(settings);
    Edit_FilePar = new QLineEdit(settings);
    ReadSettingsButton = TextImportButton(QStringLiteral("Leggi"), settings);
    SaveSettingsButton = TextImportButton(QStringLiteral("Salva"), settings);
    CheckBox17 = new QCheckBox(QStringLiteral("Salva i parametri in modo automatico"), settings);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(Edit_FilePar, 1);
    fileRow->addWidget(ReadSettingsButton);
    fileRow->addWidget(SaveSettingsButton);
    s->addLayout(fileRow);
    s->addWidget(CheckBox17);
    right->addWidget(settings);
    right->addStretch(1);
    // The tick has no effect in this window: ImportArticlesFromText looks at it after the window
    // closes and then writes the settings.
    bindCheck(CheckBox17, [](O& o) -> bool& { return o.SaveAutomatically; });
    shownWith_.push_back({[](const ImportControls& c) { return c.SaveSettings; }, {SaveSettingsButton, CheckBox17}});
    // The name isn't part of options_, so there is nothing to take; but UpdateImportControls
    // receives it, so what shows must be worked out again.
    connect(Edit_FilePar, &QLineEdit::textChanged, this, [this] { applyControls(); });
    connect(ReadSettingsButton, &QPushButton::clicked, this, [this] { readSettings(); });
    connect(SaveSettingsButton, &QPushButton::clicked, this, [this] { writeSettings(); });
    layout->addLayout(right, 1);
    return page;
}

// Holds the source and target names, the checks, the run buttons and the counters. The run works
// from options_ and Edit3, so settings made on the other pages apply without being passed here.
QWidget* TFormImportaArtc::buildImportPage() {
    using O = TextImportOptions;
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    LineCountLabel = Label(QStringLiteral("Importa le voci dal file di testo:"), page);
    // A double click on the caption counts the lines again; see eventFilter().
    LineCountLabel->installEventFilter(this);
    Edit3 = new QLineEdit(page);
    BrowseButton = TextImportButton(QStringLiteral("Sfoglia..."), page);
    auto* sourceRow = new QHBoxLayout;
    sourceRow->addWidget(Edit3, 1);
    sourceRow->addWidget(BrowseButton);
    layout->addWidget(LineCountLabel);
    layout->addLayout(sourceRow);
    layout->addWidget(Label(QStringLiteral("nell'Elenco Prezzi:"), page));
    TargetBox = new QLineEdit(page);
    TargetBox->setReadOnly(true);
    layout->addWidget(TargetBox);
    WarningLabel = Label(QString(), page);
    layout->addWidget(WarningLabel);

    auto* checks = new QGroupBox(QStringLiteral(" Controlli "), page);
    auto* c = new QGridLayout(checks);
    CheckBox3 = new QCheckBox(QStringLiteral("Assenza di spazi nella riga letta"), checks);
    CheckBox4 = new QCheckBox(QStringLiteral("Prima lettera maiuscola nella descr."), checks);
    CheckBox10 = new QCheckBox(QStringLiteral("Lunghezza minima descrizione"), checks);
    SpinEdit25 = MakeSpin(checks);
    CheckBox11 = new QCheckBox(QStringLiteral("Presenza dei decimali nel prezzo"), checks);
    CheckBox15 = new QCheckBox(QStringLiteral("Presenza di"), checks);
    Edit4 = new QLineEdit(checks);
    Edit4->setMaximumWidth(60);
    CheckBox16 = new QCheckBox(QStringLiteral("Prezzo uguale a zero"), checks);
    CheckBox26 = new QCheckBox(QStringLiteral("Riporta la riga letta negli errori"), checks);
    c->addWidget(CheckBox3, 0, 0);
    c->addWidget(CheckBox4, 1, 0);
    c->addLayout(Row({CheckBox10, SpinEdit25}), 2, 0);
    c->addWidget(CheckBox11, 0, 1);
    c->addLayout(Row({CheckBox15, Edit4, Label(QStringLiteral("nel cod. alfan."), checks)}), 1, 1);
    c->addWidget(CheckBox16, 2, 1);
    c->addWidget(CheckBox26, 3, 0, 1, 2);
    layout->addWidget(checks);
    bindCheck(CheckBox3, [](O& o) -> bool& { return o.CheckSpacing; });
    bindCheck(CheckBox4, [](O& o) -> bool& { return o.CheckCapital; });
    bindCheck(CheckBox10, [](O& o) -> bool& { return o.CheckMinLength; });
    bindSpin(SpinEdit25, [](O& o) -> int& { return o.MinLength; }, LineCountRange);
    bindCheck(CheckBox11, [](O& o) -> bool& { return o.CheckDecimals; });
    bindCheck(CheckBox15, [](O& o) -> bool& { return o.CheckCodeText; });
    bindText(Edit4, [](O& o) -> QString& { return o.CodeText; });
    bindCheck(CheckBox16, [](O& o) -> bool& { return o.CheckZeroPrice; });
    bindCheck(CheckBox26, [](O& o) -> bool& { return o.ReportRecord; });

    RadioGroup1 = new QGroupBox(QStringLiteral(" Effettuare "), page);
    auto* mode = new QHBoxLayout(RadioGroup1);
    CheckOnlyButton = new QRadioButton(QStringLiteral("solo controllo errori"), RadioGroup1);
    ImportButton = new QRadioButton(QStringLiteral("controllo ed importa E.P."), RadioGroup1);
    mode->addWidget(CheckOnlyButton);
    mode->addWidget(ImportButton);
    mode->addStretch(1);
    // One flag is shown by two buttons, so exactly one of them is ticked here, unlike in
    // bindPair() where neither may be.
    bindings_.push_back({[this](const O& o) {
                             (o.ImportArticles ? ImportButton : CheckOnlyButton)->setChecked(true);
                         },
                         [this](O& o) { o.ImportArticles = ImportButton->isChecked(); }});
    // Connecting one button is enough: they share a parent and exclude each other, so a change of
    // either toggles this one.
    connect(ImportButton, &QAbstractButton::toggled, this, [this] { controlChanged(); });
    layout->addWidget(RadioGroup1);

    BitBtn1n = TextImportButton(QStringLiteral("Controlla"), page);
    StopButton = TextImportButton(QStringLiteral("Stop"), page);
    ShowErrorsButton = TextImportButton(QStringLiteral("Vis. Errori"), page);
    layout->addLayout(Row({BitBtn1n, StopButton, ShowErrorsButton}));
    auto* counters = new QGridLayout;
    const QStringList captions = {QStringLiteral("Righe lette"), QStringLiteral("Errori"),
                                  QStringLiteral("Articolo letto")};
    for (std::size_t i = 0; i < 3; ++i) {
        CounterCaptions[i] = Label(captions.at(int(i)), page);
        Counters[i] = Label(QString(), page);
        Counters[i]->setMinimumWidth(160);
        counters->addWidget(CounterCaptions[i], 0, int(i));
        counters->addWidget(Counters[i], 1, int(i));
    }
    layout->addLayout(counters);
    ProgressBar = new QProgressBar(page);
    ProgressBar->setRange(0, 100);
    layout->addWidget(ProgressBar);
    layout->addStretch(1);
    connect(BitBtn1n, &QPushButton::clicked, this, [this] { runImport(); });
    // The click can arrive during a run because the run handles queued messages at its progress
    // reports and the input guard lets this button through.
    connect(StopButton, &QPushButton::clicked, this, [this] { requestStop(); });
    connect(ShowErrorsButton, &QPushButton::clicked, this, [this] { showErrors(); });
    connect(BrowseButton, &QPushButton::clicked, this, [this] { browseSource(); });
    // The name on the test page follows this one and must be set first, as applyControls() reads
    // it from there. A blank name disables the run button.
    connect(Edit3, &QLineEdit::textChanged, this, [this] {
        TestFileBox->setText(Edit3->text());
        BitBtn1n->setEnabled(NotBlank(Edit3->text()));
        applyControls();
    });
    return page;
}

// Lets the user look at the source file, edit it, and see how the present options split it into
// columns. TextEditor holds the text and PreviewGrid the split; the two are filled together by
// showTestFile() and do not follow each other afterwards.
QWidget* TFormImportaArtc::buildTestPage() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    TestGroup = new QGroupBox(QStringLiteral(" File da imporare: "), page);
    auto* g = new QVBoxLayout(TestGroup);
    TestFileBox = new QLineEdit(TestGroup);
    TestFileBox->setReadOnly(true);
    ViewButton = TextImportButton(QStringLiteral("Visualizza"), TestGroup);
    SaveTextButton = TextImportButton(QStringLiteral("Salva testo"), TestGroup);
    ErrorViewerButton = TextImportButton(QStringLiteral("Errori"), TestGroup);
    auto* top = new QHBoxLayout;
    top->addWidget(TestFileBox, 1);
    top->addWidget(ViewButton);
    top->addWidget(SaveTextButton);
    top->addWidget(ErrorViewerButton);
    g->addLayout(top);
    TextEditor = new QPlainTextEdit(TestGroup);
    TextEditor->setLineWrapMode(QPlainTextEdit::NoWrap);
    g->addWidget(TextEditor, 2);
    ErrorViewer = new QPlainTextEdit(TestGroup);
    ErrorViewer->setReadOnly(true);
    ErrorViewer->setLineWrapMode(QPlainTextEdit::NoWrap);
    g->addWidget(ErrorViewer, 1);
    PreviewGrid = new QTableView(TestGroup);
    // The model points at preview_, which showTestFile() replaces by assignment; the address stays
    // the same, so a reload is enough.
    previewModel_ = new TextGridModel(&preview_, this);
    previewModel_->setStripedRows(true);
    PreviewGrid->setModel(previewModel_);
    SetGridRowHeight(PreviewGrid, GridFontRowHeight(PreviewGrid->font()));
    g->addWidget(PreviewGrid, 2);
    LineNumber = MakeSpin(TestGroup);
    // Not bound to an option, so it sets its own range. It can hold 0 and numbers past the end of
    // the text; ViewedLineIndex sorts those out when a command uses them.
    LineNumber->setRange(0, 99999999);
    ViewLineButton = TextImportButton(QStringLiteral("Visualizza riga"), TestGroup);
    DeleteLineButton = TextImportButton(QStringLiteral("Cancella riga"), TestGroup);
    LineBox = new QLineEdit(TestGroup);
    LineBox->setReadOnly(true);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(ViewLineButton);
    bottom->addWidget(LineNumber);
    bottom->addWidget(DeleteLineButton);
    bottom->addWidget(LineBox, 1);
    g->addLayout(bottom);
    layout->addWidget(TestGroup);
    connect(ViewButton, &QPushButton::clicked, this, [this] { showTestFile(); });
    connect(SaveTextButton, &QPushButton::clicked, this, [this] { saveTestFile(); });
    connect(ErrorViewerButton, &QPushButton::clicked, this, [this] { toggleErrorViewer(); });
    connect(ViewLineButton, &QPushButton::clicked, this, [this] { viewLine(); });
    connect(DeleteLineButton, &QPushButton::clicked, this, [this] { deleteLine(); });
    // Blocks are counted from 0 and lines for the user from 1: with the cursor in block 0 the box
    // shows 1.
    connect(TextEditor, &QPlainTextEdit::cursorPositionChanged, this,
            [this] { LineNumber->setValue(TextEditor->textCursor().blockNumber() + 1); });
    return page;
}

// The bar lies outside the tab pages, so it stays in view on all of them. The help button is the
// one the base dialog supplies, taken over and placed here.
QWidget* TFormImportaArtc::buildButtonPanel() {
    buttonPanel_ = new QWidget(this);
    MarkSchemePart(buttonPanel_, SchemePart::ButtonPanel);
    buttonPanel_->setAutoFillBackground(true);
    auto* row = new QHBoxLayout(buttonPanel_);
    BackButton = TextImportButton(QStringLiteral("< Indietro"), buttonPanel_);
    NextButton = TextImportButton(QStringLiteral("Avanti >"), buttonPanel_);
    CloseButton = TextImportButton(QStringLiteral("Chiudi"), buttonPanel_);
    HelpButton = helpButton();
    HelpButton->setText(QStringLiteral("Help"));
    // A minimum of 0 and a maximum of QWIDGETSIZE_MAX remove any width limits, leaving the size to
    // the layout as for the other buttons.
    HelpButton->setMinimumWidth(0);
    HelpButton->setMaximumWidth(QWIDGETSIZE_MAX);
    row->addWidget(HelpButton);
    row->addStretch(1);
    row->addWidget(BackButton);
    row->addWidget(NextButton);
    row->addWidget(CloseButton);
    connect(BackButton, &QPushButton::clicked, this, [this] { moveToPage(PageControl->currentIndex() - 1); });
    connect(NextButton, &QPushButton::clicked, this, [this] { moveToPage(PageControl->currentIndex() + 1); });
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::reject);
    return buttonPanel_;
}

// --- Options and what shows ------------------------------------------------------------------

void TFormImportaArtc::showOptions() {
    // Setting a control fires its change signal. Without the flag, controlChanged() would take all
    // controls at the first change, and those not yet shown would overwrite options_ with their
    // old values. The flag is down again before the visibility is worked out.
    showing_ = true;
    for (const Binding& b : bindings_) b.show(options_);
    showing_ = false;
    applyControls();
}

// The way to replace the options as a whole: assigning options_ alone would leave the old values
// on screen, and the next change of any control would bring them back.
void TFormImportaArtc::setOptions(const TextImportOptions& options) {
    options_ = options;
    showOptions();
}

// All bindings are taken, not just that of the control that changed, so options_ matches the whole
// window after each change.
void TFormImportaArtc::controlChanged() {
    if (showing_) return;
    for (const Binding& b : bindings_) b.take(options_);
    applyControls();
}

void TFormImportaArtc::applyControls() {
    // Calls can come while the pages are still being built: the settings name is made on the third
    // page and the test file name on the last.
    if (!Edit_FilePar || !TestFileBox) return;
    const ImportControls c = UpdateImportControls(options_, Edit_FilePar->text(), TestFileBox->text());
    // Visibility follows the computed flags alone, so a widget listed under two flags would end up
    // as the later entry says. Hidden controls keep their values and are still taken into
    // options_.
    for (const auto& [shown, widgets] : shownWith_) {
        const bool on = shown(c);
        for (QWidget* w : widgets) w->setVisible(on);
    }
    ViewButton->setEnabled(c.ShowTestFile);
    SaveTextButton->setEnabled(c.ShowTestFile);
    // UpdateImportControls may ask for another highest position. With 5 stored and 8 asked for,
    // both options_ and the box become 8; the flag keeps the box's signal from starting a further
    // controlChanged(). Nothing is changed while that box isn't shown.
    if (c.MaxPosition && c.MaxPositionValue != options_.MaxPosition) {
        options_.MaxPosition = c.MaxPositionValue;
        showing_ = true;
        SpinEdit24->setValue(options_.MaxPosition);
        showing_ = false;
    }
    updateDelimiterCaption();
    updateRunCaption();
}

void TFormImportaArtc::updateDelimiterCaption() {
    RadioGroup4->setTitle(options_.CsvFile ? QStringLiteral(" Delimitatore di campo nel file csv ")
                                           : QStringLiteral(" Delimitatore di campo nel file di testo "));
    // The csv caption stands out in the platform's link colour.
    QPalette p = RadioGroup4->palette();
    // Both colours come from the window's palette, not from the group's own, so unticking csv
    // brings back the normal caption colour.
    p.setColor(QPalette::WindowText, options_.CsvFile ? palette().color(QPalette::Link) : palette().color(QPalette::WindowText));
    RadioGroup4->setPalette(p);
}

// The caption of the third counter changes too, since a check reads articles while an import
// creates them.
void TFormImportaArtc::updateRunCaption() {
    BitBtn1n->setText(options_.ImportArticles ? QStringLiteral("Importa") : QStringLiteral("Controlla"));
    CounterCaptions[2]->setText(options_.ImportArticles ? QStringLiteral("Articolo creato")
                                                        : QStringLiteral("Articolo letto"));
}

// Back is off on the first page and Next on the last: with five pages, that is index 0 and index
// 4.
void TFormImportaArtc::updateWizardButtons() {
    const int page = PageControl->currentIndex();
    BackButton->setEnabled(page > 0);
    NextButton->setEnabled(page < PageCount - 1);
}

// The remainder wraps at both ends: -1 gives (-1 + 5) % 5 = 4, and 5 gives 10 % 5 = 0. The buttons
// are updated here as well, because choosing the page that is already current sends no signal.
void TFormImportaArtc::moveToPage(int page) {
    PageControl->setCurrentIndex((page + PageCount) % PageCount);
    updateWizardButtons();
}

// --- Opening ---------------------------------------------------------------------------------

QString TFormImportaArtc::sourceName() const { return Edit3->text(); }

// Brings the window to its starting state and must run once between the constructor and exec().
// The settings are read before the source name is made, as the csv option picks the extension, and
// the controls are shown last, when options_ and the unit table are complete.
void TFormImportaArtc::InitImportWindow() {
    setWindowTitle(QStringLiteral("Importa Articoli"));
    const QString list = PriceListPath(slot_);
    target_ = DisplayFileName(list);
    TargetBox->setText(QLatin1Char(' ') + target_);
    const std::size_t articles = ArticleList[std::size_t(slot_)].size();
    WarningLabel->setText(QStringLiteral("Attenzione! E.P. con ") + IntToTextSep(int(articles)) + QStringLiteral(" art."));
    // A list with no article or one gets no warning; it appears from two on.
    WarningLabel->setVisible(articles > 1);
    showing_ = true;
    Edit_FilePar->setText(LastImportSettingsName);
    showing_ = false;
    PreviewGrid->hide();
    SaveTextButton->hide();
    ProgressBar->hide();
    ErrorViewer->hide();
    ShowErrorsButton->hide();
    ErrorViewerButton->hide();
    // The options start from their defaults, so nothing from an earlier state mixes with what the
    // settings file gives.
    options_ = TextImportOptions();
    QString source;
    ReadImportSettings(ImportSettingsPath(Edit_FilePar->text()), target_, options_, source);
    // The source is named after the list; a name the settings file gave is not used.
    Edit3->setText(list + (options_.CsvFile ? QStringLiteral(".csv") : QStringLiteral(".txt")));
    // The table is reset before the stored one is read into it; the button for reading again, in
    // contrast, reads over the present contents.
    ResetUnitConversionTable(unitTable_);
    ReadUnitConversionTable(unitTable_);
    reloadUnitTable();
    // Hides the stop button and sets the others to their idle state, including the wizard buttons.
    setRunning(false);
    for (QLabel* l : CounterCaptions) l->hide();
    for (QLabel* l : Counters) l->hide();
    stopRequested_ = false;
    showOptions();
    BitBtn1n->setEnabled(NotBlank(Edit3->text()));
    refreshLineCount();
    moveToPage(0);
}

void TFormImportaArtc::refreshLineCount() {
    // The count is a 64-bit number but the formatting takes an int, so it is capped first:
    // 3000000000 lines would show as 2147483647 instead of a wrapped figure. With no lines
    // counted, the captions go without a number. Scanning reads the file, so this is called at
    // given moments and not at each letter typed.
    const qint64 lines = ScanSourceFile(ResolveExistingPath(Edit3->text())).lines;
    const QString count = lines > 0 ? QStringLiteral(" (") + IntToTextSep(int(std::min<qint64>(lines, 2147483647))) +
                                          QStringLiteral(" righe)")
                                    : QString();
    LineCountLabel->setText(QStringLiteral("Importa le voci dal file di testo:") + count);
    TestGroup->setTitle(QStringLiteral(" File da imporare:") + count + QLatin1Char(' '));
}

// --- Commands --------------------------------------------------------------------------------

void TFormImportaArtc::readSettings() {
    FileDialogRequest request;
    request.title = QStringLiteral("File Parametri");
    request.filter = QStringLiteral("File Parametri|*.fpi");
    request.startFolder = ProgramFolder;
    const QString chosen = ChooseOpenFile(request);
    if (chosen.isEmpty()) return;
    // Whatever extension was picked, the name gets that of settings files.
    Edit_FilePar->setText(ChangeExt(chosen, QString::fromLatin1(ImportSettingsExtension)));
    // The source name and the options are read into copies that begin with the present values,
    // then put in place. Here a source name given by the settings is used, while at opening it is
    // set aside.
    QString source = Edit3->text();
    TextImportOptions read = options_;
    ReadImportSettings(ImportSettingsPath(Edit_FilePar->text()), target_, read, source);
    Edit3->setText(source);
    setOptions(read);
}

void TFormImportaArtc::writeSettings() {
    // The settings are stored together with the target and source names as the window shows them.
    WriteImportSettings(ImportSettingsPath(Edit_FilePar->text()), options_, TargetBox->text(), Edit3->text());
}

void TFormImportaArtc::browseSource() {
    FileDialogRequest request;
    // The csv option decides which file type is listed first, and so which one the dialog offers;
    // the other types can still be chosen.
    if (options_.CsvFile) {
        request.title = QStringLiteral("Nome File csv");
        request.filter = QStringLiteral("File csv   (*.csv)|*.csv|File testo   (*.txt)|*.txt|Tutti   (*.*)|*.*");
    } else {
        request.title = QStringLiteral("Nome File Testo");
        request.filter = QStringLiteral("File testo   (*.txt)|*.txt|File csv   (*.csv)|*.csv|Tutti   (*.*)|*.*");
    }
    // The search starts beside the price list, where the source name suggested at opening also
    // points.
    request.startFolder = FolderOfFile(PriceListPath(slot_));
    const QString chosen = ChooseOpenFile(request);
    if (chosen.isEmpty()) return;
    Edit3->setText(chosen);
    // A change of Edit3 doesn't count the lines by itself, so the count is renewed here.
    refreshLineCount();
}

// The pages themselves stay enabled, since the stop button lies on one of them; the rest of their
// input is held back by RunInputGuard during the run. running_ is what reject() tests.
void TFormImportaArtc::setRunning(bool running) {
    running_ = running;
    StopButton->setVisible(running);
    StopButton->setEnabled(running);
    for (QWidget* w : {static_cast<QWidget*>(PageControl->tabBar()), static_cast<QWidget*>(BitBtn1n),
                       static_cast<QWidget*>(BackButton), static_cast<QWidget*>(NextButton),
                       static_cast<QWidget*>(CloseButton), static_cast<QWidget*>(HelpButton)})
        w->setEnabled(!running);
    // The loop above has just enabled all the buttons, so the rules for the first and last page
    // and for a blank source name are applied again.
    if (!running) {
        updateWizardButtons();
        BitBtn1n->setEnabled(NotBlank(Edit3->text()));
    }
}

// The run takes place inside this call, on the window's own thread: the window is redrawn and Stop
// is heard only because the articleDone hook handles queued messages. Counters and buttons are
// therefore prepared before it and restored after it.
void TFormImportaArtc::runImport() {
    // A stop asked for in the previous run would otherwise end this one at once.
    stopRequested_ = false;
    if (IsBlank(Edit3->text())) {
        ErrorBox(QStringLiteral("Nome file di testo errato"));
        return;
    }
    ErrorViewer->hide();
    refreshLineCount();
    for (QLabel* l : CounterCaptions) l->show();
    for (QLabel* l : Counters) {
        l->clear();
        l->show();
    }
    ProgressBar->setValue(0);
    ProgressBar->show();
    setRunning(true);
    QElapsedTimer shown;
    shown.start();
    TextImportHooks hooks;
    // The run gets the address of the member, so requestStop() can reach it while RunTextImport is
    // still at work.
    hooks.stopRequested = &stopRequested_;
    hooks.progress = [this](int position) { ProgressBar->setValue(position); };
    // Captured by reference in the hook below; it must stay alive until RunTextImport returns, and
    // is used again for the last counter.
    QString lastCodes;
    hooks.articleDone = [this, &shown, &lastCodes](const TextImportProgress& p) {
        // Kept before the time test, so the codes of the last article are known even when its
        // screen update was skipped.
        lastCodes = p.articleCodes;
        // The counters and the queued messages (a press of "Stop") a few times a second: a
        // large file has many thousands of articles.
        if (shown.elapsed() < 40) return;
        // The clock starts again at each update, so with 40 ms between them there are at most 25 a
        // second.
        shown.restart();
        Counters[0]->setText(IntToTextSep(int(std::min<qint64>(p.linesRead, 2147483647))));
        Counters[1]->setText(IntToTextBlank(p.errors));
        Counters[2]->setText(p.articleCodes);
        // Lets a click on Stop come through and the counters be painted. It would let other input
        // in as well, which is why the run is wrapped in a RunInputGuard.
        QApplication::processEvents();
    };
    TextImportResult result;
    {
        // The inner block ends the guard as soon as the run returns, before the window is put back
        // to its idle state.
        RunInputGuard guard(StopButton);
        result = RunTextImport(options_, unitTable_, Edit3->text(), slot_, hooks);
    }
    // The hook skips updates, so the figures on screen can lag behind; the final ones come from
    // the result.
    Counters[0]->setText(IntToTextSep(int(std::min<qint64>(result.linesRead, 2147483647))));
    Counters[1]->setText(IntToTextBlank(result.errors));
    Counters[2]->setText(lastCodes);
    ProgressBar->setValue(ProgressBar->maximum());
    ProgressBar->hide();
    setRunning(false);
    // The error buttons appear once a run has really started; a run refused at the outset leaves
    // them as they were.
    if (result.started) {
        ShowErrorsButton->show();
        ErrorViewerButton->show();
    }
    // The run unticks main-item rules that don't show and tidies the suffixes.
    showOptions();
    // The run receives unitTable_ itself and may have changed it, so the view has to read it
    // again.
    reloadUnitTable();
    refreshLineCount();
}

// Only raises the flag. The run ends when it next looks at it, and runImport() then restores the
// buttons.
void TFormImportaArtc::requestStop() { stopRequested_ = true; }

void TFormImportaArtc::showErrors() {
    // The viewer is put away first, since it holds a copy of the notes that would go stale once
    // they are edited.
    ErrorViewer->hide();
    EditScratchNotes();
}

// Shows the viewer and never hides it: a second press reads the notes again. Without a notes file
// nothing happens.
void TFormImportaArtc::toggleErrorViewer() {
    const QString path = ScratchNotesPath();
    if (!QFile::exists(path)) return;
    ErrorViewer->setPlainText(ReadNotesFile(path).join(QLatin1Char('\n')));
    // A viewer that is still very low gets half the group's height as its minimum: in a group 600
    // pixels high, that is 300.
    if (ErrorViewer->height() <= 48) ErrorViewer->setMinimumHeight(TestGroup->height() / 2);
    ErrorViewer->show();
}

// Gives one string for each text block, without line ends. An empty editor still has one block and
// so gives one empty string, not an empty list.
QStringList TFormImportaArtc::editorLines() const {
    QStringList lines;
    for (QTextBlock b = TextEditor->document()->begin(); b.isValid(); b = b.next()) lines << b.text();
    return lines;
}

// Reads the source file from disk again, so edits in TextEditor that weren't saved are replaced.
// The columns of the preview are built from that same text with the present options; changing an
// option later needs another press to be seen.
void TFormImportaArtc::showTestFile() {
    const QString path = ResolveExistingPath(Edit3->text());
    QString text;
    // The encoding found here is kept in testEncoding_, because saveTestFile() needs it to write
    // the text back.
    if (!ReadSourceText(path, text, testEncoding_)) {
        ErrorBox(QStringLiteral("File ") + Edit3->text() + QStringLiteral(" non trovato"));
        return;
    }
    TextEditor->setPlainText(text);
    SaveTextButton->show();
    SourceLineReader lines;
    lines.openText(text);
    preview_ = BuildPreviewGrid(options_, lines);
    previewModel_->reload();
    // Columns as wide as their widest text, measured up to 45 characters.
    const QFontMetrics fm(PreviewGrid->font());
    for (int c = 0; c < preview_.columnCount(); ++c) {
        // The heading in row 0 is measured whole with 16 pixels added, the other cells with 10. A
        // heading of 50 gives 66, and a cell of 80 then raises the column to 90.
        int width = fm.horizontalAdvance(preview_.cell(0, c)) + 16;
        for (int r = 1; r < preview_.rowCount(); ++r)
            width = std::max(width, fm.horizontalAdvance(preview_.cell(r, c).left(45)) + 10);
        PreviewGrid->setColumnWidth(c, width);
    }
    // Options that yield no columns leave the grid hidden, and the editor gets the space.
    PreviewGrid->setVisible(preview_.columnCount() > 0);
    // Replacing the text need not send a cursor signal, so the line number is set by hand.
    LineNumber->setValue(TextEditor->textCursor().blockNumber() + 1);
}

void TFormImportaArtc::saveTestFile() {
    // Writes over the source file itself, in the encoding found when it was read. The button is
    // hidden until showTestFile() has succeeded, so there is an encoding by then. If writing
    // fails, the line count stays.
    if (!WriteSourceText(ResolveExistingPath(Edit3->text()), TextEditor->toPlainText(), testEncoding_)) return;
    refreshLineCount();
}

void TFormImportaArtc::viewLine() {
    // The number typed counts from 1 and may lie outside the text; a negative index means there is
    // no such line, and the box is then emptied.
    const int index = ViewedLineIndex(LineNumber->value(), TextEditor->document()->blockCount());
    const QString text = index >= 0 ? TextEditor->document()->findBlockByNumber(index).text() : QString();
    LineBox->setText(text);
    // The box has a single line, so a long text can be read in full in the tooltip.
    LineBox->setToolTip(text);
}

void TFormImportaArtc::deleteLine() {
    const int index = ViewedLineIndex(LineNumber->value(), TextEditor->document()->blockCount());
    // An empty document still counts one block, so the index alone would not show that there is
    // nothing to delete.
    if (index < 0 || TextEditor->document()->isEmpty()) {
        ErrorBox(QStringLiteral("Riga specificata non trovata"));
        return;
    }
    QTextCursor cursor(TextEditor->document()->findBlockByNumber(index));
    // This selection takes in the line end before the block, so no empty line is left: in the
    // lines a, b, c, deleting index 1 removes the end of a and the b, leaving a and c.
    cursor.select(QTextCursor::BlockUnderCursor);
    // The first line has no line end before it: its own is taken with it.
    if (index == 0) {
        cursor.movePosition(QTextCursor::StartOfBlock);
        cursor.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor);
        // When the first line is also the last there is no next block, so the selection is still
        // empty and is stretched to the end of the line.
        if (cursor.selectedText().isEmpty()) cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    }
    cursor.removeSelectedText();
    // The change is in the editor only; the file keeps the line until the text is saved.
    LineBox->setText(QStringLiteral("  > > >  Riga Cancellata  < < <"));
}

// --- The unit table --------------------------------------------------------------------------

void TFormImportaArtc::reloadUnitTable() {
    // The current cell stays where it was: the commands act on it again.
    const QModelIndex current = StringGrid_TabConv->currentIndex();
    // After the reload the old index serves only for its row and column numbers, from which a new
    // index is made.
    unitModel_->reload();
    StringGrid_TabConv->setColumnWidth(0, 140);
    if (current.isValid()) StringGrid_TabConv->setCurrentIndex(unitModel_->index(current.row(), current.column()));
}

// Gives the row in the grid, which is what the unit functions expect, or -1 when no cell is
// current.
int TFormImportaArtc::currentUnitRow() const {
    const QModelIndex index = StringGrid_TabConv->currentIndex();
    return index.isValid() ? unitModel_->gridRow(index) : -1;
}

// The commands on the table share one pattern: change unitTable_ directly, then reload, because
// the model doesn't notice changes made behind it.
void TFormImportaArtc::toggleUnitMark() {
    ToggleUnitMark(unitTable_, currentUnitRow());
    reloadUnitTable();
}

void TFormImportaArtc::copyUnitReadToAssigned() {
    CopyUnitReadToAssigned(unitTable_, currentUnitRow());
    reloadUnitTable();
}

void TFormImportaArtc::addUnitReadToUnits() {
    AddUnitReadToUnits(unitTable_, currentUnitRow());
    reloadUnitTable();
}

// Rows below 1 are turned away: -1 means no current cell, and row 0 holds the headings. The list
// of units opens with the unit now assigned, and the table is left alone if the user picks
// nothing.
void TFormImportaArtc::pickUnit() {
    const int row = currentUnitRow();
    if (row < 1) return;
    QString picked;
    if (!ShowUnitsOfMeasure(false, unitTable_.cell(row, UnitAssignedColumn), picked)) return;
    unitTable_.setCell(row, UnitAssignedColumn, picked);
    reloadUnitTable();
}

// Reads the stored table into the present one; edits not yet written with the save button may be
// replaced.
void TFormImportaArtc::readUnitTable() {
    ReadUnitConversionTable(unitTable_);
    reloadUnitTable();
}

void TFormImportaArtc::writeUnitTable() { WriteUnitConversionTable(unitTable_); }

// --- Events ----------------------------------------------------------------------------------

bool TFormImportaArtc::eventFilter(QObject* watched, QEvent* event) {
    // The same filter serves two widgets, told apart by the object watched. Returning true ends
    // the handling here, so the view doesn't act on the double click as well; all other events go
    // to the base dialog.
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == LineCountLabel) {
            refreshLineCount();
            return true;
        }
        if (watched == StringGrid_TabConv->viewport()) {
            const QModelIndex index =
                StringGrid_TabConv->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint());
            // The clicked cell is made current first, because pickUnit() works on the current row.
            if (index.isValid()) StringGrid_TabConv->setCurrentIndex(index);
            pickUnit();
            return true;
        }
    }
    return QuibDialog::eventFilter(watched, event);
}


void TFormImportaArtc::reject() {
    // A run ends by "Stop" only.
    if (running_) return;
    // Escape and the close button both come through here, so the test above covers them; closing
    // is possible again once setRunning(false) has been called.
    QuibDialog::reject();
}

// Runs the whole import window for one price list. An out-of-range slot returns before the old
// report is cleared. What happens after exec() doesn't depend on how the window was closed.
void ImportArticlesFromText(PriceListSlot slot, QWidget* parent) {
    if (slot < 0 || slot >= PriceListSlotCount) return;
    // The report of the last run goes; the user's own notes are kept as their backup.
    ClearImportReport(ScratchNotesPath());
    TFormImportaArtc form(slot, parent);
    form.InitImportWindow();
    form.exec();
    // The settings go to the file named in the window at closing time, which may differ from the
    // one read at opening.
    if (form.options().SaveAutomatically)
        WriteImportSettings(ImportSettingsPath(form.Edit_FilePar->text()), form.options(), form.TargetBox->text(),
                            form.sourceName());
    // Remembered even when the settings weren't saved; InitImportWindow() offers this name the
    // next time.
    LastImportSettingsName = form.Edit_FilePar->text();
}

}  // namespace quib
