#pragma once
// TForm23: the category summary of a bill or measurement book ("Riepilogo Categorie - ...")
// and its work-body table ("Tabella Corpi d'Opera - ..."). Created by each opening, shown
// modally and freed; the rules are those of estimating/category_summary.h, on the state the
// window shows.
#include "core/ui/quib_dialog.h"
#include "estimating/category_summary.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTableView;

namespace quib {

class SummaryGridModel;

class TForm23 : public QuibDialog {
    Q_OBJECT
public:
    explicit TForm23(CategorySummaryState& state, QWidget* parent = nullptr);
    ~TForm23() override;

    QGroupBox* LevelBox = nullptr;  // " Riepilogo "
    QRadioButton* WorkBodyLevel = nullptr;
    QRadioButton* CategoryLevel = nullptr;
    QRadioButton* SubCategoryLevel = nullptr;
    QGroupBox* OrderBox = nullptr;  // " Ordinamento "
    QRadioButton* OrderNone = nullptr;
    QRadioButton* OrderCode = nullptr;
    QRadioButton* OrderDescription = nullptr;
    QRadioButton* OrderAmount = nullptr;
    QCheckBox* AscendingBox = nullptr;      // "Crescente"
    QCheckBox* RecalcPercentBox = nullptr;  // "Ricalcola %"
    QPushButton* RecalcButton = nullptr;    // "Ricalcola"
    QRadioButton* CodesLabels = nullptr;         // "i codici"
    QRadioButton* DescriptionLabels = nullptr;   // "le descrizioni"
    QLabel* LengthLabel = nullptr;               // "con max"
    QSpinBox* LabelLengthEdit = nullptr;
    QLabel* CharactersLabel = nullptr;  // "caratteri"
    QPushButton* BarChartButton = nullptr;
    QPushButton* PieChartButton = nullptr;
    QTableView* Grid = nullptr;
    QLabel* TotalLabel = nullptr;
    QPushButton* InitButton = nullptr;       // "Inizializza" / "Aggiorna"
    QPushButton* SaveTableButton = nullptr;  // "Salva Tab."
    QPushButton* ShowTableButton = nullptr;  // "Visualizza"
    QPushButton* PrintButton = nullptr;
    QPushButton* CloseButton = nullptr;  // "&Chiudi"
    QPushButton* HelpButton = nullptr;   // "&Help"

    CategorySummaryState& state() { return state_; }
    // The controls into the state, and the state onto the window.
    void pull();
    void push();
    // The band colour of the even rows at the level shown.
    QColor bandColour() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildControls();
    QWidget* buildButtonPanel();
    void layoutCategorySummary();
    void gridEnter(int gridRow, int column);
    // Runs one handler: the controls in, the rule, the state back onto the window. A handler
    // reached while another runs (a message box taking the focus) does nothing.
    template <typename Fn>
    void run(Fn&& rule);

    CategorySummaryState& state_;
    SummaryGridModel* model_ = nullptr;
    QButtonGroup* levels_ = nullptr;
    QButtonGroup* orders_ = nullptr;
    QWidget* buttonPanel_ = nullptr;
    bool busy_ = false;
};

// The window on the state, modally.
void RunCategorySummaryWindow(CategorySummaryState& state, QWidget* parent = nullptr);
// Puts the window behind ShowCategorySummary (the program does it once at start).
void InstallCategorySummaryWindow();

}  // namespace quib
