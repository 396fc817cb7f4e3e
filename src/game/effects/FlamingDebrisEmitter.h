#pragma once
// Burning pieces thrown from an explosion. This emitter throws nothing yet
// and removes itself at its first tick.
#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/object/OqaBase.h"

class Texture;

class FlamingDebrisEmitter : public OqaBase {
public:
    FlamingDebrisEmitter(Texture* debris, int count, uint32_t colour1Start, uint32_t colour1End,
                         uint32_t colour2Start, const Vector& position, float z, float direction, float spread,
                         float speedA, float speedB, float sizeA, float sizeB, double rate, double advance,
                         uint32_t colour2End, uint32_t colour3Start, uint32_t colour3End);
    ~FlamingDebrisEmitter() override = default;

    void tick(double time, double delta) override;
};
