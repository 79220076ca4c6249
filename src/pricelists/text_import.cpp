#include "pricelists/text_import.h"

#include "core/codepage.h"
#include "core/dialogs.h"
#include "core/lookups.h"
#include "core/paths.h"
#include "core/rounding.h"
#include "core/safe_save.h"
#include "core/scratch_notes.h"
#include "core/settings.h"
#include "core/text.h"
#include "pricelists/description_tools.h"
#include "pricelists/descriptions.h"
#include "pricelists/price_list.h"
#include "pricelists/price_list_params.h"
#include "pricelists/record_files.h"
#include "pricelists/unit_conversion.h"

#include <QFileInfo>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <utility>

namespace quib {

// --- The source file ----------------------------------------------------------------------

namespace {

constexpr qint64 BlockBytes = 65536;

QString DecodeLine(const QByteArray& bytes, SourceEncoding encoding) { return DecodeTextLine(bytes, encoding); }

// The end of the line of bytes that begins at from: a CR, an LF or a CR LF ends a line, as
// each of the three systems writes its texts. Gives the line's length and where the next one
// begins. False when no end is found, and when the bytes stop on a CR whose LF may come with
// the bytes still to read (more).
bool FindLineEnd(const QByteArray& bytes, qsizetype from, bool more, qsizetype& length, qsizetype& next) {
    const char* data = bytes.constData();
    const qsizetype size = bytes.size();
    for (qsizetype i = from; i < size; ++i) {
        const char c = data[i];
        if (c != '\n' && c != '\r') continue;
        if (c == '\r' && i + 1 == size && more) return false;
        length = i - from;
        next = c == '\r' && i + 1 < size && data[i + 1] == '\n' ? i + 2 : i + 1;
        return true;
    }
    return false;
}

}  // namespace

SourceEncoding DetectSourceEncoding(const QByteArray& bytes) { return DetectTextEncoding(bytes); }

SourceFileInfo ScanSourceFile(const QString& path) {
    SourceFileInfo info;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return info;
    info.exists = true;
    Utf8Check check;
    QByteArray block(BlockBytes, '\0');
    char last = '\n';
    bool first = true;
    bool mark = false;
    for (;;) {
        const qint64 n = file.read(block.data(), BlockBytes);
        if (n <= 0) break;
        const char* data = block.constData();
        if (first && n >= 3 && QByteArray::fromRawData(data, 3) == Utf8ByteOrderMark()) mark = true;
        first = false;
        // Lines as the reader takes them: CR, LF and CR LF each end one.
        for (qint64 i = 0; i < n; ++i) {
            if (data[i] == '\r' || (data[i] == '\n' && last != '\r')) ++info.lines;
            last = data[i];
        }
        check.feed(data, n);
    }
    if (last != '\n' && last != '\r') ++info.lines;
    info.encoding = mark ? SourceEncoding::Utf8WithMark : check.utf8() ? SourceEncoding::Utf8 : SourceEncoding::CodePage;
    return info;
}

bool SourceLineReader::open(const QString& path, SourceEncoding encoding) {
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::ReadOnly)) return false;
    file_ = std::move(file);
    buffer_.clear();
    start_ = 0;
    eof_ = false;
    failed_ = false;
    consumed_ = 0;
    encoding_ = encoding;
    if (encoding == SourceEncoding::Utf8WithMark) {
        const QByteArray head = file_->peek(3);
        if (head == Utf8ByteOrderMark()) {
            file_->skip(3);
            consumed_ = 3;
        }
    }
    advance();
    return true;
}

void SourceLineReader::openBytes(const QByteArray& bytes, SourceEncoding encoding) {
    file_.reset();
    buffer_ = bytes;
    start_ = encoding == SourceEncoding::Utf8WithMark && bytes.startsWith(Utf8ByteOrderMark()) ? 3 : 0;
    consumed_ = start_;
    eof_ = true;
    failed_ = false;
    encoding_ = encoding;
    lastUtf8_ = false;
    advance();
}

void SourceLineReader::openText(const QString& text) { openBytes(text.toUtf8(), SourceEncoding::Utf8); }

bool SourceLineReader::fetch(QByteArray& line) {
    for (;;) {
        qsizetype length = 0;
        qsizetype next = 0;
        if (FindLineEnd(buffer_, start_, !eof_, length, next)) {
            line = buffer_.mid(start_, length);
            consumed_ += next - start_;
            start_ = next;
            return true;
        }
        if (eof_) {
            if (start_ >= buffer_.size()) return false;
            line = buffer_.mid(start_);
            consumed_ += line.size();
            start_ = buffer_.size();
            return true;
        }
        // What was taken is dropped before the next block comes in: one block (and the line
        // being cut) is all that is held.
        buffer_.remove(0, start_);
        start_ = 0;
        const qint64 had = buffer_.size();
        buffer_.resize(had + BlockBytes);
        const qint64 n = file_->read(buffer_.data() + had, BlockBytes);
        buffer_.resize(had + std::max<qint64>(n, 0));
        if (n < 0) failed_ = true;
        if (n <= 0) eof_ = true;
    }
}

bool SourceLineReader::restIsBlank(const std::function<bool(const QString&)>& blank) {
    if (!hasNext_) return true;
    if (!blank(next_)) return false;
    // Most often a line that is not blank follows within what is already read: found there
    // without copying it (this runs before every article of a file with blank lines).
    qsizetype length = 0;
    qsizetype next = 0;
    for (qsizetype from = start_; FindLineEnd(buffer_, from, !eof_, length, next); from = next)
        if (!blank(DecodeLine(buffer_.mid(from, length), encoding_))) return false;
    QByteArray rest = buffer_.mid(start_);
    bool atFileEnd = eof_ || !file_;
    const qint64 resume = file_ ? file_->pos() : 0;
    bool answer = true;
    for (;;) {
        qsizetype from = 0;
        while (FindLineEnd(rest, from, !atFileEnd, length, next)) {
            if (!blank(DecodeLine(rest.mid(from, length), encoding_))) {
                answer = false;
                break;
            }
            from = next;
        }
        if (!answer) break;
        rest.remove(0, from);
        if (atFileEnd) {
            answer = rest.isEmpty() || blank(DecodeLine(rest, encoding_));
            break;
        }
        const qint64 had = rest.size();
        rest.resize(had + BlockBytes);
        const qint64 n = file_->read(rest.data() + had, BlockBytes);
        rest.resize(had + std::max<qint64>(n, 0));
        if (n <= 0) atFileEnd = true;
    }
    if (file_) file_->seek(resume);
    return answer;
}

void SourceLineReader::advance() {
    QByteArray line;
    hasNext_ = fetch(line);
    next_ = hasNext_ ? DecodeLine(line, encoding_) : QString();
    nextUtf8_ = hasNext_ && encoding_ == SourceEncoding::CodePage && IsUtf8BeyondAscii(line);
}

QString SourceLineReader::next() {
    if (!hasNext_) return QString();
    QString line = std::move(next_);
    lastUtf8_ = nextUtf8_;
    advance();
    return line;
}

bool ReadSourceText(const QString& path, QString& text, SourceEncoding& encoding) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QByteArray bytes = file.readAll();
    encoding = DetectSourceEncoding(bytes);
    SourceLineReader reader;
    reader.openBytes(bytes, encoding);
    QStringList lines;
    while (!reader.atEnd()) lines << reader.next();
    text = lines.join(QLatin1Char('\n'));
    return true;
}

