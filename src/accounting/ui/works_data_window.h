#pragma once
// TForm30 "Dati": the contract and project data of a job on seven pages. Created once at
// start and shown by ShowWorksDataForm; it shows the state of works_data_form.h and runs its
// rules on each event, so it holds no value of its own.
#include "accounting/works_data_form.h"
#include "core/ui/quib_dialog.h"

#include <array>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableView;

namespace quib {

class FixedColumns;
class WorksGridModel;

class TForm30 : public QuibDialog {
    Q_OBJECT
public:
    explicit TForm30(WorksFormState& form, QWidget* parent = nullptr);
    ~TForm30() override;

    // Shows the state modally; true when closed by "OK" with the data saved.
    bool RunWindow();
    // The state onto the widgets.
    void push();

    QTabWidget* Pages = nullptr;
    // The caption label and value control of each field of WorksFields ("Labeld02",
    // "Editd02" / "Editv31" / "Memod01").
    std::array<QLabel*, WorksFieldCount> Labels{};
    std::array<QWidget*, WorksFieldCount> Editors{};
    QLineEdit* Edit(const char* number) const;
    QPlainTextEdit* Memo(const char* number) const;
    QLabel* Label(const char* number) const;

    QPushButton* HeaderButton = nullptr;   // "Riporta intestazione"
    QRadioButton* RadioButton1 = nullptr;  // "Aumento"
    QRadioButton* RadioButton2 = nullptr;  // "Ribasso"
    QCheckBox* CheckBox5 = nullptr;        // "Riporta IVA"
    QLabel* VatLabel = nullptr;            // "nel certificato"
    QTableView* StringGrid1 = nullptr;     // acts of submission
    std::array<QLabel*, 3> SpanLabels{};
    std::array<QRadioButton*, 3> UnitButtons{};  // " Calcolo in ... "
    QPushButton* CalculateButton = nullptr;      // "Calcola"
    QTableView* OtherDatesView = nullptr;        // "Altre date:"
    QLineEdit* Editv96 = nullptr;
    QCheckBox* CheckBox6 = nullptr;                // "Riporta nel certificato"
    std::array<QRadioButton*, 3> SignerButtons{};  // " Firma sui documenti "
    QLineEdit* Editd97 = nullptr;
    QTableView* SalView = nullptr;
    QTableView* SumsView = nullptr;
    std::array<QCheckBox*, PrintedBoxCount> PrintedBoxes{};
    QCheckBox* EditPrintedBox = nullptr;  // "modifica"
    QTableView* StringGrid5 = nullptr;    // custom fields
    QPlainTextEdit* MemoAppunti = nullptr;

    QPushButton* OkButton = nullptr;
    QPushButton* CancelButton = nullptr;   // "Annulla"
    QPushButton* ClearButton = nullptr;    // "Cancella"
    QPushButton* DefaultButton = nullptr;  // "Default"
    QPushButton* CopyButton = nullptr;     // "Copia da"
    QPushButton* CalculatorButton = nullptr;
    QPushButton* DateCalculatorButton = nullptr;
    QPushButton* SaveConfigButton = nullptr;
    QPushButton* LoadConfigButton = nullptr;
    QPushButton* HelpButton = nullptr;

    WorksFormState& state() { return form_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildGeneralPage();
    QWidget* buildContractsPage();
    QWidget* buildDatesPage();
    QWidget* buildVariousPage();
    QWidget* buildSalPage();
    QWidget* buildCustomPage();
    QWidget* buildNotesPage();
    QWidget* buildButtonPanel();
    QTableView* buildGrid(TextGrid* grid, WorksGridModel*& model, const QString& name);
    // A field's caption label and value control, made once.
    QLabel* fieldLabel(const char* number, QWidget* parent);
    QWidget* fieldEditor(const char* number, QWidget* parent);
    void layoutGrids();
    // The first columns of a grid that scrolls sideways stay in sight (as many as its
    // TextGrid has fixed columns, set again on each layout: the SAL grid is filled later).
    FixedColumns* keepFixedColumns(QTableView* view);
    void focusPageGrid();
    void commitGridEditors();
    void gridEnter(QTableView* view, int gridRow, int column);
    void confirm();
    // Runs a rule on the state and shows the result. A rule reached while another runs (a
    // message box taking the focus) does nothing.
    template <typename Fn>
    void run(Fn&& rule);

    WorksFormState& form_;
    WorksGridModel* actsModel_ = nullptr;
    WorksGridModel* otherDatesModel_ = nullptr;
    WorksGridModel* salModel_ = nullptr;
    WorksGridModel* sumsModel_ = nullptr;
    WorksGridModel* customModel_ = nullptr;
    FixedColumns* actsFixed_ = nullptr;
    FixedColumns* salFixed_ = nullptr;
    QButtonGroup* signerGroup_ = nullptr;
    QButtonGroup* unitGroup_ = nullptr;
    QWidget* buttonPanel_ = nullptr;
    QObject* keyField_ = nullptr;  // the field left by Enter or Tab
    bool busy_ = false;
    bool pushing_ = false;
};

extern TForm30* Form30;
// Creates the run's window and puts it behind ShowWorksDataForm.
void CreateForm30(QWidget* parent);
void DestroyForm30();

}  // namespace quib
