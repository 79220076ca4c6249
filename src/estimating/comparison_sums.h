#pragma once
// The comparison table's sums at disposal (TForm21 "Somme a disposizione (quadro
// comparativo)") without its window: the twenty lines and the two variations as the window
// shows them, and what "OK", "Copia da ..." and the print make of them. Only the comparison
// fields of a summary are ever touched: another bill's recap sums, fees and totals never
// reach the bill shown, and the summary in memory of the current bill keeps its other values.
#include "estimating/bill_state.h"

#include <QString>

#include <array>
#include <functional>

namespace quib {

struct ComparisonSumsForm {
    std::array<QString, ComparisonSumCount> Texts;           // "Descrizione"
    std::array<QString, ComparisonSumCount> ProjectAmounts;  // "Progetto"
    std::array<QString, ComparisonSumCount> VariantAmounts;  // "Perizia"
    QString ProjectPercent, VariantPercent;                  // the two "% " fields
    bool ProjectReduction = false, VariantReduction = false;  // "Riduzione" ticked
    QString Label;  // "Dati relativi al computo: " + the bill's display name
};

// The form from the comparison fields of the summary in memory, labelled for BillFile.
void FillComparisonSums(ComparisonSumsForm& form);

// "OK": every amount and percentage read first; one that does not read is reported
// ("Dati numerici errati", with its line) and nothing is stored (false). Then the summary
// file of billPath gets the form's comparison fields, its other lines as they were on disk.
// The summary in memory keeps its values, but for the comparison fields when billPath is
// BillFile. BillFile is the same afterwards.
bool StoreComparisonSums(const ComparisonSumsForm& form, const QString& billPath);

// "Copia da ...": the comparison fields of another bill's summary into the form; the label
// and the summary in memory stay. False, with the form unchanged, when it can't be read.
bool CopyComparisonSumsFrom(ComparisonSumsForm& form, const QString& otherBillPath);

// The print's footer line: the label, then for each group its caption, the ticked variation,
// " del ", the percentage and "%" (empty when the percentage is blank), two blanks apart.
QString ComparisonSumsFooter(const ComparisonSumsForm& form);

// "Copia da ...": asks for a bill (filter "Computo Metrico|*.c6d", in the current bill's
// folder) and copies its comparison fields into the form. False when none is chosen or it
// can't be read.
bool ChooseComparisonSumsSource(ComparisonSumsForm& form);

// The window: runs modally on the filled form; true when closed with "OK" (which stored).
using ComparisonSumsWindowFn = std::function<bool(ComparisonSumsForm&)>;
void SetComparisonSumsWindow(ComparisonSumsWindowFn window);

// The sums of billPath (without extension) in the window, numbers read as formulas while it
// shows. BillFile names that bill meanwhile and is the same afterwards. True after "OK".
bool ShowComparisonSums(const QString& billPath);

}  // namespace quib
