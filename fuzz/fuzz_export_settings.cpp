// The export settings file (".fpe"): read by the program's reader, written back, read and
// written again. What the first save writes is what the program keeps: the second save must
// write the same bytes. The settings read then export a small table, which must give one
// line a row whatever the settings hold.
//
// Input: a selector byte (bit 0: the table has twelve columns instead of three; bit 1: its
// cells hold delimiters, quotes and line breaks), then the file's bytes.
#include "fuzz_support.h"

#include "core/codepage.h"
#include "core/line_file.h"
#include "printing/export_table.h"

#include <cstdio>
#include <cstdlib>

namespace quib::fuzz {

namespace {

[[noreturn]] void Broken(const char* what) {
    std::fprintf(stderr, "fuzz_export_settings: %s\n", what);
    std::abort();
}

const QString Name = QStringLiteral("Parametri");

TextGrid Table(bool wide, bool awkward) {
    const int columns = wide ? 12 : 3;
    TextGrid table(4, columns);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < columns; ++c)
            table.setCell(r, c, awkward ? QStringLiteral("a;\"b'\r\n,c|%1\t€ %2").arg(r).arg(c)
                                        : QStringLiteral("cella %1.%2").arg(r).arg(c));
    return table;
}

}  // namespace

void FuzzOneInput(const QByteArray& input) {
    const Selected in = Select(input);
    ClearDataFolder();
    ResetState();
    WriteBytes(ExportSettingsPath(Name), in.rest);
    const TextGrid table = Table(in.selector & 1, in.selector & 2);
    ExportSettings settings;
    FitExportSettings(settings, table);
    (void)LoadExportSettings(Name, settings);

    if (!SaveExportSettings(Name, settings)) Broken("the settings could not be saved");
    const QByteArray first = ReadBytes(ExportSettingsPath(Name));
    if (SplitLines(first).size() != 196) Broken("the settings file has not 196 lines");
    ExportSettings again;
    if (!LoadExportSettings(Name, again)) Broken("the saved settings could not be read");
    if (!SaveExportSettings(Name, again)) Broken("the settings could not be saved again");
    if (ReadBytes(ExportSettingsPath(Name)) != first) Broken("saved settings read back to other values");

    const QByteArray bytes = ExportFileBytes(table, settings);
    const int rows = settings.FieldNames ? table.rowCount() : table.rowCount() - table.fixedRows;
    if (!settings.RemoveEmptyRows && bytes.count("\r\n") < rows) Broken("an export row is missing");
    if (settings.Layout == 1 && SplitLines(bytes).size() != rows) Broken("a fixed-width row was split");
}

QList<QByteArray> WriteSeeds() {
    QList<QByteArray> seeds;
    const auto seed = [&](std::uint8_t selector, const ExportSettings& s) {
        ClearDataFolder();
        ResetState();
        (void)SaveExportSettings(Name, s);
        seeds << WithSelector(selector, ReadBytes(ExportSettingsPath(Name)));
    };
    seed(0, ExportSettings());
    ExportSettings fixed;
    fixed.Layout = 1;
    fixed.Fields[0] = {true, 12, QStringLiteral("destra")};
    fixed.Fields[9] = {false, 3, QStringLiteral("centrato")};
    fixed.FieldNames = false;
    seed(1, fixed);
    ExportSettings other;
    other.OutputFile = QStringLiteral("C:\\Lavori\\Città.csv");
    other.Delimiter = 11;
    other.OtherDelimiter = QStringLiteral("~|");
    other.Qualifier = 2;
    other.AllFields = false;
    other.Fields[1].Included = false;
    other.AnyLength = true;
    other.RemoveEmptyRows = true;
    seed(3, other);
    return seeds;
}

}  // namespace quib::fuzz
