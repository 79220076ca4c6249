/*
 * Turns a grid of texts into a delimited or fixed-width text file, under settings that are
 * themselves kept in a plain line file. Composed print lines are copied into the shared
 * ExportTable, which must be sized before its cells are set because sizing discards the old
 * content. The settings can be fitted to a grid or read from five marked sections whose order the
 * reader and the writer must share. Writing takes the grid and settings as arguments, builds all
 * the bytes in memory and then saves them in one go.
 */
#include "printing/export_table.h"

#include "core/codepage.h"
#include "core/dialogs.h"
#include "core/line_file.h"
#include "core/paths.h"
#include "core/rounding.h"
#include "core/safe_save.h"
#include "core/text.h"

#include <QDir>

#include <algorithm>

namespace quib {

// One grid for the whole program: each new fill replaces the previous one.
TextGrid ExportTable;

namespace {

// The upper limit of a field length, applied when lengths are measured, when they are read and
// again when texts are cut.
constexpr int MaxFieldLength = 9999;

QString ExportFlag(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }

// Reads the lines of a settings file one section at a time.
class SectionReader {
public:
    // Only a reference is kept, so the list must live as long as the reader.
    explicit SectionReader(const QStringList& lines) : lines_(lines) {}

    // The next value of the section; false once the section has ended (its end marker met
    // where a value was expected, or the file ended).
    bool next(QString& value) {
        // Once ended, the reader gives nothing more until endSection() is called, so a short
        // section cannot take values from the one after it.
        if (ended_ || pos_ >= lines_.size()) {
            ended_ = true;
            return false;
        }
        // The marker is consumed here and ended_ records that, which keeps endSection() from
        // skipping the following section as well.
        if (isEnd(lines_.at(pos_))) {
            ++pos_;
            ended_ = true;
            return false;
        }
        value = lines_.at(pos_++);
        return true;
    }
    // A number line; a line that does not read counts 0 and is noted.
    bool nextInt(int& value, int& firstBadLine) {
        QString text;
        if (!next(text)) return false;
        bool bad = false;
        const int read = TextToInt(text.trimmed(), bad);
        if (bad) {
            // next() has already moved on, so pos_ is the number of the bad line counted from 1.
            // Only the first one is kept; 0 means none so far.
            if (firstBadLine == 0) firstBadLine = int(pos_);
            return true;  // the value keeps what it had
        }
        value = read;
        return true;
    }
    bool nextFlag(bool& value, int& firstBadLine) {
        // Starts from the present flag, so an unreadable line leaves it as it was. A number above
        // 0 means on; 0 and negative numbers mean off.
        int number = value ? 1 : 0;
        if (!nextInt(number, firstBadLine)) return false;
        value = number > 0;
        return true;
    }
    // Past the end of the section in hand: the filler lines and the marker.
    void endSection() {
        // Needed only when the marker has not been met yet. At the end of the file the position
        // stays there, and the next read ends its section at once.
        if (!ended_) {
            while (pos_ < lines_.size() && !isEnd(lines_.at(pos_))) ++pos_;
            if (pos_ < lines_.size()) ++pos_;
        }
        ended_ = false;
    }

private:
    // The end marker, also as a cleaned text would be written: a value never reads back as one.
    static bool isEnd(const QString& line) { return CleanText(line) == QLatin1String(ExportSectionEnd); }

