// The works data file of a job (".L6t"): read by the program's reader, written back by its
// writer as the data window's OK would, and read again. Whatever the input, the file written
// must read back whole and write the same number of lines.
//
// Input: a selector byte (bit 0: the thousands separator is a blank; bit 1: the rows are
// loaded too; bit 2: the window allows formulas while it reads; top bit: the answer to
// questions), then the file's bytes.
#include "fuzz_support.h"

#include "accounting/accounting_state.h"
#include "estimating/book_rows.h"
#include "accounting/works_data.h"
#include "accounting/works_data_file.h"
#include "core/documents.h"
#include "core/line_file.h"
#include "core/rounding.h"
#include "core/settings.h"

#include <cstdlib>

namespace quib::fuzz {

namespace {

QString Document() { return DataPath(QStringLiteral("Lavoro")); }
QString WorksPath() { return Document() + QStringLiteral(".L6t"); }

}  // namespace

void FuzzOneInput(const QByteArray& input) {
    const Selected in = Select(input);
    Settings.BlankThousandsSep = (in.selector & 1) != 0;
    FormulasInNumbers = (in.selector & 4) != 0;
    SetDialogAnswerYes((in.selector & 128) != 0);
    ClearDataFolder();
    WriteBytes(WorksPath(), in.rest);
    BookFile = Document();
    if (in.selector & 2)
        LoadWorksDataAndRows(true);
    else
        LoadWorksData();
    (void)FindLastSal();
    for (int n = 1; n <= SalCount; ++n) (void)GetSalNetAmount(n);

    if (!SaveWorksData()) return;
    const QStringList written = SplitLines(ReadBytes(WorksPath()));
    const WorksDataReadResult again = ReadWorksDataLines(written);
    if (again.EndedEarly || WorksDataLines().size() != written.size()) std::abort();
}

QList<QByteArray> WriteSeeds() {
    ClearDataFolder();
    BookFile = Document();
    ResetWorksData();
    TRecSAL& sal = SalTable[1];
    sal.SGG = 15, sal.SMM = 3, sal.SAA = 2024;
    sal.TotSAL2 = 125000.5;
    sal.SommeRit[3] = -6250.03;
    sal.Polizza = QStringLiteral("P-17");
    sal.StampatoLmis = true;
    SalTable[23].SGG = 10, SalTable[23].SMM = 1, SalTable[23].SAA = 2026;
    SalTable[23].TotSAL2 = 1e9;
    SubmissionActs[1].NumRep = QStringLiteral("1234");
    SubmissionActs[1].Importo = 15000.75;
    MainContract.RegLuogo = QStringLiteral("Forlì");
    MainContract.Importo = 1234567.89;
    TenderVariationPercent = -12.345;
    CertificateShowVat = true;
    SignerRole = 1;
    WorksPage.caption(u"02") = QStringLiteral("[...]");
    WorksPage.value(u"01") = QStringLiteral("Comune di Forlì\n\nUfficio Tecnico");
    WorksPage.value(u"66") = QStringLiteral("30");
    WorksPage.DateSpanUnit = SpanInMonths;
    WorksPage.JobNote = QStringLiteral("Lotto 2");
    WorksPage.OtherDates[0] = {QStringLiteral("Sopralluogo"), QStringLiteral("12/02/2024")};
    WorksPage.CustomFields[0] = {QStringLiteral("CIG"), QStringLiteral("Z1A2B3")};
    WorksPage.Notes = QStringLiteral("più operai\n#FineListaMemo##");
    SaveWorksData();
    const QByteArray full = ReadBytes(WorksPath());
    QList<QByteArray> seeds;
    for (std::uint8_t how : {0, 1, 2, 5, 130}) seeds << WithSelector(how, full);
    // Cut inside the first SAL, and just after the notes (the layout with 20 SALs).
    seeds << WithSelector(0, full.left(200));
    const qsizetype notes = full.indexOf("#FineListaMemo##\r\n##FineListaMemo##\r\n");
    if (notes > 0) seeds << WithSelector(1, full.left(notes + 37));
    ResetWorksData();
    SaveWorksData();
    seeds << WithSelector(0, ReadBytes(WorksPath()));
    return seeds;
}

}  // namespace quib::fuzz
