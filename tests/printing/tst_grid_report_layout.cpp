// The pages of a graphic grid report: column widths, the table blocks with their title line,
// page label and rules, header notes on every page, a header that leaves no room, and a long
// report written to PDF whose pages are those of its count.
#include "core/settings.h"
#include "printing/grid_report_layout.h"
#include "support/scripted_dialogs.h"
#include "support/pdf_tools.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

using namespace quib;
using namespace quib::test;

namespace {

using Item = RecordingSurface::Item;

// A report of n rows: number, description, amount.
GridReportContent Rows(int n) {
    GridReportContent c;
    c.Grid = TextGrid(n + 1, 3);
    c.Grid.setCell(0, 0, QStringLiteral("N."));
    c.Grid.setCell(0, 1, QStringLiteral("Descrizione"));
    c.Grid.setCell(0, 2, QStringLiteral("Importo"));
    for (int row = 1; row <= n; ++row) {
        c.Grid.setCell(row, 0, QString::number(row));
        c.Grid.setCell(row, 1, QStringLiteral("Voce di prova numero %1").arg(row));
        c.Grid.setCell(row, 2, QStringLiteral("%1,50").arg(row * 3));
    }
    c.Alignment = QStringLiteral("NSN");
    c.LastRow = n;
    c.Title = QStringLiteral("Elenco");
    return c;
}

// Draws every page of a screen pass on a recording surface at the page's own scale.
struct RecordedReport {
    PageBitmapSurface bitmap;
    RecordingSurface rec{bitmap};
    MmPageDrawing d{GridReportDrawingRules()};
    int pages = 0;

    void run(const GridReportSettings& s, const GridReportContent& c) {
        d.ScreenWidth = 1024;
        pages = CountGridReportPages(d, s, c, MmScreenCount);
        bitmap.setPageFormat(QSize(1000, 1400), 96);
        d.SetSurfaceOverride(&rec);
        for (int page = 1; page <= pages; ++page) {
            rec.setPage(page - 1);  // the pass begins its target page
            d.TargetPage = page;
            DrawGridReportPass(d, s, c, MmScreen, pages);
        }
    }
    QStringList textsOf(int page) const {
        QStringList out;
        for (const Item& item : rec.texts())
            if (item.page == page) out << item.text;
        return out;
    }
    QList<Item> lines(int page) const {
        QList<Item> out;
        for (const Item& item : rec.items())
            if (item.kind == RecordingSurface::ItemKind::Line && item.page == page) out << item;
        return out;
    }
};

}  // namespace

class TestGridReportLayout : public QObject {
    Q_OBJECT
private slots:
    void init() { ResetProgramState(); }

    // Widest cells 40, 100 and 60 pixels (43, 103, 63 with their 3) that fit share the width
    // in that ratio; an A4 portrait page ends its columns at 194.7 mm.
    void columnsInProportion() {
        const double avail = 195 - 1.3;
        const auto x = GridColumnEdges({43, 103, 63}, {43, 103, 63}, {false, false, false}, 1, avail, 4.0, true);
        QCOMPARE(x.size(), std::size_t(4));
        QCOMPARE(x[0], 1.0);
        const double total = 43 + 103 + 63;
        QVERIFY(qFuzzyCompare(x[1] - x[0], 43 * avail / total));
        QVERIFY(qFuzzyCompare(x[2] - x[1], 103 * avail / total));

        ScriptedDialogs dialogs;
        RecordedReport r;
        r.run(GridReportSettings(), Rows(3));
        QCOMPARE(r.d.UsableWidth, 195);
        QCOMPARE(r.d.UsableHeight, 271);
        // The rule under the headings runs from X[0] to X[n].
        const auto lines = r.lines(1);
        const auto rule = std::find_if(lines.begin(), lines.end(), [&](const Item& l) {
            return l.y1 == l.y2 && l.x1 == r.d.MmToDeviceX(1) && l.x2 == r.d.MmToDeviceX(194.7);
        });
        QVERIFY(rule != lines.end());
    }

