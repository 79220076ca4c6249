/*
 * Lets the user pick a half month, either with the month, year and period controls of the first
 * tab or from the table of saved lists on the second. Choosing a row copies its half month into
 * the controls, so month(), year() and firstHalf() read one place whichever tab was used. rows_
 * holds the records and grid_ their text, with grid row n standing for rows_[n - 1]; fill() renews
 * both together and then reloads the model. ChooseEconomyFortnight opens the window on the
 * remembered half month and stores the new one after OK.
 */
#include "accounting/ui/economy_fortnight_window.h"

#include "core/dates.h"
#include "core/documents.h"
#include "core/last_session.h"
#include "core/paths.h"
#include "core/ui/text_grid_model.h"
#include "printing/grid_print_service.h"

#include <QButtonGroup>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace quib {

namespace {

// The position of "Elenco" in Tabs, so it has to follow the order of the addTab calls.
constexpr int kListTab = 1;

}  // namespace

TFormLeggimmaa::TFormLeggimmaa(QWidget* parent) : QuibDialog(QStringLiteral("FormLeggimmaa"), parent) {
    SetCaption(this, QStringLiteral("Lavori: ") + DisplayFileName(BookFile));
    setHelpPage(QStringLiteral("contabilita\\lavori_economia.html"));
    // A small window: its design size unless the user moved it.
    setPlacement(Placement::StoredOnly);
    resize(560, 330);
    auto* layout = new QVBoxLayout(this);
    Tabs = new QTabWidget(this);

    auto* monthPage = new QWidget(Tabs);
    auto* monthLayout = new QHBoxLayout(monthPage);
    auto* months = new QGroupBox(QStringLiteral(" Mese "), monthPage);
    auto* monthGrid = new QGridLayout(months);
    MonthGroup = new QButtonGroup(this);
    for (int m = 0; m < 12; ++m) {
        auto* b = new QRadioButton(MonthName(m + 1), months);
        // The id is the month less one, which month() undoes. The grid has six rows and two
        // columns: August, m = 7, goes to row 1, column 1.
        MonthGroup->addButton(b, m);
        monthGrid->addWidget(b, m % 6, m / 6);
    }
    monthLayout->addWidget(months, 1);
    auto* right = new QVBoxLayout;
    auto* yearRow = new QHBoxLayout;
    yearRow->addWidget(new QLabel(QStringLiteral("Anno"), monthPage));
    YearBox = new QSpinBox(monthPage);
    // Four digits: the list's file name ends with them, and only such names are found again.
    YearBox->setRange(1000, 9999);
    yearRow->addWidget(YearBox);
    right->addLayout(yearRow);
    auto* period = new QGroupBox(QStringLiteral(" Periodo "), monthPage);
    auto* periodLayout = new QVBoxLayout(period);
    // Radio buttons with the same parent exclude one another, so the two halves need no button
    // group.
    FirstHalfButton = new QRadioButton(QStringLiteral("Prima quindicina del mese"), period);
    SecondHalfButton = new QRadioButton(QStringLiteral("Seconda quindicina del mese"), period);
    periodLayout->addWidget(FirstHalfButton);
    periodLayout->addWidget(SecondHalfButton);
    right->addWidget(period);
    right->addStretch();
    monthLayout->addLayout(right);
    Tabs->addTab(monthPage, QStringLiteral("Mese/Anno"));

    auto* listPage = new QWidget(Tabs);
    auto* listLayout = new QVBoxLayout(listPage);
    model_ = new TextGridModel(&grid_, this);
    model_->setStripedRows(true);
    for (int c : {BrowserNumberColumn, BrowserYearColumn, BrowserMonthColumn}) model_->setNumericColumn(c, true);
    Table = new QTableView(listPage);
    Table->setModel(model_);
    Table->setSelectionBehavior(QAbstractItemView::SelectRows);
    Table->setSelectionMode(QAbstractItemView::SingleSelection);
    Table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Table->setWordWrap(false);
    Table->verticalHeader()->setVisible(false);
    listLayout->addWidget(Table);
    Tabs->addTab(listPage, QStringLiteral("Elenco"));
    layout->addWidget(Tabs, 1);

    auto* bar = new QHBoxLayout;
    OkButton = new QPushButton(QStringLiteral("OK"), this);
    CancelButton = new QPushButton(QStringLiteral("Annulla"), this);
    PrintButton = new QPushButton(QStringLiteral("Stampa"), this);
    PrintButton->setToolTip(QStringLiteral("Stampa la tabella con l\u2019elenco delle liste in economia"));
    DeleteButton = new QPushButton(QStringLiteral("Cancella"), this);
    DeleteButton->setToolTip(QStringLiteral("Cancella la lista in economia relativa alla riga attiva in tabella"));
    DeleteAllButton = new QPushButton(QStringLiteral("Canc. Tutte"), this);
    DeleteAllButton->setToolTip(
        QStringLiteral("Cancella completamente tutte le liste in economia visualizzate in tabella"));
    for (QPushButton* b : {PrintButton, DeleteButton, DeleteAllButton, OkButton, CancelButton}) {
        b->setAutoDefault(false);
        bar->addWidget(b);
    }
    OkButton->setDefault(true);
    bar->addStretch();
    bar->addWidget(helpButton());
    layout->addLayout(bar);

    connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(Table, &QTableView::clicked, this, [this](const QModelIndex& i) { rowChosen(model_->gridRow(i)); });
    connect(Table, &QTableView::doubleClicked, this, [this](const QModelIndex& i) {
        // The row is copied before accept(), so the controls already hold it when the caller reads
        // them.
        rowChosen(model_->gridRow(i));
        accept();
    });
    connect(Tabs, &QTabWidget::currentChanged, this, &TFormLeggimmaa::tabShown);
    // The columns share the viewport's width, so its resize and show events are watched and not
    // those of the table around it.
    Table->viewport()->installEventFilter(this);
    connect(PrintButton, &QPushButton::clicked, this, [this] {
        const int last = FindLastFilledGridRow(grid_, BrowserBookColumn, BrowserMonthNameColumn);
        PrintGrid(grid_, 10, 0, BrowserFileColumn, 0, last, 0, ReportLeftAlignedColumns(10), ReportColumnFlags(10),
                  windowTitle(), QString(), QString());
    });
    connect(DeleteButton, &QPushButton::clicked, this, [this] {
        const int row = currentRow();
        // currentRow() gives 0 when nothing is selected, and the upper bound covers a grid row
        // with no record. Both keep row - 1 inside rows_.
        if (row < 1 || row > int(rows_.size())) return;
        if (DeleteEconomyListRow(rows_[std::size_t(row - 1)])) fill();
    });
    connect(DeleteAllButton, &QPushButton::clicked, this, [this] {
        DeleteAllEconomyLists(rows_);
        fill();
    });

    // Without the clamp a month outside 1 to 12 would ask for an id that no button has, and
    // button() would return null.
    MonthGroup->button(std::clamp(BrowserMonth, 1, 12) - 1)->setChecked(true);
    YearBox->setValue(std::clamp(BrowserYear, 1000, 9999));
    (BrowserFirstHalf ? FirstHalfButton : SecondHalfButton)->setChecked(true);
    fill();
    // When the window reopens on the list, row 1 replaces the half month just set in the controls.
    // The rows must be filled by then.
    if (MonthWindowOnList) {
        Tabs->setCurrentIndex(kListTab);
        selectRow(1);
    }
    // Called directly because currentChanged is not emitted when the first tab simply stays
    // current, and the three list buttons would remain visible.
    tabShown(Tabs->currentIndex());
}

