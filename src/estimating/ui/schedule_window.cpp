/*
 * Runs the schedule window, a phase grid above tabs of totals, tables and options, as a view on
 * the global Schedule. Menu and toolbar commands go through runCommand(), which first commits open
 * cell editors, then runs the command, then shows the schedule again. In the other direction the
 * option widgets write to Schedule through the handlers set up in connectOptions(), and muted_
 * keeps those handlers quiet while showOptions() fills the widgets. CreateFormCronoP() must come
 * first: it makes the shared window and registers the callback that calls run(). The window closes
 * through confirm(), which saves, or through reject(), which asks about saving.
 */
#include "estimating/ui/schedule_window.h"

#include "core/colours.h"
#include "core/dates.h"
#include "core/dialogs.h"
#include "core/documents.h"
#include "core/ui/grid_widgets.h"
#include "core/ui/print_run.h"
#include "estimating/gantt_chart.h"
#include "estimating/schedule_file.h"
#include "estimating/schedule_import.h"
#include "estimating/schedule_periods.h"
#include "estimating/schedule_phases.h"
#include "estimating/ui/gantt_window.h"
#include "estimating/ui/period_summary_window.h"
#include "estimating/ui/schedule_grids.h"
#include "estimating/ui/schedule_import_window.h"
#include "printing/grid_print_service.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace quib {

// Null until CreateFormCronoP() has run and null again once that window is destroyed, so test it
// before use.
TFormCronoP* FormCronoP = nullptr;

namespace {

// The order matters from Weekly to Yearly: commandFor() turns the distance from Weekly into a
// period kind, so these five must stay consecutive and in step with the kinds that start at
// WeeklyPeriods.
enum class ScheduleCommand {
    None,
    Open,
    Save,
    SaveAs,
    Print,
    Exit,
    EditPhase,
    Copy,
    Append,
    Paste,
    DeleteRow,
    ClearTable,
    Gantt,
    Weekly,
    Monthly,
    Quarterly,
    HalfYearly,
    Yearly,
    ImportBill,
    ImportBook,
};

// An entry with an empty caption becomes a separator, and its command is then not looked at.
struct ScheduleMenuItem {
    const char* menu;     // a name after "/" is a submenu
    const char* caption;  // "": a separator
    ScheduleCommand command;
};

// Menus appear in the order in which their names first occur here. An entry of the parent menu has
// to precede its submenu: the "&Grafici" row for Gantt is what lets "&Grafici/Cronoprogramma" find
// a menu to hang from.
constexpr ScheduleMenuItem kMenu[] = {
    {"&File", "Apri", ScheduleCommand::Open},
    {"&File", "Salva", ScheduleCommand::Save},
    {"&File", "Salva con nome", ScheduleCommand::SaveAs},
    {"&File", "", ScheduleCommand::None},
    {"&File", "Stampa", ScheduleCommand::Print},
    {"&File", "", ScheduleCommand::None},
    {"&File", "Esci", ScheduleCommand::Exit},
    {"&Modifica", "Dati lavoro", ScheduleCommand::EditPhase},
    {"&Modifica", "", ScheduleCommand::None},
    {"&Modifica", "Copia in appunti", ScheduleCommand::Copy},
    {"&Modifica", "Aggiungi in appunti", ScheduleCommand::Append},
    {"&Modifica", "Incolla da appunti", ScheduleCommand::Paste},
    {"&Modifica", "", ScheduleCommand::None},
    {"&Modifica", "Cancella riga", ScheduleCommand::DeleteRow},
    {"&Modifica", "Azzera tabella dati", ScheduleCommand::ClearTable},
    {"&Grafici", "Gantt", ScheduleCommand::Gantt},
    {"&Grafici/Cronoprogramma", "Settimanale", ScheduleCommand::Weekly},
    {"&Grafici/Cronoprogramma", "Mensile", ScheduleCommand::Monthly},
    {"&Grafici/Cronoprogramma", "Trimestrale", ScheduleCommand::Quarterly},
    {"&Grafici/Cronoprogramma", "Semestrale", ScheduleCommand::HalfYearly},
    {"&Grafici/Cronoprogramma", "Annuale", ScheduleCommand::Yearly},
    {"&Importa", "da Computo Metrico", ScheduleCommand::ImportBill},
    {"&Importa", "da Libretto delle Misure", ScheduleCommand::ImportBook},
};

struct ScheduleToolButton {
    const char* face;
    const char* hint;  // "": a separator
    ScheduleCommand command;
};

// The hint does double duty: it is the tooltip and also the key that ToolAction() compares. The
// match is exact, so the trailing space in "Apri " is part of the key.
constexpr ScheduleToolButton kTools[] = {
    {"Apri", "Apri ", ScheduleCommand::Open},
    {"Salva", "Salva e continua", ScheduleCommand::Save},
    {"Stampa", "Stampa", ScheduleCommand::Print},
    {"Esci", "Esci", ScheduleCommand::Exit},
    {"", "", ScheduleCommand::None},
    {"Dati", "Dati Lavoro", ScheduleCommand::EditPhase},
    {"Copia", "Copia in Appunti", ScheduleCommand::Copy},
    {"Aggiungi", "Aggiungi in Appunti", ScheduleCommand::Append},
    {"Incolla", "Incolla da Appunti", ScheduleCommand::Paste},
    {"Canc. riga", "Cancella Riga", ScheduleCommand::DeleteRow},
    {"", "", ScheduleCommand::None},
    {"Gantt", "Visualizza diagramma di Gantt", ScheduleCommand::Gantt},
    {"Sett.", "Cronopr. con intervalli settimanali", ScheduleCommand::Weekly},
    {"Mens.", "Cronopr. con intervalli mensili", ScheduleCommand::Monthly},
    {"Trim.", "Cronopr. con intervalli trimestrali", ScheduleCommand::Quarterly},
    {"Sem.", "Cronopr. con intervalli semestrali", ScheduleCommand::HalfYearly},
    {"Ann.", "Cronopr. con intervalli annuali", ScheduleCommand::Yearly},
};

// Click focus lets the user click in and copy a total, while the Tab key passes over these
// read-only fields.
QLineEdit* TotalField(QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setReadOnly(true);
    edit->setAlignment(Qt::AlignRight);
    edit->setFocusPolicy(Qt::ClickFocus);
    edit->setMinimumWidth(90);
    edit->setMaximumWidth(150);
    return edit;
}

QPushButton* Button(const QString& caption, QWidget* parent, const QString& hint = QString()) {
    auto* b = new QPushButton(caption, parent);
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter typed in a field
    // could then press one of them.
    b->setAutoDefault(false);
    if (!hint.isEmpty()) b->setToolTip(hint);
    return b;
}

// Builds a titled box of radio buttons and hands the buttons back through the caller's array.
// Position in texts, array index and button group id are the same number, and connectOptions()
// stores that number in Schedule for the level and label groups, so reordering those texts changes
// what a stored value means.
template <std::size_t N>
QGroupBox* RadioGroup(const QString& caption, const std::array<const char*, N>& texts,
                      std::array<QRadioButton*, N>& buttons, QWidget* parent, bool horizontal = false) {
    auto* box = new QGroupBox(caption, parent);
    // The cast gives both branches a common type; a conditional expression cannot combine a
    // QHBoxLayout pointer and a QVBoxLayout pointer by itself.
    QBoxLayout* layout = horizontal ? static_cast<QBoxLayout*>(new QHBoxLayout(box)) : new QVBoxLayout(box);
    auto* group = new QButtonGroup(box);
    for (std::size_t i = 0; i < N; ++i) {
        buttons[i] = new QRadioButton(QString::fromUtf8(texts[i]), box);
        group->addButton(buttons[i], int(i));
        layout->addWidget(buttons[i]);
    }
    return box;
}

template <std::size_t N>
int Checked(const std::array<QRadioButton*, N>& buttons) {
    for (std::size_t i = 0; i < N; ++i)
        if (buttons[i]->isChecked()) return int(i);
    return 0;
}

// QDate rejects impossible combinations such as 0/0/0 or 31 February, and the picker then gets 1
// January 2001 instead.
QDate ScheduleQDate(const DateParts& d) {
    const QDate date(d.year, d.month, d.day);
    return date.isValid() ? date : QDate(2001, 1, 1);
}

}  // namespace

