// The graphic grid report without its window: the settings file byte for byte, settings
// inherited from the report before, the column ticks, the printed grid, sorting by number,
// date and text, inserting and deleting rows, the named configurations and the PDF name.
#include "core/config_sets.h"
#include "core/line_file.h"
#include "core/paths.h"
#include "core/settings.h"
#include "printing/grid_report.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QFile>
#include <QTest>

using namespace quib;
using namespace quib::test;

namespace {

// A file that cannot be opened gives empty bytes.
QByteArray GridReportBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A caller's grid: headings and rows of texts.
TextGrid Grid(const QList<QStringList>& rows) {
    // The first row sets the number of columns, so no later row may be longer. With no rows,
    // value(0) is an empty list and the grid is 0 by 0.
    TextGrid g(int(rows.size()), int(rows.value(0).size()));
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c) g.setCell(r, c, rows[r][c]);
    return g;
}

// These values and golden_grid_settings.Dst describe the same set-up and must change together. The
// four margins differ from one another, so two of them written in the wrong order would show up in
// the comparison.
GridReportSettings GoldenSettings() {
    GridReportSettings s;
    s.LeftMargin = 10, s.RightMargin = 11, s.TopMargin = 12, s.BottomMargin = 13;
    s.Copies = 2;
    s.LineColour = 255;
    s.LineSpacing = 1.25;
    s.BlockSpacing = 3;
    s.FontSizeDelta = -1;
    s.Orientation = 1;
    s.GridFont = {QStringLiteral("Times New Roman"), 5, 8, 16711680};
    s.HeaderFont = {QStringLiteral("Courier New"), 3, 9, 0};
    s.FooterFont = {QStringLiteral("Arial"), 2, 8, 128};
    s.FooterPrinted = true, s.HeaderPrinted = false, s.HeaderEveryPage = true, s.HeaderFrame = true;
    s.FooterFrame = false, s.GridRules = false, s.AverageWidths = true;
    s.Zoom = 4;
    s.MaxChars = 30;
    return s;
}

// Reads from row 2 down, because a report's visible grid has the column numbers in row 0 and the
// headings in row 1.
QStringList Column(const TextGrid& g, int column) {
    QStringList out;
    for (int row = 2; row < g.rowCount(); ++row) out << g.cell(row, column);
    return out;
}

}  // namespace

// The tests work on a GridReportForm, which holds the state of the report, and call the functions
// that open, change, print and close it. Dialogs are answered by ScriptedDialogs and files go to a
// temporary program folder.
class TestGridReport : public QObject {
    Q_OBJECT
private slots:
    void init() {
        ResetProgramState();
        // A report without a settings file takes over the set-up of the one before. Without this
        // reset, margins left by another test would reach openAndClose, which expects the
        // defaults.
        GridPrintSettings = GridReportSettings();
        NextPrintTabular = true;
    }

    void settingsFileGolden() {
        ScriptedDialogs dialogs;
        TempProgramFolder folder;
        QVERIFY(WriteGridPrintSettings(QStringLiteral("Ds_07"), GoldenSettings()));
        QCOMPARE(GridReportBytes(folder.path(QStringLiteral("Ds_07.Dst"))), GridReportBytes(FixturePath(QStringLiteral("golden_grid_settings.Dst"))));
        // The fixture is copied as Default.Dst because a blank settings name, as in the read
        // below, stands for that file.
        QVERIFY(QFile::copy(FixturePath(QStringLiteral("golden_grid_settings.Dst")), folder.path(QStringLiteral("Default.Dst"))));
        GridReportSettings read;
        ReadGridPrintSettings(QStringLiteral("  "), read);
        QVERIFY(read == GoldenSettings());
        QVERIFY(dialogs.messages().isEmpty());
    }

