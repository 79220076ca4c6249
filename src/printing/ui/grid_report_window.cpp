/*
 * Runs the window in which a grid report is set up, edited and sent to preview, printer or PDF. A
 * GridReportForm owned by the caller is the shared state: showForm copies it to the controls,
 * readForm copies the controls back, and the data page edits its Visible grid directly through
 * ReportGridModel. An output button stores an outcome and closes the window; RunGridReportWindow
 * then produces that output and opens a fresh window on the same form, until the outcome is
 * NoOutput. Whatever must survive from one window to the next therefore has to be in the form. The
 * preview and the window itself are plugged in through the two Install functions at the end.
 */
#include "printing/ui/grid_report_window.h"

#include "core/busy_cursor.h"
#include "core/colours.h"
#include "core/dialogs.h"
#include "core/paths.h"
#include "core/settings.h"
#include "core/shell_open.h"
#include "core/text.h"
#include "core/ui/gradient_bar.h"
#include "printing/output_device.h"
#include "printing/grid_print_service.h"
#include "printing/page_preview.h"
#include "printing/ui/grid_export_window.h"
#include "printing/ui/page_preview_window.h"
#include "printing/ui/program_printer.h"

#include <QAbstractTableModel>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace quib {

// --- The visible grid ------------------------------------------------------------------------

// Every row of the working grid, the fixed rows and columns shaded and not editable.
class ReportGridModel : public QAbstractTableModel {
public:
    // Keeps a reference, not a copy: edits go straight into the grid, and the grid must outlive
    // the model.
    explicit ReportGridModel(TextGrid& grid, QObject* parent) : QAbstractTableModel(parent), grid_(grid) {}
    // To be called after rows or fixed counts were changed directly in the grid. A reset makes the
    // views drop their current cell and selection, which is why insertRow and deleteRow set the
    // current cell again afterwards.
    void reload() {
        beginResetModel();
        endResetModel();
    }
    int rowCount(const QModelIndex& parent = QModelIndex()) const override {
        // Cells have no children: Qt expects a flat table to answer 0 for a valid parent.
        return parent.isValid() ? 0 : grid_.rowCount();
    }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override {
        return parent.isValid() ? 0 : grid_.columnCount();
    }
    // One of the two conditions is enough. With 2 fixed rows and 1 fixed column, cell (2, 0) is
    // fixed and (2, 1) is the first that can be edited.
    bool fixedCell(const QModelIndex& index) const {
        return index.row() < grid_.fixedRows || index.column() < grid_.fixedColumns;
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid()) return {};
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole: return grid_.cell(index.row(), index.column());
        case Qt::BackgroundRole:
            return fixedCell(index) ? QVariant(Colours.PanelBackground) : QVariant();
        default: return {};
        }
    }
    bool setData(const QModelIndex& index, const QVariant& value, int role) override {
        // Checked here as well as in flags(), because setData can be called without going through
        // an editor.
        if (!index.isValid() || role != Qt::EditRole || fixedCell(index)) return false;
        grid_.setCell(index.row(), index.column(), value.toString());
        emit dataChanged(index, index);
        return true;
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (!fixedCell(index)) f |= Qt::ItemIsEditable;
        return f;
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (role != Qt::DisplayRole) return {};
        // Shows the grid's own index, counted from 0. Qt passes the logical section, so a column
        // keeps its number after it has been dragged elsewhere.
        return orientation == Qt::Vertical ? QVariant(section) : QVariant(QString::number(section));
    }

private:
    TextGrid& grid_;
};

namespace {

// Style is a sum of bits: 1 bold, 2 italic, 4 underline, so 5 is bold and underlined. Qt refuses
// point sizes of zero or less, hence the minimum of 1. chooseFont does the reverse.
QFont QFontOf(const GridReportFont& f) {
    QFont font(f.name);
    font.setPointSize(std::max(1, f.size));
    font.setBold(f.style & 1);
    font.setItalic(f.style & 2);
    font.setUnderline(f.style & 4);
    return font;
}

// A spin box clamps what it is given, so a stored value outside the range changes on the way
// through showForm and readForm: 0 copies is shown, and read back, as 1.
QSpinBox* Spin(int min, int max) {
    auto* s = new QSpinBox;
    s->setRange(min, max);
    return s;
}

// Made without a parent; the layout the button is added to gives it one.
QPushButton* Button(const QString& caption, const QString& hint = QString()) {
    auto* b = new QPushButton(caption);
    if (!hint.isEmpty()) b->setToolTip(hint);
    return b;
}

}  // namespace

namespace {
GridReportPreviewFn g_preview;
}

// Has to run before a window is built, since the constructor looks at g_preview once to decide
// whether "Anteprima" is enabled.
void SetGridReportPreview(GridReportPreviewFn preview) { g_preview = std::move(preview); }

// --- The window ------------------------------------------------------------------------------

