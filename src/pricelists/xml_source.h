#pragma once
// An XML file as the price-list import reads it: its encoding, where its lines start (for the
// view of the file and the line numbers of the messages), and a streaming reader over it.
//
// The encoding: a byte-order mark or the encoding declaration decides; without either, a file
// that is valid UTF-8 is read as UTF-8 and any other as Windows-1252 (a sequence cut by the end
// of the file decides nothing: a UTF-8 file cut short is still UTF-8). The reader never holds
// the whole file: it is fed in pieces, converted to UTF-8 on the way, with the references to
// control characters (which XML forbids and real files carry) turned into blanks and the bytes
// that are not UTF-8 in a UTF-8 file replaced and counted.
//
// A NUL character is never XML: the text ends before the first one, and reading stops there
// with a message, whatever follows.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringDecoder>
#include <QXmlStreamReader>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace quib {

enum class XmlEncoding { Utf8, Utf16LE, Utf16BE, Windows1252, Other };

// Reports how far a run over the file got: bytes done of total, and the 0-based line reached.
// Lines are counted in 64 bits everywhere: a file of a few gigabytes has more than 2^31.
using XmlProgress = std::function<void(qint64 done, qint64 total, qint64 line)>;

class XmlTextFile {
public:
    // The longest piece of a line the view shows in one row; longer lines take several rows.
    static constexpr int ViewRowBytes = 2000;

    // Scans the file: encoding, line starts. False (with the reason) when it can't be read or
    // its declared encoding is unknown; the file is then empty.
    bool load(const QString& path, const XmlProgress& progress = {}, QString* error = nullptr);
    void clear();

    bool isLoaded() const { return loaded_; }
    const QString& path() const { return path_; }
    qint64 size() const { return size_; }
    XmlEncoding encoding() const { return encoding_; }
    // The declared name for XmlEncoding::Other.
    const QByteArray& encodingName() const { return encodingName_; }
    // Where the text starts (after a byte-order mark).
    qint64 textStart() const { return textStart_; }
    // Where it ends: at the first NUL character, else at the end of the file.
    qint64 textEnd() const { return nulOffset_ >= 0 ? nulOffset_ : size_; }
    // The byte offset of the first NUL character; -1 when there is none.
    qint64 nulOffset() const { return nulOffset_; }
    // The 0-based line of a byte offset of the text.
    qint64 lineOfOffset(qint64 offset) const;

    // Lines of the file (a CR LF, a LF or a lone CR ends one, as the XML reader counts them).
    qint64 lineCount() const { return lineCount_; }
    // Rows of the file: one per line, more for a line longer than ViewRowBytes.
    qint64 rowCount() const { return rowCount_; }
    // The rows a view can hold, whose heights must add up within an int: the view shows the
    // first MaxViewRows rows of a file that has more.
    static constexpr int MaxViewRows = 50'000'000;
    // Rows of the view: the file's rows, at most MaxViewRows.
    int viewRowCount() const { return int(std::min<qint64>(rowCount_, MaxViewRows)); }
    // The 0-based line a view row belongs to; whether it continues a line begun above.
    qint64 viewRowLine(int row) const;
    bool viewRowContinues(int row) const;
    // The first view row of a line (0-based; the last row of the view for a line past it).
    int firstViewRowOfLine(qint64 line) const;
    // The decoded text of a view row (without its line end); read from the file.
    QString viewRowText(int row) const;

    // One row start in RowsPerMark is kept; the others are found again by reading from it.
    static constexpr int RowsPerMark = 64;

private:
    QString decode(const QByteArray& bytes) const;
    // The rows of the block that holds row, read from the file (the last block read is kept);
    // false when the file can't be read.
    bool readBlock(int block) const;

