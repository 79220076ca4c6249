/*
 * Checks the device that turns a print layout into page geometry, fonts and drawn cells for three
 * targets: page bitmap, printer and PDF page. An engine's pass has an order: choose OutputTarget,
 * compute the page size, prepare the canvas, compute the column widths, lay out the columns, since
 * later steps read the geometry left by earlier ones. Measuring surfaces stand in for real
 * devices, and a recording surface wrapped round one shows what was drawn. PrintLayout, Settings
 * and PrintDocumentKind are globals shared with the device, so init() resets the program state
 * before each test.
 */
#include "core/settings.h"
#include "core/text.h"
#include "printing/output_device.h"
#include "printing/pdf_document.h"
#include "printing/print_layout.h"
#include "printing/printer_page.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QFontInfo>
#include <QTest>

#include <climits>
#include <cmath>
#include <random>

using namespace quib;
using namespace quib::test;

namespace {

// A surface that measures with real fonts and draws nowhere: the units per point and the page
// size of a target without its device.
class MeasuringSurface : public PainterSurface {
public:
    // size is the page in device units and unitsPerPoint converts font points to them, for example
    // 96 / 72 for the bitmap and 600 / 72 for the printer, so text is measured as on the real
    // target.
    MeasuringSurface(QSize size, double unitsPerPoint) : size_(size), perPoint_(unitsPerPoint) {}
    QSize pageSize() const override { return size_; }
    double unitsPerPoint() const override { return perPoint_; }
    void beginPage() override { ++pages_; }
    int pageCount() const override { return pages_; }

private:
    QSize size_;
    double perPoint_;
    int pages_ = 0;
};

// The printer of the geometry table: 4960 x 7016 dots at 600 dpi.
PrinterPage Printer(int width = 4960, int height = 7016) {
    PrinterPage page;
    page.dots = QSize(width, height);
    page.resolution = 600;
    page.standIn = false;
    return page;
}

// The geometry of one target from the layout in hand, as an engine's pass computes it.
void Prepare(PrintDevice& device, int target, const TableSpec& spec) {
    // The order matters: the later calls work for the target set here, the column widths need the
    // page size, and the column positions need the widths. The result of LayoutColumns is dropped,
    // so a layout that does not fit passes unnoticed here and callers check positions or messages
    // instead.
    device.OutputTarget = target;
    device.ComputePageSize();
    device.PreparePageCanvas();
    device.ComputeColumnWidths();
    device.LayoutColumns(spec);
}

// ColumnWidth counts from 1, while the returned list counts from 0: column c is at index c - 1.
QList<int> Widths(const PageGeometry& g) {
    QList<int> out;
    for (std::size_t i = 1; i <= 9; ++i) out << g.ColumnWidth[i];
    return out;
}

// Justification one blank at a time, each insertion measured: the rule as it reads.
QString JustifyOneBlankAtATime(PrintDevice& device, const QString& text, int width, Tallinea& alignment) {
    // A slow model of JustifyText that gives justifyTextAsOneBlankAtATime its expected results.
    // The alignment stays Asx unless at least one blank goes in.
    alignment = Asx;
    QString t = CollapseBlanks(TrimBlanks(text));
    const QString twoBlanks = QStringLiteral("  ");
    // Room for two blanks is asked for, not one. The test is repeated after each insertion, so a
    // widened line ends about one to two blanks short of the width and does not pass it.
    const auto tooWide = [&] { return device.TextWidthOnTarget(t + twoBlanks) > width; };
    // The length test stands before back(), which must not be called on an empty string. The blank
    // test is needed by the loop below, which would circle for ever on a line of one word.
    if (tooWide() || t.size() <= 5 || QStringLiteral("!.:;?").contains(t.back()) || !t.contains(QLatin1Char(' ')))
        return t;
    qsizetype pos = t.size() - 1;
    // One gap is widened per pass, from the right. When no gap is left on the left side, pos goes
    // back to the end and a new round starts. The 1024 limit ends the loop when the width is so
    // large that it is not reached.
    while (t.size() < 1024) {
        while (pos > 0 && t.at(pos) != QLatin1Char(' ')) --pos;
        if (pos <= 0) {
            pos = t.size() - 1;
            continue;
        }
        // A gap may already be several blanks wide from an earlier round, so its left end is found
        // first; inserting there and going on from start - 1 keeps one gap from being widened
        // twice in a round.
        qsizetype start = pos;
        while (start > 0 && t.at(start - 1) == QLatin1Char(' ')) --start;
        t.insert(start, QLatin1Char(' '));
        alignment = Agf;
        if (tooWide()) break;
        pos = start - 1;
    }
    return t;
}

}  // namespace

class TestOutputDevice : public QObject {
    Q_OBJECT
private slots:
    void init() { ResetProgramState(); }

    void pageGeometry_data() {
        QTest::addColumn<int>("target");
        QTest::addColumn<int>("printerWidth");
        QTest::addColumn<double>("zoom");
        QTest::addColumn<int>("previewResolution");
        QTest::addColumn<double>("pdfScale");
        QTest::addColumn<QSize>("page");
        QTest::addColumn<int>("gridUnit");
        QTest::addColumn<double>("bitmapScale");
        // The scale grows in steps of 0.1 until the width is no more than the preview resolution:
        // 4960 / 5.5 = 901.8 is above 900, 4960 / 5.6 = 885.7 is not. The page is then 886 by 7016
        // / 5.6 = 1252.9, rounded to 1253.
        QTest::newRow("bitmap") << 1 << 4960 << 1.0 << 900 << 1.332 << QSize(886, 1253) << 4 << 5.6;
        // Zoom multiplies the scale after it is found: 5.6 x 2 = 11.2 and 4960 / 11.2 = 442.9. A
        // higher factor thus means a smaller bitmap.
        QTest::newRow("bitmap zoom 2") << 1 << 4960 << 2.0 << 900 << 1.332 << QSize(443, 626) << 2 << 11.2;
        QTest::newRow("bitmap zoom 0.25")
            << 1 << 4960 << 0.25 << 900 << 1.332 << QSize(3543, 5011) << 15 << 1.4;
        QTest::newRow("bitmap 500") << 1 << 4960 << 1.0 << 500 << 1.332 << QSize(496, 702) << 2 << 10.0;
        // 4950 / 5.5 is exactly 900: not above, so the scale stops there.
        QTest::newRow("bitmap exact") << 1 << 4950 << 1.0 << 900 << 1.332 << QSize(900, 1276) << 4 << 5.5;
        // 800 dots are already under 900, so the scale stays 1 and the bitmap has the printer's
        // own size.
        QTest::newRow("bitmap narrow printer")
            << 1 << 800 << 1.0 << 900 << 1.332 << QSize(800, 7016) << 3 << 1.0;
        // The zoom of 2 leaves the printer page at its full dots; the last column is not checked
        // for this target.
        QTest::newRow("printer") << 2 << 4960 << 2.0 << 900 << 1.332 << QSize(4960, 7016) << 21 << 0.0;
        // A scale of 0 is replaced by 1.332, and 595 x 1.332 = 792.5 gives the width 793. The next
        // row uses its 2 as it is: 595 x 2 = 1190.
        QTest::newRow("pdf scale 0") << 3 << 4960 << 1.0 << 900 << 0.0 << QSize(793, 1083) << 3 << 0.0;
        QTest::newRow("pdf scale 2") << 3 << 4960 << 1.0 << 900 << 2.0 << QSize(1190, 1626) << 5 << 0.0;
    }
    void pageGeometry() {
        QFETCH(int, target);
        QFETCH(int, printerWidth);
        QFETCH(double, zoom);
        QFETCH(int, previewResolution);
        QFETCH(double, pdfScale);
        QFETCH(QSize, page);
        QFETCH(int, gridUnit);
        QFETCH(double, bitmapScale);
        // The device asks this source for the printer page, so the table can vary the width
        // without a printer. It has to be registered before ComputePageSize.
        SetPrinterPageSource(
            [printerWidth] { return Printer(printerWidth, printerWidth == 800 ? 7016 : 7016); });
        Settings.PreviewResolution = previewResolution;
        Settings.PdfScaleFactor = pdfScale;
        PrintDevice device;
        device.SetZoomFactor(zoom);
        device.OutputTarget = target;
        device.ComputePageSize();
        const PageGeometry& g = device.geometry();
        QCOMPARE(QSize(g.PrintWidth, g.PrintHeight), page);
        QCOMPARE(g.GridUnit, gridUnit);
        if (target == TargetPageBitmap) QVERIFY(std::abs(device.BitmapScale() - bitmapScale) < 1e-9);
        // A scale factor too small to use is replaced in the setting itself.
        if (target == TargetPdf) QCOMPARE(Settings.PdfScaleFactor, pdfScale < 0.01 ? 1.332 : pdfScale);
    }

