/*
 * Exercises the bulk-edit window in two ways: opened modally through the main window's command, or
 * built on the stack and driven control by control. Both work on global state, with the price list
 * in slot 1 and its file name in PriceListFile[1], so state is reset around the tests and files go
 * to a temporary folder. A modal window blocks its caller, so what is to happen inside it is
 * queued beforehand, and file dialogs take their answers from a scripted queue. The last test
 * measures the question box that shows a long list of refused codes.
 */
#include "app/main_commands.h"
#include "app/main_window.h"
#include "core/dialogs.h"
#include "core/documents.h"
#include "core/list_message.h"
#include "core/ui/question_dialog.h"
#include "core/last_session.h"
#include "core/scratch_notes.h"
#include "pricelists/article_list_model.h"
#include "pricelists/article_selection.h"
#include "pricelists/bulk_edit.h"
#include "pricelists/price_list.h"
#include "pricelists/price_list_builder.h"
#include "pricelists/ui/article_selection_window.h"
#include "pricelists/ui/bulk_edit_window.h"
#include "support/dialog_checks.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace quib;
using namespace quib::test;

namespace {

// Runs the bulk-edit window of the main window with act done while it is on screen; the
// window is closed in any case.
void RunBulkFromMainWindow(TForm1& main, const std::function<void(TForm41*)>& act) {
    bool seen = false;
    // The zero timer has to be started before the command: it fires inside the modal window's own
    // event loop, while RunCommand is still waiting. Capturing by reference works because the
    // locals outlive that wait.
    QTimer::singleShot(0, [&] {
        auto* w = qobject_cast<TForm41*>(QApplication::activeModalWidget());
        // With another window on top, or none, act is skipped and seen stays false, which the
        // check after the command reports.
        if (!w) return;
        seen = true;
        act(w);
        // A run that succeeded has already closed the window. Otherwise, also when a failed check
        // made act return early, this ends the modal loop so that RunCommand can return.
        if (w->isVisible()) w->reject();
    });
    main.RunCommand(Action::BulkEditArticles);
    // QVERIFY returns from this helper only. The test is marked as failed, but the calling slot
    // carries on with its next line.
    QVERIFY(seen);
}

// Leaves two articles in slot 1, A at index 0 and B at index 1 with a first price of 12.34. The
// list is saved and then loaded again, so a file exists too; base has no extension, and the saved
// file is found as base plus ".e7p".
void MakeWindowList(const QString& base) {
    PriceListFile[1] = base;
    AddArticle(1, 1, QStringLiteral("A"), QStringLiteral("uno"));
    MakeArticle(2, QStringLiteral("B"), QStringLiteral("due"), QString(), 12.34);
    SaveNewArticle(1);
    LoadPriceList(base, 1);
}

}  // namespace

// Qt Test calls init and cleanup around each test slot, but initTestCase and cleanupTestCase once
// for the whole class. The selection window therefore lives through all tests, while folder and
// dialog script are new for each.
class TestBulkEditWindow : public QObject {
    Q_OBJECT
    std::unique_ptr<TempProgramFolder> folder_;
    std::unique_ptr<ScriptedDialogs> dialogs_;

private slots:
    void initTestCase() { CreateFormSelezMan(nullptr); }
    void cleanupTestCase() {
        delete FormSelezMan;
        // Clearing the global after the delete leaves no dangling pointer behind.
        FormSelezMan = nullptr;
    }
    void init() {
        ResetPriceListState();
        // The bulk-edit window remembers its choices from one opening to the next, as
        // percentageTwice relies on. Without this reset, the start values that other tests expect
        // would depend on which test ran before.
        ResetBulkEditState();
        folder_ = std::make_unique<TempProgramFolder>();
        dialogs_ = std::make_unique<ScriptedDialogs>();
    }
    void cleanup() {
        // Torn down in the reverse order of init, the dialog script before the folder its paths
        // point into.
        dialogs_.reset();
        folder_.reset();
        ResetPriceListState();
    }

