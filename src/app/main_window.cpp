/*
 * Builds the program's main window and sends the user's commands to the modules that do the work.
 * One command table feeds the menus, the tab toolbars and the side page bar, and a click in any of
 * the three ends in RunCommand, which checks the command and passes it to execute. The documents
 * in use live in globals (PriceListFile[1], BillFile, BookFile, CostSiteFile): a command changes
 * them, then a refresh copies their names into the title, status bar, headers and recent lists.
 * Startup runs in stages: the constructor starts the session and builds the widgets, the first
 * show restores the bounds, and a queued step then does the login, the start backup and the
 * command line document. Closing stores the tab, page and bounds for the next start.
 */
#include "app/main_window.h"

#include "accounting/book_files.h"
#include "accounting/document_conversion.h"
#include "accounting/rebar_editing.h"
#include "accounting/sal_summary.h"
#include "accounting/ui/economy_list_window.h"
#include "accounting/ui/rebar_editor_window.h"
#include "accounting/works_data_form.h"
#include "app/session_start.h"
#include "core/access_control.h"
#include "core/backups.h"
#include "core/colours.h"
#include "core/dates.h"
#include "core/dialogs.h"
#include "core/documents.h"
#include "core/help_index.h"
#include "core/last_session.h"
#include "core/paths.h"
#include "core/program_info.h"
#include "core/session.h"
#include "core/settings.h"
#include "core/shell_open.h"
#include "core/text.h"
#include "core/ui/access_control_window.h"
#include "core/ui/backup_window.h"
#include "core/ui/calculator_window.h"
#include "core/ui/colour_scheme_window.h"
#include "core/ui/date_calculator_window.h"
#include "core/ui/gradient_bar.h"
#include "core/ui/help_viewer.h"
#include "core/ui/info_windows.h"
#include "core/ui/notes_window.h"
#include "core/ui/page_bar.h"
#include "core/ui/system_settings_window.h"
#include "core/ui/title_panel.h"
#include "core/window_placement.h"
#include "costbook/cost_files.h"
#include "costbook/cost_state.h"
#include "costbook/ui/cost_analysis_window.h"
#include "costbook/ui/cost_balance_sheet_window.h"
#include "costbook/ui/cost_bulk_change_window.h"
#include "costbook/ui/cost_codes_windows.h"
#include "costbook/ui/cost_search_window.h"
#include "costbook/ui/month_sheet_window.h"
#include "costbook/ui/monthly_balances_window.h"
#include "costbook/ui/sheet_choice_window.h"
#include "documents/merge_keys.h"
#include "documents/ui/cover_models_window.h"
#include "documents/ui/document_editor_window.h"
#include "estimating/bill_document.h"
#include "estimating/bill_recap.h"
#include "estimating/book_choice.h"
#include "estimating/book_rows.h"
#include "estimating/category_summary.h"
#include "estimating/comparison_sums.h"
#include "estimating/detail_update.h"
#include "estimating/row_file.h"
#include "estimating/schedule_editing.h"
#include "pricelists/article_editor.h"
#include "pricelists/article_selection.h"
#include "pricelists/categories.h"
#include "pricelists/price_list.h"
#include "pricelists/price_list_choice.h"
#include "pricelists/price_list_copy.h"
#include "pricelists/search_groups.h"
#include "pricelists/ui/article_print_window.h"
#include "pricelists/ui/bulk_edit_window.h"
#include "pricelists/ui/category_lists_dialog.h"
#include "pricelists/ui/copy_price_list_window.h"
#include "pricelists/ui/old_version_import_window.h"
#include "pricelists/ui/price_list_order_window.h"
#include "pricelists/ui/price_list_params_dialog.h"
#include "pricelists/ui/table_edit_window.h"
#include "pricelists/ui/text_import_window.h"
#include "pricelists/ui/units_window.h"
#include "pricelists/ui/xml_import_window.h"
#include "pricelists/zip_unpack.h"
#include "prints/accounting_print_chooser.h"
#include "prints/print_chooser.h"
#include "prints/rebar_schedule_print.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollArea>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolBox>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace quib {

// Set at the start of the constructor and cleared by the destructor, so it is null before the
// window is made and after it is gone.
TForm1* Form1 = nullptr;

namespace {

// Indexed by the recent-list kind, 1 to 3, so entry 0 is unused. The prefix and a number make the
// placeholder text of an unused menu item: "p1" for price lists, "c3" for bills, "L2" for books.
const char* kRecentPrefix[4] = {"", "p", "c", "L"};
constexpr int kPageButtonHeight = 24;

// Kinds are 1 for price lists, 2 for bills and 3 for books, and any other number gives null. The
// loops in this window that run from 1 to 3 dereference the result directly; OpenRecentEntry takes
// its kind from outside and tests it first.
RecentList* RecentOf(int kind) {
    switch (kind) {
    case 1: return &RecentPriceLists;
    case 2: return &RecentBills;
    case 3: return &RecentBooks;
    default: return nullptr;
    }
}

// Returns a reference to the global itself, so assigning to the result changes the document in
// use. Any kind other than 1 or 2 ends at BookFile, so a caller must have ruled out invalid kinds
// beforehand.
QString& CurrentOf(int kind) {
    switch (kind) {
    case 1: return PriceListFile[1];
    case 2: return BillFile;
    default: return BookFile;
    }
}

// The current bill (or book) made sure of, asking for one when there is none, and its own
// price list in slot 0: the categories of a document are those of its list. False when no
// document is there.
bool OpenDocumentOwnList(bool bill) {
    if (!(bill ? EnsureBillExists(false) : EnsureMeasurementBookExists(false))) return false;
    if (bill)
        ReloadBillLocalPriceList();
    else
        LoadBookOwnPriceList();
    return true;
}

QString DocumentCategoriesHelp(bool bill) {
    return bill ? QStringLiteral("computo/categorie_comp.html") : QStringLiteral("contabilita/categorie_cont.html");
}

// The file that tells a recent entry's document is there.
QString RecentFileExt(int kind) {
    switch (kind) {
    case 1: return QStringLiteral("k7y");
    case 2: return QString::fromLatin1(BillRowFileExt);
    default: return QString::fromLatin1(BookRowFileExt);
    }
}

// The text of a recent menu item is also the key by which its file is looked up, so mnemonic marks
// have to go before the search.
QString WithoutAmpersands(QString text) { return text.remove(QLatin1Char('&')); }

}  // namespace

