#pragma once
// A burning piece of an explosion: flies under gravity for 1 / rate seconds
// and every 0.125 s leaves a smoke puff behind it, in colours that change with
// its age and sizes that shrink; it draws nothing itself and goes once its
// flight is over and its last puff emitter has ended.
#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/object/OqaBase.h"

class FlamingDebrisPiece : public OqaBase {
public:
    // The emitter's smoke layers, bottom first; not owned.
    OqaBase* layers[3] = {nullptr, nullptr, nullptr};
    double puffTimer = 0.125;
    double puffInterval = 0.125;
    Vector position;
    // Where the last tick left the piece.
    Vector previousPosition;
    Vector velocity;
    // Flights per second.
    double rate = 0.0;
    float size = 0.0f;
    // Per puff layer: the colour at age 0 and at age 1.
    uint32_t colour1Start = 0, colour1End = 0;
    uint32_t colour2Start = 0, colour2End = 0;
    uint32_t colour3Start = 0, colour3End = 0;

    FlamingDebrisPiece(uint32_t colour1Start, uint32_t colour1End, uint32_t colour2Start, uint32_t colour2End,
                       uint32_t colour3Start, uint32_t colour3End, const Vector& position, float z, float angle,
                       float speed, float size, double rate, double advance, OqaBase* layer1, OqaBase* layer2,
                       OqaBase* layer3);
    ~FlamingDebrisPiece() override = default;

    void tick(double time, double delta) override;
};
