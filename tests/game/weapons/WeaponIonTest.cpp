// The ion gun in a local game: the fan of every power level, the rows with
// the ship heading straight up, and both peers' shots alike.
#include "game/weapons/WeaponIon.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PointGunGame.h"
#include "engine/gfx/MathConstants.h"
#include "game/projectiles/BulletIon.h"
#include "game/projectiles/BulletIon1.h"

// Fires the ion gun on the server of one running game, level after level, and holds the described
// shots against a table of literals; a second test repeats chosen levels from a fixed pose and
// looks at the bullets themselves. The level is installed first, then comes the shot, then a frame
// before the client is compared. The rows of a test share one game, so each row runs its bullets
// off before the next installs its level.
TEST(WeaponIon, EveryLevelFiresItsFanAlikeOnBothPeers) {
    struct Case {
        int32_t level;
        // Each shot reads as class, distance forward, distance to the ship's left and turn, in
        // firing order. One unit of turn is pi/64, about 0.0491 rad: a turn of -2 is the
        // 0.09817477 taken from the heading in the rows below.
        const char* shots;
    };
    const Case cases[] = {
        {-1, ""},
        {0, "BulletIon 0 0 0"},
        {1, "BulletIon 0 -7 0; BulletIon 0 7 0"},
        {2, "BulletIon 0 0 0; BulletIon -5 -10 0; BulletIon -5 10 0"},
        {3, "BulletIon 0 0 0; BulletIon -5 -10 -2; BulletIon -5 10 2"},
        {4, "BulletIon1 0 0 0; BulletIon -5 -10 -2; BulletIon -5 10 2"},
        {5, "BulletIon 0 0 0; BulletIon -5 -10 -2; BulletIon -5 10 2; BulletIon -10 -20 -4; BulletIon -10 20 4"},
        {6, "BulletIon1 0 0 0; BulletIon -5 -10 -2; BulletIon -5 10 2; BulletIon -10 -20 -4; BulletIon -10 20 4"},
        {7, "BulletIon 0 0 0; BulletIon1 -5 -10 -2; BulletIon1 -5 10 2; BulletIon -10 -20 -4; BulletIon -10 20 4"},
        {8, "BulletIon1 0 0 0; BulletIon1 -5 -10 -2; BulletIon1 -5 10 2; BulletIon -10 -20 -4; BulletIon -10 20 4"},
        {9, "BulletIon 0 0 0; BulletIon1 -5 -10 -2; BulletIon1 -5 10 2; BulletIon1 -10 -20 -4; BulletIon1 -10 20 4"},
        {10, "BulletIon1 0 0 0; BulletIon1 -5 -10 -2; BulletIon1 -5 10 2; BulletIon1 -10 -20 -4; BulletIon1 -10 20 4"},
        {19, "BulletIon1 0 0 0; BulletIon1 -5 -10 -2; BulletIon1 -5 10 2; BulletIon1 -10 -20 -4; BulletIon1 -10 20 4"},
        {20,
         "BulletIon1 0 0 0; BulletIon1 -5 -10 -2; BulletIon1 -5 10 2; BulletIon1 -10 -20 -4; BulletIon1 -10 20 4; "
         "BulletIon1 -10 -20 -6; BulletIon1 -10 20 6"},
        {1000,
         "BulletIon1 0 0 0; BulletIon1 -5 -10 -2; BulletIon1 -5 10 2; BulletIon1 -10 -20 -4; BulletIon1 -10 20 4; "
         "BulletIon1 -10 -20 -6; BulletIon1 -10 20 6"},
    };
    PointGunGame game;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        game.install(WeaponIon::TYPE, c.level);
        EXPECT_EQ(game.fireAndDescribe(), c.shots);
        // The client makes the same shots under the same UIDs, and both fly alike.
        game.frame(1);
        EXPECT_TRUE(game.inLockStep(true));
        EXPECT_TRUE(game.bulletsAlikeOn(game.client));
        // Five more frames repeat the comparison in flight, where a difference in speed or heading
        // would show even if the start matched.
        game.frame(5);
        EXPECT_TRUE(game.inLockStep(true));
        EXPECT_TRUE(game.bulletsAlikeOn(game.client));
        // Clear the field for the next row.
        game.frame(40);
    }
}

// From P = (100, -200) heading straight up, the ship's right is +x.
TEST(WeaponIon, RowsHeadingUp) {
    struct Row {
        bool bHeavy;
        float x, y;
        float angle;
    };
    struct Case {
        int32_t level;
        std::vector<Row> rows;
    };
    const float a = HALF_PI;
    // At this heading an offset (dx, dy) lands on (100 - dy, -200 + dx): (-5, -10) gives (110,
    // -205). The last pair of level 20 shares its points with the pair before it and differs by
    // angle alone, six units or 0.2945 to either side.
    const Case cases[] = {
        {0, {{false, 100, -200, a}}},
        {1, {{false, 107, -200, a}, {false, 93, -200, a}}},
        {5,
         {{false, 100, -200, a},
          {false, 110, -205, a - 0.09817477f},
          {false, 90, -205, a + 0.09817477f},
          {false, 120, -210, a - 0.1963495f},
          {false, 80, -210, a + 0.1963495f}}},
        {20,
         {{true, 100, -200, a},
          {true, 110, -205, a - 0.09817477f},
          {true, 90, -205, a + 0.09817477f},
          {true, 120, -210, a - 0.1963495f},
          {true, 80, -210, a + 0.1963495f},
          {true, 120, -210, 1.27627206f},
          {true, 80, -210, 1.86532068f}}},
    };
    PointGunGame game;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        game.install(WeaponIon::TYPE, c.level);
        const std::vector<Bullet*> all = game.fireExactly(Vector(100, -200, 0), a);
        // A wrong count stops the test here, as the loop indexes the bullets by row number.
        ASSERT_EQ(all.size(), c.rows.size());
        for (size_t i = 0; i < c.rows.size(); ++i) {
            SCOPED_TRACE(i);
            const Row& r = c.rows[i];
            const Bullet* b = all[i];
            EXPECT_EQ(dynamic_cast<const BulletIon1*>(b) != nullptr, r.bHeavy);
            EXPECT_NEAR(b->position.x, r.x, 1e-4);
            EXPECT_NEAR(b->position.y, r.y, 1e-4);
            // Exact, unlike the position: the gun's angle sum has to give the very float of the
            // row.
            EXPECT_EQ(b->heading, r.angle);
        }
        game.frame(40);
    }
}
