// The text report's windows driven as a user would: the report shown in its editor, the
// parameter dialog that rebuilds it, closing a changed text, saving as rich text and as plain
// text, the paged preview and a printed PDF read back.
#include "core/codepage.h"
#include "core/last_session.h"
#include "core/paths.h"
#include "core/rtf_reader.h"
#include "printing/grid_print_service.h"
#include "printing/ui/text_report_window.h"
#include "support/dialog_checks.h"
#include "support/pdf_tools.h"
#include "support/file_bytes.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHash>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>

#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <vector>

using namespace quib;
using namespace quib::test;

namespace {

TextGrid ReportTable(const QList<QStringList>& rows) {
    int columns = 0;
    for (const QStringList& row : rows) columns = std::max(columns, int(row.size()));
    TextGrid grid(int(rows.size()), columns);
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c) grid.setCell(r, c, rows[r][c]);
    return grid;
}

int PdfPageCount(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdf});
    p.waitForFinished(30000);
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split('\n'))
        if (line.startsWith(QStringLiteral("Pages:"))) return line.mid(6).trimmed().toInt();
    return 0;
}

// How many times each of the lines "riga 1 del rapporto" to "riga <count> del rapporto"
// stands in a text.
QList<int> TimesEachLine(const QString& text, int count) {
    QList<int> times(count, 0);
    const QRegularExpression line(QStringLiteral("\\briga (\\d+) del rapporto\\b"));
    for (const QRegularExpressionMatch& m : line.globalMatch(text)) {
        const int n = m.captured(1).toInt();
        if (n >= 1 && n <= count) ++times[n - 1];
    }
    return times;
}

// A document printed through the program's text print to an A4 PDF; its page count.
int PrintToA4Pdf(const QTextDocument& document, const QString& pdf) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    printer.setPageSize(QPageSize(QPageSize::A4));
    return PrintTextDocumentPages(document, printer, false);
}

}  // namespace

class TestTextReportWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<TempProgramFolder> folder_;

