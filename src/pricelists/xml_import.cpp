/*
 * Brings a price list from an XML file into the program in three steps that share one session:
 * RunReadTables loads the file and its tables, RunXmlCheck turns the products into preview rows,
 * and RunXmlImport saves those rows as articles. Each step uses what the one before left in the
 * session, so they must run in that order. Preview rows are kept as encoded bytes, one array per
 * row, and characters that can't be encoded are replaced and counted on the way in. Problems are
 * gathered by ReportXmlError in the session, and FinishXmlReading writes them to a file.
 */
#include "pricelists/xml_import.h"

#include "core/codepage.h"
#include "core/dialogs.h"
#include "core/line_file.h"
#include "core/lookups.h"
#include "core/paths.h"
#include "core/rounding.h"
#include "core/settings.h"
#include "core/text.h"
#include "pricelists/categories.h"
#include "pricelists/descriptions.h"
#include "pricelists/price_list.h"
#include "pricelists/price_list_params.h"
#include "pricelists/record_files.h"
#include "pricelists/xml_import_regional.h"
#include "pricelists/xml_import_six.h"

#include <QFileInfo>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace quib {

namespace {

// Separates the cells of a preview row; never a byte of a cell (control characters are
// blanked on the way in).
constexpr char CellSeparator = '\x1F';

// PreviewColumnTitle uses the column number as the index, so the titles must stay in the order of
// the preview column constants.
const std::array<const char*, PreviewColumnCount> kPreviewTitles = {
    "N.",       "Cod. Num.", "Cod. Alfan.", "Descr. Ridotta", "Descr. Intera", "UM",    "Prezzo 1", "Prezzo 2",
    "Prezzo 3", "Corpo",     "Categoria",   "Sottocat.",      "% Man",         "% Sic", "",         "No st"};

// Heading rows of the tables.
void ResetTable(TextGrid& grid, const QString& c1, const QString& c2, const QString& c3) {
    // Column 0 gets no heading; AppendTableRow puts the row number there.
    grid = TextGrid(1, 4);
    grid.setCell(0, 1, c1);
    grid.setCell(0, 2, c2);
    grid.setCell(0, 3, c3);
}

QString MissingCharactersMessage(int count) {
    return QString::number(count) + QStringLiteral(" caratteri non rappresentabili nell'elenco prezzi sostituiti da \"?\"");
}

}  // namespace

QString PreviewColumnTitle(int column) {
    if (column < 0 || column >= PreviewColumnCount) return {};
    return QString::fromLatin1(kPreviewTitles[std::size_t(column)]);
}

// --- Preview rows ------------------------------------------------------------------------------

void AppendEncoded(QByteArray& out, const QString& text, int& count) {
    // Each UTF-16 unit gives at most one byte, so room for n bytes is enough and the surplus is
    // cut off at the end. "a" followed by a character stored as a surrogate pair is 3 units: it
    // gives the 2 bytes "a?" and adds 1 to count. The count is added to and not reset, so one
    // counter can serve several texts.
    const qsizetype start = out.size();
    const qsizetype n = text.size();
    out.resize(start + n);
    char* dst = out.data() + start;
    const QChar* p = text.constData();
    qsizetype k = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = p[i].unicode();
        if (u < 0x80) {
            // Blanking control characters also keeps CellSeparator out of the cell. A separator
            // inside a text would shift the cells after it in the row.
            dst[k++] = u < 0x20 ? ' ' : static_cast<char>(u);
            continue;
        }
        if (codepage::canEncode(p[i])) {
            dst[k++] = static_cast<char>(codepage::fromUnicode(p[i]));
            continue;
        }
        // A character beyond the first 65 536 is one "?", not two.
        if (p[i].isHighSurrogate() && i + 1 < n && p[i + 1].isLowSurrogate()) ++i;
        dst[k++] = '?';
        ++count;
    }
    out.truncate(start + k);
}

QByteArray EncodeCountingMissing(const QString& text, int& count) {
    QByteArray out;
    AppendEncoded(out, text, count);
    return out;
}

// Finds a cell by passing column - 1 separators; column 3, for example, begins after the second
// one. Column 0 is refused because the row number is not stored. The view points into the row's
// own bytes, so it must not be kept once that row is changed or the preview cleared.
QByteArrayView XmlPreviewRows::field(int row, int column) const {
    if (row < 0 || row >= rowCount() || column < 1 || column >= PreviewColumnCount) return {};
    const QByteArray& bytes = rows_[std::size_t(row)];
    const char* p = bytes.constData();
    const qsizetype n = bytes.size();
    qsizetype start = 0;
    for (int c = 1; c < column; ++c) {
        const void* hit = std::memchr(p + start, CellSeparator, std::size_t(n - start));
        // A row with fewer cells than asked for gives an empty view, just as an empty cell does.
        if (!hit) return {};
        start = static_cast<const char*>(hit) - p + 1;
    }
    const void* end = std::memchr(p + start, CellSeparator, std::size_t(n - start));
    const qsizetype stop = end ? static_cast<const char*>(end) - p : n;
    return QByteArrayView(p + start, stop - start);
}

