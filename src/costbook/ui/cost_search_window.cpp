/*
 * Runs the cost book's search dialog. runSearch() gathers the boxes into a CostSearchFilter and
 * lets RunCostSearch fill the member search, whose grid the table shows through model_. Grouping,
 * sorting and the deletions work on that same search object, so each of them ends in refresh(),
 * which reloads the model, the result line and the column widths. Choosing a cell feeds the adder
 * or the code to delete, and sets the column to sort by. The current site is the shared
 * CostSiteFile, which the window changes while open; ShowCostSearch puts it back and keeps the
 * date range for the next opening.
 */
#include "costbook/ui/cost_search_window.h"

#include "core/busy_cursor.h"
#include "core/config_sets.h"
#include "core/dialogs.h"
#include "core/documents.h"
#include "core/rounding.h"
#include "core/settings.h"
#include "core/text.h"
#include "core/ui/grid_cell_delegate.h"
#include "core/wait_window.h"
#include "costbook/cost_files.h"
#include "costbook/cost_state.h"
#include "costbook/ui/cost_codes_windows.h"
#include "costbook/ui/cost_grid_model.h"

#include <QCheckBox>
#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <cmath>

namespace quib {

namespace {

// A QDialog makes its push buttons auto-default, so Enter pressed in a text box would click one of
// them. With that off, Enter in a box only finishes its editing.
QPushButton* Button(QWidget* parent, const QString& caption, const QString& hint = QString()) {
    auto* b = new QPushButton(caption, parent);
    if (!hint.isEmpty()) b->setToolTip(hint);
    b->setAutoDefault(false);
    return b;
}

// A box whose typing is kept in upper case.
void UpperCaseTyping(QLineEdit* box) {
    // textEdited comes from the user's typing and not from setText, so the setText below does not
    // call this again. setText also moves the cursor to the end, hence the saved position: a "b"
    // typed inside "AC" gives "AbC" with the cursor at 2, and "ABC" must keep it at 2, not 3.
    QObject::connect(box, &QLineEdit::textEdited, box, [box](const QString& text) {
        const QString upper = UpperText(text);
        if (upper == text) return;
        const int cursor = box->cursorPosition();
        box->setText(upper);
        box->setCursorPosition(cursor);
    });
}


}  // namespace

TFormpRicerc::TFormpRicerc(QWidget* parent) : QuibDialog(QStringLiteral("FormpRicerc"), parent) {
    setWindowTitle(QStringLiteral("Ricerca"));
    setHelpPage(QStringLiteral("costi/ricerca_registrazioni.html"));
    resize(1100, 640);
    auto* top = new QVBoxLayout(this);

    auto* siteRow = new QHBoxLayout;
    siteRow->addWidget(new QLabel(QStringLiteral("Cantiere"), this));
    SiteBox = new QLineEdit(this);
    SiteBox->setObjectName(QStringLiteral("SiteBox"));
    siteRow->addWidget(SiteBox, 1);
    BrowseButton = Button(this, QStringLiteral("Sfoglia..."));
    siteRow->addWidget(BrowseButton);
    siteRow->addWidget(new QLabel(QStringLiteral("dal"), this));
    FromDate = new CostDateBox(this);
    siteRow->addWidget(FromDate);
    siteRow->addWidget(new QLabel(QStringLiteral("al"), this));
    ToDate = new CostDateBox(this);
    siteRow->addWidget(ToDate);
    top->addLayout(siteRow);

    auto* middle = new QHBoxLayout;
    Grid = new QTableView(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    // The model holds a pointer into search, so search.grid has to outlive it, and a change made
    // to search shows only once refresh() has reloaded the model.
    model_ = new CostGridModel(&search.grid, this);
    model_->shadedColumns = {{SearchDate, 24}, {SearchExpense, 12}, {SearchIncome, 12}};
    // Every number column stands on the right, the running balance and the row number too.
    model_->rightColumns = {SearchUnit,    SearchQuantity, SearchPrice,
                            SearchExpense, SearchIncome,   SearchBalance};
    // The row passed here is a row of search.grid, already translated from the view's row by the
    // model, so it can index the grid directly. The balance takes its colour from the cell's own
    // text.
    model_->textColour = [this](int row, int column) -> QColor {
        switch (column) {
        case SearchExpense: return QColor(255, 0, 0);
        case SearchIncome: return QColor(0, 128, 0);
        case SearchBalance: return SignColor(search.grid.cell(row, column));
        default: return QColor(Qt::black);
        }
    };
    Grid->setModel(model_);
    Grid->setItemDelegate(new GridCellDelegate(Grid));
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // Single cells are selected, not rows, because the current column matters: it decides what is
    // sorted and which box a right click fills.
    Grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    Grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Grid->verticalHeader()->hide();
    Grid->verticalHeader()->setDefaultSectionSize(20);
    // Mouse events of a table view arrive at its viewport, so the filter for right clicks has to
    // sit there and not on Grid itself.
    Grid->viewport()->installEventFilter(this);
    middle->addWidget(Grid, 1);

    // The search panel keeps a narrow column: the grid takes the rest of the width.
    auto* panelHost = new QWidget(this);
    panelHost->setFixedWidth(230);
    auto* panel = new QVBoxLayout(panelHost);
    panel->setContentsMargins(0, 0, 0, 0);
    auto* searchGroup = new QGroupBox(QStringLiteral(" Ricercare per ..."), this);
    auto* sg = new QVBoxLayout(searchGroup);
    CodeCheck = new QCheckBox(QStringLiteral("Codice"), searchGroup);
    CodeBox = new QLineEdit(searchGroup);
    CodeBox->setObjectName(QStringLiteral("CodeBox"));
    CodeBox->setToolTip(QStringLiteral("* per indicare qualsiasi carattere"));
    DescriptionCheck = new QCheckBox(QStringLiteral("Descrizione codice"), searchGroup);
    DescriptionBox = new QLineEdit(searchGroup);
    AnnotationCheck = new QCheckBox(QStringLiteral("Annotazione"), searchGroup);
    AnnotationBox = new QLineEdit(searchGroup);
    for (QWidget* w : std::initializer_list<QWidget*>{CodeCheck, CodeBox, DescriptionCheck, DescriptionBox,
                                                      AnnotationCheck, AnnotationBox})
        sg->addWidget(w);
    auto* diffRow = new QHBoxLayout;
    DifferentCheck = new QCheckBox(QStringLiteral("Diversi"), searchGroup);
    CodesButton =
        Button(searchGroup, QStringLiteral("Codici"), QStringLiteral("Visualizza i Codici Movimento"));
    diffRow->addWidget(DifferentCheck);
    diffRow->addWidget(CodesButton);
    sg->addLayout(diffRow);
    panel->addWidget(searchGroup);

    auto* printRow = new QHBoxLayout;
    PrintButton = Button(this, QStringLiteral("Stampa"));
    PrintTotalsCheck = new QCheckBox(QStringLiteral("Stampa totali"), this);
    PrintTotalsCheck->setChecked(true);
    printRow->addWidget(PrintButton);
    printRow->addWidget(PrintTotalsCheck);
    panel->addLayout(printRow);

    GroupingGroup = new QGroupBox(QStringLiteral(" Raggruppa per "), this);
    auto* gg = new QHBoxLayout(GroupingGroup);
    DayButton = Button(GroupingGroup, QStringLiteral("giorno"));
    MonthButton = Button(GroupingGroup, QStringLiteral("mese"));
    YearButton = Button(GroupingGroup, QStringLiteral("anno"));
    for (QPushButton* b : {DayButton, MonthButton, YearButton}) gg->addWidget(b);
    panel->addWidget(GroupingGroup);

    SumGroup = new QGroupBox(QStringLiteral(" Somma riga "), this);
    auto* sumRow = new QHBoxLayout(SumGroup);
    SumCheck = new QCheckBox(SumGroup);
    SumCheck->setToolTip(QStringLiteral("Per sommare gli importi della riga attiva"));
    SumBox = new QLineEdit(SumGroup);
    SumBox->setAlignment(Qt::AlignRight);
    SumClearButton = Button(SumGroup, QStringLiteral("C"), QStringLiteral("Ripulisce casella somma"));
    sumRow->addWidget(SumCheck);
    sumRow->addWidget(SumBox, 1);
    sumRow->addWidget(SumClearButton);
    panel->addWidget(SumGroup);

    DeleteGroup = new QGroupBox(QStringLiteral(" Elimina cod. "), this);
    auto* delRow = new QHBoxLayout(DeleteGroup);
    DeleteCodeBox = new QLineEdit(DeleteGroup);
    DeleteCodeButton = Button(DeleteGroup, QStringLiteral("Elimina"),
                              QStringLiteral("Elimina tutte le righe che hanno il codice inserito"));
    delRow->addWidget(DeleteCodeBox, 1);
    delRow->addWidget(DeleteCodeButton);
    panel->addWidget(DeleteGroup);

    auto* configRow = new QHBoxLayout;
    StoreButton =
        Button(this, QStringLiteral("Memorizza"),
               QStringLiteral("Memorizza la configurazione dei parametri utilizzati nella finestra"));
    LoadButton = Button(this, QStringLiteral("Carica"),
                        QStringLiteral("Carica una configurazione precedentemente memorizzata"));
    configRow->addWidget(StoreButton);
    configRow->addWidget(LoadButton);
    panel->addLayout(configRow);
    panel->addStretch(1);
    middle->addWidget(panelHost);
    top->addLayout(middle, 1);

    auto* bottom = new QHBoxLayout;
    ResultLabel = new QLabel(this);
    ResultLabel->setObjectName(QStringLiteral("ResultLabel"));
    bottom->addWidget(ResultLabel, 1);
    SortButton = Button(this, QStringLiteral("Ordina colonna"));
    DeleteRowButton =
        Button(this, QStringLiteral("Cancella riga"), QStringLiteral("Cancella la riga attiva"));
    SearchButton = Button(this, QStringLiteral("Ricerca"),
                          QStringLiteral("Ricerca i movimenti che soddisfano le condizioni inserite"));
    CloseButton = Button(this, QStringLiteral("Chiudi"));
    for (QPushButton* b : {SortButton, DeleteRowButton, SearchButton, CloseButton}) bottom->addWidget(b);
    bottom->addWidget(helpButton());
    top->addLayout(bottom);

    UpperCaseTyping(CodeBox);
    UpperCaseTyping(DeleteCodeBox);
    CodeBox->installEventFilter(this);
    DeleteCodeBox->installEventFilter(this);
    // textChanged, unlike textEdited, also fires on setText. A code picked from the list, copied
    // by a right click or loaded from a configuration therefore ticks its check box just as typing
    // does, and a box left empty or with blanks only unticks it.
    const auto tickWhenTyped = [this](QLineEdit* box, QCheckBox* check) {
        connect(box, &QLineEdit::textChanged, this,
                [box, check] { check->setChecked(!TrimBlanks(box->text()).isEmpty()); });
    };
    tickWhenTyped(CodeBox, CodeCheck);
    tickWhenTyped(DescriptionBox, DescriptionCheck);
    tickWhenTyped(AnnotationBox, AnnotationCheck);
    // The code is put into its normal form when the user leaves the box or presses Enter, not at
    // each key, so a half-typed code is left alone.
    for (QLineEdit* box : {CodeBox, DeleteCodeBox})
        connect(box, &QLineEdit::editingFinished, this,
                [box] { box->setText(NormaliseCostCode(box->text(), false)); });
    // The typed site becomes the current one as soon as editing ends; an empty box leaves the
    // current site as it is.
    connect(SiteBox, &QLineEdit::editingFinished, this, [this] {
        if (!TrimBlanks(SiteBox->text()).isEmpty()) SetCostSite(SiteBox->text().trimmed(), true);
    });
    connect(BrowseButton, &QPushButton::clicked, this, &TFormpRicerc::browseSite);
    connect(CodesButton, &QPushButton::clicked, this, [this] { pickCode(CodeBox, true); });
    connect(PrintButton, &QPushButton::clicked, this, &TFormpRicerc::print);
    connect(DayButton, &QPushButton::clicked, this, [this] { groupBy(CostGrouping::Day); });
    connect(MonthButton, &QPushButton::clicked, this, [this] { groupBy(CostGrouping::Month); });
    connect(YearButton, &QPushButton::clicked, this, [this] { groupBy(CostGrouping::Year); });
    connect(SumClearButton, &QPushButton::clicked, this, [this] { SumBox->clear(); });
    connect(DeleteCodeButton, &QPushButton::clicked, this, &TFormpRicerc::deleteCode);
    connect(StoreButton, &QPushButton::clicked, this, &TFormpRicerc::storeConfiguration);
    connect(LoadButton, &QPushButton::clicked, this, &TFormpRicerc::loadConfiguration);
    connect(SortButton, &QPushButton::clicked, this, &TFormpRicerc::sortCurrentColumn);
    connect(DeleteRowButton, &QPushButton::clicked, this, &TFormpRicerc::deleteCurrentRow);
    connect(SearchButton, &QPushButton::clicked, this, &TFormpRicerc::runSearch);
    connect(CloseButton, &QPushButton::clicked, this, &TFormpRicerc::reject);
    // setModel gave the view the selection model used here, so this connection has to come after
    // it. runSearch() clears the current cell, which arrives as an invalid index and must not
    // reach cellChosen().
    connect(Grid->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid()) cellChosen(model_->gridRow(current), current.column());
            });
    showRowGroups(false);
    refresh();
}

