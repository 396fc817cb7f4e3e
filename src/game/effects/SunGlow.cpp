/*
 * Holds the corona as a plain member, so its tick and render are called by hand here. Copying the
 * sun's transform into it each tick makes it follow the sun, and drawing it first puts it behind.
 */
#include "game/effects/SunGlow.h"

#include "engine/gfx/Quad.h"
#include "engine/gfx/Skin.h"
#include "fx/ParticleThrow.h"

SunGlow::SunGlow(uint32_t sunColour, const wchar_t* coronaName, uint32_t coronaColour, float x, float y, float z,
                 float sunScale, float coronaScale)
    : corona(static_cast<const Quad*>(findEffectSkin(coronaName)), 0.0f, 1.0) {
    const Vector at(x, y, z);
    const Vector sized(sunScale, sunScale, 1.0f);
    color = sunColour;
    setTransform(findEffectSkin(L"sun:0"), &at, nullptr, &sized, nullptr);
    corona.color = coronaColour;
    corona.scale = Vector(coronaScale, coronaScale, 1.0f);
    if (pSkin) corona.position = pSkin->origin;
    // Has to come after setTransform, which places the sun.
    corona.postXform = Xform;
    corona.updateVisuals();
}

void SunGlow::tick(double time, double delta) {
    corona.tick(time, delta);
    corona.postXform = Xform;
    corona.updateVisuals();
}

void SunGlow::render() {
    corona.render();
    Renderable::render();
}
