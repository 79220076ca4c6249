/*
 * Drives the article editor and the selection window as a user would, with typed keys and clicks,
 * then compares the record files on disk byte for byte with expected images. Callbacks for modal
 * windows and scripted answers are queued before the command that opens them, because the command
 * returns after its windows have closed. One test carries a single article from insertion to
 * deletion, so its steps depend on their order and on the expected byte arrays being updated along
 * the way. The other drives the editor as a chooser among selected articles. Both work on program
 * globals such as PriceListFile, ArticleList and Form5, which init resets before each test.
 */
#include "core/documents.h"
#include "core/last_session.h"
#include "app/main_commands.h"
#include "core/paths.h"
#include "app/main_window.h"
#include "core/ui/calculator_window.h"
#include "pricelists/article_editor.h"
#include "pricelists/article_list_model.h"
#include "pricelists/price_list.h"
#include "pricelists/record_files.h"
#include "pricelists/ui/article_editor_window.h"
#include "pricelists/ui/article_selection_window.h"
#include "support/dialog_checks.h"
#include "support/file_bytes.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QtEndian>

#include <functional>

using namespace quib;
using namespace quib::test;

namespace {

// Types text as the keyboard would (characters outside ASCII included; "\n" is Enter).
void Type(QWidget* box, const QString& text, bool replace = false) {
    // Moving the focus also takes it from the box typed in before, which lets that one run its
    // on-leaving formatting.
    box->setFocus();
    // Ctrl+A selects the old content, so the first key typed overwrites it. With an empty text
    // nothing is typed and the content stays, merely selected.
    if (replace) QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    for (const QChar ch : text) {
        if (ch == QLatin1Char('\n'))
            QTest::keyClick(box, Qt::Key_Return);
        else if (ch.unicode() < 128)
            QTest::keyClick(box, ch.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
}

// Gives the four bytes an integer field has in a record, low byte first on any host, for patching
// the expected images.
QByteArray Int32Bytes(std::int32_t v) {
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

// Gives the eight bytes of a price field, low byte first; equal doubles give equal bytes, so an
// exact file comparison is possible.
QByteArray DoubleBytes(double v) {
    QByteArray b(8, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

// 87 characters long, a number the character count checked in the first test depends on.
const QString FullText =
    QStringLiteral("Scavo di sbancamento eseguito con mezzi meccanici, anche in presenza d'acqua è compreso");

}  // namespace

class TestArticleEditorWindow : public QObject {
    Q_OBJECT
private slots:
    void init() { ResetProgramState(); }

    // From the main window: an article inserted into a new list, modified, found in the
    // selection window and deleted; after each step the record files hold exactly the bytes
    // of the golden files (the editor stores the alphanumeric code in capitals).
    void insertModifyFindDelete() {
        // Locals are destroyed in reverse order: the main window goes first, while the folder with
        // its files still exists.
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        RecordedHelpPages help;
        TForm1 main(folder.path(), {});
        CreateForm5(&main);
        CreateFormSelezMan(&main);
        // With the automatic short text and justification off, the descriptions stored are those
        // typed, as the golden bytes expect.
        AutoShortDescription = false;
        JustifyDescriptions = false;
        const QString list = folder.path(QStringLiteral("Nuovo"));
        // Reads the file anew at each call, so every comparison sees what is on disk at that
        // moment.
        auto file = [&](const char* ext) {
            return ReadFileBytes(list + QLatin1Char('.') + QLatin1String(ext));
        };

        QByteArray d7s = ReadFileBytes(FixturePath(QStringLiteral("golden_list.d7s")));
        QByteArray e7p = ReadFileBytes(FixturePath(QStringLiteral("golden_list.e7p")));
        QByteArray k7y = ReadFileBytes(FixturePath(QStringLiteral("golden_list.k7y")));
        // In k7y the second record starts at 253, its code has the length byte at 253 + 8 = 261
        // and text from 262; "à" is the tenth character, hence 271. These checks fail early if the
        // golden files change layout, before the bytes are overwritten.
        QCOMPARE(e7p.at(160), char(0xE0));  // "à" of the alphanumeric code
        QCOMPARE(k7y.at(271), char(0xE0));
        e7p[160] = char(0xC0);  // "À"
        k7y[271] = char(0xC0);

        // "Nuovo EP": a new list chosen, its first article typed.
        dialogs.openFiles.enqueue(list + QStringLiteral(".e7p"));
        // A failed QVERIFY inside the callback leaves just the callback. The flag, set on its last
        // line, tells the test that the window appeared and that the callback ran to its end.
        bool inserted = false;
        WhenModalThenClose<TForm5>([&](TForm5* w) {
            QCOMPARE(w->windowTitle(), QStringLiteral("Inserisci - ") + DisplayFileName(list));
            QVERIFY(!w->SaveButton->isEnabled());
            QVERIFY(!w->NavigationBar->isVisible());
            QVERIFY(!w->AutoShortBox->isChecked());
            QCOMPARE(w->CodeBox->text(), QStringLiteral("1"));  // numbered automatically
            // The calculator tool: a plain calculator.
            bool calculatorShown = false;
            // Queued before the click, since the click opens the calculator as a modal window
            // inside the editor's own.
            WhenModal<TFormCalc>([&](TFormCalc* calc) {
                calculatorShown = true;
                QVERIFY(!calc->BitBtn2->isVisible());
                QTest::mouseClick(calc->BitBtn3, Qt::LeftButton);
            });
            QTest::mouseClick(w->CalculatorTool, Qt::LeftButton);
            QVERIFY(calculatorShown);
            w->activateWindow();  // the keys go back to the editor
            QVERIFY(QTest::qWaitForWindowActive(w));
            QCOMPARE(w->CalculatorTool->toolTip(), QStringLiteral("Visualizza la calcolatrice"));
            Type(w->CodeBox, QStringLiteral("123"), true);
            Type(w->AlphaCodeBox, QStringLiteral("01.a.001/à"), true);
            QCOMPARE(w->AlphaCodeBox->text(), QStringLiteral("01.A.001/À"));
            Type(w->ShortBox, QStringLiteral("Scavo di sbancamento"));
            Type(w->FullBox, FullText + QStringLiteral("\nPrezzo in € al m³ però così"));
            // The count is 87 characters for the first line plus 27 for the second, 114; the line
            // break is not counted.
            QCOMPARE(w->SizeLabel->text(), QStringLiteral("2 rig  114 car"));
            QVERIFY(w->SaveButton->isEnabled());
            Type(w->PriceBoxes[0], QStringLiteral("12,5"), true);
            Type(w->PriceBoxes[1], QStringLiteral("1234,56"), true);
            Type(w->PriceBoxes[2], QStringLiteral("0,1"), true);
            // Checked after typing in the third box, because the thousands gap appears when the
            // focus leaves the second.
            QCOMPARE(w->PriceBoxes[1]->text(), QStringLiteral("1 234,56"));  // rewritten on leaving
            Type(w->UnitBox->lineEdit(), QStringLiteral("m³"), true);
            QTest::mouseClick(w->LumpSumButton, Qt::LeftButton);
            Type(w->LabourBox, QStringLiteral("12,5"), true);
            Type(w->SafetyBox, QStringLiteral("3,25"), true);
            Type(w->CategoryBoxes[0]->lineEdit(), QStringLiteral("2"), true);
            Type(w->CategoryBoxes[1]->lineEdit(), QStringLiteral("15"), true);
            // Enter ends the entry and leaves a blank behind it, so the box reads "300 " and the
            // same text comes back when the article is modified.
            Type(w->CategoryBoxes[2]->lineEdit(), QStringLiteral("300\n"), true);
            QCOMPARE(w->CategoryBoxes[2]->currentText(), QStringLiteral("300 "));
            QTest::mouseClick(w->SaveButton, Qt::LeftButton);
            // The window stays for the next article.
            QVERIFY(w->isVisible());
            // One more than the code just saved, 123.
            QCOMPARE(w->CodeBox->text(), QStringLiteral("124"));
            QVERIFY(w->FullBox->toPlainText().isEmpty());
            QTest::mouseClick(w->HelpButton, Qt::LeftButton);
            QTest::mouseClick(w->FineButton, Qt::LeftButton);
            inserted = !w->isVisible();
        });
        main.RunCommand(Action::NewPriceList);
        QVERIFY(inserted);
        QVERIFY(dialogs.shown.isEmpty());
        QCOMPARE(dialogs.fileRequests.at(0).title, QStringLiteral("Nuovo Elenco Prezzi"));
        QCOMPARE(PriceListFile[1], list);
        QCOMPARE(main.windowTitle(), QStringLiteral("quib 8 - ") + DisplayFileName(list));
        QCOMPARE(help.pages, QStringList{"elencoP\\ins_articolo.html"});
        // From here d7s, e7p and k7y are the expected state of the files, and each later step
        // patches them with its own change.
        QCOMPARE(file("d7s"), d7s);
        QCOMPARE(file("e7p"), e7p);
        QCOMPARE(file("k7y"), k7y);

        // "Modifica" [F3]: picked in the selection window, the first price changed.
        bool modified = false;
        // Two windows follow each other in one command, selection first and editor second; both
        // callbacks must be waiting before RunCommand starts.
        WhenModalThenClose<TFormSelezMan>([](TFormSelezMan* w) {
            QCOMPARE(w->ListedCount(), 1);
            // A cell is painted, not a widget of its own, so the click goes to the viewport at the
            // centre of the cell's rectangle.
            const QPoint row = w->Grid->visualRect(w->model()->index(0, ColDescription)).center();
            QTest::mouseClick(w->Grid->viewport(), Qt::LeftButton, {}, row);
            QTest::mouseClick(w->OkButton, Qt::LeftButton);
        });
        WhenModalThenClose<TForm5>([&](TForm5* w) {
            QCOMPARE(w->windowTitle(), QStringLiteral("Modifica - ") + DisplayFileName(list));
            QCOMPARE(w->AlphaCodeBox->text(), QStringLiteral("01.A.001/À"));
            QCOMPARE(w->PriceBoxes[1]->text(), QStringLiteral("1 234,56"));
            QCOMPARE(w->CategoryBoxes[2]->currentText(), QStringLiteral("300 "));
            QVERIFY(w->LumpSumButton->isChecked());
            QVERIFY(!w->DuplicateTool->isEnabled());
            Type(w->PriceBoxes[0], QStringLiteral("13"), true);
            QTest::mouseClick(w->SaveButton, Qt::LeftButton);
            modified = !w->isVisible();  // the only article selected: saving closes
        });
        main.RunCommand(Action::ModifyArticle);
        QVERIFY(modified);
        QVERIFY(dialogs.shown.isEmpty());
        // The article is the second record of both files, at 122 in e7p and 253 in k7y, with its
        // first price at 53 and 52 bytes inside it. Eight bytes replace eight, so lengths and
        // other offsets stay put, and a save that appended a record or touched another field would
        // fail the comparisons.
        e7p.replace(122 + 53, 8, DoubleBytes(13.0));
        k7y.replace(253 + 52, 8, DoubleBytes(13.0));
        QCOMPARE(file("d7s"), d7s);  // the same lines written over their own records
        QCOMPARE(file("e7p"), e7p);
        QCOMPARE(file("k7y"), k7y);

        // "Visualizza": found by a word of its description.
        bool viewed = false;
        WhenModalThenClose<TFormSelezMan>([](TFormSelezMan* w) {
            // The closing Enter starts the search. Its single hit is selected without a click on
            // the grid, which is why Ok can follow directly.
            Type(w->SearchBox->lineEdit(), QStringLiteral("sbancamento\n"));
            QCOMPARE(w->ListedCount(), 1);
            QCOMPARE(w->model()->cellText(0, ColAlphaCode), QStringLiteral("01.A.001/À"));
            QCOMPARE(w->SelectedLabel->text(), QStringLiteral("Selezionati 1"));
            QTest::mouseClick(w->OkButton, Qt::LeftButton);
        });
        WhenModalThenClose<TForm5>([&](TForm5* w) {
            QCOMPARE(w->windowTitle(), QStringLiteral("Visualizza - ") + DisplayFileName(list));
            QCOMPARE(w->PriceBoxes[0]->text(), QStringLiteral("13,00"));
            // Each line comes back with a blank at its end that was not typed.
            QCOMPARE(w->FullBox->toPlainText(), FullText + QStringLiteral(" \nPrezzo in € al m³ però così "));
            QVERIFY(w->FullBox->isReadOnly());
            QVERIFY(!w->SaveButton->isVisible());
            QTest::mouseClick(w->FineButton, Qt::LeftButton);
            viewed = !w->isVisible();
        });
        main.RunCommand(Action::ViewArticle);
        QVERIFY(viewed);
        // Viewing must leave the files as the modification left them.
        QCOMPARE(file("e7p"), e7p);
        QCOMPARE(file("k7y"), k7y);

        // "Cancella": asked, answered Si; the records are cleared in place.
        WhenModalThenClose<TFormSelezMan>([](TFormSelezMan* w) {
            const QPoint row = w->Grid->visualRect(w->model()->index(0, ColDescription)).center();
            QTest::mouseClick(w->Grid->viewport(), Qt::LeftButton, {}, row);
            QTest::mouseClick(w->OkButton, Qt::LeftButton);
        });
        QString shownWhileAsked;
        // The title is taken while the question is on screen, as the editor is hidden again once
        // RunCommand returns. A hidden editor gives an empty string, which fails the comparison
        // below.
        dialogs.whileShown = [&] { shownWhileAsked = Form5->isVisible() ? Form5->windowTitle() : QString(); };
        dialogs.answers.enqueue(AnswerYes);
        main.RunCommand(Action::DeleteArticles);
        QCOMPARE(dialogs.messages(), QStringList{"Cancellare questo articolo"});
        QCOMPARE(shownWhileAsked, QStringLiteral("Cancella - ") + DisplayFileName(list));
        QVERIFY(!Form5->isVisible());
        // A cleared record keeps its place: zeros throughout, except for the integers at 0, 4 and
        // 24, which hold NoRecord because zero is not the mark for "none" there. The index entry
        // has two such integers, at 0 and 4.
        QByteArray blankArticle(ArticleRecordSize, '\0');
        for (int offset : {0, 4, 24}) blankArticle.replace(offset, 4, Int32Bytes(NoRecord));
        QByteArray clearedEntry(IndexRecordSize, '\0');
        for (int offset : {0, 4}) clearedEntry.replace(offset, 4, Int32Bytes(NoRecord));
        QCOMPARE(file("d7s"), d7s);
        // The leading record of each file is expected unchanged, and d7s keeps the text lines of
        // the deleted article.
        QCOMPARE(file("e7p"), e7p.left(ArticleRecordSize) + blankArticle);
        QCOMPARE(file("k7y"), k7y.left(IndexRecordSize) + clearedEntry);
        QVERIFY(ArticleList[1].empty());
    }

    // Choosing among the articles a search found: "&Ok" takes the one on show.
    void chooseModeWindow() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        // Created without an owner, so the test deletes the window itself at the end.
        CreateForm5(nullptr);
        PriceListFile[1] = folder.path(QStringLiteral("Scelta"));
        for (int code : {1, 2, 3}) {
            ResetArticleData(false);
            ArticleData.Code = code;
            ArticleData.AlphaCode = QStringLiteral("C.") + QString::number(code);
            // NoArticle makes SaveArticle add a new article instead of writing over one; each save
            // has the files opened before and closed after it.
            int node = NoArticle;
            QVERIFY(OpenPriceListFiles(1));
            QVERIFY(SaveArticle(node, 1));
            ClosePriceListFiles();
        }
        // Reads the three articles back into memory at nodes 0, 1 and 2, so the selection below
        // marks codes 1 and 3.
        ReloadPriceList(1);
        for (int n : {0, 2}) ArticleList[1][std::size_t(n)].Selected = 1;
        WhenModalThenClose<TForm5>([](TForm5* w) {
            QCOMPARE(w->SaveButton->text(), QStringLiteral("&Ok"));
            QVERIFY(w->SaveButton->hasFocus());
            QVERIFY(w->NavigationBar->isVisible());
            QCOMPARE(w->NavigationLabel->text(), QStringLiteral("1/2"));
            QTest::mouseClick(w->NextButton, Qt::LeftButton);
            QCOMPARE(w->NavigationLabel->text(), QStringLiteral("2/2"));
            QCOMPARE(w->NavigationScroll->value(), 2);
            QCOMPARE(w->AlphaCodeBox->text(), QStringLiteral("C.3"));
            QTest::mouseClick(w->SaveButton, Qt::LeftButton);
        });
        // The callback above presses Next and then Ok, so the second of the two selected articles
        // is taken.
        QVERIFY(ConfirmChosenArticle(1));
        // The result is the node in the list: 2 for the article coded 3, not its place "2/2" among
        // the selected ones.
        QCOMPARE(CurrentArticle[1], 2);
        delete Form5;
        // Form5 must read as null after the deletion, so that no later code reaches a destroyed
        // window.
        QVERIFY(!Form5);
    }
};

QUIB_TEST_MAIN(TestArticleEditorWindow)
#include "tst_article_editor_window.moc"
