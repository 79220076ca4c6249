// The manual's viewer: its index, the pages the windows name, history, printing and the
// shell; and the shipped manual itself.
#include "core/help_index.h"
#include "core/help_topic.h"
#include "core/paths.h"
#include "core/shell_open.h"
#include "core/ui/help_viewer.h"
#include "core/ui/quib_dialog.h"
#include "printing/ui/program_printer.h"
#include "support/pdf_tools.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QTreeWidget>

using namespace quib;
using quib::test::ScriptedDialogs;
using quib::test::TempProgramFolder;

namespace {

void WriteHelpFile(const TempProgramFolder& folder, const QString& name, const QByteArray& bytes) {
    const QString path = folder.path("Manuale/" + name);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray Page(const QString& title) {
    return ("<html><head><title>" + title + "</title></head><body><h2>" + title + "</h2><p>Testo di " +
            title + ".</p></body></html>")
        .toUtf8();
}

// A small manual: an introduction, three pages and an index over them.
void WriteSmallManual(const TempProgramFolder& folder) {
    WriteHelpFile(folder, "introduzione.html", Page("Introduzione"));
    WriteHelpFile(folder, "computo/categorie_comp.html", Page("Categorie"));
    WriteHelpFile(folder, "elencop/copia_ep.html", Page("Copia"));
    WriteHelpFile(folder, "elencop/prezzi.html", Page("Prezzi"));
    WriteHelpFile(folder, "IndiceHelp.txt",
                  "1|Introduzione|introduzione.html\r\n"
                  "0|Elenco prezzi|\r\n"
                  "\t5|Prezzi|elencop/prezzi.html\r\n"
                  "\t0|Niente\r\n"
                  "\t301|Oltre|elencop/prezzi.html\r\n");
}

QString ShownTitle(const TFormHelpHtml& form) {
    return form.WebBrowser1->document()->toPlainText().section('\n', 0, 0).trimmed();
}

QTreeWidgetItem* ItemCaptioned(QTreeWidget* tree, const QString& caption) {
    const QList<QTreeWidgetItem*> found = tree->findItems(caption, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

// Runs what opens a modal window and hands that window to check before closing it.
void WithModal(const std::function<void()>& open, const std::function<void(QWidget*)>& check) {
    bool seen = false;
    QTimer::singleShot(0, [&] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w) return;
        seen = true;
        check(w);
        w->close();
    });
    open();
    QVERIFY(seen);
}

// The folder of the program's sources, beside the shipped data.
QString SourceFolder() { return QDir::cleanPath(QStringLiteral(QUIB_SHIPPED_DATA "/../src")); }

}  // namespace

class TestHelpViewer : public QObject {
    Q_OBJECT
private slots:
    void init() {
        quib::test::ResetProgramState();
        InstallHelpViewer();
    }
    void cleanup() {
        SetHelpTopicHandler({});
        SetShellOpener({});
    }

