#include "game/screens/HenPilotProp.h"

#include "game/framework/ResourceLookup.h"

namespace {
// Where the flame leaves the hen, in her own space.
const Vector FLAME_OFFSET(-14.0f, 0.0f, 0.0f);
}  // namespace

HenPilotProp::HenPilotProp() {
    Skin* skin = findSkinResource(L"henSolo:0");
    if (skin != pSkin) setTransform(skin, nullptr, nullptr, nullptr, nullptr);
    flame.setColours(0xff000080u, 0xff0040ffu);
    flame.setExhaust(64.0f, 1.0f);
}

void HenPilotProp::tick(double time, double delta) {
    AnimatedProp::tick(time, delta);

    // The flame sits behind her and points her way.
    flame.position = local2world(FLAME_OFFSET);
    flame.updateVisuals();
    flame.rotation.z = rotation.z;
    flame.updateVisuals();
    flame.tick(time, delta);
}

void HenPilotProp::render() {
    flame.render();
    Renderable::render();
}