QString XmlPreviewRows::cell(int row, int column) const {
    if (row < 0 || row >= rowCount()) return {};
    if (column == PreviewRowNo) return QString::number(row + 1);
    const QByteArrayView bytes = field(row, column);
    return codepage::decode(bytes.data(), bytes.size());
}

// Returns how many characters of the row were replaced by "?", which joinCells leaves in
// lastMissing_.
int XmlPreviewRows::append(const std::array<QString, PreviewColumnCount>& cells) {
    rows_.push_back(joinCells(cells));
    return lastMissing_;
}

QByteArray XmlPreviewRows::joinCells(const std::array<QString, PreviewColumnCount>& cells) {
    int missing = 0;
    QByteArray bytes;
    qsizetype size = 0;
    // One byte per character and one separator per cell is the most the row can need, so the
    // appends below don't have to enlarge the array.
    for (int c = 1; c < PreviewColumnCount; ++c) size += cells[std::size_t(c)].size() + 1;
    bytes.reserve(size);
    for (int c = 1; c < PreviewColumnCount; ++c) {
        if (c > 1) bytes.append(CellSeparator);
        AppendEncoded(bytes, cells[std::size_t(c)], missing);
    }
    lastMissing_ = missing;
    return bytes;
}

// Splits the row in one pass, which is cheaper than calling cell() for each column when the whole
// row is needed.
std::array<QString, PreviewColumnCount> XmlPreviewRows::cells(int row) const {
    std::array<QString, PreviewColumnCount> out;
    if (row < 0 || row >= rowCount()) return out;
    out[PreviewRowNo] = QString::number(row + 1);
    const QByteArray& bytes = rows_[std::size_t(row)];
    const char* p = bytes.constData();
    const qsizetype n = bytes.size();
    qsizetype start = 0;
    // start may equal n: that is an empty last cell after a final separator. After the last cell
    // start becomes n + 1 and the loop ends, and columns without a stored cell stay empty.
    for (int c = 1; c < PreviewColumnCount && start <= n; ++c) {
        const void* hit = std::memchr(p + start, CellSeparator, std::size_t(n - start));
        const qsizetype stop = hit ? static_cast<const char*>(hit) - p : n;
        out[std::size_t(c)] = codepage::decode(p + start, stop - start);
        start = stop + 1;
    }
    return out;
}

int XmlPreviewRows::setCell(int row, int column, const QString& text) {
    if (row < 0 || row >= rowCount() || column < 1 || column >= PreviewColumnCount) return 0;
    // The row is one run of bytes, so changing a cell means splitting it and joining it again. The
    // other cells come back with "?" already in place of lost characters, so the count returned
    // concerns the new text.
    std::array<QString, PreviewColumnCount> all = cells(row);
    all[std::size_t(column)] = text;
    rows_[std::size_t(row)] = joinCells(all);
    return lastMissing_;
}

// Swapping with an empty vector gives the memory back, where clear() would keep the capacity of a
// large preview.
void XmlPreviewRows::clear() { std::vector<QByteArray>().swap(rows_); }

// --- Tables --------------------------------------------------------------------------------------

int AppendTableRow(TextGrid& grid, const QString& c1, const QString& c2, const QString& c3) {
    // Row 0 is the heading, so the index of the new row is also its number as shown in column 0.
    const int row = grid.rowCount();
    grid.insertRow(row);
    grid.setCell(row, 0, QString::number(row));
    grid.setCell(row, 1, c1);
    grid.setCell(row, 2, c2);
    grid.setCell(row, 3, c3);
    return row;
}

// The numbers workBody, category and subCategory are not touched: they carry over to the next
// article until the reader sets them again.
void XmlArticleValues::clearTexts() {
    code.clear();
    alphaCode.clear();
    shortText.clear();
    fullText.clear();
    unit.clear();
    for (QString& p : prices) p.clear();
    labour.clear();
    safety.clear();
}

// --- Session -----------------------------------------------------------------------------------

QString ImportLanguage(const XmlImportOptions& options) {
    const QString language = TrimUpper(options.language);
    return language.isEmpty() ? QStringLiteral("IT") : language;
}

