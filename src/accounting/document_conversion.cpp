#include "accounting/document_conversion.h"

#include "accounting/accounting_state.h"
#include "accounting/book_files.h"
#include "accounting/works_data_file.h"
#include "accounting/works_data_form.h"
#include "core/access_control.h"
#include "core/dialogs.h"
#include "core/line_file.h"
#include "core/documents.h"
#include "core/paths.h"
#include "core/rounding.h"
#include "core/settings.h"
#include "core/text.h"
#include "estimating/bill_document.h"
#include "estimating/bill_editing.h"
#include "estimating/bill_state.h"
#include "estimating/book_choice.h"
#include "estimating/book_rows.h"
#include "estimating/row_file.h"
#include "estimating/row_model.h"

#include <QFileInfo>

#include <algorithm>
#include <utility>

namespace quib {

namespace {

// A bill keeps a quantity typed without factors on a row with only a numeric code; a book
// keeps one only on a row with an alphanumeric code. The book made from the bill gets that
// quantity as the row's first factor ("Num."), as its grid does with one typed there, so the
// book measures what the bill did.
void KeepBillQuantitiesInBook(RowList& rows) {
    for (RowNode& row : rows) {
        if (!QuantityStandsWithoutFactors(row, true) || QuantityStandsWithoutFactors(row, false)) continue;
        if (!IsNonZero(row.Quantity) || NotBlank(GetRowNumberText(row)) || NotBlank(GetRowLengthText(row)) ||
            NotBlank(GetRowWidthText(row)) || NotBlank(GetRowHeightText(row)))
            continue;
        if (std::any_of(row.Factors.begin(), row.Factors.end(), [](double f) { return IsNonZero(f); })) continue;
        double quantity = row.Quantity;
        if (!SetRowNumberText(row, RoundAndFormat(quantity, Settings.RoundBillQuantities, false))) continue;
        row.Factors[0] = quantity;
    }
}

std::function<void(int)> conversionWindow;

QString RowFileOf(const QString& base, bool bill) {
    return ChangeExt(base, QString::fromLatin1(bill ? BillRowFileExt : BookRowFileExt));
}

void Report(const ConversionProgressFn& progress, int percent) {
    if (progress) progress(percent);
}

QString MissingText(bool bill) {
    return bill ? QStringLiteral("Computo metrico non trovato: ")
                : QStringLiteral("Libretto delle misure non trovato: ");
}

// The dated SALs of a job's works data file, read without touching the job in memory.
int DatedSalsOfFile(const QString& documentPath) {
    QStringList lines;
    if (!ReadLineFile(ResolveExistingPath(WorksDataPath(documentPath)), lines)) return 0;
    // The reader fills the job's globals: those of the job in memory are put back.
    const WorksDataSnapshot job = TakeWorksData();
    ReadWorksDataLines(lines);
    int dated = 0;
    for (int n = 1; n <= SalCount; ++n)
        if (IsSalDated(SalTable[n])) ++dated;
    RestoreWorksData(job);
    return dated;
}

// The question before a target is replaced; "No" is its default. A book that holds SALs or
// rows already printed in the register says so: its measures would give way to the bill's
// rows, with its SALs left over them.
bool ConfirmReplaceTarget(const QString& targetFile, bool toBook) {
    const QString path = ResolveExistingPath(targetFile);
    if (!QFileInfo::exists(path)) return true;
    QString question = QStringLiteral("Confermi riscrittura %1").arg(targetFile);
    if (toBook) {
        const int sals = DatedSalsOfFile(StripExt(path));
        int registered = 0;
        RowList rows;
        RowFileHeader header;
        if (ReadRowFileForCheck(path, rows, header))
            registered = int(std::count_if(rows.cbegin(), rows.cend(), [](const RowNode& row) { return row.RegisterPage != 0; }));
        QStringList held;
        if (sals > 0) held << QString::number(sals) + QStringLiteral(" SAL");
        if (registered > 0)
            held << QString::number(registered) +
                        (registered == 1 ? QStringLiteral(" riga già stampata") : QStringLiteral(" righe già stampate")) +
                        QStringLiteral(" nel Registro di contabilità");
        if (!held.isEmpty())
            question += QStringLiteral("\nIl Libretto delle Misure contiene ") + held.join(QStringLiteral(" e ")) +
                        QStringLiteral(": le sue misure saranno sostituite dalle righe del Computo Metrico.");
    }
    return AskYesNoDefaultNo(question);
}

// The areas the conversion writes and reads.
int TargetModule(int direction) { return direction == ConvertBookToBill ? ModuleBill : ModuleAccounting; }
int SourceModule(int direction) { return direction == ConvertBookToBill ? ModuleAccounting : ModuleBill; }

}  // namespace

ConversionTexts DocumentConversionTexts(int direction) {
    if (direction == ConvertBookToBill)
        return {QStringLiteral("Crea Computo Metrico"), QStringLiteral(" Libretto delle Misure Origine "),
                QStringLiteral(" Computo Metrico da creare "), QStringLiteral("contabilita\\crea_computo.html")};
    return {QStringLiteral("Crea Libretto delle Misure"), QStringLiteral(" Computo Metrico Origine "),
            QStringLiteral(" Libretto delle Misure da creare "), QStringLiteral("computo\\crea_libretto.html")};
}

ConversionChoice BeginDocumentConversion(int direction) {
    ConversionChoice choice;
    choice.Direction = direction == ConvertBookToBill ? ConvertBookToBill : ConvertBillToBook;
    choice.Source = choice.Direction == ConvertBillToBook ? BillFile : BookFile;
    choice.Target = choice.Source;
    return choice;
}

bool BrowseConversionSource(ConversionChoice& choice) {
    if (choice.Direction == ConvertBillToBook) {
        if (!AskOpenBill(QStringLiteral("Computo Metrico Origine"), false)) return false;
        choice.Source = BillFile;
    } else {
        if (!AskOpenMeasurementBook(QStringLiteral("Libretto delle Misure Origine"), false)) return false;
        choice.Source = BookFile;
    }
    return true;
}

bool BrowseConversionTarget(ConversionChoice& choice) {
    const QString path = choice.Direction == ConvertBillToBook
                             ? AskSaveMeasurementBookName(QStringLiteral("Libretto delle Misure da creare"))
                             : AskBillPath(QStringLiteral("Computo Metrico da creare"));
    if (path.isEmpty()) return false;
    choice.Target = path;
    return true;
}

bool ConvertDocument(const ConversionChoice& choice, const ConversionProgressFn& progress) {
    const bool toBook = choice.Direction == ConvertBillToBook;
    if (IsBlank(choice.Source)) {
        ErrorBox(toBook ? QStringLiteral("Computo metrico di origine non definito")
                        : QStringLiteral("Libretto delle misure di origine non definito"));
        return false;
    }
    if (IsBlank(choice.Target)) {
        ErrorBox(toBook ? QStringLiteral("Libretto delle misure da creare non definito")
                        : QStringLiteral("Computo metrico da creare non definito"));
        return false;
    }
    const QString sourceFile = RowFileOf(choice.Source, toBook);
    const QString targetFile = RowFileOf(choice.Target, !toBook);
    // A missing source would give the target a file of its header alone: the rows the
    // target held would be lost for nothing.
    if (!QFileInfo::exists(ResolveExistingPath(sourceFile))) {
        ErrorBox(MissingText(toBook) + sourceFile);
        return false;
    }
    if (!ConfirmReplaceTarget(targetFile, toBook)) return false;
    Report(progress, 0);

    bool saved = false;
    if (toBook) {
        BillFile = StripExt(sourceFile);
        const RowFileStatus status = LoadBillRows(true);
        if (status != RowFileStatus::Loaded) {
            // An unreadable file was reported by its reader.
            if (status == RowFileStatus::Missing) ErrorBox(MissingText(true) + sourceFile);
            return false;
        }
        Report(progress, 40);
        FreeBookRows();
        BookFile = StripExt(targetFile);
        BookSaveBlocked = false;
        BookPriceListPath = BillPriceListPath;
        BookRows = std::move(BillRows);
        BillRows.clear();
        KeepBillQuantitiesInBook(BookRows);
        saved = SaveBookRows();
        FreeBookRows();
    } else {
        BookFile = StripExt(sourceFile);
        const RowFileStatus status = LoadBookRows(true);
        if (status != RowFileStatus::Loaded) {
            if (status == RowFileStatus::Missing) ErrorBox(MissingText(false) + sourceFile);
            return false;
        }
        Report(progress, 40);
        FreeBillRows();
        BillFile = StripExt(targetFile);
        BillSaveBlocked = false;
        BillPriceListPath = BookPriceListPath;
        BillRows = std::move(BookRows);
        BookRows.clear();
        saved = SaveBillRows();
        // A bill written over one that had a summary: the summary follows the new rows.
        if (saved) RefreshBillSummaryFile();
        FreeBillRows();
    }
    // The writer reported a failed write by name.
    if (!saved) return false;
    Report(progress, 80);

    // The new document gets its own copy of the local price list.
    if (!CopyPriceListFiles(StripExt(sourceFile), StripExt(targetFile))) {
        ErrorBox(QStringLiteral("Copia dell'elenco prezzi ") + StripExt(sourceFile) + QStringLiteral(" in ") +
                 StripExt(targetFile) + QStringLiteral(" non riuscita"));
        return false;
    }
    Report(progress, 100);
    return true;
}

void ShowDocumentConversion(int direction) {
    // The command checks the rights on its source's area; the document it writes is the
    // other area's. A user protected in both gave the password for the command a moment ago:
    // it is not asked twice for one click.
    const int target = TargetModule(direction);
    const bool passwordGiven = ModuleAccessProtected(SourceModule(direction)) && ModuleAccessProtected(target);
    if (!passwordGiven && !CheckModuleAccess(target, true, true)) return;
    if (conversionWindow) conversionWindow(direction);
}

void SetDocumentConversionWindow(std::function<void(int direction)> window) {
    conversionWindow = std::move(window);
}

}  // namespace quib
