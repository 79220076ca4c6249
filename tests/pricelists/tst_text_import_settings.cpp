#include "core/colours.h"
#include "core/line_file.h"
#include "core/lookups.h"
#include "core/paths.h"
#include "pricelists/text_import_options.h"
#include "pricelists/unit_conversion.h"
#include "pricelists/units.h"
#include "support/file_bytes.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"
#include "support/test_state.h"
#include "text_import_setup.h"

#include <QTest>

#include <functional>

using namespace quib;
using namespace quib::test;

namespace {

using Setup = TextImportSetup;

const QString Target = QStringLiteral("../Listino");

// The options the fixture "golden_import_changed.fpi" holds.
TextImportOptions ChangedOptions() {
    TextImportOptions o;
    o.ShortTextEnd = QStringLiteral("FINE");
    o.CodeText = QStringLiteral("-");
    o.InitialLabour = QStringLiteral("12,5");
    o.InitialSafety = QStringLiteral("3");
    o.AlphaCodeSeparator = QStringLiteral("/");
    o.MainSuffixes = {QStringLiteral(".A"), QStringLiteral("B"), QStringLiteral("ç")};
    o.FullTextToString = false;
    o.FullTextByLines = true;
    o.ReadNumericCode = true;
    o.InitNumericCode = false;
    o.LabourAsAmount = true;
    o.NumericCodeStart = 100;
    o.FullTextLines = 3;
    o.NumericCodePosition = 7;
    o.PricePosition[0] = 6;
    o.MinLength = 30;
    o.FirstLinesSkipped = 2;
    o.FullTextJoinPositions[1] = 9;
    o.MainCodeLength = 3;
    o.AlphaCodePosition2 = 8;
    o.CheckSpacing = false;
    o.SubItemLetters = true;
    o.SaveAutomatically = true;
    o.ReportRecord = true;
    o.CsvFile = true;
    o.UseUnitTable = true;
    o.CarryMainItem = true;
    o.MainBySuffix = false;
    o.JoinAlphaCode = true;
    o.Qualifier = QualifierDoubleQuote;
    o.Delimiter = 3;
    return o;
}

// The table the fixture "golden_TabConUM.Tab" is written from.
TextGrid ConversionGrid() {
    TextGrid grid;
    ResetUnitConversionTable(grid);
    grid.setCell(1, 0, QStringLiteral("mq."));
    grid.setCell(1, 1, QStringLiteral("m2"));
    grid.setCell(2, 0, QStringLiteral("ml"));
    grid.setCell(2, 1, QStringLiteral("# m"));
    grid.setCell(4, 0, QStringLiteral("cad"));
    grid.setCell(5, 0, QStringLiteral(" kg "));
    grid.setCell(5, 1, QStringLiteral("kg"));
    return grid;
}

}  // namespace

Q_DECLARE_METATYPE(TextImportOptions)

class TestTextImportSettings : public QObject {
    Q_OBJECT
private slots:
    void init() { ResetProgramState(); }

    // The settings file byte for byte from the defaults and from changed options; read back
    // into the defaults it restores every option, and the source name only for its own list.
    void goldenSettingsFile_data() {
        QTest::addColumn<TextImportOptions>("options");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("fixture");
        QTest::newRow("defaults") << TextImportOptions() << QStringLiteral("Listino.txt")
                                  << QStringLiteral("golden_import_defaults.fpi");
        QTest::newRow("changed") << ChangedOptions() << QStringLiteral("C:\\Dati\\prezzi 2024.csv")
                                 << QStringLiteral("golden_import_changed.fpi");
    }
    void goldenSettingsFile() {
        QFETCH(TextImportOptions, options);
        QFETCH(QString, source);
        QFETCH(QString, fixture);
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        const QByteArray golden = ReadFileBytes(FixturePath(fixture));
        QVERIFY(!golden.isEmpty());
        const QString path = ImportSettingsPath(QString());
        QVERIFY(WriteImportSettings(path, options, QStringLiteral(" ") + Target, source));
        QCOMPARE(ReadFileBytes(path), golden);

        // The window shows the list with a blank in front; the file keeps it without.
        TextImportOptions read;
        QString sourceName = QStringLiteral("vecchio.txt");
        QVERIFY(ReadImportSettings(path, Target, read, sourceName));
        TextImportOptions expected = options;
        expected.LabourAsPercent = !options.LabourAsAmount;
        expected.SafetyAsPercent = !options.SafetyAsAmount;
        QVERIFY(read == expected);
        QCOMPARE(sourceName, source);

        TextImportOptions other;
        sourceName = QStringLiteral("vecchio.txt");
        QVERIFY(ReadImportSettings(path, QStringLiteral("../Altro"), other, sourceName));
        QVERIFY(other == expected);
        QCOMPARE(sourceName, QStringLiteral("vecchio.txt"));
        QVERIFY(dialogs.shown.isEmpty());
    }

