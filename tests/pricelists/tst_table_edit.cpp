#include "app/main_commands.h"
#include "app/main_window.h"
#include "core/documents.h"
#include "core/price_list_values.h"
#include "core/rounding.h"
#include "core/settings.h"
#include "pricelists/article_selection.h"
#include "pricelists/price_list.h"
#include "pricelists/record_files.h"
#include "pricelists/table_edit.h"
#include "pricelists/ui/table_edit_window.h"
#include "price_list_builder.h"
#include "support/dialog_checks.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QCheckBox>
#include <QDir>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTest>

using namespace quib;
using namespace quib::test;

namespace {

struct TableArticle {
    std::int32_t code;
    const char* alpha;
    const char* text;
    double price;
    float labour;
    float safety;
};

// Four articles; the first two share one alphanumeric code, the last has none.
const TableArticle kTableArticles[] = {
    {1, "A.1", "SCAVO DI SBANCAMENTO ESEGUITO CON MEZZI MECCANICI", 12.5, 30, 2.5},
    {2, "A.1", "RINTERRO CON MATERIALE DI RISULTA", 7, 0, 0},
    {3, "B.2", "CALCESTRUZZO", 1234.5, 10, 0},
    {4, "", "INTONACO CIVILE", 20, 45, 1},
};

// The list in the folder as the reference list, every article selected.
void MakeTableList(const TempProgramFolder& folder) {
    PriceListFile[1] = folder.path(QStringLiteral("Tabella"));
    for (const TableArticle& a : kTableArticles) {
        MakeArticle(a.code, QString::fromUtf8(a.alpha), QString::fromUtf8(a.text), QString::fromUtf8(a.text), a.price);
        ArticleData.LabourPercent = a.labour;
        ArticleData.SafetyPercent = a.safety;
        QVERIFY(SaveNewArticle(1) != NoArticle);
    }
    ReloadPriceList(1);
    PriceColumnRounding = {12, 12, 12};
    Settings.RoundPercentages = 10;
    for (std::size_t n = 0; n < ArticleList[1].size(); ++n) ArticleList[1][n].Selected = 1;
}

// Price 1 and the two percentages of each article as the article file holds them, and price
// 1 of each entry as the index file holds it.
struct StoredValues {
    QList<double> prices, labour, safety, indexPrices;
};
StoredValues ReadStoredValues() {
    StoredValues v;
    ReloadPriceList(1);
    if (!OpenArticleFile(1)) return v;
    for (std::size_t n = 0; n < ArticleList[1].size(); ++n) {
        const ArticleNode& node = ArticleList[1][n];
        if (!ReadArticleRecord(node.ArticleNo)) continue;
        v.prices << ArticleData.Prices[0];
        v.labour << ArticleData.LabourPercent;
        v.safety << ArticleData.SafetyPercent;
        v.indexPrices << node.Prices[0];
    }
    CloseArticleFile();
    return v;
}

// Opens the cell's editor, types the text and confirms it with Enter.
void TypeInTableCell(QTableView* view, const QModelIndex& index, const QString& text) {
    view->setFocus();
    view->setCurrentIndex(index);
    view->edit(index);
    QWidget* editor = QApplication::focusWidget();
    QVERIFY(editor && editor != view);
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();  // the editor's text is taken in a queued call
}

}  // namespace

class TestTableEdit : public QObject {
    Q_OBJECT
private slots:
    void init() { ResetProgramState(); }

    // The rows as filled: the description in sentence case cut to the chosen length, the code,
    // the price by its rounding and the percentages, zero shown blank; only selected articles.
    void fillRows() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        MakeTableList(folder);
        ArticleList[1][1].Selected = 0;
        ArticleTable table;
        QVERIFY(FillArticleTable(table, 1, 100));
        const TextGrid& g = table.grid;
        QCOMPARE(g.rowCount(), 4);
        QCOMPARE(g.columnCount(), 5);
        const QStringList headings = {"Descrizione", "Codice Artc.", "Prezzo 1", "% Manodopera", "% Sicurezza"};
        for (int c = 0; c < 5; ++c) QCOMPARE(g.cell(0, c), headings[c]);
        const QList<QStringList> rows = {
            {"Scavo di sbancamento eseguito con mezzi meccanici", "A.1", "12,50", "30", "2,50"},
            {"Calcestruzzo", "B.2", "1 234,50", "10", ""},
            {"Intonaco civile", "", "20,00", "45", "1"},
        };
        for (int r = 0; r < rows.size(); ++r)
            for (int c = 0; c < 5; ++c) QCOMPARE(g.cell(r + 1, c), rows[r][c]);
        QCOMPARE(table.rowNodes, (std::vector<int>{0, 2, 3}));

