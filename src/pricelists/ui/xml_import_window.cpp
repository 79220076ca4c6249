/*
 * Drives the import of an XML price list: the user's choices become session options, a step runs
 * on the session, and the result is painted back. One session holds the options, tables, preview
 * rows, file and error list, and the table models point straight into it, so a step changes the
 * data first and the models are reloaded afterwards. Each step starts by copying the controls into
 * the options. Buttons are shown according to the session's import state and enabled according to
 * the steps already done. During a step the session calls back into the window to move the bar and
 * keep it painting.
 */
#include "pricelists/ui/xml_import_window.h"

#include "core/colours.h"
#include "core/dialogs.h"
#include "core/paths.h"
#include "core/rounding.h"
#include "core/text.h"
#include "core/ui/grid_widgets.h"
#include "core/ui/text_grid_model.h"
#include "pricelists/price_list.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QTextBlock>
#include <QVBoxLayout>

#include <algorithm>

namespace quib {

// Points at the window that lives on the stack of ImportXmlPriceList, so it must not be kept or
// used after that call returns.
TFormImpSix* FormImpSix = nullptr;

namespace {

// Picks the columns aligned to the right. The middle test relies on the order of the column
// constants: a column added between PreviewPrice1 and PreviewSafety is treated as a number as
// well.
bool IsNumericPreviewColumn(int column) {
    return column == PreviewRowNo || column == PreviewCode || (column >= PreviewPrice1 && column <= PreviewSafety) ||
           column == PreviewLine;
}

// The units table: only the unit the articles get is edited.
class UnitsModel : public TextGridModel {
public:
    using TextGridModel::TextGridModel;
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        Qt::ItemFlags f = TextGridModel::flags(index);
        // Columns count from 0, so this is the fourth one. The flag is added to whatever the base
        // class returns; the other columns keep the base flags unchanged.
        if (index.column() == 3) f |= Qt::ItemIsEditable;
        return f;
    }
};

// Common set-up for the small tables: no row numbers, the last column filling the spare width, and
// a row height taken from the view's own font. The caller still has to set the model.
QTableView* GridView(QWidget* parent) {
    auto* view = new QTableView(parent);
    view->verticalHeader()->setVisible(false);
    view->horizontalHeader()->setStretchLastSection(true);
    SetGridRowHeight(view, GridFontRowHeight(view->font()));
    return view;
}

// Buttons join the layout in the order of the calls, so that order is their order on screen. An
// empty hint leaves the button without a tooltip.
QPushButton* XmlButton(const QString& caption, const QString& hint, QWidget* parent, QBoxLayout* layout) {
    auto* button = new QPushButton(caption, parent);
    if (!hint.isEmpty()) button->setToolTip(hint);
    layout->addWidget(button);
    return button;
}

}  // namespace

// --- Preview model -----------------------------------------------------------------------------

XmlPreviewModel::XmlPreviewModel(XmlPreviewRows* rows, QObject* parent) : QAbstractTableModel(parent), rows_(rows) {}

// Nothing happens between the two calls because the session has already changed the rows. The
// reset makes the views ask again for the row count and the cells, so call it after every change
// made to the rows outside setData.
void XmlPreviewModel::reload() {
    beginResetModel();
    endResetModel();
}

// A valid parent means the children of a cell. A flat table has none, so the answer must be 0
// there.
int XmlPreviewModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_->rowCount(); }

int XmlPreviewModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : PreviewColumnCount; }

// The edit role returns the same text as the display role, so an editor opens with what the cell
// shows instead of an empty field.
QVariant XmlPreviewModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: return rows_->cell(index.row(), index.column());
    case Qt::ToolTipRole:
        // The descriptions are longer than their columns.
        if (index.column() == PreviewShort || index.column() == PreviewFull) return rows_->cell(index.row(), index.column());
        return {};
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(
            Qt::Alignment((IsNumericPreviewColumn(index.column()) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter));
    // Rows count from 0 here, so the first, third and fifth rows are white and the ones between
    // them coloured.
    case Qt::BackgroundRole: return index.row() % 2 == 0 ? QColor(Qt::white) : Colours.HighlightRows1;
    default: return {};
    }
}

// An edit goes straight into the session's rows as plain text, without any check of numbers.
// Returning false for the row number column protects it even from callers that ignore the flags,
// such as clearCells.
bool XmlPreviewModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole || index.column() == PreviewRowNo) return false;
    rows_->setCell(index.row(), index.column(), value.toString());
    // Without this signal the view could go on showing the old text, since the rows themselves do
    // not notify anyone.
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    return true;
}

// Goes through setData so that a selection covering whole rows leaves the row numbers alone and
// each emptied cell is announced to the view.
void XmlPreviewModel::clearCells(const QModelIndexList& indexes) {
    for (const QModelIndex& index : indexes) setData(index, QString(), Qt::EditRole);
}

