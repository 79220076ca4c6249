/*
 * Turns the dated phases of a work schedule into the flat line list of the chart data file, and
 * such a list back into bars and links. Writing sorts the phase table in place, uses its ordinal
 * column for zero-based bar positions while the links are looked up, then renumbers it. Two walks
 * over the same record layout serve the other direction: a lenient one that builds the chart, and
 * a strict one that names the first fault and is handed to the shared copy routines. The chart
 * window itself is reached through one stored callback.
 */
#include "estimating/gantt_chart.h"

#include "core/busy_cursor.h"
#include "core/dates.h"
#include "core/dialogs.h"
#include "core/line_file.h"
#include "core/paths.h"
#include "core/rounding.h"
#include "core/text.h"
#include "estimating/chart_data.h"
#include "estimating/schedule_phases.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace quib {

namespace {

GanttChartViewer GanttViewer;

ChartCopyKind GanttCopies() {
    return ChartCopyKind{QString::fromLatin1(GanttCopyExt), QString::fromLatin1(GanttCopyFilter),
                         QString::fromLatin1(GanttCopyTitle), GanttChartLinesFault};
}

// The phase rows' cells, to tell whether sorting changed what the file stores.
std::vector<QString> PhaseCells(const WorkScheduleData& schedule) {
    std::vector<QString> cells;
    const int last = LastPhaseRow(schedule);
    for (int r = FirstPhaseRow; r <= last; ++r)
        for (int c = PhaseNumberColumn; c < PhaseColumnCount; ++c) cells.push_back(schedule.Phases.cell(r, c));
    return cells;
}

bool IsBlankLine(const QString& line) { return IsBlank(line); }

}  // namespace

QString PhaseChartLabel(const WorkScheduleData& schedule, int row) {
    QString label;
    switch (schedule.GanttLabel) {
    case GanttLabelPhases: label = schedule.Phases.cell(row, PhaseNumberColumn); break;
    case GanttLabelShortDescriptions:
        // A negative maximum counts as 0, because left() would take a negative length as the whole
        // string.
        label = schedule.Phases.cell(row, PhaseDescriptionColumn).left(std::max(schedule.MaxLabelLength, 0)).trimmed();
        break;
    default: label = schedule.Phases.cell(row, PhaseDescriptionColumn); break;
    }
    // The label must fill exactly one line that is not blank: the reader skips blank lines between
    // records, so it would take the start day for the label and read the rest of the record one
    // line off.
    label = SingleLine(label);
    return IsBlank(label) ? QStringLiteral("*") : label;
}

