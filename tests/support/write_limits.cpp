/*
 * Makes writes fail through process-wide state, which each constructor sets and its destructor
 * undoes: the soft file size limit with its signal, or the hook that tells how many bytes of a
 * write fit.
 */
#include "support/write_limits.h"

#include "pricelists/record_files.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace quib::test {

FileSizeLimit::FileSizeLimit(qint64 bytes) {
    getrlimit(RLIMIT_FSIZE, &kept_);
    // By default this signal ends the process; ignored, the write fails with an error instead.
    signal_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = kept_;
    // The hard limit stays, so the destructor may raise the soft one again.
    limited.rlim_cur = rlim_t(bytes);
    setrlimit(RLIMIT_FSIZE, &limited);
}

FileSizeLimit::~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &kept_);
    std::signal(SIGXFSZ, signal_);
}

qint64 SmallDisk::Used(const QString& folder) {
    qint64 used = 0;
    for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden)) used += file.size();
    return used;
}

SmallDisk::SmallDisk(const QString& folder, qint64 room)
    : folder_(QDir(folder).absolutePath()), capacity_(Used(folder) + room) {
    RecordFileRoomHook = [this](const QString& path, qint64 offset, qint64 size) -> qint64 {
        if (QFileInfo(path).absolutePath() != folder_) return size;
        const qint64 length = QFileInfo(path).size();
        // The bytes over what the file holds need room, and so does a gap before them.
        const qint64 inside = std::clamp<qint64>(length - offset, 0, size);
        const qint64 free = capacity_ - Used(folder_) - std::max<qint64>(0, offset - length);
        // With length 100, offset 90, size 30 and 5 bytes free, 10 lie inside and 15 fit.
        return inside + std::clamp<qint64>(free, 0, size - inside);
    };
}

SmallDisk::~SmallDisk() { RecordFileRoomHook = nullptr; }

}  // namespace quib::test