QVariant XmlPreviewModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Horizontal) return PreviewColumnTitle(section);
    return section + 1;
}

Qt::ItemFlags XmlPreviewModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.isValid() && index.column() != PreviewRowNo) f |= Qt::ItemIsEditable;
    return f;
}

// --- File lines model --------------------------------------------------------------------------

XmlFileLinesModel::XmlFileLinesModel(const XmlTextFile* file, QObject* parent)
    : QAbstractTableModel(parent), file_(file), texts_(400) {}

// The cache is keyed by view row, and the same row number holds other text once another file is
// loaded. It has to be emptied inside the reset, before the views ask for cells again.
void XmlFileLinesModel::reload() {
    beginResetModel();
    texts_.clear();
    endResetModel();
}

// Counts view rows, not lines of the file: one line can take several view rows. Use
// firstViewRowOfLine to get from a line to its row.
int XmlFileLinesModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : file_->viewRowCount(); }

int XmlFileLinesModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 2; }

QVariant XmlFileLinesModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    if (role == Qt::TextAlignmentRole && index.column() == 0)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
    if (role != Qt::DisplayRole) return {};
    if (index.column() == 0)
        return file_->viewRowContinues(index.row()) ? QString() : QString::number(file_->viewRowLine(index.row()));
    // Painting asks for the same rows again and again, so their texts are kept. The cache holds up
    // to 400 rows, each counting as 1, and drops the least recently used ones beyond that.
    if (const QString* text = texts_.object(index.row())) return *text;
    auto* text = new QString(file_->viewRowText(index.row()));
    // The copy is taken before the insert because the cache then owns the pointer and may delete
    // the string at any time. Reading through the pointer afterwards would not be sound.
    const QString copy = *text;
    texts_.insert(index.row(), text);
    return copy;
}

QVariant XmlFileLinesModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal) return {};
    return section == 0 ? QStringLiteral("Linea") : QStringLiteral("Testo");
}

// --- The window --------------------------------------------------------------------------------

TFormImpSix::TFormImpSix(PriceListSlot slot, QWidget* parent) : QuibDialog(QStringLiteral("FormImpSix"), parent) {
    // Stored first because the browse dialog later takes its starting folder from this slot.
    session_.slot = slot;
    // The caption names the list the articles go into, so an import never lands unnoticed.
    setWindowTitle(QStringLiteral("Importa Articoli - ") + DisplayFileName(PriceListFile[slot]));
    auto* layout = new QVBoxLayout(this);
    // All four pages and the buttons must be built before connectControls, which uses their
    // widgets without testing for null. ErrorList also has to exist before the preview page
    // installs its event filter, since eventFilter reads ErrorList first.
    Pages = new QTabWidget(this);
    PageParametri = buildParametersPage();
    PageTabelle = buildTablesPage();
    PageTest = buildTestPage();
    PageAnteprima = buildPreviewPage();
    Pages->addTab(PageParametri, QStringLiteral("Parametri"));
    Pages->addTab(PageTabelle, QStringLiteral("Tabelle (UM, Quot, ecc)"));
    Pages->addTab(PageTest, QStringLiteral("Test"));
    Pages->addTab(PageAnteprima, QStringLiteral("Anteprima"));
    layout->addWidget(Pages, 1);
    layout->addLayout(buildButtons());
    connectControls();
    // The session reports through this callback while a step is running, on the same call stack as
    // the button's click. It captures the window, so it must not outlive it.
    session_.progress = [this](qint64 done, qint64 total, int line) { progress(done, total, line); };
    resize(960, 660);
}

// Drops the callback that captures this window, and clears the global pointer only if it still
// refers to this one, so that another window's pointer is not lost.
TFormImpSix::~TFormImpSix() {
    session_.progress = nullptr;
    if (FormImpSix == this) FormImpSix = nullptr;
}

