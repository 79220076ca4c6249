/*
 * Searches three small price lists on disk in one run and compares the rows found, the label and
 * the progress reports. FillListChoices turns a folder into sorted choices, SearchAllPriceLists
 * goes through the chosen ones by way of slot 1, and FoundCellText and FoundLabelText turn the
 * result into texts. The lists are built anew before each test, because building and searching
 * change global state such as PriceListFile[1], PriceColumnRounding and SearchHistory. Expected
 * codes follow the order of the list names, then the order within each list.
 */
#include "core/price_list_values.h"
#include "pricelists/multi_list_search.h"
#include "pricelists/price_list.h"
#include "pricelists/price_list_builder.h"
#include "pricelists/price_list_params.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QDir>
#include <QTest>

#include <memory>

using namespace quib;
using namespace quib::test;

namespace {

// A list of the folder with its price rounding and its articles (code, alphanumeric code,
// short description).
void MakeFolderList(const QString& path, int rounding, const QList<std::tuple<int, QString, QString>>& articles) {
    // The order counts: loading points slot 1 at this list, and the global PriceColumnRounding is
    // then stored with it by WritePriceListParameters. In rowsOfTheLists a list made with 12 shows
    // its price as "1,00", one made with 15 as "1,000".
    LoadPriceList(path, 1);
    PriceColumnRounding = {rounding, rounding, rounding};
    QVERIFY(WritePriceListParameters(1, {}));
    for (const auto& [code, alpha, text] : articles) AddArticle(1, code, alpha, text);
}

QStringList Column(const MultiListResult& r, int column) {
    QStringList out;
    for (int row = 0; row < int(r.rows.size()); ++row) out << FoundCellText(r, row, column);
    return out;
}

}  // namespace

class TestMultiListSearch : public QObject {
    Q_OBJECT

    std::unique_ptr<TempProgramFolder> folder_;
    // QTest runs the test functions on one and the same object, so folder and dialogs are pointers
    // that init and cleanup can renew for each test.
    std::unique_ptr<ScriptedDialogs> dialogs_;
    QString lists_;

private slots:
    void init() {
        ResetProgramState();
        folder_ = std::make_unique<TempProgramFolder>();
        dialogs_ = std::make_unique<ScriptedDialogs>();
        QDir(folder_->path()).mkdir("Elenchi");
        lists_ = folder_->path("Elenchi") + "/";
        // Built out of alphabetical order and with mixed case, so that the sorting has something
        // to do. Together the lists hold 2 + 3 + 3 = 8 articles, 5 of them with "Malta" in the
        // description.
        MakeFolderList(lists_ + "Gamma", 12, {{1, "GA.1", "Pittura"}, {2, "GA.2", "Malta di calce"}});
        MakeFolderList(lists_ + "beta lavori", 15,
                       {{1, "BE.1", "Malta fina"}, {2, "BE.2", "Scavo"}, {3, "BE.3", "Malta grossa"}});
        MakeFolderList(lists_ + "Alfa", 12,
                       {{1, "AL.1", "Malta cementizia"}, {2, "AL.2", "Intonaco"}, {3, "AL.3", "Malta bastarda"}});
    }
    void cleanup() {
        dialogs_.reset();
        folder_.reset();
    }

    // Sorted by name whatever the case on the disk; each keeps its own file.
    void listChoices() {
        const std::vector<PriceListChoice> choices = FillListChoices(lists_);
        QCOMPARE(int(choices.size()), 3);
        QCOMPARE(choices[0].name, "Alfa");
        // Only the displayed name is capitalised. The path keeps the spelling on disk, without
        // which the file could not be opened where case matters.
        QCOMPARE(choices[1].name, "Beta Lavori");
        QCOMPARE(choices[1].path, lists_ + "beta lavori");
        QCOMPARE(choices[2].name, "Gamma");
        // A folder that does not exist gives no choices, just like an empty one.
        QVERIFY(FillListChoices(folder_->path("Manca")).empty());
    }

    void search_data() {
        QTest::addColumn<bool>("all");
        QTest::addColumn<QList<int>>("ticked");
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QString>("label");
        // The flag wins over the ticks: Gamma alone is ticked, yet the three lists are searched.
        QTest::newRow("< Tutti > with other ticks")
            << true << QList<int>{2} << QStringList{"AL.1", "AL.3", "BE.1", "BE.3", "GA.2"} << "Trovati 5 art. su 8";
        QTest::newRow("one list ticked") << false << QList<int>{1} << QStringList{"BE.1", "BE.3"}
                                         << "Trovati 2 art. su 3";
        // The total covers the searched lists alone: 3 articles of Alfa and 2 of Gamma make 5.
        QTest::newRow("two lists ticked") << false << QList<int>{0, 2} << QStringList{"AL.1", "AL.3", "GA.2"}
                                          << "Trovati 3 art. su 5";
        QTest::newRow("nothing ticked") << false << QList<int>{} << QStringList{} << "Nessun art. trovato su 0";
    }
    void search() {
        QFETCH(bool, all);
        QFETCH(QList<int>, ticked);
        QFETCH(QStringList, codes);
        QFETCH(QString, label);
        std::vector<PriceListChoice> choices = FillListChoices(lists_);
        // The numbers are positions in the sorted choices: 0 is Alfa, 1 Beta Lavori, 2 Gamma.
        for (int i : ticked) choices[std::size_t(i)].ticked = true;
        MultiListOptions options;
        options.text = "malta";
        QList<QPair<int, int>> steps;
        // The callback runs once per list searched, not per list offered, and its last call has
        // done equal to the total: 2 of 2 for two ticked lists, no call at all when nothing is
        // ticked.
        const MultiListResult r = SearchAllPriceLists(choices, all, options, true,
                                                      [&](int done, int of) { steps << qMakePair(done, of); });
        QCOMPARE(Column(r, MlAlphaCode), codes);
        QCOMPARE(FoundLabelText(r), label);
        QCOMPARE(steps.size(), all ? 3 : int(ticked.size()));
        if (!steps.isEmpty()) QCOMPARE(steps.last(), qMakePair(int(steps.size()), int(steps.size())));
    }