// The preview and the errors go together with the tables, since both come from a reading that used
// the old ones.
void ResetXmlTables(XmlImportSession& session) {
    session.errorLines.clear();
    session.errorCount = 0;
    session.firstProductLine = 0;
    session.preview.clear();
    XmlTables& t = session.tables;
    ResetTable(t.units, QStringLiteral("unitaDiMisuraId"), QStringLiteral("udmId - simbolo"),
               QStringLiteral("U.M. riportata in quib"));
    ResetTable(t.categories, QStringLiteral("Id"), QStringLiteral("Categoria"), QStringLiteral("Descrizione"));
    ResetTable(t.groups, QStringLiteral("grpValoreId"), QStringLiteral("vlrId"), QStringLiteral("Descrizione"));
    ResetTable(t.quotations, QStringLiteral("listaQuotazioneId"), QStringLiteral("lqtId"),
               QStringLiteral("Descrizione"));
    t.categoryGrid = TextGrid(1, 2);
    t.categoryGrid.setCell(0, 1, QStringLiteral("Categorie"));
    session.initialPartText.clear();
}

// Lighter than ResetXmlTables: the units, categories, groups and quotations already read stay, and
// so do firstProductLine and initialPartText. The category grid is emptied along with the preview.
void ResetXmlPreview(XmlImportSession& session) {
    session.preview.clear();
    session.errorLines.clear();
    session.errorCount = 0;
    session.tables.categoryGrid = TextGrid(1, 2);
    session.tables.categoryGrid.setCell(0, 1, QStringLiteral("Categorie"));
}

void ResetXmlImport(XmlImportSession& session) {
    // The slot is brought into range and stored back before it is used as an index into
    // ArticleList.
    const PriceListSlot slot = std::clamp(session.slot, 0, PriceListSlotCount - 1);
    session.slot = slot;
    const int articles = int(ArticleList[std::size_t(slot)].size());
    session.warningText =
        articles > 1 ? QStringLiteral("Attenzione! E.P. con ") + IntToTextSep(articles) + QStringLiteral(" art.")
                     : QString();
    ResetXmlTables(session);
    ResetXmlPreview(session);
    for (QString& list : session.options.priceLists) list.clear();
    session.statusText.clear();
    // Proposes the file with the same path and name as the price list but the extension "xml".
    session.options.fileName = ChangeExt(PriceListPath(slot), QStringLiteral("xml"));
    session.file.clear();
    session.XmlImportState = 0;
    session.showParameters = false;
}

bool LoadXmlFile(XmlImportSession& session, const QString& name) {
    // The old file is dropped before the new name is examined, so after a failure there is no
    // earlier file left to be checked by mistake.
    session.file.clear();
    session.statusText.clear();
    const QString path = TrimBlanks(name);
    // An empty name fails without a message; the other failures show one.
    if (path.isEmpty()) return false;
    if (!QFileInfo(path).isFile()) {
        ErrorBox(QStringLiteral("File non trovato [") + path + QStringLiteral("]"));
        return false;
    }
    QString error;
    if (!session.file.load(path, session.progress, &error)) {
        ErrorBox(error);
        return false;
    }
    session.statusText = XmlLinesStatusText(session.file);
    return true;
}

QString XmlErrorFilePath() { return DataFilePath(QStringLiteral("Err_Imp.txt")); }

QString XmlLineCountText(qint64 lines) {
    // Exact as a double up to 2^53 lines.
    return FormatNumber(1, false, double(lines));
}

QString XmlLinesStatusText(const XmlTextFile& file) {
    QString text = QStringLiteral("Linee ") + XmlLineCountText(file.lineCount());
    // The note appears just when the file has more rows than the view holds.
    if (file.rowCount() > file.viewRowCount())
        text += QStringLiteral(" (visualizzate le prime %1 righe)").arg(XmlLineCountText(file.viewRowCount()));
    return text;
}

void ReportXmlError(XmlImportSession& session, qint64 line, const QString& message, const QString& tag,
                    const QString& text) {
    // The heading is added with the first error, so a reading without errors leaves errorLines
    // empty. It takes 5 lines and each error 2 more: three errors make 11 lines. The number of
    // errors is therefore errorCount and not the size of the list.
    if (session.errorCount == 0) {
        session.errorLines << QStringLiteral(" * * * * *    ERRORI  rilevati durante la lettura ")
                           << QStringLiteral(" del prezzario : ") + PriceListPath(session.slot)
                           << QStringLiteral(" dal file testo ") + session.options.fileName << QString()
                           << QString(61, QLatin1Char('-'));
    }
    ++session.errorCount;
    // The two lines after the element belong to the line-by-line reading of tables; this
    // reader has none to show, so they stay empty.
    session.errorLines << QStringLiteral("Er=") + QString::number(session.errorCount) + QStringLiteral(" linea=") +
                              QString::number(line) + QStringLiteral(" riga Ant.=") +
                              QString::number(session.preview.rowCount()) + QStringLiteral(" * ") + message +
                              QStringLiteral(" (") + tag + QStringLiteral(")  -> ") + text + QStringLiteral("   ") +
                              QStringLiteral("   ")
                       << QString();
}

