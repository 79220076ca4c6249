/*
 * Edits the time-and-materials list of one half month: a grid with a column for each day, and tabs
 * for totals, work done, notes, fields and parameters. The data lives in globals, chiefly
 * EconomyListInHand, the field arrays and the TimeList settings. prepare() loads them,
 * BuildEconomyList turns them into grid_, totals_ and built_, and showBuilt() displays the result.
 * Edits in the widgets return through storeFields(), which has to run before anything saves or
 * prints the globals. ShowEconomyListEditor chooses the half month and reuses one window, so
 * prepare() must come before each exec().
 */
#include "accounting/ui/economy_list_window.h"

#include "accounting/economy_list.h"
#include "accounting/economy_list_grid.h"
#include "accounting/personnel_list.h"
#include "accounting/ui/economy_fortnight_window.h"
#include "accounting/ui/hooks.h"
#include "accounting/ui/time_materials_print_ui.h"
#include "accounting/ui/work_order_window.h"
#include "core/dates.h"
#include "core/dialogs.h"
#include "core/documents.h"
#include "core/help_topic.h"
#include "core/last_session.h"
#include "core/paths.h"
#include "core/rounding.h"
#include "core/settings.h"
#include "core/text.h"
#include "core/ui/calculator_window.h"
#include "core/ui/gradient_bar.h"
#include "core/ui/grid_widgets.h"
#include "core/ui/text_grid_model.h"
#include "estimating/ui/row_grid_view.h"
#include "estimating/ui/styled_grid_model.h"
#include "printing/print_kinds.h"

#include <QBrush>
#include <QCheckBox>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <cmath>
#include <optional>

namespace quib {

// Set by edits and by failed saves under OK or "Salva con...", cleared at the end of prepare() and
// after a successful save. done() reads it to decide whether to ask about saving.
bool EconomyListModified = false;
// True once OK or "Salva con..." has started saving, and put back to false if that save fails.
// While it is true, done() does not ask about changes.
bool EconomyListSaveOnClose = false;
// The one editor window, made at the first opening and reused. Its destructor clears the pointer,
// so a window deleted along with its parent is not used again.
TFormListQu* FormListQu = nullptr;

// The table shown through the row grids' delegate: both heading rows in the header, Saturdays
// and Sundays in their colours there too.
class EconomyListGridModel : public StyledGridModel {
public:
    // The look is computed from grid->currentRow each time a cell is drawn, so marking another row
    // takes a repaint and no reload. The model keeps the bare grid pointer, so the grid must
    // outlive it.
    EconomyListGridModel(TextGrid* grid, QObject* parent)
        : StyledGridModel(
              grid, [grid](int row, int column) { return EconomyListCellLook(row, column, grid->currentRow); },
              parent) {
        setTwoRowHeading(true);
        for (int c = 0; c < ListColumnCount; ++c) setNumericColumn(c, IsNumericListColumn(c));
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation == Qt::Horizontal && role == Qt::ForegroundRole) {
            // A section without a day colour yields an invalid QColor and falls through to the
            // base model, as do the other roles.
            const QColor day = ListDayColour(section);
            if (day.isValid()) return QBrush(day);
        }
        return StyledGridModel::headerData(section, orientation, role);
    }
};

namespace {

const QString kListNotYet = QString::fromLatin1(kNotYetAvailable);

// Shared by the list and the totals. Their cells are built from the day orders, so editing is
// switched off. The delegate is a child of the view and is deleted with it.
QTableView* MakeReadOnlyView(QWidget* parent, TextGridModel* model) {
    auto* view = new QTableView(parent);
    view->setModel(model);
    view->setItemDelegate(new RowGridDelegate(view));
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setWordWrap(false);
    view->verticalHeader()->setVisible(false);
    view->horizontalHeader()->setHighlightSections(false);
    SetGridRowHeight(view, 18);
    return view;
}

}  // namespace