    const QStringList& lines_;
    qsizetype pos_ = 0;
    bool ended_ = false;
};

// The zeros before the marker are ordinary lines to SectionReader: a caller asking for more values
// than were written would receive them, so the counts in reader and writer must agree.
void AddSectionEnd(QStringList& lines) {
    for (int i = 0; i < ExportFillerLines; ++i) lines << QStringLiteral("0");
    lines << QString::fromLatin1(ExportSectionEnd);
}

// Puts a text between quote characters, doubling the ones inside.
QString Quoted(const QString& text, const QString& quote) {
    // With a double quote, 3" pipe becomes "3"" pipe".
    QString inner = text;
    inner.replace(quote, quote + quote);
    return quote + inner + quote;
}

// Looks at every column, also those not exported: a row whose only text is in an excluded column
// is not blank and still gives a line.
bool RowIsBlank(const TextGrid& table, int row) {
    for (int c = 0; c < table.columnCount(); ++c)
        if (NotBlank(table.cell(row, c))) return false;
    return true;
}

}  // namespace

// --- Table -------------------------------------------------------------------------------------

void SetExportGridSize(int columns, int rows, int fixedRows) {
    // The head rows are settled first because the row minimum depends on them. Sizes 0, 0, 0 give
    // one column, one head row and one data row, so a document without lines still has an empty
    // data row.
    columns = std::max(1, columns);
    fixedRows = std::max(1, fixedRows);
    rows = std::max(fixedRows + 1, rows);
    ExportTable = TextGrid();
    ExportTable.resize(rows, columns);
    ExportTable.fixedRows = fixedRows;
    ExportTable.fixedColumns = 0;
}

// Takes column before row, the reverse of TextGrid::setCell.
void SetExportCell(int column, int row, const QString& text) { ExportTable.setCell(row, column, text); }

// --- Settings ----------------------------------------------------------------------------------

int ExportAlignmentCode(const QString& text) {
    // Only the first letter decides: D is right, C is centre, and everything else, a blank text
    // included, is left.
    const QString first = TrimUpper(text).left(1);
    if (first == QLatin1String("D")) return ExportRight;
    if (first == QLatin1String("C")) return ExportCentre;
    return ExportLeft;
}

QString ExportAlignmentText(int code) {
    switch (code) {
    case ExportRight: return QString::fromLatin1(ExportRightText);
    case ExportCentre: return QString::fromLatin1(ExportCentreText);
    default: return QString::fromLatin1(ExportLeftText);
    }
}

// Gives a field for whatever column is asked: below 0 the first, past the end the last, and the
// defaults when there are none. With ten fields, column 12 gets the settings of index 9, so a grid
// may be wider than the settings.
const ExportField& ExportSettings::field(int column) const {
    static const ExportField none;
    if (Fields.empty()) return none;
    return Fields[std::size_t(std::clamp<qsizetype>(column, 0, qsizetype(Fields.size()) - 1))];
}

// Only grows the list, never shortens it. New fields copy the last one, which matches what field()
// answers for columns past the end.
void ExportSettings::ensureFields(int n) {
    if (Fields.empty()) Fields.push_back(ExportField());
    while (int(Fields.size()) < n) Fields.push_back(Fields.back());
}

// Items 3 and 5 give the same text, but the csv rule in ExportFileBytes goes by the item number.
// Item 0 or an unknown one gives no delimiter.
QString ExportDelimiterText(int item, const QString& other) {
    switch (item) {
    case 1: return QStringLiteral(",");
    case 2: return QStringLiteral("\t");
    case 3:
    case 5: return QStringLiteral(";");
    case 4: return QStringLiteral(":");
    case 6: return QStringLiteral("$");
    case 7: return QStringLiteral("#");
    case 8: return QStringLiteral("@");
    case 9: return QStringLiteral("|");
    case 10: return QStringLiteral("*");
    case ExportOtherDelimiter: return other;
    default: return QString();
    }
}

QString ExportQualifierText(int item) {
    switch (item) {
    case 1: return QStringLiteral("'");
    case 2: return QStringLiteral("\"");
    default: return QString();
    }
}

// The longest text of each column, head rows included, kept within 1 and MaxFieldLength: "Prezzi"
// above "12,50" gives 6, an empty column 1.
std::vector<int> ExportColumnLengths(const TextGrid& table) {
    std::vector<int> lengths(std::size_t(table.columnCount()), 1);
    for (int c = 0; c < table.columnCount(); ++c)
        for (int r = 0; r < table.rowCount(); ++r)
            lengths[std::size_t(c)] = std::max(lengths[std::size_t(c)], int(std::min<qsizetype>(table.cell(r, c).size(), MaxFieldLength)));
    return lengths;
}

// Overwrites length and alignment for the columns of the table and leaves the other settings
// alone. Lengths loaded earlier for those columns are lost, so saved ones must be read after this
// call.
void FitExportSettings(ExportSettings& settings, const TextGrid& table) {
    settings.ensureFields(std::max(ExportSettingsSlots, table.columnCount()));
    const std::vector<int> lengths = ExportColumnLengths(table);
    for (std::size_t c = 0; c < lengths.size(); ++c) {
        settings.Fields[c].Length = lengths[c];
        settings.Fields[c].Alignment = QString::fromLatin1(ExportLeftText);
    }
}

// Loading and saving both come through here, so one name leads to the same file whatever extension
// it was typed with.
QString ExportSettingsPath(const QString& name) {
    const QString base = IsBlank(name) ? QString::fromLatin1(DefaultExportSettingsName) : name.trimmed();
    return MakeFilePathKeep(QString(), ChangeExt(base, QString::fromLatin1(ExportSettingsExt)));
}

// The lines carry no names: position alone tells what a value is, so a change of order or count
// must be made in ReadExportSettingsLines too. Only the first ExportSettingsSlots fields are
// written.
QStringList ExportSettingsLines(const ExportSettings& s) {
    QStringList lines;
    lines << CleanText(s.OutputFile) << CleanText(s.OtherDelimiter);
    AddSectionEnd(lines);
    for (int i = 0; i < ExportSettingsSlots; ++i) lines << CleanText(s.field(i).Alignment);
    AddSectionEnd(lines);
    for (int i = 0; i < ExportSettingsSlots; ++i) lines << QString::number(s.field(i).Length);
    AddSectionEnd(lines);
    lines << ExportFlag(s.FieldNames) << ExportFlag(s.RemoveEmptyRows) << ExportFlag(s.RemoveDoubleBlanks);
    for (int i = 0; i < ExportSettingsSlots; ++i) lines << ExportFlag(s.field(i).Included);
    lines << ExportFlag(s.SaveAutomatically) << ExportFlag(s.AnyLength) << ExportFlag(s.AllFields);
    AddSectionEnd(lines);
    lines << QString::number(s.Layout) << QString::number(s.Delimiter) << QString::number(s.Qualifier);
    AddSectionEnd(lines);
    return lines;
}

void ReadExportSettingsLines(const QStringList& lines, ExportSettings& s, int& firstBadLine) {
    firstBadLine = 0;
    // The loops below index the fields directly and need all the slots present. Values missing
    // from a short file keep what the settings held before.
    s.ensureFields(ExportSettingsSlots);
    SectionReader in(lines);
    QString text;
    if (in.next(text)) {
        s.OutputFile = text;
        if (in.next(text)) s.OtherDelimiter = text;
    }
    in.endSection();
    // Cleaned as the writer cleans it, so that a value read and saved reads back the same.
    for (int i = 0; i < ExportSettingsSlots && in.next(text); ++i) s.Fields[std::size_t(i)].Alignment = CleanText(text);
    in.endSection();
    for (int i = 0; i < ExportSettingsSlots; ++i) {
        // Starts from the present length, which therefore survives an unreadable line. A stored 0
        // becomes 1 and 20000 becomes 9999.
        int length = s.Fields[std::size_t(i)].Length;
        if (!in.nextInt(length, firstBadLine)) break;
        s.Fields[std::size_t(i)].Length = std::clamp(length, 1, MaxFieldLength);
    }
    in.endSection();
    // The returns leave only this lambda, so endSection() below still runs and the last section is
    // read from its proper start.
    [&] {
        if (!in.nextFlag(s.FieldNames, firstBadLine) || !in.nextFlag(s.RemoveEmptyRows, firstBadLine) ||
            !in.nextFlag(s.RemoveDoubleBlanks, firstBadLine))
            return;
        for (int i = 0; i < ExportSettingsSlots; ++i)
            if (!in.nextFlag(s.Fields[std::size_t(i)].Included, firstBadLine)) return;
        if (!in.nextFlag(s.SaveAutomatically, firstBadLine) || !in.nextFlag(s.AnyLength, firstBadLine)) return;
        in.nextFlag(s.AllFields, firstBadLine);
    }();
    in.endSection();
    // An item beyond its list selects the first.
    const auto item = [&](int& value, int count) {
        if (!in.nextInt(value, firstBadLine)) return false;
        if (value < 0 || value >= count) value = 0;
        return true;
    };
    // A section that ends early stops the chain, and the items not reached keep their values.
    if (item(s.Layout, 2) && item(s.Delimiter, ExportDelimiterItems)) item(s.Qualifier, 3);
    in.endSection();
    // The fields past the file's ten slots take the tenth's settings.
    for (std::size_t i = ExportSettingsSlots; i < s.Fields.size(); ++i) s.Fields[i] = s.Fields[ExportSettingsSlots - 1];
}

bool LoadExportSettings(const QString& name, ExportSettings& settings) {
    const QString path = ExportSettingsPath(name);
    QStringList lines;
    // When the file cannot be read the settings are left untouched.
    if (!ReadLineFile(path, lines)) return false;
    int firstBadLine = 0;
    ReadExportSettingsLines(lines, settings, firstBadLine);
    // A bad number is reported but does not fail the load: the remaining values have been taken
    // and the result is still true.
    if (firstBadLine > 0) ReportBadNumber(true, path + QStringLiteral(", riga ") + QString::number(firstBadLine));
    return true;
}

bool SaveExportSettings(const QString& name, const ExportSettings& settings) {
    const QString path = ExportSettingsPath(name);
    QString error;
    if (WriteLineFile(path, ExportSettingsLines(settings), &error)) return true;
    ErrorBox(QStringLiteral("Impossibile salvare il file ") + path + QLatin1Char('\n') + error);
    return false;
}

// --- Writing -----------------------------------------------------------------------------------

QString ExportOutputPath(const QString& name) {
    const QString withExt = ToSlashes(DefaultExt(name.trimmed(), QStringLiteral("txt")));
    // An empty name is handed back as it is, so that WriteExportFile can report it; a relative one
    // is placed by DataFilePath.
    if (withExt.isEmpty() || QDir::isAbsolutePath(withExt)) return withExt;
    return DataFilePath(withExt);
}

QByteArray ExportFileBytes(const TextGrid& table, const ExportSettings& s, const std::function<void(int)>& progress) {
    const bool delimited = s.Layout == 0;
    // Fixed-width lines are cut and padded whatever AnyLength says; it matters only for the
    // delimited layout.
    const bool cutToLength = !(delimited && s.AnyLength);
    const QString delimiter = delimited ? ExportDelimiterText(s.Delimiter, s.OtherDelimiter) : QString();
    const QString qualifier = delimited ? ExportQualifierText(s.Qualifier) : QString();
    const bool csv = delimited && s.Delimiter == ExportCsvDelimiter;
    const QString doubleQuote = QStringLiteral("\"");
    const int columns = table.columnCount();
    std::vector<bool> included(std::size_t(std::max(columns, 0)));
    for (int c = 0; c < columns; ++c) included[std::size_t(c)] = s.AllFields || s.field(c).Included;

    QByteArray out;
    // Without field names every head row stays out, not only the first.
    const int firstRow = s.FieldNames ? 0 : std::clamp(table.fixedRows, 0, table.rowCount());
    for (int row = firstRow; row < table.rowCount(); ++row) {
        // Receives the grid row index, also for rows then skipped as blank. Counting starts at
        // firstRow, not at 0, when the heads stay out.
        if (progress) progress(row);
        if (s.RemoveEmptyRows && RowIsBlank(table, row)) continue;
        QString line;
        for (int c = 0; c < columns; ++c) {
            if (!included[std::size_t(c)]) continue;
            const ExportField& field = s.field(c);
            QString text = table.cell(row, c);
            // Done before the cut, so the field length is spent on the collapsed text.
            if (s.RemoveDoubleBlanks) text = CollapseBlanks(text);
            // A line break would split a fixed-width line.
            if (!delimited) text = ControlsToBlanks(text);
            if (cutToLength) {
                const int length = std::clamp(field.Length, 0, MaxFieldLength);
                // Cut first, trimmed afterwards: leading blanks use up length. With length 4 and
                // right alignment, two blanks followed by "abc" are cut to two blanks and "ab",
                // and the "c" is lost.
                text = text.left(length);
                switch (ExportAlignmentCode(field.Alignment)) {
                case ExportRight: text = TrimBlanks(text).rightJustified(length, QLatin1Char(' ')); break;
                case ExportCentre: {
                    // Always the whole length, so fixed-width columns stay aligned.
                    const qsizetype before = (length - text.size()) / 2;
                    text = QString(before, QLatin1Char(' ')) + text;
                    text = text.leftJustified(length, QLatin1Char(' '));
                    break;
                }
                default:
                    // A left-aligned delimited field is only cut, not padded, while right and
                    // centre pad in both layouts.
                    if (!delimited) text = TrimBlanks(text).leftJustified(length, QLatin1Char(' '));
                    break;
                }
            }
            // Quoting follows the cut, so quote characters do not count towards the length and a
            // closing one cannot be cut off. A semicolon in csv forces double quotes even over a
            // chosen qualifier; otherwise the qualifier goes round each field, and without one
            // only texts that would break the line are quoted.
            if (delimited) {
                if (csv && text.contains(QLatin1Char(';')))
                    text = Quoted(text, doubleQuote);
                else if (!qualifier.isEmpty())
                    text = Quoted(text, qualifier);
                else if ((!delimiter.isEmpty() && text.contains(delimiter)) || text.contains(doubleQuote) ||
                         text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r')))
                    text = Quoted(text, doubleQuote);
            }
            line += text;
            // Also follows the last field, so two fields give "a;b;". It is empty in the
            // fixed-width layout.
            line += delimiter;
        }
        out += codepage::encode(line);
        out += "\r\n";
    }
    return out;
}

bool WriteExportFile(const TextGrid& table, const ExportSettings& settings, const std::function<void(int)>& progress) {
    const QString path = ExportOutputPath(settings.OutputFile);
    // Tested before the bytes are built, so a missing name costs no work and no progress calls.
    if (path.isEmpty()) {
        ErrorBox(QStringLiteral("Nome del file su cui esportare i dati mancante"));
        return false;
    }
    QString error;
    // The bytes are complete before saving starts, so progress has finished by the time a write
    // error can appear.
    if (!WriteFileAtomically(path, ExportFileBytes(table, settings, progress), &error)) {
        ErrorBox(QStringLiteral("Impossibile salvare il file ") + path + QLatin1Char('\n') + error);
        return false;
    }
    OkMessageBox(QStringLiteral("Esporta dati"), QString::fromLatin1(ExportDoneMessage));
    return true;
}

// --- Composed documents ------------------------------------------------------------------------

void FillExportFromBillLines(const PrintLineList<RigaStCmet>& lines, const std::array<bool, 9>& printed,
                             int descriptionAfter, const std::array<QString, 10>& heads) {
    // The columns in table order: 0 the description, 1 to 9 the optional ones.
    std::vector<int> order;
    // Up to descriptionAfter the optional columns precede the description. With a value of 2 and
    // columns 1, 2 and 4 printed, the order becomes 1, 2, 0, 4.
    for (int c = 1; c <= descriptionAfter && c <= 9; ++c)
        if (printed[std::size_t(c - 1)]) order.push_back(c);
    order.push_back(0);
    // The lower bound of 1 keeps a negative descriptionAfter from reaching printed[-1]; with 9 or
    // more this loop adds nothing and the description comes last.
    for (int c = std::max(1, descriptionAfter + 1); c <= 9; ++c)
        if (printed[std::size_t(c - 1)]) order.push_back(c);
    SetExportGridSize(int(order.size()), int(lines.size()) + 1, 1);
    for (std::size_t i = 0; i < order.size(); ++i) SetExportCell(int(i), 0, heads[std::size_t(order[i])]);
    int row = 1;
    for (const RigaStCmet& line : lines.lines()) {
        for (std::size_t i = 0; i < order.size(); ++i) {
            // Optional column n is held in Scol[n - 1], whereas heads is indexed by n itself
            // because its entry 0 belongs to the description.
            const QString& text = order[i] == 0 ? line.Slav : line.Scol[std::size_t(order[i] - 1)];
            if (NotBlank(text)) SetExportCell(int(i), row, text);
        }
        ++row;
    }
}

void FillExportFromCategoryLines(const PrintLineList<RigaStLcat>& lines, bool wide) {
    static const std::array<const char*, 14> WideHeads = {
        "N. Ord.",  "Tariffa",   "LAVORI E FORNITURE PER", "L'ESECUZIONE DELL'APPALTO",
        "",         "U.M.",      "",                       "Quantità",
        "Prezzi",   "in cifre",  "Prezzi",                 "in lettere",
        "",         "TOTALE"};
    static const std::array<const char*, 8> NarrowHeads = {
        "LISTA DELLE CATEGORIE DI LAVORO", "E DELLE FORNITURE", "U.M. e", "Quantità", "PREZZI UNITARI OFFERTI",
        "(in cifre ed in lettere)",        "IMPORTO",           "(col 2x3)"};
    const int columns = wide ? 7 : 4;
    // Two head rows, recorded as fixed so that an export without field names leaves both out.
    SetExportGridSize(columns, int(lines.size()) + 2, 2);
    for (int c = 0; c < columns; ++c) {
        // The heads are stored in pairs, upper then lower: wide column 3 takes entries 6 and 7, an
        // empty text above "Quantità".
        const char* upper = wide ? WideHeads[std::size_t(2 * c)] : NarrowHeads[std::size_t(2 * c)];
        const char* lower = wide ? WideHeads[std::size_t(2 * c + 1)] : NarrowHeads[std::size_t(2 * c + 1)];
        SetExportCell(c, 0, QString::fromUtf8(upper));
        SetExportCell(c, 1, QString::fromUtf8(lower));
    }
    int row = 2;
    for (const RigaStLcat& line : lines.lines()) {
        // Pointers into the current line avoid copying its texts. Their order must match the
        // heads: the wide layout starts with Scol2a, the narrow one with the description.
        std::vector<const QString*> texts;
        if (wide)
            texts = {&line.Scol2a, &line.Scol1d, &line.Scol3a, &line.Scol4a, &line.Scol5b, &line.Scol6b, &line.Scol7b};
        else
            texts = {&line.Scol1d, &line.Scol2a, &line.Scol3a, &line.Scol4a};
        for (int c = 0; c < columns; ++c)
            if (NotBlank(*texts[std::size_t(c)])) SetExportCell(c, row, *texts[std::size_t(c)]);
        ++row;
    }
}

}  // namespace quib
