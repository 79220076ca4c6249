// The search-group tree file (".tvw"): read by the program's reader, the node paths worked
// out, each tree edit tried, and the tree written and read back. Besides the sanitizers: a
// tree read is well formed (each depth at most one below the node before), edits keep it
// so, and what is written reads back the same.
//
// Input: one selector byte (the node the edits act on), then the bytes of the file.
#include "fuzz_support.h"

#include "core/line_file.h"
#include "pricelists/search_groups.h"

#include <cstdio>
#include <cstdlib>

namespace quib::fuzz {

namespace {

void Check(bool holds, const char* promise) {
    if (holds) return;
    std::fprintf(stderr, "fuzz_search_groups: broken: %s\n", promise);
    std::abort();
}

bool WellFormed(const SearchGroupTree& tree) {
    int previous = -1;
    for (const SearchGroupNode& node : tree) {
        if (node.depth < 0 || node.depth > previous + 1) return false;
        previous = node.depth;
    }
    return true;
}

}  // namespace

void FuzzOneInput(const QByteArray& input) {
    if (input.isEmpty()) return;
    const int pick = static_cast<unsigned char>(input.at(0));
    const QString path = DataPath(QStringLiteral("Gruppi.tvw"));
    WriteBytes(path, input.mid(1));
    SearchGroupTree tree;
    ReadSearchGroupFile(path, tree);
    Check(WellFormed(tree), "the tree read is well formed");
    for (int i = 0; i < int(tree.size()); ++i) (void)GroupPath(tree, i);

    if (!tree.empty()) {
        const int node = pick % int(tree.size());
        const int target = (pick / 7) % int(tree.size());
        SearchGroupTree edited = tree;
        MoveSearchGroup(edited, node, target);
        Check(edited.size() == tree.size() && WellFormed(edited), "a move keeps every node and the form");
        AddSearchGroup(edited, node % int(edited.size()), QStringLiteral("G"));
        AddSearchSubgroup(edited, target % int(edited.size()), QString());
        Check(WellFormed(edited), "additions keep the form");
        DeleteSearchGroup(edited, node % int(edited.size()));
        Check(WellFormed(edited), "a deletion keeps the form");
    }

    if (WriteSearchGroupFile(path, tree)) {
        SearchGroupTree back;
        ReadSearchGroupFile(path, back);
        // Control characters are written as blanks, and blank nodes are not read.
        Check(back.size() <= tree.size() && WellFormed(back), "what is written reads back");
        Check(SearchGroupLines(back) == SearchGroupLines(ParseSearchGroupLines(SearchGroupLines(tree))),
              "written and read twice, the same");
    }
}

QList<QByteArray> WriteSeeds() {
    QList<QByteArray> seeds;
    seeds << QByteArray(1, '\3') + JoinLines({QStringLiteral("A."), QStringLiteral("\t1   Scavo"),
                                               QStringLiteral("\t2   Muratura"), QStringLiteral("B.")});
    seeds << QByteArray(1, '\x2a') + JoinLines({QStringLiteral("\t\t\tA\\1."), QStringLiteral("\t\t2   Città"),
                                                 QString(), QStringLiteral("C")});
    return seeds;
}

}  // namespace quib::fuzz