// The order here is binding. StartSession comes before anything that reads settings, the four
// builders come before the layout that places their widgets, and the stored state is applied last,
// once tabs, page bar and title exist. The menu layout is not applied here: afterFirstShow does
// that when the window has a real size.
TForm1::TForm1(const QString& programDir, const QStringList& arguments, QWidget* parent)
    : QMainWindow(parent), arguments_(arguments) {
    Form1 = this;
    setObjectName(QStringLiteral("Form1"));
    // B.1-B.3: the start of the run, before any other window exists.
    StartSession(programDir, arguments);

    buildMenus();
    buildTabs();
    buildPageBar();
    buildStatusBar();

    auto* central = new QWidget(this);
    auto* outer = new QVBoxLayout(central);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(tabStrip_);
    splitter_ = new GradientBar(central);
    splitter_->setObjectName(QStringLiteral("Splitter"));
    splitter_->setFixedHeight(4);
    outer->addWidget(splitter_);
    auto* stage = new QWidget(central);
    auto* stageLayout = new QHBoxLayout(stage);
    stageLayout->setContentsMargins(0, 0, 0, 0);
    stageLayout->setSpacing(0);
    // The whole stage is kept for measuring, not the bar: its height still means something while
    // the page bar inside it is hidden.
    pageBarPanel_ = stage;
    stageLayout->addWidget(pageBar_);
    title_ = new TitlePanel(stage);
    stageLayout->addWidget(title_, 1);
    outer->addWidget(stage, 1);
    setCentralWidget(central);
    connect(title_, &TitlePanel::aboutRequested, this, [this] { RunCommand(Action::About); });
    connect(title_, &TitlePanel::exitRequested, this, &QWidget::close);

    timer_ = new QTimer(this);
    timer_->setInterval(60000);
    connect(timer_, &QTimer::timeout, this, &TForm1::TimerTick);

    // B.4-B.13.
    // Under access control the backup at start waits for the login: its question is for a
    // user the program knows.
    if (Settings.BackupAtStart && !AccessControlInForce()) {
        SessionStep(QStringLiteral("BackupAtStart"));
        RunPeriodicBackup(BackupMode::Periodic);
    } else if (Settings.BackupAtStart) {
        backupAfterLogin_ = true;
    }
    SessionStep(QStringLiteral("ArmBackupTimer"));
    // The timed backup is armed only when its hour is still ahead. With 18:30 set, a start at
    // 18:29 arms it and a start at 18:31 does not, so a late start does not set off a backup for
    // an hour already past.
    ArmBackupTimer(Settings.BackupAtTime &&
                   SessionClock().time() <= QTime(Settings.BackupHour, Settings.BackupMinute, 0));
    if (BackupTimerShouldRun()) timer_->start();
    SessionStep(QStringLiteral("ApplyColourScheme"));
    ApplyColourScheme(ColourSchemeNumber);
    ApplyMainWindowColours();
    title_->ShowTitlePicture();
    title_->LayoutTitlePanel();
    UpdateCostMonthCaptions();
    SessionStep(QStringLiteral("SelectArea"));
    // The tab goes first because changing it also moves the page bar through currentChanged.
    // Setting the stored page afterwards lets the two differ, as they may have done when the
    // window was closed.
    SelectArea(AreaOfTag(ActiveTabTag));
    // A stored page outside the bar's range falls back to page 1.
    if (ActiveOutlookPage < 0 || ActiveOutlookPage >= kPageBarPages) ActiveOutlookPage = 1;
    ShowPageBarPage(ActiveOutlookPage);
    SessionStep(QStringLiteral("UpdateRecentLists"));
    UpdateRecentLists(true, true, true);
    FitRecentCombos();
    // setChecked emits toggled but not triggered, and the layout handler listens to triggered, so
    // these two lines only bring the check marks into line with the stored flags.
    if (QAction* a = MenuAction(Action::ToggleHorizontalMenu)) a->setChecked(ShowHorizontalMenu);
    if (QAction* a = MenuAction(Action::ToggleVerticalMenu)) a->setChecked(ShowVerticalMenu);
    // The PDF manual only when it is there; remote support does not exist on this platform.
    if (QAction* a = MenuAction(Action::PdfManual))
        a->setVisible(QFileInfo::exists(HelpFilePath(QStringLiteral("Manuale.pdf"))));
    for (QAction* a : MenuActions(Action::RemoteSupport)) a->setVisible(false);
    if (QAction* a = MenuAction(Action::Pause)) a->setVisible(AccessControlOn);
    // Not RefreshMainWindow: the start shows the lists as stored and changes none of them.
    UpdateTitleAndStatus();
    updateStoreVariantItems();
}

TForm1::~TForm1() {
    // The children outlive this part of the window: their events must not reach it.
    for (QToolBar* bar : std::as_const(toolbars_)) bar->removeEventFilter(this);
    for (QLabel* panel : statusPanels_) panel->removeEventFilter(this);
    // The test keeps a pointer that has since been given to another window.
    if (Form1 == this) Form1 = nullptr;
}

// Creates one menu per area, then walks the command table in order, so the table's order is the
// menu order. A submenu is created by the first command that names it and reused by the later
// ones; its separator comes from that first command alone. Every action is stored in menuActions_,
// where one command may have several.
void TForm1::buildMenus() {
    QHash<QString, QMenu*> submenus;
    for (int a = 0; a <= int(Area::Support); ++a) {
        QMenu* m = menuBar()->addMenu(MenuCaption(Area(a)));
        m->setToolTipsVisible(true);
        menus_[a] = m;
        // Areas numbered from kAreaTabs upwards have a menu but no tab; -1 makes opening such a
        // menu leave the tabs alone.
        const int tabArea = a < kAreaTabs ? a : -1;
        connect(m, &QMenu::aboutToShow, this, [this, tabArea] {
            if (tabArea < 0) return;
            SelectArea(Area(tabArea));
            ShowPageBarPage(tabArea);  // "Utilità" has no page: only its tab
        });
    }
    QSet<QString> keysTaken;
    for (const MainCommand& c : MainCommands()) {
        QMenu* menu = menus_.value(int(c.area));
        if (!c.submenu.isEmpty()) {
            // The area number is part of the key because different areas may use the same submenu
            // caption: "0Recenti" and "1Recenti" are two menus.
            const QString key = QString::number(int(c.area)) + c.submenu;
            QMenu* sub = submenus.value(key);
            if (!sub) {
                if (c.separatorBefore) menu->addSeparator();
                sub = menu->addMenu(c.submenu);
                sub->setToolTipsVisible(true);
                submenus[key] = sub;
                if (c.submenu == QLatin1String("Recenti")) {
                    // Area numbers start at 0 and kinds at 1, hence the added one. Since the kind
                    // indexes kRecentPrefix, which has four entries, a "Recenti" submenu may stand
                    // only in the first three areas.
                    const int kind = int(c.area) + 1;
                    for (int i = 0; i < kRecentCount; ++i) {
                        QAction* item =
                            sub->addAction(QString::fromLatin1(kRecentPrefix[kind]) + QString::number(i + 1));
                        item->setData(kind);
                        // The item's text is read when it is clicked, not now, because
                        // UpdateRecentLists replaces the placeholder with the document's name.
                        connect(item, &QAction::triggered, this, [this, item, kind] {
                            OpenRecentEntry(WithoutAmpersands(item->text()), kind, true);
                        });
                        recentItems_[kind] << item;
                    }
                }
            }
            menu = sub;
        } else if (c.separatorBefore) {
            menu->addSeparator();
        }
        QAction* act = menu->addAction(c.menuCaption);
        act->setCheckable(c.checkable);
        if (!c.key.isEmpty()) {
            // A key belongs to the first command that names it (F9 is "Seleziona" of the bill).
            if (!keysTaken.contains(c.key)) {
                act->setShortcut(QKeySequence(c.key));
                act->setShortcutContext(Qt::ApplicationShortcut);
                keysTaken.insert(c.key);
            } else {
                // Text after a tab is drawn in the shortcut column without registering a key.
                // Registering the same application-wide key twice would make it ambiguous, and Qt
                // would then trigger neither action.
                act->setText(c.menuCaption + QLatin1Char('\t') + c.key);
            }
        }
        if (!c.built) {
            act->setEnabled(false);
            act->setToolTip(QString::fromUtf8(kNotYetAvailable));
        }
        const Action action = c.action;
        // The two layout toggles bypass RunCommand: Qt has already flipped the check mark when
        // triggered arrives, and ApplyMenuLayout(true) reads the new state from it. Listening to
        // toggled instead would also react to the setChecked calls elsewhere in this window.
        if (c.action == Action::ToggleHorizontalMenu || c.action == Action::ToggleVerticalMenu)
            connect(act, &QAction::triggered, this, [this] { ApplyMenuLayout(true); });
        else
            connect(act, &QAction::triggered, this, [this, action] { RunCommand(action); });
        menuActions_.insert(c.action, act);
    }
}

