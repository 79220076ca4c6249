/*
 * Edits one page model file in a window of ten tabs and writes it back. The data lives in editor:
 * the grids show and change its text grids directly, while the settings travel between controls
 * and editor.settings through settingsToControls and controlsToSettings, so the controls must be
 * read back before a step that works on the settings and refills them. The place last chosen, kept
 * in grid_, row_ and column_, is what the command buttons act on and what decides which of them
 * are enabled. Opening a file fills editor and takes a built copy; closing builds again and
 * compares with that copy. Saving first stores open cells, then reads the controls, builds and
 * checks the model, and writes it.
 */
#include "documents/ui/page_model_editor_window.h"

#include "core/config_sets.h"
#include "core/dialogs.h"
#include "core/file_choice.h"
#include "core/file_stamp.h"
#include "core/paths.h"
#include "core/rounding.h"
#include "core/settings.h"
#include "core/text.h"
#include "core/ui/calculator_window.h"
#include "core/ui/grid_cell_delegate.h"
#include "core/ui/grid_widgets.h"
#include "core/value_table.h"
#include "documents/page_model_renderer.h"
#include "documents/ui/model_pickers.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <utility>

namespace quib {

namespace {

// The model as the question about a file changed by another program names it.
constexpr DocumentNoun PageModelDocumentNoun{"Il modello"};
constexpr int kEdRowHeight = 18;
// Tab index of each grid number, and back (the pictures' page has no grid).
constexpr int kEdTabOfGrid[ModelGridCount] = {0, 1, 2, 3, 4, 5, 6, 7, 9};
// The entries follow the order in which the constructor adds the tabs: grids 1 to 7 sit on tabs of
// the same number, the pictures take tab 8, and the header grid, number 8, moves to tab 9. A tab
// added or moved needs both tables changed. The 0 of tabs 0 and 8 means "no grid" and switches the
// row commands off.
constexpr int kEdGridOfTab[10] = {0, 1, 2, 3, 4, 5, 6, 7, 0, 8};
// Upper limit of a colour cell, 24 bits or 16777215; whatever is typed is brought into 0 to this
// value before a colour is used.
constexpr int kEdMaxColour = 0xFFFFFF;

// Tells the grids whose columns have the Mf layout from the shapes, which have the Ms one, and
// from 0, the value for no grid. The font, alignment and row commands rely on it before they use
// Mf column numbers.
bool EdIsFieldGridNumber(int grid) { return (grid >= 1 && grid <= ModelGridFixed) || grid == ModelGridHeader; }

// The same column number means different things in the two layouts, so the grid is asked first.
// The answer drives both the alignment of a cell and whether fitColumn may cut its text when
// measuring.
bool EdIsTextColumn(int grid, int column) {
    if (grid == ModelGridShapes) return column == MsName || column == MsKind;
    return column == MfCaption || column == MfFont1 || column == MfFont2 || column == MfPrefix ||
           column == MfSuffix || column == MfDisabled;
}

QPushButton* EdButton(QWidget* parent, const QString& text, const QString& hint = QString()) {
    // Without this, QDialog would make such a button its default one, and Enter pressed in an edit
    // field would click it.
    auto* b = new QPushButton(text, parent);
    b->setAutoDefault(false);
    if (!hint.isEmpty()) b->setToolTip(hint);
    return b;
}

QSpinBox* EdSpinBox(QWidget* parent, int low = -9999, int high = 9999) {
    auto* s = new QSpinBox(parent);
    // A QSpinBox brings a value outside its range to the nearest limit, also when it is set from a
    // loaded model.
    s->setRange(low, high);
    return s;
}


// The grids' delegate: the rules of a cell left (Enter, Tab or a click elsewhere) refresh only
// the cells they change, so the current cell stays; Enter, Tab and Shift+Tab in an open cell
// then move on as the window says. The rules run once the editor is closed: a message they
// show must not meet an editor half closed.
class EdCellDelegate : public GridCellDelegate {
public:
    using Rule = std::function<void(const QModelIndex& index, bool enter)>;
    using Move = std::function<void(int key)>;
    // Either function may be empty, and each is tested before its call: the own texts pass no
    // rule, only a move.
    EdCellDelegate(QObject* parent, Rule rule, Move move)
        : GridCellDelegate(parent), rule_(std::move(rule)), move_(std::move(move)) {}

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        // The value goes into the model first; the rule, whichever way it is started, works on the
        // cell as stored.
        GridCellDelegate::setModelData(editor, model, index);
        // During leave() the index is just noted, since leave() runs the rule itself once the
        // editor is closed. Running it here as well would apply it twice.
        if (leavingByKey_) {
            stored_ = index;
            return;
        }
        // Left by a click elsewhere: the rule follows as soon as the view is done with the click.
        const QPersistentModelIndex left(index);
        // Queued, so it runs from the event loop after the present event. The delegate is the
        // context object, so the call is dropped if the delegate is destroyed first; the cast is
        // needed because setModelData is const.
        QMetaObject::invokeMethod(
            const_cast<EdCellDelegate*>(this),
            [this, left] {
                // The persistent index turns invalid if the model was reset or the row went away
                // before the queued call arrives, and the rule is then skipped.
                if (left.isValid() && rule_) rule_(left, false);
            },
            Qt::QueuedConnection);
    }

    // The open cell stored and closed, then its rule.
    void leave(QWidget* editor, bool enter) {
        // The flag spans just the commitData signal: the view answers it at once by calling
        // setModelData, which fills stored_. Clearing stored_ beforehand means that when nothing
        // is stored, no rule runs for a cell left earlier.
        leavingByKey_ = true;
        stored_ = QPersistentModelIndex();
        emit commitData(editor);
        leavingByKey_ = false;
        emit closeEditor(editor, QAbstractItemDelegate::NoHint);
        // The rule gets a copy, so a later store into stored_ cannot change the index under it
        // while it runs.
        const QPersistentModelIndex stored = stored_;
        if (stored.isValid() && rule_) rule_(stored, enter);
    }

protected:
    // Catches the leaving keys before the base delegate sees them, so the window decides where to
    // go next. Shift+Tab arrives as Key_Backtab. Enter of either keypad counts as enter for the
    // rule, the two Tab keys do not.
    bool eventFilter(QObject* object, QEvent* event) override {
        auto* editor = qobject_cast<QWidget*>(object);
        if (editor && event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab || key == Qt::Key_Backtab) {
                leave(editor, key == Qt::Key_Return || key == Qt::Key_Enter);
                // The move comes after the rule, so the rule still finds the cell that was left as
                // the current one.
                if (move_) move_(key);
                return true;
            }
        }
        return GridCellDelegate::eventFilter(object, event);
    }

private:
    Rule rule_;
    Move move_;
    // Both are mutable because setModelData, which reads one and writes the other, is const.
    mutable bool leavingByKey_ = false;
    mutable QPersistentModelIndex stored_;
};

}  // namespace

// --- Grid model ------------------------------------------------------------------------------

ModelGridModel::ModelGridModel(TextGrid* grid, int gridNumber, QObject* parent)
    : TextGridModel(grid, parent), gridNumber_(gridNumber) {
    setEditable(true);
}

// Colours and aligns the cells from the heading in row 0 of the grid and from the grid number; the
// other roles go to the base model. Without a valid index or a grid there is no heading to look
// at, so the base answers everything.
QVariant ModelGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || !grid()) return TextGridModel::data(index, role);
    const int column = index.column();
    const QString heading = grid()->cellText(0, column);
    switch (role) {
    case Qt::ForegroundRole:
        // The tests are case-sensitive and the first match wins: a heading holding both X and L
        // gets the dark red of X, not the red of L.
        if (heading.contains(QLatin1Char('X'))) return QColor(0x80, 0, 0);
        if (heading.contains(QLatin1Char('Y'))) return QColor(0, 0, 0x80);
        if (heading.contains(QLatin1Char('L'))) return QColor(Qt::red);
        return {};
    case Qt::BackgroundRole: {
        // Shading does not mean locked: the font and MfDisabled columns are shaded, yet
        // readOnlyColumn leaves them open. The fixed texts keep a white MfCaption, while the
        // shapes and grid 0 have no shaded column.
        bool shaded = false;
        if (gridNumber_ == ModelGridFixed)
            shaded = column == MfFont1 || column == MfDisabled || column == MfFont2;
        else if (gridNumber_ != ModelGridShapes && gridNumber_ != 0)
            shaded = column == MfCaption || column == MfFont1 || column == MfDisabled || column == MfFont2;
        if (shaded) return QColor(0xE6, 0xE6, 0xE6);
        return QColor(Qt::white);
    }
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(
            Qt::Alignment((EdIsTextColumn(gridNumber_, column) ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter));
    default: return TextGridModel::data(index, role);
    }
}

