/*
 * Puts a ship into play in a game with a server and a client, and hands laser tests what they
 * need: the weapon, enemies to hit and outlets made by hand. Changes are made on the server, and
 * the helpers that create objects then run two frames so the client gets its copies. The pointers
 * those helpers return are the server's objects. The other helpers only look up a weapon or read
 * one peer's layer or counters.
 */
#include "LaserGame.h"

#include "../enemies/EnemyProbes.h"
#include "app/Stats.h"
#include "game/controller/GameController.h"
#include "game/controller/GameControllerRPCs.h"
#include "game/effects/LaserVisual.h"
#include "game/enemies/EnemyRPCs.h"
#include "game/framework/CollisionCircle.h"
#include "game/framework/CollisionCircleRPCs.h"
#include "game/framework/CreateInOrder.h"
#include "game/framework/GameObjectRPCs.h"
#include "game/player/PlayerObject.h"
#include "game/player/PlayerObjectRPCs.h"
#include "game/projectiles/OutletLaser.h"
#include "game/weapons/WeaponLaser.h"

LaserGame::LaserGame() {
    // The probes' notes of an earlier game would name the same UIDs.
    ProbeEnemy::events.clear();
    addDataSetStubs();
    intoPlayUnshielded();
    // The normal view: the play field 480 high.
    serverDoes([&] { GameControllerSetZoomRPC::send(serverController(), 1.0f, 10.0f); });
}

void LaserGame::install(int32_t level) {
    serverDoes([&] { PlayerObjectInstallWeaponRPC::send(serverShip(), WeaponLaser::TYPE, level); });
}

// Null when the ship's primary weapon is of another kind, so callers can check that a laser is
// installed.
WeaponLaser* LaserGame::serverLaser() const {
    return dynamic_cast<WeaponLaser*>(serverShip()->primaryWeapon.get());
}

WeaponLaser* LaserGame::clientLaser() const {
    return dynamic_cast<WeaponLaser*>(clientShip()->primaryWeapon.get());
}

ProbeEnemy* LaserGame::target(const Vector& where, float radius, bool bPassive) {
    ProbeEnemy* enemy = nullptr;
    onServer([&] {
        enemy = createInOrder<ProbeEnemy>(
            new ProbeEnemy(), controllerOf(server)->getLayer(LAYER_ENEMIES),
            [&](ProbeEnemy* e) {
                EnemyConstructRPC::send(e);
                CollisionCircle::create(e, Vector(0, 0, 0), radius,
                                        [&](CollisionCircle* c) { CircleSetPassiveRPC::send(c, bPassive); });
            },
            [&](ProbeEnemy* e) { GameObjectSetPositionRPC::send(e, where); });
        EnemySetHitPointsRPC::send(enemy, 100000, -1);
    });
    frame(2);
    // The circle made apart from the enemy's construct call reaches the
    // client outside the copy's circle list, still where the enemy was
    // made; it is brought to the copy's place.
    onClient([&] {
        // Either lookup may come back null, for an empty circle list or a circle with no twin on
        // the client, and then nothing is moved.
        auto* circle = static_cast<CollisionCircle*>(enemy->collisionCircles.firstChild);
        if (CollisionCircle* copy = circle ? twinOnClient(circle) : nullptr) copy->updateWorldPosition();
    });
    return enemy;
}

OutletLaser* LaserGame::outlet(OutletLaser* made, const Vector& offset, float angleOffset, bool bOwned) {
    onServer([&] {
        // The caller allocates the outlet and gets the same pointer back; an unowned one is
        // constructed with a null player record.
        createInOrder<OutletLaser>(made, controllerOf(server)->getLayer(LAYER_PLAYER_BULLETS), [&](OutletLaser* o) {
            o->construct(bOwned ? serverRecord() : nullptr, offset, 0.0f, angleOffset);
        });
    });
    frame(2);
    return made;
}

std::vector<LaserVisual*> LaserGame::lasersOn(NetRole* role) {
    std::vector<LaserVisual*> out;
    // Other objects in the layer fail the cast and are skipped, as are pictures that are no longer
    // live.
    for (BasicLink* l = controllerOf(role)->getLayer(LAYER_EFFECTS_MIDDLE)->firstChild; l; l = l->next)
        if (auto* v = dynamic_cast<LaserVisual*>(static_cast<OqaBase*>(l)); v && isLive(v)) out.push_back(v);
    return out;
}

int32_t LaserGame::shotsFired(NetRole* role) { return controllerOf(role)->getAwards().waveStats.shotsFired.get(); }

int32_t LaserGame::shotsImpacted(NetRole* role) {
    return controllerOf(role)->getAwards().waveStats.shotsImpacted.get();
}
