/*
 * Checks the calculator at three levels: CalculatorState alone, its tape file on disk, and the
 * window that drives both. Each case gets a fresh program folder from init(), so the tape starts
 * out missing unless the case writes one. The state cases set an expression, call calculate() and
 * read the result, the memory or the tape. The window cases press real buttons and keys, then call
 * finish(), which writes the options and the tape back. Cases that go through ShowCalculator have
 * to register a handler first, because the call doesn't return until the window is closed.
 */
#include "core/calculator.h"
#include "core/last_session.h"
#include "core/paths.h"
#include "core/safe_save.h"
#include "core/settings.h"
#include "core/ui/calculator_window.h"
#include "core/ui/date_calculator_window.h"
#include "support/dialog_checks.h"
#include "support/file_bytes.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace quib;
using namespace quib::test;

namespace {

// Worked out at each call and not kept in a constant, since the program folder changes from case
// to case.
QString TapePath() { return DataFilePath(QString::fromLatin1(CalculatorTapeFileName)); }

// A disabled button would ignore the click and the case would fail later for no clear reason, so
// both conditions are checked first. A failure returns from this helper only; the case goes on but
// is marked as failed.
void Click(QPushButton* button) {
    QVERIFY(button);
    QVERIFY(button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
}

// Types an expression into the window's expression box.
void TypeExpression(TFormCalc& form, const QString& text) {
    // Emptied first, because typed keys would otherwise be added to the text already in the box.
    form.ComboBox1->setEditText(QString());
    QTest::keyClicks(form.ComboBox1, text);
}

}  // namespace

class TestCalculator : public QObject {
    Q_OBJECT
    TempProgramFolder* folder_ = nullptr;

private slots:
    // The folder is held by pointer because it has to outlive this method and last until
    // cleanup(), which QTest runs after each row even when the row has failed.
    void init() {
        ResetProgramState();
        folder_ = new TempProgramFolder;
    }
    void cleanup() {
        // A hook left in place would make every later save in the program fail as well.
        SafeSaveFaultHook = nullptr;
        delete folder_;
        folder_ = nullptr;
    }

    // --- The state ------------------------------------------------------------------------

    void results_data() {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("shown");
        // Unticked means no decimals whatever the index says: 2.5 is rounded up to 3 and the index
        // of 2 has no effect. The "2/3 unticked" row shows the same with index 5.
        QTest::newRow("10/4 decimals off") << "10/4" << false << 2 << "3";
        QTest::newRow("10/4 2 cifre") << "10/4" << true << 2 << "2,50";
        QTest::newRow("2/3 nessuna") << "2/3" << true << 0 << "1";
        QTest::newRow("2/3 1 cifra") << "2/3" << true << 1 << "0,7";
        QTest::newRow("2/3 2 cifre") << "2/3" << true << 2 << "0,67";
        QTest::newRow("2/3 3 cifre") << "2/3" << true << 3 << "0,667";
        QTest::newRow("2/3 4 cifre") << "2/3" << true << 4 << "0,6667";
        // The index is a position in the list, not a number of digits: 0 to 4 give that many
        // decimals, but 5 gives six.
        QTest::newRow("2/3 6 cifre") << "2/3" << true << 5 << "0,666667";
        QTest::newRow("2/3 unticked") << "2/3" << false << 5 << "1";
        // "x" multiplies as "*" does, and the comma is the decimal sign: 2 times 3,25 is 6,50.
        QTest::newRow("formula with x") << "2x3,25" << true << 2 << "6,50";
        // The product is exactly 7, and a whole result is shown without its decimals.
        QTest::newRow("2 cifre only when needed") << "2x3,5" << true << 2 << "7";
        QTest::newRow("thousands") << "1000*1000" << false << 0 << "1 000 000";
    }
    // One row checks three things that must agree: the text shown, the absence of an error, and
    // the tape line, which is the expression, "=" and the same text.
    void results() {
        QFETCH(QString, expression);
        QFETCH(bool, ticked);
        QFETCH(int, index);
        QFETCH(QString, shown);
        ScriptedDialogs dialogs;
        CalculatorState calc;
        calc.decimalsCode = CalculatorDecimalsCode(ticked, index);
        calc.expression = expression;
        calc.calculate();
        QCOMPARE(calc.resultText(), shown);
        QCOMPARE(calc.error, 0);
        QVERIFY(dialogs.shown.isEmpty());
        QCOMPARE(calc.tape(), QStringList{expression + "=" + shown});
    }

