#pragma once
// TForm21 "Somme a disposizione (quadro comparativo)": the twenty lines and the two
// variations of a bill's comparison sums, on the form of estimating/comparison_sums.h.
// Created by each opening, shown modally and freed.
#include "core/text_grid.h"
#include "core/ui/quib_dialog.h"
#include "estimating/comparison_sums.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;

namespace quib {

class TextGridModel;

class TForm21 : public QuibDialog {
    Q_OBJECT
public:
    explicit TForm21(ComparisonSumsForm& form, QWidget* parent = nullptr);

    QTableView* Grid = nullptr;
    QLineEdit* ProjectPercentEdit = nullptr;  // " Progetto " "% "
    QRadioButton* ProjectIncrease = nullptr;
    QRadioButton* ProjectReduction = nullptr;
    QLineEdit* VariantPercentEdit = nullptr;  // " Perizia " "% "
    QRadioButton* VariantIncrease = nullptr;
    QRadioButton* VariantReduction = nullptr;
    QLabel* BillLabel = nullptr;
    QPushButton* OkButton = nullptr;
    QPushButton* CloseButton = nullptr;  // "&Chiudi"
    QPushButton* CopyButton = nullptr;   // "Copia da ..."
    QPushButton* HelpButton = nullptr;
    QPushButton* CalculatorButton = nullptr;
    QPushButton* PrintButton = nullptr;

    bool Result = false;
    TextGrid& grid() { return grid_; }
    // The window's values into the form, and the form onto the window.
    void pull();
    void push();
    void print();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void layoutColumns();
    void confirm();

    ComparisonSumsForm& form_;
    TextGrid grid_;
    TextGridModel* model_ = nullptr;
};

// Puts the window behind ShowComparisonSums (the program does it once at start).
void InstallComparisonSumsWindow();

}  // namespace quib
