// The story props: frame picking by the scene clock (one-frame pictures stay
// on frame 0, a two-frame burger is held on its last frame), puppets bobbing
// out of step, angles turning the short way and swings through zero, and a
// ship carrying an object at a whole-unit offset until the object goes.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/gfx/Texture.h"
#include "game/screens/AnimatedProp.h"
#include "game/screens/CutsceneHeroShip.h"
#include "game/screens/FortuneTellerProp.h"
#include "game/screens/HenPilotProp.h"
#include "game/screens/RazizorPuppetProp.h"
#include "game/screens/SpaceBurgerProp.h"
#include "support/StoryRig.h"

namespace {
// A float, so the angles below are set and compared in the precision the props store.
constexpr float PI_F = 3.14159265f;
}  // namespace

// One stage for the whole suite: building it is most of a test's time.
class StoryProps : public testing::Test {
protected:
    static void SetUpTestSuite() { rig = new StoryRig(); }
    static void TearDownTestSuite() {
        delete rig;
        rig = nullptr;
    }
    static StoryRig* rig;
};
StoryRig* StoryProps::rig = nullptr;

TEST_F(StoryProps, OneFramePicturesStayOnFrameZeroAndThePuppetStillBobs) {
    FortuneTellerProp teller;
    RazizorPuppetProp puppet(10.0f, 20.0f, 0.0f);
    // A new teller has no picture yet; the first tick picks it.
    EXPECT_EQ(teller.pSkin, nullptr);
    std::vector<float> heights;
    // 0.125 is exact in binary, so the clock gathers no rounding error over its 24 samples from 0
    // to 2.875.
    for (double t = 0.0; t < 3.0; t += 0.125) {
        teller.tick(t, 0.125);
        puppet.tick(t, 0.125);
        EXPECT_EQ(teller.pSkin, teller.frames->skins[0]);
        EXPECT_EQ(puppet.pSkin, puppet.frames->skins[0]);
        EXPECT_FLOAT_EQ(puppet.position.x, 10.0f);
        heights.push_back(puppet.position.y);
    }
    const auto [low, high] = std::minmax_element(heights.begin(), heights.end());
    // The bob rises from the base height 20 by at most 2 units and never dips below it. The spread
    // of over 1.5 proves it moves at all.
    EXPECT_GE(*low, 20.0f);
    EXPECT_LE(*high, 22.0f);
    EXPECT_GT(*high - *low, 1.5f);
}

// The picture changes 16 times a second in a cycle of three, and step 2 is held on frame 1.
// Sampling at k + 0.5 stays clear of the borders, where rounding could pick a neighbour.
TEST_F(StoryProps, ATwoFrameBurgerShowsZeroOneOne) {
    SpaceBurgerProp burger;
    ASSERT_EQ(static_cast<int>(burger.frames->skins.size()), StoryRig::BURGER_FRAMES);
    const int expected[] = {0, 1, 1, 0, 1, 1, 0};
    for (int k = 0; k < 7; ++k) {
        burger.tick((k + 0.5) / 16.0, 1.0 / 16.0);
        EXPECT_EQ(burger.pSkin, burger.frames->skins[expected[k]]) << k;
    }
}

// Both are ticked at clock 0 from the same base height, so only the phase can set them apart.
TEST_F(StoryProps, TwoPuppetsMadeInOneFrameBobOutOfStep) {
    RazizorPuppetProp a(0.0f, 0.0f, 0.0f);
    RazizorPuppetProp b(0.0f, 0.0f, 0.0f);
    EXPECT_NE(a.phase, b.phase);
    EXPECT_GE(a.phase, 0.0f);
    EXPECT_LT(a.phase, 1.0f);
    a.tick(0.0, 0.25);
    b.tick(0.0, 0.25);
    EXPECT_NE(a.position.y, b.position.y);
}

// From 3 to -3 the short way leads forward over pi, 2 * pi - 6 or about 0.28 radians, while the
// swing runs the full 6 back through 0. The angle may end outside the wrapped range, hence
// wrapAngle on both sides.
TEST_F(StoryProps, RotateTurnsTheShortWayAndSwingGoesThroughZero) {
    AnimatedProp prop;
    prop.setAngle(3.0f);
    prop.setSwing(3.0f);
    prop.rotateTo(1, -3.0f, 1.0);
    prop.swingTo(1, -3.0f, 1.0);
    prop.tick(0.5, 0.5);
    // Half-way: the angle stands at pi, the swing at 0.
    EXPECT_NEAR(InterpolatedValue::wrapAngle(prop.animAngle.value), PI_F, 1e-3f);
    EXPECT_NEAR(prop.animSwing.value, 0.0f, 1e-4f);
    EXPECT_NEAR(prop.rotation.z, prop.animAngle.value + prop.animSwing.value, 1e-5f);
    prop.tick(1.0, 0.5);
    EXPECT_NEAR(InterpolatedValue::wrapAngle(prop.animAngle.value), InterpolatedValue::wrapAngle(-3.0f), 1e-4f);
    EXPECT_NEAR(prop.animSwing.value, -3.0f, 1e-5f);
}

