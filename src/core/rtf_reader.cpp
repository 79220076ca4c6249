/*
 * Reads RTF or plain text into an RtfDocument of paragraphs and runs, fills a QTextDocument from
 * it, and writes a QTextDocument back as RTF. The Reader walks the bytes once with a stack of
 * group states; text gathers in a pending run, moves to the current paragraph and then to the
 * document. The Writer builds the body before the header, because the font and colour tables fill
 * up while the runs are written. Hidden text, protected text and a text's own colour travel as
 * user properties of the character format, which the filling and the writing side both use. What
 * cannot be carried over is collected as a list of names to show the user.
 */
#include "core/rtf_reader.h"

#include "core/codepage.h"
#include "core/safe_save.h"

#include <QBrush>
#include <QBuffer>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QTextList>
#include <QTextListFormat>
#include <QTextTable>
#include <QUrl>

#include <algorithm>
#include <array>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

namespace quib {

bool RtfRun::sameFormat(const RtfRun& o) const {
    // A picture is a run of its own, never joined to its neighbour.
    if (!picture.isEmpty() || !o.picture.isEmpty()) return false;
    // A format field added to currentFormat must be compared here too, or two runs that differ
    // only in it would be joined and the second one's value lost. The text itself is not compared.
    return bold == o.bold && italic == o.italic && underline == o.underline && font == o.font &&
           halfPoints == o.halfPoints && colour == o.colour && background == o.background &&
           vertical == o.vertical && protect == o.protect && hidden == o.hidden && link == o.link;
}

// A picture read by the Reader adds one object replacement character, since that is the text of
// its run.
QString RtfParagraph::text() const {
    QString out;
    for (const RtfRun& run : runs) out += run.text;
    return out;
}

bool RtfParagraph::sameLayout(const RtfParagraph& o) const {
    return alignment == o.alignment && leftIndent == o.leftIndent && rightIndent == o.rightIndent &&
           firstIndent == o.firstIndent && spaceBefore == o.spaceBefore && spaceAfter == o.spaceAfter &&
           lineSpacing == o.lineSpacing && bullet == o.bullet;
}

// Forced line breaks inside a paragraph become line feeds as well, so the text can have more lines
// than the document has paragraphs.
QString RtfDocument::plainText() const {
    QStringList lines;
    for (const RtfParagraph& p : paragraphs) lines << p.text();
    return lines.join(QLatin1Char('\n')).replace(QChar::LineSeparator, QLatin1Char('\n'));
}

namespace {

// What the reader names when it leaves something out that shows in other word processors.
constexpr char kDroppedTables[] = "tabelle";
constexpr char kDroppedObjects[] = "oggetti";
constexpr char kDroppedPictures[] = "immagini in altri formati";
constexpr char kDroppedFields[] = "campi";
constexpr char kDroppedHeaders[] = "intestazioni";
// Holds a character outside ASCII, which is why drop and UnwrittenRtfParts convert these names
// with fromUtf8.
constexpr char kDroppedFooters[] = "piè di pagina";
constexpr char kDroppedNotes[] = "note";

// Destinations whose content is never text of the document and is not missed.
constexpr std::array kSkippedDestinations = {
    "stylesheet", "info",      "listtable", "listoverridetable", "revtbl",     "rsidtbl",
    "generator",  "xmlnstbl",  "themedata", "colorschememapping", "latentstyles", "datastore",
    "filetbl",    "nonshppict", "template",  "userprops",         "xe",         "tc",
    "bkmkstart",  "bkmkend",   "mmathPr",   "pgdsctbl",          "operator",   "author",
    "listtext",   "pntext",    "pgptbl",    "protusertbl",        "wgrffmtfilter", "docvar",
    "atnid",      "atnauthor", "annotation", "comment",           "fldtype",
};

// Destinations left out that the user would miss, with the name they are reported under.
struct ReportedDestination {
    const char* word;
    const char* name;
};
// Several words share one name, and drop keeps a name once: a file with "headerl" and "headerr"
// reports "intestazioni" a single time.
constexpr std::array kReportedDestinations = {
    ReportedDestination{"header", kDroppedHeaders},  ReportedDestination{"headerl", kDroppedHeaders},
    ReportedDestination{"headerr", kDroppedHeaders}, ReportedDestination{"headerf", kDroppedHeaders},
    ReportedDestination{"footer", kDroppedFooters},  ReportedDestination{"footerl", kDroppedFooters},
    ReportedDestination{"footerr", kDroppedFooters}, ReportedDestination{"footerf", kDroppedFooters},
    ReportedDestination{"footnote", kDroppedNotes},  ReportedDestination{"object", kDroppedObjects},
};

// Starred destinations this reader knows and reads.
bool KnownStarred(const QByteArray& word) {
    // controlWord skips a starred group whose word is not listed here. Without these three,
    // bullets, pictures inside "\shppict" and link targets would be lost, so a word added here
    // also needs its branch in apply.
    return word == "pn" || word == "shppict" || word == "fldinst";
}

// Indents and spacings are in twips. The defaults are what "\pard" goes back to.
struct ParagraphProps {
    int alignment = RtfLeft;
    int leftIndent = 0, rightIndent = 0, firstIndent = 0;
    int spaceBefore = 0, spaceAfter = 0, lineSpacing = 0;
    bool bullet = false;
};

// Copied whole at "{" and dropped at "}", so a change lasts until its group closes. Nothing sets
// skip back to false: groups nested in a skipped one stay skipped.
struct GroupState {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool skip = false;        // inside a destination that holds no text
    bool fontTable = false;   // inside the font table: names, not text
    bool colourTable = false;  // inside the colour table: components, not text
    bool instruction = false;  // inside a field's instruction
    bool picture = false;      // inside a picture: its data
    bool bulletGroup = false;  // inside a "\pn" group: the paragraph's bullet
    int vertical = RtfNormal;
    bool protect = false;
    bool hidden = false;
    // A number, not a name: currentFormat looks it up when a run starts, so a font defined later
    // in the input does not change runs already begun.
    long long font = -1;     // "\fN" of the text
    int halfPoints = 0;      // "\fsN"
    int colour = -1;         // "\cfN"
    // Entry 0 is never stored here, since apply turns it into -1, no background.
    int background = -1;     // "\highlightN", "\cbN"
    int link = -1;           // index of the run's link target
    int ansiPerUnicode = 1;  // \ucN: stand-ins that follow each \uN
    ParagraphProps paragraph;
};

// A character that can stand in a run: no control character but the tab, nothing a text
// document takes for a paragraph or frame break or for an object.
bool IsTextCharacter(QChar ch) {
    const char16_t u = ch.unicode();
    if (u < 32) return u == '\t';
    // Surrogates pass, so a character beyond 16 bits survives as its two halves. U+2028, the
    // forced line break, passes too.
    return u != 0x2029 && u != 0xFFFC && u != 0xFDD0 && u != 0xFDD1 && u != 0x7F;
}

int ClampTwips(long long value) {
    // 633600 twips are 440 inches. The clamp comes before the narrowing, so a huge number in the
    // input still fits an int.
    constexpr long long kLimit = 31680 * 20;  // far beyond any page
    return int(std::clamp(value, -kLimit, kLimit));
}

// Serves one read of one input: the bytes are held by reference and must outlive the reader, and
// read moves the finished document out.
class Reader {
public:
    explicit Reader(const QByteArray& bytes) : in_(bytes) {}

