#pragma once
// Smoke and fire puffs thrown from one point in up to three drawing layers:
// A (a wider, quicker smoke under the rest, high detail only), B (smoke) and
// C (fire). A layer given as NULL is the emitter's own container of that
// letter; puffs sent to an outside layer live there on their own. The emitter
// leaves once its own containers are empty.
#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/object/OqaBase.h"

class SmokeEmitter : public OqaBase {
public:
    // Owned containers, children of the emitter, made in this order.
    OqaBase* pLayerA = nullptr;
    OqaBase* pLayerB = nullptr;
    OqaBase* pLayerC = nullptr;

    // A colour of 0 leaves its layer out. Spread is the fan's full width in
    // radians; rates are lives per second.
    SmokeEmitter(int32_t count, uint32_t colourA, uint32_t colourB, uint32_t colourC, OqaBase* layerA,
                 const Vector& position, float z, float speedFrom, float speedTo, float direction, float spread,
                 double rateFrom, double rateTo, float sizeFrom, float sizeTo, OqaBase* layerB, OqaBase* layerC);
    ~SmokeEmitter() override = default;

    // The containers; then, when none holds a puff, the emitter asks for deletion.
    void tick(double time, double delta) override;
};
