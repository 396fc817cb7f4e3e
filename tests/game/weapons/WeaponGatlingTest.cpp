// The gatling in a local game: the bullets of every power level, the
// alternation of sides and spreads and the centre's sweep by the counter,
// the rows with the ship heading straight up, and both peers' bullets alike.
#include "game/weapons/WeaponGatling.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "PointGunGame.h"
#include "engine/gfx/MathConstants.h"
#include "game/projectiles/Bullet.h"

namespace {

// Both peers' counters set alike, as a state would carry them.
void setGatlingCount(PointGunGame& game, int32_t count) {
    // The casts are unchecked, so a gatling must already be installed on both peers when this is
    // called. Installing afterwards would bring a new weapon that counts from 0 again.
    static_cast<WeaponGatling*>(game.serverGun())->shotCount = count;
    static_cast<WeaponGatling*>(game.clientGun())->shotCount = count;
}

}  // namespace

TEST(WeaponGatling, EveryLevelFiresItsBulletsAlikeOnBothPeers) {
    // The first shot of a new weapon: narrow pairs, the single bullet on the left, the centre at +2.
    struct Case {
        int32_t level;
        const char* shots;
    };
    // Each bullet reads as class, units ahead of the ship, units to its left (negative is right)
    // and turn. From level 4 to 10 each level raises one bullet by a class, front pair first and
    // left before right: 4 to 7 bring in B, 8 to 10 bring in C. Levels 11 to 19 stay as 10, level
    // 20 adds the centre bullet at the end of the row, and higher levels add nothing more.
    const Case cases[] = {
        {-1, ""},
        {0, "BulletGatling 10 10 0"},
        {1, "BulletGatling 10 8 0; BulletGatling 10 -8 0"},
        {2, "BulletGatling 10 2 0; BulletGatling 10 8 0; BulletGatling 10 -8 0"},
        {3, "BulletGatling 10 8 0; BulletGatling 10 -8 0; BulletGatling -15 16 0; BulletGatling -15 -16 0"},
        {4, "BulletGatlingB 10 8 0; BulletGatling 10 -8 0; BulletGatling -15 16 0; BulletGatling -15 -16 0"},
        {5, "BulletGatlingB 10 8 0; BulletGatlingB 10 -8 0; BulletGatling -15 16 0; BulletGatling -15 -16 0"},
        {6, "BulletGatlingB 10 8 0; BulletGatlingB 10 -8 0; BulletGatlingB -15 16 0; BulletGatling -15 -16 0"},
        {7, "BulletGatlingB 10 8 0; BulletGatlingB 10 -8 0; BulletGatlingB -15 16 0; BulletGatlingB -15 -16 0"},
        {8, "BulletGatlingC 10 8 0; BulletGatlingB 10 -8 0; BulletGatlingB -15 16 0; BulletGatlingB -15 -16 0"},
        {9, "BulletGatlingC 10 8 0; BulletGatlingC 10 -8 0; BulletGatlingB -15 16 0; BulletGatlingB -15 -16 0"},
        {10, "BulletGatlingC 10 8 0; BulletGatlingC 10 -8 0; BulletGatlingC -15 16 0; BulletGatlingC -15 -16 0"},
        {19, "BulletGatlingC 10 8 0; BulletGatlingC 10 -8 0; BulletGatlingC -15 16 0; BulletGatlingC -15 -16 0"},
        {20,
         "BulletGatlingC 10 8 0; BulletGatlingC 10 -8 0; BulletGatlingC -15 16 0; BulletGatlingC -15 -16 0; "
         "BulletGatlingC 10 2 0"},
        {1000,
         "BulletGatlingC 10 8 0; BulletGatlingC 10 -8 0; BulletGatlingC -15 16 0; BulletGatlingC -15 -16 0; "
         "BulletGatlingC 10 2 0"},
    };
    PointGunGame game;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        game.install(WeaponGatling::TYPE, c.level);
        // The table holds only for a count of 0. A count of 1 carried over from the previous level
        // would give the wide pairs, 12 instead of 8.
        ASSERT_EQ(static_cast<WeaponGatling*>(game.serverGun())->shotCount, 0);
        EXPECT_EQ(game.fireAndDescribe(), c.shots);
        game.frame(1);
        // The shot is counted even at level -1, where no bullet leaves the gun.
        EXPECT_EQ(static_cast<WeaponGatling*>(game.clientGun())->shotCount, 1);
        EXPECT_TRUE(game.inLockStep(true));
        EXPECT_TRUE(game.bulletsAlikeOn(game.client));
        // Compared again after more frames, so that a difference in the bullets' flight shows as
        // well as one in their start.
        game.frame(3);
        EXPECT_TRUE(game.inLockStep(true));
        EXPECT_TRUE(game.bulletsAlikeOn(game.client));
        game.frame(40);
    }
}