TFormCronoP::TFormCronoP(QWidget* parent) : QuibDialog(QStringLiteral("FormCronoP"), parent) {
    setWindowTitle(QStringLiteral("Cronoprogramma"));
    setHelpPage(QStringLiteral("allegati/scheda_cronoprogramma.html"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    setSizeGripEnabled(true);
    // Qt holds back the resize event of a hidden widget until it is shown, so resizeEvent(), which
    // uses PhaseGrid and Pages, does not run on half-built members here.
    resize(1000, 660);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(3);
    // Creates Menus and Tools, which the next two lines place. It can run before the grid and the
    // tabs exist because the commands capture this and read the widgets when they are run, not
    // when they are made.
    buildToolbarAndMenus();
    layout->setMenuBar(Menus);
    layout->addWidget(Tools);

    PhaseGrid = new QTableView(this);
    // The model works on the address of the global phase table, so after a command has changed
    // that table the view needs the reload() done in showSchedule().
    phaseModel_ = new PhaseGridModel(&Schedule.Phases, this);
    PhaseGrid->setModel(phaseModel_);
    PhaseGrid->setItemDelegate(new PhaseGridDelegate(PhaseGrid));
    PhaseGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Contiguous selection means the selected rows have no gaps, which is what lets
    // selectedPhaseRows() describe them by a first and a last row.
    PhaseGrid->setSelectionMode(QAbstractItemView::ContiguousSelection);
    // Cells are not edited in place by the view; a double click opens the phase through
    // editPhase() instead.
    PhaseGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    PhaseGrid->setWordWrap(false);
    PhaseGrid->verticalHeader()->setVisible(false);
    PhaseGrid->horizontalHeader()->setHighlightSections(false);
    PhaseGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    PhaseGrid->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    PhaseGrid->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    SetGridRowHeight(PhaseGrid, 18);

    Pages = new QTabWidget(this);
    Pages->addTab(buildTotalsPage(), QStringLiteral("Totali"));
    Pages->addTab(buildDetailPage(), QStringLiteral("Dettaglio"));
    tablesPage_ = buildTablesPage();
    Pages->addTab(tablesPage_, QStringLiteral("Tabelle"));
    Pages->addTab(buildPreferencesPage(), QStringLiteral("Preferenze"));
    Pages->addTab(buildShiftPage(), QStringLiteral("Traslazioni"));
    Pages->addTab(buildNotesPage(), QStringLiteral("Note"));

    Splitter = new QSplitter(Qt::Vertical, this);
    Splitter->addWidget(PhaseGrid);
    Splitter->addWidget(Pages);
    // Extra height goes to the phase grid, while the tabs below keep theirs.
    Splitter->setStretchFactor(0, 1);
    Splitter->setStretchFactor(1, 0);
    Splitter->setChildrenCollapsible(false);
    layout->addWidget(Splitter, 1);

    // Has to follow the building of the pages, since it connects their widgets, and the setModel()
    // call, since that call gives the view the selection model it listens to.
    connectOptions();
}

// Takes down the callbacks along with the window so that nothing is left calling into a destroyed
// object. The test keeps another instance, if one is ever made, from unhooking the shared window.
TFormCronoP::~TFormCronoP() {
    if (FormCronoP == this) {
        FormCronoP = nullptr;
        SetScheduleWindowRunner(nullptr);
        SetPeriodSummaryViewer(nullptr);
        SetGanttChartViewer(nullptr);
        SetScheduleImportAsker(nullptr);
    }
}

// --- Building ----------------------------------------------------------------------------------

void TFormCronoP::buildToolbarAndMenus() {
    Tools = new QToolBar(this);
    Tools->setToolButtonStyle(Qt::ToolButtonTextOnly);
    const QString notYet = QString::fromUtf8(kNotYetAvailable);
    for (const ScheduleToolButton& b : kTools) {
        // For tool buttons it is the empty hint that marks a separator; the menu loop below tests
        // the caption.
        if (*b.hint == '\0') {
            Tools->addSeparator();
            continue;
        }
        const QString hint = QString::fromUtf8(b.hint);
        QAction* action = Tools->addAction(QString::fromUtf8(b.face));
        action->setData(hint);
        toolActions_ << action;
        // An empty function means that commandFor() has no action for the command. The button is
        // then shown disabled, with the reason in its tooltip, instead of being left out. The
        // lambda below keeps its own copy of the function.
        const std::function<void()> run = commandFor(int(b.command));
        if (run) {
            action->setToolTip(hint);
            connect(action, &QAction::triggered, this, [this, run] { runCommand(run); });
        } else {
            action->setEnabled(false);
            action->setToolTip(hint + QStringLiteral(" (") + notYet + QLatin1Char(')'));
        }
    }

    Menus = new QMenuBar(this);
    QMap<QString, QMenu*> menus;
    for (const ScheduleMenuItem& item : kMenu) {
        const QString path = QString::fromUtf8(item.menu);
        QMenu* menu = menus.value(path);
        if (!menu) {
            // For "&Grafici/Cronoprogramma" the slash is at 8, so left(8) gives the parent
            // "&Grafici" and mid(9) the title "Cronoprogramma". If the parent has not been created
            // yet, the submenu goes straight on the menu bar. It is stored under its full path, so
            // the following entries with that path find it again.
            const qsizetype slash = path.indexOf(QLatin1Char('/'));
            if (slash < 0) {
                menu = Menus->addMenu(path);
            } else {
                QMenu* top = menus.value(path.left(slash));
                menu = top ? top->addMenu(path.mid(slash + 1)) : Menus->addMenu(path.mid(slash + 1));
            }
            // QMenu does not show the tooltips of its actions by default, and the text set on a
            // disabled entry would stay hidden.
            menu->setToolTipsVisible(true);
            menus.insert(path, menu);
        }
        if (*item.caption == '\0') {
            menu->addSeparator();
            continue;
        }
        const QString caption = QString::fromUtf8(item.caption);
        QAction* action = menu->addAction(caption);
        action->setData(caption);
        menuItems_ << action;
        const std::function<void()> run = commandFor(int(item.command));
        if (run) {
            connect(action, &QAction::triggered, this, [this, run] { runCommand(run); });
        } else {
            action->setEnabled(false);
            action->setToolTip(notYet);
        }
    }
}

// Maps a command to the function that runs it, or to an empty function when there is none. The
// enum is local to this source file, so the member takes it as an int. The functions returned rely
// on runCommand() for committing editors and showing the tables again; what they add themselves is
// the refresh of the totals where the phases may have changed.
std::function<void()> TFormCronoP::commandFor(int id) {
    switch (ScheduleCommand(id)) {
    case ScheduleCommand::Open:
        return [this] {
            // When OpenOtherSchedule() returns false, the schedule on show stays as it is and
            // nothing is reset.
            if (OpenOtherSchedule()) openScheduleWindow();
        };
    case ScheduleCommand::Save: return [] { SaveScheduleFile(); };
    case ScheduleCommand::SaveAs: return [] { SaveScheduleAs(); };
    case ScheduleCommand::Exit: return [this] { close(); };
    case ScheduleCommand::EditPhase: return [this] { editPhase(); };
    case ScheduleCommand::Copy:
    case ScheduleCommand::Append: {
        const bool append = ScheduleCommand(id) == ScheduleCommand::Append;
        return [this, append] {
            // The selection is read when the command runs, so it is the one the user has at that
            // moment.
            const auto [first, last] = selectedPhaseRows();
            CopyPhasesToClipboard(first, last, append);
        };
    }
    case ScheduleCommand::Paste:
        return [this] {
            // The totals are worked out again only if at least one phase was pasted.
            if (PastePhasesFromClipboard(currentPhaseRow()) > 0) refreshTotals(true);
        };
    case ScheduleCommand::DeleteRow:
        return [this] {
            if (DeletePhaseRow(Schedule, currentPhaseRow())) refreshTotals(false);
        };
    case ScheduleCommand::ClearTable:
        return [this] {
            if (AskClearPhaseTable()) refreshTotals(false);
        };
    case ScheduleCommand::Print:
        return [] {
            // The job must be a named local: it then lives until PrintGrid() has returned, whereas
            // a temporary would be destroyed before the printing starts.
            const GridPrintJobScope job(PrintJobTitle(QStringLiteral("Cronoprogramma"), ScheduleFile));
            PrintGrid(Schedule.Phases, 16, 2, 8, 2, LastPhaseRow(), 0, ReportLeftAlignedColumns(16),
                      ReportColumnFlags(16), TodayStamp() + SchedulePrintTitle(), QString(), QString());
        };
    case ScheduleCommand::Gantt:
        return [this] {
            const auto [first, last] = selectedPhaseRows();
            // The second range button is "tutte le fasi". The selected rows are passed in either
            // case, and the chart opens only if its data could be written.
            if (WriteGanttChartData(Schedule, ChartRangeButtons[1]->isChecked(), first, last)) ShowGanttChart();
        };
    case ScheduleCommand::Weekly:
    case ScheduleCommand::Monthly:
    case ScheduleCommand::Quarterly:
    case ScheduleCommand::HalfYearly:
    case ScheduleCommand::Yearly: {
        // Monthly is one place after Weekly in the enum, so it gives WeeklyPeriods + 1, and
        // Yearly, four places after, gives WeeklyPeriods + 4.
        const int kind = id - int(ScheduleCommand::Weekly) + WeeklyPeriods;
        return [this, kind] {
            ShowPeriodSummary(kind);
            refreshTotals(false);
        };
    }
    case ScheduleCommand::ImportBill:
    case ScheduleCommand::ImportBook: {
        const bool fromBill = ScheduleCommand(id) == ScheduleCommand::ImportBill;
        return [this, fromBill] {
            // The outcome of the import is not examined here: the totals are refreshed whether or
            // not phases came in.
            ImportScheduleFromDocument(fromBill);
            refreshTotals(false);
        };
    }
    default: return {};
    }
}

QWidget* TFormCronoP::buildTotalsPage() {
    auto* page = new QWidget(this);
    auto* grid = new QGridLayout(page);
    WorksStartPicker = new DateField(page);
    WorksStartPicker->setDateRange(QDate(1601, 1, 1), QDate(9999, 12, 31));
    FirstStartEdit = TotalField(page);
    FirstStartEdit->setAlignment(Qt::AlignLeft);
    LastEndEdit = TotalField(page);
    LastEndEdit->setAlignment(Qt::AlignLeft);
    WorkingDaysEdit = TotalField(page);
    ContinuousEdit = TotalField(page);
    WorksAmountEdit = TotalField(page);
    const std::pair<const char*, QWidget*> fields[] = {
        {"Inizio lavori", WorksStartPicker},     {"Inizio prima fase", FirstStartEdit},
        {"Fine ultima fase", LastEndEdit},       {"Giornate lavorative", WorkingDaysEdit},
        {"Giorni continuativi", ContinuousEdit}, {"Importo lavori", WorksAmountEdit},
    };
    int at = 0;
    // Fills two columns of three caption and field pairs, going down first. The fifth pair has at
    // = 4: row 4 % 3 = 1, caption in column (4 / 3) * 2 = 2 and field in column 3. Grid column 4
    // takes the spare width and column 5 holds the buttons.
    for (const auto& [caption, widget] : fields) {
        grid->addWidget(new QLabel(QString::fromUtf8(caption), page), at % 3, (at / 3) * 2);
        grid->addWidget(widget, at % 3, (at / 3) * 2 + 1);
        ++at;
    }
    grid->setColumnStretch(4, 1);
    auto* buttons = new QVBoxLayout;
    OkButton = Button(QStringLiteral("OK"), page, QStringLiteral("Salva ed esce"));
    CloseButton = Button(QStringLiteral("Chiudi"), page);
    HelpButton = Button(QStringLiteral("Help"), page);
    for (QPushButton* b : {OkButton, CloseButton, HelpButton}) buttons->addWidget(b);
    buttons->addStretch();
    grid->addLayout(buttons, 0, 5, 4, 1);
    grid->setRowStretch(3, 1);
    connect(OkButton, &QPushButton::clicked, this, &TFormCronoP::confirm);
    // Closing the dialog this way leads to reject(), since QDialog turns the close event of a
    // visible dialog into a rejection, so the question about saving is asked here too.
    connect(CloseButton, &QPushButton::clicked, this, &TFormCronoP::close);
    connect(HelpButton, &QPushButton::clicked, this, &QuibDialog::showHelp);
    return page;
}

QWidget* TFormCronoP::buildDetailPage() {
    auto* page = new QWidget(this);
    auto* row = new QHBoxLayout(page);
    // Each pair holds the address of a member pointer: the lambda creates the field and stores it
    // there, so that showTotals() can fill it later.
    auto group = [&](const char* caption, std::initializer_list<std::pair<const char*, QLineEdit**>> fields) {
        auto* box = new QGroupBox(QString::fromUtf8(caption), page);
        auto* form = new QFormLayout(box);
        for (const auto& [label, edit] : fields) {
            *edit = TotalField(box);
            form->addRow(QString::fromUtf8(label), *edit);
        }
        row->addWidget(box);
    };
    group("Manodopera:", {{"Importo", &LabourAmountEdit}, {"%", &LabourShareEdit}, {"Costo Medio", &AverageCostEdit}});
    group("Lavoro:", {{"Ore", &HoursEdit}, {"gg", &ManDaysEdit}});
    group("Valori Medi", {{"Ore lav. giorn.", &HoursPerDayEdit}, {"N. Operai", &WorkersEdit}});
    group("Tempo impiegato in:",
          {{"Giorni", &DaysEdit}, {"Settimane", &WeeksEdit}, {"Mesi", &MonthsEdit}, {"anni", &YearsEdit}});
    row->addStretch();
    return page;
}

QWidget* TFormCronoP::buildTablesPage() {
    auto* page = new QWidget(this);
    auto* row = new QHBoxLayout(page);

    auto* holidays = new QGroupBox(QStringLiteral("Tabella festività e ferie"), page);
    auto* hl = new QGridLayout(holidays);
    HolidayGrid = new ScheduleTableView(ScheduleTable::Holidays, holidays);
    HolidaysActiveBox = new QCheckBox(QStringLiteral("Attiva "), holidays);
    HolidaysActiveBox->setToolTip(QStringLiteral("Se attiva viene utilizzata nel calcolo delle date"));
    HolidayInitButton = Button(QStringLiteral("Inizializza"), holidays);
    HolidayDeleteButton = Button(QStringLiteral("Canc. riga"), holidays, QStringLiteral("Cancella la riga attiva"));
    HolidayClearButton =
        Button(QStringLiteral("Azzera"), holidays, QStringLiteral("Azzera la tabella delle festività"));
    hl->addWidget(HolidayGrid, 0, 0, 5, 1);
    hl->addWidget(HolidaysActiveBox, 0, 1);
    hl->addWidget(HolidayInitButton, 1, 1);
    hl->addWidget(HolidayDeleteButton, 2, 1);
    hl->addWidget(HolidayClearButton, 3, 1);
    hl->setRowStretch(4, 1);
    HolidayGrid->setMinimumWidth(170);
    row->addWidget(holidays, 2);

    auto* weather = new QGroupBox(QStringLiteral("Giorni di maltempo"), page);
    auto* wl = new QVBoxLayout(weather);
    BadWeatherGrid = new ScheduleTableView(ScheduleTable::BadWeather, weather);
    BadWeatherGrid->setMinimumWidth(150);
    wl->addWidget(BadWeatherGrid);
    row->addWidget(weather, 2);

    auto* links = new QGroupBox(QStringLiteral("Legami tra fasi"), page);
    auto* ll = new QGridLayout(links);
    LinkGrid = new ScheduleTableView(ScheduleTable::Links, links);
    LinksActiveBox = new QCheckBox(QStringLiteral("Attiva "), links);
    LinksActiveBox->setToolTip(QStringLiteral("Se attiva viene utilizzata nel diagramma di Gantt"));
    LinkAllButton = Button(QStringLiteral("Lega tutte"), links, QStringLiteral("Crea un legame fra tutte le fasi"));
    LinkDeleteButton = Button(QStringLiteral("Canc. riga"), links, QStringLiteral("Cancella i dati della riga attiva"));
    LinkClearButton =
        Button(QStringLiteral("Azzera"), links, QStringLiteral("Azzera tutta la tabella dei legami tra fasi"));
    ll->addWidget(LinkGrid, 0, 0, 5, 1);
    ll->addWidget(LinksActiveBox, 0, 1);
    ll->addWidget(LinkAllButton, 1, 1);
    ll->addWidget(LinkDeleteButton, 2, 1);
    ll->addWidget(LinkClearButton, 3, 1);
    ll->setRowStretch(4, 1);
    ll->setColumnStretch(0, 1);
    row->addWidget(links, 5);

    // Edits made inside these grids do not pass through runCommand(), so the caption is brought up
    // to date from their signal.
    for (ScheduleTableView* view : {HolidayGrid, BadWeatherGrid, LinkGrid})
        connect(view, &ScheduleTableView::changed, this, &TFormCronoP::refreshCaption);
    connect(HolidayInitButton, &QPushButton::clicked, this, [this] { runCommand([] { AskInitHolidayTable(); }); });
    // The row is read inside the command, after runCommand() has committed an open cell editor, so
    // the deletion acts on the row that is current by then. The link table's button does the same.
    connect(HolidayDeleteButton, &QPushButton::clicked, this, [this] {
        runCommand([] { DeleteHolidayRow(Schedule, Schedule.Holidays.currentRow); });
    });
    connect(HolidayClearButton, &QPushButton::clicked, this, [this] { runCommand([] { AskClearHolidayTable(); }); });
    connect(LinkAllButton, &QPushButton::clicked, this, [this] { runCommand([] { LinkAllPhasesAndActivate(); }); });
    connect(LinkDeleteButton, &QPushButton::clicked, this,
            [this] { runCommand([] { DeleteLinkRow(Schedule, Schedule.Links.currentRow); }); });
    connect(LinkClearButton, &QPushButton::clicked, this, [this] { runCommand([] { AskClearLinkTable(); }); });
    return page;
}

QWidget* TFormCronoP::buildPreferencesPage() {
    auto* page = new QWidget(this);
    auto* row = new QHBoxLayout(page);
    // The position of the chosen button, 0 to 2, is the value kept in Schedule.DescriptionLevel.
    row->addWidget(RadioGroup(QStringLiteral(" Associa alle fasi "),
                              std::array<const char*, 3>{"i Corpi d'opera", "le Categorie", "le Sub-categorie"},
                              LevelButtons, page));
    QGroupBox* labels = RadioGroup(
        QStringLiteral(" Utilizzare nel grafico: "),
        std::array<const char*, 3>{"le fasi", "le descrizioni intere", "le descrizioni con lunghezza max"},
        GanttLabelButtons, page);
    LabelLengthBox = new QSpinBox(labels);
    // This range also limits what can be shown: a stored length of 300 appears as 255.
    LabelLengthBox->setRange(1, 255);
    labels->layout()->addWidget(LabelLengthBox);
    row->addWidget(labels);
    auto* chart = new QVBoxLayout;
    chart->addWidget(RadioGroup(QStringLiteral(" Riportare nel grafico solo: "),
                                std::array<const char*, 2>{"le fasi selezionate", "tutte le fasi"}, ChartRangeButtons,
                                page));
    auto* title = new QHBoxLayout;
    GanttTitleEdit = new QLineEdit(page);
    GanttTitleEdit->setMinimumWidth(280);
    title->addWidget(new QLabel(QStringLiteral("Titolo"), page));
    title->addWidget(GanttTitleEdit, 1);
    chart->addLayout(title);
    chart->addStretch();
    row->addLayout(chart, 1);
    // The chart range is not part of Schedule and showOptions() does not touch it. The choice
    // lives in the button, and stays from one run() to the next because the window object is kept.
    ChartRangeButtons[1]->setChecked(true);
    return page;
}

QWidget* TFormCronoP::buildShiftPage() {
    auto* page = new QWidget(this);
    auto* row = new QHBoxLayout(page);

    auto* shift = new QVBoxLayout;
    shift->addWidget(RadioGroup(QStringLiteral(" Spostare l'inizio "),
                                std::array<const char*, 2>{"del gruppo di fasi selezionate", "di tutte le fasi"},
                                ShiftRangeButtons, page));
    auto* days = new QHBoxLayout;
    ShiftDaysBox = new QSpinBox(page);
    // Negative numbers are accepted as well as positive ones, and are handed to ShiftPhaseStarts()
    // unchanged.
    ShiftDaysBox->setRange(-99999, 99999);
    ShiftDaysBox->setValue(1);
    days->addWidget(ShiftDaysBox);
    days->addWidget(RadioGroup(QStringLiteral(" Giorni "), std::array<const char*, 2>{"feriali-lavorativi", "consecutivi"},
                               ShiftKindButtons, page, true));
    shift->addLayout(days);
    row->addLayout(shift);
    auto* shiftOptions = new QVBoxLayout;
    ShiftRecalculateBox = new QCheckBox(QStringLiteral("Calcola giorni lavorativi"), page);
    ShiftChainBox = new QCheckBox(QStringLiteral("Metti le fasi in successione"), page);
    ShiftButton = Button(QStringLiteral("Trasla"), page, QStringLiteral("Trasla le date iniziali"));
    shiftOptions->addWidget(ShiftRecalculateBox);
    shiftOptions->addWidget(ShiftChainBox);
    shiftOptions->addWidget(ShiftButton);
    shiftOptions->addStretch();
    row->addLayout(shiftOptions);

    auto* recalc = new QVBoxLayout;
    recalc->addWidget(RadioGroup(
        QStringLiteral(" Ricalcola i giorni lavorativi relativi: "),
        std::array<const char*, 2>{"al gruppo di fasi selezionate", "a tutte le fasi"}, RecalcRangeButtons, page));
    RecalcChainBox = new QCheckBox(QStringLiteral("Metti le fasi in successione"), page);
    RecalcButton = Button(QStringLiteral("Ricalcola"), page, QStringLiteral("Ricalcola tutti i dati"));
    recalc->addWidget(RecalcChainBox);
    recalc->addWidget(RecalcButton);
    recalc->addStretch();
    row->addLayout(recalc);
    row->addStretch();

    // Starting choices: everything is shifted or recalculated, in consecutive days. Like the chart
    // range, they live in the widgets alone and are not reset when another schedule is opened.
    ShiftRangeButtons[1]->setChecked(true);
    ShiftKindButtons[1]->setChecked(true);
    ShiftRecalculateBox->setChecked(true);
    RecalcRangeButtons[1]->setChecked(true);

    connect(ShiftButton, &QPushButton::clicked, this, [this] {
        runCommand([this] {
            ShiftRequest request;
            request.days = ShiftDaysBox->value();
            request.workingDays = ShiftKindButtons[0]->isChecked();
            request.all = ShiftRangeButtons[1]->isChecked();
            // The selection is filled in even when all phases are to move; the request carries
            // both the flag and the rows.
            std::tie(request.selectionFirst, request.selectionLast) = selectedPhaseRows();
            request.recalculate = ShiftRecalculateBox->isChecked();
            request.chainLinks = ShiftChainBox->isChecked();
            ShiftPhaseStarts(request);
            refreshTotals(false);
        });
    });
    connect(RecalcButton, &QPushButton::clicked, this, [this] {
        runCommand([this] {
            // As with the shift, both the "a tutte le fasi" choice and the selected rows are
            // passed on.
            const auto [first, last] = selectedPhaseRows();
            RecalculatePhases(RecalcRangeButtons[1]->isChecked(), first, last, false, RecalcChainBox->isChecked(),
                              false);
            refreshTotals(false);
        });
    });
    connect(ShiftDaysBox, &QSpinBox::valueChanged, this, &TFormCronoP::updateScheduleButtons);
    return page;
}

QWidget* TFormCronoP::buildNotesPage() {
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    NotesEdit = new QPlainTextEdit(page);
    NotesEdit->setLineWrapMode(QPlainTextEdit::NoWrap);
    layout->addWidget(NotesEdit);
    return page;
}

// Links the widgets to Schedule. Handlers of signals that also fire when code sets a value return
// early while muted_ is set; without that, merely showing a schedule would mark it as modified.
void TFormCronoP::connectOptions() {
    connect(PhaseGrid, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid()) runCommand([this] { editPhase(); });
    });
    // The view counts rows from 0 while the phase table counts its phases from FirstPhaseRow, so
    // view row 3 is table row FirstPhaseRow + 3. Moving the current row is not a change to the
    // schedule, so the modified flag is left alone.
    connect(PhaseGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [](const QModelIndex& current) {
                if (current.isValid()) Schedule.Phases.currentRow = current.row() + FirstPhaseRow;
            });
    // Page sizes are not reliable while a tab is hidden, so the link columns are fitted when the
    // tables tab comes to the front.
    connect(Pages, &QTabWidget::currentChanged, this, [this](int) {
        if (Pages->currentWidget() == tablesPage_) layoutLinkGrid();
    });

    connect(WorksStartPicker, &DateField::dateChanged, this, [this](const QDate& date) {
        if (muted_) return;
        // The order is day, month, year: the fifth of March gives 5, 3 and then the year.
        Schedule.WorksStart = {date.day(), date.month(), date.year()};
        SetScheduleModified(true, true);
        // "Giorni continuativi" counts from the works start.
        refreshTotals(false);
    });
    // The calendar waits until the user has finished with the field, while the totals follow each
    // change of date.
    connect(WorksStartPicker, &DateField::editingFinished, this, [] { RefreshScheduleCalendar(Schedule); });
    for (int level = 0; level < 3; ++level)
        connect(LevelButtons[std::size_t(level)], &QRadioButton::toggled, this, [this, level](bool on) {
            // Choosing another button makes two of them emit toggled, one going off and one going
            // on. Only the one going on stores its level, so the value is written once.
            if (muted_ || !on) return;
            Schedule.DescriptionLevel = level;
            SetScheduleModified(true, true);
        });
    for (int choice = 0; choice < 3; ++choice)
        connect(GanttLabelButtons[std::size_t(choice)], &QRadioButton::toggled, this, [this, choice](bool on) {
            // Same rule as for the levels: the button going off is ignored.
            if (muted_ || !on) return;
            Schedule.GanttLabel = choice;
            SetScheduleModified(true, true);
        });
    connect(LabelLengthBox, &QSpinBox::valueChanged, this, [this](int value) {
        if (muted_) return;
        Schedule.MaxLabelLength = value;
        SetScheduleModified(true, true);
    });
    // No muted_ test is needed: textEdited is emitted for typing by the user and not for
    // setText().
    connect(GanttTitleEdit, &QLineEdit::textEdited, this, [this](const QString& text) {
        Schedule.GanttTitle = text;
        SetScheduleModified(true, true);
    });
    connect(HolidaysActiveBox, &QCheckBox::toggled, this, [this](bool on) {
        if (muted_) return;
        Schedule.HolidaysActive = on;
        SetScheduleModified(true, true);
    });
    connect(LinksActiveBox, &QCheckBox::toggled, this, [this](bool on) {
        if (muted_) return;
        Schedule.LinksActive = on;
        SetScheduleModified(true, true);
    });
    connect(NotesEdit, &QPlainTextEdit::textChanged, this, [this] {
        if (muted_) return;
        const QString text = NotesEdit->toPlainText();
        // Empty text becomes an empty list, because split() would return a list holding one empty
        // line. Other text is cut at the line breaks, so "a", break, "b" gives two entries, and
        // showOptions() joins them back into the same text.
        Schedule.Notes = text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
        SetScheduleModified(true, true);
    });
}

