// The chart data file "DGrafico.Tmp" (and its ".das" copies, the same bytes): read as the chart
// windows read it, split into series as the multi-series windows do, then written by the
// program's writer and read again, which must give the same points.
//
// Input: a selector byte (bit 0: the thousands separator is a blank; bits 1 to 4: the points
// per series of the multi-series split, 0 for one series per file), then the file's bytes.
#include "fuzz_support.h"

#include "core/line_file.h"
#include "core/rounding.h"
#include "core/settings.h"
#include "estimating/chart_data.h"

#include <cmath>
#include <cstdlib>

namespace quib::fuzz {

void PrepareTarget() {}

void FuzzOneInput(const QByteArray& input) {
    const Selected in = Select(input);
    Settings.BlankThousandsSep = (in.selector & 1) != 0;
    const int perSeries = (in.selector >> 1) & 15;
    ClearDataFolder();
    WriteBytes(ChartDataPath(), in.rest);

    ChartFileData data;
    if (!ReadChartDataFile(ChartDataPath(), data)) std::abort();
    for (const ChartPoint& point : data.Points) {
        // Whole, finite values; labels never begin with a blank.
        if (!std::isfinite(point.Value) || point.Value != std::nearbyint(point.Value)) std::abort();
        if (point.Label.isEmpty() || point.Label.at(0).unicode() <= 32) std::abort();
    }
    const ChartSeriesData single = SingleChartSeries(data);
    if (single.Points.size() != data.Points.size()) std::abort();

    MultiChartState multi;
    ClearMultiChart(multi);
    LoadMultiChartData(multi, data, true, perSeries);
    if (perSeries > 0)
        for (const ChartSeriesData& series : multi.Series)
            if (series.Points.size() > perSeries) std::abort();
    // A load without a count puts the whole file in the next series.
    LoadMultiChartData(multi, data, false, 0);
    if (multi.Index < 0 || multi.Index >= MultiChartSeriesCount) std::abort();
    if (multi.Series[std::size_t(multi.Index)].Points.size() != data.Points.size()) std::abort();

    // Written back as a summary writes it, and read again.
    QList<ChartDataPair> pairs;
    for (const ChartPoint& point : data.Points) pairs.append(ChartDataPair{point.Label, FormatNumber(1, false, point.Value)});
    if (!WriteChartDataFile(data.Title, pairs)) std::abort();
    ChartFileData again;
    if (!ReadChartDataFile(ChartDataPath(), again)) std::abort();
    if (again.Title != SingleLine(data.Title) || again.Points.size() != data.Points.size()) std::abort();
    for (qsizetype i = 0; i < data.Points.size(); ++i) {
        if (again.Points.at(i).Label != SingleLine(data.Points.at(i).Label)) std::abort();
        // Values beyond the amounts of any document are the number routines' own business.
        if (std::fabs(data.Points.at(i).Value) < 1e15 && again.Points.at(i).Value != data.Points.at(i).Value)
            std::abort();
    }
}

QList<QByteArray> WriteSeeds() {
    ClearDataFolder();
    QList<QByteArray> seeds;
    WriteChartDataFile(QStringLiteral("Riepilogo Categorie - ../Lavoro"),
                       {{QStringLiteral("Opere in c.a. è"), QStringLiteral("1.250,10")},
                        {QStringLiteral("Murature"), QStringLiteral("100,00")},
                        {QString(), QStringLiteral("1.000.000,00")},
                        {QStringLiteral("0"), QString()}});
    const QByteArray summary = ReadBytes(ChartDataPath());
    seeds << WithSelector(0, summary) << WithSelector(1, summary);
    QList<ChartDataPair> months;
    for (int i = 1; i <= 30; ++i)
        months.append(ChartDataPair{QStringLiteral("M%1.Cantiere %2").arg((i - 1) % 12 + 1).arg((i - 1) / 12 + 1),
                                    QStringLiteral("-%1,5").arg(i * 100)});
    WriteChartDataFile(QStringLiteral("Analisi"), months);
    seeds << WithSelector(12 << 1, ReadBytes(ChartDataPath()));
    // Blank lines, a missing last value, LF alone.
    seeds << WithSelector(4, QByteArray("Titolo\n\n  A\n1 000\n\n\nB\n"));
    return seeds;
}

}  // namespace quib::fuzz
