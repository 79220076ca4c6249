// The program's question window on screen: the keys that answer it.
#include "accounting/document_conversion.h"
#include "app/session_start.h"
#include "core/dialog_layout.h"
#include "core/dialogs.h"
#include "core/documents.h"
#include "core/file_stamp.h"
#include "core/paths.h"
#include "core/ui/question_dialog.h"
#include "support/file_bytes.h"
#include "support/dialog_checks.h"
#include "support/example_job.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLineEdit>
#include <QLockFile>
#include <QPushButton>
#include <QApplication>
#include <QTest>

#include <memory>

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

    // A question answers from the keyboard as the user sees it: Enter gives the focused button
    // ("Si" at opening), Tab moves the focus on, Esc cancels; the focused button is drawn
    // raised, the others flat; the buttons stay where they were.
    void questionAnsweredByItsKeys_data() {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<bool>("all");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("focused");
        const int enter = Qt::Key_Return, tab = Qt::Key_Tab, esc = Qt::Key_Escape;
        QTest::newRow("Enter: Si") << QList<int>{enter} << false << int(AnswerYes) << "Button1_si";
        QTest::newRow("keypad Enter: Si") << QList<int>{int(Qt::Key_Enter)} << false << int(AnswerYes)
                                          << "Button1_si";
        QTest::newRow("Tab Enter: No") << QList<int>{tab, enter} << false << int(AnswerNo) << "Button2_no";
        QTest::newRow("Tab Tab Enter: Tutti") << QList<int>{tab, tab, enter} << true << int(AnswerAll)
                                              << "Button3_tutti";
        QTest::newRow("Tab Tab Tab Enter: Annulla") << QList<int>{tab, tab, tab, enter} << true
                                                    << int(AnswerCancel) << "Button4_annulla";
        QTest::newRow("Esc") << QList<int>{esc} << false << int(AnswerCancel) << "Button1_si";
        QTest::newRow("Tab Esc") << QList<int>{tab, esc} << true << int(AnswerCancel) << "Button2_no";
    }
    void questionAnsweredByItsKeys() {
        QFETCH(QList<int>, keys);
        QFETCH(bool, all);
        QFETCH(int, answer);
        QFETCH(QString, focused);
        bool seen = false;
        WhenModalThenClose<TForm40>([&](TForm40* w) {
            seen = true;
            const QList<QPushButton*> buttons{w->Button1_si, w->Button2_no, w->Button3_tutti,
                                               w->Button4_annulla};
            QList<QRect> places;
            for (QPushButton* b : buttons) places << b->geometry();
            QTRY_VERIFY(w->Button1_si->hasFocus());
            QVERIFY(!w->Button1_si->isFlat());
            QVERIFY(w->Button2_no->isFlat());
            QCOMPARE(w->Button1_si->text(), QStringLiteral("&Si"));
            QCOMPARE(w->Button2_no->text(), QStringLiteral("&No"));
            for (int key : keys) {
                QWidget* target = QApplication::focusWidget();
                QVERIFY(target);
                if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
                    QCOMPARE(target->objectName(), focused);
                    for (QPushButton* b : buttons)
                        if (b->isVisible()) QCOMPARE(b->isFlat(), b != target);
                    for (int i = 0; i < buttons.size(); ++i) QCOMPARE(buttons[i]->geometry(), places[i]);
                }
                QTest::keyClick(target, Qt::Key(key));
            }
        });
        const int got = AskQuestion(QStringLiteral("Bill"), QStringLiteral("Confermi cancellazione riga"), all,
                                    all);
        QVERIFY(seen);
        QCOMPARE(got, answer);
    }

    // A question longer than the label grows (wider for long lines, taller for many) so that
    // its whole text shows above the buttons: "Si" at the left end of the bar, "No" at its
    // right end, the icon at the top right of a wider window. A short one keeps the design
    // size.
    void longQuestionShowsItsWholeText_data() {
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("grows");
        const QString path = QStringLiteral("[/home/utente/quib/Lavori/Ristrutturazione scuola media/Elenco prezzi.e7p]");
        QTest::newRow("short") << QStringLiteral("Confermi cancellazione riga") << false;
        QTest::newRow("long lines") << QStringLiteral("File danneggiato ") + path +
                                           QStringLiteral(": l'ultimo record è incompleto e sarà tolto.\nIl file ") +
                                           path +
                                           QStringLiteral(" non contiene il record intero degli articoli 01.A.03.005, "
                                                          "01.A.03.006 e 01.A.03.007.\nGli articoli danneggiati non "
                                                          "potranno essere usati finché non saranno reinseriti.\n"
                                                          "Riparare i file e scrivere nel prezzario?")
                                    << true;
        QTest::newRow("many short lines") << QStringLiteral("Uno\nDue\nTre\nQuattro\nCinque\nSei\nSette?") << true;
    }
    void longQuestionShowsItsWholeText() {
        QFETCH(QString, message);
        QFETCH(bool, grows);
        QuestionRequest request;
        request.message = message;
        request.defaultAnswer = AnswerNo;
        TForm40 w(request);
        const QRect label = w.Label1->geometry();
        const int needed = QFontMetrics(w.Label1->font()).boundingRect(QRect(0, 0, label.width(), 100000),
                                                                      Qt::TextWordWrap, message).height();
        QVERIFY2(needed <= label.height(), qPrintable(QStringLiteral("%1 > %2").arg(needed).arg(label.height())));
        QCOMPARE(w.width() > 328 || w.height() > 139, grows);
        // The label ends above the bar, the buttons lie within it.
        QVERIFY(label.bottom() < w.Panel1n->y());
        QCOMPARE(w.Panel1n->width(), w.width());
        QCOMPARE(w.Button1_si->x(), 11);
        QCOMPARE(w.Button2_no->geometry().right() + 1, w.width() - 11);
        if (w.width() > 328) QCOMPARE(w.Image1->x(), w.width() - 37);
    }

    // The questions whose "Si" writes over another copy's work open on "No": Enter keeps it.
    void overwriteQuestionsDefaultToNo_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("file changed by another program") << "changed file";
        QTest::newRow("data folder open in another copy") << "folder lock";
        // "Crea Libretto" on the example job proposes the bill's name: the book of that name,
        // with its two SALs, stays byte for byte as it was.
        QTest::newRow("book replaced by the bill's rows") << "conversion";
    }
    void overwriteQuestionsDefaultToNo() {
        QFETCH(QString, kind);
        TempProgramFolder folder;
        bool seen = false;
        WhenModalThenClose<TForm40>([&](TForm40* w) {
            seen = true;
            QVERIFY(w->Button1_si->isVisible() && w->Button2_no->isVisible());
            QTRY_VERIFY(w->Button2_no->hasFocus());
            QVERIFY(!w->Button2_no->isFlat());
            QVERIFY(w->Button1_si->isFlat());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QVERIFY(!w->isVisible());
        });
        if (kind == QLatin1String("changed file")) {
            const QString path = folder.path(QStringLiteral("Lavori/Scuola.c6d"));
            QVERIFY(WriteFileBytes(path, "primo"));
            RememberFileStamp(path);
            QVERIFY(WriteFileBytes(path, "secondo, dell'altra copia"));
            QVERIFY(!ConfirmSaveOverChangedFile(path, DocumentNoun{"Il computo"}));
        } else if (kind == QLatin1String("conversion")) {
            const QString jobFolder = folder.path(QStringLiteral("Lavori"));
            QVERIFY(CopyShippedExampleJob(jobFolder));
            BillFile = BookFile = jobFolder + QLatin1Char('/') + QLatin1String(ExampleJobName);
            QStringList files;
            for (const char* ext : {"L6d", "L6t"}) files << ChangeExt(BookFile, QLatin1String(ext));
            const QByteArray book = ReadFileBytes(files.at(0));
            const QByteArray works = ReadFileBytes(files.at(1));
            QVERIFY(!book.isEmpty() && !works.isEmpty());
            QVERIFY(!ConvertDocument(BeginDocumentConversion(ConvertBillToBook)));
            QCOMPARE(ReadFileBytes(files.at(0)), book);
            QCOMPARE(ReadFileBytes(files.at(1)), works);
            QVERIFY(!QFileInfo::exists(BackupName(files.at(0))));
        } else {
            QLockFile first(folder.path(QString::fromLatin1(DataFolderLockName)));
            QVERIFY(first.tryLock(0));
            std::unique_ptr<QLockFile> lock;
            QVERIFY(!LockDataFolder(folder.path(), lock));
            QVERIFY(!lock);
        }
        QVERIFY(seen);
    }

    // A question longer than its box (a book's SALs named before it is replaced) grows the
    // window: every line of it is shown above the buttons. A path longer than a line widens
    // the window, so the name of the file "Si" replaces is shown whole.
    void longQuestionShowsAllItsText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("longestWord");
        QTest::newRow("many words") << QStringLiteral("Confermi riscrittura /home/utente/quib/Lavori/Esempio 1.L6d\nIl Libretto delle "
                                                      "Misure contiene 2 SAL e 19 righe già stampate nel Registro di contabilità: "
                                                      "le sue misure saranno sostituite dalle righe del Computo Metrico.")
                                    << QString();
        const QString path =
            QStringLiteral("Rossi/quib/Lavori/Ristrutturazione_scuola_elementare_via_Roma_lotto_2.L6d");
        QTest::newRow("a path longer than a line")
            << QStringLiteral("Confermi riscrittura /home/utente/Documenti/Studio Tecnico %1\nIl Libretto delle Misure "
                              "contiene 2 SAL: le sue misure saranno sostituite dalle righe del Computo Metrico.")
                   .arg(path)
            << path;
    }
    void longQuestionShowsAllItsText() {
        QFETCH(QString, text);
        QFETCH(QString, longestWord);
        bool seen = false;
        WhenModalThenClose<TForm40>([&](TForm40* w) {
            seen = true;
            const QRect label = w->Label1->geometry();
            const QFontMetrics metrics(w->Label1->font());
            const int needed = metrics.boundingRect(QRect(0, 0, label.width(), 100000), Qt::TextWordWrap, text).height();
            QVERIFY2(label.height() >= needed, qPrintable(QStringLiteral("%1 < %2").arg(label.height()).arg(needed)));
            QVERIFY(label.bottom() < w->Panel1n->geometry().top());
            QCOMPARE(w->height(), w->Panel1n->geometry().bottom() + 1);
            if (!longestWord.isEmpty()) {
                QVERIFY(label.width() >= metrics.horizontalAdvance(longestWord));
                QVERIFY(label.right() < w->Image1->geometry().right());
                QVERIFY(w->Image1->geometry().right() < w->width());
            }
            // The buttons in the bar, inside the window.
            for (const QPushButton* b : {w->Button1_si, w->Button2_no}) {
                QVERIFY(b->geometry().left() >= 0);
                QVERIFY(b->geometry().right() < w->width());
            }
            QVERIFY(w->Button1_si->geometry().right() < w->Button2_no->geometry().left());
            QCOMPARE(w->Panel1n->width(), w->width());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        });
        QVERIFY(!AskYesNoDefaultNo(text));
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
