#pragma once
// A second, independent writer of number text, to check FormatNumber and RoundByCode against.
// It shares nothing with src/core: the codes are read from a table of its own, the digits come
// from exact integer arithmetic on the double's binary form (mantissa times a power of two,
// worked in 128-bit or long decimal integers), and the layout is built the long way, one
// character at a time from the right.
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quib::test::oracle {

// How a code lays its number out.
enum class Layout {
    Plain,     // integer, no thousands separators
    Integer,   // integer with separators
    IfAny,     // all decimals when the fraction is not zero, none otherwise
    IfAnyCut,  // as IfAny, trailing zeros cut
    Always,    // all decimals always
    CutToTwo,  // trailing zeros cut down to two decimals, ",00" for no fraction
    Hours,     // hh:mm from the hundredths
};

// How a code rounds what it stores.
enum class Rounding {
    Unit,      // to a multiple of 10^-places (places may be negative: tens, hundreds...)
    Multiple,  // to a multiple of -code
    Keep,      // stored unchanged, shown as the integer of code 1
};

struct CodeRule {
    Rounding rounding;
    int places;  // decimals of the Unit rounding (-1 tens, -2 hundreds, -3 thousands)
    Layout layout;
};

// The table of the rounding codes, written out by hand.
inline CodeRule RuleOf(int code) {
    if (code < 0) return {Rounding::Multiple, 0, Layout::Integer};
    switch (code) {
    case 0: return {Rounding::Unit, 0, Layout::Plain};
    case 1: return {Rounding::Unit, 0, Layout::Integer};
    case 2: return {Rounding::Unit, -1, Layout::Integer};
    case 3: return {Rounding::Unit, -2, Layout::Integer};
    case 4: return {Rounding::Unit, -3, Layout::Integer};
    case 10: return {Rounding::Unit, 2, Layout::IfAny};
    case 11: return {Rounding::Unit, 2, Layout::IfAnyCut};
    case 12: return {Rounding::Unit, 2, Layout::Always};
    case 13: return {Rounding::Unit, 3, Layout::IfAny};
    case 14: return {Rounding::Unit, 3, Layout::IfAnyCut};
    case 15: return {Rounding::Unit, 3, Layout::Always};
    case 16: return {Rounding::Unit, 4, Layout::IfAny};
    case 17: return {Rounding::Unit, 4, Layout::IfAnyCut};
    case 18: return {Rounding::Unit, 4, Layout::Always};
    case 20: return {Rounding::Unit, 2, Layout::Hours};
    case 21: return {Rounding::Unit, 1, Layout::IfAny};
    case 22: return {Rounding::Unit, 1, Layout::Always};
    case 23: return {Rounding::Unit, 3, Layout::CutToTwo};
    case 24: return {Rounding::Unit, 4, Layout::CutToTwo};
    case 25: return {Rounding::Unit, 6, Layout::IfAny};
    case 26: return {Rounding::Unit, 6, Layout::IfAnyCut};
    case 27: return {Rounding::Unit, 6, Layout::Always};
    case 28: return {Rounding::Unit, 6, Layout::CutToTwo};
    default: return {Rounding::Keep, 0, Layout::Integer};
    }
}

namespace detail {

using u128 = unsigned __int128;

// A finite double's magnitude as mantissa * 2^exponent, the mantissa a 53-bit integer.
struct Binary {
    std::uint64_t mantissa;
    int exponent;
};
inline Binary Decompose(double x) {
    int e = 0;
    const double f = std::frexp(std::fabs(x), &e);  // f in [0.5, 1)
    return {std::uint64_t(std::ldexp(f, 53)), e - 53};
}

inline std::string Digits(u128 n) {
    char reversed[40];
    int count = 0;
    do {
        reversed[count++] = char('0' + int(n % 10));
        n /= 10;
    } while (n != 0);
    std::string s(size_t(count), '0');
    for (int i = 0; i < count; ++i) s[size_t(i)] = reversed[count - 1 - i];
    return s;
}

// mantissa * 2^exponent (exponent >= 0) in decimal, by long multiplication in base 10^9.
inline std::string BigDigits(std::uint64_t mantissa, int exponent) {
    std::vector<std::uint64_t> limbs;  // least significant first
    for (std::uint64_t m = mantissa; m != 0; m /= 1000000000) limbs.push_back(m % 1000000000);
    while (exponent > 0) {
        const int step = exponent < 29 ? exponent : 29;
        exponent -= step;
        std::uint64_t carry = 0;
        for (std::uint64_t& limb : limbs) {
            const std::uint64_t v = (limb << step) + carry;
            limb = v % 1000000000;
            carry = v / 1000000000;
        }
        while (carry != 0) {
            limbs.push_back(carry % 1000000000);
            carry /= 1000000000;
        }
    }
    char digits[360];
    size_t n = 0;
    for (size_t i = 0; i < limbs.size(); ++i) {  // nine digits a limb, from the right
        std::uint64_t limb = limbs[i];
        for (int k = 0; k < 9 && (limb != 0 || i + 1 < limbs.size()); ++k) {
            digits[n++] = char('0' + int(limb % 10));
            limb /= 10;
        }
    }
    std::string s(n, '0');
    for (size_t i = 0; i < n; ++i) s[i] = digits[n - 1 - i];
    return s;
}

inline u128 Pow10(int n) {
    u128 p = 1;
    for (int i = 0; i < n; ++i) p *= 10;
    return p;
}

}  // namespace detail

// |x| * 10^places (places 0 to 6) rounded to the nearest integer, in decimal digits. A large
// stored value may lie exactly on a half (547428932455500.0625 with three places, where the
// doubles are a sixteenth apart): the half goes up, away from zero for a positive x and
// toward it for a negative one.
inline std::string ScaledDigits(double x, int places) {
    using detail::u128;
    if (x == 0) return "0";
    const detail::Binary b = detail::Decompose(x);
    if (b.exponent >= 0) {
        std::string s = b.exponent <= 70 ? detail::Digits(u128(b.mantissa) << b.exponent)
                                         : detail::BigDigits(b.mantissa, b.exponent);
        return s + std::string(size_t(places), '0');
    }
    const int shift = -b.exponent;
    const u128 scaled = u128(b.mantissa) * detail::Pow10(places);  // below 2^73
    if (shift >= 100) return "0";                                  // below a quarter of the last place
    const u128 quotient = scaled >> shift;
    const u128 remainder = scaled - (quotient << shift);
    const u128 half = u128(1) << (shift - 1);
    const bool up = remainder > half || (remainder == half && x > 0);
    return detail::Digits(up ? quotient + 1 : quotient);
}

// The text of a value that is already stored by the code (a multiple for the codes without
// decimals, an integer for the codes that keep the value), with the blank or the point as
// thousands separator.
inline std::string TextOf(int code, double stored, bool blankSeparator) {
    const CodeRule rule = RuleOf(code);
    const int places = rule.places > 0 ? rule.places : 0;
    std::string all = ScaledDigits(stored, places);
    if (all.size() <= size_t(places)) all.insert(0, size_t(places) + 1 - all.size(), '0');
    const std::string_view integer = std::string_view(all).substr(0, all.size() - size_t(places));
    std::string fraction = all.substr(all.size() - size_t(places));
    const bool zeroFraction = fraction.find_first_not_of('0') == std::string::npos;

    std::string decimals;
    switch (rule.layout) {
    case Layout::Plain:
    case Layout::Integer: break;
    case Layout::IfAny:
        if (!zeroFraction) decimals = "," + fraction;
        break;
    case Layout::IfAnyCut:
        if (!zeroFraction) {
            while (fraction.back() == '0') fraction.pop_back();
            decimals = "," + fraction;
        }
        break;
    case Layout::Always: decimals = "," + fraction; break;
    case Layout::CutToTwo:
        while (fraction.size() > 2 && fraction.back() == '0') fraction.pop_back();
        decimals = "," + fraction;
        break;
    case Layout::Hours: {
        // Hundredths of an hour to the nearest minute: 0.6 * h never ends in a half.
        const int hundredths = (fraction[0] - '0') * 10 + (fraction[1] - '0');
        const int minutes = (hundredths * 6 + 5) / 10;
        decimals = ":" + std::string(1, char('0' + minutes / 10)) + char('0' + minutes % 10);
        break;
    }
    }

    // The integer digits from the right, a separator after every third when more follow;
    // when the text reaches exactly 24 characters before a digit, the separators go.
    // Built back to front in a buffer, then turned round.
    char reversed[480];
    size_t n = 0;
    for (size_t i = decimals.size(); i-- > 0;) reversed[n++] = decimals[i];
    const char separator = blankSeparator ? ' ' : '.';
    bool separators = rule.layout != Layout::Plain;
    int written = 0;
    for (size_t i = integer.size(); i-- > 0;) {
        if (separators && n == 24) {
            size_t kept = 0;
            for (size_t j = 0; j < n; ++j)
                if (reversed[j] != separator) reversed[kept++] = reversed[j];
            n = kept;
            separators = false;
        }
        reversed[n++] = integer[i];
        ++written;
        if (separators && written % 3 == 0 && i > 0) reversed[n++] = separator;
    }
    if (rule.layout == Layout::Hours && integer.size() == 1) reversed[n++] = '0';
    if (stored < 0) reversed[n++] = '-';  // a zero has no sign
    std::string text(n, ' ');
    for (size_t i = 0; i < n; ++i) text[i] = reversed[n - 1 - i];
    return text;
}

// Whether RoundByCode stored x as the code says, for the codes that round to a unit and
// values whose scaled magnitude stays below 2^50: the nearest multiple of the unit, where the
// scaled value y is rounded as y + 0.00001 to the nearest integer (halves up: 2.5 to 3, -2.5 to
// -2), and beyond ±2147483647 as y ± 0.49999 taken toward zero. Nothing when right, or when
// the fraction lies too close to the threshold for binary arithmetic to decide; else what is
// wrong.
inline std::optional<std::string> WrongRounding(int code, double x, double stored) {
    using detail::u128;
    const CodeRule rule = RuleOf(code);
    if (rule.rounding != Rounding::Unit || !std::isfinite(x) || x == 0) return std::nullopt;
    if (std::fabs(x) >= 0x1p52) return std::nullopt;  // multiples of tens and above no longer exact
    // y = |x| * 10^places, read as whole * 10^12 + twelve fraction digits (truncated).
    constexpr int kDigits = 12;
    const detail::Binary b = detail::Decompose(x);
    const int scale = rule.places + kDigits;  // 9 to 18
    u128 whole = 0;
    u128 fractionDigits = 0;
    bool beyondTwelve = false;
    if (b.exponent >= 0) {
        if (b.exponent > 10) return std::nullopt;  // beyond 2^63: too large to decide here
        const u128 n = u128(b.mantissa) << b.exponent;
        const u128 scaled = n * detail::Pow10(scale);
        whole = scaled / detail::Pow10(kDigits);
        fractionDigits = scaled % detail::Pow10(kDigits);
    } else {
        const int shift = -b.exponent;
        if (shift >= 120) return std::nullopt;                        // too small to matter: rounds to zero
        const u128 scaled = u128(b.mantissa) * detail::Pow10(scale);  // below 2^113
        const u128 truncated = scaled >> shift;
        beyondTwelve = (truncated << shift) != scaled;
        whole = truncated / detail::Pow10(kDigits);
        fractionDigits = truncated % detail::Pow10(kDigits);
    }
    if (whole >= (u128(1) << 50)) return std::nullopt;
    const double y = double(whole);
    const bool negative = x < 0;
    if (y >= 2147483646.0 && y <= 2147483649.0) return std::nullopt;  // where the two rules meet
    // The fraction, in units of 10^-12, that must be passed to go away from zero.
    const bool biasedUp = y < 2147483647.0 && !negative;
    const std::int64_t threshold = biasedUp ? 499990000000 : 500010000000;
    const double slack = 1e-9 + y * 0x1p-50;  // what binary arithmetic may move the fraction by
    const double f = double(fractionDigits) * 1e-12 + (beyondTwelve ? 0.5e-12 : 0.0);
    if (std::fabs(f - double(threshold) * 1e-12) <= slack) return std::nullopt;
    const bool away = std::int64_t(fractionDigits) >= threshold;
    const u128 expected = away ? whole + 1 : whole;

    // What was stored, as a count of units (the units of tens and above counted from the
    // stored integer).
    std::string got = ScaledDigits(stored, rule.places > 0 ? rule.places : 0);
    if (rule.places < 0) {
        const size_t cut = size_t(-rule.places);
        if (got == "0") {
            got = "0";
        } else if (got.size() <= cut || got.compare(got.size() - cut, cut, std::string(cut, '0')) != 0) {
            return "not a multiple of the unit";
        } else {
            got.erase(got.size() - cut);
        }
    }
    if (got != detail::Digits(expected)) return "stored " + got + " units, not " + detail::Digits(expected);
    if (expected != 0 && std::signbit(stored) != negative) return "stored with the wrong sign";
    return std::nullopt;
}

}  // namespace quib::test::oracle
