// The program's question window on screen: the keys that answer it.
#include "core/dialogs.h"
#include "core/ui/question_dialog.h"
#include "support/dialog_checks.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace quib;
using namespace quib::test;

class TestQuestionWindow : public QObject {
    Q_OBJECT

    WidgetDialogHandler handler_;

private slots:
    void init() {
        ResetProgramState();
        InstallDialogHandler(&handler_);
    }
    void cleanup() { InstallDialogHandler(nullptr); }

    // A message box closes on Enter (main keyboard or keypad) as on Space: its one "Ok".
    void messageBoxClosedByItsKeys_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
        QTest::newRow("Space") << int(Qt::Key_Space);
    }
    void messageBoxClosedByItsKeys() {
        QFETCH(int, key);
        bool seen = false;
        OnModal<TForm40>([&](TForm40* w) {
            seen = true;
            QCOMPARE(w->Button1_si->text(), QStringLiteral("&Ok"));
            QTRY_VERIFY(w->Button1_si->hasFocus());
            QTest::keyClick(w->Button1_si, Qt::Key(key));
            if (w->isVisible()) {
                w->reject();
                QFAIL("the key left the message open");
            }
        });
        OkMessageBox(QStringLiteral("Calcolatrice"), QStringLiteral("Non ancora disponibile"));
        QVERIFY(seen);
    }

    // The password window: "Amministratore" is ticked, and the name locked, when the proposed
    // name is the administrator's; ticking it puts that name in, unticking puts the proposed
    // one back.
    void passwordWindowTicksTheAdministrator_data() {
        QTest::addColumn<QString>("proposed");
        QTest::addColumn<bool>("ticked");
        QTest::newRow("AMMINISTRATORE") << "AMMINISTRATORE" << true;
        QTest::newRow("a user") << "MARIO" << false;
        QTest::newRow("nobody yet") << "" << false;
    }
    void passwordWindowTicksTheAdministrator() {
        QFETCH(QString, proposed);
        QFETCH(bool, ticked);
        TFormPassWord w(proposed);
        QCOMPARE(w.AdminBox->isChecked(), ticked);
        QCOMPARE(w.NameEdit->text(), proposed);
        QCOMPARE(w.NameEdit->isReadOnly(), ticked);
        w.AdminBox->click();
        QCOMPARE(w.NameEdit->text(), ticked ? proposed : QStringLiteral("AMMINISTRATORE"));
        QCOMPARE(w.NameEdit->isReadOnly(), !ticked);
        w.AdminBox->click();
        QCOMPARE(w.NameEdit->text(), proposed);
        QCOMPARE(w.NameEdit->isReadOnly(), ticked);
    }
};

QUIB_TEST_MAIN(TestQuestionWindow)
#include "tst_question_window.moc"
