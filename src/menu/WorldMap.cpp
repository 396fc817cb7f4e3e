#include "menu/WorldMap.h"

#include <cmath>
#include <numbers>

#include "engine/core/Oqa.h"
#include "engine/core/ResourceManager.h"
#include "engine/gfx/Skin.h"
#include "platform/WideText.h"

namespace {
Skin* findWorldMapSkin(const std::wstring& name) {
    return OQA && OQA->pResourceManager ? dynamic_cast<Skin*>(OQA->pResourceManager->find(name, false)) : nullptr;
}
}  // namespace

WorldMap::WorldMap(float x, float y, float mapScale, int32_t pinFrame) {
    const Vector at(x, y, 0.0f);
    const Vector size(mapScale, mapScale, 1.0f);
    setTransform(findWorldMapSkin(L"worldmap:0"), &at, nullptr, &size, nullptr);
    pushpin.setTransform(findWorldMapSkin(formatString(L"pushpin:%d", pinFrame)), &at, nullptr, nullptr, nullptr);
    pushpin.bHidden = true;
}

WorldMap::~WorldMap() = default;

Vector WorldMap::getPushpinPoint(float x, float y, float z) const {
    constexpr double pi = std::numbers::pi;
    double longitude = std::atan2(static_cast<double>(z), static_cast<double>(x)) + pi / 2.0;
    if (longitude > pi) longitude -= 2.0 * pi;
    const double latitude = std::asin(static_cast<double>(y));
    const double width = pSkin ? pSkin->size.width * scale.x : 0.0;
    const double height = pSkin ? pSkin->size.height * scale.y : 0.0;
    return Vector(static_cast<float>(position.x + width * ((longitude + pi) / (2.0 * pi) - 0.5)),
                  static_cast<float>(position.y + height * ((latitude + pi / 2.0) / pi - 0.5)), position.z);
}

void WorldMap::setPushpin(float x, float y, float z) {
    const Vector at = getPushpinPoint(x, y, z);
    // A place off the globe shows no pin rather than one at a made-up point.
    pushpin.bHidden = !std::isfinite(at.x) || !std::isfinite(at.y);
    if (!pushpin.bHidden) pushpin.setTransform(nullptr, &at, nullptr, nullptr, nullptr);
}

void WorldMap::render() {
    Renderable::render();
    if (!bHidden) pushpin.render();
}
