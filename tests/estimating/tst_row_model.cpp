/*
 * Exercises the row model behind the bill and book grids: the texts packed into a row, the parsing
 * and formatting of typed numbers, quantities, prices, amounts and the numbering of article runs.
 * Tests build a RowRecord, a RowNode or a RowList by hand, call the model's functions on it and
 * compare the fields they leave behind. Several of those functions write into the rows they are
 * given, so the order of calls within a test matters. Rounding codes come partly from arguments
 * and partly from the global Settings, which a test sets before it computes.
 */
#include "core/rounding.h"
#include "core/settings.h"
#include "estimating/row_model.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QTest>

#include <vector>

using namespace quib;
using namespace quib::test;

namespace {

// Builds a detached node that AppendRowNode then takes. A price left at 0 stands for a missing
// price, which the price test expects to be inherited or filled by default.
RowNode Article(std::int32_t code, const QString& alpha, double price = 0) {
    RowNode node;
    node.Code = code;
    node.AlphaCode = alpha;
    node.Price = price;
    return node;
}

// Gathers the numbering into one list, so that a failed comparison covers the whole run sequence
// and not a single row.
QList<int> OrderNumbers(const RowList& rows) {
    QList<int> out;
    for (const RowNode& node : rows) out << node.OrderNumber;
    return out;
}

}  // namespace

