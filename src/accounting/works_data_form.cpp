/*
 * Moves a job's data between the globals that hold it (contracts, certificate settings, SAL table,
 * WorksPage) and WorksFormState, the texts a window edits. ShowWorksDataForm takes a snapshot of
 * those globals, loads the document's data over them, fills the form and runs the window; without
 * a confirmation the snapshot goes back. ConfirmWorksDataForm walks the form twice with the same
 * code, first to list what does not read, then to store it and save the file. Named configurations
 * are a second route: they write the form to a file and read it back by position, so writer and
 * reader must keep one order.
 */
#include "accounting/works_data_form.h"

#include "accounting/sal_dates_pages.h"
#include "accounting/works_data_file.h"
#include "core/config_sets.h"
#include "core/dialogs.h"
#include "core/documents.h"
#include "core/file_dialogs.h"
#include "core/file_stamp.h"
#include "core/line_file.h"
#include "core/lookups.h"
#include "core/paths.h"
#include "core/rounding.h"
#include "core/settings.h"
#include "core/text.h"
#include "estimating/book_rows.h"

#include <QFileInfo>

#include <cmath>
#include <vector>

namespace quib {

// One state shared by successive openings: ShowWorksDataForm refills its texts but keeps the page
// last shown. ResetWorksForm replaces it as a whole.
WorksFormState WorksForm;

namespace {

// The function that runs the window. While it is empty, ShowWorksDataForm counts the window as not
// shown and puts the job's data back.
WorksDataWindowFn Window;
// The works data as the question about a file changed by another program names them.
constexpr DocumentNoun WorksDataDocumentNoun{"I dati del lavoro", false, true};

// Read from Settings at each call, so a form filled after TakeBookFileSettings is formatted with
// the codes in force by then.
int FormAmountCode() { return Settings.RoundBookAmounts; }
int FormPercentCode() { return Settings.RoundPercentages; }

// The position of a field number in WorksFields. Value uses the result as an index without a
// check, so pass only numbers that the table holds.
int Field(const char* number) { return WorksFieldIndex(QString::fromLatin1(number)); }
QString& Value(WorksFormState& form, const char* number) { return form.Values[std::size_t(Field(number))]; }
const QString& Value(const WorksFormState& form, const char* number) {
    return form.Values[std::size_t(Field(number))];
}

// Compares the whole number, so "42" does not match "42b".
bool FieldIs(int i, std::initializer_list<const char*> numbers) {
    const QLatin1String number(WorksFields[std::size_t(i)].Number);
    for (const char* n : numbers)
        if (number == QLatin1String(n)) return true;
    return false;
}

// Fields whose texts are dates or amounts, written again when left.
bool IsDateField(int i) { return FieldIs(i, {"32", "35", "68", "90"}); }
// Kept apart from the other dates because leaving one of these also recomputes the spans between
// them.
bool IsSpanDateField(int i) { return FieldIs(i, {"61", "62", "63", "64", "65"}); }
// These are rewritten as amounts when left. On storing, only 33 and 42b are read as numbers, by
// Storer::globalField; for the others this list decides the look of the text and nothing more.
bool IsAmountField(int i) {
    return FieldIs(i, {"33", "40", "41", "42", "42b", "43", "43b", "44", "45", "46"});
}
bool IsPercentField(int i) { return FieldIs(i, {"38", "39"}); }

}  // namespace

// The counterpart of Storer::globalField: a number handled in one must be handled in the other, or
// a value would be shown and not stored, or stored from a field that was filled blank. An unknown
// number or an index out of range gives an empty text.
QString GlobalFieldText(int i) {
    if (i < 0 || i >= WorksFieldCount) return QString();
    const QLatin1String n(WorksFields[std::size_t(i)].Number);
    if (n == QLatin1String("31")) return MainContract.NumRep;
    if (n == QLatin1String("32")) return MainContract.Data;
    if (n == QLatin1String("33")) return FormatNumber(FormAmountCode(), true, MainContract.Importo);
    if (n == QLatin1String("34")) return MainContract.RegLuogo;
    if (n == QLatin1String("35")) return MainContract.RegData;
    if (n == QLatin1String("36")) return MainContract.RegNum;
    if (n == QLatin1String("37")) return MainContract.Serie;
    // Shown without its sign, which the form keeps in Increase: a variation of -12.5 appears as
    // 12.5 with Increase false, and storing makes it negative again.
    if (n == QLatin1String("38")) return FormatNumber(FormPercentCode(), true, std::fabs(TenderVariationPercent));
    if (n == QLatin1String("39")) return FormatNumber(FormPercentCode(), true, CertificateVatPercent);
    if (n == QLatin1String("42b")) return FormatNumber(FormAmountCode(), true, ContractAdvance);
    if (n == QLatin1String("89")) return InailPolicyNumber;
    if (n == QLatin1String("90")) return InailPolicyDate;
    if (n == QLatin1String("91")) return InailPolicyStart;
    if (n == QLatin1String("92")) return InailPolicyPlace;
    if (n == QLatin1String("94")) return CertifiesText;
    return QString();
}

QString ContractSentence(const QString& caption, const RContratti& contract) {
    // Number and date are joined for the test, so one of them is enough to get a sentence. The
    // place and date of registration are part of the fixed wording; the registration number and
    // the series are added only when not blank.
    if (IsBlank(contract.NumRep + contract.Data)) return QString();
    QString sentence = caption + QStringLiteral(" N. ") + contract.NumRep + QStringLiteral(" del ") + contract.Data +
                       QStringLiteral(" registrato a ") + contract.RegLuogo + QStringLiteral(" il ") + contract.RegData;
    if (NotBlank(contract.RegNum)) sentence += QStringLiteral(" N. ") + contract.RegNum;
    if (NotBlank(contract.Serie)) sentence += QStringLiteral(" serie ") + contract.Serie;
    return sentence;
}

namespace {

// Collects what does not read; stores what does (with store).
class Storer {
public:
    // With store false the same calls make the same checks and leave their targets alone, so the
    // list shown before saving matches what the storing pass will refuse.
    Storer(WorksFormState& form, bool store) : form_(form), store_(store) {}

