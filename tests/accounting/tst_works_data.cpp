/*
 * Checks that a job's works data survives the trip between the program's global state and its
 * ".L6t" file, and that the amounts and dates worked out from that state are right. Helpers fill
 * the globals with one fixed job, copy them into a snapshot and name the first part where two
 * snapshots differ; others read the golden fixture as lines and write an edited copy as a book's
 * file. A typical load test edits or cuts the golden lines, writes them with WriteJob, calls
 * LoadWorksData and then looks at the globals and the recorded dialogs. The edits find their place
 * by searching for texts of the golden job, so SetGoldenJob, the fixture and the searched texts
 * have to change together.
 */
#include "accounting/accounting_state.h"
#include "estimating/book_rows.h"
#include "accounting/works_data.h"
#include "accounting/works_data_file.h"
#include "core/documents.h"
#include "core/line_file.h"
#include "core/paths.h"
#include "core/rounding.h"
#include "core/settings.h"
#include "support/file_bytes.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

using namespace quib;
using namespace quib::test;

namespace {

// The whole job in memory, to compare after a load.
struct JobSnapshot {
    // Counted from 1 to SalCount like the global table, so "SAL 7" in a failure message is
    // SalTable[7].
    OneBasedArray<TRecSAL, SalCount> Sals;
    RContratti Contract;
    OneBasedArray<RContratti, SubmissionActCount> Acts;
    // Loose globals are packed by type so that one operator compares a whole group. The order
    // inside a group is fixed by take() alone and only has to be the same on both sides.
    std::array<double, 4> Reals{};
    std::array<bool, 2> Flags{};
    std::array<QString, 5> Texts;
    int Signer = 0;
    WorksPageValues Page;

