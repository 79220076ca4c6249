/*
 * Turns the alphanumeric codes of a price list slot into a tree of code prefixes, keeps it in a
 * text file beside the list and edits it in memory. The tree is a flat vector in file order where
 * depth alone says which node belongs to which, so parents and subtrees are found by scanning
 * neighbouring depths. CreateSearchGroups asks for the code pattern and leaves it in
 * SearchGroupSeparators, from which ShowSearchGroups has the tree built and written. The editing
 * functions change the vector alone; a caller has to pass it to WriteSearchGroupFile to keep the
 * result.
 */
#include "pricelists/search_groups.h"

#include "core/codepage.h"
#include "core/dialogs.h"
#include "core/line_file.h"
#include "core/price_list_values.h"
#include "core/text.h"
#include "core/wait_window.h"
#include "pricelists/price_list.h"
#include "pricelists/record_files.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTime>

#include <algorithm>
#include <numeric>

namespace quib {

QString SearchGroupSeparators;
QString SearchGroupPrefix;

namespace {

// The first of these blanks is what ends the key in KeyPart, so a label must keep at least one
// blank in front of it.
const QString LabelGap = QStringLiteral("   ");

bool IsLevelDigit(QChar c) { return c >= QLatin1Char('1') && c <= QLatin1Char('9'); }

// The text up to the first blank: a node's key part (untrimmed, unlike FirstWord).
QString KeyPart(const QString& text) {
    // A text that begins with a blank gives an empty key; one without blanks is all key.
    const qsizetype blank = text.indexOf(QLatin1Char(' '));
    return blank < 0 ? text : text.left(blank);
}

// Characters below 32 dropped, blanks at the end cut (and at the start too when asked).
QString CleanNodeText(const QString& text, bool trimStart) {
    QString out;
    out.reserve(text.size());
    for (QChar c : text)
        if (c.unicode() >= 32) out += c;
    qsizetype end = out.size();
    while (end > 0 && out.at(end - 1).unicode() <= 32) --end;
    qsizetype start = 0;
    if (trimStart)
        while (start < end && out.at(start).unicode() <= 32) ++start;
    return out.mid(start, end - start);
}

// The code page's upper case, with the plain ASCII letters done in place: rows are mostly
// codes and ASCII labels.
QString SortKey(const QString& text) {
    QString out = text;
    for (QChar& c : out) {
        const char16_t u = c.unicode();
        // Each character is replaced in place, so the key has as many characters as the row:
        // "ab.1" becomes "AB.1".
        if (u < 0x80) {
            if (u >= u'a' && u <= u'z') c = QChar(char16_t(u - 32));
        } else {
            c = codepage::toUpper(c);
        }
    }
    return out;
}

}  // namespace

QString SearchGroupFileName(PriceListSlot slot) {
    const QString index = PriceListFileName(QStringLiteral("k7y"), slot);
    if (index.isEmpty()) return QString();
    // The three letters of the extension are exchanged and the dot stays: "list.k7y" gives
    // "list.tvw".
    return index.left(index.size() - 3) + QStringLiteral("tvw");
}

bool HasSearchGroups(PriceListSlot slot) {
    const QString path = SearchGroupFileName(slot);
    return !path.isEmpty() && QFileInfo(path).isFile();
}

// --- Building ---------------------------------------------------------------------------------

QString ExpandGroupCode(const QString& code, const QString& pattern, int k) {
    // Walks the pattern and the code together. With the code "AB.123" and the pattern ".2", k = 1
    // gives "AB." and k = 2 gives "AB.12".
    QString key;
    qsizetype at = 0;  // the rest of the code starts here
    for (int i = 0; i < k && i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (IsLevelDigit(c)) {
            // Once the code is used up n is 0 and the level adds nothing, so the key stops
            // growing.
            const qsizetype n = std::min<qsizetype>(c.digitValue(), code.size() - at);
            key += code.mid(at, n);
            at += n;
        } else {
            const qsizetype found = code.indexOf(c, at);
            const qsizetype end = found < 0 ? code.size() : found;
            key += code.mid(at, end - at);
            // The separator is added even when the code does not have it. The key of "AB" for "."
            // is then "AB.", longer than the code, and BuildSearchGroupTree drops it by that
            // length.
            key += c;
            at = found < 0 ? code.size() : found + 1;
        }
    }
    return key;
}

QString BuildGroupLabel(const QString& description) {
    const int head = GroupDescHeadChars;
    const int tail = GroupDescTailChars;
    QString text = description;
    if (text.size() > head + tail && (head > 5 || tail > 5)) {
        // The tail copied ends two characters before the end, as the labels have always read.
        const qsizetype from = std::max<qsizetype>(text.size() - tail - 2, 0);
        text = text.left(std::max(head, 0)) + QStringLiteral(" [...] ") + text.mid(from, std::max(tail, 0));
    }
    return LabelGap + SentenceCase(text);
}

bool IsNewGroupKey(const QString& key, const QSet<QString>& codes) {
    // An article whose code is the key, or the key without its last character, already serves as
    // the group: its row sorts before the longer codes and its key part is their prefix. With an
    // article "AB" the group "AB." is not made, and "AB.1" hangs under "AB" as ".1".
    return !codes.contains(key) && !codes.contains(key.left(key.size() - 1));
}

SearchGroupTree BuildSearchGroupTree(const std::vector<SearchGroupSource>& articles, const QString& pattern) {
    // Blanks inside codes are backslashes in the tree, so a node's first word is its key part.
    std::vector<QString> codes;
    codes.reserve(articles.size());
    // Holds the codes with their backslashes, the same form as the keys that IsNewGroupKey looks
    // up.
    QSet<QString> codeSet;
    for (const SearchGroupSource& a : articles) {
        QString code = a.code;
        code.replace(QLatin1Char(' '), QLatin1Char('\\'));
        codes.push_back(code);
        codeSet.insert(code);
    }
    std::vector<QString> rows;
    rows.reserve(articles.size() + articles.size() / 4);
    // Every code shorter than its key at a level has the same key as every longer code that
    // begins with that key: each distinct key is one group of the level.
    for (int k = 1; k <= pattern.size(); ++k) {
        // Starts empty at each level; a key goes in whether or not it becomes a row, so the other
        // codes sharing it skip the lookup.
        QSet<QString> seen;
        for (const QString& code : codes) {
            if (code.isEmpty()) continue;
            QString key = ExpandGroupCode(code, pattern, k);
            // A key as long as the code would be the article itself, which gets its own row below.
            if (key.size() >= code.size() || seen.contains(key)) continue;
            seen.insert(key);
            if (IsNewGroupKey(key, codeSet)) rows.push_back(std::move(key));
        }
    }
    // codes and articles run in parallel, so the index i must mean the same article in both.
    for (std::size_t i = 0; i < articles.size(); ++i)
        if (!TrimBlanks(codes[i]).isEmpty()) rows.push_back(codes[i] + BuildGroupLabel(articles[i].indexText));

    // Ascending by upper-cased text; equal keys keep their order.
    {
        // The upper-cased texts are made once and positions are sorted instead of rows, so the
        // comparison converts nothing and the rows keep their own case.
        std::vector<QString> upper;
        upper.reserve(rows.size());
        for (const QString& r : rows) upper.push_back(SortKey(r));
        std::vector<std::size_t> order(rows.size());
        std::iota(order.begin(), order.end(), std::size_t(0));
        std::stable_sort(order.begin(), order.end(),
                         [&](std::size_t a, std::size_t b) { return upper[a] < upper[b]; });
        std::vector<QString> sorted;
        sorted.reserve(rows.size());
        // order holds each position once, so no row is moved from twice.
        for (std::size_t i : order) sorted.push_back(std::move(rows[i]));
        rows = std::move(sorted);
    }
    // Compares the exact text, so rows that differ in case both stay. Two articles with the same
    // code and the same label, once side by side, leave one node.
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());

