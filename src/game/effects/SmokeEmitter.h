#pragma once
// A display-only emitter of smoke puffs. Not registered; a client appends it
// to a layer. For now it makes no puffs and asks to be deleted at once.
#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/object/OqaBase.h"

class SmokeEmitter : public OqaBase {
    OQA_DECLARE_CLASS();

public:
    int32_t count = 0;
    uint32_t colours[3] = {0, 0, 0};
    // Target layers; NULL: none given.
    OqaBase* layers[3] = {nullptr, nullptr, nullptr};
    Vector position;
    float speedMin = 0.0f;
    float speedMax = 0.0f;
    float baseAngle = 0.0f;
    float spread = 0.0f;
    double range1Min = 0.0;
    double range1Max = 0.0;
    float range2Min = 0.0f;
    float range2Max = 0.0f;

    SmokeEmitter(int32_t count, uint32_t colour1, uint32_t colour2, uint32_t colour3, OqaBase* layer1,
                 const Vector& position, float speedMin, float speedMax, float baseAngle, float spread,
                 double range1Min, double range1Max, float range2Min, float range2Max, OqaBase* layer2,
                 OqaBase* layer3);
    ~SmokeEmitter() override = default;
};
