/*
 * Runs bulk code changes and bulk deletions over a small example site and checks what they leave
 * on disk. A test copies the example's files into a temporary folder, sets up scripted answers for
 * the dialogs, runs the request, then compares the resulting files, result line and messages with
 * stored fixtures or with bytes read beforehand. Amounts are checked by loading the year's
 * balances back into program-wide month arrays and summing them, so a load must come before the
 * sums. The later tests damage a sheet or the balances first, to pin down which files must then
 * stay as they were.
 */
#include "core/dates.h"
#include "core/line_file.h"
#include "costbook/cost_bulk_change.h"
#include "costbook/cost_files.h"
#include "costbook/cost_state.h"
#include "costbook/monthly_balances.h"
#include "support/file_bytes.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTest>

using namespace quib;
using namespace quib::test;

namespace {

// The month is the first character after the dot and the year the last two: .B24 is November 2024,
// .C24 December 2024 and .125 January 2025. .S24 and .S25 hold the balances of a year.
const char* const kPonteFiles[] = {".B24", ".C24", ".125", ".S24", ".S25", ".csc", ".cdc"};

// The worked example's site "Ponte" as the golden script writes it, in the folder.
QString CopyBulkPonte(const TempProgramFolder& folder) {
    // The site is a path without extension, so a file of the site is reached as site + ext. An
    // empty return means that a copy could not be written.
    const QString site = folder.path("Ponte");
    for (const char* ext : kPonteFiles)
        if (!WriteFileBytes(site + ext, ReadFileBytes(FixturePath(QString("golden_costbook_Ponte") + ext)))) return {};
    return site;
}

// Expects day/month/year: "15/12/2024" gives 15, 12, 2024. Nothing is validated, and text with
// fewer than three parts would index past the end of the list.
DateParts BulkDate(const QString& text) {
    const QStringList p = text.split(QLatin1Char('/'));
    return DateParts{p[0].toInt(), p[1].toInt(), p[2].toInt()};
}

// Codes are passed on exactly as typed, so a short form such as "u1" reaches the run unexpanded.
// The deletion flag is not set here; a test that deletes sets it on the returned request.
CostBulkRequest ChangeRequest(const QString& site, const QString& from, const QString& to, const QString& oldCode,
                              const QString& newCode) {
    CostBulkRequest r;
    r.site = site;
    r.from = BulkDate(from);
    r.to = BulkDate(to);
    r.oldCode = oldCode;
    r.newCode = newCode;
    return r;
}

// Rounding to whole cents lets sums of doubles be compared exactly: 816.00 becomes 81600, whatever
// tiny error the additions left.
qint64 Cents(double x) { return qRound64(x * 100); }

}  // namespace

// QtTest runs the private slots as tests. A slot whose name ends in _data supplies the rows for
// the slot of the same name without the suffix, which then runs once per row.
class TestCostBulkChange : public QObject {
    Q_OBJECT

private slots:
    // QtTest calls this before each test function and again before each data row, so month totals
    // loaded by one case can't leak into the next.
    void init() { ResetProgramState(); }

    // U0001 into U0004 across the year end: two registrations, the two sheets equal the
    // script's, November and the balances' values untouched. Then U0003 into E0002 moves
    // December's crane hire from expense to income in the year's balances.
    void changeAcrossTheYearEnd() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        const QString site = CopyBulkPonte(folder);
        QVERIFY(!site.isEmpty());
        // The range starts on 15 December, so November's sheet must come through byte for byte.
        const QByteArray november = ReadFileBytes(site + ".B24");
        const CostBulkRun run = RunCostBulkChange(ChangeRequest(site, "15/12/2024", "10/1/2025", "u1", "U0004"));
        QVERIFY(run.ran);
        QCOMPARE(run.resultLine, QString("Modificate 2 reg."));
        // The short form "u1" was expanded to the full code before matching.
        QCOMPARE(run.oldCode, QString("U0001"));
        QCOMPARE(dialogs.messages(), QStringList());
        QCOMPARE(ReadFileBytes(site + ".C24"), ReadFileBytes(FixturePath("golden_cost_bulk_Ponte.C24")));
        QCOMPARE(ReadFileBytes(site + ".125"), ReadFileBytes(FixturePath("golden_cost_bulk_Ponte.125")));
        QCOMPARE(ReadFileBytes(site + ".B24"), november);
        // Moving an amount from one U code to another leaves it an expense, so both years'
        // balances must equal the fixtures from before the change.
        QCOMPARE(ReadFileBytes(site + ".S24"), ReadFileBytes(FixturePath("golden_costbook_Ponte.S24")));
        QCOMPARE(ReadFileBytes(site + ".S25"), ReadFileBytes(FixturePath("golden_costbook_Ponte.S25")));
        // The backup holds the sheet as it was before the run. Its name joins site and extension
        // without the dot: Ponte.C24 gives PonteC24.old.
        QCOMPARE(ReadFileBytes(folder.path("PonteC24.old")), ReadFileBytes(FixturePath("golden_costbook_Ponte.C24")));