TFormAntStGrf::TFormAntStGrf(GridReportForm& form, QWidget* parent)
    : QuibDialog(QStringLiteral("FormAntStGrf"), parent), form_(form) {
    SetCaption(this, QStringLiteral("Parametri di Stampa"));
    setHelpPage(QString::fromLatin1(GridReportHelpPage));
    resize(900, 640);

    // Both pages must be built before showForm at the end of the constructor, which writes to
    // controls of either page.
    PageControl = new QTabWidget;
    PageControl->addTab(buildParametersPage(), QStringLiteral("Parametri"));
    PageControl->addTab(buildDataPage(), QStringLiteral(" Dati "));

    auto* bar = new GradientBar;
    auto* buttons = new QHBoxLayout(bar);
    PreviewButton = Button(QStringLiteral("Anteprima"));
    PrintButton = Button(QStringLiteral("Stampa"));
    PdfButton = Button(QStringLiteral("PDF ->"), QStringLiteral("Crea un documento PDF "));
    ExportButton = Button(QStringLiteral("Esporta"), QStringLiteral("Consente di esportare i dati"));
    UserHeaderButton =
        Button(QStringLiteral("Ins. Intestazione"), QStringLiteral("Inserisce l'intestazione con i dati dell'utente"));
    SaveConfigButton = Button(QStringLiteral("Memorizza"),
                              QStringLiteral("Memorizza la configurazione dei parametri utilizzati nella finestra"));
    LoadConfigButton =
        Button(QStringLiteral("Carica"), QStringLiteral("Carica una configurazione precedentemente memorizzata"));
    PdfFolderButton = Button(QStringLiteral("Cartella PDF"), QStringLiteral("Apre la cartella contenete i file PDF"));
    CloseButton = Button(QStringLiteral("Chiudi"));
    // With no preview installed the button stays visible but disabled, and its hint says so.
    if (!g_preview) {
        PreviewButton->setEnabled(false);
        PreviewButton->setToolTip(QStringLiteral("Non ancora disponibile"));
    }
    for (QPushButton* b : {PreviewButton, PrintButton, PdfButton, ExportButton, UserHeaderButton, SaveConfigButton,
                           LoadConfigButton, PdfFolderButton})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(helpButton());
    buttons->addWidget(CloseButton);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(bar);
    layout->addWidget(PageControl, 1);

    connect(PreviewButton, &QPushButton::clicked, this, [this] { requestOutput(PreviewOutput); });
    connect(PrintButton, &QPushButton::clicked, this, [this] { requestOutput(PrintOutput); });
    connect(PdfButton, &QPushButton::clicked, this, [this] { requestOutput(PdfOutput); });
    // The visible grid: its heading row and the rows up to the last one, every column.
    connect(ExportButton, &QPushButton::clicked, this, [this] {
        // The title is taken from the form, so the edit has to be read first. This button leaves
        // the window open.
        readForm();
        // Starts at row 1, where the column headings are, because the export takes its first row
        // as field names. With LastRow 10, rows 1 to 11 are passed.
        ExportGridToText(form_.Visible, form_.Visible.columnCount(), form_.LastRow + 1, 1, form_.Title.trimmed());
    });
    connect(UserHeaderButton, &QPushButton::clicked, this, [this] {
        // showForm rewrites all the controls from the form, so what the user has typed must be
        // read into it first or it would be lost.
        readForm();
        InsertUserHeaderLines(form_);
        showForm();
    });
    connect(SaveConfigButton, &QPushButton::clicked, this, [this] {
        readForm();
        SaveGridReportConfiguration(form_);
    });
    connect(LoadConfigButton, &QPushButton::clicked, this, [this] {
        // When loading gives false the controls are left as they are.
        readForm();
        if (LoadGridReportConfiguration(form_)) showForm();
    });
    connect(PdfFolderButton, &QPushButton::clicked, this,
            [] { OpenWithShell(FolderOrProgramFolder(DefaultDocFolder())); });
    // Goes through requestOutput like the others, so closing also keeps the edits in the form;
    // NoOutput is what ends the loop in RunGridReportWindow.
    connect(CloseButton, &QPushButton::clicked, this, [this] { requestOutput(NoOutput); });
    showForm();
}

TFormAntStGrf::~TFormAntStGrf() = default;

