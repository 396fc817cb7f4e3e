// The fork gun in a local game: the fan of every power level, its four-shot
// cycle, the rows with the ship heading straight up, the counter's wrap and
// both peers' shots alike.
#include "game/weapons/WeaponFork.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "PointGunGame.h"
#include "engine/gfx/MathConstants.h"
#include "game/projectiles/BulletFork.h"
#include "game/projectiles/BulletFork1.h"

namespace {

// Both peers' counters set alike, as a state would carry them.
void setForkCount(PointGunGame& game, int32_t count) {
    static_cast<WeaponFork*>(game.serverGun())->shotCount = count;
    static_cast<WeaponFork*>(game.clientGun())->shotCount = count;
}

}  // namespace

TEST(WeaponFork, EveryLevelFiresItsFanAlikeOnBothPeers) {
    // The second shot of a weapon (sweep 0): every pair at its own spread.
    struct Case {
        int32_t level;
        const char* shots;
    };
    const Case cases[] = {
        {-1, ""},
        {0, "BulletFork 0 0 0"},
        {1, "BulletFork 0 -7 -1; BulletFork 0 7 1"},
        {2, "BulletFork 0 0 0; BulletFork -5 -10 -1; BulletFork -5 10 1"},
        {3, "BulletFork 0 0 0; BulletFork -5 -10 -2; BulletFork -5 10 2"},
        {4, "BulletFork1 0 0 0; BulletFork -5 -10 -2; BulletFork -5 10 2"},
        {5, "BulletFork 0 0 0; BulletFork -5 -10 -2; BulletFork -5 10 2; BulletFork -10 -20 -4; BulletFork -10 20 4"},
        {6, "BulletFork1 0 0 0; BulletFork -5 -10 -2; BulletFork -5 10 2; BulletFork -10 -20 -4; BulletFork -10 20 4"},
        {7,
         "BulletFork 0 0 0; BulletFork1 -5 -10 -2; BulletFork1 -5 10 2; BulletFork -10 -20 -4; BulletFork -10 20 4"},
        {8,
         "BulletFork1 0 0 0; BulletFork1 -5 -10 -2; BulletFork1 -5 10 2; BulletFork -10 -20 -4; BulletFork -10 20 4"},
        {9,
         "BulletFork 0 0 0; BulletFork1 -5 -10 -2; BulletFork1 -5 10 2; BulletFork1 -10 -20 -4; BulletFork1 -10 20 4"},
        {10,
         "BulletFork1 0 0 0; BulletFork1 -5 -10 -2; BulletFork1 -5 10 2; BulletFork1 -10 -20 -4; BulletFork1 -10 20 4"},
        {19,
         "BulletFork1 0 0 0; BulletFork1 -5 -10 -2; BulletFork1 -5 10 2; BulletFork1 -10 -20 -4; BulletFork1 -10 20 4"},
        {20,
         "BulletFork1 0 0 0; BulletFork1 -5 -10 -2; BulletFork1 -5 10 2; BulletFork1 -10 -20 -4; BulletFork1 -10 20 4; "
         "BulletFork -15 -30 -6; BulletFork -15 30 6"},
        {1000,
         "BulletFork1 0 0 0; BulletFork1 -5 -10 -2; BulletFork1 -5 10 2; BulletFork1 -10 -20 -4; BulletFork1 -10 20 4; "
         "BulletFork -15 -30 -6; BulletFork -15 30 6"},
    };
    PointGunGame game;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        game.install(WeaponFork::TYPE, c.level);
        setForkCount(game, 1);
        EXPECT_EQ(game.fireAndDescribe(), c.shots);
        game.frame(1);
        EXPECT_EQ(static_cast<WeaponFork*>(game.clientGun())->shotCount, 2);
        EXPECT_TRUE(game.inLockStep(true));
        EXPECT_TRUE(game.bulletsAlikeOn(game.client));
        game.frame(5);
        EXPECT_TRUE(game.inLockStep(true));
        EXPECT_TRUE(game.bulletsAlikeOn(game.client));
        game.frame(40);
    }
}

