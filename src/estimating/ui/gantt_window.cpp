/*
 * Draws a Gantt chart of phases and their links, and shows it in a window that can also print,
 * open and save the chart data. LoadGanttChartData reads the data from the chart file and gives it
 * with one colour per bar to the view, which keeps both and repaints. Screen and paper share the
 * same draw method, which takes its measures from the font on the painter's device. The window's
 * constructor loads nothing, so LoadGanttChartData has to be called before the window is shown, as
 * the installed viewer does.
 */
#include "estimating/ui/gantt_window.h"

#include "core/busy_cursor.h"
#include "core/dates.h"
#include "core/dialogs.h"
#include "core/lookups.h"
#include "estimating/chart_data.h"
#include "estimating/ui/chart_window.h"
#include "printing/ui/program_printer.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace quib {

namespace {

// Days between two axis labels: the smallest of the usual steps that leaves the labels room.
int AxisStep(qint64 span, double width, int labelRoom) {
    // The steps must stay in ascending order, since the first that fits is taken. With a span of
    // 365 days, a width of 600 and 18 per label, a step of 7 needs about 939 and fails, while 14
    // needs about 469 and is chosen.
    static const int kSteps[] = {1, 2, 7, 14, 30, 61, 91, 182, 365, 730, 1826, 3652};
    for (int step : kSteps)
        if (double(labelRoom) * double(span) / double(step) <= width) return step;
    // When even the longest step is too tight, the whole span becomes the step and only the two
    // ends are labelled. The minimum of 1 keeps the axis loop advancing.
    return int(std::max<qint64>(span, 1));
}

}  // namespace

GanttChartView::GanttChartView(QWidget* parent) : QWidget(parent) {
    setMinimumSize(480, 300);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
}

// Colours are matched to bars by position. A list shorter than the bars is allowed: draw paints
// the remaining bars red.
void GanttChartView::setData(const GanttChartData& data, const QList<QColor>& colours) {
    data_ = data;
    colours_ = colours;
    update();
}

void GanttChartView::setLegendVisible(bool on) {
    legend_ = on;
    update();
}

void GanttChartView::setMarksVisible(bool on) {
    marks_ = on;
    update();
}

void GanttChartView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    draw(painter, rect());
}

