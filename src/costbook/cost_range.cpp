/*
 * Turns a date range into months with their covered days, reads each month's sheet and passes the
 * registrations in range to a callback. CostRangeMonths builds the list, VisitCostRange walks it
 * in ascending order, and InCostRangeMonth tests each registration with the day clamped in the
 * same way. The code filter stands apart: CostCodePattern makes a five-character pattern from
 * typed text and MatchesCostCodePattern tests a code against it.
 */
#include "costbook/cost_range.h"

#include "core/line_file.h"
#include "core/paths.h"
#include "costbook/cost_files.h"

#include <QFileInfo>

#include <algorithm>

namespace quib {

std::vector<CostRangeMonth> CostRangeMonths(const DateParts& from, const DateParts& to) {
    std::vector<CostRangeMonth> months;
    auto validMonth = [](const DateParts& d) { return d.month >= 1 && d.month <= 12 && d.year >= 0; };
    if (!validMonth(from) || !validMonth(to)) return months;
    // Months are counted from year 0, so a year's end needs no special case: 11/2023 to 2/2024
    // runs from 24286 to 24289, four months, and 24288 turns back into 1/2024.
    const qint64 first = qint64(from.year) * 12 + (from.month - 1);
    const qint64 last = qint64(to.year) * 12 + (to.month - 1);
    if (last < first) return months;
    auto clampDay = [](int day, int month, int year) { return std::clamp(day, 1, DaysInMonth(month, year)); };
    for (qint64 k = first; k <= last; ++k) {
        CostRangeMonth m;
        m.year = int(k / 12);
        m.month = int(k % 12) + 1;
        m.firstDay = k == first ? clampDay(from.day, m.month, m.year) : 1;
        m.lastDay = k == last ? clampDay(to.day, m.month, m.year) : DaysInMonth(m.month, m.year);
        months.push_back(m);
    }
    // A range inside one month whose days came out crossed (e.g. from 31/2 to 29/2) is empty.
    if (months.size() == 1 && months.front().lastDay < months.front().firstDay) months.clear();
    return months;
}

bool InCostRangeMonth(const CostRangeMonth& month, const RecPNCO& registration) {
    // A sheet's day below 1 counts as the 1st and one past the month's end as its last, as
    // the month's balance counts every registration of its sheet.
    const int day = std::clamp(int(registration.gg00), 1, DaysInMonth(month.month, month.year));
    return day >= month.firstDay && day <= month.lastDay;
}

// The month and registration handed to visit live only while their sheet is walked, so a visitor
// that keeps them must copy.
void VisitCostRange(const QString& site, const DateParts& from, const DateParts& to, const CostRangeVisitor& visit,
                    QStringList* damaged) {
    for (const CostRangeMonth& month : CostRangeMonths(from, to)) {
        const QString sheet = ResolveExistingPath(GetMonthSheetFileName(site, month.month, month.year));
        if (!QFileInfo(sheet).isFile()) continue;
        QStringList lines;
        QString error;
        if (!ReadLineFile(sheet, lines, &error)) {
            if (damaged) damaged->append(sheet);
            continue;
        }
        FileFault fault;
        const std::vector<RecPNCO> registrations = ReadMonthSheetLines(lines, fault);
        // A sheet can read with an error or a fault and still give registrations: they are visited
        // all the same, so a caller that needs whole months must look at damaged afterwards.
        if ((fault || !error.isEmpty()) && damaged) damaged->append(sheet);
        for (const RecPNCO& r : registrations)
            if (InCostRangeMonth(month, r)) visit(month, r);
    }
}

QString DamagedSheetsMessage(const QStringList& damaged, const QString& outcome) {
    QStringList lines;
    for (const QString& path : damaged) lines << QStringLiteral("File danneggiato ") + path;
    if (!outcome.isEmpty()) lines << outcome;
    return lines.join(QLatin1Char('\n'));
}

QString CostCodePattern(const QString& box) {
    QString pattern = NormaliseCostCode(box, false).left(5);
    if (pattern.isEmpty()) return pattern;
    return pattern.leftJustified(5, QLatin1Char('*'));
}

bool MatchesCostCodePattern(const QString& code, const QString& pattern) {
    if (pattern.trimmed().isEmpty()) return true;
    const QString padded = code.leftJustified(5, QLatin1Char(' '));
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar p = pattern.at(i);
        if (p == QLatin1Char('*')) continue;
        // A pattern longer than the padded code fails at the first extra character that is not a
        // star.
        if (i >= padded.size() || padded.at(i) != p) return false;
    }
    return true;
}

}  // namespace quib
