#pragma once
// The memory of this process as Linux counts it: what is in use and the peak since the last
// reset, for benchmarks that weigh a run's memory against the size of what it reads.
#include <QByteArray>
#include <QFile>
#include <QString>

namespace quib::bench {

// A line of /proc/self/status in kB (0 where there is none).
inline double StatusKb(const char* key) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(key)) return line.mid(qsizetype(qstrlen(key))).trimmed().split(' ').first().toDouble();
    return 0;
}

// Sets the peak (VmHWM) back to the memory in use now.
inline void ResetPeakMemory() {
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly)) f.write("5");
}

}  // namespace quib::bench
