// The certificate composer as the user types in it: a "del" date that is not one is said as
// the field is left and stays there, as typed, to be mended; a good one is written in full; a
// typed "Totale certificato" is the certificate's one amount.
#include "estimating/book_rows.h"
#include "accounting/certificate_fixture.h"
#include "accounting/payment_certificate.h"
#include "accounting/ui/certificate_composer_window.h"
#include "core/safe_save.h"
#include "printing/print_layout.h"
#include "support/file_bytes.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QApplication>
#include <QPlainTextEdit>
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

    // A total typed over the composed one, then "OK" (after Tab, or at once): the message, and
    // the certificate written with that one amount; a write that fails keeps the window, which
    // shows the sentence as it will be written.
    void typedTotalThenOk_data() {
        QTest::addColumn<bool>("tab");
        QTest::addColumn<bool>("writeFails");
        QTest::newRow("Tab, then OK") << true << false;
        QTest::newRow("OK at once") << false << false;
        QTest::newRow("OK, the write fails") << false << true;
    }
    void typedTotalThenOk() {
        QFETCH(bool, tab);
        QFETCH(bool, writeFails);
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
        window.Edit6->setFocus();
        window.Edit6->selectAll();
        QTest::keyClicks(window.Edit6, QStringLiteral("5000"));
        if (tab) QTest::keyClick(window.Edit6, Qt::Key_Tab);
        if (writeFails) SafeSaveFaultHook = [](const QString&) { return false; };
        window.OkButton->click();
        SafeSaveFaultHook = nullptr;
        QCOMPARE(dialogs.messages().first(),
                 QStringLiteral("ATTENZIONE: Totale certificato 5 000,00 diverso dalla rata calcolata 32 190,00: "
                                "il certificato riporta 5 000,00"));
        const QString sentence = QStringLiteral("rata di euro  5 000,00 (dicosi euro  cinquemila);");
        if (writeFails) {
            QVERIFY(window.isVisible());
            QVERIFY(window.Memo3->toPlainText().contains(sentence));
            return;
        }
        QVERIFY(!window.isVisible());
        QCOMPARE(window.result(), int(QDialog::Accepted));
        QCOMPARE(CertificateAmount, 5000.0);
        const QString text = QString::fromLatin1(ReadFileBytes(CertificateTempFile()));
        QVERIFY(text.contains(QStringLiteral("della Seconda rata di euro  5 000,00\r\n")));
        QVERIFY2(text.contains(sentence), qPrintable(text));
        QVERIFY(!text.contains(QStringLiteral("trentaduemila")));
    }
};

QUIB_TEST_MAIN(TestCertificateComposerWindow)
#include "tst_certificate_composer_window.moc"
