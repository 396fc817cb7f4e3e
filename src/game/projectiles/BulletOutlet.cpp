/*
 * Gives hitscan muzzles their shared tools: finding the owner's ship, placing and turning the
 * outlet by it, searching a ray for an enemy circle and counting a shot. muzzleOf and faceAlong
 * use the ship without a null test, so ownerShip's result must be checked before it is passed on.
 */
#include "game/projectiles/BulletOutlet.h"

#include <cmath>

#include "app/Stats.h"
#include "engine/core/ErrorManager.h"
#include "engine/net/NetRole.h"
#include "game/framework/CollisionCircle.h"
#include "game/framework/PlayField.h"
#include "game/framework/PlayerInfo.h"
#include "game/framework/PlayerShip.h"
#include "game/projectiles/PlayerCircleHit.h"
#include "game/projectiles/ShipFramePoint.h"

OQA_IMPLEMENT_HASHED_CLASS(BulletOutlet, hashClassName(L"BulletOutlet"), OQA_PARENT(Bullet),
                           OQA_LINK_FACTORY(BulletOutlet))

BulletOutlet::BulletOutlet() {
    // The outlet stays through its hits, and its shots count one by one.
    bDiesOnHit = false;
    bCountsInStats = false;
}

PlayerShip* BulletOutlet::ownerShip() const {
    PlayerInfo* owner = playerOwner.get();
    return owner ? owner->getShip() : nullptr;
}

Vector BulletOutlet::muzzleOf(const PlayerShip* ship) const {
    return shipFramePoint(ship->position, ship->heading, position.x, position.y);
}

void BulletOutlet::faceAlong(const PlayerShip* ship, float angleOffset) {
    heading = angleOffset + ship->heading;
    headingDir = Vector(std::cos(heading), std::sin(heading), 0.0f);
}

void BulletOutlet::assertServer(const char* function) {
    // A missing role counts as not being the server, so it fails the assertion too.
    NetRole* role = NetRole::getCurrent();
    if (!role || !role->isServer())
        oqaAssertFailed(L"Assertion failed.", "THEROLE->isServer()", function, __FILE__, __LINE__);
}

CollisionCircle* BulletOutlet::nearestOnRay(const Vector& origin, float angle, float length, float width,
                                            float* outDistance, float* outImpactAngle) {
    // Without a play field or a touched circle the result is NULL, the distance is the full length
    // and the impact angle is 0.
    PlayField* field = playField();
    CollisionCircle* nearest = nullptr;
    float best = length;
    float impact = 0.0f;
    if (field) {
        for (BasicLink* link = field->getEnemyCircles()->firstChild; link; link = link->next) {
            CollisionCircle* circle = hittableCircleOf(link);
            if (!circle) continue;
            // The length shrinks to the nearest hit so far.
            float d = 0.0f;
            float a = 0.0f;
            // With length 500 and a hit at 200, later circles are tested only up to 200. A circle
            // at exactly 500 is not taken, since d must be below best.
            if (!circle->hitsBeam(origin, angle, best, width, false, &d, &a)) continue;
            // Strictly nearer: of equal distances the first in list order stays.
            if (d < best) {
                best = d;
                nearest = circle;
                impact = a;
            }
        }
    }
    *outDistance = best;
    *outImpactAngle = impact;
    return nearest;
}

void BulletOutlet::countShot() {
    // Counted by hand because the constructor clears bCountsInStats; without a play field nothing
    // is counted.
    if (PlayField* field = playField()) field->getWaveStats().shotsFired.add(1);
}