void GanttChartView::draw(QPainter& painter, const QRect& area) const {
    // These records describe the latest drawing only and are rebuilt each time, on screen or on
    // paper. The links below also depend on barRects_ starting empty, because they look up bars by
    // index.
    barRects_.clear();
    drawnLinks_ = 0;
    axisLabels_.clear();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillRect(area, Qt::white);
    QFont font = painter.font();
    // Metrics come from the painter's device, so line, and the paddings and widths derived from
    // it, grow with a printer's resolution.
    QFontMetrics fm(font, painter.device());
    const int line = fm.height();
    const int pad = line / 2;

    // Title.
    QFont titleFont = font;
    titleFont.setBold(true);
    painter.setFont(titleFont);
    const QRect titleRect(area.left(), area.top() + pad, area.width(), line + pad);
    painter.setPen(Qt::black);
    painter.drawText(titleRect, Qt::AlignHCenter | Qt::AlignVCenter, data_.Title);
    painter.setFont(font);

    // The dates the axis spans.
    QDate first;
    QDate last;
    for (const GanttBar& bar : data_.Bars) {
        for (const QDate& d : {bar.Start, bar.End}) {
            if (!first.isValid() || d < first) first = d;
            if (!last.isValid() || d > last) last = d;
        }
    }
    // Without a valid date the axis falls back to a fixed day, so an empty chart still gets a
    // frame and a label.
    if (!first.isValid()) {
        first = QDate(2001, 1, 1);
        last = first;
    }
    // A phase's end date is the day its successor starts: the axis ends on the last one.
    const qint64 span = std::max<qint64>(first.daysTo(last), 1);

    // Room: the rows' labels on the left, the legend on the right, the turned dates below.
    int labelWidth = 0;
    for (const GanttBar& bar : data_.Bars) labelWidth = std::max(labelWidth, fm.horizontalAdvance(bar.Label));
    labelWidth = std::min(labelWidth, area.width() / 4) + pad;
    // The dates are turned by 90 degrees, so this text width becomes the height reserved below the
    // plot.
    const int dateWidth = fm.horizontalAdvance(QStringLiteral("00/00/0000"));
    int legendWidth = 0;
    if (legend_) legendWidth = std::min(labelWidth + line * 2, area.width() / 4);
    const QRectF plot(area.left() + labelWidth + pad, titleRect.bottom() + pad,
                      std::max(area.width() - labelWidth - legendWidth - 3 * pad, 10),
                      std::max(area.bottom() - titleRect.bottom() - dateWidth - 3 * pad, 10));
    // At least one row is assumed, which keeps the row height from dividing by zero when there are
    // no bars.
    const int rows = std::max(int(data_.Bars.size()), 1);
    const double rowHeight = plot.height() / rows;
    // Maps a date linearly onto the plot; span is at least 1, so the division is defined. With the
    // plot starting at 100, 600 wide and spanning 30 days, a date 10 days after the first lands at
    // 300.
    auto xOf = [&](const QDate& d) { return plot.left() + plot.width() * double(first.daysTo(d)) / double(span); };

    // Axis with its turned labels.
    painter.setPen(QPen(Qt::gray, 0));
    painter.drawRect(plot);
    const int step = AxisStep(span, plot.width(), line + 2);
    // Labels are counted from the first date, so the last date gets one only when the span is a
    // multiple of the step: 30 days in steps of 7 end at day 28.
    for (qint64 day = 0; day <= span; day += step) {
        const QDate d = first.addDays(day);
        const double x = xOf(d);
        painter.setPen(QPen(QColor(220, 220, 220), 0));
        painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
        const QString text = DateToText(d.day(), d.month(), d.year());
        axisLabels_ << text;
        painter.save();
        // Moving the origin below the plot and turning it lets the text, drawn at 0,0, run
        // downwards. The save and restore around it keep the turn from adding up over the labels.
        painter.translate(x + fm.ascent() / 2.0, plot.bottom() + pad / 2.0);
        painter.rotate(90);
        painter.setPen(Qt::black);
        painter.drawText(0, 0, text);
        painter.restore();
    }

    // Bars, one row each, and their labels on the left.
    for (int i = 0; i < data_.Bars.size(); ++i) {
        const GanttBar& bar = data_.Bars.at(i);
        // A few rows on a tall chart keep bars of a readable thickness.
        const double height = std::min(rowHeight * 0.6, line * 1.6);
        const double top = plot.top() + rowHeight * i + (rowHeight - height) / 2;
        // From the start date to the end date as stored, so chained phases touch.
        const double x1 = xOf(bar.Start);
        // A bar that starts and ends on the same day would have no width, so at least 3 units are
        // drawn: x1 at 300 gives x2 at 303.
        const double x2 = std::max(xOf(bar.End), x1 + 3);
        const QRectF r(x1, top, x2 - x1, height);
        // One rectangle is stored for each bar, in bar order, so that a link's From and To can
        // index this list directly.
        barRects_ << r;
        const QColor colour = i < colours_.size() ? colours_.at(i) : QColor(Qt::red);
        painter.setPen(QPen(colour.darker(150), 0));
        painter.setBrush(colour);
        painter.drawRect(r);
        painter.setPen(Qt::black);
        painter.drawText(QRectF(area.left() + pad / 2.0, plot.top() + rowHeight * i, labelWidth, rowHeight),
                         Qt::AlignRight | Qt::AlignVCenter,
                         fm.elidedText(bar.Label, Qt::ElideRight, labelWidth - pad / 2));
        if (marks_) {
            const QString mark = bar.Label;
            const double w = fm.horizontalAdvance(mark) + 6;
            QRectF box(r.right() + 4, r.center().y() - line / 2.0, w, line);
            // A label that would pass the right edge of the plot moves to the left side of its
            // bar.
            if (box.right() > plot.right()) box.moveRight(r.left() - 4);
            painter.setBrush(QColor(255, 255, 225));
            painter.setPen(QPen(Qt::gray, 0));
            painter.drawRect(box);
            painter.setPen(Qt::black);
            painter.drawText(box, Qt::AlignCenter, mark);
        }
    }

    // Links: from the end of the predecessor's bar to the start of the successor's.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(0, 0, 128), 1.2));
    for (const GanttLink& link : data_.Links) {
        if (link.From >= barRects_.size() || link.To >= barRects_.size()) continue;
        const QRectF& a = barRects_.at(link.From);
        const QRectF& b = barRects_.at(link.To);
        const QPointF from(a.right(), a.center().y());
        const QPointF to(b.left(), b.center().y());
        // The turn lies just before the successor, but never left of the predecessor's end. With
        // pad 8, an end at 200 and a start at 300 turn at 296; when both are at 200 the turn is at
        // 204 and the line comes back left.
        const double elbow = std::max(from.x(), to.x() - pad) + pad / 2.0;
        QPainterPath path(from);
        path.lineTo(elbow, from.y());
        // Down (or up) beside the predecessor, then along the gap above the successor's bar.
        const double gap = b.height() / 2 + (rowHeight - b.height()) / 4;
        // The horizontal part runs in the free margin on the side the line arrives from. In a row
        // 40 high with a bar of 24, gap is 12 + 4 = 16, which is 4 clear of the bar in a margin of
        // 8.
        const double level = to.y() + (to.y() > from.y() ? -gap : gap);
        path.lineTo(elbow, level);
        path.lineTo(to.x(), level);
        path.lineTo(to);
        painter.drawPath(path);
        ++drawnLinks_;
    }

    // Legend.
    if (legend_ && !data_.Bars.isEmpty()) {
        const double x = plot.right() + pad;
        double y = plot.top();
        // Entries stop at the bottom edge of the area, so a long list is cut off instead of
        // running off the page.
        for (int i = 0; i < data_.Bars.size() && y + line <= area.bottom(); ++i) {
            const QColor colour = i < colours_.size() ? colours_.at(i) : QColor(Qt::red);
            painter.fillRect(QRectF(x, y + 2, line - 4, line - 4), colour);
            painter.setPen(Qt::black);
            painter.drawText(QRectF(x + line, y, legendWidth - line, line), Qt::AlignLeft | Qt::AlignVCenter,
                             fm.elidedText(data_.Bars.at(i).Label, Qt::ElideRight, legendWidth - line));
            y += line;
        }
    }
    painter.restore();
}

