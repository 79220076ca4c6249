// The certificate composer's "del" date as the user types it: a date that is not one is said as
// the field is left and stays there, as typed, to be mended; a good one is written in full.
#include "estimating/book_rows.h"
#include "accounting/certificate_fixture.h"
#include "accounting/payment_certificate.h"
#include "accounting/ui/certificate_composer_window.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace quib;
using namespace quib::test;

class TestCertificateComposerWindow : public QObject {
    Q_OBJECT
private slots:
    void init() { ResetProgramState(); }

    void dateCheckedWhenLeft_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("bad");
        QTest::newRow("31/02/2024, Tab") << "31/02/2024" << int(Qt::Key_Tab) << "31/02/2024" << true;
        QTest::newRow("32/13/2024, Enter") << "32/13/2024" << int(Qt::Key_Return) << "32/13/2024" << true;
        QTest::newRow("5/8/2026, Tab") << "5/8/2026" << int(Qt::Key_Tab) << "05/08/2026" << false;
        QTest::newRow("deleted, Tab") << "" << int(Qt::Key_Tab) << "" << false;
    }
    void dateCheckedWhenLeft() {
        QFETCH(QString, typed);
        QFETCH(int, key);
        QFETCH(QString, shown);
        QFETCH(bool, bad);
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        SetUpWorkedJob();
        CurrentSalNumber = 2;
        FinalSal = false;
        CertificateComposition cert = BuildPaymentCertificate();
        TForm28 window(cert);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        dialogs.clear();
        window.Edit2->setFocus();
        window.Edit2->selectAll();
        // Over the date the composer proposes: the text typed, or the date deleted.
        if (typed.isEmpty())
            QTest::keyClick(window.Edit2, Qt::Key_Delete);
        else
            QTest::keyClicks(window.Edit2, typed);
        QTest::keyClick(window.Edit2, Qt::Key(key));
        QCOMPARE(window.Edit2->text(), shown);
        if (!bad) {
            QCOMPARE(dialogs.messages(), QStringList());
            return;
        }
        // Said once, at once; the cursor back in the field, the date as typed.
        QCOMPARE(dialogs.messages(), QStringList{QStringLiteral("Errore: Data certificato errata")});
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(window.Edit2));
        // "OK" refuses it too and the window stays; mended, the certificate goes.
        window.OkButton->click();
        QCOMPARE(dialogs.messages().size(), 2);
        QVERIFY(window.isVisible());
        window.Edit2->selectAll();
        QTest::keyClicks(window.Edit2, QStringLiteral("28/02/2024"));
        QTest::keyClick(window.Edit2, Qt::Key_Tab);
        QCOMPARE(window.Edit2->text(), QStringLiteral("28/02/2024"));
        QCOMPARE(dialogs.messages().size(), 2);
    }
};

QUIB_TEST_MAIN(TestCertificateComposerWindow)
#include "tst_certificate_composer_window.moc"
