// "Elenco nominativi Personale": chosen read-only, edited after "Modifica" (a double click then
// opens a cell instead of choosing), "Cancella", "Azzera", "Importa" of another job's list twice,
// "Stampa" as report 11.
#include "accounting/personnel_list.h"
#include "accounting/ui/personnel_window.h"
#include "core/documents.h"
#include "printing/grid_print_service.h"
#include "support/dialog_checks.h"
#include "support/file_bytes.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <memory>

using namespace quib;
using namespace quib::test;

namespace {

// gridRow counts as PersonnelGrid does, with the headings in row 0, while the view's model starts
// at the first person: grid row 2 is model row 1. visualRect gives viewport coordinates, so the
// mouse events go to the viewport and not to the table itself.
void DoubleClickPersonnelRow(TFormElencoPers* w, int gridRow) {
    const QModelIndex index = w->Grid->model()->index(gridRow - 1, PersonnelNameColumn);
    const QPoint at = w->Grid->visualRect(index).center();
    QTest::mouseClick(w->Grid->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(w->Grid->viewport(), Qt::LeftButton, {}, at);
}

}  // namespace

class TestPersonnelWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<TempProgramFolder> folder_;
    std::unique_ptr<ScriptedDialogs> dialogs_;

private slots:
    // BookFile must be set before the load, since the list is read from the ".TbP" beside it. The
    // people are stored out of name order, Mario Rossi before Anna Verdi, so that a sorted window
    // can be told from an unsorted one.
    void init() {
        ResetProgramState();
        folder_ = std::make_unique<TempProgramFolder>();
        dialogs_ = std::make_unique<ScriptedDialogs>();
        BookFile = folder_->path(QStringLiteral("Lavori"));
        QVERIFY(WriteFileBytes(BookFile + QStringLiteral(".TbP"), QByteArray("1\r\nMario Rossi\r\n2\r\nAnna Verdi\r\n")));
        LoadBookPersonnel();
    }
    void cleanup() {
        // The renderer set by editingCommands holds references to that test's local variables, so
        // it must be gone before another test prints. Doing it here covers a test that stops at a
        // failed check too.
        InstallGraphicGridRenderer(nullptr);
        dialogs_.reset();
        folder_.reset();
    }

    // Read-only, sorted by name: a double click chooses; "Annulla" chooses nothing.
    void chooseByDoubleClick() {
        QString code, name;
        // ChoosePersonnel returns only once its window is closed, so the steps to run inside the
        // window are registered before the call.
        WhenModal<TFormElencoPers>([](TFormElencoPers* w) {
            QCOMPARE(w->windowTitle(), QStringLiteral("Elenco nominativi Personale"));
            QVERIFY(w->EditButton->isVisible());
            QVERIFY(!w->DeleteButton->isVisible());
            QCOMPARE(w->Grid->palette().color(QPalette::Base), QColor(248, 248, 231));
            QCOMPARE(w->Grid->model()->index(0, PersonnelNameColumn).data().toString(), QStringLiteral("Anna Verdi"));
            // Sorted, Anna Verdi is row 1 and Mario Rossi row 2, so this must give back code 1,
            // although he was first in the file.
            DoubleClickPersonnelRow(w, 2);
        });
        QVERIFY(ChoosePersonnel(code, name));
        QCOMPARE(code, QStringLiteral("1"));
        QCOMPARE(name, QStringLiteral("Mario Rossi"));

        WhenModal<TFormElencoPers>([](TFormElencoPers* w) { w->CancelButton->click(); });
        QVERIFY(!ChoosePersonnel(code, name));
        // name still held "Mario Rossi" from the first choice: a cancelled choice must empty it,
        // not just return false.
        QCOMPARE(name, QString());
    }

    // "Modifica": a double click does not close; "Cancella" blanks the row; "Importa" twice
    // lists the other job's people twice; "Azzera" asks first; "Stampa" prints report 11 to
    // the last filled row.
    void editingCommands() {
        const QString other = folder_->path(QStringLiteral("Altro/Scuola"));
        QVERIFY(WriteFileBytes(other + QStringLiteral(".TbP"), QByteArray("3\r\nCarla Neri\r\n")));
        int printedReport = 0, printedLast = -1;
        QString printedTitle;
        // Records what would be printed. CurrentReportNumber is read during the call, while the
        // print is under way.
        InstallGraphicGridRenderer([&](const TextGrid&, int lastRow, int, int, int, int, const QSet<int>&, QString&,
                                       const QString&, const QString& title) {
            printedLast = lastRow;
            printedTitle = title;
            printedReport = CurrentReportNumber;
        });
        dialogs_->openFiles.enqueue(other);  // no extension: ".TbP" is added
        dialogs_->openFiles.enqueue(other + QStringLiteral(".TbP"));
        // Answers are taken in order: "No" for the first "Azzera", "Yes" for the second.
        dialogs_->answers.enqueue(AnswerNo);
        dialogs_->answers.enqueue(AnswerYes);
        QString code, name;
        WhenModal<TFormElencoPers>([&](TFormElencoPers* w) {
            w->EditButton->click();
            QVERIFY(PersonnelEditing);
            QVERIFY(!w->EditButton->isVisible());
            QVERIFY(w->ImportButton->isVisible());
            QCOMPARE(w->Grid->palette().color(QPalette::Base), QColor(255, 255, 222));
            DoubleClickPersonnelRow(w, 1);
            QVERIFY(w->isVisible());
            QApplication::processEvents();
            // The double click left a cell open for editing; focus and current cell are put back
            // on the grid so that "Cancella" acts on row 1.
            w->Grid->setFocus();
            w->Grid->setCurrentIndex(w->Grid->model()->index(0, PersonnelNameColumn));
            w->DeleteButton->click();
            QCOMPARE(PersonnelGrid.cell(1, PersonnelNameColumn), QString());
            w->ImportButton->click();
            w->ImportButton->click();
            QCOMPARE(dialogs_->fileRequests.first().title, QStringLiteral("Contabilità di cui importare l’elenco del Personale"));
            // The blanked row 1 stays in place and is not refilled: Mario Rossi keeps row 2, and
            // the two imports land in rows 3 and 4. Unlike AddPersonnel, the import does not skip
            // a person already listed.
            QCOMPARE(PersonnelGrid.cell(3, PersonnelNameColumn), QStringLiteral("Carla Neri"));
            QCOMPARE(PersonnelGrid.cell(4, PersonnelNameColumn), QStringLiteral("Carla Neri"));
            w->PrintButton->click();
            QCOMPARE(printedReport, 11);
            QCOMPARE(printedLast, 4);
            QCOMPARE(printedTitle, QStringLiteral("Elenco nominativi Personale"));
            w->ClearButton->click();  // "No"
            QCOMPARE(LastPersonnelRow(), 4);
            w->ClearButton->click();  // "Si"
            QCOMPARE(LastPersonnelRow(), 0);
            w->CancelButton->click();
        });
        QVERIFY(!ChoosePersonnel(code, name));
        // One question for each click on "Azzera", the refused one included.
        QCOMPARE(dialogs_->messages().filter(QStringLiteral("Confermi azzeramento tabella elenco del Personale")).size(), 2);
    }
};

QUIB_TEST_MAIN(TestPersonnelWindow)
#include "tst_personnel_window.moc"
