#include "estimating/book_rows.h"
#include "bill_fixture.h"
#include "core/documents.h"
#include "core/last_session.h"
#include "core/line_file.h"
#include "core/lookups.h"
#include "core/paths.h"
#include "core/rounding.h"
#include "core/settings.h"
#include "estimating/bill_document.h"
#include "estimating/bill_state.h"
#include "estimating/bill_totals.h"
#include "estimating/category_summary.h"
#include "estimating/chart_data.h"
#include "pricelists/categories.h"
#include "pricelists/work_body_amounts.h"
#include "support/file_bytes.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QFile>
#include <QFileInfo>
#include <QTest>

using namespace quib;
using namespace quib::test;

namespace {

// A summary over rows in memory, with two-decimal codes.
struct Summary {
    RowList rows;
    CategorySummaryState state;

    void add(double quantity, double price, int workBody, int category, int subCategory) {
        RowNode& row = AppendRowNode(rows);
        row.Code = 1;
        row.Quantity = quantity;
        row.Price = price;
        row.CategoryCode = PackCategory(workBody, category, subCategory);
    }
    void build(int level, const QString& path = QStringLiteral("/lavori/Lavoro")) {
        state.Rows = &rows;
        state.Path = path;
        state.QuantityCode = 12;
        state.PriceCode = 12;
        state.AmountCode = 12;
        state.LevelChoice = level;
        SetupSummaryGrid(state);
        RebuildCategorySummary(state);
    }
    // Column c of the rows that hold lines.
    QStringList column(int c) const {
        QStringList cells;
        for (int row = 1; row <= int(state.Lines.size()); ++row) cells << state.Grid.cell(row, c);
        return cells;
    }
    void type(int row, int column, const QString& text) {
        state.Grid.setCell(row, column, text);
        SummaryGridEnter(state, row, column);
    }
};

}  // namespace

class TestCategorySummary : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TempProgramFolder> folder_;

