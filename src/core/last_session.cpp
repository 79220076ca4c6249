#include "core/last_session.h"

namespace quib {

int ActiveTabTag = 2;
int ActiveOutlookPage = 1;
bool ShowHorizontalMenu = true;
bool ShowVerticalMenu = true;
bool ShowAboutAtStart = false;
QString LastSeenVersion;
double TotalUseTime = 0;
int ColourSchemeNumber = 1;
RecentList RecentPriceLists;
RecentList RecentBills;
RecentList RecentBooks;

void ResetLastSessionState() {
    ActiveTabTag = 2;
    ActiveOutlookPage = 1;
    ShowHorizontalMenu = true;
    ShowVerticalMenu = true;
    ShowAboutAtStart = false;
    LastSeenVersion.clear();
    TotalUseTime = 0;
    ColourSchemeNumber = 1;
    RecentPriceLists = RecentList(kRecentCount);
    RecentBills = RecentList(kRecentCount);
    RecentBooks = RecentList(kRecentCount);
}

void LoadLastSession() { ResetLastSessionState(); }

bool SaveLastSession() { return true; }

}  // namespace quib
