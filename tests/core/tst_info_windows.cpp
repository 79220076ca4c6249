// The windows about the program: the about box, the information documents with their
// zoom, print and links, the update notes and the title window.
#include "core/last_session.h"
#include "core/paths.h"
#include "core/program_info.h"
#include "core/rtf_reader.h"
#include "core/shell_open.h"
#include "core/ui/help_viewer.h"
#include "core/ui/info_windows.h"
#include "printing/ui/program_printer.h"
#include "support/pdf_tools.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTimer>

using namespace quib;
using quib::test::ScriptedDialogs;
using quib::test::TempProgramFolder;

namespace {

// A document with a link, as a word processor writes one.
const QByteArray kLinkedRtf =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0 Arial;}}\\pard\\fs20 Informazioni sul programma\\par\r\n"
    "\\pard {\\field{\\*\\fldinst{HYPERLINK \"https://example.org/assistenza\"}}{\\fldrslt{Sito "
    "dell'assistenza}}}\\par\r\n}\r\n";

void WriteFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

RtfDocument LinkedDocument() { return ReadRtf(kLinkedRtf); }

double FirstPointSize(const QTextBrowser* edit) {
    const QTextBlock block = edit->document()->firstBlock();
    return block.begin().fragment().charFormat().font().pointSizeF();
}

// The middle of the first link of the text, in the viewport.
QPoint LinkPoint(QTextBrowser* edit) {
    for (QTextBlock b = edit->document()->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isAnchor()) {
                QTextCursor c(edit->document());
                c.setPosition(it.fragment().position() + 2);
                return edit->cursorRect(c).center();
            }
    return QPoint();
}

void WithModal(const std::function<void()>& open, const std::function<void(QWidget*)>& check) {
    bool seen = false;
    QTimer::singleShot(0, [&] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w) return;
        seen = true;
        check(w);
        if (QApplication::activeModalWidget() == w) w->close();
    });
    open();
    QCoreApplication::processEvents();
    QVERIFY(seen);
}

}  // namespace

class TestInfoWindows : public QObject {
    Q_OBJECT
private slots:
    void init() { quib::test::ResetProgramState(); }
    void cleanup() {
        SetShellOpener({});
        SetProgramFileForDates({});
    }

    // The about box: its texts, the manual, the box that decides about the next start.
    void aboutBox() {
        TempProgramFolder folder;
        WriteFile(folder.path("programma"), "x");
        QFile program(folder.path("programma"));
        QVERIFY(program.open(QIODevice::ReadWrite));
        QVERIFY(program.setFileTime(QDateTime(QDate(2024, 3, 15), QTime(10, 0)), QFileDevice::FileModificationTime));
        program.close();
        SetProgramFileForDates(folder.path("programma"));
        ShowAboutAtStart = true;
        WithModal([] { ShowAboutBox(); },
                  [](QWidget* w) {
                      auto* box = qobject_cast<TAboutBox*>(w);
                      QVERIFY(box);
                      QCOMPARE(box->windowTitle(), QString("Versione"));
                      QCOMPARE(box->ProductName->text(), QString("quib 8"));
                      QCOMPARE(box->Comments->text(), QString("Aggiornato al 15/03/2024"));
                      QVERIFY(box->ShowAtStartBox->isChecked());
                      QVERIFY(box->RemoteSupportButton->isHidden());
                      // No manual in this folder: its button says so.
                      QVERIFY(!box->ManualButton->isEnabled());
                      box->ShowAtStartBox->setChecked(false);
                      box->CloseButton->click();
                  });
        QVERIFY(!ShowAboutAtStart);
        // Kept for the next start.
        QVERIFY(SaveLastSession());
        ShowAboutAtStart = true;
        LoadLastSession();
        QVERIFY(!ShowAboutAtStart);
        // The program icon opens the title window.
        WithModal([] { ShowAboutBox(); },
                  [](QWidget* w) {
                      auto* box = qobject_cast<TAboutBox*>(w);
                      QString opened;
                      QTimer::singleShot(0, [&] {
                          if (QWidget* t = QApplication::activeModalWidget()) {
                              opened = QString::fromLatin1(t->metaObject()->className());
                              t->close();
                          }
                      });
                      box->ProgramIcon->click();
                      QCOMPARE(opened, QString("quib::TFormDisegno"));
                  });
    }

    // "Zoom -" stops at 40 %, "Zoom +" has no bound; the text follows.
    void zoom_data() {
        QTest::addColumn<int>("outs");
        QTest::addColumn<int>("ins");
        QTest::addColumn<int>("zoom");
        QTest::newRow("100 - 20") << 1 << 0 << 80;
        QTest::newRow("60 to 40") << 3 << 0 << 40;
        QTest::newRow("at 40 nothing") << 5 << 0 << 40;
        QTest::newRow("back up from 40") << 4 << 2 << 80;
        QTest::newRow("no upper bound") << 0 << 10 << 300;
    }
    void zoom() {
        QFETCH(int, outs);
        QFETCH(int, ins);
        QFETCH(int, zoom);
        TempProgramFolder folder;
        TFormVisMes form(LinkedDocument());
        QCOMPARE(form.zoom(), 100);
        QCOMPARE(FirstPointSize(form.RichEdit1), 10.0);
        for (int i = 0; i < outs; ++i) form.ZoomOutButton->click();
        for (int i = 0; i < ins; ++i) form.ZoomInButton->click();
        QCOMPARE(form.zoom(), zoom);
        QCOMPARE(FirstPointSize(form.RichEdit1), 10.0 * zoom / 100);
    }

