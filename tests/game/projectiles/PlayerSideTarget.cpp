/*
 * Spawns a probe enemy, then in the server role places it, gives it one circle and enters it in
 * the player circles' list, where shots at the players' side look.
 */
#include "game/projectiles/PlayerSideTarget.h"

#include "game/controller/GameController.h"
#include "game/framework/CollisionCircle.h"
#include "game/framework/CollisionCircleRPCs.h"
#include "game/framework/GameObjectRPCs.h"
#include "game/enemies/EnemyProbes.h"
#include "support/GameRig.h"

ProbeEnemy* makePlayerSideTarget(GameRig& rig, const Vector& at, bool bIntangible, bool bEnabled, float radius) {
    GameController* gc = GameRig::controllerOf(rig.server);
    ProbeEnemy* enemy = makeEnemyOnServer<ProbeEnemy>(rig, gc->getLayer(LAYER_WAVE_HELPERS), 100);
    rig.onServer([&] {
        GameObjectSetPositionRPC::send(enemy, at);
        // No offset, so the circle's centre is the point itself.
        CollisionCircle::create(enemy, Vector(), radius,
                                [&](CollisionCircle* c) { CircleSetEnabledRPC::send(c, bEnabled); });
        if (bIntangible) GameObjectSetIntangibleRPC::send(enemy, true);
        // Comes last because the circle must exist before it can be listed.
        enemy->registerCollisionCircles(gc->getPlayerCircles());
    });
    return enemy;
}