// The member search is destroyed as soon as this body ends, while child widgets are deleted later
// by the base class. Grid and model_ read search.grid, so both are deleted here by hand, the view
// before the model it uses.
TFormpRicerc::~TFormpRicerc() {
    // The grid's viewport goes with the grid: no event of it may reach this half-gone window.
    Grid->viewport()->removeEventFilter(this);
    CodeBox->removeEventFilter(this);
    DeleteCodeBox->removeEventFilter(this);
    delete Grid;
    delete model_;
}

// Each end is set on its own, and a date that is not a real one leaves its box unchanged. The
// order of the two ends is checked by runSearch(), not here.
void TFormpRicerc::setRange(const DateParts& from, const DateParts& to) {
    FromDate->setParts(from);
    ToDate->setParts(to);
}

DateParts TFormpRicerc::fromDate() const { return FromDate->parts(); }
DateParts TFormpRicerc::toDate() const { return ToDate->parts(); }

// The adder, the deletion by code and the grouping appear together after a search with more than
// one result; groupBy() later hides the grouping alone.
void TFormpRicerc::showRowGroups(bool shown) {
    SumGroup->setVisible(shown);
    DeleteGroup->setVisible(shown);
    GroupingGroup->setVisible(shown);
}

// Must follow each change of search. The row to tint is read from the view before the model
// reloads; without a current cell it is -1, the model's value for no row.
void TFormpRicerc::refresh() {
    model_->currentRow = Grid->currentIndex().isValid() ? model_->gridRow(Grid->currentIndex()) : -1;
    model_->reload();
    ResultLabel->setText(CostSearchResultLine(search));
    fitColumns();
}

