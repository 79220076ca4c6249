/*
 * Drives the search group, article selection and price list order windows with simulated clicks,
 * on a list of four articles that is made anew in a temporary folder for each test. The group
 * tests first build the tree file, then open a window and check what it shows and what it leaves
 * behind: the chosen text, the SearchGroupPrefix global or the lines of the file. A modal window
 * blocks its caller, so its OnModal handler is set before the call that opens it, and the handler
 * has to close it. Settings and price lists are globals, so they are reset around each test.
 */
#include "app/main_commands.h"
#include "app/main_window.h"
#include "core/last_session.h"
#include "core/price_list_values.h"
#include "pricelists/article_list_model.h"
#include "pricelists/categories.h"
#include "pricelists/price_list.h"
#include "pricelists/price_list_builder.h"
#include "pricelists/search_groups.h"
#include "pricelists/ui/article_selection_window.h"
#include "pricelists/ui/price_list_order_window.h"
#include "pricelists/ui/search_group_window.h"
#include "support/dialog_checks.h"
#include "support/file_bytes.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDropEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include <memory>

using namespace quib;
using namespace quib::test;

namespace {

// Opens all ancestors first, because an item inside a collapsed branch has no visible rectangle to
// click. The rectangle is in viewport coordinates, so the click goes to the viewport and not to
// the tree itself. A failed QVERIFY leaves only this helper; the calling test goes on.
void ClickNode(TFormRicCat* w, int node) {
    QTreeWidgetItem* item = w->itemOf(node);
    QVERIFY(item);
    for (QTreeWidgetItem* p = item->parent(); p; p = p->parent()) p->setExpanded(true);
    const QRect rect = w->Tree->visualItemRect(item);
    QTest::mouseClick(w->Tree->viewport(), Qt::LeftButton, {}, rect.center());
}

// Drops the current node on the target node, as the end of a drag does.
void DropOnNode(TFormRicCat* w, int target) {
    QTreeWidgetItem* item = w->itemOf(target);
    QVERIFY(item);
    w->Tree->dropOnto(item);
}

// Each line ends with CR LF, so the split leaves an empty piece after the last one; it is dropped
// to keep only real lines. The leading TABs stay, since they carry the depth.
QStringList TreeFileLines(const QString& path) {
    QStringList lines = QString::fromLatin1(ReadFileBytes(path)).split("\r\n");
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

}  // namespace

class TestSearchGroupWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<TempProgramFolder> folder_;
    std::unique_ptr<ScriptedDialogs> dialogs_;

private slots:
    // One selection window serves the whole run through the global FormSelezMan, and is deleted
    // after the last test.
    void initTestCase() { CreateFormSelezMan(nullptr); }
    void cleanupTestCase() { delete FormSelezMan; }

    void init() {
        folder_ = std::make_unique<TempProgramFolder>();
        dialogs_ = std::make_unique<ScriptedDialogs>();
        ResetPriceListState();
        // Set again for each test, because singleClickChoosesButNotOnTheTopNode turns it on and
        // the global would keep that value.
        GroupSingleClick = false;
        GroupDescHeadChars = 50;
        GroupDescTailChars = 45;
        LoadPriceList(folder_->path("Listino"), 1);
        // With the separator "." these four articles give six nodes, numbered from the top: 0
        // "A.", 1 "1   Scavo di sbancamento", 2 "2   Muratura in mattoni", 3 "B.", 4 "1   Intonaco
        // civile", 5 "2   Pittura lavabile". The node numbers in the tests below rely on this
        // order.
        AddArticle(1, 1, "A.1", "Scavo di sbancamento");
        AddArticle(1, 2, "A.2", "Muratura in mattoni");
        AddArticle(1, 3, "B.1", "Intonaco civile");
        AddArticle(1, 4, "B.2", "Pittura lavabile");
        ReloadPriceList(1);
    }
    // Undoes init in reverse order, so the temporary folder goes last.
    void cleanup() {
        ResetPriceListState();
        dialogs_.reset();
        folder_.reset();
    }

