// The measurement book's rows from the time-and-materials lists: the total row and the summary
// of a saved half-month list written into the book grid without writing over a filled row,
// the rounding of the merged hours, and the half months without a list.
#include "accounting/book_economy_rows.h"
#include "accounting/economy_list_build.h"
#include "accounting/economy_list_grid.h"
#include "book_editing_harness.h"
#include "core/documents.h"
#include "economy_build_fixture.h"
#include "core/line_file.h"
#include "pricelists/price_list.h"
#include "support/file_bytes.h"
#include "support/test_main.h"

#include <QTest>

#include <memory>

using namespace quib;
using namespace quib::test;

namespace {

// Answers the half-month question with a fixed half month (or cancels) and records the
// messages.
class EconomyPrompts : public GridPrompts {
public:
    bool choose = true;
    int month = 8, year = 2024;
    bool firstHalf = true;
    int asked = 0;
    QStringList warnings;
    bool chooseFortnight(int& m, int& y, bool& f) override {
        ++asked;
        if (!choose) return false;
        m = month;
        y = year;
        f = firstHalf;
        return true;
    }
    void warningBox(const QString& message) override { warnings << message; }
    int askQuestion(const QString&, const QString&, bool, bool) override { return AnswerYes; }
};

// The labour and material articles of the list in the book's own list, each with categories
// and percentages of its own.
struct EconomyArticle {
    std::int32_t code;
    const char* alpha;
    double price;
    std::int32_t categories;
    float labour, safety;
};
const EconomyArticle kEconomyArticles[] = {
    {601, "OP1", 30.5, 1002003, 80, 2},
    {611, "OP1S", 36.6, 1002004, 70, 3},
    {621, "OP1F", 42.7, 1002005, 60, 4},
    {101, "CLS01", 120, 2001001, 25, 1},  // the numeric code the orders give the material
};

void WriteEconomyArticles() {
    for (const EconomyArticle& a : kEconomyArticles) {
        ResetArticleData(false);
        ArticleData.Code = a.code;
        ArticleData.AlphaCode = QString::fromLatin1(a.alpha);
        ArticleData.Unit = QStringLiteral("ora");
        ArticleData.Prices = {a.price, 0, 0};
        ArticleData.CategoryCode = a.categories;
        ArticleData.LabourPercent = a.labour;
        ArticleData.SafetyPercent = a.safety;
        AppendDescriptionText(ArticleData.ShortText, QStringLiteral("Articolo ") + QString::fromLatin1(a.alpha));
        int node = NoArticle;
        if (OpenPriceListFiles(0)) {
            SaveArticle(node, 0);
            ClosePriceListFiles();
        }
    }
    ReloadPriceList(0);
}

// The list saved for the open book as its window saves it: built first, so that its total is
// the one the window shows.
QString SaveFixtureList(const EconomyList& list) {
    TextGrid grid, totals;
    const EconomyListBuilt built = BuildEconomyList(list, grid, totals, nullptr);
    TimeMaterialsTotal = built.Texts[SumTotal];
    EconomyListInHand = list;
    EconomyFieldCaptions[3] = QStringLiteral("Lavoro in Economia - Lista N.");
    EconomyFieldValues[3] = QStringLiteral("7");
    if (!SaveEconomyList()) return QString();
    FreeEconomyDayLists();
    return built.Texts[SumTotal];
}

// A book row as "alpha|comment|Num.|price|amount|data Mis|data Reg|% man|wb.cat.sub|% sic".
QString EconomyBookRow(int r) {
    const RowGrid& g = BookGrid();
    const RowGridLayout& l = g.layout();
    return QStringList{g.cell(r, l.alphaCodeColumn), g.cell(r, BookColComment), g.cell(r, BookColNum),
                       g.cell(r, BookColPrice), g.cell(r, BookColAmount), g.cell(r, BookColMeasureDate),
                       g.cell(r, BookColRegisterDate), g.cell(r, BookColLabourPercent),
                       g.cell(r, BookColWorkBody) + QLatin1Char('.') + g.cell(r, BookColCategory) + QLatin1Char('.') +
                           g.cell(r, BookColSubCategory),
                       g.cell(r, BookColSafetyPercent)}
        .join(QLatin1Char('|'));
}

// The grid's rows 1 to last as texts of every cell from column 2 on.
QStringList BookRowsText(int first, int last) {
    QStringList rows;
    for (int r = first; r <= last; ++r) {
        QStringList cells;
        for (int c = BookColFirstCode; c < BookGrid().columnCount(); ++c) cells << BookGrid().cell(r, c);
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

const QString kAugustDates = QStringLiteral(" dal 01/08/2024  al 15/08/2024");

}  // namespace

class TestBookEconomyRows : public QObject {
    Q_OBJECT

    std::unique_ptr<ScriptedDialogs> dialogs_;
    std::unique_ptr<TempProgramFolder> folder_;
    EconomyPrompts prompts_;
    QString book_;

    // The fixture book open, the list's articles in its own list; the current row is the
    // first blank row below the fixture's rows.
    void openBook() {
        book_ = OpenFixtureBook(*folder_);
        WriteEconomyArticles();
        BookGrid().setPrompts(&prompts_);
        BookCurrentCellChanged(LastUsedBookGridRow() + 1, BookColFirstCode);
    }

private slots:
    void init() {
        ResetProgramState();
        dialogs_ = std::make_unique<ScriptedDialogs>();
        folder_ = std::make_unique<TempProgramFolder>();
        prompts_ = EconomyPrompts();
        TimeListShowStaffNames = false;
        TimeListNetOfOvertime = true;
        openBook();
    }
    void cleanup() {
        BookGrid().setPrompts(nullptr);
        folder_.reset();
        dialogs_.reset();
    }

    void totalRow() {
        QCOMPARE(SaveFixtureList(AugustBuildList()), QStringLiteral("1.889,60"));
        const int row = BookGrid().currentRow();
        QVERIFY(!BookEditor.Modified);
        QVERIFY(InsertEconomyTotalRow());
        QCOMPARE(EconomyBookRow(row), QStringLiteral("|Lavori in economia") + kAugustDates +
                                          QStringLiteral("|1,00|1.889,60|1.889,60|15/08/2024|15/08/2024||..|"));
        QVERIFY(BookEditor.Modified);
        QCOMPARE(prompts_.warnings, QStringList());
    }

    // One row per article, people merged, each with its own article's categories and
    // percentages; the amounts add up to the list's total.
    void summaryRows() {
        SaveFixtureList(AugustBuildList());
        const int row = BookGrid().currentRow();
        PriceColumn = 2;
        QVERIFY(InsertEconomySummaryRows());
        const QString comment = QStringLiteral("Lavoro in Economia - Lista N. 7") + kAugustDates;
        const QString dates = QStringLiteral("15/08/2024|15/08/2024");
        QCOMPARE(BookRowsText(row, row + 4).size(), 5);
        QCOMPARE(EconomyBookRow(row), "OP1|" + comment + "|24,00|30,50|732,00|" + dates + "|80|1.2.3|2");
        QCOMPARE(EconomyBookRow(row + 1), "OP1F|" + comment + "|8,00|42,70|341,60|" + dates + "|60|1.2.5|4");
        QCOMPARE(EconomyBookRow(row + 2), "OP1S|" + comment + "|10,00|36,60|366,00|" + dates + "|70|1.2.4|3");
        QCOMPARE(EconomyBookRow(row + 3), "CLS01|" + comment + "|3,75|120,00|450,00|" + dates + "|25|2.1.1|1");
        QVERIFY(BookGrid().isRowBlank(row + 4));
        // The book's price column stays the book's, whatever the list was saved with.
        QCOMPARE(PriceColumn, 2);
        QVERIFY(BookEditor.Modified);
        QCOMPARE(prompts_.warnings, QStringList());
    }

    // After the summary the panel shows the article of the row the cursor is on (the first
    // written), not the last written; moving the cursor moves it on.
    void panelFollowsTheCursor() {
        SaveFixtureList(AugustBuildList());
        const int row = BookGrid().currentRow();
        QVERIFY(InsertEconomySummaryRows());
        QCOMPARE(BookGrid().currentRow(), row);
        QCOMPARE(BookCurrentArticle.AlphaCode, QStringLiteral("OP1"));
        QVERIFY2(BookRowEditor().panel().priceLabel.contains(QStringLiteral("30,50")),
                 qPrintable(BookRowEditor().panel().priceLabel));
        BookCurrentCellChanged(row + 3, BookColFirstCode);
        QCOMPARE(BookCurrentArticle.AlphaCode, QStringLiteral("CLS01"));
        QVERIFY2(BookRowEditor().panel().priceLabel.contains(QStringLiteral("120,00")),
                 qPrintable(BookRowEditor().panel().priceLabel));
    }

    // Two people of one article: the list and the total row add amounts rounded row by row,
    // the summary rounds once on the summed hours.
    void roundingOfMergedHours() {
        Settings.RoundBookPrices = 18;  // four decimals
        EconomyListMonth = 8;
        EconomyListYear = 2024;
        EconomyListFirstHalf = true;
        EconomyList list;
        list.EconomyDayOrders[4] =
            BuildOrderText({{"1", "Mario Rossi", "", "", "7,5"}, {"1", "Luigi Bianchi", "", "", "4"}}, {}, WeekdayOrder);
        // Category 1's ordinary price of the day order: 28,4567.
        WorkOrder o;
        HoursReport report;
        LoadWorkOrder(o, list.EconomyDayOrders[4], report);
        o.Labour[OrdinaryLabour].setCell(1, LabourPriceColumn, QStringLiteral("28,4567"));
        list.EconomyDayOrders[4] = WorkOrderText(o);
        TextGrid grid, totals;
        BuildEconomyList(list, grid, totals, nullptr);
        QCOMPARE(grid.cell(3, ListAmountColumn), QStringLiteral("213,43"));
        QCOMPARE(grid.cell(4, ListAmountColumn), QStringLiteral("113,83"));
        QCOMPARE(SaveFixtureList(list), QStringLiteral("327,26"));

        const int row = BookGrid().currentRow();
        QVERIFY(InsertEconomyTotalRow());
        QCOMPARE(BookGrid().cell(row, BookColAmount), QStringLiteral("327,26"));
        BookCurrentCellChanged(row + 1, BookColFirstCode);
        QVERIFY(InsertEconomySummaryRows());
        QCOMPARE(BookGrid().cell(row + 1, BookColNum), QStringLiteral("11,50"));
        QCOMPARE(BookGrid().cell(row + 1, BookColPrice), QStringLiteral("28,4567"));
        QCOMPARE(BookGrid().cell(row + 1, BookColAmount), QStringLiteral("327,25"));
        QVERIFY(BookGrid().isRowBlank(row + 2));
    }

    // Hours written as hours and minutes are read as the list wrote them; quantities of
    // materials with the book's quantity code.
    void hoursInHoursAndMinutes() {
        Settings.RoundHours = 20;
        TextGrid grid, totals;
        BuildEconomyList(AugustBuildList(), grid, totals, nullptr);
        QCOMPARE(grid.cell(3, ListHoursColumn), QStringLiteral("16:00"));
        SaveFixtureList(AugustBuildList());
        const int row = BookGrid().currentRow();
        QVERIFY(InsertEconomySummaryRows());
        QCOMPARE(BookGrid().cell(row, BookColNum), QStringLiteral("24,00"));
        QCOMPARE(BookGrid().cell(row, BookColAmount), QStringLiteral("732,00"));
        QCOMPARE(BookGrid().cell(row + 3, BookColNum), QStringLiteral("3,75"));
        QCOMPARE(dialogs_->shown.size(), 0);
    }

    // A list row without a code is not written; it is named with its amount, since the list's
    // total counts it.
    void rowWithoutCodeNamed() {
        EconomyListMonth = 8;
        EconomyListYear = 2024;
        EconomyListFirstHalf = true;
        EconomyList list;
        list.EconomyDayOrders[4] = BuildOrderText({{"1", "Mario Rossi", "", "", "8"}},
                                                  {{"CLS01", "Calcestruzzo C25/30", "2,5", "120,00"}}, WeekdayOrder);
        WorkOrder o;
        HoursReport report;
        LoadWorkOrder(o, list.EconomyDayOrders[4], report);
        o.Labour[OrdinaryLabour].setCell(1, LabourAlphaCodeColumn, QString());
        list.EconomyDayOrders[4] = WorkOrderText(o);
        QCOMPARE(SaveFixtureList(list), QStringLiteral("544,00"));  // 8 x 30,50 + 2,5 x 120
        const int row = BookGrid().currentRow();
        QVERIFY(InsertEconomySummaryRows());
        QCOMPARE(BookGrid().cell(row, BookGrid().layout().alphaCodeColumn), QStringLiteral("CLS01"));
        QCOMPARE(BookGrid().cell(row, BookColAmount), QStringLiteral("300,00"));
        QVERIFY(BookGrid().isRowBlank(row + 1));
        QCOMPARE(prompts_.warnings, QStringList{QStringLiteral("Righe della lista senza codice, non riportate nel "
                                                               "libretto:\nMario Rossi - Operaio comune: 244,00")});
    }

    // A holiday order whose labour price was typed by hand, without an article code: the list
    // counts it as holiday labour (8 h at 42,70 = 341,60, no materials), the book's total row
    // carries it, and the summary names it rather than drop it unsaid.
    void uncodedHolidayLabour() {
        EconomyListMonth = 8;
        EconomyListYear = 2024;
        EconomyListFirstHalf = true;
        EconomyList list;
        WorkOrder o;
        o.People.setCell(1, PersonCategoryColumn, QStringLiteral("1"));
        o.People.setCell(1, PersonNameColumn, QStringLiteral("Luigi Bianchi"));
        o.People.setCell(1, PersonStartColumn, QStringLiteral("8"));
        o.People.setCell(1, PersonEndColumn, QStringLiteral("17"));
        SetBuildLabour(o, 1, QString(), QString(), QString());
        o.DayKind = HolidayOrder;
        list.EconomyDayOrders[14] = WorkOrderText(o);
        TextGrid grid, totals;
        const EconomyListBuilt built = BuildEconomyList(list, grid, totals, nullptr);
        QCOMPARE(built.Texts[SumHoliday], QStringLiteral("341,60"));
        QCOMPARE(built.Texts[SumMaterials], QStringLiteral("0,00"));
        QCOMPARE(SaveFixtureList(list), QStringLiteral("341,60"));

        const int row = BookGrid().currentRow();
        QVERIFY(InsertEconomyTotalRow());
        QCOMPARE(EconomyBookRow(row), QStringLiteral("|Lavori in economia") + kAugustDates +
                                          QStringLiteral("|1,00|341,60|341,60|15/08/2024|15/08/2024||..|"));
        QCOMPARE(BookEditor.GridWorksTotal, FixtureBookTotal + 341.60);

        BookCurrentCellChanged(row + 1, BookColFirstCode);
        QVERIFY(!InsertEconomySummaryRows());
        QCOMPARE(prompts_.warnings,
                 QStringList{QStringLiteral("Righe della lista senza codice, non riportate nel "
                                            "libretto:\nFestivo operaio comune: 341,60")});
        QCOMPARE(BookEditor.GridWorksTotal, FixtureBookTotal + 341.60);
    }

    // Started on a filled row with filled rows below, one printed in the register: the rows
    // go in between and none of the filled rows changes.
    void summaryKeepsFilledRows() {
        SaveFixtureList(AugustBuildList());
        const int last = LastUsedBookGridRow();
        const QStringList before = BookRowsText(1, last);
        QVERIFY(!BookGrid().cell(FixturePrintedRow, BookColRegisterPage).isEmpty());
        BookCurrentCellChanged(FixturePrintedRow - 1, BookColFirstCode);
        QVERIFY(InsertEconomySummaryRows());
        QStringList after;
        int written = 0;
        for (int r = 1; r <= LastUsedBookGridRow(); ++r) {
            if (BookGrid().cell(r, BookColComment).startsWith(QStringLiteral("Lavoro in Economia")))
                ++written;
            else
                after << BookRowsText(r, r);
        }
        QCOMPARE(written, 4);
        QCOMPARE(after, before);
        // Nothing was asked about the printed row: it was not touched.
        QCOMPARE(dialogs_->shown.size(), 0);
        QCOMPARE(EconomyBookRow(FixturePrintedRow - 1).section(QLatin1Char('|'), 0, 0), QStringLiteral("OP1"));
    }

    // A list longer than the grid's spare rows: the grid grows and every row is written.
    void longListGrowsTheGrid() {
        EconomyListMonth = 8;
        EconomyListYear = 2024;
        EconomyListFirstHalf = true;
        EconomyList list;
        // 150 materials of different codes on one day.
        WorkOrder o;
        for (int i = 1; i <= 150; ++i) {
            o.Materials.setRowCount(std::max(o.Materials.rowCount(), i + 2));
            o.Materials.setCell(i, MaterialAlphaCodeColumn, QStringLiteral("M%1").arg(i, 3, 10, QLatin1Char('0')));
            o.Materials.setCell(i, MaterialDescriptionColumn, QStringLiteral("Materiale %1").arg(i));
            o.Materials.setCell(i, MaterialUnitColumn, QStringLiteral("kg"));
            o.Materials.setCell(i, MaterialQuantityColumn, QStringLiteral("1"));
            o.Materials.setCell(i, MaterialPriceColumn, QStringLiteral("2,00"));
            o.Materials.setCell(i, MaterialCodeColumn, QString::number(5000 + i));
        }
        o.DayKind = WeekdayOrder;
        list.EconomyDayOrders[1] = WorkOrderText(o);
        QCOMPARE(SaveFixtureList(list), QStringLiteral("300,00"));
        const int first = BookGrid().currentRow();
        const int spare = BookGrid().rowCount() - first;
        QVERIFY(spare < 150);
        QVERIFY(InsertEconomySummaryRows());
        QCOMPARE(BookGrid().cell(first, BookGrid().layout().alphaCodeColumn), QStringLiteral("M001"));
        QCOMPARE(BookGrid().cell(first + 149, BookGrid().layout().alphaCodeColumn), QStringLiteral("M150"));
        QCOMPARE(LastUsedBookGridRow(), first + 149);
        QVERIFY(BookGrid().rowCount() > first + 149);
        // Row numbers go on in the grown rows.
        QCOMPARE(BookGrid().cell(first + 149, BookColNumber), QString::number(first + 149));
    }

    // No saved list, no choice, a list without rows: a message at most, nothing written.
    void nothingToWrite_data() {
        QTest::addColumn<bool>("summary");
        QTest::addColumn<bool>("choose");
        QTest::addColumn<bool>("emptyList");
        QTest::addColumn<QString>("warning");
        const QString none = QStringLiteral("Lista dei lavori in economia non trovata: nessuna riga inserita.\n"
                                            "Seconda lista relativa alla  quindicina del mese di Agosto del 2024.");
        QTest::newRow("total, no list") << false << true << false << none;
        QTest::newRow("summary, no list") << true << true << false << none;
        QTest::newRow("total, cancelled") << false << false << false << QString();
        QTest::newRow("summary, cancelled") << true << false << false << QString();
        QTest::newRow("summary, list without rows")
            << true << true << true
            << QStringLiteral("La lista non contiene righe: nessuna riga inserita.\n"
                              "Seconda lista relativa alla  quindicina del mese di Agosto del 2024.");
    }
    void nothingToWrite() {
        QFETCH(bool, summary);
        QFETCH(bool, choose);
        QFETCH(bool, emptyList);
        QFETCH(QString, warning);
        SaveFixtureList(AugustBuildList());  // the first half only
        if (emptyList) {
            EconomyListFirstHalf = false;
            SaveFixtureList(EconomyList());
        }
        prompts_.choose = choose;
        prompts_.firstHalf = false;
        const QStringList before = BookRowsText(1, BookGrid().rowCount() - 1);
        QVERIFY(!(summary ? InsertEconomySummaryRows() : InsertEconomyTotalRow()));
        QCOMPARE(prompts_.asked, 1);
        QCOMPARE(prompts_.warnings, warning.isEmpty() ? QStringList() : QStringList{warning});
        QCOMPARE(BookRowsText(1, BookGrid().rowCount() - 1), before);
        QVERIFY(!BookEditor.Modified);
    }

    // A damaged list is refused by both book commands: its message alone, no row written, the
    // book unmodified, the settings and the list in hand as they were, the file untouched.
    void damagedListRefused_data() { AddDamagedListRows(); }
    void damagedListRefused() {
        QFETCH(QStringList, lines);
        QFETCH(int, endsAt);
        const ListSettingsInForce inForce;
        inForce.set();
        EconomyListMonth = 8;
        EconomyListYear = 2024;
        EconomyListFirstHalf = true;
        const QString path = GetEconomyListPath();
        QVERIFY(WriteFileBytes(path, JoinLines(lines)));
        EconomyList inHand;
        inHand.EconomyDayOrders[0] = {"in mano"};
        EconomyListInHand = inHand;
        const QStringList before = BookRowsText(1, BookGrid().rowCount() - 1);
        for (bool summary : {true, false}) {
            dialogs_->clear();
            QVERIFY(!(summary ? InsertEconomySummaryRows() : InsertEconomyTotalRow()));
            QCOMPARE(dialogs_->messages(), QStringList{ErrorText(DamagedListMessage(path, endsAt))});
            QCOMPARE(prompts_.warnings, QStringList());
            QCOMPARE(BookRowsText(1, BookGrid().rowCount() - 1), before);
            QVERIFY(!BookEditor.Modified);
            QVERIFY(inForce.inForce());
            QCOMPARE(EconomyListInHand, inHand);
            QCOMPARE(ReadFileBytes(path), JoinLines(lines));
        }
    }
};

QUIB_TEST_MAIN(TestBookEconomyRows)
#include "tst_book_economy_rows.moc"
