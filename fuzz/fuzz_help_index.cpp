// The manual's index "IndiceHelp.txt": read by the program's reader, then every entry's link
// looked up and resolved in the manual's folder. Besides the sanitizers: the entries read
// are well formed (each depth at most one below the entry before), and only the link
// numbers 1-300 carry a link.
//
// Input: the bytes of the file.
#include "fuzz_support.h"

#include "core/help_index.h"

#include <QDir>

#include <cstdio>
#include <cstdlib>

namespace quib::fuzz {

namespace {

void Check(bool holds, const char* promise) {
    if (holds) return;
    std::fprintf(stderr, "fuzz_help_index: broken: %s\n", promise);
    std::abort();
}

}  // namespace

void PrepareTarget() { QDir().mkpath(DataPath(QStringLiteral("Manuale"))); }

void FuzzOneInput(const QByteArray& input) {
    const QString path = DataPath(QStringLiteral("Manuale/IndiceHelp.txt"));
    WriteBytes(path, input);
    const QList<HelpIndexEntry> entries = LoadHelpIndex(path);
    int previous = -1;
    for (const HelpIndexEntry& e : entries) {
        Check(e.depth >= 0 && e.depth <= previous + 1, "each entry at most one below the one before");
        previous = e.depth;
        const QString link = HelpLinkOf(e.number);
        if (e.number < 1 || e.number > HelpLinkCount) Check(!HelpLinkOpens(link), "an entry out of range opens nothing");
        if (HelpLinkOpens(link)) (void)HelpPageFullPath(link);
    }
    Check(HelpLinks[0].isEmpty(), "link number 0 carries no link");
}

QList<QByteArray> WriteSeeds() {
    return {
        QByteArray("1|Introduzione|introduzione.html\r\n0|Elenco Prezzi|\r\n\t5|Prezzi|elencop/prezzi.html\r\n"
                   "\t0|Niente\r\n\t301|Oltre|a.html\r\n"),
        QByteArray("\t\t\t7|Profondo|..\\..\\fuori.html\r\n2|A|x|y.html\r\n\r\n-4|Meno|b.html\r\n"),
        QByteArray("99999999999999999999|Grande|c.html\n|||\n\xe0\xe8|\xf9|d\\E.HTML\n"),
    };
}

}  // namespace quib::fuzz