    void singleClickChoosesButNotOnTheTopNode() {
        QVERIFY(BuildSearchGroupIndex(1, "."));
        // Has to be set before the window is constructed, which takes the state of its check box
        // from it.
        GroupSingleClick = true;
        TFormRicCat w(1);
        w.show();
        QVERIFY(w.SingleClickBox->isChecked());
        QVERIFY(!w.EditPanel->isVisible());
        QVERIFY(w.OkButton->isDefault());
        QCOMPARE(w.Tree->topLevelItemCount(), 2);
        ClickNode(&w, 0);  // the very first node: shown, not chosen
        QVERIFY(w.isVisible());
        QCOMPARE(w.PathLabel->text(), "Codice  A.");
        ClickNode(&w, 2);  // "2   Muratura in mattoni" under "A."
        QVERIFY(!w.isVisible());
        QCOMPARE(w.result(), int(QDialog::Accepted));
        // The chosen text is the node's own text with its label, while the prefix joins the codes
        // along the path and leaves the label out: "A." and "2" give "A.2".
        QCOMPARE(w.chosenText(), "2   Muratura in mattoni");
        QCOMPARE(SearchGroupPrefix, "A.2");
    }

    void doubleClickAndCancel() {
        QVERIFY(BuildSearchGroupIndex(1, "."));
        QString result;
        // The handler runs while ChooseSearchGroup is still waiting for the window, so it must be
        // in place before that call. The second choice below needs a handler of its own.
        OnModal<TFormRicCat>([](TFormRicCat* w) {
            QVERIFY(!w->SingleClickBox->isChecked());
            ClickNode(w, 3);  // "B.": a click only shows the path
            QVERIFY(w->isVisible());
            QCOMPARE(w->PathLabel->text(), "Codice  B.");
            w->CancelButton->click();
            if (w->isVisible()) w->reject();
        });
        QVERIFY(!ChooseSearchGroup(1, result));
        QVERIFY(result.isEmpty());
        OnModal<TFormRicCat>([](TFormRicCat* w) {
            ClickNode(w, 3);
            QTest::mouseDClick(w->Tree->viewport(), Qt::LeftButton, {},
                               w->Tree->visualItemRect(w->itemOf(3)).center());
            if (w->isVisible()) w->reject();  // a failure, not a hang
        });
        QVERIFY(ChooseSearchGroup(1, result));
        QCOMPARE(result, "B.");
        QCOMPARE(SearchGroupPrefix, "B.");
    }

