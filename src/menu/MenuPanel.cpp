/*
 * Builds a frame skin of the requested size and draws the title over it, at a point worked out
 * from that skin's height.
 */
#include "menu/MenuPanel.h"

#include "app/Global.h"
#include "engine/gfx/FontQuad.h"
#include "engine/gfx/Skin.h"
#include "fx/FrameSkin.h"
#include "menu/MenuFrame.h"

MenuPanel::MenuPanel(const std::wstring& title_, bool bSecondStyle, float x, float y, float z, float width,
                     float height)
    : title(title_) {
    position = Vector(x, y, z);
    updateVisuals();
    // The skin was made for this panel alone, so the panel is marked as its owner.
    bOwnsSkin = true;
    pSkin = newMenuFrame(bSecondStyle ? L"gui-game-panel:2" : L"gui-game-panel:0", width, height);
    updateVisuals();
}

void MenuPanel::render() {
    if (bHidden) return;
    Renderable::render();
    FontQuad* font = GLOBAL ? GLOBAL->fontMedium : nullptr;
    const int centred = FontQuad::CENTER_X | FontQuad::CENTER_Y;
    if (font) font->drawText(MENU_FRAME_TEXT_COLOUR, centred, title, getTitlePosition());
}

// Needs pSkin to be set. With a skin 200 high at y = 100, the title lands at 100 + 100 - 30 = 170.
Vector MenuPanel::getTitlePosition() const {
    return Vector(position.x, position.y + pSkin->size.height / 2 - 30, position.z);
}
