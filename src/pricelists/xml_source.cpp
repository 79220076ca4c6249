#include "pricelists/xml_source.h"

#include "core/codepage.h"
#include "core/text_encoding.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>

namespace quib {

namespace {

// The reader is fed this much of the file at a time.
constexpr qint64 PieceBytes = 512 * 1024;
// The scan of the lines reads this much at a time.
constexpr qint64 ScanBytes = 1024 * 1024;

QString ReadError(const QString& path) {
    return QStringLiteral("Errore di lettura nel file [") + path + QStringLiteral("]");
}

// A run of blanks, or of line ends, longer than this reaches the parser cut to this length.
constexpr qint64 LongestBlanks = 4096;
constexpr int LongestLineEnds = 4096;

// Price lists nest a few levels; a file nested deeper than this is no price list, and is not
// followed down.
constexpr int MaxDepth = 1000;

QString NulMessage(qint64 offset) {
    return QStringLiteral("Carattere nullo alla posizione ") + QString::number(offset) +
           QStringLiteral(" del file: il file non è XML da qui in poi e non è letto oltre");
}

// Eight bytes at a time: whether a word holds a byte below n (n at most 128), or equal to c.
constexpr quint64 Ones = 0x0101010101010101ULL;
constexpr quint64 Highs = 0x8080808080808080ULL;
inline bool HasByteBelow(quint64 v, unsigned n) { return ((v - Ones * n) & ~v & Highs) != 0; }
inline bool HasByte(quint64 v, unsigned char c) {
    const quint64 x = v ^ (Ones * c);
    return ((x - Ones) & ~x & Highs) != 0;
}
inline quint64 Word(const unsigned char* p) {
    quint64 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// The encoding named by a declaration; Other when only a decoder of the platform knows it,
// false when nobody does.
bool EncodingFromName(const QByteArray& name, XmlEncoding& encoding) {
    const QByteArray n = name.trimmed().toLower();
    if (n == "utf-8" || n == "utf8") {
        encoding = XmlEncoding::Utf8;
        return true;
    }
    // ISO-8859-1 files are Windows-1252 in practice (the 0x80-0x9F bytes are never C1
    // controls there), as every browser reads them; ASCII is a part of both.
    static const QList<QByteArray> western = {"windows-1252", "cp1252",     "x-cp1252",   "iso-8859-1",
                                              "iso8859-1",    "iso_8859-1", "latin1",     "latin-1",
                                              "l1",           "us-ascii",   "ascii",      "ansi_x3.4-1968"};
    if (western.contains(n)) {
        encoding = XmlEncoding::Windows1252;
        return true;
    }
    if (n.startsWith("utf-16") || n.startsWith("utf16")) {
        encoding = n.endsWith("be") ? XmlEncoding::Utf16BE : XmlEncoding::Utf16LE;
        return true;
    }
    QStringDecoder decoder(n.constData());
    if (!decoder.isValid()) return false;
    encoding = XmlEncoding::Other;
    return true;
}

// The encoding attribute of the declaration at the start of head; empty when none.
QByteArray DeclaredEncoding(const QByteArray& head) {
    if (!head.startsWith("<?xml")) return {};
    const qsizetype end = head.indexOf("?>");
    const QByteArray declaration = end < 0 ? head : head.left(end);
    const qsizetype at = declaration.indexOf("encoding");
    if (at < 0) return {};
    qsizetype i = at + 8;
    while (i < declaration.size() && (declaration[i] == ' ' || declaration[i] == '\t' || declaration[i] == '\r' ||
                                      declaration[i] == '\n'))
        ++i;
    if (i >= declaration.size() || declaration[i] != '=') return {};
    ++i;
    while (i < declaration.size() && (declaration[i] == ' ' || declaration[i] == '\t')) ++i;
    if (i >= declaration.size() || (declaration[i] != '"' && declaration[i] != '\'')) return {};
    const char quote = declaration[i];
    const qsizetype close = declaration.indexOf(quote, i + 1);
    if (close < 0) return {};
    return declaration.mid(i + 1, close - i - 1);
}

// The UTF-8 bytes of each Windows-1252 byte.
struct Utf8OfCodePage {
    std::array<std::array<char, 4>, 256> bytes{};
    std::array<int, 256> size{};
    Utf8OfCodePage() {
        for (int b = 0; b < 256; ++b) {
            const QByteArray utf8 = QString(codepage::toUnicode(static_cast<unsigned char>(b))).toUtf8();
            size[std::size_t(b)] = int(utf8.size());
            std::copy(utf8.begin(), utf8.end(), bytes[std::size_t(b)].begin());
        }
    }
};

QByteArray CodePageToUtf8(const QByteArray& raw) {
    static const Utf8OfCodePage table;
    QByteArray out;
    out.reserve(raw.size() + raw.size() / 8);
    const char* p = raw.constData();
    const qsizetype n = raw.size();
    qsizetype i = 0;
    while (i < n) {
        qsizetype j = i;
        while (j < n && static_cast<unsigned char>(p[j]) < 0x80) ++j;
        out.append(p + i, j - i);
        if (j == n) break;
        const auto b = static_cast<unsigned char>(p[j]);
        out.append(table.bytes[b].data(), table.size[b]);
        i = j + 1;
    }
    return out;
}

// Named entities of HTML that price lists written by hand carry although XML does not
// declare them.
class HtmlEntityResolver : public QXmlStreamEntityResolver {
public:
    QString resolveUndeclaredEntity(const QString& name) override {
        static const QHash<QString, char16_t> entities = [] {
            QHash<QString, char16_t> h;
            static const char* const latin1[] = {
                "nbsp",   "iexcl",  "cent",   "pound",  "curren", "yen",    "brvbar", "sect",   "uml",
                "copy",   "ordf",   "laquo",  "not",    "shy",    "reg",    "macr",   "deg",    "plusmn",
                "sup2",   "sup3",   "acute",  "micro",  "para",   "middot", "cedil",  "sup1",   "ordm",
                "raquo",  "frac14", "frac12", "frac34", "iquest", "Agrave", "Aacute", "Acirc",  "Atilde",
                "Auml",   "Aring",  "AElig",  "Ccedil", "Egrave", "Eacute", "Ecirc",  "Euml",   "Igrave",
                "Iacute", "Icirc",  "Iuml",   "ETH",    "Ntilde", "Ograve", "Oacute", "Ocirc",  "Otilde",
                "Ouml",   "times",  "Oslash", "Ugrave", "Uacute", "Ucirc",  "Uuml",   "Yacute", "THORN",
                "szlig",  "agrave", "aacute", "acirc",  "atilde", "auml",   "aring",  "aelig",  "ccedil",
                "egrave", "eacute", "ecirc",  "euml",   "igrave", "iacute", "icirc",  "iuml",   "eth",
                "ntilde", "ograve", "oacute", "ocirc",  "otilde", "ouml",   "divide", "oslash", "ugrave",
                "uacute", "ucirc",  "uuml",   "yacute", "thorn",  "yuml"};
            for (int i = 0; i < 96; ++i) h.insert(QString::fromLatin1(latin1[i]), char16_t(160 + i));
            const std::pair<const char*, char16_t> others[] = {
                {"euro", 0x20AC},  {"ndash", 0x2013},  {"mdash", 0x2014}, {"lsquo", 0x2018}, {"rsquo", 0x2019},
                {"sbquo", 0x201A}, {"ldquo", 0x201C},  {"rdquo", 0x201D}, {"bdquo", 0x201E}, {"hellip", 0x2026},
                {"bull", 0x2022},  {"trade", 0x2122},  {"permil", 0x2030}, {"dagger", 0x2020}, {"Dagger", 0x2021},
                {"lsaquo", 0x2039}, {"rsaquo", 0x203A}, {"OElig", 0x0152}, {"oelig", 0x0153}, {"Scaron", 0x0160},
                {"scaron", 0x0161}, {"Yuml", 0x0178},  {"fnof", 0x0192},  {"circ", 0x02C6},  {"tilde", 0x02DC},
                {"le", 0x2264},    {"ge", 0x2265},     {"ne", 0x2260},    {"minus", 0x2212}, {"asymp", 0x2248},
                {"infin", 0x221E}};
            for (const auto& [n, u] : others) h.insert(QString::fromLatin1(n), u);
            return h;
        }();
        const auto it = entities.constFind(name);
        return it == entities.cend() ? QString() : QString(QChar(it.value()));
    }
};

// Bytes the reference filter looks at: '&' and the control characters XML forbids.
struct SpecialBytes {
    std::array<bool, 256> is{};
    SpecialBytes() {
        for (int b = 0; b < 0x20; ++b) is[std::size_t(b)] = b != '\t' && b != '\n' && b != '\r';
        is['&'] = true;
    }
};

// The UTF-16 units of UTF-8 text, as the parser counts its columns.
qint64 Utf16Units(const char* text, qsizetype n) {
    qint64 units = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const auto b = static_cast<unsigned char>(text[i]);
        units += (b & 0xC0) != 0x80;
        units += b >= 0xF0;
    }
    return units;
}

bool IsForbiddenControl(quint32 value) { return value < 0x20 && value != 0x9 && value != 0xA && value != 0xD; }

// Cuts the text into the rows of the view: a line end (CR LF, LF or a lone CR) begins a row, and
// a line longer than ViewRowBytes is cut where a character begins (a character is never longer
// than four bytes, so bytes that only look like its continuation don't make a row without end).
// The scan of the whole file and the reading of one block of rows again cut alike.
class RowCutter {
public:
    RowCutter(int unit, bool bigEndian, bool splitUtf8, qint64 rowStart)
        : unit_(unit), bigEndian_(bigEndian), splitUtf8_(splitUtf8), rowStart_(rowStart) {}