    // A row's first word is the prefix of the rows after it that begin with it: those become its
    // children, with the prefix taken away, until the first row that does not.
    SearchGroupTree tree(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) tree[i].text = std::move(rows[i]);
    // The rows "AB.", "AB.12" and "AB.1234   Pipe" show the steps: the first pass turns the last
    // two into "12" and "1234   Pipe" at depth 1, the second turns the last into "34   Pipe" at
    // depth 2. Going forward matters, because a row must have lost its outer prefixes before its
    // own key is taken.
    for (std::size_t i = 0; i < tree.size(); ++i) {
        const QString prefix = KeyPart(tree[i].text);
        // Happens when two articles share a code but not a label: the second keeps just its label,
        // which begins with blanks. An empty prefix would match the rows that follow and push them
        // all one level down.
        if (prefix.isEmpty()) continue;
        const int depth = tree[i].depth;
        for (std::size_t j = i + 1; j < tree.size(); ++j) {
            SearchGroupNode& next = tree[j];
            // A different depth means the children of the common parent are over; going on would
            // nest rows of another group here.
            if (next.depth != depth || !next.text.startsWith(prefix)) break;
            next.text.remove(0, prefix.size());
            next.depth = depth + 1;
        }
    }
    SearchGroupTree out;
    out.reserve(tree.size());
    for (SearchGroupNode& node : tree) {
        // Below the top level the leading blanks stay. They mark a node that has a label but no
        // key of its own; without them GroupPath would take the label's first word for a piece of
        // code.
        node.text = CleanNodeText(node.text, node.depth == 0);
        if (!node.text.isEmpty()) out.push_back(std::move(node));
    }
    return out;
}