// Builds the widgets and their connections once. No list is loaded here: day captions, field texts
// and grid contents come with prepare().
TFormListQu::TFormListQu(QWidget* parent) : QuibDialog(QStringLiteral("FormListQu"), parent) {
    setHelpPage(QStringLiteral("contabilita\\lavori_economia.html"));
    resize(1100, 700);
    auto* layout = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    PeriodLabel = new QLabel(this);
    QFont bold = PeriodLabel->font();
    bold.setBold(true);
    PeriodLabel->setFont(bold);
    top->addWidget(PeriodLabel);
    auto* dayBox = new QGroupBox(this);
    DayBar = dayBox;
    auto* dayLayout = new QHBoxLayout(dayBox);
    dayLayout->setSpacing(1);
    for (int i = 1; i <= EconomyDayCount; ++i) {
        auto* b = new QPushButton(dayBox);
        b->setFlat(true);
        b->setAutoDefault(false);
        b->setMinimumWidth(28);
        // The day index counts from 1, so button i is DayButtons[i - 1]. The day of the month it
        // stands for is worked out at the click, because the half month changes between openings.
        connect(b, &QPushButton::clicked, this, [this, i] { showDayWorkOrder(i); });
        DayButtons << b;
        dayLayout->addWidget(b, 1);
    }
    top->addWidget(dayBox, 1);
    layout->addLayout(top);

    PrepareEconomyListGrid(grid_);
    model_ = new EconomyListGridModel(&grid_, this);
    Grid = MakeReadOnlyView(this, model_);
    Grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    Grid->horizontalHeader()->setMinimumHeight(36);
    // Connected after the model is set, since setModel gives the view a new selection model. The
    // row is copied into grid_ because the cell colours are taken from there, and the repaint then
    // shows them.
    connect(Grid->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& i) {
        if (!i.isValid()) return;
        grid_.setCurrent(model_->gridRow(i), i.column());
        showCurrentRow();
        Grid->viewport()->update();
    });
    connect(Grid, &QTableView::doubleClicked, this, [this](const QModelIndex& i) {
        // Column 6 gives index 3. The clamp keeps the index in range for clicks outside the day
        // columns, which the next test turns away, along with days the half month does not have.
        const int index = std::clamp(i.column() - 3, 1, EconomyDayCount);
        if (i.column() >= ListFirstDayColumn && i.column() <= ListLastDayColumn && EconomyDayNumber(index) > 0)
            showDayWorkOrder(index);
    });
    layout->addWidget(Grid, 3);

    auto* rowPanel = new QVBoxLayout;
    RowArticleLabel = new QLabel(this);
    RowPriceLabel = new QLabel(this);
    rowPanel->addWidget(RowArticleLabel);
    rowPanel->addWidget(RowPriceLabel);
    layout->addLayout(rowPanel);

    Tabs = new QTabWidget(this);
    // "Totali"
    auto* totalsPage = new QWidget(Tabs);
    auto* totalsLayout = new QHBoxLayout(totalsPage);
    PrepareEconomyTotalsGrid(totals_);
    totalsModel_ = new StyledGridModel(&totals_, EconomyTotalsCellLook, this);
    for (int c = EconomyTotalsQuantityColumn; c < EconomyTotalsColumnCount; ++c) totalsModel_->setNumericColumn(c, true);
    TotalsGrid = MakeReadOnlyView(totalsPage, totalsModel_);
    totalsLayout->addWidget(TotalsGrid, 1);
    auto* sums = new QGroupBox(QStringLiteral(" Sommano "), totalsPage);
    auto* sumsLayout = new QGridLayout(sums);
    // The order must match that of built_.Texts, since showBuilt() writes text i into field i.
    const char* sumNames[] = {"Ordinario", "Straordinario", "Festivo", "Materiali e noli", "Totale"};
    for (int i = 0; i < 5; ++i) {
        sumsLayout->addWidget(new QLabel(QString::fromLatin1(sumNames[i]), sums), i, 0);
        SumEdits[std::size_t(i)] = new QLineEdit(sums);
        SumEdits[std::size_t(i)]->setReadOnly(true);
        SumEdits[std::size_t(i)]->setAlignment(Qt::AlignRight);
        sumsLayout->addWidget(SumEdits[std::size_t(i)], i, 1);
    }
    totalsLayout->addWidget(sums);
    Tabs->addTab(totalsPage, QStringLiteral("Totali"));
    // "Lavori eseguiti"
    WorksDoneMemo = new QPlainTextEdit(Tabs);
    WorksDoneMemo->setReadOnly(true);
    Tabs->addTab(WorksDoneMemo, QStringLiteral("Lavori eseguiti"));
    // "Appunti (interni)"
    NotesMemo = new QPlainTextEdit(Tabs);
    connect(NotesMemo, &QPlainTextEdit::textChanged, this, [this] {
        // prepare() also sets this text. filling_ is true then, so loading does not count as an
        // edit.
        if (!filling_) EconomyListModified = true;
    });
    Tabs->addTab(NotesMemo, QStringLiteral("Appunti (interni)"));
    // "  Dati   "
    auto* dataPage = new QWidget(Tabs);
    auto* dataLayout = new QGridLayout(dataPage);
    for (int i = 0; i < EconomyListFieldCount; ++i) {
        auto* caption = new QLabel(dataPage);
        caption->setToolTip(QStringLiteral("Doppio click per cambiare il nome del campo"));
        // A QLabel has no double-click signal, so eventFilter() catches the event and starts the
        // renaming.
        caption->installEventFilter(this);
        auto* value = new QLineEdit(dataPage);
        connect(value, &QLineEdit::textChanged, this, [this] {
            if (!filling_) EconomyListModified = true;
        });
        FieldCaptions[std::size_t(i)] = caption;
        FieldValues[std::size_t(i)] = value;
        dataLayout->addWidget(caption, i, 0);
        dataLayout->addWidget(value, i, 1);
    }
    NamesBox = new QCheckBox(QStringLiteral("Visualizzare il Nome del Personale nel lavoro Straordinario o Festivo"),
                             dataPage);
    // Set before the connection is made, so it does not run the handler below.
    NamesBox->setChecked(TimeListShowStaffNames);
    connect(NamesBox, &QCheckBox::toggled, this, [this](bool on) {
        if (filling_) return;
        TimeListShowStaffNames = on;
        EconomyListModified = true;
        // The names appear in the built texts, so the list is built again at once.
        rebuild();
    });
    dataLayout->addWidget(NamesBox, EconomyListFieldCount, 0, 1, 2);
    auto* dataButtons = new QHBoxLayout;
    auto* defaults = new QPushButton(QStringLiteral("default"), dataPage);
    defaults->setToolTip(QStringLiteral("Inserisce i valori di default nei nomi dei campi"));
    auto* storeDefaults = new QPushButton(QStringLiteral("Salva in default"), dataPage);
    storeDefaults->setToolTip(QStringLiteral("Memorizza i nomi dei campi nei valori di default"));
    for (QPushButton* b : {defaults, storeDefaults}) {
        b->setAutoDefault(false);
        dataButtons->addWidget(b);
        buttons_ << b;
        // The caption is also the command's key: command() and button() compare the exact text, so
        // a caption changed here must be changed there too.
        connect(b, &QPushButton::clicked, this, [this, b] { command(b->text()); });
    }
    dataButtons->addStretch();
    dataLayout->addLayout(dataButtons, EconomyListFieldCount + 1, 0, 1, 2);
    dataLayout->setColumnStretch(1, 1);
    dataLayout->setRowStretch(EconomyListFieldCount + 2, 1);
    Tabs->addTab(dataPage, QStringLiteral("  Dati   "));
    // "Parametri"
    auto* parametersPage = new QWidget(Tabs);
    auto* parametersLayout = new QVBoxLayout(parametersPage);
    NetBox = new QCheckBox(QStringLiteral("Calcolare il lavoro ordinario al netto dello straordinario"), parametersPage);
    NetBox->setChecked(TimeListNetOfOvertime);
    // Rebuilt at once, as the names box is: the total saved, which the book takes, follows it.
    connect(NetBox, &QCheckBox::toggled, this, [this](bool on) {
        if (filling_) return;
        TimeListNetOfOvertime = on;
        EconomyListModified = true;
        rebuild();
    });
    parametersLayout->addWidget(NetBox);
    PrintBoxes = new SheetPrintBoxes(QStringLiteral("Parametri stampa :"), 10, parametersPage);
    PrintBoxes->showSettings(TimeListPrint);
    parametersLayout->addWidget(PrintBoxes);
    parametersLayout->addStretch();
    Tabs->addTab(parametersPage, QStringLiteral("Parametri"));
    layout->addWidget(Tabs, 2);

    QWidget* panel = nullptr;
    QHBoxLayout* bar = NewButtonBar(this, panel);
    struct ButtonDef {
        const char* text;
        const char* hint;
        bool built;
    };
    // An entry with built set to false would be shown disabled, with the not-yet-available text as
    // its hint.
    const ButtonDef buttonDefs[] = {
        {"OK", "Salva i dati ed esce", true},
        {"Annulla", "", true},
        {"Salva con...", "Salva su un'altra lista", true},
        {"Anteprima", "Anteprima di stampa della lista", true},
        {"Stampa", "Stampa la lista", true},
        // The cover models' accounting page, or the list's text cover without page-model covers.
        {"Copertine", "Visualizza i modelli relativi alle Copertine degli elaborati", true},
        {"Manuale", "Visualizza il manuale", true},
        {"Calcolatrice", "Visualizza la calcolatrice", true},
    };
    for (const ButtonDef& s : buttonDefs) {
        const QString text = QString::fromLatin1(s.text);
        auto* b = new QPushButton(text, this);
        b->setAutoDefault(false);
        b->setToolTip(s.built ? QString::fromLatin1(s.hint) : kListNotYet);
        b->setEnabled(s.built);
        connect(b, &QPushButton::clicked, this, [this, text] { command(text); });
        buttons_ << b;
        bar->addWidget(b);
        if (text == QLatin1String("Stampa")) {
            // Beside the print commands: whether they put the list's cover in front.
            CoverBox = new QCheckBox(QStringLiteral("Copertina"), this);
            CoverBox->setToolTip(QStringLiteral("Indica se si vuole la stampa della Copertina"));
            CoverBox->setChecked(AccountingPrintCover);
            // The box stays in the layout but hidden when covers are not allowed, and
            // PrintEconomyList() tests the same setting again.
            CoverBox->setVisible(Settings.AllowCovers);
            connect(CoverBox, &QCheckBox::toggled, this, [](bool on) { AccountingPrintCover = on; });
            bar->addWidget(CoverBox);
        }
    }
    bar->addStretch();
    layout->addWidget(panel);
}