    void divisionByZeroIsReportedAndTaped() {
        ScriptedDialogs dialogs;
        CalculatorState calc;
        calc.expression = "5/0";
        calc.calculate();
        // After an error the result reads 0, and that 0 also goes on the tape in front of the
        // error line.
        QCOMPARE(calc.resultText(), QStringLiteral("0"));
        QCOMPARE(dialogs.messages(), QStringList{QStringLiteral("Errore: Formula.\rdivisione per 0")});
        QCOMPARE(calc.tape(), (QStringList{"5/0=0", ">>> Errore >>> divisione per 0"}));
        // The next good calculation clears the error.
        calc.expression = "1+1";
        calc.calculate();
        QCOMPARE(calc.error, 0);
        // The two lines from the failed division stay and the good calculation adds one.
        QCOMPARE(calc.tape().size(), 3);
    }

    // A blank expression is neither an error nor a calculation, so it leaves no line and nothing
    // to save.
    void blankExpressionLeavesTheTape() {
        ScriptedDialogs dialogs;
        CalculatorState calc;
        calc.expression = "  ";
        calc.calculate();
        QCOMPARE(calc.resultText(), QStringLiteral("0"));
        QVERIFY(calc.tape().isEmpty());
        QVERIFY(!calc.tapeNeedsSaving());
    }

    // The rows fix one rule: after an operator or an opening bracket the value is added to the
    // expression; after anything else, such as a digit or a closing bracket, it replaces the whole
    // expression.
    void putValue_data() {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("after");
        QTest::newRow("after 2*") << "2*" << "2*1234,50";
        QTest::newRow("replaces 7") << "7" << "1234,50";
        QTest::newRow("after (") << "SQRT(" << "SQRT(1234,50";
        QTest::newRow("after +") << "1+" << "1+1234,50";
        QTest::newRow("after -") << "1-" << "1-1234,50";
        QTest::newRow("after /") << "1/" << "1/1234,50";
        QTest::newRow("after [") << "[" << "[1234,50";
        QTest::newRow("after ^") << "2^" << "2^1234,50";
        QTest::newRow("after {") << "{" << "{1234,50";
        QTest::newRow("after )") << "(1)" << "1234,50";
        QTest::newRow("empty") << "" << "1234,50";
    }
    void putValue() {
        QFETCH(QString, expression);
        QFETCH(QString, after);
        ScriptedDialogs dialogs;
        // With the point as separator the result reads "1.234,50". The rows expect "1234,50", so
        // putValue() has to take the separator out before the text goes into an expression.
        Settings.BlankThousandsSep = false;  // the point separator
        CalculatorState calc;
        calc.decimalsCode = CalculatorDecimalsCode(true, 2);
        calc.expression = "1234,5";
        calc.calculate();
        QCOMPARE(calc.resultText(), QStringLiteral("1.234,50"));
        calc.expression = expression;
        calc.putValue(calc.resultText());
        QCOMPARE(calc.expression, after);
    }

    void memoryKeys() {
        ScriptedDialogs dialogs;
        CalculatorState calc;
        calc.decimalsCode = CalculatorDecimalsCode(true, 2);
        QVERIFY(!calc.memoryKeysEnabled());
        calc.expression = "2,5";
        // The memory keys work on the last calculated result, not on the text in expression, so
        // each new value has to be calculated first.
        calc.calculate();
        calc.memoryAdd();
        calc.memoryAdd();
        QVERIFY(calc.memoryKeysEnabled());
        calc.expression = "1";
        calc.calculate();
        calc.memorySubtract();
        // 2,5 added twice makes 5, less 1 leaves 4.
        QCOMPARE(calc.memory, 4.0);
        calc.expression = "3*";
        calc.memoryRecall();
        // The memory follows the same display rule as results: a whole 4 comes back without
        // decimals, even with two decimals chosen.
        QCOMPARE(calc.expression, QStringLiteral("3*4"));
        calc.memoryAdd();  // 4 + 1
        // Changed directly to get a value with decimals: 4 + 1 + 0,25 is 5,25.
        calc.memory += 0.25;
        calc.expression = "7";
        calc.memoryRecall();
        QCOMPARE(calc.expression, QStringLiteral("5,25"));
        // The last result is still 1, so four subtractions bring 4 back to exactly 0, which
        // switches the keys off as if the memory had been cleared.
        calc.memory = 4;
        calc.memorySubtract();
        calc.memorySubtract();
        calc.memorySubtract();
        calc.memorySubtract();
        QVERIFY(!calc.memoryKeysEnabled());  // back to zero
        calc.memoryAdd();
        calc.memoryClear();
        QVERIFY(!calc.memoryKeysEnabled());
    }