// Only creates the controls. Their values come from showOptions, so no defaults are set here. The
// page has no parent until addTab takes it over.
QWidget* TFormImpSix::buildParametersPage() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);

    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(new QLabel(QStringLiteral("Nome file Xml da importare"), page));
    Edit2_nf = new QLineEdit(page);
    fileRow->addWidget(Edit2_nf, 1);
    BrowseButton = new QPushButton(QStringLiteral("Sfoglia ..."), page);
    fileRow->addWidget(BrowseButton);
    layout->addLayout(fileRow);

    auto* columns = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    columns->addLayout(left, 1);
    columns->addLayout(right, 1);
    layout->addLayout(columns);

    RadioGroup_Cat = new QGroupBox(QStringLiteral(" Come gestire le Categorie e le Sub-categorie "), page);
    auto* catBox = new QVBoxLayout(RadioGroup_Cat);
    // The position in this array is the value readOptions stores in options.categories, so
    // changing the order of the texts would change what a choice means.
    const std::array<QString, 3> categoryTexts = {QStringLiteral("Non gestire"),
                                                  QStringLiteral("Importare solo le categorie da Test"),
                                                  QStringLiteral("Importare le categorie da Tabella e le sub da Test")};
    auto* categoryGroup = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        CategoryButtons[std::size_t(i)] = new QRadioButton(categoryTexts[std::size_t(i)], RadioGroup_Cat);
        categoryGroup->addButton(CategoryButtons[std::size_t(i)], i);
        catBox->addWidget(CategoryButtons[std::size_t(i)]);
    }
    left->addWidget(RadioGroup_Cat);

    RadioGroup1 = new QGroupBox(QStringLiteral(" Tipo di codice alfanumerico da associare alle categorie "), page);
    auto* codeBox = new QVBoxLayout(RadioGroup1);
    auto* codeGroup = new QButtonGroup(this);
    CodeTypeButtons[0] = new QRadioButton(QStringLiteral("senza punti es. \"AT\""), RadioGroup1);
    CodeTypeButtons[1] = new QRadioButton(QStringLiteral("con un solo punto es. \"AT.10\""), RadioGroup1);
    for (int i = 0; i < 2; ++i) {
        codeGroup->addButton(CodeTypeButtons[std::size_t(i)], i);
        codeBox->addWidget(CodeTypeButtons[std::size_t(i)]);
    }
    left->addWidget(RadioGroup1);

    auto* form = new QFormLayout;
    SpinEdit_MaxRighe = new QSpinBox(page);
    // The spin box forces values into this range. An option of 0 would be shown as 1, and the next
    // readOptions would write 1 back into the session.
    SpinEdit_MaxRighe->setRange(1, 99999);
    form->addRow(QStringLiteral("Max numero di sotto-voci"), SpinEdit_MaxRighe);
    left->addLayout(form);
    CheckBox_AggCodNum = new QCheckBox(QStringLiteral("Inserire un numero progressivo sul Codice Numerico"), page);
    left->addWidget(CheckBox_AggCodNum);
    CheckBox_Sic = new QCheckBox(QStringLiteral("Valore della Sicurezza espressa in euro?"), page);
    left->addWidget(CheckBox_Sic);
    left->addStretch();

    CheckBox_GestLingue = new QCheckBox(QStringLiteral("Elenco prezzi in diverse lingue"), page);
    right->addWidget(CheckBox_GestLingue);
    LanguageGroup = new QGroupBox(QStringLiteral(" Lingua "), page);
    auto* languageBox = new QVBoxLayout(LanguageGroup);
    languageBox->addWidget(new QLabel(QStringLiteral("Lingue rilevate nel prezzario"), LanguageGroup));
    Edit_ElLing = new QLineEdit(LanguageGroup);
    // Filled by showOptions with the languages the session reports; the user types only the
    // language to import, in the field below.
    Edit_ElLing->setReadOnly(true);
    languageBox->addWidget(Edit_ElLing);
    languageBox->addWidget(
        new QLabel(QStringLiteral("Verranno importate le descrizioni relative alla lingua:"), LanguageGroup));
    Edit_LingImp = new QLineEdit(LanguageGroup);
    languageBox->addWidget(Edit_LingImp);
    right->addWidget(LanguageGroup);

    CheckBox_TpXsd = new QCheckBox(QStringLiteral("Tipo XSD"), page);
    right->addWidget(CheckBox_TpXsd);
    RadioGroup_xsd = new QGroupBox(QStringLiteral(" Tipo XSD  "), page);
    auto* xsdBox = new QHBoxLayout(RadioGroup_xsd);
    auto* xsdGroup = new QButtonGroup(this);
    DialectButtons[0] = new QRadioButton(QStringLiteral("Six"), RadioGroup_xsd);
    DialectButtons[1] = new QRadioButton(QStringLiteral("Liguria"), RadioGroup_xsd);
    for (int i = 0; i < 2; ++i) {
        xsdGroup->addButton(DialectButtons[std::size_t(i)], i);
        xsdBox->addWidget(DialectButtons[std::size_t(i)]);
    }
    right->addWidget(RadioGroup_xsd);
    right->addStretch();

    InitialPartLabel = new QLabel(page);
    layout->addWidget(InitialPartLabel);
    layout->addStretch();
    return page;
}

