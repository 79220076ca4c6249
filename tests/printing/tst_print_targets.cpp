// One test page drawn through the print device on the page bitmap, on a printer (writing PDF,
// as the stand-in printer does) and on a PDF page: the same texts land in the same line slots
// on every target, and both PDF files open in poppler's tools with their texts and fonts.
//
// With QUIB_KEEP_PAGES=<folder> the PDF files and the bitmap of page 1 are kept there.
#include "core/settings.h"
#include "core/text.h"
#include "printing/output_device.h"
#include "printing/pdf_document.h"
#include "printing/print_layout.h"
#include "printing/printer_page.h"
#include "printing/ui/program_printer.h"
#include "support/scripted_dialogs.h"
#include "support/pdf_tools.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QDir>
#include <QFontMetrics>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

using namespace quib;
using namespace quib::test;

namespace {

using Item = RecordingSurface::Item;

// One line of the test document: a text in a column (0 the description, 1 to 9 the others)
// on a line slot of a page.
struct TestLine {
    int page = 1;
    int slot = 2;
    int column = 0;
    QString text;
    Tallinea alignment = Asx;
};

const QStringList Heads = {QStringLiteral("Descrizione"), QStringLiteral("N°"),
                           QStringLiteral("Codice"),      QStringLiteral("Num."),
                           QStringLiteral("Lungh."),      QStringLiteral("Largh."),
                           QStringLiteral("H/Peso"),      QStringLiteral("Quantità"),
                           QStringLiteral("Prezzo"),      QStringLiteral("Importo")};

// Two pages: the first full to its last slot, the second with a few lines.
QList<TestLine> TestDocument(int lastSlot) {
    QList<TestLine> lines;
    int item = 0;
    for (int page = 1; page <= 2; ++page) {
        const int last = page == 1 ? lastSlot : 6;
        for (int slot = 2; slot <= last; ++slot) {
            ++item;
            const QString n = QString::number(item);
            lines << TestLine{page, slot, 1, n, Adx}
                  << TestLine{page, slot, 2, QStringLiteral("A.%1").arg(item, 3, 10, QLatin1Char('0')), Asx};
            if (item % 3 == 1)
                lines << TestLine{page, slot, 0,
                                  QStringLiteral("Scavo a sezione obbligata con mezzi meccanici %1").arg(n),
                                  Agf};
            else
                lines << TestLine{page, slot, 0,
                                  QStringLiteral("Misura %1: più lunghezza è già così.").arg(n), Asx};
            lines << TestLine{page, slot, 7, QStringLiteral("%1,50").arg(item), Adx}
                  << TestLine{page, slot, 9,
                              QStringLiteral("1.%1,25").arg(item % 1000, 3, 10, QLatin1Char('0')), Adx};
        }
    }
    return lines;
}

// The cell of a column on a line slot.
QRect CellOf(const PageGeometry& g, int slot, int column) {
    const auto& x = g.ColumnX;
    int x1 = x[2], x2 = x[3];
    if (column == 1 || column == 2) {
        x1 = x[std::size_t(column - 1)];
        x2 = x[std::size_t(column)];
    } else if (column >= 3) {
        x1 = x[std::size_t(column)];
        x2 = x[std::size_t(column + 1)];
    }
    const int y1 = g.RowY[2] + (slot - 1) * g.LineHeight;
    return QRect(x1, y1, x2 - x1, g.LineHeight);
}

void DrawTestPage(PrintDevice& device, int page, const QList<TestLine>& lines) {
    const PageGeometry& g = device.geometry();
    const PrintLayoutRecord& l = PrintLayout;
    const auto& x = g.ColumnX;
    const int h = g.LineHeight;
    const int u = g.GridUnit;
    device.ClearPageBitmap();

    for (const TestLine& line : lines) {
        if (line.page != page) continue;
        device.ApplyPrintFont(line.column == 0 ? l.DescriptionFont : l.DefaultFont, line.column == 0);
        const QRect cell = CellOf(g, line.slot, line.column);
        device.DrawTextInCell(cell.left(), cell.top(), cell.left() + cell.width(), cell.top() + cell.height(),
                              line.text, line.alignment);
    }

    // Page furniture: title, page number.
    device.ApplyPrintFont(l.TitleFont, false);
    const int titleBottom = g.RowY[0] - int(std::nearbyint(1.5 * h));
    device.DrawTextInCell(x[0], titleBottom - g.TitleLineHeight, x[10], titleBottom, GetPrintTitle(), Act);
    device.ApplyPrintFont(l.DefaultFont, false);
    device.DrawTextInCell(x[10] - (x[10] - x[0]) / 6, g.RowY[0] - 2 * h, x[10], g.RowY[0] - h,
                          QStringLiteral(" Pag. %1").arg(l.FirstPageNumber + page - 1), Adx);

    // The frame: heads, two boxes, the lines of the bands and of the columns.
    device.SetTextColour(l.LabelColour);
    device.DrawTextInCell(x[2], g.RowY[0], x[3], g.RowY[1], Heads[0], Act);
    for (int c = 1; c <= 9; ++c) {
        const QRect cell = CellOf(g, 1, c);
        device.DrawTextInCell(cell.left(), g.RowY[0], cell.left() + cell.width(), g.RowY[1], Heads[c], Act);
    }
    device.SetTextColour(l.DefaultFont.Colr);
    device.SetPenColour(l.RuleColour);
    device.DrawBox(x[0] - u, g.RowY[0] - u, x[10] + u, g.RowY[4] + u);
    device.DrawBox(x[0] - u + 1, g.RowY[0] - u + 1, x[10] + u - 1, g.RowY[4] + u - 1);
    device.DrawLine(x[0], g.RowY[1] - 2, x[10], g.RowY[1] - 2);
    for (std::size_t i = 0; i <= 10; ++i) device.DrawLine(x[i], g.RowY[0], x[i], g.RowY[4]);
    for (int y : g.RowY) device.DrawLine(x[0], y, x[10], y);
    device.DrawLine(x[0], g.RowY[3] - u, x[10], g.RowY[3] - u);
}

struct Pass {
    PageGeometry geometry;
    QList<Item> texts;
    int pages = 0;
};

// A pass over both pages on the target in hand, as a print or PDF run draws them.
Pass RunPass(PrintDevice& device, int target, RecordingSurface& surface, const QList<TestLine>& lines,
             const QString& keepBitmap = QString()) {
    device.SetSurface(target, &surface);
    device.OutputTarget = target;
    device.ComputePageSize();
    device.PreparePageCanvas();
    device.ComputeColumnWidths();
    device.LayoutColumns(DefaultTableSpec(TableFamily::Bill));
    for (int page = 1; page <= 2; ++page) {
        device.BeginOutputPage();
        if (target == TargetPageBitmap) surface.setPage(page);
        DrawTestPage(device, page, lines);
        if (page == 1 && !keepBitmap.isEmpty()) device.PageBitmap().image().save(keepBitmap);
    }
    Pass pass;
    pass.geometry = device.geometry();
    pass.texts = surface.texts();
    pass.pages = surface.pageCount();
    device.EndOutputRun();
    return pass;
}

// The body line a text was drawn on, from its cell and the target's geometry.
int SlotOf(const Item& item, const PageGeometry& g) {
    return (item.rect.top() - g.RowY[2]) / g.LineHeight + 1;
}

}  // namespace