    // "Modifica Rapida", "Prezzi", 10 % from prezzo 1 into prezzo 2, "Applica": the selection
    // window then shows the new prices.
    void applyFromMainWindow() {
        TForm1 main(folder_->path(), {});
        MakeWindowList(folder_->path(QStringLiteral("Elenco")));
        QString codes;
        QString list;
        RunBulkFromMainWindow(main, [&](TForm41* w) {
            codes = w->CodesLabel->text();
            list = w->ListLabel->text();
            // A failing check in here returns from the lambda only; the helper then closes the
            // window and the checks after it still run.
            QCOMPARE(w->PageControl->tabText(w->PageControl->currentIndex()), QStringLiteral("Prezzi"));
            QCOMPARE(w->RunButton->text(), QStringLiteral("Applica"));
            QVERIFY(w->PriceFrom[0]->isChecked());
            QVERIFY(w->PriceTo[1]->isChecked());
            QVERIFY(w->Progress->isHidden());
            w->OperationBox->setCurrentIndex(0);
            // Selecting the present text first makes the typed 10 replace it instead of being
            // added to it.
            w->ValueEdit->selectAll();
            QTest::keyClicks(w->ValueEdit, QStringLiteral("10"));
            QTest::keyClick(w->ValueEdit, Qt::Key_Return);
            QCOMPARE(w->ValueEdit->text(), QStringLiteral("10"));
            QTest::mouseClick(w->RunButton, Qt::LeftButton);
            QVERIFY(!w->isVisible());
        });
        // B sits at index 1, and Prices[1] is the second price, matching PriceTo[1]. 12.34 x 1.1 =
        // 13.574 must have been rounded to 13.57, since the tolerance of QCOMPARE is far too small
        // to let 13.574 pass.
        QCOMPARE(ArticleList[1][1].Prices[1], 13.57);
        QCOMPARE(codes, QStringLiteral("Tutti"));
        QCOMPARE(list, PriceListFile[1]);
        QCOMPARE(dialogs_->messages(), QStringList{"Variati 2 articoli"});

        QStringList shown;
        // Queued before PickArticles, which blocks until its window closes. The handler copies the
        // cell texts out and then rejects the window to let that call return.
        OnModal<TFormSelezMan>([&shown](TFormSelezMan* w) {
            for (int row = 0; row < 2; ++row)
                shown << w->model()->index(row, ColPrice2).data().toString();
            w->reject();
        });
        const bool allData = ListAllData;
        ListAllData = true;  // "Visualizza tutti i dati": the price columns
        PickArticles(false, 1);
        // ListAllData is global, so the former value is put back before the comparison, which
        // leaves the slot at once if it fails.
        ListAllData = allData;
        QCOMPARE(shown, (QStringList{QStringLiteral("1,10"), QStringLiteral("13,57")}));
    }

    // 10 % twice in one run of the program multiplies by 1,1 twice; the box shows 10 again.
    void percentageTwice() {
        TForm1 main(folder_->path(), {});
        MakeWindowList(folder_->path(QStringLiteral("Elenco")));
        for (int run = 0; run < 2; ++run) {
            RunBulkFromMainWindow(main, [&](TForm41* w) {
                if (run == 0) {
                    w->ValueEdit->setText(QStringLiteral("10"));
                    // The first price is now source and target at once, which is why the second
                    // run starts from 13.57 and not from 12.34. The second run enters nothing and
                    // only checks that value and target were remembered.
                    w->PriceTo[0]->setChecked(true);
                } else {
                    QCOMPARE(w->ValueEdit->text(), QStringLiteral("10"));
                    QVERIFY(w->PriceTo[0]->isChecked());
                }
                QTest::mouseClick(w->RunButton, Qt::LeftButton);
            });
        }
        QCOMPARE(ArticleList[1][1].Prices[0], 14.93);  // 12,34 x 1,1 = 13,574 -> 13,57; x 1,1 = 14,927
        RunBulkFromMainWindow(main, [&](TForm41* w) { QCOMPARE(w->ValueEdit->text(), QStringLiteral("10")); });
    }