TEST(WeaponGatling, SidesAndSpreadsAlternateAndTheCentreSweeps) {
    // Consecutive shots of a new weapon.
    struct Case {
        int32_t level;
        std::vector<const char*> shots;
    };
    // An even count gives the left side or the narrow pairs (8 and 16), an odd count the right
    // side or the wide pairs (12 and 20). The centre has a cycle of four, +2, 0, -2, 0, so level 2
    // needs five shots to show its return to +2.
    const Case cases[] = {
        {0, {"BulletGatling 10 10 0", "BulletGatling 10 -10 0", "BulletGatling 10 10 0"}},
        {1,
         {"BulletGatling 10 8 0; BulletGatling 10 -8 0", "BulletGatling 10 12 0; BulletGatling 10 -12 0",
          "BulletGatling 10 8 0; BulletGatling 10 -8 0"}},
        {2,
         {"BulletGatling 10 2 0; BulletGatling 10 8 0; BulletGatling 10 -8 0",
          "BulletGatling 10 0 0; BulletGatling 10 12 0; BulletGatling 10 -12 0",
          "BulletGatling 10 -2 0; BulletGatling 10 8 0; BulletGatling 10 -8 0",
          "BulletGatling 10 0 0; BulletGatling 10 12 0; BulletGatling 10 -12 0",
          "BulletGatling 10 2 0; BulletGatling 10 8 0; BulletGatling 10 -8 0"}},
        {3,
         {"BulletGatling 10 8 0; BulletGatling 10 -8 0; BulletGatling -15 16 0; BulletGatling -15 -16 0",
          "BulletGatling 10 12 0; BulletGatling 10 -12 0; BulletGatling -15 20 0; BulletGatling -15 -20 0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        // A new game for each level starts the counter at 0, and nothing resets it between the
        // shots below.
        PointGunGame game;
        game.install(WeaponGatling::TYPE, c.level);
        for (size_t shot = 0; shot < c.shots.size(); ++shot) {
            SCOPED_TRACE(shot);
            EXPECT_EQ(game.fireAndDescribe(), c.shots[shot]);
            game.frame(1);
            EXPECT_TRUE(game.bulletsAlikeOn(game.client));
            game.frame(30);
        }
        EXPECT_EQ(static_cast<WeaponGatling*>(game.serverGun())->shotCount, int32_t(c.shots.size()));
        EXPECT_EQ(static_cast<WeaponGatling*>(game.clientGun())->shotCount, int32_t(c.shots.size()));
    }
}

// From P = (100, -200) heading straight up, the ship's left is -x.
TEST(WeaponGatling, RowsHeadingUp) {
    struct Row {
        float x, y;
    };
    struct Case {
        int32_t level;
        int32_t shotCount;
        std::vector<Row> rows;
    };
    // Ahead adds to y and left takes from x: level 2 at count 0 has its centre at 10 ahead and 2
    // left, so x = 100 - 2 = 98 and y = -200 + 10 = -190. INT32_MIN is a multiple of four and acts
    // as count 0; INT32_MAX leaves 3 and matches the row for -1.
    const Case cases[] = {
        {0, 0, {{90, -190}}},
        {0, 1, {{110, -190}}},
        {2, 0, {{98, -190}, {92, -190}, {108, -190}}},
        {2, 2, {{102, -190}, {92, -190}, {108, -190}}},
        {20, 1, {{88, -190}, {112, -190}, {80, -215}, {120, -215}, {100, -190}}},
        // A peer's negative count acts as its place in the cycles: -1 as 3, -2 as 2.
        {2, -1, {{100, -190}, {88, -190}, {112, -190}}},
        {2, -2, {{102, -190}, {92, -190}, {108, -190}}},
        {2, INT32_MIN, {{98, -190}, {92, -190}, {108, -190}}},
        {2, INT32_MAX, {{100, -190}, {88, -190}, {112, -190}}},
    };
    PointGunGame game;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.level << " after " << c.shotCount);
        game.install(WeaponGatling::TYPE, c.level);
        setGatlingCount(game, c.shotCount);
        const std::vector<Bullet*> all = game.fireExactly(Vector(100, -200, 0), HALF_PI);
        // Stops here on a wrong number of bullets, as the loop below indexes both lists by the
        // same i.
        ASSERT_EQ(all.size(), c.rows.size());
        for (size_t i = 0; i < c.rows.size(); ++i) {
            SCOPED_TRACE(i);
            // The sine and cosine of a rounded HALF_PI are not exactly 1 and 0, so positions get a
            // tolerance.
            EXPECT_NEAR(all[i]->position.x, c.rows[i].x, 1e-4);
            EXPECT_NEAR(all[i]->position.y, c.rows[i].y, 1e-4);
            // Exact, because no gatling bullet turns away from the angle it is fired at.
            EXPECT_EQ(all[i]->heading, HALF_PI);
        }
        game.frame(40);
    }
}
