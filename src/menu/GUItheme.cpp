/*
 * Turns a picture name into an item's frames; a null name or a resource that is no Texture passes
 * null, which leaves none.
 */
#include "menu/GUItheme.h"

#include "engine/core/Oqa.h"
#include "engine/core/ResourceManager.h"
#include "engine/gfx/Texture.h"
#include "menu/GUIitem.h"

void GUItheme::useFramePicture(GUIitem* item, const wchar_t* name) {
    Texture* texture = nullptr;
    if (name) texture = dynamic_cast<Texture*>(OQA->pResourceManager->find(name, true));
    item->setFrameTexture(texture);
}
