#pragma once
// The "?" buttons and F1 of the windows open a page of the help; until the help viewer is
// installed the user is told it is not available yet.
#include <QString>

#include <functional>

namespace quib {

// Shows the help page (a path inside the help folder, "computo\visualizza_tabella.html").
void ShowHelpTopic(const QString& page);
// The viewer installs itself here; an empty function puts the notice back.
void SetHelpTopicHandler(std::function<void(const QString&)> handler);

}  // namespace quib
