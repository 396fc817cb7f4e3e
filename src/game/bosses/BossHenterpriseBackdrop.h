#pragma once
// The Henterprise's backdrop picture: drawn in the lower effects layer
// beneath everything the ship launches. It has no tick of its own; the body
// hands it its place and turn every frame.
#include "engine/gfx/Renderable.h"

class BossHenterpriseBackdrop : public Renderable {
    OQA_DECLARE_CLASS();

public:
    static constexpr float BACKDROP_SCALE = 2.0f;

    // The skin "bossHenterpriseBack" (frame 0), scale 2, parked at (0, -4096, 0).
    BossHenterpriseBackdrop();
    ~BossHenterpriseBackdrop() override = default;

    // Place and turn about z from the body.
    void follow(const Vector& where, float angle);
};
