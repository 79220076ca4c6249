// The bill editor used as a user uses it: a new bill from the main window, rows typed into
// the grid with the keyboard (a code, search words picked in the selection window, a
// formula), "Ok", the bill reopened; then "Salva con Nome" and "Archivia in ..." from the
// editor's menus and the question when the editor closes with changes.
#include "bill_editing_harness.h"
#include "core/documents.h"
#include "core/last_session.h"
#include "app/main_commands.h"
#include "core/paths.h"
#include "core/rounding.h"
#include "core/settings.h"
#include "core/text.h"
#include "core/ui/calculator_window.h"
#include "app/main_window.h"
#include "estimating/bill_document.h"
#include "estimating/row_grid_model.h"
#include "estimating/ui/bill_editor_window.h"
#include "estimating/ui/row_grid_view.h"
#include "pricelists/article_list_model.h"
#include "pricelists/article_lookup.h"
#include "pricelists/article_selection.h"
#include "pricelists/ui/article_selection_window.h"
#include "support/dialog_checks.h"
#include "support/row_grid_driving.h"
#include "support/file_bytes.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QClipboard>
#include <QComboBox>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolBar>
#include <QTest>

#include <memory>

using namespace quib;
using namespace quib::test;

namespace {

QString BillCell(int row, int column) { return BillGrid().cell(row, column); }

// Runs checks on the editor once it is shown, and closes it however the checks end.
void OnActiveEditor(std::function<void(TForm11*)> checks) {
    OnModal<TForm11>([checks](TForm11* w) {
        struct Closer {
            TForm11* w;
            ~Closer() {
                if (w->isVisible()) {
                    SetBillModified(false, true);  // no question left to answer
                    w->reject();
                }
            }
        } closer{w};
        // Keys and focus go where a user's would: to the editor's window.
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        checks(w);
    });
}

// Opens a menu of the editor's menu bar with the mouse and clicks one of its items.
void ChooseMenuItem(TForm11* w, const QString& menuTitle, const QString& caption) {
    QAction* menuAction = nullptr;
    for (QAction* a : w->Menus->actions())
        if (a->text() == menuTitle) menuAction = a;
    QVERIFY(menuAction && menuAction->menu());
    QTest::mouseClick(w->Menus, Qt::LeftButton, {}, w->Menus->actionGeometry(menuAction).center());
    QMenu* menu = menuAction->menu();
    QTRY_VERIFY(menu->isVisible());
    QAction* item = nullptr;
    for (QAction* a : menu->actions())
        if (a->text() == caption) item = a;
    QVERIFY(item && item->isEnabled());
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
}

QStringList ExtensionsNamed(const QString& folder, const QString& base) {
    QStringList out;
    for (const QString& name : QDir(folder).entryList({base + QStringLiteral(".*")}, QDir::Files))
        out << name.mid(base.size() + 1);
    return out;
}

QStringList ListExtensionsIn(const QString& folder, const QString& base) {
    QStringList out;
    for (const QString& ext : ExtensionsNamed(folder, base))
        if (QStringList{"cat", "d7s", "d7t", "e7p", "k7y"}.contains(ext)) out << ext;
    return out;
}

}  // namespace

class TestBillEditorWorkflow : public QObject {
    Q_OBJECT

    std::unique_ptr<TempProgramFolder> folder_;
    std::unique_ptr<ScriptedDialogs> dialogs_;
    std::unique_ptr<TForm1> window_;
    QString job_;
    QString reference_;

private slots:
    void init() {
        ResetProgramState();
        ResetBillEditorState();
        ResetArticleSelectionState();
        folder_ = std::make_unique<TempProgramFolder>();
        dialogs_ = std::make_unique<ScriptedDialogs>();
        window_ = std::make_unique<TForm1>(folder_->path(), QStringList{});
        Settings.AllJobsInWorkingFolder = false;
        Settings.BlankThousandsSep = false;
        Settings.UseLocalRounding = true;
        Settings.RoundBillPrices = Settings.RoundBillAmounts = Settings.RoundBillQuantities = 12;
        Settings.MaxDescriptionChars = 100;
        ShowFullDescription = false;
        BillAutoColumnWidths = false;
        job_ = folder_->path(QStringLiteral("Lavori/Scuola"));
        WriteFixtureJob(job_);
        reference_ = job_ + QStringLiteral("/Prezzari/Regionale");
        CreateForm11(window_.get());
        CreateFormSelezMan(window_.get());
    }
    void cleanup() {
        DestroyForm11();
        delete FormSelezMan;
        window_.reset();
        dialogs_.reset();
        folder_.reset();
    }