        // "Max caratteri descr." 20: cut after the last blank of its second half, "..." added.
        QVERIFY(FillArticleTable(table, 1, 20));
        QCOMPARE(table.grid.cell(1, 0), QStringLiteral("Scavo di sbancamento..."));  // no blank in 10-20
        QCOMPARE(table.grid.cell(3, 0), QStringLiteral("Intonaco civile"));
        ArticleList[1][1].Selected = 1;
        QVERIFY(FillArticleTable(table, 1, 20));
        QCOMPARE(table.grid.cell(2, 0), QStringLiteral("Rinterro con ..."));
    }

    // Which columns stay fixed and whether "Salva" works, for every combination of the boxes.
    void columnState_data() {
        QTest::addColumn<bool>("prices");
        QTest::addColumn<bool>("labour");
        QTest::addColumn<bool>("safety");
        QTest::addColumn<int>("fixed");
        QTest::addColumn<bool>("canSave");
        QTest::newRow("none") << false << false << false << 4 << false;
        QTest::newRow("Prezzi") << true << false << false << 2 << true;
        QTest::newRow("% Manodopera") << false << true << false << 3 << true;
        QTest::newRow("% Sicurezza") << false << false << true << 4 << true;
        QTest::newRow("Prezzi, % Manodopera") << true << true << false << 2 << true;
        QTest::newRow("Prezzi, % Sicurezza") << true << false << true << 2 << true;
        QTest::newRow("% Manodopera, % Sicurezza") << false << true << true << 3 << true;
        QTest::newRow("all three") << true << true << true << 2 << true;
    }
    void columnState() {
        QFETCH(bool, prices);
        QFETCH(bool, labour);
        QFETCH(bool, safety);
        QFETCH(int, fixed);
        QFETCH(bool, canSave);
        const TableEditBoxes boxes{prices, labour, safety};
        QCOMPARE(TableEditFixedColumns(boxes), fixed);
        QCOMPARE(TableEditCanSave(boxes), canSave);

        // The window shows the same state.
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        MakeTableList(folder);
        TFormModTab w(1);
        w.fill();
        w.PricesBox->setChecked(prices);
        w.LabourBox->setChecked(labour);
        w.SafetyBox->setChecked(safety);
        QCOMPARE(w.table().grid.fixedColumns, fixed);
        QCOMPARE(w.SaveButton->isEnabled(), canSave);
        for (int c = 0; c < 5; ++c)
            QCOMPARE(bool(w.Grid->model()->flags(w.Grid->model()->index(0, c)) & Qt::ItemIsEditable), c >= fixed);
    }

    // Where Enter goes from a cell (rows 1 to 3 hold data).
    void enterMoves_data() {
        QTest::addColumn<QString>("ticked");  // P, L, S
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("toRow");
        QTest::addColumn<int>("toColumn");
        QTest::newRow("only % Sicurezza: down") << "S" << 1 << 4 << 2 << 4;
        QTest::newRow("only Prezzi: down") << "P" << 2 << 2 << 3 << 2;
        QTest::newRow("none: down") << "" << 1 << 3 << 2 << 3;
        QTest::newRow("one box, last row: stays") << "S" << 3 << 4 << 3 << 4;
        QTest::newRow("Prezzi and % Sicurezza: across") << "PS" << 1 << 2 << 1 << 4;
        QTest::newRow("Prezzi and % Sicurezza: next row") << "PS" << 1 << 4 << 2 << 2;
        QTest::newRow("all: price to labour") << "PLS" << 2 << 2 << 2 << 3;
        QTest::newRow("all: labour to safety") << "PLS" << 2 << 3 << 2 << 4;
        QTest::newRow("all: safety to next price") << "PLS" << 2 << 4 << 3 << 2;
        QTest::newRow("Prezzi, % Manodopera: labour to next price") << "PL" << 1 << 3 << 2 << 2;
        QTest::newRow("Prezzi, % Manodopera: from safety to next row") << "PL" << 1 << 4 << 2 << 2;
        QTest::newRow("percentages: labour to safety") << "LS" << 2 << 3 << 2 << 4;
        QTest::newRow("percentages: safety to next labour") << "LS" << 2 << 4 << 3 << 3;
        QTest::newRow("two boxes, last cell: stays") << "LS" << 3 << 4 << 3 << 4;
    }
    void enterMoves() {
        QFETCH(QString, ticked);
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(int, toRow);
        QFETCH(int, toColumn);
        const TableEditBoxes boxes{ticked.contains('P'), ticked.contains('L'), ticked.contains('S')};
        NextArticleTableCell(boxes, 4, row, column);
        QCOMPARE(row, toRow);
        QCOMPARE(column, toColumn);
    }

    // Enter on a cell writes it again by its rounding; "+" repeats the cell above; a number that
    // does not read is reported and kept.
    void confirmCell_data() {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("price") << 2 << "15,5" << "15,50" << QStringList{};
        QTest::newRow("price zero is blank") << 2 << "0" << "" << QStringList{};
        QTest::newRow("price formula") << 2 << "2*3,25" << "6,50" << QStringList{};
        QTest::newRow("+ repeats the price above") << 2 << "+" << "1 234,50" << QStringList{};
        QTest::newRow("+ repeats a percentage") << 3 << "+" << "10" << QStringList{};
        QTest::newRow("percentage") << 4 << "3,456" << "3,46" << QStringList{};
        QTest::newRow("unreadable kept") << 3 << "abc" << "abc" << QStringList{ErrorText("dati numerici errati")};
        QTest::newRow("price past the largest figure kept")
            << 2 << "2 000 000 000" << "2 000 000 000"
            << QStringList{ErrorText("Prezzo 1 supera 999 999 999,99, il numero più grande accettato")};
        QTest::newRow("largest price") << 2 << "999999999,99" << "999 999 999,99" << QStringList{};
        QTest::newRow("text column untouched") << 1 << "+" << "+" << QStringList{};
    }
    void confirmCell() {
        QFETCH(int, column);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QStringList, messages);
        ScriptedDialogs dialogs;
        PriceColumnRounding = {12, 12, 12};
        FormulasInNumbers = true;
        TextGrid g(4, 5);
        g.setCell(1, 2, QStringLiteral("1 234,50"));
        g.setCell(1, 3, QStringLiteral("10"));
        g.setCell(2, column, typed);
        ConfirmArticleTableCell(g, 2, column);
        FormulasInNumbers = false;
        QCOMPARE(g.cell(2, column), shown);
        QCOMPARE(dialogs.messages(), messages);
    }

    // "Salva" writes each row into the article it came from: two articles sharing a code keep
    // what was typed for each; an article without a code too. Only the ticked columns change.
    void saveWritesEachRowBack() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        MakeTableList(folder);
        ArticleTable table;
        QVERIFY(FillArticleTable(table, 1, 100));
        const QList<QStringList> typed = {
            {"11", "31", "3"}, {"22", "", "4"}, {"33", "12,5", ""}, {"", "50", "5"}};
        for (int r = 0; r < typed.size(); ++r)
            for (int c = 0; c < 3; ++c) table.grid.setCell(r + 1, c + 2, typed[r][c]);

        QList<int> progress;
        QCOMPARE(SaveArticleTable(table, {true, true, false}, [&](int p) { progress << p; }), TableSaveResult::Saved);
        QCOMPARE(dialogs.messages(), QStringList{});
        QCOMPARE(progress, (QList<int>{25, 50, 75, 100}));
        const StoredValues v = ReadStoredValues();
        QCOMPARE(v.prices, (QList<double>{11, 22, 33, 0}));
        QCOMPARE(v.indexPrices, (QList<double>{11, 22, 33, 0}));
        QCOMPARE(v.labour, (QList<double>{31, 0, 12.5, 50}));
        QCOMPARE(v.safety, (QList<double>{2.5, 0, 0, 1}));  // "% Sicurezza" not ticked
    }

    // A cell that does not read, or a price past the largest figure (the article editor's
    // bound and message), stops the save on that cell before anything is written.
    void badCellStopsTheSave_data() {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("unreadable share") << 4 << "abc" << "dati numerici errati";
        QTest::newRow("share past a single") << 4 << "1" + QString(40, QLatin1Char('0')) << "dati numerici errati";
        QTest::newRow("price past the largest figure")
            << 2 << "2 000 000 000,00" << "Prezzo 1 supera 999 999 999,99, il numero più grande accettato";
        QTest::newRow("negative price past it")
            << 2 << "-999 999 999 999 999" << "Prezzo 1 supera 999 999 999,99, il numero più grande accettato";
    }
    void badCellStopsTheSave() {
        QFETCH(int, column);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        MakeTableList(folder);
        const QByteArray e7p = ReadFileBytes(PriceListFile[1] + QStringLiteral(".e7p"));
        const QByteArray k7y = ReadFileBytes(PriceListFile[1] + QStringLiteral(".k7y"));
        ArticleTable table;
        QVERIFY(FillArticleTable(table, 1, 100));
        table.grid.setCell(1, 2, QStringLiteral("99"));
        table.grid.setCell(3, column, typed);
        QCOMPARE(SaveArticleTable(table, {true, false, true}), TableSaveResult::BadNumber);
        QCOMPARE(dialogs.messages(), QStringList{ErrorText(message)});
        QCOMPARE(table.grid.currentRow, 3);
        QCOMPARE(table.grid.currentColumn, column);
        QCOMPARE(ReadFileBytes(PriceListFile[1] + QStringLiteral(".e7p")), e7p);
        QCOMPARE(ReadFileBytes(PriceListFile[1] + QStringLiteral(".k7y")), k7y);
        // The same cell in a column not written does not matter.
        if (column == TableSafetyColumn) {
            QCOMPARE(SaveArticleTable(table, {true, false, false}), TableSaveResult::Saved);
            QCOMPARE(ReadStoredValues().prices.first(), 99.0);
        }
    }

    // A cell left as it was filled keeps its article's value: a share the table shows rounded
    // is not rounded by the save, a price past the largest figure stored before does not stop
    // it, and a row with no changed cell is not written.
    void untouchedCellsKeepTheirValues() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        PriceListFile[1] = folder.path(QStringLiteral("Tabella"));
        const struct {
            const char* alpha;
            double price;
            float labour;
        } articles[] = {{"A.1", 12.5, 12.345f}, {"A.2", 2000000000.0, 0}, {"A.3", 7, 0}};
        for (const auto& a : articles) {
            MakeArticle(1, QString::fromUtf8(a.alpha), QStringLiteral("VOCE"), QStringLiteral("VOCE"), a.price);
            ArticleData.LabourPercent = a.labour;
            QVERIFY(SaveNewArticle(1) != NoArticle);
        }
        ReloadPriceList(1);
        PriceColumnRounding = {12, 12, 12};
        Settings.RoundPercentages = 10;
        for (std::size_t n = 0; n < ArticleList[1].size(); ++n) ArticleList[1][n].Selected = 1;
        const QByteArray e7p = ReadFileBytes(PriceListFile[1] + QStringLiteral(".e7p"));
        ArticleTable table;
        QVERIFY(FillArticleTable(table, 1, 100));
        QCOMPARE(table.grid.cell(1, TableLabourColumn), QStringLiteral("12,35"));
        table.grid.setCell(3, TablePriceColumn, QStringLiteral("8"));
        QCOMPARE(SaveArticleTable(table, {true, true, true}), TableSaveResult::Saved);
        QCOMPARE(dialogs.messages(), QStringList{});
        const StoredValues v = ReadStoredValues();
        QCOMPARE(v.prices, (QList<double>{12.5, 2000000000.0, 8}));
        QCOMPARE(v.labour, (QList<double>{double(12.345f), 0, 0}));
        const QByteArray after = ReadFileBytes(PriceListFile[1] + QStringLiteral(".e7p"));
        for (std::size_t i = 0; i < 2; ++i) {
            const qsizetype at = qsizetype(ArticleList[1][i].ArticleNo) * ArticleRecordSize;
            QCOMPARE(after.mid(at, ArticleRecordSize), e7p.mid(at, ArticleRecordSize));
        }
        // Typed back as it was filled, after a save: the article takes it again.
        table.grid.setCell(3, TablePriceColumn, QStringLiteral("7,00"));
        QCOMPARE(SaveArticleTable(table, {true, true, true}), TableSaveResult::Saved);
        QCOMPARE(ReadStoredValues().prices, (QList<double>{12.5, 2000000000.0, 7}));
    }

    // An article file that cannot be opened for writing: reported, nothing changed.
    void filesThatDoNotOpenChangeNothing() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        MakeTableList(folder);
        ArticleTable table;
        QVERIFY(FillArticleTable(table, 1, 100));
        // The article file's name taken by a folder: it cannot be opened.
        const QString e7p = PriceListFile[1] + QStringLiteral(".e7p");
        QVERIFY(QFile::rename(e7p, e7p + QStringLiteral(".kept")));
        QVERIFY(QDir().mkdir(e7p));
        table.grid.setCell(1, 2, QStringLiteral("99"));
        QCOMPARE(SaveArticleTable(table, {true, false, false}), TableSaveResult::FilesFailed);
        QVERIFY(QDir().rmdir(e7p));
        QVERIFY(QFile::rename(e7p + QStringLiteral(".kept"), e7p));
        QVERIFY(!dialogs.messages().isEmpty());
        QCOMPARE(ReadStoredValues().prices.first(), 12.5);
    }

    // From the main window: "Modifica Dati in Tabella", two articles chosen, a price typed
    // with Enter, "+" under it, saved; the files read back.
    void fromTheMainWindow() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        RecordedHelpPages help;
        MakeTableList(folder);
        TForm1 main(folder.path(), {});
        PriceListFile[1] = folder.path(QStringLiteral("Tabella"));
        ReloadPriceList(1);
        PriceColumnRounding = {12, 12, 12};
        SetArticleSelector([](const ArticleSelectionRequest& r) {
            for (std::size_t n = 0; n < ArticleList[r.slot].size(); ++n) ArticleList[r.slot][n].Selected = n < 2;
            return true;
        });
        bool shown = false;
        WhenModalThenClose<TFormModTab>([&](TFormModTab* w) {
            shown = true;
            w->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(w));
            QCOMPARE(w->windowTitle(), QStringLiteral("Modifica rapida dei dati degli articoli"));
            QCOMPARE(w->PathLabel->text(), PriceListFile[1]);
            QCOMPARE(w->MaxCharsBox->value(), 100);
            QVERIFY(!w->Progress->isVisible());
            QCOMPARE(w->Grid->model()->rowCount(), 2);
            QTest::mouseClick(w->HelpButton, Qt::LeftButton);
            QCOMPARE(help.pages, QStringList{"elencoP\\modifica_prezzi.html"});
            w->PricesBox->setChecked(true);
            w->LabourBox->setChecked(false);
            auto* model = w->Grid->model();
            TypeInTableCell(w->Grid, model->index(0, 2), QStringLiteral("15,5"));
            QCOMPARE(model->index(0, 2).data().toString(), QStringLiteral("15,50"));
            QCOMPARE(w->Grid->currentIndex(), model->index(1, 2));  // one box ticked: down
            TypeInTableCell(w->Grid, model->index(1, 2), QStringLiteral("+"));
            QCOMPARE(model->index(1, 2).data().toString(), QStringLiteral("15,50"));
            w->MaxCharsBox->setValue(20);
            QTest::mouseClick(w->SaveButton, Qt::LeftButton);
            QVERIFY(!w->isVisible());
        });
        main.RunCommand(Action::TableEditArticles);
        QVERIFY(shown);
        QCOMPARE(dialogs.messages(), QStringList{});
        QCOMPARE(TableEditDescriptionChars, 20);
        QVERIFY(!FormulasInNumbers);
        const StoredValues v = ReadStoredValues();
        QCOMPARE(v.prices, (QList<double>{15.5, 15.5, 1234.5, 20}));
        QCOMPARE(v.indexPrices, (QList<double>{15.5, 15.5, 1234.5, 20}));
        QCOMPARE(v.labour, (QList<double>{30, 0, 10, 45}));
        SetArticleSelector({});
    }

    // Enter and Tab on the grid itself, no cell open: the cell is written again, then the move.
    void keysOnTheGrid() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        MakeTableList(folder);
        TFormModTab w(1);
        w.fill();
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.PricesBox->setChecked(true);
        w.LabourBox->setChecked(false);
        w.SafetyBox->setChecked(true);
        auto* model = w.Grid->model();
        w.table().grid.setCell(2, 2, QStringLiteral("+"));
        w.Grid->setFocus();
        w.Grid->setCurrentIndex(model->index(1, 2));
        QTest::keyClick(w.Grid, Qt::Key_Return);
        QCOMPARE(model->index(1, 2).data().toString(), QStringLiteral("12,50"));
        QCOMPARE(w.Grid->currentIndex(), model->index(1, 4));  // "Prezzo 1" straight to "% Sicurezza"
        QTest::keyClick(w.Grid, Qt::Key_Return);
        QCOMPARE(w.Grid->currentIndex(), model->index(2, 2));
        QTest::keyClick(w.Grid, Qt::Key_Tab);
        QCOMPARE(w.Grid->currentIndex(), model->index(2, 3));
        QCOMPARE(dialogs.messages(), QStringList{});
    }

    // A share the table shows rounded, typed as it shows it: saved as typed, while the cell
    // of another article, its editor opened and closed untouched, keeps its value.
    void typedAsShownIsSaved() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        MakeTableList(folder);
        QVERIFY(OpenArticleFile(1));
        for (int i = 0; i < 2; ++i) {
            std::int32_t n = ArticleList[1][std::size_t(i)].ArticleNo;
            QVERIFY(ReadArticleRecord(n));
            ArticleData.LabourPercent = 12.345f;
            QVERIFY(WriteArticleRecord(n));
        }
        CloseArticleFile();
        TFormModTab w(1);
        w.fill();
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        auto* model = w.Grid->model();
        QCOMPARE(model->index(0, 3).data().toString(), QStringLiteral("12,35"));
        TypeInTableCell(w.Grid, model->index(0, 3), QStringLiteral("12,35"));
        w.Grid->setCurrentIndex(model->index(1, 3));
        w.Grid->edit(model->index(1, 3));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCoreApplication::processEvents();
        QTest::mouseClick(w.SaveButton, Qt::LeftButton);
        QCOMPARE(dialogs.messages(), QStringList{});
        QCOMPARE(ReadStoredValues().labour, (QList<double>{double(12.35f), double(12.345f), 10, 45}));
    }

    // "abc" typed and "Salva": the message, the window stays open on that cell, nothing written.
    void windowKeepsABadCell() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        MakeTableList(folder);
        const QByteArray e7p = ReadFileBytes(PriceListFile[1] + QStringLiteral(".e7p"));
        TFormModTab w(1);
        w.fill();
        w.show();
        w.SafetyBox->setChecked(true);
        w.table().grid.setCell(2, 4, QStringLiteral("abc"));
        QTest::mouseClick(w.SaveButton, Qt::LeftButton);
        QVERIFY(w.isVisible());
        QCOMPARE(dialogs.messages(), QStringList{ErrorText("dati numerici errati")});
        QCOMPARE(w.Grid->currentIndex(), w.Grid->model()->index(1, 4));
        QVERIFY(!w.Progress->isVisible());
        QCOMPARE(ReadFileBytes(PriceListFile[1] + QStringLiteral(".e7p")), e7p);
    }
};

QUIB_TEST_MAIN(TestTableEdit)
#include "tst_table_edit.moc"