QWidget* TFormImpSix::buildTablesPage() {
    auto* page = new QWidget;
    auto* layout = new QHBoxLayout(page);
    auto* tables = new QVBoxLayout;
    layout->addLayout(tables, 1);
    // The view and the box are passed by reference, so the call fills the window's own members.
    // The index chooses both the session's grid and the place in tableModels_: 0 units, 1
    // categories, 2 groups, 3 quotations, the same order as in updateTableGroups.
    auto group = [&](const QString& caption, QTableView*& view, QGroupBox*& box, int index, bool units) {
        box = new QGroupBox(caption, page);
        auto* boxLayout = new QVBoxLayout(box);
        view = GridView(box);
        TextGrid* grid = index == 0   ? &session_.tables.units
                         : index == 1 ? &session_.tables.categories
                         : index == 2 ? &session_.tables.groups
                                      : &session_.tables.quotations;
        TextGridModel* model = units ? new UnitsModel(grid, this) : new TextGridModel(grid, this);
        model->setStripedRows(true);
        tableModels_[std::size_t(index)] = model;
        view->setModel(model);
        boxLayout->addWidget(view);
        // The visible groups share the page's height equally.
        tables->addWidget(box, 1);
    };
    group(QStringLiteral(" U.M. "), StringGrid_UM, UnitsGroup, 0, true);
    group(QStringLiteral(" Categorie "), StringGrid_Cat, CategoriesGroup, 1, false);
    group(QStringLiteral(" Gruppi "), StringGrid_Grp, GroupsGroup, 2, false);
    // The quotation lists and the choice of the lists that become the three prices.
    auto* quotationRow = new QHBoxLayout;
    // Built apart from the other tables because it shares its row with the price fields, and the
    // whole row keeps its place even when there are no quotations.
    QuotationsGroup = new QGroupBox(QStringLiteral(" Lista Quotazione  "), page);
    auto* qBox = new QVBoxLayout(QuotationsGroup);
    StringGrid_Qtz = GridView(QuotationsGroup);
    tableModels_[3] = new TextGridModel(&session_.tables.quotations, this);
    tableModels_[3]->setStripedRows(true);
    StringGrid_Qtz->setModel(tableModels_[3]);
    StringGrid_Qtz->setEditTriggers(QAbstractItemView::NoEditTriggers);
    qBox->addWidget(StringGrid_Qtz);
    quotationRow->addWidget(QuotationsGroup, 1);
    PricesGroup = new QGroupBox(QStringLiteral(" Associa ai prezzi "), page);
    auto* pricesForm = new QFormLayout(PricesGroup);
    Edit_Prz1 = new QLineEdit(PricesGroup);
    Edit_Prz2 = new QLineEdit(PricesGroup);
    Edit_Prz3 = new QLineEdit(PricesGroup);
    pricesForm->addRow(QStringLiteral("1°  "), Edit_Prz1);
    pricesForm->addRow(QStringLiteral("2°  "), Edit_Prz2);
    pricesForm->addRow(QStringLiteral("3°  "), Edit_Prz3);
    quotationRow->addWidget(PricesGroup);
    auto* quotationHolder = new QWidget(page);
    quotationHolder->setLayout(quotationRow);
    // Without margins the row lines up with the groups above it, which sit directly in the page's
    // layout.
    quotationRow->setContentsMargins(0, 0, 0, 0);
    tables->addWidget(quotationHolder, 1);
    return page;
}

QWidget* TFormImpSix::buildTestPage() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* splitter = new QSplitter(Qt::Vertical, page);
    auto* top = new QSplitter(Qt::Horizontal, splitter);
    ErrorList = new QPlainTextEdit(top);
    ErrorList->setReadOnly(true);
    ErrorList->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Mouse events of a text edit arrive at its viewport, not at the widget itself, so the filter
    // has to be installed there to see the double click.
    ErrorList->viewport()->installEventFilter(this);
    ErrorList->setToolTip(QStringLiteral("Doppio clic su un errore: la sua linea nel file"));
    StringGrid_Aus = GridView(top);
    categoryModel_ = new TextGridModel(&session_.tables.categoryGrid, this);
    categoryModel_->setStripedRows(true);
    StringGrid_Aus->setModel(categoryModel_);
    StringGrid_Aus->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Adding the two explicitly fixes their places, errors at 0 and category grid at 1, which the
    // stretch factors below refer to. Spare width is shared 3 to 2.
    top->addWidget(ErrorList);
    top->addWidget(StringGrid_Aus);
    top->setStretchFactor(0, 3);
    top->setStretchFactor(1, 2);
    auto* bottom = new QWidget(splitter);
    auto* bottomLayout = new QVBoxLayout(bottom);
    bottomLayout->setContentsMargins(0, 0, 0, 0);
    FileNameLabel = new QLabel(bottom);
    bottomLayout->addWidget(FileNameLabel);
    FileView = new QTableView(bottom);
    fileModel_ = new XmlFileLinesModel(&session_.file, this);
    FileView->setModel(fileModel_);
    FileView->verticalHeader()->setVisible(false);
    // With fixed rows of one height the view does not measure the contents of each row, which
    // would mean reading the whole file through the model.
    FileView->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    FileView->verticalHeader()->setDefaultSectionSize(GridFontRowHeight(FileView->font()));
    FileView->horizontalHeader()->setStretchLastSection(true);
    FileView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FileView->setSelectionBehavior(QAbstractItemView::SelectRows);
    FileView->setWordWrap(false);
    FileView->setColumnWidth(0, 80);
    bottomLayout->addWidget(FileView, 1);
    splitter->addWidget(top);
    splitter->addWidget(bottom);
    layout->addWidget(splitter);
    return page;
}

