#include "game/enemies/DamageStageRule.h"

#include <cstdint>

int DamageStageRule::stageFor(int numStages, int maxHitPoints, int hitPoints) {
    if (numStages < 1) return 0;
    const int64_t step = maxHitPoints / numStages;
    // 64 bits: maxHitPoints - i * step cannot overflow for any int inputs.
    for (int i = numStages - 1; i > 0; --i)
        if (static_cast<int64_t>(hitPoints) <= static_cast<int64_t>(maxHitPoints) - i * step) return i;
    return 0;
}