TFormCrGraf::TFormCrGraf(QWidget* parent) : QuibDialog(QStringLiteral("FormCrGraf"), parent) {
    setWindowTitle(QStringLiteral("Diagramma di Gantt"));
    setHelpPage(QStringLiteral("allegati/diagramma_gantt.html"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    setSizeGripEnabled(true);
    resize(900, 600);
    auto* layout = new QVBoxLayout(this);
    Chart = new GanttChartView(this);
    layout->addWidget(Chart, 1);

    auto* controls = new QHBoxLayout;
    ThreeDBox = new QCheckBox(QStringLiteral("3D"), this);
    ColoursBox = new QCheckBox(QStringLiteral("Colori"), this);
    LegendBox = new QCheckBox(QStringLiteral("Leggenda"), this);
    MarksBox = new QCheckBox(QStringLiteral("Etichette"), this);
    ThreeDBox->setChecked(true);
    ColoursBox->setChecked(true);
    for (QCheckBox* box : {ThreeDBox, ColoursBox, LegendBox, MarksBox}) controls->addWidget(box);
    controls->addStretch();
    auto button = [this, controls](const QString& caption, const QString& hint) {
        auto* b = new QPushButton(caption, this);
        // Buttons in a QDialog are auto-default otherwise, and Enter could then trigger one of
        // them.
        b->setAutoDefault(false);
        if (!hint.isEmpty()) b->setToolTip(hint);
        controls->addWidget(b);
        return b;
    };
    PrintButton = button(QStringLiteral("Stampa"), QStringLiteral("Stampa il grafico"));
    OpenButton = button(QStringLiteral("Apri"), QStringLiteral("Carica i dati di una precedente analisi"));
    SaveButton = button(QStringLiteral("Salva"), QStringLiteral("Salva i dati dell'analisi"));
    HelpButton = button(QStringLiteral("Help"), QString());
    CloseButton = button(QStringLiteral("Chiudi"), QString());
    layout->addLayout(controls);

    // Connected after the boxes got their initial state, so building the window does not load
    // data. Changing the colours reads the chart file again, whereas the legend and the labels
    // only repaint.
    connect(ColoursBox, &QCheckBox::toggled, this, [this] { LoadGanttChartData(); });
    connect(LegendBox, &QCheckBox::toggled, Chart, &GanttChartView::setLegendVisible);
    connect(MarksBox, &QCheckBox::toggled, Chart, &GanttChartView::setMarksVisible);
    connect(PrintButton, &QPushButton::clicked, this, &TFormCrGraf::print);
    connect(OpenButton, &QPushButton::clicked, this, [this] {
        if (OpenGanttChartData()) LoadGanttChartData();
    });
    connect(SaveButton, &QPushButton::clicked, this, [] { SaveGanttChartData(); });
    connect(HelpButton, &QPushButton::clicked, this, &QuibDialog::showHelp);
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::accept);
}

// Also passes on the state of the two display boxes, so the view agrees with them after every
// load. NextChartColor is called once per bar, and not at all when "Colori" is off.
void TFormCrGraf::LoadGanttChartData() {
    GanttChartData data;
    ReadGanttChartData(ChartDataPath(), data);
    QList<QColor> colours;
    for (qsizetype i = 0; i < data.Bars.size(); ++i)
        colours << (ColoursBox->isChecked() ? NextChartColor() : QColor(Qt::red));
    Chart->setMarksVisible(MarksBox->isChecked());
    Chart->setLegendVisible(LegendBox->isChecked());
    Chart->setData(data, colours);
}

bool TFormCrGraf::PrintChart(QPrinter& printer) {
    // Declared before the painter, so the guard is released only after painting on the printer has
    // ended.
    PrinterStateGuard keep(printer);
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    const QRect page = ChartPageRect(printer);
    // Metrics of the page's device: the font keeps its size in points on paper.
    painter.setFont(Chart->font());
    Chart->draw(painter, page);
    painter.end();
    return true;
}

void TFormCrGraf::print() {
    // Taken before the orientation and document name are changed, so the guard covers every way
    // out, including a cancelled print dialog.
    PrinterStateGuard keep(ProgramPrinter());
    // A chart is landscape unless the print dialog turns it.
    ProgramPrinter().setPageOrientation(QPageLayout::Landscape);
    if (!ChooseChartPrinter(this)) return;
    // Starts only after the print dialog has closed, so the busy cursor does not show while the
    // user is choosing.
    BusyCursor busy;
    ProgramPrinter().setDocName(windowTitle());
    if (!PrintWithWatch(ProgramPrinter(), [this](QPrinter& printer) { return PrintChart(printer); }))
        ErrorBox(QStringLiteral("Impossibile stampare: stampante non disponibile"));
}

void InstallGanttWindow(QWidget* parent) {
    // Only the pointer is captured, so parent must live as long as the viewer can be called. Each
    // call builds a new window and fills it before exec(), which blocks until it is closed.
    SetGanttChartViewer([parent] {
        TFormCrGraf window(parent);
        window.LoadGanttChartData();
        window.exec();
    });
}

}  // namespace quib
