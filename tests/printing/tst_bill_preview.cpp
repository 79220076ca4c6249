// The bill engine's preview window: pages drawn on demand and labelled, zoom steps and their
// limits, printing by page ranges, PDF files of a page and of everything (read back with
// poppler-utils), page images, and what a cancelled or failed output leaves behind.
//
// Most cases use a small engine of the test on the engine base (table family, numbered lines
// over several pages); the last one previews kind 0 of a fixture bill through the entry.
#include "core/documents.h"
#include "core/text.h"
#include "estimating/bill_document.h"
#include "estimating/bill_fixture.h"
#include "estimating/bill_state.h"
#include "core/last_session.h"
#include "core/settings.h"
#include "prints/bill_preview.h"
#include "prints/estimate_print.h"
#include "printing/export_table.h"
#include "printing/print_kinds.h"
#include "printing/print_layout.h"
#include "prints/ui/bill_preview_window.h"
#include "printing/ui/export_window.h"
#include "printing/ui/page_preview_window.h"
#include "printing/ui/program_printer.h"
#include "support/scripted_dialogs.h"
#include "support/pdf_tools.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace quib;
using namespace quib::test;

namespace {

// Numbered lines "Riga n" with an article code and an amount, until the document has the
// pages asked and a few lines on its last.
class LinesEngine : public BillPrintEngine {
public:
    void compose(int pages) {
        BeginComposition();
        int n = 0;
        int onLast = 0;
        while (Npag < pages || onLast < 5) {
            ++n;
            AdvanceLine();
            if (Npag == pages) ++onLast;
            AddBillLine({QString::number(n), QStringLiteral("A.%1").arg(n), {}, {}, {}, {},
                         QStringLiteral("%1,00").arg(n), QStringLiteral("10,00"), QStringLiteral("%1,00").arg(10 * n)},
                        QStringLiteral("Riga %1").arg(n), LineNormal, Asx);
        }
        PageFooter(true);
        FinishComposition();
    }
    // The description of the first line of page n.
    QString firstLineOf(int n) const {
        for (const RigaStCmet& line : BillLines.page(n))
            if (line.Tipo == LineNormal) return line.Slav;
        return QString();
    }
};

void SetUpLayout() {
    SetDefaultPrintLayout();
    PrintLayout.PrintWorkNotes = false;
    PrintDocumentKind = 0;
}

int PdfPages(const QString& file) {
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(RunTool(QStringLiteral("pdfinfo"), {file}));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

QString PdfPageText(const QString& file, int page) {
    const QString n = QString::number(page);
    return RunTool(QStringLiteral("pdftotext"),
               {QStringLiteral("-layout"), QStringLiteral("-f"), n, QStringLiteral("-l"), n, file, QStringLiteral("-")});
}

// Files of a folder, the hidden ones (temporary files) included.
QStringList FilesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

}  // namespace

class TestBillPreview : public QObject {
    Q_OBJECT
private slots:
    void init() {
        ResetProgramState();
        SetUpLayout();
    }

    void pageLabel_data() {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("expected");
        QTest::newRow("numbered from 5") << 5 << 1 << "3/12 (7)";
        QTest::newRow("numbers at the bottom") << 5 << 2 << "3/12 (7)";
        QTest::newRow("numbered from 1") << 1 << 1 << "3/12";
        QTest::newRow("numbers not printed") << 5 << 0 << "3/12";
    }
    void pageLabel() {
        QFETCH(int, first);
        QFETCH(int, position);
        QFETCH(QString, expected);
        PrintLayout.FirstPageNumber = first;
        PrintLayout.PageNumberPosition = position;
        QCOMPARE(PreviewPageLabel(3, 12), expected);
    }

    void zoomSteps_data() {
        QTest::addColumn<bool>("in");
        QTest::addColumn<double>("from");
        QTest::addColumn<double>("to");
        QTest::addColumn<bool>("beep");
        QTest::newRow("in from 0.3") << true << 0.3 << 0.25 << true;
        QTest::newRow("in from 0.35") << true << 0.35 << 0.25 << true;
        QTest::newRow("in from 0.4") << true << 0.4 << 0.3 << false;
        QTest::newRow("in from 1") << true << 1.0 << 0.9 << false;
        QTest::newRow("out from 1") << false << 1.0 << 1.1 << false;
        QTest::newRow("out from 3.8") << false << 3.8 << 3.9 << false;
        QTest::newRow("out from 3.9") << false << 3.9 << 4.0 << true;
    }
    void zoomSteps() {
        QFETCH(bool, in);
        QFETCH(double, from);
        QFETCH(double, to);
        QFETCH(bool, beep);
        bool beeped = !beep;
        QCOMPARE(in ? ZoomInStep(from, beeped) : ZoomOutStep(from, beeped), to);
        QCOMPARE(beeped, beep);
    }

