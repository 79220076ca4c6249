#pragma once
// The chart windows: the figures of "DGrafico.Tmp" drawn with Qt Charts, as bars, a pie, a
// line, horizontal bars, an area or points (one series), or as up to ten series of bars or
// lines side by side. One window class serves them all, configured by its design; each
// operation creates its window, loads the data, shows it modally and destroys it.
#include "core/ui/quib_dialog.h"
#include "estimating/chart_data.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QPointF>
#include <QRect>
#include <QStringList>

#include <functional>
#include <vector>

class QCheckBox;
class QGraphicsSimpleTextItem;
class QPrinter;
class QPushButton;
class QRadioButton;

QT_BEGIN_NAMESPACE
class QAbstractSeries;
class QChart;
class QChartView;
QT_END_NAMESPACE

namespace quib {

// What the marks beside the points show.
enum class ChartMarkKind {
    Percent,       // "%": the point's share of its series' total
    Value,         // "valore"
    Title,         // "titolo": the label
    TitlePercent,  // "tit.%": label and share
};

// What makes one chart window different from the others.
struct ChartWindowDesign {
    const char* name;     // the window's name (its placement file)
    const char* caption;  // also the chart's title while no file was read
    ChartKind kind;
    bool marksAtOpening;  // "Etichette"
    ChartMarkKind markAtOpening;
    bool programFolder;  // the ".das" dialogs start from the data folder, else the cost site's
};
const ChartWindowDesign& ChartDesign(ChartKind kind);

// How the labels of a horizontal category axis are shown so that each is whole: level when
// the widest fits its category's width; else turned upright, and every step-th of them alone
// when even turned they are wider than a category.
struct CategoryLabelFit {
    int angle = 0;
    int step = 1;
    friend bool operator==(const CategoryLabelFit&, const CategoryLabelFit&) = default;
};
CategoryLabelFit FitCategoryLabels(const QStringList& labels, const QFont& font, double axisLength);

// The text of a mark: total is the sum of the values of the point's series.
QString ChartMarkText(ChartMarkKind kind, const ChartPoint& point, double total);

class TChartWindow : public QuibDialog {
    Q_OBJECT
public:
    TChartWindow(const ChartWindowDesign& design, QWidget* parent = nullptr);
    ~TChartWindow() override;

    QChartView* View = nullptr;
    QChart* Chart = nullptr;
    QCheckBox* MarksBox = nullptr;  // "Etichette"
    QRadioButton* PercentMark = nullptr;
    QRadioButton* ValueMark = nullptr;
    QRadioButton* TitleMark = nullptr;
    QRadioButton* TitlePercentMark = nullptr;  // bar and pie of the category summary only
    QCheckBox* ThreeDBox = nullptr;            // "3D"
    QCheckBox* ColoursBox = nullptr;           // "Colori" (single series only)
    QCheckBox* LegendBox = nullptr;            // "Leggenda"
    QPushButton* PrintButton = nullptr;
    QPushButton* SaveButton = nullptr;   // single series only
    QPushButton* OpenButton = nullptr;   // single series only
    QPushButton* AddButton = nullptr;    // "Aggiungi", multi-series only
    QPushButton* ClearButton = nullptr;  // "Azzera", multi-series only
    QPushButton* CloseButton = nullptr;

    const ChartWindowDesign& design() const { return design_; }
    bool isMultiSeries() const;

    // Single series: the series cleared, "DGrafico.Tmp" read again, each point coloured as
    // "Colori" says.
    void LoadChartData();
    // Multi-series: "Azzera", and the file into the next series.
    void ClearMultiSeries();
    void LoadMultiChartData(bool first, int pointsPerSeries);
    // The marks as "Etichette" and the kind chosen say.
    void ApplyMarks();
    // The chart on one landscape page of the printer (animations off meanwhile). False when
    // the printer could not be opened.
    bool PrintChart(QPrinter& printer);

