// Shots fired, as the wave's statistics count them, alike on the server and
// on a client for every kind of weapon: the bullet guns, whose bullets every
// peer makes, and the ray and beam weapons, whose outlets shoot on the server
// alone (a client learns of each shot by its record). A target just clear
// of the ship ends the bullets within a tick or two of their making.
#include <gtest/gtest.h>

#include <cstdint>

#include "../enemies/EnemyProbes.h"
#include "BeamGame.h"
#include "engine/core/math/Vector.h"
#include "game/player/PlayerObject.h"
#include "game/weapons/Weapon.h"
#include "game/weapons/WeaponCrazy.h"
#include "game/weapons/WeaponHyperGun.h"
#include "game/weapons/WeaponLaser.h"
#include "game/weapons/WeaponLightning.h"
#include "game/weapons/WeaponPlasma.h"
#include "game/weapons/WeaponUzi.h"

TEST(WeaponShotCount, EveryShotCountsOnTheClientAsOnTheServer) {
    struct Case {
        int32_t type;
        int32_t level;
        // Shots one fire counts: bullets, rays or beams.
        int32_t perFire;
    };
    const Case cases[] = {
        {WeaponHyperGun::TYPE, 20, 7}, {WeaponUzi::TYPE, 0, 2},       {WeaponUzi::TYPE, 20, 9},
        {WeaponLaser::TYPE, 0, 1},     {WeaponLaser::TYPE, 10, 5},    {WeaponLightning::TYPE, 20, 3},
        {WeaponPlasma::TYPE, 1, 1},    {WeaponCrazy::TYPE, 20, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " at " << c.level);
        BeamGame game;
        game.installKind(c.type, c.level);
        // Just ahead of the ship's nose, clear of the ship itself.
        const Vector& ship = game.serverShip()->position;
        const ProbeEnemy* enemy = game.target(Vector(ship.x, ship.y + 70.0f, 0.0f), 40.0f);
        const int32_t serverBefore = BeamGame::shotsFired(game.server);
        const int32_t clientBefore = BeamGame::shotsFired(game.client);
        for (int fire = 0; fire < 3; ++fire) {
            game.onServer([&] { game.serverWeapon()->fire(); });
            game.frame(1);
        }
        // The last records arrive.
        game.frame(2);
        EXPECT_LT(enemy->hitPoints, 100000);
        EXPECT_EQ(BeamGame::shotsFired(game.server) - serverBefore, 3 * c.perFire);
        EXPECT_EQ(BeamGame::shotsFired(game.client) - clientBefore, 3 * c.perFire);
    }
}
