/*
 * Runs the daily work order as a modal dialog: text lines come in through ShowWorkOrder and go
 * back out only after OK. One WorkOrder member is the shared state. The five grid views draw and
 * edit its tables in place, while memos, field values and day kind sit in their widgets until
 * pullOrder collects them, so pullOrder comes before saving, copying or printing. In the other
 * direction showOrder displays a whole new order and refreshGrids the changed cells. Working hours
 * and price column are program-wide variables that ReadWorkOrderParameters writes while the window
 * is open.
 */
#include "accounting/ui/work_order_window.h"

#include "accounting/economy_list.h"
#include "accounting/personnel_list.h"
#include "accounting/ui/personnel_window.h"
#include "accounting/ui/time_materials_print_ui.h"
#include "core/colours.h"
#include "core/dates.h"
#include "core/dialogs.h"
#include "core/documents.h"
#include "core/last_session.h"
#include "core/line_file.h"
#include "core/lookups.h"
#include "core/paths.h"
#include "core/rounding.h"
#include "core/settings.h"
#include "core/text.h"
#include "core/ui/calculator_window.h"
#include "core/ui/gradient_bar.h"
#include "core/ui/text_grid_model.h"
#include "estimating/row_grid.h"  // CurrentRowColour
#include "estimating/ui/schedule_grids.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace quib {

// The one slot of "Copia" and "Incolla". The name does not depend on the order's date, so an order
// copied on one day can be pasted into another; a second copy replaces the first.
QString WorkOrderClipboardFile() { return DataFilePath(QStringLiteral("MemoApp.tmp")); }

namespace {

const QColor kOrderNavy(0, 0, 128), kOrderMaroon(128, 0, 0), kOrderRed(255, 0, 0), kOrderBlue(0, 0, 255);

// The colours and alignment of the order's grids; only the cells right of the row number are
// typed into.
class WorkOrderGridModel : public TextGridModel {
public:
    WorkOrderGridModel(TextGrid* grid, WorkOrderGrid kind) : TextGridModel(grid), kind_(kind) {
        setEditable(true);
        const int first = kind == WorkOrderGrid::Labour ? int(LabourPeopleColumn) : int(MaterialQuantityColumn);
        const int last = kind == WorkOrderGrid::Labour ? int(LabourAmountColumn) : int(MaterialAmountColumn);
        for (int c = first; c <= last; ++c) setNumericColumn(c, true);
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        Qt::ItemFlags f = TextGridModel::flags(index);
        if (index.column() == 0) f &= ~Qt::ItemIsEditable;
        return f;
    }
    // The current row is tested first and so keeps its colour whether its number is odd or even.
    // Otherwise odd rows are white and even ones tinted: with the cursor on row 2, rows 1 and 3
    // are white and row 4 is banded. Roles other than the two colours are left to TextGridModel.
    QVariant data(const QModelIndex& index, int role) const override {
        if (!grid() || !index.isValid()) return {};
        const int row = gridRow(index);
        if (role == Qt::BackgroundRole) {
            if (row == grid()->currentRow) return CurrentRowColour;
            if (row % 2 == 1) return QColor(Qt::white);
            // The labour tables band in the fixed cells' colour, lightened.
            return kind_ == WorkOrderGrid::Labour ? ShadeColor(Colours.Table2.resolved(), 30)
                                                  : Colours.Table2.resolved();
        }
        if (role == Qt::ForegroundRole) return textColour(index.column());
        return TextGridModel::data(index, role);
    }

private:
    QColor textColour(int column) const {
        switch (kind_) {
        case WorkOrderGrid::Materials:
            if (column == MaterialQuantityColumn) return kOrderNavy;
            if (column == MaterialPriceColumn) return kOrderMaroon;
            if (column == MaterialAmountColumn) return kOrderRed;
            break;
        case WorkOrderGrid::People:
            if (column == PersonNameColumn) return kOrderMaroon;
            if (column == PersonOrdinaryColumn) return kOrderNavy;
            if (column == PersonOvertimeColumn) return kOrderRed;
            break;
        case WorkOrderGrid::Labour:
            if (column == LabourHoursColumn) return kOrderNavy;
            if (column == LabourPriceColumn) return kOrderMaroon;
            if (column == LabourAmountColumn) return kOrderRed;
            break;
        }
        return QColor(Qt::black);
    }
    WorkOrderGrid kind_;
};

// Column shares of the grid's visible width, in per cent; -1 takes what is left.
const std::vector<double>& ColumnShares(WorkOrderGrid kind) {
    // One entry per column, in column order. The fixed shares add up to 53, 38 and 66, which
    // leaves 47, 62 and 34 per cent to the column marked -1. The vectors are static because the
    // function hands out a reference.
    static const std::vector<double> materials{4, 9, -1, 4, 8, 9, 10, 9};
    static const std::vector<double> people{4, 4, -1, 6, 6, 6, 6, 6};
    static const std::vector<double> labour{7, 7, -1, 7, 7, 10, 12, 9, 7};
    switch (kind) {
    case WorkOrderGrid::Materials: return materials;
    case WorkOrderGrid::People: return people;
    case WorkOrderGrid::Labour: break;
    }
    return labour;
}

QToolButton* MakeOrderToolButton(const QString& text, const QString& hint, QWidget* parent) {
    auto* b = new QToolButton(parent);
    b->setText(text);
    b->setToolTip(hint);
    b->setAutoRaise(true);
    return b;
}

QPushButton* MakeOrderButton(const QString& text, const QString& hint, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setToolTip(hint);
    // Keeps Enter for the fields: push buttons in a dialog are auto-default unless told otherwise,
    // and Enter in a line edit would click one.
    b->setAutoDefault(false);
    return b;
}

}  // namespace

// The view keeps a reference to the order, and its model a pointer to one grid inside it. The
// order must therefore outlive the view, and a newly loaded order has to go into the same object,
// as pasteOrder and ShowWorkOrder do.
WorkOrderGridView::WorkOrderGridView(WorkOrder& order, WorkOrderGrid kind, int table, QWidget* parent)
    : SmallTableView(new WorkOrderGridModel(&WorkOrderGridOf(order, kind, table), kind), parent),
      order_(order), kind_(kind), table_(table) {
    keyRule = [this](bool enter) {
        // Row and column are noted before the rule runs, because the fault below is asked for the
        // cell in which the key was pressed, even if the rule moves the cursor.
        const int row = grid().currentRow;
        const int column = grid().currentColumn;
        const bool changed = WorkOrderGridKey(order_, kind_, table_, enter);
        // The rule refused the cell (and said so): Tab does not move on either.
        holdNextMove_ = !enter && !WorkOrderCellFault(order_, kind_, table_, row, column).isEmpty();
        return changed;
    };
}

