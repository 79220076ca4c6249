// The work order window "Buono Lavoro" as a works director uses it: a day opened for the first
// time, people and materials typed in, "OK" giving the day's text and the same order shown
// again from it, "Chiudi", "Copia" on one day and "Incolla" on the next, the hour boxes.
#include "accounting/economy_list.h"
#include "accounting/economy_list_grid.h"
#include "accounting/ui/economy_fortnight_window.h"
#include "accounting/ui/economy_list_window.h"
#include "accounting/personnel_list.h"
#include "accounting/ui/personnel_window.h"
#include "accounting/ui/work_order_window.h"
#include "app/main_commands.h"
#include "app/main_window.h"
#include "core/paths.h"
#include "support/file_bytes.h"
#include "core/dialogs.h"
#include "core/last_session.h"
#include "core/settings.h"
#include "core/line_file.h"
#include "core/text_grid.h"
#include "core/ui/text_grid_model.h"
#include "estimating/ui/schedule_grids.h"
#include "support/dialog_checks.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"
#include "support/test_state.h"
#include "work_order_driving.h"
#include "work_order_fixture.h"

#include <QButtonGroup>
#include <QLabel>
#include <QFile>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QTest>

#include <memory>
#include <optional>

using namespace quib;
using namespace quib::test;

namespace {

QString ShownCell(SmallTableView* view, int gridRow, int column) {
    return view->gridModel()->data(view->gridModel()->indexOf(gridRow, column), Qt::DisplayRole).toString();
}

// Opens the day's order, runs the checks on the window and closes it with the button given
// (nullptr: "Chiudi"); a failed check still closes it.
std::optional<QStringList> OnOrder(int day, const QStringList& text, std::function<void(TFormBuonoLav*)> checks,
                                   bool ok = false) {
    OnModal<TFormBuonoLav>([checks, ok](TFormBuonoLav* w) {
        struct Closer {
            TFormBuonoLav* w;
            bool ok;
            ~Closer() { (ok ? w->OkButton : w->CloseButton)->click(); }
        } closer{w, ok};
        checks(w);
    });
    return ShowWorkOrder(day, 8, 2024, text);
}

// Mario Rossi, category 1, from 6 to 18, typed into the people grid.
void TypeMarioRossi(TFormBuonoLav* w) {
    TypeInOrderCell(w->PeopleGrid, 1, PersonCategoryColumn, QStringLiteral("1"));
    TypeInOrderCell(w->PeopleGrid, 1, PersonNameColumn, QStringLiteral("mario rossi"));
    TypeInOrderCell(w->PeopleGrid, 1, PersonStartColumn, QStringLiteral("6"));
    TypeInOrderCell(w->PeopleGrid, 1, PersonEndColumn, QStringLiteral("18"));
}

// F8 on the first half of August 2024: the chooser confirmed, then checks on the list window,
// which is closed afterwards (rejected, without question) when a check left it open.
void OnAugustList(std::function<void(TFormListQu*)> list, bool choose = true) {
    WhenModal<TFormLeggimmaa>([list, choose](TFormLeggimmaa* c) {
        WhenModal<TFormListQu>([list](TFormListQu* w) {
            struct Closer {
                TFormListQu* w;
                ~Closer() {
                    if (w->isVisible()) {
                        EconomyListModified = false;
                        w->reject();
                    }
                }
            } closer{w};
            list(w);
        });
        if (choose) {
            c->Tabs->setCurrentIndex(0);
            c->MonthGroup->button(7)->click();
            c->YearBox->setValue(2024);
            c->FirstHalfButton->click();
        }
        QTest::mouseClick(c->OkButton, Qt::LeftButton);
    });
}

}  // namespace

class TestWorkOrderWindow : public QObject {
    Q_OBJECT

private slots:
    void init() {
        ResetProgramState();
        folder_ = std::make_unique<TempProgramFolder>();
        dialogs_ = std::make_unique<ScriptedDialogs>();
        WriteWorkOrderJob(folder_->path(QStringLiteral("job")));
    }
    void cleanup() {
        dialogs_.reset();
        folder_.reset();
    }

    // A day opened for the first time: blank grids, the default labour articles, the captions'
    // fallbacks and the day kind of its weekday.
    void firstOpening_data() {
        QTest::addColumn<int>("day");  // of August 2024
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("weekday");
        QTest::newRow("monday") << 5 << "Feriale (Ordinario)" << "Lunedi   05/08/2024";
        QTest::newRow("saturday") << 3 << "Sabato (Straordinario)" << "Sabato   03/08/2024";
        QTest::newRow("sunday") << 4 << "Sabato (Straordinario)" << "Domenica   04/08/2024";
    }
    void firstOpening() {
        QFETCH(int, day);
        QFETCH(QString, kind);
        QFETCH(QString, weekday);
        const auto result = OnOrder(day, {}, [&](TFormBuonoLav* w) {
            QCOMPARE(w->windowTitle(), QStringLiteral("Buono Lavoro del %1/08/2024").arg(day, 2, 10, QLatin1Char('0')));
            QCOMPARE(w->DayKindButtons->checkedButton()->text(), kind);
            QCOMPARE(w->DateLabel->text(), weekday);
            QCOMPARE(w->Tabs->tabText(w->Tabs->currentIndex()), QStringLiteral("Operai"));
            QCOMPARE(ShownCell(w->PeopleGrid, 1, PersonNameColumn), QString());
            QCOMPARE(ShownCell(w->LabourGrids[0], 1, LabourAlphaCodeColumn), QStringLiteral("OP.1"));
            QCOMPARE(ShownCell(w->LabourGrids[0], 2, LabourPriceColumn), QStringLiteral("36,60"));
            QCOMPARE(ShownCell(w->LabourGrids[1], 2, LabourDescriptionColumn), QStringLiteral("Straordinario qualificato"));
            QCOMPARE(ShownCell(w->LabourGrids[2], 1, LabourAlphaCodeColumn), QStringLiteral("FE.1"));
            QCOMPARE(w->FieldCaptionLabels[0]->text(), QStringLiteral("Parte d'opera"));
            QCOMPARE(w->FieldCaptionLabels[1]->text(), QStringLiteral("Comune"));
            QCOMPARE(w->LabourLabel->text(), QStringLiteral("   Prezzi Lavoro Ordinario   "));
        });
        QVERIFY(!result);
    }

