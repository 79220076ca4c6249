// The measurement-book editor used as a user uses it: opened from the main window's
// accounting commands, a row typed with the keyboard (a code, a formula, a measure date),
// "Ok", the book opened again; the guard on a row printed in the register as a typed text is
// committed; the main window's other book commands.
#include "accounting/book_editing.h"
#include "accounting/book_files.h"
#include "accounting/hooks.h"
#include "estimating/book_rows.h"
#include "accounting/ui/book_editor_window.h"
#include "accounting/economy_list_build.h"
#include "accounting/ui/economy_fortnight_window.h"
#include "economy_build_fixture.h"
#include "book_editor_driving.h"
#include "book_fixture.h"
#include "core/dates.h"
#include "core/dialogs.h"
#include "core/ui/date_calculator_window.h"
#include "core/ui/question_dialog.h"
#include "core/documents.h"
#include "core/last_session.h"
#include "app/main_commands.h"
#include "core/paths.h"
#include "core/rounding.h"
#include "core/rounding_editor.h"
#include "core/settings.h"
#include "core/text.h"
#include "app/main_window.h"
#include "estimating/bill_document.h"
#include "estimating/document_dialogs.h"
#include "estimating/row_clipboard.h"
#include "estimating/row_grid_model.h"
#include "estimating/ui/bill_editor_window.h"
#include "estimating/ui/row_grid_view.h"
#include "support/file_bytes.h"
#include "estimating/row_file.h"
#include "estimating/row_grid_editing.h"
#include "pricelists/article_lookup.h"
#include "pricelists/article_selection.h"
#include "support/dialog_checks.h"
#include "support/row_grid_driving.h"
#include "support/scripted_dialogs.h"
#include "prints/ui/accounting_print_chooser.h"
#include "support/dialog_checks.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLocale>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

using namespace quib;
using namespace quib::test;

namespace {

QString Cell(int row, int column) { return BookGrid().cell(row, column); }

}  // namespace

class TestBookEditorWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<TempProgramFolder> folder_;
    std::unique_ptr<ScriptedDialogs> dialogs_;
    std::unique_ptr<TForm1> window_;
    QString book_;

    // "Visualizza" on the fixture book, with checks on the editor and its grid as it shows.
    void viewFixtureBook(const std::function<void(TForm25*, RowGridView*)>& checks) {
        BookFile = StripExt(book_);
        bool seen = false;
        OnBookEditor([&](TForm25* w) {
            seen = true;
            checks(w, w->Grid);
        });
        window_->RunCommand(Action::ViewBook);
        QVERIFY(seen);
    }

