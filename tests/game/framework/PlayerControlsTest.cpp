/*
 * Checks the arithmetic behind steering without a running game: speed from held keys, drag
 * factors, the hue turn, what a touch is taken for, the capped pointer follow and the target
 * estimate. Most cases call static functions with numbers worked out by hand. The estimate is
 * tested through a fixture that holds a control history and the output values, which carry over
 * from one run to the next, as the velocity comes from how far the target moved since the last
 * estimate.
 */
#include "game/framework/PlayerControls.h"

#include <gtest/gtest.h>

#include "game/framework/ControlHistoryEntry.h"
#include "support/LoggedEngine.h"

TEST(PlayerControls, SteeringRateBySensitivity) {
    // The rate is 2048 times the setting plus one: setting 2 gives 2048 * 3 = 6144.
    const double expected[] = {2048, 4096, 6144, 8192, 10240};
    for (int s = 0; s < 5; ++s) EXPECT_DOUBLE_EQ(PlayerControls::steeringRate(s), expected[s]) << s;
}

TEST(PlayerControls, HoldingGainsAndReleaseBrakesToZero) {
    // A step changes the speed by half of k times dt: 6144 * 0.02 / 2 = 61.44. Five held steps
    // give 307.2, and braking takes off the same amount per step.
    const double k = 6144, dt = 0.02;
    float v = PlayerControls::steerAxis(0, false, true, k, dt, 512);
    EXPECT_NEAR(v, 61.44f, 1e-4);
    for (int i = 0; i < 4; ++i) v = PlayerControls::steerAxis(v, false, true, k, dt, 512);
    EXPECT_NEAR(v, 307.2f, 1e-3);
    // Released: 61.44 less per frame, then 0 for good.
    const float falls[] = {245.76f, 184.32f, 122.88f, 61.44f, 0.0f, 0.0f};
    // The last two entries are both 0: the brake stops at zero and must not push the speed on to
    // the other side.
    for (float expected : falls) {
        v = PlayerControls::steerAxis(v, false, false, k, dt, 512);
        EXPECT_NEAR(v, expected, 1e-3);
        EXPECT_GE(v, 0.0f);
    }
    // The other way round.
    v = PlayerControls::steerAxis(0, true, false, k, dt, 512);
    EXPECT_NEAR(v, -61.44f, 1e-4);
    v = PlayerControls::steerAxis(v, false, false, k, dt, 512);
    EXPECT_EQ(v, 0.0f);
    // Both held cancel out.
    EXPECT_EQ(PlayerControls::steerAxis(0, true, true, k, dt, 512), 0.0f);
}

TEST(PlayerControls, SteeringNeverPassesMaxSpeed) {
    float right = 0, left = 0;
    for (int i = 0; i < 200; ++i) {
        right = PlayerControls::steerAxis(right, false, true, 10240, 0.05, 512);
        left = PlayerControls::steerAxis(left, true, false, 10240, 0.05, 512);
        ASSERT_LE(right, 512.0f);
        ASSERT_GE(left, -512.0f);
    }
    // Exact equality holds because the speed is cut to the limit itself, not just kept below it.
    EXPECT_EQ(right, 512.0f);
    EXPECT_EQ(left, -512.0f);
    // A long frame does not overshoot either.
    EXPECT_EQ(PlayerControls::steerAxis(0, false, true, 2048, 10.0, 512), 512.0f);
}

TEST(PlayerControls, DragFactors) {
    const float expected[] = {0.75f, 1.0f, 2.0f, 3.0f, 4.0f};
    for (int s = 0; s < 5; ++s) EXPECT_EQ(PlayerControls::dragFactor(s), expected[s]);
    // Settings outside 0 to 4 take the factor of the nearer end.
    EXPECT_EQ(PlayerControls::dragFactor(-3), 0.75f);
    EXPECT_EQ(PlayerControls::dragFactor(9), 4.0f);
}