    void settingsFileFaults() {
        ScriptedDialogs dialogs;
        TempProgramFolder folder;
        // Missing: nothing changes, nothing said.
        GridReportSettings s = GoldenSettings();
        ReadGridPrintSettings(QStringLiteral("Ds_03"), s);
        QVERIFY(s == GoldenSettings());
        QVERIFY(dialogs.messages().isEmpty());
        // A bad number reads 0 and is reported once with the file; an empty font name is Arial;
        // the zoom is clamped.
        QStringList lines = GridSettingsLines(GoldenSettings());
        lines[1] = QStringLiteral("x7");
        lines[11] = QString();
        lines[30] = QStringLiteral("25");
        QVERIFY(WriteLineFile(folder.path(QStringLiteral("Ds_03.Dst")), lines));
        ReadGridPrintSettings(QStringLiteral("Ds_03"), s);
        // The margin was 10 before the read: a bad number replaces it with 0, whereas a missing
        // file left it alone.
        QCOMPARE(s.LeftMargin, 0);
        QCOMPARE(s.GridFont.name, QStringLiteral("Arial"));
        QCOMPARE(s.Zoom, 10);
        QCOMPARE(dialogs.messages(),
                 QStringList{QStringLiteral("Errore: Dati numerici errati: ") + folder.path(QStringLiteral("Ds_03.Dst"))});
        // A file that cannot be written is reported by name.
        dialogs.clear();
        QVERIFY(!WriteGridPrintSettings(QStringLiteral("nofolder/x/Ds_01"), s));
        QVERIFY(dialogs.messages().value(0).contains(QStringLiteral("Ds_01.Dst")));
    }

    // The first report of a number without a file takes the set-up of the report before; its
    // file exists after closing; twelve columns with nine letters open all ticked.
    void openAndClose() {
        ScriptedDialogs dialogs;
        TempProgramFolder folder;
        TextGrid grid(5, 12);
        for (int c = 0; c < 12; ++c) grid.setCell(0, c, QStringLiteral("C%1").arg(c));
        // The last filled cell is in row 2; rows 3 and 4 stay empty, so that LastRow has to be
        // found and is not simply the end of the grid.
        grid.setCell(2, 3, QStringLiteral("x"));
        GridReportForm form;
        GridReportRequest request;
        request.Grid = &grid;
        request.SettingsName = QStringLiteral("Ds_12");
        request.Title = QStringLiteral("Saldi");
        QString flags = QStringLiteral("SSSSSSSSS");
        OpenGridReport(form, request, flags);
        // No file exists yet for Ds_12, so these are the defaults that init put in place.
        QCOMPARE(form.Settings.LeftMargin, 7);
        QCOMPARE(form.Settings.BottomMargin, 9);
        QCOMPARE(form.Settings.LineSpacing, 1.5);
        QCOMPARE(form.LineSpacingText, QStringLiteral(" 1,50"));
        QCOMPARE(form.Settings.Orientation, 0);
        QCOMPARE(form.ColumnTicks.size(), 12);
        QVERIFY(!form.ColumnTicks.contains(false));
        QCOMPARE(form.LastRow, 2);  // found: the last row with a cell past the first column
        // The visible grid has one row more than the caller's, for the column numbers on top.
        // Caller row 0 is therefore visible row 1, and the "x" of row 2 is found in row 3. LastRow
        // still counts in the caller's rows.
        QCOMPARE(form.Visible.rowCount(), 6);
        QCOMPARE(form.Visible.cell(0, 11), QStringLiteral("11"));
        QCOMPARE(form.Visible.cell(1, 3), QStringLiteral("C3"));
        QCOMPARE(form.Visible.cell(3, 3), QStringLiteral("x"));

        form.Settings.LeftMargin = 15;
        // The spacing is changed as text, the way it is typed; closing turns it into the number
        // 2.0 that the next report inherits.
        form.LineSpacingText = QStringLiteral(" 2,00");
        form.NextTabular = false;
        CloseGridReport(form, request.SettingsName, flags);
        // Closing writes one letter per column, so the nine letters passed in come back as twelve.
        QCOMPARE(flags, QString(12, QLatin1Char('S')));
        QVERIFY(!NextPrintTabular);
        QVERIFY(QFile::exists(folder.path(QStringLiteral("Ds_12.Dst"))));

        // The next report without a file of its own inherits them; orientation 1 overrides.
        GridReportForm next;
        request.SettingsName = QStringLiteral("Ds_13");
        request.Orientation = 1;
        // An empty column choice is filled in with nine "S" on opening.
        QString none;
        OpenGridReport(next, request, none);
        QCOMPARE(next.Settings.LeftMargin, 15);
        QCOMPARE(next.Settings.LineSpacing, 2.0);
        QCOMPARE(next.Settings.Orientation, 1);
        QCOMPARE(none, QStringLiteral("SSSSSSSSS"));

        // A spacing that does not read: "interlinea errata", the spacing stays.
        next.LineSpacingText = QStringLiteral("due");
        QVERIFY(!ReadBackGridSettings(next));
        QCOMPARE(next.Settings.LineSpacing, 2.0);
        QCOMPARE(dialogs.messages(), QStringList{QStringLiteral("Errore: interlinea errata")});
    }