QStringList GanttChartLines(WorkScheduleData& schedule, bool allPhases, int selectionFirst, int selectionLast,
                            bool& badDate) {
    badDate = false;
    // The sort works in place, so the comparison needs a copy taken before it. The flag is only
    // ever raised here; a modification noted earlier stays noted.
    const std::vector<QString> before = PhaseCells(schedule);
    SortPhaseRows(schedule, PhaseStartColumn, true);
    if (PhaseCells(schedule) != before) schedule.ScheduleModified = true;

    BusyCursor busy;
    RefreshScheduleCalendar(schedule);
    // The span is taken after the sort, so the selection bounds pick rows by their sorted
    // positions.
    const PhaseRowSpan span = PhaseRowRange(schedule, allPhases, selectionFirst, selectionLast);
    // With links inactive the count is 0, which skips both the marking of the ordinals and the
    // link records below.
    const int links = schedule.LinksActive ? LastLinkRow(schedule) : 0;
    TextGrid& g = schedule.Phases;
    // Phases not written have no ordinal, so no link reaches them.
    if (links > 0)
        for (int r = FirstPhaseRow; r < g.rowCount(); ++r) g.setCell(r, PhaseOrdinalColumn, QStringLiteral("-1"));

    QStringList lines;
    lines << SingleLine(schedule.GanttTitle);
    int ordinal = 0;
    for (int r = span.first; r <= span.last; ++r) {
        const QString startText = g.cell(r, PhaseStartColumn);
        const QString endText = g.cell(r, PhaseEndColumn);
        // A phase without dates takes no ordinal, so ordinals stay equal to bar positions in the
        // file: of three rows with the middle one undated, the outer two get 0 and 1.
        if (IsBlank(startText) && IsBlank(endText)) continue;
        DateParts start = ParseDate(startText);
        // Today stands as the end when the start does not read; the end text is then not looked
        // at.
        DateParts end = TodayParts();
        if (DateToText(start).isEmpty()) {
            badDate = true;
        } else {
            end = ParseDate(endText);
            if (DateToText(end).isEmpty()) badDate = true;
        }
        lines << PhaseChartLabel(schedule, r);
        for (int v : {start.day, start.month, start.year, end.day, end.month, end.year}) lines << QString::number(v);
        // The zero-based position goes into the table because the link loop below finds its phases
        // through this column.
        g.setCell(r, PhaseOrdinalColumn, IntToText2(ordinal));
        ++ordinal;
    }
    for (int l = 1; l <= links; ++l) {
        int from = -1;
        int to = -1;
        // A link is left out when either end has no ordinal among the written phases, for example
        // when the selection covers only one of them.
        if (!FindGanttOrdinal(schedule, schedule.Links.cell(l, LinkPredecessorColumn), from)) continue;
        if (!FindGanttOrdinal(schedule, schedule.Links.cell(l, LinkSuccessorColumn), to)) continue;
        if (from == to) continue;
        lines << QString::fromLatin1(GanttLinkMarker) << QString::number(from) << QString::number(to);
    }
    // Must stay after the link loop: it replaces the temporary zero-based ordinals that the
    // lookups rely on.
    NumberPhaseRows(schedule);
    return lines;
}

bool WriteGanttChartData(WorkScheduleData& schedule, bool allPhases, int selectionFirst, int selectionLast) {
    bool badDate = false;
    const QStringList lines = GanttChartLines(schedule, allPhases, selectionFirst, selectionLast, badDate);
    const QString path = ChartDataPath();
    const bool written = WriteLineFile(path, lines);
    if (!written) ErrorBox(QStringLiteral("Impossibile scrivere il file ") + path);
    // The unreadable date is reported apart from the result, which tells only whether the file was
    // written.
    ReportBadNumber(badDate, QString());
    return written;
}

GanttChartData ParseGanttChartLines(const QStringList& lines) {
    GanttChartData data;
    if (lines.isEmpty()) return data;
    data.Title = lines.first();
    qsizetype i = 1;
    // Moves on one line even when that line is missing or unreadable, so a record takes its fixed
    // number of lines whatever they hold. A file that ends after a start day and month gives 0 for
    // the year and for all three end numbers.
    auto nextInt = [&]() {
        const QString text = i < lines.size() ? lines.at(i).trimmed() : QString();
        ++i;
        bool ok = false;
        const int value = text.toInt(&ok);
        return ok ? value : 0;
    };
    std::vector<std::pair<int, int>> links;
    // Each pass takes one whole record: a marker with two numbers, or a label with six. Blank
    // lines are skipped only here; inside a record a blank line is a number that reads as 0.
    for (;;) {
        while (i < lines.size() && IsBlankLine(lines.at(i))) ++i;
        if (i >= lines.size()) break;
        const QString line = lines.at(i++);
        if (line.trimmed() == QLatin1String(GanttLinkMarker)) {
            const int from = nextInt();
            const int to = nextInt();
            links.emplace_back(from, to);
            continue;
        }
        GanttBar bar;
        bar.Label = line;
        int v[6];
        for (int& x : v) x = nextInt();
        bar.Start = DateToDateTime(v[0], v[1], v[2]);
        bar.End = DateToDateTime(v[3], v[4], v[5]);
        data.Bars.append(bar);
    }
    // A link is drawn once it names two bars, whenever it came in the file.
    for (const auto& [from, to] : links) {
        // Ordinals are bar indexes, so with three bars 0 to 2 are accepted and a link to 3 is
        // dropped.
        if (from < 0 || to < 0 || from >= data.Bars.size() || to >= data.Bars.size() || from == to) continue;
        const GanttLink link{from, to};
        if (!data.Links.contains(link)) data.Links.append(link);
    }
    return data;
}

