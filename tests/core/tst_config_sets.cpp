/*
 * Checks the line format of saved configurations and the window in which a user picks, names or
 * deletes one. A ConfigSetWriter lays down a fixed part of single values, blank reserve lines and
 * a closing line, then parts of free length with a closing line each; a ConfigSetReader has to
 * take them in the same order, calling skipToEndOfFixedPart before the first readPart. The window
 * tests go through RunWindow, which acts on the real form while the choosing call waits, and then
 * compare the returned path, ChosenFileName and the files on disk.
 */
#include "core/config_sets.h"
#include "core/file_choice.h"
#include "core/last_session.h"
#include "core/line_file.h"
#include "core/ui/config_window.h"
#include "support/file_bytes.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace quib;
using namespace quib::test;

namespace {

// The content does not matter to the callers, which test names, listing and deletion.
void Touch(const QString& path) { QVERIFY(WriteLineFile(path, {QStringLiteral("1")})); }

// Runs the configuration window and acts on it once it is on screen.
QString RunWindow(bool save, const std::function<void(TFormScNfil*)>& act) {
    // Queued before the call below, because ChooseConfiguration does not return until the window
    // closes; the timer fires inside its event loop. So act has to end with a click that closes
    // the window. It is captured by value.
    QTimer::singleShot(0, [act] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* form = qobject_cast<TFormScNfil*>(w); form && form->isVisible()) act(form);
    });
    return ChooseConfiguration(QString(), QString(), QString(), QStringLiteral("~04"), QString(), QString(),
                               save, false);
}

}  // namespace

class TestConfigSets : public QObject {
    Q_OBJECT
private slots:
    // The window is plugged in as a function, so ChooseConfiguration shows the real form during
    // these tests; cleanup takes it out again.
    void init() { SetConfigurationDialog(RunConfigurationDialog); }
    void cleanup() { SetConfigurationDialog({}); }

    void writerLayout() {
        TempProgramFolder folder;
        ConfigSetWriter w;
        w.addFlag(true);
        w.addFlag(false);
        w.addInt(-42);
        w.addText(QStringLiteral("Intestazione più"));
        w.endFixedPart(ConfigReservedLines(QStringLiteral("~01")));
        w.addPart({QStringLiteral("nota 1"), QStringLiteral("nota 2")});
        w.addPart({});
        const QString path = folder.path(QStringLiteral("Prova.~01"));
        QVERIFY(w.save(path));
        // Flags are written as 1 and 0, lines end in CR LF, and the accented letter is the single
        // byte F9, not UTF-8.
        QByteArray expected("1\r\n0\r\n-42\r\nIntestazione pi\xf9\r\n");
        // A way to repeat a two-byte string: 60 zero bytes, each replaced by CR LF, make the 60
        // blank reserve lines of "~01".
        expected += QByteArray(60, '\0').replace('\0', QByteArray("\r\n"));
        // The first closing line ends the fixed part, the second ends the two notes, and the third
        // alone stands for the empty part. Without it the reader could not tell an empty part from
        // a missing one.
        expected += "ScNfilVx9Ukj\r\nnota 1\r\nnota 2\r\nScNfilVx9Ukj\r\nScNfilVx9Ukj\r\n";
        QCOMPARE(ReadFileBytes(path), expected);

        ConfigSetReader r;
        QVERIFY(r.open(path));
        QCOMPARE(r.readFlag(), true);
        QCOMPARE(r.readFlag(), false);
        QCOMPARE(r.readInt(), -42);
        QCOMPARE(r.readText(), QStringLiteral("Intestazione più"));
        r.skipToEndOfFixedPart();
        QCOMPARE(r.readPart(), (QStringList{"nota 1", "nota 2"}));
        QCOMPARE(r.readPart(), QStringList());
        QVERIFY(!r.faulty());
    }

    void reservedLinesPerWindow_data() {
        QTest::addColumn<QString>("ext");
        QTest::addColumn<int>("lines");
        QTest::newRow("~01") << "~01" << 60;
        QTest::newRow("~02") << "~02" << 90;
        QTest::newRow("~03") << "~03" << 90;
        QTest::newRow("~04") << "~04" << 120;
        QTest::newRow("~16") << "~16" << 120;
    }
    void reservedLinesPerWindow() {
        QFETCH(QString, ext);
        QFETCH(int, lines);
        // The count is part of the file layout: writerLayout passes it to endFixedPart, which
        // writes that many blank lines.
        QCOMPARE(ConfigReservedLines(ext), lines);
    }

