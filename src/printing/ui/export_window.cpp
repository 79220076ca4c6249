/*
 * Shows ExportTable for editing on the first of four pages, gathers the export settings from the
 * others and writes the file. ShowExportDialog runs prepare, the modal loop and finish in that
 * order, on one window kept between runs. prepare rebuilds the field rows for the current table;
 * settings() reads the controls into an ExportSettings and showSettings puts one back, with shown_
 * carried between them. The grid model edits the global table in place, so cell edits and column
 * moves reach the exported data. updateControls works out again what is visible or enabled after a
 * change.
 */
#include "printing/ui/export_window.h"

#include "core/colours.h"
#include "core/file_dialogs.h"
#include "core/last_session.h"
#include "core/paths.h"
#include "core/text.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace quib {

// The one window, made by the first ShowExportDialog and used again later; null before that and
// after its destruction.
TFormExpoSt* FormExpoSt = nullptr;

// The export table in the grid of page "Testo": every row, the head rows shaded.
class ExportTableModel : public QAbstractTableModel {
public:
    explicit ExportTableModel(QObject* parent) : QAbstractTableModel(parent) {}
    // The model holds no copy of the cells. When ExportTable is replaced or changes size outside
    // setData, this reset is what makes the view ask again for counts and contents.
    void reload() {
        beginResetModel();
        endResetModel();
    }
    int rowCount(const QModelIndex& parent = QModelIndex()) const override {
        // A table has no child rows: a valid parent is a cell, and answering with the row count
        // there would describe a tree.
        return parent.isValid() ? 0 : ExportTable.rowCount();
    }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override {
        return parent.isValid() ? 0 : ExportTable.columnCount();
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid()) return {};
        if (role == Qt::DisplayRole || role == Qt::EditRole) return ExportTable.cell(index.row(), index.column());
        if (role == Qt::BackgroundRole && index.row() < ExportTable.fixedRows) return QColor(Colours.Table1);
        return {};
    }
    // An edit goes straight into ExportTable, so it is kept even if the window is then closed
    // without exporting.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override {
        if (!index.isValid() || role != Qt::EditRole) return false;
        ExportTable.setCell(index.row(), index.column(), value.toString());
        emit dataChanged(index, index);
        return true;
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable : Qt::NoItemFlags;
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (role != Qt::DisplayRole) return {};
        // Columns count from 1 and rows from 0: with one head row, that row is numbered 0 and the
        // first data row 1.
        return QString::number(section + (orientation == Qt::Horizontal ? 1 : 0));
    }
};

namespace {

// The position in this list is the radio button's id and the value kept in
// ExportSettings::Delimiter, so reordering the captions changes what stored settings mean. The
// list must fill all ExportDelimiterItems places, as a missing caption would be a null pointer.
const char* const ExportDelimiterCaptions[ExportDelimiterItems] = {
    "niente", ", virgola", "  tabulazione", "; punto e virgola", ": due punti", "; csv",
    "$ dollaro", "# cancelletto", "@ chiocciola", "|  barra", "* asterisco", "Altro"};

QGroupBox* RadioGroup(QWidget* parent, const QString& caption, const QStringList& items, QButtonGroup*& group,
                      int columns) {
    auto* box = new QGroupBox(caption, parent);
    auto* layout = new QGridLayout(box);
    group = new QButtonGroup(box);
    // Rounded up so that the last column may be short: 12 delimiters in 3 columns give (12 + 2) /
    // 3 = 4 rows, and item 4 starts the second column.
    const int rows = (int(items.size()) + columns - 1) / columns;
    for (int i = 0; i < items.size(); ++i) {
        auto* button = new QRadioButton(items.at(i), box);
        group->addButton(button, i);
        layout->addWidget(button, i % rows, i / rows);
    }
    return box;
}

// An id without a button leaves the present choice as it is. Checking a button this way does not
// emit idClicked, so callers must run layoutChanged or updateControls themselves.
void Check(QButtonGroup* group, int id) {
    if (QAbstractButton* button = group->button(id)) button->setChecked(true);
}

}  // namespace

