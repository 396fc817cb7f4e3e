#include "support/ShipPictures.h"

#include "engine/core/Oqa.h"
#include "engine/gfx/Quad.h"
#include "engine/gfx/Texture.h"
#include "support/MenuResources.h"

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

Texture* addFrameTexture(ResourceManager& resources, std::vector<std::unique_ptr<Texture>>& textures,
                         const std::wstring& name, int count, int32_t flags) {
    // Rows of at most 8 frames, so that the picture stays small.
    const int columns = count < 8 ? count : 8;
    textures.emplace_back(new Texture(16 * columns, 16 * ((count + 7) / 8), flags));
    Texture* texture = textures.back().get();
    // The constructor's one skin covers the whole picture: one per frame instead.
    for (Skin* skin : texture->skins) delete skin;
    texture->skins.clear();
    for (int i = 0; i < count; ++i) {
        const int x = 16 * (i % 8), y = 16 * (i / 8);
        texture->skins.push_back(texture->makeQuad(ImageRect{x, y, y + 16, x + 16}));
    }
    resources.addResource(name, texture);
    for (int i = 0; i < count; ++i)
        resources.addResource(name + L":" + std::to_wstring(i), texture->skins[static_cast<size_t>(i)]);
    return texture;
}

std::vector<std::unique_ptr<Texture>> addShipPictures(ResourceManager& resources, int shipFrames) {
    std::vector<std::unique_ptr<Texture>> textures;
    for (const wchar_t* name : SHIP_LAYERS) addFrameTexture(resources, textures, name, shipFrames);
    addFrameTexture(resources, textures, L"exhaustSpaceship", 2);
    addFrameTexture(resources, textures, L"particleExhaust", 1);
    // The flame lets out bubbles under water.
    addFrameTexture(resources, textures, L"airBubble", 4);
    // The explosion's flaming debris trails smoke.
    addFrameTexture(resources, textures, L"smoke", 5);
    addFrameTexture(resources, textures, L"explosion", 5);
    addFrameTexture(resources, textures, L"gui-game-speechBubble", 4);
    addFrameTexture(resources, textures, L"networkPredictor", 1);
    // The explosion's debris: panels, and nuts and screws among them.
    for (const wchar_t* name : {L"debrisPanel", L"debrisNut", L"debrisScrew"})
        addFrameTexture(resources, textures, name, 1);
    addFrameTexture(resources, textures, L"sparkB", 4);
    // The ring of every fly-in.
    addFrameTexture(resources, textures, L"ringA", 2);
    // The docking stations' two looks, the glow of a drifting satellite and
    // the bodies of the satellite guns they take.
    addFrameTexture(resources, textures, L"dock", 2);
    addFrameTexture(resources, textures, L"godcorona1", 1);
    for (const wchar_t* name : {L"satelliteMicrogun", L"satelliteFlamethrower", L"satelliteFlugun"})
        addFrameTexture(resources, textures, name, 4);
    // Their ammunition indicators, the microgun's muzzle flash and the rocket rack.
    for (const wchar_t* name : {L"satelliteMicrogunAmmo", L"satelliteFlamethrowerAmmo", L"satelliteFlugunAmmo"})
        addFrameTexture(resources, textures, name, 8);
    addFrameTexture(resources, textures, L"satelliteMicrogunMuzzle", 1);
    addFrameTexture(resources, textures, L"satelliteRocket", 4);
    return textures;
}

ShipPictureServices::ShipPictureServices(Oqa& engine_, int shipFrames) : engine(engine_) {
    if (!engine.pGraphics) engine.pGraphics = &graphics;
    if (!engine.pResourceManager) engine.pResourceManager = &resources;
    textures = addShipPictures(resources, shipFrames);
    menuResources = std::make_unique<MenuResources>(resources);
    // A game's background looks its starfields up as soon as a resource list
    // exists, its overlays when the scenery changes; the debug view draws
    // collision circles.
    for (const wchar_t* name : {L"starfieldQV1", L"starfieldQV2", L"starfieldQV3", L"starfieldQV4", L"starfieldQV5",
                                L"starfieldHyperspace", L"spark", L"debugCircle", L"waterCaustics", L"stormFG"})
        addFrameTexture(resources, textures, name, 1);
}

ShipPictureServices::~ShipPictureServices() {
    if (engine.pResourceManager == &resources) engine.pResourceManager = nullptr;
    menuResources.reset();
    textures.clear();
    if (engine.pGraphics == &graphics) engine.pGraphics = nullptr;
}
