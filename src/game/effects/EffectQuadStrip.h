#pragma once
// A straight strip of a given length whose texture repeats along it at one
// texel per unit and scrolls at its own speed (warning lines).
#include "engine/gfx/Quad.h"

class EffectQuadStrip : public Quad {
public:
    // Texture u per second.
    float scrollSpeed = 0.0f;
    // Not owned.
    const Quad* pSourceSkin = nullptr;

    EffectQuadStrip() = default;
    ~EffectQuadStrip() override = default;

    // Scrolls the texture by scrollSpeed × delta.
    void tick(double time, double delta) override;

    void setSourceSkin(const Quad& source);
    // Centred on the origin from -length/2 to +length/2, the source's height.
    void setLength(float length);
};
