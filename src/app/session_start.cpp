#include "app/session_start.h"

#include "accounting/accounting_state.h"
#include "accounting/economy_list.h"
#include "accounting/economy_list_browser.h"
#include "accounting/rebar_state.h"
#include "accounting/works_data_file.h"
#include "core/dates.h"
#include "core/dialogs.h"
#include "core/documents.h"
#include "core/last_session.h"
#include "core/paths.h"
#include "core/price_list_values.h"
#include "core/session.h"
#include "core/settings.h"
#include "estimating/bill_state.h"
#include "estimating/book_rows.h"
#include "pricelists/categories.h"
#include "pricelists/price_list.h"
#include "pricelists/units.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QThread>

namespace quib {

namespace {

// How old a lock that names no copy must be before it is taken over: a copy that is starting
// writes its name into the lock it has just made within this time.
constexpr qint64 kUnnamedLockAge = 2000;

// Whether the lock file can be read and names no copy (no process number): left so by a copy
// that stopped while writing it. A lock that cannot be read is another user's, and may be a
// running copy's.
bool LockNamesNoCopy(const QLockFile& lock, const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    file.close();
    qint64 pid = 0;
    QString host, application;
    return !lock.getLockInfo(&pid, &host, &application);
}

}  // namespace

bool LockDataFolder(const QString& folder, std::unique_ptr<QLockFile>& lock) {
    const QString path = QDir(folder).filePath(QString::fromLatin1(DataFolderLockName));
    lock = std::make_unique<QLockFile>(path);
    // Held for the whole run, however long: only a lock whose copy is no longer running is stale.
    lock->setStaleLockTime(0);
    QElapsedTimer waited;
    waited.start();
    int takeOvers = 0;
    for (;;) {
        if (lock->tryLock(0)) return true;
        if (lock->error() != QLockFile::LockFailedError) {
            lock.reset();
            return true;
        }
        if (!LockNamesNoCopy(*lock, path) || takeOvers >= 2) break;
        const qint64 age = QFileInfo(path).lastModified().msecsTo(QDateTime::currentDateTime());
        if (age >= kUnnamedLockAge || age < 0) {
            // As a lock left by a copy that is gone: taken over without a word.
            ++takeOvers;
            lock->removeStaleLockFile();
        } else if (waited.elapsed() > 2 * kUnnamedLockAge) {
            break;
        } else {
            QThread::msleep(50);
        }
    }
    lock.reset();
    // "No" is the default: going on is what may lose the other copy's work.
    return AskYesNoDefaultNo(QStringLiteral("Il programma è già aperto su questa cartella dati:\n") +
                             QDir::toNativeSeparators(folder) +
                             QStringLiteral("\nDue copie aperte possono sovrascrivere l'una le modifiche "
                                            "dell'altra. Continuare comunque?"));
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
    const bool firstStart = !QFileInfo::exists(DataFilePath(QString::fromLatin1(LastSessionFileName)));
    LoadLastSession();
    SessionStep(QStringLiteral("EnsureWorkingFolder"));
    if (EnsureWorkingFolder() && firstStart) CopyExampleJob();
    SessionStep(QStringLiteral("ResolveInJobsFolder"));
    // Where the data folder was before: its working folder's jobs are in the working folder.
    LoadDataFolderHistory();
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
    RecordDataFolder();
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
    ResetEconomyListState();
    ResetEconomyBrowserState();
    ResetWorksData();
    ResetWorksDataFileState();
}

}  // namespace quib
