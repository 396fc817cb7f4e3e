/*
 * Stretches one bullet picture over the distance between two points, then shrinks it away within a
 * quarter second. The constructor places the object at the far point and keeps the full x scale in
 * stretch; tick multiplies that scale down from the time in state and asks for destruction when it
 * reaches zero.
 */
#include "game/effects/UziTracer.h"

#include <algorithm>
#include <cmath>

#include "engine/gfx/MathConstants.h"
#include "engine/gfx/Skin.h"
#include "fx/ParticleThrow.h"
#include "game/effects/EffectRandom.h"

UziTracer::UziTracer(const Vector& from, const Vector& to) {
    pSkin = findEffectSkin(L"bulletUzi:0");
    const float dx = from.x - to.x, dy = from.y - to.y, dz = from.z - to.z;
    // The differences run from the target back to the gun, so PI is added to face along the
    // flight.
    const float angle = std::atan2(dy, dx) + PI;
    const float width = pSkin->size.width;
    // A 300 unit shot with a 60 unit wide picture gives 5; a picture without width gives 0 instead
    // of a division by zero.
    stretch = width != 0.0f ? std::sqrt(dx * dx + dy * dy + dz * dz) / width : 0.0f;
    const Vector turned(0.0f, 0.0f, angle);
    const Vector stretched(stretch, 1.0f, 1.0f);
    setTransform(nullptr, &to, &turned, &stretched, nullptr);

    pStartFlare = new Renderable();
    pStartFlare->pSkin = findEffectSkin(L"flareSmall:0");
    pStartFlare->position = to;
    pStartFlare->updateVisuals();
    appendChild(pStartFlare);
}

void UziTracer::tick(double time, double delta) {
    Renderable::tick(time, delta);
    const double a = timeInState;
    const float f = static_cast<float>(std::clamp(4.0 * a, 0.0, 1.0));
    scale.x = stretch * (1.0f - f);
    updateVisuals();
    // The flare's fade is laid out over 0.4 s but ends with the streak at 0.25 s, when this factor
    // is still 0.1875.
    pStartFlare->setScale((randomUnit() * 0.5f + 0.75f) *
                          (0.5f - 0.5f * static_cast<float>(std::clamp(a / 0.4, 0.0, 1.0))));
    if (f >= 1.0f) bDestroyRequested = true;
}

void UziTracer::render() {
    Renderable::render();
    OqaBase::render();
}
