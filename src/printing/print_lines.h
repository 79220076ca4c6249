#pragma once
// The print lines of the bill engine: a composed document is a list of lines, each already
// placed on its page and line slot, from which any page is drawn on demand.
//
// A list keeps its lines in composition order in one vector, with the index of the first line
// of every page: pages only grow while a document is composed, so the lines of page n are one
// run of the vector, found without walking the lines before it.
#include "printing/output_device.h"

#include <QString>
#include <QtGlobal>

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace quib {

// Line kinds (Tipo).
enum PrintLineKind : std::uint8_t {
    LineNormal = 0,
    LineRuleUnderValues = 1,  // sets LineaPrec
    LineRuleUnderAll = 2,     // sets LineaSucc
    LineCarryIn = 3,          // "Riporto" at the top of a page
    LinePageEnd = 4,          // "a Riportare", the final total, or blank
};

// Column texts are kept to this many characters.
inline constexpr int PrintColumnChars = 24;

// A line of the table documents (bill, summaries, price lists, comparison table, recaps).
struct RigaStCmet {
    std::array<QString, 9> Scol;  // columns 1 to 9 (Scol[0] is column 1)
    QString Slav;                 // the description column
    Tallinea Allinea2 = Asx;      // alignment of the description
    std::int32_t Npag = 0;
    std::int32_t Nrig = 0;
    std::int32_t Colore = 0;   // text colour when composed
    bool LineaPrec = false;    // rule across the value columns under the line
    bool LineaSucc = false;    // rule across the whole table under the line
    bool RigaDescrOk = false;  // description in DescriptionFont
    std::uint8_t Tipo = LineNormal;
};

// A line of the accounting documents other than the certificate: the same fields, kept in the
// engine's one table list.
using RigaStLmis = RigaStCmet;

// A line of the category list and the offer: the seven texts of the wide layout (the narrow
// one uses the first four: description, then its columns 2 to 4).
struct RigaStLcat {
    QString Scol1d;  // description
    QString Scol2a;  // wide: column 1 (number, code); narrow: column 2 (unit and quantity)
    QString Scol3a;  // wide: unit; narrow: prices
    QString Scol4a;  // wide: quantity; narrow: amount (the total column)
    QString Scol5b;  // wide: price in figures
    QString Scol6b;  // wide: price in words
    QString Scol7b;  // wide: amount (the total column)
    Tallinea Allinea2 = Asx;
    std::int32_t Npag = 0;
    std::int32_t Nrig = 0;
    std::int32_t Colore = 0;
    bool LineaPrec = false;
    bool LineaSucc = false;
    bool RigaDescrOk = false;
    std::uint8_t Tipo = LineNormal;
};

template <typename Line>
class PrintLineList {
public:
    // Appends a line; its page must not be below the page of the last line.
    Line& append(Line line) {
        Q_ASSERT(lines_.empty() || line.Npag >= lines_.back().Npag);
        const std::size_t page = line.Npag < 0 ? 0 : std::size_t(line.Npag);
        while (pageBegin_.size() <= page) pageBegin_.push_back(lines_.size());
        lines_.push_back(std::move(line));
        return lines_.back();
    }
    // The line composed last (the list's head); null when the list is empty.
    Line* head() { return lines_.empty() ? nullptr : &lines_.back(); }
    const Line* head() const { return lines_.empty() ? nullptr : &lines_.back(); }

    // The lines of page n in composition order (none for a page without lines).
    std::span<const Line> page(int n) const {
        if (n < 0 || std::size_t(n) >= pageBegin_.size()) return {};
        const std::size_t begin = pageBegin_[std::size_t(n)];
        const std::size_t end = std::size_t(n) + 1 < pageBegin_.size() ? pageBegin_[std::size_t(n) + 1] : lines_.size();
        return std::span<const Line>(lines_.data() + begin, end - begin);
    }

    const std::vector<Line>& lines() const { return lines_; }
    std::size_t size() const { return lines_.size(); }
    bool empty() const { return lines_.empty(); }
    void clear() {
        lines_.clear();
        pageBegin_.clear();
    }
    void reserve(std::size_t n) { lines_.reserve(n); }

private:
    std::vector<Line> lines_;
    // pageBegin_[n]: index of the first line of page n or of a later page.
    std::vector<std::size_t> pageBegin_;
};

}  // namespace quib
