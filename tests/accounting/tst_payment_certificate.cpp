// The payment certificate composed from the job's data: the worked job's three SALs, the
// rounding to the step, the parts that come and go, and the certificate file against a golden
// copy built by tests/data/golden_certificate.py.
#include "accounting/certificate_fixture.h"
#include "accounting/payment_certificate.h"
#include "core/dates.h"
#include "core/safe_save.h"
#include "core/scratch_notes.h"
#include "core/text.h"
#include "printing/print_layout.h"
#include "support/file_bytes.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"
#include "support/test_state.h"

#include <QFile>
#include <QTest>

using namespace quib;
using namespace quib::test;

namespace {

// Cents written as the tests expect a figure: no thousands separators.
QString Cents(qint64 cents) {
    // The sign is taken before the absolute value. For -5 cents the whole part is 0 and would lose
    // it; this way the result is "-0,05".
    const QString sign = cents < 0 ? QStringLiteral("-") : QString();
    cents = std::llabs(cents);
    // The cents are padded to two digits: 168089 gives "1680,89" and 5 gives "0,05".
    return sign + QString::number(cents / 100) + QLatin1Char(',') + QStringLiteral("%1").arg(cents % 100, 2, 10, QLatin1Char('0'));
}

// Rounds to the nearest whole number, halves away from zero, in integers only: 16808940 / 100
// leaves 40, twice 40 is below 100, and the result is 168089. For -25 / 10 the remainder 5 rounds
// up and the sign returns at the end, giving -3. The divisor must be positive.
qint64 RoundDiv(qint64 num, qint64 den) {
    const qint64 q = std::llabs(num) / den, r = std::llabs(num) % den;
    const qint64 m = 2 * r >= den ? q + 1 : q;
    return num < 0 ? -m : m;
}

// A grid text without its thousands separators.
QString Plain(const QString& text) { return QString(text).remove(QLatin1Char(' ')).remove(QLatin1Char('.')); }

// The amounts-grid row whose description begins with the text; -1 when none.
int RowOf(const CertificateComposition& cert, const QString& start) {
    // Row 0 is the header and is passed over. The start of the text is enough, because the
    // composed descriptions go on with words or figures a test need not repeat.
    for (int r = 1; r < cert.Grid.rowCount(); ++r)
        if (cert.Grid.cell(r, CertificateDescriptionColumn).startsWith(start)) return r;
    return -1;
}

QString Total(const CertificateComposition& cert, const QString& start) {
    const int r = RowOf(cert, start);
    return r < 0 ? QStringLiteral("<none>") : Plain(cert.Grid.cell(r, CertificateTotalColumn));
}

QString Partial(const CertificateComposition& cert, const QString& start) {
    const int r = RowOf(cert, start);
    return r < 0 ? QStringLiteral("<none>") : Plain(cert.Grid.cell(r, CertificatePartialColumn));
}

// The builder takes its instalment from these globals. Both are set at each call, so a final
// instalment composed earlier cannot carry over into the next one.
CertificateComposition Compose(int sal, bool final = false) {
    CurrentSalNumber = sal;
    FinalSal = final;
    return BuildPaymentCertificate();
}

}  // namespace

// A test sets up the worked job, changes what it is about in the global tables, then composes the
// certificate and reads its grid, sentences or file. The temporary program folder is created first
// in the tests that use it, because the certificate file and the scratch notes are written there.
class TestPaymentCertificate : public QObject {
    Q_OBJECT
private slots:
    void init() { ResetProgramState(); }
    // A failed check returns from its test before the hook is taken away there; cleared here, it
    // cannot make the saves of the next tests fail.
    void cleanup() { SafeSaveFaultHook = nullptr; }

