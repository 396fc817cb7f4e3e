#pragma once
// A burst of curving sparks. This emitter throws nothing yet and removes
// itself at its first tick.
#include "engine/core/math/Vector.h"
#include "engine/core/object/OqaBase.h"

class Skin;

class SpriteBurstEmitter : public OqaBase {
public:
    SpriteBurstEmitter(Skin* skin, int count, const Vector& position, float z, float direction, float spread,
                       float speedFrom, float speedTo, float sizeFrom, float sizeTo, float rate);
    ~SpriteBurstEmitter() override = default;

    void tick(double time, double delta) override;
};
