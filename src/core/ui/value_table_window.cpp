/*
 * Lets the user look up, and if wanted edit, a table of values with comments, and hands the chosen
 * row back to the caller. RunValueTablePicker keeps one window for all calls; run resets its
 * state, loads the file into grid_, blocks in exec and then builds the reply from the flags the
 * buttons have set. The model points at grid_, so whatever refills or reorders the grid directly
 * must call reload. The current row links searching, picking and the reply.
 */
#include "core/ui/value_table_window.h"

#include "core/colours.h"
#include "core/dialogs.h"
#include "core/grid_utils.h"
#include "core/paths.h"
#include "core/table_print.h"
#include "core/ui/grid_widgets.h"
#include "core/ui/text_grid_model.h"
#include "core/dates.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>

#include <cmath>

namespace quib {

// Created by the first RunValueTablePicker call and then reused, so the window's height and
// lastShownTable_ carry over between calls.
TFormTabell* FormTabell = nullptr;

TFormTabell::TFormTabell(QWidget* parent) : QuibDialog(QStringLiteral("FormTabell"), parent) {
    setPlacement(Placement::None);
    setHelpPage(QStringLiteral("computo\\visualizza_tabella.html"));
    resize(520, 400);
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    OkButton = new QPushButton(QStringLiteral("OK"), this);
    CancelButton = new QPushButton(QStringLiteral("Annulla"), this);
    QPushButton* help = helpButton();
    help->setText(QStringLiteral("Help"));
    help->setMinimumWidth(0);
    help->setMaximumWidth(QWIDGETSIZE_MAX);
    PrintButton = new QPushButton(QStringLiteral("Stampa"), this);
    EditButton = new QPushButton(QStringLiteral("Modifica"), this);
    EditButton->setToolTip(QStringLiteral("Consente la modifica dei dati in tabella"));
    ImportButton = new QPushButton(QStringLiteral("Importa"), this);
    SortButton = new QPushButton(QStringLiteral("Ordina"), this);
    for (QPushButton* b : {OkButton, CancelButton, help, PrintButton, EditButton, ImportButton, SortButton}) {
        b->setAutoDefault(false);
        bar->addWidget(b);
    }
    bar->addStretch();
    auto* searchBar = new QHBoxLayout;
    auto* searchLabel = new QLabel(QStringLiteral("Ric."), this);
    SearchBox = new QComboBox(this);
    SearchBox->setEditable(true);
    // Keeps Enter from adding the typed text to the list; RememberComboText is called for that
    // separately.
    SearchBox->setInsertPolicy(QComboBox::NoInsert);
    SearchBox->setToolTip(QStringLiteral("Consente di ricercare un valore in tabella"));
    SearchBox->setMinimumWidth(200);
    searchLabel->setBuddy(SearchBox);
    ContinueButton = new QPushButton(QStringLiteral(">>"), this);
    ContinueButton->setToolTip(QStringLiteral("Consente di continuare la ricerca"));
    ContinueButton->setAutoDefault(false);
    // Enabled by a search hit or by a click on a row, when there is a text to go on with.
    ContinueButton->setEnabled(false);
    CommentBox = new QCheckBox(QStringLiteral("Commento"), this);
    CommentBox->setToolTip(QStringLiteral("Indica se riportare il commento invece del valore"));
    searchBar->addWidget(searchLabel);
    searchBar->addWidget(SearchBox, 1);
    searchBar->addWidget(ContinueButton);
    searchBar->addWidget(CommentBox);
    Grid = new QTableView(this);
    model_ = new TextGridModel(&grid_, this);
    Grid->setModel(model_);
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid->horizontalHeader()->setStretchLastSection(false);
    layout->addLayout(bar);
    layout->addLayout(searchBar);
    layout->addWidget(Grid, 1);

    connect(OkButton, &QPushButton::clicked, this, &TFormTabell::pick);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(EditButton, &QPushButton::clicked, this, &TFormTabell::startEditing);
    connect(ImportButton, &QPushButton::clicked, this, &TFormTabell::importTable);
    connect(SortButton, &QPushButton::clicked, this, &TFormTabell::sortRows);
    connect(PrintButton, &QPushButton::clicked, this, [this] {
        PrintTableGrid(grid_, 18, TodayStamp() + windowTitle());
    });
    connect(ContinueButton, &QPushButton::clicked, this, &TFormTabell::continueSearch);
    connect(SearchBox, &QComboBox::editTextChanged, this, &TFormTabell::searchChanged);
    // Enter in the search box accepts the current row, normally the one the search has just moved
    // to.
    connect(SearchBox->lineEdit(), &QLineEdit::returnPressed, this, &TFormTabell::pick);
    connect(Grid, &QTableView::doubleClicked, this, [this] {
        // While editing, a double click opens the cell editor instead.
        if (!editing_) pick();
    });
    connect(Grid, &QTableView::clicked, this,
            [this] { ContinueButton->setEnabled(!SearchBox->currentText().isEmpty()); });
}


int TFormTabell::currentRow() const {
    const QModelIndex i = Grid->currentIndex();
    // 0 is the heading row and here means that no row is current; pick relies on this.
    return i.isValid() ? model_->gridRow(i) : 0;
}

void TFormTabell::setCurrentRow(int gridRow, int column) {
    const QModelIndex i = model_->indexOf(gridRow, column);
    Grid->setCurrentIndex(i);
    Grid->scrollTo(i);
    // The grid keeps its own current cell, so both are set together.
    grid_.setCurrent(gridRow, column);
}

ValueTablePickReply TFormTabell::run(const ValueTablePickRequest& request) {
    request_ = request;
    // The window is reused, so flags, edit triggers and buttons left by an earlier editing session
    // have to be put back.
    editing_ = false;
    changed_ = false;
    picked_ = false;
    model_->setEditable(false);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    EditButton->setVisible(true);
    ImportButton->setVisible(request.importMode < 0);
    SetCaption(this, request.caption);
    OkButton->setVisible(request.showOk);
    // The order matters: the model learns of the new rows only through reload, and the columns are
    // sized from the loaded texts.
    const int pairs = LoadValueTable(grid_, request.file, false, ViewTextWidth(Grid));
    model_->reload();
    fitColumns();
    // The height is fitted only when another file is shown, so a height set by the user survives
    // reopening the same table.
    if (request.file != lastShownTable_) fitHeight(pairs);
    lastShownTable_ = request.file;
    setCurrentRow(1);
    SearchBox->setFocus();
    exec();
    RememberComboText(SearchBox);

    ValueTablePickReply reply;
    reply.picked = picked_;
    // After a cancel the reply carries no values and no grid, so edits and imports are dropped;
    // the next run loads the file again.
    if (picked_) {
        const int row = currentRow();
        reply.value = grid_.cell(row, 0);
        reply.comment = grid_.cell(row, 1);
        reply.useComment = CommentBox->isChecked();
        // Starting to edit already counts as a change, even if no cell was altered. The whole grid
        // is copied only then, for the caller to use.
        reply.changed = changed_ || editing_;
        if (reply.changed) reply.grid = grid_;
    }
    return reply;
}

void TFormTabell::pick() {
    // The window closes even without a current row; the reply then says that nothing was picked.
    picked_ = currentRow() >= 1;
    accept();
}

void TFormTabell::startEditing() {
    editing_ = true;
    model_->setEditable(true);
    Grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                          QAbstractItemView::AnyKeyPressed);
    ImportButton->setVisible(true);
    // With an import mode of 0 or more the edit button stays, and the import button shown above
    // was hidden until now. With a negative mode it is the other way round: import was there from
    // the start and the edit button goes.
    EditButton->setVisible(request_.importMode >= 0);
}