    // The figures of the worked job, worked here in whole cents from the job's table.
    void workedExample_data() {
        QTest::addColumn<int>("sal");
        QTest::addColumn<bool>("final");
        QTest::addColumn<QString>("works");
        QTest::addColumn<QString>("deductions");
        QTest::addColumn<QString>("credit");
        QTest::addColumn<QString>("certificate");
        QTest::addColumn<QString>("vat");
        QTest::addColumn<QString>("withVat");
        QTest::newRow("SAL 1") << 1 << false << "31876,43" << "3347,02" << "28529,41" << "28520,00" << "2852,00"
                               << "31372,00";
        // From the second instalment on the deductions include the earlier certificates: 35643,23
        // holds the 28520,00 of SAL 1 and 7123,23 of retentions.
        QTest::newRow("SAL 2") << 2 << false << "67840,29" << "35643,23" << "32197,06" << "32190,00" << "3219,00"
                               << "35409,00";
        // The final instalment pays the credit to the cent: 10% of 16808,94 is 1680,894, rounded
        // to 1680,89. The row after it has the same credit but is not final, so it drops to
        // 16800,00.
        QTest::newRow("SAL 3 final") << 3 << true << "86613,34" << "69804,40" << "16808,94" << "16808,94"
                                     << "1680,89" << "18489,83";
        QTest::newRow("SAL 3 not final") << 3 << false << "86613,34" << "69804,40" << "16808,94" << "16800,00"
                                         << "1680,00" << "18480,00";
    }
    void workedExample() {
        QFETCH(int, sal);
        QFETCH(bool, final);
        QFETCH(QString, works);
        QFETCH(QString, deductions);
        QFETCH(QString, credit);
        QFETCH(QString, certificate);
        QFETCH(QString, vat);
        QFETCH(QString, withVat);
        TempProgramFolder folder;
        SetUpWorkedJob();

        // The same figures from the job's table, in cents.
        const WorkedSal& w = WorkedSals[sal - 1];
        // The discount is worked on the amount without the safety costs, then added, so its own
        // sign decides whether it lowers the sum. Dividing by 10000 makes WorkedDiscount
        // hundredths of a percent.
        const qint64 W = w.Gross + RoundDiv((w.Gross - w.Safety) * WorkedDiscount, 10000);
        qint64 P = 0;
        // Only the certificates before this one: none for SAL 1; for SAL 3 those of SAL 1 and 2,
        // 28520,00 + 32190,00 = 60710,00.
        for (int i = 1; i < sal; ++i) P += WorkedSals[i - 1].Certificate;
        const qint64 D = w.Advance + w.Insurance + P;
        const qint64 C = W - D;
        // 1000 cents are the step of 10,00. The integer division drops the rest: 3219706 / 1000 =
        // 3219, so 32197,06 becomes 32190,00.
        const qint64 rounded = final ? C : C / 1000 * 1000;
        const qint64 V = RoundDiv(rounded * 10, 100);
        // The figures typed in the data rows are checked against the table first. A slip in either
        // shows here, before the composed certificate is looked at.
        QCOMPARE(Cents(W), works);
        QCOMPARE(Cents(D), deductions);
        QCOMPARE(Cents(C), credit);
        QCOMPARE(Cents(rounded), certificate);
        QCOMPARE(Cents(V), vat);
        QCOMPARE(Cents(rounded + V), withVat);

        const CertificateComposition cert = Compose(sal, final);
        // The works stand in the partial column and their sum, in the row below, in the total
        // column.
        QCOMPARE(Partial(cert, QStringLiteral("Per lavori e somministrazioni")), works);
        QCOMPARE(Total(cert, QStringLiteral("Sommano ")), works);
        QCOMPARE(Partial(cert, QStringLiteral("Anticipazione del 10%")), Cents(w.Advance));
        QCOMPARE(Partial(cert, QStringLiteral("Ritenuta per infortuni 0.5%")), Cents(w.Insurance));
        // SAL 1 has nothing before it, and its row must then be missing, not present with a zero.
        QCOMPARE(Partial(cert, QStringLiteral("L'ammontare dei certificati precedenti")),
                 P ? Cents(P) : QStringLiteral("<none>"));
        QCOMPARE(Total(cert, QStringLiteral("Totale delle detrazioni ")), deductions);
        QCOMPARE(Total(cert, QStringLiteral("RISULTA IL CREDITO")), credit);
        // The rounding row only when a rounding was applied.
        QCOMPARE(Total(cert, QStringLiteral("Arrotondato (a 10,00) ")),
                 final ? QStringLiteral("<none>") : certificate);
        QCOMPARE(Total(cert, QStringLiteral("I.V.A. al 10%")), vat);
        QCOMPARE(Total(cert, QStringLiteral("Totale I.V.A. compresa ")), withVat);
        QCOMPARE(Plain(cert.Amount), certificate);
        QCOMPARE(cert.Ordinal, OrdinalFeminine(sal));
        // The certificate line says " ed ultima" for the final instalment only.
        const QStringList lines = CertificateFileLines(cert);
        // The first marker ends the heading lines, and the certificate line comes directly after
        // it.
        const QString line = lines.at(lines.indexOf(QString::fromLatin1(CertificateSectionEnd)) + 1);
        QCOMPARE(line.contains(QStringLiteral(" ed ultima rata di ")), final);
        // The ordinal brings its own article: "del" followed by "la Seconda" reads "della
        // Seconda", so no space goes between them.
        QVERIFY(line.startsWith(QStringLiteral("CERTIFICATO N. %1 per il pagamento del").arg(sal) + cert.Ordinal));
    }