    void marginsAndColumnWidthsOfKind0() {
        ScriptedDialogs dialogs;
        SetDefaultPrintLayout();
        PrintDevice device;
        // The PDF page of the table: the body font is one point smaller there (9), and the
        // columns fit it.
        Settings.PdfScaleFactor = 0;
        device.OutputTarget = TargetPdf;
        device.ComputePageSize();
        device.ComputeColumnWidths();
        PageGeometry g = device.geometry();
        QCOMPARE(QList<int>({g.MarginLeft, g.MarginRight, g.MarginTop, g.MarginBottom}),
                 QList<int>({39, 39, 53, 75}));
        QCOMPARE(device.BodyFontSize(), 9);
        // 793 less 18 and a margin of 39 on each side leaves 679. With the body at 9 instead of 10
        // the columns are fitted to nine tenths of that: a column of 14 % gets 679 x 0.9 x 0.14 =
        // 85.6, so 86.
        QCOMPARE(Widths(g), QList<int>({18, 86, 37, 43, 43, 43, 49, 55, 73}));

        // The page bitmap: size 10, so no fitting.
        device.OutputTarget = TargetPageBitmap;
        device.ComputePageSize();
        device.ComputeColumnWidths();
        g = device.geometry();
        QCOMPARE(QList<int>({g.MarginLeft, g.MarginRight, g.MarginTop, g.MarginBottom}),
                 QList<int>({43, 43, 61, 86}));
        const QList<int> at10 = Widths(g);
        QCOMPARE(at10, QList<int>({23, 105, 45, 53, 53, 53, 60, 68, 90}));

        // A body font of 12 makes every column 1.2 times as wide; without fitting it does not.
        PrintLayout.DefaultFont.Size = 12;
        device.ComputeColumnWidths();
        const QList<int> at12 = Widths(device.geometry());
        // 886 less 24 and a margin of 43 on each side is 752. A column of 12 % then gets 752 x 1.2
        // x 0.12 = 108.3, so 108, against 90 at size 10.
        const double usable = 886 - 24 - 43 - 43 - 24;
        for (int i = 0; i < 9; ++i) {
            QCOMPARE(at12[i],
                     int(std::nearbyint(usable * 1.2 * PrintLayout.ColumnPercents[std::size_t(i)] / 100)));
            // Both widths are rounded: half a pixel at size 10 counts for 0.6 after the factor,
            // plus half a pixel at size 12, so they differ by 1.1 at most.
            QVERIFY(std::abs(at12[i] - 1.2 * at10[i]) <= 1.5);
        }
        // The font is still 12 here, so only the switch can bring the widths of size 10 back.
        PrintLayout.FitColumnsToFont = false;
        device.ComputeColumnWidths();
        QCOMPARE(Widths(device.geometry()), at10);
        QVERIFY(dialogs.shown.isEmpty());
    }

    // Each engine adjusts one kind of its own.
    void engineColumnAdjustments() {
        PrintDocumentKind = 4;
        SetDefaultPrintLayout();
        PrintDevice bill(PrintEngine::Bill);
        PrintDevice accounting(PrintEngine::Accounting);
        for (PrintDevice* d : {&bill, &accounting}) {
            d->ComputePageSize();
            d->ComputeColumnWidths();
        }
        // The columns are compared crosswise: for kind 4 what one engine has in column 3 the other
        // has in column 8. The last check makes sure that the two widths differ, or the exchange
        // would not show.
        QCOMPARE(bill.geometry().ColumnWidth[3], accounting.geometry().ColumnWidth[8]);
        QCOMPARE(bill.geometry().ColumnWidth[8], accounting.geometry().ColumnWidth[3]);
        QVERIFY(bill.geometry().ColumnWidth[3] != bill.geometry().ColumnWidth[8]);

        PrintDocumentKind = 45;
        SetDefaultPrintLayout();
        // For kind 45 the accounting engine multiplies column 6 by this count; the bill engine
        // keeps the single width and serves as the measure, and column 5 shows that a neighbour
        // stays as it was.
        accounting.RebarPrintDiameterCount = 3;
        bill.ComputeColumnWidths();
        accounting.ComputeColumnWidths();
        QCOMPARE(accounting.geometry().ColumnWidth[6], 3 * bill.geometry().ColumnWidth[6]);
        QCOMPARE(accounting.geometry().ColumnWidth[5], bill.geometry().ColumnWidth[5]);
    }