private slots:
    void init() {
        ResetProgramState();
        ResetBookEditorState();
        folder_ = std::make_unique<TempProgramFolder>();
        dialogs_ = std::make_unique<ScriptedDialogs>();
        window_ = std::make_unique<TForm1>(folder_->path(), QStringList{});
        Settings.AllJobsInWorkingFolder = false;
        Settings.BlankThousandsSep = false;
        Settings.UseLocalRounding = true;
        Settings.PrintArticleCode = 0;
        Settings.MaxDescriptionChars = 100;
        ShowFullDescription = false;
        BookAutoColumnWidths = false;
        book_ = WriteFixtureBook(folder_->path(QStringLiteral("Lavori/Scuola")));
        CreateForm25(window_.get());
        CreateForm11(window_.get());
    }
    void cleanup() {
        DestroyForm11();
        DestroyForm25();
        window_.reset();
        dialogs_.reset();
        folder_.reset();
    }

    // "S&tampe ...": the book is saved first, the chooser prints from its files, and the editor
    // shows the book again afterwards.
    void printsFromTheSavedBook() {
        InstallAccountingChooserWindows(window_.get());
        dialogs_->openFiles.enqueue(book_);
        int rowsInFile = 0;
        QString chooserCaption;
        OnBookEditor([&](TForm25* w) {
            ClickCell(w->Grid, 8, BookColFirstCode);
            TypeAndEnter(w->Grid, QStringLiteral("102"));
            QVERIFY(w->windowTitle().endsWith(ModifiedTag(true)));
            WhenModal<TForm48>([&](TForm48* chooser) {
                chooserCaption = chooser->windowTitle();
                RowList rows;
                RowFileHeader header;
                LoadRowFile(book_, rows, true, header);
                rowsInFile = CountRows(rows);
                chooser->CloseButton->click();
            });
            w->MenuItem(QStringLiteral("S&tampe ..."))->trigger();
            QVERIFY(!w->windowTitle().endsWith(ModifiedTag(true)));
            QCOMPARE(Cell(8, BookColLastCode), QStringLiteral("A.02"));
        });
        window_->RunCommand(Action::OpenBook);
        SetAccountingChooserWindow(nullptr);
        SetSalChoiceWindow(nullptr);
        QCOMPARE(chooserCaption, QStringLiteral("Stampa - ") + DisplayFileName(StripExt(book_)));
        QCOMPARE(rowsInFile, 8);
    }

    // The first half of August 2024 saved as its list window saves it; F6, the summary and the
    // total from the "&Inserisci" menu on blank rows, the half month chosen in its window,
    // "&Salva"; F6 again shows the rows from the file.
    void economyRowsFromTheMenu() {
        BookFile = StripExt(book_);
        TextGrid listGrid, listTotals;
        const EconomyList list = AugustBuildList();
        TimeMaterialsTotal = BuildEconomyList(list, listGrid, listTotals, nullptr).Texts[SumTotal];
        EconomyListInHand = list;
        QVERIFY(SaveEconomyList());
        FreeEconomyDayLists();
        const auto chooseAugust = [](TFormLeggimmaa* c) {
            c->Tabs->setCurrentIndex(0);
            c->MonthGroup->button(7)->click();
            c->YearBox->setValue(2024);
            c->FirstHalfButton->click();
            QTest::mouseClick(c->OkButton, Qt::LeftButton);
        };
        const QString summary = QStringLiteral("Lavoro in Economia - Lista N.  dal 01/08/2024  al 15/08/2024");
        bool seen = false;
        OnBookEditor([&](TForm25* w) {
            seen = true;
            ClickCell(w->Grid, 8, BookColFirstCode);
            WhenModalThenClose<TFormLeggimmaa>(chooseAugust);
            QVERIFY(TriggerAction(w, QStringLiteral("Riepilogo Lav. in Econ.")));
            QCOMPARE(Cell(8, BookColComment), summary);
            QCOMPARE(Cell(8, BookColAmount), QStringLiteral("732,00"));
            QCOMPARE(Cell(9, BookColAmount), QStringLiteral("341,60"));
            QCOMPARE(Cell(10, BookColAmount), QStringLiteral("366,00"));
            QCOMPARE(Cell(11, BookColAmount), QStringLiteral("450,00"));
            QVERIFY(w->windowTitle().endsWith(ModifiedTag(true)));
            ClickCell(w->Grid, 12, BookColFirstCode);
            WhenModalThenClose<TFormLeggimmaa>(chooseAugust);
            QVERIFY(TriggerAction(w, QStringLiteral("Totale Lav. in Economia")));
            QCOMPARE(Cell(12, BookColComment), QStringLiteral("Lavori in economia dal 01/08/2024  al 15/08/2024"));
            QCOMPARE(Cell(12, BookColAmount), QStringLiteral("1.889,60"));
            QVERIFY(TriggerAction(w, QStringLiteral("&Salva")));
            QVERIFY(!w->windowTitle().endsWith(ModifiedTag(true)));
            QTest::mouseClick(w->CancelButton, Qt::LeftButton);
        });
        window_->RunCommand(Action::ViewBook);
        QVERIFY(seen);
        QVERIFY2(dialogs_->shown.isEmpty(), qPrintable(dialogs_->messages().join(QStringLiteral(" | "))));
        bool reopened = false;
        OnBookEditor([&](TForm25* w) {
            reopened = true;
            QCOMPARE(BookGrid().lastFilledRow(), 12);
            QCOMPARE(Cell(8, BookColComment), summary);
            QCOMPARE(Cell(8, BookColNum), QStringLiteral("24,00"));
            QCOMPARE(Cell(11, BookColNum), QStringLiteral("3,75"));
            QCOMPARE(Cell(11, BookColMeasureDate), QStringLiteral("15/08/2024"));
            QCOMPARE(Cell(12, BookColAmount), QStringLiteral("1.889,60"));
            QCOMPARE(Cell(12, BookColRegisterDate), QStringLiteral("15/08/2024"));
            QTest::mouseClick(w->CancelButton, Qt::LeftButton);
        });
        window_->RunCommand(Action::ViewBook);
        QVERIFY(reopened);
    }

    // "Apri e Visualizza" on the fixture book: a row typed with a code, a formula and a measure
    // date; "Ok" saves and closes; "Visualizza" shows it again from the row file.
    void openTypeOkAndReopen() {
        QVERIFY(FindMainCommand(Action::OpenBook)->built);
        dialogs_->openFiles.enqueue(book_);
        bool seen = false;
        OnBookEditor([&](TForm25* w) {
            seen = true;
            RowGridView* grid = w->Grid;
            QCOMPARE(w->windowTitle(), QStringLiteral("Libretto delle Misure - ") + DisplayFileName(StripExt(book_)));
            QCOMPARE(BookGrid().lastFilledRow(), 7);
            QCOMPARE(w->BillTotal->text(), CurrencyPrefix() + FormatNumber(12, false, FixtureBookTotal));
            QCOMPARE(w->PriceListBox->text(), QStringLiteral("# ") + DisplayFileName(BookPriceListPath));

            ClickCell(grid, 8, BookColFirstCode);
            TypeAndEnter(grid, QStringLiteral("102"));
            QCOMPARE(Cell(8, BookColLastCode), QStringLiteral("A.02"));
            QCOMPARE(Cell(8, BookColPrice), QStringLiteral("85,00"));
            QCOMPARE(Cell(8, BookColDescription), QStringLiteral("Muratura in mattoni pieni"));
            QVERIFY(w->windowTitle().endsWith(ModifiedTag(true)));
            CheckCurrentCell(grid, 8, BookColComment);
            PressEnter(grid);
            TypeAndEnter(grid, QStringLiteral("2"));
            TypeAndEnter(grid, QStringLiteral("3*2"));
            QCOMPARE(Cell(8, BookColLength), QStringLiteral("3*2"));
            QCOMPARE(Cell(8, BookColQuantity), QStringLiteral("12,00"));
            QCOMPARE(Cell(8, BookColAmount), QStringLiteral("1.020,00"));
            PressEnter(grid);
            PressEnter(grid);
            CheckCurrentCell(grid, 8, BookColMeasureDate);
            TypeAndEnter(grid, QStringLiteral("5/3/24"));
            QCOMPARE(Cell(8, BookColMeasureDate), QStringLiteral("05/03/2024"));
            QCOMPARE(Cell(8, BookColRegisterDate), QStringLiteral("05/03/2024"));
            CheckCurrentCell(grid, 8, BookColRegisterDate);
            // From the register date to the next row's code, which takes the codes above.
            PressEnter(grid);
            CheckCurrentCell(grid, 9, BookColFirstCode);
            QCOMPARE(Cell(9, BookColFirstCode), QStringLiteral("102"));
            QCOMPARE(w->BillTotal->text(), CurrencyPrefix() + FormatNumber(12, false, FixtureBookTotal + 1020));

            QTest::mouseClick(w->OkButton, Qt::LeftButton);
            QVERIFY(!w->isVisible());
        });
        window_->RunCommand(Action::OpenBook);
        QVERIFY(seen);
        QCOMPARE(dialogs_->fileRequests.first().title, QStringLiteral("Libretto da aprire"));
        QVERIFY2(dialogs_->messages().isEmpty(), qPrintable(dialogs_->messages().join('\n')));
        QCOMPARE(BookFile, StripExt(book_));

        // The ".L6d" holds the typed row; the prefilled row left untouched is not a row.
        RowList rows;
        RowFileHeader header;
        QCOMPARE(LoadRowFile(book_, rows, true, header), RowFileStatus::Loaded);
        QCOMPARE(CountRows(rows), 8);
        const RowNode& typed = *std::next(rows.begin(), 7);
        QCOMPARE(typed.Code, 102);
        QCOMPARE(GetRowNumberText(typed), QStringLiteral("2,00"));
        QCOMPARE(GetRowLengthText(typed), QStringLiteral("3*2"));
        QCOMPARE(typed.FactorIsFormula[1], std::uint8_t(1));
        QCOMPARE(typed.MeasureDate, FixtureDate(5, 3, 2024));
        QCOMPARE(typed.RegisterDate, FixtureDate(5, 3, 2024));
        QCOMPARE(typed.Price, 85.0);

        // "Visualizza" (F6) on the current book shows the rows of the file.
        bool reopened = false;
        OnBookEditor([&reopened](TForm25* w) {
            reopened = true;
            QCOMPARE(BookGrid().lastFilledRow(), 8);
            QCOMPARE(Cell(8, BookColLength), QStringLiteral("3*2"));
            QCOMPARE(Cell(8, BookColMeasureDate), QStringLiteral("05/03/2024"));
            QCOMPARE(Cell(8, BookColAmount), QStringLiteral("1.020,00"));
            QVERIFY(!w->windowTitle().endsWith(ModifiedTag(true)));
            QTest::mouseClick(w->CancelButton, Qt::LeftButton);
            QVERIFY(!w->isVisible());
        });
        window_->RunCommand(Action::ViewBook);
        QVERIFY(reopened);
        QVERIFY(dialogs_->shown.isEmpty());  // closed unchanged: no question
    }

    // "99" in the book's code column names no article: the search opens on it (the numeric
    // codes that begin with it), and left without a choice the user is told; the row measured
    // 2 x 3 at no price is saved and named.
    void codeThatNamesNoArticle() {
        QList<ArticleSelectionRequest> searches;
        SetArticleSelector([&searches](const ArticleSelectionRequest& request) {
            searches << request;
            return false;
        });
        dialogs_->openFiles.enqueue(book_);
        bool seen = false;
        OnBookEditor([&](TForm25* w) {
            seen = true;
            ClickCell(w->Grid, 8, BookColFirstCode);
            TypeAndEnter(w->Grid, QStringLiteral("99"));
            QCOMPARE(searches.size(), 1);
            QCOMPARE(searches[0].text, QStringLiteral("99"));
            QCOMPARE(searches[0].searchKind, int(SearchNumericCode));
            QCOMPARE(dialogs_->messages(),
                     QStringList{ErrorText(QStringLiteral("Articolo 99 non trovato nell'elenco prezzi"))});
            QCOMPARE(Cell(8, BookColFirstCode), QStringLiteral("99"));
            PressEnter(w->Grid);
            TypeAndEnter(w->Grid, QStringLiteral("2"));
            TypeAndEnter(w->Grid, QStringLiteral("3"));
            QCOMPARE(Cell(8, BookColQuantity), QStringLiteral("6,00"));
            w->MenuItem(QStringLiteral("&Salva"))->trigger();
            QCOMPARE(dialogs_->messages().size(), 2);
            QCOMPARE(dialogs_->messages().last(), QStringLiteral("ATTENZIONE: Righe senza articolo: 8"));
        });
        window_->RunCommand(Action::OpenBook);
        SetArticleSelector({});
        QVERIFY(seen);
        RowList rows;
        RowFileHeader header;
        QCOMPARE(LoadRowFile(book_, rows, true, header), RowFileStatus::Loaded);
        QCOMPARE(CountRows(rows), 8);
        QCOMPARE(rows.back().Code, 99);
        QCOMPARE(rows.back().Quantity, 6.0);
    }

    // The fixture book cut inside its fourth row: the title says so; "Salva con Nome" and
    // "Stampa Tabella" ask first ("No": nothing more), "S&tampe ..." goes to the prints without
    // trying a save, and the book's file stays as it was.
    void bookReadInPart() {
        {
            QFile cut(book_);
            QVERIFY(cut.resize(4 * RowFileRecordSize + 300));
        }
        const QByteArray before = ReadFileBytes(book_);
        const QString question = QStringLiteral(
            "Il libretto delle misure è stato letto solo in parte (3 righe su un file danneggiato): continuare?");
        bool chooserShown = false;
        SetAccountingChooserWindow([&chooserShown] { chooserShown = true; });
        dialogs_->openFiles.enqueue(book_);
        bool seen = false;
        OnBookEditor([&](TForm25* w) {
            seen = true;
            QCOMPARE(w->windowTitle(), QStringLiteral("Libretto delle Misure - ") + DisplayFileName(StripExt(book_)) +
                                           QStringLiteral(" (letto in parte: 3 righe)"));
            QCOMPARE(BookGrid().lastFilledRow(), 3);
            for (const char* command : {"Salva con &Nome", "Stampa Tabella"}) {
                dialogs_->clear();
                dialogs_->answers.enqueue(AnswerNo);
                w->MenuItem(QString::fromLatin1(command))->trigger();
                QCOMPARE(dialogs_->messages(), QStringList{question});
                QVERIFY(dialogs_->fileRequests.isEmpty());
            }
            dialogs_->clear();
            w->MenuItem(QStringLiteral("S&tampe ..."))->trigger();
            QVERIFY(chooserShown);
            // The chooser reads the file again, which says what it could not read; each print
            // then asks (tests/printing).
            QCOMPARE(dialogs_->messages(),
                     QStringList{ErrorText(QStringLiteral("Impossibile leggere il file ") + book_ +
                                           QStringLiteral("\nIl documento non verrà salvato su questo file"))});
        });
        window_->RunCommand(Action::OpenBook);
        SetAccountingChooserWindow(nullptr);
        QVERIFY(seen);
        QCOMPARE(ReadFileBytes(book_), before);
    }

    // "32/13/2024" typed into "data Misura", another cell clicked, "Salva": the message names
    // the row, the column and the text, the cursor goes back to the date, the file stays.
    void badDateTypedStopsTheSaveAtItsCell() {
        const QByteArray before = ReadFileBytes(book_);
        viewFixtureBook([&](TForm25* w, RowGridView* grid) {
            ClickCell(grid, 3, BookColMeasureDate);
            TypeInCell(grid, QStringLiteral("32/13/2024"));
            ClickCell(grid, 6, BookColComment);
            QVERIFY(!OpenCellEditor(grid));
            CheckCurrentCell(grid, 6, BookColComment);
            w->MenuItem(QStringLiteral("&Salva"))->trigger();
            QCOMPARE(dialogs_->messages(),
                     QStringList{ErrorText(QStringLiteral("Riga 3, data Misura: \"32/13/2024\" non è una data: "
                                                          "il libretto non è stato salvato"))});
            CheckCurrentCell(grid, 3, BookColMeasureDate);
            QCOMPARE(ReadFileBytes(book_), before);
            QVERIFY(w->windowTitle().endsWith(ModifiedTag(true)));
            // Mended where the cursor stands, it saves.
            TypeAndEnter(grid, QStringLiteral("13/3/2024"));
            dialogs_->clear();
            w->MenuItem(QStringLiteral("&Salva"))->trigger();
            QCOMPARE(dialogs_->messages(), QStringList());
            QVERIFY(ReadFileBytes(book_) != before);
        });
        RowList rows;
        RowFileHeader header;
        QVERIFY(LoadRowFile(book_, rows, true, header) == RowFileStatus::Loaded);
        QCOMPARE(std::next(rows.begin(), 2)->MeasureDate, FixtureDate(13, 3, 2024));
    }

    // "18,40x" typed into a row's "Lunghezza": the row's message, the text kept for mending,
    // the row's quantity and the book's total as they were; "Salva" names the cell and writes
    // nothing; mended, the row follows it.
    void strayOperatorInAFactorIsRefused() {
        const QByteArray before = ReadFileBytes(book_);
        viewFixtureBook([&](TForm25* w, RowGridView* grid) {
            const QString total = CurrencyPrefix() + FormatNumber(12, false, FixtureBookTotal);
            QCOMPARE(w->BillTotal->text(), total);
            ClickCell(grid, 2, BookColLength);
            TypeAndEnter(grid, QStringLiteral("18,40x"));
            QCOMPARE(dialogs_->messages(),
                     QStringList{ErrorText(QStringLiteral("Dati numerici errati: nella riga attiva"))});
            QCOMPARE(Cell(2, BookColLength), QStringLiteral("18,40x"));
            QCOMPARE(Cell(2, BookColQuantity), QStringLiteral("10,50"));  // 2 x 3,5 x 1,5
            QCOMPARE(Cell(2, BookColAmount), QStringLiteral("131,25"));
            QCOMPARE(w->BillTotal->text(), total);
            dialogs_->clear();
            w->MenuItem(QStringLiteral("&Salva"))->trigger();
            QCOMPARE(
                dialogs_->messages(),
                QStringList{ErrorText(QStringLiteral("Riga 2, Lunghezza: \"18,40x\" non è un numero né una "
                                                     "formula: il libretto non è stato salvato"))});
            CheckCurrentCell(grid, 2, BookColLength);
            QCOMPARE(ReadFileBytes(book_), before);
            dialogs_->clear();
            TypeAndEnter(grid, QStringLiteral("18,40"));
            QCOMPARE(Cell(2, BookColQuantity), QStringLiteral("55,20"));  // 2 x 18,40 x 1,5
            QCOMPARE(Cell(2, BookColAmount), QStringLiteral("690,00"));
            QCOMPARE(w->BillTotal->text(),
                     CurrencyPrefix() + FormatNumber(12, false, FixtureBookTotal - 131.25 + 690));
            QVERIFY(dialogs_->messages().isEmpty());
        });
    }

    // A figure beyond 999.999.999,99 typed into the current row (a price, a factor, or a
    // factor whose row's amount goes beyond), "Salva" with the cell still open or after Enter:
    // each save tried says one message naming the cell and writes nothing; the totals,
    // recomputed on every move and as the editor closes, do not say it again.
    void figureBeyondTheCentSaidOncePerSave_data() {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("enter");
        QTest::addColumn<QString>("named");  // the cell as the message names it
        const QString price = QStringLiteral("Prezzo: \"%1\"");
        const QString length = QStringLiteral("Lunghezza: \"%1\"");
        // 2 x 100.000.000 x 1,5 = 300.000.000 at 12,50 each.
        const QString amount = QStringLiteral("Importo: \"3.750.000.000,00\"");
        QTest::newRow("price, Salva") << int(BookColPrice) << "2000000000" << false << price.arg("2000000000");
        QTest::newRow("price, Enter, Salva")
            << int(BookColPrice) << "2000000000" << true << price.arg("2.000.000.000,00");
        QTest::newRow("factor, Salva") << int(BookColLength) << "2000000000" << false << length.arg("2000000000");
        QTest::newRow("amount, Salva") << int(BookColLength) << "100000000" << false << amount;
    }
    void figureBeyondTheCentSaidOncePerSave() {
        QFETCH(int, column);
        QFETCH(QString, typed);
        QFETCH(bool, enter);
        QFETCH(QString, named);
        const QString cell = QStringLiteral("Riga 2, ") + named +
                             QStringLiteral(" supera 999.999.999,99, il numero più grande accettato: ");
        const QStringList refused{ErrorText(cell + QStringLiteral("il libretto non è stato salvato"))};
        const QByteArray before = ReadFileBytes(book_);
        viewFixtureBook([&](TForm25* w, RowGridView* grid) {
            ClickCell(grid, 2, column);
            if (enter) {
                TypeAndEnter(grid, typed);
                QCOMPARE(dialogs_->messages(), QStringList{ErrorText(cell + QStringLiteral("la riga resta com'era"))});
            } else {
                TypeInCell(grid, typed);
            }
            dialogs_->clear();
            w->MenuItem(QStringLiteral("&Salva"))->trigger();
            QCOMPARE(dialogs_->messages(), refused);
            QCOMPARE(ReadFileBytes(book_), before);
            // Moves recompute the totals: nothing more is said.
            dialogs_->clear();
            ClickCell(grid, 6, BookColComment);
            ClickCell(grid, 2, BookColComment);
            QCOMPARE(dialogs_->messages(), QStringList());
            // Each save tried says it once.
            w->MenuItem(QStringLiteral("&Salva"))->trigger();
            QCOMPARE(dialogs_->messages(), refused);
            dialogs_->clear();
            dialogs_->answers.enqueue(AnswerNo);
            QTest::mouseClick(w->CancelButton, Qt::LeftButton);
            QVERIFY(!w->isVisible());
        });
        QCOMPARE(dialogs_->messages(), QStringList{QStringLiteral("Salvare le modifiche")});
        QCOMPARE(ReadFileBytes(book_), before);
    }

    // Two spreadsheet cells or two lines pasted into a row's "Lunghezza" (clipboard and Ctrl+V
    // in the cell's editor), another cell clicked: refused as "18,40x" is, the text kept, the
    // row's figures and the book's total as they were.
    void twoNumbersPastedIntoACell_data() {
        QTest::addColumn<QString>("clip");
        QTest::addColumn<QString>("shown");
        QTest::newRow("two cells") << "18\t12" << "18 12";
        QTest::newRow("two lines, CR LF") << "18\r\n12" << "18  12";
        QTest::newRow("two lines") << "5\n3" << "5 3";
    }
    void twoNumbersPastedIntoACell() {
        QFETCH(QString, clip);
        QFETCH(QString, shown);
        viewFixtureBook([&](TForm25* w, RowGridView* grid) {
            const QString total = CurrencyPrefix() + FormatNumber(12, false, FixtureBookTotal);
            ClickCell(grid, 2, BookColLength);
            QTest::keyClick(grid, Qt::Key_F2);
            QLineEdit* editor = OpenCellEditor(grid);
            QVERIFY(editor);
            editor->selectAll();
            QGuiApplication::clipboard()->setText(clip);
            QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
            ClickCell(grid, 6, BookColComment);
            QCOMPARE(dialogs_->messages(),
                     QStringList{ErrorText(QStringLiteral("Dati numerici errati: nella riga attiva"))});
            QCOMPARE(Cell(2, BookColLength), clip);
            QCOMPARE(Cell(2, BookColQuantity), QStringLiteral("10,50"));  // 2 x 3,5 x 1,5
            QCOMPARE(Cell(2, BookColAmount), QStringLiteral("131,25"));
            QCOMPARE(w->BillTotal->text(), total);
            // Shown on one line, the break as a blank.
            const QModelIndex index = grid->gridModel()->indexOf(2, BookColLength);
            QCOMPARE(static_cast<RowGridDelegate*>(grid->itemDelegate())->displayText(index.data(), QLocale()), shown);
        });
    }

    // The book shares the bill's grid: a code naming no article left with a click is said.
    void unknownCodeLeftWithAClick() {
        QList<ArticleSelectionRequest> searches;
        SetArticleSelector([&searches](const ArticleSelectionRequest& request) {
            searches << request;
            return false;
        });
        viewFixtureBook([&](TForm25*, RowGridView* grid) {
            ClickCell(grid, 8, BookColFirstCode);
            TypeInCell(grid, QStringLiteral("99"));
            ClickCell(grid, 6, BookColComment);
            QCOMPARE(dialogs_->messages(),
                     QStringList{ErrorText(QStringLiteral("Articolo 99 non trovato nell'elenco prezzi"))});
            QCOMPARE(Cell(8, BookColFirstCode), QStringLiteral("99"));
        });
        SetArticleSelector({});
        QVERIFY(searches.isEmpty());
    }

    // 300 characters typed into "Commento", another cell clicked: the message, then the text
    // back in its cell's editor to be shortened; a command waits for it; Esc gives back the
    // old comment.
    void overlongCommentKeptForMending() {
        const QByteArray before = ReadFileBytes(book_);
        viewFixtureBook([&](TForm25* w, RowGridView* grid) {
            const QString text = QString(QStringLiteral("Scavo a sezione obbligata ")).repeated(12).left(300);
            ClickCell(grid, 2, BookColComment);
            TypeInCell(grid, text);
            ClickCell(grid, 6, BookColQuantity);
            QTRY_VERIFY(OpenCellEditor(grid));
            QCOMPARE(dialogs_->messages(), QStringList{ErrorText(TextTooLongMessage(255))});
            QCOMPARE(OpenCellEditor(grid)->text(), text);
            CheckCurrentCell(grid, 2, BookColComment);
            QCOMPARE(Cell(2, BookColComment), QStringLiteral("Fondazioni"));
            // "Salva" sees the text first: the same message, the text still there, no save.
            w->MenuItem(QStringLiteral("&Salva"))->trigger();
            QCOMPARE(dialogs_->messages().size(), 2);
            QVERIFY(OpenCellEditor(grid));
            QCOMPARE(OpenCellEditor(grid)->text(), text);
            QCOMPARE(ReadFileBytes(book_), before);
            QTest::keyClick(OpenCellEditor(grid), Qt::Key_Escape);
            QVERIFY(!OpenCellEditor(grid));
            QCOMPARE(Cell(2, BookColComment), QStringLiteral("Fondazioni"));
            QVERIFY(w->isVisible());
            // Shortened, it goes in.
            ClickCell(grid, 2, BookColComment);
            TypeInCell(grid, text.left(200));
            ClickCell(grid, 6, BookColQuantity);
            QCoreApplication::processEvents();
            QVERIFY(!OpenCellEditor(grid));
            QCOMPARE(Cell(2, BookColComment), text.left(200));
            QCOMPARE(dialogs_->messages().size(), 2);
        });
    }

    // Keys on a row printed in the register, typed at a user's pace into the real windows:
    // each key goes to the widget that has the focus when it comes, whatever opened in between.
    // Typing asks nothing; the text is asked about when it is committed (Enter, Tab, a click
    // on another cell, the close box, Delete then Enter), naming the cell and the new text; the question
    // opens on "No", so an Enter meant for the grid keeps the registered row; "Si" takes the
    // text. Esc and the arrows ask nothing and change nothing.
    void printedRowGuardedAsTheTextIsCommitted_data() {
        QTest::addColumn<QString>("typed");  // "D": Delete on the cell
        QTest::addColumn<QString>("commit");  // "Enter", "Tab", "click", "Esc"
        QTest::addColumn<QList<int>>("answerKeys");  // sent to the question once it shows
        QTest::addColumn<QString>("asked");  // the question's first line; empty: none asked
        QTest::addColumn<QString>("length");
        QTest::addColumn<QString>("amount");
        const QList<int> enter{Qt::Key_Return};
        const QList<int> yes{Qt::Key_Backtab, Qt::Key_Return};  // from "No" back to "Si"
        const QString to150 = QStringLiteral(R"(Riga 4, Lunghezza: da "3" a "150")");
        // 10 x 150 = 1.500 at 85,00: 127.500,00; the row as printed: 10 x 3 at 85,00.
        const QString kept = QStringLiteral("2.550,00"), changed = QStringLiteral("127.500,00");
        QTest::newRow("Enter, Enter: No") << "150" << "Enter" << enter << to150 << "3" << kept;
        QTest::newRow("Enter, Si") << "150" << "Enter" << yes << to150 << "150,00" << changed;
        QTest::newRow("Tab, Enter: No") << "150" << "Tab" << enter << to150 << "3" << kept;
        QTest::newRow("Tab, Si") << "150" << "Tab" << yes << to150 << "150,00" << changed;
        QTest::newRow("click, Enter: No") << "150" << "click" << enter << to150 << "3" << kept;
        QTest::newRow("click, Si") << "150" << "click" << yes << to150 << "150" << changed;
        QTest::newRow("close box, Enter: No") << "150" << "close" << enter << to150 << "3" << kept;
        QTest::newRow("Esc") << "150" << "Esc" << QList<int>{} << QString() << "3" << kept;
        QTest::newRow("Delete, Enter: No") << "D" << "Enter" << enter
                                           << QStringLiteral(R"(Riga 4, Lunghezza: da "3" a "")") << "3" << kept;
        QTest::newRow("Delete, Esc") << "D" << "Esc" << QList<int>{} << QString() << "3" << kept;
    }
    void printedRowGuardedAsTheTextIsCommitted() {
        QFETCH(QString, typed);
        QFETCH(QString, commit);
        QFETCH(QList<int>, answerKeys);
        QFETCH(QString, asked);
        QFETCH(QString, length);
        QFETCH(QString, amount);
        const QString kept = QStringLiteral("2.550,00");
        const QString guard = QStringLiteral("Riga già stampata nel Registro di contabilità. Confermi modifica");
        const QByteArray before = ReadFileBytes(book_);
        viewFixtureBook([&](TForm25* w, RowGridView* grid) {
            WidgetDialogHandler windows;
            DialogHandler* scripted = CurrentDialogHandler();
            InstallDialogHandler(&windows);
            struct Restore {
                DialogHandler* handler;
                ~Restore() { InstallDialogHandler(handler); }
            } restore{scripted};
            ClickCell(grid, FixturePrintedRow, BookColLength);
            QCOMPARE(Cell(FixturePrintedRow, BookColLength), QStringLiteral("3"));
            // Moving about the row asks nothing.
            for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Down, Qt::Key_Up, Qt::Key_Right, Qt::Key_Left})
                QTest::keyClick(grid, key);
            QVERIFY(!QApplication::activeModalWidget() || QApplication::activeModalWidget() == w);
            CheckCurrentCell(grid, FixturePrintedRow, BookColLength);

            QList<int> keys;
            if (typed == QLatin1String("D"))
                keys << Qt::Key_Delete;
            else
                for (QChar c : typed) keys << c.unicode();
            if (commit == QLatin1String("Enter")) keys << Qt::Key_Return;
            if (commit == QLatin1String("Tab")) keys << Qt::Key_Tab;
            if (commit == QLatin1String("Esc")) keys << Qt::Key_Escape;
            // The question is answered once every key typed before it has come: a key typed
            // later would have been its answer.
            int sent = 0;
            QStringList questions;
            bool answered = false;
            std::function<void()> answer = [&] {
                auto* question = qobject_cast<TForm40*>(QApplication::activeModalWidget());
                if (!question || !question->isVisible() || sent < keys.size()) {
                    if (!answered) QTimer::singleShot(10, answer);
                    return;
                }
                answered = true;
                questions << question->Label1->text();
                question->activateWindow();
                QVERIFY(QTest::qWaitForWindowActive(question));
                QTRY_VERIFY(question->Button2_no->hasFocus());
                for (int key : answerKeys) QTest::keyClick(question->focusWidget(), Qt::Key(key));
                if (question->isVisible()) question->done(QDialog::Rejected);
            };
            if (!asked.isEmpty()) QTimer::singleShot(10, answer);
            for (int key : keys) {
                QTimer::singleShot(20 * (sent + 1), [&, key] {
                    ++sent;
                    // The keyboard types into the window on top: the question once it opens.
                    QWidget* window = QApplication::activeModalWidget();
                    QWidget* target = window && window->focusWidget() ? window->focusWidget() : window;
                    QVERIFY(target);
                    QTest::keyClick(target, Qt::Key(key));
                });
            }
            QTRY_COMPARE(sent, int(keys.size()));
            if (commit == QLatin1String("click")) ClickCell(grid, 6, BookColComment);
            if (commit == QLatin1String("close")) w->close();
            QTRY_COMPARE(answered, !asked.isEmpty());
            answered = true;  // no poll left behind
            QCOMPARE(questions, asked.isEmpty() ? QStringList{} : QStringList{asked + QLatin1Char('\n') + guard});
            QVERIFY(!qobject_cast<TForm40*>(QApplication::activeModalWidget()));
            QVERIFY(!OpenCellEditor(grid));
            // Closed: the book as it was, asked nothing more.
            if (commit == QLatin1String("close")) {
                QVERIFY(!w->isVisible());
                QCOMPARE(ReadFileBytes(book_), before);
            }
            QCOMPARE(Cell(FixturePrintedRow, BookColLength), length);
            QCOMPARE(Cell(FixturePrintedRow, BookColAmount), amount);
            // Kept as it was, the book has nothing to save.
            if (amount == kept) QVERIFY(!w->windowTitle().endsWith(ModifiedTag(true)));
            // A row accepted once is not asked about again.
            if (amount == QLatin1String("127.500,00")) {
                ClickCell(grid, FixturePrintedRow, BookColLength);
                TypeAndEnter(grid, QStringLiteral("4"));
                QCOMPARE(Cell(FixturePrintedRow, BookColAmount), QStringLiteral("3.400,00"));
            }
        });
    }

    // Two rows of a bill copied in the bill editor and pasted into the book: saved with "Ok",
    // the book shows them again.
    void billRowsPastedIntoTheBook() {
        const QString bill = WriteFixtureJob(folder_->path(QStringLiteral("Lavori/Scuola")));
        ResetBillEditorState();
        BillFile = StripExt(bill);
        bool copied = false;
        OnModal<TForm11>([&copied](TForm11* w) {
            copied = true;
            w->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(w));
            ClickCell(w->Grid, 2, BillColComment);
            w->MenuItem(QStringLiteral("Copia in appunti"))->trigger();
            ClickCell(w->Grid, 5, BillColComment);
            w->MenuItem(QStringLiteral("Aggiungi in appunti"))->trigger();
            QTest::mouseClick(w->CancelButton, Qt::LeftButton);
            QVERIFY(!w->isVisible());
        });
        window_->RunCommand(Action::ViewBill);
        QVERIFY(copied);
        QFile clipboard(GetRowClipboardPath());
        QVERIFY(clipboard.open(QIODevice::ReadOnly));
        QCOMPARE(clipboard.readAll().count('\n'), 48);

        BookFile = StripExt(book_);
        bool pasted = false;
        OnBookEditor([&pasted](TForm25* w) {
            pasted = true;
            ClickCell(w->Grid, 8, BookColComment);
            w->MenuItem(QStringLiteral("Incolla da appunti"))->trigger();
            QCOMPARE(Cell(8, BookColFirstCode), QStringLiteral("101"));
            QCOMPARE(Cell(8, BookColLastCode), QStringLiteral("A.01"));
            QCOMPARE(Cell(8, BookColComment), QStringLiteral("Fondazioni"));
            QCOMPARE(Cell(8, BookColMeasureDate), QString());
            QCOMPARE(Cell(9, BookColLastCode), QStringLiteral("A.02"));
            QCOMPARE(Cell(9, BookColAmount), QStringLiteral("2.550,00"));
            QCOMPARE(Cell(9, BookColDescription), QStringLiteral("Muratura in mattoni pieni"));
            QVERIFY(w->windowTitle().endsWith(ModifiedTag(true)));
            QTest::mouseClick(w->OkButton, Qt::LeftButton);
            QVERIFY(!w->isVisible());
        });
        window_->RunCommand(Action::ViewBook);
        QVERIFY(pasted);

        bool reopened = false;
        OnBookEditor([&reopened](TForm25* w) {
            reopened = true;
            QCOMPARE(BookGrid().lastFilledRow(), 9);
            QCOMPARE(Cell(8, BookColNum), QStringLiteral("2"));
            QCOMPARE(Cell(8, BookColQuantity), QStringLiteral("10,50"));
            QCOMPARE(Cell(9, BookColAmount), QStringLiteral("2.550,00"));
            QTest::mouseClick(w->CancelButton, Qt::LeftButton);
        });
        window_->RunCommand(Action::ViewBook);
        QVERIFY(reopened);
        RowList rows;
        RowFileHeader header;
        QCOMPARE(LoadRowFile(book_, rows, true, header), RowFileStatus::Loaded);
        QCOMPARE(CountRows(rows), 9);
        QCOMPARE(rows.back().AlphaCode, QStringLiteral("A.02"));
        QCOMPARE(rows.back().Quantity, 30.0);
    }

    // Enter in "data Mis" moves on to "data Reg": Esc there leaves the editor open with the rows
    // as they were, no question asked; Esc in a cell being typed into takes back that cell only.
    void escapeCancelsTheCellOnly() {
        BookFile = StripExt(book_);
        bool seen = false;
        OnBookEditor([&](TForm25* w) {
            seen = true;
            RowGridView* grid = w->Grid;
            ClickCell(grid, 8, BookColMeasureDate);
            TypeAndEnter(grid, QStringLiteral("5/3/24"));
            CheckCurrentCell(grid, 8, BookColRegisterDate);
            QVERIFY(w->windowTitle().endsWith(ModifiedTag(true)));
            QTest::keyClick(grid, Qt::Key_Escape);
            QVERIFY(w->isVisible());
            CheckCurrentCell(grid, 8, BookColRegisterDate);
            TypeInCell(grid, QStringLiteral("7/3/24"));
            QTest::keyClick(OpenCellEditor(grid), Qt::Key_Escape);
            QVERIFY(w->isVisible());
            QVERIFY(!OpenCellEditor(grid));
            QCOMPARE(Cell(8, BookColMeasureDate), QStringLiteral("05/03/2024"));
            QCOMPARE(Cell(8, BookColRegisterDate), QStringLiteral("05/03/2024"));
            QCOMPARE(BookGrid().lastFilledRow(), 7);
            QVERIFY(dialogs_->shown.isEmpty());
            // Esc on another control of the window does not close it either.
            w->Pages->setCurrentIndex(1);
            w->AutoWidthBox->setFocus();
            QTest::keyClick(w->AutoWidthBox, Qt::Key_Escape);
            QVERIFY(w->isVisible());
            QVERIFY(dialogs_->shown.isEmpty());
        });
        ShowMeasurementBookEditor();
        QVERIFY(seen);
    }

    // "Cambia parametri" on a book just opened: the new rounding is a change of the book, so
    // "Annulla" asks to save it, and "Si" writes the new code into the book's header.
    void roundingChangeAskedAboutOnClose() {
        BookFile = StripExt(book_);
        RowList rows;
        RowFileHeader header;
        QCOMPARE(LoadRowFile(book_, rows, true, header), RowFileStatus::Loaded);
        QVERIFY(header.AmountCode != 10);
        SetDocumentParametersDialog([](DocumentParametersRequest& request) {
            request.thirdCode = 10;  // amounts without decimals
            return true;
        });
        bool seen = false;
        OnBookEditor([&](TForm25* w) {
            seen = true;
            QVERIFY(!w->windowTitle().endsWith(ModifiedTag(true)));
            w->Pages->setCurrentIndex(1);
            QTest::mouseClick(w->ChangeParametersButton, Qt::LeftButton);
            QCOMPARE(w->AmountRoundingBox->text(), RoundingCodeText(10));
            QVERIFY(w->windowTitle().endsWith(ModifiedTag(true)));
            dialogs_->answers.enqueue(AnswerYes);
            QTest::mouseClick(w->CancelButton, Qt::LeftButton);
            QVERIFY(!w->isVisible());
        });
        ShowMeasurementBookEditor();
        SetDocumentParametersDialog({});
        QVERIFY(seen);
        QCOMPARE(dialogs_->shown.size(), 1);
        QCOMPARE(dialogs_->shown.first().request.message, QStringLiteral("Salvare le modifiche"));
        RowList saved;
        RowFileHeader savedHeader;
        QCOMPARE(LoadRowFile(book_, saved, true, savedHeader), RowFileStatus::Loaded);
        QCOMPARE(savedHeader.AmountCode, 10);
    }

    // Column widths set by hand are kept in "LarCol25.DAT" and read at the next run.
    void columnWidthsKept() {
        BookFile = StripExt(book_);
        OnBookEditor([](TForm25* w) {
            QVERIFY(!w->FirstColumnsWidthBox->isHidden());
            w->Grid->setColumnWidth(BookColMeasureDate, 157);
            w->close();
        });
        ShowMeasurementBookEditor();
        QVERIFY(QFile::exists(folder_->path(QStringLiteral("LarCol25.DAT"))));
        DestroyForm25();
        ResetBookEditorState();
        CreateForm25(window_.get());
        int width = 0;
        OnBookEditor([&width](TForm25* w) {
            width = w->Grid->columnWidth(BookColMeasureDate);
            w->close();
        });
        ShowMeasurementBookEditor();
        QCOMPARE(width, 157);
    }

    // The headings follow the width the grid has once shown: long on a wide window, and with
    // automatic widths no long heading is cut; a narrow window brings the short ones back.
    void headingsFollowTheShownGrid() {
        BookFile = StripExt(book_);
        BookAutoColumnWidths = true;
        OnBookEditor([](TForm25* w) {
            w->resize(1100, 700);
            QTRY_VERIFY(w->Grid->viewport()->width() >= 721);
            QTRY_COMPARE(Cell(0, BookColComment), QStringLiteral("Commento alla riga"));
            QCOMPARE(Cell(0, BookColFirstCode), QStringLiteral("Cod.Numerico"));
            const QFontMetrics metrics(w->Grid->font());
            for (int c = 0; c < BookGridColumnCount; ++c)
                QVERIFY2(w->Grid->columnWidth(c) >= metrics.horizontalAdvance(Cell(0, c)),
                         qPrintable(Cell(0, c)));
            w->resize(600, 700);
            QTRY_VERIFY(w->Grid->viewport()->width() < 721);
            QTRY_COMPARE(Cell(0, BookColComment), QStringLiteral("Commento"));
            w->close();
        });
        ShowMeasurementBookEditor();
        // Opened again at its last size, the headings are right from the start.
        OnBookEditor([](TForm25* w) {
            QCOMPARE(Cell(0, BookColComment), w->Grid->viewport()->width() < 721 ? QStringLiteral("Commento")
                                                                                : QStringLiteral("Commento alla riga"));
            w->close();
        });
        ShowMeasurementBookEditor();
    }

    // "Nuovo" on an existing book tells so and opens it; "Seleziona" makes a book current
    // without the editor; a click on the status panel of the book opens it; the recent books
    // open it too.
    void otherBookCommands() {
        for (Action a : {Action::NewBook, Action::SelectBook, Action::ViewBook, Action::DeleteBook})
            QVERIFY(FindMainCommand(a)->built);
        dialogs_->openFiles.enqueue(book_);
        bool seen = false;
        OnBookEditor([&seen](TForm25* w) {
            seen = true;
            // "Calcola &Date": the date calculator from today, nothing to hand back.
            QAction* dates = w->MenuItem(QStringLiteral("Calcola &Date"));
            QVERIFY(dates && dates->isEnabled());
            QString opensOn;
            WhenModal<TFormCalcDate>([&opensOn](TFormCalcDate* calc) {
                opensOn = calc->Edit1->text();
                QVERIFY(!calc->BitBtn2->isVisible());
                QTest::mouseClick(calc->BitBtn1n, Qt::LeftButton);
            });
            dates->trigger();
            QCOMPARE(opensOn, TodayDateText());
            QTest::mouseClick(w->CancelButton, Qt::LeftButton);
        });
        window_->RunCommand(Action::NewBook);
        QVERIFY(seen);
        QCOMPARE(dialogs_->fileRequests.value(0).title, QStringLiteral("Nuovo Libretto delle Misure"));
        QCOMPARE(dialogs_->messages(), QStringList{QStringLiteral("Attenzione! Libretto delle misure esistente")});

        BookFile.clear();
        dialogs_->clear();
        dialogs_->openFiles.enqueue(folder_->path(QStringLiteral("Lavori/Scuola/Nuovo.L6d")));
        window_->RunCommand(Action::SelectBook);
        QCOMPARE(BookFile, folder_->path(QStringLiteral("Lavori/Scuola/Nuovo")));
        QCOMPARE(dialogs_->fileRequests.value(0).title, QStringLiteral("Libretto da aprire"));
        QVERIFY(dialogs_->fileRequests.value(0).allowNewFile);  // a new book's name can be typed
        QCOMPARE(dialogs_->messages(), QStringList{QStringLiteral("Attenzione! Libretto delle misure non trovato")});
        QVERIFY(!Form25->isVisible());
        QVERIFY(window_->RecentCombo(3)->isEnabled());
        QVERIFY(window_->RecentMenuItems(3).first()->isEnabled());

        // The recent book opens in the editor.
        seen = false;
        const QString book = StripExt(book_);
        OnBookEditor([&seen, book](TForm25* w) {
            seen = true;
            QVERIFY(SameFile(BookFile, book));
            QTest::mouseClick(w->CancelButton, Qt::LeftButton);
        });
        window_->OpenRecentEntry(DisplayFileName(StripExt(book_)), 3, true);
        QVERIFY(seen);
    }
};

QUIB_TEST_MAIN(TestBookEditorWindow)
#include "tst_book_editor_window.moc"