// Half-way the scale factor is 2, between 1 and 3, and multiplies the base: 2 becomes 4 and 3
// becomes 6. The z scale stays at 1.
TEST_F(StoryProps, APropGlidesAndScalesFromItsBaseScale) {
    AnimatedProp prop;
    EXPECT_EQ(prop.pSkin, nullptr);
    prop.baseScale = Vector(2.0f, 3.0f, 1.0f);
    prop.setPosition(10.0f, 0.0f, 0.0f);
    prop.moveTo(1, 30.0f, 40.0f, 0.0f, 2.0);
    prop.scaleTo(1, 3.0f, 2.0);
    prop.tick(1.0, 1.0);
    EXPECT_FLOAT_EQ(prop.position.x, 20.0f);
    EXPECT_FLOAT_EQ(prop.position.y, 20.0f);
    EXPECT_FLOAT_EQ(prop.scale.x, 4.0f);
    EXPECT_FLOAT_EQ(prop.scale.y, 6.0f);
    EXPECT_FLOAT_EQ(prop.scale.z, 1.0f);
}

// Truncation goes towards zero, so y -5.3 counts as -5 and not -6. At the end 101.9 and 60.6 give
// 101 + 20 = 121 and 60 + 20 = 80.
TEST_F(StoryProps, ACarriedObjectKeepsItsOffsetFromTheWholeUnitPositionUntilItGoes) {
    CutsceneHeroShip ship;
    auto* object = new Renderable();
    object->position = Vector(20.0f, 20.0f, 0.0f);
    ship.setPosition(10.7f, -5.3f, 0.0f);
    ship.attach(object);
    ship.moveTo(1, 101.9f, 60.6f, 0.0f, 1.0);
    for (int i = 0; i < 8; ++i) {
        ship.tick(0.125 * (i + 1), 0.125);
        EXPECT_FLOAT_EQ(object->position.x, std::trunc(ship.position.x) + 20.0f);
        EXPECT_FLOAT_EQ(object->position.y, std::trunc(ship.position.y) + 20.0f);
    }
    EXPECT_FLOAT_EQ(object->position.x, 121.0f);
    EXPECT_FLOAT_EQ(object->position.y, 80.0f);
    // Deleting the object must clear the ship's reference by itself, because the next tick would
    // otherwise move freed memory.
    delete object;
    EXPECT_EQ(ship.carried.get(), nullptr);
    ship.moveTo(1, 0.0f, 0.0f, 0.0f, 1.0);
    ship.tick(1.5, 0.5);
    EXPECT_NEAR(ship.position.x, 50.95f, 1e-3f);
    ship.attach(nullptr);
    EXPECT_EQ(ship.carried.get(), nullptr);
}

// Pointing straight up, the width is 0.85 of the set scale, 0.6375 here, while the height keeps
// the full 0.75.
TEST_F(StoryProps, TheShipLooksNarrowerPointingUpAndBanksFromItsHeading) {
    CutsceneShip ship;
    ship.setScale(0.75f);
    ship.setAngle(PI_F / 2.0f);
    ship.setThrust(0.25f);
    ship.tick(0.0, 0.02);
    EXPECT_NEAR(ship.scale.x, 0.85f * 0.75f, 1e-5f);
    EXPECT_FLOAT_EQ(ship.scale.y, 0.75f);
    EXPECT_NEAR(ship.rotation.z, PI_F / 2.0f, 1e-5f);
    EXPECT_FLOAT_EQ(ship.exhaust.thrust, 0.25f);
}

// The offset lies along her own x axis: turned a quarter, (-14, 0) becomes (0, -14), which puts
// the flame at y 50 - 14 = 36.
TEST_F(StoryProps, TheHensFlameSitsAtHerLocalMinusFourteenAndTurnsWithHer) {
    HenPilotProp hen;
    ASSERT_NE(hen.pSkin, nullptr);
    hen.setPosition(100.0f, 50.0f, 0.0f);
    hen.setAngle(PI_F / 2.0f);
    hen.tick(0.0, 0.02);
    EXPECT_NEAR(hen.flame.position.x, 100.0f, 1e-3f);
    EXPECT_NEAR(hen.flame.position.y, 36.0f, 1e-3f);
    EXPECT_NEAR(hen.flame.rotation.z, PI_F / 2.0f, 1e-5f);
}