// --- Showing the schedule ----------------------------------------------------------------------

void TFormCronoP::run() {
    // Filled while still hidden, so that the window appears complete; showEvent() then fits the
    // columns to the real width.
    openScheduleWindow();
    exec();
}

// Shows whatever Schedule now holds as a freshly opened schedule. It serves both the first showing
// in run() and the "Apri" command.
void TFormCronoP::openScheduleWindow() {
    layoutPhaseGrid();
    SetScheduleHeadings(Schedule);
    showSchedule();
    refreshTotals(true);
    Pages->setCurrentIndex(0);
    // A last row before FirstPhaseRow means that there are no phases yet; the user then starts
    // from the start date, otherwise from the grid.
    if (LastPhaseRow(Schedule) < FirstPhaseRow)
        WorksStartPicker->setFocus();
    else
        PhaseGrid->setFocus();
    // Cleared after the display and the totals, so that nothing those steps mark as changed leaves
    // a newly opened schedule looking modified.
    SetScheduleModified(false, true);
    updateScheduleButtons();
}

// Reads the tables and options back from Schedule. The totals are not included; refreshTotals()
// sees to those.
void TFormCronoP::showSchedule() {
    phaseModel_->reload();
    followPhaseCurrentRow();
    for (ScheduleTableView* view : {HolidayGrid, BadWeatherGrid, LinkGrid}) view->reloadGrid();
    showOptions();
}