TFormExpoSt::TFormExpoSt(QWidget* parent) : QuibDialog(QStringLiteral("FormExpoSt"), parent) {
    SetCaption(this, QStringLiteral("Esporta dati"));
    setHelpPage(QString::fromLatin1(ExportHelpPage));
    resize(760, 520);
    auto* layout = new QVBoxLayout(this);
    PageControl1 = new QTabWidget(this);
    PageControl1->addTab(buildTextPage(), QStringLiteral("Testo"));
    PageControl1->addTab(buildDelimiterPage(), QStringLiteral("Delimitatore"));
    PageControl1->addTab(buildFieldsPage(), QStringLiteral("Campi"));
    PageControl1->addTab(buildFilePage(), QStringLiteral("File"));
    layout->addWidget(PageControl1, 1);

    auto* buttons = new QHBoxLayout;
    BackButton = new QPushButton(QStringLiteral("Indietro"), this);
    NextButton = new QPushButton(QStringLiteral("Avanti"), this);
    ExportButton = new QPushButton(QStringLiteral("Esporta"), this);
    CloseButton = new QPushButton(QStringLiteral("Chiudi"), this);
    HelpButton = helpButton();
    HelpButton->setText(QStringLiteral("Help"));
    // The help button comes from the base class; lifting any width limits lets the row size it
    // like its neighbours.
    HelpButton->setMinimumWidth(0);
    HelpButton->setMaximumWidth(QWIDGETSIZE_MAX);
    buttons->addStretch(1);
    for (QPushButton* b : {BackButton, NextButton, ExportButton, CloseButton, HelpButton}) {
        // With auto-default off, Enter in one of the edit fields does not press a button of this
        // row.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);

    connect(BackButton, &QPushButton::clicked, this, [this] { goToPage(PageControl1->currentIndex() - 1); });
    connect(NextButton, &QPushButton::clicked, this, [this] { goToPage(PageControl1->currentIndex() + 1); });
    connect(ExportButton, &QPushButton::clicked, this, [this] { exportData(); });
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::reject);
    // Connected only now because adding the first tab already emits currentChanged, and
    // updateControls needs the buttons made above.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] { updateControls(); });
    // Gives shown_ and the controls a common starting state, since prepare begins by reading
    // settings() back from them. It needs all four pages and the button row to exist.
    showSettings(ExportSettings());
}

TFormExpoSt::~TFormExpoSt() {
    // The window can be deleted along with its parent; clearing the pointer makes the next
    // ShowExportDialog build a new one.
    if (FormExpoSt == this) FormExpoSt = nullptr;
}

QWidget* TFormExpoSt::buildTextPage() {
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    StringGrid1 = new QTableView(page);
    model_ = new ExportTableModel(this);
    StringGrid1->setModel(model_);
    StringGrid1->horizontalHeader()->setSectionsMovable(true);
    StringGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    StringGrid1->verticalHeader()->setDefaultSectionSize(20);
    connect(StringGrid1->horizontalHeader(), &QHeaderView::sectionMoved, this, &TFormExpoSt::columnMoved);
    layout->addWidget(StringGrid1);
    return page;
}

QWidget* TFormExpoSt::buildDelimiterPage() {
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    RadioGroup1 = RadioGroup(page, QString(),
                             {QStringLiteral("Delimitato. I campi sono separati con un carattere (virgola, tabulazione ecc.)"),
                              QStringLiteral("A larghezza fissa. I campi sono allineati in colonne utilizzando spazi.")},
                             LayoutButtons, 1);
    layout->addWidget(RadioGroup1);
    QStringList delimiters;
    for (const char* caption : ExportDelimiterCaptions) delimiters << QString::fromUtf8(caption);
    RadioGroup2 = RadioGroup(page, QStringLiteral(" Delimitatore di campo "), delimiters, DelimiterButtons, 3);
    OtherDelimiterEdit = new QLineEdit(RadioGroup2);
    OtherDelimiterEdit->setMaximumWidth(80);
    // Row 4, column 2 is just below the last delimiter: item 11 of 12 sits at 11 % 4 = 3, 11 / 4 =
    // 2. Adding captions moves that place.
    static_cast<QGridLayout*>(RadioGroup2->layout())->addWidget(OtherDelimiterEdit, 4, 2);
    layout->addWidget(RadioGroup2);
    RadioGroup3 = RadioGroup(page, QStringLiteral(" Qualificatore di testo "),
                             {QStringLiteral("   {niente}"), QStringLiteral("'  {singolo apice}"),
                              QStringLiteral("\" {doppio apice}")},
                             QualifierButtons, 3);
    layout->addWidget(RadioGroup3);
    layout->addStretch(1);
    // idClicked answers the user's clicks only, so the Check calls inside layoutChanged do not set
    // it off again.
    connect(LayoutButtons, &QButtonGroup::idClicked, this, [this] { layoutChanged(); });
    connect(DelimiterButtons, &QButtonGroup::idClicked, this, [this] { updateControls(); });
    return page;
}