    // The index text: depth by leading tabs, "n|caption|link", missing parts empty.
    void parseIndex_data() {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QList<int>>("depths");
        QTest::addColumn<QList<int>>("numbers");
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<QStringList>("links");  // HelpLinkOf of each number
        QTest::newRow("number, caption, link") << QStringList{"5|Prezzi|elencop/prezzi.html"} << QList<int>{0}
                                               << QList<int>{5} << QStringList{"Prezzi"}
                                               << QStringList{"elencop/prezzi.html"};
        QTest::newRow("number 0, no link") << QStringList{"0|Niente"} << QList<int>{0} << QList<int>{0}
                                           << QStringList{"Niente"} << QStringList{">>Err:0"};
        QTest::newRow("number 301 shows and opens nothing")
            << QStringList{"301|Oltre|a.html"} << QList<int>{0} << QList<int>{301} << QStringList{"Oltre"}
            << QStringList{">>Err:301"};
        QTest::newRow("no bar: all of it the number") << QStringList{"Titolo"} << QList<int>{0} << QList<int>{0}
                                                      << QStringList{""} << QStringList{">>Err:0"};
        QTest::newRow("a link holding a bar keeps it") << QStringList{"7|A|x|y.html"} << QList<int>{0}
                                                       << QList<int>{7} << QStringList{"A"}
                                                       << QStringList{"x|y.html"};
        QTest::newRow("tabs nest; a jump hangs under the line before; blank lines skipped")
            << QStringList{"1|A|a.html", "\t2|B|b.html", "", "\t\t\t3|C|c.html", "4|D|d.html"}
            << QList<int>{0, 1, 2, 0} << QList<int>{1, 2, 3, 4} << QStringList{"A", "B", "C", "D"}
            << QStringList{"a.html", "b.html", "c.html", "d.html"};
    }
    void parseIndex() {
        QFETCH(QStringList, lines);
        QFETCH(QList<int>, depths);
        QFETCH(QList<int>, numbers);
        QFETCH(QStringList, captions);
        QFETCH(QStringList, links);
        HelpLinks[9] = "vecchio.html";  // a loading starts from no links
        const QList<HelpIndexEntry> entries = ParseHelpIndex(lines);
        QCOMPARE(entries.size(), depths.size());
        for (int i = 0; i < entries.size(); ++i) {
            QCOMPARE(entries[i].depth, depths[i]);
            QCOMPARE(entries[i].number, numbers[i]);
            QCOMPARE(entries[i].caption, captions[i]);
            QCOMPARE(HelpLinkOf(entries[i].number), links[i]);
        }
        QVERIFY(HelpLinks[9].isEmpty());
    }

    // The index in the tree: a click opens the entry's page, or nothing.
    void indexEntriesOpenTheirPages_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("shown");  // the page shown after the click
        QTest::newRow("5 Prezzi") << "Prezzi"
                                  << "elencop/prezzi.html";
        QTest::newRow("0 Niente") << "Niente"
                                  << "introduzione.html";
        QTest::newRow("301 Oltre") << "Oltre"
                                   << "introduzione.html";
        QTest::newRow("a heading without link") << "Elenco prezzi"
                                                << "introduzione.html";
    }
    void indexEntriesOpenTheirPages() {
        QFETCH(QString, caption);
        QFETCH(QString, shown);
        TempProgramFolder folder;
        WriteSmallManual(folder);
        TFormHelpHtml form("Help", "IndiceHelp.txt");
        form.navigate("introduzione.html");
        QCOMPARE(form.TreeView1->topLevelItemCount(), 2);
        QCOMPARE(form.TreeView1->topLevelItem(1)->childCount(), 3);
        QTreeWidgetItem* item = ItemCaptioned(form.TreeView1, caption);
        QVERIFY(item);
        form.openEntry(item);
        QCOMPARE(form.shownPage(), shown);
        QCOMPARE(CurrentHelpPage, folder.path("Manuale/" + shown));
    }

    // The pages the windows name: with or without extension, "\" and any case.
    void showHelpTopic_data() {
        QTest::addColumn<QString>("topic");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("title");
        QTest::newRow("no extension") << "computo/categorie_comp"
                                      << "computo/categorie_comp.html"
                                      << "Categorie";
        QTest::newRow("backslash and upper case") << "elencoP\\copia_ep.html"
                                                  << "elencop/copia_ep.html"
                                                  << "Copia";
        QTest::newRow("missing page: the viewer's own") << "computo/nessuna.html"
                                                        << "computo/nessuna.html"
                                                        << "Pagina non trovata: computo/nessuna.html";
    }
    void showHelpTopic() {
        QFETCH(QString, topic);
        QFETCH(QString, shown);
        QFETCH(QString, title);
        TempProgramFolder folder;
        WriteSmallManual(folder);
        ScriptedDialogs dialogs;
        QApplication::clipboard()->setText("copiato dall'utente");
        WithModal([&] { ShowHelpTopic(topic); },
                  [&](QWidget* w) {
                      auto* form = qobject_cast<TFormHelpHtml*>(w);
                      QVERIFY(form);
                      QCOMPARE(form->windowTitle(), QString("Help"));
                      QCOMPARE(form->shownPage(), shown);
                      QCOMPARE(ShownTitle(*form), title);
                      QVERIFY(form->ExploreButton->isEnabled());
                      QVERIFY(form->TreeView1->topLevelItemCount() > 0);
                  });
        QVERIFY(dialogs.messages().isEmpty());
        // The page is named in the panel only: what the user copied stays.
        QCOMPARE(QApplication::clipboard()->text(), QString("copiato dall'utente"));
    }

