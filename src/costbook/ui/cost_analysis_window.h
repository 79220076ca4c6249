#pragma once
// TFormpStat "Analisi dati": the cost book's data analysis over up to four sites, its charts,
// its print and its saved configurations. The rules are those of costbook/cost_analysis.h;
// the window shows the settings and the result grid.
#include "core/ui/quib_dialog.h"
#include "costbook/cost_analysis.h"
#include "costbook/ui/cost_date_box.h"
#include "estimating/chart_data.h"

#include <array>

class QAction;
class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenuBar;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QTableView;
class QToolBar;

namespace quib {

class CostAnalysisGridModel;

class TFormpStat : public QuibDialog {
    Q_OBJECT
public:
    explicit TFormpStat(CostAnalysisState& state, QWidget* parent = nullptr);

    QMenuBar* Menu = nullptr;
    QToolBar* ToolBar = nullptr;
    QTabWidget* Pages = nullptr;
    QWidget* DataPage = nullptr;     // " Dati "
    QWidget* FilterPage = nullptr;   // " Filtri "
    QWidget* VariousPage = nullptr;  // " Vari "
    CostDateBox* FromEdit = nullptr;  // "dal"
    CostDateBox* ToEdit = nullptr;    // "al"
    QLineEdit* TitleEdit = nullptr;  // "Titolo"
    QCheckBox* CreateTitleBox = nullptr;  // "crea "
    QButtonGroup* Groupings = nullptr;    // " Raggruppati per "
    QButtonGroup* Uses = nullptr;         // " Utilizzare "
    QButtonGroup* ChartKinds = nullptr;   // " Grafico "
    QSpinBox* MeanCountEdit = nullptr;    // the count of "media di"
    QCheckBox* AddToPreviousBox = nullptr;  // "Somma ai dati precedenti"
    QCheckBox* RegroupBox = nullptr;        // "Ragguppa"
    std::array<QCheckBox*, 5> PositionBoxes{};
    QCheckBox* UseFilterBox = nullptr;  // "utilizza filtro"
    QLineEdit* FilterEdit = nullptr;
    QCheckBox* DifferentBox = nullptr;  // "diversi"
    std::array<QCheckBox*, CostAnalysisSites> SiteBoxes{};
    std::array<QLineEdit*, CostAnalysisSites> SiteEdits{};
    std::array<QPushButton*, CostAnalysisSites> SiteButtons{};  // "..."
    QButtonGroup* LabelKinds = nullptr;  // " Utilizzare nei grafici  "
    QSpinBox* LabelLengthEdit = nullptr;
    QCheckBox* DivideBox = nullptr;  // "Dividere gli importi per il valore"
    QLineEdit* DivisorEdit = nullptr;
    QButtonGroup* Orders = nullptr;  // " Ordinare per ... "
    QCheckBox* AscendingBox = nullptr;   // "ordinamento crescente"
    QCheckBox* SortNextBox = nullptr;    // "ordinare le successive analisi"
    QCheckBox* DifferenceBox = nullptr;  // "Differenza valore - media"
    QPushButton* SortButton = nullptr;   // "Ordina"
    QLabel* CountLabel = nullptr;        // the count after "Movimenti analizzati:"
    QLabel* ChartKindLabel = nullptr;
    QPushButton* RunButton = nullptr;    // "Elabora"
    QPushButton* CloseButton = nullptr;  // "Chiudi"
    QPushButton* SaveConfigButton = nullptr;
    QPushButton* LoadConfigButton = nullptr;
    QTableView* Grid = nullptr;
    // The menu and toolbar commands.
    QAction* BarChartAction = nullptr;
    QAction* PieChartAction = nullptr;
    QAction* LineChartAction = nullptr;
    QAction* HorizontalChartAction = nullptr;
    QAction* AreaChartAction = nullptr;
    QAction* PointChartAction = nullptr;
    QAction* MultiBarAction = nullptr;
    QAction* MultiLineAction = nullptr;
    QAction* ExitAction = nullptr;
    QAction* SortAction = nullptr;
    QAction* CodesAction = nullptr;
    QAction* PrintAction = nullptr;

    CostAnalysisState& state() { return state_; }
    // The controls into the settings, and the settings onto the controls.
    void pull();
    void push();
    // The visibility rules of the controls.
    void applyVisibility();

    // The commands.
    void runAnalysis();
    void showChart(ChartKind kind);
    void sortRows();
    void printAnalysis();
    void pickCode();
    void chooseSite(int box);
    void saveConfiguration();
    void loadConfiguration();
    void toggleRow(int gridRow);

    void done(int result) override;

private:
    QWidget* buildDataPage();
    QWidget* buildFilterPage();
    QWidget* buildVariousPage();
    void buildCommands();
    void refreshGrid();

    CostAnalysisState& state_;
    CostAnalysisGridModel* model_ = nullptr;
    bool pushing_ = false;
};

// Opens the window modally over the current site; the site is current again afterwards.
void ShowCostAnalysis(QWidget* parent = nullptr);

}  // namespace quib
