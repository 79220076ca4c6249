#pragma once
// Re-flowing the lines of a multi-line text into paragraphs.
#include <QStringList>

namespace quib {

// Lines are joined into paragraphs up to width characters: a line ending in "!", ".", ":",
// ";" or "?" ends its paragraph, a blank line ends it and disappears, longer text is cut
// at its last blank within the width. Width 3 or less leaves the lines as they are.
QStringList ReflowLines(const QStringList& lines, int width);
// Each paragraph on one line.
QStringList UnwrapLines(const QStringList& lines);

}  // namespace quib
