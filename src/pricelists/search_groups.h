#pragma once
// Search groups: a tree of code prefixes built from a price list's alphanumeric codes, kept
// beside the list as a text file ("tvw": one node per line, its depth in leading TABs), and
// edited by hand. Choosing a node gives the prefix its articles' codes begin with.
#include "pricelists/article.h"

#include <QSet>
#include <QString>

#include <functional>
#include <vector>

namespace quib {

// The code pattern: a digit 1-9 is a level of that many characters, any other character a
// level that ends with that separator.
extern QString SearchGroupSeparators;
// The code prefix of the group chosen last.
extern QString SearchGroupPrefix;

// One node of the tree, in the order of the file: a node's children follow it with a depth
// one more. text is the key part (blanks as backslashes) and optionally three blanks and a label.
struct SearchGroupNode {
    int depth = 0;
    QString text;
    friend bool operator==(const SearchGroupNode&, const SearchGroupNode&) = default;
};
using SearchGroupTree = std::vector<SearchGroupNode>;

// The slot's list path with the extension "tvw"; empty when the list has no name.
QString SearchGroupFileName(PriceListSlot slot);
bool HasSearchGroups(PriceListSlot slot);

// --- Building ---------------------------------------------------------------------------------

// The group key of a code for the first k characters of the pattern.
QString ExpandGroupCode(const QString& code, const QString& pattern, int k);
// A description as a node label: "   " and the text (shortened by GroupDescHeadChars and
// GroupDescTailChars) in sentence case.
QString BuildGroupLabel(const QString& description);
// True when no code equals the key or the key without its last character.
bool IsNewGroupKey(const QString& key, const QSet<QString>& codes);

struct SearchGroupSource {
    QString code;       // the alphanumeric code as stored
    QString indexText;  // the article's index text
};
// The tree of a list of articles: one group per new key of each pattern level, one node per
// article; keys sorted without regard to case. Articles with a blank code have no place in it.
SearchGroupTree BuildSearchGroupTree(const std::vector<SearchGroupSource>& articles, const QString& pattern);

// Builds the tree of the slot's list from SearchGroupSeparators and writes its file, with the
// wait window and the closing information; nothing for a blank pattern. False when the file
// could not be written (reported by name).
bool ShowSearchGroups(PriceListSlot slot);
// BuildSearchGroupIndex without the windows: the tree written to the slot's file.
bool BuildSearchGroupIndex(PriceListSlot slot, const QString& pattern, int* nodes = nullptr);

// The main window's "Crea Gruppi di Ricerca" on the slot: the separators proposed from the
// codes, the warnings, the pattern asked, the tree built. False when nothing was built.
struct SeparatorProposal {
    QString separators;  // the longest separator text met
    bool codeWithoutSeparators = false;
    bool codeWithBlank = false;
};
SeparatorProposal ProposeSearchGroupSeparators(PriceListSlot slot);
bool CreateSearchGroups(PriceListSlot slot);

// --- The file and the tree --------------------------------------------------------------------

// The lines of a tree file as a tree: a line's depth is its leading TABs, at most one more
// than the line before; empty lines are passed over.
SearchGroupTree ParseSearchGroupLines(const QStringList& lines);
QStringList SearchGroupLines(const SearchGroupTree& tree);
// Reads the file (a missing file is an empty tree); false with the reason on a read failure.
bool ReadSearchGroupFile(const QString& path, SearchGroupTree& tree, QString* error = nullptr);
// Writes the whole tree through a temporary file and a rename; an empty tree deletes the file.
// False, reported by file name, on failure.
bool WriteSearchGroupFile(const QString& path, const SearchGroupTree& tree);

// The first words of the node's text and its ancestors', from the top down, backslashes as
// blanks: the code prefix of the node.
QString GroupPath(const SearchGroupTree& tree, int node);
int ParentNode(const SearchGroupTree& tree, int node);
// One past the last node of the node's subtree.
int SubtreeEnd(const SearchGroupTree& tree, int node);

// Edits; each returns the new place of the node it added or moved, -1 when nothing happened.
int AddSearchGroup(SearchGroupTree& tree, int selected, const QString& text);     // "Gruppo"
int AddSearchSubgroup(SearchGroupTree& tree, int selected, const QString& text);  // "Sottogruppo"
bool DeleteSearchGroup(SearchGroupTree& tree, int selected);                     // "Cancella"
// Dragging node onto target: same level, before it; from one level below, as its last child;
// onto a node one level deeper, before that node. Other drops, and drops inside the dragged
// node's own subtree, do nothing.
int MoveSearchGroup(SearchGroupTree& tree, int node, int target);
// The text a node gets for "Inserisci": the trimmed text, "  ...  " when blank.
QString NewGroupText(const QString& typed);
// Appends a category name as a label to the node (the level buttons of the window): only for
// a non-blank name and a node text shorter than 9 characters; skipFirstWord drops the name's
// first word. False when nothing was appended.
bool AppendGroupLabel(SearchGroupTree& tree, int node, const QString& name, bool skipFirstWord);

}  // namespace quib