    // Editing: a group, a sub-group, a deletion, a drag and a category label, then the file.
    void editingWritesTheFile() {
        QVERIFY(BuildSearchGroupIndex(1, "."));
        // Saved before the window opens, so that the list of level 0 has exactly one name to offer
        // further down.
        CategoryNames[0][1] = "SCAVI E MOVIMENTI";
        QVERIFY(SaveCategoryNames(true, 1));
        const QString path = SearchGroupFileName(1);
        TFormRicCat w(1);
        w.show();
        w.EditBox->setChecked(true);
        QVERIFY(w.EditPanel->isVisible());
        QVERIFY(!w.SingleClickBox->isVisible());
        QVERIFY(!w.OkButton->isDefault());
        QCOMPARE(w.InsertEdit->text(), "  . . .   ");
        // Nothing selected: nothing happens.
        w.Tree->setCurrentItem(nullptr);
        w.GroupButton->click();
        QCOMPARE(w.tree().size(), std::size_t(6));

        ClickNode(&w, 3);  // "B."
        QCOMPARE(w.EditPathLabel->text(), "B.");
        w.InsertEdit->setText("C.");
        // The new group takes the level of the selected node "B.", so it goes after the whole "B."
        // branch as node 6. It also becomes the current node, which is why the sub-group button
        // then puts "1" under "C." without another click.
        w.GroupButton->click();  // a top-level group at the end
        QCOMPARE(w.tree().back(), (SearchGroupNode{0, "C."}));
        QCOMPARE(w.nodeOf(w.Tree->currentItem()), 6);
        w.InsertEdit->setText("1");
        w.SubgroupButton->click();  // under "C."
        QCOMPARE(w.tree().back(), (SearchGroupNode{1, "1"}));
        ClickNode(&w, 4);  // "1   Intonaco civile" under "B."
        w.DeleteButton->click();
        // Six nodes, plus "C." and its "1", less the deleted one, are seven. The deletion also
        // moves "C." from 6 to 5, the number clicked next.
        QCOMPARE(w.tree().size(), std::size_t(7));
        // Drag "C." (with its child) onto "A.": it goes before it.
        ClickNode(&w, 5);
        QCOMPARE(w.tree()[5].text, "C.");
        // Node and target are both at the top level, so "C." lands in front of "A." and takes node
        // 0, with its child following as node 1.
        DropOnNode(&w, 0);
        QCOMPARE(w.tree()[0], (SearchGroupNode{0, "C."}));
        QCOMPARE(w.tree()[1], (SearchGroupNode{1, "1"}));

        // A work-body name as the label of "C.".
        w.LevelBoxes[0]->setChecked(true);
        QVERIFY(w.LevelLists[0]->isVisible());
        QVERIFY(w.AutoCopyBox->isVisible());
        QVERIFY(!w.SkipFirstWordBox->isVisible());
        QCOMPARE(w.LevelLists[0]->count(), 1);
        QCOMPARE(w.LevelLists[0]->item(0)->text(), "Scavi e movimenti");
        // The label goes to the current node, so both the node and the row of the list have to be
        // selected before the button is pressed.
        ClickNode(&w, 0);
        w.LevelLists[0]->setCurrentRow(0);
        QCOMPARE(w.LevelButtons[0]->toolTip(), "Riporta il corpo d'opera nella descrizione attiva");
        w.LevelButtons[0]->click();
        QCOMPARE(w.tree()[0].text, "C.   Scavi e movimenti");
        // "Vis. Num + Cat": the numbered labels, and the button goes.
        w.NumbersButton->click();
        QVERIFY(!w.NumbersButton->isVisible());
        QCOMPARE(w.LevelLists[0]->item(0)->text(), FormatCategoryLabel(0, 1, 70));

        // Choosing saves the edited tree.
        ClickNode(&w, 1);
        w.OkButton->click();
        // The path drops the label just added to the parent: "C.   Scavi e movimenti" counts as
        // "C.", and with "1" gives "C.1".
        QCOMPARE(SearchGroupPrefix, "C.1");
        QCOMPARE(TreeFileLines(path),
                 (QStringList{"C.   Scavi e movimenti", "\t1", "A.", "\t1   Scavo di sbancamento",
                              "\t2   Muratura in mattoni", "B.", "\t2   Pittura lavabile"}));
    }

    // "Modifica" (F3) of the main window, "Ric. per gruppi", a group chosen: its articles listed.
    void selectionWindowSearchesTheGroup() {
        TForm1 window(folder_->path(), {});
        LoadPriceList(folder_->path("Listino"), 1);  // the window's start chose the default list
        QAction* modify = window.MenuAction(Action::ModifyArticle);
        QVERIFY(modify && modify->isEnabled());
        QCOMPARE(modify->shortcut(), QKeySequence(Qt::Key_F3));
        // Without a tree file the button is hidden.
        bool hidden = false;
        // The handler only records what it sees and closes the window; the check follows after
        // trigger() returns. As hidden starts false, the test also fails if the window never
        // opens.
        OnModal<TFormSelezMan>([&](TFormSelezMan* w) {
            hidden = w->GroupsButton->isHidden();
            w->reject();
        });
        modify->trigger();
        QVERIFY(hidden);

        QVERIFY(BuildSearchGroupIndex(1, "."));
        int listed = 0;
        QString searched;
        QStringList codes;
        OnModal<TFormSelezMan>([&](TFormSelezMan* w) {
            QVERIFY(!w->GroupsButton->isHidden());
            QVERIFY(w->GroupsButton->isEnabled());
            // Set from inside the outer handler, because the group window opens on top of the
            // selection window. The click on GroupsButton returns only once the group window is
            // closed, so the search results can be read straight after it.
            OnModal<TFormRicCat>([](TFormRicCat* g) {
                ClickNode(g, 3);  // "B."
                g->OkButton->click();
                if (g->isVisible()) g->reject();
            });
            w->GroupsButton->click();
            listed = w->ListedCount();
            searched = w->SearchBox->currentText();
            // The prefix is searched as one phrase at the beginning of the alphanumeric code, so
            // "B." finds "B.1" and "B.2".
            QVERIFY(w->BeginsButton->isChecked());
            QVERIFY(w->FieldAlpha->isChecked());
            QVERIFY(w->PhraseButton->isChecked());
            for (int row = 0; row < listed; ++row) codes << w->model()->cellText(row, ColAlphaCode);
            w->reject();
        });
        modify->trigger();
        QCOMPARE(searched, "B.");
        QCOMPARE(listed, 2);
        QCOMPARE(codes, (QStringList{"B.1", "B.2"}));
    }

