/*
 * Works on descriptions as lists of lines, one per paragraph, as the editor shows them. A chain is
 * turned into lines, the lines are changed, and StoreBoxInChain cuts them back into a chain; the
 * two rewrite functions do this round trip on ArticleData in memory. The prompts keep their last
 * answers in globals, which preset the next prompt until ResetDescriptionTools clears them. The
 * find and replace dialog is a callback that must be set before AskFindReplaceWords can succeed.
 */
#include "pricelists/description_tools.h"

#include "core/dialogs.h"
#include "core/memo_reflow.h"
#include "core/rounding.h"
#include "core/text.h"
#include "pricelists/descriptions.h"
#include "pricelists/price_list.h"

#include <algorithm>

namespace quib {

QString FindWord;
QString ReplaceWord;
QString FinalDescriptionLine;

namespace {

FindReplaceDialogFn FindReplaceDialog;

// Past this many characters a head and a tail no longer share one line.
constexpr qsizetype ShortLineLimit = 251;
// The part of the first line that did not fit, kept for the tail.
constexpr qsizetype TailStartChars = 255;

void RewriteChain(DescriptionChain& chain, const QString& text, const QString& replacement, bool replace) {
    QStringList lines = ChainToBoxLines(chain);
    if (replace)
        ReplaceInDescriptionBox(lines, text, replacement);
    else
        lines << text;  // unwrapping joins it to an unfinished last paragraph after one blank
    // The text is unwrapped and stored even when no occurrence was found, so the call can change
    // the paragraph division by itself.
    StoreBoxInChain(UnwrapLines(lines), chain);
}

}  // namespace

QStringList ChainToBoxLines(const DescriptionChain& chain) {
    QStringList lines;
    // Each read moves cursor on by at least one line, which ends the loop; the huge limit leaves a
    // paragraph end as what stops a read.
    std::size_t cursor = 0;
    while (cursor < chain.size()) lines << ReadDescriptionParagraph(chain, cursor, 999999999);
    return lines;
}

void StoreBoxInChain(const QStringList& lines, DescriptionChain& chain) {
    FreeDescriptionChain(chain);
    qsizetype count = lines.size();
    while (count > 0 && IsBlank(lines.at(count - 1))) --count;
    // Blank lines in the middle stay as paragraphs; a box with nothing but blanks leaves the chain
    // empty.
    for (qsizetype i = 0; i < count; ++i) AppendDescriptionText(chain, lines.at(i));
}

QStringList MakeShortDescriptionLines(const QStringList& fullLines, int headChars, int tailChars) {
    qint64 total = 0;
    for (const QString& line : fullLines) total += line.size();
    qint64 budget = qint64(headChars) + tailChars >= total ? 999999999 : headChars;

    QStringList shortLines;
    qsizetype next = 0;
    for (; next < fullLines.size(); ++next) {
        const QString& line = fullLines.at(next);
        // A line exactly as long as the budget counts as not fitting. With headChars 100 and lines
        // of 60 and 50 characters, the first leaves a budget of 40 and the second has to be cut.
        if (line.size() >= budget) break;
        shortLines << line;
        budget -= line.size();
    }
    if (next == fullLines.size()) return shortLines;

    QString rest = fullLines.at(next);
    QString head = TakeLine(rest, int(std::max<qint64>(budget, 0)));
    QString tail = rest.left(TailStartChars) + QLatin1Char(' ');
    head += QStringLiteral(" [...] ");
    if (tailChars > 2) {
        for (qsizetype i = next + 1; i < fullLines.size(); ++i) {
            const QString& line = fullLines.at(i);
            // Room is made before the line is added: a tail of 200 and a line of 100 pass the
            // limit, so 151 characters stay and the sum is 252 with the blank.
            if (tail.size() + line.size() >= ShortLineLimit)
                tail = tail.right(std::max<qsizetype>(0, ShortLineLimit - line.size()));
            tail += QLatin1Char(' ') + line;
        }
        // The extra character shows whether the cut falls right after a blank; if so, only that
        // blank is dropped below and exactly tailChars remain.
        if (tail.size() > tailChars) tail = tail.right(tailChars + 1);
        // Positions counted from 1: the tail starts on a whole word when a blank lies in its
        // first half.
        const qsizetype blank = tail.indexOf(QLatin1Char(' '));
        if (blank >= 0 && blank + 1 < tail.size() / 2) tail = tail.mid(blank + 1);
        if (head.size() + tail.size() < ShortLineLimit)
            shortLines << head + tail;
        else
            shortLines << head << tail;
    } else {
        shortLines << head;
    }
    return UnwrapLines(shortLines);
}

bool ReplaceInDescriptionBox(QStringList& lines, const QString& word, const QString& replacement) {
    // An empty word would be found at each position and the loop would never end.
    if (word.isEmpty()) return false;
    // Lines are joined with nothing between them, so a word can also match across the end of one
    // line and the start of the next.
    QString text = lines.join(QString());
    bool replaced = false;
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = text.indexOf(word, from, Qt::CaseSensitive);
        if (at < 0) break;
        text.replace(at, word.size(), replacement);
        // Searching again from the start would find a replacement that holds the word.
        from = at + replacement.size();
        replaced = true;
    }
    if (replaced) lines = QStringList{text};
    return replaced;
}

QString DescriptionSizeText(const QStringList& lines) {
    qint64 characters = 0;
    for (const QString& line : lines) characters += line.size();
    QStringList parts;
    if (!lines.isEmpty()) parts << IntToTextSep(int(lines.size())) + QStringLiteral(" rig");
    if (characters > 0) parts << FormatNumber(1, false, double(characters)) + QStringLiteral(" car");
    return parts.join(QStringLiteral("  "));
}

void SetFindReplaceDialog(FindReplaceDialogFn dialog) { FindReplaceDialog = std::move(dialog); }

bool AskFindReplaceWords() {
    if (!FindReplaceDialog) return false;
    // The dialog edits copies, so a cancel leaves the remembered words as they were.
    QString find = FindWord;
    QString replace = ReplaceWord;
    if (!FindReplaceDialog(find, replace)) return false;
    FindWord = find;
    ReplaceWord = replace;
    return true;
}

bool AskFinalDescriptionLine(QStringList& fullLines) {
    // The input window is asked directly: AskText turns a confirmed empty answer into "[...]",
    // which would then be added to the description as if typed.
    const AskTextRequest request{QStringLiteral("Aggiungi riga nella descrizione dell'articolo"),
                                 QStringLiteral("Riga da aggiungere"), FinalDescriptionLine, false, 0};
    DialogHandler* handler = CurrentDialogHandler();
    const AskTextReply reply = handler ? handler->askText(request) : AskTextReply();
    InputConfirmed = reply.confirmed;
    if (!reply.confirmed) return false;
    // The remembered line is replaced before the blank test, so confirming a blank answer clears
    // it.
    FinalDescriptionLine = reply.editText.trimmed();
    if (IsBlank(FinalDescriptionLine)) return false;
    fullLines << FinalDescriptionLine;
    return true;
}

void RewriteFullDescription(const QString& text, const QString& replacement, bool replace) {
    RewriteChain(ArticleData.FullText, text, replacement, replace);
}

void RewriteShortDescription(const QString& text, const QString& replacement, bool replace) {
    RewriteChain(ArticleData.ShortText, text, replacement, replace);
}

// Only the remembered texts go; the installed dialog stays.
void ResetDescriptionTools() {
    FindWord.clear();
    ReplaceWord.clear();
    FinalDescriptionLine.clear();
}

}  // namespace quib
