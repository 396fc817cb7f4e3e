/*
 * Sets up the satellites' straight shells and flies them. placeShell gives a shell the heading
 * that flyShell then follows at each tick; the step runs on every peer, the hit test and the
 * removal only on the server.
 */
#include "game/projectiles/SatelliteShell.h"

#include "engine/core/rpc/RPC.h"
#include "game/framework/FiniteValues.h"
#include "game/framework/PlayField.h"
#include "game/projectiles/Bullet.h"
#include "game/projectiles/PlayerCircleHit.h"
#include "game/projectiles/StraightFlight.h"

namespace {
constexpr float SHELL_HIT_REACH = 20.0f;
}  // namespace

bool flyShell(Bullet* shell, float speed, double delta) {
    flyStraight(shell, speed, delta);
    // Set only inside the serverOnly body, so the result tells the caller which side ran.
    bool bServer = false;
    serverOnly([&] {
        bServer = true;
        assertServerRole("tick");
        // Tested after the move, at the shell's new position.
        if (CollisionCircle* hit = firstEnemyCircleHit(shell->playField(), shell->position, SHELL_HIT_REACH))
            shell->collide(hit);
        if (!shell->isVisible()) shell->bDestroyRequested = true;
    });
    return bServer;
}

bool placeShell(ReceivedPacket* from, Bullet* shell, PlayerInfo* owner, const Vector& where, float angle,
                const wchar_t* what) {
    if (!acceptFinite(from, {where.x, where.y, angle}, what)) return false;
    shell->setPlayerOwner(owner);
    shell->position = Vector(where.x, where.y, 0.0f);
    shell->updateVisuals();
    faceHeading(shell, angle);
    return true;
}
