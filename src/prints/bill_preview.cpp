/*
 * Turns a composed bill document into output: it steps the preview's zoom, proposes file names and
 * sends pages to a surface. DrawEnginePages is the core: it lays the engine out for the target,
 * draws an optional leading page and the chosen pages, then puts the engine back on the page
 * bitmap. WriteEnginePdf wraps WritePagesToPdf, which hands DrawEnginePages a PDF through the
 * shared CurrentPrintPdf. The document must be composed first, because the range check reads
 * PrintPageCount and the drawing reads the stored lines.
 */
#include "prints/bill_preview.h"

#include "core/dialogs.h"
#include "core/documents.h"
#include "core/file_dialogs.h"
#include "core/paths.h"
#include "core/rounding.h"
#include "core/settings.h"
#include "printing/pdf_document.h"
#include "printing/print_kinds.h"
#include "printing/print_layout.h"
#include "printing/printer_page.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cmath>
#include <cstdio>

namespace quib {

bool PrintFailed = false;

namespace {

// Zoom factors in whole hundredths.
int Hundredths(double factor) { return std::isfinite(factor) ? int(std::lround(factor * 100)) : 100; }

}  // namespace

// From 1 the step gives 0.9; from 0.35 it reaches 25 hundredths, so the limit is returned with
// beep set. A factor that is not finite counts as 1.
double ZoomInStep(double factor, bool& beep) {
    const int next = Hundredths(factor) - 10;
    beep = next <= 25;
    return beep ? MinZoomFactor : next / 100.0;
}

double ZoomOutStep(double factor, bool& beep) {
    const int next = Hundredths(factor) + 10;
    beep = next >= 400;
    return beep ? MaxZoomFactor : next / 100.0;
}

ZoomButtonStates ZoomButtonsFor(double factor) {
    const int f = Hundredths(factor);
    return ZoomButtonStates{f > 25, f < 400, f != 100};
}

QString PreviewPageLabel(int page, int count) {
    QString label = QString::number(page) + QLatin1Char('/') + QString::number(count);
    const PrintLayoutRecord& l = PrintLayout;
    // With FirstPageNumber 5, page 3 of 10 reads "3/10 (7)".
    if (l.FirstPageNumber != 1 && l.PageNumberPosition != 0)
        label += QStringLiteral(" (") + FormatNumber(0, false, double(l.FirstPageNumber) + page - 1) +
                 QLatin1Char(')');
    return label;
}

bool ValidPageRange(int from, int to, int count) { return from > 0 && to >= from && to <= count; }

QString DefaultPdfName() { return BillFile + QLatin1Char('_') + GetPrintKindCode(); }

QString DefaultPageImageName(int page) {
    return BareFileName(BillFile) + QLatin1Char('_') + GetPrintKindCode() + QLatin1Char('_') +
           QString::number(page) + QStringLiteral(".bmp");
}

QString AskPdfFileName(const QString& defaultName) {
    FileDialogRequest request;
    request.title = QString::fromLatin1(PdfFileTitle);
    request.filter = QString::fromLatin1(PdfFileFilter);
    request.startFolder = FolderOfFile(defaultName);
    request.fileName = BareFileName(defaultName);
    const QString chosen = ChooseSaveFileIn(request, FolderOfFile(defaultName));
    if (chosen.trimmed().isEmpty()) return QString();
    return ChangeExt(chosen.trimmed(), QStringLiteral("pdf"));
}

bool DrawEnginePages(BillPrintEngine& engine, int target, int from, int to, const LeadingPage* lead,
                     const QList<int>& pages) {
    const double zoom = engine.Device.ZoomFactor();
    engine.Device.SetZoomFactor(1);
    engine.Device.OutputTarget = target;
    PageSurface* surface = engine.Device.Surface();
    bool ok = surface != nullptr;
    const bool leading = ok && lead && lead->draw && target != TargetPageBitmap;
    if (leading) {
        // The leading page first, then the document's first page on the job's own sheet: the
        // geometry is measured on that page, not on the leading one.
        surface->beginPage();
        ok = lead->draw();
        if (ok && target == TargetPdf && CurrentPrintPdf) {
            const PrinterPage page = CurrentPrinterPage();
            CurrentPrintPdf->setPageLayout(page.paper, page.orientation);
        }
        if (ok && target == TargetPrinter && lead->nextSheet) lead->nextSheet();
        if (ok) surface->beginPage();
    }
    // The layout comes after nextSheet and the PDF's page change, so it measures the document's
    // own sheet. If the leading page failed, no layout or drawing follows, but the run is still
    // ended and the preview restored below.
    ok = ok && engine.PrepareTarget(target);
    if (ok) {
        // The printer and the PDF document begin their first page here, DrawPages the others;
        // the bitmap begins each of its own.
        if (leading) {
            // The document's first page was already begun after the leading one, so only its font
            // record and canvas are set up; BeginOutputPage here would begin one page too many.
            engine.Device.ResetFontRecord();
            engine.Device.PreparePageCanvas();
        } else if (target != TargetPageBitmap) {
            engine.Device.BeginOutputPage();
        }
        if (pages.isEmpty()) {
            engine.DrawPages(from, to);
        } else {
            for (qsizetype i = 0; i < pages.size(); ++i) {
                // DrawPages begins pages only after its first, and here it gets one page per call,
                // so the loop must begin each page after the first itself.
                if (i > 0) engine.Device.BeginOutputPage();
                engine.DrawPages(pages.at(i), pages.at(i));
            }
        }
    }
    engine.Device.EndOutputRun();
    // The preview keeps its zoom: its page geometry is the one it had.
    engine.Device.SetZoomFactor(zoom);
    engine.PrepareTarget(TargetPageBitmap);
    return ok;
}

bool WritePagesToPdf(BillPrintEngine& engine, const QString& fileName, int from, int to, const LeadingPage* lead) {
    if (from < 1 || to < from || to > PrintPageCount) return false;
    const QFileInfo target(fileName);
    // The temporary file lies in the target's own folder, so the later rename stays within one
    // file system.
    QTemporaryFile temporary(target.absolutePath() + QStringLiteral("/.") + target.fileName() +
                             QStringLiteral(".XXXXXX"));
    if (!temporary.open()) return false;
    const QString temporaryName = temporary.fileName();
    temporary.close();
    const PrinterPage page = CurrentPrinterPage();
    // The negated comparison also catches NaN. The fallback is stored in Settings itself, so it
    // outlasts this run.
    if (!(Settings.PdfScaleFactor >= 0.01) || !std::isfinite(Settings.PdfScaleFactor))
        Settings.PdfScaleFactor = 1.332;
    bool written = false;
    {
        PdfDocument pdf(temporaryName, page.paper, lead && lead->draw ? lead->orientation : page.orientation,
                        Settings.PdfScaleFactor, target.completeBaseName());
        if (pdf.isOpen()) {
            // The global points at a local object and must be cleared before that object goes out
            // of scope.
            CurrentPrintPdf = &pdf;
            written = DrawEnginePages(engine, TargetPdf, from, to, lead);
            CurrentPrintPdf = nullptr;
            // finish() stands first so that it runs even when drawing failed.
            written = pdf.finish() && written;
        }
    }
    if (!written) return false;
    // QTemporaryFile creates its file for the owner alone; the finished PDF gets ordinary read
    // rights for others too.
    QFile::setPermissions(temporaryName,
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    // rename() puts the complete file in place of an older one in one step.
    if (std::rename(QFile::encodeName(temporaryName).constData(), QFile::encodeName(fileName).constData()) != 0)
        return false;
    // After the rename the temporary name no longer exists, so nothing is left to remove. On the
    // earlier returns automatic removal is still on and deletes the partial file.
    temporary.setAutoRemove(false);
    return true;
}

bool WriteEnginePdf(BillPrintEngine& engine, const QString& fileName, int from, int to, const LeadingPage* lead) {
    // Assigned on success as well, so a failure from an earlier run does not linger.
    PrintFailed = !WritePagesToPdf(engine, fileName, from, to, lead);
    if (PrintFailed) ErrorBox(QString::fromLatin1(PdfNotWrittenError) + fileName);
    return !PrintFailed;
}

}  // namespace quib
