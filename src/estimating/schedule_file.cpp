#include "estimating/schedule_file.h"

#include "core/busy_cursor.h"
#include "core/dialogs.h"
#include "core/documents.h"
#include "core/file_dialogs.h"
#include "core/file_stamp.h"
#include "core/line_file.h"
#include "core/paths.h"
#include "core/rounding.h"
#include "core/safe_save.h"
#include "core/text.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <vector>

namespace quib {

namespace {

// The schedule as the question about a file changed by another program names it.
constexpr DocumentNoun ScheduleDocumentNoun{"Il cronoprogramma"};

// The file that exists but could not be read: the schedule in memory is not its content,
// so it must not be written over it.
QString UnreadablePath;

QString Flag(bool on) { return QString::fromLatin1(on ? "1" : "0"); }

void AddBlockEnd(QStringList& lines) {
    for (int i = 0; i < ScheduleMarkerZeros; ++i) lines << QStringLiteral("0");
    lines << QString::fromLatin1(ScheduleEndMarker);
}

// Reads one line after another; past the end every line is empty.
class ScheduleReader {
public:
    explicit ScheduleReader(const QStringList& lines) : lines_(lines) {}
    QString next() { return pos_ < lines_.size() ? lines_.at(pos_++) : QString(); }
    int number(bool& bad) { return NumberLineToInt(next(), bad); }
    // Up to and including the next end marker, or to the end of the file.
    void skipToMarker() {
        while (pos_ < lines_.size())
            if (lines_.at(pos_++) == QLatin1String(ScheduleEndMarker)) return;
    }
    // Lines from the reading position to the next end marker (or to the end of the file),
    // for each of the next count blocks.
    std::vector<qint64> blockSizes(int count) const {
        std::vector<qint64> sizes;
        qsizetype at = pos_;
        for (int k = 0; k < count; ++k) {
            const qsizetype start = at;
            while (at < lines_.size() && lines_.at(at) != QLatin1String(ScheduleEndMarker)) ++at;
            sizes.push_back(at - start);
            if (at < lines_.size()) ++at;
        }
        return sizes;
    }
    bool atEnd() const { return pos_ >= lines_.size(); }

private:
    const QStringList& lines_;
    qsizetype pos_ = 0;
};

// Rows of values as the header counts them must lie within their block: a count that asks for
// more is damage (and would let a damaged number grow a table without bound). Rows without
// values still count a line each.
bool FitsInBlock(qint64 blockLines, qint64 rows, qint64 valuesPerRow) {
    if (rows <= 0) return true;
    if (rows > blockLines) return false;
    return std::max<qint64>(valuesPerRow, 1) <= blockLines / rows;
}

// Reads rows first to last, valuesPerRow lines each, into the columns firstColumn on; a value
// beyond the grid's columns (or in a row beyond maxRows) is read and dropped.
void ReadRows(ScheduleReader& in, TextGrid& grid, int firstRow, int lastRow, int firstColumn, int valuesPerRow,
              int maxRows) {
    for (int r = firstRow; r <= lastRow; ++r)
        for (int i = 0; i < valuesPerRow; ++i) {
            const QString value = in.next();
            const int c = firstColumn + i;
            if (r < maxRows && c < grid.columnCount()) grid.setCell(r, c, value);
        }
}

int Modulo3(int value) { return ((value % 3) + 3) % 3; }

// The rows the file holds: the phases to the last one, the link and holiday rows to the last
// filled one but at least as many as a new schedule has.
struct WrittenRows {
    int lastPhase = 0;
    int links = 0;
    int holidays = 0;
};
WrittenRows RowsWritten(const WorkScheduleData& s) {
    return {LastPhaseRow(s), std::max(LastLinkRow(s), MinimumLinkRowsWritten),
            std::max(LastHolidayRow(s), MinimumHolidayRowsWritten)};
}

}  // namespace

void ResetScheduleState() {
    InitScheduleData(Schedule);
    UnreadablePath.clear();
}

QString ScheduleNotesMarkerMessage() {
    return QStringLiteral("Le note non possono contenere la riga \"%1\": modificarla prima di salvare")
        .arg(QString::fromLatin1(ScheduleEndMarker));
}

QString ScheduleTableMarkerMessage() {
    return QStringLiteral("Le tabelle del cronoprogramma non possono contenere il testo \"%1\": "
                          "modificarlo prima di salvare")
        .arg(QString::fromLatin1(ScheduleEndMarker));
}

QString ScheduleMarkerProblem(const WorkScheduleData& s) {
    const QLatin1String marker(ScheduleEndMarker);
    for (const QString& note : s.Notes)
        if (SingleLine(note) == marker) return ScheduleNotesMarkerMessage();
    // Every value line the file would hold, empty rows written to make up the minimum counts
    // included: a marker among them would end its block early when read.
    const WrittenRows rows = RowsWritten(s);
    auto holds = [&](const TextGrid& grid, int firstRow, int lastRow, int firstColumn, int columns) {
        for (int r = firstRow; r <= lastRow; ++r)
            for (int c = firstColumn; c < firstColumn + columns; ++c)
                if (CleanText(grid.cell(r, c)) == marker) return true;
        return false;
    };
    if (holds(s.Phases, FirstPhaseRow, rows.lastPhase, 0, PhaseColumnCount) ||
        holds(s.BadWeather, 0, BadWeatherRowCount - 1, 1, 1) || holds(s.Links, 1, rows.links, 0, LinkColumnCount) ||
        holds(s.Holidays, 1, rows.holidays, 0, HolidayColumnCount))
        return ScheduleTableMarkerMessage();
    return QString();
}

QStringList ScheduleFileLines(const WorkScheduleData& s) {
    const WrittenRows rows = RowsWritten(s);
    const int lastPhase = rows.lastPhase;
    const int linkRows = rows.links;
    const int holidayRows = rows.holidays;
    QStringList lines;
    lines.reserve(21 + 5 * (ScheduleMarkerZeros + 1) + (lastPhase - 1) * PhaseColumnCount + 12 +
                  linkRows * LinkColumnCount + holidayRows * HolidayColumnCount + s.Notes.size() + 1);
    lines << QString::fromLatin1(ScheduleVersionLine) << QString::number(lastPhase)
          << QString::number(PhaseColumnCount - 1) << QString::number(BadWeatherColumnCount - 1)
          << QString::number(BadWeatherRowCount - 1) << QString::number(linkRows) << QString::number(LinkColumnCount - 1)
          << CleanText(s.CarriedText) << QString::number(s.WorksStart.day) << QString::number(s.WorksStart.month)
          << QString::number(s.WorksStart.year) << QString::number(s.DescriptionLevel)
          << QString::number(s.GanttLabel) << QString::number(s.MaxLabelLength) << Flag(s.AutoCompute)
          << Flag(s.BadWeatherDaysOn) << CleanText(s.GanttTitle) << Flag(s.HolidaysActive) << Flag(s.LinksActive)
          << QString::number(holidayRows) << QString::number(HolidayColumnCount - 1);
    AddBlockEnd(lines);
    for (int r = FirstPhaseRow; r <= lastPhase; ++r)
        for (int c = 0; c < PhaseColumnCount; ++c) lines << CleanText(s.Phases.cell(r, c));
    AddBlockEnd(lines);
    for (int r = 0; r < BadWeatherRowCount; ++r) lines << CleanText(s.BadWeather.cell(r, 1));
    AddBlockEnd(lines);
    for (int r = 1; r <= linkRows; ++r)
        for (int c = 0; c < LinkColumnCount; ++c) lines << CleanText(s.Links.cell(r, c));
    AddBlockEnd(lines);
    for (int r = 1; r <= holidayRows; ++r)
        for (int c = 0; c < HolidayColumnCount; ++c) lines << CleanText(s.Holidays.cell(r, c));
    AddBlockEnd(lines);
    for (const QString& note : s.Notes) lines << SingleLine(note);
    lines << QString::fromLatin1(ScheduleEndMarker);
    return lines;
}

ScheduleReadStatus ReadScheduleLines(const QStringList& lines, WorkScheduleData& s, bool& badNumber) {
    InitScheduleData(s);
    ScheduleReader in(lines);
    in.next();  // the version line
    // Counts in 64 bits: a damaged count plus one must not wrap.
    const qint64 lastPhase = in.number(badNumber);
    const qint64 phaseValues = qint64(in.number(badNumber)) + 1;
    const qint64 badWeatherValues = in.number(badNumber);
    const qint64 badWeatherRows = qint64(in.number(badNumber)) + 1;
    const qint64 linkRows = in.number(badNumber);
    const qint64 linkValues = qint64(in.number(badNumber)) + 1;
    s.CarriedText = in.next();
    const int day = in.number(badNumber);
    const int month = in.number(badNumber);
    const int year = in.number(badNumber);
    const QDate start = DateToDateTime(day, month, year);
    s.WorksStart = {start.day(), start.month(), start.year()};
    s.DescriptionLevel = Modulo3(in.number(badNumber));
    s.GanttLabel = Modulo3(in.number(badNumber));
    s.MaxLabelLength = in.number(badNumber);
    s.AutoCompute = in.number(badNumber) > 0;
    s.BadWeatherDaysOn = in.number(badNumber) > 0;
    s.GanttTitle = in.next();
    s.HolidaysActive = in.number(badNumber) > 0;
    s.LinksActive = in.number(badNumber) > 0;
    const qint64 holidayRows = in.number(badNumber);
    const qint64 holidayValues = qint64(in.number(badNumber)) + 1;
    in.skipToMarker();
    // A count below zero reads no rows: said as a bad number rather than dropped in silence.
    if (lastPhase < FirstPhaseRow - 1 || phaseValues < 0 || badWeatherValues < 0 || badWeatherRows < 0 ||
        linkRows < 0 || linkValues < 0 || holidayRows < 0 || holidayValues < 0)
        badNumber = true;

    // Every count against the lines of its block, before any table grows.
    const std::vector<qint64> blocks = in.blockSizes(4);
    if (!FitsInBlock(blocks[0], lastPhase - (FirstPhaseRow - 1), phaseValues) ||
        !FitsInBlock(blocks[1], badWeatherRows, badWeatherValues) || !FitsInBlock(blocks[2], linkRows, linkValues) ||
        !FitsInBlock(blocks[3], holidayRows, holidayValues)) {
        InitScheduleData(s);
        return ScheduleReadStatus::Damaged;
    }

    // Past the check every count is below the number of lines.
    if (s.Phases.rowCount() < lastPhase + 60) s.Phases.setRowCount(int(lastPhase) + 60);
    ClearPhaseTable(s);
    ReadRows(in, s.Phases, FirstPhaseRow, int(lastPhase), 0, int(phaseValues), s.Phases.rowCount());
    NumberPhaseRows(s);
    in.skipToMarker();

    // Twelve months, whatever the file says: further rows are read and dropped.
    ReadRows(in, s.BadWeather, 0, int(badWeatherRows) - 1, 1, int(badWeatherValues), BadWeatherRowCount);
    in.skipToMarker();

    if (s.Links.rowCount() < linkRows + 30) s.Links.setRowCount(int(linkRows) + 30);
    ClearLinkTable(s);
    ReadRows(in, s.Links, 1, int(linkRows), 0, int(linkValues), s.Links.rowCount());
    in.skipToMarker();

    if (s.Holidays.rowCount() < holidayRows + 30) s.Holidays.setRowCount(int(holidayRows) + 30);
    ClearHolidayTable(s);
    ReadRows(in, s.Holidays, 1, int(holidayRows), 0, int(holidayValues), s.Holidays.rowCount());
    // The holiday numbers and the phase names of the links are the program's own, never typed:
    // they are made again rather than taken from the file, so that nothing the user cannot
    // edit can stop a save.
    for (int r = 1; r < s.Holidays.rowCount(); ++r) s.Holidays.setCell(r, HolidayNumberColumn, QString::number(r));
    for (int r = 1; r < s.Links.rowCount(); ++r) {
        if (NotBlank(s.Links.cell(r, LinkPredecessorColumn)) || NotBlank(s.Links.cell(r, LinkSuccessorColumn))) {
            RefreshLinkNames(s, r);
        } else {
            s.Links.setCell(r, LinkPredecessorNameColumn, QString());
            s.Links.setCell(r, LinkSuccessorNameColumn, QString());
        }
    }
    in.skipToMarker();

    while (!in.atEnd()) {
        const QString line = in.next();
        if (line == QLatin1String(ScheduleEndMarker)) break;
        s.Notes << line;
    }
    return ScheduleReadStatus::Read;
}

ScheduleLoadResult LoadScheduleFile() {
    const QString path = ResolveExistingPath(ScheduleFile);
    if (IsBlank(ScheduleFile) || !QFileInfo::exists(path)) {
        if (UnreadablePath == path) UnreadablePath.clear();
        return ScheduleLoadResult::Missing;
    }
    // What is read now is what a later save of the schedule may replace without asking.
    RememberFileStamp(path);
    QStringList lines;
    QString reason;
    bool whole = false;
    {
        BusyCursor busy;
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) whole = ReadLinesFrom(file, lines, &reason);
        else
            reason = file.errorString();
    }
    if (!whole) {
        UnreadablePath = path;
        ErrorBox(QStringLiteral("Impossibile leggere il file ") + path + QLatin1Char('\n') + reason);
        return ScheduleLoadResult::Unreadable;
    }