// Builds the page that edits the report's rows. Its buttons act on the current cell recorded in
// form_.Visible, not on the view's selection.
QWidget* TFormAntStGrf::buildDataPage() {
    auto* page = new QWidget;
    model_ = new ReportGridModel(form_.Visible, this);
    StringGrid = new QTableView;
    StringGrid->setModel(model_);
    // Columns and rows move differently: a dragged column changes only the header's visual order,
    // which readForm saves as DisplayOrder, while a dragged row is really moved in the grid by
    // rowMoved.
    StringGrid->horizontalHeader()->setSectionsMovable(true);
    StringGrid->verticalHeader()->setSectionsMovable(true);
    StringGrid->verticalHeader()->setDefaultSectionSize(StringGrid->fontMetrics().height() + 6);
    connect(StringGrid->verticalHeader(), &QHeaderView::sectionMoved, this, &TFormAntStGrf::rowMoved);
    // Sorting, inserting and deleting take their row and column from the grid's current cell, so
    // it has to follow the view. The selection model exists only after setModel, so this
    // connection must come later than that call.
    connect(StringGrid->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& i) {
        form_.Visible.setCurrent(i.row(), i.column());
        updateSortCaption();
    });

    SortGroup = new QGroupBox;
    auto* sortLayout = new QVBoxLayout(SortGroup);
    SortUpButton = Button(QStringLiteral("Ordina"), QStringLiteral("Ordinamento Crescente"));
    SortDownButton = Button(QStringLiteral("Ordina"), QStringLiteral("Ordinamento Decrescente"));
    SortUpButton->setIcon(style()->standardIcon(QStyle::SP_ArrowUp));
    SortDownButton->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
    sortLayout->addWidget(SortUpButton);
    sortLayout->addWidget(SortDownButton);
    InsertRowButton = Button(QStringLiteral("Inserisci riga"), QStringLiteral("Inserisce una nuova riga prima della riga attiva"));
    DeleteRowButton = Button(QStringLiteral("Cancella riga"), QStringLiteral("Cancella la riga attiva"));
    RenumberBox = new QCheckBox(QStringLiteral("Rinumera"));
    RenumberBox->setToolTip(QStringLiteral("Indica se rifare una nuova numerazione sulla prima colonna quando si "
                                           "cancella o si inserisce una nuova riga"));
    EditFirstBox = new QCheckBox(QStringLiteral("Mod. dati 1° c.r."));
    EditFirstBox->setToolTip(QStringLiteral("Consente di modificare i dati relativi alla prima colonna e alla prima riga"));

    auto* side = new QVBoxLayout;
    side->addWidget(SortGroup);
    side->addWidget(InsertRowButton);
    side->addWidget(DeleteRowButton);
    side->addWidget(RenumberBox);
    side->addWidget(EditFirstBox);
    side->addStretch();
    auto* layout = new QHBoxLayout(page);
    layout->addWidget(StringGrid, 1);
    layout->addLayout(side);

    connect(SortUpButton, &QPushButton::clicked, this, [this] { sortCurrentColumn(true); });
    connect(SortDownButton, &QPushButton::clicked, this, [this] { sortCurrentColumn(false); });
    connect(InsertRowButton, &QPushButton::clicked, this, &TFormAntStGrf::insertRow);
    connect(DeleteRowButton, &QPushButton::clicked, this, &TFormAntStGrf::deleteRow);
    // The form is updated at once, because applyFixedCells reads the choice from there.
    connect(EditFirstBox, &QCheckBox::toggled, this, [this](bool on) {
        form_.EditFirstCells = on;
        applyFixedCells();
    });
    connect(RenumberBox, &QCheckBox::toggled, this, [this](bool on) { form_.Renumber = on; });
    return page;
}