// Takes away nothing but editing. A read-only cell can still become the current one, so the row
// commands work from it too.
Qt::ItemFlags ModelGridModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = TextGridModel::flags(index);
    if (!readOnlyColumn(index.column())) return f;
    return f & ~Qt::ItemIsEditable;
}

// Announces a change in part of one row without a reset, which would lose the current cell. The
// columns are cut to those that exist, and when either end gives no valid index nothing is sent.
void ModelGridModel::refreshCells(int gridRow, int firstColumn, int lastColumn) {
    const QModelIndex from = indexOf(gridRow, std::max(0, firstColumn));
    const QModelIndex to = indexOf(gridRow, std::min(lastColumn, columnCount() - 1));
    if (from.isValid() && to.isValid()) emit dataChanged(from, to);
}

bool ModelGridModel::readOnlyColumn(int column) const {
    // The row numbers, and the field names of the pages whose rows are fixed: never saved.
    if (column == MfNumber) return true;
    // In the other grids this column can be typed in. For the shapes and for grid 0, the own
    // texts, the number stands for a column of a different layout, so the rule for captions does
    // not apply.
    return column == MfCaption && gridNumber_ != ModelGridFixed && gridNumber_ != ModelGridShapes && gridNumber_ != 0;
}

// --- Window ----------------------------------------------------------------------------------

TFormModPdP::TFormModPdP(QWidget* parent) : QuibDialog(QStringLiteral("FormModPdP"), parent) {
    SetCaption(this, QStringLiteral("Modifica File Parametri "));
    setHelpPage(QStringLiteral("allegati/modifica_modello.html"));
    // Set before the tabs and grids exist: Qt holds back the resize event of a hidden window until
    // it is shown, so resizeEvent finds them made.
    resize(1100, 720);
    auto* layout = new QVBoxLayout(this);
    PageControl1 = new QTabWidget(this);
    PageControl1->addTab(buildDimensionsPage(), ModelGridPageCaption(0));
    // The tabs must be added in the order kEdTabOfGrid and kEdGridOfTab give: dimensions, the
    // grids up to the shapes, pictures, header.
    for (int g = 1; g <= ModelGridShapes; ++g) PageControl1->addTab(buildGrid(g), ModelGridPageCaption(g));
    PageControl1->addTab(buildPicturesPage(), QStringLiteral("Immagini"));
    PageControl1->addTab(buildHeaderPage(), ModelGridPageCaption(ModelGridHeader));
    layout->addWidget(PageControl1, 1);
    // Connected after the tabs are added, because the first addTab already emits currentChanged
    // and updateButtons would then use buttons that are made further down.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int tab) {
        grid_ = tab >= 0 && tab < 10 ? kEdGridOfTab[tab] : 0;
        if (grid_ > 0) {
            // The commands now aim at the current cell of the grid that came into view. A grid
            // with no current cell yet gives row 1, column 1.
            const QModelIndex at = Grids[std::size_t(grid_)]->currentIndex();
            row_ = at.isValid() ? GridModels[std::size_t(grid_)]->gridRow(at) : 1;
            column_ = at.isValid() ? at.column() : 1;
        }
        updateButtons();
    });

    auto* commands = new QHBoxLayout;
    FontButton = EdButton(this, QStringLiteral("Carattere"));
    AlignButton = EdButton(this, QStringLiteral("Allinea"));
    EnableButton = EdButton(this, QStringLiteral("Attiva"), QStringLiteral("Consente di attivare il parametro"));
    DisableButton = EdButton(this, QStringLiteral("Disattiva"), QStringLiteral("Consente di disattivare il parametro"));
    DuplicateButton = EdButton(this, QStringLiteral("Duplica riga"));
    DeleteButton = EdButton(this, QStringLiteral("Cancella riga"));
    ShapeButton = EdButton(this, QStringLiteral("Disegno"));
    ColourButton = EdButton(this, QStringLiteral("Colore"));
    CopyRowButton = EdButton(this, QStringLiteral("Copia riga in appunti"));
    AddRowButton = EdButton(this, QStringLiteral("Aggiungi riga in appunti"));
    PasteButton = EdButton(this, QStringLiteral("Incolla da appunti"));
    CalculatorButton = EdButton(this, QStringLiteral("Calcolatrice"), QStringLiteral("Calcolatrice"));
    for (QPushButton* b : {FontButton, AlignButton, EnableButton, DisableButton, DuplicateButton, DeleteButton,
                           ShapeButton, ColourButton, CopyRowButton, AddRowButton, PasteButton, CalculatorButton})
        commands->addWidget(b);
    commands->addStretch();
    layout->addLayout(commands);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    OkButton = EdButton(this, QStringLiteral("OK"));
    CancelButton = EdButton(this, QStringLiteral("Annulla"));
    QPushButton* help = helpButton();
    bottom->addWidget(OkButton);
    bottom->addWidget(CancelButton);
    bottom->addWidget(help);
    layout->addLayout(bottom);

    connect(FontButton, &QPushButton::clicked, this, &TFormModPdP::runFont);
    connect(AlignButton, &QPushButton::clicked, this, &TFormModPdP::runAlign);
    connect(ShapeButton, &QPushButton::clicked, this, &TFormModPdP::runShape);
    connect(ColourButton, &QPushButton::clicked, this, &TFormModPdP::runColour);
    connect(DuplicateButton, &QPushButton::clicked, this, &TFormModPdP::runDuplicate);
    connect(DeleteButton, &QPushButton::clicked, this, &TFormModPdP::runDelete);
    connect(EnableButton, &QPushButton::clicked, this, [this] {
        editor.setRowDisabled(grid_, row_, false);
        reloadGrids();
    });
    connect(DisableButton, &QPushButton::clicked, this, [this] {
        editor.setRowDisabled(grid_, row_, true);
        reloadGrids();
    });
    // Copy and add differ in the last argument alone; the grids stay as they are, so neither needs
    // a reload.
    connect(CopyRowButton, &QPushButton::clicked, this, [this] { editor.copyRow(grid_, row_, false); });
    connect(AddRowButton, &QPushButton::clicked, this, [this] { editor.copyRow(grid_, row_, true); });
    connect(PasteButton, &QPushButton::clicked, this, [this] {
        if (editor.pasteRows(grid_, row_)) reloadGrids();
    });
    connect(CalculatorButton, &QPushButton::clicked, this,
            [this] { ShowCalculator(QString(), CalculatorPlain, this); });
    connect(OkButton, &QPushButton::clicked, this, &TFormModPdP::confirm);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // Puts the buttons in the state for the starting place; before this they are all enabled and
    // visible.
    updateButtons();
}

// The body runs while the members still exist. The child views are deleted later by QWidget, when
// editor and OwnTexts, which their models point to, are gone, so the window is taken off the
// screen first.
TFormModPdP::~TFormModPdP() { hide(); }

