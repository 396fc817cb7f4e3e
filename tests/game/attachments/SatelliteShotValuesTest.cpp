// What one shot of each satellite gun spawns: the projectile's muzzle
// offset from the satellite, its speed, and the satellite's kick and the
// speed at which it eases back, on both peers.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "SatelliteGunRig.h"
#include "game/attachments/SatelliteFlamethrower.h"
#include "game/attachments/SatelliteFluGun.h"
#include "game/attachments/SatelliteMicrogun.h"
#include "game/attachments/SatelliteRocket.h"
#include "game/projectiles/BulletFlamethrower.h"
#include "game/projectiles/BulletFluGlop.h"
#include "game/projectiles/BulletRocket.h"
#include "game/projectiles/BulletSatelliteMicrogun.h"

namespace {

// The newest projectile of the kind in the role's player-bullet layer, and
// its speed (0 for a kind without one).
template <class T>
Bullet* newestShot(const SatelliteGunGame& game, NetRole* role, float* speed) {
    const std::vector<T*> found = game.shots<T>(role);
    if (found.empty()) return nullptr;
    T* shot = found.back();
    if constexpr (requires { shot->speed; }) *speed = shot->speed;
    return shot;
}

}  // namespace

TEST(SatelliteShotValues, MuzzleSpeedAndKickOfEachGun) {
    using Mount = std::function<SatelliteWeapon*(SatelliteGunGame&)>;
    using Shot = std::function<Bullet*(const SatelliteGunGame&, NetRole*, float*)>;
    struct Case {
        const char* name;
        Mount mount;
        Shot shot;
        // Muzzle offset along the heading and across it (the heading is 0 here).
        float forward, lateral;
        float speed;
        float kick, returnSpeed;  // 0, 0: no kick
    };
    const Case cases[] = {
        {"microgun", [](SatelliteGunGame& g) -> SatelliteWeapon* { return g.mount<SatelliteMicrogun>(0); },
         newestShot<BulletSatelliteMicrogun>, 10.0f, -4.0f, 3000.0f, -8.0f, 4.0f},
        {"flamethrower", [](SatelliteGunGame& g) -> SatelliteWeapon* { return g.mount<SatelliteFlamethrower>(0); },
         newestShot<BulletFlamethrower>, 0.0f, 0.0f, 0.0f, -2.0f, 4.0f},
        {"flu gun", [](SatelliteGunGame& g) -> SatelliteWeapon* { return g.mount<SatelliteFluGun>(0); },
         newestShot<BulletFluGlop>, 20.0f, 0.0f, 256.0f, -8.0f, 2.0f},
        {"rocket", [](SatelliteGunGame& g) -> SatelliteWeapon* { return g.mount<SatelliteRocket>(0); },
         newestShot<BulletRocket>, 0.0f, 0.0f, 100.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SatelliteGunGame game;
        SatelliteWeapon* gun = c.mount(game);
        ASSERT_NE(gun, nullptr);
        const float kickBefore = gun->recoil.speed;
        // From a place and heading that travel exactly.
        game.onServer([&] {
            gun->position = Vector(32.0f, 48.0f, 0.0f);
            gun->heading = 0.0f;
            gun->fire();
        });
        float speed = 0.0f;
        Bullet* shot = c.shot(game, game.server, &speed);
        ASSERT_NE(shot, nullptr);
        EXPECT_EQ(shot->position.x, 32.0f + c.forward);
        EXPECT_EQ(shot->position.y, 48.0f + c.lateral);
        EXPECT_EQ(speed, c.speed);
        game.frames(2);
        SatelliteWeapon* twin = game.twinOnClient(gun);
        ASSERT_NE(twin, nullptr);
        float clientSpeed = 0.0f;
        ASSERT_NE(c.shot(game, game.client, &clientSpeed), nullptr);
        EXPECT_EQ(clientSpeed, c.speed);
        for (SatelliteWeapon* copy : {gun, twin}) {
            EXPECT_EQ(copy->recoil.from, c.kick);
            EXPECT_EQ(copy->recoil.speed, c.kick != 0.0f ? c.returnSpeed : kickBefore);
        }
    }
}