    // The bytes at position of the text; begin(start, newLine) for each row begun, newLine false
    // when it continues a line. The offset of a NUL unit of a wide text (the text ends there);
    // -1 when there is none.
    template <typename Begin>
    qint64 feed(const unsigned char* p, qint64 n, qint64 position, Begin&& begin) {
        constexpr qint64 RowBytes = XmlTextFile::ViewRowBytes;
        qint64 i = 0;
        while (i < n) {
            if (unit_ == 1 && !afterCR_) {
                // Words without a line end, within the length of a view row, pass at once.
                while (i + 8 <= n && position + i + 8 - rowStart_ < RowBytes) {
                    const quint64 v = Word(p + i);
                    if (HasByte(v, '\n') || HasByte(v, '\r')) break;
                    i += 8;
                }
                if (i >= n) break;
            }
            quint32 u;
            qint64 unitStart = position + i;
            if (unit_ == 1) {
                u = p[i];
                ++i;
            } else {
                int b0, b1;
                if (odd_ >= 0) {
                    b0 = odd_;
                    b1 = p[i];
                    odd_ = -1;
                    unitStart = position + i - 1;
                    ++i;
                } else if (i + 1 < n) {
                    b0 = p[i];
                    b1 = p[i + 1];
                    i += 2;
                } else {
                    odd_ = p[i];
                    ++i;
                    break;
                }
                u = bigEndian_ ? quint32((b0 << 8) | b1) : quint32((b1 << 8) | b0);
                if (u == 0) return unitStart;
            }
            const qint64 next = unitStart + unit_;
            if (afterCR_) {
                // The row after a CR begins after the LF of a CR LF.
                afterCR_ = false;
                if (u == '\n') {
                    rowStart_ = next;
                    begin(next, true);
                    continue;
                }
                begin(rowStart_, true);
            }
            if (u == '\n') {
                rowStart_ = next;
                begin(next, true);
                continue;
            }
            if (u == '\r') {
                rowStart_ = next;
                afterCR_ = true;
                continue;
            }
            if (unitStart - rowStart_ >= RowBytes) {
                const bool continuation =
                    unitStart - rowStart_ < RowBytes + 4 &&
                    (unit_ == 1 ? splitUtf8_ && (u & 0xC0) == 0x80 : (u >= 0xDC00 && u <= 0xDFFF));
                if (!continuation) {
                    rowStart_ = unitStart;
                    begin(unitStart, false);
                }
            }
        }
        return -1;
    }
    // The text ended: the row after a last CR.
    template <typename Begin>
    void finish(Begin&& begin) {
        if (afterCR_) begin(rowStart_, true);
        afterCR_ = false;
    }

private:
    int unit_;
    bool bigEndian_;
    bool splitUtf8_;
    qint64 rowStart_;
    bool afterCR_ = false;
    int odd_ = -1;  // a byte of a 16-bit unit cut by the end of a piece
};

}  // namespace

// --- The lines of the file -------------------------------------------------------------------

void XmlTextFile::clear() {
    path_.clear();
    loaded_ = false;
    size_ = 0;
    textStart_ = 0;
    nulOffset_ = -1;
    encoding_ = XmlEncoding::Utf8;
    encodingName_.clear();
    lineCount_ = 0;
    rowCount_ = 0;
    splitUtf8_ = true;
    std::vector<Row>().swap(marks_);
    block_ = -1;
    blockRows_.clear();
    blockEnd_ = 0;
    viewFile_.reset();
}

bool XmlTextFile::load(const QString& path, const XmlProgress& progress, QString* error) {
    clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error) *error = QStringLiteral("Impossibile aprire il file [") + path + QStringLiteral("]");
        return false;
    }
    size_ = file.size();
    const QByteArray head = file.peek(4096);

    bool decided = true;  // by a mark, the layout of the first bytes or a declaration
    if (head.startsWith("\xEF\xBB\xBF")) {
        encoding_ = XmlEncoding::Utf8;
        textStart_ = 3;
    } else if (head.startsWith("\xFF\xFE")) {
        encoding_ = XmlEncoding::Utf16LE;
        textStart_ = 2;
    } else if (head.startsWith("\xFE\xFF")) {
        encoding_ = XmlEncoding::Utf16BE;
        textStart_ = 2;
    } else if (head.startsWith(QByteArray("<\0?\0", 4))) {
        encoding_ = XmlEncoding::Utf16LE;
    } else if (head.startsWith(QByteArray("\0<\0?", 4))) {
        encoding_ = XmlEncoding::Utf16BE;
    } else {
        const QByteArray declared = DeclaredEncoding(head);
        XmlEncoding named = XmlEncoding::Utf8;
        if (declared.isEmpty()) {
            decided = false;
        } else if (!EncodingFromName(declared, named)) {
            if (error)
                *error = QStringLiteral("Codifica dei caratteri non riconosciuta [") + QString::fromLatin1(declared) +
                         QStringLiteral("]");
            return false;
        } else if (named == XmlEncoding::Utf16LE || named == XmlEncoding::Utf16BE) {
            // A declaration read as plain bytes: the file is not in UTF-16 whatever it says.
            decided = false;
        } else {
            encoding_ = named;
            if (named == XmlEncoding::Other) encodingName_ = declared.trimmed();
        }
    }

    const bool wide = encoding_ == XmlEncoding::Utf16LE || encoding_ == XmlEncoding::Utf16BE;
    const bool bigEndian = encoding_ == XmlEncoding::Utf16BE;
    const int unit = wide ? 2 : 1;
    const bool splitUtf8 = encoding_ == XmlEncoding::Utf8 || !decided;
    Utf8Check check;

    if (!file.seek(textStart_)) {
        if (error) *error = ReadError(path);
        return false;
    }
    // Rows are kept as they are found, one behind: the last is dropped when the text ends with a
    // line end (no line follows it).
    qint64 lines = 0;  // lines ended so far
    Row pending{textStart_, 0, false};
    auto keep = [&](const Row& row) {
        if (rowCount_ % RowsPerMark == 0) marks_.push_back(row);
        ++rowCount_;
        lineCount_ = row.line + 1;
    };
    auto begin = [&](qint64 start, bool newLine) {
        keep(pending);
        if (newLine) ++lines;
        pending = Row{start, lines, !newLine};
    };
    RowCutter cutter(unit, bigEndian, splitUtf8, textStart_);

    qint64 position = textStart_;
    QByteArray chunk;
    while (true) {
        chunk = file.read(ScanBytes);
        if (chunk.isEmpty()) {
            if (file.error() != QFileDevice::NoError) {
                if (error) *error = ReadError(path);
                clear();
                return false;
            }
            break;
        }
        if (unit == 1) {
            // The text ends at a NUL: what follows is neither scanned nor read.
            if (const void* nul = std::memchr(chunk.constData(), 0, std::size_t(chunk.size()))) {
                const qint64 at = static_cast<const char*>(nul) - chunk.constData();
                nulOffset_ = position + at;
                chunk.truncate(at);
            }
        }
        if (!decided) check.feed(chunk.constData(), chunk.size());
        const qint64 wideNul =
            cutter.feed(reinterpret_cast<const unsigned char*>(chunk.constData()), chunk.size(), position, begin);
        if (wideNul >= 0) nulOffset_ = wideNul;
        position += chunk.size();
        if (progress) progress(position, size_, lines);
        if (nulOffset_ >= 0) break;
    }
    cutter.finish(begin);
    if (pending.start < textEnd()) keep(pending);
    marks_.shrink_to_fit();
    splitUtf8_ = splitUtf8;
    // A sequence cut by the end of the file is no sign of another encoding.
    if (!decided) encoding_ = check.unbroken() ? XmlEncoding::Utf8 : XmlEncoding::Windows1252;
    path_ = path;
    loaded_ = true;
    return true;
}