    RtfDocument read() {
        states_.push_back(GroupState{});
        while (pos_ < in_.size()) {
            const char c = in_[pos_++];
            switch (c) {
            case '{':
                // push_back of the vector's own last element is well defined even when the vector
                // has to grow.
                states_.push_back(states_.back());
                formatChanged_ = true;
                star_ = false;
                // A new group ends the stand-ins of a \uN before it.
                toSkip_ = 0;
                break;
            case '}':
                // The outermost state stays: text after a stray "}" is still read.
                if (states_.size() > 1) states_.pop_back();
                formatChanged_ = true;
                star_ = false;
                toSkip_ = 0;
                // pictureDepth_ is the stack size inside the picture's group. With depth 3,
                // closing a nested group goes from 4 to 3 and the picture continues; going from 3
                // to 2 ends it.
                if (pictureDepth_ > 0 && qsizetype(states_.size()) < pictureDepth_) endPicture();
                break;
            case '\\': controlWord(); break;
            case '\r':
            case '\n': break;
            default:
                if (state().picture) {
                    pictureDigit(c);
                    break;
                }
                // Any other byte is one character of the code page; bytes are not joined into
                // UTF-8 sequences.
                character(codepage::toUnicode(static_cast<unsigned char>(c)));
                break;
            }
        }
        // An input that stops inside a picture or a paragraph still delivers what was gathered.
        // Passing false keeps a final "\par" from being followed by an extra empty paragraph.
        if (pictureDepth_ > 0) endPicture();
        endParagraph(false);
        return std::move(doc_);
    }

private:
    GroupState& state() { return states_.back(); }

    void drop(const char* name) {
        const QString text = QString::fromUtf8(name);
        if (!doc_.dropped.contains(text)) doc_.dropped << text;
    }

    // A character of the text, or one of the stand-ins of the \uN before it.
    void character(QChar ch) {
        if (toSkip_ > 0) {
            --toSkip_;
            return;
        }
        const GroupState& s = state();
        // The font and colour tables also have skip set, so they must be handled before the skip
        // test further down, or their entries would be thrown away.
        if (s.fontTable) {
            if (ch == QLatin1Char(';')) {
                if (fonts_.size() < kMaxFonts) fonts_.insert(tableFont_, fontName_.trimmed());
                fontName_.clear();
            } else if (fontName_.size() < kMaxFontName && IsTextCharacter(ch) && ch != QLatin1Char('\t')) {
                fontName_ += ch;
            }
            return;
        }
        if (s.colourTable) {
            if (ch == QLatin1Char(';')) {
                // An entry without components still takes its place, as an invalid colour. From
                // "{\colortbl;\red255\green0\blue0;}" come an invalid entry 0 and red as entry 1,
                // which is what "\cf1" asks for.
                if (colours_.size() < kMaxColours)
                    colours_ << (componentSeen_ ? QColor(red_, green_, blue_) : QColor());
                red_ = green_ = blue_ = 0;
                componentSeen_ = false;
            }
            return;
        }
        // Stored as it comes, control characters included; fieldResult filters the link target
        // afterwards.
        if (s.instruction) {
            if (instruction_.size() < kMaxInstruction) instruction_ += ch;
            return;
        }
        if (s.skip || s.picture || !IsTextCharacter(ch)) return;
        append(QString(ch));
    }

    // Turns the numbers of the state into values. A font, colour or link number without an entry
    // leaves that field at its default. Text and picture stay empty, as append and flush expect.
    RtfRun currentFormat() {
        const GroupState& s = state();
        RtfRun run;
        run.bold = s.bold;
        run.italic = s.italic;
        run.underline = s.underline;
        run.font = s.font >= 0 ? fonts_.value(s.font) : QString();
        run.halfPoints = s.halfPoints;
        if (s.colour >= 0 && s.colour < colours_.size()) run.colour = colours_.at(s.colour);
        if (s.background >= 0 && s.background < colours_.size()) run.background = colours_.at(s.background);
        run.vertical = s.vertical;
        run.protect = s.protect;
        run.hidden = s.hidden;
        if (s.link >= 0 && s.link < links_.size()) run.link = links_.at(s.link);
        return run;
    }

    void append(const QString& text) {
        const GroupState& s = state();
        // Callers such as "\tab", "\line" and "\emdash" rely on this test and make none of their
        // own.
        if (s.skip || s.picture || s.instruction || text.isEmpty()) return;
        // The format is rebuilt only after a group or control word may have changed it, not for
        // each character.
        if (formatChanged_) {
            RtfRun format = currentFormat();
            formatChanged_ = false;
            if (!format.sameFormat(pending_)) {
                // The gathered text must leave before pending_ is replaced, or it would take on
                // the new format.
                flush();
                pending_ = std::move(format);
            }
        }
        pending_.text += text;
    }

    // The text gathered in one format goes to the paragraph, joined to its last run when that
    // has the same format.
    void flush() {
        if (pending_.text.isEmpty()) return;
        // Needed after a picture that is left out: in "ab{\pict\wmetafile8 ...}cd" the "ab" was
        // flushed when the picture began, and "cd" joins it here to form one run again.
        if (!current_.runs.isEmpty() && current_.runs.last().sameFormat(pending_))
            current_.runs.last().text += pending_.text;
        else
            current_.runs.append(pending_);
        // Only the text is cleared. The format stays because formatChanged_ may be false, and the
        // next append then relies on it.
        pending_.text.clear();
    }

    // "\par", a row end and an escaped line end pass true and so can produce an empty paragraph;
    // the end of the input passes false.
    void endParagraph(bool always) {
        flush();
        if (always || !current_.runs.isEmpty()) {
            // The layout in force when the paragraph ends counts, not the one at its start. It
            // remains in the group state, so the next paragraph inherits it until "\pard".
            const ParagraphProps& p = state().paragraph;
            current_.alignment = p.alignment;
            current_.leftIndent = p.leftIndent;
            current_.rightIndent = p.rightIndent;
            current_.firstIndent = p.firstIndent;
            current_.spaceBefore = p.spaceBefore;
            current_.spaceAfter = p.spaceAfter;
            current_.lineSpacing = p.lineSpacing;
            current_.bullet = p.bullet || bullet_;
            doc_.paragraphs.append(current_);
        }
        current_ = RtfParagraph();
    }

    void pictureDigit(char c) {
        // Keeps the digits of skipped groups inside a picture, such as "{\*\blipuid ...}", out of
        // the image data.
        if (state().skip) return;
        const int v = HexValue(c);
        // Characters that are no hex digits are passed over without breaking a half-read pair.
        if (v < 0) return;
        if (halfByte_ < 0) {
            halfByte_ = v;
        } else {
            if (pictureData_.size() < kMaxPicture) pictureData_ += char(halfByte_ * 16 + v);
            halfByte_ = -1;
        }
    }