    // Header and footer modes, and the user's header lines put on top once.
    void notesAndUserHeader() {
        ScriptedDialogs dialogs;
        TempProgramFolder folder;
        // The note files must exist before the report opens, since opening reads them: '1' holds
        // the header and '2' the footer.
        QVERIFY(WriteLineFile(NoteTempFile(QLatin1Char('1')), {QStringLiteral("Cantiere A")}));
        QVERIFY(WriteLineFile(NoteTempFile(QLatin1Char('2')), {QString(), QStringLiteral("Totale 5")}));
        TextGrid grid(3, 2);
        GridReportRequest request;
        request.Grid = &grid;
        request.HeaderMode = 2;
        request.FooterMode = 1;
        GridReportForm form;
        QString flags;
        OpenGridReport(form, request, flags);
        QCOMPARE(form.HeaderNotes, QStringList{QStringLiteral("Cantiere A")});
        QCOMPARE(form.FooterNotes, (QStringList{QString(), QStringLiteral("Totale 5")}));
        QVERIFY(form.Settings.HeaderPrinted);
        // Mode 1 loads the footer lines but leaves their printing off, while mode 2 turned the
        // header's on.
        QVERIFY(!form.Settings.FooterPrinted);

        Settings.UserHeaderLines[0] = QStringLiteral("Comune di Roma");
        // Entry 1 stays empty and is skipped, so the two filled lines end up next to each other.
        Settings.UserHeaderLines[2] = QStringLiteral("Ufficio tecnico");
        // Turned off here to show that inserting the lines turns the header on again.
        form.Settings.HeaderPrinted = false;
        InsertUserHeaderLines(form);
        // The second call must add nothing, or the two lines would stand twice above "Cantiere A".
        InsertUserHeaderLines(form);
        QCOMPARE(form.HeaderNotes, (QStringList{QStringLiteral("Comune di Roma"), QStringLiteral("Ufficio tecnico"),
                                                QStringLiteral("Cantiere A")}));
        QVERIFY(form.Settings.HeaderPrinted);
        QVERIFY(!form.HeaderButtonEnabled);
    }

    // Moved columns print in their new order, each keeping the alignment of its source; an
    // unticked column is left out.
    void printedGrid() {
        TextGrid grid = Grid({{QStringLiteral("Cod"), QStringLiteral("Descr"), QStringLiteral("Importo")},
                              {QStringLiteral("A1"), QStringLiteral("Scavo"), QStringLiteral("10,00")},
                              {QStringLiteral("A2"), QStringLiteral("Rinterro"), QStringLiteral("5,00")}});
        GridReportRequest request;
        request.Grid = &grid;
        request.LeftAligned = {0, 1};
        request.LastRow = 2;
        GridReportForm form;
        QString flags = QStringLiteral("SNS");
        OpenGridReport(form, request, flags);
        // Shows the source columns in reverse. Column 1 is unticked by "SNS", so source columns 2
        // and 0 are printed, in that order. Column 2 is not among the left-aligned ones and gives
        // "N", column 0 is and gives "S": "NS".
        form.DisplayOrder = {2, 1, 0};
        const GridReportContent c = BuildPrintedGrid(form);
        QCOMPARE(c.Grid.columnCount(), 2);
        QCOMPARE(c.Alignment, QStringLiteral("NS"));
        QCOMPARE(c.Grid.cell(0, 0), QStringLiteral("Importo"));
        QCOMPARE(c.Grid.cell(2, 1), QStringLiteral("A2"));
        QCOMPARE(c.LastRow, 2);
    }

