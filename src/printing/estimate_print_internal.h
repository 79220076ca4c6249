#pragma once
// Small pieces shared by the builders of the bill-side documents.
#include "pricelists/article.h"

#include <QString>

#include <cstddef>
#include <cstdint>

namespace quib::estimate_print {

// An item number inside the item range of the print (ItemFrom..ItemTo once normalised).
bool InPrintItemRange(std::int32_t item);

// A row names an article: a numeric code other than 0 ("none" in rows) and below 999999999
// ("none" in prints), or a non-blank alphanumeric code.
bool RowHasArticleCode(std::int32_t code, const QString& alphaCode);

// An article description read for print: the lines of the chain are appended to the text
// while it stays below 250 characters; a paragraph end adds a blank and counts one line;
// once the count reaches the limit, "..." is appended when lines remain, and reading stops.
// The caller cuts printed lines off the front of the text and fills it again.
class DescriptionBuffer {
public:
    DescriptionBuffer(const DescriptionChain& chain, int lineLimit);
    QString text;
    // Appends the lines that fit.
    void fill();
    // Nothing left to read or to print.
    bool done() const { return text.isEmpty() && !unread(); }

private:
    bool unread() const { return !stopped_ && next_ < chain_.size(); }
    const DescriptionChain& chain_;
    int limit_;
    int count_ = 0;
    std::size_t next_ = 0;
    bool stopped_ = false;
};

}  // namespace quib::estimate_print