TEST(PlayerControls, HueTurnsHalfWayRound) {
    struct Case {
        uint32_t in, out;
    };
    // Colours hold red in the lowest byte and alpha in the highest, so 0xFF0000FF is opaque red.
    const Case cases[] = {
        {0xFF0000FFu, 0xFFFFFF00u},  // red to cyan
        {0x8000FF00u, 0x80FF00FFu},  // green to magenta, alpha kept
        {0xFFFF0000u, 0xFF00FFFFu},  // blue to yellow
        {0xFF808080u, 0xFF808080u},  // grey has no hue
    };
    // Within one step per channel: the conversion rounds.
    for (const Case& c : cases) {
        uint32_t got = PlayerControls::turnHue(c.in);
        // The bytes are compared one by one, since a rounding step in a high byte would look huge
        // in the whole number.
        for (int shift = 0; shift < 32; shift += 8)
            EXPECT_NEAR(static_cast<int>((got >> shift) & 0xFF), static_cast<int>((c.out >> shift) & 0xFF), 1)
                << std::hex << c.in << " gave " << got;
    }
}

TEST(PlayerControls, TouchClassification) {
    const Vector missile{300, -200}, menu{-350, 200}, fire{-300, -200};
    struct Case {
        Vector w;
        int firingMethod, steering, kind;
    };
    // The fire button reaches 50 units: a touch at y -150 is 50 away from -200 and hits, one at
    // -145 is 55 away and steers. Away from the buttons the steering argument decides: 0 makes the
    // touch steer, 1 makes it fire under method 3, and 2 leaves it unclassified even there.
    const Case cases[] = {
        {{310, -190}, 0, 0, PlayerControls::TOUCH_MISSILE},
        {{-350, 160}, 0, 0, PlayerControls::TOUCH_MENU},
        {{-300, -150}, 1, 0, PlayerControls::TOUCH_FIRE},
        {{-300, -150}, 2, 1, PlayerControls::TOUCH_FIRE},
        // Without a fire button the button's spot steers.
        {{-300, -150}, 0, 0, PlayerControls::TOUCH_STEER},
        {{-300, -150}, 3, 0, PlayerControls::TOUCH_STEER},
        {{-300, -145}, 1, 0, PlayerControls::TOUCH_STEER},
        {{0, 0}, 0, 0, PlayerControls::TOUCH_STEER},
        // A second finger fires only with two-finger firing.
        {{0, 0}, 3, 1, PlayerControls::TOUCH_FIRE},
        {{0, 0}, 0, 1, PlayerControls::TOUCH_UNCLASSIFIED},
        {{0, 0}, 1, 1, PlayerControls::TOUCH_UNCLASSIFIED},
        {{0, 0}, 3, 2, PlayerControls::TOUCH_UNCLASSIFIED},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlayerControls::classifyTouch(c.w, missile, menu, fire, c.firingMethod, c.steering), c.kind)
            << c.w.x << "," << c.w.y << " method " << c.firingMethod;
}

TEST(PlayerControls, PointerFollowIsCappedPerStep) {
    // 1024 units per second at world scale 1, a 0.02 s frame.
    Vector t = PlayerControls::followPointer({0, 0, 0}, {100, 0, 0}, 20.48);
    EXPECT_NEAR(t.x, 20.48f, 1e-4);
    EXPECT_NEAR(t.y, 0.0f, 1e-4);
    // The depth stays that of the old target: 5 is kept although the pointer has 0.
    t = PlayerControls::followPointer({0, 0, 5}, {0, -100, 0}, 20.48);
    EXPECT_NEAR(t.y, -20.48f, 1e-4);
    EXPECT_EQ(t.z, 5.0f);
    // The way is about 14.14 long, less than the 20.48 allowed, so the target lands exactly on the
    // pointer.
    EXPECT_EQ(PlayerControls::followPointer({0, 0, 0}, {10, 10, 0}, 20.48), (Vector{10, 10, 0}));
    // Without a cap the target jumps.
    EXPECT_EQ(PlayerControls::followPointer({0, 0, 0}, {500, 0, 0}, -1), (Vector{500, 0, 0}));
}

class TargetEstimate : public testing::Test {
protected:
    LoggedEngine logged;
    PlayerControls::History history;
    // The odd start values of delta and the velocities make an output that was left alone differ
    // from one set to zero.
    Vector target{0, 0, 0}, delta{9, 9, 9};
    float vx = 7, vy = 7;