    // The preview of a composed document: page forward, zoom to its limit and back, the page
    // shown equal to the page bitmap of a separate composition, covers hidden when they are
    // not allowed.
    void previewPagesAndZoom() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        Settings.AllowCovers = false;
        BillFile = folder.path(QStringLiteral("Prova"));
        PrintLayout.FirstPageNumber = 5;
        LinesEngine engine;
        engine.compose(3);
        QCOMPARE(PrintPageCount, 3);

        TForm16 form(engine);
        form.show();
        QCOMPARE(form.windowTitle(), QStringLiteral("Anteprima di Stampa - ") + DisplayFileName(BillFile));
        QCOMPARE(form.Label1->text(), QStringLiteral("1/3 (5)"));
        QCOMPARE(form.ScrollBar1->minimum(), 1);
        QCOMPARE(form.ScrollBar1->maximum(), 3);
        QVERIFY(!form.CheckBox_Cop->isVisible());
        QVERIFY(!form.CoverPreviewButton->isVisible() && !form.CoverPrintButton->isVisible());
        QVERIFY(form.ZoomInButton->isEnabled() && form.ZoomOutButton->isEnabled() && !form.NormalButton->isEnabled());
        const QSize normalSize = form.pageImage().size();

        form.ScrollBar1->setValue(2);
        QCOMPARE(form.currentPage(), 2);
        QCOMPARE(form.Label1->text(), QStringLiteral("2/3 (6)"));
        {
            LinesEngine other;
            other.compose(3);
            other.DrawPage(2);
            QCOMPARE(form.pageImage(), other.Device.PageBitmap().image());
            other.DrawPage(1);
            QVERIFY(form.pageImage() != other.Device.PageBitmap().image());
        }

        form.ZoomInButton->trigger();
        QCOMPARE(engine.Device.ZoomFactor(), 0.9);
        QVERIFY(form.pageImage().width() > normalSize.width());
        QVERIFY(form.NormalButton->isEnabled());
        for (int i = 0; i < 6; ++i) form.ZoomInButton->trigger();
        QCOMPARE(engine.Device.ZoomFactor(), 0.3);
        QCOMPARE(dialogs.beeps, 0);
        form.ZoomInButton->trigger();
        QCOMPARE(engine.Device.ZoomFactor(), 0.25);
        QCOMPARE(dialogs.beeps, 1);
        QVERIFY(!form.ZoomInButton->isEnabled() && !form.ZoomInItem->isEnabled());
        QCOMPARE(form.currentPage(), 2);
        form.NormalButton->trigger();
        QCOMPARE(form.pageImage().size(), normalSize);
        QVERIFY(!form.NormalButton->isEnabled());
        QVERIFY(dialogs.shown.isEmpty());
    }

    void pdfOfEverythingAndOfThePageShown() {
        if (!HavePoppler()) QSKIP("poppler-utils are not installed");
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        BillPrintCover = false;  // the pages alone: the cover has tests of its own (tst_bill_covers)
        BillFile = folder.path(QStringLiteral("Prova"));
        LinesEngine engine;
        engine.compose(3);
        TForm16 form(engine);
        form.ScrollBar1->setValue(2);

        // Cancelled: nothing written, nothing shown.
        form.PdfAllButton->trigger();
        QCOMPARE(dialogs.fileRequests.size(), 1);
        QCOMPARE(dialogs.fileRequests[0].title, QStringLiteral("Nome da dare alla stampa in pdf"));
        QCOMPARE(dialogs.fileRequests[0].filter, QStringLiteral("File pdf |*.pdf"));
        QCOMPARE(dialogs.fileRequests[0].fileName, QStringLiteral("Prova_Cmet"));
        QVERIFY(dialogs.shown.isEmpty());
        const QStringList before = FilesIn(folder.path());

        dialogs.saveFiles << folder.path(QStringLiteral("tutto"));
        form.PdfAllButton->trigger();
        const QString all = folder.path(QStringLiteral("tutto.pdf"));
        QCOMPARE(PdfFileName, all);
        QCOMPARE(dialogs.messages(), QStringList{QStringLiteral("File ") + all + QStringLiteral(" creato")});
        QCOMPARE(PdfPages(all), PrintPageCount);
        // The file is written under a temporary name first: its properties name the final file.
        QVERIFY(RunTool(QStringLiteral("pdfinfo"), {all}).contains(QRegularExpression(QStringLiteral("Title:\\s+tutto\\n"))));
        for (int page = 1; page <= 3; ++page) {
            const QString text = PdfPageText(all, page);
            QVERIFY2(text.contains(engine.firstLineOf(page) + QLatin1Char('\n')) ||
                         text.contains(engine.firstLineOf(page) + QLatin1Char(' ')),
                     qPrintable(text.left(400)));
            QVERIFY(text.contains(QStringLiteral("Computo Metrico Estimativo")));
        }
        // The preview is still on its page and zoom.
        QCOMPARE(form.currentPage(), 2);
        QCOMPARE(form.Label1->text(), QStringLiteral("2/3"));

        dialogs.saveFiles << folder.path(QStringLiteral("pagina.pdf"));
        form.PdfPageButton->trigger();
        const QString one = folder.path(QStringLiteral("pagina.pdf"));
        QCOMPARE(PdfPages(one), 1);
        QVERIFY(PdfPageText(one, 1).contains(engine.firstLineOf(2)));
        QVERIFY(!PdfPageText(one, 1).contains(engine.firstLineOf(1) + QLatin1Char(' ')));
        QStringList expected = before;
        expected << QStringLiteral("pagina.pdf") << QStringLiteral("tutto.pdf");
        expected.sort();
        QCOMPARE(FilesIn(folder.path()), expected);  // no temporary file left
    }

