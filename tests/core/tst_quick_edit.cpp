/*
 * Drives the quick edit of a table column at three levels: the functions that check and apply a
 * request, the dialog's controls, and the whole modal dialog. Data flows from QuickEditControls
 * through ConfirmQuickEdit into the global QuickEdit request, whose type ApplyQuickEditToCell then
 * uses cell by cell. A second global, QuickEditRemembered, keeps the typed values between openings
 * of the dialog. Both outlive a test function, so the state is reset before each run. Scripted
 * answers and modal callbacks have to be set up before the call that opens a dialog.
 */
#include "core/quick_edit.h"
#include "core/rounding.h"
#include "core/rounding_editor.h"
#include "core/ui/quick_edit_dialog.h"
#include "core/ui/rounding_code_editor.h"
#include "core/window_placement.h"
#include "support/dialog_checks.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <functional>

// Declared before the data tables use it as a column type.
Q_DECLARE_METATYPE(quib::QuickEditRequest)

using namespace quib;
using namespace quib::test;

namespace {

// Leaves the fields other than kind at their defaults, so a table row has to set just what its
// kind reads.
QuickEditRequest Request(int kind) {
    QuickEditRequest r;
    r.kind = kind;
    return r;
}

}  // namespace

// Qt Test runs a _data function once, before init() of its first row, so expected texts built
// there with FormatNumber use the settings in force at that moment.
class TestQuickEdit : public QObject {
    Q_OBJECT
private slots:
    // Runs before each data row as well as before each plain test function, so a request confirmed
    // in one row can't reach the next.
    void init() {
        ResetProgramState();
        ResetQuickEdit();
    }

    // The operations are picked by index, so the table also pins their order: 0 percent, 1 divide,
    // 2 multiply, 3 add, 4 subtract. An arithmetic of -1 marks the rows where the check refuses
    // the input and the two outputs aren't compared.
    void arithmetic_data() {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("number");
        QTest::addColumn<int>("check");
        QTest::addColumn<int>("arithmetic");
        QTest::addColumn<double>("operand");
        const QStringList ops = QuickEditOperations();
        using C = QuickEditArithmeticCheck;
        // A percentage is resolved to a factor: 10 gives 1 + 10 / 100 = 1.1, and -10 below gives
        // 0.9. An unchanged price is therefore the factor 1.0, not 0.
        QTest::newRow("% 10") << ops[0] << "10" << int(C::Ok) << int(QuickEditPercent) << 1.1;
        QTest::newRow("% -10") << ops[0] << "-10" << int(C::Ok) << int(QuickEditPercent) << 0.9;
        QTest::newRow("% 0 unchanged") << ops[0] << "0" << int(C::Ok) << int(QuickEditPercent) << 1.0;
        QTest::newRow("* 2,5") << ops[2] << "2,5" << int(C::Ok) << int(QuickEditMultiply) << 2.5;
        // A zero multiplier is reported but still resolved: the row expects the operation and the
        // operand 0.0 as well, because the user may confirm it. Division by zero has no such way
        // through.
        QTest::newRow("* 0 asks") << ops[2] << "0" << int(C::ZeroMultiplier) << int(QuickEditMultiply) << 0.0;
        QTest::newRow("/ 4") << ops[1] << "4" << int(C::Ok) << int(QuickEditDivide) << 4.0;
        QTest::newRow("/ 0 refused") << ops[1] << "0" << int(C::DivisionByZero) << -1 << 0.0;
        QTest::newRow("+ 3") << ops[3] << "3" << int(C::Ok) << int(QuickEditAdd) << 3.0;
        QTest::newRow("- 3") << ops[4] << "3" << int(C::Ok) << int(QuickEditSubtract) << 3.0;
        QTest::newRow("not a number") << ops[0] << "dieci" << int(C::BadNumber) << -1 << 0.0;
        QTest::newRow("blank operation") << ""
                                         << "1" << int(C::InvalidOperation) << -1 << 0.0;
        QTest::newRow("unknown operation") << "x per"
                                           << "1" << int(C::InvalidOperation) << -1 << 0.0;
    }
    void arithmetic() {
        QFETCH(QString, operation);
        QFETCH(QString, number);
        QFETCH(int, check);
        QFETCH(int, arithmetic);
        QFETCH(double, operand);
        int a = -1;
        double op = 0;
        QCOMPARE(int(ResolveQuickEditArithmetic(operation, number, a, op)), check);
        if (arithmetic >= 0) {
            QCOMPARE(a, arithmetic);
            // Compared with a tolerance because factors such as 1.1 have no exact binary form and
            // depend on how the percentage was computed.
            QVERIFY(qAbs(op - operand) < 1e-12);
        }
    }

