/*
 * Builds three modal windows over a site's movement codes and standard registrations: a read-only
 * pick, an editor of the codes, and a table of ready-made lines. The windows edit through a data
 * object they hold by value (codes, editor or table); the grid views show its cells through a
 * model, and after a change made straight in that object the view has to be told to follow. The
 * free functions create a window, fill it before exec() and read the result from its members
 * afterwards. Text still in a cell editor isn't in the data yet, so paths that save, print or hand
 * back a row commit it first.
 */
#include "costbook/ui/cost_codes_windows.h"

#include "costbook/ui/cost_bulk_change_window.h"

#include "core/busy_cursor.h"
#include "core/dates.h"
#include "core/dialogs.h"
#include "core/documents.h"
#include "core/file_dialogs.h"
#include "core/grid_utils.h"
#include "core/last_session.h"
#include "core/paths.h"
#include "core/text.h"
#include "core/ui/grid_widgets.h"
#include "core/ui/text_grid_model.h"
#include "estimating/row_grid_model.h"
#include "estimating/ui/row_grid_view.h"
#include "printing/grid_print_service.h"
#include "printing/text_report.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace quib {

// Written only by an accepted pick: after a cancelled one it still holds the description of the
// pick before.
QString PickedCostCodeDescription;

namespace {

// Auto-default is switched off because QDialog would otherwise let Enter press one of these
// buttons while the user is typing in a grid or a text box. A blank hint leaves the button without
// a tool tip.
QPushButton* Button(QWidget* parent, QHBoxLayout* bar, const QString& caption, const QString& hint = QString()) {
    auto* b = new QPushButton(caption, parent);
    if (!hint.isEmpty()) b->setToolTip(hint);
    b->setAutoDefault(false);
    bar->addWidget(b);
    return b;
}

// The model works on the caller's grid through a plain pointer, so the grid has to outlive the
// view; the destructors see to that. The model is handed back through the reference because the
// codes window still has to set its edit rule.
RowGridView* CodesGrid(QWidget* parent, RowGrid* grid, RowGridTableModel*& model, const char* name) {
    auto* view = new RowGridView(parent);
    view->setObjectName(QString::fromLatin1(name));
    model = new RowGridTableModel(grid, parent);
    view->setGridModel(model);
    return view;
}

// The header gets the same hue at about 87% of the brightness (100 / 115), so one colour for each
// grid is enough.
QString GridStyle(const QColor& colour) {
    return QStringLiteral("QTableView { background-color: %1; } QHeaderView::section { background-color: %2; }")
        .arg(colour.name(), colour.darker(115).name());
}

const QColor kIncomeColour(220, 254, 214);
const QColor kExpenseColour(255, 225, 225);

}  // namespace

// --- The code pick ---------------------------------------------------------------------------