    // When a "}" leads here the picture's group is already popped, so currentFormat gives the
    // format of the surrounding text. The kind is empty unless "\pngblip" or "\jpegblip" set it,
    // and such a picture is reported instead of kept.
    void endPicture() {
        pictureDepth_ = 0;
        halfByte_ = -1;
        if (pictureKind_.isEmpty()) {
            drop(kDroppedPictures);
        } else if (!pictureData_.isEmpty()) {
            // Puts the text gathered before the picture into the paragraph first, which keeps the
            // order.
            flush();
            RtfRun run = currentFormat();
            run.text = QString(QChar::ObjectReplacementCharacter);
            run.picture = pictureData_;
            run.pictureKind = pictureKind_;
            // A goal is in twips and wins over the natural size, which is in pixels at 15 twips
            // each. A width of 100 pixels without a goal, scaled to 50 percent, gives 1500 * 50 /
            // 100 = 750 twips. A scale of 0 means none was given.
            const auto scaled = [](int goal, int natural, int scale) {
                const long long base = goal > 0 ? goal : natural * 15LL;
                return ClampTwips(scale > 0 ? base * scale / 100 : base);
            };
            run.pictureWidth = std::max(0, scaled(pictureGoalW_, pictureW_, pictureScaleX_));
            run.pictureHeight = std::max(0, scaled(pictureGoalH_, pictureH_, pictureScaleY_));
            current_.runs.append(run);
            formatChanged_ = true;
        }
        pictureData_.clear();
        pictureKind_.clear();
    }

    // What follows a backslash.
    void controlWord() {
        if (pos_ >= in_.size()) return;
        const char c = in_[pos_];
        if (!IsLetter(c)) {
            ++pos_;
            // Cleared before the symbol is handled, because "\*" sets it again there.
            star_ = false;
            controlSymbol(c);
            return;
        }
        // A word has at most 32 letters; letters beyond that are read as text.
        const qsizetype start = pos_;
        while (pos_ < in_.size() && IsLetter(in_[pos_]) && pos_ - start < 32) ++pos_;
        const QByteArray word = in_.mid(start, pos_ - start);
        bool hasParam = false;
        long long param = 0;
        bool negative = false;
        // A minus belongs to the word only when a digit follows; otherwise it stays in the input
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
        // One blank ends a control word and is part of it. A second blank is text.
        if (pos_ < in_.size() && in_[pos_] == ' ') ++pos_;
        // A control word stands for one of the stand-ins of a \uN.
        if (toSkip_ > 0 && word != "bin") {
            // The word is swallowed without effect. "\bin" is exempt because its raw bytes must
            // still be jumped over, or they would be read as RTF.
            --toSkip_;
            return;
        }
        if (star_) {
            star_ = false;
            if (!KnownStarred(word)) {
                // The flag sits in the state of the group that holds the "\*", so reading resumes
                // at its "}".
                state().skip = true;
                // character looks at the table flags before skip. Left set, the text of a starred
                // group inside a font entry, such as "{\*\falt ...}", would be added to the font
                // name.
                state().fontTable = state().colourTable = false;
                return;
            }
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
            // Without two hex digits only the backslash and the quote are consumed, and what
            // follows is read as text. A good pair such as "\'e8" gives byte 232, which the code
            // page turns into a character.
            if (value < 0) return;
            pos_ += 2;
            character(codepage::toUnicode(static_cast<unsigned char>(value)));
            return;
        }
        case '~': character(QChar(0x00A0)); return;
        case '_': character(QChar(0x2011)); return;
        case '*':
            // The destination that follows is ignorable unless it is known.
            star_ = true;
            return;
        case '\r':
        case '\n':
            if (toSkip_ > 0) {
                --toSkip_;
                return;
            }
            // A backslash before a line end counts as "\par", and a carriage return followed by a
            // line feed ends one paragraph, since the bare line feed left over is ignored.
            if (!state().skip && !state().picture && !state().instruction) endParagraph(true);
            return;
        case '\t': character(QLatin1Char('\t')); return;
        default:
            // "\-" (optional hyphen) and the other symbols: nothing to show.
            if (toSkip_ > 0) --toSkip_;
            return;
        }
    }

    // Clears what a field without a result left behind, so that its instruction cannot be taken
    // for the next field's.
    void startField() { instruction_.clear(); }

    // The result of a field: a link when its instruction is HYPERLINK, else its text alone.
    void fieldResult() {
        GroupState& s = state();
        s.instruction = false;
        const QString instruction = instruction_.trimmed();
        instruction_.clear();
        if (!instruction.startsWith(QLatin1String("HYPERLINK"), Qt::CaseInsensitive)) {
            // The result of such a field is still read as ordinary text; only the loss of the
            // field itself is reported.
            if (!instruction.isEmpty()) drop(kDroppedFields);
            return;
        }
        // 9 is the length of "HYPERLINK". A quoted target may contain blanks and, without a
        // closing quote, runs to the end; an unquoted one stops at the first blank.
        QString rest = instruction.mid(9).trimmed();
        QString target;
        if (rest.startsWith(QLatin1Char('"'))) {
            const qsizetype end = rest.indexOf(QLatin1Char('"'), 1);
            target = end > 0 ? rest.mid(1, end - 1) : rest.mid(1);
        } else {
            target = rest.section(QLatin1Char(' '), 0, 0);
        }
        // A target is one line of text, as the writer writes it.
        QString clean;
        for (const QChar ch : target)
            if (IsTextCharacter(ch) && ch != QLatin1Char('\t') && ch != QLatin1Char('"')) clean += ch;
        target = clean.trimmed();
        // The result text is kept as plain text when no target remains.
        if (target.isEmpty()) return;
        if (links_.size() < kMaxLinks) links_ << target;
        // Belongs to the state of the "\fldrslt" group: groups nested in it inherit the link, and
        // its "}" ends it.
        s.link = int(links_.size() - 1);
    }

