#pragma once
// Pieces (nuts, screws, panels ...) that fly off a damaged or destroyed
// object. This emitter throws nothing yet and removes itself at its first
// tick.
#include "engine/core/math/Vector.h"
#include "engine/core/object/OqaBase.h"

class DebrisEmitter : public OqaBase {
public:
    // Kind 7: each piece a random nut, screw or panel.
    DebrisEmitter(int kind, int count, bool bFade, const Vector& position, float z, float direction, float spread,
                  float speedFrom, float speedTo, float sizeFrom, float sizeTo, double timeFactor, double advance);
    ~DebrisEmitter() override = default;

    void tick(double time, double delta) override;
};