void TFormTabell::importTable() {
    FileDialogRequest r;
    r.title = QStringLiteral("File tabella da copiare");
    r.filter = QStringLiteral("File tabella |*.tab");
    r.startFolder = FolderPart(request_.file);
    r.fileName = FileNameOf(request_.file);
    const QString chosen = ChooseOpenFile(r);
    // An empty name means no file was chosen, and the table stays as it is.
    if (chosen.isEmpty()) return;
    LoadValueTable(grid_, DefaultExt(chosen, QStringLiteral("tab")), false, ViewTextWidth(Grid));
    model_->reload();
    fitColumns();
    // Makes run return the imported grid with the reply. request_.file still names the table that
    // was asked for.
    changed_ = true;
}

void TFormTabell::sortRows() {
    // Without a current cell the column is -1, and the first column is sorted.
    const int column = std::max(Grid->currentIndex().column(), 0);
    if (SortGridColumn(grid_, column, true, LastUsedGridRow(grid_, 0, 1))) model_->reload();
}

void TFormTabell::searchChanged(const QString& text) {
    // Clears the not-found colour of the previous text before the new search.
    SearchBox->setPalette(QPalette());
    int row = SearchValueTable(grid_, text, 0, 0);
    lastSearchColumn_ = 0;
    // The comments in column 1 are searched only if no value in column 0 matches; continueSearch
    // then stays in the column that matched.
    if (row < 0) {
        row = SearchValueTable(grid_, text, 1, 0);
        lastSearchColumn_ = 1;
    }
    const bool hit = row >= 0 && !text.isEmpty();
    // A result of 0 is moved to row 1, the first below the heading. An empty text never counts as
    // a hit, but is not coloured as not found either.
    if (hit) setCurrentRow(std::max(row, 1), lastSearchColumn_);
    ContinueButton->setEnabled(hit);
    if (!hit && !text.isEmpty()) {
        QPalette p = SearchBox->palette();
        p.setColor(QPalette::Base, NotFoundColour);
        SearchBox->setPalette(p);
    }
}

