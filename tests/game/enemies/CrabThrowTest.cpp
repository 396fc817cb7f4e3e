// The throwing cycle of a crab arm in a local game: the boss's three throws
// forced to the second, a launch with no throws, a draw that finds no
// player, a ship that crosses the aiming cone during the wind-up, the ball
// made alike on both peers, and the pitch of the swish.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "CrabArmRig.h"
#include "engine/gfx/MathConstants.h"
#include "engine/gfx/Skin.h"
#include "fx/SoundGroup.h"
#include "game/enemies/CrabSegment5RPCs.h"
#include "game/enemies/CrabTentacle5LaunchA.h"
#include "game/enemies/CrabTentacle5LaunchB.h"
#include "game/framework/GameResource.h"
#include "game/framework/ResourceLookup.h"

namespace {

CrabSegment5Launch* crabTip(CrabTentacle5Launch* arm) { return arm->getLaunchSegment(); }

}  // namespace

// The boss's values: 3 throws, swing 1/3, every phase 3 s. Nothing in the
// cone: each throw is the forced one, 6, 12 and 18 s after the delay.
TEST(CrabThrow, ThreeForcedThrowsThenRest) {
    CrabArmRig g;
    g.rig.frameLength = 1.0 / 32.0;
    g.setShipSeenByTips(false);
    auto* arm = g.makeThrowingArm<CrabTentacle5LaunchB>(2, Vector(90.0f, 30.0f), 0.0f);
    g.rig.step(2);
    g.rig.onServer([&] { CrabTentacle5LaunchLaunchRPC::send(arm, 1.0f / 3.0f, 1.0, 3, 1); });
    const double t0 = g.rig.time;
    std::map<int32_t, double> thrown;
    std::vector<int32_t> states;
    for (int frame = 0; frame < 20 * 32; ++frame) {
        g.rig.step(1);
        if (states.empty() || states.back() != arm->state) states.push_back(arm->state);
        for (BulletEnergyBall* ball : g.balls(g.rig.server))
            if (!thrown.count(ball->objectUID)) thrown[ball->objectUID] = g.rig.time - t0;
    }
    // Throw, then three wind-ups and throws, then rest (the last throw
    // turns to rest within its frame).
    const std::vector<int32_t> expectedStates = {1, 2, 3, 2, 3, 2, 3, 1};
    EXPECT_EQ(states, expectedStates);
    ASSERT_EQ(thrown.size(), 3u);
    const double expected[] = {7.0, 13.0, 19.0};
    int i = 0;
    for (const auto& [uid, t] : thrown) {
        SCOPED_TRACE(i);
        // Each step waits 1 / swing speed as the half float carries 1/3
        // (3.0008 s), to the next whole frame.
        EXPECT_GE(t, expected[i] - 1e-9);
        EXPECT_LE(t, expected[i] + (2 * i + 3) * (0.0008 + 1.0 / 32.0));
        ++i;
    }
    EXPECT_EQ(arm->launchesLeft, 0);
    EXPECT_EQ(crabTip(arm)->cargoType, 0);
    EXPECT_TRUE(g.rig.inLockStep(false));
}