// Creates the controls without values, which showForm supplies. Most of them are read back only by
// readForm; the line colour and the fonts are the exception and go into the settings as soon as
// they are chosen.
QWidget* TFormAntStGrf::buildParametersPage() {
    auto* page = new QWidget;
    TitleEdit = new QLineEdit;
    LeftMarginEdit = Spin(0, 100);
    RightMarginEdit = Spin(0, 100);
    TopMarginEdit = Spin(0, 100);
    BottomMarginEdit = Spin(0, 100);
    CopiesEdit = Spin(1, 999);
    LineColourBox = new QPushButton;
    LineColourBox->setFixedWidth(48);
    LineSpacingBox = new QComboBox;
    // Any text may be typed. The form keeps the text itself as LineSpacingText, so neither
    // showForm nor readForm turns it into a number.
    LineSpacingBox->setEditable(true);
    LineSpacingBox->addItems({QStringLiteral(" 1.00"), QStringLiteral(" 1.05"), QStringLiteral(" 1,10"),
                              QStringLiteral(" 1,20"), QStringLiteral(" 1,50"), QStringLiteral(" 1,80"),
                              QStringLiteral(" 2,00"), QStringLiteral(" 2,20"), QStringLiteral(" 2,50"),
                              QStringLiteral(" 3,00"), QStringLiteral(" 3,50")});
    BlockSpacingEdit = Spin(0, 100);
    FontDeltaEdit = Spin(-20, 20);
    GridFontButton = Button(QStringLiteral("Carattere"), QStringLiteral("Consente la modifica del carattere di stampa"));
    GridRulesBox = new QCheckBox(QStringLiteral("Stampare griglia"));
    AverageWidthsBox = new QCheckBox(QStringLiteral("Media colonne"));
    AverageWidthsBox->setToolTip(QStringLiteral("Calcola la larghezza della colonna in base alla media della "
                                                "lunghezza dei dati in essa contenuti privilegiando i dati numerici"));
    MaxCharsEdit = Spin(0, 999);
    MaxCharsEdit->setToolTip(QStringLiteral("Massimo numero di caratteri che può contenere ogni colonna"));
    ZoomBar = new QSlider(Qt::Horizontal);
    ZoomBar->setRange(0, 10);

    auto* orientation = new QGroupBox(QStringLiteral(" Orientamento foglio Anteprima "));
    // Radio buttons with the same parent exclude each other, so showForm checks just one and
    // readForm needs to ask only the landscape one.
    PortraitButton = new QRadioButton(QStringLiteral("Verticale"));
    LandscapeButton = new QRadioButton(QStringLiteral("Orizzontale"));
    auto* ol = new QHBoxLayout(orientation);
    ol->addWidget(PortraitButton);
    ol->addWidget(LandscapeButton);

    auto* form = new QFormLayout;
    // The title gets the whole width of the column: beside the labels it was squeezed to a
    // few letters as soon as the header's choices widened the middle column.
    form->addRow(new QLabel(QStringLiteral("Titolo")));
    form->addRow(TitleEdit);
    form->addRow(QStringLiteral("Margine Sx"), LeftMarginEdit);
    form->addRow(QStringLiteral("Margine Dx"), RightMarginEdit);
    form->addRow(QStringLiteral("Margine Superiore"), TopMarginEdit);
    form->addRow(QStringLiteral("Margine Inferiore"), BottomMarginEdit);
    form->addRow(QStringLiteral("N. di copie"), CopiesEdit);
    form->addRow(QStringLiteral("Colore delle linee"), LineColourBox);
    form->addRow(QStringLiteral("Interlinea"), LineSpacingBox);
    form->addRow(QStringLiteral("Spazio fra i blocchi"), BlockSpacingEdit);
    form->addRow(QStringLiteral("Aumento/riduzione carattere di stampa"), FontDeltaEdit);
    form->addRow(QStringLiteral("Max car. colonna"), MaxCharsEdit);
    form->addRow(QStringLiteral("Ingrandimento anteprima"), ZoomBar);
    auto* gridRow = new QHBoxLayout;
    gridRow->addWidget(GridFontButton);
    gridRow->addWidget(GridRulesBox);
    gridRow->addWidget(AverageWidthsBox);
    form->addRow(gridRow);
    form->addRow(orientation);

    auto* header = new QGroupBox(QStringLiteral("Intestazione"));
    HeaderPrintBox = new QCheckBox(QStringLiteral("Stampare "));
    HeaderEveryPageBox = new QCheckBox(QStringLiteral("su ogni inizio pagina"));
    HeaderFrameBox = new QCheckBox(QStringLiteral("con bordo"));
    HeaderFontButton = Button(QStringLiteral("Carattere"));
    HeaderMemo = new QPlainTextEdit;
    auto* hl = new QGridLayout(header);
    hl->addWidget(HeaderPrintBox, 0, 0);
    hl->addWidget(HeaderEveryPageBox, 0, 1);
    hl->addWidget(HeaderFrameBox, 0, 2);
    hl->addWidget(HeaderFontButton, 0, 3);
    hl->addWidget(HeaderMemo, 1, 0, 1, 4);

    auto* footer = new QGroupBox(QStringLiteral("Note finali"));
    FooterPrintBox = new QCheckBox(QStringLiteral("Stampare "));
    FooterFrameBox = new QCheckBox(QStringLiteral("con bordo"));
    FooterFontButton = Button(QStringLiteral("Carattere"));
    FooterMemo = new QPlainTextEdit;
    auto* fl = new QGridLayout(footer);
    fl->addWidget(FooterPrintBox, 0, 0);
    fl->addWidget(FooterFrameBox, 0, 1);
    fl->addWidget(FooterFontButton, 0, 2);
    fl->addWidget(FooterMemo, 1, 0, 1, 3);

    ColumnsGroup = new QGroupBox(QStringLiteral(" Dati da stampare "));
    // The group box has no click signal; eventFilter catches the mouse release on it.
    ColumnsGroup->installEventFilter(this);
    ColumnList = new QListWidget;
    auto* cl = new QVBoxLayout(ColumnsGroup);
    cl->addWidget(ColumnList);

    NextPrintGroup = new QGroupBox(QStringLiteral(" Prossima stampa "));
    NextPrintGroup->setToolTip(QStringLiteral("Indica il tipo di stampa che si vuole ottenere"));
    // These two are connected through clicked, which setChecked does not send. With toggled,
    // showForm would close the window while filling it.
    TextReportButton = new QRadioButton(QStringLiteral("Testo -> Word"));
    TabularButton = new QRadioButton(QStringLiteral("Tabellare"));
    auto* nl = new QVBoxLayout(NextPrintGroup);
    nl->addWidget(TextReportButton);
    nl->addWidget(TabularButton);

    auto* middle = new QVBoxLayout;
    middle->addWidget(header, 1);
    middle->addWidget(footer, 1);
    auto* right = new QVBoxLayout;
    right->addWidget(ColumnsGroup, 1);
    right->addWidget(NextPrintGroup);
    auto* layout = new QHBoxLayout(page);
    layout->addLayout(form);
    layout->addLayout(middle, 1);
    layout->addLayout(right);

    connect(HeaderPrintBox, &QCheckBox::toggled, this, &TFormAntStGrf::updateDependentBoxes);
    connect(FooterPrintBox, &QCheckBox::toggled, this, &TFormAntStGrf::updateDependentBoxes);
    connect(LineColourBox, &QPushButton::clicked, this, [this] {
        // Only the low 24 bits, the three colour components, are handed to the colour dialog. The
        // setting changes only after a confirmed choice.
        qint32 colour = form_.Settings.LineColour & 0xFFFFFF;
        if (!ChooseColour(colour, QStringLiteral("Colore delle linee"))) return;
        form_.Settings.LineColour = colour;
        showLineColour();
    });
    // The setting is passed by reference and changed in place, so readForm has no fonts to
    // collect.
    connect(GridFontButton, &QPushButton::clicked, this, [this] { chooseFont(form_.Settings.GridFont); });
    connect(HeaderFontButton, &QPushButton::clicked, this, [this] { chooseFont(form_.Settings.HeaderFont); });
    connect(FooterFontButton, &QPushButton::clicked, this, [this] { chooseFont(form_.Settings.FooterFont); });
    // A click on the renderer choice ends the window, so the service can switch renderer.
    for (QRadioButton* b : {TextReportButton, TabularButton})
        connect(b, &QRadioButton::clicked, this, [this] { requestOutput(NoOutput); });
    return page;
}