QWidget* TFormImpSix::buildPreviewPage() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    StringGrid_Ant = new QTableView(page);
    previewModel_ = new XmlPreviewModel(&session_.preview, this);
    StringGrid_Ant->setModel(previewModel_);
    StringGrid_Ant->verticalHeader()->setVisible(false);
    StringGrid_Ant->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    StringGrid_Ant->verticalHeader()->setDefaultSectionSize(GridFontRowHeight(StringGrid_Ant->font()));
    StringGrid_Ant->setWordWrap(false);
    // Key presses go to the view itself, unlike mouse events, so this filter is on the view and
    // not on its viewport.
    StringGrid_Ant->installEventFilter(this);
    // One width per preview column, in the order of the column constants. A column added without a
    // width here would get 0. The widths can be set only after the model, since the header has no
    // sections before it.
    const std::array<int, PreviewColumnCount> widths = {50, 70, 110, 220, 320, 50, 80, 80, 80, 45, 65, 65, 60, 60, 20, 60};
    for (int c = 0; c < PreviewColumnCount; ++c) StringGrid_Ant->setColumnWidth(c, widths[std::size_t(c)]);
    layout->addWidget(StringGrid_Ant);
    return page;
}

QLayout* TFormImpSix::buildButtons() {
    auto* outer = new QVBoxLayout;
    auto* status = new QHBoxLayout;
    LinesLabel = new QLabel(this);
    // Reserves room for the longest expected counter, so that the bar beside it does not shift
    // while the numbers grow during a check.
    LinesLabel->setMinimumWidth(LinesLabel->fontMetrics().horizontalAdvance(QStringLiteral("Linee 9.999.999 / 9.999.999")));
    status->addWidget(LinesLabel);
    ProgressBar = new QProgressBar(this);
    ProgressBar->setRange(0, 100);
    status->addWidget(ProgressBar, 1);
    WarningLabel = new QLabel(this);
    WarningLabel->setStyleSheet(QStringLiteral("color: #c00000;"));
    status->addWidget(WarningLabel);
    outer->addLayout(status);
    auto* buttons = new QHBoxLayout;
    ReadTablesButton = XmlButton(QStringLiteral("Leggi Tabelle"), QStringLiteral("Legge il file e crea le tabelle"), this,
                              buttons);
    CheckButton = XmlButton(QStringLiteral("Controlla"), QString(), this, buttons);
    ImportButton = XmlButton(QStringLiteral("Importa"),
                          QStringLiteral("Importa tutto l'elenco prezzi visualizzato nell'anteprima"), this, buttons);
    ReenableButton = XmlButton(QStringLiteral("Riattiva"), QStringLiteral("Riattiva i tasti a sinistra"), this, buttons);
    buttons->addStretch();
    ResetButton = XmlButton(QStringLiteral("Azzera"),
                         QStringLiteral("Azzera il tutto per consentire una nuova importazione "), this, buttons);
    CloseButton = XmlButton(QStringLiteral("Chiudi"), QString(), this, buttons);
    // Push buttons in a dialog are automatic default buttons, so Enter typed in a field could
    // otherwise start one of these steps or close the window.
    for (QPushButton* b : {ReadTablesButton, CheckButton, ImportButton, ReenableButton, ResetButton, CloseButton})
        b->setAutoDefault(false);
    outer->addLayout(buttons);
    return outer;
}

// The file name and the two check boxes only refresh what is shown or enabled. Their values reach
// the session later, when a step calls readOptions.
void TFormImpSix::connectControls() {
    connect(ReadTablesButton, &QPushButton::clicked, this, [this] { ReadTables(); });
    connect(CheckButton, &QPushButton::clicked, this, [this] { CheckArticles(); });
    connect(ImportButton, &QPushButton::clicked, this, [this] { ImportArticles(); });
    connect(ReenableButton, &QPushButton::clicked, this, [this] { ReenableSteps(); });
    connect(ResetButton, &QPushButton::clicked, this, [this] { ResetWindow(); });
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(BrowseButton, &QPushButton::clicked, this, [this] { browse(); });
    connect(Edit2_nf, &QLineEdit::textChanged, this, [this] { UpdateXmlButtons(); });
    connect(CheckBox_GestLingue, &QCheckBox::toggled, this, [this] { UpdateXmlButtons(); });
    connect(CheckBox_TpXsd, &QCheckBox::toggled, this, [this] { UpdateXmlButtons(); });
    // A double click on a quotation list makes it the list of the first price.
    connect(StringGrid_Qtz, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        // The price fields are locked once the import button is showing, and a double click must
        // respect that lock as well.
        if (!PricesGroup->isEnabled() || !index.isValid()) return;
        // Row 0 of the grid holds the headings, which the view does not count as a row: a double
        // click on view row 2 reads grid row 3.
        Edit_Prz1->setText(session_.tables.quotations.cell(index.row() + 1, 1));
    });
}

