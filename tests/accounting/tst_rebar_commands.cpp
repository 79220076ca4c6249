// The rebar schedule editor's group and tool commands on the editor's state: rows copied and
// deleted by ranges, the sort, another schedule inserted, the quick edit, the copied value, the
// repeated row and the structures table.
#include "accounting/rebar_commands.h"
#include "accounting/rebar_editing.h"
#include "accounting/rebar_file.h"
#include "accounting/rebar_state.h"
#include "core/documents.h"
#include "core/grid_utils.h"
#include "core/quick_edit.h"
#include "core/rounding.h"
#include "core/settings.h"
#include "core/text.h"
#include "core/value_table.h"
#include "estimating/document_dialogs.h"
#include "estimating/row_grid.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QTest>

#include <algorithm>
#include <memory>
#include <numeric>

using namespace quib;
using namespace quib::test;

namespace {

RebarEditorState& Ed() { return RebarEditor; }

QStringList RowTexts(int row) {
    QStringList cells;
    for (int c = 1; c < RebarColumnCount; ++c) cells << Ed().grid.cell(row, c);
    return cells;
}

// Types a row as the user would: each cell confirmed with Tab.
void TypeRebarRow(int row, const QStringList& cells) {
    for (int i = 0; i < cells.size(); ++i) {
        Ed().grid.setCurrent(row, 1 + i);
        Ed().grid.setCell(row, 1 + i, cells[i]);
        RebarCellEntered(Ed(), false);
    }
}

// Five rows: structure, diameter, similar parts, length, equal bars, figure.
const QList<QStringList> kRows = {{"Trave", "12", "2", "3", "4", "7"},
                                  {"Pilastro", "8", "", "2,5", "10", "3"},
                                  {"Plinto", "16", "1", "1,2", "6", "7"},
                                  {"Cordolo", "8", "", "4", "5", "1"},
                                  {"Solaio", "10", "3", "1,5", "8", "2"}};

void TypeFixture() {
    for (int r = 0; r < kRows.size(); ++r) TypeRebarRow(r + 1, kRows[r]);
}

// The rows of the grid as they are now, 1 to count.
QList<QStringList> Snapshot(int count) {
    QList<QStringList> rows;
    for (int r = 1; r <= count; ++r) rows << RowTexts(r);
    return rows;
}

double Number(const QString& text) {
    double value = 0;
    return TryTextToFloat(text, 17, value) ? value : 0;
}

}  // namespace

class TestRebarCommands : public QObject {
    Q_OBJECT

private slots:
    void init() {
        ResetProgramState();
        folder_ = std::make_unique<TempProgramFolder>();
        dialogs_ = std::make_unique<ScriptedDialogs>();
        RebarFile = folder_->path(QStringLiteral("Ferri"));
        Settings.RoundRebarNumbers = Settings.RoundRebarLengths = Settings.RoundRebarWeights = 12;
        Ed() = RebarEditorState();
        ReloadRebarEditor(Ed());
        TypeFixture();
    }
    void cleanup() {
        SetRowRangeDialog({});
        SetSortKeyDialog({});
        SetQuickEditDialog({});
        SetValueTablePicker({});
        SetDocumentParametersDialog({});
        dialogs_.reset();
        folder_.reset();
    }

    // A copy through a buffer: rows copied onto a range that overlaps them come out as they
    // were before the copy.
    void groupCopy_data() {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<int>("target");
        QTest::newRow("after the last row (proposed)") << 2 << 3 << 6;
        QTest::newRow("target inside the range, below") << 1 << 4 << 3;
        QTest::newRow("target inside the range, above") << 3 << 5 << 2;
    }
    void groupCopy() {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(int, target);
        const QList<QStringList> before = Snapshot(12);
        QList<QStringList> expected = before;
        for (int i = 0; i <= to - from; ++i) expected[target - 1 + i] = before[from - 1 + i];
        int proposedTarget = 0;
        SetRowRangeDialog([&](RowRangeRequest& request) {
            proposedTarget = request.targetRow;
            request.firstRow = from;
            request.lastRow = to;
            request.targetRow = target;
            return true;
        });
        Ed().grid.setCurrent(from, 1);
        Ed().modified = false;
        QVERIFY(CopyRebarRowGroup(Ed()));
        QCOMPARE(proposedTarget, 6);
        QCOMPARE(Snapshot(12), expected);
        QVERIFY(Ed().modified);
    }