// Copies the options from Schedule to the widgets. A value out of range is adjusted for display
// only: a DescriptionLevel of 7 checks the third button, and since the handlers are muted,
// Schedule still holds 7. A new option widget whose signal fires on setting needs the muted_ test
// in its handler as well.
void TFormCronoP::showOptions() {
    muted_ = true;
    WorksStartPicker->setDate(ScheduleQDate(Schedule.WorksStart));
    LevelButtons[std::size_t(std::clamp(Schedule.DescriptionLevel, 0, 2))]->setChecked(true);
    GanttLabelButtons[std::size_t(std::clamp(Schedule.GanttLabel, 0, 2))]->setChecked(true);
    LabelLengthBox->setValue(Schedule.MaxLabelLength);
    // Set only when different, because setText() would move the cursor to the end and this runs
    // after each command. The notes below get the same check, since setPlainText() also drops
    // their undo history.
    if (GanttTitleEdit->text() != Schedule.GanttTitle) GanttTitleEdit->setText(Schedule.GanttTitle);
    HolidaysActiveBox->setChecked(Schedule.HolidaysActive);
    LinksActiveBox->setChecked(Schedule.LinksActive);
    const QString notes = Schedule.Notes.join(QLatin1Char('\n'));
    if (NotesEdit->toPlainText() != notes) NotesEdit->setPlainText(notes);
    muted_ = false;
}