    // A column with a floor text is widened to hold it whole in the body font, the room taken
    // from the description (measured on the page bitmap here; on paper by the prints' tests);
    // where the description would fall under its
    // fifth, the columns share what it can give in proportion to what they lack, and the
    // layout still fits (the figures then shrink as they did).
    void columnFloorsTakeTheDescriptionsRoom_data() {
        QTest::addColumn<QList<int>>("percents");
        QTest::addColumn<QString>("figure");
        QTest::addColumn<bool>("whole");
        QTest::newRow("two narrow columns, room to spare")
            << QList<int>{3, 14, 6, 7, 7, 7, 8, 1, 1} << QStringLiteral("1 234 567,89") << true;
        QTest::newRow("eight columns of a long figure: the description keeps its fifth")
            << QList<int>{3, 9, 9, 9, 9, 12, 12, 12, 12} << QStringLiteral("123 456 789,00") << false;
    }
    void columnFloorsTakeTheDescriptionsRoom() {
        QFETCH(QList<int>, percents);
        QFETCH(QString, figure);
        QFETCH(bool, whole);
        ScriptedDialogs dialogs;
        SetDefaultPrintLayout();
        PrintDocumentKind = 0;
        for (int i = 0; i < 9; ++i) PrintLayout.ColumnPercents[std::size_t(i)] = percents[i];
        SetPrinterPageSource([] { return Printer(); });
        PrintDevice device;
        device.StartEngine();
        // The comparison's figures, ceilings as its engine makes them.
        TableSpec spec = DefaultTableSpec(TableFamily::Comparison);
        // Every column but the first is a ceiling. In the first row only columns 8 and 9, at 1 %,
        // get a floor text; in the second all eight do, more than the description can pay for.
        for (std::size_t c = 2; c <= 9; ++c) {
            spec.CeilingColumn[c] = true;
            if (percents[int(c) - 1] < 5 || !whole) device.ColumnFloorTexts[c] = figure;
        }
        {
            device.OutputTarget = TargetPageBitmap;
            device.ComputePageSize();
            device.PreparePageCanvas();
            device.ComputeColumnWidths();
            const QList<int> before = Widths(device.geometry());
            QVERIFY(device.LayoutColumns(spec));
            const PageGeometry& g = device.geometry();
            const int left = g.MarginLeft + g.GridUnit;
            const int right = g.PrintWidth - g.MarginRight - g.GridUnit;
            // In the comparison family the description lies between boundaries 1 and 2, and more
            // than a fifth of the table must remain to it in both rows. The allowance of 9 in the
            // next check covers eight shares, each rounded down by less than a pixel.
            QVERIFY(g.ColumnX[2] - g.ColumnX[1] > (right - left) / 5);
            // What the description could give, it gave (each column's share rounded down).
            if (!whole) QVERIFY(g.ColumnX[2] - g.ColumnX[1] <= (right - left) / 5 + 9);
            device.ApplyPrintFont(PrintLayout.DefaultFont, false);
            const int text = device.TextWidthOnTarget(figure);
            for (int c = 2; c <= 9; ++c) {
                const int width = g.ColumnX[std::size_t(c + 1)] - g.ColumnX[std::size_t(c)];
                if (device.ColumnFloorTexts[std::size_t(c)].isEmpty())
                    QCOMPARE(width, before[c - 1]);
                else if (whole)
                    QVERIFY2(width > text, qPrintable(QStringLiteral("column %1: %2 for %3").arg(c).arg(width).arg(text)));
                else
                    QVERIFY(width >= before[c - 1] / 2);
            }
        }
        QVERIFY(dialogs.shown.isEmpty());
    }

