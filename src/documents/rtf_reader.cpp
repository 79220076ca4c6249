/*
 * Turns RTF bytes into paragraphs made of runs with bold, italic and underline, which can then be
 * read as plain text or put into a QTextDocument. Reader goes through the bytes once, keeping a
 * stack with one state per open group; characters that are text end up in append(), which builds
 * the current paragraph until a paragraph end moves it to the document. Content of destinations
 * that hold no text is parsed but dropped, and unknown control words are ignored. Malformed RTF
 * does not cause an error: the reader keeps what it can, and only a file that cannot be read gives
 * false.
 */
#include "documents/rtf_reader.h"

#include "core/codepage.h"

#include <QFile>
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
    // Line breaks inside a paragraph become newlines as well, so the plain text does not tell them
    // from paragraph ends.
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

// Copied at "{" and dropped at "}", so a change lasts until its group closes. This is also how
// skip reaches nested groups; nothing sets it back to false within the group.
struct GroupState {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool skip = false;       // inside a destination that holds no text
    int ansiPerUnicode = 1;  // \ucN: stand-ins that follow each \uN
};

// For a single read(): the document is moved out at the end. The bytes are held by reference and
// must outlive the reader.
class Reader {
public:
    explicit Reader(const QByteArray& bytes) : in_(bytes) {}

    RtfDocument read() {
        // The base state serves text outside any group and keeps state() valid, as the stack never
        // becomes empty.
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
            // Line breaks in the file only lay out the source; paragraphs come from control words.
            case '\r':
            case '\n': break;
            default: character(codepage::toUnicode(static_cast<unsigned char>(c))); break;
            }
        }
        // Keeps text that no paragraph mark closes, but adds no empty paragraph after a final
        // "\par".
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
        if (state().skip) return;
        append(QString(ch));
    }

    void append(const QString& text) {
        const GroupState& s = state();
        if (s.skip || text.isEmpty()) return;
        // Text with the formatting of the last run joins it, so a run ends where the formatting
        // changes and not at every character.
        if (!current_.runs.isEmpty()) {
            RtfRun& last = current_.runs.last();
            if (last.bold == s.bold && last.italic == s.italic && last.underline == s.underline) {
                last.text += text;
                return;
            }
        }
        current_.runs.append(RtfRun{text, s.bold, s.italic, s.underline});
    }

    // With always set an empty paragraph is kept, which preserves blank lines made by repeated
    // "\par".
    void endParagraph(bool always) {
        if (always || !current_.runs.isEmpty()) doc_.paragraphs.append(current_);
        current_ = RtfParagraph();
    }

    // What follows a backslash.
    void controlWord() {
        if (pos_ >= in_.size()) return;
        const char c = in_[pos_];
        // A control symbol is one character that is not a letter; unlike a word it has no number
        // and swallows no space after it.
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
        // The minus belongs to the word only when a digit follows; otherwise it stays in the input
        // and is read as text.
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
        // One space ends the word and is not text; a second one is, so "\b  x" gives " x" in bold.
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
            // Two hex digits make one byte: "\'e9" is 14 * 16 + 9 = 233. If they are missing or
            // wrong nothing is consumed, and the characters that follow are read normally.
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
            return;
        case '\r':
        // A backslash before a line break in the file counts as "\par".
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
        // "\b" and "\b1" switch on, "\b0" switches off.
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
        } else if (word == "uc") {
            // A count outside 0 to 16 is ignored and the one in force stays, so a damaged number
            // cannot swallow long stretches of text.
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
            // The skip covers the rest of the group this word stands in. A word that is not in the
            // list changes nothing, and the text of its group is kept.
            for (const char* skipped : kSkippedDestinations)
                if (word == skipped) {
                    s.skip = true;
                    return;
                }
        }
    }

    // Tests plain ASCII ranges, which do not depend on the locale and hold for bytes that are
    // negative as char.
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
    RtfParagraph current_;
    RtfDocument doc_;
};

}  // namespace

RtfDocument ReadRtf(const QByteArray& bytes) { return Reader(bytes).read(); }

bool ReadRtfFile(const QString& path, RtfDocument& document) {
    // Emptied first, so the caller finds an empty document and not an old one whenever the result
    // is false.
    document = RtfDocument();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QByteArray bytes = file.readAll();
    // readAll() returns what it got before an error, so the error has to be asked for; a partly
    // read file is refused.
    if (file.error() != QFileDevice::NoError) return false;
    document = ReadRtf(bytes);
    return true;
}

void FillTextDocument(const RtfDocument& document, QTextDocument& target) {
    target.clear();
    QTextCursor cursor(&target);
    bool first = true;
    for (const RtfParagraph& paragraph : document.paragraphs) {
        // A cleared document already has one empty block, which takes the first paragraph;
        // inserting a block there too would leave a blank line on top. The default formats keep
        // the new block from inheriting those of the one before.
        if (!first) cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
        first = false;
        for (const RtfRun& run : paragraph.runs) {
            QTextCharFormat format;
            // Each attribute is set whether on or off, so a run does not depend on the format at
            // the cursor.
            format.setFontWeight(run.bold ? QFont::Bold : QFont::Normal);
            format.setFontItalic(run.italic);
            format.setFontUnderline(run.underline);
            cursor.insertText(run.text, format);
        }
    }
}

}  // namespace quib