// Shares the viewport's width among the columns, as the horizontal scroll bar is off. The fixed
// shares add up to 61, so the annotations get about 39 percent as long as no minimum width
// applies.
void TFormpRicerc::fitColumns() {
    const int width = Grid->viewport()->width();
    // Shares of the client width; "Annotazione" takes the rest.
    static const int shares[SearchColumnCount] = {9, 5, 0, 4, 6, 7, 8, 8, 8, 6};
    // A date and an amount stay readable in a narrow window: their columns never go below
    // the width of their longest usual text.
    const QFontMetrics metrics(Grid->font());
    // The minimum widths are measured on sample texts in the grid's own font, plus 8 pixels, so
    // they follow a change of font.
    const int dateWidth = metrics.horizontalAdvance(QStringLiteral("00/00/0000")) + 8;
    const int codeWidth = metrics.horizontalAdvance(QStringLiteral("U0000")) + 8;
    const int numberWidth = metrics.horizontalAdvance(QStringLiteral("000 000,00")) + 8;
    const int amountWidth = metrics.horizontalAdvance(QStringLiteral("-00 000 000,00")) + 8;
    int used = 0;
    for (int c = 0; c < SearchColumnCount; ++c) {
        if (c == SearchAnnotation) continue;
        // Whole-number arithmetic: a viewport of 850 gives the date 850 * 9 / 100 = 76 pixels,
        // which the next line raises to dateWidth if that is larger.
        int w = width * shares[c] / 100;
        if (c == SearchDate) w = std::max(w, dateWidth);
        if (c == SearchCode) w = std::max(w, codeWidth);
        if (c == SearchQuantity || c == SearchPrice) w = std::max(w, numberWidth);
        if (c == SearchExpense || c == SearchIncome || c == SearchBalance) w = std::max(w, amountWidth);
        Grid->setColumnWidth(c, w);
        used += w;
    }
    // Set last, since used is complete only after the loop. The annotations keep at least 40
    // pixels: with a width of 500 and 480 used they get 40, not 20.
    Grid->setColumnWidth(SearchAnnotation, std::max(40, width - used));
}

