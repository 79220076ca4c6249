/*
 * Triggers the first action with that exact text, then the exit action, which runs even when no
 * action matched.
 */
#include "support/preview_driving.h"

#include "prints/ui/bill_preview_window.h"

#include <QAction>

namespace quib::test {

void PdfOfAllPagesThenExit(TForm16* preview) {
    for (QAction* action : preview->findChildren<QAction*>())
        if (action->text() == QLatin1String("Crea Pdf di tutto")) {
            action->trigger();
            break;
        }
    preview->ExitButton->trigger();
}

}  // namespace quib::test
