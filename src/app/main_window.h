#pragma once
// TForm1 "quib 8 - <price list>": the main window. Six areas with their menus, toolbars and
// page bar, the recent-document lists, the status bar, and the start, activation and close of
// a run.
#include "app/main_commands.h"

#include <QHash>
#include <QMainWindow>
#include <QStringList>

#include <functional>

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QTabWidget;
class QTimer;
class QToolBar;
class QToolBox;
class QToolButton;
class QAbstractButton;

namespace quib {

class GradientBar;
class PageBar;
class TitlePanel;

class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    // The creation handler of the run: the start steps, then the window built and restored.
    // programDir is the data folder chosen by the caller.
    TForm1(const QString& programDir, const QStringList& arguments, QWidget* parent = nullptr);
    ~TForm1() override;

    // The command pattern: access check, the command, the refresh.
    void RunCommand(Action action);
    void RefreshMainWindow();
    void UpdateTitleAndStatus();
    void UpdateRecentLists(bool priceLists, bool bills, bool books);
    void ClearRecentList(bool priceLists, bool bills, bool books);
    // kind 1 price list, 2 bill, 3 book; fromMenu: a "Recenti" item (else a combo change).
    void OpenRecentEntry(const QString& displayText, int kind, bool fromMenu);
    void EnableMainMenus(bool enabled);
    void ApplyMenuLayout(bool fromChecks);
    // The system settings window (on its " Menu " page at the first start), then the menus,
    // title and version text brought up to date.
    void EditSystemSettingsFromMenu(bool menuPage);
    void PauseSession();
    void FitRecentCombos();
    // False while the editor that a recent entry of this kind opens is not built.
    static bool RecentEntriesOpen(int kind);
    void UpdateCostMonthCaptions();
    void UpdateSiteCaptions();
    void ShowVersionAndNews();
    // The colour scheme on the main window: background, title panel, splitter, page bar.
    void ApplyMainWindowColours();
    // After the scheme changed or was tried: the picture redrawn, the colours applied and the
    // stage repainted.
    void RefreshSchemeColours();
    // The header strips of the tab pages sized to their toolbars.
    void LayoutHeaderStrips();
    void SelectArea(Area area);
    void ShowPageBarPage(int page);
    // The timer's tick (public for tests).
    void TimerTick();

    // The window's parts, for the commands and for tests.
    QTabWidget* AreaTabs() const { return tabs_; }
    QToolBox* PageBar() const;
    quib::PageBar* PageBarWidget() const { return pageBar_; }
    GradientBar* Splitter() const { return splitter_; }
    QAction* MenuAction(Action action) const;
    QList<QAction*> MenuActions(Action action) const { return menuActions_.values(action); }
    QMenu* AreaMenu(Area area) const { return menus_.value(int(area)); }
    QToolButton* ToolbarButton(Action action) const { return toolButtons_.value(int(action)); }
    QAbstractButton* PageBarButton(Action action) const { return pageButtons_.value(int(action)); }
    QToolBar* AreaToolbar(Area area) const { return toolbars_.value(int(area)); }
    QComboBox* RecentCombo(int kind) const;
    QList<QAction*> RecentMenuItems(int kind) const;
    QLabel* StatusPanel(int i) const { return statusPanels_[i]; }
    QLabel* HeaderSection(Area area) const { return headers_.value(int(area)); }
    QTimer* BackupTimer() const { return timer_; }
    TitlePanel* Title() const { return title_; }
    bool RecentComboGuard = false;
    // Tests: when set, runs in place of a command's handler once its access check passed,
    // for built commands and those still disabled alike.
    std::function<void(Action)> CommandHandlerHook;
    // The about box of the first activation (when ShowAboutAtStart); test programs put a
    // quiet one in, so that starting the window does not wait on a modal box.
    static std::function<void(QWidget* parent)> StartAboutBox;

signals:
    // After the first showing's deferred steps (document, login) have run.
    void startCompleted();

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenus();
    void buildTabs();
    void buildPageBar();
    void buildStatusBar();
    void updateStoreVariantItems();
    void fitRecentCombo(int kind);
    void afterFirstShow();
    void onActivated();
    void execute(Action action);
    void exploreFolder(const QString& folder);
    void openFileWithShell(const QString& file);
    QString siteCaption(const QString& defaultText, const QString& label, const QString& site) const;

    QStringList arguments_;
    QTabWidget* tabs_ = nullptr;
    quib::PageBar* pageBar_ = nullptr;
    GradientBar* splitter_ = nullptr;
    QWidget* pageBarPanel_ = nullptr;
    QWidget* tabStrip_ = nullptr;
    TitlePanel* title_ = nullptr;
    QTimer* timer_ = nullptr;
    QLabel* statusPanels_[3] = {nullptr, nullptr, nullptr};
    QLabel* costSiteLabel_ = nullptr;
    QHash<int, QMenu*> menus_;
    QMultiHash<Action, QAction*> menuActions_;
    QHash<int, QToolButton*> toolButtons_;
    QHash<int, QAbstractButton*> pageButtons_;
    QHash<int, QToolBar*> toolbars_;
    QHash<int, QLabel*> headers_;
    QHash<int, QList<QLabel*>> headerSections_;
    QList<QAction*> attachmentSeparators_;
    QHash<int, QComboBox*> recentCombos_;
    QHash<int, QList<QAction*>> recentItems_;
    bool shownOnce_ = false;
    // The backup at start, put off until the login under access control.
    bool backupAfterLogin_ = false;
};

extern TForm1* Form1;

}  // namespace quib
