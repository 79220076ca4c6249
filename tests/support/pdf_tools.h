#pragma once
// poppler-utils from the tests: what a PDF written by the program says when read back.
#include <QImage>
#include <QString>
#include <QStringList>

#include <initializer_list>

namespace quib::test {

// The standard output of a command-line tool; empty when it fails or does not finish within
// two minutes.
QString RunTool(const QString& program, const QStringList& arguments);
// True when every named tool is on the PATH.
bool HaveTools(std::initializer_list<const char*> tools);
// pdfinfo and pdftotext.
bool HavePoppler();
// The text of a PDF as `pdftotext -layout` lays it out; empty when it can't be read.
QString PdfText(const QString& pdf);
// How a text stands in a PDF, read back word by word (`pdftotext -bbox`): the height of the
// first line whose words, side by side, spell it (blanks between words); 0 when no line does.
// Figures are checked whole and in the size of the text around them with it.
double PdfTextHeight(const QString& pdf, const QString& text);
// The first page of a PDF drawn at 72 dpi (a point a pixel) by pdftoppm; null when it can't be.
QImage PdfPageImage(const QString& pdf);
// Where the page has ink within clear pixels of an edge ("ink at x,y"); empty when nowhere.
QString InkNearTheEdges(const QImage& page, int clear);

}  // namespace quib::test