    void confirmationRunsTheChecksOfKindTwo() {
        ScriptedDialogs dialogs;
        QuickEditControls c;
        c.kind = QuickEditArithmeticOp;
        c.operation = QuickEditOperations()[2];
        c.operandText = QStringLiteral("0");
        // The answer has to be queued before ConfirmQuickEdit is called, since the question is
        // asked inside that call.
        dialogs.answers.enqueue(AnswerNo);
        QVERIFY(!ConfirmQuickEdit(c));
        QCOMPARE(dialogs.shown.last().request.message,
                 QStringLiteral("Attenzione: moltiplicatore uguale a zero. Confermi variazione prezzi"));
        dialogs.answers.enqueue(AnswerYes);
        QVERIFY(ConfirmQuickEdit(c));
        // After the answer yes the zero goes into the request as typed; it isn't replaced by the
        // neutral factor 1.
        QCOMPARE(QuickEdit.operand, 0.0);

        // The operand text is still "0", so changing just the operation from multiply to divide
        // turns the question into a refusal.
        c.operation = QuickEditOperations()[1];
        QVERIFY(!ConfirmQuickEdit(c));
        QVERIFY(dialogs.messages().last().endsWith(QStringLiteral("Divisione per zero")));
        c.operandText = QStringLiteral("?");
        QVERIFY(!ConfirmQuickEdit(c));
        QVERIFY(dialogs.messages().last().endsWith(QStringLiteral("Valore % errato")));
    }

    // The two confirmations run one after the other on the same global request, so values left by
    // the first would show up in the second.
    void confirmationClearsTheFieldsOfOtherKinds() {
        QuickEditControls c;
        c.kind = QuickEditProgressive;
        c.start = 5;
        c.step = 2;
        c.separator = QStringLiteral("-");
        QVERIFY(ConfirmQuickEdit(c));
        // The separator of a progressive number travels in oldText, the field that holds the
        // searched text for other kinds.
        QCOMPARE(QuickEdit.oldText, QStringLiteral("-"));
        QCOMPARE(QuickEdit.start, 5);

        QuickEditControls p;
        p.kind = QuickEditAddPrefix;
        p.prefix = QStringLiteral("A");
        // Filled in on purpose: the prefix kind must leave oldText empty even when the control of
        // another kind holds a text.
        p.oldValue = QStringLiteral("not used");
        p.allRows = false;
        p.fromRow = 3;
        p.toRow = 7;
        QVERIFY(ConfirmQuickEdit(p));
        QCOMPARE(QuickEdit.kind, int(QuickEditAddPrefix));
        QCOMPARE(QuickEdit.newText, QStringLiteral("A"));
        QCOMPARE(QuickEdit.oldText, QString());
        QCOMPARE(QuickEdit.start, 0);
        QCOMPARE(QuickEdit.step, 0);
        // The neutral operand is 1.0, whereas start and step go back to 0. The row range below is
        // kept, as it applies to this kind too.
        QCOMPARE(QuickEdit.operand, 1.0);
        QVERIFY(!QuickEdit.allRows);
        QCOMPARE(QuickEdit.fromRow, 3);
        QCOMPARE(QuickEdit.toRow, 7);
    }