private slots:
    void init() {
        folder_ = std::make_unique<TempProgramFolder>();
        Settings.BlankThousandsSep = false;
        Settings.RoundPercentages = 10;
    }
    void cleanup() { folder_.reset(); }

    // Rows of one category under different work bodies make one line, which keeps the first
    // row's whole code; a row whose amount rounds to 0 makes none; rows without work body are
    // left out of the work bodies only.
    void linesByLevel() {
        Summary s;
        s.add(10, 30, 1, 4, 2);    // 300
        s.add(1, 50, 3, 4, 9);     // 50, same category
        s.add(2, 50, 2, 5, 2);     // 100
        s.add(0.001, 1, 2, 6, 2);  // 0,001 -> 0,00: no line
        s.add(1, 600, 0, 4, 0);    // 600, no work body
        CategoryNames[WorkBodyLevel][1] = QStringLiteral("Opere edili");
        CategoryNames[CategoryNameLevel][4] = QStringLiteral("Scavi");

        s.build(1);
        QCOMPARE(int(s.state.Lines.size()), 2);
        QCOMPARE(s.state.Lines[0].CategoryCode, PackCategory(1, 4, 2));
        QCOMPARE(s.column(SummaryNumberColumn), (QStringList{"1", "2"}));
        QCOMPARE(s.column(SummaryCodeColumn), (QStringList{"4", "5"}));
        QCOMPARE(s.column(SummaryDescriptionColumn), (QStringList{"Scavi", ""}));
        QCOMPARE(s.column(SummaryAmountColumn), (QStringList{"950,00", "100,00"}));
        QCOMPARE(s.column(SummaryShareColumn), (QStringList{"90,48", "9,52"}));
        QCOMPARE(s.state.TotalText, QStringLiteral("1.050,00"));
        QCOMPARE(s.state.Caption, QStringLiteral("Riepilogo Categorie - ../Lavoro"));
        QCOMPARE(s.state.Grid.cell(0, SummaryCodeColumn), QStringLiteral("Cat"));
        // The rows past the lines: their number and nothing else.
        QCOMPARE(s.state.Grid.cell(3, SummaryNumberColumn), QStringLiteral("3"));
        QCOMPARE(s.state.Grid.cell(3, SummaryAmountColumn), QString());
        QCOMPARE(s.state.Grid.rowCount(), SummaryGridRows);
        QVERIFY(!s.state.SaveTableVisible);

        s.state.LevelChoice = 0;
        RebuildCategorySummary(s.state);
        QCOMPARE(s.column(SummaryCodeColumn), (QStringList{"1", "3", "2"}));
        QCOMPARE(s.column(SummaryDescriptionColumn), (QStringList{"Opere edili", "", ""}));
        QCOMPARE(s.state.TotalText, QStringLiteral("450,00"));
        QCOMPARE(s.state.Caption, QStringLiteral("Riepilogo Corpi d'opera - ../Lavoro"));
        QCOMPARE(s.state.Grid.cell(0, SummaryCodeColumn), QStringLiteral("Corpi"));
        QVERIFY(s.state.SaveTableVisible && s.state.ShowTableVisible && s.state.ShowTableEnabled);

        s.state.LevelChoice = 2;
        RebuildCategorySummary(s.state);
        QCOMPARE(s.column(SummaryCodeColumn), (QStringList{"2", "9", "0"}));
        QCOMPARE(s.state.Caption, QStringLiteral("Riepilogo Sub-Categorie - ../Lavoro"));
    }

    // The orders: stable, "nessuno" the order the lines were made, descriptions by the
    // program's text order.
    void orders_data() {
        QTest::addColumn<int>("order");
        QTest::addColumn<bool>("ascending");
        QTest::addColumn<QStringList>("codes");
        QTest::newRow("nessuno") << int(SummaryOrderNone) << false << QStringList{"7", "2", "9", "4"};
        QTest::newRow("codice crescente") << int(SummaryOrderCode) << true << QStringList{"2", "4", "7", "9"};
        QTest::newRow("codice decrescente") << int(SummaryOrderCode) << false << QStringList{"9", "7", "4", "2"};
        // 7 and 4 have the same amount: they keep their order either way.
        QTest::newRow("importo crescente") << int(SummaryOrderAmount) << true << QStringList{"2", "7", "4", "9"};
        QTest::newRow("importo decrescente")
            << int(SummaryOrderAmount) << false << QStringList{"9", "7", "4", "2"};
        // "beta" and "Beta" are equal keys; "Éclair" after the letters A-Z; no name first.
        QTest::newRow("descrizione crescente")
            << int(SummaryOrderDescription) << true << QStringList{"2", "7", "9", "4"};
        QTest::newRow("descrizione decrescente")
            << int(SummaryOrderDescription) << false << QStringList{"4", "7", "9", "2"};
    }
    void orders() {
        QFETCH(int, order);
        QFETCH(bool, ascending);
        QFETCH(QStringList, codes);
        CategoryNames[CategoryNameLevel][7] = QStringLiteral("beta");
        CategoryNames[CategoryNameLevel][9] = QStringLiteral("Beta");
        CategoryNames[CategoryNameLevel][4] = QStringLiteral("Éclair");
        Summary s;
        s.add(1, 200, 1, 7, 0);
        s.add(1, 10, 1, 2, 0);
        s.add(1, 900, 1, 9, 0);
        s.add(1, 200, 1, 4, 0);
        s.build(1);
        s.state.Order = order;
        s.state.Ascending = ascending;
        UpdateSummaryControls(s.state);
        QCOMPARE(s.state.AscendingVisible, order != SummaryOrderNone);
        SortAndFillSummary(s.state);
        QCOMPARE(s.column(SummaryCodeColumn), codes);
        // "N." goes with its line; back to "nessuno" the lines are as they were made.
        s.state.Order = SummaryOrderNone;
        SortAndFillSummary(s.state);
        QCOMPARE(s.column(SummaryCodeColumn), (QStringList{"7", "2", "9", "4"}));
        QCOMPARE(s.column(SummaryNumberColumn), (QStringList{"1", "2", "3", "4"}));
    }

    // Typed shares and amounts: 50 in "  %" of a line while the total is 1000 sets it to 500
    // and the shares follow the new total; amounts shown always add up to the total shown.
    void typedSharesAndAmounts() {
        Summary s;
        s.add(1, 333.33, 1, 1, 0);
        s.add(1, 333.33, 1, 2, 0);
        s.add(1, 333.34, 1, 3, 0);
        s.build(1);
        QCOMPARE(s.state.TotalText, QStringLiteral("1.000,00"));
        QVERIFY(s.state.RecalcButtonVisible);

        // Without "Ricalcola %" the share waits for "Ricalcola".
        s.type(1, SummaryShareColumn, QStringLiteral("50"));
        QCOMPARE(s.state.Grid.cell(1, SummaryShareColumn), QStringLiteral("50"));
        QCOMPARE(s.state.TotalText, QStringLiteral("1.000,00"));
        RecalculateSummary(s.state);
        QCOMPARE(s.column(SummaryAmountColumn), (QStringList{"500,00", "333,33", "333,34"}));
        QCOMPARE(s.state.TotalText, QStringLiteral("1.166,67"));
        QCOMPARE(s.column(SummaryShareColumn), (QStringList{"42,86", "28,57", "28,57"}));
        // "Ricalcola" again, nothing typed: the amounts stay (the rounded shares are not taken
        // back for exact ones).
        RecalculateSummary(s.state);
        QCOMPARE(s.column(SummaryAmountColumn), (QStringList{"500,00", "333,33", "333,34"}));

        // With "Ricalcola %" each Enter recalculates; a typed amount (a formula too) and "+".
        s.state.RecalcPercent = true;
        FormulasInNumbers = true;
        s.type(2, SummaryAmountColumn, QStringLiteral("100*2"));
        QCOMPARE(s.column(SummaryAmountColumn), (QStringList{"500,00", "200,00", "333,34"}));
        QCOMPARE(s.state.TotalText, QStringLiteral("1.033,34"));
        s.type(3, SummaryAmountColumn, QStringLiteral("+"));
        QCOMPARE(s.column(SummaryAmountColumn), (QStringList{"500,00", "200,00", "200,00"}));
        QCOMPARE(s.state.TotalText, QStringLiteral("900,00"));
        FormulasInNumbers = false;
    }

    void unreadableTypedNumbersCountZero() {
        ScriptedDialogs dialogs;
        Summary s;
        s.add(1, 600, 1, 1, 0);
        s.add(1, 400, 1, 2, 0);
        s.build(1);
        s.state.Grid.setCell(1, SummaryAmountColumn, QStringLiteral("molto"));
        s.state.LastEditWasAmount = true;
        RecalculateSummary(s.state);
        QCOMPARE(dialogs.messages(), QStringList{QStringLiteral("Errore: Dati numerici errati")});
        QCOMPARE(s.column(SummaryAmountColumn), (QStringList{"0,00", "400,00"}));
        QCOMPARE(s.state.TotalText, QStringLiteral("400,00"));
    }

    // "Visualizza" with no ".TbC": the work-body summary of the rows, with a line "0" for the
    // rows without work body.
    void showTableWithoutFile() {
        Summary s;
        s.add(1, 100, 1, 1, 0);
        s.add(1, 40, 0, 2, 0);
        s.add(1, 60, 2, 2, 0);
        s.build(0, folder_->path(QStringLiteral("Lavoro")));
        QCOMPARE(s.column(SummaryCodeColumn), (QStringList{"1", "2"}));
        ShowWorkBodyTable(s.state);
        QCOMPARE(s.state.Level, WorkBodyTableLevel);
        QCOMPARE(s.column(SummaryCodeColumn), (QStringList{"1", "0", "2"}));
        QCOMPARE(s.column(SummaryAmountColumn), (QStringList{"100,00", "40,00", "60,00"}));
        QCOMPARE(s.state.Caption, QStringLiteral("Riepilogo Corpi d'opera - ../Lavoro"));
        QVERIFY(s.state.ShowTableVisible);
        QVERIFY(!s.state.ShowTableEnabled);
    }

    // "Salva Tab." of a table of fewer than 600 lines: its lines, then pairs of zeros; read back
    // by "Visualizza" and by the work-body table.
    void savesTheWorkBodyTable() {
        ScriptedDialogs dialogs;
        const QString path = folder_->path(QStringLiteral("Lavoro"));
        CategoryNames[WorkBodyLevel][1] = QStringLiteral("Opere edili");
        CategoryNames[WorkBodyLevel][2] = QStringLiteral("Impianti");
        CategoryNames[WorkBodyLevel][5] = QStringLiteral("Sistemazioni");
        Summary s;
        s.add(1, 1234.5, 2, 1, 0);
        s.add(1, 10, 0, 1, 0);
        s.build(0, path);
        InitWorkBodyLines(s.state);
        QCOMPARE(s.column(SummaryCodeColumn), (QStringList{"2", "1", "5"}));
        QCOMPARE(s.column(SummaryNumberColumn), (QStringList{"1", "2", "3"}));
        s.type(2, SummaryAmountColumn, QStringLiteral("-250,5"));

        // Outside the table's own window the user is asked first.
        dialogs.answers.enqueue(AnswerNo);
        QVERIFY(!SaveWorkBodyTableCommand(s.state));
        QVERIFY(!QFileInfo::exists(path + QStringLiteral(".TbC")));
        dialogs.answers.enqueue(AnswerYes);
        QVERIFY(SaveWorkBodyTableCommand(s.state));
        QCOMPARE(dialogs.messages(),
                 (QStringList{QString::fromLatin1(SaveTableQuestion), QString::fromLatin1(SaveTableQuestion)}));

        QStringList expected{FormatScientific(1234.5), "2", FormatScientific(-250.5), "1", FormatScientific(0), "5"};
        while (expected.size() < 2 * WorkBodyAmountCount) expected << FormatScientific(0) << "0";
        QCOMPARE(ReadFileBytes(path + QStringLiteral(".TbC")), JoinLines(expected));
        QCOMPARE(WorkBodyAmountsTotal, 984.0);

        // Read back: the entries with an amount, each on its work body.
        ShowWorkBodyTable(s.state);
        QCOMPARE(s.column(SummaryCodeColumn), (QStringList{"2", "1"}));
        QCOMPARE(s.column(SummaryAmountColumn), (QStringList{"1.234,50", "-250,50"}));
        QCOMPARE(s.column(SummaryDescriptionColumn), (QStringList{"Impianti", "Opere edili"}));
        // In table mode no question.
        s.state.TableMode = true;
        dialogs.clear();
        QVERIFY(SaveWorkBodyTableCommand(s.state));
        QVERIFY(dialogs.messages().isEmpty());
    }

    // More lines than the table holds: the first 600 are stored, and the user is told.
    void moreThan600Lines() {
        ScriptedDialogs dialogs;
        Summary s;
        for (int wb = 1; wb <= 601; ++wb) s.add(1, wb, wb, 0, 0);
        s.build(0, folder_->path(QStringLiteral("Grande")));
        QCOMPARE(int(s.state.Lines.size()), 601);
        QCOMPARE(s.state.Grid.rowCount(), 603);  // the grid grows past its 602 rows
        QCOMPARE(s.state.Grid.cell(601, SummaryCodeColumn), QStringLiteral("601"));
        s.state.TableMode = true;
        QVERIFY(SaveWorkBodyTableCommand(s.state));
        QCOMPARE(dialogs.messages().size(), 1);
        QVERIFY(dialogs.messages().first().contains(QStringLiteral("solo le prime 600")));
        QVERIFY(LoadWorkBodyAmounts(folder_->path(QStringLiteral("Grande"))));
        QCOMPARE(WorkBodyAmounts[599].WorkBody, 600);
        QCOMPARE(FindWorkBodyAmount(601), 0.0);
    }

    // "DGrafico.Tmp" with the codes and with the descriptions cut to the label length.
    void chartData_data() {
        QTest::addColumn<bool>("descriptions");
        QTest::addColumn<QString>("golden");
        QTest::newRow("i codici") << false << "golden_chart_codes.tmp";
        QTest::newRow("le descrizioni") << true << "golden_chart_descriptions.tmp";
    }
    void chartData() {
        QFETCH(bool, descriptions);
        QFETCH(QString, golden);
        CategoryNames[CategoryNameLevel][4] = QStringLiteral("Opere in c.a. è più resistenti");
        CategoryNames[CategoryNameLevel][5] = QStringLiteral("Murature");
        Summary s;
        s.add(10, 123.456, 1, 4, 2);  // 1.234,60
        s.add(2.5, 40, 2, 5, 0);      // 100,00
        s.add(1, 1000000, 0, 7, 0);   // 1.000.000,00
        s.add(3, 0.333, 0, 0, 0);     // 0,99
        s.add(1, 15.5, 3, 4, 9);      // 15,50 more on category 4
        s.build(1, folder_->path(QStringLiteral("Lavoro")));
        s.state.UseDescriptions = descriptions;
        s.state.LabelLength = 15;
        QStringList opened;
        SetChartWindowOpener([&](ChartKind kind, int) { opened << (kind == ChartKind::Bar ? "bar" : "pie"); });
        ShowCategoryChart(s.state, false);
        SetChartWindowOpener({});
        QCOMPARE(opened, QStringList{"bar"});
        QCOMPARE(ReadFileBytes(ChartDataPath()), ReadFileBytes(FixturePath(golden)));
    }

    // The chart opens only when its data were written.
    void noChartWithoutItsData() {
        ScriptedDialogs dialogs;
        Summary s;
        s.add(1, 10, 1, 1, 0);
        s.build(1);
        QVERIFY(QDir().mkpath(ChartDataPath() + QStringLiteral("/x")));
        int opened = 0;
        SetChartWindowOpener([&](ChartKind, int) { ++opened; });
        ShowCategoryChart(s.state, true);
        SetChartWindowOpener({});
        QCOMPARE(opened, 0);
        QCOMPARE(dialogs.messages(), QStringList{QStringLiteral("Errore: Impossibile scrivere il file ") + ChartDataPath()});
    }

    // The total of the summary is the document's to the cent, with the document's codes: prices
    // with four decimals, quantities with three, amounts with two.
    void totalEqualsTheDocuments_data() {
        QTest::addColumn<int>("side");
        QTest::newRow("computo") << 1;
        QTest::newRow("libretto") << 0;
    }
    void totalEqualsTheDocuments() {
        QFETCH(int, side);
        RowList rows;
        const double prices[] = {12.34567, 0.12345, 1000.00005, 7.77777, 3.33333};
        const char* factors[] = {"1,2345", "17,777", "0,333", "3", "2,5"};
        for (int i = 0; i < 40; ++i) {
            RowNode row = FixtureRow(101, "A.01", {QString::fromLatin1(factors[i % 5]), QString::number(i % 7 + 1)},
                                     QString(), prices[i % 5] * (i + 1));
            row.CategoryCode = PackCategory(i % 3, i % 4, i % 5);
            rows.push_back(row);
        }
        RowFileHeader header = FixtureHeader(QString());
        header.PriceCode = 16;
        header.QuantityCode = 13;
        header.AmountCode = 12;
        const QString base = folder_->path(QStringLiteral("Lavoro"));
        double expected = 0;
        if (side == 1) {
            BillFile = base;
            QVERIFY(SaveRowFile(base + QStringLiteral(".c6d"), rows, header));
            LoadBill(true);
            ComputeBillSummary();
            expected = BillWorksTotal;
        } else {
            BookFile = base;
            QVERIFY(SaveRowFile(base + QStringLiteral(".L6d"), rows, header));
            LoadBookRows(true);
            double safety = 0;
            double labour = 0;
            expected = SumRowAmounts(BookRows, Settings.RoundBookQuantities, Settings.RoundBookPrices,
                                     Settings.RoundBookAmounts, safety, labour);
            FreeBookRows();
        }
        QVERIFY(expected > 0);
        CategorySummaryState state;
        SetupCategorySummary(state, side, false, 0, side);
        QCOMPARE(state.AmountCode, 12);
        QCOMPARE(state.PriceCode, 16);
        QCOMPARE(state.QuantityCode, 13);
        QCOMPARE(state.TotalText, FormatNumber(12, false, expected));
        state.LevelChoice = 2;
        RebuildCategorySummary(state);
        QCOMPARE(state.TotalText, FormatNumber(12, false, expected));
        // The lines shown add up to the total shown.
        double shown = 0;
        for (int row = 1; row <= int(state.Lines.size()); ++row)
            shown += TextToFloatOrZero(state.Grid.cell(row, SummaryAmountColumn), 12);
        QCOMPARE(FormatNumber(12, false, shown), state.TotalText);
        CloseCategorySummary(state);
        QVERIFY((side == 1 ? BillRows : BookRows).empty());
    }

    // A bill cut inside its fifth row: the summary of the four rows read says so in its
    // caption, and its print asks first.
    void billReadInPart() {
        ScriptedDialogs dialogs;
        const QString bill = WriteFixtureJob(folder_->path(QStringLiteral("job")));
        {
            QFile cut(bill);
            QVERIFY(cut.resize(5 * RowFileRecordSize + 100));
        }
        SetCurrentBill(bill);
        CategorySummaryState state;
        SetupCategorySummary(state, 1, false, 0, 1);
        QCOMPARE(state.Caption, QStringLiteral("Riepilogo Categorie - ") + DisplayFileName(StripExt(bill)) +
                                    QStringLiteral(" (letto in parte: 4 righe)"));
        dialogs.clear();
        dialogs.answers.enqueue(AnswerNo);
        QVERIFY(!ConfirmSummaryDocumentReadPartly(state));
        QCOMPARE(dialogs.messages(),
                 QStringList{QStringLiteral(
                     "Il computo è stato letto solo in parte (4 righe su un file danneggiato): continuare?")});
        CloseCategorySummary(state);
    }

    // The command: the window shows with formulas on; in table mode an empty table starts
    // with the named work bodies; closing frees the rows and keeps the label length.
    void showingTheSummary() {
        const QString bill = WriteFixtureJob(folder_->path(QStringLiteral("job")));
        SetCurrentBill(bill);
        PriceListFile[0] = StripExt(bill);
        ClearCategoryNames();
        CategoryNames[WorkBodyLevel][3] = QStringLiteral("Strade");
        QVERIFY(SaveCategoryNames(true, 0));
        ClearCategoryNames();
        int shown = 0;
        SetCategorySummaryWindow([&](CategorySummaryState& state) {
            ++shown;
            QVERIFY(FormulasInNumbers);
            QVERIFY(!BillRows.empty());
            QCOMPARE(state.Caption, QStringLiteral("Tabella Corpi d'Opera - ") + DisplayFileName(StripExt(bill)));
            QCOMPARE(state.HelpTopic, QStringLiteral("computo\\tabella_corpi_opera.html"));
            QVERIFY(!state.LevelBoxVisible);
            QCOMPARE(state.Level, WorkBodyTableLevel);
            QCOMPARE(int(state.Lines.size()), 1);
            QCOMPARE(state.Grid.cell(1, SummaryDescriptionColumn), QStringLiteral("Strade"));
            QCOMPARE(state.InitCaption, QStringLiteral("Aggiorna"));
            QCOMPARE(state.InitHint, QStringLiteral("Aggiorna la tabella dei Corpi d\u2019opera"));
            state.LabelLength = 22;
        });
        ShowCategorySummary(1, true, 0, 1);
        SetCategorySummaryWindow({});
        QCOMPARE(shown, 1);
        QVERIFY(!FormulasInNumbers);
        QVERIFY(BillRows.empty());
        QCOMPARE(ChartLabelLength, 22);
    }
};

QUIB_TEST_GUILESS_MAIN(TestCategorySummary)
#include "tst_category_summary.moc"
