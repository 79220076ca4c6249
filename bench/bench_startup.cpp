// Starting the program until its main window is shown ("--quit-when-shown") with a list of
// 100 000 articles in both slots, against the same start with both lists empty, in the same
// run and in turn; with the peak memory of each start, whose difference is what the two
// lists cost (a start with empty lists is the program without lists). Each start runs a copy
// of the program in a folder of its own (the program keeps its data beside itself), started
// once beforehand so that no start measured is the first one.
#include "list_fixture.h"

#include "core/last_session.h"
#include "core/paths.h"
#include "core/documents.h"
#include "core/session.h"
#include "core/settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

using namespace quib;

namespace {

constexpr int Articles = 100000;

struct Start {
    double seconds = 0;
    double peakMiB = 0;
    bool clean = false;  // exit status 0
};

// One start of the program of folder, its output thrown away. The peak memory comes from
// /usr/bin/time, which starts the program from a process of its own: the peak the system
// gives for a child this process starts would count this process's own memory as well.
Start RunProgram(const QString& folder) {
    const QByteArray timer = "/usr/bin/time";
    const QByteArray format = "-f%M";
    const QByteArray output = "-o";
    const QByteArray peakFile = QFile::encodeName(folder + QStringLiteral("/peak.txt"));
    const QByteArray program = QFile::encodeName(folder + QStringLiteral("/quib"));
    const QByteArray flag = "--quit-when-shown";
    char* argv[] = {const_cast<char*>(timer.constData()),    const_cast<char*>(format.constData()),
                    const_cast<char*>(output.constData()),   const_cast<char*>(peakFile.constData()),
                    const_cast<char*>(program.constData()), const_cast<char*>(flag.constData()),
                    nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    Start start;
    const auto t0 = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, timer.constData(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return start;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return start;
    start.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    QFile peak(QString::fromLocal8Bit(peakFile));
    if (peak.open(QIODevice::ReadOnly)) start.peakMiB = peak.readAll().trimmed().toDouble() / 1024.0;  // KiB
    start.clean = WIFEXITED(status) && WEXITSTATUS(status) == 0 && start.peakMiB > 0;
    return start;
}

// A copy of the program and its data files in dir, started once, then given a generated
// list of count articles in both slots. The first-start marker is left out: it opens the
// set-up window.
bool PrepareFolder(const QString& dir, int count) {
    const QDir source(QCoreApplication::applicationDirPath());
    QDirIterator it(source.path(), QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo file(it.next());
        const QString relative = source.relativeFilePath(file.filePath());
        if (relative.startsWith(QLatin1String("bench_")) || relative == QString::fromLatin1(FirstStartMarkerName))
            continue;
        const QString target = dir + QLatin1Char('/') + relative;
        QDir().mkpath(QFileInfo(target).path());
        if (!QFile::copy(file.filePath(), target)) return false;
    }
    if (!RunProgram(dir).clean) return false;
    // The lists where the program looks for them: its working folder, when it has one.
    ProgramFolder = dir + QLatin1Char('/');
    QDir::setCurrent(dir);
    LoadSystemSettings();
    LoadLastSession();
    auto listPath = [&](const QString& name) {
        const QString inJobs = ResolveInJobsFolder(name);
        return QFileInfo(inJobs.isEmpty() ? name : inJobs).absoluteFilePath();
    };
    const QString reference = listPath(QStringLiteral("Riferimento"));
    const QString local = listPath(QStringLiteral("Locale"));
    bench::WriteGeneratedList(reference, count);
    bench::WriteGeneratedList(local, count);
    PriceListFile[1] = reference;
    PriceListFile[0] = local;
    return SaveLastSession();
}

double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void BM_StartWithTwoLists(benchmark::State& state) {
    // QUIB_KEEP_FOLDERS=<folder> prepares the two program folders there ("lists", "empty") and
    // keeps them, to time or profile the starts by other means.
    const QString keep = qEnvironmentVariable("QUIB_KEEP_FOLDERS");
    QTemporaryDir temporary;
    const QString root = keep.isEmpty() ? temporary.path() : keep;
    const QString withLists = root + QStringLiteral("/lists");
    const QString withoutLists = root + QStringLiteral("/empty");
    if (!QDir().mkpath(withLists) || !QDir().mkpath(withoutLists) || !PrepareFolder(withLists, Articles) ||
        !PrepareFolder(withoutLists, 0)) {
        state.SkipWithError("the program folders could not be prepared");
        return;
    }
    std::vector<double> lists, empty, ratio, listsPeak, emptyPeak, extra;
    for (auto _ : state) {
        const Start a = RunProgram(withLists);
        const Start b = RunProgram(withoutLists);
        if (!a.clean || !b.clean) {
            state.SkipWithError("a start did not end cleanly");
            return;
        }
        lists.push_back(a.seconds * 1000);
        empty.push_back(b.seconds * 1000);
        ratio.push_back(a.seconds / b.seconds);
        listsPeak.push_back(a.peakMiB);
        emptyPeak.push_back(b.peakMiB);
        extra.push_back(a.peakMiB - b.peakMiB);
    }
    // Medians: one start slowed by the machine must not move the figures.
    state.counters["lists_ms"] = Median(lists);
    state.counters["empty_lists_ms"] = Median(empty);
    state.counters["lists_over_empty"] = Median(ratio);
    state.counters["lists_peak_MiB"] = Median(listsPeak);
    state.counters["empty_peak_MiB"] = Median(emptyPeak);
    state.counters["two_lists_MiB"] = Median(extra);
}
BENCHMARK(BM_StartWithTwoLists)->Unit(benchmark::kMillisecond)->Iterations(9);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