    // "Nuovo" with a new name: a row by its code, a row by search words chosen in the
    // selection window, a formula factor; "Ok" saves and closes. The row file holds exactly
    // what was typed, and the bill opens again showing it.
    void newBillTypedAndReopened() {
        LoadPriceList(reference_, 1);  // the reference list the user chose before
        const QString bill = job_ + QStringLiteral("/Nuovo.c6d");
        dialogs_->openFiles.enqueue(bill);
        bool seen = false;
        OnActiveEditor([&](TForm11* w) {
            seen = true;
            RowGridView* grid = w->Grid;
            QCOMPARE(BillGrid().lastFilledRow(), 1);
            QVERIFY(BillGrid().isRowBlank(1));

            // A code typed in the code column: the row takes the article.
            ClickCell(grid, 1, BillColFirstCode);
            TypeAndEnter(grid, QStringLiteral("101"));
            QCOMPARE(BillCell(1, BillColFirstCode), QStringLiteral("101"));
            QCOMPARE(BillCell(1, BillColLastCode), QStringLiteral("A.01"));
            QCOMPARE(BillCell(1, BillColPrice), QStringLiteral("12,50"));
            QCOMPARE(BillCell(1, BillColDescription),
                     QStringLiteral("Scavo a sezione obbligata in terreno di qualsiasi natura"));
            QCOMPARE(w->DescriptionMemo->toPlainText(),
                     QStringLiteral("Scavo a sezione obbligata in terreno di qualsiasi natura"));
            QVERIFY(w->windowTitle().endsWith(ModifiedTag(true)));
            CheckCurrentCell(grid, 1, BillColComment);

            // Enter walks the factors; a formula stays as typed, a number is written again.
            PressEnter(grid);
            CheckCurrentCell(grid, 1, BillColNum);
            TypeAndEnter(grid, QStringLiteral("2*3"));
            TypeAndEnter(grid, QStringLiteral("1,5"));
            QCOMPARE(BillCell(1, BillColNum), QStringLiteral("2*3"));
            QCOMPARE(BillCell(1, BillColLength), QStringLiteral("1,50"));
            QCOMPARE(BillCell(1, BillColQuantity), QStringLiteral("9,00"));
            QCOMPARE(BillCell(1, BillColAmount), QStringLiteral("112,50"));
            CheckCurrentCell(grid, 1, BillColWidth);
            PressEnter(grid);
            PressEnter(grid);
            // From "H/Peso" to the next row's code, which takes the codes of the row above.
            CheckCurrentCell(grid, 2, BillColFirstCode);
            QCOMPARE(BillCell(2, BillColFirstCode), QStringLiteral("101"));

            // Words in the code column: the selection window opens on them; a row is chosen.
            bool searched = false;
            OnModal<TFormSelezMan>([&searched](TFormSelezMan* s) {
                searched = true;
                struct Closer {
                    TFormSelezMan* s;
                    ~Closer() {
                        if (s->isVisible()) s->reject();
                    }
                } closer{s};
                QCOMPARE(s->SearchBox->currentText(), QStringLiteral("MURATURA"));
                QCOMPARE(s->ListedCount(), 1);
                QCOMPARE(s->model()->cellText(0, ColAlphaCode), QStringLiteral("A.02"));
                const QPoint at = s->Grid->visualRect(s->model()->index(0, ColDescription)).center();
                QTest::mouseClick(s->Grid->viewport(), Qt::LeftButton, {}, at);
                QTest::mouseDClick(s->Grid->viewport(), Qt::LeftButton, {}, at);
                QVERIFY2(!s->isVisible(), "the double click did not choose the row");
            });
            TypeAndEnter(grid, QStringLiteral("muratura"));
            QVERIFY(searched);
            QCOMPARE(BillCell(2, BillColFirstCode), QStringLiteral("102"));
            QCOMPARE(BillCell(2, BillColLastCode), QStringLiteral("A.02"));
            QCOMPARE(BillCell(2, BillColPrice), QStringLiteral("85,00"));
            QCOMPARE(BillCell(2, BillColDescription), QStringLiteral("Muratura in mattoni pieni"));
            CheckCurrentCell(grid, 2, BillColComment);
            PressEnter(grid);
            // Tab leaves a factor as Enter does, and the grid moves on by itself.
            TypeInCell(grid, QStringLiteral("10"));
            QTest::keyClick(OpenCellEditor(grid), Qt::Key_Tab);
            CheckCurrentCell(grid, 2, BillColLength);
            QCOMPARE(BillCell(2, BillColNum), QStringLiteral("10,00"));
            TypeAndEnter(grid, QStringLiteral("3"));
            QCOMPARE(BillCell(2, BillColQuantity), QStringLiteral("30,00"));
            QCOMPARE(BillCell(2, BillColAmount), QStringLiteral("2.550,00"));
            QCOMPARE(w->BillTotal->text(), QStringLiteral("euro  2.662,50"));

            QTest::mouseClick(w->OkButton, Qt::LeftButton);
            QVERIFY(!w->isVisible());
        });
        QVERIFY(FindMainCommand(Action::NewBill)->built);
        window_->RunCommand(Action::NewBill);
        QVERIFY(seen);
        QCOMPARE(dialogs_->fileRequests.first().title, QStringLiteral("Computo da aprire"));
        QVERIFY2(dialogs_->messages().isEmpty(), qPrintable(dialogs_->messages().join('\n')));
        QCOMPARE(BillFile, StripExt(bill));

        // The row file: its header names the reference list; each row's record is what was
        // typed, byte for byte.
        RowList rows;
        RowFileHeader header;
        QCOMPARE(LoadRowFile(bill, rows, true, header), RowFileStatus::Loaded);
        QCOMPARE(header.PriceListPath, reference_);
        QCOMPARE(header.QuantityCode, 12);
        RowNode first = FixtureRow(101, "A.01", {QStringLiteral("2*3"), QStringLiteral("1,50")}, QString(), 12.5);
        first.Quantity = 9;
        RowNode second = FixtureRow(102, "A.02", {QStringLiteral("10,00"), QStringLiteral("3,00")}, QString(), 85);
        second.Quantity = 30;
        const QByteArray bytes = ReadFileBytes(bill);
        QCOMPARE(bytes.size(), 3 * RowFileRecordSize);
        int record = 1;
        for (const RowNode& expected : {first, second}) {
            QByteArray wanted(RowFileRecordSize, '\0');
            EncodeRowFileRecord(expected, wanted.data());
            QVERIFY2(bytes.mid(record * RowFileRecordSize, RowFileRecordSize) == wanted,
                     qPrintable(QStringLiteral("record %1").arg(record)));
            ++record;
        }
        // Both articles came from the reference list into the new bill's own list.
        LoadPriceList(StripExt(bill), 0);
        QVERIFY(FindArticle(QStringLiteral("A.01"), 101, LookupBoth, 0));
        QVERIFY(FindArticle(QStringLiteral("A.02"), 102, LookupBoth, 0));

        // "Apri e Visualizza": the grid shows the rows as they were typed.
        dialogs_->openFiles.enqueue(bill);
        bool reopened = false;
        OnActiveEditor([&reopened](TForm11* w) {
            reopened = true;
            QCOMPARE(BillGrid().lastFilledRow(), 2);
            QCOMPARE(BillCell(1, BillColNum), QStringLiteral("2*3"));
            QCOMPARE(BillCell(1, BillColLength), QStringLiteral("1,50"));
            QCOMPARE(BillCell(1, BillColQuantity), QStringLiteral("9,00"));
            QCOMPARE(BillCell(2, BillColLastCode), QStringLiteral("A.02"));
            QCOMPARE(BillCell(2, BillColAmount), QStringLiteral("2.550,00"));
            QCOMPARE(w->BillTotal->text(), QStringLiteral("euro  2.662,50"));
            QVERIFY(!w->windowTitle().endsWith(ModifiedTag(true)));
            QTest::mouseClick(w->CancelButton, Qt::LeftButton);
            QVERIFY(!w->isVisible());
        });
        window_->RunCommand(Action::OpenBill);
        QVERIFY(reopened);
        QVERIFY(dialogs_->shown.isEmpty());  // closed unchanged: no question
    }

