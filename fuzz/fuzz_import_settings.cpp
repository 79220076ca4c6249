// The two files of the delimited-text import: the import settings file (".fpi") and the unit
// conversion table "TabConUM.Tab". Each is read by the program's own reader, used as the
// window and the run use it, and written back by its writer.
//
// Input: a selector byte (bit 0: which file; bits 1-2: how the table's rows are then used;
// the top bit: the answer to questions), then the file's bytes.
#include "fuzz_support.h"

#include "core/text.h"
#include "core/text_grid.h"
#include "pricelists/text_import.h"
#include "pricelists/text_import_options.h"
#include "pricelists/unit_conversion.h"
#include "pricelists/units.h"

namespace quib::fuzz {

namespace {

const QString Target = QStringLiteral("../Listino");

QString SettingsPath() { return ImportSettingsPath(QStringLiteral("Prova")); }

void ReadSettings() {
    TextImportOptions options;
    QString source = QStringLiteral("vecchio.txt");
    if (!ReadImportSettings(SettingsPath(), Target, options, source)) return;
    (void)UpdateImportControls(options, QStringLiteral("Prova"), source);
    (void)MaxFieldPosition(options);
    (void)WriteImportSettings(SettingsPath(), options, Target, source);
    // What was written reads back to the same options, its texts cleaned as they are written.
    TextImportOptions expected = options;
    for (QString* text : {&expected.ShortTextEnd, &expected.FullTextEnd, &expected.CodeText, &expected.InitialLabour,
                          &expected.InitialSafety, &expected.AlphaCodeSeparator, &expected.MainSuffixes[0],
                          &expected.MainSuffixes[1], &expected.MainSuffixes[2]})
        *text = CleanText(*text);
    expected.LabourAsPercent = !expected.LabourAsAmount;
    expected.SafetyAsPercent = !expected.SafetyAsAmount;
    TextImportOptions again;
    QString sourceAgain;
    if (!ReadImportSettings(SettingsPath(), Target, again, sourceAgain)) std::abort();
    if (!(again == expected) || sourceAgain != CleanText(source)) std::abort();
}

void ReadTable(int variant) {
    TextGrid grid;
    ResetUnitConversionTable(grid);
    (void)ReadUnitConversionTable(grid);
    const bool update = (variant & 1) != 0;
    const bool overMax = (variant & 2) != 0;
    UnitConverter converter(grid);
    // Every unit read of the table converted, and some it may lack.
    const int rows = std::min(grid.rowCount(), 64);
    for (int row = 1; row < rows; ++row) {
        QString added;
        (void)converter.convert(grid.cell(row, UnitReadColumn).trimmed(), update, overMax, added);
    }
    for (const char* unit : {"mq", "M.Q.", "metro quadrato netto di superficie", "#", "cad"}) {
        QString added;
        (void)converter.convert(QString::fromLatin1(unit), update, overMax, added);
    }
    for (int row = 1; row < std::min(grid.rowCount(), 8); ++row) {
        ToggleUnitMark(grid, row);
        (void)UnitConversionCellColours(grid, row, 0);
        (void)UnitConversionCellColours(grid, row, 1);
    }
    CopyUnitReadToAssigned(grid, 1);
    (void)AddUnitReadToUnits(grid, 2);
    (void)WriteUnitConversionTable(grid);
}

}  // namespace

void FuzzOneInput(const QByteArray& input) {
    const Selected in = Select(input);
    SetDialogAnswerYes((in.selector & 128) != 0);
    ClearDataFolder();
    if ((in.selector & 1) == 0) {
        WriteBytes(SettingsPath(), in.rest);
        ReadSettings();
    } else {
        WriteBytes(UnitConversionTablePath(), in.rest);
        ReadTable((in.selector >> 1) & 3);
    }
}

QList<QByteArray> WriteSeeds() {
    QList<QByteArray> seeds;
    ClearDataFolder();
    TextImportOptions options;
    (void)WriteImportSettings(SettingsPath(), options, Target, QStringLiteral("Listino.txt"));
    seeds << WithSelector(0, ReadBytes(SettingsPath()));
    options.CsvFile = true;
    options.Qualifier = QualifierDoubleQuote;
    options.Delimiter = 3;
    options.CarryMainItem = true;
    options.MainSuffixes = {QStringLiteral(".A"), QString(), QStringLiteral("è")};
    options.InitialLabour = QStringLiteral("12,5");
    (void)WriteImportSettings(SettingsPath(), options, Target, QStringLiteral("C:\\Dati\\prezzi.csv"));
    seeds << WithSelector(128, ReadBytes(SettingsPath()));
    TextGrid grid;
    ResetUnitConversionTable(grid);
    grid.setCell(1, 0, QStringLiteral("mq."));
    grid.setCell(1, 1, QStringLiteral("m2"));
    grid.setCell(2, 0, QStringLiteral("ml"));
    grid.setCell(2, 1, QStringLiteral("# m"));
    grid.setCell(3, 0, QStringLiteral("metro quadrato lordo"));
    (void)WriteUnitConversionTable(grid);
    seeds << WithSelector(1, ReadBytes(UnitConversionTablePath()));
    seeds << WithSelector(1 | 2 | 4, ReadBytes(UnitConversionTablePath()));
    return seeds;
}

}  // namespace quib::fuzz
