/*
 * Checks the progress wait window and the scratch-notes editor, the first against a view that only
 * logs calls and then against the real widgets. The wait-window calls change one global state,
 * read back through WaitWindow() and WaitWindowShown, and pass it to whichever view is installed.
 * The notes tests that open a window go through EditScratchNotes, which returns only once that
 * window has closed, so RunNotes queues the clicks beforehand. View and editor are process-wide
 * hooks: init() takes the view out before each test, and a test that installs an editor removes it
 * at its end.
 */
#include "core/line_file.h"
#include "core/scratch_notes.h"
#include "core/ui/notes_window.h"
#include "core/ui/wait_window_view.h"
#include "core/wait_window.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace quib;
using namespace quib::test;

namespace {

// Records what the logic asks of the window.
class RecordingView : public WaitWindowView {
public:
    // One list for the whole view, so a test can compare order as well as content: show() adds the
    // message and repaint() the position, which tells "repaint 25" from "repaint 100".
    QStringList calls;
    void create() override { calls << QStringLiteral("create"); }
    void show(const WaitWindowState& s) override { calls << QStringLiteral("show ") + s.message; }
    void repaint(const WaitWindowState& s) override { calls << QStringLiteral("repaint %1").arg(s.position); }
    void hide() override { calls << QStringLiteral("hide"); }
    void processEvents() override { calls << QStringLiteral("events"); }
};

// Runs the notes window and lets the test act on it once it is on screen.
bool RunNotes(const std::function<void(TForm33*)>& act) {
    // The timer has to be queued before EditScratchNotes, which does not return while the window
    // is open; with a delay of 0 it fires once the window's event loop runs. The action must end
    // by clicking a button that closes the window, or the call never comes back.
    QTimer::singleShot(0, [act] {
        // The editor creates the form itself and hands out no pointer, so the form is looked up by
        // type among the visible top-level widgets.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* form = qobject_cast<TForm33*>(w); form && form->isVisible()) act(form);
    });
    return EditScratchNotes();
}

}  // namespace

class TestWaitAndNotes : public QObject {
    Q_OBJECT
private slots:
    void init() {
        CloseWaitWindow();
        InstallWaitWindowView(nullptr);
    }

    void stepsOnlyMoveForward() {
        RecordingView view;
        InstallWaitWindowView(&view);
        ShowWaitWindow(QStringLiteral("Importazione"), true);
        QCOMPARE(WaitWindow().title, QStringLiteral("Attendere ..."));
        QVERIFY(WaitWindowShown);
        // 50 of 200 gives 25. The 40 of 200 that follows would give 20, so the position stays at
        // 25 and the log gets no entry for it.
        StepWaitWindow(50, 200);
        QCOMPARE(WaitWindow().position, 25);
        StepWaitWindow(40, 200);
        QCOMPARE(WaitWindow().position, 25);
        StepWaitWindow(1, 0);      // no total: nothing at all
        StepWaitWindow(300, 200);  // past the end: held at the maximum
        QCOMPARE(WaitWindow().position, 100);
        // Queued messages run only at a step that moved the bar, and at the close.
        QCOMPARE(view.calls, (QStringList{"create", "show Importazione", "repaint 0", "repaint 25", "events",
                                          "repaint 100", "events"}));
        // UpdateWaitWindow may move the bar back, but lets nothing run.
        UpdateWaitWindow(QStringLiteral("Fase 2"), 10, 200);
        // 10 of 200 is 5, well below the 100 reached before, and here the lower value is accepted.
        QCOMPARE(WaitWindow().position, 5);
        QCOMPARE(WaitWindow().message, QStringLiteral("Fase 2"));
        QCOMPARE(view.calls.last(), QStringLiteral("repaint 5"));
        view.calls.clear();
        CloseWaitWindow();
        CloseWaitWindow();
        QVERIFY(!WaitWindowShown);
        // Two closes, one "hide" and one "events": the second call finds the window already closed
        // and does not reach the view.
        QCOMPARE(view.calls, (QStringList{"hide", "events"}));
    }

    void updateBeforeShowOpensTheWindow_data() {
        QTest::addColumn<int>("total");
        QTest::addColumn<bool>("bar");
        QTest::newRow("with a total") << 80 << true;
        QTest::newRow("without") << 0 << false;
    }
    void updateBeforeShowOpensTheWindow() {
        QFETCH(int, total);
        QFETCH(bool, bar);
        UpdateWaitWindow(QStringLiteral("Lettura"), 40, total);
        QVERIFY(WaitWindowShown);
        QCOMPARE(WaitWindow().message, QStringLiteral("Lettura"));
        QCOMPARE(WaitWindow().barVisible, bar);
        // 40 of 80 would be 50, yet an update that first has to open the window leaves the bar at
        // 0. The total only shows here in whether the bar is visible.
        QCOMPARE(WaitWindow().position, 0);
        CloseWaitWindow();
    }

    void widgetWaitWindowShowsTheState() {
        WidgetWaitWindowView view;
        InstallWaitWindowView(&view);
        ShowWaitWindow(QStringLiteral("Ordinamento"), true);
        QVERIFY(view.window()->isVisible());
        QCOMPARE(view.window()->windowTitle(), QStringLiteral("Messaggio"));
        QCOMPARE(view.window()->TitleLabel->text(), QStringLiteral("Attendere ..."));
        StepWaitWindow(3, 4);
        QCOMPARE(view.window()->ProgressBar->value(), 75);
        CloseWaitWindow();
        QVERIFY(!view.window()->isVisible());
        // The view is a local object that the wait window knows by address, so it is taken out
        // before it is destroyed.
        InstallWaitWindowView(nullptr);
    }

