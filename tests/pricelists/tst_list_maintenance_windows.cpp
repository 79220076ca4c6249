/*
 * Operates two maintenance windows without a user: the copy of articles from one price list to
 * another and the import of lists from an older version. ScriptedDialogs answers the file and
 * folder requests in the order in which the answers were queued, so they are queued before the
 * window asks. The copy tests work through slot 1: the name in PriceListFile[1] decides which list
 * AddArticle fills. The modal copy window is handled by WhenShown, the other windows are clicked
 * or called directly.
 */
#include "core/documents.h"
#include "pricelists/article_selection.h"
#include "pricelists/price_list.h"
#include "pricelists/price_list_builder.h"
#include "pricelists/ui/copy_price_list_window.h"
#include "pricelists/ui/old_version_import_window.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QListWidget>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

using namespace quib;
using namespace quib::test;

namespace {

// Runs act on the first modal window once it is up.
template <typename Window, typename Act>
void WhenShown(Act act) {
    // The zero timer fires only when an event loop runs, here the modal loop of the window opened
    // afterwards, so WhenShown has to come before the call that blocks. act is captured by copy
    // because this function has returned by then. Hidden windows and those of another type are
    // passed over.
    QTimer::singleShot(0, [act] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* window = qobject_cast<Window*>(w); window && window->isVisible()) {
                act(window);
                return;
            }
    });
}

}  // namespace

class TestListMaintenanceWindows : public QObject {
    Q_OBJECT
private slots:
    void init() { ResetPriceListState(); }
    void cleanup() {
        // Drops the selector a test installed, so its lambda does not answer in the next test.
        SetArticleSelector({});
        ResetPriceListState();
    }

    // Source, destination and articles chosen through the scripted dialogs; "numerico " ticked;
    // the reference list is loaded back afterwards.
    void copyWindowCopiesChosenArticles() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        const QString source = folder.path(QStringLiteral("Origine"));
        PriceListFile[1] = source;
        AddArticle(1, 40, QStringLiteral("A"), QStringLiteral("uno"));
        AddArticle(1, 50, QStringLiteral("B"), QStringLiteral("due"));
        const QString reference = folder.path(QStringLiteral("Riferimento"));
        PriceListFile[1] = reference;
        AddArticle(1, 7, QStringLiteral("R"), QStringLiteral("riferimento"));
        LoadPriceList(reference, 1);
        const QString destination = folder.path(QStringLiteral("Nuovo"));
        // The source is asked for first and the destination second; the titles checked at the end
        // confirm that order.
        dialogs.openFiles << source + QStringLiteral(".e7p") << destination + QStringLiteral(".e7p");
        SetArticleSelector([](const ArticleSelectionRequest& request) {
            for (std::size_t i = 0; i < ArticleList[request.slot].size(); ++i) ArticleList[request.slot][i].Selected = 1;
            return true;
        });
        QString codes;
        WhenShown<TForm37>([&codes](TForm37* window) {
            // Read before the click, so "40 - 50" shows that the lists and articles were already
            // chosen when the window came up.
            codes = window->CodesLabel->text();
            window->NumericBox->setChecked(true);
            QTest::mouseClick(window->CopyButton, Qt::LeftButton);
        });
        ShowCopyPriceList();
        QCOMPARE(codes, QStringLiteral("40 - 50"));
        QCOMPARE(PriceListFile[1], reference);
        QCOMPARE(ArticleList[1].size(), std::size_t(1));
        LoadPriceList(destination, 1);
        QCOMPARE(ArticleList[1].size(), std::size_t(2));
        // With NumericBox ticked the copies are numbered from 1, so 40 and 50 arrive as 1 and 2.
        QCOMPARE(ArticleList[1][0].Code, 1);
        QCOMPARE(ArticleList[1][1].Code, 2);
        QCOMPARE(dialogs.fileRequests.size(), 2);
        QCOMPARE(dialogs.fileRequests[0].title, QStringLiteral("Elenco prezzi Origine"));
        QCOMPARE(dialogs.fileRequests[1].title, QStringLiteral("Elenco prezzi Destinazione"));
    }

    void copyWithoutChosenArticlesSaysSo() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        PriceListFile[1] = folder.path(QStringLiteral("Origine"));
        AddArticle(1, 1, QStringLiteral("A"), QStringLiteral("uno"));
        TForm37 window;
        // Called on a window that was never shown and with nothing chosen: the copy has to stop
        // with this one message.
        window.runCopy();
        QCOMPARE(dialogs.messages(), QStringList{ErrorText(QStringLiteral("Nessun articolo selezionato"))});
    }

    // The import window lists the lists of the folder chosen and runs the import.
    void importWindowRunsTheImport() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        const QString source = folder.path(QStringLiteral("v7"));
        const QString target = folder.path(QStringLiteral("v8"));
        QVERIFY(QDir().mkpath(source));
        QVERIFY(QDir().mkpath(target));
        // Three files make two lists, since strada has two of them. Each file is closed at the end
        // of its pass, so its byte is on disk before the window reads the folder.
        for (const char* name : {"strada.k7y", "strada.e7p", "CAT III.k7y"}) {
            QFile file(source + QLatin1Char('/') + QLatin1String(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("x");
        }
        dialogs.folders << source << target;
        TForm_ImpVers6 window;
        QCOMPARE(window.SourceGroup->title(), QStringLiteral(" Cartella dove leggere i dati della versione 7  "));
        QTest::mouseClick(window.SourceButton, Qt::LeftButton);
        QTest::mouseClick(window.DestinationButton, Qt::LeftButton);
        // The two lists plus the "< Tutti >" entry at the top. Names are sorted and recapitalised
        // for display, with "III" left in capitals.
        QCOMPARE(window.CheckListBox1->count(), 3);
        QCOMPARE(window.CheckListBox1->item(0)->text(), QStringLiteral("< Tutti >"));
        QCOMPARE(window.CheckListBox1->item(1)->text(), QStringLiteral("Cat III"));
        QCOMPARE(window.CheckListBox1->item(2)->text(), QStringLiteral("Strada"));
        // Unticked first, so that ticking it again below is a real change of state; setting the
        // state an item already has would trigger nothing.
        window.CheckListBox1->item(0)->setCheckState(Qt::Unchecked);
        window.CheckListBox1->item(2)->setCheckState(Qt::Checked);
        window.CheckListBox1->item(0)->setCheckState(Qt::Checked);  // unticks the others
        QCOMPARE(window.CheckListBox1->item(2)->checkState(), Qt::Unchecked);
        QVERIFY(window.ImportButton->isEnabled());
        QTest::mouseClick(window.ImportButton, Qt::LeftButton);
        // The imported files take the displayed name, Strada for strada, and keep their extension.
        QVERIFY(QFileInfo::exists(target + QStringLiteral("/Strada.k7y")));
        QVERIFY(QFileInfo::exists(target + QStringLiteral("/Strada.e7p")));
        QVERIFY(QFileInfo::exists(target + QStringLiteral("/Cat III.k7y")));
        // The count is of lists, not files: 2, although three files arrived.
        QVERIFY(window.RichEdit1->toPlainText().contains(QStringLiteral("Importati 2 E. P.")));
        window.Version6->click();
        QCOMPARE(window.Edit_Orig->text(), QStringLiteral("C:\\Programmi\\ROSK\\quib win 6"));
    }
};

QUIB_TEST_MAIN(TestListMaintenanceWindows)
#include "tst_list_maintenance_windows.moc"
