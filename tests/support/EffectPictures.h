#pragma once
// A bare engine for the display-only effects: a graphics service without
// device on the logical 800 x 480 screen and a resource list with every
// picture the bursts, debris, feathers, splashes, sparks, glows, exhaust,
// flashes and overlays look up, each a texture of 16 x 16 frames also
// registered as "name:index".
#include <memory>
#include <vector>

#include "engine/core/Oqa.h"
#include "engine/core/ResourceManager.h"
#include "engine/gfx/OqaGraphics.h"

class Texture;

class EffectPictures {
public:
    // Frames per texture.
    static constexpr int FRAMES = 4;

    Oqa engine{Oqa::BareTag{}};
    OqaGraphics graphics{OqaGraphics::NoDeviceTag{}};
    ResourceManager resources;
    std::vector<std::unique_ptr<Texture>> textures;

    EffectPictures();
    ~EffectPictures();
    EffectPictures(const EffectPictures&) = delete;
    EffectPictures& operator=(const EffectPictures&) = delete;

    Texture* texture(const wchar_t* name) const;
    // The registered name of a resource, empty for NULL.
    std::wstring nameOf(const OqaBase* resource) const { return resource ? resources.getName(resource) : L""; }
};
