/*
 * Wires a device-less graphics service and a resource list into a bare engine, fills the list with
 * frame textures, and unhooks both on destruction.
 */
#include "support/EffectPictures.h"

#include "engine/gfx/Texture.h"
#include "support/ShipPictures.h"

EffectPictures::EffectPictures() {
    engine.pGraphics = &graphics;
    graphics.logicalWidth = 800;
    graphics.logicalHeight = 480;
    engine.pResourceManager = &resources;
    // A picture that an effect newly looks up needs its name added here.
    for (const wchar_t* name :
         {L"debrisNut", L"debrisScrew", L"debrisPanel", L"debrisGlass", L"debrisGlass2", L"debrisEggshell",
          L"debrisCrystal", L"feather", L"featherSnowflake", L"eggBreak", L"spark", L"flareBig", L"waterCaustics",
          L"stormFG", L"smoke", L"explosion", L"airBubble", L"particleVent", L"sparkB", L"artifacts", L"godcorona1",
          L"godcorona2", L"energyPull5", L"glint", L"sun", L"galaxy", L"exhaustSpaceship", L"particleExhaust"})
        addFrameTexture(resources, textures, name, FRAMES);
}

EffectPictures::~EffectPictures() {
    // Members are destroyed in reverse order, so engine outlives both services and would otherwise
    // hold dangling pointers.
    engine.pResourceManager = nullptr;
    engine.pGraphics = nullptr;
}

Texture* EffectPictures::texture(const wchar_t* name) const {
    // The cast gives null for a resource that is no Texture.
    return dynamic_cast<Texture*>(resources.find(name, false));
}