bool XmlTextFile::readBlock(int block) const {
    if (block == block_) return true;
    if (!loaded_ || block < 0 || block >= int(marks_.size())) return false;
    if (!viewFile_) {
        viewFile_ = std::make_unique<QFile>(path_);
        if (!viewFile_->open(QIODevice::ReadOnly)) {
            viewFile_.reset();
            return false;
        }
    }
    const Row& mark = marks_[std::size_t(block)];
    const qint64 end = std::size_t(block) + 1 < marks_.size() ? marks_[std::size_t(block) + 1].start : textEnd();
    if (!viewFile_->seek(mark.start)) return false;
    const QByteArray bytes = viewFile_->read(std::max<qint64>(0, end - mark.start));
    if (bytes.size() != end - mark.start) return false;
    const bool wide = encoding_ == XmlEncoding::Utf16LE || encoding_ == XmlEncoding::Utf16BE;
    RowCutter cutter(wide ? 2 : 1, encoding_ == XmlEncoding::Utf16BE, splitUtf8_, mark.start);
    blockRows_.clear();
    blockRows_.push_back(mark);
    qint64 line = mark.line;
    auto begin = [&](qint64 start, bool newLine) {
        if (start >= end) return;  // the next block's first row
        if (newLine) ++line;
        blockRows_.push_back(Row{start, line, !newLine});
    };
    cutter.feed(reinterpret_cast<const unsigned char*>(bytes.constData()), bytes.size(), mark.start, begin);
    cutter.finish(begin);
    block_ = block;
    blockEnd_ = end;
    return true;
}

