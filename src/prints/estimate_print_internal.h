#pragma once
// Small pieces shared by the builders of the bill-side documents.
#include "pricelists/article.h"
#include "printing/output_device.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <functional>

namespace quib {
class BillPrintEngine;
struct RowRecord;
}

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

// Where an article heading shows its codes: with inDescription, a first description line of its
// own ("code)" and, when asked, "   Cat. " with the category's number and name); otherwise the
// code column, by PrintArticleCodeInUse (0 numeric, 1 alphanumeric, 2 numeric then the
// alphanumeric code on the second line).
struct ArticleHeadingCodes {
    QString codeLine;
    QString columnCode;
    QString secondCode;
};
ArticleHeadingCodes HeadingCodes(std::int32_t code, const QString& alphaCode, std::int32_t categoryCode,
                                 bool inDescription, bool categoryNumber, bool categoryName);

// The description of an article in DescriptionFont: read through a DescriptionBuffer (the
// layout's line limit), cut to the description column with justification, each line handed
// to put; then put(empty) while owed() holds (the heading's columns still to show); then the
// body font again.
void PrintArticleDescription(BillPrintEngine& engine, const DescriptionChain& chain,
                             const std::function<void(const QString&, Tallinea)>& put, const std::function<bool()>& owed);

// The text of a measurement row: its comment (withComment), then with withFormulas each factor
// typed as a formula as " [Num. = 2*3]" (" *" before it after another one). Whenever the text
// grows past 252 characters its head is cut to the description column and handed to
// printHead; the rest is returned.
QString RowMeasurementText(BillPrintEngine& engine, const RowRecord& row, bool withComment, bool withFormulas,
                           const std::function<void(const QString&, Tallinea)>& printHead);

}  // namespace quib::estimate_print
