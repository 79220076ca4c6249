#pragma once
// The 8-bit code page of every data file (Windows-1252), both ways, with our own tables:
// Qt only reaches this code page through ICU, and the files must read the same everywhere.
#include <QByteArray>
#include <QChar>
#include <QString>

namespace quib::codepage {

// Byte -> Unicode. The five bytes Windows-1252 leaves undefined map to the C1 controls of
// the same value, so every byte survives a round trip.
QChar toUnicode(unsigned char byte);
// Unicode -> byte; characters the code page lacks become '?'.
unsigned char fromUnicode(QChar ch);
// True when the character has a byte of its own in the code page.
bool canEncode(QChar ch);
// True when every character of text has one: a file then stores it without any "?".
bool canEncode(const QString& text);

QString decode(const QByteArray& bytes);
QString decode(const char* data, qsizetype size);
QByteArray encode(const QString& text);

// Upper and lower case by the code page's own table: one byte stays one byte, so a
// text keeps its length (ß and ÿ's neighbours without a partner stay as they are).
QChar toUpper(QChar ch);
QChar toLower(QChar ch);
QString upper(const QString& text);
QString lower(const QString& text);

}  // namespace quib::codepage
