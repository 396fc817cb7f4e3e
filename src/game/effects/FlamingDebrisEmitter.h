#pragma once
// Burning pieces thrown from an explosion, each trailing smoke puffs into the
// emitter's three smoke layers, optionally with a tumbling debris sprite
// flying alongside; the emitter goes once its three layers are empty.
#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/object/OqaBase.h"

class Texture;

class FlamingDebrisEmitter : public OqaBase {
public:
    // Its first three children; puffs of the first are drawn lowest.
    OqaBase* smokeLayers[3] = {nullptr, nullptr, nullptr};

    // debris: the texture of the sprite that flies with each piece, or NULL.
    // advance: seconds of flight already done at birth.
    FlamingDebrisEmitter(Texture* debris, int count, uint32_t colour1Start, uint32_t colour1End,
                         uint32_t colour2Start, const Vector& position, float z, float direction, float spread,
                         float speedA, float speedB, float sizeA, float sizeB, double rate, double advance,
                         uint32_t colour2End, uint32_t colour3Start, uint32_t colour3End);
    ~FlamingDebrisEmitter() override = default;

    void tick(double time, double delta) override;
};