// Each tab holds a toolbar of text buttons and, below it, a header strip of labels. The first
// three tabs also get a combo of recent documents at the end of the toolbar. The strips are only
// created here; LayoutHeaderStrips gives their labels a place whenever a strip is resized.
void TForm1::buildTabs() {
    tabStrip_ = new QWidget(this);
    auto* layout = new QVBoxLayout(tabStrip_);
    layout->setContentsMargins(0, 0, 0, 0);
    tabs_ = new QTabWidget(tabStrip_);
    tabs_->setObjectName(QStringLiteral("PageControl1"));
    layout->addWidget(tabs_);
    for (int a = 0; a < kAreaTabs; ++a) {
        const Area area = Area(a);
        auto* page = new QWidget(tabs_);
        auto* pl = new QVBoxLayout(page);
        pl->setContentsMargins(2, 2, 2, 2);
        pl->setSpacing(1);
        auto* bar = new QToolBar(page);
        bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
        toolbars_[a] = bar;
        // The Attachments separators are kept because they mark where the header sections end. The
        // list is in left-to-right order: a leading one, one before each group of buttons, and a
        // closing one after the last. LayoutHeaderStrips pairs them with the sections by index.
        if (area == Area::Attachments) attachmentSeparators_ << bar->addSeparator();
        for (const MainCommand& c : MainCommands()) {
            // A command without a toolbar caption is skipped together with its separator, so a
            // group break must sit on a command that does have a button.
            if (c.area != area || c.toolbarCaption.isEmpty()) continue;
            if (area == Area::Attachments && c.separatorBefore) attachmentSeparators_ << bar->addSeparator();
            auto* b = new QToolButton(bar);
            b->setText(c.toolbarCaption);
            b->setAutoRaise(true);
            if (!c.built) {
                b->setEnabled(false);
                b->setToolTip(QString::fromUtf8(kNotYetAvailable));
            }
            const Action action = c.action;
            connect(b, &QToolButton::clicked, this, [this, action] { RunCommand(action); });
            bar->addWidget(b);
            toolButtons_[int(c.action)] = b;
        }
        if (area == Area::Attachments) attachmentSeparators_ << bar->addSeparator();
        if (a <= int(Area::Accounting)) {
            const int kind = a + 1;
            auto* combo = new QComboBox(bar);
            combo->setObjectName(QStringLiteral("RecentCombo%1").arg(kind));
            combo->setToolTip(kind == 1 ? QStringLiteral("Ultimo elenco prezzi utilizzato")
                                        : QStringLiteral("Ultimo elaborato utilizzato"));
            combo->setMinimumContentsLength(20);
            connect(combo, &QComboBox::currentIndexChanged, this, [this, combo, kind](int) {
                // currentIndexChanged also fires when the code clears, fills or resets the combo.
                // RecentComboGuard is true only while a change may be the user's; code that
                // touches a combo sets it to false first and back to true afterwards.
                if (RecentComboGuard) OpenRecentEntry(combo->currentText(), kind, false);
            });
            bar->addWidget(combo);
            recentCombos_[kind] = combo;
            // A tab hidden at start gets its real width only when first shown.
            bar->installEventFilter(this);
        }
        if (area == Area::Costs) {
            costSiteLabel_ = new QLabel(bar);
            bar->addWidget(costSiteLabel_);
        }
        pl->addWidget(bar);
        // The header strip: sections placed by LayoutHeaderStrips.
        auto* header = new QWidget(page);
        header->setObjectName(QStringLiteral("HeaderStrip%1").arg(a));
        header->setFixedHeight(19);
        QList<QLabel*> sections;
        auto addSection = [&sections, header](const QString& text) {
            auto* l = new QLabel(text, header);
            l->setFrameShape(QFrame::StyledPanel);
            sections << l;
            return l;
        };
        // Each strip starts with this blank section, so a section list is never empty and
        // LayoutHeaderStrips may take its first element unchecked.
        addSection(QString());
        if (area == Area::Attachments) {
            for (const char* s :
                 {"Copertine", "Capitolati", "Documenti", "Libretto dei Ferri", "Cronoprogramma"})
                addSection(QString::fromUtf8(s));
        } else {
            QLabel* l = addSection(QString());
            // Only the second section of an ordinary strip is kept for later text. Attachments has
            // no entry in headers_, so readers use value() and test for null.
            headers_[a] = l;
            if (area == Area::Utilities) l->setText(QStringLiteral("Utilità"));
        }
        headerSections_[a] = sections;
        header->installEventFilter(this);
        pl->addWidget(header);
        tabs_->addTab(page, AreaCaption(area));
    }
    // Connected after the tabs are added, because adding the first one already changes the current
    // index and the page bar does not exist yet at that point. A tab numbered past the last page
    // leaves the page bar where it was.
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) {
        if (index < kPageBarPages) pageBar_->setCurrentIndex(index);
        if (index == int(Area::Costs)) UpdateSiteCaptions();
    });
}

QToolBox* TForm1::PageBar() const { return pageBar_; }

