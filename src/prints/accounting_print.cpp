// The accounting print run's model side: composing a document from the job, the names of its
// outputs, and the definitive print's record in the job.
#include "prints/accounting_print.h"

#include "accounting/accounting_state.h"
#include "accounting/works_data_file.h"
#include "core/dialogs.h"
#include "core/documents.h"
#include "core/last_session.h"
#include "core/paths.h"
#include "core/rounding.h"
#include "core/safe_save.h"
#include "core/text.h"
#include "estimating/book_rows.h"
#include "estimating/row_file.h"
#include "estimating/row_model.h"
#include "printing/print_kinds.h"
#include "printing/print_layout.h"
#include "prints/rebar_schedule_print.h"

#include <QFileInfo>
#include <QStringList>

namespace quib {

namespace {

AccountingPrintRunnerFn g_accountingRunner;

QString BookRowPath() { return ChangeExt(BookFile, QString::fromLatin1(BookRowFileExt)); }

}  // namespace

bool AccountingPrintKindBuilt(int kind) { return (kind >= 30 && kind <= 34) || (kind >= 36 && kind <= 38) || kind == 45; }

std::unique_ptr<AccountingPrintEngine> NewAccountingPrintEngine(int kind) {
    if (kind == 45) return std::make_unique<RebarSchedulePrintEngine>();
    return std::make_unique<AccountingPrintEngine>();
}

bool ComposeAccountingDocument(AccountingPrintEngine& engine, ComposeRun run) {
    if (IsBlank(BookFile) || !AccountingPrintKindBuilt(PrintDocumentKind)) return false;
    engine.Device.ColumnFloorTexts = {};
    if (PrintDocumentKind == 45) {
        // The cover's job: the open book's works data read afresh, blank without a book.
        LoadWorksDataFile(RebarScheduleBook);
        CurrentSalNumber = 1;
        LoadPrintLayout(LayoutTarget::L);
        // Pages laid out on columns that do not fit are not shown, printed or written.
        return engine.BuildDocument() && engine.Device.LayoutFits();
    }
    const QString rows = ResolveExistingPath(BookRowPath());
    if (!QFileInfo(rows).isFile()) {
        ErrorBox(QStringLiteral("Impossibile aprire il file ") + rows + QStringLiteral(": stampa annullata"));
        return false;
    }
    LoadWorksData();
    // What did not read whole prints only when the user says so; a definitive print, which
    // marks the book's rows as printed, never.
    const bool whole = LoadBookRows(true) == RowFileStatus::Loaded && !BookSaveBlocked;
    if (!whole && (DefinitivePrint || !BookSaveBlocked)) {
        ErrorBox(QStringLiteral("Il file ") + rows + QStringLiteral(" non è stato letto per intero: stampa annullata"));
        FreeBookRows();
        return false;
    }
    if (!whole && run == ComposeRun::First && !ConfirmBookReadPartly()) {
        FreeBookRows();
        return false;
    }
    if (run == ComposeRun::First && (PrintDocumentKind == 33 || (PrintDocumentKind == 31 && FinalSal))) {
        // The print goes on after the warning.
        const QString missing = UnrecordedCertificatesWarning(CurrentSalNumber);
        if (!missing.isEmpty()) WarningBox(missing);
    }
    // The rows as read: a second composition starts from them again.
    const RowList read = BookRows;
    const auto compose = [&] {
        LoadPrintLayout(LayoutTarget::L);
        engine.StampBookRows = DefinitivePrint && PrintDocumentKind == 30;
        engine.StampRegisterRows = DefinitivePrint && PrintDocumentKind == 33;
        return engine.BuildDocument() && engine.Device.LayoutFits();
    };
    if (!compose()) return false;
    // A figure wider than its column: composed again with the column as wide as the figure
    // (the description narrower), its messages given once.
    if (!engine.RaiseFigureFloors()) return true;
    BookRows = read;
    const bool messages = engine.ComposeMessages;
    engine.ComposeMessages = false;
    const bool composed = compose();
    engine.ComposeMessages = messages;
    return composed;
}

QString DefaultAccountingPdfName() { return BookFile + QLatin1Char('_') + GetPrintKindCode(); }

QString DefaultAccountingPageImageName(int page) {
    return BareFileName(BookFile) + QLatin1Char('_') + GetPrintKindCode() + QLatin1Char('_') +
           QString::number(page) + QStringLiteral(".bmp");
}

void SetRecordedFigures(const AccountingPrintEngine& engine, TRecSAL& sal) {
    if (engine.Kind == 31) {
        // The figures to date from every book row, whatever the print's period, items or order.
        sal.TotSAL2 = engine.SalToDate.TotSAL2;
        sal.TotSicr = engine.SalToDate.TotSicr;
        sal.TotMand = engine.SalToDate.TotMand;
        sal.PercMan = engine.SalToDate.PercMan;
    } else if (engine.Kind == 32) {
        sal.TOTCPG = CertificateAmount;
        sal.EGG = CertificateDate.day;
        sal.EMM = CertificateDate.month;
        sal.EAA = CertificateDate.year;
    }
}

RecordedFiguresShown::RecordedFiguresShown(const AccountingPrintEngine& engine) {
    if (engine.Kind != 31 && engine.Kind != 32) return;
    if (engine.SalNumber < 1 || engine.SalNumber > SalCount) return;
    n_ = engine.SalNumber;
    saved_ = SalTable[n_];
    SetRecordedFigures(engine, SalTable[n_]);
}

RecordedFiguresShown::~RecordedFiguresShown() {
    if (n_ > 0) SalTable[n_] = saved_;
}

bool RecordDefinitivePrint(const AccountingPrintEngine& engine) {
    if (!DefinitivePrint || !AccountingPrintKindBuilt(engine.Kind)) return true;
    const int n = engine.SalNumber;
    if (n < 1 || n > SalCount) return true;
    const OneBasedArray<TRecSAL, SalCount> before = SalTable;
    TRecSAL& sal = SalTable[n];
    switch (engine.Kind) {
    case 30: sal.StampatoLmis = true; break;
    case 33: sal.StampatoRcon = true; break;
    case 31: sal.StampatoDsal = true; break;
    case 32: sal.StampatoCpag = true; break;
    default: break;
    }
    SetRecordedFigures(engine, sal);
    // The book and the register stamped the rows: they are saved with the works data.
    const bool withRows = engine.Kind == 30 || engine.Kind == 33;

    // Both files are staged complete before either replaces its old one.
    QString failedPath;
    bool recorded = false;
    {
        FileSetReplacement files(BookFile);
        if (!SaveWorksData()) {
            failedPath = WorksDataPath(BookFile);
        } else if (withRows && !BookRows.empty() && !SaveBookRows()) {
            failedPath = BookRowPath();
        } else {
            QString error;
            recorded = files.commit(&error, &failedPath);
            if (!recorded && failedPath.isEmpty()) failedPath = WorksDataPath(BookFile);
        }
    }
    if (recorded) return true;
    SalTable = before;
    ErrorBox(QString::fromLatin1(DefinitiveNotRecorded) + QStringLiteral(": ") + failedPath);
    return false;
}

void SetAccountingPrintRunner(AccountingPrintRunnerFn runner) { g_accountingRunner = std::move(runner); }

void StartAccountingPrint(bool preview) {
    if (g_accountingRunner) g_accountingRunner(preview);
}

}  // namespace quib
