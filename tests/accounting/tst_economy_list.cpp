// The time-and-materials list file, its fields' defaults and the saved lists of a book: golden
// bytes from tests/data/golden_economy_list.py written and read back, the readings that stop
// short or meet damage, and the chooser's rows and deletions over a folder of several books.
#include "accounting/accounting_state.h"
#include "accounting/economy_list.h"
#include "accounting/economy_list_browser.h"
#include "accounting/work_order.h"
#include "accounting/works_data.h"
#include "accounting/works_data_file.h"
#include "core/dates.h"
#include "core/documents.h"
#include "core/last_session.h"
#include "core/line_file.h"
#include "core/paths.h"
#include "core/safe_save.h"
#include "core/settings.h"
#include "core/text.h"
#include "economy_build_fixture.h"
#include "support/file_bytes.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QFileInfo>
#include <QTest>

#include <memory>

using namespace quib;
using namespace quib::test;

namespace {

const QString kMarker = QString::fromLatin1(EconomyListMarker);

QStringList GoldenDay1() {
    QStringList day{"VersioneBuonoLav60", "1", "7", "1", "7", "", "8"};
    for (int i = 0; i < 10; ++i) day << "0";
    day << "##FineListaBuoLav##" << "CLS01" << "Calcestruzzo  classe C25/30" << "m3" << "2,5" << "120,00"
        << "300,00" << "101" << "0" << "##FineListaBuoLav##" << "  Scavo a mano " << "##FineListaBuoLav##";
    return day;
}

QStringList GoldenDay2() {
    QStringList day{"VersioneBuonoLav60", "", "7", "", "7", "", "8"};
    for (int i = 0; i < 10; ++i) day << "0";
    day << "##FineListaBuoLav##" << QStringLiteral("Getto del solaio è più lungo") << "##FineListaBuoLav##";
    return day;
}

const QStringList kGoldenNotes{"Consegna materiali il 20", "#FineListaListQu##", QStringLiteral("Verificare le quantità")};

// The list and the program's values the golden file holds (second half of March 2024).
void SetGoldenList() {
    EconomyListMonth = 3;
    EconomyListYear = 2024;
    EconomyListFirstHalf = false;
    TimeMaterialsTotal = QStringLiteral("1.234,50");
    EconomyListInHand = EconomyList();
    EconomyListInHand.EconomyDayOrders[0] = GoldenDay1();
    EconomyListInHand.EconomyDayOrders[1] = GoldenDay2();
    EconomyListInHand.Notes = {"Consegna materiali il 20", "  ##FineListaListQu## ", QStringLiteral("Verificare le quantità")};
    EconomyListInHand.SectionTotals = {"488,00", "219,60", "", "526,90"};
    PriceColumn = 1;
    WorkOrderOrdinaryFrom = 7.5;
    WorkOrderOrdinaryTo = 17;
    WorkOrderDataTexts = {};
    WorkOrderDataTexts[0] = {"OP1", "OP1S", "OP1F"};
    WorkOrderDataTexts[1] = {"OP2", "", ""};
    const QStringList captions{"Ente", "Ufficio", "Ditta", "Lavoro in Economia - Lista N.", "[...]", "Cantiere"};
    const QStringList values{"Comune di Roma", "Ufficio Tecnico", "Rossi Costruzioni S.r.l.", "3", "", "Via Roma"};
    for (int i = 0; i < 6; ++i) {
        EconomyFieldCaptions[std::size_t(i)] = captions[i];
        EconomyFieldValues[std::size_t(i)] = values[i];
    }
    WorkOrderLunchFrom = 12.5;
    WorkOrderLunchTo = 13.5;
    TimeListNetOfOvertime = false;
    TimeListShowStaffNames = true;
}

// Days 1 and 2, fourteen empty days, the six zeros and the notes "nota".
QStringList ListBody(const QStringList& day1, const QStringList& day2) {
    QStringList lines = day1;
    lines << kMarker << day2 << kMarker;
    for (int i = 0; i < 14; ++i) lines << kMarker;
    for (int i = 0; i < 6; ++i) lines << QStringLiteral("0");
    lines << kMarker << QStringLiteral("nota") << kMarker;
    return lines;
}

// The settings after the notes with a price column and a lunch start.
QStringList ListSettings(const QString& priceColumn, const QString& lunchFrom) {
    QStringList lines{priceColumn, "8", "18"};
    for (int i = 0; i < 18 + 12; ++i) lines << QString();
    lines << lunchFrom << "13" << "1" << "0";
    for (int i = 0; i < 30; ++i) lines << QStringLiteral("0");
    lines << kMarker;
    return lines;
}

void WriteList(const QString& path, const QStringList& lines) { QVERIFY(WriteFileBytes(path, JoinLines(lines))); }

}  // namespace