bool WriteSourceText(const QString& path, const QString& text, SourceEncoding encoding) {
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
    if (encoding == SourceEncoding::CodePage && !codepage::canEncode(text) &&
        !AskYesNo(QStringLiteral("Il testo contiene caratteri che il file non può contenere: saranno scritti "
                                 "come \"?\". Salvo ?")))
        return false;
    QByteArray bytes;
    if (encoding == SourceEncoding::Utf8WithMark) bytes = Utf8ByteOrderMark();
    for (const QString& line : std::as_const(lines)) {
        bytes += encoding == SourceEncoding::CodePage ? codepage::encode(line) : line.toUtf8();
        bytes += "\r\n";
    }
    QString reason;
    if (WriteFileAtomically(path, bytes, &reason)) return true;
    ErrorBox(QStringLiteral("Impossibile salvare il file ") + path +
             (reason.isEmpty() ? QString() : QStringLiteral("\n") + reason));
    return false;
}

// --- Records and fields ---------------------------------------------------------------------

QString ReplaceCsvQuotes(const QString& line) {
    if (!line.contains(QLatin1Char('"'))) return line;
    QString out;
    out.reserve(line.size());
    for (qsizetype i = 0; i < line.size();) {
        if (line.at(i) != QLatin1Char('"')) {
            out += line.at(i++);
            continue;
        }
        qsizetype run = 0;
        while (i < line.size() && line.at(i) == QLatin1Char('"')) {
            ++run;
            ++i;
        }
        // Triples become one quote until fewer than three are left; a pair left is an apostrophe.
        const bool pair = run == 2 || (run > 2 && run % 2 == 0);
        out += pair ? QLatin1Char('\'') : QLatin1Char('"');
    }
    return out;
}

QString StripFieldQuotes(const QString& field, int qualifier) {
    if (qualifier == QualifierDoubleQuote) return QString(field).remove(QLatin1Char('"'));
    if (qualifier == QualifierApostrophe) return QString(field).remove(QLatin1Char('\''));
    return field;
}

namespace {

// In a quoted field: the double quote at i closes it when the delimiter or the end of the text
// follows, past any blanks (a blank that is not the delimiter itself). Then next is where the
// next field begins, or -1 at the end.
bool QuoteClosesField(QStringView text, qsizetype i, const QString& delimiter, qsizetype& next) {
    qsizetype j = i + 1;
    while (j < text.size() && !(!delimiter.isEmpty() && text.mid(j).startsWith(delimiter)) &&
           (text.at(j) == QLatin1Char(' ') || text.at(j) == QLatin1Char('\t')))
        ++j;
    if (j == text.size()) {
        next = -1;
        return true;
    }
    if (delimiter.isEmpty() || !text.mid(j).startsWith(delimiter)) return false;
    next = j + delimiter.size();
    return true;
}

}  // namespace

QStringList SplitFields(const QString& record, int count, const QString& delimiter, bool quotedCsv, int qualifier,
                        int* present) {
    QStringList fields;
    if (present) *present = 1;
    if (count <= 0) return fields;
    fields.reserve(count);
    if (delimiter.isEmpty()) {
        fields << StripFieldQuotes(record, qualifier);
        while (fields.size() < count) fields << QString();
        return fields;
    }
    // Inside a quoted field of a quoted csv a double quote is a character of the field
    // ("Tubo da 3" pollici"); elsewhere the qualifier's quotes are dropped.
    auto clean = [&](const QString& field, bool quoted) {
        if (quoted && qualifier == QualifierDoubleQuote) return field;
        return StripFieldQuotes(field, qualifier);
    };
    const QChar quote = QLatin1Char('"');
    qsizetype pos = 0;
    bool more = true;  // a delimiter was passed, so one more field follows (maybe empty)
    int found = 0;
    // The fields past the count are only counted, when asked.
    while (more && (fields.size() < count || present)) {
        ++found;
        qsizetype start = pos;
        qsizetype end = -1;  // the field's end; -1: the record's end
        const bool quoted = quotedCsv && pos < record.size() && record.at(pos) == quote;
        if (quoted) {
            start = pos + 1;
            qsizetype next = -1;
            qsizetype close = record.indexOf(quote, start);
            while (close >= 0 && !QuoteClosesField(record, close, delimiter, next))
                close = record.indexOf(quote, close + 1);
            end = close;
            more = close >= 0 && next >= 0;
            pos = next;
        } else {
            end = record.indexOf(delimiter, pos);
            more = end >= 0;
            pos = end + delimiter.size();
        }
        if (fields.size() < count)
            fields << clean(end < 0 ? record.mid(start) : record.mid(start, end - start), quoted);
    }
    while (fields.size() < count) fields << QString();
    if (present) *present = found;
    return fields;
}

bool QuotedFieldOpenAtEnd(const QString& line, const QString& delimiter, bool open) {
    const QChar quote = QLatin1Char('"');
    qsizetype pos = 0;
    for (;;) {
        if (open) {
            qsizetype next = -1;
            qsizetype close = line.indexOf(quote, pos);
            while (close >= 0 && !QuoteClosesField(line, close, delimiter, next)) close = line.indexOf(quote, close + 1);
            if (close < 0) return true;
            if (next < 0) return false;
            pos = next;
            open = false;
            continue;
        }
        // At the start of a field.
        if (pos < line.size() && line.at(pos) == quote) {
            open = true;
            ++pos;
            continue;
        }
        if (delimiter.isEmpty()) return false;
        const qsizetype end = line.indexOf(delimiter, pos);
        if (end < 0) return false;
        pos = end + delimiter.size();
    }
}

QString ExtractField(const QString& record, int n, const QString& delimiter, bool quotedCsv, int qualifier) {
    if (n <= 0) return QString();
    return SplitFields(record, n, delimiter, quotedCsv, qualifier).back();
}

QString AppendSubItemLetters(const QString& code, int n) {
    auto letter = [](int i) { return QChar(QLatin1Char(char('A' + i))); };
    QString suffix;
    if (n >= 1 && n <= 26)
        suffix = letter(n - 1);
    else if (n >= 27 && n <= 52)
        suffix = QStringLiteral("A") + letter(n - 27);
    else if (n >= 53 && n <= 234)
        suffix = QString(letter(1 + (n - 53) / 26)) + letter((n - 53) % 26);
    else if (n >= 235 && n <= 255)
        suffix = QStringLiteral("J") + letter(n - 235);
    if (suffix.isEmpty()) return code;
    QString out = code + suffix;
    for (int i = 0; i < 2 && out.size() > AlphaCodeChars; ++i) {
        const qsizetype dash = out.indexOf(QLatin1Char('-'));
        if (dash < 0) break;
        out.remove(dash, 1);
    }
    return out;
}

// --- Errors ---------------------------------------------------------------------------------

