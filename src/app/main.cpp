#include "accounting/ui/book_editor_window.h"
#include "accounting/ui/certificate_composer_window.h"
#include "accounting/ui/document_conversion_window.h"
#include "accounting/ui/sal_summary_window.h"
#include "accounting/ui/works_data_window.h"
#include "app/layer_hooks.h"
#include "app/main_window.h"
#include "app/session_start.h"
#include "core/session.h"
#include "core/ui/application_setup.h"
#include "core/ui/question_dialog.h"
#include "core/ui/shared_windows.h"
#include "documents/ui/editor_dialogs.h"
#include "estimating/ui/bill_editor_window.h"
#include "estimating/ui/bill_recap_window.h"
#include "estimating/ui/category_summary_window.h"
#include "estimating/ui/category_totals_window.h"
#include "estimating/ui/chart_window.h"
#include "estimating/ui/comparison_sums_window.h"
#include "estimating/ui/document_dialogs_window.h"
#include "estimating/ui/phase_data_window.h"
#include "estimating/ui/schedule_window.h"
#include "pricelists/ui/article_editor_window.h"
#include "pricelists/ui/article_selection_window.h"
#include "pricelists/ui/units_window.h"
#include "printing/ui/grid_report_window.h"
#include "printing/ui/program_printer.h"
#include "printing/ui/text_report_window.h"
#include "prints/ui/accounting_print_chooser.h"
#include "prints/ui/comparison_chooser_window.h"
#include "prints/ui/estimate_print_chooser.h"
#include "prints/ui/print_settings_window.h"

#include <QApplication>
#include <QDialog>
#include <QLockFile>
#include <QStandardPaths>
#include <QStringList>
#include <QTimer>

#include <memory>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    quib::SetUpApplication(app);

    quib::WidgetDialogHandler dialogs;
    quib::InstallDialogHandler(&dialogs);

    const QString programFolder =
        quib::ChooseProgramFolder(QCoreApplication::applicationDirPath(),
                                  QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));

    // "--quit-when-shown" ends the run once the main window has started, without the closing
    // steps of the window (the backup at exit asks the user): it times the start-up.
    QStringList arguments = app.arguments().mid(1);
    const bool quitWhenShown = arguments.removeAll(QStringLiteral("--quit-when-shown")) > 0;

    // A second copy on the same data folder would save over the first one's documents. A
    // timing run must never wait on the question.
    std::unique_ptr<QLockFile> folderLock;
    if (!quitWhenShown && !quib::LockDataFolder(programFolder, folderLock)) {
        quib::InstallDialogHandler(nullptr);
        return 0;
    }
    quib::InstallSharedWindows();
    quib::InstallDocumentDialogs();
    quib::InstallGridReportWindow();
    quib::InstallGridReportPreview();
    quib::InstallCorePrints();
    quib::InstallLayerHooks();

    int result = 0;
    {
        // The main window first: its creation loads the settings before any other window.
        quib::TForm1 mainWindow(programFolder, arguments);
        if (quitWhenShown) {
            QObject::connect(
                &mainWindow, &quib::TForm1::startCompleted, &app, [] { QCoreApplication::exit(0); },
                Qt::QueuedConnection);
            // A first start opens its windows over the main one ("Versione", the settings, the
            // update notes), each waiting for the user: they are dismissed as they open, as a
            // user would close them, so the run still ends once the main window is up.
            auto* dismiss = new QTimer(&app);
            QObject::connect(dismiss, &QTimer::timeout, &app, [] {
                if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                    dialog->reject();
            });
            dismiss->start(50);
        }
        // The long-lived windows, in their order, once the settings are loaded.
        quib::CreateForm5(&mainWindow);
        quib::CreateFormTotCat(&mainWindow);
        quib::CreateForm11(&mainWindow);
        quib::CreateForm25(&mainWindow);
        quib::CreateFormSelezMan(&mainWindow);
        quib::CreateForm30(&mainWindow);
        quib::InstallBillRecapWindow();
        quib::InstallComparisonSumsWindow();
        quib::InstallCategorySummaryWindow();
        quib::InstallChartWindows();
        quib::InstallEstimateChooserWindow(&mainWindow);
        quib::InstallAccountingChooserWindows(&mainWindow);
        quib::InstallSalSummaryWindow(&mainWindow);
        quib::InstallDocumentQuestionsWindow();
        quib::InstallCertificateComposerWindow(&mainWindow);
        quib::InstallComparisonChooserWindow(&mainWindow);
        quib::InstallDocumentConversionWindows(&mainWindow);
        quib::InstallPrintSettingsWindows(&mainWindow);
        quib::CreateForm_Umis(&mainWindow);
        quib::CreateFormCronoPdati(&mainWindow);
        quib::CreateFormCronoP(&mainWindow);
        quib::CreateFormAnteprimaSt(&mainWindow);
        mainWindow.show();
        result = app.exec();
    }
    quib::EndSession();
    quib::UninstallDocumentDialogs();
    quib::UninstallSharedWindows();
    quib::InstallDialogHandler(nullptr);
    return result;
}