TextGrid& WorkOrderGridView::grid() { return WorkOrderGridOf(order_, kind_, table_); }

// Two passes, because the open column can only be sized once the others are known. At a viewport
// of 1000 pixels the people table gives 40 + 40 + 5 x 60 = 380 to the fixed columns and 620 to the
// open one. Each share is cut to whole pixels and summed as cut, so the pixels lost go to the open
// column, which gets at least 40.
void WorkOrderGridView::fitColumns() {
    const std::vector<double>& shares = ColumnShares(kind_);
    const int width = viewport()->width();
    int used = 0;
    for (std::size_t c = 0; c < shares.size(); ++c)
        if (shares[c] >= 0) {
            setColumnWidth(int(c), int(width * shares[c] / 100.0));
            used += int(width * shares[c] / 100.0);
        }
    for (std::size_t c = 0; c < shares.size(); ++c)
        if (shares[c] < 0) setColumnWidth(int(c), std::max(width - used, 40));
}

void WorkOrderGridView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    SmallTableView::currentChanged(current, previous);
    // The current row's colour follows the cursor.
    refreshCells();
    // The redraw above comes before this return, so the row colour follows a forced return too.
    // The cell is not checked while goBackTo moves the cursor, nor when either index is invalid,
    // as when the first cell is entered.
    if (goingBack_ || !previous.isValid() || !current.isValid() || current == previous) return;
    cellLeft(gridModel()->gridRow(previous), previous.column(), gridModel()->gridRow(current));
}

// Decides whether the move just made may stand. The cursor has already left the cell, so a refusal
// does not block the move but sends the cursor back. toRow only serves the check on people, which
// waits until the whole row is left.
void WorkOrderGridView::cellLeft(int row, int column, int toRow) {
    // The key rule's message for this cell has already been shown, so the cursor returns without a
    // second one. The flag serves one move and is cleared at once.
    if (holdNextMove_) {
        holdNextMove_ = false;
        goBackTo(row, column);
        return;
    }
    const QString fault = WorkOrderCellFault(order_, kind_, table_, row, column);
    if (!fault.isEmpty()) {
        goBackTo(row, column);
        ErrorBox(fault);
        return;
    }
    if (kind_ != WorkOrderGrid::People || toRow == row) return;
    // A result of 0 means no earlier row. Only the last notice is remembered: after row 5 with the
    // name anna, pointedOut_ is "5|ANNA", and leaving row 5 again says nothing until its name
    // changes or another row has been pointed out.
    const int other = EarlierRowOfPerson(order_, row);
    const QString name = TrimBlanks(order_.People.cellText(row, PersonNameColumn));
    const QString said = QString::number(row) + QLatin1Char('|') + UpperText(name);
    if (other == 0 || said == pointedOut_) return;
    // It may be meant (the person worked in another category too): kept, only pointed out.
    pointedOut_ = said;
    WarningBox(QStringLiteral("Riga ") + QString::number(row) + QStringLiteral(": ") + name +
               QStringLiteral(" è già presente in questo giorno alla riga ") + QString::number(other) +
               QStringLiteral(". Le sue ore ordinarie del giorno restano entro il massimo di un giorno."));
}

void WorkOrderGridView::goBackTo(int row, int column) {
    // After the move in hand has ended, so that the click or key that left the cell is done.
    QMetaObject::invokeMethod(
        this,
        [this, row, column] {
            // The index is looked up when the call runs, not when it is queued, because the grid
            // may have changed in between; if the cell is gone, the cursor stays where it is. With
            // the view as context object, Qt drops the call once the view is destroyed.
            const QModelIndex back = gridModel()->indexOf(row, column);
            if (!back.isValid()) return;
            // setCurrentIndex calls currentChanged before it returns. Without the flag the cell
            // now being left would be checked too and could ask for a return of its own.
            goingBack_ = true;
            setCurrentIndex(back);
            goingBack_ = false;
            refreshCells();
        },
        Qt::QueuedConnection);
}

TFormBuonoLav::TFormBuonoLav(QWidget* parent) : QuibDialog(QStringLiteral("FormBuonoLav"), parent) {
    SetCaption(this, QStringLiteral("Buono Lavoro"));
    setPlacement(Placement::StoredOnly);
    setHelpPage(QStringLiteral("contabilita/buono_lavoro.html"));
    resize(980, 680);
    auto* layout = new QVBoxLayout(this);
    buildTop(layout);

    Tabs = new QTabWidget(this);
    Tabs->addTab(buildPeoplePage(), QStringLiteral("Operai"));
    Tabs->addTab(buildMaterialsPage(), QStringLiteral("Materiali e Noli"));
    WorksDoneMemo = new QPlainTextEdit(this);
    NotesMemo = new QPlainTextEdit(this);
    Tabs->addTab(WorksDoneMemo, QStringLiteral("Lavori Eseguiti"));
    Tabs->addTab(NotesMemo, QStringLiteral("Appunti (interni)"));
    Tabs->addTab(buildParametersPage(), QStringLiteral("Parametri"));
    layout->addWidget(Tabs, 1);
    // Connected only after the tabs are in: adding the first tab already emits currentChanged, and
    // refreshGrids needs the materials grid, which is built after it. Coming back to the people's
    // tab recomputes the hours because the parameters may have been changed on another tab.
    connect(Tabs, &QTabWidget::currentChanged, this, [this](int index) {
        if (index == 0) {
            RecomputeAllHours(order_, false);
            refreshGrids();
        } else if (index == 1) {
            refreshMaterialPanel();
        }
    });
    buildButtons(layout);
}