// Builds the first tab: sheet sizes, options, the range tool, one font for all and the import. It
// sits in a scroll area so that a low window can still reach the lower groups.
QWidget* TFormModPdP::buildDimensionsPage() {
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    auto* page = new QWidget(scroll);
    scroll->setWidget(page);
    auto* v = new QVBoxLayout(page);
    auto* form = new QGridLayout;
    // The sheet sizes start at 0, while the two spaces below may be negative, down to -9999.
    HeightEdit = EdSpinBox(page, 0);
    WidthEdit = EdSpinBox(page, 0);
    TopEdit = EdSpinBox(page);
    LeftEdit = EdSpinBox(page);
    FontDeltaEdit = EdSpinBox(page, -72, 72);
    MultiLineEdit = EdSpinBox(page, 0, 9999);
    const std::pair<const char*, QSpinBox*> rows[] = {
        {"Altezza foglio", HeightEdit},
        {"Larghezza foglio", WidthEdit},
        {"Spazio iniziale", TopEdit},
        {"Spazio a sx", LeftEdit},
        {"Aumento/Riduzione del carattere utilizzato nella stampa", FontDeltaEdit},
        {"Max numero di caratteri per le righe multiple (Ente e Lavori)", MultiLineEdit},
    };
    int r = 0;
    for (const auto& [caption, edit] : rows) {
        form->addWidget(new QLabel(QString::fromUtf8(caption), page), r, 0);
        form->addWidget(edit, r, 1);
        ++r;
    }
    CentreButton = EdButton(page, QStringLiteral("Centra"), QStringLiteral("Centra lo schema rispetto al foglio"));
    // Row 3 is "Spazio a sx", counted from 0 in the list above: the button stands beside the value
    // that runCentre rewrites. A row put in before it would need this number changed.
    form->addWidget(CentreButton, 3, 2);
    // After the loop r is 6, the first free row under the six spin boxes.
    form->addWidget(new QLabel(QStringLiteral("Annotazioni"), page), r, 0);
    AnnotationEdit = new QLineEdit(page);
    AnnotationEdit->setObjectName(QStringLiteral("AnnotationEdit"));
    // Lets the window see a double click on the field, which fills it in while it is empty.
    AnnotationEdit->installEventFilter(this);
    form->addWidget(AnnotationEdit, r, 1, 1, 3);
    form->setColumnStretch(3, 1);
    v->addLayout(form);
    FrameBox = new QCheckBox(QStringLiteral("Stampare rettangolo intorno ai dati (utile per vedere la lunghezza "
                                            "effettiva dei dati durante la creazione del modello)"),
                             page);
    DropZeroBox = new QCheckBox(QStringLiteral("Durante il salvataggio elimina le righe con L=0"), page);
    v->addWidget(FrameBox);
    v->addWidget(DropZeroBox);
    for (const char* line : {"Attenzione: Le coordinate devono essere tutte espresse in millimetri o in decimi di "
                             "millimetro, ",
                             "le X indicano la distanza dal lato sinistro fino al punto iniziale dove deve essere "
                             "stampato il dato,",
                             "le Y indicano la distanza dal lato superiore fino al centro dello spazio dove deve "
                             "essere stampato il dato."}) {
        auto* label = new QLabel(QString::fromUtf8(line), page);
        label->setStyleSheet(QStringLiteral("color: navy"));
        v->addWidget(label);
    }
    ExtentLabel1 = new QLabel(page);
    ExtentLabel2 = new QLabel(page);
    v->addWidget(ExtentLabel1);
    v->addWidget(ExtentLabel2);

    // The range tool.
    auto* tools = new QGroupBox(QStringLiteral("i cui valori sono compresi"), page);
    auto* t = new QGridLayout(tools);
    FromXEdit = new QLineEdit(QStringLiteral("0"), tools);
    ToXEdit = new QLineEdit(QStringLiteral("999"), tools);
    FromYEdit = new QLineEdit(QStringLiteral("0"), tools);
    ToYEdit = new QLineEdit(QStringLiteral("999"), tools);
    UseXBox = new QCheckBox(QStringLiteral("X"), tools);
    UseYBox = new QCheckBox(QStringLiteral("Y"), tools);
    AmountXLabel = new QLabel(QStringLiteral("trasla la X di"), tools);
    AmountXEdit = new QLineEdit(QStringLiteral("0"), tools);
    AmountYLabel = new QLabel(QStringLiteral(" di "), tools);
    AmountYEdit = new QLineEdit(QStringLiteral("0"), tools);
    t->addWidget(UseXBox, 0, 0);
    t->addWidget(new QLabel(QStringLiteral("da X"), tools), 0, 1);
    t->addWidget(FromXEdit, 0, 2);
    t->addWidget(new QLabel(QStringLiteral(" a X"), tools), 0, 3);
    t->addWidget(ToXEdit, 0, 4);
    t->addWidget(AmountXLabel, 0, 5);
    t->addWidget(AmountXEdit, 0, 6);
    t->addWidget(UseYBox, 1, 0);
    t->addWidget(new QLabel(QStringLiteral("da Y"), tools), 1, 1);
    t->addWidget(FromYEdit, 1, 2);
    t->addWidget(new QLabel(QStringLiteral(" a Y"), tools), 1, 3);
    t->addWidget(ToYEdit, 1, 4);
    t->addWidget(AmountYLabel, 1, 5);
    t->addWidget(AmountYEdit, 1, 6);
    auto* modes = new QButtonGroup(tools);
    const char* const modeCaptions[] = {"Trasla", "Riduci", "Azzera"};
    // The position of a button is its mode: 0 shifts, 1 scales, 2 clears. updateToolControls and
    // toolSettings both ask the buttons by position, so the captions must keep this order.
    for (int i = 0; i < 3; ++i) {
        ModeButtons[std::size_t(i)] = new QRadioButton(QString::fromUtf8(modeCaptions[i]), tools);
        modes->addButton(ModeButtons[std::size_t(i)], i);
        t->addWidget(ModeButtons[std::size_t(i)], 2, 1 + i);
    }
    // Ticked before the signals are connected, so updateToolControls does not run yet; it needs
    // ToolButton, made just below.
    ModeButtons[0]->setChecked(true);
    ToolButton = EdButton(tools, QStringLiteral("Trasla"));
    t->addWidget(ToolButton, 2, 5);
    v->addWidget(tools);
    connect(UseXBox, &QCheckBox::toggled, this, &TFormModPdP::updateToolControls);
    connect(UseYBox, &QCheckBox::toggled, this, &TFormModPdP::updateToolControls);
    connect(modes, &QButtonGroup::idToggled, this, &TFormModPdP::updateToolControls);
    connect(ToolButton, &QPushButton::clicked, this, &TFormModPdP::runTool);
    connect(CentreButton, &QPushButton::clicked, this, &TFormModPdP::runCentre);

    // One font for all.
    auto* fonts = new QGroupBox(QStringLiteral(" Utilizza per tutti i dati il seguente carattere ... "), page);
    auto* f = new QHBoxLayout(fonts);
    FontAllButton = EdButton(fonts, QStringLiteral("Carattere"));
    FontAllEdit = new QLineEdit(fonts);
    FontAllEdit->setReadOnly(true);
    AssignButton = EdButton(fonts, QStringLiteral("Assegna"));
    // Hidden while there is no font name to assign; the textChanged connection below shows it as
    // soon as one is chosen.
    AssignButton->setVisible(false);
    f->addWidget(FontAllButton);
    f->addWidget(FontAllEdit, 1);
    f->addWidget(AssignButton);
    v->addWidget(fonts);
    connect(FontAllButton, &QPushButton::clicked, this, [this] {
        // A cancelled choice leaves the field as it was. The family is all that is kept: size and
        // style chosen here have no effect.
        const auto font = ChooseFont(QFont(FontAllEdit->text()), QStringLiteral("Carattere"));
        if (font) FontAllEdit->setText(font->family());
    });
    connect(FontAllEdit, &QLineEdit::textChanged, this,
            [this](const QString& text) { AssignButton->setVisible(!text.isEmpty()); });
    connect(AssignButton, &QPushButton::clicked, this, [this] {
        editor.assignFont(FontAllEdit->text());
        reloadGrids();
    });

    ImportButton = EdButton(page, QStringLiteral("Importa"), QStringLiteral("Copia i dati da un'altro file parametri"));
    auto* importRow = new QHBoxLayout;
    importRow->addWidget(ImportButton);
    importRow->addStretch();
    v->addLayout(importRow);
    connect(ImportButton, &QPushButton::clicked, this, &TFormModPdP::runImport);
    v->addStretch();
    // Brings the tool's controls into the state for "Trasla" with no axis ticked: amounts hidden,
    // button disabled.
    updateToolControls();
    return scroll;
}

