#pragma once
// The start of a run: the state of every subsystem loaded or reset, in its order, before the
// main window is built. The run's clock, folders, backup timer and end are core/session.h.
#include <QString>
#include <QStringList>

namespace quib {

// Start of the run (steps of the main window's creation before the window itself is built).
void StartSession(const QString& programDir, const QStringList& arguments);
void InitProgramState();

}  // namespace quib