void TFormBuonoLav::buildTop(QVBoxLayout* layout) {
    auto* top = new QHBoxLayout;
    DateLabel = new QLabel(this);
    QFont bold = DateLabel->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 2);
    DateLabel->setFont(bold);
    top->addWidget(DateLabel);

    DayGroup = new QGroupBox(QStringLiteral(" Giorno "), this);
    auto* days = new QHBoxLayout(DayGroup);
    DayKindButtons = new QButtonGroup(this);
    // The button ids are the DayKind values themselves, 0 to 2, so a click, showOrder and
    // pullOrder need no translation between them.
    for (int kind = 0; kind < 3; ++kind) {
        auto* radio = new QRadioButton(DayKindCaption(kind), DayGroup);
        DayKindButtons->addButton(radio, kind);
        days->addWidget(radio);
    }
    // idClicked answers the user's click only: showOrder can check a button by code without
    // starting a recomputation.
    connect(DayKindButtons, &QButtonGroup::idClicked, this, [this](int kind) {
        order_.DayKind = kind;
        refreshDayColours();
        // The split depends on the day: the tables show it at once.
        RecomputeAllHours(order_, false);
        refreshGrids();
    });
    top->addWidget(DayGroup);

    PriceGroup = new QGroupBox(QStringLiteral(" Utilizzare il prezzo "), this);
    auto* prices = new QHBoxLayout(PriceGroup);
    PriceButtons = new QButtonGroup(this);
    // Ids 0 to 2 stand behind the captions 1 to 3: PriceColumn 0 is the button marked 1.
    for (int p = 0; p < 3; ++p) {
        auto* radio = new QRadioButton(QString::number(p + 1), PriceGroup);
        PriceButtons->addButton(radio, p);
        prices->addWidget(radio);
    }
    connect(PriceButtons, &QButtonGroup::idClicked, this, [this] { ReadWorkOrderParameters(); });
    top->addWidget(PriceGroup);
    top->addStretch();
    layout->addLayout(top);

    auto* fields = new QHBoxLayout;
    for (int i = 0; i < 2; ++i) {
        auto* caption = new QLabel(this);
        caption->setToolTip(QStringLiteral("Doppio clic per cambiare il nome del campo"));
        // A QLabel has no double-click signal, so the dialog watches both captions through
        // eventFilter.
        caption->installEventFilter(this);
        auto* value = new QLineEdit(this);
        FieldCaptionLabels[std::size_t(i)] = caption;
        FieldValueEdits[std::size_t(i)] = value;
        fields->addWidget(caption);
        fields->addWidget(value, 1);
    }
    DefaultFieldsButton = MakeOrderButton(QStringLiteral("Default"), QStringLiteral("Inserisce i valori di default nei nomi dei campi"), this);
    StoreFieldsButton = MakeOrderButton(QStringLiteral("Salva in default"),
                                   QStringLiteral("Memorizza i nomi dei campi nei valori di default"), this);
    fields->addWidget(DefaultFieldsButton);
    fields->addWidget(StoreFieldsButton);
    layout->addLayout(fields);
    // Entries 6 and 7 of the custom fields, counted from 0, belong to the work order. Caption and
    // value are both replaced in the order, whatever was typed, then the fallbacks run over them
    // and the boxes are refilled. The stored defaults are only read here.
    connect(DefaultFieldsButton, &QPushButton::clicked, this, [this] {
        for (int i = 0; i < 2; ++i) {
            order_.FieldCaptions[std::size_t(i)] = CustomFieldLabels[std::size_t(6 + i)];
            order_.FieldValues[std::size_t(i)] = CustomFieldTexts[std::size_t(6 + i)];
        }
        ApplyWorkOrderFieldFallbacks(order_);
        refreshFields();
    });
    connect(StoreFieldsButton, &QPushButton::clicked, this, [this] {
        // Values typed in the boxes reach the order only through pullOrder; without it the
        // defaults would get the old ones. Two pairs of arrays are then written: the custom
        // fields, which "Default" reads, and the economy fields, from which
        // WorkOrderPrintoutInHand starts.
        pullOrder();
        for (int i = 0; i < 2; ++i) {
            EconomyFieldCaptions[std::size_t(6 + i)] = order_.FieldCaptions[std::size_t(i)];
            EconomyFieldValues[std::size_t(6 + i)] = order_.FieldValues[std::size_t(i)];
            CustomFieldLabels[std::size_t(6 + i)] = order_.FieldCaptions[std::size_t(i)];
            CustomFieldTexts[std::size_t(6 + i)] = order_.FieldValues[std::size_t(i)];
        }
    });
}

