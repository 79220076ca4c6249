// Export of report tables: fixed-width and delimited files, quoting that a csv reader reads
// back, the export settings file byte for byte, and the table of a composed document.
#include "core/codepage.h"
#include "core/line_file.h"
#include "core/paths.h"
#include "printing/export_table.h"
#include "support/file_bytes.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QTest>

using namespace quib;
using namespace quib::test;

namespace {

// A table of rows of texts; row 0 the heads.
TextGrid ExportGrid(const QList<QStringList>& rows, int fixedRows = 1) {
    int columns = 0;
    for (const QStringList& row : rows) columns = std::max(columns, int(row.size()));
    TextGrid grid(int(rows.size()), columns);
    grid.fixedRows = fixedRows;
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c) grid.setCell(r, c, rows[r][c]);
    return grid;
}

QStringList OutputLines(const QByteArray& bytes) {
    QString text = codepage::decode(bytes);
    Q_ASSERT(text.endsWith(QStringLiteral("\r\n")));
    text.chop(2);
    return text.split(QStringLiteral("\r\n"));
}

// A csv reader: fields separated by the delimiter, quoted fields with doubled quotes inside
// (line breaks allowed in them); records end with CR LF.
QList<QStringList> ReadCsv(const QString& text, QChar delimiter, QChar quote) {
    QList<QStringList> records;
    QStringList record;
    QString field;
    bool quoted = false;
    bool wasQuoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        if (quoted) {
            if (ch == quote && i + 1 < text.size() && text.at(i + 1) == quote) {
                field += quote;
                ++i;
            } else if (ch == quote) {
                quoted = false;
            } else {
                field += ch;
            }
        } else if (ch == quote && field.isEmpty() && !wasQuoted) {
            quoted = wasQuoted = true;
        } else if (ch == delimiter) {
            record << field;
            field.clear();
            wasQuoted = false;
        } else if (ch == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n')) {
            record << field;
            records << record;
            record.clear();
            field.clear();
            wasQuoted = false;
            ++i;
        } else {
            field += ch;
        }
    }
    return records;
}

}  // namespace

class TestExportTable : public QObject {
    Q_OBJECT
private slots:
    void init() { ResetProgramState(); }

    void writing_data() {
        QTest::addColumn<int>("layout");
        QTest::addColumn<int>("delimiter");
        QTest::addColumn<int>("qualifier");
        QTest::addColumn<bool>("anyLength");
        QTest::addColumn<bool>("fieldNames");
        QTest::addColumn<QStringList>("expected");
        // Fields: length 5 left, length 5 right, length 4 centred.
        QTest::newRow("fixed width") << 1 << 0 << 0 << false << true
                                     << QStringList({"Descr  Qta Um ", "abcde   12 mq ", "x       -3  m "});
        QTest::newRow("delimited, double quotes")
            << 0 << 3 << 2 << true << true
            << QStringList({"\"Descr\";\"Qta\";\"Um\";", "\"abcdefg\";\"12\";\"mq\";", "\"x\";\"-3\";\" m\";"});
        QTest::newRow("delimited, cut and aligned")
            << 0 << 1 << 0 << false << false << QStringList({"abcde,   12, mq ,", "x,   -3,  m ,"});
        QTest::newRow("csv, no qualifier: only the cell with ';' quoted")
            << 0 << 5 << 0 << true << false << QStringList({"abcdefg;12;mq;", "x;-3; m;"});
        QTest::newRow("tab, single quotes")
            << 0 << 2 << 1 << true << false << QStringList({"'abcdefg'\t'12'\t'mq'\t", "'x'\t'-3'\t' m'\t"});
    }
    void writing() {
        QFETCH(int, layout);
        QFETCH(int, delimiter);
        QFETCH(int, qualifier);
        QFETCH(bool, anyLength);
        QFETCH(bool, fieldNames);
        QFETCH(QStringList, expected);
        const TextGrid table = ExportGrid({{"Descr", "Qta", "Um"}, {"abcdefg", "12", "mq"}, {"x", "-3", " m"}});
        ExportSettings s;
        s.Layout = layout;
        s.Delimiter = delimiter;
        s.Qualifier = qualifier;
        s.AnyLength = anyLength;
        s.FieldNames = fieldNames;
        s.Fields[0] = {true, 5, QStringLiteral("sinistra")};
        s.Fields[1] = {true, 5, QStringLiteral("destra")};
        s.Fields[2] = {true, 4, QStringLiteral("centrato")};
        QCOMPARE(OutputLines(ExportFileBytes(table, s)), expected);
    }

