/*
 * Gives the time-and-materials list its covers through two hook functions, one opening the
 * matching cover editor, the other returning a cover whose drawing waits in a callback. Both read
 * the program's current settings and print kind when they are called, so these must be set
 * beforehand.
 */
#include "documents/ui/list_covers.h"

#include "accounting/economy_list.h"
#include "accounting/ui/hooks.h"
#include "core/documents.h"
#include "core/settings.h"
#include "documents/cover_models.h"
#include "documents/document_editor.h"
#include "documents/merge_keys.h"
#include "documents/page_model_renderer.h"
#include "documents/ui/cover_models_window.h"
#include "documents/ui/document_editor_window.h"
#include "printing/print_kinds.h"

#include <QWidget>

namespace quib {

namespace {

void EditCovers(QWidget* parent) {
    if (Settings.AllowCovers) {
        ShowCoverModels(false);
        return;
    }
    TextCoverKind = TextCoverKindOfPrintKind(PrintDocumentKind, false);
    OpenDocumentEditor(BookFile + QStringLiteral("LvEc"), 0, parent);
}

PrintoutCover MakeCover(const EconomyListCoverData& data) {
    PrintoutCover cover;
    const QString model = GetCoverModelForPrintKind();
    // A model that isn't ready leaves draw unset in the cover handed back.
    if (!CoverModelReady(model, false)) return cover;
    cover.landscape = ModelIsLandscape();
    // Model and data are captured by value because the callback outlives this call. The three
    // merge globals are lent to the renderer and put back whether or not it drew.
    cover.draw = [model, data](bool toPreview) {
        const QString kept[3] = {TimeMaterialsTotal, TimeMaterialsFrom, TimeMaterialsTo};
        TimeMaterialsTotal = data.total;
        TimeMaterialsFrom = data.from;
        TimeMaterialsTo = data.to;
        const bool drawn = RenderPageModel(model, data.title, toPreview, false, toPreview, !toPreview);
        TimeMaterialsTotal = kept[0];
        TimeMaterialsFrom = kept[1];
        TimeMaterialsTo = kept[2];
        return drawn;
    };
    return cover;
}

}  // namespace

void InstallListCovers() {
    SetEconomyListCoverEditor(&EditCovers);
    SetEconomyListCoverMaker(&MakeCover);
}

}  // namespace quib
