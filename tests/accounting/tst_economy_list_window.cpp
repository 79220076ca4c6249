// The time-and-materials list used from the main window: F8, a half month chosen, fields and
// notes typed, "OK", the list shown again; a saved list with orders written back byte for byte;
// "Salva con..." onto a half month that has a list; "Annulla" after the notes; the chooser's
// table.
#include "accounting/economy_list.h"
#include "accounting/economy_list_browser.h"
#include "accounting/economy_list_grid.h"
#include "accounting/ui/economy_fortnight_window.h"
#include "accounting/ui/economy_list_window.h"
#include "app/main_commands.h"
#include "app/main_window.h"
#include "printing/grid_print_service.h"
#include "book_fixture.h"
#include "economy_build_fixture.h"
#include "core/documents.h"
#include "core/last_session.h"
#include "core/line_file.h"
#include "core/paths.h"
#include "core/safe_save.h"
#include "support/dialog_checks.h"
#include "support/file_bytes.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <memory>

using namespace quib;
using namespace quib::test;

namespace {

// Chooses a half month on "Mese/Anno" and confirms.
void ChooseHalfMonth(TFormLeggimmaa* w, int month, int year, bool firstHalf) {
    // Tab 0 holds the month, year and half controls. The switch matters when the chooser opens on
    // its table, tab 1, as in chooserTable.
    w->Tabs->setCurrentIndex(0);
    // The group's ids start at 0, so March, month 3, is button 2. QButtonGroup returns null for an
    // id it does not have, so month must stay within 1 to 12.
    w->MonthGroup->button(month - 1)->click();
    w->YearBox->setValue(year);
    (firstHalf ? w->FirstHalfButton : w->SecondHalfButton)->click();
    QTest::mouseClick(w->OkButton, Qt::LeftButton);
}

// Runs checks on the chooser, then on the list window; a failed check closes both.
void OnChooserThenList(std::function<void(TFormLeggimmaa*)> chooser, std::function<void(TFormListQu*)> list) {
    // The watcher for the list window is set from inside the chooser's callback, before the
    // chooser's own script runs. "OK" in that script leads straight to the list window, so the
    // second callback has to be waiting by then. With a null list only the chooser is handled.
    WhenModal<TFormLeggimmaa>([chooser, list](TFormLeggimmaa* c) {
        if (list) {
            WhenModal<TFormListQu>([list](TFormListQu* w) {
                // A failed QVERIFY or QCOMPARE returns from the list callback at once, with the
                // window still open. The destructor runs when this lambda ends and closes it;
                // otherwise the modal call would keep waiting and the test would hang.
                struct Closer {
                    TFormListQu* w;
                    ~Closer() {
                        if (w->isVisible()) {
                            // Cleared before the reject, so that closing after a failed check
                            // finds no change to ask about.
                            EconomyListModified = false;
                            w->reject();
                        }
                    }
                } closer{w};
                list(w);
            });
        }
        chooser(c);
        // A chooser script that stopped at a failed check never reached "OK". Rejecting here ends
        // the command without a list window, and the caller then sees its shown flag still false.
        if (c->isVisible()) c->reject();
    });
}

// The golden list's lines with the totals its orders build: nothing but 2,5 m3 at 120,00.
QStringList BuiltTotals(QStringList lines) {
    // 2,5 x 120,00 = 300,00. The same sum stands with decimals at index 1 and without them at
    // index 7. Indexes 2 and 3 are skipped because they hold the half month's first and last date.
    // The list passed in needs at least eight lines.
    lines[1] = QStringLiteral("300,00");
    lines[4] = lines[5] = lines[6] = QStringLiteral("0");
    lines[7] = QStringLiteral("300");
    return lines;
}

QString HeaderText(QTableView* view, int column) {
    return view->model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
}

// The colour is asked of the model, so nothing has to be painted. A section without a foreground
// gives a default brush, which is black, and so fails against the green and the red expected
// below.
QColor HeaderColour(QTableView* view, int column) {
    return view->model()->headerData(column, Qt::Horizontal, Qt::ForegroundRole).value<QBrush>().color();
}

}  // namespace

