/*
 * Drives the article search windows the way a user would, over three small price lists written to
 * a temporary folder, and checks both what the windows show and what they leave in the global
 * state. The windows run modally, so a test queues its handler first and then makes the call that
 * opens the window; the handler works the window from inside that blocked call. Windows opened
 * from a handler are handled the same way, one level deeper. Results come back through slot 1: its
 * file name, its rounding and the Selected marks of its articles.
 */
#include "app/main_commands.h"
#include "app/main_window.h"
#include "core/colours.h"
#include "core/documents.h"
#include "core/last_session.h"
#include "core/lookups.h"
#include "core/paths.h"
#include "core/price_list_values.h"
#include "estimating/row_file.h"
#include "estimating/row_model.h"
#include "pricelists/article_list_model.h"
#include "pricelists/price_list.h"
#include "pricelists/price_list_builder.h"
#include "pricelists/price_list_params.h"
#include "pricelists/ui/advanced_search_window.h"
#include "pricelists/ui/article_editor_window.h"
#include "pricelists/ui/article_selection_window.h"
#include "pricelists/ui/multi_list_search_window.h"
#include "support/dialog_checks.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

using namespace quib;
using namespace quib::test;

namespace {

// Builds one list through slot 1, so the list made last replaces the earlier ones there. The
// rounding goes through the global PriceColumnRounding and has to be set before the parameters are
// written; that stores it with the list, and a test can later tell from 15 or 12 whose parameters
// are loaded. The second text of each article is the first with " per esterni" added.
void MakeSearchList(const QString& path, int rounding, const QList<std::tuple<int, QString, QString>>& articles) {
    LoadPriceList(path, 1);
    PriceColumnRounding = {rounding, rounding, rounding};
    QVERIFY(WritePriceListParameters(1, {}));
    for (const auto& [code, alpha, text] : articles) AddArticle(1, code, alpha, text, text + " per esterni");
}

// Runs action once the phrase window's scan is over (the scan lets events through, so a
// check made while it runs would run inside it).
void WhenScanDone(TForm7* window, std::function<void(TForm7*)> action) {
    // Looks again every 10 ms until the scan has stopped and "OK" is showing. The window is the
    // timer's context object, so a pending look is dropped if the window is destroyed. The action
    // is captured by copy because the caller's function object may be gone when the timer fires.
    QTimer::singleShot(10, window, [window, action] {
        if (window->running() || !window->OkButton->isVisible())
            WhenScanDone(window, action);
        else
            action(window);
    });
}

// Gives positions in slot 1's list, counted from 0, not article codes: with "Alfa" loaded, article
// code 3 appears as 2.
QList<int> SlotOneSelection() {
    QList<int> nodes;
    for (int i = 0; i < int(ArticleList[1].size()); ++i)
        if (ArticleList[1][std::size_t(i)].Selected) nodes << i;
    return nodes;
}

}  // namespace

class TestSearchWindows : public QObject {
    Q_OBJECT

    std::unique_ptr<TempProgramFolder> folder_;
    // Answers file and folder dialogs from queues filled in advance, and collects the messages for
    // checking.
    std::unique_ptr<ScriptedDialogs> dialogs_;
    // Ends with a slash, so a list's name can be appended directly.
    QString lists_;

private slots:
    // Rebuilds everything for each test. The lists hold 2, 3 and 3 articles, 8 in all; "Malta"
    // occurs in 1, 2 and 2 of them, which gives the "5 su 8" expected further down.
    void init() {
        ResetProgramState();
        folder_ = std::make_unique<TempProgramFolder>();
        dialogs_ = std::make_unique<ScriptedDialogs>();
        QDir(folder_->path()).mkdir("Elenchi");
        lists_ = folder_->path("Elenchi") + "/";
        MakeSearchList(lists_ + "Gamma", 12, {{1, "GA.1", "Pittura"}, {2, "GA.2", "Malta di calce"}});
        MakeSearchList(lists_ + "beta lavori", 15,
                       {{1, "BE.1", "Malta fina"}, {2, "BE.2", "Scavo"}, {3, "BE.3", "Malta grossa"}});
        MakeSearchList(lists_ + "Alfa", 12,
                       {{1, "AL.1", "Malta cementizia"}, {2, "AL.2", "Intonaco"}, {3, "AL.3", "Malta bastarda"}});
    }
    // The two search windows are globals that outlast a single opening, so they are deleted here
    // before the dialogs and folder go. A test that opened neither is fine while the pointers are
    // null, as deleting null does nothing.
    void cleanup() {
        delete Form6;
        delete FormAr_Ric;
        dialogs_.reset();
        folder_.reset();
    }