    // Each row stores its own copy of the request, so changing the same variable afterwards
    // doesn't alter the rows already added.
    void cells_data() {
        QTest::addColumn<QuickEditRequest>("request");
        QTest::addColumn<QString>("cell");
        QTest::addColumn<bool>("text");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("result");
        QTest::addColumn<bool>("bad");

        QuickEditRequest r = Request(QuickEditChangeValue);
        // The blanks stand on the left here and on the right in the cell, so a match needs both
        // sides trimmed. "viale" in the next row shows that the whole cell has to match, not just
        // its beginning.
        r.oldText = QStringLiteral("  via ");
        r.newText = QStringLiteral("strada");
        QTest::newRow("text equal trimmed")
            << r << QStringLiteral("via  ") << true << 0 << QStringLiteral("strada") << false;
        QTest::newRow("text different")
            << r << QStringLiteral("viale") << true << 0 << QStringLiteral("viale") << false;
        // In a numeric column the old value is compared as a number: "2,5" matches a cell "2,50".
        // The new value is then written in the column's format, not as typed.
        r.oldText = QStringLiteral("2,5");
        r.newText = QStringLiteral("3");
        QTest::newRow("number equal")
            << r << QStringLiteral("2,50") << false << 0 << FormatNumber(12, true, 3) << false;
        QTest::newRow("number different")
            << r << QStringLiteral("2,6") << false << 0 << QStringLiteral("2,6") << false;
        // A cell that can't be read stays as it is and raises the flag. With anyValue set, the
        // same cell is replaced without being read, so no flag is expected.
        QTest::newRow("number unreadable")
            << r << QStringLiteral("x") << false << 0 << QStringLiteral("x") << true;
        r.anyValue = true;
        QTest::newRow("any value") << r << QStringLiteral("x") << false << 0 << FormatNumber(12, true, 3)
                                   << false;

        QuickEditRequest a = Request(QuickEditArithmeticOp);
        a.arithmetic = QuickEditPercent;
        // The operand is already the factor that ResolveQuickEditArithmetic gives, so 100 becomes
        // 110 by multiplying by 1.1.
        a.operand = 1.1;
        QTest::newRow("% 10") << a << QStringLiteral("100") << false << 0 << FormatNumber(12, true, 110)
                              << false;
        // A blank cell isn't taken as zero: it keeps even its two blanks and raises no error.
        QTest::newRow("blank stays") << a << QStringLiteral("  ") << false << 0 << QStringLiteral("  ")
                                     << false;
        QTest::newRow("unreadable") << a << QStringLiteral("1a") << false << 0 << QStringLiteral("1a")
                                    << true;
        a.operand = 0.9;
        QTest::newRow("% -10") << a << QStringLiteral("100") << false << 0 << FormatNumber(12, true, 90)
                               << false;
        // 5 - 5 = 0 leaves an empty cell instead of "0,00", in line with the blankIfZero argument
        // used for the other expected texts.
        a.arithmetic = QuickEditSubtract;
        a.operand = 5;
        QTest::newRow("to zero is blank") << a << QStringLiteral("5") << false << 0 << QString() << false;
        a.arithmetic = QuickEditDivide;
        a.operand = 4;
        QTest::newRow("divide") << a << QStringLiteral("10") << false << 0 << FormatNumber(12, true, 2.5)
                                << false;

        QuickEditRequest s = Request(QuickEditReplaceText);
        s.oldText = QStringLiteral("a");
        s.newText = QStringLiteral("aa");
        // Both letters "a" are doubled once: c-aa-s-aa. The inserted text isn't searched again,
        // which would never end with a replacement that contains the searched text.
        QTest::newRow("replace") << s << QStringLiteral("casa") << true << 0 << QStringLiteral("caasaa")
                                 << false;
        QuickEditRequest pre = Request(QuickEditAddPrefix);
        pre.newText = QStringLiteral("P-");
        QTest::newRow("prefix") << pre << QStringLiteral("1") << false << 0 << QStringLiteral("P-1") << false;
        QuickEditRequest suf = Request(QuickEditAddSuffix);
        suf.newText = QStringLiteral("/b");
        QTest::newRow("suffix") << suf << QStringLiteral("1") << true << 0 << QStringLiteral("1/b") << false;

        QuickEditRequest n = Request(QuickEditProgressive);
        // The number is start + step * index, padded with zeros to minLength: index 1 gives 8 + 2
        // * 1 = 10, written "010" after the separator.
        n.start = 8;
        n.step = 2;
        n.minLength = 3;
        n.oldText = QStringLiteral(".");
        QTest::newRow("number after")
            << n << QStringLiteral("A") << true << 1 << QStringLiteral("A.010") << false;
        n.asPrefix = true;
        QTest::newRow("number before")
            << n << QStringLiteral("A") << true << 0 << QStringLiteral("008.A") << false;
        // Replacing wins over asPrefix, which is still set, and drops both the old text and the
        // separator. Index 46 gives 8 + 2 * 46 = 100.
        n.replace = true;
        n.minLength = 0;
        QTest::newRow("number replaces")
            << n << QStringLiteral("A") << true << 46 << QStringLiteral("100") << false;

        QuickEditRequest round = Request(QuickEditRound);
        // The rounded value is written with the request's own code 2, not with the column's code
        // 12: 1234,5 goes to the nearest ten, 1230.
        round.roundingCode = 2;
        QTest::newRow("round tens") << round << QStringLiteral("1234,5") << false << 0
                                    << FormatNumber(2, true, 1230) << false;
        QTest::newRow("round bad") << round << QStringLiteral("x") << false << 0 << QStringLiteral("x")
                                   << true;
    }
    void cells() {
        QFETCH(QuickEditRequest, request);
        QFETCH(QString, cell);
        QFETCH(bool, text);
        QFETCH(int, index);
        QFETCH(QString, result);
        QFETCH(bool, bad);
        bool badNumber = false;
        // The 12 is the column's number format; the flag starts false, so a row expecting false
        // proves that the call doesn't raise it.
        QCOMPARE(ApplyQuickEditToCell(request, cell, text, 12, index, badNumber), result);
        QCOMPARE(badNumber, bad);
    }