    QString path_;
    bool loaded_ = false;
    qint64 size_ = 0;
    qint64 textStart_ = 0;
    qint64 nulOffset_ = -1;
    XmlEncoding encoding_ = XmlEncoding::Utf8;
    QByteArray encodingName_;
    qint64 lineCount_ = 0;
    qint64 rowCount_ = 0;
    bool splitUtf8_ = true;  // whether a long line was cut where a UTF-8 character begins
    // A view row: its byte offset, its line, whether it continues a line begun above.
    // (16 bytes: a file of line ends keeps one in RowsPerMark rows.)
    struct Row {
        qint64 start = 0;
        qint64 line : 63 = 0;
        quint64 continues : 1 = 0;
    };
    // Rows 0, RowsPerMark, 2 * RowsPerMark ...: a file of line ends costs a few bytes a row.
    std::vector<Row> marks_;
    // The rows of the block read last, and the start of the row after it.
    mutable int block_ = -1;
    mutable std::vector<Row> blockRows_;
    mutable qint64 blockEnd_ = 0;
    mutable std::unique_ptr<QFile> viewFile_;
};

// Reads an XML file token by token through QXmlStreamReader, which takes the converted text
// as it asks for it.
class XmlStream {
public:
    explicit XmlStream(const XmlTextFile& file, XmlProgress progress = {});
    ~XmlStream();
    XmlStream(const XmlStream&) = delete;
    XmlStream& operator=(const XmlStream&) = delete;

    // Leaves out every element of this name (any prefix, any case) below the root, keeping
    // its line breaks so that the lines stay those of the file; set before the first next().
    // A step that reads only what lies between them then spares the parser most of the file.
    // Comments are always left out: they hold nothing for the import.
    void skipElements(const QByteArray& localName);
    // The 0-based line of the first element left out; -1 when none was.
    qint64 firstSkippedLine() const;

    // The next token; Invalid once the document ended, the file ended or it is malformed.
    QXmlStreamReader::TokenType next();
    QXmlStreamReader& reader() { return reader_; }
    // The 0-based line of the file where the current token ends.
    qint64 line() const;

    // After next() gave Invalid: whether the file was malformed (or could not be read), and
    // the message ("the parser's text (colonna n)") with its 0-based line.
    bool failed() const { return failed_; }
    const QString& errorMessage() const { return errorMessage_; }
    qint64 errorLine() const { return errorLine_; }
    // Sequences of a UTF-8 file that were not UTF-8 (each became U+FFFD), and the 0-based
    // line of the first.
    qint64 invalidSequences() const { return invalidSequences_; }
    qint64 firstInvalidLine() const { return firstInvalidLine_; }

private:
    friend class XmlFeedDevice;
    // The next piece of the converted text into buffered_; false once the text has ended.
    bool feed();
    void fail(const QString& message, qint64 line);
    // Cuts each run of blanks in text to LongestBlanks and each run of line ends to
    // LongestLineEnds: the parser would keep a run of any length whole as one text (a file of
    // control characters or of empty lines is one). Notes what went where, so that a message
    // gives the line and column of the file.
    void shortenRuns(QByteArray& text);
    // The parser's column with the blanks cut before it on its line.
    qint64 column() const;

