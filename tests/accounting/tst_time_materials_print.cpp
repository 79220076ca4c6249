// The printouts of the work order and of the fortnight list: what a pass draws for the orders
// of the August fixture, long memos across pages, the list on a landscape PDF page, empty
// documents, and margins that leave no room.
#include "accounting/economy_list_build.h"
#include "accounting/economy_list_grid.h"
#include "accounting/time_materials_print.h"
#include "core/last_session.h"
#include "core/settings.h"
#include "economy_build_fixture.h"
#include "printing/pdf_document.h"
#include "printing/output_device.h"
#include "support/pdf_tools.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QRegularExpression>
#include <QTest>

#include <memory>

using namespace quib;
using namespace quib::test;

namespace {

// A page bitmap under a recording surface.
struct PrintRecorder {
    PageBitmapSurface bitmap;
    RecordingSurface rec{bitmap};
    PrintRecorder() { bitmap.setPageFormat(QSize(800, 1100), 96); }
};

// The texts one page of a screen pass draws, in drawing order.
QStringList PrintedTexts(MmPrintout& printout, int page) {
    PrintRecorder r;
    MmPageDrawing d;
    d.ScreenWidth = 1024;
    CountMmPreviewPages(d, printout);
    d.SetSurfaceOverride(&r.rec);
    d.TargetPage = page;
    RunMmPass(d, printout, MmScreen);
    QStringList texts;
    for (const auto& item : r.rec.items())
        if (item.kind == RecordingSurface::ItemKind::Text) texts << item.text;
    return texts;
}

// The order of a day index of the August fixture, as its window holds it.
WorkOrder AugustOrder(const EconomyList& list, int dayIndex) {
    WorkOrderDate = DateParts{dayIndex, 8, 2024};
    WorkOrder o;
    HoursReport report;
    LoadWorkOrder(o, list.EconomyDayOrders[std::size_t(dayIndex - 1)], report);
    // The amounts as the window shows them once quantity and price are in.
    for (int r = 1; r <= LastMaterialRow(o); ++r) RecomputeMaterialAmount(o, r);
    return o;
}

std::unique_ptr<WorkOrderPrintout> OrderPrintout(const WorkOrder& o, const QString& dateLabel,
                                                 const SheetPrintOptions& settings = SheetPrintOptions()) {
    auto p = std::make_unique<WorkOrderPrintout>(o, dateLabel, settings);
    p->FieldCaptions = {"Ente", "Ufficio", "Ditta", "Lavoro in Economia - Lista N.", "", "", "Parte d'opera", "Comune"};
    p->FieldValues = {"Comune di Roma", "Ufficio Tecnico", "Edil Rossi s.r.l.", "3", "", "", "Fognatura", "Roma"};
    return p;
}

SheetPrintOptions LandscapeListSettings() {
    SheetPrintOptions s;
    s.LineSpacing = 1.2;
    s.ScreenFontSize = 10;
    s.Orientation = 1;
    return s;
}

// Writes a printout to a PDF (A4 in the settings' orientation); the pages of its counting pass.
int WritePrintoutPdf(MmPrintout& printout, const QString& file, int orientation) {
    MmPageDrawing counter;
    if (!RunMmPass(counter, printout, MmPdfCount)) return -1;
    PdfDocument pdf(file, QPageSize(QPageSize::A4), orientation == 1 ? QPageLayout::Landscape : QPageLayout::Portrait,
                    Settings.PdfScaleFactor);
    CurrentPrintPdf = &pdf;
    MmPageDrawing drawer;
    const bool ok = RunMmPass(drawer, printout, MmPdf);
    CurrentPrintPdf = nullptr;
    if (!ok || drawer.PageNumber != counter.PageNumber || !pdf.finish()) return -1;
    return counter.PageNumber;
}

QString PdfPageText(const QString& file, int page) {
    return RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-f"), QString::number(page),
                                                 QStringLiteral("-l"), QString::number(page), file, QStringLiteral("-")});
}

}  // namespace

class TestTimeMaterialsPrint : public QObject {
    Q_OBJECT

    std::unique_ptr<ScriptedDialogs> dialogs_;

private slots:
    void init() {
        ResetProgramState();
        dialogs_ = std::make_unique<ScriptedDialogs>();
        TimeListShowStaffNames = false;
        TimeListNetOfOvertime = true;
        Settings.BlankThousandsSep = false;
    }
    void cleanup() { dialogs_.reset(); }