    void readerOfANewerWindow() {
        // Written by a window with two values; its reader expects twelve.
        ConfigSetWriter w;
        w.addFlag(false);
        w.addInt(7);
        w.endFixedPart(60);
        w.addPart({QStringLiteral("x")});
        ConfigSetReader r(w.lines());
        QCOMPARE(r.readFlag(), false);
        QCOMPARE(r.readInt(), 7);
        // These 12 reads land on blank reserve lines, which give true, 0 and an empty text without
        // counting as faults. The skip afterwards drops the other 48 and the closing line.
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(r.readFlag(), true);
            QCOMPARE(r.readInt(), 0);
            QCOMPARE(r.readText(), QString());
        }
        r.skipToEndOfFixedPart();
        QCOMPARE(r.readPart(), QStringList{QStringLiteral("x")});
        QVERIFY(!r.faulty());
    }

    void readerOfAnOlderWindow() {
        // Written with more values than the reader knows: the extra ones are dropped.
        ConfigSetWriter w;
        for (int i = 1; i <= 5; ++i) w.addInt(i);
        w.endFixedPart(0);
        w.addPart({QStringLiteral("y")});
        ConfigSetReader r(w.lines());
        QCOMPARE(r.readInt(), 1);
        // Drops the values 2 to 5 together with the closing line, so the next read starts at the
        // part.
        r.skipToEndOfFixedPart();
        QCOMPARE(r.readPart(), QStringList{QStringLiteral("y")});
    }

    void readerNeverTakesTheClosingLineAsAValue() {
        ConfigSetWriter w;
        w.addText(QStringLiteral("solo"));
        w.endFixedPart(0);
        w.addPart({QStringLiteral("parte")});
        ConfigSetReader r(w.lines());
        QCOMPARE(r.readText(), QStringLiteral("solo"));
        // With no reserve lines the reader now stands on the closing line. It hands out the blank
        // defaults and does not move on; if it did, the skip would run into "parte" and lose that
        // part.
        QCOMPARE(r.readText(), QString());
        QCOMPARE(r.readFlag(), true);
        r.skipToEndOfFixedPart();
        QCOMPARE(r.readPart(), QStringList{QStringLiteral("parte")});
    }

    void skipStopsAfter1001Lines() {
        QStringList lines;
        for (int i = 0; i < 1500; ++i) lines << QString();
        lines << QString::fromLatin1(ConfigClosingLine) << QStringLiteral("x");
        ConfigSetReader r(lines);
        r.skipToEndOfFixedPart();
        // The skip gives up after 1001 of the 1500 blank lines, so the first part gets the other
        // 499 and ends at the closing line.
        QCOMPARE(r.readPart().size(), 1500 - 1001);
        QCOMPARE(r.readPart(), QStringList{QStringLiteral("x")});  // to the end of the file
    }

    void badNumberIsReported() {
        ScriptedDialogs dialogs;
        ConfigSetReader r({QStringLiteral("12a"), QString(), QString::fromLatin1(ConfigClosingLine)});
        QCOMPARE(r.readInt(), 0);
        // A blank line is a plain 0; the fault comes from "12a" and stays set after a later good
        // read.
        QCOMPARE(r.readInt(), 0);
        QVERIFY(r.faulty());
        r.reportIfFaulty(QStringLiteral("/x/Prova.~04"));
        // The message carries the file name without its folder.
        QCOMPARE(dialogs.messages(), QStringList{QStringLiteral("Errore: Dati numerici errati: Prova.~04")});
    }

    void namesAndListing() {
        TempProgramFolder folder;
        ConfigDialogRequest r;
        r.extension = QStringLiteral("~04");
        // Characters such as # and ! are dropped and each word gets a capital. A name of blanks
        // alone leaves nothing, and the result is an empty path.
        QCOMPARE(ConfigFileForName(r, QStringLiteral("prova #1 bis!")),
                 folder.path(QStringLiteral("Prova 1 Bis.~04")));
        QCOMPARE(ConfigFileForName(r, QStringLiteral("  ")), QString());
        Touch(folder.path(QStringLiteral("riepilogo_LAVORI.~04")));
        Touch(folder.path(QStringLiteral("Altro.~04")));
        Touch(folder.path(QStringLiteral("Altro.~05")));
        QStringList shown;
        for (const QString& f : ListConfigurationFiles(r)) shown << ConfigDisplayName(f);
        // Sorted by name, with "~05" left out. The display name evens out the capitals, while the
        // path keeps the spelling on disk.
        QCOMPARE(shown, (QStringList{"Altro", "Riepilogo_Lavori"}));
        // The filter finds "lav" inside the name and ignores case.
        QCOMPARE(ListConfigurationFiles(r, QStringLiteral("lav")).size(), 1);
        // The same name in another case is the same configuration.
        QCOMPARE(ConfigFileForName(r, QStringLiteral("Riepilogo_Lavori")),
                 folder.path(QStringLiteral("riepilogo_LAVORI.~04")));
        QVERIFY(!ConfigSearchFieldShown(QString(), 5));
        // The search field appears from six entries on, or at any count once there is a search
        // text.
        QVERIFY(ConfigSearchFieldShown(QString(), 6));
        QVERIFY(ConfigSearchFieldShown(QStringLiteral("x"), 0));
    }

    void windowHeight() {
        const ConfigWindowSize few = ConfigWindowHeight(0, 16, 0, 30, 1080);
        QCOMPARE(few.height, 270);  // 2 x 17 + 30 + 42 = 106, raised to 270
        // The top is worked out from the 106 before it is raised to 270: (1080 - 106 - 30) / 2 =
        // 472.
        QCOMPARE(few.top, (1080 - 106 - 30) / 2);
        const ConfigWindowSize many = ConfigWindowHeight(500, 16, 50, 30, 1080);
        QCOMPARE(many.height, 972);  // 90 % of the screen
        // Here the capped height counts: (1080 - 972 - 30) / 2 = 39.
        QCOMPARE(many.top, 39);
    }

    void selectWindowWithoutEntries() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        const QString chosen = RunWindow(false, [](TFormScNfil* f) {
            QCOMPARE(f->windowTitle(), QStringLiteral("Gestione configurazioni"));
            QCOMPARE(f->FileList->count(), 0);
            QVERIFY(!f->MainButton->isVisible());
            QVERIFY(!f->NameGroup->isVisible());
            QTest::mouseClick(f->CancelButton, Qt::LeftButton);
        });
        QVERIFY(chosen.isEmpty());
        QVERIFY(ChosenFileName.isEmpty());
    }

    void selectWindowWithOneEntry() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        Touch(folder.path(QStringLiteral("computo_A.~04")));
        const QString chosen = RunWindow(false, [](TFormScNfil* f) {
            QCOMPARE(f->FileList->count(), 1);
            QCOMPARE(f->FileList->currentRow(), 0);
            QCOMPARE(f->NameLabel->text(), QStringLiteral("Computo_A"));
            QCOMPARE(f->MainButton->text(), QStringLiteral("Seleziona"));
            QVERIFY(f->MainButton->isVisible());
            // No widget has the focus when the platform does not activate the window, so that case
            // is accepted too.
            QVERIFY(f->MainButton->hasFocus() || QApplication::focusWidget() == nullptr);
            QTest::mouseClick(f->MainButton, Qt::LeftButton);
        });
        QCOMPARE(chosen, folder.path(QStringLiteral("computo_A.~04")));
        QCOMPARE(ChosenFileName, chosen);
    }

    void saveWindowNamesTheFile() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        const QString chosen = RunWindow(true, [](TFormScNfil* f) {
            QVERIFY(!f->MainButton->isVisible());
            // Typing the name brings up the button. The / and * are dropped and the first letter
            // becomes a capital, giving "Stampafinale2".
            QTest::keyClicks(f->NameEdit, QStringLiteral("stampa/finale*2"));
            QVERIFY(f->MainButton->isVisible());
            QCOMPARE(f->MainButton->text(), QStringLiteral("Memorizza"));
            QTest::mouseClick(f->MainButton, Qt::LeftButton);
        });
        QCOMPARE(chosen, folder.path(QStringLiteral("Stampafinale2.~04")));
    }

    void deleteAsksFirst() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        Touch(folder.path(QStringLiteral("Uno.~04")));
        Touch(folder.path(QStringLiteral("Due.~04")));
        // Answers are used in the order queued: the first click on delete is refused and the list
        // keeps both entries, the second goes through.
        dialogs.answers.enqueue(AnswerNo);
        dialogs.answers.enqueue(AnswerYes);
        RunWindow(false, [](TFormScNfil* f) {
            // The list is sorted, so row 1 is "Uno" although it was created first.
            f->FileList->setCurrentRow(1);
            QVERIFY(f->DeleteButton->isVisible());
            QTest::mouseClick(f->DeleteButton, Qt::LeftButton);
            QCOMPARE(f->FileList->count(), 2);
            QTest::mouseClick(f->DeleteButton, Qt::LeftButton);
            QCOMPARE(f->FileList->count(), 1);
            QTest::mouseClick(f->CancelButton, Qt::LeftButton);
        });
        QCOMPARE(dialogs.shown.first().request.message, QStringLiteral("Confermi cancellazione \"Uno\""));
        QVERIFY(!QFile::exists(folder.path(QStringLiteral("Uno.~04"))));
        QVERIFY(QFile::exists(folder.path(QStringLiteral("Due.~04"))));
    }

    void chooseFileWithSystemDialogs() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        FileDialogMode = true;
        dialogs.saveFiles.enqueue(folder.path(QStringLiteral("nuovo.txt")));
        QVERIFY(ChooseFile(QStringLiteral("Salva"), QString(), QString(), QString(), QStringLiteral("~07"),
                           QString(), QString(), true));
        // The .txt of the chosen name is replaced by the extension that was asked for.
        QCOMPARE(ChosenFileName, folder.path(QStringLiteral("nuovo.~07")));
        QCOMPARE(dialogs.fileRequests.first().filter, QStringLiteral("File  |*.~07"));
        // No file is scripted for this call, so it counts as cancelled: it returns false and also
        // clears the name left by the first call.
        QVERIFY(!ChooseFile(QString(), QString(), QString(), QString(), QStringLiteral("~07"), QString(),
                            QString(), false));
        QVERIFY(ChosenFileName.isEmpty());
    }
};

QUIB_TEST_MAIN(TestConfigSets)
#include "tst_config_sets.moc"
