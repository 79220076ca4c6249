/*
 * Runs the dialog in which one month's cost sheet is edited. The grid shows sheet.grid through
 * model_, while typed cells and keys go to sheet, which decides whether to take them; refresh()
 * then shows its totals, code descriptions and adder. A command first commits the open cell
 * editor, then acts on sheet, and in most cases ends in afterCommand(). Unsaved changes are asked
 * about in askSave(), both on leaving and before another sheet is opened. The preferences live in
 * shared settings that openSheet() reads and storePreferences() writes back.
 */
#include "costbook/ui/month_sheet_window.h"

#include "costbook/sheet_clipboard.h"

#include "core/dialogs.h"
#include "core/documents.h"
#include "core/last_session.h"
#include "core/lookups.h"
#include "core/paths.h"
#include "core/rounding.h"
#include "core/settings.h"
#include "core/text.h"
#include "core/ui/gradient_bar.h"
#include "costbook/cost_files.h"
#include "costbook/ui/cost_codes_windows.h"
#include "costbook/ui/sheet_choice_window.h"
#include "estimating/row_grid_model.h"
#include "estimating/ui/row_grid_view.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace quib {

namespace {

// Without focus policy a click leaves the focus in the grid, so a cell editor may still be open
// when the button's command runs. That is why the commands call commitOpenEditor() themselves.
QPushButton* ToolButton(QWidget* parent, QHBoxLayout* bar, const QString& caption, const QString& hint) {
    auto* b = new QPushButton(caption, parent);
    b->setToolTip(hint);
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::NoFocus);
    bar->addWidget(b);
    return b;
}

}  // namespace