    // Monday 5 August: header, data box, works done, people, the three tables and the footer
    // whose grand total is the sum of the three totals printed (300,00 + 488,00 + 219,60).
    void mondayOrder() {
        const WorkOrder o = AugustOrder(AugustBuildList(), 5);
        auto p = OrderPrintout(o, QStringLiteral("Lunedi   05/08/2024"));
        const QStringList t = PrintedTexts(*p, 1);
        for (const char* text :
             {"Comune di Roma", "Ufficio Tecnico", "Lavoro in Economia - Lista N. 3", "Buono Lavoro di Lunedi   05/08/2024   Pg.1",
              "Ditta Edil Rossi s.r.l.", "Parte d'opera Fognatura     Comune Roma", "Lavori eseguiti:", "Getto del solaio",
              "Mario Rossi", "Luigi Bianchi", "M A T E R I A L I   E   N O L E G G I   I M P I E G A T I", "300,00",
              "L A V O R O     O R D I N A R I O", "488,00", "L A V O R O     S T R A O R D I N A R I O", "219,60",
              "Totale Complessivo:      1.007,60", "PER L'UFFICIO", "PER LA DITTA"})
            QVERIFY2(t.contains(QString::fromUtf8(text)), text);
        QVERIFY(!t.contains(QStringLiteral("L A V O R O     F E S T I V O")));
        // The people's total: 6 to 18 less the lunch hour, 11 hours each.
        QCOMPARE(t.count(QStringLiteral("Totale")), 4);
        QCOMPARE(t.count(QStringLiteral("11")), 2);
        QVERIFY(t.contains(QStringLiteral("22")));
        QVERIFY(dialogs_->messages().isEmpty());
    }

    // Thursday 15 August is a holiday: its table, never the overtime one.
    void holidayOrder() {
        const WorkOrder o = AugustOrder(AugustBuildList(), 15);
        QCOMPARE(o.DayKind, int(HolidayOrder));
        auto p = OrderPrintout(o, QStringLiteral("Giovedi   15/08/2024"));
        const QStringList t = PrintedTexts(*p, 1);
        QVERIFY(t.contains(QStringLiteral("L A V O R O     F E S T I V O")));
        QVERIFY(t.contains(QStringLiteral("341,60")));
        QVERIFY(!t.contains(QStringLiteral("L A V O R O     S T R A O R D I N A R I O")));
        QVERIFY(t.contains(QStringLiteral("Totale Complessivo:      341,60")));
    }

    // No people, materials, labour or works: header, data box and footer only, one page.
    void emptyOrder() {
        WorkOrderDate = DateParts{6, 8, 2024};
        WorkOrder o;
        auto p = OrderPrintout(o, QStringLiteral("Martedi   06/08/2024"));
        MmPageDrawing d;
        d.ScreenWidth = 1024;
        QCOMPARE(CountMmPreviewPages(d, *p), 1);
        const QStringList t = PrintedTexts(*p, 1);
        QVERIFY(t.contains(QStringLiteral("Totale Complessivo:      0,00")));
        QVERIFY(!t.contains(QStringLiteral("Lavori eseguiti:")));
        QVERIFY(!t.contains(QStringLiteral("Totale")));
        QVERIFY(t.contains(QStringLiteral("PER LA DITTA")));
    }