// The columns are fitted after the base class has handled the event, here and in resizeEvent().
void TFormListQu::showEvent(QShowEvent* event) {
    QuibDialog::showEvent(event);
    fitColumns();
}

void TFormListQu::resizeEvent(QResizeEvent* event) {
    QuibDialog::resizeEvent(event);
    fitColumns();
}

TFormListQu::~TFormListQu() {
    if (FormListQu == this) FormListQu = nullptr;
}

// Exact match on the caption, for the bar's buttons and the two default buttons. An unknown text
// gives null.
QPushButton* TFormListQu::button(const QString& text) const {
    for (QPushButton* b : buttons_)
        if (b->text() == text) return b;
    return nullptr;
}

// Brings the window to the half month held in EconomyListMonth, EconomyListYear and
// EconomyListFirstHalf, which the caller sets first. The order matters: keep the old fields, empty
// the day lists, load the file, show the settings, then build and display.
void TFormListQu::prepare() {
    // Keeps the handlers of notes, fields and boxes from marking an edit. For the two boxes it
    // also prevents a rebuild before everything is loaded.
    filling_ = true;
    SetCaption(this, QStringLiteral("Lavoro in Economia :") + DisplayFileName(BookFile));
    // The fields of the list shown before stay as the values of a list that has none.
    storeFields();
    FreeEconomyDayLists();
    EconomyListInHand.SectionTotals = {};
    TimeListShowStaffNames = NamesBox->isChecked();
    PrepareEconomyListGrid(grid_);
    PrepareEconomyTotalsGrid(totals_);
    LoadEconomyList(true);
    // The boxes show what the list was saved with: that is what is in force now.
    NamesBox->setChecked(TimeListShowStaffNames);
    NetBox->setChecked(TimeListNetOfOvertime);
    PrintBoxes->showSettings(TimeListPrint);
    NotesMemo->setPlainText(EconomyListInHand.Notes.join(QLatin1Char('\n')));
    showFields();

    const int days = EconomyDaysInHalf();
    // The second half starts on the 16th. With 13 days in it, as in a February of 28, the label
    // reads 16-28.
    const int first = EconomyListFirstHalf ? 1 : 16;
    const QString month = MonthName(EconomyListMonth);
    PeriodLabel->setText(QString::number(first) + QLatin1Char('-') + QString::number(first + days - 1) +
                         QStringLiteral("  ") + month + QStringLiteral("  ") + QString::number(EconomyListYear));
    // The cast holds because the constructor stored a QGroupBox in DayBar.
    static_cast<QGroupBox*>(DayBar)->setTitle(QStringLiteral("  Visualizza Buono Lavoro del ... ") + month +
                                              QStringLiteral("  ") + QString::number(EconomyListYear) +
                                              QLatin1Char(' '));
    for (int i = 1; i <= EconomyDayCount; ++i) {
        QPushButton* b = DayButtons[i - 1];
        const int day = EconomyDayNumber(i);
        // Day number 0 marks a place beyond the end of the half month, and its button is hidden.
        b->setVisible(day > 0);
        if (day > 0)
            b->setText(QString::number(day) + QLatin1Char('\n') +
                       WeekdayShortName(day, EconomyListMonth, EconomyListYear));
    }
    // The personnel must be loaded before the build, which takes PersonnelGrid as input.
    LoadBookPersonnel();
    built_ = BuildEconomyList(EconomyListInHand, grid_, totals_, &PersonnelGrid);
    showBuilt();
    ReportEconomyListBuild(built_);
    // Starts on the first row below the headings. showCurrentRow() follows explicitly, so the
    // labels are right even if the current index did not change.
    Grid->setCurrentIndex(model_->indexOf(ListHeadingRows, ListCodeColumn));
    showCurrentRow();
    QFont memoFont = WorksDoneMemo->font();
    // The larger of the two print sizes, and at least 4.
    memoFont.setPointSize(std::max({TimeListPrint.ScreenFontSize, TimeListPrint.PrinterFontSize, 4}));
    WorksDoneMemo->setFont(memoFont);
    fitColumns();
    // Cleared after all the filling, so the window opens with nothing to save.
    EconomyListModified = false;
    filling_ = false;
}

