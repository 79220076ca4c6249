// The work schedule file (".CrP"): read by the program's reader, its phases shifted and
// recalculated as the schedule window would, then written by its writer and read again.
// Whatever the input, a file that was read and saved must read back whole, and once written
// again it must keep its bytes.
//
// Input: a selector byte (bit 0: the thousands separator is a blank; bit 1: recalculate
// chaining rows, else along the links; bit 2: shift the starts back by working days first;
// bit 3: link all phases first; top bit: the answer to questions), then the file's bytes.
#include "fuzz_support.h"

#include "core/dates.h"
#include "core/documents.h"
#include "core/line_file.h"
#include "core/settings.h"
#include "estimating/schedule.h"
#include "estimating/schedule_file.h"
#include "estimating/schedule_phases.h"

#include <cstdlib>

namespace quib::fuzz {

namespace {

QString SchedulePath() { return DataPath(QStringLiteral("Lavoro.CrP")); }

void SetPhase(int row, const QString& number, const QString& description, const QString& start,
              const QString& hours) {
    TextGrid& g = Schedule.Phases;
    g.setCell(row, PhaseNumberColumn, number);
    g.setCell(row, PhaseDescriptionColumn, description);
    g.setCell(row, PhaseStartColumn, start);
    g.setCell(row, PhaseEndColumn, start);
    g.setCell(row, PhaseHoursColumn, hours);
    g.setCell(row, PhaseWorkersColumn, QStringLiteral("2"));
    g.setCell(row, PhaseHoursPerDayColumn, QStringLiteral("8"));
}

}  // namespace

void PrepareTarget() {
    TodayDay = 11;
    TodayMonth = 6;
    TodayYear = 2024;
}

void FuzzOneInput(const QByteArray& input) {
    const Selected in = Select(input);
    Settings.BlankThousandsSep = (in.selector & 1) != 0;
    SetDialogAnswerYes((in.selector & 128) != 0);
    ClearDataFolder();
    ScheduleFile = SchedulePath();
    WriteBytes(ScheduleFile, in.rest);
    if (LoadScheduleFile() != ScheduleLoadResult::Loaded) return;

    if (in.selector & 8) LinkAllPhases();
    if (in.selector & 4) {
        ShiftRequest shift;
        shift.days = -3;
        shift.workingDays = true;
        shift.recalculate = false;
        ShiftPhaseStarts(shift);
    }
    const bool chainRows = (in.selector & 2) != 0;
    RecalculatePhases(true, 0, 0, chainRows, !chainRows, false);
    SortPhaseRows(PhaseAmountColumn, false);

    // A table value or note that is the end marker is refused, not written.
    if (!SaveScheduleFile()) return;
    // The file reads back whole; written again (values now trimmed, so a link may now name its
    // phase) it is stable from then on.
    QByteArray written = ReadBytes(ScheduleFile);
    for (int round = 0; round < 2; ++round) {
        WorkScheduleData again;
        bool badNumber = false;
        if (ReadScheduleLines(SplitLines(written), again, badNumber) != ScheduleReadStatus::Read) std::abort();
        const QByteArray rewritten = JoinLines(ScheduleFileLines(again));
        if (round == 1 && rewritten != written) std::abort();
        written = rewritten;
    }
}

QList<QByteArray> WriteSeeds() {
    PrepareTarget();
    ClearDataFolder();
    ScheduleFile = SchedulePath();
    QList<QByteArray> seeds;

    ResetSchedule();
    SaveScheduleFile();
    const QByteArray fresh = ReadBytes(ScheduleFile);
    seeds << WithSelector(0, fresh);

    SetPhase(2, QStringLiteral("02"), QStringLiteral("Opere in c.a. – getti"), QStringLiteral("Lun 17/06/2024"),
             QStringLiteral("48"));
    SetPhase(3, QStringLiteral("01"), QStringLiteral("Scavi è più"), QStringLiteral("Sab 08/06/2024"),
             QStringLiteral("160,2"));
    SetPhase(5, QStringLiteral("03"), QStringLiteral("Finiture"), QString(), QStringLiteral("16"));
    Schedule.Phases.setCell(3, PhaseAmountColumn, QStringLiteral("10 000,00"));
    Schedule.Phases.setCell(3, PhaseLabourShareColumn, QStringLiteral("40"));
    Schedule.Phases.setCell(3, PhaseHourlyCostColumn, QStringLiteral("25"));
    Schedule.Phases.setCell(2, PhaseExtraDaysColumn, QStringLiteral("2"));
    Schedule.Phases.setCell(2, PhaseExtraReasonColumn, QStringLiteral("Collaudo"));
    for (int m = 0; m < 12; ++m) Schedule.BadWeather.setCell(m, 1, QString::number((m * 5) % 7));
    Schedule.Links.setCell(1, LinkPredecessorColumn, QStringLiteral("01"));
    Schedule.Links.setCell(1, LinkSuccessorColumn, QStringLiteral("02"));
    Schedule.Links.setCell(2, LinkPredecessorColumn, QStringLiteral("02"));
    Schedule.Links.setCell(2, LinkSuccessorColumn, QStringLiteral("03"));
    Schedule.Notes = {QStringLiteral("Prima nota"), QStringLiteral("  seconda  ")};
    Schedule.CarriedText = QStringLiteral("riservato");
    SaveScheduleFile();
    const QByteArray full = ReadBytes(ScheduleFile);
    for (std::uint8_t how : {0, 1, 2, 4, 8, 14, 130}) seeds << WithSelector(how, full);
    // Cut inside the phases, and a damaged count.
    seeds << WithSelector(0, full.left(full.size() / 3));
    QStringList lines = SplitLines(full);
    lines[1] = QStringLiteral("2000000000");
    seeds << WithSelector(2, JoinLines(lines));
    return seeds;
}

}  // namespace quib::fuzz