    // Esc in the grid cancels the cell being typed into and nothing more: after Enter moved
    // on, and with a cell open, the editor stays with its rows and asks nothing.
    void escapeCancelsTheCellOnly() {
        dialogs_->openFiles.enqueue(job_ + QStringLiteral("/Lavoro.c6d"));
        bool seen = false;
        OnActiveEditor([&](TForm11* w) {
            seen = true;
            RowGridView* grid = w->Grid;
            ClickCell(grid, 2, BillColNum);
            TypeAndEnter(grid, QStringLiteral("4"));
            CheckCurrentCell(grid, 2, BillColLength);
            QVERIFY(w->windowTitle().endsWith(ModifiedTag(true)));
            const QString quantity = BillCell(2, BillColQuantity);
            QTest::keyClick(grid, Qt::Key_Escape);
            QVERIFY(w->isVisible());
            TypeInCell(grid, QStringLiteral("99"));
            QTest::keyClick(OpenCellEditor(grid), Qt::Key_Escape);
            QVERIFY(w->isVisible());
            QVERIFY(!OpenCellEditor(grid));
            QCOMPARE(BillCell(2, BillColNum), QStringLiteral("4,00"));
            QCOMPARE(BillCell(2, BillColQuantity), quantity);
            QVERIFY(BillCell(2, BillColLength) != QStringLiteral("99"));
            QVERIFY(dialogs_->shown.isEmpty());
            dialogs_->answers.enqueue(AnswerNo);
            QTest::mouseClick(w->CancelButton, Qt::LeftButton);
            QVERIFY(!w->isVisible());
        });
        window_->RunCommand(Action::OpenBill);
        QVERIFY(seen);
        QCOMPARE(dialogs_->shown.size(), 1);  // "&Annulla" still asks
    }

