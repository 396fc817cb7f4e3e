#pragma once
// Crystal splinters in the crystal's colour, all thrown at once; the emitter
// goes with its last splinter.
#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/object/OqaBase.h"

class CrystalDebrisEmitter : public OqaBase {
public:
    CrystalDebrisEmitter(int count, bool bFade, uint32_t colour, const Vector& position, float z, float direction,
                         float spread, float speedFrom, float speedTo, float sizeFrom, float sizeTo,
                         double timeFactor, double advance);
    ~CrystalDebrisEmitter() override = default;

    void tick(double time, double delta) override;
};
