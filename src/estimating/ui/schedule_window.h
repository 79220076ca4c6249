#pragma once
// TFormCronoP "Cronoprogramma": the work schedule window. The phase grid over the schedule's
// phase table, a splitter, and the pages "Totali", "Dettaglio", "Tabelle" (holidays,
// bad-weather days, links), "Preferenze", "Traslazioni" and "Note". Created once at start
// and shown modally by ShowSchedule (estimating/schedule_editing.h); "OK" and a Si to the
// save question save before it closes.
#include "core/ui/date_field.h"
#include "core/ui/quib_dialog.h"
#include "estimating/schedule_editing.h"

#include <array>
#include <functional>

class QAction;
class QCheckBox;
class QLineEdit;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QSplitter;
class QTabWidget;
class QTableView;
class QToolBar;

namespace quib {

class PhaseGridModel;
class ScheduleTableView;

class TFormCronoP : public QuibDialog {
    Q_OBJECT
public:
    explicit TFormCronoP(QWidget* parent = nullptr);
    ~TFormCronoP() override;

    // OpenScheduleWindow, then the modal show (the schedule is already in Schedule).
    void run();
    // The window brought up to the schedule just read or started: widths, tables, options,
    // totals, the "Totali" page in front, the focus, the caption and the buttons.
    void openScheduleWindow();
    // Esc, "Esci", "Chiudi" and the window's close button: the save question decides.
    void reject() override;

    // The tool buttons by their hints; the menu items by their captions.
    QAction* ToolAction(const QString& hint) const;
    QAction* MenuItem(const QString& caption) const;
    // The grid row of the phase grid's current row, and of the selection's first and last.
    int currentPhaseRow() const;
    std::pair<int, int> selectedPhaseRows() const;
    PhaseGridModel* phaseModel() const { return phaseModel_; }

    QMenuBar* Menus = nullptr;
    QToolBar* Tools = nullptr;
    QTableView* PhaseGrid = nullptr;
    QSplitter* Splitter = nullptr;
    QTabWidget* Pages = nullptr;
    // "Totali"
    DateField* WorksStartPicker = nullptr;  // "Inizio lavori"
    QLineEdit* FirstStartEdit = nullptr;    // "Inizio prima fase"
    QLineEdit* LastEndEdit = nullptr;       // "Fine ultima fase"
    QLineEdit* WorkingDaysEdit = nullptr;   // "Giornate lavorative"
    QLineEdit* ContinuousEdit = nullptr;    // "Giorni continuativi"
    QLineEdit* WorksAmountEdit = nullptr;   // "Importo lavori"
    QPushButton* OkButton = nullptr;
    QPushButton* CloseButton = nullptr;  // "Chiudi"
    QPushButton* HelpButton = nullptr;
    // "Dettaglio"
    QLineEdit* LabourAmountEdit = nullptr;  // "Manodopera:" "Importo"
    QLineEdit* LabourShareEdit = nullptr;   // "%"
    QLineEdit* AverageCostEdit = nullptr;   // "Costo Medio"
    QLineEdit* HoursEdit = nullptr;         // "Lavoro:" "Ore"
    QLineEdit* ManDaysEdit = nullptr;       // "gg"
    QLineEdit* HoursPerDayEdit = nullptr;   // "Ore lav. giorn."
    QLineEdit* WorkersEdit = nullptr;       // "N. Operai"
    QLineEdit* DaysEdit = nullptr;          // "Tempo impiegato in:" "Giorni"
    QLineEdit* WeeksEdit = nullptr;         // "Settimane"
    QLineEdit* MonthsEdit = nullptr;        // "Mesi"
    QLineEdit* YearsEdit = nullptr;         // "anni"
    // "Tabelle"
    ScheduleTableView* HolidayGrid = nullptr;
    QCheckBox* HolidaysActiveBox = nullptr;  // "Attiva "
    QPushButton* HolidayInitButton = nullptr;    // "Inizializza"
    QPushButton* HolidayDeleteButton = nullptr;  // "Canc. riga"
    QPushButton* HolidayClearButton = nullptr;   // "Azzera"
    ScheduleTableView* BadWeatherGrid = nullptr;
    ScheduleTableView* LinkGrid = nullptr;
    QCheckBox* LinksActiveBox = nullptr;      // "Attiva "
    QPushButton* LinkAllButton = nullptr;     // "Lega tutte"
    QPushButton* LinkDeleteButton = nullptr;  // "Canc. riga"
    QPushButton* LinkClearButton = nullptr;   // "Azzera"
    // "Preferenze"
    std::array<QRadioButton*, 3> LevelButtons{};       // " Associa alle fasi "
    std::array<QRadioButton*, 3> GanttLabelButtons{};  // " Utilizzare nel grafico: "
    QSpinBox* LabelLengthBox = nullptr;
    QLineEdit* GanttTitleEdit = nullptr;               // "Titolo"
    std::array<QRadioButton*, 2> ChartRangeButtons{};  // " Riportare nel grafico solo: "
    // "Traslazioni"
    std::array<QRadioButton*, 2> ShiftRangeButtons{};   // " Spostare l'inizio "
    QSpinBox* ShiftDaysBox = nullptr;
    std::array<QRadioButton*, 2> ShiftKindButtons{};    // " Giorni "
    QCheckBox* ShiftRecalculateBox = nullptr;           // "Calcola giorni lavorativi"
    QCheckBox* ShiftChainBox = nullptr;                 // "Metti le fasi in successione"
    QPushButton* ShiftButton = nullptr;                 // "Trasla"
    std::array<QRadioButton*, 2> RecalcRangeButtons{};  // " Ricalcola i giorni lavorativi relativi: "
    QCheckBox* RecalcChainBox = nullptr;                // the second "Metti le fasi in successione"
    QPushButton* RecalcButton = nullptr;                // "Ricalcola"
    // "Note"
    QPlainTextEdit* NotesEdit = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void applyColours() override;

private:
    void buildToolbarAndMenus();
    QWidget* buildTotalsPage();
    QWidget* buildDetailPage();
    QWidget* buildTablesPage();
    QWidget* buildPreferencesPage();
    QWidget* buildShiftPage();
    QWidget* buildNotesPage();
    void connectOptions();
    std::function<void()> commandFor(int command);
    // Runs a command, then shows the schedule as it left it.
    void runCommand(const std::function<void()>& command);
    void commitEditors();
    // The tables, options and caption as Schedule holds them.
    void showSchedule();
    void showOptions();
    void showTotals(const ScheduleTotals& totals);
    void refreshTotals(bool report);
    void refreshCaption();
    void updateScheduleButtons();
    // Stores the modified flag and rewrites the caption when the flag changes or forceCaption.
    // The option controls force it: the grids set the flag without touching the caption.
    void SetScheduleModified(bool modified, bool forceCaption);
    void layoutPhaseGrid();
    void layoutLinkGrid();
    void followPhaseCurrentRow();
    void editPhase();
    void confirm();

    PhaseGridModel* phaseModel_ = nullptr;
    QList<QAction*> toolActions_;
    QList<QAction*> menuItems_;
    QWidget* tablesPage_ = nullptr;
    bool closing_ = false;  // "OK" saved: no question on the way out
    bool muted_ = false;    // the controls are being set from the schedule
};

extern TFormCronoP* FormCronoP;
// Creates FormCronoP and puts it behind ShowSchedule. The program calls it once at start; the
// window goes with its parent.
void CreateFormCronoP(QWidget* parent = nullptr);

}  // namespace quib
