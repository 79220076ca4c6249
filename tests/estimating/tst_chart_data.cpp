/*
 * Checks the chart data file, a title line followed by label and value lines, from reading and
 * writing it to copying it and splitting it into series. The reader turns the file's bytes into a
 * title and points, which LoadMultiChartData then spreads over the slots of a multi-series chart.
 * The writer is checked both by its exact bytes and by reading them back. File tests work in a
 * temporary program folder, and the file and message dialogs are answered from queues that must be
 * filled before the call that opens them.
 */
#include "core/codepage.h"
#include "core/dialogs.h"
#include "core/documents.h"
#include "core/line_file.h"
#include "core/paths.h"
#include "core/rounding.h"
#include "estimating/chart_data.h"
#include "support/file_bytes.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

#include <cmath>

// Has to stand at global scope, outside any namespace. It lets lists of ChartPoint serve as a
// column of test data.
Q_DECLARE_METATYPE(quib::ChartPoint)

using namespace quib;
using namespace quib::test;

namespace {

QList<ChartPoint> Points(std::initializer_list<std::pair<const char*, double>> list) {
    QList<ChartPoint> points;
    for (const auto& [label, value] : list) points.append(ChartPoint{QString::fromUtf8(label), value});
    return points;
}

// Goes through the program's own JoinLines, so that the expected bytes get the line ends and
// encoding of its line files.
QByteArray Lines(std::initializer_list<const char*> lines) {
    QStringList list;
    for (const char* line : lines) list << QString::fromUtf8(line);
    return JoinLines(list);
}

}  // namespace

