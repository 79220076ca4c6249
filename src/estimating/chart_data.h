#pragma once
// The chart exchange file "DGrafico.Tmp" in its label/value form: the summaries write their
// figures into it and the chart windows read it. Line 1 is the title, then one pair of lines
// per point: the label, then the value as the summary shows it ("1.234,56"). Its copies kept
// by the user are ".das" files. Also the seam through which logic opens a chart window.
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

namespace quib {

inline constexpr char ChartDataFileName[] = "DGrafico.Tmp";
inline constexpr char ChartCopyExt[] = "das";
inline constexpr char ChartCopyFilter[] = "Analisi|*.das";
inline constexpr char ChartCopyTitle[] = "Dati Analisi Statistica";
inline constexpr char ChartCompareTitle[] = "Dati Analisi da confrontare";
// Series of a multi-series chart.
inline constexpr int MultiChartSeriesCount = 10;

// "DGrafico.Tmp" of the data folder.
QString ChartDataPath();

// --- Reading ---------------------------------------------------------------------------------

struct ChartPoint {
    QString Label;
    double Value = 0;  // a whole number
    friend bool operator==(const ChartPoint&, const ChartPoint&) = default;
};

struct ChartFileData {
    QString Title;
    QList<ChartPoint> Points;
};

// A value line: the number rounded to a whole number; a text that is no number (formulas are
// not evaluated here) gives 0.
double ReadChartValue(const QString& text);
// The title and the pairs of a file's lines. Blanks and empty lines before a label are
// skipped, so an empty label line shifts the pairs after it by one line; a missing last value
// reads as 0.
ChartFileData ParseChartDataLines(const QStringList& lines);
// Reads a label/value file; false (data empty) when it cannot be opened.
bool ReadChartDataFile(const QString& path, ChartFileData& data);

// The shown label of a multi-series label "point.series": the text before its first "."; the
// series name: the text after it. A label without "." is both.
QString ChartPointLabel(const QString& label);
QString ChartSeriesName(const QString& label);

// One series as a chart window holds it.
struct ChartSeriesData {
    QString Title;
    QList<ChartPoint> Points;
    bool HasNegative = false;  // a value read into it is below zero: its bars are plain
};

// The series of a single-series chart: every pair one point.
ChartSeriesData SingleChartSeries(const ChartFileData& data);

// The ten series of a multi-series window and the one being filled.
struct MultiChartState {
    QString ChartTitle;
    std::array<ChartSeriesData, MultiChartSeriesCount> Series;
    int Index = -1;  // -1: none filled since the last clearing
};
// "Azzera": every series empty and titled "-", no current series; the chart title stays.
void ClearMultiChart(MultiChartState& state);
// The file's pairs into the next series (the eleventh load replaces the first). With
// pointsPerSeries n above 0 the pairs form consecutive series of n points, each named by the
// text after the first "." of its first label, and the last is filled up with points "*" of
// value 0. With n 0 they all go into one series titled with the file's title. On the first
// load into the first series the file's title becomes the chart's.
void LoadMultiChartData(MultiChartState& state, const ChartFileData& data, bool first, int pointsPerSeries);

// --- Writing ---------------------------------------------------------------------------------

struct ChartDataPair {
    QString Label;
    QString Value;  // as the summary shows it
};
// The file's lines: no line is left empty (a blank label is written "*", a blank value "0")
// and none can split into two.
QStringList ChartDataFileLines(const QString& title, const QList<ChartDataPair>& pairs);
// Writes "DGrafico.Tmp" anew through a temporary file; false, reported by file name, when it
// could not be written (no chart may open then).
bool WriteChartDataFile(const QString& title, const QList<ChartDataPair>& pairs);

// --- ".das" copies ---------------------------------------------------------------------------

// The folder the ".das" dialogs of a chart start from (their caller's folder): the data folder
// for the charts of the category summary, else the folder of the cost-book site (the default
// documents folder when no site is open).
QString ChartCopyFolder(bool programFolder);
// Which copies a dialog offers: the extension every chosen name gets, the filter and the
// dialog's title. The label/value form keeps ".das" copies, the Gantt form ".dac" ones.
struct ChartCopyKind {
    QString Ext;
    QString Filter;
    QString Title;
    // What is wrong with a copy's lines (empty: nothing): a copy with a fault is refused.
    std::function<QString(const QStringList& lines)> Fault;
};
ChartCopyKind ChartDataCopies(const QString& title = QString::fromLatin1(ChartCopyTitle));
// "Salva": asks a name (the kind's extension), asks before overwriting, copies "DGrafico.Tmp"
// to it through a temporary file. True when copied; a failed copy is reported by name.
bool SaveChartData(const QString& callerFolder, const ChartCopyKind& kind);
// "Apri" and "Aggiungi": asks a copy and copies it over "DGrafico.Tmp". True when copied (the
// chart is then read again); a failure is reported, and so is a copy the kind finds a fault
// in, which is not copied ("DGrafico.Tmp" stays as it was).
bool OpenChartData(const QString& callerFolder, const ChartCopyKind& kind);
// The ".das" copies.
inline bool SaveChartData(const QString& callerFolder) { return SaveChartData(callerFolder, ChartDataCopies()); }
inline bool OpenChartData(const QString& callerFolder, const QString& title) {
    return OpenChartData(callerFolder, ChartDataCopies(title));
}

// --- The chart windows -------------------------------------------------------------------------

enum class ChartKind {
    Bar,            // "Grafico a barre" of the category summary
    Pie,            // "Grafico circolare" of the category summary
    CostBar,        // "Grafico a barre"
    CostPie,        // "Grafico circolare"
    Line,           // "Grafico Lineare"
    HorizontalBar,  // "Grafico orizzontale"
    Area,           // "Grafico Volumetrico"
    Point,          // "Grafico a Punti"
    MultiBar,       // "Grafico multi barre", ten bar series
    MultiLine,      // ten line series
};
// Opens the chart window of that kind on "DGrafico.Tmp", modally (points per series for the
// multi-series kinds). The program installs the windows; without them nothing is shown.
using ChartWindowOpener = std::function<void(ChartKind kind, int pointsPerSeries)>;
void SetChartWindowOpener(ChartWindowOpener opener);
void OpenChartWindow(ChartKind kind, int pointsPerSeries = 0);

}  // namespace quib