QString ImportErrorMessage(int type, const QString& codeText) {
    switch (type) {
    case 1: return QStringLiteral("Controllare spaziatura");
    case 2: return QStringLiteral("Iniziale descrizione minuscolo");
    case 3: return QStringLiteral("Codice articolo numerico errato");
    case 4: return QStringLiteral("Codice articolo numerico fuori intervallo");
    case 5: return QStringLiteral("Codice Articolo Alfanumerico errato");
    case 6: return QStringLiteral("Codice articolo alfanumerico fuori intervallo");
    case 7: return QStringLiteral("Unità di misura errata");
    case 8: return QStringLiteral("Categoria articolo errata");
    case 9: return QStringLiteral("Prezzo articolo errato");
    case 10: return QStringLiteral("Incidenza manodopera errata");
    case 11: return QStringLiteral("Incidenza Sicurezza errata");
    case 12: return QStringLiteral("Descrizione corta");
    case 13: return QLatin1Char('"') + codeText + QStringLiteral("\" non in cod. alfanumerico");
    case 14: return QStringLiteral("prezzo non decimale");
    case 15: return QStringLiteral("prezzo uguale a zero");
    case ErrorUnencodable: return QStringLiteral("Caratteri non ammessi nel prezzario, salvati come \"?\"");
    case ErrorOpenQuote: return QStringLiteral("Virgolette non chiuse, articolo non importato");
    case ErrorMissingField: return QStringLiteral("Campo mancante, articolo non importato");
    case ErrorMixedEncoding: return QStringLiteral("Righe in UTF-8 in un file letto come Windows-1252");
    case ErrorEmptyField: return QStringLiteral("Ultimo campo vuoto, letto come 0");
    case ErrorPriceBeyond:
        return QStringLiteral("Prezzo ") + FigureBeyondText() + QStringLiteral(", articolo non importato");
    case ErrorTrailingLine:
        return QStringLiteral("Riga non vuota al posto delle righe vuote finali, articolo non importato");
    }
    return QString();
}

bool ClearImportReport(const QString& path) {
    const QString real = ResolveExistingPath(path);
    QFile file(real);
    if (!file.exists()) return true;
    bool notes = false;
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray head = file.read(qint64(sizeof ImportReportMark) - 1);
        notes = !head.isEmpty() && head != QByteArray(ImportReportMark);
        file.close();
    } else {
        notes = file.size() > 0;
    }
    if (!notes) return QFile::remove(real) || !QFile::exists(real);
    return RenameToOld(real);
}

// --- The run --------------------------------------------------------------------------------

namespace {

const QString Dashes(61, QLatin1Char('-'));

// "riga 7" or "righe 7-9".
QString LinesText(qint64 first, qint64 last) {
    if (last <= first) return QStringLiteral("riga ") + QString::number(last);
    return QStringLiteral("righe ") + QString::number(first) + QLatin1Char('-') + QString::number(last);
}

// The main item's description before a sub-item's, one blank between them.
QString JoinTexts(const QString& first, const QString& second) {
    const QString head = TrimBlanks(first);
    if (head.isEmpty()) return second;
    return head + QLatin1Char(' ') + second;
}

// FormulasInNumbers on while a run lasts: number fields may hold formulas.
class FormulasOn {
public:
    FormulasOn() : saved_(FormulasInNumbers) { FormulasInNumbers = true; }
    ~FormulasOn() { FormulasInNumbers = saved_; }
    FormulasOn(const FormulasOn&) = delete;
    FormulasOn& operator=(const FormulasOn&) = delete;

private:
    bool saved_;
};

class ImportRun {
public:
    ImportRun(SourceLineReader& source, qint64 sourceLines, TextImportOptions& options, TextGrid& units,
              PriceListSlot slot, const TextImportHooks& hooks)
        : source_(source), sourceLines_(sourceLines), o_(options), units_(units), slot_(slot), hooks_(hooks) {}

    // The error report: its file (may be null: nothing written) and the names of its head.
    void setReport(PendingFile* report, const QString& target, const QString& sourceName) {
        report_ = report;
        target_ = target;
        sourceName_ = sourceName;
    }
    // A preview instead of a run: each article's fields into a row of the grid (from row 1),
    // up to its last row.
    void setPreview(TextGrid* grid) { preview_ = grid; }
    void start();
    void run();
    // After the last article: what is said of the whole text.
    void finish();
    void writeSummary();
    TextImportResult result() const;
    bool reportFailed() const { return reportFailed_; }

private:
    bool exhausted() const { return source_.atEnd(); }
    // Records and fields.
    QString readRawLine();
    QString takeLine();
    QString readLogicalLine();
    QString readDataLine();
    QString readField();
    // The article.
    bool ImportOneArticle();
    bool blankRecord(const QString& record) const;
    void takeNumericCode(bool read);
    void takeAlphanumericCode(bool withParts);
    void readShortDescription();
    void readFullDescription();
    void takeUnit();
    void takeCategoryField(int level);
    void takePrice(int column);
    double takePercent(int type, bool asAmount);
    void skipTrailingLines();
    void mainAndSubItems();
    void addDescription(DescriptionChain& chain, const QString& text);
    // message: the error line's text (the type's own when empty); line: the line number shown
    // (the count of lines read when negative).
    void reportError(int type, const QString& message = QString(), qint64 line = -1);
    // The file's own number of a line counted as read: the skipped first lines are before it.
    qint64 fileLine(qint64 read) const { return read + linesSkipped_; }
    void previewField(const QString& field);
    void writeLine(const QString& line);
    void moveProgress();

    SourceLineReader& source_;
    qint64 sourceLines_;
    TextImportOptions& o_;
    UnitConverter units_;
    PriceListSlot slot_;
    const TextImportHooks& hooks_;
    bool importing_ = false;
    bool lines_ = false;
    QString delimiter_;
    int positions_ = 0;

    PendingFile* report_ = nullptr;
    bool reportFailed_ = false;
    QString target_;
    QString sourceName_;
    int errors_ = 0;
    std::array<int, ImportErrorKinds + 1> typeCounts_{};
    std::array<QString, ImportErrorKinds + 1> typeMessages_;

    qint64 linesRead_ = 0;
    qint64 linesSkipped_ = 0;
    int barPosition_ = 0;
    QString record_;
    QString lastField_;
    QStringList fields_;  // the fields of the current record (delimited mode)
    int presentFields_ = 0;  // how many the record really has
    bool emptyLast_ = false;  // the field read is the record's last one
    // The name of the field just read when it was the record's last one, there but empty.
    QString emptyLastName_;
    void reportEmptyNumber();
    bool recordTaken_ = false;
    int position_ = 0;
    int fieldsAtPosition_ = 0;
    // The option whose field is read next, for the report of a field the record lacks.
    QString fieldName_;
    // The first line of the article in hand (0 before its first line), and of the last record.
    qint64 articleFirstLine_ = 0;
    qint64 recordFirstLine_ = 0;
    TextDecoding decoding_;  // the lines read that were UTF-8 in a source read in the code page

    TextGrid* preview_ = nullptr;
    int previewRow_ = 1;
    int previewColumn_ = -1;  // where the field read goes (line mode)

    qint64 nextNumericCode_ = 0;
    qint64 nextAlphaCode_ = 0;
    int letterCounter_ = 1;
    QString previousAlphaCode_;
    QString mainCode_;
    QString mainText_;
    QString lastCode_;
    QString lastText_;
    double initialLabour_ = 0;
    double initialSafety_ = 0;

    // Per article.
    bool numericTaken_ = false;
    bool alphaTaken_ = false;
    QString part1_;
    QString part2_;
    QString collected_;
    QString unitToAdd_;
    bool dropArticle_ = false;
    bool unencodable_ = false;
    bool blankLineTaken_ = false;  // line mode: a blank line was read as a field