class TestEconomyList : public QObject {
    Q_OBJECT

    std::unique_ptr<TempProgramFolder> folder_;
    std::unique_ptr<ScriptedDialogs> dialogs_;

private slots:
    void init() {
        ResetProgramState();
        folder_ = std::make_unique<TempProgramFolder>();
        dialogs_ = std::make_unique<ScriptedDialogs>();
        BookFile = folder_->path(QStringLiteral("Lavori"));
    }
    void cleanup() {
        SafeSaveFaultHook = nullptr;
        dialogs_.reset();
        folder_.reset();
    }

    // Another copy of the program saved the list after this one read it: the save asks, and
    // "No" leaves the file as the other saved it.
    void saveOverAListAnotherCopyChanged() {
        SetGoldenList();
        QVERIFY(SaveEconomyList());
        QVERIFY(LoadEconomyList(true));
        const QString file = GetEconomyListPath();
        const QByteArray others = ReadFileBytes(file).replace("1.234,50", "2.468,00");
        QVERIFY(WriteFileBytes(file, others));
        dialogs_->answers << AnswerNo;
        QVERIFY(!SaveEconomyList());
        QCOMPARE(dialogs_->messages(),
                 QStringList{QStringLiteral("La lista «%1» è stata modificata da un altro programma dopo "
                                            "l'apertura. Sovrascriverla?")
                                 .arg(QFileInfo(file).fileName())});
        QCOMPARE(ReadFileBytes(file), others);
    }

    void pathOfTheSecondHalfOfMarch() {
        EconomyListMonth = 3;
        EconomyListYear = 2024;
        EconomyListFirstHalf = false;
        QCOMPARE(GetEconomyListPath(), BookFile + QStringLiteral("0032024.L6e"));
        EconomyListFirstHalf = true;
        QCOMPARE(GetEconomyListPath(), BookFile + QStringLiteral("1032024.L6e"));
    }

