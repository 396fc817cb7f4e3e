/*
 * Draws a flat world picture with a pin on it. A direction becomes longitude and latitude, and
 * linear scaling turns these into the pin's position, which is in the same space as the map's own
 * position. The reverse scaling works on local picture units, so it leaves out the map's position
 * and scale.
 */
#include "menu/WorldMap.h"

#include <cmath>
#include <numbers>

#include "app/Global.h"
#include "engine/core/Oqa.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/ErrorManager.h"
#include "engine/gfx/Skin.h"
#include "engine/gfx/Texture.h"

namespace {
constexpr float PI_F = std::numbers::pi_v<float>;
}  // namespace

WorldMap::WorldMap(int32_t pinFrame, float x, float y, float z, float mapScale) {
    ResourceManager& resources = *OQA->pResourceManager;
    bHasInvXform = true;
    const Vector at(x, y, z);
    const Vector size(mapScale, mapScale, mapScale);
    setTransform(static_cast<Skin*>(resources.find(L"worldmap:0", true)), &at, nullptr, &size, nullptr);

    auto* pins = static_cast<Texture*>(resources.find(L"pushpin", true));
    OQA_ASSERT(pinFrame >= 0 && static_cast<size_t>(pinFrame) < pins->skins.size());
    pPushpin = new Renderable();
    pPushpin->setTransform(pins->skins[static_cast<size_t>(pinFrame)], &at, nullptr, nullptr, nullptr);
    appendChild(pPushpin);
}

// With a picture 400 wide, scale 0.5 and longitude pi/2, the pin lands 0.5 * 400 / 4 = 50 to the
// right of the map's position. The x scale serves both axes, which relies on the uniform scale set
// in the constructor.
Vector WorldMap::getPinPosition(float longitude, float latitude) const {
    const float w = pSkin ? pSkin->size.width : 0.0f;
    const float h = pSkin ? pSkin->size.height : 0.0f;
    const float s = scale.x;
    return Vector(position.x + s * (w * longitude / (2.0f * PI_F)), position.y + s * (h * latitude / PI_F),
                  position.z);
}

void WorldMap::localToAngles(const Vector& local, float* longitude, float* latitude) const {
    // Without a picture a size of 1 keeps the divisions below away from zero.
    const float w = pSkin ? pSkin->size.width : 1.0f;
    const float h = pSkin ? pSkin->size.height : 1.0f;
    *longitude = local.x / (w * 0.5f) * PI_F;
    *latitude = local.y / (h * 0.5f) * (PI_F / 2.0f);
}

void WorldMap::setLocation(float x, float y, float z) {
    float longitude = 0.0f;
    float latitude = 0.0f;
    Global::anglesFromDirection(Vector(x, y, z), &longitude, &latitude);
    // A place off the globe (a peer's bad record) shows no pin rather than one at a made-up point.
    pPushpin->bHidden = !std::isfinite(longitude) || !std::isfinite(latitude);
    if (pPushpin->bHidden) return;
    const Vector at = getPinPosition(longitude, latitude);
    pPushpin->setTransform(nullptr, &at, nullptr, nullptr, nullptr);
}

void WorldMap::render() {
    if (bHidden) return;
    Renderable::render();
    // The cast is unchecked, so whatever is appended to the map must be a Renderable.
    for (BasicLink* child = firstChild; child; child = child->next) static_cast<Renderable*>(child)->render();
}
