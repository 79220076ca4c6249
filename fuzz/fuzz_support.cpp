/*
 * Holds the libFuzzer entry points and the helpers the targets call. LLVMFuzzerInitialize sets up
 * the application object, the data folder, the dialog handler and the hooks, then either writes
 * the seeds and exits or hands over to the fuzzing run. From then on each input passes through
 * LLVMFuzzerTestOneInput, which resets the state before calling the target's FuzzOneInput. The
 * path helpers build on ProgramFolder, so they are of use only once the folder exists.
 */
#include "fuzz_support.h"

#include "accounting/hooks.h"
#include "estimating/hooks.h"
#include "prints/hooks.h"

#include "core/dialogs.h"
#include "core/paths.h"
#include "support/test_state.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace quib::fuzz {

namespace {

// Answers like a user who always takes the same button, so an input decides the path and
// no window is ever shown.
class FuzzDialogs : public DialogHandler {
public:
    bool yes = false;
    int question(const QuestionRequest&) override { return yes ? AnswerYes : AnswerNo; }
    AskTextReply askText(const AskTextRequest&) override { return {}; }
    QString chooseOpenFile(const FileDialogRequest&) override { return {}; }
    QString chooseSaveFile(const FileDialogRequest&) override { return {}; }
    QString chooseFolder(const QString&, const QString&) override { return {}; }
};

// A function-local static, because the installed handler is kept as a pointer and must live until
// the process ends.
FuzzDialogs& Dialogs() {
    static FuzzDialogs dialogs;
    return dialogs;
}

std::unique_ptr<test::TempProgramFolder>& Folder() {
    static std::unique_ptr<test::TempProgramFolder> folder;
    return folder;
}

[[noreturn]] void Fail(const char* what, const QString& path) {
    std::fprintf(stderr, "fuzz: %s %s\n", what, qPrintable(path));
    std::abort();
}

int WriteSeedFolder(const QString& folder) {
    QDir dir(folder);
    if (dir.exists() && !dir.removeRecursively()) Fail("cannot empty", folder);
    if (!QDir().mkpath(folder)) Fail("cannot create", folder);
    const QList<QByteArray> seeds = WriteSeeds();
    // The index is padded to three digits, so the eighth seed becomes seed-007.
    for (qsizetype i = 0; i < seeds.size(); ++i)
        WriteBytes(dir.filePath(QStringLiteral("seed-%1").arg(i, 3, 10, QLatin1Char('0'))), seeds.at(i));
    std::printf("%lld seeds written to %s\n", static_cast<long long>(seeds.size()), qPrintable(folder));
    return 0;
}

}  // namespace

QString DataFolder() { return ProgramFolder; }

QString DataPath(const QString& name) { return ProgramFolder + name; }

void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    // A short write counts as a failure too, since the target would then read other bytes than the
    // input gave it.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size()) Fail("cannot write", path);
}

QByteArray ReadBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void ClearDataFolder() {
    QDir dir(ProgramFolder);
    // Without Hidden and System, entryList would leave out dot files and, on Unix, broken links.
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) dir.remove(name);
    const QStringList folders = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& name : folders) QDir(dir.filePath(name)).removeRecursively();
}

void ResetState() {
    // Carried across the reset, because the folder is made once per process and has to serve every
    // input.
    const QString folder = ProgramFolder;
    test::ResetProgramState();
    ProgramFolder = folder;
    SetDialogAnswerYes(false);
}

void SetDialogAnswerYes(bool yes) { Dialogs().yes = yes; }

// An empty input gives selector 0 and an empty rest; the bytes 0x82 'A' give selector 130 and the
// rest "A".
Selected Select(const QByteArray& input) {
    Selected s;
    if (input.isEmpty()) return s;
    s.selector = static_cast<std::uint8_t>(input.at(0));
    s.rest = input.mid(1);
    return s;
}

QByteArray WithSelector(std::uint8_t selector, const QByteArray& rest) {
    return QByteArray(1, static_cast<char>(selector)) + rest;
}

// Being weak, this empty body gives way at link time to a target's own PrepareTarget.
void __attribute__((weak)) PrepareTarget() {}

}  // namespace quib::fuzz

using namespace quib::fuzz;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // Qt's file and text classes want an application object; no window is ever made.
    static int appArgc = 1;
    // QCoreApplication keeps using argc and argv after construction, so they are static like the
    // application itself.
    static char appName[] = "quib_fuzz";
    static char* appArgv[] = {appName, nullptr};
    static QCoreApplication app(appArgc, appArgv);

    // The readers' writers flush every file to the disk; in memory that costs nothing, and
    // the fuzzer runs many times faster.
    const QFileInfo memory(QStringLiteral("/dev/shm"));
    // Must come before the folder is created, since Qt looks up TMPDIR when asked for the
    // temporary path.
    if (qEnvironmentVariableIsEmpty("QUIB_FUZZ_ON_DISK") && memory.isDir() && memory.isWritable())
        qputenv("TMPDIR", "/dev/shm");
    Folder() = std::make_unique<quib::test::TempProgramFolder>();
    if (!Folder()->isValid()) Fail("cannot create a data folder in", QDir::tempPath());
    quib::InstallDialogHandler(&Dialogs());
    // The layers' routines behind the hooks of the layers below, as the program has them.
    quib::InstallEstimatingHooks();
    quib::InstallAccountingHooks();
    quib::InstallPrintsHooks();

    static const char flag[] = "--write-seeds=";
    for (int i = 1; i < *argc; ++i) {
        // sizeof counts the closing null, hence the less one: 14 characters are compared, and
        // "--write-seeds=out" leaves "out".
        if (std::strncmp((*argv)[i], flag, sizeof flag - 1) == 0) {
            ResetState();
            const int rc = WriteSeedFolder(QString::fromLocal8Bit((*argv)[i] + sizeof flag - 1));
            // Released by hand before std::exit, which ends the process before libFuzzer starts
            // its own run.
            Folder().reset();
            std::exit(rc);
        }
    }
    ResetState();
    PrepareTarget();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ResetState();
    // This constructor copies the bytes, so the target never touches libFuzzer's buffer.
    FuzzOneInput(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    return 0;
}