    void returnWithAnError() {
        ScriptedDialogs dialogs;
        CalculatorState calc;
        calc.expression = "(2";
        calc.calculate();
        QVERIFY(calc.error > 0);
        // Drops the message already shown by calculate(), so that the count below covers the two
        // questions alone.
        dialogs.clear();
        dialogs.answers << AnswerNo << AnswerYes;
        QVERIFY(!calc.acceptReturn());
        // No keeps the user in the calculator and Yes lets the faulty expression through; the two
        // calls take the scripted answers in order.
        QVERIFY(calc.acceptReturn());
        QCOMPARE(dialogs.shown.size(), 2);
        QVERIFY(dialogs.shown[0].request.message.startsWith(QStringLiteral("Errore formula: ")));
        QVERIFY(dialogs.shown[0].request.message.endsWith(QStringLiteral(" Confermi uscita")));
    }

    // --- The tape file --------------------------------------------------------------------

    void tapeRoundTrip() {
        ScriptedDialogs dialogs;
        CalculatorState calc;
        calc.loadTape(TapePath());
        QVERIFY(calc.tape().isEmpty());
        // Saving succeeds without creating a file when there is nothing to save, so true doesn't
        // mean that a file was written.
        QVERIFY(calc.saveTape(TapePath()));
        QVERIFY(!QFile::exists(TapePath()));  // nothing calculated, no file
        calc.expression = QStringLiteral("2+2");
        calc.calculate();
        QVERIFY(calc.saveTape(TapePath()));
        QCOMPARE(ReadFileBytes(TapePath()), QByteArray("2+2=4\r\n"));
        CalculatorState again;
        again.loadTape(TapePath());
        QCOMPARE(again.tape(), calc.tape());
        // Loaded lines are not a change. Only a calculation or an edit by the user makes the tape
        // worth writing.
        QVERIFY(!again.tapeNeedsSaving());
        // Lines taken away by the user are a change.
        again.setEditedTape({});
        // An emptied tape is still a change and is written, unlike the tape that was empty from
        // the start.
        QVERIFY(again.saveTape(TapePath()));
        QCOMPARE(ReadFileBytes(TapePath()), QByteArray());
    }

    void unreadableTapeIsNeverRewritten() {
        ScriptedDialogs dialogs;
        // A directory under the tape's name exists but can't be read as a file, which sets it
        // apart from a tape that is simply missing.
        QVERIFY(QDir().mkdir(TapePath()));  // there, but no file to read
        CalculatorState calc;
        calc.loadTape(TapePath());
        QCOMPARE(dialogs.shown.size(), 1);
        QVERIFY(dialogs.messages().first().contains(QStringLiteral("RotoloCalcolatrice.txt")));
        calc.expression = "1+1";
        calc.calculate();
        // After a failed load the state holds only the new line. Writing that would lose whatever
        // is on disk, so saving stays off for good and the new calculation doesn't turn it on
        // again.
        QVERIFY(!calc.tapeNeedsSaving());
        // Returns true without writing and without a second message, so the user hears of the
        // problem once.
        QVERIFY(calc.saveTape(TapePath()));
        QVERIFY(QFileInfo(TapePath()).isDir());
        QCOMPARE(dialogs.shown.size(), 1);
    }

    void failedTapeWriteKeepsTheOldTape() {
        ScriptedDialogs dialogs;
        QVERIFY(WriteFileBytes(TapePath(), "1+1=2\r\n"));
        CalculatorState calc;
        calc.loadTape(TapePath());
        calc.expression = "2+2";
        calc.calculate();
        // Returning false makes the save fail on purpose; cleanup() removes the hook.
        SafeSaveFaultHook = [](const QString&) { return false; };
        QVERIFY(!calc.saveTape(TapePath()));
        QCOMPARE(dialogs.messages(),
                 QStringList{QStringLiteral("Errore: Impossibile salvare il file RotoloCalcolatrice.txt")});
        // The old line must be intact, so the new text can't have been written straight over the
        // file.
        QCOMPARE(ReadFileBytes(TapePath()), QByteArray("1+1=2\r\n"));
    }