    int articles_ = 0;
    int articlesRead_ = 0;
    QString lastCodes_;  // of the last article counted
    bool stopped_ = false;
    bool failed_ = false;
};

void ImportRun::start() {
    importing_ = o_.ImportArticles;
    lines_ = o_.lineMode();
    delimiter_ = DelimiterString(o_.Delimiter);
    errors_ = 0;
    linesRead_ = 0;
    letterCounter_ = 1;
    previousAlphaCode_.clear();
    nextNumericCode_ = o_.NumericCodeStart;
    nextAlphaCode_ = o_.AlphaCodeStart;
    mainCode_.clear();
    mainText_.clear();
    lastCode_.clear();
    lastText_.clear();
    linesSkipped_ = 0;
    if (o_.SkipFirstLines)
        for (int i = 0; i < o_.FirstLinesSkipped && !exhausted(); ++i) {
            record_ = readRawLine();
            ++linesSkipped_;
        }
    barPosition_ = 0;
    if (hooks_.progress) hooks_.progress(0);
    // Rules the window hides are not applied: they are unticked, and then both are offered.
    const ImportControls shown = UpdateImportControls(o_, QString(), QString());
    if (!shown.MainByLength) o_.MainByLength = false;
    if (!shown.MainBySuffix) o_.MainBySuffix = false;
    for (QString& suffix : o_.MainSuffixes) suffix = TrimUpper(suffix);
    positions_ = MaxFieldPosition(o_);
    // The initial shares were checked by the caller: they are numbers.
    initialLabour_ = TextToFloatOrZero(o_.InitialLabour, Settings.RoundPercentages);
    initialSafety_ = TextToFloatOrZero(o_.InitialSafety, Settings.RoundPercentages);
}

void ImportRun::run() {
    bool end = true;
    while (!exhausted()) {
        end = false;
        if (preview_ && previewRow_ >= preview_->rowCount()) break;
        if (hooks_.stopRequested && *hooks_.stopRequested) {
            stopped_ = true;
            break;
        }
        // Blank lines left at the end make no article when blank lines are skipped.
        if (o_.SkipBlankLines && source_.restIsBlank([this](const QString& r) { return blankRecord(r); })) {
            end = true;
            break;
        }
        const qint64 before = source_.position();
        if (!ImportOneArticle()) break;
        // An article that took no line would be read again and again.
        if (source_.position() == before) break;
        end = true;
    }
    // The whole text gone through (blank lines left unread at its end too): the bar is full
    // before the closing message.
    if (end && !preview_ && barPosition_ < 100) {
        barPosition_ = 100;
        if (hooks_.progress) hooks_.progress(100);
    }
}

void ImportRun::writeLine(const QString& line) {
    if (!report_ || reportFailed_) return;
    if (!report_->write(codepage::encode(line) + "\r\n")) reportFailed_ = true;
}

void ImportRun::finish() {
    const qint64 n = decoding_.utf8Lines;
    if (n == 0) return;
    lastField_ = Utf8LinesText(decoding_);
    record_.clear();  // about the whole text, not a record
    reportError(ErrorMixedEncoding,
                QStringLiteral("File non tutto in UTF-8, letto come Windows-1252: ") +
                    IntToTextSep(int(std::min<qint64>(n, 2147483647))) +
                    (n == 1 ? QStringLiteral(" riga in UTF-8 ha") : QStringLiteral(" righe in UTF-8 hanno")) +
                    QStringLiteral(" le lettere accentate errate"),
                decoding_.firstUtf8Lines.value(0));
}

void ImportRun::reportError(int type, const QString& message, qint64 line) {
    // An article not imported is named once, by the fault that dropped it.
    if (dropArticle_ && type != ErrorOpenQuote && type != ErrorMixedEncoding) return;
    ++errors_;
    ++typeCounts_[std::size_t(type)];
    const QString text = message.isEmpty() ? ImportErrorMessage(type, o_.CodeText) : message;
    // The closing list gives the last message of each type; the kinds whose lines name the
    // lines they are about are listed by their own text.
    typeMessages_[std::size_t(type)] = type >= ErrorOpenQuote ? ImportErrorMessage(type) : text;
    if (errors_ == 1) {
        writeLine(QStringLiteral(" * * * * *    ERRORI  rilevati durante la lettura "));
        writeLine(QStringLiteral(" del prezzario : ") + target_);
        writeLine(QStringLiteral(" dal file testo ") + sourceName_);
        writeLine(QString());
        writeLine(QStringLiteral("N.").rightJustified(6) + QStringLiteral("N. rigo").rightJustified(8) +
                  QStringLiteral("   Tipo di errore"));
        writeLine(Dashes);
    }
    writeLine(QString::number(errors_).rightJustified(6) +
              QString::number(line < 0 ? fileLine(linesRead_) : line).rightJustified(8) +
              QStringLiteral(" * ") + text + QStringLiteral(" (") + lastField_ + QLatin1Char(')'));
    if (o_.ReportRecord) {
        writeLine(Dashes);
        writeLine(record_);
        writeLine(Dashes);
    }
}

void ImportRun::writeSummary() {
    if (errors_ == 0) return;
    writeLine(QString());
    writeLine(QStringLiteral(" Tipo di errori rilevati:"));
    writeLine(QString());
    for (int type = 1; type <= ImportErrorKinds; ++type)
        if (typeCounts_[std::size_t(type)] > 0)
            writeLine(QString::number(typeCounts_[std::size_t(type)]).rightJustified(8) + QStringLiteral(" --> ") +
                      typeMessages_[std::size_t(type)]);
}

TextImportResult ImportRun::result() const {
    TextImportResult r;
    r.started = true;
    r.stopped = stopped_;
    r.failed = failed_;
    r.articles = articles_;
    r.articlesRead = articlesRead_;
    r.errors = errors_;
    r.linesRead = linesRead_;
    r.linesSkipped = linesSkipped_;
    r.typeCounts = typeCounts_;
    return r;
}

void ImportRun::moveProgress() {
    if (sourceLines_ <= 0) return;
    // The lines passed over by "Salta le prime" are part of the way through the file.
    const int position = int(std::min<qint64>(100, fileLine(linesRead_) * 100 / sourceLines_));
    if (position <= barPosition_) return;
    barPosition_ = position;
    if (hooks_.progress) hooks_.progress(position);
}

QString ImportRun::readRawLine() { return source_.next(); }

// A line of the text counted as read; a line that was UTF-8 in a source read in the code page
// is noted for the report.
QString ImportRun::takeLine() {
    QString line = source_.next();
    ++linesRead_;
    if (source_.lastLineUtf8()) decoding_.noteUtf8Line(fileLine(linesRead_));
    return line;
}

// One record: a line, or in a quoted csv the lines up to the one that closes its open quoted
// field, joined with a blank, within MaxRecordLines and MaxRecordChars.
QString ImportRun::readLogicalLine() {
    if (exhausted()) return QString();
    QString record = takeLine();
    recordFirstLine_ = linesRead_;
    if (!o_.quotedCsv()) return record;
    record = ReplaceCsvQuotes(record);
    bool open = QuotedFieldOpenAtEnd(record, delimiter_, false);
    if (!open) return record;
    const qint64 firstLine = linesRead_;
    int lines = 1;
    QString limit;
    while (open && !exhausted()) {
        const QString next = ReplaceCsvQuotes(source_.peek());
        // A stray quote would otherwise take every later line into this record; the line that
        // would pass a limit begins the next record.
        if (lines + 1 > MaxRecordLines) {
            limit = QStringLiteral(" entro ") + QString::number(MaxRecordLines) + QStringLiteral(" righe");
            break;
        }
        if (record.size() + 1 + next.size() > MaxRecordChars) {
            limit = QStringLiteral(" entro 64 KB");
            break;
        }
        (void)takeLine();
        ++lines;
        record += QLatin1Char(' ') + next;
        open = QuotedFieldOpenAtEnd(next, delimiter_, true);
    }
    if (open) {
        lastField_ = record.left(60);
        const QString saved = record_;
        record_ = record;
        reportError(ErrorOpenQuote, LinesText(fileLine(firstLine), fileLine(linesRead_)) +
                                        QStringLiteral(": virgolette non chiuse") + limit +
                                        QStringLiteral(", articolo non importato"));
        dropArticle_ = true;
        record_ = saved;
    }
    return record;
}

bool ImportRun::blankRecord(const QString& record) const {
    // Asked before every article: decided without copying the record.
    if (delimiter_.isEmpty()) return IsBlank(record);
    for (qsizetype i = 0; i < record.size();) {
        if (QStringView(record).mid(i).startsWith(delimiter_)) {
            i += delimiter_.size();
        } else if (record.at(i) <= QLatin1Char(' ')) {
            ++i;
        } else {
            return false;
        }
    }
    return true;
}

QString ImportRun::readDataLine() {
    QString record = readLogicalLine();
    if (o_.SkipBlankLines)
        while (blankRecord(record) && !exhausted()) record = readLogicalLine();
    moveProgress();
    return record;
}

QString ImportRun::readField() {
    QString field;
    const QString name = std::exchange(fieldName_, QString());
    bool missing = false;
    if (lines_) {
        // A field is a line: the text ended before it.
        missing = exhausted();
        record_ = readDataLine();
        if (articleFirstLine_ == 0) articleFirstLine_ = recordFirstLine_;
        if (blankRecord(record_)) {
            blankLineTaken_ = true;
            if (o_.SkipBlankLines && exhausted()) missing = true;
        }
        field = StripFieldQuotes(record_, o_.Qualifier);
    } else {
        if (!recordTaken_) {
            record_ = readDataLine();
            articleFirstLine_ = recordFirstLine_;
            if (o_.RecordsPerArticle && o_.ArticleRecords > 1)
                for (int i = 1; i < o_.ArticleRecords && !exhausted(); ++i) record_ += readLogicalLine();
            fields_ = SplitFields(record_, positions_, delimiter_, o_.quotedCsv(), o_.Qualifier, &presentFields_);
            recordTaken_ = true;
            if (preview_)
                for (int c = 0; c < fields_.size() && c < preview_->columnCount(); ++c)
                    preview_->setCell(previewRow_, c, DropControlChars(TrimBlanks(fields_.at(c))));
        }
        if (position_ >= 1 && position_ <= fields_.size()) field = fields_.at(position_ - 1);
        // With no delimiter ("niente") the record is field 1 and the others are empty by rule.
        missing = !delimiter_.isEmpty() && position_ > presentFields_;
        emptyLast_ = !delimiter_.isEmpty() && position_ == presentFields_ && presentFields_ > 1;
    }
    ++fieldsAtPosition_;
    field = DropControlChars(TrimBlanks(field));
    lastField_ = field;
    // The last field of a record that ends in its delimiter is there but empty: a number read
    // from it is 0, and the line is named (a text cut after its last delimiter reads so too).
    emptyLastName_ = emptyLast_ && field.isEmpty() && !missing ? name : QString();
    emptyLast_ = false;
    if (lines_) previewField(field);
    // A record cut short is not an article at 0: it is named and left out.
    if (missing && !name.isEmpty() && !dropArticle_) {
        lastField_ = record_.left(60);
        reportError(ErrorMissingField, LinesText(fileLine(articleFirstLine_), fileLine(linesRead_)) +
                                           QStringLiteral(": manca il campo ") + name +
                                           QStringLiteral(", articolo non importato"));
        dropArticle_ = true;
        return field;
    }
    if (o_.CheckSpacing && field.size() > 20 && qint64(CountBlanks(field)) * 42 <= field.size()) reportError(1);
    if (!unencodable_ && !codepage::canEncode(field)) {
        unencodable_ = true;
        reportError(ErrorUnencodable);
    }
    return field;
}

void ImportRun::previewField(const QString& field) {
    if (!preview_ || previewColumn_ < 0 || previewColumn_ >= preview_->columnCount()) return;
    const QString had = preview_->cell(previewRow_, previewColumn_);
    preview_->setCell(previewRow_, previewColumn_, had.isEmpty() ? field : had + QLatin1Char(' ') + field);
}

void ImportRun::addDescription(DescriptionChain& chain, const QString& text) {
    if (importing_) AppendDescriptionText(chain, text);
}

// A number read from an empty last field is 0, by rule; the line is named all the same, as
// a line that lacks the field is.
void ImportRun::reportEmptyNumber() {
    const QString name = std::exchange(emptyLastName_, QString());
    if (name.isEmpty()) return;
    const QString saved = lastField_;
    lastField_ = record_.left(60);
    reportError(ErrorEmptyField, LinesText(fileLine(articleFirstLine_), fileLine(linesRead_)) +
                                     QStringLiteral(": il campo ") + name +
                                     QStringLiteral(" è vuoto, letto come 0"));
    lastField_ = saved;
}

void ImportRun::takeNumericCode(bool read) {
    double value = 0;
    if (read) {
        const QString text = RemoveBlanks(readField());
        reportEmptyNumber();
        if (text.size() > 9 || !ParseNumber(text, 0, value)) {
            reportError(3);
            value = 0;
        }
    } else if (o_.InitNumericCode) {
        value = double(nextNumericCode_);
        nextNumericCode_ += o_.NumericCodeStep;
    }
    // Below the range too: the code must fit its record field.
    if (!std::isfinite(value) || std::fabs(value) > double(NoRecord)) {
        reportError(4);
        value = 0;
    }
    ArticleData.Code = static_cast<std::int32_t>(std::nearbyint(value));
    numericTaken_ = true;
}

void ImportRun::takeAlphanumericCode(bool withParts) {
    QString code;
    bool generated = false;
    if (withParts) {
        code = part1_ + PrependWordIfNotBlank(o_.AlphaCodeSeparator, part2_);
        if (code.isEmpty() || code.size() > AlphaCodeChars) reportError(5);
    } else if (o_.InitAlphaCode) {
        generated = true;
        const qint64 value = nextAlphaCode_;
        nextAlphaCode_ += o_.AlphaCodeStep;
        if (value > NoRecord)
            reportError(6);
        else
            // Without thousands separators: a code holds no blanks.
            code = QString::number(value);
    }
    if (!generated && o_.SubItemLetters) {
        if (!previousAlphaCode_.isEmpty() && previousAlphaCode_ == code) {
            ++letterCounter_;
            code = AppendSubItemLetters(code, letterCounter_);
        } else {
            letterCounter_ = 1;
            previousAlphaCode_ = code.left(AlphaCodeChars);
        }
    }
    if (o_.CheckCodeText && !code.contains(o_.CodeText)) reportError(13);
    ArticleData.AlphaCode = TrimUpper(code).left(AlphaCodeChars);
    alphaTaken_ = true;
}

void ImportRun::readShortDescription() {
    QString field = readField();
    // A delimited record holds the description in its field; the line modes are for texts
    // with one field per line.
    if (!lines_) {
        if (NotBlank(field)) addDescription(ArticleData.ShortText, field);
        return;
    }
    const QString end = TrimBlanks(o_.ShortTextEnd);
    int taken = 1;
    for (;;) {
        const bool more = (o_.ShortTextToString && field != end) || (o_.ShortTextByLines && taken < o_.ShortTextLines);
        if (!more) break;
        const qsizetype cut = end.isEmpty() ? -1 : field.indexOf(end);
        if (cut >= 0) {
            if (NotBlank(field.left(cut))) addDescription(ArticleData.ShortText, field.left(cut));
            break;
        }
        addDescription(ArticleData.ShortText, field);
        if (exhausted()) break;
        // The text's last line is taken like any other, not dropped.
        field = readField();
        ++taken;
    }
}

void ImportRun::readFullDescription() {
    if (!o_.ReadFullText) {
        // Only what the main item or a "%" unit put there.
        if (NotBlank(collected_)) addDescription(ArticleData.FullText, TrimBlanks(collected_));
        return;
    }
    const QString first = TrimBlanks(collected_);
    if (o_.CheckCapital && !first.isEmpty() && first.front() >= QLatin1Char('a') && first.front() <= QLatin1Char('z'))
        reportError(2);
    QString noted = first;
    auto note = [&](const QString& text) {
        if (noted.size() < o_.MinLength) noted = TrimBlanks(noted + QLatin1Char(' ') + text);
    };
    previewColumn_ = o_.FullTextPosition - 1;
    if (!lines_) {
        if (NotBlank(first)) addDescription(ArticleData.FullText, first);
    } else if (o_.FullTextToString || !o_.FullTextByLines) {
        const QString end = TrimBlanks(o_.FullTextEnd);
        QString text = first;
        int taken = 1;
        for (;;) {
            const bool more = (o_.FullTextToString && text != end) || (o_.FullTextByLines && taken < o_.FullTextLines);
            if (!more) break;
            const qsizetype cut = end.isEmpty() ? -1 : text.indexOf(end);
            if (cut >= 0) {
                if (NotBlank(text.left(cut))) addDescription(ArticleData.FullText, text.left(cut));
                break;
            }
            addDescription(ArticleData.FullText, text);
            if (exhausted()) break;
            text = readField();
            ++taken;
            note(text);
        }
    } else {
        // The line at the description's position is its first line (with what the main item
        // and a "%" unit added), then the further lines up to the count.
        addDescription(ArticleData.FullText, first);
        for (int i = 1; i < o_.FullTextLines && !exhausted(); ++i) {
            const QString line = readField();
            note(line);
            addDescription(ArticleData.FullText, line);
        }
    }
    if (o_.CheckMinLength && noted.size() < o_.MinLength) {
        lastField_ = noted;
        reportError(12);
    }
}

void ImportRun::takeUnit() {
    unitToAdd_.clear();
    QString unit = readField();
    if (o_.UseUnitTable)
        unit = units_.convert(unit, o_.UpdateUnitTable, o_.OnlyOverMaxUnit, unitToAdd_);
    else if (unit.endsWith(QLatin1Char('.')))
        unit.chop(1);
    if (unit.size() > UnitChars) reportError(7);
    ArticleData.Unit = unit.left(UnitChars);
}

void ImportRun::takeCategoryField(int level) {
    const QString text = RemoveBlanks(readField());
    reportEmptyNumber();
    double value = 0;
    if (text.size() > 6 || !ParseNumber(text, 0, value) || !std::isfinite(value) || value < 0 || value > 999) {
        reportError(8);
        return;
    }
    const std::int32_t code = ArticleData.CategoryCode;
    int levels[3] = {CatLevel1(code), CatLevel2(code), CatLevel3(code)};
    levels[level - 1] = int(std::nearbyint(value));
    std::int32_t packed = code;
    if (!TryPackCategory(levels[0], levels[1], levels[2], packed)) {
        reportError(8);
        return;
    }
    ArticleData.CategoryCode = packed;
}

void ImportRun::takePrice(int column) {
    QString text = readField();
    reportEmptyNumber();
    text.replace(QLatin1Char('`'), QLatin1Char(' ')).replace(QLatin1Char('%'), QLatin1Char(' '));
    text = DeleteBlanks(text);
    if (!text.contains(QLatin1Char(','))) text.replace(QLatin1Char('.'), QLatin1Char(','));
    double value = 0;
    if (text.size() > 24 || !ParseNumber(text, PriceColumnRounding[std::size_t(column)], value) ||
        !std::isfinite(value)) {
        reportError(9);
        value = 0;
    }
    if (o_.CheckDecimals && IsNonZero(value) && ArticleData.Unit != QLatin1String("%") &&
        !text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('.')))
        reportError(14);
    if (o_.CheckZeroPrice && IsZero(value)) reportError(15);
    // Past the largest figure its sums would no longer be exact to the cent: the article
    // editor could not save it, so it is not stored.
    if (!FigureHeldToTheCent(value)) {
        reportError(ErrorPriceBeyond,
                    PriceBeyondMessage(column) + QStringLiteral(", articolo non importato"));
        dropArticle_ = true;
    }
    ArticleData.Prices[std::size_t(column)] = value;
}

