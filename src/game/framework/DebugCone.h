#pragma once
// The aiming cone of debug drawing: one triangle from the apex, yellow and
// faint there, white and stronger at the two far corners.
#include "engine/core/math/Vector.h"

// A triangle of `length` along `direction` (radians) with the full
// `aperture`, in world units; nothing without a graphics context.
void drawDebugCone(const Vector& apex, float direction, float aperture, float length);