    void emptyNoteDeletesTheFile_data() {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<bool>("exists");
        QTest::newRow("no lines") << QStringList() << false;
        // Spaces and tabs count as empty. In the next row the blank line before the text has to
        // survive the round trip.
        QTest::newRow("blank lines") << QStringList{"", "   ", "\t"} << false;
        QTest::newRow("text") << QStringList{"", "riga"} << true;
    }
    void emptyNoteDeletesTheFile() {
        QFETCH(QStringList, lines);
        QFETCH(bool, exists);
        TempProgramFolder folder;
        // An old note is written first, so that the empty cases prove a deletion and not merely
        // that no file was created.
        QVERIFY(WriteLineFile(ScratchNotesPath(), {QStringLiteral("vecchio")}));
        QVERIFY(WriteNotesFile(ScratchNotesPath(), lines));
        QCOMPARE(QFile::exists(folder.path(QStringLiteral("Appunti.txt"))), exists);
        if (exists) QCOMPARE(ReadNotesFile(ScratchNotesPath()), lines);
    }

    void notesWindowOkWritesTheMemo() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        SetScratchNotesEditor([] { return ShowNotesWindow(nullptr); });
        QVERIFY(WriteLineFile(ScratchNotesPath(), {QStringLiteral("Errore 1")}));
        const bool ok = RunNotes([](TForm33* f) {
            QCOMPARE(f->windowTitle(), QStringLiteral("Modifica Dati"));
            QCOMPARE(f->Memo1->toPlainText(), QStringLiteral("Errore 1"));
            f->Memo1->setPlainText(QStringLiteral("Errore 1\nnota"));
            QTest::mouseClick(f->BitBtnOk, Qt::LeftButton);
        });
        QVERIFY(ok);
        QVERIFY(NotesConfirmed);
        QCOMPARE(ReadNotesFile(ScratchNotesPath()), (QStringList{"Errore 1", "nota"}));

        // "Cancella", then "OK": the empty note leaves no file.
        dialogs.answers.enqueue(AnswerYes);
        QVERIFY(RunNotes([](TForm33* f) {
            QTest::mouseClick(f->BitBtnCancella, Qt::LeftButton);
            QTest::mouseClick(f->BitBtnOk, Qt::LeftButton);
        }));
        QCOMPARE(dialogs.shown.last().request.message, QStringLiteral("Confermi cancellazione"));
        QVERIFY(!QFile::exists(ScratchNotesPath()));
        SetScratchNotesEditor({});
    }

    void notesWindowCancelKeepsTheFile() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        SetScratchNotesEditor([] { return ShowNotesWindow(nullptr); });
        QVERIFY(WriteLineFile(ScratchNotesPath(), {QStringLiteral("resta")}));
        dialogs.answers.enqueue(AnswerYes);
        const bool ok = RunNotes([](TForm33* f) {
            QTest::mouseClick(f->BitBtnCancella, Qt::LeftButton);
            // "Cancella", once confirmed, empties only the memo. The file changes at "OK", which
            // is why leaving with "Annulla" still finds the old line in it.
            QVERIFY(f->Memo1->toPlainText().isEmpty());
            QTest::mouseClick(f->BitBtnAnnulla, Qt::LeftButton);
        });
        QVERIFY(!ok);
        QVERIFY(!NotesConfirmed);
        QCOMPARE(ReadNotesFile(ScratchNotesPath()), QStringList{QStringLiteral("resta")});
        SetScratchNotesEditor({});
    }

    void notesWindowSaveAsAndCopyFrom() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        QVERIFY(WriteLineFile(folder.path(QStringLiteral("altro.txt")), {QStringLiteral("da altro")}));
        // Both names are queued without an extension: the window has to find "altro.txt" and to
        // write "copia.txt" by adding it.
        dialogs.openFiles.enqueue(folder.path(QStringLiteral("altro")));
        dialogs.saveFiles.enqueue(folder.path(QStringLiteral("copia")));
        SetScratchNotesEditor([] { return ShowNotesWindow(nullptr); });
        RunNotes([](TForm33* f) {
            QTest::mouseClick(f->BitBtnCopia, Qt::LeftButton);
            QCOMPARE(f->Memo1->toPlainText(), QStringLiteral("da altro"));
            QTest::mouseClick(f->BitBtnSalva, Qt::LeftButton);
            QTest::mouseClick(f->BitBtnAnnulla, Qt::LeftButton);
        });
        QCOMPARE(dialogs.fileRequests.first().filter, QStringLiteral("Note|*.txt"));
        QCOMPARE(ReadNotesFile(folder.path(QStringLiteral("copia.txt"))),
                 QStringList{QStringLiteral("da altro")});
        // Saving under another name does not touch the notes file, and "Annulla" writes nothing,
        // so no notes file exists at the end.
        QVERIFY(!QFile::exists(ScratchNotesPath()));
        SetScratchNotesEditor({});
    }
};

QUIB_TEST_MAIN(TestWaitAndNotes)
#include "tst_wait_and_notes.moc"
