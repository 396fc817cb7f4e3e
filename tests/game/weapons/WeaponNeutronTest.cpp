// The neutron gun in a local game: the parallel shots of every power level,
// the rows with the ship heading straight up or along +x, and both peers'
// shots alike.
#include "game/weapons/WeaponNeutron.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PointGunGame.h"
#include "engine/gfx/MathConstants.h"
#include "game/projectiles/BulletNeutron.h"
#include "game/projectiles/BulletNeutron1.h"
#include "game/projectiles/BulletNeutron2.h"

// Fires the gun on the server at each level, describes the bullets in the ship's frame and then
// compares the client's after one frame and after five more. The second test fires from a fixed
// pose and reads class, position, heading and speed from the bullets directly. In both, the level
// is installed before the shot, and 40 frames run the bullets off before the next row uses the
// same game.
TEST(WeaponNeutron, EveryLevelFiresItsRowAlikeOnBothPeers) {
    struct Case {
        int32_t level;
        const char* shots;
    };
    // The pair stands 10 to the side at level 2 and 14 from level 3 on. Level 8 adds an outer pair
    // at 24 and moves the centre shot 5 forward; level 20 sets the outer pair at 26.
    const Case cases[] = {
        {-1, ""},
        {0, "BulletNeutron 0 0 0"},
        {1, "BulletNeutron1 0 0 0"},
        {2, "BulletNeutron -5 -10 0; BulletNeutron -5 10 0"},
        {3, "BulletNeutron1 0 0 0; BulletNeutron -5 -14 0; BulletNeutron -5 14 0"},
        {4, "BulletNeutron 0 0 0; BulletNeutron1 -5 -14 0; BulletNeutron1 -5 14 0"},
        {5, "BulletNeutron1 0 0 0; BulletNeutron1 -5 -14 0; BulletNeutron1 -5 14 0"},
        {6, "BulletNeutron2 0 0 0; BulletNeutron1 -5 -14 0; BulletNeutron1 -5 14 0"},
        {7, "BulletNeutron1 0 0 0; BulletNeutron2 -5 -14 0; BulletNeutron2 -5 14 0"},
        {8,
         "BulletNeutron2 5 0 0; BulletNeutron1 -5 -14 0; BulletNeutron1 -5 14 0; BulletNeutron -10 -24 0; "
         "BulletNeutron -10 24 0"},
        {9,
         "BulletNeutron2 5 0 0; BulletNeutron1 -5 -14 0; BulletNeutron1 -5 14 0; BulletNeutron1 -10 -24 0; "
         "BulletNeutron1 -10 24 0"},
        {10,
         "BulletNeutron2 5 0 0; BulletNeutron2 -5 -14 0; BulletNeutron2 -5 14 0; BulletNeutron1 -10 -24 0; "
         "BulletNeutron1 -10 24 0"},
        {19,
         "BulletNeutron2 5 0 0; BulletNeutron2 -5 -14 0; BulletNeutron2 -5 14 0; BulletNeutron1 -10 -24 0; "
         "BulletNeutron1 -10 24 0"},
        {20,
         "BulletNeutron2 5 0 0; BulletNeutron2 -5 -14 0; BulletNeutron2 -5 14 0; BulletNeutron2 -10 -26 0; "
         "BulletNeutron2 -10 26 0"},
        {1000,
         "BulletNeutron2 5 0 0; BulletNeutron2 -5 -14 0; BulletNeutron2 -5 14 0; BulletNeutron2 -10 -26 0; "
         "BulletNeutron2 -10 26 0"},
    };
    PointGunGame game;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        game.install(WeaponNeutron::TYPE, c.level);
        // Position and angle are read before the shot, since describe needs the pose the bullets
        // left from.
        const Vector at = game.firePosition();
        const float angle = game.fireAngle();
        const std::vector<Bullet*> shots = game.fireOnServer();
        EXPECT_EQ(PointGunGame::describe(shots, at, angle), c.shots);
        // Every shot flies along the heading exactly.
        for (const Bullet* b : shots) EXPECT_EQ(b->heading, angle);
        game.frame(1);
        EXPECT_TRUE(game.inLockStep(true));
        EXPECT_TRUE(game.bulletsAlikeOn(game.client));
        game.frame(5);
        EXPECT_TRUE(game.inLockStep(true));
        EXPECT_TRUE(game.bulletsAlikeOn(game.client));
        game.frame(40);
    }
}

TEST(WeaponNeutron, RowsFromAHundredMinusTwoHundred) {
    struct Row {
        // 0, 1 and 2 stand for BulletNeutron, BulletNeutron1 and BulletNeutron2; the speed in the
        // rows is 512 plus 32 for each size.
        int size;
        float x, y;
        float speed;
    };
    struct Case {
        int32_t level;
        float angle;
        std::vector<Row> rows;
    };
    // The offset (-5, -14) gives (114, -205) facing up, but (95, -214) along +x, where it is added
    // unturned.
    const Case cases[] = {
        {0, HALF_PI, {{0, 100, -200, 512}}},
        // The -y shot lands on the ship's right when it faces up.
        {3, HALF_PI, {{1, 100, -200, 544}, {0, 114, -205, 512}, {0, 86, -205, 512}}},
        {8,
         0.0f,
         {{2, 105, -200, 576}, {1, 95, -214, 544}, {1, 95, -186, 544}, {0, 90, -224, 512}, {0, 90, -176, 512}}},
    };
    PointGunGame game;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        game.install(WeaponNeutron::TYPE, c.level);
        const std::vector<Bullet*> all = game.fireExactly(Vector(100, -200, 0), c.angle);
        // A wrong count must stop the row before the loop indexes past the bullets.
        ASSERT_EQ(all.size(), c.rows.size());
        for (size_t i = 0; i < c.rows.size(); ++i) {
            SCOPED_TRACE(i);
            const Row& r = c.rows[i];
            auto* b = dynamic_cast<const BulletNeutron*>(all[i]);
            // A bullet of another class ends the test here, before its fields are read.
            ASSERT_NE(b, nullptr);
            // The largest class is tried first, so a bullet that also passes a cast to a smaller
            // one keeps its own size.
            const int size = dynamic_cast<const BulletNeutron2*>(b)   ? 2
                             : dynamic_cast<const BulletNeutron1*>(b) ? 1
                                                                      : 0;
            EXPECT_EQ(size, r.size);
            EXPECT_NEAR(b->position.x, r.x, 1e-4);
            EXPECT_NEAR(b->position.y, r.y, 1e-4);
            EXPECT_EQ(b->heading, c.angle);
            EXPECT_EQ(b->speed, r.speed);
        }
        game.frame(40);
    }
}
