#pragma once
// The print document kinds: every printed document of the estimating and accounting side is
// one kind, a small integer with a four-letter code and a default title. The code names the
// kind's layout and notes files in the data folder.
#include <QString>

namespace quib {

// The kind in hand: set by the print choosers, the rebar print and the cover commands; 0 at
// start-up. Every print reads it when it runs.
extern int PrintDocumentKind;

// Which file of a pair: the saved defaults of the kind (D) or the print in hand (L).
enum class LayoutTarget { D, L };

// The four-letter code of a kind: "Cmet" for every kind without one of its own (35, 46,
// negative and unknown kinds), so they share the files of kind 0.
QString PrintKindCodeOf(int kind);
// The default printed title of a kind; empty for 46 and kinds not in the table.
QString PrintKindTitleOf(int kind);
// Whether a kind is one of the table (35 and 46 included).
bool IsKnownPrintKind(int kind);

// The same for PrintDocumentKind.
QString GetPrintKindCode();
QString GetPrintKindTitle();

// The code followed by "stL" or "stD": seven characters.
QString BuildPrintFilePrefix(LayoutTarget target);
QString BuildPrintFilePrefixOf(int kind, LayoutTarget target);
// The layout file (prefix + "d.dat") and the notes file (prefix + "a.dat") of the kind in
// hand, in the data folder.
QString PrintLayoutFilePath(LayoutTarget target);
QString PrintNotesFilePath(LayoutTarget target);
// The notes file of a given kind (the certificate composer writes kind 32's).
QString PrintNotesFilePathOf(int kind, LayoutTarget target);

}  // namespace quib