// Slots come in pairs where a case has a table: Qt Test calls X() once for each row that X_data()
// adds, and QFETCH reads the columns by name. A column's declared type must match the type
// streamed into it.
class TestRowModel : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls init() before every test function and every data row, so a test has to set the
    // settings it depends on itself.
    void init() { ResetProgramState(); }

    // The parts share one string in the fixed order comment, number, length, width, height,
    // whatever order they are set in. Setting a part therefore has to insert or cut at the right
    // offset and keep the parts behind it intact.
    void textPartsKeepTheirPlaces() {
        RowRecord row;
        // The editor's order: factor texts first, the comment last.
        QVERIFY(SetRowNumberText(row, QStringLiteral("2")));
        QVERIFY(SetRowLengthText(row, QStringLiteral("2x1,75")));
        QVERIFY(SetRowHeightText(row, QStringLiteral("0,30")));
        QVERIFY(SetRowComment(row, QStringLiteral("Scavo già eseguito")));
        QCOMPARE(GetRowComment(row), QStringLiteral("Scavo già eseguito"));
        QCOMPARE(GetRowNumberText(row), QStringLiteral("2"));
        QCOMPARE(GetRowLengthText(row), QStringLiteral("2x1,75"));
        QCOMPARE(GetRowWidthText(row), QString());
        QCOMPARE(GetRowHeightText(row), QStringLiteral("0,30"));
        // The raw string has no separators: the comment, then "2", "2x1,75", an empty width and
        // "0,30". Only the stored part lengths tell where one text ends and the next begins.
        QCOMPARE(row.TextHalf1, QStringLiteral("Scavo già eseguito22x1,750,30"));
        QVERIFY(row.TextHalf2.isEmpty());

        // Replacing a middle part by a longer and then a shorter text moves the others.
        QVERIFY(SetRowNumberText(row, QStringLiteral("12,50")));
        QVERIFY(SetRowWidthText(row, QStringLiteral("3")));
        QVERIFY(SetRowNumberText(row, QString()));
        QCOMPARE(GetRowComment(row), QStringLiteral("Scavo già eseguito"));
        QCOMPARE(GetRowNumberText(row), QString());
        QCOMPARE(GetRowLengthText(row), QStringLiteral("2x1,75"));
        QCOMPARE(GetRowWidthText(row), QStringLiteral("3"));
        QCOMPARE(GetRowHeightText(row), QStringLiteral("0,30"));
    }

    // The halves act as one string cut at 240 characters. Comment and length text make 250 + 200 =
    // 450, so the first half is full with 240 and the second holds 210. The cut falls inside the
    // comment, which must still read back whole.
    void textsOverflowIntoTheSecondHalf() {
        RowRecord row;
        const QString comment(250, QLatin1Char('c'));
        const QString length(200, QLatin1Char('l'));
        QVERIFY(SetRowLengthText(row, length));
        QVERIFY(SetRowComment(row, comment));
        QCOMPARE(row.TextHalf1.size(), 240);
        QCOMPARE(row.TextHalf2.size(), 210);
        QCOMPARE(GetRowComment(row), comment);
        QCOMPARE(GetRowLengthText(row), length);
        // Shortening the comment pulls everything back into the first half.
        QVERIFY(SetRowComment(row, QStringLiteral("breve")));
        QCOMPARE(row.TextHalf2, QString());
        QCOMPARE(GetRowLengthText(row), length);
    }

    void textsBeyondTheirRoomAreRefused() {
        RowRecord row;
        // 255 is the longest part accepted here, the highest value a length byte can hold. The
        // copy taken next lets the refusals below prove that they leave the record untouched, not
        // merely that they return false.
        QVERIFY(SetRowComment(row, QString(255, QLatin1Char('a'))));
        const RowRecord before = row;
        // A part of 256 would wrap its length byte to 0.
        QVERIFY(!SetRowNumberText(row, QString(256, QLatin1Char('n'))));
        QVERIFY(row == before);
        // 255 + 226 > 480: the last characters would be lost while the length counted them.
        QCOMPARE(RowTextRoom(row, RowHeightPart), 225);
        QVERIFY(!SetRowHeightText(row, QString(226, QLatin1Char('h'))));
        QVERIFY(row == before);
        QVERIFY(SetRowHeightText(row, QString(225, QLatin1Char('h'))));
        QCOMPARE(GetRowHeightText(row), QString(225, QLatin1Char('h')));
        QCOMPARE(row.TextHalf1.size() + row.TextHalf2.size(), 480);
    }

    void parseNumberOrFormula_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("code");
        QTest::addColumn<double>("value");
        QTest::addColumn<bool>("formula");
        QTest::addColumn<bool>("error");
        // Code 10 shows as two decimals in these rows: 1,006 gives 1.01 and 10/3 gives 3.33. The
        // decimal sign of the typed text is a comma. A blank text counts as 0 without an error,
        // while an unclosed bracket gives 0 with the error flag raised.
        QTest::newRow("plain") << QStringLiteral("3,5") << 10 << 3.5 << false << false;
        QTest::newRow("rounded by the code") << QStringLiteral("1,006") << 10 << 1.01 << false << false;
        QTest::newRow("blank") << QStringLiteral("  ") << 10 << 0.0 << false << false;
        QTest::newRow("product") << QStringLiteral("2x3,5") << 10 << 7.0 << true << false;
        QTest::newRow("formula rounded") << QStringLiteral("10/3") << 10 << 3.33 << true << false;
        // A plain run of 25 digits is expected to be reported as a formula, although it holds no
        // operator.
        QTest::newRow("25 digits") << QStringLiteral("1000000000000000000000000") << 10 << 1e24 << true
                                   << false;
        QTest::newRow("unclosed bracket") << QStringLiteral("(2+3") << 10 << 0.0 << false << true;
    }
    void parseNumberOrFormula() {
        QFETCH(QString, text);
        QFETCH(int, code);
        QFETCH(double, value);
        QFETCH(bool, formula);
        QFETCH(bool, error);
        // The formula flag starts as true so that the plain numbers prove it is written in both
        // directions. The error flag has to start as false, because the parser raises it but does
        // not lower it.
        bool isFormula = true;
        bool isError = false;
        FormulasInNumbers = true;  // the grid's setting must not decide the rounding
        QCOMPARE(ParseNumberOrFormula(text, code, isError, isFormula), value);
        QCOMPARE(isFormula, formula);
        QCOMPARE(isError, error);
        // The global must still be true after the call, so parsing may not leave it changed for
        // the grid.
        QVERIFY(FormulasInNumbers);
    }

    // A caller can pass one error flag through several fields and test it once at the end, because
    // a later valid text does not wipe out an earlier error. The caller must set it to false
    // before the first field.
    void parseErrorFlagIsNeverCleared() {
        bool error = true;
        bool formula = false;
        QCOMPARE(ParseNumberOrFormula(QStringLiteral("4"), 10, error, formula), 4.0);
        QVERIFY(error);
    }

    void formatNumberOrFormula_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("blankIfZero");
        QTest::addColumn<QString>("shown");
        // A plain number is reformatted with two decimals and grouped thousands, while a formula
        // comes back exactly as typed. The blankIfZero flag turns a zero into an empty text
        // instead of "0,00".
        QTest::newRow("number") << QStringLiteral("1234,5") << false << QStringLiteral("1.234,50");
        QTest::newRow("zero blank") << QStringLiteral("0") << true << QString();
        QTest::newRow("zero shown") << QStringLiteral("0") << false << QStringLiteral("0,00");
        QTest::newRow("formula as typed") << QStringLiteral("2x3,5") << false << QStringLiteral("2x3,5");
    }
    void formatNumberOrFormula() {
        QFETCH(QString, text);
        QFETCH(bool, blankIfZero);
        QFETCH(QString, shown);
        // With this setting off the thousands are separated by a dot, as the expected "1.234,50"
        // requires; the number row would fail under a blank separator.
        Settings.BlankThousandsSep = false;
        QCOMPARE(FormatNumberOrFormula(text, 12, blankIfZero), shown);
    }

    void emptyAndClearedRows() {
        RowRecord row;
        // A row counts as filled once it has a numeric code, an alphanumeric code or a comment
        // with something other than white space. Factors, a quantity and a number text leave it
        // empty.
        QVERIFY(IsRowEmpty(row));
        row.Factors = {2, 3, 0, 0};
        row.Quantity = 6;
        QVERIFY(SetRowNumberText(row, QStringLiteral("2")));
        QVERIFY(IsRowEmpty(row));  // factors alone don't make a row
        QVERIFY(SetRowComment(row, QStringLiteral(" \t ")));
        QVERIFY(IsRowEmpty(row));
        QVERIFY(SetRowComment(row, QStringLiteral("Nota")));
        QVERIFY(!IsRowEmpty(row));
        // Fields that have no part in the emptiness test are filled as well, since ClearRow has to
        // bring the record back to the default state and not just make it look empty.
        row.Reserved1 = 7;
        row.Reserved2 = 9;
        row.MeasureDate = {1, 2, 2024};
        ClearRow(row);
        QVERIFY(row == RowRecord());
        row.AlphaCode = QStringLiteral("A.1");
        QVERIFY(!IsRowEmpty(row));
        ClearRow(row);
        row.Code = 5;
        QVERIFY(!IsRowEmpty(row));
    }

    void computeRowQuantity_data() {
        QTest::addColumn<double>("f1");
        QTest::addColumn<double>("f2");
        QTest::addColumn<double>("f3");
        QTest::addColumn<double>("f4");
        QTest::addColumn<double>("quantity");
        // Factors that are zero, or become zero once rounded, are left out of the product instead
        // of making it zero: 2, 0, 3, 0 gives 6. Rounding happens before multiplying, so 1.004 x 3
        // is 1.00 x 3 = 3.00 and not 3.01, and again on the product, so 1.11 x 1.11 = 1.2321 gives
        // 1.23.
        QTest::newRow("2 x 3,5") << 2.0 << 3.5 << 0.0 << 0.0 << 7.0;
        QTest::newRow("all zero") << 0.0 << 0.0 << 0.0 << 0.0 << 0.0;
        QTest::newRow("zeros skipped") << 2.0 << 0.0 << 3.0 << 0.0 << 6.0;
        QTest::newRow("rounds to zero, skipped") << 0.004 << 0.0 << 0.0 << 0.0 << 0.0;
        QTest::newRow("each factor rounded") << 1.004 << 3.0 << 0.0 << 0.0 << 3.0;
        QTest::newRow("product rounded") << 1.11 << 1.11 << 0.0 << 0.0 << 1.23;
        QTest::newRow("four factors") << 2.0 << 1.5 << 0.5 << 0.2 << 0.3;
    }
    void computeRowQuantity() {
        QFETCH(double, f1);
        QFETCH(double, f2);
        QFETCH(double, f3);
        QFETCH(double, f4);
        QFETCH(double, quantity);
        Settings.RoundBillQuantities = 10;
        RowNode node;
        node.Factors = {f1, f2, f3, f4};
        const auto factors = node.Factors;
        // The null predecessor and the default price of 0 leave no price to take over, so the case
        // is about the quantity alone.
        ComputeRowQuantity(node, nullptr, true, 0);
        QCOMPARE(node.Quantity, quantity);
        QVERIFY(node.Factors == factors);  // the stored factors stay as typed
    }

    // Without a non-zero factor the stored quantity stays, rounded, on a row whose grid keeps
    // a quantity without factors: one with an alphanumeric code, or in the bill a numeric one.
    void storedQuantityWithoutFactors_data() {
        QTest::addColumn<bool>("isBill");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("alpha");
        QTest::addColumn<double>("factor");
        QTest::addColumn<double>("quantity");
        // The alphanumeric column is declared as QString, and QTestData turns a streamed string
        // literal into one, so plain literals are valid here. The stored quantity is 2.346 in each
        // row: it either survives as 2.35, falls to 0, or gives way to the product. A code made of
        // a blank does not count as a code.
        QTest::newRow("bill, alphanumeric code: kept, rounded") << true << 0 << "A.01" << 0.0 << 2.35;
        QTest::newRow("bill, numeric code only: kept") << true << 101 << "" << 0.0 << 2.35;
        QTest::newRow("book, alphanumeric code: kept") << false << 0 << "A.01" << 0.0 << 2.35;
        QTest::newRow("book, numeric code only: none") << false << 101 << "" << 0.0 << 0.0;
        QTest::newRow("no code: none") << true << 0 << " " << 0.0 << 0.0;
        QTest::newRow("a factor: the product, not the stored quantity")
            << true << 101 << "A.01" << 3.0 << 3.0;
    }
    void storedQuantityWithoutFactors() {
        QFETCH(bool, isBill);
        QFETCH(int, code);
        QFETCH(QString, alpha);
        QFETCH(double, factor);
        QFETCH(double, quantity);
        // Both grids get the same rounding code, so a different result between the bill and book
        // rows comes from the rule for the grid and not from its rounding.
        Settings.RoundBillQuantities = Settings.RoundBookQuantities = 10;
        RowNode node;
        node.Code = code;
        node.AlphaCode = alpha;
        node.Factors = {0, factor, 0, 0};
        node.Quantity = 2.346;
        ComputeRowQuantity(node, nullptr, isBill, 0);
        QCOMPARE(node.Quantity, quantity);
    }

    void bookCodesForTheBook() {
        Settings.RoundBillQuantities = 10;
        Settings.RoundBookQuantities = 0;
        RowNode node;
        // The book's code 0 rounds the factor 2.4 to a whole 2, and 2 x 1 = 2. The second call
        // still reaches 2.4 because the first rounded a working value and left the stored factor
        // alone.
        node.Factors = {2.4, 1, 0, 0};
        ComputeRowQuantity(node, nullptr, false, 0);
        QCOMPARE(node.Quantity, 2.0);
        ComputeRowQuantity(node, nullptr, true, 0);
        QCOMPARE(node.Quantity, 2.4);
    }

    void missingPricesAndAmounts() {
        Settings.RoundBillQuantities = 10;
        Settings.RoundBillPrices = 24;
        RowList rows;
        // The rows form a chain in which a zero price looks at the row directly before it. "A" and
        // "a" share the code 1 but differ in case, which makes them different articles, so the
        // third row does not inherit 10.
        RowNode& a = AppendRowNode(rows, Article(1, QStringLiteral("A"), 10));
        a.Factors = {2, 3.5, 0, 0};
        AppendRowNode(rows, Article(1, QStringLiteral("A")));  // inherits 10
        AppendRowNode(rows, Article(1, QStringLiteral("a")));  // other article: default
        AppendRowNode(rows, Article(2, QStringLiteral("B"), 12.5));
        AppendRowNode(rows, Article(2, QStringLiteral("B")));  // inherits 12,5
        AppendRowNode(rows, Article(3, QString(), 12.34567));  // non-zero: kept exactly
        ComputeRowQuantities(rows, true);
        std::vector<double> prices;
        for (const RowNode& n : rows) prices.push_back(n.Price);
        QCOMPARE(prices, (std::vector<double>{10, 10, 0, 12.5, 12.5, 12.34567}));
        QCOMPARE(rows.front().Quantity, 7.0);

        // A default price fills a row whose predecessor is another article, rounded.
        auto third = std::next(rows.begin(), 2);
        ComputeRowQuantity(rows, third, true, 8.123456);
        QCOMPARE(third->Price, 8.1235);
        // The head has no predecessor.
        RowList single;
        AppendRowNode(single, Article(1, QStringLiteral("A")));
        ComputeRowQuantity(single, single.begin(), true, 4);
        QCOMPARE(single.front().Price, 4.0);

        // Amounts: 7 x 10 = 70; the price of 12,34567 is rounded and stored by the sum.
        rows.back().Factors = {1, 0, 0, 0};
        ComputeRowQuantities(rows, true);
        // The totals start at -1 so that the expected zeros prove SumRowAmounts writes both
        // outputs even when no row has a percentage.
        double safety = -1;
        double labour = -1;
        const double total = SumRowAmounts(rows, 10, 10, 12, safety, labour);
        // Summing is not a read-only step: it leaves the rounded price in the row. Code that needs
        // the exact 12.34567 has to read it before the sum.
        QCOMPARE(rows.back().Price, 12.35);
        QCOMPARE(total, 70 + 12.35);
        QCOMPARE(safety, 0.0);
        QCOMPARE(labour, 0.0);
    }

    void sumRowAmountsShares() {
        RowList rows;
        RowNode& a = AppendRowNode(rows, Article(1, QStringLiteral("A"), 10));
        a.Quantity = 7;
        a.SafetyPercent = 3.25f;
        a.LabourPercent = 12.5f;
        RowNode& b = AppendRowNode(rows, Article(2, QStringLiteral("B"), 3.333));
        b.Quantity = 3;
        b.LabourPercent = 50;
        AppendRowNode(rows);  // an empty row counts for nothing
        // Starting at 99 shows that the shares are set afresh and not added to what the caller
        // passed in.
        double safety = 99;
        double labour = 99;
        // 3,333 -> 3,33 x 3 = 9,99.
        const double total = SumRowAmounts(rows, 10, 10, 12, safety, labour);
        QCOMPARE(total, 70 + 9.99);
        // Each group's share rounded once by the amount code: 70 x 3,25 % = 2,275 -> 2,28;
        // 70 x 12,5 % = 8,75 and 9,99 x 50 % = 4,995 -> 5,00.
        QCOMPARE(safety, 2.28);
        QCOMPARE(labour, 13.75);
    }

    void numberArticleRuns() {
        RowList rows;
        AppendRowNode(rows);  // no code before any article
        AppendRowNode(rows, Article(1, QStringLiteral("A")));
        AppendRowNode(rows, Article(1, QStringLiteral("A")));
        AppendRowNode(rows, Article(2, QStringLiteral("B")));
        AppendRowNode(rows);
        AppendRowNode(rows);
        AppendRowNode(rows, Article(1, QStringLiteral("A")));
        AppendRowNode(rows, Article(1, QStringLiteral("A ")));  // exact comparison
        NumberArticleRuns(rows);
        // The number counts runs of neighbouring equal articles, not distinct articles: "A" gets 1
        // and, after the gap, 4. Rows without a code form a run of their own (3, 3), except at the
        // head, where they stay at 0. The trailing blank in "A " starts run 5.
        QCOMPARE(OrderNumbers(rows), (QList<int>{0, 1, 1, 2, 3, 3, 4, 5}));
        QCOMPARE(CountRows(rows), 8);
        FreeRowList(rows);
        QCOMPARE(CountRows(rows), 0);
    }

    void measuredAndLumpSumRows_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<double>("quantity");
        QTest::addColumn<int>("lumpSum");
        QTest::addColumn<bool>("measured");
        QTest::addColumn<bool>("lump");
        // A row needs a code and a quantity that is not practically zero: 0.00005 is taken as
        // zero, while -0.0001 counts, so the size matters and not the sign. The lump sum flag then
        // decides which of the two answers is true.
        QTest::newRow("measured") << 1 << 2.0 << 0 << true << false;
        QTest::newRow("lump sum") << 1 << 2.0 << 1 << false << true;
        QTest::newRow("zero quantity") << 1 << 0.00005 << 0 << false << false;
        QTest::newRow("just beyond zero") << 1 << -0.0001 << 1 << false << true;
        QTest::newRow("empty row") << 0 << 2.0 << 0 << false << false;
    }
    void measuredAndLumpSumRows() {
        QFETCH(int, code);
        QFETCH(double, quantity);
        QFETCH(int, lumpSum);
        QFETCH(bool, measured);
        QFETCH(bool, lump);
        RowList rows;
        // The blank row at the head makes sure the search goes on past a row that does not
        // qualify.
        AppendRowNode(rows);
        RowNode& node = AppendRowNode(rows, Article(code, QString()));
        node.Quantity = quantity;
        node.LumpSum = static_cast<std::uint8_t>(lumpSum);
        QCOMPARE(HasMeasuredRows(rows), measured);
        QCOMPARE(HasLumpSumRows(rows), lump);
    }

    // Removes one occurrence per call, so "1.234.567" keeps its second dot. A text without the
    // character, or an empty one, comes back unchanged.
    void deleteFirstChar() {
        QCOMPARE(DeleteFirstChar(QStringLiteral("1.234.567"), QLatin1Char('.')), QStringLiteral("1234.567"));
        QCOMPARE(DeleteFirstChar(QStringLiteral("abc"), QLatin1Char('x')), QStringLiteral("abc"));
        QCOMPARE(DeleteFirstChar(QString(), QLatin1Char('x')), QString());
    }
};

QUIB_TEST_GUILESS_MAIN(TestRowModel)
#include "tst_row_model.moc"