// Copies every control into the session's options. Each of the three steps calls it first, so what
// stands in the controls wins over what the session held.
void TFormImpSix::readOptions() {
    XmlImportOptions& o = session_.options;
    o.fileName = Edit2_nf->text();
    // If none of the buttons is checked, the category choice already in the options is kept.
    for (int i = 0; i < 3; ++i)
        if (CategoryButtons[std::size_t(i)]->isChecked()) o.categories = i;
    o.languages = CheckBox_GestLingue->isChecked();
    o.languagesFound = Edit_ElLing->text();
    o.language = Edit_LingImp->text();
    o.codeType = CodeTypeButtons[0]->isChecked() ? CodeWithoutPoints : CodeWithOnePoint;
    o.maxSubRows = SpinEdit_MaxRighe->value();
    o.progressiveCode = CheckBox_AggCodNum->isChecked();
    o.dialectChosen = CheckBox_TpXsd->isChecked();
    o.dialect = DialectButtons[1]->isChecked() ? DialectLiguria : DialectSix;
    o.safetyInEuro = CheckBox_Sic->isChecked();
    o.priceLists = {Edit_Prz1->text(), Edit_Prz2->text(), Edit_Prz3->text()};
}

// The reverse of readOptions. Changing the file name or the check boxes emits their signals, so
// UpdateXmlButtons can run in the middle of this method, while later controls still show old
// values.
void TFormImpSix::showOptions() {
    const XmlImportOptions& o = session_.options;
    Edit2_nf->setText(o.fileName);
    // A value outside 0 to 2 is brought to the nearest choice, so 5 checks the third button
    // instead of reading past the array.
    CategoryButtons[std::size_t(std::clamp(o.categories, 0, 2))]->setChecked(true);
    CheckBox_GestLingue->setChecked(o.languages);
    Edit_ElLing->setText(o.languagesFound);
    Edit_LingImp->setText(o.language);
    CodeTypeButtons[std::size_t(o.codeType == CodeWithoutPoints ? 0 : 1)]->setChecked(true);
    SpinEdit_MaxRighe->setValue(o.maxSubRows);
    CheckBox_AggCodNum->setChecked(o.progressiveCode);
    CheckBox_TpXsd->setChecked(o.dialectChosen);
    DialectButtons[std::size_t(o.dialect == DialectLiguria ? 1 : 0)]->setChecked(true);
    CheckBox_Sic->setChecked(o.safetyInEuro);
    Edit_Prz1->setText(o.priceLists[0]);
    Edit_Prz2->setText(o.priceLists[1]);
    Edit_Prz3->setText(o.priceLists[2]);
}

// The session is reset first, since everything after it only displays the session. The constructor
// does not fill the controls, so this must also run once before the window opens.
void TFormImpSix::ResetWindow() {
    ResetXmlImport(session_);
    showOptions();
    showResults();
    ProgressBar->setValue(0);
    ProgressBar->setVisible(true);
    barPosition_ = 0;
    // Enabling comes before UpdateXmlButtons on purpose: with no file name, that method disables
    // the check and import buttons again.
    for (QPushButton* b : {ReadTablesButton, CheckButton, ImportButton}) b->setEnabled(true);
    // Must follow showResults, which puts the session's status text into this label.
    LinesLabel->clear();
    WarningLabel->setText(session_.warningText);
    UpdateXmlButtons();
}

// Repaints everything that depends on the session except the option controls, which are the task
// of showOptions. The status text replaces the running line counter left by progress.
void TFormImpSix::showResults() {
    for (TextGridModel* m : tableModels_) m->reload();
    categoryModel_->reload();
    previewModel_->reload();
    fileModel_->reload();
    ErrorList->setPlainText(session_.errorLines.join(QLatin1Char('\n')));
    FileNameLabel->setText(session_.file.isLoaded() ? session_.file.path() : QString());
    InitialPartLabel->setText(session_.initialPartText);
    LinesLabel->setText(session_.statusText);
    updateTableGroups();
}

