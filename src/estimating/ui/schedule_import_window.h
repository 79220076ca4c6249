#pragma once
// TFormCronoPImporta "Importa dati": the fields of an import of phases from a bill or a book.
// Created for each import and shown modally; "OK" hands the fields back.
#include "core/ui/date_field.h"
#include "core/ui/quib_dialog.h"
#include "estimating/schedule_import.h"

#include <array>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace quib {

class TFormCronoPImporta : public QuibDialog {
    Q_OBJECT
public:
    explicit TFormCronoPImporta(QWidget* parent = nullptr);

    // The window set up on the request (caption and source by its kind).
    void setRequest(const ScheduleImportRequest& request);
    // The fields as the user left them.
    ScheduleImportRequest request() const;

    QGroupBox* SourceBox = nullptr;          // "Nome elaborato", captioned by the source
    QLineEdit* SourceEdit = nullptr;
    QPushButton* BrowseButton = nullptr;     // "Sfoglia..."
    QLineEdit* HourlyCostEdit = nullptr;     // "Costo orario manodopera"
    QLineEdit* WorkersEdit = nullptr;        // "N. operai"
    QLineEdit* HoursPerDayEdit = nullptr;    // "Ore lav.gior."
    DateField* StartPicker = nullptr;        // "Data inizio lavori"
    std::array<QRadioButton*, 3> GroupingButtons{};  // " Raggruppare le voci dell'elaborato per: "
    QCheckBox* WorkingDaysBox = nullptr;     // "Calcola i giorni lavorativi"
    QCheckBox* ChainBox = nullptr;           // "Metti le fasi in successione"
    QCheckBox* SortBox = nullptr;            // "Ordina le fasi"
    QCheckBox* AddBox = nullptr;             // "Aggiungi ai dati del cronoprogramma attivo"
    QCheckBox* SiteSetupBox = nullptr;       // "Inserisci Incantieramento di giorni"
    QLineEdit* SetupDaysEdit = nullptr;
    QPushButton* OkButton = nullptr;
    QPushButton* CancelButton = nullptr;     // "Annulla"

private:
    void browse();
    ScheduleImportRequest request_;
};

// Puts the window behind AskScheduleImport (CreateFormCronoP does it).
void InstallScheduleImportWindow(QWidget* parent);

}  // namespace quib
