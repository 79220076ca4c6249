/*
 * Maps a settings file of one value per line onto global variables through an ordered table of
 * rows. The add functions build the table, and a row's position is its line number in the file, so
 * reading, writing and the table itself must keep one order. Each row holds a pointer to its
 * global, the default and the kind that selects the conversion. Defaults are normally applied
 * before reading, because reading can leave globals untouched when the file is short.
 */
#include "core/line_table.h"

#include "core/rounding.h"
#include "core/text.h"

namespace quib {

namespace {
constexpr int kRealCode = 17;

// NaN is outside every range.
bool InRange(const LineRow& row, double v) { return !row.ranged || (v >= row.lowest && v <= row.highest); }

// An out-of-range value gives way to the row's default; only a line that holds something is
// reported (an empty line is a line of a shorter, older layout).
template <typename T>
T Checked(const LineRow& row, T v, const QString& line, bool& bad) {
    // With a range of 6 to 32 and a default of 10, a line holding 40 yields 10 and sets bad; an
    // empty line that parses outside the range yields 10 without setting it.
    if (InRange(row, double(v))) return v;
    if (!IsBlank(line)) bad = true;
    return std::get<T>(row.value);
}
}  // namespace

// The kind must agree with the types held in target and value: the std::get calls of the other
// methods throw when they differ. The global is bound by address and must outlive the table.
LineRow& LineTable::add(LineKind kind, LineRow::Target target, LineRow::Value value) {
    LineRow row;
    row.kind = kind;
    row.target = std::move(target);
    row.value = std::move(value);
    rows_.push_back(std::move(row));
    return rows_.back();
}

LineRow& LineTable::addInt(int& global, int def) { return add(LineKind::Int, &global, def); }
LineRow& LineTable::addInt64(qint64& global, qint64 def) { return add(LineKind::Int64, &global, def); }
LineRow& LineTable::addBool(bool& global, bool def) { return add(LineKind::Bool, &global, def); }
// The default is the global's own value, not the line's: true here is written as zero.
LineRow& LineTable::addInvertedBool(bool& global, bool def) {
    return add(LineKind::InvertedBool, &global, def);
}
LineRow& LineTable::addText(QString& global, const QString& def) { return add(LineKind::Text, &global, def); }
LineRow& LineTable::addReal(double& global, double def) { return add(LineKind::Real, &global, def); }

// Returns the last of the added rows, so settings chained on the result affect that one alone.
LineRow& LineTable::addFixed(const QString& text, int count) {
    LineRow* last = nullptr;
    for (int i = 0; i < count; ++i) last = &add(LineKind::Fixed, std::monostate{}, text);
    return *last;
}

void LineTable::applyDefaults(bool ownedOnly) const {
    for (const LineRow& row : rows_) {
        if (!row.resetByDefaults || (ownedOnly && !row.ownedHere)) continue;
        switch (row.kind) {
        case LineKind::Int: *std::get<int*>(row.target) = std::get<int>(row.value); break;
        case LineKind::Int64: *std::get<qint64*>(row.target) = std::get<qint64>(row.value); break;
        case LineKind::Bool:
        case LineKind::InvertedBool: *std::get<bool*>(row.target) = std::get<bool>(row.value); break;
        case LineKind::Text: *std::get<QString*>(row.target) = std::get<QString>(row.value); break;
        case LineKind::Real: *std::get<double*>(row.target) = std::get<double>(row.value); break;
        case LineKind::Fixed: break;
        }
    }
}

bool LineTable::read(const QStringList& lines, bool missingKeepDefaults) const {
    bool bad = false;
    for (size_t i = 0; i < rows_.size(); ++i) {
        // Globals past the end of the file keep what they held before the call; without the flag
        // they are set from an empty line.
        if (missingKeepDefaults && qsizetype(i) >= lines.size()) break;
        const LineRow& row = rows_[i];
        // A short file (an older layout) reads its missing lines as empty texts.
        const QString line = qsizetype(i) < lines.size() ? lines.at(qsizetype(i)) : QString();
        switch (row.kind) {
        case LineKind::Int:
            *std::get<int*>(row.target) = Checked(row, TextToInt(line, bad), line, bad);
            break;
        case LineKind::Int64: *std::get<qint64*>(row.target) = qint64(TextToInt(line, bad)); break;
        // A negative number gives false here and in the inverted kind too, which is true for
        // exactly 0.
        case LineKind::Bool: *std::get<bool*>(row.target) = TextToInt(line, bad) > 0; break;
        case LineKind::InvertedBool: *std::get<bool*>(row.target) = TextToInt(line, bad) == 0; break;
        case LineKind::Text: *std::get<QString*>(row.target) = line; break;
        case LineKind::Real:
            *std::get<double*>(row.target) = Checked(row, ParseNumberWithExponent(line, bad), line, bad);
            break;
        // The line's content is ignored, but it still takes up its position, keeping later rows
        // aligned.
        case LineKind::Fixed: break;
        }
    }
    // A faulty line doesn't stop the loop; the result covers the whole file.
    return bad;
}

QStringList LineTable::write() const {
    const bool emptyZero = zeroStyle_ == ZeroStyle::Empty;
    auto intText = [&](qint64 v) { return v == 0 && emptyZero ? QString() : QString::number(v); };
    // False follows the table's zero style, so it becomes either an empty line or 0.
    auto boolText = [&](bool on) { return on ? QStringLiteral("1") : intText(0); };
    QStringList out;
    out.reserve(qsizetype(rows_.size()));
    for (const LineRow& row : rows_) {
        switch (row.kind) {
        case LineKind::Int: out << intText(*std::get<int*>(row.target)); break;
        case LineKind::Int64:
            // Keeps the low 32 bits, read as a signed number: 4294967295 is written as -1.
            out << intText(qint64(qint32(quint32(quint64(*std::get<qint64*>(row.target)) & 0xFFFFFFFFu))));
            break;
        case LineKind::Bool: out << boolText(*std::get<bool*>(row.target)); break;
        case LineKind::InvertedBool: out << boolText(!*std::get<bool*>(row.target)); break;
        case LineKind::Text: out << CleanText(*std::get<QString*>(row.target)); break;
        case LineKind::Real: out << FormatNumber(kRealCode, false, *std::get<double*>(row.target)); break;
        case LineKind::Fixed: out << std::get<QString>(row.value); break;
        }
    }
    return out;
}

}  // namespace quib
