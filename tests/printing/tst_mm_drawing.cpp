// Pages laid out in millimetres: page geometry on the screen, the boxed text (shrinking,
// alignment, what draws nothing), the printer's font size, and the pass protocol with its
// count, one-page preview bitmaps and a PDF whose page count is the count's.
#include "core/settings.h"
#include "printing/mm_drawing.h"
#include "printing/pdf_document.h"
#include "support/scripted_dialogs.h"
#include "support/pdf_tools.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTest>

using namespace quib;
using namespace quib::test;

namespace {

// A page bitmap under a recording surface: what the layer draws, at one pixel per mm.
struct Recorder {
    PageBitmapSurface bitmap;
    RecordingSurface rec{bitmap};
    Recorder() {
        bitmap.setPageFormat(QSize(400, 400), 96);
        rec.beginPage();
    }
};

void OnePixelPerMm(MmPageDrawing& d, int code) {
    d.DrawDevice = code;
    d.LeftMargin = d.TopMargin = 0;
    d.SetupDrawPage();
    d.PagePixelWidth = d.PageWidthMm;
    d.PagePixelHeight = d.PageHeightMm;
    d.BeginDrawing();
}

int Points(const RecordingSurface::Item& item, double unitsPerPoint) {
    return int(std::lround(item.font.pixelSize / unitsPerPoint));
}

// Lines numbered 1..n, one per LineSpacing x text height, with a header line on every page.
class NumberedLines : public MmPrintout {
public:
    explicit NumberedLines(int n) : n_(n) {}
    bool CopySettings(MmPageDrawing& d) override {
        d.LeftMargin = d.RightMargin = 6;
        d.TopMargin = d.BottomMargin = 10;
        d.LineSpacing = 1.2;
        d.FontSize = 10;
        d.ScreenWidth = 1024;
        return true;
    }
    void DrawPageHeader(MmPageDrawing& d) override {
        d.DrawTextBoxMm(QStringLiteral("Intestazione pagina %1").arg(d.PageNumber), 2, QString(), 0, 3,
                        d.UsableWidth, 1, 10, 0);
        d.CurrentY = 8;
    }
    void DrawBody(MmPageDrawing& d) override {
        for (int i = 1; i <= n_; ++i) {
            d.DrawTextBoxMm(QStringLiteral("Riga %1").arg(i), 0, QString(), 0, d.CurrentY + 2, 80, 0, 10, 0);
            d.DrawLineMm(0, d.CurrentY + 4, 80, d.CurrentY + 4);
            AdvanceMmY(d, *this, d.CurrentY + d.TextHeightMm(QString()) * d.LineSpacing);
        }
    }

private:
    int n_;
};

}  // namespace

class TestMmDrawing : public QObject {
    Q_OBJECT
private slots:
    void init() { ResetProgramState(); }