double ImportRun::takePercent(int type, bool asAmount) {
    QString text = readField();
    reportEmptyNumber();
    text = DeleteBlanks(text.replace(QLatin1Char('%'), QLatin1Char(' ')));
    double value = 0;
    if (text.size() > 24 || !ParseNumber(text, Settings.RoundPercentages, value)) {
        reportError(type);
        return 0;
    }
    if (asAmount) value = SafeDiv(value * 100, ArticleData.Prices[0]);
    // The share is kept in a single.
    if (!std::isfinite(value) || std::fabs(value) > double(FLT_MAX)) {
        reportError(type);
        return 0;
    }
    return value;
}

// The blank lines that end an article in line mode. A line that is not blank there means the
// article's lines are not as many as the options read, so its fields may be another
// article's: it is named and not stored. When it took a blank line as a field it was short,
// and the line begins the next article; otherwise it ran longer, and its lines up to the
// blank line are its own. Where the text's blank lines are skipped, fewer of them are no fault.
void ImportRun::skipTrailingLines() {
    bool named = false;
    for (int taken = 0; taken < o_.TrailingLines && !exhausted();) {
        if (blankRecord(source_.peek())) {
            (void)takeLine();
            moveProgress();
            ++taken;
            continue;
        }
        if (o_.SkipBlankLines || named) return;
        const qint64 line = fileLine(linesRead_ + 1);
        const QString text = TrimBlanks(source_.peek()).left(60);
        if (!blankLineTaken_)
            while (!exhausted() && !blankRecord(source_.peek())) (void)takeLine();
        const QString saved = lastField_;
        lastField_ = text;
        reportError(ErrorTrailingLine,
                    LinesText(fileLine(articleFirstLine_), fileLine(linesRead_)) +
                        QStringLiteral(": la riga ") + QString::number(line) +
                        QStringLiteral(" non è vuota (\"Righe vuote finali\"), articolo non importato"));
        lastField_ = saved;
        dropArticle_ = true;
        if (blankLineTaken_) return;
        named = true;
    }
}

