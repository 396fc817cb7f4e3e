/*
 * Supplies the metrics for larger items and picks a picture by style number, adjusting the item's
 * own metrics for a few styles first.
 */
#include "menu/GUIthemeStandard.h"

#include "app/Global.h"
#include "engine/core/ErrorManager.h"
#include "menu/GUIitem.h"

namespace {

// Picture of each style from 1 on.
const wchar_t* const STANDARD_STYLE_PICTURES[] = {
    L"gui-invisible",
    L"gui-standard-generic",
    L"gui-standard-thickframe",
    L"gui-standard-thinframe",
    L"gui-standard-groove",
    L"gui-standard-panel-bevelinner",
    L"gui-standard-editbox",
    L"gui-standard-button",
    L"gui-standard-button-nogroove",
    L"gui-standard-tab",
    L"gui-standard-tab-selected",
};

}  // namespace

GUIthemeStandard::GUIthemeStandard() {
    itemHeight = 20;
    textMargin = 3;
    frameOutset = 1;
    frameInsets = Insets{5, 5, 5, 5};
    font = GLOBAL ? GLOBAL->fontSmall : nullptr;
}

void GUIthemeStandard::setStyle(GUIitem* item, int style) {
    if (style == 0) {
        useFramePicture(item, nullptr);
        return;
    }
    // The upper bound has to match the length of the picture table, which is indexed unchecked
    // below.
    if (style < 0 || style > 11) OQA_FATAL(L"Unhandled style");

    // What the style changes before the frames are cut.
    if (style == 3) item->frameOutset = 2;
    // Must precede useFramePicture, since the frames are cut with the insets the item holds then.
    if (style == 10 || style == 11) item->frameInsets = Insets{10, 5, 5, 10};
    // Style 0 has already returned, so style 7 reads entry 6, the edit box picture.
    useFramePicture(item, STANDARD_STYLE_PICTURES[style - 1]);
}
