/*
 * Turns elapsed time into the bulge's place, from -0.25 to 1.25 or back, and marks the pulse for
 * deletion past the end.
 */
#include "game/bosses/BossCavePulse.h"

BossCavePulse::BossCavePulse(bool reversed) : bReversed(reversed) {}

void BossCavePulse::advance(double delta) {
    progress = static_cast<float>(static_cast<double>(progress) + rate * delta);
    if (progress > 1.0f) bDestroyRequested = true;
}

float BossCavePulse::centre() const {
    const float t = bReversed ? 1.0f - progress : progress;
    return 1.5f * t - 0.25f;
}
