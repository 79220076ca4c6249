/*
 * Checks value tables, two-column lists of values and comments kept as pairs of lines in .tab
 * files. Some cases call the load, save, path and height functions directly; others go through
 * PickFromValueTable, which hands the choice to the picker installed by SetValueTablePicker. For
 * the window cases, Pick queues the clicks and keys first, then opens the window, and the case
 * checks the returned text, TablePickChanged or the bytes written. The window in FormTabell is
 * kept from one pick to the next, so ticks and searches carry over. A TempProgramFolder has to
 * exist before a pick, because the plain name "Muri" is looked up in the program folder.
 */
#include "core/line_file.h"
#include "core/ui/text_grid_model.h"
#include "core/ui/value_table_window.h"
#include "core/value_table.h"
#include "support/file_bytes.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

using namespace quib;
using namespace quib::test;

namespace {

// Picks from the table "Muri" with the window, acting on it once it is on screen.
QString Pick(const std::function<void(TFormTabell*)>& act,
             const QString& initial = QStringLiteral("iniziale")) {
    // The pick below does not return until the window closes, so the actions have to be queued
    // before it. FormTabell is read when the timer fires, since the window may not exist yet at
    // this point. The actions must close the window themselves, with a button or Enter.
    QTimer::singleShot(0, [act] { act(FormTabell); });
    QString result;
    PickFromValueTable(QStringLiteral("Commenti"), QStringLiteral("Muri"), initial, true, true, -1, result);
    return result;
}

}  // namespace

class TestValueTable : public QObject {
    Q_OBJECT
private slots:
    // Installs the real window before each case. A case may put its own picker in its place, and
    // cleanup() removes that before the locals it refers to could be used again.
    void init() { SetValueTablePicker(RunValueTablePicker); }
    void cleanup() { SetValueTablePicker({}); }
    void cleanupTestCase() {
        // The window outlives the single picks, so it is deleted once, after the last case and
        // while the application object still exists.
        delete FormTabell;
        FormTabell = nullptr;
    }

    void columnAsValueTable() {
        TempProgramFolder folder;
        TextGrid g(8, 2);
        const QStringList texts{"A", "B", "A", "C", "B", "", " "};
        // Row 0 holds the headings, so the texts start at row 1.
        for (int i = 0; i < texts.size(); ++i) g.setCell(i + 1, 1, texts.at(i));
        const QString name = folder.path(QStringLiteral("colonna"));
        QVERIFY(SaveColumnAsValueTable(g, name, 1));
        // Of equal values the last one stays: A from row 3, C from row 4, B from row 5, which
        // gives the order A, C, B. Blank texts are skipped, and each value is followed by an empty
        // comment line.
        QCOMPARE(ReadFileBytes(name + QStringLiteral(".tab")), QByteArray("A\r\n\r\nC\r\n\r\nB\r\n\r\n"));
    }