// Stops at the first fault and gives its line counted from 1. It must step through records exactly
// as ParseGanttChartLines does, or it would judge a line as something other than what the reader
// makes of it.
QString GanttChartLinesFault(const QStringList& lines) {
    const auto at = [](qsizetype i, const QString& what) {
        return QStringLiteral("riga %1: ").arg(i + 1) + what;
    };
    const auto hasControl = [](const QString& line) {
        return std::any_of(line.cbegin(), line.cend(), [](QChar c) { return c.unicode() < 32 && c != QLatin1Char('\t'); });
    };
    // A blank title is the user's own (the schedule's "Titolo" left empty): only a file with
    // no line at all lacks it.
    if (lines.isEmpty()) return at(0, QStringLiteral("manca il titolo"));
    if (hasControl(lines.first())) return at(0, QStringLiteral("caratteri non validi"));
    qsizetype i = 1;
    // Leaves the position alone, so that on failure the caller can still name the faulty line; the
    // caller steps on after a success. Only digits with an optional leading minus pass, so "+5" is
    // refused although toInt would take it, and toInt then refuses values too large for an int.
    const auto number = [&](int& value) {
        const QString text = i < lines.size() ? lines.at(i).trimmed() : QString();
        bool ok = !text.isEmpty();
        for (qsizetype k = 0; ok && k < text.size(); ++k)
            ok = text.at(k).isDigit() || (k == 0 && text.at(k) == QLatin1Char('-') && text.size() > 1);
        value = ok ? text.toInt(&ok) : 0;
        return ok;
    };
    int bars = 0;
    // Links may come before the phases they name (the reader takes them so): checked at the end.
    std::vector<std::pair<qsizetype, std::pair<int, int>>> links;
    for (;;) {
        while (i < lines.size() && IsBlankLine(lines.at(i))) ++i;
        if (i >= lines.size()) break;
        const QString line = lines.at(i);
        if (hasControl(line)) return at(i, QStringLiteral("caratteri non validi"));
        ++i;
        if (line.trimmed() == QLatin1String(GanttLinkMarker)) {
            int ends[2] = {0, 0};
            for (int& end : ends) {
                if (!number(end)) return at(i, QStringLiteral("manca il numero di una fase del legame"));
                ++i;
            }
            links.push_back({i - 1, {ends[0], ends[1]}});
            continue;
        }
        int v[6];
        for (int k = 0; k < 6; ++k) {
            if (!number(v[k])) return at(i, QStringLiteral("manca una data della fase \"") + line.trimmed() + QLatin1Char('"'));
            ++i;
            // The date is complete at k = 2 and k = 5, when the three latest values are day, month
            // and year. The position has already moved on, so the fault is placed one back, on the
            // year's line.
            if (k % 3 == 2 && (v[k] < 1 || DateToText(v[k - 2], v[k - 1], v[k]).isEmpty()))
                return at(i - 1, QStringLiteral("data non valida della fase \"") + line.trimmed() + QLatin1Char('"'));
        }
        ++bars;
    }
    for (const auto& [line, ends] : links)
        if (ends.first < 0 || ends.second < 0 || ends.first >= bars || ends.second >= bars || ends.first == ends.second)
            return at(line, QStringLiteral("legame tra fasi inesistenti"));
    return QString();
}

bool ReadGanttChartData(const QString& path, GanttChartData& data) {
    data = GanttChartData();
    QStringList lines;
    if (!ReadLineFile(ResolveExistingPath(path), lines)) return false;
    data = ParseGanttChartLines(lines);
    return true;
}

bool SaveGanttChartData() { return SaveChartData(ProgramFolder, GanttCopies()); }

bool OpenGanttChartData() { return OpenChartData(ProgramFolder, GanttCopies()); }

void SetGanttChartViewer(GanttChartViewer viewer) { GanttViewer = std::move(viewer); }

void ShowGanttChart() {
    // Without an installed viewer the call does nothing.
    if (GanttViewer) GanttViewer();
}

}  // namespace quib
