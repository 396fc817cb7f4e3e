// What the ion, neutron and fork guns share in a local game: their timing
// values, the recoil and the pitched sound of every shot, shots at a held
// button, a client that joins after five shots, and what a hostile host may
// set: extreme levels and counters.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <set>
#include <vector>

#include "PointGunGame.h"
#include "engine/audio/Sound.h"
#include "engine/core/Oqa.h"
#include "game/player/PlayerObject.h"
#include "game/projectiles/BulletIon.h"
#include "game/session/GameClient.h"
#include "game/weapons/WeaponFork.h"
#include "game/weapons/WeaponIon.h"
#include "game/weapons/WeaponNeutron.h"
#include "game/weapons/WeaponRPCs.h"

TEST(PointGun, ConstructorValues) {
    struct Case {
        uint32_t type;
        double fireInterval;
        float heatPerShot;
    };
    const Case cases[] = {{0, 0.25, 0.125f}, {1, 0.35, 0.15f}, {6, 0.3, 0.125f}};
    Oqa engine{Oqa::BareTag{}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        std::unique_ptr<Weapon> gun(Weapon::createByType(c.type));
        EXPECT_EQ(gun->weaponType, int32_t(c.type));
        EXPECT_EQ(gun->fireInterval, c.fireInterval);
        EXPECT_EQ(gun->heatPerShot, c.heatPerShot);
        EXPECT_EQ(gun->firstShotDelay, 0.15);
        EXPECT_EQ(gun->powerLevel, -1);
        // The level changes neither.
        gun->local_setPowerLevel(20);
        EXPECT_EQ(gun->fireInterval, c.fireInterval);
        EXPECT_EQ(gun->heatPerShot, c.heatPerShot);
    }
}

TEST(PointGun, EveryShotRecoilsAndIsHeardOnceAtItsPitch) {
    struct Case {
        int32_t type;
        const wchar_t* sound;
        int32_t level;
        size_t shots;
        float pitch;
    };
    const Case cases[] = {
        {WeaponIon::TYPE, L"defaultWeaponSound", -1, 0, 0.75f},
        {WeaponIon::TYPE, L"defaultWeaponSound", 0, 1, 0.75f},
        {WeaponIon::TYPE, L"defaultWeaponSound", 5, 5, 1.0f},
        {WeaponIon::TYPE, L"defaultWeaponSound", 10, 5, 1.25f},
        {WeaponNeutron::TYPE, L"greenWeaponSound", -1, 0, 0.75f},
        {WeaponNeutron::TYPE, L"greenWeaponSound", 0, 1, 0.75f},
        {WeaponNeutron::TYPE, L"greenWeaponSound", 5, 3, 1.0f},
        {WeaponNeutron::TYPE, L"greenWeaponSound", 9, 5, 1.2f},
        {WeaponNeutron::TYPE, L"greenWeaponSound", 10, 5, 1.25f},
        {WeaponFork::TYPE, L"forkWeaponSound", -1, 0, 0.75f},
        {WeaponFork::TYPE, L"forkWeaponSound", 0, 1, 0.75f},
        {WeaponFork::TYPE, L"forkWeaponSound", 5, 5, 1.0f},
        {WeaponFork::TYPE, L"forkWeaponSound", 10, 5, 1.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " at " << c.level);
        PointGunGame game;
        game.install(c.type, c.level);
        Sound* sound = game.addSound(c.sound);
        const int starts = game.soundStarts(sound);
        EXPECT_EQ(game.fireOnServer().size(), c.shots);
        // The server shoots without a sound.
        EXPECT_EQ(game.soundStarts(sound), starts);
        EXPECT_EQ(game.serverShip()->recoil.value, -16.0f);
        game.frame(1);
        for (PlayerObject* ship : {game.serverShip(), game.clientShip()}) {
            EXPECT_EQ(ship->recoil.from, -16.0f);
            EXPECT_EQ(ship->recoil.speed, 4.0f);
        }
        EXPECT_EQ(PointGunGame::bulletsOn(game.client).size(), c.shots);
        // Heard once, by the client role.
        ASSERT_EQ(game.soundStarts(sound), starts + 1);
        EXPECT_NEAR(game.soundRates(sound).back(), c.pitch, 1e-3);
    }
}

