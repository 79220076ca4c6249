/*
 * Stores and reloads a set of values as a text file with one value per line, and works out the
 * names, sizes and file lists for the window that picks such a file. The writer takes the fixed
 * values, then endFixedPart(), then optional parts; the reader must ask for the values in the same
 * order, call skipToEndOfFixedPart() and then read the parts. Values carry no names, so position
 * alone tells them apart. The window itself is a function installed through
 * SetConfigurationDialog().
 */
#include "core/config_sets.h"

#include "core/dialogs.h"
#include "core/last_session.h"
#include "core/line_file.h"
#include "core/paths.h"
#include "core/rounding.h"
#include "core/text.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cmath>

namespace quib {

// Keeps the answer of the latest ShowConfigurationDialog() call, and is empty when no dialog is
// installed.
QString ChosenFileName;

namespace {
std::function<QString(const ConfigDialogRequest&)> g_dialog;

int ClampLow(int v, int lo, int hi) {
    // The low limit wins when the range is empty: for a screen 280 high ConfigWindowHeight() asks
    // for 270 to 250 and gets 270.
    if (v <= lo || hi <= lo) return lo;
    return v > hi ? hi : v;
}

QString WithSeparator(const QString& folder) {
    // An empty folder stays empty, since a lone "/" would mean the root.
    if (folder.isEmpty() || IsPathSeparator(folder.back())) return folder;
    return folder + QLatin1Char('/');
}
}  // namespace

int ConfigReservedLines(const QString& extension) {
    QString e = extension;
    // "~01" and ".~01" both give 60; the comparison is case-sensitive, and other extensions get
    // 120.
    if (e.startsWith(QLatin1Char('.'))) e.remove(0, 1);
    if (e == QLatin1String("~01")) return 60;
    if (e == QLatin1String("~02") || e == QLatin1String("~03")) return 90;
    return 120;
}

// --- Writer ---------------------------------------------------------------------------------

namespace {

// A text stays on its one line, and never reads back as the closing line: a blank after it
// keeps the values that follow in their places.
QString ConfigTextLine(const QString& text) {
    const QString line = ControlsToBlanks(text);
    return line == QLatin1String(ConfigClosingLine) ? line + QLatin1Char(' ') : line;
}

}  // namespace

void ConfigSetWriter::addFlag(bool value) { lines_ << (value ? QStringLiteral("1") : QStringLiteral("0")); }
void ConfigSetWriter::addInt(int value) { lines_ << QString::number(value); }
void ConfigSetWriter::addText(const QString& text) { lines_ << ConfigTextLine(text); }

void ConfigSetWriter::endFixedPart(int reservedLines) {
    for (int i = 0; i < reservedLines; ++i) lines_ << QString();
    lines_ << QString::fromLatin1(ConfigClosingLine);
}

void ConfigSetWriter::addPart(const QStringList& lines) {
    for (const QString& line : lines) lines_ << ConfigTextLine(line);
    // Written even after an empty part, so that each readPart() call still meets its own part.
    lines_ << QString::fromLatin1(ConfigClosingLine);
}

bool ConfigSetWriter::save(const QString& path, QString* error) const {
    return WriteLineFile(path, lines_, error);
}

// --- Reader ---------------------------------------------------------------------------------

bool ConfigSetReader::open(const QString& path) {
    lines_.clear();
    pos_ = 0;
    closingMet_ = false;
    faulty_ = false;
    return ReadLineFile(path, lines_);
}

QString ConfigSetReader::nextFixed() {
    if (closingMet_ || pos_ >= lines_.size()) return QString();
    const QString line = lines_.at(pos_++);
    // A file with fewer values than its reader knows must not hand out its closing line as
    // a value, nor lose the parts after it.
    if (line == QLatin1String(ConfigClosingLine)) {
        // From here on fixed reads return an empty string without moving pos_, which now stands on
        // the first line of the next part.
        closingMet_ = true;
        return QString();
    }
    return line;
}

// Everything but "0" is true, including a blank reserved line and the empty string returned past
// the closing line, so a flag the file lacks reads as true.
bool ConfigSetReader::readFlag() { return nextFixed() != QLatin1String("0"); }

int ConfigSetReader::readInt() {
    const QString line = nextFixed();
    // Blank lines give 0 without a fault. Text that is no number gives 0 as well but sets faulty_,
    // which stays set until the next open().
    if (line.trimmed().isEmpty()) return 0;
    bool error = false;
    const int v = TextToInt(line, error);
    if (error) faulty_ = true;
    return error ? 0 : v;
}

QString ConfigSetReader::readText() { return nextFixed(); }

void ConfigSetReader::skipToEndOfFixedPart() {
    // If nextFixed() has already taken the closing line, skipping again would swallow the first
    // part.
    if (closingMet_) return;
    // The search gives up after ConfigMaxSkippedLines lines, and the parts then start wherever
    // pos_ has come to.
    for (int n = 0; n < ConfigMaxSkippedLines && pos_ < lines_.size(); ++n) {
        if (lines_.at(pos_++) == QLatin1String(ConfigClosingLine)) break;
    }
    closingMet_ = true;
}

QStringList ConfigSetReader::readPart() {
    QStringList part;
    // A part without a closing line runs to the end of the file. Past the end the list is empty,
    // so a missing part looks like an empty one.
    while (pos_ < lines_.size()) {
        const QString line = lines_.at(pos_++);
        if (line == QLatin1String(ConfigClosingLine)) break;
        part << line;
    }
    return part;
}

void ConfigSetReader::reportIfFaulty(const QString& path) const {
    ReportBadNumber(faulty_, FileNameOf(path));
}

// --- The window's rules ---------------------------------------------------------------------

QString ConfigDialogCaption(const ConfigDialogRequest& r) {
    return IsBlank(r.title) ? QStringLiteral("Gestione configurazioni") : r.title;
}

QString ConfigDialogButtonCaption(const ConfigDialogRequest& r) {
    if (!IsBlank(r.buttonCaption)) return r.buttonCaption;
    return r.save ? QStringLiteral("Memorizza") : QStringLiteral("Seleziona");
}

QString ConfigDialogFolder(const ConfigDialogRequest& r) {
    return WithSeparator(FolderOrProgramFolder(TrimBlanks(r.folder)));
}

QStringList ListConfigurationFiles(const ConfigDialogRequest& r, const QString& search) {
    const QString folder = ConfigDialogFolder(r);
    // For an empty folder the current directory is listed, and the results are bare names.
    QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
    dir.setFilter(QDir::Files | QDir::Hidden | QDir::System);
    dir.setNameFilters({r.prefix + QStringLiteral("*.") + r.extension});
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    const QString wanted = UpperText(search);
    QStringList files;
    for (const QString& name : dir.entryList()) {
        // The search runs on the whole file name, extension included, not on the name
        // ConfigDisplayName() gives.
        if (!IsBlank(search) && !UpperText(name).contains(wanted)) continue;
        files << folder + name;
    }
    return files;
}

QString ConfigDisplayName(const QString& path) { return TitleCaseWords(BareFileName(path)); }

// The field stays while it holds text even if the search leaves few entries, otherwise it could
// not be cleared.
bool ConfigSearchFieldShown(const QString& search, int entries) { return NotBlank(search) || entries > 5; }

QString ConfigFileForName(const ConfigDialogRequest& r, const QString& name) {
    if (IsBlank(name)) return QString();
    const QString clean = CapitalizeWords(KeepFileNameChars(name));
    // A name that loses all its characters must not become a file called just "." and the
    // extension.
    if (clean.isEmpty()) return QString();
    // An existing configuration whose name differs only in case is the same one.
    return ResolveExistingPath(ConfigDialogFolder(r) + clean + QLatin1Char('.') + r.extension);
}

ConfigWindowSize ConfigWindowHeight(int entries, int itemHeight, int nameGroupHeight, int topBarHeight,
                                    int screenHeight) {
    // With 5 entries of height 20, a name group of 60, a top bar of 40 and a screen of 1000, this
    // is 7 * 21 + 60 + 40 + 42 = 289. That is under the 900 cap and within 270 to 970, so the
    // height is 289 and the top (1000 - 289 - 30) / 2 = 340.
    int wanted = (entries + 2) * (itemHeight + 1) + nameGroupHeight + topBarHeight + 42;
    wanted = std::min(wanted, static_cast<int>(std::nearbyint(screenHeight * 0.9)));
    ConfigWindowSize s;
    s.height = ClampLow(wanted, 270, screenHeight - 30);
    s.top = ClampLow((screenHeight - wanted - 30) / 2, 1, 3000);
    return s;
}

// A size out of range goes to 10, not to the nearest limit: 40 gives 10, not 32.
int ConfigListFont() { return ConfigListFontSize >= 6 && ConfigListFontSize <= 32 ? ConfigListFontSize : 10; }

// The entry comes without folder and extension, which are added again here. False means either
// that the user declined or that the file could not be removed.
bool DeleteConfiguration(const ConfigDialogRequest& r, const QString& entry, bool confirm) {
    if (confirm && !AskYesNo(QStringLiteral("Confermi cancellazione \"") + entry + QLatin1Char('"')))
        return false;
    return QFile::remove(ConfigDialogFolder(r) + entry + QLatin1Char('.') + r.extension);
}

QString ConfigSystemDialogChoice(const ConfigDialogRequest& r) {
    FileDialogRequest fr;
    fr.title = r.title;
    fr.fileName = r.initialName;
    fr.startFolder = FolderOrProgramFolder(TrimBlanks(r.folder));
    fr.filter = IsBlank(r.filter) ? QStringLiteral("File  |*.") + r.extension : r.filter;
    if (r.save) {
        const QString chosen = ChooseSaveFile(fr);
        // A name to save under gets the request's extension whatever was typed, while a file to
        // open is returned as chosen. The empty test keeps ChangeExt() from building a name out of
        // no choice.
        return chosen.isEmpty() ? QString() : ChangeExt(chosen, r.extension);
    }
    return ChooseOpenFile(fr);
}

void SetConfigurationDialog(std::function<QString(const ConfigDialogRequest&)> dialog) {
    g_dialog = std::move(dialog);
}

QString ShowConfigurationDialog(const ConfigDialogRequest& request) {
    // Cleared first, so that without an installed dialog the caller gets an empty name and not the
    // previous choice.
    ChosenFileName.clear();
    if (g_dialog) ChosenFileName = g_dialog(request);
    return ChosenFileName;
}

// Neighbouring arguments share a type, so swapped ones still compile; check the order at each
// call.
QString ChooseConfiguration(const QString& title, const QString& initialName, const QString& folder,
                            const QString& extension, const QString& filter, const QString& prefix, bool save,
                            bool systemButton, const QString& buttonCaption) {
    ConfigDialogRequest r;
    r.title = title;
    r.buttonCaption = buttonCaption;
    r.initialName = initialName;
    r.folder = folder;
    r.extension = extension;
    r.filter = filter;
    r.prefix = prefix;
    r.save = save;
    r.systemButton = systemButton;
    return ShowConfigurationDialog(r);
}

}  // namespace quib