void TFormListQu::showFields() {
    // The earlier value is restored, not plain false, because prepare() calls this in the middle
    // of its own filling, whereas the "default" command calls it outside any.
    const bool was = filling_;
    filling_ = true;
    for (int i = 0; i < EconomyListFieldCount; ++i) {
        const QString& caption = EconomyFieldCaptions[std::size_t(i)];
        FieldCaptions[std::size_t(i)]->setText(caption);
        FieldValues[std::size_t(i)]->setText(EconomyFieldValues[std::size_t(i)]);
        // A field whose caption is the hidden one keeps its value but does not show it.
        FieldValues[std::size_t(i)]->setVisible(caption != QLatin1String(EconomyHiddenCaption));
    }
    filling_ = was;
}

// The counterpart of showFields(): copies captions, values, notes and the two boxes into the
// globals. The print settings are not included, as PrintBoxes reads those separately.
void TFormListQu::storeFields() {
    for (int i = 0; i < EconomyListFieldCount; ++i) {
        EconomyFieldCaptions[std::size_t(i)] = FieldCaptions[std::size_t(i)]->text();
        EconomyFieldValues[std::size_t(i)] = FieldValues[std::size_t(i)]->text();
    }
    const QString notes = NotesMemo->toPlainText();
    // Splitting an empty text would give a list with one empty line, so empty notes become an
    // empty list.
    EconomyListInHand.Notes = notes.isEmpty() ? QStringList() : notes.split(QLatin1Char('\n'));
    TimeListNetOfOvertime = NetBox->isChecked();
    TimeListShowStaffNames = NamesBox->isChecked();
}

