#pragma once
// Reading rich-text (RTF) files: the text with its paragraphs and the bold, italic and
// underlined runs. Tables of fonts, colours and styles, pictures, fields' instructions and
// every destination marked ignorable are skipped. Characters come from "\'hh" (the code page)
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

// Replaces the content of target with the document's paragraphs and their formats.
void FillTextDocument(const RtfDocument& document, QTextDocument& target);

}  // namespace quib