qint64 XmlTextFile::lineOfOffset(qint64 offset) const {
    if (rowCount_ == 0) return 0;
    const auto mark = std::upper_bound(marks_.begin(), marks_.end(), offset,
                                       [](qint64 o, const Row& r) { return o < r.start; });
    const int block = int(std::max<qint64>(0, qint64(mark - marks_.begin()) - 1));
    if (!readBlock(block)) return marks_[std::size_t(block)].line;
    const auto row = std::upper_bound(blockRows_.begin(), blockRows_.end(), offset,
                                      [](qint64 o, const Row& r) { return o < r.start; });
    return blockRows_[std::size_t(std::max(0, int(row - blockRows_.begin()) - 1))].line;
}

qint64 XmlTextFile::viewRowLine(int row) const {
    if (row < 0 || row >= rowCount_ || !readBlock(row / RowsPerMark)) return row;
    return blockRows_[std::size_t(row % RowsPerMark)].line;
}

bool XmlTextFile::viewRowContinues(int row) const {
    if (row < 0 || row >= rowCount_ || !readBlock(row / RowsPerMark)) return false;
    return blockRows_[std::size_t(row % RowsPerMark)].continues;
}

int XmlTextFile::firstViewRowOfLine(qint64 line) const {
    if (line < 0) return 0;
    const int last = std::max(0, viewRowCount() - 1);
    if (line >= lineCount_) return last;
    // The block of the line's first row: the last whose first row is not past it.
    const auto mark = std::upper_bound(marks_.begin(), marks_.end(), line, [](qint64 l, const Row& r) {
        return l < r.line || (l == r.line && r.continues);
    });
    const qint64 block = std::max<qint64>(0, qint64(mark - marks_.begin()) - 1);
    // A line past the rows the view holds shows as its last row.
    if (block * RowsPerMark > last) return last;
    if (readBlock(int(block)))
        for (std::size_t i = 0; i < blockRows_.size(); ++i)
            if (blockRows_[i].line == line && !blockRows_[i].continues)
                return int(std::min<qint64>(block * RowsPerMark + qint64(i), last));
    return int(block * RowsPerMark);
}

QString XmlTextFile::decode(const QByteArray& bytes) const {
    switch (encoding_) {
    case XmlEncoding::Utf8: return QString::fromUtf8(bytes);
    case XmlEncoding::Windows1252: return codepage::decode(bytes);
    case XmlEncoding::Utf16LE: {
        QStringDecoder d(QStringDecoder::Utf16LE);
        return d(bytes);
    }
    case XmlEncoding::Utf16BE: {
        QStringDecoder d(QStringDecoder::Utf16BE);
        return d(bytes);
    }
    case XmlEncoding::Other: {
        QStringDecoder d(encodingName_.constData());
        return d.isValid() ? QString(d(bytes)) : QString::fromLatin1(bytes);
    }
    }
    return {};
}

QString XmlTextFile::viewRowText(int row) const {
    if (!loaded_ || row < 0 || row >= viewRowCount() || !readBlock(row / RowsPerMark)) return {};
    const std::size_t at = std::size_t(row % RowsPerMark);
    const qint64 start = blockRows_[at].start;
    const qint64 end = at + 1 < blockRows_.size() ? blockRows_[at + 1].start : blockEnd_;
    if (!viewFile_->seek(start)) return {};
    QString text = decode(viewFile_->read(std::max<qint64>(0, end - start)));
    while (!text.isEmpty() && (text.back() == QLatin1Char('\n') || text.back() == QLatin1Char('\r'))) text.chop(1);
    return text;
}

QString XmlElementText(const QXmlStreamReader& reader) {
    QString text = QLatin1Char('<') + reader.qualifiedName().toString();
    for (const QXmlStreamAttribute& a : reader.attributes())
        text += QLatin1Char(' ') + a.qualifiedName().toString() + QStringLiteral("=\"") + a.value().toString() +
                QLatin1Char('"');
    return text + QLatin1Char('>');
}

// --- Control references ----------------------------------------------------------------------

