/*
 * Builds a full local game with stub pictures and puts enemies and bullets into it for the tests.
 * Objects are made inside onServer, and the client's twins appear through the frames stepped
 * afterwards: target() steps two itself, shootMade() leaves that to the caller. Both peers' views
 * are set in frame(), so a test that calls step() directly skips that.
 */
#include "BulletRig.h"

#include <algorithm>

#include "../enemies/EnemyProbes.h"
#include "BulletProbes.h"
#include "game/controller/GameController.h"
#include "game/enemies/EnemyRPCs.h"
#include "game/framework/CollisionCircle.h"
#include "game/framework/CreateInOrder.h"
#include "game/framework/GameObjectRPCs.h"
#include "game/framework/PlayerInfo.h"
#include "game/projectiles/BulletFast.h"
#include "game/session/MyRootObject.h"
#include "game/vocabulary/PlayLayer.h"

BulletRig::BulletRig() : GameRig(fullGame()) {
    // The probes' notes of an earlier game would name the same UIDs.
    ProbeEnemy::events.clear();
    // The list is static and outlives a rig, so a second rig in the same test starts with no
    // notes.
    CountingHyperShot::calls.clear();
    // Every kind's streak (and the swarm's ribbon) 100 units long; the corn's kernel beside its streak.
    for (const wchar_t* name : {L"bulletHyperGun:0", L"bulletHyperGun:1", L"bulletGatling:0", L"bulletMachineGun:0",
                                L"bulletMachineGun:1", L"bulletMachineGun:2", L"bulletCorn:0",
                                L"satelliteMicrogunBullet:0", L"thickLaserRed:0", L"bulletSwarm:0", L"bulletSwarm:1"})
        addQuad(name, STREAK, 8.0f);
    addQuad(L"bulletCorn:1", 16.0f, 16.0f);
    addDataSetStubs();
    frame(1);
}

void BulletRig::frame(int n) {
    for (int i = 0; i < n; ++i) {
        for (NetRole* role : {static_cast<NetRole*>(server), static_cast<NetRole*>(client)}) {
            GameController* gc = controllerOf(role);
            const float visible[4] = {-400, 240, 400, -240};
            // Set before every single step and on both peers, as each has its own controller and
            // view.
            gc->getView().setVisibleRect(visible);
        }
        step(1);
    }
}

PlayerInfo* BulletRig::serverPlayer() const {
    // The server finds a player's record by connection, and the client's hostUID is the key of the
    // local one.
    return static_cast<MyRootObject*>(server->root)->findPlayerInfoByConnection(client->hostUID);
}

PlayerInfo* BulletRig::clientPlayer() const { return twinOnClient(serverPlayer()); }

OqaBase* BulletRig::layer(NetRole* role, int32_t which) {
    return controllerOf(role)->getLayer(static_cast<PlayLayer>(which));
}

ProbeEnemy* BulletRig::target(const Vector& where, float radius, int32_t hitPoints) {
    ProbeEnemy* enemy = nullptr;
    onServer([&] {
        enemy = createInOrder<ProbeEnemy>(
            new ProbeEnemy(), layer(server, LAYER_ENEMIES),
            [&](ProbeEnemy* e) {
                EnemyConstructRPC::send(e);
                CollisionCircle::create(e, Vector(0, 0, 0), radius);
            },
            [&](ProbeEnemy* e) { GameObjectSetPositionRPC::send(e, where); });
        EnemySetHitPointsRPC::send(enemy, hitPoints, -1);
    });
    frame(2);
    // This is the server's object; a test gets the client's copy through twinOnClient().
    return enemy;
}

CollisionCircle* BulletRig::circleOf(ProbeEnemy* enemy) {
    // The first child is enough, as target() gives its enemy one circle.
    return GameObject::asLiveCircle(enemy->collisionCircles.firstChild);
}

void BulletRig::shootMade(BulletFast* bullet, PlayerInfo* owner, const Vector& from, float angle, float speed) {
    onServer([&] {
        // A null owner goes to construct as it is, which makes a shot without an owner.
        createInOrder(bullet, layer(server, LAYER_PLAYER_BULLETS),
                      [&](BulletFast* b) { b->construct(owner, from, 0.0f, angle, speed); });
    });
}