    // Written byte for byte as the script writes it, read back into the same list and values,
    // written again unchanged; the second save keeps the first in ".old".
    void goldenWrittenAndReadBack() {
        SetGoldenList();
        const QByteArray golden = ReadFileBytes(FixturePath(QStringLiteral("golden_economy_list.L6e")));
        QVERIFY(SaveEconomyList());
        QCOMPARE(ReadFileBytes(GetEconomyListPath()), golden);
        QVERIFY(dialogs_->messages().isEmpty());

        ResetProgramState();
        BookFile = folder_->path(QStringLiteral("Lavori"));
        EconomyListMonth = 3;
        EconomyListYear = 2024;
        EconomyListFirstHalf = false;
        QVERIFY(LoadEconomyList(true));
        QVERIFY2(dialogs_->messages().isEmpty(), qPrintable(dialogs_->messages().join('\n')));
        QCOMPARE(EconomyListInHand.EconomyDayOrders[0], GoldenDay1());
        QCOMPARE(EconomyListInHand.EconomyDayOrders[1], GoldenDay2());
        QVERIFY(EconomyListInHand.EconomyDayOrders[2].isEmpty());  // day 3: its marker alone
        QCOMPARE(EconomyListInHand.Notes, kGoldenNotes);
        QCOMPARE(EconomyListInHand.SectionTotals, (std::array<QString, 4>{"488,00", "219,60", "", "526,90"}));
        QCOMPARE(TimeMaterialsTotal, QStringLiteral("1.234,50"));
        QCOMPARE(TimeMaterialsFrom, QStringLiteral("16/03/2024"));
        QCOMPARE(TimeMaterialsTo, QStringLiteral("31/03/2024"));
        // The sections after the notes are in place.
        QCOMPARE(PriceColumn, 1);
        QCOMPARE(WorkOrderOrdinaryFrom, 7.5);
        QCOMPARE(WorkOrderOrdinaryTo, 17.0);
        QCOMPARE(WorkOrderDataTexts[0][2], QStringLiteral("OP1F"));
        QCOMPARE(WorkOrderDataTexts[1][0], QStringLiteral("OP2"));
        QCOMPARE(EconomyFieldCaptions[5], QStringLiteral("Cantiere"));
        QCOMPARE(EconomyFieldValues[2], QStringLiteral("Rossi Costruzioni S.r.l."));
        QCOMPARE(EconomyFieldCaptions[4], QStringLiteral("[...]"));
        QCOMPARE(WorkOrderLunchFrom, 12.5);
        QCOMPARE(WorkOrderLunchTo, 13.5);
        QVERIFY(!TimeListNetOfOvertime);
        QVERIFY(TimeListShowStaffNames);

        const QString path = GetEconomyListPath();
        QVERIFY(SaveEconomyList());
        QCOMPARE(ReadFileBytes(path), golden);

        // Header only (the book's entry): the totals texts, nothing of the days or settings.
        const EconomyList before = EconomyListInHand;
        EconomyListInHand = EconomyList();
        PriceColumn = 0;
        TimeMaterialsTotal.clear();
        QVERIFY(LoadEconomyList(false));
        QCOMPARE(TimeMaterialsTotal, QStringLiteral("1.234,50"));
        QCOMPARE(TimeMaterialsTo, QStringLiteral("31/03/2024"));
        QVERIFY(EconomyListInHand.EconomyDayOrders[0].isEmpty());
        QCOMPARE(PriceColumn, 0);
        EconomyListInHand = before;
        PriceColumn = 1;
        EconomyListInHand.Notes = {"Seconda versione"};
        QVERIFY(SaveEconomyList());
        QCOMPARE(ReadFileBytes(BackupName(path)), golden);
    }

    // Readings that stop short or meet damage: what is read, what stays as it was.
    void readings_data() {
        QTest::addColumn<QStringList>("lines");  // {"<missing>"}: no file
        QTest::addColumn<bool>("found");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QStringList>("day1");
        QTest::addColumn<QStringList>("day2");
        QTest::addColumn<QStringList>("notes");
        QTest::addColumn<int>("priceColumn");
        QTest::addColumn<double>("lunchFrom");
        QTest::addColumn<bool>("badNumber");

        // The version line missing: its days start on the second line, the totals stay empty.
        QTest::newRow("foreign first line")
            << (QStringList{"Lista vecchia"} + ListBody({"a", " b"}, {"c"}) + ListSettings("2", "11,5")) << true
            << QString() << QStringList{"a", " b"} << QStringList{"c"} << QStringList{"nota"} << 2 << 11.5 << false;
        // The days and notes as they were; the captions still take their defaults.
        QTest::newRow("missing file") << QStringList{"<missing>"} << false << QString() << QStringList{"prima"}
                                      << QStringList() << QStringList{"mia"} << 0 << 12.0 << false;
        // Out of range: a bad number, the value in force kept.
        QTest::newRow("price column 7") << (QStringList{"x"} + ListBody({"a"}, {}) + ListSettings("7", "12,5")) << true
                                        << QString() << QStringList{"a"} << QStringList() << QStringList{"nota"} << 0
                                        << 12.5 << true;
        QTest::newRow("lunch at 25") << (QStringList{"x"} + ListBody({}, {}) + ListSettings("2", "25")) << true
                                     << QString() << QStringList() << QStringList() << QStringList{"nota"} << 2 << 12.0
                                     << true;
    }
    void readings() {
        QFETCH(QStringList, lines);
        EconomyListMonth = 5;
        EconomyListYear = 2024;
        EconomyListFirstHalf = true;
        EconomyListInHand.EconomyDayOrders[0] = {"prima"};
        EconomyListInHand.Notes = {"mia"};
        TimeMaterialsTotal = QStringLiteral("9,99");
        if (lines != QStringList{"<missing>"}) WriteList(GetEconomyListPath(), lines);
        QTEST(LoadEconomyList(true), "found");
        QTEST(TimeMaterialsTotal, "total");
        QTEST(EconomyListInHand.EconomyDayOrders[0], "day1");
        QTEST(EconomyListInHand.EconomyDayOrders[1], "day2");
        QTEST(EconomyListInHand.Notes, "notes");
        QTEST(PriceColumn, "priceColumn");
        QTEST(WorkOrderLunchFrom, "lunchFrom");
        QFETCH(bool, badNumber);
        QCOMPARE(dialogs_->messages().size(), badNumber ? 1 : 0);
        if (badNumber) QVERIFY(dialogs_->messages().first().contains(QStringLiteral("Dati numerici errati")));
        // The captions take their defaults in every case.
        QVERIFY(!EconomyFieldCaptions[0].isEmpty());
    }