    void sorting_data() {
        QTest::addColumn<QStringList>("cells");
        QTest::addColumn<bool>("ascending");
        QTest::addColumn<QStringList>("sorted");
        QTest::addColumn<int>("kind");
        // Sorting also rewrites the dates with two-digit days and months. Compared as texts,
        // "03/01/2024" would come before "15/12/2023", so this order shows that the dates
        // themselves are compared.
        QTest::newRow("dates as typed") << QStringList{QStringLiteral("3/1/2024"), QStringLiteral("15/12/2023")} << true
                                        << QStringList{QStringLiteral("15/12/2023"), QStringLiteral("03/01/2024")}
                                        << int(SortKeyKind::Date);
        // As texts these would sort as 10, 100, 9.
        QTest::newRow("numbers") << QStringList{QStringLiteral("10"), QStringLiteral("9"), QStringLiteral("100")} << true
                                 << QStringList{QStringLiteral("9"), QStringLiteral("10"), QStringLiteral("100")}
                                 << int(SortKeyKind::Number);
        // The point groups thousands and the comma marks decimals, so "1.000,5" is above 10. The
        // empty cell doesn't stop the column from being numeric and comes last in descending
        // order.
        QTest::newRow("numbers descending") << QStringList{QStringLiteral("10"), QString(), QStringLiteral("1.000,5")}
                                            << false
                                            << QStringList{QStringLiteral("1.000,5"), QStringLiteral("10"), QString()}
                                            << int(SortKeyKind::Number);
        // By character code "B" is 66, "a" 97 and "b" 98, so capitals come before small letters.
        QTest::newRow("texts by character codes")
            << QStringList{QStringLiteral("b"), QStringLiteral("B"), QStringLiteral("a")} << true
            << QStringList{QStringLiteral("B"), QStringLiteral("a"), QStringLiteral("b")} << int(SortKeyKind::Text);
        // One cell that is no date makes the whole column text, although "1/2" has a slash too.
        QTest::newRow("a slash that is no date is text")
            << QStringList{QStringLiteral("2/x"), QStringLiteral("1/2")} << true
            << QStringList{QStringLiteral("1/2"), QStringLiteral("2/x")} << int(SortKeyKind::Text);
    }
    void sorting() {
        QFETCH(QStringList, cells);
        QFETCH(bool, ascending);
        QFETCH(QStringList, sorted);
        ScriptedDialogs dialogs;
        TextGrid v(2 + int(cells.size()), 3);
        for (int i = 0; i < cells.size(); ++i) {
            v.setCell(2 + i, 1, cells[i]);
            v.setCell(2 + i, 2, QStringLiteral("r%1").arg(i));  // every row counts as filled
        }
        // The kind is asked before sorting, on the cells as typed, because sorting may rewrite
        // them.
        QTEST(int(ReportSortKeyKind(v, 1)), "kind");
        QVERIFY(SortReportGrid(v, 1, ascending));
        QCOMPARE(Column(v, 1), sorted);
    }

    void sortingEdges() {
        ScriptedDialogs dialogs;
        TextGrid v(4, 2);
        v.setCell(2, 0, QStringLiteral("1"));
        QVERIFY(!SortReportGrid(v, 1, true));  // no data row: the first column does not count
        // The grid has two columns, so column 5 doesn't exist and the sort is refused.
        QVERIFY(!SortReportGrid(v, 5, true));
        // Equal keys keep their order.
        TextGrid e(5, 3);
        for (int row = 2; row < 5; ++row) {
            e.setCell(row, 1, QStringLiteral("k"));
            e.setCell(row, 2, QString::number(row));
        }
        // Row 3 gets the smaller key and moves to the top; rows 2 and 4 share "k" and must stay in
        // that order, giving 3, 2, 4.
        e.setCell(3, 1, QStringLiteral("a"));
        QVERIFY(SortReportGrid(e, 1, true));
        QCOMPARE(Column(e, 2), (QStringList{QStringLiteral("3"), QStringLiteral("2"), QStringLiteral("4")}));
        // 1500 rows ask first; declined, nothing moves.
        TextGrid big(1502, 2);
        // The values fall from 1998 in row 2 to 499 in the last row, so an ascending sort would
        // change the first cell.
        for (int row = 2; row < 1502; ++row) big.setCell(row, 1, QString::number(2000 - row));
        dialogs.answers.enqueue(AnswerNo);
        QVERIFY(!SortReportGrid(big, 1, true));
        QCOMPARE(big.cell(2, 1), QStringLiteral("1998"));
    }

    void insertAndDeleteRows() {
        GridReportForm form;
        form.Visible = TextGrid(6, 2);
        for (int row = 2; row < 6; ++row) form.Visible.setCell(row, 1, QStringLiteral("v%1").arg(row));
        // LastRow counts without the row of column numbers, so 4 stands for visible row 5, which
        // holds "v5".
        form.LastRow = 4;
        form.Renumber = true;
        // Row 1 holds the headings, so nothing can be inserted there.
        QVERIFY(!InsertReportRow(form, 1));
        QVERIFY(InsertReportRow(form, 3));
        QCOMPARE(form.LastRow, 5);
        QCOMPARE(Column(form.Visible, 1),
                 (QStringList{QStringLiteral("v2"), QString(), QStringLiteral("v3"), QStringLiteral("v4"),
                              QStringLiteral("v5")}));
        // With Renumber on, column 0 is numbered again from 1 and the blank row takes a number as
        // well.
        QCOMPARE(Column(form.Visible, 0), (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                                       QStringLiteral("4"), QStringLiteral("5")}));
        QVERIFY(DeleteReportRow(form, 2));
        QCOMPARE(form.LastRow, 4);
        // With "v2" gone, the blank row inserted at 3 has moved up to row 2, is numbered 1 and
        // becomes the current row.
        QCOMPARE(form.Visible.cell(2, 1), QString());
        QCOMPARE(form.Visible.cell(2, 0), QStringLiteral("1"));
        QCOMPARE(form.Visible.currentRow, 2);

