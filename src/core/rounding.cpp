#include "core/rounding.h"

#include "core/dialogs.h"
#include "core/formula.h"
#include "core/settings.h"

#include <array>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <string>
#include <system_error>

namespace quib {

bool FormulasInNumbers = false;

namespace {

// Every double from 2^52 on is an integer.
constexpr double kExactIntegerLimit = 4503599627370496.0;

constexpr std::array<double, 8> kPow10 = {1.0, 10.0, 100.0, 1000.0, 10000.0, 100000.0, 1000000.0, 10000000.0};

// Decimals a code rounds to and writes (0 for the codes without a decimal part).
int DecimalsOfCode(int code) {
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

// The decimal text of a value whose fraction is below what the code writes.
const char* EmptyDecimals(int code) {
    switch (code) {
    case 12: return ",00";
    case 15: return ",000";
    case 18: return ",0000";
    case 22: return ",0";
    case 27: return ",000000";
    case 23:
    case 24:
    case 28: return ",00";
    case 20: return ":00";
    default: return "";
    }
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// ParseNumber without the formula fallback.
bool ParsePlainNumber(const QString& text, int code, double& value) {
    value = 0;
    const QChar* chars = text.constData();
    qsizetype begin = 0;
    qsizetype end = text.size();
    // A line break at either end is the end of a pasted line, as a blank is.
    auto around = [](char16_t u) { return u <= 32 || IsTabOrLineBreak(u); };
    while (begin < end && around(chars[begin].unicode())) ++begin;
    while (end > begin && around(chars[end - 1].unicode())) --end;

    // Only the plain characters count: the euro sign and accented letters vanish. A tab or a
    // line break inside is two numbers (two cells or two lines pasted into one): dropped, they
    // would join into a third ("18<TAB>12" read 1812).
    std::string s;
    s.reserve(size_t(end - begin) + 8);
    for (qsizetype i = begin; i < end; ++i) {
        const char16_t u = chars[i].unicode();
        if (IsTabOrLineBreak(u)) return false;
        if (u >= 32 && u <= 128) s.push_back(char(u));
    }
    if (s.empty()) return true;

    bool negative = false;
    if (s[0] == '-') {
        negative = true;
        s.erase(0, 1);
        if (s.empty()) return false;  // a lone minus is no number
    }

    // A trailing "+" stands for "000".
    size_t plusCount = 0;
    while (!s.empty() && s.back() == '+') {
        s.pop_back();
        ++plusCount;
    }
    if (plusCount > 0) s.append(3 * plusCount, '0');

    if (code == 20) {
        for (char& c : s)
            if (c == ':') c = ',';
    }

    // The multiples of a negative code are written with thousands points too: they are read
    // the same way, or «93.000» would come back as 93.
    if (!Settings.BlankThousandsSep && s.find('.') != std::string::npos) {
        if (s.find(',') != std::string::npos) {
            std::erase(s, '.');
        } else {
            const size_t n = s.size();
            if (s[0] == '.') {
                s[0] = ',';
                s.insert(s.begin(), '0');
            } else if (s.starts_with("0.")) {
                s[1] = ',';
            } else if (s.starts_with("-0.")) {
                s[2] = ',';
            } else if (n >= 2 && s[n - 2] == '.') {
                s[n - 2] = ',';
            } else if (n >= 3 && s[n - 3] == '.') {
                s[n - 3] = ',';
            }
            std::erase(s, '.');
        }
    }

    // Decimal separator: the first comma or point among the 7 characters before the last.
    const qsizetype n = qsizetype(s.size());
    qsizetype sep = -1;
    for (qsizetype i = n - 2; i >= 0 && i >= n - 8; --i) {
        if (s[size_t(i)] == ',' || s[size_t(i)] == '.') {
            sep = i;
            break;
        }
    }
    double minutes = 0;
    qsizetype integerEnd = n;
    if (sep >= 0) {
        const qsizetype k = n - 1 - sep;
        std::int64_t d = 0;
        for (qsizetype i = sep + 1; i < n; ++i) {
            const char c = s[size_t(i)];
            if (!IsDigit(c)) return false;
            d = d * 10 + (c - '0');
        }
        if (code == 20) minutes = std::nearbyint(double(d) * 100.0 / 60.0) / kPow10[size_t(k)];
        integerEnd = sep;
    }

    // Integer part: digits, with one blank or point allowed after the 3rd, 6th ... digit
    // counted from the right, never as the first character.
    int digitCount = 0;
    bool lastWasSeparator = false;
    for (qsizetype i = integerEnd - 1; i >= 0; --i) {
        const char c = s[size_t(i)];
        if (IsDigit(c)) {
            ++digitCount;
            lastWasSeparator = false;
        } else if ((c == ' ' || c == '.') && i > 0 && digitCount > 0 && digitCount % 3 == 0 &&
                   !lastWasSeparator) {
            lastWasSeparator = true;
        } else {
            return false;
        }
    }
    // The digits converted once, correctly rounded: built up digit by digit in a double, a
    // value of 16 digits or more would come out a few units off and change at every save.
    std::string digits = "0";
    for (qsizetype i = 0; i < integerEnd; ++i)
        if (IsDigit(s[size_t(i)])) digits.push_back(s[size_t(i)]);
    if (sep >= 0 && code != 20) {
        digits.push_back('.');
        digits.append(s, size_t(sep + 1), std::string::npos);
    }
    double read = 0;
    const std::from_chars_result converted = std::from_chars(digits.data(), digits.data() + digits.size(), read);
    if (converted.ec != std::errc() || converted.ptr != digits.data() + digits.size()) return false;

    double v = RoundByCode(code, read + minutes);
    if (!std::isfinite(v)) return false;
    if (negative && v != 0) v = -v;
    value = v;
    return true;
}

// Integers are read with code 0; a value outside the 32-bit range is unreadable.
bool ParseInt(const QString& text, int& result) {
    result = 0;
    double v = 0;
    if (!ParseNumber(text, 0, v)) return false;
    const double r = std::nearbyint(v);
    if (!(r >= double(INT_MIN) && r <= double(INT_MAX))) return false;
    result = int(r);
    return true;
}

QString BadNumberMessage() { return QStringLiteral("Valore numerico errato"); }
QString BadDataMessage() { return QStringLiteral("dati numerici errati"); }

}  // namespace

// --- Core ---------------------------------------------------------------------------------

double RoundHalfUp(double x) {
    if (x > -2147483647.0 && x < 2147483648.0) return std::nearbyint(x + 0.00001);
    if (x >= 2147483648.0) return std::trunc(x + 0.49999);
    return std::trunc(x - 0.49999);
}

double RoundByCode(int code, double x) {
    switch (code) {
    case 0:
    case 1: return RoundHalfUp(x);
    case 2: return RoundHalfUp(x / 10.0) * 10.0;
    case 3: return RoundHalfUp(x / 100.0) * 100.0;
    case 4: return RoundHalfUp(x / 1000.0) * 1000.0;
    default: break;
    }
    if (code < 0) {
        // May leave the range of a double (an infinity): FormatNumber writes the overflow mark.
        const double n = -double(code);
        return RoundHalfUp(x / n) * n;
    }
    const int d = DecimalsOfCode(code);
    if (d == 0) return x;
    // From 2^52 on every double is an integer: it has no decimals to round, and scaling it
    // up could only lose its last bits or overflow.
    if (!(std::fabs(x) < kExactIntegerLimit)) return x;
    return RoundHalfUp(x * kPow10[size_t(d)]) / kPow10[size_t(d)];
}

namespace {

// The value FormatNumber writes: the stored value of the code; for the codes that keep the
// value, the integer that code 1 would store.
double ShownValue(int code, double x) {
    if (code <= 4 || DecimalsOfCode(code) > 0) return RoundByCode(code, x);
    return RoundHalfUp(x);
}

// The digits of a large stored magnitude r with d decimals, into digits (340 characters). Its
// doubles may lie exactly on a half of the last decimal (547428932455500.0625 with three): such
// a half goes up, as RoundByCode takes halves, toward zero for a negative value. From this size
// on a double has at most 24 decimals, so the 24 written are exact.
std::string_view HalvesUp(double r, int d, bool negative, char* digits) {
    char exact[360];
    const auto end = std::to_chars(exact, exact + sizeof exact, r, std::chars_format::fixed, 24).ptr;
    const std::string_view all(exact, size_t(end - exact));
    const size_t kept = all.size() - size_t(24 - d);
    const std::string_view rest = all.substr(kept);
    if (rest[0] != '5' || rest.find_first_not_of('0', 1) != std::string_view::npos) {
        const auto conv = std::to_chars(digits, digits + 340, r, std::chars_format::fixed, d);
        return std::string_view(digits, size_t(conv.ptr - digits));
    }
    // Leave a place in front for a carry out of the first digit.
    char* text = digits + 1;
    std::memcpy(text, exact, kept);
    if (negative) return std::string_view(text, kept);
    size_t i = kept;
    while (i > 0) {
        --i;
        if (text[i] == '.') continue;
        if (text[i] != '9') {
            ++text[i];
            return std::string_view(text, kept);
        }
        text[i] = '0';
    }
    digits[0] = '1';
    return std::string_view(digits, kept + 1);
}

// Appends the integer digits with a separator before every group of three, unless the text
// would reach the length at which the grids stop grouping (see FormatNumber).
void AppendIntegerPart(char*& out, std::string_view digits, int decimalLength, bool separators) {
    const int n = int(digits.size());
    if (separators) {
        // Written from the right, the text counts decimalLength + j + j / 3 characters before
        // digit j + 1; reaching exactly 24 there drops every separator.
        for (int j = 0; j < n; ++j) {
            if (decimalLength + j + j / 3 == 24) {
                separators = false;
                break;
            }
        }
    }
    const char sepChar = Settings.BlankThousandsSep ? ' ' : '.';
    for (int i = 0; i < n; ++i) {
        if (separators && i > 0 && (n - i) % 3 == 0) *out++ = sepChar;
        *out++ = digits[size_t(i)];
    }
}

}  // namespace

QString FormatNumber(int code, bool blankIfZero, double x) {
    if (blankIfZero && IsZero(x)) return QString();
    if (!std::isfinite(x)) return QString::fromLatin1(NonFiniteMark);

    // The text is that of the value RoundByCode stores, sign included (-2.5 stores -2 and is
    // written «-2»); every digit comes from the exact decimal expansion of that double. A zero
    // has no sign: -0.001 stores -0, which is 0 again once stored, read or rounded («0,00»).
    const double shown = ShownValue(code, x);
    if (!std::isfinite(shown)) return QString::fromLatin1(NonFiniteMark);
    const bool negative = shown < 0;
    const double r = std::fabs(shown);
    const int d = DecimalsOfCode(code);

    // 309 integer digits at most, 6 decimals.
    char digits[340];
    const auto conv = std::to_chars(digits, digits + sizeof digits, r, std::chars_format::fixed, d);
    std::string_view all(digits, size_t(conv.ptr - digits));
    if (d > 0 && r >= kExactIntegerLimit / kPow10[size_t(d)] / 8) all = HalvesUp(r, d, negative, digits);
    const std::string_view integerDigits = d > 0 ? all.substr(0, all.size() - size_t(d) - 1) : all;

    char decimals[8];
    int decimalLength = 0;
    if (d > 0) {
        const std::string_view fraction = all.substr(all.size() - size_t(d));
        if (fraction.find_first_not_of('0') == std::string_view::npos) {
            const char* empty = EmptyDecimals(code);
            decimalLength = int(std::char_traits<char>::length(empty));
            std::memcpy(decimals, empty, size_t(decimalLength));
        } else if (code == 20) {
            // Hundredths of an hour to the nearest minute: 99 hundredths are 59.4 minutes, so
            // the minutes stay below 60 and never carry into the hour. No hundredth falls on a
            // half minute.
            const int hundredths = (fraction[0] - '0') * 10 + (fraction[1] - '0');
            const int minutes = (hundredths * 60 + 50) / 100;
            decimals[0] = ':';
            decimals[1] = char('0' + minutes / 10);
            decimals[2] = char('0' + minutes % 10);
            decimalLength = 3;
        } else {
            decimals[0] = ',';
            std::memcpy(decimals + 1, fraction.data(), size_t(d));
            decimalLength = d + 1;
            int keep = decimalLength;
            switch (code) {
            case 11:
            case 14:
            case 17:
            case 21:
            case 26: keep = 2; break;  // the comma and at least one decimal, not a zero
            case 23:
            case 24:
            case 28: keep = 3; break;  // the comma and two decimals
            default: break;
            }
            while (decimalLength > keep && decimals[decimalLength - 1] == '0') --decimalLength;
        }
    }

    char text[480];
    char* out = text;
    if (negative) *out++ = '-';
    if (code == 20 && integerDigits.size() == 1) *out++ = '0';  // hours with two digits at least
    AppendIntegerPart(out, integerDigits, decimalLength, code != 0);
    std::memcpy(out, decimals, size_t(decimalLength));
    out += decimalLength;

    if (blankIfZero && out - text == 1 && *text == '0') return QString();
    return QString::fromLatin1(text, out - text);
}

bool IsTabOrLineBreak(char16_t u) {
    return (u >= 9 && u <= 13) || u == 0x85 || u == 0x2028 || u == 0x2029;
}

bool ParseNumber(const QString& text, int code, double& value) {
    if (ParsePlainNumber(text, code, value)) return true;
    value = 0;
    if (FormulasInNumbers && !FormulaEvaluating) {
        int error = 0;
        const double result = EvaluateFormula(text, error);
        if (error == 0) {
            value = result;
            return true;
        }
    }
    return false;
}

bool IsZero(double x) { return x >= -ZeroTolerance && x <= ZeroTolerance; }
bool IsNonZero(double x) { return !IsZero(x); }
bool FloatsDiffer(double a, double b) { return IsNonZero(b - a); }

double SafeDiv(double a, double b) { return b == 0 ? 0.0 : a / b; }

int IntDivOrZero(int a, int b) {
    if (b == 0) return 0;
    if (a == INT_MIN && b == -1) return INT_MAX;  // the one quotient beyond the range
    return a / b;
}

// --- Readers ------------------------------------------------------------------------------

int TextToInt(const QString& text, bool& error) {
    int result = 0;
    if (!ParseInt(text, result)) error = true;
    return result;
}

int TextToIntOrZero(const QString& text) {
    int result = 0;
    ParseInt(text, result);
    return result;
}

int TextToIntMsg(const QString& text) {
    int result = 0;
    if (!ParseInt(text, result)) ErrorBox(BadNumberMessage());
    return result;
}

double TextToFloat(const QString& text, int code, bool& error) {
    double value = 0;
    if (!ParseNumber(text, code, value)) error = true;
    return value;
}

double TextToFloatOrZero(const QString& text, int code) {
    double value = 0;
    ParseNumber(text, code, value);
    return value;
}

double TextToFloatMsg(const QString& text, int code) {
    double value = 0;
    if (!ParseNumber(text, code, value)) ErrorBox(BadNumberMessage());
    return value;
}

double TextToFloatMsgIf(const QString& text, int code, bool withMessage) {
    double value = 0;
    if (!ParseNumber(text, code, value) && withMessage) ErrorBox(BadDataMessage());
    return value;
}

int TextToIntMsgIf(const QString& text, bool withMessage) {
    int result = 0;
    if (!ParseInt(text, result) && withMessage) ErrorBox(BadDataMessage());
    return result;
}

bool TryTextToFloat(const QString& text, int code, double& value) { return ParseNumber(text, code, value); }

double ParseNumberWithExponent(const QString& text, bool& error) {
    const qsizetype e = text.indexOf(QLatin1Char('E'));
    if (e < 0 || e < 10) return TextToFloat(text, 17, error);
    return ParsePlainReal(text, error);
}

QString FormatStoredReal(double x) {
    QString text = FormatNumber(17, false, std::isfinite(x) ? x : 0.0);
    if (text == QLatin1String(NonFiniteMark)) return QStringLiteral("0");
    // Code 17 always writes its decimals after a comma: blanks and points are separators.
    text.remove(QLatin1Char(' '));
    text.remove(QLatin1Char('.'));
    return text;
}

// --- Scientific form ----------------------------------------------------------------------

QString FormatScientific(double x) {
    if (!std::isfinite(x)) x = 0;
    char digits[64];
    const auto res =
        std::to_chars(digits, digits + sizeof digits, std::fabs(x), std::chars_format::scientific, 14);
    // "d.dddddddddddddde+XX"
    const std::string_view s(digits, size_t(res.ptr - digits));
    const size_t ePos = s.find('e');
    const std::string_view mantissa = s.substr(0, ePos);
    const char expSign = s[ePos + 1];
    const std::string_view expDigits = s.substr(ePos + 2);

    std::string out;
    out.reserve(23);
    out.push_back(x < 0 ? '-' : ' ');
    out.append(mantissa);
    out.push_back('E');
    out.push_back(expSign);
    for (size_t i = expDigits.size(); i < 4; ++i) out.push_back('0');
    out.append(expDigits);
    return QString::fromLatin1(out.data(), qsizetype(out.size()));
}

bool TryParsePlainReal(const QString& text, double& value) {
    value = 0;
    const QString trimmed = text.trimmed();
    std::string s;
    s.reserve(size_t(trimmed.size()));
    for (QChar c : trimmed) {
        if (c.unicode() > 127) return false;
        s.push_back(char(c.unicode()));
    }
    // [sign] digits [. digits] [E [sign] digits], with at least one mantissa digit.
    size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    const size_t mantissaStart = i;
    size_t mantissaDigits = 0;
    while (i < s.size() && IsDigit(s[i])) ++i, ++mantissaDigits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && IsDigit(s[i])) ++i, ++mantissaDigits;
    }
    if (mantissaDigits == 0) return false;
    if (i < s.size() && (s[i] == 'E' || s[i] == 'e')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        size_t expDigits = 0;
        while (i < s.size() && IsDigit(s[i])) ++i, ++expDigits;
        if (expDigits == 0) return false;
    }
    if (i != s.size()) return false;