bool BuildSearchGroupIndex(PriceListSlot slot, const QString& pattern, int* nodes) {
    // Set before the checks, so a refused call also leaves a count of 0.
    if (nodes) *nodes = 0;
    if (slot < 0 || slot >= PriceListSlotCount || TrimBlanks(pattern).isEmpty()) return false;
    std::vector<SearchGroupSource> articles;
    articles.reserve(ArticleList[slot].size());
    for (const ArticleNode& node : std::as_const(ArticleList[slot]))
        articles.push_back({node.AlphaCode.toString(), node.IndexText.toString()});
    const SearchGroupTree tree = BuildSearchGroupTree(articles, pattern);
    if (nodes) *nodes = int(tree.size());
    // A tree without nodes counts as success here too, and takes an earlier file of the slot away.
    return WriteSearchGroupFile(SearchGroupFileName(slot), tree);
}

bool ShowSearchGroups(PriceListSlot slot) {
    if (slot < 0 || slot >= PriceListSlotCount || TrimBlanks(SearchGroupSeparators).isEmpty()) return false;
    QElapsedTimer clock;
    clock.start();
    // The figure shown while waiting is an estimate, the articles plus a tenth for the groups:
    // 1000 articles show 1100.
    const qint64 size = qRound64(double(ArticleList[slot].size()) * 1.1);
    // The message counts the articles indexed, not the nodes (groups and articles) of the tree.
    const int articles = int(ArticleList[slot].size());
    bool ok = false;
    {
        // The inner block ends the life of this object before the closing message is shown.
        WaitWindowRun wait(QStringLiteral("Creo indici di ricerca per gruppi (") + QString::number(size) +
                               QStringLiteral(")"),
                           true);
        StepWaitWindow(0, 1);
        ok = BuildSearchGroupIndex(slot, SearchGroupSeparators);
        UpdateWaitWindow(QStringLiteral("Salvo gli indici per la ricerca"), 1, 1);
    }
    // Nothing is shown here, because WriteSearchGroupFile reports a failed write or deletion
    // itself.
    if (!ok) return false;
    // The limit is one millisecond short of 24 hours; QTime wraps at midnight and would start
    // again from zero.
    const QTime elapsed = QTime(0, 0).addMSecs(int(std::min<qint64>(clock.elapsed(), 86399999)));
    InfoBox(QStringLiteral("Creazione terminata (") + QLocale().toString(articles) + QStringLiteral(" art. ") +
            QLocale().toString(elapsed, QStringLiteral("HH:mm:ss")) + QStringLiteral(")"));
    return true;
}

