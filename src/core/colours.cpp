#include "core/colours.h"

#include "core/dialogs.h"
#include "core/line_file.h"
#include "core/paths.h"
#include "core/rounding.h"

#include <QGuiApplication>
#include <QRandomGenerator>

#include <algorithm>

namespace quib {

ColourScheme Colours;

namespace {

struct SystemColourEntry {
    int index;
    QPalette::ColorRole role;
};

// The desktop colours a scheme may name, by their index, and the palette role that plays
// the same part here.
constexpr SystemColourEntry kSystemColours[] = {
    {0, QPalette::Button},            // scroll bar
    {1, QPalette::Dark},              // desktop
    {2, QPalette::Highlight},         // active caption
    {3, QPalette::Mid},               // inactive caption
    {4, QPalette::Window},            // menu
    {5, QPalette::Base},              // window
    {6, QPalette::WindowText},        // window frame
    {7, QPalette::WindowText},        // menu text
    {8, QPalette::Text},              // window text
    {9, QPalette::HighlightedText},   // caption text
    {10, QPalette::Button},           // active border
    {11, QPalette::Button},           // inactive border
    {12, QPalette::Mid},              // application workspace
    {13, QPalette::Highlight},        // highlight
    {14, QPalette::HighlightedText},  // highlighted text
    {15, QPalette::Button},           // button face
    {16, QPalette::Dark},             // button shadow
    {17, QPalette::PlaceholderText},  // grey text
    {18, QPalette::ButtonText},       // button text
    {19, QPalette::WindowText},       // inactive caption text
    {20, QPalette::Light},            // button highlight
    {21, QPalette::Shadow},           // dark 3D shadow
    {22, QPalette::Midlight},         // 3D light
    {23, QPalette::ToolTipText},      // tooltip text
    {24, QPalette::ToolTipBase},      // tooltip background
    {26, QPalette::Link},             // hot-tracked item
    {27, QPalette::Highlight},        // active caption gradient
    {28, QPalette::Mid},              // inactive caption gradient
    {29, QPalette::Highlight},        // highlighted menu item
    {30, QPalette::Window},           // menu bar
};

// Without a window system (command-line tools, model tests) a light desktop stands in.
QColor StandInColour(QPalette::ColorRole role) {
    switch (role) {
    case QPalette::ToolTipBase: return QColor(255, 255, 225);
    case QPalette::Base:
    case QPalette::Light:
    case QPalette::HighlightedText: return QColor(255, 255, 255);
    case QPalette::Text:
    case QPalette::WindowText:
    case QPalette::ButtonText:
    case QPalette::ToolTipText:
    case QPalette::Shadow: return QColor(0, 0, 0);
    case QPalette::Highlight: return QColor(0, 120, 215);
    case QPalette::Dark:
    case QPalette::PlaceholderText: return QColor(160, 160, 160);
    case QPalette::Mid: return QColor(191, 205, 219);
    case QPalette::Link: return QColor(0, 102, 204);
    default: return QColor(240, 240, 240);
    }
}

int Part(qint32 colour, int shift) { return int((quint32(colour) >> shift) & 0xFF); }

qint32 FromParts(int red, int green, int blue) { return qint32(red | (green << 8) | (blue << 16)); }

// Red, green and blue of a stored colour, a system colour resolved first.
void SplitColour(qint32 colour, int& red, int& green, int& blue) {
    if (colour < 0) colour = StoredColour(ResolveSchemeColour(colour));
    red = Part(colour, 0);
    green = Part(colour, 8);
    blue = Part(colour, 16);
}

int Jitter(int x, const RandomBelow& random) {
    // round(0.3 x) with halves to even, in integers so no binary fraction tips a half.
    const int tenths = 3 * x;
    int s = tenths / 10;
    const int rest = tenths % 10;
    if (rest > 5 || (rest == 5 && (s % 2) == 1)) ++s;
    s = std::min(s, 24);
    const int r = s > 0 ? random(2 * s) : 0;
    return std::clamp(x + r - s, 0, 255);
}

}  // namespace

QPalette::ColorRole SystemColourRole(int index, bool* known) {
    for (const SystemColourEntry& e : kSystemColours)
        if (e.index == index) {
            if (known) *known = true;
            return e.role;
        }
    if (known) *known = false;
    return QPalette::Window;
}

QColor ResolveSchemeColour(qint32 stored) {
    if (stored >= 0) return QColor(Part(stored, 0), Part(stored, 8), Part(stored, 16));
    const QPalette::ColorRole role = SystemColourRole(int(stored & 0xFF));
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return StandInColour(role);
    QColor c = QGuiApplication::palette().color(QPalette::Active, role);
    c.setAlpha(255);
    return c;
}

qint32 StoredColour(const QColor& colour) {
    const QColor c = colour.toRgb();
    return FromParts(c.red(), c.green(), c.blue());
}

SchemeColour& ColourScheme::field(int i) {
    SchemeColour* fields[FieldCount] = {
        &WindowBackground, &GradientLight,    &GradientDark,     &PanelBackground,     &Table1,
        &Table2,           &NotesBackground,  &HighlightRows1,   &HighlightRows2,      &HighlightRows3,
        &SelectedRows,     &Texts,            &ProgressBar,      &TitleProductText,    &TitleVersionText,
        &TitleNoticeText,  &TitleEndText,     &MenuButtonsLight, &MenuButtonsDark,     &MenuBackgroundLight,
        &MenuBackgroundDark, &TitlePicture,
    };
    return *fields[std::clamp(i, 0, FieldCount - 1)];
}

SchemeColour ColourScheme::field(int i) const { return const_cast<ColourScheme*>(this)->field(i); }

bool operator==(const ColourScheme& a, const ColourScheme& b) {
    for (int i = 0; i < ColourScheme::FieldCount; ++i)
        if (!(a.field(i) == b.field(i))) return false;
    return true;
}

QString ColourSchemeFileName(int number) {
    return QStringLiteral("Colori") + IntToText2(number) + QStringLiteral(".dat");
}

QStringList ColourSchemeLines(const ColourScheme& scheme) {
    QStringList lines;
    for (int i = 0; i < ColourScheme::FieldCount; ++i) lines << QString::number(scheme.field(i).stored());
    return lines;
}

void SetDefaultColours() { Colours = ColourScheme(); }

void ApplyColourScheme(int number) {
    SetDefaultColours();
    if (number < 1 || number > LastColourSchemeFile) return;
    QStringList lines;
    QString readError;
    if (!ReadLineFile(DataFilePath(ColourSchemeFileName(number)), lines, &readError)) return;
    bool faulty = false;
    // A short file keeps the built-in colour of each line it lacks: black there would leave
    // texts and backgrounds unreadable.
    const int count = std::min<int>(lines.size(), ColourScheme::FieldCount);
    for (int i = 0; i < count; ++i) Colours.field(i) = SchemeColour(qint32(NumberLineToInt(lines.at(i), faulty)));
    if (!readError.isEmpty()) ErrorBox(readError);
    ReportBadNumber(faulty, QString());
}

bool SaveColourScheme(int number) {
    if (number < 1 || number > LastColourSchemeFile) return false;
    const QString name = ColourSchemeFileName(number);
    if (WriteLineFile(DataFilePath(name), ColourSchemeLines(Colours))) return true;
    ErrorBox(QStringLiteral("Impossibile salvare il file ") + name);
    return false;
}

qint32 JitterColour(qint32 colour, const RandomBelow& random) {
    const RandomBelow source =
        random ? random : RandomBelow([](int n) { return int(QRandomGenerator::global()->bounded(n)); });
    int red, green, blue;
    SplitColour(colour, red, green, blue);
    red = Jitter(red, source);
    green = Jitter(green, source);
    blue = Jitter(blue, source);
    return FromParts(red, green, blue);
}

qint32 PermuteChannels(qint32 colour, int mode) {
    int r, g, b;
    SplitColour(colour, r, g, b);
    switch (mode) {
    case 1: return FromParts(r, b, g);
    case 2: return FromParts(b, g, r);
    case 3: return FromParts(b, r, g);
    case 4: return FromParts(g, b, r);
    case 5: return FromParts(g, r, b);
    default: return FromParts(r, g, b);
    }
}

}  // namespace quib
