#pragma once
// TFormCronoPdati "Dati cronoprogramma": one phase of the work schedule in named fields, with
// its duration computed as the fields are left (estimating/schedule_phases.h). Created once
// at start and reused; EditPhaseRow shows it through the phase data editor.
#include "core/ui/date_field.h"
#include "core/ui/quib_dialog.h"
#include "estimating/schedule_phases.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace quib {

class TFormCronoPdati : public QuibDialog {
    Q_OBJECT
public:
    explicit TFormCronoPdati(QWidget* parent = nullptr);

    // Shows the phase modally; the fields as the window left them (the check boxes whichever
    // way it closed). True when closed with "OK".
    bool edit(PhaseFields& phase);

    QLineEdit* PhaseEdit = nullptr;          // "Fase"
    QComboBox* DescriptionBox = nullptr;     // "Descrizione"
    QLineEdit* AmountEdit = nullptr;         // "Importo lavori"
    QLabel* StartLabel = nullptr;            // "Data inizio (...)"
    DateField* StartPicker = nullptr;
    QLabel* EndLabel = nullptr;              // "Data fine (...)"
    DateField* EndPicker = nullptr;
    QLineEdit* TotalDaysEdit = nullptr;      // "Giorni totali consecutivi"
    QLineEdit* ShareEdit = nullptr;          // "% incidenza"
    QLineEdit* LabourAmountEdit = nullptr;   // labour "Importo"
    QLineEdit* WorkingDaysEdit = nullptr;    // "Giorn. lavor."
    QLineEdit* HourlyCostEdit = nullptr;     // "Costo orario"
    QLineEdit* HoursEdit = nullptr;          // "Ore"
    QLineEdit* WorkersEdit = nullptr;        // "N. Operai"
    QLineEdit* HoursPerDayEdit = nullptr;    // "Ore lav.gior."
    QCheckBox* ExtraDaysBox = nullptr;       // "gg aggiuntivi"
    QLineEdit* ExtraDaysEdit = nullptr;
    QLabel* ReasonLabel = nullptr;           // "motivo"
    QLineEdit* ReasonEdit = nullptr;
    QCheckBox* BadWeatherBox = nullptr;      // "gg maltempo"
    QLineEdit* BadWeatherEdit = nullptr;
    QCheckBox* AutoComputeBox = nullptr;     // "Calcolo dati automatico "
    QPushButton* CalculateButton = nullptr;  // "Calcola"
    QPushButton* OkButton = nullptr;
    QPushButton* CancelButton = nullptr;     // "Annulla"
    QPushButton* HelpButton = nullptr;       // "Help"

    // The field of a phase column (nullptr for the dates and column 0).
    QLineEdit* field(int column) const;
    // Whether the field is drawn in the info colour.
    bool isInfoShaded(QWidget* field) const;
    const PhaseFields& fields() const { return phase_; }

private:
    // The widgets into the fields, and the fields onto the widgets.
    void pull();
    void push();
    void updatePhaseDataFields();
    void fieldLeft(int column);
    void dateLeft();
    void calculate();
    void confirm();
    void shade(QWidget* widget, bool info);

    PhaseFields phase_;
    bool busy_ = false;
};

// The one phase data window (created at start by CreateFormCronoPdati).
extern TFormCronoPdati* FormCronoPdati;
// Creates FormCronoPdati and puts it behind EditPhaseRow's interactive mode. The program calls
// it once at start; the window goes with its parent.
void CreateFormCronoPdati(QWidget* parent = nullptr);

}  // namespace quib