QWidget* TFormExpoSt::buildFieldsPage() {
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    auto* options = new QHBoxLayout;
    FieldNamesBox = new QCheckBox(QStringLiteral("Nomi di campo nella prima riga"), page);
    FieldNamesBox->setChecked(true);
    RemoveEmptyRowsBox = new QCheckBox(QStringLiteral("Elimina righe vuote"), page);
    RemoveBlanksBox = new QCheckBox(QStringLiteral("Elimina doppi spazi nei campi"), page);
    for (QCheckBox* box : {FieldNamesBox, RemoveEmptyRowsBox, RemoveBlanksBox}) options->addWidget(box);
    options->addStretch(1);
    layout->addLayout(options);
    auto* choice = new QHBoxLayout;
    AllFieldsBox = new QCheckBox(QStringLiteral("tutti"), page);
    AllFieldsBox->setChecked(true);
    AnyLengthBox = new QCheckBox(QStringLiteral("qualsiasi"), page);
    choice->addWidget(AllFieldsBox);
    choice->addWidget(AnyLengthBox);
    choice->addStretch(1);
    layout->addLayout(choice);
    auto* scroll = new QScrollArea(page);
    scroll->setWidgetResizable(true);
    // Left empty here: buildFieldRows fills it with one row per column each time the table
    // changes.
    fieldsHolder_ = new QWidget(scroll);
    fieldsLayout_ = new QGridLayout(fieldsHolder_);
    fieldsLayout_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    scroll->setWidget(fieldsHolder_);
    layout->addWidget(scroll, 1);
    // Connected after the boxes have their starting ticks, because updateControls reads controls
    // of the File page and the button row, which are not built yet.
    connect(AnyLengthBox, &QCheckBox::toggled, this, [this] { updateControls(); });
    connect(AllFieldsBox, &QCheckBox::toggled, this, [this] { updateControls(); });
    return page;
}

QWidget* TFormExpoSt::buildFilePage() {
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(new QLabel(QStringLiteral("Nome file su cui esportare i dati:"), page));
    auto* output = new QHBoxLayout;
    OutputEdit = new QLineEdit(page);
    BrowseButton = new QPushButton(QStringLiteral("Sfoglia..."), page);
    output->addWidget(OutputEdit, 1);
    output->addWidget(BrowseButton);
    layout->addLayout(output);
    auto* group = new QGroupBox(QStringLiteral(" File dove memorizzare i parametri dell'esportazione "), page);
    auto* groupLayout = new QGridLayout(group);
    SettingsNameEdit = new QLineEdit(group);
    ReadButton = new QPushButton(QStringLiteral("Leggi"), group);
    SaveButton = new QPushButton(QStringLiteral("Salva"), group);
    AutoSaveBox = new QCheckBox(QStringLiteral("Salva i parametri in modo automatico"), group);
    groupLayout->addWidget(SettingsNameEdit, 0, 0);
    groupLayout->addWidget(ReadButton, 0, 1);
    groupLayout->addWidget(SaveButton, 0, 2);
    groupLayout->addWidget(AutoSaveBox, 1, 0, 1, 3);
    layout->addWidget(group);
    ProgressBar1 = new QProgressBar(page);
    ProgressBar1->setVisible(false);
    layout->addWidget(ProgressBar1);
    layout->addStretch(1);
    for (QPushButton* b : {BrowseButton, ReadButton, SaveButton}) b->setAutoDefault(false);
    connect(BrowseButton, &QPushButton::clicked, this, &TFormExpoSt::browseOutput);
    connect(ReadButton, &QPushButton::clicked, this, &TFormExpoSt::readSettings);
    connect(SaveButton, &QPushButton::clicked, this, [this] { saveSettings(); });
    connect(OutputEdit, &QLineEdit::textChanged, this, [this] { updateControls(); });
    connect(SettingsNameEdit, &QLineEdit::textChanged, this, [this] { updateControls(); });
    return page;
}

