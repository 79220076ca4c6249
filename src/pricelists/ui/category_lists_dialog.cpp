/*
 * Lets the user edit the names of one of three category levels at a time in a numbered grid and
 * save them for a price list slot or as defaults. The names live in the shared CategoryNames, one
 * list per level; the grid holds a working copy of the level shown. showLevel fills the grid from
 * that list and storeLevel writes it back, so a level must be stored before another is shown and
 * before anything is saved. Typed changes set modified_, which done() checks to decide whether
 * closing has to ask first.
 */
#include "pricelists/ui/category_lists_dialog.h"

#include "core/dates.h"
#include "core/dialogs.h"
#include "core/documents.h"
#include "core/file_stamp.h"
#include "core/paths.h"
#include "core/ui/grid_cell_delegate.h"
#include "core/ui/grid_widgets.h"
#include "pricelists/categories.h"
#include "printing/grid_print_service.h"
#include "printing/ui/view_grid.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace quib {

namespace {

// The names as the question about a file changed by another program names them.
constexpr DocumentNoun CategoriesDocumentNoun{"Le categorie", true, true};

// The wording that changes with the level shown. The strings are UTF-8 and go through
// QString::fromUtf8 wherever they are used.
struct LevelTexts {
    const char* radio;
    const char* caption;
    const char* header;
    const char* clear;
    const char* clearHint;
};

// The position in this table is the level number: it is also the radio button's id and the first
// index of CategoryNames, so the three must keep the same order.
const std::array<LevelTexts, 3> kLevels = {{
    {"Corpi d'opera", "Lista Corpi d'opera", "Corpi", "Cancella tutte i Corpi",
     "Cancella il contenuto di tutta la tabella dei Corpi d'opera"},
    {"Categorie", "Lista Categorie", "Cat", "Cancella tutte le Cat.",
     "Cancella il contenuto di tutta la tabella delle Categorie"},
    {"Sub-Categorie", "Lista Sub-Categorie", "Sub", "Cancella tutte le Sub-C.",
     "Cancella il contenuto di tutta la tabella delle Sub-Categorie"},
}};

// The parent owns the button and the layout only places it, so callers keep the returned pointer
// without ever deleting it.
QPushButton* Button(const QString& caption, QWidget* parent, QLayout* layout) {
    auto* button = new QPushButton(caption, parent);
    layout->addWidget(button);
    return button;
}

}  // namespace

// The order of the steps matters. showLevel, reached through openOnLevel, writes to the grid of
// the first page and to the clear button of the second, so both pages must exist by then. The
// signals are connected last, so the first filling of the grid runs none of the handlers.
TForm13::TForm13(PriceListSlot slot, const QString& helpPage, int firstLevel, QWidget* parent)
    : QuibDialog(QStringLiteral("Form13"), parent), slot_(slot) {
    setHelpPage(helpPage);
    auto* layout = new QVBoxLayout(this);
    PageControl = new QTabWidget(this);
    PageDati = new QWidget;
    PagePreferenze = new QWidget;
    PageControl->addTab(PageDati, QStringLiteral("Dati"));
    PageControl->addTab(PagePreferenze, QStringLiteral("Preferenze"));
    layout->addWidget(PageControl);
    buildDataPage();
    buildPreferencesPage();
    layout->addLayout(buildLevelAndButtons());
    openOnLevel(firstLevel);
    connectControls();
    resize(640, 520);
}

// Page "Dati": the grid and the column tools.
void TForm13::buildDataPage() {
    auto* dati = new QHBoxLayout(PageDati);
    Grid = new QTableWidget(CategoryCount, 2, PageDati);
    // The names take whatever the number column leaves, also before the first resize.
    Grid->horizontalHeader()->setStretchLastSection(true);
    Grid->verticalHeader()->setVisible(false);
    SetGridRowHeight(Grid, GridFontRowHeight(Grid->font()));
    // While a cell is being edited the keys go to its editor and not to the grid, so the delegate
    // reports the leaving key through this callback; eventFilter covers the grid itself. Both end
    // in leaveRow.
    auto* delegate = new GridCellDelegate(Grid);
    delegate->setLeaveByKey([this](bool down) { leaveRow(down); });
    Grid->setItemDelegate(delegate);
    Grid->installEventFilter(this);
    // Each cell gets its item here, once. gridNames, setGridNames, showLevel and leaveRow use
    // Grid->item() without a null check and depend on it. The number cells lack the editable flag,
    // so only the names can be typed.
    for (int row = 0; row < CategoryCount; ++row) {
        auto* number = new QTableWidgetItem(QString::number(row + 1));
        number->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        number->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        Grid->setItem(row, 0, number);
        Grid->setItem(row, 1, new QTableWidgetItem);
    }
    dati->addWidget(Grid, 1);
    auto* tools = new QVBoxLayout;
    CopyFromButton = Button(QStringLiteral("Copia da ..."), PageDati, tools);
    CopyButton = Button(QStringLiteral("Copia in appunti"), PageDati, tools);
    PasteButton = Button(QStringLiteral("Incolla da appunti"), PageDati, tools);
    RemoveBlanksButton = Button(QStringLiteral("Elim. righe vuote"), PageDati, tools);
    SaveDefaultButton = Button(QStringLiteral("Salva in default"), PageDati, tools);
    LoadDefaultButton = Button(QStringLiteral("Carica cat. di default"), PageDati, tools);
    PrintButton = Button(QStringLiteral("Stampa"), PageDati, tools);
    tools->addStretch();
    dati->addLayout(tools);
}

