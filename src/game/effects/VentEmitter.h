#pragma once
// The swirling puffs of a vent thrown from one point; leaves once the last
// puff is gone.
#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/object/OqaBase.h"

class VentEmitter : public OqaBase {
public:
    // Every puff is made here; spread is the fan's full width in radians.
    VentEmitter(int32_t count, uint32_t colour, const Vector& position, float z, float speedFrom, float speedTo,
                float direction, float spread, double rate);
    ~VentEmitter() override = default;

    void tick(double time, double delta) override;
};