    // The tests add entries in rising time, so the front of the history is the oldest.
    void add(double time, Vector v) { history.push_back(std::make_unique<ControlHistoryEntry>(time, v)); }
    // t is the moment to estimate, frameTime the present frame, and dt the span that turns the
    // target's movement into a speed.
    void run(double t, double frameTime, Vector owner = {}, double dt = 0.02, float maxSpeed = 512) {
        PlayerControls::estimateTarget(history, t, frameTime, owner, dt, maxSpeed, target, delta, vx, vy);
    }
};

TEST_F(TargetEstimate, EmptyHistoryOnlyClearsTheDelta) {
    target = {3, 4, 0};
    run(1.0, 1.1);
    EXPECT_EQ(target, (Vector{3, 4, 0}));
    EXPECT_EQ(delta, (Vector{0, 0, 0}));
    EXPECT_EQ(vx, 7.0f);
}

TEST_F(TargetEstimate, BetweenEntries) {
    add(1.0, {0, 0, 0});
    add(1.1, {10, -20, 0});
    // Half way between the entries, so x is 5 and y is -10. From the old target at zero that is 5
    // / 0.02 = 250 and -10 / 0.02 = -500 units per second.
    run(1.05, 1.2);
    EXPECT_NEAR(target.x, 5.0f, 1e-4);
    EXPECT_NEAR(target.y, -10.0f, 1e-4);
    EXPECT_NEAR(delta.x, 5.0f, 1e-4);
    // 250 units per second of 512 maps to 250 / 512.
    EXPECT_NEAR(vx, 0.48828125f, 1e-4);
    EXPECT_NEAR(vy, -0.9765625f, 1e-4);
}

TEST_F(TargetEstimate, PastTheNewestTowardTheOwnersTarget) {
    add(1.0, {0, 0, 0});
    add(1.1, {10, 0, 0});
    // The newest entry is at 1.1 and the frame at 1.2, so 1.15 lies half way from 10 to the
    // owner's 30.
    run(1.15, 1.2, {30, 0, 0});
    EXPECT_NEAR(target.x, 20.0f, 1e-4);
}

TEST_F(TargetEstimate, AllEntriesLaterGiveTheOldest) {
    add(1.0, {4, 0, 0});
    add(1.1, {10, 0, 0});
    // Before the first entry there is nothing to blend with, so the estimate stays at the oldest
    // value and does not run backwards past it.
    run(0.9, 1.2);
    EXPECT_EQ(target, (Vector{4, 0, 0}));
}

TEST_F(TargetEstimate, OldEntriesDropped) {
    add(0.2, {100, 0, 0});
    add(0.4, {200, 0, 0});
    add(1.0, {0, 0, 0});
    // Entries 1.1 and 1.3 s before t go, the one 0.5 s before it stays. The test brackets the age
    // limit without fixing its exact value.
    run(1.5, 1.6, {0, 0, 0});
    ASSERT_EQ(history.size(), 1u);
    EXPECT_EQ(history.front()->time, 1.0);
    EXPECT_EQ(target, (Vector{0, 0, 0}));
    // All too old: the history empties and the estimate stays.
    target = {1, 2, 0};
    run(5.0, 5.1);
    EXPECT_TRUE(history.empty());
    EXPECT_EQ(target, (Vector{1, 2, 0}));
}

TEST_F(TargetEstimate, VelocitiesSaturateAndZeroMaxSpeed) {
    add(1.0, {0, 0, 0});
    add(1.1, {1000, -1000, 0});
    // Just short of the newest entry, so the pair is still blended. The target moves by almost
    // 1000 in 0.02 s, far over 512 units per second.
    run(1.1 - 1e-9, 1.2);
    EXPECT_EQ(vx, 1.0f);
    EXPECT_EQ(vy, -1.0f);
    // A maximum speed of 0 gives -1 on both axes whatever the direction: x falls from 1000 to 500
    // here while y rises from -1000 to -500.
    run(1.05, 1.2, {}, 0.02, 0);
    EXPECT_EQ(vx, -1.0f);
    EXPECT_EQ(vy, -1.0f);
}
