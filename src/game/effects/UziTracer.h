#pragma once
// One uzi shot's tracer, a quarter second long: a streak from the gun to where
// the shot went that shrinks toward its far end, with a flickering flare there.
#include "engine/gfx/Renderable.h"

class UziTracer : public Renderable {
public:
    // Child at the far end, drawn after the streak.
    Renderable* pStartFlare = nullptr;
    // The streak's full x scale.
    float stretch = 0.0f;

    UziTracer(const Vector& from, const Vector& to);
    ~UziTracer() override = default;

    void tick(double time, double delta) override;
    // The streak, then the flare.
    void render() override;
};
