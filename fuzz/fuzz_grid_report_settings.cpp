// The graphic grid report's files: its settings file (".Dst") and its named configurations
// ("~16"), read by the program's readers, written by its writers and read again. Whatever the
// input, what is written must read back to the same values, so a second writing gives the
// same lines.
//
// Input: a selector byte (bit 0: a configuration rather than a settings file; bits 1-4: the
// number of columns of the report), then the file's bytes.
#include "fuzz_support.h"

#include "core/line_file.h"
#include "printing/grid_report.h"

#include <cstdlib>

namespace quib::fuzz {

void PrepareTarget() {}

void FuzzOneInput(const QByteArray& input) {
    const Selected in = Select(input);
    const QStringList lines = SplitLines(in.rest);
    if ((in.selector & 1) == 0) {
        GridReportSettings first;
        ParseGridSettingsLines(lines, first);
        const QStringList written = GridSettingsLines(first);
        GridReportSettings again;
        if (!ParseGridSettingsLines(written, again)) std::abort();
        if (GridSettingsLines(again) != written) std::abort();
        return;
    }
    const int columns = (in.selector >> 1) & 15;
    GridReportForm first;
    for (int c = 0; c < columns; ++c) first.ColumnTicks << true;
    ParseGridConfigurationLines(lines, first);
    const QStringList written = GridConfigurationLines(first);
    GridReportForm again;
    for (int c = 0; c < columns; ++c) again.ColumnTicks << false;
    if (!ParseGridConfigurationLines(written, again)) std::abort();
    if (GridConfigurationLines(again) != written) std::abort();
}

QList<QByteArray> WriteSeeds() {
    GridReportSettings s;
    s.LineSpacing = 1.25;
    s.GridFont.name = QStringLiteral("Times New Roman");
    s.Orientation = 1;
    const QByteArray settings = JoinLines(GridSettingsLines(s));
    GridReportForm form;
    form.Settings = s;
    form.ColumnTicks = {true, false, true, true};
    form.LineSpacingText = QStringLiteral(" 1,25");
    form.Title = QStringLiteral("Saldi del cantiere");
    const QByteArray configuration = JoinLines(GridConfigurationLines(form));
    QList<QByteArray> seeds;
    seeds << WithSelector(0, settings) << WithSelector(0, settings.left(60));
    seeds << WithSelector(1 | (4 << 1), configuration) << WithSelector(1 | (7 << 1), configuration.left(120));
    return seeds;
}

}  // namespace quib::fuzz
