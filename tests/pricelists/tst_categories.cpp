/*
 * Checks the category names of price lists on their way through memory, file and window, and the
 * table of work body amounts. The tables and list paths are globals shared by the tests, so they
 * are emptied before each test function, and files are written in a temporary folder. The usual
 * path is to fill a table or type into the grid, save, clear the table and load again, so that the
 * names compared can only come from the file. Window tests register their callback before opening
 * the window, because the opening call returns only after the window has closed, and they queue
 * the answers to its questions beforehand.
 */
#include "core/documents.h"
#include "core/line_file.h"
#include "core/lookups.h"
#include "core/rounding.h"
#include "core/window_placement.h"
#include "pricelists/categories.h"
#include "pricelists/ui/category_lists_dialog.h"
#include "pricelists/work_body_amounts.h"
#include "support/dialog_checks.h"
#include "support/file_bytes.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace quib;
using namespace quib::test;

namespace {

// The first index is the level, 0 to 2, and the second the category number, counted from 1. The
// numbers used are the first, the last (600) and the neighbours 180 and 181, so a shift of one
// place in the file would show. The set has to stay equal to the contents of
// golden_categories.cat: a name changed here alone breaks the byte comparison.
void SetGoldenNames() {
    CategoryNames[1][1] = QStringLiteral("Scavi");
    CategoryNames[2][1] = QStringLiteral("Scavi a sezione");
    CategoryNames[0][1] = QStringLiteral("Corpo A");
    CategoryNames[1][180] = QStringLiteral("Cat 180");
    CategoryNames[0][180] = QStringLiteral("Corpo 180");
    CategoryNames[1][181] = QStringLiteral("Cat 181");
    CategoryNames[2][181] = QStringLiteral("Sub 181");
    CategoryNames[0][181] = QStringLiteral("Corpo 181");
    // The accented letter brings the text encoding into the byte comparison; the other names are
    // plain ASCII.
    CategoryNames[0][600] = QStringLiteral("Corpo finale è");
    CategoryNames[2][600] = QStringLiteral("Sub 600");
    CategoryNames[1][600] = QStringLiteral("Cat 600");
}

// Writes a category file holding a single name, using the shared table as its workspace. Names
// that a test had set before the call are lost, and the table is empty afterwards, so a later load
// cannot succeed on leftovers.
void WriteNames(const QString& path, int level, int n, const QString& name) {
    ClearCategoryNames();
    CategoryNames[std::size_t(level)][std::size_t(n)] = name;
    QVERIFY(WriteLineFile(path, CategoryFileLines()));
    ClearCategoryNames();
}

// Types a name into row (0-based) of the names column and leaves it with the key.
void TypeName(TForm13* form, int row, const QString& text, Qt::Key key = Qt::Key_Return) {
    // The editor gets its keys through the focus, so the window has to be active before a cell is
    // opened for editing.
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form));
    // Column 1 holds the names. Rows count from 0 and categories from 1, so row 6 is category 7.
    form->Grid->setCurrentCell(row, 1);
    form->Grid->editItem(form->Grid->item(row, 1));
    QLineEdit* editor = nullptr;
    for (QLineEdit* edit : form->Grid->viewport()->findChildren<QLineEdit*>())
        if (edit->isVisible()) editor = edit;  // closed editors wait for their deletion
    QVERIFY(editor);
    // With the old text selected, the first typed character replaces it; otherwise the new name
    // would be mixed with the old one.
    editor->selectAll();
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, key);
    // Lets events still posted after the key run before the caller looks at the grid.
    QCoreApplication::processEvents();
}

}  // namespace

// Qt Test runs the private slots one by one, with init before each of them. The tests don't depend
// on one another's order.
class TestCategories : public QObject {
    Q_OBJECT
private slots:
    // The name and amount tables are globals that outlive a test function, so they are emptied
    // here, or names from one test would turn up in the next.
    void init() {
        ResetProgramState();
        ClearCategoryNames();
        ClearWorkBodyAmounts();
    }