class TestChartData : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test and each data row, because the tests change program globals such as
    // FormulasInNumbers and CostSiteFile.
    void init() { ResetProgramState(); }

    // Reading the label/value form: titles, number texts, blanks, missing values.
    void readsTheLabelValueForm_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QList<ChartPoint>>("points");
        QTest::newRow("title only") << QByteArray("Riepilogo Categorie\r\n") << "Riepilogo Categorie"
                                    << QList<ChartPoint>();
        // 1234,56 rounds to 1235, -0,4 to 0 and -7,6 to -8. Both the point and the blank are
        // accepted between groups of thousands.
        QTest::newRow("thousands and decimals rounded to whole numbers")
            << Lines({"T", "Scavi", "1.234,56", "Murature", "-0,4", "Tetto", "-7,6", "Blank groups", "1 000 000"})
            << "T" << Points({{"Scavi", 1235}, {"Murature", 0}, {"Tetto", -8}, {"Blank groups", 1000000}});
        // Lines holding only blanks or a tab count as blank too, and the leading blanks of a label
        // are dropped.
        QTest::newRow("blank lines between pairs are skipped")
            << Lines({"T", "", "   ", "A", "10", "", "\t", "  B con blank", "20", "", ""}) << "T"
            << Points({{"A", 10}, {"B con blank", 20}});
        // An empty label line is skipped too: its value becomes the label and the pairs shift.
        QTest::newRow("an empty label shifts the pairs")
            << Lines({"T", "A", "1", "", "2", "B", "3"}) << "T" << Points({{"A", 1}, {"2", 0}, {"3", 0}});
        // "dieci" is no number, "=2*3" would give 6 if it were evaluated as a formula, and "C" has
        // no line after it: each keeps its point, with the value 0.
        QTest::newRow("no number and a missing last value read 0")
            << Lines({"T", "A", "dieci", "B", "=2*3", "C"}) << "T" << Points({{"A", 0}, {"B", 0}, {"C", 0}});
        // The bytes e8 and e0 are è and à in the code page; as UTF-8 they would not be valid text.
        QTest::newRow("LF alone, code-page text")
            << QByteArray("Titolo \xe8\nOpere \xe0 corpo\n7\n") << QString::fromUtf8("Titolo è")
            << Points({{"Opere à corpo", 7}});
        QTest::newRow("empty file") << QByteArray() << QString() << QList<ChartPoint>();
    }
    void readsTheLabelValueForm() {
        QFETCH(QByteArray, file);
        QFETCH(QString, title);
        QFETCH(QList<ChartPoint>, points);
        TempProgramFolder folder;
        QVERIFY(WriteFileBytes(ChartDataPath(), file));
        // Typed formulas are on while the summaries show: the file is read as data all the same.
        FormulasInNumbers = true;
        ChartFileData data;
        QVERIFY(ReadChartDataFile(ChartDataPath(), data));
        // Switched off before the comparisons, since a failing one leaves the method at once.
        FormulasInNumbers = false;
        QCOMPARE(data.Title, title);
        QCOMPARE(data.Points, points);
        // 0 and -0 compare equal, so the comparison of the lists would not notice -0,4 rounded to
        // -0; only the sign bit tells them apart.
        for (const ChartPoint& p : data.Points) QVERIFY(p.Value != 0 || !std::signbit(p.Value));  // no "-0"
    }

    void aMissingFileGivesAnEmptyChart() {
        TempProgramFolder folder;
        ChartFileData data;
        // Filled beforehand so that the test can see the reader empty its result even when it
        // returns false.
        data.Title = QStringLiteral("old");
        QVERIFY(!ReadChartDataFile(ChartDataPath(), data));
        QCOMPARE(data.Title, QString());
        QVERIFY(data.Points.isEmpty());
    }

    // The multi-series use: n points per series, named after the first "." of the first label.
    void splitsPairsIntoSeries() {
        ChartFileData data;
        data.Title = QStringLiteral("Analisi 2024");
        // Pairs 1 to 12 belong to series 0, 13 to 24 to series 1 and 25 to 30 to series 2. The
        // value is the pair's position, so it shows where each pair ended up: i = 13 gives
        // "M1.Cantiere B" with 13, the first point of series 1.
        for (int i = 1; i <= 30; ++i) {
            const int series = (i - 1) / 12;
            const QString name = QStringList{"Cantiere A", "Cantiere B", "Cantiere C"}.at(series);
            data.Points.append(ChartPoint{QStringLiteral("M%1.").arg((i - 1) % 12 + 1) + name, double(i)});
        }
        MultiChartState state;
        ClearMultiChart(state);
        LoadMultiChartData(state, data, true, 12);
        QCOMPARE(state.ChartTitle, QStringLiteral("Analisi 2024"));
        // The index of the last series filled, counted from 0: 30 pairs at 12 per series need
        // three.
        QCOMPARE(state.Index, 2);
        QCOMPARE(state.Series[0].Title, QStringLiteral("Cantiere A"));
        QCOMPARE(state.Series[1].Title, QStringLiteral("Cantiere B"));
        QCOMPARE(state.Series[2].Title, QStringLiteral("Cantiere C"));
        QCOMPARE(state.Series[0].Points.size(), 12);
        QCOMPARE(state.Series[1].Points.size(), 12);
        QCOMPARE(state.Series[2].Points.size(), 12);
        QCOMPARE(state.Series[1].Points.first(), (ChartPoint{QStringLiteral("M1"), 13}));
        // The third: 6 real points, then 6 points "*" of value 0.
        QCOMPARE(state.Series[2].Points.at(5), (ChartPoint{QStringLiteral("M6"), 30}));
        for (int i = 6; i < 12; ++i) QCOMPARE(state.Series[2].Points.at(i), (ChartPoint{QStringLiteral("*"), 0}));
        // A slot that was never loaded keeps the title "-" that clearing gives it.
        QCOMPARE(state.Series[3].Title, QStringLiteral("-"));
        QVERIFY(state.Series[3].Points.isEmpty());
    }

    // "Aggiungi": each file one more series titled with its title line; the eleventh
    // replaces the first; a negative value marks its series only.
    void eachLoadFillsTheNextSeries() {
        MultiChartState state;
        ClearMultiChart(state);
        // The loads go to slots 0 to 9, then k = 10 comes round to slot 0 again. The flag passed
        // as k == 0 marks the first load, the only one that sets the chart's title.
        for (int k = 0; k < 11; ++k) {
            ChartFileData data;
            data.Title = QStringLiteral("Analisi %1").arg(k + 1);
            data.Points = Points({{"a.x", 1}, {"b", k == 3 ? -5.0 : 2.0}});
            LoadMultiChartData(state, data, k == 0, 0);
        }
        QCOMPARE(state.Index, 0);
        QCOMPARE(state.ChartTitle, QStringLiteral("Analisi 1"));
        QCOMPARE(state.Series[0].Title, QStringLiteral("Analisi 11"));
        QCOMPARE(state.Series[1].Title, QStringLiteral("Analisi 2"));
        // With n 0 the whole label is the point's.
        QCOMPARE(state.Series[0].Points.first().Label, QStringLiteral("a.x"));
        // Only the load with k = 3 had a -5. Slot 0 was filled twice, both times without a
        // negative value.
        for (int s = 0; s < MultiChartSeriesCount; ++s) QCOMPARE(state.Series[std::size_t(s)].HasNegative, s == 3);
        ClearMultiChart(state);
        // -1 means that no slot is filled, so the next load starts at slot 0.
        QCOMPARE(state.Index, -1);
        QCOMPARE(state.Series[0].Title, QStringLiteral("-"));
        QCOMPARE(state.ChartTitle, QStringLiteral("Analisi 1"));  // "Azzera" keeps the title
    }

    // The two halves that the splitting into series relies on. Without a "." both functions return
    // the whole label, so neither name is ever empty for such a label.
    void labelParts_data() {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("point");
        QTest::addColumn<QString>("series");
        QTest::newRow("point and series") << "Gen.Cantiere A" << "Gen" << "Cantiere A";
        QTest::newRow("only the first point divides") << "Gen.Cantiere A.2" << "Gen" << "Cantiere A.2";
        QTest::newRow("no point") << "Gennaio" << "Gennaio" << "Gennaio";
    }
    void labelParts() {
        QFETCH(QString, label);
        QFETCH(QString, point);
        QFETCH(QString, series);
        QCOMPARE(ChartPointLabel(label), point);
        QCOMPARE(ChartSeriesName(label), series);
    }

    // The writer never leaves a line empty and never lets a value split a line; the file is
    // replaced whole.
    void writerFillsBlanks() {
        TempProgramFolder folder;
        QVERIFY(WriteChartDataFile(QStringLiteral("Riepilogo"),
                                   {{QStringLiteral("Scavi"), QStringLiteral("1.234,56")},
                                    {QString(), QString()},
                                    {QStringLiteral("  "), QStringLiteral("3")},
                                    {QStringLiteral("a\r\nb"), QStringLiteral("4")}}));
        // An empty label becomes "*" and an empty value "0"; a label of blanks counts as empty.
        // The carriage return and the line feed each become one blank, hence the two in "a  b". An
        // empty line in the file would be skipped on reading and shift every pair after it.
        QCOMPARE(ReadFileBytes(ChartDataPath()),
                 Lines({"Riepilogo", "Scavi", "1.234,56", "*", "0", "*", "3", "a  b", "4"}));
        ChartFileData data;
        // Reading back gives four pairs again, still aligned, with 1.234,56 rounded to 1235.
        QVERIFY(ReadChartDataFile(ChartDataPath(), data));
        QCOMPARE(data.Points, Points({{"Scavi", 1235}, {"*", 0}, {"*", 3}, {"a  b", 4}}));
    }

    void aFailedWriteIsReportedAndKeepsNothingHalfWritten() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        // The data folder's file name is taken by a folder: nothing can be written there.
        QVERIFY(QDir().mkpath(ChartDataPath() + QStringLiteral("/x")));
        QVERIFY(!WriteChartDataFile(QStringLiteral("T"), {{QStringLiteral("a"), QStringLiteral("1")}}));
        // The whole list of messages is compared, so the failure must be reported exactly once, by
        // the writer itself.
        QCOMPARE(dialogs.messages(), QStringList{QStringLiteral("Errore: Impossibile scrivere il file ") + ChartDataPath()});
    }

    // ".das": saved under a name with the extension "das", asked before overwriting; "Apri"
    // copies it back over "DGrafico.Tmp".
    void saveAndOpenCopies() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        const QByteArray first = Lines({"Prima", "A", "1"});
        QVERIFY(WriteFileBytes(ChartDataPath(), first));
        const QString copy = folder.path(QStringLiteral("analisi.das"));
        // The name chosen ends in ".txt", yet the copy is expected as "analisi.das": the extension
        // is replaced, not appended.
        dialogs.saveFiles.enqueue(folder.path(QStringLiteral("analisi.txt")));
        QVERIFY(SaveChartData(ChartCopyFolder(true)));
        QCOMPARE(ReadFileBytes(copy), first);
        QCOMPARE(dialogs.fileRequests.first().title, QStringLiteral("Dati Analisi Statistica"));
        QCOMPARE(dialogs.fileRequests.first().filter, QStringLiteral("Analisi|*.das"));
        QVERIFY(dialogs.messages().isEmpty());

        // Overwriting: "No" leaves the file as it was, "Si" replaces it.
        QVERIFY(WriteFileBytes(ChartDataPath(), Lines({"Seconda", "B", "2"})));
        // The copy exists by now, so saving also asks a question; its answer has to be queued
        // along with the file name.
        dialogs.saveFiles.enqueue(copy);
        dialogs.answers.enqueue(AnswerNo);
        QVERIFY(!SaveChartData(ChartCopyFolder(true)));
        QCOMPARE(dialogs.messages(), QStringList{QStringLiteral("Confermi riscrittura ") + copy});
        // After "No" the copy still holds the first data, although the chart file already holds
        // the second.
        QCOMPARE(ReadFileBytes(copy), first);
        dialogs.saveFiles.enqueue(copy);
        dialogs.answers.enqueue(AnswerYes);
        QVERIFY(SaveChartData(ChartCopyFolder(true)));
        QCOMPARE(ReadFileBytes(copy), Lines({"Seconda", "B", "2"}));

        // "Apri" and "Aggiungi".
        QVERIFY(WriteFileBytes(copy, first));
        // Forgets the earlier requests and messages, so that first() below is the request of the
        // open dialog.
        dialogs.clear();
        // Chosen without its extension; opening must add "das" to find the copy.
        dialogs.openFiles.enqueue(StripExt(copy));
        QVERIFY(OpenChartData(ChartCopyFolder(true), QString::fromLatin1(ChartCompareTitle)));
        QCOMPARE(ReadFileBytes(ChartDataPath()), first);
        QCOMPARE(dialogs.fileRequests.first().title, QStringLiteral("Dati Analisi da confrontare"));
        // A file that is not there: reported, "DGrafico.Tmp" untouched.
        dialogs.openFiles.enqueue(folder.path(QStringLiteral("manca.das")));
        QVERIFY(!OpenChartData(ChartCopyFolder(true), QString::fromLatin1(ChartCopyTitle)));
        QCOMPARE(dialogs.messages(),
                 QStringList{QStringLiteral("Errore: Impossibile leggere il file ") + folder.path(QStringLiteral("manca.das"))});
        // The failed open must not have emptied or removed the chart file on its way.
        QCOMPARE(ReadFileBytes(ChartDataPath()), first);
        // Cancelled: nothing.
        QVERIFY(!OpenChartData(ChartCopyFolder(true), QString::fromLatin1(ChartCopyTitle)));
        // Both file queues are empty by now, which the scripted dialogs answer as a cancel: the
        // calls return false.
        QVERIFY(!SaveChartData(ChartCopyFolder(true)));
    }

    // The summaries' charts start in the data folder, the others in the cost site's folder.
    void copyFolders() {
        TempProgramFolder folder;
        QCOMPARE(ChartCopyFolder(true), ProgramFolder);
        // With no cost site file set, the folder falls back to the default one for documents.
        CostSiteFile.clear();
        QCOMPARE(ChartCopyFolder(false), DefaultDocFolder());
        CostSiteFile = QStringLiteral("/cantieri/nord/Sede");
        // The folder is the file's path up to and including the last "/", without the name "Sede".
        QCOMPARE(ChartCopyFolder(false), QStringLiteral("/cantieri/nord/"));
    }
};

QUIB_TEST_GUILESS_MAIN(TestChartData)
#include "tst_chart_data.moc"