    void pageGeometry_data() {
        QTest::addColumn<int>("orientation");
        QTest::addColumn<int>("screen");
        QTest::addColumn<int>("zoom");
        QTest::addColumn<int>("widthMm");
        QTest::addColumn<int>("heightMm");
        QTest::addColumn<int>("usableWidth");
        QTest::addColumn<int>("usableHeight");
        QTest::addColumn<int>("pixelWidth");
        QTest::addColumn<int>("pixelHeight");
        // Margins 6, 6, 10, 10. A screen wider than 1024 counts as 1024: 1024 x 0.92 = 942.08.
        QTest::newRow("landscape") << 1 << 1280 << 0 << 297 << 210 << 284 << 180 << 942 << 666;
        QTest::newRow("portrait 1280") << 0 << 1280 << 0 << 210 << 297 << 197 << 267 << 942 << 1332;
        QTest::newRow("portrait 800") << 0 << 800 << 0 << 210 << 297 << 197 << 267 << 736 << 1041;
        QTest::newRow("zoom 10 doubles the page") << 0 << 1024 << 10 << 210 << 297 << 197 << 267 << 1884 << 2665;
    }
    void pageGeometry() {
        QFETCH(int, orientation);
        QFETCH(int, screen);
        QFETCH(int, zoom);
        MmPageDrawing d;
        d.Orientation = orientation;
        d.ScreenWidth = screen;
        d.Zoom = zoom;
        d.LeftMargin = d.RightMargin = 6;
        d.TopMargin = d.BottomMargin = 10;
        d.DrawDevice = MmScreenCount;
        d.SetupDrawPage();
        d.BeginDrawing();
        QTEST(d.PageWidthMm, "widthMm");
        QTEST(d.PageHeightMm, "heightMm");
        QTEST(d.UsableWidth, "usableWidth");
        QTEST(d.UsableHeight, "usableHeight");
        QTEST(d.PagePixelWidth, "pixelWidth");
        QTEST(d.PagePixelHeight, "pixelHeight");
        QCOMPARE(RoundHalfEven(2.5), 2);
        QCOMPARE(RoundHalfEven(3.5), 4);

        // A point of the page is a point of the sheet, whatever the screen and the zoom: forty
        // "W" of 10 points (0.944 em each, 377.5 points) take 133.2 mm, give or take the
        // font's rounding to whole pixels; the layout measures the same line height on all.
        d.SetDrawFontName(QStringLiteral("Arial"));
        d.SetDrawFontSize(10);
        const double mm = d.TextWidthPixels(QString(40, QLatin1Char('W'))) / d.PixelsPerMmX;
        QVERIFY2(std::abs(mm - 133.2) < 5, qPrintable(QString::number(mm)));
        MmPageDrawing pdf;
        pdf.DrawDevice = MmPdfCount;
        pdf.SetupDrawPage();
        pdf.BeginDrawing();
        pdf.SetDrawFontName(QStringLiteral("Arial"));
        pdf.SetDrawFontSize(9);  // and 1 point of PrinterFontDelta
        QCOMPARE(d.TextHeightMm(QString()), pdf.TextHeightMm(QString()));
    }

    // A text that does not fit shrinks one point at a time down to its floor.
    void shrinkFloor_data() {
        QTest::addColumn<bool>("gridRules");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("floor");
        QTest::newRow("size 10: Round(3.3) is below 5") << false << 10 << 5;
        QTest::newRow("size 30: Round(9.9)") << false << 30 << 10;
        QTest::newRow("size 5 still drops a point") << false << 5 << 4;
        QTest::newRow("grid report: half of 10") << true << 10 << 5;
        QTest::newRow("grid report: never below 3") << true << 5 << 3;
    }
    void shrinkFloor() {
        QFETCH(bool, gridRules);
        QFETCH(int, size);
        QFETCH(int, floor);
        Recorder r;
        MmPageDrawing d(gridRules ? GridReportDrawingRules() : PrintoutDrawingRules());
        if (gridRules) d.PrinterFontDelta = 0;  // the report's own, which shows on the screen too
        d.SetSurfaceOverride(&r.rec);
        OnePixelPerMm(d, MmScreen);
        const QString wide(60, QLatin1Char('W'));
        d.DrawTextBoxMm(wide, 0, QStringLiteral("Arial"), 0, 50, 5, 0, size, 0);
        const auto texts = r.rec.texts();
        QCOMPARE(texts.size(), 1);
        QCOMPARE(Points(texts[0], r.bitmap.unitsPerPoint()), floor);
        // Cut at the box: drawn from its left edge, clipped to it.
        QCOMPARE(texts[0].x1, texts[0].rect.left());
        QCOMPARE(texts[0].rect.width(), 5);

        // With shrinking off the size stays.
        r.rec.clear();
        Settings.AutoShrinkFonts = false;
        d.DrawTextBoxMm(wide + QLatin1Char('X'), 0, QString(), 0, 50, 5, 0, size, 0);
        QCOMPARE(Points(r.rec.texts().at(0), r.bitmap.unitsPerPoint()), size);
    }

