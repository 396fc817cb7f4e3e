#pragma once
// The flames of a flamethrower thrown from one point; leaves once the last
// flame is gone.
#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/object/OqaBase.h"

class FlameBurstEmitter : public OqaBase {
public:
    // Every flame is made here; spread is the fan's full width in radians
    // (its edges fly as far as its centre); rates are lives per second.
    FlameBurstEmitter(int32_t count, const Vector& position, float z, float speedFrom, float speedTo,
                      float direction, float spread, double rateFrom, double rateTo, float sizeFrom, float sizeTo);
    ~FlameBurstEmitter() override = default;

    void tick(double time, double delta) override;
};
