/*
 * Composes a payment certificate from the job's data in memory, lets a window edit it, and writes
 * the result as a line file. ShowCertificateComposer loads the data, builds one
 * CertificateComposition and lends it to the installed window; the editing rules and the final
 * write work on that same object. The composition keeps the texts together with the figures and
 * row numbers behind them, and this is how a total typed later can be carried into the sentence
 * and the grid. Several job-wide percentages and amounts are rounded in place while composing, and
 * the recorded amount and date change only after a successful write.
 */
#include "accounting/payment_certificate.h"

#include "accounting/accounting_state.h"
#include "accounting/sal_records.h"
#include "accounting/works_data.h"
#include "accounting/works_data_file.h"
#include "accounting/works_data_form.h"
#include "core/dates.h"
#include "core/dialogs.h"
#include "core/documents.h"
#include "core/line_file.h"
#include "core/paths.h"
#include "core/rounding.h"
#include "core/scratch_notes.h"
#include "core/settings.h"
#include "core/text.h"
#include "estimating/book_rows.h"
#include "pricelists/article_lookup.h"
#include "printing/print_kinds.h"
#include "printing/print_layout.h"

#include <cmath>

namespace quib {

namespace {

CertificateComposerWindowFn g_certificateWindow;

// Read from Settings at each call, so amounts follow the book's settings in force at that moment;
// they must not change between composing a text and searching for it again.
int CertAmountCode() { return Settings.RoundBookAmounts; }
double CertRound(double x) { return RoundByCode(CertAmountCode(), x); }
// An amount as the certificate writes it: blank when zero.
QString CertAmountText(double x) { return FormatNumber(CertAmountCode(), true, x); }

// The rate as the certifying sentence states it, in figures and in words.
QString CertRateText(double x) {
    // CertificateFollowAmount finds the rate in the sentence by building this same string again
    // and searching for it, so the text must depend only on the amount and the settings. Zero is
    // written out here, not left blank.
    const QString currency = CurrencyPrefix();
    return currency + TextOrDots(FormatNumber(CertAmountCode(), false, x)) + QStringLiteral(" (dicosi ") + currency +
           AmountInWords(CertAmountCode(), Settings.DecimalsInWords, x) + QLatin1Char(')');
}

// Also compared with the grid by CertificateFollowAmount, so the caption has to come out the same
// each time for one percentage.
QString CertVatCaption() {
    return QStringLiteral("I.V.A. al ") + FormatNumber(Settings.RoundPercentages, false, CertificateVatPercent) +
           QLatin1Char('%');
}

// A date with both day and month 0 counts as not set and gives empty text, whatever the year
// holds.
QString CertDateText(int day, int month, int year) {
    return day == 0 && month == 0 ? QString() : DateToText(day, month, year);
}

QStringList CertMemoLines(const QString& text) {
    // Splitting an empty string would give one empty line; the guard gives no lines, so an empty
    // memo adds nothing to the heading.
    if (text.isEmpty()) return {};
    return text.split(QLatin1Char('\n'));
}

// Fills the amounts grid row by row from row 1.
class CertGridFiller {
public:
    // Holds a reference to the grid, which must outlive the filler. Each call writes the three
    // cells of one row and moves down by one, so the order of the calls is the order of the
    // printed rows.
    explicit CertGridFiller(TextGrid& grid) : grid_(grid) {}
    void row(const QString& description, const QString& partial = QString(), const QString& total = QString()) {
        grid_.setCell(next_, CertificateDescriptionColumn, description);
        grid_.setCell(next_, CertificatePartialColumn, partial);
        grid_.setCell(next_, CertificateTotalColumn, total);
        ++next_;
    }
    void partial(const QString& description, double x) { row(description, CertAmountText(x)); }
    void total(const QString& description, double x) { row(description, QString(), CertAmountText(x)); }
    void blank() { row(QString()); }
    // The row the next call fills.
    int next() const { return next_; }

private:
    TextGrid& grid_;
    int next_ = 1;
};

// The contract and the submission acts share this sentence; they differ in the opening and in the
// words before the registration date. Missing main data goes through TextOrDots, which leaves a
// place to fill in.
QString CertContractLine(const QString& opening, const RContratti& act, const QString& registeredOn) {
    const QString currency = CurrencyPrefix();
    QString line = opening + TextOrDots(act.Data) + QStringLiteral(" rep. n. ") + TextOrDots(act.NumRep) +
                   QStringLiteral(" registrato a ") + TextOrDots(act.RegLuogo) + registeredOn +
                   TextOrDots(act.RegData);
    // Registration number and series are optional: when blank their words are left out altogether,
    // with no dots in their place.
    if (NotBlank(act.RegNum)) line += QStringLiteral(" al n. ") + act.RegNum;
    if (NotBlank(act.Serie)) line += QStringLiteral(" serie ") + act.Serie;
    return line + QStringLiteral(" di ") + currency + TextOrDots(CertAmountText(act.Importo)) + QLatin1Char(';');
}

// A memo's lines for the file: trailing blank lines left out.
QStringList CertMemoForFile(const QStringList& lines, bool keepFirst) {
    qsizetype last = lines.size();
    while (last > 0 && IsBlank(lines.at(last - 1))) --last;
    // The heading must give at least one line even when it is wholly blank. The first blank line
    // is taken back here, and an empty list gets one empty line below.
    if (keepFirst && last == 0) last = std::min<qsizetype>(1, lines.size());
    QStringList kept = lines.mid(0, last);
    if (keepFirst && kept.isEmpty()) kept << QString();
    return kept;
}

// A typed line that equals the marker would end its section early: its first "#" goes.
QString CertFileLine(const QString& text) {
    // Cleaning comes before the comparison, since a line could become equal to the marker only
    // once its control characters are gone. "FINE##lista##@" is then written as "FINE#lista##@".
    QString line = CleanText(text);
    if (line == QLatin1String(CertificateSectionEnd)) line.remove(line.indexOf(QLatin1Char('#')), 1);
    return line;
}

}  // namespace

QString CertificateSignerCaption(int signer) {
    static const char* const captions[CertificateSignerCount] = {"Ing. Capo", "Dir. Lav.", "Resp. Pr."};
    return signer >= 0 && signer < CertificateSignerCount ? QString::fromLatin1(captions[signer]) : QString();
}

double RoundCreditToStep(double credit, double step) {
    // Both values are rounded first, so a step too small for the amount code becomes 0 and
    // switches the rounding off, which also avoids a division by zero.
    const double c = CertRound(credit);
    const double s = CertRound(step);
    if (s == 0) return c;
    // A credit that is a multiple of the step stays itself even when the quotient comes out a
    // hair below the whole number in binary.
    double q = c / s;
    // In binary 0.3 / 0.1 gives 2.9999999999999996, and trunc alone would make it 2 and pay 0.2. A
    // quotient within 1e-9 of a whole number is taken as that number.
    const double whole = std::nearbyint(q);
    if (std::fabs(q - whole) < 1e-9) q = whole;
    // With amounts the code leaves whole, a credit of 1250 and a step of 100 give 12.5, then 12,
    // then 1200. A negative credit moves toward zero as well: -250 becomes -200.
    return CertRound(std::trunc(q) * s);
}

CertificateComposition BuildPaymentCertificate() {
    CertificateComposition cert;
    // A current number outside 1..SalCount falls back on FindLastSal, so a stale selection does
    // not index the table beyond its rows. Everything below describes this one SAL.
    const int n = CurrentSalNumber >= 1 && CurrentSalNumber <= SalCount ? CurrentSalNumber : FindLastSal();
    const TRecSAL& sal = SalTable[n];
    const QString currency = CurrencyPrefix();
    cert.Sal = n;
    cert.Final = FinalSal;
    cert.Caption = QStringLiteral("Certificato di Pagamento - ") + DisplayFileName(BookFile);

    // Heading.
    cert.Heading << WorksPage.value(u"80")
                 << QStringLiteral("Provincia di ") + TextOrDots(WorksPage.value(u"81")) << QStringLiteral(" ")
                 << QStringLiteral("OGGETTO:");
    cert.Heading << CertMemoLines(WorksPage.value(u"18"));
    if (NotBlank(WorksPage.value(u"09b")))
        cert.Heading << QStringLiteral("COMMITTENTE:  ") + TextOrDots(WorksPage.value(u"09b"));
    cert.Heading << QStringLiteral("IMPRESA:  ") + TextOrDots(WorksPage.value(u"11"));

    cert.Number = QString::number(n);
    cert.Date = CertDateText(sal.EGG, sal.EMM, sal.EAA);
    cert.Ordinal = OrdinalFeminine(n);
    cert.SalLabel = QStringLiteral("al SAL n. ") + QString::number(n) + QStringLiteral(" per i lavori fino al ") +
                    CertDateText(sal.SGG, sal.SMM, sal.SAA);

    TenderVariationPercent = RoundByCode(Settings.RoundPercentages, TenderVariationPercent);

    // Amounts.
    cert.Grid = TextGrid(CertificateGridRowCount + 1, CertificateGridColumnCount);
    cert.Grid.setCell(0, CertificateDescriptionColumn, QStringLiteral("Descrizione"));
    cert.Grid.setCell(0, CertificatePartialColumn, QStringLiteral("Parziali"));
    cert.Grid.setCell(0, CertificateTotalColumn, QStringLiteral("Totali"));
    CertGridFiller grid(cert.Grid);
    grid.blank();
    // The amounts chain starts here. For example, works of 10000 with an added sum of 500 give
    // 10500; a retention of 50 and earlier certificates of 6000 deduct 6050, which leaves a credit
    // of 4450. A step of 100 makes the rate 4400.
    cert.Works = CertRound(sal.TotSAL2 + GetSalVariationAmount(n));
    grid.partial(QStringLiteral("Per lavori e somministrazioni"), cert.Works);
    double sum = cert.Works;
    for (int i = 1; i <= SalSumRowCount; ++i) {
        // SommeOk divides the same rows in two: those set are added here, the others are deducted
        // further down. Zero rows are not printed on either side.
        if (!sal.SommeOk[i] || IsZero(sal.SommeRit[i])) continue;
        grid.partial(sal.DescSommeRit[i], sal.SommeRit[i]);
        sum += sal.SommeRit[i];
    }
    cert.Sum = CertRound(sum);
    grid.total(QStringLiteral("Sommano ") + currency, cert.Sum);
    grid.blank();

    double previous = 0;
    // Takes the recorded certificate totals of the SALs before n; n's own total is left out, so
    // composing the same certificate again does not deduct it from itself.
    for (int i = 1; i < n; ++i) previous += SalTable[i].TOTCPG;
    cert.Previous = CertRound(previous);
    double retentions = 0;
    for (int i = 1; i <= SalSumRowCount; ++i)
        if (!sal.SommeOk[i] && IsNonZero(sal.SommeRit[i])) retentions += sal.SommeRit[i];
    cert.Retentions = CertRound(retentions);
    cert.Deductions = CertRound(cert.Retentions + cert.Previous);
    // Tests the net of retentions and earlier certificates, so the whole section, heading
    // included, is dropped when nothing is to be deducted.
    if (IsNonZero(cert.Deductions)) {
        grid.row(QStringLiteral("DA CUI DETRAENDO"));
        for (int i = 1; i <= SalSumRowCount; ++i)
            if (!sal.SommeOk[i] && IsNonZero(sal.SommeRit[i])) grid.partial(sal.DescSommeRit[i], sal.SommeRit[i]);
        if (IsNonZero(cert.Previous))
            grid.partial(QStringLiteral("L'ammontare dei certificati precedenti"), cert.Previous);
        grid.total(QStringLiteral("Totale delle detrazioni ") + currency, cert.Deductions);
    }
    grid.blank();
    const double credit = CertRound(cert.Sum - cert.Deductions);
    // The row number is taken before the call that fills it, since total() moves the filler on.
    cert.RateRow = grid.next();
    grid.total(QStringLiteral("RISULTA IL CREDITO DELL'IMPRESA in ") + currency, credit);

    CertificateRoundingStep = CertRound(CertificateRoundingStep);
    // A final certificate pays the credit to the last unit, as there is no later one to carry the
    // remainder.
    cert.Credit = cert.Final ? credit : RoundCreditToStep(credit, CertificateRoundingStep);
    cert.Rounded = FloatsDiffer(cert.Credit, credit);
    // The rate differing from the credit is always shown, so that the column adds up to what is
    // paid; "Riporta nel certificato" shows the step even when the credit needed no rounding.
    const bool stepApplies = !cert.Final && IsNonZero(CertificateRoundingStep);
    if (cert.Rounded || (CertificateShowRounding && stepApplies)) {
        // RateRow moves to the rounded row, because that is the one holding cert.Credit.
        // CertificateFollowAmount checks this cell against the credit and inserts a typed total
        // just below it.
        cert.RateRow = grid.next();
        grid.total(QStringLiteral("Arrotondato (a ") + CertAmountText(CertificateRoundingStep) + QStringLiteral(") ") +
                       currency,
                   cert.Credit);
    }
    // Stated says what the texts carry now, while Credit stays the computed rate. They are equal
    // until a different total is confirmed.
    cert.Stated = cert.Credit;

    CertificateVatPercent = RoundByCode(Settings.RoundPercentages, CertificateVatPercent);
    // Worked on the rate to pay, not on the unrounded credit: 10 percent of 4400 is 440, for a
    // total of 4840. The figure is computed even when its rows are not shown.
    cert.Vat = CertRound(cert.Credit * CertificateVatPercent / 100);
    if (CertificateShowVat && IsNonZero(CertificateVatPercent)) {
        // Tells CertificateFollowAmount that exactly two rows, tax and total, follow the rate and
        // must be worked again with it.
        cert.VatRows = true;
        grid.total(CertVatCaption(), cert.Vat);
        grid.total(QStringLiteral("Totale I.V.A. compresa ") + currency, CertRound(cert.Credit + cert.Vat));
    }

    // Recitals.
    cert.Recitals << QStringLiteral("Il sottoscritto ") + TextOrDots(GetSignerTitle(false));
    // Rounded in the job's own contract record, so the sum below adds the same figure the recital
    // prints.
    MainContract.Importo = CertRound(MainContract.Importo);
    double contractTotal = MainContract.Importo;
    cert.Recitals << CertContractLine(QStringLiteral("VISTO il Contratto in data "), MainContract, QStringLiteral(" il "));
    for (const RContratti& act : SubmissionActs) {
        // An act with neither number nor date is an unused entry and is skipped with its amount;
        // either one is enough for it to be listed and counted.
        if (IsBlank(act.NumRep) && IsBlank(act.Data)) continue;
        cert.Recitals << CertContractLine(QStringLiteral("l'Atto di sottomissione in data "), act,
                                      QStringLiteral(" in data "));
        // Each act is rounded before it is added, so the total agrees with the amounts printed
        // line by line.
        contractTotal += CertRound(act.Importo);
    }
    cert.Recitals << QStringLiteral("con il quale fu affidato alla predetta Impresa l'esecuzione dei lavori "
                                    "sopraindicati per l'aggiudicata somma di ") +
                         currency + TextOrDots(CertAmountText(contractTotal)) + QLatin1Char(';');
    cert.Recitals << QStringLiteral("RISULTANDO dalla contabilita' sino ad oggi che l'ammontare dei lavori eseguiti "
                                    "e delle spese fatte ascende al netto a ") +
                         currency + TextOrDots(CertAmountText(cert.Sum)) + QStringLiteral(" e cioe':");

    // Certifying sentence.
    cert.Certifies << QStringLiteral("C E R T I F I C A") << QStringLiteral(" ");
    cert.Certifies << QStringLiteral("che ") + CertifiesText + QStringLiteral(", si puo' pagare all'impresa la rata di ") +
                          CertRateText(cert.Credit) + QLatin1Char(';');
    // The guarantee amount is stated beside the rate and enters neither the credit nor the tax.
    if (IsNonZero(sal.RITGAR)) {
        bool earlier = false;
        // "ulteriori" is written only when an earlier SAL already had such an amount.
        for (int i = 1; i < n; ++i) earlier = earlier || IsNonZero(SalTable[i].RITGAR);
        cert.Certifies << QStringLiteral("cui si aggiungono ") + currency + CertAmountText(sal.RITGAR) +
                              QStringLiteral(" corrispondenti alle ") +
                              (earlier ? QStringLiteral("ulteriori ") : QString()) +
                              QStringLiteral("ritenute di garanzia, coperte da fideiussione o polizza N. ") +
                              TextOrDots(sal.Polizza) + QStringLiteral(" in data ") +
                              TextOrDots(CertDateText(sal.PGG, sal.PMM, sal.PAA)) + QLatin1Char('.');
    }

    cert.Insurance << QStringLiteral("Gli operai dell'impresa sono assicurati presso l'I.N.A.I.L. di ") +
                          TextOrDots(InailPolicyPlace) + QStringLiteral(" con polizza N. ") +
                          TextOrDots(InailPolicyNumber) + QStringLiteral(" in data ") + TextOrDots(InailPolicyDate) +
                          QStringLiteral(" con decorrenza ") + TextOrDots(InailPolicyStart) + QLatin1Char('.');

    cert.Signer = ClampSignerRole(SignerRole);
    // The amount is kept as text because the user edits it; it is read back as a number on
    // confirmation. A credit of zero shows as blank.
    cert.Amount = CertAmountText(cert.Credit);
    return cert;
}

QStringList CertificateFileLines(const CertificateComposition& cert) {
    const QString marker = QString::fromLatin1(CertificateSectionEnd);
    QStringList lines;
    // Each list is closed by the marker, even an empty one, since a reader has no other way of
    // knowing its length.
    const auto memo = [&](const QStringList& memoLines, bool keepFirst) {
        for (const QString& line : CertMemoForFile(memoLines, keepFirst)) lines << CertFileLine(line);
        lines << marker;
    };
    memo(cert.Heading, true);
    lines << CertFileLine(QStringLiteral("CERTIFICATO N. ") + cert.Number + QStringLiteral(" per il pagamento del") +
                      cert.Ordinal + (cert.Final ? QStringLiteral(" ed ultima") : QString()) +
                      QStringLiteral(" rata di ") + CurrencyPrefix() + cert.Amount);
    memo(cert.Recitals, false);
    // Rows after the last one with a description or a total are not written. Blank rows before it
    // are kept as three empty lines, so the spacing of the grid survives.
    int lastRow = 0;
    for (int r = 1; r < cert.Grid.rowCount(); ++r)
        if (NotBlank(cert.Grid.cell(r, CertificateDescriptionColumn)) ||
            NotBlank(cert.Grid.cell(r, CertificateTotalColumn)))
            lastRow = r;
    for (int r = 1; r <= lastRow; ++r)
        for (int c = 0; c < CertificateGridColumnCount; ++c) lines << CertFileLine(cert.Grid.cell(r, c));
    lines << marker;
    memo(cert.Certifies, false);
    lines << CertFileLine(cert.Date);
    lines << QString::number(cert.Signer);
    memo(cert.Insurance, false);
    return lines;
}

QString CertificateTempFile() { return PrintNotesFilePathOf(CertificatePrintKind, LayoutTarget::L); }

void CertificateFollowAmount(CertificateComposition& cert, double amount) {
    amount = CertRound(amount);
    // Nothing to do when the texts already carry this amount, so confirming twice does not add a
    // second row.
    if (!FloatsDiffer(amount, cert.Stated)) return;
    // The sentence: its figure and words as composed, wherever the user left them.
    const QString stated = CertRateText(cert.Stated);
    // The search uses the amount last stated, not the computed one, so a second correction still
    // finds the first. Only the first line containing it changes; if the user reworded the figure,
    // the sentence is left alone.
    for (QString& line : cert.Certifies) {
        const qsizetype at = line.indexOf(stated);
        if (at < 0) continue;
        line.replace(at, stated.size(), CertRateText(amount));
        break;
    }
    // The grid: the rate's own rows, only while they read as composed.
    TextGrid& grid = cert.Grid;
    const int rate = cert.RateRow;
    // No rate row means no grid to adjust, but the new amount must still be remembered for the
    // next search.
    if (rate < 1) {
        cert.Stated = amount;
        return;
    }
    const int vatRows = cert.VatRows ? 2 : 0;
    const int typed = rate + 1;
    const auto rowIs = [&](int r, const QString& description, const QString& total) {
        return grid.contains(r, CertificateTotalColumn) && grid.cell(r, CertificateDescriptionColumn) == description &&
               IsBlank(grid.cell(r, CertificatePartialColumn)) && grid.cell(r, CertificateTotalColumn) == total;
    };
    const auto rowBlank = [&](int r) {
        if (!grid.contains(r, CertificateTotalColumn)) return false;
        for (int c = 0; c < CertificateGridColumnCount; ++c)
            if (NotBlank(grid.cell(r, c))) return false;
        return true;
    };
    const QString currency = CurrencyPrefix();
    const QString typedCaption = QStringLiteral("Totale certificato ") + currency;
    // The rows as they stand: the rate, the typed row when there is one, the VAT rows.
    const int vatFrom = cert.TypedRow > 0 ? typed + 1 : typed;
    // From here one flag gathers the checks: a single cell that differs from the composed text
    // leaves the whole grid as the user has it, so no typed figure is overwritten.
    bool composed = grid.cell(rate, CertificateTotalColumn) == CertAmountText(cert.Credit);
    if (cert.TypedRow > 0) composed = composed && rowIs(typed, typedCaption, CertAmountText(cert.Stated));
    const double statedVat = CertRound(cert.Stated * CertificateVatPercent / 100);
    if (vatRows > 0)
        composed = composed && rowIs(vatFrom, CertVatCaption(), CertAmountText(statedVat)) &&
                   rowIs(vatFrom + 1, QStringLiteral("Totale I.V.A. compresa ") + currency,
                         CertAmountText(CertRound(cert.Stated + statedVat)));
    // A new row needs the row below the composed ones free.
    if (cert.TypedRow == 0) composed = composed && rowBlank(vatFrom + vatRows);
    if (composed) {
        // Back to the composed rate the rows are as composed; another total has its own row.
        const bool own = FloatsDiffer(amount, cert.Credit);
        // Rows are written again from just below the rate. With the rate in row 12, a first typed
        // total takes 13 and pushes the two tax rows from 13 and 14 to 14 and 15.
        int r = typed;
        if (own) {
            grid.setCell(r, CertificateDescriptionColumn, typedCaption);
            grid.setCell(r, CertificatePartialColumn, QString());
            grid.setCell(r++, CertificateTotalColumn, CertAmountText(amount));
        }
        if (vatRows > 0) {
            const double vat = CertRound(amount * CertificateVatPercent / 100);
            grid.setCell(r, CertificateDescriptionColumn, CertVatCaption());
            grid.setCell(r++, CertificateTotalColumn, CertAmountText(vat));
            grid.setCell(r, CertificateDescriptionColumn, QStringLiteral("Totale I.V.A. compresa ") + currency);
            grid.setCell(r++, CertificateTotalColumn, CertAmountText(CertRound(amount + vat)));
        }
        // When the total returns to the computed rate the rows move up by one, and r now stands on
        // the row left over at the bottom, which has to be emptied.
        if (!own && cert.TypedRow > 0)
            for (int c = 0; c < CertificateGridColumnCount; ++c) grid.setCell(r, c, QString());
        cert.TypedRow = own ? typed : 0;
    }
    // Set even when the grid was left alone, since the next call looks for this amount.
    cert.Stated = amount;
}

bool WriteCertificateTempFile(CertificateComposition& cert) {
    double amount = 0;
    // Amount and date are checked before anything is changed, so a refusal leaves the composition,
    // the file and the recorded values as they were.
    if (!ParseNumber(cert.Amount, CertAmountCode(), amount)) {
        ErrorBox(QStringLiteral("Totale certificato errato"));
        return false;
    }
    if (amount < 0) {
        ErrorBox(QString::fromLatin1(CertificateNegativeTotal));
        return false;
    }
    const DateParts date = ParseDate(cert.Date);
    // A blank date may be left in the field while editing but is refused here: a written
    // certificate needs one.
    if (IsBlank(cert.Date) || DateToText(date).isEmpty()) {
        ErrorBox(QStringLiteral("Data certificato errata"));
        return false;
    }
    // One certificate, one amount: the sentence and the grid follow the total that is recorded.
    if (FloatsDiffer(CertRound(amount), cert.Credit))
        WarningBox(QStringLiteral("Totale certificato ") + FormatNumber(CertAmountCode(), false, amount) +
                   QStringLiteral(" diverso dalla rata calcolata ") +
                   FormatNumber(CertAmountCode(), false, cert.Credit) +
                   QStringLiteral(": il certificato riporta ") + FormatNumber(CertAmountCode(), false, amount));
    // Must come before the lines are built, or the file would state the old rate in its sentence
    // and grid. If the write then fails the composition keeps the new amount, and a retry finds it
    // already stated.
    CertificateFollowAmount(cert, amount);
    const QString path = CertificateTempFile();
    QString error;
    if (!WriteLineFile(path, CertificateFileLines(cert), &error)) {
        ErrorBox(QStringLiteral("Impossibile salvare il file ") + path + QLatin1Char('\n') + error);
        return false;
    }
    CertificateAmount = amount;
    CertificateDate = {std::uint16_t(date.day), std::uint16_t(date.month), std::uint16_t(date.year)};
    return true;
}

void CertificateGridEnter(CertificateComposition& cert, int row, int column) {
    TextGrid& grid = cert.Grid;
    // Row 0 holds the headings and is never altered.
    if (!grid.contains(row, column) || row < 1) return;
    // Copying starts from row 2, since the cell above row 1 is a heading. It is done before the
    // number is rewritten, so a copied amount passes through the same formatting.
    if (row > 1 && grid.cell(row, column) == QLatin1String("+")) grid.setCell(row, column, grid.cell(row - 1, column));
    if (column == CertificatePartialColumn || column == CertificateTotalColumn)
        grid.setCell(row, column, NormalizeNumberText(grid.cell(row, column), CertAmountCode(), true));
}

bool CertificateDateLeft(CertificateComposition& cert) {
    // An empty date is accepted while moving between fields; spaces alone are cleared.
    if (IsBlank(cert.Date)) {
        cert.Date.clear();
        return true;
    }
    const QString written = NormalizeDateText(cert.Date);
    if (written.isEmpty()) {
        ErrorBox(QStringLiteral("Data certificato errata"));
        return false;
    }
    cert.Date = written;
    return true;
}

void CertificateAmountLeft(CertificateComposition& cert) {
    cert.Amount = NormalizeNumberText(cert.Amount, CertAmountCode(), true);
}

void InsertTodayInCertificate(CertificateComposition& cert) { cert.Date = TodayText(); }

bool EditLinesInScratchNotes(QStringList& lines) {
    // The lines pass through the scratch notes file: written, edited, then read back. A failed
    // write or an unconfirmed edit returns before the reading, so the caller's lines stay
    // unchanged.
    const QString path = ScratchNotesPath();
    if (!WriteNotesFile(path, lines)) return false;
    if (!EditScratchNotes()) return false;
    lines = ReadNotesFile(path);
    return true;
}

bool ShowCertificateComposer() {
    LoadWorksData();
    // The works net by the book's own settings, whatever was read before.
    TakeBookFileSettings();
    // The data and the book's settings must be in place first, because composing rounds and
    // formats by them. It runs before the window check, so the in-place rounding takes place even
    // when no window is installed.
    CertificateComposition cert = BuildPaymentCertificate();
    if (!g_certificateWindow) return false;
    // The works amount is what SAL n's definitive print recorded: without it the certificate
    // would pay the deductions back as a negative rate.
    if (IsZero(SalTable[cert.Sal].TotSAL2)) {
        const QString message = QStringLiteral("Importo del SAL ") + QString::number(cert.Sal) +
                                QStringLiteral(" non registrato: stampare prima in definitivo lo Stato di avanzamento");
        // Only a definitive print stops here; a draft warns and goes on with the zero works
        // amount.
        if (DefinitivePrint) {
            ErrorBox(message);
            return false;
        }
        WarningBox(message);
    }
    // The certificate pays SAL n's record less the certificates recorded before it: said when
    // one of those was never recorded, or a record no longer matches the book.
    QStringList warnings;
    const QString unrecorded = UnrecordedCertificatesWarning(cert.Sal);
    if (!unrecorded.isEmpty()) warnings << unrecorded;
    warnings << SalRecordMismatches(cert.Sal);
    if (!warnings.isEmpty()) WarningBox(warnings.join(QLatin1Char('\n')));
    FormulasInNumbers = true;
    // The window gets the local composition by reference and must not keep it after returning.
    // Confirmation runs inside this call, so formulas are still accepted when the amount is read
    // for the file.
    const bool confirmed = g_certificateWindow(cert);
    FormulasInNumbers = false;
    return confirmed;
}

void SetCertificateComposerWindow(CertificateComposerWindowFn window) { g_certificateWindow = std::move(window); }

}  // namespace quib