// Invalid byte sequences give one error for the whole file, with their number and the line of the
// first, instead of one error each. A stream that also failed gets a second error for that.
void ReportXmlStreamEnd(XmlImportSession& session, const XmlStream& stream) {
    if (stream.invalidSequences() > 0)
        ReportXmlError(
            session, stream.firstInvalidLine(),
            QString::number(stream.invalidSequences()) +
                QStringLiteral(" sequenze di byte non valide per la codifica UTF-8 sostituite da \"?\" "
                               "(la prima in questa linea)"));
    if (stream.failed()) ReportXmlError(session, stream.errorLine(), stream.errorMessage());
}

// Takes the entity's name from the reader, so it must be called while the reader still stands on
// the entity reference.
void ReportXmlEntity(XmlImportSession& session, XmlStream& stream, const QString& code) {
    ReportXmlError(session, stream.line(),
                   QStringLiteral("Entità esterna &") + stream.reader().name().toString() +
                       QStringLiteral("; non letta: il testo dell'articolo è incompleto"),
                   QString(), code);
}

void ReportXmlExternalEntities(XmlImportSession& session, XmlStream& stream) {
    // Qt gives these declarations while the current token is the DTD and an empty list otherwise,
    // so the call has to come before the reader moves on.
    for (const QXmlStreamEntityDeclaration& entity : stream.reader().entityDeclarations()) {
        // An entity with neither identifier has its text in the document itself, so there is
        // nothing external to report.
        if (entity.systemId().isEmpty() && entity.publicId().isEmpty()) continue;
        const QString source =
            entity.systemId().isEmpty() ? entity.publicId().toString() : entity.systemId().toString();
        ReportXmlError(session, stream.line(),
                       QStringLiteral("Entità esterna &") + entity.name().toString() +
                           QStringLiteral("; non letta: i testi che la usano restano senza"),
                       QStringLiteral("<!DOCTYPE"), source);
    }
}

void FinishXmlReading(XmlImportSession& session) {
    // Err_Imp.txt is written just when there are errors; a reading without them leaves the file on
    // disk as it is.
    if (session.errorCount == 0) return;
    QString error;
    // A failed write is reported, but the number of errors is still shown after it.
    if (!WriteLineFile(XmlErrorFilePath(), session.errorLines, &error))
        ErrorBox(QStringLiteral("Errore di scrittura nel file [") + XmlErrorFilePath() + QStringLiteral("]\n") + error);
    ErrorBox(QStringLiteral("Attenzione! Trovati ") + QString::number(session.errorCount) +
             QStringLiteral(" errori (lo = Err_Imp.txt"));
}

// --- Texts and numbers ---------------------------------------------------------------------------

QString CleanXmlText(const QString& text) {
    // Most texts need nothing but the trimming.
    bool plain = true;
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        // Besides control characters this looks for U+00C3 and U+00E2, the letters that begin the
        // garbled sequences mended below. A text with none of these needs no copy.
        if (u < 0x20 || (u >= 0x7F && u <= 0x9F) || u == 0x00C3 || u == 0x00E2) {
            plain = false;
            break;
        }
    }
    if (plain) return TrimBlanks(text);
    QString out;
    out.reserve(text.size());
    const QChar* p = text.constData();
    const qsizetype n = text.size();
    bool garbled = false;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = p[i].unicode();
        if (u < 0x20 || (u >= 0x7F && u <= 0x9F)) {
            // A line break written as CR LF is one blank.
            if (u == '\r' && i + 1 < n && p[i + 1].unicode() == '\n') ++i;
            out.append(QLatin1Char(' '));
            continue;
        }
        if (u == 0x00C3 || u == 0x00E2) garbled = true;
        out.append(p[i]);
    }
    if (garbled) {
        // Letters of a file encoded twice in UTF-8, as they read once decoded.
        static const std::array<std::pair<const char16_t*, const char16_t*>, 6> mend = {{
            {u"\u00E2\u20AC\u201C", u"-"},
            {u"\u00C3\u00A8", u"\u00E8"},
            {u"\u00C3\u00B9", u"\u00F9"},
            {u"\u00E2\u20AC\u2122", u"'"},
            {u"\u00C3", u"\u00E0"},
            {u"\u00E0\u201C", u"\u00E0"},
        }};
        // The order of the pairs matters. The pairs for U+00E8 and U+00F9 begin with U+00C3, so
        // they must be replaced before the rule that turns U+00C3 alone into U+00E0. The last rule
        // removes a U+201C that the rule before it can leave after the U+00E0. A U+00E2 that is
        // not part of a listed sequence stays as it is.
        for (const auto& [from, to] : mend) out.replace(QString::fromUtf16(from), QString::fromUtf16(to));
    }
    return TrimBlanks(out);
}

