// The machine gun in a local game (its timing is in WeaponTimingTest): the bullets of
// every level, the pairs' spread by the counter's parity, the rows with the
// ship heading straight up, and both peers' bullets alike.
#include "game/weapons/WeaponMachineGun.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <vector>

#include "PointGunGame.h"
#include "engine/core/Oqa.h"
#include "engine/gfx/MathConstants.h"
#include "game/projectiles/Bullet.h"

// Fires the gun on the server level by level and compares the described bullets with a table, then
// checks that the client's counter and bullets followed after a frame. The shot counter is the
// state that ties the tests together: its parity before a shot decides how wide the pairs stand.
// One test keeps it at 0 by installing anew for each row, one lets it run over consecutive shots,
// and one writes chosen values into both peers before firing.
TEST(WeaponMachineGun, EveryLevelFiresItsBulletsAlikeOnBothPeers) {
    // The first shot of a new weapon: narrow pairs.
    struct Case {
        int32_t level;
        const char* shots;
    };
    // From level 3 to 11 each level raises one bullet by one class, in the order left front, right
    // front, left rear, right rear. Level 4 raises the first to class 1, level 7 has all four
    // there, and level 11 has all at class 2. Level 20 adds a centre bullet, fired first.
    const Case cases[] = {
        {-1, ""},
        {0, "BulletMachineGun0 15 0 0"},
        {1, "BulletMachineGun0 10 8 0; BulletMachineGun0 10 -8 0"},
        {2, "BulletMachineGun0 15 0 0; BulletMachineGun0 -15 16 0; BulletMachineGun0 -15 -16 0"},
        {3, "BulletMachineGun0 10 8 0; BulletMachineGun0 10 -8 0; BulletMachineGun0 -15 16 0; BulletMachineGun0 -15 -16 0"},
        {4, "BulletMachineGun1 10 8 0; BulletMachineGun0 10 -8 0; BulletMachineGun0 -15 16 0; BulletMachineGun0 -15 -16 0"},
        {5, "BulletMachineGun1 10 8 0; BulletMachineGun1 10 -8 0; BulletMachineGun0 -15 16 0; BulletMachineGun0 -15 -16 0"},
        {6, "BulletMachineGun1 10 8 0; BulletMachineGun1 10 -8 0; BulletMachineGun1 -15 16 0; BulletMachineGun0 -15 -16 0"},
        {7, "BulletMachineGun1 10 8 0; BulletMachineGun1 10 -8 0; BulletMachineGun1 -15 16 0; BulletMachineGun1 -15 -16 0"},
        {8, "BulletMachineGun2 10 8 0; BulletMachineGun1 10 -8 0; BulletMachineGun1 -15 16 0; BulletMachineGun1 -15 -16 0"},
        {9, "BulletMachineGun2 10 8 0; BulletMachineGun2 10 -8 0; BulletMachineGun1 -15 16 0; BulletMachineGun1 -15 -16 0"},
        {10,
         "BulletMachineGun2 10 8 0; BulletMachineGun2 10 -8 0; BulletMachineGun2 -15 16 0; BulletMachineGun1 -15 -16 0"},
        {11,
         "BulletMachineGun2 10 8 0; BulletMachineGun2 10 -8 0; BulletMachineGun2 -15 16 0; BulletMachineGun2 -15 -16 0"},
        {19,
         "BulletMachineGun2 10 8 0; BulletMachineGun2 10 -8 0; BulletMachineGun2 -15 16 0; BulletMachineGun2 -15 -16 0"},
        {20,
         "BulletMachineGun2 15 0 0; BulletMachineGun2 10 8 0; BulletMachineGun2 10 -8 0; BulletMachineGun2 -15 16 0; "
         "BulletMachineGun2 -15 -16 0"},
        {1000,
         "BulletMachineGun2 15 0 0; BulletMachineGun2 10 8 0; BulletMachineGun2 10 -8 0; BulletMachineGun2 -15 16 0; "
         "BulletMachineGun2 -15 -16 0"},
    };
    PointGunGame game;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        game.install(WeaponMachineGun::TYPE, c.level);
        // Guards the narrow pairs of the table: a count of 1 left over from the row before would
        // spread them.
        ASSERT_EQ(static_cast<WeaponMachineGun*>(game.serverGun())->shotCount, 0);
        EXPECT_EQ(game.fireAndDescribe(), c.shots);
        game.frame(1);
        // Holds for level -1 as well, where a shot without bullets still counts.
        EXPECT_EQ(static_cast<WeaponMachineGun*>(game.clientGun())->shotCount, 1);
        EXPECT_TRUE(game.inLockStep(true));
        EXPECT_TRUE(game.bulletsAlikeOn(game.client));
        game.frame(40);
    }
}