    void rowsAndValues() {
        QuickEditRequest r;
        int first = 0, last = 0;
        // Rows count from 1 and both ends are included. A default request covers the whole table,
        // and the typed range 0 to 50 below is cut to the 20 rows there are.
        QuickEditRowRange(r, 20, first, last);
        QCOMPARE(first, 1);
        QCOMPARE(last, 20);
        r.allRows = false;
        r.fromRow = 0;
        r.toRow = 50;
        QuickEditRowRange(r, 20, first, last);
        QCOMPARE(first, 1);
        QCOMPARE(last, 20);

        r.kind = QuickEditChangeValue;
        r.oldText = QStringLiteral("x");
        r.newText = QStringLiteral("1");
        // The old value "x" is no number, which matters in a numeric column but not in a text
        // column, where values are compared as text.
        QVERIFY(!QuickEditValuesReadable(r, false, 12));
        QVERIFY(QuickEditValuesReadable(r, true, 12));
        r.anyValue = true;  // "da" is hidden and not read
        QVERIFY(QuickEditValuesReadable(r, false, 12));
    }

    void textColumnOffersNoArithmetic() {
        TFormModCol form(QStringLiteral("Descrizione"), QStringLiteral("via"), QuickEditTextColumn, 12);
        form.show();
        // isVisible() is true for a child only when its window is shown too, so the form has to be
        // on screen before the panels are checked.
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(form.GroupBox->title(), QStringLiteral("Modifica della colonna -> Descrizione "));
        QVERIFY(form.KindButtons[0]->isChecked());
        QVERIFY(form.KindButtons[1]->isHidden());
        QVERIFY(form.KindPanels[0]->isVisible());
        QVERIFY(!form.KindPanels[1]->isVisible());
        QCOMPARE(form.OldValueEdit->text(), QStringLiteral("via"));
        QCOMPARE(form.ReplaceWhatEdit->text(), QStringLiteral("via"));
        QVERIFY(form.AllRowsBox->isChecked());
        QVERIFY(form.FromRowSpin->isHidden());
        // Clicking goes through the signal that shows the row fields, and the last row starts at
        // the row count given to the constructor.
        form.AllRowsBox->click();
        QVERIFY(form.FromRowSpin->isVisible());
        QCOMPARE(form.ToRowSpin->value(), 12);
        form.AnyValueBox->click();
        QVERIFY(form.OldValueEdit->isHidden());
        // Choosing another kind swaps the panels: the new one appears and the one checked before
        // must go, so that a single kind's fields are on view.
        form.KindButtons[5]->click();
        QVERIFY(form.KindPanels[5]->isVisible());
        QVERIFY(!form.KindPanels[0]->isVisible());
        form.ReplaceBox->click();
        QVERIFY(form.SeparatorEdit->isHidden());
        QVERIFY(form.AsPrefixBox->isHidden());
    }

