#pragma once
// The import of the schedule's phases from the rows of a bill of quantities or a measurement
// book: one phase per group of rows (work body, category or sub-category), its works and
// labour amounts summed from the rows, its dates from the import's start (a bill) or from the
// rows' measure dates (a book). The window "Importa dati" (estimating/ui/schedule_import_window.h)
// asks the fields.
#include "core/dates.h"
#include "estimating/row_model.h"
#include "estimating/schedule.h"

#include <QString>

#include <functional>

namespace quib {

enum ImportGrouping { GroupByWorkBodies = 0, GroupByCategories = 1, GroupBySubCategories = 2 };

// The fields of the import window.
struct ScheduleImportRequest {
    bool FromBill = true;
    QString SourceName;   // "Nome elaborato": the bill or book without extension
    QString HourlyCost;   // "Costo orario manodopera"
    QString Workers;      // "N. operai"
    QString HoursPerDay;  // "Ore lav.gior."
    DateParts Start;      // "Data inizio lavori"
    int Grouping = GroupBySubCategories;  // " Raggruppare le voci dell'elaborato per: "
    bool ComputeWorkingDays = true;       // "Calcola i giorni lavorativi"
    bool Chain = true;                    // "Metti le fasi in successione"
    bool Sort = true;                     // "Ordina le fasi"
    bool AddToSchedule = false;           // "Aggiungi ai dati del cronoprogramma attivo"
    bool SiteSetup = true;                // "Inserisci Incantieramento di giorni"
    QString SetupDays = QStringLiteral("10");
};
// The fields as the window last left them (they are offered again at the next import).
extern ScheduleImportRequest ScheduleImportFields;

// "Importa da Computo Metrico" or "Importa da Libretto delle Misure".
QString ScheduleImportCaption(bool fromBill);
// "Computo Metrico Origine" or "Libretto delle Misure Origine".
QString ScheduleImportSourceCaption(bool fromBill);

// Shows the import window on the request (the window installed by the program); true on "OK".
using ScheduleImportAsker = std::function<bool(ScheduleImportRequest&)>;
void SetScheduleImportAsker(ScheduleImportAsker asker);
bool AskScheduleImport(ScheduleImportRequest& request);
// "Sfoglia...": the bill or book chosen becomes the current document; its name, or an empty
// text when nothing was chosen.
QString ChooseImportSource(bool fromBill);

// The phases made from the rows into the schedule: every row with an amount lands in the phase
// of its group number (an article or not); a row without one (a comment) makes none. A phase's
// amount and labour are the sums of the article groups of its rows.
// Rows of a group land on the phase of that number when there is one, else on a new row; the
// phase table grows as needed. Returns the number of phase rows the import wrote.
int ImportRowsIntoSchedule(WorkScheduleData& schedule, const RowList& rows, int amountCode,
                           const ScheduleImportRequest& request, bool& badNumber);

// "da Computo Metrico" (fromBill) and "da Libretto delle Misure": the window, then the
// document's rows into Schedule, sorted and computed as asked. Nothing changes unless the
// user leaves the window with "OK" and the document's rows could be read.
void ImportScheduleFromDocument(bool fromBill);

}  // namespace quib