void TFormpRicerc::resizeEvent(QResizeEvent* event) {
    QuibDialog::resizeEvent(event);
    fitColumns();
}

// Returning true ends the event here. A double click on either code box thus opens the code list
// instead of selecting a word, and a right press in the grid does not go on to the view; other
// events pass to the base class.
bool TFormpRicerc::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == CodeBox) {
            pickCode(CodeBox, true);
            return true;
        }
        if (watched == DeleteCodeBox) {
            pickCode(DeleteCodeBox, false);
            return true;
        }
    }
    if (event->type() == QEvent::MouseButtonPress && watched == Grid->viewport()) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::RightButton) {
            // The event was sent to the viewport, so its position is already in the coordinates
            // indexAt() expects.
            const QModelIndex index = Grid->indexAt(mouse->position().toPoint());
            if (index.isValid()) {
                // Making the cell current runs cellChosen() first, so a right click also feeds the
                // adder or the code to delete, like any other move. Only then is the text of a
                // code or annotation cell copied into its search box, which ticks the matching
                // check box.
                Grid->setCurrentIndex(index);
                const QString text = search.grid.cell(model_->gridRow(index), index.column());
                if (index.column() == SearchCode)
                    CodeBox->setText(text);
                else if (index.column() == SearchAnnotation)
                    AnnotationBox->setText(text);
            }
            return true;
        }
    }
    return QuibDialog::eventFilter(watched, event);
}