    void blankTopic() {
        TempProgramFolder folder;
        WriteSmallManual(folder);
        ScriptedDialogs dialogs;
        bool opened = false;
        QTimer::singleShot(0, [&] {
            if (QWidget* w = QApplication::activeModalWidget()) {
                opened = true;
                w->close();
            }
        });
        ShowHelpTopic("   ");
        QCoreApplication::processEvents();  // the check runs here when nothing opened
        QVERIFY(!opened);
        QCOMPARE(dialogs.messages(), QStringList{quib::test::ErrorText("Help non trovato")});
    }

    // A window's "?" and F1 without a page of its own say so rather than doing nothing.
    void helpButtonWithoutPage() {
        TempProgramFolder folder;
        WriteSmallManual(folder);
        ScriptedDialogs dialogs;
        QuibDialog window(QStringLiteral("Prova"));
        window.show();
        window.helpButton()->click();
        QTest::keyClick(&window, Qt::Key_F1);
        QCOMPARE(dialogs.messages(), QStringList(2, quib::test::ErrorText("Help non trovato")));
    }

    // "Indietro" and "Avanti" as the history allows; a link inside a page is followed.
    void history() {
        TempProgramFolder folder;
        WriteSmallManual(folder);
        WriteHelpFile(folder, "introduzione.html",
                      "<html><body><p><a href=\"elencoP/Copia_EP.html\">Copia</a></p></body></html>");
        TFormHelpHtml form("Help", "IndiceHelp.txt");
        form.navigate("introduzione.html");
        QVERIFY(!form.BackButton->isEnabled());
        QVERIFY(!form.ForwardButton->isEnabled());
        // The link of the page, as a click on it gives it.
        emit form.WebBrowser1->anchorClicked(QUrl("elencoP/Copia_EP.html"));
        QCOMPARE(ShownTitle(form), QString("Copia"));
        QCOMPARE(form.shownPage(), QString("elencop/copia_ep.html"));
        form.navigate("computo/categorie_comp.html");
        QVERIFY(form.BackButton->isEnabled());
        QVERIFY(!form.ForwardButton->isEnabled());
        form.BackButton->click();
        QCOMPARE(ShownTitle(form), QString("Copia"));
        QVERIFY(form.BackButton->isEnabled());
        QVERIFY(form.ForwardButton->isEnabled());
        form.BackButton->click();
        QVERIFY(!form.BackButton->isEnabled());
        form.ForwardButton->click();
        form.ForwardButton->click();
        QCOMPARE(ShownTitle(form), QString("Categorie"));
        QVERIFY(!form.ForwardButton->isEnabled());
        QCOMPARE(form.shownPage(), QString("computo/categorie_comp.html"));
    }

    // "Esplora": the page to the desktop's browser; a site named in a page as well.
    void explore() {
        TempProgramFolder folder;
        WriteSmallManual(folder);
        QStringList opened;
        SetShellOpener([&](const QString& path) {
            opened << path;
            return true;
        });
        TFormHelpHtml form("Help", "IndiceHelp.txt");
        form.navigate("elencoP\\copia_ep.html");
        form.ExploreButton->click();
        emit form.WebBrowser1->anchorClicked(QUrl("https://example.org/pagina"));
        QCOMPARE(opened, (QStringList{folder.path("Manuale/elencop/copia_ep.html"), "https://example.org/pagina"}));
        QCOMPARE(ShownTitle(form), QString("Copia"));
    }

