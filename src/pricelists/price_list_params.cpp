#include "pricelists/price_list_params.h"

#include "core/dialogs.h"
#include "core/line_file.h"
#include "core/paths.h"
#include "core/rounding.h"
#include "pricelists/record_files.h"

namespace quib {

namespace {

// Notes lines as they will read back: a line holding line breaks is several lines.
QStringList NoteLines(const QStringList& notes) {
    QStringList lines;
    for (const QString& note : notes) {
        QString text = note;
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        lines << text.split(QLatin1Char('\n'));
    }
    return lines;
}

}  // namespace

QStringList PriceListParameterLines(const QStringList& notes) {
    QStringList lines;
    for (int code : PriceColumnRounding) lines << QString::number(code);
    // A line break in a name would shift every line after it.
    for (const QString& name : PriceColumnCurrency) lines << SingleLine(name);
    lines << QString::number(GroupDescHeadChars) << QString::number(GroupDescTailChars)
          << QString::number(ShortDescHeadChars) << QString::number(ShortDescTailChars);
    for (int i = 0; i < ParametersReservedLines; ++i) lines << QStringLiteral("0");
    lines << QString::fromLatin1(ParametersEndMarker);
    lines << NoteLines(notes);
    lines << QString::fromLatin1(ParametersEndMarker);
    return lines;
}

void ApplyPriceListParameterLines(const QStringList& lines, QStringList* notes, bool& faulty) {
    // A value whose line is missing keeps the fixed default instead of reading as 0 or "".
    ApplyDefaultPriceListParameters();
    LineReader in(lines);
    auto number = [&](int& value) {
        const bool present = !in.atEnd();
        const QString line = in.next();
        if (present) value = NumberLineToInt(line, faulty);
    };
    for (int& code : PriceColumnRounding) number(code);
    for (QString& name : PriceColumnCurrency) {
        const bool present = !in.atEnd();
        const QString line = in.next();
        if (present) name = line;
    }
    number(GroupDescHeadChars);
    number(GroupDescTailChars);
    number(ShortDescHeadChars);
    number(ShortDescTailChars);
    if (GroupDescHeadChars <= 5 && GroupDescTailChars <= 5) {
        GroupDescHeadChars = 50;
        GroupDescTailChars = 45;
    }
    if (ShortDescHeadChars < 1 && ShortDescTailChars < 1) {
        ShortDescHeadChars = 100;
        ShortDescTailChars = 50;
    }
    if (!notes) return;
    notes->clear();
    // The reserved lines are skipped by looking for the marker, so their number may vary.
    const QString marker = QString::fromLatin1(ParametersEndMarker);
    qsizetype i = lines.indexOf(marker);
    if (i < 0) return;
    for (++i; i < lines.size() && lines.at(i) != marker; ++i) notes->append(lines.at(i));
}

bool ReadPriceListParameters(PriceListSlot slot, QStringList* notes) {
    RememberSessionDescLengthsOnce();
    if (notes) notes->clear();
    QStringList lines;
    const QString path = PriceListFileName(QStringLiteral("d7t"), slot);
    if (!ReadLineFile(path, lines)) {
        // A list without parameters gets fixed values, never those of the list loaded before.
        ApplyDefaultPriceListParameters();
        return false;
    }
    // An empty or cut file: the values it lacks keep the fixed defaults, and it is reported.
    if (lines.size() < ParametersValueLines) ReportDamagedFile(path);
    bool faulty = false;
    ApplyPriceListParameterLines(lines, notes, faulty);
    ReportBadNumber(faulty, QStringLiteral("LoadParametriArch"));
    return true;
}

bool NotesHaveEndMarker(const QStringList& notes) {
    return NoteLines(notes).contains(QString::fromLatin1(ParametersEndMarker));
}

QString EndMarkerInNotesMessage() {
    return QStringLiteral("Le note non possono contenere la riga \"%1\": modificarla prima di salvare")
        .arg(QString::fromLatin1(ParametersEndMarker));
}

bool WritePriceListParameters(PriceListSlot slot, const QStringList& notes) {
    if (NotesHaveEndMarker(notes)) {
        ErrorBox(EndMarkerInNotesMessage());
        return false;
    }
    const QString path = PriceListFileName(QStringLiteral("d7t"), slot);
    if (!WriteLineFile(path, PriceListParameterLines(notes))) {
        ErrorBox(QStringLiteral("Impossibile salvare il file ") + path);
        return false;
    }
    return true;
}

QString PriceBeyondMessage(int column) {
    return QStringLiteral("Prezzo %1 ").arg(column + 1) + FigureBeyondText();
}

}  // namespace quib