    // The controls each operation shows, the run button's caption by tab, and the
    // lire-to-euro factor offered for a division or a multiplication.
    void arrangement() {
        PriceListFile[1] = folder_->path(QStringLiteral("Elenco"));
        TForm41 w(1);
        // This window does not come from the main window's command, so the test itself restores
        // the choices and arranges the controls before showing it.
        w.restoreChoices();
        w.arrangeControls();
        // Shown without a modal loop. The visibility checks below need it, because isVisible is
        // false for any child of a hidden window; for the same reason the tab must be current
        // before its controls are checked.
        w.show();
        const QStringList captions = {"Applica", "Modifica", "Modifica", "Importa", "Sostituisci"};
        for (int tab = 0; tab < 5; ++tab) {
            w.PageControl->setCurrentIndex(tab);
            QCOMPARE(w.RunButton->text(), captions[tab]);
        }
        w.PageControl->setCurrentIndex(1);
        QVERIFY(w.CategoryOps[1]->isChecked());  // "Imposta a"
        QVERIFY(w.SetEdit->isVisible() && !w.AddEdit->isVisible() && !w.CharsSpin->isVisible());
        QVERIFY(!w.CategoryFromGroup->isEnabled());
        QCOMPARE(w.CategoryTargetGroup->title(), QStringLiteral(" il valore del... "));
        w.CategoryOps[2]->setChecked(true);
        QVERIFY(!w.SetEdit->isVisible() && w.AddEdit->isVisible());
        QVERIFY(w.CategoryFromGroup->isEnabled());
        QCOMPARE(w.CategoryTargetGroup->title(), QStringLiteral(" e metti il risultato in... "));
        w.CategoryOps[5]->setChecked(true);
        QVERIFY(w.CharsSpin->isVisible());
        QCOMPARE(w.CharsSpin->value(), 2);

        w.PageControl->setCurrentIndex(2);
        QCOMPARE(w.FirstLabel->text(), QStringLiteral("prefisso"));
        QVERIFY(!w.SecondEdit->isVisible() && !w.RepeatBox->isVisible());
        w.CodeOps[1]->setChecked(true);
        QCOMPARE(w.FirstLabel->text(), QStringLiteral("suffisso"));
        QVERIFY(w.SecondEdit->isVisible());
        w.CodeOps[3]->setChecked(true);
        QCOMPARE(w.FirstLabel->text(), QStringLiteral("da"));
        QVERIFY(w.RepeatBox->isVisible());
        w.CodeOps[4]->setChecked(true);
        QVERIFY(!w.FirstEdit->isVisible() && !w.SecondEdit->isVisible());
        // Operation 4 has hidden the field, so operation 3 brings it back for typing. Lower-case
        // keys must arrive as capitals.
        w.CodeOps[3]->setChecked(true);
        QTest::keyClicks(w.FirstEdit, QStringLiteral("ab"));
        QCOMPARE(w.FirstEdit->text(), QStringLiteral("AB"));

        w.PageControl->setCurrentIndex(4);
        QVERIFY(w.AutoShortBox->isVisible() && w.AutoShortBox->isChecked());
        w.AlsoShortBox->setChecked(true);
        QVERIFY(!w.AutoShortBox->isVisible());

        w.PageControl->setCurrentIndex(0);
        QCOMPARE(w.ValueEdit->text(), QStringLiteral("0"));
        w.OperationBox->setCurrentIndex(1);  // "/  divisione"
        QCOMPARE(w.ValueEdit->text(), QStringLiteral("1936,27"));
        // The offered 1936,27 does not carry over to addition, which shows 0 again. Likewise the 5
        // entered under addition does not follow to multiplication.
        w.OperationBox->setCurrentIndex(3);  // "+ addizione": the remembered value
        QCOMPARE(w.ValueEdit->text(), QStringLiteral("0"));
        w.ValueEdit->setText(QStringLiteral("5"));
        w.OperationBox->setCurrentIndex(2);  // "*": 5 stays a value of its own
        QCOMPARE(w.ValueEdit->text(), QStringLiteral("0"));
        w.reject();
    }

    // "Scegli" of the list loads the list chosen with every article selected; "Seleziona"
    // narrows the articles and the label names them.
    void chooseListAndArticles() {
        MakeWindowList(folder_->path(QStringLiteral("Altro")));
        // Nothing was saved under this name in the test's new folder, so loading it empties slot 1
        // and gives the label for an empty list. "Altro" stays on disk to be chosen below.
        PriceListFile[1] = folder_->path(QStringLiteral("Elenco"));
        LoadPriceList(PriceListFile[1], 1);
        TForm41 w(1);
        w.refreshLabels();
        QCOMPARE(w.CodesLabel->text(), QStringLiteral("Elenco Prezzi Vuoto"));
        // The answer is queued before the click, because the button asks for the file during the
        // click itself.
        dialogs_->openFiles << folder_->path(QStringLiteral("Altro.e7p"));
        QTest::mouseClick(w.ListButton, Qt::LeftButton);
        QCOMPARE(dialogs_->fileRequests.size(), 1);
        QCOMPARE(dialogs_->fileRequests[0].title, QStringLiteral("Elenco prezzi da modificare"));
        QCOMPARE(ArticleList[1].size(), std::size_t(2));
        QCOMPARE(w.CodesLabel->text(), QStringLiteral("Tutti"));
        QCOMPARE(w.ListLabel->text(), PriceListFile[1]);
        // Stands in for the selection window: it deselects everything, selects index 1 alone and
        // returns true as an accepted choice. The label counts from one, so index 1 appears as
        // "2".
        SetArticleSelector([](const ArticleSelectionRequest& request) {
            SetAllSelected(false, request.slot);
            ArticleList[request.slot].selected(1) = 1;
            return true;
        });
        QTest::mouseClick(w.SelectButton, Qt::LeftButton);
        SetArticleSelector({});
        QCOMPARE(w.CodesLabel->text(), QStringLiteral("2"));
    }