// One ball, under one UID on both peers: white, speed 256, scale 0.35, from
// the cargo's place at right angles to the tip.
TEST(CrabThrow, TheBallIsMadeAlikeOnEveryPeer) {
    CrabArmRig g;
    g.setShipSeenByTips(false);
    auto* arm = g.makeThrowingArm<CrabTentacle5LaunchA>(2, Vector(-75.0f, -50.0f), PI);
    // Settled in the rest pose.
    g.rig.step(60);
    CrabSegment5Launch* tip = crabTip(arm);
    PlayerInfo* player = g.serverPlayer();
    g.rig.onServer([&] {
        CrabSegment5LaunchSetCargoTypeRPC::send(tip, 1);
        CrabSegment5LaunchSetTargetPlayerRPC::send(tip, player);
    });
    g.rig.step(2);
    CrabSegment5Launch* twin = g.rig.twinOnClient(tip);
    ASSERT_NE(twin, nullptr);
    EXPECT_EQ(twin->cargoType, 1);
    EXPECT_EQ(twin->cargo.pSkin, findGameResource<Skin>(L"energyBallLaunch:0"));
    ASSERT_EQ(g.balls(g.rig.server).size(), 0u);
    Vector apex;
    float angle = 0.0f;
    g.rig.onServer([&] {
        CrabSegment5LaunchSetLaunchNowRPC::send(tip, true);
        apex = tip->cargoApex();
        angle = tip->launchAngle();
    });
    g.rig.step(2);
    const auto made = g.balls(g.rig.server);
    ASSERT_EQ(made.size(), 1u);
    BulletEnergyBall* ball = made.front();
    BulletEnergyBall* copy = g.rig.twinOnClient(ball);
    ASSERT_NE(copy, nullptr);
    for (BulletEnergyBall* b : {ball, copy}) {
        EXPECT_EQ(b->speed, 256.0f);
        EXPECT_NEAR(b->uniformScale, 0.35f, 1e-3f);
        EXPECT_EQ(b->color, 0xFFFFFFFFu);
        EXPECT_NEAR(std::remainder(b->heading - angle, TWO_PI), 0.0f, 2e-3f);
    }
    // A mirrored tip throws to its left: a quarter turn anticlockwise from its heading.
    const Vector p1 = tip->local2world(Vector(1.0f, 0.0f)), p0 = tip->local2world(Vector());
    EXPECT_NEAR(InterpolatedValue::wrapAngle(angle - std::atan2(p1.y - p0.y, p1.x - p0.x)), HALF_PI, 1e-4f);
    // From the cargo's place, flown on since along its heading.
    const float flown = std::hypot(ball->position.x - apex.x, ball->position.y - apex.y);
    EXPECT_LT(flown, 256.0f * 3.0f * float(GameRig::FRAME));
    EXPECT_NEAR(std::atan2(ball->position.y - apex.y, ball->position.x - apex.x), std::remainder(angle, TWO_PI), 0.02f);
    for (CrabSegment5Launch* t : {tip, twin}) {
        EXPECT_EQ(t->cargoType, 0);
        EXPECT_EQ(t->cargo.pSkin, nullptr);
        EXPECT_FALSE(t->bLaunchNow);
    }
    // Another throw with nothing carried makes nothing and empties nothing more.
    g.rig.onServer([&] { CrabSegment5LaunchLaunchCargoRPC::send(tip, apex, angle); });
    g.rig.step(2);
    EXPECT_EQ(g.balls(g.rig.server).size(), 1u);
    EXPECT_EQ(g.balls(g.rig.client).size(), 1u);
    EXPECT_TRUE(g.rig.inLockStep(false));
}

// No throws: the throw state forces out what the tip carries, then the arm
// rests; nothing is loaded.
TEST(CrabThrow, NoThrowsForcesOutWhatIsCarried) {
    struct Case {
        int32_t carried;
        size_t balls;
    };
    const Case cases[] = {{0, 0u}, {1, 1u}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.carried);
        CrabArmRig g;
        g.setShipSeenByTips(false);
        auto* arm = g.makeThrowingArm<CrabTentacle5LaunchB>(2, Vector(90.0f, 30.0f), 0.0f);
        g.rig.step(2);
        CrabSegment5Launch* tip = crabTip(arm);
        PlayerInfo* player = g.serverPlayer();
        g.rig.onServer([&] {
            CrabSegment5LaunchSetCargoTypeRPC::send(tip, c.carried);
            CrabSegment5LaunchSetTargetPlayerRPC::send(tip, player);
            CrabTentacle5LaunchLaunchRPC::send(arm, 1.0f, 0.0, 0, 1);
        });
        // Thrown at the tip's next tick, and only then (the server removes
        // a ball once it is out of view).
        std::set<int32_t> seen;
        for (int frame = 0; frame < 25; ++frame) {
            g.rig.step(1);
            if (frame == 2) {
                EXPECT_EQ(arm->state, CrabTentacle5Launch::STATE_REST);
                EXPECT_EQ(g.balls(g.rig.client).size(), c.balls);
            }
            for (BulletEnergyBall* ball : g.balls(g.rig.server)) seen.insert(ball->objectUID);
        }
        EXPECT_EQ(seen.size(), c.balls);
        EXPECT_EQ(tip->cargoType, 0);
        EXPECT_EQ(arm->state, CrabTentacle5Launch::STATE_REST);
    }
}

// A draw with no live player: no target, so not even the forced throw
// throws, and the ball stays loaded.
TEST(CrabThrow, NoPlayerDrawnNothingThrown) {
    CrabArmRig g;
    auto* arm = g.makeThrowingArm<CrabTentacle5LaunchB>(2, Vector(90.0f, 30.0f), 0.0f);
    g.rig.step(2);
    // Entries that are no live player lead each peer's list: the draw finds none.
    std::vector<OqaBase*> dummies;
    for (MyRootObject* root : {g.rig.serverRoot(), g.rig.clientRoot()})
        for (int i = 0; i < 15; ++i) {
            auto* dummy = new OqaBase();
            dummy->bInactive = true;
            root->playerInfoList.get()->appendChild(dummy);
            dummies.push_back(dummy);
        }
    g.rig.onServer([&] { CrabTentacle5LaunchLaunchRPC::send(arm, 1.0f, 0.0, 1, 1); });
    // Throw (empty), wind-up, the forced throw, rest.
    g.rig.step(int(2.5 / GameRig::FRAME));
    EXPECT_EQ(arm->state, CrabTentacle5Launch::STATE_REST);
    EXPECT_EQ(g.balls(g.rig.server).size(), 0u);
    for (CrabSegment5Launch* tip : {crabTip(arm), g.rig.twinOnClient(crabTip(arm))}) {
        EXPECT_EQ(tip->cargoType, 1);
        EXPECT_EQ(tip->targetPlayer.get(), nullptr);
        EXPECT_FALSE(tip->bLaunchNow);
    }
    for (OqaBase* dummy : dummies) delete dummy;
}