    // From the main window: "Modifica" [F3], the search window's phrase page, the articles
    // listed back; then the search across the folder's lists, one chosen, the same search
    // repeated on it.
    void fromTheMainWindow() {
        TForm1 main(folder_->path(), {});
        CreateForm5(&main);
        CreateFormSelezMan(&main);
        LoadPriceList(lists_ + "Alfa", 1);
        // A failed QVERIFY inside a handler returns from that lambda alone, and the test would
        // carry on. This flag is set at the handler's end and shows that all of it ran.
        bool done = false;
        WhenModal<TFormSelezMan>([&](TFormSelezMan* w) {
            QVERIFY(w->AdvancedButton->isEnabled());
            WhenModal<TForm6>([&](TForm6* f) {
                QCOMPARE(f->Pages->tabText(f->Pages->currentIndex()), "frase");
                QCOMPARE(f->windowTitle(), "Ricerca Articoli - " + DisplayFileName(lists_ + "Alfa"));
                QTest::keyClicks(f->FirstPhraseEdit, "MALTA");
                WhenModal<TForm7>([&](TForm7* w7) { WhenScanDone(w7, [&](TForm7* p) {
                    QVERIFY(!p->CancelButton->isVisible());
                    QCOMPARE(p->TotalLabel->text(), "3");
                    QCOMPARE(p->ExaminedLabel->text(), "3");
                    QCOMPARE(p->FoundLabel->text(), "2");
                    QTest::mouseClick(p->OkButton, Qt::LeftButton);
                }); });
                // Returns after the phrase window has been closed by the handler above, so the
                // next check sees the finished search. "MALTA" matches "Malta" whatever the case:
                // 2 of 3 articles, AL.1 and AL.3.
                QTest::mouseClick(f->SearchButtons[TForm6::PhrasePage], Qt::LeftButton);
                QVERIFY(!f->isVisible());
            });
            QTest::mouseClick(w->AdvancedButton, Qt::LeftButton);
            QVERIFY(w->isVisible());  // "passa a Selezion Articoli"
            QCOMPARE(w->ListedCount(), 2);
            QCOMPARE(w->model()->cellText(0, ColAlphaCode), "AL.1");
            QCOMPARE(w->model()->cellText(1, ColAlphaCode), "AL.3");
            QCOMPARE(w->SelectAllButton->text(), "Togli selez.");

            WhenModal<TFormAr_Ric>([&](TFormAr_Ric* m) {
                // "< Tutti >" plus the three lists. The file "beta lavori" is shown with capitals,
                // while PriceListFile keeps the name as it is on disk.
                QCOMPARE(m->ListChoices->count(), 4);
                QCOMPARE(m->ListChoices->item(0)->text(), "< Tutti >");
                QCOMPARE(m->ListChoices->item(2)->text(), "Beta Lavori");
                QTest::keyClicks(m->SearchBox->lineEdit(), "malta");
                QTest::keyClick(m->SearchBox->lineEdit(), Qt::Key_Return);
                QCOMPARE(m->FoundLabel->text(), "Trovati 5 art. su 8");
                // Results are grouped by list: rows 0 and 1 are from "Alfa", 2 and 3 from "beta
                // lavori", 4 from "Gamma". Making row 2 current therefore offers "Beta Lavori".
                m->Grid->setCurrentIndex(m->model()->index(2, MlList));
                QVERIFY(m->SelectButton->isVisible());
                QCOMPARE(m->SelectButton->text(), "Selezione \"Beta Lavori\"");
                QCOMPARE(m->SelectButton->toolTip(), "Seleziona l'elenco prezzi \"Beta Lavori\"");
                QTest::mouseClick(m->SelectButton, Qt::LeftButton);
            });
            QTest::mouseClick(w->MultiListButton, Qt::LeftButton);
            QCOMPARE(PriceListFile[1], lists_ + "beta lavori");
            QCOMPARE(PriceColumnRounding[0], 15);  // the chosen list's parameters
            QCOMPARE(w->SearchBox->currentText(), "MALTA");
            QCOMPARE(w->ListedCount(), 2);
            QCOMPARE(w->model()->cellText(0, ColAlphaCode), "BE.1");
            QCOMPARE(w->model()->cellText(1, ColAlphaCode), "BE.3");
            QVERIFY(w->windowTitle().endsWith(DisplayFileName(lists_ + "beta lavori")));
            done = true;
            w->reject();
        });
        // Blocks until the handler's reject(), so everything above has happened by the next line.
        main.RunCommand(Action::ModifyArticle);
        QVERIFY(done);
        QCOMPARE(dialogs_->messages().size(), 1);
        // The seconds vary from run to run, so just the text on either side of them is compared.
        QVERIFY(dialogs_->messages().first().contains("Ricerca terminata (00:00"));
        QVERIFY(dialogs_->messages().first().endsWith("). Trovati 5 art. su 8"));
        // Both windows were created with main as argument and are deleted while it still exists;
        // main itself goes at the end of the function.
        delete FormSelezMan;
        delete Form5;
    }

