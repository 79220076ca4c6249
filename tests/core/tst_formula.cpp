/*
 * Fixes what EvaluateFormula answers for typed text: a value and an error code, where 0 means
 * success and a refused formula has the value 0. Other slots cover the neighbours that share its
 * state: ParseNumber falls back to formulas when FormulasInNumbers is on, and a living
 * StoredFormulaReading makes the evaluator accept missing operands. FormulaEvaluating marks a
 * running evaluation and blocks that fallback. These switches and Settings are global, so they are
 * put back before each test.
 */
#include "core/formula.h"
#include "core/rounding.h"
#include "core/settings.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QTest>

#include <cmath>

using namespace quib;

class TestFormula : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before every data row as well as every plain slot. A row that changes
    // Settings or a flag, or a check that fails before the flag is put back, therefore does not
    // affect the next one.
    void init() {
        test::ResetProgramState();
        FormulasInNumbers = false;
        FormulaEvaluating = false;
    }

    // The column blankSep chooses a blank or a point as thousands separator, which changes how a
    // point in a number is read. Rows with an error code other than 0 expect the value 0 too.
    void evaluate_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("blankSep");
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("error");
        // Precedence and signs.
        QTest::newRow("precedence") << "2+3*4" << true << 14.0 << 0;
        QTest::newRow("brackets") << "(2+3)*4" << true << 20.0 << 0;
        // Powers group from the left: (2^3)^2 is 64, where the usual mathematical reading 2^(3^2)
        // would give 512.
        QTest::newRow("power left to right") << "2^3^2" << true << 64.0 << 0;
        QTest::newRow("leading minus") << "-2*3" << true << -6.0 << 0;
        QTest::newRow("minus after operator") << "2*-3" << true << -6.0 << 0;
        QTest::newRow("negative base squared") << "(-2)^2" << true << 4.0 << 0;
        // The sign belongs to the number, so this is (-2)^2 = 4 and not -(2^2) = -4.
        QTest::newRow("minus binds before power") << "-2^2" << true << 4.0 << 0;
        QTest::newRow("zero squared") << "0^2" << true << 0.0 << 0;
        // Keyboard habits.
        QTest::newRow("x multiplies") << "3x4" << true << 12.0 << 0;
        QTest::newRow("colon divides") << "10:4" << true << 2.5 << 0;
        QTest::newRow("square and curly") << "[1+2]*{3}" << true << 9.0 << 0;
        QTest::newRow("decimal comma") << "2,5*2" << true << 5.0 << 0;
        // Blanks are dropped even inside a number, so "1 000" is one thousand.
        QTest::newRow("blanks ignored") << " 1 000 + 1 " << true << 1001.0 << 0;
        // The factors are multiplied before the sum: 2 times 3.5 is 7, plus 1.20 is 8.2.
        QTest::newRow("factor cell") << "2x3,5+1,20" << true << 8.2 << 0;
        QTest::newRow("lower case") << "sqrt16" << true << 4.0 << 0;
        QTest::newRow("leading point") << ".5*2" << true << 1.0 << 0;
        QTest::newRow("leading plus") << "+5" << true << 5.0 << 0;
        // A "+" where an expression begins is its sign; after an operator it is refused (it
        // read as a missing 0 and an addition there: «2*+3» was 3).
        QTest::newRow("plus after a bracket") << "(+5)" << true << 5.0 << 0;
        QTest::newRow("plus in a bracket after times") << "2*(+3-1)" << true << 4.0 << 0;
        QTest::newRow("plus after times") << "2*+3" << true << 0.0 << 11;
        QTest::newRow("plus after x") << "5x+3" << true << 0.0 << 11;
        QTest::newRow("plus after divide") << "2/+4" << true << 0.0 << 11;
        QTest::newRow("plus after power") << "2^+3" << true << 0.0 << 11;
        QTest::newRow("plus after minus") << "5-+3" << true << 0.0 << 11;
        QTest::newRow("plus after plus") << "5++3" << true << 0.0 << 11;
        // Percentages.
        QTest::newRow("plus percent") << "100+10%" << true << 110.0 << 0;
        // After a plus or minus, a percentage is a share of the operand before it: 100-10% is 100
        // times 0.9. After a times sign it is a plain fraction, so 50*10% is 50 times 0.1.
        QTest::newRow("minus percent") << "100-10%" << true << 90.0 << 0;
        QTest::newRow("times percent") << "50*10%" << true << 5.0 << 0;
        QTest::newRow("decimal percent") << "200+2,5%" << true << 205.0 << 0;
        // With no operand before it a percentage has nothing to act on, and the formula is refused
        // with code 10.
        QTest::newRow("percent alone") << "10%" << true << 0.0 << 10;
        // Adding 99900% multiplies by 1 + 999 = 1000, a factor long enough to need a thousands
        // separator. Both separator settings must read it back as one thousand, not as 1.
        QTest::newRow("large factor, point sep") << "100+99900%" << false << 100000.0 << 0;
        QTest::newRow("large factor, blank sep") << "100+99900%" << true << 100000.0 << 0;
        // The factor is written with four decimals: 1,01234 becomes 1,0123.
        QTest::newRow("three decimals, point sep") << "1000+1,234%" << false << 1012.3 << 0;
        // Constants.
        QTest::newRow("pi") << "PI*2" << true << 6.2831853072 << 0;
        QTest::newRow("euro word") << "EURO" << true << 1936.27 << 0;
        QTest::newRow("euro word, point sep") << "euro" << false << 1936.27 << 0;
        QTest::newRow("euro sign") << QStringLiteral("€") << true << 1936.27 << 0;
        QTest::newRow("per euro") << "1000/EURO" << true << 1000 / 1936.27 << 0;
        // Functions.
        QTest::newRow("SQRT") << "SQRT16" << true << 4.0 << 0;
        QTest::newRow("SQRT of brackets") << "SQRT(2+2)" << true << 2.0 << 0;
        QTest::newRow("SQR") << "SQR3" << true << 9.0 << 0;
        QTest::newRow("FATT") << "FATT5" << true << 120.0 << 0;
        // Arguments below zero count as 0, and the factorial of 0 is 1. The next row does the same
        // with a number far outside the range of an int.
        QTest::newRow("FATT of 0 and below") << "FATT(-3)" << true << 1.0 << 0;
        QTest::newRow("FATT far below") << "FATT(-1E300)" << true << 1.0 << 0;
        // 170 is the largest whole number whose factorial fits in a double; the row for 171
        // further down expects code 7.
        QTest::newRow("FATT 170") << "FATT170" << true << std::tgamma(171.0) << 0;
        QTest::newRow("LOG") << "LOG100" << true << 2.0 << 0;
        // ARS rounds up to a whole number, but the next row shows that a tiny excess is ignored:
        // 2.0000001 stays 2 instead of becoming 3.
        QTest::newRow("ARS") << "ARS2.1" << true << 3.0 << 0;
        QTest::newRow("ARS exact") << "ARS2.0000001" << true << 2.0 << 0;
        QTest::newRow("ARR halves to even") << "ARR2.5" << true << 2.0 << 0;
        QTest::newRow("ARR 3.5") << "ARR3.5" << true << 4.0 << 0;
        // TRN cuts towards zero, so -2.7 becomes -2 and not -3.
        QTest::newRow("TRN") << "TRN(-2.7)" << true << -2.0 << 0;
        QTest::newRow("TRN of a power") << "TRN(2^3)" << true << 8.0 << 0;
        QTest::newRow("DCM") << "DCM(5.25)" << true << 0.25 << 0;
        // The fraction keeps the sign of the number, which matches cutting towards zero: -5.25 is
        // -5 and -0.25.
        QTest::newRow("DCM negative") << "DCM(-5.25)" << true << -0.25 << 0;
        QTest::newRow("UZ") << "UZ(3)+UZ(-3)" << true << 1.0 << 0;
        // POS turns a negative argument into 0 and passes a positive one through, so the sum is 0
        // + 4.
        QTest::newRow("POS") << "POS(-3)+POS4" << true << 4.0 << 0;
        QTest::newRow("ABS") << "ABS(-3)" << true << 3.0 << 0;
        // SSIN and SCOS take degrees: the sine of 30 degrees and the cosine of 60 are both 0.5.
        QTest::newRow("SSIN") << "SSIN30" << true << 0.5 << 0;
        QTest::newRow("SCOS") << "SCOS60" << true << 0.5 << 0;
        QTest::newRow("SIN") << "SIN0+COS0" << true << 1.0 << 0;
        // ARCTAN answers in radians and must match M_PI closely. PI is coarser: its row expects
        // 6.2831853072, about 2e-11 away from twice M_PI, which is more than the comparison allows
        // at that size.
        QTest::newRow("ARCTAN") << "ARCTAN1*4" << true << M_PI << 0;
        QTest::newRow("LN of ESP") << "LN(ESP2)" << true << 2.0 << 0;
        QTest::newRow("EXP typed") << "EXP0" << true << 1.0 << 0;
        QTest::newRow("exponent") << "1.5E2" << true << 150.0 << 0;
        // The minus after the E is part of the number and not a subtraction, so the result is 1.5
        // times 0.01.
        QTest::newRow("signed exponent") << "1.5E-2" << true << 0.015 << 0;
        // Errors.
        QTest::newRow("division by 0") << "5/0" << true << 0.0 << 8;
        QTest::newRow("empty pair") << "()" << true << 0.0 << 1;
        QTest::newRow("empty pair in brackets") << "2*[]" << true << 0.0 << 1;
        QTest::newRow("missing close") << "(2" << true << 0.0 << 3;
        QTest::newRow("missing open") << "2)" << true << 0.0 << 4;
        QTest::newRow("unexpected close") << ")2(" << true << 0.0 << 2;
        QTest::newRow("bad character") << "2#3" << true << 0.0 << 5;
        // The brackets are checked before the characters: the text has both faults and reports the
        // missing bracket, code 3, not the bad character, code 5.
        QTest::newRow("brackets before characters") << "(2#3" << true << 0.0 << 3;
        QTest::newRow("bad number, blank sep") << "2..3" << true << 0.0 << 6;
        // Where the point separates thousands, the same text that was refused above reads as 2.3.
        QTest::newRow("two points, point sep") << "2..3" << false << 2.3 << 0;
        QTest::newRow("trailing text") << "2Q" << true << 0.0 << 10;
        // When a formula has both faults, the division by 0 wins: code 8 is kept and code 6 does
        // not replace it.
        QTest::newRow("division error kept over bad number") << "2..3/0" << true << 0.0 << 8;
        // A missing operand, at either end or inside, refuses the formula (code 11, "espressione
        // errata"), whatever a later division would say.
        QTest::newRow("5x") << "5x" << true << 0.0 << 11;
        QTest::newRow("5*") << "5*" << true << 0.0 << 11;
        QTest::newRow("x5") << "x5" << true << 0.0 << 11;
        QTest::newRow("5 x") << "5 x" << true << 0.0 << 11;
        QTest::newRow("5+") << "5+" << true << 0.0 << 11;
        QTest::newRow("2x(3+)") << "2x(3+)" << true << 0.0 << 11;
        QTest::newRow("(5)x2 valid") << "(5)x2" << true << 10.0 << 0;
        QTest::newRow("18,40x") << "18,40x" << true << 0.0 << 11;
        // The divisor is missing rather than zero, so this is code 11. Filling the gap with 0
        // before the check would wrongly report code 8.
        QTest::newRow("5/ is no division by 0") << "5/" << true << 0.0 << 11;
        QTest::newRow("5^") << "5^" << true << 0.0 << 11;
        QTest::newRow("minus alone") << "-" << true << 0.0 << 11;
        QTest::newRow("two signs") << "5*-+3" << true << 0.0 << 11;
        QTest::newRow("sign without operand") << "2*+" << true << 0.0 << 11;
        QTest::newRow("sign alone in brackets") << "2*(+)" << true << 0.0 << 11;
        QTest::newRow("function without argument") << "2*SQRT" << true << 0.0 << 11;
        QTest::newRow("operator before a bracket") << "(2+)*3" << true << 0.0 << 11;
        QTest::newRow("percentage then operator") << "100+10%+" << true << 0.0 << 11;
        // A letter that belongs to no function is text left over, code 10, and is not taken for an
        // operand that is missing.
        QTest::newRow("unknown letter is still left over") << "Q2" << true << 0.0 << 10;
        // Empty or blank text is not an error: it evaluates to 0 with code 0, unlike a lone
        // operator.
        QTest::newRow("empty") << "" << true << 0.0 << 0;
        QTest::newRow("blanks") << "    " << true << 0.0 << 0;
        // Results beyond a double, or undefined.
        QTest::newRow("LN0") << "LN0" << true << 0.0 << 7;
        QTest::newRow("SQRT negative") << "SQRT(-1)" << true << 0.0 << 7;
        QTest::newRow("overflow") << "ESP1000" << true << 0.0 << 7;
        // The division alone would turn the infinity into an innocent 0, so an overflow must be
        // remembered from the step where it happens.
        QTest::newRow("overflow hidden later") << "1/ESP1000" << true << 0.0 << 7;
        QTest::newRow("FATT 171") << "FATT171" << true << 0.0 << 7;
        QTest::newRow("FATT huge") << "FATT1E300" << true << 0.0 << 7;
        // A negative base with a fractional exponent has no real result for pow, even though -2 is
        // the cube root of -8; it is reported as code 7.
        QTest::newRow("root of negative power") << "(-8)^(1/3)" << true << 0.0 << 7;
        QTest::newRow("power overflow") << "10^400" << true << 0.0 << 7;
        QTest::newRow("divisor that overflowed") << "1/FATT200" << true << 0.0 << 7;
        QTest::newRow("literal overflow") << "1E999" << true << 0.0 << 7;
        QTest::newRow("divided by a literal overflow") << "1/1E999" << true << 0.0 << 7;
        // A divisor that is really 0 outranks the earlier overflow, so the code is 8 and not 7.
        QTest::newRow("real zero after an overflow") << "ESP1000/0" << true << 0.0 << 8;
        // Several percentages, each on what the ones before left.
        QTest::newRow("two percentages") << "100+10%+10%" << true << 121.0 << 0;
        // Each percent sign divides by 100 once more: 200 times 0.1 times 0.01 is 0.2.
        QTest::newRow("percent of a percent") << "200*10%%" << true << 0.2 << 0;
        QTest::newRow("percent with braces and pi") << "{PI-PI}+[2x50%]" << true << 1.0 << 0;
    }
    void evaluate() {
        QFETCH(QString, text);
        QFETCH(bool, blankSep);
        QFETCH(double, value);
        QFETCH(int, error);
        Settings.BlankThousandsSep = blankSep;
        // The start value is no valid code, so the comparison also proves that the evaluator
        // writes 0 on success.
        int code = -1;
        const double v = EvaluateFormula(text, code);
        QCOMPARE(code, error);
        // The tolerance is relative above 1 and absolute below it: 1e-7 for a result of 100000,
        // but 1e-12 for one of 0.5. A purely relative one would shrink to nothing for an expected
        // 0.
        QVERIFY2(std::fabs(v - value) <= 1e-12 * std::max(1.0, std::fabs(value)),
                 qPrintable(QString::number(v, 'g', 17)));
        // The flag must be down again after refused formulas too; if it stayed up, ParseNumber
        // would no longer accept formulas.
        QVERIFY(!FormulaEvaluating);
    }

    // Texts stored before a missing operand was refused read as they were stored: the
    // missing operand counts as 0. Only while a StoredFormulaReading lives.
    // A "+" after an operator stood for a missing 0 and an addition there («2*+3» was 0+3);
    // typed, it is refused. Where an expression begins both readings agree.
    void storedTextsReadAsStored_data() {
        // The first value and error hold while a StoredFormulaReading lives, the typed pair once
        // it is gone.
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("error");
        QTest::addColumn<double>("typedValue");
        QTest::addColumn<int>("typedError");
        QTest::newRow("5x") << "5x" << 0.0 << 0 << 0.0 << 11;
        QTest::newRow("5+") << "5+" << 5.0 << 0 << 0.0 << 11;
        QTest::newRow("x5") << "x5" << 0.0 << 0 << 0.0 << 11;
        // The gap after the plus is filled with 0, so the bracket is 3 + 0 and the result 2 times
        // 3 = 6.
        QTest::newRow("2x(3+)") << "2x(3+)" << 6.0 << 0 << 0.0 << 11;
        QTest::newRow("a bad character stays bad") << "2#3" << 0.0 << 5 << 0.0 << 5;
        QTest::newRow("plus after times") << "2*+3" << 3.0 << 0 << 0.0 << 11;
        // Read as 5 - 0 + 3 = 8. The inserted 0 takes the minus, so the 3 is added and the result
        // is not 2.
        QTest::newRow("plus after minus") << "5-+3" << 8.0 << 0 << 0.0 << 11;
        QTest::newRow("plus after a bracket") << "(+5)" << 5.0 << 0 << 5.0 << 0;
        QTest::newRow("plus at the start") << "+2*3" << 6.0 << 0 << 6.0 << 0;
    }
    void storedTextsReadAsStored() {
        QFETCH(QString, text);
        QFETCH(double, value);
        QFETCH(int, error);
        QFETCH(double, typedValue);
        QFETCH(int, typedError);
        int code = -1;
        {
            // The lenient reading lasts as long as this object, so the inner braces decide where
            // it ends. It needs a name, because an unnamed temporary would be destroyed at the end
            // of its own statement.
            const StoredFormulaReading stored;
            QCOMPARE(EvaluateFormula(text, code), value);
            QCOMPARE(code, error);
        }
        // The same text is evaluated once more after the object is gone, which proves that the
        // strict rule comes back.
        QCOMPARE(EvaluateFormula(text, code), typedValue);
        QCOMPARE(code, typedError);
    }

    // With formulas in numbers on, a number with a stray operator does not read; a "+" at the
    // end of a plain number is still its thousands.
    void strayOperatorIsNoNumber_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("read");
        QTest::addColumn<double>("value");
        QTest::newRow("5x") << "5x" << false << 0.0;
        QTest::newRow("4,1x") << "4,1x" << false << 0.0;
        QTest::newRow("x5") << "x5" << false << 0.0;
        QTest::newRow("2*3+") << "2*3+" << false << 0.0;
        // The reading as a plain number comes before the fallback to formulas, where "5+" would be
        // refused for its missing operand. "2*3+" is no plain number and so does fail.
        QTest::newRow("5+ is 5 000") << "5+" << true << 5000.0;
        QTest::newRow("2x3") << "2x3" << true << 6.0;
    }
    void strayOperatorIsNoNumber() {
        QFETCH(QString, text);
        QFETCH(bool, read);
        QFETCH(double, value);
        FormulasInNumbers = true;
        // Starting at -1 shows that a failed conversion stores 0 in the result instead of leaving
        // the caller's old value.
        double v = -1;
        QCOMPARE(ParseNumber(text, 12, v), read);
        QCOMPARE(v, value);
    }

    // A long formula is prepared in one pass per rule (the check of speed is in bench/).
    void longFormulas() {
        int error = -1;
        const QString pis = QStringLiteral("PI*0+").repeated(20000) + QStringLiteral("1");
        QCOMPARE(EvaluateFormula(pis, error), 1.0);
        QCOMPARE(error, 0);
        // The percentage acts only on the term just before it, not on the running sum: 19999 terms
        // of 1.5 plus 1.5 times 1.1 make 30000.15, while 10% on the whole sum would give 33000.
        // The looser tolerance leaves room for rounding errors piled up over 20000 additions.
        const QString sums = QStringLiteral("1,5+").repeated(20000) + QStringLiteral("10%");
        QVERIFY(std::fabs(EvaluateFormula(sums, error) - (1.5 * 19999 + 1.5 * 1.1)) < 1e-6);
        QCOMPARE(error, 0);
    }

    // Powers of small whole numbers have to come out as the whole numbers a user expects, 8 and
    // 100.
    void powersAreExact() {
        int error = -1;
        QCOMPARE(EvaluateFormula(QStringLiteral("2^3"), error), 8.0);
        QCOMPARE(EvaluateFormula(QStringLiteral("10^2"), error), 100.0);
        QCOMPARE(error, 0);
    }

    // Nesting beyond what the evaluator walks is refused, not a crash.
    void deepNestingIsRefused() {
        int error = -1;
        const QString deep =
            QString(5000, QLatin1Char('(')) + QLatin1Char('1') + QString(5000, QLatin1Char(')'));
        QCOMPARE(EvaluateFormula(deep, error), 0.0);
        QCOMPARE(error, int(FormulaTooDeep));
        // Functions chained without brackets nest as well, since each takes the next one as its
        // argument; they must meet the same limit as brackets do.
        const QString chained = QStringLiteral("ABS").repeated(5000) + QLatin1Char('1');
        QCOMPARE(EvaluateFormula(chained, error), 0.0);
        QCOMPARE(error, int(FormulaTooDeep));
        // The limit must leave room for ordinary use: 100 levels of brackets still evaluate, and
        // the error code goes back to 0.
        QCOMPARE(
            EvaluateFormula(
                QString(100, QLatin1Char('(')) + QLatin1Char('1') + QString(100, QLatin1Char(')')), error),
            1.0);
        QCOMPARE(error, 0);
    }

    // Codes 7, 9 and 11 share one text, so a text cannot be mapped back to its code. Code 0 and
    // code 12 give an empty text. The blank before the bracket in the text of code 2 is part of
    // what is expected.
    void errorTexts_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << 0 << "";
        QTest::newRow("1") << 1 << "coppia di parentesi nulla \"()\"";
        QTest::newRow("2") << 2 << " \")\" inattesa";
        QTest::newRow("3") << 3 << "manca \")\"";
        QTest::newRow("4") << 4 << "manca \"(\"";
        QTest::newRow("5") << 5 << "carattere non riconosciuto";
        QTest::newRow("6") << 6 << "valore numerico non corretto";
        QTest::newRow("7") << 7 << "espressione errata";
        QTest::newRow("8") << 8 << "divisione per 0";
        QTest::newRow("9") << 9 << "espressione errata";
        QTest::newRow("10") << 10 << "nell'espressione";
        QTest::newRow("11") << 11 << "espressione errata";
        QTest::newRow("12") << 12 << "";
    }
    void errorTexts() {
        QFETCH(int, code);
        QFETCH(QString, text);
        QCOMPARE(FormulaErrorText(code), text);
    }

    // The replacement works on text and does no arithmetic: "2€" becomes "21 936,27", the digit
    // simply standing in front of the amount. The word matches in any case seen here, the last
    // sign stays as it is, and the separator setting decides how the amount is written.
    void euroSign() {
        QCOMPARE(ReplaceEuroSign(QStringLiteral("2€+3 euro+€")), QStringLiteral("21 936,27+3 1 936,27+€"));
        Settings.BlankThousandsSep = false;
        QCOMPARE(ReplaceEuroSign(QStringLiteral("Euro")), QStringLiteral("1.936,27"));
    }

    // Inside an evaluation, number conversions never fall back to formulas.
    void parseNumberFallsBackOnce() {
        FormulasInNumbers = true;
        double v = 0;
        QVERIFY(ParseNumber(QStringLiteral("2*3"), 12, v));
        QCOMPARE(v, 6.0);
        QVERIFY(ParseNumber(QStringLiteral("10/3"), 12, v));
        QCOMPARE(v, 10.0 / 3);
        // A formula that fails makes the conversion fail too, and the 3.33 left from the previous
        // call is overwritten with 0.
        QVERIFY(!ParseNumber(QStringLiteral("LN0"), 12, v));
        QCOMPARE(v, 0.0);
        // Raising the flag by hand imitates a conversion made from within an evaluation. The text
        // that read as 6 above must now be refused, or the evaluator and ParseNumber could call
        // each other without end.
        FormulaEvaluating = true;
        QVERIFY(!ParseNumber(QStringLiteral("2*3"), 12, v));
        FormulaEvaluating = false;
    }
};

QUIB_TEST_GUILESS_MAIN(TestFormula)
#include "tst_formula.moc"