    // Two spreadsheet cells or two lines pasted into "Lunghezza" (clipboard and Ctrl+V in the
    // cell's editor, over its text or after it), the cell then left with a click: refused as a
    // typing error is, the message of the row, the text kept for mending, the row's figures
    // as they were; "Salva" names the cell and writes nothing.
    void twoNumbersPastedIntoACell_data() {
        QTest::addColumn<QString>("clip");
        QTest::addColumn<bool>("overTheText");
        QTest::newRow("two cells") << "18\t12" << true;
        QTest::newRow("two lines, CR LF") << "18\r\n12" << true;
        QTest::newRow("two lines over the text") << "5\n3" << true;
        QTest::newRow("two lines after the text") << "5\n3" << false;
    }
    void twoNumbersPastedIntoACell() {
        QFETCH(QString, clip);
        QFETCH(bool, overTheText);
        const QString bill = job_ + QStringLiteral("/Lavoro.c6d");
        const QByteArray before = ReadFileBytes(bill);
        dialogs_->openFiles.enqueue(bill);
        bool seen = false;
        OnActiveEditor([&](TForm11* w) {
            seen = true;
            RowGridView* grid = w->Grid;
            ClickCell(grid, 2, BillColLength);
            QTest::keyClick(grid, Qt::Key_F2);
            QLineEdit* editor = OpenCellEditor(grid);
            QVERIFY(editor);
            if (overTheText)
                editor->selectAll();
            else
                QTest::keyClick(editor, Qt::Key_End);
            QGuiApplication::clipboard()->setText(clip);
            QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
            const QString pasted = overTheText ? clip : QStringLiteral("3,5") + clip;
            QCOMPARE(editor->text(), pasted);
            ClickCell(grid, 5, BillColComment);
            QCOMPARE(dialogs_->messages(),
                     QStringList{ErrorText(QStringLiteral("Dati numerici errati: nella riga attiva"))});
            QCOMPARE(BillCell(2, BillColLength), pasted);
            QCOMPARE(BillCell(2, BillColQuantity), QStringLiteral("10,50"));  // 2 x 3,5 x 1,5
            QCOMPARE(BillCell(2, BillColAmount), QStringLiteral("131,25"));
            dialogs_->clear();
            w->MenuItem(QStringLiteral("&Salva"))->trigger();
            QCOMPARE(dialogs_->messages().size(), 1);
            QVERIFY2(dialogs_->messages().constFirst().startsWith(ErrorText(QStringLiteral("Riga 2, Lunghezza: "))),
                     qPrintable(dialogs_->messages().constFirst()));
            CheckCurrentCell(grid, 2, BillColLength);
            QCOMPARE(ReadFileBytes(bill), before);
        });
        window_->RunCommand(Action::OpenBill);
        QVERIFY(seen);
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
        QTest::newRow("price, Salva") << int(BillColPrice) << "2000000000" << false << price.arg("2000000000");
        QTest::newRow("price, Enter, Salva")
            << int(BillColPrice) << "2000000000" << true << price.arg("2.000.000.000,00");
        QTest::newRow("factor, Salva") << int(BillColLength) << "2000000000" << false << length.arg("2000000000");
        QTest::newRow("factor formula, Enter, Salva")
            << int(BillColLength) << "100000*100000" << true << length.arg("100000*100000");
        QTest::newRow("amount, Salva") << int(BillColLength) << "100000000" << false << amount;
        QTest::newRow("amount, Enter, Salva") << int(BillColLength) << "100000000" << true << amount;
        QTest::newRow("price, toolbar Salva e continua")
            << int(BillColPrice) << "2000000000" << false << price.arg("2000000000");
    }
    void figureBeyondTheCentSaidOncePerSave() {
        QFETCH(int, column);
        QFETCH(QString, typed);
        QFETCH(bool, enter);
        QFETCH(QString, named);
        const QString cell = QStringLiteral("Riga 2, ") + named +
                             QStringLiteral(" supera 999.999.999,99, il numero più grande accettato: ");
        const QString bill = job_ + QStringLiteral("/Lavoro.c6d");
        const QByteArray before = ReadFileBytes(bill);
        dialogs_->openFiles.enqueue(bill);
        bool seen = false;
        OnActiveEditor([&](TForm11* w) {
            seen = true;
            RowGridView* grid = w->Grid;
            ClickCell(grid, 2, column);
            if (enter) {
                TypeAndEnter(grid, typed);
                QCOMPARE(dialogs_->messages(), QStringList{ErrorText(cell + QStringLiteral("la riga resta com'era"))});
            } else {
                TypeInCell(grid, typed);
            }
            const QStringList refused{ErrorText(cell + QStringLiteral("il computo non è stato salvato"))};
            dialogs_->clear();
            if (QString::fromLatin1(QTest::currentDataTag()).contains(QStringLiteral("toolbar"))) {
                QWidget* button = w->Tools->widgetForAction(w->ToolAction(QStringLiteral("Salva e continua")));
                QVERIFY(button);
                QTest::mouseClick(button, Qt::LeftButton);
            } else {
                w->MenuItem(QStringLiteral("&Salva"))->trigger();
            }
            QCOMPARE(dialogs_->messages(), refused);
            QCOMPARE(ReadFileBytes(bill), before);
            QVERIFY(w->windowTitle().endsWith(ModifiedTag(true)));
            // Moves recompute the totals: nothing more is said.
            dialogs_->clear();
            ClickCell(grid, 5, BillColComment);
            ClickCell(grid, 2, BillColComment);
            QCOMPARE(dialogs_->messages(), QStringList());
            // Each save tried says it once.
            ChooseMenuItem(w, QStringLiteral("&File"), QStringLiteral("&Salva"));
            QCOMPARE(dialogs_->messages(), refused);
            QCOMPARE(ReadFileBytes(bill), before);
            dialogs_->clear();
            dialogs_->answers.enqueue(AnswerNo);
            QTest::mouseClick(w->CancelButton, Qt::LeftButton);
            QVERIFY(!w->isVisible());
        });
        window_->RunCommand(Action::OpenBill);
        QVERIFY(seen);
        QCOMPARE(dialogs_->messages(), QStringList{QStringLiteral("Salvare le modifiche")});
        QCOMPARE(ReadFileBytes(bill), before);
    }

    // "Incolla da appunti" asks before writing over a row that holds only figures typed into
    // it (no code, no comment): the save keeps such a row. After "Ins. riga" the "N." column
    // is not renumbered, and the question names the rows by it, as the user sees them.
    void pasteAsksAndNamesTheShownRow() {
        dialogs_->openFiles.enqueue(job_ + QStringLiteral("/Lavoro.c6d"));
        bool seen = false;
        OnActiveEditor([&](TForm11* w) {
            seen = true;
            RowGridView* grid = w->Grid;
            QCOMPARE(BillGrid().lastFilledRow(), 12);
            ClickCell(grid, 13, BillColNum);
            TypeAndEnter(grid, QStringLiteral("2"));
            ClickCell(grid, 2, BillColComment);
            w->MenuItem(QStringLiteral("Copia in appunti"))->trigger();
            ClickCell(grid, 3, BillColComment);
            w->MenuItem(QStringLiteral("Aggiungi in appunti"))->trigger();
            ClickCell(grid, 13, BillColComment);
            dialogs_->answers.enqueue(AnswerNo);
            w->MenuItem(QStringLiteral("Incolla da appunti"))->trigger();
            QCOMPARE(dialogs_->messages(), QStringList{QStringLiteral("Confermi riscrittura riga")});
            QCOMPARE(BillCell(13, BillColNum), QStringLiteral("2,00"));
            QVERIFY(BillCell(13, BillColFirstCode).isEmpty());

            // A blank row inserted at 2: the rows below keep their numbers, the row at place 3
            // still shows "2".
            ClickCell(grid, 2, BillColComment);
            w->MenuItem(QStringLiteral("&Riga"))->trigger();
            QCOMPARE(BillCell(2, BillColNumber), QStringLiteral("2"));
            QCOMPARE(BillCell(3, BillColNumber), QStringLiteral("2"));
            QCOMPARE(BillCell(4, BillColNumber), QStringLiteral("3"));
            QVERIFY(BillCell(3, BillColFirstCode) != QString());
            dialogs_->clear();
            dialogs_->answers.enqueue(AnswerNo);
            ClickCell(grid, 2, BillColComment);
            w->MenuItem(QStringLiteral("Incolla da appunti"))->trigger();
            QCOMPARE(dialogs_->messages(), QStringList{QStringLiteral("Confermi riscrittura riga 2")});
            QVERIFY(BillCell(2, BillColFirstCode).isEmpty());
        });
        window_->RunCommand(Action::OpenBill);
        QVERIFY(seen);
    }