QWidget* TFormBuonoLav::buildPeoplePage() {
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(2, 2, 2, 2);
    PeopleSplitter = new QSplitter(Qt::Vertical, page);

    auto* peoplePanel = new QWidget(PeopleSplitter);
    auto* peopleLayout = new QVBoxLayout(peoplePanel);
    peopleLayout->setContentsMargins(0, 0, 0, 0);
    auto* peopleBar = new QHBoxLayout;
    auto* title = new QLabel(QStringLiteral(" Nominativi Personale Presente "), peoplePanel);
    peopleBar->addWidget(title);
    PersonChooseButton =
        MakeOrderToolButton(QStringLiteral("Personale"), QStringLiteral("Per scegliere un nome dalla lista del personale"), peoplePanel);
    PersonDeleteButton = MakeOrderToolButton(QStringLiteral("Cancella riga"), QStringLiteral("Cancella la riga attiva"), peoplePanel);
    PersonClearButton =
        MakeOrderToolButton(QStringLiteral("Azzera"), QStringLiteral("Cancella il contenuto della tabella"), peoplePanel);
    PersonListButton =
        MakeOrderToolButton(QStringLiteral("Lista"), QStringLiteral("Riporta l'intera lista del personale"), peoplePanel);
    PersonRecomputeButton = MakeOrderToolButton(QStringLiteral("Ricalcola ore"), QStringLiteral("Ricalcolo completo ore "), peoplePanel);
    for (QToolButton* b : {PersonChooseButton, PersonDeleteButton, PersonClearButton, PersonListButton, PersonRecomputeButton})
        peopleBar->addWidget(b);
    peopleBar->addStretch();
    peopleLayout->addLayout(peopleBar);
    PeopleGrid = new WorkOrderGridView(order_, WorkOrderGrid::People, 0, peoplePanel);
    PeopleGrid->setObjectName(QStringLiteral("PeopleGrid"));
    peopleLayout->addWidget(PeopleGrid, 1);

    auto* labourPanel = new QWidget(PeopleSplitter);
    auto* labourLayout = new QVBoxLayout(labourPanel);
    labourLayout->setContentsMargins(0, 0, 0, 0);
    auto* labourBar = new QHBoxLayout;
    LabourTabs = new QTabBar(labourPanel);
    for (int t = 0; t < 3; ++t) LabourTabs->addTab(LabourTableName(t));
    labourBar->addWidget(LabourTabs);
    LabourLabel = new QLabel(labourPanel);
    QFont bold = LabourLabel->font();
    bold.setBold(true);
    LabourLabel->setFont(bold);
    labourBar->addWidget(LabourLabel);
    LabourSearchButton = MakeOrderToolButton(QStringLiteral("Ricerca"), QStringLiteral("Ricerca articolo"), labourPanel);
    LabourDeleteButton = MakeOrderToolButton(QStringLiteral("Cancella riga"), QStringLiteral("Cancella la riga attiva"), labourPanel);
    LabourClearButton =
        MakeOrderToolButton(QStringLiteral("Azzera"), QStringLiteral("Cancella il contenuto della tabella"), labourPanel);
    LoadDefaultsButton =
        MakeOrderToolButton(QStringLiteral("Carica default"), QStringLiteral("Carica gli articoli di default"), labourPanel);
    StoreDefaultsButton =
        MakeOrderToolButton(QStringLiteral("Imposta default"), QStringLiteral("Imposta gli articoli di default"), labourPanel);
    LabourRecomputeButton = MakeOrderToolButton(QStringLiteral("Ricalcola"), QStringLiteral("Ricalcolo importi"), labourPanel);
    labourBar->addStretch();
    for (QToolButton* b : {LabourSearchButton, LabourDeleteButton, LabourClearButton, LoadDefaultsButton,
                           StoreDefaultsButton, LabourRecomputeButton})
        labourBar->addWidget(b);
    labourLayout->addLayout(labourBar);
    LabourStack = new QStackedWidget(labourPanel);
    // Tab, stacked page and labour table share the index t, which lets showLabourTable use one
    // number for all three.
    for (int t = 0; t < 3; ++t) {
        auto* view = new WorkOrderGridView(order_, WorkOrderGrid::Labour, t, LabourStack);
        view->setObjectName(QStringLiteral("LabourGrid%1").arg(t));
        LabourGrids[std::size_t(t)] = view;
        LabourStack->addWidget(view);
    }
    labourLayout->addWidget(LabourStack, 1);
    PeopleSplitter->setStretchFactor(1, 1);
    layout->addWidget(PeopleSplitter);

    // Connected after the tabs exist, as the first addTab emits currentChanged: showLabourTable
    // would then reach for a stack and buttons not yet made.
    connect(LabourTabs, &QTabBar::currentChanged, this, [this](int t) { showLabourTable(t); });
    connect(PersonDeleteButton, &QToolButton::clicked, this, [this] {
        // Removing a person changes the hours, so they are recomputed before the redraw. Deleting
        // or clearing labour rows, further down, only redraws.
        DeleteWorkOrderRow(order_, WorkOrderGrid::People, 0, order_.People.currentRow);
        RecomputeAllHours(order_, false);
        refreshGrids();
    });
    connect(PersonClearButton, &QToolButton::clicked, this, [this] {
        ClearWorkOrderGrid(order_, WorkOrderGrid::People, 0);
        RecomputeAllHours(order_, false);
        refreshGrids();
    });
    connect(PersonRecomputeButton, &QToolButton::clicked, this, [this] {
        // An open cell editor holds text the order does not have yet, so it is committed first;
        // then the parameter boxes are read, and only then are the hours worked out from both. The
        // other recomputations in this window pass false, this one true.
        PeopleGrid->commitOpenEditor();
        ReadWorkOrderParameters();
        RecomputeAllHours(order_, true);
        refreshGrids();
    });
    connect(LabourSearchButton, &QToolButton::clicked, this, [this] {
        searchArticle(LabourGrids[std::size_t(shownLabourTable())]);
    });
    connect(LabourDeleteButton, &QToolButton::clicked, this, [this] {
        const int t = shownLabourTable();
        DeleteWorkOrderRow(order_, WorkOrderGrid::Labour, t, order_.Labour[std::size_t(t)].currentRow);
        refreshGrids();
    });
    connect(LabourClearButton, &QToolButton::clicked, this, [this] {
        ClearWorkOrderGrid(order_, WorkOrderGrid::Labour, shownLabourTable());
        refreshGrids();
    });
    connect(LoadDefaultsButton, &QToolButton::clicked, this, [this] {
        LoadDefaultLabourArticles(order_, shownLabourTable(), true);
        RecomputeAllHours(order_, false);
        refreshGrids();
    });
    connect(StoreDefaultsButton, &QToolButton::clicked, this, [this] {
        if (!AskYesNo(QStringLiteral("Confermi variazione articoli di default"))) return;
        StoreDefaultLabourArticles(order_, shownLabourTable());
        // A default just stored for this kind can make "Carica default" usable, so the buttons are
        // looked at again.
        refreshDefaultButtons();
    });
    connect(LabourRecomputeButton, &QToolButton::clicked, this, [this] {
        LabourGrids[std::size_t(shownLabourTable())]->commitOpenEditor();
        ReadWorkOrderParameters();
        RecomputeAllHours(order_, false);
        refreshGrids();
    });
    for (WorkOrderGridView* view : {PeopleGrid, LabourGrids[0], LabourGrids[1], LabourGrids[2]})
        connect(view, &SmallTableView::changed, this, [this] { refreshGrids(); });
    connect(PersonChooseButton, &QToolButton::clicked, this, [this] { choosePerson(); });
    connect(PersonListButton, &QToolButton::clicked, this, [this] { reportPersonnelList(); });
    // A double click on the people chooses a name from the list; typing opens a cell.
    PeopleGrid->setEditTriggers(PeopleGrid->editTriggers() & ~QAbstractItemView::DoubleClicked);
    connect(PeopleGrid, &QTableView::doubleClicked, this, [this] { choosePerson(); });
    for (WorkOrderGridView* view : LabourGrids)
        connect(view, &QTableView::doubleClicked, this, [this, view](const QModelIndex& index) {
            // On the code column a double click starts the search even in an empty row; on the
            // other columns only when column 1 of the current row holds something.
            if (index.column() == LabourAlphaCodeColumn || NotBlank(view->grid().cell(view->grid().currentRow, 1)))
                searchArticle(view);
        });
    return page;
}

