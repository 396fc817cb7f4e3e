#pragma once
// The projectiles' server-side hit tests walk the circle lists alike:
// circles that are missing, disabled or off screen, and circles of an
// intangible owner, are passed through. The enemy projectiles take the
// first circle of the players' side, in list order, that a point touches;
// the players' point-like shots the first enemy circle it overlaps; the
// beam-like shots the nearest circle their beam reaches.
#include "engine/core/math/Vector.h"
#include "engine/core/object/OqaBase.h"
#include "game/framework/PlayField.h"

class BasicLink;
class CircleGrid;
class CollisionCircle;

// Fatal ("Assertion failed.", "THEROLE->isServer()") off the server: the
// hit tests run in the server role only.
void assertServerRole(const char* function);

// The circle of an entry of a circle list when it can be hit: NULL for a
// dead entry, a missing, disabled or off-screen circle, or an intangible owner.
CollisionCircle* hittableCircleOf(BasicLink* link);

// The hit tests taking a play field assert the server role.
// NULL when nothing is hit or there is no play field.
CollisionCircle* firstPlayerCircleHit(PlayField* field, const Vector& point, float extraRadius);
// The players' point-like shots: the first enemy circle, in list order,
// that the point overlaps with the extra radius; NULL when none.
CollisionCircle* firstEnemyCircleHit(PlayField* field, const Vector& point, float extraRadius);
// The beam-like shots (without sweep): of the listed circles the beam
// reaches at a distance along it below *distance, the nearest, the first in
// list order of equal distances; NULL when none. *distance becomes the hit's.
CollisionCircle* nearestBeamHit(CircleGrid* grid, const Vector& start, float angle, float length, float halfWidth,
                                float* distance);

// The first circle of the players' side, in list order, that a segment from
// the origin along the angle, of that length and no width, touches; NULL
// when none.
CollisionCircle* firstPlayerCircleOnSegment(PlayField* field, const Vector& origin, float angle, float length);

// The first circle of the players' side, in list order, that can be hit and
// passes the test; the walk covers the whole list (for shapes without a
// bound). NULL when none or there is no play field.
template <class Test>
CollisionCircle* firstPlayerCircleWhere(PlayField* field, Test test) {
    assertServerRole(__func__);
    if (!field) return nullptr;
    for (BasicLink* link = field->getPlayerCircles()->firstChild; link; link = link->next) {
        CollisionCircle* circle = hittableCircleOf(link);
        if (circle && test(circle)) return circle;
    }
    return nullptr;
}
