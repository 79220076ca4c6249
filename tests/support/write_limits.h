#pragma once
// Writes made to fail in the tests the two ways a user's disk makes them fail: a limit on the
// size of a file, and a disk that fills up.
#include <QString>

#include <csignal>

#include <sys/resource.h>

namespace quib::test {

// Runs work under a file size limit: a write past it stores what lies below it and fails.
class FileSizeLimit {
public:
    explicit FileSizeLimit(qint64 bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit kept_{};
    void (*signal_)(int) = nullptr;
};

// A small disk the record files of one folder share, standing in for a full file system: a
// write that adds to a file finds room only while the folder's files leave some of the
// capacity free, and stores what fits; a write in place needs none; a file cut shorter gives
// its room back.
class SmallDisk {
public:
    // room: the bytes free from now on.
    SmallDisk(const QString& folder, qint64 room);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    // The bytes the folder's files take.
    static qint64 Used(const QString& folder);

private:
    QString folder_;
    qint64 capacity_ = 0;
};

}  // namespace quib::test