void TFormCronoP::showTotals(const ScheduleTotals& t) {
    const std::pair<QLineEdit*, const QString*> fields[] = {
        {FirstStartEdit, &t.firstStart},     {LastEndEdit, &t.lastEnd},         {WorkingDaysEdit, &t.workingDays},
        {ContinuousEdit, &t.continuousDays}, {WorksAmountEdit, &t.worksAmount}, {LabourAmountEdit, &t.labourAmount},
        {LabourShareEdit, &t.labourShare},   {AverageCostEdit, &t.averageCost}, {HoursEdit, &t.hours},
        {ManDaysEdit, &t.manDays},           {HoursPerDayEdit, &t.hoursPerDay}, {WorkersEdit, &t.workers},
        {DaysEdit, &t.days},                 {WeeksEdit, &t.weeks},             {MonthsEdit, &t.months},
        {YearsEdit, &t.years},
    };
    for (const auto& [edit, text] : fields) {
        edit->setText(*text);
        // setText() leaves the cursor at the end, and a narrow field would then show the tail of a
        // long value instead of its beginning.
        edit->setCursorPosition(0);
    }
}

// To be called after a change to the phases or the works start, since showSchedule() leaves the
// totals as they were. The flag selects which function supplies the figures; they are shown in the
// same way.
void TFormCronoP::refreshTotals(bool report) {
    showTotals(report ? ShowScheduleTotals() : ComputeScheduleTotals(Schedule));
    // Refreshing the calendar writes the holidays as two digits.
    HolidayGrid->tableModel()->refreshCells();
}

