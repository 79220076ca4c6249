/*
 * Completes a page name with its extension and passes it to the installed viewer, or tells the
 * user that the page is missing or the manual is not yet available.
 */
#include "core/help_topic.h"

#include "core/dialogs.h"
#include "core/paths.h"

namespace quib {

namespace {
std::function<void(const QString&)> g_helpTopicHandler;
}

void SetHelpTopicHandler(std::function<void(const QString&)> handler) { g_helpTopicHandler = std::move(handler); }

void ShowHelpTopic(const QString& page) {
    if (page.trimmed().isEmpty()) {
        ErrorBox(QStringLiteral("Help non trovato"));
        return;
    }
    const QString full = DefaultExt(page, QStringLiteral("html"));
    if (g_helpTopicHandler) {
        g_helpTopicHandler(full);
        return;
    }
    InfoBox(QStringLiteral("Non ancora disponibile"));
}

}  // namespace quib
