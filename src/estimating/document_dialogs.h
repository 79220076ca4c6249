#pragma once
// The three small dialogs the row editors share, without their windows: the document
// parameters (rounding codes, price column, no-discount flags), the range of rows of a group
// command and the sort key. The calls go through seams the program fills with its windows;
// without them every dialog counts as cancelled. The texts and rules the windows show are
// here too, so they are checked without a screen.
#include "estimating/row_grid.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>

namespace quib {

// --- Document parameters -----------------------------------------------------------------

// What the document-parameters window edits. In rebar mode the three codes are the lengths,
// weights and numbers codes and the price column and the flags are not shown.
struct DocumentParametersRequest {
    int priceColumn = 0;
    int firstCode = 0;   // unit prices (rebar: lengths)
    int secondCode = 0;  // quantities (rebar: weights)
    int thirdCode = 0;   // amounts (rebar: numbers)
    bool rebarMode = false;
    bool noDiscountOnLabour = false;
    bool noDiscountOnSafety = false;
};

// The window: true when confirmed, the request then holds the user's choices.
using DocumentParametersDialogFn = std::function<bool(DocumentParametersRequest&)>;
void SetDocumentParametersDialog(DocumentParametersDialogFn dialog);

// True when the user confirmed with "OK"; only then are the variables changed.
bool EditDocumentParameters(int& priceColumn, int& firstCode, int& thirdCode, bool rebarMode,
                            bool& noDiscountOnLabour, bool& noDiscountOnSafety, int& secondCode);

// The labels of the three rounding boxes, in the order first, second, third code.
std::array<QString, 3> RoundingBoxLabels(bool rebarMode);

// The caption and the rounding frame: local codes belong to the document, global ones change
// the program-wide settings and the frame warns about it.
struct DocumentParametersFrame {
    QString caption;
    QString frame;
    bool globalWarning = false;  // the frame is drawn in maroon
};
DocumentParametersFrame DocumentParametersFrameFor(bool localRounding);

// The "prezzo 1" ... "prezzo 3" choice of a price column (always one of 0, 1, 2).
int PriceColumnChoice(int priceColumn);

// --- Row range ------------------------------------------------------------------------------

enum RowRangeMode { RowRangeDelete = 0, RowRangeCopy = 1, RowRangeToClipboard = 2 };

struct RowRangeTexts {
    QString caption;
    QString frame;
    QString helpPage;
    bool showTarget = false;  // the " nelle righe " frame
};
RowRangeTexts RowRangeTextsFor(int mode, const QString& titleSuffix);

// What the row-range window holds when confirmed.
struct RowRangeChoice {
    int fromRow = 1;                  // "dalla"
    int toRow = 1;                    // "alla"
    bool targetFromPosition = false;  // "a partire dalla posizione" (else "finali")
    int targetBox = 1;
};
// "Tutte": from the first row to the last filled one (the target passed minus one).
struct RowSpan {
    int first = 1;
    int last = 1;
};
RowSpan AllRowsSpan(int targetRow);
// The request after "&OK": the target changes only when a position was chosen.
void ApplyRowRangeChoice(const RowRangeChoice& choice, RowRangeRequest& request);

// True when confirmed with "&OK"; only then are the rows changed.
bool AskRowRange(int mode, const QString& titleSuffix, int& firstRow, int& targetRow, int& lastRow);

// --- Sort key -------------------------------------------------------------------------------

enum SortListKind { SortListBill = 1, SortListRebar = 3 };  // any other: measurement book

struct SortKeyTexts {
    QString caption;
    QString helpPage;
    QStringList keys;  // the entries of " Ordinare per ... ", in index order
};
SortKeyTexts SortKeyTextsFor(int listKind);

// keyIndex is the chosen entry, -1 when none was chosen or the window was cancelled;
// ascending is set in every case the window was shown.
void AskSortKey(int& keyIndex, bool& ascending, int listKind);

}  // namespace quib