void TFormExpoSt::buildFieldRows() {
    // Deletes the old rows, labels included, while the layout stays. The three vectors would then
    // hold dangling pointers, so they are cleared at once. Never call this from a signal of one of
    // these row widgets. The new rows carry default values until showSettings fills them.
    for (QWidget* w : fieldsHolder_->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) delete w;
    FieldBoxes.clear();
    LengthEdits.clear();
    AlignmentBoxes.clear();
    for (int c = 0; c < ExportTable.columnCount(); ++c) {
        auto* box = new QCheckBox(ExportTable.cell(0, c), fieldsHolder_);
        box->setObjectName(QStringLiteral("CheckBox%1").arg(c + 1));
        auto* length = new QSpinBox(fieldsHolder_);
        length->setObjectName(QStringLiteral("SpinEdit%1").arg(c + 1));
        // The spin box forces values into this range: a stored length of 0 is shown as 1, and
        // settings() then returns 1.
        length->setRange(1, 9999);
        auto* alignment = new QComboBox(fieldsHolder_);
        alignment->addItems({QString::fromLatin1(ExportLeftText), QString::fromLatin1(ExportCentreText),
                             QString::fromLatin1(ExportRightText)});
        fieldsLayout_->addWidget(new QLabel(QStringLiteral("%1").arg(c + 1), fieldsHolder_), c, 0);
        fieldsLayout_->addWidget(box, c, 1);
        fieldsLayout_->addWidget(length, c, 2);
        fieldsLayout_->addWidget(alignment, c, 3);
        FieldBoxes.push_back(box);
        LengthEdits.push_back(length);
        AlignmentBoxes.push_back(alignment);
    }
}

// --- Settings on the window ----------------------------------------------------------------------

ExportSettings TFormExpoSt::settings() const {
    // Starting from the last settings shown keeps what has no control in the window, such as
    // fields beyond the columns of the present table.
    ExportSettings s = shown_;
    // Makes sure that there is an entry for each field row before the loop indexes Fields
    // directly.
    s.ensureFields(std::max(ExportSettingsSlots, int(FieldBoxes.size())));
    for (std::size_t c = 0; c < FieldBoxes.size(); ++c) {
        s.Fields[c].Included = FieldBoxes[c]->isChecked();
        s.Fields[c].Length = LengthEdits[c]->value();
        s.Fields[c].Alignment = AlignmentBoxes[c]->currentText();
    }
    s.OutputFile = OutputEdit->text();
    s.OtherDelimiter = OtherDelimiterEdit->text();
    s.FieldNames = FieldNamesBox->isChecked();
    s.RemoveEmptyRows = RemoveEmptyRowsBox->isChecked();
    s.RemoveDoubleBlanks = RemoveBlanksBox->isChecked();
    s.SaveAutomatically = AutoSaveBox->isChecked();
    s.AnyLength = AnyLengthBox->isChecked();
    s.AllFields = AllFieldsBox->isChecked();
    // checkedId is -1 when no button of the group is checked; that counts as item 0.
    s.Layout = std::max(0, LayoutButtons->checkedId());
    s.Delimiter = std::max(0, DelimiterButtons->checkedId());
    s.Qualifier = std::max(0, QualifierButtons->checkedId());
    return s;
}

void TFormExpoSt::showSettings(const ExportSettings& s) {
    // Stored before the controls are set, as settings() builds on it.
    shown_ = s;
    for (std::size_t c = 0; c < FieldBoxes.size(); ++c) {
        const ExportField& field = s.field(int(c));
        FieldBoxes[c]->setChecked(field.Included);
        LengthEdits[c]->setValue(field.Length);
        // The numbers follow the order in which buildFieldRows adds the texts: left 0, centre 1,
        // right 2. An alignment that is neither right nor centre is shown as left.
        AlignmentBoxes[c]->setCurrentIndex(
            ExportAlignmentCode(field.Alignment) == ExportRight ? 2 : ExportAlignmentCode(field.Alignment) == ExportCentre ? 1 : 0);
    }
    OutputEdit->setText(s.OutputFile);
    OtherDelimiterEdit->setText(s.OtherDelimiter);
    FieldNamesBox->setChecked(s.FieldNames);
    RemoveEmptyRowsBox->setChecked(s.RemoveEmptyRows);
    RemoveBlanksBox->setChecked(s.RemoveDoubleBlanks);
    AutoSaveBox->setChecked(s.SaveAutomatically);
    AnyLengthBox->setChecked(s.AnyLength);
    AllFieldsBox->setChecked(s.AllFields);
    Check(LayoutButtons, s.Layout);
    Check(DelimiterButtons, s.Delimiter);
    Check(QualifierButtons, s.Qualifier);
    updateControls();
}