// Reads the saved lists again, so it also serves after a deletion. The grid must be filled before
// the model reloads, and the hidden column and the widths are set after that.
void TFormLeggimmaa::fill() {
    rows_ = EconomyListFileRows(BookFile);
    FillEconomyBrowserGrid(grid_, rows_);
    model_->reload();
    Table->setColumnHidden(BrowserSortKeyColumn, true);
    fitColumns();
    DeleteAllButton->setEnabled(rows_.size() >= 2);
}

void TFormLeggimmaa::fitColumns() {
    // Shares of the width the table shows, taken again whenever it is shown or resized: before
    // the tab is laid out its viewport has no width of its own yet.
    const int width = Table->viewport()->width();
    if (width <= 0) return;
    // The five columns fill the width: at 600 pixels they get 54, 294, 72, 108 and 72. The file
    // column's 70 percent comes on top of that, so the table scrolls sideways.
    const int rest = width * (100 - 9 - 12 - 18 - 12) / 100;
    Table->setColumnWidth(BrowserNumberColumn, width * 9 / 100);
    Table->setColumnWidth(BrowserBookColumn, rest);
    Table->setColumnWidth(BrowserDaysColumn, width * 12 / 100);
    Table->setColumnWidth(BrowserMonthNameColumn, width * 18 / 100);
    Table->setColumnWidth(BrowserYearColumn, width * 12 / 100);
    Table->setColumnWidth(BrowserFileColumn, width * 70 / 100);
}

