/*
 * Carries chart figures between the summaries, the user's own copies and the chart windows by way
 * of one text file. Writing turns a title and pairs into lines and never leaves a label blank,
 * which matters because reading skips blank lines before a label and would otherwise pair labels
 * and values wrongly. The points read become one series, or fill a ring of ten that starts over
 * when full. Saving and opening a copy only copy files to or from the exchange file, so an opened
 * copy reaches a chart when that file is next read.
 */
#include "estimating/chart_data.h"

#include "core/dialogs.h"
#include "core/file_dialogs.h"
#include "core/documents.h"
#include "core/line_file.h"
#include "core/paths.h"
#include "core/rounding.h"
#include "core/text.h"

#include <cmath>

namespace quib {

namespace {

ChartWindowOpener Opener;

// Tabs and other control characters count as blank as well as the space, whose code is 32; a
// non-breaking space (160) does not.
bool IsBlankChar(QChar ch) { return ch.unicode() <= 32; }

// The first character of the line that is not blank; -1 when none.
qsizetype FirstNonBlank(const QString& line) {
    for (qsizetype i = 0; i < line.size(); ++i)
        if (!IsBlankChar(line.at(i))) return i;
    return -1;
}

void AddPoint(ChartSeriesData& series, const QString& label, double value) {
    series.Points.append(ChartPoint{label, value});
    if (value < 0) series.HasNegative = true;
}

// The title is left alone, so whoever reuses a series has to set a new one.
void ClearSeries(ChartSeriesData& series) {
    series.Points.clear();
    series.HasNegative = false;
}

}  // namespace

QString ChartDataPath() { return DataFilePath(QString::fromLatin1(ChartDataFileName)); }

double ReadChartValue(const QString& text) {
    // A file is data, not something typed: no formula is evaluated in it.
    const bool formulas = FormulasInNumbers;
    // The switch is global, so it must be put back before leaving; there is no return between here
    // and the line that restores it.
    FormulasInNumbers = false;
    double value = 0;
    // Infinity and NaN are turned into 0 as well, so each point has a finite value.
    if (!ParseNumber(text, 1, value) || !std::isfinite(value)) value = 0;
    FormulasInNumbers = formulas;
    // A negative zero compares equal to 0, so this returns the plain 0.0 in its place.
    return value == 0 ? 0.0 : value;  // no "-0"
}

ChartFileData ParseChartDataLines(const QStringList& lines) {
    ChartFileData data;
    if (lines.isEmpty()) return data;
    data.Title = lines.first();
    qsizetype i = 1;
    for (;;) {
        qsizetype start = -1;
        while (i < lines.size() && (start = FirstNonBlank(lines.at(i))) < 0) ++i;
        if (i >= lines.size()) break;
        // Only the leading blanks are cut off; blanks at the end stay part of the label.
        const QString label = lines.at(i).mid(start);
        ++i;
        // The value is the very next line, even a blank one. After the title, the lines "A", "",
        // "5", "7" give A with value 0 and then a point labelled "5" with value 7.
        const QString value = i < lines.size() ? lines.at(i) : QString();
        ++i;
        data.Points.append(ChartPoint{label, ReadChartValue(value)});
    }
    return data;
}

bool ReadChartDataFile(const QString& path, ChartFileData& data) {
    data = ChartFileData();
    QStringList lines;
    if (!ReadLineFile(ResolveExistingPath(path), lines)) return false;
    data = ParseChartDataLines(lines);
    return true;
}

QString ChartPointLabel(const QString& label) {
    const qsizetype dot = label.indexOf(QLatin1Char('.'));
    return dot < 0 ? label : label.left(dot);
}

QString ChartSeriesName(const QString& label) {
    const qsizetype dot = label.indexOf(QLatin1Char('.'));
    // Only the first dot divides: "Gen.Opere.Varie" is point "Gen" of series "Opere.Varie".
    return dot < 0 ? label : label.mid(dot + 1);
}

ChartSeriesData SingleChartSeries(const ChartFileData& data) {
    ChartSeriesData series;
    series.Title = data.Title;
    for (const ChartPoint& point : data.Points) AddPoint(series, point.Label, point.Value);
    return series;
}

void ClearMultiChart(MultiChartState& state) {
    for (ChartSeriesData& series : state.Series) {
        ClearSeries(series);
        series.Title = QStringLiteral("-");
    }
    state.Index = -1;
}

void LoadMultiChartData(MultiChartState& state, const ChartFileData& data, bool first, int pointsPerSeries) {
    auto next = [&state]() -> ChartSeriesData& {
        // From -1 the first load takes slot 0, and after slot 9 the count returns to 0. The slot
        // is emptied before use, so its old points go even if few new ones arrive.
        state.Index = (state.Index + 1) % MultiChartSeriesCount;
        if (state.Index < 0) state.Index = 0;
        ChartSeriesData& series = state.Series[std::size_t(state.Index)];
        ClearSeries(series);
        return series;
    };
    ChartSeriesData* current = &next();
    // Both conditions are needed: slot 0 comes round again after ten series, and a later load
    // landing there must not rename the chart.
    if (first && state.Index == 0) state.ChartTitle = data.Title;
    const int n = pointsPerSeries;
    if (n <= 0) {
        current->Title = data.Title;
        for (const ChartPoint& point : data.Points) AddPoint(*current, point.Label, point.Value);
        return;
    }
    for (const ChartPoint& point : data.Points) {
        // A new series opens only when a further point needs it. With n = 3, seven points give
        // series of 3, 3 and 1, the last then filled up with two "*" points, while six points give
        // two full series and no empty third.
        if (current->Points.size() >= n) current = &next();
        if (current->Points.isEmpty()) current->Title = ChartSeriesName(point.Label);
        AddPoint(*current, ChartPointLabel(point.Label), point.Value);
    }
    while (current->Points.size() < n) AddPoint(*current, QStringLiteral("*"), 0);
}

QStringList ChartDataFileLines(const QString& title, const QList<ChartDataPair>& pairs) {
    QStringList lines;
    lines.reserve(1 + 2 * pairs.size());
    lines << SingleLine(title);
    for (const ChartDataPair& pair : pairs) {
        // Line breaks are dealt with before the blank test, so a text that has nothing else in it
        // also gets its "*" or "0".
        const QString label = SingleLine(pair.Label);
        const QString value = SingleLine(pair.Value);
        lines << (IsBlank(label) ? QStringLiteral("*") : label) << (IsBlank(value) ? QStringLiteral("0") : value);
    }
    return lines;
}

bool WriteChartDataFile(const QString& title, const QList<ChartDataPair>& pairs) {
    const QString path = ChartDataPath();
    QString error;
    if (WriteLineFile(path, ChartDataFileLines(title, pairs), &error)) return true;
    ErrorBox(QStringLiteral("Impossibile scrivere il file ") + path);
    return false;
}

QString ChartCopyFolder(bool programFolder) {
    if (programFolder) return ProgramFolder;
    return IsBlank(CostSiteFile) ? DefaultDocFolder() : FolderOfFile(CostSiteFile);
}

ChartCopyKind ChartDataCopies(const QString& title) {
    return ChartCopyKind{QString::fromLatin1(ChartCopyExt), QString::fromLatin1(ChartCopyFilter), title, {}};
}

bool SaveChartData(const QString& callerFolder, const ChartCopyKind& kind) {
    FileDialogRequest request;
    request.title = kind.Title;
    request.filter = kind.Filter;
    // The dialog's own folder is its caller's, unless the working-folder mode decides.
    request.startFolder = callerFolder;
    request.confirmsOverwrite = true;
    QString name = ChooseSaveFileIn(request, callerFolder);
    if (IsBlank(name)) return false;
    // Changing the extension can produce a name the dialog never saw, "dati.txt" becoming
    // "dati.das", so the overwrite question below is asked about this final name.
    name = ChangeExt(name, kind.Ext);
    if (!ConfirmOverwrite(name)) return false;
    if (CopyTextFile(ChartDataPath(), name)) return true;
    ErrorBox(QStringLiteral("Impossibile salvare il file ") + name);
    return false;
}

bool OpenChartData(const QString& callerFolder, const ChartCopyKind& kind) {
    FileDialogRequest request;
    request.title = kind.Title;
    request.filter = kind.Filter;
    request.startFolder = callerFolder;
    QString name = ChooseOpenFileIn(request, callerFolder);
    if (IsBlank(name)) return false;
    // The extension is forced on opening too: choosing "dati.txt" reads "dati.das".
    name = ChangeExt(name, kind.Ext);
    // The check comes before the copy, so a refused file leaves the current chart data untouched.
    // A kind without a Fault function, such as the one ChartDataCopies makes, is copied without
    // being looked into.
    if (kind.Fault) {
        QStringList lines;
        const QString real = ResolveExistingPath(name);
        if (!ReadLineFile(real, lines)) {
            ErrorBox(QStringLiteral("Impossibile leggere il file ") + name);
            return false;
        }
        const QString fault = kind.Fault(lines);
        if (!fault.isEmpty()) {
            ErrorBox(QStringLiteral("Il file ") + name + QStringLiteral(" non contiene dati validi (") + fault +
                     QStringLiteral("): non è stato aperto"));
            return false;
        }
    }
    if (CopyTextFile(name, ChartDataPath())) return true;
    ErrorBox(QStringLiteral("Impossibile leggere il file ") + name);
    return false;
}

void SetChartWindowOpener(ChartWindowOpener opener) { Opener = std::move(opener); }

void OpenChartWindow(ChartKind kind, int pointsPerSeries) {
    // With no opener installed the call does nothing, where calling an empty std::function would
    // throw.
    if (Opener) Opener(kind, pointsPerSeries);
}

}  // namespace quib