    void orderWindowArrangesItsControls() {
        TForm4 sort(1, false);
        // The windows must be shown first: isVisible() is false for every control of a window that
        // is still hidden.
        sort.show();
        QCOMPARE(sort.windowTitle(), "Ordina Prezzario");
        QVERIFY(!sort.ProgressPanel->isVisible());
        QVERIFY(sort.ByNumericCode->isChecked());
        QVERIFY(!sort.RenumberGroup->isVisible());
        QVERIFY(!sort.AlignRightBox->isVisible());
        QCOMPARE(sort.RunButton->text(), "Ordina");
        sort.ByAlphaCode->setChecked(true);
        QVERIFY(sort.AlignRightBox->isVisible());
        // Any other order offers the renumbering in place of the right alignment, and the button's
        // text follows.
        sort.ByOther->setChecked(true);
        QVERIFY(sort.RenumberGroup->isVisible());
        QVERIFY(!sort.AlignRightBox->isVisible());
        QCOMPARE(sort.RunButton->text(), "Nuova numerazione");

        // The second argument opens the same window for renumbering alone, with the choice of
        // order hidden.
        TForm4 renumber(1, true);
        renumber.show();
        QCOMPARE(renumber.windowTitle(), "Nuova Numerazione Codice");
        QVERIFY(!renumber.OrderGroup->isVisible());
        QVERIFY(renumber.RenumberGroup->isVisible());
        QVERIFY(renumber.NumericBox->isChecked());
        QVERIFY(!renumber.AlphaBox->isChecked());
        QCOMPARE(renumber.StartSpin->value(), 1);
        QCOMPARE(renumber.IncrementSpin->value(), 1);
    }

    // "Ordina EP" from the main window: by description, the list reloaded in its new order.
    void orderFromTheMainWindow() {
        TForm1 window(folder_->path(), {});
        LoadPriceList(folder_->path("Listino"), 1);
        QAction* sort = window.MenuAction(Action::SortPriceList);
        QVERIFY(sort && sort->isEnabled());
        OnModal<TForm4>([](TForm4* w) {
            w->ByDescription->setChecked(true);
            w->RunButton->click();
            if (w->isVisible()) w->reject();
        });
        sort->trigger();
        QStringList codes;
        for (const ArticleNode& node : std::as_const(ArticleList[1])) codes << node.AlphaCode.toString();
        // The order of the descriptions: Intonaco, Muratura, Pittura, Scavo. The current article
        // goes back to the first row.
        QCOMPARE(codes, (QStringList{"B.1", "A.2", "B.2", "A.1"}));
        QCOMPARE(CurrentArticle[1], 0);

        // An empty list: the error, no window.
        LoadPriceList(folder_->path("Vuoto"), 1);
        SortPriceList(1, true);
        QCOMPARE(dialogs_->messages().last(), ErrorText("Elenco Prezzi senza articoli"));
    }
};

// The moc include below is needed because the Q_OBJECT class is declared in this source file and
// not in a header.
QUIB_TEST_MAIN(TestSearchGroupWindow)
#include "tst_search_group_window.moc"
