#include "core/line_file.h"
#include "core/lookups.h"
#include "core/paths.h"
#include "core/settings.h"
#include "estimating/chart_data.h"
#include "estimating/ui/chart_window.h"
#include "printing/ui/program_printer.h"
#include "support/file_bytes.h"
#include "support/pdf_tools.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QAbstractBarSeries>
#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QFileInfo>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPieSeries>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTest>
#include <QRegularExpression>
#include <QTimer>

using namespace quib;
using namespace quib::test;

namespace {

void WriteChartFile(const QString& title, const QList<QPair<QString, QString>>& pairs) {
    QStringList lines{title};
    for (const auto& [label, value] : pairs) lines << label << value;
    QVERIFY(WriteFileBytes(ChartDataPath(), JoinLines(lines)));
}

QList<QBarSet*> BarSets(QChart* chart) {
    QList<QBarSet*> sets;
    for (QAbstractSeries* series : chart->series())
        if (auto* bars = qobject_cast<QAbstractBarSeries*>(series)) sets += bars->barSets();
    return sets;
}

// The colours of the chart cycle from entry `first` on.
QList<QColor> CycleFrom(int first, int count) {
    const int kept = ChartColorCounter;
    ChartColorCounter = first - 1;
    QList<QColor> colours;
    for (int i = 0; i < count; ++i) colours << NextChartColor();
    ChartColorCounter = kept;
    return colours;
}

// The labels of a weekly summary's line chart: its leading "0", then a Monday a week from n.
QStringList WeekLabels(int weeks) {
    QStringList labels{QStringLiteral("0")};
    QDate monday(2024, 3, 4);
    for (int i = 0; i < weeks; ++i, monday = monday.addDays(7)) labels << monday.toString(QStringLiteral("dd/MM/yyyy"));
    return labels;
}

// The texts the chart shows as text items, where they stand in the scene.
QList<QPair<QString, QRectF>> ShownTexts(TChartWindow& w) {
    QList<QPair<QString, QRectF>> texts;
    for (QGraphicsItem* item : w.View->scene()->items())
        if (auto* text = dynamic_cast<QGraphicsTextItem*>(item); text && text->isVisible())
            texts.append({text->toPlainText(), text->sceneBoundingRect()});
    return texts;
}

}  // namespace

class TestChartWindows : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TempProgramFolder> folder_;

