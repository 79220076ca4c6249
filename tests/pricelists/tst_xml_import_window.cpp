// "Importa Articoli" on screen: opened from the main window, the three steps driven through its
// buttons and grids, and the imported articles found in the selection window afterwards.
#include "core/documents.h"
#include "app/main_commands.h"
#include "core/paths.h"
#include "app/main_window.h"
#include "pricelists/article_list_model.h"
#include "pricelists/article_selection.h"
#include "pricelists/price_list.h"
#include "pricelists/price_list_builder.h"
#include "pricelists/ui/article_selection_window.h"
#include "pricelists/ui/xml_import_window.h"
#include "support/dialog_checks.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <memory>

using namespace quib;
using namespace quib::test;

// Drives the XML import window with simulated clicks and keys on copies of fixture files, and
// checks both what the screen shows and what lands in ArticleList[1]. init() gives each test a new
// folder, new scripted dialogs and a list 1 holding two articles, so the counts checked later
// build on those two. One test runs the main window's command, works through steps() while the
// import window is modal, then looks the result up in the selection window. The other builds the
// import window directly and takes the regional layout from reading to import.
class TestXmlImportWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<TempProgramFolder> folder_;
    // Answers the file dialogs from the openFiles queue and records what was asked and said, so a
    // click that opens a dialog does not block the test.
    std::unique_ptr<ScriptedDialogs> dialogs_;

    // The import works on a copy in the test's own folder, not on the fixture itself.
    QString copyFixture(const QString& name) {
        const QString path = folder_->path(name);
        QFile::copy(FixturePath(QStringLiteral("xml/") + name), path);
        return path;
    }

    // What the user does in the window, step by step.
    void steps(TFormImpSix* w, const QString& xml) {
        {
            // The list written into is named.
            QCOMPARE(w->windowTitle(), "Importa Articoli - " + DisplayFileName(PriceListFile[1]));  // the list written into
            QCOMPARE(w->Pages->currentWidget(), w->PageParametri);
            QCOMPARE(w->Edit2_nf->text(), PriceListFile[1] + ".xml");
            // The 2 are the articles X.1 and X.2 that useList() put into list 1.
            QCOMPARE(w->WarningLabel->text(), "Attenzione! E.P. con 2 art.");
            QVERIFY(w->ReadTablesButton->isVisible());
            QVERIFY(!w->CheckButton->isVisible());
            QVERIFY(!w->ImportButton->isVisible());
            QVERIFY(!w->ReenableButton->isVisible());
            QVERIFY(!w->LanguageGroup->isVisible());
            QVERIFY(!w->RadioGroup_Cat->isEnabled());

            // The answer must be queued before the click, because the dialog is asked for while
            // the click is being handled.
            dialogs_->openFiles.enqueue(xml);
            QTest::mouseClick(w->BrowseButton, Qt::LeftButton);
            QCOMPARE(dialogs_->fileRequests.last().title, "Nome File Xml da importare");
            QCOMPARE(dialogs_->fileRequests.last().filter, "File Xml   (*.xml)|*.xml|Tutti   (*.*)|*.*");
            QCOMPARE(w->Edit2_nf->text(), xml);

            // "Leggi Tabelle": two languages found, so "Parametri" shows them.
            QTest::mouseClick(w->ReadTablesButton, Qt::LeftButton);
            // The whole list is compared, so this also proves that nothing else was reported since
            // the window opened.
            QCOMPARE(dialogs_->messages(), QStringList{"ATTENZIONE: Elenco prezzi in diverse lingue"});
            QCOMPARE(w->Pages->currentWidget(), w->PageParametri);
            QVERIFY(w->CheckBox_GestLingue->isChecked());
            QVERIFY(w->LanguageGroup->isVisible());
            QCOMPARE(w->Edit_ElLing->text(), " it  en ");
            QCOMPARE(w->InitialPartLabel->text(), "  Parte iniziale fino a linea 39");
            QCOMPARE(w->LinesLabel->text(), "Linee 81");
            QVERIFY(!w->ReadTablesButton->isEnabled());
            QVERIFY(w->CheckButton->isVisible());
            QVERIFY(!w->ImportButton->isVisible());
            QVERIFY(w->ReenableButton->isVisible());
            QVERIFY(w->PricesGroup->isEnabled());
            QCOMPARE(w->Edit_Prz1->text(), "301");

            // The tables; a double click on a quotation list makes it the first price's.
            w->Pages->setCurrentWidget(w->PageTabelle);
            QVERIFY(w->UnitsGroup->isVisible());
            QCOMPARE(w->StringGrid_UM->model()->rowCount(), 3);
            QCOMPARE(w->StringGrid_UM->model()->headerData(3, Qt::Horizontal).toString(), "U.M. riportata in quib");
            const QModelIndex list302 = w->StringGrid_Qtz->model()->index(1, 1);
            const QPoint at = w->StringGrid_Qtz->visualRect(list302).center();
            // The single click comes first because a Qt item view emits doubleClicked only when
            // the cell was already the pressed one. Events go to the viewport, whose coordinates
            // visualRect() uses.
            QTest::mouseClick(w->StringGrid_Qtz->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(w->StringGrid_Qtz->viewport(), Qt::LeftButton, {}, at);
            QCOMPARE(w->Edit_Prz1->text(), "302");
            // keyClicks inserts at the cursor; without clearing, the field would read 302301.
            w->Edit_Prz1->clear();
            QTest::keyClicks(w->Edit_Prz1, "301");
            QTest::keyClicks(w->Edit_Prz2, "302");
            QTest::keyClicks(w->Edit_Prz3, "303");

            // "Controlla": the preview, and the page "Test" for the one error.
            dialogs_->clear();
            QTest::mouseClick(w->CheckButton, Qt::LeftButton);
            QCOMPARE(dialogs_->messages(), QStringList{"Errore: Attenzione! Trovati 1 errori (lo = Err_Imp.txt"});
            // With an error found the window turns to "Test"; regionalLayout() shows the other
            // case, where it goes to the preview.
            QCOMPARE(w->Pages->currentWidget(), w->PageTest);
            QVERIFY(w->ErrorList->toPlainText().contains("Er=1 linea=70 riga Ant.=4"));
            QVERIFY(w->ImportButton->isVisible());
            QVERIFY(!w->CheckButton->isEnabled());
            QVERIFY(w->RadioGroup_Cat->isEnabled());
            QVERIFY(!w->PricesGroup->isEnabled());
            QCOMPARE(w->StringGrid_Aus->model()->rowCount(), 2);
            // The file itself, read for the lines in view; an error's line is shown on demand.
            QCOMPARE(w->fileModel()->rowCount(), 81);
            QCOMPARE(w->fileModel()->index(39, 1).data().toString(), "    <prodotto prodottoId=\"1\" prdId=\"AT\">");
            QCOMPARE(w->FileNameLabel->text(), xml);
            // Line numbers here match the model's zero-based rows: 70 lands on row 70, and the 81
            // lines are rows 0 to 80.
            w->ShowFileLine(70);
            QCOMPARE(w->FileView->currentIndex().row(), 70);

            XmlPreviewModel* preview = w->previewModel();
            QCOMPARE(preview->rowCount(), 5);
            QCOMPARE(preview->headerData(PreviewCategory, Qt::Horizontal, Qt::DisplayRole).toString(), "Categoria");
            QCOMPARE(preview->index(0, PreviewPrice1).data().toString(), "12,345");
            QCOMPARE(preview->index(3, PreviewFull).data().toString(),
                     "Trasporto a discarica autorizzata oltre i 10 km ? 15 t");
            QVERIFY(!(preview->flags(preview->index(0, PreviewRowNo)) & Qt::ItemIsEditable));

            // A price typed over, a row deleted with the Delete key on its descriptions.
            w->Pages->setCurrentWidget(w->PageAnteprima);
            QTableView* grid = w->StringGrid_Ant;
            grid->setCurrentIndex(preview->index(0, PreviewPrice1));
            // F2 edits the current cell, so the index has to be made current first. The editor
            // then appears as a child of the viewport, where the next line looks for it.
            QTest::keyClick(grid, Qt::Key_F2);
            auto* editor = grid->viewport()->findChild<QLineEdit*>();
            QVERIFY(editor);
            // With everything selected, the typed text replaces 12,345 instead of being added to
            // it.
            editor->selectAll();
            QTest::keyClicks(editor, "99,5");
            QTest::keyClick(editor, Qt::Key_Return);
            // The view hands the text over once the event loop runs.
            QTRY_COMPARE(preview->index(0, PreviewPrice1).data().toString(), "99,5");
            // ClearAndSelect drops the earlier selection, leaving only row 1 from the short to the
            // full description when Delete is pressed.
            grid->selectionModel()->select(QItemSelection(preview->index(1, PreviewShort), preview->index(1, PreviewFull)),
                                           QItemSelectionModel::ClearAndSelect);
            QTest::keyClick(grid, Qt::Key_Delete);
            QCOMPARE(preview->index(1, PreviewShort).data().toString(), "");
            QCOMPARE(preview->index(1, PreviewFull).data().toString(), "");

            // "Importa".
            dialogs_->clear();
            QTest::mouseClick(w->ImportButton, Qt::LeftButton);
            // Five preview rows, one of them with its descriptions emptied, give four imported
            // articles.
            QCOMPARE(dialogs_->messages(), QStringList{"Importati 4 articoli"});
            QCOMPARE(w->session().XmlImportState, 3);
            QVERIFY(!w->ImportButton->isEnabled());
            QTest::mouseClick(w->ReenableButton, Qt::LeftButton);
            QVERIFY(w->ReadTablesButton->isEnabled() && w->CheckButton->isEnabled() && w->ImportButton->isEnabled());

            // "Azzera" starts over.
            QTest::mouseClick(w->ResetButton, Qt::LeftButton);
            QCOMPARE(w->session().XmlImportState, 0);
            QCOMPARE(w->previewModel()->rowCount(), 0);
            // The warning follows the list itself: 2 articles from the start plus 4 imported make
            // 6. Resetting the window does not take them out again.
            QCOMPARE(w->WarningLabel->text(), "Attenzione! E.P. con 6 art.");
            QVERIFY(!w->CheckButton->isVisible());
            QTest::mouseClick(w->CloseButton, Qt::LeftButton);
        }
    }

private slots:
    // One selection window serves all the tests; init() resets its state before each of them.
    void initTestCase() { CreateFormSelezMan(nullptr); }
    void cleanupTestCase() { delete FormSelezMan; }

    void init() {
        // The folder comes first because useList() builds the list's path from it.
        folder_ = std::make_unique<TempProgramFolder>();
        dialogs_ = std::make_unique<ScriptedDialogs>();
        ResetArticleSelectionState();
        useList();
    }
    // The reference list: two articles already there.
    void useList() {
        LoadPriceList(folder_->path(QStringLiteral("Listino")), 1);
        // The check keeps a second call from adding X.1 and X.2 again when the loaded list already
        // has them. Either way list 1 ends with the two articles that the later totals rely on.
        if (ArticleList[1].empty()) {
            AddArticle(1, 1, QStringLiteral("X.1"), QStringLiteral("Articolo esistente"));
            AddArticle(1, 2, QStringLiteral("X.2"), QStringLiteral("Altro articolo esistente"));
            ReloadPriceList(1);
        }
    }
    void cleanup() {
        dialogs_.reset();
        folder_.reset();
    }

    void fromMainWindowThroughTheStepsToTheSelectionWindow() {
        const QString xml = copyFixture(QStringLiteral("six_listino.xml"));
        const MainCommand* command = FindMainCommand(Action::ImportXmlPriceList);
        QVERIFY(command && command->built);
        TForm1 main(folder_->path(), {});
        useList();  // the main window loads the lists of the last session
        // Set inside the callback: if the window did not open, the checks in it would be skipped
        // and the test could pass without having tested anything.
        bool ran = false;
        // Registered before RunCommand, which does not return until the modal window is closed.
        OnModal<TFormImpSix>([&](TFormImpSix* w) {
            ran = true;
            steps(w, xml);
            // A failed QCOMPARE or QVERIFY returns only from steps(), so control still arrives
            // here with the window open.
            if (w->isVisible()) w->reject();  // also when a check above failed
        });
        main.RunCommand(Action::ImportXmlPriceList);
        QVERIFY(ran);
        QVERIFY(FormImpSix == nullptr);
        QCOMPARE(ArticleList[1].size(), std::size_t(6));

        // The articles are there to be chosen.
        OnModal<TFormSelezMan>([](TFormSelezMan* w) {
            QTest::keyClicks(w->SearchBox->lineEdit(), "scavo");
            QTest::keyClick(w->SearchBox->lineEdit(), Qt::Key_Return);
            QCOMPARE(w->ListedCount(), 1);
            QCOMPARE(w->model()->cellText(0, ColAlphaCode), "AT.10.010");
            w->ClickArticleRow(0);
            // The price typed into the preview as 99,5 shows here with two decimals, which proves
            // that the edit, not the file's 12,345, reached the list.
            QVERIFY2(w->PricesLabel->text().contains("99,50"), qPrintable(w->PricesLabel->text()));
            w->reject();
        });
        SelectArticles(false, 1, NoPresetSearch, QString());
    }

    // The regional layout through the window: chosen under "Tipo XSD", read in one step.
    void regionalLayout() {
        const QString xml = copyFixture(QStringLiteral("liguria_listino.xml"));
        // Shown without being modal, so the test can work on it directly and needs no OnModal
        // callback.
        TFormImpSix w(1);
        w.ResetWindow();
        w.show();
        QVERIFY(!w.RadioGroup_xsd->isVisible());
        w.CheckBox_TpXsd->setChecked(true);
        QVERIFY(w.RadioGroup_xsd->isVisible());
        w.DialectButtons[1]->setChecked(true);
        w.Edit2_nf->setText(xml);
        QTest::mouseClick(w.ReadTablesButton, Qt::LeftButton);
        QCOMPARE(w.session().XmlImportState, 1);
        // isHidden() asks about the group itself, whereas isVisible() would also be false when its
        // tab page is not the current one.
        QVERIFY(w.UnitsGroup->isHidden());
        QTest::mouseClick(w.CheckButton, Qt::LeftButton);
        QCOMPARE(w.Pages->currentWidget(), w.PageAnteprima);
        QCOMPARE(w.previewModel()->rowCount(), 4);
        QCOMPARE(w.previewModel()->index(0, PreviewUnit).data().toString(), "mc");
        QVERIFY(!w.GroupsGroup->isHidden());
        QCOMPARE(w.StringGrid_Grp->model()->index(1, 3).data().toString(), "Impianti");
        QTest::mouseClick(w.ImportButton, Qt::LeftButton);
        // The messages were not cleared in this test, so reading and checking must have reported
        // nothing.
        QCOMPARE(dialogs_->messages(), QStringList{"Importati 4 articoli"});
        // All four preview rows are imported here, and with the two existing articles that makes
        // 6.
        QCOMPARE(ArticleList[1].size(), std::size_t(6));
    }
};

// The .moc include that follows is needed because the Q_OBJECT class is defined in a .cpp file.
QUIB_TEST_MAIN(TestXmlImportWindow)
#include "tst_xml_import_window.moc"