// A typed site is made current before the list opens. With withDescription, an empty answer
// changes nothing and a code brings its description along; without it, the answer goes into target
// as it is, so an empty one clears the box.
void TFormpRicerc::pickCode(QLineEdit* target, bool withDescription) {
    if (!TrimBlanks(SiteBox->text()).isEmpty()) SetCostSite(SiteBox->text().trimmed(), true);
    const QString code = PickCostCode(this);
    if (withDescription) {
        if (code.isEmpty()) return;
        target->setText(code);
        DescriptionBox->setText(PickedCostCodeDescription);
    } else {
        target->setText(code);
    }
}

// Offers the typed site as the starting point; a refusal leaves both the box and the current site
// alone. setText does not fire editingFinished, so the site has to be made current explicitly.
void TFormpRicerc::browseSite() {
    QString site = SiteBox->text().trimmed();
    if (!ChooseCostSite(site)) return;
    SiteBox->setText(site);
    SetCostSite(site, true);
}

// The checks run before anything is changed: a refused range or a missing site leaves the earlier
// results, the title and the current site in place.
void TFormpRicerc::runSearch() {
    const DateParts from = fromDate(), to = toDate();
    // Only the years are compared, in either direction: 2010 to 2020 differs by 10 and passes
    // without a question, 2010 to 2021 differs by 11 and asks.
    if (std::abs(to.year - from.year) > 10 &&
        !AskYesNo(QStringLiteral("Confermi elaborazione superiore a 10 anni")))
        return;
    // Both dates are turned into keys that can be compared. Equal keys pass, so a range of a
    // single day is accepted.
    if (DateSortKey(to.day, to.month, to.year) < DateSortKey(from.day, from.month, from.year)) {
        ErrorBox(QStringLiteral("Intervallo errato"));
        return;
    }
    const QString site = SiteBox->text().trimmed();
    if (site.isEmpty()) {
        ErrorBox(QStringLiteral("Nessun cantiere indicato"));
        return;
    }
    // Has to come before the search, which is given CostSiteFile and not the text of the box.
    SetCostSite(site, false);
    // The title also serves as the heading of the print, so it is set here, with the range and
    // site actually searched.
    setWindowTitle(QStringLiteral("Ricerca dal ") + DateToText(from) + QStringLiteral(" al ") +
                   DateToText(to) + QStringLiteral(" sul cantiere ") + site);
    CostSearchFilter filter;
    filter.byCode = CodeCheck->isChecked();
    filter.byDescription = DescriptionCheck->isChecked();
    filter.byAnnotation = AnnotationCheck->isChecked();
    filter.different = DifferentCheck->isChecked();
    filter.codeBox = CodeBox->text();
    filter.descriptionBox = DescriptionBox->text();
    filter.annotationBox = AnnotationBox->text();
    {
        // The block ends the busy cursor before a message box can open below.
        BusyCursor busy;
        RunCostSearch(search, CostSiteFile, from, to, filter);
    }
    // The current cell belonged to the previous results. Clearing it before refresh() leaves no
    // row tinted in the new ones.
    Grid->setCurrentIndex(QModelIndex());
    refresh();
    // The damage is reported after the grid has been refreshed, and print() refuses for as long as
    // search.damaged is not empty.
    if (!search.damaged.isEmpty()) ErrorBox(CostSearchRefusal(search));
    showRowGroups(search.results > 1);
}