    // The ceiling columns (the rebar schedule's diameters, the comparison's figures) give the
    // description what it lacks of its fifth, in proportion to their widths and down to half
    // of them; the other columns keep theirs. Past half, the layout fails and says so once.
    void ceilingColumnsLeaveTheDescriptionItsFifth_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QList<int>>("percents");
        QTest::addColumn<int>("diameters");
        QTest::addColumn<bool>("fits");
        // Columns 1 to 9 ask for 87 %, which leaves the description short of its fifth; columns 2
        // to 9 have to give.
        QTest::newRow("one-line comparison, defaults") << 8 << QList<int>{3, 9, 9, 9, 9, 12, 12, 12, 12} << 0 << true;
        for (int d = 5; d <= 7; ++d)
            QTest::newRow(qPrintable(QStringLiteral("rebar, %1 diameters at 9 %").arg(d)))
                << 45 << QList<int>{4, 3, 6, 7, 6, 9, 9, 3, 1} << d << true;
        // Seven diameters at 9 % are 63, and with the 40 the columns ask for 132 %, column 9 being
        // off. Halving the 63 still leaves over 100, so no room is left for the description and
        // the layout fails.
        QTest::newRow("rebar, weight 40 %") << 45 << QList<int>{4, 3, 6, 7, 6, 9, 40, 3, 1} << 7 << false;
    }
    void ceilingColumnsLeaveTheDescriptionItsFifth() {
        QFETCH(int, kind);
        QFETCH(QList<int>, percents);
        QFETCH(int, diameters);
        QFETCH(bool, fits);
        ScriptedDialogs dialogs;
        SetDefaultPrintLayout();
        PrintDocumentKind = kind;
        for (int i = 0; i < 9; ++i) PrintLayout.ColumnPercents[std::size_t(i)] = percents[i];
        const bool rebar = kind == 45;
        PrintDevice device(rebar ? PrintEngine::Accounting : PrintEngine::Bill);
        device.RebarPrintDiameterCount = std::max(1, diameters);
        TableSpec spec = DefaultTableSpec(rebar ? TableFamily::Accounting : TableFamily::Comparison);
        if (rebar) {
            spec.AccountingSplit = 2;
            // ColumnOn counts columns from 0 and CeilingColumn from 1: this turns column 9 off,
            // and the next line makes column 6, the diameters, a ceiling.
            spec.ColumnOn[8] = false;
            spec.CeilingColumn[6] = true;
        } else {
            for (int c = 2; c <= 9; ++c) spec.CeilingColumn[std::size_t(c)] = true;
        }
        device.StartEngine();
        device.OutputTarget = TargetPageBitmap;
        device.ComputePageSize();
        device.PreparePageCanvas();
        device.ComputeColumnWidths();
        const QList<int> before = Widths(device.geometry());
        QCOMPARE(device.LayoutColumns(spec), fits);
        QCOMPARE(device.LayoutFits(), fits);
        const PageGeometry& g = device.geometry();
        const int left = g.MarginLeft + g.GridUnit;
        const int right = g.PrintWidth - g.MarginRight - g.GridUnit;
        // The description lies between boundaries 1 and 2 in both layouts.
        QCOMPARE(g.ColumnX[2] - g.ColumnX[1] > (right - left) / 5, fits);
        QCOMPARE(dialogs.messages().size(), fits ? 0 : 1);
        if (!fits) return;
        const QList<int> after = Widths(g);
        for (int c = 1; c <= 9; ++c) {
            if (spec.CeilingColumn[std::size_t(c)]) {
                QVERIFY(after[c - 1] <= before[c - 1]);
                // Half of an odd width is rounded down: 45 may go to 22, and 2 x 22 = 44 is still
                // 45 - 1.
                QVERIFY(2 * after[c - 1] >= before[c - 1] - 1);
            } else {
                QCOMPARE(after[c - 1], before[c - 1]);
            }
        }
    }

    void columnsAroundTheDescription_data() {
        QTest::addColumn<int>("family");
        QTest::addColumn<int>("split");
        QTest::addColumn<QList<int>>("off");  // optional columns (1-9) turned off
        QTest::newRow("bill") << int(TableFamily::Bill) << 0 << QList<int>{};
        QTest::newRow("bill, 2 and 9 off") << int(TableFamily::Bill) << 0 << QList<int>{2, 9};
        QTest::newRow("comparison") << int(TableFamily::Comparison) << 0 << QList<int>{5};
        QTest::newRow("accounting") << int(TableFamily::Accounting) << 4 << QList<int>{1};
        QTest::newRow("rebar") << int(TableFamily::Accounting) << 2 << QList<int>{};
        QTest::newRow("certificate") << int(TableFamily::Certificate) << 5 << QList<int>{};
        QTest::newRow("category wide") << int(TableFamily::CategoryListWide) << 0 << QList<int>{};
        QTest::newRow("category wide, no number")
            << int(TableFamily::CategoryListWide) << 0 << QList<int>{1, 3};
        QTest::newRow("category narrow") << int(TableFamily::CategoryListNarrow) << 0 << QList<int>{1, 2};
    }
    void columnsAroundTheDescription() {
        QFETCH(int, family);
        QFETCH(int, split);
        QFETCH(QList<int>, off);
        ScriptedDialogs dialogs;
        SetDefaultPrintLayout();
        PrintDevice device;
        TableSpec spec = DefaultTableSpec(TableFamily(family));
        // The split is the number of the first column after the description; 0 keeps the family's
        // own value.
        if (split) spec.AccountingSplit = split;
        for (int c : off) spec.ColumnOn[std::size_t(c - 1)] = false;
        Prepare(device, TargetPageBitmap, spec);
        const PageGeometry& g = device.geometry();
        const auto& x = g.ColumnX;
        const int left = g.MarginLeft + g.GridUnit;
        const int right = g.PrintWidth - g.MarginRight - g.GridUnit;
        // A column that is turned off must take no room, whatever its ColumnWidth says.
        const auto w = [&](int c) {
            return spec.ColumnOn[std::size_t(c - 1)] ? g.ColumnWidth[std::size_t(c)] : 0;
        };
        QCOMPARE(x[0], left);
        switch (TableFamily(family)) {
        case TableFamily::CategoryListWide:
            // The description runs from x[1] to x[2]. Columns 2 to 6 stand against the right edge,
            // and the boundaries after them collapse onto it.
            QCOMPARE(x[1], left + w(1));
            for (int i = 7; i <= 10; ++i) QCOMPARE(x[std::size_t(i)], right);
            // The five fixed columns take their widths whatever their flags.
            for (int i = 2; i <= 6; ++i)
                QCOMPARE(x[std::size_t(i + 1)] - x[std::size_t(i)], g.ColumnWidth[std::size_t(i)]);
            break;
        case TableFamily::CategoryListNarrow:
            // Here the description comes first, from x[0] to x[1], and columns 1 to 3 follow it up
            // to the right edge. They too take their widths when turned off, as the row with 1 and
            // 2 off shows.
            for (int i = 4; i <= 10; ++i) QCOMPARE(x[std::size_t(i)], right);
            for (int i = 1; i <= 3; ++i)
                QCOMPARE(x[std::size_t(i + 1)] - x[std::size_t(i)], g.ColumnWidth[std::size_t(i)]);
            break;
        default: {
            // Boundary n is the right side of the description, so columns 1 to n - 1 stand before
            // it and n to 9 after it. That is why the boundaries after it are one ahead: column 2
            // of a bill lies between x[1] and x[2], but column 3 between x[3] and x[4].
            const int n = TableFamily(family) == TableFamily::Bill         ? 3
                          : TableFamily(family) == TableFamily::Comparison ? 2
                                                                           : split;
            for (int i = 1; i < n; ++i) QCOMPARE(x[std::size_t(i)] - x[std::size_t(i - 1)], w(i));
            for (int i = n; i <= 9; ++i) QCOMPARE(x[std::size_t(i + 1)] - x[std::size_t(i)], w(i));
            QCOMPARE(x[10], right);
            QVERIFY(x[std::size_t(n)] - x[std::size_t(n - 1)] > (right - left) / 5);
        }
        }
        QVERIFY(dialogs.shown.isEmpty());
    }

    // Columns that leave the description a fifth of the table or less: one message, and the
    // line heights and bands are there all the same.
    void aNarrowDescriptionIsReportedOnce() {
        ScriptedDialogs dialogs;
        SetDefaultPrintLayout();
        // Nine columns of 11 % ask for 99 % and leave next to nothing.
        PrintLayout.ColumnPercents = {11, 11, 11, 11, 11, 11, 11, 11, 11};
        PrintDevice device;
        device.OutputTarget = TargetPageBitmap;
        device.ComputePageSize();
        device.PreparePageCanvas();
        device.ComputeColumnWidths();
        QVERIFY(!device.LayoutColumns(DefaultTableSpec(TableFamily::Bill)));
        QCOMPARE(dialogs.messages().size(), 1);
        QVERIFY(dialogs.messages().at(0).startsWith(QStringLiteral("Errore: Definizione colonne di stampa: ")));
        QVERIFY(dialogs.messages().at(0).contains(QStringLiteral("\" Colonne in % \"")));
        // Once per engine run: the next layout of the same run says nothing more.
        QVERIFY(!device.LayoutColumns(DefaultTableSpec(TableFamily::Bill)));
        QCOMPARE(dialogs.messages().size(), 1);
        const PageGeometry& g = device.geometry();
        QVERIFY(g.LineHeight > 0);
        QVERIFY(g.RowY[0] > 0 && g.RowY[4] > g.RowY[0]);

        // The PDF pass too, even without the bitmap pass before it: nothing is divided by 0.
        dialogs.clear();
        // The memory of having reported belongs to the device: a fresh one speaks again.
        PrintDevice fresh;
        fresh.OutputTarget = TargetPdf;
        fresh.ComputePageSize();
        fresh.ComputeColumnWidths();
        QVERIFY(!fresh.LayoutColumns(DefaultTableSpec(TableFamily::Bill)));
        QCOMPARE(dialogs.shown.size(), 1);
        QVERIFY(fresh.geometry().LineHeight > 0);
    }

    void verticalBands() {
        SetDefaultPrintLayout();
        Settings.PrintFirstHeaderLine = false;
        PrintLayout.PrintTitle = false;
        PrintLayout.PageNumberPosition = 0;
        PrintDevice device;
        // Returns a copy of the geometry, since the device overwrites its own at the next call;
        // plain has to survive all the later layouts.
        const auto bands = [&](const TableSpec& spec) {
            Prepare(device, TargetPageBitmap, spec);
            return device.geometry();
        };
        const PageGeometry plain = bands(DefaultTableSpec(TableFamily::Bill));
        const int lh = plain.LineHeight;
        QCOMPARE(lh, int(std::nearbyint(plain.TextHeight * 1.1)));
        // The bands from top to bottom: RowY[0] starts the column heads, RowY[1] ends them,
        // RowY[2] to RowY[3] is the body, and RowY[4] closes the carry-out slot. The plain bill
        // has one head row of two text heights, no carry-in, and one line for the carry-out.
        QCOMPARE(plain.RowY[0], plain.MarginTop + plain.GridUnit);
        QCOMPARE(plain.RowY[1], plain.RowY[0] + 2 * plain.TextHeight);
        QCOMPARE(plain.RowY[2], plain.RowY[1]);
        QCOMPARE(plain.RowY[4], plain.PrintHeight - plain.MarginBottom - plain.GridUnit - plain.TextHeight);
        QCOMPARE(plain.RowY[3], plain.RowY[4] - lh);

        // Title (or page number at the top): the head band; carry-in: one slot more.
        PrintLayout.PrintTitle = true;
        TableSpec spec = DefaultTableSpec(TableFamily::Bill);
        spec.CarryInSlot = true;
        PageGeometry g = bands(spec);
        QVERIFY(g.TitleLineHeight > lh);
        // The title pushes the heads down by one and a half lines and its own line: with a line of
        // 16 that is 24 plus TitleLineHeight.
        QCOMPARE(g.RowY[0], plain.RowY[0] + int(std::nearbyint(lh * 1.5)) + g.TitleLineHeight);
        QCOMPARE(g.RowY[2], g.RowY[1] + lh);

        // Page signatures with the first header line: the body ends five lines higher.
        PrintLayout.PrintPageSignatures = true;
        Settings.PrintFirstHeaderLine = true;
        g = bands(DefaultTableSpec(TableFamily::Bill));
        // The title is still on, but it moves only the upper bands, so plain remains a valid
        // measure for the end of the body. Below, the header line without signatures takes three
        // of the five lines, which leaves two for the signatures.
        QCOMPARE(g.RowY[3], plain.RowY[3] - 5 * lh);
        PrintLayout.PrintPageSignatures = false;
        g = bands(DefaultTableSpec(TableFamily::Bill));
        QCOMPARE(g.RowY[3], plain.RowY[3] - 3 * lh);
        Settings.PrintFirstHeaderLine = false;

        // Two head rows and no carry-out slot; a line spacing of 2 or more makes a head row one line.
        g = bands(DefaultTableSpec(TableFamily::Comparison));
        // Two head rows of two text heights each; without a carry-out slot the body ends where the
        // table does.
        QCOMPARE(g.RowY[1] - g.RowY[0], 4 * g.TextHeight);
        QCOMPARE(g.RowY[3], g.RowY[4]);
        PrintLayout.LineSpacingFactor = 2.5;
        g = bands(DefaultTableSpec(TableFamily::Accounting));
        QCOMPARE(g.LineHeight, int(std::nearbyint(g.TextHeight * 2.5)));
        QCOMPARE(g.RowY[1] - g.RowY[0], 2 * g.LineHeight);

        // The payment certificate: no table.
        g = bands(DefaultTableSpec(TableFamily::Certificate));
        // RowY[0] to RowY[3] all fall on the top margin, and the last stands on the bottom margin
        // with no grid unit or text height taken off.
        QCOMPARE(QList<int>(g.RowY.begin(), g.RowY.begin() + 4), QList<int>(4, g.MarginTop));
        QCOMPARE(g.RowY[4], g.PrintHeight - g.MarginBottom);
    }

    // The printer and the PDF page keep the lines per page of the bitmap pass.
    void lineHeightsFollowTheBitmapPass() {
        SetDefaultPrintLayout();
        PrintDevice device;
        const TableSpec spec = DefaultTableSpec(TableFamily::Bill);
        // The bitmap pass has to come first on the same device: the line heights of the other two
        // targets are taken from it in proportion.
        Prepare(device, TargetPageBitmap, spec);
        const PageGeometry bitmap = device.geometry();
        QCOMPARE(bitmap.TextHeight, 15);  // Liberation Sans at 13 pixels (10 points at 96 dpi)
        QCOMPARE(bitmap.LineHeight, 16);  // 16.5, halves to even

        MeasuringSurface printer(QSize(4960, 7016), 600.0 / 72.0);
        device.SetSurface(TargetPrinter, &printer);
        MeasuringSurface pdf(QSize(793, 1122), 1.332);
        device.SetSurface(TargetPdf, &pdf);
        for (int target : {TargetPrinter, TargetPdf}) {
            Prepare(device, target, spec);
            const PageGeometry& g = device.geometry();
            // The line height is cut down, not rounded: 7016 x 16 / 1253 = 89.6 gives 89 on the
            // printer. A line slightly too low keeps the number of lines from falling below the
            // bitmap's.
            QCOMPARE(g.LineHeight,
                     int(std::trunc(double(g.PrintHeight) * bitmap.LineHeight / bitmap.PrintHeight)));
            QCOMPARE(g.TitleLineHeight,
                     int(std::trunc(double(g.PrintHeight) * bitmap.TitleLineHeight / bitmap.PrintHeight)));
            const int bitmapLines = (bitmap.RowY[3] - bitmap.RowY[2]) / bitmap.LineHeight;
            QVERIFY((g.RowY[3] - g.RowY[2]) / g.LineHeight >= bitmapLines);
        }
    }

    void fontsAndPens() {
        SetDefaultPrintLayout();
        PrintDevice device;
        MeasuringSurface page(QSize(886, 1253), 96.0 / 72.0);
        RecordingSurface bitmap(page);
        device.SetSurface(TargetPageBitmap, &bitmap);
        device.ComputePageSize();
        device.PreparePageCanvas();
        QCOMPARE(bitmap.font().pixelSize, 13);
        QCOMPARE(bitmap.font().family, QStringLiteral("Arial"));

        device.SetFontSize(2);  // too small: 10
        QCOMPARE(device.CurrentFont.Size, 10);
        device.SetFontSize(14);
        QCOMPARE(bitmap.font().pixelSize, 19);  // 14 points at 96 dpi
        // Zoom divides the points before they are turned into pixels: 14 / 2 = 7 points, 9.3
        // pixels. Size 4 would come to 2 points and is raised to 3, which is 4 pixels.
        device.SetZoomFactor(2);
        device.SetFontSize(14);
        QCOMPARE(bitmap.font().pixelSize, 9);  // 7 points
        device.SetFontSize(4);
        QCOMPARE(bitmap.font().pixelSize, 4);  // never below 3 points
        device.SetZoomFactor(1);

        // Style 4 is underline alone and 3 is bold with italic; a value past the range, like 9, is
        // taken as 4.
        device.SetFontStyle(4);
        QVERIFY(bitmap.font().underline && !bitmap.font().bold && !bitmap.font().italic);
        device.SetFontStyle(3);
        QVERIFY(!bitmap.font().underline && bitmap.font().bold && bitmap.font().italic);
        device.SetFontStyle(9);
        QCOMPARE(device.CurrentFont.Styl, 4);
        device.SetFontName(QStringLiteral("  "));
        QCOMPARE(device.CurrentFont.Cart, QStringLiteral("Arial"));

        device.SetTextColour(-7);
        QCOMPARE(device.CurrentLineColour, 0);
        // The low byte is red, so 0x0000FF is red and not blue.
        device.SetFontColour(0x0000FF);
        QCOMPARE(bitmap.font().colour, QColor(Qt::red));
        QCOMPARE(device.CurrentLineColour, 0x0000FF);
        // Without colour printing SetFontColour turns to black, and CurrentLineColour with it,
        // while SetTextColour below still takes effect.
        PrintLayout.ColourPrint = false;
        device.SetFontColour(0x0000FF);
        QCOMPARE(bitmap.font().colour, QColor(Qt::black));
        QCOMPARE(device.CurrentLineColour, 0);
        device.SetTextColour(0x00FF00);  // a text colour is no font colour: it stays
        QCOMPARE(bitmap.font().colour, QColor(Qt::green));

        // Only what differs from the record is applied; the description flag always.
        device.ApplyPrintFont(PrintLayout.DescriptionFont, true);
        QVERIFY(device.DescriptionFontOn);
        QCOMPARE(device.CurrentFont.Styl, 1);
        device.ApplyPrintFont(PrintLayout.DefaultFont, false);
        QVERIFY(!device.DescriptionFontOn);
        QCOMPARE(device.CurrentFont, (RecFontPrSt{QStringLiteral("Arial"), 0, 10, 0}));

        // Widths outside 1 to 100 fall back to 1, and 100 itself is still accepted further down. A
        // line is drawn each time because the pen shows only in the recorded items.
        for (int width : {0, 101, -3}) {
            device.SetPenWidth(width);
            device.DrawLine(0, 0, 10, 0);
            QCOMPARE(bitmap.items().last().penWidth, 1);
        }
        device.SetPenWidth(100);
        device.SetPenColour(-1);
        device.DrawBox(1, 2, 3, 4);
        QCOMPARE(bitmap.items().last().penWidth, 100);
        QCOMPARE(bitmap.items().last().colour, QColor(Qt::black));
        QCOMPARE(bitmap.items().last().kind, RecordingSurface::ItemKind::Box);

        // The printer: one point less, plus the setting's delta.
        MeasuringSurface sheet(QSize(4960, 7016), 600.0 / 72.0);
        RecordingSurface printer(sheet);
        device.SetSurface(TargetPrinter, &printer);
        // PreparePageCanvas applies the body font to the printer surface: 10 points less one is 9,
        // and 9 x 600 / 72 = 75. With the delta of 2 it is 11 points, 91.7 pixels, so 92.
        device.OutputTarget = TargetPrinter;
        device.PreparePageCanvas();
        QCOMPARE(printer.font().pixelSize, 75);  // 9 points at 600 dpi
        QCOMPARE(device.BodyFontSize(), 9);
        Settings.PrinterFontDelta = 2;
        device.SetFontSize(10);
        QCOMPARE(printer.font().pixelSize, 92);  // 11 points
        QCOMPARE(device.BodyFontSize(), 11);
    }

    void textInACell_data() {
        QTest::addColumn<int>("target");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("alignment");
        QTest::addColumn<int>("cellWidth");
        QTest::addColumn<bool>("shrink");
        QTest::addColumn<QString>("drawn");  // "" for nothing drawn
        QTest::addColumn<QString>("where");  // "left", "right", "centre", "end at right"
        QTest::newRow("left") << 1 << "Scavo" << int(Asx) << 200 << false << "Scavo"
                              << "left";
        QTest::newRow("right") << 1 << "1.234,56" << int(Adx) << 200 << false << "1.234,56"
                               << "right";
        QTest::newRow("centre") << 1 << "Pag. 1" << int(Act) << 201 << false << "Pag. 1"
                                << "centre";
        // The overflow of a right-aligned text goes out on the left, so that its end stays at the
        // cell's right edge.
        QTest::newRow("too wide, no shrink") << 1 << "Calcestruzzo per strutture in elevazione" << int(Adx)
                                             << 60 << false << "Calcestruzzo per strutture in elevazione"
                                             << "end at right";
        QTest::newRow("justified on the bitmap")
            << 1 << "Fornitura e posa in opera di tubazioni in PVC" << int(Agf) << 500 << false
            << "Fornitura e posa in opera di tubazioni in PVC"
            << "left";
        QTest::newRow("justified ending with a point on the printer")
            << 2 << "Fornitura e posa in opera di tubazioni." << int(Agf) << 5000 << false
            << "Fornitura e posa in opera di tubazioni."
            << "left";
        QTest::newRow("empty") << 1 << "" << int(Asx) << 200 << false << ""
                               << "";
        QTest::newRow("cell narrower than 3") << 1 << "x" << int(Asx) << 2 << false << ""
                                              << "";
    }
    void textInACell() {
        QFETCH(int, target);
        QFETCH(QString, text);
        QFETCH(int, alignment);
        QFETCH(int, cellWidth);
        QFETCH(bool, shrink);
        QFETCH(QString, drawn);
        QFETCH(QString, where);
        SetDefaultPrintLayout();
        Settings.AutoShrinkFonts = shrink;
        PrintDevice device;
        MeasuringSurface page(target == 1 ? QSize(886, 1253) : QSize(4960, 7016),
                              target == 1 ? 96.0 / 72.0 : 600.0 / 72.0);
        RecordingSurface surface(page);
        device.SetSurface(target, &surface);
        device.OutputTarget = target;
        device.ComputePageSize();
        device.PreparePageCanvas();
        const int x1 = 100, y1 = 40, x2 = x1 + cellWidth, y2 = y1 + 30;
        device.DrawTextInCell(x1, y1, x2, y2, text, Tallinea(alignment));
        const QList<RecordingSurface::Item> texts = surface.texts();
        if (drawn.isEmpty()) {
            QVERIFY(texts.isEmpty());
            return;
        }
        QCOMPARE(texts.size(), 1);
        const RecordingSurface::Item& item = texts[0];
        QCOMPARE(item.text, drawn);
        QCOMPARE(item.rect, QRect(x1, y1, cellWidth, 30));
        const int width = page.textWidth(drawn);
        // Centred in the height: a text 15 high in the 30 of this cell starts at (40 + 70 - 15) /
        // 2 = 47.
        QCOMPARE(item.y1, (y1 + y2 - page.textHeight(drawn)) / 2);
        // Two units are kept free on the left and three on the right; the overflowing text gets
        // neither.
        if (where == QLatin1String("left")) QCOMPARE(item.x1, x1 + 2);
        if (where == QLatin1String("right")) QCOMPARE(item.x1, x2 - width - 3);
        if (where == QLatin1String("centre")) QCOMPARE(item.x1, x1 + (cellWidth - width) / 2);
        if (where == QLatin1String("end at right")) QCOMPARE(item.x1 + width, x2);
    }

    // On the printer and the PDF page a justified line is widened with blanks up to its cell.
    void justifiedLinesAreWidenedOnPaperOnly() {
        SetDefaultPrintLayout();
        PrintDevice device;
        MeasuringSurface sheet(QSize(4960, 7016), 600.0 / 72.0);
        RecordingSurface printer(sheet);
        device.SetSurface(TargetPrinter, &printer);
        device.OutputTarget = TargetPrinter;
        device.ComputePageSize();
        device.PreparePageCanvas();
        // The three blanks in the middle are collapsed before new ones are added, so only the
        // words, not the gaps, can be compared with the original.
        const QString text = QStringLiteral("Fornitura e posa in   opera di tubazioni in PVC rigido");
        const int cell = 3000;
        device.DrawTextInCell(0, 0, cell, 100, text, Agf);
        const RecordingSurface::Item item = printer.texts().last();
        QVERIFY(item.text.size() > text.size());
        QCOMPARE(CollapseBlanks(item.text), CollapseBlanks(text));
        QCOMPARE(item.x1, 2);
        const int width = sheet.textWidth(item.text);
        // The line stays within its cell, but two more blanks would not: the same stopping rule as
        // in JustifyOneBlankAtATime.
        QVERIFY(width <= cell);
        QVERIFY(sheet.textWidth(item.text + QStringLiteral("  ")) > cell);

        // With Justified off it stays as it is.
        PrintLayout.Justified = false;
        device.DrawTextInCell(0, 0, cell, 100, text, Agf);
        // The triple blank survives, so collapsing belongs to justification too.
        QCOMPARE(printer.texts().last().text, text);
    }

    void justifyText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("widthInChars");
        QTest::addColumn<QString>("result");
        QTest::addColumn<int>("alignment");
        // Gaps widened from the right, at their left end, and round again from the end.
        QTest::newRow("two rounds") << "alfa beta gamma" << 20 << "alfa   beta   gamma" << int(Agf);
        // 15 characters and the two blanks asked for just reach 17, so one blank goes in; then 16
        // + 2 is above 17 and it stops.
        QTest::newRow("one blank") << "alfa beta gamma" << 17 << "alfa beta  gamma" << int(Agf);
        QTest::newRow("blanks collapsed") << "  alfa    beta gamma " << 15 << "alfa beta gamma" << int(Asx);
        QTest::newRow("ends with a point") << "alfa beta gamma." << 30 << "alfa beta gamma." << int(Asx);
        QTest::newRow("ends with a question") << "alfa beta gamma?" << 30 << "alfa beta gamma?" << int(Asx);
        QTest::newRow("five characters") << "ab cd" << 30 << "ab cd" << int(Asx);
        QTest::newRow("one word") << "calcestruzzo" << 30 << "calcestruzzo" << int(Asx);
    }
    void justifyText() {
        QFETCH(QString, text);
        QFETCH(int, widthInChars);
        QFETCH(QString, result);
        QFETCH(int, alignment);
        SetDefaultPrintLayout();
        // With a fixed pitch the widths can be given in characters. At 20 the text of 15 takes
        // four blanks, two in each gap, and ends at 19, because 19 + 2 is above 20.
        PrintLayout.DefaultFont.Cart = QStringLiteral("Courier New");
        PrintLayout.DefaultFont.Size = 15;  // 20 pixels: 12 a character, to the pixel
        PrintDevice device;
        MeasuringSurface page(QSize(886, 1253), 96.0 / 72.0);
        device.SetSurface(TargetPageBitmap, &page);
        device.ComputePageSize();
        device.PreparePageCanvas();
        const int charWidth = page.textWidth(QStringLiteral("x"));
        QCOMPARE(page.textWidth(QStringLiteral("0123456789")), 10 * charWidth);  // a fixed pitch
        // Starts at Act, which no row expects, so JustifyText must set the value itself.
        Tallinea align = Act;
        QCOMPARE(device.JustifyText(text, widthInChars * charWidth, align), result);
        QCOMPARE(int(align), alignment);
    }

    // The blanks a justified line gets are those of inserting them one at a time and
    // measuring after each, in a proportional font, for widths near and far from the text.
    void justifyTextAsOneBlankAtATime() {
        SetDefaultPrintLayout();
        PrintDevice device;
        MeasuringSurface page(QSize(886, 1253), 96.0 / 72.0);
        device.SetSurface(TargetPageBitmap, &page);
        device.ComputePageSize();
        device.PreparePageCanvas();
        std::mt19937 random(5);
        const QStringList words = {"a", "il", "scavo", "WWW", "ll", "calcestruzzo", "più", "già,", "Mm", "i"};
        for (int n = 0; n < 300; ++n) {
            QString text;
            const int count = 1 + int(random() % 14);
            for (int w = 0; w < count; ++w)
                text += words.at(int(random() % words.size())) + QString(1 + int(random() % 3), QLatin1Char(' '));
            const int natural = device.TextWidthOnTarget(text.trimmed());
            // Every tenth line gets a width from 0 to 4999 unrelated to the text; the others lie
            // from 20 below to 179 above its natural width, where the decision to add a blank is
            // close.
            const int width = n % 10 == 0 ? int(random() % 5000) : natural + int(random() % 200) - 20;
            Tallinea ours = Act, theirs = Act;
            QCOMPARE(device.JustifyText(text, width, ours), JustifyOneBlankAtATime(device, text, width, theirs));
            QCOMPARE(ours, theirs);
        }
    }

    // A text too wide for its cell steps down a point at a time, to half the body size at
    // most; the body size comes back afterwards, on paper as on the bitmap.
    void autoShrinkAndBodySizeAfterwards() {
        SetDefaultPrintLayout();
        Settings.AutoShrinkFonts = true;
        for (int target : {TargetPageBitmap, TargetPrinter}) {
            PrintDevice device;
            MeasuringSurface page(target == 1 ? QSize(886, 1253) : QSize(4960, 7016),
                                  target == 1 ? 96.0 / 72.0 : 600.0 / 72.0);
            RecordingSurface surface(page);
            device.SetSurface(target, &surface);
            device.OutputTarget = target;
            device.ComputePageSize();
            device.PreparePageCanvas();
            const int body = surface.font().pixelSize;
            const QString text = QStringLiteral("Importo complessivo");
            const int full = page.textWidth(text);

            device.DrawTextInCell(0, 0, full * 9 / 10, 200, text, Asx);  // a little too wide
            const int smaller = surface.texts().last().font.pixelSize;
            QVERIFY(smaller < body);
            QVERIFY(page.textWidth(text) <= full);
            // Shrinking must leave no trace: the surface has its size back, and CurrentFont still
            // records 10.
            QCOMPARE(surface.font().pixelSize, body);
            QCOMPARE(device.CurrentFont.Size, 10);

            device.DrawTextInCell(0, 0, full / 10, 200, text, Asx);  // far too wide: the floor
            // Half of 10 is 5 points, 6.7 pixels and so 7 on the bitmap; the printer takes one
            // point off, and 4 x 600 / 72 = 33.3 gives 33.
            const int floorPoints = target == 1 ? 5 : 4;             // 5 points; on paper one less
            const double perPoint = page.unitsPerPoint();
            QCOMPARE(surface.texts().last().font.pixelSize, int(std::nearbyint(floorPoints * perPoint)));
            QCOMPARE(surface.font().pixelSize, body);
            // The next text of the same font is as big as the first.
            device.DrawTextInCell(0, 0, full * 2, 200, text, Asx);
            QCOMPARE(surface.texts().last().font.pixelSize, body);
        }
    }

    void printFontsAreTheLiberationFaces_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("family");
        QTest::newRow("Arial") << "Arial"
                               << "Liberation Sans";
        QTest::newRow("Times New Roman") << "Times New Roman"
                                         << "Liberation Serif";
        QTest::newRow("Courier New") << "courier new"
                                     << "Liberation Mono";
    }
    void printFontsAreTheLiberationFaces() {
        QFETCH(QString, name);
        QFETCH(QString, family);
        QCOMPARE(ResolvePrintFontFamily(name), family);
        SurfaceFont font;
        font.family = name;
        font.pixelSize = 40;
        font.bold = true;
        // QFontInfo reports the font that was really matched, so this also fails where the
        // Liberation fonts are not installed.
        QCOMPARE(QFontInfo(MakeQFont(font)).family(), family);
        QVERIFY(QFontInfo(MakeQFont(font)).bold());
    }

    // Whatever a layout file holds, the geometry stays in range (the sanitizers of the test
    // build watch every sum) and the device keeps drawing.
    void extremeLayoutsStayInRange() {
        ScriptedDialogs dialogs;
        SetDefaultPrintLayout();
        PrintLayoutRecord& l = PrintLayout;
        // The extremes of int are there so that an unguarded sum, product or change of sign in the
        // device would overflow; INT_MIN, for one, has no positive counterpart.
        l.LeftMarginPercent = INT_MAX;
        l.RightMarginPercent = INT_MIN;
        l.TopMarginPercent = INT_MAX;
        l.BottomMarginPercent = -INT_MAX;
        l.ColumnPercents = {INT_MAX, INT_MIN, INT_MAX, INT_MAX, INT_MIN, INT_MAX, INT_MAX, INT_MAX, INT_MAX};
        l.LineSpacingFactor = 1e300;
        l.DefaultFont.Size = INT_MAX;
        l.TitleFont.Size = INT_MIN;
        l.RuleThickness = INT_MAX;
        l.DefaultFont.Styl = INT_MIN;
        Settings.PreviewResolution = 0;
        Settings.PrinterFontDelta = INT_MAX;
        Settings.PdfScaleFactor = 1e300;
        PrintDevice device(PrintEngine::Accounting);
        device.RebarPrintDiameterCount = INT_MAX;
        PrintDocumentKind = 45;
        MeasuringSurface page(QSize(886, 1253), 96.0 / 72.0);
        // A page as large as int allows, at a million units per point, so that font sizes and
        // positions overflow too if they are not limited.
        MeasuringSurface sheet(QSize(INT_MAX, INT_MAX), 1e6);
        device.SetSurface(TargetPageBitmap, &page);
        device.SetSurface(TargetPdf, &sheet);
        for (int target : {TargetPageBitmap, TargetPdf}) {
            for (TableFamily family :
                 {TableFamily::Bill, TableFamily::Comparison, TableFamily::CategoryListWide,
                  TableFamily::CategoryListNarrow, TableFamily::Accounting, TableFamily::Certificate}) {
                Prepare(device, target, DefaultTableSpec(family));
                const PageGeometry& g = device.geometry();
                for (int v : {g.PrintWidth, g.PrintHeight, g.MarginLeft, g.MarginTop, g.LineHeight, g.RowY[0],
                              g.RowY[4], g.ColumnX[0], g.ColumnX[10], g.ColumnWidth[6]})
                    QVERIFY(std::abs(v) < 1500000000);
                // Line counts divide by LineHeight, so it must not come to 0 even here.
                QVERIFY(g.LineHeight >= 1);
            }
            // The width of this cell, x2 - x1, does not fit in an int.
            device.DrawTextInCell(INT_MIN, INT_MIN, INT_MAX, INT_MAX, QStringLiteral("importo"), Adx);
            device.DrawTextInCell(-5, -5, 5, 5, QStringLiteral("una riga giustificata da stringere"), Agf);
            Tallinea align = Asx;
            // The width is not reached, so it is the 1024 limit that ends the widening.
            QVERIFY(device.JustifyText(QStringLiteral("a b c d e f"), INT_MAX, align).size() <= 1024);
        }
        QVERIFY(!dialogs.shown.isEmpty());  // columns that do not fit are reported, nothing else
        for (const QString& m : dialogs.messages())
            QVERIFY(m.startsWith(QStringLiteral("Errore: Definizione colonne di stampa: ")));
    }

    void thePageBitmap() {
        SetDefaultPrintLayout();
        SetPrinterPageSource([] { return Printer(); });
        PrintDevice device;
        device.ComputePageSize();
        // ComputePageSize only works out the size; the bitmap itself is made by PreparePageCanvas.
        QVERIFY(!device.PageBitmapExists());
        device.PreparePageCanvas();
        QVERIFY(device.PageBitmapExists());
        const QImage& image = device.PageBitmap().image();
        QCOMPARE(image.size(), QSize(886, 1253));
        // 600 dpi / 5.6: the bitmap knows the paper's size.
        QCOMPARE(image.dotsPerMeterX(), int(std::lround(600 / 5.6 / 0.0254)));
        device.DrawBox(10, 10, 100, 100);
        // The point (10, 50) lies on the left side of the box just drawn.
        QVERIFY(device.PageBitmap().image().pixel(10, 50) != qRgb(255, 255, 255));
        // Clearing paints the page white and keeps it; only FreePageBitmap below gives it up.
        device.ClearPageBitmap();
        QCOMPARE(device.PageBitmap().image().pixel(10, 50), qRgb(255, 255, 255));
        device.FreePageBitmap();
        QVERIFY(!device.PageBitmapExists());
    }
};

QUIB_TEST_MAIN(TestOutputDevice)
#include "tst_output_device.moc"