        // Works on the files the first run left, not on a fresh copy.
        const CostBulkRun second = RunCostBulkChange(ChangeRequest(site, "1/12/2024", "31/12/2024", "U0003", "E0002"));
        QCOMPARE(second.resultLine, QString("Modificate 1 reg."));
        // Brings the saved 2024 balances into the month arrays; the sums below read those arrays,
        // not the file.
        LoadSiteFiles(site, 2024, false);
        // November 10 000,00 in, 1 020,00 + 1 230,47 out; December 5 000,00 + 6 x 85,00 in,
        // 32 x 25,50 out.
        QCOMPARE(Cents(SumIncomeMonths(12)), 1551000);
        // 1 020,00 + 1 230,47 + 816,00 = 3 066,47, with the crane hire no longer among the
        // expenses.
        QCOMPARE(Cents(SumExpenseMonths(12)), 306647);
        // The arrays count months from zero, so index 11 is December: 5 000,00 + 510,00 = 5
        // 510,00.
        QCOMPARE(Cents(MonthIncome[11]), 551000);
        QCOMPARE(Cents(MonthExpense[11]), 81600);
    }

    // A year without a balances file: the change writes one for the whole year from its sheets.
    void changeWritesAWholeMissingYear() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        const QString site = CopyBulkPonte(folder);
        // The run below touches December alone, yet the balances it writes must also contain
        // November, so they have to be built from all the year's sheets.
        QVERIFY(QFile::remove(site + ".S24"));
        const CostBulkRun run = RunCostBulkChange(ChangeRequest(site, "1/12/2024", "31/12/2024", "U0001", "U0004"));
        QCOMPARE(run.resultLine, QString("Modificate 1 reg."));
        QCOMPARE(ReadFileBytes(site + ".S24"), ReadFileBytes(FixturePath("golden_costbook_Ponte.S24")));
        QCOMPARE(dialogs.messages(), QStringList());
    }

    // The checks before a run: nothing is written when one stops it.
    void checksBeforeARun_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("oldCode");
        QTest::addColumn<QString>("newCode");
        QTest::addColumn<int>("answer");  // to a question, when one is asked
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("result");  // empty: stopped
        QTest::newRow("al before dal") << "10/1/2025" << "15/12/2024" << "U0001" << "U0004" << 0
                                       << QStringList{"Intervallo errato"} << "";
        QTest::newRow("blank new code") << "1/1/2024" << "31/12/2025" << "U0001" << "" << 0
                                        << QStringList{"Codice errato"} << "";
        QTest::newRow("11 years, No") << "1/1/2014" << "31/12/2025" << "U0001" << "U0004" << int(AnswerNo)
                                      << QStringList{"Confermi elaborazione superiore a 10 anni"} << "";
        // The three registrations are one U0001 in each of November, December and January.
        QTest::newRow("11 years, Si") << "1/1/2014" << "31/12/2025" << "U0001" << "U0004" << int(AnswerYes)
                                      << QStringList{"Confermi elaborazione superiore a 10 anni"}
                                      << "Modificate 3 reg.";
        // The limit fits the difference between the year numbers: 2025 - 2015 = 10 passes without
        // a question, while 2025 - 2014 = 11 asks. No registration has code U0009, so the run
        // completes with nothing found.
        QTest::newRow("10 years asks nothing") << "1/1/2015" << "31/12/2025" << "U0009" << "U0004" << 0
                                               << QStringList() << "Nessuna reg. trovata";
    }
    void checksBeforeARun() {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, oldCode);
        QFETCH(QString, newCode);
        QFETCH(int, answer);
        QFETCH(QStringList, messages);
        QFETCH(QString, result);
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        // The answer must be queued before the run, since the dialog is answered while the run is
        // under way. In rows that ask nothing it stays unused.
        dialogs.answers.enqueue(answer);
        const QString site = CopyBulkPonte(folder);
        const QByteArray december = ReadFileBytes(site + ".C24");
        const CostBulkRun run = RunCostBulkChange(ChangeRequest(site, from, to, oldCode, newCode));
        // A run that finds nothing still counts as run; one stopped by a check or by "No" does
        // not.
        QCOMPARE(run.ran, !result.isEmpty());
        QCOMPARE(run.resultLine, result);
        QStringList shown = dialogs.messages();
        // Comparing the sizes first keeps the indexing in the loop below within range.
        QCOMPARE(shown.size(), messages.size());
        for (int i = 0; i < messages.size(); ++i) QVERIFY2(shown.at(i).contains(messages.at(i)), qPrintable(shown.at(i)));
        // The row answered "Si" is left out because it does change December.
        if (result.isEmpty() || result.startsWith("Nessuna")) QCOMPARE(ReadFileBytes(site + ".C24"), december);
    }

    // Deleting November to January: "No" keeps every byte; "Si" removes the three sheets
    // (their last content kept as backups) and zeroes their months in both years' balances.
    void deletionAsksOnce_data() {
        QTest::addColumn<int>("answer");
        QTest::newRow("No") << int(AnswerNo);
        QTest::newRow("Si") << int(AnswerYes);
    }
    void deletionAsksOnce() {
        QFETCH(int, answer);
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        dialogs.answers.enqueue(answer);
        const QString site = CopyBulkPonte(folder);
        // Contents are saved up front: they serve as the expected files after "No" and as the
        // expected backups after "Si".
        QMap<QString, QByteArray> before;
        for (const char* ext : kPonteFiles) before[ext] = ReadFileBytes(site + ext);
        // Both codes are blank here, which a change refuses but a deletion accepts.
        CostBulkRequest request = ChangeRequest(site, "1/11/2024", "31/1/2025", "", "");
        request.deletion = true;
        const CostBulkRun run = RunCostBulkChange(request);
        // One question covers the whole range, although three sheets in two years are affected.
        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(dialogs.shown.at(0).request.defaultAnswer, int(AnswerNo));  // Enter keeps them
        const QString question = dialogs.shown.at(0).request.message;
        QVERIFY2(question.contains("Ponte") && question.contains("01/11/2024") && question.contains("31/01/2025"),
                 qPrintable(question));
        if (answer == AnswerNo) {
            QVERIFY(!run.ran);
            for (const char* ext : kPonteFiles) QCOMPARE(ReadFileBytes(site + ext), before[ext]);
            return;
        }
        QCOMPARE(run.resultLine, QString("Cancellate 10 reg."));
        for (const char* ext : {".B24", ".C24", ".125"}) {
            QVERIFY(!QFileInfo::exists(site + ext));
            // mid(1) drops the dot, so .B24 is looked for as PonteB24.old.
            QCOMPARE(ReadFileBytes(folder.path("Ponte" + QString(ext).mid(1) + ".old")), before[ext]);
        }
        LoadSiteFiles(site, 2024, false);
        QCOMPARE(SumIncomeMonths(12) + SumExpenseMonths(12), 0.0);
        LoadSiteFiles(site, 2025, false);
        QCOMPARE(SumIncomeMonths(12) + SumExpenseMonths(12), 0.0);
        // The balances file of an emptied year stays on disk, filled with zeros, while the sheets
        // themselves are removed.
        QCOMPARE(ReadFileBytes(site + ".S25"), ReadFileBytes(FixturePath("golden_cost_bulk_zero.S")));
    }

    // The year's balances to be made from its sheets (the file missing or damaged) while
    // November is cut short: December is changed, the year's balances are not written from a
    // part-read November, and the message names it.
    void yearOverDamagedSheetNotWritten_data() {
        QTest::addColumn<bool>("balancesMissing");
        QTest::newRow("balances missing") << true;
        QTest::newRow("balances damaged") << false;
    }
    void yearOverDamagedSheetNotWritten() {
        QFETCH(bool, balancesMissing);
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        const QString site = CopyBulkPonte(folder);
        if (balancesMissing)
            QVERIFY(QFile::remove(site + ".S24"));
        else
            QVERIFY(WriteFileBytes(site + ".S24", JoinLines(QStringList(20, " 7.00000000000000E+0000"))));
        // Read after the damage, so the later comparison is against the damaged content and not
        // the original.
        const QByteArray balances = ReadFileBytes(site + ".S24");
        QStringList lines;
        QVERIFY(ReadLineFile(site + ".B24", lines));
        lines.removeLast();  // the comment loses its price
        QVERIFY(WriteFileBytes(site + ".B24", JoinLines(lines)));
        // November lies outside the range; its damage matters because rebuilding the year's
        // balances has to read it.
        const CostBulkRun run = RunCostBulkChange(ChangeRequest(site, "1/12/2024", "31/12/2024", "U0001", "U0004"));
        QCOMPARE(run.resultLine, QString("Modificate 1 reg."));
        QCOMPARE(ReadFileBytes(site + ".C24"), ReadFileBytes(FixturePath("golden_cost_bulk_Ponte.C24")));
        // Existence is checked apart from the bytes, so that a balances file newly created by the
        // run is noticed.
        QCOMPARE(QFileInfo::exists(site + ".S24"), !balancesMissing);
        QCOMPARE(ReadFileBytes(site + ".S24"), balances);
        QCOMPARE(dialogs.messages().size(), 1);
        const QString message = dialogs.messages().first();
        QVERIFY2(message.contains("Ponte.B24], riga ") &&
                     message.endsWith("I saldi dell'anno non sono stati ricalcolati: correggere le schede danneggiate"),
                 qPrintable(message));
    }

    // A damaged December: the change and the recomputation of the year name it, and neither
    // the sheet nor the year's balances change.
    void damagedSheetIsNamedAndKept() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        const QString site = CopyBulkPonte(folder);
        QStringList lines;
        QVERIFY(ReadLineFile(site + ".C24", lines));
        // Replaces a line instead of removing one, so the sheet keeps its length and the damage is
        // a value that can't be read as a number.
        lines[10] = QStringLiteral("non un numero");  // the second registration's quantity
        QVERIFY(WriteFileBytes(site + ".C24", JoinLines(lines)));
        const QByteArray december = ReadFileBytes(site + ".C24");
        const QByteArray balances = ReadFileBytes(site + ".S24");
        const CostBulkRun run = RunCostBulkChange(ChangeRequest(site, "1/11/2024", "31/1/2025", "U0001", "U0004"));
        // The run carries on past the damaged sheet and still changes the months on either side of
        // it.
        QCOMPARE(run.resultLine, QString("Modificate 2 reg."));  // November and January
        QCOMPARE(dialogs.messages().size(), 1);
        QVERIFY2(dialogs.messages().at(0).contains("Ponte.C24"), qPrintable(dialogs.messages().at(0)));
        QCOMPARE(ReadFileBytes(site + ".C24"), december);
        // Clears the run's message so that the count below covers the recomputation alone.
        dialogs.clear();
        QVERIFY(!RecomputeMonthlyBalances(site, 2024));
        QCOMPARE(dialogs.messages().size(), 1);
        QVERIFY2(dialogs.messages().at(0).contains("Ponte.C24"), qPrintable(dialogs.messages().at(0)));
        QCOMPARE(ReadFileBytes(site + ".S24"), balances);
        QCOMPARE(ReadFileBytes(site + ".C24"), december);
    }
};

// The class is defined in this source file, so its moc output has to be included here, after the
// class.
QUIB_TEST_GUILESS_MAIN(TestCostBulkChange)
#include "tst_cost_bulk_change.moc"
