#pragma once
// The colour scheme every window applies when it is shown: 22 interface colours, kept as
// stored in the scheme files ("Colori" + two digits + ".dat", one signed number a line) and
// turned into a colour only when drawn.
#include <QColor>
#include <QPalette>
#include <QString>
#include <QVariant>

#include <functional>

namespace quib {

// A stored colour: 0x00BBGGRR (red in the lowest byte), or 0xFF0000nn for the system colour
// of index nn, which follows the desktop's palette.
QColor ResolveSchemeColour(qint32 stored);
// The palette role standing for a system colour index; known is false for an index without
// one (such a colour takes the window colour).
QPalette::ColorRole SystemColourRole(int index, bool* known = nullptr);
// The stored form of a plain colour (alpha dropped).
qint32 StoredColour(const QColor& colour);

class SchemeColour {
public:
    constexpr SchemeColour() = default;
    constexpr SchemeColour(qint32 stored) : stored_(stored) {}
    explicit SchemeColour(const QColor& colour) : stored_(StoredColour(colour)) {}

    constexpr qint32 stored() const { return stored_; }
    constexpr bool isSystemColour() const { return stored_ < 0; }
    // Every use of a scheme colour goes through here.
    QColor resolved() const { return ResolveSchemeColour(stored_); }
    operator QColor() const { return resolved(); }
    operator QVariant() const { return QVariant(resolved()); }

    // The few QColor calls windows make on a scheme colour.
    QString name() const { return resolved().name(); }
    int red() const { return resolved().red(); }
    int green() const { return resolved().green(); }
    int blue() const { return resolved().blue(); }
    QRgb rgb() const { return resolved().rgb(); }
    QColor lighter(int factor = 150) const { return resolved().lighter(factor); }
    QColor darker(int factor = 200) const { return resolved().darker(factor); }

    friend constexpr bool operator==(SchemeColour a, SchemeColour b) { return a.stored_ == b.stored_; }

private:
    qint32 stored_ = 0;
};

// The 22 fields in the order of the scheme file; the initial values are the built-in scheme.
struct ColourScheme {
    static constexpr int FieldCount = 22;

    SchemeColour WindowBackground{15854571};
    SchemeColour GradientLight{16245196};
    SchemeColour GradientDark{9649677};
    SchemeColour PanelBackground{12683109};
    SchemeColour Table1{15195870};
    SchemeColour Table2{-16777201};  // system colour 15, the button face
    SchemeColour NotesBackground{16443870};
    SchemeColour HighlightRows1{16245196};
    SchemeColour HighlightRows2{-16777192};  // system colour 24, the tooltip background
    SchemeColour HighlightRows3{12180735};
    SchemeColour SelectedRows{14739953};
    SchemeColour Texts{8388608};
    SchemeColour ProgressBar{3604480};
    SchemeColour TitleProductText{8388608};
    SchemeColour TitleVersionText{7846911};
    SchemeColour TitleNoticeText{128};
    SchemeColour TitleEndText{16777215};
    SchemeColour MenuButtonsLight{13665116};
    SchemeColour MenuButtonsDark{9452297};
    SchemeColour MenuBackgroundLight{16245453};
    SchemeColour MenuBackgroundDark{15966336};
    SchemeColour TitlePicture{9649677};

    // Field i (0 to 21) in file order.
    SchemeColour& field(int i);
    SchemeColour field(int i) const;

    friend bool operator==(const ColourScheme& a, const ColourScheme& b);
};

// The active scheme, read by every window.
extern ColourScheme Colours;

// The highest scheme number with a file; 0 and any number outside 1 to this are the built-in
// scheme.
constexpr int LastColourSchemeFile = 25;

QString ColourSchemeFileName(int number);  // "Colori" + two digits + ".dat"
// The 22 lines of a scheme file for a scheme.
QStringList ColourSchemeLines(const ColourScheme& scheme);

// Colours := the built-in scheme.
void SetDefaultColours();
// Loads scheme number into Colours: the built-in scheme, then each line the file has (a
// missing or unreadable file leaves the built-in scheme, silently). A line that is not a
// number gives 0 and, after the file, "Dati numerici errati".
void ApplyColourScheme(int number);
// Writes Colours as scheme number (1 to 25 only, else nothing) through a temporary file; a
// file that cannot be written is reported by name. False when nothing was written.
bool SaveColourScheme(int number);

// A uniform random integer from 0 to n - 1.
using RandomBelow = std::function<int(int n)>;
// Each part x moved at random by -s to s - 1, s = round(0.3 x) (halves to even) at most 24,
// kept in 0..255; red first, then green, then blue. A system colour is resolved first. The
// result is a plain RGB colour in stored form. Without a source the program's generator.
qint32 JitterColour(qint32 colour, const RandomBelow& random = {});
// The parts rearranged: mode 0 RGB, 1 RBG, 2 BGR, 3 BRG, 4 GBR, 5 GRB (red, green, blue
// taken from the letters in that order).
qint32 PermuteChannels(qint32 colour, int mode);

}  // namespace quib