// Page "Preferenze": the transformation of the names and the clear button.
void TForm13::buildPreferencesPage() {
    auto* prefs = new QVBoxLayout(PagePreferenze);
    auto* transformGroup = new QGroupBox(QStringLiteral("Trasformare la descrizione"), PagePreferenze);
    auto* transformBox = new QVBoxLayout(transformGroup);
    const std::array<QString, 3> transforms = {QStringLiteral("No"), QStringLiteral("In MAIUSCOLO"),
                                               QStringLiteral("In Minuscolo")};
    // The ids 0 to 2 follow the order of the captions, and transform() returns the same index to
    // pass on to TransformCategoryName.
    auto* transformButtons = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        TransformButtons[std::size_t(i)] = new QRadioButton(transforms[std::size_t(i)], transformGroup);
        transformButtons->addButton(TransformButtons[std::size_t(i)], i);
        transformBox->addWidget(TransformButtons[std::size_t(i)]);
    }
    TransformButtons[0]->setChecked(true);
    prefs->addWidget(transformGroup);
    // The caption stays empty here because it depends on the level; showLevel sets it together
    // with the tooltip.
    ClearButton = Button(QString(), PagePreferenze, prefs);
    prefs->addStretch();
}

// The level choice, the list label and the buttons.
QLayout* TForm13::buildLevelAndButtons() {
    auto* bottom = new QHBoxLayout;
    auto* levelGroup = new QGroupBox(this);
    auto* levelBox = new QHBoxLayout(levelGroup);
    levels_ = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        LevelButtons[std::size_t(i)] =
            new QRadioButton(QString::fromUtf8(kLevels[std::size_t(i)].radio), levelGroup);
        levels_->addButton(LevelButtons[std::size_t(i)], i);
        levelBox->addWidget(LevelButtons[std::size_t(i)]);
    }
    bottom->addWidget(levelGroup);
    auto* right = new QVBoxLayout;
    ListLabel = new QLabel(this);
    right->addWidget(ListLabel);
    auto* buttons = new QHBoxLayout;
    OkButton = Button(QStringLiteral("OK"), this, buttons);
    CancelButton = Button(QStringLiteral("Annulla"), this, buttons);
    HelpButton = helpButton();
    HelpButton->setText(QStringLiteral("&Help"));
    // Captioned, not the narrow "?": its width follows the text.
    HelpButton->setMinimumWidth(0);
    HelpButton->setMaximumWidth(QWIDGETSIZE_MAX);
    buttons->addWidget(HelpButton);
    right->addLayout(buttons);
    bottom->addLayout(right);
    return bottom;
}

// The names are loaded first because showLevel reads them from CategoryNames. A level out of range
// is pulled to the nearest one: -1 opens on 0 and 7 opens on 2. A slot out of range gives an empty
// file name in the label instead of an index past the end of PriceListFile.
void TForm13::openOnLevel(int firstLevel) {
    LoadPriceListCategories(slot_);
    level_ = std::clamp(firstLevel, 0, 2);
    LevelButtons[std::size_t(level_)]->setChecked(true);
    showLevel(level_);
    modified_ = false;
    ListLabel->setText(QStringLiteral("Relative all'E.P. ") +
                       BareFileName(slot_ >= 0 && slot_ < PriceListSlotCount
                                        ? PriceListFile[std::size_t(slot_)]
                                        : QString()));
    PageControl->setCurrentWidget(PageDati);
}