    // A list cut short anywhere is refused as a whole: named with the line it ends at (and its
    // backup), the program's settings, the list in hand and the file as they were, and the
    // last-use file written and read again (a restart) keeps the hours in force.
    void damagedListRefused_data() {
        // Saved with settings other than those in force: read, they would show.
        AddDamagedListRows({0, 8, 17, 12.5, 13.5, QStringLiteral("OP1"), false, true});
    }
    void damagedListRefused() {
        QFETCH(QStringList, lines);
        QFETCH(int, endsAt);
        const ListSettingsInForce inForce;
        inForce.set();
        SetLastSessionDefaults();
        inForce.set();
        EconomyListMonth = 8;
        EconomyListYear = 2024;
        EconomyListFirstHalf = true;
        EconomyList inHand;
        inHand.EconomyDayOrders[2] = {"in mano"};
        inHand.Notes = {"mia"};
        EconomyListInHand = inHand;
        TimeMaterialsTotal = QStringLiteral("9,99");
        EconomyFieldCaptions[0] = QStringLiteral("Mio ente");
        const QString path = GetEconomyListPath();
        const QByteArray bytes = JoinLines(lines);
        WriteList(path, lines);
        for (bool full : {true, false}) {
            dialogs_->clear();
            bool refused = false;
            QVERIFY(!LoadEconomyList(full, &refused));
            QVERIFY(refused);
            QCOMPARE(dialogs_->messages(), QStringList{ErrorText(DamagedListMessage(path, endsAt))});
        }
        QVERIFY(inForce.inForce());
        QCOMPARE(EconomyListInHand, inHand);
        QCOMPARE(TimeMaterialsTotal, QStringLiteral("9,99"));
        QCOMPARE(EconomyFieldCaptions[0], QStringLiteral("Mio ente"));
        QCOMPARE(ReadFileBytes(path), bytes);
        QVERIFY(!EconomyListFileUsable(8, 2024, true));

        // With a backup, the message names it.
        QVERIFY(WriteFileBytes(BackupName(path), QByteArray("x\r\n")));
        dialogs_->clear();
        QVERIFY(!EconomyListFileUsable(8, 2024, true));
        QCOMPARE(dialogs_->messages(), QStringList{ErrorText(DamagedListMessage(path, endsAt, BackupName(path)))});

        // A restart: what was in force is what the last-use file keeps.
        QVERIFY(SaveLastSession());
        SetLastSessionDefaults();
        WorkOrderOrdinaryFrom = WorkOrderOrdinaryTo = WorkOrderLunchFrom = WorkOrderLunchTo = 0;
        LoadLastSession();
        QCOMPARE(WorkOrderOrdinaryFrom, 7.0);
        QCOMPARE(WorkOrderOrdinaryTo, 22.0);
        QCOMPARE(WorkOrderLunchFrom, 12.0);
        QCOMPARE(WorkOrderLunchTo, 13.0);
    }

