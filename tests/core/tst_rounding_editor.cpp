/*
 * Checks that a rounding code, a single int, keeps its meaning when it becomes a caption, an
 * editor state or the controls of a TForm43, and when it is read back. The earlier tests call the
 * free functions directly; the later ones build the window, drive its buttons and fields, and
 * compare form.code() with the expected int. Several codes share one meaning, so reading back may
 * give a different number from the one put in.
 */
#include "core/rounding.h"
#include "core/rounding_editor.h"
#include "core/ui/rounding_code_editor.h"
#include "core/window_placement.h"
#include "support/dialog_checks.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include <climits>

using namespace quib;
using namespace quib::test;

namespace {
// A radio button reacts on its indicator and text, not on the empty space after them.
void ClickRadio(QRadioButton* button) {
    // Without a point, mouseClick aims at the widget's centre, which on a stretched button can be
    // empty space. Six pixels from the left edge stays on the indicator in a left-to-right layout.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
}
}  // namespace

class TestRoundingEditor : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before each test function and again before each data row, so no row
    // inherits state from the one before.
    void init() { ResetProgramState(); }

    // Negative codes are multiples (-50 is "di 50"), 10 to 28 are decimal formats, and 0 to 4 are
    // integer steps. Other positive codes are reduced modulo 5: 7 gives 2, tens, and 34 gives 4,
    // thousands. 29 and 30 are the exception, with an empty caption.
    void captions_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("caption");
        QTest::newRow("12") << 12 << QStringLiteral("Decimale/due cifre/sempre");
        QTest::newRow("26") << 26 << QStringLiteral("Decimale/sei cifre/quante ne servono");
        QTest::newRow("3") << 3 << QStringLiteral("Intero/Centinaia");
        QTest::newRow("-50") << -50 << QStringLiteral("Intero/di 50");
        QTest::newRow("10") << 10 << QStringLiteral("Decimale/due cifre/se diverse da zero");
        QTest::newRow("15") << 15 << QStringLiteral("Decimale/tre cifre/sempre");
        QTest::newRow("17") << 17 << QStringLiteral("Decimale/quattro cifre/quante ne servono");
        QTest::newRow("19 reads six digits") << 19 << QStringLiteral("Decimale/sei cifre/se diverse da zero");
        QTest::newRow("20") << 20 << QStringLiteral("Decimale/sei cifre/quante ne servono");
        QTest::newRow("21") << 21 << QStringLiteral("Decimale/una cifra/se serve");
        QTest::newRow("22") << 22 << QStringLiteral("Decimale/una cifra/sempre");
        QTest::newRow("23") << 23 << QStringLiteral("Decimale/tre cifre/minimo due");
        QTest::newRow("24") << 24 << QStringLiteral("Decimale/quattro cifre/minimo due");
        QTest::newRow("28") << 28 << QStringLiteral("Decimale/sei cifre/minimo due");
        QTest::newRow("29 none") << 29 << QString();
        QTest::newRow("30 none") << 30 << QString();
        QTest::newRow("0") << 0 << QStringLiteral("Intero/Senza punti migliaia");
        QTest::newRow("1") << 1 << QStringLiteral("Intero/Unità");
        QTest::newRow("7 mod 5") << 7 << QStringLiteral("Intero/Decine");
        QTest::newRow("34 mod 5") << 34 << QStringLiteral("Intero/Migliaia");
    }
    void captions() {
        QFETCH(int, code);
        QFETCH(QString, caption);
        QCOMPARE(RoundingCodeText(code), caption);
    }

    // Negating INT_MIN overflows int, so the expected text is formatted from the double
    // 2147483648.0 instead.
    void largeNegativeCodesKeepTheirSeparators() {
        QCOMPARE(RoundingCodeText(-250000), QStringLiteral("Intero/di ") + IntToTextBlank(250000));
        // The lowest int has no positive partner: the caption must still be right.
        QCOMPARE(RoundingCodeText(INT_MIN),
                 QStringLiteral("Intero/di ") + FormatNumber(1, true, 2147483648.0));
    }

    void roundTrips_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("result");
        // These codes must come back unchanged; the rows after the loop hold the duplicates, which
        // come back as the code they stand for.
        for (int c : {0,  1,  2,  3,  4,  10, 11, 12, 13, 14,  15,   16,      17,
                      18, 21, 22, 23, 24, 25, 26, 27, 28, -50, -250, -1000000})
            QTest::newRow(qPrintable(QString::number(c))) << c << c;
        QTest::newRow("19 -> 25") << 19 << 25;
        QTest::newRow("20 -> 26") << 20 << 26;
        QTest::newRow("7 -> 2") << 7 << 2;
        QTest::newRow("9 -> 4") << 9 << 4;
    }
    void roundTrips() {
        QFETCH(int, code);
        QFETCH(int, result);
        // The same result is expected from the plain conversion and from an untouched window, so
        // filling the controls may not alter the code.
        QCOMPARE(RoundingCodeFromEditor(RoundingEditorStateFor(code)), result);
        TForm43 form(QStringLiteral("x"), code);
        QCOMPARE(form.code(), result);
    }

    void editorControlsOfTheParts() {
        // 19 means six digits, the fifth digit choice, hence index 4; display choice 0 is "se
        // diverse da zero".
        RoundingEditorState s = RoundingEditorStateFor(19);
        QVERIFY(s.useDecimals);
        QCOMPARE(s.digitChoice, 4);
        QCOMPARE(s.displayChoice, 0);
        s = RoundingEditorStateFor(-250);
        QVERIFY(!s.useDecimals);
        QCOMPARE(s.integerChoice, RoundingChoiceOther);
        QCOMPARE(s.otherText, QStringLiteral("250"));
        s = RoundingEditorStateFor(7);
        QCOMPARE(s.integerChoice, 2);
    }

    // The field normally holds the multiple without its sign. If the typed minus were simply
    // negated, "-25" would become 25, which is a six-digit decimal code and not a multiple.
    void otherWithATypedMinusStaysAMultiple() {
        RoundingEditorState s = RoundingEditorStateFor(-5);
        s.otherText = QStringLiteral("-25");
        QCOMPARE(RoundingCodeFromEditor(s), -25);
    }

    // One digit leaves no room for "minimo due", so index 0 offers two choices, while index 1
    // already offers three.
    void displayChoicesFollowTheDigits() {
        QCOMPARE(RoundingDisplayChoices(0), QStringList({"se serve", "sempre"}));
        QCOMPARE(RoundingDisplayChoices(1).size(), 3);
        QCOMPARE(RoundingDisplayChoices(4).last(), QStringLiteral("minimo due"));
    }

    void windowOpensOnTheCode() {
        TForm43 other(QStringLiteral("Prezzo"), -250);
        QCOMPARE(other.windowTitle(), QStringLiteral("Arrotondamento: Prezzo"));
        QCOMPARE(other.PageControl->currentWidget(), other.TabInteri);
        QVERIFY(other.IntegerButtons[5]->isChecked());
        // The form has not been shown, so isVisible() would be false for any child; isHidden()
        // still tells whether the field itself was hidden.
        QVERIFY(!other.OtherEdit->isHidden());
        QCOMPARE(other.OtherEdit->text(), QStringLiteral("250"));

        TForm43 tens(QStringLiteral("x"), 7);
        QVERIFY(tens.IntegerButtons[2]->isChecked());
        QVERIFY(tens.OtherEdit->isHidden());
        QVERIFY(!tens.UseDecimalsBox->isChecked());

        TForm43 six(QStringLiteral("x"), 19);
        QCOMPARE(six.PageControl->currentWidget(), six.TabDecimali);
        QVERIFY(six.DigitButtons[4]->isChecked());
        QVERIFY(six.DisplayButtons[0]->isChecked());
        QCOMPARE(six.DisplayButtons[3]->text(), QStringLiteral("minimo due"));
        QCOMPARE(six.ExampleEdit->text(), QStringLiteral("1263,4264"));
        // The expected text uses 25 because the window turns 19 into that equivalent code.
        QCOMPARE(six.ResultEdit->text(), RoundingExampleText(QStringLiteral("1263,4264"), 25));
    }

    void switchingPagesGivesADecimalCode() {
        TForm43 form(QStringLiteral("x"), 3);
        // Changing the page also sets the check box, and the decimal page starts at 12, two digits
        // always shown. Going back must restore the earlier integer choice, 3.
        form.PageControl->setCurrentIndex(1);
        QVERIFY(form.UseDecimalsBox->isChecked());
        QCOMPARE(form.code(), 12);
        form.PageControl->setCurrentIndex(0);
        QVERIFY(!form.UseDecimalsBox->isChecked());
        QCOMPARE(form.code(), 3);
    }

    void changingTheDigitsRebuildsTheDisplayChoices() {
        TForm43 form(QStringLiteral("x"), 10);
        form.show();
        // Real mouse clicks and the isVisible() check below need the window on screen.
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        ClickRadio(form.DigitButtons[2]);
        QVERIFY(form.DisplayButtons[3]->isVisible());
        QCOMPARE(form.code(), 15);  // "sempre" preselected
        ClickRadio(form.DisplayButtons[3]);
        QCOMPARE(form.code(), 23);
        QCOMPARE(form.ResultEdit->text(), RoundingExampleText(QStringLiteral("1263,4264"), 23));
        // Going down to one digit removes the choice that was selected, so the selection falls
        // back to "sempre", code 22.
        ClickRadio(form.DigitButtons[0]);
        QVERIFY(form.DisplayButtons[2]->isHidden());
        QCOMPARE(form.code(), 22);
        ClickRadio(form.DisplayButtons[0]);
        QCOMPARE(form.code(), 21);
    }

    void exampleAndOtherField() {
        // Declared before the form so that it outlives it and still records messages while the
        // form is destroyed.
        ScriptedDialogs dialogs;
        TForm43 form(QStringLiteral("x"), 12);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.ExampleEdit->setText(QStringLiteral("abc"));
        QCOMPARE(form.ResultEdit->text(), QString());
        form.ExampleEdit->setText(QStringLiteral("2,5"));
        QCOMPARE(form.ResultEdit->text(), FormatNumber(12, false, 2.5));

        form.PageControl->setCurrentIndex(0);
        ClickRadio(form.IntegerButtons[5]);
        QVERIFY(form.OtherEdit->isVisible());
        form.OtherEdit->setFocus();
        form.OtherEdit->selectAll();
        QTest::keyClicks(form.OtherEdit, QStringLiteral("1500"));
        QTest::keyClick(form.OtherEdit, Qt::Key_Return);
        // Return rewrites the typed number with separators, and the code must still be read from
        // that formatted text as -1500.
        QCOMPARE(form.OtherEdit->text(), IntToTextBlank(1500));
        QCOMPARE(form.code(), -1500);

        form.OtherEdit->selectAll();
        QTest::keyClicks(form.OtherEdit, QStringLiteral("xy"));
        QTest::keyClick(form.OtherEdit, Qt::Key_Return);
        // Rejected text stays in the field for correction, and is what the OK click below meets.
        QCOMPARE(form.OtherEdit->text(), QStringLiteral("xy"));
        QCOMPARE(dialogs.messages(), QStringList{QStringLiteral("Errore: dati numerici errati")});
        // "OK" with an unreadable multiple is refused: the window stays open.
        form.OkButton->click();
        QVERIFY(form.isVisible());
        // The list accumulates, so two entries mean that OK reported an error of its own.
        QCOMPARE(dialogs.messages().size(), 2);
    }

    void windowOffersHelpAndRemembersItsPlace() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        RecordedHelpPages help;
        TForm43 form(QStringLiteral("x"), 12);
        form.show();
        QCOMPARE(form.HelpButton->text(), QStringLiteral("&Help"));
        QTest::mouseClick(form.HelpButton, Qt::LeftButton);
        QTest::keyClick(&form, Qt::Key_F1);
        // The button and F1 must each open the same page, hence two equal entries.
        QCOMPARE(help.pages, QStringList(2, QStringLiteral("elencoP\\parametri_ep.html")));
        const WindowBounds moved = MoveAndClose(&form);
        WindowBounds stored;
        // Closing the window must have stored its bounds under "Form43", inside the temporary
        // folder set up first.
        QVERIFY(ReadPosFile(QStringLiteral("Form43"), stored));
        QCOMPARE(stored, moved);
        QVERIFY(dialogs.shown.isEmpty());
    }
};

QUIB_TEST_MAIN(TestRoundingEditor)
#include "tst_rounding_editor.moc"
