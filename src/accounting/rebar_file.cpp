#include "accounting/rebar_file.h"

#include "core/busy_cursor.h"
#include "core/dialogs.h"
#include "core/documents.h"
#include "core/file_stamp.h"
#include "core/line_file.h"
#include "core/paths.h"
#include "core/rounding.h"
#include "core/safe_save.h"
#include "core/settings.h"
#include "core/system_error.h"
#include "core/text.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace quib {

namespace {

// One value after another with the number of the line it came from; past the end every
// line is empty.
class RebarReader {
public:
    explicit RebarReader(const QStringList& lines) : lines_(lines) {}
    bool atEnd() const { return pos_ >= lines_.size(); }
    qsizetype remaining() const { return std::max<qsizetype>(0, lines_.size() - pos_); }
    QString text() { return pos_ < lines_.size() ? lines_.at(pos_++) : (++pos_, QString()); }
    int integer() {
        bool bad = false;
        const int value = NumberLineToInt(text(), bad);
        note(bad);
        return value;
    }
    double real() {
        const QString line = text();
        double value = 0;
        if (IsBlank(line)) return 0;
        note(!TryParsePlainReal(line, value));
        return value;
    }
    int badLine = 0;

private:
    void note(bool bad) {
        if (bad && badLine == 0) badLine = int(pos_);
    }
    const QStringList& lines_;
    qsizetype pos_ = 0;
};

}  // namespace

QString RebarScheduleFile() { return ChangeExt(RebarFile, QString::fromLatin1(RebarFileExt)); }

QStringList RebarFileLines(const RebarRowList& rows, int* rowsWritten) {
    QStringList lines;
    lines << QStringLiteral("1") << QString::number(Settings.RoundRebarNumbers)
          << QString::number(Settings.RoundRebarLengths) << QString::number(Settings.RoundRebarWeights);
    for (int i = 0; i < RebarReservedLines; ++i) lines << QStringLiteral("0");
    for (int i = 1; i <= RebarDiameterCount; ++i)
        lines << QString::number(RebarDiameterTable[i].Diameter) << FormatScientific(RebarDiameterTable[i].Weight);
    int written = 0;
    QString previous;
    bool first = true;
    for (const RLfer& row : rows) {
        // Compared as written, so that the file read back keeps the same rows.
        const QString text = SingleLine(CleanText(row.Struttura6));
        const bool heading = NotBlank(text) && (first || text != previous);
        previous = text;
        first = false;
        if (!IsNonZero(row.Quant) && !heading) continue;
        lines << QStringLiteral("0") << text << QString::number(row.Diametro)
              << QString::number(row.Figura) << FormatScientific(row.Lungh) << FormatScientific(row.Psimili)
              << FormatScientific(row.Puguali) << FormatScientific(row.Quant);
        ++written;
    }
    if (rowsWritten) *rowsWritten = written;
    return lines;
}

int ReadRebarLines(const QStringList& allLines, RebarRowList& rows, int& badLine, bool lastLineEnded) {
    rows.clear();
    SetDefaultRebarDiameterTable();
    // A last line without its line break may be cut in the middle of a number (36 read as
    // 3,6): it is not read.
    const QStringList lines = lastLineEnded ? allLines : allLines.mid(0, allLines.size() - 1);
    const int cutAt = int(allLines.size());
    RebarReader in(lines);
    if (lines.isEmpty()) return cutAt;
    if (in.text() == QLatin1String("1")) {
        // A code line that is missing or does not read keeps the code in use.
        for (int* code : {&Settings.RoundRebarNumbers, &Settings.RoundRebarLengths, &Settings.RoundRebarWeights}) {
            const bool present = !in.atEnd();
            const int before = in.badLine;
            const int value = in.integer();
            if (present && in.badLine == before) *code = value;
        }
        if (in.remaining() < RebarReservedLines) {
            badLine = in.badLine;
            return cutAt;
        }
        for (int i = 0; i < RebarReservedLines; ++i) in.text();
    }
    // An entry cut in half keeps its default.
    for (int i = 1; i <= RebarDiameterCount; ++i) {
        if (in.remaining() < 2) {
            badLine = in.badLine;
            return cutAt;  // cut in the table: no rows follow
        }
        RebarDiameterEntry& e = RebarDiameterTable[i];
        e.Diameter = in.integer();
        e.Weight = in.real();
        e.Length = 0;
    }
    std::int32_t n = 0;
    // A row cut short is left out: what it holds cannot be told from what it lost.
    while (in.remaining() >= RebarRowLines) {
        RLfer row;
        in.text();  // row tag
        row.Struttura6 = in.text();
        row.Diametro = in.integer();
        row.Figura = in.integer();
        row.Lungh = in.real();
        row.Psimili = in.real();
        row.Puguali = in.real();
        row.Quant = in.real();
        row.NumProg = ++n;
        rows.push_back(std::move(row));
    }
    badLine = in.badLine;
    return lastLineEnded && in.atEnd() ? 0 : cutAt;
}

