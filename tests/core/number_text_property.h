#pragma once
// The rule of number text, checked one value at a time: FormatNumber writes the text of the
// value RoundByCode stores, for every sign, as the independent writer of number_text_oracle.h
// writes it, and ParseNumber reads that text back to the stored value. tst_rounding runs it
// over a million values; the hand-run check under bench/ over many millions.
#include "core/number_text_oracle.h"
#include "core/rounding.h"
#include "core/settings.h"

#include <QString>

#include <algorithm>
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
// ordinary amounts over a wide range of magnitudes, huge and tiny ones, zeros and values that
// round to zero; each as often negative as positive. Deterministic for a seed (splitmix64), the
// same on every machine.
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
        switch (below(9)) {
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
        case 6:  // huge or tiny: now and then up to the largest double, mostly below 10^28
                 // (texts around the length at which separators go)
            v = below(8) == 0 ? std::numeric_limits<double>::max() * std::pow(unit(), 8.0)
                              : std::pow(10.0, -320.0 + 348.0 * unit());
            break;
        case 7:  // zero, or less than half the last place of a code: rounds to zero
            v = below(8) == 0 ? 0.0 : unit() * 0.5 / std::pow(10.0, kPlaces[below(6)]);
            break;
        default:  // a plain integer, or just off one
            v = std::floor(unit() * magnitude * 10);
            if (below(2) == 0) v = std::nextafter(v, below(2) == 0 ? 0.0 : 1e300);
            break;
        }
        return below(2) == 0 ? -v : v;  // either sign as often, -0 included
    }

private:
    std::uint64_t state_;
};

inline QString Describe(int code, double x, const QString& text, const QString& what) {
    return QStringLiteral("code %1, value %2 (%3 separator): text \"%4\": %5")
        .arg(code)
        .arg(x, 0, 'g', 17)
        .arg(Settings.BlankThousandsSep ? QStringLiteral("blank") : QStringLiteral("point"), text, what);
}

// Checks the text of x by the code under the current separator setting against the oracle; a
// description of the fault, or nothing when the text is right. Fully also checks RoundAndFormat,
// the blank for zero and the reading back.
inline std::optional<QString> CheckNumberText(int code, double x, bool fully = true) {
    const QString text = FormatNumber(code, false, x);
    const double stored = RoundByCode(code, x);
    // What the text must show: the stored value; for the codes that keep the value, the
    // integer that code 1 stores.
    const double shown = oracle::RuleOf(code).rounding == oracle::Rounding::Keep ? RoundByCode(1, x) : stored;
    if (!std::isfinite(shown)) {
        if (text != QLatin1String(NonFiniteMark))
            return Describe(code, x, text, QStringLiteral("overflow not marked"));
        return std::nullopt;
    }
    if (const std::optional<std::string> wrong = oracle::WrongRounding(code, x, stored))
        return Describe(code, x, text, QStringLiteral("RoundByCode: ") + QString::fromStdString(*wrong));

    const std::string expected = oracle::TextOf(code, shown, Settings.BlankThousandsSep);
    if (text != QLatin1String(expected.data(), qsizetype(expected.size())))
        return Describe(
            code, x, text,
            QStringLiteral("the stored value reads \"%1\"").arg(QString::fromStdString(expected)));
    if (!fully) return std::nullopt;
    // RoundAndFormat stores the same value and writes the text of that value rounded again:
    // the same text, except far beyond any amount (2^51 units of the last decimal and more),
    // where a second rounding may move the stored value by a unit.
    double rounded = x;
    const QString again = RoundAndFormat(rounded, code, false);
    if (!(rounded == stored || std::isnan(rounded)) || std::signbit(rounded) != std::signbit(stored))
        return Describe(code, x, text, QStringLiteral("RoundAndFormat stores another value"));
    const double storedAgain = oracle::RuleOf(code).rounding == oracle::Rounding::Keep
                                   ? RoundByCode(1, stored)
                                   : RoundByCode(code, stored);
    const bool stable = storedAgain == shown && std::signbit(storedAgain) == std::signbit(shown);
    if (stable
            ? again != text
            : again != QLatin1String(oracle::TextOf(code, storedAgain, Settings.BlankThousandsSep).c_str()))
        return Describe(code, x, again, QStringLiteral("RoundAndFormat writes otherwise"));
    // Blank if zero: by the zero tolerance on the value, or when the text is «0».
    if (std::fabs(x) < 1) {
        const QString blanked = FormatNumber(code, true, x);
        if (blanked != ((std::fabs(x) <= 0.00005 || text == QLatin1String("0")) ? QString() : text))
            return Describe(code, x, blanked, QStringLiteral("blank if zero"));
    }

    // ParseNumber reads it back: to the shown value, exactly while the value and its
    // decimals fit the 52 bits that ParseNumber adds them up in; closely beyond.
    const int d = std::max(0, oracle::RuleOf(code).places);
    const double m = std::fabs(shown);
    if (m >= 1e30) return std::nullopt;  // 300 digits read back say no more than 30 do
    double back = 0;
    if (!ParseNumber(text, code, back))
        return Describe(code, x, text, QStringLiteral("ParseNumber refuses it"));
    if (code == 20) {
        if (std::fabs(back - shown) > 0.01 + 1e-9 * std::max(1.0, m))
            return Describe(code, x, text, QStringLiteral("read back more than a hundredth away"));
        if (m * 100 < 0x1p50 && FormatNumber(20, false, back) != text)
            return Describe(code, x, text, QStringLiteral("read back, written differently"));
    } else if (m * std::pow(10.0, d) < 0x1p50) {
        if (back != shown) return Describe(code, x, text, QStringLiteral("read back to another value"));
    } else if (std::fabs(back - shown) > m * 1e-13) {
        return Describe(code, x, text, QStringLiteral("read back too far from the value"));
    }
    return std::nullopt;
}

}  // namespace quib::test
