#pragma once
// Named configurations of the settings windows: the state of a window's controls stored
// under a name of the user's choice, as "<name>.~NN" in the data folder (NN: the window's
// number), picked, named and deleted in the "Gestione configurazioni" window.
//
// Every file: the window's fixed values one per line (flags "1"/"0", integers in decimal,
// texts on one line), the window's reserved empty lines, the closing line; then the
// variable parts, each closed by the closing line.
#include <QString>
#include <QStringList>

#include <functional>

namespace quib {

inline constexpr char ConfigClosingLine[] = "ScNfilVx9Ukj";
// Lines read and dropped at most while looking for the closing line of the fixed part.
inline constexpr int ConfigMaxSkippedLines = 1001;

// The full name of the file chosen by the last ChooseConfiguration or ChooseFile; empty when
// nothing was chosen.
extern QString ChosenFileName;

// The reserved empty lines of a window's extension ("~01" ... "~16"); 120 for one not listed.
int ConfigReservedLines(const QString& extension);

class ConfigSetWriter {
public:
    void addFlag(bool value);
    void addInt(int value);
    void addText(const QString& text);
    // The end of the fixed part: the reserved empty lines and the closing line.
    void endFixedPart(int reservedLines);
    // A variable part: its lines and the closing line.
    void addPart(const QStringList& lines);
    const QStringList& lines() const { return lines_; }
    // Through a temporary file: a failed write leaves the old configuration as it was.
    bool save(const QString& path, QString* error = nullptr) const;

private:
    QStringList lines_;
};

class ConfigSetReader {
public:
    ConfigSetReader() = default;
    explicit ConfigSetReader(QStringList lines) : lines_(std::move(lines)) {}
    bool open(const QString& path);
    // Fixed values. A flag is true unless its line is exactly "0"; an empty line is the
    // number 0; a line that is no number reads 0 and marks the file faulty. Once the closing
    // line has been met every further value reads as from an empty line.
    bool readFlag();
    int readInt();
    QString readText();
    // Drops lines up to and including the closing line (at most ConfigMaxSkippedLines).
    void skipToEndOfFixedPart();
    // One variable part: its lines up to its closing line or the end of the file.
    QStringList readPart();
    bool faulty() const { return faulty_; }
    // "Dati numerici errati: <file>" when a number was bad.
    void reportIfFaulty(const QString& path) const;

private:
    QString nextFixed();
    QStringList lines_;
    qsizetype pos_ = 0;
    bool closingMet_ = false;
    bool faulty_ = false;
};

// --- The "Gestione configurazioni" window ------------------------------------------------

struct ConfigDialogRequest {
    QString title;          // blank: "Gestione configurazioni"
    QString buttonCaption;  // blank: "Memorizza" (save) or "Seleziona" (select)
    QString initialName;
    QString folder;     // blank: the data folder
    QString extension;  // without the point
    QString filter;     // of the system dialogs; blank: "File  |*." + extension
    QString prefix;     // of the names listed
    bool save = false;
    bool systemButton = false;
};

// The window caption and main button's caption for a request.
QString ConfigDialogCaption(const ConfigDialogRequest& request);
QString ConfigDialogButtonCaption(const ConfigDialogRequest& request);
// The folder listed, with its closing separator.
QString ConfigDialogFolder(const ConfigDialogRequest& request);
// The files of the folder matching prefix + "*." + extension (in name order); with a
// non-blank search text only those whose name (extension included) holds it, in upper case.
QStringList ListConfigurationFiles(const ConfigDialogRequest& request, const QString& search = QString());
// What the list shows of a file: its bare name, each word with only its first letter in
// capitals ("riepilogo_LAVORI" -> "Riepilogo_Lavori").
QString ConfigDisplayName(const QString& path);
// The search field shows while it holds a text or the list has more than 5 entries.
bool ConfigSearchFieldShown(const QString& search, int entries);
// The file a typed name means: only blanks, "-", digits, letters and "_" kept, words
// capitalised, folder + name + "." + extension; empty for a blank name.
QString ConfigFileForName(const ConfigDialogRequest& request, const QString& name);
// The window's height and top for a list of entries.
struct ConfigWindowSize {
    int height = 0;
    int top = 0;
};
ConfigWindowSize ConfigWindowHeight(int entries, int itemHeight, int nameGroupHeight, int topBarHeight,
                                    int screenHeight);
// The list's font size: ConfigListFontSize when 6 to 32, else 10.
int ConfigListFont();
// "Cancella": asks (when confirm) and deletes the entry's file; true when it was deleted.
bool DeleteConfiguration(const ConfigDialogRequest& request, const QString& entry, bool confirm);
// The system-dialog button: the system's save or open dialog; empty when cancelled.
QString ConfigSystemDialogChoice(const ConfigDialogRequest& request);

// Shows the window; the chosen file or empty. The window installs itself; without it
// nothing is chosen.
QString ShowConfigurationDialog(const ConfigDialogRequest& request);
void SetConfigurationDialog(std::function<QString(const ConfigDialogRequest&)> dialog);

// The settings windows' entry: returns the chosen file (also left in ChosenFileName). A blank
// buttonCaption leaves the main button its default caption.
QString ChooseConfiguration(const QString& title, const QString& initialName, const QString& folder,
                            const QString& extension, const QString& filter, const QString& prefix, bool save,
                            bool systemButton, const QString& buttonCaption = QString());

}  // namespace quib
