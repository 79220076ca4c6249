#include "core/formula.h"

#include "core/codepage.h"
#include "core/rounding.h"
#include "core/settings.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <string>
#include <string_view>

namespace quib {

bool FormulaEvaluating = false;

namespace {

// Set by StoredFormulaReading.
bool StoredReading = false;

// Deeper nesting of brackets or functions than this is refused (code 9) rather than
// exhausting the stack.
constexpr int kMaxDepth = 200;

bool IsNumberChar(char c) { return (c >= '0' && c <= '9') || c == '.'; }

bool IsAllowedChar(QChar ch) {
    const char16_t c = ch.unicode();
    if (c >= '0' && c <= '9') return true;
    switch (c) {
    case '%':
    case '(':
    case ')':
    case '*':
    case '+':
    case '-':
    case '.':
    case '/':
    case '^':
    case 'A':
    case 'B':
    case 'C':
    case 'D':
    case 'E':
    case 'F':
    case 'G':
    case 'I':
    case 'L':
    case 'M':
    case 'N':
    case 'O':
    case 'P':
    case 'Q':
    case 'R':
    case 'S':
    case 'T':
    case 'U':
    case 'X':
    case 'Z': return true;
    default: return false;
    }
}

// Restores the mark on every way out.
class EvaluationMark {
public:
    EvaluationMark() : previous_(FormulaEvaluating) { FormulaEvaluating = true; }
    ~EvaluationMark() { FormulaEvaluating = previous_; }
    EvaluationMark(const EvaluationMark&) = delete;
    EvaluationMark& operator=(const EvaluationMark&) = delete;

private:
    bool previous_;
};

// The factor that replaces "op p%": "a+p%" -> "a*(1+p/100)", "a-p%" -> "a*(1-p/100)",
// "a*p%" -> "a*(p/100)". run is the number before the "%"; false when it is no number.
bool PercentageFactor(QChar op, QString run, QString& factorText) {
    // One separator is the decimal one, as everywhere else in a formula.
    if (run.count(QLatin1Char('.')) + run.count(QLatin1Char(',')) == 1)
        run.replace(QLatin1Char('.'), QLatin1Char(','));
    double p = 0;
    if (!ParseNumber(run, 17, p)) return false;
    double factor = p / 100.0;
    if (op == QLatin1Char('+'))
        factor = 1.0 + p / 100.0;
    else if (op == QLatin1Char('-'))
        factor = 1.0 - p / 100.0;
    factorText = FormatNumber(17, false, factor);
    // Thousands separators would split or change the number once it is back in the formula.
    factorText.remove(QLatin1Char(' '));
    if (!Settings.BlankThousandsSep) factorText.remove(QLatin1Char('.'));
    factorText.replace(QLatin1Char(','), QLatin1Char('.'));
    return true;
}

// Applies the percentage rule to every "%", from the first to the last, in one pass over the
// text: each "%" sees the text as the earlier ones left it. A "%" without an operator and a
// number before it stays (the character check reports it).
QString ApplyPercentages(const QString& t) {
    if (!t.contains(QLatin1Char('%'))) return t;
    auto inRun = [](QChar c) {
        return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.') ||
               c == QLatin1Char(',');
    };
    QString out;
    out.reserve(t.size() + 16);
    for (QChar c : t) {
        if (c != QLatin1Char('%')) {
            out += c;
            continue;
        }
        const qsizetype pc = out.size();
        qsizetype start = pc;
        while (start - 1 >= 1 && inRun(out[start - 1])) --start;
        const QChar op = start < pc ? out[start - 1] : QChar();
        QString factor;
        if ((op == QLatin1Char('*') || op == QLatin1Char('+') || op == QLatin1Char('-')) &&
            PercentageFactor(op, out.mid(start, pc - start), factor)) {
            out.truncate(start - 1);
            out += QLatin1Char('*') + factor;
        } else {
            out += c;
        }
    }
    return out;
}

// Whether a run of digits, points and commas holds two commas or more.
bool HasNumberWithTwoCommas(const QString& t) {
    int commas = 0;
    for (QChar c : t) {
        if (c == QLatin1Char(','))
            ++commas;
        else if (!(c >= QLatin1Char('0') && c <= QLatin1Char('9')) && c != QLatin1Char('.'))
            commas = 0;
        if (commas >= 2) return true;
    }
    return false;
}

// Syntax checks of the prepared text: brackets, then characters.
int CheckPrepared(const QString& t) {
    if (t.contains(QLatin1String("()"))) return FormulaEmptyBrackets;
    int balance = 0;
    bool wentNegative = false;
    for (QChar c : t) {
        if (c == QLatin1Char('('))
            ++balance;
        else if (c == QLatin1Char(')'))
            --balance;
        if (balance < 0) wentNegative = true;
    }
    if (balance > 0) return FormulaMissingClose;
    if (balance < 0) return FormulaMissingOpen;
    if (wentNegative) return FormulaUnexpectedClose;
    for (QChar c : t)
        if (!IsAllowedChar(c)) return FormulaBadCharacter;
    return FormulaOk;
}

enum class Function {
    ARR,
    UZ,
    DCM,
    ARS,
    TRN,
    POS,
    ABS,
    SQRT,
    SQR,
    SIN,
    COS,
    ARCTAN,
    LN,
    ESP,
    FATT,
    LOG,
    SSIN,
    SCOS
};

struct FunctionName {
    std::string_view name;
    Function function;
};

// Tested in this order: the first name that matches wins (SQRT before SQR).
constexpr FunctionName kFunctions[] = {
    {"ARR", Function::ARR}, {"UZ", Function::UZ},     {"DCM", Function::DCM},
    {"ARS", Function::ARS}, {"TRN", Function::TRN},   {"POS", Function::POS},
    {"ABS", Function::ABS}, {"SQRT", Function::SQRT}, {"SQR", Function::SQR},
    {"SIN", Function::SIN}, {"COS", Function::COS},   {"ARCTAN", Function::ARCTAN},
    {"LN", Function::LN},   {"ESP", Function::ESP},   {"FATT", Function::FATT},
    {"LOG", Function::LOG}, {"SSIN", Function::SSIN}, {"SCOS", Function::SCOS},
};

// A well-formed real whose exponent puts it beyond the range of a double («1E999»).
bool IsOverflowingReal(const QString& token) {
    const std::string text = token.toStdString();
    const char* begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(begin, &end);
    return end == begin + text.size() && errno == ERANGE && std::isinf(v);
}

// Recursive descent over the prepared text, evaluating while it parses.
class Evaluator {
public:
    explicit Evaluator(std::string text) : s_(std::move(text)) {}