    // Typed times give the split and the tables; a material code fills its row; "OK" gives the
    // text, which opens the same order again.
    void typedOrderConfirmedAndShownAgain() {
        const auto text = OnOrder(5, {}, [](TFormBuonoLav* w) {
            TypeMarioRossi(w);
            QCOMPARE(ShownCell(w->PeopleGrid, 1, PersonNameColumn), QStringLiteral("Mario Rossi"));
            QCOMPARE(ShownCell(w->PeopleGrid, 1, PersonHoursColumn), QStringLiteral("11"));
            QCOMPARE(ShownCell(w->PeopleGrid, 1, PersonOrdinaryColumn), QStringLiteral("8"));
            QCOMPARE(ShownCell(w->PeopleGrid, 1, PersonOvertimeColumn), QStringLiteral("3"));
            QCOMPARE(ShownCell(w->LabourGrids[0], 1, LabourAmountColumn), QStringLiteral("244,00"));
            QCOMPARE(ShownCell(w->LabourGrids[1], 1, LabourAmountColumn), QStringLiteral("105,00"));
            // The cursor went on to the next row.
            QCOMPARE(w->order().People.currentRow, 2);

            w->Tabs->setCurrentIndex(1);
            TypeInOrderCell(w->MaterialsGrid, 1, MaterialAlphaCodeColumn, QStringLiteral("A.01"));
            QCOMPARE(ShownCell(w->MaterialsGrid, 1, MaterialUnitColumn), QStringLiteral("m³"));
            QCOMPARE(ShownCell(w->MaterialsGrid, 1, MaterialPriceColumn), QStringLiteral("12,50"));
            QCOMPARE(w->order().Materials.currentColumn, int(MaterialQuantityColumn));
            TypeInOrderCell(w->MaterialsGrid, 1, MaterialQuantityColumn, QStringLiteral("3"));
            QCOMPARE(ShownCell(w->MaterialsGrid, 1, MaterialAmountColumn), QStringLiteral("37,50"));
            // A click on the row shows its article under the grid.
            const QRect cell = w->MaterialsGrid->visualRect(w->MaterialsGrid->gridModel()->indexOf(1, MaterialUnitColumn));
            QTest::mouseClick(w->MaterialsGrid->viewport(), Qt::LeftButton, {}, cell.center());
            QCOMPARE(w->MaterialLine1->text(),
                     QStringLiteral("A.01) Scavo a sezione obbligata in terreno di qualsiasi natura"));
            QCOMPARE(w->MaterialLine2->text(), QStringLiteral("12,50 / m³"));
            w->WorksDoneMemo->setPlainText(QStringLiteral("Scavo per la condotta\nRinterro"));
            w->FieldValueEdits[0]->setText(QStringLiteral("Fognatura"));
        }, true);
        QVERIFY(text);
        QVERIFY(text->contains(QStringLiteral("Mario Rossi")));
        QVERIFY(text->contains(QStringLiteral("Rinterro")));

        // Opened again from the text: the same order; "Chiudi" gives nothing, so the caller keeps
        // the text it had.
        const auto closed = OnOrder(5, *text, [](TFormBuonoLav* w) {
            QCOMPARE(ShownCell(w->PeopleGrid, 1, PersonNameColumn), QStringLiteral("Mario Rossi"));
            QCOMPARE(ShownCell(w->PeopleGrid, 1, PersonOvertimeColumn), QStringLiteral("3"));
            QCOMPARE(ShownCell(w->MaterialsGrid, 1, MaterialAmountColumn), QStringLiteral("37,50"));
            QCOMPARE(w->WorksDoneMemo->toPlainText(), QStringLiteral("Scavo per la condotta\nRinterro"));
            QCOMPARE(w->FieldValueEdits[0]->text(), QStringLiteral("Fognatura"));
            w->NotesMemo->setPlainText(QStringLiteral("non salvato"));
        });
        QVERIFY(!closed);
        const auto again = OnOrder(5, *text, [](TFormBuonoLav*) {}, true);
        QCOMPARE(*again, *text);
        QCOMPARE(dialogs_->messages(), QStringList());
    }

