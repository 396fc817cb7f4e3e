// The super weapon in a game with the ship in play: a press launches on
// every peer, the mine goes off a second later, the missile flies at the
// middle of the field and explodes there, and either blast clears the enemy
// projectiles everywhere.
#include "game/attachments/SuperWeaponDefault.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "app/Stats.h"
#include "app/Unlockable.h"
#include "engine/net/NetRole.h"
#include "game/attachments/SuperMine.h"
#include "game/attachments/SuperMissile.h"
#include "game/attachments/SuperWeaponRPCs.h"
#include "game/controller/GameController.h"
#include "game/framework/CreateInOrder.h"
#include "game/framework/PlayerInfo.h"
#include "game/player/PlayerObject.h"
#include "game/vocabulary/PlayLayer.h"
#include "../projectiles/BulletProbes.h"
#include "AttachmentGame.h"

namespace {

void unlockMine(AttachmentGame& game) {
    for (GameController* gc : game.controllers()) gc->setUnlockable(UNLOCKABLEALTERNATIVESUPER, true);
}

// Frames until the object with the UID has left the server (at most limit).
int framesUntilGone(AttachmentGame& game, int32_t uid, int limit) {
    for (int n = 1; n <= limit; ++n) {
        game.frame(1);
        if (!game.server->lookupObject(uid)) return n;
    }
    return -1;
}

}  // namespace

TEST(SuperWeapon, APressLaunchesOnceOnEveryPeer) {
    AttachmentGame game;
    // Far enough from the middle for the missile to fly a while.
    game.steer(Vector(-300, -150, 0));
    game.frame(5);
    game.giveMissiles(1);
    game.pressMissile();
    game.frame(3);

    auto* missile = AttachmentGame::first<SuperMissile>(game.server, LAYER_PLAYER_BULLETS);
    ASSERT_NE(missile, nullptr);
    ASSERT_NE(game.twinOnClient(missile), nullptr);
    EXPECT_TRUE(game.inLockStep(false));
    for (NetRole* role : {static_cast<NetRole*>(game.server), static_cast<NetRole*>(game.client)}) {
        auto* made = AttachmentGame::first<SuperMissile>(role, LAYER_PLAYER_BULLETS);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->playerOwner.get(), role == game.server ? game.serverRecord() : game.clientRecord());
        EXPECT_EQ(AttachmentGame::liveChildren(AttachmentGame::layer(role, LAYER_PLAYER_BULLETS)), 1);
        EXPECT_EQ(GameRig::controllerOf(role)->getWaveStats().missilesUsed.get(), 1);
    }
    EXPECT_EQ(game.serverRecord()->missiles, 0);
    EXPECT_EQ(game.clientRecord()->missiles, 0);

    // Out of stock: the next press launches nothing.
    game.pressMissile();
    game.frame(3);
    EXPECT_EQ(AttachmentGame::liveChildren(AttachmentGame::layer(game.server, LAYER_PLAYER_BULLETS)), 1);
    EXPECT_EQ(game.serverController()->getWaveStats().missilesUsed.get(), 1);
    EXPECT_EQ(game.clientController()->getWaveStats().missilesUsed.get(), 1);
    EXPECT_EQ(game.serverRecord()->missiles, 0);
}

TEST(SuperWeapon, NothingWhileTheShipFliesInOrIsDead) {
    struct Case {
        const char* what;
        int32_t state;
    };
    const Case cases[] = {{"flying in", PlayerObject::STATE_FLYIN}, {"dead", PlayerObject::STATE_DEAD}};
    for (const Case& c : cases) {
        AttachmentGame game;
        // The ship dies, and flies in again two seconds later.
        game.serverDoes([&] { game.serverShip()->scheduleState(PlayerObject::STATE_DEAD, 0); });
        ASSERT_GE(game.until(c.state), 0) << c.what;
        game.giveMissiles(1);
        ASSERT_EQ(game.serverShip()->state, c.state) << c.what;
        game.pressMissile();
        game.frame(3);
        EXPECT_EQ(game.serverShip()->state, c.state) << c.what;
        EXPECT_EQ(AttachmentGame::liveChildren(AttachmentGame::layer(game.server, LAYER_PLAYER_BULLETS)), 0) << c.what;
        EXPECT_EQ(game.serverRecord()->missiles, 1) << c.what;
        EXPECT_EQ(game.clientRecord()->missiles, 1) << c.what;
        EXPECT_EQ(game.serverController()->getWaveStats().missilesUsed.get(), 0) << c.what;
    }
}

