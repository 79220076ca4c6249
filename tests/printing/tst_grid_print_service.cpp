// The grid-report service: the renderer remembered per report number and the switch between
// renderers, the header and footer files, the column choice handed back, the registry's
// shared choices and the last filled row.
#include "core/last_session.h"
#include "core/paths.h"
#include "printing/grid_print_service.h"
#include "printing/text_report.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QDir>
#include <QFile>
#include <QQueue>
#include <QTest>

#include <functional>

using namespace quib;
using namespace quib::test;

namespace {

TextGrid ServiceTable(const QList<QStringList>& rows) {
    int columns = 0;
    for (const QStringList& row : rows) columns = std::max(columns, int(row.size()));
    TextGrid grid(int(rows.size()), columns);
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c) grid.setCell(r, c, rows[r][c]);
    return grid;
}

// The text-report window played by the test: each showing records the report and runs the
// next step (none: the report is done).
class ScriptedTextView : public TextReportView {
public:
    ScriptedTextView() { InstallTextReportView(this); }
    ~ScriptedTextView() override { InstallTextReportView(nullptr); }
    // Returns true to ask for the report to be built again.
    QQueue<std::function<bool(QString& flags)>> steps;
    QList<QStringList> shownReports;
    int finishedShown = 0;

    bool showGridReport(const TextGrid&, int, int, QString& flags, bool) override {
        shownReports << TextReportLines;
        return steps.isEmpty() ? false : steps.dequeue()(flags);
    }
    void showFinishedReport() override { ++finishedShown; }
};

struct GraphicCall {
    int lastRow, bodyEndRow, headerMode, footerMode, orientation;
    QString settingsName, title, flags;
    QStringList headerFile, footerFile;
};

QStringList FileLines(QChar letter) {
    LoadReportMemo(letter);
    return ReportMemo;
}

}  // namespace

class TestGridPrintService : public QObject {
    Q_OBJECT

    QList<GraphicCall> graphicCalls_;
    // What the graphic renderer does when it ends: the renderer chosen next.
    QQueue<bool> graphicNext_;

    void installGraphic() {
        InstallGraphicGridRenderer([this](const TextGrid&, int lastRow, int bodyEndRow, int headerMode, int footerMode,
                                          int orientation, const QSet<int>&, QString& flags,
                                          const QString& settingsName, const QString& title) {
            graphicCalls_ << GraphicCall{lastRow,      bodyEndRow, headerMode, footerMode,         orientation,
                                         settingsName, title,      flags,      FileLines('1'), FileLines('2')};
            NextPrintTabular = graphicNext_.isEmpty() ? true : graphicNext_.dequeue();
        });
    }

private slots:
    void init() {
        ResetProgramState();
        graphicCalls_.clear();
        graphicNext_.clear();
        installGraphic();
    }
    void cleanup() { InstallGraphicGridRenderer(nullptr); }

    // Report 12 for the first time opens the graphic report; switched to the text report, the
    // choice is remembered as its twelfth letter.
    void rendererIsRememberedPerReport() {
        ScriptedTextView view;
        const TextGrid grid = ServiceTable({{"Conto", "Saldo"}, {"Cassa", "10,00"}});
        graphicNext_ << false;
        QString flags;
        PrintGrid(grid, 12, 0, 1, 0, 1, 0, {0}, flags, "Saldi", "", "");
        QCOMPARE(graphicCalls_.size(), 1);
        QCOMPARE(graphicCalls_[0].settingsName, QStringLiteral("Ds_12"));
        QCOMPARE(graphicCalls_[0].orientation, -1);
        QCOMPARE(view.shownReports.size(), 1);
        QCOMPARE(ReportRendererChoices, QStringLiteral("SSSSSSSSSSSN"));

        // The next time it opens in the text report; switching back hands over to the graphic.
        view.steps << [](QString&) {
            NextPrintTabular = true;
            return false;
        };
        PrintGrid(grid, 12, 0, 1, 0, 1, 0, {0}, flags, "Saldi", "", "");
        QCOMPARE(view.shownReports.size(), 2);
        QCOMPARE(graphicCalls_.size(), 2);
        QCOMPARE(ReportRendererChoices, QStringLiteral("SSSSSSSSSSSS"));
    }

