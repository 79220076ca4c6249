/*
 * Draws the program's chart data with Qt Charts in ten modal windows that share one class,
 * TChartWindow, and differ by their ChartWindowDesign. InstallChartWindows registers an opener
 * that turns a chart kind into a window built on the stack, loaded from the file at ChartDataPath
 * and run. Loading data or changing marks or colours ends in rebuildChart, which discards series,
 * axes and marks and draws them anew from single_ or multi_. Except in pies, which use slice
 * labels, the marks are text items of the window's own, tied to chart coordinates and placed again
 * by positionMarks whenever the layout may have moved.
 */
#include "estimating/ui/chart_window.h"

#include "core/busy_cursor.h"
#include "core/colours.h"
#include "core/dialogs.h"
#include "core/lookups.h"
#include "core/rounding.h"
#include "printing/ui/program_printer.h"
#include "core/ui/scheme_colours.h"

#include <QApplication>
#include <QAreaSeries>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QButtonGroup>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QFontMetricsF>
#include <QGraphicsSimpleTextItem>
#include <QHBoxLayout>
#include <QHorizontalStackedBarSeries>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QLinearGradient>
#include <QPainter>
#include <QPieSeries>
#include <QPieSlice>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScatterSeries>
#include <QStackedBarSeries>
#include <QBarSeries>
#include <QTimer>
#include <QVBoxLayout>
#include <QValueAxis>

#include <cmath>

namespace quib {

namespace {

// While this is empty, ChooseChartPrinter falls back to the standard print dialog.
ChartPrinterChooser PrinterChooser;

// The designs of the ten windows.
const ChartWindowDesign Designs[] = {
    {"FormGbar", "Grafico a barre", ChartKind::Bar, false, ChartMarkKind::TitlePercent, true},
    {"FormGcir", "Grafico circolare", ChartKind::Pie, true, ChartMarkKind::TitlePercent, true},
    {"FormGbarCostiC", "Grafico a barre", ChartKind::CostBar, false, ChartMarkKind::Value, false},
    {"FormGcirCostiC", "Grafico circolare", ChartKind::CostPie, true, ChartMarkKind::Title, false},
    {"FormGlin", "Grafico Lineare", ChartKind::Line, false, ChartMarkKind::Value, false},
    {"FormGorz", "Grafico orizzontale", ChartKind::HorizontalBar, true, ChartMarkKind::Value, false},
    {"FormGvol", "Grafico Volumetrico", ChartKind::Area, false, ChartMarkKind::Value, false},
    {"FormGpun", "Grafico a Punti", ChartKind::Point, false, ChartMarkKind::Value, false},
    {"FormGtot", "Grafico multi barre", ChartKind::MultiBar, false, ChartMarkKind::Value, false},
    {"FormGtli", "Grafico multi barre", ChartKind::MultiLine, false, ChartMarkKind::Value, false},
};

// Bars of one multi-series category: their share of the category's width.
constexpr double BarWidth = 0.8;

// Pies carry their marks as slice labels instead of entries in marks_, so markTexts has to tell
// them apart.
bool IsPieKind(ChartKind kind) { return kind == ChartKind::Pie || kind == ChartKind::CostPie; }

// A category axis takes each label once: repeated labels get invisible marks of their own.
QStringList UniqueLabels(const QStringList& labels) {
    // The result keeps the number and order of the labels, because points are placed by category
    // index. For "A", "A" and an empty label it gives "A", "A" with one zero-width space, and a
    // single space; a second empty label would become a space with one zero-width space.
    QStringList unique;
    unique.reserve(labels.size());
    for (const QString& label : labels) {
        QString text = label.isEmpty() ? QStringLiteral(" ") : label;
        while (unique.contains(text)) text += QChar(0x200B);
        unique << text;
    }
    return unique;
}

// The gradient runs across the bar's thickness, left to right on upright bars and top to bottom on
// horizontal ones. ObjectBoundingMode makes the coordinates 0 to 1 span each bar's own rectangle,
// so the shading fits bars of every size.
QBrush BarBrush(const QColor& colour, bool plain, bool horizontal) {
    if (plain) return QBrush(colour);
    QLinearGradient gradient(0, 0, horizontal ? 0 : 1, horizontal ? 1 : 0);
    gradient.setCoordinateMode(QGradient::ObjectBoundingMode);
    gradient.setColorAt(0, colour.lighter(170));
    gradient.setColorAt(0.5, colour);
    gradient.setColorAt(1, colour.darker(130));
    return QBrush(gradient);
}

// Values are added with their sign, so negative ones lower the total. An empty list gives 0, which
// ChartMarkText must handle before dividing.
double SeriesTotal(const QList<ChartPoint>& points) {
    double total = 0;
    for (const ChartPoint& p : points) total += p.Value;
    return total;
}

// The bar that holds the buttons: a vertical gradient of the colour scheme.
class GradientPanel : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // The scheme colours are read at each paint, so a changed scheme shows at the next repaint
    // without rebuilding the panel.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        QLinearGradient g(0, 0, 0, height());
        g.setColorAt(0, Colours.GradientLight);
        g.setColorAt(1, Colours.GradientDark);
        p.fillRect(rect(), g);
    }
};

// With auto-default off, Qt does not pick the button as the one that Enter presses in the dialog.
QPushButton* MakeButton(const QString& caption, const QString& hint, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setAutoDefault(false);
    if (!hint.isEmpty()) b->setToolTip(hint);
    return b;
}

}  // namespace

// The reference points into the static table and stays valid for the whole run. A kind missing
// from the table gets the first design, the plain bar chart.
const ChartWindowDesign& ChartDesign(ChartKind kind) {
    for (const ChartWindowDesign& design : Designs)
        if (design.kind == kind) return design;
    return Designs[0];
}

