#pragma once
// The state of the last run ("UltimaSL.DAT"): what the program restores at the next start.
#include "core/paths.h"

#include <QString>

namespace quib {

extern int ActiveTabTag;          // area tab shown at the end of the run (2 = price lists)
extern int ActiveOutlookPage;     // page-bar page shown at the end of the run
extern bool ShowHorizontalMenu;   // tab strip with its toolbars
extern bool ShowVerticalMenu;     // page bar
extern bool ShowAboutAtStart;
extern QString LastSeenVersion;
extern double TotalUseTime;       // days of use over all runs
extern int ColourSchemeNumber;
extern RecentList RecentPriceLists;
extern RecentList RecentBills;
extern RecentList RecentBooks;

void ResetLastSessionState();
// Reads "UltimaSL.DAT" of the data folder over the defaults.
void LoadLastSession();
// Writes "UltimaSL.DAT".
bool SaveLastSession();

}  // namespace quib