    void rendererLetters_data() {
        QTest::addColumn<QString>("choices");
        QTest::addColumn<bool>("tabular");
        QTest::newRow("missing") << "NN" << true;
        QTest::newRow("blank") << "NN NN" << true;
        QTest::newRow("S") << "NNSNN" << true;
        QTest::newRow("s") << "NNsNN" << true;
        QTest::newRow("N") << "SSNSS" << false;
        QTest::newRow("other letter") << "SSXSS" << false;
    }
    void rendererLetters() {
        QFETCH(QString, choices);
        QFETCH(bool, tabular);
        ReportRendererChoices = choices;
        SelectReportRenderer(3);
        QCOMPARE(NextPrintTabular, tabular);
        QCOMPARE(CurrentReportNumber, 3);
    }

    void settingsName_data() {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("name");
        QTest::newRow("7") << 7 << "Ds_07";
        QTest::newRow("25") << 25 << "Ds_25";
    }
    void settingsName() {
        QFETCH(int, number);
        QFETCH(QString, name);
        SelectReportRenderer(number);
        QCOMPARE(GetReportSettingsName(), name);
    }

    // The header file holds its lines, the footer file an empty line first; both are gone
    // when the report ends. An empty footer prints nothing in the text report.
    void headerAndFooterFiles() {
        ScriptedTextView view;
        const TextGrid grid = ServiceTable({{"A"}, {"1"}});
        graphicNext_ << false;
        QString flags;
        PrintGrid(grid, 1, 0, 0, 0, 1, 0, {0}, flags, "Titolo", "riga uno|riga due", "");
        QCOMPARE(graphicCalls_[0].headerMode, 2);
        QCOMPARE(graphicCalls_[0].footerMode, 0);
        QCOMPARE(graphicCalls_[0].headerFile, (QStringList{"riga uno", "riga due"}));
        QCOMPARE(graphicCalls_[0].footerFile, (QStringList{"", ""}));
        const QStringList lines = view.shownReports.value(0);
        QCOMPARE(lines.mid(0, 4), (QStringList{" Titolo", " ", "  riga uno", "  riga due"}));
        QVERIFY(lines.last().startsWith(QStringLiteral(" _")));
        QVERIFY(!QFile::exists(NoteTempFile('1')));
        QVERIFY(!QFile::exists(NoteTempFile('2')));

        // A footer follows the table after an empty line.
        ReportRendererChoices = QStringLiteral("N");
        PrintGrid(grid, 1, 0, 0, 0, 1, 0, {0}, flags, "Titolo", "", "Totale 12,00");
        const QStringList withFooter = view.shownReports.value(1);
        QCOMPARE(withFooter.mid(withFooter.size() - 2), (QStringList{" ", "  Totale 12,00"}));
        QVERIFY(withFooter.at(2).startsWith(QStringLiteral(" _")));
    }

    void headerThatCannotBeWrittenIsReportedAndLeftOut() {
        ScriptedDialogs dialogs;
        ScriptedTextView view;
        QVERIFY(QDir().mkpath(NoteTempFile('1')));  // a folder where the file should go
        ReportRendererChoices = QStringLiteral("N");
        QString flags;
        PrintGrid(ServiceTable({{"A"}, {"1"}}), 1, 0, 0, 0, 1, 0, {0}, flags, "Titolo", "intestazione", "");
        QVERIFY(QDir().rmdir(NoteTempFile('1')));
        QCOMPARE(dialogs.messages().size(), 1);
        QVERIFY(dialogs.messages()[0].contains(QStringLiteral("Note1StGraf.tmp")));
        QVERIFY(!view.shownReports.value(0).join("").contains(QStringLiteral("intestazione")));
    }

    // A blank column choice comes back as nine "S": a twelve-column grid prints columns 0 to 8.
    void blankColumnChoice() {
        ScriptedTextView view;
        ReportRendererChoices = QStringLiteral("N");
        TextReport.MinimiseWidth = true;
        QStringList heads;
        for (int c = 0; c < 12; ++c) heads << QString(QChar('a' + c));
        QString flags;
        PrintGrid(ServiceTable({heads}), 1, 0, 11, 0, 0, 0, {}, flags, "T", "", "");
        QCOMPARE(flags, QStringLiteral("SSSSSSSSS"));
        QCOMPARE(view.shownReports.value(0).at(3), QStringLiteral("  a b c d e f g h i "));
    }

