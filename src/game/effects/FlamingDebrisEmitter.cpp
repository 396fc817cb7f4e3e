#include "game/effects/FlamingDebrisEmitter.h"

FlamingDebrisEmitter::FlamingDebrisEmitter(Texture*, int, uint32_t, uint32_t, uint32_t, const Vector&, float, float,
                                           float, float, float, float, float, double, double, uint32_t, uint32_t,
                                           uint32_t) {}

void FlamingDebrisEmitter::tick(double, double) { bDestroyRequested = true; }
