#include "core/help_topic.h"

#include "core/dialogs.h"

namespace quib {

namespace {
std::function<void(const QString&)> g_helpTopicHandler;
}

void SetHelpTopicHandler(std::function<void(const QString&)> handler) { g_helpTopicHandler = std::move(handler); }

void ShowHelpTopic(const QString& page) {
    if (g_helpTopicHandler) {
        g_helpTopicHandler(page);
        return;
    }
    InfoBox(QStringLiteral("Non ancora disponibile"));
}

}  // namespace quib