void TForm13::connectControls() {
    // idClicked fires on the user's clicks and not on setChecked. storeLevel must come before
    // showLevel: it writes to the level still in level_, which showLevel then replaces while
    // overwriting the grid. A click on the level already shown does nothing.
    connect(levels_, &QButtonGroup::idClicked, this, [this](int level) {
        if (level == level_) return;
        storeLevel();
        showLevel(level);
    });
    // Any typed change marks the window, so closing never drops it silently.
    connect(Grid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (!closing_ && item->column() == 1) modified_ = true;
    });
    connect(CopyFromButton, &QPushButton::clicked, this, [this] { copyFrom(); });
    connect(CopyButton, &QPushButton::clicked, this, [this] { CopyCategoryColumn(gridNames()); });
    connect(PasteButton, &QPushButton::clicked, this, [this] { paste(); });
    // An empty list blanks all the rows, of the level shown only. The change stays in the grid
    // until the level is stored.
    connect(ClearButton, &QPushButton::clicked, this, [this] { setGridNames(QStringList()); });
    connect(RemoveBlanksButton, &QPushButton::clicked, this,
            [this] { setGridNames(RemoveBlankCategoryRows(gridNames())); });
    connect(SaveDefaultButton, &QPushButton::clicked, this, [this] { saveDefault(); });
    connect(LoadDefaultButton, &QPushButton::clicked, this, [this] { loadDefault(); });
    // The print reads the grid's model and not CategoryNames, so names typed but not yet stored
    // are included.
    connect(PrintButton, &QPushButton::clicked, this, [this] {
        const TextGrid grid = GridOfModel(*Grid->model());
        PrintGrid(grid, 3, 0, 1, 0, FindLastFilledGridRow(grid, 1, 1), 0, ReportLeftAlignedColumns(3),
                  ReportColumnFlags(3), TodayStamp() + LevelButtons[std::size_t(level_)]->text(), QString(),
                  ListLabel->text());
    });
    connect(OkButton, &QPushButton::clicked, this, [this] { save(); });
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

// The grid is a child widget and is destroyed by the base class, after this class's part of the
// object has gone. Removing the filter first keeps its last events from being sent here.
TForm13::~TForm13() { Grid->removeEventFilter(this); }

int TForm13::transform() const {
    for (int i = 0; i < 3; ++i)
        if (TransformButtons[std::size_t(i)]->isChecked()) return i;
    return TransformNone;
}

// Row 0 of the grid is the first name of the result. Blank rows are kept as empty strings, so
// positions in the list match the rows.
QStringList TForm13::gridNames() const {
    QStringList names;
    names.reserve(CategoryCount);
    for (int row = 0; row < CategoryCount; ++row) names << Grid->item(row, 1)->text();
    return names;
}

// Rewrites the whole column: rows beyond the end of the list are emptied and names beyond
// CategoryCount are ignored. With three names, rows 0 to 2 are filled and the rest blanked. Once
// the signals are connected, a text that changes marks the window as modified through itemChanged.
void TForm13::setGridNames(const QStringList& names) {
    for (int row = 0; row < CategoryCount; ++row)
        Grid->item(row, 1)->setText(row < names.size() ? names.at(row) : QString());
}

// Grid rows count from 0 and the stored names from 1, so row 0 goes to names[1] and the number
// shown beside a name is its index. The transformation is applied to the stored names only; the
// grid keeps its text until it is filled again.
void TForm13::storeLevel() {
    const int t = transform();
    auto& names = CategoryNames[std::size_t(level_)];
    for (int row = 0; row < CategoryCount; ++row)
        names[std::size_t(row + 1)] = TransformCategoryName(Grid->item(row, 1)->text(), t);
    setWindowTitle(QString::fromUtf8(kLevels[std::size_t(level_)].radio));
}

void TForm13::showLevel(int level) {
    level_ = std::clamp(level, 0, 2);
    const LevelTexts& texts = kLevels[std::size_t(level_)];
    setWindowTitle(QString::fromUtf8(texts.caption));
    Grid->setHorizontalHeaderLabels({QString::fromUtf8(texts.header), QStringLiteral("Descrizione")});
    ClearButton->setText(QString::fromUtf8(texts.clear));
    ClearButton->setToolTip(QString::fromUtf8(texts.clearHint));
    // Filling the grid fires itemChanged for the names that differ, which would count as typing.
    // The flag is put back afterwards, so merely changing level does not cause the question on
    // closing.
    const bool wasModified = modified_;
    const auto& names = CategoryNames[std::size_t(level_)];
    for (int row = 0; row < CategoryCount; ++row) Grid->item(row, 1)->setText(names[std::size_t(row + 1)]);
    modified_ = wasModified;
    layoutColumns();
}