TEST(SuperWeapon, TheMineGoesOffOneSecondLaterOnTheServer) {
    AttachmentGame game;
    unlockMine(game);
    game.giveMissiles(1);
    game.pressMissile();
    // The frame the mine appears in on the server.
    SuperMine* mine = nullptr;
    for (int i = 0; i < 5 && !mine; ++i) {
        game.frame(1);
        mine = AttachmentGame::first<SuperMine>(game.server, LAYER_PLAYER_BULLETS);
    }
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(AttachmentGame::first<SuperMissile>(game.server, LAYER_PLAYER_BULLETS), nullptr);
    // Laid where the ship is, with its energy pull on the client alone.
    EXPECT_EQ(mine->position.x, game.serverShip()->position.x);
    const int32_t uid = mine->objectUID;
    game.frame(1);
    SuperMine* twin = GameRig::twin<SuperMine>(game.client, uid);
    ASSERT_NE(twin, nullptr);
    EXPECT_EQ(mine->firstChild, nullptr);
    EXPECT_NE(twin->firstChild, nullptr);
    EXPECT_EQ(game.clientController()->getWaveStats().missilesUsed.get(), 1);

    // Its first tick was the frame after it was laid (counted above). The
    // rig's frames are a hair under 0.02 s: the 51st tick passes 1 s.
    EXPECT_EQ(framesUntilGone(game, uid, 100), 50);
    game.frame(2);
    EXPECT_EQ(game.client->lookupObject(uid), nullptr);
}

TEST(SuperWeapon, TheMissileSpeedsUpTowardsTheOriginAndExplodesWithin64Units) {
    struct Case {
        const char* what;
        Vector from;
        float heading;
        // Server frames from the launch until it is gone.
        int frames;
    };
    const Case cases[] = {
        {"from the left", Vector(-300, 0, 0), 0.0f, 81},
        {"from below", Vector(0, -200, 0), 1.5707964f, 60},
        {"within range already", Vector(0, -40, 0), 1.5707964f, 1},
        {"at the origin itself", Vector(0, 0, 0), 0.0f, 1},
    };
    for (const Case& c : cases) {
        AttachmentGame game;
        SuperWeapon* weapon = game.serverShip()->superWeapon.get();
        game.onServer([&] { SuperWeaponFireRPC::send(weapon, c.from, 0.0f); });
        auto* missile = AttachmentGame::first<SuperMissile>(game.server, LAYER_PLAYER_BULLETS);
        ASSERT_NE(missile, nullptr) << c.what;
        EXPECT_EQ(missile->heading, c.heading) << c.what;
        const int32_t uid = missile->objectUID;
        if (c.frames > 10) {
            // 10 ticks: 25 + 150 t, and 0.5 t' + 75 t'^2 summed over the frames.
            game.frame(10);
            EXPECT_FLOAT_EQ(missile->speed, 55.0f) << c.what;
            const Vector moved = missile->position - c.from;
            EXPECT_NEAR(std::sqrt(moved.x * moved.x + moved.y * moved.y), 8.3f, 1e-3f) << c.what;
            auto* twin = GameRig::twin<SuperMissile>(game.client, uid);
            ASSERT_NE(twin, nullptr) << c.what;
            EXPECT_EQ(twin->heading, c.heading) << c.what;
            EXPECT_EQ(framesUntilGone(game, uid, 200), c.frames - 10) << c.what;
        } else {
            EXPECT_EQ(framesUntilGone(game, uid, 200), c.frames) << c.what;
        }
        game.frame(2);
        EXPECT_EQ(game.client->lookupObject(uid), nullptr) << c.what;
    }
}

TEST(SuperWeapon, EitherBlastEmptiesTheEnemyBulletLayerOnEveryPeer) {
    for (bool bMine : {true, false}) {
        AttachmentGame game;
        if (bMine) unlockMine(game);
        // Two enemy shots, one far off the field.
        std::vector<int32_t> shots;
        for (const Vector& at : {Vector(100, 100, 0), Vector(5000, -5000, 0)}) {
            game.onServer([&] {
                ProbeShot* shot = createInOrder(new ProbeShot(), AttachmentGame::layer(game.server, LAYER_ENEMY_BULLETS),
                                                [](ProbeShot*) {});
                shot->position = at;
                shots.push_back(shot->objectUID);
            });
        }
        game.frame(2);
        for (int32_t uid : shots) ASSERT_NE(game.client->lookupObject(uid), nullptr);
        game.giveMissiles(1);
        game.pressMissile();
        game.frame(150);
        for (NetRole* role : {static_cast<NetRole*>(game.server), static_cast<NetRole*>(game.client)}) {
            EXPECT_EQ(AttachmentGame::layer(role, LAYER_ENEMY_BULLETS)->firstChild, nullptr) << bMine;
            EXPECT_EQ(AttachmentGame::layer(role, LAYER_PLAYER_BULLETS)->firstChild, nullptr) << bMine;
            for (int32_t uid : shots) EXPECT_EQ(role->lookupObject(uid), nullptr) << bMine;
        }
        EXPECT_EQ(game.serverController()->getWaveStats().missilesUsed.get(), 1) << bMine;
    }
}