// Builds one group per picture with its insert box, corners, file name and centring, and below
// them the options and the three preset buttons.
QWidget* TFormModPdP::buildPicturesPage() {
    auto* page = new QWidget(this);
    auto* v = new QVBoxLayout(page);
    auto* groups = new QGridLayout;
    for (int i = 0; i < ModelPictureCount; ++i) {
        PictureGroup& p = Pictures[std::size_t(i)];
        p.box = new QGroupBox(QStringLiteral(" Immagine %1 ").arg(i + 1), page);
        auto* gv = new QVBoxLayout(p.box);
        p.insert = new QCheckBox(QStringLiteral("Inserire"), p.box);
        gv->addWidget(p.insert);
        p.body = new QWidget(p.box);
        auto* g = new QGridLayout(p.body);
        p.x1 = EdSpinBox(p.body);
        p.x2 = EdSpinBox(p.body);
        p.y1 = EdSpinBox(p.body);
        p.y2 = EdSpinBox(p.body);
        g->addWidget(new QLabel(QStringLiteral("da X1"), p.body), 0, 0);
        g->addWidget(p.x1, 0, 1);
        g->addWidget(new QLabel(QStringLiteral("a X2 (=0 auto)"), p.body), 0, 2);
        g->addWidget(p.x2, 0, 3);
        g->addWidget(new QLabel(QStringLiteral("da Y1"), p.body), 1, 0);
        g->addWidget(p.y1, 1, 1);
        g->addWidget(new QLabel(QStringLiteral("a Y2 (=0 auto)"), p.body), 1, 2);
        g->addWidget(p.y2, 1, 3);
        g->addWidget(new QLabel(QStringLiteral("Nome"), p.body), 2, 0);
        p.name = new QLineEdit(p.body);
        g->addWidget(p.name, 2, 1, 1, 2);
        p.browse = EdButton(p.body, QStringLiteral("Sfoglia..."));
        g->addWidget(p.browse, 2, 3);
        p.centreH = new QCheckBox(QStringLiteral("Centra"), p.body);
        p.centreH->setToolTip(QStringLiteral("Centra orizzontalmente"));
        p.centreV = new QCheckBox(QStringLiteral("Centra"), p.body);
        p.centreV->setToolTip(QStringLiteral("Centra verticalmente"));
        g->addWidget(p.centreH, 0, 4);
        g->addWidget(p.centreV, 1, 4);
        gv->addWidget(p.body);
        // Matches the insert box, which starts unticked: toggled is sent on a change, so the
        // connection below would not hide the body by itself.
        p.body->setVisible(false);
        connect(p.insert, &QCheckBox::toggled, p.body, &QWidget::setVisible);
        connect(p.browse, &QPushButton::clicked, this, [this, i] { browsePicture(i); });
        // Two groups to a row: the third picture, i = 2, goes to row 1, column 0.
        groups->addWidget(p.box, i / 2, i % 2);
    }
    v->addLayout(groups);
    StretchBox = new QCheckBox(QStringLiteral("Stampa con Stretch-Draw"), page);
    KeepPathBox = new QCheckBox(QStringLiteral("Riporta percorso file"), page);
    v->addWidget(StretchBox);
    v->addWidget(KeepPathBox);
    auto* logos = new QHBoxLayout;
    LogoLeftButton = EdButton(page, QStringLiteral("Logo a sinistra"),
                            QStringLiteral("Imposta i dati di default del logo in alto a sinistra"));
    LogoRightButton =
        EdButton(page, QStringLiteral("Logo a destra"), QStringLiteral("Imposta i dati di default del logo in alto a DESTRA"));
    WatermarkButton = EdButton(page, QStringLiteral("Filigrana"),
                             QStringLiteral("Imposta i dati di Default per l\u2019effetto filigrana"));
    for (QPushButton* b : {LogoLeftButton, LogoRightButton, WatermarkButton}) logos->addWidget(b);
    logos->addStretch();
    v->addLayout(logos);
    v->addStretch();
    // The controls are read first, because settingsToControls refills every one of them from the
    // settings and would otherwise wipe what was typed since the last read. The connections hold
    // copies of this local lambda, so it may go out of scope.
    const auto logo = [this](int which) {
        controlsToSettings();
        editor.setDefaultLogo(which);
        settingsToControls();
    };
    connect(LogoLeftButton, &QPushButton::clicked, this, [logo] { logo(0); });
    connect(LogoRightButton, &QPushButton::clicked, this, [logo] { logo(1); });
    connect(WatermarkButton, &QPushButton::clicked, this, [logo] { logo(2); });
    return page;
}

// Builds the last tab: the header grid, the choice between general header lines and own texts, and
// the table of own texts. That table belongs to the window and not to editor, so its contents
// reach the model through controlsToSettings.
QWidget* TFormModPdP::buildHeaderPage() {
    auto* page = new QWidget(this);
    auto* v = new QVBoxLayout(page);
    v->addWidget(buildGrid(ModelGridHeader), 1);
    auto* choice = new QGroupBox(QStringLiteral("Stampare: "), page);
    auto* c = new QVBoxLayout(choice);
    UserLinesButton = new QRadioButton(QStringLiteral("Le righe di intestazione dei dati generali"), choice);
    OwnTextsButton = new QRadioButton(QStringLiteral("I dati personalizzati inseriti nella tabella ..."), choice);
    UserLinesButton->setChecked(true);
    c->addWidget(UserLinesButton);
    c->addWidget(OwnTextsButton);
    v->addWidget(choice);
    // Row 0 is the heading, and the texts are in rows 1 to ModelHeaderCount, one row more than
    // there are texts. The size is set before the model below is attached.
    OwnTexts.resize(ModelHeaderCount + 1, 2);
    OwnTexts.setCell(0, 0, QStringLiteral("N."));
    OwnTexts.setCell(0, 1, QStringLiteral("Testo"));
    for (int r = 1; r <= ModelHeaderCount; ++r) OwnTexts.setCell(r, 0, QString::number(r));
    OwnTextsView = new QTableView(page);
    OwnTextsView->setObjectName(QStringLiteral("OwnTexts"));
    // Number 0 marks a table outside the editor's grids: its text column can be typed in, nothing
    // is shaded and no cell rule runs.
    OwnTextsModel = new ModelGridModel(&OwnTexts, 0, OwnTextsView);
    OwnTextsView->setModel(OwnTextsModel);
    // The keys of the other grids: "N." takes none, Tab and Enter go on to the next "Testo".
    OwnTextsView->setItemDelegate(new EdCellDelegate(OwnTextsView, {}, [this](int key) { moveOn(0, key); }));
    OwnTextsView->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed |
                                  QAbstractItemView::SelectedClicked);
    OwnTextsView->installEventFilter(this);
    OwnTextsView->setSelectionMode(QAbstractItemView::SingleSelection);
    OwnTextsView->setSelectionBehavior(QAbstractItemView::SelectItems);
    OwnTextsView->verticalHeader()->setVisible(false);
    OwnTextsView->horizontalHeader()->setStretchLastSection(true);
    OwnTextsView->setColumnWidth(0, 30);
    SetGridRowHeight(OwnTextsView, kEdRowHeight);
    OwnTextsView->setFixedHeight(kEdRowHeight * (ModelHeaderCount + 2) + 4);
    v->addWidget(OwnTextsView);
    RefreshButton = EdButton(page, QStringLiteral("Aggiorna"));
    v->addWidget(RefreshButton, 0, Qt::AlignLeft);
    // clicked comes from the user alone. With toggled, the setChecked in settingsToControls would
    // start showOwnTexts while the controls are still being filled.
    connect(UserLinesButton, &QRadioButton::clicked, this, [this] { showOwnTexts(false); });
    connect(OwnTextsButton, &QRadioButton::clicked, this, [this] { showOwnTexts(true); });
    // Shows the texts in the header grid again after more typing in the table below, which does
    // not update it by itself.
    connect(RefreshButton, &QPushButton::clicked, this, [this] { showOwnTexts(true); });
    return page;
}