void TForm1::buildPageBar() {
    // The namespace is spelled out because inside this class the plain name finds the member
    // function PageBar(), not the type. The same holds for PageBarButton below.
    pageBar_ = new quib::PageBar(this);
    pageBar_->setObjectName(QStringLiteral("PageBar"));
    pageBar_->setFixedWidth(190);
    // One caption colour per page, by page number. An added page needs an entry here, since a
    // missing one would be a null pointer.
    static const char* colours[kPageBarPages] = {"black", "navy", "maroon", "black", "red"};
    for (int page = 0; page < kPageBarPages; ++page) {
        auto* w = new QWidget(pageBar_);
        auto* l = new QVBoxLayout(w);
        l->setSpacing(2);
        l->setContentsMargins(4, 4, 4, 4);
        for (const MainCommand& c : MainCommands()) {
            if (int(c.area) != page || c.pageBarCaption.isEmpty()) continue;
            auto* b = new quib::PageBarButton(pageBar_, w);
            b->setText(c.pageBarCaption);
            b->setToolButtonStyle(Qt::ToolButtonTextOnly);
            // Ignored keeps a long caption from asking for more width than the fixed bar offers.
            b->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
            b->setFixedHeight(kPageButtonHeight);
            b->setStyleSheet(
                QStringLiteral(
                    "QToolButton { color: %1; font-size: 13px; } QToolButton:disabled { color: #9a9a9a; }")
                    .arg(QLatin1String(colours[page])));
            if (!c.built) {
                b->setEnabled(false);
                b->setToolTip(QString::fromUtf8(kNotYetAvailable));
            }
            const Action action = c.action;
            connect(b, &QToolButton::clicked, this, [this, action] { RunCommand(action); });
            l->addWidget(b);
            pageButtons_[int(c.action)] = b;
        }
        l->addStretch();
        pageBar_->addPage(w, PageBarCaption(page));
    }
    // The bar is as wide as it is: a long caption is cut rather than scrolled sideways.
    for (QScrollArea* area : pageBar_->findChildren<QScrollArea*>())
        area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

// Panel 0 shows the bill, panel 1 the version and panel 2 the book. Plain labels have no click
// signal, so the window watches them through eventFilter and turns a mouse release into a command.
void TForm1::buildStatusBar() {
    static const int widths[3] = {180, 150, 50};
    for (int i = 0; i < 3; ++i) {
        statusPanels_[i] = new QLabel(this);
        statusPanels_[i]->setMinimumWidth(widths[i]);
        statusPanels_[i]->installEventFilter(this);
        statusBar()->addWidget(statusPanels_[i], i == 1 ? 0 : 1);
    }
    // The hint promises the editor only once a click on the panel opens it.
    for (int i : {0, 2}) {
        const MainCommand* view = FindMainCommand(i == 0 ? Action::ViewBill : Action::ViewBook);
        if (view && view->built) statusPanels_[i]->setToolTip(QStringLiteral("Visualizza elaborato"));
    }
}

// Does two jobs for watched children. A resize re-places the header sections or refits the recent
// combo, then goes on to the widget as usual. A mouse release on a status panel runs its command
// and is consumed by returning true.
bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize) {
        if (watched->objectName().startsWith(QLatin1String("HeaderStrip"))) LayoutHeaderStrips();
        // Toolbars are numbered by area from 0 and combos by kind from 1, so kind 2 belongs to
        // toolbar 1.
        for (int kind = 1; kind <= 3; ++kind)
            if (watched == toolbars_.value(kind - 1)) fitRecentCombo(kind);
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == statusPanels_[0]) {
            RunCommand(Action::ViewBill);
            return true;
        }
        if (watched == statusPanels_[1]) {
            RunCommand(Action::About);
            return true;
        }
        if (watched == statusPanels_[2]) {
            RunCommand(Action::ViewBook);
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// A command may appear in several menu entries; this gives the one inserted first, or null when
// there is none. Code that must treat every entry alike, as for remote support, goes through
// MenuActions instead.
QAction* TForm1::MenuAction(Action action) const {
    const QList<QAction*> all = menuActions_.values(action);
    return all.isEmpty() ? nullptr : all.last();  // values() lists the latest insertion first
}

QComboBox* TForm1::RecentCombo(int kind) const { return recentCombos_.value(kind); }

QList<QAction*> TForm1::RecentMenuItems(int kind) const { return recentItems_.value(kind); }

// An area without a tab is ignored, so callers may pass any area.
void TForm1::SelectArea(Area area) {
    if (int(area) < kAreaTabs) tabs_->setCurrentIndex(int(area));
}

// A page number outside the bar is ignored, which lets the menus pass their tab number as it is.
void TForm1::ShowPageBarPage(int page) {
    if (page >= 0 && page < kPageBarPages) pageBar_->setCurrentIndex(page);
}

// Used only for the box shown by itself at the start; the About command calls ShowAboutBox
// directly. It can be replaced, and an empty function means that no box is shown.
std::function<void(QWidget*)> TForm1::StartAboutBox = [](QWidget* parent) { ShowAboutBox(parent); };

// The common gate for menus, toolbars, page bar and status panels. An unknown command is dropped,
// and so is one not built unless a hook is set. The module check comes before the hook, so a hook
// receives only actions the user may run. With a hook set, neither execute nor the refresh takes
// place.
void TForm1::RunCommand(Action action) {
    const MainCommand* c = FindMainCommand(action);
    if (!c || (!c->built && !CommandHandlerHook)) return;
    // Module 0 marks a command open to everyone.
    if (c->module > 0 && !CheckModuleAccess(c->module, true, true)) return;
    if (CommandHandlerHook) {
        CommandHandlerHook(action);
        return;
    }
    execute(action);
    if (c->refresh) RefreshMainWindow();
}

// Expects the checks of RunCommand to have been made. Cases that need a document call an Ensure
// function first and do nothing further when it returns false. Some cases refresh the window
// themselves, either because the refresh depends on success or because a later step in the same
// case needs the new names shown.
void TForm1::execute(Action action) {
    switch (action) {
    case Action::ClearRecentPriceLists:
        if (AskYesNo(QStringLiteral("Confermi cancellazione cronologia Elenchi Prezzi")))
            ClearRecentList(true, false, false);
        break;
    case Action::ClearRecentBills:
        if (AskYesNo(QStringLiteral("Confermi cancellazione cronologia Computi Metrici")))
            ClearRecentList(false, true, false);
        break;
    case Action::ClearRecentBooks:
        if (AskYesNo(QStringLiteral("Confermi cancellazione cronologia Contabilità")))
            ClearRecentList(false, false, true);
        break;
    case Action::Pause: PauseSession(); break;
    case Action::SelectPriceList:
        if (ChooseReferencePriceList(QStringLiteral("Elenco prezzi da selezionare"))) RefreshMainWindow();
        break;
    case Action::NewBill: OpenBillFromMenu(true, true); break;
    case Action::OpenBill: OpenBillFromMenu(false, true); break;
    case Action::SelectBill: OpenBillFromMenu(false, false); break;
    case Action::ViewBill:
        if (EnsureBillExists(true)) RunBillEditor();
        // The tab is selected even when no bill was opened, so the user ends up where one can be
        // chosen.
        SelectArea(Area::Bill);
        break;
    case Action::DeleteBill: DeleteBillFiles(); break;
    case Action::BillToBook: ShowDocumentConversion(ConvertBillToBook); break;
    case Action::UpdateBill: ShowDetailUpdate(DetailBill, 1); break;
    case Action::BookToBill: ShowDocumentConversion(ConvertBookToBill); break;
    case Action::UpdateBook: ShowDetailUpdate(DetailBook, 1); break;
    case Action::NewBook: OpenBookFromMenu(true, true); break;
    case Action::OpenBook: OpenBookFromMenu(false, true); break;
    case Action::SelectBook: OpenBookFromMenu(false, false); break;
    case Action::ViewBook:
        if (EnsureMeasurementBookExists(true)) ShowMeasurementBookEditor();
        SelectArea(Area::Accounting);
        break;
    case Action::DeleteBook: DeleteMeasurementBook(); break;
    case Action::NewPriceList: {
        // The name is cleared so that the chooser does not start from the list in use, and it is
        // put back when the user gives up. On success the window is refreshed before the first
        // article is entered, so the title already names the new list.
        const QString kept = PriceListFile[1];
        PriceListFile[1].clear();
        if (ChooseReferencePriceList(QStringLiteral("Nuovo Elenco Prezzi"))) {
            RefreshMainWindow();
            InsertArticle(1);
        } else {
            PriceListFile[1] = kept;
        }
        break;
    }
    case Action::ImportPriceList: ImportArticlesFromText(1, this); break;
    case Action::CreateAndImportPriceList: {
        const QString kept = PriceListFile[1];
        PriceListFile[1].clear();
        if (ChooseReferencePriceList(QStringLiteral("Nuovo Elenco Prezzi da importare"))) {
            RefreshMainWindow();
            // The import goes through RunCommand, not straight to its function, so that it gets
            // its own module check, hook and refresh.
            RunCommand(Action::ImportPriceList);
        } else {
            PriceListFile[1] = kept;
        }
        break;
    }
    // The article commands work on slot 1, the reference list named by PriceListFile[1]. Slot 0
    // holds the own list of a bill or book and serves the category commands further down.
    case Action::InsertArticle: InsertArticle(1); break;
    case Action::ModifyArticle:
        if (PickArticles(false, 1)) ModifyArticle(1);
        break;
    case Action::ViewArticle:
        if (PickArticles(false, 1)) ViewArticle(1);
        break;
    case Action::DeleteArticles:
        if (PickArticles(false, 1)) DeleteArticles(1);
        break;
    case Action::BulkEditArticles: EditArticlesInBulk(1, this); break;
    case Action::PrintPriceList:
        if (PickArticles(false, 1)) PrintPriceList(1, this);
        break;
    case Action::TableEditArticles:
        if (PickArticles(false, 1)) EditArticlesInTable(1, this);
        break;
    case Action::UnitsOfMeasure: {
        QString unit;
        ShowUnitsOfMeasure(true, QString(), unit);
        break;
    }
    case Action::PriceListParameters: EditPriceListParameters(1, this); break;
    case Action::SortPriceList: SortPriceList(1, false, this); break;
    case Action::RenumberPriceList: SortPriceList(1, true, this); break;
    case Action::CreateSearchGroups:
        if (CreateSearchGroups(1)) update();
        break;
    case Action::CopyPriceList:
        ShowCopyPriceList(this);
        RefreshMainWindow();
        break;
    case Action::DeletePriceList:
        DeletePriceList();
        RefreshMainWindow();
        break;
    case Action::ImportDownloadedLists:
        // A list unpacked over the one in use was read again: the window shows it.
        if (ImportDownloadedPriceList()) RefreshMainWindow();
        break;
    case Action::ImportOldVersion: ImportOldVersionData(this); break;
    case Action::PriceListCategories:
        ShowCategoryLists(1, QStringLiteral("elencop/categorie_ep.html"), 1, this);
        break;
    case Action::BillData:
        if (EnsureBillChosen()) ShowWorksDataForm(WorksDataEstimatingSide);
        break;
    case Action::BookData:
        if (EnsureMeasurementBookOpen()) ShowWorksDataForm(WorksDataAccountingSide);
        break;
    case Action::PrintBook:
        if (EnsureMeasurementBookOpen()) ShowAccountingPrintChooser();
        break;
    case Action::SalSummary:
        if (EnsureMeasurementBookOpen()) ShowSalSummary();
        break;
    case Action::PrintBill:
        if (EnsureBillExists(false)) ShowEstimatePrintChooser();
        break;
    case Action::BillRecap: RunBillRecapCommand(); break;
    case Action::ComparisonSums:
        if (EnsureBillChosen()) ShowComparisonSums(BillFile);
        break;
    case Action::BillCategorySummary:
        if (EnsureBillExists(false)) ShowCategorySummary(1, false, 0, 1);
        break;
    case Action::BookCategorySummary:
        if (EnsureMeasurementBookExists(false)) ShowCategorySummary(0, false, 0, 0);
        break;
    case Action::BillWorkBodies:
    case Action::BookWorkBodies: {
        const bool bill = action == Action::BillWorkBodies;
        // The document's list must be in slot 0 before HasWorkBodies looks there. The offer to
        // define the work bodies is made only when none exist, and the summary opens whatever the
        // answer was.
        if (!OpenDocumentOwnList(bill)) break;
        if (!HasWorkBodies(0) && AskYesNo(QStringLiteral("Corpi d\u2019opera non definiti. Vuoi definirli")))
            ShowCategoryLists(0, DocumentCategoriesHelp(bill), 0, this);
        ShowCategorySummary(bill ? 1 : 0, true, 0, bill ? 1 : 0);
        break;
    }
    case Action::BillCategories:
    case Action::BookCategories: {
        const bool bill = action == Action::BillCategories;
        if (OpenDocumentOwnList(bill)) ShowCategoryLists(0, DocumentCategoriesHelp(bill), 1, this);
        break;
    }
    case Action::BillCovers:
        if (EnsureBillChosen()) ShowCoverModels(true);
        break;
    case Action::BookCovers:
        if (EnsureMeasurementBookOpen()) ShowCoverModels(false);
        break;
    case Action::EconomyLists:
        if (EnsureMeasurementBookOpen()) {
            SelectMeasurementBook(BookFile);
            ShowEconomyListEditor(this);
        }
        break;
    case Action::NewRebar: OpenRebarFromMenu(true, this); break;
    case Action::OpenRebar: OpenRebarFromMenu(false, this); break;
    case Action::ViewRebar:
        if (EnsureRebarScheduleOpen()) ShowRebarScheduleEditor(this);
        break;
    case Action::PrintRebar:
        if (EnsureRebarScheduleOpen()) PrintRebarSchedule();
        break;
    case Action::Specifications: OpenDocumentEditor(QString(), 1, this); break;
    case Action::Documents: OpenDocumentEditor(QString(), 2, this); break;
    case Action::ReplaceKeys: ReplaceKeysInRtfFile(0); break;
    case Action::TextCovers: OpenDocumentEditor(QString(), 0, this); break;
    case Action::OpenSchedule: RunScheduleCommand(true); break;
    case Action::ViewSchedule: RunScheduleCommand(false); break;
    case Action::ImportXmlPriceList: ImportXmlPriceList(1, this); break;
    case Action::Notes: ShowNotesWindow(this); break;
    case Action::Calculator: ShowCalculator(QString(), CalculatorPlain, this); break;
    case Action::DateCalculator: ShowDateCalculator(QString(), false, this); break;
    case Action::CustomiseInterface:
        // The window gets a callback with which it can recolour this one while it is open; the
        // call below it repaints once more after the window function returns.
        ShowColourSchemeWindow(this, [this] { RefreshSchemeColours(); });
        RefreshSchemeColours();
        break;
    case Action::SystemSettings: EditSystemSettingsFromMenu(false); break;
    case Action::DataBackup: ShowBackupWindow(this); break;
    case Action::AccessControl:
        ShowAccessControl(this);
        if (QAction* a = MenuAction(Action::Pause)) a->setVisible(AccessControlOn);
        break;
    case Action::OpenParentFolder: {
        // Trailing separators go first, otherwise the search would find the last one and give the
        // folder itself. "/opt/quib/" becomes "/opt/quib", the cut falls at index 4 and "/opt/" is
        // opened. A path with no separator gives an empty text, which exploreFolder replaces with
        // the program folder.
        QString folder = ProgramFolder;
        while (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\'))) folder.chop(1);
        const qsizetype cut =
            std::max(folder.lastIndexOf(QLatin1Char('/')), folder.lastIndexOf(QLatin1Char('\\')));
        exploreFolder(cut >= 0 ? folder.left(cut + 1) : QString());
        break;
    }
    case Action::OpenProgramFolder: exploreFolder(ProgramFolder); break;
    case Action::OpenArchiveFolder: exploreFolder(DefaultDocFolder()); break;
    case Action::PdfManual: openFileWithShell(HelpFilePath(QStringLiteral("Manuale.pdf"))); break;
    case Action::About: ShowAboutBox(this); break;
    case Action::PhoneSupport:
        ShowInfoDocument(3, QStringLiteral("File \"Assistenza Telefonica\" non trovato"), this);
        break;
    case Action::UsbStickHelp:
        ShowInfoDocument(8, QStringLiteral("File \"Come utilizzarlo su una chiavetta USB\" non trovato"), this);
        break;
    case Action::UninstallHelp:
        ShowInfoDocument(7, QStringLiteral("File \"Come disinstallare\" non trovato"), this);
        break;
    case Action::UpdateNotes:
        ShowNotesDocument(QStringLiteral("Aggiornamenti"), DataFilePath(QLatin1String(UpdateNotesFileName)), QString(),
                          this);
        break;
    case Action::Manual: ShowHelpIntroduction(this); break;
    case Action::OpenCostSheet:
        if (ChooseCostSheet(this)) ShowMonthSheet(this);
        UpdateSiteCaptions();
        break;
    case Action::PreviousMonthSheet:
    case Action::CurrentMonthSheet:
        // With a site already chosen the sheet opens at once; otherwise the user is asked, and
        // giving up leaves the cost month and year untouched.
        if (NotBlank(CostSiteFile) || ChooseCostSheet(this)) {
            if (action == Action::CurrentMonthSheet) {
                CostMonth = TodayMonth;
                CostYear = TodayYear;
            } else {
                CostMonth = TodayMonth == 1 ? 12 : TodayMonth - 1;
                // CostMonth has just been set, and it can be 12 only when today is in January,
                // because any other month gives at most 11. So January 2025 leads to December
                // 2024, and December 2025 to November 2025.
                CostYear = CostMonth == 12 ? TodayYear - 1 : TodayYear;
            }
            ShowMonthSheet(this);
        }
        UpdateSiteCaptions();
        break;
    case Action::CostCodes: ShowCostCodes(this); break;
    case Action::CostCharts:
        ShowCostAnalysis(this);
        UpdateSiteCaptions();
        break;
    case Action::MonthlyBalances:
        ShowMonthlyBalances(this);
        UpdateSiteCaptions();
        break;
    case Action::CostBulkChange: {
        QString code;
        ShowCostBulkChange(CostSiteFile, QString(), true, code, this);
        UpdateSiteCaptions();
        break;
    }
    case Action::CostSearch:
        ShowCostSearch(this);
        UpdateSiteCaptions();
        break;
    case Action::CostBalance:
        ShowCostBalanceSheet(this);
        UpdateSiteCaptions();
        break;
    case Action::ChooseSite:
    case Action::NewSite:
        if (ChooseCostSite(CostSiteFile)) UpdateSiteCaptions();
        break;
    default: break;
    }
}

void TForm1::exploreFolder(const QString& folder) {
    // A blank folder means the program's own.
    const QString target = folder.trimmed().isEmpty() ? ProgramFolder : ExpandDotFolder(folder);
    // Without a file manager the desktop refuses quietly: the user is told.
    if (!OpenWithShell(target))
        WarningBox(QStringLiteral("Impossibile aprire la cartella ") + ToSlashes(target) +
                   QStringLiteral(": nessun programma disponibile per le cartelle"));
}

void TForm1::openFileWithShell(const QString& file) {
    if (!OpenWithShell(file))
        WarningBox(QStringLiteral("Impossibile aprire il file ") + ToSlashes(file) +
                   QStringLiteral(": nessun programma disponibile per questo tipo di file"));
}

// Brings the window into line with the documents in use, and also enters them in the recent lists.
// Each flag starts false and comes back true when its list changed; only those lists are rebuilt,
// which spares the other combos a needless refill.
void TForm1::RefreshMainWindow() {
    UpdateTitleAndStatus();
    bool p = false, b = false, k = false;
    AddRecentFile(RecentBills, BillFile, b);
    AddRecentFile(RecentBooks, BookFile, k);
    AddRecentFile(RecentPriceLists, PriceListFile[1], p);
    if (p || b || k) UpdateRecentLists(p, b, k);
    updateStoreVariantItems();
}

void TForm1::updateStoreVariantItems() {
    const bool store = IsStoreVariant();
    for (Action a : {Action::UsbStickHelp, Action::UninstallHelp})
        if (QAction* act = MenuAction(a)) act->setVisible(!store);
}

// Copies the names from the globals to the title, headers and status panels and changes nothing
// else. Code that assigns PriceListFile[1], BillFile or BookFile has to call it, or
// RefreshMainWindow, before the window shows the change.
void TForm1::UpdateTitleAndStatus() {
    const QString priceList = DisplayFileName(PriceListFile[1]);
    setWindowTitle(QStringLiteral("quib 8 - ") + priceList);
    if (QLabel* h = headers_.value(int(Area::PriceLists)))
        h->setText(QStringLiteral("Elenco Prezzi: ") + priceList);
    const QString bill = DisplayFileName(BillFile);
    statusPanels_[0]->setText(QStringLiteral(" Computo: ") + bill);
    if (QLabel* h = headers_.value(int(Area::Bill))) h->setText(QStringLiteral("Computo Metrico: ") + bill);
    const QString book = DisplayFileName(BookFile);
    statusPanels_[2]->setText(QStringLiteral(" Libretto: ") + book);
    if (QLabel* h = headers_.value(int(Area::Accounting)))
        h->setText(QStringLiteral("Libretto delle Misure: ") + book);
}

// Refills the combos and menu items of the chosen kinds from their stored lists. Clearing and
// filling a combo changes its index, and without the guard that would open a document, so the
// guard stays false until the last combo is done.
void TForm1::UpdateRecentLists(bool priceLists, bool bills, bool books) {
    RecentComboGuard = false;
    const bool flags[4] = {false, priceLists, bills, books};
    for (int kind = 1; kind <= 3; ++kind) {
        if (!flags[kind]) continue;
        // RecentOf cannot give null here, as kind runs from 1 to 3.
        RecentList& list = *RecentOf(kind);
        while (list.size() < kRecentCount) list << QString();
        QComboBox* combo = recentCombos_.value(kind);
        combo->clear();
        const QList<QAction*>& items = recentItems_[kind];
        const bool opens = RecentEntriesOpen(kind);
        auto* entries = qobject_cast<QStandardItemModel*>(combo->model());
        for (int i = 0; i < kRecentCount; ++i) {
            const QString shown = list.at(i).isEmpty() ? QString() : DisplayFileName(list.at(i));
            combo->addItem(shown);
            // An empty place of the list is only a placeholder: nothing to choose.
            if (entries && shown.isEmpty()) entries->item(i)->setEnabled(false);
            // The menu may hold fewer items than the list has places, since its items exist only
            // where the command table names a "Recenti" submenu.
            if (i >= items.size()) continue;
            // An item with no document keeps the text it has. ClearRecentList depends on this: it
            // writes the placeholders back itself before calling here.
            if (!shown.isEmpty()) items[i]->setText(shown);
            items[i]->setEnabled(opens && !shown.isEmpty());
            items[i]->setToolTip(opens ? QString() : QString::fromUtf8(kNotYetAvailable));
        }
        combo->setCurrentIndex(0);
        combo->setEnabled(opens);
        if (!opens) combo->setToolTip(QString::fromUtf8(kNotYetAvailable));
    }
    RecentComboGuard = true;
}

// Price lists need no editor and can be picked at any time. For bills and books the answer is
// whether their view command is built, and it decides if the combo and menu items are enabled.
bool TForm1::RecentEntriesOpen(int kind) {
    // A recent bill or book is there to be opened in its editor.
    const Action editor = kind == 2 ? Action::ViewBill : kind == 3 ? Action::ViewBook : Action::None;
    if (editor == Action::None) return true;
    const MainCommand* c = FindMainCommand(editor);
    return c && c->built;
}

void TForm1::FitRecentCombos() {
    for (int kind = 1; kind <= 3; ++kind) fitRecentCombo(kind);
}

void TForm1::fitRecentCombo(int kind) {
    QComboBox* combo = recentCombos_.value(kind);
    QToolBar* bar = toolbars_.value(kind - 1);
    if (!combo || !bar) return;
    // The combo takes what is left of the toolbar to its right, less a margin of 24. In a bar 800
    // wide with the combo at 500 that is 276. At 720 only 56 would be left, which is not over 66,
    // so the combo is hidden.
    const int room = bar->width() - (combo->pos().x() + 24);
    const bool visible = room > 66;
    // A widget in a QToolBar is shown or hidden through its action, not directly. The combo was
    // added last, so its action is the last one; anything added after it in buildTabs would be
    // hidden in its place.
    if (QAction* a = bar->actions().isEmpty() ? nullptr : bar->actions().last()) a->setVisible(visible);
    if (visible) combo->setFixedWidth(room);
}

// Makes a recent entry the document in use. From a combo the work ends with the new names shown;
// from a menu the entry is also recorded again in its list and, for a bill or book, opened in its
// editor. Text that matches no entry changes no document.
void TForm1::OpenRecentEntry(const QString& displayText, int kind, bool fromMenu) {
    RecentList* list = RecentOf(kind);
    if (!list) return;
    RecentComboGuard = false;
    const QString entry = FindRecentFile(*list, displayText);
    // A price list is loaded only for a user who may use the price lists.
    if (kind == 1 && !entry.isEmpty() && !CheckModuleAccess(ModulePriceLists, true, true)) {
        // The combo already shows the refused choice, so it is set back to the first entry while
        // the guard is still down.
        if (QComboBox* combo = recentCombos_.value(kind)) combo->setCurrentIndex(0);
        RecentComboGuard = true;
        return;
    }
    bool otherChanged = false;
    if (!entry.isEmpty()) {
        // Entries are kept in lower case: the document is opened, and named, as on the disk.
        CurrentOf(kind) = ResolveExistingBase(entry, RecentFileExt(kind));
        if (kind == 1) LoadPriceList(CurrentOf(kind), 1);
        // With this setting a bill and a book of the same job share one base name, so choosing
        // either also sets the other. The second document enters its own recent list, and
        // otherChanged tells whether that list must be redrawn.
        if (kind == 2 && Settings.OpenSameJobInBoth) {
            BookFile = BillFile;
            AddRecentFile(RecentBooks, BookFile, otherChanged);
        } else if (kind == 3 && Settings.OpenSameJobInBoth) {
            BillFile = BookFile;
            AddRecentFile(RecentBills, BillFile, otherChanged);
        }
    }
    RecentComboGuard = true;
    // The list redrawn is the other one: choosing a book (3) may have changed the bills, and
    // choosing a bill (2) the books.
    if (otherChanged) UpdateRecentLists(false, kind == 3, kind == 2);
    UpdateTitleAndStatus();
    if (!fromMenu || entry.isEmpty()) return;
    // For bills and books the kind serves as the module number too; price lists were checked
    // above, before loading.
    if (kind != 1 && !CheckModuleAccess(kind, true, true)) return;
    bool changed = false;
    AddRecentFile(*list, entry, changed);
    if (QComboBox* combo = recentCombos_.value(kind)) {
        RecentComboGuard = false;
        combo->setCurrentIndex(0);
        RecentComboGuard = true;
    }
    if (kind == 2) RunCommand(Action::ViewBill);
    if (kind == 3) RunCommand(Action::ViewBook);
    UpdateRecentLists(kind == 1 && changed, kind == 2 && changed, kind == 3 && changed);
}

// Empties the chosen histories but enters the document in use again, so clearing does not lose
// track of what is open. The combos and menus are rebuilt for the same kinds at the end.
void TForm1::ClearRecentList(bool priceLists, bool bills, bool books) {
    const bool flags[4] = {false, priceLists, bills, books};
    for (int kind = 1; kind <= 3; ++kind) {
        if (!flags[kind]) continue;
        RecentList& list = *RecentOf(kind);
        list = RecentList(kRecentCount);
        bool changed = false;
        AddRecentFile(list, CurrentOf(kind), changed);
        // The menu items go back to their placeholders before the lists refill them.
        for (int i = 0; i < recentItems_[kind].size(); ++i)
            recentItems_[kind][i]->setText(QString::fromLatin1(kRecentPrefix[kind]) + QString::number(i + 1));
    }
    UpdateRecentLists(priceLists, bills, books);
}

// Covers the menus of the areas that have a tab; those of the remaining areas keep their state,
// also while the session is paused.
void TForm1::EnableMainMenus(bool enabled) {
    for (int a = 0; a < kAreaTabs; ++a) menus_.value(a)->setEnabled(enabled);
}

// With fromChecks the menu check marks are the source and are copied to the stored flags first.
// Without it the flags are applied as they stand, so whoever changed them must have set the check
// marks already.
void TForm1::ApplyMenuLayout(bool fromChecks) {
    if (fromChecks) {
        ShowHorizontalMenu = MenuAction(Action::ToggleHorizontalMenu)->isChecked();
        ShowVerticalMenu = MenuAction(Action::ToggleVerticalMenu)->isChecked();
    }
    tabStrip_->setVisible(ShowHorizontalMenu);
    // The page bar needs both the user's wish and a stage taller than 201 pixels. resizeEvent
    // repeats this condition, and the two must stay alike, or the bar would come and go with the
    // next resize.
    pageBar_->setVisible(ShowVerticalMenu && pageBarPanel_->height() > 201);
    if (pageBar_->isVisible()) pageBar_->applyBlueTheme();
    title_->RefreshTitlePicture(false);
    title_->LayoutTitlePanel();
}

void TForm1::ApplyMainWindowColours() {
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Colours.WindowBackground);
    setPalette(pal);
    title_->applyColours();
    splitter_->setColours(Colours.MenuButtonsLight, Colours.MenuButtonsDark);
    pageBar_->setHeaderPair(Colours.TitleNoticeText, Colours.TitleEndText);
}

void TForm1::RefreshSchemeColours() {
    title_->RefreshTitlePicture(true);
    ApplyMainWindowColours();
    pageBar_->update();
    // The bar's headers and buttons are widgets of their own, so each is asked to repaint.
    for (QWidget* w : pageBar_->findChildren<QWidget*>()) w->update();
    tabs_->update();
    update();
}

// Places the labels of each header strip side by side: widths are worked out first, then laid from
// left to right. Ordinary strips have a 16 pixel blank section and one that takes the rest, so a
// strip of 500 gives 16 and 484.
void TForm1::LayoutHeaderStrips() {
    for (auto it = headerSections_.cbegin(); it != headerSections_.cend(); ++it) {
        const QList<QLabel*>& sections = it.value();
        QWidget* strip = sections.first()->parentWidget();
        QList<int> widths;
        if (it.key() == int(Area::Attachments)) {
            // Each section ends at the separator of its group of buttons.
            QToolBar* bar = toolbars_.value(it.key());
            int previous = 0;
            for (int k = 0; k < sections.size() && k < attachmentSeparators_.size(); ++k) {
                QWidget* s = bar->widgetForAction(attachmentSeparators_[k]);
                // Toolbar and strip lie in the same page, so the separator is mapped to that page
                // and then taken relative to the strip. A separator with no widget repeats the
                // previous position and adds no width.
                const int left = s ? s->mapTo(strip->parentWidget(), QPoint(0, 0)).x() - strip->x() : previous;
                // The 2 added to the first width shifts every later edge as well. Separators at 3,
                // 120 and 260 give widths 5, 117 and 140, so the sections end at 5, 122 and 262,
                // each 2 pixels past its separator.
                widths << (k == 0 ? left + 2 : left - previous);
                previous = left;
            }
        } else {
            widths << 16 << strip->width() - 16;
        }
        int x = 0;
        for (int k = 0; k < sections.size(); ++k) {
            // Sections without a computed width get 0, and so does a negative result: a strip only
            // 10 wide would otherwise give its second section -6.
            const int w = std::max(0, widths.value(k, 0));
            sections[k]->setGeometry(x, 0, w, strip->height());
            x += w;
        }
    }
}

void TForm1::EditSystemSettingsFromMenu(bool menuPage) {
    // The settings window changes the global flags directly, so the old values are kept to see
    // whether the layout has to be redone. The check marks are set by hand because setChecked does
    // not trigger the layout handler.
    const bool horizontal = ShowHorizontalMenu;
    const bool vertical = ShowVerticalMenu;
    ShowSystemSettings(menuPage, this);
    ShowVersionAndNews();
    if (horizontal != ShowHorizontalMenu || vertical != ShowVerticalMenu) {
        MenuAction(Action::ToggleHorizontalMenu)->setChecked(ShowHorizontalMenu);
        MenuAction(Action::ToggleVerticalMenu)->setChecked(ShowVerticalMenu);
        ApplyMenuLayout(false);
    }
    title_->RefreshTitlePicture(false);
    RefreshMainWindow();
}

// The menus stay disabled until the login succeeds; if it fails, the window closes and the run
// ends.
void TForm1::PauseSession() {
    EnableMainMenus(false);
    if (LoginUser(true)) {
        EnableMainMenus(true);
    } else {
        close();
    }
}

// The cost month and year are filled in only when unset. The captions follow today's date and not
// CostMonth, because the two commands always mean this month and the one before; in January the
// latter is month 12.
void TForm1::UpdateCostMonthCaptions() {
    if (CostMonth <= 0) CostMonth = TodayMonth;
    if (CostYear <= 0) CostYear = TodayYear;
    const QString m = MonthName(TodayMonth);
    const QString p = MonthName(TodayMonth == 1 ? 12 : TodayMonth - 1);
    if (QAction* a = MenuAction(Action::CurrentMonthSheet)) a->setText(QStringLiteral("&Scheda di ") + m);
    if (QAction* a = MenuAction(Action::PreviousMonthSheet)) a->setText(QStringLiteral("Sc&heda di ") + p);
    if (QToolButton* b = ToolbarButton(Action::CurrentMonthSheet)) {
        // Toolbar buttons have room for seven letters; the tooltip gives the full month name.
        b->setText(m.left(7));
        b->setToolTip(QStringLiteral("Visualizza i costi cantieri del mese di ") + m);
    }
    if (QToolButton* b = ToolbarButton(Action::PreviousMonthSheet)) {
        b->setText(p.left(7));
        b->setToolTip(QStringLiteral("Visualizza i costi cantieri del mese di ") + p);
    }
    if (QAbstractButton* b = PageBarButton(Action::CurrentMonthSheet)) b->setText(m);
    if (QAbstractButton* b = PageBarButton(Action::PreviousMonthSheet)) b->setText(p);
}

// Without a site the button keeps its default caption. Otherwise the length limit of 27 applies to
// label and name together, and "Cantiere: " already takes 10 of it.
QString TForm1::siteCaption(const QString& defaultText, const QString& label, const QString& site) const {
    const QString name = TrimBlanks(BareFileName(site));
    if (name.isEmpty()) return defaultText;
    return Abbreviate(label + QStringLiteral(": ") + SentenceCase(name), 27);
}

// Run after the cost commands, since their windows may have changed CostSiteFile, and whenever the
// Costs tab is selected.
void TForm1::UpdateSiteCaptions() {
    const QString shown = DisplayFileName(CostSiteFile);
    if (costSiteLabel_) costSiteLabel_->setText(QStringLiteral("  ") + shown);
    if (QAbstractButton* b = PageBarButton(Action::OpenCostSheet))
        b->setText(siteCaption(QStringLiteral("Apri Scheda"), QStringLiteral("Cantiere"), CostSiteFile));
    if (QLabel* h = headers_.value(int(Area::Costs))) h->setText(QStringLiteral("Cantiere:") + shown);
}

void TForm1::ShowVersionAndNews() {
    // The program's own date text, never the machine locale's month names.
    QString version = ProgramFileDateText();
    if (IsStoreVariant()) version += QStringLiteral(" App");
    statusPanels_[1]->setText(QStringLiteral("v. 8 ") + version);
    // A new version shows its notes once, when they were written for it (same date).
    const QString notes = DataFilePath(QLatin1String(UpdateNotesFileName));
    if (version != LastSeenVersion && FileDateText(notes) == version)
        ShowNotesDocument(QStringLiteral("Ultimi aggiornamenti"), notes, QString(), this);
    // Stored even when no notes were shown, and only after the comparison above. This method runs
    // again after the system settings close, and by then the version counts as seen.
    LastSeenVersion = version;
}

// Runs once a minute while the timer is active. The setting is read at each tick, so switching it
// off takes effect without stopping the timer; once CheckBackupTime returns true the timer ends
// for this run.
void TForm1::TimerTick() {
    if (!Settings.BackupAtTime) return;
    if (CheckBackupTime()) timer_->stop();
}

void TForm1::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Qt sends a show event each time the window reappears, but bounds, manual check and login
    // belong to the first one alone.
    if (shownOnce_) return;
    shownOnce_ = true;
    // C.1: the main window's own bounds.
    QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen a size of 1024 by 768 is assumed, so the stored bounds can still be
    // worked out.
    const QRect sg = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    const WindowBounds b = RestoreMainWindowBounds(sg.width(), sg.height());
    setGeometry(b.left, b.top, b.width, b.height);
    // C.2: the manual only when it is installed.
    if (QAction* a = MenuAction(Action::Manual)) {
        a->setEnabled(HelpIndexExists());
        a->setToolTip(a->isEnabled() ? QString() : QStringLiteral("Manuale non installato"));
    }
    // The login and the document of the command line wait until the window is on screen.
    QTimer::singleShot(0, this, &TForm1::afterFirstShow);
}