    // Where a text starts in its box: right-aligned 3 pixels from the right edge at most, left-
    // aligned 2 in, flush left when it does not fit; centred halfway.
    void textPlacement_data() {
        QTest::addColumn<int>("alignment");
        QTest::addColumn<int>("spare");  // box width - text width, pixels
        QTest::addColumn<int>("fromLeft");
        QTest::addColumn<int>("fromRight");  // -1: not checked
        QTest::newRow("right, 2 spare") << 1 << 2 << -1 << 2;
        QTest::newRow("right, 10 spare") << 1 << 10 << -1 << 3;
        QTest::newRow("left, 10 spare") << 0 << 10 << 2 << -1;
        QTest::newRow("left, 1 spare") << 0 << 1 << 1 << -1;
        QTest::newRow("centre, 10 spare") << 2 << 10 << 5 << -1;
        QTest::newRow("justified is centred") << 3 << 11 << 5 << -1;
    }
    void textPlacement() {
        QFETCH(int, alignment);
        QFETCH(int, spare);
        QFETCH(int, fromLeft);
        QFETCH(int, fromRight);
        Recorder r;
        MmPageDrawing d;
        d.SetSurfaceOverride(&r.rec);
        OnePixelPerMm(d, MmScreen);
        d.SetDrawFontName(QStringLiteral("Arial"));
        d.SetDrawFontSize(10);
        const QString text = QStringLiteral("Prova");
        const int tw = d.TextWidthPixels(text);
        d.DrawTextBoxMm(text, alignment, QString(), 20, 50, tw + spare, 0, 10, 0);
        const auto item = r.rec.texts().at(0);
        if (fromLeft >= 0) QCOMPARE(item.x1 - 20, fromLeft);
        if (fromRight >= 0) QCOMPARE(20 + tw + spare - (item.x1 + tw), fromRight);
    }

