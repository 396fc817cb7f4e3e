/*
 * Shows a skin through a thumbnail renderable and works out every tick whether the pointer is over
 * it.
 */
#include "game/editor/ResourcePickerTile.h"

#include "engine/core/Oqa.h"
#include "engine/gfx/Context.h"
#include "engine/gfx/Skin.h"

ResourcePickerTile::ResourcePickerTile(const std::wstring& resourceName, Skin* skin) : name(resourceName) {
    thumbnail.bHasInvXform = true;
    thumbnail.pSkin = skin;
}

void ResourcePickerTile::tick(double time, double delta) {
    OqaBase::tick(time, delta);
    const Context* context = OQA->currentContext;
    // Tiles the filter hides are not hovered.
    hovered = context && thumbnail.pSkin && !thumbnail.bHidden && thumbnail.isPointOver(context->pointerPos);
}

void ResourcePickerTile::render() {
    OqaBase::render();
    // The thumbnail is a member, not a child, so it has to be drawn explicitly.
    thumbnail.render();
}