// Groups the results already held in search, without searching again. The inner block closes the
// wait window before the grid is refreshed.
void TFormpRicerc::groupBy(CostGrouping grouping) {
    {
        WaitWindowRun wait(QStringLiteral("Calcolo totali giornalieri "), true);
        GroupCostSearch(search, grouping, [](int done, int total) {
            // The percentage is a whole number: 3 of 8 gives 37. A total of 0 counts as 100, which
            // avoids a division by zero.
            UpdateWaitWindow(QStringLiteral("Calcolo totali giornalieri ") +
                                 QString::number(total > 0 ? done * 100 / total : 100) + QStringLiteral(" %"),
                             done, total);
        });
    }
    // Grouped results are not offered for grouping again; the next search with more than one
    // result brings the buttons back.
    GroupingGroup->setVisible(false);
    refresh();
}

// Sorts by the column of the current cell, or by date when there is none. CancelLongSort is asked
// first with the last row, and a true answer leaves the order untouched.
void TFormpRicerc::sortCurrentColumn() {
    const QModelIndex current = Grid->currentIndex();
    const int column = current.isValid() ? current.column() : SearchDate;
    const int last = LastCostSearchRow(search);
    if (CancelLongSort(last)) return;
    {
        WaitWindowRun wait(QStringLiteral("Ordino Tabella"), false);
        SortCostSearch(search, column);
    }
    refresh();
}

void TFormpRicerc::deleteCurrentRow() {
    const QModelIndex current = Grid->currentIndex();
    if (!current.isValid()) {
        ErrorBox(QStringLiteral("Nessuna riga selezionata"));
        return;
    }
    // The view's row has to be translated by gridRow(), as search counts in rows of its grid,
    // where row 0 holds the headers.
    DeleteCostSearchRow(search, model_->gridRow(current));
    refresh();
}

// While the adder is off, cellChosen() keeps this box filled with the code of the chosen row, so
// the button acts on that code unless another has been typed.
void TFormpRicerc::deleteCode() {
    DeleteCostSearchCode(search, DeleteCodeBox->text());
    refresh();
}

// Runs at each change of the current cell, and a move to another column of the same row is one
// too. With the adder ticked the row's amounts go to the sum, and on an error the old sum stays;
// otherwise its code becomes the one to delete.
void TFormpRicerc::cellChosen(int gridRow, int column) {
    if (SumCheck->isChecked()) {
        bool error = false;
        const QString sum =
            AddCostRowToSum(SumBox->text(), search.grid, gridRow, SearchIncome, SearchExpense, error);
        if (error)
            ErrorBox(QStringLiteral("Valore numerico errato"));
        else
            SumBox->setText(sum);
    } else {
        DeleteCodeBox->setText(search.grid.cell(gridRow, SearchCode));
    }
    const QString header = search.grid.cell(0, column);
    SortButton->setText(SortCaption(header, 5));
    SortButton->setToolTip(SortByColumnCaption(header));
    // Only the tint moves, so the model is asked to repaint its cells and not to reload them.
    model_->currentRow = gridRow;
    model_->refresh();
}

