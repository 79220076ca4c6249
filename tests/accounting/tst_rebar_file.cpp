/*
 * Checks the rebar schedule end to end: the diameter table, the product of a row, saving, loading,
 * sorting, and what happens with damaged or missing files. The tests work on shared program state
 * (RebarRows, RebarDiameterTable, Settings, PrintLayout, RebarEditor), so init resets it and
 * points RebarFile into a temporary folder before a test runs. Most file tests fill RebarRows or
 * write bytes to RebarScheduleFile(), call save or load, then compare rows, bytes and the messages
 * caught by the scripted dialogs. The golden fixtures fix the file format byte for byte, and the
 * line arithmetic in the damaged-file tests depends on their layout.
 */
#include "accounting/rebar_editing.h"
#include "accounting/rebar_file.h"
#include "accounting/rebar_state.h"
#include "core/documents.h"
#include "core/line_file.h"
#include "core/paths.h"
#include "core/safe_save.h"
#include "core/settings.h"
#include "printing/print_layout.h"
#include "support/file_bytes.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <memory>

using namespace quib;
using namespace quib::test;

namespace {

// Quant is stored as given, not calculated, so a test can pair a product with factors that don't
// yield it. NumProg is left alone; loading or renumbering has to set it.
RLfer Row(const QString& s, int d, int fig, double lungh, double sim, double ug, double q) {
    RLfer r;
    r.Struttura6 = s;
    r.Diametro = d;
    r.Figura = fig;
    r.Lungh = lungh;
    r.Psimili = sim;
    r.Puguali = ug;
    r.Quant = q;
    return r;
}

// The rows of golden_rebar.LdF, with the one row the writer drops (a repeated structure text
// without product).
RebarRowList GoldenRows(bool withDropped) {
    // The products agree with the factors when a zero factor is left out: 2 * 2.5 * 4 = 20, 1.2 *
    // 10 = 12 and 1 * 6.35 * 3 = 19.05. The accented text also puts non-ASCII characters through
    // the file.
    RebarRowList rows;
    rows.push_back(Row(QStringLiteral("Pilastro P1 - staffe"), 12, 3, 2.5, 2, 4, 20));
    rows.push_back(Row(QStringLiteral("Trave T1 è più"), 0, 0, 0, 0, 0, 0));
    if (withDropped) rows.push_back(Row(QStringLiteral("Trave T1 è più"), 0, 0, 0, 0, 0, 0));
    rows.push_back(Row(QString(), 8, 0, 1.2, 0, 10, 12));
    rows.push_back(Row(QStringLiteral("Trave T1 è più"), 16, 1, 6.35, 1, 3, 19.05));
    return rows;
}

// The size check comes first because the iterator over the expected rows is advanced without an
// end test. NumProg is compared with a running count from 1, not with the expected rows, which
// never had it set. A failing QCOMPARE returns from this helper only; the calling test is marked
// failed but carries on.
void CompareRows(const RebarRowList& actual, const RebarRowList& expected) {
    QCOMPARE(actual.size(), expected.size());
    auto e = expected.begin();
    int n = 0;
    for (const RLfer& a : actual) {
        QCOMPARE(a.Struttura6, e->Struttura6);
        QCOMPARE(a.Diametro, e->Diametro);
        QCOMPARE(a.Figura, e->Figura);
        QCOMPARE(a.Lungh, e->Lungh);
        QCOMPARE(a.Psimili, e->Psimili);
        QCOMPARE(a.Puguali, e->Puguali);
        QCOMPARE(a.Quant, e->Quant);
        QCOMPARE(a.NumProg, ++n);
        ++e;
    }
}

// QDir::Hidden is needed because names starting with a dot count as hidden on Unix, and the
// failed-save test looks for just such a name.
QStringList FilesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

}  // namespace

