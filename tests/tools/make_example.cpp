// Writes the example job shipped in data/Esempio into the folder given (by default that of
// the source tree), through the program's own writers.
#include "app/layer_hooks.h"
#include "support/example_job.h"
#include "support/test_state.h"

#include <QApplication>
#include <QDir>

#include <cstdio>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    quib::InstallLayerHooks();
    const QString folder =
        argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(QUIB_SHIPPED_DATA "/Esempio");
    quib::test::TempProgramFolder data;
    quib::test::ResetProgramState();
    QDir(folder).removeRecursively();
    if (!quib::test::WriteExampleJob(folder)) {
        std::fprintf(stderr, "example job not written to %s\n", qPrintable(folder));
        return 1;
    }
    std::printf("example job written to %s\n", qPrintable(folder));
    return 0;
}
