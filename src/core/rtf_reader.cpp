#include "core/rtf_reader.h"

#include "core/codepage.h"
#include "core/safe_save.h"

#include <QFile>
#include <QHash>
#include <QTextBlock>
#include <QTextFragment>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <array>
#include <limits>
#include <vector>

namespace quib {

QString RtfParagraph::text() const {
    QString out;
    for (const RtfRun& run : runs) out += run.text;
    return out;
}

QString RtfDocument::plainText() const {
    QStringList lines;
    for (const RtfParagraph& p : paragraphs) lines << p.text();
    return lines.join(QLatin1Char('\n')).replace(QChar::LineSeparator, QLatin1Char('\n'));
}

namespace {

// Destinations whose content is never text of the document.
constexpr std::array kSkippedDestinations = {
    "fonttbl",      "colortbl",  "stylesheet", "info",       "pict",      "object",
    "fldinst",      "header",    "headerl",    "headerr",    "headerf",   "footer",
    "footerl",      "footerr",   "footerf",    "footnote",   "listtable", "listoverridetable",
    "revtbl",       "rsidtbl",   "generator",  "xmlnstbl",   "themedata", "colorschememapping",
    "latentstyles", "datastore", "filetbl",    "nonshppict", "shppict",   "template",
    "userprops",    "xe",        "tc",         "bkmkstart",  "bkmkend",   "mmathPr",
    "pgdsctbl",     "operator",  "author",
};

struct GroupState {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool skip = false;       // inside a destination that holds no text
    bool fontTable = false;  // inside the font table: names, not text
    long long font = -1;     // "\fN" of the text
    int halfPoints = 0;      // "\fsN"
    int ansiPerUnicode = 1;  // \ucN: stand-ins that follow each \uN
};

class Reader {
public:
    explicit Reader(const QByteArray& bytes) : in_(bytes) {}

    RtfDocument read() {
        states_.push_back(GroupState{});
        while (pos_ < in_.size()) {
            const char c = in_[pos_++];
            switch (c) {
            case '{':
                states_.push_back(states_.back());
                // A new group ends the stand-ins of a \uN before it.
                toSkip_ = 0;
                break;
            case '}':
                // The outermost state stays: text after a stray "}" is still read.
                if (states_.size() > 1) states_.pop_back();
                toSkip_ = 0;
                break;
            case '\\': controlWord(); break;
            case '\r':
            case '\n': break;
            default: character(codepage::toUnicode(static_cast<unsigned char>(c))); break;
            }
        }
        endParagraph(false);
        return std::move(doc_);
    }

private:
    GroupState& state() { return states_.back(); }

    // A character of the text, or one of the stand-ins of the \uN before it.
    void character(QChar ch) {
        if (toSkip_ > 0) {
            --toSkip_;
            return;
        }
        if (state().fontTable) {
            if (ch == QLatin1Char(';')) {
                if (fonts_.size() < kMaxFonts) fonts_.insert(tableFont_, fontName_.trimmed());
                fontName_.clear();
            } else if (fontName_.size() < kMaxFontName) {
                fontName_ += ch;
            }
            return;
        }
        if (state().skip) return;
        append(QString(ch));
    }

    void append(const QString& text) {
        const GroupState& s = state();
        if (s.skip || text.isEmpty()) return;
        const QString font = s.font >= 0 ? fonts_.value(s.font) : QString();
        if (!current_.runs.isEmpty()) {
            RtfRun& last = current_.runs.last();
            if (last.bold == s.bold && last.italic == s.italic && last.underline == s.underline &&
                last.font == font && last.halfPoints == s.halfPoints) {
                last.text += text;
                return;
            }
        }
        current_.runs.append(RtfRun{text, s.bold, s.italic, s.underline, font, s.halfPoints});
    }

    void endParagraph(bool always) {
        if (always || !current_.runs.isEmpty()) doc_.paragraphs.append(current_);
        current_ = RtfParagraph();
    }

    // What follows a backslash.
    void controlWord() {
        if (pos_ >= in_.size()) return;
        const char c = in_[pos_];
        if (!IsLetter(c)) {
            ++pos_;
            controlSymbol(c);
            return;
        }
        const qsizetype start = pos_;
        while (pos_ < in_.size() && IsLetter(in_[pos_]) && pos_ - start < 32) ++pos_;
        const QByteArray word = in_.mid(start, pos_ - start);
        bool hasParam = false;
        long long param = 0;
        bool negative = false;
        if (pos_ < in_.size() && in_[pos_] == '-' && pos_ + 1 < in_.size() && IsDigit(in_[pos_ + 1])) {
            negative = true;
            ++pos_;
        }
        while (pos_ < in_.size() && IsDigit(in_[pos_])) {
            hasParam = true;
            // Beyond any meaningful value the number stops growing; its digits are still read.
            if (param < 100000000000LL) param = param * 10 + (in_[pos_] - '0');
            ++pos_;
        }
        if (negative) param = -param;
        if (pos_ < in_.size() && in_[pos_] == ' ') ++pos_;
        // A control word stands for one of the stand-ins of a \uN.
        if (toSkip_ > 0 && word != "bin") {
            --toSkip_;
            return;
        }
        apply(word, hasParam, param);
    }

