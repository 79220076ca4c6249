#pragma once
// Driving the work order window as a user does: typing into its grids, and opening a day of
// the fortnight list's window on its order.
#include "accounting/ui/economy_list_window.h"
#include "accounting/ui/work_order_window.h"
#include "core/ui/text_grid_model.h"
#include "estimating/ui/schedule_grids.h"
#include "support/dialog_checks.h"
#include "support/row_grid_driving.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>

namespace quib::test {

// Types into a cell of one of the order's grids and leaves it with the key, as the user would.
inline void TypeInOrderCell(SmallTableView* view, int gridRow, int column, const QString& text,
                            Qt::Key key = Qt::Key_Return) {
    TypeInViewCell(view, view->gridModel()->indexOf(gridRow, column), text, key);
}

// Clicks the list's day (index 1..16), runs the checks on its order and closes it with "OK"
// (ok) or "Chiudi"; a failed check still closes it.
inline void OnListDay(TFormListQu* list, int dayIndex, std::function<void(TFormBuonoLav*)> checks, bool ok) {
    OnModal<TFormBuonoLav>([checks, ok](TFormBuonoLav* w) {
        struct Closer {
            TFormBuonoLav* w;
            bool ok;
            ~Closer() { (ok ? w->OkButton : w->CloseButton)->click(); }
        } closer{w, ok};
        checks(w);
    });
    QTest::mouseClick(list->DayButtons[dayIndex - 1], Qt::LeftButton);
}

}  // namespace quib::test
