// Report grids exported to text: the line layouts and delimiters, the file name from the
// title, the window's opening state, its remembered choices and the export it writes.
#include "core/codepage.h"
#include "core/last_session.h"
#include "printing/grid_export.h"
#include "printing/ui/grid_export_window.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

using namespace quib;
using namespace quib::test;

namespace {

// A report of four fields: the names, then three rows; row 0 of the caller's grid is a title
// row left out of the export range.
TextGrid Report() {
    TextGrid grid(5, 4);
    const QStringList cells = {"Resoconto", "", "", "",
                               "Codice", "Descrizione", "Quantità", "Importo",
                               "A.1", "Scavo", "12,50", "1.250,00",
                               "B.22", "Rinterro con materiale", "3", "45,00",
                               "C.3", " Calcestruzzo ", "1", "100,00"};
    // The texts fill the grid row by row: index 9 goes to row 9 / 4 = 2, column 9 % 4 = 1, which
    // is "Scavo".
    for (int i = 0; i < cells.size(); ++i) grid.setCell(i / 4, i % 4, cells[i]);
    return grid;
}

// Moves rows 1 to 4 of the report up to rows 0 to 3, so that the field names stand in row 0, where
// GridExportBytes expects them.
TextGrid ExportRange() {
    const TextGrid full = Report();
    TextGrid grid(4, 4);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) grid.setCell(r, c, full.cell(r + 1, c));
    return grid;
}

// The export gives bytes in the program's code page, so they are decoded before they are compared
// with Unicode texts such as "Quantità".
QString Text(const QByteArray& bytes) { return codepage::decode(bytes); }

QString ReadFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? Text(f.readAll()) : QStringLiteral("<none>");
}

}  // namespace