    void controlSymbol(char c) {
        switch (c) {
        case '\\':
        case '{':
        case '}': character(QLatin1Char(c)); return;
        case '\'': {
            int value = -1;
            if (pos_ + 2 <= in_.size()) {
                const int hi = HexValue(in_[pos_]);
                const int lo = HexValue(in_[pos_ + 1]);
                if (hi >= 0 && lo >= 0) value = hi * 16 + lo;
            }
            if (value < 0) return;
            pos_ += 2;
            character(codepage::toUnicode(static_cast<unsigned char>(value)));
            return;
        }
        case '~': character(QChar(0x00A0)); return;
        case '_': character(QChar(0x2011)); return;
        case '*':
            // The destination that follows is ignorable unless it is known.
            state().skip = true;
            state().fontTable = false;
            return;
        case '\r':
        case '\n':
            if (toSkip_ > 0) {
                --toSkip_;
                return;
            }
            if (!state().skip) endParagraph(true);
            return;
        case '\t': character(QLatin1Char('\t')); return;
        default:
            // "\-" (optional hyphen) and the other symbols: nothing to show.
            if (toSkip_ > 0) --toSkip_;
            return;
        }
    }

    void apply(const QByteArray& word, bool hasParam, long long param) {
        GroupState& s = state();
        const bool on = !hasParam || param != 0;
        if (word == "par") {
            if (!s.skip) endParagraph(true);
        } else if (word == "line") {
            append(QString(QChar::LineSeparator));
        } else if (word == "tab") {
            append(QStringLiteral("\t"));
        } else if (word == "b") {
            s.bold = on;
        } else if (word == "i") {
            s.italic = on;
        } else if (word == "ul") {
            s.underline = on;
        } else if (word == "ulnone") {
            s.underline = false;
        } else if (word == "plain") {
            s.bold = s.italic = s.underline = false;
            s.halfPoints = 0;
        } else if (word == "fonttbl") {
            s.skip = true;
            s.fontTable = true;
        } else if (word == "f") {
            if (!hasParam) return;
            if (s.fontTable) {
                if (!fontName_.trimmed().isEmpty() && fonts_.size() < kMaxFonts)
                    fonts_.insert(tableFont_, fontName_.trimmed());
                fontName_.clear();
                tableFont_ = param;
            } else {
                s.font = param;
            }
        } else if (word == "fs") {
            if (hasParam && param > 0 && param <= 3276) s.halfPoints = int(param);
        } else if (word == "uc") {
            if (hasParam && param >= 0 && param <= 16) s.ansiPerUnicode = int(param);
        } else if (word == "u") {
            if (!hasParam) return;
            // A signed 16-bit value: negative numbers stand for the upper half.
            const int unit = int(((param % 65536) + 65536) % 65536);
            append(QString(QChar(char16_t(unit))));
            toSkip_ = s.ansiPerUnicode;
        } else if (word == "bin") {
            // Raw bytes that are never text.
            const qsizetype n = hasParam && param > 0 ? qsizetype(std::min<long long>(param, in_.size())) : 0;
            pos_ = std::min(in_.size(), pos_ + n);
        } else if (word == "emdash") {
            append(QString(QChar(0x2014)));
        } else if (word == "endash") {
            append(QString(QChar(0x2013)));
        } else if (word == "lquote") {
            append(QString(QChar(0x2018)));
        } else if (word == "rquote") {
            append(QString(QChar(0x2019)));
        } else if (word == "ldblquote") {
            append(QString(QChar(0x201C)));
        } else if (word == "rdblquote") {
            append(QString(QChar(0x201D)));
        } else if (word == "bullet") {
            append(QString(QChar(0x2022)));
        } else if (word == "emspace" || word == "enspace" || word == "qmspace") {
            append(QStringLiteral(" "));
        } else {
            for (const char* skipped : kSkippedDestinations)
                if (word == skipped) {
                    s.skip = true;
                    s.fontTable = false;
                    return;
                }
        }
    }