QWidget* TFormBuonoLav::buildMaterialsPage() {
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(2, 2, 2, 2);
    auto* bar = new QHBoxLayout;
    MaterialSearchButton = MakeOrderToolButton(QStringLiteral("Ricerca"), QStringLiteral("Ricerca articolo"), page);
    MaterialDeleteButton = MakeOrderToolButton(QStringLiteral("Cancella riga"), QStringLiteral("Cancella la riga attiva"), page);
    MaterialClearButton = MakeOrderToolButton(QStringLiteral("Azzera"), QString(), page);
    for (QToolButton* b : {MaterialSearchButton, MaterialDeleteButton, MaterialClearButton}) bar->addWidget(b);
    bar->addStretch();
    layout->addLayout(bar);
    MaterialsGrid = new WorkOrderGridView(order_, WorkOrderGrid::Materials, 0, page);
    MaterialsGrid->setObjectName(QStringLiteral("MaterialsGrid"));
    layout->addWidget(MaterialsGrid, 1);
    MaterialLine1 = new QLabel(page);
    MaterialLine2 = new QLabel(page);
    layout->addWidget(MaterialLine1);
    layout->addWidget(MaterialLine2);

    connect(MaterialSearchButton, &QToolButton::clicked, this, [this] { searchArticle(MaterialsGrid); });
    connect(MaterialDeleteButton, &QToolButton::clicked, this, [this] {
        DeleteWorkOrderRow(order_, WorkOrderGrid::Materials, 0, order_.Materials.currentRow);
        refreshGrids();
    });
    connect(MaterialClearButton, &QToolButton::clicked, this, [this] {
        ClearWorkOrderGrid(order_, WorkOrderGrid::Materials, 0);
        refreshGrids();
    });
    connect(MaterialsGrid, &SmallTableView::changed, this, [this] { refreshGrids(); });
    // A click that only moves to another row changes no cell, so the two lines below the table are
    // refreshed separately.
    connect(MaterialsGrid, &QTableView::clicked, this, [this] { refreshMaterialPanel(); });
    connect(MaterialsGrid, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.column() == MaterialAlphaCodeColumn || NotBlank(order_.Materials.cell(order_.Materials.currentRow, 1)))
            searchArticle(MaterialsGrid);
    });
    return page;
}

QWidget* TFormBuonoLav::buildParametersPage() {
    auto* page = new QWidget(this);
    auto* form = new QFormLayout(page);
    // Takes the member pointer by reference, fills it and returns the new box, so that each row
    // below can create its box inside the addRow call.
    const auto box = [page](QLineEdit*& edit) {
        edit = new QLineEdit(page);
        edit->setAlignment(Qt::AlignRight);
        edit->setMaximumWidth(80);
        return edit;
    };
    form->addRow(QStringLiteral("Lavoro ordinario dalle ore"), box(OrdinaryFromEdit));
    form->addRow(QStringLiteral("alle ore"), box(OrdinaryToEdit));
    form->addRow(QStringLiteral("Max ore in un giorno"), box(HoursPerDayEdit));
    form->addRow(QStringLiteral("Pausa pranzo dalle ore"), box(LunchFromEdit));
    form->addRow(QStringLiteral("alle ore"), box(LunchToEdit));
    AutoHoursBox = new QCheckBox(QStringLiteral("Ricalcolo automatico ore"), page);
    form->addRow(AutoHoursBox);
    // editingFinished comes when a box is left or Enter is pressed. The call reads the five boxes
    // together, which puts the new hours in force for the next recomputation; the tables are not
    // recomputed at this point.
    for (QLineEdit* edit : {OrdinaryFromEdit, OrdinaryToEdit, HoursPerDayEdit, LunchFromEdit, LunchToEdit})
        connect(edit, &QLineEdit::editingFinished, this, [this] { ReadWorkOrderParameters(); });
    connect(AutoHoursBox, &QCheckBox::toggled, this, [this] { ReadWorkOrderParameters(); });
    PrintBoxes = new SheetPrintBoxes(QStringLiteral(" Stampa Buono Lavoro "), 9, page);
    form->addRow(PrintBoxes);
    return page;
}

void TFormBuonoLav::buildButtons(QVBoxLayout* layout) {
    QWidget* panel = nullptr;
    QHBoxLayout* buttons = NewButtonBar(this, panel);
    CopyButton = MakeOrderButton(QStringLiteral("Copia"), QStringLiteral("Copia il buono lavoro negli appunti"), this);
    PasteButton =
        MakeOrderButton(QStringLiteral("Incolla"), QStringLiteral("Incolla dagli appunti il buono precedentemente copiato"), this);
    PrintButton = MakeOrderButton(QStringLiteral("Stampa"), QStringLiteral("Stampa il Buono Lavoro"), this);
    PreviewButton = MakeOrderButton(QStringLiteral("Anteprima"), QStringLiteral("Anteprima di stampa del Buono Lavoro"), this);
    CalculatorButton = MakeOrderButton(QStringLiteral("Calcolatrice"), QStringLiteral("Visualizza la calcolatrice"), this);
    HelpButton = helpButton();
    HelpButton->setToolTip(QStringLiteral("Visualizza il manuale"));
    OkButton = MakeOrderButton(QStringLiteral("OK"), QString(), this);
    CloseButton = MakeOrderButton(QStringLiteral("Chiudi"), QString(), this);
    for (QPushButton* b : {CopyButton, PasteButton, PrintButton, PreviewButton, CalculatorButton, HelpButton})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(OkButton);
    buttons->addWidget(CloseButton);
    layout->addWidget(panel);

    connect(CopyButton, &QPushButton::clicked, this, [this] { copyOrder(); });
    connect(PreviewButton, &QPushButton::clicked, this, [this] { PrintWorkOrder(true); });
    connect(PrintButton, &QPushButton::clicked, this, [this] { PrintWorkOrder(false); });
    connect(PasteButton, &QPushButton::clicked, this, [this] { pasteOrder(); });
    connect(CalculatorButton, &QPushButton::clicked, this, [this] { ShowCalculator(QString(), 0, this); });
    connect(OkButton, &QPushButton::clicked, this, [this] {
        // Editors and boxes are collected first, so the check sees the figures now in the window.
        // On a fault the dialog stays open and unconfirmed.
        pullOrder();
        // A figure beyond the cent is never taken into the list: mended first.
        if (const QString fault = WorkOrderFiguresFault(order_); !fault.isEmpty()) {
            ErrorBox(fault);
            return;
        }
        // ShowWorkOrder goes by this flag, not by the result of exec: "Chiudi" does not set it,
        // and the edited order is given up.
        WorkOrderConfirmed = true;
        accept();
    });
    connect(CloseButton, &QPushButton::clicked, this, [this] { reject(); });
}