    void creditToStep_data() {
        QTest::addColumn<double>("credit");
        QTest::addColumn<double>("step");
        QTest::addColumn<double>("expected");
        QTest::newRow("1234,56 by 10") << 1234.56 << 10.0 << 1230.0;
        // The rest is cut off toward zero: -15 becomes -10, where rounding down would give -20.
        QTest::newRow("negative toward zero") << -15.0 << 10.0 << -10.0;
        QTest::newRow("exact multiple stays") << 28520.0 << 10.0 << 28520.0;
        // The subtraction in doubles can end a hair below 28197.06. Cutting it to whole cents as
        // it stands could then lose one.
        QTest::newRow("exact after a binary difference") << (67840.29 - 39643.23 + 0.0) << 0.01 << 28197.06;
        // In doubles 0.3 / 0.1 is just under 3, so a plain cut would give 0.2.
        QTest::newRow("tenths") << 0.3 << 0.1 << 0.3;
        // A step of 0 means no rounding, and must not be divided by.
        QTest::newRow("no step") << 1234.56 << 0.0 << 1234.56;
        // Taken to cents first, the credit is 28520.00 and stays. Cut directly it would fall a
        // whole step, to 28510.
        QTest::newRow("unrounded credit first to cents") << 28519.999999 << 10.0 << 28520.0;
    }
    void creditToStep() {
        QFETCH(double, credit);
        QFETCH(double, step);
        QFETCH(double, expected);
        QCOMPARE(RoundCreditToStep(credit, step), expected);
    }

    // Without retentions and earlier certificates there is nothing to deduct.
    void noDeductionBlock() {
        TempProgramFolder folder;
        SetUpWorkedJob();
        // Entries 4 and 5 hold the two retentions that make up the 3347,02 deducted from SAL 1,
        // which has no earlier certificate either.
        SalTable[1].SommeRit[4] = 0;
        SalTable[1].SommeRit[5] = 0;
        const CertificateComposition cert = Compose(1);
        QCOMPARE(RowOf(cert, QStringLiteral("DA CUI DETRAENDO")), -1);
        QCOMPARE(RowOf(cert, QStringLiteral("Totale delle detrazioni")), -1);
        // The whole 31876,43 of works is now the credit, and the step of 10,00 takes it down to
        // 31870,00.
        QCOMPARE(Plain(cert.Amount), QStringLiteral("31870,00"));
    }

    // An act with neither number nor date stays out of the recitals and of the total.
    void recitals() {
        TempProgramFolder folder;
        SetUpWorkedJob();
        const CertificateComposition cert = Compose(2);
        QCOMPARE(cert.Recitals.size(), 5);
        QCOMPARE(cert.Recitals.at(0), QStringLiteral("Il sottoscritto DIRETTORE DEI LAVORI"));
        QVERIFY(cert.Recitals.at(3).endsWith(QStringLiteral("somma di euro  280 000,00;")));
        // 999 belongs to the act with neither number nor date. The check goes over all the
        // recitals, so it cannot slip in under another wording.
        QVERIFY(!cert.Recitals.join(QLatin1Char('\n')).contains(QStringLiteral("999")));
        // A signer out of range is taken as the job data window keeps it.
        SignerRole = 7;
        const CertificateComposition other = Compose(2);
        QCOMPARE(other.Signer, 2);
        QCOMPARE(other.Recitals.at(0), QStringLiteral("Il sottoscritto RESPONSABILE DEL PROCEDIMENTO"));
    }