// Makes the view, model and delegate of grid g and enters them in Grids and GridModels, where the
// rest of the window finds them by number.
QTableView* TFormModPdP::buildGrid(int g) {
    auto* view = new QTableView(this);
    view->setObjectName(QStringLiteral("Grid%1").arg(g));
    // The model works straight on the editor's grid through a pointer, so that grid must stay at
    // the same address for as long as the view lives.
    auto* model = new ModelGridModel(&editor.grid(g), g, view);
    model->setEditable(true);
    view->setModel(model);
    Grids[std::size_t(g)] = view;
    GridModels[std::size_t(g)] = model;
    auto* delegate = new EdCellDelegate(
        view,
        [this, g, model](const QModelIndex& index, bool enter) { cellEdited(g, model->gridRow(index), index.column(), enter); },
        [this, g](int key) { moveOn(g, key); });
    view->setItemDelegate(delegate);
    // A double click is not among the triggers, as it opens the font, shape, colour or alignment
    // choice instead.
    view->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed |
                          QAbstractItemView::SelectedClicked);
    // Sends the keys pressed on a cell that is not open through the window's eventFilter; those of
    // an open cell go to the delegate.
    view->installEventFilter(this);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setSelectionBehavior(QAbstractItemView::SelectItems);
    view->verticalHeader()->setVisible(false);
    SetGridRowHeight(view, kEdRowHeight);
    // Must follow setModel, which gives the view a new selection model. An invalid current cell is
    // ignored, so the window keeps the last place chosen.
    connect(view->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this, g, model](const QModelIndex& current) {
                if (current.isValid()) cellChosen(g, model->gridRow(current), current.column());
            });
    connect(view, &QTableView::doubleClicked, this, [this, g, model](const QModelIndex& index) {
        if (index.isValid()) doubleClicked(g, model->gridRow(index), index.column());
    });
    return view;
}

// Loads the file and fills the editor and the controls. It returns false just for a file that
// exists but cannot be read as a model; a path with no file goes on, to start a new one. With x
// and y both above 0 it opens on the item found at that point.
bool TFormModPdP::openModel(const QString& path, int x, int y) {
    path_ = path;
    saved_ = false;
    const bool exists = QFileInfo::exists(path);
    const bool loaded = LoadPageModel(path);
    // A file that is not a model is never written over by an empty one.
    if (exists && !loaded) return false;
    editor.dropZeroLength = DropZeroBox->isChecked();
    editor.fill(LoadedPageModel);
    const QString bare = BareFileName(path);
    SetCaption(this, QStringLiteral("Modifica File Parametri ") + bare);
    // The first word of the file name is parked in the tool tip, from where a double click on an
    // empty annotation copies it.
    AnnotationEdit->setToolTip(FirstWord(bare));
    // This option is held in a global and not in the model's settings: done() writes it back, and
    // it does not count as a change to save.
    FrameBox->setChecked(ModelFrameFlag);
    settingsToControls();
    reloadGrids();
    PageControl1->setCurrentIndex(0);
    // What "Annulla" and the close box compare with.
    controlsToSettings();
    // Built after the settings have been through the controls and back. Trimmed texts and numbers
    // limited by a spin box are thus in this copy as well, and a model nobody touched compares as
    // equal.
    opened_ = editor.build();
    if (x > 0 && y > 0) {
        const ModelItemPlace place = FindModelItemAt(LoadedPageModel, x, y);
        // A grid number of 0 means no item at the point, and the window stays on its first tab.
        if (place.grid > 0) goToCell(place.grid, place.row, MfCaption);
    }
    return true;
}

// Brings a cell into view and makes it the one the commands act on. Grid 0 and numbers outside the
// table are ignored.
void TFormModPdP::goToCell(int g, int row, int column) {
    if (g < 1 || g >= ModelGridCount) return;
    // The tab goes first: its handler sets grid_, row_ and column_ from the cell that was current
    // there before, and the steps below then replace them.
    PageControl1->setCurrentIndex(kEdTabOfGrid[g]);
    QTableView* view = Grids[std::size_t(g)];
    const QModelIndex at = GridModels[std::size_t(g)]->indexOf(row, column);
    view->setCurrentIndex(at);
    view->scrollTo(at);
    view->setFocus();
    // Called directly as well, since setCurrentIndex sends no signal when the cell is already the
    // current one.
    cellChosen(g, row, column);
}

// Records the place for the window and for the editor's own grid, then adapts the buttons. Row is
// a grid row, so 1 is the first one under the heading.
void TFormModPdP::cellChosen(int g, int row, int column) {
    grid_ = g;
    row_ = row;
    column_ = column;
    editor.grid(g).setCurrent(row, column);
    updateButtons();
}

// Derives the state of all the row buttons from grid_, row_ and column_. It has to run after each
// change of these or of the MfDisabled cell; doubleClicked also goes by the result to pick its
// action.
void TFormModPdP::updateButtons() {
    const int g = grid_;
    const bool fieldPage = EdIsFieldGridNumber(g);
    const bool onRow = g > 0 && row_ >= 1;
    // Not offered on the two alignment columns, so that a double click there falls through to the
    // alignment choice.
    FontButton->setEnabled(fieldPage && onRow && column_ != MfAlign1 && column_ != MfAlign2);
    DuplicateButton->setEnabled(g >= 1 && g < ModelGridCount && onRow);
    ShapeButton->setEnabled(g == ModelGridShapes && onRow && column_ <= MsY2);
    ColourButton->setEnabled(g == ModelGridShapes && onRow && (column_ == MsLineColour || column_ == MsFillColour));
    const bool fieldCommands = fieldPage && onRow;
    AlignButton->setEnabled(fieldCommands);
    // Rows of fixed texts and shapes move up when one is deleted.
    DeleteButton->setEnabled(fieldCommands || (g == ModelGridShapes && onRow));
    for (QPushButton* b : {CopyRowButton, AddRowButton, PasteButton}) b->setEnabled(fieldCommands);
    // A row is disabled when its MfDisabled text, trimmed, starts with a capital S; an empty cell
    // means active.
    const bool disabled = fieldCommands && TrimBlanks(editor.grid(g).cellText(row_, MfDisabled)).startsWith(QLatin1Char('S'));
    // One of the two shows at a time on a row of a field grid; elsewhere both are hidden.
    EnableButton->setVisible(fieldCommands && disabled);
    DisableButton->setVisible(fieldCommands && !disabled);
}

// Shows the inputs that the chosen mode uses. Clearing needs no axis and hides them all; the other
// two modes need at least one axis ticked before the button works.
void TFormModPdP::updateToolControls() {
    const int mode = ModeButtons[1]->isChecked() ? 1 : ModeButtons[2]->isChecked() ? 2 : 0;
    const bool clear = mode == 2;
    UseXBox->setVisible(!clear);
    UseYBox->setVisible(!clear);
    const bool anyAxis = UseXBox->isChecked() || UseYBox->isChecked();
    AmountXLabel->setText(mode == 1 ? QStringLiteral("riduci in % di") : QStringLiteral("trasla la X di"));
    AmountXLabel->setVisible(!clear && anyAxis);
    AmountXEdit->setVisible(!clear && anyAxis);
    // Scaling takes one percentage, typed in the X amount, for whichever axes are ticked, so the Y
    // amount appears for shifting alone.
    AmountYLabel->setVisible(mode == 0 && UseYBox->isChecked());
    AmountYEdit->setVisible(mode == 0 && UseYBox->isChecked());
    ToolButton->setText(ModelToolCaption(ModelToolMode(mode)));
    ToolButton->setEnabled(clear || anyAxis);
}

// Collects the range tool's inputs. The result may be used only when ok comes back true.
ModelToolSettings TFormModPdP::toolSettings(bool& ok) const {
    ModelToolSettings t;
    bool error = false;
    // All six fields are read, including those hidden at the moment.
    const auto read = [&error](const QLineEdit* edit) { return TextToFloat(TrimBlanks(edit->text()), 11, error); };
    t.fromX = read(FromXEdit);
    t.toX = read(ToXEdit);
    t.fromY = read(FromYEdit);
    t.toY = read(ToYEdit);
    t.amountX = read(AmountXEdit);
    t.amountY = read(AmountYEdit);
    t.useX = UseXBox->isChecked();
    t.useY = UseYBox->isChecked();
    t.mode = ModeButtons[1]->isChecked()   ? ModelToolMode::Scale
             : ModeButtons[2]->isChecked() ? ModelToolMode::Clear
                                           : ModelToolMode::Shift;
    // The Y amount only shifts.
    if (t.mode != ModelToolMode::Shift) t.amountY = 0;
    ok = !error;
    return t;
}