// Damaged results are refused before empty ones, so the user is told of the damage. The heading is
// the window title, which names the range and site of the last search even if the boxes were
// changed since.
void TFormpRicerc::print() {
    if (!search.damaged.isEmpty()) {
        ErrorBox(CostSearchRefusal(search));
        return;
    }
    if (search.results == 0) {
        ErrorBox(QStringLiteral("Nessuna registrazione da stampare"));
        return;
    }
    PrintCostSearch(search, PrintTotalsCheck->isChecked(), windowTitle());
}

// An empty path means no configuration was chosen. The texts and the check boxes are stored
// separately, so a filter text can be kept with its box unticked.
void TFormpRicerc::storeConfiguration() {
    const QString path = ChooseConfiguration(QString(), QString(), QString(), QStringLiteral("~01"),
                                             QString(), QString(), true, false);
    if (path.isEmpty()) return;
    CostSearchConfig c;
    c.sumRow = SumCheck->isChecked();
    c.byCode = CodeCheck->isChecked();
    c.byDescription = DescriptionCheck->isChecked();
    c.byAnnotation = AnnotationCheck->isChecked();
    c.printTotals = PrintTotalsCheck->isChecked();
    c.different = DifferentCheck->isChecked();
    c.from = fromDate();
    c.to = toDate();
    c.deleteCodeBox = DeleteCodeBox->text();
    c.sumBox = SumBox->text();
    c.codeBox = CodeBox->text();
    c.descriptionBox = DescriptionBox->text();
    c.annotationBox = AnnotationBox->text();
    c.siteBox = SiteBox->text();
    QString error;
    if (!WriteCostSearchConfig(path, c, &error))
        ErrorBox(QStringLiteral("Impossibile scrivere il file ") + path +
                 (error.isEmpty() ? QString() : "\n" + error));
}

// Nothing in the window changes unless the configuration has been read. The dates on show are put
// into c first, so a date the reader does not set stays as it was.
void TFormpRicerc::loadConfiguration() {
    const QString path = ChooseConfiguration(QString(), QString(), QString(), QStringLiteral("~01"),
                                             QString(), QString(), false, false);
    if (path.isEmpty()) return;
    CostSearchConfig c;
    c.from = fromDate();
    c.to = toDate();
    if (!ReadCostSearchConfig(path, c)) return;
    // The boxes first: their typing ticks and unticks the check boxes, the stored flags win.
    DeleteCodeBox->setText(c.deleteCodeBox);
    SumBox->setText(c.sumBox);
    CodeBox->setText(c.codeBox);
    DescriptionBox->setText(c.descriptionBox);
    AnnotationBox->setText(c.annotationBox);
    // This only fills the box. The site becomes current later, when runSearch() or pickCode()
    // takes it from there.
    SiteBox->setText(c.siteBox);
    SumCheck->setChecked(c.sumRow);
    CodeCheck->setChecked(c.byCode);
    DescriptionCheck->setChecked(c.byDescription);
    AnnotationCheck->setChecked(c.byAnnotation);
    PrintTotalsCheck->setChecked(c.printTotals);
    DifferentCheck->setChecked(c.different);
    setRange(c.from, c.to);
}

// Opens the window modally on the current site. However it is closed, its two dates are kept in
// CostSearchRange, and the site is set back only if the window changed it.
void ShowCostSearch(QWidget* parent) {
    const QString before = CostSiteFile;
    TFormpRicerc window(parent);
    window.SiteBox->setText(CostSiteFile);
    if (CostSearchRange.set) {
        window.setRange(CostSearchRange.from, CostSearchRange.to);
    } else {
        // The first opening has no remembered range: it starts on 1 January of CostYear, or of the
        // present year when CostYear is not above 0, and ends today.
        const int year = CostYear > 0 ? CostYear : TodayYear;
        window.setRange(DateParts{1, 1, year}, TodayParts());
    }
    window.exec();
    CostSearchRange = {true, window.fromDate(), window.toDate()};
    if (CostSiteFile != before) SetCostSite(before, true);
}

}  // namespace quib
