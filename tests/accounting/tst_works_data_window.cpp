// The job data window "Dati" driven from the main window and the bill editor: fields typed on
// several pages reach the works data file with "OK"; "Annulla" changes neither the file nor
// the data; a named configuration is saved and read back.
#include "accounting/accounting_state.h"
#include "accounting/ui/works_data_window.h"
#include "accounting/works_data_file.h"
#include "accounting/works_data_form.h"
#include "core/config_sets.h"
#include "core/dates.h"
#include "core/documents.h"
#include "core/help_topic.h"
#include "app/main_commands.h"
#include "core/paths.h"
#include "core/rounding.h"
#include "core/settings.h"
#include "app/main_window.h"
#include "core/ui/calculator_window.h"
#include "core/ui/date_calculator_window.h"
#include "core/ui/text_grid_model.h"
#include "estimating/bill_fixture.h"
#include "estimating/ui/bill_editor_window.h"
#include "support/dialog_checks.h"
#include "support/file_bytes.h"
#include "support/row_grid_driving.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QTabBar>
#include <QTest>

#include <array>
#include <cstdlib>

using namespace quib;
using namespace quib::test;

namespace {

QString BookAmount(double v) { return FormatNumber(Settings.RoundBookAmounts, true, v); }

QString Cell(QTableView* view, int gridRow, int column) {
    auto* model = static_cast<TextGridModel*>(view->model());
    return model->indexOf(gridRow, column).data().toString();
}

void Settle() {
    for (int i = 0; i < 4; ++i) QCoreApplication::processEvents();
}

// Types into a grid cell's editor and leaves it with the key, as the user would.
void TypeInCell(QTableView* view, int gridRow, int column, const QString& text, Qt::Key key) {
    TypeInViewCell(view, static_cast<TextGridModel*>(view->model())->indexOf(gridRow, column), text, key);
}

void TypeInField(QLineEdit* edit, const QString& text, Qt::Key key = Qt::Key_Return) {
    QVERIFY(edit);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, key);
    Settle();
}

// A click on a box's indicator (a box takes clicks only there and on its text).
void ClickBox(QAbstractButton* box) {
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
}

void ShowPage(TForm30* w, int page) {
    w->Pages->setCurrentIndex(page - 1);
    Settle();
}

// Saves a picture of every page shown when QUIB_SHOT_DIR names a folder.
void Screenshots(TForm30* w, const QString& prefix) {
    const QString folder = qEnvironmentVariable("QUIB_SHOT_DIR");
    if (folder.isEmpty()) return;
    const int current = w->Pages->currentIndex();
    for (int i = 0; i < w->Pages->count(); ++i) {
        if (!w->Pages->isTabVisible(i)) continue;
        w->Pages->setCurrentIndex(i);
        Settle();
        const QString file = QDir(folder).filePath(QStringLiteral("%1_%2.png").arg(prefix).arg(i + 1));
        // The whole screen where there is one (xvfb-run), else the window alone.
        if (QGuiApplication::platformName() == QLatin1String("xcb"))
            QProcess::execute(QStringLiteral("import"),
                              {QStringLiteral("-window"), QStringLiteral("root"), file});
        else
            w->grab().save(file);
    }
    w->Pages->setCurrentIndex(current);
    Settle();
}

// Runs a main-window command with act driving the window while it shows; the window is
// closed in any case so that a failed check does not block the test.
void RunFromMainWindow(TForm1& main, Action action, const std::function<void(TForm30*)>& act) {
    bool seen = false;
    OnModal<TForm30>([&](TForm30* w) {
        seen = true;
        struct Closer {
            TForm30* w;
            ~Closer() {
                if (w->isVisible()) w->reject();
            }
        } closer{w};
        act(w);
    });
    main.RunCommand(action);
    QVERIFY(seen);
}

// The text the user sees at a point of a grid (in the grid's coordinates): a heading or a
// cell, of whichever view is drawn there.
QString ShownAt(QTableView* grid, QPoint point) {
    QWidget* at = grid->childAt(point);
    QWidget* owner = at ? at->parentWidget() : nullptr;
    if (auto* header = qobject_cast<QHeaderView*>(owner)) {
        const int section = header->logicalIndexAt(header->viewport()->mapFrom(grid, point));
        return header->model()->headerData(section, Qt::Horizontal, Qt::DisplayRole).toString();
    }
    auto* view = qobject_cast<QTableView*>(owner);
    if (!view || at != view->viewport()) return QStringLiteral("<nothing>");
    return view->indexAt(view->viewport()->mapFrom(grid, point)).data().toString();
}

}  // namespace

class TestWorksDataWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<TempProgramFolder> folder_;
    std::unique_ptr<ScriptedDialogs> dialogs_;

    // "Dati" with no book current asks for one: a new book "Ponte".
    void chooseNewBook() {
        BookFile.clear();
        QDir().mkpath(folder_->path(QStringLiteral("Lavori")));
        dialogs_->openFiles.enqueue(folder_->path(QStringLiteral("Lavori/Ponte.L6d")));
    }

private slots:
    void init() {
        folder_ = std::make_unique<TempProgramFolder>();
        dialogs_ = std::make_unique<ScriptedDialogs>();
    }
    void cleanup() {
        DestroyForm30();
        DestroyForm11();
        SetConfigurationDialog({});
        SetHelpTopicHandler({});
        dialogs_.reset();
        folder_.reset();
    }

    // "Contabilità" > "Dati" with no book current: a book is chosen, fields typed on four
    // pages, "OK" writes them into the works data file.
    void typedFieldsReachTheFileAndCancelChangesNothing() {
        TForm1 main(folder_->path(), {});
        CreateForm30(&main);
        const MainCommand* command = FindMainCommand(Action::BookData);
        QVERIFY(command && command->built);
        Settings.BookNoDiscountOnSafety = false;
        Settings.BookNoDiscountOnLabour = false;
        BookFile.clear();
        const QString book = folder_->path(QStringLiteral("Lavori/Strada"));
        QDir().mkpath(folder_->path(QStringLiteral("Lavori")));
        dialogs_->openFiles.enqueue(book + QStringLiteral(".L6d"));
        QStringList help;
        SetHelpTopicHandler([&](const QString& page) { help << page; });

        RunFromMainWindow(main, Action::BookData, [&](TForm30* w) {
            QCOMPARE(w->windowTitle(), QStringLiteral("Dati ") + DisplayFileName(book));
            QCOMPARE(w->Pages->currentIndex(), 0);
            for (int i = 0; i < 7; ++i) QVERIFY(w->Pages->isTabVisible(i));
            QCOMPARE(w->Pages->tabText(4), QStringLiteral("SAL e Certif."));
            QCOMPARE(w->CalculatorButton->toolTip(), QStringLiteral("Calcolatrice"));
            QCOMPARE(w->DateCalculatorButton->toolTip(), QStringLiteral("Calcola date"));
            QTest::mouseClick(w->HelpButton, Qt::LeftButton);
            Screenshots(w, QStringLiteral("contabilita"));

            // "Generali": the firm and the works.
            TypeInField(w->Edit("11"), QStringLiteral("Edilstrade srl"));
            w->Memo("18")->setFocus();
            QTest::keyClicks(w->Memo("18"), QStringLiteral("Rifacimento strada comunale"));

            // "Contratti": the contract amount, written again; a discount of 10 %.
            ShowPage(w, ContractsPage);
            TypeInField(w->Edit("33"), QStringLiteral("250000"));
            QCOMPARE(w->Edit("33")->text(), BookAmount(250000));
            QTest::mouseClick(w->RadioButton2, Qt::LeftButton);
            TypeInField(w->Edit("38"), QStringLiteral("10"), Qt::Key_Tab);

            // "Date": the end of the works, an extension of 10 days and a suspension of 5.
            ShowPage(w, DatesPage);
            TypeInField(w->Edit("62"), QStringLiteral("1/3/2024"));
            TypeInField(w->Edit("64"), QStringLiteral("20/12/2024"));
            QCOMPARE(w->SpanLabels[1]->text(), QStringLiteral("Giorni: 294"));
            TypeInField(w->Edit("66"), QStringLiteral("10"));
            TypeInField(w->Edit("67"), QStringLiteral("5"));
            QCOMPARE(w->Edit("68")->text(), DateToText(4, 1, 2025));
            // The two calculators open over the window with its button bar hidden; the date
            // calculator starts on d61.
            TypeInField(w->Edit("61"), QStringLiteral("15/1/2024"));
            bool barHidden = false;
            QString calculatorReturns, startShown;
            WhenModal<TFormCalc>([&](TFormCalc* calc) {
                barHidden = !w->CalculatorButton->isVisible();
                calculatorReturns = calc->BitBtn2->isVisible() ? QStringLiteral("riporta") : QString();
                QTest::mouseClick(calc->BitBtn3, Qt::LeftButton);
            });
            QTest::mouseClick(w->CalculatorButton, Qt::LeftButton);
            QVERIFY(barHidden);
            QCOMPARE(calculatorReturns, QString());
            QVERIFY(w->CalculatorButton->isVisible());
            barHidden = false;
            WhenModal<TFormCalcDate>([&](TFormCalcDate* dates) {
                barHidden = !w->DateCalculatorButton->isVisible();
                startShown = dates->Edit1->text();
                QVERIFY(!dates->BitBtn2->isVisible());
                QTest::mouseClick(dates->BitBtn1n, Qt::LeftButton);
            });
            QTest::mouseClick(w->DateCalculatorButton, Qt::LeftButton);
            QVERIFY(barHidden);
            QCOMPARE(startShown, DateToText(15, 1, 2024));
            QVERIFY(w->DateCalculatorButton->isVisible());
            QCOMPARE(w->Edit("61")->text(), DateToText(15, 1, 2024));

            // Weeks: the captions follow.
            QTest::mouseClick(w->UnitButtons[1], Qt::LeftButton);
            QCOMPARE(w->Label("66")->text(), QStringLiteral("Settimane di proroga"));
            QCOMPARE(w->Label("67")->text(), QStringLiteral("Settimane di sospensione"));

            // "SAL e Certif.": SAL 3 dated with its gross; its net follows the discount. A row
            // of its "Somme e Ritenute" typed without leaving the row.
            ShowPage(w, SalPage);
            TypeInCell(w->SalView, 3, SalDateColumn, QStringLiteral("15/3/2024"), Qt::Key_Return);
            QCOMPARE(Cell(w->SalView, 3, SalDateColumn), DateToText(15, 3, 2024));
            TypeInCell(w->SalView, 3, SalGrossColumn, QStringLiteral("1000"), Qt::Key_Tab);
            QCOMPARE(Cell(w->SalView, 3, SalNetColumn), BookAmount(900));
            QCOMPARE(Cell(w->SumsView, 3, SumDescriptionColumn),
                     QStringLiteral("Ritenuta cauzionale del 5%"));
            TypeInCell(w->SumsView, 6, SumDescriptionColumn, QStringLiteral("Revisione prezzi"),
                       Qt::Key_Return);
            TypeInCell(w->SumsView, 6, SumAmountColumn, QStringLiteral("50"), Qt::Key_Return);
            TypeInCell(w->SumsView, 6, SumKindColumn, QStringLiteral("s"), Qt::Key_Return);
            QCOMPARE(Cell(w->SumsView, 6, SumKindColumn), QStringLiteral("S"));
            // The printed flags change only with "modifica".
            QVERIFY(!w->PrintedBoxes[PrintedSalBox]->isEnabled());
            ClickBox(w->EditPrintedBox);
            QVERIFY(w->PrintedBoxes[PrintedSalBox]->isEnabled());
            ClickBox(w->PrintedBoxes[PrintedSalBox]);

            // "Personalizzabili": a name by double click, its value typed.
            ShowPage(w, CustomPage);
            dialogs_->textReplies.enqueue({true, QStringLiteral("CIG"), false});
            auto* custom = static_cast<TextGridModel*>(w->StringGrid5->model());
            const QRect nameCell = w->StringGrid5->visualRect(custom->indexOf(0, CustomNameColumn));
            QTest::mouseClick(w->StringGrid5->viewport(), Qt::LeftButton, {}, nameCell.center());
            QTest::mouseDClick(w->StringGrid5->viewport(), Qt::LeftButton, {}, nameCell.center());
            Settle();
            QCOMPARE(Cell(w->StringGrid5, 0, CustomNameColumn), QStringLiteral("CIG"));
            TypeInCell(w->StringGrid5, 0, CustomValueColumn, QStringLiteral("Z1234"), Qt::Key_Return);
            Screenshots(w, QStringLiteral("compilata"));

            QTest::mouseClick(w->OkButton, Qt::LeftButton);
            QVERIFY(!w->isVisible());
        });
        QCOMPARE(dialogs_->messages(), QStringList());
        QCOMPARE(help, QStringList{QStringLiteral("contabilita\\dati_contabilita.html")});
        QCOMPARE(BookFile, book);
        QVERIFY(!FormulasInNumbers);

        // The file holds them.
        const QString file = WorksDataPath(book);
        QVERIFY(QFileInfo::exists(file));
        ResetWorksData();
        QVERIFY(LoadWorksData());
        QCOMPARE(WorksPage.value(u"11"), QStringLiteral("Edilstrade srl"));
        QCOMPARE(WorksPage.value(u"18"), QStringLiteral("Rifacimento strada comunale"));
        QCOMPARE(MainContract.Importo, 250000.0);
        QCOMPARE(TenderVariationPercent, -10.0);
        QCOMPARE(WorksPage.value(u"68"), DateToText(4, 1, 2025));
        QCOMPARE(WorksPage.DateSpanUnit, int(SpanInWeeks));
        QCOMPARE((std::array<int, 3>{SalTable[3].SGG, SalTable[3].SMM, SalTable[3].SAA}),
                 (std::array<int, 3>{15, 3, 2024}));
        QCOMPARE(SalTable[3].TotSAL2, 1000.0);
        QCOMPARE(SalTable[3].DescSommeRit[6], QStringLiteral("Revisione prezzi"));
        QCOMPARE(SalTable[3].SommeRit[6], 50.0);
        QVERIFY(SalTable[3].SommeOk[6]);
        QVERIFY(SalTable[3].StampatoDsal);
        QCOMPARE(WorksPage.CustomFields[0], (CustomField{QStringLiteral("CIG"), QStringLiteral("Z1234")}));

        // Changed again and cancelled: neither the file nor the data change.
        const QByteArray bytes = ReadFileBytes(file);
        const WorksDataSnapshot data = TakeWorksData();
        RunFromMainWindow(main, Action::BookData, [&](TForm30* w) {
            QCOMPARE(w->Pages->currentIndex(), CustomPage - 1);  // the page last shown
            QCOMPARE(w->Edit("11")->text(), QStringLiteral("Edilstrade srl"));
            TypeInField(w->Edit("11"), QStringLiteral("Altra"));
            ShowPage(w, SalPage);
            TypeInCell(w->SalView, 3, SalGrossColumn, QStringLiteral("5000"), Qt::Key_Return);
            TypeInCell(w->SumsView, 6, SumAmountColumn, QStringLiteral("70"), Qt::Key_Return);
            ShowPage(w, NotesPage);
            w->MemoAppunti->setFocus();
            QTest::keyClicks(w->MemoAppunti, QStringLiteral("da non salvare"));
            QTest::mouseClick(w->CancelButton, Qt::LeftButton);
            QVERIFY(!w->isVisible());
        });
        QCOMPARE(ReadFileBytes(file), bytes);
        QVERIFY(TakeWorksData() == data);
        QCOMPARE(dialogs_->messages(), QStringList());
    }

    // A date typed wrong on "Date" ("31/04/2025" as the end of the works) is said, and nothing
    // is worked out of it: no span beside it, and "Calcola" leaves no new completion date
    // (not even the one worked out before from the date it replaced). "OK" names it and goes
    // back to the window; "No" there keeps the date the field held.
    void wrongDateWorksNothingOut() {
        TForm1 main(folder_->path(), {});
        CreateForm30(&main);
        chooseNewBook();
        const QString end = DateToText(30, 4, 2025);
        const QString asked = QStringLiteral(
            "Dati numerici o date errati:\nUltimazione lavori: \"31/04/2025\" (Data errata)\n\nTornare ai dati "
            "per correggerli?\n(No: questi dati mantengono il valore precedente)");
        RunFromMainWindow(main, Action::BookData, [&](TForm30* w) {
            ShowPage(w, DatesPage);
            TypeInField(w->Edit("62"), QStringLiteral("1/3/2025"));
            TypeInField(w->Edit("64"), QStringLiteral("30/4/2025"));
            QCOMPARE(w->SpanLabels[1]->text(), QStringLiteral("Giorni: 60"));  // 31 days of March, 29 of April
            TypeInField(w->Edit("66"), QStringLiteral("10"));
            TypeInField(w->Edit("67"), QStringLiteral("0"));
            QCOMPARE(w->Edit("68")->text(), DateToText(10, 5, 2025));
            QCOMPARE(dialogs_->messages(), QStringList());

            TypeInField(w->Edit("64"), QStringLiteral("31/04/2025"));
            QCOMPARE(dialogs_->messages(), QStringList{ErrorText(QStringLiteral("Data \"31/04/2025\" errata"))});
            QCOMPARE(w->Edit("64")->text(), QStringLiteral("31/04/2025"));
            QCOMPARE(w->SpanLabels[1]->text(), QString());
            dialogs_->clear();
            QTest::mouseClick(w->CalculateButton, Qt::LeftButton);
            Settle();
            QCOMPARE(dialogs_->messages(), QStringList{ErrorText(QStringLiteral("Data Ultimazione errata"))});
            QCOMPARE(w->Edit("68")->text(), QString());

            // "OK": named, and back to the window to mend it.
            dialogs_->clear();
            dialogs_->answers.enqueue(AnswerYes);
            QTest::mouseClick(w->OkButton, Qt::LeftButton);
            Settle();
            QVERIFY(w->isVisible());
            QCOMPARE(dialogs_->messages(), QStringList{asked});
            // Enter there goes back to the data: nothing is dropped by a stray key.
            QCOMPARE(dialogs_->shown.last().request.defaultAnswer, int(AnswerYes));
            TypeInField(w->Edit("64"), QStringLiteral("30/4/2025"));
            QCOMPARE(w->SpanLabels[1]->text(), QStringLiteral("Giorni: 60"));
            QTest::mouseClick(w->CalculateButton, Qt::LeftButton);
            Settle();
            QCOMPARE(w->Edit("68")->text(), DateToText(10, 5, 2025));
            dialogs_->clear();
            QTest::mouseClick(w->OkButton, Qt::LeftButton);
            QVERIFY(!w->isVisible());
            QCOMPARE(dialogs_->messages(), QStringList());
        });
        QCOMPARE(WorksPage.value(u"64"), end);
        QCOMPARE(WorksPage.value(u"68"), DateToText(10, 5, 2025));

        // Typed wrong again and "OK", "No": the date the field held is kept.
        RunFromMainWindow(main, Action::BookData, [&](TForm30* w) {
            ShowPage(w, DatesPage);
            TypeInField(w->Edit("64"), QStringLiteral("31/04/2025"));
            TypeInField(w->Edit("61"), QStringLiteral("1/2/2025"));
            dialogs_->clear();
            dialogs_->answers.enqueue(AnswerNo);
            QTest::mouseClick(w->OkButton, Qt::LeftButton);
            QVERIFY(!w->isVisible());
            QCOMPARE(dialogs_->messages(), QStringList{asked});
        });
        QCOMPARE(WorksPage.value(u"64"), end);
        ResetWorksData();
        QVERIFY(LoadWorksData());
        QCOMPARE(WorksPage.value(u"64"), end);
        // A right date typed beside it is kept.
        QCOMPARE(WorksPage.value(u"61"), DateToText(1, 2, 2025));
    }

    // A click on the tab "SAL e Certif." and the date typed at once goes into the current
    // cell, and "OK" straight after keeps it; so does typing as the window opens on that page,
    // and typing on "Personalizzabili" (into the first value).
    void salDateTypedRightAfterThePageIsShown() {
        TForm1 main(folder_->path(), {});
        CreateForm30(&main);
        BookFile.clear();
        const QString book = folder_->path(QStringLiteral("Lavori/Ponte"));
        QDir().mkpath(folder_->path(QStringLiteral("Lavori")));
        dialogs_->openFiles.enqueue(book + QStringLiteral(".L6d"));
        auto typeAndOk = [](TForm30* w, const QString& date) {
            w->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(w));
            // Each key goes where the keyboard sends it: the focus, then the editor it opens.
            for (const QChar c : date) {
                QWidget* focus = QApplication::focusWidget();
                QVERIFY(focus);
                QTest::keyClick(focus, c.toLatin1());
            }
            QTest::mouseClick(w->OkButton, Qt::LeftButton);
            QVERIFY(!w->isVisible());
        };
        RunFromMainWindow(main, Action::BookData, [&](TForm30* w) {
            QTabBar* tabs = w->Pages->tabBar();
            QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(SalPage - 1).center());
            QCOMPARE(w->Pages->currentIndex(), SalPage - 1);
            typeAndOk(w, QStringLiteral("1/3/2026"));
        });
        QCOMPARE((std::array<int, 3>{SalTable[1].SGG, SalTable[1].SMM, SalTable[1].SAA}),
                 (std::array<int, 3>{1, 3, 2026}));
        RunFromMainWindow(main, Action::BookData, [&](TForm30* w) {
            QCOMPARE(w->Pages->currentIndex(), SalPage - 1);
            typeAndOk(w, QStringLiteral("2/4/2026"));
        });
        QCOMPARE((std::array<int, 3>{SalTable[1].SGG, SalTable[1].SMM, SalTable[1].SAA}),
                 (std::array<int, 3>{2, 4, 2026}));
        RunFromMainWindow(main, Action::BookData, [&](TForm30* w) {
            QTabBar* tabs = w->Pages->tabBar();
            QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(CustomPage - 1).center());
            typeAndOk(w, QStringLiteral("Z99"));
        });
        QCOMPARE(WorksPage.CustomFields[0].Value, QStringLiteral("Z99"));
        QCOMPARE(dialogs_->messages(), QStringList());
    }

    // A cell clicked and the text typed at once, key after key with no pause between them,
    // then Enter and "OK": every key reaches the cell, whether the click falls on the cell
    // current already, on another "data SAL", or in "Somme e Ritenute".
    void typedRightAfterTheClick_data() {
        QTest::addColumn<QString>("grid");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("typed");
        QTest::newRow("data SAL 1, the current cell") << "SalView" << 1 << int(SalDateColumn) << "31/03/2024";
        QTest::newRow("data SAL 3") << "SalView" << 3 << int(SalDateColumn) << "31/03/2024";
        QTest::newRow("data SAL 3, clicked twice") << "SalView" << -3 << int(SalDateColumn) << "31/03/2024";
        QTest::newRow("N.libr of SAL 2") << "SalView" << 2 << int(SalBookColumn) << "31";
        QTest::newRow("Somme e Ritenute, amount") << "SumsView" << 2 << int(SumAmountColumn) << "31";
    }
    void typedRightAfterTheClick() {
        QFETCH(QString, grid);
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(QString, typed);
        const bool twice = row < 0;
        row = std::abs(row);
        TForm1 main(folder_->path(), {});
        CreateForm30(&main);
        chooseNewBook();
        RunFromMainWindow(main, Action::BookData, [&](TForm30* w) {
            w->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(w));
            ShowPage(w, SalPage);
            auto* view = w->findChild<QTableView*>(grid);
            QVERIFY(view);
            auto* model = static_cast<TextGridModel*>(view->model());
            const QModelIndex index = model->indexOf(row, column);
            // Where the user sees the cell: on the fixed columns when it is one of them.
            QWidget* target = view->viewport();
            QPoint at = view->visualRect(index).center();
            for (auto* overlay : view->findChildren<QTableView*>()) {
                if (overlay->isVisible() && !overlay->isColumnHidden(column)) {
                    target = overlay->viewport();
                    at = overlay->visualRect(index).center();
                }
            }
            QTest::mouseClick(target, Qt::LeftButton, {}, at);
            if (twice) QTest::mouseClick(target, Qt::LeftButton, {}, at);
            QCOMPARE(view->currentIndex(), index);
            for (const QChar c : typed) {
                QWidget* focus = QApplication::focusWidget();
                QVERIFY(focus);
                QTest::keyClick(focus, c.toLatin1());
            }
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            Settle();
            QTest::mouseClick(w->OkButton, Qt::LeftButton);
            QVERIFY(!w->isVisible());
        });
        QCOMPARE(dialogs_->messages(), QStringList());
        if (grid == QLatin1String("SumsView")) {
            QCOMPARE(SalTable[1].SommeRit[row], 31.0);
        } else if (column == SalBookColumn) {
            QCOMPARE(SalTable[row].NumLibr, 31);
        } else {
            QCOMPARE((std::array<int, 3>{SalTable[row].SGG, SalTable[row].SMM, SalTable[row].SAA}),
                     (std::array<int, 3>{31, 3, 2024}));
        }
    }

    // Tab from one cell to the next opens it with its text chosen, as the row editors do: a
    // digit typed over "N.libr" 1 gives 7, not 17; so in "Somme e Ritenute".
    void tabThenTypingReplacesTheNextCell() {
        TForm1 main(folder_->path(), {});
        CreateForm30(&main);
        BookFile.clear();
        QDir().mkpath(folder_->path(QStringLiteral("Lavori")));
        dialogs_->openFiles.enqueue(folder_->path(QStringLiteral("Lavori/Ponte.L6d")));
        const auto typeOver = [](QTableView* view, int row, int from, const QString& text, int next) {
            TypeInCell(view, row, from, text, Qt::Key_Tab);
            auto* model = static_cast<TextGridModel*>(view->model());
            QCOMPARE(view->currentIndex(), model->indexOf(row, next));
            auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            QVERIFY(editor);
            QVERIFY(editor->hasSelectedText());
            QTest::keyClick(editor, '7');
            QTest::keyClick(editor, Qt::Key_Return);
            Settle();
        };
        RunFromMainWindow(main, Action::BookData, [&](TForm30* w) {
            w->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(w));
            ShowPage(w, SalPage);
            TypeInCell(w->SalView, 3, SalDateColumn, QStringLiteral("15/3/2024"), Qt::Key_Return);
            TypeInCell(w->SalView, 3, SalBookColumn, QStringLiteral("1"), Qt::Key_Return);
            QCOMPARE(Cell(w->SalView, 3, SalBookColumn), QStringLiteral("1"));
            typeOver(w->SalView, 3, SalPolicyDateColumn, QStringLiteral("1/2/2024"), SalBookColumn);
            QCOMPARE(Cell(w->SalView, 3, SalBookColumn), QStringLiteral("7"));
            TypeInCell(w->SumsView, 6, SumAmountColumn, QStringLiteral("1"), Qt::Key_Return);
            typeOver(w->SumsView, 6, SumDescriptionColumn, QStringLiteral("Revisione prezzi"),
                     SumAmountColumn);
            QCOMPARE(Cell(w->SumsView, 6, SumAmountColumn), BookAmount(7));
            QTest::mouseClick(w->OkButton, Qt::LeftButton);
            QVERIFY(!w->isVisible());
        });
        QCOMPARE(SalTable[3].SommeRit[6], 7.0);
        QCOMPARE(dialogs_->messages(), QStringList());
    }

    // A named configuration "~09" keeps captions, values and memos and gives them back.
    void configurationSavedAndReloaded() {
        TForm1 main(folder_->path(), {});
        CreateForm30(&main);
        BookFile = folder_->path(QStringLiteral("Lavoro"));
        const QString config = folder_->path(QStringLiteral("Ente.~09"));
        QList<ConfigDialogRequest> requests;
        SetConfigurationDialog([&](const ConfigDialogRequest& r) {
            requests << r;
            return config;
        });
        RunFromMainWindow(main, Action::BookData, [&](TForm30* w) {
            TypeInField(w->Edit("11"), QStringLiteral("Edilstrade srl"));
            dialogs_->textReplies.enqueue({true, QStringLiteral("Partita IVA"), false});
            QTest::mouseDClick(w->Label("12"), Qt::LeftButton);
            QCOMPARE(w->Label("12")->text(), QStringLiteral("Partita IVA"));
            dialogs_->textReplies.enqueue({true, QString(), true});
            QTest::mouseDClick(w->Label("13"), Qt::LeftButton);
            QCOMPARE(w->Label("13")->text(), QStringLiteral("[...]"));
            QVERIFY(!w->Edit("13")->isVisibleTo(w));
            ShowPage(w, VariousPage);
            TypeInField(w->Edit("85"), QStringLiteral("Ing. Rossi"));
            QTest::mouseClick(w->SignerButtons[0], Qt::LeftButton);
            QTest::mouseClick(w->SaveConfigButton, Qt::LeftButton);
            QVERIFY(QFileInfo::exists(config));

            // Everything changed, then the configuration read back.
            TypeInField(w->Edit("85"), QStringLiteral("altro"));
            QTest::mouseClick(w->SignerButtons[2], Qt::LeftButton);
            ShowPage(w, GeneralPage);
            TypeInField(w->Edit("11"), QStringLiteral("altra"));
            dialogs_->answers.enqueue(AnswerYes);
            QTest::mouseClick(w->DefaultButton, Qt::LeftButton);
            QCOMPARE(w->Label("12")->text(), QStringLiteral("P.IVA Impresa"));
            QTest::mouseClick(w->LoadConfigButton, Qt::LeftButton);
            QCOMPARE(w->Edit("11")->text(), QStringLiteral("Edilstrade srl"));
            QCOMPARE(w->Edit("85")->text(), QStringLiteral("Ing. Rossi"));
            QCOMPARE(w->Label("12")->text(), QStringLiteral("Partita IVA"));
            QVERIFY(w->SignerButtons[0]->isChecked());
            QTest::mouseClick(w->CancelButton, Qt::LeftButton);
        });
        QCOMPARE(requests.size(), 2);
        QCOMPARE(requests.at(0).extension, QStringLiteral("~09"));
        QVERIFY(requests.at(0).save);
        QVERIFY(!requests.at(1).save);
        QVERIFY(!QFileInfo::exists(WorksDataPath(BookFile)));
        QCOMPARE(dialogs_->messages(),
                 QStringList{"Confermi ripristino valori di default nei nomi dei campi"});
    }

    // "Computo" > "Dati" and the bill editor's "Dati Lavoro": the general pages of the bill's
    // works data.
    void billSideFromTheMainWindowAndTheEditor() {
        TForm1 main(folder_->path(), {});
        CreateForm30(&main);
        CreateForm11(&main);
        const QString bill = WriteFixtureJob(folder_->path(QStringLiteral("Scuola")));
        SetCurrentBill(bill);
        BookFile = folder_->path(QStringLiteral("Libretto"));
        QVERIFY(FindMainCommand(Action::BillData)->built);
        RunFromMainWindow(main, Action::BillData, [&](TForm30* w) {
            QCOMPARE(w->windowTitle(), QStringLiteral("Dati ") + DisplayFileName(BillFile));
            QList<int> shown;
            for (int i = 0; i < w->Pages->count(); ++i)
                if (w->Pages->isTabVisible(i)) shown << i + 1;
            QCOMPARE(shown, (QList<int>{GeneralPage, CustomPage, NotesPage}));
            Screenshots(w, QStringLiteral("computo"));
            TypeInField(w->Edit("09b"), QStringLiteral("Comune di Cesena"));
            QTest::mouseClick(w->OkButton, Qt::LeftButton);
        });
        QCOMPARE(BookFile, folder_->path(QStringLiteral("Libretto")));
        QVERIFY(LoadWorksDataFile(BillFile));
        QCOMPARE(WorksPage.value(u"09b"), QStringLiteral("Comune di Cesena"));

        // From the editor.
        OnModal<TForm11>([&](TForm11* editor) {
            QAction* item = editor->MenuItem(QStringLiteral("Dati Lavoro"));
            QVERIFY(item && item->isEnabled());
            bool seen = false;
            OnModal<TForm30>([&](TForm30* w) {
                seen = true;
                QCOMPARE(w->Edit("09b")->text(), QStringLiteral("Comune di Cesena"));
                QVERIFY(!w->Pages->isTabVisible(SalPage - 1));
                w->reject();
            });
            item->trigger();
            QVERIFY(seen);
            editor->reject();
        });
        main.RunCommand(Action::ViewBill);
        QCOMPARE(dialogs_->messages(), QStringList());
    }

    // Scrolled to its right end, a grid still shows its fixed columns at the left; the next
    // opening starts again from the left.
    void fixedColumnsStayWhenScrolled_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("grid");
        QTest::addColumn<QStringList>("headings");  // of the fixed columns, left to right
        QTest::addRow("SAL") << int(SalPage) << QStringLiteral("SalView")
                             << QStringList{QStringLiteral("N."), QStringLiteral("Giorni")};
        QTest::addRow("atti di sottomissione") << int(ContractsPage) << QStringLiteral("StringGrid1")
                                               << QStringList{QString()};
    }
    void fixedColumnsStayWhenScrolled() {
        QFETCH(int, page);
        QFETCH(QString, grid);
        QFETCH(QStringList, headings);
        TForm1 main(folder_->path(), {});
        CreateForm30(&main);
        chooseNewBook();
        RunFromMainWindow(main, Action::BookData, [&](TForm30* w) {
            ShowPage(w, page);
            auto* view = w->findChild<QTableView*>(grid);
            QVERIFY(view);
            QScrollBar* bar = view->horizontalScrollBar();
            QVERIFY2(bar->maximum() > 0, "the grid is wider than its window");
            bar->setValue(bar->maximum());
            Settle();
            const int top = view->frameWidth() + view->horizontalHeader()->height() / 2;
            int x = view->frameWidth();
            for (int c = 0; c < headings.size(); ++c) {
                QCOMPARE(ShownAt(view, QPoint(x + 4, top)), headings[c]);
                x += view->columnWidth(c);
            }
            // The row number of the first row too.
            const int firstRow = view->frameWidth() + view->horizontalHeader()->height() + view->rowHeight(0) / 2;
            QCOMPARE(ShownAt(view, QPoint(view->frameWidth() + view->columnWidth(0) / 2, firstRow)),
                     QStringLiteral("1"));
            QTest::mouseClick(w->CancelButton, Qt::LeftButton);
        });
        RunFromMainWindow(main, Action::BookData, [&](TForm30* w) {
            auto* view = w->findChild<QTableView*>(grid);
            QCOMPARE(w->Pages->currentIndex(), page - 1);
            QCOMPARE(view->horizontalScrollBar()->value(), 0);
            QTest::mouseClick(w->CancelButton, Qt::LeftButton);
        });
    }

    // "Personalizzabili" has no heading row: its first row is a field like the others, drawn
    // as a data row (not in the colour of the fixed cells).
    void customFieldsFirstRowIsData() {
        TForm1 main(folder_->path(), {});
        CreateForm30(&main);
        chooseNewBook();
        RunFromMainWindow(main, Action::BookData, [&](TForm30* w) {
            ShowPage(w, CustomPage);
            QVERIFY(!w->StringGrid5->horizontalHeader()->isVisible());
            auto* custom = static_cast<TextGridModel*>(w->StringGrid5->model());
            QCOMPARE(w->StringGrid5->currentIndex(), custom->indexOf(0, CustomValueColumn));
            const QImage shot = w->StringGrid5->viewport()->grab().toImage();
            // A point of the name cell clear of any text (the names are empty).
            auto paint = [&](int gridRow) {
                const QRect cell = w->StringGrid5->visualRect(custom->indexOf(gridRow, CustomNameColumn));
                return shot.pixelColor(cell.right() - 4, cell.center().y()).rgb();
            };
            QCOMPARE(paint(0), QColor(Qt::white).rgb());
            QCOMPARE(paint(0), paint(2));
            QVERIFY(paint(0) != paint(1));
            QTest::mouseClick(w->CancelButton, Qt::LeftButton);
        });
    }
};

QUIB_TEST_MAIN(TestWorksDataWindow)
#include "tst_works_data_window.moc"