// Copies the controls into the editor's settings, texts trimmed. The grids need no such step, as
// typing in them changes the editor directly; a cell still open is not included, which is why
// saving and comparing call commitOpenEditors first.
void TFormModPdP::controlsToSettings() {
    PageModel& s = editor.settings;
    s.PageHeight = HeightEdit->value();
    s.PageWidth = WidthEdit->value();
    s.TopSpace = TopEdit->value();
    s.LeftSpace = LeftEdit->value();
    s.PrinterFontDelta = FontDeltaEdit->value();
    s.MultiLineWidth = MultiLineEdit->value();
    s.Annotation = TrimBlanks(AnnotationEdit->text());
    s.StretchPictures = StretchBox->isChecked();
    for (int i = 0; i < ModelPictureCount; ++i) {
        const PictureGroup& p = Pictures[std::size_t(i)];
        ModelPicture& m = s.Pictures[std::size_t(i)];
        m.Insert = p.insert->isChecked();
        m.FileName = TrimBlanks(p.name->text());
        m.x1 = p.x1->value();
        m.x2 = p.x2->value();
        m.y1 = p.y1->value();
        m.y2 = p.y2->value();
        m.CentreH = p.centreH->isChecked();
        m.CentreV = p.centreV->isChecked();
    }
    s.OwnHeaderTexts = OwnTextsButton->isChecked();
    // Table rows count from 1 and the stored texts from 0: row 1 goes to HeaderTexts[0].
    for (int r = 1; r <= ModelHeaderCount; ++r) s.HeaderTexts[std::size_t(r - 1)] = TrimBlanks(OwnTexts.cell(r, 1));
    editor.dropZeroLength = DropZeroBox->isChecked();
}

// The way back: fills the controls from the settings and overwrites what they held. Callers that
// change settings while the window is in use run controlsToSettings beforehand.
void TFormModPdP::settingsToControls() {
    const PageModel& s = editor.settings;
    HeightEdit->setValue(s.PageHeight);
    WidthEdit->setValue(s.PageWidth);
    TopEdit->setValue(s.TopSpace);
    LeftEdit->setValue(s.LeftSpace);
    FontDeltaEdit->setValue(s.PrinterFontDelta);
    MultiLineEdit->setValue(s.MultiLineWidth);
    AnnotationEdit->setText(s.Annotation);
    StretchBox->setChecked(s.StretchPictures);
    for (int i = 0; i < ModelPictureCount; ++i) {
        PictureGroup& p = Pictures[std::size_t(i)];
        const ModelPicture& m = s.Pictures[std::size_t(i)];
        p.insert->setChecked(m.Insert);
        // Set here as well, because toggled is sent only when the tick really changes.
        p.body->setVisible(m.Insert);
        p.name->setText(m.FileName);
        p.x1->setValue(m.x1);
        p.x2->setValue(m.x2);
        p.y1->setValue(m.y1);
        p.y2->setValue(m.y2);
        p.centreH->setChecked(m.CentreH);
        p.centreV->setChecked(m.CentreV);
    }
    (s.OwnHeaderTexts ? OwnTextsButton : UserLinesButton)->setChecked(true);
    for (int r = 1; r <= ModelHeaderCount; ++r) OwnTexts.setCell(r, 1, s.HeaderTexts[std::size_t(r - 1)]);
    // The texts were put into the table behind the model's back, so the view has to be told.
    OwnTextsModel->reload();
    OwnTextsView->setVisible(true);
    RefreshButton->setVisible(s.OwnHeaderTexts);
    showExtent();
}

// Shows the chosen kind of header lines in the header grid.
void TFormModPdP::showOwnTexts(bool own) {
    controlsToSettings();
    // Set after the controls are read, since that call has just stored the state of the radio
    // button; the parameter decides, whichever button was pressed.
    editor.settings.OwnHeaderTexts = own;
    RefreshButton->setVisible(own);
    editor.showHeaderTexts();
    GridModels[ModelGridHeader]->reload();
    // The captions are the texts that change here, so one column is measured again.
    fitColumn(ModelGridHeader, MfCaption);
}

void TFormModPdP::showExtent() {
    // value() gives an empty string for a line that is not in the list, so the labels are simply
    // cleared.
    const QStringList lines = editor.extentLines();
    ExtentLabel1->setText(lines.value(0));
    ExtentLabel2->setText(lines.value(1));
}

// Shows all grids again after a command that may have changed any number of rows.
void TFormModPdP::reloadGrids() {
    // Each grid keeps its current cell, and the window its current grid.
    const int grid = grid_, row = row_, column = column_;
    for (int g = 1; g < ModelGridCount; ++g) {
        ModelGridModel* model = GridModels[std::size_t(g)];
        QTableView* view = Grids[std::size_t(g)];
        const QModelIndex at = view->currentIndex();
        // Read before reload(), which resets the model and with it the current cell; -1 marks a
        // grid that had none.
        const int r = at.isValid() ? model->gridRow(at) : -1, c = at.column();
        model->reload();
        if (r >= 0) view->setCurrentIndex(model->indexOf(r, c));
    }
    grid_ = grid;
    row_ = row;
    column_ = column;
    showExtent();
    updateButtons();
    fitColumns();
}

void TFormModPdP::fitColumns() {
    for (int g = 1; g < ModelGridCount; ++g)
        for (int c = 0; c < editor.grid(g).columnCount(); ++c) fitColumn(g, c);
}

// Widens a column to its longest content plus 10 pixels, the heading included.
void TFormModPdP::fitColumn(int g, int c) {
    const QFontMetrics metrics(font());
    const int charWidth = metrics.horizontalAdvance(QLatin1Char('0'));
    const TextGrid& grid = editor.grid(g);
    // Narrow windows measure at most 10 characters of a text; the shapes' notes up to 40. A
    // number is measured whole: cut, it would show another figure.
    const bool number = !EdIsTextColumn(g, c);
    // In a window 1100 wide a text of 25 characters is measured by its first 10. If a "0" is 7
    // pixels wide, a text column then gets at most 10 * 7 + 10 = 80 pixels, even under a longer
    // heading. From a width of 1200 on, the limit is 40 characters.
    const int limit = g == ModelGridShapes ? 40 : (width() < 1200 ? 10 : 40);
    int widest = metrics.horizontalAdvance(grid.cellText(0, c));
    for (int r = 1; r < grid.rowCount(); ++r)
        widest = std::max(widest, metrics.horizontalAdvance(number ? grid.cellText(r, c) : grid.cellText(r, c).left(limit)));
    Grids[std::size_t(g)]->setColumnWidth(c, (number ? widest : std::min(widest, limit * charWidth)) + 10);
}

// Runs the editor's rule for a cell that was left and shows the result. The row is copied
// beforehand to find out which of its other cells the rule changed.
void TFormModPdP::cellEdited(int g, int row, int column, bool enter) {
    TextGrid& grid = editor.grid(g);
    QStringList before;
    for (int c = 0; c < grid.columnCount(); ++c) before << grid.cell(row, c);
    editor.cellLeft(g, row, column, enter);
    // Only the cells the rule changed are shown again: the current cell and the view stay.
    for (int c = 0; c < grid.columnCount(); ++c) {
        // The edited column is refreshed in any case: its new value was stored before the copy was
        // made, so the comparison would not notice it.
        if (c != column && grid.cell(row, c) == before.at(c)) continue;
        GridModels[std::size_t(g)]->refreshCells(row, c, c);
        fitColumn(g, c);
    }
    // The rule may have touched the MfDisabled cell, on which the choice between "Attiva" and
    // "Disattiva" depends.
    if (g == grid_ && row == row_) updateButtons();
}

