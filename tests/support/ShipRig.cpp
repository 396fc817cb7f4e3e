#include "support/ShipRig.h"

#include "engine/core/Oqa.h"
#include "engine/gfx/Quad.h"

ShipRig::ShipRig(int shipFrames) {
    Oqa& engine = user.logged.engine;
    engine.pGraphics = &graphics;
    engine.pResourceManager = &resources;
    engine.hq2x = 1;
    graphics.logicalWidth = 800;
    graphics.logicalHeight = 480;
    graphics.fovAspect = 480.0f / 800.0f;
    graphics.bHighDetail = true;

    textures = addShipPictures(resources, shipFrames);
    // The menu sounds have no file: made before delayed loading, which
    // would look for one.
    menuResources = std::make_unique<MenuResources>(resources);
    engine.bEnableDelayedLoad = true;

    glyphs.finish();
    global = std::make_unique<TestGlobal>();
    global->fontSmall = glyphs.font.get();
}

ShipRig::~ShipRig() {
    global.reset();
    Oqa& engine = user.logged.engine;
    engine.pResourceManager = nullptr;
    engine.pGraphics = nullptr;
}

Texture* ShipRig::frames(const std::wstring& name) const {
    return static_cast<Texture*>(resources.find(name, false));
}

Texture* ShipRig::addFrames(const std::wstring& name, int count) {
    // A name the rig already lists (the menu pieces) keeps its texture.
    if (Texture* listed = frames(name)) return listed;
    return addFrameTexture(resources, textures, name, count);
}