    // A double click on a memo edits its lines in the scratch notes; cancelled, they stay.
    void memoInScratchNotes() {
        TempProgramFolder folder;
        QStringList seen;
        bool confirm = true;
        // Plays the user's part: it reads the lines handed over in the file, leaves one new line
        // there and answers with confirm. The variable is held by reference, so changing it later
        // turns the same editor into a cancelled one.
        SetScratchNotesEditor([&] {
            seen = ReadNotesFile(ScratchNotesPath());
            WriteNotesFile(ScratchNotesPath(), {QStringLiteral("nuova riga")});
            return confirm;
        });
        QStringList lines = {QStringLiteral("uno"), QStringLiteral("due")};
        QVERIFY(EditLinesInScratchNotes(lines));
        QCOMPARE(seen, (QStringList{QStringLiteral("uno"), QStringLiteral("due")}));
        QCOMPARE(lines, QStringList{QStringLiteral("nuova riga")});
        confirm = false;
        QVERIFY(!EditLinesInScratchNotes(lines));
        QCOMPARE(lines, QStringList{QStringLiteral("nuova riga")});
        // The editor refers to local variables and has to go before they do.
        SetScratchNotesEditor(nullptr);
    }

    void guaranteeRetention_data() {
        QTest::addColumn<double>("earlier");
        QTest::addColumn<double>("current");
        QTest::addColumn<QString>("line");
        QTest::newRow("first") << 0.0 << 150.0
                               << "cui si aggiungono euro  150,00 corrispondenti alle ritenute di garanzia, coperte "
                                  "da fideiussione o polizza N. P-77 in data 01/08/2026.";
        QTest::newRow("after an earlier one")
            << 80.0 << 150.0
            << "cui si aggiungono euro  150,00 corrispondenti alle ulteriori ritenute di garanzia, coperte da "
               "fideiussione o polizza N. P-77 in data 01/08/2026.";
        // An earlier retention alone adds nothing: the sentence depends on the current instalment,
        // and the earlier one only brings in the word "ulteriori".
        QTest::newRow("none") << 80.0 << 0.0 << QString();
    }
    void guaranteeRetention() {
        QFETCH(double, earlier);
        QFETCH(double, current);
        QFETCH(QString, line);
        TempProgramFolder folder;
        SetUpWorkedJob();
        // The earlier amount goes on SAL 1 and the current one on SAL 2, the instalment composed.
        SalTable[1].RITGAR = earlier;
        SalTable[2].RITGAR = current;
        const CertificateComposition cert = Compose(2);
        // Three sentences are there in any case; the retention's is the fourth, at index 3.
        QCOMPARE(cert.Certifies.size(), line.isEmpty() ? 3 : 4);
        if (!line.isEmpty()) QCOMPARE(cert.Certifies.at(3), line);
    }