    void nothingDrawnNorFontChanged_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("y");
        QTest::addColumn<int>("code");
        QTest::newRow("blank") << QStringLiteral(" \t ") << 50.0 << 20.0 << int(MmScreen);
        QTest::newRow("box under 1 mm") << QStringLiteral("a") << 0.9 << 20.0 << int(MmScreen);
        QTest::newRow("centre above 1 mm") << QStringLiteral("a") << 50.0 << 0.9 << int(MmScreen);
        QTest::newRow("counting pass") << QStringLiteral("a") << 50.0 << 20.0 << int(MmScreenCount);
        QTest::newRow("printer counting pass") << QStringLiteral("a") << 50.0 << 20.0 << int(MmPrinterCount);
    }
    void nothingDrawnNorFontChanged() {
        QFETCH(QString, text);
        QFETCH(double, width);
        QFETCH(double, y);
        QFETCH(int, code);
        Recorder r;
        MmPageDrawing d;
        d.SetSurfaceOverride(&r.rec);
        OnePixelPerMm(d, code);
        d.DrawTextBoxMm(text, 0, QStringLiteral("Times New Roman"), 0, y, width, 1, 20, 255);
        QVERIFY(r.rec.items().isEmpty());
        QVERIFY(d.FontName.isEmpty());
        QCOMPARE(d.FontStyle, 0);
        QCOMPARE(d.CurrentFontSize, 0);
    }

    // On the printer a size is set one point larger.
    void printerFontSize() {
        Recorder r;
        MmPageDrawing d;
        d.SetSurfaceOverride(&r.rec);
        OnePixelPerMm(d, MmPrinter);
        d.DrawTextBoxMm(QStringLiteral("Testo"), 0, QStringLiteral("Arial"), 0, 50, 150, 0, 10, 0);
        QCOMPARE(Points(r.rec.texts().at(0), r.bitmap.unitsPerPoint()), 11);
        r.rec.clear();
        OnePixelPerMm(d, MmScreen);
        d.DrawTextBoxMm(QStringLiteral("Testo"), 0, QString(), 0, 50, 150, 0, 10, 0);
        QCOMPARE(Points(r.rec.texts().at(0), r.bitmap.unitsPerPoint()), 10);
    }

    void shadowAndEraseLines() {
        Recorder r;
        MmPageDrawing d;
        d.SetSurfaceOverride(&r.rec);
        OnePixelPerMm(d, MmScreen);
        d.SetDrawPenColor(255);
        d.DrawShadowBoxMm(10, 10, 50, 40);
        const auto items = r.rec.items();
        QCOMPARE(items.size(), 1 + 12);
        QCOMPARE(items[0].kind, RecordingSurface::ItemKind::Box);
        // The last shadow line: from (X2 + 5, Y2 + 5) up to (X2 + 5, Y1 + 6), in black.
        QCOMPARE(items.last().x1, 55);
        QCOMPARE(items.last().y1, 45);
        QCOMPARE(items.last().y2, 16);
        QCOMPARE(items.last().colour, QColor(Qt::black));
        QCOMPARE(d.GetDrawPenColor(), 0);

        r.rec.clear();
        d.SetDrawPenColor(255);
        d.EraseLineMm(30, 10, 30, 40);
        const auto erase = r.rec.items().at(0);
        QCOMPARE(erase.colour, QColor(Qt::white));
        QCOMPARE(erase.y1, 11);
        QCOMPARE(erase.y2, 39);
        QCOMPARE(d.GetDrawPenColor(), 255);

        // On the printer the shadow box is the rectangle alone.
        r.rec.clear();
        OnePixelPerMm(d, MmPrinter);
        d.DrawShadowBoxMm(10, 10, 50, 40);
        QCOMPARE(r.rec.items().size(), 1);
    }

    void bitmapWhilePrinterCodeIsReported() {
        ScriptedDialogs dialogs;
        MmPageDrawing d;
        d.DrawDevice = MmPrinter;
        d.ScreenWidth = 1024;
        d.CreateDrawBitmap(3);
        QCOMPARE(dialogs.messages(), QStringList{QStringLiteral("Errore: Anteprima su video")});
        QCOMPARE(d.PageImage().size(), QSize(RoundHalfEven(942 * 1.02), RoundHalfEven(1332 * 1.02)));
    }

    // The pass protocol: the count, each preview page on a bitmap of its own, and a PDF of the
    // same number of pages as its count.
    void passProtocol() {
        ScriptedDialogs dialogs;
        TempProgramFolder folder;
        NumberedLines printout(200);
        MmPageDrawing d;
        const int pages = CountMmPreviewPages(d, printout);
        QVERIFY(pages >= 3);
        const QImage last = RenderMmPreviewPage(d, printout, pages);
        QCOMPARE(last.size(), QSize(RoundHalfEven(942 * 1.02), RoundHalfEven(1332 * 1.02)));
        QVERIFY(last != RenderMmPreviewPage(d, printout, 1));
        QCOMPARE(d.DrawDevice, int(MmScreenCount));

        MmPageDrawing counter;
        QVERIFY(RunMmPass(counter, printout, MmPdfCount));
        const int pdfPages = counter.PageNumber;
        const QString file = folder.path(QStringLiteral("righe.pdf"));
        {
            PdfDocument pdf(file, QPageSize(QPageSize::A4), QPageLayout::Portrait, Settings.PdfScaleFactor);
            CurrentPrintPdf = &pdf;
            MmPageDrawing drawer;
            QVERIFY(RunMmPass(drawer, printout, MmPdf));
            CurrentPrintPdf = nullptr;
            QCOMPARE(drawer.PageNumber, pdfPages);
            QVERIFY(pdf.finish());
        }
        QVERIFY(dialogs.messages().isEmpty());
        if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty()) QSKIP("poppler-utils missing");
        QVERIFY(RunTool(QStringLiteral("pdfinfo"), {file}).contains(QRegularExpression(
            QStringLiteral("Pages:\\s+%1\\n").arg(pdfPages))));
        const QString lastPage = RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QString::number(pdfPages),
                                                                   file, QStringLiteral("-")});
        QVERIFY(lastPage.contains(QStringLiteral("Riga 200")));
        QVERIFY(lastPage.contains(QStringLiteral("Intestazione pagina %1").arg(pdfPages)));
    }

    void aPassWithoutItsDeviceFails() {
        ScriptedDialogs dialogs;
        NumberedLines printout(3);
        MmPageDrawing d;
        QVERIFY(!RunMmPass(d, printout, MmPrinter));
        QCOMPARE(dialogs.messages(), QStringList{QStringLiteral("Errore: Errore durante la stampa")});
    }
};

QUIB_TEST_MAIN(TestMmDrawing)
#include "tst_mm_drawing.moc"
