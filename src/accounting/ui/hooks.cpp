/*
 * Keeps two replaceable callbacks at file level and forwards calls to them; each setter overwrites
 * the earlier callback, and an empty one turns the call into a no-op or a default-constructed
 * cover.
 */
#include "accounting/ui/hooks.h"

#include <utility>

namespace quib {

namespace {
std::function<void(QWidget*)> g_coverEditor;
std::function<PrintoutCover(const EconomyListCoverData&)> g_coverMaker;
}  // namespace

void SetEconomyListCoverEditor(std::function<void(QWidget* parent)> editor) {
    g_coverEditor = std::move(editor);
}

void EditEconomyListCovers(QWidget* parent) {
    if (g_coverEditor) g_coverEditor(parent);
}

void SetEconomyListCoverMaker(std::function<PrintoutCover(const EconomyListCoverData&)> maker) {
    g_coverMaker = std::move(maker);
}

PrintoutCover EconomyListCover(const EconomyListCoverData& data) {
    return g_coverMaker ? g_coverMaker(data) : PrintoutCover{};
}

}  // namespace quib