private slots:
    void init() { folder_ = std::make_unique<TempProgramFolder>(); }
    void cleanup() {
        SetChartPrinterChooser({});
        SetChartWindowOpener({});
        folder_.reset();
    }

    // A series with a negative value draws every bar as a plain rectangle; without one, as
    // gradient bars. One set per bar, each bar its own colour.
    void negativeValuesMakePlainBars_data() {
        QTest::addColumn<QString>("second");
        QTest::addColumn<Qt::BrushStyle>("style");
        QTest::newRow("all positive") << "250,00" << Qt::LinearGradientPattern;
        QTest::newRow("one negative") << "-250,00" << Qt::SolidPattern;
    }
    void negativeValuesMakePlainBars() {
        QFETCH(QString, second);
        QFETCH(Qt::BrushStyle, style);
        WriteChartFile(QStringLiteral("Riepilogo Categorie - ../Lavoro"),
                       {{"Scavi", "1.000,00"}, {"Murature", second}, {"Tetti", "75,00"}});
        TFormGbar w;
        w.LoadChartData();
        QCOMPARE(w.windowTitle(), QStringLiteral("Grafico a barre"));
        QCOMPARE(w.chartTitle(), QStringLiteral("Riepilogo Categorie - ../Lavoro"));
        const QList<QBarSet*> sets = BarSets(w.Chart);
        QCOMPARE(sets.size(), 3);
        QCOMPARE(sets.at(1)->label(), QStringLiteral("Murature"));
        QCOMPARE(sets.at(1)->at(1), second.startsWith('-') ? -250.0 : 250.0);
        QCOMPARE(sets.at(1)->at(0), 0.0);
        for (QBarSet* set : sets) QCOMPARE(set->brush().style(), style);
        // The horizontal bars stay gradient whatever the values.
        TFormGorz h;
        h.LoadChartData();
        for (QBarSet* set : BarSets(h.Chart)) QCOMPARE(set->brush().style(), Qt::LinearGradientPattern);
    }

    // "Colori" off: every point red; on again: the next colours of the cycle, not those of the
    // first drawing.
    void coloursFollowTheCycle() {
        WriteChartFile(QStringLiteral("T"), {{"A", "1"}, {"B", "2"}, {"C", "3"}});
        ChartColorCounter = 0;
        TFormGbar w;
        w.LoadChartData();
        QCOMPARE(w.pointColours(), CycleFrom(1, 3));
        QCOMPARE(w.pointColours().first(), QColor(0, 255, 0));
        w.ColoursBox->setChecked(false);
        QCOMPARE(w.pointColours(), (QList<QColor>{Qt::red, Qt::red, Qt::red}));
        const QBarSet* first = BarSets(w.Chart).first();
        QCOMPARE(first->brush().gradient()->stops().at(1).second, QColor(Qt::red));
        w.ColoursBox->setChecked(true);
        QCOMPARE(w.pointColours(), CycleFrom(4, 3));
        // The pie takes them from where the cycle stands.
        TFormGcir pie;
        pie.LoadChartData();
        QCOMPARE(pie.pointColours(), CycleFrom(7, 3));
    }

    // The marks: hidden with "Etichette", and each kind's text.
    void marks() {
        WriteChartFile(QStringLiteral("T"), {{"Scavi", "750"}, {"Murature", "250"}});
        TFormGbar w;
        w.LoadChartData();
        QVERIFY(!w.MarksBox->isChecked());
        QVERIFY(w.markTexts().isEmpty());
        QVERIFY(!w.TitlePercentMark->isVisibleTo(&w));
        w.MarksBox->setChecked(true);
        QVERIFY(w.TitlePercentMark->isVisibleTo(&w));
        QCOMPARE(w.markTexts(), (QStringList{"Scavi 75%", "Murature 25%"}));
        w.ValueMark->click();
        QCOMPARE(w.markTexts(), (QStringList{"750", "250"}));
        w.PercentMark->click();
        QCOMPARE(w.markTexts(), (QStringList{"75%", "25%"}));
        // The pie opens with its marks shown; its legend names the points.
        TFormGcir pie;
        pie.LoadChartData();
        QCOMPARE(pie.markTexts(), (QStringList{"Scavi 75%", "Murature 25%"}));
        pie.LegendBox->setChecked(true);
        QVERIFY(pie.Chart->legend()->isVisible());
        QCOMPARE(pie.Chart->legend()->markers().first()->label(), QStringLiteral("Scavi"));
        // The others have no "tit.%".
        TFormGlin line;
        QVERIFY(!line.TitlePercentMark->isVisibleTo(&line));
    }

    // Eleven analyses in a multi-series window: the eleventh replaces the first.
    void eleventhLoadReplacesTheFirst() {
        ScriptedDialogs dialogs;
        TFormGtot w;
        w.ClearMultiSeries();
        for (int k = 1; k <= 11; ++k) {
            WriteChartFile(QStringLiteral("Analisi %1").arg(k), {{"Gen", QString::number(k)}, {"Feb", "-1"}});
            if (k == 1) {
                w.LoadMultiChartData(true, 0);
            } else {
                // "Aggiungi" with a ".das" copy of it.
                const QString copy = folder_->path(QStringLiteral("a%1.das").arg(k));
                QVERIFY(CopyTextFile(ChartDataPath(), copy));
                dialogs.openFiles.enqueue(copy);
                w.AddButton->click();
            }
        }
        QCOMPARE(dialogs.fileRequests.last().title, QStringLiteral("Dati Analisi da confrontare"));
        QCOMPARE(w.multiSeries().Index, 0);
        QCOMPARE(w.chartTitle(), QStringLiteral("Analisi 1"));
        const QList<QBarSet*> sets = BarSets(w.Chart);
        QCOMPARE(sets.size(), MultiChartSeriesCount);
        QCOMPARE(sets.at(0)->label(), QStringLiteral("Analisi 11"));
        QCOMPARE(sets.at(0)->at(0), 11.0);
        QCOMPARE(sets.at(1)->label(), QStringLiteral("Analisi 2"));
        QCOMPARE(sets.at(0)->brush().style(), Qt::SolidPattern);  // "Feb" is negative
        // "Azzera": every series "-", the title stays.
        w.ClearButton->click();
        QCOMPARE(BarSets(w.Chart).at(0)->label(), QStringLiteral("-"));
        QCOMPARE(w.chartTitle(), QStringLiteral("Analisi 1"));
    }

    // The multi-line window: 12 points per series over 30 pairs makes three series, the third
    // filled up; "3D" sets the line width.
    void multiLineSeries() {
        QList<QPair<QString, QString>> pairs;
        for (int i = 1; i <= 30; ++i)
            pairs << qMakePair(QStringLiteral("M%1.Cantiere %2").arg((i - 1) % 12 + 1).arg((i - 1) / 12 + 1),
                               QString::number(i));
        WriteChartFile(QStringLiteral("Costi"), pairs);
        TFormGtli w;
        w.ClearMultiSeries();
        w.LoadMultiChartData(true, 12);
        QList<QLineSeries*> lines;
        for (QAbstractSeries* s : w.Chart->series())
            if (auto* line = qobject_cast<QLineSeries*>(s)) lines << line;
        QCOMPARE(lines.size(), MultiChartSeriesCount);
        QCOMPARE(lines.at(2)->name(), QStringLiteral("Cantiere 3"));
        QCOMPARE(lines.at(2)->count(), 12);
        QCOMPARE(lines.at(2)->at(11), QPointF(11, 0));
        QCOMPARE(lines.at(0)->pen().width(), 1);
        w.ThreeDBox->setChecked(false);
        for (QAbstractSeries* s : w.Chart->series())
            if (auto* line = qobject_cast<QLineSeries*>(s)) QCOMPARE(line->pen().width(), 3);
    }

    // Each window opens on a fixture through the program's opener, shows its caption, controls
    // and title, and prints on one landscape page.
    void eachWindowOpensAndPrints_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("className");
        QTest::addColumn<bool>("marks");
        // The print dialog turns the sheet to portrait: the chart prints so.
        QTest::addColumn<bool>("turned");
        // A printer that reports no margins of its own: the sheet still keeps 10 mm clear.
        QTest::addColumn<bool>("noMargins");
        QTest::newRow("barre") << int(ChartKind::Bar) << "Grafico a barre" << "quib::TFormGbar" << false << false << false;
        QTest::newRow("circolare") << int(ChartKind::Pie) << "Grafico circolare" << "quib::TFormGcir" << true << false << false;
        QTest::newRow("barre costi") << int(ChartKind::CostBar) << "Grafico a barre" << "quib::TFormGbarCostiC"
                                     << false << false << false;
        QTest::newRow("circolare costi")
            << int(ChartKind::CostPie) << "Grafico circolare" << "quib::TFormGcirCostiC" << true << false << false;
        QTest::newRow("lineare") << int(ChartKind::Line) << "Grafico Lineare" << "quib::TFormGlin" << false << false << false;
        QTest::newRow("orizzontale") << int(ChartKind::HorizontalBar) << "Grafico orizzontale" << "quib::TFormGorz"
                                     << true << false << false;
        QTest::newRow("volumetrico") << int(ChartKind::Area) << "Grafico Volumetrico" << "quib::TFormGvol" << false << false << false;
        QTest::newRow("punti") << int(ChartKind::Point) << "Grafico a Punti" << "quib::TFormGpun" << false << false << false;
        QTest::newRow("multi barre") << int(ChartKind::MultiBar) << "Grafico multi barre" << "quib::TFormGtot"
                                     << false << false << false;
        QTest::newRow("multi linee") << int(ChartKind::MultiLine) << "Grafico multi barre" << "quib::TFormGtli"
                                     << false << false << false;
        QTest::newRow("barre, verticale") << int(ChartKind::Bar) << "Grafico a barre" << "quib::TFormGbar" << false
                                          << true << false;
        QTest::newRow("multi linee, verticale") << int(ChartKind::MultiLine) << "Grafico multi barre"
                                                << "quib::TFormGtli" << false << true << false;
        QTest::newRow("circolare, stampante senza margini")
            << int(ChartKind::Pie) << "Grafico circolare" << "quib::TFormGcir" << true << false << true;
    }
    void eachWindowOpensAndPrints() {
        QFETCH(int, kind);
        QFETCH(QString, caption);
        QFETCH(QString, className);
        QFETCH(bool, marks);
        QFETCH(bool, turned);
        QFETCH(bool, noMargins);
        if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty()) QSKIP("pdfinfo is missing");
        WriteChartFile(QStringLiteral("Analisi di prova"),
                       {{"Gen.Nord", "1.200"}, {"Feb.Nord", "800"}, {"Mar.Nord", "1.500"}, {"Gen.Sud", "300"}});
        InstallChartWindows();
        const QString pdf = folder_->path(QStringLiteral("grafico.pdf"));
        SetChartPrinterChooser([&](QWidget*) {
            // The dialog opens on the sheet the chart asks for; the user may turn it.
            const QPageLayout::Orientation shown = ProgramPrinter().pageLayout().orientation();
            SetUpStandInPrinter(ProgramPrinter(), pdf);
            ProgramPrinter().setPageOrientation(turned ? QPageLayout::Portrait : shown);
            if (noMargins) ProgramPrinter().setFullPage(false);
            return true;
        });
        bool seen = false;
        QTimer::singleShot(0, [&] {
            auto* w = qobject_cast<TChartWindow*>(QApplication::activeModalWidget());
            if (!w) return;
            seen = true;
            [&] {
                QCOMPARE(QString::fromLatin1(w->metaObject()->className()), className);
                QCOMPARE(w->windowTitle(), caption);
                QCOMPARE(w->chartTitle(), QStringLiteral("Analisi di prova"));
                QCOMPARE(w->MarksBox->isChecked(), marks);
                QVERIFY(w->ThreeDBox->isChecked());
                QVERIFY(!w->LegendBox->isChecked());
                QVERIFY(!w->Chart->legend()->isVisible());
                QCOMPARE(w->Chart->animationOptions(), QChart::SeriesAnimations);
                QCOMPARE(w->PrintButton->toolTip(), QStringLiteral("Stampa il grafico"));
                QCOMPARE(w->SaveButton != nullptr, !w->isMultiSeries());
                QCOMPARE(w->AddButton != nullptr, w->isMultiSeries());
                QCOMPARE(w->ColoursBox != nullptr, !w->isMultiSeries());
                QVERIFY(!w->Chart->series().isEmpty());
                QTest::mouseClick(w->PrintButton, Qt::LeftButton);
                QCOMPARE(w->Chart->animationOptions(), QChart::SeriesAnimations);
            }();
            w->close();
        });
        OpenChartWindow(ChartKind(kind), kind == int(ChartKind::MultiBar) || kind == int(ChartKind::MultiLine) ? 3 : 0);
        QVERIFY(seen);
        QVERIFY(QFileInfo::exists(pdf));
        const QString info = RunTool(QStringLiteral("pdfinfo"), {pdf});
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))), qPrintable(info));
        // Landscape A4, 842 x 595 points, unless the dialog turned it.
        const QString sheet = turned ? QStringLiteral("Page size:\\s+595(\\.[0-9]+)? x 84[12](\\.[0-9]+)? ")
                                     : QStringLiteral("Page size:\\s+84[12](\\.[0-9]+)? x 595(\\.[0-9]+)? ");
        QVERIFY2(info.contains(QRegularExpression(sheet)), qPrintable(info));
        // The page is the chart's: its title reads back from the PDF.
        const QString text = RunTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        QVERIFY2(text.contains(QStringLiteral("Analisi di prova")), qPrintable(text));
        if (noMargins) {
            // Nothing drawn within 10 mm (28,3 points) of an edge.
            const QImage page = PdfPageImage(pdf);
            QVERIFY(!page.isNull());
            const QString ink = InkNearTheEdges(page, 27);
            QVERIFY2(ink.isEmpty(), qPrintable(ink));
        }
        // The program's printer keeps its own orientation.
        QCOMPARE(ProgramPrinter().pageLayout().orientation(), QPageLayout::Portrait);
    }

    // The labels along the bottom are shown whole, on screen and on paper: level while they
    // fit, turned when they do not, and every few of them alone when even turned they would
    // crowd; never cut to "0…", never on top of one another.
    void categoryLabelsShownWhole_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("angle");
        QTest::addColumn<int>("fewestShown");
        QTest::newRow("19 weeks, line") << int(ChartKind::Line) << WeekLabels(19) << 820 << -90 << 20;
        QTest::newRow("19 weeks, area") << int(ChartKind::Area) << WeekLabels(19) << 820 << -90 << 20;
        QTest::newRow("19 weeks, bars") << int(ChartKind::CostBar) << WeekLabels(19).mid(1) << 820 << -90 << 19;
        QTest::newRow("80 weeks, narrow window") << int(ChartKind::Point) << WeekLabels(80) << 500 << -90 << 12;
        QTest::newRow("months stay level") << int(ChartKind::Line)
                                           << QStringList{"0", "Mar 24", "Apr 24", "Mag 24", "Giu 24"} << 820 << 0 << 5;
    }
    void categoryLabelsShownWhole() {
        QFETCH(int, kind);
        QFETCH(QStringList, labels);
        QFETCH(int, width);
        QFETCH(int, angle);
        QFETCH(int, fewestShown);
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) QSKIP("pdftotext is missing");
        QList<QPair<QString, QString>> pairs;
        for (qsizetype i = 0; i < labels.size(); ++i) pairs.append({labels.at(i), QString::number(i * 250)});
        WriteChartFile(QStringLiteral("Cronoprogramma Settimanale - Lavoro"), pairs);
        TChartWindow w(ChartDesign(ChartKind(kind)));
        w.resize(width, 580);
        w.LoadChartData();
        w.Chart->setAnimationOptions(QChart::NoAnimation);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        const auto* axis = qobject_cast<QBarCategoryAxis*>(w.Chart->axes(Qt::Horizontal).value(0));
        QVERIFY(axis);
        QCOMPARE(axis->labelsAngle(), angle);
        // Every label shown is a point's label, whole, and clear of the others.
        QStringList shown;
        QList<QRectF> places;
        for (const auto& [text, place] : ShownTexts(w)) {
            QVERIFY2(!text.contains(QStringLiteral("...")) && !text.contains(QChar(0x2026)), qPrintable(text));
            const QString label = text.trimmed().remove(QChar(0x200B));
            if (!labels.contains(label) || label == QLatin1String("0")) continue;
            QVERIFY2(w.View->rect().contains(w.View->mapFromScene(place).boundingRect()), qPrintable(label));
            for (const QRectF& other : std::as_const(places)) QVERIFY2(!place.intersects(other), qPrintable(label));
            shown << label;
            places << place;
        }
        QVERIFY2(shown.size() + 1 >= fewestShown, qPrintable(shown.join(QLatin1Char(' '))));
        // On paper the same labels, whole.
        const QString pdf = folder_->path(QStringLiteral("grafico.pdf"));
        SetUpStandInPrinter(ProgramPrinter(), pdf);
        QVERIFY(w.PrintChart(ProgramPrinter()));
        const auto* printed = qobject_cast<QBarCategoryAxis*>(w.Chart->axes(Qt::Horizontal).value(0));
        QVERIFY(printed);
        QCOMPARE(printed->labelsAngle(), angle);
        const QString text = RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), pdf, QStringLiteral("-")});
        for (const QString& label : std::as_const(shown)) QVERIFY2(text.contains(label), qPrintable(label + '\n' + text));
    }

    // "Salva" and "Apri" of a single-series window: the data kept in a ".das" and read again.
    void saveAndOpenFromTheWindow() {
        ScriptedDialogs dialogs;
        Settings.WorkingFolderMode = 2;  // the dialogs start in their caller's folder
        WriteChartFile(QStringLiteral("Prima"), {{"A", "1"}});
        TFormGbar w;
        w.LoadChartData();
        dialogs.saveFiles.enqueue(folder_->path(QStringLiteral("copia")));
        w.SaveButton->click();
        QVERIFY(QFileInfo::exists(folder_->path(QStringLiteral("copia.das"))));
        QCOMPARE(dialogs.fileRequests.first().startFolder, ProgramFolder);
        WriteChartFile(QStringLiteral("Seconda"), {{"B", "2"}, {"C", "3"}});
        dialogs.openFiles.enqueue(folder_->path(QStringLiteral("copia.das")));
        w.OpenButton->click();
        QCOMPARE(w.chartTitle(), QStringLiteral("Prima"));
        QCOMPARE(w.series().Points.size(), 1);
        QVERIFY(dialogs.messages().isEmpty());
    }

    // No file: an empty chart with the title of the window's design, nothing reported.
    void missingFileGivesAnEmptyChart() {
        ScriptedDialogs dialogs;
        TFormGpun w;
        w.LoadChartData();
        QCOMPARE(w.chartTitle(), QStringLiteral("Grafico a Punti"));
        QVERIFY(w.series().Points.isEmpty());
        QVERIFY(dialogs.messages().isEmpty());
    }
};

QUIB_TEST_MAIN(TestChartWindows)
#include "tst_chart_windows.moc"
