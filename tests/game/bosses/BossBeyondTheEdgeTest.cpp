// Bosses beyond an edge of the play field, fought as a player would, the
// ship holding fire with the starting gun or the laser: the battleship in
// its campaign waves from the far edge, level with its middle (during the
// sweep that runs 256 units beyond its edge its hit points must fall: its
// collision circle reaches into the field there), and the level bosses that
// pass beyond an edge from the bottom edge under them (while their middle
// lies beyond the edge and a circle of theirs shows, they take hits).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/net/NetRole.h"
#include "game/bosses/BossCaveA.h"
#include "game/bosses/BossHenterpriseA.h"
#include "game/bosses/BossHenterpriseB.h"
#include "game/bosses/BossHenterpriseC.h"
#include "game/bosses/BossJellyfishA.h"
#include "game/controller/GameController.h"
#include "game/enemies/Enemy.h"
#include "game/framework/PlayerInfo.h"
#include "game/player/PlayerObject.h"
#include "game/player/PlayerObjectRPCs.h"
#include "game/session/MyRootObject.h"
#include "game/vocabulary/PlayLayer.h"
#include "game/vocabulary/WeaponType.h"
#include "support/BossTestWave.h"
#include "support/WaveHarness.h"

namespace {

PlayerInfo* firstPlayer(MyRootObject* root) {
    OqaBase* list = root ? root->playerInfoList.get() : nullptr;
    return list ? dynamic_cast<PlayerInfo*>(static_cast<OqaBase*>(list->firstChild)) : nullptr;
}

BossHenterprise* fightIn(GameController* gc) {
    for (BasicLink* l = gc->getLayer(LAYER_ENEMIES)->firstChild; l; l = l->next)
        if (auto* b = dynamic_cast<BossHenterprise*>(static_cast<OqaBase*>(l)); b && !b->bDestroyRequested) return b;
    return nullptr;
}

struct Row {
    const char* fight;
    int32_t waveIndex;
    // The state of the sweep beyond the edge.
    int32_t sweepState;
    int32_t weaponType;
    int32_t weaponLevel;
    // Where the ship stands between the middle of the field (0) and its far
    // edge (1): the laser reaches as far as the field is high, less than it
    // is wide.
    float depth;
};

// The hit points as the sweep began and as it ended (-1: no sweep seen).
struct Sweep {
    int32_t atStart = -1;
    int32_t atEnd = -1;
};

// The first player's ship on the server, its owner's record on the client:
// the owner steers to the point and holds fire; the guns never overheat.
void holdFireAt(PlayerInfo* owner, PlayerInfo* record, const Vector& at) {
    owner->controls.ownerTarget = at;
    record->controls.target = at;
    owner->controls.bFireLatch = true;
    for (PlayerInfo* p : {owner, record})
        if (PlayerObject* ship = p->pPlayerObject.get()) {
            ship->heatReserve = PlayerObject::HEAT_SCALE;
            ship->bOverheated = 0;
        }
}

// Plays the wave until the fight's first sweep ended, the ship at the far
// edge under the battleship firing all along.
Sweep fightTheFirstSweep(const Row& row) {
    WaveHarness wave(row.waveIndex);
    Sweep seen;
    if (!wave.build()) return seen;
    GameController* gc = wave.serverController();
    PlayerInfo* owner = firstPlayer(wave.clientRoot());
    PlayerInfo* record = firstPlayer(wave.serverRoot());
    if (!owner || !record || !record->pPlayerObject) return seen;
    wave.onServer(
        [&] { PlayerObjectInstallWeaponRPC::send(record->pPlayerObject.get(), row.weaponType, row.weaponLevel); });
    bool bInSweep = false;
    for (int frame = 0; frame < 6000; ++frame) {
        WaveHarness::shelterShips(gc);
        BossHenterprise* boss = fightIn(gc);
        if (!boss) break;
        // Level with the battleship's middle, towards the edge the scrolling
        // points away from.
        const float* ships = gc->getShipRect();
        const float a = gc->getScrollTargetAngle();
        Vector at(std::cos(a) >= 0.5f    ? ships[0] * row.depth
                  : std::cos(a) <= -0.5f ? ships[2] * row.depth
                                         : boss->position.x,
                  std::sin(a) >= 0.5f    ? ships[3] * row.depth
                  : std::sin(a) <= -0.5f ? ships[1] * row.depth
                                         : boss->position.y,
                  0.0f);
        holdFireAt(owner, record, at);
        wave.step();
        const bool bNow = boss->state == row.sweepState;
        if (bNow && !bInSweep) seen.atStart = boss->hitPoints;
        if (!bNow && bInSweep) {
            seen.atEnd = boss->hitPoints;
            break;
        }
        bInSweep = bNow;
    }
    return seen;
}

struct LevelRow {
    const char* boss;
    RuntimeClass* bossClass;
    BossTestWave::SendConstruct send;
    int frames;
};

// What the boss took in the frames in which its middle lay beyond the visible
// field, the ship at the bottom edge under it firing all along (-1: the
// fight did not start).
int32_t damageBeyondTheEdge(const LevelRow& row, int32_t weaponType) {
    BossTestWave::Use use(row.bossClass, row.send, 1.0f);
    WaveHarness wave(9);
    if (!wave.build()) return -1;
    GameController* gc = wave.serverController();
    auto* boss = dynamic_cast<Enemy*>(BossTestWave::lastServerBoss);
    PlayerInfo* owner = firstPlayer(wave.clientRoot());
    PlayerInfo* record = firstPlayer(wave.serverRoot());
    if (!boss || !owner || !record || !record->pPlayerObject) return -1;
    wave.onServer([&] { PlayerObjectInstallWeaponRPC::send(record->pPlayerObject.get(), weaponType, 0); });
    const int32_t uid = boss->objectUID;
    int32_t taken = 0;
    for (int frame = 0; frame < row.frames && wave.server->lookupObject(uid) == boss; ++frame) {
        WaveHarness::shelterShips(gc);
        holdFireAt(owner, record, Vector(boss->position.x, gc->getShipRect()[3], 0.0f));
        const float* v = gc->getVisibleRect();
        const bool bBeyond =
            boss->position.x < v[0] || boss->position.x > v[2] || boss->position.y > v[1] || boss->position.y < v[3];
        const int32_t before = boss->hitPoints;
        wave.step();
        if (bBeyond && wave.server->lookupObject(uid) == boss) taken += before - boss->hitPoints;
    }
    return taken;
}

}  // namespace

