/*
 * Fills in the metrics that items copy when styled and maps the style numbers to two pictures or
 * none.
 */
#include "menu/GUIthemeMinimal.h"

#include "app/Global.h"
#include "engine/core/ErrorManager.h"

GUIthemeMinimal::GUIthemeMinimal() {
    itemHeight = 10;
    textMargin = 1;
    frameOutset = 0;
    frameInsets = Insets{3, 3, 3, 3};
    font = GLOBAL ? GLOBAL->fontTiny : nullptr;
}

void GUIthemeMinimal::setStyle(GUIitem* item, int style) {
    if (style == 0) {
        useFramePicture(item, nullptr);
    } else if (style == 1) {
        useFramePicture(item, L"gui-invisible");
    } else if (style >= 2 && style <= 11) {
        // The accepted range, 0 to 11, matches GUIthemeStandard, so either theme can take an
        // item's style.
        useFramePicture(item, L"gui-minimal-generic");
    } else {
        OQA_FATAL(L"Unhandled style");
    }
}
