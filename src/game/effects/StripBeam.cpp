/*
 * Wraps an owned scrolling strip skin in a timed object: tick advances the scroll and runs down
 * first the delay, then the lifetime.
 */
#include "game/effects/StripBeam.h"

#include "game/effects/EffectQuadStrip.h"

StripBeam::StripBeam(const Quad& source, float scrollSpeed) {
    auto* skin = new EffectQuadStrip();
    skin->setSourceSkin(source);
    skin->scrollSpeed = scrollSpeed;
    pSkin = skin;
    bOwnsSkin = true;
}

EffectQuadStrip* StripBeam::strip() const { return static_cast<EffectQuadStrip*>(pSkin); }

void StripBeam::setLength(float length) {
    strip()->setLength(length);
    strip()->setOriginAlignment(4);
    updateVisuals();
}

void StripBeam::attachTo(OqaBase* object) {
    pFollowed = object;
    bAttached = true;
}

void StripBeam::tick(double time, double delta) {
    strip()->tick(time, delta);
    // The flag tells a beam that was never attached from one whose object has gone.
    if (bAttached && !pFollowed) bDestroyRequested = true;
    // The lifetime counts from the frame in which the delay runs out.
    if (delay > 0.0) delay -= delta;
    // With a delay of 0.05 and ticks of 0.02, the third tick ends the delay and already takes 0.02
    // off the lifetime.
    if (delay <= 0.0) {
        lifetime -= delta;
        if (lifetime <= 0.0) bDestroyRequested = true;
    }
}

void StripBeam::render() {
    if (delay > 0.0) return;
    Renderable::render();
}
