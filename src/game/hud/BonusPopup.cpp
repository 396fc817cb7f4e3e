/*
 * Draws one bonus row that slides to its resting place. The tick derives the panel's position from
 * basePosition and the row's age; render then places both texts relative to that position, so they
 * travel with the panel. The sign of side mirrors the slide, the panel and the text layout
 * together.
 */
#include "game/hud/BonusPopup.h"

#include <algorithm>

#include "app/Global.h"
#include "engine/core/Oqa.h"
#include "engine/core/ResourceManager.h"
#include "engine/gfx/FontQuad.h"
#include "engine/gfx/Skin.h"

BonusPopup::BonusPopup(const std::wstring& title_, const std::wstring& value_, uint32_t colour, int32_t side_)
    : side(side_), title(title_), value(value_) {
    color = colour;
    if (OQA->pResourceManager) pSkin = dynamic_cast<Skin*>(OQA->pResourceManager->find(L"hud:3", false));
}

void BonusPopup::tick(double time, double delta) {
    Renderable::tick(time, delta);
    // Decelerating over 0.5 s.
    const float g = std::clamp(2.0f * static_cast<float>(timeInState), 0.0f, 1.0f);
    // Ease-out: after 0.25 s g is 0.5 and k is 0.75, leaving a quarter of the panel width to go.
    const float k = 1.0f - (1.0f - g) * (1.0f - g);
    // Without the skin the distance is 0 and the row appears at rest at once.
    const float d = pSkin ? pSkin->size.width : 0.0f;
    position = basePosition + Vector(static_cast<float>(side) * d * (1.0f - k), 0.0f, 0.0f);
    scale = Vector(static_cast<float>(-side), 1.0f, 1.0f);
    updateVisuals();
}

float BonusPopup::titleScale(float titleWidth, float valueWidth) {
    // The 2 is a gap between the texts. A value 50 wide leaves 152, so a title 200 wide is scaled
    // to 0.76.
    const float room = TEXT_ROOM - (valueWidth + 2.0f);
    return titleWidth > room ? room / titleWidth : 1.0f;
}

void BonusPopup::render() {
    // The panel.
    Renderable::render();
    FontQuad* font = GLOBAL ? GLOBAL->fontSmall : nullptr;
    if (!font) return;

    // The sizes of both texts.
    float valueWidth = 0.0f, titleWidth = 0.0f, height = 0.0f;
    // Both widths are needed before drawing, since the value's width decides the title's scale.
    font->measureText(value, false, nullptr, &valueWidth, &height);
    font->measureText(title, false, nullptr, &titleWidth, &height);

    // The title, squeezed when the value leaves it too little room.
    const float s = static_cast<float>(side);
    // A temporary that only carries the title's position, tint and squeeze, so the panel's
    // mirrored scale doesn't reach the text.
    Renderable stamp;
    stamp.position = position + Vector(-2.0f * s, 0.0f, 0.0f);
    stamp.color = 0x80FFFFFFu;
    stamp.scale = Vector(titleScale(titleWidth, valueWidth), 1.0f, 1.0f);
    stamp.updateVisuals();
    font->drawTextWith(&stamp, side == -1 ? 0x12 : 0x18, title);

    // The value at the far end.
    font->drawText(0x80FFFFFFu, side == -1 ? 0x18 : 0x12, value,
                   Vector(stamp.position.x + TEXT_ROOM * -s, stamp.position.y, stamp.position.z));
}
