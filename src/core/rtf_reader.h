#pragma once
// Rich-text (RTF) files, the program's one RTF component.
//
// Reading: paragraphs with their alignment, indents, spacing and bullets; runs of font, size,
// bold, italic, underline, colour, highlight, superscript and subscript, protected and hidden
// text; links (HYPERLINK fields) and PNG or JPEG pictures. Characters come from "\'hh" (the
// code page) and "\uN" (Unicode, with its ANSI stand-ins skipped as "\ucN" says). What shows
// in other word processors but has no place here (tables, objects, other pictures, other
// fields, headers, footers, footnotes) is read as far as its text goes and named in
// RtfDocument::dropped; style sheets, information and page settings are left out silently.
//
// Writing gives one source line per paragraph (CR LF after "\par" only) and each run of one
// format in one piece, so a text typed in one format stays whole in the file. What the
// writer wrote reads back and is written again with the same bytes.
#include <QByteArray>
#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

class QTextCharFormat;
class QTextCursor;
class QTextDocument;

namespace quib {

// Vertical position of a run.
enum RtfVertical { RtfNormal = 0, RtfSuperscript = 1, RtfSubscript = 2 };
// Paragraph alignment, as "\ql", "\qr", "\qc", "\qj".
enum RtfAlignment { RtfLeft = 0, RtfRight = 1, RtfCentre = 2, RtfJustified = 3 };

struct RtfRun {
    QString text;  // a line break within the paragraph is QChar::LineSeparator
    bool bold = false;
    bool italic = false;
    bool underline = false;
    QString font;         // family from the font table; empty when none was given
    int halfPoints = 0;   // "\fsN": size in half points; 0 when none was given
    QColor colour;        // "\cfN"; invalid: automatic
    QColor background;    // "\highlightN" or "\cbN"; invalid: none
    int vertical = RtfNormal;
    bool protect = false;  // "\protect"
    bool hidden = false;   // "\v"
    QString link;          // target of the HYPERLINK field the run belongs to
    // A picture: its bytes as stored ("png" or "jpeg" in pictureKind) and its shown size in
    // twips; the run's text is then one QChar::ObjectReplacementCharacter.
    QByteArray picture;
    QByteArray pictureKind;
    int pictureWidth = 0;
    int pictureHeight = 0;
    bool operator==(const RtfRun&) const = default;
    // Everything but the text is equal: two such runs side by side are one run.
    bool sameFormat(const RtfRun& other) const;
};

struct RtfParagraph {
    QList<RtfRun> runs;
    int alignment = RtfLeft;
    // In twips: "\li", "\ri", "\fi" (first line, from the left indent), "\sb", "\sa", and
    // "\sl" with "\slmult0" (above 0 at least, below 0 exactly that many; 0 single).
    int leftIndent = 0;
    int rightIndent = 0;
    int firstIndent = 0;
    int spaceBefore = 0;
    int spaceAfter = 0;
    int lineSpacing = 0;
    bool bullet = false;
    QString text() const;
    bool sameLayout(const RtfParagraph& other) const;
};

struct RtfDocument {
    QList<RtfParagraph> paragraphs;
    // What was in the file and shows elsewhere but is not kept, in the program's words
    // ("tabelle", "oggetti", ...), each once in the order met; empty when all was understood.
    QStringList dropped;
    // The paragraphs' texts, one line each (line breaks within a paragraph as "\n" too).
    QString plainText() const;
};

// Never fails: what is not RTF reads as text, unbalanced groups are closed at the end.
RtfDocument ReadRtf(const QByteArray& bytes);
// A file's bytes as the editor opens them: RTF when they begin "{\rtf", else plain text
// (UTF-8 when valid, else the code page), one paragraph a line.
RtfDocument ReadRtfOrPlainText(const QByteArray& bytes);
// The file's document; false (and an empty document) when it can't be read.
bool ReadRtfFile(const QString& path, RtfDocument& document);

// Replaces the content of target with the document's paragraphs and their formats; with
// withFonts the runs' fonts and sizes too (else the target's default font shows them).
void FillTextDocument(const RtfDocument& document, QTextDocument& target, bool withFonts = false);

// Writing: every paragraph and run of a text document in the subset above; characters outside
// ASCII as "\'hh" (the code page) or "\uN".
QByteArray WriteRtf(const QTextDocument& document);
// Only the text between two positions of the document.
QByteArray WriteRtf(const QTextDocument& document, int from, int to);
// What the text between two positions holds that the writer cannot keep, in the words the
// reader uses ("tabelle", "elenchi numerati", "immagini", "testo barrato", "linee
// orizzontali"), each once in the order met; empty when the file keeps it all. A table's
// cells are written as paragraphs, a numbered list with bullets, the others left out.
QStringList UnwrittenRtfParts(const QTextDocument& document, int from, int to);
// Written through a temporary file and a rename; false (with the reason) on failure.
bool WriteRtfFile(const QString& path, const QTextDocument& document, QString* error = nullptr);

// Text attributes Qt has no place for, kept as properties of a character format.
// Protected text: the editor refuses changes to it.
bool IsProtectedText(const QTextCharFormat& format);
// Hidden text shows grey and dotted and is left out of prints; its own colour is kept.
bool IsHiddenText(const QTextCharFormat& format);
// The run's own text colour (invalid: automatic), whether hidden or not.
QColor OwnTextColour(const QTextCharFormat& format);
// The format shown for a run with these attributes.
void SetHiddenText(QTextCharFormat& format, bool hidden);
void SetProtectedText(QTextCharFormat& format, bool on);
void SetOwnTextColour(QTextCharFormat& format, const QColor& colour);
// A copy of the document without its hidden text, for printing.
QTextDocument* CloneWithoutHiddenText(const QTextDocument& document);

}  // namespace quib