    // "25" or "otto" in "Ore" is refused however the cell is left (Tab, Enter, a click on
    // another cell): the row named, the text kept for mending, nothing split, the cursor back
    // on the cell; "OK" takes no order with hours that are no number.
    void hoursRefusedKeptForMending_data() {
        QTest::addColumn<int>("leave");  // a key, or 0: a click on another cell
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("fault");
        const QString pastADay = QStringLiteral("Riga 1: \"Ore\" 25: in un giorno non si lavorano più di 24 ore.");
        const QString notANumber = QStringLiteral("Riga 1: \"Ore\" otto non è un numero.");
        QTest::newRow("25, Tab") << int(Qt::Key_Tab) << "25" << pastADay;
        QTest::newRow("25, Enter") << int(Qt::Key_Return) << "25" << pastADay;
        QTest::newRow("25, click") << 0 << "25" << pastADay;
        QTest::newRow("otto, Tab") << int(Qt::Key_Tab) << "otto" << notANumber;
        QTest::newRow("otto, Enter") << int(Qt::Key_Return) << "otto" << notANumber;
        QTest::newRow("otto, click") << 0 << "otto" << notANumber;
    }
    void hoursRefusedKeptForMending() {
        QFETCH(int, leave);
        QFETCH(QString, typed);
        QFETCH(QString, fault);
        OnOrder(5, {}, [&](TFormBuonoLav* w) {
            TypeInOrderCell(w->PeopleGrid, 1, PersonCategoryColumn, QStringLiteral("1"));
            TypeInOrderCell(w->PeopleGrid, 1, PersonNameColumn, QStringLiteral("mario rossi"));
            SmallTableView* view = w->PeopleGrid;
            const QModelIndex hours = view->gridModel()->indexOf(1, PersonHoursColumn);
            if (leave != 0) {
                TypeInOrderCell(view, 1, PersonHoursColumn, typed, Qt::Key(leave));
            } else {
                view->setCurrentIndex(hours);
                view->edit(hours);
                auto* editor = qobject_cast<QLineEdit*>(view->indexWidget(hours));
                QVERIFY(editor);
                QTest::keyClicks(editor, typed);
                const QRect other = view->visualRect(view->gridModel()->indexOf(3, PersonNameColumn));
                QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, other.center());
                QCoreApplication::processEvents();
            }
            QCoreApplication::processEvents();
            QCOMPARE(dialogs_->messages(), QStringList{ErrorText(fault)});
            QCOMPARE(ShownCell(view, 1, PersonHoursColumn), typed);
            QCOMPARE(ShownCell(view, 1, PersonOrdinaryColumn), QString());
            QCOMPARE(ShownCell(view, 1, PersonOvertimeColumn), QString());
            QCOMPARE(view->currentIndex(), hours);
            // "OK" does not take hours that are no number.
            if (typed == QLatin1String("otto")) {
                dialogs_->clear();
                QTest::mouseClick(w->OkButton, Qt::LeftButton);
                QVERIFY(w->isVisible());
                QCOMPARE(dialogs_->messages(), QStringList{ErrorText(fault)});
                QCOMPARE(ShownCell(view, 1, PersonHoursColumn), typed);
            }
            // Mended, it is taken.
            dialogs_->clear();
            TypeInOrderCell(view, 1, PersonHoursColumn, QStringLiteral("9"), Qt::Key_Tab);
            QCOMPARE(dialogs_->messages(), QStringList());
            QCOMPARE(ShownCell(view, 1, PersonOrdinaryColumn), QStringLiteral("8"));
            QCOMPARE(ShownCell(view, 1, PersonOvertimeColumn), QStringLiteral("1"));
        });
    }

    // Hours that are no number never hold the user in the window: Esc, the close box and
    // "Chiudi" leave it, whether the text was refused or is still being typed, and the order
    // is not taken.
    void wrongHoursLeftWithoutSaving_data() {
        QTest::addColumn<bool>("committed");  // Tab pressed (refused) before leaving
        QTest::addColumn<QString>("way");     // "Esc", "close", "Chiudi"
        for (bool committed : {true, false})
            for (const char* way : {"Esc", "close", "Chiudi"})
                QTest::addRow("%s, %s", committed ? "refused" : "typing", way) << committed << QString::fromLatin1(way);
    }
    void wrongHoursLeftWithoutSaving() {
        QFETCH(bool, committed);
        QFETCH(QString, way);
        bool closed = false;
        const auto result = OnOrder(5, {}, [&](TFormBuonoLav* w) {
            TypeInOrderCell(w->PeopleGrid, 1, PersonCategoryColumn, QStringLiteral("1"));
            TypeInOrderCell(w->PeopleGrid, 1, PersonNameColumn, QStringLiteral("mario rossi"));
            SmallTableView* view = w->PeopleGrid;
            const QModelIndex hours = view->gridModel()->indexOf(1, PersonHoursColumn);
            if (committed) {
                TypeInOrderCell(view, 1, PersonHoursColumn, QStringLiteral("otto"), Qt::Key_Tab);
                QCOMPARE(ShownCell(view, 1, PersonHoursColumn), QStringLiteral("otto"));
            } else {
                view->setCurrentIndex(hours);
                view->edit(hours);
                auto* editor = qobject_cast<QLineEdit*>(view->indexWidget(hours));
                QVERIFY(editor);
                QTest::keyClicks(editor, QStringLiteral("otto"));
            }
            QCoreApplication::processEvents();
            if (way == QLatin1String("Esc")) {
                // A first Esc may only give the open cell back.
                for (int i = 0; i < 2 && w->isVisible(); ++i) {
                    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : view, Qt::Key_Escape);
                    QCoreApplication::processEvents();
                }
            } else if (way == QLatin1String("close")) {
                w->close();
            } else {
                QTest::mouseClick(w->CloseButton, Qt::LeftButton);
            }
            QCoreApplication::processEvents();
            closed = !w->isVisible();
        });
        QVERIFY(closed);
        QVERIFY(!result);
        // Said once, when it was refused; leaving says nothing more.
        QCOMPARE(dialogs_->messages(),
                 committed ? QStringList{ErrorText(QStringLiteral("Riga 1: \"Ore\" otto non è un numero."))} : QStringList{});
    }

    // A material's price or quantity whose figures the order cannot hold to the cent is refused
    // however the cell is left: the row named with the largest figure taken, the text kept for
    // mending, the amount as it was, the cursor back on the cell; so is one whose amount would
    // be beyond it, and "OK" takes no order that holds one. The largest figure is taken.
    void figuresBeyondTheCentRefused_data() {
        QTest::addColumn<int>("leave");  // a key, or 0: a click on another cell
        QTest::newRow("Tab") << int(Qt::Key_Tab);
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("click") << 0;
    }
    void figuresBeyondTheCentRefused() {
        QFETCH(int, leave);
        const QString largest = QStringLiteral(" supera 999 999 999,99, il numero più grande accettato.");
        const auto text = OnOrder(5, {}, [&](TFormBuonoLav* w) {
            w->Tabs->setCurrentIndex(1);
            SmallTableView* view = w->MaterialsGrid;
            const auto typeAndLeave = [&](int column, const QString& typed) {
                if (leave != 0) {
                    TypeInOrderCell(view, 1, column, typed, Qt::Key(leave));
                } else {
                    const QModelIndex cell = view->gridModel()->indexOf(1, column);
                    view->setCurrentIndex(cell);
                    view->edit(cell);
                    auto* editor = qobject_cast<QLineEdit*>(view->indexWidget(cell));
                    QVERIFY(editor);
                    QTest::keyClicks(editor, typed);
                    const QRect other = view->visualRect(view->gridModel()->indexOf(3, MaterialDescriptionColumn));
                    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, other.center());
                }
                QCoreApplication::processEvents();
                QCoreApplication::processEvents();
            };
            TypeInOrderCell(view, 1, MaterialAlphaCodeColumn, QStringLiteral("A.01"));
            TypeInOrderCell(view, 1, MaterialQuantityColumn, QStringLiteral("1000000"));
            QCOMPARE(ShownCell(view, 1, MaterialAmountColumn), QStringLiteral("12 500 000,00"));
            dialogs_->clear();
            const QModelIndex price = view->gridModel()->indexOf(1, MaterialPriceColumn);
            typeAndLeave(MaterialPriceColumn, QStringLiteral("99999999999"));
            QCOMPARE(dialogs_->messages(),
                     QStringList{ErrorText(QStringLiteral("Riga 1: \"Prezzo\" 99999999999") + largest)});
            QCOMPARE(ShownCell(view, 1, MaterialPriceColumn), QStringLiteral("99999999999"));
            QCOMPARE(ShownCell(view, 1, MaterialAmountColumn), QStringLiteral("12 500 000,00"));
            QCOMPARE(view->currentIndex(), price);
            // A price within the bound whose amount is not.
            dialogs_->clear();
            typeAndLeave(MaterialPriceColumn, QStringLiteral("1000"));
            const QString amountBeyond =
                ErrorText(QStringLiteral("Riga 1: \"Importo\" (Q.tà x Prezzo) 1 000 000 000,00") + largest);
            QCOMPARE(dialogs_->messages(), QStringList{amountBeyond});
            QCOMPARE(ShownCell(view, 1, MaterialAmountColumn), QStringLiteral("12 500 000,00"));
            QCOMPARE(view->currentIndex(), price);
            // "OK" does not take it.
            dialogs_->clear();
            QTest::mouseClick(w->OkButton, Qt::LeftButton);
            QVERIFY(w->isVisible());
            QCOMPARE(dialogs_->messages(), QStringList{amountBeyond});
            // Mended to the largest figure: taken.
            dialogs_->clear();
            TypeInOrderCell(view, 1, MaterialPriceColumn, QStringLiteral("1"), Qt::Key_Tab);
            TypeInOrderCell(view, 1, MaterialQuantityColumn, QStringLiteral("1"), Qt::Key_Tab);
            TypeInOrderCell(view, 1, MaterialPriceColumn, QStringLiteral("999999999,99"), Qt::Key_Tab);
            QCOMPARE(dialogs_->messages(), QStringList());
            QCOMPARE(ShownCell(view, 1, MaterialAmountColumn), QStringLiteral("999 999 999,99"));
        }, true);
        QVERIFY(text);
        QVERIFY(text->join(QLatin1Char('\n')).contains(QStringLiteral("999999999,99")));
    }

    // One person on two rows of a day (another category): pointed out as the second row is
    // left, kept, and the daily cap holds for the two rows together: 7-12 and 13-18 give Norm
    // 5 + 3 = 8 and Stra 2 on the later row.
    void personTwiceInADay() {
        const auto text = OnOrder(5, {}, [&](TFormBuonoLav* w) {
            SmallTableView* view = w->PeopleGrid;
            TypeInOrderCell(view, 1, PersonCategoryColumn, QStringLiteral("1"));
            TypeInOrderCell(view, 1, PersonNameColumn, QStringLiteral("mario rossi"));
            TypeInOrderCell(view, 1, PersonStartColumn, QStringLiteral("7"));
            TypeInOrderCell(view, 1, PersonEndColumn, QStringLiteral("12"));
            TypeInOrderCell(view, 2, PersonCategoryColumn, QStringLiteral("2"));
            TypeInOrderCell(view, 2, PersonNameColumn, QStringLiteral("Mario Rossi"));
            TypeInOrderCell(view, 2, PersonStartColumn, QStringLiteral("13"));
            QCOMPARE(dialogs_->messages(), QStringList());
            TypeInOrderCell(view, 2, PersonEndColumn, QStringLiteral("18"));
            QCOMPARE(dialogs_->messages(),
                     QStringList{QStringLiteral("ATTENZIONE: Riga 2: Mario Rossi è già presente in questo giorno alla "
                                                "riga 1. Le sue ore ordinarie del giorno restano entro il massimo di "
                                                "un giorno.")});
            QCOMPARE(w->order().People.currentRow, 3);
            QCOMPARE(ShownCell(view, 1, PersonOrdinaryColumn), QStringLiteral("5"));
            QCOMPARE(ShownCell(view, 1, PersonOvertimeColumn), QString());
            QCOMPARE(ShownCell(view, 2, PersonOrdinaryColumn), QStringLiteral("3"));
            QCOMPARE(ShownCell(view, 2, PersonOvertimeColumn), QStringLiteral("2"));
            // Moving over the row again says nothing more.
            view->setCurrentIndex(view->gridModel()->indexOf(2, PersonNameColumn));
            view->setCurrentIndex(view->gridModel()->indexOf(4, PersonNameColumn));
            QCOMPARE(dialogs_->messages().size(), 1);
        }, true);
        QVERIFY(text);
    }

    // "Copia" on Monday, "Incolla" on Tuesday.
    void copyMondayPasteTuesday() {
        QVERIFY(!QFile::exists(WorkOrderClipboardFile()));
        OnOrder(5, {}, [](TFormBuonoLav* w) {
            QVERIFY(!w->PasteButton->isEnabled());
            TypeMarioRossi(w);
            w->CopyButton->click();
            QVERIFY(w->PasteButton->isEnabled());
        });
        QVERIFY(QFile::exists(WorkOrderClipboardFile()));
        const auto tuesday = OnOrder(6, {}, [](TFormBuonoLav* w) {
            QVERIFY(w->PasteButton->isEnabled());
            w->PasteButton->click();
            QCOMPARE(ShownCell(w->PeopleGrid, 1, PersonNameColumn), QStringLiteral("Mario Rossi"));
            QCOMPARE(ShownCell(w->LabourGrids[0], 1, LabourHoursColumn), QStringLiteral("8"));
        }, true);
        QVERIFY(tuesday && tuesday->contains(QStringLiteral("Mario Rossi")));
    }

    // " Giorno " moves the overtime to the holiday table; a field renamed "[...]" hides its box,
    // and "Salva in default" keeps the fields for the next orders; the defaults stored.
    void dayKindFieldsAndDefaults() {
        dialogs_->textReplies.enqueue(AskTextReply{true, QString(), true});
        dialogs_->answers.enqueue(AnswerYes);
        const auto text = OnOrder(5, {}, [](TFormBuonoLav* w) {
            TypeMarioRossi(w);
            w->DayKindButtons->button(HolidayOrder)->click();
            QCOMPARE(w->DateLabel->palette().color(QPalette::WindowText), QColor(255, 0, 0));
            // 6 to 18 on a holiday: 12 hours less the lunch hour, all of them holiday hours.
            QCOMPARE(ShownCell(w->PeopleGrid, 1, PersonOvertimeColumn), QStringLiteral("11"));
            QCOMPARE(ShownCell(w->LabourGrids[0], 1, LabourHoursColumn), QString());
            QCOMPARE(ShownCell(w->LabourGrids[2], 1, LabourHoursColumn), QStringLiteral("11"));
            QCOMPARE(ShownCell(w->LabourGrids[2], 1, LabourAmountColumn), QStringLiteral("469,70"));

            QTest::mouseDClick(w->FieldCaptionLabels[1], Qt::LeftButton);
            QCOMPARE(w->FieldCaptionLabels[1]->text(), QStringLiteral("[...]"));
            QVERIFY(w->FieldValueEdits[1]->isHidden());
            w->FieldValueEdits[0]->setText(QStringLiteral("Fognatura"));
            w->StoreFieldsButton->click();

            // Category 2 has no holiday default: stored from the table, it has one.
            w->showLabourTable(HolidayLabour);
            QVERIFY(w->StoreDefaultsButton->isEnabled());
            w->order().Labour[HolidayLabour].setCell(2, LabourCodeColumn, QStringLiteral("512"));
            w->StoreDefaultsButton->click();
        }, true);
        QVERIFY(text);
        QCOMPARE(text->at(text->size() - 21), QStringLiteral("3"));  // the day kind
        QCOMPARE(CustomFieldLabels[7], QStringLiteral("[...]"));
        QCOMPARE(CustomFieldTexts[6], QStringLiteral("Fognatura"));
        QCOMPARE(WorkOrderDataTexts[1][HolidayLabour], QStringLiteral("512"));
        QVERIFY(dialogs_->messages().join(QLatin1Char('|')).contains(QStringLiteral("Confermi variazione articoli di default")));
    }

    // From F8: Monday opens with the default articles, typed in and confirmed; Saturday with its
    // kind; "Chiudi" keeps the day; "Copia" on Monday, "Incolla" on Tuesday; the list's "OK"
    // writes the orders, and Monday opens the same from the file (a double click on its column).
    void ordersFromTheFortnightList() {
        TForm1 main(folder_->path(), QStringList{});
        const QString book = StripExt(WriteWorkOrderJob(folder_->path(QStringLiteral("job"))));
        BookFile = book;
        bool shown = false;
        QStringList monday;
        OnAugustList([&](TFormListQu* list) {
            shown = true;
            QCOMPARE(list->DayButtons[4]->text(), QStringLiteral("5\nLun"));
            QVERIFY(list->DayButtons[4]->isEnabled());
            OnListDay(list, 5, [](TFormBuonoLav* w) {
                QCOMPARE(w->windowTitle(), QStringLiteral("Buono Lavoro del 05/08/2024"));
                QCOMPARE(w->DayKindButtons->checkedButton()->text(), QStringLiteral("Feriale (Ordinario)"));
                QCOMPARE(ShownCell(w->LabourGrids[0], 1, LabourAlphaCodeColumn), QStringLiteral("OP.1"));
                QCOMPARE(ShownCell(w->LabourGrids[1], 1, LabourAlphaCodeColumn), QStringLiteral("ST.1"));
                TypeMarioRossi(w);
                QCOMPARE(ShownCell(w->PeopleGrid, 1, PersonOrdinaryColumn), QStringLiteral("8"));
                QCOMPARE(ShownCell(w->PeopleGrid, 1, PersonOvertimeColumn), QStringLiteral("3"));
                w->Tabs->setCurrentIndex(1);
                TypeInOrderCell(w->MaterialsGrid, 1, MaterialAlphaCodeColumn, QStringLiteral("A.01"));
                TypeInOrderCell(w->MaterialsGrid, 1, MaterialQuantityColumn, QStringLiteral("3"));
                QCOMPARE(ShownCell(w->MaterialsGrid, 1, MaterialDescriptionColumn),
                         QStringLiteral("Scavo a sezione obbligata in terreno di qualsiasi natura"));
                QCOMPARE(ShownCell(w->MaterialsGrid, 1, MaterialPriceColumn), QStringLiteral("12,50"));
                QCOMPARE(ShownCell(w->MaterialsGrid, 1, MaterialAmountColumn), QStringLiteral("37,50"));
                w->WorksDoneMemo->setPlainText(QStringLiteral("Scavo per la condotta"));
            }, true);
            monday = EconomyListInHand.EconomyDayOrders[4];
            QVERIFY(monday.contains(QStringLiteral("Mario Rossi")));
            QVERIFY(EconomyListModified);

            OnListDay(list, 3, [](TFormBuonoLav* w) {
                QCOMPARE(w->DayKindButtons->checkedButton()->text(), QStringLiteral("Sabato (Straordinario)"));
            }, true);
            QVERIFY(!EconomyListInHand.EconomyDayOrders[2].isEmpty());

            // "Chiudi" after a change: the day keeps its text.
            OnListDay(list, 5, [](TFormBuonoLav* w) {
                QCOMPARE(ShownCell(w->PeopleGrid, 1, PersonNameColumn), QStringLiteral("Mario Rossi"));
                w->NotesMemo->setPlainText(QStringLiteral("non salvato"));
                w->CopyButton->click();
            }, false);
            QCOMPARE(EconomyListInHand.EconomyDayOrders[4], monday);

            OnListDay(list, 6, [](TFormBuonoLav* w) {
                QCOMPARE(ShownCell(w->PeopleGrid, 1, PersonNameColumn), QString());
                w->PasteButton->click();
                QCOMPARE(ShownCell(w->PeopleGrid, 1, PersonNameColumn), QStringLiteral("Mario Rossi"));
                QCOMPARE(w->DateLabel->text(), QStringLiteral("Martedi   06/08/2024"));
            }, true);
            QVERIFY(EconomyListInHand.EconomyDayOrders[5].contains(QStringLiteral("Mario Rossi")));
            QTest::mouseClick(list->button(QStringLiteral("OK")), Qt::LeftButton);
            QVERIFY(!list->isVisible());
        });
        main.RunCommand(Action::EconomyLists);
        QVERIFY(shown);
        const QStringList file = SplitLines(ReadFileBytes(book + QStringLiteral("1082024.L6e")));
        QVERIFY(file.contains(QStringLiteral("Scavo per la condotta")));
        QCOMPARE(file.count(QStringLiteral("Mario Rossi")), 2);

        // Opened again from the file: Monday as it was confirmed.
        shown = false;
        OnAugustList([&](TFormListQu* list) {
            shown = true;
            QCOMPARE(EconomyListInHand.EconomyDayOrders[4], monday);
            OnModal<TFormBuonoLav>([](TFormBuonoLav* w) {
                struct Closer {
                    TFormBuonoLav* w;
                    ~Closer() { w->OkButton->click(); }
                } closer{w};
                QCOMPARE(ShownCell(w->PeopleGrid, 1, PersonOvertimeColumn), QStringLiteral("3"));
                QCOMPARE(ShownCell(w->MaterialsGrid, 1, MaterialAmountColumn), QStringLiteral("37,50"));
                QCOMPARE(w->WorksDoneMemo->toPlainText(), QStringLiteral("Scavo per la condotta"));
            });
            const QModelIndex day5 = list->Grid->model()->index(3, ListFirstDayColumn + 4);
            const QPoint at = list->Grid->visualRect(day5).center();
            QTest::mouseClick(list->Grid->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(list->Grid->viewport(), Qt::LeftButton, {}, at);
            QCOMPARE(EconomyListInHand.EconomyDayOrders[4], monday);
        }, false);
        main.RunCommand(Action::EconomyLists);
        QVERIFY(shown);
        QVERIFY2(dialogs_->messages().isEmpty(), qPrintable(dialogs_->messages().join(QLatin1Char('\n'))));
    }

    // From F8: a person of the job's list chosen by a double click in the personnel window for
    // Monday, the times typed, "OK": the table, " Sommano " and the summary show it; the list's
    // "OK" writes the list and the personnel, and the list opens the same.
    void personChosenAndListBuilt() {
        TForm1 main(folder_->path(), QStringList{});
        const QString book = StripExt(WriteWorkOrderJob(folder_->path(QStringLiteral("job"))));
        BookFile = book;
        QVERIFY(WriteFileBytes(book + QStringLiteral(".TbP"), QByteArray("1\r\nmario rossi\r\n2\r\nAnna Verdi\r\n")));
        Settings.BlankThousandsSep = false;
        const auto checkList = [](TFormListQu* list) {
            const TextGrid& g = list->grid();
            QCOMPARE(g.cell(2, ListDescriptionColumn), QStringLiteral("- Lavoro Ordinario -"));
            QCOMPARE(g.cell(3, ListCodeColumn), QStringLiteral("OP.1"));
            QCOMPARE(g.cell(3, ListDescriptionColumn), QStringLiteral("Mario Rossi - Operaio specializzato"));
            QCOMPARE(g.cell(3, ListFirstDayColumn + 4), QStringLiteral("8"));
            QCOMPARE(g.cell(3, ListAmountColumn), QStringLiteral("244,00"));
            QCOMPARE(g.cell(5, ListCodeColumn), QStringLiteral("ST.1"));
            QCOMPARE(g.cell(5, ListAmountColumn), QStringLiteral("105,00"));
            QCOMPARE(list->SumEdits[0]->text(), QStringLiteral("244,00"));
            QCOMPARE(list->SumEdits[1]->text(), QStringLiteral("105,00"));
            QCOMPARE(list->SumEdits[4]->text(), QStringLiteral("349,00"));
            QCOMPARE(list->totals().cell(1, EconomyTotalsCodeColumn), QStringLiteral("OP.1"));
            QCOMPARE(list->totals().cell(2, EconomyTotalsCodeColumn), QStringLiteral("ST.1"));
            QCOMPARE(list->totals().cell(2, EconomyTotalsAmountColumn), QStringLiteral("105,00"));
            QCOMPARE(list->WorksDoneMemo->toPlainText(), QStringLiteral("05/08/2024  Parte d'opera   Comune \nArmatura"));
            // A click on the row shows its article and price under the table.
            const QModelIndex row = list->Grid->model()->index(3 - ListHeadingRows, ListDescriptionColumn);
            QTest::mouseClick(list->Grid->viewport(), Qt::LeftButton, {}, list->Grid->visualRect(row).center());
            QCOMPARE(list->RowArticleLabel->text(), QStringLiteral("OP.1) Operaio specializzato"));
            QCOMPARE(list->RowPriceLabel->text(), QStringLiteral("30,50 / ora"));
        };
        bool shown = false;
        OnAugustList([&](TFormListQu* list) {
            shown = true;
            QCOMPARE(list->SumEdits[4]->text(), QStringLiteral("0,00"));
            OnListDay(list, 5, [](TFormBuonoLav* w) {
                QVERIFY(w->PersonChooseButton->isEnabled());
                WhenModal<TFormElencoPers>([](TFormElencoPers* p) {
                    // Sorted by name: Mario Rossi second.
                    const QModelIndex index = p->Grid->model()->index(1, PersonnelNameColumn);
                    QCOMPARE(index.data().toString(), QStringLiteral("Mario Rossi"));
                    const QPoint at = p->Grid->visualRect(index).center();
                    QTest::mouseClick(p->Grid->viewport(), Qt::LeftButton, {}, at);
                    QTest::mouseDClick(p->Grid->viewport(), Qt::LeftButton, {}, at);
                });
                const QRect cell = w->PeopleGrid->visualRect(w->PeopleGrid->gridModel()->indexOf(1, PersonNameColumn));
                QTest::mouseClick(w->PeopleGrid->viewport(), Qt::LeftButton, {}, cell.center());
                QTest::mouseDClick(w->PeopleGrid->viewport(), Qt::LeftButton, {}, cell.center());
                QCOMPARE(ShownCell(w->PeopleGrid, 1, PersonCategoryColumn), QStringLiteral("1"));
                QCOMPARE(ShownCell(w->PeopleGrid, 1, PersonNameColumn), QStringLiteral("Mario Rossi"));
                QCOMPARE(ShownCell(w->PeopleGrid, 1, PersonHoursColumn), QStringLiteral("8"));
                TypeInOrderCell(w->PeopleGrid, 1, PersonStartColumn, QStringLiteral("6"));
                TypeInOrderCell(w->PeopleGrid, 1, PersonEndColumn, QStringLiteral("18"));
                QCOMPARE(ShownCell(w->PeopleGrid, 1, PersonOvertimeColumn), QStringLiteral("3"));
                w->WorksDoneMemo->setPlainText(QStringLiteral("Armatura"));
            }, true);
            checkList(list);
            QTest::mouseClick(list->button(QStringLiteral("OK")), Qt::LeftButton);
            QVERIFY(!list->isVisible());
        });
        main.RunCommand(Action::EconomyLists);
        QVERIFY(shown);
        const QStringList file = SplitLines(ReadFileBytes(book + QStringLiteral("1082024.L6e")));
        QCOMPARE(file.mid(1, 1), QStringList{QStringLiteral("349,00")});
        QCOMPARE(file.mid(4, 4), (QStringList{"244", "105", "0", "0"}));
        QCOMPARE(ReadFileBytes(book + QStringLiteral(".TbP")), QByteArray("2\r\nAnna Verdi\r\n1\r\nMario Rossi\r\n"));

        shown = false;
        OnAugustList([&](TFormListQu* list) {
            shown = true;
            checkList(list);
        }, false);
        main.RunCommand(Action::EconomyLists);
        QVERIFY(shown);
        QVERIFY2(dialogs_->messages().isEmpty(), qPrintable(dialogs_->messages().join(QLatin1Char('\n'))));
    }

    // "Riporta l'intera lista del personale" onto a grid holding someone else: the people present
    // join the list first; a row that receives another person loses the times and hours of the
    // one before.
    void reportListOntoSomeoneElse() {
        QVERIFY(WriteFileBytes(BookFile + QStringLiteral(".TbP"), QByteArray("1\r\nMario Rossi\r\n2\r\nLuigi Bianchi\r\n")));
        LoadBookPersonnel();
        const auto text = OnOrder(5, {}, [](TFormBuonoLav* w) {
            TypeInOrderCell(w->PeopleGrid, 1, PersonCategoryColumn, QStringLiteral("2"));
            TypeInOrderCell(w->PeopleGrid, 1, PersonNameColumn, QStringLiteral("anna verdi"));
            TypeInOrderCell(w->PeopleGrid, 1, PersonStartColumn, QStringLiteral("6"));
            TypeInOrderCell(w->PeopleGrid, 1, PersonEndColumn, QStringLiteral("18"));
            QCOMPARE(ShownCell(w->PeopleGrid, 1, PersonOvertimeColumn), QStringLiteral("3"));
            w->PersonListButton->click();
            QCOMPARE(ShownCell(w->PeopleGrid, 1, PersonNameColumn), QStringLiteral("Mario Rossi"));
            QCOMPARE(ShownCell(w->PeopleGrid, 1, PersonCategoryColumn), QStringLiteral("1"));
            QCOMPARE(ShownCell(w->PeopleGrid, 1, PersonStartColumn), QString());
            QCOMPARE(ShownCell(w->PeopleGrid, 1, PersonEndColumn), QString());
            QCOMPARE(ShownCell(w->PeopleGrid, 1, PersonHoursColumn), QStringLiteral("8"));
            QCOMPARE(ShownCell(w->PeopleGrid, 1, PersonOrdinaryColumn), QStringLiteral("8"));
            QCOMPARE(ShownCell(w->PeopleGrid, 2, PersonNameColumn), QStringLiteral("Luigi Bianchi"));
            QCOMPARE(ShownCell(w->PeopleGrid, 3, PersonNameColumn), QStringLiteral("Anna Verdi"));
            QCOMPARE(ShownCell(w->LabourGrids[0], 1, LabourHoursColumn), QStringLiteral("8"));
            QCOMPARE(ShownCell(w->LabourGrids[0], 2, LabourHoursColumn), QStringLiteral("16"));
        }, true);
        QVERIFY(text);
        QCOMPARE(LastPersonnelRow(), 3);
    }

    // An hour box that does not read, or lies outside 0 to 24, keeps its value.
    void hourBoxes_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("hours");
        QTest::addColumn<bool>("refused");
        QTest::newRow("half hours") << "7,5" << 7.5 << false;
        QTest::newRow("not a number") << "otto" << 8.0 << true;
        QTest::newRow("past a day") << "30" << 8.0 << true;
        QTest::newRow("negative") << "-1" << 8.0 << true;
    }
    void hourBoxes() {
        QFETCH(QString, typed);
        QFETCH(bool, refused);
        OnOrder(5, {}, [&](TFormBuonoLav* w) {
            w->Tabs->setCurrentIndex(4);
            w->HoursPerDayEdit->setFocus();
            w->HoursPerDayEdit->selectAll();
            QTest::keyClicks(w->HoursPerDayEdit, typed);
            QTest::keyClick(w->HoursPerDayEdit, Qt::Key_Return);
        });
        QTEST(HoursPerDay, "hours");
        QCOMPARE(dialogs_->messages().contains(QStringLiteral("Errore: Valore numerico errato")), refused);
    }

private:
    std::unique_ptr<TempProgramFolder> folder_;
    std::unique_ptr<ScriptedDialogs> dialogs_;
};

QUIB_TEST_MAIN(TestWorkOrderWindow)
#include "tst_work_order_window.moc"
