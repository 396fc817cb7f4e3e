/*
 * Binds a fan-shaped glow skin, which it creates and owns, to a renderable and keeps it moving on
 * each tick.
 */
#include "app/GodCorona.h"

#include "app/GodCoronaSkin.h"

GodCorona::GodCorona(const Quad* frame, float rate, double speed) : phaseSpeed(speed), rotationRate(rate) {
    GodCoronaSkin* skin = new GodCoronaSkin(SHARDS);
    skin->setTexture(frame);
    pSkin = skin;
    bOwnsSkin = true;
    updateVisuals();
}

GodCorona::~GodCorona() = default;

GodCoronaSkin* GodCorona::getCoronaSkin() const { return static_cast<GodCoronaSkin*>(pSkin); }

void GodCorona::tick(double time, double delta) {
    OqaBase::tick(time, delta);
    // The phase follows the absolute time, so frame length does not affect it; the spin below adds
    // up frame deltas.
    getCoronaSkin()->animate(static_cast<float>(time * phaseSpeed));
    if (rotationRate != 0.0f) {
        rotation.z += rotationRate * static_cast<float>(delta);
        updateVisuals();
    }
}
