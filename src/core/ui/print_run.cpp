#include "core/ui/print_run.h"

#include <QFileInfo>

namespace quib {

namespace {
ProgramPrintRun g_run;
}  // namespace

void InstallProgramPrintRun(ProgramPrintRun run) { g_run = std::move(run); }

bool RunProgramPrint(const QString& jobName, const PrintOnPrinter& print) {
    return g_run ? g_run(jobName, print) : true;
}

QString PrintJobTitle(const QString& title, const QString& documentFile) {
    const QString name = title.trimmed();
    const QString file = QFileInfo(documentFile).fileName();
    if (name.isEmpty()) return file;
    return file.isEmpty() ? name : name + QStringLiteral(" - ") + file;
}

}  // namespace quib
