#pragma once
// The windows of a site's movement codes: the code pick (TFormpScCmov "Scelta"), the codes
// window (TFormpCodMov "Codici Movimento") and the standard registrations (TFormTabSch).
#include "core/ui/quib_dialog.h"
#include "costbook/cost_codes.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace quib {

class RowGridTableModel;
class RowGridView;

// The code pick: income codes above, every other code below, read only.
class TFormpScCmov : public QuibDialog {
    Q_OBJECT
public:
    explicit TFormpScCmov(QWidget* parent = nullptr);
    ~TFormpScCmov() override;

    CostCodesEditor codes;  // the grids only; never saved from here
    RowGridView* IncomeGrid = nullptr;
    RowGridView* ExpenseGrid = nullptr;
    QPushButton* OkButton = nullptr;
    QPushButton* CancelButton = nullptr;  // "Annulla"
    bool lowerClicked = false;
    QString chosenCode, chosenDescription;

    // The codes of the current site (its header read first), caption by the codes used.
    void fill();
    // OK and the double click: the code of the current row of the grid clicked last.
    void choose();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void applyColours() override;

private:
    void fitColumns();
    RowGridTableModel* incomeModel_ = nullptr;
    RowGridTableModel* expenseModel_ = nullptr;
};

// The description of the code chosen by the last pick.
extern QString PickedCostCodeDescription;
// Shows the pick over the current site's codes; the chosen code, blank when cancelled.
QString PickCostCode(QWidget* parent = nullptr);

class TFormpCodMov : public QuibDialog {
    Q_OBJECT
public:
    explicit TFormpCodMov(QWidget* parent = nullptr);
    ~TFormpCodMov() override;

    CostCodesEditor editor;
    RowGridView* IncomeGrid = nullptr;
    RowGridView* ExpenseGrid = nullptr;
    QLabel* ToolLabel = nullptr;
    QPushButton* ImportButton = nullptr;
    QPushButton* BulkChangeButton = nullptr;
    QPushButton* PrintButton = nullptr;
    QPushButton* SortCodeButton = nullptr;
    QPushButton* SortDescriptionButton = nullptr;
    QPushButton* ClearRowButton = nullptr;
    QCheckBox* PrintIncomeBox = nullptr;   // "Entrate"
    QCheckBox* PrintExpenseBox = nullptr;  // "Uscite"
    QPushButton* OkButton = nullptr;
    QPushButton* CancelButton = nullptr;

    // The codes of the current site (its header read first) into the grids.
    void fill();
    // "OK": saves and closes; stays open when the save failed.
    void saveAndClose();
    // "Copia da ...".
    void importCodes();
    void printList();
    // "Da .. a": the current row's code changed over the site's sheets; the row takes the
    // code the change hands back.
    void bulkChange();
    void updateSortHints();

public slots:
    void reject() override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void applyColours() override;

private:
    void fitColumns();
    void refresh();
    RowGridTableModel* incomeModel_ = nullptr;
    RowGridTableModel* expenseModel_ = nullptr;
};

void ShowCostCodes(QWidget* parent = nullptr);

class TFormTabSch : public QuibDialog {
    Q_OBJECT
public:
    explicit TFormTabSch(QWidget* parent = nullptr);
    ~TFormTabSch() override;

    StandardRegistrations table;
    QString site;
    bool chosen = false;
    RowGridView* Grid = nullptr;
    QPushButton* OkButton = nullptr;
    QPushButton* CancelButton = nullptr;
    QPushButton* PrintButton = nullptr;
    QPushButton* SortButton = nullptr;       // "Ordina"
    QPushButton* EditButton = nullptr;       // "Modifica"
    QLineEdit* FilterBox = nullptr;          // "Cerca ..."
    QPushButton* ImportButton = nullptr;     // "Importa"
    QPushButton* RowButton = nullptr;        // "Riga"
    QPushButton* CodesButton = nullptr;      // "Codici"
    QPushButton* UpButton = nullptr;
    QPushButton* DownButton = nullptr;
    QPushButton* ClearButton = nullptr;      // "Azzera"
    QComboBox* SearchList = nullptr;
    QPushButton* SearchNextButton = nullptr;

    // Reads the site's table and lays the window out in view mode.
    void open(const QString& siteName);
    using QuibDialog::open;
    void setEditMode(bool on);
    void choose();
    void importTable();
    void print();
    void search(bool fromNext);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();
    // The columns sized to what they hold, filling the grid's width.
    void fitColumns();
    RowGridTableModel* model_ = nullptr;
};

// The table of the site shown with the caption; out starts as line and becomes the chosen
// row's line on OK (the table written when it was edited). Nothing shown for a site that is
// blank or begins with ".".
void ChooseStandardRegistration(const QString& caption, const QString& site, const QString& line, QString& out,
                                QWidget* parent = nullptr);

}  // namespace quib
