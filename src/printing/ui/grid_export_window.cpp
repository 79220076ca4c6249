/*
 * Copies a block of report rows into the window's own grid, shows it beside the export choices and
 * writes it to a text file. The choices live between uses in the shared Export... variables: the
 * constructor loads them into the controls, and storeChoices puts them back once the modal run has
 * ended, whether or not a file was written. In between, updateControls decides whether an export
 * is possible and exportData turns the controls into GridExportOptions. The result travels through
 * GridExportDone, which the constructor clears and a completed export sets.
 */
#include "printing/ui/grid_export_window.h"

#include "core/busy_cursor.h"
#include "core/dialogs.h"
#include "core/file_choice.h"
#include "core/grid_utils.h"
#include "core/last_session.h"
#include "core/paths.h"
#include "core/text.h"
#include "core/ui/text_grid_model.h"
#include "printing/export_table.h"
#include "printing/grid_export.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace quib {

namespace {

constexpr int MaxColumns = 999;
constexpr int MaxRows = 9999999;
constexpr int DefaultColumnWidth = 75;

// Fills the box column by column and gives button i the id i. The rest of the window stores and
// compares these ids, so changing the order of the items changes the meaning of remembered
// choices.
QGroupBox* RadioGroup(const QString& title, const QStringList& items, QButtonGroup*& group, int columns,
                      QWidget* parent) {
    auto* box = new QGroupBox(title, parent);
    auto* layout = new QGridLayout(box);
    group = new QButtonGroup(box);
    // Division rounded up: 5 items in 3 columns give (5 + 2) / 3 = 2 per column, so item 4 lands
    // in row 0 of column 2.
    const int perColumn = (int(items.size()) + columns - 1) / columns;
    for (int i = 0; i < items.size(); ++i) {
        auto* button = new QRadioButton(items[i], box);
        group->addButton(button, i);
        layout->addWidget(button, i % perColumn, i / perColumn);
    }
    return box;
}

// A remembered id with no button falls back to the given default. If that has no button either,
// the group is left as it was.
void Check(QButtonGroup* group, int id, int fallback) {
    QAbstractButton* button = group->button(id);
    if (!button) button = group->button(fallback);
    if (button) button->setChecked(true);
}

}  // namespace

