#pragma once
// TForm20 "Quadro comparativo" without its widgets: the project and the variant bill of the
// comparison table, chosen before its print settings. The window holds the two paths while
// it is open; "Stampa" applies them (the project becomes the current bill, the variant
// CompareBillFile), "Annulla" puts BillFile back as it was.
#include <QString>

#include <functional>

namespace quib {

struct ComparisonChoice {
    QString ProjectPath;  // as chosen (with its extension when chosen here)
    QString VariantPath;
    QString KeptBill;  // BillFile when the window opened
};

// BillFile kept; the project path from BillFile, the variant from CompareBillFile.
ComparisonChoice BeginComparisonChoice();
// The frame's text: the bare file name of a path (empty for none).
QString ComparisonFrameText(const QString& path);
// "Sfoglia" of either frame: the bill open dialog from the path; a chosen file becomes the
// path (the project's also BillFile, without extension). False when cancelled.
bool BrowseComparisonProject(ComparisonChoice& choice);
bool BrowseComparisonVariant(ComparisonChoice& choice);
// "Stampa": "Computi metrici non definiti" (false) while a frame is empty; otherwise the
// project becomes the current bill and its variant CompareBillFile.
bool ConfirmComparisonChoice(const ComparisonChoice& choice);
// "Annulla" or closing: BillFile as it was.
void CancelComparisonChoice(const ComparisonChoice& choice);

// Shows the window modally (installed by the window); true when confirmed with "Stampa".
// Without a window nothing is chosen.
bool ShowComparisonChooser();
void SetComparisonChooserWindow(std::function<bool()> window);

}  // namespace quib