// Moves the current cell of grid g to the next or previous one that can be edited. Rows here are
// those of the view, from 0 without the heading. At either end of the grid it returns and the
// current cell stays.
void TFormModPdP::moveOn(int g, int key) {
    QTableView* view = viewOf(g);
    ModelGridModel* model = modelOf(g);
    const QModelIndex at = view->currentIndex();
    if (!at.isValid()) return;
    const int columns = model->columnCount();
    const int rows = model->rowCount();
    const auto editable = [model](int r, int c) { return bool(model->flags(model->index(r, c)) & Qt::ItemIsEditable); };
    int r = at.row(), c = at.column();
    if (key == Qt::Key_Backtab) {
        // The previous cell that takes a value, over the start of the row to the row above.
        do {
            // Going back from column 0 lands on the last column of the row above, and from there
            // further left until a cell can be edited.
            if (--c < 0) {
                if (--r < 0) return;
                c = columns - 1;
            }
        } while (!editable(r, c));
    } else {
        do {
            // Within a row Tab and Enter do the same; they part at its end. Tab goes on from
            // column 0 of the next row and steps over cells that cannot be edited, while Enter
            // starts further in.
            if (++c >= columns) {
                if (++r >= rows) return;
                // Enter goes on with the length of the next row, on "Schema" with its X1, on
                // the own texts with the text.
                c = key == Qt::Key_Tab ? 0 : (g == ModelGridShapes ? int(MsX1) : g == 0 ? 1 : int(MfL1));
            }
        } while (!editable(r, c));
    }
    const QModelIndex next = model->index(r, c);
    view->setCurrentIndex(next);
    view->scrollTo(next);
}

void TFormModPdP::resizeEvent(QResizeEvent* event) {
    QuibDialog::resizeEvent(event);
    // The number of characters fitColumn measures depends on the window's width, so the columns
    // are measured anew.
    fitColumns();
    // Ten tabs of a tenth of the width each on a wide window; else they size themselves.
    const int tenth = PageControl1->width() / 10;
    QTabBar* tabs = PageControl1->tabBar();
    tabs->setUsesScrollButtons(tenth <= 78);
    tabs->setElideMode(tenth > 78 ? Qt::ElideRight : Qt::ElideNone);
    tabs->setStyleSheet(tenth > 78 ? QStringLiteral("QTabBar::tab { width: %1px; padding-left: 2px; padding-right: 2px; }")
                                         .arg(tenth - 1 - 8)
                                   : QString());
}

bool TFormModPdP::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        // Starts at 0, as the own texts share the key handling of the grids.
        for (int g = 0; g < ModelGridCount; ++g) {
            QTableView* view = viewOf(g);
            // An open cell takes its keys itself (the view's indexWidget is its editor).
            if (watched != view || view->indexWidget(view->currentIndex())) continue;
            const auto* key = static_cast<QKeyEvent*>(event);
            const QModelIndex at = view->currentIndex();
            if (!at.isValid()) return QuibDialog::eventFilter(watched, event);
            const int k = key->key();
            // Enter and Tab on a cell not open: its rule, then on as from an open cell.
            if (k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Tab || k == Qt::Key_Backtab) {
                // The own texts have no rule, and a cell that cannot be edited has nothing to
                // check; in both cases the key just moves on.
                if (g > 0 && (modelOf(g)->flags(at) & Qt::ItemIsEditable))
                    cellEdited(g, modelOf(g)->gridRow(at), at.column(), k == Qt::Key_Return || k == Qt::Key_Enter);
                moveOn(g, k);
                // Consumed, or the view would act on the key a second time.
                return true;
            }
            // A key typed on a cell that takes no value does nothing: without this the view
            // would search column 0 and jump to another row.
            const bool typed = !key->text().isEmpty() && key->text().at(0).isPrint() &&
                               !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
            // Arrow keys, which carry no printable text, and combinations with Ctrl or Alt are not
            // held back, so moving about and shortcuts keep working.
            if (typed && !(modelOf(g)->flags(at) & Qt::ItemIsEditable)) return true;
        }
    }
    // Fills in the first word of the file name that openModel left in the tool tip; a field with
    // text keeps the usual double click.
    if (watched == AnnotationEdit && event->type() == QEvent::MouseButtonDblClick && AnnotationEdit->text().isEmpty()) {
        AnnotationEdit->setText(AnnotationEdit->toolTip());
        return true;
    }
    return QuibDialog::eventFilter(watched, event);
}

// OK, "Annulla" and the close box all end here, as QDialog's accept and reject both call done.
// Unsaved changes lead to a question unless the result is Accepted, which comes after a save.
void TFormModPdP::done(int result) {
    if (result != Accepted && hasChanges()) {
        switch (AskQuestion(windowTitle(), QStringLiteral("Salvare le modifiche?"), false, true)) {
        case AnswerYes:
            // A successful confirm has already called accept and so passed through here a second
            // time with Accepted; going on would close the window twice.
            confirm();  // closes when written; a bad cell is named and the window stays on it
            return;
        case AnswerNo: break;
        // Any other answer calls off the closing, and the window stays open.
        default: return;
        }
    }
    // Kept on every way out that closes the window, also when the changes to the model are
    // dropped.
    ModelFrameFlag = FrameBox->isChecked();
    QuibDialog::done(result);
}

// Stores whatever cell is still being typed in. Without it, a click on OK could build the model
// from the old value.
void TFormModPdP::commitOpenEditors() {
    for (int g = 0; g < ModelGridCount; ++g) {
        QTableView* view = viewOf(g);
        QWidget* open = view->indexWidget(view->currentIndex());  // the editor of an open cell
        // A grid cell with its rule at once: what is compared or saved next is the cell as the
        // rule leaves it.
        if (open) static_cast<EdCellDelegate*>(view->itemDelegate())->leave(open, false);
    }
}

// Not a mere question: it stores open cells and reads the controls first, so the answer covers
// what is still being typed.
bool TFormModPdP::hasChanges() {
    commitOpenEditors();
    controlsToSettings();
    std::vector<ModelBadCell> bad;
    const PageModel now = editor.build(&bad);
    // A cell that cannot be read counts as a change. It might be missing from the built model, and
    // the window would then close without asking.
    return !bad.empty() || !(now == opened_);
}

void TFormModPdP::doubleClicked(int g, int row, int column) {
    // Has to come first: it updates the enabled state of the buttons, by which the action is
    // picked further down.
    cellChosen(g, row, column);
    if (g == ModelGridShapes && column == MsName) {
        QString name = editor.grid(g).cell(row, column);
        PickFromValueTable(QStringLiteral("Tipo Figura"), QStringLiteral("TpFigura"), name, true, true, -1, name);
        editor.grid(g).setCell(row, column, name);
        GridModels[std::size_t(g)]->refreshRow(row);
        return;
    }
    // The first enabled command wins. On MfAlign1 the font button is off and the shape and colour
    // buttons belong to another grid, so the alignment choice opens.
    if (FontButton->isEnabled())
        runFont();
    else if (ShapeButton->isEnabled())
        runShape();
    else if (ColourButton->isEnabled())
        runColour();
    else if (AlignButton->isEnabled())
        runAlign();
}

// Lets the user choose the font of the current row and writes it into its cells. A row has two
// fonts, each in four columns side by side: family, style, size and colour.
void TFormModPdP::runFont() {
    if (!EdIsFieldGridNumber(grid_) || row_ < 1) return;
    TextGrid& g = editor.grid(grid_);
    // Columns up to the first alignment belong to the first font, those after it to the second.
    const int first = column_ <= MfAlign1 ? MfFont1 : MfFont2;
    QFont initial(TrimBlanks(g.cell(row_, first)));
    const int style = TextToIntOrZero(g.cell(row_, first + 1));
    // Style codes: 1 bold, 2 italic, 3 both, 4 underlined; another number or an empty cell means
    // plain.
    initial.setBold(style == 1 || style == 3);
    initial.setItalic(style == 2 || style == 3);
    initial.setUnderline(style == 4);
    // An empty size reads as 0 and opens the choice at 6.
    initial.setPointSize(std::clamp(TextToIntOrZero(g.cell(row_, first + 2)), 6, 72));
    const auto chosen = ChooseFont(initial, QStringLiteral("Carattere"));
    if (!chosen) return;
    // Bold and italic add up, 1 + 2 = 3. Underline has a single code of its own, so a bold
    // underlined font is stored as 4 and loses the bold.
    const int code = chosen->underline() ? 4 : (chosen->bold() ? 1 : 0) + (chosen->italic() ? 2 : 0);
    g.setCell(row_, first, chosen->family());
    g.setCell(row_, first + 1, code == 0 ? QString() : QString::number(code));
    g.setCell(row_, first + 2, QString::number(std::clamp(chosen->pointSize(), 6, 72)));
    // The colour is not part of this choice: the present one is written back within its limits,
    // with 0 stored as an empty cell.
    const int colour = std::clamp(TextToIntOrZero(g.cell(row_, first + 3)), 0, kEdMaxColour);
    g.setCell(row_, first + 3, colour == 0 ? QString() : QString::number(colour));
    GridModels[std::size_t(grid_)]->refreshRow(row_);
}