// Labels stay upright if the widest one plus padding fits its category. Otherwise they are turned,
// and only every step-th one is kept. With 50 labels on 400 pixels a category has 8; a line height
// of 13 plus 6 needs 19, and 19 / 8 rounded up gives step 3. With 20 labels a category has 20 and
// step stays 1.
CategoryLabelFit FitCategoryLabels(const QStringList& labels, const QFont& font, double axisLength) {
    CategoryLabelFit fit;
    // The negated comparison also turns away a length that is not a number; the default fit is
    // returned for it and for an empty list.
    if (labels.isEmpty() || !(axisLength > 0)) return fit;
    const QFontMetricsF metrics(font);
    const double category = axisLength / double(labels.size());
    // What the axis keeps clear between two labels.
    constexpr double padding = 6;
    double widest = 0;
    for (const QString& label : labels) widest = std::max(widest, metrics.horizontalAdvance(label));
    if (widest + padding <= category) return fit;
    // Turned, a label takes its line's height along the axis.
    fit.angle = -90;
    fit.step = std::max(1, int(std::ceil((metrics.height() + padding) / category)));
    return fit;
}

// The share is the value's percentage of the total, so 25 out of 200 gives 12.5 before formatting.
// A total of 0 yields 0 instead of a division by zero.
QString ChartMarkText(ChartMarkKind kind, const ChartPoint& point, double total) {
    const double share = total == 0 ? 0.0 : point.Value * 100.0 / total;
    const QString percent = FormatNumber(11, false, share) + QStringLiteral("%");
    switch (kind) {
    case ChartMarkKind::Percent: return percent;
    case ChartMarkKind::Value: return FormatNumber(1, false, point.Value);
    case ChartMarkKind::Title: return point.Label;
    case ChartMarkKind::TitlePercent: return point.Label + QLatin1Char(' ') + percent;
    }
    return QString();
}

// --- TChartWindow ------------------------------------------------------------------------------

TChartWindow::TChartWindow(const ChartWindowDesign& design, QWidget* parent)
    : QuibDialog(QString::fromLatin1(design.name), parent), design_(design) {
    // Kept apart from the window title because the loaders fall back on it when there is no chart
    // title to show.
    designTitle_ = QString::fromLatin1(design.caption);
    setWindowTitle(designTitle_);
    setPlacement(Placement::StoredOnly);
    resize(820, 580);

    Chart = new QChart;
    Chart->setAnimationOptions(QChart::SeriesAnimations);
    Chart->legend()->setVisible(false);
    Chart->setTitle(designTitle_);
    View = new QChartView(Chart, this);
    View->setRenderHint(QPainter::Antialiasing);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(View, 1);
    layout->addWidget(buildControls());
    ClearMultiChart(multi_);
    updateMarkControls();
    // Labels are fitted before marks are placed, since turning or thinning them changes the plot
    // area and so moves the points. That change can raise this signal again; fitCategoryLabels
    // ends the cycle by returning when the fit is the same.
    connect(Chart, &QChart::plotAreaChanged, this, [this] {
        fitCategoryLabels();
        positionMarks();
    });
}

// The mark items are children of the chart, which lives until the base destructor deletes the
// view, so here they can still be deleted through marks_.
TChartWindow::~TChartWindow() { clearMarks(); }

// Decides between multi_ and single_ as the source of the drawing, and between the two sets of
// buttons in buildControls.
bool TChartWindow::isMultiSeries() const {
    return design_.kind == ChartKind::MultiBar || design_.kind == ChartKind::MultiLine;
}

