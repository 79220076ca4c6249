// The schedule row clipboard ("AppCrono.tmp"), which another copy of the program may have
// written: pasted into a schedule at a row picked by the input, then the schedule is saved and
// read back. Every clipboard row must land, the rows above the paste must stay, and the saved
// file must read back whole.
//
// Input: a selector byte (bits 0-2: the paste row less 2; bit 3: copy the schedule's own rows
// after the input first; top bit: the answer to "Confermi riscrittura riga"), then the
// clipboard's bytes.
#include "fuzz_support.h"

#include "core/dates.h"
#include "core/documents.h"
#include "core/line_file.h"
#include "estimating/schedule.h"
#include "estimating/schedule_editing.h"
#include "estimating/schedule_file.h"

#include <cstdlib>

namespace quib::fuzz {

namespace {

void SetPhase(int row, const QString& number, const QString& description, const QString& start) {
    TextGrid& g = Schedule.Phases;
    g.setCell(row, PhaseNumberColumn, number);
    g.setCell(row, PhaseDescriptionColumn, description);
    g.setCell(row, PhaseStartColumn, start);
    g.setCell(row, PhaseEndColumn, start);
    g.setCell(row, PhaseHoursColumn, QStringLiteral("16"));
    g.setCell(row, PhaseHoursPerDayColumn, QStringLiteral("8"));
}

void TwoPhases() {
    ResetSchedule();
    SetPhase(2, QStringLiteral("01"), QStringLiteral("Scavi"), QStringLiteral("Lun 03/06/2024"));
    SetPhase(3, QStringLiteral("02"), QStringLiteral("Murature è più"), QStringLiteral("Mar 04/06/2024"));
}

}  // namespace

void PrepareTarget() {
    TodayDay = 11;
    TodayMonth = 6;
    TodayYear = 2024;
}

void FuzzOneInput(const QByteArray& input) {
    const Selected in = Select(input);
    SetDialogAnswerYes((in.selector & 128) != 0);
    ClearDataFolder();
    ScheduleFile = DataPath(QStringLiteral("Lavoro.CrP"));
    TwoPhases();
    WriteBytes(ScheduleClipboardPath(), in.rest);
    if ((in.selector & 8) && !CopyPhasesToClipboard(FirstPhaseRow, FirstPhaseRow + 1, true)) std::abort();

    QStringList lines;
    if (!ReadLineFile(ScheduleClipboardPath(), lines)) return;
    const int row = FirstPhaseRow + (in.selector & 7);
    const QString above = Schedule.Phases.cell(row - 1, PhaseDescriptionColumn);
    const int pasted = PastePhasesFromClipboard(row);
    const qsizetype rows = (lines.size() + ClipboardLinesPerPhase - 1) / ClipboardLinesPerPhase;
    if (pasted != 0 && pasted != rows) std::abort();
    if (pasted > 0 && Schedule.Phases.rowCount() < row + pasted) std::abort();
    if (Schedule.Phases.cell(row - 1, PhaseDescriptionColumn) != above) std::abort();

    // A pasted value that is the file's end marker is refused, not written.
    if (!SaveScheduleFile()) return;
    WorkScheduleData again;
    bool badNumber = false;
    if (ReadScheduleLines(SplitLines(ReadBytes(ScheduleFile)), again, badNumber) != ScheduleReadStatus::Read)
        std::abort();
}

QList<QByteArray> WriteSeeds() {
    PrepareTarget();
    ClearDataFolder();
    QList<QByteArray> seeds;
    TwoPhases();
    CopyPhasesToClipboard(FirstPhaseRow, FirstPhaseRow + 1, false);
    const QByteArray two = ReadBytes(ScheduleClipboardPath());
    for (std::uint8_t how : {0, 1, 6, 7, 8, 128, 129}) seeds << WithSelector(how, two);
    // A row cut short, and one line only.
    seeds << WithSelector(0, two.left(two.size() * 3 / 4));
    seeds << WithSelector(5, QByteArray("03\r\n"));
    return seeds;
}

}  // namespace quib::fuzz