// The last stage of the start, in a fixed order: login, the backup that waited for it, menu
// layout, version notes, then the document of the command line. startCompleted is emitted on both
// ways out, also when the login is refused and the window closes.
void TForm1::afterFirstShow() {
    SessionStep(QStringLiteral("LoginUser"));
    if (!LoginUser(false)) {
        close();
        emit startCompleted();
        return;
    }
    if (backupAfterLogin_) {
        backupAfterLogin_ = false;
        SessionStep(QStringLiteral("BackupAtStart"));
        RunPeriodicBackup(BackupMode::Periodic);
    }
    // Applied here and not in the constructor, because the page bar's visibility depends on a
    // stage height that is real only once the window is shown.
    ApplyMenuLayout(false);
    if (QAction* a = MenuAction(Action::Pause)) a->setVisible(AccessControlOn);
    ShowVersionAndNews();
    // A document named on the command line opens only once the user is known.
    if (!arguments_.isEmpty() && QFileInfo(arguments_.first()).isFile()) {
        const QString path = arguments_.first();
        const QString ext = ExtOf(path);
        if (ext == QLatin1String("c6d")) {
            SessionStep(QStringLiteral("OpenBillArgument"));
            // The globals hold the path without its extension, so "/jobs/house.c6d" becomes
            // "/jobs/house". It must be set before the command runs, as the command opens whatever
            // bill is current. The refresh afterwards enters it in the recent list.
            BillFile = StripExt(path);
            RunCommand(Action::ViewBill);
            RefreshMainWindow();
        } else if (ext == QLatin1String("L6d")) {
            SessionStep(QStringLiteral("OpenBookArgument"));
            BookFile = StripExt(path);
            RunCommand(Action::ViewBook);
            RefreshMainWindow();
        }
    }
    emit startCompleted();
}