    // A second half of February: sixteen day sections all the same, the last indexes without
    // a day.
    void secondHalfOfFebruary() {
        EconomyListMonth = 2;
        EconomyListYear = 2023;
        EconomyListFirstHalf = false;
        QCOMPARE(EconomyDaysInHalf(), 13);
        QCOMPARE(EconomyDayNumber(13), 28);
        QCOMPARE(EconomyDayNumber(14), 0);
        EconomyListInHand.EconomyDayOrders[12] = {"ultimo"};
        QVERIFY(SaveEconomyList());
        const QStringList lines = SplitLines(ReadFileBytes(GetEconomyListPath()));
        QCOMPARE(lines.count(kMarker), 1 + 16 + 1 + 1 + 1);
        QCOMPARE(lines.at(2), QStringLiteral("16/02/2023"));
        QCOMPARE(lines.at(3), QStringLiteral("28/02/2023"));
        EconomyListInHand = EconomyList();
        QVERIFY(LoadEconomyList(true));
        QCOMPARE(EconomyListInHand.EconomyDayOrders[12], QStringList{"ultimo"});
        for (int i = 13; i < 16; ++i) QVERIFY(EconomyListInHand.EconomyDayOrders[std::size_t(i)].isEmpty());
    }

    // Nothing is saved without a book, nor over a file that could not be replaced: the list is
    // named and the old file stays whole.
    void saveFailuresAreTold() {
        EconomyListMonth = 3;
        EconomyListYear = 2024;
        EconomyListFirstHalf = false;
        const QString path = GetEconomyListPath();
        EconomyListInHand.Notes = {"prima"};
        QVERIFY(SaveEconomyList());
        const QByteArray first = ReadFileBytes(path);
        EconomyListInHand.Notes = {"seconda"};
        SafeSaveFaultHook = [](const QString&) { return false; };
        QVERIFY(!SaveEconomyList());
        SafeSaveFaultHook = nullptr;
        QCOMPARE(ReadFileBytes(path), first);
        QCOMPARE(dialogs_->messages().size(), 1);
        QVERIFY(dialogs_->messages().first().contains(path));

        dialogs_->clear();
        BookFile.clear();
        QVERIFY(!SaveEconomyList());
        QCOMPARE(dialogs_->messages(),
                 QStringList{ErrorText(QStringLiteral("Nessun Libretto delle Misure aperto: impossibile salvare la "
                                                      "Seconda lista relativa alla  quindicina del mese di Marzo del 2024."))});
    }

    void fieldDefaults_data() {
        QTest::addColumn<QStringList>("defaultCaptions");
        QTest::addColumn<QStringList>("defaultValues");
        QTest::addColumn<QStringList>("values");  // the fields before
        QTest::addColumn<bool>("withValues");
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<QStringList>("expected");
        const QStringList none(6, QString());
        const QStringList fallback{"Ente", "Ufficio", "Ditta", "Lavoro in Economia - Lista N.", "[...]", "[...]"};
        QTest::newRow("fallbacks, header lines, Nome Impresa")
            << none << none << none << false << fallback
            << QStringList{"Regione Lazio", "Genio Civile", "Impresa Bianchi", "", "", ""};
        QTest::newRow("defaults first")
            << QStringList{"Committente", "", "", "", "Zona", ""} << QStringList{"ATER", "", "", "12", "", ""} << none
            << false << QStringList{"Committente", "Ufficio", "Ditta", "Lavoro in Economia - Lista N.", "Zona", "[...]"}
            << QStringList{"ATER", "Genio Civile", "Impresa Bianchi", "12", "", ""};
        // A value among the first three: the others are filled only when asked.
        QTest::newRow("value kept, not asked")
            << none << QStringList{"", "", "", "12", "", ""} << QStringList{"", "", "Mia", "", "", ""} << false << fallback
            << QStringList{"", "", "Mia", "", "", ""};
        QTest::newRow("value kept, asked")
            << none << QStringList{"", "", "", "12", "", ""} << QStringList{"", "", "Mia", "", "", ""} << true << fallback
            << QStringList{"Regione Lazio", "Genio Civile", "Mia", "12", "", ""};
    }
    void fieldDefaults() {
        QFETCH(QStringList, defaultCaptions);
        QFETCH(QStringList, defaultValues);
        QFETCH(QStringList, values);
        QFETCH(bool, withValues);
        QFETCH(QStringList, captions);
        QFETCH(QStringList, expected);
        Settings.UserHeaderLines[0] = QStringLiteral("Regione Lazio");
        Settings.UserHeaderLines[1] = QStringLiteral("Genio Civile");
        WorksPage.value(u"11") = QStringLiteral("Impresa Bianchi");
        QVERIFY(SaveWorksData());
        ResetWorksData();
        for (int i = 0; i < 6; ++i) {
            CustomFieldLabels[std::size_t(i)] = defaultCaptions[i];
            CustomFieldTexts[std::size_t(i)] = defaultValues[i];
            EconomyFieldCaptions[std::size_t(i)].clear();
            EconomyFieldValues[std::size_t(i)] = values[i];
        }
        ApplyEconomyFieldDefaults(withValues);
        QStringList gotCaptions, gotValues;
        for (int i = 0; i < 6; ++i) {
            gotCaptions << EconomyFieldCaptions[std::size_t(i)];
            gotValues << EconomyFieldValues[std::size_t(i)];
        }
        QCOMPARE(gotCaptions, captions);
        QCOMPARE(gotValues, expected);
    }

