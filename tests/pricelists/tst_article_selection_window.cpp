/*
 * Drives the article selection window with simulated clicks and keys while it is on screen, and
 * checks what it shows and which articles end up selected. init() writes a five-article list into
 * a temporary folder and loads it in slot 1; RunWindow() then registers an action, opens the
 * window through SelectArticles(), and the test reads the result and the Selected flags of
 * ArticleList[1] once that call returns. One window object, FormSelezMan, serves all the tests, so
 * the reset in init() has to come before the list is loaded. Nodes and rows count from 0 while
 * article codes count from 1, and a row equals its node as long as the whole list is shown.
 */
#include "core/documents.h"
#include "core/last_session.h"
#include "app/main_commands.h"
#include "core/paths.h"
#include "app/main_window.h"
#include "pricelists/article_list_model.h"
#include "pricelists/article_selection.h"
#include "pricelists/categories.h"
#include "pricelists/price_list.h"
#include "pricelists/price_list_builder.h"
#include "pricelists/price_list_choice.h"
#include "pricelists/price_list_params.h"
#include "pricelists/ui/article_selection_window.h"
#include "support/dialog_checks.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace quib;
using namespace quib::test;

namespace {

// Node indices of the selected articles of slot 1.
QList<int> SelectedNodes() {
    // The result is in node order whatever the order of the clicks, so tests compare it with a
    // literal list. In the list of init(), node 2 is the article with code 3, "B.1".
    QList<int> nodes;
    for (int i = 0; i < int(ArticleList[1].size()); ++i)
        if (ArticleList[1][std::size_t(i)].Selected) nodes << i;
    return nodes;
}

QPoint RowPoint(TFormSelezMan* w, int row) {
    // visualRect() gives viewport coordinates, which is why the clicks go to viewport() and not to
    // the grid. A row scrolled out of view yields a point outside the viewport, so scroll to it
    // first.
    return w->Grid->visualRect(w->model()->index(row, ColDescription)).center();
}

void ClickRow(TFormSelezMan* w, int row) {
    QTest::mouseClick(w->Grid->viewport(), Qt::LeftButton, {}, RowPoint(w, row));
}

void DoubleClickRow(TFormSelezMan* w, int row) {
    // The plain click comes first, as with a real mouse, so the row has already been clicked when
    // the double click arrives.
    ClickRow(w, row);
    QTest::mouseDClick(w->Grid->viewport(), Qt::LeftButton, {}, RowPoint(w, row));
}

// Runs the window on slot 1 with the action done while it is on screen.
bool RunWindow(bool single, std::function<void(TFormSelezMan*)> action, int kind = 0,
               const QString& text = QString()) {
    // The handler is registered before SelectArticles() because that call returns once the window
    // has closed. An action that leaves the window open is ended by reject(), so the call then
    // reports false. This also covers a failed QCOMPARE inside the action: it leaves the action
    // alone, and without the reject() the test would hang.
    OnModal<TFormSelezMan>([action](TFormSelezMan* w) {
        action(w);
        if (w->isVisible()) w->reject();
    });
    return SelectArticles(single, 1, kind, text);
}

}  // namespace

class TestArticleSelectionWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<TempProgramFolder> folder_;
    std::unique_ptr<ScriptedDialogs> dialogs_;