    void csvQuotingOfTheSemicolonCell() {
        const TextGrid table = ExportGrid({{"a"}, {"uno"}, {"due;tre"}});
        ExportSettings s;
        s.Delimiter = ExportCsvDelimiter;
        s.Qualifier = 0;
        s.AnyLength = true;
        QCOMPARE(OutputLines(ExportFileBytes(table, s)), QStringList({"a;", "uno;", "\"due;tre\";"}));
    }

    // Fields holding the qualifier, the delimiter, a quote or a line break: a csv reader gets
    // every field back.
    void quotedFieldsReadBack_data() {
        QTest::addColumn<int>("delimiter");
        QTest::addColumn<int>("qualifier");
        QTest::newRow("';' no qualifier") << 3 << 0;
        QTest::newRow("',' double quotes") << 1 << 2;
        QTest::newRow("csv double quotes") << 5 << 2;
        QTest::newRow("tab no qualifier") << 2 << 0;
        QTest::newRow("'|' single quotes") << 9 << 1;
    }
    void quotedFieldsReadBack() {
        QFETCH(int, delimiter);
        QFETCH(int, qualifier);
        const QList<QStringList> rows = {{"Descrizione", "Nota", "Importo"},
                                         {"Tubo da 3\" in acciaio", "a; b, c", "1.234,50"},
                                         {"l'Impresa", "riga uno\r\nriga due", "x|y\tz"},
                                         {"\"", "''", ""}};
        ExportSettings s;
        s.Delimiter = delimiter;
        s.Qualifier = qualifier;
        s.AnyLength = true;
        const QString bytes = codepage::decode(ExportFileBytes(ExportGrid(rows), s));
        const QChar quote = qualifier == 1 ? QLatin1Char('\'') : QLatin1Char('"');
        QList<QStringList> read = ReadCsv(bytes, ExportDelimiterText(delimiter, QString()).at(0), quote);
        QCOMPARE(read.size(), rows.size());
        for (int r = 0; r < rows.size(); ++r) {
            QCOMPARE(read[r].size(), rows[r].size() + 1);  // every line ends with the delimiter
            QCOMPARE(read[r].last(), QString());
            read[r].removeLast();
            QCOMPARE(read[r], rows[r]);
        }
    }

    // Which rows and fields: head rows, empty rows, excluded fields, tables wider than ten
    // columns (the columns past the tenth follow the tenth's settings).
    void rowsAndFields() {
        TextGrid table = ExportGrid({{"N. Ord.", "Descrizione"}, {"Tariffa", "LAVORI"}, {"1", "Scavo"}, {" ", ""}, {"2", "Rinterro"}}, 2);
        ExportSettings s;
        s.AnyLength = true;
        s.FieldNames = false;
        s.RemoveEmptyRows = true;
        QCOMPARE(OutputLines(ExportFileBytes(table, s)), QStringList({"1;Scavo;", "2;Rinterro;"}));
        s.AllFields = false;
        s.Fields[0].Included = false;
        s.FieldNames = true;
        QCOMPARE(OutputLines(ExportFileBytes(table, s)),
                 QStringList({"Descrizione;", "LAVORI;", "Scavo;", "Rinterro;"}));

        QStringList heads, values;
        for (int c = 1; c <= 12; ++c) {
            heads << QStringLiteral("C%1").arg(c);
            values << QStringLiteral("valore%1").arg(c);
        }
        table = ExportGrid({heads, values});
        ExportSettings wide;
        wide.Layout = 1;
        FitExportSettings(wide, table);
        QCOMPARE(int(wide.Fields.size()), 12);
        wide.Fields[9] = {true, 3, QStringLiteral("destra")};
        wide.Fields[10] = {true, 9, QString()};
        TempProgramFolder folder;
        QVERIFY(SaveExportSettings(QStringLiteral("larga"), wide));
        ExportSettings read = wide;
        QVERIFY(LoadExportSettings(QStringLiteral("larga"), read));
        QCOMPARE(read.field(11), read.field(9));
        QCOMPARE(OutputLines(ExportFileBytes(table, read)).at(1),
                 QStringLiteral("valore1valore2valore3valore4valore5valore6valore7valore8valore9valvalval"));
    }

