// The export window "Esporta dati": its pages and buttons, the choices that hide or reset
// others, the settings of the run read when it opens and saved when it closes, moved columns,
// and the export itself.
#include "core/last_session.h"
#include "printing/export_table.h"
#include "printing/ui/export_window.h"
#include "support/file_bytes.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

using namespace quib;
using namespace quib::test;

namespace {

void FillTable() {
    SetExportGridSize(3, 3, 1);
    const QStringList cells = {"Descrizione", "Quantità", "Importo", "Scavo di sbancamento", "12,50", "1.250,00",
                               "Rinterro", "3", "45,00"};
    for (int i = 0; i < cells.size(); ++i) SetExportCell(i % 3, i / 3, cells[i]);
}

void Click(QButtonGroup* group, int id) { group->button(id)->click(); }

}  // namespace

class TestExportWindow : public QObject {
    Q_OBJECT
private slots:
    void init() { ResetProgramState(); }

    void pagesAndButtons() {
        TempProgramFolder folder;
        FillTable();
        TFormExpoSt w;
        w.prepare();
        w.show();
        QCOMPARE(w.PageControl1->currentIndex(), 0);
        QCOMPARE(w.StringGrid1->model()->rowCount(), 3);
        QCOMPARE(int(w.FieldBoxes.size()), 3);
        QCOMPARE(w.FieldBoxes[1]->text(), QStringLiteral("Quantità"));
        QCOMPARE(w.LengthEdits[0]->value(), 20);  // "Scavo di sbancamento"
        QCOMPARE(w.LengthEdits[1]->value(), 8);
        // A first showing starts from the default choices.
        QVERIFY(w.FieldBoxes[0]->isChecked() && w.AllFieldsBox->isChecked() && w.FieldNamesBox->isChecked());
        QCOMPARE(w.DelimiterButtons->checkedId(), 3);
        QCOMPARE(w.LayoutButtons->checkedId(), 0);
        QVERIFY(!w.BackButton->isVisible() && w.NextButton->isVisible() && !w.ExportButton->isVisible());
        w.NextButton->click();
        w.NextButton->click();
        w.NextButton->click();
        QCOMPARE(w.PageControl1->currentIndex(), 3);
        QVERIFY(w.BackButton->isVisible() && !w.NextButton->isVisible());
        QVERIFY(!w.ExportButton->isVisible());  // no output file yet
        w.OutputEdit->setText(QStringLiteral("uscita"));
        QVERIFY(w.ExportButton->isVisible());
        QVERIFY(!w.SaveButton->isVisible() && !w.AutoSaveBox->isVisible());
        w.SettingsNameEdit->setText(QStringLiteral("mie"));
        QVERIFY(w.SaveButton->isVisible() && w.AutoSaveBox->isVisible());
        w.goToPage(9);
        QCOMPARE(w.PageControl1->currentIndex(), 3);

        // Fixed width: no delimiter, no qualifier, no "qualsiasi"; alignments shown.
        w.goToPage(1);
        Click(w.DelimiterButtons, 5);
        Click(w.QualifierButtons, 2);
        Click(w.LayoutButtons, 1);
        QCOMPARE(w.DelimiterButtons->checkedId(), 0);
        QCOMPARE(w.QualifierButtons->checkedId(), 0);
        w.goToPage(2);
        QVERIFY(!w.AnyLengthBox->isVisible());
        QVERIFY(w.AlignmentBoxes[0]->isVisible());
        // Delimited with any length: alignments hidden. "Altro" shows its text box.
        Click(w.LayoutButtons, 0);
        w.AnyLengthBox->setChecked(true);
        QVERIFY(w.AnyLengthBox->isVisible() && !w.AlignmentBoxes[0]->isVisible());
        w.goToPage(1);
        QVERIFY(!w.OtherDelimiterEdit->isVisible());
        Click(w.DelimiterButtons, ExportOtherDelimiter);
        QVERIFY(w.OtherDelimiterEdit->isVisible());
    }

