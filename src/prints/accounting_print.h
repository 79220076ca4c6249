#pragma once
// The accounting print run without its window: the document of PrintDocumentKind composed
// from the job's works data and book rows, the names its outputs propose, and the record of a
// definitive print in the job.
//
//   AccountingPrintEngine engine;
//   if (ComposeAccountingDocument(engine)) {        // works data, rows, the L layout
//       ... preview or print (prints/ui/bill_preview_window.h: RunAccountingPrint)
//       RecordDefinitivePrint(engine);              // with DefinitivePrint only
//   }
#include "accounting/accounting_state.h"
#include "accounting/sal_records.h"  // UnrecordedCertificatesWarning
#include "prints/accounting_print_engine.h"

#include <QString>

#include <functional>
#include <memory>

namespace quib {

// Whether the accounting document of a kind is built: the book (30), the SAL (31), the payment
// certificate (32), the register (33), its summary (34), the summaries by work body, category
// and sub-category (36 to 38) and the rebar schedule (45).
bool AccountingPrintKindBuilt(int kind);
// The engine that composes a kind: the rebar schedule has one of its own.
std::unique_ptr<AccountingPrintEngine> NewAccountingPrintEngine(int kind);

// Loads the works data and the book rows of BookFile and the L layout of PrintDocumentKind,
// then composes the document. False, with nothing composed, when BookFile is blank, the kind
// is not built, or the book's row file is missing or unreadable (reported by name: a print
// never creates a job's files). The rebar schedule reads only its own file and the layout.
bool ComposeAccountingDocument(AccountingPrintEngine& engine, ComposeRun run = ComposeRun::First);

// The figures a definitive print of the engine's kind records in its SAL's row: the SAL's
// figures to date (31), the certificate's date and amount (32); nothing for other kinds.
void SetRecordedFigures(const AccountingPrintEngine& engine, TRecSAL& sal);

// While it lives, the row of the SAL in hand shows the figures the SAL or certificate print
// carries, the ones a definitive print records: the cover's fields read them, so the cover
// never names another amount than the pages it covers. The row is put back after.
class RecordedFiguresShown {
public:
    explicit RecordedFiguresShown(const AccountingPrintEngine& engine);
    ~RecordedFiguresShown();
    RecordedFiguresShown(const RecordedFiguresShown&) = delete;
    RecordedFiguresShown& operator=(const RecordedFiguresShown&) = delete;

private:
    int n_ = 0;
    TRecSAL saved_;
};

// BookFile + "_" + the kind's code.
QString DefaultAccountingPdfName();
// The bare name of BookFile, the kind's code and the page: "<book>_<code>_<page>.bmp".
QString DefaultAccountingPageImageName(int page);

inline constexpr char DefinitiveNotRecorded[] = "Stampa definitiva non registrata";
// Said when nothing of a definitive print came out: every print or PDF tried was refused.
inline constexpr char DefinitiveNotPrinted[] = "Stampa definitiva non registrata: nessuna pagina stampata o salvata in pdf";

// With DefinitivePrint, the print of SAL n in the job: StampatoLmis of SAL n for the book,
// StampatoRcon for the register (the rows were stamped while composing), for the SAL
// StampatoDsal with its totals to date (TotSAL2, TotSicr, TotMand) and PercMan, for the
// certificate StampatoCpag with CertificateAmount and CertificateDate. The works data, and for
// the book and the register the book rows, are then saved together: both new files are complete before either takes its name, and when one cannot be
// written neither is replaced, SalTable gets its values back and "Stampa definitiva non
// registrata" names the file. True when recorded, or when there was nothing to record.
bool RecordDefinitivePrint(const AccountingPrintEngine& engine);

// The accounting engine's entry (installed by the preview window): composes the document of
// PrintDocumentKind and previews it (true) or prints it, then records a definitive print.
using AccountingPrintRunnerFn = std::function<void(bool preview)>;
void SetAccountingPrintRunner(AccountingPrintRunnerFn runner);
void StartAccountingPrint(bool preview);

}  // namespace quib
