#pragma once
// The cover model of each document: the 19 cover slots (CoverModelNames, kept in the last-use
// file) and the slot of each print document kind.
#include <QString>

namespace quib {

inline constexpr int CoverSlotCount = 19;

// CoverModelNames[slot]; blank outside 1..19.
QString GetCoverModelName(int slot);
// The model of the cover of PrintDocumentKind: the slot of the kind (kind 31 takes slot 13
// while FinalSal is set, else 12), or, when that is blank or the kind has none, slot 11 for
// kinds 30 and above and slot 1 for the others.
QString GetCoverModelForPrintKind();
// The slot of a document kind; 0 when the kind has none.
int CoverSlotOfPrintKind(int kind, bool finalSal);
// The caption of a slot in the cover models window; blank outside 1..19.
QString CoverSlotCaption(int slot);
inline constexpr int FirstAccountingCoverSlot = 11;

}  // namespace quib