    // Inputs the fuzz target found: a labour code of "##FineLista", a control byte and
    // "ListQu##" opens; saved, it is the closing line escaped, so the list opens again, and
    // from then on it is read and written unchanged (the target's own check, done here).
    void fuzzedListsSaveAndOpenAgain_data() {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<bool>("selector");  // a fuzz input: its first byte picks the half month
        QTest::addColumn<QString>("firstCode");
        QTest::newRow("code cleans to marker") << "economy_list-code-cleans-to-marker.L6e" << false
                                               << "#FineListaListQu##";
        QTest::newRow("fuzz input, code") << "fuzz_economy_list-code-cleans-to-marker.bin" << true << "#FineListaListQu##";
        QTest::newRow("fuzz input, foreign first line") << "fuzz_economy_list-crash-ad916f51.bin" << true << "";
    }
    void fuzzedListsSaveAndOpenAgain() {
        QFETCH(QString, fixture);
        QFETCH(bool, selector);
        QByteArray bytes = ReadFileBytes(FixturePath(QStringLiteral("fuzzed/") + fixture));
        QVERIFY(!bytes.isEmpty());
        const bool february = selector && (bytes.at(0) & 1) != 0;
        if (selector) bytes.remove(0, 1);
        EconomyListMonth = february ? 2 : 3;
        EconomyListYear = february ? 2023 : 2024;
        EconomyListFirstHalf = !february;
        const QString path = GetEconomyListPath();
        QVERIFY(WriteFileBytes(path, bytes));
        bool refused = true;
        QVERIFY(LoadEconomyList(true, &refused));
        QVERIFY(!refused);
        QVERIFY(SaveEconomyList());
        const QByteArray saved = ReadFileBytes(path);
        QCOMPARE(ReadFileBytes(BackupName(path)), bytes);
        // Opened again: not refused, nothing said (what the input held was said at its
        // opening), and saved again the same bytes.
        dialogs_->clear();
        const EconomyList first = EconomyListInHand;
        EconomyListInHand = EconomyList();
        QVERIFY(LoadEconomyList(true, &refused));
        QVERIFY(!refused);
        QVERIFY2(dialogs_->messages().isEmpty(), qPrintable(dialogs_->messages().join('\n')));
        QCOMPARE(EconomyListInHand.EconomyDayOrders, first.EconomyDayOrders);
        QFETCH(QString, firstCode);
        if (!firstCode.isEmpty()) QCOMPARE(WorkOrderDataTexts[0][0], firstCode);
        QVERIFY(SaveEconomyList());
        QCOMPARE(ReadFileBytes(path), saved);
    }