void TForm1::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // Qt sends this event both when the window gains activation and when it loses it; only the
    // gain counts.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) onActivated();
}

// Runs whenever the window becomes active, so names changed in another window show up on return.
// The part after the FirstActivation test happens once.
void TForm1::onActivated() {
    ClearQuestionBusy();
    UpdateTitleAndStatus();
    if (!FirstActivation) return;
    // Cleared first: the window opened below activates this one again when it closes.
    FirstActivation = false;
    if (ShowAboutAtStart) {
        // Queued instead of called, so the activation event is finished before another window
        // opens.
        QTimer::singleShot(0, this, [this] {
            if (StartAboutBox) StartAboutBox(this);
        });
    }
    title_->RefreshTitlePicture(false);
    title_->LayoutTitlePanel();
    // The first start of an installation: the user sets the program up, once.
    const QString firstRun = DataFilePath(QString::fromLatin1(FirstStartMarkerName));
    if (QFileInfo::exists(firstRun)) {
        QTimer::singleShot(0, this, [this, firstRun] {
            SessionStep(QStringLiteral("FirstRunSettings"));
            EditSystemSettingsFromMenu(true);
            // The marker goes only after the settings window has returned. If the run ends before
            // that, the next start asks again.
            QFile::remove(firstRun);
        });
    }
}