void TFormCronoP::refreshCaption() { setWindowTitle(ScheduleCaption()); }

void TFormCronoP::updateScheduleButtons() {
    // Recalculation by hand is offered only while AutoCompute is on.
    RecalcButton->setEnabled(Schedule.AutoCompute);
    ShiftButton->setEnabled(true);
}

// Without forceCaption, a call that does not change the flag does nothing. With it, the caption is
// written again even for a schedule that is already marked.
void TFormCronoP::SetScheduleModified(bool modified, bool forceCaption) {
    if (!forceCaption && modified == Schedule.ScheduleModified) return;
    Schedule.ScheduleModified = modified;
    refreshCaption();
}

// Text still being typed in a cell has not reached its table yet. This must run before a command,
// a save or the question about saving, or that text would be left out.
void TFormCronoP::commitEditors() {
    for (ScheduleTableView* view : {HolidayGrid, BadWeatherGrid, LinkGrid}) view->commitOpenEditor();
}

// The common path for commands from the menu, the toolbar, the table buttons and a double click on
// a phase. A new command that changes the tables should use it too, so that open editors are
// committed and the grids do not show old contents.
void TFormCronoP::runCommand(const std::function<void()>& command) {
    commitEditors();
    // Taken before the command, and it wins over a row the command sets. It is then limited to the
    // table: row 14 in a table left with 10 rows becomes row 9.
    const int row = Schedule.Phases.currentRow;
    command();
    // The command may have closed the window, as "Esci" does, and there is nothing left to show.
    if (!isVisible()) return;
    // A command may have sorted, grown or replaced the tables: show them again, on the same row.
    Schedule.Phases.currentRow = std::clamp(row, FirstPhaseRow, std::max(Schedule.Phases.rowCount() - 1, 0));
    showSchedule();
    refreshCaption();
    updateScheduleButtons();
}