    // "Scegli" of the import file: the open dialog's title, filter and folder.
    void importFileDialog() {
        PriceListFile[1] = folder_->path(QStringLiteral("Elenco"));
        TForm41 w(1);
        // The file is never created; only its path has to reach the edit field.
        dialogs_->openFiles << folder_->path(QStringLiteral("valori.txt"));
        QTest::mouseClick(w.FileButton, Qt::LeftButton);
        QCOMPARE(w.FileEdit->text(), folder_->path(QStringLiteral("valori.txt")));
        QCOMPARE(dialogs_->fileRequests.size(), 1);
        QCOMPARE(dialogs_->fileRequests[0].title, QStringLiteral("Nome File Testo"));
        QCOMPARE(dialogs_->fileRequests[0].filter, QStringLiteral("File testo   (*.txt)|*.txt|Tutti   (*.*)|*.*"));
        // Canonical paths make the comparison independent of symbolic links and of a trailing
        // slash in either spelling of the folder.
        QCOMPARE(QFileInfo(dialogs_->fileRequests[0].startFolder).canonicalFilePath(),
                 QFileInfo(folder_->path()).canonicalFilePath());
        QCOMPARE(w.helpPage(), QStringLiteral("elencoP\\modifica_prezzi.html"));
    }

    // The box of a long refusal list fits the screen, its "Ok" on it; the whole list is behind
    // "Dettagli".
    void longRefusalBoxFitsTheScreen() {
        QStringList codes;
        // The number is padded with zeros to four digits, so the codes run from BO.50.0001.B to
        // BO.50.2487.B.
        for (int i = 1; i <= 2487; ++i) codes << QStringLiteral("BO.50.%1.B").arg(i, 4, 10, QLatin1Char('0'));
        // The window as the program shows it, asked through the dialog seam.
        struct Shows : DialogHandler {
            QSize size, opened;
            bool detailsButton = false;
            int question(const QuestionRequest& r) override {
                TForm40 box(r);
                box.show();
                size = box.size();
                auto* more = box.findChild<QPushButton*>(QStringLiteral("DetailsButton"));
                // True only if the details button exists and the right edge of Button1_si lies
                // within the box's width, so one flag covers both conditions.
                detailsButton = more && box.Button1_si->geometry().right() < box.width();
                if (more) QTest::mouseClick(more, Qt::LeftButton);
                opened = box.size();
                return AnswerYes;
            }
            AskTextReply askText(const AskTextRequest&) override { return {}; }
            QString chooseOpenFile(const FileDialogRequest&) override { return {}; }
            QString chooseSaveFile(const FileDialogRequest&) override { return {}; }
            QString chooseFolder(const QString&, const QString&) override { return {}; }
        } shows;
        DialogHandler* kept = CurrentDialogHandler();
        InstallDialogHandler(&shows);
        ErrorListBox(QStringLiteral("Categorie errate"), QStringLiteral("articoli lasciati invariati"), codes);
        // The former handler returns before any check, since a failing check leaves the function
        // and would keep a pointer to the local shows installed after its end.
        InstallDialogHandler(kept);
        const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
        QVERIFY2(shows.size.width() <= screen.width() && shows.size.height() <= screen.height(),
                 qPrintable(QStringLiteral("%1x%2").arg(shows.size.width()).arg(shows.size.height())));
        QVERIFY(shows.detailsButton);
        // Growth proves that the click opened the list; without a details button both heights
        // would be equal and this would fail.
        QVERIFY(shows.opened.height() > shows.size.height());
        QVERIFY(shows.opened.height() <= screen.height());
    }
};

// The class uses Q_OBJECT inside a .cpp file, so the moc output has to be included at the end,
// after the class definition.
QUIB_TEST_MAIN(TestBulkEditWindow)
#include "tst_bulk_edit_window.moc"