    void groupCopyGrowsTheGridAndRefusesBadRanges() {
        const int rows = Ed().grid.rowCount();
        QVERIFY(CopyRebarRows(Ed(), 1, 5, rows - 20));
        QVERIFY(Ed().grid.rowCount() > rows - 20 + 4 + 30);
        QCOMPARE(RowTexts(rows - 20), RowTexts(1));
        dialogs_->clear();
        QVERIFY(!CopyRebarRows(Ed(), 3, 2, 10));
        QVERIFY(!CopyRebarRows(Ed(), 1, Ed().grid.rowCount(), 10));
        QCOMPARE(dialogs_->messages(), QStringList(2, ErrorText(QStringLiteral("Intervallo errato"))));
    }

    void groupDelete() {
        SetRowRangeDialog([](RowRangeRequest& request) {
            request.firstRow = 2;
            request.lastRow = 4;
            return true;
        });
        Ed().grid.setCurrent(2, 1);
        QVERIFY(DeleteRebarRowGroup(Ed()));
        for (int r = 2; r <= 4; ++r) QCOMPARE(RowTexts(r), QStringList(9, QString()));
        QCOMPARE(RowTexts(1).first(), QStringLiteral("Trave"));
        QCOMPARE(RowTexts(5).first(), QStringLiteral("Solaio"));
        // Only d 12 (24 m) and d 10 (36 m) are left in the totals.
        QCOMPARE(Ed().totals.columnCount(), 3);
        QCOMPARE(Ed().lengthLabel, QStringLiteral("Lunghezza 60,00 m"));
        QVERIFY(!DeleteRebarRows(Ed(), 4, 3));
        QCOMPARE(dialogs_->messages().last(), ErrorText(QStringLiteral("Intervallo errato")));
    }