QByteArray BlankControlReferences(const QByteArray& utf8, QByteArray& carry, bool final) {
    static const SpecialBytes special;
    QByteArray joined;
    const QByteArray* source = &utf8;
    if (!carry.isEmpty()) {
        joined = carry + utf8;
        carry.clear();
        source = &joined;
    }
    const char* p = source->constData();
    const auto* bytes = reinterpret_cast<const unsigned char*>(p);
    const qsizetype n = source->size();
    // The text is copied only once something in it changes: most pieces pass as they are.
    QByteArray out;
    qsizetype copied = 0;
    auto replace = [&](qsizetype from, qsizetype to) {
        if (out.isEmpty()) out.reserve(n);
        out.append(p + copied, from - copied);
        out.append(' ');
        copied = to;
    };
    auto result = [&](qsizetype end) {
        if (copied == 0) return end == n ? *source : source->left(end);
        out.append(p + copied, end - copied);
        return out;
    };
    auto nextSpecial = [&](qsizetype j) {
        while (true) {
            // Words without '&' or a control character pass at once.
            while (j + 8 <= n) {
                const quint64 v = Word(bytes + j);
                if (HasByteBelow(v, 0x20) || HasByte(v, '&')) break;
                j += 8;
            }
            const qsizetype end = std::min(n, j + 8);
            for (; j < end; ++j)
                if (special.is[bytes[j]]) return j;
            if (j >= n) return n;
        }
    };
    qsizetype i = 0;
    while (i < n) {
        const qsizetype j = nextSpecial(i);
        if (j == n) break;
        if (p[j] != '&') {
            replace(j, j + 1);
            i = j + 1;
            continue;
        }
        // "&#" digits ";" or "&#x" hex digits ";"; the digits of a reference that is cut by
        // the end of this piece wait for the next one.
        qsizetype k = j + 1;
        if (k < n && p[k] == '#') {
            ++k;
            const bool hex = k < n && p[k] == 'x';
            if (hex) ++k;
            const qsizetype digitsStart = k;
            quint64 value = 0;
            while (k < n && k - digitsStart < 12) {
                const char c = p[k];
                int d = -1;
                if (c >= '0' && c <= '9') d = c - '0';
                else if (hex && c >= 'a' && c <= 'f') d = c - 'a' + 10;
                else if (hex && c >= 'A' && c <= 'F') d = c - 'A' + 10;
                if (d < 0) break;
                value = value * (hex ? 16 : 10) + quint64(d);
                ++k;
            }
            if (k == n && !final && k - digitsStart < 12) {
                carry = source->mid(j);
                return result(j);
            }
            if (k < n && p[k] == ';' && k > digitsStart &&
                IsForbiddenControl(quint32(std::min<quint64>(value, 0xFFFFFFFF)))) {
                qsizetype end = k + 1;
                // "&#x3;&#x1;" is one break in the lists that write it: one blank.
                if (value == 3) {
                    static constexpr char Second[] = "&#x1;";
                    const qsizetype have = std::min<qsizetype>(n - end, 5);
                    if (std::memcmp(p + end, Second, std::size_t(have)) == 0) {
                        if (have < 5 && !final) {
                            carry = source->mid(j);
                            return result(j);
                        }
                        if (have == 5) end += 5;
                    }
                }
                replace(j, end);
                i = end;
                continue;
            }
        } else if (k == n && !final) {
            carry = source->mid(j);
            return result(j);
        }
        i = j + 1;
    }
    return result(n);
}

// --- UTF-8 that is not -----------------------------------------------------------------------

QByteArray MendUtf8(const QByteArray& bytes, QByteArray& carry, bool final, qint64& invalid,
                    qsizetype* firstInvalid) {
    QByteArray joined;
    const QByteArray* source = &bytes;
    if (!carry.isEmpty()) {
        joined = carry + bytes;
        carry.clear();
        source = &joined;
    }
    const char* text = source->constData();
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    const qsizetype n = source->size();
    // Copied only once a sequence is replaced: a valid piece passes as it is.
    QByteArray out;
    bool changed = false;
    qsizetype copied = 0;
    auto replace = [&](qsizetype from, qsizetype to) {
        if (!changed) out.reserve(n + 16);
        changed = true;
        out.append(text + copied, from - copied);
        out.append("\xEF\xBF\xBD");
        copied = to;
        if (firstInvalid && *firstInvalid < 0) *firstInvalid = from;
        ++invalid;
    };
    auto result = [&](qsizetype end) {
        if (!changed) return end == n ? *source : source->left(end);
        out.append(text + copied, end - copied);
        return out;
    };
    qsizetype i = 0;
    while (i < n) {
        while (i + 8 <= n && (Word(p + i) & Highs) == 0) i += 8;
        if (i >= n) break;
        const unsigned char b = p[i];
        if (b < 0x80) {
            ++i;
            continue;
        }
        int need = 0;
        unsigned char lo = 0x80, hi = 0xBF;
        if (b >= 0xC2 && b <= 0xDF) {
            need = 1;
        } else if (b >= 0xE0 && b <= 0xEF) {
            need = 2;
            if (b == 0xE0) lo = 0xA0;  // overlong
            if (b == 0xED) hi = 0x9F;  // surrogates
        } else if (b >= 0xF0 && b <= 0xF4) {
            need = 3;
            if (b == 0xF0) lo = 0x90;
            if (b == 0xF4) hi = 0x8F;
        } else {
            replace(i, i + 1);
            ++i;
            continue;
        }
        qsizetype k = i + 1;
        int got = 0;
        while (got < need && k < n && p[k] >= lo && p[k] <= hi) {
            ++k;
            ++got;
            lo = 0x80;
            hi = 0xBF;
        }
        if (got == need) {
            i = k;
            continue;
        }
        if (k == n && !final) {
            carry = source->mid(i);
            return result(i);
        }
        replace(i, k);
        i = k;
    }
    return result(n);
}

// --- Skipping elements -------------------------------------------------------------------------

XmlElementSkipper::XmlElementSkipper(const QByteArray& localName) : name_(localName.toLower()) {}

void XmlElementSkipper::countLines(const char* p, qsizetype n, QByteArray* keep) {
    for (qsizetype i = 0; i < n; ++i) {
        const char c = p[i];
        if (c == '\n') {
            if (!previousCR_) ++line_;
            previousCR_ = false;
            if (keep) keep->append(c);
        } else if (c == '\r') {
            ++line_;
            previousCR_ = true;
            if (keep) keep->append(c);
        } else {
            previousCR_ = false;
        }
    }
}

bool XmlElementSkipper::isSkipped(const QByteArray& text, qsizetype nameStart, qsizetype nameEnd) const {
    if (name_.isEmpty()) return false;
    qsizetype local = nameStart;
    for (qsizetype i = nameStart; i < nameEnd; ++i)
        if (text[i] == ':') local = i + 1;
    if (nameEnd - local != name_.size()) return false;
    for (qsizetype i = 0; i < name_.size(); ++i) {
        char c = text[local + i];
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        if (c != name_[i]) return false;
    }
    return true;
}