bool TFormLeggimmaa::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Table->viewport() && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        fitColumns();
    // The event is passed on after the columns are fitted, so the viewport still handles it.
    return QuibDialog::eventFilter(watched, event);
}

int TFormLeggimmaa::currentRow() const {
    const QModelIndex i = Table->currentIndex();
    return i.isValid() ? model_->gridRow(i) : 0;
}

// A row the model does not have changes nothing. rowChosen() is called here because setting the
// current index does not emit clicked.
void TFormLeggimmaa::selectRow(int row) {
    const QModelIndex i = model_->indexOf(row, BrowserBookColumn);
    if (!i.isValid()) return;
    Table->setCurrentIndex(i);
    rowChosen(row);
}

void TFormLeggimmaa::rowChosen(int row) {
    if (row < 1 || row > int(rows_.size())) return;
    const EconomyListFileRow& r = rows_[std::size_t(row - 1)];
    // A row without a book name leaves the controls as they are.
    if (r.book.trimmed().isEmpty()) return;
    // Wraps any number into the ids 0 to 11: month 13 gives 0, and month 0 gives -1, then 11. The
    // second step is needed because % keeps the sign in C++.
    MonthGroup->button(((r.month - 1) % 12 + 12) % 12)->setChecked(true);
    YearBox->setValue(std::clamp(r.year, 1000, 9999));
    (r.firstHalf ? FirstHalfButton : SecondHalfButton)->setChecked(true);
}

void TFormLeggimmaa::tabShown(int index) {
    const bool list = index == kListTab;
    // Remembered outside the window, so the next opening starts on the same tab.
    MonthWindowOnList = list;
    for (QPushButton* b : {PrintButton, DeleteButton, DeleteAllButton}) b->setVisible(list);
    if (!list) return;
    // "OK" chooses what the tab shows: with no row current yet, row 1.
    if (currentRow() < 1)
        selectRow(1);
    else
        rowChosen(currentRow());
}

// One month is checked from the constructor on and the group is exclusive, so checkedId() does not
// return -1 here.
int TFormLeggimmaa::month() const { return MonthGroup->checkedId() + 1; }
int TFormLeggimmaa::year() const { return YearBox->value(); }
bool TFormLeggimmaa::firstHalf() const { return FirstHalfButton->isChecked(); }

bool ChooseEconomyFortnight(int& month, int& year, bool& firstHalf, QWidget* parent) {
    // Must come before the window is built, since the constructor reads the remembered half month.
    ProposeTodayInBrowser();
    TFormLeggimmaa form(parent);
    // On cancel neither the three outputs nor the remembered half month is written here.
    if (form.exec() != QDialog::Accepted) return false;
    BrowserFirstHalf = form.firstHalf();
    BrowserMonth = form.month();
    BrowserYear = form.year();
    month = BrowserMonth;
    year = BrowserYear;
    firstHalf = BrowserFirstHalf;
    return true;
}

}  // namespace quib