class TestGridExport : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this before each test and before each data row, so the choices one window
    // stores don't reach the next test.
    void init() { ResetProgramState(); }

    // In these rows delimiter 0 puts nothing between fields, 2 a tab and 3 a semicolon; separator
    // 0 leaves the texts bare, 1 puts single quotes round them and 2 double quotes. The delimiter
    // also follows the last field, before the line end.
    void linesOfEachLayout_data() {
        QTest::addColumn<bool>("fixedWidth");
        QTest::addColumn<int>("delimiter");
        QTest::addColumn<int>("separator");
        QTest::addColumn<bool>("names");
        QTest::addColumn<QList<bool>>("fields");
        QTest::addColumn<QString>("expected");
        const QList<bool> all = {true, true, true, true};
        QTest::newRow("tab") << false << 2 << 0 << false << all
                             << "A.1\tScavo\t12,50\t1.250,00\t\r\n"
                                "B.22\tRinterro con materiale\t3\t45,00\t\r\n"
                                "C.3\t Calcestruzzo \t1\t100,00\t\r\n";
        // With the names on, row 0 becomes the first line. The spaces round "Calcestruzzo" stay
        // inside the quotes, because a delimited layout writes the text as it is.
        QTest::newRow("names, quotes, semicolon, two fields")
            << false << 3 << 2 << true << QList<bool>{false, true, false, true}
            << "\"Descrizione\";\"Importo\";\r\n\"Scavo\";\"1.250,00\";\r\n"
               "\"Rinterro con materiale\";\"45,00\";\r\n\" Calcestruzzo \";\"100,00\";\r\n";
        // The columns are padded to their widest exported text, 4 for "B.22" and 22 for "Rinterro
        // con materiale". "Codice" has 6 characters but doesn't widen the first column, since the
        // names are left out. Separator 1 has no effect here, and the outer spaces of "
        // Calcestruzzo " are trimmed before padding.
        QTest::newRow("fixed width keeps the tab") << true << 2 << 1 << false << QList<bool>{true, true, false, false}
                                                  << "A.1 \tScavo                 \t\r\n"
                                                     "B.22\tRinterro con materiale\t\r\n"
                                                     "C.3 \tCalcestruzzo          \t\r\n";
        QTest::newRow("nothing between fields") << false << 0 << 1 << false << QList<bool>{true, false, true, false}
                                                << "'A.1''12,50'\r\n'B.22''3'\r\n'C.3''1'\r\n";
    }
    void linesOfEachLayout() {
        QFETCH(bool, fixedWidth);
        QFETCH(int, delimiter);
        QFETCH(int, separator);
        QFETCH(bool, names);
        QFETCH(QList<bool>, fields);
        QFETCH(QString, expected);
        // The structure takes the separator before the delimiter, the reverse of the data columns.
        // Both are int, so a swap would compile and give wrong lines.
        GridExportOptions options{fields, fixedWidth, separator, delimiter, names};
        QCOMPARE(Text(GridExportBytes(ExportRange(), options)), expected);
    }

    void oneFieldPerLineWithInvio() {
        GridExportOptions options{{true, true, true, true}, false, 0, GridExportLineEndDelimiter, false};
        const QString text = Text(GridExportBytes(ExportRange(), options));
        QVERIFY(text.endsWith(QStringLiteral("100,00\r\n")));
        // Three rows of four fields give 12 lines. The count of line ends is checked as well,
        // because skipping empty parts would hide a blank line added after each row, which would
        // make 15.
        QCOMPARE(text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts).size(), 12);
        QCOMPARE(text.count(QStringLiteral("\r\n")), 12);
    }

    // The slash, the dot and the parentheses are dropped and nothing takes their place, so the
    // spaces on both sides of the slash remain as two. The extension is added after this, or its
    // own dot would go too.
    void fileNameFromTheTitle() {
        QCOMPARE(GridExportFileNameFor(QStringLiteral("Lavori / Opere")), QStringLiteral("Lavori  Opere.txt"));
        QCOMPARE(GridExportFileNameFor(QStringLiteral("Stato n.3 (2024)")), QStringLiteral("Stato n3 2024.txt"));
    }

    void windowOpensWithTheRememberedChoices() {
        TempProgramFolder folder;
        // Twelve fields: the twelfth is past the default ticks.
        TextGrid wide(3, 12);
        for (int c = 0; c < 12; ++c) wide.setCell(0, c, QStringLiteral("Campo %1").arg(c + 1));
        TFormExpTot w(wide, 12, 2, 0, QStringLiteral("Lavori / Opere"));
        // isVisible() is true only for widgets inside a shown window, so the checks on RadioGroup2
        // need this call.
        w.show();
        QCOMPARE(w.windowTitle(), QStringLiteral("Esporta dati: Lavori / Opere"));
        QCOMPARE(w.FileNameEdit->text(), QStringLiteral("Lavori  Opere.txt"));
        QCOMPARE(w.CheckListBox1->count(), 12);
        QCOMPARE(w.CheckListBox1->item(10)->checkState(), Qt::Checked);
        QCOMPARE(w.CheckListBox1->item(11)->checkState(), Qt::Unchecked);
        QCOMPARE(w.CheckListBox1->item(11)->text(), QStringLiteral("Campo 12"));
        QCOMPARE(w.DelimiterButtons->checkedId(), 2);
        QCOMPARE(w.LayoutButtons->checkedId(), 0);
        QCOMPARE(w.SeparatorButtons->checkedId(), 0);
        QVERIFY(w.RadioGroup2->isVisible() && w.ExportButton->isEnabled());
        QCOMPARE(w.PageControl1->currentIndex(), 0);

        // Fixed width hides the separator; no field or no name disables "Esporta".
        w.LayoutButtons->button(1)->click();
        QVERIFY(!w.RadioGroup2->isVisible());
        for (int i = 0; i < 12; ++i) w.CheckListBox1->item(i)->setCheckState(Qt::Unchecked);
        QVERIFY(!w.ExportButton->isEnabled());
        w.CheckListBox1->item(3)->setCheckState(Qt::Checked);
        QVERIFY(w.ExportButton->isEnabled());
        // A name of spaces alone counts as no name, even with a field ticked.
        w.FileNameEdit->setText(QStringLiteral("  "));
        QVERIFY(!w.ExportButton->isEnabled());

        // "Dati" sizes its first columns to their texts the first time.
        w.PageControl1->setCurrentIndex(1);
        // 75 is the width of a column that was not fitted, as column 9 still shows.
        QVERIFY(w.StringGrid1->columnWidth(0) != 75);
        QCOMPARE(w.StringGrid1->columnWidth(9), 75);

        w.FileNameEdit->setText(QStringLiteral("uno"));
        // Without this tick the next window would take its name from its own title, "Altro", and
        // not open on "uno".
        w.SameNameBox->setChecked(true);
        w.storeChoices();
        // One letter per field, "S" for ticked and "N" for not: item 3 is the one ticked, so the
        // fourth letter is the "S".
        QCOMPARE(ExportColumnKinds, QStringLiteral("NNNSNNNNNNNN"));
        QVERIFY(ExportFixedWidth && ExportSameFileName);
        QCOMPARE(ExportFileName, QStringLiteral("uno"));

        // The next window opens on them, the same name kept.
        TFormExpTot again(wide, 12, 2, 0, QStringLiteral("Altro"));
        QCOMPARE(again.FileNameEdit->text(), QStringLiteral("uno"));
        QCOMPARE(again.LayoutButtons->checkedId(), 1);
        QCOMPARE(again.CheckListBox1->item(3)->checkState(), Qt::Checked);
        QCOMPARE(again.CheckListBox1->item(0)->checkState(), Qt::Unchecked);
    }

    void exportWritesTheFile() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        // Set before the window is built, because the window takes its opening choices from these
        // remembered values.
        ExportFieldDelimiter = GridExportLineEndDelimiter;
        // Four fields, and rows 1 to 4 of the caller's grid: the title in row 0 is left out, which
        // leaves the 4 rows checked next.
        TFormExpTot w(Report(), 4, 4, 1, QStringLiteral("Lavori / Opere"));
        QCOMPARE(w.grid().rowCount(), 4);
        QCOMPARE(w.CheckListBox1->item(2)->text(), QStringLiteral("Quantità"));
        w.FolderEdit->setText(folder.path());
        QVERIFY(w.exportData());
        const QString file = folder.path(QStringLiteral("Lavori  Opere.txt"));
        QCOMPARE(ReadFile(file).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts).size(), 12);
        QCOMPARE(dialogs.messages(), QStringList{QStringLiteral("Esportazione dati terminata")});
        QVERIFY(GridExportDone);
        QCOMPARE(w.result(), int(QDialog::Accepted));

        // A name without extension gets ".txt"; a file that can't be written is reported.
        dialogs.clear();
        TFormExpTot other(Report(), 4, 4, 1, QStringLiteral("x"));
        // Building a window puts the flag back to false, so the success of the export before can't
        // be taken for this one's.
        QVERIFY(!GridExportDone);
        other.FileNameEdit->setText(QStringLiteral("riepilogo"));
        // The folder "manca" is not created, so the file can't be opened for writing.
        other.FolderEdit->setText(folder.path(QStringLiteral("manca/")));
        QVERIFY(!other.exportData());
        QCOMPARE(dialogs.shown.size(), 1);
        QVERIFY(dialogs.messages().first().contains(QStringLiteral("manca/riepilogo.txt")));
        QVERIFY(!GridExportDone);
    }

    void browsingSplitsFolderAndName() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        TFormExpTot w(Report(), 4, 4, 1, QStringLiteral("x"));
        // The scripted answer must be queued before the click, which asks for the file at once.
        dialogs.openFiles << QStringLiteral("/tmp/esporta/elenco");
        w.FileBrowseButton->click();
        QCOMPARE(w.FileNameEdit->text(), QStringLiteral("elenco.txt"));
        // The folder keeps its final slash, so that folder and name can simply be joined into a
        // path.
        QCOMPARE(w.FolderEdit->text(), QStringLiteral("/tmp/esporta/"));
        QCOMPARE(dialogs.fileRequests.first().title, QString::fromUtf8(GridExportFileLabel));
        QCOMPARE(dialogs.fileRequests.first().filter, QString::fromLatin1(GridExportTextFilter));
    }
};

QUIB_TEST_MAIN(TestGridExport)
#include "tst_grid_export.moc"
