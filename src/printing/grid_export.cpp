/*
 * Turns the ticked columns of a grid into text and writes it to a file in two separate steps.
 * GridExportBytes looks up the delimiter and separator texts, walks the rows and encodes the whole
 * text once at the end, without touching the disk. WriteGridExport then takes those bytes and a
 * path, and tells the user when the file can't be written.
 */
#include "printing/grid_export.h"

#include "core/codepage.h"
#include "core/dialogs.h"
#include "core/paths.h"
#include "core/safe_save.h"
#include "core/text.h"

#include <algorithm>
#include <vector>

namespace quib {

bool GridExportDone = false;

namespace {

// The captions and the texts below share one index, the delimiter item, so an entry moved in one
// table must move in the other, and "invio" must stay at GridExportLineEndDelimiter.
const char* const DelimiterCaptions[GridExportDelimiterCount] = {
    "niente",        ", virgola",     "  tabulazione", "; punto e virgola", ": due punti", "  spazio",
    "$ dollaro",     "# cancelletto", "@ chiocciola",  "|  barra",          "* asterisco", "invio"};
const char* const DelimiterTexts[GridExportDelimiterCount] = {"",  ",", "\t", ";", ":", " ",
                                                              "$", "#", "@",  "|", "*", "\r\n"};
const QString LineEnd = QStringLiteral("\r\n");

}  // namespace

QString GridExportDelimiterCaption(int item) {
    if (item < 0 || item >= GridExportDelimiterCount) return QString();
    return QString::fromLatin1(DelimiterCaptions[item]);
}

QString GridExportDelimiterText(int item) {
    if (item < 0 || item >= GridExportDelimiterCount) return QString();
    return QString::fromLatin1(DelimiterTexts[item]);
}

QString GridExportSeparatorText(int item) {
    switch (item) {
    case 1: return QStringLiteral("'");
    case 2: return QStringLiteral("\"");
    default: return QString();
    }
}

QString GridExportFileNameFor(const QString& title) { return KeepFileNameChars(title) + QStringLiteral(".txt"); }

QString GridExportFilePath(const QString& folder, const QString& name) {
    return MakeFilePath(folder, DefaultExt(name.trimmed(), QStringLiteral("txt")));
}

// With separator 2 and delimiter 3, ticked cells A and B give "A";"B"; and then CR LF. Fixed-width
// fields are padded instead and get no separator.
QByteArray GridExportBytes(const TextGrid& grid, const GridExportOptions& options) {
    // Taking the length of the tick list into the minimum keeps options.fields[c] in range below.
    const int fields = std::min({grid.columnCount(), GridExportMaxFields, int(options.fields.size())});
    const int firstRow = options.fieldNames ? 0 : 1;
    // A ticked field is written; with fixed-width lines its width is its longest text.
    std::vector<int> width(std::size_t(std::max(0, fields)), 0);
    for (int c = 0; c < fields; ++c) {
        if (!options.fields[c]) continue;
        width[std::size_t(c)] = 3;
        if (!options.fixedWidth) continue;
        int longest = 0;
        // Measuring starts at the first row written, so a long field name widens its column only
        // when the names are exported too.
        for (int r = firstRow; r < grid.rowCount(); ++r)
            longest = std::max(longest, int(grid.cellText(r, c).trimmed().size()));
        width[std::size_t(c)] = longest;
    }
    const QString delimiter = GridExportDelimiterText(options.delimiter);
    const QString separator = GridExportSeparatorText(options.separator);
    QString text;
    for (int r = firstRow; r < grid.rowCount(); ++r) {
        for (int c = 0; c < fields; ++c) {
            if (!options.fields[c]) continue;
            if (options.fixedWidth)
                text += AlignLeft(grid.cellText(r, c), width[std::size_t(c)]);
            else
                text += separator + grid.cellText(r, c) + separator;
            text += delimiter;
        }
        // With one field per line every field already ended its line.
        if (options.delimiter != GridExportLineEndDelimiter) text += LineEnd;
    }
    return codepage::encode(text);
}

bool WriteGridExport(const QString& path, const QByteArray& bytes) {
    QString error;
    if (WriteFileAtomically(path, bytes, &error)) return true;
    ErrorBox(QStringLiteral("Impossibile salvare il file ") + path + QLatin1Char('\n') + error);
    return false;
}

}  // namespace quib
