/*
 * Turns elapsed seconds into progress, finishing on the first tick when duration is 0.
 */
#include "fx/TimedCamera.h"

void TimedCamera::tick(double, double delta) {
    if (progress >= 1.0f) return;
    elapsed += delta;
    float p = duration == 0.0 ? 1.0f : static_cast<float>(elapsed / duration);
    if (p < 0.0f) p = 0.0f;
    if (p > 1.0f) p = 1.0f;
    progress = p;
}