private slots:
    void init() {
        folder_ = std::make_unique<TempProgramFolder>();
        CreateFormAnteprimaSt(nullptr);
        TextReport.MinimiseWidth = true;
    }
    void cleanup() {
        DestroyFormAnteprimaSt();
        folder_.reset();
    }

    // The report in its editor; "Parametri" with a column unticked builds it again.
    void parametersRebuildTheReport() {
        const TextGrid grid = ReportTable({{"Codice", "Descrizione", "Prezzo"}, {"A.1", "Scavo", "12,50"}});
        QStringList firstText, secondText;
        bool sawParameters = false;
        WhenModal<TFormAnteprimaSt>([&](TFormAnteprimaSt* w) {
            QCOMPARE(w->windowTitle(), QStringLiteral("Anteprima di stampa - "));
            QVERIFY(w->ParametersButton->isVisible());
            QVERIFY(!w->SaveButton->isVisible());
            QCOMPARE(w->Editor->document()->defaultFont().family(), QStringLiteral("Courier New"));
            QCOMPARE(w->Editor->document()->defaultFont().pointSize(), 9);
            QVERIFY(!w->Editor->document()->isModified());
            QCOMPARE(w->FitLabel->text(), QStringLiteral("Larghezza stampa car. 26 / 100"));
            firstText = w->Editor->toPlainText().split('\n');
            WhenModal<TFormAnStParametri>([&](TFormAnStParametri* p) {
                sawParameters = true;
                QCOMPARE(p->windowTitle(), QStringLiteral("Parametri di Stampa"));
                QCOMPARE(p->ColumnList->count(), 3);
                QVERIFY(p->RendererGroup->isVisibleTo(p));
                QCOMPARE(p->SheetWidthEdit->value(), 210);
                QVERIFY(p->WrapLinesEdit->isVisibleTo(p));
                p->ColumnList->item(1)->setCheckState(Qt::Unchecked);
                p->ColumnRulesBox->setChecked(true);
                QTest::mouseClick(p->OkButton, Qt::LeftButton);
                WhenModal<TFormAnteprimaSt>([&](TFormAnteprimaSt* again) {
                    secondText = again->Editor->toPlainText().split('\n');
                    QTest::mouseClick(again->ExitButton, Qt::LeftButton);
                });
            });
            QTest::mouseClick(w->ParametersButton, Qt::LeftButton);
        });
        QString flags;
        ReportRendererChoices = QStringLiteral("NNN");
        PrintGrid(grid, 3, 0, 2, 0, 1, 0, {0, 1}, flags, "Elenco", "", "Totale 12,50");
        QVERIFY(sawParameters);
        QCOMPARE(firstText.mid(0, 2), (QStringList{" Elenco", " "}));
        QCOMPARE(firstText.at(3), QStringLiteral("  Codice Descrizione Prezzo "));
        QCOMPARE(firstText.at(5), QStringLiteral("  A.1    Scavo        12,50 "));
        QCOMPARE(firstText.mid(firstText.size() - 2), (QStringList{" ", "  Totale 12,50"}));
        QCOMPARE(flags, QStringLiteral("SNS"));
        QVERIFY(TextReport.VerticalRule);
        QCOMPARE(secondText.at(3), QStringLiteral(" |Codice|Prezzo|"));
        QCOMPARE(secondText.at(5), QStringLiteral(" |A.1   | 12,50|"));
        // The editor is emptied when the window closes.
        QVERIFY(FormAnteprimaSt->Editor->toPlainText().isEmpty());
    }

    // A changed text asks before closing: "&Annulla" keeps the window, "&No" closes it.
    void closingAChangedText() {
        ScriptedDialogs dialogs;
        dialogs.answers << AnswerCancel << AnswerNo;
        bool stillOpen = false;
        WhenModal<TFormAnteprimaSt>([&](TFormAnteprimaSt* w) {
            QVERIFY(!w->ParametersButton->isVisible());  // a finished text
            w->Editor->moveCursor(QTextCursor::End);
            QTest::keyClicks(w->Editor, "x");
            QTest::mouseClick(w->ExitButton, Qt::LeftButton);
            stillOpen = w->isVisible();
            QTest::mouseClick(w->ExitButton, Qt::LeftButton);
        });
        BeginTextReport();
        AddTextReportLine("Listino");
        ShowFinishedTextReport();
        QVERIFY(stillOpen);
        QCOMPARE(dialogs.messages(), (QStringList{"Salvare le modifiche SenzaNome?", "Salvare le modifiche SenzaNome?"}));
        QVERIFY(!FormAnteprimaSt->isVisible());
    }

    // A new report is saved through "Salva con nome"; rich text or, by extension, plain text.
    void savingANewReport() {
        ScriptedDialogs dialogs;
        const QString rtf = folder_->path("rapporto");
        const QString txt = folder_->path("rapporto.txt");
        dialogs.saveFiles << rtf << txt;
        TFormAnteprimaSt& w = *FormAnteprimaSt;
        BeginTextReport();
        AddTextReportLine(QString::fromUtf8("Unità  12,50 €"));
        w.loadReportLines();
        QVERIFY(w.save());
        QCOMPARE(dialogs.fileRequests.size(), 1);
        QCOMPARE(dialogs.fileRequests[0].fileName, QStringLiteral("SenzaNome"));
        QCOMPARE(dialogs.fileRequests[0].filter, QString::fromLatin1(TextReportFilter));
        QCOMPARE(w.windowTitle(), QStringLiteral("Anteprima di stampa - rapporto"));
        RtfDocument read;
        QVERIFY(ReadRtfFile(rtf + ".rtf", read));
        QCOMPARE(read.plainText(), QString::fromUtf8("  Unità  12,50 €"));
        QCOMPARE(read.paragraphs[0].runs[0].font, QStringLiteral("Courier New"));
        QCOMPARE(read.paragraphs[0].runs[0].halfPoints, 18);

        QVERIFY(w.saveAs());
        QFile file(txt);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), codepage::encode(QString::fromUtf8("  Unità  12,50 €\r\n")));

        // A name typed without extension that, with "rtf" added, names an existing file: the
        // user is asked first.
        const QByteArray before = ReadFileBytes(rtf + ".rtf");
        dialogs.clear();
        dialogs.saveFiles << rtf;
        dialogs.answers << AnswerNo;
        QVERIFY(!w.saveAs());
        QCOMPARE(dialogs.messages(), QStringList{"Confermi riscrittura " + rtf + ".rtf"});
        QCOMPARE(ReadFileBytes(rtf + ".rtf"), before);

        // Opening reads it back unmodified.
        dialogs.openFiles << rtf;
        w.openFile();
        QCOMPARE(w.Editor->toPlainText(), QString::fromUtf8("  Unità  12,50 €"));
        QVERIFY(!w.Editor->document()->isModified());
    }

    // Another copy of the program saved the text after this one did: "Salva" asks, and "No"
    // leaves the file as the other saved it.
    void saveOverATextAnotherCopyChanged() {
        ScriptedDialogs dialogs;
        const QString rtf = folder_->path("rapporto");
        dialogs.saveFiles << rtf;
        TFormAnteprimaSt& w = *FormAnteprimaSt;
        BeginTextReport();
        AddTextReportLine(QStringLiteral("Prima riga"));
        w.loadReportLines();
        QVERIFY(w.save());
        QVERIFY(dialogs.messages().isEmpty());
        const QByteArray others = ReadFileBytes(rtf + ".rtf").replace("Prima", "Altra");
        QVERIFY(WriteFileBytes(rtf + ".rtf", others));
        dialogs.clear();
        dialogs.answers << AnswerNo;
        QVERIFY(!w.save());
        QCOMPARE(dialogs.messages(),
                 QStringList{
                     QStringLiteral("Il testo «rapporto.rtf» è stato modificato da un altro programma dopo "
                                    "l'apertura. Sovrascriverlo?")});
        QCOMPARE(ReadFileBytes(rtf + ".rtf"), others);
    }

    // The paged preview of a long report, and the report printed to a PDF.
    void previewAndPdf() {
        BeginTextReport();
        for (int i = 1; i <= 150; ++i) AddTextReportLine(QStringLiteral("riga %1 del rapporto").arg(i));
        FormAnteprimaSt->loadReportLines();
        QVERIFY(FormAnteprimaSt->saveFile(DataFilePath("Anteprima.rtf")));
        {
            TFormAnteprimaSt3 preview(DataFilePath("Anteprima.rtf"));
            preview.show();
            QCOMPARE(preview.windowTitle(), QStringLiteral("Anteprima di stampa - Anteprima.rtf"));
            QTRY_VERIFY(preview.pageCount() >= 2);
            QCOMPARE(preview.PageLabel->text(), QStringLiteral("Pag. %1").arg(preview.pageCount()));
            QCOMPARE(preview.ScaleMode->currentText(), QStringLiteral("Larghezza"));
            QVERIFY(!preview.ZoomEdit->isVisible());
            preview.ScaleMode->setCurrentIndex(2);
            QVERIFY(preview.ZoomEdit->isVisible());
        }

        const QString pdf = folder_->path("rapporto.pdf");
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        printer.setPageSize(QPageSize(QPageSize::A4));
        FormAnteprimaSt->printTo(printer);
        const int pages = PdfPageCount(pdf);
        QVERIFY2(pages >= 2, qPrintable(QString::number(pages)));
        const QString text = PdfText(pdf);
        // Each line once, at every page break too: the text read back is the text printed.
        QCOMPARE(TimesEachLine(text, 150), QList<int>(150, 1));
    }

    // A printed document draws each line on one page only: a line that starts just where a
    // page ends (text without margins lays out so) stands once in the PDF's text, not twice.
    void pageBreaksDrawEachLineOnce_data() {
        QTest::addColumn<int>("size");
        QTest::addColumn<double>("margin");
        for (int size : {8, 10, 14})
            for (double margin : {0.0, 6.0})
                QTest::addRow("%d pt, margin %g", size, margin) << size << margin;
    }
    void pageBreaksDrawEachLineOnce() {
        QFETCH(int, size);
        QFETCH(double, margin);
        if (!HavePoppler()) QSKIP("poppler-utils are not installed");
        QTextDocument document;
        document.setDocumentMargin(margin);
        QFont font(QStringLiteral("Courier New"));
        font.setPointSize(size);
        document.setDefaultFont(font);
        QStringList lines;
        for (int i = 1; i <= 200; ++i) lines << QStringLiteral("riga %1 del rapporto").arg(i);
        document.setPlainText(lines.join(QLatin1Char('\n')));
        const QByteArray keep = qgetenv("QUIB_KEEP_PAGES");
        const QString pdf = keep.isEmpty() ? folder_->path("pagine.pdf")
                                           : QString::fromLocal8Bit(keep) + QStringLiteral("/pagine_%1_%2.pdf").arg(size).arg(margin);
        const int pages = PrintToA4Pdf(document, pdf);
        QVERIFY(pages >= 2);
        QCOMPARE(PdfPageCount(pdf), pages);
        QCOMPARE(TimesEachLine(PdfText(pdf), 200), QList<int>(200, 1));
    }

    // A long document of many sizes, paragraphs of one to many lines and spacing between
    // them: every word, each on the line the layout gave it, stands once in the PDF's text.
    void mixedSizesPrintEachLineOnce() {
        if (!HavePoppler()) QSKIP("poppler-utils are not installed");
        QTextDocument document;
        QTextCursor cursor(&document);
        const QList<int> sizes{6, 9, 11, 14, 18, 24, 36};
        QStringList words;
        for (int p = 1; p <= 160; ++p) {
            QTextBlockFormat block;
            block.setTopMargin(p % 3 * 4);
            block.setBottomMargin(p % 5 * 3);
            QTextCharFormat chars;
            chars.setFontPointSize(sizes[p % sizes.size()]);
            if (p > 1) cursor.insertBlock(block, chars);
            else cursor.setBlockFormat(block);
            QStringList paragraph;
            for (int w = 1; w <= 1 + p * 7 % 23; ++w) paragraph << QStringLiteral("p%1w%2").arg(p).arg(w);
            cursor.insertText(paragraph.join(QLatin1Char(' ')), chars);
            words << paragraph;
        }
        const QString pdf = folder_->path("misti.pdf");
        const int pages = PrintToA4Pdf(document, pdf);
        QVERIFY(pages >= 5);
        QCOMPARE(PdfPageCount(pdf), pages);
        QHash<QString, int> times;
        const QRegularExpression word(QStringLiteral("\\bp\\d+w\\d+\\b"));
        for (const QRegularExpressionMatch& m : word.globalMatch(PdfText(pdf))) ++times[m.captured()];
        QStringList wrong;
        for (const QString& w : words)
            if (times.value(w) != 1) wrong << QStringLiteral("%1 x%2").arg(w).arg(times.value(w));
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char(' '))));

        // A paragraph's lines on one page evenly spaced: no gap where no page ends.
        const QString boxes = RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
        const QRegularExpression box(QStringLiteral("<page |<word xMin=\"[\\d.]+\" yMin=\"([\\d.-]+)\"[^>]*>p(\\d+)w\\d+<"));
        int page = 0;
        std::map<std::pair<int, int>, std::set<double>> tops;  // (page, paragraph): its lines' tops
        for (const QRegularExpressionMatch& m : box.globalMatch(boxes)) {
            if (m.captured(2).isEmpty()) {
                ++page;
                continue;
            }
            tops[{page, m.captured(2).toInt()}].insert(m.captured(1).toDouble());
        }
        for (const auto& [where, ys] : tops) {
            if (ys.size() < 3) continue;
            const std::vector<double> y(ys.begin(), ys.end());
            for (std::size_t k = 2; k < y.size(); ++k)
                QVERIFY2(std::abs((y[k] - y[k - 1]) - (y[1] - y[0])) < 0.5,
                         qPrintable(QStringLiteral("page %1, paragraph %2: lines at %3, %4, %5")
                                        .arg(where.first).arg(where.second).arg(y[0]).arg(y[k - 1]).arg(y[k])));
        }
    }

    // Two amounts side by side with blank thousands separators: the printed page still reads
    // them as two values.
    void adjacentAmountsPrintApart() {

        const TextGrid grid = ReportTable({{"Descrizione", "Netto", "Lordo"}, {"Scavo", "120 870,37", "1 234,00"}});
        BeginTextReport();
        QString flags = QStringLiteral("SSS");
        AddGridToTextReport(grid, 0, 1, 0, {0}, flags);
        FormAnteprimaSt->loadReportLines();
        const QString pdf = folder_->path("importi.pdf");
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        printer.setPageSize(QPageSize(QPageSize::A4));
        FormAnteprimaSt->printTo(printer);
        // The words of the row with their places on the page; words less than two
        // characters apart make one value.
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
        p.waitForFinished(30000);
        const QString boxes = QString::fromUtf8(p.readAllStandardOutput());
        const QRegularExpression word(
            QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\"[^>]*>([^<]*)</word>"));
        struct Word {
            double left, top, right;
            QString text;
        };
        QList<Word> words;
        for (const auto& m : word.globalMatch(boxes))
            words.append({m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(), m.captured(4)});
        const auto scavo = std::find_if(words.begin(), words.end(), [](const Word& w) { return w.text == "Scavo"; });
        QVERIFY2(scavo != words.end(), qPrintable(boxes));
        const double charWidth = (scavo->right - scavo->left) / 5;
        QStringList values;
        double lastRight = 0;
        for (const Word& w : std::as_const(words)) {
            if (std::abs(w.top - scavo->top) > 1 || w.text == "Scavo") continue;
            if (!values.isEmpty() && w.left - lastRight < 1.5 * charWidth)
                values.last() += ' ' + w.text;
            else
                values << w.text;
            lastRight = w.right;
        }
        QCOMPARE(values, (QStringList{"120 870,37", "1 234,00"}));
    }

    // A line as wide as the report's width in characters at the default font and sheet prints
    // on one line of the page, from the editor and from the paged preview of the saved file.
    void fullWidthLinesAreNotBroken() {
        const int chars = TextReportCharsPerLine(210, 9);
        BeginTextReport();
        for (int i = 1; i <= 3; ++i)
            AddTextReportLine((QStringLiteral("inizio%1").arg(i) + QStringLiteral(" .").repeated(chars))
                                  .left(chars - 4) +
                              QStringLiteral("fine"));
        FormAnteprimaSt->loadReportLines();
        QVERIFY(FormAnteprimaSt->saveFile(DataFilePath("Anteprima.rtf")));
        const auto printed = [this](const QString& name, const std::function<void(QPrinter&)>& print) {
            const QString pdf = folder_->path(name);
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            printer.setPageSize(QPageSize(QPageSize::A4));
            print(printer);
            return PdfText(pdf);
        };
        TFormAnteprimaSt3 preview(DataFilePath("Anteprima.rtf"));
        for (const QString& text :
             {printed("editor.pdf", [](QPrinter& p) { FormAnteprimaSt->printTo(p); }),
              printed("preview.pdf", [&preview](QPrinter& p) { PrintTextDocumentPages(*preview.Document, p, true); })})
            for (int i = 1; i <= 3; ++i)
                QVERIFY2(text.contains(QRegularExpression(QStringLiteral("inizio%1[ .]+fine").arg(i))), qPrintable(text));
    }
};

QUIB_TEST_MAIN(TestTextReportWindow)
#include "tst_text_report_window.moc"
