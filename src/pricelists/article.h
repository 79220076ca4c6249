#pragma once
// One article of a price list: its summary (what the index file and the article lists hold),
// its full record (the article file) and its two descriptions (chains of lines).
#include <QString>

#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>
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

// The code page's upper case of each byte (one byte stays one byte).
const std::array<unsigned char, 256>& CodePageUpperBytes();
// True when the bytes are their own upper case.
bool IsUpperCodePageText(const char* bytes, int size);
// The code page's bytes of text, at most capacity of them (a character the code page lacks
// becomes '?', as the record files store it); the number written.
int EncodeCodePageText(const QString& text, char* out, int capacity);
QString DecodeCodePageText(const char* bytes, int size);

// A text of an article list as its record file stores it: at most Capacity code-page bytes,
// held in place, so a list of 100 000 articles is one block of memory and its look-ups and
// searches read the bytes themselves. It reads as a QString where one is wanted (decoded
// then); a QString assigned to it is cut to Capacity characters and encoded, as the record
// writer would.
template <int Capacity>
class CodePageText {
    static_assert(Capacity > 0 && Capacity < 256);

public:
    CodePageText() = default;
    explicit CodePageText(const QString& text) { *this = text; }
    CodePageText& operator=(const QString& text) {
        setBytes(buffer_.data(), EncodeCodePageText(text, buffer_.data(), Capacity));
        return *this;
    }
    // The first size bytes of bytes (at most Capacity of them).
    void setBytes(const char* bytes, int size) {
        size_ = static_cast<std::uint8_t>(size < 0 ? 0 : size > Capacity ? Capacity : size);
        if (bytes != buffer_.data()) std::memcpy(buffer_.data(), bytes, size_);
        upper_ = Unknown;
    }

    QString toString() const { return DecodeCodePageText(buffer_.data(), size_); }
    operator QString() const { return toString(); }

    int size() const { return size_; }
    bool isEmpty() const { return size_ == 0; }
    void clear() { size_ = 0, upper_ = Yes; }
    const char* data() const { return buffer_.data(); }
    std::string_view bytes() const { return {buffer_.data(), size_}; }
    // True when the text is its own upper case, as stored codes and index texts mostly are:
    // a search compares the bytes as they are then. Worked out at the first call and kept,
    // not at every load: most lists are never searched.
    bool isUpper() const {
        if (upper_ == Unknown) upper_ = IsUpperCodePageText(buffer_.data(), size_) ? Yes : No;
        return upper_ == Yes;
    }
    // isUpper, and neither end is a blank (a byte under 33): the text is its own look-up key.
    bool isPlainKey() const {
        return isUpper() && (size_ == 0 || (static_cast<unsigned char>(buffer_[0]) >= 33 &&
                                            static_cast<unsigned char>(buffer_[size_ - 1u]) >= 33));
    }

    friend bool operator==(const CodePageText& a, const CodePageText& b) { return a.bytes() == b.bytes(); }
    friend bool operator==(const CodePageText& a, const QString& b) { return a.toString() == b; }
    friend bool operator==(const CodePageText& a, const char* b) { return a.toString() == QString::fromUtf8(b); }

private:
    enum : std::uint8_t { Unknown, Yes, No };
    std::uint8_t size_ = 0;
    mutable std::uint8_t upper_ = Yes;
    std::array<char, Capacity> buffer_{};
};

struct ArticleSummary {
    // The prices first and the texts last, so that no field is padded: a node of a list is
    // 248 bytes. The codes, the record number and the code's bytes lie within 64 bytes: a
    // look-up reads one or two cache lines of a node.
    std::array<double, 3> Prices{};
    std::int32_t Code = NoRecord;
    std::int32_t ArticleNo = NoRecord;  // record of the article file; the article's identity
    // The three category levels (a level of a negative code keeps its low byte only).
    std::uint16_t WorkBody = 0;
    std::uint16_t Category = 0;
    std::uint16_t SubCategory = 0;
    CodePageText<AlphaCodeChars> AlphaCode;  // at most 24 characters
    CodePageText<UnitChars> Unit;            // at most 15 characters
    CodePageText<IndexTextChars> IndexText;  // at most 154 characters, upper case
};

// One article of a slot's in-memory list.
struct ArticleNode : ArticleSummary {
    std::int32_t IndexNo = NoRecord;  // record of the index file
    std::uint8_t Duplicate = 0;       // scratch of the duplicate check
    std::uint8_t SavedSelected = 0;   // the user's marked articles
    std::uint8_t Selected = 0;        // chosen by the current search or selection
    std::uint8_t Listed = 0;          // shown by the article windows
};
// Two lists of 100 000 articles are kept in about 50 MB.
static_assert(sizeof(ArticleNode) <= 248);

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