void ImportRun::mainAndSubItems() {
    if (!o_.CarryMainItem) return;
    const QString code = ArticleData.AlphaCode;
    auto subItem = [&] {
        if (!o_.MainCodeContained || code.contains(mainCode_))
            collected_ = JoinTexts(mainText_, collected_);
    };
    const bool suffixes = std::any_of(o_.MainSuffixes.begin(), o_.MainSuffixes.end(),
                                      [](const QString& s) { return NotBlank(s); });
    if (o_.MainByLength && o_.MainCodeLength > 0) {
        if (code.size() < o_.MainCodeLength) {
            mainCode_.clear();
            mainText_.clear();
        } else if (code.size() == o_.MainCodeLength) {
            mainCode_ = code;
            mainText_ = collected_;
        } else {
            subItem();
        }
    } else if (o_.MainBySuffix && suffixes) {
        for (const QString& suffix : std::as_const(o_.MainSuffixes)) {
            // A blank suffix ends every code: it marks nothing.
            if (IsBlank(suffix) || !code.endsWith(suffix)) continue;
            mainCode_ = code.left(code.size() - suffix.size());
            mainText_ = collected_;
            return;
        }
        subItem();
    } else if (o_.MainCodeContained && NotBlank(code)) {
        const QString own = collected_;
        if (lastCode_.size() >= 2 && code.contains(lastCode_)) {
            mainCode_ = lastCode_;
            mainText_ = lastText_;
            collected_ = JoinTexts(lastText_, collected_);
            lastCode_ = code;
            lastText_ = own;
        } else if (mainCode_.size() >= 2 && code.contains(mainCode_)) {
            collected_ = JoinTexts(mainText_, collected_);
            lastCode_ = code;
            lastText_ = own;
        } else {
            mainCode_ = code;
            mainText_ = collected_;
            lastCode_.clear();
            lastText_.clear();
        }
    }
}

