// The saved configurations of the cost book's data analysis ("~03"): read as the window reads
// them, written back by the program's writer and read again, which must give the same file.
//
// Input: the file's bytes.
#include "fuzz_support.h"

#include "core/line_file.h"
#include "costbook/cost_analysis.h"

#include <cstdlib>

namespace quib::fuzz {

void PrepareTarget() {}

void FuzzOneInput(const QByteArray& input) {
    ClearDataFolder();
    const QString path = DataPath(QStringLiteral("Prova.~03"));
    WriteBytes(path, input);

    CostAnalysisSettings settings;
    if (!LoadCostAnalysisConfig(path, settings)) std::abort();
    // Whatever the file held, the settings stay within the window's controls.
    if (settings.grouping < 0 || settings.grouping >= GroupingCount) std::abort();
    if (settings.use < 0 || settings.use > 2 || settings.chartKind < 0 || settings.chartKind > 4) std::abort();
    if (settings.chartLabels < 0 || settings.chartLabels > 2 || settings.order < 0 || settings.order > 3) std::abort();
    if (settings.meanCount < 1 || settings.meanCount > 100 || settings.labelLength < 0) std::abort();

    const QStringList lines = CostAnalysisConfigLines(settings);
    if (lines.size() != 125) std::abort();
    if (!SaveCostAnalysisConfig(path, settings)) std::abort();
    CostAnalysisSettings again;
    if (!LoadCostAnalysisConfig(path, again)) std::abort();
    if (CostAnalysisConfigLines(again) != lines) std::abort();
}

QList<QByteArray> WriteSeeds() {
    ClearDataFolder();
    QList<QByteArray> seeds;
    seeds << ReadBytes(QStringLiteral(QUIB_TEST_DATA "/golden_cost_config.~03"));
    CostAnalysisSettings settings;
    settings.from = {1, 1, 2024};
    settings.to = {31, 12, 2024};
    const QString path = DataPath(QStringLiteral("Seme.~03"));
    SaveCostAnalysisConfig(path, settings);
    seeds << ReadBytes(path);
    // Short, with bad numbers and LF alone.
    seeds << QByteArray("1\n0\nx\n1\n\n\n1\n1\n1\n1\n1\n1\n0\n0\n0\n0\n1\n1\n-5\n99999999999\n");
    return seeds;
}

}  // namespace quib::fuzz