    // One line for each text that does not read, in the order of the checks. It is public so that
    // ReadSalGrid can be handed the same list.
    QStringList problems;

    // The field's name for a message: its caption, or its number when it is hidden.
    QString fieldName(int i) const {
        // A hidden field has no caption worth showing, so field 38 would be named "d38".
        const QString& caption = form_.Captions[std::size_t(i)];
        return IsHiddenCaption(caption)
                   ? QStringLiteral("d") + QLatin1String(WorksFields[std::size_t(i)].Number)
                   : caption;
    }
    // True when the text reads.
    bool number(const QString& text, int code, const QString& place, double& target) {
        // The number is read into a local, so a text that fails leaves the target at its old
        // value. Infinities and NaN count as failures too, which keeps them out of the job's data.
        double value = 0;
        if (!TryTextToFloat(text, code, value) || !std::isfinite(value)) {
            problems << place + QStringLiteral(": \"") + text + QLatin1Char('"');
            return false;
        }
        if (store_) target = value;
        return true;
    }
    void text(const QString& value, QString& target) {
        if (store_) target = value;
    }
    // True when the text is a date or blank; otherwise it is listed.
    bool dateReads(const QString& value, const QString& place) {
        // The parsed parts are dropped: this is a check, and what gets stored is the text as
        // typed. A blank passes, so a date can be emptied.
        DateParts parsed;
        if (TryParseDateText(value, parsed)) return true;
        problems << place + QStringLiteral(": \"") + value + QStringLiteral("\" (Data errata)");
        return false;
    }
    // A date kept as typed; one that is no date is listed and, when storing, not kept.
    void date(const QString& value, const QString& place, QString& target) {
        if (dateReads(value, place)) text(value, target);
    }
    // The numbers exclude each other, so at most one line acts. The dates 32, 35 and 90 are stored
    // here without a check because StoreWorksDataFromForm has already skipped those that do not
    // read.
    void globalField(int i) {
        const QString& v = form_.Values[std::size_t(i)];
        const QLatin1String n(WorksFields[std::size_t(i)].Number);
        if (n == QLatin1String("31")) text(v, MainContract.NumRep);
        if (n == QLatin1String("32")) text(v, MainContract.Data);
        if (n == QLatin1String("33")) number(v, FormAmountCode(), fieldName(i), MainContract.Importo);
        if (n == QLatin1String("34")) text(v, MainContract.RegLuogo);
        if (n == QLatin1String("35")) text(v, MainContract.RegData);
        if (n == QLatin1String("36")) text(v, MainContract.RegNum);
        if (n == QLatin1String("37")) text(v, MainContract.Serie);
        if (n == QLatin1String("38")) {
            // The size typed takes the sign of the buttons.
            double size = 0;
            // The test of store_ is needed beside the one in number(): in a checking pass size
            // stays 0, and without the test that 0 would overwrite the variation. A sign typed by
            // hand has no effect: "-5" with Increase set gives 5.
            if (number(v, FormPercentCode(), fieldName(i), size) && store_)
                TenderVariationPercent = form_.Increase ? std::fabs(size) : -std::fabs(size);
        }
        if (n == QLatin1String("39")) number(v, FormPercentCode(), fieldName(i), CertificateVatPercent);
        if (n == QLatin1String("42b")) number(v, FormAmountCode(), fieldName(i), ContractAdvance);
        if (n == QLatin1String("89")) text(v, InailPolicyNumber);
        if (n == QLatin1String("90")) text(v, InailPolicyDate);
        if (n == QLatin1String("91")) text(v, InailPolicyStart);
        if (n == QLatin1String("92")) text(v, InailPolicyPlace);
        if (n == QLatin1String("94")) text(v, CertifiesText);
    }

private:
    WorksFormState& form_;
    bool store_;
};

void PrepareGrids(WorksFormState& form) {
    // Row 0 holds the headings, so act r sits in row r, the same index it has in SubmissionActs.
    // Other dates have headings too, but their array starts at 0, hence the r - 1 wherever they
    // are copied.
    form.Acts.resize(SubmissionActCount + 1, ActsGridColumnCount);
    form.Acts.fixedRows = 1;
    form.Acts.fixedColumns = 1;
    static const char* const actHeadings[ActsGridColumnCount] = {
        "", "N.Rep.", "Data", "Importo", "Luogo Registrazione", "Data Reg", "Num.Reg", "Serie"};
    for (int c = 0; c < ActsGridColumnCount; ++c) form.Acts.setCell(0, c, QString::fromUtf8(actHeadings[c]));
    for (int r = 1; r <= SubmissionActCount; ++r) form.Acts.setCell(r, ActNumberColumn, QString::number(r));

    form.OtherDates.resize(OtherDateRowCount + 1, OtherDatesColumnCount);
    form.OtherDates.fixedRows = 1;
    form.OtherDates.fixedColumns = 1;
    form.OtherDates.setCell(0, OtherDateDescriptionColumn, QStringLiteral("Descrizione"));
    form.OtherDates.setCell(0, OtherDateDateColumn, QStringLiteral("Data"));
    for (int r = 1; r <= OtherDateRowCount; ++r)
        form.OtherDates.setCell(r, OtherDateNumberColumn, QString::number(r));

    // No heading row here: grid row r is CustomFields[r].
    form.Custom.resize(CustomFieldCount, CustomFieldsColumnCount);
    form.Custom.fixedRows = 0;
    form.Custom.fixedColumns = 0;
}

void ClearField(WorksFormState& form, int i) { form.Values[std::size_t(i)].clear(); }

void ClearGridCells(TextGrid& grid, int firstColumn) {
    // Starts below the fixed rows, so headings stay. The caller's first column protects what
    // stands to its left, such as the row numbers.
    for (int r = grid.fixedRows; r < grid.rowCount(); ++r)
        for (int c = firstColumn; c < grid.columnCount(); ++c) grid.setCell(r, c, QString());
}

}  // namespace

WorksFormState::WorksFormState() {
    // Everything counts as visible until UpdateFieldVisibility has looked at the captions.
    Visible.fill(true);
    SpanVisible.fill(true);
    PrepareGrids(*this);
}

void ResetWorksForm() { WorksForm = WorksFormState(); }

QString WorksDataPageCaption(int page) {
    switch (page) {
    case GeneralPage: return QStringLiteral("Generali");
    case ContractsPage: return QStringLiteral("Contratti");
    case DatesPage: return QStringLiteral("  Date  ");
    case VariousPage: return QStringLiteral("   Vari    ");
    case SalPage: return QStringLiteral("SAL e Certif.");
    case CustomPage: return QStringLiteral("Personalizzabili");
    case NotesPage: return QStringLiteral("Appunti");
    default: return QString();
    }
}

bool WorksDataPageShown(int page, int mode) {
    // The range test comes first because the accounting side accepts every page that passes it.
    // The estimating side has just the general, custom and notes pages.
    if (page < GeneralPage || page > NotesPage) return false;
    return mode == WorksDataAccountingSide || page == GeneralPage || page == CustomPage || page == NotesPage;
}

// --- The job's data as a whole -------------------------------------------------------------------

WorksDataSnapshot TakeWorksData() {
    // Must cover each global that loading or storing can change. One left out would keep another
    // job's value after a cancelled window or a copy from another book. A new global belongs here,
    // in RestoreWorksData and in the snapshot type.
    WorksDataSnapshot s;
    s.Sal = SalTable;
    s.Main = MainContract;
    s.Acts = SubmissionActs;
    s.Advance = ContractAdvance;
    s.Variation = TenderVariationPercent;
    s.Vat = CertificateVatPercent;
    s.RoundingStep = CertificateRoundingStep;
    s.ShowVat = CertificateShowVat;
    s.ShowRounding = CertificateShowRounding;
    s.PolicyNumber = InailPolicyNumber;
    s.PolicyDate = InailPolicyDate;
    s.PolicyStart = InailPolicyStart;
    s.PolicyPlace = InailPolicyPlace;
    s.Certifies = CertifiesText;
    s.Signer = SignerRole;
    s.Page = WorksPage;
    return s;
}

void RestoreWorksData(const WorksDataSnapshot& s) {
    // The exact reverse of TakeWorksData, field by field. It touches memory only; the file on disk
    // is not written.
    SalTable = s.Sal;
    MainContract = s.Main;
    SubmissionActs = s.Acts;
    ContractAdvance = s.Advance;
    TenderVariationPercent = s.Variation;
    CertificateVatPercent = s.Vat;
    CertificateRoundingStep = s.RoundingStep;
    CertificateShowVat = s.ShowVat;
    CertificateShowRounding = s.ShowRounding;
    InailPolicyNumber = s.PolicyNumber;
    InailPolicyDate = s.PolicyDate;
    InailPolicyStart = s.PolicyStart;
    InailPolicyPlace = s.PolicyPlace;
    CertifiesText = s.Certifies;
    SignerRole = s.Signer;
    WorksPage = s.Page;
}

// --- Filling and storing ---------------------------------------------------------------------------

void ShowWorksDataInForm(WorksFormState& form) {
    PrepareGrids(form);
    form.Captions = WorksPage.Captions;
    for (int i = 0; i < WorksFieldCount; ++i) {
        const std::size_t k = std::size_t(i);
        // A field that shows a global takes its text from there and not from WorksPage.Values, so
        // the page holds no second copy that could differ.
        form.Values[k] =
            WorksFields[k].Kind == WorksFieldKind::Global ? GlobalFieldText(i) : WorksPage.Values[k];
    }
    form.JobNote = WorksPage.JobNote;
    form.Notes = WorksPage.Notes;
    // The unit comes from a file and may be any integer; the clamp brings it into the range of
    // known units before the spans are computed.
    form.DateSpanUnit = ClampInt(WorksPage.DateSpanUnit, SpanInDays, SpanInMonths);
    for (int r = 1; r <= OtherDateRowCount; ++r) {
        const OtherDate& row = WorksPage.OtherDates[std::size_t(r - 1)];
        form.OtherDates.setCell(r, OtherDateDescriptionColumn, row.Description);
        form.OtherDates.setCell(r, OtherDateDateColumn, row.Date);
    }
    for (int r = 0; r < CustomFieldCount; ++r) {
        const CustomField& field = WorksPage.CustomFields[std::size_t(r)];
        form.Custom.setCell(r, CustomNameColumn, field.Name);
        form.Custom.setCell(r, CustomValueColumn, field.Value);
    }

    // A variation of zero shows as an increase.
    form.Increase = TenderVariationPercent >= 0;
    form.ShowVat = CertificateShowVat;
    form.ShowRounding = CertificateShowRounding;
    form.RoundingStepText = FormatNumber(FormAmountCode(), true, CertificateRoundingStep);
    form.Signer = ClampSignerRole(SignerRole);
    for (int r = 1; r <= SubmissionActCount; ++r) {
        const RContratti& act = SubmissionActs[r];
        form.Acts.setCell(r, ActNumRepColumn, act.NumRep);
        form.Acts.setCell(r, ActDateColumn, act.Data);
        form.Acts.setCell(r, ActAmountColumn, FormatNumber(FormAmountCode(), true, act.Importo));
        form.Acts.setCell(r, ActPlaceColumn, act.RegLuogo);
        form.Acts.setCell(r, ActRegDateColumn, act.RegData);
        form.Acts.setCell(r, ActRegNumColumn, act.RegNum);
        form.Acts.setCell(r, ActSeriesColumn, act.Serie);
    }
    // These two come last, when the sign, the unit and the dates are already in the form.
    FillSalPage(form);
    ComputeDateSpans(form);
}

// Visibility is derived from the captions alone, so this has to run again after a caption changes.
// Buttons and boxes have no state of their own: they follow the field they belong to.
void UpdateFieldVisibility(WorksFormState& form) {
    for (int i = 0; i < WorksFieldCount; ++i)
        form.Visible[std::size_t(i)] = !IsHiddenCaption(form.Captions[std::size_t(i)]);
    auto shown = [&](const char* number) { return form.Visible[std::size_t(Field(number))]; };
    form.SignButtonsVisible = shown("38");
    form.VatBoxVisible = shown("39");
    // A span needs both of its dates. Field 62 takes part in two of them, so hiding it removes the
    // second and third span and leaves the first, from 61 to 63.
    form.SpanVisible = {shown("61") && shown("63"), shown("62") && shown("64"), shown("62") && shown("65")};
    // The calculation needs the field for its result, 68, and at least one of 66 and 67.
    form.CalculateVisible = shown("68") && (shown("66") || shown("67"));
}

// With store false no global is changed and the result is the list of problems. With store true
// whatever reads is stored, and each text that does not read leaves its old value in place, so one
// bad number does not hold up the rest.
QStringList StoreWorksDataFromForm(WorksFormState& form, bool store) {
    Storer storer(form, store);
    for (int i = 0; i < WorksFieldCount; ++i) {
        const std::size_t k = std::size_t(i);
        // Stored before the date check, because the continue below would otherwise lose a new
        // caption along with a bad date.
        if (store) WorksPage.Captions[k] = form.Captions[k];
        // A date field whose text is no date keeps what it held.
        if ((IsDateField(i) || IsSpanDateField(i)) && !storer.dateReads(form.Values[k], storer.fieldName(i)))
            continue;
        // In a checking pass global fields still go through globalField, which finds bad numbers.
        // Plain page values are free text at this point and have nothing to check.
        if (WorksFields[k].Kind == WorksFieldKind::Global)
            storer.globalField(i);
        else if (store)
            WorksPage.Values[k] = form.Values[k];
    }
    storer.number(form.RoundingStepText, FormAmountCode(), QStringLiteral("Arrotonda certificato alle"),
                  CertificateRoundingStep);
    for (int r = 1; r <= SubmissionActCount; ++r) {
        RContratti& act = SubmissionActs[r];
        storer.text(form.Acts.cell(r, ActNumRepColumn), act.NumRep);
        // Says where the text stands: a bad date in the third row is listed as "Atto di
        // sottomissione 3, Data: " followed by the text in quotes.
        const QString place = QStringLiteral("Atto di sottomissione ") + QString::number(r) + QStringLiteral(", ");
        storer.date(form.Acts.cell(r, ActDateColumn), place + form.Acts.cell(0, ActDateColumn), act.Data);
        storer.number(form.Acts.cell(r, ActAmountColumn), FormAmountCode(), place + QStringLiteral("Importo"),
                      act.Importo);
        storer.text(form.Acts.cell(r, ActPlaceColumn), act.RegLuogo);
        storer.date(form.Acts.cell(r, ActRegDateColumn), place + form.Acts.cell(0, ActRegDateColumn), act.RegData);
        storer.text(form.Acts.cell(r, ActRegNumColumn), act.RegNum);
        storer.text(form.Acts.cell(r, ActSeriesColumn), act.Serie);
    }
    // Outside the store block so that the dates are checked in both passes. The descriptions
    // cannot fail and are copied further down.
    for (int r = 1; r <= OtherDateRowCount; ++r)
        storer.date(form.OtherDates.cell(r, OtherDateDateColumn),
                    QStringLiteral("Altre date, riga ") + QString::number(r),
                    WorksPage.OtherDates[std::size_t(r - 1)].Date);
    if (store) {
        CertificateShowVat = form.ShowVat;
        CertificateShowRounding = form.ShowRounding;
        SignerRole = ClampSignerRole(form.Signer);
        WorksPage.JobNote = form.JobNote;
        WorksPage.Notes = form.Notes;
        WorksPage.DateSpanUnit = ClampInt(form.DateSpanUnit, SpanInDays, SpanInMonths);
        for (int r = 1; r <= OtherDateRowCount; ++r) {
            OtherDate& row = WorksPage.OtherDates[std::size_t(r - 1)];
            row.Description = form.OtherDates.cell(r, OtherDateDescriptionColumn);
        }
        for (int r = 0; r < CustomFieldCount; ++r) {
            CustomField& field = WorksPage.CustomFields[std::size_t(r)];
            field.Name = form.Custom.cell(r, CustomNameColumn);
            field.Value = form.Custom.cell(r, CustomValueColumn);
        }
    }
    // Adds its problems to the same list, after those of the fields and grids above.
    ReadSalGrid(form, store, storer.problems);
    return storer.problems;
}

// Returns true only when the data are in the globals and in the file. On each false the globals
// are as they were and the form keeps what was typed, so the window can stay open.
bool ConfirmWorksDataForm(WorksFormState& form) {
    const QStringList problems = StoreWorksDataFromForm(form, false);
    if (!problems.isEmpty()) {
        constexpr int kListed = 15;
        // Keeps the message to a readable size: 18 problems give 15 lines and then "... e altri
        // 3".
        QStringList listed = problems.mid(0, kListed);
        if (problems.size() > kListed)
            listed << QStringLiteral("... e altri ") + QString::number(problems.size() - kListed);
        const QString message = QStringLiteral("Dati numerici o date errati:\n") +
                                listed.join(QLatin1Char('\n')) +
                                QStringLiteral(
                                    "\n\nTornare ai dati per correggerli?\n"
                                    "(No: questi dati mantengono il valore precedente)");
        // Only an explicit No goes on; any other answer, such as closing the question, returns to
        // the data.
        if (AskQuestion(QStringLiteral("Dati"), message, false, false) != AnswerNo) return false;
    }
    // Another program (a second copy of this one) may have saved the works data since they
    // were read: "No" keeps the window as it is.
    if (!ConfirmSaveOverChangedFile(WorksDataPath(BookFile), WorksDataDocumentNoun)) return false;
    // Taken after the questions and right before storing, so that a failed save can undo the
    // store. Otherwise memory would hold values that the file lacks.
    const WorksDataSnapshot before = TakeWorksData();
    // The list returned is ignored on purpose: the user has already accepted that those values
    // keep their previous content.
    StoreWorksDataFromForm(form, true);
    if (!SaveWorksData()) {
        RestoreWorksData(before);
        return false;
    }
    // Set after the file is written. ShowWorksDataForm reads it to decide whether the loaded data
    // stay in memory.
    form.Result = true;
    return true;
}

// --- Commands ------------------------------------------------------------------------------------

void ClearWorksFormPage(WorksFormState& form, int page) {
    // Changes the form alone; the job follows when the window is confirmed. This switch empties
    // the one-line fields and the next one the grids and memos, so a page such as Contratti passes
    // through both.
    switch (page) {
    case GeneralPage:
    case ContractsPage:
    case DatesPage:
        // The advance is not among the values the page clears.
        for (int i = 0; i < WorksFieldCount; ++i)
            if (WorksFields[std::size_t(i)].Page == page && !FieldIs(i, {"42b"})) ClearField(form, i);
        break;
    case VariousPage:
        for (int i = 0; i < WorksFieldCount; ++i)
            if (WorksFields[std::size_t(i)].Page == VariousPage) ClearField(form, i);
        form.RoundingStepText.clear();
        form.JobNote.clear();
        form.Signer = SignerWorksDirector;
        break;
    default: break;
    }
    switch (page) {
    case ContractsPage: ClearGridCells(form.Acts, ActNumRepColumn); break;
    case DatesPage:
        ClearGridCells(form.OtherDates, OtherDateDescriptionColumn);
        // Emptied directly, since ComputeDateSpans is not called from here.
        form.SpanTexts = {};
        break;
    case SalPage:
        // The first column given keeps the columns before it, as for the other grids.
        ClearGridCells(form.Sal, SalSpanColumn);
        ClearGridCells(form.Sums, SumDescriptionColumn);
        form.Printed = {};
        break;
    case CustomPage:
        // Only the values go; the names the user gave to the custom fields stay.
        for (int r = 0; r < form.Custom.rowCount(); ++r) form.Custom.setCell(r, CustomValueColumn, QString());
        break;
    case NotesPage: form.Notes.clear(); break;
    default: break;
    }
}

void ClearCurrentWorksPage(WorksFormState& form) {
    if (!AskYesNo(QStringLiteral("Confermi cancellazione valori dei campi"))) return;
    ClearWorksFormPage(form, form.Page);
}

// Replaces the captions and leaves the values alone. Visibility is then worked out again, as a
// field hidden by its caption may return.
void RestoreDefaultCaptions(WorksFormState& form) {
    if (!AskYesNo(QStringLiteral("Confermi ripristino valori di default nei nomi dei campi"))) return;
    for (int i = 0; i < WorksFieldCount; ++i) form.Captions[std::size_t(i)] = DefaultFieldCaption(i);
    UpdateFieldVisibility(form);
}

void CopyUserHeaderLines(WorksFormState& form) {
    // Finds the last line with text, so blank lines at the end are dropped while those in between
    // stay: "A", "", "B", "", "" gives "A", an empty line and "B". When all are blank, last stays
    // -1 and field 01 is emptied.
    int last = -1;
    for (int i = 0; i < int(Settings.UserHeaderLines.size()); ++i)
        if (NotBlank(Settings.UserHeaderLines[std::size_t(i)])) last = i;
    QStringList lines;
    for (int i = 0; i <= last; ++i) lines << Settings.UserHeaderLines[std::size_t(i)];
    Value(form, "01") = lines.join(QLatin1Char('\n'));
}

bool CopyWorksDataFromBook(WorksFormState& form) {
    FileDialogRequest request;
    request.title = QStringLiteral("Copia dati da");
    request.filter = QStringLiteral("Libretto delle Misure|*.L6d");
    request.startFolder = FolderOfFile(BookFile);
    const QString chosen = ChooseOpenFile(request);
    if (chosen.isEmpty()) return false;
    const QString other = StripExt(chosen);
    // Checked here because LoadWorksDataFile says nothing about a missing file, which it takes for
    // a new job.
    if (!QFileInfo::exists(ResolveExistingPath(WorksDataPath(other)))) {
        InfoBox(QStringLiteral("Nessun dato da copiare: il file ") + WorksDataPath(other) +
                QStringLiteral(" non esiste"));
        return false;
    }
    // The other job is in memory only long enough to fill the window.
    const WorksDataSnapshot job = TakeWorksData();
    // Loading resets the globals before it reads, so the job must be restored even when this
    // fails. The form is filled only after a successful read.
    const bool read = LoadWorksDataFile(other);
    if (read) ShowWorksDataInForm(form);
    RestoreWorksData(job);
    // The captions now come from the other job, so different fields may be hidden.
    if (read) UpdateFieldVisibility(form);
    return read;
}

bool RenameWorksField(WorksFormState& form, int i) {
    if (i < 0 || i >= WorksFieldCount) return false;
    const QString answer =
        AskText(QStringLiteral("Definizione Nome Campo"), QStringLiteral("Nome da dare al campo"),
                form.Captions[std::size_t(i)], true, 0);
    // Tells a cancelled prompt from an empty answer. It has to be read before another prompt is
    // shown.
    if (!InputConfirmed) return false;
    form.Captions[std::size_t(i)] = answer;
    // The answer may be a caption that hides the field, or may bring a hidden one back.
    UpdateFieldVisibility(form);
    return true;
}

bool RenameCustomField(WorksFormState& form, int row) {
    if (row < 0 || row >= form.Custom.rowCount()) return false;
    const QString answer =
        AskText(QStringLiteral("Definizione Nome Campo"), QStringLiteral("Nome da dare al campo"),
                form.Custom.cell(row, CustomNameColumn), false, 0);
    if (!InputConfirmed) return false;
    // Custom fields have no hidden state: an empty answer is an empty name.
    form.Custom.setCell(row, CustomNameColumn, IsHiddenCaption(answer) ? QString() : answer);
    return true;
}

// Returns the date in its written form, or empty for a blank. A text that is no date is reported
// and returned unchanged, so the user can correct it; ConfirmWorksDataForm will list it again if
// it is left.
QString NormalizeDateField(const QString& text) {
    if (IsBlank(text)) return QString();
    const QString written = NormalizeDateText(text);
    if (written.isEmpty()) {
        ErrorBox(QStringLiteral("Data \"") + TrimBlanks(text) + QStringLiteral("\" errata"));
        return text;
    }
    return written;
}

bool TryParseDateText(const QString& text, DateParts& date) {
    if (IsBlank(text)) {
        // A blank is accepted and gives empty date parts, so a caller that needs a real date must
        // test for blank itself.
        date = DateParts();
        return true;
    }
    const DateParts parsed = ParseDate(text);
    // Validity is judged by writing the date back: parts that give no text are no date. In that
    // case the caller's date is left untouched.
    if (DateToText(parsed).isEmpty()) return false;
    date = parsed;
    return true;
}

// The text is rewritten first and the dependent values are computed after it. Since value refers
// to the form itself, the functions called below already see the new text.
void WorksFieldLeft(WorksFormState& form, int i, bool byKey) {
    if (i < 0 || i >= WorksFieldCount) return;
    QString& value = form.Values[std::size_t(i)];
    if (IsDateField(i) || IsSpanDateField(i)) value = NormalizeDateField(value);
    if (IsAmountField(i)) value = NormalizeNumberText(value, FormAmountCode(), true);
    if (IsPercentField(i)) value = NormalizeNumberText(value, FormPercentCode(), true);
    if (IsSpanDateField(i)) ComputeDateSpans(form);
    // The variation enters the nets of the SAL page, so a new size must be carried over to them.
    if (FieldIs(i, {"38"})) UpdateSalNets(form);
    // Leaving field 67 in another way than by key does not start the calculation, so passing
    // through the field does not replace the completion date.
    if (byKey && FieldIs(i, {"67"})) CalculateCompletionDate(form);
}

void RoundingStepLeft(WorksFormState& form) {
    form.RoundingStepText = NormalizeNumberText(form.RoundingStepText, FormAmountCode(), true);
}

void VariationSignClicked(WorksFormState& form, bool increase) {
    // The sign has to be set before the nets are computed from it.
    form.Increase = increase;
    UpdateSalNets(form);
}

void ActsGridEnter(WorksFormState& form, int row, int column) {
    TextGrid& grid = form.Acts;
    if (row < 1 || row > SubmissionActCount) return;
    // A "+" stands for the cell above. The first row is left out because above it there are only
    // headings.
    if (row > 1 && grid.cell(row, column) == QLatin1String("+"))
        grid.setCell(row, column, grid.cell(row - 1, column));
    // Read after the "+" has been replaced, so the copied text is normalized like a typed one.
    const QString text = grid.cell(row, column);
    if (column == ActDateColumn || column == ActRegDateColumn)
        grid.setCell(row, column, NormalizeDateField(text));
    if (column == ActAmountColumn) grid.setCell(row, column, NormalizeNumberText(text, FormAmountCode(), true));
}

void OtherDatesGridEnter(WorksFormState& form, int row, int column) {
    TextGrid& grid = form.OtherDates;
    if (row < 1 || row > OtherDateRowCount) return;
    // The same "+" rule as in the acts grid, here for descriptions as well as dates.
    if (row > 1 && grid.cell(row, column) == QLatin1String("+"))
        grid.setCell(row, column, grid.cell(row - 1, column));
    if (column == OtherDateDateColumn) grid.setCell(row, column, NormalizeDateField(grid.cell(row, column)));
}

// --- Named configurations ------------------------------------------------------------------------

namespace {

// The values a configuration holds, in its order: the one-line fields first, then those
// showing globals, with the job note and the rounding step where they stand on the window.
enum class ConfigValue { Field, JobNote, RoundingStep };
// For JobNote and RoundingStep the number is null, so look at kind before using it.
struct ConfigEntry {
    ConfigValue kind;
    const char* number;
};
// This order is the file format: lines carry no keys, so inserting, removing or moving an entry
// makes existing configurations read into the wrong fields. Fields 01 and 18 are missing here
// because they can have several lines and are written as separate parts.
const std::vector<ConfigEntry>& ConfigEntries() {
    static const std::vector<ConfigEntry> entries = [] {
        std::vector<ConfigEntry> e;
        for (const char* n :
             {"02", "03", "04", "05", "06", "07", "08",  "09", "09b", "10", "11", "12", "13", "14", "15",
              "16", "17", "40", "41", "42", "43", "43b", "44", "45",  "46", "61", "62", "63", "64", "65",
              "66", "67", "68", "80", "81", "82", "83",  "84", "85",  "86", "87", "88", "93", "95"})
            e.push_back({ConfigValue::Field, n});
        e.push_back({ConfigValue::JobNote, nullptr});
        for (const char* n :
             {"31", "32", "33", "34", "35", "36", "37", "38", "39", "42b", "89", "90", "91", "92", "94"})
            e.push_back({ConfigValue::Field, n});
        e.push_back({ConfigValue::RoundingStep, nullptr});
        return e;
    }();
    return entries;
}

// A template so that writing, with a const form, and reading, with one it can change, share the
// same mapping from entry to text. Both return a reference, which lets the reader assign through
// it.
template <typename Form>
auto& ConfigTarget(Form& form, const ConfigEntry& entry) {
    switch (entry.kind) {
    case ConfigValue::JobNote: return form.JobNote;
    case ConfigValue::RoundingStep: return form.RoundingStepText;
    case ConfigValue::Field: break;
    }
    return Value(form, entry.number);
}

// A line that would read as the closing line loses its first character: only real ends
// carry it, so a typed value cannot cut the file short.
QString ConfigLine(const QString& text) {
    QString line = text;
    // The comparison is exact, so a line that merely contains the closing text is kept whole.
    // After the removal the line no longer equals it.
    if (line == QLatin1String(ConfigClosingLine)) line.remove(0, 1);
    return line;
}

QStringList MemoLines(const QString& memo) {
    QStringList lines;
    // Splitting an empty text would give one empty line, so an empty memo is tested first and
    // gives no lines. Controls are replaced before ConfigLine compares, so that the comparison
    // sees the line as it will be written.
    if (!memo.isEmpty())
        for (const QString& line : memo.split(QLatin1Char('\n'))) lines << ConfigLine(ControlsToBlanks(line));
    return lines;
}

}  // namespace

// Writes what the form shows, stored or not. The acts, other dates, custom fields and SAL grids
// are not part of a configuration. Each call here has its counterpart, at the same place, in
// ReadWorksConfiguration.
QStringList WorksConfigurationLines(const WorksFormState& form) {
    ConfigSetWriter out;
    out.addFlag(form.ShowVat);
    out.addFlag(form.ShowRounding);
    out.addFlag(form.NamesEditable);
    for (const ConfigEntry& entry : ConfigEntries())
        out.addText(ConfigLine(CleanText(ConfigTarget(form, entry))));
    for (const QString& span : form.SpanTexts) out.addText(ConfigLine(CleanText(span)));
    for (const QString& caption : form.Captions) out.addText(ConfigLine(CleanText(caption)));
    // The sign is written as two opposite flags, one for each button.
    out.addFlag(form.Increase);
    out.addFlag(!form.Increase);
    out.addInt(form.DateSpanUnit);
    out.addInt(form.Signer);
    // The fixed part is closed before the memos, whose length varies. They follow in the order
    // notes, 01, 18, and are read back in that order.
    out.endFixedPart(ConfigReservedLines(QString::fromLatin1(WorksConfigurationExt)));
    out.addPart(MemoLines(form.Notes));
    out.addPart(MemoLines(Value(form, "01")));
    out.addPart(MemoLines(Value(form, "18")));
    return out.lines();
}

// Reads in the order of WorksConfigurationLines and overwrites the form as it goes. The job's
// globals are not touched.
void ReadWorksConfiguration(WorksFormState& form, ConfigSetReader& in) {
    form.ShowVat = in.readFlag();
    form.ShowRounding = in.readFlag();
    form.NamesEditable = in.readFlag();
    for (const ConfigEntry& entry : ConfigEntries()) ConfigTarget(form, entry) = in.readText();
    for (QString& span : form.SpanTexts) span = in.readText();
    for (QString& caption : form.Captions) {
        caption = TrimBlanks(in.readText());
        // An empty caption is turned into the one that marks a field as hidden, so it does not
        // show as a field without a name.
        if (caption.isEmpty()) caption = QString::fromLatin1(HiddenFieldCaption);
    }
    const bool increase = in.readFlag();
    const bool decrease = in.readFlag();
    // The increase flag wins, and two false flags also count as an increase. Only false followed
    // by true gives a decrease.
    form.Increase = increase || !decrease;
    form.DateSpanUnit = ClampInt(in.readInt(), SpanInDays, SpanInMonths);
    form.Signer = ClampSignerRole(in.readInt());
    // Passes over the rest of the fixed part, reserved lines included, so that the memos start at
    // the right place.
    in.skipToEndOfFixedPart();
    form.Notes = in.readPart().join(QLatin1Char('\n'));
    Value(form, "01") = in.readPart().join(QLatin1Char('\n'));
    Value(form, "18") = in.readPart().join(QLatin1Char('\n'));
    // The unit may have changed, so the spans of the SAL page are brought up to date once
    // everything is read.
    UpdateSalSpans(form);
}

bool SaveWorksDataConfiguration(WorksFormState& form) {
    const QString path =
        ChooseConfiguration(QString(), QString(), QString(), QString::fromLatin1(WorksConfigurationExt),
                            QString(), QString(), true, true);
    // No path means nothing was chosen, which ends the command without a message.
    if (path.isEmpty()) return false;
    QString error;
    if (!WriteLineFile(path, WorksConfigurationLines(form), &error)) {
        ErrorBox(QStringLiteral("Impossibile salvare il file ") + path + QLatin1Char('\n') + error);
        return false;
    }
    return true;
}

bool LoadWorksDataConfiguration(WorksFormState& form) {
    const QString path =
        ChooseConfiguration(QString(), QString(), QString(), QString::fromLatin1(WorksConfigurationExt),
                            QString(), QString(), false, true);
    if (path.isEmpty()) return false;
    ConfigSetReader in;
    // Opened before the form is touched, so a file that cannot be opened leaves the window's data
    // as they were.
    if (!in.open(path)) {
        ErrorBox(QStringLiteral("Impossibile leggere il file ") + path);
        return false;
    }
    ReadWorksConfiguration(form, in);
    // Faults are reported after reading and do not change the result: what was read stays in the
    // form.
    in.reportIfFaulty(path);
    return true;
}

// --- The signer ----------------------------------------------------------------------------------

QString GetSignerTitle(bool withArticle) {
    static const char* const titles[3] = {"Ingegnere Capo", "Direttore dei Lavori",
                                          "Responsabile del Procedimento"};
    // Clamped before it is used as an index into titles, whose order must follow the role values.
    // The global itself is corrected too.
    SignerRole = ClampSignerRole(SignerRole);
    QString title = UpperText(QString::fromLatin1(titles[SignerRole]));
    // Gives "L'INGEGNERE CAPO" but "IL DIRETTORE DEI LAVORI": the elided article is added here,
    // after the upper-casing, and has no blank after it.
    if (withArticle)
        title.prepend(SignerRole == SignerChiefEngineer ? QStringLiteral("L'") : QStringLiteral("IL "));
    return title;
}

// --- Opening -------------------------------------------------------------------------------------

void SetWorksDataWindow(WorksDataWindowFn window) { Window = std::move(window); }

// Opens the window on the current book or bill. True means that the data were saved and stay in
// memory; otherwise the globals of the snapshot are as they were before the call.
bool ShowWorksDataForm(int mode) {
    const bool accounting = mode == WorksDataAccountingSide;
    const QString document = accounting ? BookFile : BillFile;
    if (IsBlank(document)) {
        ErrorBox(accounting ? QStringLiteral("Nessun libretto delle misure aperto")
                            : QStringLiteral("Nessun computo metrico aperto"));
        return false;
    }
    // Taken before loading, which resets the globals even when the document has no works data file
    // yet.
    const WorksDataSnapshot before = TakeWorksData();
    // The load and save functions work on BookFile, so a bill's path is put there while the window
    // is open and the book's own path is given back afterwards. A new return in between would have
    // to restore it.
    const QString book = BookFile;
    BookFile = document;

    WorksFormState& form = WorksForm;
    form.Mode = accounting ? WorksDataAccountingSide : WorksDataEstimatingSide;
    form.Result = false;
    // The result is not needed: without a readable file the reset values are what the window
    // shows.
    LoadWorksData();
    // The nets of the SAL page by the book's own settings, whatever was read before.
    if (accounting) TakeBookFileSettings();
    form.Caption = QStringLiteral("Dati ") + DisplayFileName(BookFile);
    form.HeaderButtonShown = false;
    for (const QString& line : Settings.UserHeaderLines)
        if (NotBlank(line)) form.HeaderButtonShown = true;
    ShowWorksDataInForm(form);
    UpdateFieldVisibility(form);
    // The first opening on the accounting side starts on the general page; later ones return to
    // the page left last.
    if (accounting && !form.AccountingOpened) {
        form.Page = GeneralPage;
        form.AccountingOpened = true;
    }
    // The page may come from the other side: Date, left open in accounting, does not exist for a
    // bill, so the general page takes its place.
    if (!WorksDataPageShown(form.Page, form.Mode)) form.Page = GeneralPage;

    // Typed numbers may be formulas while the window shows; a window that opened this one
    // (the recap) gets its own setting back.
    const bool formulas = FormulasInNumbers;
    FormulasInNumbers = true;
    // Both tests matter: Window may be empty, and a window that ran may have been closed without a
    // successful confirmation, which leaves Result false.
    const bool shown = Window && Window(form);
    FormulasInNumbers = formulas;
    BookFile = book;
    const bool confirmed = shown && form.Result;
    if (!confirmed) RestoreWorksData(before);
    return confirmed;
}

}  // namespace quib
