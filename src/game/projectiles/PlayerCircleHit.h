#pragma once
// The enemy projectiles' server-side hit test: the first live circle of the
// players' side, in list order, that a point touches. Circles that are
// missing, disabled or off screen, and circles of an intangible owner, are
// passed through.
#include "engine/core/math/Vector.h"

class CollisionCircle;
class PlayField;

// NULL when nothing is hit or there is no play field.
CollisionCircle* firstPlayerCircleHit(PlayField* field, const Vector& point, float extraRadius);