    // "Chiudi" after searches puts slot 1's list back; "< Tutti >" unticks the others; the
    // first row of each new list is highlighted; an empty folder finds nothing.
    void closeKeepsTheReferenceList() {
        LoadPriceList(lists_ + "Alfa", 1);
        QDir(folder_->path()).mkdir("Vuota");
        // Queued before the window opens, ready for the click on the folder button.
        dialogs_->folders.enqueue(folder_->path("Vuota"));
        bool shown = false;
        WhenModal<TFormAr_Ric>([&](TFormAr_Ric* m) {
            shown = true;
            QCOMPARE(m->folder(), lists_);
            QVERIFY(!m->Grid->isVisible());
            QListWidgetItem* gamma = m->ListChoices->item(3);
            gamma->setCheckState(Qt::Checked);
            // Item views take mouse events on their viewport, and the item's rectangle is in the
            // viewport's coordinates.
            const QRect r = m->ListChoices->visualItemRect(gamma);
            QTest::mouseClick(m->ListChoices->viewport(), Qt::LeftButton, {}, r.center());
            QCOMPARE(gamma->checkState(), Qt::Unchecked);
            m->SearchBox->setEditText("MALTA");
            QTest::mouseClick(m->SearchButton, Qt::LeftButton);
            // All five hits, "Gamma" included, although its own tick is now off.
            QCOMPARE(m->model()->result().rows.size(), std::size_t(5));
            const QColor highlight = Colours.HighlightRows2;
            QCOMPARE(m->model()->index(2, MlCode).data(Qt::BackgroundRole).value<QColor>(), highlight);
            QCOMPARE(m->model()->index(3, MlCode).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::white));
            QCOMPARE(m->model()->index(1, MlCode).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::white));
            QCOMPARE(m->model()->index(4, MlList).data(Qt::BackgroundRole).value<QColor>(),
                     ShadeColor(highlight, -12));
            // The grid has more rows than there are results, 10 for 5, so the number of hits must
            // be read from result().rows.
            QCOMPARE(m->model()->rowCount(), 10);

            QTest::mouseClick(m->FolderButton, Qt::LeftButton);
            // An empty folder leaves "< Tutti >" alone in the choices.
            QCOMPARE(m->ListChoices->count(), 1);
            QTest::mouseClick(m->SearchButton, Qt::LeftButton);
            QCOMPARE(m->FoundLabel->text(), "Nessun art. trovato su 0");
            QVERIFY(!m->SelectButton->isVisible());
            // Called directly because the button is hidden when nothing was found; this produces
            // the "Elenco prezzi non trovato" message checked below.
            m->ChooseFoundList();
            QTest::mouseClick(m->CloseButton, Qt::LeftButton);
        });
        // False because the window was closed without choosing a list.
        QVERIFY(!ShowMultiListSearch());
        QVERIFY(shown);
        QVERIFY(dialogs_->folders.isEmpty());
        QVERIFY(dialogs_->messages().contains("Errore: Elenco prezzi non trovato"));
        QCOMPARE(PriceListFile[1], lists_ + "Alfa");
        QCOMPARE(int(ArticleList[1].size()), 3);
        QCOMPARE(ArticleList[1][0].AlphaCode, QStringLiteral("AL.1"));
        QCOMPARE(PriceColumnRounding[0], 12);
        // The options come back at the next opening.
        QCOMPARE(MultiListSearchOptions.text, "MALTA");
    }

    // "utilizzati dal": the documents chosen through the file dialog; with "non" the
    // articles used by neither.
    void usedByWithNot() {
        LoadPriceList(lists_ + "Alfa", 1);
        RowList billRows;
        AppendRowNode(billRows).Code = 1;
        QVERIFY(SaveRowFile(folder_->path("Lavoro.c6d"), billRows, RowFileHeader()));
        RowList bookRows;
        AppendRowNode(bookRows).Code = 2;
        QVERIFY(SaveRowFile(folder_->path("Lavoro.L6d"), bookRows, RowFileHeader()));
        // Names a bill other than the one picked later; it is what the box shows at first and what
        // the file dialog proposes.
        BillFile = folder_->path("Altro");
        // Replies are taken in order, so they must follow the order of the clicks: bill, then
        // book.
        dialogs_->openFiles.enqueue(folder_->path("Lavoro.c6d"));
        dialogs_->openFiles.enqueue(folder_->path("Lavoro.L6d"));
        WhenModal<TForm6>([&](TForm6* f) {
            QCOMPARE(f->BillBox->text(), BillFile);
            f->Pages->setCurrentIndex(TForm6::UsedByPage);
            QTest::mouseClick(f->BillButton, Qt::LeftButton);
            QTest::mouseClick(f->BookButton, Qt::LeftButton);
            // Picking a file ticks its box without a separate click.
            QVERIFY(f->BillBox->isChecked());
            QVERIFY(f->BookBox->isChecked());
            f->NotBoxes[TForm6::UsedByPage]->setChecked(true);
            QTest::mouseClick(f->SearchButtons[TForm6::UsedByPage], Qt::LeftButton);
        });
        ShowArticleSearch(1);
        // The bill uses code 1 and the book code 2; "non" turns that union round, leaving code 3
        // at position 2.
        QCOMPARE(SlotOneSelection(), QList<int>{2});
        QCOMPARE(dialogs_->fileRequests.at(0).title, "Computo Metrico");
        QCOMPARE(dialogs_->fileRequests.at(0).filter, "Computo Metrico|*.c6d");
        QCOMPARE(dialogs_->fileRequests.at(0).fileName, folder_->path("Altro"));
        QCOMPARE(dialogs_->fileRequests.at(1).title, "Libretto delle Misure");
        QCOMPARE(dialogs_->fileRequests.at(1).filter, "Libretto delle Misure|*.L6d");
    }

    // With "utilizza solo la Ricerca Avanzata" the pickers open the search window alone;
    // "Tutti" hands every article back.
    void advancedSearchOnly() {
        CreateFormSelezMan(nullptr);
        LoadPriceList(lists_ + "Alfa", 1);
        WhenModal<TForm6>([](TForm6* f) {
            QVERIFY(!f->AdvancedOnlyBox->isChecked());
            QVERIFY(f->ReturnBox->isVisible());
            // click() acts like the user's click and emits clicked(), which setChecked() does not.
            // The option takes effect at once and survives the reject() below.
            f->AdvancedOnlyBox->click();
            QVERIFY(AdvancedSearchOnly);
            QVERIFY(!f->ReturnBox->isVisible());
            f->reject();
        });
        ShowArticleSearch(1);
        QVERIFY(SlotOneSelection().isEmpty());
        WhenModal<TForm6>([](TForm6* f) { QTest::mouseClick(f->AllButton, Qt::LeftButton); });
        QVERIFY(PickArticles(false, 1));
        QCOMPARE(SlotOneSelection(), (QList<int>{0, 1, 2}));
        // A phrase found nowhere leaves the window open with nothing selected.
        WhenModal<TForm6>([](TForm6* f) {
            QTest::keyClicks(f->FirstPhraseEdit, "nessuna voce");
            WhenModal<TForm7>([](TForm7* w7) {
                WhenScanDone(w7, [](TForm7* p) {
                    QCOMPARE(p->FoundLabel->text(), "0");
                    QTest::mouseClick(p->OkButton, Qt::LeftButton);
                });
            });
            QTest::mouseClick(f->SearchButtons[TForm6::PhrasePage], Qt::LeftButton);
            // Checked after the phrase window has closed: with 0 found, the search window waits
            // for another try.
            QVERIFY(f->isVisible());
            QTest::mouseClick(f->CancelButton, Qt::LeftButton);
        });
        QVERIFY(!PickArticles(false, 1));
        // The three articles selected by "Tutti" before are no longer marked after the cancelled
        // pick.
        QVERIFY(SlotOneSelection().isEmpty());
        // The flag is a global that stays on after the window closes, so it is switched off by
        // hand.
        AdvancedSearchOnly = false;
        delete FormSelezMan;
    }

    // "Annulla" stops the scan between two articles.
    void cancelStopsTheScan() {
        LoadPriceList(folder_->path("Lungo"), 1);
        // The files stay open and writes are buffered across all 150 saves. Buffering is ended and
        // the files closed before the reload, which reads the list back.
        BufferPriceListWrites(true);
        QVERIFY(OpenPriceListFiles(1));
        for (int i = 1; i <= 150; ++i) {
            MakeArticle(i, QStringLiteral("L.%1").arg(i), "Voce di prova");
            // Reset to NoArticle on every pass so that each save adds an article; the count of 150
            // below confirms it.
            int node = NoArticle;
            QVERIFY(SaveArticle(node, 1));
        }
        BufferPriceListWrites(false);
        ClosePriceListFiles();
        ReloadPriceList(1);
        QCOMPARE(int(ArticleList[1].size()), 150);
        OnModal<TForm7>([](TForm7* p) {
            QVERIFY(p->CancelButton->isVisible());
            QVERIFY(!p->OkButton->isVisible());
            // A click made right here would come before the handler returns. The zero timer puts
            // it off until the scan next lets events through, so it lands between two articles.
            QTimer::singleShot(0, p, [p] { QTest::mouseClick(p->CancelButton, Qt::LeftButton); });
        });
        const int found = PhraseSearch("prova", "", true, PhraseDescription::Short, 1);
        // Every article contains "prova", so the number found depends on where the scan stopped.
        // That point varies with timing, hence a range of 1 to 149 instead of an exact figure.
        QVERIFY(found >= 1);
        QVERIFY(found < 150);
        // Articles found before the stop stay selected, and the returned count agrees with them.
        QCOMPARE(SlotOneSelection().size(), found);
    }
};

// The class with Q_OBJECT is defined in a .cpp, so its generated moc code has to be included after
// it.
QUIB_TEST_MAIN(TestSearchWindows)
#include "tst_search_windows.moc"
