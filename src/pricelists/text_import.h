#pragma once
// The delimited-text import run: reads a plain-text or csv file record by record and field by
// field as the options say, builds one article at a time in the working article, checks it,
// lists every problem in the error report "Appunti.txt" and, in import mode, stores each
// article as a new article of the target slot. The source is streamed: a run holds one record
// at a time, whatever the size of the file.
#include "core/text_encoding.h"
#include "core/text_grid.h"
#include "pricelists/article.h"
#include "pricelists/text_import_options.h"

#include <QFile>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>

namespace quib {

// --- The source file ----------------------------------------------------------------------

// A source is read in the code page of the data files unless it is UTF-8: it starts with the
// UTF-8 byte-order mark, or it is valid UTF-8 holding bytes beyond ASCII (DetectTextEncoding).
using SourceEncoding = TextEncoding;

struct SourceFileInfo {
    bool exists = false;
    qint64 lines = 0;  // as SourceLineReader gives them
    SourceEncoding encoding = SourceEncoding::CodePage;
};
// One pass over the file: its lines and its encoding.
SourceFileInfo ScanSourceFile(const QString& path);
// The encoding of a whole text's bytes.
SourceEncoding DetectSourceEncoding(const QByteArray& bytes);

// The lines of a source file one after another, decoded, without their line ends (a CR, an LF
// or a CR LF ends a line); a last line without its end counts. Holds a block of the file and one line ahead.
class SourceLineReader {
public:
    bool open(const QString& path, SourceEncoding encoding);
    // Reads from bytes instead of a file (tests, fuzzing).
    void openBytes(const QByteArray& bytes, SourceEncoding encoding);
    // Reads the lines of a text (the Test page's editor).
    void openText(const QString& text);
    bool atEnd() const { return !hasNext_; }
    QString next();
    // The line next() gives next, without taking it (empty at the end).
    const QString& peek() const { return next_; }
    // In a source read in the code page: whether the line next() gave last was UTF-8 beyond
    // ASCII on its own (it then reads garbled).
    bool lastLineUtf8() const { return lastUtf8_; }
    // A read of the file failed half-way (the lines before it were given).
    bool failed() const { return failed_; }
    // Bytes taken so far.
    qint64 position() const { return consumed_; }
    // Whether every line still to come is blank by the rule given (true at the end). Looks ahead
    // only as far as the first line that is not blank; nothing is taken.
    bool restIsBlank(const std::function<bool(const QString&)>& blank);

private:
    bool fetch(QByteArray& line);
    void advance();
    std::unique_ptr<QFile> file_;
    QByteArray buffer_;
    qsizetype start_ = 0;
    bool eof_ = false;
    bool failed_ = false;
    bool hasNext_ = false;
    QString next_;
    bool nextUtf8_ = false;
    bool lastUtf8_ = false;
    qint64 consumed_ = 0;
    SourceEncoding encoding_ = SourceEncoding::CodePage;
};

// The whole text of a source file for the Test page's editor ("\n" between lines).
bool ReadSourceText(const QString& path, QString& text, SourceEncoding& encoding);
// Writes the editor's text back in the encoding it was read in (lines end in CR LF), through a
// temporary file. A failure is reported by file name (false).
bool WriteSourceText(const QString& path, const QString& text, SourceEncoding encoding);

// --- Records and fields ---------------------------------------------------------------------

// A line of a quoted csv: each run of three double quotes becomes one, then each pair of
// double quotes an apostrophe. A longer run loses two quotes at a time while three are left:
// an odd run ends as one double quote, an even one as an apostrophe.
QString ReplaceCsvQuotes(const QString& line);
// Field n (from 1) of a record. quotedCsv: a field beginning with a double quote ends at a
// double quote followed (past any blanks) by the delimiter or the end of the record, and any
// other double quote in it is a character of the field. An empty delimiter makes the record
// field 1.
QString ExtractField(const QString& record, int n, const QString& delimiter, bool quotedCsv, int qualifier);
// Every field from 1 to count, as ExtractField gives them, in one pass; present (when given)
// gets how many fields the record really has (an empty record has one, empty).
QStringList SplitFields(const QString& record, int count, const QString& delimiter, bool quotedCsv, int qualifier,
                        int* present = nullptr);
// The qualifier's quotes removed from a field: every double quote, or every apostrophe.
QString StripFieldQuotes(const QString& field, int qualifier);
// In a quoted csv: whether a line ends inside a quoted field (its record then goes on on the
// next line); open says whether the line begins inside one. Fields are read as ExtractField
// reads them.
bool QuotedFieldOpenAtEnd(const QString& line, const QString& delimiter, bool open);
// A record runs across lines while a quoted field is open, but not beyond these: a line that
// would pass them ends the record, which is then reported and not imported.
inline constexpr int MaxRecordLines = 20;
inline constexpr qsizetype MaxRecordChars = 65536;

// The letters of the n-th article of a run of equal codes: 1-26 "A"-"Z", 27-52 "AA"-"AZ",
// 53-78 "BA"-"BZ" ... up to "H", then 235-255 "JA"-"JU"; nothing above 255. A code longer than
// 24 characters afterwards loses its first "-", and when still longer the next one.
QString AppendSubItemLetters(const QString& code, int n);

// --- The run --------------------------------------------------------------------------------

inline constexpr int ImportErrorTypes = 15;
// Beyond the fifteen types of the checks: characters the price list cannot hold (stored as
// "?"); a quoted field still open at the end of the text or at the record's limits, and a
// record with fewer fields than the options read (that article is not imported); a source
// read in the code page although some of its lines were UTF-8; a number read from the last
// field of a record that is there but empty (read as 0, the article imported); a price past
// the largest figure the program holds to the cent, and in line mode a line that is not blank
// where the article's trailing blank lines should be (that article is not imported).
inline constexpr int ErrorUnencodable = 16;
inline constexpr int ErrorOpenQuote = 17;
inline constexpr int ErrorMissingField = 18;
inline constexpr int ErrorMixedEncoding = 19;
inline constexpr int ErrorEmptyField = 20;
inline constexpr int ErrorPriceBeyond = 21;
inline constexpr int ErrorTrailingLine = 22;
inline constexpr int ImportErrorKinds = 22;

// The message of an error type (type 13 with the text the code must contain).
QString ImportErrorMessage(int type, const QString& codeText = QString());

// The first line of the error report; a file beginning otherwise is the user's notes.
inline constexpr char ImportReportMark[] = " * * * * *    ERRORI";
// Clears "Appunti.txt" for a new report: an old report (or an empty file) is deleted; the
// user's notes are kept as their ".old" backup. False when the notes could not be moved away.
bool ClearImportReport(const QString& path);

struct TextImportProgress {
    qint64 linesRead = 0;
    int errors = 0;
    int articles = 0;       // articles read (check mode) or stored (import mode)
    QString articleCodes;   // numeric code + " / " + alphanumeric code of the last of them
};

struct TextImportHooks {
    // The progress bar's new position (0 to 100); called only when it moves forward.
    std::function<void(int)> progress;
    // After each article: the counters. The window lets queued messages run here.
    std::function<void(const TextImportProgress&)> articleDone;
    // Read between articles: the run ends after the article in progress.
    const bool* stopRequested = nullptr;
};

struct TextImportResult {
    bool started = false;     // the source was found and the report created
    bool stopped = false;
    bool failed = false;      // a price-list file could not be opened or written
    int articles = 0;         // stored (import mode) or read without a fault that leaves them out
    int articlesRead = 0;     // read, left out or not
    int errors = 0;
    qint64 linesRead = 0;     // after the skipped first lines
    qint64 linesSkipped = 0;  // by "Salta le prime"
    std::array<int, ImportErrorKinds + 1> typeCounts{};
};

// The whole run over the source file into the slot (stored only with ImportArticles). The
// options may change: main-item rules that are hidden are unticked and the suffixes trimmed
// and upper-cased, as the window then shows them. The unit table grows when it is kept up to
// date with the units read. Messages: "Nome file di testo errato", "File ... non trovato",
// "Apertura file errori", at the end "Importazione terminata" / "Controllo terminato" or
// "Rilevati n errori" with the notes window on the report; a run stopped, or one that took
// no article, says so (TextImportEndText).
TextImportResult RunTextImport(TextImportOptions& options, TextGrid& unitTable, const QString& sourcePath,
                               PriceListSlot slot, const TextImportHooks& hooks = {});

// What the end of a run says beside the error count, when it is not the plain end: a run
// stopped says how far it got; one that took no article says how many it read and why none
// was taken (sourceLines: the lines of the whole file). Empty otherwise.
QString TextImportEndText(const TextImportOptions& options, const TextImportResult& result,
                          qint64 sourceLines);

// The same over a source already open (tests, fuzzing, the benchmark): no final messages, the
// report written to reportPath.
TextImportResult RunTextImportFrom(SourceLineReader& source, qint64 sourceLines, const QString& sourceName,
                                   TextImportOptions& options, TextGrid& unitTable, PriceListSlot slot,
                                   const QString& reportPath, const TextImportHooks& hooks = {});

// --- The Test page --------------------------------------------------------------------------

inline constexpr int PreviewRows = 100;
// The preview grid: a heading row "Pos-1", "Pos-2" ... (MaxFieldPosition columns) and one row
// for each of the first 100 articles, read by the run's own readers (a check over the text,
// nothing stored): in delimited mode each article's record split into its fields, in line
// mode the lines each position takes (a description running over lines joined with blanks).
// No columns when no position is in use.
TextGrid BuildPreviewGrid(const TextImportOptions& options, SourceLineReader& text);

// The line of the editor (from 0) that "Visualizza riga" shows for a number: the file's own
// line, as the error report and the caret name it (skipped first lines included); -1 when the
// number is below 1 or past the text.
int ViewedLineIndex(int number, int editorLines);

}  // namespace quib
