/*
 * Reads the manual's index into a flat list of entries with depths, while the links go into the
 * shared HelpLinks table under each entry's number. An entry is followed from its number through
 * HelpLinkOf, HelpLinkOpens and HelpPageFullPath to a file on disk. Parsing another index replaces
 * the whole table.
 */
#include "core/help_index.h"

#include "core/line_file.h"
#include "core/paths.h"
#include "core/rounding.h"

#include <QFileInfo>

namespace quib {

std::array<QString, HelpLinkCount + 1> HelpLinks;
QString HelpIndexPath;
QString CurrentHelpPage;
bool HelpIndexChanged = false;

QList<HelpIndexEntry> ParseHelpIndex(const QStringList& lines) {
    for (QString& link : HelpLinks) link.clear();
    QList<HelpIndexEntry> entries;
    // -1 lets the first entry have depth 0 at most. Lines with 0, 3 and 2 tabs get depths 0, 1 and
    // 2.
    int previousDepth = -1;
    for (const QString& line : lines) {
        if (line.trimmed().isEmpty()) continue;
        int tabs = 0;
        while (tabs < line.size() && line.at(tabs) == QLatin1Char('\t')) ++tabs;
        HelpIndexEntry e;
        // A line indented deeper than a child of the one before hangs under that one.
        e.depth = std::min(tabs, previousDepth + 1);
        previousDepth = e.depth;
        const QString text = line.mid(tabs);
        const qsizetype bar = text.indexOf(QLatin1Char('|'));
        const QString first = bar < 0 ? text : text.left(bar);
        const QString rest = bar < 0 ? QString() : text.mid(bar + 1);
        e.number = TextToIntOrZero(first);
        const qsizetype bar2 = rest.indexOf(QLatin1Char('|'));
        e.caption = bar2 < 0 ? rest : rest.left(bar2);
        // A number used twice keeps the link of its later line. Bars after the second stay part of
        // the link.
        if (e.number >= 1 && e.number <= HelpLinkCount) HelpLinks[e.number] = bar2 < 0 ? QString() : rest.mid(bar2 + 1);
        entries << e;
    }
    return entries;
}

QList<HelpIndexEntry> LoadHelpIndex(const QString& path) {
    QStringList lines;
    // Without the file the empty list is still parsed, which clears the links of the index before.
    if (QFileInfo(path).isFile()) ReadLineFile(path, lines);
    return ParseHelpIndex(lines);
}

QString HelpLinkOf(int number) {
    if (number < 1 || number > HelpLinkCount) return QStringLiteral(">>Err:") + QString::number(number);
    return HelpLinks[number];
}

bool HelpLinkOpens(const QString& link) {
    return link != QLatin1String(HelpLinkPlaceholder) && !link.trimmed().isEmpty() &&
           !link.contains(QLatin1String(">>Err:"));
}

QString HelpPageFullPath(const QString& page) {
    return ResolveExistingPath(DataFilePath(QLatin1String(HelpFolderName) + QLatin1Char('/') + ToSlashes(page.trimmed())));
}

bool HelpIndexExists() { return QFileInfo(HelpPageFullPath(QLatin1String(HelpIntroductionPage))).isFile(); }

}  // namespace quib