    // s refers to the top of the stack and stays valid throughout, as nothing here opens or closes
    // a group. A word that matches no branch and neither destination list has no effect, and the
    // text of its group is still read.
    void apply(const QByteArray& word, bool hasParam, long long param) {
        GroupState& s = state();
        // A switch without a number is on: "\b" and "\b1" set bold, "\b0" clears it.
        const bool on = !hasParam || param != 0;
        // Inside a picture the words describe the image, so no formatting word has an effect
        // there.
        if (s.picture) {
            pictureWord(word, hasParam, param);
            return;
        }
        if (word != "bin") formatChanged_ = true;
        if (word == "par") {
            if (!s.skip && !s.instruction) endParagraph(true);
        } else if (word == "line") {
            append(QString(QChar::LineSeparator));
        } else if (word == "tab") {
            append(QStringLiteral("\t"));
        } else if (word == "b") {
            s.bold = on;
        } else if (word == "i") {
            s.italic = on;
        } else if (word == "ul" || word == "uld" || word == "uldash" || word == "uldb" || word == "ulth" ||
                   word == "ulw" || word == "ulwave" || word == "uldashd" || word == "uldashdd") {
            // The various underline styles are reduced to a single one.
            s.underline = on;
        } else if (word == "ulnone") {
            s.underline = false;
        } else if (word == "super") {
            s.vertical = on ? RtfSuperscript : RtfNormal;
        } else if (word == "sub") {
            s.vertical = on ? RtfSubscript : RtfNormal;
        } else if (word == "nosupersub") {
            s.vertical = RtfNormal;
        } else if (word == "protect") {
            s.protect = on;
        } else if (word == "v") {
            s.hidden = on;
        } else if (word == "cf") {
            // The bound lets the number fit an int and lies far above kMaxColours, so a number cut
            // to it finds no entry and means no colour.
            s.colour = hasParam ? int(std::clamp(param, -1LL, 100000LL)) : -1;
        } else if (word == "highlight" || word == "cb" || word == "chcbpat") {
            s.background = hasParam && param > 0 ? int(std::min(param, 100000LL)) : -1;
        } else if (word == "plain") {
            s.bold = s.italic = s.underline = false;
            s.halfPoints = 0;
            s.vertical = RtfNormal;
            s.protect = s.hidden = false;
            s.colour = s.background = -1;
        } else if (word == "pard") {
            s.paragraph = ParagraphProps();
            // A "\pard" inside a skipped destination must not take the bullet from the paragraph
            // of the text around it.
            if (!s.skip) bullet_ = false;
        } else if (word == "ql") {
            s.paragraph.alignment = RtfLeft;
        } else if (word == "qr") {
            s.paragraph.alignment = RtfRight;
        } else if (word == "qc") {
            s.paragraph.alignment = RtfCentre;
        } else if (word == "qj") {
            s.paragraph.alignment = RtfJustified;
        } else if (word == "li") {
            s.paragraph.leftIndent = ClampTwips(param);
        } else if (word == "ri") {
            s.paragraph.rightIndent = ClampTwips(param);
        } else if (word == "fi") {
            s.paragraph.firstIndent = ClampTwips(param);
        } else if (word == "sb") {
            // Negative spacing is raised to 0.
            s.paragraph.spaceBefore = std::max(0, ClampTwips(param));
        } else if (word == "sa") {
            s.paragraph.spaceAfter = std::max(0, ClampTwips(param));
        } else if (word == "sl") {
            // 1000 is Word's own "single".
            s.paragraph.lineSpacing = param == 1000 ? 0 : ClampTwips(param);
        } else if (word == "slmult") {
            // A multiple of the line: shown as single spacing.
            if (on) s.paragraph.lineSpacing = 0;
        } else if (word == "ls") {
            // Any list membership becomes a bullet, numbered lists included, since the list
            // definitions themselves are skipped.
            if (hasParam && param > 0) s.paragraph.bullet = true;
        } else if (word == "pn") {
            // The group is skipped because its texts, such as the bullet character, are not
            // document text. bulletGroup lets the words inside it still be recognised.
            s.skip = true;
            s.bulletGroup = true;
        } else if (word == "pnlvlblt" || word == "pnlvlbody" || word == "pnlvlcont") {
            // Kept in the reader rather than in the group state, because the "\pn" group closes
            // before the paragraph it describes ends. "\pard" clears it.
            if (s.bulletGroup) bullet_ = true;
        } else if (word == "fonttbl") {
            // skip stops append from putting anything into the document, while fontTable lets
            // character collect the names.
            s.skip = true;
            s.fontTable = true;
        } else if (word == "colortbl") {
            s.skip = true;
            s.colourTable = true;
            red_ = green_ = blue_ = 0;
            componentSeen_ = false;
        } else if (word == "red" || word == "green" || word == "blue") {
            if (!s.colourTable) return;
            // Brings the component into the range QColor accepts; a word without a number counts
            // as 0.
            const int v = int(std::clamp(param, 0LL, 255LL));
            (word == "red" ? red_ : word == "green" ? green_ : blue_) = v;
            // Tells an explicit black, "\red0\green0\blue0;", from an entry with no components,
            // which stands for no colour.
            componentSeen_ = true;
        } else if (word == "f") {
            if (!hasParam) return;
            if (s.fontTable) {
                // Stores an entry that was not ended by ";" before the next one begins. After a
                // proper ";" the name is empty and nothing is stored twice.
                if (!fontName_.trimmed().isEmpty() && fonts_.size() < kMaxFonts)
                    fonts_.insert(tableFont_, fontName_.trimmed());
                fontName_.clear();
                tableFont_ = param;
            } else {
                s.font = param;
            }
        } else if (word == "fs") {
            // Half points: 24 is 12 points. Sizes of 0 or less or above 3276 are ignored and the
            // size in force stays.
            if (hasParam && param > 0 && param <= 3276) s.halfPoints = int(param);
        } else if (word == "uc") {
            if (hasParam && param >= 0 && param <= 16) s.ansiPerUnicode = int(param);
        } else if (word == "u") {
            if (!hasParam) return;
            // A signed 16-bit value: negative numbers stand for the upper half.
            const int unit = int(((param % 65536) + 65536) % 65536);
            const QChar ch = QChar(char16_t(unit));
            if (s.instruction) {
                if (instruction_.size() < kMaxInstruction) instruction_ += ch;
            } else if (s.fontTable) {
                if (fontName_.size() < kMaxFontName && IsTextCharacter(ch) && ch != QLatin1Char('\t')) fontName_ += ch;
            } else if (!s.colourTable && IsTextCharacter(ch)) {
                append(QString(ch));
            }
            toSkip_ = s.ansiPerUnicode;
        } else if (word == "bin") {
            // Raw bytes that are never text.
            const qsizetype n = hasParam && param > 0 ? qsizetype(std::min<long long>(param, in_.size())) : 0;
            // A count larger than what is left stops at the end of the input.
            pos_ = std::min(in_.size(), pos_ + n);
        } else if (word == "field") {
            startField();
        } else if (word == "fldinst") {
            s.instruction = true;
        } else if (word == "fldrslt") {
            fieldResult();
        } else if (word == "pict") {
            // Inside a skipped group, such as the fallback copy in "\nonshppict", the picture is
            // ignored, so the same image is not read twice.
            if (s.skip || s.instruction) return;
            flush();
            s.picture = true;
            // Remembers the stack size inside the group, by which read recognises the "}" that
            // ends the picture.
            pictureDepth_ = qsizetype(states_.size());
            pictureData_.clear();
            pictureKind_.clear();
            halfByte_ = -1;
            pictureW_ = pictureH_ = pictureGoalW_ = pictureGoalH_ = 0;
            pictureScaleX_ = pictureScaleY_ = 0;
        } else if (word == "shppict") {
            // The picture inside is read as any other.
        } else if (word == "trowd" || word == "nesttableprops") {
            // The table structure is lost and reported, but its text stays: each cell ends with a
            // tab and each row ends a paragraph, so a row of "a" and "b" reads "a", tab, "b", tab.
            if (!s.skip) drop(kDroppedTables);
        } else if (word == "cell" || word == "nestcell") {
            append(QStringLiteral("\t"));
        } else if (word == "row" || word == "nestrow") {
            if (!s.skip) endParagraph(true);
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
            // These words are looked up last, after the known words. The table flags are cleared
            // along with setting skip, as for unknown starred groups, because character tests them
            // first.
            for (const char* skipped : kSkippedDestinations)
                if (word == skipped) {
                    s.skip = true;
                    s.fontTable = s.colourTable = false;
                    return;
                }
            for (const ReportedDestination& reported : kReportedDestinations)
                if (word == reported.word) {
                    // A part inside something already left out is not reported on its own: a
                    // footnote within a header counts only as the header.
                    if (!s.skip) drop(reported.name);
                    s.skip = true;
                    s.fontTable = s.colourTable = false;
                    return;
                }
        }
    }

