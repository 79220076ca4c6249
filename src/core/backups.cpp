#include "core/backups.h"

#include "core/codepage.h"
#include "core/dialogs.h"
#include "core/last_session.h"
#include "core/line_file.h"
#include "core/paths.h"
#include "core/session.h"
#include "core/settings.h"
#include "core/text.h"
#include "core/wait_window.h"

#include <QDir>
#include <QFileInfo>

namespace quib {

namespace {

BackupFileCopy g_copy;
// A run lets timer messages through its wait window and its questions: the timed backup must
// not start a second run inside the first.
bool g_running = false;

// Failed files named in one message at most; the rest are counted.
constexpr int kNamedFailures = 15;

QString Shown(const QString& folder) { return ToSlashes(folder); }

bool CopyOne(const QString& source, const QString& target, QString* error) {
    if (g_copy) return g_copy(source, target, error);
    return CopyFileOverwrite(source, target, error);
}

enum class FolderCopy { Done, FilesFailed, NotMade };

// Copies the files into target, made when missing (one level: a folder on a drive that is
// not there must not be made in its place).
FolderCopy CopyFolder(const QFileInfoList& files, const QString& target, bool byDate, BackupResult& result) {
    if (!QFileInfo(target).isDir() && !QDir().mkdir(target)) {
        ErrorBox(QStringLiteral("Nella creazione della directory: ") + Shown(target));
        return FolderCopy::NotMade;
    }
    QStringList failed;
    {
        WaitWindowRun wait(QStringLiteral("Copia su ") + Shown(target), true);
        const QDir into(target);
        int step = 0;
        for (const QFileInfo& file : files) {
            StepWaitWindow(++step, int(files.size()));
            if (!IsBackedUpFile(file.fileName())) continue;
            const QString copy = into.filePath(file.fileName());
            const QFileInfo copyInfo(copy);
            if (copyInfo.exists()) {
                // The data folder itself named as a backup folder: each file is its own copy.
                if (copyInfo.canonicalFilePath() == file.canonicalFilePath()) continue;
                // A folder (or anything but a file) in the copy's place: the file has no copy,
                // whatever the dates say.
                if (!copyInfo.isFile()) {
                    failed << file.fileName() +
                                  (copyInfo.isDir()
                                       ? QStringLiteral(" (nella cartella di salvataggio c'è una cartella "
                                                        "con lo stesso nome)")
                                       : QStringLiteral(
                                             " (nella cartella di salvataggio c'è un elemento con lo stesso "
                                             "nome che non è un file)"));
                    continue;
                }
                if (byDate && file.lastModified() <= copyInfo.lastModified()) continue;
            }
            QString error;
            if (CopyOne(file.filePath(), copy, &error)) {
                ++result.copied;
            } else {
                failed << (error.isEmpty()
                               ? file.fileName()
                               : file.fileName() + QStringLiteral(" (") + error + QLatin1Char(')'));
            }
        }
    }
    // The stamp tells when the folder last held a complete copy.
    if (failed.isEmpty()) {
        QString error;
        if (!WriteLineFile(QDir(target).filePath(QString::fromLatin1(BackupStampName)),
                           {BackupStampLine(SessionClock())}, &error))
            failed << QString::fromLatin1(BackupStampName) + QStringLiteral(" (") + error + QLatin1Char(')');
    }
    if (failed.isEmpty()) return FolderCopy::Done;
    result.failedFiles = failed;
    result.failedTarget = target;
    return FolderCopy::FilesFailed;
}

}  // namespace

BackupSettings SystemBackupSettings() {
    const SystemSettings& s = Settings;
    BackupSettings b;
    b.enabled = s.BackupEnabled;
    b.confirm = s.BackupConfirm;
    b.byDate = s.BackupByDate;
    b.folder3Monthly = s.BackupFolder3Monthly;
    b.folderOn = s.BackupFolderOn;
    b.days = s.BackupDays;
    b.folders = s.BackupFolders;
    return b;
}

void SetBackupFileCopy(BackupFileCopy copy) { g_copy = std::move(copy); }

QString BackupTargetFolder(const BackupSettings& settings, int index) {
    QString text = TrimBlanks(settings.folders[std::size_t(index)]);
    if (text.isEmpty()) return QString();
    if (index == 2 && settings.folder3Monthly) text += QLatin1Char('-') + MonthShortName(TodayMonth);
    return ExpandDotFolder(text);
}

bool BackupDue(qint32 lastDay, int days, const DateParts& today) {
    if (lastDay <= 100) return true;
    const DateParts last = UnpackDate(lastDay);
    if (DateToText(last).isEmpty()) return true;
    return DaysBetween(last, today) >= days;
}

bool IsBackedUpFile(const QString& fileName) {
    const qsizetype point = fileName.lastIndexOf(QLatin1Char('.'));
    if (point < 0) return false;
    const QString ext = codepage::upper(fileName.mid(point + 1).trimmed());
    if (ext.size() < 2 || ext.size() > 3) return false;
    // "LCK": the lock of the copy running now, new at each start, is nothing to keep.
    for (const char* excluded : {"EXE", "DLL", "HLP", "INF", "JPG", "LCK"})
        if (ext == QLatin1String(excluded)) return false;
    return true;
}

QString BackupStampLine(const QDateTime& when) {
    const QDate d = when.date();
    return QStringLiteral(" >>> Ultimo salvataggio >>> ") + DateToText(d.day(), d.month(), d.year()) +
           QLatin1Char(' ') + LongTimeText(when.time());
}

BackupResult RunBackup(const BackupSettings& settings, BackupMode mode) {
    BackupResult result;
    if (g_running) return result;
    if (!settings.enabled) return result;
    const QString marker = DataFilePath(QString::fromLatin1(NoBackupMarkerName));
    if (QFileInfo::exists(marker)) {
        result.nothingReason =
            QStringLiteral("Salvataggio non eseguito: è presente il file ") + Shown(marker);
        return result;
    }
    g_running = true;
    QString source = DefaultDocFolder();
    if (IsBlank(source)) source = ProgramFolder;
    // Without files to copy there is nothing to ask the user about.
    const QFileInfoList files =
        QDir(ExpandDotFolder(source)).entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    const DateParts today = TodayParts();
    const qint32 todayPacked = PackDate(today.day, today.month, today.year);

    std::array<QString, 3> targets;
    std::array<bool, 3> due{};
    for (int k = 0; k < 3; ++k) {
        targets[std::size_t(k)] = BackupTargetFolder(settings, k);
        const bool on = settings.folderOn[std::size_t(k)] && !targets[std::size_t(k)].isEmpty();
        // A backup asked for by the user is due now, whatever the dates say.
        due[std::size_t(k)] =
            on && (mode == BackupMode::Manual ||
                   BackupDue(BackupLastDay[std::size_t(k)], settings.days[std::size_t(k)], today));
    }
    bool pending = true;
    auto backUp = [&](int k) {
        const QString& target = targets[std::size_t(k)];
        if (target.isEmpty() ||
            (settings.confirm &&
             !AskYesNo(QStringLiteral(
                           "Confermi salvataggio periodico dei dati (backup - copia di sicurezza) su: ") +
                       Shown(target)))) {
            pending = false;
            result.refused = !target.isEmpty();
            return;
        }
        switch (CopyFolder(files, target, settings.byDate, result)) {
        case FolderCopy::Done:
            BackupLastDay[std::size_t(k)] = todayPacked;
            result.targets << target;
            pending = false;
            break;
        case FolderCopy::FilesFailed:
            // The next folder would fail on the same files: the user is told instead.
            pending = false;
            break;
        case FolderCopy::NotMade: break;  // the next folder is tried
        }
    };
    if (files.isEmpty()) {
        result.nothingReason = QStringLiteral("Salvataggio non eseguito: la cartella ") + Shown(source) +
                               QStringLiteral(" non contiene file");
    } else {
        for (int k : {2, 1})
            if (pending && due[std::size_t(k)]) backUp(k);
        // An interval of 0 days for folder 1 backs it up at every periodic run, whatever its switch.
        const bool everyRun = mode == BackupMode::Periodic && settings.days[0] == 0 && !result.refused &&
                              !targets[0].isEmpty() && result.failedFiles.isEmpty();
        if ((pending && due[0]) || everyRun) backUp(0);
        bool anyFolder = false;
        for (int k = 0; k < 3; ++k)
            anyFolder =
                anyFolder || (settings.folderOn[std::size_t(k)] && !targets[std::size_t(k)].isEmpty());
        if (!anyFolder)
            result.nothingReason =
                QStringLiteral("Salvataggio non eseguito: nessuna cartella di salvataggio indicata");
    }
    g_running = false;
    return result;
}

void ReportBackup(const BackupResult& result, BackupMode mode) {
    if (!result.failedFiles.isEmpty()) {
        QStringList named = result.failedFiles.mid(0, kNamedFailures);
        if (result.failedFiles.size() > kNamedFailures)
            named << QStringLiteral("... e altri ") +
                         QString::number(result.failedFiles.size() - kNamedFailures);
        ErrorBox(QStringLiteral("Salvataggio Dati non completato: impossibile copiare su ") +
                 Shown(result.failedTarget) + QStringLiteral(" i file:\n") + named.join(QLatin1Char('\n')));
        return;
    }
    if (mode != BackupMode::Manual || result.refused) return;
    if (result.done())
        InfoBox(QStringLiteral("Salvataggio Dati terminato"));
    else if (!result.nothingReason.isEmpty())
        InfoBox(result.nothingReason);
}

void RunPeriodicBackup(BackupMode mode) { ReportBackup(RunBackup(SystemBackupSettings(), mode), mode); }

}  // namespace quib
