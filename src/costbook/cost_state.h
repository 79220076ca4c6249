#pragma once
// The site cost book's program-wide state: the month to open and the site's records in
// memory. The current site is CostSiteFile (core/documents.h); the options that live in the
// last-use file are in core/last_session.h.
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

namespace quib {

extern int CostMonth;  // 1 to 12; 0 until chosen
extern int CostYear;

// A movement code: at most 5 characters; "E" income, "U" expense, "X" comment.
using TSCMOV = QString;

// One registration of a monthly sheet. Its amount is Qta x Prz, never stored.
struct RecPNCO {
    qint32 gg00 = 0;  // day of the month; 0 none
    TSCMOV CMOV;
    QString DESCR;  // annotation
    QString UM;     // at most 15 characters
    double Qta = 0;
    double Prz = 0;
};

// One movement code with its defaults.
struct RecCODM {
    TSCMOV COD;
    QString DESCR;
    QString UM;
    double Qta = 0;
    double Prz = 0;
};

// A code of the code list; IMP is what the reports totalling by code add up per code.
struct CODM {
    RecCODM Rec;
    double IMP = 0;
};

// The movements of the sheet in memory (MovementsHead to MovementsTail) and the code list of
// the site (CostCodesHead to CostCodesTail): one of each at a time, loaded, used and freed by
// the window that needs it.
extern std::vector<RecPNCO> Movements;
extern std::vector<CODM> CostCodes;

// Income and expense of each month of the year last loaded; index 0 is January.
extern std::array<double, 12> MonthIncome;
extern std::array<double, 12> MonthExpense;
// When the year last loaded had a damaged balances file and damaged sheets to recompute it
// from, their faults ("File danneggiato [...], riga N"), else empty: while any, the year's
// figures are unknown, shown as none and never written back.
extern QStringList MonthBalancesFaults;

// Everything back to the start of a run (tests).
void ResetCostState();

}  // namespace quib