class TestPrintTargets : public QObject {
    Q_OBJECT
private slots:
    void init() { ResetProgramState(); }

    void theSamePageOnBitmapPrinterAndPdf() {
        if (!HaveTools({"pdfinfo", "pdftotext", "pdffonts"})) QSKIP("poppler-utils are not installed");
        ScriptedDialogs dialogs;
        QTemporaryDir temp;
        const QByteArray keepEnv = qgetenv("QUIB_KEEP_PAGES");
        const QString folder = keepEnv.isEmpty() ? temp.path() : QString::fromLocal8Bit(keepEnv);
        QDir().mkpath(folder);
        const QString printerPdf = folder + QStringLiteral("/stampante.pdf");
        const QString pdfFile = folder + QStringLiteral("/documento.pdf");

        SetDefaultPrintLayout();
        // Fitting the columns to the font narrows them on paper, where the body font is a
        // point smaller (tst_output_device): without it every place is proportional.
        PrintLayout.FitColumnsToFont = false;
        // Codes of five characters: a narrow code column leaves the descriptions their room
        // (a description shrunk to fit takes its steps from a different size on each target).
        PrintLayout.ColumnPercents[1] = 5;
        PrintLayout.PrintPageSignatures = false;
        Settings.PrintFirstHeaderLine = false;
        PrintDevice device(PrintEngine::Bill);
        device.StartEngine();

        // The bitmap pass composes: its geometry says how many lines a page holds.
        device.OutputTarget = TargetPageBitmap;
        device.ComputePageSize();
        device.PreparePageCanvas();
        device.ComputeColumnWidths();
        QVERIFY(device.LayoutColumns(DefaultTableSpec(TableFamily::Bill)));
        const PageGeometry& b = device.geometry();
        const int lastSlot = (b.RowY[3] - b.RowY[2]) / b.LineHeight;
        QVERIFY(lastSlot > 40);
        const QList<TestLine> lines = TestDocument(lastSlot);

        RecordingSurface onBitmap(device.PageBitmap());
        const Pass bitmap = RunPass(device, TargetPageBitmap, onBitmap, lines,
                                    keepEnv.isEmpty() ? QString() : folder + QStringLiteral("/pagina1.png"));

        QPrinter printer(QPrinter::HighResolution);
        SetUpStandInPrinter(printer, printerPdf);
        Pass onPaper;
        {
            PrinterSurface sheet(printer);
            QVERIFY(sheet.isOpen());
            RecordingSurface recorder(sheet);
            onPaper = RunPass(device, TargetPrinter, recorder, lines);
            QVERIFY(sheet.finish());
        }

        Settings.PdfScaleFactor = 0;  // replaced by 1.332 when the page is measured
        Pass onPdf;
        {
            PdfDocument pdf(pdfFile, QPageSize(QPageSize::A4), QPageLayout::Portrait, 1.332);
            QVERIFY(pdf.isOpen());
            CurrentPrintPdf = &pdf;
            RecordingSurface recorder(pdf.surface());
            onPdf = RunPass(device, TargetPdf, recorder, lines);
            CurrentPrintPdf = nullptr;
            QVERIFY(pdf.finish());
        }
        QCOMPARE(QSize(onPdf.geometry.PrintWidth, onPdf.geometry.PrintHeight), QSize(793, 1083));
        QVERIFY(dialogs.shown.isEmpty());

        // The same texts on the same pages, in the same slots, at proportional places.
        const Pass* passes[] = {&bitmap, &onPaper, &onPdf};
        for (const Pass* pass : passes) {
            QCOMPARE(pass->pages, 2);
            QCOMPARE(pass->texts.size(), bitmap.texts.size());
        }
        for (qsizetype i = 0; i < bitmap.texts.size(); ++i) {
            const Item& ref = bitmap.texts[i];
            const PageGeometry& rg = bitmap.geometry;
            for (const Pass* pass : {&onPaper, &onPdf}) {
                const Item& item = pass->texts[i];
                const PageGeometry& g = pass->geometry;
                QCOMPARE(item.page, ref.page);
                QCOMPARE(CollapseBlanks(item.text), CollapseBlanks(ref.text));
                QCOMPARE(item.font.family, ref.font.family);
                QCOMPARE(item.font.bold, ref.font.bold);
                QCOMPARE(item.font.italic, ref.font.italic);
                QCOMPARE(item.colour, ref.colour);
                const double size = double(item.font.pixelSize) / g.PrintWidth;
                const double refSize = double(ref.font.pixelSize) / rg.PrintWidth;
                QVERIFY2(std::abs(size / refSize - 1) < 0.1, qPrintable(item.text));
                QVERIFY2(std::abs(double(item.rect.left()) / g.PrintWidth -
                                  double(ref.rect.left()) / rg.PrintWidth) < 0.005,
                         qPrintable(item.text));
                if (ref.rect.top() >= rg.RowY[2] && ref.rect.bottom() < rg.RowY[3]) {  // a body line
                    QCOMPARE(SlotOf(item, g), SlotOf(ref, rg));
                    QVERIFY2(item.rect.top() + item.rect.height() <= g.RowY[3], qPrintable(item.text));
                    // Lower only by what the whole line heights lose to their rounding.
                    const int slot = SlotOf(ref, rg);
                    const double drift = double(item.y1) / g.PrintHeight - double(ref.y1) / rg.PrintHeight;
                    QVERIFY2(std::abs(drift) < double(slot + 2) / g.PrintHeight + 0.01,
                             qPrintable(item.text));
                }
            }
        }
        // Every body line of the document was drawn on every target.
        int bodyTexts = 0;
        for (const Item& item : onPdf.texts)
            if (item.rect.top() >= onPdf.geometry.RowY[2] && item.rect.bottom() < onPdf.geometry.RowY[3])
                ++bodyTexts;
        QCOMPARE(bodyTexts, int(lines.size()));

        // Both PDF files: two A4 pages, their texts, the Liberation faces embedded.
        for (const QString& file : {printerPdf, pdfFile}) {
            const QString info = RunTool(QStringLiteral("pdfinfo"), {file});
            QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n"))), qPrintable(info));
            QVERIFY2(info.contains(QStringLiteral("(A4)")), qPrintable(info));
            const QString text =
                RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
            for (const QString& expected :
                 {QStringLiteral("Computo Metrico Estimativo"), QStringLiteral("Pag. 2"),
                  QStringLiteral("Quantità"), QStringLiteral("A.001"),
                  QStringLiteral("Misura 2: più lunghezza è già così."), QStringLiteral("1.001,25"),
                  lines.last().text})
                QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" in ") + file));
            const QString pages = RunTool(QStringLiteral("pdftotext"),
                                      {QStringLiteral("-f"), QStringLiteral("2"), QStringLiteral("-l"),
                                       QStringLiteral("2"), file, QStringLiteral("-")});
            QVERIFY(pages.contains(QStringLiteral("Pag. 2")) && !pages.contains(QStringLiteral("Pag. 1")));
            const QString fonts = RunTool(QStringLiteral("pdffonts"), {file});
            QVERIFY2(fonts.contains(QStringLiteral("LiberationSans")), qPrintable(fonts));
            QVERIFY2(fonts.contains(QStringLiteral("LiberationSerif")), qPrintable(fonts));
        }

        // The page bitmap holds the drawing: dark pixels within the frame.
        const QImage& image = device.PageBitmap().image();
        int dark = 0;
        for (int y = b.RowY[0]; y < b.RowY[4]; y += 2)
            for (int x = b.ColumnX[0]; x < b.ColumnX[10]; x += 2)
                if (qGray(image.pixel(x, y)) < 128) ++dark;
        QVERIFY(dark > 500);
    }

    // A page's size or orientation is set before the page begins; the device measures the
    // page in hand.
    // A PDF page shapes a text once, for its width and its drawing: the widths are the font
    // metrics' own, and every word lands where the painter puts the string it shapes itself.
    void pdfTextsShapedOnceMeasureAndLandAsThePainters_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("plain") << QStringLiteral("Quant");
        QTest::newRow("overhanging last glyph") << QStringLiteral("Importo t");
        QTest::newRow("trailing blanks") << QStringLiteral("opera      di   materiale  ");
        QTest::newRow("accents and signs") << QStringLiteral("Quantità già d'arte 1 234,56 € m² – «voce»");
        QTest::newRow("ligature pairs and kerning") << QStringLiteral("fi fl ff AV To Wa");
        QTest::newRow("a tab, drawn as a string") << QStringLiteral("a\tb");
        QTest::newRow("a soft hyphen, drawn as a string") << QStringLiteral("lun\u00ADghezza");
    }
    void pdfTextsShapedOnceMeasureAndLandAsThePainters() {
        QFETCH(QString, text);
        if (!HaveTools({"pdfinfo", "pdftotext", "pdffonts"})) QSKIP("poppler's tools are not installed");
        QTemporaryDir dir;
        const double upp = 1.332;
        struct Case {
            SurfaceFont font;
            int x, y;
        };
        QList<Case> cases;
        int y = 20;
        for (const QString& family : {QStringLiteral("Arial"), QStringLiteral("Times New Roman")})
            for (int style = 0; style < 4; ++style)
                for (int pixels : {8, 12, 13, 17}) {
                    SurfaceFont font;
                    font.family = family;
                    font.pixelSize = pixels;
                    font.bold = style & 1;
                    font.italic = style & 2;
                    cases.append({font, 30 + 7 * style, y});
                    y += 24;
                }
        SurfaceFont underlined;
        underlined.underline = true;
        cases.append({underlined, 30, y});

        // Through the document's surface.
        const QString shaped = dir.filePath(QStringLiteral("shaped.pdf"));
        {
            PdfDocument pdf(shaped, QPageSize(QPageSize::A4), QPageLayout::Portrait, upp);
            QVERIFY(pdf.isOpen());
            PageSurface& page = pdf.surface();
            page.beginPage();
            for (const Case& c : cases) {
                page.setFont(c.font);
                const int width = page.textWidth(text);
                QCOMPARE(width, QFontMetrics(MakeQFont(c.font)).horizontalAdvance(text));
                page.drawText(QRect(0, c.y, 5000, 30), c.x, c.y, text);
            }
            QVERIFY(pdf.finish());
        }
        // The painter's own shaping of the same strings, at the same places.
        const QString painted = dir.filePath(QStringLiteral("painted.pdf"));
        {
            QPdfWriter writer(painted);
            writer.setResolution(1200);
            writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(), QPageLayout::Point));
            QPainter painter(&writer);
            const double scale = 1200 / (72.0 * upp);
            painter.setWorldTransform(QTransform::fromScale(scale, scale));
            for (const Case& c : cases) {
                const QFont font = MakeQFont(c.font);
                painter.setFont(font);
                painter.drawText(QPoint(c.x, c.y + QFontMetrics(font).ascent()), text);
            }
        }
        const QString boxes = RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), shaped, QStringLiteral("-")});
        QVERIFY(boxes.contains(QStringLiteral("<word ")));
        const auto words = [](const QString& html) {
            QStringList out;
            for (const QString& line : html.split(QLatin1Char('\n')))
                if (line.contains(QStringLiteral("<word "))) out << line.trimmed();
            return out;
        };
        QCOMPARE(words(boxes), words(RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), painted, QStringLiteral("-")})));
    }

    void pdfPagesChangeSizeBeforeTheyBegin() {
        if (!HaveTools({"pdfinfo", "pdftotext", "pdffonts"})) QSKIP("poppler-utils are not installed");
        QTemporaryDir temp;
        const QString file = temp.filePath(QStringLiteral("pagine.pdf"));
        SetDefaultPrintLayout();
        PdfDocument pdf(file, QPageSize(QPageSize::A4), QPageLayout::Portrait, 1.332);
        QVERIFY(pdf.isOpen());
        CurrentPrintPdf = &pdf;
        PrintDevice device;
        device.OutputTarget = TargetPdf;
        device.BeginOutputPage();
        device.ComputePageSize();
        QCOMPARE(device.geometry().PrintWidth, 793);
        device.DrawTextInCell(50, 50, 700, 80, QStringLiteral("verticale"), Asx);

        pdf.setPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape);
        QCOMPARE(pdf.pageSizePoints(), QSize(595, 842));  // the page in hand keeps its own
        device.BeginOutputPage();
        device.ComputePageSize();
        QCOMPARE(QSize(device.geometry().PrintWidth, device.geometry().PrintHeight), QSize(1122, 765));
        device.DrawTextInCell(50, 50, 1000, 80, QStringLiteral("orizzontale"), Asx);
        CurrentPrintPdf = nullptr;
        QVERIFY(pdf.finish());

        const QString info =
            RunTool(QStringLiteral("pdfinfo"),
                {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("2"), file});
        QVERIFY2(info.contains(QRegularExpression(
                     QStringLiteral("Page +1 size: +595(\\.\\d+)? x 84[12](\\.\\d+)? pts"))),
                 qPrintable(info));
        QVERIFY2(info.contains(QRegularExpression(
                     QStringLiteral("Page +2 size: +84[12](\\.\\d+)? x 595(\\.\\d+)? pts"))),
                 qPrintable(info));
        const QString second = RunTool(QStringLiteral("pdftotext"),
                                   {QStringLiteral("-f"), QStringLiteral("2"), file, QStringLiteral("-")});
        QVERIFY(second.contains(QStringLiteral("orizzontale")) &&
                !second.contains(QStringLiteral("verticale")));
    }

    void aPdfThatCannotBeWritten() {
        QTemporaryDir temp;
        PdfDocument pdf(temp.filePath(QStringLiteral("manca/documento.pdf")), QPageSize(QPageSize::A4),
                        QPageLayout::Portrait, 1.332);
        QVERIFY(!pdf.isOpen());
        pdf.surface().beginPage();
        pdf.surface().drawText(QRect(0, 0, 100, 20), 0, 0, QStringLiteral("niente"));
        QVERIFY(!pdf.finish());
    }

    // Without a printer the program's printer is the stand-in profile, and the preview has
    // the geometry of an A4 sheet at 600 dpi.
    void theStandInPrinter() {
        InstallProgramPrinter();
        const PrinterPage page = CurrentPrinterPage();
        if (!ProgramPrinterIsStandIn()) QSKIP("a printer is installed here");
        QVERIFY(page.standIn);
        QCOMPARE(page.dots, QSize(4960, 7016));
        QCOMPARE(page.resolution, 600);
        QCOMPARE(ProgramPrinter().outputFormat(), QPrinter::PdfFormat);
        PrintDevice device;
        device.ComputePageSize();
        QCOMPARE(QSize(device.geometry().PrintWidth, device.geometry().PrintHeight), QSize(886, 1253));
    }

    // The sheet chosen with "Scelta stampante" reaches the preview and the PDF files also when
    // the program prints through the stand-in profile.
    void theStandInPrinterTakesTheChosenSheet() {
        InstallProgramPrinter();
        if (!ProgramPrinterIsStandIn()) QSKIP("a printer is installed here");
        ProgramPrinter().setPageOrientation(QPageLayout::Landscape);
        PrinterPage page = CurrentPrinterPage();
        QCOMPARE(page.orientation, QPageLayout::Landscape);
        QCOMPARE(page.dots, QSize(7016, 4960));
        PrintDevice device;
        device.OutputTarget = TargetPdf;
        device.ComputePageSize();
        QVERIFY(device.geometry().PrintWidth > device.geometry().PrintHeight);

        ProgramPrinter().setPageOrientation(QPageLayout::Portrait);
        ProgramPrinter().setPageSize(QPageSize(QPageSize::A3));
        page = CurrentPrinterPage();
        QVERIFY(page.paper.isEquivalentTo(QPageSize(QPageSize::A3)));
        QCOMPARE(page.orientation, QPageLayout::Portrait);
        QVERIFY(page.dots.height() > 9000 && page.dots.width() > 7000);

        SetUpStandInPrinter(ProgramPrinter());
        QCOMPARE(CurrentPrinterPage().dots, QSize(4960, 7016));
    }
};

QUIB_TEST_MAIN(TestPrintTargets)
#include "tst_print_targets.moc"