void TFormListQu::showCurrentRow() {
    const int r = grid_.currentRow;
    const QString code = grid_.cell(r, ListCodeColumn), article = grid_.cell(r, ListArticleColumn);
    const QString price = grid_.cell(r, ListPriceColumn), unit = grid_.cell(r, ListUnitColumn);
    // Code "12" and article "Scavo" show as "12) Scavo". The label is emptied when both are blank,
    // so that no lone bracket remains.
    RowArticleLabel->setText(IsBlank(code) && IsBlank(article) ? QString() : code + QStringLiteral(") ") + article);
    RowPriceLabel->setText(IsBlank(price) && IsBlank(unit) ? QString() : price + QStringLiteral(" / ") + unit);
}

void TFormListQu::fitColumns() {
    // A resize can arrive before the constructor has made both grids.
    if (!Grid || !TotalsGrid) return;
    const int width = std::max(400, Grid->viewport()->width());
    // A percentage of the width, rounded, with a floor of 12 pixels: 2.5 percent is 25 at a width
    // of 1000, but at 400 it would be 10 and becomes 12.
    auto share = [width](double percent) { return std::max(12, int(std::lround(width * percent / 100))); };
    Grid->setColumnWidth(ListNumberColumn, share(2.5));
    Grid->setColumnWidth(ListCodeColumn, share(6));
    Grid->setColumnWidth(ListDescriptionColumn, share(26.4));
    Grid->setColumnWidth(ListUnitColumn, share(3));
    for (int c = ListFirstDayColumn; c <= ListLastDayColumn; ++c) Grid->setColumnWidth(c, share(2.5));
    Grid->setColumnWidth(ListHoursColumn, share(3.5));
    Grid->setColumnWidth(ListDaysColumn, share(2.7));
    Grid->setColumnWidth(ListPriceColumn, share(6));
    Grid->setColumnWidth(ListAmountColumn, share(7));
    Grid->setColumnWidth(ListArticleColumn, share(30));
    Grid->setColumnWidth(ListNumericCodeColumn, share(9));
    const int totalsWidth = std::max(300, TotalsGrid->viewport()->width());
    // One percentage for each totals column, adding up to 100. A new column needs an entry here,
    // or the loop reads past the end.
    const int parts[] = {10, 47, 8, 11, 12, 12};
    for (int c = 0; c < EconomyTotalsColumnCount; ++c) TotalsGrid->setColumnWidth(c, totalsWidth * parts[c] / 100);
}

