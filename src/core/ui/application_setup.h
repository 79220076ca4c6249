#pragma once
// The process-wide settings of the application object, made before the first window: the
// program's names and Qt's own texts in Italian.
class QCoreApplication;

namespace quib {

// Names the program without a separate display name, so a window's caption is exactly the
// program's own title (Qt would append a display name to every caption); makes Italian the
// default locale of the widgets and loads Qt's Italian translation. False when the
// translation could not be loaded (Qt's dialogs then stay in English).
bool SetUpApplication(QCoreApplication& app);

}  // namespace quib
