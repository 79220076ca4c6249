#pragma once
// Article descriptions: paragraphs of free text stored as chains of 42-character lines in the
// description file, held in memory as DescriptionChains.
#include "pricelists/article.h"

#include <QString>

#include <cstddef>

namespace quib {

// Typed and imported text is cut into pieces of this many characters.
inline constexpr int DescriptionPieceChars = 41;

// Appends a line of at most the first 42 characters of text. A paragraph-end line shorter
// than 42 characters that does not end in a blank gets one.
void AppendDescriptionLine(DescriptionChain& chain, const QString& text, bool paragraphEnd);
// Appends text as one paragraph in pieces of 41 characters (an empty text: one empty
// paragraph-end line).
void AppendDescriptionText(DescriptionChain& chain, const QString& text);
// Appends every line of source to destination (through AppendDescriptionLine).
void CopyDescriptionChain(DescriptionChain& destination, const DescriptionChain& source);
void FreeDescriptionChain(DescriptionChain& chain);

// Appends the chain stored from record first of the open description file. A number outside
// the file's data records ends it; so does a loop (after as many lines as the file has
// records). Both are damage: the file is reported (unless not reportCut) and false; true
// when the chain was read to its end.
bool ReadDescriptionChain(DescriptionChain& chain, std::int32_t first, bool reportCut = true);
// Whether the chain from record first of the open description file leads to its end without
// a link outside the file or a loop (nothing reported).
bool DescriptionChainWhole(std::int32_t first);
// Writes the chain over its old records (from first on, in order), appending what does not
// fit; first becomes the chain's first record (999999999 for an empty chain). kind: 1 short,
// 0 full. False on a write error (reported).
bool WriteDescriptionChain(const DescriptionChain& chain, std::int32_t& first, std::uint8_t kind);

// Joins lines from cursor on: stops after a paragraph-end line, or after a line once the text
// is longer than limit; cursor is left on the next line. limit 999999999: one paragraph.
QString ReadDescriptionParagraph(const DescriptionChain& chain, std::size_t& cursor, int limit);
// Every paragraph followed by one blank (not doubled when it ends in one).
QString JoinDescriptionLines(const DescriptionChain& chain);
// The characters of all paragraphs (without joining blanks).
int DescriptionTextLength(const DescriptionChain& chain);
// The source of IndexText: the lines in order with a blank after each paragraph, stopping
// once the text has 154 or more characters, upper-cased. The caller cuts it to 154.
QString BuildSummaryDescription(const DescriptionChain& chain);

// Replaces the short description of buffer by one built from its full description, keeping
// about headChars characters of its start and tailChars of its end.
void BuildShortDescription(ArticleBuffer& buffer, int headChars, int tailChars);
// The same for the working article with ShortDescHeadChars and ShortDescTailChars.
void BuildShortDescription();

// Re-cuts the chain into paragraphs of at most width characters (nothing when width <= 3).
void ReflowDescription(DescriptionChain& chain, int width);

}  // namespace quib