// Stores the tab, page and bounds that the next start reads back, and makes the exit backup in
// between. The event is accepted at the end, so nothing here can keep the window open.
void TForm1::closeEvent(QCloseEvent* event) {
    ActiveTabTag = AreaTag(Area(tabs_->currentIndex()));
    ActiveOutlookPage = pageBar_->currentIndex();
    // Someone who could not log in is asked nothing: the run ends.
    if (Settings.BackupAtExit && !LoginRefused) {
        SessionStep(QStringLiteral("BackupAtExit"));
        RunPeriodicBackup(BackupMode::Periodic);
    }
    SessionStep(QStringLiteral("SaveMainWindowBounds"));
    const QRect g = geometry();
    // The members are filled by position, in the order width, height, top, left. geometry() leaves
    // out the window frame, which matches the setGeometry call in showEvent.
    SaveMainWindowBounds(WindowBounds{g.width(), g.height(), g.top(), g.left()});
    event->accept();
}

void TForm1::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    // The bill panel gets half of what the version panel and 18 pixels of spacing leave over: a
    // window 1000 wide with a version panel of 150 gives 416. The floor of 0 covers a window
    // narrower than that.
    statusPanels_[0]->setMinimumWidth(std::max(0, (width() - statusPanels_[1]->width() - 18) / 2));
    FitRecentCombos();
    // The same height condition as in ApplyMenuLayout, so the bar disappears when the window gets
    // too low and returns when it grows.
    if (pageBar_) pageBar_->setVisible(ShowVerticalMenu && pageBarPanel_->height() > 201);
}

}  // namespace quib
