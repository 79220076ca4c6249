#pragma once
// TFormCrRiepil "Cronoprogramma " + period: the schedule's amounts by period with their
// running total, charted and printed. Created for each summary and shown modally.
#include "core/ui/quib_dialog.h"
#include "estimating/chart_data.h"
#include "estimating/schedule_periods.h"

#include <array>

class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;

namespace quib {

class TextGridModel;

class TFormCrRiepil : public QuibDialog {
    Q_OBJECT
public:
    explicit TFormCrRiepil(PeriodSummary& summary, QWidget* parent = nullptr);

    QTableView* Grid = nullptr;
    QRadioButton* HistogramButton = nullptr;  // "Grafico:" "Istogramma"
    QRadioButton* ScheduleButton = nullptr;   // "Grafico:" "Cronoprogramma"
    QLineEdit* TitleEdit = nullptr;           // "Titolo:"
    QPushButton* LineButton = nullptr;        // "Grafico lineare"
    QPushButton* AreaButton = nullptr;        // "Grafico volumetrico"
    QPushButton* BarButton = nullptr;         // "Grafico a barre"
    QPushButton* PieButton = nullptr;         // "Grafico circolare"
    QPushButton* HorizontalButton = nullptr;  // "Grafico Orizzontale"
    QPushButton* PointButton = nullptr;       // "Grafico a punti"
    QPushButton* PrintButton = nullptr;       // "Stampa dati analisi"
    QPushButton* ExitButton = nullptr;        // "Esci"

    const PeriodSummary& summary() const { return summary_; }
    // The grid's data to "DGrafico.Tmp", then the chart window when that was written.
    void showChart(ChartKind kind, bool leadingZero);
    // "Stampa dati analisi": the grid as report 17.
    void printSummary();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void layoutGrid();
    void setChartTitle();

    PeriodSummary& summary_;
    TextGridModel* model_ = nullptr;
};

// Puts the window behind ShowPeriodSummary (CreateFormCronoP does it).
void InstallPeriodSummaryWindow(QWidget* parent);

}  // namespace quib