    double run(int& error) {
        double v = expression();
        if (!aborted_ && pos_ < s_.size()) error_ = FormulaTrailingText;
        error = error_;
        return v;
    }

private:
    bool at(char c) const { return pos_ < s_.size() && s_[pos_] == c; }

    // A result out of range or undefined.
    double checked(double v) {
        if (!std::isfinite(v)) error_ = FormulaNotFinite;
        return v;
    }

    double expression() {
        double v = term();
        while (!aborted_ && (at('+') || at('-'))) {
            const char op = s_[pos_++];
            const double r = term();
            if (aborted_) break;
            v = checked(op == '+' ? v + r : v - r);
        }
        return v;
    }

    double term() {
        double v = power();
        while (!aborted_ && (at('*') || at('/'))) {
            const char op = s_[pos_++];
            const bool soundBefore = error_ != FormulaNotFinite;
            const double r = power();
            if (aborted_) break;
            if (op == '*') {
                v = checked(v * r);
            } else if (r == 0) {
                // A divisor that is 0 only because it could not be computed («1/FATT200») keeps
                // its own error: the division is not what went wrong.
                if (soundBefore && error_ == FormulaNotFinite) continue;
                error_ = FormulaDivisionByZero;  // the left operand stays
            } else {
                v = checked(v / r);
            }
        }
        return v;
    }

    double power() {
        double v = signedFactor();
        while (!aborted_ && at('^')) {
            ++pos_;
            const double r = signedFactor();
            if (aborted_) break;
            v = checked(std::pow(v, r));
        }
        return v;
    }