// Answers 0 before the tabs are built and when no tab is current, where QTabBar reports -1, so the
// result can index LabourGrids and order_.Labour directly.
int TFormBuonoLav::shownLabourTable() const { return LabourTabs ? std::clamp(LabourTabs->currentIndex(), 0, 2) : 0; }

// Changing the tab calls back into this function through currentChanged. The inner call finds the
// tab already right and does not set it again, so the nesting ends there. ShowWorkOrder calls it
// directly, because a tab that is already current emits nothing and the label would stay empty.
void TFormBuonoLav::showLabourTable(int table) {
    table = std::clamp(table, 0, 2);
    if (LabourTabs->currentIndex() != table) LabourTabs->setCurrentIndex(table);
    LabourStack->setCurrentIndex(table);
    static const QColor colours[] = {kOrderNavy, kOrderMaroon, kOrderRed};
    LabourLabel->setText(QStringLiteral("   Prezzi Lavoro ") + LabourTableName(table) + QStringLiteral("   "));
    QPalette p = LabourLabel->palette();
    p.setColor(QPalette::WindowText, colours[table]);
    LabourLabel->setPalette(p);
    refreshDefaultButtons();
}

// Storing needs a code in the shown table, loading a default for its kind. The answers depend on
// the table shown and on its cells, which is why both showLabourTable and refreshGrids end here.
void TFormBuonoLav::refreshDefaultButtons() {
    const int t = shownLabourTable();
    StoreDefaultsButton->setEnabled(LabourTableHasCode(order_, t));
    LoadDefaultsButton->setEnabled(LabourKindHasDefault(t));
}

// The common last step after a change to the tables. It redraws from the order and recomputes no
// hours, so callers that changed people, day or articles recompute first.
void TFormBuonoLav::refreshGrids() {
    for (WorkOrderGridView* view : {PeopleGrid, MaterialsGrid, LabourGrids[0], LabourGrids[1], LabourGrids[2]})
        view->refreshCells();
    refreshDefaultButtons();
    refreshMaterialPanel();
}

void TFormBuonoLav::refreshDayColours() {
    // Starting from the dialog's own text colour is what brings the captions back when a red or
    // blue day is changed to an ordinary one.
    QColor colour = palette().color(QPalette::WindowText);
    if (order_.DayKind == HolidayOrder) colour = kOrderRed;
    if (order_.DayKind == SaturdayOrder) colour = kOrderBlue;
    for (QWidget* w : {static_cast<QWidget*>(DayGroup), static_cast<QWidget*>(DateLabel)}) {
        QPalette p = w->palette();
        p.setColor(QPalette::WindowText, colour);
        w->setPalette(p);
    }
    for (QAbstractButton* b : DayKindButtons->buttons()) {
        QPalette p = b->palette();
        p.setColor(QPalette::WindowText, colour);
        p.setColor(QPalette::ButtonText, colour);
        b->setPalette(p);
    }
}

// Spells out the current row below the table. With code A.12, description Sabbia, price 12,50 and
// unit mc the lines read "A.12) Sabbia" and "12,50 / mc". A blank code empties the first line, a
// blank unit the second, each independently of the other.
void TFormBuonoLav::refreshMaterialPanel() {
    const TextGrid& g = order_.Materials;
    const int row = g.currentRow;
    const QString code = g.cell(row, MaterialAlphaCodeColumn);
    const QString unit = g.cell(row, MaterialUnitColumn);
    MaterialLine1->setText(IsBlank(code) ? QString() : code + QStringLiteral(") ") + g.cell(row, MaterialDescriptionColumn));
    MaterialLine2->setText(IsBlank(unit) ? QString() : g.cell(row, MaterialPriceColumn) + QStringLiteral(" / ") + unit);
}

void TFormBuonoLav::refreshFields() {
    for (int i = 0; i < 2; ++i) {
        const QString caption = order_.FieldCaptions[std::size_t(i)];
        FieldCaptionLabels[std::size_t(i)]->setText(caption);
        FieldValueEdits[std::size_t(i)]->setText(order_.FieldValues[std::size_t(i)]);
        // With the caption "[...]" the value box is hidden, while the caption itself stays
        // visible, so that a double click can still rename the field. The hidden value remains in
        // the order.
        FieldValueEdits[std::size_t(i)]->setVisible(TrimBlanks(caption) != QStringLiteral("[...]"));
    }
}

void TFormBuonoLav::renameField(int i) {
    const QString answer = AskText(QStringLiteral("Definizione Nome Campo"), QStringLiteral("Nome da dare al campo"),
                                   order_.FieldCaptions[std::size_t(i)], true, 0);
    if (!InputConfirmed) return;
    // Must come before refreshFields, which refills both value boxes from the order: text typed
    // there and not yet collected would be lost. A cancelled question has returned by now and
    // changes nothing.
    pullOrder();
    order_.FieldCaptions[std::size_t(i)] = answer;
    refreshFields();
}

bool TFormBuonoLav::eventFilter(QObject* object, QEvent* event) {
    if (event->type() == QEvent::MouseButtonDblClick)
        for (int i = 0; i < 2; ++i)
            if (object == FieldCaptionLabels[std::size_t(i)]) {
                renameField(i);
                return true;
            }
    return QuibDialog::eventFilter(object, event);
}

void TFormBuonoLav::showOrder() {
    // A day kind outside 0 to 2 is pulled into range, since the group has no button for it and
    // button() would return null.
    DayKindButtons->button(std::clamp(order_.DayKind, 0, 2))->setChecked(true);
    refreshDayColours();
    WorksDoneMemo->setPlainText(order_.WorksDone.join(QLatin1Char('\n')));
    NotesMemo->setPlainText(order_.Notes.join(QLatin1Char('\n')));
    refreshFields();
    // The whole order may have been replaced, so the views reload their grids before the cells are
    // redrawn.
    for (WorkOrderGridView* view : {PeopleGrid, MaterialsGrid, LabourGrids[0], LabourGrids[1], LabourGrids[2]})
        view->reloadGrid();
    refreshGrids();
}

bool TFormBuonoLav::ReadWorkOrderPrintSettings() { return PrintBoxes->readSettings(WorkOrderPrint); }

std::shared_ptr<TimeMaterialsPrintout> TFormBuonoLav::WorkOrderPrintoutInHand() {
    pullOrder();
    auto printout = std::make_shared<WorkOrderPrintout>(order_, DateLabel->text(), WorkOrderPrint);
    printout->FieldCaptions = EconomyFieldCaptions;
    printout->FieldValues = EconomyFieldValues;
    // Fields 7 and 8 are the order's own, as the window shows them now.
    for (int i = 0; i < 2; ++i) {
        printout->FieldCaptions[std::size_t(6 + i)] = order_.FieldCaptions[std::size_t(i)];
        printout->FieldValues[std::size_t(6 + i)] = order_.FieldValues[std::size_t(i)];
    }
    return printout;
}