TFormpScheda::TFormpScheda(QWidget* parent) : QuibDialog(QStringLiteral("FormpScheda"), parent) {
    setWindowTitle(QStringLiteral("Scheda Mensile"));
    setHelpPage(QStringLiteral("costi/scheda.html"));
    resize(980, 640);
    auto* top = new QVBoxLayout(this);

    auto* tools = new QHBoxLayout;
    OpenButton = ToolButton(this, tools, QStringLiteral("   Apri   "), QStringLiteral("Consente di aprire una scheda qualsiasi"));
    PrintButton = ToolButton(this, tools, QStringLiteral("Stampa"), QStringLiteral("Stampa il contenuto della scheda visualizzata"));
    SaveButton = ToolButton(this, tools, QStringLiteral("  Salva  "), QStringLiteral("Salva i dati e continua"));
    TableButton = ToolButton(this, tools, QStringLiteral("Tabella"), QStringLiteral("Richiama la tabella delle Registrazioni Standard"));
    DeleteButton = ToolButton(this, tools, QStringLiteral("Cancella"), QStringLiteral("Cancella la riga attiva"));
    CalculatorButton = ToolButton(this, tools, QStringLiteral("Calcolatrice"), QStringLiteral("Richiama una calcolatrice"));
    ReportButton = ToolButton(this, tools, QStringLiteral(" Riporta "), QStringLiteral("Riporta la descrizione del codice nelle annotazioni"));
    CopyRowButton = ToolButton(this, tools, QStringLiteral("Copia riga"), QStringLiteral("Duplica la riga attuale nella successiva"));
    CopyButton = ToolButton(this, tools, QStringLiteral("  Copia  "), QStringLiteral("Copia negli appunti tutte le registrazioni della scheda"));
    RowButton = ToolButton(this, tools, QStringLiteral("   Riga   "), QStringLiteral("Copia negli appunti la sola riga attiva"));
    PasteButton = ToolButton(this, tools, QStringLiteral(" Incolla "), QStringLiteral("Incolla dagli appunti le registrazioni precedentemente salvate"));
    OkToolButton = ToolButton(this, tools, QStringLiteral("    Ok    "), QStringLiteral("Esce e salva"));
    tools->addStretch(1);
    top->addLayout(tools);

    Grid = new RowGridView(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    // The model works on sheet.grid in place, so whatever sheet changes there is what the view
    // paints next.
    model_ = new RowGridTableModel(&sheet.grid, this);
    Grid->setGridModel(model_);
    Grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    top->addWidget(Grid, 1);

    Pages = new QTabWidget(this);
    auto* totalsPage = new QWidget(Pages);
    auto* totalsRow = new QHBoxLayout(totalsPage);
    auto* block = new QGridLayout;
    const QStringList columns{QStringLiteral("del mese"), QStringLiteral("mesi precedenti"), QStringLiteral("totale")};
    const QStringList rows{QStringLiteral("Entrate"), QStringLiteral("Uscite"), QStringLiteral("Saldo")};
    for (int c = 0; c < 3; ++c) {
        auto* h = new QLabel(columns.at(c), totalsPage);
        h->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        block->addWidget(h, 0, c + 1);
    }
    for (int r = 0; r < 3; ++r) {
        // Income and expenses stand in layout rows 1 and 2 and the balance in row 4, which leaves
        // row 3 free for the line above it. Column 0 holds the captions, so the figures start at
        // column 1.
        block->addWidget(new QLabel(rows.at(r), totalsPage), r == 2 ? 4 : r + 1, 0);
        for (int c = 0; c < 3; ++c) {
            auto* value = new QLabel(totalsPage);
            value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // Wide enough for the largest total a month can reach, with its sign.
            value->setMinimumWidth(
                std::max(110, value->fontMetrics().horizontalAdvance(QStringLiteral("-999.999.999.999,99")) + 8));
            // Indexed by row (income, expenses, balance) and by column (month, previous months,
            // total); refresh() fills its values in the same order.
            TotalLabels[std::size_t(r)][std::size_t(c)] = value;
            block->addWidget(value, r == 2 ? 4 : r + 1, c + 1);
        }
    }
    auto* rule = new QFrame(totalsPage);
    rule->setFrameShape(QFrame::HLine);
    block->addWidget(rule, 3, 1, 1, 3);  // under "Uscite"
    totalsRow->addLayout(block);

    auto* lists = new QGridLayout;
    lists->addWidget(new QLabel(QStringLiteral("Codici entrate"), totalsPage), 0, 0);
    IncomeCodes = new QComboBox(totalsPage);
    lists->addWidget(IncomeCodes, 1, 0);
    lists->addWidget(new QLabel(QStringLiteral("Codici uscite"), totalsPage), 2, 0);
    ExpenseCodes = new QComboBox(totalsPage);
    lists->addWidget(ExpenseCodes, 3, 0);
    for (QComboBox* box : {IncomeCodes, ExpenseCodes}) {
        box->setMaxVisibleItems(24);
        box->setMinimumWidth(220);
    }
    AdderBox = new QCheckBox(QStringLiteral("Somma importi riga attiva"), totalsPage);
    AdderEdit = new QLineEdit(totalsPage);
    AdderClearButton = new QPushButton(QStringLiteral("C"), totalsPage);
    AdderClearButton->setToolTip(QStringLiteral("Ripulisce casella somma"));
    AdderClearButton->setAutoDefault(false);
    lists->addWidget(AdderBox, 0, 1, 1, 2);
    lists->addWidget(AdderEdit, 1, 1);
    lists->addWidget(AdderClearButton, 1, 2);
    totalsRow->addLayout(lists);
    totalsRow->addStretch(1);
    auto* okColumn = new QVBoxLayout;
    OkButton = new QPushButton(QStringLiteral("OK"), totalsPage);
    CancelButton = new QPushButton(QStringLiteral("Annulla"), totalsPage);
    for (QPushButton* b : {OkButton, CancelButton}) b->setAutoDefault(false);
    okColumn->addWidget(OkButton);
    okColumn->addWidget(helpButton());
    okColumn->addWidget(CancelButton);
    okColumn->addStretch(1);
    totalsRow->addLayout(okColumn);
    Pages->addTab(totalsPage, QStringLiteral("  Totali    "));

    auto* prefsPage = new QWidget(Pages);
    auto* prefs = new QVBoxLayout(prefsPage);
    CopyDescriptionBox = new QCheckBox(QStringLiteral("Riporta nelle annotazioni le descr. dei codici"), prefsPage);
    LockBox = new QCheckBox(QStringLiteral("Blocca modifica accidentale della scheda Costi"), prefsPage);
    PrintTotalsBox = new QCheckBox(QStringLiteral("Stampa i totali nella stampa della  scheda Costi"), prefsPage);
    ByDescriptionBox = new QCheckBox(QStringLiteral("Codici Costo ordinati per descrizione"), prefsPage);
    auto* fontRow = new QHBoxLayout;
    FontSizeBox = new QSpinBox(prefsPage);
    FontSizeBox->setRange(1, 72);
    fontRow->addWidget(new QLabel(QStringLiteral("Dimensione caratteri di stampa"), prefsPage));
    fontRow->addWidget(FontSizeBox);
    fontRow->addStretch(1);
    DefaultCodesBox = new QCheckBox(QStringLiteral("Utilizza Codici Costi di defaut"), prefsPage);
    HighlightBox = new QCheckBox(QStringLiteral("Evidenziare le righe entrate / uscite"), prefsPage);
    HighlightBox->setToolTip(QStringLiteral("Indica se evidenziare le righe delle entrate e delle uscite"));
    for (QWidget* w : std::initializer_list<QWidget*>{CopyDescriptionBox, LockBox, PrintTotalsBox, ByDescriptionBox})
        prefs->addWidget(w);
    prefs->addLayout(fontRow);
    prefs->addWidget(DefaultCodesBox);
    prefs->addWidget(HighlightBox);
    prefs->addStretch(1);
    Pages->addTab(prefsPage, QStringLiteral("Preferenze"));
    DefaultCodesBox->setToolTip(QStringLiteral("Spuntato: stampa con il report grafico; non spuntato: con il report di testo"));
    top->addWidget(Pages);

    // The answer of setTypedCell decides whether the text is taken. When a key closed the editor
    // no refresh is made here, as the key rule below makes its own for the keys that sheet
    // handles.
    model_->setEditRule([this](int row, int column, const QString& text) {
        const bool taken = sheet.setTypedCell(row, column, text, Grid->committingKey());
        if (taken && !Grid->committingKey()) refresh();  // left by a click or a button: the totals changed
        return taken;
    });
    Grid->setKeyRule([this](int key, Qt::KeyboardModifiers) {
        const bool handled = sheet.applyKey(key);
        if (handled) refresh();
        return handled;
    });
    // refresh() shows what sheet holds, so sheet has to be told of the new cell first.
    Grid->onCurrentCellChanged = [this](int, int) {
        sheet.selectionChanged();
        refresh();
    };

    connect(OpenButton, &QPushButton::clicked, this, &TFormpScheda::openOther);
    connect(SaveButton, &QPushButton::clicked, this, [this] {
        saveSheet();
        Grid->setFocus();
    });
    // The open editor is committed before the row is cleared; otherwise its text could still be
    // written into the row afterwards. The other commands keep the same order.
    connect(DeleteButton, &QPushButton::clicked, this, [this] {
        Grid->commitOpenEditor();
        sheet.clearCurrentRow();
        afterCommand();
    });
    connect(CalculatorButton, &QPushButton::clicked, this, [this] {
        Grid->commitOpenEditor();
        sheet.applyCalculator();
        afterCommand();
    });
    connect(ReportButton, &QPushButton::clicked, this, [this] {
        Grid->commitOpenEditor();
        sheet.reportDescription();
        afterCommand();
    });
    connect(CopyRowButton, &QPushButton::clicked, this, [this] {
        Grid->commitOpenEditor();
        sheet.copyCurrentRow();
        afterCommand();
    });
    connect(TableButton, &QPushButton::clicked, this, &TFormpScheda::standardRegistration);
    connect(CopyButton, &QPushButton::clicked, this, [this] { copyToClipboard(false); });
    connect(RowButton, &QPushButton::clicked, this, [this] { copyToClipboard(true); });
    connect(PasteButton, &QPushButton::clicked, this, &TFormpScheda::pasteFromClipboard);
    connect(PrintButton, &QPushButton::clicked, this, &TFormpScheda::printSheet);
    // toggled also fires when openSheet() or printSheet() sets the box from code, so
    // CostSheetPrintGraphic follows the box at once and storePreferences() need not write it.
    connect(DefaultCodesBox, &QCheckBox::toggled, this, [](bool on) { CostSheetPrintGraphic = on; });
    connect(OkToolButton, &QPushButton::clicked, this, &TFormpScheda::saveAndClose);
    connect(OkButton, &QPushButton::clicked, this, &TFormpScheda::saveAndClose);
    connect(CancelButton, &QPushButton::clicked, this, &TFormpScheda::reject);
    // textActivated comes only from a choice by the user. The setCurrentIndex calls in refresh()
    // therefore do not write a code back into the row.
    for (QComboBox* box : {IncomeCodes, ExpenseCodes})
        connect(box, &QComboBox::textActivated, this, [this](const QString& text) {
            Grid->commitOpenEditor();
            sheet.chooseDescription(text);
            afterCommand();
        });
    connect(AdderBox, &QCheckBox::toggled, this, [this](bool on) { sheet.adderOn = on; });
    // Only typing is passed on to sheet. Text set from code does not fire textEdited, which is why
    // the clear button empties both the box and sheet.adderText.
    connect(AdderEdit, &QLineEdit::textEdited, this, [this](const QString& text) { sheet.adderText = text; });
    connect(AdderClearButton, &QPushButton::clicked, this, [this] {
        sheet.adderText.clear();
        AdderEdit->clear();
    });
    // clicked and not toggled: applyLock() ticks this box itself for a damaged sheet, and that
    // must neither change sheet.locked nor call applyLock() again.
    connect(LockBox, &QCheckBox::clicked, this, [this](bool on) {
        Grid->commitOpenEditor();
        sheet.locked = on;
        applyLock();
    });
    connect(CopyDescriptionBox, &QCheckBox::toggled, this, [](bool on) { CostCopyCodeDescription = on; });
    connect(HighlightBox, &QCheckBox::clicked, this, [this](bool on) {
        CostHighlightRows = on;
        Grid->viewport()->update();
    });
}

// Left to the base class, the child widgets would be deleted only after the member sheet is gone.
TFormpScheda::~TFormpScheda() {
    // The view and its model go before the sheet whose grid they show.
    delete Grid;
    delete model_;
}

// The base class colours the window first, so the light red of the expenses and the light green of
// the income are what stays.
void TFormpScheda::applyColours() {
    QuibDialog::applyColours();
    ExpenseCodes->setStyleSheet(QStringLiteral("QComboBox { background-color: rgb(255, 225, 225); }"));
    IncomeCodes->setStyleSheet(QStringLiteral("QComboBox { background-color: rgb(220, 254, 214); }"));
}

// Used for the first sheet and for each one opened later in the same window. The sheet is opened
// before the title, the lock and the grid's current cell are taken from it, and the lists are
// filled before refresh(), which looks up the row's description in them.
void TFormpScheda::openSheet() {
    Pages->setCurrentIndex(0);
    CopyDescriptionBox->setChecked(CostCopyCodeDescription);
    LockBox->setChecked(CostSheetLocked);
    PrintTotalsBox->setChecked(false);
    ByDescriptionBox->setChecked(CostCodesByDescription);
    // A stored size under 4 is replaced by 9: 3 shows as 9, while 4 stays 4. storePreferences()
    // then saves the size on show.
    FontSizeBox->setValue(TextReportFontSize < 4 ? 9 : TextReportFontSize);
    DefaultCodesBox->setChecked(CostSheetPrintGraphic);
    HighlightBox->setChecked(CostHighlightRows);
    // Setting LockBox from code does not fire clicked, so the lock has to be given to sheet
    // separately, before it is opened.
    sheet.locked = CostSheetLocked;
    sheet.open();
    setWindowTitle(sheet.caption());
    fillCodeLists();
    applyLock();
    Grid->followGridCurrentCell();
    refresh();
    // On the first opening the window is not visible yet and showEvent() does the scrolling; when
    // openOther() comes here it already is, and no show event will follow.
    if (isVisible()) showRegistrations();
    Grid->setFocus();
}

// Each code goes into one of the two lists, by IsIncomeCode, and the lists are sorted by
// description. The old entries are cleared first, as a new sheet fills the boxes again.
void TFormpScheda::fillCodeLists() {
    QStringList income, expense;
    for (const CODM& c : CostCodes) (IsIncomeCode(c.Rec.COD) ? income : expense) << c.Rec.DESCR;
    income.sort();
    expense.sort();
    IncomeCodes->clear();
    ExpenseCodes->clear();
    // Filling an empty combo box makes its first entry current; the refresh() that follows in
    // openSheet() selects the row's description or none.
    IncomeCodes->addItems(income);
    ExpenseCodes->addItems(expense);
}

// Brings the controls into line with sheet.isLocked(), so it has to run after each change of the
// lock and after a sheet is opened.
void TFormpScheda::applyLock() {
    const bool locked = sheet.isLocked();
    if (sheet.damaged()) {
        // A damaged sheet is only read: its file keeps what it holds.
        LockBox->setChecked(true);
        LockBox->setEnabled(false);
        LockBox->setToolTip(QStringLiteral("La scheda è danneggiata: si può solo consultare"));
    } else {
        LockBox->setEnabled(true);
        LockBox->setToolTip(QString());
    }
    // A locked grid opens no editor and selects whole rows; an unlocked one edits on a key or a
    // double click and selects single cells.
    Grid->setEditTriggers(locked ? QAbstractItemView::NoEditTriggers
                                 : QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                                       QAbstractItemView::EditKeyPressed);
    Grid->setSelectionBehavior(locked ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
    // Only what would change the sheet, and the two OK buttons, is switched off. Opening,
    // printing, copying to the clipboard and cancelling stay possible on a locked sheet.
    for (QWidget* w : std::initializer_list<QWidget*>{IncomeCodes, ExpenseCodes, TableButton, DeleteButton, ReportButton,
                                                      CopyRowButton, PasteButton, OkToolButton, OkButton})
        w->setEnabled(!locked);
    // The calculator needs both an unlocked sheet and an installed calculator; the tooltip tells
    // the user when the second is missing.
    CalculatorButton->setEnabled(!locked && GridCalculatorInstalled());
    CalculatorButton->setToolTip(GridCalculatorInstalled() ? QStringLiteral("Richiama una calcolatrice")
                                                           : QStringLiteral("Nessuna calcolatrice disponibile"));
}

// Shows the present state of sheet and changes nothing in it. The columns are fitted again each
// time, since a new figure may need more room.
void TFormpScheda::refresh() {
    fitColumns();
    const int code = Settings.RoundBillAmounts;
    const SheetTotals& t = sheet.totals;
    const double values[3][3] = {{t.monthIncome, t.previousIncome, t.yearIncome()},
                                 {t.monthExpense, t.previousExpense, t.yearExpense()},
                                 {t.monthBalance(), t.previousBalance(), t.yearBalance()}};
    // The month's column is shown in every case. When the previous months are not known, their
    // column and the total stay blank, so that no partial sum passes for the whole.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            TotalLabels[std::size_t(r)][std::size_t(c)]->setText(
                c == 0 || t.previousKnown ? FormatNumber(code, false, values[r][c]) : QString());
    // Index -1 shows no entry; findText also returns it for a description that is not in the list.
    IncomeCodes->setCurrentIndex(sheet.incomeDescription.isEmpty() ? -1 : IncomeCodes->findText(sheet.incomeDescription));
    ExpenseCodes->setCurrentIndex(sheet.expenseDescription.isEmpty() ? -1 : ExpenseCodes->findText(sheet.expenseDescription));
    // The text is set only when it differs, because setText would move the cursor to the end while
    // the user is typing in the box.
    if (AdderEdit->text() != sheet.adderText) AdderEdit->setText(sheet.adderText);
}

// The text still in the editor is committed first, so the copy includes it.
void TFormpScheda::copyToClipboard(bool currentRowOnly) {
    Grid->commitOpenEditor();
    CopySheetToClipboard(sheet, currentRowOnly);
    Grid->setFocus();
}

void TFormpScheda::pasteFromClipboard() {
    Grid->commitOpenEditor();
    PasteSheetClipboard(sheet);
    afterCommand();
}

// A blank first header line gives the window title alone; otherwise the two are joined, as in
// "title - header". The box takes over graphic after the call, so it shows the kind of report that
// variable then holds.
void TFormpScheda::printSheet() {
    Grid->commitOpenEditor();
    bool graphic = DefaultCodesBox->isChecked();
    const QString header = TrimBlanks(Settings.UserHeaderLines[0]);
    PrintMonthSheet(sheet, header.isEmpty() ? windowTitle() : windowTitle() + QStringLiteral(" - ") + header, graphic,
                    PrintTotalsBox->isChecked());
    DefaultCodesBox->setChecked(graphic);
    afterCommand();
}

// The commands change sheet.grid directly and not through the view, so the viewport is repainted
// here. The focus goes back to the grid so that typing can go on.
void TFormpScheda::afterCommand() {
    refresh();
    Grid->viewport()->update();
    Grid->setFocus();
}

// The layout helpers are called in a fixed order: begin with the width, then the shares, then the
// rest for the annotations. The shares add up to 0.50, so the annotations start with about half
// the width.
void TFormpScheda::fitColumns() {
    const int width = Grid->viewport()->width();
    ColumnLayoutBegin(width);
    std::array<int, SheetColumnCount> w{};
    w[SheetDay] = ColumnLayoutShare(0.03);
    w[SheetCode] = ColumnLayoutShare(0.07);
    w[SheetUnit] = ColumnLayoutShare(0.05);
    w[SheetQuantity] = ColumnLayoutShare(0.07);
    w[SheetPrice] = ColumnLayoutShare(0.08);
    w[SheetExpense] = ColumnLayoutShare(0.10);
    w[SheetIncome] = ColumnLayoutShare(0.10);
    w[SheetNote] = ColumnLayoutRest();
    // A figure cut to its column's share would show another figure ("1 000 0..."): its column
    // takes the width it needs from the annotations.
    const QFontMetrics metrics(Grid->font());
    // A left shift of the cell text needs extra room; a negative setting counts as 0.
    const int margins = 8 + std::max(0, Settings.GridCellLeftShift);
    const int last = sheet.lastUsedRow();
    for (int c : {SheetQuantity, SheetPrice, SheetExpense, SheetIncome}) {
        int widest = 0;
        for (int r = 1; r <= last; ++r) widest = std::max(widest, metrics.horizontalAdvance(sheet.grid.cell(r, c)));
        // An empty column, or one whose widest figure already fits, keeps its share. Otherwise the
        // annotations pay the difference: with a share of 80, a figure of 95 and margins of 8, the
        // column grows to 103 and the annotations lose 23.
        if (widest == 0 || widest + margins <= w[std::size_t(c)]) continue;
        w[SheetNote] -= widest + margins - w[std::size_t(c)];
        w[std::size_t(c)] = widest + margins;
    }
    // No column goes below 16 pixels, even when wide figures have used up all the room of the
    // annotations.
    for (int c = 0; c < SheetColumnCount; ++c) Grid->setColumnWidth(c, std::max(w[std::size_t(c)], 16));
}

// The current row is placed at the bottom of the view, so the registrations above it fill the
// rest.
void TFormpScheda::showRegistrations() {
    const QModelIndex current = Grid->currentIndex();
    if (current.isValid()) static_cast<QTableView*>(Grid)->scrollTo(current, QAbstractItemView::PositionAtBottom);
}

void TFormpScheda::resizeEvent(QResizeEvent* event) {
    QuibDialog::resizeEvent(event);
    fitColumns();
}

void TFormpScheda::showEvent(QShowEvent* event) {
    QuibDialog::showEvent(event);
    // Scrolled once the window has its size: opened before, the grid was scrolled in a view a
    // few rows high, the first empty row at its top and the registrations above out of view.
    fitColumns();
    showRegistrations();
}

// Commits the open editor first, so that the last typed cell is saved too. The result tells the
// caller whether the window may close or move on.
bool TFormpScheda::saveSheet() {
    Grid->commitOpenEditor();
    const bool saved = sheet.save();
    refresh();
    return saved;
}

// The window closes only after a successful save; after a failed one it stays open with the data.
// accept() does not pass through reject(), so no question about saving follows.
void TFormpScheda::saveAndClose() {
    if (sheet.isLocked()) return;
    if (saveSheet()) accept();
}

// True means the caller may go on: nothing was modified, the save succeeded, or the user gave the
// changes up. A failed save and any other answer keep the sheet open. The editor is committed
// before modified is read, as its text may be the only change.
bool TFormpScheda::askSave() {
    Grid->commitOpenEditor();
    if (!sheet.modified) return true;
    switch (AskQuestion(QStringLiteral("Scheda Costi"), QStringLiteral("Salvare le modifiche"), false, true)) {
    case AnswerYes: return saveSheet();
    case AnswerNo: return true;
    default: return false;
    }
}

// The cancel button, Esc and the window's close button all arrive here, so none of them drops
// changes without asking.
void TFormpScheda::reject() {
    if (askSave()) QuibDialog::reject();
}

// The sheet on show is left alone until the changes are settled and another one has been chosen.
// The loaded codes are then released before openSheet() fills the lists again.
void TFormpScheda::openOther() {
    if (!askSave()) return;
    if (!ChooseCostSheet(this)) return;
    FreeCostCodes();
    openSheet();
}

void TFormpScheda::standardRegistration() {
    Grid->commitOpenEditor();
    if (sheet.isLocked()) return;
    // The current row goes out as a line of text, and the same line is handed to
    // takeRegistration() with the chosen one. The view moves to the sheet's current cell only if
    // the registration was taken.
    const QString handed = sheet.rowAsRegistrationLine(sheet.grid.currentRow());
    QString chosen;
    ChooseStandardRegistration(QStringLiteral("Tabella relativa al cantiere: ") + BareFileName(CostSiteFile), CostSiteFile,
                               handed, chosen, this);
    if (sheet.takeRegistration(handed, chosen)) Grid->followGridCurrentCell();
    afterCommand();
}

// The lock is read from sheet and not from LockBox, which applyLock() ticks by force for a damaged
// sheet: that tick must not become the stored preference. The choice to print totals is not kept,
// and openSheet() starts with it off.
void TFormpScheda::storePreferences() {
    CostCopyCodeDescription = CopyDescriptionBox->isChecked();
    CostSheetLocked = sheet.locked;
    CostCodesByDescription = ByDescriptionBox->isChecked();
    TextReportFontSize = FontSizeBox->value();
    CostHighlightRows = HighlightBox->isChecked();
}

// The preferences are stored after the dialog ends, whether it was confirmed or cancelled. The
// codes are released last, once the window no longer needs them for its lists.
void ShowMonthSheet(QWidget* parent) {
    TFormpScheda window(parent);
    window.openSheet();
    window.exec();
    window.storePreferences();
    FreeCostCodes();
}

}  // namespace quib