    // from_chars takes no "+" and ignores the locale (a comma locale must not change files).
    std::string number = s.substr(mantissaStart);
    if (s[0] == '-') number.insert(number.begin(), '-');
    double v = 0;
    const auto res =
        std::from_chars(number.data(), number.data() + number.size(), v, std::chars_format::general);
    if (res.ec == std::errc::result_out_of_range) {
        // A tiny value reads as 0; a huge one is no number we can hold.
        const size_t ePos = s.find_first_of("Ee");
        const bool negativeExponent = ePos != std::string::npos && ePos + 1 < s.size() && s[ePos + 1] == '-';
        if (!negativeExponent) return false;
        value = 0;
        return true;
    }
    if (res.ec != std::errc() || res.ptr != number.data() + number.size()) return false;
    if (!std::isfinite(v)) return false;
    value = v;
    return true;
}

double ParsePlainReal(const QString& text, bool& error) {
    double value = 0;
    if (!TryParsePlainReal(text, value)) error = true;
    return value;
}

// --- Writers ------------------------------------------------------------------------------

QString RoundAndFormat(double& x, int code, bool blankIfZero) {
    x = RoundByCode(code, x);
    return FormatNumber(code, blankIfZero, x);
}

QString NormalizeNumberText(const QString& text, int code, bool blankIfZero) {
    double value = 0;
    if (!ParseNumber(text, code, value)) {
        ErrorBox(BadDataMessage());
        return text;
    }
    return FormatNumber(code, blankIfZero, value);
}

QString NormalizeNumberCell(const QString& text, int code) {
    double value = 0;
    if (!ParseNumber(text, code, value)) {
        ErrorBox(QStringLiteral("Numero \"") + text + QStringLiteral("\" errato"));
        return text;
    }
    return FormatNumber(code, true, value);
}

QString AddNumberTexts(const QString& text1, const QString& text2, int code, bool& error) {
    const double a = TextToFloat(text1, code, error);
    const double b = TextToFloat(text2, code, error);
    return FormatNumber(code, true, a + b);
}

QString AddToNumberText(const QString& text, int code, bool& error, double x) {
    return FormatNumber(code, false, TextToFloat(text, code, error) + x);
}

QString IntToTextSep(int value) { return FormatNumber(1, false, value); }
QString IntToTextBlank(int value) { return FormatNumber(1, true, value); }

QString IntToText2(int value) {
    const QString text = IntToTextSep(value);
    return value >= 0 && value <= 9 ? QStringLiteral("0") + text : text;
}

QString IntTo2Digits(int value) {
    if (value <= 0) return QStringLiteral("00");
    const QString digits = QString::number(value);
    return value < 10 ? QStringLiteral("0") + digits : digits;
}

QString CodeToText(int code) {
    if (code < 1 || code > 999999998) return QString();
    return FormatNumber(1, true, code);
}

QString FormatHours(double hours) { return FormatNumber(Settings.RoundHours, true, hours); }

QString ZeroPadLeft(const QString& text, int width) {
    if (width <= 0) return QString();
    const qsizetype zeros = qMin<qsizetype>(30, qMax<qsizetype>(0, width - text.size()));
    return (QString(zeros, QLatin1Char('0')) + text).left(width);
}

QColor SignColor(const QString& numberText) {
    double value = 0;
    TryTextToFloat(numberText, 10, value);
    return value < 0 ? QColor(255, 0, 0) : QColor(0, 128, 0);
}

bool FigureHeldToTheCent(double x) { return std::fabs(x) <= LargestFigure; }

QString FigureBeyondText() {
    return QStringLiteral("supera ") + FormatNumber(12, false, LargestFigure) +
           QStringLiteral(", il numero più grande accettato");
}

}  // namespace quib