TFormpScCmov::TFormpScCmov(QWidget* parent) : QuibDialog(QStringLiteral("FormpScCmov"), parent) {
    setWindowTitle(QStringLiteral("Scelta"));
    // The grids don't exist yet here. Qt holds back the resize event of a hidden window until it
    // is shown, so resizeEvent() doesn't reach fitColumns() with null grids.
    resize(640, 520);
    auto* top = new QVBoxLayout(this);
    IncomeGrid = CodesGrid(this, &codes.income, incomeModel_, "IncomeGrid");
    ExpenseGrid = CodesGrid(this, &codes.expense, expenseModel_, "ExpenseGrid");
    for (RowGridView* g : {IncomeGrid, ExpenseGrid}) {
        g->setEditTriggers(QAbstractItemView::NoEditTriggers);
        g->setSelectionBehavior(QAbstractItemView::SelectRows);
        top->addWidget(g, 1);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    OkButton = Button(this, buttons, QStringLiteral("OK"));
    CancelButton = Button(this, buttons, QStringLiteral("Annulla"));
    top->addLayout(buttons);
    // Each grid keeps a current row of its own, so a press has to record which grid counts;
    // choose() reads only the flag.
    IncomeGrid->onCellPressed = [this](int, int) { lowerClicked = false; };
    ExpenseGrid->onCellPressed = [this](int, int) { lowerClicked = true; };
    // Sets the flag before calling choose(), which would otherwise take the row from whichever
    // grid the flag last named.
    IncomeGrid->onCellDoubleClicked = [this](int, int) {
        lowerClicked = false;
        choose();
        return true;
    };
    ExpenseGrid->onCellDoubleClicked = [this](int, int) {
        lowerClicked = true;
        choose();
        return true;
    };
    connect(OkButton, &QPushButton::clicked, this, &TFormpScCmov::choose);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

// The views are deleted by hand because members are destroyed before the base class deletes its
// child widgets: left to Qt, the views would outlive the grids in codes that they show.
TFormpScCmov::~TFormpScCmov() {
    delete IncomeGrid;
    delete ExpenseGrid;
}

// The file is looked up before the caption reads UseDefaultCostCodes and CostSiteFile; keep that
// order. The busy cursor has a block of its own so that it ends with the load.
void TFormpScCmov::fill() {
    const QString file = CurrentCostCodesFile();
    setWindowTitle(UseDefaultCostCodes ? QStringLiteral("Codici Costi di Default ")
                                       : QStringLiteral("Codici Costi del Cantiere: ") + CostSiteFile);
    {
        BusyCursor busy;
        codes.load(file);
    }
    // With nothing clicked, OK takes the row from the income grid, which also gets the focus
    // below.
    lowerClicked = false;
    IncomeGrid->followGridCurrentCell();
    ExpenseGrid->followGridCurrentCell();
    fitColumns();
    IncomeGrid->setFocus();
}

void TFormpScCmov::choose() {
    const RowGrid& g = codes.grid(lowerClicked);
    // Row 0 can't be chosen: a current row of 0 or less becomes row 1. The code is trimmed but the
    // description is kept as it stands in the cell. A row with a blank code is accepted too and
    // gives a blank chosenCode.
    const int row = std::max(g.currentRow(), 1);
    chosenCode = TrimBlanks(g.cell(row, CodeCode));
    chosenDescription = g.cell(row, CodeDescription);
    accept();
}

// Both grids take widths measured on the income grid, so their columns line up. With a viewport of
// 600 and a grid 620 wide, code is 60 raised to 63, each of the three last columns is 620 * 9 /
// 100 = 55, and the description gets 600 - 63 - 6 - 165 = 366. In a very narrow window the
// description stops at 40.
void TFormpScCmov::fitColumns() {
    const int width = IncomeGrid->viewport()->width();
    const int code = std::clamp(width / 10, 63, 300);
    const int each = IncomeGrid->width() * 9 / 100;
    const int description = std::max(width - code - 6 - 3 * each, 40);
    for (RowGridView* g : {IncomeGrid, ExpenseGrid}) {
        g->setColumnWidth(CodeCode, code);
        g->setColumnWidth(CodeDescription, description);
        for (int c = CodeUnit; c <= CodePrice; ++c) g->setColumnWidth(c, each);
    }
}

void TFormpScCmov::resizeEvent(QResizeEvent* event) {
    QuibDialog::resizeEvent(event);
    fitColumns();
}

// The grids' own style sheets are set after the base class has applied its colours, so the green
// and red backgrounds are the last word for the two grids.
void TFormpScCmov::applyColours() {
    QuibDialog::applyColours();
    IncomeGrid->setStyleSheet(GridStyle(kIncomeColour));
    ExpenseGrid->setStyleSheet(GridStyle(kExpenseColour));
}

// Each call builds a new window and reads the codes again. A blank result doesn't prove a cancel,
// since an accepted row with a blank code returns the same; only the accepted case replaces
// PickedCostCodeDescription.
QString PickCostCode(QWidget* parent) {
    TFormpScCmov window(parent);
    window.fill();
    if (window.exec() != QDialog::Accepted) return QString();
    PickedCostCodeDescription = window.chosenDescription;
    return window.chosenCode;
}

// --- The codes window --------------------------------------------------------------------------

TFormpCodMov::TFormpCodMov(QWidget* parent) : QuibDialog(QStringLiteral("FormpCodMov"), parent) {
    setWindowTitle(QStringLiteral("Codici Movimento"));
    setHelpPage(QStringLiteral("costi/codici_costo.html"));
    resize(760, 600);
    auto* top = new QVBoxLayout(this);
    auto* tools = new QHBoxLayout;
    ImportButton = Button(this, tools, QStringLiteral("Copia da ..."), QStringLiteral("Importa i codici da disco"));
    BulkChangeButton = Button(this, tools, QStringLiteral("Da .. a"),
                              QStringLiteral("Consente la modifica dei codici da .. a su tutte le schede"));
    PrintButton = Button(this, tools, QStringLiteral("Stampa"), QStringLiteral("Stampa l'elenco dei codici"));
    SortCodeButton = Button(this, tools, QStringLiteral("Per codice"));
    SortDescriptionButton = Button(this, tools, QStringLiteral("Per descrizione"));
    ClearRowButton = Button(this, tools, QStringLiteral("Cancella"), QStringLiteral("Cancella Riga "));
    ToolLabel = new QLabel(this);
    tools->addWidget(ToolLabel);
    tools->addStretch(1);
    // A click on a button without focus leaves the grid focused and an open cell editor open. That
    // is why handlers such as bulkChange() and printList() call commitOpenEditor() before they
    // read the cells.
    for (QPushButton* b : {ImportButton, BulkChangeButton, PrintButton, SortCodeButton, SortDescriptionButton, ClearRowButton})
        b->setFocusPolicy(Qt::NoFocus);
    top->addLayout(tools);

    IncomeGrid = CodesGrid(this, &editor.income, incomeModel_, "IncomeGrid");
    ExpenseGrid = CodesGrid(this, &editor.expense, expenseModel_, "ExpenseGrid");
    top->addWidget(IncomeGrid, 1);
    auto* letters = new QHBoxLayout;
    for (const char* t : {"Lettera iniziale codici:", "E = entrate", "U = uscite", "X = commenti"})
        letters->addWidget(new QLabel(QString::fromUtf8(t), this));
    letters->addStretch(1);
    letters->addWidget(new QLabel(QStringLiteral("Stampa:"), this));
    PrintIncomeBox = new QCheckBox(QStringLiteral("Entrate"), this);
    PrintExpenseBox = new QCheckBox(QStringLiteral("Uscite"), this);
    PrintIncomeBox->setChecked(true);
    PrintExpenseBox->setChecked(true);
    letters->addWidget(PrintIncomeBox);
    letters->addWidget(PrintExpenseBox);
    top->addLayout(letters);
    top->addWidget(ExpenseGrid, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    OkButton = Button(this, buttons, QStringLiteral("OK"), QStringLiteral("Salva i dati ed esce"));
    buttons->addWidget(helpButton());
    CancelButton = Button(this, buttons, QStringLiteral("Annulla"));
    top->addLayout(buttons);

    // Both grids get the same rules; lower is captured by value, so each closure keeps the grid it
    // was made for.
    for (bool lower : {false, true}) {
        RowGridView* view = lower ? ExpenseGrid : IncomeGrid;
        view->setKeyRule([this, lower, view](int key, Qt::KeyboardModifiers) {
            // Set even when applyKey() then declines the key, so bulkChange() works on the grid
            // last used by keyboard as well as by mouse.
            editor.lowerClicked = lower;
            const bool handled = editor.applyKey(lower, key);
            if (handled) {
                view->followGridCurrentCell();
                refresh();
            }
            return handled;
        });
        view->onCellPressed = [this, lower](int, int) { editor.lowerClicked = lower; };
        (lower ? expenseModel_ : incomeModel_)->setEditRule([this, lower, view](int row, int column, const QString& text) {
            // Row 0 takes no typed text; the codes start at row 1.
            if (row < 1) return false;
            editor.typeCell(lower, row, column, text, view->committingKey());
            return true;
        });
    }
    connect(ImportButton, &QPushButton::clicked, this, &TFormpCodMov::importCodes);
    connect(PrintButton, &QPushButton::clicked, this, &TFormpCodMov::printList);
    connect(BulkChangeButton, &QPushButton::clicked, this, &TFormpCodMov::bulkChange);
    // The tool tips are fetched again after each sort, before the views are refreshed.
    connect(SortCodeButton, &QPushButton::clicked, this, [this] {
        BusyCursor busy;
        editor.sortBy(CodeCode);
        updateSortHints();
        refresh();
    });
    connect(SortDescriptionButton, &QPushButton::clicked, this, [this] {
        BusyCursor busy;
        editor.sortBy(CodeDescription);
        updateSortHints();
        refresh();
    });
    connect(ClearRowButton, &QPushButton::clicked, this, [this] {
        editor.clearCurrentRow();
        refresh();
    });
    connect(OkButton, &QPushButton::clicked, this, &TFormpCodMov::saveAndClose);
    connect(CancelButton, &QPushButton::clicked, this, &TFormpCodMov::reject);
}

// As in the pick, the views have to go while the grids in editor still exist.
TFormpCodMov::~TFormpCodMov() {
    delete IncomeGrid;
    delete ExpenseGrid;
}

// Meant to run once for each opening, since every call turns the sort direction round. The
// modified flag is cleared after the load, so that reading the file doesn't count as a change in
// reject().
void TFormpCodMov::fill() {
    const QString file = CurrentCostCodesFile();
    setWindowTitle(QStringLiteral("Codici Costi ") + DisplayFileName(CostSiteFile));
    ToolLabel->setText(UseDefaultCostCodes ? QStringLiteral("   Codici Costi di Default ")
                                           : QStringLiteral("   Codici Cantiere: ") + DisplayFileName(CostSiteFile));
    {
        BusyCursor busy;
        editor.load(file);
    }
    editor.modified = false;
    // Each opening turns the direction, so the first of a run offers ascending sorts.
    CostCodesSortAscending = !CostCodesSortAscending;
    updateSortHints();
    fitColumns();
    refresh();
    IncomeGrid->setFocus();
}

void TFormpCodMov::updateSortHints() {
    SortCodeButton->setToolTip(CostCodesEditor::codeSortHint());
    SortDescriptionButton->setToolTip(CostCodesEditor::descriptionSortHint());
}

// Handlers change the editor's grids directly, without going through the views. The views
// therefore have to be moved to the grid's current cell and repainted here, or they would go on
// showing the old state.
void TFormpCodMov::refresh() {
    IncomeGrid->followGridCurrentCell();
    ExpenseGrid->followGridCurrentCell();
    IncomeGrid->viewport()->update();
    ExpenseGrid->viewport()->update();
}

void TFormpCodMov::importCodes() {
    FileDialogRequest request;
    request.title = QStringLiteral("Copia da ...");
    request.filter = QStringLiteral("Codici Costi |*.cdc");
    request.startFolder = FolderOfFile(CostSiteFile);
    PrepareOpenDialog(request);
    const QString chosen = ChooseOpenFile(request);
    // A cancelled file dialog leaves the grids, the file name and the flag untouched.
    if (chosen.isEmpty()) return;
    // The grids take the other file's codes; this site's file is written only by "OK".
    const QString own = editor.file;
    const bool wasModified = editor.modified;
    {
        BusyCursor busy;
        editor.load(chosen);
    }
    // The file name goes back to the site's own, so a later save doesn't write to the file the
    // codes were copied from. The flag goes back to its earlier value, so an import alone doesn't
    // bring up the question in reject().
    editor.file = own;
    editor.modified = wasModified;
    refresh();
}

void TFormpCodMov::bulkChange() {
    RowGridView* view = editor.lowerClicked ? ExpenseGrid : IncomeGrid;
    // Committed before the cell is read, so the code passed on is the one the user sees and not
    // the one before typing.
    view->commitOpenEditor();
    RowGrid& g = editor.grid(editor.lowerClicked);
    const int row = g.currentRow();
    // With no current row the window opens with a blank code, and whatever it hands back is
    // ignored below.
    const QString code = row >= 1 ? g.cell(row, CodeCode) : QString();
    QString out;
    ShowCostBulkChange(CostSiteFile, code, false, out, this);
    // If the row holds U10 and the window changes U10 to U12, out is U12: the cell takes it and
    // the flag is set, so that closing asks to save. When out equals the code, the row and the
    // flag stay as they are. The new code is only in the grid until the editor is saved.
    if (row >= 1 && out != code) {
        g.setCell(row, CodeCode, out);
        editor.modified = true;
    }
    refresh();
}

void TFormpCodMov::printList() {
    IncomeGrid->commitOpenEditor();
    ExpenseGrid->commitOpenEditor();
    // The report is written anew before each showing, from the state of the two check boxes, and
    // the loop goes on for as long as ShowTextReport() returns false.
    do {
        editor.writeCodeListReport(PrintIncomeBox->isChecked(), PrintExpenseBox->isChecked());
    } while (!ShowTextReport(editor.income.cells, 0, CodeColumnCount - 1, CostCodesColumnFlags, false));
}

// The commits come before save(), or the last cell typed would be missing from the file.
void TFormpCodMov::saveAndClose() {
    IncomeGrid->commitOpenEditor();
    ExpenseGrid->commitOpenEditor();
    BusyCursor busy;
    if (editor.save()) accept();
}

// QDialog also sends Escape and the window's close button here, so they ask the same question as
// "Annulla". The open editors are committed first, so the question and the save cover the last
// cell typed.
void TFormpCodMov::reject() {
    IncomeGrid->commitOpenEditor();
    ExpenseGrid->commitOpenEditor();
    if (editor.modified) {
        // Yes closes only if the save succeeds; a failed one leaves the window open with the data
        // still in the grids. No closes and drops the changes. Every other answer returns to the
        // window.
        switch (AskQuestion(QStringLiteral("Codici Movimento"), QStringLiteral("Salvare le modifiche"), false, true)) {
        case AnswerYes:
            if (!editor.save()) return;
            break;
        case AnswerNo: break;
        default: return;
        }
    }
    QuibDialog::reject();
}

// Unlike in the pick, each grid is measured on its own viewport. With a width of 700 the four
// narrow columns get 63 each and the description 700 - 252 = 448; it never falls below 40.
void TFormpCodMov::fitColumns() {
    for (RowGridView* g : {IncomeGrid, ExpenseGrid}) {
        const int width = g->viewport()->width();
        const int each = width * 9 / 100;
        g->setColumnWidth(CodeDescription, std::max(width - 4 * each, 40));
        for (int c : {int(CodeCode), int(CodeUnit), int(CodeQuantity), int(CodePrice)}) g->setColumnWidth(c, each);
    }
}

void TFormpCodMov::resizeEvent(QResizeEvent* event) {
    QuibDialog::resizeEvent(event);
    fitColumns();
}

void TFormpCodMov::applyColours() {
    QuibDialog::applyColours();
    IncomeGrid->setStyleSheet(GridStyle(kIncomeColour));
    ExpenseGrid->setStyleSheet(GridStyle(kExpenseColour));
}

// FreeCostCodes() runs however the window was closed, after OK as well as after "Annulla".
void ShowCostCodes(QWidget* parent) {
    TFormpCodMov window(parent);
    window.fill();
    window.exec();
    FreeCostCodes();
}

// --- Standard registrations ------------------------------------------------------------------

TFormTabSch::TFormTabSch(QWidget* parent) : QuibDialog(QStringLiteral("FormTabSch"), parent) {
    // open() works out size and position itself from the number of used rows.
    setPlacement(Placement::None);
    resize(900, 500);
    auto* top = new QVBoxLayout(this);
    Grid = new RowGridView(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    model_ = new RowGridTableModel(&table.grid, this);
    Grid->setGridModel(model_);
    // The viewport also changes width when a scroll bar comes or goes, with the window's size
    // unchanged; watching it lets eventFilter() fit the columns then too.
    Grid->viewport()->installEventFilter(this);
    top->addWidget(Grid, 1);
    auto* bar = new QHBoxLayout;
    OkButton = Button(this, bar, QStringLiteral("OK"));
    CancelButton = Button(this, bar, QStringLiteral("Annulla"));
    PrintButton = Button(this, bar, QStringLiteral("Stampa"));
    SortButton = Button(this, bar, QStringLiteral("Ordina"), QStringLiteral("Ordina i dati rispetto alla colonna attiva"));
    UpButton = Button(this, bar, QStringLiteral("Su"), QStringLiteral("Sposta la riga attuale nella posizione precedente"));
    DownButton = Button(this, bar, QStringLiteral("Giù"), QStringLiteral("Sposta la riga attuale nella posizione successiva"));
    ClearButton = Button(this, bar, QStringLiteral("Azzera"), QStringLiteral("Cancella tutti i dati in tabella"));
    EditButton = Button(this, bar, QStringLiteral("Modifica"), QStringLiteral("Consente la modifica dei dati in tabella"));
    FilterBox = new QLineEdit(this);
    FilterBox->setPlaceholderText(QStringLiteral("Cerca ..."));
    FilterBox->setToolTip(QStringLiteral("Consente di ricercare un testo all'interno dell'elenco"));
    bar->addWidget(FilterBox);
    ImportButton = Button(this, bar, QStringLiteral("Importa"), QStringLiteral("Consente di importare i dati da un’altra tabella"));
    RowButton = Button(this, bar, QStringLiteral("Riga"), QStringLiteral("Cancella i dati sulla riga attiva"));
    CodesButton = Button(this, bar, QStringLiteral("Codici"), QStringLiteral("Visualizza i Codici Movimento"));
    SearchList = new QComboBox(this);
    SearchList->setEditable(true);
    SearchList->setToolTip(QStringLiteral("Consente di ricercare un valore in tabella"));
    bar->addWidget(SearchList);
    SearchNextButton = Button(this, bar, QStringLiteral(">>"), QStringLiteral("Consente di continuare la ricerca"));
    top->addLayout(bar);

    // In view mode every edit is refused; in edit mode row 0 still is.
    model_->setEditRule([this](int row, int column, const QString& text) {
        if (!table.editMode || row < 1) return false;
        table.grid.setCell(row, column, text);
        return true;
    });
    Grid->setKeyRule([this](int key, Qt::KeyboardModifiers) {
        if (!table.editMode) return false;
        const bool handled = table.applyKey(key);
        if (handled) refresh();
        return handled;
    });
    // A double click chooses the row in edit mode too; setEditMode() leaves it out of the edit
    // triggers, so it doesn't open a cell.
    Grid->onCellDoubleClicked = [this](int, int) {
        choose();
        return true;
    };
    // Rows 1 to rowCount() - 1 can move. With rowCount() 10, Up is off on row 1 and Down is off on
    // row 9. refresh() repeats these tests, because the mode or the table can change without the
    // current cell moving.
    Grid->onCurrentCellChanged = [this](int, int) {
        UpButton->setEnabled(table.editMode && table.grid.currentRow() > 1);
        DownButton->setEnabled(table.editMode && table.grid.currentRow() < table.grid.rowCount() - 1);
    };
    // setEditMode() switches ">>" off; pressing a cell switches it on again if there is a text to
    // look for.
    Grid->onCellPressed = [this](int, int) { SearchNextButton->setEnabled(!IsBlank(SearchList->currentText())); };
    connect(OkButton, &QPushButton::clicked, this, &TFormTabSch::choose);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(PrintButton, &QPushButton::clicked, this, &TFormTabSch::print);
    connect(SortButton, &QPushButton::clicked, this, [this] {
        // The typed text has to be in its row before the sort moves the rows.
        Grid->commitOpenEditor();
        BusyCursor busy;
        table.sortByCurrentColumn();
        refresh();
    });
    connect(UpButton, &QPushButton::clicked, this, [this] {
        table.moveCurrentRow(-1);
        refresh();
    });
    connect(DownButton, &QPushButton::clicked, this, [this] {
        table.moveCurrentRow(1);
        refresh();
    });
    connect(ClearButton, &QPushButton::clicked, this, [this] {
        table.clearAll();
        refresh();
    });
    connect(RowButton, &QPushButton::clicked, this, [this] {
        table.clearCurrentRow();
        refresh();
    });
    connect(EditButton, &QPushButton::clicked, this, [this] { setEditMode(true); });
    connect(FilterBox, &QLineEdit::textChanged, this, [this](const QString& text) {
        table.filter(text);
        refresh();
    });
    connect(ImportButton, &QPushButton::clicked, this, &TFormTabSch::importTable);
    // The open editor is committed before the pick is shown. The codes of the current file are
    // loaded again after the pick and before takeCode(), which also gets the blank text of a
    // cancelled pick.
    connect(CodesButton, &QPushButton::clicked, this, [this] {
        Grid->commitOpenEditor();
        const QString code = PickCostCode(this);
        LoadCostCodes(CurrentCostCodesFile(), true);
        table.takeCode(code);
        refresh();
    });
    // Typing "ab" sets "AB", which sends this signal again at once. The inner call finds the text
    // already in capitals and searches, so the nesting stops after one level; the outer call then
    // repeats the same search from row 1.
    connect(SearchList, &QComboBox::editTextChanged, this, [this](const QString& text) {
        const QString upper = UpperText(text);
        if (upper != text) SearchList->setEditText(upper);
        search(false);
    });
    connect(SearchNextButton, &QPushButton::clicked, this, [this] { search(true); });
}

// The filter comes off first because eventFilter() reads Grid, whose pointer would be stale once
// the view is deleted. The view goes before its model, and both go while table still exists.
TFormTabSch::~TFormTabSch() {
    Grid->viewport()->removeEventFilter(this);
    delete Grid;
    delete model_;
}

// Call this before exec(): it loads the table, starts in view mode and sizes the window to the
// rows in use.
void TFormTabSch::open(const QString& siteName) {
    site = siteName;
    table.file = GetStandardRegistrationsFileName(site);
    table.load(table.file);
    setEditMode(false);
    const int rowHeight = Grid->verticalHeader() ? Grid->rowHeight(0) : 20;
    const QRect screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry()
                                                          : QRect(0, 0, 1024, 768);
    // Room for row 0 to the last used row plus one spare, with the button bar below. With last row
    // 10, row height 24 and a button 26 high this is 12 * 25 + 26 + 42 = 368.
    int height = (table.lastUsedRow() + 2) * (rowHeight + 1) + OkButton->sizeHint().height() + 42;
    height = std::min(height, screen.height() * 9 / 10);
    // The inner max keeps the upper bound from falling below 223 on a very low screen, since
    // std::clamp needs its bounds in order.
    height = std::clamp(height, 223, std::max(223, screen.height() - 30));
    resize(std::min(width(), screen.width() * 9 / 10), height);
    // Centred on the screen: a window never shown stands at its left edge.
    move(screen.x() + std::max(0, (screen.width() - width()) / 2),
         screen.y() + std::clamp((screen.height() - height - 30) / 2, 1, 3000));
    fitColumns();
    Grid->followGridCurrentCell();
    FilterBox->setFocus();
}

// enterEditMode() runs only on the change from view to edit mode, and before the flag is set, so a
// second call with true doesn't repeat it. Filtering belongs to view mode; moving, clearing,
// importing and searching belong to edit mode.
void TFormTabSch::setEditMode(bool on) {
    if (on && !table.editMode) table.enterEditMode();
    table.editMode = on;
    EditButton->setVisible(!on);
    FilterBox->setVisible(!on);
    for (QWidget* w : std::initializer_list<QWidget*>{ImportButton, RowButton, CodesButton, UpButton, DownButton,
                                                      ClearButton, SearchList, SearchNextButton})
        w->setVisible(on);
    // Typing or the platform's edit key opens a cell; a double click doesn't, as it chooses the
    // row.
    Grid->setEditTriggers(on ? QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed
                             : QAbstractItemView::NoEditTriggers);
    SearchNextButton->setEnabled(false);
    refresh();
}

// Committed before accept(), so that the line handed back and the table saved include the cell
// being typed.
void TFormTabSch::choose() {
    Grid->commitOpenEditor();
    chosen = true;
    accept();
}

void TFormTabSch::importTable() {
    FileDialogRequest request;
    request.title = QStringLiteral("Tabella da importare");
    request.filter = QStringLiteral("File  |*.tab");
    request.startFolder = DefaultDocFolder();
    PrepareOpenDialog(request);
    const QString chosenFile = ChooseOpenFile(request);
    if (chosenFile.isEmpty()) return;
    const QString own = table.file;
    // The extension is forced to tab whatever name was chosen: lista.txt is read as lista.tab.
    table.load(ChangeExt(chosenFile, QStringLiteral("tab")));
    table.file = own;  // what OK writes stays the site's own table
    fitColumns();
    refresh();
}

void TFormTabSch::print() {
    Grid->commitOpenEditor();
    // The job is named by the table and its site, not by the title's day stamp.
    const GridPrintJobScope job(PrintJobTitle(windowTitle(), CostSiteFile));
    // Prints every column but stops at the last used row, which leaves out the empty rows at the
    // end. The job object above has to live until this call returns, so it stays a named local.
    PrintGrid(table.grid.cells, 28, 0, RegColumnCount - 1, 0, table.lastUsedRow(), 0, QSet<int>{0, 1, 2, 3, 8},
              table.columnFlags, TodayStamp() + windowTitle(), QString(), QString());
}

// Typing searches from row 1 each time, while ">>" starts below the current row: from row 5 it
// looks from row 6 on. A blank text does nothing.
void TFormTabSch::search(bool fromNext) {
    const QString text = SearchList->currentText();
    if (IsBlank(text)) return;
    int foundColumn = 0;
    const int start = fromNext ? table.grid.currentRow() + 1 : 1;
    if (FindInGrid(1, 0, start, 0, foundColumn, table.grid.cells, text)) {
        refresh();
    }
    // Only ">>" adds the text to the list; if typing did so as well, every half-written word would
    // end up there.
    if (fromNext) RememberComboText(SearchList);
}

void TFormTabSch::refresh() {
    Grid->followGridCurrentCell();
    UpButton->setEnabled(table.editMode && table.grid.currentRow() > 1);
    DownButton->setEnabled(table.editMode && table.grid.currentRow() < table.grid.rowCount() - 1);
    Grid->viewport()->update();
}

// Widths are worked out in the text grid and then passed to the view by the last call. With a
// viewport of 800 and 610 used by the other columns, a last column sized at 150 is widened to 190;
// one sized at 240 keeps its 240, and the grid becomes wider than its viewport.
void TFormTabSch::fitColumns() {
    TextGrid& cells = table.grid.cells;
    cells.clientWidth = Grid->viewport()->width();
    AutoSizeGridColumns(cells, 0, RegColumnCount - 1, 0, table.grid.rowCount() - 1, 0, ViewTextWidth(Grid));
    // The comment takes what the rounding of the others left, up to the grid's edge.
    int used = 0;
    for (int c = 0; c < RegColumnCount - 1; ++c) used += cells.columnWidths[std::size_t(c)];
    int& last = cells.columnWidths[std::size_t(RegColumnCount - 1)];
    last = std::max(last, cells.clientWidth - used);
    Grid->applyGridColumnWidths();
}

// The columns aren't fitted here but in eventFilter(), on the resize of the grid's own viewport.
void TFormTabSch::resizeEvent(QResizeEvent* event) { QuibDialog::resizeEvent(event); }

bool TFormTabSch::eventFilter(QObject* watched, QEvent* event) {
    // The grid's own width, once the window's layout has given it (on every resize).
    if (watched == Grid->viewport() && event->type() == QEvent::Resize) fitColumns();
    return QuibDialog::eventFilter(watched, event);
}

void ChooseStandardRegistration(const QString& caption, const QString& site, const QString& line, QString& out,
                                QWidget* parent) {
    // Set first, so that each early return below leaves the caller with the line passed in.
    out = line;
    if (!SiteHasRegistrations(site)) return;
    TFormTabSch window(parent);
    window.setWindowTitle(caption);
    window.open(site);
    const bool ok = window.exec() == QDialog::Accepted && window.chosen;
    if (!ok) return;
    // Reached only after choose(). The table is written only if edit mode was entered, so a sort
    // or filter made in view mode doesn't alter the file, and edits followed by "Annulla" are
    // dropped with the window.
    out = window.table.currentLine();
    if (window.table.editMode) window.table.save();
}

}  // namespace quib
