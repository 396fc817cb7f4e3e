#pragma once
// A ready glow: a corona skin of 64 shards whose ripples move with the time,
// optionally spinning.
#include "engine/gfx/Renderable.h"

class GodCoronaSkin;
class Quad;

class GodCorona : public Renderable {
public:
    static constexpr int SHARDS = 64;

    // Wave phase per second of the time passed to tick.
    double phaseSpeed = 0.0;
    // Radians per second of frame time; 0: no spin.
    float rotationRate = 0.0f;

    GodCorona(const Quad* frame, float rotationRate, double phaseSpeed);
    ~GodCorona() override;

    void tick(double time, double delta) override;
    GodCoronaSkin* getCoronaSkin() const;
};