void TFormBuonoLav::PrintWorkOrder(bool preview) {
    // The settings come first because the printout is built with WorkOrderPrint. A line spacing
    // that does not read stops preview and print alike before any page is made.
    if (!ReadWorkOrderPrintSettings()) return;
    const std::shared_ptr<TimeMaterialsPrintout> printout = WorkOrderPrintoutInHand();
    if (preview) PreviewTimeMaterials(printout);
    else PrintTimeMaterials(*printout, WorkOrderPrint, PrintJobTitle(windowTitle(), BookFile));
}

// accept, reject and the window's own close button all reach QDialog::done, so changed print
// settings are kept after "Chiudi" too. The answer of readSettings is not used: a wrong line
// spacing brings its message, the old spacing stays and the window still closes.
void TFormBuonoLav::done(int result) {
    // The print settings are the program's as the window closes.
    PrintBoxes->readSettings(WorkOrderPrint);
    QuibDialog::done(result);
}

// Moves what lives only in widgets into order_. Open cell editors are committed first, since their
// text is in no grid yet. Field captions are left out because renameField writes them straight
// into the order.
void TFormBuonoLav::pullOrder() {
    for (WorkOrderGridView* view : {PeopleGrid, MaterialsGrid, LabourGrids[0], LabourGrids[1], LabourGrids[2]})
        view->commitOpenEditor();
    const auto memoLines = [](const QPlainTextEdit* memo) {
        const QString text = memo->toPlainText();
        // Splitting an empty text would give one empty line, so an empty memo is turned into an
        // empty list by hand. Otherwise the split undoes the join of showOrder: two lines go in
        // and come back as two.
        return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
    };
    order_.WorksDone = memoLines(WorksDoneMemo);
    order_.Notes = memoLines(NotesMemo);
    for (int i = 0; i < 2; ++i) order_.FieldValues[std::size_t(i)] = FieldValueEdits[std::size_t(i)]->text();
    order_.DayKind = std::max(DayKindButtons->checkedId(), 0);
}

// Reads one box into a program-wide value or puts the old value back. With 8 in force, typing 25
// or letters brings the message and the box shows the 8 again; a good figure is stored and
// rewritten by FormatHours. The limits 0 and 24 are themselves accepted.
void TFormBuonoLav::readHourBox(QLineEdit* edit, double& value) {
    double typed = 0;
    if (!TryTextToFloat(edit->text(), Settings.RoundHours, typed) || typed < 0 || typed > 24) {
        ErrorBox(QStringLiteral("Valore numerico errato"));
        edit->setText(FormatHours(value));
        return;
    }
    value = typed;
    edit->setText(FormatHours(value));
}

void TFormBuonoLav::ReadWorkOrderParameters() {
    // While ShowWorkOrder fills the window this can run before a price button is checked;
    // checkedId is then -1 and PriceColumn keeps its value.
    if (PriceButtons->checkedId() >= 0) PriceColumn = PriceButtons->checkedId();
    readHourBox(OrdinaryFromEdit, WorkOrderOrdinaryFrom);
    readHourBox(OrdinaryToEdit, WorkOrderOrdinaryTo);
    readHourBox(HoursPerDayEdit, HoursPerDay);
    readHourBox(LunchFromEdit, WorkOrderLunchFrom);
    readHourBox(LunchToEdit, WorkOrderLunchTo);
    // The splitter's sizes are taken only from a visible window. While ShowWorkOrder fills the
    // boxes, and again after exec has returned, the window is hidden and the stored height stays.
    // Heights below 90 are kept as 90.
    if (PeopleSplitter->sizes().size() > 0 && isVisible()) WorkOrderPanelHeight = std::max(PeopleSplitter->sizes()[0], 90);
    WorkOrderAutoHours = AutoHoursBox->isChecked();
}

void TFormBuonoLav::copyOrder() {
    pullOrder();
    QString error;
    // A failed write is reported and the rest still runs: the paste button goes by whether the
    // file exists, and that may be one from an earlier copy. The tables are redrawn because
    // pullOrder may just have committed an open cell.
    if (!WriteLineFile(WorkOrderClipboardFile(), SaveWorkOrder(order_), &error)) {
        ErrorBox(QStringLiteral("Errore di scrittura nel file ") + WorkOrderClipboardFile() +
                 (error.isEmpty() ? QString() : QStringLiteral(": ") + error));
    }
    refreshGrids();
    PasteButton->setEnabled(QFileInfo::exists(WorkOrderClipboardFile()));
}

void TFormBuonoLav::pasteOrder() {
    QStringList lines;
    // The file can disappear while the window is open. The button is then switched off without a
    // message and the order in hand stays as it is.
    if (!QFileInfo::exists(WorkOrderClipboardFile()) || !ReadLineFile(WorkOrderClipboardFile(), lines)) {
        PasteButton->setEnabled(false);
        return;
    }
    LoadWorkOrder(order_, lines, false);
    showOrder();
}

void TFormBuonoLav::searchArticle(WorkOrderGridView* view) {
    view->commitOpenEditor();
    TextGrid& g = view->grid();
    // The targets of the labour tables are used as consecutive numbers from OrdinaryTarget on, in
    // the order of the tables: table 2 searches with OrdinaryTarget + 2.
    const int target = view->kind() == WorkOrderGrid::Materials ? MaterialsTarget : OrdinaryTarget + view->table();
    // The labour tables search with the ordinary table's code of the row.
    const QString text = view->kind() == WorkOrderGrid::Materials
                             ? g.cell(g.currentRow, MaterialAlphaCodeColumn)
                             : order_.Labour[OrdinaryLabour].cell(g.currentRow, LabourAlphaCodeColumn);
    if (SearchWorkOrderArticle(order_, target, g.currentRow, TrimBlanks(text))) {
        // A new labour article needs the hours recomputed, a material only the redraw. When the
        // search answers false, neither is done.
        if (view->kind() == WorkOrderGrid::Labour) RecomputeAllHours(order_, false);
        refreshGrids();
    }
}