qsizetype XmlElementSkipper::markupEnd(const QByteArray& text, qsizetype i, Markup& kind, qsizetype& nameStart,
                                       qsizetype& nameEnd, bool& selfClosing) const {
    const qsizetype n = text.size();
    const char* p = text.constData();
    auto startsWith = [&](const char* s) {
        const qsizetype len = qsizetype(std::strlen(s));
        return i + len <= n && std::memcmp(p + i, s, std::size_t(len)) == 0;
    };
    auto find = [&](const char* s, qsizetype from) -> qsizetype {
        const qsizetype at = text.indexOf(s, from);
        return at < 0 ? -1 : at + qsizetype(std::strlen(s));
    };
    if (i + 1 >= n) return -1;
    if (p[i + 1] == '!') {
        // Too little text to tell a comment or a CDATA section from a declaration.
        auto cutPrefixOf = [&](const char* s) {
            const qsizetype len = qsizetype(std::strlen(s));
            const qsizetype available = std::min(len, n - i);
            return available < len && std::memcmp(p + i, s, std::size_t(available)) == 0;
        };
        if (cutPrefixOf("<!--") || cutPrefixOf("<![CDATA[")) return -1;
        if (startsWith("<!--")) {
            kind = Markup::Comment;
            return find("-->", i + 4);
        }
        if (startsWith("<![CDATA[")) {
            kind = Markup::CData;
            return find("]]>", i + 9);
        }
        // A declaration, with its internal subset between brackets.
        kind = Markup::Declaration;
        int brackets = 0;
        char quote = 0;
        for (qsizetype j = i + 2; j < n; ++j) {
            const char c = p[j];
            if (quote) {
                if (c == quote) quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '[') {
                ++brackets;
            } else if (c == ']') {
                --brackets;
            } else if (c == '>' && brackets <= 0) {
                return j + 1;
            }
        }
        return -1;
    }
    if (p[i + 1] == '?') {
        kind = Markup::Instruction;
        return find("?>", i + 2);
    }
    qsizetype j = i + 1;
    kind = Markup::StartTag;
    if (p[j] == '/') {
        kind = Markup::EndTag;
        ++j;
    }
    nameStart = j;
    while (j < n && p[j] != '>' && p[j] != '/' && p[j] != ' ' && p[j] != '\t' && p[j] != '\n' && p[j] != '\r') ++j;
    nameEnd = j;
    if (j >= n) return -1;
    // The start tag of an element left out ends at the '>' outside its quoted values: whether
    // it closes itself decides what is left out. Any other tag ends at its first '>' (a '>'
    // inside a value leaves the rest of it as text, which is kept or left out as the tag
    // is), so that a value whose quote is missing can't take the rest of the file with it.
    const bool quoted = kind == Markup::StartTag && isSkipped(text, nameStart, nameEnd);
    char quote = 0;
    if (!quoted) {
        // A long value passes at the speed of memchr.
        const void* close = std::memchr(p + j, '>', std::size_t(n - j));
        if (!close) return -1;
        j = static_cast<const char*>(close) - p;
        selfClosing = kind == Markup::StartTag && j > nameEnd && p[j - 1] == '/';
        return j + 1;
    }
    for (; j < n; ++j) {
        const char c = p[j];
        if (quote) {
            const void* close = std::memchr(p + j, quote, std::size_t(n - j));
            if (!close) return -1;
            j = static_cast<const char*>(close) - p;
            quote = 0;
        } else if (quoted && (c == '"' || c == '\'')) {
            quote = c;
        } else if (c == '>') {
            selfClosing = kind == Markup::StartTag && j > nameEnd && p[j - 1] == '/';
            return j + 1;
        }
    }
    return -1;
}

QByteArray XmlElementSkipper::filter(const QByteArray& input, bool final) {
    QByteArray joined;
    const QByteArray* source = &input;
    if (!carry_.isEmpty()) {
        // Room for twice as much: the carried markup may go on for many pieces.
        if (carry_.capacity() < carry_.size() + input.size())
            carry_.reserve(2 * (carry_.size() + input.size()));
        carry_.append(input);
        // Markup cut by the end of a piece is looked at again only once it has grown to twice
        // the length it had, so that a long comment or value is scanned a few times, not once
        // for every piece.
        if (!final && carry_.size() < 2 * carryScanned_) return {};
        joined = std::move(carry_);
        carry_ = QByteArray();
        carryScanned_ = 0;
        source = &joined;
    }
    const QByteArray& text = *source;
    const char* p = text.constData();
    const qsizetype n = text.size();
    QByteArray out;
    out.reserve(skipDepth_ > 0 ? n / 16 : n);
    qsizetype i = 0;
    while (i < n) {
        const void* hit = std::memchr(p + i, '<', std::size_t(n - i));
        const qsizetype lt = hit ? static_cast<const char*>(hit) - p : n;
        // Text: kept outside the skipped elements, only its line breaks inside them.
        if (skipDepth_ == 0) {
            out.append(p + i, lt - i);
            countLines(p + i, lt - i, nullptr);
        } else {
            countLines(p + i, lt - i, &out);
        }
        if (lt >= n) break;
        Markup kind = Markup::Comment;
        qsizetype nameStart = 0, nameEnd = 0;
        bool selfClosing = false;
        const qsizetype end = markupEnd(text, lt, kind, nameStart, nameEnd, selfClosing);
        if (end < 0) {
            if (!final && name_.isEmpty() && (kind == Markup::StartTag || kind == Markup::EndTag)) {
                // Leaving out only comments, a tag needs no end here: the rest of it is text
                // without "<" to this filter, and the parser takes it as it comes.
                out.append(p + lt, n - lt);
                countLines(p + lt, n - lt, nullptr);
                break;
            }
            if (!final) {
                carry_ = text.mid(lt);
                carryScanned_ = carry_.size();
                return out;
            }
            // Cut by the end of the file: the parser says what is wrong with it.
            if (skipDepth_ == 0) out.append(p + lt, n - lt);
            break;
        }
        const bool tag = kind == Markup::StartTag || kind == Markup::EndTag;
        const bool named = tag && isSkipped(text, nameStart, nameEnd);
        if (kind == Markup::Comment) {
            countLines(p + lt, end - lt, &out);
        } else if (skipDepth_ > 0) {
            if (named && kind == Markup::StartTag && !selfClosing) ++skipDepth_;
            if (named && kind == Markup::EndTag) --skipDepth_;
            countLines(p + lt, end - lt, &out);
        } else if (named && kind == Markup::StartTag && depth_ > 0) {
            if (firstSkippedLine_ < 0) firstSkippedLine_ = line_;
            if (!selfClosing) skipDepth_ = 1;
            countLines(p + lt, end - lt, &out);
        } else {
            if (kind == Markup::StartTag && !selfClosing) ++depth_;
            if (kind == Markup::EndTag) --depth_;
            out.append(p + lt, end - lt);
            countLines(p + lt, end - lt, nullptr);
        }
        i = end;
    }
    return out;
}

