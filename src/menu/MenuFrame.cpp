/*
 * Builds a resizable panel frame from a skin looked up by name, setting the border insets before
 * stretching it to the wanted size.
 */
#include "menu/MenuFrame.h"

#include "engine/core/Oqa.h"
#include "engine/core/ResourceManager.h"
#include "engine/gfx/Quad.h"
#include "fx/FrameSkin.h"

FrameSkin* newMenuFrame(const wchar_t* skinName, float width, float height) {
    auto* frame = new FrameSkin(static_cast<Quad*>(OQA->pResourceManager->find(skinName, true)));
    frame->setInsets(25, 25, 25, 25);
    frame->resize(width, height);
    return frame;
}