    const XmlTextFile& file_;
    XmlProgress progress_;
    QXmlStreamReader reader_;
    QFile input_;
    qint64 position_ = 0;
    QByteArray pending_;  // the start of a character reference cut by the end of a piece
    QByteArray utf8Carry_;  // the start of a UTF-8 sequence cut by the end of a piece
    qint64 invalidSequences_ = 0;
    qint64 firstInvalidLine_ = -1;
    QStringDecoder decoder_;
    std::unique_ptr<class XmlElementSkipper> skipper_;
    // The converted text not yet taken by the parser, which reads it through device_.
    QByteArray buffered_;
    qsizetype bufferedTaken_ = 0;
    bool declarationChecked_ = false;
    std::unique_ptr<QIODevice> device_;
    std::unique_ptr<QXmlStreamEntityResolver> resolver_;
    int depth_ = 0;
    bool rootSeen_ = false;
    bool opened_ = false;
    bool inputDone_ = false;
    bool ended_ = false;
    bool failed_ = false;
    QString errorMessage_;
    qint64 errorLine_ = 0;
    // Blanks cut: from the column of a line of the parser's text on, so many.
    struct BlanksCut {
        qint64 line;
        qint64 column;
        qint64 count;
    };
    std::vector<BlanksCut> blanksCut_;
    // Line ends cut: from a line of the parser's text on, so many in all.
    struct LinesCut {
        qint64 line;
        qint64 total;
    };
    std::vector<LinesCut> linesCut_;
    // Where the text given to the parser has reached: line and column (in UTF-16 units, as
    // the parser counts), blanks it ends with.
    qint64 givenLine_ = 0;
    qint64 givenColumn_ = 0;
    qint64 givenBlanks_ = 0;
    qint64 givenLineEnds_ = 0;  // line ends it ends with
    bool givenCR_ = false;
    bool cutCR_ = false;  // the CR it ended with was cut (the LF of its CR LF goes too)
};

// Removes the comments and the elements of one local name (none when empty) from XML text given
// piece by piece, keeping their line breaks; CDATA sections and processing instructions are
// passed over as the parser would, and so are the quoted values in the start tags of those
// elements. The root element is never removed. Exposed for the tests.
class XmlElementSkipper {
public:
    explicit XmlElementSkipper(const QByteArray& localName = QByteArray());
    // The text without the elements; markup cut by the end of the piece waits for the next
    // one (pass final for the last piece: what is left is then passed on for the parser to
    // judge).
    QByteArray filter(const QByteArray& text, bool final);
    qint64 firstSkippedLine() const { return firstSkippedLine_; }
    // The 0-based line the text given back so far ends on.
    qint64 line() const { return line_; }

private:
    // What markup starts at '<' at i of text: its end (after '>'), or -1 when the text ends
    // first. Sets the kind and, for tags, the local name's bounds and whether it closes itself.
    enum class Markup { Comment, CData, Instruction, Declaration, StartTag, EndTag };
    qsizetype markupEnd(const QByteArray& text, qsizetype i, Markup& kind, qsizetype& nameStart, qsizetype& nameEnd,
                        bool& selfClosing) const;
    bool isSkipped(const QByteArray& text, qsizetype nameStart, qsizetype nameEnd) const;
    void countLines(const char* p, qsizetype n, QByteArray* keep);

    QByteArray name_;
    QByteArray carry_;
    qsizetype carryScanned_ = 0;  // how long the carried markup was when last looked at
    int depth_ = 0;        // open elements outside the skipped ones
    int skipDepth_ = 0;    // open skipped elements (0: not skipping)
    qint64 line_ = 0;
    bool previousCR_ = false;
    qint64 firstSkippedLine_ = -1;
};

// The start tag the reader stands on, as text for the error list: <name a="v" ...>.
QString XmlElementText(const QXmlStreamReader& reader);

// Rewrites XML text in UTF-8 for the reader: a reference to a control character other than
// tab, line feed and carriage return ("&#x3;", "&#1;") and such a character itself become a
// blank. A reference cut by the end of the piece is kept in carry for the next one (pass
// final for the last piece). Exposed for the tests.
QByteArray BlankControlReferences(const QByteArray& utf8, QByteArray& carry, bool final);

// Makes bytes meant as UTF-8 valid UTF-8: each ill-formed sequence (as long as it looked right)
// becomes U+FFFD. A sequence cut by the end of the piece waits in carry for the next one (pass
// final for the last piece: it is then ill-formed). invalid grows by the sequences replaced;
// firstInvalid, when not null and still negative, gets the offset of the first in carry + bytes.
// Exposed for the tests.
QByteArray MendUtf8(const QByteArray& bytes, QByteArray& carry, bool final, qint64& invalid,
                    qsizetype* firstInvalid = nullptr);

}  // namespace quib
