/*
 * Connects the program logic to the real windows by handing it callbacks and a wait-window view,
 * and takes them all back at the end. The lambdas look up the active window at each call, so a
 * dialog gets the parent that is current when it opens.
 */
#include "core/ui/shared_windows.h"

#include "core/config_sets.h"
#include "core/grid_utils.h"
#include "core/help_topic.h"
#include "core/scratch_notes.h"
#include "core/ui/config_window.h"
#include "core/ui/help_viewer.h"
#include "core/ui/notes_window.h"
#include "core/ui/quick_edit_dialog.h"
#include "core/ui/value_table_window.h"
#include "core/ui/wait_window_view.h"
#include "core/value_table.h"

#include <QApplication>

#include <memory>

namespace quib {

namespace {
std::unique_ptr<WidgetWaitWindowView> g_waitView;
}

void InstallSharedWindows() {
    if (!g_waitView) g_waitView = std::make_unique<WidgetWaitWindowView>();
    InstallWaitWindowView(g_waitView.get());
    SetScratchNotesEditor([] { return ShowNotesWindow(QApplication::activeWindow()); });
    SetConfigurationDialog(RunConfigurationDialog);
    SetValueTablePicker(RunValueTablePicker);
    SetQuickEditDialog([](const QString& title, const QString& cell, int kind, int lastRow) {
        return ShowQuickEditDialog(title, cell, kind, lastRow, QApplication::activeWindow());
    });
    InstallHelpViewer();
}

void UninstallSharedWindows() {
    // The view is withdrawn before it is destroyed, so the logic does not keep a dangling pointer.
    InstallWaitWindowView(nullptr);
    g_waitView.reset();
    SetScratchNotesEditor({});
    SetConfigurationDialog({});
    SetValueTablePicker({});
    SetQuickEditDialog({});
    SetHelpTopicHandler({});
    delete FormTabell;
    FormTabell = nullptr;
}

}  // namespace quib