namespace {
// The schedule file last read cut short: it is not saved over until it reads whole.
QString g_cutPath;
}  // namespace

bool LoadRebarSchedule() {
    FreeRebarRows();
    SetDefaultRebarDiameterTable();
    if (IsBlank(RebarFile)) return false;
    const QString path = ResolveExistingPath(RebarScheduleFile());
    if (!QFileInfo(path).isFile()) return false;
    // What is read now is what a later save of the schedule may replace without asking.
    RememberFileStamp(path);
    QStringList lines;
    QString error;
    bool whole = false;
    bool lastLineEnded = false;
    {
        BusyCursor busy;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            ErrorBox(QStringLiteral("Impossibile leggere il file ") + path + QLatin1Char('\n') +
                     LastSystemErrorText());
            g_cutPath = path;
            return false;
        }
        whole = ReadLinesFrom(file, lines, &error);
        char last = 0;
        lastLineEnded = file.size() > 0 && file.seek(file.size() - 1) && file.getChar(&last) && last == '\n';
    }
    if (!whole) ErrorBox(QStringLiteral("Impossibile leggere il file ") + path + QLatin1Char('\n') + error);
    int badLine = 0;
    const int cutAt = ReadRebarLines(lines, RebarRows, badLine, whole && lastLineEnded);
    RebarRowCount = int(RebarRows.size());
    if (badLine)
        ReportBadNumber(true, QStringLiteral("file ") + path + QStringLiteral(", riga ") + QString::number(badLine));
    if (cutAt > 0 || lines.isEmpty()) {
        g_cutPath = path;
        if (whole)
            ErrorBox(QStringLiteral("Il file ") + path +
                     (lines.isEmpty() ? QStringLiteral(" è vuoto")
                                      : QStringLiteral(" è incompleto: termina alla riga ") + QString::number(cutAt)));
    } else if (g_cutPath == path) {
        g_cutPath.clear();
    }
    return true;
}

bool SaveRebarSchedule() {
    if (IsBlank(RebarFile)) return false;
    const QString path = ResolveExistingPath(RebarScheduleFile());
    if (!g_cutPath.isEmpty() && path == g_cutPath && QFileInfo::exists(path)) {
        ErrorBox(QStringLiteral("Il file ") + path +
                 QStringLiteral(" non è stato letto per intero: salvataggio annullato"));
        return false;
    }
    int written = 0;
    const QStringList lines = RebarFileLines(RebarRows, &written);
    if (written == 0) {
        // Nothing worth keeping: the file goes, its last content stays as the backup.
        if (QFileInfo(path).isFile()) RenameToOld(path);
        return true;
    }
    QString error;
    bool saved = false;
    {
        BusyCursor busy;
        saved = WriteFileWithBackup(path, JoinLines(lines), ResolveExistingPath(BackupName(path)), &error);
    }
    if (!saved) {
        ErrorBox(QStringLiteral("Impossibile salvare il file ") + path + QLatin1Char('\n') + error);
        return false;
    }
    RememberFileStamp(path);
    return true;
}

}  // namespace quib
