#pragma once
// TFormRplSal "Riepilogo Stati di Avanzamento Lavori": the job's progress statements as one
// read-only table with optional totals, printed as grid report 25.
#include "accounting/sal_summary.h"
#include "core/ui/quib_dialog.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QTableView;

namespace quib {

class SalSummaryModel;

class TFormRplSal : public QuibDialog {
    Q_OBJECT
public:
    explicit TFormRplSal(QWidget* parent = nullptr);

    QTableView* StringGrid1 = nullptr;
    QCheckBox* TotalsBox = nullptr;    // beside "CalcolaTotali"
    QLabel* TotalsLabel = nullptr;     // "CalcolaTotali": a click toggles the box
    QLabel* RecordLabel = nullptr;     // the records the book no longer matches (hidden: none)
    QPushButton* PrintButton = nullptr;  // "Stampa"
    QPushButton* CloseButton = nullptr;  // "Chiudi"

    const SalSummaryState& state() const { return state_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void refill();
    void fitColumns();

    SalSummaryState state_;
    SalSummaryModel* model_ = nullptr;
};

// Installs the window as ShowSalSummary's.
void InstallSalSummaryWindow(QWidget* parent);

}  // namespace quib