// Hides the tables that came out empty, so the remaining ones share the height, and then fits the
// first three columns to their contents.
void TFormImpSix::updateTableGroups() {
    const std::array<QGroupBox*, 4> groups = {UnitsGroup, CategoriesGroup, GroupsGroup, QuotationsGroup};
    const std::array<const TextGrid*, 4> grids = {&session_.tables.units, &session_.tables.categories,
                                                  &session_.tables.groups, &session_.tables.quotations};
    for (std::size_t i = 0; i < groups.size(); ++i) {
        // The quotation group stays: the lists of the prices are chosen beside it.
        groups[i]->setVisible(i == 3 || TableRows(*grids[i]) > 0);
        QTableView* view = i == 0 ? StringGrid_UM : i == 1 ? StringGrid_Cat : i == 2 ? StringGrid_Grp : StringGrid_Qtz;
        // Columns as wide as their texts (the first 120 characters of at most 300 rows).
        const QFontMetrics metrics(view->font());
        const QFontMetrics heading(view->horizontalHeader()->font());
        for (int c = 0; c < 3; ++c) {
            // Row 0 is the heading. A heading 150 pixels wide asks for 174, a cell text 200 pixels
            // wide asks for 212, and the larger one wins.
            int width = heading.horizontalAdvance(grids[i]->cell(0, c)) + 24;
            // 301 is the heading plus 300 rows. The limit keeps long tables from holding up the
            // window while their texts are measured.
            const int rows = std::min(grids[i]->rowCount(), 301);
            for (int r = 1; r < rows; ++r)
                width = std::max(width, metrics.horizontalAdvance(grids[i]->cell(r, c).left(120)) + 12);
            view->setColumnWidth(c, width);
        }
    }
}

// The state decides which steps can be seen: below 1 only the reading of the tables, from 1 also
// the check, from 2 also the import. Whether a visible step can be pressed is set by the step
// methods. Run it after each change of state, file name or enabled buttons.
void TFormImpSix::UpdateXmlButtons() {
    const bool named = !TrimBlanks(Edit2_nf->text()).isEmpty();
    const int state = session_.XmlImportState;
    ReadTablesButton->setVisible(named);
    CheckButton->setVisible(state >= 1);
    ImportButton->setVisible(state >= 2);
    // Offered as soon as there may be a disabled step to open again.
    ReenableButton->setVisible(CheckButton->isVisible() || !ReadTablesButton->isEnabled());
    LanguageGroup->setVisible(CheckBox_GestLingue->isChecked());
    RadioGroup_xsd->setVisible(CheckBox_TpXsd->isChecked());
    // The two choices take turns: prices can be assigned until the import button shows, and
    // categories chosen only from then on. In Qt a widget counts as visible only if its window is
    // too, so during the reset before opening these tests give false.
    RadioGroup_Cat->setEnabled(ImportButton->isVisible());
    PricesGroup->setEnabled(!ImportButton->isVisible());
    // Typing a name again does not undo this. The two buttons come back through a successful
    // ReadTables or through ReenableSteps.
    if (!named) {
        CheckButton->setEnabled(false);
        ImportButton->setEnabled(false);
    }
}

// Resets the bar and its remembered position together. If barPosition_ kept the 100 of the
// previous step, the bar would stand still until the new step reached its end.
void TFormImpSix::startProgress() {
    ProgressBar->setVisible(true);
    ProgressBar->setValue(0);
    barPosition_ = 0;
    paintTimer_.start();
}

void TFormImpSix::progress(qint64 done, qint64 total, qint64 line) {
    // 450 of 1000 gives 45. A total of 0 gives 0 instead of a division by zero, and the clamp
    // keeps a count beyond the total at 100.
    const int percent = total > 0 ? int(std::clamp<qint64>(done * 100 / total, 0, 100)) : 0;
    // The bar moves only in jumps of at least 4 points, so from 0 it next moves at 4 or more; 100
    // is let through whatever the last jump was.
    if (percent > barPosition_ + 3 || percent == 100) {
        barPosition_ = percent;
        ProgressBar->setValue(percent);
    }
    // The counter is shown only during the check, when readingLines_ is set. A negative line means
    // there is no line to show.
    if (line >= 0 && readingLines_)
        LinesLabel->setText(QStringLiteral("Linee ") + XmlLineCountText(line) + QStringLiteral(" / ") +
                            XmlLineCountText(session_.file.lineCount()));
    // The window keeps painting through a long file; what the user types waits.
    if (!paintTimer_.isValid() || paintTimer_.elapsed() >= 40) {
        // Leaving user input in the queue also prevents a click from starting a second step on the
        // session while this one is still running. The 40 ms gap keeps the repainting from slowing
        // the work down.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        paintTimer_.restart();
    }
}