    // A table wider than the page: the numeric column keeps its widest cell, the text columns
    // share the rest by widest plus average; without "Media colonne" all shrink alike.
    void columnsThatDoNotFit() {
        const std::vector<int> max{400, 800, 120}, sum{600, 1200, 240};
        const std::vector<bool> numeric{false, false, true};
        const double avail = 100, ppm = 4;
        const auto x = GridColumnEdges(max, sum, numeric, 2, avail, ppm, true);
        const double rest = avail - (120 + 1) / ppm;
        QVERIFY(qFuzzyCompare(x[1] - x[0], (400 + 300) * rest / (1200 + 900)));
        QVERIFY(qFuzzyCompare(x[2] - x[1], (800 + 600) * rest / (1200 + 900)));
        const auto plain = GridColumnEdges(max, sum, numeric, 2, avail, ppm, false);
        QVERIFY(qFuzzyCompare(plain[1] - plain[0], 400 * avail / 1320));

        TextGrid g(4, 2);
        g.setCell(1, 0, QStringLiteral(" 1.234,5 "));
        g.setCell(2, 0, QStringLiteral("12/03/2024"));
        g.setCell(1, 1, QStringLiteral("12 a"));
        QVERIFY(IsNumericGridColumn(g, 0, 3));
        QVERIFY(!IsNumericGridColumn(g, 1, 3));
        QVERIFY(!IsNumericGridColumn(TextGrid(4, 1), 0, 3));
    }

    // Two pages on the screen: the spaced-out title with "Pag. 1/2" and "Pag. 2/2", the heading
    // row on each; body end 4 ruled even without "Stampare griglia".
    void twoPagePreview() {
        ScriptedDialogs dialogs;
        GridReportSettings s;
        s.GridRules = false;
        GridReportContent c = Rows(120);
        c.BodyEndRow = 4;
        RecordedReport r;
        r.run(s, c);
        QCOMPARE(r.pages, 2);
        QVERIFY(r.textsOf(1).contains(QStringLiteral("E l e n c o    Pag. 1/2")));
        QVERIFY(r.textsOf(2).contains(QStringLiteral("E l e n c o    Pag. 2/2")));
        QVERIFY(r.textsOf(2).contains(QStringLiteral("Descrizione")));
        QVERIFY(r.textsOf(2).contains(QStringLiteral("Voce di prova numero 120")));
        // Page 1: the title rule, the heading rule, two column rules and the rule under row 4.
        int horizontal = 0;
        for (const Item& l : r.lines(1))
            if (l.y1 == l.y2 && l.colour == WindowsColour(s.LineColour)) ++horizontal;
        QCOMPARE(horizontal, 3);
        // One page: no label.
        RecordedReport one;
        one.run(s, Rows(5));
        QCOMPARE(one.pages, 1);
        QVERIFY(one.textsOf(1).contains(QStringLiteral("E l e n c o ")));
        QVERIFY(dialogs.messages().isEmpty());
    }

    // A grid without rows still prints its title, its headings and the footer after them.
    void emptyGridKeepsTitleAndHeadings() {
        ScriptedDialogs dialogs;
        GridReportSettings s;
        s.FooterPrinted = true;
        GridReportContent c = Rows(0);
        c.FooterNotes = {QStringLiteral("Il tecnico")};
        RecordedReport r;
        r.run(s, c);
        QCOMPARE(r.pages, 1);
        const QStringList texts = r.textsOf(1);
        QVERIFY(texts.contains(QStringLiteral("E l e n c o ")));
        QVERIFY(texts.contains(QStringLiteral("Descrizione")));
        QVERIFY(texts.contains(QStringLiteral("Il tecnico")));
        QVERIFY(dialogs.messages().isEmpty());
    }