    // A table that cannot be written is reported, never dropped in silence.
    void unwritableTableIsReported() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        // The folder "manca" is not created, so opening the file for writing has to fail.
        const QString missing = folder.path(QStringLiteral("manca/Muri"));
        TextGrid g(4, 2);
        g.setCell(1, 0, QStringLiteral("M1"));
        // This picker answers at once without a window and says that the table changed, which
        // makes PickFromValueTable try to save it.
        SetValueTablePicker([&g](const ValueTablePickRequest&) {
            ValueTablePickReply reply;
            reply.picked = true;
            reply.value = QStringLiteral("M1");
            reply.changed = true;
            reply.grid = g;
            return reply;
        });
        QString result;
        PickFromValueTable(QStringLiteral("Commenti"), missing, QString(), true, true, -1, result);
        // The failed save does not cost the user the choice: the value still comes back.
        QCOMPARE(result, QStringLiteral("M1"));
        QCOMPARE(dialogs.messages(), QStringList{QStringLiteral("Errore: Impossibile scrivere il file ") + missing +
                                                 QStringLiteral(".tab")});
        // Cleared so that the next check sees only the message of the direct save.
        dialogs.clear();
        QVERIFY(!SaveColumnAsValueTable(g, missing, 0));
        QCOMPARE(dialogs.messages(), QStringList{QStringLiteral("Errore: Impossibile scrivere il file ") + missing +
                                                 QStringLiteral(".tab")});
    }

    void tablePaths() {
        TempProgramFolder folder;
        QCOMPARE(ValueTablePath(QStringLiteral("TpFigura.tab")), folder.path(QStringLiteral("TpFigura.tab")));
        // An absolute path keeps its own folder and only gains the extension; a plain name goes to
        // the program folder.
        QCOMPARE(ValueTablePath(QStringLiteral("/lavori/Comp")), QStringLiteral("/lavori/Comp.tab"));
        QCOMPARE(ValueTablePath(QStringLiteral("  ")), QString());
        // Nothing is left of ".x" once its extension is taken off, so there is no table.
        // noTableGivesTheInitialText relies on this.
        QCOMPARE(ValueTablePath(QStringLiteral(".x")), QString());
    }

    void loadAndSave() {
        TempProgramFolder folder;
        const QString file = folder.path(QStringLiteral("t.tab"));
        // Lines are read in pairs, value then comment: " muro " with "portante", an empty value
        // with "solo commento", and "dispari" with no comment line. That makes 3 rows, the last
        // with an empty comment.
        QVERIFY(WriteLineFile(file, {" muro ", "portante", "", "solo commento", "dispari"}));
        TextGrid g;
        QCOMPARE(LoadValueTable(g, file, true), 3);
        QCOMPARE(g.rowCount(), ValueTableMinRows);
        QCOMPARE(g.cell(0, 0), QStringLiteral("Valore"));
        QCOMPARE(g.cell(0, 1), QStringLiteral("Commento"));
        // With true as the third argument the values are trimmed and put in capitals.
        QCOMPARE(g.cell(1, 0), QStringLiteral("MURO"));
        QCOMPARE(g.cell(3, 0), QStringLiteral("DISPARI"));
        QCOMPARE(g.cell(3, 1), QString());
        // A table longer than the grid keeps 30 empty rows after it.
        QStringList many;
        // 800 lines make 400 pairs; the grid then needs the heading row and the spare rows on top.
        for (int i = 0; i < 2 * 400; ++i) many << QString::number(i);
        QVERIFY(WriteLineFile(file, many));
        QCOMPARE(LoadValueTable(g, file, false), 400);
        QCOMPARE(g.rowCount(), 400 + 1 + ValueTableSpareRows);
        // Saving drops blank pairs and cleans the texts.
        TextGrid s(5, 2);
        s.setCell(1, 0, QStringLiteral(" a\t"));
        s.setCell(3, 1, QStringLiteral("nota"));
        QVERIFY(SaveValueTable(s, file));
        // Row 1 is cleaned to "a" with an empty comment. Row 3 has no value but keeps its place in
        // the file because of its comment; rows 2 and 4 are blank and vanish.
        QCOMPARE(ReadFileBytes(file), QByteArray("a\r\n\r\n\r\nnota\r\n"));
        // A missing file is an empty table.
        QCOMPARE(LoadValueTable(g, folder.path(QStringLiteral("nessuna.tab")), false), 0);
        // The grid still held 400 rows from the load above, so this also proves that loading
        // clears the old cells.
        QCOMPARE(g.cell(1, 0), QString());
    }

    void windowHeight() {
        const ValueTableWindowSize few = ValueTableWindowHeight(5, 1080);
        QCOMPARE(few.rowHeight, 18);
        QCOMPARE(few.height, 223);  // 19 x 7 + 74 = 207, raised to 223
        // The top is worked out from the 207 before the height is raised to 223.
        QCOMPARE(few.top, (1080 - 207 - 30) / 2);
        const ValueTableWindowSize many = ValueTableWindowHeight(200, 1080);
        QCOMPARE(many.rowHeight, 16);
        // 200 rows of 16 would need 3200 and more, so the height is capped: 972 is nine tenths of
        // the 1080 given.
        QCOMPARE(many.height, 972);
    }

    void noTableGivesTheInitialText() {
        // Set to true first, so that the check below proves the call resets it.
        TablePickChanged = true;
        QString result;
        PickFromValueTable(QStringLiteral("x"), QStringLiteral(".x"), QStringLiteral("iniziale"), true, true,
                           -1, result);
        QCOMPARE(result, QStringLiteral("iniziale"));
        QVERIFY(!TablePickChanged);
    }

    void pickValueOrComment() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        QVERIFY(WriteLineFile(folder.path(QStringLiteral("Muri.tab")),
                              {"M1", "muro in mattoni", "", "muro a secco"}));
        QString result = Pick([](TFormTabell* f) {
            QCOMPARE(f->windowTitle(), QStringLiteral("Tabella Commenti"));
            // The window opens on the first row under the headings.
            QCOMPARE(f->currentRow(), 1);
            QVERIFY(f->ImportButton->isVisible());
            QTest::mouseClick(f->OkButton, Qt::LeftButton);
        });
        QCOMPARE(result, QStringLiteral("M1"));
        QVERIFY(TablePickChanged);
        // A blank value gives the comment; searching finds the comment column.
        result = Pick([](TFormTabell* f) {
            // The row moves while the text is typed, without a confirming key; Enter then accepts
            // the row found.
            QTest::keyClicks(f->SearchBox->lineEdit(), QStringLiteral("secco"));
            QCOMPARE(f->currentRow(), 2);
            QVERIFY(f->ContinueButton->isEnabled());
            QTest::keyClick(f->SearchBox->lineEdit(), Qt::Key_Return);
        });
        QCOMPARE(result, QStringLiteral("muro a secco"));
        // "Commento" ticked gives the comment of any row; the search text is remembered.
        result = Pick([](TFormTabell* f) {
            // The last search comes first in the list, and it is still there because the same
            // window is used again.
            QCOMPARE(f->SearchBox->findText(QStringLiteral("secco")), 0);
            f->setCurrentRow(1);
            f->CommentBox->setChecked(true);
            QTest::mouseClick(f->OkButton, Qt::LeftButton);
        });
        QCOMPARE(result, QStringLiteral("muro in mattoni"));
        // "Annulla" keeps the initial text.
        result = Pick([](TFormTabell* f) { QTest::mouseClick(f->CancelButton, Qt::LeftButton); });
        QCOMPARE(result, QStringLiteral("iniziale"));
        QVERIFY(!TablePickChanged);
        // The tick would stay on in the reused window and make later picks return comments.
        FormTabell->CommentBox->setChecked(false);
    }

    // "OK" or Enter with nothing chosen (an empty table, a blank row) gives back the text as
    // it was and reports no pick; the table edited meanwhile is still written.
    void nothingChosenKeepsTheText_data() {
        QTest::addColumn<QStringList>("table");
        QTest::addColumn<bool>("enter");
        QTest::newRow("no table, OK") << QStringList() << false;
        QTest::newRow("no table, Enter") << QStringList() << true;
        QTest::newRow("blank row, OK") << QStringList{"M1", "uno"} << false;
    }
    void nothingChosenKeepsTheText() {
        QFETCH(QStringList, table);
        QFETCH(bool, enter);
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        if (!table.isEmpty()) QVERIFY(WriteLineFile(folder.path(QStringLiteral("Muri.tab")), table));
        TablePickChanged = true;
        const QString result = Pick([&](TFormTabell* f) {
            QCOMPARE(f->windowTitle(), QStringLiteral("Tabella Commenti"));
            // Two lines make one row, so this is the first blank row after the data: row 1 for no
            // table, row 2 for the table with one pair.
            f->setCurrentRow(table.size() / 2 + 1);
            if (enter)
                QTest::keyClick(f->SearchBox->lineEdit(), Qt::Key_Return);
            else
                QTest::mouseClick(f->OkButton, Qt::LeftButton);
        });
        QCOMPARE(result, QStringLiteral("iniziale"));
        QVERIFY(!TablePickChanged);
        // A value typed into the table, then "OK" on a blank row: the value is kept.
        const QString kept = Pick([](TFormTabell* f) {
            // Editing is switched on before the cell is changed, as a user would have to do.
            QTest::mouseClick(f->EditButton, Qt::LeftButton);
            f->model()->setData(f->model()->indexOf(1, 0), QStringLiteral("M9"), Qt::EditRole);
            f->setCurrentRow(5);
            QTest::mouseClick(f->OkButton, Qt::LeftButton);
        });
        QCOMPARE(kept, QStringLiteral("iniziale"));
        QVERIFY(!TablePickChanged);
        // Only the start is compared, because the comment differs: "uno" stays beside the new
        // value when the table already had a row, and is empty otherwise.
        QVERIFY(ReadFileBytes(folder.path(QStringLiteral("Muri.tab"))).startsWith("M9\r\n"));
    }

    void editedTableIsWrittenOnlyWhenPicked() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        const QString file = folder.path(QStringLiteral("Muri.tab"));
        QVERIFY(WriteLineFile(file, {"M1", "uno", "M2", "due"}));
        const QByteArray before = ReadFileBytes(file);
        // Blanks out row 2 and fills row 4, leaving row 3 empty between them; used once with
        // cancel and once with "OK".
        const auto edit = [](TFormTabell* f) {
            QTest::mouseClick(f->EditButton, Qt::LeftButton);
            QVERIFY(f->editing());
            QVERIFY(!f->EditButton->isVisible());  // import mode below 0
            f->model()->setData(f->model()->indexOf(2, 0), QStringLiteral(""), Qt::EditRole);
            f->model()->setData(f->model()->indexOf(2, 1), QStringLiteral(" "), Qt::EditRole);
            f->model()->setData(f->model()->indexOf(4, 0), QStringLiteral("M4"), Qt::EditRole);
        };
        Pick([&](TFormTabell* f) {
            edit(f);
            QTest::mouseClick(f->CancelButton, Qt::LeftButton);
        });
        // Cancel discards the edits, so the bytes must be the same as before.
        QCOMPARE(ReadFileBytes(file), before);
        const QString result = Pick([&](TFormTabell* f) {
            edit(f);
            f->setCurrentRow(4);
            QTest::mouseClick(f->OkButton, Qt::LeftButton);
        });
        QCOMPARE(result, QStringLiteral("M4"));
        // The blanked row 2 and the empty row 3 are left out, so M4 follows M1 directly.
        QCOMPARE(ReadFileBytes(file), QByteArray("M1\r\nuno\r\nM4\r\n\r\n"));
    }

    void sortAndImport() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        QVERIFY(WriteLineFile(folder.path(QStringLiteral("Muri.tab")), {"b", "", "A", ""}));
        QVERIFY(WriteLineFile(folder.path(QStringLiteral("altra.tab")), {"x", "ics"}));
        // The answer to the file dialog is queued before the window asks for it. It has no
        // extension, and "altra.tab" must still be found.
        dialogs.openFiles.enqueue(folder.path(QStringLiteral("altra")));
        Pick([](TFormTabell* f) {
            QTest::mouseClick(f->SortButton, Qt::LeftButton);
            QCOMPARE(f->grid().cell(1, 0), QStringLiteral("A"));
            QCOMPARE(f->grid().cell(2, 0), QStringLiteral("b"));
            QTest::mouseClick(f->ImportButton, Qt::LeftButton);
            // The import replaces the rows instead of adding to them: "A" and "b" are missing from
            // the saved file below.
            QCOMPARE(f->grid().cell(1, 0), QStringLiteral("x"));
            f->setCurrentRow(1);
            QTest::mouseClick(f->OkButton, Qt::LeftButton);
        });
        QCOMPARE(dialogs.fileRequests.first().title, QStringLiteral("File tabella da copiare"));
        QCOMPARE(dialogs.fileRequests.first().filter, QStringLiteral("File tabella |*.tab"));
        QCOMPARE(ReadFileBytes(folder.path(QStringLiteral("Muri.tab"))), QByteArray("x\r\nics\r\n"));
    }

    // A table copied in from another program may be UTF-8: it is read as the text import reads
    // (the code page when not all of it is UTF-8, said with the lines that were), shown right
    // and saved by "OK" in the code page of the table files.
    void importedTableEncoding_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("comment");
        QTest::addColumn<QByteArray>("saved");
        QTest::addColumn<QStringList>("messages");
        // "À" is the two bytes C3 80 in UTF-8 and the single byte C0 in Windows-1252; the saved
        // bytes show the conversion.
        QTest::newRow("utf-8") << QByteArray("\xC3\x80rea\r\nperch\xC3\xA9\r\n") << QStringLiteral("\u00C0rea")
                               << QStringLiteral("perch\u00E9") << QByteArray("\xC0rea\r\nperch\xE9\r\n")
                               << QStringList();
        // The three mark bytes must not end up in the first value. Bare LF and a missing last line
        // end are accepted, and saving writes CRLF.
        QTest::newRow("utf-8 with its mark, LF")
            << QByteArray("\xEF\xBB\xBF\xC3\x80rea\nperch\xC3\xA9") << QStringLiteral("\u00C0rea")
            << QStringLiteral("perch\u00E9") << QByteArray("\xC0rea\r\nperch\xE9\r\n") << QStringList();
        // E9 followed by CR is not valid UTF-8, so the bytes are read in the code page and no
        // warning is given, as no line was in UTF-8.
        QTest::newRow("code page") << QByteArray("\xC0rea\r\nperch\xE9\r\n") << QStringLiteral("\u00C0rea")
                                   << QStringLiteral("perch\u00E9") << QByteArray("\xC0rea\r\nperch\xE9\r\n")
                                   << QStringList();
        // Line 1 in UTF-8, line 2 in the code page: both read in the code page, line 1 named.
        QTest::newRow("mixed") << QByteArray("\xC3\x80rea\r\nperch\xE9\r\n") << QStringLiteral("\u00C3\u20ACrea")
                               << QStringLiteral("perch\u00E9") << QByteArray("\xC3\x80rea\r\nperch\xE9\r\n")
                               << QStringList{QStringLiteral("ATTENZIONE: Il file ") + QStringLiteral("%1") +
                                              QStringLiteral(" non \u00E8 tutto in UTF-8: letto come Windows-1252, le "
                                                             "righe in UTF-8 hanno le lettere accentate errate (riga 1)")};
    }
    void importedTableEncoding() {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, saved);
        QFETCH(QStringList, messages);
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        const QString source = folder.path(QStringLiteral("altra.tab"));
        QVERIFY(WriteFileBytes(source, bytes));
        dialogs.openFiles.enqueue(source);
        QString value, comment;
        Pick([&](TFormTabell* f) {
            QTest::mouseClick(f->ImportButton, Qt::LeftButton);
            // The cells are read while the window is open, before "OK" saves the table.
            value = f->grid().cell(1, 0);
            comment = f->grid().cell(1, 1);
            f->setCurrentRow(1);
            QTest::mouseClick(f->OkButton, Qt::LeftButton);
        });
        // QTEST compares with the named column of the current row, so these two columns need no
        // QFETCH.
        QTEST(value, "value");
        QTEST(comment, "comment");
        QCOMPARE(ReadFileBytes(folder.path(QStringLiteral("Muri.tab"))), saved);
        // The path is known only at run time, so it is put in the place of %1 here; rows that
        // expect no message have an empty list.
        for (QString& m : messages) m = m.arg(source);
        QCOMPARE(dialogs.messages(), messages);
    }
};

// Unlike the text tests, these show a real window and need the main with GUI support.
QUIB_TEST_MAIN(TestValueTable)
#include "tst_value_table.moc"
