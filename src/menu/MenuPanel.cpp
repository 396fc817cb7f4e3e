#include "menu/MenuPanel.h"

#include "app/Global.h"
#include "engine/gfx/FontQuad.h"
#include "engine/gfx/Rect.h"

MenuPanel::MenuPanel(const std::wstring& title_, bool bSecondStyle_, float x, float y, float z, float width_,
                     float height_)
    : title(title_), bSecondStyle(bSecondStyle_), width(width_), height(height_) {
    position = Vector(x, y, z);
    updateVisuals();
}

void MenuPanel::render() {
    if (bHidden) return;
    Rect(position.x - width / 2, position.y + height / 2, position.x + width / 2, position.y - height / 2)
        .drawOutline(0xFF805900u);
    FontQuad* font = GLOBAL ? GLOBAL->fontMedium : nullptr;
    if (font && !title.empty())
        font->drawText(0xFF805900u, 0x14, title, Vector(position.x, position.y + height / 2 - 30, position.z));
}
