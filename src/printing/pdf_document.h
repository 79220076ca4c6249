#pragma once
// A PDF document being written, page by page, through a page surface. One canvas unit is
// 1 / unitsPerPoint of a point (the PdfScaleFactor setting), so a page of 595 points is about
// 793 units wide at the default 1.332. Qt's PDF writer makes the file: no PDF operators of
// our own go into it.
#include "printing/page_surface.h"

#include <QPageLayout>
#include <QPageSize>
#include <QString>

#include <memory>

namespace quib {

class PdfDocument {
public:
    // Opens the file for writing, its first page of the given paper; nothing is written until
    // finish(). isOpen() says whether the file could be opened. The document's title is the
    // given one, or the file's name without extension when none is given (a file written
    // under a temporary name passes the name of the file it will become).
    PdfDocument(const QString& fileName, const QPageSize& paper, QPageLayout::Orientation orientation,
                double unitsPerPoint, const QString& title = QString());
    ~PdfDocument();  // finishes the file when finish() was not called
    PdfDocument(const PdfDocument&) = delete;
    PdfDocument& operator=(const PdfDocument&) = delete;

    bool isOpen() const;
    QString fileName() const;
    double unitsPerPoint() const;
    // The paper of the pages begun from now on (the current page keeps its own).
    void setPageLayout(const QPageSize& paper, QPageLayout::Orientation orientation);
    // The current page's width and height in whole points.
    QSize pageSizePoints() const;
    // Draws on the current page; beginPage() on it starts the next page (the first page is
    // open from the start).
    PageSurface& surface();
    // Ends the writing; true when the file is complete.
    bool finish();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// The document a PDF run writes, shared by both print engines and the page-model renderer;
// null when no PDF is being written.
extern PdfDocument* CurrentPrintPdf;
// The name of the last PDF file asked for, by any print.
extern QString PdfFileName;

}  // namespace quib