    // 120 memo lines run over pages: each line once, the framed title on every page.
    void longMemoToPdf() {
        if (!HavePoppler()) QSKIP("poppler-utils missing");
        TempProgramFolder folder;
        WorkOrderDate = DateParts{5, 8, 2024};
        WorkOrder o;
        for (int i = 1; i <= 120; ++i) o.WorksDone << QStringLiteral("Lavoro numero %1 eseguito").arg(i, 3, 10, QLatin1Char('0'));
        auto p = OrderPrintout(o, QStringLiteral("Lunedi   05/08/2024"));
        const QString file = folder.path(QStringLiteral("buono.pdf"));
        const int pages = WritePrintoutPdf(*p, file, 0);
        QVERIFY(pages >= 3);
        QVERIFY(RunTool(QStringLiteral("pdfinfo"), {file}).contains(
            QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(pages))));
        QString all;
        for (int page = 1; page <= pages; ++page) {
            const QString text = PdfPageText(file, page);
            QVERIFY2(text.contains(QStringLiteral("Lavori eseguiti:")), qPrintable(QString::number(page)));
            QVERIFY(text.contains(QStringLiteral("Pg.%1").arg(page)));
            all += text;
        }
        for (int i = 1; i <= 120; ++i)
            QCOMPARE(all.count(QStringLiteral("Lavoro numero %1 eseguito").arg(i, 3, 10, QLatin1Char('0'))), 1);
        QVERIFY(all.contains(QStringLiteral("Totale Complessivo:")));
    }

    // Breaking at blanks, inside a word too long for the box, and nothing of a box too narrow.
    void breakText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("width");
        QTest::addColumn<int>("minPieces");
        QTest::addColumn<bool>("atBlanks");
        QTest::newRow("fits") << "Getto del solaio" << 200.0 << 1 << true;
        QTest::newRow("words") << QString("scavo a sezione obbligata ").repeated(12) << 60.0 << 3 << true;
        QTest::newRow("one long word") << QString(120, QLatin1Char('X')) << 50.0 << 3 << false;
        QTest::newRow("no room") << "abc" << 0.5 << 0 << false;
    }
    void breakText() {
        QFETCH(QString, text);
        QFETCH(double, width);
        QFETCH(int, minPieces);
        QFETCH(bool, atBlanks);
        MmPageDrawing d;
        d.DrawDevice = MmPdfCount;
        d.SetupDrawPage();
        d.BeginDrawing();
        d.SetDrawFontName(QStringLiteral("Arial"));
        d.SetDrawFontSize(10);
        const QStringList pieces = BreakTextMm(d, text, width);
        QVERIFY(pieces.size() >= minPieces);
        if (minPieces == 0) {
            QVERIFY(pieces.isEmpty());
            return;
        }
        QCOMPARE(pieces.join(QString()), text);
        for (const QString& piece : pieces) {
            QVERIFY(d.LayoutTextWidth(piece) / MmPageDrawing::LayoutPixelsPerMm <= width);
            if (atBlanks && piece != pieces.last()) QVERIFY(piece.endsWith(QLatin1Char(' ')));
        }
    }

    // The fixture list on a landscape page: day headings, rows, total, summary; a works-done
    // line three boxes wide breaks, and the memo crosses a page break with each piece once.
    void augustListToPdf() {
        if (!HavePoppler()) QSKIP("poppler-utils missing");
        TempProgramFolder folder;
        Settings.BlankThousandsSep = false;
        TextGrid grid, totals;
        EconomyList list = AugustBuildList();
        const EconomyListBuilt built = BuildEconomyList(list, grid, totals, nullptr);
        QStringList works = built.WorksDone;
        const QString longLine = QStringLiteral("tratto di fognatura in pvc posato su letto di sabbia ").repeated(14);
        works << longLine;
        for (int i = 1; i <= 60; ++i) works << QStringLiteral("Voce di lavoro %1").arg(i, 2, 10, QLatin1Char('0'));
        EconomyListPrintout p(grid, totals, works, QStringLiteral("01/08/2024"), QStringLiteral("15/08/2024"), LandscapeListSettings());
        p.FieldValues[0] = QStringLiteral("Comune di Roma");
        const QString file = folder.path(QStringLiteral("lista.pdf"));
        const int pages = WritePrintoutPdf(p, file, 1);
        QVERIFY(pages >= 2);
        QVERIFY(RunTool(QStringLiteral("pdfinfo"), {file}).contains(QRegularExpression(QStringLiteral("Page size:\\s+842 x 595 pts"))));
        QString all;
        for (int page = 1; page <= pages; ++page) all += PdfPageText(file, page);
        QVERIFY(all.contains(QRegularExpression(QStringLiteral("del 01/08/2024 al 15/08/2024\\s+Pg.1"))));
        QVERIFY(all.contains(QStringLiteral("Calcestruzzo C25/30")));
        QVERIFY(all.contains(QStringLiteral("Operaio comune")));
        QVERIFY(all.contains(QStringLiteral("1.889,60")));
        // pdftotext closes up the spaced letters of the title.
        QVERIFY(all.contains(QRegularExpression(QStringLiteral("R\\s*I\\s*E\\s*P\\s*I\\s*L\\s*O\\s*G\\s*O\\s+M\\s*A\\s*N\\s*O"))));
        QVERIFY(all.contains(QStringLiteral("1.439,60")));
        for (int i = 1; i <= 60; ++i) QCOMPARE(all.count(QStringLiteral("Voce di lavoro %1").arg(i, 2, 10, QLatin1Char('0'))), 1);
        // The long line comes out in pieces, each word once.
        QString joined = all;
        joined.remove(QRegularExpression(QStringLiteral("\\s")));
        QString expected = longLine;
        expected.remove(QLatin1Char(' '));
        QCOMPARE(joined.count(expected), 1);
        // The day headings of the table.
        for (int c = ListFirstDayColumn; c <= ListLastDayColumn; ++c)
            if (!grid.cell(1, c).trimmed().isEmpty()) QVERIFY2(all.contains(grid.cell(1, c).trimmed()), qPrintable(grid.cell(1, c)));
        QVERIFY(dialogs_->messages().isEmpty());
    }

    // A list without rows: the table's total row with a zero amount; without labour, no summary.
    void emptyListAndSummary() {
        EconomyListMonth = 8;
        EconomyListYear = 2024;
        EconomyListFirstHalf = true;
        TextGrid grid, totals;
        BuildEconomyList(EconomyList(), grid, totals, nullptr);
        EconomyListPrintout p(grid, totals, {}, QStringLiteral("01/08/2024"), QStringLiteral("15/08/2024"), LandscapeListSettings());
        const QStringList t = PrintedTexts(p, 1);
        QVERIFY(t.contains(QStringLiteral("Totale")));
        QVERIFY(t.contains(QStringLiteral("0,00")));
        QVERIFY(!t.contains(QStringLiteral("R I E P I L O G O    M A N O D O P E R A")));
        QVERIFY(!t.contains(QStringLiteral("Lavori eseguiti:")));

        // Materials only: the table, but an empty summary is left out.
        EconomyList materials;
        materials.EconomyDayOrders[4] = BuildOrderText({}, {{"CLS01", "Calcestruzzo C25/30", "2,5", "120,00"}}, WeekdayOrder);
        BuildEconomyList(materials, grid, totals, nullptr);
        EconomyListPrintout q(grid, totals, {}, QStringLiteral("01/08/2024"), QStringLiteral("15/08/2024"), LandscapeListSettings());
        const QStringList u = PrintedTexts(q, 1);
        QVERIFY(u.contains(QStringLiteral("300,00")));
        QVERIFY(!u.contains(QStringLiteral("R I E P I L O G O    M A N O D O P E R A")));
    }

    // Margins that leave less than a row: every pass still ends, each block cut on its page.
    void marginsLeavingNoRoom_data() {
        QTest::addColumn<int>("margin");
        QTest::newRow("a few millimetres") << 140;
        QTest::newRow("none at all") << 150;
        QTest::newRow("past the sheet") << 400;
    }
    void marginsLeavingNoRoom() {
        QFETCH(int, margin);
        SheetPrintOptions s;
        s.TopMargin = s.BottomMargin = margin;
        const EconomyList list = AugustBuildList();
        const WorkOrder o = AugustOrder(list, 5);
        auto p = OrderPrintout(o, QStringLiteral("Lunedi   05/08/2024"), s);
        MmPageDrawing d;
        QVERIFY(RunMmPass(d, *p, MmPdfCount));
        QVERIFY(d.PageNumber < 40);
        TextGrid grid, totals;
        const EconomyListBuilt built = BuildEconomyList(list, grid, totals, nullptr);
        SheetPrintOptions ls = LandscapeListSettings();
        ls.TopMargin = ls.BottomMargin = margin;
        EconomyListPrintout q(grid, totals, built.WorksDone, QStringLiteral("01/08/2024"), QStringLiteral("15/08/2024"), ls);
        MmPageDrawing e;
        QVERIFY(RunMmPass(e, q, MmPdfCount));
        QVERIFY(e.PageNumber < 40);
    }
};

QUIB_TEST_MAIN(TestTimeMaterialsPrint)
#include "tst_time_materials_print.moc"