bool ImportRun::ImportOneArticle() {
    ResetArticleData(false);
    numericTaken_ = false;
    alphaTaken_ = false;
    part1_.clear();
    part2_.clear();
    collected_.clear();
    unitToAdd_.clear();
    recordTaken_ = false;
    dropArticle_ = false;
    unencodable_ = false;
    blankLineTaken_ = false;
    articleFirstLine_ = 0;
    ArticleData.CategoryCode = PackCategory(o_.InitialWorkBody, o_.InitialCategory, o_.InitialSubCategory);
    if (!o_.ReadLabour) ArticleData.LabourPercent = float(initialLabour_);
    if (!o_.ReadSafety) ArticleData.SafetyPercent = float(initialSafety_);

    const bool joinFull = o_.ReadFullText && o_.JoinFullText && !lines_;
    auto codePart = [this] {
        QString t = readField();
        if (o_.RemoveCodeBlanks) t = DeleteBlanks(t);
        return TrimUpper(t);
    };
    // The option whose field is read next: a record that lacks it names it.
    auto field = [this](const QString& name) {
        fieldName_ = name;
        return true;
    };
    static const QString prices[3] = {QStringLiteral("Prezzo 1"), QStringLiteral("Prezzo 2"),
                                      QStringLiteral("Prezzo 3")};
    for (int p = 1; p <= positions_; ++p) {
        position_ = p;
        previewColumn_ = p - 1;
        fieldsAtPosition_ = 0;
        if (o_.ReadNumericCode && o_.NumericCodePosition == p && field(QStringLiteral("Codice numerico")))
            takeNumericCode(true);
        if (o_.ReadAlphaCode && o_.AlphaCodePosition == p && field(QStringLiteral("Codice alfanumerico")))
            part1_ = codePart();
        if (o_.ReadAlphaCode && o_.JoinAlphaCode && o_.AlphaCodePosition2 == p && field(QStringLiteral("Codice alfanumerico")))
            part2_ = codePart();
        if (o_.ReadShortText && o_.ShortTextPosition == p && field(QStringLiteral("Descrizione ridotta")))
            readShortDescription();
        if (o_.ReadFullText) {
            if (o_.FullTextPosition == p && field(QStringLiteral("Descrizione intera")))
                collected_ += readField() + QLatin1Char(' ');
            if (joinFull)
                for (int join : o_.FullTextJoinPositions)
                    if (join == p && field(QStringLiteral("Descrizione intera"))) collected_ += readField() + QLatin1Char(' ');
        }
        if (o_.ReadUnit && o_.UnitPosition == p && field(QStringLiteral("Unità di Misura"))) takeUnit();
        if (o_.ReadWorkBody && o_.WorkBodyPosition == p && field(QStringLiteral("Corpo"))) takeCategoryField(1);
        if (o_.ReadCategory && o_.CategoryPosition == p && field(QStringLiteral("Categoria"))) takeCategoryField(2);
        if (o_.ReadSubCategory && o_.SubCategoryPosition == p && field(QStringLiteral("Sub-Categoria")))
            takeCategoryField(3);
        for (int i = 0; i < 3; ++i)
            if (o_.ReadPrice[std::size_t(i)] && o_.PricePosition[std::size_t(i)] == p && field(prices[i])) takePrice(i);
        if (o_.ReadLabour && o_.LabourPosition == p && field(QStringLiteral("Incidenza mano d'opera")))
            ArticleData.LabourPercent = float(takePercent(10, o_.LabourAsAmount));
        if (o_.ReadSafety && o_.SafetyPosition == p && field(QStringLiteral("Sicurezza")))
            ArticleData.SafetyPercent = float(takePercent(11, o_.SafetyAsAmount));
        if (lines_ && o_.ReadAllPositions && fieldsAtPosition_ == 0) (void)readField();
    }
    position_ = 0;
    previewColumn_ = -1;
    if (!part1_.isEmpty() || !part2_.isEmpty()) takeAlphanumericCode(true);
    if (!numericTaken_) takeNumericCode(false);
    if (!alphaTaken_) takeAlphanumericCode(false);
    mainAndSubItems();
    if (ArticleData.Unit == QLatin1String("%") && IsNonZero(ArticleData.Prices[0])) {
        collected_ = TrimBlanks(collected_) + QStringLiteral(" (") +
                     FormatNumber(Settings.RoundPercentages, false, ArticleData.Prices[0]) + QStringLiteral("%)");
        ArticleData.Prices[0] = 0;
        ArticleData.Unit.clear();
    }
    readFullDescription();
    // After the description, whose further lines come before the blank lines that end it.
    if (lines_ && o_.SkipTrailingLines) skipTrailingLines();
    ++articlesRead_;

    if (importing_ && !dropArticle_) {
        // Added after the description, joined to its last paragraph with one blank.
        if (o_.UseUnitTable && !unitToAdd_.isEmpty()) RewriteFullDescription(unitToAdd_, QString(), false);
        if (o_.JustifyFullText) ReflowDescription(ArticleData.FullText, NoRecord);
        if (o_.ShortFromFull) BuildShortDescription();
        if (o_.JustifyShortText) ReflowDescription(ArticleData.ShortText, NoRecord);
        CurrentArticle[std::size_t(slot_)] = NoArticle;
        int node = NoArticle;
        bool saved = false;
        {
            // The write's error comes up once the save put the files back; the run then says
            // how far it got.
            const HeldRecordFileErrors held;
            saved = SaveArticle(node, slot_);
        }
        if (!saved) {
            failed_ = true;
            const QString alpha = TrimBlanks(ArticleData.AlphaCode);
            const QString name = alpha.isEmpty() ? CodeToText(ArticleData.Code) : alpha;
            ErrorBox(QStringLiteral(
                         "Importazione interrotta all'articolo %1 (riga %2): importati %3 articoli, %1 e "
                         "i seguenti non sono stati importati")
                         .arg(name, QString::number(fileLine(linesRead_)), IntToTextSep(articles_)) +
                     (ArticleSaveNotPutBack.isEmpty()
                          ? QString()
                          : QLatin1Char('\n') + ArticleFilesPutBackText(name, ArticleSaveNotPutBack)));
            return false;
        }
    }
    // The counters show what was created (read, in check mode): an article left out is not.
    if (!dropArticle_) {
        ++articles_;
        lastCodes_ = CodeToText(ArticleData.Code) + QStringLiteral(" / ") + ArticleData.AlphaCode;
    }
    if (preview_) ++previewRow_;
    if (hooks_.articleDone) {
        TextImportProgress progress;
        progress.linesRead = linesRead_;
        progress.errors = errors_;
        progress.articles = articles_;
        progress.articleCodes = lastCodes_;
        hooks_.articleDone(progress);
    }
    return true;
}

}  // namespace

