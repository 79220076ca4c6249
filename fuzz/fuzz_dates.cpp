// Dates: typed and stored date texts (ParseDate and the routines built on it), the date
// calculator's texts and the packed dates of the record files.
//
// Input: a selector byte (day-first order, the unit of the calculator), then two texts in
// UTF-8 split at the first line break; the first four bytes of the rest also make a packed
// date.
#include "fuzz_support.h"

#include "core/dates.h"

#include <QDate>
#include <QLocale>

#include <cstring>

namespace quib::fuzz {

void PrepareTarget() {
    // A fixed today, so a run does not depend on the day it is made.
    SetDateClock([] { return QDate(2024, 6, 11); });
    SetDateLocale(QLocale(QLocale::Italian, QLocale::Italy));
    DecodeToday();
    DetectDateOrder();
}

void FuzzOneInput(const QByteArray& input) {
    const Selected in = Select(input);
    DayFirstDates = (in.selector & 1) == 0;
    const int unit = (in.selector >> 1) & 3;
    const qsizetype cut = in.rest.indexOf('\n');
    const QString first = QString::fromUtf8(cut < 0 ? in.rest : in.rest.left(cut));
    const QString second = cut < 0 ? QString() : QString::fromUtf8(in.rest.mid(cut + 1));

    const DateParts date = ParseDate(first);
    (void)DateToText(date);
    (void)WeekdayDateText(date.day, date.month, date.year);
    (void)DateToDateTime(date.day, date.month, date.year);
    (void)DateToTextOrDefault(date.day, date.month, date.year);
    const qint32 packed = DateTextToPacked(first);
    (void)PackedDateToText(packed);
    (void)NormalizeDateText(first);
    (void)DateToSortText(first);
    (void)SwapDateText(first);
    (void)WeekdayNameOfText(first);
    bool error = false;
    (void)DaysFromDateText(date.day, date.month, date.year, error, second);
    (void)AddToDateText(first, second, unit % 3);
    (void)DateDifferenceText(first, second, unit);

    if (in.rest.size() >= 4) {
        qint32 stored = 0;
        std::memcpy(&stored, in.rest.constData(), sizeof stored);
        const DateParts unpacked = UnpackDate(stored);
        (void)PackedDateToText(stored);
        (void)PackedDateToWeekdayText(stored);
        (void)DateSortKey(unpacked.day, unpacked.month, unpacked.year);
        (void)MonthYearText(unpacked.month, unpacked.year);
    }
}

QList<QByteArray> WriteSeeds() {
    PrepareTarget();
    QList<QByteArray> seeds;
    const DateParts dates[] = {{11, 6, 2022}, {29, 2, 2024}, {31, 12, 1999}, {4, 10, 1582}, {1, 1, 2001}};
    for (const DateParts& d : dates) {
        seeds << WithSelector(0, (DateToText(d) + QLatin1Char('\n') + DateToText(11, 6, 2022)).toUtf8());
        seeds << WithSelector(2, (WeekdayDateText(d.day, d.month, d.year) + QStringLiteral("\n30")).toUtf8());
        seeds << WithSelector(4, (DateToText(d) + QStringLiteral("\n2,5")).toUtf8());
        seeds << WithSelector(1, PackedDateToText(PackDate(d.day, d.month, d.year)).toUtf8());
    }
    seeds << WithSelector(0, (QStringLiteral("12 ") + MonthName(3) + QStringLiteral(" 21")).toUtf8());
    seeds << WithSelector(0, (QStringLiteral("Lun 3 ") + MonthShortName(11)).toUtf8());
    return seeds;
}

}  // namespace quib::fuzz