    // One sign before a factor. A "+" is a sign where an expression begins (the text's start,
    // after "("): «(+5)» is 5, as it always read (0+5). After an operator it stands where an
    // operand is due and is refused: «2*+3» read 2*0+3 = 3, and taking it now as 6 would change
    // the figure of a text already stored without a word, so it is mended by hand.
    double signedFactor() {
        if (at('-')) {
            ++pos_;
            return -factor();
        }
        if (at('+') && (pos_ == 0 || s_[pos_ - 1] == '(')) {
            ++pos_;
            return factor();
        }
        return factor();
    }

    // Where an operand is due and the text ends, or an operator or a ")" stands instead
    // («5x», «x5», «5+», «2x(3+)»): the formula is refused. A typed text never stands for
    // something the user did not write.
    double missingOperand() {
        if (StoredReading) return 0;  // counts as 0, consumes nothing
        error_ = FormulaMissingOperand;
        aborted_ = true;
        pos_ = s_.size();
        return 0;
    }

    static bool IsOperatorChar(char c) {
        return c == '+' || c == '-' || c == '*' || c == '/' || c == '^' || c == ')';
    }

    double factor() {
        if (aborted_) return 0;
        if (pos_ >= s_.size() || IsOperatorChar(s_[pos_])) return missingOperand();
        if (IsNumberChar(s_[pos_])) return number();
        if (++depth_ > kMaxDepth) {
            error_ = FormulaTooDeep;
            aborted_ = true;
            pos_ = s_.size();
            return 0;
        }
        double v = 0;
        if (at('(')) {
            ++pos_;
            v = expression();
            if (at(')')) ++pos_;
        } else {
            bool found = false;
            for (const FunctionName& f : kFunctions) {
                if (std::string_view(s_).substr(pos_).starts_with(f.name)) {
                    pos_ += f.name.size();
                    v = apply(f.function, factor());
                    found = true;
                    break;
                }
            }
            // A letter that begins no function: it stays, and is left over at the end (code 10).
            if (!found) v = 0;
        }
        --depth_;
        return v;
    }

    double number() {
        const size_t start = pos_;
        while (pos_ < s_.size() && IsNumberChar(s_[pos_])) ++pos_;
        if (at('E')) {
            ++pos_;
            if (pos_ < s_.size()) ++pos_;  // the exponent's sign
            while (pos_ < s_.size() && IsNumberChar(s_[pos_])) ++pos_;
        }
        const QString token = QString::fromLatin1(s_.data() + start, qsizetype(pos_ - start));
        double v = 0;
        // A literal beyond the range of a double («1E999») is an overflow like any other.
        if (TryParsePlainReal(token, v)) return checked(v);
        if (ParseNumber(token, 16, v)) return checked(v);
        if (IsOverflowingReal(token)) return checked(HUGE_VAL);
        error_ = FormulaBadNumber;
        return 0;
    }

    double apply(Function f, double x) {
        switch (f) {
        case Function::ARR: return std::nearbyint(x);
        case Function::UZ: return x > 0 ? 1.0 : 0.0;
        case Function::DCM: {
            const double fraction = x - std::trunc(x);
            return fraction > 0.9999999 ? 0.0 : fraction;
        }
        case Function::ARS: return std::nearbyint(x + 0.499999);
        case Function::TRN: return std::trunc(x);
        case Function::POS: return x >= 0 ? x : 0.0;
        case Function::ABS: return std::fabs(x);
        case Function::SQRT: return checked(std::sqrt(x));
        case Function::SQR: return checked(x * x);
        case Function::SIN: return checked(std::sin(x));
        case Function::COS: return checked(std::cos(x));
        case Function::ARCTAN: return std::atan(x);
        case Function::LN: return checked(std::log(x));
        case Function::ESP: return checked(std::exp(x));
        case Function::FATT: {
            const double n = std::trunc(x);
            if (std::isnan(n) || n > 170) {
                error_ = FormulaNotFinite;  // beyond the range of a double
                return 0;
            }
            double product = 1;
            if (n < 2) return product;
            for (int i = 2; i <= int(n); ++i) product *= i;
            return product;
        }
        case Function::LOG: return checked(std::log10(x));
        case Function::SSIN: return checked(std::sin(x * std::numbers::pi / 180.0));
        case Function::SCOS: return checked(std::cos(x * std::numbers::pi / 180.0));
        }
        return 0;
    }

