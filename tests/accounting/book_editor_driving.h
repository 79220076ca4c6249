#pragma once
// The measurement-book editor's window in a test: checks run on it once it shows.
#include "accounting/book_editing.h"
#include "accounting/ui/book_editor_window.h"
#include "support/dialog_checks.h"

#include <QTest>

#include <functional>

namespace quib::test {

// Runs checks on the editor once it is shown, and closes it however the checks end.
inline void OnBookEditor(std::function<void(TForm25*)> checks) {
    OnModal<TForm25>([checks](TForm25* w) {
        struct Closer {
            TForm25* w;
            ~Closer() {
                if (w->isVisible()) {
                    SetBookModified(false, true);  // no question left to answer
                    w->reject();
                }
            }
        } closer{w};
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        checks(w);
    });
}

}  // namespace quib::test