    // SAL 2's file, byte for byte.
    void goldenFile() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        SetUpWorkedJob();
        CertificateComposition cert = Compose(2);
        // Writing the file also records the amount and the date in the globals checked below.
        QVERIFY(WriteCertificateTempFile(cert));
        QCOMPARE(CertificateTempFile(), folder.path(QStringLiteral("CpagstLa.dat")));
        QCOMPARE(ReadFileBytes(CertificateTempFile()), ReadFileBytes(FixturePath(QStringLiteral("golden_certificate.dat"))));
        QCOMPARE(CertificateAmount, 32190.0);
        QCOMPARE(CertificateDate.day, 5);
        QCOMPARE(CertificateDate.month, 8);
        QCOMPARE(CertificateDate.year, 2026);
        // An amount equal to the composed rate is written without any message.
        QVERIFY(dialogs.messages().isEmpty());
    }

    // An empty row between filled rows is written, the trailing ones are not; a typed line that
    // equals the section marker cannot end its section.
    void gridRowsAndMarkerInFile() {
        TempProgramFolder folder;
        PriceColumn = 0;
        CertificateComposition cert;
        // One row more than the certificate's own, because row 0 is the header.
        cert.Grid = TextGrid(CertificateGridRowCount + 1, CertificateGridColumnCount);
        cert.Grid.setCell(1, CertificateDescriptionColumn, QStringLiteral("A"));
        cert.Grid.setCell(3, CertificateTotalColumn, QStringLiteral("5,00"));
        // A partial figure alone does not make a row count as filled, so the grid's section ends
        // with row 3 and this 7,00 is not expected in the file.
        cert.Grid.setCell(4, CertificatePartialColumn, QStringLiteral("7,00"));  // no description, no total
        cert.Heading = {QStringLiteral(" "), QStringLiteral(" ")};
        // The first line is the section marker itself, typed as text; in the file it must come out
        // altered. The blank last line is left out.
        cert.Recitals = {QString::fromLatin1(CertificateSectionEnd), QStringLiteral("x"), QStringLiteral("  ")};
        const QStringList lines = CertificateFileLines(cert);
        const QString m = QString::fromLatin1(CertificateSectionEnd);
        // Rows 1 to 3 give nine lines, three cells each: "A" and two empty ones, the empty row 2
        // as three, then two empty ones and "5,00". Without row 2's empty lines the cells after it
        // would shift when the file is read by threes.
        const QStringList expected = {
            QString(), m,  // the first heading line always
            QStringLiteral("CERTIFICATO N.  per il pagamento del rata di euro"),
            QStringLiteral("FINE#lista##@"), QStringLiteral("x"), m,
            QStringLiteral("A"), QString(), QString(), QString(), QString(), QString(), QString(), QString(),
            QStringLiteral("5,00"), m,
            m, QString(), QStringLiteral("2"), m};
        QCOMPARE(lines, expected);
    }

    // A typed total that differs from the composed rate is said on "&OK" and is the
    // certificate's one amount: the certificate line, the certifying sentence in figures and
    // words, a "Totale certificato" row below the rate with the VAT worked on it, and the
    // record; a second "&OK" with another total follows it again. What the user changed
    // himself stays: a sentence whose amount he rewrote, a grid with a row of his below.
    void typedTotalIsTheOneAmount_data() {
        QTest::addColumn<QString>("userEdit");
        QTest::addColumn<QString>("sentence");  // the sentence's figure and words, when it follows
        QTest::addColumn<QStringList>("tail");  // the grid from the credit row on
        // Each entry is description|partial|total. These two rows are the composed calculation and
        // stay as they are in all the cases, whatever total is typed.
        const QStringList rate = {"RISULTA IL CREDITO DELL'IMPRESA in euro||32197,06",
                                  "Arrotondato (a 10,00) euro||32190,00"};
        // The VAT follows the typed total, 10% of 30000,00 = 3000,00. The closing "||" is an empty
        // row, so nothing was left over below.
        QTest::newRow("as composed")
            << QString() << "rata di euro  30 000,00 (dicosi euro  trentamila);"
            << rate + QStringList{"Totale certificato euro||30000,00", "I.V.A. al 10%||3000,00",
                                  "Totale I.V.A. compresa euro||33000,00", "||"};
        // An empty sentence column tells the test to expect the user's own wording instead.
        QTest::newRow("sentence rewritten by the user")
            << "sentence" << QString()
            << rate + QStringList{"Totale certificato euro||30000,00", "I.V.A. al 10%||3000,00",
                                  "Totale I.V.A. compresa euro||33000,00", "||"};
        // With a row of the user's below, the grid is left alone: the VAT remains that of the
        // composed 32190,00 and no "Totale certificato" row is put in.
        QTest::newRow("a row of the user's below the VAT")
            << "row" << "rata di euro  30 000,00 (dicosi euro  trentamila);"
            << rate + QStringList{"I.V.A. al 10%||3219,00", "Totale I.V.A. compresa euro||35409,00",
                                  "Nota del direttore||"};
    }
    void typedTotalIsTheOneAmount() {
        QFETCH(QString, userEdit);
        QFETCH(QString, sentence);
        QFETCH(QStringList, tail);
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        SetUpWorkedJob();
        CertificateComposition cert = Compose(2);
        // Counted from the credit row: 1 below is the rounding, 2 the VAT, 3 the total with VAT,
        // and 4 the first free row, where the user's note goes.
        const int credit = RowOf(cert, QStringLiteral("RISULTA IL CREDITO"));
        const QString userSentence =
            QStringLiteral("che si puo' pagare all'impresa la rata di euro 30 000,00 (trentamila), come concordato;");
        if (userEdit == QLatin1String("sentence")) cert.Certifies[2] = userSentence;
        if (userEdit == QLatin1String("row")) cert.Grid.setCell(credit + 4, CertificateDescriptionColumn, QStringLiteral("Nota del direttore"));
        cert.Amount = QStringLiteral("30 000,00");
        QVERIFY(WriteCertificateTempFile(cert));
        QCOMPARE(dialogs.messages(),
                 QStringList{QStringLiteral("ATTENZIONE: Totale certificato 30 000,00 diverso dalla rata calcolata "
                                            "32 190,00: il certificato riporta 30 000,00")});
        QCOMPARE(CertificateAmount, 30000.0);
        // Reads the grid of the same certificate after the write, since the write itself puts the
        // typed total into its rows and sentences. Descriptions are trimmed because composed ones
        // can end with a space.
        const auto rowsFrom = [&](int first, int count) {
            QStringList rows;
            for (int r = first; r < first + count; ++r)
                rows << cert.Grid.cell(r, CertificateDescriptionColumn).trimmed() + QLatin1Char('|') +
                            Plain(cert.Grid.cell(r, CertificatePartialColumn)) + QLatin1Char('|') +
                            Plain(cert.Grid.cell(r, CertificateTotalColumn));
            return rows;
        };
        QCOMPARE(rowsFrom(credit, int(tail.size())), tail);
        if (sentence.isEmpty()) {
            QCOMPARE(cert.Certifies.at(2), userSentence);
        } else {
            QVERIFY2(cert.Certifies.at(2).endsWith(sentence), qPrintable(cert.Certifies.at(2)));
            // The composed figure must be gone from all the certifying sentences, not only from
            // the one that ends with the new total.
            QVERIFY(!cert.Certifies.join(QLatin1Char('\n')).contains(QStringLiteral("32 190")));
        }
        // The file: the certificate line, the sentence and the grid as above.
        const QString text = QString::fromLatin1(ReadFileBytes(CertificateTempFile()));
        QVERIFY(text.contains(QStringLiteral("per il pagamento della Seconda rata di euro  30 000,00\r\n")));
        QCOMPARE(text.count(QStringLiteral("32 190,00")), 1);  // the rounded credit's row alone

        if (userEdit.isEmpty()) {
            // "&OK" again with another total: the same row and the sentence follow it.
            dialogs.clear();
            cert.Amount = QStringLiteral("29 000,00");
            QVERIFY(WriteCertificateTempFile(cert));
            // Row credit + 2 already holds the total typed before. It is replaced and not added
            // to, which the empty fourth row confirms.
            QCOMPARE(rowsFrom(credit + 2, 4),
                     (QStringList{"Totale certificato euro||29000,00", "I.V.A. al 10%||2900,00",
                                  "Totale I.V.A. compresa euro||31900,00", "||"}));
            QVERIFY(cert.Certifies.at(2).endsWith(QStringLiteral("rata di euro  29 000,00 (dicosi euro  ventinovemila);")));
            QCOMPARE(CertificateAmount, 29000.0);
            // Back to the composed rate: nothing said, the certificate as composed, byte for byte.
            dialogs.clear();
            cert.Amount = QStringLiteral("32 190,00");
            // The added row and the rewritten sentence must both be undone here, or the file could
            // not equal the golden copy.
            QVERIFY(WriteCertificateTempFile(cert));
            QVERIFY(dialogs.messages().isEmpty());
            if (userEdit.isEmpty())
                QCOMPARE(ReadFileBytes(CertificateTempFile()),
                         ReadFileBytes(FixturePath(QStringLiteral("golden_certificate.dat"))));
        }
    }

    // A write that fails is reported by name and the previous file stays whole; nothing is
    // taken from the window.
    void failedWriteKeepsOldFile() {
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        SetUpWorkedJob();
        CertificateComposition cert = Compose(2);
        // A first write that succeeds gives the old file and the recorded amount and date that the
        // failed one must leave alone.
        QVERIFY(WriteCertificateTempFile(cert));
        const QByteArray before = ReadFileBytes(CertificateTempFile());
        // Amount and date both change, so whichever of them were recorded in spite of the failure
        // would show.
        cert.Amount = QStringLiteral("30 000,00");
        cert.Date = QStringLiteral("06/08/2026");
        SafeSaveFaultHook = [](const QString&) { return false; };
        QVERIFY(!WriteCertificateTempFile(cert));
        SafeSaveFaultHook = nullptr;
        QCOMPARE(ReadFileBytes(CertificateTempFile()), before);
        QCOMPARE(CertificateAmount, 32190.0);
        QCOMPARE(CertificateDate.day, 5);
        // The typed total said first, then the failure.
        QCOMPARE(dialogs.messages().size(), 2);
        // The message names the file by its full path.
        QVERIFY(dialogs.messages().at(1).contains(CertificateTempFile()));
    }

    void badAmountOrDate_data() {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("message");
        QTest::newRow("amount") << "12a" << "05/08/2026" << "Totale certificato errato";
        QTest::newRow("date") << "32 190,00" << "32/13/2026" << "Data certificato errata";
        // An empty date is refused like a wrong one; it is not taken as today or left blank.
        QTest::newRow("no date") << "32 190,00" << "" << "Data certificato errata";
    }
    void badAmountOrDate() {
        QFETCH(QString, amount);
        QFETCH(QString, date);
        QFETCH(QString, message);
        TempProgramFolder folder;
        ScriptedDialogs dialogs;
        SetUpWorkedJob();
        // 1 is no rate of the worked job, so finding it unchanged at the end shows that the
        // refused write recorded nothing.
        CertificateAmount = 1;
        CertificateComposition cert = Compose(2);
        cert.Amount = amount;
        cert.Date = date;
        QVERIFY(!WriteCertificateTempFile(cert));
        // The one message: a text that is no amount is refused before it is compared with the
        // composed rate, so no warning about a different total comes with it.
        QCOMPARE(dialogs.messages(), QStringList{QStringLiteral("Errore: ") + message});
        QVERIFY(!QFile::exists(CertificateTempFile()));
        QCOMPARE(CertificateAmount, 1.0);
    }

    // The entry rules are applied cell by cell after the text is in the grid. A "+" description
    // takes the one from the row above, an amount is rewritten with separators and two decimals,
    // and a zero becomes an empty cell.
    void gridEnter() {
        ScriptedDialogs dialogs;
        CertificateComposition cert;
        cert.Grid = TextGrid(CertificateGridRowCount + 1, CertificateGridColumnCount);
        cert.Grid.setCell(1, CertificateDescriptionColumn, QStringLiteral("Lavori"));
        cert.Grid.setCell(2, CertificateDescriptionColumn, QStringLiteral("+"));
        cert.Grid.setCell(1, CertificateTotalColumn, QStringLiteral("1234,5"));
        cert.Grid.setCell(2, CertificatePartialColumn, QStringLiteral("0"));
        CertificateGridEnter(cert, 2, CertificateDescriptionColumn);
        CertificateGridEnter(cert, 1, CertificateTotalColumn);
        CertificateGridEnter(cert, 2, CertificatePartialColumn);
        QCOMPARE(cert.Grid.cell(2, CertificateDescriptionColumn), QStringLiteral("Lavori"));
        QCOMPARE(cert.Grid.cell(1, CertificateTotalColumn), QStringLiteral("1 234,50"));
        QCOMPARE(cert.Grid.cell(2, CertificatePartialColumn), QString());
        QVERIFY(dialogs.messages().isEmpty());
    }
};

// No window is opened here: messages go to the scripted dialogs and the notes editor is a lambda.
QUIB_TEST_GUILESS_MAIN(TestPaymentCertificate)
#include "tst_payment_certificate.moc"
