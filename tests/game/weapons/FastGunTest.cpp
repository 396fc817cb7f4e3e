// What the gatling, the machine gun and the corn gun share in a local game
// (their timing is in WeaponTimingTest): the recoil, the pitched sound and the
// muzzle flare or flash of every shot, shots at a held button, a client that
// joins after five shots, and what a hostile host may set: extreme levels
// and counters.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "PointGunGame.h"
#include "engine/audio/Sound.h"
#include "engine/core/Oqa.h"
#include "fx/FlareEffect.h"
#include "game/controller/GameController.h"
#include "game/effects/FadingFlash.h"
#include "game/player/PlayerObject.h"
#include "game/projectiles/Bullet.h"
#include "game/session/GameClient.h"
#include "game/weapons/WeaponCorn.h"
#include "game/weapons/WeaponGatling.h"
#include "game/weapons/WeaponMachineGun.h"
#include "game/weapons/WeaponRPCs.h"

namespace {

// The counter of any of the kinds.
int32_t& fastGunCount(Weapon* gun) {
    if (auto* gatling = dynamic_cast<WeaponGatling*>(gun)) return gatling->shotCount;
    if (auto* corn = dynamic_cast<WeaponCorn*>(gun)) return corn->shotCount;
    return static_cast<WeaponMachineGun*>(gun)->shotCount;
}

// The display-only effects of a role's flash layer.
std::vector<Renderable*> flashesOn(NetRole* role) {
    std::vector<Renderable*> out;
    for (BasicLink* l = GameRig::controllerOf(role)->getLayer(LAYER_EFFECTS_MIDDLE)->firstChild; l; l = l->next)
        if (auto* r = dynamic_cast<Renderable*>(static_cast<OqaBase*>(l))) out.push_back(r);
    return out;
}

}  // namespace

// Every shot recoils and counts on both peers; the client role alone hears it
// once at its pitch and shows its flare (gatling) or flash (machine gun).
TEST(FastGun, EveryShotRecoilsCountsAndIsHeardAndSeenOnce) {
    struct Case {
        int32_t type;
        const wchar_t* sound;
        int32_t level;
        size_t shots;
        float pitch;
    };
    const Case cases[] = {
        {WeaponGatling::TYPE, L"gatlingSound", -1, 0, 1.0f},
        {WeaponGatling::TYPE, L"gatlingSound", 0, 1, 1.0f},
        {WeaponGatling::TYPE, L"gatlingSound", 3, 4, 1.3f},
        {WeaponGatling::TYPE, L"gatlingSound", 5, 4, 1.5f},
        {WeaponGatling::TYPE, L"gatlingSound", 20, 5, 1.5f},
        {WeaponMachineGun::TYPE, L"machinegunSound", -1, 0, 0.75f},
        {WeaponMachineGun::TYPE, L"machinegunSound", 0, 1, 0.75f},
        {WeaponMachineGun::TYPE, L"machinegunSound", 5, 4, 1.0f},
        {WeaponMachineGun::TYPE, L"machinegunSound", 10, 4, 1.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " at " << c.level);
        PointGunGame game;
        game.install(c.type, c.level);
        Sound* sound = game.addSound(c.sound);
        const int starts = game.soundStarts(sound);
        const Vector at = game.firePosition();
        EXPECT_EQ(game.fireOnServer().size(), c.shots);
        // The server shoots without sound or flash.
        EXPECT_EQ(game.soundStarts(sound), starts);
        EXPECT_TRUE(flashesOn(game.server).empty());
        EXPECT_EQ(game.serverShip()->recoil.value, -8.0f);
        game.frame(1);
        for (PlayerObject* ship : {game.serverShip(), game.clientShip()}) {
            EXPECT_EQ(ship->recoil.from, -8.0f);
            EXPECT_EQ(ship->recoil.speed, 4.0f);
        }
        EXPECT_EQ(fastGunCount(game.serverGun()), 1);
        EXPECT_EQ(fastGunCount(game.clientGun()), 1);
        EXPECT_EQ(PointGunGame::bulletsOn(game.client).size(), c.shots);
        // Heard once, by the client role.
        ASSERT_EQ(game.soundStarts(sound), starts + 1);
        EXPECT_NEAR(game.soundRates(sound).back(), c.pitch, 1e-3);
        const std::vector<Renderable*> flashes = flashesOn(game.client);
        ASSERT_EQ(flashes.size(), 1u);
        if (c.type == WeaponGatling::TYPE) {
            // A small light-blue flare on the ship.
            auto* flare = dynamic_cast<FlareEffect*>(flashes[0]);
            ASSERT_NE(flare, nullptr);
            EXPECT_EQ(flare->color, 0xFFFF8000u);
            EXPECT_EQ(flare->size, 2.0f);
            EXPECT_EQ(flare->speed, 12.0);
            EXPECT_NEAR(flare->position.x, at.x, 0.07f);
            EXPECT_NEAR(flare->position.y, at.y, 0.07f);
        } else {
            // A pale cyan flash 10 units ahead.
            auto* flash = dynamic_cast<FadingFlash*>(flashes[0]);
            ASSERT_NE(flash, nullptr);
            EXPECT_EQ(flash->color, 0xFF80FFFFu);
            EXPECT_EQ(flash->startScale, 1.0f);
            EXPECT_EQ(flash->rate, 12.0);
            EXPECT_NEAR(flash->position.x, at.x, 0.07f);
            EXPECT_NEAR(flash->position.y, at.y + 10.0f, 0.07f);
        }
        // Both gone within a fifth of a second.
        game.frame(10);
        EXPECT_TRUE(flashesOn(game.client).empty());
    }
}

