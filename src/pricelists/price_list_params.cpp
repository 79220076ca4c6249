#include "pricelists/price_list_params.h"

namespace quib {

std::array<int, 3> PriceColumnRounding = {12, 12, 12};
std::array<QString, 3> PriceColumnCurrency = {QStringLiteral("euro "), QStringLiteral("euro "),
                                              QStringLiteral("lire ")};
int ShortDescHeadChars = 100;
int ShortDescTailChars = 50;
int GroupDescHeadChars = 100;
int GroupDescTailChars = 50;

void ResetPriceListParameters() {
    PriceColumnRounding = {12, 12, 12};
    PriceColumnCurrency = {QStringLiteral("euro "), QStringLiteral("euro "), QStringLiteral("lire ")};
    ShortDescHeadChars = 100;
    ShortDescTailChars = 50;
    GroupDescHeadChars = 100;
    GroupDescTailChars = 50;
}

}  // namespace quib