    void pictureWord(const QByteArray& word, bool hasParam, long long param) {
        // Negative sizes and scales become 0, which endPicture treats as not given.
        const int value = hasParam ? int(std::clamp(param, 0LL, 1000000LL)) : 0;
        if (word == "pngblip") {
            pictureKind_ = "png";
        } else if (word == "jpegblip") {
            pictureKind_ = "jpeg";
        } else if (word == "picw") {
            pictureW_ = value;
        } else if (word == "pich") {
            pictureH_ = value;
        } else if (word == "picwgoal") {
            pictureGoalW_ = value;
        } else if (word == "pichgoal") {
            pictureGoalH_ = value;
        } else if (word == "picscalex") {
            pictureScaleX_ = value;
        } else if (word == "picscaley") {
            pictureScaleY_ = value;
        } else if (word == "bin") {
            // Raw image bytes, taken over without hex decoding. A block that would exceed the
            // limit is left out whole, yet the position still moves past it so that reading
            // resumes behind it.
            const qsizetype n = hasParam && param > 0 ? qsizetype(std::min<long long>(param, in_.size() - pos_)) : 0;
            if (!state().skip && pictureData_.size() + n <= kMaxPicture) pictureData_ += in_.mid(pos_, n);
            pos_ = std::min(in_.size(), pos_ + n);
        } else if (word == "emfblip" || word == "wmetafile" || word == "dibitmap" || word == "wbitmap" ||
                   word == "macpict" || word == "pmmetafile") {
            // The empty kind makes endPicture report the picture, and skip keeps its data from
            // being gathered.
            pictureKind_.clear();
            state().skip = true;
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
    // Set by "\*" and used up by the next control word that is examined.
    bool star_ = false;
    // True when the state may no longer match pending_. Code that changes a formatting field of
    // the state must set it, or the following text keeps the old format.
    bool formatChanged_ = true;
    bool bullet_ = false;  // a "\pn" bullet of the paragraph
    // The font table: number -> family, and the entry being read.
    static constexpr qsizetype kMaxFonts = 1000;
    // Characters beyond this length are left out of the name.
    static constexpr qsizetype kMaxFontName = 200;
    static constexpr qsizetype kMaxColours = 1000;
    static constexpr qsizetype kMaxLinks = 100000;
    static constexpr qsizetype kMaxInstruction = 4000;
    static constexpr qsizetype kMaxPicture = 64 * 1024 * 1024;
    QHash<long long, QString> fonts_;
    // The number under which the name being read will be stored, set by the "\f" inside the table.
    long long tableFont_ = 0;
    QString fontName_;
    QList<QColor> colours_;
    int red_ = 0, green_ = 0, blue_ = 0;
    bool componentSeen_ = false;
    QStringList links_;
    QString instruction_;
    // 0 while no picture is being read.
    qsizetype pictureDepth_ = 0;
    QByteArray pictureData_;
    QByteArray pictureKind_;
    // The first digit of a byte whose second has not come yet, or -1.
    int halfByte_ = -1;
    // The first two are in pixels, the goals in twips.
    int pictureW_ = 0, pictureH_ = 0, pictureGoalW_ = 0, pictureGoalH_ = 0;
    int pictureScaleX_ = 0, pictureScaleY_ = 0;
    // Text gathered in one format and not yet in current_.
    RtfRun pending_;
    RtfParagraph current_;
    RtfDocument doc_;
};

// Properties of a character format that Qt has no attribute for.
constexpr int kProtectedProperty = QTextFormat::UserProperty + 0x521;
constexpr int kHiddenProperty = QTextFormat::UserProperty + 0x522;
// The colour the text has apart from being hidden. While it is hidden the foreground holds the
// grey shade, so the colour has to be kept elsewhere.
constexpr int kOwnColourProperty = QTextFormat::UserProperty + 0x523;
const QColor kHiddenShade(128, 128, 128);

}  // namespace

// There is no failure result: any bytes give a document, possibly an empty one.
RtfDocument ReadRtf(const QByteArray& bytes) { return Reader(bytes).read(); }

RtfDocument ReadRtfOrPlainText(const QByteArray& bytes) {
    // Plain text must not go through the Reader, which ignores bare line ends and takes
    // backslashes and braces as syntax.
    if (bytes.startsWith("{\\rtf")) return ReadRtf(bytes);
    QByteArray body = bytes;
    if (body.startsWith("\xEF\xBB\xBF")) body.remove(0, 3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(body);
    // Bytes that are not valid UTF-8 are decoded again through the code page.
    if (utf8.hasError()) text = codepage::decode(body);
    // The pairs go first; otherwise a carriage return with its line feed would count as two line
    // ends.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // One final line end closes the last line and does not start another: "a" with one line end is
    // one paragraph, with two it is two.
    if (text.endsWith(QLatin1Char('\n'))) text.chop(1);
    RtfDocument doc;
    // Empty input gives no paragraph at all, while a lone line end gives one empty paragraph.
    if (bytes.isEmpty()) return doc;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        RtfParagraph p;
        QString clean;
        clean.reserve(line.size());
        for (const QChar ch : line)
            if (IsTextCharacter(ch)) clean += ch;
        if (!clean.isEmpty()) {
            RtfRun run;
            run.text = clean;
            p.runs << run;
        }
        doc.paragraphs << p;
    }
    return doc;
}

bool ReadRtfFile(const QString& path, RtfDocument& document) {
    // Cleared first, so that the caller holds an empty document after a failure, even one halfway
    // through the reading.
    document = RtfDocument();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) return false;
    document = ReadRtf(bytes);
    return true;
}

bool IsProtectedText(const QTextCharFormat& format) { return format.boolProperty(kProtectedProperty); }
bool IsHiddenText(const QTextCharFormat& format) { return format.boolProperty(kHiddenProperty); }

QColor OwnTextColour(const QTextCharFormat& format) {
    // The order matters: the kept colour wins, and hidden text without one has no colour of its
    // own, since its foreground is just the grey shade. The foreground is believed only for
    // visible text.
    if (format.hasProperty(kOwnColourProperty)) return format.colorProperty(kOwnColourProperty);
    if (IsHiddenText(format)) return QColor();
    if (format.hasProperty(QTextFormat::ForegroundBrush) && format.foreground().style() != Qt::NoBrush)
        return format.foreground().color();
    return QColor();
}

void SetOwnTextColour(QTextCharFormat& format, const QColor& colour) {
    if (colour.isValid())
        format.setProperty(kOwnColourProperty, colour);
    else
        format.clearProperty(kOwnColourProperty);
    // Hidden text keeps its grey; the new colour is remembered and appears once the text is shown
    // again. An invalid colour removes the own colour.
    if (IsHiddenText(format)) return;
    if (colour.isValid())
        format.setForeground(QBrush(colour));
    else
        format.clearForeground();
}

void SetHiddenText(QTextCharFormat& format, bool hidden) {
    // Must be read before the format changes, because afterwards the foreground may be the grey
    // shade.
    const QColor own = OwnTextColour(format);
    if (hidden) {
        if (own.isValid()) format.setProperty(kOwnColourProperty, own);
        format.setProperty(kHiddenProperty, true);
        format.setForeground(QBrush(kHiddenShade));
        // A real single underline is kept, so that it is still there when the text is shown again.
        // The dotted line therefore marks only hidden text without one.
        if (format.underlineStyle() != QTextCharFormat::SingleUnderline)
            format.setUnderlineStyle(QTextCharFormat::DotLine);
    } else {
        // Has to go before SetOwnTextColour is called, which leaves the foreground alone while the
        // text counts as hidden.
        format.clearProperty(kHiddenProperty);
        if (format.underlineStyle() == QTextCharFormat::DotLine)
            format.setUnderlineStyle(QTextCharFormat::NoUnderline);
        SetOwnTextColour(format, own);
    }
}

// Switching off removes the property instead of storing false: a format with a false property
// differs from one without it, and equal-looking text would stay in separate fragments.
void SetProtectedText(QTextCharFormat& format, bool on) {
    if (on)
        format.setProperty(kProtectedProperty, true);
    else
        format.clearProperty(kProtectedProperty);
}

// The copy has no parent, so the caller owns it and must delete it.
QTextDocument* CloneWithoutHiddenText(const QTextDocument& document) {
    QTextDocument* copy = document.clone();
    // The ranges are gathered before anything is removed, because a removal would disturb the
    // fragments being walked.
    QList<QPair<int, int>> hidden;
    for (QTextBlock block = copy->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (IsHiddenText(it.fragment().charFormat()))
                hidden.append({it.fragment().position(), it.fragment().length()});
    QTextCursor cursor(copy);
    // From the last range to the first: removing 10 to 12 leaves the positions 2 to 4 valid, while
    // the opposite order would shift the later range.
    for (auto it = hidden.crbegin(); it != hidden.crend(); ++it) {
        cursor.setPosition(it->first);
        cursor.setPosition(it->first + it->second, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    }
    return copy;
}

namespace {

QTextBlockFormat BlockFormatOf(const RtfParagraph& p) {
    QTextBlockFormat format;
    switch (p.alignment) {
    case RtfRight: format.setAlignment(Qt::AlignRight); break;
    case RtfCentre: format.setAlignment(Qt::AlignHCenter); break;
    case RtfJustified: format.setAlignment(Qt::AlignJustify); break;
    default: format.setAlignment(Qt::AlignLeft); break;
    }
    // A twip is a fifteenth of a pixel of 96 to the inch, the document's unit.
    if (p.leftIndent) format.setLeftMargin(p.leftIndent / 15.0);
    // Twips to pixels: 720 twips, half an inch, are 48 pixels. A value of 0 is left unset.
    if (p.rightIndent) format.setRightMargin(p.rightIndent / 15.0);
    if (p.firstIndent) format.setTextIndent(p.firstIndent / 15.0);
    if (p.spaceBefore) format.setTopMargin(p.spaceBefore / 15.0);
    if (p.spaceAfter) format.setBottomMargin(p.spaceAfter / 15.0);
    // The sign chooses the kind: 240 is a height of at least 16 pixels, -240 one of exactly 16.
    // writeBlock uses the same convention in the other direction.
    if (p.lineSpacing > 0) format.setLineHeight(p.lineSpacing / 15.0, QTextBlockFormat::MinimumHeight);
    if (p.lineSpacing < 0) format.setLineHeight(-p.lineSpacing / 15.0, QTextBlockFormat::FixedHeight);
    return format;
}

// Without fonts, the family and size are left unset and the text shows in the target's default
// font.
QTextCharFormat CharFormatOf(const RtfRun& run, bool withFonts) {
    QTextCharFormat format;
    format.setFontWeight(run.bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(run.italic);
    // Must be set before SetHiddenText, which looks at the underline to decide on the dotted line;
    // set later, it would wipe that line out.
    format.setUnderlineStyle(run.underline ? QTextCharFormat::SingleUnderline : QTextCharFormat::NoUnderline);
    if (withFonts && !run.font.isEmpty()) format.setFontFamilies({run.font});
    if (withFonts && run.halfPoints > 0) format.setFontPointSize(run.halfPoints / 2.0);
    if (run.colour.isValid()) SetOwnTextColour(format, run.colour);
    if (run.background.isValid()) format.setBackground(QBrush(run.background));
    if (run.vertical == RtfSuperscript) format.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    if (run.vertical == RtfSubscript) format.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    if (run.protect) SetProtectedText(format, true);
    if (run.hidden) SetHiddenText(format, true);
    if (!run.link.isEmpty()) {
        format.setAnchor(true);
        format.setAnchorHref(run.link);
    }
    return format;
}

}  // namespace

void FillTextDocument(const RtfDocument& document, QTextDocument& target, bool withFonts) {
    target.clear();
    QTextCursor cursor(&target);
    // The edit block makes the filling one change for the document instead of one per insertion.
    cursor.beginEditBlock();
    bool first = true;
    QTextList* list = nullptr;
    int picture = 0;
    for (const RtfParagraph& paragraph : document.paragraphs) {
        const QTextBlockFormat blockFormat = BlockFormatOf(paragraph);
        // A cleared document already has one block. The first paragraph takes it over, as
        // inserting a block would leave an empty line at the top.
        if (first)
            cursor.setBlockFormat(blockFormat);
        else
            cursor.insertBlock(blockFormat, QTextCharFormat());
        first = false;
        if (paragraph.bullet) {
            // Neighbouring bullet paragraphs share one list; a paragraph without a bullet ends it,
            // and the next bullet starts a new one.
            if (list) {
                list->add(cursor.block());
            } else {
                QTextListFormat listFormat;
                listFormat.setStyle(QTextListFormat::ListDisc);
                list = cursor.createList(listFormat);
            }
        } else {
            list = nullptr;
        }
        for (const RtfRun& run : paragraph.runs) {
            QTextCharFormat format = CharFormatOf(run, withFonts);
            if (run.picture.isEmpty()) {
                cursor.insertText(run.text, format);
                continue;
            }
            const QString name = QStringLiteral("rtfpicture:%1").arg(++picture);
            // The original bytes are stored, not a decoded image, so that PictureBytes can later
            // write a PNG or JPEG unchanged.
            target.addResource(QTextDocument::ImageResource, QUrl(name), QVariant(run.picture));
            QTextImageFormat image;
            // Carries the link, the hidden mark and the other character properties over to the
            // picture.
            image.merge(format);
            image.setName(name);
            // A width or height of 0 is left unset, and the picture shows in its natural size.
            if (run.pictureWidth > 0) image.setWidth(run.pictureWidth / 15.0);
            if (run.pictureHeight > 0) image.setHeight(run.pictureHeight / 15.0);
            cursor.insertImage(image);
        }
    }
    cursor.endEditBlock();
}

namespace {

// A text as RTF: the special characters escaped, ASCII as it is, the rest through the code
// page or as "\\uN" with "?" for readers that can't show it.
void AppendRtfText(QByteArray& out, QStringView text) {
    static const char* const kHex = "0123456789abcdef";
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        if (u == '\\' || u == '{' || u == '}') {
            out += '\\';
            out += char(u);
        } else if (u == '\t') {
            // The blank ends the control word. Without it a following "le" would turn "\tab" into
            // "\table".
            out += "\\tab ";
        } else if (ch == QChar::LineSeparator || u == '\n') {
            out += "\\line ";
        } else if (u == 0x00A0) {
            out += "\\~";
        } else if (u >= 32 && u < 127) {
            out += char(u);
        } else if (u < 32 || ch == QChar::ParagraphSeparator || ch == QChar::ObjectReplacementCharacter) {
            continue;
        } else if (codepage::canEncode(ch)) {
            // One byte as two hex digits: 0xE8 is written "\'e8".
            const unsigned char b = codepage::fromUnicode(ch);
            out += "\\'";
            out += kHex[b >> 4];
            out += kHex[b & 15];
        } else {
            out += "\\u" + QByteArray::number(qint16(u)) + '?';
        }
    }
}

// The bytes of a picture of the document as PNG or JPEG, with their kind.
bool PictureBytes(const QTextDocument& document, const QString& name, QByteArray& bytes, QByteArray& kind,
                  QSize& pixels) {
    const QVariant resource = document.resource(QTextDocument::ImageResource, QUrl(name));
    QImage image;
    bytes.clear();
    if (resource.userType() == QMetaType::QByteArray) {
        // PNG and JPEG data is recognised by its first bytes and passed on as it is. Any other
        // format is decoded and encoded again as PNG below.
        bytes = resource.toByteArray();
        if (bytes.startsWith("\x89PNG")) {
            kind = "png";
        } else if (bytes.startsWith("\xFF\xD8")) {
            kind = "jpeg";
        } else {
            image.loadFromData(bytes);
            bytes.clear();
        }
    } else if (resource.userType() == QMetaType::QImage) {
        image = resource.value<QImage>();
    } else if (resource.canConvert<QImage>()) {
        image = resource.value<QImage>();
    }
    if (bytes.isEmpty()) {
        // With neither usable bytes nor an image there is nothing to write, and the caller leaves
        // the picture out.
        if (image.isNull()) return false;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        if (!image.save(&buffer, "PNG")) return false;
        kind = "png";
        pixels = image.size();
        return true;
    }
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    pixels = QImageReader(&buffer).size();
    // An unreadable size does not fail the picture; it becomes 0 by 0.
    if (!pixels.isValid()) pixels = QSize(0, 0);
    return true;
}

class Writer {
public:
    explicit Writer(const QTextDocument& document) : document_(document) {
        // Makes the document's default font entry 0, the one that "\deff0" in the header names.
        fontIndex(document.defaultFont().family());
    }

    QByteArray write(int from, int to) {
        QByteArray body;
        for (QTextBlock block = document_.findBlock(from); block.isValid(); block = block.next()) {
            // The second condition lets the first block through even for an empty range at its
            // start, so the body has at least one paragraph when from lies in the document.
            if (block.position() >= to && block.position() > from) break;
            writeBlock(body, block, from, to);
        }
        QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl";
        for (qsizetype i = 0; i < fonts_.size(); ++i) {
            out += "{\\f" + QByteArray::number(i) + "\\fnil ";
            AppendRtfText(out, fonts_.at(i));
            out += ";}";
        }
        out += "}\r\n";
        if (!colours_.isEmpty()) {
            // The lone ";" is the empty entry 0 that stands for no colour, hence the + 1 in
            // colourIndex.
            out += "{\\colortbl;";
            for (const QColor& c : colours_)
                out += "\\red" + QByteArray::number(c.red()) + "\\green" + QByteArray::number(c.green()) +
                       "\\blue" + QByteArray::number(c.blue()) + ';';
            out += "}\r\n";
        }
        out += body + "}\r\n";
        return out;
    }

private:
    qsizetype fontIndex(const QString& name) {
        // The name as the table holds it, so that two names written alike are one entry.
        QString family;
        // A ";" in a name would end its entry in the font table.
        for (const QChar ch : name)
            if (IsTextCharacter(ch) && ch != QLatin1Char('\t') && ch != QLatin1Char(';')) family += ch;
        family = family.trimmed();
        // A run without a usable name falls back to the default font. The constructor's own call
        // finds the list empty and adds the entry whatever the name is.
        if (family.isEmpty() && !fonts_.isEmpty()) return 0;
        qsizetype i = fonts_.indexOf(family);
        if (i < 0) {
            fonts_ << family;
            i = fonts_.size() - 1;
        }
        return i;
    }

    qsizetype colourIndex(const QColor& colour) {
        // Reduced to red, green and blue, so that colours differing only in transparency or colour
        // model share one entry.
        const QColor plain = QColor(colour.red(), colour.green(), colour.blue());
        qsizetype i = colours_.indexOf(plain);
        if (i < 0) {
            colours_ << plain;
            i = colours_.size() - 1;
        }
        return i + 1;
    }

    // Builds the control words for one format and, on the way, enters its font and colours in the
    // tables. This is why it has to run before the header is written.
    QByteArray runPrefix(const QTextCharFormat& format) {
        const QStringList families = format.fontFamilies().toStringList();
        QString family = families.isEmpty() ? QString() : families.first();
        if (family.isEmpty() && format.hasProperty(QTextFormat::FontFamily))
            family = format.property(QTextFormat::FontFamily).toString();
        // A run without a family or size of its own shows in the document's default font.
        if (family.isEmpty()) family = document_.defaultFont().family();
        double points = format.fontPointSize();
        // Pasted text may give its size in pixels or, for headings, as a step above or below
        // the document's size: written as the points it shows in.
        if (points <= 0 && format.hasProperty(QTextFormat::FontPixelSize))
            points = format.intProperty(QTextFormat::FontPixelSize) * 0.75;
        if (points <= 0 && format.hasProperty(QTextFormat::FontSizeAdjustment)) points = format.font().pointSizeF();
        if (points <= 0) points = document_.defaultFont().pointSizeF();
        QByteArray prefix = "\\f" + QByteArray::number(fontIndex(family));
        // "\fs" counts half points: 10.5 points are written as 21.
        if (points > 0) prefix += "\\fs" + QByteArray::number(qRound(points * 2));
        if (format.fontWeight() >= QFont::Bold) prefix += "\\b";
        if (format.fontItalic()) prefix += "\\i";
        // The dotted line belongs to the display of hidden text and must not be saved as an
        // underline.
        if (format.underlineStyle() == QTextCharFormat::SingleUnderline ||
            (format.fontUnderline() && format.underlineStyle() != QTextCharFormat::DotLine))
            prefix += "\\ul";
        if (format.verticalAlignment() == QTextCharFormat::AlignSuperScript) prefix += "\\super";
        if (format.verticalAlignment() == QTextCharFormat::AlignSubScript) prefix += "\\sub";
        // Asks for the own colour rather than the foreground, so the grey shade of hidden text
        // does not reach the file.
        const QColor colour = OwnTextColour(format);
        if (colour.isValid()) prefix += "\\cf" + QByteArray::number(colourIndex(colour));
        if (format.hasProperty(QTextFormat::BackgroundBrush) && format.background().style() != Qt::NoBrush)
            prefix += "\\highlight" + QByteArray::number(colourIndex(format.background().color()));
        if (IsProtectedText(format)) prefix += "\\protect";
        if (IsHiddenText(format)) prefix += "\\v";
        return prefix;
    }

    QByteArray pictureGroup(const QTextImageFormat& format) {
        QByteArray bytes, kind;
        QSize pixels;
        if (!PictureBytes(document_, format.name(), bytes, kind, pixels)) return {};
        // An explicit size in the document wins over the image's own pixels. The goal is written
        // in twips, 50 pixels as 750, and on reading back endPicture prefers it to the natural
        // size.
        const double width = format.width() > 0 ? format.width() : pixels.width();
        const double height = format.height() > 0 ? format.height() : pixels.height();
        QByteArray out = "{\\pict\\" + kind + "blip\\picw" + QByteArray::number(pixels.width()) + "\\pich" +
                         QByteArray::number(pixels.height()) + "\\picwgoal" + QByteArray::number(qRound(width * 15)) +
                         "\\pichgoal" + QByteArray::number(qRound(height * 15)) + ' ';
        out += bytes.toHex();
        out += '}';
        return out;
    }

    // Either text with its format words or a picture group with the other two fields empty; link
    // applies to both.
    struct Piece {
        QByteArray prefix;
        QString text;
        QString link;
        QByteArray picture;  // a whole picture group
    };

    void writeBlock(QByteArray& out, const QTextBlock& block, int from, int to) {
        const QTextBlockFormat bf = block.blockFormat();
        // Resets the paragraph properties, so nothing carries over from the paragraph before and
        // values of 0 need not be written.
        QByteArray head = "\\pard";
        const Qt::Alignment a = bf.alignment() & Qt::AlignHorizontal_Mask;
        if (a & Qt::AlignJustify)
            head += "\\qj";
        else if (a & Qt::AlignHCenter)
            head += "\\qc";
        else if (a & Qt::AlignRight)
            head += "\\qr";
        const auto twips = [](double px) { return qRound(px * 15); };
        if (int v = twips(bf.leftMargin())) head += "\\li" + QByteArray::number(v);
        if (int v = twips(bf.rightMargin())) head += "\\ri" + QByteArray::number(v);
        if (int v = twips(bf.textIndent())) head += "\\fi" + QByteArray::number(v);
        if (int v = twips(bf.topMargin())) head += "\\sb" + QByteArray::number(v);
        if (int v = twips(bf.bottomMargin())) head += "\\sa" + QByteArray::number(v);
        int spacing = 0;
        if (bf.lineHeightType() == QTextBlockFormat::MinimumHeight) spacing = twips(bf.lineHeight());
        if (bf.lineHeightType() == QTextBlockFormat::FixedHeight) spacing = -twips(bf.lineHeight());
        if (spacing) head += "\\sl" + QByteArray::number(spacing) + "\\slmult0";
        // The "\pntext" part shows the bullet in word processors that ignore "\pn"; this reader
        // skips it and takes the bullet from "\pnlvlblt". The list style is not written, so any
        // list comes back as bullets.
        if (block.textList()) head += "{\\pntext\\'95\\tab}{\\*\\pn\\pnlvlblt\\pnindent0{\\pntxtb\\'95}}";
        out += head;

        QList<Piece> pieces;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid()) continue;
            // Cuts the fragment to the requested range; one that lies wholly outside is passed
            // over.
            const int start = std::max(fragment.position(), from);
            const int end = std::min(fragment.position() + fragment.length(), to);
            if (end <= start) continue;
            const QTextCharFormat format = fragment.charFormat();
            QString link;
            if (format.isAnchor())
                for (const QChar ch : format.anchorHref())
                    if (IsTextCharacter(ch) && ch != QLatin1Char('\t') && ch != QLatin1Char('"')) link += ch;
            link = link.trimmed();
            if (format.isImageFormat()) {
                // One fragment may hold several pictures of one format.
                for (int i = start; i < end; ++i) {
                    QByteArray group = pictureGroup(format.toImageFormat());
                    if (group.isEmpty()) continue;
                    Piece piece;
                    piece.link = link;
                    piece.picture = group;
                    pieces.append(piece);
                }
                continue;
            }
            const QByteArray prefix = runPrefix(format);
            const QString whole = fragment.text();
            const QStringView text = QStringView(whole).mid(start - fragment.position(), end - start);
            // Fragments can differ in properties that have no control word here. When their words
            // and link are equal they are joined into one group.
            if (!pieces.isEmpty() && pieces.last().picture.isEmpty() && pieces.last().prefix == prefix &&
                pieces.last().link == link)
                pieces.last().text += text;
            else
                pieces.append(Piece{prefix, text.toString(), link, QByteArray()});
        }
        for (qsizetype i = 0; i < pieces.size();) {
            const QString link = pieces[i].link;
            if (!link.isEmpty()) {
                out += "{\\field{\\*\\fldinst{HYPERLINK \"";
                AppendRtfText(out, link);
                out += "\"}}{\\fldrslt";
            }
            qsizetype j = i;
            // Neighbouring pieces with one target share a single field: a link with one bold word
            // is several pieces but stays one link. j starts at i, so at least one piece is
            // consumed per round.
            for (; j < pieces.size() && pieces[j].link == link; ++j) {
                const Piece& piece = pieces[j];
                if (!piece.picture.isEmpty()) {
                    out += piece.picture;
                } else {
                    // Each piece has its own group, so its format ends with it. The blank closes
                    // the last control word and is not text.
                    out += '{' + piece.prefix + ' ';
                    AppendRtfText(out, piece.text);
                    out += '}';
                }
            }
            if (!link.isEmpty()) out += "}}";
            i = j;
        }
        // Written after the last paragraph too; read adds no empty paragraph for it.
        out += "\\par\r\n";
    }

    const QTextDocument& document_;
    QStringList fonts_;
    QList<QColor> colours_;
};

}  // namespace

// Walks the same blocks and range as Writer::write, so the two must change together. It names what
// the writing would leave out or simplify, each name once.
QStringList UnwrittenRtfParts(const QTextDocument& document, int from, int to) {
    if (from > to) std::swap(from, to);
    QStringList parts;
    const auto add = [&parts](const char* name) {
        const QString text = QString::fromUtf8(name);
        if (!parts.contains(text)) parts << text;
    };
    for (QTextBlock block = document.findBlock(from); block.isValid(); block = block.next()) {
        if (block.position() >= to && block.position() > from) break;
        // The text in the cells is written, the table around it is not.
        if (QTextCursor(block).currentTable()) add(kDroppedTables);
        if (const QTextList* list = block.textList()) {
            const QTextListFormat::Style style = list->format().style();
            // Discs, circles and squares all count as bullets here; another style would come back
            // as a bullet, so it is reported.
            if (style != QTextListFormat::ListDisc && style != QTextListFormat::ListCircle &&
                style != QTextListFormat::ListSquare)
                add("elenchi numerati");
        }
        if (block.blockFormat().hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth)) add("linee orizzontali");
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid() || fragment.position() >= to ||
                fragment.position() + fragment.length() <= from)
                continue;
            const QTextCharFormat format = fragment.charFormat();
            if (format.isImageFormat()) {
                QByteArray bytes, kind;
                QSize pixels;
                // Tries the same conversion the writer uses and reports the picture when it fails.
                if (!PictureBytes(document, format.toImageFormat().name(), bytes, kind, pixels)) add("immagini");
            } else if (format.fontStrikeOut()) {
                add("testo barrato");
            }
        }
    }
    return parts;
}

QByteArray WriteRtf(const QTextDocument& document) {
    // The largest int as the end means up to the last block, since no block or fragment reaches
    // it.
    return Writer(document).write(0, std::numeric_limits<int>::max());
}

QByteArray WriteRtf(const QTextDocument& document, int from, int to) {
    // Takes the two positions in either order, as a selection made backwards gives them.
    return Writer(document).write(std::min(from, to), std::max(from, to));
}

bool WriteRtfFile(const QString& path, const QTextDocument& document, QString* error) {
    return WriteFileAtomically(path, WriteRtf(document), error);
}

}  // namespace quib
