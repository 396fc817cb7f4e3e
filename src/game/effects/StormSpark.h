#pragma once
// A lightning streak of the earth scenery: its head runs out from the origin
// along the angle, its tail follows a quarter run later and 1.25 times as
// far; once the tail passes the head the spark asks to be deleted.
#include <cstdint>

#include "engine/gfx/Renderable.h"

class Skin;

class StormSpark : public Renderable {
    OQA_DECLARE_CLASS();

public:
    float origin[2] = {};
    float originZ = 0.0f;
    float angle = 0.0f;
    float length = 0.0f;
    // Runs per second.
    double rate = 0.0;
    // (cos angle, sin angle, 0).
    float direction[3] = {};

    StormSpark(Skin* skin, uint32_t colour, float x, float y, float z, float length, float angle, double rate);
    ~StormSpark() override = default;

    void tick(double time, double delta) override;
};
