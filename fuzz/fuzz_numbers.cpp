// Formulas and typed numbers: EvaluateFormula, ParseNumber, ParseNumberOrFormula and the
// readers of numbers in files, then the text written back for what they read.
//
// Input: a selector byte (the rounding code, whether formulas are read in numbers, the
// thousands separator, blank for zero), then the text in UTF-8. When the text has at least
// eight bytes they are also taken as a double, as a record file would hand it over.
#include "fuzz_support.h"

#include "core/formula.h"
#include "core/rounding.h"
#include "core/settings.h"
#include "estimating/row_model.h"

#include <array>
#include <cstring>

namespace quib::fuzz {

namespace {

// Every kind of code, and some the settings never hold (out of range, big negative multiples).
constexpr std::array<int, 32> Codes = {0,  1,  2,  3,  4,  10, 11, 12, 13, 14, 15, 16,   17,      18,        20,     21,
                                       22, 23, 24, 25, 26, 27, 28, 5,  19, 29, -1, -3,  -7, -1000, -1000000, 1 << 30};

void ExerciseValue(int code, bool blankIfZero, double value) {
    (void)RoundByCode(code, value);
    (void)RoundHalfUp(value);
    const QString text = FormatNumber(code, blankIfZero, value);
    double back = 0;
    (void)ParseNumber(text, code, back);
    double x = value;
    (void)RoundAndFormat(x, code, blankIfZero);
    (void)FormatScientific(value);
    bool error = false;
    (void)ParseNumberWithExponent(FormatScientific(value), error);
}

}  // namespace

void FuzzOneInput(const QByteArray& input) {
    const Selected in = Select(input);
    const int code = Codes[in.selector & 31];
    FormulasInNumbers = (in.selector & 32) != 0;
    Settings.BlankThousandsSep = (in.selector & 64) != 0;
    const bool blankIfZero = (in.selector & 128) != 0;
    const QString text = QString::fromUtf8(in.rest);

    int formulaError = 0;
    const double formula = EvaluateFormula(text, formulaError);
    (void)FormulaErrorText(formulaError);
    if (formulaError == 0) ExerciseValue(code, blankIfZero, formula);
    (void)ReplaceEuroSign(text);

    double number = 0;
    if (ParseNumber(text, code, number)) ExerciseValue(code, blankIfZero, number);

    bool error = false;
    bool isFormula = false;
    const double cell = ParseNumberOrFormula(text, code, error, isFormula);
    if (!error) ExerciseValue(code, blankIfZero, cell);
    (void)FormatNumberOrFormula(text, code, blankIfZero);

    // How the line files read their numbers.
    error = false;
    (void)TextToInt(text, error);
    error = false;
    (void)TextToFloat(text, code, error);
    error = false;
    (void)ParseNumberWithExponent(text, error);
    double plain = 0;
    (void)TryParsePlainReal(text, plain);
    (void)NormalizeNumberText(text, code, blankIfZero);
    error = false;
    (void)AddNumberTexts(text, text, code, error);

    if (in.rest.size() >= 8) {
        double raw = 0;
        std::memcpy(&raw, in.rest.constData(), sizeof raw);
        ExerciseValue(code, blankIfZero, raw);
    }
}

QList<QByteArray> WriteSeeds() {
    QList<QByteArray> seeds;
    // What the program writes for a few values under each code.
    const double values[] = {0, 3.5, -3.5, 1234567.891, 9.994999, 0.00005, 1e15, 7.25};
    for (std::size_t i = 0; i < Codes.size(); ++i) {
        const double v = values[i % std::size(values)];
        seeds << WithSelector(std::uint8_t(i), FormatNumber(Codes[i], false, v).toUtf8());
    }
    seeds << WithSelector(20 /* code 20 */, FormatNumber(20, false, 1.75).toUtf8());
    // Formulas as people type them, and scientific reals as the files hold them.
    const char* typed[] = {"2x3,5+1,20", "100+10%", "SQRT(2+2)", "1/FATT200", "PI*2", "(1+2)*(3-4)/5",
                           "EURO*2",     "10€",     "LN(0)",     "2^10",      "1.234,56", "12+"};
    for (const char* t : typed) seeds << WithSelector(32 + 12, QByteArray(t));
    seeds << WithSelector(12, FormatScientific(930.0).toUtf8());
    return seeds;
}

}  // namespace quib::fuzz