void TFormTabell::continueSearch() {
    const QString text = SearchBox->currentText();
    RememberComboText(SearchBox);
    // Begins below the current row, so after a hit in row 5 it goes on from row 6. A click on
    // another row moves the starting point.
    const int row = SearchValueTable(grid_, text, lastSearchColumn_, currentRow() + 1);
    if (row >= 0) {
        setCurrentRow(row, lastSearchColumn_);
    } else {
        QPalette p = SearchBox->palette();
        p.setColor(QPalette::Base, NotFoundColour);
        SearchBox->setPalette(p);
        // There is no wrap to the top: the current row stays, and the button waits for a new hit
        // or a click in the grid.
        ContinueButton->setEnabled(false);
    }
}

void TFormTabell::fitColumns() {
    // The widths are worked out in grid_, not in the view: the visible width goes in first, and
    // the resulting column widths are copied out last.
    NoteClientWidth(Grid, grid_);
    AutoSizeGridColumns(grid_, -1, -1, -1, -1, 70, ViewTextWidth(Grid));
    ApplyColumnWidths(Grid, grid_);
}

void TFormTabell::fitHeight(int pairs) {
    QScreen* screen = QGuiApplication::primaryScreen();
    // 768 stands in when there is no primary screen.
    const int screenHeight = screen ? screen->geometry().height() : 768;
    const ValueTableWindowSize s = ValueTableWindowHeight(pairs, screenHeight);
    SetGridRowHeight(Grid, s.rowHeight);
    // Only the height and the top edge change; the width and the left edge stay as they are.
    resize(width(), s.height);
    move(x(), s.top);
}

void TFormTabell::resizeEvent(QResizeEvent* event) {
    QuibDialog::resizeEvent(event);
    fitColumns();
}

ValueTablePickReply RunValueTablePicker(const ValueTablePickRequest& request) {
    if (!FormTabell) FormTabell = new TFormTabell;
    return FormTabell->run(request);
}

}  // namespace quib