// The line colour is put back after the base class has run, so that its colour is the last one
// applied to the button.
void TFormAntStGrf::applyColours() {
    QuibDialog::applyColours();
    showLineColour();
}

void TFormAntStGrf::showLineColour() {
    QPalette p = LineColourBox->palette();
    p.setColor(QPalette::Button, WindowsColour(form_.Settings.LineColour));
    LineColourBox->setPalette(p);
    LineColourBox->setAutoFillBackground(true);
    // Some native styles ignore the button colour of the palette, so the background is given as a
    // style sheet as well.
    LineColourBox->setStyleSheet(
        QStringLiteral("background-color: %1").arg(WindowsColour(form_.Settings.LineColour).name()));
}

void TFormAntStGrf::chooseFont(GridReportFont& font) {
    const std::optional<QFont> chosen = ChooseFont(QFontOf(font));
    // A cancelled dialog leaves the font untouched.
    if (!chosen) return;
    font.name = chosen->family();
    // pointSize() is -1 for a font sized in pixels; it is stored as 1.
    font.size = std::max(1, chosen->pointSize());
    // Packs the same bits that QFontOf reads: bold and underlined give 1 + 4 = 5.
    font.style = (chosen->bold() ? 1 : 0) | (chosen->italic() ? 2 : 0) | (chosen->underline() ? 4 : 0);
}

// Hiding a box does not clear it, so its choice is still read by readForm and is there again when
// the header or footer is switched back on.
void TFormAntStGrf::updateDependentBoxes() {
    const bool header = HeaderPrintBox->isChecked(), footer = FooterPrintBox->isChecked();
    HeaderEveryPageBox->setVisible(header);
    HeaderFrameBox->setVisible(header);
    HeaderFontButton->setVisible(header);
    FooterFrameBox->setVisible(footer);
    FooterFontButton->setVisible(footer);
}

// Row 0 stays fixed in both cases. Editing of the first cells frees the heading row 1 and column
// 0; otherwise the counts are 2 and 1. The reload is needed because shading and editability both
// depend on these counts.
void TFormAntStGrf::applyFixedCells() {
    form_.Visible.fixedRows = form_.EditFirstCells ? 1 : 2;
    form_.Visible.fixedColumns = form_.EditFirstCells ? 0 : 1;
    model_->reload();
}