    // A code that names no article, left with a click on another cell: the message Enter and
    // Tab give, without the search window (a click asks for no search); the text stays for
    // mending. A known code left so takes its article.
    void unknownCodeLeftWithAClick() {
        dialogs_->openFiles.enqueue(job_ + QStringLiteral("/Lavoro.c6d"));
        bool seen = false;
        bool searched = false;
        OnActiveEditor([&](TForm11* w) {
            seen = true;
            RowGridView* grid = w->Grid;
            WhenModal<TFormSelezMan>([&searched](TFormSelezMan* s) {
                searched = true;
                s->reject();
            });
            ClickCell(grid, 13, BillColFirstCode);
            TypeInCell(grid, QStringLiteral("99"));
            ClickCell(grid, 5, BillColComment);
            QCOMPARE(dialogs_->messages(),
                     QStringList{ErrorText(QStringLiteral("Articolo 99 non trovato nell'elenco prezzi"))});
            QCOMPARE(BillCell(13, BillColFirstCode), QStringLiteral("99"));
            CheckCurrentCell(grid, 5, BillColComment);
            // Unchanged and left again: nothing more to say.
            dialogs_->clear();
            ClickCell(grid, 13, BillColFirstCode);
            QTest::keyClick(grid, Qt::Key_F2);
            ClickCell(grid, 5, BillColComment);
            QCOMPARE(dialogs_->messages(), QStringList());
            // A known code: its article and price.
            ClickCell(grid, 13, BillColFirstCode);
            TypeInCell(grid, QStringLiteral("102"));
            ClickCell(grid, 5, BillColComment);
            QCOMPARE(dialogs_->messages(), QStringList());
            QCOMPARE(BillCell(13, BillColLastCode), QStringLiteral("A.02"));
            QCOMPARE(BillCell(13, BillColPrice), QStringLiteral("85,00"));
        });
        window_->RunCommand(Action::OpenBill);
        QVERIFY(seen);
        QVERIFY(!searched);
    }

    // "Prezzo" in a column narrower than the figure: the column widens, so 35.000,00 is never
    // shown as 5.000,00.
    void figuresAreNeverCut() {
        dialogs_->openFiles.enqueue(job_ + QStringLiteral("/Lavoro.c6d"));
        bool seen = false;
        OnActiveEditor([&](TForm11* w) {
            seen = true;
            RowGridView* grid = w->Grid;
            const QFontMetrics metrics(grid->font());
            grid->setColumnWidth(BillColPrice, metrics.horizontalAdvance(QStringLiteral("5.000,00")) + 8);
            ClickCell(grid, 2, BillColPrice);
            TypeAndEnter(grid, QStringLiteral("35000"));
            QCOMPARE(BillCell(2, BillColPrice), QStringLiteral("35.000,00"));
            QVERIFY2(grid->columnWidth(BillColPrice) > metrics.horizontalAdvance(QStringLiteral("35.000,00")) + 3,
                     qPrintable(QString::number(grid->columnWidth(BillColPrice))));
            // The widths stored narrower: applied, then widened to the figures shown.
            BillGrid().cells.columnWidths[std::size_t(BillColAmount)] = 20;
            grid->applyGridColumnWidths();
            QVERIFY(grid->columnWidth(BillColAmount) > metrics.horizontalAdvance(BillCell(2, BillColAmount)) + 3);
        });
        window_->RunCommand(Action::OpenBill);
        QVERIFY(seen);
    }

    // The calculator on the current cell: "&Formula" (and a double click on a factor) hands back
    // the expression, "&Calcolatrice" the value; either way the row is recomputed. Row 3 is
    // 4 x 2 = 8 at 12,50.
    void calculatorCommands_data() {
        QTest::addColumn<QString>("caption");  // empty: a double click on the cell
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("opensOn");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("amount");
        QTest::newRow("formula on Num") << "&Formula" << int(BillColNum) << "4" << "2x3" << "2x3" << "12,00"
                                        << "150,00";
        QTest::newRow("double click on Lung") << "" << int(BillColLength) << "2" << "2,5" << "2,50" << "10,00"
                                              << "125,00";
        QTest::newRow("calculator on the price") << "&Calcolatrice" << int(BillColPrice) << "12,50"
                                                 << "12,5+2,5" << "15,00" << "8,00" << "120,00";
    }
    void calculatorCommands() {
        QFETCH(QString, caption);
        QFETCH(int, column);
        QFETCH(QString, opensOn);
        QFETCH(QString, typed);
        QFETCH(QString, cell);
        QFETCH(QString, quantity);
        QFETCH(QString, amount);
        dialogs_->openFiles.enqueue(job_ + QStringLiteral("/Lavoro.c6d"));
        bool seen = false;
        OnActiveEditor([&](TForm11* w) {
            seen = true;
            ClickCell(w->Grid, 3, column);
            QString shownExpression;
            WhenModal<TFormCalc>([&](TFormCalc* calc) {
                shownExpression = calc->ComboBox1->currentText();
                calc->ComboBox1->setEditText(typed);
                QTest::mouseClick(calc->BitBtn2, Qt::LeftButton);
            });
            if (caption.isEmpty()) {
                const QModelIndex index = w->Grid->gridModel()->indexOf(3, column);
                QTest::mouseDClick(w->Grid->viewport(), Qt::LeftButton, {}, w->Grid->visualRect(index).center());
            } else {
                ChooseMenuItem(w, QStringLiteral("&Inserisci"), caption);
            }
            QTRY_COMPARE(BillCell(3, column), cell);
            QCOMPARE(shownExpression, opensOn);
            QCOMPARE(BillCell(3, BillColQuantity), quantity);
            QCOMPARE(BillCell(3, BillColAmount), amount);
            QVERIFY(w->windowTitle().endsWith(ModifiedTag(true)));
            // A price of its own is pointed out, as when typed.
            QCOMPARE(dialogs_->messages(), column == BillColPrice
                                               ? QStringList{QStringLiteral("Errore: prezzo articolo diverso")}
                                               : QStringList());
        });
        window_->RunCommand(Action::OpenBill);
        QVERIFY(seen);
    }