private slots:
    // The window is reached through the global FormSelezMan from here on, for the whole run of the
    // class.
    void initTestCase() { CreateFormSelezMan(nullptr); }
    void cleanupTestCase() {
        // Destroying the window has to clear the global and withdraw the article selector by
        // itself; the two checks below would otherwise find a pointer to a deleted window.
        delete FormSelezMan;
        QVERIFY(FormSelezMan == nullptr);
        QVERIFY(!HasArticleSelector());
    }

    void init() {
        // The folder must exist before LoadPriceList() is given a path inside it, and the scripted
        // dialogs before anything can ask a question.
        folder_ = std::make_unique<TempProgramFolder>();
        dialogs_ = std::make_unique<ScriptedDialogs>();
        ResetArticleSelectionState();
        LoadPriceList(folder_->path("Listino"), 1);
        // The texts are chosen for the searches below: "malta" occurs in the descriptions of nodes
        // 1 and 2, "C.1" occurs in no description, and "Intonaco" occurs in two. Changing a
        // description can change the counts those tests expect.
        AddArticle(1, 1, "A.1", "Scavo di sbancamento",
                   "Scavo di sbancamento in terreno di qualsiasi natura");
        AddArticle(1, 2, "A.2", "Muratura in mattoni e malta");
        AddArticle(1, 3, "B.1", QStringLiteral("Malta bastarda per intonaco, qualità extra"));
        AddArticle(1, 4, "B.2", "Intonaco civile");
        AddArticle(1, 5, "C.1", "Pittura lavabile");
        ReloadPriceList(1);
    }
    void cleanup() {
        dialogs_.reset();
        folder_.reset();
    }

    // The bill editor's way: a text searched, a row chosen, the article handed back.
    void searchTypedAndRowChosen() {
        // With single set to true the window must end with one article, however many the search
        // finds.
        const bool chosen = RunWindow(true, [](TFormSelezMan* w) {
            QCOMPARE(w->windowTitle(),
                     QStringLiteral("Seleziona Articoli - ") + DisplayFileName(PriceListFile[1]));
            QCOMPARE(w->ListedCount(), 5);
            // The list is padded with blank rows: five articles still give rowCount() + 1 = 30.
            // listedRows() covers the lengths at which the padding ends.
            QCOMPARE(w->model()->rowCount() + 1, 30);
            QCOMPARE(w->CounterLabel->text(), "Articolo 1/5");
            QVERIFY(w->SingleBox->isChecked());
            QVERIFY(!w->OkButton->isVisible());  // nothing selected, nothing picked
            // Typed in lower case, searched in upper case.
            QTest::keyClicks(w->SearchBox->lineEdit(), "malta");
            QCOMPARE(w->SearchBox->currentText(), "MALTA");
            QTest::keyClick(w->SearchBox->lineEdit(), Qt::Key_Return);
            QCOMPARE(w->ListedCount(), 2);
            QCOMPARE(w->model()->cellText(1, ColAlphaCode), "B.1");
            // A search selects what it finds, hence 2 in both the label and the button. The double
            // click at the end narrows that to one article, so the final selection is {2} and not
            // {1, 2}.
            QCOMPARE(w->SelectedLabel->text(), "Selezionati 2");
            QCOMPARE(w->OkButton->text(), "&OK 2");
            QCOMPARE(SearchHistory, QStringList{"MALTA"});
            // The panel shows the first article found, the row the cursor stands on.
            QCOMPARE(w->DescriptionPane->toPlainText(), "Muratura in mattoni e malta");
            // The panel follows the row clicked.
            ClickRow(w, 1);
            QCOMPARE(w->CounterLabel->text(), "Articolo 2/2");
            QCOMPARE(w->UnitLabel->text(), "m");
            QCOMPARE(w->DescriptionPane->toPlainText(),
                     QStringLiteral("Malta bastarda per intonaco, qualità extra"));
            // Row 1 was clicked above, so the double click is sent alone. The visibility check
            // must stay inside the action: it shows that the double click closed the window,
            // before RunWindow() gets to its own reject().
            QTest::mouseDClick(w->Grid->viewport(), Qt::LeftButton, {}, RowPoint(w, 1));
            QVERIFY(!w->isVisible());
        });
        QVERIFY(chosen);
        // Row 1 of the found articles is node 2 of the list; after a search, rows and nodes no
        // longer agree.
        QCOMPARE(SelectedNodes(), QList<int>{2});
    }

    void noHitLookUpShowsNothing() {
        bool shown = false;
        // A zero timer runs as soon as an event loop does. If the look-up opened a modal window,
        // its loop would run this callback, which records the fact and closes the window so the
        // test cannot block.
        QTimer::singleShot(0, [&] {
            if (QApplication::activeModalWidget()) {
                shown = true;
                QApplication::activeModalWidget()->close();
            }
        });
        QVERIFY(!PickArticleByText(true, 1, true, "zzz"));
        // With no window opened the timer is still pending and holds a reference to the local
        // variable shown. It is let run here, while that variable exists and no modal widget is
        // active.
        QCoreApplication::processEvents();
        QVERIFY(!shown);
        QVERIFY(!FormSelezMan->isVisible());
        QVERIFY(SelectedNodes().isEmpty());
        // A description that matches nothing finds the code instead, and the window shows it.
        QVERIFY(!RunWindow(
            true,
            [](TFormSelezMan* w) {
                QCOMPARE(w->ListedCount(), 1);
                QVERIFY(w->FieldAlpha->isChecked());
                // The caller passed " c.1 ": the blanks are trimmed and the letters raised before
                // the search, and the box shows the text in that form. The window is then rejected
                // by RunWindow(), hence the false result.
                QCOMPARE(w->SearchBox->currentText(), "C.1");
                // The search box lists every text searched, those of the callers too.
                QVERIFY(w->SearchBox->findText("ZZZ") >= 0);
                QVERIFY(w->SearchBox->findText("C.1") >= 0);
            },
            SearchDescription, " c.1 "));
    }

    void endings_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QList<int>>("selected");
        // The action is read by its beginning and its end: "click, ok" clicks the row and then
        // accepts, "ok" accepts with no click, and "double click" does not begin with "click", so
        // it takes its own branch. Row 3 is node 3, since nothing has been searched.
        QTest::newRow("single: double click") << "double click" << true << QList<int>{3};
        QTest::newRow("single: Enter") << "enter" << true << QList<int>{3};
        QTest::newRow("OK after one click") << "click, ok" << true << QList<int>{3};
        QTest::newRow("Annulla") << "click, annulla" << false << QList<int>{};
        QTest::newRow("Esc") << "click, esc" << false << QList<int>{};
        QTest::newRow("OK, nothing picked") << "ok" << false << QList<int>{};
    }
    void endings() {
        QFETCH(QString, action);
        QFETCH(bool, result);
        QFETCH(QList<int>, selected);
        const bool chosen = RunWindow(true, [action](TFormSelezMan* w) {
            if (action == "double click") DoubleClickRow(w, 3);
            if (action.startsWith("click")) ClickRow(w, 3);
            if (action == "enter") {
                ClickRow(w, 3);
                QTest::keyClick(w->Grid, Qt::Key_Return);
            }
            if (action.endsWith("ok")) {
                // The OK button is on screen once an article is picked and hidden before that.
                // accept() is called directly so that the case without a pick can be tried too,
                // where no button could be clicked; it must give false and select nothing.
                QVERIFY(w->OkButton->isVisible() == action.startsWith("click"));
                w->accept();
            }
            if (action.endsWith("annulla")) QTest::mouseClick(w->CancelButton, Qt::LeftButton);
            if (action.endsWith("esc")) QTest::keyClick(w, Qt::Key_Escape);
        });
        QCOMPARE(chosen, result);
        QCOMPARE(SelectedNodes(), selected);
    }

    void severalArticlesChosen() {
        // When single is not forced, the box starts from this global. It begins as true so that
        // both directions show: the window opens with the box checked, and unchecking it is
        // written back.
        PickSingleArticle = true;
        const bool chosen = RunWindow(false, [](TFormSelezMan* w) {
            QVERIFY(w->SingleBox->isChecked());
            w->SingleBox->setChecked(false);
            // With the box unchecked a double click toggles the row and leaves the window open.
            // Row 0 is switched on here and off by the first Return; the next two Returns switch
            // on rows 1 and 2, which gives the "&OK 2" below and the final {1, 2}.
            DoubleClickRow(w, 0);
            QVERIFY(w->isVisible());
            QCOMPARE(w->model()->cellText(0, ColSelected), "#####");
            w->Grid->setFocus();
            QTest::keyClick(w->Grid, Qt::Key_Return);  // toggles the current row and moves on
            QCOMPARE(w->model()->cellText(0, ColSelected), QString());
            QCOMPARE(w->CounterLabel->text(), "Articolo 2/5");
            QTest::keyClick(w->Grid, Qt::Key_Return);
            QTest::keyClick(w->Grid, Qt::Key_Return);
            QCOMPARE(w->OkButton->text(), "&OK 2");
            // "Visualizza tutti" lists all, then only the selected ones.
            QCOMPARE(w->ShowAllButton->text(), "Visualizza tutti");
            // The caption names what the next press will do: after the first press all articles
            // are listed and it offers the selected ones, and the second press lists those two.
            QTest::mouseClick(w->ShowAllButton, Qt::LeftButton);
            QCOMPARE(w->ShowAllButton->text(), "Vis. selezionati");
            QTest::mouseClick(w->ShowAllButton, Qt::LeftButton);
            QCOMPARE(w->ListedCount(), 2);
            // "Seleziona tutti" / "Togli selez." keep the listed set.
            QTest::mouseClick(w->SelectAllButton, Qt::LeftButton);
            QCOMPARE(w->SelectAllButton->text(), "Togli selez.");
            // This press clears the selection but the two rows stay listed, so the button loses
            // its count. The third press selects the same two again, which is what OK then hands
            // back.
            QTest::mouseClick(w->SelectAllButton, Qt::LeftButton);
            QCOMPARE(w->ListedCount(), 2);
            QCOMPARE(w->OkButton->text(), "&OK");
            QTest::mouseClick(w->SelectAllButton, Qt::LeftButton);
            QTest::mouseClick(w->OkButton, Qt::LeftButton);
        });
        QVERIFY(chosen);
        QCOMPARE(SelectedNodes(), QList<int>({1, 2}));
        QVERIFY(!PickSingleArticle);  // the box is remembered when single was not forced
    }

    void duplicateCodesActOnTheClickedRow() {
        AddArticle(1, 2, "A.2", "Seconda muratura");  // node 5, the codes of node 1
        ReloadPriceList(1);
        // Both ways of choosing are tried, click with accept() and double click, because a look-up
        // by code would land on node 1 in either. The second run clicks row 5 again, so it relies
        // on the whole list being shown although node 5 is still selected from the first.
        QVERIFY(RunWindow(true, [](TFormSelezMan* w) {
            ClickRow(w, 5);
            QCOMPARE(w->PickedArticle(), 5);
            QCOMPARE(w->DescriptionPane->toPlainText(), "Seconda muratura");
            w->accept();
        }));
        QCOMPARE(SelectedNodes(), QList<int>{5});
        QVERIFY(RunWindow(true, [](TFormSelezMan* w) { DoubleClickRow(w, 5); }));
        QCOMPARE(SelectedNodes(), QList<int>{5});
    }

    void listedRows_data() {
        QTest::addColumn<int>("listed");
        QTest::addColumn<int>("rows");
        // The expected figure is the larger of 30 and the articles plus one: 10 gives 30, 30 gives
        // 31, 45 gives 46. Thirty articles are the first case here where the padding no longer
        // decides.
        QTest::newRow("10") << 10 << 30;
        QTest::newRow("30") << 30 << 31;
        QTest::newRow("45") << 45 << 46;
    }
    void listedRows() {
        QFETCH(int, listed);
        QFETCH(int, rows);
        // The nodes are put in memory alone, with no records behind them, in the order of their
        // codes; the last row must therefore show the number of articles as its code.
        ArticleList[1].clear();
        for (int i = 0; i < listed; ++i) {
            ArticleNode node;
            node.Code = i + 1;
            node.AlphaCode = QString::number(i + 1);
            node.ArticleNo = node.IndexNo = i + 1;
            ArticleList[1].push_back(node);
        }
        RunWindow(false, [listed, rows](TFormSelezMan* w) {
            QCOMPARE(w->ListedCount(), listed);
            QCOMPARE(w->model()->rowCount() + 1, rows);
            QCOMPARE(w->model()->cellText(listed - 1, ColAlphaCode), QString::number(listed));
            // With 45 articles the last row may lie below the visible part, and a click computed
            // from its rectangle would miss the viewport.
            w->Grid->scrollToBottom();
            ClickRow(w, listed - 1);
            QCOMPARE(w->CounterLabel->text(), QStringLiteral("Articolo %1/%1").arg(listed));
        });
        QCOMPARE(FormSelezMan->model()->rowCount() + 1, 2);  // shrunk when closed
    }

    // With "Visualizza tutti i dati" every price and code shows whole, however many digits it
    // has, at the window's size and once made narrower (the description gives way).
    void widePricesShowWhole() {
        // Code 12 gives two decimals. The prices mix a minus sign, a seven-digit amount and empty
        // prices, and one code has nine digits, so the widest text is in a different row from
        // column to column.
        PriceColumnRounding = {12, 12, 12};
        ArticleList[1][0].Prices = {99999.99, 0, 0};
        ArticleList[1][1].Prices = {123456.78, -98765.43, 0};
        ArticleList[1][2].Prices = {1.5, 0, 1234567.89};
        ArticleList[1][3].Code = 999999998;
        ListAllData = true;
        RunWindow(false, [](TFormSelezMan* w) {
            QVERIFY(w->AllDataBox->isChecked());
            QCOMPARE(w->model()->cellText(1, ColPrice1), QStringLiteral("123 456,78"));
            for (const int width : {960, 700}) {
                w->resize(width, w->height());
                // The new size reaches the columns through events; the widths read below would
                // still be the old ones without this.
                QApplication::processEvents();
                const QFontMetrics metrics(w->Grid->font());
                for (int column : {int(ColCode), int(ColPrice1), int(ColPrice2), int(ColPrice3)}) {
                    for (int row = 0; row < w->ListedCount(); ++row) {
                        const QString text = w->model()->cellText(row, column);
                        // Drawn 3 pixels from the right edge, 2 from the left, inside the grid line.
                        QVERIFY2(metrics.horizontalAdvance(text) + 6 <= w->Grid->columnWidth(column),
                                 qPrintable(QStringLiteral("%1 in %2 pixels").arg(text).arg(w->Grid->columnWidth(column))));
                    }
                }
            }
        });
        // The flag is global and was read when the window opened, so it is put back for the tests
        // that follow.
        ListAllData = false;
    }

    void searchPageOptions() {
        RunWindow(false, [](TFormSelezMan* w) {
            struct Case {
                QRadioButton* match;
                bool andShown, orShown;
            };
            for (const Case& c : {Case{w->EqualsButton, false, false}, Case{w->BeginsButton, false, true},
                                  Case{w->ContainsButton, true, true}}) {
                // click() behaves like the user's choice and sends the signals that show or hide
                // the two buttons. isHidden() reads the button's own state, independent of whether
                // its page is on screen.
                c.match->click();
                QCOMPARE(!w->AndButton->isHidden(), c.andShown);
                QCOMPARE(!w->OrButton->isHidden(), c.orShown);
            }
            // With "sono uguali a" a checked "e  (and)" is hidden and counts as unchecked.
            w->AndButton->setChecked(true);
            w->EqualsButton->click();
            w->FieldDescription->click();
            // This is the beginning of the description of "A.2" and not the whole of it, so an
            // equality search finds nothing; the full text below finds one. If the hidden "and"
            // still counted, its words would be searched separately.
            w->SearchBox->setEditText("MURATURA IN MATTONI");
            w->RunSearch(SearchScope::WholeList);
            QCOMPARE(w->ListedCount(), 0);
            w->SearchBox->setEditText("MURATURA IN MATTONI E MALTA");
            w->RunSearch(SearchScope::WholeList);
            QCOMPARE(w->ListedCount(), 1);

            // The right button puts the row's code in the search box, to be searched whole.
            QTest::mouseClick(w->ShowAllButton, Qt::LeftButton);
            w->Pages->setCurrentIndex(3);
            // The last search left one row, so all articles are listed again first to make row 3,
            // "B.2", exist. Starting from page 3 makes the return to page 0 visible.
            w->CopyRowCodeToSearch(3);
            QCOMPARE(w->Pages->currentIndex(), 0);
            QCOMPARE(w->SearchBox->currentText(), "B.2");
            QVERIFY(w->EqualsButton->isChecked() && w->PhraseButton->isChecked() &&
                    w->FieldAlpha->isChecked());
            QTest::mouseClick(w->SearchAllButton, Qt::LeftButton);
            QCOMPARE(w->ListedCount(), 1);
            QCOMPARE(w->model()->cellText(0, ColCode), "4");
            // Among the selected, with "no (not)": nothing outside the listed ones.
            w->NotBox->setChecked(true);
            // The search runs over the one row listed, "B.2", which the negation excludes, so the
            // result is 0. Over the whole list it would be the other four articles.
            QTest::mouseClick(w->SearchListedButton, Qt::LeftButton);
            QCOMPARE(w->ListedCount(), 0);
        });
    }

    void markedArticles() {
        RunWindow(false, [](TFormSelezMan* w) {
            w->Pages->setCurrentIndex(2);
            QVERIFY(!w->ShowMarkedButton->isEnabled());
            ClickRow(w, 1);
            QCOMPARE(w->MarkedArticleLabel->text(), "Articolo A.2");
            // The two buttons follow the mark of the current row: exactly one of them is enabled,
            // and marking the row swaps them.
            QVERIFY(w->MarkButton->isEnabled() && !w->UnmarkButton->isEnabled());
            QTest::mouseClick(w->MarkButton, Qt::LeftButton);
            QVERIFY(!w->MarkButton->isEnabled() && w->UnmarkButton->isEnabled());
            ClickRow(w, 4);
            QTest::mouseClick(w->MarkButton, Qt::LeftButton);
            QCOMPARE(w->MarkedLabel->text(), "Totali voci segnate 2");
            // Listing the marked articles also selects them, as the caption below shows. Clearing
            // the marks afterwards must leave that selection alone, so accept() still returns
            // nodes 1 and 4.
            QTest::mouseClick(w->ShowMarkedButton, Qt::LeftButton);
            QCOMPARE(w->ListedCount(), 2);
            QCOMPARE(w->SelectAllButton->text(), "Togli selez.");
            QTest::mouseClick(w->ClearMarksButton, Qt::LeftButton);
            QVERIFY(!w->MarkedLabel->isVisible());
            QVERIFY(!w->ShowMarkedButton->isEnabled());
            w->accept();
        });
        QCOMPARE(SelectedNodes(), QList<int>({1, 4}));
        // Opened again on the same list: the previous selection (two articles) is listed.
        RunWindow(false, [](TFormSelezMan* w) { QCOMPARE(w->ListedCount(), 2); });
    }

    void categoriesAndDuplicates() {
        ClearCategoryNames();
        CategoryNames[WorkBodyLevel][1] = "Opere edili";
        QVERIFY(SaveCategoryNames(true, 1));
        // These changes are made in memory after loading. Nodes 0 and 3 share work body 1, so the
        // category search expects two rows; node 4 repeats the code of node 0, which the duplicate
        // search needs.
        ArticleList[1][0].WorkBody = 1;
        ArticleList[1][3].WorkBody = 1;
        ArticleList[1][4].AlphaCode = "A.1";
        RunWindow(false, [](TFormSelezMan* w) {
            w->Pages->setCurrentIndex(1);
            QCOMPARE(w->CategoryLists[0]->count(), 1);
            QCOMPARE(w->CategoryLists[0]->itemText(0), "  1 Opere edili");
            QVERIFY(!w->CategoryAllButton->isEnabled());
            // Nothing is chosen after the refill: a tick alone has no text to search.
            QCOMPARE(w->CategoryLists[0]->currentText(), QString());
            w->CategoryTicks[0]->setChecked(true);
            QVERIFY(!w->CategoryAllButton->isEnabled());
            w->CategoryTicks[0]->setChecked(false);
            // Choosing an item ticks its level.
            w->CategoryLists[0]->setCurrentIndex(0);
            // setCurrentIndex() does not send activated(), which Qt keeps for a choice made by the
            // user, so it is emitted by hand to reach the code that ticks the level.
            emit w->CategoryLists[0]->activated(0);
            QVERIFY(w->CategoryTicks[0]->isChecked());
            QVERIFY(w->CategoryAllButton->isEnabled());
            // Shown again (a list of fewer than 3 work bodies is refilled): the choice stays.
            w->Pages->setCurrentIndex(0);
            w->Pages->setCurrentIndex(1);
            QCOMPARE(w->CategoryLists[0]->currentText(), "  1 Opere edili");
            QTest::mouseClick(w->CategoryAllButton, Qt::LeftButton);
            QCOMPARE(w->ListedCount(), 2);

            w->Pages->setCurrentIndex(3);
            w->DuplicateAlpha->setChecked(true);
            QTest::mouseClick(w->DuplicateAllButton, Qt::LeftButton);
            QCOMPARE(w->ListedCount(), 1);
            // Of the two articles coded "A.1" the later one is listed, node 4; the first
            // occurrence, node 0, does not count as a duplicate.
            QCOMPARE(w->model()->nodeAt(0), 4);
        });
    }

    void buttonsAndHelp() {
        // The recorder has to exist before the window opens, since the Help button is pressed
        // inside the action.
        RecordedHelpPages help;
        RunWindow(false, [](TFormSelezMan* w) {
            QVERIFY(w->PrintButton->isEnabled());
            for (QPushButton* b : {w->AdvancedButton, w->MultiListButton}) QVERIFY(b->isEnabled());
            QVERIFY(w->MultiListButton->isVisible());  // slot 1
            QVERIFY(!w->GroupsButton->isVisible());    // no search groups
            QVERIFY(w->GroupsButton->isEnabled());
            QTest::mouseClick(w->HelpButton, Qt::LeftButton);
        });
        QCOMPARE(help.pages, QStringList{"elencoP\\modifica_articolo.html"});
    }

    void chooseAnotherList() {
        // A copy is needed, because loading the second list changes PriceListFile[1]. The second
        // list is filled while it is in slot 1, then the first is loaded back so that the window
        // opens on it.
        const QString first = PriceListFile[1];
        LoadPriceList(folder_->path("Altro"), 1);
        AddArticle(1, 9, "Z.9", "Voce di un altro elenco");
        LoadPriceList(first, 1);
        // The file dialog answers with the extension, while PriceListFile holds the path without
        // it.
        dialogs_->openFiles.enqueue(folder_->path("Altro.e7p"));
        RunWindow(false, [this](TFormSelezMan* w) {
            QTest::mouseClick(w->ChooseListButton, Qt::LeftButton);
            QCOMPARE(dialogs_->fileRequests.last().title, "Elenco prezzi da selezionare");
            QCOMPARE(w->windowTitle(),
                     QStringLiteral("Seleziona Articoli - ") + DisplayFileName(folder_->path("Altro")));
            QCOMPARE(w->ListedCount(), 1);
            QCOMPARE(w->model()->cellText(0, ColAlphaCode), "Z.9");
        });
        // The window was rejected, yet the list chosen in it stays in slot 1: cancelling drops the
        // choice of articles, not the change of list.
        QCOMPARE(PriceListFile[1], folder_->path("Altro"));
    }

    // "Seleziona EP" of the main window: a scripted file choice loads the list into slot 1
    // and the caption names it.
    void mainWindowSelectsReferenceList() {
        const MainCommand* command = FindMainCommand(Action::SelectPriceList);
        QVERIFY(command && command->built);
        const QString wanted = folder_->path("Listino");
        TForm1 window(folder_->path(), {});
        // The answer is queued before the command runs, because the command asks for the file
        // before it returns.
        dialogs_->openFiles.enqueue(wanted + ".e7p");
        window.RunCommand(Action::SelectPriceList);
        QCOMPARE(PriceListFile[1], wanted);
        QCOMPARE(ArticleList[1].size(), std::size_t(5));
        QCOMPARE(window.windowTitle(), QStringLiteral("quib 8 - ") + DisplayFileName(wanted));
    }
};

// The class with Q_OBJECT is defined in a .cpp, so its meta-object code is included below, after
// the class it needs to see complete.
QUIB_TEST_MAIN(TestArticleSelectionWindow)
#include "tst_article_selection_window.moc"
