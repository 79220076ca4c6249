/*
 * Holds a fixed table of amounts by work body for the open document and moves it to and from a
 * text file beside the document. The table and its total are globals shared by the functions here.
 * Loading fills the table but leaves the total at 0, so SumWorkBodyAmounts must be called before
 * the total is used.
 */
#include "pricelists/work_body_amounts.h"

#include "core/dialogs.h"
#include "core/line_file.h"
#include "core/paths.h"
#include "core/rounding.h"

#include <QFileInfo>

namespace quib {

std::array<WorkBodyAmount, WorkBodyAmountCount> WorkBodyAmounts;
double WorkBodyAmountsTotal = 0.0;

QString WorkBodyAmountsFile(const QString& documentPath) {
    return ResolveExistingPath(ChangeExt(documentPath, QStringLiteral("TbC")));
}

void ClearWorkBodyAmounts() {
    WorkBodyAmounts.fill(WorkBodyAmount{});
    WorkBodyAmountsTotal = 0.0;
}

double FindWorkBodyAmount(int workBody) {
    for (const WorkBodyAmount& entry : WorkBodyAmounts)
        if (entry.WorkBody == workBody) return entry.Amount;
    return 0.0;
}

double SumWorkBodyAmounts() {
    double total = 0.0;
    for (const WorkBodyAmount& entry : WorkBodyAmounts) {
        // An entry with an amount of 0 but a work body number does not end the table; both must be
        // zero.
        if (IsZero(entry.Amount) && entry.WorkBody == 0) break;
        total += entry.Amount;
    }
    WorkBodyAmountsTotal = total;
    return total;
}

bool LoadWorkBodyAmounts(const QString& documentPath) {
    ClearWorkBodyAmounts();
    const QString path = WorkBodyAmountsFile(documentPath);
    QStringList lines;
    if (!ReadLineFile(path, lines)) return false;
    // The 600 entries need 1200 lines. Lines past those are ignored.
    if (lines.size() < 2 * WorkBodyAmountCount) {
        ErrorBox(QStringLiteral("File incompleto: ") + path);
        return false;
    }
    bool faulty = false;
    // Read into a local table first, so a bad number anywhere leaves the shared table cleared
    // instead of half filled.
    std::array<WorkBodyAmount, WorkBodyAmountCount> read;
    for (int i = 0; i < WorkBodyAmountCount; ++i) {
        read[std::size_t(i)].Amount = ParsePlainReal(lines.at(2 * i), faulty);
        read[std::size_t(i)].WorkBody = TextToInt(lines.at(2 * i + 1), faulty);
    }
    if (faulty) {
        ReportBadNumber(true, QFileInfo(path).fileName());
        return false;
    }
    WorkBodyAmounts = read;
    return true;
}

bool SaveWorkBodyAmounts(const QString& documentPath) {
    QStringList lines;
    lines.reserve(2 * WorkBodyAmountCount);
    // Unused entries are written too, because loading refuses a file with fewer lines.
    for (const WorkBodyAmount& entry : WorkBodyAmounts)
        lines << FormatScientific(entry.Amount) << QString::number(entry.WorkBody);
    const QString path = WorkBodyAmountsFile(documentPath);
    if (!WriteLineFile(path, lines)) {
        ErrorBox(QStringLiteral("Impossibile salvare il file ") + path);
        return false;
    }
    return true;
}

}  // namespace quib
