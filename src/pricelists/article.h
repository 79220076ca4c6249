#pragma once
// One article of a price list: its summary (what the index file and the article lists hold),
// its full record (the article file) and its two descriptions (chains of lines).
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

namespace quib {

// 0 is the local list of the open document, 1 the reference list.
using PriceListSlot = int;
inline constexpr int PriceListSlotCount = 2;

// Stored wherever a code or a record number is absent.
inline constexpr std::int32_t NoRecord = 999999999;

// Capacities of the length-prefixed strings of the record files.
inline constexpr int AlphaCodeChars = 24;
inline constexpr int UnitChars = 15;
inline constexpr int IndexTextChars = 154;
inline constexpr int DescriptionLineChars = 42;

// A record number that names a live article: 1 to 999999998.
inline bool IsLiveArticleNo(std::int32_t articleNo) { return articleNo > 0 && articleNo < NoRecord; }

struct ArticleSummary {
    std::int32_t Code = NoRecord;
    std::int32_t ArticleNo = NoRecord;  // record of the article file; the article's identity
    QString AlphaCode;                  // at most 24 characters
    // The three category levels (a level of a negative code keeps its low byte only).
    std::uint16_t WorkBody = 0;
    std::uint16_t Category = 0;
    std::uint16_t SubCategory = 0;
    QString Unit;  // at most 15 characters
    std::array<double, 3> Prices{};
    QString IndexText;  // at most 154 characters, upper case
};

// One article of a slot's in-memory list.
struct ArticleNode : ArticleSummary {
    std::int32_t IndexNo = NoRecord;  // record of the index file
    std::uint8_t Duplicate = 0;       // scratch of the duplicate check
    std::uint8_t SavedSelected = 0;   // the user's marked articles
    std::uint8_t Selected = 0;        // chosen by the current search or selection
    std::uint8_t Listed = 0;          // shown by the article windows
};

// The article file's record.
struct ArticleRecord {
    std::int32_t ShortTextFirst = NoRecord;
    std::int32_t FullTextFirst = NoRecord;
    QString Unit;
    std::int32_t Code = NoRecord;
    QString AlphaCode;
    std::array<double, 3> Prices{};
    std::int32_t CategoryCode = 0;
    float LabourPercent = 0;
    float SafetyPercent = 0;
    std::uint8_t LumpSum = 0;                 // 1 "a corpo", 0 "misura"
    std::uint8_t NotPrinted = 0;              // 1: left out of the printed price list
    std::array<std::uint8_t, 31> Reserved{};  // carried over unchanged
};

// One line of a description.
struct DescriptionLine {
    std::uint8_t ParagraphEnd = 0;  // 1: the paragraph ends with this line
    QString Text;                   // at most 42 characters
};

// A description: its lines in order.
using DescriptionChain = std::vector<DescriptionLine>;

// An article with its text.
struct ArticleBuffer : ArticleRecord {
    DescriptionChain ShortText;  // "descrizione ridotta"
    DescriptionChain FullText;   // "descrizione intera"
};

}  // namespace quib
