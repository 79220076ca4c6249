/*
 * Puts the program's global variables back to known values and gives a test a folder of its own.
 * When built, TempProgramFolder calls ResetProgramState and points ProgramFolder at its directory;
 * when destroyed, it restores the former ProgramFolder. It does not reset the other globals at
 * that point, so they keep what the test left in them until the next reset. FixturePath is
 * independent of all this and names files in the test data folder.
 */
#include "support/test_state.h"

#include "accounting/accounting_state.h"
#include "estimating/book_rows.h"
#include "accounting/economy_list.h"
#include "accounting/economy_list_browser.h"
#include "accounting/rebar_state.h"
#include "accounting/works_data_file.h"
#include "accounting/works_data_form.h"
#include "core/access_control_form.h"
#include "costbook/cost_state.h"
#include "core/colours.h"
#include "core/dates.h"
#include "core/dialogs.h"
#include "core/documents.h"
#include "core/file_stamp.h"
#include "core/formula.h"
#include "core/last_session.h"
#include "core/lookups.h"
#include "core/paths.h"
#include "core/quick_edit.h"
#include "core/rounding.h"
#include "core/session.h"
#include "core/settings.h"
#include "documents/page_model_renderer.h"
#include "documents/document_editor.h"
#include "estimating/bill_state.h"
#include "pricelists/article_editor.h"
#include "estimating/schedule_file.h"
#include "estimating/schedule_phases.h"
#include "pricelists/categories.h"
#include "pricelists/description_tools.h"
#include "pricelists/price_list.h"
#include "pricelists/price_list_params.h"
#include "pricelists/table_edit.h"
#include "pricelists/units.h"
#include "pricelists/work_body_amounts.h"
#include "printing/grid_print_service.h"
#include "printing/output_device.h"
#include "printing/pdf_document.h"
#include "prints/print_chooser.h"
#include "printing/print_layout.h"
#include "printing/text_report.h"
#include "printing/printer_page.h"

namespace quib::test {

// Tests in one process share these globals, so one that the tested code changes and that is not
// reset here carries its value into the next test.
void ResetProgramState() {
    Settings = SystemSettings();
    ForgetFileStamps();
    SetDefaultColours();
    ResetDocumentPaths();
    EarlierDataFolders.clear();
    ResetLastSessionState();
    ResetPriceListParameters();
    EditorDocumentKind = 0;
    TextCoverKind = 0;
    EditorState = EditorSession();
    ResetPriceListState();
    ClearCategoryNames();
    ResetUnitsState();
    ResetDescriptionTools();
    ResetArticleEditorState();
    TableEditDescriptionChars = 100;
    TextReportEditorFont.clear();
    ClearWorkBodyAmounts();
    ResetQuickEdit();
    ResetBillState();
    ResetBookState();
    ResetRebarState();
    ResetEconomyListState();
    ResetEconomyBrowserState();
    ResetWorksData();
    ResetWorksDataFileState();
    ResetScheduleState();
    ResetCostState();
    ResetPhaseDataState();
    ResetPrintLayoutState();
    ResetPrintChooserState();
    ResetGridReportState();
    ResetPageModelState();
    // Cleared together with the page source below, so that no later print reaches a PDF, surface
    // or source left by an earlier test.
    CurrentPrintPdf = nullptr;
    CurrentPrinterSurface = nullptr;
    PrintPageCount = 0;
    SetPrinterPageSource(nullptr);
    ResetWorksForm();
    FormulasInNumbers = false;
    ChartColorCounter = 0;
    FormulaEvaluating = false;
    CurrentUser.clear();
    SessionUser.clear();
    LoginRefused = false;
    AccessControlOn = false;
    AccessControlOnCopy = false;
    // Overwrites each slot in place, so no user defined by an earlier test remains.
    UserTable.fill(UserSlot());
    AdminPassword = QStringLiteral("TOLV RAP");
    AccessToggleFrees = true;
    ForceMainScreenPlacement = false;
    FirstActivation = true;
    BackupTimerArmed = false;
    QuestionOpen = false;
    QuestionResult = 0;
    InputConfirmed = false;
}

// previous_ is taken in the initialiser list, before the reset runs; ProgramFolder is assigned
// after it, so the reset cannot undo the new value.
TempProgramFolder::TempProgramFolder() : previous_(ProgramFolder) {
    ResetProgramState();
    ProgramFolder = dir_.path() + QLatin1Char('/');
}

TempProgramFolder::~TempProgramFolder() { ProgramFolder = previous_; }

QString TempProgramFolder::path(const QString& name) const {
    // For directory /tmp/x an empty name gives /tmp/x/, with the closing slash ProgramFolder also
    // gets, and "a.txt" gives /tmp/x/a.txt.
    return name.isEmpty() ? dir_.path() + QLatin1Char('/') : dir_.filePath(name);
}

// QUIB_TEST_DATA must be a string literal, as it is joined to the slash at compile time.
QString FixturePath(const QString& name) { return QStringLiteral(QUIB_TEST_DATA "/") + name; }

}  // namespace quib::test