// Displays the latest build. The models point at grid_ and totals_, which were refilled behind
// them, so they have to be told to reload.
void TFormListQu::showBuilt() {
    for (int i = 0; i < EconomySumCount; ++i) SumEdits[std::size_t(i)]->setText(built_.Texts[std::size_t(i)]);
    WorksDoneMemo->setPlainText(built_.WorksDone.join(QLatin1Char('\n')));
    model_->reload();
    totalsModel_->reload();
    showCurrentRow();
}

// Builds again from the orders in hand without reading the file, so unsaved changes are kept.
void TFormListQu::rebuild() {
    built_ = BuildEconomyList(EconomyListInHand, grid_, totals_, &PersonnelGrid);
    showBuilt();
    ReportEconomyListBuild(built_);
}

void TFormListQu::showDayWorkOrder(int dayIndex) {
    const int day = EconomyDayNumber(dayIndex);
    if (day == 0) return;
    // Brings the globals level with the widgets before the other window opens and before the
    // rebuild that may follow.
    storeFields();
    // A reference into the list in hand: assigning to it below is what changes the day. Index 1 is
    // element 0.
    QStringList& text = EconomyListInHand.EconomyDayOrders[std::size_t(dayIndex - 1)];
    const std::optional<QStringList> confirmed = ShowWorkOrder(day, EconomyListMonth, EconomyListYear, text);
    // "Chiudi" leaves the day as it was.
    if (!confirmed) return;
    text = *confirmed;
    rebuild();
    EconomyListModified = true;
}

// Changes the label alone. The global caption follows at the next storeFields().
void TFormListQu::renameField(int field) {
    if (field < 0 || field >= EconomyListFieldCount) return;
    QLabel* caption = FieldCaptions[std::size_t(field)];
    const QString text = AskText(QStringLiteral("Definizione Nome Campo"), QStringLiteral("Nome da dare al campo"),
                                 caption->text(), true, 0);
    // Cancelling is told apart by this flag, not by the returned text.
    if (!InputConfirmed) return;
    caption->setText(text);
    FieldValues[std::size_t(field)]->setVisible(text != QLatin1String(EconomyHiddenCaption));
    // Set by hand, because a label has no change signal connected to the flag as the value fields
    // have.
    EconomyListModified = true;
}

bool TFormListQu::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonDblClick)
        for (int i = 0; i < EconomyListFieldCount; ++i)
            if (watched == FieldCaptions[std::size_t(i)]) {
                renameField(i);
                // The double click is used up here. Other events go on to the base class.
                return true;
            }
    return QuibDialog::eventFilter(watched, event);
}

// Writes the list under the half month now in the globals. On failure it returns false and leaves
// EconomyListModified as it was, and the callers undo what they had set.
bool TFormListQu::saveNow() {
    storeFields();
    // The totals lines say what the list shows now.
    for (int i = 0; i < 4; ++i)
        EconomyListInHand.SectionTotals[std::size_t(i)] = FormatStoredReal(built_.Values[std::size_t(i)]);
    // The total as last built, which stays in step with the list because each change of an order
    // or of a parameter box rebuilds it.
    TimeMaterialsTotal = built_.Texts[SumTotal];
    if (!SaveEconomyListAndPersonnel()) return false;
    EconomyListModified = false;
    return true;
}