    // The settings file: a fixture read and written again byte for byte, and the values read.
    void settingsFileRoundTrip() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        const QByteArray golden = ReadFileBytes(FixturePath(QStringLiteral("golden_export.fpe")));
        QVERIFY(!golden.isEmpty());
        QVERIFY(WriteFileBytes(folder.path(QStringLiteral("Parametri.fpe")), golden));
        ExportSettings s;
        QVERIFY(LoadExportSettings(QStringLiteral("Parametri"), s));
        QCOMPARE(s.OutputFile, QStringLiteral("C:\\Lavori\\Città.csv"));
        QCOMPARE(s.OtherDelimiter, QStringLiteral("~"));
        QCOMPARE(s.Fields[0], (ExportField{true, 5, QStringLiteral("destra")}));
        QCOMPARE(s.Fields[1], (ExportField{false, 30, QStringLiteral("sinistra")}));
        QCOMPARE(s.Fields[2], (ExportField{true, 12, QStringLiteral("centrato")}));
        QCOMPARE(s.Fields[9], (ExportField{false, 8, QStringLiteral("sinistra")}));
        QVERIFY(s.FieldNames && s.RemoveEmptyRows && !s.RemoveDoubleBlanks);
        QVERIFY(s.SaveAutomatically && !s.AnyLength && !s.AllFields);
        QCOMPARE(s.Layout, 0);
        QCOMPARE(s.Delimiter, 11);
        QCOMPARE(s.Qualifier, 2);
        QVERIFY(dialogs.messages().isEmpty());