void TForm13::leaveRow(bool moveDown) {
    modified_ = true;
    const int row = Grid->currentRow();
    if (row < 0) return;
    QTableWidgetItem* item = Grid->item(row, 1);
    QString text = item->text();
    // "+" repeats the name of the row above.
    if (text == QLatin1String("+") && row > 0) text = Grid->item(row - 1, 1)->text();
    item->setText(TransformCategoryName(text, transform()));
    if (moveDown && row + 1 < CategoryCount) Grid->setCurrentCell(row + 1, 1);
}

bool TForm13::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Grid && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Enter and Return move to the next row, while Tab finishes the name and stays on it.
        // Returning true stops the table from also handling the key with its own cell navigation.
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab) {
            leaveRow(key != Qt::Key_Tab);
            return true;
        }
    }
    return QuibDialog::eventFilter(watched, event);
}

void TForm13::resizeEvent(QResizeEvent* event) {
    QuibDialog::resizeEvent(event);
    layoutColumns();
}

// Only the number column is sized, since the last one stretches. It takes 9% of the visible width
// but at least 30 pixels: 500 gives 45, while 300 would give 27 and so gets 30.
void TForm13::layoutColumns() {
    const int width = Grid->viewport()->width();
    const int numberWidth = std::max(30, width * 9 / 100);
    Grid->setColumnWidth(0, numberWidth);
}

// Only the level shown needs storing here, because the others were stored when the user left them.
// Both early returns leave modified_ as it was, so a later attempt to close still asks.
void TForm13::save() {
    storeLevel();
    // Another program (a second copy of this one) may have saved the names since they were
    // read; "No", like a failed write (reported), keeps the window open with what was typed.
    if (!ConfirmSaveOverChangedFile(CategorySaveFilePath(true, slot_), CategoriesDocumentNoun)) return;
    if (!SaveCategoryNames(true, slot_)) return;
    modified_ = false;
    QDialog::done(QDialog::Accepted);
}

// Cancel, Esc and the window's close box all arrive here through reject(). With "Si" the closing
// is left to save(), which ends the dialog only if the write succeeds; after a refusal or a
// failure the window stays open.
void TForm13::done(int result) {
    if (result == QDialog::Accepted || !modified_) {
        QDialog::done(result);
        return;
    }
    switch (AskQuestion(QStringLiteral("Categorie"), QStringLiteral("Salvare le modifiche"), false, true)) {
    case AnswerYes: save(); break;
    case AnswerNo:
        closing_ = true;
        QDialog::done(result);
        break;
    default: break;  // the window stays open
    }
}

void TForm13::copyFrom() {
    FileDialogRequest request;
    request.title = QStringLiteral("Copia da ...");
    request.filter = QStringLiteral("Categorie|*.cat");
    const QString list =
        slot_ >= 0 && slot_ < PriceListSlotCount ? PriceListFile[std::size_t(slot_)] : QString();
    request.startFolder = FolderOfFile(list);
    const QString path = ChooseOpenFile(request);
    if (path.isEmpty()) return;
    LoadCategoryNamesFromFile(path, slot_);
    // The file was read into CategoryNames, so the grid must be filled again. modified_ is set
    // after showLevel because the names now differ from those read for the slot, and showLevel by
    // itself puts back the flag's earlier value.
    showLevel(level_);
    modified_ = true;
}

// If the clipboard cannot be read the grid is left alone. Otherwise the lines replace the whole
// column from the first row, and rows past the last line are blanked.
void TForm13::paste() {
    QStringList lines;
    if (!ReadCategoryClipboard(lines)) return;
    const int t = transform();
    for (QString& line : lines) line = TransformCategoryName(line, t);
    setGridNames(lines);
}

void TForm13::saveDefault() {
    // SaveCategoryNames takes no names from here, so what is still only in the grid has to be in
    // CategoryNames first.
    storeLevel();
    if (!ConfirmSaveOverChangedFile(CategorySaveFilePath(false, slot_), CategoriesDocumentNoun)) return;
    if (!SaveCategoryNames(false, slot_)) return;
    modified_ = false;
    InfoBox(QString::fromUtf8(kLevels[std::size_t(level_)].radio) + QStringLiteral(" salvate in default"));
}

void TForm13::loadDefault() {
    LoadCategoryNames(false, slot_);
    showLevel(level_);
}

bool ShowCategoryLists(PriceListSlot slot, const QString& helpPage, int firstLevel, QWidget* parent) {
    TForm13 form(slot, helpPage, firstLevel, parent);
    return form.exec() == QDialog::Accepted;
}

}  // namespace quib