TEST(FastGun, FireHeldShootsEveryFewFramesAlikeOnBothPeers) {
    // 50 frames a second; the interval rounded up to whole frames.
    struct Case {
        int32_t type;
        int32_t level;
        int framesApart;
        size_t shotsEach;
        int frames;
    };
    const Case cases[] = {
        {WeaponGatling::TYPE, 0, 5, 1, 60},       {WeaponGatling::TYPE, 20, 5, 5, 60},
        {WeaponMachineGun::TYPE, 0, 8, 1, 60},    {WeaponMachineGun::TYPE, 10, 5, 4, 60},
        // The corn's 1.0 and 0.3 s are whole numbers of frames; the rig's clock
        // sums its 0.02 s steps a hair short of them (and 0.3 as a float is a
        // hair over), so those shots wait one frame more.
        {WeaponCorn::TYPE, 0, 51, 4, 110},        {WeaponCorn::TYPE, 5, 33, 5, 110},
        {WeaponCorn::TYPE, 10, 16, 6, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " at " << c.level);
        PointGunGame game;
        game.install(c.type, c.level);
        std::vector<int> shotFrames;
        std::set<int32_t> seen;
        for (int frame = 0; frame < c.frames; ++frame) {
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
        ASSERT_GE(shotFrames.size(), 3u);
        for (size_t i = 1; i < shotFrames.size(); ++i) EXPECT_EQ(shotFrames[i] - shotFrames[i - 1], c.framesApart) << i;
        EXPECT_EQ(fastGunCount(game.clientGun()), int32_t(shotFrames.size()));
    }
}

// A client that joins after five shots takes the counter (a host's odd ones
// too); its sixth shot is the same on every peer.
TEST(FastGun, ALateJoinerFiresTheSixthShotAlike) {
    struct Case {
        int32_t type;
        int32_t level;
        bool bSetCount;
        int32_t count;
        const char* sixth;
        int32_t countAfter;
        // A corn shot's kernels.
        size_t kernels = 0;
    };
    const Case cases[] = {
        // Five shots made the counter odd: the wide spread, the centre at 0.
        {WeaponGatling::TYPE, 2, false, 0, "BulletGatling 10 0 0; BulletGatling 10 12 0; BulletGatling 10 -12 0", 6},
        {WeaponMachineGun::TYPE, 3, false, 0,
         "BulletMachineGun0 10 12 0; BulletMachineGun0 10 -12 0; BulletMachineGun0 -15 20 0; BulletMachineGun0 -15 -20 0",
         6},
        // A host's odd counters: the next shot counts on, wrapping.
        {WeaponGatling::TYPE, 2, true, -1, "BulletGatling 10 0 0; BulletGatling 10 12 0; BulletGatling 10 -12 0", 0},
        {WeaponGatling::TYPE, 2, true, -2, "BulletGatling 10 -2 0; BulletGatling 10 8 0; BulletGatling 10 -8 0", -1},
        {WeaponGatling::TYPE, 0, true, INT32_MAX, "BulletGatling 10 -10 0", INT32_MIN},
        {WeaponMachineGun::TYPE, 1, true, INT32_MAX, "BulletMachineGun0 10 12 0; BulletMachineGun0 10 -12 0", INT32_MIN},
        {WeaponMachineGun::TYPE, 1, true, INT32_MIN, "BulletMachineGun0 10 8 0; BulletMachineGun0 10 -8 0",
         INT32_MIN + 1},
        // The corn's spray comes from the shared generator, which the join carries.
        {WeaponCorn::TYPE, 5, false, 0, nullptr, 6, 5},
        {WeaponCorn::TYPE, 20, true, INT32_MAX, nullptr, INT32_MIN, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " at " << c.level << " count " << c.count);
        PointGunGame game;
        game.install(c.type, c.level);
        for (int i = 0; i < 5; ++i) {
            game.fireOnServer();
            game.frame(3);
        }
        EXPECT_EQ(fastGunCount(game.serverGun()), 5);
        if (c.bSetCount) fastGunCount(game.serverGun()) = c.count;
        GameClient* late = game.joinLateClient();
        ASSERT_NE(late, nullptr);
        Weapon* lateGun = game.clientGun(late);
        ASSERT_NE(lateGun, nullptr);
        EXPECT_EQ(lateGun->powerLevel, c.level);
        EXPECT_EQ(fastGunCount(lateGun), fastGunCount(game.serverGun()));
        // The first client keeps its own counter in step, unless the host set one.
        if (c.bSetCount) fastGunCount(game.clientGun()) = c.count;
        const Vector at = game.firePosition();
        const float angle = game.fireAngle();
        const std::vector<Bullet*> sixth = game.fireOnServer();
        if (c.sixth)
            EXPECT_EQ(PointGunGame::describe(sixth, at, angle), c.sixth);
        else
            EXPECT_EQ(sixth.size(), c.kernels);
        game.frame(1);
        // (A join writes the server's older shots as halves: only the new ones are compared.)
        EXPECT_TRUE(PointGunGame::bulletsAlikeOn(late, sixth));
        EXPECT_TRUE(PointGunGame::bulletsAlikeOn(game.client, sixth));
        EXPECT_TRUE(game.inLockStep(false));
        EXPECT_EQ(fastGunCount(game.serverGun()), c.countAfter);
        EXPECT_EQ(fastGunCount(lateGun), c.countAfter);
    }
}

// Levels a host may set: the least makes nothing, the greatest the top
// pattern; every shot still recoils and counts.
TEST(FastGun, ExtremeLevelsFromTheHost) {
    struct Case {
        int32_t type;
        int32_t level;
        size_t shots;
        float recoil;
    };
    const Case cases[] = {
        {WeaponGatling::TYPE, INT32_MIN, 0, -8},    {WeaponGatling::TYPE, INT32_MAX, 5, -8},
        {WeaponMachineGun::TYPE, INT32_MIN, 0, -8}, {WeaponMachineGun::TYPE, INT32_MAX, 5, -8},
        {WeaponCorn::TYPE, INT32_MIN, 0, -32},      {WeaponCorn::TYPE, INT32_MAX, 7, -32},
    };
    PointGunGame game;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " at " << c.level);
        game.install(c.type, 0);
        game.serverDoes([&] { WeaponSetPowerLevelRPC::send(game.serverGun(), c.level); });
        ASSERT_EQ(game.clientGun()->powerLevel, c.level);
        EXPECT_EQ(game.fireOnServer().size(), c.shots);
        EXPECT_EQ(game.serverShip()->recoil.value, c.recoil);
        game.frame(1);
        EXPECT_EQ(fastGunCount(game.clientGun()), 1);
        EXPECT_TRUE(game.bulletsAlikeOn(game.client));
        EXPECT_TRUE(game.inLockStep(false));
        game.frame(40);
    }
}