// The ship put in the cone during the wind-up gets the ball there and then,
// long before the forced throw.
TEST(CrabThrow, ShipInTheConeGetsTheBallEarly) {
    CrabArmRig g;
    g.setShipSeenByTips(false);
    auto* arm = g.makeThrowingArm<CrabTentacle5LaunchB>(2, Vector(90.0f, 30.0f), 0.0f);
    g.rig.step(2);
    g.rig.onServer([&] { CrabTentacle5LaunchLaunchRPC::send(arm, 1.0f / 3.0f, 0.0, 3, 1); });
    for (int frame = 0; frame < 400 && arm->state != CrabTentacle5Launch::STATE_WIND_UP; ++frame) g.rig.step(1);
    ASSERT_EQ(arm->state, CrabTentacle5Launch::STATE_WIND_UP);
    g.rig.step(20);
    CrabSegment5Launch* tip = crabTip(arm);
    ASSERT_EQ(tip->cargoType, 1);
    ASSERT_NE(tip->targetPlayer.get(), nullptr);
    ASSERT_EQ(g.balls(g.rig.server).size(), 0u);
    ASSERT_EQ(tip->targetPlayer.get()->pPlayerObject.get(), nullptr);
    g.setShipSeenByTips(true);
    PlayerObject* ship = tip->targetPlayer.get()->pPlayerObject.get();
    ASSERT_NE(ship, nullptr);
    const double windUpLeft = arm->stateLeft;
    ASSERT_GT(windUpLeft, 1.0);
    // At `turn` from the cone's middle, 150 from its apex, on the server.
    auto placeShip = [&](float turn) {
        g.rig.onServer([&] {
            const Vector apex = tip->cargoApex();
            const float d = tip->coneDirection() + turn;
            const Vector at(apex.x + 150.0f * std::cos(d), apex.y + 150.0f * std::sin(d), ship->position.z);
            ship->logicalPosition = at;
            ship->position = at;
            ship->updateVisuals();
            // Where it was before does not count as a crossing.
            for (BasicLink* link = ship->collisionCircles.firstChild; link; link = link->next)
                static_cast<CollisionCircle*>(static_cast<OqaBase*>(link))->previousPosition =
                    static_cast<CollisionCircle*>(static_cast<OqaBase*>(link))->worldPosition;
        });
    };
    // Well off the cone: nothing yet.
    placeShip(HALF_PI);
    g.rig.step(1);
    ASSERT_EQ(g.balls(g.rig.server).size(), 0u);
    ASSERT_EQ(tip->cargoType, 1);
    placeShip(0.0f);
    g.rig.step(2);
    const auto made = g.balls(g.rig.server);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(arm->state, CrabTentacle5Launch::STATE_WIND_UP);
    EXPECT_NE(g.rig.twinOnClient(made.front()), nullptr);
    EXPECT_EQ(tip->cargoType, 0);
}

// "swish" on the client as each wind-up begins, at pitch 1 + 2 (s - 0.5)
// within 1 .. 2.
TEST(CrabThrow, SwishPitchFollowsTheSwingSpeed) {
    struct Case {
        float swing;
        float rate;
    };
    const Case cases[] = {{0.5f, 1.0f}, {0.75f, 1.5f}, {1.0f, 2.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.swing);
        CrabArmRig g;
        g.setShipSeenByTips(false);
        auto* arm = g.makeThrowingArm<CrabTentacle5LaunchA>(2, Vector(75.0f, -50.0f), 0.0f);
        g.rig.step(2);
        Sound* swish = findSoundResource(L"swish");
        ASSERT_NE(swish, nullptr);
        g.rig.onServer([&] { CrabTentacle5LaunchLaunchRPC::send(arm, c.swing, 0.0, 1, 1); });
        CrabTentacle5Launch* twin = g.rig.twinOnClient(arm);
        for (int frame = 0; frame < 200 && twin->state != CrabTentacle5Launch::STATE_WIND_UP; ++frame) g.rig.step(1);
        ASSERT_EQ(twin->state, CrabTentacle5Launch::STATE_WIND_UP);
        const std::vector<float> rates = g.rig.soundRates(swish);
        ASSERT_EQ(rates.size(), 1u);
        EXPECT_NEAR(rates.front(), c.rate, 1e-3f);
    }
    const float offsets[][2] = {{0.25f, 0.0f}, {0.5f, 0.0f}, {0.75f, 0.5f}, {1.0f, 1.0f}, {3.0f, 1.0f}};
    for (const auto& o : offsets) EXPECT_EQ(CrabTentacle5Launch::swishPitchOffset(o[0]), o[1]) << o[0];
}