// Brings a number of the XML file into the program's own format. Text that does not fit the
// pattern comes back trimmed but otherwise unchanged, so that ParseXmlNumber can judge it later
// and report it with its line.
QString XmlNumberText(const QString& text) {
    const QString t = text.trimmed();
    // [sign] digits [. digits] [e [sign] digits], at least one digit before the exponent.
    qsizetype i = 0;
    const qsizetype n = t.size();
    auto digits = [&] {
        const qsizetype from = i;
        while (i < n && t[i] >= QLatin1Char('0') && t[i] <= QLatin1Char('9')) ++i;
        return i - from;
    };
    if (i < n && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+'))) ++i;
    qsizetype mantissa = digits();
    if (i < n && t[i] == QLatin1Char('.')) {
        ++i;
        mantissa += digits();
    }
    // Digits on either side of the point are enough: ".5" and "5." pass, while "." or a sign alone
    // does not.
    if (mantissa == 0) return t;
    if (i < n && (t[i] == QLatin1Char('e') || t[i] == QLatin1Char('E'))) {
        ++i;
        if (i < n && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+'))) ++i;
        if (digits() == 0) return t;
    }
    // Anything left over means it is not a plain number: "12,50" stops at the comma and is
    // returned as it is.
    if (i != n) return t;
    // Only ASCII digits, signs, a point and an exponent are left: read them as C does.
    double value = 0;
    if (n < 64) {
        char ascii[64];
        for (qsizetype k = 0; k < n; ++k) ascii[k] = static_cast<char>(t[k].unicode());
        // std::from_chars does not accept a leading plus sign, so it is stepped over.
        const char* first = ascii + (ascii[0] == '+' ? 1 : 0);
        // The pattern above has already accounted for each character, so the error code is enough
        // and the end position need not be compared. A value out of range gives an error code and
        // the text is returned.
        if (std::from_chars(first, ascii + n, value).ec != std::errc()) return t;
    } else {
        bool ok = false;
        // Texts of 64 characters or more don't fit the buffer and take the slower conversion.
        value = t.toDouble(&ok);
        if (!ok) return t;
    }
    if (!std::isfinite(value)) return t;
    // Six decimals at most, as the prices of a list keep.
    return FormatNumber(26, false, value);
}

// Returns 0 both for a blank text, which is no error, and for a wrong number, which is reported.
// The caller can't tell the two apart from the result.
double ParseXmlNumber(XmlImportSession& session, const QString& text, int roundingCode, const QString& label,
                      qint64 line) {
    if (TrimBlanks(text).isEmpty()) return 0;
    double value = 0;
    if (!ParseNumber(text, roundingCode, value) || !std::isfinite(value)) {
        ReportXmlError(session, line, label + QStringLiteral(" [") + text + QStringLiteral("] errato"));
        return 0;
    }
    return value;
}

// --- The preview -----------------------------------------------------------------------------------

bool AddPreviewRow(XmlImportSession& session, XmlArticleValues& values, qint64 line, const QString& tag) {
    // With no description at all there is no article, and no row is added. With one of the two, it
    // serves as both.
    if (values.shortText.isEmpty() && values.fullText.isEmpty()) return false;
    QString shortText = values.shortText.isEmpty() ? values.fullText : values.shortText;
    QString fullText = values.fullText.isEmpty() ? values.shortText : values.fullText;
    std::array<QString, 3> prices = values.prices;
    // With the unit "%" and a first price of "15", both descriptions get " (Percentuale del 15%)"
    // and the three prices are emptied, so the import reads them as 0. The unit itself stays "%".
    if (values.unit == QLatin1String("%")) {
        // A percentage is no price: its value goes into the descriptions.
        const QString note = QStringLiteral(" (Percentuale del ") + prices[0] + QStringLiteral("%)");
        shortText += note;
        fullText += note;
        for (QString& p : prices) p.clear();
    }
    // The row is not yet in the preview, so its number is the count plus one: the first row gets
    // the progressive code 1.
    const int row = session.preview.rowCount() + 1;
    std::array<QString, PreviewColumnCount> cells;
    cells[PreviewCode] = session.options.progressiveCode ? QString::number(row) : values.code;
    cells[PreviewAlpha] = TrimUpper(values.alphaCode);
    cells[PreviewShort] = shortText;
    cells[PreviewFull] = fullText;
    cells[PreviewUnit] = values.unit;
    cells[PreviewPrice1] = prices[0];
    cells[PreviewPrice2] = prices[1];
    cells[PreviewPrice3] = prices[2];
    cells[PreviewWorkBody] = QString::number(values.workBody);
    cells[PreviewCategory] = QString::number(values.category);
    cells[PreviewSubCategory] = QString::number(values.subCategory);
    cells[PreviewLabour] = values.labour;
    cells[PreviewSafety] = values.safety;
    cells[PreviewLine] = QString::number(line);
    // The error comes after the append, so the row count it records includes this row: for the
    // fifth row it says 5. One error covers the characters replaced in the whole row.
    const int missing = session.preview.append(cells);
    if (missing > 0) ReportXmlError(session, line, MissingCharactersMessage(missing), tag, cells[PreviewAlpha]);
    return true;
}

// Gives the text as it will read once stored, with "?" for the characters that can't be encoded.
// Control characters are not counted, so a text that has no other oddity comes back with them
// still in it.
QString StorableText(XmlImportSession& session, const QString& text, qint64 line, const QString& tag) {
    int missing = 0;
    const QByteArray bytes = EncodeCountingMissing(text, missing);
    if (missing == 0) return text;
    ReportXmlError(session, line, MissingCharactersMessage(missing), tag, text);
    return codepage::decode(bytes);
}

// --- Steps -----------------------------------------------------------------------------------------

bool RunReadTables(XmlImportSession& session) {
    session.showParameters = false;
    if (!LoadXmlFile(session, session.options.fileName)) return false;
    // Just the DialectSix files have their tables read at this step. For the others the tables are
    // emptied, so nothing stays from a file read earlier.
    if (session.options.effectiveDialect() == DialectSix)
        ReadXmlTables(session);
    else
        ResetXmlTables(session);
    session.XmlImportState = 1;
    return true;
}

bool RunXmlCheck(XmlImportSession& session) {
    session.showParameters = false;
    if (!session.file.isLoaded()) return false;
    if (session.options.effectiveDialect() == DialectSix)
        ParseSixProducts(session);
    else
        ParseLiguriaArticles(session);
    // State 2 means that the check was run, not that it found no errors; those are counted in the
    // session.
    session.XmlImportState = 2;
    // Without groups there is no table to take categories from, so the option is changed in the
    // session itself and the import that follows uses the new choice.
    if (TableRows(session.tables.groups) == 0 && session.options.categories == CategoriesFromTable)
        session.options.categories = CategoriesFromTest;
    return true;
}

int RunXmlImport(XmlImportSession& session) {
    const PriceListSlot slot = std::clamp(session.slot, 0, PriceListSlotCount - 1);
    // The prices are rounded as the target list rounds them.
    ReadPriceListParameters(slot);
    if (!OpenPriceListFiles(slot)) return -1;
    // The size before the import is what the articles on disk are counted against if a write
    // fails.
    const std::size_t before = ArticleList[std::size_t(slot)].size();
    std::vector<int> rows;
    bool failed = false;
    QStringList why;
    int imported = ImportPreviewedArticles(session, &rows, &failed, &why);
    // The write's own error, before anything else can take its place.
    const QString writeError = why.isEmpty() ? RecordFileError : why.join(QLatin1Char('\n'));
    const QStringList notPutBack = ArticleSaveNotPutBack;
    ClosePriceListFiles();
    if (failed) {
        // What reached the disk is the list: the articles after it were not imported (a write
        // that fails leaves the files as they were before it).
        ReloadPriceList(slot);
        const std::size_t now = ArticleList[std::size_t(slot)].size();
        // The count returned by the import can include articles still waiting in the buffer when
        // the write failed, so it is worked out again from the reloaded list: 200 articles before
        // and 328 now make 128 imported.
        imported = now > before ? int(now - before) : 0;
    }
    // A run stopped before its first article leaves the list as it was, its names included.
    const bool names = session.options.categories > CategoriesNotManaged && (imported > 0 || !failed);
    // Filled before the messages, because its note about names left out is shown at their end. The
    // names are saved after them.
    const QString namesNote = names ? FillImportedCategoryNames(session) : QString();
    const QString note = namesNote.isEmpty() ? QString() : QLatin1Char('\n') + namesNote;
    // rows holds the preview rows for which a save was tried, in order, so the entry at index
    // imported is the first article not on disk. If the second batch of 128 fails, rows has 256
    // entries, 128 articles are on disk and rows[128] is the one to name.
    if (failed && imported < int(rows.size())) {
        const int row = rows[std::size_t(imported)];
        const QString code = TrimUpper(session.preview.cell(row, PreviewAlpha));
        const QString article = QStringLiteral("riga ") + QString::number(row + 1) + QStringLiteral(", codice ") + code;
        const qint64 line = session.preview.cell(row, PreviewLine).toLongLong();
        ReportXmlError(session, line,
                       QStringLiteral("Importazione interrotta: articolo non scritto (") + article + QStringLiteral(")"));
        // One message: the article not written, how far the run got, why, and the names note.
        ErrorBox(QStringLiteral("Importazione interrotta all'articolo della ") + article +
                 QStringLiteral(": importati %1 articoli di %2; ")
                     .arg(IntToTextSep(imported), IntToTextSep(PreviewedArticleCount(session))) +
                 writeError +
                 (notPutBack.isEmpty() ? QString() : QLatin1Char('\n') + ArticleFilesPutBackText(code, notPutBack)) +
                 note);
    } else {
        // A failure can come with no article missing from the list; the write error is then shown
        // alone, and the usual count after it.
        if (failed && !why.isEmpty()) ErrorBox(writeError);
        InfoBox((imported > 0 ? QStringLiteral("Importati ") + QString::number(imported) + QStringLiteral(" articoli")
                              : QStringLiteral("Nessun articolo importato")) +
                note);
    }
    if (names) SaveCategoryNames(true, slot);
    if (imported > 0) session.XmlImportState = 3;
    return imported;
}

int PreviewedArticleCount(const XmlImportSession& session) {
    int count = 0;
    // Uses the same test as the import for rows without text, so the "of %2" in the message leaves
    // out rows that are passed over. Rows later refused for their price are still counted.
    for (int r = 0; r < session.preview.rowCount(); ++r)
        if (!IsBlank(session.preview.cell(r, PreviewShort)) || !IsBlank(session.preview.cell(r, PreviewFull))) ++count;
    return count;
}

int ImportPreviewedArticles(XmlImportSession& session, std::vector<int>* importedRows, bool* failed,
                            QStringList* writeErrors) {
    if (failed) *failed = false;
    // The run says which article was not written, and why, in its own message: the write
    // errors wait (the files are put back meanwhile) and are taken at the end.
    const HeldRecordFileErrors held;
    const PriceListSlot slot = std::clamp(session.slot, 0, PriceListSlotCount - 1);
    const XmlPreviewRows& rows = session.preview;
    const int total = rows.rowCount();
    if (session.progress) session.progress(0, total, -1);
    int imported = 0;
    int lastStep = 0;
    bool written = true;
    // The files are written a batch of articles at a time, each file in one piece.
    constexpr int BatchArticles = 128;
    // Room for the whole preview is asked for at once, so the list need not be moved in memory as
    // articles are added.
    ArticleList[std::size_t(slot)].reserve(ArticleList[std::size_t(slot)].size() + std::size_t(total));
    BufferPriceListWrites(true);
    for (int r = 0; r < total && written; ++r) {
        const std::array<QString, PreviewColumnCount> cell = rows.cells(r);
        const QString& shortText = cell[PreviewShort];
        const QString& fullText = cell[PreviewFull];
        if (IsBlank(shortText) && IsBlank(fullText)) continue;
        const qint64 line = qint64(ParseXmlNumber(session, cell[PreviewLine], 0, QStringLiteral("i"), 0));
        // The description texts below are appended to ArticleData, so what the previous row left
        // there has to go first.
        ResetArticleData(false);

        const double code = ParseXmlNumber(session, cell[PreviewCode], 0, QStringLiteral("Codice Num"), line);
        // A code out of range is reported and becomes 0, but the article is still imported. The
        // test must come before the cast, which is undefined for a value that doesn't fit the
        // integer.
        if (code < 0 || code >= NoRecord) {
            ReportXmlError(session, line, QStringLiteral("Codice Num [") + cell[PreviewCode] + QStringLiteral("] errato"));
            ArticleData.Code = 0;
        } else {
            ArticleData.Code = static_cast<std::int32_t>(code);
        }
        ArticleData.AlphaCode = TrimUpper(cell[PreviewAlpha]).left(AlphaCodeChars);
        ArticleData.Unit = cell[PreviewUnit].left(UnitChars);
        AppendDescriptionText(ArticleData.FullText, IsBlank(fullText) ? shortText : fullText);
        // The full text is already in ArticleData at this point, ready for the short description
        // to be built when the preview has none.
        if (IsBlank(shortText))
            BuildShortDescription();
        else
            AppendDescriptionText(ArticleData.ShortText, shortText);

        bool priceBeyond = false;
        // The loop goes on after a bad price, so an article with two of them gets two errors.
        for (int i = 0; i < 3; ++i) {
            const double price = ParseXmlNumber(session, cell[std::size_t(PreviewPrice1 + i)],
                                                PriceColumnRounding[std::size_t(i)],
                                                QStringLiteral("Prezzo") + QString::number(i + 1), line);
            // Past the largest figure the article editor could not save the article: not stored.
            if (!FigureHeldToTheCent(price)) {
                ReportXmlError(session, line,
                               PriceBeyondMessage(i) + QStringLiteral(" [") +
                                   cell[std::size_t(PreviewPrice1 + i)] +
                                   QStringLiteral("], articolo non importato"));
                priceBeyond = true;
            }
            ArticleData.Prices[std::size_t(i)] = price;
        }
        // Leaves before the row is added to importedRows. That list must hold just the rows sent
        // to SaveArticle, or the article named after a failure would be the wrong one.
        if (priceBeyond) continue;

        int category = 0;
        int subCategory = 0;
        // With CategoriesFromTest the number in the subcategory column is stored one level up, as
        // the category, and the subcategory stays 0. With the table both columns are used. With
        // other options both numbers stay 0.
        if (session.options.categories == CategoriesFromTest) {
            category = int(ParseXmlNumber(session, cell[PreviewSubCategory], 0, QStringLiteral("Categoria 3"), line));
        } else if (session.options.categories == CategoriesFromTable) {
            category = int(ParseXmlNumber(session, cell[PreviewCategory], 0, QStringLiteral("Categoria 2"), line));
            subCategory = int(ParseXmlNumber(session, cell[PreviewSubCategory], 0, QStringLiteral("Categoria 3"), line));
        }
        // A number of more than three digits would spill into the level above.
        std::int32_t packed = 0;
        if (!TryPackCategory(0, category, subCategory, packed)) {
            ReportXmlError(session, line,
                           QStringLiteral("Categoria [") + QString::number(category) + QStringLiteral("/") +
                               QString::number(subCategory) + QStringLiteral("] errata"));
            packed = 0;
        }
        ArticleData.CategoryCode = packed;

        ArticleData.LabourPercent = static_cast<float>(ParseXmlNumber(
            session, cell[PreviewLabour], Settings.RoundPercentages, QStringLiteral("% Manodopera"), line));
        double safety = ParseXmlNumber(session, cell[PreviewSafety], Settings.RoundPercentages,
                                       QStringLiteral("% Sicurezza"), line);
        // An amount in euro becomes a percentage of the first price: 2 euro on a price of 50 is 2
        // * 100 / 50 = 4. The first price can be 0, hence SafeDiv, and it must already be in
        // ArticleData.
        if (session.options.safetyInEuro) safety = SafeDiv(safety * 100, ArticleData.Prices[0]);
        ArticleData.SafetyPercent = static_cast<float>(safety);
        ArticleData.LumpSum = 0;
        ArticleData.NotPrinted = 0;

        // Set to no article for each row, so the save is that of a new article and not of the one
        // saved just before.
        CurrentArticle[std::size_t(slot)] = NoArticle;
        // Noted before the save, so that the row whose save fails is in the list too.
        if (importedRows) importedRows->push_back(r);
        written = SaveArticle(CurrentArticle[std::size_t(slot)], slot);
        if (written) ++imported;
        // A batch is written after each 128 saved articles. The articles of a failed batch are
        // already in imported, so after a failure this number can be higher than what is on disk.
        if (written && imported % BatchArticles == 0) written = FlushPriceListWrites();
        // The product is taken in 64 bits, since a 32-bit int would overflow from 21,474,837 rows.
        // Progress is reported when the percentage rises, so at most 100 times here: with 1000
        // rows, first at row 10.
        const int step = int(qint64(r + 1) * 100 / std::max(1, total));
        if (session.progress && step > lastStep) {
            lastStep = step;
            session.progress(r + 1, total, -1);
        }
    }
    // Writes the last, incomplete batch: of 300 articles, 256 went out in the loop and 44 go out
    // here. It must come before the buffering is turned off, and is skipped once a write has
    // failed.
    if (written) written = FlushPriceListWrites();
    BufferPriceListWrites(false);
    ResetArticleData(false);
    if (failed) *failed = !written;
    // Taken while held is still in scope, as it is what keeps the write errors back until then.
    if (!written && writeErrors) *writeErrors = HeldRecordFileErrors::take();
    // Rows passed over at the end of the preview report no progress, so the end is reported here.
    if (session.progress) session.progress(total, total, -1);
    return imported;
}

QString FillImportedCategoryNames(XmlImportSession& session) {
    ClearCategoryNames();
    const XmlTables& t = session.tables;
    // The names past the list's capacity are not kept: they are counted and said.
    int dropped = 0;
    int highest = 0;
    auto fill = [&dropped, &highest](int level, const TextGrid& grid, int column) {
        const int all = TableRows(grid);
        const int rows = std::min(all, CategoryCount);
        // The name of table row n gets number n, so an article's category number must be the row
        // number of its name. Row 0 is the heading and is not copied.
        for (int n = 1; n <= rows; ++n) CategoryNames[std::size_t(level)][std::size_t(n)] = grid.cell(n, column);
        dropped += all - rows;
        // Two tables may be copied, so the highest row number of either is kept for the range
        // given in the note, while dropped adds up the names left out of both.
        highest = std::max(highest, all);
    };
    // Must agree with the levels used by ImportPreviewedArticles. With CategoriesFromTest its
    // number goes to the category level, so the category grid gives the names of that level,
    // except for DialectLiguria. In the other cases the groups name the categories and the
    // category grid names the subcategories.
    if (session.options.categories != CategoriesFromTest || session.options.effectiveDialect() == DialectLiguria) {
        fill(CategoryNameLevel, t.groups, 3);
        fill(SubCategoryLevel, t.categoryGrid, 1);
    } else {
        fill(CategoryNameLevel, t.categoryGrid, 1);
    }
    if (dropped == 0) return QString();
    const QString note = QStringLiteral("%1 nomi di categoria oltre il %2 non memorizzati (%3–%4)")
                             .arg(dropped)
                             .arg(CategoryCount)
                             .arg(CategoryCount + 1)
                             .arg(highest);
    ReportXmlError(session, 0, note);
    return note;
}

}  // namespace quib
