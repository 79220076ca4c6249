#pragma once
// TForm45 "Fogli da vidimare" without its window: the line each stamped sheet carries, and the
// entry the accounting print chooser calls. The window prints the lines on the program's
// printer, one page per sheet number.
#include <QString>
#include <QStringList>

#include <functional>

namespace quib {

inline constexpr char StampSheetsCaption[] = "Fogli da vidimare";
inline constexpr char StampSheetsHelpPage[] = "contabilita\\stampa_libretto.html";
inline constexpr char DefaultStampSheetsPrefix[] = "Pagina ";
inline constexpr int DefaultStampSheetsNumber = 2;
inline constexpr int DefaultStampSheetsMargin = 1;
inline constexpr int MaxStampSheetsMargin = 1000;
// The default print font: Arial of 15 screen pixels.
inline constexpr char DefaultStampSheetsFont[] = "Arial";
inline constexpr int DefaultStampSheetsFontPixels = 15;

// The line of sheet k: the margin's blanks (one at least), the prefix, a blank and k.
QString StampSheetLine(const QString& prefix, int number, int margin);
// The lines of sheets from to to; none when to is below from.
QStringList StampSheetLines(const QString& prefix, int from, int to, int margin);

// Shows TForm45 (installed by the window; without one nothing happens).
void ShowStampSheetsDialog();
void SetStampSheetsWindow(std::function<void()> window);

}  // namespace quib