SeparatorProposal ProposeSearchGroupSeparators(PriceListSlot slot) {
    // Takes the longest run of separators found in one code, which can serve as a pattern as it
    // stands: "AB.12-3" gives ".-", whose levels for that code are "AB." and "AB.12-".
    SeparatorProposal p;
    if (slot < 0 || slot >= PriceListSlotCount) return p;
    for (const ArticleNode& node : std::as_const(ArticleList[slot])) {
        const QString code = node.AlphaCode.toString();
        QString separators;
        for (QChar c : code) {
            const char16_t u = c.unicode();
            // Letters means the plain ASCII ones: an accented letter counts as a separator.
            const bool plain = u == u' ' || (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') ||
                               (u >= u'a' && u <= u'z');
            if (!plain) separators += c;
        }
        // A blank code has no separators either and sets this flag as well.
        if (separators.isEmpty()) p.codeWithoutSeparators = true;
        // Blanks at the ends do not count, just those between other characters.
        if (TrimBlanks(code).contains(QLatin1Char(' '))) p.codeWithBlank = true;
        // Of two texts of the same length the one met first stays.
        if (separators != p.separators && separators.size() > p.separators.size()) p.separators = separators;
    }
    return p;
}

bool CreateSearchGroups(PriceListSlot slot) {
    if (slot < 0 || slot >= PriceListSlotCount) return false;
    // The question comes up when a file is already there, since building replaces it together with
    // any edits made by hand.
    if (HasSearchGroups(slot) && !AskYesNo(QStringLiteral("Confermi RISCRITTURA indici per gruppi di ricerca")))
        return false;
    const auto& list = ArticleList[slot];
    const QString example = list.empty() ? QString()
                                         : QStringLiteral(" (Es. ") + list.front().AlphaCode.toString().left(30) +
                                               QStringLiteral(")");
    const SeparatorProposal p = ProposeSearchGroupSeparators(slot);
    // The two warnings inform and do not stop: the pattern is asked for all the same.
    if (p.codeWithoutSeparators) InfoBox(QStringLiteral("Attenzione! Esiste un codice articolo senza separatori"));
    if (p.codeWithBlank) InfoBox(QStringLiteral("Attenzione! Un codice articolo contiene spazi all'interno"));
    const QString answer =
        AskText(QStringLiteral("Crea gruppi di ricerca"),
                QStringLiteral("Caratteri separatori del codice alfanumerico") + example, p.separators, false, 14);
    SearchGroupSeparators = answer;
    if (!InputConfirmed || TrimBlanks(answer).isEmpty()) return false;
    return ShowSearchGroups(slot);
}

// --- The file and the tree --------------------------------------------------------------------

SearchGroupTree ParseSearchGroupLines(const QStringList& lines) {
    SearchGroupTree tree;
    // One less than the top level, so the first line gets depth 0 however many TABs it has.
    int previous = -1;
    for (const QString& line : lines) {
        qsizetype tabs = 0;
        while (tabs < line.size() && line.at(tabs) == QLatin1Char('\t')) ++tabs;
        const QString text = line.mid(tabs);
        if (TrimBlanks(text).isEmpty()) continue;
        // Lines with 0, 3 and 1 TABs get the depths 0, 1 and 1. No level is skipped, so a node
        // below the top has its parent one level up.
        const int depth = int(std::min<qsizetype>(tabs, previous + 1));
        tree.push_back({depth, text});
        previous = depth;
    }
    return tree;
}

QStringList SearchGroupLines(const SearchGroupTree& tree) {
    QStringList lines;
    lines.reserve(qsizetype(tree.size()));
    for (const SearchGroupNode& node : tree) {
        // A copy is cleaned, so the tree in memory keeps its texts.
        QString text = node.text;
        // A line break or a TAB inside a text would split or re-nest the tree when it is read.
        for (QChar& c : text)
            if (c.unicode() < 32) c = QLatin1Char(' ');
        lines << QString(node.depth, QLatin1Char('\t')) + text;
    }
    return lines;
}

bool ReadSearchGroupFile(const QString& path, SearchGroupTree& tree, QString* error) {
    // Cleared first, so neither a missing file nor a failed read leaves the nodes of an earlier
    // one.
    tree.clear();
    if (path.isEmpty() || !QFileInfo(path).isFile()) return true;
    QStringList lines;
    QString reason;
    if (!ReadLineFile(path, lines, &reason) && !reason.isEmpty()) {
        if (error) *error = reason;
        return false;
    }
    // When ReadLineFile succeeds but still gives a reason, the lines it delivered are kept in the
    // tree while the result is false.
    tree = ParseSearchGroupLines(lines);
    if (error) *error = reason;
    return reason.isEmpty();
}

bool WriteSearchGroupFile(const QString& path, const SearchGroupTree& tree) {
    if (path.isEmpty()) return false;
    if (tree.empty()) {
        // With no file there is nothing to delete, and that is success.
        if (!QFileInfo::exists(path) || QFile::remove(path)) return true;
        ErrorBox(QStringLiteral("Impossibile cancellare il file [") + path + QStringLiteral("]"));
        return false;
    }
    QString error;
    if (WriteLineFile(path, SearchGroupLines(tree), &error)) return true;
    QString message = QStringLiteral("Errore di scrittura nel file [") + path + QStringLiteral("]");
    if (!error.isEmpty()) message += QStringLiteral(": ") + error;
    ErrorBox(message);
    return false;
}

int ParentNode(const SearchGroupTree& tree, int node) {
    if (node < 0 || node >= int(tree.size())) return -1;
    // The nearest earlier node with a smaller depth is the parent; a top node finds none and gives
    // -1.
    for (int i = node - 1; i >= 0; --i)
        if (tree[std::size_t(i)].depth < tree[std::size_t(node)].depth) return i;
    return -1;
}

int SubtreeEnd(const SearchGroupTree& tree, int node) {
    if (node < 0 || node >= int(tree.size())) return node;
    // For the depths 0, 1, 2, 1, 0 the subtree of node 1 ends at 3 and that of node 0 at 4.
    int end = node + 1;
    while (end < int(tree.size()) && tree[std::size_t(end)].depth > tree[std::size_t(node)].depth) ++end;
    return end;
}

QString GroupPath(const SearchGroupTree& tree, int node) {
    QString path;
    // Climbs to the top, putting each key in front: "AB.", "12" and "34   Pipe" give "AB.1234". A
    // node with an empty key has the path of its parent.
    for (int i = node; i >= 0 && i < int(tree.size()); i = ParentNode(tree, i))
        path.prepend(KeyPart(tree[std::size_t(i)].text));
    path.replace(QLatin1Char('\\'), QLatin1Char(' '));
    return path;
}

QString NewGroupText(const QString& typed) {
    const QString text = TrimBlanks(typed);
    // The dots keep the node alive in the file: ParseSearchGroupLines passes over blank lines, so
    // a blank node would be gone at the next reading.
    return text.isEmpty() ? QStringLiteral("  ...  ") : text;
}

int AddSearchGroup(SearchGroupTree& tree, int selected, const QString& text) {
    if (selected < 0 || selected >= int(tree.size())) return -1;
    const int parent = ParentNode(tree, selected);
    // The new node becomes the last of its level under the same parent. It goes behind the whole
    // subtree of its last sibling; placed earlier, it could take over that sibling's children.
    const int at = parent < 0 ? int(tree.size()) : SubtreeEnd(tree, parent);
    tree.insert(tree.begin() + at, {tree[std::size_t(selected)].depth, NewGroupText(text)});
    return at;
}

int AddSearchSubgroup(SearchGroupTree& tree, int selected, const QString& text) {
    if (selected < 0 || selected >= int(tree.size())) return -1;
    // Past the last descendant, so the new node is the last child; the selected node keeps its
    // index.
    const int at = SubtreeEnd(tree, selected);
    tree.insert(tree.begin() + at, {tree[std::size_t(selected)].depth + 1, NewGroupText(text)});
    return at;
}

bool DeleteSearchGroup(SearchGroupTree& tree, int selected) {
    if (selected < 0 || selected >= int(tree.size())) return false;
    // The descendants go too; left behind, they would fall to whatever node stands before them.
    tree.erase(tree.begin() + selected, tree.begin() + SubtreeEnd(tree, selected));
    return true;
}

int MoveSearchGroup(SearchGroupTree& tree, int node, int target) {
    const int n = int(tree.size());
    if (node < 0 || node >= n || target < 0 || target >= n || node == target) return -1;
    const int end = SubtreeEnd(tree, node);
    if (target > node && target < end) return -1;  // into its own subtree
    const int from = tree[std::size_t(node)].depth;
    const int to = tree[std::size_t(target)].depth;
    bool asChild = false;
    // A drop on a node of the parent level hangs the block under it.
    if (from == to + 1)
        asChild = true;
    else if (from != to && to != from + 1)
        return -1;
    // A drop on a deeper node takes that node's depth, so the block sinks one level.
    const int newDepth = asChild ? to + 1 : to;
    SearchGroupTree moved(tree.begin() + node, tree.begin() + end);
    // The whole block shifts by the same amount, which keeps its inner nesting.
    for (SearchGroupNode& m : moved) m.depth += newDepth - from;
    tree.erase(tree.begin() + node, tree.begin() + end);
    // The erased block no longer stands before the target, so the index moves back by its length.
    // For the depths 0, 1, 0, 1, dragging node 1 onto node 2 makes the target 1, and the block
    // goes in at 3, behind the target's own child.
    if (target > node) target -= end - node;
    const int at = asChild ? SubtreeEnd(tree, target) : target;
    tree.insert(tree.begin() + at, moved.begin(), moved.end());
    return at;
}

bool AppendGroupLabel(SearchGroupTree& tree, int node, const QString& name, bool skipFirstWord) {
    if (node < 0 || node >= int(tree.size()) || IsBlank(name)) return false;
    QString& text = tree[std::size_t(node)].text;
    // The length counts the key and any label already there, so a node with a longer text takes no
    // further label.
    if (text.size() >= 9) return false;
    QString label = TrimBlanks(name);
    if (skipFirstWord) {
        // Drops a leading number or code: "03 Impianti elettrici" leaves "Impianti elettrici".
        const qsizetype blank = label.indexOf(QLatin1Char(' '));
        label = blank < 0 ? QString() : TrimBlanks(label.mid(blank + 1));
    }
    text += BuildGroupLabel(label);
    return true;
}

}  // namespace quib