        QVERIFY(SaveExportSettings(QStringLiteral("Copia.xyz"), s));  // the extension becomes ".fpe"
        QCOMPARE(ReadFileBytes(folder.path(QStringLiteral("Copia.fpe"))), golden);
        // A blank name is "EsportaDati".
        QCOMPARE(ExportSettingsPath(QString()), folder.path(QStringLiteral("EsportaDati.fpe")));
    }

    // Inputs found by fuzzing (a selector byte, then the file): what the first save writes is
    // what every later read and save gives. An alignment of "s", a non-breaking space and a NUL
    // was once trimmed one way when read and another when written, and changed at each save.
    void fuzzedSettingsSaveAndReadBack_data() {
        QTest::addColumn<QString>("fixture");
        QTest::newRow("non-breaking space and NUL") << "fuzz_export_settings-nbsp-nul.bin";
        QTest::newRow("crash a64e66bf") << "fuzz_export_settings-crash-a64e66bf.bin";
        QTest::newRow("crash cd9df8f9") << "fuzz_export_settings-crash-cd9df8f9.bin";
    }
    void fuzzedSettingsSaveAndReadBack() {
        QFETCH(QString, fixture);
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        const QString path = folder.path(QStringLiteral("Parametri.fpe"));
        QVERIFY(WriteFileBytes(path, ReadFileBytes(FixturePath("fuzzed/" + fixture)).mid(1)));
        ExportSettings s;
        QVERIFY(LoadExportSettings(QStringLiteral("Parametri"), s));
        QVERIFY(SaveExportSettings(QStringLiteral("Parametri"), s));
        const QByteArray saved = ReadFileBytes(path);
        for (int round = 0; round < 2; ++round) {
            ExportSettings again;
            QVERIFY(LoadExportSettings(QStringLiteral("Parametri"), again));
            QVERIFY(SaveExportSettings(QStringLiteral("Parametri"), again));
            QCOMPARE(ReadFileBytes(path), saved);
        }
    }

    // A section cut short ends where its marker stands; the sections after it are read in
    // their places; a bad number is reported once.
    void settingsFileTolerance() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        QStringList lines = ExportSettingsLines(ExportSettings());
        // Section 3 (lengths) with only two values, the second unreadable.
        const qsizetype lengths = lines.indexOf(QStringLiteral("1"), 2 + 31 + 10 + 31);
        QVERIFY(lengths > 0);
        QStringList cut = lines.mid(0, lengths);
        cut << QStringLiteral("7") << QStringLiteral("sette") << QStringLiteral("#Fine#");
        QStringList rest = lines.mid(lengths + 10 + 31);
        rest[0] = QStringLiteral("0");  // field names off
        rest[rest.size() - 31 - 2] = QStringLiteral("9");  // delimiter "|"
        QVERIFY(WriteFileBytes(folder.path(QStringLiteral("corto.fpe")), JoinLines(cut + rest)));
        ExportSettings s;
        s.Fields[1].Length = 44;
        QVERIFY(LoadExportSettings(QStringLiteral("corto"), s));
        QCOMPARE(s.Fields[0].Length, 7);
        QCOMPARE(s.Fields[1].Length, 44);
        QCOMPARE(s.Fields[2].Length, 1);
        QVERIFY(!s.FieldNames);
        QCOMPARE(s.Delimiter, 9);
        QCOMPARE(dialogs.messages().size(), 1);
        QVERIFY(dialogs.messages().first().contains(QStringLiteral("Dati numerici errati")));
        // A missing file leaves the settings as they are.
        const ExportSettings before = s;
        QVERIFY(!LoadExportSettings(QStringLiteral("manca"), s));
        QVERIFY(s == before);
    }

    // The file written through a temporary file, in the data folder unless the name is a
    // path, ".txt" added; a file that can't be created is reported.
    void writeExportFile() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        const TextGrid table = ExportGrid({{"Quantità"}, {"più"}});
        ExportSettings s;
        s.AnyLength = true;
        s.OutputFile = QStringLiteral("uscita");
        QVERIFY(WriteExportFile(table, s));
        QCOMPARE(ReadFileBytes(folder.path(QStringLiteral("uscita.txt"))), QByteArray("Quantit\xE0;\r\npi\xF9;\r\n"));
        QCOMPARE(dialogs.messages(), QStringList({"Esportazione dati terminata"}));

        dialogs.clear();
        s.OutputFile = folder.path(QStringLiteral("manca/uscita.csv"));
        QVERIFY(!WriteExportFile(table, s));
        QCOMPARE(dialogs.messages().size(), 1);
        QVERIFY(dialogs.messages().first().contains(QStringLiteral("manca/uscita.csv")));
        QVERIFY(!QFile::exists(s.OutputFile));
    }

    // A composed document as the table: a column per printed column, the description after
    // the columns left of it; one row per line; the category list with its two head rows.
    void tablesOfComposedDocuments() {
        PrintLineList<RigaStCmet> lines;
        RigaStCmet line;
        line.Npag = 1;
        line.Scol[0] = QStringLiteral("1");
        line.Scol[1] = QStringLiteral("A.01");
        line.Slav = QStringLiteral("Scavo");
        line.Scol[6] = QStringLiteral("  ");
        line.Scol[8] = QStringLiteral("100,00");
        lines.append(line);
        std::array<bool, 9> printed = {true, true, false, false, false, false, true, false, true};
        const std::array<QString, 10> heads = {QStringLiteral("L  A  V  O  R  I"), "N.", "Art.", "Num", "Lung",
                                               "Larg", "H/peso", "Quant", "Prezzo", "Importo"};
        FillExportFromBillLines(lines, printed, 2, heads);
        QCOMPARE(ExportTable.columnCount(), 5);
        QCOMPARE(ExportTable.rowCount(), 2);
        QStringList row0, row1;
        for (int c = 0; c < 5; ++c) {
            row0 << ExportTable.cell(0, c);
            row1 << ExportTable.cell(1, c);
        }
        QCOMPARE(row0, QStringList({"N.", "Art.", "L  A  V  O  R  I", "Quant", "Importo"}));
        QCOMPARE(row1, QStringList({"1", "A.01", "Scavo", "", "100,00"}));

        PrintLineList<RigaStLcat> category;
        RigaStLcat c;
        c.Npag = 1;
        c.Scol1d = QStringLiteral("Scavo");
        c.Scol2a = QStringLiteral("1");
        c.Scol7b = QStringLiteral("50,00");
        category.append(c);
        FillExportFromCategoryLines(category, true);
        QCOMPARE(ExportTable.fixedRows, 2);
        QCOMPARE(ExportTable.cell(1, 6), QStringLiteral("TOTALE"));
        QCOMPARE(ExportTable.cell(0, 3), QString());
        QCOMPARE(ExportTable.cell(1, 3), QStringLiteral("Quantità"));
        QCOMPARE(ExportTable.cell(2, 0), QStringLiteral("1"));
        QCOMPARE(ExportTable.cell(2, 1), QStringLiteral("Scavo"));
        QCOMPARE(ExportTable.cell(2, 6), QStringLiteral("50,00"));

        // The grid's sizes are kept to their minimums.
        SetExportGridSize(0, 0, 0);
        QCOMPARE(ExportTable.columnCount(), 1);
        QCOMPARE(ExportTable.rowCount(), 2);
        QCOMPARE(ExportTable.fixedRows, 1);
        SetExportCell(5, 5, QStringLiteral("fuori"));
        QCOMPARE(ExportTable.cell(5, 5), QString());
    }
};

QUIB_TEST_MAIN(TestExportTable)
#include "tst_export_table.moc"