    // Every text of the settings is a marker line (as typed, or once cleaned of a control byte
    // and blanks): each is written with its first "#" dropped, the list opens again with those
    // texts, and a second save writes the same bytes. An order whose field texts and labour
    // codes are the closing line takes the same road into the list and out of it.
    void markerSettingsTextsReadBack() {
        EconomyListMonth = 6;
        EconomyListYear = 2024;
        EconomyListFirstHalf = true;
        const QString closing = kMarker;
        const QString orderMark = QString::fromLatin1(WorkOrderMarker);
        const QString dirty = QStringLiteral("  ##FineLista") + QChar(1) + QStringLiteral("ListQu##\t");
        // As typed, then as the file must give it back (worked by hand).
        const QStringList typed{closing, dirty, orderMark};
        const QStringList back{"#FineListaListQu##", "#FineListaListQu##", "#FineListaBuoLav##"};
        for (int k = 0; k < 6; ++k)
            for (int t = 0; t < 3; ++t) WorkOrderDataTexts[std::size_t(k)][std::size_t(t)] = typed[(k + t) % 3];
        for (int i = 0; i < 6; ++i) {
            EconomyFieldCaptions[std::size_t(i)] = typed[i % 3];
            EconomyFieldValues[std::size_t(i)] = typed[(i + 1) % 3];
        }
        // The order of day 1: its field texts the closing line; its labour codes become the
        // defaults when it is confirmed.
        WorkOrder order;
        order.FieldCaptions = {closing, dirty};
        order.FieldValues = {closing, closing};
        const auto defaults = WorkOrderDataTexts;
        WorkOrderDataTexts = {};
        for (int t = 0; t < 3; ++t)
            for (int k = 1; k <= LabourCategories; ++k) {
                order.Labour[std::size_t(t)].setCell(k, LabourAlphaCodeColumn, closing);
                order.Labour[std::size_t(t)].setCell(k, LabourCodeColumn, dirty);
            }
        AdoptLabourDefaults(order);
        for (const auto& category : WorkOrderDataTexts)
            for (const QString& code : category) QCOMPARE(code, TrimBlanks(dirty));
        EconomyListInHand.EconomyDayOrders[0] = WorkOrderText(order);
        QVERIFY(SaveEconomyList());
        const QString path = GetEconomyListPath();
        QVERIFY(LoadEconomyList(true));
        QVERIFY2(dialogs_->messages().isEmpty(), qPrintable(dialogs_->messages().join('\n')));
        for (const auto& category : WorkOrderDataTexts)
            for (const QString& code : category) QCOMPARE(code, back[0]);
        WorkOrder read;
        LoadWorkOrder(read, EconomyListInHand.EconomyDayOrders[0], false);
        QCOMPARE(read.FieldCaptions[0], back[0]);
        QCOMPARE(read.FieldValues[1], back[0]);
        QCOMPARE(read.Labour[HolidayLabour].cell(6, LabourAlphaCodeColumn), back[0]);
        QCOMPARE(read.Labour[HolidayLabour].cell(6, LabourCodeColumn), TrimBlanks(dirty));

        // The list's own settings texts.
        WorkOrderDataTexts = defaults;
        for (int i = 0; i < 6; ++i) {
            EconomyFieldCaptions[std::size_t(i)] = typed[i % 3];
            EconomyFieldValues[std::size_t(i)] = typed[(i + 1) % 3];
        }
        QVERIFY(SaveEconomyList());
        const QByteArray saved = ReadFileBytes(path);
        EconomyListInHand = EconomyList();
        WorkOrderDataTexts = {};
        bool refused = true;
        QVERIFY(LoadEconomyList(true, &refused));
        QVERIFY(!refused);
        QVERIFY2(dialogs_->messages().isEmpty(), qPrintable(dialogs_->messages().join('\n')));
        for (int k = 0; k < 6; ++k)
            for (int t = 0; t < 3; ++t)
                QCOMPARE(WorkOrderDataTexts[std::size_t(k)][std::size_t(t)], back[(k + t) % 3]);
        for (int i = 0; i < 6; ++i) {
            QCOMPARE(EconomyFieldCaptions[std::size_t(i)], back[i % 3]);
            QCOMPARE(EconomyFieldValues[std::size_t(i)], back[(i + 1) % 3]);
        }
        QVERIFY(SaveEconomyList());
        QCOMPARE(ReadFileBytes(path), saved);
    }

