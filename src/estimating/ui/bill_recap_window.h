#pragma once
// TForm22 "Riepilogo - <bill>": the recap of a bill with its sums at disposal and technical
// fees. Created by each opening, shown modally and freed; the rules are those of
// estimating/bill_recap.h, on the state the window shows.
#include "core/ui/quib_dialog.h"
#include "estimating/bill_recap.h"

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;

namespace quib {

class RecapGridModel;

class TForm22 : public QuibDialog {
    Q_OBJECT
public:
    explicit TForm22(RecapWindowState& recap, QWidget* parent = nullptr);
    ~TForm22() override;

    QLineEdit* WorksEdit = nullptr;          // "Importo computo"
    QLineEdit* PercentEdit = nullptr;        // "% "
    QRadioButton* IncreaseButton = nullptr;  // "Aumento"
    QRadioButton* DiscountButton = nullptr;  // "Ribasso"
    QLabel* SafetyLabel = nullptr;
    QLineEdit* SafetyEdit = nullptr;
    QLabel* LabourLabel = nullptr;
    QLineEdit* LabourEdit = nullptr;
    QLineEdit* NetEdit = nullptr;  // "Netto"
    QTableView* SumsView = nullptr;
    QTableView* FeesView = nullptr;
    QLabel* TotalLabel = nullptr;             // "Totale  " + the grand total
    QCheckBox* AutoRecalcBox = nullptr;       // "Ricalcolo automatico"
    QPushButton* CalculateButton = nullptr;   // "Calcola"
    QPushButton* CopyButton = nullptr;        // "Copia da ..."
    QPushButton* WorksDataButton = nullptr;   // "Dati lavoro"
    QPushButton* CalculatorButton = nullptr;  // "Calcolatrice"
    QPushButton* OkButton = nullptr;
    QPushButton* CloseButton = nullptr;  // "&Chiudi"
    QPushButton* HelpButton = nullptr;   // "&Help"

    RecapWindowState& state() { return recap_; }
    // The window's texts into the state, and the state onto the window.
    void pull();
    void push();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildFields();
    QTableView* buildGrid(RecapGrid grid, RecapGridModel*& model);
    QWidget* buildButtonPanel();
    void LayoutRecapGrids();
    void fieldLeft(RecapField field);
    void gridEnter(RecapGrid grid, int gridRow, int column);
    void confirm();
    // Runs one handler: the texts in, the rule, the state back onto the window. A handler
    // reached while another runs (a message box taking the focus) does nothing.
    template <typename Fn>
    void run(Fn&& rule);

    RecapWindowState& recap_;
    RecapGridModel* sumsModel_ = nullptr;
    RecapGridModel* feesModel_ = nullptr;
    QButtonGroup* variation_ = nullptr;
    QWidget* buttonPanel_ = nullptr;
    bool busy_ = false;
};

// The recap window on the state, modally; true when closed with "OK".
bool RunRecapWindow(RecapWindowState& recap, QWidget* parent = nullptr);
// Puts the window behind ShowBillRecap (the program does it once at start).
void InstallBillRecapWindow();

}  // namespace quib
