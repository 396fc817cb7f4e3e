#pragma once
// A burst of air bubbles from one point; leaves once the last bubble is gone.
#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/object/OqaBase.h"

class AirBubbleEmitter : public OqaBase {
public:
    // Every bubble is made here; spread is the fan's full width in radians.
    AirBubbleEmitter(int32_t count, uint32_t colour, const Vector& position, float z, float speedFrom, float speedTo,
                     float direction, float spread, double lifetimeFrom, double lifetimeTo, float sizeFrom,
                     float sizeTo);
    ~AirBubbleEmitter() override = default;

    // The bubbles; then, when none is left, the emitter asks for deletion.
    void tick(double time, double delta) override;
};