    // "Esporta" writes the file with the window's choices and closes the window.
    void exportWritesTheFile() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        FillTable();
        TFormExpoSt w;
        w.prepare();
        Click(w.LayoutButtons, 1);
        w.AllFieldsBox->setChecked(false);
        w.FieldBoxes[0]->setChecked(true);
        w.FieldBoxes[1]->setChecked(false);
        w.FieldBoxes[2]->setChecked(true);
        w.LengthEdits[0]->setValue(8);
        w.AlignmentBoxes[2]->setCurrentText(QStringLiteral("destra"));
        w.FieldNamesBox->setChecked(false);
        w.OutputEdit->setText(folder.path(QStringLiteral("uscita.txt")));
        w.goToPage(3);
        w.show();
        w.ExportButton->click();
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QCOMPARE(ReadFileBytes(folder.path(QStringLiteral("uscita.txt"))),
                 QByteArray("Scavo di1.250,00\r\nRinterro   45,00\r\n"));
        QCOMPARE(dialogs.messages(), QStringList({"Esportazione dati terminata"}));
    }

    // The settings of the run's name are read when the window opens; closing with automatic
    // saving writes them, and the name is kept for the run.
    void settingsOfTheRun() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        ExportSettings saved;
        saved.Delimiter = 9;
        saved.Qualifier = 1;
        saved.Fields[1].Length = 33;
        saved.SaveAutomatically = true;
        QVERIFY(SaveExportSettings(QStringLiteral("mie"), saved));
        LastExportSettingsName = QStringLiteral("mie");
        FillTable();
        TFormExpoSt w;
        w.prepare();
        QCOMPARE(w.SettingsNameEdit->text(), QStringLiteral("mie"));
        QCOMPARE(w.DelimiterButtons->checkedId(), 9);
        QCOMPARE(w.QualifierButtons->checkedId(), 1);
        QCOMPARE(w.LengthEdits[1]->value(), 33);
        QVERIFY(w.AutoSaveBox->isChecked());

        Click(w.DelimiterButtons, 1);
        w.SettingsNameEdit->setText(QStringLiteral("altre"));
        w.finish();
        QCOMPARE(LastExportSettingsName, QStringLiteral("altre"));
        ExportSettings read;
        QVERIFY(LoadExportSettings(QStringLiteral("altre"), read));
        QCOMPARE(read.Delimiter, 1);
        QCOMPARE(read.Fields[1].Length, 33);

        // "Leggi": the chosen file becomes the settings name and is read.
        dialogs.openFiles.enqueue(folder.path(QStringLiteral("mie.fpe")));
        w.readSettings();
        QCOMPARE(w.SettingsNameEdit->text(), folder.path(QStringLiteral("mie.fpe")));
        QCOMPARE(w.DelimiterButtons->checkedId(), 9);
        QCOMPARE(dialogs.fileRequests.last().title, QStringLiteral("File Parametri"));
    }

    // A moved column takes its data and its field settings with it.
    void movedColumnsMoveTheirData() {
        TempProgramFolder folder;
        FillTable();
        TFormExpoSt w;
        w.prepare();
        w.LengthEdits[0]->setValue(40);
        w.StringGrid1->horizontalHeader()->moveSection(0, 2);
        QCOMPARE(ExportTable.cell(0, 0), QStringLiteral("Quantità"));
        QCOMPARE(ExportTable.cell(0, 2), QStringLiteral("Descrizione"));
        QCOMPARE(ExportTable.cell(1, 2), QStringLiteral("Scavo di sbancamento"));
        QCOMPARE(w.FieldBoxes[2]->text(), QStringLiteral("Descrizione"));
        QCOMPARE(w.LengthEdits[2]->value(), 40);
        QCOMPARE(w.StringGrid1->horizontalHeader()->visualIndex(0), 0);
    }
};

QUIB_TEST_MAIN(TestExportWindow)
#include "tst_export_window.moc"
