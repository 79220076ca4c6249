// The bill editor's window: opened from the main window on a fixture bill, what its grid and
// panels show, and a close that changes no file.
#include "core/documents.h"
#include "core/last_session.h"
#include "app/main_commands.h"
#include "core/settings.h"
#include "app/main_window.h"
#include "estimating/bill_document.h"
#include "estimating/row_grid_model.h"
#include "estimating/ui/bill_editor_window.h"
#include "estimating/ui/row_grid_view.h"
#include "support/dialog_checks.h"
#include "support/file_bytes.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"
#include "support/test_state.h"
#include "bill_fixture.h"

#include <QCheckBox>
#include <QToolBar>
#include <QTabWidget>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <map>
#include <memory>

using namespace quib;
using namespace quib::test;

namespace {

// Every file of the folder (and its sub-folders) with its bytes.
std::map<QString, QByteArray> FolderBytes(const QString& folder) {
    std::map<QString, QByteArray> files;
    QDir dir(folder);
    for (const QFileInfo& info : dir.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
        if (info.isDir()) {
            for (const auto& [name, bytes] : FolderBytes(info.filePath())) files[name] = bytes;
        } else {
            files[info.filePath()] = ReadFileBytes(info.filePath());
        }
    }
    return files;
}

QString Cell(int row, int column) { return BillGrid().cell(row, column); }

// Runs checks on the editor once it is shown, and closes it however the checks end.
void OnEditor(std::function<void(TForm11*)> checks) {
    OnModal<TForm11>([checks](TForm11* w) {
        struct Closer {
            TForm11* w;
            ~Closer() {
                if (w->isVisible()) w->reject();
            }
        } closer{w};
        checks(w);
    });
}

}  // namespace

class TestBillEditorWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<TempProgramFolder> folder_;
    std::unique_ptr<ScriptedDialogs> dialogs_;

