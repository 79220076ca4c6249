#pragma once
// TFormCrGraf "Diagramma di Gantt": the dated phases of the work schedule as horizontal bars on
// a date axis, with the links between phases as connecting lines. Our own painting (Qt Charts
// has no Gantt series); the same drawing serves the screen and the printed page.
#include "core/ui/quib_dialog.h"
#include "estimating/gantt_chart.h"

#include <QColor>
#include <QList>
#include <QWidget>

class QCheckBox;
class QPainter;
class QPrinter;
class QPushButton;

namespace quib {

// The chart: title, one bar per row, the date axis below with its labels turned 90 degrees,
// the links, the bars' labels ("Etichette") and the legend ("Leggenda").
class GanttChartView : public QWidget {
    Q_OBJECT
public:
    explicit GanttChartView(QWidget* parent = nullptr);

    void setData(const GanttChartData& data, const QList<QColor>& colours);
    const GanttChartData& data() const { return data_; }
    const QList<QColor>& colours() const { return colours_; }
    void setLegendVisible(bool on);
    void setMarksVisible(bool on);
    bool legendVisible() const { return legend_; }
    bool marksVisible() const { return marks_; }

    // Draws the chart into the rectangle (screen or page).
    void draw(QPainter& painter, const QRect& area) const;
    // Where the last drawing put each bar and each link (tests look at what was drawn).
    const QList<QRectF>& barRects() const { return barRects_; }
    int drawnLinks() const { return drawnLinks_; }
    // The dates of the axis' labels of the last drawing.
    const QStringList& axisLabels() const { return axisLabels_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    GanttChartData data_;
    QList<QColor> colours_;
    bool legend_ = false;
    bool marks_ = false;
    mutable QList<QRectF> barRects_;
    mutable int drawnLinks_ = 0;
    mutable QStringList axisLabels_;
};

class TFormCrGraf : public QuibDialog {
    Q_OBJECT
public:
    explicit TFormCrGraf(QWidget* parent = nullptr);

    // "DGrafico.Tmp" read again: bars coloured by "Colori" (the next chart colours, else red).
    void LoadGanttChartData();
    // The chart on one landscape page of the printer; false when it could not be opened.
    bool PrintChart(QPrinter& printer);

    GanttChartView* Chart = nullptr;
    QCheckBox* ThreeDBox = nullptr;   // "3D": kept, the chart is drawn flat
    QCheckBox* ColoursBox = nullptr;  // "Colori"
    QCheckBox* LegendBox = nullptr;   // "Leggenda"
    QCheckBox* MarksBox = nullptr;    // "Etichette"
    QPushButton* PrintButton = nullptr;
    QPushButton* OpenButton = nullptr;
    QPushButton* SaveButton = nullptr;
    QPushButton* HelpButton = nullptr;
    QPushButton* CloseButton = nullptr;

private:
    void print();
};

// Puts the window behind ShowGanttChart (CreateFormCronoP does it).
void InstallGanttWindow(QWidget* parent);

}  // namespace quib