// --- The stream ------------------------------------------------------------------------------

// The parser takes the converted text through a device, asking for more as it goes: it then
// never meets the end of what it was given inside a token (a long comment, value or text),
// which it would read again from its start once more came.
class XmlFeedDevice : public QIODevice {
public:
    explicit XmlFeedDevice(XmlStream& stream) : stream_(stream) {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    bool isSequential() const override { return true; }
    bool atEnd() const override {
        return stream_.inputDone_ && stream_.bufferedTaken_ >= stream_.buffered_.size();
    }

protected:
    qint64 readData(char* data, qint64 maxSize) override {
        while (stream_.bufferedTaken_ >= stream_.buffered_.size()) {
            if (!stream_.feed()) return 0;
        }
        const qint64 n = std::min<qint64>(maxSize, stream_.buffered_.size() - stream_.bufferedTaken_);
        std::memcpy(data, stream_.buffered_.constData() + stream_.bufferedTaken_, std::size_t(n));
        stream_.bufferedTaken_ += n;
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    XmlStream& stream_;
};

namespace {

// The parser is given UTF-8 whatever the file was: the encoding its declaration names (at the
// start of the text) becomes UTF-8.
QByteArray DeclareUtf8(QByteArray text) {
    if (!text.startsWith("<?xml")) return text;
    const qsizetype end = text.indexOf("?>");
    const qsizetype at = text.indexOf("encoding", 5);
    if (end < 0 || at < 0 || at > end) return text;
    qsizetype i = at + 8;
    auto blank = [&](qsizetype k) {
        return k < end && (text[k] == ' ' || text[k] == '\t' || text[k] == '\r' || text[k] == '\n');
    };
    while (blank(i)) ++i;
    if (i >= end || text[i] != '=') return text;
    ++i;
    while (blank(i)) ++i;
    if (i >= end || (text[i] != '"' && text[i] != '\'')) return text;
    const qsizetype close = text.indexOf(text[i], i + 1);
    if (close < 0 || close > end) return text;
    return text.replace(i + 1, close - i - 1, "UTF-8");
}

}  // namespace

XmlStream::XmlStream(const XmlTextFile& file, XmlProgress progress)
    : file_(file),
      progress_(std::move(progress)),
      skipper_(std::make_unique<XmlElementSkipper>()),
      resolver_(std::make_unique<HtmlEntityResolver>()) {
    reader_.setEntityResolver(resolver_.get());
}

XmlStream::~XmlStream() {
    reader_.setEntityResolver(nullptr);
    reader_.setDevice(nullptr);
}

void XmlStream::skipElements(const QByteArray& localName) { skipper_ = std::make_unique<XmlElementSkipper>(localName); }

qint64 XmlStream::firstSkippedLine() const { return skipper_ ? skipper_->firstSkippedLine() : -1; }

void XmlStream::fail(const QString& message, qint64 line) {
    failed_ = true;
    errorMessage_ = message;
    errorLine_ = std::max<qint64>(0, line);
}

bool XmlStream::feed() {
    if (inputDone_) return false;
    // Nothing past the text's end (a NUL) is read.
    const qint64 end = file_.textEnd();
    QByteArray raw = position_ < end ? input_.read(std::min(PieceBytes, end - position_)) : QByteArray();
    if (raw.isEmpty() && input_.error() != QFileDevice::NoError) {
        inputDone_ = true;
        fail(ReadError(file_.path()), line());
        return false;
    }
    const bool final = raw.isEmpty() || position_ + raw.size() >= end;
    const qint64 pieceStart = position_ - utf8Carry_.size();
    position_ += raw.size();
    QByteArray utf8;
    switch (file_.encoding()) {
    case XmlEncoding::Utf8: {
        qsizetype first = -1;
        utf8 = MendUtf8(raw, utf8Carry_, final, invalidSequences_, &first);
        if (first >= 0 && firstInvalidLine_ < 0) firstInvalidLine_ = file_.lineOfOffset(pieceStart + first);
        break;
    }
    case XmlEncoding::Windows1252: utf8 = CodePageToUtf8(raw); break;
    default: utf8 = QString(decoder_(raw)).toUtf8(); break;
    }
    if (!declarationChecked_ && !utf8.isEmpty()) {
        declarationChecked_ = true;
        utf8 = DeclareUtf8(std::move(utf8));
    }
    QByteArray out = skipper_->filter(BlankControlReferences(utf8, pending_, final), final);
    shortenRuns(out);
    if (final) inputDone_ = true;
    buffered_ = std::move(out);
    bufferedTaken_ = 0;
    if (progress_) progress_(position_, file_.size(), line());
    return !buffered_.isEmpty() || !final;
}

void XmlStream::shortenRuns(QByteArray& text) {
    static const QByteArray blanks(64, ' '), lfs(64, '\n'), crs(64, '\r'), crlfs = QByteArray("\r\n").repeated(32);
    const char* p = text.constData();
    const qsizetype n = text.size();
    if (n == 0) return;
    const bool runGoesOn = (givenBlanks_ > 0 && p[0] == ' ') || (givenLineEnds_ > 0 && (p[0] == '\n' || p[0] == '\r'));
    if (!runGoesOn && text.indexOf(blanks) < 0 && text.indexOf(lfs) < 0 && text.indexOf(crs) < 0 &&
        text.indexOf(crlfs) < 0) {
        // No run to cut: only where the text now ends.
        qsizetype lineStart = n;
        while (lineStart > 0 && p[lineStart - 1] != '\n' && p[lineStart - 1] != '\r') --lineStart;
        const qint64 units = Utf16Units(p + lineStart, n - lineStart);
        givenColumn_ = lineStart > 0 ? units : givenColumn_ + units;
        qsizetype trailing = 0;
        while (trailing < n && p[n - 1 - trailing] == ' ') ++trailing;
        givenBlanks_ = trailing == n ? givenBlanks_ + n : trailing;
        qint64 ends = 0;
        qsizetype i = n;
        while (i > 0 && (p[i - 1] == '\n' || p[i - 1] == '\r')) {
            --i;
            if (!(p[i] == '\r' && i + 1 < n && p[i + 1] == '\n')) ++ends;
        }
        givenLineEnds_ = i == 0 ? givenLineEnds_ + ends : ends;
        givenCR_ = p[n - 1] == '\r';
        cutCR_ = false;
        givenLine_ = skipper_->line() - (linesCut_.empty() ? 0 : linesCut_.back().total);
        return;
    }
    QByteArray out(n, Qt::Uninitialized);
    char* w = out.data();
    qsizetype kept = 0;
    qint64 line = givenLine_;
    qint64 column = givenColumn_;
    qint64 run = givenBlanks_;
    qint64 ends = givenLineEnds_;
    bool afterCR = givenCR_;
    bool cutCR = cutCR_;
    for (qsizetype i = 0; i < n; ++i) {
        const char c = p[i];
        if (c == '\n' && afterCR) {
            // The LF of a CR LF: one line end with its CR, kept or cut with it.
            afterCR = false;
            if (!cutCR) w[kept++] = c;
            cutCR = false;
            continue;
        }
        afterCR = false;
        cutCR = false;
        if (c == '\n' || c == '\r') {
            run = 0;
            afterCR = c == '\r';
            if (++ends > LongestLineEnds) {
                if (!linesCut_.empty() && linesCut_.back().line == line)
                    ++linesCut_.back().total;
                else
                    linesCut_.push_back(LinesCut{line, (linesCut_.empty() ? 0 : linesCut_.back().total) + 1});
                cutCR = afterCR;
                continue;
            }
            w[kept++] = c;
            ++line;
            column = 0;
            continue;
        }
        ends = 0;
        if (c == ' ') {
            if (++run > LongestBlanks) {
                if (run == LongestBlanks + 1) blanksCut_.push_back(BlanksCut{line, column, 0});
                ++blanksCut_.back().count;
                continue;
            }
        } else {
            run = 0;
        }
        w[kept++] = c;
        const auto b = static_cast<unsigned char>(c);
        column += (b & 0xC0) != 0x80;
        column += b >= 0xF0;
    }
    out.truncate(kept);
    text = std::move(out);
    givenLine_ = line;
    givenColumn_ = column;
    givenBlanks_ = run;
    givenLineEnds_ = ends;
    givenCR_ = afterCR;
    cutCR_ = cutCR;
}

qint64 XmlStream::line() const {
    const qint64 parsed = reader_.lineNumber() - 1;
    const auto cut = std::upper_bound(linesCut_.begin(), linesCut_.end(), parsed,
                                      [](qint64 l, const LinesCut& c) { return l < c.line; });
    return parsed + (cut == linesCut_.begin() ? 0 : std::prev(cut)->total);
}

qint64 XmlStream::column() const {
    const qint64 line = reader_.lineNumber() - 1;
    const qint64 parsed = reader_.columnNumber();
    qint64 cut = 0;
    for (const BlanksCut& c : blanksCut_)
        if (c.line == line && parsed >= c.column) cut += c.count;
    return parsed + cut;
}

QXmlStreamReader::TokenType XmlStream::next() {
    if (!opened_) {
        opened_ = true;
        input_.setFileName(file_.path());
        if (!file_.isLoaded() || !input_.open(QIODevice::ReadOnly) || !input_.seek(file_.textStart())) {
            fail(ReadError(file_.path()), 0);
            return QXmlStreamReader::Invalid;
        }
        switch (file_.encoding()) {
        case XmlEncoding::Utf16LE: decoder_ = QStringDecoder(QStringDecoder::Utf16LE); break;
        case XmlEncoding::Utf16BE: decoder_ = QStringDecoder(QStringDecoder::Utf16BE); break;
        case XmlEncoding::Other: decoder_ = QStringDecoder(file_.encodingName().constData()); break;
        default: break;
        }
        position_ = file_.textStart();
        device_ = std::make_unique<XmlFeedDevice>(*this);
        reader_.setDevice(device_.get());
    }
    if (ended_ || failed_) return QXmlStreamReader::Invalid;
    const QXmlStreamReader::TokenType token = reader_.readNext();
    if (token == QXmlStreamReader::Invalid) {
        if (failed_) return token;
        if (reader_.error() == QXmlStreamReader::PrematureEndOfDocumentError) {
            if (file_.nulOffset() >= 0) {
                fail(NulMessage(file_.nulOffset()), file_.lineOfOffset(file_.nulOffset()));
                return token;
            }
            if (rootSeen_ && depth_ == 0) {
                ended_ = true;
                return token;
            }
        }
        fail(QStringLiteral("XML non corretto, colonna ") + QString::number(column()) +
                 QStringLiteral(": ") + reader_.errorString(),
             line());
        return token;
    }
    if (token == QXmlStreamReader::StartElement) {
        if (++depth_ > MaxDepth) {
            fail(QStringLiteral("Elementi annidati oltre ") + QString::number(MaxDepth) +
                     QStringLiteral(" livelli: il file non è letto oltre"),
                 line());
            return QXmlStreamReader::Invalid;
        }
        rootSeen_ = true;
    } else if (token == QXmlStreamReader::EndElement) {
        --depth_;
    } else if (token == QXmlStreamReader::EndDocument) {
        ended_ = true;
        if (file_.nulOffset() >= 0)
            fail(NulMessage(file_.nulOffset()), file_.lineOfOffset(file_.nulOffset()));
        return QXmlStreamReader::Invalid;
    }
    return token;
}

}  // namespace quib