// Sets the alignment of the first or second part of the row, split at the same column as the
// fonts.
void TFormModPdP::runAlign() {
    if (!EdIsFieldGridNumber(grid_) || row_ < 1) return;
    TextGrid& g = editor.grid(grid_);
    const int column = column_ <= MfAlign1 ? MfAlign1 : MfAlign2;
    int alignment = TextToIntOrZero(g.cell(row_, column));
    // The caption box is offered on grids 1 to 5. The number holds both answers: 102 is the ticked
    // box plus item 2. After "Annulla" the cell is left alone.
    if (!ChooseModelAlignment(alignment, grid_ <= 5)) return;
    g.setCell(row_, column, QString::number(alignment));
    GridModels[std::size_t(grid_)]->refreshRow(row_);
}

// The cell holds the kind as a text, so it is turned into a number for the choice and back into
// text afterwards.
void TFormModPdP::runShape() {
    if (grid_ != ModelGridShapes || row_ < 1) return;
    TextGrid& g = editor.grid(grid_);
    int kind = ShapeKindOfText(g.cell(row_, MsKind));
    if (!ChooseShapeKind(kind)) return;
    g.setCell(row_, MsKind, ShapeKindText(kind));
    GridModels[std::size_t(grid_)]->refreshRow(row_);
}

// Changes the line or the fill colour, whichever column is current; on another column there would
// be no cell to write to.
void TFormModPdP::runColour() {
    if (grid_ != ModelGridShapes || row_ < 1 || (column_ != MsLineColour && column_ != MsFillColour)) return;
    TextGrid& g = editor.grid(grid_);
    qint32 colour = std::clamp(TextToIntOrZero(g.cell(row_, column_)), 0, kEdMaxColour);
    if (!ChooseColour(colour, QStringLiteral("Colore"))) return;
    // Limited again after the choice. Unlike in runFont, a 0 is written out as "0" and not as an
    // empty cell.
    colour = std::clamp<qint32>(colour, 0, kEdMaxColour);
    g.setCell(row_, column_, QString::number(colour));
    GridModels[std::size_t(grid_)]->refreshRow(row_);
}

void TFormModPdP::runDuplicate() {
    // A duplicate that was not made leaves the grids as they are, so there is nothing to show
    // again.
    if (editor.duplicateRow(grid_, row_)) reloadGrids();
}

void TFormModPdP::runDelete() {
    editor.deleteRow(grid_, row_);
    // The current cell stays on the same row number, which in a grid whose rows move up now holds
    // the next row.
    reloadGrids();
}

// Applies the shift, scaling or clearing to the model. Values that cannot be read stop it before
// anything is touched.
void TFormModPdP::runTool() {
    bool ok = false;
    const ModelToolSettings tool = toolSettings(ok);
    if (!ok) {
        ErrorBox(QString::fromUtf8(ToolValuesError));
        return;
    }
    // The sheet settings go in before the tool runs, as all controls are refilled from them
    // afterwards.
    controlsToSettings();
    if (!editor.applyTool(tool)) {
        showRefusedCell();
        return;
    }
    settingsToControls();
    reloadGrids();
}

// Leads the user to the first cell that made the editor refuse a tool or the centring. With no
// such cell the window stays where it is.
void TFormModPdP::showRefusedCell() {
    if (editor.refusedCells.empty()) return;
    const ModelBadCell& first = editor.refusedCells.front();
    goToCell(first.grid, first.row, first.column);
}

void TFormModPdP::runCentre() {
    controlsToSettings();
    if (!editor.centre()) {
        showRefusedCell();
        return;
    }
    // Only the left space is shown anew; the other controls already agree with the settings they
    // were just read into.
    LeftEdit->setValue(editor.settings.LeftSpace);
    showExtent();
}

void TFormModPdP::runImport() {
    // The dialog looks for files with the extension of the model being edited, or the usual one
    // when the path has none.
    const QString ext = ExtOf(path_).isEmpty() ? QString::fromLatin1(PageModelExt) : ExtOf(path_);
    if (!ChooseFile(QStringLiteral("Parametri da copiare"), QStringLiteral("Copia"), QString(), ProgramFolder, ext,
                    QStringLiteral("File parametri|*.") + ext + QStringLiteral("|Tutti *.*|*.*"), QString(), false))
        return;
    // Keeps typed settings that the import does not replace, since the controls are all refilled
    // after it. The chosen file comes back in the global ChosenFileName.
    controlsToSettings();
    if (!editor.importModel(ChosenFileName)) return;
    settingsToControls();
    reloadGrids();
}

void TFormModPdP::browsePicture(int index) {
    PictureGroup& p = Pictures[std::size_t(index)];
    FileDialogRequest request;
    request.title = QStringLiteral("File Immagine da inserire");
    // Every picture the pages print.
    request.filter = QStringLiteral("Immagini|*.bmp;*.png;*.jpg;*.jpeg|File BitMap|*.bmp|PNG|*.png|JPEG|*.jpg;*.jpeg");
    request.startFolder = ProgramFolder;
    QString chosen = TrimBlanks(ChooseOpenFile(request));
    if (chosen.isEmpty()) return;
    chosen = DefaultExt(chosen, QStringLiteral("bmp"));
    // Without "Riporta percorso file" the folder is dropped: a file logo.bmp picked anywhere is
    // stored as "logo.bmp".
    p.name->setText(KeepPathBox->isChecked() ? chosen : FileNameOf(chosen));
}

// Checks and saves the model, then closes the window. On false the window stays open with
// everything typed still in it. done() calls it too, when the user wants the changes saved.
bool TFormModPdP::confirm() {
    commitOpenEditors();
    controlsToSettings();
    std::vector<ModelBadCell> bad;
    // The build lists the cells it could not read. They are all named in one message, and the
    // window goes to the first.
    const PageModel model = editor.build(&bad);
    if (!bad.empty()) {
        ErrorBox(PageModelEditor::badCellsMessage(bad));
        const ModelBadCell& first = bad.front();
        goToCell(first.grid, first.row, first.column);
        return false;
    }
    // Another program (a second copy of this one) may have saved the model since it was read.
    if (!ConfirmSaveOverChangedFile(path_, PageModelDocumentNoun)) return false;
    // SavePageModel is given just the path; the model to write is handed over in this global, so
    // it has to be set first.
    LoadedPageModel = model;
    if (!SavePageModel(path_)) return false;  // the file was named; the window stays
    // Set before accept(), which ends exec(); EditPageModel then reads it to know whether the file
    // was written.
    saved_ = true;
    accept();
    return true;
}

// --- Entry -----------------------------------------------------------------------------------

bool EditPageModel(const QString& name, const QString& extension, int x, int y) {
    // A name that is blank once its folder and outer spaces are gone gives no file to open, so it
    // is refused before the window is made.
    if (IsBlank(BareFileName(TrimBlanks(name)))) {
        ErrorBox(QString::fromLatin1(NoModelNameError));
        return false;
    }
    ModelDocumentTitle = QString::fromLatin1(DefaultModelTitle);
    const QString bare = BareFileName(TrimBlanks(name));
    // The usual extension, in capitals or not, goes through PageModelPath; a model with another
    // one is looked for in ProgramFolder.
    const QString path = extension.compare(QLatin1String(PageModelExt), Qt::CaseInsensitive) == 0
                             ? PageModelPath(bare)
                             : FileInFolderWithExt(ProgramFolder, bare, extension);
    TFormModPdP form(QApplication::activeWindow());
    if (!form.openModel(path, x, y)) return false;
    form.exec();
    // True only if the model was written: the result of exec() is not needed, as closing without
    // changes and dropping them both count as not saved.
    return form.saved();
}

}  // namespace quib