void TFormListQu::saveAs() {
    storeFields();
    int month = EconomyListMonth, year = EconomyListYear;
    bool firstHalf = EconomyListFirstHalf;
    if (!ChooseEconomyFortnight(month, year, firstHalf, this)) return;
    // Saving onto the list's own half month asks nothing. Another one needs a confirmation if its
    // file exists.
    const bool same = month == EconomyListMonth && year == EconomyListYear && firstHalf == EconomyListFirstHalf;
    if (!same && QFileInfo::exists(ResolveExistingPath(EconomyListPathOf(BookFile, month, year, firstHalf)))) {
        QString description = EconomyListDescription(month, year, firstHalf);
        // The last character is dropped because the sentence continues after the description. The
        // warning further down ends with the description and keeps it. The first letter is lowered
        // in both, as it stands inside a sentence.
        description.chop(1);
        if (!AskYesNo(QStringLiteral("La ") + LowerText(description.left(1)) + description.mid(1) +
                      QStringLiteral(" esiste già. Confermi la sostituzione")))
            return;
    }
    // A shorter half month keeps the orders past its end in the file, but does not show them.
    const QList<int> past = OrdersPastHalfMonth(EconomyListInHand, month, year, firstHalf);
    if (!past.isEmpty()) {
        QStringList dates;
        // These are dates of the list as it stands, so they must be made before the globals move
        // to the new half month.
        for (int j : past) dates << DateToText(EconomyDayNumber(j), EconomyListMonth, EconomyListYear);
        const QString description = EconomyListDescription(month, year, firstHalf);
        WarningBox(QStringLiteral("I Buoni Lavoro del ") + dates.join(QStringLiteral(", ")) +
                   QStringLiteral(" non compariranno nella ") + LowerText(description.left(1)) + description.mid(1));
    }
    // Kept for the way back: saveNow() takes its target from the globals, so they have to change
    // before it is known whether the save succeeds.
    const int oldMonth = EconomyListMonth, oldYear = EconomyListYear;
    const bool oldHalf = EconomyListFirstHalf;
    EconomyListMonth = month;
    EconomyListYear = year;
    EconomyListFirstHalf = firstHalf;
    EconomyListSaveOnClose = true;
    if (!saveNow()) {
        // The list stays in hand under its own half month, still to be saved.
        EconomyListMonth = oldMonth;
        EconomyListYear = oldYear;
        EconomyListFirstHalf = oldHalf;
        EconomyListSaveOnClose = false;
        EconomyListModified = true;
        return;
    }
    // Goes to the base class directly. This class's done() would save the list a second time on
    // Accepted.
    QuibDialog::done(Accepted);
}

// Carries out a button by its caption. A text that matches no branch does nothing.
void TFormListQu::command(const QString& text) {
    if (text == QLatin1String("OK")) {
        accept();
    } else if (text == QLatin1String("Annulla")) {
        reject();
    } else if (text == QLatin1String("Salva con...")) {
        saveAs();
    } else if (text == QLatin1String("Anteprima")) {
        PrintEconomyList(true);
    } else if (text == QLatin1String("Stampa")) {
        PrintEconomyList(false);
    } else if (text == QLatin1String("Copertine")) {
        PrintDocumentKind = 46;
        EditEconomyListCovers(this);
    } else if (text == QLatin1String("Manuale")) {
        ShowHelpTopic(QStringLiteral("contabilita\\lavori_economia.html"));
    } else if (text == QLatin1String("Calcolatrice")) {
        ShowCalculator(QString(), CalculatorPlain, this);
    } else if (text == QLatin1String("default")) {
        // Stores first, so that showFields() afterwards does not put older values over those just
        // typed.
        storeFields();
        ResetEconomyFieldsToDefaults();
        showFields();
        EconomyListModified = true;
    } else if (text == QLatin1String("Salva in default")) {
        // The defaults are taken from the global captions, so the names on the screen must be
        // stored there first.
        storeFields();
        StoreEconomyFieldDefaults();
    }
}

// Stores the fields as well, because the printout takes captions and values from the globals.
// False makes PrintEconomyList() stop without printing.
bool TFormListQu::ReadEconomyListPrintSettings() {
    storeFields();
    return PrintBoxes->readSettings(TimeListPrint);
}

