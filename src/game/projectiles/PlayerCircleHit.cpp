/*
 * Server-side searches of a play field's circle grids for something to hit. Each search gives the
 * grid a query area and a callback; the callback gets a candidate through hittableCircleOf, then
 * runs the exact geometric test. Returning true ends the walk at the first match, returning false
 * moves on. nearestBeamHit differs: it goes through every candidate and keeps a running minimum in
 * the caller's distance.
 */
#include "game/projectiles/PlayerCircleHit.h"

#include "engine/core/ErrorManager.h"
#include "engine/net/NetRole.h"
#include "game/framework/CircleGrid.h"
#include "game/framework/CollisionCircle.h"
#include "game/framework/GameObject.h"
#include "game/framework/PlayField.h"

void assertServerRole(const char* function) {
    // Having no current role fails just as a client role does. The caller passes its own name so
    // the report points at the hit test and not at this helper.
    NetRole* role = NetRole::getCurrent();
    if (!role || !role->isServer())
        oqaAssertFailed(L"Assertion failed.", "THEROLE->isServer()", function, __FILE__, __LINE__);
}

CollisionCircle* hittableCircleOf(BasicLink* link) {
    // The cast comes before any check, so the link must belong to an OqaBase object.
    OqaBase* entryObject = static_cast<OqaBase*>(link);
    if (!isLive(entryObject)) return nullptr;
    CollisionCircleEntry* entry = CollisionCircleEntry::from(entryObject);
    CollisionCircle* circle = entry ? entry->circle.get() : nullptr;
    if (!circle || !circle->bEnabled || !circle->bOnScreen) return nullptr;
    // A circle without an owner can still be hit; only an owner that exists and is intangible
    // rules it out.
    GameObject* owner = circle->pOwner.get();
    if (owner && owner->bIntangible) return nullptr;
    return circle;
}

CollisionCircle* firstPlayerCircleHit(PlayField* field, const Vector& point, float extraRadius) {
    assertServerRole(__func__);
    if (!field) return nullptr;
    CollisionCircle* hit = nullptr;
    field->getPlayerCircleGrid()->find(CircleGrid::aroundPoint(point, extraRadius), [&](BasicLink* link) {
        CollisionCircle* circle = hittableCircleOf(link);
        // The players' circles are tested with sweepHitsPoint, the enemy's with overlapsPoint, so
        // swapping the grid alone does not turn one search into the other.
        if (!circle || !circle->sweepHitsPoint(point, extraRadius)) return false;
        hit = circle;
        return true;
    });
    return hit;
}

CollisionCircle* firstEnemyCircleHit(PlayField* field, const Vector& point, float extraRadius) {
    assertServerRole(__func__);
    if (!field) return nullptr;
    // The grid visits, in list order, every circle whose box can reach the point.
    CollisionCircle* hit = nullptr;
    field->getEnemyCircleGrid()->find(CircleGrid::aroundPoint(point, extraRadius), [&](BasicLink* link) {
        CollisionCircle* circle = hittableCircleOf(link);
        if (!circle || !circle->overlapsPoint(point, extraRadius)) return false;
        hit = circle;
        return true;
    });
    return hit;
}

// The caller must set *distance to the farthest hit it accepts before the call. Starting from 500,
// hits at 300, 200 and 200 leave 200 and the second circle. With no hit *distance keeps its value.
// The grid and the distance must not be null.
CollisionCircle* nearestBeamHit(CircleGrid* grid, const Vector& start, float angle, float length, float halfWidth,
                                float* distance) {
    CollisionCircle* nearest = nullptr;
    // Every circle that may be reached is visited, in list order.
    grid->find(CircleGrid::aroundBeam(start, angle, length, halfWidth), [&](BasicLink* link) {
        CollisionCircle* circle = hittableCircleOf(link);
        float d = 0.0f;
        if (!circle || !circle->hitsBeam(start, angle, length, halfWidth, false, &d)) return false;
        // Strictly nearer: of equal distances the first in list order stays.
        if (d < *distance) {
            nearest = circle;
            *distance = d;
        }
        // False even after a hit, because list order says nothing about distance and a later
        // circle may be nearer.
        return false;
    });
    return nearest;
}

CollisionCircle* firstPlayerCircleOnSegment(PlayField* field, const Vector& origin, float angle, float length) {
    assertServerRole(__func__);
    if (!field) return nullptr;
    CollisionCircle* hit = nullptr;
    field->getPlayerCircleGrid()->find(CircleGrid::aroundBeam(origin, angle, length, 0.0f), [&](BasicLink* link) {
        CollisionCircle* circle = hittableCircleOf(link);
        if (!circle || !circle->hitsBeam(origin, angle, length, 0.0f, false)) return false;
        hit = circle;
        return true;
    });
    return hit;
}