    void goldenFileIsWrittenByteForByte() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        PriceListFile[1] = folder.path(QStringLiteral("Lista"));
        SetGoldenNames();
        // Slot 1 holds a path without extension, and the save adds ".cat" to it, giving Lista.cat.
        // Comparing raw bytes covers line ends and encoding too, which a comparison of decoded
        // lines would miss.
        QVERIFY(SaveCategoryNames(true, 1));
        QCOMPARE(ReadFileBytes(folder.path(QStringLiteral("Lista.cat"))),
                 ReadFileBytes(FixturePath(QStringLiteral("golden_categories.cat"))));
    }

    void goldenFileReadsBack() {
        TempProgramFolder folder;
        // The fixture is copied under the list's own name because the load derives the file from
        // the path in slot 1.
        QVERIFY(QFile::copy(FixturePath(QStringLiteral("golden_categories.cat")),
                            folder.path(QStringLiteral("Lista.cat"))));
        PriceListFile[1] = folder.path(QStringLiteral("Lista"));
        QVERIFY(LoadCategoryNames(true, 1));
        QCOMPARE(GetCategoryName(1, 1), QStringLiteral("Scavi"));
        QCOMPARE(GetCategoryName(2, 1), QStringLiteral("Scavi a sezione"));
        QCOMPARE(GetCategoryName(0, 180), QStringLiteral("Corpo 180"));
        QCOMPARE(GetCategoryName(2, 181), QStringLiteral("Sub 181"));
        QCOMPARE(GetCategoryName(0, 600), QStringLiteral("Corpo finale è"));
        QCOMPARE(GetCategoryName(1, 600), QStringLiteral("Cat 600"));
        // Category 2 has no name in the golden set, so its line reads back as an empty name.
        QCOMPARE(GetCategoryName(1, 2), QString());
        // Loading also sets this flag, here because the file has names at level 0.
        QVERIFY(WorkBodiesInUse);
    }

    void namesAreCleanedWhenWritten() {
        // Blanks at both ends go, and the inner tab is dropped without a blank in its place, so
        // the two words run together.
        CategoryNames[1][5] = QStringLiteral("  due\tparole ");
        QCOMPARE(CategoryFileLines().at(CategoryFileLine(1, 5)), QStringLiteral("dueparole"));
        // Three levels of 600 names give 1800 lines, whether the names are filled or not.
        QCOMPARE(CategoryFileLines().size(), 1800);
    }

    // The flag is worked out anew at each apply, from level 0 alone. A name at level 1 doesn't set
    // it, nor does a level 0 line of blanks, but a single real name at number 599 does, so the
    // search has to go on past the blank entries.
    void workBodiesInUse() {
        QStringList blank(1800);
        ApplyCategoryFileLines(blank);
        QVERIFY(!WorkBodiesInUse);
        blank[CategoryFileLine(1, 3)] = QStringLiteral("categoria");
        blank[CategoryFileLine(0, 7)] = QStringLiteral("   ");
        ApplyCategoryFileLines(blank);
        QVERIFY(!WorkBodiesInUse);
        blank[CategoryFileLine(0, 599)] = QStringLiteral("corpo");
        ApplyCategoryFileLines(blank);
        QVERIFY(WorkBodiesInUse);
    }

    void namesByNumberOrByCode() {
        CategoryNames[1][34] = QStringLiteral("Trentaquattro");
        CategoryNames[0][12] = QStringLiteral("Dodici");
        CategoryNames[2][5] = QStringLiteral("Cinque");
        // The packed code carries one number per level, in level order: 12 for level 0, 34 for
        // level 1 and 5 for level 2. The lookup picks the part that belongs to the level asked
        // for.
        const int code = PackCategory(12, 34, 5);
        QCOMPARE(GetCategoryName(1, code), QStringLiteral("Trentaquattro"));
        QCOMPARE(GetCategoryName(0, code), QStringLiteral("Dodici"));
        QCOMPARE(GetCategoryName(2, code), QStringLiteral("Cinque"));
        // A level below 0 is read as level 0, while one above 2 gives an empty name. A plain
        // number such as 12 is used as it is.
        QCOMPARE(GetCategoryName(-3, 12), QStringLiteral("Dodici"));
        QCOMPARE(GetCategoryName(3, 12), QString());
        // Numbers count from 1, so 0 and negative numbers give an empty name.
        QCOMPARE(GetCategoryName(1, 0), QString());
        QCOMPARE(GetCategoryName(1, -1), QString());
    }

    // The width covers the whole label: the number right-aligned in three places, a blank, then
    // the name. Width 17 is just enough for 4 + 13 characters. At 16 the name is cut to 9
    // characters plus three dots, 4 + 9 + 3, and at 10 to 3 characters, 4 + 3 + 3.
    void labels() {
        CategoryNames[1][7] = QStringLiteral("Calcestruzzi.");  // 13 characters
        QCOMPARE(FormatCategoryLabel(1, 7, 10), QStringLiteral("  7 Cal..."));
        QCOMPARE(FormatCategoryLabel(1, 7, 17), QStringLiteral("  7 Calcestruzzi."));
        QCOMPARE(FormatCategoryLabel(1, 7, 16), QStringLiteral("  7 Calcestru..."));
        CategoryNames[1][8] = QString(80, QLatin1Char('x'));
        // Width 0 doesn't mean an empty label: the long name is cut at 63 characters, made of 4
        // for the number, 56 of the name and 3 dots.
        QCOMPARE(FormatCategoryLabel(1, 8, 0).size(), 63);
        QVERIFY(FormatCategoryLabel(1, 8, 0).endsWith(QStringLiteral("...")));
    }

    void loadFallsBackInOrder() {
        TempProgramFolder folder;
        // Both files name the same category with different texts, so the name read tells which
        // file was used.
        WriteNames(folder.path(QStringLiteral("Rif.cat")), 1, 4, QStringLiteral("del riferimento"));
        WriteNames(folder.path(QStringLiteral("QUIBCODI.DAT")), 1, 4, QStringLiteral("di default"));
        PriceListFile[1] = folder.path(QStringLiteral("Rif"));
        PriceListFile[0] = folder.path(QStringLiteral("Locale"));  // no ".cat"
        // Slot 0 has no file of its own, so the load goes on to the file of slot 1, ahead of the
        // default file.
        QVERIFY(LoadCategoryNames(true, 0));
        QCOMPARE(GetCategoryName(1, 4), QStringLiteral("del riferimento"));
        // With false the file of slot 1 is passed over, although it exists, and the default file
        // is read.
        QVERIFY(LoadCategoryNames(false, 0));
        QCOMPARE(GetCategoryName(1, 4), QStringLiteral("di default"));
        PriceListFile[1] = folder.path(QStringLiteral("AltroRif"));
        // Now neither slot has a category file, which leaves the default file as the last resort.
        QVERIFY(LoadCategoryNames(true, 0));
        QCOMPARE(GetCategoryName(1, 4), QStringLiteral("di default"));
        // Slot 1 never falls back to slot 0.
        WriteNames(folder.path(QStringLiteral("Locale.cat")), 1, 4, QStringLiteral("locale"));
        QVERIFY(LoadCategoryNames(true, 1));
        QCOMPARE(GetCategoryName(1, 4), QStringLiteral("di default"));
        QFile::remove(folder.path(QStringLiteral("QUIBCODI.DAT")));
        // The leftover name shows that a failed load empties the table instead of keeping the
        // names of the list loaded before.
        CategoryNames[1][4] = QStringLiteral("resto");
        QVERIFY(!LoadCategoryNames(true, 1));
        QCOMPARE(GetCategoryName(1, 4), QString());
    }

    void saveGoesToTheDefaultFileWithoutAList() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        CategoryNames[0][3] = QStringLiteral("Corpo tre");
        QVERIFY(SaveCategoryNames(true, 1));  // slot 1 has no list
        QVERIFY(QFile::exists(folder.path(QStringLiteral("QUIBCODI.DAT"))));
        // The folder "manca" doesn't exist, so the file can't be created. The save returns false
        // and shows one message that names the file.
        PriceListFile[1] = folder.path(QStringLiteral("manca/Lista"));
        QVERIFY(!SaveCategoryNames(true, 1));
        QCOMPARE(dialogs.messages().size(), 1);
        QVERIFY(dialogs.messages().first().contains(QStringLiteral("Lista.cat")));
    }

    void shippedDefaultFileHasTheLayout() {
        QStringList lines;
        // QUIB_TEST_DATA is a string literal that the compiler joins to the rest of the path,
        // which leads from the test data to the shipped data folder. The file needs the same 3 x
        // 600 lines that saving produces.
        QVERIFY(ReadLineFile(QStringLiteral(QUIB_TEST_DATA "/../../data/QUIBCODI.DAT"), lines));
        QCOMPARE(lines.size(), 1800);
    }

    void editingRules() {
        // Without a transform only the ends are trimmed, and the two inner blanks stay.
        QCOMPARE(TransformCategoryName(QStringLiteral("  Via  Roma "), TransformNone),
                 QStringLiteral("Via  Roma"));
        QCOMPARE(TransformCategoryName(QStringLiteral(" città "), TransformUpper), QStringLiteral("CITTÀ"));
        // Lower case also keeps a capital first letter and reduces each inner run of blanks and
        // tabs to one blank.
        QCOMPARE(TransformCategoryName(QStringLiteral(" OPERE\t  IN  CEMENTO "), TransformLower),
                 QStringLiteral("Opere in cemento"));
        QStringList names(600);
        names[1] = QStringLiteral("a");
        names[4] = QStringLiteral("b");
        names[8] = QStringLiteral("c");
        // The filled names move up in their order, from 1, 4 and 8 to 0, 1 and 2, and the list is
        // padded back to 600. The input isn't changed, so its last filled index is still 8 below.
        const QStringList moved = RemoveBlankCategoryRows(names);
        QCOMPARE(moved.size(), 600);
        QCOMPARE(moved.mid(0, 9), (QStringList{"a", "b", "c", "", "", "", "", "", ""}));
        QCOMPARE(LastFilledCategoryIndex(names), 8);
        // Indexes count from 0 here, so "nothing filled" has to be -1: 0 would mean that the first
        // row is filled.
        QCOMPARE(LastFilledCategoryIndex(QStringList(600)), -1);
    }

    void workBodyAmounts() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        const QString doc = folder.path(QStringLiteral("Comp"));
        WorkBodyAmounts[0] = {1234.5, 3};
        WorkBodyAmounts[1] = {-0.25, 7};
        WorkBodyAmounts[2] = {0.00001, 0};  // counts as the end
        WorkBodyAmounts[3] = {99, 9};
        QVERIFY(SaveWorkBodyAmounts(doc));
        QStringList lines;
        QVERIFY(ReadLineFile(folder.path(QStringLiteral("Comp.TbC")), lines));
        QCOMPARE(lines.size(), 1200);
        // The amount has a place for the sign in front, 14 decimals and a four-digit exponent. The
        // format is compared as text because the file depends on it.
        QCOMPARE(lines[0], QStringLiteral(" 1.23450000000000E+0003"));
        QCOMPARE(lines[1], QStringLiteral("3"));
        QCOMPARE(lines[3], QStringLiteral("7"));
        QCOMPARE(lines[1198], QStringLiteral(" 0.00000000000000E+0000"));
        ClearWorkBodyAmounts();
        QVERIFY(LoadWorkBodyAmounts(doc));
        QCOMPARE(FindWorkBodyAmount(7), -0.25);
        // The search goes past the end mark in entry 2 and finds number 9 in entry 3, while the
        // sum stops at the mark: 1234.5 - 0.25 = 1234.25, without the 99.
        QCOMPARE(FindWorkBodyAmount(9), 99.0);
        QCOMPARE(FindWorkBodyAmount(8), 0.0);
        QCOMPARE(SumWorkBodyAmounts(), 1234.25);
        QCOMPARE(WorkBodyAmountsTotal, 1234.25);

        // A missing file gives false without a message, and the amounts loaded before are cleared.
        QVERIFY(!LoadWorkBodyAmounts(folder.path(QStringLiteral("Altro"))));
        QCOMPARE(FindWorkBodyAmount(3), 0.0);
        QVERIFY(dialogs.shown.isEmpty());
        lines[2] = QStringLiteral("rotto");
        QVERIFY(WriteLineFile(folder.path(QStringLiteral("Comp.TbC")), lines));
        QVERIFY(!LoadWorkBodyAmounts(doc));
        QCOMPARE(FindWorkBodyAmount(3), 0.0);
        QCOMPARE(dialogs.shown.size(), 1);
    }

    void windowTypesSavesAndReopens() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        PriceListFile[1] = folder.path(QStringLiteral("Lista"));
        // Registered first, since ShowCategoryLists blocks while its window is open and the
        // callback acts on the window in that time.
        OnModal<TForm13>([](TForm13* form) {
            QCOMPARE(form->windowTitle(), QStringLiteral("Lista Categorie"));
            QCOMPARE(form->Grid->horizontalHeaderItem(0)->text(), QStringLiteral("Cat"));
            QCOMPARE(form->ListLabel->text(), QStringLiteral("Relative all'E.P. Lista"));
            QCOMPARE(form->ClearButton->text(), QStringLiteral("Cancella tutte le Cat."));
            // The name is trimmed when the cell is left, so the grid already shows what will be
            // stored.
            TypeName(form, 6, QStringLiteral("  Murature "));
            QCOMPARE(form->Grid->item(6, 1)->text(), QStringLiteral("Murature"));
            QCOMPARE(form->Grid->currentRow(), 7);  // Enter moves down
            // A lone "+" stands for the name in the row above, so row 7 takes "Murature" from row
            // 6.
            TypeName(form, 7, QStringLiteral("+"), Qt::Key_Tab);
            QCOMPARE(form->Grid->item(7, 1)->text(), QStringLiteral("Murature"));
            QVERIFY(form->modified());
            // Another level: the grid is stored first.
            form->LevelButtons[0]->click();
            QCOMPARE(form->windowTitle(), QStringLiteral("Lista Corpi d'opera"));
            QCOMPARE(form->Grid->item(6, 1)->text(), QString());
            TypeName(form, 0, QStringLiteral("Edificio A"));
            form->OkButton->click();
        });
        QVERIFY(ShowCategoryLists(1, QStringLiteral("elencoP/categorie.html"), 1));
        QVERIFY(QFile::exists(folder.path(QStringLiteral("Lista.cat"))));
        QVERIFY(dialogs.shown.isEmpty());

        // Emptied so that the second window can get its names only from Lista.cat. They include
        // the level 1 names, which were typed before the level was changed and so had to survive
        // the change.
        ClearCategoryNames();
        OnModal<TForm13>([](TForm13* form) {
            QCOMPARE(form->shownLevel(), 0);
            QCOMPARE(form->Grid->item(0, 1)->text(), QStringLiteral("Edificio A"));
            form->LevelButtons[1]->click();
            QCOMPARE(form->Grid->item(6, 1)->text(), QStringLiteral("Murature"));
            QCOMPARE(form->Grid->item(7, 1)->text(), QStringLiteral("Murature"));
            // Showing another level is not a change in itself, so Cancel closes without a
            // question.
            QVERIFY(!form->modified());
            form->CancelButton->click();
        });
        QVERIFY(!ShowCategoryLists(1, QString(), 0));
        QVERIFY(dialogs.shown.isEmpty());  // nothing changed: no question
    }

    // Another copy of the program saved the list's names while this window showed them: "OK"
    // asks, and "No" keeps the window open with what was typed and the file as the other
    // saved it.
    void windowAsksOverNamesAnotherCopyChanged() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        PriceListFile[1] = folder.path(QStringLiteral("Lista"));
        const QString file = folder.path(QStringLiteral("Lista.cat"));
        WriteNames(file, 1, 7, QStringLiteral("Murature"));
        // Both words have eight letters, so the other copy's file differs in content but not in
        // size.
        const QByteArray others = ReadFileBytes(file).replace("Murature", "Intonaci");
        // Answers are taken in the order of the questions: this one goes to the overwrite
        // question, the one queued below to the question on closing.
        dialogs.answers << AnswerNo;
        bool stayed = false;
        OnModal<TForm13>([&](TForm13* form) {
            // Written from inside the callback, when the window already holds the old names;
            // written earlier, the new names would simply have been loaded.
            QVERIFY(WriteFileBytes(file, others));
            TypeName(form, 6, QStringLiteral("Tetti"));
            form->OkButton->click();
            // The state is noted now and checked after the call, when the window is gone.
            stayed = form->isVisible() && form->Grid->item(6, 1)->text() == QLatin1String("Tetti");
            form->CancelButton->click();
        });
        dialogs.answers << AnswerNo;  // "Salvare le modifiche": No
        QVERIFY(!ShowCategoryLists(1, QString(), 1));
        QVERIFY(stayed);
        QCOMPARE(
            dialogs.messages().value(0),
            QStringLiteral("Le categorie «%1» sono state modificate da un altro programma dopo l'apertura. "
                           "Sovrascriverle?")
                .arg(QStringLiteral("Lista.cat")));
        QCOMPARE(ReadFileBytes(file), others);
    }

    // The help page is the caller's; closing after a move keeps the place for the next opening.
    void windowOffersTheCallersHelpAndRemembersItsPlace() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        RecordedHelpPages help;
        PriceListFile[1] = folder.path(QStringLiteral("Lista"));
        WindowBounds moved;
        OnModal<TForm13>([&moved](TForm13* form) {
            QCOMPARE(form->HelpButton->text(), QStringLiteral("&Help"));
            form->HelpButton->click();
            // F1 in the grid has to lead to the same page as the button, hence two equal entries
            // below. The path arrives as the caller gave it, backslash included.
            QTest::keyClick(form->Grid, Qt::Key_F1);
            moved = MoveAndClose(form);
        });
        QVERIFY(!ShowCategoryLists(1, QStringLiteral("computo\\categorie.html"), 1));
        QCOMPARE(help.pages, QStringList(2, QStringLiteral("computo\\categorie.html")));
        WindowBounds stored;
        // The place is stored under the name "Form13", even though the window was closed without
        // saving any names.
        QVERIFY(ReadPosFile(QStringLiteral("Form13"), stored));
        QCOMPARE(stored, moved);
        QVERIFY(dialogs.shown.isEmpty());
    }

    void closingWithChangesAsks() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        PriceListFile[1] = folder.path(QStringLiteral("Lista"));
        // The first close is called off and the second drops the changes, so two questions are
        // shown and no file is written.
        dialogs.answers << AnswerCancel << AnswerNo;
        OnModal<TForm13>([](TForm13* form) {
            TypeName(form, 0, QStringLiteral("Scavi"));
            form->CancelButton->click();
            QVERIFY(form->isVisible());  // "Annulla" in the question keeps it open
            form->CancelButton->click();
        });
        QVERIFY(!ShowCategoryLists(1, QString(), 2));
        QCOMPARE(dialogs.shown.size(), 2);
        QCOMPARE(dialogs.shown[0].request.title, QStringLiteral("Categorie"));
        QCOMPARE(dialogs.shown[0].request.message, QStringLiteral("Salvare le modifiche"));
        QVERIFY(!QFile::exists(folder.path(QStringLiteral("Lista.cat"))));

        dialogs.answers << AnswerYes;
        OnModal<TForm13>([](TForm13* form) {
            TypeName(form, 0, QStringLiteral("Scavi"));
            // Rejecting the dialog asks the same question as the button. With "Yes" the names are
            // saved, and ShowCategoryLists returns true in spite of the rejection.
            form->reject();
        });
        QVERIFY(ShowCategoryLists(1, QString(), 2));
        ClearCategoryNames();
        QVERIFY(LoadCategoryNames(true, 1));
        QCOMPARE(GetCategoryName(2, 1), QStringLiteral("Scavi"));
    }

    void columnToolsOfTheWindow() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        PriceListFile[1] = folder.path(QStringLiteral("Lista"));
        // Written before the form is made, because WriteNames empties the table that the window
        // works on.
        WriteNames(folder.path(QStringLiteral("Altra.cat")), 1, 3, QStringLiteral("da altra lista"));
        // Built directly and shown without blocking, so the test can click and compare step by
        // step without a callback.
        TForm13 form(1, QString(), 1);
        form.show();
        QStringList names(600);
        names[1] = QStringLiteral("b");
        names[4] = QStringLiteral("e");
        names[8] = QStringLiteral("i");
        form.setGridNames(names);
        form.RemoveBlanksButton->click();
        QCOMPARE(form.gridNames().mid(0, 4), (QStringList{"b", "e", "i", ""}));

        // The copied column outlives the clearing of the grid. Pasting then applies the transform
        // chosen in between, which turns "b" into "B".
        form.CopyButton->click();
        form.ClearButton->click();
        QCOMPARE(LastFilledCategoryIndex(form.gridNames()), -1);
        form.TransformButtons[1]->click();
        form.PasteButton->click();
        QCOMPARE(form.gridNames().mid(0, 3), (QStringList{"B", "E", "I"}));

        dialogs.openFiles << folder.path(QStringLiteral("Altra.cat"));
        form.CopyFromButton->click();
        // Category 3 of the other file lands at index 2, still in lower case: the chosen transform
        // isn't applied when the names are brought into the grid. The list in slot 1 stays the
        // window's own.
        QCOMPARE(form.gridNames().at(2), QStringLiteral("da altra lista"));
        QCOMPARE(PriceListFile[1], folder.path(QStringLiteral("Lista")));
        QCOMPARE(dialogs.fileRequests.last().filter, QStringLiteral("Categorie|*.cat"));

        form.SaveDefaultButton->click();
        QVERIFY(dialogs.messages().last().endsWith(QStringLiteral("Categorie salvate in default")));
        QVERIFY(!form.modified());
        form.Grid->item(2, 1)->setText(QStringLiteral("cambiato"));
        form.LoadDefaultButton->click();
        // Stored through "In MAIUSCOLO" before it was saved.
        QCOMPARE(form.gridNames().at(2), QStringLiteral("DA ALTRA LISTA"));
        form.Grid->item(0, 1)->setText(QString());
        form.done(QDialog::Rejected);  // unanswered question: stays open
        QVERIFY(form.isVisible());
    }
};

// The moc file is included at the end because the class with Q_OBJECT is defined in this source
// file and not in a header.
QUIB_TEST_MAIN(TestCategories)
#include "tst_categories.moc"