TEST(WeaponFork, FourShotCycle) {
    // Turns in steps of pi/64 of the shots of five consecutive shots of a new weapon.
    struct Case {
        int32_t level;
        const char* turns[5];
    };
    const Case cases[] = {
        {0, {"-1", "0", "1", "0", "-1"}},
        {5, {"0 0 0 0 0", "0 -2 2 -4 4", "0 -4 4 -8 8", "0 -2 2 -4 4", "0 0 0 0 0"}},
        {20,
         {"0 0 0 0 0 0 0", "0 -2 2 -4 4 -6 6", "0 -4 4 -8 8 -12 12", "0 -2 2 -4 4 -6 6", "0 0 0 0 0 0 0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        PointGunGame game;
        game.install(WeaponFork::TYPE, c.level);
        for (int shot = 0; shot < 5; ++shot) {
            SCOPED_TRACE(shot);
            const float angle = game.fireAngle();
            std::string turns;
            for (const Bullet* b : game.fireOnServer())
                turns += (turns.empty() ? "" : " ") + std::to_string(std::lround((b->heading - angle) / (PI / 64.0f)));
            EXPECT_EQ(turns, c.turns[shot]);
            game.frame(1);
            EXPECT_TRUE(game.bulletsAlikeOn(game.client));
            game.frame(30);
        }
        EXPECT_EQ(static_cast<WeaponFork*>(game.serverGun())->shotCount, 5);
        EXPECT_EQ(static_cast<WeaponFork*>(game.clientGun())->shotCount, 5);
    }
}

TEST(WeaponFork, RowsHeadingUp) {
    struct Row {
        float x, y;
        float angle;
    };
    struct Case {
        int32_t level;
        int32_t shotCount;
        std::vector<Row> rows;
    };
    const float a = HALF_PI;
    const float p64 = 0.04908739f, p16 = 0.1963495f, p8 = 0.3926991f;
    const Case cases[] = {
        // Third shot at level 5: pairs at twice their spread.
        {5,
         2,
         {{100, -200, a}, {110, -205, a - p16}, {90, -205, a + p16}, {120, -210, a - p8}, {80, -210, a + p8}}},
        {1, 1, {{107, -200, a - p64}, {93, -200, a + p64}}},
        {0, 0, {{100, -200, a - p64}}},
        {0, 1, {{100, -200, a}}},
        {0, 2, {{100, -200, a + p64}}},
        {0, 3, {{100, -200, a}}},
        // A peer's negative count acts as its place in the cycle: -1 as 3, -2 as 2.
        {0, -1, {{100, -200, a}}},
        {0, -2, {{100, -200, a + p64}}},
        {0, INT32_MIN, {{100, -200, a - p64}}},
    };
    PointGunGame game;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.level << " after " << c.shotCount);
        game.install(WeaponFork::TYPE, c.level);
        setForkCount(game, c.shotCount);
        const std::vector<Bullet*> all = game.fireExactly(Vector(100, -200, 0), a);
        ASSERT_EQ(all.size(), c.rows.size());
        for (size_t i = 0; i < c.rows.size(); ++i) {
            SCOPED_TRACE(i);
            const Bullet* b = all[i];
            EXPECT_NEAR(b->position.x, c.rows[i].x, 1e-4);
            EXPECT_NEAR(b->position.y, c.rows[i].y, 1e-4);
            EXPECT_NEAR(b->heading, c.rows[i].angle, 1e-6);
        }
        game.frame(40);
    }
}

// The outermost pair at level 20 turns in double precision: A widened,
// 3 pi/32 and w times it added, rounded back once.
TEST(WeaponFork, OutermostPairInDoublePrecision) {
    struct Case {
        int32_t shotCount;
        float right, left;
    };
    // From A = 0.00731 radians: A -+ (1 + w) x 0.29452431946992874, rounded
    // to a float once (single-precision steps would give -0.581738591 on the
    // third shot's right).
    const Case cases[] = {
        {0, 0.00730999978f, 0.00730999978f},
        {1, -0.287214309f, 0.301834315f},
        {2, -0.581738651f, 0.596358657f},
    };
    PointGunGame game;
    game.install(WeaponFork::TYPE, 20);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shotCount);
        setForkCount(game, c.shotCount);
        const std::vector<Bullet*> all = game.fireExactly(Vector(0, 0, 0), 0.00731f);
        ASSERT_EQ(all.size(), 7u);
        EXPECT_EQ(all[5]->heading, c.right);
        EXPECT_EQ(all[6]->heading, c.left);
        game.frame(40);
    }
}