    // What the window holds and shows.
    const ChartSeriesData& series() const { return single_; }
    const QList<QColor>& pointColours() const { return colours_; }
    const MultiChartState& multiSeries() const { return multi_; }
    QString chartTitle() const;
    ChartMarkKind markKind() const;
    // The texts of the marks shown (empty while "Etichette" is off).
    QStringList markTexts() const;
    // The line width of the multi-line window: 1 in 3D, 3 flat.
    int lineWidth() const;
    // The colour of series s of a multi-series window.
    static QColor SeriesColour(int s);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Mark {
        QGraphicsSimpleTextItem* item = nullptr;
        QAbstractSeries* series = nullptr;
        QPointF at;  // in the series' values
        bool below = false;
        bool horizontal = false;
    };

    QWidget* buildControls();
    void rebuildChart();
    void buildBars(bool horizontal);
    void buildPie();
    void buildXY();
    void buildMultiBars();
    void buildMultiLines();
    void attachAxes(QAbstractSeries* series, const QStringList& labels, bool horizontal);
    // The labels of the bottom category axis as FitCategoryLabels says for the plot's width.
    void fitCategoryLabels();
    void addMark(QAbstractSeries* series, QPointF at, const QString& text, bool below, bool horizontal);
    void clearMarks();
    void positionMarks();
    void updateMarkControls();
    void print();
    void save();
    // "Apri": opens saved chart data. It is also the dialog's own open(), as it always was.
    void open() override;
    void add();

    const ChartWindowDesign& design_;
    QString designTitle_;
    ChartSeriesData single_;
    QList<QColor> colours_;
    MultiChartState multi_;
    std::vector<Mark> marks_;
    QStringList categoryLabels_;  // the points' labels of the bottom category axis
    CategoryLabelFit categoryFit_;
    QWidget* buttonPanel_ = nullptr;
};

// The ten windows.
class TFormGbar : public TChartWindow {
    Q_OBJECT
public:
    explicit TFormGbar(QWidget* parent = nullptr);
};
class TFormGcir : public TChartWindow {
    Q_OBJECT
public:
    explicit TFormGcir(QWidget* parent = nullptr);
};
class TFormGbarCostiC : public TChartWindow {
    Q_OBJECT
public:
    explicit TFormGbarCostiC(QWidget* parent = nullptr);
};
class TFormGcirCostiC : public TChartWindow {
    Q_OBJECT
public:
    explicit TFormGcirCostiC(QWidget* parent = nullptr);
};
class TFormGlin : public TChartWindow {
    Q_OBJECT
public:
    explicit TFormGlin(QWidget* parent = nullptr);
};
class TFormGorz : public TChartWindow {
    Q_OBJECT
public:
    explicit TFormGorz(QWidget* parent = nullptr);
};
class TFormGvol : public TChartWindow {
    Q_OBJECT
public:
    explicit TFormGvol(QWidget* parent = nullptr);
};
class TFormGpun : public TChartWindow {
    Q_OBJECT
public:
    explicit TFormGpun(QWidget* parent = nullptr);
};
class TFormGtot : public TChartWindow {
    Q_OBJECT
public:
    explicit TFormGtot(QWidget* parent = nullptr);
};
class TFormGtli : public TChartWindow {
    Q_OBJECT
public:
    explicit TFormGtli(QWidget* parent = nullptr);
};

// Each creates its window on "DGrafico.Tmp", shows it modally and destroys it.
void ShowBarChart();
void ShowPieChart();
void ShowCostBarChart();
void ShowCostPieChart();
void ShowLineChart();
void ShowHorizontalBarChart();
void ShowAreaChart();
void ShowPointChart();
void ShowMultiBarChart(int pointsPerSeries);
void ShowMultiLineChart(int pointsPerSeries);

// Puts the windows behind OpenChartWindow (the program does it once at start).
void InstallChartWindows();

// "Stampa" first asks the printer; tests put a chooser of their own here (nullptr: the
// system's print dialog on the program's printer).
using ChartPrinterChooser = std::function<bool(QWidget* parent)>;
void SetChartPrinterChooser(ChartPrinterChooser chooser);
// The chooser, or the system's print dialog: true when the user confirmed the print.
bool ChooseChartPrinter(QWidget* parent);
// Where a chart goes on the printer's page, in the painter's coordinates: at least 10 mm from
// every edge of the sheet, and within what the printer can print (a printer that reports no
// margins of its own would have the chart to the sheet's edge).
QRect ChartPageRect(const QPrinter& printer);

}  // namespace quib