TFormExpTot::TFormExpTot(const TextGrid& source, int columns, int lastRow, int firstRow, const QString& title,
                         QWidget* parent)
    : QuibDialog(QStringLiteral("FormExpTot"), parent) {
    SetCaption(this, QStringLiteral("Esporta dati: ") + title);
    resize(720, 560);

    // The rows of the report, its first one holding the field names.
    GridExportDone = false;
    // An empty string means no field choice is remembered yet, so the default one is taken before
    // the ticks are set from it.
    if (ExportColumnKinds.isEmpty()) ExportColumnKinds = QString::fromLatin1(GridExportDefaultFields);
    const int nColumns = std::max(1, std::min(columns, MaxColumns));
    // Counted in 64 bits so that far apart row numbers cannot overflow. Rows 1 to 10 give 10; a
    // last row before the first gives zero or less, which the next line raises to 1.
    const qint64 span = qint64(lastRow) - firstRow + 1;
    const int nRows = int(std::max<qint64>(1, std::min<qint64>(span, MaxRows)));
    grid_.resize(nRows, nColumns);
    grid_.fixedRows = 1;
    // Row r comes from source row firstRow + r, so the heading row of the source becomes row 0
    // here. After this copy the window works on grid_ alone.
    for (int r = 0; r < nRows; ++r)
        for (int c = 0; c < nColumns; ++c) grid_.setCell(r, c, source.cellText(firstRow + r, c));
    grid_.columnWidths.assign(std::size_t(nColumns), DefaultColumnWidth);

    auto* layout = new QVBoxLayout(this);
    PageControl1 = new QTabWidget(this);
    layout->addWidget(PageControl1, 1);

    // --- "Parametri" ---
    auto* parameters = new QWidget;
    auto* grid = new QGridLayout(parameters);
    grid->addWidget(new QLabel(QString::fromUtf8(GridExportFileLabel), parameters), 0, 0, 1, 3);
    FileNameEdit = new QLineEdit(parameters);
    FileBrowseButton = new QPushButton(QStringLiteral("Sfoglia ..."), parameters);
    grid->addWidget(FileNameEdit, 1, 0, 1, 2);
    grid->addWidget(FileBrowseButton, 1, 2);
    grid->addWidget(new QLabel(QString::fromUtf8(GridExportFolderLabel), parameters), 2, 0, 1, 3);
    FolderEdit = new QLineEdit(parameters);
    FolderBrowseButton = new QPushButton(QStringLiteral("Sfoglia ..."), parameters);
    grid->addWidget(FolderEdit, 3, 0, 1, 2);
    grid->addWidget(FolderBrowseButton, 3, 2);

    // Id 0 is the delimited layout and id 1 the fixed width one; updateControls, exportData and
    // storeChoices test for 1.
    RadioGroup1 = RadioGroup(QStringLiteral("Riga testo dell'archivio su disco"),
                             {QStringLiteral("Delimitata. I campi sono separati con un carattere (tabulazione ecc.)"),
                              QStringLiteral("A larghezza fissa. I campi sono allineati in colonne utilizzando spazi.")},
                             LayoutButtons, 1, parameters);
    grid->addWidget(RadioGroup1, 4, 0, 1, 3);
    QStringList delimiters;
    for (int i = 0; i < GridExportDelimiterCount; ++i) delimiters << GridExportDelimiterCaption(i);
    RadioGroup3 = RadioGroup(QStringLiteral(" Delimitatore di campo "), delimiters, DelimiterButtons, 3, parameters);
    grid->addWidget(RadioGroup3, 5, 0, 1, 2);
    RadioGroup2 = RadioGroup(QStringLiteral(" Separatore di testo "),
                             {QStringLiteral("   {niente}"), QStringLiteral("'  {singolo apice}"),
                              QStringLiteral("\" {doppio apice}")},
                             SeparatorButtons, 1, parameters);
    grid->addWidget(RadioGroup2, 5, 2);

    auto* fieldsBox = new QGroupBox(QStringLiteral("Dati da esportare"), parameters);
    auto* fieldsLayout = new QVBoxLayout(fieldsBox);
    CheckListBox1 = new QListWidget(fieldsBox);
    fieldsLayout->addWidget(CheckListBox1);
    grid->addWidget(fieldsBox, 0, 3, 6, 1);
    FieldNamesBox = new QCheckBox(QStringLiteral("Esportare anche i nomi dei campi"), parameters);
    SameNameBox = new QCheckBox(QStringLiteral("Utilizza sempre lo stesso nome file"), parameters);
    grid->addWidget(FieldNamesBox, 6, 0, 1, 2);
    grid->addWidget(SameNameBox, 6, 2, 1, 2);
    PageControl1->addTab(parameters, QStringLiteral("Parametri"));

    // --- "Dati" ---
    StringGrid1 = new QTableView;
    // The model works through a pointer to grid_, so the grid has to outlive its use by the view;
    // the destructor sees to that.
    model_ = new TextGridModel(&grid_, this);
    StringGrid1->setModel(model_);
    StringGrid1->horizontalHeader()->setDefaultSectionSize(DefaultColumnWidth);
    PageControl1->addTab(StringGrid1, QStringLiteral("Dati"));

    auto* buttons = new QHBoxLayout;
    ExportButton = new QPushButton(QStringLiteral("Esporta"), this);
    CloseButton = new QPushButton(QStringLiteral("Chiudi"), this);
    for (QPushButton* b : {ExportButton, CloseButton}) b->setAutoDefault(false);
    buttons->addStretch();
    buttons->addWidget(ExportButton);
    buttons->addWidget(CloseButton);
    layout->addLayout(buttons);

    // The fields, ticked as remembered.
    for (int c = 0; c < nColumns; ++c) {
        // Items are added in column order, so item c stands for column c and for flag c of the
        // remembered string.
        auto* item = new QListWidgetItem(grid_.cellText(0, c), CheckListBox1);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(IsFlagSet(ExportColumnKinds, c) ? Qt::Checked : Qt::Unchecked);
    }

    // The remembered choices.
    Check(LayoutButtons, ExportFixedWidth ? 1 : 0, 0);
    Check(SeparatorButtons, int(ExportTextQualifier), 0);
    Check(DelimiterButtons, int(ExportFieldDelimiter), 2);
    SameNameBox->setChecked(ExportSameFileName);
    FieldNamesBox->setChecked(ExportFieldNames);
    // With the "same name" choice the last name comes back; otherwise a name is made from the
    // title of this report.
    FileNameEdit->setText(ExportSameFileName ? ExportFileName : GridExportFileNameFor(title));
    FolderEdit->setText(ExportFolder);

    // Connected after the controls are filled, so the setters above do not run updateControls on a
    // half-filled window. The call at the end of the constructor sets the first state.
    connect(LayoutButtons, &QButtonGroup::idClicked, this, &TFormExpTot::updateControls);
    connect(DelimiterButtons, &QButtonGroup::idClicked, this, &TFormExpTot::updateControls);
    connect(CheckListBox1, &QListWidget::itemChanged, this, &TFormExpTot::updateControls);
    connect(FileNameEdit, &QLineEdit::textChanged, this, &TFormExpTot::updateControls);
    connect(FileBrowseButton, &QPushButton::clicked, this, &TFormExpTot::browseFile);
    connect(FolderBrowseButton, &QPushButton::clicked, this, &TFormExpTot::browseFolder);
    connect(ExportButton, &QPushButton::clicked, this, &TFormExpTot::exportData);
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(PageControl1, &QTabWidget::currentChanged, this, &TFormExpTot::pageChanged);
    PageControl1->setCurrentIndex(0);
    updateControls();
}

TFormExpTot::~TFormExpTot() {
    // The view reads the grid while the dialog hides: it goes before the grid does.
    hide();
    // Members are destroyed before the base class deletes the child widgets, so without this the
    // view would still have a model pointing at a destroyed grid.
    StringGrid1->setModel(nullptr);
}

