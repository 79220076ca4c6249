#include "core/session.h"

#include "accounting/accounting_state.h"
#include "accounting/book_rows.h"
#include "accounting/rebar_state.h"
#include "accounting/works_data_file.h"
#include "core/access_control.h"
#include "core/backups.h"
#include "core/dates.h"
#include "core/dialogs.h"
#include "core/documents.h"
#include "core/last_session.h"
#include "core/paths.h"
#include "core/settings.h"
#include "estimating/bill_state.h"
#include "pricelists/categories.h"
#include "pricelists/price_list.h"
#include "pricelists/price_list_params.h"
#include "pricelists/units.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRandomGenerator>

namespace quib {

QDateTime SessionStart;
bool ForceMainScreenPlacement = false;
bool FirstActivation = true;
bool BackupTimerArmed = false;

namespace {
SessionClockFn g_clock;
std::function<void(const QString&)> g_observer;
}  // namespace

void SetSessionClock(SessionClockFn clock) { g_clock = std::move(clock); }

QDateTime SessionClock() { return g_clock ? g_clock() : QDateTime::currentDateTime(); }

void SetSessionObserver(std::function<void(const QString&)> observer) { g_observer = std::move(observer); }

void SessionStep(const QString& name) {
    if (g_observer) g_observer(name);
}

QString LongTimeText(const QTime& time) {
    QString format = QLocale().timeFormat(QLocale::LongFormat);
    // Qt's long format names the time zone; the program's texts never did.
    format.remove(QLatin1Char('t'));
    return time.toString(format.trimmed());
}

QString ChooseProgramFolder(const QString& programDir, const QString& userDataDir) {
    const QFileInfo dir(programDir);
    if (dir.isDir() && dir.isWritable()) return QDir(programDir).absolutePath() + QLatin1Char('/');
    QDir target(userDataDir);
    target.mkpath(QStringLiteral("."));
    // First start of an installed copy: the shipped defaults are copied once, never over
    // files the user already has.
    QDirIterator it(programDir, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QFileInfo fi(source);
        if (fi.isExecutable()) continue;
        const QString rel = QDir(programDir).relativeFilePath(source);
        const QString dest = target.filePath(rel);
        if (QFileInfo::exists(dest)) continue;
        target.mkpath(QFileInfo(rel).path());
        QFile::copy(source, dest);
    }
    return target.absolutePath() + QLatin1Char('/');
}

void StartSession(const QString& programDir, const QStringList& arguments) {
    ForceMainScreenPlacement = !arguments.isEmpty() && arguments.first() == QLatin1String("0");
    SessionStart = SessionClock();
    FirstActivation = true;
    SessionStep(QStringLiteral("DetectDateOrder"));
    DetectDateOrder();
    SessionStep(QStringLiteral("ProgramFolder"));
    ProgramFolder = programDir;
    QDir::setCurrent(ProgramFolder);
    InitProgramState();
}

void InitProgramState() {
    SessionStep(QStringLiteral("PriceListDefaults"));
    ResetPriceListParameters();
    PriceColumn = 0;
    SessionStep(QStringLiteral("LoadSystemSettings"));
    LoadSystemSettings();
    SessionStep(QStringLiteral("SanitiseRoundingCodes"));
    SanitiseRoundingCodes();
    SessionStep(QStringLiteral("LoadLastSession"));
    LoadLastSession();
    SessionStep(QStringLiteral("EnsureWorkingFolder"));
    EnsureWorkingFolder();
    SessionStep(QStringLiteral("ResolveInJobsFolder"));
    for (int slot : {1, 0}) PriceListFile[slot] = ResolveInJobsFolder(PriceListFile[slot]);
    BillFile = ResolveInJobsFolder(BillFile);
    BookFile = ResolveInJobsFolder(BookFile);
    RebarFile = ResolveInJobsFolder(RebarFile);
    ScheduleFile = ResolveInJobsFolder(ScheduleFile);
    CostSiteFile = ResolveInJobsFolder(CostSiteFile);
    for (int i = 0; i < kRecentCount; ++i) {
        for (RecentList* list : {&RecentBills, &RecentBooks, &RecentPriceLists}) {
            while (list->size() < kRecentCount) list->append(QString());
            (*list)[i] = ResolveInJobsFolder(list->at(i));
        }
    }
    SessionStep(QStringLiteral("ReloadPriceList"));
    ReloadPriceList(PriceListSlot(1));
    ReloadPriceList(PriceListSlot(0));
    SessionStep(QStringLiteral("MarkUnitsForRefill"));
    UnitsChanged = true;
    SessionStep(QStringLiteral("DecodeToday"));
    DecodeToday();
    SessionStep(QStringLiteral("ResetDocuments"));
    ClearCategoryNames();
    ResetArticleData(false);
    ResetBillState();
    ResetBookState();
    ResetRebarState();
    ResetWorksData();
    ResetWorksDataFileState();
}

bool EnsureWorkingFolder() {
    if (ProgramFolder.isEmpty()) return false;
    const QString folder = DefaultDocFolder();
    return QFileInfo(folder).isDir() || QDir().mkpath(folder);
}

void ArmBackupTimer(bool armed) { BackupTimerArmed = armed; }

bool BackupTimerShouldRun() { return BackupTimerArmed && Settings.BackupAtTime; }

bool CheckBackupTime() {
    if (!BackupTimerArmed) return false;
    const QTime now = SessionClock().time();
    if (now < QTime(Settings.BackupHour, Settings.BackupMinute, 0)) return false;
    ArmBackupTimer(false);
    RunPeriodicBackup(BackupMode::Periodic);
    return true;
}

void EndSession() {
    const QDateTime now = SessionClock();
    qint64 runMs = 0;
    if (SessionStart.isValid()) {
        runMs = std::max<qint64>(0, SessionStart.msecsTo(now));
        TotalUseTime += double(runMs) / 86400000.0;
    }
    SessionStep(QStringLiteral("SaveLastSession"));
    SaveLastSession();
    SessionStep(QStringLiteral("WriteAccessLog"));
    const QTime length = QTime(0, 0).addMSecs(int(runMs % 86400000));
    WriteAccessLog(QStringLiteral("Fine:  [utilizzato ") + LongTimeText(length) + QStringLiteral("] ") +
                   CurrentUser);
}

}  // namespace quib