    // A PDF that can't be written is reported and leaves nothing; an older file is kept.
    void failedPdfLeavesNoFile() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        BillPrintCover = false;  // the pages alone: the cover has tests of its own (tst_bill_covers)
        BillFile = folder.path(QStringLiteral("Prova"));
        LinesEngine engine;
        engine.compose(2);
        TForm16 form(engine);
        dialogs.saveFiles << folder.path(QStringLiteral("manca/tutto.pdf"));
        QVERIFY(!form.CreatePdf(1, PrintPageCount, PrintAllPages));
        QVERIFY(PrintFailed);
        QCOMPARE(dialogs.messages(), QStringList{QStringLiteral("Errore: PDF non creato: ") +
                                                 folder.path(QStringLiteral("manca/tutto.pdf"))});
        QVERIFY(!QFile::exists(folder.path(QStringLiteral("manca/tutto.pdf"))));

        // Page 0 (a cover) or a page past the end is no range.
        dialogs.clear();
        QVERIFY(!form.PrintPages(0, 0, PrintCurrentPage, TargetPrinter));
        QVERIFY(!form.PrintPages(2, 3, PrintCurrentPage, TargetPdf));
        QCOMPARE(dialogs.messages(), QStringList(2, QStringLiteral("Errore: Intervallo pagine in stampa errato")));
    }

    void printingByPageRanges() {
        if (!HavePoppler()) QSKIP("poppler-utils are not installed");
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        BillPrintCover = false;  // the pages alone: the cover has tests of its own (tst_bill_covers)
        BillFile = folder.path(QStringLiteral("Prova"));
        LinesEngine engine;
        engine.compose(3);
        TForm16 form(engine);
        form.ScrollBar1->setValue(3);
        const QString paper = folder.path(QStringLiteral("carta.pdf"));
        SetUpStandInPrinter(ProgramPrinter(), paper);
        QList<std::tuple<int, int, int>> asked;
        PrintRangeChoice answer;
        form.askPrintRange = [&](QPrinter&, int from, int to, int mode) {
            asked << std::make_tuple(from, to, mode);
            return answer;
        };

        form.PrintPageButton->trigger();  // cancelled
        QCOMPARE(asked, (QList<std::tuple<int, int, int>>{{3, 3, PrintCurrentPage}}));
        QVERIFY(!QFile::exists(paper));

        answer = PrintRangeChoice{true, false, 2, 3};
        form.PrintPageButton->trigger();
        QCOMPARE(PdfPages(paper), 2);
        QVERIFY(PdfPageText(paper, 1).contains(engine.firstLineOf(2)));

        answer = PrintRangeChoice{true, true, 0, 0};
        form.PrintAllButton->trigger();
        QCOMPARE(std::get<2>(asked.last()), int(PrintAllPages));
        QCOMPARE(PdfPages(paper), 3);
        QVERIFY(dialogs.shown.isEmpty());
        SetUpStandInPrinter(ProgramPrinter());
    }

    void pageImagesAndExport() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        BillFile = folder.path(QStringLiteral("Prova"));
        LinesEngine engine;
        engine.compose(2);
        TForm16 form(engine);
        form.ScrollBar1->setValue(2);

        dialogs.saveFiles << folder.path(QStringLiteral("pag2.png"));
        form.SaveColourItem->trigger();
        QCOMPARE(dialogs.fileRequests.last().fileName, QStringLiteral("Prova_Cmet_2.bmp"));
        const QImage saved(folder.path(QStringLiteral("pag2.bmp")));
        QCOMPARE(saved.size(), form.pageImage().size());
        QVERIFY(!QFile::exists(folder.path(QStringLiteral("pag2.png"))));
        dialogs.saveFiles << folder.path(QStringLiteral("mono"));
        form.SaveMonoItem->trigger();
        QCOMPARE(QImage(folder.path(QStringLiteral("mono.bmp"))).depth(), 1);

        // The composed table goes to the export window.
        bool shown = false;
        QTimer::singleShot(0, [&] {
            shown = QApplication::activeModalWidget() == FormExpoSt;
            if (FormExpoSt) FormExpoSt->reject();
        });
        form.ExportButton->trigger();
        QVERIFY(shown);
        QCOMPARE(ExportTable.rowCount(), int(engine.BillLines.size()) + 1);
        QCOMPARE(ExportTable.cell(0, 0), QStringLiteral("N."));
        QCOMPARE(ExportTable.cell(0, 2), QStringLiteral("L  A  V  O  R  I"));
        QCOMPARE(ExportTable.cell(1, 2), QStringLiteral("Riga 1"));
        QCOMPARE(ExportTable.cell(1, 1), QStringLiteral("A.1"));
    }

    // The run: kind 0 of a fixture bill through the engine's entry, page forward,
    // zoom, "Crea Pdf di tutto"; the PDF read back; the page shown equal to the page bitmap.
    void kind0ThroughTheEntry() {
        if (!HavePoppler()) QSKIP("poppler-utils are not installed");
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        Settings.AllJobsInWorkingFolder = false;
        BillFile.clear();
        RunEstimatePrint(true);  // no bill: nothing
        QVERIFY(dialogs.shown.isEmpty());

        RowList rows;
        for (int i = 0; i < 12; ++i)
            for (const RowNode& row : FixtureBillRows()) rows.push_back(row);
        SetCurrentBill(WriteFixtureJob(folder.path(QStringLiteral("job")), rows));
        PrintDocumentKind = 0;
        SetDefaultPrintLayout();
        PrintLayout.PrintWorkNotes = false;
        SavePrintLayout(LayoutTarget::L);
        BillPrintCover = false;

        const QString pdf = folder.path(QStringLiteral("computo.pdf"));
        dialogs.saveFiles << pdf;
        int pages = 0;
        bool sameAsBitmap = false;
        bool beeped = false;
        QString label;
        QString lastLine;
        QTimer::singleShot(0, [&] {
            auto* form = qobject_cast<TForm16*>(QApplication::activeModalWidget());
            if (!form) return;
            pages = PrintPageCount;
            form->ScrollBar1->setValue(2);
            label = form->Label1->text();
            // Zoom to the limit and back: the page is drawn again each time.
            for (int i = 0; i < 8; ++i) form->ZoomInButton->trigger();
            beeped = dialogs.beeps == 1 && !form->ZoomInButton->isEnabled();
            form->NormalButton->trigger();
            // A second composition of the same document, its page 2 on the bitmap surface.
            EstimatePrintEngine other;
            if (ComposeBillDocument(other, 0)) {
                other.DrawPage(2);
                sameAsBitmap = form->pageImage() == other.Device.PageBitmap().image();
            }
            form->PdfAllButton->trigger();
            const auto lines = other.BillLines.page(PrintPageCount);
            for (const RigaStCmet& line : lines)
                if (line.Tipo == LinePageEnd && NotBlank(line.Scol[8])) lastLine = line.Scol[8];
            form->ExitButton->trigger();
        });
        RunEstimatePrint(true);
        QVERIFY(pages >= 2);
        QCOMPARE(label, QStringLiteral("2/%1").arg(pages));
        QVERIFY(beeped);
        QVERIFY(sameAsBitmap);
        QCOMPARE(dialogs.messages(), QStringList{QStringLiteral("File ") + pdf + QStringLiteral(" creato")});
        QCOMPARE(PdfPages(pdf), pages);
        const QString first = PdfPageText(pdf, 1);
        QVERIFY2(first.contains(QStringLiteral("Computo Metrico Estimativo")), qPrintable(first.left(300)));
        QVERIFY(!lastLine.isEmpty());
        QVERIFY2(PdfPageText(pdf, pages).contains(lastLine), qPrintable(lastLine));
        QVERIFY(!BillPrintCover);  // "Copertina" kept while covers are hidden
        QVERIFY(BillRows.empty());
    }
};

QUIB_TEST_MAIN(TestBillPreview)
#include "tst_bill_preview.moc"