// --- Opening and closing -------------------------------------------------------------------------

void TFormExpoSt::prepare() {
    // The choices of the last export stay; the fields follow the new table.
    ExportSettings s = settings();
    // The settings had to be read before this point, because buildFieldRows deletes the controls
    // that hold them. FitExportSettings then adapts them to the new table, and showSettings can
    // fill the new rows.
    model_->reload();
    buildFieldRows();
    FitExportSettings(s, ExportTable);
    showSettings(s);
    fitGridColumns();
    // The name of the run first, so its own settings are the ones read.
    SettingsNameEdit->setText(LastExportSettingsName);
    if (QFileInfo::exists(ExportSettingsPath(SettingsNameEdit->text()))) {
        LoadExportSettings(SettingsNameEdit->text(), s);
        showSettings(s);
    }
    PageControl1->setCurrentIndex(0);
    // Showing the settings does not emit idClicked, so the fixed-width rule is applied by hand: a
    // settings file with layout 1 and delimiter 3 ends up with delimiter 0.
    layoutChanged();
    updateControls();
}

// Runs however the dialog was closed, so automatic saving also follows Chiudi. The name kept here
// is the one prepare looks up next time.
void TFormExpoSt::finish() {
    if (AutoSaveBox->isChecked()) saveSettings();
    LastExportSettingsName = SettingsNameEdit->text();
}

// --- Commands ------------------------------------------------------------------------------------

void TFormExpoSt::goToPage(int page) {
    // Keeps the index on the four pages: -1 becomes 0 and 4 becomes 3.
    PageControl1->setCurrentIndex(std::clamp(page, 0, 3));
    updateControls();
}

void TFormExpoSt::layoutChanged() {
    // A fixed-width file has no delimiter nor qualifier.
    if (LayoutButtons->checkedId() == 1) {
        // The former choices are not remembered: after a return to the delimited layout both
        // groups stand on item 0 until the user picks again.
        Check(DelimiterButtons, 0);
        Check(QualifierButtons, 0);
    }
    updateControls();
}

// Works only from the present state of the controls and changes visibility and enabling, never a
// value, so it can be called at any time once the window is built, and as often as needed.
void TFormExpoSt::updateControls() {
    const int page = PageControl1->currentIndex();
    BackButton->setVisible(page >= 1);
    NextButton->setVisible(page <= 2);
    ExportButton->setVisible(page == 3 && NotBlank(OutputEdit->text()));
    const bool named = NotBlank(SettingsNameEdit->text());
    SaveButton->setVisible(named);
    AutoSaveBox->setVisible(named);
    // With no layout checked the id is -1, which counts as delimited here just as settings() turns
    // it into 0.
    const bool delimited = LayoutButtons->checkedId() != 1;
    AnyLengthBox->setVisible(delimited);
    RadioGroup2->setEnabled(delimited);
    RadioGroup3->setEnabled(delimited);
    OtherDelimiterEdit->setVisible(DelimiterButtons->checkedId() == ExportOtherDelimiter);
    // Alignment matters only where fields have a set length: in the fixed-width layout, whatever
    // the hidden "qualsiasi" box holds, or in the delimited one with that box unticked.
    const bool cut = !delimited || !AnyLengthBox->isChecked();
    for (QComboBox* box : AlignmentBoxes) box->setVisible(cut);
}

void TFormExpoSt::browseOutput() {
    FileDialogRequest request;
    request.title = QStringLiteral("Nome file su cui esportare i dati");
    request.filter = QStringLiteral("File testo   (*.txt)|*.txt|File csv   (*.csv)|*.csv|Tutti   (*.*)|*.*");
    request.fileName = OutputEdit->text();
    // The output file need not exist yet, unlike the parameter file chosen in readSettings.
    request.allowNewFile = true;
    const QString chosen = ChooseOpenFileIn(request, ProgramFolder);
    if (chosen.isEmpty()) return;
    OutputEdit->setText(DefaultExt(chosen, QStringLiteral("txt")));
}

void TFormExpoSt::readSettings() {
    FileDialogRequest request;
    request.title = QStringLiteral("File Parametri");
    request.filter = QStringLiteral("File Parametri|*.fpe");
    request.fileName = SettingsNameEdit->text();
    const QString chosen = ChooseOpenFileIn(request, ProgramFolder);
    if (chosen.isEmpty()) return;
    SettingsNameEdit->setText(ChangeExt(chosen, QString::fromLatin1(ExportSettingsExt)));
    ExportSettings s = settings();
    // When loading fails the controls keep their values, although the name field already shows the
    // chosen file.
    if (LoadExportSettings(SettingsNameEdit->text(), s)) showSettings(s);
}