// Creates only the controls the kind needs. ColoursBox, SaveButton and OpenButton stay null in
// multi-series windows, AddButton and ClearButton in the others, so code shared by both must test
// them, as LoadChartData does with ColoursBox. Initial states are set before the signals are
// connected, so no handler runs on a half-built window.
QWidget* TChartWindow::buildControls() {
    buttonPanel_ = new QWidget(this);
    MarkSchemePart(buttonPanel_, SchemePart::ButtonPanel);
    buttonPanel_->setAutoFillBackground(true);
    auto* frame = new QVBoxLayout(buttonPanel_);
    frame->setContentsMargins(2, 2, 2, 2);
    auto* bar = new GradientPanel(buttonPanel_);
    frame->addWidget(bar);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(6, 4, 6, 4);

    MarksBox = new QCheckBox(QStringLiteral("Etichette"), bar);
    MarksBox->setChecked(design_.marksAtOpening);
    PercentMark = new QRadioButton(QStringLiteral("%"), bar);
    ValueMark = new QRadioButton(QStringLiteral("valore"), bar);
    TitleMark = new QRadioButton(QStringLiteral("titolo"), bar);
    TitlePercentMark = new QRadioButton(QStringLiteral("tit.%"), bar);
    // The group makes the four mark choices exclusive among themselves and gives them one common
    // signal.
    auto* kinds = new QButtonGroup(this);
    for (QRadioButton* b : {PercentMark, ValueMark, TitleMark, TitlePercentMark}) kinds->addButton(b);
    switch (design_.markAtOpening) {
    case ChartMarkKind::Percent: PercentMark->setChecked(true); break;
    case ChartMarkKind::Value: ValueMark->setChecked(true); break;
    case ChartMarkKind::Title: TitleMark->setChecked(true); break;
    case ChartMarkKind::TitlePercent: TitlePercentMark->setChecked(true); break;
    }
    ThreeDBox = new QCheckBox(QStringLiteral("3D"), bar);
    ThreeDBox->setChecked(true);
    LegendBox = new QCheckBox(QStringLiteral("Leggenda"), bar);
    LegendBox->setChecked(false);
    row->addWidget(MarksBox);
    for (QRadioButton* b : {PercentMark, ValueMark, TitleMark, TitlePercentMark}) row->addWidget(b);
    row->addSpacing(12);
    row->addWidget(ThreeDBox);
    // Multi-series charts take fixed colours from SeriesColour, so a colour switch would have
    // nothing to act on.
    if (!isMultiSeries()) {
        ColoursBox = new QCheckBox(QStringLiteral("Colori"), bar);
        ColoursBox->setChecked(true);
        row->addWidget(ColoursBox);
    }
    row->addWidget(LegendBox);
    row->addStretch();

    PrintButton = MakeButton(QStringLiteral("Stampa"), QStringLiteral("Stampa il grafico"), bar);
    row->addWidget(PrintButton);
    if (isMultiSeries()) {
        AddButton = MakeButton(QStringLiteral("Aggiungi"), QStringLiteral("Carica i dati di una precedente analisi"), bar);
        ClearButton =
            MakeButton(QStringLiteral("Azzera"), QStringLiteral("Annulla gli eventuali grafici visualizzati"), bar);
        row->addWidget(AddButton);
        row->addWidget(ClearButton);
        connect(AddButton, &QPushButton::clicked, this, &TChartWindow::add);
        // ClearMultiSeries empties only the data; without the rebuild the old lines or bars would
        // stay on screen.
        connect(ClearButton, &QPushButton::clicked, this, [this] {
            ClearMultiSeries();
            rebuildChart();
        });
    } else {
        SaveButton = MakeButton(QStringLiteral("Salva"), QStringLiteral("Salva i dati dell'analisi"), bar);
        OpenButton = MakeButton(QStringLiteral("Apri"), QStringLiteral("Carica i dati di una precedente analisi"), bar);
        row->addWidget(SaveButton);
        row->addWidget(OpenButton);
        connect(SaveButton, &QPushButton::clicked, this, &TChartWindow::save);
        connect(OpenButton, &QPushButton::clicked, this, &TChartWindow::open);
    }
    CloseButton = MakeButton(QStringLiteral("Chiudi"), QString(), bar);
    row->addWidget(CloseButton);

    connect(CloseButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(PrintButton, &QPushButton::clicked, this, &TChartWindow::print);
    connect(MarksBox, &QCheckBox::toggled, this, [this] { ApplyMarks(); });
    // buttonClicked answers user clicks only, so checking a mark button from code does not redraw
    // the chart; ApplyMarks has to be called then.
    connect(kinds, &QButtonGroup::buttonClicked, this, [this] { ApplyMarks(); });
    // The legend takes space from the plot, so the marks are placed again once control is back in
    // the event loop and the chart has had its layout.
    connect(LegendBox, &QCheckBox::toggled, this, [this](bool on) {
        Chart->legend()->setVisible(on);
        QTimer::singleShot(0, this, [this] { positionMarks(); });
    });
    // Qt Charts draws flat: "3D" keeps its state and the width of the lines.
    connect(ThreeDBox, &QCheckBox::toggled, this, [this] {
        if (design_.kind == ChartKind::MultiLine) rebuildChart();
    });
    // The switch goes through a full load, because colours are assigned there and not while
    // drawing.
    if (ColoursBox) connect(ColoursBox, &QCheckBox::toggled, this, [this] { LoadChartData(); });
    return buttonPanel_;
}

QString TChartWindow::chartTitle() const { return Chart->title(); }

// Gives 1 with "3D" checked and 3 without. Only buildMultiLines uses it, which is why the toggle
// redraws just that kind.
int TChartWindow::lineWidth() const { return ThreeDBox && ThreeDBox->isChecked() ? 1 : 3; }

// The value is the answer when none of the other three buttons is checked, so there is always a
// usable kind.
ChartMarkKind TChartWindow::markKind() const {
    if (PercentMark->isChecked()) return ChartMarkKind::Percent;
    if (TitleMark->isChecked()) return ChartMarkKind::Title;
    if (TitlePercentMark->isChecked()) return ChartMarkKind::TitlePercent;
    return ChartMarkKind::Value;
}

// The "tit.%" choice is offered only for Bar and Pie, the same two kinds whose designs open with
// it, so no window starts on a hidden choice. Hiding a button leaves its checked state alone, so
// the choice is still there when marks are switched on again.
void TChartWindow::updateMarkControls() {
    const bool on = MarksBox->isChecked();
    const bool titlePercent = design_.kind == ChartKind::Bar || design_.kind == ChartKind::Pie;
    PercentMark->setVisible(on);
    ValueMark->setVisible(on);
    TitleMark->setVisible(on);
    TitlePercentMark->setVisible(on && titlePercent);
}

// Replaces the single series with what the data file holds and assigns the colours here, once per
// load. Redrawing for other marks or for printing therefore keeps each point's colour.
void TChartWindow::LoadChartData() {
    ChartFileData data;
    const bool read = ReadChartDataFile(ChartDataPath(), data);
    single_ = SingleChartSeries(data);
    // Without a file the chart keeps its design's title.
    single_.Title = read ? data.Title : designTitle_;
    // colours_ runs parallel to single_.Points, one entry per point, so the old entries must go
    // before new ones are appended.
    colours_.clear();
    const bool coloured = ColoursBox && ColoursBox->isChecked();
    for (qsizetype i = 0; i < single_.Points.size(); ++i)
        colours_ << (coloured ? NextChartColor() : QColor(Qt::red));
    rebuildChart();
}

// Changes the data only; the caller has to redraw, either by rebuildChart or by loading the next
// series.
void TChartWindow::ClearMultiSeries() { ClearMultiChart(multi_); }

// With first set, an empty chart title is replaced by the design's. Later additions leave the
// title as the load made it.
void TChartWindow::LoadMultiChartData(bool first, int pointsPerSeries) {
    ChartFileData data;
    ReadChartDataFile(ChartDataPath(), data);
    // The qualifier is needed: inside the class the plain name finds this member and not the free
    // function that fills multi_.
    quib::LoadMultiChartData(multi_, data, first, pointsPerSeries);
    if (multi_.ChartTitle.isEmpty() && first) multi_.ChartTitle = designTitle_;
    rebuildChart();
}

// Mark texts are produced while the chart is built, so a different kind of mark needs a rebuild
// and not just a new placement.
void TChartWindow::ApplyMarks() {
    updateMarkControls();
    rebuildChart();
}

// Draws the whole chart from the stored data and the state of the controls. Marks go first,
// because each holds a pointer to its series and removeAllSeries deletes those series;
// positionMarks would otherwise map through dangling pointers.
void TChartWindow::rebuildChart() {
    clearMarks();
    Chart->removeAllSeries();
    // removeAxis hands ownership back to the caller, so each axis must be deleted here or it would
    // leak. The loop runs over a list returned by value, so removing axes does not disturb it.
    for (QAbstractAxis* axis : Chart->axes()) {
        Chart->removeAxis(axis);
        delete axis;
    }
    Chart->setTitle(isMultiSeries() ? multi_.ChartTitle : single_.Title);
    switch (design_.kind) {
    case ChartKind::Bar:
    case ChartKind::CostBar: buildBars(false); break;
    case ChartKind::HorizontalBar: buildBars(true); break;
    case ChartKind::Pie:
    case ChartKind::CostPie: buildPie(); break;
    case ChartKind::Line:
    case ChartKind::Area:
    case ChartKind::Point: buildXY(); break;
    case ChartKind::MultiBar: buildMultiBars(); break;
    case ChartKind::MultiLine: buildMultiLines(); break;
    }
    Chart->legend()->setVisible(LegendBox->isChecked());
    positionMarks();
    // Once the chart has laid itself out again.
    QTimer::singleShot(0, this, [this] { positionMarks(); });
}

// The series must already be in the chart, as Qt attaches only axes and series that belong to the
// same chart. Category i is centred on coordinate i, which is why the builders use the point's
// index as its position. Horizontal bars swap the two sides.
void TChartWindow::attachAxes(QAbstractSeries* series, const QStringList& labels, bool horizontal) {
    auto* categories = new QBarCategoryAxis;
    categories->append(UniqueLabels(labels));
    auto* values = new QValueAxis;
    values->setLabelFormat(QStringLiteral("%.0f"));
    Chart->addAxis(categories, horizontal ? Qt::AlignLeft : Qt::AlignBottom);
    Chart->addAxis(values, horizontal ? Qt::AlignBottom : Qt::AlignLeft);
    series->attachAxis(categories);
    series->attachAxis(values);
    // Along the bottom the labels are never cut ("0…" for a date): they are turned or thinned
    // to fit (fitCategoryLabels), and drawn whole.
    categoryLabels_.clear();
    // The new axis starts with all its labels upright, so the remembered fit returns to its
    // default. Keeping the old one could make fitCategoryLabels believe the new axis was already
    // adjusted.
    categoryFit_ = CategoryLabelFit();
    if (!horizontal) {
        categoryLabels_ = labels;
        categories->setTruncateLabels(false);
        fitCategoryLabels();
    }
    // An empty series or one of equal values gives the axis no span to divide.
    // Two ticks on it, or whole-number labels would repeat ("0, 1, 1, 2").
    if (!(values->max() > values->min())) {
        values->setRange(std::min(0.0, values->min()), std::max(0.0, values->max()) + 1);
        values->setTickCount(2);
        return;
    }
    // Room for the marks beyond the longest bar.
    const double room = (values->max() - values->min()) * 0.06;
    values->setRange(values->min() < 0 ? values->min() - room : values->min(), values->max() > 0 ? values->max() + room : values->max());
    values->applyNiceNumbers();
}

// Runs on every change of the plot area, so it must cope with a chart that has no category axis or
// no layout yet. categoryLabels_ keeps the full texts, so labels thinned in a narrow window come
// back when it grows. For horizontal bars the list is empty and nothing is done.
void TChartWindow::fitCategoryLabels() {
    if (categoryLabels_.isEmpty()) return;
    QBarCategoryAxis* categories = nullptr;
    for (QAbstractAxis* axis : Chart->axes(Qt::Horizontal))
        if (auto* c = qobject_cast<QBarCategoryAxis*>(axis)) categories = c;
    const QRectF plot = Chart->plotArea();
    if (!categories || !plot.isValid()) return;
    const CategoryLabelFit fit = FitCategoryLabels(categoryLabels_, categories->labelsFont(), plot.width());
    if (fit == categoryFit_) return;
    // Stored before the axis is touched, because the changes below can alter the plot area and
    // lead back here.
    categoryFit_ = fit;
    QStringList shown;
    shown.reserve(categoryLabels_.size());
    // With step 3 the labels 0, 3, 6 and so on remain and the others become empty. They are
    // blanked and not dropped, since the number of categories must still match the point indexes.
    for (qsizetype i = 0; i < categoryLabels_.size(); ++i)
        shown << (i % fit.step == 0 ? categoryLabels_.at(i) : QString());
    categories->setLabelsAngle(fit.angle);
    categories->setCategories(UniqueLabels(shown));
}

void TChartWindow::buildBars(bool horizontal) {
    // One set per point in a stacked series: each bar has a colour of its own.
    QAbstractBarSeries* bars = horizontal ? static_cast<QAbstractBarSeries*>(new QHorizontalStackedBarSeries)
                                          : static_cast<QAbstractBarSeries*>(new QStackedBarSeries);
    bars->setBarWidth(BarWidth);
    const qsizetype n = single_.Points.size();
    // An upright chart with a negative value gets flat colours; horizontal bars keep the gradient
    // either way.
    const bool plain = !horizontal && single_.HasNegative;
    QStringList labels;
    for (qsizetype i = 0; i < n; ++i) {
        const ChartPoint& point = single_.Points.at(i);
        labels << point.Label;
        auto* set = new QBarSet(point.Label);
        // Set i holds its value at category i and zero elsewhere: of three points, the second with
        // value 7 gives 0, 7, 0. Stacking the zeros adds nothing, so each category shows one bar
        // at full width.
        QList<qreal> values(n, 0.0);
        values[i] = point.Value;
        set->append(values);
        set->setBrush(BarBrush(colours_.value(i, Qt::red), plain, horizontal));
        set->setPen(QPen(colours_.value(i, Qt::red).darker(150)));
        bars->append(set);
    }
    Chart->addSeries(bars);
    attachAxes(bars, labels, horizontal);
    if (!MarksBox->isChecked()) return;
    const double total = SeriesTotal(single_.Points);
    for (qsizetype i = 0; i < n; ++i) {
        const ChartPoint& point = single_.Points.at(i);
        // On horizontal bars the value lies along x and the category index along y, so the mark's
        // anchor swaps its coordinates.
        const QPointF at = horizontal ? QPointF(point.Value, double(i)) : QPointF(double(i), point.Value);
        addMark(bars, at, ChartMarkText(markKind(), point, total), point.Value < 0, horizontal);
    }
}

// The slices carry their own labels, so nothing is added to marks_ and positionMarks has no work
// here. The label text is set even with marks off; only its visibility follows the box.
void TChartWindow::buildPie() {
    auto* pie = new QPieSeries;
    const double total = SeriesTotal(single_.Points);
    const bool marks = MarksBox->isChecked();
    for (qsizetype i = 0; i < single_.Points.size(); ++i) {
        const ChartPoint& point = single_.Points.at(i);
        // A slice has a size, never a direction.
        auto* slice = new QPieSlice(ChartMarkText(markKind(), point, total), std::fabs(point.Value));
        slice->setBrush(colours_.value(i, Qt::red));
        slice->setLabelVisible(marks);
        pie->append(slice);
    }
    pie->setPieSize(0.7);
    Chart->addSeries(pie);
    // The legend names the points whatever the marks show.
    const QList<QLegendMarker*> markers = Chart->legend()->markers(pie);
    // Legend markers exist only once the series is in the chart, so they are renamed after
    // addSeries. Until then they would repeat the slice labels, percentages included.
    for (qsizetype i = 0; i < markers.size() && i < single_.Points.size(); ++i)
        markers[i]->setLabel(single_.Points.at(i).Label);
}

// Serves three kinds: Area and Line draw a main series and lay the squares on top, Point has the
// squares alone. The marks are anchored to the squares in each case.
void TChartWindow::buildXY() {
    const ChartKind kind = design_.kind;
    const qsizetype n = single_.Points.size();
    QStringList labels;
    QList<QPointF> points;
    for (qsizetype i = 0; i < n; ++i) {
        labels << single_.Points.at(i).Label;
        points << QPointF(double(i), single_.Points.at(i).Value);
    }
    // The line or area takes the colour of the first point, or red when there are no points.
    const QColor first = colours_.value(0, Qt::red);
    QAbstractSeries* main = nullptr;
    if (kind == ChartKind::Area) {
        auto* upper = new QLineSeries;
        upper->append(points);
        auto* area = new QAreaSeries(upper);
        upper->setParent(area);  // the area does not own its line
        area->setName(single_.Title);
        area->setBrush(BarBrush(first, false, false));
        area->setPen(QPen(first.darker(150), 2));
        Chart->addSeries(area);
        main = area;
    } else if (kind == ChartKind::Line) {
        auto* line = new QLineSeries;
        line->setName(single_.Title);
        line->append(points);
        line->setPen(QPen(first, 2));
        Chart->addSeries(line);
        main = line;
    }
    // The points as squares, each in its colour.
    auto* squares = new QScatterSeries;
    squares->setName(single_.Title);
    squares->setMarkerShape(QScatterSeries::MarkerShapeRectangle);
    squares->setMarkerSize(kind == ChartKind::Point ? 12 : 9);
    squares->append(points);
    squares->setColor(first);
    squares->setBorderColor(Qt::black);
    for (qsizetype i = 0; i < n; ++i)
        squares->setPointConfiguration(int(i), QXYSeries::PointConfiguration::Color, colours_.value(i, Qt::red));
    Chart->addSeries(squares);
    attachAxes(squares, labels, false);
    if (main) {
        // The main series joins the axes made for the squares; both hold the same points, so they
        // must share one scale to coincide.
        for (QAbstractAxis* axis : Chart->axes()) main->attachAxis(axis);
        // One entry in the legend for the series.
        for (QLegendMarker* marker : Chart->legend()->markers(squares)) marker->setVisible(false);
    } else {
        main = squares;
    }
    if (!MarksBox->isChecked()) return;
    const double total = SeriesTotal(single_.Points);
    for (qsizetype i = 0; i < n; ++i)
        addMark(squares, points.at(i), ChartMarkText(markKind(), single_.Points.at(i), total),
                single_.Points.at(i).Value < 0, false);
}

// The double remainder keeps the index in range for negative numbers too: -1 gives the last entry
// and MultiChartSeriesCount the first. Entries past the ten listed would be invalid default
// colours, so a larger count needs more of them here.
QColor TChartWindow::SeriesColour(int s) {
    static const QColor colours[MultiChartSeriesCount] = {
        QColor(255, 0, 0),   QColor(0, 128, 0),   QColor(0, 0, 255),   QColor(255, 128, 0), QColor(128, 0, 128),
        QColor(0, 128, 128), QColor(128, 128, 0), QColor(255, 0, 255), QColor(128, 64, 0),  QColor(64, 64, 64),
    };
    return colours[((s % MultiChartSeriesCount) + MultiChartSeriesCount) % MultiChartSeriesCount];
}

// Builds one bar set per series slot, empty slots included, so a bar's width and place in its
// category do not depend on how many series are loaded. The category labels come from the series
// with the most points.
void TChartWindow::buildMultiBars() {
    auto* bars = new QBarSeries;
    bars->setBarWidth(BarWidth);
    qsizetype n = 0;
    int widest = 0;
    for (int s = 0; s < MultiChartSeriesCount; ++s) {
        // The strict comparison lets the earliest of equally long series supply the labels:
        // lengths 4, 6 and 6 choose the second.
        if (multi_.Series[std::size_t(s)].Points.size() > n) {
            n = multi_.Series[std::size_t(s)].Points.size();
            widest = s;
        }
    }
    for (int s = 0; s < MultiChartSeriesCount; ++s) {
        const ChartSeriesData& series = multi_.Series[std::size_t(s)];
        auto* set = new QBarSet(series.Title);
        // Shorter series are padded with zeros up to the longest one, so all sets cover the same
        // categories.
        QList<qreal> values(n, 0.0);
        for (qsizetype i = 0; i < series.Points.size(); ++i) values[i] = series.Points.at(i).Value;
        set->append(values);
        set->setBrush(BarBrush(SeriesColour(s), series.HasNegative, false));
        set->setPen(QPen(SeriesColour(s).darker(150)));
        bars->append(set);
    }
    QStringList labels;
    for (const ChartPoint& point : multi_.Series[std::size_t(widest)].Points) labels << point.Label;
    Chart->addSeries(bars);
    attachAxes(bars, labels, false);
    if (!MarksBox->isChecked()) return;
    // Marks stop at multi_.Index, so slots after it get none; the second condition keeps the
    // access inside the array.
    for (int s = 0; s <= multi_.Index && s < MultiChartSeriesCount; ++s) {
        const ChartSeriesData& series = multi_.Series[std::size_t(s)];
        const double total = SeriesTotal(series.Points);
        // Each set's bar within its category.
        const double offset = -BarWidth / 2 + BarWidth / MultiChartSeriesCount * (s + 0.5);
        for (qsizetype i = 0; i < series.Points.size(); ++i) {
            const ChartPoint& point = series.Points.at(i);
            addMark(bars, QPointF(double(i) + offset, point.Value), ChartMarkText(markKind(), point, total),
                    point.Value < 0, false);
        }
    }
}

// Draws one line per series slot and, as in the multi-bar chart, takes the labels from the longest
// series. A shorter series simply ends early, with no padding by zeros.
void TChartWindow::buildMultiLines() {
    qsizetype n = 0;
    int widest = 0;
    for (int s = 0; s < MultiChartSeriesCount; ++s) {
        if (multi_.Series[std::size_t(s)].Points.size() > n) {
            n = multi_.Series[std::size_t(s)].Points.size();
            widest = s;
        }
    }
    QStringList labels;
    for (const ChartPoint& point : multi_.Series[std::size_t(widest)].Points) labels << point.Label;
    // Filled in slot order, so lines[s] belongs to multi_.Series[s]; the marks below rely on that.
    QList<QLineSeries*> lines;
    for (int s = 0; s < MultiChartSeriesCount; ++s) {
        const ChartSeriesData& series = multi_.Series[std::size_t(s)];
        auto* line = new QLineSeries;
        line->setName(series.Title);
        for (qsizetype i = 0; i < series.Points.size(); ++i) line->append(double(i), series.Points.at(i).Value);
        line->setPen(QPen(SeriesColour(s), lineWidth()));
        Chart->addSeries(line);
        lines << line;
    }
    attachAxes(lines.first(), labels, false);
    for (QLineSeries* line : lines.mid(1))
        for (QAbstractAxis* axis : Chart->axes()) line->attachAxis(axis);
    // The value axis over every series, not the first alone.
    double low = 0;
    double high = 0;
    for (const ChartSeriesData& series : multi_.Series)
        for (const ChartPoint& point : series.Points) {
            low = std::min(low, point.Value);
            high = std::max(high, point.Value);
        }
    for (QAbstractAxis* axis : Chart->axes(Qt::Vertical)) {
        if (auto* values = qobject_cast<QValueAxis*>(axis)) {
            // When every value is zero or there are none, both limits are 0 and the range becomes
            // 0 to 1, so the axis never has an empty span.
            values->setRange(low, high > low ? high : low + 1);
            values->applyNiceNumbers();
        }
    }
    if (!MarksBox->isChecked()) return;
    for (int s = 0; s <= multi_.Index && s < MultiChartSeriesCount; ++s) {
        const ChartSeriesData& series = multi_.Series[std::size_t(s)];
        const double total = SeriesTotal(series.Points);
        for (qsizetype i = 0; i < series.Points.size(); ++i) {
            const ChartPoint& point = series.Points.at(i);
            addMark(lines[s], QPointF(double(i), point.Value), ChartMarkText(markKind(), point, total),
                    point.Value < 0, false);
        }
    }
}

// Records the anchor in chart coordinates, not pixels, so the mark can follow its point through
// every resize. The item is not placed here; the rebuild does that by calling positionMarks at its
// end. The high z value keeps the text above bars and lines.
void TChartWindow::addMark(QAbstractSeries* series, QPointF at, const QString& text, bool below, bool horizontal) {
    Mark mark;
    mark.item = new QGraphicsSimpleTextItem(text, Chart);
    mark.item->setZValue(100);
    QFont font = mark.item->font();
    font.setPointSize(8);
    mark.item->setFont(font);
    mark.series = series;
    mark.at = at;
    mark.below = below;
    mark.horizontal = horizontal;
    marks_.push_back(mark);
}

// Deleting an item also takes it out of the chart. The list is emptied at once, so no pointer is
// deleted twice.
void TChartWindow::clearMarks() {
    for (Mark& mark : marks_) delete mark.item;
    marks_.clear();
}

// Can be called at any time, as it only maps the stored anchors to the current layout and moves
// the items.
void TChartWindow::positionMarks() {
    const QRectF plot = Chart->plotArea();
    for (Mark& mark : marks_) {
        const QPointF p = Chart->mapToPosition(mark.at, mark.series);
        const QRectF box = mark.item->boundingRect();
        // Text goes beyond the end of the bar. For a horizontal bar ending at x 200 with text 30
        // wide, it starts at 204, or at 166 for a negative value. For an upright point at y 100
        // with text 12 high, its top is at 86, or at 102 below a negative one.
        QPointF place;
        if (mark.horizontal)
            place = QPointF(mark.below ? p.x() - box.width() - 4 : p.x() + 4, p.y() - box.height() / 2);
        else
            place = QPointF(p.x() - box.width() / 2, mark.below ? p.y() + 2 : p.y() - box.height() - 2);
        mark.item->setPos(place);
        // Marks whose point lies more than 40 pixels outside the plot are hidden, as are all marks
        // while the chart has no valid plot area.
        mark.item->setVisible(plot.isValid() && plot.adjusted(-40, -40, 40, 40).contains(p));
    }
}

// Returns the texts the chart was built with, or nothing when marks are off. Marks that
// positionMarks has hidden for lying outside the plot are still included.
QStringList TChartWindow::markTexts() const {
    QStringList texts;
    if (!MarksBox->isChecked()) return texts;
    if (IsPieKind(design_.kind)) {
        for (QAbstractSeries* series : Chart->series())
            if (auto* pie = qobject_cast<QPieSeries*>(series))
                for (QPieSlice* slice : pie->slices())
                    if (slice->isLabelVisible()) texts << slice->label();
        return texts;
    }
    for (const Mark& mark : marks_) texts << mark.item->text();
    return texts;
}

// Draws the chart onto the printer and returns whether painting could start. The live chart is
// used, so it is rebuilt without animation, laid out and only then rendered.
bool TChartWindow::PrintChart(QPrinter& printer) {
    PrinterStateGuard keep(printer);
    const QChart::AnimationOptions animations = Chart->animationOptions();
    Chart->setAnimationOptions(QChart::NoAnimation);
    // Drawn again without animation, and laid out, so the page shows the chart complete.
    rebuildChart();
    // The old axes leave their items to a later deletion: gone before the page is drawn, or the
    // page would show both scales.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Lets the pending layout and the delayed positionMarks run before rendering. User input is
    // held back, so no click can change the chart in the middle of a print.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    positionMarks();
    QPainter painter;
    const bool open = painter.begin(&printer);
    if (open) {
        // The visible area of the view is scaled into the page rectangle with its proportions
        // kept, which is the default of render.
        View->render(&painter, QRectF(ChartPageRect(printer)), View->viewport()->rect());
        painter.end();
    }
    // Restored even when the painter could not start, so the window goes on animating as before.
    Chart->setAnimationOptions(animations);
    return open;
}

void TChartWindow::print() {
    PrinterStateGuard keep(ProgramPrinter());
    // A chart is landscape unless the print dialog turns it.
    ProgramPrinter().setPageOrientation(QPageLayout::Landscape);
    // The orientation is set before this call, so the dialog starts from landscape and the user's
    // choice wins. Cancelling leaves before the busy cursor appears or anything is printed.
    if (!ChooseChartPrinter(this)) return;
    BusyCursor busy;
    ProgramPrinter().setDocName(windowTitle());
    if (!PrintWithWatch(ProgramPrinter(), [this](QPrinter& printer) { return PrintChart(printer); }))
        ErrorBox(QStringLiteral("Impossibile stampare: stampante non disponibile"));
}

void TChartWindow::save() { SaveChartData(ChartCopyFolder(design_.programFolder)); }

// The chart changes only when a file was opened; LoadChartData then reads the data again from
// ChartDataPath.
void TChartWindow::open() {
    if (OpenChartData(ChartCopyFolder(design_.programFolder), QString::fromLatin1(ChartCopyTitle))) LoadChartData();
}

// Passing false for first adds to the series already shown, where ShowMulti passes true for the
// opening load. Cancelling leaves the chart as it was.
void TChartWindow::add() {
    if (!OpenChartData(ChartCopyFolder(design_.programFolder), QString::fromLatin1(ChartCompareTitle))) return;
    LoadMultiChartData(false, 0);
}

void TChartWindow::showEvent(QShowEvent* event) {
    QuibDialog::showEvent(event);
    // Before the first showing the chart may not have its final size, so the marks wait for the
    // event loop to finish the layout.
    QTimer::singleShot(0, this, [this] { positionMarks(); });
}

void TChartWindow::resizeEvent(QResizeEvent* event) {
    QuibDialog::resizeEvent(event);
    QTimer::singleShot(0, this, [this] { positionMarks(); });
}


// --- The ten windows ------------------------------------------------------------------------------

TFormGbar::TFormGbar(QWidget* parent) : TChartWindow(ChartDesign(ChartKind::Bar), parent) {}
// These classes only choose a design; all behaviour is in TChartWindow.
TFormGcir::TFormGcir(QWidget* parent) : TChartWindow(ChartDesign(ChartKind::Pie), parent) {}
TFormGbarCostiC::TFormGbarCostiC(QWidget* parent) : TChartWindow(ChartDesign(ChartKind::CostBar), parent) {}
TFormGcirCostiC::TFormGcirCostiC(QWidget* parent) : TChartWindow(ChartDesign(ChartKind::CostPie), parent) {}
TFormGlin::TFormGlin(QWidget* parent) : TChartWindow(ChartDesign(ChartKind::Line), parent) {}
TFormGorz::TFormGorz(QWidget* parent) : TChartWindow(ChartDesign(ChartKind::HorizontalBar), parent) {}
TFormGvol::TFormGvol(QWidget* parent) : TChartWindow(ChartDesign(ChartKind::Area), parent) {}
TFormGpun::TFormGpun(QWidget* parent) : TChartWindow(ChartDesign(ChartKind::Point), parent) {}
TFormGtot::TFormGtot(QWidget* parent) : TChartWindow(ChartDesign(ChartKind::MultiBar), parent) {}
TFormGtli::TFormGtli(QWidget* parent) : TChartWindow(ChartDesign(ChartKind::MultiLine), parent) {}

namespace {

// The data is loaded before exec, so the window opens with its chart drawn. Living on the stack,
// the window is destroyed when the user closes it, and the next opening starts from the design
// again.
template <typename Window>
void ShowSingle() {
    Window window(QApplication::activeWindow());
    window.LoadChartData();
    window.exec();
}

// As ShowSingle, but the series are emptied first and the opening load is marked as the first one.
// Series added through "Aggiungi" last only as long as this window.
template <typename Window>
void ShowMulti(int pointsPerSeries) {
    Window window(QApplication::activeWindow());
    window.ClearMultiSeries();
    window.LoadMultiChartData(true, pointsPerSeries);
    window.exec();
}

}  // namespace

void ShowBarChart() { ShowSingle<TFormGbar>(); }
void ShowPieChart() { ShowSingle<TFormGcir>(); }
void ShowCostBarChart() { ShowSingle<TFormGbarCostiC>(); }
void ShowCostPieChart() { ShowSingle<TFormGcirCostiC>(); }
void ShowLineChart() { ShowSingle<TFormGlin>(); }
void ShowHorizontalBarChart() { ShowSingle<TFormGorz>(); }
void ShowAreaChart() { ShowSingle<TFormGvol>(); }
void ShowPointChart() { ShowSingle<TFormGpun>(); }
void ShowMultiBarChart(int pointsPerSeries) { ShowMulti<TFormGtot>(pointsPerSeries); }
void ShowMultiLineChart(int pointsPerSeries) { ShowMulti<TFormGtli>(pointsPerSeries); }

// The opener blocks until the chosen window is closed. pointsPerSeries matters only to the two
// multi-series kinds; the others ignore it.
void InstallChartWindows() {
    SetChartWindowOpener([](ChartKind kind, int pointsPerSeries) {
        switch (kind) {
        case ChartKind::Bar: ShowBarChart(); break;
        case ChartKind::Pie: ShowPieChart(); break;
        case ChartKind::CostBar: ShowCostBarChart(); break;
        case ChartKind::CostPie: ShowCostPieChart(); break;
        case ChartKind::Line: ShowLineChart(); break;
        case ChartKind::HorizontalBar: ShowHorizontalBarChart(); break;
        case ChartKind::Area: ShowAreaChart(); break;
        case ChartKind::Point: ShowPointChart(); break;
        case ChartKind::MultiBar: ShowMultiBarChart(pointsPerSeries); break;
        case ChartKind::MultiLine: ShowMultiLineChart(pointsPerSeries); break;
        }
    });
}

// Passing an empty chooser brings back the standard print dialog.
void SetChartPrinterChooser(ChartPrinterChooser chooser) { PrinterChooser = std::move(chooser); }

bool ChooseChartPrinter(QWidget* parent) { return PrinterChooser ? PrinterChooser(parent) : AskPrintDialog().accepted; }

QRect ChartPageRect(const QPrinter& printer) {
    const QRect paper = printer.paperRect(QPrinter::DevicePixel).toRect();
    const QRect printable = printer.pageRect(QPrinter::DevicePixel).toRect();
    // Ten millimetres in printer dots, an inch being 25.4 mm: at 300 dpi, 30000 / 254 gives 118.
    // Multiplying before the integer division keeps the precision.
    const int margin = printer.resolution() * 10 * 10 / 254;
    // The intersection matters for printers whose unprintable edge is wider than the margin. With
    // a margin of 118 and a printable area starting at 50, the chart starts 118 from the sheet's
    // edge, which is 68 for a painter starting at the printable corner and 118 on a full page.
    QRect page = paper.adjusted(margin, margin, -margin, -margin).intersected(printable);
    // The painter's origin: the sheet's corner on a full page, else the printable area's.
    page.translate(-(printer.fullPage() ? paper.topLeft() : printable.topLeft()));
    return page;
}

}  // namespace quib