// Each test works on its own program folder, main window and fixture book. A list's file name is
// the book's path without extension, then 1 for the first half or 0 for the second, the month in
// two digits, the year and ".L6e": "0032024.L6e" is the second half of March 2024. The modal
// windows are driven by callbacks set before the command that opens them, because that command
// returns only when they are closed.
class TestEconomyListWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<TempProgramFolder> folder_;
    // Answers and text replies are queued here before the action that asks for them; what was
    // shown and asked can be read back afterwards.
    std::unique_ptr<ScriptedDialogs> dialogs_;
    std::unique_ptr<TForm1> window_;
    QString book_;

private slots:
    // Qt Test runs this before each test and before each data row. The globals are reset before
    // anything is built on them, and the folder comes before the window and the book, which both
    // take its path.
    void init() {
        ResetProgramState();
        folder_ = std::make_unique<TempProgramFolder>();
        dialogs_ = std::make_unique<ScriptedDialogs>();
        window_ = std::make_unique<TForm1>(folder_->path(), QStringList{});
        // Kept without its extension because the tests append the list's half, month, year and
        // extension to it.
        book_ = StripExt(WriteFixtureBook(folder_->path()));
        BookFile = book_;
    }
    // Runs after a failed test too. The list window goes first and the folder last, so that
    // nothing outlives what it was built on; deleting a null FormListQu does nothing.
    void cleanup() {
        delete FormListQu;
        window_.reset();
        dialogs_.reset();
        folder_.reset();
    }

    // F8, the second half of March 2024, two fields and a note, "OK": the file holds them and
    // they show again at the next opening.
    void f8TypedFieldsAndNotesShowAgain() {
        QAction* f8 = window_->MenuAction(Action::EconomyLists);
        QVERIFY(f8->isEnabled());
        QCOMPARE(f8->shortcut(), QKeySequence(QStringLiteral("F8")));
        // Set by the list callback. A callback that never ran would leave its checks unmade and
        // the test green, so the flag is verified once the command returns.
        bool shown = false;
        OnChooserThenList([](TFormLeggimmaa* c) { ChooseHalfMonth(c, 3, 2024, false); },
                          [&](TFormListQu* w) {
                              shown = true;
                              QCOMPARE(w->windowTitle(), QStringLiteral("Lavoro in Economia :") + DisplayFileName(book_));
                              QCOMPARE(w->PeriodLabel->text(), QStringLiteral("16-31  Marzo  2024"));
                              QCOMPARE(w->Tabs->tabText(w->Tabs->currentIndex()), QStringLiteral("Totali"));
                              // Saturday 16 green, Sunday 17 red, day 31 a Sunday; 26 columns.
                              QCOMPARE(w->Grid->model()->columnCount(), ListColumnCount);
                              QCOMPARE(HeaderText(w->Grid, ListFirstDayColumn), QStringLiteral("16\nSab"));
                              QCOMPARE(HeaderColour(w->Grid, ListFirstDayColumn), QColor(0, 128, 0));
                              QCOMPARE(HeaderColour(w->Grid, ListFirstDayColumn + 1), QColor(255, 0, 0));
                              QCOMPARE(HeaderText(w->Grid, ListLastDayColumn), QStringLiteral("31\nDom"));
                              // The empty first line puts "Ore" level with the weekday names,
                              // which stand on the second line of the day headers.
                              QCOMPARE(HeaderText(w->Grid, ListHoursColumn), QStringLiteral("\nOre"));
                              QCOMPARE(w->Grid->model()->index(0, ListNumberColumn).data().toString(), QStringLiteral("1"));
                              QCOMPARE(w->Grid->editTriggers(), QAbstractItemView::NoEditTriggers);
                              // The day bar opens the orders.
                              QCOMPARE(w->DayButtons.first()->text(), QStringLiteral("16\nSab"));
                              QVERIFY(w->DayButtons.first()->isEnabled());
                              // Fallback captions; "[...]" hides its value box.
                              QCOMPARE(w->FieldCaptions[0]->text(), QStringLiteral("Ente"));
                              // isHidden and not isVisible: another page is in front here, and a
                              // widget on a page that is not shown is not visible whether or not
                              // it was hidden itself.
                              QVERIFY(w->FieldValues[4]->isHidden());
                              // The starting point for the check after the typing: opening a new
                              // list and filling its captions must not count as a change.
                              QVERIFY(!EconomyListModified);
                              w->Tabs->setCurrentIndex(3);
                              QTest::keyClicks(w->FieldValues[3], QStringLiteral("7"));
                              QTest::keyClicks(w->FieldValues[2], QStringLiteral("Rossi Costruzioni"));
                              QVERIFY(EconomyListModified);
                              // A caption renamed by a double click; "Salva in default" keeps it for new lists.
                              dialogs_->textReplies.enqueue({true, QStringLiteral("Committente"), false});
                              QTest::mouseDClick(w->FieldCaptions[0], Qt::LeftButton);
                              QCOMPARE(dialogs_->textRequests.last().caption, QStringLiteral("Definizione Nome Campo"));
                              QCOMPARE(w->FieldCaptions[0]->text(), QStringLiteral("Committente"));
                              QTest::mouseClick(w->button(QStringLiteral("Salva in default")), Qt::LeftButton);
                              // "Salva in default" writes to the global labels at once, before the
                              // list itself is saved with "OK".
                              QCOMPARE(CustomFieldLabels[0], QStringLiteral("Committente"));
                              // The second line begins with two spaces on purpose. They are gone
                              // from the file and from the memo at the next opening.
                              w->NotesMemo->setPlainText(QStringLiteral("Ritirare il DDT\n  seconda riga"));
                              QTest::mouseClick(w->button(QStringLiteral("OK")), Qt::LeftButton);
                              QVERIFY(!w->isVisible());
                          });
        // Returns only after both windows are closed, so the file can be read straight after it.
        window_->RunCommand(Action::EconomyLists);
        QVERIFY(shown);
        QVERIFY2(dialogs_->messages().isEmpty(), qPrintable(dialogs_->messages().join('\n')));
        const QString path = book_ + QStringLiteral("0032024.L6e");
        QVERIFY(QFileInfo::exists(path));
        const QStringList lines = SplitLines(ReadFileBytes(path));
        QVERIFY(lines.contains(QStringLiteral("Ritirare il DDT")));
        QVERIFY(lines.contains(QStringLiteral("seconda riga")));  // cleaned as every text of the file
        QVERIFY(lines.contains(QStringLiteral("Rossi Costruzioni")));
        QVERIFY(lines.contains(QStringLiteral("Committente")));
        // Index 2 is the half month's first day, here the 16th because the second half was chosen.
        QCOMPARE(lines.at(2), QStringLiteral("16/03/2024"));

        // The chooser remembers the half month: "OK" at once opens the same list.
        shown = false;
        // This time the script touches no month control. It only checks what the chooser already
        // shows and presses "OK", so the values must come from the first run.
        OnChooserThenList(
            [](TFormLeggimmaa* c) {
                QCOMPARE(c->month(), 3);
                QCOMPARE(c->year(), 2024);
                QVERIFY(!c->firstHalf());
                QTest::mouseClick(c->OkButton, Qt::LeftButton);
            },
            [&](TFormListQu* w) {
                shown = true;
                QCOMPARE(w->NotesMemo->toPlainText(), QStringLiteral("Ritirare il DDT\nseconda riga"));
                QCOMPARE(w->FieldValues[3]->text(), QStringLiteral("7"));
                QCOMPARE(w->FieldValues[2]->text(), QStringLiteral("Rossi Costruzioni"));
                QTest::mouseClick(w->button(QStringLiteral("Annulla")), Qt::LeftButton);
                QVERIFY(!w->isVisible());  // nothing changed: no question
            });
        window_->RunCommand(Action::EconomyLists);
        QVERIFY(shown);
        // The record covers both openings. The caption request of the first one is not in it,
        // since text requests are kept in a list of their own.
        QVERIFY(dialogs_->shown.isEmpty());
    }

    // A list with orders, chosen from the table, saved again: its bytes are the same but for the
    // totals lines, which say what the orders build (2,5 m3 at 120,00 on day 16), as " Sommano "
    // shows.
    void listWithOrdersSavedAgainKeepsItsBytes() {
        // The golden file is put in place as the second half of March 2024, the half month whose
        // dates it carries.
        const QByteArray golden = ReadFileBytes(FixturePath(QStringLiteral("golden_economy_list.L6e")));
        const QString path = book_ + QStringLiteral("0032024.L6e");
        QVERIFY(WriteFileBytes(path, golden));
        // Makes the chooser open on its table, tab 1, instead of on the month controls.
        MonthWindowOnList = true;
        bool shown = false;
        OnChooserThenList(
            [](TFormLeggimmaa* c) {
                QCOMPARE(c->Tabs->currentIndex(), 1);
                QVERIFY(c->DeleteButton->isVisible());
                QVERIFY(!c->DeleteAllButton->isEnabled());  // a single list
                QCOMPARE(c->month(), 3);  // row 1 copied into the controls
                QVERIFY(!c->firstHalf());
                QTest::mouseClick(c->OkButton, Qt::LeftButton);
            },
            [&](TFormListQu* w) {
                shown = true;
                QCOMPARE(w->SumEdits[0]->text(), QStringLiteral("0,00"));
                // The orders' 2,5 x 120,00 shown by the window itself. The same 300,00 must reach
                // the file's totals lines through BuiltTotals.
                QCOMPARE(w->SumEdits[3]->text(), QStringLiteral("300,00"));
                QCOMPARE(w->SumEdits[4]->text(), QStringLiteral("300,00"));
                QCOMPARE(w->FieldCaptions[5]->text(), QStringLiteral("Cantiere"));
                QVERIFY(w->NamesBox->isChecked());
                QVERIFY(!w->NetBox->isChecked());
                // Index 0 is the first day of the half month, the 16th. The size shows that the
                // whole block of orders was read before "OK" writes it again.
                QCOMPARE(EconomyListInHand.EconomyDayOrders[0].size(), 29);
                QTest::mouseClick(w->button(QStringLiteral("OK")), Qt::LeftButton);
            });
        window_->RunCommand(Action::EconomyLists);
        QVERIFY(shown);
        // Compared by lines first, because a failure then names the first line that differs. The
        // byte comparison after it adds the line endings, which splitting takes away.
        QCOMPARE(SplitLines(ReadFileBytes(path)), BuiltTotals(SplitLines(golden)));
        QCOMPARE(ReadFileBytes(path), JoinLines(BuiltTotals(SplitLines(golden))));
        QVERIFY(MonthWindowOnList);
    }

    // "Salva con..." onto the first half, which has a list: asked first; "No" keeps the window,
    // "Si" writes the same content there with that half month's dates.
    void saveAsOntoAnExistingListAsks() {
        const QByteArray golden = ReadFileBytes(FixturePath(QStringLiteral("golden_economy_list.L6e")));
        QVERIFY(WriteFileBytes(book_ + QStringLiteral("0032024.L6e"), golden));
        const QString first = book_ + QStringLiteral("1032024.L6e");
        // Content that is no list at all, so it is plain whether the file was replaced or left
        // alone.
        QVERIFY(WriteFileBytes(first, QByteArray("vecchia\r\n")));
        bool shown = false;
        OnChooserThenList([](TFormLeggimmaa* c) { ChooseHalfMonth(c, 3, 2024, false); },
                          [&](TFormListQu* w) {
                              shown = true;
                              // The answer and the chooser's script are both prepared before the
                              // click: the second chooser and the question open and close inside
                              // the "Salva con..." click, while the list window is still modal.
                              dialogs_->answers.enqueue(AnswerNo);
                              WhenModal<TFormLeggimmaa>([](TFormLeggimmaa* c) { ChooseHalfMonth(c, 3, 2024, true); });
                              QTest::mouseClick(w->button(QStringLiteral("Salva con...")), Qt::LeftButton);
                              QVERIFY(w->isVisible());
                              QCOMPARE(dialogs_->messages(),
                                       QStringList{QStringLiteral("La prima lista relativa alla  quindicina del mese "
                                                                  "di Marzo del 2024 esiste già. Confermi la sostituzione")});
                              // After "No" the old content must still be there byte for byte, and
                              // the window stays open so that the same button can be tried again.
                              QCOMPARE(ReadFileBytes(first), QByteArray("vecchia\r\n"));
                              dialogs_->answers.enqueue(AnswerYes);
                              WhenModal<TFormLeggimmaa>([](TFormLeggimmaa* c) { ChooseHalfMonth(c, 3, 2024, true); });
                              QTest::mouseClick(w->button(QStringLiteral("Salva con...")), Qt::LeftButton);
                              QVERIFY(!w->isVisible());
                          });
        window_->RunCommand(Action::EconomyLists);
        QVERIFY(shown);
        // Only the two date lines differ from an ordinary save: indexes 2 and 3 move from 16-31
        // March to 1-15 March. Orders, fields and totals go along unchanged.
        QStringList expected = BuiltTotals(SplitLines(golden));
        expected[2] = QStringLiteral("01/03/2024");
        expected[3] = QStringLiteral("15/03/2024");
        QCOMPARE(SplitLines(ReadFileBytes(first)), expected);
        // The half month in use follows the one saved to, not the one the list was opened from.
        QVERIFY(EconomyListFirstHalf);
    }

    // "Salva con..." onto a shorter half month names the days whose orders it will not show.
    void saveAsOntoAShorterHalfMonth() {
        QVERIFY(WriteFileBytes(book_ + QStringLiteral("0032024.L6e"),
                               ReadFileBytes(FixturePath(QStringLiteral("golden_economy_list.L6e")))));
        bool shown = false;
        OnChooserThenList([](TFormLeggimmaa* c) { ChooseHalfMonth(c, 3, 2024, false); },
                          [&](TFormListQu* w) {
                              shown = true;
                              // Index 0 is day 16, so 14 and 15 are days 30 and 31. Both get a
                              // copy of the orders of day 16.
                              EconomyListInHand.EconomyDayOrders[14] = EconomyListInHand.EconomyDayOrders[0];
                              EconomyListInHand.EconomyDayOrders[15] = EconomyListInHand.EconomyDayOrders[0];
                              // February 2023 has 28 days, so its second half ends at index 12.
                              // Days 30 and 31 fall outside it; the 29th does too, but it has no
                              // orders and the message does not name it.
                              WhenModal<TFormLeggimmaa>([](TFormLeggimmaa* c) { ChooseHalfMonth(c, 2, 2023, false); });
                              QTest::mouseClick(w->button(QStringLiteral("Salva con...")), Qt::LeftButton);
                              QVERIFY(!w->isVisible());
                          });
        window_->RunCommand(Action::EconomyLists);
        QVERIFY(shown);
        // The days are named with their dates in March 2024, where the orders were entered, while
        // the sentence names the half month they are saved to.
        QCOMPARE(dialogs_->messages(),
                 QStringList{QStringLiteral("ATTENZIONE: I Buoni Lavoro del 30/03/2024, 31/03/2024 non compariranno nella "
                                            "seconda lista relativa alla  quindicina del mese di Febbraio del 2023.")});
        // The file keeps them.
        const QStringList lines = SplitLines(ReadFileBytes(book_ + QStringLiteral("0022023.L6e")));
        // One for the orders of day 16 and one for each of the two copies: orders outside the
        // shown days are still written.
        QCOMPARE(lines.count(QStringLiteral("CLS01")), 3);
    }

    // "OK" when the file can't be written: the list is named in an error and the window stays
    // open with its changes; once the disk takes it, "OK" saves and closes.
    void okOnAWriteErrorKeepsTheWindow() {
        bool shown = false;
        OnChooserThenList([](TFormLeggimmaa* c) { ChooseHalfMonth(c, 6, 2024, false); },
                          [&](TFormListQu* w) {
                              shown = true;
                              w->NetBox->click();
                              QVERIFY(EconomyListModified);
                              // Makes the save fail without touching the disk. It is taken away
                              // right after the click, before any check can return early, so that
                              // the second "OK" writes normally.
                              SafeSaveFaultHook = [](const QString&) { return false; };
                              QTest::mouseClick(w->button(QStringLiteral("OK")), Qt::LeftButton);
                              SafeSaveFaultHook = nullptr;
                              QVERIFY(w->isVisible());
                              // A save that failed must not clear the mark, or "Annulla" would
                              // then drop the changes without asking.
                              QVERIFY(EconomyListModified);
                              QCOMPARE(dialogs_->messages().size(), 1);
                              QVERIFY2(dialogs_->messages().first().contains(FileNameOf(book_) + QStringLiteral("0062024.L6e")), qPrintable(dialogs_->messages().join(QLatin1Char(10))));
                              QTest::mouseClick(w->button(QStringLiteral("OK")), Qt::LeftButton);
                              QVERIFY(!w->isVisible());
                          });
        window_->RunCommand(Action::EconomyLists);
        QVERIFY(shown);
        QVERIFY(QFileInfo::exists(book_ + QStringLiteral("0062024.L6e")));
        QVERIFY(!TimeListNetOfOvertime);
    }

    // Notes typed, then "Annulla": the question; "Annulla" keeps the window, "No" closes it
    // without a file.
    void cancelAfterNotesAsks() {
        bool shown = false;
        OnChooserThenList([](TFormLeggimmaa* c) { ChooseHalfMonth(c, 5, 2024, true); },
                          [&](TFormListQu* w) {
                              shown = true;
                              w->Tabs->setCurrentIndex(2);
                              // Typed key by key into the memo, so the mark is set by the user's
                              // own way of editing. Page 2 is brought to the front first because
                              // it holds the memo.
                              QTest::keyClicks(w->NotesMemo, QStringLiteral("da ricordare"));
                              QVERIFY(EconomyListModified);
                              dialogs_->answers.enqueue(AnswerCancel);
                              QTest::mouseClick(w->button(QStringLiteral("Annulla")), Qt::LeftButton);
                              QVERIFY(w->isVisible());
                              // Read from the last dialog shown and before the second "Annulla",
                              // which asks again.
                              QCOMPARE(dialogs_->shown.last().request.message, QStringLiteral("Salvare le modifiche"));
                              QVERIFY(dialogs_->shown.last().request.showCancel);
                              dialogs_->answers.enqueue(AnswerNo);
                              QTest::mouseClick(w->button(QStringLiteral("Annulla")), Qt::LeftButton);
                              QVERIFY(!w->isVisible());
                          });
        window_->RunCommand(Action::EconomyLists);
        QVERIFY(shown);
        QVERIFY(!QFileInfo::exists(book_ + QStringLiteral("1052024.L6e")));
    }

    // F8 on a half month whose list is damaged: the message with the file and line, no list
    // window, the settings and the list in hand as they were, the file untouched.
    void damagedListNotOpened_data() { AddDamagedListRows(); }
    // Each row gives the lines of a damaged file and endsAt, the line the message must name.
    void damagedListNotOpened() {
        QFETCH(QStringList, lines);
        QFETCH(int, endsAt);
        const ListSettingsInForce inForce;
        // Puts known settings in force before the command, so that the check at the end can tell
        // whether the refused file changed one of them.
        inForce.set();
        const QString path = book_ + QStringLiteral("1082024.L6e");
        QVERIFY(WriteFileBytes(path, JoinLines(lines)));
        EconomyList inHand;
        // A note that is in no file marks this list, so any loading into the global list would
        // show in the comparison below.
        inHand.Notes = {"in mano"};
        EconomyListInHand = inHand;
        WhenModalThenClose<TFormLeggimmaa>([](TFormLeggimmaa* c) { ChooseHalfMonth(c, 8, 2024, true); });
        window_->RunCommand(Action::EconomyLists);
        QVERIFY(!FormListQu);
        QCOMPARE(dialogs_->messages(), QStringList{ErrorText(DamagedListMessage(path, endsAt))});
        QVERIFY(inForce.inForce());
        QCOMPARE(EconomyListInHand, inHand);
        QCOMPARE(ReadFileBytes(path), JoinLines(lines));
    }

    // The chooser opened on "Mese/Anno" (December 2026): "Elenco" shown, then "OK" without a
    // click chooses row 1's half month; the columns take their shares of the shown width, and
    // again after a resize.
    void chooserListTabThenOk() {
        // The content says nothing of a date. August 2024 and the first half, expected below, can
        // only come from the file name 1082024.
        QVERIFY(WriteFileBytes(book_ + QStringLiteral("1082024.L6e"), QByteArray("x\r\n")));
        // December 2026 differs in month and year from the one saved list, so the final checks
        // tell the row's half month from the remembered one.
        BrowserMonth = 12;
        BrowserYear = 2026;
        BrowserFirstHalf = true;
        MonthWindowOnList = false;
        int month = 0, year = 0;
        bool firstHalf = false;
        QList<int> widths, shown, resized;
        WhenModalThenClose<TFormLeggimmaa>([&](TFormLeggimmaa* c) {
            QCOMPARE(c->Tabs->currentIndex(), 0);
            QCOMPARE(c->month(), 12);
            c->Tabs->setCurrentIndex(1);
            // Lets the page's layout and resize events run, so that the columns are measured at
            // the shown width.
            QCoreApplication::processEvents();
            QCOMPARE(c->Table->currentIndex().row(), 0);
            QCOMPARE(c->month(), 8);
            // Pairs of the real width and the expected one for five columns. The shares 9, 12, 18,
            // 12 and 49 add up to 100: a viewport 600 wide gives 54, 72, 108, 72 and 294. The
            // division drops fractions, so the view has to round down in the same way.
            const auto shares = [c] {
                const int width = c->Table->viewport()->width();
                return QList<int>{c->Table->columnWidth(BrowserNumberColumn), width * 9 / 100,
                                  c->Table->columnWidth(BrowserDaysColumn), width * 12 / 100,
                                  c->Table->columnWidth(BrowserMonthNameColumn), width * 18 / 100,
                                  c->Table->columnWidth(BrowserYearColumn), width * 12 / 100,
                                  c->Table->columnWidth(BrowserBookColumn), width * 49 / 100};
            };
            shown = shares();
            c->resize(c->width() + 200, c->height());
            QCoreApplication::processEvents();
            resized = shares();
            widths = {c->Table->columnWidth(BrowserDaysColumn)};
            QTest::mouseClick(c->OkButton, Qt::LeftButton);
        });
        QVERIFY(ChooseEconomyFortnight(month, year, firstHalf, window_.get()));
        QCOMPARE(month, 8);
        QCOMPARE(year, 2024);
        QVERIFY(firstHalf);
        for (const QList<int>& pairs : {shown, resized}) {
            // Without this a callback that stopped early would leave the lists empty and the loop
            // would check nothing.
            QCOMPARE(pairs.size(), 10);
            for (int i = 0; i < pairs.size(); i += 2) QCOMPARE(pairs[i], pairs[i + 1]);
        }
        // " Giorni" shows "16 - 31", not an ellipsis: it grew with the window.
        QVERIFY(resized[2] > shown[2]);
        QVERIFY(widths.first() >= 40);
    }

    // The chooser's table: a double click on the second half of May 2024 chooses it; with no
    // list the table is empty and the choice by month still works.
    void chooserTable() {
        int month = 0, year = 0;
        bool firstHalf = true;
        WhenModalThenClose<TFormLeggimmaa>([](TFormLeggimmaa* c) {
            c->Tabs->setCurrentIndex(1);
            // Row 0 of the grid is the header, so row 1 is where the first list would stand.
            QVERIFY(c->grid().cell(1, BrowserBookColumn).isEmpty());
            QVERIFY(!c->DeleteAllButton->isEnabled());
            ChooseHalfMonth(c, 11, 2023, true);
        });
        QVERIFY(ChooseEconomyFortnight(month, year, firstHalf, window_.get()));
        QCOMPARE(month, 11);
        QCOMPARE(year, 2023);
        QVERIFY(firstHalf);

        for (const char* name : {"0052024", "1052024", "1012025"})
            QVERIFY(WriteFileBytes(book_ + QString::fromLatin1(name) + QStringLiteral(".L6e"), QByteArray("x\r\n")));
        QString printedTitle, printedFile;
        int printedLastRow = -1;
        // Takes the place of the printer and keeps what it is handed. It holds references to the
        // variables above, so it is removed again while they still exist.
        InstallGraphicGridRenderer([&](const TextGrid& grid, int lastRow, int, int, int, int, const QSet<int>&, QString&,
                                       const QString&, const QString& title) {
            printedTitle = title;
            printedLastRow = lastRow;
            printedFile = grid.cell(3, BrowserFileColumn);
        });
        WhenModalThenClose<TFormLeggimmaa>([&](TFormLeggimmaa* c) {
            QCOMPARE(c->windowTitle(), QStringLiteral("Lavori: ") + DisplayFileName(BookFile));
            c->Tabs->setCurrentIndex(1);
            QVERIFY(c->PrintButton->isVisible());
            // "Stampa": the table as its report, to its last list, under the window's caption.
            QTest::mouseClick(c->PrintButton, Qt::LeftButton);
            QCOMPARE(printedTitle, c->windowTitle());
            QCOMPARE(printedLastRow, 3);
            // January 2025 is the third row, after both halves of May 2024. By file name alone
            // 1012025 would come before 1052024, so the rows are not in plain name order.
            QCOMPARE(printedFile, FileNameOf(book_) + QStringLiteral("1012025.L6e"));
            QVERIFY(c->DeleteAllButton->isEnabled());
            const QModelIndex first = c->Table->model()->index(0, BrowserBookColumn);
            // visualRect answers in the viewport's coordinates, so the mouse events go to the
            // viewport and not to the table around it.
            const QPoint at = c->Table->visualRect(first).center();
            // The plain click comes first because Qt's item views accept a double click only on
            // the cell that was pressed last.
            QTest::mouseClick(c->Table->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(c->Table->viewport(), Qt::LeftButton, {}, at);
        });
        QVERIFY(ChooseEconomyFortnight(month, year, firstHalf, window_.get()));
        InstallGraphicGridRenderer(nullptr);
        QCOMPARE(month, 5);
        QCOMPARE(year, 2024);
        QVERIFY(!firstHalf);
        // The choice is also kept in the globals the chooser starts from the next time.
        QCOMPARE(BrowserMonth, 5);
        QVERIFY(!BrowserFirstHalf);

        // "Annulla" chooses nothing.
        WhenModalThenClose<TFormLeggimmaa>([](TFormLeggimmaa* c) { QTest::mouseClick(c->CancelButton, Qt::LeftButton); });
        QVERIFY(!ChooseEconomyFortnight(month, year, firstHalf, window_.get()));
    }
};

// The class has Q_OBJECT and is declared in this .cpp, so its moc output has to be included below.
QUIB_TEST_MAIN(TestEconomyListWindow)
#include "tst_economy_list_window.moc"