    std::string s_;
    size_t pos_ = 0;
    int error_ = FormulaOk;
    int depth_ = 0;
    bool aborted_ = false;
};

}  // namespace

StoredFormulaReading::StoredFormulaReading() : previous_(StoredReading) { StoredReading = true; }
StoredFormulaReading::~StoredFormulaReading() { StoredReading = previous_; }

QString FormulaErrorText(int error) {
    switch (error) {
    case 1: return QStringLiteral("coppia di parentesi nulla \"()\"");
    case 2: return QStringLiteral(" \")\" inattesa");
    case 3: return QStringLiteral("manca \")\"");
    case 4: return QStringLiteral("manca \"(\"");
    case 5: return QStringLiteral("carattere non riconosciuto");
    case 6: return QStringLiteral("valore numerico non corretto");
    case 7:
    case 9:
    case 11: return QStringLiteral("espressione errata");
    case 8: return QStringLiteral("divisione per 0");
    case 10: return QStringLiteral("nell'espressione");
    default: return QString();
    }
}

QString ReplaceEuroSign(const QString& text) {
    const QString rate = FormatNumber(10, false, EuroRate);
    QString t = text;
    const qsizetype euroSign = t.indexOf(QChar(0x20AC));
    if (euroSign >= 0) t.replace(euroSign, 1, rate);
    const qsizetype euroWord = t.indexOf(QLatin1String("EURO"), 0, Qt::CaseInsensitive);
    if (euroWord >= 0) t.replace(euroWord, 4, rate);
    return t;
}

double EvaluateFormula(const QString& text, int& error) {
    EvaluationMark mark;
    error = FormulaOk;

    QString t = ReplaceEuroSign(text);
    qsizetype begin = 0;
    qsizetype end = t.size();
    // A line break at either end is the end of a pasted line, as a blank is (a number reads
    // so too); inside, it is refused.
    auto around = [](char16_t u) { return u <= 32 || IsTabOrLineBreak(u); };
    while (begin < end && around(t[begin].unicode())) ++begin;
    while (end > begin && around(t[end - 1].unicode())) --end;
    t = t.mid(begin, end - begin);
    t.remove(QLatin1Char(' '));
    if (t.isEmpty()) return 0;

    t = codepage::upper(t);
    t.replace(QLatin1String("EXP"), QLatin1String("ESP"));
    t.replace(QLatin1Char(':'), QLatin1Char('/'));
    t.replace(QLatin1Char('X'), QLatin1Char('*'));

    // Each replacement over the whole text at once: a formula of thousands of terms is
    // prepared in time proportional to its length.
    t.replace(QLatin1String("PI"), QLatin1String("3.1415926536"));
    t.replace(QLatin1Char('['), QLatin1Char('('));
    t.replace(QLatin1Char(']'), QLatin1Char(')'));
    t.replace(QLatin1Char('{'), QLatin1Char('('));
    t.replace(QLatin1Char('}'), QLatin1Char(')'));
    // A number holds one decimal comma at most: once the commas are points, "1,5,0" would
    // read as 1.5.0 and lose its commas to the thousands rule (15).
    const bool twoCommas = HasNumberWithTwoCommas(t);
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    t = ApplyPercentages(t);

    error = CheckPrepared(t);
    if (error == FormulaOk && twoCommas) error = FormulaBadNumber;
    if (error != FormulaOk) return 0;

    if (t.startsWith(QLatin1Char('.'))) t.prepend(QLatin1Char('0'));
    if (t.startsWith(QLatin1Char('+'))) t.remove(0, 1);

    Evaluator evaluator(t.toLatin1().toStdString());
    double value = evaluator.run(error);
    if (error != FormulaOk) return 0;
    if (!std::isfinite(value)) {  // not reached: every step checks; kept as the last guard
        error = FormulaNotFinite;
        return 0;
    }
    return value == 0 ? 0.0 : value;
}

}  // namespace quib
