#include "support/ShipRig.h"

#include "engine/core/Oqa.h"
#include "engine/gfx/Quad.h"
#include "engine/gfx/MemoryImageFile.h"

namespace {

const wchar_t* const SHIP_LAYERS[] = {
    L"spaceshipClassicPlain",
    L"spaceshipClassicCockpit",
    L"spaceshipClassicSpecular",
    L"spaceshipClassicPaintjobFuselageA",
    L"spaceshipClassicPaintjobFuselageB",
    L"spaceshipClassicPaintjobFuselageC",
    L"spaceshipClassicPaintjobFuselageD",
    L"spaceshipClassicPaintjobPodsA",
    L"spaceshipClassicPaintjobPodsB",
    L"spaceshipClassicPaintjobPodsC",
    L"spaceshipClassicPaintjobWingA",
    L"spaceshipClassicPaintjobWingB",
    L"spaceshipClassicPaintjobWingC",
    L"spaceshipClassicPaintjobWingD",
};

}  // namespace

ShipRig::ShipRig(int shipFrames) {
    Oqa& engine = user.logged.engine;
    engine.pGraphics = &graphics;
    engine.pResourceManager = &resources;
    engine.hq2x = 1;
    engine.bEnableDelayedLoad = true;
    graphics.logicalWidth = 800;
    graphics.logicalHeight = 480;
    graphics.fovAspect = 480.0f / 800.0f;
    graphics.bHighDetail = true;

    for (const wchar_t* name : SHIP_LAYERS) addFrames(name, shipFrames);
    addFrames(L"exhaustSpaceship", 2);
    addFrames(L"particleExhaust", 1);
    addFrames(L"gui-game-speechBubble", 4);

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
    textures.emplace_back(new Texture(16 * count, 16, 0));
    Texture* texture = textures.back().get();
    // The constructor's one skin covers the whole picture: one per frame instead.
    for (Skin* skin : texture->skins) delete skin;
    texture->skins.clear();
    for (int i = 0; i < count; ++i) texture->skins.push_back(texture->makeQuad(ImageRect{16 * i, 0, 16, 16 * i + 16}));
    resources.addResource(name, texture);
    for (int i = 0; i < count; ++i)
        resources.addResource(name + L":" + std::to_wstring(i), texture->skins[static_cast<size_t>(i)]);
    return texture;
}
