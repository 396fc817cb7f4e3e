#include "game/effects/DebrisEmitter.h"

DebrisEmitter::DebrisEmitter(int, int, bool, const Vector&, float, float, float, float, float, float, float, double,
                             double) {}

void DebrisEmitter::tick(double, double) { bDestroyRequested = true; }