    // Header notes "su ogni inizio pagina" top every page; a header that fills a page still
    // lets one row onto each page, and the pass ends.
    void headerOnEveryPage() {
        ScriptedDialogs dialogs;
        GridReportSettings s;
        s.HeaderPrinted = true;
        s.HeaderEveryPage = true;
        s.FooterPrinted = true;
        GridReportContent c = Rows(150);
        c.HeaderNotes = QStringList{QStringLiteral("Impresa Rossi"), QStringLiteral("Via Roma 1")};
        c.FooterNotes = QStringList{QString(), QStringLiteral("Totale 123,00")};
        RecordedReport r;
        r.run(s, c);
        QVERIFY(r.pages >= 2);
        for (int page = 1; page <= r.pages; ++page)
            QVERIFY2(r.textsOf(page).startsWith(QStringLiteral("Impresa Rossi")), qPrintable(QString::number(page)));
        QVERIFY(r.textsOf(r.pages).contains(QStringLiteral("Totale 123,00")));

        GridReportContent huge = Rows(5);
        huge.FooterNotes = c.FooterNotes;
        for (int i = 0; i < 80; ++i) huge.HeaderNotes << QStringLiteral("Riga di intestazione %1").arg(i);
        RecordedReport big;
        big.run(s, huge);
        QCOMPARE(big.pages, 7);  // one row per page, then the footer, one line per page
        for (int page = 1; page <= 5; ++page)
            QVERIFY(big.textsOf(page).contains(QStringLiteral("Voce di prova numero %1").arg(page)));
        QVERIFY(big.textsOf(7).contains(QStringLiteral("Totale 123,00")));
    }

    // A cell wider than its box shrinks to half its size (not below 3) and is cut at the box.
    void wideCellShrinks() {
        ScriptedDialogs dialogs;
        GridReportSettings s;
        s.GridFont.size = 10;
        GridReportContent c = Rows(2);
        c.Grid.setCell(1, 1, QString(400, QLatin1Char('W')));
        c.Grid.setCell(2, 1, QStringLiteral("corto"));
        s.MaxChars = 5;  // the long cell counts with 5 characters only
        RecordedReport r;
        r.run(s, c);
        for (const Item& t : r.rec.texts()) {
            if (!t.text.startsWith(QStringLiteral("WWWW"))) continue;
            QCOMPARE(int(std::lround(t.font.pixelSize / r.bitmap.unitsPerPoint())), 5);
            QCOMPARE(t.x1, t.rect.left());
        }
    }