    void rowsOfTheLists() {
        MultiListOptions options;
        options.text = "MALTA";
        const MultiListResult r = SearchAllPriceLists(FillListChoices(lists_), true, options, true);
        // Row numbers run on across the lists, while the article codes below start again in each
        // one, so a code identifies an article only together with its list.
        QCOMPARE(Column(r, MlNumber), (QStringList{"1", "2", "3", "4", "5"}));
        QCOMPARE(Column(r, MlList), (QStringList{"Alfa", "Alfa", "Beta Lavori", "Beta Lavori", "Gamma"}));
        QCOMPARE(Column(r, MlCode), (QStringList{"1", "3", "1", "3", "2"}));
        // Each price by the rounding of its own list.
        QCOMPARE(Column(r, MlPrice1), (QStringList{"1,00", "1,00", "1,000", "1,000", "1,00"}));
        QCOMPARE(Column(r, MlPrice2), (QStringList{"", "", "", "", ""}));
        // The blank at the end is the one that closes a description paragraph.
        QCOMPARE(Column(r, MlDescription).first(), "Malta cementizia ");
        QCOMPARE(Column(r, MlUnit).first(), "m");
        // The first row of each new list stands out, the next row of the same list not.
        QList<bool> starts;
        // Row 0 opens Alfa but does not count as a new list; rows 2 and 4, where the name changes
        // from the row above, do.
        for (int row = 0; row < 5; ++row) starts << StartsNewList(r, row);
        QCOMPARE(starts, (QList<bool>{false, false, true, false, true}));
        // Slot 1 holds the last list searched; the text joined the history.
        QCOMPARE(PriceListFile[1], lists_ + "Gamma");
        QVERIFY(SearchHistory.contains("MALTA"));
    }

    void wordsAndFields_data() {
        QTest::addColumn<int>("field");
        QTest::addColumn<int>("match");
        QTest::addColumn<int>("words");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("codes");
        // Both words must be present: five articles have "malta", but GA.2 alone has "calce" as
        // well.
        QTest::newRow("and") << int(SearchField::Description) << int(MatchMode::Contains) << int(WordMode::And)
                             << "malta calce" << QStringList{"GA.2"};
        // One word is enough here: BE.2 begins with the first, GA.1 with the second.
        QTest::newRow("or") << int(SearchField::Description) << int(MatchMode::BeginsWith) << int(WordMode::Or)
                            << "scavo pittura" << QStringList{"BE.2", "GA.1"};
        // The lower-case "be." finds "BE.1", so codes are compared without regard to case, as
        // descriptions are.
        QTest::newRow("code begins") << int(SearchField::AlphaCode) << int(MatchMode::BeginsWith)
                                     << int(WordMode::Phrase) << "be." << QStringList{"BE.1", "BE.2", "BE.3"};
        QTest::newRow("numeric code equal") << int(SearchField::NumericCode) << int(MatchMode::Equals)
                                            << int(WordMode::And) << "2" << QStringList{"AL.2", "BE.2", "GA.2"};
        // No special text here: "#@#" is looked for as it stands.
        QTest::newRow("no special text") << int(SearchField::Description) << int(MatchMode::BeginsWith)
                                         << int(WordMode::Phrase) << "#@#" << QStringList{};
    }
    void wordsAndFields() {
        QFETCH(int, field);
        QFETCH(int, match);
        QFETCH(int, words);
        QFETCH(QString, text);
        QFETCH(QStringList, codes);
        // The enums travel through the table as int and are turned back here. The members of
        // MultiListOptions begin with match and then field, the reverse of the table columns, so
        // the two must not be swapped.
        MultiListOptions options{MatchMode(match), SearchField(field), WordMode(words), text};
        const MultiListResult r = SearchAllPriceLists(FillListChoices(lists_), true, options, false);
        QCOMPARE(Column(r, MlAlphaCode), codes);
    }

    void emptyFolder() {
        QDir(folder_->path()).mkdir("Vuota");
        const std::vector<PriceListChoice> choices = FillListChoices(folder_->path("Vuota"));
        QVERIFY(choices.empty());
        MultiListOptions options;
        options.text = "malta";
        // Asking for all lists when there are none is valid and gives the same label as a search
        // with nothing ticked.
        const MultiListResult r = SearchAllPriceLists(choices, true, options, true);
        QVERIFY(r.rows.empty());
        QCOMPARE(FoundLabelText(r), "Nessun art. trovato su 0");
    }
};

QUIB_TEST_GUILESS_MAIN(TestMultiListSearch)
#include "tst_multi_list_search.moc"