    // "Modifica Link": for this showing only; emptied fields give the placeholder.
    void editLink() {
        TempProgramFolder folder;
        WriteSmallManual(folder);
        ScriptedDialogs dialogs;
        {
            TFormHelpHtml form("Help", "IndiceHelp.txt");
            form.navigate("introduzione.html");
            form.TreeView1->setCurrentItem(ItemCaptioned(form.TreeView1, "Prezzi"));
            WithModal([&] { form.editSelectedLink(); },
                      [&](QWidget* w) {
                          auto* ask = qobject_cast<TFormLeggiNomeLink*>(w);
                          QVERIFY(ask);
                          QCOMPARE(ask->NameEdit->text(), QString("Prezzi"));
                          QCOMPARE(ask->LinkEdit->text(), QString("elencop/prezzi.html"));
                          ask->NameEdit->clear();
                          ask->LinkEdit->setText("   ");
                          ask->OkButton->click();
                      });
            QTreeWidgetItem* item = form.TreeView1->currentItem();
            QCOMPARE(item->text(0), QString("  ...  "));
            QCOMPARE(HelpLinks[5], QString("  ...  "));
            QVERIFY(HelpIndexChanged);
            form.openEntry(item);
            QCOMPARE(form.shownPage(), QString("introduzione.html"));
            // Another link, chosen with the browse button: the file's name, and its bare name
            // for a blank caption.
            dialogs.openFiles << folder.path("Manuale/elencop/copia_ep.html");
            WithModal([&] { form.editSelectedLink(); },
                      [&](QWidget* w) {
                          auto* ask = qobject_cast<TFormLeggiNomeLink*>(w);
                          ask->NameEdit->clear();
                          ask->BrowseButton->click();
                          QCOMPARE(ask->LinkEdit->text(), QString("copia_ep.html"));
                          QCOMPARE(ask->NameEdit->text(), QString("copia_ep"));
                          ask->LinkEdit->setText(" elencop/copia_ep.html ");
                          ask->OkButton->click();
                      });
            QCOMPARE(dialogs.fileRequests.size(), 1);
            QCOMPARE(dialogs.fileRequests[0].title, QString("File Help"));
            QCOMPARE(dialogs.fileRequests[0].filter, QString("File Help |*.html"));
            form.openEntry(form.TreeView1->currentItem());
            QCOMPARE(form.shownPage(), QString("elencop/copia_ep.html"));
        }
        // Closing asked nothing and the index file is as it was.
        QVERIFY(dialogs.messages().isEmpty());
        TFormHelpHtml again("Help", "IndiceHelp.txt");
        QVERIFY(ItemCaptioned(again.TreeView1, "Prezzi"));
        QCOMPARE(HelpLinks[5], QString("elencop/prezzi.html"));
        QVERIFY(!HelpIndexChanged);
    }

    // No index: an empty tree, the page still shows.
    void missingIndex() {
        TempProgramFolder folder;
        WriteHelpFile(folder, "introduzione.html", Page("Introduzione"));
        TFormHelpHtml form("Help", "IndiceHelp.txt");
        form.navigate("introduzione.html");
        QCOMPARE(form.TreeView1->topLevelItemCount(), 0);
        QCOMPARE(ShownTitle(form), QString("Introduzione"));
        QVERIFY(HelpIndexExists());
        QFile::remove(folder.path("Manuale/introduzione.html"));
        QVERIFY(!HelpIndexExists());
    }

