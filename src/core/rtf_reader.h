#pragma once
// Rich-text (RTF) files, the program's one RTF component.
//
// Reading: the text with its paragraphs and its runs of font, size, bold, italic and
// underline. Tables of colours and styles, pictures, fields' instructions and every
// destination marked ignorable are skipped. Characters come from "\'hh" (the code page)
// and "\uN" (Unicode, with its ANSI stand-ins skipped as "\ucN" says).
#include <QByteArray>
#include <QList>
#include <QString>

class QTextDocument;

namespace quib {

struct RtfRun {
    QString text;  // a line break within the paragraph is QChar::LineSeparator
    bool bold = false;
    bool italic = false;
    bool underline = false;
    QString font;         // family from the font table; empty when none was given
    int halfPoints = 0;   // "\fsN": size in half points; 0 when none was given
    bool operator==(const RtfRun&) const = default;
};

struct RtfParagraph {
    QList<RtfRun> runs;
    QString text() const;
};

struct RtfDocument {
    QList<RtfParagraph> paragraphs;
    // The paragraphs' texts, one line each (line breaks within a paragraph as "\n" too).
    QString plainText() const;
};

// Never fails: what is not RTF reads as text, unbalanced groups are closed at the end.
RtfDocument ReadRtf(const QByteArray& bytes);
// The file's document; false (and an empty document) when it can't be read.
bool ReadRtfFile(const QString& path, RtfDocument& document);

// Replaces the content of target with the document's paragraphs and their formats; with
// withFonts the runs' fonts and sizes too (else the target's default font shows them).
void FillTextDocument(const RtfDocument& document, QTextDocument& target, bool withFonts = false);

// Writing: the paragraphs of a text document with the font family, size, bold, italic and
// underline of every run; characters outside ASCII as "\'hh" (the code page) or "\uN".
QByteArray WriteRtf(const QTextDocument& document);
// Written through a temporary file and a rename; false (with the reason) on failure.
bool WriteRtfFile(const QString& path, const QTextDocument& document, QString* error = nullptr);

}  // namespace quib