    static bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }
    static int HexValue(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }

    const QByteArray& in_;
    qsizetype pos_ = 0;
    std::vector<GroupState> states_;
    int toSkip_ = 0;
    // The font table: number -> family, and the entry being read.
    static constexpr qsizetype kMaxFonts = 1000;
    static constexpr qsizetype kMaxFontName = 200;
    QHash<long long, QString> fonts_;
    long long tableFont_ = 0;
    QString fontName_;
    RtfParagraph current_;
    RtfDocument doc_;
};

}  // namespace

RtfDocument ReadRtf(const QByteArray& bytes) { return Reader(bytes).read(); }

bool ReadRtfFile(const QString& path, RtfDocument& document) {
    document = RtfDocument();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) return false;
    document = ReadRtf(bytes);
    return true;
}

void FillTextDocument(const RtfDocument& document, QTextDocument& target, bool withFonts) {
    target.clear();
    QTextCursor cursor(&target);
    bool first = true;
    for (const RtfParagraph& paragraph : document.paragraphs) {
        if (!first) cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
        first = false;
        for (const RtfRun& run : paragraph.runs) {
            QTextCharFormat format;
            format.setFontWeight(run.bold ? QFont::Bold : QFont::Normal);
            format.setFontItalic(run.italic);
            format.setFontUnderline(run.underline);
            if (withFonts && !run.font.isEmpty()) format.setFontFamilies({run.font});
            if (withFonts && run.halfPoints > 0) format.setFontPointSize(run.halfPoints / 2.0);
            cursor.insertText(run.text, format);
        }
    }
}

namespace {

// A text as RTF: the special characters escaped, ASCII as it is, the rest through the code
// page or as "\\uN" with "?" for readers that can't show it.
void AppendRtfText(QByteArray& out, const QString& text) {
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        if (u == '\\' || u == '{' || u == '}') {
            out += '\\';
            out += char(u);
        } else if (u == '\t') {
            out += "\\tab ";
        } else if (ch == QChar::LineSeparator || u == '\n') {
            out += "\\line ";
        } else if (u == 0x00A0) {
            out += "\\~";
        } else if (u >= 32 && u < 127) {
            out += char(u);
        } else if (u < 32 || ch == QChar::ParagraphSeparator) {
            continue;
        } else if (codepage::canEncode(ch)) {
            out += "\\'";
            out += QByteArray::number(codepage::fromUnicode(ch), 16).rightJustified(2, '0');
        } else {
            out += "\\u" + QByteArray::number(qint16(u)) + '?';
        }
    }
}

}  // namespace

QByteArray WriteRtf(const QTextDocument& document) {
    QStringList fonts;
    auto fontIndex = [&fonts](const QString& family) {
        qsizetype i = fonts.indexOf(family);
        if (i < 0) {
            fonts << family;
            i = fonts.size() - 1;
        }
        return i;
    };
    const QString defaultFamily = document.defaultFont().family();
    fontIndex(defaultFamily);

    QByteArray body;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        body += "\\pard\\plain ";
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid()) continue;
            const QTextCharFormat format = fragment.charFormat();
            // A run without a family of its own shows in the document's default font.
            const QStringList families = format.fontFamilies().toStringList();
            QString family = families.isEmpty() ? QString() : families.first();
            if (family.isEmpty() && format.hasProperty(QTextFormat::FontFamily))
                family = format.property(QTextFormat::FontFamily).toString();
            double points = format.fontPointSize();
            if (points <= 0) points = document.defaultFont().pointSizeF();
            body += "{\\f" + QByteArray::number(fontIndex(family.isEmpty() ? defaultFamily : family));
            if (points > 0) body += "\\fs" + QByteArray::number(qRound(points * 2));
            if (format.fontWeight() >= QFont::Bold) body += "\\b";
            if (format.fontItalic()) body += "\\i";
            if (format.fontUnderline()) body += "\\ul";
            body += ' ';
            AppendRtfText(body, fragment.text());
            body += '}';
        }
        if (block.next().isValid()) body += "\\par\r\n";
    }

    QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl";
    for (qsizetype i = 0; i < fonts.size(); ++i) {
        out += "{\\f" + QByteArray::number(i) + "\\fnil ";
        AppendRtfText(out, QString(fonts.at(i)).remove(QLatin1Char(';')));
        out += ";}";
    }
    out += "}\r\n" + body + "}\r\n";
    return out;
}

bool WriteRtfFile(const QString& path, const QTextDocument& document, QString* error) {
    return WriteFileAtomically(path, WriteRtf(document), error);
}

}  // namespace quib