// Hands the names already on the order to the personnel list before it is shown or read, so that
// people typed in by hand are put forward for it too.
void TFormBuonoLav::addPresentPeople() {
    const int last = LastPersonRow(order_);
    for (int r = 1; r <= last; ++r)
        AddPersonnel(order_.People.cell(r, PersonCategoryColumn), order_.People.cell(r, PersonNameColumn));
}

void TFormBuonoLav::choosePerson() {
    PeopleGrid->commitOpenEditor();
    addPresentPeople();
    QString code, name;
    if (!ChoosePersonnel(code, name, this) || IsBlank(code + name)) return;
    TextGrid& g = order_.People;
    const int row = std::max(g.currentRow, 1);
    if (row >= g.rowCount()) return;
    g.setCell(row, PersonCategoryColumn, code);
    g.setCell(row, PersonNameColumn, name);
    // Hours already on the row stay; only an empty cell gets the day's full hours.
    // reportPersonnelList differs and sets them on each row it fills.
    if (IsBlank(g.cell(row, PersonHoursColumn))) g.setCell(row, PersonHoursColumn, FormatHours(HoursPerDay));
    RecomputeHoursRow(order_, row);
    refreshGrids();
}

// Entry i of the personnel list goes to table row i, over whatever was there: with names in
// entries 1 to 3 only, rows 1 to 3 are rewritten and row 4 stays as it was. An entry without a
// name leaves its row alone.
void TFormBuonoLav::reportPersonnelList() {
    PeopleGrid->commitOpenEditor();
    addPresentPeople();
    TextGrid& g = order_.People;
    // One report gathers the outcome of the rows and is shown once at the end; the labour tables
    // too are recomputed once, after the last row.
    HoursReport report;
    for (int i = 1; i < g.rowCount(); ++i) {
        QString code, name;
        if (!GetPersonnelRow(i, code, name) || IsBlank(name)) continue;
        // Another person on the row does not inherit the times and hours of the one before.
        if (NormalisePersonName(g.cell(i, PersonNameColumn)) != NormalisePersonName(name))
            for (int c : {PersonStartColumn, PersonEndColumn, PersonOrdinaryColumn, PersonOvertimeColumn})
                g.setCell(i, c, QString());
        g.setCell(i, PersonCategoryColumn, code);
        g.setCell(i, PersonNameColumn, name);
        // Set even when the same person was already on the row, whose start and end times do
        // survive.
        g.setCell(i, PersonHoursColumn, FormatHours(HoursPerDay));
        RecomputePersonHours(order_, i, false, report);
    }
    RecomputeLabourTables(order_, report);
    ReportHours(report);
    refreshGrids();
}

// Column widths are shares of the viewport, so each resize works them out again, for the tables on
// hidden tabs too.
void TFormBuonoLav::resizeEvent(QResizeEvent* event) {
    QuibDialog::resizeEvent(event);
    for (WorkOrderGridView* view : {PeopleGrid, MaterialsGrid, LabourGrids[0], LabourGrids[1], LabourGrids[2]})
        view->fitColumns();
}

// Runs the dialog for one day and returns the order's lines, or nullopt when it was not confirmed
// with OK. Hours, price choice and print settings changed meanwhile stay changed in either case,
// since they are written to program-wide variables while the window is open or closing.
std::optional<QStringList> ShowWorkOrder(int day, int month, int year, const QStringList& text) {
    WorkOrderDate = DateParts{day, month, year};
    TFormBuonoLav w;
    const QString date = DateToText(day, month, year);
    SetCaption(&w, QStringLiteral("Buono Lavoro del ") + date);
    w.DayGroup->setTitle(QStringLiteral(" Giorno ") + date + QLatin1Char(' ') + WeekdayShortName(day, month, year) +
                         QLatin1Char(' '));
    w.DateLabel->setText(WeekdayNameOfText(date) + QStringLiteral("   ") + date);
    // The hour boxes are filled before AutoHoursBox: unlike idClicked, toggled also fires for
    // setChecked, and checking the box calls ReadWorkOrderParameters, which would find the hour
    // boxes still empty.
    w.OrdinaryFromEdit->setText(FormatHours(WorkOrderOrdinaryFrom));
    w.OrdinaryToEdit->setText(FormatHours(WorkOrderOrdinaryTo));
    w.HoursPerDayEdit->setText(FormatHours(HoursPerDay));
    w.LunchFromEdit->setText(FormatHours(WorkOrderLunchFrom));
    w.LunchToEdit->setText(FormatHours(WorkOrderLunchTo));
    w.AutoHoursBox->setChecked(WorkOrderAutoHours);
    if (PriceColumn >= 0 && PriceColumn <= 2) w.PriceButtons->button(PriceColumn)->setChecked(true);
    // The stored height is the upper pane's. QSplitter spreads the height it really has over both
    // panes, so 400 only sets the proportion at the start.
    w.PeopleSplitter->setSizes({std::max(WorkOrderPanelHeight, 90), 400});
    w.PasteButton->setEnabled(QFileInfo::exists(WorkOrderClipboardFile()));
    w.PrintBoxes->showSettings(WorkOrderPrint);
    QFont memoFont = w.WorksDoneMemo->font();
    // The larger of the two sizes, but at least 5: screen 9 and printer 10 give 10, two zeros give
    // 5.
    memoFont.setPointSize(std::max({WorkOrderPrint.ScreenFontSize, WorkOrderPrint.PrinterFontSize, 5}));
    w.WorksDoneMemo->setFont(memoFont);
    // Both printouts draw in this font, the list's too when this window is not open.
    WorkOrderCanvasFont = memoFont.family();

    // The steps build on each other: the text fills the tables, the default articles are loaded
    // for the three labour tables, the hours are recomputed with both in place, and only then does
    // showOrder draw the result.
    LoadWorkOrder(w.order(), text, false);
    for (int t = 0; t < 3; ++t) LoadDefaultLabourArticles(w.order(), t, false);
    RecomputeAllHours(w.order(), false);
    w.showOrder();
    w.Tabs->setCurrentIndex(0);
    w.showLabourTable(OrdinaryLabour);
    w.PeopleGrid->setFocus();
    w.exec();
    if (!w.WorkOrderConfirmed) return std::nullopt;
    // The widgets outlive exec, so they can still be read after the window has closed. The lines
    // to return are taken before AdoptLabourDefaults gets the order.
    w.pullOrder();
    w.ReadWorkOrderParameters();
    QStringList result = SaveWorkOrder(w.order());
    AdoptLabourDefaults(w.order());
    return result;
}

}  // namespace quib
