#pragma once
// A burst of curving sparks from one point; leaves once the last spark is
// gone. A fan narrower than a full circle throws nothing into the sector
// about straight down.
#include "engine/core/math/Vector.h"
#include "engine/core/object/OqaBase.h"

class Skin;

class SpriteBurstEmitter : public OqaBase {
public:
    // Every spark is made here with the skin the creator looked up; spread
    // is the fan's full width in radians; rate in lives per second.
    SpriteBurstEmitter(Skin* skin, int count, const Vector& position, float z, float direction, float spread,
                       float speedFrom, float speedTo, float sizeFrom, float sizeTo, float rate);
    ~SpriteBurstEmitter() override = default;

    void tick(double time, double delta) override;
};