    WorkScheduleData read;
    bool badNumber = false;
    if (ReadScheduleLines(lines, read, badNumber) == ScheduleReadStatus::Damaged) {
        UnreadablePath = path;
        ErrorBox(QStringLiteral("File danneggiato [") + path + QStringLiteral("]\nIl cronoprogramma non è stato aperto"));
        return ScheduleLoadResult::Unreadable;
    }
    if (UnreadablePath == path) UnreadablePath.clear();
    read.ScheduleModified = Schedule.ScheduleModified;
    Schedule = std::move(read);
    if (RefreshScheduleCalendar(Schedule)) badNumber = true;
    ReportBadNumber(badNumber, QString());
    return ScheduleLoadResult::Loaded;
}

bool SaveScheduleFile() {
    if (IsBlank(ScheduleFile)) return false;
    const QString markerProblem = ScheduleMarkerProblem(Schedule);
    if (!markerProblem.isEmpty()) {
        ErrorBox(markerProblem);
        return false;
    }
    const QString path = ResolveExistingPath(ScheduleFile);
    if (!UnreadablePath.isEmpty() && path == UnreadablePath) {
        ErrorBox(QStringLiteral("Il file ") + path +
                 QStringLiteral(" non è stato letto per intero: salvataggio annullato"));
        return false;
    }
    // Another program (a second copy of this one) may have saved the schedule since it was
    // read: asked before the phases are sorted, so that "No" leaves the window as it is.
    if (!ConfirmSaveOverChangedFile(path, ScheduleDocumentNoun)) return false;
    SortPhaseRows(Schedule, PhaseStartColumn, true);
    NumberPhaseRows(Schedule);
    RefreshScheduleCalendar(Schedule);
    QString error;
    bool saved = false;
    {
        BusyCursor busy;
        saved = WriteFileWithBackup(path, JoinLines(ScheduleFileLines(Schedule)), ResolveExistingPath(BackupName(path)),
                                    &error);
    }
    if (!saved) {
        ErrorBox(QStringLiteral("Impossibile salvare il file ") + path + QLatin1Char('\n') + error);
        return false;
    }
    RememberFileStamp(path);
    Schedule.ScheduleModified = false;
    return true;
}