    // "&Formula" away from the four factors says where to stand and opens nothing; a
    // calculator closed without "Riporta" leaves the cell as it was.
    void formulaOutsideTheFactors() {
        dialogs_->openFiles.enqueue(job_ + QStringLiteral("/Lavoro.c6d"));
        bool seen = false;
        OnActiveEditor([&](TForm11* w) {
            seen = true;
            ClickCell(w->Grid, 3, BillColPrice);
            ChooseMenuItem(w, QStringLiteral("&Inserisci"), QStringLiteral("&Formula"));
            QTRY_COMPARE(dialogs_->messages(),
                         QStringList{QStringLiteral("Errore: Posizionarsi su: Num, Lung, Larg o H/peso")});
            QCOMPARE(BillCell(3, BillColPrice), QStringLiteral("12,50"));
            ClickCell(w->Grid, 3, BillColNum);
            WhenModal<TFormCalc>([](TFormCalc* calc) {
                calc->ComboBox1->setEditText(QStringLiteral("99"));
                QTest::mouseClick(calc->BitBtn3, Qt::LeftButton);
            });
            QTest::mouseClick(w->FormulaButton, Qt::LeftButton);
            QCOMPARE(BillCell(3, BillColNum), QStringLiteral("4,00"));
            QCOMPARE(BillCell(3, BillColAmount), QStringLiteral("100,00"));
        });
        window_->RunCommand(Action::OpenBill);
        QVERIFY(seen);
    }

    // Delete on a factor cell not being edited empties it: the document is modified and the
    // row's quantity recomputed at once; in an open cell editor it deletes a character only.
    void deleteClearsTheCell() {
        dialogs_->openFiles.enqueue(job_ + QStringLiteral("/Lavoro.c6d"));
        bool seen = false;
        OnActiveEditor([&](TForm11* w) {
            seen = true;
            RowGridView* grid = w->Grid;
            ClickCell(grid, 2, BillColNum);
            TypeAndEnter(grid, QStringLiteral("4"));
            QCOMPARE(BillCell(2, BillColQuantity), QStringLiteral("21,00"));  // 4 x 5,25
            ClickCell(grid, 2, BillColNum);
            TypeInCell(grid, QStringLiteral("12"));
            QTest::keyClick(OpenCellEditor(grid), Qt::Key_Home);
            QTest::keyClick(OpenCellEditor(grid), Qt::Key_Delete);
            QCOMPARE(OpenCellEditor(grid)->text(), QStringLiteral("2"));
            QTest::keyClick(OpenCellEditor(grid), Qt::Key_Escape);
            QCOMPARE(BillCell(2, BillColNum), QStringLiteral("4,00"));
            QTest::keyClick(grid, Qt::Key_Delete);
            QCOMPARE(BillCell(2, BillColNum), QString());
            QCOMPARE(BillCell(2, BillColQuantity), QStringLiteral("5,25"));  // an empty Num counts 1
            QVERIFY(w->windowTitle().endsWith(ModifiedTag(true)));
            dialogs_->answers.enqueue(AnswerNo);
            QTest::mouseClick(w->CancelButton, Qt::LeftButton);
            QVERIFY(!w->isVisible());
        });
        window_->RunCommand(Action::OpenBill);
        QVERIFY(seen);
    }

