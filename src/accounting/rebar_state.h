#pragma once
// The open rebar schedule in memory: its rows. The schedule file and its editor build on it.
#include <QString>

#include <cstdint>
#include <list>

namespace quib {

// One row of a rebar schedule.
struct RLfer {
    QString Struttura6;         // structure and position of the bars
    std::int32_t Diametro = 0;  // mm
    std::int32_t Figura = 0;    // figure number
    double Lungh = 0;           // length of one bar, m
    double Psimili = 0;         // similar parts
    double Puguali = 0;         // equal bars
    double Quant = 0;           // total length, m
    std::int32_t NumProg = 0;   // order number
    QString CodOrd;             // text sort key, at most 24 characters
    double NumOrd = 0;          // numeric sort key
    bool Valido = false;        // selected for print
};

// The rows of the open schedule in file order (front: head, back: tail).
using RebarRowList = std::list<RLfer>;
extern RebarRowList RebarRows;
extern int RebarRowCount;

inline RLfer* RebarRowsHead() { return RebarRows.empty() ? nullptr : &RebarRows.front(); }
inline RLfer* RebarRowsTail() { return RebarRows.empty() ? nullptr : &RebarRows.back(); }

// Start of a run: no rows.
void ResetRebarState();

}  // namespace quib