std::pair<QString, QString> TFormListQu::HalfMonthDates() const {
    const int first = EconomyListFirstHalf ? 1 : 16;
    // Both ends are included: starting at 16 with 13 days gives 16 + 13 - 1 = 28.
    const int last = first + EconomyDaysInHalf() - 1;
    return {DateToText(first, EconomyListMonth, EconomyListYear), DateToText(last, EconomyListMonth, EconomyListYear)};
}

// Takes the grids and work lines as last built, and the fields from the globals, so
// ReadEconomyListPrintSettings() should have run before.
std::shared_ptr<TimeMaterialsPrintout> TFormListQu::EconomyListPrintoutInHand() {
    const auto [from, to] = HalfMonthDates();
    auto printout = std::make_shared<EconomyListPrintout>(grid_, totals_, built_.WorksDone, from, to, TimeListPrint);
    printout->FieldCaptions = EconomyFieldCaptions;
    printout->FieldValues = EconomyFieldValues;
    return printout;
}

void TFormListQu::PrintEconomyList(bool preview) {
    if (!ReadEconomyListPrintSettings()) return;
    PrintDocumentKind = 46;
    const std::shared_ptr<TimeMaterialsPrintout> printout = EconomyListPrintoutInHand();
    // The list's number line ("Lavoro in Economia - Lista N. 7") titles its cover and its job.
    const QString numberLine = (EconomyFieldCaptions[3] + QLatin1Char(' ') + EconomyFieldValues[3]).trimmed();
    PrintoutCover cover;
    // The cover's model is looked for only when the cover is asked for.
    if (Settings.AllowCovers && CoverBox->isChecked()) {
        // The list as the window shows it, saved or not: its total and its half month.
        const std::pair<QString, QString> dates = HalfMonthDates();
        cover = EconomyListCover({numberLine, built_.Texts[SumTotal], dates.first, dates.second});
    }
    // The preview is handed the shared pointer and can hold on to the printout, while printing
    // borrows it for the length of the call.
    if (preview) PreviewTimeMaterials(printout, cover);
    else PrintTimeMaterials(*printout, TimeListPrint, PrintJobTitle(numberLine, BookFile), cover);
}

// OK, "Annulla" and the other ways of closing a dialog through accept() or reject() pass here.
// Returning without calling the base class keeps the window open.
void TFormListQu::done(int result) {
    // The print settings are the program's as the window closes, whatever else it does.
    PrintBoxes->readSettings(TimeListPrint);
    if (result == Accepted) {
        EconomyListSaveOnClose = true;
        // After a failed save the list remains on the screen, marked as changed, so that the user
        // can try again or leave without saving.
        if (!saveNow()) {
            EconomyListSaveOnClose = false;
            EconomyListModified = true;
            return;
        }
    } else if (EconomyListModified && !EconomyListSaveOnClose) {
        // Yes saves and closes, unless the save fails. No closes and drops the changes. Any other
        // answer returns to the window.
        switch (AskQuestion(QString(), QStringLiteral("Salvare le modifiche"), false, true)) {
        case AnswerYes:
            if (!saveNow()) return;
            break;
        case AnswerNo: break;
        default: return;
        }
    }
    QuibDialog::done(result);
}

// Chooses the half month, checks its file and then runs the editor. The globals change after both
// steps have passed, so leaving early keeps the previous half month.
void ShowEconomyListEditor(QWidget* parent) {
    EconomyListSaveOnClose = false;
    int month = EconomyListMonth, year = EconomyListYear;
    bool firstHalf = EconomyListFirstHalf;
    if (!ChooseEconomyFortnight(month, year, firstHalf, parent)) return;
    // A damaged list is said and not opened: the window would show it as if whole.
    if (!EconomyListFileUsable(month, year, firstHalf)) return;
    EconomyListMonth = month;
    EconomyListYear = year;
    EconomyListFirstHalf = firstHalf;
    // The parent counts at the first opening alone, as later calls reuse the same window.
    if (!FormListQu) FormListQu = new TFormListQu(parent);
    FormListQu->prepare();
    FormListQu->Tabs->setCurrentIndex(0);
    FormListQu->Grid->setFocus();
    FormListQu->exec();
    // exec() has returned, so any save is done and the day orders can be dropped. The next opening
    // loads them again.
    FreeEconomyDayLists();
}

}  // namespace quib