class TestRebarFile : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and again before each data row, so no row sees
    // the state left by the one before.
    void init() {
        ResetProgramState();
        folder_ = std::make_unique<TempProgramFolder>();
        dialogs_ = std::make_unique<ScriptedDialogs>();
        RebarFile = folder_->path(QStringLiteral("Ferri"));
    }
    void cleanup() {
        // The hook is global and would otherwise fire during the next test's save. Clearing it
        // here rather than in the test also covers a test that stops early on a failed check.
        SafeSaveStepHook = nullptr;
        dialogs_.reset();
        folder_.reset();
    }

    // Entry 1 is diameter 5 and entry 8 is 12, so the index is the diameter minus 4 until the
    // gaps: without 31, diameter 32 sits at 27, and without 41 as well, 42 sits at 36. Index 0 is
    // the "not found" answer.
    void defaultTable() {
        QCOMPARE(RebarDiameterTable[1].Diameter, 5);
        QCOMPARE(RebarDiameterTable[1].Weight, 0.154);
        QCOMPARE(RebarDiameterTable[27].Diameter, 32);  // no 31
        QCOMPARE(RebarDiameterTable[36].Diameter, 42);  // no 41
        QCOMPARE(RebarDiameterTable[36].Weight, 10.9);
        // An unknown diameter is silent when the flag is false, and diameter 0 is silent even when
        // it is true. Only the 41 lookup with the flag set adds a message.
        QCOMPARE(FindRebarDiameter(31, false), 0);
        QCOMPARE(FindRebarDiameter(0, true), 0);
        QVERIFY(dialogs_->shown.isEmpty());
        QCOMPARE(FindRebarDiameter(41, true), 0);
        QCOMPARE(dialogs_->messages(), QStringList{QStringLiteral("Errore: Diametro (41) inesistente in tabella")});
        QCOMPARE(GetRebarUnitWeight(41), 0.0);
        AddRebarLengthByDiameter(41, 5);
        AddRebarLengthByDiameter(12, 2.5);
        AddRebarLengthByDiameter(12, 1);
        // The sum runs over the whole array, entry 0 included, so the 5 added for the unknown
        // diameter 41 would show up wherever it landed. Only 2.5 + 1 = 3.5 may remain.
        double sum = 0;
        for (const auto& e : RebarDiameterTable) sum += e.Length;
        QCOMPARE(sum, 3.5);
        QCOMPARE(RebarDiameterTable[8].Length, 3.5);
        ClearRebarDiameterTotals();
        QCOMPARE(RebarDiameterTable[8].Length, 0.0);
    }

    void rowProduct_data() {
        QTest::addColumn<double>("sim");
        QTest::addColumn<double>("lungh");
        QTest::addColumn<double>("ug");
        QTest::addColumn<double>("product");
        QTest::newRow("three factors") << 2.0 << 2.5 << 4.0 << 20.0;
        QTest::newRow("similar parts 0 left out") << 0.0 << 2.5 << 4.0 << 10.0;
        QTest::newRow("length only") << 0.0 << 3.456 << 0.0 << 3.46;
        QTest::newRow("all zero") << 0.0 << 0.0 << 0.0 << 0.0;
        // The factor 0.00004 is left out like a zero, giving 2. Multiplied in, it would bring the
        // product down to almost nothing.
        QTest::newRow("below the tolerance counts zero") << 0.00004 << 2.0 << 0.0 << 2.0;
        // The factors become 1.00 and 1.01, and 1.00 * 1.01 * 3 = 3.03.
        QTest::newRow("factors rounded first") << 1.004 << 1.006 << 3.0 << 3.03;
    }
    void rowProduct() {
        QFETCH(double, sim);
        QFETCH(double, lungh);
        QFETCH(double, ug);
        QFETCH(double, product);
        Settings.RoundRebarNumbers = 12;
        Settings.RoundRebarLengths = 12;
        // Quant starts at -1 so that a product which was never written can't pass, not even in the
        // row expecting 0.
        RLfer row = Row(QString(), 12, 0, lungh, sim, ug, -1);
        CalcRebarRowProduct(row);
        QCOMPARE(row.Quant, product);
    }

    void writesTheGoldenFile() {
        RebarRows = GoldenRows(true);
        QVERIFY(SaveRebarSchedule());
        QCOMPARE(ReadFileBytes(RebarScheduleFile()), ReadFileBytes(FixturePath("golden_rebar.LdF")));
        // 0,154 as a blank and the 23-character form.
        QVERIFY(SplitLines(ReadFileBytes(RebarScheduleFile())).contains(QStringLiteral(" 1.54000000000000E-0001")));
        QVERIFY(dialogs_->shown.isEmpty());
    }

    void readsTheGoldenFileBackEqual() {
        QVERIFY(WriteFileBytes(RebarScheduleFile(), ReadFileBytes(FixturePath("golden_rebar.LdF"))));
        // These codes and the weight 99 differ from what the file holds, so the checks after
        // loading prove that the values came from the file.
        Settings.RoundRebarNumbers = 1;
        Settings.RoundRebarLengths = 2;
        Settings.RoundRebarWeights = 3;
        RebarDiameterTable[1].Weight = 99;
        QVERIFY(LoadRebarSchedule());
        QVERIFY(dialogs_->shown.isEmpty());
        CompareRows(RebarRows, GoldenRows(false));
        // The file's codes are now the program's.
        QCOMPARE(Settings.RoundRebarNumbers, 10);
        QCOMPARE(Settings.RoundRebarLengths, 10);
        QCOMPARE(Settings.RoundRebarWeights, 13);
        QCOMPARE(RebarDiameterTable[1].Weight, 0.154);
        // Read, write, read: the same bytes.
        QVERIFY(SaveRebarSchedule());
        QCOMPARE(ReadFileBytes(RebarScheduleFile()), ReadFileBytes(FixturePath("golden_rebar.LdF")));
    }

    void fileWithoutTheTag() {
        QVERIFY(WriteFileBytes(RebarScheduleFile(), ReadFileBytes(FixturePath("golden_rebar_untagged.LdF"))));
        // Set to a value of its own before loading, to show that a file without codes leaves the
        // setting as it is.
        Settings.RoundRebarLengths = 12;
        QVERIFY(LoadRebarSchedule());
        QVERIFY(dialogs_->shown.isEmpty());
        CompareRows(RebarRows, GoldenRows(false));
        QCOMPARE(Settings.RoundRebarLengths, 12);  // no codes in it: kept
        QCOMPARE(RebarDiameterTable[36].Diameter, 42);
    }

    void fileWithItsOwnTableAndBadNumbers() {
        QStringList lines = SplitLines(ReadFileBytes(FixturePath("golden_rebar.LdF")));
        lines[31] = QStringLiteral("7");                          // first diameter
        lines[32] = QStringLiteral("0.5");                        // any decimal real reads
        lines[103 + 4] = QStringLiteral("2,x");                   // first row's length
        QVERIFY(WriteFileBytes(RebarScheduleFile(), JoinLines(lines)));
        QVERIFY(LoadRebarSchedule());
        QCOMPARE(RebarDiameterTable[1].Diameter, 7);
        QCOMPARE(RebarDiameterTable[1].Weight, 0.5);
        QCOMPARE(RebarRows.front().Lungh, 0.0);
        // The product is read from the file, not recalculated: with the length at 0 and left out,
        // the factors would give 2 * 4 = 8.
        QCOMPARE(RebarRows.front().Quant, 20.0);
        QCOMPARE(dialogs_->messages(), QStringList{QStringLiteral("Errore: Dati numerici errati: file ") +
                                                   RebarScheduleFile() + QStringLiteral(", riga 108")});
    }

    // A file cut short (in the codes, in the table, in a row, in its last number) is said with
    // its name and the line it ends at; the whole rows are read, the cut one is not; "Salva"
    // does not write over it, "Salva" from the editor neither: the bytes stay as they were.
    void fileCutShortIsSaidAndNotSavedOver_data() {
        QTest::addColumn<int>("lines");     // whole lines kept
        QTest::addColumn<int>("cutChars");  // characters of the next line kept, without its line break
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("endsAt");    // the line the message names
        QTest::newRow("in the codes") << 2 << 0 << 0 << 2;
        QTest::newRow("in the reserved lines") << 20 << 0 << 0 << 20;
        // 40 lines hold the 31 before the table, four whole entries and the diameter of the fifth,
        // whose weight is missing. That is why entry 5 is checked for its default weight.
        QTest::newRow("in the table") << 40 << 0 << 0 << 40;
        QTest::newRow("only the tag") << 1 << 0 << 0 << 1;
        QTest::newRow("a short row") << 103 + 8 + 3 << 0 << 1 << 114;
        // The last row's product " 1.90500000000000E+0001" cut to " 1.9": read, it would be 1,9.
        QTest::newRow("in a number") << 103 + 4 * 8 - 1 << 4 << 3 << 135;
    }
    void fileCutShortIsSaidAndNotSavedOver() {
        QFETCH(int, lines);
        QFETCH(int, cutChars);
        QFETCH(int, rows);
        QFETCH(int, endsAt);
        const QStringList all = SplitLines(ReadFileBytes(FixturePath("golden_rebar.LdF")));
        // Guards the layout the data rows count on: 103 lines before the rows, then four rows of 8
        // lines.
        QCOMPARE(all.size(), 103 + 4 * 8);
        QByteArray bytes = JoinLines(all.mid(0, lines));
        if (cutChars > 0) bytes += all.at(lines).left(cutChars).toLatin1();
        QVERIFY(WriteFileBytes(RebarScheduleFile(), bytes));
        // A cut file still loads with true, unlike a missing one; the message and the later
        // refusal to save are what mark it as incomplete.
        QVERIFY(LoadRebarSchedule());
        QCOMPARE(dialogs_->messages(), QStringList{QStringLiteral("Errore: Il file ") + RebarScheduleFile() +
                                                   QStringLiteral(" è incompleto: termina alla riga ") +
                                                   QString::number(endsAt)});
        QCOMPARE(int(RebarRows.size()), rows);
        QCOMPARE(RebarDiameterTable[36].Diameter, 42);
        QCOMPARE(RebarDiameterTable[5].Weight, 0.499);  // a half entry keeps the default
        for (const RLfer& row : RebarRows) QVERIFY(row.Quant != 1.9);

        dialogs_->clear();
        QVERIFY(!SaveRebarSchedule());
        QCOMPARE(dialogs_->messages(), QStringList{QStringLiteral("Errore: Il file ") + RebarScheduleFile() +
                                                   QStringLiteral(" non è stato letto per intero: salvataggio annullato")});
        QCOMPARE(ReadFileBytes(RebarScheduleFile()), bytes);
        // The refusal comes before the backup step, so no backup file may appear either.
        QVERIFY(!QFileInfo::exists(BackupName(RebarScheduleFile())));

        // The editor's "Salva" likewise; the file read whole again is saved as usual.
        dialogs_->clear();
        ReloadRebarEditor(RebarEditor);
        RebarEditor.modified = true;
        QVERIFY(!SaveRebarEditor(RebarEditor));
        QCOMPARE(ReadFileBytes(RebarScheduleFile()), bytes);
        // Putting the whole file back on disk is followed by a fresh load, and it is after that
        // load that saving works again.
        QVERIFY(WriteFileBytes(RebarScheduleFile(), JoinLines(all)));
        dialogs_->clear();
        QVERIFY(LoadRebarSchedule());
        QVERIFY(dialogs_->messages().isEmpty());
        QVERIFY(SaveRebarSchedule());
    }

    void missingFileGivesDefaults() {
        RebarRows.push_back(Row(QStringLiteral("x"), 5, 0, 1, 1, 1, 1));
        RebarDiameterTable[1].Weight = 3;
        // Loading returns false here, yet it still empties the rows and restores the default table
        // instead of keeping the earlier state.
        QVERIFY(!LoadRebarSchedule());
        QVERIFY(RebarRows.empty());
        QCOMPARE(RebarDiameterTable[1].Weight, 0.154);
    }

    // Which rows the writer keeps.
    void savedRows_data() {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QList<double>>("products");
        QTest::addColumn<QStringList>("written");
        QTest::newRow("zero product, same text as above: dropped")
            << QStringList{"Trave", "Trave"} << QList<double>{5, 0} << QStringList{"Trave"};
        QTest::newRow("zero product, new text: a heading")
            << QStringList{"Trave", "Pilastro"} << QList<double>{5, 0} << QStringList{"Trave", "Pilastro"};
        // Both texts are empty, so the comparison can only tell that one of the two rows was kept,
        // not which.
        QTest::newRow("product within the tolerance: dropped")
            << QStringList{"", ""} << QList<double>{0.00005, 0.0001} << QStringList{""};
        QTest::newRow("first row heading") << QStringList{"Solaio"} << QList<double>{0} << QStringList{"Solaio"};
    }
    void savedRows() {
        QFETCH(QStringList, texts);
        QFETCH(QList<double>, products);
        QFETCH(QStringList, written);
        // Length 1 with the other factors at 0 would give a product of 1 if recalculated, so the
        // dropped rows depend on saving by the stored Quant.
        for (int i = 0; i < texts.size(); ++i) RebarRows.push_back(Row(texts[i], 8, 0, 1, 0, 0, products[i]));
        QVERIFY(SaveRebarSchedule());
        QVERIFY(LoadRebarSchedule());
        QStringList read;
        for (const RLfer& r : RebarRows) read << r.Struttura6;
        QCOMPARE(read, written);
    }

    void nothingToWriteDeletesTheFile() {
        RebarRows = GoldenRows(true);
        QVERIFY(SaveRebarSchedule());
        const QByteArray saved = ReadFileBytes(RebarScheduleFile());
        RebarRows.clear();
        RebarRows.push_back(Row(QString(), 8, 0, 0, 0, 0, 0));
        // The length of 2 doesn't save this row: with an empty text and a zero product there is
        // nothing to write. Saving then succeeds by removing the file, and the earlier bytes
        // remain in the backup.
        RebarRows.push_back(Row(QString(), 12, 0, 2, 0, 0, 0));
        QVERIFY(SaveRebarSchedule());
        QVERIFY(!QFileInfo::exists(RebarScheduleFile()));
        QCOMPARE(ReadFileBytes(BackupName(RebarScheduleFile())), saved);
    }

    void failedSaveLeavesTheOldFile() {
        RebarRows = GoldenRows(true);
        QVERIFY(SaveRebarSchedule());
        const QByteArray saved = ReadFileBytes(RebarScheduleFile());
        // Changes the content, so a save that got through would leave bytes different from the
        // saved copy.
        RebarRows.pop_front();
        const QString folder = folder_->path();
        // Makes the save fail midway by deleting the hidden .tmp file as soon as it has been
        // written. The name is appended directly to the folder, so path() has to end with a
        // separator.
        SafeSaveStepHook = [folder](SafeSaveStep step) {
            if (step != SafeSaveStep::NewFileWritten) return;
            for (const QString& name : FilesIn(folder))
                if (name.startsWith(QLatin1Char('.')) && name.endsWith(QStringLiteral(".tmp")))
                    QFile::remove(folder + name);
        };
        QVERIFY(!SaveRebarSchedule());
        QCOMPARE(dialogs_->messages().size(), 1);
        QVERIFY(dialogs_->messages().at(0).startsWith(QStringLiteral("Errore: Impossibile salvare il file ") +
                                                     RebarScheduleFile()));
        QCOMPARE(ReadFileBytes(RebarScheduleFile()), saved);
    }

    void sortRows_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("ascending");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("structure") << 1 << true << QStringList{"a", "b1", "b2", "c"};
        QTest::newRow("diameter, equal keys keep order") << 2 << true << QStringList{"b1", "b2", "a", "c"};
        // Equal diameters keep b1 before b2 in descending order too, so the result is not simply
        // the ascending list reversed.
        QTest::newRow("diameter descending") << 2 << false << QStringList{"c", "a", "b1", "b2"};
        QTest::newRow("length") << 3 << true << QStringList{"a", "c", "b1", "b2"};
        QTest::newRow("figure") << 5 << true << QStringList{"c", "b2", "b1", "a"};
        QTest::newRow("other key: as it was") << 9 << true << QStringList{"c", "b1", "a", "b2"};
    }
    void sortRows() {
        QFETCH(int, key);
        QFETCH(bool, ascending);
        QFETCH(QStringList, order);
        RebarRows.push_back(Row(QStringLiteral("c"), 20, 1, 2, 1, 1, 2));
        RebarRows.push_back(Row(QStringLiteral("b1"), 8, 3, 5, 1, 1, 5));
        RebarRows.push_back(Row(QStringLiteral("a"), 12, 4, 1, 1, 1, 1));
        RebarRows.push_back(Row(QStringLiteral("b2"), 8, 2, 5, 1, 1, 5));
        // Numbers the rows in insertion order first. When sorting by structure, "a" starts as 3
        // and must end as 1, which shows that sorting renumbers when NewProgressiveNumber is set.
        RenumberRebarRows();
        PrintLayout.SortAscending = ascending;
        PrintLayout.NewProgressiveNumber = true;
        SortRebarRows(key);
        QStringList got;
        for (const RLfer& r : RebarRows) got << r.Struttura6;
        QCOMPARE(got, order);
        QCOMPARE(RebarRows.front().NumProg, 1);
    }

private:
    std::unique_ptr<TempProgramFolder> folder_;
    std::unique_ptr<ScriptedDialogs> dialogs_;
};

// The .moc include has to come after the class, because a Q_OBJECT class defined in a .cpp file
// needs its generated code compiled where the full definition is visible.
QUIB_TEST_GUILESS_MAIN(TestRebarFile)
#include "tst_rebar_file.moc"
