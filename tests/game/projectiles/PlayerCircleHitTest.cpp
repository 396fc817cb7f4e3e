// The projectiles' hit tests that walk a play field's circle lists run in
// the server role only: on a client they are our own bug.
#include "game/projectiles/PlayerCircleHit.h"

#include <gtest/gtest.h>

#include "../enemies/EnemyProbes.h"
#include "BulletRig.h"
#include "engine/gfx/MathConstants.h"
#include "game/framework/CollisionCircle.h"
#include "game/framework/PlayField.h"
#include "support/ExpectFatal.h"

namespace {

// A hit test at the point, on the play field of the current role.
struct HitTest {
    const char* name;
    CollisionCircle* (*test)(PlayField* field, const Vector& at);
};

void PrintTo(const HitTest& row, std::ostream* os) { *os << row.name; }

const HitTest HIT_TESTS[] = {
    {"firstPlayerCircleHit", [](PlayField* f, const Vector& at) { return firstPlayerCircleHit(f, at, 1.0f); }},
    {"firstEnemyCircleHit", [](PlayField* f, const Vector& at) { return firstEnemyCircleHit(f, at, 1.0f); }},
    {"firstPlayerCircleOnSegment",
     [](PlayField* f, const Vector& at) { return firstPlayerCircleOnSegment(f, at, HALF_PI, 10.0f); }},
    {"firstPlayerCircleWhere",
     [](PlayField* f, const Vector&) { return firstPlayerCircleWhere(f, [](CollisionCircle*) { return true; }); }},
};

class HitTestRole : public ::testing::TestWithParam<HitTest> {};

}  // namespace

TEST_P(HitTestRole, RunsOnTheServerAndIsFatalOnAClient) {
    const HitTest& row = GetParam();
    BulletRig game;
    ProbeEnemy* target = game.target(Vector(100, 50, 0), 20.0f);
    game.frame(2);
    ASSERT_NE(BulletRig::circleOf(target), nullptr);

    bool bRan = false;
    game.onServer([&] {
        row.test(PlayField::getCurrent(), Vector(100, 50, 0));
        bRan = true;
    });
    EXPECT_TRUE(bRan);
    EXPECT_FATAL(game.onClient([&] { row.test(PlayField::getCurrent(), Vector(100, 50, 0)); }),
                 "Statement: THEROLE->isServer\\(\\).*Function: " + std::string(row.name) + "\\(\\)");
}

INSTANTIATE_TEST_SUITE_P(PlayerCircleHit, HitTestRole, ::testing::ValuesIn(HIT_TESTS),
                         [](const ::testing::TestParamInfo<HitTest>& info) { return std::string(info.param.name); });