bool AskSaveSchedule() {
    if (!Schedule.ScheduleModified) return true;
    switch (AskQuestion(QStringLiteral("Cronoprogramma"), QStringLiteral("Salvare le modifiche"), false, true)) {
    case AnswerYes: return SaveScheduleFile();
    case AnswerNo: return true;
    default: return false;
    }
}

bool AskOpenSchedule(bool askSaveFirst) {
    if (askSaveFirst && !AskSaveSchedule()) return false;
    FileDialogRequest request;
    request.title = QStringLiteral("Cronoprogramma da aprire");
    request.filter = QStringLiteral("Cronoprogrammi|*.CrP");
    request.fileName = SafeDialogFileName(ScheduleFile);
    request.startFolder = FolderOfFile(ScheduleFile);
    request.allowNewFile = true;
    const QString chosen = ChooseOpenFileIn(request, FolderOfFile(ScheduleFile));
    if (chosen.isEmpty()) return false;
    ScheduleFile = ChangeExt(chosen, QString::fromLatin1(ScheduleFileExt));
    return true;
}

bool EnsureScheduleChosen() {
    // A first run names every document of the example by its bare name: the schedule is the
    // ".CrP" of that name.
    if (NotBlank(ScheduleFile) && !QFileInfo(ResolveExistingPath(ScheduleFile)).isFile()) {
        const QString withExt = ChangeExt(ScheduleFile, QString::fromLatin1(ScheduleFileExt));
        if (QFileInfo(ResolveExistingPath(withExt)).isFile()) ScheduleFile = withExt;
    }
    if (NotBlank(ScheduleFile) && QFileInfo(ResolveExistingPath(ScheduleFile)).isFile()) return true;
    return AskOpenSchedule(false);
}

}  // namespace quib