    // Copies the globals as they stand at the call, so a test can take the expected job, reset,
    // load and take again. A job value that is not copied here is not compared, and a load that
    // loses it would still pass.
    static JobSnapshot take() {
        JobSnapshot s;
        s.Sals = SalTable;
        s.Contract = MainContract;
        s.Acts = SubmissionActs;
        s.Reals = {ContractAdvance, TenderVariationPercent, CertificateVatPercent, CertificateRoundingStep};
        s.Flags = {CertificateShowVat, CertificateShowRounding};
        s.Texts = {InailPolicyNumber, InailPolicyDate, InailPolicyStart, InailPolicyPlace, CertifiesText};
        s.Signer = SignerRole;
        s.Page = WorksPage;
        return s;
    }
};

// Names the first part of two jobs that differs; empty when they are equal.
QString FirstDifference(const JobSnapshot& a, const JobSnapshot& b) {
    // Equality is exact here, with no tolerance for doubles: an amount such as 125000.5 must come
    // back from its text as the very same number.
    for (int n = 1; n <= SalCount; ++n)
        if (!(a.Sals[n] == b.Sals[n])) return QStringLiteral("SAL %1").arg(n);
    if (!(a.Contract == b.Contract)) return QStringLiteral("contratto");
    for (int n = 1; n <= SubmissionActCount; ++n)
        if (!(a.Acts[n] == b.Acts[n])) return QStringLiteral("atto %1").arg(n);
    // These four groups share one answer, so a difference in any of them has to be narrowed down
    // by hand.
    if (a.Reals != b.Reals || a.Flags != b.Flags || a.Texts != b.Texts || a.Signer != b.Signer)
        return QStringLiteral("impostazioni");
    // Captions and values are compared field by field first, because the message can then give the
    // field's number and both texts.
    for (int i = 0; i < WorksFieldCount; ++i) {
        if (a.Page.Captions[i] != b.Page.Captions[i])
            return QStringLiteral("nome d%1: %2 / %3")
                .arg(QLatin1String(WorksFields[i].Number), a.Page.Captions[i], b.Page.Captions[i]);
        if (a.Page.Values[i] != b.Page.Values[i])
            return QStringLiteral("valore d%1: %2 / %3")
                .arg(QLatin1String(WorksFields[i].Number), a.Page.Values[i], b.Page.Values[i]);
    }
    // Catches what the loop above does not look at, such as the notes, the other dates and the
    // custom fields. It must come after the loop, or it would hide the more exact message.
    if (!(a.Page == b.Page)) return QStringLiteral("pagine");
    return QString();
}

// The job of tests/data/golden_works.py.
void SetGoldenJob() {
    // Starting from the defaults gives every member not assigned below a known value. Those
    // defaults follow Settings.InitAccountingForPublicBodies, so the golden comparison also
    // depends on that setting.
    ResetWorksData();
    TRecSAL& s1 = SalTable[1];
    s1.SGG = 15, s1.SMM = 3, s1.SAA = 2024;
    s1.EGG = 20, s1.EMM = 3, s1.EAA = 2024;
    s1.TotSAL2 = 125000.5;
    s1.TOTCPG = 110000;
    // Exactly 0.5% of 125000.5, which needs all four decimals: a file that kept only two would
    // lose the 0.0025.
    s1.RITGAR = 625.0025;
    s1.TotSicr = 3500;
    s1.PercMan = 23.5;
    s1.TotMand = 29375.12;
    // Entries 1, 3 and 6 are filled and 2, 4 and 5 are left alone, so a writer or reader that
    // closed the gaps would put the later amounts in the wrong place.
    s1.SommeRit[1] = 1500;
    s1.SommeRit[3] = 6250.03;
    s1.SommeRit[6] = 812.4;
    s1.DescSommeRit[6] = QStringLiteral("Revisione prezzi");
    s1.Polizza = QStringLiteral("P-2024/17");
    s1.PGG = 1, s1.PMM = 2, s1.PAA = 2024;
    s1.StampatoLmis = true;
    s1.StampatoRcon = true;
    TRecSAL& s2 = SalTable[2];
    s2.SGG = 30, s2.SMM = 6, s2.SAA = 2024;
    s2.TotSAL2 = 250000;
    s2.NumLibr = 2;
    // A negative amount, with an accented text beside it, so that the sign and the code page are
    // both tried within a SAL.
    s2.SommeRit[2] = -100.25;
    s2.DescSommeRit[2] = QStringLiteral("Anticipazioni è già restituite");
    // SALs 3 to 22 stay at their defaults, so number 23 comes back in its place only if the unused
    // ones keep theirs. It also stands after the notes in the file, which the "notes" cut relies
    // on.
    TRecSAL& s23 = SalTable[23];
    s23.SGG = 10, s23.SMM = 1, s23.SAA = 2026;
    s23.TotSAL2 = 1e9;
    s23.NumLibr = 3;
    s23.StampatoCpag = true;

    RContratti& a1 = SubmissionActs[1];
    a1.NumRep = QStringLiteral("1234");
    a1.Data = QStringLiteral("12/05/2024");
    a1.RegNum = QStringLiteral("567");
    a1.RegData = QStringLiteral("20/05/2024");
    a1.Importo = 15000.75;
    a1.RegLuogo = QStringLiteral("Agenzia delle Entrate di Forlì");
    a1.Serie = QStringLiteral("3");
    SubmissionActs[3].NumRep = QStringLiteral("1301");
    // The smallest step that four decimals can hold; with fewer it would come back as 0.
    SubmissionActs[3].Importo = 0.0001;
    // The text "998" marks the main contract's first line for sectionsOfAnotherLength. Another
    // line with just that text further up would make the test edit the wrong place.
    MainContract.NumRep = QStringLiteral("998");
    MainContract.Data = QStringLiteral("01/02/2024");
    MainContract.RegNum = QStringLiteral("44");
    MainContract.RegData = QStringLiteral("05/02/2024");
    // The line "1T" is the landmark by which numberForms finds ContractAdvance on the line after
    // it, so it must stay unique among the lines before.
    MainContract.Serie = QStringLiteral("1T");
    MainContract.Importo = 1234567.89;
    MainContract.RegLuogo = QStringLiteral("Cesena");
    ContractAdvance = 246913.58;
    TenderVariationPercent = -12.345;
    CertificateVatPercent = 10;
    CertificateRoundingStep = 10;
    CertificateShowVat = true;
    InailPolicyPlace = QStringLiteral("Bologna");
    InailPolicyNumber = QStringLiteral("INAIL-778");
    InailPolicyDate = QStringLiteral("03/01/2024");
    InailPolicyStart = QStringLiteral("04/01/2024");
    SignerRole = SignerWorksDirector;

    WorksPageValues& p = WorksPage;
    p.caption(u"02") = QStringLiteral("Direttore tecnico");
    // The text that a hidden caption reads back as, so the golden file holds a hidden field among
    // the shown ones.
    p.caption(u"04") = QStringLiteral("[...]");
    p.caption(u"95") = QStringLiteral("Posizione INPS n.");
    p.caption(u"38") = QStringLiteral("Ribasso %");
    // The empty line in the middle belongs to the value and has to survive the round trip, just
    // like the line breaks around it.
    p.value(u"01") = QStringLiteral("Comune di Forlì\nSettore Lavori Pubblici\n\nUfficio Tecnico");
    p.value(u"18") = QStringLiteral(
        "Manutenzione straordinaria della scuola elementare «G. Pascoli»\nLotto 2: palestra e spogliatoi");
    p.value(u"02") = QStringLiteral("Ing. Mario Rossi");
    p.value(u"09b") = QStringLiteral("Comune di Forlì");
    p.value(u"11") = QStringLiteral("Edil Romagna S.r.l.");
    p.value(u"12") = QStringLiteral("01234567890");
    p.value(u"17") = QStringLiteral("Forlì (FC)");
    // Page values are texts, not numbers: the separators are kept as typed, whatever the separator
    // setting says.
    p.value(u"40") = QStringLiteral("1.500.000,00");
    p.value(u"41") = QStringLiteral("45.000,00");
    p.value(u"43") = QStringLiteral("1.455.000,00");
    p.value(u"43b") = QStringLiteral("179.622,75");
    p.value(u"61") = QStringLiteral("10/01/2024");
    p.value(u"62") = QStringLiteral("01/03/2024");
    p.value(u"66") = QStringLiteral("30");
    p.value(u"85") = QStringLiteral("Arch. Anna Bianchi");
    p.value(u"95") = QStringLiteral("123456");
    p.DateSpanUnit = SpanInMonths;
    p.JobNote = QStringLiteral("Lotto 2 - Palestra");
    p.OtherDates[0] = {QStringLiteral("Sopralluogo"), QStringLiteral("12/02/2024")};
    // Entries 0 and 14 here, and 0, 1 and 59 below, leave empty ones between them. Skipping those
    // in the file would move the later entries forward.
    p.OtherDates[14] = {QStringLiteral("Collaudo"), QStringLiteral("31/12/2026")};
    p.CustomFields[0] = {QStringLiteral("CIG"), QStringLiteral("Z1A2B3C4D5")};
    p.CustomFields[1] = {QStringLiteral("CUP"), QStringLiteral("E71B24000010004")};
    p.CustomFields[59] = {QStringLiteral("Ultimo"), QStringLiteral("Fine")};
    // The second line is the landmark for the cut made just after the notes in
    // cutShortKeepsTheDefaults.
    p.Notes = QStringLiteral("Riunione in cantiere: più operai\nVerificare la perizia di variante");
}

// Reads the fixture afresh at each call, so a test may change its list without touching another
// test's.
QStringList GoldenLines() {
    return SplitLines(ReadFileBytes(FixturePath(QStringLiteral("golden_works.L6t"))));
}

// 1-based line of the first line equal to text.
int LineOf(const QStringList& lines, const QString& text) { return int(lines.indexOf(text)) + 1; }

// Writes lines as the works data file of the book "Lavoro" in the folder.
QString WriteJob(const TempProgramFolder& folder, const QStringList& lines) {
    // Sets the global BookFile as well, since LoadWorksData takes its path from there; a test need
    // not set it again. An empty result means the file could not be written, and tests that ignore
    // it fail at the load that follows.
    BookFile = folder.path(QStringLiteral("Lavoro"));
    const QString path = BookFile + QStringLiteral(".L6t");
    if (!WriteFileBytes(path, JoinLines(lines))) return QString();
    return path;
}

// The SAL whose period holds a measure date; 0 for none.
int SalOfDate(int day, int month, int year) {
    // Only the measure date is filled in, as that is all these checks vary. A date of 0, 0, 0
    // stands for a row without one.
    RowRecord row;
    row.MeasureDate = RowDate{std::uint16_t(day), std::uint16_t(month), std::uint16_t(year)};
    // The lowest matching number wins, so a date that several SALs would accept goes to the first.
    for (int n = 1; n <= SalCount; ++n)
        if (IsRowInSalPeriod(row, n)) return n;
    return 0;
}

}  // namespace