// First step. On success it closes itself and opens the check and the import, though these appear
// only when the session's state allows it.
void TFormImpSix::ReadTables() {
    readOptions();
    startProgress();
    readingLines_ = false;
    const bool read = RunReadTables(session_);
    readingLines_ = false;
    // After a failure the errors and the status are shown, but the page, the options and the
    // enabled buttons stay as they were, so the user can correct the name and try again.
    if (!read) {
        showResults();
        return;
    }
    ProgressBar->setValue(100);
    // The step works on the session and may change its options. Without this refresh the next
    // readOptions would overwrite them with the old contents of the controls.
    showOptions();
    showResults();
    // Errors come first, then the parameters if the session asks for them, otherwise the tables.
    Pages->setCurrentWidget(session_.errorCount > 0 ? PageTest : session_.showParameters ? PageParametri : PageTabelle);
    ReadTablesButton->setEnabled(false);
    CheckButton->setEnabled(true);
    ImportButton->setEnabled(true);
    UpdateXmlButtons();
}

// Second step: reads the articles into the preview. It can be run again only after "Riattiva",
// "Azzera" or a new reading of the tables.
void TFormImpSix::CheckArticles() {
    readOptions();
    startProgress();
    // Set before the run so that progress shows the line counter, and cleared right after it,
    // whether or not the run succeeds.
    readingLines_ = true;
    Pages->setCurrentWidget(PageAnteprima);
    const bool read = RunXmlCheck(session_);
    readingLines_ = false;
    ProgressBar->setValue(100);
    showOptions();
    showResults();
    // A failed check leaves its button enabled, so it can be repeated at once.
    if (!read) return;
    if (session_.errorCount > 0) Pages->setCurrentWidget(PageTest);
    CheckButton->setEnabled(false);
    UpdateXmlButtons();
}

// Last step: hands the session, with the preview as the user edited it, to the import. The button
// is then disabled so that a second click does not import the same articles again; "Riattiva"
// allows it deliberately.
void TFormImpSix::ImportArticles() {
    readOptions();
    startProgress();
    readingLines_ = false;
    RunXmlImport(session_);
    ProgressBar->setValue(100);
    showResults();
    ImportButton->setEnabled(false);
    UpdateXmlButtons();
}

// Only opens the buttons again. The session keeps its tables, preview and state, unlike with
// ResetWindow.
void TFormImpSix::ReenableSteps() {
    for (QPushButton* b : {ReadTablesButton, CheckButton, ImportButton}) b->setEnabled(true);
    UpdateXmlButtons();
}

void TFormImpSix::ShowFileLine(qint64 line) {
    if (!session_.file.isLoaded()) return;
    Pages->setCurrentWidget(PageTest);
    // A long line can cover several view rows, so the jump goes to its first one. Column 1 is the
    // text; the view selects whole rows anyway.
    const QModelIndex index = fileModel_->index(session_.file.firstViewRowOfLine(line), 1);
    FileView->setCurrentIndex(index);
    FileView->scrollTo(index, QAbstractItemView::PositionAtCenter);
}

void TFormImpSix::browse() {
    FileDialogRequest request;
    request.title = QStringLiteral("Nome File Xml da importare");
    request.filter = QStringLiteral("File Xml   (*.xml)|*.xml|Tutti   (*.*)|*.*");
    // The search starts in the folder of the price list that receives the articles.
    request.startFolder = FolderOfFile(PriceListPath(session_.slot));
    const QString chosen = ChooseOpenFile(request);
    // A cancelled dialog gives an empty name and leaves the field alone. Setting the text triggers
    // textChanged, which updates the buttons.
    if (!chosen.isEmpty()) Edit2_nf->setText(chosen);
}

bool TFormImpSix::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ErrorList->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        // The line of the error double-clicked, shown in the file.
        static const QRegularExpression linea(QStringLiteral("linea=(\\d+)"));
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        const QRegularExpressionMatch m = linea.match(ErrorList->cursorForPosition(at).block().text());
        if (m.hasMatch()) {
            ShowFileLine(m.captured(1).toLongLong());
            return true;
        }
    }
    // Applies when the table itself has the focus. While a cell is being edited its editor gets
    // the key, so Delete removes a character and not the selected cells.
    if (watched == StringGrid_Ant && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete && StringGrid_Ant->selectionModel()) {
        previewModel_->clearCells(StringGrid_Ant->selectionModel()->selectedIndexes());
        return true;
    }
    return QuibDialog::eventFilter(watched, event);
}

// The window lives on the stack and exec returns only when it closes, so the whole import happens
// inside this call. The global pointer is set before the reset and cleared before the window goes
// away, so it does not point at a destroyed object.
void ImportXmlPriceList(PriceListSlot slot, QWidget* parent) {
    TFormImpSix window(slot, parent);
    FormImpSix = &window;
    window.ResetWindow();
    window.Pages->setCurrentWidget(window.PageParametri);
    window.exec();
    FormImpSix = nullptr;
}

}  // namespace quib