// Copies the form to the controls, the counterpart of readForm: a setting added to one must be
// added to the other, or it is lost when the window is rebuilt. It may run several times in one
// window, so it has to replace what is shown, not add to it.
void TFormAntStGrf::showForm() {
    const GridReportSettings& s = form_.Settings;
    TitleEdit->setText(form_.Title);
    LeftMarginEdit->setValue(s.LeftMargin);
    RightMarginEdit->setValue(s.RightMargin);
    TopMarginEdit->setValue(s.TopMargin);
    BottomMarginEdit->setValue(s.BottomMargin);
    CopiesEdit->setValue(s.Copies);
    LineSpacingBox->setCurrentText(form_.LineSpacingText);
    BlockSpacingEdit->setValue(s.BlockSpacing);
    FontDeltaEdit->setValue(s.FontSizeDelta);
    (s.Orientation == 1 ? LandscapeButton : PortraitButton)->setChecked(true);
    GridRulesBox->setChecked(s.GridRules);
    AverageWidthsBox->setChecked(s.AverageWidths);
    MaxCharsEdit->setValue(s.MaxChars);
    ZoomBar->setValue(s.Zoom);
    HeaderPrintBox->setChecked(s.HeaderPrinted);
    HeaderEveryPageBox->setChecked(s.HeaderEveryPage);
    HeaderFrameBox->setChecked(s.HeaderFrame);
    HeaderMemo->setPlainText(form_.HeaderNotes.join(QLatin1Char('\n')));
    FooterPrintBox->setChecked(s.FooterPrinted);
    FooterFrameBox->setChecked(s.FooterFrame);
    FooterMemo->setPlainText(form_.FooterNotes.join(QLatin1Char('\n')));
    // Emptied first, or a second call would list the columns twice.
    ColumnList->clear();
    // Item c stands for column c, whatever the display order, and takes its caption from the
    // heading row 1.
    for (int c = 0; c < form_.ColumnTicks.size(); ++c) {
        auto* item = new QListWidgetItem(form_.Visible.cell(1, c).trimmed(), ColumnList);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(form_.ColumnTicks.at(c) ? Qt::Checked : Qt::Unchecked);
    }
    (form_.NextTabular ? TabularButton : TextReportButton)->setChecked(true);
    UserHeaderButton->setEnabled(form_.HeaderButtonEnabled);
    EditFirstBox->setChecked(form_.EditFirstCells);
    RenumberBox->setChecked(form_.Renumber);
    showLineColour();
    updateDependentBoxes();
    // Comes after the form's choice is shown and before the columns are sized, since it resets the
    // model.
    applyFixedCells();
    StringGrid->resizeColumnsToContents();
    // Moved columns stay where the user put them.
    QHeaderView* header = StringGrid->horizontalHeader();
    // Places the columns from left to right. A column not yet placed is always to the right of the
    // target, so moving it does not disturb those already done. For the order 2, 0, 1 on a plain
    // header, column 2 moves from place 2 to 0 and the other two are then already right. The
    // bounds allow for an order longer or shorter than the header.
    for (int visual = 0; visual < int(form_.DisplayOrder.size()) && visual < header->count(); ++visual) {
        const int from = header->visualIndex(form_.DisplayOrder[std::size_t(visual)]);
        if (from != visual) header->moveSection(from, visual);
    }
    updateSortCaption();
}

// Copies the controls into the form. It has to run before anything that uses or changes the form
// outside this window's controls, and before a showForm that should keep the user's edits.
void TFormAntStGrf::readForm() {
    GridReportSettings& s = form_.Settings;
    form_.Title = TitleEdit->text();
    s.LeftMargin = LeftMarginEdit->value();
    s.RightMargin = RightMarginEdit->value();
    s.TopMargin = TopMarginEdit->value();
    s.BottomMargin = BottomMarginEdit->value();
    s.Copies = CopiesEdit->value();
    form_.LineSpacingText = LineSpacingBox->currentText();
    s.BlockSpacing = BlockSpacingEdit->value();
    s.FontSizeDelta = FontDeltaEdit->value();
    s.Orientation = LandscapeButton->isChecked() ? 1 : 0;
    s.GridRules = GridRulesBox->isChecked();
    s.AverageWidths = AverageWidthsBox->isChecked();
    s.MaxChars = MaxCharsEdit->value();
    s.Zoom = ZoomBar->value();
    s.HeaderPrinted = HeaderPrintBox->isChecked();
    s.HeaderEveryPage = HeaderEveryPageBox->isChecked();
    s.HeaderFrame = HeaderFrameBox->isChecked();
    s.FooterPrinted = FooterPrintBox->isChecked();
    s.FooterFrame = FooterFrameBox->isChecked();
    form_.HeaderNotes = HeaderMemo->toPlainText().split(QLatin1Char('\n'));
    form_.FooterNotes = FooterMemo->toPlainText().split(QLatin1Char('\n'));
    // Splitting an empty text gives a list with one empty string, not an empty list. It is cleared
    // so that an empty memo means no lines; blank lines between others are kept.
    if (form_.HeaderNotes == QStringList{QString()}) form_.HeaderNotes.clear();
    if (form_.FooterNotes == QStringList{QString()}) form_.FooterNotes.clear();
    // Bounded by both lengths, so a list and a form of different sizes cannot be read past the
    // end.
    for (int c = 0; c < ColumnList->count() && c < form_.ColumnTicks.size(); ++c)
        form_.ColumnTicks[c] = ColumnList->item(c)->checkState() == Qt::Checked;
    form_.NextTabular = TabularButton->isChecked();
    form_.EditFirstCells = EditFirstBox->isChecked();
    form_.Renumber = RenumberBox->isChecked();
    // Columns in the order they are shown.
    const QHeaderView* header = StringGrid->horizontalHeader();
    // Holds logical column numbers by place: with three columns and the last one dragged to the
    // front, it becomes 2, 0, 1.
    form_.DisplayOrder.clear();
    for (int visual = 0; visual < header->count(); ++visual) form_.DisplayOrder.push_back(header->logicalIndex(visual));
}

