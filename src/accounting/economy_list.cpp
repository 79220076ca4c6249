#include "accounting/economy_list.h"

#include "accounting/personnel_list.h"
#include "accounting/works_data.h"
#include "accounting/works_data_file.h"
#include "core/busy_cursor.h"
#include "core/dates.h"
#include "core/dialogs.h"
#include "core/documents.h"
#include "core/file_stamp.h"
#include "core/last_session.h"
#include "core/line_file.h"
#include "core/paths.h"
#include "core/rounding.h"
#include "core/safe_save.h"
#include "core/settings.h"
#include "core/text.h"

#include <QFileInfo>

#include <algorithm>

namespace quib {

int EconomyListMonth = 0;
int EconomyListYear = 0;
bool EconomyListFirstHalf = true;
QString TimeMaterialsTotal;
QString TimeMaterialsFrom;
QString TimeMaterialsTo;
std::array<QString, EconomyFieldCount> EconomyFieldCaptions;
std::array<QString, EconomyFieldCount> EconomyFieldValues;
EconomyList EconomyListInHand;

namespace {

// The fortnight list as the question about a file changed by another program names it.
constexpr DocumentNoun EconomyListDocumentNoun{"La lista", true};
constexpr int kListReservedLines = 30;
constexpr int kListDayTrailerLines = 6;

bool IsListMarker(const QString& line) { return TrimBlanks(line) == QLatin1String(EconomyListMarker); }

// The lines of a section: up to its marker (dropped) or the end of the file.
QStringList TakeListSection(LineReader& in) {
    QStringList lines;
    while (!in.atEnd()) {
        const QString line = in.next();
        if (IsListMarker(line)) break;
        lines << line;
    }
    return lines;
}

void SkipListSection(LineReader& in) {
    while (!in.atEnd())
        if (IsListMarker(in.next())) break;
}

// Reads a real into value when it reads and lies within 0..24; else notes a bad number and
// leaves value as it was. The program writes "0" for zero: a blank line is damage too.
void ReadListHours(LineReader& in, double& value, bool& bad) {
    bool error = false;
    const QString line = in.next();
    const double read = TextToFloat(line, 17, error);
    if (error || IsBlank(line) || read < 0 || read > 24) {
        bad = true;
        return;
    }
    value = read;
}

// A flag or a small integer of the settings; blank is damage, as above.
int ReadListInteger(LineReader& in, bool& bad) {
    bool error = false;
    const QString line = in.next();
    const int read = NumberLineToInt(line, error);
    if (error || IsBlank(line)) bad = true;
    return read;
}

// The settings after the notes: price column, hours, codes, fields, lunch, flags.
constexpr int kListSettingsLines = 1 + 2 + 18 + 2 * EconomyListFieldCount + 2 + 2;

// The index of the first marker at or after from; -1 when there is none.
qsizetype FindListMarker(const QStringList& lines, qsizetype from) {
    for (qsizetype i = from; i < lines.size(); ++i)
        if (IsListMarker(lines.at(i))) return i;
    return -1;
}

QString FieldFallbackCaption(int i) {
    switch (i) {
    case 0: return QStringLiteral("Ente");
    case 1: return QStringLiteral("Ufficio");
    case 2: return QStringLiteral("Ditta");
    case 3: return QStringLiteral("Lavoro in Economia - Lista N.");
    default: return QString::fromLatin1(EconomyHiddenCaption);
    }
}

void RefreshHalfMonthDates() {
    if (EconomyListMonth < 1 || EconomyListMonth > 12) return;
    const int first = EconomyListFirstHalf ? 1 : 16;
    const int last = EconomyListFirstHalf ? 15 : DaysInMonth(EconomyListMonth, EconomyListYear);
    TimeMaterialsFrom = DateToText(first, EconomyListMonth, EconomyListYear);
    TimeMaterialsTo = DateToText(last, EconomyListMonth, EconomyListYear);
}

}  // namespace

void ResetEconomyListState() {
    EconomyListMonth = 0;
    EconomyListYear = 0;
    EconomyListFirstHalf = true;
    TimeMaterialsTotal.clear();
    TimeMaterialsFrom.clear();
    TimeMaterialsTo.clear();
    EconomyFieldCaptions = {};
    EconomyFieldValues = {};
    EconomyListInHand = EconomyList();
}

void FreeEconomyDayLists() {
    for (QStringList& day : EconomyListInHand.EconomyDayOrders) day.clear();
    EconomyListInHand.Notes.clear();
}

QString EconomyListPathOf(const QString& bookPath, int month, int year, bool firstHalf) {
    return bookPath + BoolToShortStr(firstHalf) + IntTo2Digits(month) + QString::number(year) + QLatin1Char('.') +
           QLatin1String(EconomyListExt);
}

QString GetEconomyListPath() {
    return EconomyListPathOf(BookFile, EconomyListMonth, EconomyListYear, EconomyListFirstHalf);
}

int EconomyDaysInHalf() {
    if (EconomyListFirstHalf) return 15;
    if (EconomyListMonth < 1 || EconomyListMonth > 12) return 16;
    return DaysInMonth(EconomyListMonth, EconomyListYear) - 15;
}

int EconomyDayNumber(int dayIndex) {
    if (dayIndex < 1 || dayIndex > EconomyDayCount || dayIndex > EconomyDaysInHalf()) return 0;
    return EconomyListFirstHalf ? dayIndex : 15 + dayIndex;
}

QString EscapeMarkerLine(const QString& line) {
    const QString trimmed = TrimBlanks(line);
    if (trimmed == QLatin1String(EconomyListMarker) || trimmed == QLatin1String(WorkOrderMarker)) {
        QString escaped = line;
        escaped.remove(escaped.indexOf(QLatin1Char('#')), 1);
        return escaped;
    }
    return line;
}

QStringList EconomyListLines(const EconomyList& list) {
    RefreshHalfMonthDates();
    const QString marker = QString::fromLatin1(EconomyListMarker);
    const QString zero = QStringLiteral("0");
    QStringList lines;
    lines << QString::fromLatin1(EconomyListVersion) << CleanText(TimeMaterialsTotal) << CleanText(TimeMaterialsFrom)
          << CleanText(TimeMaterialsTo);
    for (const QString& total : list.SectionTotals) lines << CleanText(total);
    for (int i = 0; i < kListReservedLines; ++i) lines << zero;
    lines << marker;
    for (const QStringList& day : list.EconomyDayOrders) {
        // The order's lines as they came; only a list marker could cut the file short.
        for (const QString& line : day) lines << (IsListMarker(line) ? EscapeMarkerLine(line) : SingleLine(line));
        lines << marker;
    }
    for (int i = 0; i < kListDayTrailerLines; ++i) lines << zero;
    lines << marker;
    for (const QString& note : list.Notes) lines << EscapeMarkerLine(CleanText(note));
    lines << marker;
    lines << QString::number(PriceColumn) << FormatStoredReal(WorkOrderOrdinaryFrom)
          << FormatStoredReal(WorkOrderOrdinaryTo);
    // A code, caption or value cleaned to a marker would end the list on reading: it is
    // escaped as the notes are.
    const auto setting = [](const QString& text) { return EscapeMarkerLine(CleanText(text)); };
    for (const auto& category : WorkOrderDataTexts)
        for (const QString& code : category) lines << setting(code);
    for (int i = 0; i < EconomyListFieldCount; ++i)
        lines << setting(EconomyFieldCaptions[std::size_t(i)]) << setting(EconomyFieldValues[std::size_t(i)]);
    lines << FormatStoredReal(WorkOrderLunchFrom) << FormatStoredReal(WorkOrderLunchTo)
          << BoolToShortStr(TimeListNetOfOvertime) << BoolToShortStr(TimeListShowStaffNames);
    for (int i = 0; i < kListReservedLines; ++i) lines << zero;
    lines << marker;
    return lines;
}

qsizetype EconomyListEndsShortAt(const QStringList& lines) {
    const qsizetype count = lines.size();
    if (count == 0) return 0;
    qsizetype pos = 1;
    if (lines.at(0) == QLatin1String(EconomyListVersion)) {
        // The totals texts, then the reserved lines up to their marker.
        const qsizetype marker = FindListMarker(lines, std::min<qsizetype>(1 + 7, count));
        if (marker < 0) return count;
        pos = marker + 1;
    }
    // The sixteen days, the six reserved lines and the notes, each closed by its marker.
    for (int section = 0; section < EconomyDayCount + 2; ++section) {
        const qsizetype marker = FindListMarker(lines, pos);
        if (marker < 0) return count;
        pos = marker + 1;
    }
    // The settings are all there, none of them a marker, and the last section is closed.
    const qsizetype early = FindListMarker(lines, pos);
    if (early >= 0 && early < pos + kListSettingsLines) return early + 1;
    if (count < pos + kListSettingsLines) return count;
    if (FindListMarker(lines, pos + kListSettingsLines) < 0) return count;
    return -1;
}

EconomyListReading ReadEconomyListLines(const QStringList& lines, EconomyList& list, bool full) {
    EconomyListReading result;
    result.endsShortAt = EconomyListEndsShortAt(lines);
    // A list cut short would read its settings from lines past the end: it is not read at all.
    if (result.endsShortAt >= 0) return result;
    LineReader in(lines);
    if (in.next() == QLatin1String(EconomyListVersion)) {
        result.versionMatched = true;
        TimeMaterialsTotal = in.next();
        TimeMaterialsFrom = in.next();
        TimeMaterialsTo = in.next();
        for (QString& total : list.SectionTotals) total = in.next();
        SkipListSection(in);
    }
    // After a foreign first line the days start on the second line.
    if (!full) return result;
    bool& bad = result.badNumber;
    for (QStringList& day : list.EconomyDayOrders) day = TakeListSection(in);
    SkipListSection(in);
    list.Notes = TakeListSection(in);

    bool error = false;
    const int column = ReadListInteger(in, error);
    // The price column picks one of an article's three prices.
    if (error || column < 0 || column > 2)
        bad = true;
    else
        PriceColumn = column;
    ReadListHours(in, WorkOrderOrdinaryFrom, bad);
    ReadListHours(in, WorkOrderOrdinaryTo, bad);
    for (auto& category : WorkOrderDataTexts)
        for (QString& code : category) code = in.next();
    for (int i = 0; i < EconomyListFieldCount; ++i) {
        EconomyFieldCaptions[std::size_t(i)] = in.next();
        EconomyFieldValues[std::size_t(i)] = in.next();
    }
    ReadListHours(in, WorkOrderLunchFrom, bad);
    ReadListHours(in, WorkOrderLunchTo, bad);
    error = false;
    const int net = ReadListInteger(in, error);
    if (!error) TimeListNetOfOvertime = net > 0;
    bad = bad || error;
    error = false;
    const int names = ReadListInteger(in, error);
    if (!error) TimeListShowStaffNames = names > 0;
    bad = bad || error;
    SkipListSection(in);
    return result;
}

namespace {

// The list file of the current book for a half month, read whole: false, with the file named
// in an error, when it is there but could not be read to its end or is cut short. Missing,
// it is true with no lines.
bool ReadWholeListFile(const QString& path, QStringList& lines, bool& found) {
    found = false;
    lines.clear();
    if (!QFileInfo(path).isFile()) return true;
    QString error;
    {
        BusyCursor busy;
        found = ReadLineFile(path, lines, &error);
    }
    const QString refused = QStringLiteral(" La lista non è stata aperta.");
    const QString backup = ResolveExistingPath(BackupName(path));
    const QString previous = QFileInfo(backup).isFile()
                                 ? QStringLiteral("\nLa versione precedente è nel file ") + backup + QLatin1Char('.')
                                 : QString();
    if (!error.isEmpty()) {
        ErrorBox(error + QLatin1Char('\n') + refused.mid(1) + previous);
        return false;
    }
    if (!found) return true;
    const qsizetype end = EconomyListEndsShortAt(lines);
    if (end < 0) return true;
    ErrorBox(QStringLiteral("Il file ") + path +
             (end == 0 ? QStringLiteral(" è vuoto.")
                       : QStringLiteral(" è incompleto: termina alla riga ") + QString::number(end) + QLatin1Char('.')) +
             refused + previous);
    return false;
}

}  // namespace

bool EconomyListFileUsable(int month, int year, bool firstHalf) {
    if (IsBlank(BookFile)) return true;
    QStringList lines;
    bool found = false;
    return ReadWholeListFile(ResolveExistingPath(EconomyListPathOf(BookFile, month, year, firstHalf)), lines, found);
}

bool LoadEconomyList(bool full, bool* refused) {
    if (refused) *refused = false;
    bool read = false;
    QString path;
    QStringList lines;
    if (NotBlank(BookFile)) {
        path = ResolveExistingPath(GetEconomyListPath());
        // What is read now is what a later save of the list may replace without asking.
        RememberFileStamp(path);
        // A damaged list changes nothing: neither the list in hand nor the program's values.
        if (!ReadWholeListFile(path, lines, read)) {
            if (refused) *refused = true;
            return false;
        }
    }
    TimeMaterialsTotal.clear();
    TimeMaterialsFrom.clear();
    TimeMaterialsTo.clear();
    for (int i = 0; i < EconomyListFieldCount; ++i) EconomyFieldCaptions[std::size_t(i)].clear();
    bool bad = false;
    if (read) bad = ReadEconomyListLines(lines, EconomyListInHand, full).badNumber;
    ReportBadNumber(bad, QStringLiteral("file ") + path);
    ApplyEconomyFieldDefaults(false);
    return read;
}

QString EconomyListDescription(int month, int year, bool firstHalf) {
    return (firstHalf ? QStringLiteral("Prima") : QStringLiteral("Seconda")) +
           QStringLiteral(" lista relativa alla  quindicina del mese di ") + MonthName(month) +
           QStringLiteral(" del ") + QString::number(year) + QLatin1Char('.');
}

bool SaveEconomyList() {
    if (IsBlank(BookFile)) {
        ErrorBox(QStringLiteral("Nessun Libretto delle Misure aperto: impossibile salvare la ") +
                 EconomyListDescription(EconomyListMonth, EconomyListYear, EconomyListFirstHalf));
        return false;
    }
    const QString path = ResolveExistingPath(GetEconomyListPath());
    // Another program (a second copy of this one) may have saved the list since it was read.
    if (!ConfirmSaveOverChangedFile(path, EconomyListDocumentNoun)) return false;
    QString error;
    bool saved = false;
    {
        BusyCursor busy;
        saved = WriteFileWithBackup(path, JoinLines(EconomyListLines(EconomyListInHand)),
                                    ResolveExistingPath(BackupName(path)), &error);
    }
    if (!saved) {
        ErrorBox(QStringLiteral("Impossibile salvare il file ") + path + QLatin1Char('\n') + error);
        return false;
    }
    RememberFileStamp(path);
    return true;
}

bool SaveEconomyListAndPersonnel() {
    if (!SaveEconomyList()) return false;
    return SavePersonnelList();
}

void ApplyEconomyFieldDefaults(bool withValues) {
    for (int i = 0; i < EconomyListFieldCount; ++i) {
        QString& caption = EconomyFieldCaptions[std::size_t(i)];
        if (IsBlank(caption)) caption = CustomFieldLabels[std::size_t(i)];
        if (IsBlank(caption)) caption = FieldFallbackCaption(i);
    }
    const bool firstThreeBlank =
        IsBlank(EconomyFieldValues[0]) && IsBlank(EconomyFieldValues[1]) && IsBlank(EconomyFieldValues[2]);
    if (!withValues && !firstThreeBlank) return;
    for (int i = 0; i < EconomyListFieldCount; ++i) {
        QString& value = EconomyFieldValues[std::size_t(i)];
        if (IsBlank(value)) value = CustomFieldTexts[std::size_t(i)];
    }
    if (IsBlank(EconomyFieldValues[0])) EconomyFieldValues[0] = Settings.UserHeaderLines[0];
    if (IsBlank(EconomyFieldValues[1])) EconomyFieldValues[1] = Settings.UserHeaderLines[1];
    if (IsBlank(EconomyFieldValues[2]) && LoadWorksData()) EconomyFieldValues[2] = WorksPage.value(u"11");
}

void ResetEconomyFieldsToDefaults() {
    for (int i = 0; i < EconomyListFieldCount; ++i) {
        EconomyFieldCaptions[std::size_t(i)] = CustomFieldLabels[std::size_t(i)];
        EconomyFieldValues[std::size_t(i)] = CustomFieldTexts[std::size_t(i)];
    }
    ApplyEconomyFieldDefaults(true);
}

void StoreEconomyFieldDefaults() {
    for (int i = 0; i < EconomyListFieldCount; ++i) {
        CustomFieldLabels[std::size_t(i)] = EconomyFieldCaptions[std::size_t(i)];
        CustomFieldTexts[std::size_t(i)] = EconomyFieldValues[std::size_t(i)];
    }
}

}  // namespace quib
