#pragma once
// The "?" buttons and F1 of the windows open a page of the manual through here; the help
// viewer installs itself at start-up.
#include <QString>

#include <functional>

namespace quib {

// Shows the page of the manual (a path inside its folder, "computo\visualizza_tabella.html",
// "html" added when it has no extension). A blank page is an error: "Help non trovato".
void ShowHelpTopic(const QString& page);
// The viewer installs itself here with the page completed; without one the user is told the
// manual is not available.
void SetHelpTopicHandler(std::function<void(const QString&)> handler);

}  // namespace quib
