#pragma once
// The rule of number text, checked one value at a time: FormatNumber writes the exact decimal
// digits of the rounded value in the layout of its code, and ParseNumber reads that text back
// to the rounded value. tst_rounding runs it over a hundred thousand values; the hand-run check
// under bench/ over millions.
#include "core/rounding.h"
#include "core/settings.h"

#include <QString>

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

namespace quib::test {

// Every layout: the multiples (negative codes and 2 to 4), the integers, each decimal code,
// the hours, and codes that keep the value.
inline constexpr int kNumberTextCodes[] = {
    INT_MIN, -1000, -25, -7, -5, -2, -1, 0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11,  12,
    13,      14,    15,  16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 100, INT_MAX};

// Values that find the faults of number text: decimals of up to seven places, exact halves of
// the last place of every code and of the multiples, values a hair either side of those halves,
// ordinary amounts over a wide range of magnitudes, and huge and tiny ones. Deterministic for a
// seed (splitmix64), the same on every machine.
class NumberSampler {
public:
    explicit NumberSampler(std::uint64_t seed) : state_(seed) {}

    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    double unit() { return double(next() >> 11) * 0x1p-53; }
    int below(int n) { return int(next() % std::uint64_t(n)); }

    double value() {
        static constexpr int kPlaces[] = {0, 1, 2, 3, 4, 6};
        static constexpr double kSteps[] = {5, 7, 10, 25, 100, 1000, 2147483648.0};
        const double magnitude = std::pow(10.0, below(13));
        double v = 0;
        switch (below(8)) {
        case 0:  // a decimal of up to seven places
            v = std::floor(unit() * magnitude * 1e4) / std::pow(10.0, below(8));
            break;
        case 1:  // an exact half of the last place of a code
        case 2: {
            const double scale = std::pow(10.0, kPlaces[below(6)]);
            v = (std::floor(unit() * magnitude) + 0.5) / scale;
            break;
        }
        case 3: {  // a hair either side of such a half (9.994999, 7.9994995)
            const int places = kPlaces[below(6)];
            const double half = (std::floor(unit() * magnitude) + 0.5) / std::pow(10.0, places);
            if (below(2) == 0) {
                v = half;
                for (int i = below(4) + 1; i > 0; --i)
                    v = std::nextafter(v, below(2) == 0 ? 0.0 : std::numeric_limits<double>::infinity());
            } else {
                const double hair = std::pow(10.0, -(places + 1 + below(8)));
                v = below(2) == 0 ? half - hair : half + hair;
            }
            break;
        }
        case 4: {  // a half of a multiple: 12.5 for steps of 5, 1500 for steps of 1000
            const double step = kSteps[below(7)];
            v = (std::floor(unit() * magnitude) + 0.5) * step;
            break;
        }
        case 5:  // any amount, from a millionth to a hundred thousand billion
            v = std::pow(10.0, -6.0 + 20.0 * unit());
            break;
        case 6:  // huge or tiny
            v = below(8) == 0 ? std::numeric_limits<double>::max() * unit()
                              : std::pow(10.0, -320.0 + 628.0 * unit());
            break;
        default:  // a plain integer, or just off one
            v = std::floor(unit() * magnitude * 10);
            if (below(2) == 0) v = std::nextafter(v, below(2) == 0 ? 0.0 : 1e300);
            break;
        }
        return below(4) == 0 ? -v : v;
    }

private:
    std::uint64_t state_;
};

namespace detail {

inline int DecimalsOf(int code) {
    switch (code) {
    case 10:
    case 11:
    case 12:
    case 20: return 2;
    case 21:
    case 22: return 1;
    case 13:
    case 14:
    case 15:
    case 23: return 3;
    case 16:
    case 17:
    case 18:
    case 24: return 4;
    case 25:
    case 26:
    case 27:
    case 28: return 6;
    default: return 0;
    }
}

// How many decimals a text of the code may show, for a fraction that is not zero and one that is.
struct DecimalLayout {
    int minDigits;       // fewest decimals written for a fraction that is not zero
    int zeroDigits;      // decimals written for a zero fraction (0: no comma)
    bool trailingZeros;  // decimals beyond minDigits may end in zero
};

inline DecimalLayout LayoutOf(int code, int d) {
    switch (code) {
    case 10:
    case 13:
    case 16:
    case 21:
    case 25: return {d, 0, true};
    case 11:
    case 14:
    case 17:
    case 26: return {1, 0, false};
    case 23:
    case 24:
    case 28: return {2, 2, false};
    default: return {d, d, true};  // 12, 15, 18, 22, 27
    }
}

inline QString Describe(int code, double x, const QString& text, const char* what) {
    return QStringLiteral("code %1, value %2 (%3 separator): text \"%4\": %5")
        .arg(code)
        .arg(x, 0, 'g', 17)
        .arg(Settings.BlankThousandsSep ? QStringLiteral("blank") : QStringLiteral("point"), text,
             QString::fromLatin1(what));
}

}  // namespace detail

// Checks the text of x by the code under the current separator setting; a description of the
// fault, or nothing when the text is right.
inline std::optional<QString> CheckNumberText(int code, double x) {
    using detail::Describe;
    const QString text = FormatNumber(code, false, x);
    const int d = detail::DecimalsOf(code);
    // What the text must show: the value of the code, rounded on the magnitude; an integer for
    // the codes that keep the value.
    const double m = std::fabs(x);
    const double r = (d > 0 || code <= 4) ? RoundByCode(code, m) : RoundHalfUp(m);
    if (!std::isfinite(r)) {
        if (text != QLatin1String(NonFiniteMark)) return Describe(code, x, text, "overflow not marked");
        return std::nullopt;
    }
    const double expected = x < 0 ? -r : r;

    // Sign, integer digits in groups of three (or none at all), decimal text.
    const std::string s = text.toStdString();
    size_t i = 0;
    const bool minus = i < s.size() && s[i] == '-';
    if (minus) ++i;
    const char sep = Settings.BlankThousandsSep ? ' ' : '.';
    const size_t integerStart = i;
    while (i < s.size() && (std::isdigit((unsigned char)s[i]) || s[i] == sep)) ++i;
    const std::string integerText = s.substr(integerStart, i - integerStart);
    std::string integerDigits;
    size_t group = 0;  // digits of the current group
    bool grouped = false;
    for (char c : integerText) {
        if (c != sep) {
            integerDigits.push_back(c);
            ++group;
            continue;
        }
        // The first group holds one to three digits, every further group three.
        if (code == 0 || group == 0 || group > 3 || (grouped && group != 3))
            return Describe(code, x, text, "misplaced separator");
        grouped = true;
        group = 0;
    }
    if (integerDigits.empty() || (grouped && group != 3)) return Describe(code, x, text, "bad integer part");
    if (integerDigits.size() > 1 && integerDigits[0] == '0' && code != 20)
        return Describe(code, x, text, "leading zero");
    const bool zeroText = text == QLatin1String("0");
    if (minus != (x < 0 && !zeroText)) return Describe(code, x, text, "wrong sign");

    std::string exact = integerDigits;
    if (code == 20) {
        if (integerDigits.size() < 2 || i + 3 != s.size() || s[i] != ':' || !std::isdigit((unsigned char)s[i + 1]) ||
            !std::isdigit((unsigned char)s[i + 2]))
            return Describe(code, x, text, "not hh:mm");
        const int minutes = (s[i + 1] - '0') * 10 + (s[i + 2] - '0');
        if (minutes >= 60) return Describe(code, x, text, "60 minutes or more");
        double hours = 0;
        std::from_chars(integerDigits.data(), integerDigits.data() + integerDigits.size(), hours);
        if (hours != std::trunc(r)) return Describe(code, x, text, "hours are not those of the rounded value");
        // The nearest minute to the hundredths of the rounded value (its exact decimal digits).
        char fixed[400];
        const auto end = std::to_chars(fixed, fixed + sizeof fixed, r, std::chars_format::fixed, 2).ptr;
        const int hundredths = (end[-2] - '0') * 10 + (end[-1] - '0');
        if (minutes != (hundredths * 60 + 50) / 100)
            return Describe(code, x, text, "minutes are not those of the rounded value");
    } else {
        std::string decimals;
        if (i < s.size()) {
            if (s[i] != ',' || d == 0) return Describe(code, x, text, "unexpected text after the integer");
            decimals = s.substr(i + 1);
            for (char c : decimals)
                if (!std::isdigit((unsigned char)c)) return Describe(code, x, text, "bad decimals");
        }
        const detail::DecimalLayout layout = detail::LayoutOf(code, d);
        const int n = int(decimals.size());
        const bool zeroFraction = decimals.find_first_not_of('0') == std::string::npos;
        if (n > d) return Describe(code, x, text, "too many decimals");
        if (zeroFraction ? n != layout.zeroDigits
                         : (n < layout.minDigits || (!layout.trailingZeros && n > layout.minDigits &&
                                                     decimals.back() == '0')))
            return Describe(code, x, text, "decimals not laid out as the code says");
        if (!decimals.empty()) exact += '.' + decimals;
        // The text stands for the rounded value exactly.
        double denoted = 0;
        const auto res = std::from_chars(exact.data(), exact.data() + exact.size(), denoted);
        if (res.ec != std::errc() || denoted != r)
            return Describe(code, x, text, "does not denote the rounded value");
    }

    // ParseNumber reads it back: to the rounded value, exactly while the value and its
    // decimals fit the 52 bits that ParseNumber adds them up in; closely beyond.
    double back = 0;
    if (!ParseNumber(text, code, back)) return Describe(code, x, text, "ParseNumber refuses it");
    if (code == 20) {
        if (std::fabs(back - expected) > 0.01 + 1e-9 * std::max(1.0, r))
            return Describe(code, x, text, "read back more than a hundredth away");
        // A negative value that rounds to zero keeps its "-" ("-00:00"), which reads back as 0.
        if (r != 0 && r * 100 < 0x1p50 && FormatNumber(20, false, back) != text)
            return Describe(code, x, text, "read back, written differently");
    } else if (r * std::pow(10.0, d) < 0x1p50) {
        if (back != expected) return Describe(code, x, text, "read back to another value");
    } else if (std::fabs(back - expected) > std::fabs(expected) * 1e-13) {
        return Describe(code, x, text, "read back too far from the value");
    }
    return std::nullopt;
}

}  // namespace quib::test