TEST(BossBeyondTheEdge, TheSweepBeyondTheEdgeTakesShots) {
    const Row rows[] = {
        {"first fight, starting gun", 9, BossHenterpriseA::STATE_SWEEP, WEAPON_HYPERGUN, 0, 1.0f},
        {"first fight, laser", 9, BossHenterpriseA::STATE_SWEEP, WEAPON_LASER, 0, 1.0f},
        {"second fight, starting gun", 69, BossHenterpriseB::STATE_SWEEP, WEAPON_HYPERGUN, 0, 1.0f},
        {"second fight, laser", 69, BossHenterpriseB::STATE_SWEEP, WEAPON_LASER, 0, 0.0f},
        {"final fight, starting gun", 119, BossHenterpriseC::STATE_SWEEP, WEAPON_HYPERGUN, 0, 1.0f},
        {"final fight, laser", 119, BossHenterpriseC::STATE_SWEEP, WEAPON_LASER, 0, 1.0f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.fight);
        const Sweep s = fightTheFirstSweep(row);
        ASSERT_GT(s.atStart, 0);
        ASSERT_GE(s.atEnd, 0);
        EXPECT_LT(s.atEnd, s.atStart);
    }
}

// The cave boss comes in from beyond the left edge; the jellyfish rises from
// below, leaves through the top and crosses from beyond the right edge.
// (The Henperor's only time beyond an edge is its rise from below the ships,
// behind their line of fire.)
TEST(BossBeyondTheEdge, LevelBossesTakeHitsWhileBeyondAnEdge) {
    const LevelRow rows[] = {
        {"cave boss", &BossCaveA::classRecord, &BossTestWave::sendCaveConstruct, 300},
        {"jellyfish", &BossJellyfishA::classRecord, &BossTestWave::sendJellyfishConstruct, 1800},
    };
    for (const LevelRow& row : rows)
        for (int32_t weapon : {WEAPON_HYPERGUN, WEAPON_LASER}) {
            SCOPED_TRACE(testing::Message() << row.boss << ", weapon " << weapon);
            EXPECT_GT(damageBeyondTheEdge(row, weapon), 0);
        }
}