        // The only data row of a three-row grid is blanked and kept.
        GridReportForm small;
        small.Visible = TextGrid(3, 2);
        small.Visible.setCell(2, 1, QStringLiteral("solo"));
        small.LastRow = 1;
        QVERIFY(DeleteReportRow(small, 2));
        QCOMPARE(small.Visible.rowCount(), 3);
        QCOMPARE(small.Visible.cell(2, 1), QString());
        QCOMPARE(small.LastRow, 1);
    }

    void namedConfiguration() {
        ScriptedDialogs dialogs;
        TempProgramFolder folder;
        GridReportForm form;
        form.Settings = GoldenSettings();
        form.ColumnTicks = {true, false, true};
        form.LineSpacingText = QStringLiteral(" 1,25");
        form.Title = QStringLiteral("Elenco lavori");
        form.EditFirstCells = true;
        form.NextTabular = false;
        const QStringList lines = GridConfigurationLines(form);
        QCOMPARE(lines.size(), 35 + 120 + 1);
        QCOMPARE(lines.at(8), QStringLiteral("SNS"));
        QCOMPARE(lines.last(), QStringLiteral("ScNfilVx9Ukj"));

        GridReportForm back;
        // Four columns meet a configuration of three letters, and the column without a letter ends
        // unticked. Opening a report does the opposite: there, columns past the letters come out
        // ticked.
        back.ColumnTicks = {false, false, false, false};
        QVERIFY(ParseGridConfigurationLines(lines, back));
        back.Settings.LineSpacing = form.Settings.LineSpacing;  // it travels as the "Interlinea" text
        QVERIFY(back.Settings == form.Settings);
        QCOMPARE(back.ColumnTicks, (QList<bool>{true, false, true, false}));
        QCOMPARE(back.Title, form.Title);
        QCOMPARE(back.LineSpacingText, form.LineSpacingText);
        QVERIFY(back.EditFirstCells);
        QVERIFY(!back.NextTabular);

        // Through the configuration window: saved, then read back.
        const QString file = folder.path(QStringLiteral("Mio.~16"));
        SetConfigurationDialog([&](const ConfigDialogRequest& r) {
            // The file is given only for the extension "~16"; a request for another kind gets an
            // empty name, so the save below would have no file.
            return r.extension == QLatin1String("~16") ? file : QString();
        });
        QVERIFY(SaveGridReportConfiguration(form));
        GridReportForm loaded;
        // The ticks are sized before loading, one for each column of the report that receives the
        // configuration.
        loaded.ColumnTicks = {false, false, false};
        QVERIFY(LoadGridReportConfiguration(loaded));
        QCOMPARE(loaded.Title, form.Title);
        // The handler refers to the local file name, so it is taken out before that name goes out
        // of scope.
        SetConfigurationDialog({});
        QVERIFY(dialogs.messages().isEmpty());
    }

    void pdfName() {
        ScriptedDialogs dialogs;
        TempProgramFolder folder;
        // No answer is queued, so the dialog counts as cancelled: the result is empty and
        // PdfFileName stays empty. The name offered is the title without its colon and slash.
        QCOMPARE(ChooseGridReportPdfName(QStringLiteral("Saldi: 2024/1")), QString());
        QCOMPARE(dialogs.fileRequests.size(), 1);
        QCOMPARE(dialogs.fileRequests[0].title, QStringLiteral("Nome da dare alla stampa in pdf"));
        QCOMPARE(dialogs.fileRequests[0].fileName, QStringLiteral("Saldi 20241"));
        QCOMPARE(PdfFileName, QString());
        dialogs.saveFiles.enqueue(folder.path(QStringLiteral("saldi.txt")));
        // The typed extension is replaced, not added to: "saldi.txt" becomes "saldi.pdf". The same
        // path is kept in PdfFileName.
        QCOMPARE(ChooseGridReportPdfName(QStringLiteral("Saldi")), folder.path(QStringLiteral("saldi.pdf")));
        QCOMPARE(PdfFileName, folder.path(QStringLiteral("saldi.pdf")));
    }
};

QUIB_TEST_MAIN(TestGridReport)
#include "tst_grid_report.moc"
