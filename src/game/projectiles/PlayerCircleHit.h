#pragma once
// The projectiles' server-side hit tests walk the circle lists alike:
// circles that are missing, disabled or off screen, and circles of an
// intangible owner, are passed through. The enemy projectiles take the
// first circle of the players' side, in list order, that a point touches;
// the players' point-like shots the first enemy circle it overlaps.
#include "engine/core/math/Vector.h"

class BasicLink;
class CollisionCircle;
class PlayField;

// The circle of an entry of a circle list when it can be hit: NULL for a
// dead entry, a missing, disabled or off-screen circle, or an intangible owner.
CollisionCircle* hittableCircleOf(BasicLink* link);

// NULL when nothing is hit or there is no play field.
CollisionCircle* firstPlayerCircleHit(PlayField* field, const Vector& point, float extraRadius);
// The players' point-like shots: the first enemy circle, in list order,
// that the point overlaps with the extra radius; NULL when none.
CollisionCircle* firstEnemyCircleHit(PlayField* field, const Vector& point, float extraRadius);

// The first circle of the players' side, in list order, that a segment from
// the origin along the angle, of that length and no width, touches; NULL
// when none.
CollisionCircle* firstPlayerCircleOnSegment(PlayField* field, const Vector& origin, float angle, float length);
