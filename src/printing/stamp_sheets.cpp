/*
 * Builds the numbered lines for the sheets and calls the installed window, if there is one.
 */
#include "printing/stamp_sheets.h"

#include <algorithm>

namespace quib {

namespace {
std::function<void()> g_stampSheetsWindow;
}

QString StampSheetLine(const QString& prefix, int number, int margin) {
    // Prefix "Pagina ", number 2 and margin 0 give one margin blank, "Pagina", two blanks (the
    // prefix's and the added one) and "2".
    return QString(std::max(margin, 1), QLatin1Char(' ')) + prefix + QLatin1Char(' ') + QString::number(number);
}

QStringList StampSheetLines(const QString& prefix, int from, int to, int margin) {
    QStringList lines;
    for (int k = from; k <= to; ++k) lines << StampSheetLine(prefix, k, margin);
    return lines;
}

void ShowStampSheetsDialog() {
    if (g_stampSheetsWindow) g_stampSheetsWindow();
}

void SetStampSheetsWindow(std::function<void()> window) { g_stampSheetsWindow = std::move(window); }

}  // namespace quib