    // New parameters confirmed: the report is built again with the new column choice.
    void confirmedParametersRebuildTheReport() {
        ScriptedTextView view;
        ReportRendererChoices = QStringLiteral("N");
        TextReport.MinimiseWidth = true;
        view.steps << [](QString& flags) {
            flags = QStringLiteral("NS");
            return true;
        };
        QString flags = QStringLiteral("SS");
        PrintGrid(ServiceTable({{"uno", "due"}}), 1, 0, 1, 0, 0, 0, {}, flags, "T", "", "");
        QCOMPARE(view.shownReports.size(), 2);
        QCOMPARE(view.shownReports[0].at(3), QStringLiteral("  uno due "));
        QCOMPARE(view.shownReports[1].at(3), QStringLiteral("  due "));
        QCOMPARE(flags, QStringLiteral("NS"));
        QCOMPARE(ReportRendererChoices, QStringLiteral("N"));
    }

    void lastFilledRow_data() {
        QTest::addColumn<QList<QStringList>>("rows");
        QTest::addColumn<int>("a");
        QTest::addColumn<int>("b");
        QTest::addColumn<int>("last");
        QTest::newRow("all blank") << QList<QStringList>{{"H", "H"}, {" ", ""}, {"", "\t"}} << 0 << 1 << 0;
        QTest::newRow("last row blank") << QList<QStringList>{{"H", "H"}, {"x", ""}, {" ", " "}} << 0 << 1 << 1;
        QTest::newRow("other column") << QList<QStringList>{{"H", "H", "H"}, {"", "", "z"}} << 0 << 1 << 0;
        QTest::newRow("same column") << QList<QStringList>{{"H"}, {"a"}, {"b"}} << 0 << 0 << 2;
    }
    void lastFilledRow() {
        QFETCH(QList<QStringList>, rows);
        QFETCH(int, a);
        QFETCH(int, b);
        QFETCH(int, last);
        QCOMPARE(FindLastFilledGridRow(ServiceTable(rows), a, b), last);
    }

    void registry() {
        // The measurement book and the rebar schedule share one remembered choice.
        QCOMPARE(&ReportColumnFlags(6), &ReportColumnFlags(8));
        QCOMPARE(&ReportColumnFlags(6), &BookTableColumnKinds);
        QCOMPARE(&ReportColumnFlags(19), &ArticleListColumnKinds);
        QVERIFY(&ReportColumnFlags(3) != &ReportColumnFlags(1));
        QVERIFY(ReportColumnFlagsStored(16));
        QVERIFY(!ReportColumnFlagsStored(3));
        QCOMPARE(ReportLeftAlignedColumns(19), (QSet<int>{0, 2, 3, 4}));
        QCOMPARE(ReportLeftAlignedColumns(18), (QSet<int>{0, 1, 2, 3, 4, 5}));
        QCOMPARE(ReportTableName(3), QStringLiteral("Lista Categorie"));
        QVERIFY(ReportTableName(21).isEmpty());
    }

    void lineApi() {
        ClearReportMemo();
        AddReportMemoLine("uno");
        AddReportMemoLine("");
        QVERIFY(SaveReportMemo('1'));
        ClearReportMemo();
        LoadReportMemo('1');
        QCOMPARE(ReportMemo, (QStringList{"uno", ""}));
        QFile::remove(NoteTempFile('1'));
        LoadReportMemo('1');
        QVERIFY(ReportMemo.isEmpty());

        const TextGrid grid = ServiceTable({{"a", "b"}, {"c", "d"}});
        CopyGridToReportGrid(grid);
        QCOMPARE(ReportGrid.rowCount(), 2);
        QCOMPARE(ReportGrid.cell(1, 1), QStringLiteral("d"));

        ScriptedTextView view;
        BeginTextReport();
        AddTextReportLine("riga");
        ShowFinishedTextReport();
        QCOMPARE(view.finishedShown, 1);
    }
};

QUIB_TEST_GUILESS_MAIN(TestGridPrintService)
#include "tst_grid_print_service.moc"