    // 3 000 rows to PDF: its pages are the count's, and the last page holds the last row and
    // "Pag. N/N".
    void longReportToPdf() {
        ScriptedDialogs dialogs;
        TempProgramFolder folder;
        const GridReportContent c = Rows(3000);
        GridReportSettings s;
        MmPageDrawing counter(GridReportDrawingRules());
        const int pages = CountGridReportPages(counter, s, c, MmPdfCount);
        QVERIFY(pages > 40);
        const QString file = folder.path(QStringLiteral("elenco.pdf"));
        QVERIFY(WriteGridReportPdf(s, c, file));
        QVERIFY(dialogs.messages().isEmpty());
        QVERIFY(!QFile::exists(folder.path(QStringLiteral(".elenco.pdf.tmp"))));
        if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty()) QSKIP("poppler-utils missing");
        const QString info = RunTool(QStringLiteral("pdfinfo"), {file});
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(pages))), qPrintable(info));
        // The document is titled after the file the user named, not the one it was written to.
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Title:\\s+elenco\\n"))), qPrintable(info));
        const QString last = RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-f"),
                                                               QString::number(pages), file, QStringLiteral("-")});
        QVERIFY2(last.contains(QStringLiteral("Voce di prova numero 3000")), qPrintable(last));
        QVERIFY2(last.contains(QStringLiteral("Pag. %1/%1").arg(pages)), qPrintable(last));
        const QString first = RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-l"),
                                                                QStringLiteral("1"), file, QStringLiteral("-")});
        QVERIFY(first.contains(QStringLiteral("Pag. 1/%1").arg(pages)));

        // Landscape: the pages turn.
        s.Orientation = 1;
        QVERIFY(WriteGridReportPdf(s, Rows(10), file));
        QVERIFY(RunTool(QStringLiteral("pdfinfo"), {file}).contains(QRegularExpression(QStringLiteral("842(\\.\\d+)? x 595"))));
    }

    void previewPagesAreThePdfPages_data() {
        QTest::addColumn<int>("orientation");
        QTest::addColumn<int>("zoom");
        QTest::addColumn<int>("screenWidth");
        QTest::addColumn<int>("fontDelta");
        QTest::newRow("landscape") << 1 << 0 << 1024 << 0;
        QTest::newRow("portrait") << 0 << 0 << 1024 << 0;
        QTest::newRow("landscape, largest zoom") << 1 << 10 << 1024 << 0;
        QTest::newRow("portrait, small screen") << 0 << 0 << 800 << 0;
        QTest::newRow("landscape, print fonts 2 points larger") << 1 << 0 << 1024 << 2;
    }

    // The preview breaks its pages where the PDF does, whatever the screen, the zoom and the
    // orientation: the count it labels its pages with is the PDF's page count, and each page
    // opens on the row the PDF page opens on.
    void previewPagesAreThePdfPages() {
        QFETCH(int, orientation);
        QFETCH(int, zoom);
        QFETCH(int, screenWidth);
        QFETCH(int, fontDelta);
        if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty()) QSKIP("poppler-utils missing");
        ScriptedDialogs dialogs;
        TempProgramFolder folder;
        GridReportSettings s;
        s.Orientation = orientation;
        s.Zoom = zoom;
        s.FontSizeDelta = fontDelta;
        const GridReportContent c = Rows(144);

        MmPageDrawing screen(GridReportDrawingRules());
        screen.ScreenWidth = screenWidth;
        const int previewPages = CountGridReportPages(screen, s, c, MmScreenCount);
        PageBitmapSurface bitmap;
        RecordingSurface rec(bitmap);
        QStringList firstRows;  // the first row of each preview page
        for (int page = 1; page <= previewPages; ++page) {
            QVERIFY(!RenderGridReportPage(screen, s, c, page, previewPages).isNull());
            // The page drawn again on a recording surface at the preview's own scale.
            bitmap.setPageFormat(screen.PageImage().size(), 96);
            screen.SetSurfaceOverride(&rec);
            rec.clear();
            screen.TargetPage = page;
            DrawGridReportPass(screen, s, c, MmScreen, previewPages);
            screen.SetSurfaceOverride(nullptr);
            const auto texts = rec.texts();
            const auto row = std::find_if(texts.begin(), texts.end(), [](const Item& t) {
                return t.text.startsWith(QStringLiteral("Voce di prova"));
            });
            QVERIFY(row != texts.end());
            firstRows << row->text;
        }

        // QUIB_KEEP_PAGES=<folder> keeps the PDF file and the preview's first page.
        const QString keep = qEnvironmentVariable("QUIB_KEEP_PAGES");
        QString file = folder.path(QStringLiteral("elenco.pdf"));
        if (!keep.isEmpty()) {
            QString tag = QString::fromLatin1(QTest::currentDataTag());
            tag.replace(QRegularExpression(QStringLiteral("\\W+")), QStringLiteral("_"));
            const QString name = keep + QStringLiteral("/elenco_") + tag;
            file = name + QStringLiteral(".pdf");
            RenderGridReportPage(screen, s, c, 1, previewPages).save(name + QStringLiteral("_preview.png"));
        }
        QVERIFY(WriteGridReportPdf(s, c, file));
        const QString info = RunTool(QStringLiteral("pdfinfo"), {file});
        const QRegularExpressionMatch pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)\\n")).match(info);
        QVERIFY2(pages.hasMatch(), qPrintable(info));
        QCOMPARE(previewPages, pages.captured(1).toInt());
        for (int page = 1; page <= previewPages; ++page) {
            const QString text = RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-f"),
                                                                   QString::number(page), QStringLiteral("-l"),
                                                                   QString::number(page), file, QStringLiteral("-")});
            QVERIFY2(text.contains(QStringLiteral("Pag. %1/%2").arg(page).arg(previewPages)), qPrintable(text));
            const int at = text.indexOf(QStringLiteral("Voce di prova"));
            QVERIFY2(at >= 0, qPrintable(text));
            QCOMPARE(text.mid(at, firstRows.at(page - 1).size()), firstRows.at(page - 1));
        }
        QVERIFY(dialogs.messages().isEmpty());
    }

    void pdfThatCannotBeWritten() {
        ScriptedDialogs dialogs;
        QVERIFY(!WriteGridReportPdf(GridReportSettings(), Rows(3), QStringLiteral("/nonexistent/dir/a.pdf")));
        QCOMPARE(dialogs.messages().size(), 1);
        QVERIFY(dialogs.messages().at(0).contains(QStringLiteral("/nonexistent/dir/a.pdf")));
    }
};

QUIB_TEST_MAIN(TestGridReportLayout)
#include "tst_grid_report_layout.moc"
