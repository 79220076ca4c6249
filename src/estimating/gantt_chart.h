#pragma once
// The Gantt form of the chart data file "DGrafico.Tmp": the schedule writes its dated phases
// and their links into it, the Gantt window reads it back. Line 1 is the title; each phase
// takes seven lines (label, start day, month, year, end day, month, year); each link three
// ("##LegamiDelleFasi##", the ordinal of the predecessor, the ordinal of the successor), an
// ordinal being the phase's position among the phases written, from 0. Its copies kept by the
// user are ".dac" files.
#include "estimating/schedule.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace quib {

inline constexpr char GanttLinkMarker[] = "##LegamiDelleFasi##";
inline constexpr char GanttCopyExt[] = "dac";
inline constexpr char GanttCopyFilter[] = "Analisi|*.dac";
inline constexpr char GanttCopyTitle[] = "Dati Cronoprogramma";

// The label of a phase in the chart by " Utilizzare nel grafico: ": the phase number, the
// whole description, or its first maxLength characters with blanks trimmed; "*" when blank.
QString PhaseChartLabel(const WorkScheduleData& schedule, int row);

// The file's lines for the phases of the range (all phases, or the selection clamped to them)
// that have a start or an end: the phases are first sorted by start (ScheduleModified set when
// that changed the table), the links follow while the link table is active. badDate is set
// when a date did not read (its phase is still written). The phases' ordinals are written back
// as 1, 2, 3 ... afterwards.
QStringList GanttChartLines(WorkScheduleData& schedule, bool allPhases, int selectionFirst, int selectionLast,
                            bool& badDate);
// "Gantt" of the schedule window: the lines above written to "DGrafico.Tmp" through a
// temporary file. False, reported by file name, when it could not be written (no chart opens
// then); an unreadable date is told after the writing.
bool WriteGanttChartData(WorkScheduleData& schedule, bool allPhases, int selectionFirst, int selectionLast);

// --- Reading -----------------------------------------------------------------------------------

struct GanttBar {
    QString Label;
    QDate Start;  // an invalid date reads as 1 January 2001
    QDate End;
    friend bool operator==(const GanttBar&, const GanttBar&) = default;
};
struct GanttLink {
    int From = 0;  // bar index of the predecessor
    int To = 0;    // bar index of the successor
    friend bool operator==(const GanttLink&, const GanttLink&) = default;
};
struct GanttChartData {
    QString Title;
    QList<GanttBar> Bars;
    QList<GanttLink> Links;
};
// The bars and links of a file's lines. Blank lines between records are skipped; a missing or
// unreadable integer counts as 0 (so its date is invalid); links naming no bar, or a bar with
// itself, are left out, as are repeated links.
GanttChartData ParseGanttChartLines(const QStringList& lines);
// What makes lines no Gantt data, as "riga N: ..." (empty when they are): no title line, a
// control character, a number missing or not an integer (a file cut short), a date that is
// no real day, a link naming no phase or a phase with itself.
QString GanttChartLinesFault(const QStringList& lines);
// Reads "DGrafico.Tmp" (or a copy); false (data empty) when it cannot be opened.
bool ReadGanttChartData(const QString& path, GanttChartData& data);

// --- ".dac" copies -------------------------------------------------------------------------------

// "Salva" of the Gantt window: asks a name (extension "dac"), asks before overwriting, copies
// "DGrafico.Tmp" to it.
bool SaveGanttChartData();
// "Apri": asks a ".dac" and copies it over "DGrafico.Tmp" (the chart is then read again); a
// copy that is no Gantt data (GanttChartLinesFault) is refused with a message.
bool OpenGanttChartData();

// The Gantt window behind ShowGanttChart (installed by the program).
using GanttChartViewer = std::function<void()>;
void SetGanttChartViewer(GanttChartViewer viewer);
// Opens the Gantt window on "DGrafico.Tmp", modally.
void ShowGanttChart();

}  // namespace quib
