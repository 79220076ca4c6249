/*
 * Holds the price-list settings as globals and puts them back to a known state in two ways:
 * entirely to fixed values, or with the description lengths taken from Session. A capture copies
 * whatever the length globals hold at that moment, so it must run before a price list's own
 * lengths overwrite them.
 */
#include "core/price_list_values.h"

namespace quib {

std::array<int, 3> PriceColumnRounding = {12, 12, 12};
std::array<QString, 3> PriceColumnCurrency = {QStringLiteral("euro "), QStringLiteral("euro "),
                                              QStringLiteral("lire ")};
int ShortDescHeadChars = 100;
int ShortDescTailChars = 50;
int GroupDescHeadChars = 100;
int GroupDescTailChars = 50;

namespace {

// Short head, short tail, group head, group tail as the last-use file gave them.
struct SessionLengths {
    bool taken = false;
    int shortHead = 100;
    int shortTail = 50;
    int groupHead = 100;
    int groupTail = 50;
};
SessionLengths Session;

}  // namespace

void ResetPriceListParameters() {
    PriceColumnRounding = {12, 12, 12};
    PriceColumnCurrency = {QStringLiteral("euro "), QStringLiteral("euro "), QStringLiteral("lire ")};
    ShortDescHeadChars = 100;
    ShortDescTailChars = 50;
    GroupDescHeadChars = 100;
    GroupDescTailChars = 50;
    // Forgets the captured lengths too, so the next RememberSessionDescLengthsOnce captures
    // afresh.
    Session = SessionLengths{};
}

// Replaces any earlier capture, unlike the Once form.
void RememberSessionDescLengths() {
    Session.taken = true;
    Session.shortHead = ShortDescHeadChars;
    Session.shortTail = ShortDescTailChars;
    Session.groupHead = GroupDescHeadChars;
    Session.groupTail = GroupDescTailChars;
}

void RememberSessionDescLengthsOnce() {
    if (!Session.taken) RememberSessionDescLengths();
}

void ApplyDefaultPriceListParameters() {
    // With no capture yet, the current lengths are captured here and so survive the call. If 80
    // was captured and ShortDescHeadChars is now 120, it returns to 80, not 100.
    RememberSessionDescLengthsOnce();
    PriceColumnRounding = {12, 12, 12};
    PriceColumnCurrency = {QStringLiteral("euro "), QStringLiteral("euro "), QStringLiteral("lire ")};
    ShortDescHeadChars = Session.shortHead;
    ShortDescTailChars = Session.shortTail;
    GroupDescHeadChars = Session.groupHead;
    GroupDescTailChars = Session.groupTail;
}

}  // namespace quib
