#pragma once
// One laser shot's picture, a fifth of a second long: a tiled beam whose
// texture runs along it, with a flickering flare at each end, fading out
// quadratically. Stronger levels run faster and flare bigger.
#include "engine/gfx/Renderable.h"

class LaserVisual : public Renderable {
public:
    // Seconds it lives.
    static constexpr double LIFETIME = 0.2;

    // (level + 1) / 2.
    float intensity = 0.0f;
    // Children: drawn after the beam.
    Renderable* pStartFlare = nullptr;
    Renderable* pEndFlare = nullptr;

    // level 0-3 picks the frame of "laser"; angle in radians.
    LaserVisual(int level, const Vector& start, float length, float angle);
    ~LaserVisual() override = default;

    void tick(double time, double delta) override;
    // The beam, then the flares.
    void render() override;
};
