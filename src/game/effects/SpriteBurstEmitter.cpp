#include "game/effects/SpriteBurstEmitter.h"

SpriteBurstEmitter::SpriteBurstEmitter(Skin*, int, const Vector&, float, float, float, float, float, float, float,
                                       float) {}

void SpriteBurstEmitter::tick(double, double) { bDestroyRequested = true; }
