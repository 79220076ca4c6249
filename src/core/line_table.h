#pragma once
// Files of one value per line in a fixed order, without keys (the system settings, the
// last-use file): one row per line says the kind of value, the global it fills and its
// default, so that reading, writing and resetting follow the same list.
#include <QString>
#include <QStringList>

#include <variant>
#include <vector>

namespace quib {

enum class LineKind {
    Int,           // decimal digits, "-" in front when negative
    Int64,         // a 64-bit global stored as a 32-bit line: sign-extended when read,
                   // the low 32 bits written
    Bool,          // "1" true, "0" (or empty) false; read true when the number is above 0
    InvertedBool,  // stored negated: read true when the number is exactly 0
    Text,          // cleaned of control characters when written
    Real,          // FormatNumber code 17
    Fixed,         // a reserved line: written as its fixed text, skipped when read
};

// How a file writes the integer 0 and the boolean false.
enum class ZeroStyle {
    Digit,  // "0"
    Empty,  // an empty line
};

struct LineRow {
    using Target = std::variant<std::monostate, int*, qint64*, bool*, QString*, double*>;
    using Value = std::variant<std::monostate, int, qint64, bool, QString, double>;

    LineKind kind = LineKind::Fixed;
    Target target;
    Value value;                  // the default; for Fixed rows the text written
    bool resetByDefaults = true;  // false: defaults leave the global as it is
    bool ownedHere = true;        // false: a global whose owner resets it at start of run
    // Int and Real rows: the values the program can work with. A number outside them counts
    // as a bad number of the file and the global takes its default; so does an empty line,
    // silently (the line an older layout lacks).
    bool ranged = false;
    double lowest = 0;
    double highest = 0;

    LineRow& within(double low, double high) {
        ranged = true;
        lowest = low;
        highest = high;
        return *this;
    }
};

class LineTable {
public:
    explicit LineTable(ZeroStyle zeroStyle) : zeroStyle_(zeroStyle) {}

    // Rows in the order of the file's lines. Each returns the row just added so that a
    // caller can adjust its flags.
    LineRow& addInt(int& global, int def);
    LineRow& addInt64(qint64& global, qint64 def);
    LineRow& addBool(bool& global, bool def);
    LineRow& addInvertedBool(bool& global, bool def);
    LineRow& addText(QString& global, const QString& def);
    LineRow& addReal(double& global, double def);
    LineRow& addFixed(const QString& text, int count = 1);

    int lineCount() const { return int(rows_.size()); }
    const std::vector<LineRow>& rows() const { return rows_; }

    // Every global to its default (rows marked otherwise excepted); with ownedOnly, only the
    // rows whose global belongs to the file's own module.
    void applyDefaults(bool ownedOnly = false) const;
    // Fills the globals from the lines of a file; missing lines read as empty texts (an
    // older, shorter layout), or with missingKeepDefaults leave their globals as they are (a
    // file cut short, whose lost lines are not empty values). Numbers that don't parse give
    // 0, numbers out of their row's range the default; both make the result true (one report
    // for the file).
    bool read(const QStringList& lines, bool missingKeepDefaults = false) const;
    // The lines of the file for the current values of the globals.
    QStringList write() const;

private:
    LineRow& add(LineKind kind, LineRow::Target target, LineRow::Value value);

    ZeroStyle zeroStyle_;
    std::vector<LineRow> rows_;
};

}  // namespace quib
