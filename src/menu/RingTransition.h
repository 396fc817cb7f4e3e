#pragma once
// The screen stack's fade to black over every screen: the coverage follows
// its target at 3 units per second (1 covers the screen, 0 opens it).
// For now the cover is drawn as a black fill whose opacity is the coverage.
#include "engine/gfx/Renderable.h"

class RingTransition : public Renderable {
public:
    static constexpr float RATE = 3.0f;

    float coverage = 0.0f;
    float targetCoverage = 0.0f;

    RingTransition();
    ~RingTransition() override = default;

    void tick(double time, double delta) override;
    void render() override;
};