    // --- The window -----------------------------------------------------------------------

    void windowOpensOnTheOptions() {
        ScriptedDialogs dialogs;
        // Both options are set before the window is built, as it takes them over when it opens.
        CalculatorScientific = false;
        CalculatorDecimals = 3;
        TFormCalc form(QString(), CalculatorPlain);
        form.show();
        QVERIFY(!form.CheckBox1->isChecked());
        QVERIFY(!form.ScientificPart->isVisible());
        // The ordinary keys are not part of ScientificPart and stay in view when it is hidden.
        QVERIFY(form.key("=")->isVisible());
        QVERIFY(form.CheckBox2->isChecked());
        QCOMPARE(form.ComboBox_dec->currentIndex(), 3);
        QVERIFY(form.ComboBox_dec->isVisible());
        QVERIFY(!form.Memo1->isVisible());  // no tape file
        QVERIFY(!form.BitBtn2->isVisible());
        // The memory starts at 0, so the two keys that need something stored are off.
        QVERIFY(!form.SpeedButton4->isEnabled());
        QVERIFY(!form.SpeedButton5->isEnabled());
        QCOMPARE(form.ComboBox_fa->count(), 18);
        QCOMPARE(form.ComboBox_fa->currentIndex(), 0);

        form.CheckBox1->setChecked(true);
        QVERIFY(form.ScientificPart->isVisible());
        form.CheckBox2->setChecked(false);
        QVERIFY(!form.ComboBox_dec->isVisible());
        // The options go back to the globals here. With the decimals box unticked the code stored
        // is 0, although the list still stood at 3.
        form.finish();
        QCOMPARE(CalculatorScientific, true);
        QCOMPARE(CalculatorDecimals, 0);
        QVERIFY(!QFile::exists(TapePath()));
    }

    void windowKeysAndTape() {
        ScriptedDialogs dialogs;
        CalculatorDecimals = 2;
        QVERIFY(WriteFileBytes(TapePath(), "1+1=2\r\n"));
        TFormCalc form(QString(), CalculatorPlain);
        form.show();
        QVERIFY(form.Memo1->isVisible());
        // The keys add their text to the expression one after another, so four clicks build
        // "10/4".
        for (const char* k : {"1", "0", "/", "4"}) Click(form.key(QString::fromLatin1(k)));
        QCOMPARE(form.ComboBox1->currentText(), QStringLiteral("10/4"));
        Click(form.key("="));
        QCOMPARE(form.Edit2->text(), QStringLiteral("2,50"));
        Click(form.SpeedButton2);  // M+
        QVERIFY(form.SpeedButton5->isEnabled());
        TypeExpression(form, "2*");
        Click(form.SpeedButton5);  // Rm
        // The stored 2,5 is added after "*" with two decimals, by the same rule that putValue()
        // follows.
        QCOMPARE(form.ComboBox1->currentText(), QStringLiteral("2*2,50"));
        QTest::keyClick(form.ComboBox1, Qt::Key_Return);
        QCOMPARE(form.Edit2->text(), QStringLiteral("5"));
        QVERIFY(form.isVisible());  // Enter calculates, it does not close
        TypeExpression(form, "7");
        Click(form.SpeedButton1);  // the result replaces "7"
        QCOMPARE(form.ComboBox1->currentText(), QStringLiteral("5"));
        Click(form.SpeedButton6);
        QCOMPARE(form.ComboBox1->currentText(), QString());
        Click(form.key("SQRT"));
        // The last of the 18 entries counted in windowOpensOnTheOptions(). Button_Rip then adds
        // the chosen function, which follows "SQRT(" because that ends in an open bracket.
        form.ComboBox_fa->setCurrentIndex(17);
        Click(form.Button_Rip);
        QCOMPARE(form.ComboBox1->currentText(), QStringLiteral("SQRT(FATT("));
        Click(form.Button36);  // an error: reported, and on the tape
        // The expressions calculated were 10/4, 2*2,50 and the faulty one; text that was only
        // typed or recalled, such as "7", is not kept.
        QCOMPARE(form.ComboBox1->count(), 3);  // the drop-down keeps what was calculated
        Click(form.JvXPButton2);
        QCOMPARE(QApplication::clipboard()->text(), form.Edit2->text());
        form.reject();
        // The tape is written even though the window was closed with reject(): cancelling gives up
        // the result, not the record of the calculations.
        form.finish();
        const QByteArray tape = ReadFileBytes(TapePath());
        // The line from the earlier file comes first and the new ones follow it. The error text is
        // left open, so its wording can change without breaking this test.
        QVERIFY(tape.startsWith("1+1=2\r\n10/4=2,50\r\n2*2,50=5\r\nSQRT(FATT(=0\r\n>>> Errore >>> "));
        QVERIFY(dialogs.messages().first().startsWith(QStringLiteral("Errore: Formula.\r")));
    }