    // Keys 1 to 8 sort by columns 1, 2, 3, 4, 5, 7, 8, 9, ascending or descending; rows with
    // equal keys keep their order (the two d 8 rows, the two figures 7).
    void sort_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("ascending");
        static const int columns[] = {0, 1, 2, 3, 4, 5, 7, 8, 9};
        for (int key = 1; key <= 8; ++key)
            for (bool ascending : {true, false})
                QTest::addRow("key %d %s (column %d)", key, ascending ? "up" : "down", columns[key])
                    << key << ascending;
    }
    void sort() {
        QFETCH(int, key);
        QFETCH(bool, ascending);
        static const int columns[] = {0, 1, 2, 3, 4, 5, 7, 8, 9};
        const int column = columns[key];
        const QList<QStringList> before = Snapshot(5);
        QList<QStringList> expected = before;
        // Full rows, column 0 (the row number) travelling with them.
        QList<int> order(5);
        std::iota(order.begin(), order.end(), 1);
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            const QString x = Ed().grid.cell(a, column), y = Ed().grid.cell(b, column);
            if (key == 1) return ascending ? x.toUpper() < y.toUpper() : y.toUpper() < x.toUpper();
            return ascending ? Number(x) < Number(y) : Number(y) < Number(x);
        });
        for (int i = 0; i < 5; ++i) expected[i] = before[order[i] - 1];
        SetSortKeyDialog([&](int listKind, bool& up) {
            up = ascending;
            return listKind == SortListRebar ? key : -1;
        });
        QVERIFY(SortRebarEditor(Ed()));
        QCOMPARE(Snapshot(5), expected);
        QCOMPARE(Ed().grid.cell(1, 0), QString::number(order[0]));
    }

    // "&Libretto": the rows of another schedule before the current row, with its table and codes.
    void insertSchedule() {
        // The other schedule: codes 13 (three decimals), d 12 weighing 1 kg/m.
        RebarFile = folder_->path(QStringLiteral("Altro"));
        Settings.RoundRebarLengths = Settings.RoundRebarWeights = 13;
        SetDefaultRebarDiameterTable();
        RebarDiameterTable[FindRebarDiameter(12, false)].Weight = 1;
        RLfer a, b;
        a.Struttura6 = QStringLiteral("Muro");
        a.Diametro = 12, a.Lungh = 2.125, a.Puguali = 2;
        b.Struttura6 = QStringLiteral("Muro staffe");
        b.Diametro = 8, b.Lungh = 1, b.Puguali = 4;
        for (RLfer* row : {&a, &b}) CalcRebarRowProduct(*row), RebarRows.push_back(*row);
        QVERIFY(SaveRebarSchedule());
        FreeRebarRows();
        RebarFile = folder_->path(QStringLiteral("Ferri"));
        Settings.RoundRebarLengths = Settings.RoundRebarWeights = 12;
        SetDefaultRebarDiameterTable();

        const QList<QStringList> before = Snapshot(5);
        Ed().grid.setCurrent(3, 1);
        dialogs_->openFiles.enqueue(folder_->path(QStringLiteral("Altro.LdF")));
        QVERIFY(AskInsertRebarSchedule(Ed()));
        QCOMPARE(dialogs_->fileRequests.last().title, QStringLiteral("Libretto da inserire"));
        QCOMPARE(Settings.RoundRebarLengths, 13);
        QCOMPARE(GetRebarUnitWeight(12), 1.0);
        QCOMPARE(RebarFile, folder_->path(QStringLiteral("Ferri")));
        // The rows written again by the codes brought in (13: three decimals, none for a whole number).
        QCOMPARE(RowTexts(1), (QStringList{"Trave", "12", "2,00", "3", "4,00", "7", "24", "3", "24"}));
        QCOMPARE(RowTexts(2).first(), before[1].first());
        // 2,125 x 2 = 4,25 m of d 12 at 1 kg/m.
        QCOMPARE(RowTexts(3), (QStringList{"Muro", "12", "", "2,125", "2,00", "0", "4,250", "2,125", "4,250"}));
        QCOMPARE(RowTexts(4).first(), QStringLiteral("Muro staffe"));
        QCOMPARE(RowTexts(5).first(), QStringLiteral("Plinto"));
        QCOMPARE(RowTexts(7).first(), QStringLiteral("Solaio"));
        QCOMPARE(Ed().grid.cell(7, 0), QStringLiteral("7"));
        QVERIFY(Ed().modified);
    }

    // "&Mod. Rapida Dati" on "Lunghezza": every length doubled, the rows computed again.
    void quickEditOfLength() {
        SetQuickEditDialog([](const QString& title, const QString&, int kind, int lastRow) {
            if (title != QLatin1String("Lunghezza") || kind != QuickEditNumericColumn || lastRow != 5) return false;
            QuickEditRequest request;
            request.kind = QuickEditArithmeticOp;
            request.arithmetic = QuickEditMultiply;
            request.operand = 2;
            StoreQuickEditRequest(request);
            return true;
        });
        Ed().grid.setCurrent(1, RebarLengthColumn);
        QVERIFY(QuickEditRebarColumn(Ed()));
        // Trave: 2 x 6 x 4 = 48 m of d 12 (0,888 kg/m): 42,62 kg; one bar 6 x 0,888 = 5,33.
        QCOMPARE(RowTexts(1), (QStringList{"Trave", "12", "2,00", "6,00", "4,00", "7", "48,00", "5,33", "42,62"}));
        // Pilastro: 5 x 10 = 50 m of d 8 (0,395): 19,75 kg.
        QCOMPARE(RowTexts(2).mid(3), (QStringList{"5,00", "10,00", "3", "50,00", "1,98", "19,75"}));
    }

    void copyValue() {
        QVERIFY(!RebarCellClicked(Ed(), 3, RebarDiameterColumn));  // picks "16"
        QCOMPARE(Ed().copyText, QStringLiteral("16"));
        ToggleRebarCopyMode(Ed());
        QVERIFY(RebarCellClicked(Ed(), 2, RebarDiameterColumn));
        // Pilastro is now 25 m of d 16 (1,58 kg/m): 39,50 kg.
        QCOMPARE(RowTexts(2).mid(1), (QStringList{"16", "", "2,50", "10,00", "3", "25,00", "3,95", "39,50"}));
        // Any other command ends the mode.
        EndRebarCopyMode(Ed());
        QVERIFY(!RebarCellClicked(Ed(), 1, RebarStructureColumn));
        QCOMPARE(RowTexts(2).at(1), QStringLiteral("16"));
        QCOMPARE(Ed().copyText, QStringLiteral("Trave"));
    }

    void repeatLastRow() {
        Ed().grid.setCurrent(6, 1);
        ToggleRebarRepeat(Ed());
        QVERIFY(Ed().repeatMode);
        QCOMPARE(RowTexts(6), RowTexts(5));
        ToggleRebarRepeat(Ed());
        QVERIFY(!Ed().repeatMode);
    }

    // "Crea tabella Strutture" then "Tabella Strutture": the picked text replaces the structure.
    void structuresTable() {
        dialogs_->answers.enqueue(AnswerYes);
        QVERIFY(SaveRebarStructuresTable(Ed()));
        QString caption, file;
        SetValueTablePicker([&](const ValueTablePickRequest& request) {
            caption = request.caption;
            file = request.file;
            ValueTablePickReply reply;
            LoadValueTable(reply.grid, request.file, false);
            reply.picked = true;
            reply.value = reply.grid.cell(4, 0);
            return reply;
        });
        Ed().grid.setCurrent(6, RebarStructureColumn);
        Ed().modified = false;
        QVERIFY(PickRebarStructure(Ed()));
        QCOMPARE(caption, QStringLiteral("Tabella Strutture"));
        QCOMPARE(file, RebarFile + QStringLiteral(".tab"));
        QCOMPARE(Ed().grid.cell(6, RebarStructureColumn), QStringLiteral("Cordolo"));
        QVERIFY(Ed().modified);
    }

    // "Opzioni ...": new codes rewrite every row by them.
    void roundingOptions() {
        SetDocumentParametersDialog([](DocumentParametersRequest& request) {
            if (!request.rebarMode) return false;
            request.firstCode = 13;  // lengths
            return true;
        });
        QVERIFY(EditRebarRounding(Ed()));
        QCOMPARE(Settings.RoundRebarLengths, 13);
        QCOMPARE(RowTexts(2).mid(3, 1), QStringList{QStringLiteral("2,500")});
        QCOMPARE(RowTexts(5).first(), QStringLiteral("Solaio"));
    }

    // "Ottimizza larghezza colonne" names the column the spread reaches from the current one.
    void spreadCaption() {
        QCOMPARE(RebarSpreadCaption(Ed(), RebarLengthColumn), QStringLiteral("Spazia col. da \"N.\" a \"Lunghezza\""));
        QCOMPARE(RebarSpreadCaption(Ed(), RebarStructureColumn),
                 QStringLiteral("Spazia col. da \"N.\" a \"N.Ferri Ug.\""));
        QCOMPARE(RebarSpreadColumnFrom(RebarWeightColumn), int(RebarWeightColumn));
    }

private:
    std::unique_ptr<TempProgramFolder> folder_;
    std::unique_ptr<ScriptedDialogs> dialogs_;
};

QUIB_TEST_MAIN(TestRebarCommands)
#include "tst_rebar_commands.moc"
