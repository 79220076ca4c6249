// The book editor's figures on the half-cent book (accounting/half_cent_book.h) as a works
// director types into it: "Contabilità: Totale", "Sicurezza" and "Manodopera" beside the grid,
// "Tot. cat." and, once the book is saved, "Riepilogo x Categorie" show the sums of the book's
// article groups, a SAL period at a time, as its register and SAL do. The expected figures
// come from tests/data/half_cent_book.py; rounding each row would give 86,94 for the book as
// written, 101,59 with the typed row and 86,94 with the moved date.
#include "accounting/book_editing.h"
#include "accounting/book_grid_columns.h"
#include "estimating/book_rows.h"
#include "accounting/book_editor_driving.h"
#include "accounting/half_cent_book.h"
#include "accounting/ui/book_editor_window.h"
#include "app/main_commands.h"
#include "app/main_window.h"
#include "core/documents.h"
#include "core/last_session.h"
#include "core/paths.h"
#include "core/settings.h"
#include "core/text.h"
#include "core/ui/text_grid_model.h"
#include "estimating/category_totals.h"
#include "estimating/category_summary.h"
#include "estimating/ui/category_summary_window.h"
#include "estimating/ui/category_totals_window.h"
#include "estimating/ui/row_grid_view.h"
#include "pricelists/article_lookup.h"
#include "support/dialog_checks.h"
#include "support/row_grid_driving.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

using namespace quib;
using namespace quib::test;

namespace {

enum Leave { ByEnter, ByTab, ByClick };

// "column|text": a cell of the edited row and what is typed into it.
QString Typed(int column, const char* text) { return QString::number(column) + QLatin1Char('|') + QLatin1String(text); }

// Amounts by work body as "code amount", in code order, from a window's grid (its heading
// row is the view's).
QStringList AmountsByCode(const QAbstractItemModel* model, int codeColumn, int amountColumn) {
    QMap<int, QString> byCode;
    for (int row = 0; row < model->rowCount(); ++row) {
        const QString code = model->index(row, codeColumn).data().toString().trimmed();
        if (code.isEmpty()) break;
        byCode.insert(code.toInt(), model->index(row, amountColumn).data().toString());
    }
    QStringList lines;
    for (auto it = byCode.cbegin(); it != byCode.cend(); ++it) lines << QStringLiteral("%1 %2").arg(it.key()).arg(*it);
    return lines;
}

}  // namespace

class TestBookEditorGroups : public QObject {
    Q_OBJECT

