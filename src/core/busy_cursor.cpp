/*
 * Counts nested busy requests: the first sets the wait cursor and the matching last release
 * restores it. Without a QGuiApplication even the count stays untouched.
 */
#include "core/busy_cursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace quib {

namespace {
int g_depth = 0;  // nested runs share one override
}

void SetBusyCursor(bool busy) {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
    if (busy) {
        if (g_depth++ == 0) QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    } else if (g_depth > 0) {
        if (--g_depth == 0) QGuiApplication::restoreOverrideCursor();
    }
}

}  // namespace quib
