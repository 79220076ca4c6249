#pragma once
// The work schedule file (".CrP", ScheduleFile with its extension): text in the code page
// with CR LF, one value per line. Texts are cleaned of control characters, integers plain
// digits, flags "1" / "0".
//
//   1       "VersCronoP_6.07_2003" (not checked when read)
//   2       the grid row of the last phase (1: no phase)
//   3       values per phase row - 1 (16)
//   4, 5    bad-weather columns - 1 (1), rows - 1 (11)
//   6, 7    link rows written (at least 9), link columns - 1 (3)
//   8       a text carried unchanged
//   9-11    works start day, month, year
//   12-14   phase description level, Gantt label choice, maximum label length
//   15, 16  automatic computation, bad-weather days
//   17      Gantt title
//   18, 19  holidays active, links active
//   20, 21  holiday rows written (at least 50), holiday columns - 1 (2)
//   then 30 lines "0" and "##FineDatiCronoP##", and four blocks each closed the same way:
//   the phase rows 2 to line 2 (line 3 + 1 values each), the bad-weather days of January to
//   December, the link rows 1 to line 6 (line 7 + 1 values each), the holiday rows 1 to
//   line 20 (line 21 + 1 values each); last the note lines as typed and "##FineDatiCronoP##".
//
// The reader skips every block to its closing marker, so a file with more values per row
// than the tables have keeps its rows aligned (the surplus is dropped). A count of the header
// that asks for more lines than its block holds makes the file damaged: it is not read.
#include "estimating/schedule.h"

#include <QString>
#include <QStringList>

namespace quib {

inline constexpr char ScheduleFileExt[] = "CrP";
inline constexpr char ScheduleVersionLine[] = "VersCronoP_6.07_2003";
inline constexpr char ScheduleEndMarker[] = "##FineDatiCronoP##";
inline constexpr int ScheduleMarkerZeros = 30;
// Link and holiday rows a file always holds: those of a new schedule.
inline constexpr int MinimumLinkRowsWritten = LinkGridStartRows - 1;
inline constexpr int MinimumHolidayRowsWritten = HolidayGridStartRows - 1;

// The lines of the schedule's file, as it stands (no sorting).
QStringList ScheduleFileLines(const WorkScheduleData& schedule);

// What reading the lines of a schedule file found.
enum class ScheduleReadStatus {
    Read,     // the schedule holds what the file says (a file that ends early: what it has)
    Damaged,  // a count of the header asks for more lines than its block holds: nothing read
};
// Reads the lines into the schedule (InitScheduleData first). badNumber is set when a number
// did not read (it counts 0). A damaged file leaves the schedule as a new one would be.
ScheduleReadStatus ReadScheduleLines(const QStringList& lines, WorkScheduleData& schedule, bool& badNumber);

enum class ScheduleLoadResult {
    Loaded,      // the file was read into Schedule
    Missing,     // no such file: the caller starts a new schedule (ResetSchedule)
    Unreadable,  // the file exists but could not be read or is damaged (reported by name):
                 // Schedule is untouched and saving over that file is refused until it reads
};
// Reads ScheduleFile into Schedule. Bad numbers are reported once ("Dati numerici errati")
// after loading. ScheduleModified is not touched.
ScheduleLoadResult LoadScheduleFile();

// Sorts the phases by start date and numbers them, then writes ScheduleFile: the whole file
// goes to a temporary file first, the old one becomes its ".old" backup and the new one takes
// its place. Clears ScheduleModified on success. A failure is reported by file name and leaves
// the old file (and its backup) in place. Refused, with a message, while a note line is the
// end marker (ScheduleMarkerProblem) or while ScheduleFile is a file that could not be read.
bool SaveScheduleFile();

// "Salvare le modifiche" (Si, No, Annulla) while ScheduleModified is set: Si saves at once.
// False for Annulla, or when the save failed (reported; the schedule stays modified).
bool AskSaveSchedule();
// The open dialog "Cronoprogramma da aprire" (asking to save first when told): on a choice,
// ScheduleFile := the chosen name with the extension "CrP" (a file that does not exist is a
// new schedule). True when a file was chosen.
bool AskOpenSchedule(bool askSaveFirst);
// True when ScheduleFile names an existing file, else AskOpenSchedule without the question.
bool EnsureScheduleChosen();

// The schedule back to a new one and the file routines' memory of an unreadable file cleared
// (tests).
void ResetScheduleState();

// The end marker as a note line or a table value would end its block early on reading:
// the message that refuses to save it, empty when there is none.
QString ScheduleMarkerProblem(const WorkScheduleData& schedule);
QString ScheduleNotesMarkerMessage();
QString ScheduleTableMarkerMessage();

}  // namespace quib
