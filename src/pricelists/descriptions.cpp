/*
 * Converts between article text, chains of short lines in memory and linked records in the
 * description file. Text enters through AppendDescriptionText, which cuts it into pieces, and
 * ReadDescriptionParagraph joins the pieces again; the short description and the reflow use both.
 * A stored chain is followed by record number through NextLine, and the functions that walk it
 * count or remember the records they visit because old links may loop. The append, copy and read
 * functions add to the chain they are given, so a caller that wants a replacement frees it first.
 */
#include "pricelists/descriptions.h"

#include "core/text.h"
#include "pricelists/price_list.h"
#include "pricelists/price_list_params.h"
#include "pricelists/record_files.h"

#include <QSet>

#include <algorithm>

namespace quib {

namespace {
// The automatic short description reads the full one in pieces of about this many characters.
constexpr int ShortPieceLimit = 250;
// Longest rest of a piece the tail starts from.
constexpr int TailRestChars = 255;
// The summary text stops growing once it holds this many characters.
constexpr int SummaryChars = IndexTextChars;

bool EndsInBlank(const QString& text) { return !text.isEmpty() && text.back() == QLatin1Char(' '); }
}  // namespace

void AppendDescriptionLine(DescriptionChain& chain, const QString& text, bool paragraphEnd) {
    DescriptionLine line;
    line.Text = text.left(DescriptionLineChars);
    line.ParagraphEnd = paragraphEnd ? 1 : 0;
    // The blank separates this paragraph from the next when lines are joined. A full line has no
    // room for it, which is why JoinDescriptionLines tests again.
    if (paragraphEnd && line.Text.size() < DescriptionLineChars && !EndsInBlank(line.Text))
        line.Text += QLatin1Char(' ');
    chain.push_back(std::move(line));
}

void AppendDescriptionText(DescriptionChain& chain, const QString& text) {
    if (text.isEmpty()) {
        AppendDescriptionLine(chain, QString(), true);
        return;
    }
    for (qsizetype from = 0; from < text.size(); from += DescriptionPieceChars) {
        // A text of 82 characters gives two pieces, the second marked as the end, and no empty
        // third one. Pieces of 41 leave room for the closing blank in a line of 42.
        const bool last = from + DescriptionPieceChars >= text.size();
        AppendDescriptionLine(chain, text.mid(from, DescriptionPieceChars), last);
    }
}

void CopyDescriptionChain(DescriptionChain& destination, const DescriptionChain& source) {
    // Appending to the chain being walked would invalidate the loop.
    if (&destination == &source) return;
    for (const DescriptionLine& line : source)
        AppendDescriptionLine(destination, line.Text, line.ParagraphEnd != 0);
}

void FreeDescriptionChain(DescriptionChain& chain) { DescriptionChain().swap(chain); }

bool ReadDescriptionChain(DescriptionChain& chain, std::int32_t first, bool reportCut) {
    const std::int32_t size = DescriptionFileSize();
    std::int32_t n = first;
    // A chain visits each data record at most once; more steps mean its links loop.
    std::int32_t steps = 0;
    DescriptionLineRecord record;
    const QString path = OpenDescriptionFilePath();
    while (n > 0 && n < size) {
        // Record 0 is not a data record, so a file of size 4 allows three steps; a fourth means a
        // link came back.
        if (steps >= size - 1) {
            if (reportCut) ReportDamagedFile(path);
            return false;
        }
        if (!ReadDescriptionRecord(n, record)) return false;
        AppendDescriptionLine(chain, record.Text, record.ParagraphEnd != 0);
        n = record.NextLine;
        ++steps;
    }
    // A link that is neither a record of the file nor "none" (0 or 999999999) cuts the
    // description: the user is told.
    if (!path.isEmpty() && (n < 0 || (n >= size && n != NoRecord))) {
        if (reportCut) ReportDamagedFile(path);
        return false;
    }
    return true;
}

bool DescriptionChainWhole(std::int32_t first) {
    const std::int32_t size = DescriptionFileSize();
    std::int32_t n = first;
    std::int32_t steps = 0;
    DescriptionLineRecord record;
    while (n > 0 && n < size) {
        // Same bound as in ReadDescriptionChain, so both agree on what counts as a loop.
        if (steps++ >= size - 1 || !ReadDescriptionRecord(n, record)) return false;
        n = record.NextLine;
    }
    return n == 0 || n == NoRecord || (n > 0 && n < size);
}

bool WriteDescriptionChain(const DescriptionChain& chain, std::int32_t& first, std::uint8_t kind) {
    if (chain.empty()) {
        first = NoRecord;
        return true;
    }
    // The size is asked afresh on each call because appended records enlarge the file.
    auto isDataRecord = [](std::int32_t n) { return n > 0 && n < DescriptionFileSize(); };
    if (!isDataRecord(first)) first = NoRecord;

    std::int32_t reuse = first;        // the next old record to overwrite
    bool appending = false;            // no record is reused after the first append
    std::int32_t previous = NoRecord;  // the record written last
    DescriptionLineRecord previousRecord;
    QSet<std::int32_t> written;  // guards against old links that loop

    for (std::size_t i = 0; i < chain.size(); ++i) {
        const DescriptionLine& line = chain[i];
        const bool last = i + 1 == chain.size();
        DescriptionLineRecord record;
        std::int32_t n;
        // Old records are taken over in the order of their links. With old records 5, 9 and 12 and
        // a new chain of four lines in a file of size 20, the first three lines overwrite 5, 9 and
        // 12, the fourth goes to 20, and 12 is rewritten to point there.
        if (!appending && isDataRecord(reuse) && !written.contains(reuse)) {
            n = reuse;
            if (!ReadDescriptionRecord(n, record)) return false;
            // The old link must be saved before the last line sets it to none below. On other
            // lines it stays in the record and already leads to the next one to be reused.
            reuse = record.NextLine;
            record.ParagraphEnd = line.ParagraphEnd;
            record.Kind = kind;
            record.Text = line.Text;
            if (last) record.NextLine = NoRecord;
            if (!WriteDescriptionRecord(n, record)) return false;
        } else {
            appending = true;
            n = DescriptionFileSize();
            record.NextLine = NoRecord;
            record.ParagraphEnd = line.ParagraphEnd;
            record.Kind = kind;
            record.Text = line.Text;
            if (!WriteDescriptionRecord(n, record)) return false;
            // The new record is written before the link to it, so the previous record never points
            // to one not yet stored.
            if (previous != NoRecord) {
                previousRecord.NextLine = n;
                if (!WriteDescriptionRecord(previous, previousRecord)) return false;
            }
            if (first == NoRecord) first = n;
        }
        written.insert(n);
        previous = n;
        previousRecord = record;
    }
    return true;
}

QString ReadDescriptionParagraph(const DescriptionChain& chain, std::size_t& cursor, int limit) {
    QString result;
    while (cursor < chain.size()) {
        const DescriptionLine& line = chain[cursor++];
        result += line.Text;
        if (line.ParagraphEnd) break;
        // Tested after a line is added, so the result can pass limit by up to a line: with
        // 41-character pieces and limit 250, six give 246 and the seventh brings 287.
        if (result.size() > limit) break;
    }
    return result;
}

QString JoinDescriptionLines(const DescriptionChain& chain) {
    QString result;
    std::size_t cursor = 0;
    while (cursor < chain.size()) {
        result += ReadDescriptionParagraph(chain, cursor, NoRecord);
        if (!EndsInBlank(result)) result += QLatin1Char(' ');
    }
    return result;
}

int DescriptionTextLength(const DescriptionChain& chain) {
    qsizetype total = 0;
    for (const DescriptionLine& line : chain) total += line.Text.size();
    return static_cast<int>(std::min<qsizetype>(total, NoRecord));
}

QString BuildSummaryDescription(const DescriptionChain& chain) {
    QString text;
    for (const DescriptionLine& line : chain) {
        text += line.Text;
        if (line.ParagraphEnd && !EndsInBlank(text)) text += QLatin1Char(' ');
        if (text.size() >= SummaryChars) break;
    }
    return UpperText(text);
}

void BuildShortDescription(ArticleBuffer& buffer, int headChars, int tailChars) {
    FreeDescriptionChain(buffer.ShortText);
    DescriptionChain& target = buffer.ShortText;
    const DescriptionChain& full = buffer.FullText;

    const qint64 length = DescriptionTextLength(full);
    // With the huge budget the whole text is copied and the function returns before any marker is
    // added.
    qint64 budget = length <= qint64(headChars) + tailChars ? qint64(NoRecord) : qint64(headChars);

    std::size_t cursor = 0;
    QString piece;
    bool reached = false;
    while (cursor < full.size()) {
        piece = ReadDescriptionParagraph(full, cursor, ShortPieceLimit);
        if (piece.size() < budget) {
            AppendDescriptionText(target, piece);
            budget -= piece.size();
        } else {
            reached = true;
            break;
        }
    }
    if (!reached) return;

    QString rest = piece;
    const QString head =
        TakeLine(rest, static_cast<int>(std::max<qint64>(budget, 0))) + QStringLiteral(" [...] ");
    QString tail = QLatin1Char(' ') + rest.left(TailRestChars) + QLatin1Char(' ');
    if (tailChars < 3) {
        AppendDescriptionText(target, head);
        return;
    }
    while (cursor < full.size()) {
        const QString next = ReadDescriptionParagraph(full, cursor, ShortPieceLimit);
        // Older text gives way from the left; the next piece is kept whole even when it alone
        // passes the limit.
        if (tail.size() + next.size() > ShortPieceLimit)
            tail = tail.right(std::max<qsizetype>(0, ShortPieceLimit + 1 - next.size()));
        tail += QLatin1Char(' ') + next;
    }
    if (tail.size() > tailChars) tail = tail.right(qsizetype(tailChars) + 1);
    // Start the tail on a whole word.
    const qsizetype blankPos = tail.indexOf(QLatin1Char(' ')) + 1;  // from 1; 0 = none
    // With tailChars 40 the cut leaves 41 characters, half being 20: a first blank at position 19
    // or earlier is removed with what precedes it, a later one leaves the tail as it is.
    if (blankPos > 0 && blankPos < tail.size() / 2) tail.remove(0, blankPos);
    if (head.size() + tail.size() <= ShortPieceLimit) {
        AppendDescriptionText(target, head + tail);
    } else {
        AppendDescriptionText(target, head);
        AppendDescriptionText(target, tail);
    }
}

void BuildShortDescription() { BuildShortDescription(ArticleData, ShortDescHeadChars, ShortDescTailChars); }

void ReflowDescription(DescriptionChain& chain, int width) {
    if (width <= 3) return;
    QStringList lines;
    QString running;
    auto cutAll = [&] {
        while (running.size() > width) {
            lines << TakeLine(running, width);
            running = TrimBlanks(running);
        }
        if (!running.isEmpty()) lines << running;
        running.clear();
    };
    std::size_t cursor = 0;
    while (cursor < chain.size()) {
        running += QLatin1Char(' ') + ReadDescriptionParagraph(chain, cursor, NoRecord);
        // The stored closing blank has to go first, or the tests for a final mark would fail.
        running = TrimBlanks(running);
        if (running.endsWith(QLatin1Char('.')) || running.endsWith(QLatin1Char(':')) ||
            running.endsWith(QLatin1Char(';'))) {
            cutAll();
            continue;
        }
        // Without a closing mark the rest is carried on, so "Porta in" followed by "legno."
        // becomes the single line "Porta in legno." when width allows.
        while (running.size() > width) {
            lines << TakeLine(running, width);
            running = TrimBlanks(running);
        }
        if (running.size() == width) {
            lines << running;
            running.clear();
        }
    }
    cutAll();
    // The lines were gathered apart from the chain, so it can be emptied before being refilled.
    FreeDescriptionChain(chain);
    for (const QString& line : lines) AppendDescriptionText(chain, line);
}

}  // namespace quib