    void arithmeticIsRememberedWithinTheRun() {
        // The callback is registered before ShowQuickEditDialog because that call returns only
        // when the dialog has been closed, here by the click on OK.
        OnModal<TFormModCol>([](TFormModCol* form) {
            QVERIFY(form->KindButtons[1]->isChecked());
            QCOMPARE(form->OperationBox->currentIndex(), 2);  // "*" at the first opening
            form->OperationBox->setCurrentIndex(0);
            form->OperandEdit->setText(QStringLiteral("10"));
            form->OkButton->click();
        });
        QVERIFY(ShowQuickEditDialog(QStringLiteral("Prezzo"), QStringLiteral("12,00"), QuickEditNumericColumn,
                                    30));
        QCOMPARE(QuickEdit.kind, int(QuickEditArithmeticOp));
        QCOMPARE(QuickEdit.arithmetic, int(QuickEditPercent));
        QVERIFY(qAbs(QuickEdit.operand - 1.1) < 1e-12);

        OnModal<TFormModCol>([](TFormModCol* form) {
            QCOMPARE(form->OperationBox->currentIndex(), 0);
            QCOMPARE(form->OperandEdit->text(), QStringLiteral("10"));
            form->OperandEdit->setText(QStringLiteral("-10"));
            form->CancelButton->click();
        });
        QVERIFY(!ShowQuickEditDialog(QStringLiteral("Prezzo"), QString(), QuickEditNumericColumn, 30));
        // "Annulla" keeps what was typed for the next opening, but sets no request.
        QCOMPARE(QuickEditRemembered.operandText, QStringLiteral("-10"));
        // Still the 1.1 from the first opening: the typed -10 would have given 0.9.
        QVERIFY(qAbs(QuickEdit.operand - 1.1) < 1e-12);
    }

    void roundingCodeComesFromTheEditor() {
        TFormModCol form(QStringLiteral("Quantità"), QString(), QuickEditNumericColumn, 5);
        form.show();
        QCOMPARE(form.RoundingEdit->text(), RoundingCodeText(10));
        // The editor is opened by the click on RoundingButton further down, so its script has to
        // be in place by then.
        OnModal<TForm43>([](TForm43* editor) {
            QCOMPARE(editor->windowTitle(),
                     QStringLiteral("Arrotondamento: Arrotondamento dati colonna -> Quantità"));
            editor->PageControl->setCurrentIndex(0);
            editor->IntegerButtons[3]->click();
            editor->OkButton->click();
        });
        form.RoundingButton->click();
        QCOMPARE(form.RoundingEdit->text(), RoundingCodeText(3));
        // The chosen code is remembered as soon as the editor closes, before the quick edit itself
        // is confirmed.
        QCOMPARE(QuickEditRemembered.roundingCode, 3);
        // controls() reports the kind of the checked button, so the rounding kind has to be
        // selected before confirming; otherwise the code would not reach the request.
        form.KindButtons[6]->click();
        QVERIFY(ConfirmQuickEdit(form.controls()));
        QCOMPARE(QuickEdit.kind, int(QuickEditRound));
        QCOMPARE(QuickEdit.roundingCode, 3);
    }

    void windowRemembersItsPlace() {
        // Declared before the form so that it is destroyed after it: the folder outlasts the
        // window that saves its place.
        TempProgramFolder folder;
        TFormModCol form(QStringLiteral("Quantità"), QString(), QuickEditNumericColumn, 5);
        form.show();
        const WindowBounds moved = MoveAndClose(&form);
        WindowBounds stored;
        QVERIFY(ReadPosFile(QStringLiteral("FormModCol"), stored));
        QCOMPARE(stored, moved);
    }
};

// The moc output is included after the class because a Q_OBJECT class defined in a .cpp file has
// no header for moc to process.
QUIB_TEST_MAIN(TestQuickEdit)
#include "tst_quick_edit.moc"