TEST(WeaponMachineGun, PairsSpreadOnOddShots) {
    struct Case {
        int32_t level;
        std::vector<const char*> shots;
    };
    // An odd count moves both pairs out by 4, from 8 to 12 and from 16 to 20, and leaves the
    // centre bullet in place.
    const Case cases[] = {
        {0, {"BulletMachineGun0 15 0 0", "BulletMachineGun0 15 0 0"}},
        {3,
         {"BulletMachineGun0 10 8 0; BulletMachineGun0 10 -8 0; BulletMachineGun0 -15 16 0; BulletMachineGun0 -15 -16 0",
          "BulletMachineGun0 10 12 0; BulletMachineGun0 10 -12 0; BulletMachineGun0 -15 20 0; BulletMachineGun0 -15 -20 0",
          "BulletMachineGun0 10 8 0; BulletMachineGun0 10 -8 0; BulletMachineGun0 -15 16 0; BulletMachineGun0 -15 -16 0"}},
        {20,
         {"BulletMachineGun2 15 0 0; BulletMachineGun2 10 8 0; BulletMachineGun2 10 -8 0; BulletMachineGun2 -15 16 0; "
          "BulletMachineGun2 -15 -16 0",
          "BulletMachineGun2 15 0 0; BulletMachineGun2 10 12 0; BulletMachineGun2 10 -12 0; BulletMachineGun2 -15 20 0; "
          "BulletMachineGun2 -15 -20 0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        // A new game for each row, so the shot index equals the counter before that shot.
        PointGunGame game;
        game.install(WeaponMachineGun::TYPE, c.level);
        for (size_t shot = 0; shot < c.shots.size(); ++shot) {
            SCOPED_TRACE(shot);
            EXPECT_EQ(game.fireAndDescribe(), c.shots[shot]);
            game.frame(1);
            EXPECT_TRUE(game.bulletsAlikeOn(game.client));
            game.frame(30);
        }
        EXPECT_EQ(static_cast<WeaponMachineGun*>(game.clientGun())->shotCount, int32_t(c.shots.size()));
    }
}

// From P = (100, -200) heading straight up, the ship's left is -x.
TEST(WeaponMachineGun, RowsHeadingUp) {
    struct Row {
        float x, y;
    };
    struct Case {
        int32_t level;
        int32_t shotCount;
        std::vector<Row> rows;
    };
    // Heading up, an offset (dx, dy) lands on (100 - dy, -200 + dx): (10, 8) gives (92, -190), and
    // (10, 12) after an odd count gives (88, -190). In C++ -1 % 2 is -1, so a parity test against
    // 1 would miss the negative odd count.
    const Case cases[] = {
        {0, 0, {{100, -185}}},
        {3, 0, {{92, -190}, {108, -190}, {84, -215}, {116, -215}}},
        {3, 1, {{88, -190}, {112, -190}, {80, -215}, {120, -215}}},
        // A peer's negative count by its parity: -1 odd, INT32_MIN even.
        {3, -1, {{88, -190}, {112, -190}, {80, -215}, {120, -215}}},
        {3, INT32_MIN, {{92, -190}, {108, -190}, {84, -215}, {116, -215}}},
        {10, INT32_MAX, {{88, -190}, {112, -190}, {80, -215}, {120, -215}}},
    };
    PointGunGame game;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.level << " after " << c.shotCount);
        game.install(WeaponMachineGun::TYPE, c.level);
        // Written to both peers, so that they enter the shot with equal counters.
        static_cast<WeaponMachineGun*>(game.serverGun())->shotCount = c.shotCount;
        static_cast<WeaponMachineGun*>(game.clientGun())->shotCount = c.shotCount;
        const std::vector<Bullet*> all = game.fireExactly(Vector(100, -200, 0), HALF_PI);
        ASSERT_EQ(all.size(), c.rows.size());
        for (size_t i = 0; i < c.rows.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_NEAR(all[i]->position.x, c.rows[i].x, 1e-4);
            EXPECT_NEAR(all[i]->position.y, c.rows[i].y, 1e-4);
            // The pairs differ in position only; the heading is passed on unchanged.
            EXPECT_EQ(all[i]->heading, HALF_PI);
        }
        game.frame(40);
    }
}