// Everything is in the form before accept() ends exec(), because the output is made from the form
// and this window is then discarded. Leaving without output is accepted in the same way.
void TFormAntStGrf::requestOutput(Outcome outcome) {
    readForm();
    outcome_ = outcome;
    accept();
}

// Takes the heading from row 1 of the current column, so it must be called again when the current
// cell or the headings change.
void TFormAntStGrf::updateSortCaption() {
    const QString heading = form_.Visible.cell(1, form_.Visible.currentColumn);
    SortGroup->setTitle(SortCaption(heading, 12));
    SortGroup->setToolTip(SortByColumnCaption(heading));
}

void TFormAntStGrf::sortCurrentColumn(bool ascending) {
    // The view is reset only when the sort returns true; otherwise its current cell and selection
    // stay.
    if (SortReportGrid(form_.Visible, form_.Visible.currentColumn, ascending)) model_->reload();
}

void TFormAntStGrf::insertRow() {
    // Taken before the insertion and the reset, so that the current cell can be put back at the
    // same place.
    const int row = form_.Visible.currentRow, column = form_.Visible.currentColumn;
    if (!InsertReportRow(form_, row)) return;
    model_->reload();
    StringGrid->setCurrentIndex(model_->index(row, column));
}

void TFormAntStGrf::deleteRow() {
    // The column is remembered from before the deletion, but the row is read again after it,
    // because the call works on the form and the old row number may no longer exist.
    const int column = form_.Visible.currentColumn;
    if (!DeleteReportRow(form_, form_.Visible.currentRow)) return;
    const int row = form_.Visible.currentRow;
    model_->reload();
    StringGrid->setCurrentIndex(model_->index(row, column));
}

void TFormAntStGrf::toggleAllColumns() {
    if (ColumnList->count() == 0) return;
    // The first item decides for all: on, off, off becomes all off, and off, on, on becomes all
    // on.
    const Qt::CheckState to = ColumnList->item(0)->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked;
    for (int i = 0; i < ColumnList->count(); ++i) ColumnList->item(i)->setCheckState(to);
}

bool TFormAntStGrf::eventFilter(QObject* watched, QEvent* event) {
    // A click on the group itself, not on an item, turns every item to the opposite of the first.
    if (watched == ColumnsGroup && event->type() == QEvent::MouseButtonRelease) toggleAllColumns();
    // The event is passed on, so the group still handles its own click.
    return QuibDialog::eventFilter(watched, event);
}

// Turns a drag in the row header into a real move of the data. The logical number is not needed:
// the header is put back after each drag, so visual and logical rows agree before the next one.
void TFormAntStGrf::rowMoved(int, int oldVisual, int newVisual) {
    if (movingRow_) return;
    // Moving the section back sends sectionMoved again; the flag keeps that second signal from
    // being treated as another drag.
    movingRow_ = true;
    QHeaderView* header = StringGrid->verticalHeader();
    // The rows themselves move in the grid; the header goes back to its plain order.
    header->moveSection(newVisual, oldVisual);
    TextGrid& g = form_.Visible;
    // A drag that starts or ends among the fixed rows is undone in the header and changes nothing
    // in the grid.
    if (oldVisual >= g.fixedRows && newVisual >= g.fixedRows) {
        const int step = newVisual > oldVisual ? 1 : -1;
        // Neighbouring swaps carry the row along and shift the ones between by one. From 5 to 8
        // the swaps are 5-6, 6-7 and 7-8: the old row 5 ends at 8, and rows 6 to 8 move up to 5 to
        // 7.
        for (int r = oldVisual; r != newVisual; r += step) g.swapRows(r, r + step);
        model_->reload();
    }
    movingRow_ = false;
}

// --- Outputs ---------------------------------------------------------------------------------

bool PrintGridReport(const GridReportSettings& settings, const GridReportContent& content) {
    // One printer object is shared by the program, so the page size, orientation and name set
    // below would otherwise carry over to later prints.
    QPrinter& printer = ProgramPrinter();
    // The report is laid out on an A4 sheet in its own orientation; the next print finds the
    // printer as it was.
    PrinterStateGuard keep(printer);
    // Set after the guard has taken the printer's state and before the pages are counted or a
    // surface is opened.
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(settings.Orientation == 1 ? QPageLayout::Landscape : QPageLayout::Portrait);
    // The job carries the document's name, or the report's, to the print system.
    QString job = GridPrintJobName();
    // Three choices in turn: the job name, the report's title, then a fixed text, so the job is
    // not sent without a name.
    if (job.isEmpty()) job = content.Title.trimmed();
    printer.setDocName(job.isEmpty() ? QStringLiteral("Stampa griglia") : job);
    MmPageDrawing d(GridReportDrawingRules());
    // The total is needed before the first page is drawn, because the drawing pass is given it.
    // One count serves all the copies.
    const int pages = CountGridReportPages(d, settings, content, MmPrinterCount);
    const int copies = std::max(1, settings.Copies);
    bool held = false;
    for (int copy = 0; copy < copies; ++copy) {
        // Each copy has its own surface and is drawn from the start, so a failure at copy 2 of 3
        // leaves copy 1 already finished.
        PrinterSurface surface(printer);
        if (!surface.isOpen()) {
            surface.report();
            return false;
        }
        // The surface is a local of this loop, so the shared pointer is set back right after the
        // pass and before any return; otherwise it would point at a destroyed object.
        PageSurface* kept = CurrentPrinterSurface;
        CurrentPrinterSurface = &surface;
        const bool ok = DrawGridReportPass(d, settings, content, MmPrinter, pages);
        CurrentPrinterSurface = kept;
        if (!ok) {
            // A pass that returns false drops the current job and the remaining copies. Unlike the
            // surface failures, nothing is reported at this point.
            printer.abort();
            return false;
        }
        // A copy the print system refused is said; the next would be refused too.
        if (!surface.finish()) {
            surface.report();
            return false;
        }
        // One held copy is enough for the message after the loop.
        held = held || surface.held();
    }
    // Every copy waits in the same paused queue: said once.
    if (held) ReportPrintHeld(printer);
    return true;
}