// Each private slot is a test, and a slot with the same name plus "_data" supplies its rows.
// Saving and loading work on global state, so a test may assume nothing about what ran before it
// beyond the reset in init().
class TestWorksData : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before every row of every test and cleanup() after it, even when the row
    // failed. Settings, BookFile and the job therefore never leak from one row into the next.
    void init() { ResetProgramState(); }
    void cleanup() { ResetProgramState(); }

    void defaults_data() {
        QTest::addColumn<bool>("publicBodies");
        QTest::addColumn<QStringList>("hidden");
        QTest::newRow("enti") << true << QStringList();
        // Fields must be listed in the order of WorksFields, because the test collects the hidden
        // ones by walking that table and compares whole lists.
        QTest::newRow("privati") << false << QStringList{QStringLiteral("05"), QStringLiteral("10"),
                                                         QStringLiteral("83"), QStringLiteral("84"),
                                                         QStringLiteral("93"), QStringLiteral("95")};
    }
    void defaults() {
        QFETCH(bool, publicBodies);
        QFETCH(QStringList, hidden);
        Settings.InitAccountingForPublicBodies = publicBodies;
        // Stale values are put in first, so that the checks show the reset overwriting them and
        // not just a state that was clean already.
        SignerRole = 0;
        SalTable[7].SGG = 3;
        WorksPage.Notes = QStringLiteral("x");
        ResetWorksData();

        // SALs 1 and 50 are looked at, so a reset that stopped partway through the table would
        // show.
        for (int n : {1, 50}) {
            const TRecSAL& sal = SalTable[n];
            QCOMPARE(sal.NumLibr, 1);
            QCOMPARE(sal.SGG, std::uint16_t(0));
            QCOMPARE(sal.DescSommeRit[1], QStringLiteral("Materiali giacenti in cantiere"));
            QCOMPARE(sal.DescSommeRit[5], QStringLiteral("Ritenuta per infortuni 0.5%"));
            // Of the five entries with a set role, 1 and 2 start switched on and 3 to 5 off; from
            // 6 on they start on, and 6 has an empty description.
            QVERIFY(sal.SommeOk[1] && sal.SommeOk[2] && !sal.SommeOk[3] && !sal.SommeOk[4] &&
                    !sal.SommeOk[5]);
            QVERIFY(sal.DescSommeRit[6].isEmpty() && sal.SommeOk[6] && sal.SommeOk[12]);
        }
        QCOMPARE(SignerRole, int(SignerProcedureManager));
        QCOMPARE(CertificateRoundingStep, 10.0);
        // The two blanks after "dell'art." are part of the text. signerAndSpanUnitStayInRange
        // searches for the same string, so a change here has to be made there too.
        QCOMPARE(CertifiesText, QStringLiteral("a termine dell'art.  del capitolato speciale d'appalto"));
        QVERIFY(WorksPage.Notes.isEmpty());

        QStringList actuallyHidden;
        for (int i = 0; i < WorksFieldCount; ++i)
            if (IsHiddenCaption(WorksPage.Captions[i]))
                actuallyHidden << QLatin1String(WorksFields[i].Number);
        QCOMPARE(actuallyHidden, hidden);
        QCOMPARE(WorksPage.caption(u"d87"),
                 publicBodies ? QStringLiteral("Addetto alla contabilià") : QStringLiteral("Ingegnere Capo"));
        QCOMPARE(WorksPage.caption(u"17"), QStringLiteral("Città Impresa"));
    }

    // The last SAL, the variation and net amount of a SAL, and the SAL of a book row.
    void acceptanceChecks_data() {
        QTest::addColumn<QString>("check");
        QTest::addColumn<QList<int>>("datedSals");  // SAL n dated on day n of March 2024
        QTest::addColumn<double>("percent");
        QTest::addColumn<double>("gross");
        QTest::addColumn<double>("safety");
        QTest::addColumn<double>("labour");
        QTest::addColumn<bool>("noDiscountSafety");
        QTest::addColumn<bool>("noDiscountLabour");
        QTest::addColumn<int>("amountCode");
        QTest::addColumn<int>("rowDay");  // measure date of a book row in March 2024; 0 none
        QTest::addColumn<double>("expected");
        using L = QList<int>;
        // With no dated SAL the answer is 1 and not 0, so callers always get a number that can
        // index the table.
        QTest::newRow("ultimo SAL: nessuno datato")
            << "last" << L{} << 0. << 0. << 0. << 0. << false << false << 12 << 0 << 1.;
        // The highest number decides, not the order in which the SALs were dated: 3, 7, 5 gives 7.
        QTest::newRow("ultimo SAL: il più alto")
            << "last" << L{3, 7, 5} << 0. << 0. << 0. << 0. << false << false << 12 << 0 << 7.;
        QTest::newRow("ultimo SAL: 50")
            << "last" << L{1, 50} << 0. << 0. << 0. << 0. << false << false << 12 << 0 << 50.;
        QTest::newRow("variazione: nessuna esclusione")
            << "variation" << L{1} << -10. << 1000. << 100. << 50. << false << false << 12 << 0 << -100.;
        // Safety 600 and labour 400 use up the whole gross of 1000, so nothing is left for the
        // percentage to act on.
        QTest::newRow("variazione: esclusioni pari al lordo")
            << "variation" << L{1} << -10. << 1000. << 600. << 400. << true << true << 12 << 0 << 0.;
        // Only safety is excluded, so the labour of 300 stays in the base: (1000 - 100) * -12.5% =
        // -112.5.
        QTest::newRow("variazione -12,5% sicurezza esclusa")
            << "variation" << L{1} << -12.5 << 1000. << 100. << 300. << true << false << 12 << 0 << -112.5;
        // The same -112.5 with amount code 1 must give -112, so this row fixes which way an exact
        // half goes for a negative amount.
        QTest::newRow("variazione arrotondata all'unità")
            << "variation" << L{1} << -12.5 << 1000. << 100. << 300. << true << false << 1 << 0 << -112.;
        // Here labour is excluded and safety is not: (1000 - 300) * 5% = 35.
        QTest::newRow("variazione: solo manodopera esclusa")
            << "variation" << L{1} << 5. << 1000. << 100. << 300. << false << true << 12 << 0 << 35.;
        // The net is the full gross plus the signed variation, 1000 - 112.5 = 887.5; the excluded
        // safety is left out of the discount, not out of the amount.
        QTest::newRow("netto SAL con ribasso")
            << "net" << L{1} << -12.5 << 1000. << 100. << 300. << true << false << 12 << 0 << 887.5;
        QTest::newRow("netto SAL con aumento")
            << "net" << L{1} << 10. << 1000. << 0. << 0. << false << false << 12 << 0 << 1100.;
        // Day 2 lies after SAL 1 and on the date of SAL 2, and it still belongs to SAL 2: a period
        // includes its closing day.
        QTest::newRow("riga alla data del SAL 2")
            << "row" << L{1, 2} << 0. << 0. << 0. << 0. << false << false << 12 << 2 << 2.;
        QTest::newRow("riga alla data del SAL 1")
            << "row" << L{1, 2} << 0. << 0. << 0. << 0. << false << false << 12 << 1 << 1.;
        // Day 3 is later than both dated SALs, so no period holds it and the search ends with 0.
        QTest::newRow("riga dopo l'ultimo SAL")
            << "row" << L{1, 2} << 0. << 0. << 0. << 0. << false << false << 12 << 3 << 0.;
        QTest::newRow("riga senza data")
            << "row" << L{1, 2} << 0. << 0. << 0. << 0. << false << false << 12 << 0 << 0.;
        // SALs 1 and 2 have no date and must be passed over, so the row of day 2 falls to SAL 3,
        // the first one dated on or after it.
        QTest::newRow("riga prima di un SAL non datato")
            << "row" << L{3} << 0. << 0. << 0. << 0. << false << false << 12 << 2 << 3.;
    }
    void acceptanceChecks() {
        QFETCH(QString, check);
        QFETCH(QList<int>, datedSals);
        QFETCH(double, percent);
        QFETCH(double, gross);
        QFETCH(double, safety);
        QFETCH(double, labour);
        QFETCH(bool, noDiscountSafety);
        QFETCH(bool, noDiscountLabour);
        QFETCH(int, amountCode);
        QFETCH(int, rowDay);
        QFETCH(double, expected);
        // The SAL number doubles as its day. SAL 50 thus gets day 50, which no calendar has, and
        // the "ultimo SAL: 50" row still expects it to count as dated.
        for (int n : datedSals) {
            SalTable[n].SGG = std::uint16_t(n);
            SalTable[n].SMM = 3;
            SalTable[n].SAA = 2024;
        }
        // A SAL with a day but no month is not in use.
        SalTable[49].SGG = 9;
        TenderVariationPercent = percent;
        SalTable[1].TotSAL2 = gross;
        SalTable[1].TotSicr = safety;
        SalTable[1].TotMand = labour;
        Settings.BookNoDiscountOnSafety = noDiscountSafety;
        Settings.BookNoDiscountOnLabour = noDiscountLabour;
        Settings.RoundBookAmounts = amountCode;

        if (check == QLatin1String("last")) QCOMPARE(FindLastSal(), int(expected));
        // QCOMPARE allows doubles a tiny relative error, but against an expected 0 that leaves no
        // room, so the fully excluded case has to come out as exactly 0.
        if (check == QLatin1String("variation")) QCOMPARE(GetSalVariationAmount(1), expected);
        if (check == QLatin1String("net")) QCOMPARE(GetSalNetAmount(1), expected);
        // An undated row needs day, month and year all at 0, so month and year are dropped along
        // with the day.
        if (check == QLatin1String("row"))
            QCOMPARE(SalOfDate(rowDay, rowDay ? 3 : 0, rowDay ? 2024 : 0), int(expected));
    }

    void writesTheGoldenFile() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        SetGoldenJob();
        BookFile = folder.path(QStringLiteral("Lavoro"));
        // Compared byte for byte, which covers line ends, code page and number format as well as
        // the values. The dialogs are checked at the end, so a save that warns about this job
        // fails too.
        QVERIFY(SaveWorksData());
        QCOMPARE(ReadFileBytes(folder.path(QStringLiteral("Lavoro.L6t"))),
                 ReadFileBytes(FixturePath(QStringLiteral("golden_works.L6t"))));
        // The separator setting does not change the file.
        Settings.BlankThousandsSep = !Settings.BlankThousandsSep;
        QVERIFY(SaveWorksData());
        QCOMPARE(ReadFileBytes(folder.path(QStringLiteral("Lavoro.L6t"))),
                 ReadFileBytes(FixturePath(QStringLiteral("golden_works.L6t"))));
        QVERIFY(dialogs.shown.isEmpty());
    }

    void readsTheGoldenFileAndWritesItBack_data() {
        QTest::addColumn<bool>("blankSeparator");
        QTest::newRow("separatore spazio") << true;
        QTest::newRow("separatore punto") << false;
    }
    void readsTheGoldenFileAndWritesItBack() {
        QFETCH(bool, blankSeparator);
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        Settings.BlankThousandsSep = blankSeparator;
        SetGoldenJob();
        // The expected job is copied before the reset. The globals are then back at their
        // defaults, and a value can match afterwards only if the file supplied it or it is a
        // default anyway.
        const JobSnapshot expected = JobSnapshot::take();
        ResetWorksData();
        const QString path = WriteJob(folder, GoldenLines());
        QVERIFY(LoadWorksData());
        // The snapshot is compared rather than a second file, as an error made alike in reading
        // and writing would cancel out in the file.
        const QString difference = FirstDifference(JobSnapshot::take(), expected);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
        QVERIFY(dialogs.shown.isEmpty());

        QVERIFY(SaveWorksData());
        QCOMPARE(ReadFileBytes(path), ReadFileBytes(FixturePath(QStringLiteral("golden_works.L6t"))));
        // The old file is the backup.
        QCOMPARE(ReadFileBytes(folder.path(QStringLiteral("LavoroL6t.old"))),
                 ReadFileBytes(FixturePath(QStringLiteral("golden_works.L6t"))));
    }

    // Inputs found by fuzzing (a selector byte, then the file): read and saved, the file reads
    // back whole and saves to the same bytes. A memo of one blank was once written as an empty
    // line, read back as an empty memo and then written as no line.
    void fuzzedFilesSaveAndReadBack_data() {
        QTest::addColumn<QString>("fixture");
        QTest::newRow("memo of one blank") << "fuzz_works_data-blank-memo.bin";
        QTest::newRow("crash 75a079a9") << "fuzz_works_data-crash-75a079a9.bin";
        QTest::newRow("crash d0751137") << "fuzz_works_data-crash-d0751137.bin";
    }
    void fuzzedFilesSaveAndReadBack() {
        QFETCH(QString, fixture);
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        const QString path = folder.path(QStringLiteral("Lavoro.L6t"));
        // mid(1) drops the selector byte, which belongs to the fuzzing input and not to the works
        // data file.
        QVERIFY(WriteFileBytes(path, ReadFileBytes(FixturePath("fuzzed/" + fixture)).mid(1)));
        BookFile = folder.path(QStringLiteral("Lavoro"));
        // The result is not checked, because these inputs may be damaged. What matters is that the
        // state left behind can be saved.
        LoadWorksData();
        QVERIFY(SaveWorksData());
        // The first save may differ from the input, as it puts the data into regular form. From
        // then on the file must be a fixed point: loading and saving it gives the same bytes in
        // both rounds.
        const QByteArray saved = ReadFileBytes(path);
        QVERIFY(!ReadWorksDataLines(SplitLines(saved)).EndedEarly);
        for (int round = 0; round < 2; ++round) {
            QVERIFY(LoadWorksData());
            QVERIFY(SaveWorksData());
            QCOMPARE(ReadFileBytes(path), saved);
        }
    }

    void memoOfBlanksIsWrittenAsNoLine() {
        TempProgramFolder folder;
        BookFile = folder.path(QStringLiteral("Lavoro"));
        WorksPage.Notes = QStringLiteral(" ");
        // The lines are built in memory without a save. Comparing whole lists shows that a blank
        // memo adds nothing and shifts nothing elsewhere.
        const QStringList blank = WorksDataLines();
        WorksPage.Notes.clear();
        QCOMPARE(blank, WorksDataLines());
        // Two lines stay two lines, empty as they are.
        WorksPage.Notes = QStringLiteral("\n");
        QCOMPARE(WorksDataLines().size(), blank.size() + 2);
    }

    // A bill keeps the same file beside its ".c6d".
    void billHasItsOwnFile() {
        TempProgramFolder folder;
        SetGoldenJob();
        BillFile = folder.path(QStringLiteral("Computo"));
        // Takes the bill's path without an extension, as with BookFile, and ".L6t" is added to it.
        // BookFile is not set here, so the bill's file cannot depend on an open book.
        QVERIFY(SaveWorksDataFile(BillFile));
        QCOMPARE(ReadFileBytes(folder.path(QStringLiteral("Computo.L6t"))),
                 ReadFileBytes(FixturePath(QStringLiteral("golden_works.L6t"))));
        ResetWorksData();
        QVERIFY(LoadWorksDataFile(BillFile));
        QCOMPARE(SalTable[23].TotSAL2, 1e9);
    }

    // A file cut short: what it holds is read, what it lacks keeps the defaults.
    void cutShortKeepsTheDefaults_data() {
        QTest::addColumn<QString>("cut");
        QTest::addColumn<bool>("reported");
        QTest::newRow("dentro il SAL 2") << "sal2" << true;
        // Not reported although SAL 23 and its neighbours are missing: a file may end at this
        // point, and the later SALs then keep their defaults.
        QTest::newRow("dopo gli appunti") << "notes" << false;
        QTest::newRow("senza la fine dell'ultima sezione") << "lastEnd" << false;
        QTest::newRow("dentro la pagina Generali") << "page1" << true;
        QTest::newRow("vuoto") << "empty" << true;
    }
    void cutShortKeepsTheDefaults() {
        QFETCH(QString, cut);
        QFETCH(bool, reported);
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        QStringList lines = GoldenLines();
        // Number of lines kept from the top; it stays 0 for "empty", which writes a file without
        // any line.
        int keep = 0;
        // Counts the version line, the whole block of SAL 1 and ten lines of SAL 2, so the cut
        // falls inside a block and not between two.
        if (cut == QLatin1String("sal2")) keep = 1 + SalBlockLineCount + 10;  // up to SAL 2's RITGAR
        if (cut == QLatin1String("notes"))
            keep = LineOf(lines, QStringLiteral("Verificare la perizia di variante")) + 1;
        if (cut == QLatin1String("lastEnd")) keep = int(lines.size()) - 16;
        // LineOf is counted from 1, so using it as a length keeps the found line as the last one:
        // value 02 is read and caption 03 is the first thing missing.
        if (cut == QLatin1String("page1")) keep = LineOf(lines, QStringLiteral("Ing. Mario Rossi"));
        lines = lines.mid(0, keep);
        const QString path = WriteJob(folder, lines);
        const QByteArray onDisk = ReadFileBytes(path);

        // Even an empty or cut file counts as loaded; the message alone tells the user that
        // something was missing.
        QVERIFY(LoadWorksData());
        QCOMPARE(dialogs.shown.size(), reported ? 1 : 0);
        if (reported) {
            // first() needs a non-empty list, which the size check just above guarantees for the
            // reported cases.
            const QString message = dialogs.messages().first();
            QVERIFY(message.contains(path));
            QVERIFY(message.contains(cut == QLatin1String("empty") ? QStringLiteral("vuoto")
                                                                   : QStringLiteral("incompleto")));
        }
        QCOMPARE(ReadFileBytes(path), onDisk);  // reading changes nothing

        const TRecSAL fresh = DefaultSal();
        if (cut == QLatin1String("sal2")) {
            QCOMPARE(SalTable[1].TotMand, 29375.12);
            // The amount stands before the cut and is kept, so a SAL may be part file and part
            // default. Nothing is rolled back when its block ends early.
            QCOMPARE(SalTable[2].TotSAL2, 250000.0);
            QCOMPARE(SalTable[2].RITGAR, 0.0);
            QCOMPARE(SalTable[2].NumLibr, 1);  // not 0: the default
            QCOMPARE(SalTable[2].DescSommeRit[1], QStringLiteral("Materiali giacenti in cantiere"));
            QVERIFY(SalTable[3] == fresh);
            QCOMPARE(SignerRole, int(SignerProcedureManager));
            QCOMPARE(CertificateRoundingStep, 10.0);
            QCOMPARE(WorksPage.caption(u"02"), QStringLiteral("Operatore"));  // not hidden
        }
        if (cut == QLatin1String("notes")) {
            // SAL 2 comes from the file and SAL 23 does not, because the file holds the later SALs
            // after the notes.
            QVERIFY(SalTable[23] == fresh);
            QCOMPARE(SalTable[2].NumLibr, 2);
            QCOMPARE(WorksPage.Notes,
                     QStringLiteral("Riunione in cantiere: più operai\nVerificare la perizia di variante"));
        }
        if (cut == QLatin1String("lastEnd")) {
            // The expected job is built in the same globals that hold the load's result, so it has
            // to be copied and reset before loading again.
            SetGoldenJob();
            const JobSnapshot expected = JobSnapshot::take();
            ResetWorksData();
            QVERIFY(LoadWorksData());
            QVERIFY(FirstDifference(JobSnapshot::take(), expected).isEmpty());
        }
        if (cut == QLatin1String("page1")) {
            QCOMPARE(WorksPage.value(u"02"), QStringLiteral("Ing. Mario Rossi"));
            QCOMPARE(WorksPage.caption(u"03"), QStringLiteral("data"));
            // The contract stands before the pages in the file and is therefore complete, while
            // SAL 23 comes after them and stays at 0.
            QCOMPARE(MainContract.Importo, 1234567.89);
            QCOMPARE(SalTable[23].TotSAL2, 0.0);
        }
        if (cut == QLatin1String("empty")) QVERIFY(SalTable[1] == fresh && SalTable[50] == fresh);

        // Saving keeps the cut file as the backup.
        QVERIFY(SaveWorksData());
        QCOMPARE(ReadFileBytes(BackupName(path)), onDisk);
    }

    // Numbers in every form a file may hold; a bad one keeps the default and names its line.
    void numberForms_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("blankSeparator");
        QTest::addColumn<double>("expected");
        QTest::addColumn<bool>("bad");
        QTest::newRow("virgola") << "1234,5" << true << 1234.5 << false;
        QTest::newRow("intero") << "1" << true << 1. << false;
        QTest::newRow("quattro decimali") << "1,0000" << false << 1. << false;
        // A dot goes with the blank setting and, in the next row, a blank with the dot setting:
        // what the reader accepts does not depend on what the program would show.
        QTest::newRow("migliaia con punto") << "1.234.567,89" << true << 1234567.89 << false;
        QTest::newRow("migliaia con spazio") << "1 234 567,89" << false << 1234567.89 << false;
        QTest::newRow("negativo") << "-0,0001" << true << -0.0001 << false;
        QTest::newRow("scientifico") << " 2.46913580000000E+0005" << false << 246913.58 << false;
        // An empty line is a plain 0 and no error, unlike the texts in the rows below.
        QTest::newRow("vuoto") << "" << true << 0. << false;
        QTest::newRow("lettere") << "abc" << true << 0. << true;
        QTest::newRow("simbolo euro") << "€ 12" << true << 0. << true;
        // Formula mode is on during the test, yet a formula in the file is refused: the load does
        // not take over the mode of the input fields.
        QTest::newRow("formula") << "2*3" << true << 0. << true;
    }
    void numberForms() {
        QFETCH(QString, text);
        QFETCH(bool, blankSeparator);
        QFETCH(double, expected);
        QFETCH(bool, bad);
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        Settings.BlankThousandsSep = blankSeparator;
        FormulasInNumbers = true;  // as while the data window is open
        QStringList lines = GoldenLines();
        const int line = LineOf(lines, QStringLiteral("1T")) + 1;  // ContractAdvance
        // The same text goes into two places, one in a SAL and one among the contract data, so
        // both readers are held to the same rules.
        lines[line - 1] = text;
        lines[7] = text;  // SAL 1's TotSAL2
        const QString path = WriteJob(folder, lines);
        QVERIFY(LoadWorksData());
        // The flag must still be on after the load, or an open data window would stop accepting
        // formulas.
        QVERIFY(FormulasInNumbers);
        if (bad) {
            QCOMPARE(ContractAdvance, 0.0);
            QCOMPARE(SalTable[1].TotSAL2, 0.0);
            QCOMPARE(dialogs.messages(), QStringList{QStringLiteral("Errore: Dati numerici errati: ") + path +
                                                     QStringLiteral(", riga 8")});
        } else {
            QCOMPARE(ContractAdvance, expected);
            QCOMPARE(SalTable[1].TotSAL2, expected);
            QVERIFY(dialogs.shown.isEmpty());
        }
        QCOMPARE(TenderVariationPercent, -12.345);  // the next line is read as ever
    }

    void integersAndFlags_data() {
        QTest::addColumn<int>("line");  // of SAL 1
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("bad");
        // Days are 16 bits wide, up to 65535. Without a range check 70000 would wrap round to
        // 70000 - 65536 = 4464 and pass for a value.
        QTest::newRow("giorno troppo grande") << 1 << "70000" << true;
        QTest::newRow("giorno negativo") << 1 << "-1" << true;
        // Whole numbers may carry decimals in the file, so "15,0000" reads as 15 without a
        // message.
        QTest::newRow("giorno con decimali") << 1 << "15,0000" << false;
        QTest::newRow("libretto non numerico") << 53 << "due" << true;
        // Any number other than 0 counts as true; only a text that is no number is an error, and
        // the flag is then false.
        QTest::newRow("stampato 2 vale vero") << 54 << "2" << false;
        QTest::newRow("stampato non numerico") << 54 << "S" << true;
    }
    void integersAndFlags() {
        QFETCH(int, line);
        QFETCH(QString, text);
        QFETCH(bool, bad);
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        QStringList lines = GoldenLines();
        lines[line] = text;  // line 1 is the version
        WriteJob(folder, lines);
        QVERIFY(LoadWorksData());
        QCOMPARE(dialogs.shown.size(), bad ? 1 : 0);
        const TRecSAL& sal = SalTable[1];
        if (line == 1) QCOMPARE(int(sal.SGG), bad ? 0 : 15);
        if (line == 53) QCOMPARE(sal.NumLibr, 1);
        if (line == 54) QCOMPARE(sal.StampatoLmis, !bad);
        // The month stands right after the day, so this shows that a bad line is used up and does
        // not shift the ones behind it.
        QCOMPARE(sal.SMM, std::uint16_t(3));
    }

    void signerAndSpanUnitStayInRange_data() {
        QTest::addColumn<QString>("signer");
        QTest::addColumn<int>("expected");
        QTest::newRow("1,0000") << "1,0000" << 1;
        // Out-of-range numbers are pulled to the nearest limit, 7 to 2 and -3 to 0, and no message
        // is shown, unlike a text that is no number.
        QTest::newRow("7") << "7" << 2;
        QTest::newRow("-3") << "-3" << 0;
        QTest::newRow("scientifico") << " 1.00000000000000E+0000" << 1;
    }
    void signerAndSpanUnitStayInRange() {
        QFETCH(QString, signer);
        QFETCH(int, expected);
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        QStringList lines = GoldenLines();
        // LineOf counts from 1, so as an index it hits the line below the text, where the signer
        // stands. The span unit is one line further from its caption, hence the + 1 below.
        lines[LineOf(lines, QStringLiteral("a termine dell'art.  del capitolato speciale d'appalto"))] =
            signer;
        const int unitLine = LineOf(lines, QStringLiteral("Nuova data di ultimazione")) + 1;
        lines[unitLine] = signer;
        WriteJob(folder, lines);
        QVERIFY(LoadWorksData());
        QCOMPARE(SignerRole, expected);
        QCOMPARE(WorksPage.DateSpanUnit, expected);
        QVERIFY(dialogs.shown.isEmpty());

        // Written within range too.
        SignerRole = 7;
        WorksPage.DateSpanUnit = -1;
        const QStringList written = WorksDataLines();
        QCOMPARE(written[LineOf(written,
                                QStringLiteral("a termine dell'art.  del capitolato speciale d'appalto"))],
                 QStringLiteral("2"));
        QCOMPARE(written[LineOf(written, QStringLiteral("Nuova data di ultimazione")) + 1],
                 QStringLiteral("0"));
    }

    // Captions and texts are cleaned when written; captions are trimmed and an empty one
    // hides its field when read; no text can forge the marker.
    void textsCaptionsAndMarkers() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        BookFile = folder.path(QStringLiteral("Lavoro"));
        const QString marker = QString::fromLatin1(WorksDataEndMarker);
        WorksPage.caption(u"03") = QString();
        WorksPage.caption(u"06") = QStringLiteral("   Gara d'appalto  ");
        WorksPage.value(u"06") = QStringLiteral("  n.\t12  ");
        // The marker stands alone on a line inside a longer text. Written unchanged, it would end
        // the section there and everything after it would be read wrongly.
        WorksPage.value(u"01") = QStringLiteral("  Comune  \n") + marker + QStringLiteral("\nSegue");
        WorksPage.Notes = marker + QStringLiteral("\n  fine  ");
        SalTable[1].DescSommeRit[7] = marker;
        WorksPage.caption(u"61") = marker;
        // A name takes one line in the file, so its line break has to go; otherwise all later
        // lines would slip down by one.
        WorksPage.CustomFields[0].Name = QStringLiteral("Riga\r\nspezzata");
        QVERIFY(SaveWorksData());

        ResetWorksData();
        QVERIFY(LoadWorksData());
        // The writer defuses a marker by dropping its first character, and the reader does not put
        // it back, so the shortened text is what remains.
        const QString escaped = marker.mid(1);
        QCOMPARE(WorksPage.caption(u"03"), QStringLiteral("[...]"));
        QCOMPARE(WorksPage.caption(u"06"), QStringLiteral("Gara d'appalto"));
        // The tab is removed, not replaced by a blank, which is why "n." and "12" close up.
        QCOMPARE(WorksPage.value(u"06"), QStringLiteral("n.12"));
        QCOMPARE(WorksPage.value(u"01"), QStringLiteral("Comune\n") + escaped + QStringLiteral("\nSegue"));
        QCOMPARE(WorksPage.Notes, escaped + QStringLiteral("\nfine"));
        QCOMPARE(SalTable[1].DescSommeRit[7], escaped);
        QCOMPARE(WorksPage.caption(u"61"), escaped);
        QCOMPARE(WorksPage.CustomFields[0].Name, QStringLiteral("Rigaspezzata"));
        // Everything after them is where it belongs.
        QCOMPARE(WorksPage.caption(u"07"), QStringLiteral("Data gara"));
        QCOMPARE(SalTable[1].NumLibr, 1);
        QCOMPARE(SalTable[50].DescSommeRit[1], QStringLiteral("Materiali giacenti in cantiere"));
        QVERIFY(dialogs.shown.isEmpty());

        // A character the code page lacks is saved as "?" and said so.
        WorksPage.JobNote = QStringLiteral("Lotto Ω");
        // The save succeeds despite the lost character, and the warning is the only sign of it.
        // The load below shows that the loss is final.
        QVERIFY(SaveWorksData());
        QCOMPARE(dialogs.shown.size(), 1);
        QVERIFY(dialogs.messages().first().startsWith(QStringLiteral("ATTENZIONE: ")));
        QVERIFY(LoadWorksData());
        QCOMPARE(WorksPage.JobNote, QStringLiteral("Lotto ?"));
    }

    // Sections may hold more lines than the reader knows, or fewer: the next section is read
    // where it stands.
    void sectionsOfAnotherLength_data() {
        QTest::addColumn<int>("change");  // lines added (> 0) or removed (< 0) at the end of a section
        QTest::newRow("righe in più") << 3;
        QTest::newRow("sezione accorciata") << -22;
    }
    void sectionsOfAnotherLength() {
        QFETCH(int, change);
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        QStringList lines = GoldenLines();
        // The acts' section: act 4 (7 lines), then 15 blanks and the marker before the main
        // contract.
        const int contract = LineOf(lines, QStringLiteral("998"));  // main contract, first line
        // Say the contract's first line is number 100, index 99. The marker is then at 98, the 15
        // blanks at 83 to 97 and act 4 at 76 to 82, so 100 - 1 - 16 = 83 is the first blank.
        const int blanks = contract - 1 - 16;                       // index of the first blank
        if (change > 0) {
            for (int i = 0; i < change; ++i) lines.insert(blanks, QStringLiteral("riga sconosciuta"));
        } else {
            // Act 4 and the blanks go: the marker stands where act 4 should begin.
            lines.remove(blanks - 7, -change);
        }
        WriteJob(folder, lines);
        QVERIFY(LoadWorksData());
        QVERIFY(dialogs.shown.isEmpty());
        // Acts 1 and 3 lie before the change and the contract after it. Together with SAL 23, far
        // behind, they show that the reader finds its place again at the marker.
        QCOMPARE(SubmissionActs[1].RegLuogo, QStringLiteral("Agenzia delle Entrate di Forlì"));
        QCOMPARE(SubmissionActs[3].Importo, 0.0001);
        QCOMPARE(MainContract.NumRep, QStringLiteral("998"));
        QCOMPARE(MainContract.Importo, 1234567.89);
        QCOMPARE(SignerRole, int(SignerWorksDirector));
        QCOMPARE(SalTable[23].TotSAL2, 1e9);
    }

    void missingAndUnreadableFiles() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        // No book: the defaults, nothing else.
        SignerRole = 0;
        // False means that no file was read, but the defaults are set all the same, so the caller
        // never goes on with the previous job's data.
        QVERIFY(!LoadWorksData());
        QCOMPARE(SignerRole, int(SignerProcedureManager));
        QVERIFY(!SaveWorksData());
        // A new job: no file, no message.
        BookFile = folder.path(QStringLiteral("Nuovo"));
        SignerRole = 0;
        QVERIFY(!LoadWorksData());
        QCOMPARE(SignerRole, int(SignerProcedureManager));
        QVERIFY(dialogs.shown.isEmpty());

        // A works data file that can't be read is reported and never written over.
        BookFile = folder.path(QStringLiteral("Rotto"));
        const QString path = BookFile + QStringLiteral(".L6t");
        // A folder with the file's name exists but cannot be read as a file, which gives the
        // failure on any platform without changing permissions.
        QVERIFY(QDir().mkdir(path));
        QVERIFY(!LoadWorksData());
        QCOMPARE(dialogs.shown.size(), 1);
        QVERIFY(dialogs.messages().last().contains(QStringLiteral("Impossibile leggere il file ") + path));
        QVERIFY(!SaveWorksData());
        QCOMPARE(dialogs.shown.size(), 2);
        QVERIFY(dialogs.messages().last().contains(QStringLiteral("salvataggio annullato")));
        // The refused save must leave what stands at that path as it was, neither replaced nor
        // moved aside as a backup.
        QVERIFY(QFileInfo(path).isDir());
        // Once it reads, it is saved again.
        QVERIFY(QDir().rmdir(path));
        // The load still returns false, now because there is no file at all. That is the normal
        // state of a new job, so the save after it goes through.
        QVERIFY(!LoadWorksData());
        QVERIFY(SaveWorksData());

        // A folder that does not exist: reported by name.
        BookFile = folder.path(QStringLiteral("manca/Lavoro"));
        QVERIFY(!SaveWorksData());
        QVERIFY(
            dialogs.messages().last().contains(QStringLiteral("Impossibile salvare il file ") + BookFile));
    }
};

QUIB_TEST_GUILESS_MAIN(TestWorksData)
#include "tst_works_data.moc"