    // From the editor's menus: "Salva con Nome" writes the bill and its local list under the
    // new name and the editor goes on with it; closing with a change asks "Salvare le
    // modifiche" (Annulla stays); "Archivia in ..." writes a self-contained copy and closes;
    // the archive opened, typed into and closed with "No" stays as it was.
    void saveAsArchiveAndCloseQuestion() {
        const QString bill = job_ + QStringLiteral("/Lavoro.c6d");
        const QString copies = folder_->path(QStringLiteral("copie"));
        const QString archive = folder_->path(QStringLiteral("archivio"));
        QDir().mkpath(copies);
        QDir().mkpath(archive);
        const QStringList listExtensions = ListExtensionsIn(job_, QStringLiteral("Lavoro"));
        QVERIFY(listExtensions.contains(QStringLiteral("k7y")));
        dialogs_->openFiles.enqueue(bill);
        dialogs_->saveFiles.enqueue(copies + QStringLiteral("/Copia"));
        dialogs_->saveFiles.enqueue(archive + QStringLiteral("/Storico"));
        bool seen = false;
        OnActiveEditor([&](TForm11* w) {
            seen = true;
            RowGridView* grid = w->Grid;
            ChooseMenuItem(w, QStringLiteral("&File"), QStringLiteral("Salva con &Nome"));
            QCOMPARE(dialogs_->fileRequests.last().title, QStringLiteral("Computo Metrico"));
            QCOMPARE(BillFile, copies + QStringLiteral("/Copia"));
            QCOMPARE(w->windowTitle(), QStringLiteral("Computo Metrico - ") + DisplayFileName(BillFile));
            QStringList expected = QStringList(listExtensions) << QStringLiteral("c6d");
            expected.sort();
            QCOMPARE(ExtensionsNamed(copies, QStringLiteral("Copia")), expected);
            QCOMPARE(BillGrid().lastFilledRow(), 12);

            // A change, then the window's "&Annulla": the question, answered Annulla.
            ClickCell(grid, 2, BillColNum);
            TypeAndEnter(grid, QStringLiteral("4"));
            QCOMPARE(BillCell(2, BillColQuantity), QStringLiteral("21,00"));
            dialogs_->answers.enqueue(AnswerCancel);
            QTest::mouseClick(w->CancelButton, Qt::LeftButton);
            QCOMPARE(dialogs_->messages(), QStringList{QStringLiteral("Salvare le modifiche")});
            QCOMPARE(dialogs_->shown[0].request.title, QStringLiteral("Computo Metrico"));
            QVERIFY(w->isVisible());
            QCOMPARE(BillCell(2, BillColNum), QStringLiteral("4,00"));

            // "Archivia in ...": the archive and its own list; the editor closes unasked.
            ChooseMenuItem(w, QStringLiteral("&File"), QStringLiteral("Archivia in ..."));
            QCOMPARE(dialogs_->fileRequests.last().title, QStringLiteral("Archiviazione Computo Metrico in ..."));
            QVERIFY(!w->isVisible());
            QCOMPARE(dialogs_->shown.size(), 1);
        });
        window_->RunCommand(Action::OpenBill);
        QVERIFY(seen);
        const QString stored = archive + QStringLiteral("/Storico");
        QStringList expected = QStringList(listExtensions) << QStringLiteral("c6d");
        expected.sort();
        QCOMPARE(ExtensionsNamed(archive, QStringLiteral("Storico")), expected);
        RowList rows;
        RowFileHeader header;
        QCOMPARE(LoadRowFile(stored + QStringLiteral(".c6d"), rows, true, header), RowFileStatus::Loaded);
        QCOMPARE(header.PriceListPath, stored);
        QCOMPARE(CountRows(rows), 12);
        QCOMPARE(GetRowNumberText(*std::next(rows.begin())), QStringLiteral("4,00"));
        // The copy made by "Salva con Nome" kept the rows of that moment.
        RowList copyRows;
        LoadRowFile(copies + QStringLiteral("/Copia.c6d"), copyRows, true, header);
        QCOMPARE(GetRowNumberText(*std::next(copyRows.begin())), QStringLiteral("2"));
        QCOMPARE(BillFile, stored);

        // The archive opens on its own list; closed after a change with "No", it stays.
        const QByteArray before = ReadFileBytes(stored + QStringLiteral(".c6d"));
        dialogs_->clear();
        dialogs_->openFiles.enqueue(stored + QStringLiteral(".c6d"));
        bool again = false;
        OnActiveEditor([&](TForm11* w) {
            again = true;
            QCOMPARE(PriceListFile[0], stored);
            QCOMPARE(PriceListFile[1], stored);
            QCOMPARE(BillCell(2, BillColDescription),
                     QStringLiteral("Scavo a sezione obbligata in terreno di qualsiasi natura"));
            // Typed without Enter, then the window's "&Annulla": the text counts as a change.
            ClickCell(w->Grid, 3, BillColNum);
            TypeInCell(w->Grid, QStringLiteral("5"));
            dialogs_->answers.enqueue(AnswerNo);
            QTest::mouseClick(w->CancelButton, Qt::LeftButton);
            QVERIFY(!w->isVisible());
            QCOMPARE(dialogs_->messages(), QStringList{QStringLiteral("Salvare le modifiche")});
        });
        window_->RunCommand(Action::OpenBill);
        QVERIFY(again);
        QCOMPARE(ReadFileBytes(stored + QStringLiteral(".c6d")), before);
    }

    // "99" in the code column of an empty row names no article: the selection window opens on
    // it (the numeric codes that begin with it, none); left without a choice, the user is told.
    // Factors 2 and 3 give 6 at no price; "Salva" saves the row and names it.
    void codeThatNamesNoArticle() {
        const QString bill = job_ + QStringLiteral("/Lavoro.c6d");
        dialogs_->openFiles.enqueue(bill);
        bool seen = false;
        bool searched = false;
        OnActiveEditor([&](TForm11* w) {
            seen = true;
            RowGridView* grid = w->Grid;
            ClickCell(grid, 13, BillColFirstCode);
            OnModal<TFormSelezMan>([&searched](TFormSelezMan* s) {
                searched = true;
                QCOMPARE(s->SearchBox->currentText(), QStringLiteral("99"));
                QVERIFY(s->FieldNumeric->isChecked());
                QCOMPARE(s->ListedCount(), 0);
                s->reject();
            });
            TypeAndEnter(grid, QStringLiteral("99"));
            QVERIFY(searched);
            QCOMPARE(dialogs_->messages(),
                     QStringList{ErrorText(QStringLiteral("Articolo 99 non trovato nell'elenco prezzi"))});
            QCOMPARE(BillCell(13, BillColFirstCode), QStringLiteral("99"));
            QVERIFY(BillCell(13, BillColDescription).isEmpty());
            PressEnter(grid);
            TypeAndEnter(grid, QStringLiteral("2"));
            TypeAndEnter(grid, QStringLiteral("3"));
            QCOMPARE(BillCell(13, BillColQuantity), QStringLiteral("6,00"));
            QVERIFY(BillCell(13, BillColAmount).isEmpty());
            ChooseMenuItem(w, QStringLiteral("&File"), QStringLiteral("&Salva"));
            QCOMPARE(dialogs_->messages().size(), 2);
            QCOMPARE(dialogs_->messages().last(), QStringLiteral("ATTENZIONE: Righe senza articolo: 13"));
            QVERIFY(!w->windowTitle().endsWith(ModifiedTag(true)));
        });
        window_->RunCommand(Action::OpenBill);
        QVERIFY(seen);
        // Saved as typed: a warning, not a refusal.
        RowList rows;
        RowFileHeader header;
        QCOMPARE(LoadRowFile(bill, rows, true, header), RowFileStatus::Loaded);
        QCOMPARE(CountRows(rows), 13);
        QCOMPARE(rows.back().Code, 99);
        QCOMPARE(rows.back().Quantity, 6.0);
        QCOMPARE(rows.back().Price, 0.0);
    }