    void windowHelpAndDate() {
        ScriptedDialogs dialogs;
        // Records the pages asked for, so the click on the help button can be checked by name.
        RecordedHelpPages help;
        TFormCalc form(QString(), CalculatorPlain);
        form.show();
        Click(form.BitBtn1);
        QCOMPARE(help.pages, QStringList{QStringLiteral("utilita/calcolatrice.html")});
        // Registered before the click, because the click opens a modal window and returns only
        // when that window has been closed.
        WhenModal<TFormCalcDate>([](TFormCalcDate* d) {
            QVERIFY(!d->BitBtn2->isVisible());
            d->reject();
        });
        Click(form.JvXPButton1);
    }

    void showCalculatorModes_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("riporta");
        QTest::addColumn<QString>("expected");
        // The mode decides what comes back: the formula itself or its result. Closing without
        // BitBtn2 gives back the original text in every mode.
        QTest::newRow("formula kept") << "2x3" << int(CalculatorFormula) << true << "2x3";
        QTest::newRow("result") << "2x3" << int(CalculatorResult) << true << "6";
        QTest::newRow("plain") << "2x3" << int(CalculatorPlain) << false << "2x3";
        QTest::newRow("result closed") << "2x3" << int(CalculatorResult) << false << "2x3";
        QTest::newRow("formula closed") << "2x3" << int(CalculatorFormula) << false << "2x3";
    }
    void showCalculatorModes() {
        QFETCH(QString, text);
        QFETCH(int, mode);
        QFETCH(bool, riporta);
        QFETCH(QString, expected);
        ScriptedDialogs dialogs;
        CalculatorDecimals = 0;
        // Filled in while the window is open, since it can't be inspected after ShowCalculator
        // returns.
        QString seenExpression, seenResult;
        bool riportaShown = false;
        WhenModal<TFormCalc>([&](TFormCalc* form) {
            seenExpression = form->ComboBox1->currentText();
            seenResult = form->Edit2->text();
            riportaShown = form->BitBtn2->isVisible();
            if (riporta)
                QTest::mouseClick(form->BitBtn2, Qt::LeftButton);
            else
                QTest::mouseClick(form->BitBtn3, Qt::LeftButton);
        });
        QCOMPARE(ShowCalculator(text, mode), expected);
        QCOMPARE(riportaShown, mode != CalculatorPlain);
        if (mode == CalculatorPlain) {
            // In plain mode the text passed in is not shown, but it is still what the call
            // returns.
            QCOMPARE(seenExpression, QString());
        } else {
            QCOMPARE(seenExpression, text);  // calculated at once
            QCOMPARE(seenResult, QStringLiteral("6"));
        }
    }

    void riportaOnAnErrorAsks() {
        ScriptedDialogs dialogs;
        // Two clicks on BitBtn2 each ask for confirmation: No leaves the window open and Yes
        // closes it.
        dialogs.answers << AnswerNo << AnswerYes;
        // Starts at -1, so the check below fails if the handler never ran, as well as when the
        // window closed after No.
        int visibleAfterNo = -1;
        WhenModal<TFormCalc>([&](TFormCalc* form) {
            QTest::mouseClick(form->BitBtn2, Qt::LeftButton);
            visibleAfterNo = form->isVisible();
            QTest::mouseClick(form->BitBtn2, Qt::LeftButton);
        });
        QCOMPARE(ShowCalculator(QStringLiteral("(2"), CalculatorFormula), QStringLiteral("(2"));
        QCOMPARE(visibleAfterNo, 1);
    }
};

// As in the backup tests, the class is defined in this .cpp file, so its moc output has to be
// included after it.
QUIB_TEST_MAIN(TestCalculator)
#include "tst_calculator.moc"
