/*
 * Runs the program's question, message and text-entry calls against a ScriptedDialogs object,
 * which feeds them queued answers and records each request it is shown. The tests then compare the
 * value returned to the caller with the recorded titles, texts and beeps. Answers have to be
 * queued before the call that uses them. The busy tests turn on the global QuestionOpen, which is
 * set while a question is up and decides whether a further box is dropped or held back. The last
 * tests check plain layout arithmetic and need no dialogs.
 */
#include "core/dialog_layout.h"
#include "core/dialogs.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QFile>
#include <QTest>

using namespace quib;
using quib::test::ScriptedDialogs;

class TestDialogs : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before each test function and again before each data row, so globals such
    // as QuestionOpen and InputConfirmed do not carry over.
    void init() { quib::test::ResetProgramState(); }

    void answersComeBack_data() {
        QTest::addColumn<int>("scripted");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("yes");
        QTest::newRow("si") << 1 << 1 << true;
        QTest::newRow("no") << 2 << 2 << false;
        // AskQuestion hands 3 back as it is, but AskYesNo counts only 1 as yes, so this row
        // expects false.
        QTest::newRow("tutti") << 3 << 3 << false;
        QTest::newRow("annulla") << 0 << 0 << false;
        QTest::newRow("unknown value is annulla") << 7 << 0 << false;
    }
    void answersComeBack() {
        QFETCH(int, scripted);
        QFETCH(int, answer);
        QFETCH(bool, yes);
        ScriptedDialogs d;
        // Queued twice because two questions follow, AskQuestion and then AskYesNo, and each takes
        // one answer.
        d.answers << scripted << scripted;
        QCOMPARE(AskQuestion("T", "Salvare le modifiche", true, true), answer);
        QCOMPARE(AskYesNo("Confermi?"), yes);
        QVERIFY(!QuestionOpen);
        // AskYesNo: no title, exactly Si and No.
        const QuestionRequest& r = d.shown.last().request;
        QVERIFY(r.title.isEmpty());
        QVERIFY(!r.showAll && !r.showCancel && !r.messageBox);
    }

    void busyRuleSilencesNestedQuestions() {
        ScriptedDialogs d;
        d.answers << 1;
        // -1 is not an answer value, so finding 0 afterwards proves that the nested call ran and
        // was refused.
        int nested = -1;
        d.whileShown = [&] {
            // A failed check here leaves only the lambda; nested then stays -1 and the outer
            // question still gets its answer.
            QVERIFY(QuestionOpen);
            nested = AskQuestion(QString(), "nested", false, false);
            OkMessageBox(QString(), "dropped");
            InfoBox("dropped too");
        };
        QCOMPARE(AskQuestion(QString(), "outer", false, false), 1);
        QCOMPARE(nested, 0);
        QCOMPARE(d.messages(), QStringList{"outer"});
        QVERIFY(!QuestionOpen);
    }

    // Unlike a nested question or information box, an error raised while a question is open is
    // held and shown once that question is answered. The outer answer, 2, still reaches its
    // caller.
    void errorDuringQuestionIsShownAfterIt() {
        ScriptedDialogs d;
        d.answers << 2;
        d.whileShown = [] { ErrorBox("file non trovato"); };
        QCOMPARE(AskQuestion(QString(), "outer", false, true), 2);
        QCOMPARE(d.messages(), (QStringList{"outer", "Errore: file non trovato"}));
        QCOMPARE(d.shown.last().request.title, QString("Errore"));
        QCOMPARE(d.beeps, 1);
    }

    void busyFlagLeftSetIsClearedByActivation() {
        ScriptedDialogs d;
        QuestionOpen = true;  // left by a failed path
        ErrorBox("x");
        QVERIFY(d.shown.isEmpty());
        // Lowering the flag also shows the error that was waiting, with no further call needed.
        ClearQuestionBusy();
        QCOMPARE(d.messages(), QStringList{"Errore: x"});
    }

    void fixedWordings_data() {
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::newRow("error") << 0 << "Errore"
                               << "Errore: disco pieno";
        QTest::newRow("warning") << 1 << ""
                                 << "ATTENZIONE: disco pieno";
        QTest::newRow("info") << 2 << ""
                              << "disco pieno";
        QTest::newRow("bad number with place") << 3 << "Errore"
                                               << "Errore: Dati numerici errati: quibpsys.dat";
        QTest::newRow("bad number without place") << 4 << "Errore"
                                                  << "Errore: Dati numerici errati";
    }
    void fixedWordings() {
        QFETCH(int, which);
        QFETCH(QString, title);
        QFETCH(QString, text);
        ScriptedDialogs d;
        switch (which) {
        case 0: ErrorBox("disco pieno"); break;
        case 1: WarningBox("disco pieno"); break;
        case 2: InfoBox("disco pieno"); break;
        case 3: ReportBadNumber(true, "quibpsys.dat"); break;
        case 4: ReportBadNumber(true, QString()); break;
        }
        // Checked before shown[0] is read: QCOMPARE leaves the test on failure, so an empty list
        // is not indexed.
        QCOMPARE(d.shown.size(), 1);
        QCOMPARE(d.shown[0].request.title, title);
        QCOMPARE(d.shown[0].request.message, text);
        QVERIFY(d.shown[0].request.messageBox);
        QCOMPARE(d.beeps, title == "Errore" ? 1 : 0);
        // With false there is no bad number to report, so the count of boxes stays at 1.
        ReportBadNumber(false, "x");
        QCOMPARE(d.shown.size(), 1);
    }

    // The result is the reverse of the answer: No (2) to going on returns true, cancel, and Yes
    // (1) returns false. Below 1500 it returns false without asking.
    void cancelLongSortAsksFrom1500() {
        ScriptedDialogs d;
        QVERIFY(!CancelLongSort(1499));
        QVERIFY(d.shown.isEmpty());
        d.answers << 2;
        QVERIFY(CancelLongSort(1500));
        QCOMPARE(d.messages(),
                 QStringList{QStringLiteral("L'ordinamento può richiedere alcuni minuti. Continuo ?")});
        d.answers << 1;
        QVERIFY(!CancelLongSort(20000));
    }

    void confirmOverwrite() {
        quib::test::TempProgramFolder folder;
        ScriptedDialogs d;
        QVERIFY(ConfirmOverwrite(folder.path("none.txt")));
        QVERIFY(d.shown.isEmpty());
        QFile f(folder.path("some.txt"));
        // Opening for writing creates the file; even with no content its existence is enough to
        // bring up the question.
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        d.answers << 2;
        QVERIFY(!ConfirmOverwrite(folder.path("some.txt")));
        QCOMPARE(d.messages().first(), "Confermi riscrittura " + folder.path("some.txt"));
    }

    void askText_data() {
        QTest::addColumn<QString>("defaultText");
        QTest::addColumn<bool>("confirmed");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<QString>("result");
        QTest::newRow("hidden field confirmed empty") << "[...]" << true << "" << true << "[...]";
        QTest::newRow("name typed unticks") << "[...]" << true << "  Impresa  " << false << "Impresa";
        // Cancelling drops the typed "altro" and returns the default.
        QTest::newRow("cancel keeps default") << "Via Roma" << false << "altro" << false << "Via Roma";
        // Spaces are trimmed first, so three of them count as empty and give "[...]", as the
        // ticked box does.
        QTest::newRow("empty confirmed") << "x" << true << "   " << false << "[...]";
        QTest::newRow("ticked wins") << "x" << true << "testo" << true << "[...]";
    }
    void askText() {
        QFETCH(QString, defaultText);
        QFETCH(bool, confirmed);
        QFETCH(QString, typed);
        QFETCH(bool, ticked);
        QFETCH(QString, result);
        ScriptedDialogs d;
        d.textReplies << AskTextReply{confirmed, typed, ticked};
        QCOMPARE(AskText("Definizione Nome Campo", "Nome da dare al campo", defaultText, true, 0), result);
        // The returned text cannot tell a cancel from a confirmation that gives the default back,
        // as in the first row; InputConfirmed can.
        QCOMPARE(InputConfirmed, confirmed);
        QCOMPARE(d.textRequests.first().defaultText, defaultText);
    }

    void buttonLayout_data() {
        QTest::addColumn<bool>("all");
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<int>("no");
        QTest::addColumn<int>("tutti");
        // Positions are filled in for buttons not asked for too: here No and Annulla both get 245,
        // and Tutti still gets 167.
        QTest::newRow("yes/no: No at the right end") << false << false << 245 << 167;
        QTest::newRow("with Annulla") << false << true << 129 << 167;
        QTest::newRow("with Tutti") << true << false << 129 << 245;
        // Four buttons stand 78 apart: 11, 89, 167, 245.
        QTest::newRow("all four") << true << true << 89 << 167;
    }
    void buttonLayout() {
        QFETCH(bool, all);
        QFETCH(bool, cancel);
        QFETCH(int, no);
        QFETCH(int, tutti);
        const QuestionButtonLeft p = QuestionButtonPositions(all, cancel);
        QCOMPARE(p.yes, 11);
        QCOMPARE(p.no, no);
        QCOMPARE(p.all, tutti);
        QCOMPARE(p.cancel, 245);
    }

    void iconAndMessageWidth() {
        QCOMPARE(QuestionIconLeft(100, 277), 16 + 100 + 13);
        // The sum used above would give 16 + 300 + 13 = 329; the result stops at 291 instead.
        QCOMPARE(QuestionIconLeft(300, 277), 291);
        QCOMPARE(MessageBoxWidth(554, 277), 780);
        QCOMPARE(MessageBoxWidth(200, 277), 0);
        // (328 - 75) / 2 is 126.5, and the half is dropped.
        QCOMPARE(CentredButtonLeft(328, 75), 126);
    }
};

// The .moc include that follows is needed because the Q_OBJECT class is defined in a .cpp file.
QUIB_TEST_GUILESS_MAIN(TestDialogs)
#include "tst_dialogs.moc"