// The position in the result is the column number, which is what the export options and
// CheckListToFlags are given.
QList<bool> TFormExpTot::tickedFields() const {
    QList<bool> ticks;
    for (int i = 0; i < CheckListBox1->count(); ++i) ticks << (CheckListBox1->item(i)->checkState() == Qt::Checked);
    return ticks;
}

// Export needs a file name that is not blank and at least one ticked field. The text separator has
// no use in fixed width lines, so its group is hidden there.
void TFormExpTot::updateControls() {
    const QList<bool> ticks = tickedFields();
    const bool anyField = std::any_of(ticks.begin(), ticks.end(), [](bool t) { return t; });
    ExportButton->setEnabled(NotBlank(FileNameEdit->text()) && anyField);
    RadioGroup2->setVisible(LayoutButtons->checkedId() != 1);
}

// Widths are worked out on the first visit to "Dati", when the page is being shown, and not again,
// so widths the user has changed since then stay.
void TFormExpTot::pageChanged(int index) {
    if (index != 1 || dataSized_) return;
    dataSized_ = true;
    // At most the first eight columns are passed for sizing: a grid of 12 columns gives 0 to 7,
    // one of 3 gives 0 to 2.
    AutoSizeGridColumns(grid_, 0, std::min(7, grid_.columnCount() - 1), 0, grid_.rowCount() - 1, 0,
                        ViewTextWidth(StringGrid1));
    ApplyColumnWidths(StringGrid1, grid_);
}

void TFormExpTot::browseFile() {
    FileDialogRequest request;
    request.title = QString::fromUtf8(GridExportFileLabel);
    request.filter = QString::fromLatin1(GridExportTextFilter);
    request.startFolder = FolderOrProgramFolder(FolderEdit->text().trimmed());
    request.fileName = FileNameEdit->text();
    request.allowNewFile = true;
    const QString chosen = ChooseOpenFile(request);
    // Without a chosen name both edits stay as they are.
    if (chosen.trimmed().isEmpty()) return;
    const QString name = DefaultExt(chosen.trimmed(), QStringLiteral("txt"));
    // A name with a folder is split over the two edits; a bare name leaves the folder alone.
    if (LastSeparatorIndex(name) >= 0) {
        FileNameEdit->setText(FileNameOf(name));
        FolderEdit->setText(FolderPart(name));
    } else {
        FileNameEdit->setText(name);
    }
}

void TFormExpTot::browseFolder() {
    const QString start = FolderOrProgramFolder(FolderEdit->text().trimmed());
    FolderEdit->setText(PickFolder(start, QString::fromUtf8(GridExportFolderLabel)));
}

bool TFormExpTot::exportData() {
    // The button's state doubles as the precondition, so a direct call obeys the same rule as a
    // click.
    if (!ExportButton->isEnabled()) return false;
    const QString path = GridExportFilePath(FolderEdit->text().trimmed(), FileNameEdit->text());
    GridExportOptions options;
    options.fields = tickedFields();
    options.fixedWidth = LayoutButtons->checkedId() == 1;
    // checkedId() is -1 when no button is checked; that becomes 0, the first choice.
    options.separator = std::max(0, SeparatorButtons->checkedId());
    options.delimiter = std::max(0, DelimiterButtons->checkedId());
    options.fieldNames = FieldNamesBox->isChecked();
    {
        // The block ends the busy cursor before the message appears. A failed write returns from
        // here with the window open and GridExportDone still false.
        BusyCursor busy;
        if (!WriteGridExport(path, GridExportBytes(grid_, options))) return false;
    }
    InfoBox(QString::fromLatin1(ExportDoneMessage));
    GridExportDone = true;
    accept();
    return true;
}

// Const for the window, but it overwrites the shared variables that the next constructor reads.
void TFormExpTot::storeChoices() const {
    ExportColumnKinds = CheckListToFlags(tickedFields());
    ExportFixedWidth = LayoutButtons->checkedId() == 1;
    ExportTextQualifier = std::max(0, SeparatorButtons->checkedId());
    ExportFieldDelimiter = std::max(0, DelimiterButtons->checkedId());
    ExportSameFileName = SameNameBox->isChecked();
    ExportFieldNames = FieldNamesBox->isChecked();
    ExportFolder = FolderEdit->text().trimmed();
    // The name is kept only along with the "same name" choice; otherwise it is emptied, as the
    // next window makes its own from its title.
    ExportFileName = ExportSameFileName ? FileNameEdit->text().trimmed() : QString();
}

bool ExportGridToText(const TextGrid& grid, int columns, int lastRow, int firstRow, const QString& title) {
    TFormExpTot form(grid, columns, lastRow, firstRow, title, QApplication::activeWindow());
    form.exec();
    // Called after exec() whatever the outcome, so choices made before "Chiudi" are remembered
    // too. The window still exists here, so its controls can be read.
    form.storeChoices();
    return GridExportDone;
}

}  // namespace quib