private slots:
    void init() {
        ResetProgramState();
        ResetBillEditorState();
        folder_ = std::make_unique<TempProgramFolder>();
        dialogs_ = std::make_unique<ScriptedDialogs>();
    }
    void cleanup() {
        DestroyForm11();
        dialogs_.reset();
        folder_.reset();
    }

    // "Apri e Visualizza" on a bill of a dozen rows: the grid shows its values, ditto marks and
    // the panels; closing without a change leaves every file of the job as it was.
    void openFromTheMainWindowAndCloseUnchanged() {
        TForm1 window(folder_->path(), {});
        Settings.AllJobsInWorkingFolder = false;
        Settings.BlankThousandsSep = false;
        ShowFullDescription = false;
        Settings.MaxDescriptionChars = 100;
        const QString job = folder_->path(QStringLiteral("Lavori/Scuola"));
        const QString bill = WriteFixtureJob(job);
        const std::map<QString, QByteArray> before = FolderBytes(job);
        CreateForm11(&window);

        const MainCommand* open = FindMainCommand(Action::OpenBill);
        QVERIFY(open && open->built);
        dialogs_->openFiles.enqueue(bill);
        bool seen = false;
        OnEditor([&seen](TForm11* w) {
            seen = true;
            QCOMPARE(w->windowTitle(), QStringLiteral("Computo Metrico - ") + DisplayFileName(BillFile));
            // 12 rows and 101 spare ones, the heading row among them.
            QCOMPARE(BillGrid().rowCount(), 12 + 101);
            QCOMPARE(w->Grid->gridModel()->rowCount(), 12 + 101 - 1);
            QCOMPARE(Cell(1, BillColComment), QStringLiteral("Piano terra"));
            QCOMPARE(Cell(2, BillColDescription),
                     QStringLiteral("Scavo a sezione obbligata in terreno di qualsiasi natura"));
            QCOMPARE(Cell(2, BillColQuantity), QStringLiteral("10,50"));
            QCOMPARE(Cell(2, BillColAmount), QStringLiteral("131,25"));
            QCOMPARE(Cell(3, BillColDescription), DittoMark());
            QCOMPARE(Cell(4, BillColDescription), DittoMark());
            QCOMPARE(Cell(4, BillColNum), QStringLiteral("2*3"));  // a formula stays as typed
            QCOMPARE(Cell(4, BillColQuantity), QStringLiteral("9,00"));
            QCOMPARE(Cell(5, BillColAmount), QStringLiteral("2.550,00"));
            QCOMPARE(Cell(6, BillColLumpSum), QStringLiteral("S"));
            QCOMPARE(Cell(7, BillColWorkBody), QStringLiteral("1"));
            QCOMPARE(Cell(7, BillColCategory), QStringLiteral("2"));
            QCOMPARE(Cell(7, BillColSubCategory), QStringLiteral("3"));
            QCOMPARE(Cell(7, BillColLabourAmount), QStringLiteral("309,12"));
            QCOMPARE(Cell(11, BillColFirstCode), QStringLiteral("1.234"));
            QCOMPARE(Cell(13, BillColNumber), QStringLiteral("13"));  // the spare rows are numbered
            QVERIFY(Cell(13, BillColFirstCode).isEmpty());
            // What the view shows is the grid: text, colours and alignment of the cells.
            const QModelIndex amount = w->Grid->gridModel()->indexOf(2, BillColAmount);
            QCOMPARE(amount.data().toString(), QStringLiteral("131,25"));
            QVERIFY(amount.data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight);
            const QModelIndex comment = w->Grid->gridModel()->indexOf(1, BillColComment);
            QCOMPARE(comment.data(Qt::ForegroundRole).value<QBrush>().color(), QColor(0, 0, 128));
            QCOMPARE(w->Grid->gridModel()->headerData(BillColAmount, Qt::Horizontal, Qt::DisplayRole).toString(),
                     QStringLiteral("Importo"));

            // The bill's totals and options.
            QCOMPARE(w->BillTotal->text(), QStringLiteral("euro  11.134,15"));
            QVERIFY(w->NoDiscountSafetyBox->isChecked());
            QVERIFY(!w->NoDiscountLabourBox->isChecked());
            QCOMPARE(w->PriceListBox->text(), QStringLiteral("# ") + DisplayFileName(BillPriceListPath));

            // Moving to a row shows its article and its controls.
            w->Grid->setCurrentIndex(w->Grid->gridModel()->indexOf(7, BillColNum));
            QCOMPARE(BillGrid().currentRow(), 7);
            QCOMPARE(w->DescriptionMemo->toPlainText(), QStringLiteral("Intonaco civile"));
            QVERIFY(w->PartialsFrame->isVisible());
            QCOMPARE(w->FormulaBox->text(), QStringLiteral("20"));
            QVERIFY(w->MeasuredButton->isChecked());
            QCOMPARE(w->ProgressiveTotal->text(), QStringLiteral("euro  8.924,15"));
            w->Grid->setCurrentIndex(w->Grid->gridModel()->indexOf(6, BillColComment));
            QVERIFY(w->LumpSumButton->isChecked());
            QVERIFY(w->FormulaBox->text().isEmpty());
            w->Grid->setCurrentIndex(w->Grid->gridModel()->indexOf(1, BillColComment));
            QVERIFY(!w->PartialsFrame->isVisible());  // a comment row has no article

            QTest::mouseClick(w->CancelButton, Qt::LeftButton);
        });
        window.RunCommand(Action::OpenBill);
        QVERIFY(seen);
        QVERIFY(!Form11->isVisible());
        QCOMPARE(BillFile, bill.left(bill.size() - 4));
        // Nothing written: not the bill, not its price lists, no backup.
        QVERIFY(FolderBytes(job) == before);
    }

    // "Visualizza" without a current bill asks for one; cancelled, the editor stays closed.
    void viewWithoutABillAsksForOne() {
        TForm1 window(folder_->path(), {});
        CreateForm11(&window);
        BillFile.clear();
        window.RunCommand(Action::ViewBill);
        QCOMPARE(dialogs_->fileRequests.size(), 1);
        QCOMPARE(dialogs_->fileRequests.first().title, QStringLiteral("Computo da aprire"));
        QVERIFY(!Form11->isVisible());
        QCOMPARE(window.AreaTabs()->currentIndex(), int(Area::Bill));
    }

    // The column widths the user set are kept in "LarCol11.DAT" across a reopen.
    void columnWidthsKept() {
        TForm1 window(folder_->path(), {});
        Settings.AllJobsInWorkingFolder = false;
        const QString bill = WriteFixtureJob(folder_->path(QStringLiteral("Lavori/Casa")));
        CreateForm11(&window);
        SetCurrentBill(bill);
        BillAutoColumnWidths = false;
        OnEditor([](TForm11* w) {
            QVERIFY(!w->FirstColumnsWidthBox->isHidden());
            w->Grid->setColumnWidth(BillColComment, 211);
            w->close();
        });
        RunBillEditor();
        QVERIFY(QFile::exists(folder_->path(QStringLiteral("LarCol11.DAT"))));
        // Another run of the program: the stored widths are read again.
        DestroyForm11();
        ResetBillEditorState();
        CreateForm11(&window);
        int width = 0;
        OnEditor([&width](TForm11* w) {
            width = w->Grid->columnWidth(BillColComment);
            w->close();
        });
        RunBillEditor();
        QCOMPARE(width, 211);
    }
};

QUIB_TEST_MAIN(TestBillEditorWindow)
#include "tst_bill_editor_window.moc"
