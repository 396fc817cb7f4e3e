#pragma once
// The pictures a player's ship looks up, as stand-in textures: every ship
// layer with that many identical 16 x 16 frames, the flames and puffs, the
// speech bubble, the predictor marker, the explosion pieces, the ring of the
// fly-in, the docking stations, a satellite's glow and the satellite guns.
// Each texture has one skin per frame, each frame also registered as
// "name:index".
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ResourceManager.h"
#include "engine/gfx/OqaGraphics.h"

class MenuResources;
class Oqa;
class Texture;

// The caller keeps the textures alive while the resources list them.
std::vector<std::unique_ptr<Texture>> addShipPictures(ResourceManager& resources, int shipFrames);
// One texture of that many 16 x 16 frames (rows of 8), registered as above,
// made with the texture flags (with Texture::FLAG_KEEP_SOURCE its kept
// picture starts all transparent).
Texture* addFrameTexture(ResourceManager& resources, std::vector<std::unique_ptr<Texture>>& textures,
                         const std::wstring& name, int count, int32_t flags = 0);

// For an engine without resources or graphics (a bare engine that plays a
// game): a resource list with the ship's pictures and the menu pieces (and the background's
// starfields, which a game looks up once a resource list exists) and a graphics service
// without device, each installed only where the engine has none, and taken
// off again where it is still the engine's.
class ShipPictureServices {
public:
    explicit ShipPictureServices(Oqa& engine, int shipFrames = 8);
    ~ShipPictureServices();
    ShipPictureServices(const ShipPictureServices&) = delete;
    ShipPictureServices& operator=(const ShipPictureServices&) = delete;

private:
    Oqa& engine;
    OqaGraphics graphics{OqaGraphics::NoDeviceTag{}};
    ResourceManager resources;
    std::vector<std::unique_ptr<Texture>> textures;
    std::unique_ptr<MenuResources> menuResources;
};