    // A quantity typed straight into "Quantità" without factors and left without Enter, after
    // Enter in "H/Peso" has prefilled the next row: "Salva", "Ok" or "Si" of the close question
    // save the quantity and not the untouched prefilled row, and the bill opens again with the
    // same quantity and amount.
    void typedQuantityAndPrefilledRowSaved_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("toolbar Salva e continua") << "toolbar";
        QTest::newRow("Ok") << "ok";
        QTest::newRow("Si of the close question") << "close";
    }
    void typedQuantityAndPrefilledRowSaved() {
        QFETCH(QString, how);
        const QString bill = job_ + QStringLiteral("/Lavoro.c6d");
        const QString total =
            CurrencyPrefix() + FormatNumber(12, false, FixtureBillTotal + 1062.5);  // 12,5 x 85
        dialogs_->openFiles.enqueue(bill);
        bool seen = false;
        OnActiveEditor([&](TForm11* w) {
            seen = true;
            RowGridView* grid = w->Grid;
            ClickCell(grid, 13, BillColFirstCode);
            TypeAndEnter(grid, QStringLiteral("102"));
            for (int i = 0; i < 5; ++i) PressEnter(grid);
            CheckCurrentCell(grid, 14, BillColFirstCode);
            QCOMPARE(BillCell(14, BillColLastCode), QStringLiteral("A.02"));
            ClickCell(grid, 13, BillColQuantity);
            TypeInCell(grid, QStringLiteral("12,5"));
            if (how == QLatin1String("toolbar")) {
                QWidget* button =
                    w->Tools->widgetForAction(w->ToolAction(QStringLiteral("Salva e continua")));
                QVERIFY(button);
                QTest::mouseClick(button, Qt::LeftButton);
                QCOMPARE(BillGrid().lastFilledRow(), 13);
                QCOMPARE(BillCell(13, BillColQuantity), QStringLiteral("12,50"));
                QCOMPARE(BillCell(13, BillColAmount), QStringLiteral("1.062,50"));
                QCOMPARE(w->BillTotal->text(), total);
            } else if (how == QLatin1String("ok")) {
                QTest::mouseClick(w->OkButton, Qt::LeftButton);
                QVERIFY(!w->isVisible());
            } else {
                dialogs_->answers.enqueue(AnswerYes);
                w->close();
                QVERIFY(!w->isVisible());
            }
        });
        window_->RunCommand(Action::OpenBill);
        QVERIFY(seen);
        QCOMPARE(dialogs_->messages(), how == QLatin1String("close")
                                           ? QStringList{QStringLiteral("Salvare le modifiche")}
                                           : QStringList());
        RowList rows;
        RowFileHeader header;
        QCOMPARE(LoadRowFile(bill, rows, true, header), RowFileStatus::Loaded);
        QCOMPARE(CountRows(rows), 13);
        QCOMPARE(rows.back().AlphaCode, QStringLiteral("A.02"));
        QCOMPARE(rows.back().Quantity, 12.5);

        dialogs_->openFiles.enqueue(bill);
        bool reopened = false;
        OnActiveEditor([&](TForm11* w) {
            reopened = true;
            QCOMPARE(BillGrid().lastFilledRow(), 13);
            QCOMPARE(BillCell(13, BillColQuantity), QStringLiteral("12,50"));
            QCOMPARE(BillCell(13, BillColAmount), QStringLiteral("1.062,50"));
            QCOMPARE(w->BillTotal->text(), total);
        });
        window_->RunCommand(Action::OpenBill);
        QVERIFY(reopened);
    }

    // A text typed into a cell and left without Enter is part of the bill for every command:
    // the toolbar's save, the menu's save, the button "Ok", and the ways out that ask first.
    void textBeingTypedReachesTheCommand_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<bool>("asked");
        QTest::newRow("toolbar Salva e continua") << "toolbar" << true << false;
        QTest::newRow("menu Salva") << "menu save" << true << false;
        QTest::newRow("Ok") << "ok" << true << false;
        QTest::newRow("menu Esci") << "menu exit" << false << true;
        QTest::newRow("the window's close button") << "close" << false << true;
    }
    void textBeingTypedReachesTheCommand() {
        QFETCH(QString, how);
        QFETCH(bool, saved);
        QFETCH(bool, asked);
        const QString bill = job_ + QStringLiteral("/Lavoro.c6d");
        const QByteArray before = ReadFileBytes(bill);
        dialogs_->openFiles.enqueue(bill);
        bool seen = false;
        OnActiveEditor([&](TForm11* w) {
            seen = true;
            ClickCell(w->Grid, 2, BillColNum);
            TypeInCell(w->Grid, QStringLiteral("4"));
            dialogs_->answers.enqueue(AnswerNo);
            if (how == QLatin1String("toolbar")) {
                QWidget* button = w->Tools->widgetForAction(w->ToolAction(QStringLiteral("Salva e continua")));
                QVERIFY(button);
                QTest::mouseClick(button, Qt::LeftButton);
                // Saved, and the grid rebuilt from what was saved.
                QCOMPARE(BillCell(2, BillColNum), QStringLiteral("4"));
                QVERIFY(!w->windowTitle().endsWith(ModifiedTag(true)));
            } else if (how == QLatin1String("menu save")) {
                ChooseMenuItem(w, QStringLiteral("&File"), QStringLiteral("&Salva"));
                QCOMPARE(BillCell(2, BillColNum), QStringLiteral("4"));
            } else if (how == QLatin1String("ok")) {
                QTest::mouseClick(w->OkButton, Qt::LeftButton);
            } else if (how == QLatin1String("menu exit")) {
                ChooseMenuItem(w, QStringLiteral("&File"), QStringLiteral("&Esci"));
            } else {
                w->close();
            }
        });
        window_->RunCommand(Action::OpenBill);
        QVERIFY(seen);
        QCOMPARE(dialogs_->messages(), asked ? QStringList{QStringLiteral("Salvare le modifiche")} : QStringList());
        if (saved) {
            RowList rows;
            RowFileHeader header;
            LoadRowFile(bill, rows, true, header);
            QCOMPARE(GetRowNumberText(*std::next(rows.begin())), QStringLiteral("4"));
        } else {
            QCOMPARE(ReadFileBytes(bill), before);
        }
    }
};

QUIB_TEST_MAIN(TestBillEditorWorkflow)
#include "tst_bill_editor_workflow.moc"