TextImportResult RunTextImportFrom(SourceLineReader& source, qint64 sourceLines, const QString& sourceName,
                                   TextImportOptions& options, TextGrid& unitTable, PriceListSlot slot,
                                   const QString& reportPath, const TextImportHooks& hooks) {
    TextImportResult result;
    if (slot < 0 || slot >= PriceListSlotCount) return result;
    const FormulasOn formulas;
    const QString target = PriceListPath(slot);
    ReadPriceListParameters(slot);
    if (!ClearImportReport(reportPath)) {
        ErrorBox(QStringLiteral("Apertura file errori"));
        return result;
    }
    PendingFile report(reportPath);
    if (!report.open()) {
        ErrorBox(QStringLiteral("Apertura file errori"));
        return result;
    }
    ImportRun run(source, sourceLines, options, unitTable, slot, hooks);
    run.setReport(&report, target, sourceName);
    run.start();
    bool opened = true;
    if (options.ImportArticles) {
        opened = OpenPriceListFiles(slot);
        if (opened) {
            run.run();
            ClosePriceListFiles();
        }
    } else {
        run.run();
    }
    run.finish();
    run.writeSummary();
    result = run.result();
    if (!opened) result.failed = true;
    if (source.failed()) {
        ErrorBox(QStringLiteral("Errore di lettura nel file ") + sourceName);
        result.failed = true;
    }
    QString reason;
    if (run.reportFailed() || !report.commit(QString(), &reason)) {
        ErrorBox(QStringLiteral("Impossibile salvare il file ") + reportPath +
                 (reason.isEmpty() ? QString() : QStringLiteral("\n") + reason));
    }
    return result;
}

TextImportResult RunTextImport(TextImportOptions& options, TextGrid& unitTable, const QString& sourcePath,
                               PriceListSlot slot, const TextImportHooks& hooks) {
    TextImportResult result;
    if (IsBlank(sourcePath)) {
        ErrorBox(QStringLiteral("Nome file di testo errato"));
        return result;
    }
    const QString path = ResolveExistingPath(sourcePath);
    const SourceFileInfo info = ScanSourceFile(path);
    SourceLineReader source;
    if (!info.exists || !source.open(path, info.encoding)) {
        ErrorBox(QStringLiteral("File ") + sourcePath + QStringLiteral(" non trovato"));
        return result;
    }
    if (MaxFieldPosition(options) < 1) {
        ErrorBox(QStringLiteral("Nessuna posizione da leggere"));
        return result;
    }
    // The initial shares apply to the articles whose share is not read.
    auto badInitialShare = [](bool read, const QString& text, const QString& what) {
        double value = 0;
        if (read || TryTextToFloat(text, Settings.RoundPercentages, value)) return false;
        ErrorBox(QStringLiteral("Incidenza ") + what + QStringLiteral(" iniziale errata: ") + text);
        return true;
    };
    if (badInitialShare(options.ReadLabour, options.InitialLabour, QStringLiteral("mano d'opera")) ||
        badInitialShare(options.ReadSafety, options.InitialSafety, QStringLiteral("sicurezza")))
        return result;
    result = RunTextImportFrom(source, info.lines, sourcePath, options, unitTable, slot, ScratchNotesPath(), hooks);
    if (!result.started) return result;
    // A run that failed has said how far it got.
    const QString end = result.failed ? QString() : TextImportEndText(options, result, info.lines);
    if (result.errors == 0) {
        if (result.failed) return result;
        if (end.isEmpty())
            InfoBox(options.ImportArticles ? QStringLiteral("Importazione terminata")
                                           : QStringLiteral("Controllo terminato"));
        else if (result.stopped)
            InfoBox(end);
        else
            WarningBox(end);
    } else {
        ErrorBox(QStringLiteral("Rilevati ") + IntToTextSep(result.errors) + QStringLiteral(" errori") +
                 (end.isEmpty() ? QString() : QLatin1Char('\n') + end));
        EditScratchNotes();
    }
    return result;
}

QString TextImportEndText(const TextImportOptions& options, const TextImportResult& result,
                          qint64 sourceLines) {
    const bool importing = options.ImportArticles;
    // "importati 3 articoli", "letto 1 articolo".
    auto articles = [](const QString& verb, int n) {
        return verb + (n == 1 ? QStringLiteral("o 1 articolo")
                              : QStringLiteral("i ") + IntToTextSep(n) + QStringLiteral(" articoli"));
    };
    auto lines = [](qint64 n) {
        return IntToTextSep(int(std::min<qint64>(n, 2147483647))) +
               (n == 1 ? QStringLiteral(" riga") : QStringLiteral(" righe"));
    };
    if (result.stopped)
        return (importing ? QStringLiteral("Importazione interrotta con \"Stop\": ") +
                                articles(QStringLiteral("importat"), result.articles)
                          : QStringLiteral("Controllo interrotto con \"Stop\": ") +
                                articles(QStringLiteral("lett"), result.articles)) +
               (result.linesSkipped + result.linesRead == 1 ? QStringLiteral(", letta ") : QStringLiteral(", lette ")) +
               lines(result.linesSkipped + result.linesRead) +
               QStringLiteral(" del file su ") + IntToTextSep(int(std::min<qint64>(sourceLines, 2147483647)));
    if (result.articles > 0) return QString();
    QString why;
    if (result.articlesRead == 1)
        why = QStringLiteral("con errori che lo escludono");
    else if (result.articlesRead > 1)
        why = QStringLiteral("tutti con errori che li escludono");
    else if (sourceLines == 0)
        why = QStringLiteral("il file è vuoto");
    else if (result.linesSkipped >= sourceLines)
        why = QStringLiteral("il file ha ") + lines(sourceLines) +
              (sourceLines == 1 ? QStringLiteral(", saltata") : QStringLiteral(", tutte saltate")) +
              QStringLiteral(" con \"Salta le prime\"");
    else
        why = result.linesSkipped > 0 ? QStringLiteral("le righe dopo le prime saltate sono vuote")
                                      : QStringLiteral("le righe del file sono vuote");
    return (importing ? QStringLiteral("Nessun articolo importato: ")
                      : QStringLiteral("Nessun articolo valido: ")) +
           articles(QStringLiteral("lett"), result.articlesRead) + QStringLiteral(", ") + why;
}

// --- The Test page --------------------------------------------------------------------------

TextGrid BuildPreviewGrid(const TextImportOptions& o, SourceLineReader& text) {
    const int columns = MaxFieldPosition(o);
    TextGrid grid;
    if (columns < 1) return grid;
    grid.resize(1 + PreviewRows, columns);
    for (int c = 0; c < columns; ++c) grid.setCell(0, c, QStringLiteral("Pos-") + QString::number(c + 1));
    // The run itself, checking only: the rows are the articles it would store. The working
    // article and the options are the user's, and stay as they were.
    const ArticleBuffer article = ArticleData;
    TextImportOptions options = o;
    options.ImportArticles = false;
    // The units are shown as read: no table converts them, and none grows.
    options.UseUnitTable = false;
    TextGrid units;
    ResetUnitConversionTable(units);
    const TextImportHooks hooks;
    ImportRun run(text, 0, options, units, 0, hooks);
    run.setPreview(&grid);
    run.start();
    run.run();
    ArticleData = article;
    return grid;
}

int ViewedLineIndex(int number, int editorLines) {
    if (number < 1 || number > editorLines) return -1;
    return number - 1;
}

}  // namespace quib
