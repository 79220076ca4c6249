#include "core/help_topic.h"

#include "core/dialogs.h"

namespace quib {

namespace {
std::function<void(const QString&)> g_handler;
}

void SetHelpTopicHandler(std::function<void(const QString&)> handler) { g_handler = std::move(handler); }

void ShowHelpTopic(const QString& page) {
    if (g_handler) {
        g_handler(page);
        return;
    }
    InfoBox(QStringLiteral("Non ancora disponibile"));
}

}  // namespace quib