namespace {

void RunOutput(GridReportForm& form, TFormAntStGrf::Outcome outcome) {
    // The form's settings are brought up to date before they are copied to GridPrintSettings and
    // before the printed grid is built from the form.
    ReadBackGridSettings(form);
    GridPrintSettings = form.Settings;
    const GridReportContent content = BuildPrintedGrid(form);
    switch (outcome) {
    case TFormAntStGrf::PreviewOutput: {
        // Shared, because the render function is copied as a std::function and its copies must use
        // the same drawing, which then lives as long as the last of them.
        auto drawing = std::make_shared<MmPageDrawing>(GridReportDrawingRules());
        int pages = 1;
        {
            // The busy cursor covers the counting alone and is gone before the preview opens.
            BusyCursor busy;
            pages = CountGridReportPages(*drawing, form.Settings, content, MmScreenCount);
        }
        const GridReportSettings settings = form.Settings;
        // Captures everything by value, so pages can be drawn on request without depending on the
        // form or on this function's locals.
        auto render = [drawing, settings, content, pages](int page) {
            return RenderGridReportPage(*drawing, settings, content, page, pages);
        };
        if (g_preview) g_preview(pages, render);
        break;
    }
    case TFormAntStGrf::PrintOutput: {
        // The dialog's choices (printer, copies) hold for this print only.
        PrinterStateGuard keep(ProgramPrinter());
        // Cancelling prints nothing and leads back to the window. The guard above also covers this
        // path, so changes made in the dialog are undone.
        if (!AskPrintDialog().accepted) break;
        BusyCursor busy;
        // The result is not used: surface failures have been reported inside. That function's own
        // guard restores the printer to the dialog's choices, and the outer one then to its state
        // before the dialog.
        PrintGridReport(form.Settings, content);
        break;
    }
    case TFormAntStGrf::PdfOutput: {
        const QString name = ChooseGridReportPdfName(form.Title.trimmed());
        // An empty name means no file is written, and the window opens again.
        if (name.isEmpty()) break;
        {
            // Ends with the block, so the message below does not appear under a busy cursor.
            BusyCursor busy;
            WriteGridReportPdf(form.Settings, content, name);
        }
        if (QFileInfo::exists(name)) InfoBox(QStringLiteral("File ") + name + QStringLiteral(" creato"));
        break;
    }
    default: break;
    }
}

}  // namespace

// Opens the form, shows windows on it until one ends without an output, then closes it. A preview
// followed by "Chiudi" takes two windows: the first ends with PreviewOutput, the second with
// NoOutput.
void RunGridReportWindow(GridReportForm& form, const GridReportRequest& request, QString& columnFlags) {
    OpenGridReport(form, request, columnFlags);
    for (;;) {
        // A new window is built for each round and fills itself from the form. The old one is
        // hidden but still exists while its output runs, as it goes at the end of the round.
        TFormAntStGrf window(form);
        window.PageControl->setCurrentIndex(0);
        window.exec();
        if (window.outcome() == TFormAntStGrf::NoOutput) break;
        RunOutput(form, window.outcome());
    }
    // Reached once, after the last window, so the column flags are handed back at the end and not
    // after each output.
    CloseGridReport(form, request.SettingsName, columnFlags);
}

// Registers the loop above as the function that the print service calls to show the window.
void InstallGridReportWindow() { SetGridReportWindow(RunGridReportWindow); }

// Must be called before the first window is built, or "Anteprima" is disabled in it.
void InstallGridReportPreview() {
    SetGridReportPreview([](int pages, std::function<QImage(int)> render) {
        // The render function is moved into a page source that lives only until this lambda
        // returns, so it must not be used after the preview call.
        FunctionPageSource source(pages, std::move(render));
        ShowPagePreviewPages(source);
    });
}

}  // namespace quib