bool TFormExpoSt::saveSettings() { return SaveExportSettings(SettingsNameEdit->text(), settings()); }

bool TFormExpoSt::exportData() {
    // The range ends at the last row index, so 100 rows give 0 to 99; max keeps an empty table
    // from giving -1.
    ProgressBar1->setRange(0, std::max(0, ExportTable.rowCount() - 1));
    ProgressBar1->setValue(0);
    ProgressBar1->setVisible(true);
    const bool written = WriteExportFile(ExportTable, settings(), [this](int row) {
        // Refreshes at rows 0, 256, 512 and so on, to spare the cost of doing it on each row. User
        // input is held back while events are processed, so no click can close the window or start
        // a second export during the writing.
        if (row % 256 == 0) {
            ProgressBar1->setValue(row);
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
    });
    ProgressBar1->setVisible(false);
    // After a failure the window stays open with its settings, so the user can change the file
    // name and try again.
    if (written) accept();
    return written;
}

// --- Grid ----------------------------------------------------------------------------------------

void TFormExpoSt::columnMoved(int, int oldVisual, int newVisual) {
    // The moveSection call below emits sectionMoved again; without this guard the slot would call
    // itself.
    if (moving_) return;
    // The data moves with its column, as the fields do: the header goes back to its order.
    moving_ = true;
    QHeaderView* header = StringGrid1->horizontalHeader();
    // Once the header is back in place, visual and logical positions agree, and oldVisual and
    // newVisual can serve as column indexes of the table.
    header->moveSection(newVisual, oldVisual);
    moving_ = false;
    ExportSettings s = settings();
    TextGrid moved = ExportTable;
    const int columns = ExportTable.columnCount();
    std::vector<int> order(static_cast<std::size_t>(columns), 0);
    for (int c = 0; c < columns; ++c) order[std::size_t(c)] = c;
    // order[c] becomes the old column that now stands at c. Moving column 0 to 2 among four: 0 1 2
    // 3 loses its first entry, 1 2 3, and gets it back at place 2, giving 1 2 0 3.
    const int taken = order[std::size_t(oldVisual)];
    order.erase(order.begin() + oldVisual);
    order.insert(order.begin() + newVisual, taken);
    std::vector<ExportField> fields = s.Fields;
    for (int c = 0; c < columns; ++c) {
        // Cells and fields are read from the untouched originals and written to copies; working in
        // place would overwrite columns still to be read.
        for (int r = 0; r < ExportTable.rowCount(); ++r) moved.setCell(r, c, ExportTable.cell(r, order[std::size_t(c)]));
        fields[std::size_t(c)] = s.field(order[std::size_t(c)]);
    }
    ExportTable = moved;
    s.Fields = fields;
    model_->reload();
    // The rows are rebuilt because their captions come from row 0 of the table, and then filled
    // with the reordered fields.
    buildFieldRows();
    showSettings(s);
    fitGridColumns();
}

void TFormExpoSt::fitGridColumns() {
    const std::vector<int> lengths = ExportColumnLengths(ExportTable);
    const int width = std::max(1, StringGrid1->viewport()->width());
    for (std::size_t c = 0; c < lengths.size(); ++c) {
        // The visible width is taken as 80 characters, with each column held between 6 and 75. In
        // a viewport of 800 pixels a length of 3 gives 60 pixels, 20 gives 200 and 300 gives 750.
        int w = lengths[c] < 7 ? 6 : std::min(lengths[c], 75);
        StringGrid1->setColumnWidth(int(c), int(std::lround(double(w) * width / 80)));
    }
}

void TFormExpoSt::resizeEvent(QResizeEvent* event) {
    QuibDialog::resizeEvent(event);
    // Each resize fits the columns again and so replaces widths the user has dragged. The test
    // covers a resize that comes before the grid is built.
    if (StringGrid1) fitGridColumns();
}

void ShowExportDialog() {
    // The parent is whichever window is active at the first call, and it stays the parent for
    // later runs.
    if (!FormExpoSt) FormExpoSt = new TFormExpoSt(QApplication::activeWindow());
    FormExpoSt->prepare();
    FormExpoSt->exec();
    FormExpoSt->finish();
}

}  // namespace quib
