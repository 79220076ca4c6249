// The Gantt form of the chart data file "DGrafico.Tmp" (and its ".dac" copies, which the user
// may bring from anywhere): read as the Gantt window reads it. Every bar must have two dates
// (an unreadable one is 1 January 2001) and every link must join two different bars; the
// window's drawing is not run here, only what it is given.
//
// Input: the file's bytes.
#include "fuzz_support.h"

#include "core/line_file.h"
#include "estimating/chart_data.h"
#include "estimating/gantt_chart.h"

#include <cstdlib>

namespace quib::fuzz {

void PrepareTarget() {}

void FuzzOneInput(const QByteArray& input) {
    ClearDataFolder();
    WriteBytes(ChartDataPath(), input);
    GanttChartData data;
    if (!ReadGanttChartData(ChartDataPath(), data)) std::abort();
    for (const GanttBar& bar : data.Bars)
        if (!bar.Start.isValid() || !bar.End.isValid()) std::abort();
    for (qsizetype i = 0; i < data.Links.size(); ++i) {
        const GanttLink& link = data.Links.at(i);
        if (link.From < 0 || link.To < 0 || link.From >= data.Bars.size() || link.To >= data.Bars.size() ||
            link.From == link.To)
            std::abort();
        for (qsizetype j = 0; j < i; ++j)
            if (data.Links.at(j) == link) std::abort();
    }
}

QList<QByteArray> WriteSeeds() {
    QList<QByteArray> seeds;
    seeds << QByteArray("Diagramma di Gantt - Lavoro\r\nScavi\r\n3\r\n6\r\n2024\r\n14\r\n6\r\n2024\r\n"
                        "Murature\r\n17\r\n6\r\n2024\r\n28\r\n6\r\n2024\r\n##LegamiDelleFasi##\r\n0\r\n1\r\n");
    // Short, blank lines, a link before its bars, letters for numbers, LF alone.
    seeds << QByteArray("T\n##LegamiDelleFasi##\n1\n0\n\nA\n1\n2\n2024\n5\n2\n2024\n  \nB\nx\n2\n2024\n9\n");
    seeds << QByteArray("T\nA\n31\n2\n2024\n-1\n13\n99999999999\n##LegamiDelleFasi##\n0\n0");
    return seeds;
}

}  // namespace quib::fuzz