    // The lists of "Lavori" beside those of "Lavori2" and a stray name: only the book's, a
    // month's second half before its first; one deleted, then the rest of the book's.
    void browserOverSeveralBooks() {
        for (const char* name : {"Lavori1012025.L6e", "Lavori1052024.L6e", "Lavori0052024.L6e", "Lavori21052024.L6e",
                                 "Lavori_vecchia.L6e", "Lavori1132024.L6e"})
            QVERIFY(WriteFileBytes(folder_->path(QString::fromLatin1(name)), QByteArray("x\r\n")));
        std::vector<EconomyListFileRow> rows = EconomyListFileRows(BookFile);
        QCOMPARE(int(rows.size()), 3);
        TextGrid grid;
        FillEconomyBrowserGrid(grid, rows);
        QCOMPARE(grid.rowCount(), 11);
        auto cells = [&grid](int r) {
            QStringList out;
            for (int c = 0; c < BrowserColumnCount; ++c) out << grid.cell(r, c);
            return out;
        };
        QCOMPARE(cells(0), (QStringList{"N.", QStringLiteral("Contabilità"), " Giorni", "Mese", "Anno", "Q.na", "Mese", "File", ""}));
        QCOMPARE(cells(1), (QStringList{"1", "Lavori", "16 - 31", "Maggio", "2024", "S", "05", "Lavori0052024.L6e", "2024050"}));
        QCOMPARE(cells(2), (QStringList{"2", "Lavori", "  1 - 15", "Maggio", "2024", "P", "05", "Lavori1052024.L6e", "2024051"}));
        QCOMPARE(cells(3), (QStringList{"3", "Lavori", "  1 - 15", "Gennaio", "2025", "P", "01", "Lavori1012025.L6e", "2025011"}));
        QCOMPARE(cells(4).mid(1), QStringList(8, QString()));
        QCOMPARE(EconomyListRowDescription(rows[0]),
                 QStringLiteral("Seconda lista relativa alla  quindicina del mese di Maggio del 2024."));

        // "Cancella": declined, then confirmed.
        dialogs_->answers.enqueue(AnswerNo);
        QVERIFY(!DeleteEconomyListRow(rows[1]));
        QVERIFY(QFileInfo::exists(rows[1].path));
        dialogs_->answers.enqueue(AnswerYes);
        QVERIFY(DeleteEconomyListRow(rows[1]));
        QVERIFY(!QFileInfo::exists(rows[1].path));
        QCOMPARE(dialogs_->messages().last(),
                 QStringLiteral("Prima lista relativa alla  quindicina del mese di Maggio del 2024. Cancellata"));

        // "Canc. Tutte": the book's lists go, "Lavori2"'s and the stray files stay.
        rows = EconomyListFileRows(BookFile);
        QCOMPARE(int(rows.size()), 2);
        dialogs_->clear();
        dialogs_->answers.enqueue(AnswerYes);
        QCOMPARE(DeleteAllEconomyLists(rows), 2);
        QCOMPARE(dialogs_->messages(),
                 (QStringList{QStringLiteral("Confermi la cancellazione di tutte le liste in economia visualizzate in tabella"),
                              QStringLiteral("Tutte le liste in economia sono state cancellate")}));
        QVERIFY(EconomyListFileRows(BookFile).empty());
        for (const char* name : {"Lavori21052024.L6e", "Lavori_vecchia.L6e", "Lavori1132024.L6e"})
            QVERIFY(QFileInfo::exists(folder_->path(QString::fromLatin1(name))));
        QCOMPARE(int(EconomyListFileRows(folder_->path(QStringLiteral("Lavori2"))).size()), 1);
        dialogs_->clear();
        dialogs_->answers.enqueue(AnswerYes);
        QCOMPARE(DeleteAllEconomyLists(rows), 0);
        QCOMPARE(dialogs_->messages().last(), QStringLiteral("Nessuna lista è stata trovata"));
    }

    // The first call of a run proposes today's month and half; later calls keep the last choice.
    void firstCallProposesToday() {
        QCOMPARE(BrowserYear, 0);
        ProposeTodayInBrowser();
        const DateParts today = TodayDMY();
        QCOMPARE(BrowserMonth, today.month);
        QCOMPARE(BrowserYear, today.year);
        QCOMPARE(BrowserFirstHalf, today.day <= 15);
        BrowserMonth = 5;
        BrowserYear = 2024;
        BrowserFirstHalf = false;
        ProposeTodayInBrowser();
        QCOMPARE(BrowserMonth, 5);
        QCOMPARE(BrowserYear, 2024);
        QVERIFY(!BrowserFirstHalf);
    }
};

QUIB_TEST_GUILESS_MAIN(TestEconomyList)
#include "tst_economy_list.moc"