    // The information documents: each kind its file; a missing one says so and opens nothing.
    void infoDocuments_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("file");
        QTest::newRow("3") << 3 << "Help/InfoC_Asst.rtf";
        QTest::newRow("7") << 7 << "Help/InfoDisinstallaSoftware.rtf";
        QTest::newRow("8") << 8 << "Help/InfoC_Portable.rtf";
    }
    void infoDocuments() {
        QFETCH(int, kind);
        QFETCH(QString, file);
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        QVERIFY(!ShowInfoDocument(kind, QString()));
        QCOMPARE(dialogs.messages(), QStringList{quib::test::ErrorText(folder.path(file) + " non trovato")});
        dialogs.clear();
        WriteFile(folder.path(file), kLinkedRtf);
        WithModal([&] { QVERIFY(ShowInfoDocument(kind, "non usato")); },
                  [](QWidget* w) {
                      auto* form = qobject_cast<TFormVisMes*>(w);
                      QVERIFY(form);
                      QCOMPARE(form->windowTitle(), QString("Informazioni - quib 8"));
                      QVERIFY(form->RichEdit1->toPlainText().startsWith("Informazioni sul programma"));
                      QVERIFY(form->PrintButton->isVisible());
                  });
        QVERIFY(dialogs.messages().isEmpty());
    }

    // A click on a link of an information document opens it with the desktop; the update
    // notes do not follow links.
    void linksOpenWithTheShell() {
        TempProgramFolder folder;
        QStringList opened;
        SetShellOpener([&](const QString& path) {
            opened << path;
            return true;
        });
        {
            TFormVisMes form(LinkedDocument());
            form.show();
            QVERIFY(QTest::qWaitForWindowExposed(&form));
            const QPoint at = LinkPoint(form.RichEdit1);
            QVERIFY(!at.isNull());
            QTest::mouseClick(form.RichEdit1->viewport(), Qt::LeftButton, {}, at);
            QCOMPARE(opened, QStringList{"https://example.org/assistenza"});
        }
        opened.clear();
        TFormVisMan notes("Aggiornamenti", LinkedDocument());
        notes.show();
        QVERIFY(QTest::qWaitForWindowExposed(&notes));
        QTest::mouseClick(notes.RichEdit1->viewport(), Qt::LeftButton, {}, LinkPoint(notes.RichEdit1));
        QVERIFY(opened.isEmpty());
        QCOMPARE(notes.windowTitle(), QString("Aggiornamenti"));
        TFormVisMan designCaption("", LinkedDocument());
        QCOMPARE(designCaption.windowTitle(), QString("Manuale programma"));
    }

    // "Stampa": the print dialog, then the document at its own sizes.
    void printsTheDocument() {
        if (!quib::test::HavePoppler()) QSKIP("poppler-utils missing");
        TempProgramFolder folder;
        InstallCorePrints();
        ScriptedDialogs dialogs;
        const QString pdf = folder.path("info.pdf");
        dialogs.printReplies << PrintDialogReply{true, true, 0, 0};
        dialogs.onPrinter = [&](QPrinter& printer) { SetUpStandInPrinter(printer, pdf); };
        TFormVisMes form(LinkedDocument());
        form.ZoomOutButton->click();
        form.PrintButton->click();
        QCOMPARE(dialogs.printRequests.size(), 1);
        const QString text = quib::test::PdfText(pdf);
        QVERIFY2(text.contains("Informazioni sul programma") && text.contains("Sito dell'assistenza"),
                 qPrintable(text));
        QVERIFY(dialogs.messages().isEmpty());
    }

    // The title window: the picture follows the window; a click anywhere closes it.
    void titleWindow() {
        TempProgramFolder folder;
        TFormDisegno form;
        QCOMPARE(form.windowTitle(), QString("quib – Computo Metrico e Contabilità Lavori"));
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const QSize first = form.picture().size();
        QVERIFY(!first.isEmpty());
        QCOMPARE(form.CloseButton->geometry().topRight().x(), form.width() - 8 - 1);
        QCOMPARE(form.CloseButton->y(), 8);
        form.resize(400, 300);
        QCoreApplication::processEvents();
        QVERIFY(form.picture().size() != first);
        QCOMPARE(form.CloseButton->geometry().topRight().x(), form.width() - 8 - 1);
        QTest::mouseClick(form.Picture, Qt::LeftButton);
        QVERIFY(!form.isVisible());
        QCOMPARE(form.result(), int(QDialog::Accepted));
    }
};

QUIB_TEST_MAIN(TestInfoWindows)
#include "tst_info_windows.moc"