    // "Stampa": the print dialog, then the page on the chosen printer (here a PDF).
    void printsThePage() {
        if (!quib::test::HavePoppler()) QSKIP("poppler-utils missing");
        TempProgramFolder folder;
        WriteSmallManual(folder);
        InstallCorePrints();
        ScriptedDialogs dialogs;
        const QString pdf = folder.path("pagina.pdf");
        dialogs.printReplies << PrintDialogReply{true, true, 0, 0};
        dialogs.onPrinter = [&](QPrinter& printer) { SetUpStandInPrinter(printer, pdf); };
        TFormHelpHtml form("Help", "IndiceHelp.txt");
        form.navigate("elencop/prezzi.html");
        form.PrintButton->click();
        QCOMPARE(dialogs.printRequests.size(), 1);
        const QString text = quib::test::PdfText(pdf);
        QVERIFY2(text.contains("Prezzi") && text.contains("Testo di Prezzi."), qPrintable(text));
        // Cancelled: nothing printed, nothing said.
        QFile::remove(pdf);
        form.PrintButton->click();
        QCOMPARE(dialogs.printRequests.size(), 2);
        QVERIFY(!QFile::exists(pdf));
        QVERIFY(dialogs.messages().isEmpty());
    }

    // The shipped manual: every page a window of the program names is there, and every link of
    // the index opens a page.
    void shippedManualCoversEveryWindow() {
        TempProgramFolder folder;
        const QString shipped = QStringLiteral(QUIB_SHIPPED_DATA "/Manuale");
        ProgramFolder = QStringLiteral(QUIB_SHIPPED_DATA "/");
        QVERIFY(HelpIndexExists());
        // The pages named in the sources: "folder/page.html" or "folder\\page.html".
        const QRegularExpression named(QStringLiteral(R"re("([A-Za-z_0-9]+(?:\\\\|/)[A-Za-z_0-9]+\.html)")re"));
        QStringList pages;
        // The windows that offer help ("?" or their own help button) and name no page: their
        // help would only say "Help non trovato".
        QStringList helpless;
        const QRegularExpression offersHelp(QStringLiteral(R"re(\b(helpButton|showHelp)\(\))re"));
        QDirIterator it(SourceFolder(), {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QString text = QString::fromUtf8(f.readAll());
            if (path.endsWith(".cpp") && !path.endsWith("/quib_dialog.cpp") && text.contains(offersHelp) &&
                !text.contains("setHelpPage("))
                helpless << QFileInfo(path).fileName();
            for (auto m = named.globalMatch(text); m.hasNext();) {
                QString page = m.next().captured(1);
                page.replace("\\\\", "\\");
                if (!pages.contains(page)) pages << page;
            }
        }
        QVERIFY2(pages.size() > 40, qPrintable(QString::number(pages.size())));
        QVERIFY2(helpless.isEmpty(), qPrintable("a help button and no page: " + helpless.join(", ")));
        QStringList missing;
        for (const QString& page : pages)
            if (!QFileInfo(HelpPageFullPath(page)).isFile()) missing << page;
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(", ")));
        // The index: every entry with a link opens an existing page, and every shipped page
        // is in the index.
        const QList<HelpIndexEntry> entries = LoadHelpIndex(shipped + "/IndiceHelp.txt");
        QVERIFY(entries.size() > pages.size());
        QStringList linked;
        for (const HelpIndexEntry& e : entries) {
            const QString link = HelpLinkOf(e.number);
            if (!HelpLinkOpens(link)) continue;
            QVERIFY2(QFileInfo(HelpPageFullPath(link)).isFile(), qPrintable(link));
            linked << QFileInfo(HelpPageFullPath(link)).canonicalFilePath();
        }
        QDirIterator html(shipped, {"*.html"}, QDir::Files, QDirIterator::Subdirectories);
        while (html.hasNext()) {
            const QString page = QFileInfo(html.next()).canonicalFilePath();
            QVERIFY2(linked.contains(page), qPrintable(page));
        }
    }
};

QUIB_TEST_MAIN(TestHelpViewer)
#include "tst_help_viewer.moc"