TEST(PointGun, FireHeldShootsEveryFewFramesAlikeOnBothPeers) {
    // 50 frames a second; the interval rounded up to whole frames.
    struct Case {
        int32_t type;
        int32_t level;
        int framesApart;
        size_t shotsEach;
    };
    const Case cases[] = {
        {WeaponIon::TYPE, 0, 13, 1},
        {WeaponIon::TYPE, 20, 13, 7},
        {WeaponNeutron::TYPE, 0, 18, 1},
        {WeaponNeutron::TYPE, 20, 18, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " at " << c.level);
        PointGunGame game;
        game.install(c.type, c.level);
        std::vector<int> shotFrames;
        std::set<int32_t> seen;
        for (int frame = 0; frame < 80; ++frame) {
            // The owner holds the button; its records carry it to the server.
            game.clientRecord()->controls.bFireLatch = true;
            game.frame(1);
            size_t made = 0;
            for (Bullet* b : PointGunGame::bulletsOn(game.server)) made += seen.insert(b->objectUID).second;
            if (made > 0) {
                EXPECT_EQ(made, c.shotsEach) << frame;
                shotFrames.push_back(frame);
            }
            ASSERT_TRUE(game.inLockStep(false)) << frame;
        }
        ASSERT_GE(shotFrames.size(), 4u);
        for (size_t i = 1; i < shotFrames.size(); ++i) EXPECT_EQ(shotFrames[i] - shotFrames[i - 1], c.framesApart) << i;
    }
}

// A client that joins after five shots takes the weapon's state (a fork's
// counter, a peer's odd ones too) and the ion shots' speeds in flight; the
// sixth shot is the same on every peer.
TEST(PointGun, ALateJoinerFiresTheSixthShotAlike) {
    struct Case {
        int32_t type;
        int32_t level;
        // A fork's counter as the server holds it after the five shots.
        bool bSetCount;
        int32_t forkCount;
        int32_t countAfter;
    };
    const Case cases[] = {
        {WeaponIon::TYPE, 20, false, 0, 0},
        {WeaponNeutron::TYPE, 20, false, 0, 0},
        {WeaponFork::TYPE, 5, false, 0, 6},
        // A host's odd counters: the next shot counts on, wrapping.
        {WeaponFork::TYPE, 20, true, -1, 0},
        {WeaponFork::TYPE, 20, true, INT32_MAX, INT32_MIN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " at " << c.level << " count " << c.forkCount);
        PointGunGame game;
        game.install(c.type, c.level);
        for (int i = 0; i < 5; ++i) {
            game.fireOnServer();
            game.frame(3);
        }
        auto* fork = dynamic_cast<WeaponFork*>(game.serverGun());
        if (fork && c.bSetCount) fork->shotCount = c.forkCount;
        GameClient* late = game.joinLateClient();
        ASSERT_NE(late, nullptr);
        Weapon* lateGun = game.clientGun(late);
        ASSERT_NE(lateGun, nullptr);
        EXPECT_EQ(lateGun->powerLevel, c.level);
        if (fork) {
            EXPECT_EQ(static_cast<WeaponFork*>(lateGun)->shotCount, fork->shotCount);
        }
        // Ion shots in flight carry their grown speed.
        for (Bullet* b : PointGunGame::bulletsOn(game.server))
            if (auto* ion = dynamic_cast<BulletIon*>(b)) {
                auto* copy = GameRig::twin<BulletIon>(late, ion->objectUID);
                ASSERT_NE(copy, nullptr);
                EXPECT_EQ(copy->speed, ion->speed);
                EXPECT_GT(copy->speed, 128.0f);
            }
        const std::vector<Bullet*> sixth = game.fireOnServer();
        EXPECT_FALSE(sixth.empty());
        game.frame(1);
        // (A join writes the server's older shots as halves: only the new ones are compared.)
        EXPECT_TRUE(PointGunGame::bulletsAlikeOn(late, sixth));
        EXPECT_TRUE(PointGunGame::bulletsAlikeOn(game.client, sixth));
        EXPECT_TRUE(game.inLockStep(false));
        if (fork) {
            EXPECT_EQ(fork->shotCount, c.countAfter);
            EXPECT_EQ(static_cast<WeaponFork*>(lateGun)->shotCount, c.countAfter);
        }
    }
}

// Levels a host may set: the least makes nothing, the greatest the top
// pattern; every shot still recoils.
TEST(PointGun, ExtremeLevelsFromTheHost) {
    struct Case {
        int32_t type;
        int32_t level;
        size_t shots;
    };
    const Case cases[] = {
        {WeaponIon::TYPE, INT32_MIN, 0},     {WeaponIon::TYPE, INT32_MAX, 7},  {WeaponNeutron::TYPE, INT32_MIN, 0},
        {WeaponNeutron::TYPE, INT32_MAX, 5}, {WeaponFork::TYPE, INT32_MIN, 0}, {WeaponFork::TYPE, INT32_MAX, 7},
    };
    PointGunGame game;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " at " << c.level);
        game.install(c.type, 0);
        game.serverDoes([&] { WeaponSetPowerLevelRPC::send(game.serverGun(), c.level); });
        ASSERT_EQ(game.clientGun()->powerLevel, c.level);
        EXPECT_EQ(game.fireOnServer().size(), c.shots);
        EXPECT_EQ(game.serverShip()->recoil.value, -16.0f);
        game.frame(1);
        EXPECT_TRUE(game.bulletsAlikeOn(game.client));
        EXPECT_TRUE(game.inLockStep(false));
        game.frame(40);
    }
}