    std::unique_ptr<TempProgramFolder> folder_;
    std::unique_ptr<ScriptedDialogs> dialogs_;
    std::unique_ptr<TForm1> window_;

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
        Settings.PrintArticleCode = 0;  // the numeric code in the first code column
        ShowFullDescription = false;
        BookAutoColumnWidths = false;
        WriteHalfCentBook(folder_->path(QStringLiteral("job")));
        CreateForm25(window_.get());
        CreateFormTotCat(window_.get());
        InstallCategorySummaryWindow();
    }
    void cleanup() {
        SetCategorySummaryWindow({});
        delete FormTotCat;
        DestroyForm25();
        window_.reset();
        dialogs_.reset();
        folder_.reset();
    }

    // Cells of a row typed, the last one left by Enter, Tab or a click on another row; the
    // figures beside the grid, in "Tot. cat." (work bodies and their sum) and, after "Ok", in
    // "Riepilogo x Categorie" (the category codes repeat the work bodies').
    void typedRowsShowTheGroups_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<QStringList>("cells");
        QTest::addColumn<int>("leave");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QStringList>("workBodies");
        QTest::addColumn<QString>("safety");
        QTest::addColumn<QString>("labour");
        // A ninth row of CA.04, work body 3, in SAL 2: it joins row 7's group over row 8,
        // which lies after SAL 2 (20,20 kg -> 29,29, not 14,65 + 14,65).
        const QStringList ninthRow = {Typed(BookColFirstCode, "401"), Typed(BookColMeasureDate, "22/04/2024"),
                                      Typed(BookColWorkBody, "3"),    Typed(BookColCategory, "3"),
                                      Typed(BookColSubCategory, "3"), Typed(BookColLabourPercent, "30"),
                                      Typed(BookColNum, "10,10")};
        // Row 4's date moved back into SAL 1: it joins row 3's group (0,66 m³ -> 12,21, not
        // 6,11 + 6,11); its safety 1,22 either way.
        const QStringList movedDate = {Typed(BookColMeasureDate, "25/03/2024")};
        const struct {
            const char* how;
            Leave leave;
        } ways[] = {{"Enter", ByEnter}, {"Tab", ByTab}, {"a click", ByClick}};
        for (const auto& way : ways) {
            QTest::newRow(qPrintable(QStringLiteral("row typed into SAL 2, left by ") + way.how))
                << 9 << ninthRow << int(way.leave) << "101,57" << QStringList{"1 57,63", "2 14,65", "3 29,29"}
                << "1,83" << "21,98";
            QTest::newRow(qPrintable(QStringLiteral("date moved into SAL 1, left by ") + way.how))
                << 4 << movedDate << int(way.leave) << "86,92" << QStringList{"1 57,62", "2 14,65", "3 14,65"}
                << "1,83" << "17,59";
        }
    }
    void typedRowsShowTheGroups() {
        QFETCH(int, row);
        QFETCH(QStringList, cells);
        QFETCH(int, leave);
        QFETCH(QString, total);
        QFETCH(QStringList, workBodies);
        QFETCH(QString, safety);
        QFETCH(QString, labour);
        const QString euro = CurrencyPrefix();
        bool seen = false;
        OnBookEditor([&](TForm25* w) {
            seen = true;
            RowGridView* grid = w->Grid;
            // The book as written.
            QCOMPARE(w->BillTotal->text(), euro + QStringLiteral("86,93"));
            QCOMPARE(w->SafetyTotal->text(), QStringLiteral("1,83"));
            QCOMPARE(w->LabourTotal->text(), QStringLiteral("17,59"));

            for (qsizetype i = 0; i < cells.size(); ++i) {
                const QStringList cell = cells[i].split(QLatin1Char('|'));
                ClickCell(grid, row, cell[0].toInt());
                TypeInCell(grid, cell[1]);
                if (i + 1 < cells.size() || leave == ByEnter)
                    PressEnter(grid);
                else if (leave == ByTab)
                    QTest::keyClick(OpenCellEditor(grid), Qt::Key_Tab);
                else
                    ClickCell(grid, 2, BookColComment);
            }
            QStringList typedRow;
            for (int c = 0; c < BookGrid().columnCount(); ++c) typedRow << BookGrid().cell(row, c);
            QVERIFY2(w->BillTotal->text() == euro + total,
                     qPrintable(w->BillTotal->text() + QStringLiteral(": ") + typedRow.join(QLatin1Char('|')) +
                                QStringLiteral("\n") + dialogs_->messages().join(QLatin1Char('\n'))));
            QCOMPARE(w->SafetyTotal->text(), safety);
            QCOMPARE(w->LabourTotal->text(), labour);

            bool totalsShown = false;
            QTimer::singleShot(0, [&] {
                TFormTotCat* t = FormTotCat;
                totalsShown = t->isVisible();
                const QStringList shown = AmountsByCode(t->model(0), TotalsCodeColumn, TotalsAmountColumn);
                const QString sum = t->SumLabel->text();
                t->reject();
                QCOMPARE(shown, workBodies);
                QCOMPARE(sum, total);
            });
            QVERIFY(TriggerAction(w, QStringLiteral("&Totali Categorie")));
            QVERIFY(totalsShown);

            QTest::mouseClick(w->OkButton, Qt::LeftButton);
            QVERIFY(!w->isVisible());
        });
        window_->RunCommand(Action::ViewBook);
        QVERIFY(seen);
        QVERIFY2(dialogs_->messages().isEmpty(), qPrintable(dialogs_->messages().join('\n')));

        // "Riepilogo x Categorie" reads the saved book.
        bool summarised = false;
        WhenModal<TForm23>([&](TForm23* s) {
            summarised = true;
            const QStringList shown = AmountsByCode(s->Grid->model(), SummaryCodeColumn, SummaryAmountColumn);
            const QString sum = s->TotalLabel->text();
            s->reject();
            QCOMPARE(shown, workBodies);
            QCOMPARE(sum, total);
        });
        window_->RunCommand(Action::BookCategorySummary);
        QVERIFY(summarised);
    }
};

QUIB_TEST_MAIN(TestBookEditorGroups)
#include "tst_book_editor_groups.moc"