    void settingsPath_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");  // "@" stands for the data folder
        QTest::newRow("blank") << QStringLiteral("  ") << QStringLiteral("@ImportaPrez.fpi");
        QTest::newRow("name") << QStringLiteral("Regione") << QStringLiteral("@Regione.fpi");
        QTest::newRow("other extension") << QStringLiteral("Regione.txt") << QStringLiteral("@Regione.fpi");
        QTest::newRow("with folder") << QStringLiteral("/srv/prezzi/Regione") << QStringLiteral("/srv/prezzi/Regione.fpi");
        QTest::newRow("backslash") << QStringLiteral("sub\\Regione.fpi") << QStringLiteral("sub/Regione.fpi");
    }
    void settingsPath() {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        TempProgramFolder folder;
        QCOMPARE(ImportSettingsPath(name), QString(expected).replace(QLatin1Char('@'), ProgramFolder));
    }

    // A missing file changes nothing; bad numbers are reported once, after the whole file,
    // and the values around them are still read; numbers beyond a box's range are kept in it.
    void badSettingsFile() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        TextImportOptions o;
        QString source = QStringLiteral("a.txt");
        QVERIFY(!ReadImportSettings(folder.path(QStringLiteral("manca.fpi")), Target, o, source));
        QVERIFY(o == TextImportOptions());
        QVERIFY(dialogs.shown.isEmpty());

        QStringList lines = ImportSettingsLines(ChangedOptions(), Target, QStringLiteral("b.csv"));
        const int choices = 2 + 31 + 9 + 31;  // the first choice line
        const int integers = choices + 12 + 31;
        QCOMPARE(lines.at(choices + 4), QStringLiteral("1"));  // RadioButton5
        lines[choices + 1] = QStringLiteral("x");              // RadioButton2
        lines[integers + 6] = QStringLiteral("5000");          // SpinEdit7, a position
        lines[integers + 2] = QStringLiteral("150");           // SpinEdit3, 0 to 99
        lines[lines.size() - 32] = QStringLiteral("40");       // the delimiter index
        const QString path = folder.path(QStringLiteral("rotto.fpi"));
        QVERIFY(WriteFileBytes(path, JoinLines(lines)));
        QVERIFY(ReadImportSettings(path, Target, o, source));
        QCOMPARE(dialogs.messages(), QStringList{QStringLiteral("Errore: Dati numerici errati")});
        QVERIFY(!o.ShortTextByLines);
        QVERIFY(o.ReadNumericCode);
        QCOMPARE(o.NumericCodePosition, PositionRange.maximum);
        QCOMPARE(o.InitialWorkBody, 99);
        QCOMPARE(o.Delimiter, DelimiterTab);  // kept: no choice has that index
        QCOMPARE(o.Qualifier, QualifierDoubleQuote);
        QCOMPARE(source, QStringLiteral("b.csv"));
    }

    // The positions in use: the defaults read up to the labour share at 5.
    void maxFieldPosition_data() {
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<int>("expected");
        QTest::newRow("defaults") << Setup([](TextImportOptions&) {}) << 5;
        QTest::newRow("labour off") << Setup([](TextImportOptions& o) { o.ReadLabour = false; }) << 4;
        QTest::newRow("unticked rows don't count") << Setup([](TextImportOptions& o) {
            o.ReadLabour = false;
            o.SafetyPosition = 9;
            o.NumericCodePosition = 8;
        }) << 4;
        QTest::newRow("second code part") << Setup([](TextImportOptions& o) {
            o.JoinAlphaCode = true;
            o.AlphaCodePosition2 = 7;
        }) << 7;
        QTest::newRow("joined description") << Setup([](TextImportOptions& o) {
            o.JoinFullText = true;
            o.FullTextJoinPositions = {0, 11, 6};
        }) << 11;
        QTest::newRow("read all positions") << Setup([](TextImportOptions& o) { o.MaxPosition = 12; }) << 12;
        QTest::newRow("nothing") << Setup([](TextImportOptions& o) {
            o.ReadAlphaCode = o.ReadFullText = o.ReadUnit = o.ReadLabour = o.ReadAllPositions = false;
            o.ReadPrice = {};
        }) << 0;
    }
    void maxFieldPosition() {
        QFETCH(Setup, setup);
        QFETCH(int, expected);
        TextImportOptions o;
        setup(o);
        QCOMPARE(MaxFieldPosition(o), expected);
    }

    // "invio" shows the line-mode options and hides "Articolo su "; going back hides them
    // again while their values stay.
    void lineModeControls() {
        TextImportOptions o;
        o.SkipTrailingLines = true;
        ImportControls c = UpdateImportControls(o, QString(), QString());
        QVERIFY(!c.TrailingLines && !c.TrailingLinesCount && !c.ReadAllPositions && !c.MaxPosition);
        QVERIFY(c.ArticleRecords && !c.ArticleRecordsCount);
        QVERIFY(c.JoinFullText && !c.FullTextModes && !c.ShortTextModes);
        QVERIFY(!c.SaveSettings && !c.ShowTestFile);

        o.Delimiter = DelimiterLines;
        o.ReadShortText = true;
        c = UpdateImportControls(o, QStringLiteral("Regione"), QStringLiteral("a.txt"));
        QVERIFY(c.TrailingLines && c.TrailingLinesCount && c.ReadAllPositions && c.MaxPosition);
        QVERIFY(!c.ArticleRecords);
        QVERIFY(c.FullTextModes && c.FullTextEnd && !c.FullTextLines && !c.JoinFullText);
        QVERIFY(c.ShortTextModes && c.ShortTextEnd && !c.ShortTextLines);
        QVERIFY(c.SaveSettings && c.ShowTestFile);
        // The maximum shown below 1 becomes the positions in use.
        QCOMPARE(c.MaxPositionValue, 5);

        o.Delimiter = 1;
        c = UpdateImportControls(o, QString(), QString());
        QVERIFY(!c.TrailingLines && !c.TrailingLinesCount && c.ArticleRecords);
        QCOMPARE(o.SkipTrailingLines, true);
    }

    // With both main-item rules ticked (the defaults) "Riportare la voce principale nelle
    // sottovoci" shows neither rule; with one of them unticked the other is offered.
    void mainItemRules() {
        TextImportOptions o;
        ImportControls c = UpdateImportControls(o, QString(), QString());
        QVERIFY(!c.MainByLength && !c.MainBySuffix && !c.MainCodeContained);
        o.CarryMainItem = true;
        c = UpdateImportControls(o, QString(), QString());
        QVERIFY(!c.MainByLength && !c.MainBySuffix && !c.MainCodeContained);
        o.MainBySuffix = false;
        c = UpdateImportControls(o, QString(), QString());
        QVERIFY(c.MainByLength && !c.MainBySuffix && c.MainCodeContained);
    }

    // Each row of "Dati numerici": the position while read, the initial value while not.
    void numericRows() {
        TextImportOptions o;
        o.ReadCategory = true;
        o.UseUnitTable = true;
        o.UpdateUnitTable = true;
        ImportControls c = UpdateImportControls(o, QString(), QString());
        QVERIFY(c.CategoryPosition && !c.InitialCategory);
        QVERIFY(!c.WorkBodyPosition && c.InitialWorkBody);
        QVERIFY(c.LabourPosition && c.LabourKind && !c.InitialLabour);
        QVERIFY(!c.SafetyPosition && !c.SafetyKind && c.InitialSafety);
        QVERIFY(c.UnitTable && c.OnlyOverMaxUnit);
        o.ReadUnit = false;
        c = UpdateImportControls(o, QString(), QString());
        QVERIFY(!c.UnitPosition && !c.UnitTable);
    }

    // The table file byte for byte; read back row by row, with 30 empty rows kept below.
    void goldenConversionTable() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        QVERIFY(WriteUnitConversionTable(ConversionGrid()));
        QCOMPARE(ReadFileBytes(folder.path(QStringLiteral("TabConUM.Tab"))),
                 ReadFileBytes(FixturePath(QStringLiteral("golden_TabConUM.Tab"))));
        TextGrid grid;
        grid.resize(3, 2);
        grid.setCell(2, 1, QStringLiteral("vecchio"));
        QVERIFY(ReadUnitConversionTable(grid));
        QCOMPARE(grid.cell(0, 0), QStringLiteral("UM letta"));
        QCOMPARE(grid.cell(0, 1), QStringLiteral("UM da assegnare"));
        QCOMPARE(grid.cell(2, 1), QStringLiteral("# m"));
        QCOMPARE(grid.cell(3, 0), QStringLiteral("cad"));
        QCOMPARE(grid.cell(4, 0), QStringLiteral("kg"));
        QCOMPARE(grid.rowCount(), 4 + 1 + UnitConversionStartRows);
        // A pair cut short at the end of the file.
        QVERIFY(WriteFileBytes(folder.path(QStringLiteral("TabConUM.Tab")), "ml\r\n"));
        QVERIFY(ReadUnitConversionTable(grid));
        QCOMPARE(grid.cell(1, 0), QStringLiteral("ml"));
        QCOMPARE(grid.cell(1, 1), QString());
        QCOMPARE(grid.cell(2, 1), QString());
        // A missing file: headings only.
        QVERIFY(QFile::remove(folder.path(QStringLiteral("TabConUM.Tab"))));
        QVERIFY(!ReadUnitConversionTable(grid));
        QCOMPARE(grid.cell(1, 0), QString());
        QCOMPARE(grid.cell(0, 1), QStringLiteral("UM da assegnare"));
        QVERIFY(dialogs.shown.isEmpty());
    }

    // "mq." converts every spelling with its search key; "# m" gives "m" and adds the unit
    // read to the description; a unit the table lacks comes back as read.
    void convertUnit_data() {
        QTest::addColumn<QString>("read");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("toAdd");
        QTest::newRow("as written") << QStringLiteral("mq.") << QStringLiteral("m2") << QString();
        QTest::newRow("capitals") << QStringLiteral("MQ") << QStringLiteral("m2") << QString();
        QTest::newRow("blank inside") << QStringLiteral("m q") << QStringLiteral("m2") << QString();
        QTest::newRow("marked") << QStringLiteral("ml") << QStringLiteral("m") << QStringLiteral("ml");
        QTest::newRow("nothing to assign") << QStringLiteral("cad") << QStringLiteral("cad") << QString();
        QTest::newRow("past an empty row") << QStringLiteral("kg") << QStringLiteral("kg") << QString();
        QTest::newRow("unknown") << QStringLiteral("pz") << QStringLiteral("pz") << QString();
        QTest::newRow("blank") << QString() << QString() << QString();
    }
    void convertUnit() {
        QFETCH(QString, read);
        QFETCH(QString, expected);
        QFETCH(QString, toAdd);
        TextGrid grid = ConversionGrid();
        grid.setCell(5, 1, QStringLiteral("KG"));
        QString added;
        QCOMPARE(ConvertUnit(grid, read, false, false, added), expected);
        QCOMPARE(added, toAdd);
        // Without "Aggiorna con i valori letti" the table stays as it was.
        QCOMPARE(grid.cell(3, 0), QString());
    }

    // "Aggiorna con i valori letti": a unit the table lacks goes into the first empty row,
    // beside the matching unit of the units of measure (or blank, and highlighted); with
    // "> max UM" only units longer than 15 characters; the last row makes the grid grow.
    void updateTable() {
        TempProgramFolder folder;
        QVERIFY(WriteUnitsFile({QStringLiteral("mc"), QStringLiteral("Pz.")}));
        TextGrid grid = ConversionGrid();
        QString added;
        QCOMPARE(ConvertUnit(grid, QStringLiteral("PZ"), true, false, added), QStringLiteral("PZ"));
        QCOMPARE(grid.cell(3, 0), QStringLiteral("PZ"));
        QCOMPARE(grid.cell(3, 1), QStringLiteral("Pz."));
        UnitConverter converter(grid);
        QCOMPARE(converter.convert(QStringLiteral("pz"), true, false, added), QStringLiteral("Pz."));
        QCOMPARE(converter.convert(QStringLiteral("sacco"), true, false, added), QStringLiteral("sacco"));
        QCOMPARE(grid.cell(4, 0), QStringLiteral("cad"));  // a row without a unit to assign
        QCOMPARE(converter.convert(QStringLiteral("cad"), true, false, added), QStringLiteral("cad"));
        QCOMPARE(converter.convert(QStringLiteral("cad"), true, true, added), QStringLiteral("cad"));
        QCOMPARE(grid.cell(6, 0), QStringLiteral("sacco"));
        QCOMPARE(grid.cell(6, 1), QString());
        QCOMPARE(UnitConversionCellColours(grid, 6, 1).background, Colours.HighlightRows1);
        QCOMPARE(UnitConversionCellColours(grid, 6, 0).background, ShadeColor(Colours.HighlightRows1, -12));
        QCOMPARE(converter.convert(QStringLiteral("secchio"), true, true, added), QStringLiteral("secchio"));
        QCOMPARE(grid.cell(7, 0), QString());
        const QString longUnit = QStringLiteral("metro quadrato netto");
        QCOMPARE(converter.convert(longUnit, true, true, added), longUnit);
        QCOMPARE(grid.cell(7, 0), longUnit);

        TextGrid full;
        ResetUnitConversionTable(full);
        for (int row = 1; row < full.rowCount(); ++row) full.setCell(row, 0, QStringLiteral("u") + QString::number(row));
        QCOMPARE(ConvertUnit(full, QStringLiteral("nuova"), true, false, added), QStringLiteral("nuova"));
        QCOMPARE(full.rowCount(), UnitConversionStartRows + UnitConversionGrowRows);
        QCOMPARE(full.cell(UnitConversionStartRows, 0), QStringLiteral("nuova"));
    }

    // "#", "UM letta => da assegnare", "Aggiungi nella Tabella U.M." and the cell colours.
    void gridCommands() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        TextGrid grid = ConversionGrid();
        ToggleUnitMark(grid, 1);
        QCOMPARE(grid.cell(1, 1), QStringLiteral("# m2"));
        ToggleUnitMark(grid, 2);
        QCOMPARE(grid.cell(2, 1), QStringLiteral("m"));
        ToggleUnitMark(grid, 4);  // blank: nothing to mark
        QCOMPARE(grid.cell(4, 1), QString());
        CopyUnitReadToAssigned(grid, 2);
        QCOMPARE(grid.cell(2, 1), QStringLiteral("ml"));
        QVERIFY(AddUnitReadToUnits(grid, 4));
        QCOMPARE(grid.cell(4, 1), QStringLiteral("cad"));
        QCOMPARE(ReadUnitsFile(), QStringList{QStringLiteral("cad")});
        QVERIFY(AddUnitReadToUnits(grid, 5));  // a unit to assign is kept
        QCOMPARE(grid.cell(5, 1), QStringLiteral("kg"));
        QCOMPARE(ReadUnitsFile(), (QStringList{QStringLiteral("cad"), QStringLiteral("kg")}));
        QVERIFY(dialogs.shown.isEmpty());

        grid.setCell(1, 0, QStringLiteral("metro quadro lordo"));
        grid.setCell(1, 1, QStringLiteral("#  metro quadro lordo"));
        ConversionCellColours c = UnitConversionCellColours(grid, 1, 1);
        QCOMPARE(c.text, QColor(Qt::red));
        QCOMPARE(c.background, Colours.SelectedRows);
        c = UnitConversionCellColours(grid, 5, 0);
        QCOMPARE(c.text, QColor(Qt::black));
        QCOMPARE(c.background, ShadeColor(QColor(Qt::white), -12));
    }
};

QUIB_TEST_GUILESS_MAIN(TestTextImportSettings)
#include "tst_text_import_settings.moc"