// --- Phase grid --------------------------------------------------------------------------------

int TFormCronoP::currentPhaseRow() const {
    // With no current cell in the view, the row remembered in the table is used instead.
    const QModelIndex current = PhaseGrid->currentIndex();
    return current.isValid() ? current.row() + FirstPhaseRow : Schedule.Phases.currentRow;
}

// First and last selected phase as table rows, both included. Without a selection, both are the
// current row, so callers get a range of one phase.
std::pair<int, int> TFormCronoP::selectedPhaseRows() const {
    const QModelIndexList rows = PhaseGrid->selectionModel()->selectedRows();
    if (rows.isEmpty()) return {currentPhaseRow(), currentPhaseRow()};
    // The selection model does not promise sorted rows, so the ends are searched for: view rows 4,
    // 2 and 3 give FirstPhaseRow + 2 and FirstPhaseRow + 4.
    int first = rows.first().row();
    int last = first;
    for (const QModelIndex& index : rows) {
        first = std::min(first, index.row());
        last = std::max(last, index.row());
    }
    return {first + FirstPhaseRow, last + FirstPhaseRow};
}

// The reverse of the handler on the selection model: it moves the view to the table's current row.
// Setting the index triggers that handler, which writes the row back, so both sides end up on the
// same limited value.
void TFormCronoP::followPhaseCurrentRow() {
    const int row = std::clamp(Schedule.Phases.currentRow, FirstPhaseRow, std::max(Schedule.Phases.rowCount() - 1, 0));
    const QModelIndex index = phaseModel_->index(row - FirstPhaseRow, PhaseNumberColumn);
    // A model without rows gives an invalid index, and the selection is then left alone.
    if (!index.isValid()) return;
    PhaseGrid->selectionModel()->setCurrentIndex(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    PhaseGrid->scrollTo(index);
}

void TFormCronoP::layoutPhaseGrid() {
    const std::array<int, PhaseColumnCount> widths = LayoutPhaseGrid(PhaseGrid->width());
    for (int c = 0; c < PhaseColumnCount; ++c) PhaseGrid->setColumnWidth(c, widths[std::size_t(c)]);
}

void TFormCronoP::layoutLinkGrid() { LinkGrid->fitColumns(); }

// The flag is set aside and cleared so that a change made by this edit can be told from earlier
// ones. The caption is not touched here: callers come through runCommand(), which refreshes it.
void TFormCronoP::editPhase() {
    // Whether the phase was confirmed shows in the modified flag: watch it alone.
    const bool wasModified = Schedule.ScheduleModified;
    Schedule.ScheduleModified = false;
    EditPhaseRow(currentPhaseRow(), PhaseEditInteractive);
    const bool changed = Schedule.ScheduleModified;
    // Earlier changes must not be forgotten: if the flag was set and the edit is cancelled,
    // changed is false but the flag returns to true, and the totals are not worked out again.
    Schedule.ScheduleModified = wasModified || changed;
    if (changed) refreshTotals(true);
}

// --- Closing -----------------------------------------------------------------------------------

void TFormCronoP::confirm() {
    // Comes before the save so that a cell still being edited is written to the file as well.
    commitEditors();
    if (!SaveScheduleFile()) {
        // Nothing is lost: the window stays, and so do the changes.
        showSchedule();
        refreshCaption();
        return;
    }
    // Set only while accept() runs, so that a reject() reached on the way does not ask about
    // saving again. It is cleared afterwards because the same window object serves the next run().
    closing_ = true;
    accept();
    closing_ = false;
}

// Reached by Esc, "Chiudi", "Esci" and the window's close button. When AskSaveSchedule() returns
// false the window stays open, with the schedule as it was.
void TFormCronoP::reject() {
    if (!closing_) {
        commitEditors();
        const bool close = AskSaveSchedule();
        // Answering the question may have saved the schedule, so the caption is refreshed even if
        // the window stays.
        refreshCaption();
        if (!close) {
            if (isVisible()) showSchedule();
            return;
        }
    }
    QuibDialog::reject();
}

void TFormCronoP::resizeEvent(QResizeEvent* event) {
    QuibDialog::resizeEvent(event);
    layoutPhaseGrid();
    // When another tab is in front, the link columns wait for the tab change handler, which fits
    // them then.
    if (Pages->currentWidget() == tablesPage_) layoutLinkGrid();
}

// The widths set before the window was shown were based on a provisional size, so they are
// computed again from the real one.
void TFormCronoP::showEvent(QShowEvent* event) {
    QuibDialog::showEvent(event);
    layoutPhaseGrid();
}

void TFormCronoP::applyColours() {
    QuibDialog::applyColours();
    QHeaderView* header = PhaseGrid->horizontalHeader();
    QPalette p = header->palette();
    p.setColor(QPalette::Button, Colours.Table1);
    header->setPalette(p);
    QPalette tools = Tools->palette();
    tools.setColor(QPalette::Window, Colours.PanelBackground);
    Tools->setPalette(tools);
    // Without this a child widget does not paint its background in the Window colour set above.
    Tools->setAutoFillBackground(true);
}

// Finds a button by the hint stored in its data and not by its tooltip, which carries extra text
// when the button is disabled. Returns null for an unknown hint, so the caller has to check.
QAction* TFormCronoP::ToolAction(const QString& hint) const {
    for (QAction* a : toolActions_)
        if (a->data().toString() == hint) return a;
    return nullptr;
}

// Takes the caption alone, without the menu it belongs to, so captions in kMenu have to be unique:
// the first match is returned, or null if there is none.
QAction* TFormCronoP::MenuItem(const QString& caption) const {
    for (QAction* a : menuItems_)
        if (a->data().toString() == caption) return a;
    return nullptr;
}

// A second call does nothing, so the window and its callbacks are set up once. The windows for
// summaries, Gantt chart and import get this window as parent, and the destructor removes their
// callbacks together with the runner.
void CreateFormCronoP(QWidget* parent) {
    if (FormCronoP) return;
    FormCronoP = new TFormCronoP(parent);
    InstallPeriodSummaryWindow(FormCronoP);
    InstallGanttWindow(FormCronoP);
    InstallScheduleImportWindow(FormCronoP);
    // The pointer is looked up when the runner is called, not captured, so a call after the window
    // is gone does nothing.
    SetScheduleWindowRunner([] {
        if (FormCronoP) FormCronoP->run();
    });
}

}  // namespace quib
