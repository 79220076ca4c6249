#pragma once
// The site cost book's month to open and its site.

namespace quib {

extern int CostMonth;  // 1 to 12; 0 until chosen
extern int CostYear;

}  // namespace quib
