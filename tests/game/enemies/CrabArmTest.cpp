// The crab arms in a local game: links of the three arm types on both sides
// of the boss, the tip's size, the staggered timing of a pose, the links'
// delayed and mirrored turns, hits that change nothing, and a late joiner
// mid-turn.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "CrabArmRig.h"
#include "engine/core/object/RuntimeClass.h"
#include "engine/gfx/MathConstants.h"
#include "engine/gfx/Skin.h"
#include "game/enemies/CrabSegment5Metal.h"
#include "game/enemies/CrabSegment5RPCs.h"
#include "game/enemies/CrabTentacle5LaunchA.h"
#include "game/enemies/CrabTentacle5LaunchB.h"
#include "game/framework/GameResource.h"
#include "support/ExpectVector.h"

namespace {

// A link's own position is relative to the link before it, so its origin has to be carried through
// the whole chain before it can be compared with a world coordinate.
Vector crabWorldOrigin(CrabSegment5* link) { return link->local2world(Vector(0.0f, 0.0f, 0.0f)); }

}  // namespace

TEST(CrabArm, ClassIdsAreTheStatedConstants) {
    struct Case {
        const RuntimeClass* record;
        uint32_t id;
    };
    const Case cases[] = {{&CrabSegment5::classRecord, 0x42e17160u},
                          {&CrabSegment5Metal::classRecord, 0xb40a08d3u},
                          {&CrabSegment5Launch::classRecord, 0x32ae5b7bu},
                          {&CrabTentacle5::classRecord, 0x3e694e3du},
                          {&CrabTentacle5Launch::classRecord, 0xf7b1aa18u},
                          {&CrabTentacle5LaunchA::classRecord, 0x38e5e521u},
                          {&CrabTentacle5LaunchB::classRecord, 0x39893044u}};
    for (const Case& c : cases) EXPECT_EQ(c.record->classID, c.id);
}

// Links stand 75 along the link before, in its scaled frame; a left arm is
// turned about and mirrored.
TEST(CrabArm, LinksOfEachTypeOnBothSides) {
    struct Case {
        int32_t type;
        float x;
        int links;
        float tipChain;
        float worldX[3];
    };
    // Type 3 on the right: link 1 is at 90, link 2 at 90 + 75 * 1.0 = 165, link 3 at 165 + 75 *
    // 1.0 * 0.75 = 221.25. The tip's chain scale goes by the type and is not always the product of
    // the link scales: type 1 has a single link of 0.75, yet its tip has 0.5625, as have types 3
    // and 7.
    const Case cases[] = {
        {1, 90.0f, 1, 0.5625f, {90.0f}},
        {2, 90.0f, 2, 0.75f, {90.0f, 165.0f}},
        {3, 90.0f, 3, 0.5625f, {90.0f, 165.0f, 221.25f}},
        {1, -90.0f, 1, 0.5625f, {-90.0f}},
        {2, -90.0f, 2, 0.75f, {-90.0f, -165.0f}},
        {3, -90.0f, 3, 0.5625f, {-90.0f, -165.0f, -221.25f}},
        // No links: the tip alone.
        {7, 90.0f, 0, 0.5625f, {}},
    };
    // Rows are type - 1, columns the link's index. A link's chain scale is the product of the
    // scales before it, so the third link of type 3 has 1.0 * 0.75 = 0.75. Type 7 would lie
    // outside both tables, but it has no links and never reads them.
    const float scales[3][3] = {{0.75f}, {1.0f, 0.75f}, {1.0f, 0.75f, 0.75f}};
    const float chains[3][3] = {{1.0f}, {1.0f, 1.0f}, {1.0f, 1.0f, 0.75f}};
    // One game: each case's arms at a height of their own.
    CrabArmRig g;
    // Lowered before use, so the heights run from 150 down to -150. The throwing arm of each case
    // stands at the opposite height.
    float y = 200.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " at " + std::to_string(c.x));
        const bool bMirror = c.x < 0.0f;
        y -= 50.0f;
        CrabTentacle5* plain = g.makeArm(c.type, Vector(c.x, y), bMirror ? PI : 0.0f);
        ASSERT_NE(plain, nullptr);
        // Kept now because an arm without links is gone after the steps below. From then on it may
        // be looked up by UID only, not reached through the pointer.
        const int32_t plainUid = plain->objectUID;
        auto* throwing = g.makeThrowingArm<CrabTentacle5LaunchB>(c.type, Vector(c.x, -y), bMirror ? PI : 0.0f);
        ASSERT_NE(throwing, nullptr);
        g.rig.step(3);
        // An arm without links is an empty group: the server removed it.
        std::vector<CrabTentacle5*> plainCopies;
        if (c.links > 0) {
            // Server and client copies go through the same checks. For a removed arm the vector
            // stays empty, so the loop never touches the dead pointer.
            plainCopies = {plain, g.rig.twinOnClient(plain)};
        } else {
            EXPECT_EQ(g.rig.server->lookupObject(plainUid), nullptr);
            EXPECT_EQ(g.rig.client->lookupObject(plainUid), nullptr);
        }
        for (CrabTentacle5* copy : plainCopies) {
            ASSERT_NE(copy, nullptr);
            // The half float nearest to pi is 3.140625, about 0.00097 too small. That just fits
            // the tolerance, and being below PI it keeps its positive sign through the wrap.
            EXPECT_NEAR(InterpolatedValue::wrapAngle(copy->rotation.z), bMirror ? PI : 0.0f, 1e-3f);
            EXPECT_FALSE(copy->bCountedInStatistics);
            const auto links = CrabArmRig::links(copy);
            ASSERT_EQ(links.size(), size_t(c.links));
            for (int i = 0; i < c.links; ++i) {
                SCOPED_TRACE(i);
                auto* link = dynamic_cast<CrabSegment5Metal*>(links[size_t(i)]);
                ASSERT_NE(link, nullptr);
                EXPECT_EQ(link->bMirrored, bMirror);
                EXPECT_EQ(link->scale.x, scales[c.type - 1][i]);
                EXPECT_EQ(link->chainScale, chains[c.type - 1][i]);
                EXPECT_EQ(link->hitPoints, 0);
                EXPECT_EQ(link->points, 0);
                EXPECT_TRUE(link->bCountedInStatistics);
                EXPECT_EQ(link->pSkin, findGameResource<Skin>(bMirror ? L"bossCrab5Tentacle:1" : L"bossCrab5Tentacle:0"));
                auto* circle = static_cast<CollisionCircle*>(link->collisionCircles.firstChild);
                ASSERT_NE(circle, nullptr);
                // Mirroring flips only the circle's y offset; x stays -64 because the turn of the
                // whole arm already points the link the other way.
                EXPECT_EQ(circle->offset, Vector(-64.0f, bMirror ? 5.0f : -5.0f));
                EXPECT_EQ(circle->radius, 24.0f);
                EXPECT_EQ(circle->next, nullptr);
                // The turn about travels as a half float: pi to within 1e-3.
                EXPECT_NEAR(crabWorldOrigin(link).x, c.worldX[i], 0.01f);
                // The y tolerance is wider than that of x because a turn 0.00097 short of pi moves
                // a point sideways: 131.25 along the arm that makes about 0.13 in y, but less than
                // 0.001 in x.
                EXPECT_NEAR(crabWorldOrigin(link).y, y, 0.25f);
            }
        }
        // No case is left out here: even type 7 has its tip as a member, so the throwing arm is
        // not an empty group and stays. The casts give both entries the one type the list needs.
        for (CrabTentacle5Launch* copy : {static_cast<CrabTentacle5Launch*>(throwing), static_cast<CrabTentacle5Launch*>(g.rig.twinOnClient(throwing))}) {
            ASSERT_NE(copy, nullptr);
            const auto members = CrabArmRig::links(copy);
            ASSERT_EQ(members.size(), size_t(c.links + 1));
            CrabSegment5Launch* tip = copy->getLaunchSegment();
            ASSERT_NE(tip, nullptr);
            EXPECT_EQ(tip->position, Vector(96.0f, 0.0f));
            EXPECT_EQ(tip->scale.x, 1.0f);
            EXPECT_EQ(tip->chainScale, c.tipChain);
            EXPECT_EQ(tip->bMirrored, bMirror);
            EXPECT_EQ(tip->pSkin, findGameResource<Skin>(L"bossCrab5Attachments:0"));
            // The cargo's scale cancels the chain's: 1 / 0.5625 / 1.25 is about 1.422 and 1 / 0.75
            // / 1.25 about 1.067, and either one times its chain scale gives 0.8.
            EXPECT_FLOAT_EQ(tip->cargo.scale.x, 1.0f / c.tipChain / 1.25f);
            EXPECT_EQ(tip->cargo.position, Vector(55.0f, 0.0f));
            EXPECT_EQ(tip->cargo.pSkin, nullptr);
            auto* circle = static_cast<CollisionCircle*>(tip->collisionCircles.firstChild);
            ASSERT_NE(circle, nullptr);
            EXPECT_EQ(circle->offset, Vector(-38.0f, -2.0f));
            // Unlike a link's circle, which keeps its radius of 24, the tip's shrinks with the
            // chain: 13.5 at 0.5625 and 18 at 0.75.
            EXPECT_EQ(circle->radius, 24.0f * c.tipChain);
            EXPECT_EQ(copy->state, CrabTentacle5Launch::STATE_REST);
        }
        EXPECT_TRUE(g.rig.inLockStep());
    }
}

// Outermost first at the pose's speed s; each link further in starts an
// eighth of its outer neighbour's duration later and turns in three quarters
// of it. A tip beyond the third member gets the fourth angle.
TEST(CrabArm, PoseStaggersTheTurnsFromTheTip) {
    CrabArmRig g;
    // 1/64 is exact in binary, and at speed 2 the delays and durations below are whole frames:
    // delays of 7, 4 and 0, durations of 18, 24 and 32. The 80 frames that follow are 1.25 s,
    // enough for the rest pose to end before the new one is sent.
    g.rig.frameLength = 1.0 / 64.0;
    auto* arm = g.makeThrowingArm<CrabTentacle5LaunchA>(2, Vector(90.0f, 30.0f), 0.0f);
    // The rest pose of the construction first (1 s at swing speed 1).
    g.rig.step(80);
    const float s = 2.0f;
    g.rig.onServer([&] { CrabTentacle5SetPoseRPC::send(arm, 0.25f, 0.5f, 0.75f, 1.0f, s); });
    const auto links = CrabArmRig::links(arm);
    ASSERT_EQ(links.size(), 3u);
    // Before the division by s, the tip has delay 0 and duration 1. Link 2 has delay 1/8 and
    // duration 3/4. Link 1 adds an eighth of link 2's duration, 0.125 + 0.09375 = 0.21875, and
    // lasts 0.75 * 0.75 = 0.5625.
    struct Expect {
        float angle;
        double delay;
        double duration;
    };
    // Link 1, link 2, the tip.
    const Expect expected[] = {{0.25f, 0.21875 / s, 0.5625 / s}, {0.5f, 0.125 / s, 0.75 / s}, {0.75f, 0.0, 1.0 / s}};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(links[i]->pendingAngle, expected[i].angle, 1e-6f);
        EXPECT_NEAR(links[i]->pendingAngleDelay, expected[i].delay, 1e-9);
        // Speed is progress per second, the inverse of the duration: link 1 turns in 0.28125 s, so
        // its speed is about 3.556.
        EXPECT_NEAR(links[i]->jointAngle.speed, 1.0 / expected[i].duration, 2e-3);
    }
    // Each turn takes its new target once its delay ran out (the tick that
    // takes it moves it one frame on) and ends its duration later, to the frame.
    double started[3] = {-1, -1, -1}, ended[3] = {-1, -1, -1};
    // A -1 in started or ended means not seen yet, so each time is noted once. The 40 frames make
    // 0.625 s, longer than the tip's turn of 0.5 s, which is the last to end.
    const double t0 = g.rig.time;
    for (int frame = 0; frame < 40; ++frame) {
        g.rig.step(1);
        for (size_t i = 0; i < 3; ++i) {
            const InterpolatedValue& joint = links[i]->jointAngle;
            // A start is recognised by the joint's target changing, which works because no
            // expected angle equals the rest pose's angle for that joint.
            if (started[i] < 0 && std::fabs(joint.to - expected[i].angle) < 1e-6f) started[i] = g.rig.time - t0;
            // The start has to be seen first: progress still stands at its end value from the rest
            // pose, and would otherwise count as the end of the new turn.
            if (started[i] >= 0 && ended[i] < 0 && joint.progress >= 1.0f) ended[i] = g.rig.time - t0;
        }
    }
    const double frame = 1.0 / 64.0;
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_GT(started[i], expected[i].delay);
        // A delay that is a whole number of frames is taken on the frame after it: link 1's 7
        // frames are up at 0.109375 s and its turn is seen at frame 8, 0.125 s.
        EXPECT_LE(started[i], expected[i].delay + frame + 1e-9);
        // The frame that takes the target already moves the joint, so one frame of the duration is
        // gone when the start is noted: the tip's 32 frames leave 31 between the two times.
        EXPECT_NEAR(ended[i] - started[i], expected[i].duration - frame, frame + 1e-9);
        EXPECT_NEAR(links[i]->jointAngle.value, expected[i].angle, 1e-6f);
    }
    // The client's links took the same turns.
    for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(g.rig.twinOnClient(links[i])->jointAngle.value, expected[i].angle, 1e-3f);

    // Three links and a tip: the tip is the fourth member.
    auto* longArm = g.makeThrowingArm<CrabTentacle5LaunchA>(3, Vector(90.0f, -100.0f), 0.0f);
    g.rig.step(2);
    g.rig.onServer([&] { CrabTentacle5SetPoseRPC::send(longArm, 0.25f, 0.5f, 0.75f, 1.0f, s); });
    const auto members = CrabArmRig::links(longArm);
    ASSERT_EQ(members.size(), 4u);
    // On the two-link arm the tip took the third angle and 1.0 went unused; here 0.75 belongs to
    // link 3 and the tip takes 1.0.
    const float angles[] = {0.25f, 0.5f, 0.75f, 1.0f};
    for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(members[i]->pendingAngle, angles[i], 1e-6f) << i;
    g.rig.step(2);
    EXPECT_TRUE(g.rig.inLockStep());
}

// Each throwing arm's three poses: the angles of link 1, link 2 and the tip
// of a two-link arm, as the pose record carries them (half floats).
TEST(CrabArm, PoseAnglesOfBothThrowingArms) {
    struct Case {
        const char* name;
        bool bArmB;
        int32_t state;
        float angles[3];
    };
    // All angles are multiples of pi/8; A's throw, for one, is 2, 5 and 4 eighths. The arms are
    // not mirrored, so the angles are stored with the signs given here.
    const Case cases[] = {
        {"A rest", false, CrabTentacle5Launch::STATE_REST, {0.7853982f, -1.5707964f, -1.1780972f}},
        {"A throw", false, CrabTentacle5Launch::STATE_THROW, {0.7853982f, 1.9634955f, 1.5707964f}},
        {"A wind-up", false, CrabTentacle5Launch::STATE_WIND_UP, {-0.3926991f, -1.5707964f, -0.7853982f}},
        {"B rest", true, CrabTentacle5Launch::STATE_REST, {1.1780972f, -1.5707964f, -0.7853982f}},
        {"B throw", true, CrabTentacle5Launch::STATE_THROW, {1.5707964f, 2.3561945f, 0.7853982f}},
        {"B wind-up", true, CrabTentacle5Launch::STATE_WIND_UP, {0.7853982f, -1.5707964f, -0.7853982f}},
    };
    CrabArmRig g;
    CrabTentacle5Launch* arms[2] = {g.makeThrowingArm<CrabTentacle5LaunchA>(2, Vector(90.0f, 30.0f), 0.0f),
                                    g.makeThrowingArm<CrabTentacle5LaunchB>(2, Vector(90.0f, -60.0f), 0.0f)};
    g.rig.step(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CrabTentacle5Launch* arm = arms[c.bArmB ? 1 : 0];
        // No step is needed between the cases: applying a pose on the server sets the pending
        // angles at once, and each pose replaces the one before, whether or not it was taken up.
        g.rig.onServer([&] { arm->applyPose(c.state); });
        const auto members = CrabArmRig::links(arm);
        ASSERT_EQ(members.size(), 3u);
        for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(members[i]->pendingAngle, c.angles[i], 1e-3f) << i;
    }
}

TEST(CrabArm, SetAngleWaitsForTheNextTickAndTheLastCallHolds) {
    CrabArmRig g;
    CrabTentacle5* arm = g.makeArm(1, Vector(90.0f, 30.0f), 0.0f);
    g.rig.step(2);
    CrabSegment5* link = CrabArmRig::links(arm).front();
    const float progressBefore = link->jointAngle.progress;
    g.rig.onServer([&] { CrabSegment5SetAngleRPC::send(link, 1.0f, 0.0, 2.0f); });
    // Nothing moved in the frame it arrived.
    EXPECT_EQ(link->jointAngle.progress, progressBefore);
    EXPECT_EQ(link->jointAngle.to, 0.0f);
    EXPECT_EQ(link->pendingAngleDelay, 0.0);
    // Unlike the target, the speed is in place as soon as the call has run, before the pending
    // angle is taken.
    EXPECT_EQ(link->jointAngle.speed, 2.0f);
    g.rig.step(1);
    // Started from where it stood, one tick along.
    EXPECT_NEAR(link->jointAngle.to, 1.0f, 1e-6f);
    EXPECT_EQ(link->jointAngle.from, 0.0f);
    EXPECT_NEAR(link->jointAngle.progress, 2.0f * GameRig::FRAME, 1e-6f);
    // A delay below zero marks the pending angle as taken; at exactly 0.0, as above, it is still
    // waiting for its tick.
    EXPECT_LT(link->pendingAngleDelay, 0.0);

    // A second call before the first fell due replaces target, delay and speed.
    g.rig.onServer([&] {
        // Both calls arrive in the same frame. If they queued up instead of replacing each other,
        // the -1.0 would still be waiting with its delay of 0.5.
        CrabSegment5SetAngleRPC::send(link, -1.0f, 0.5, 4.0f);
        CrabSegment5SetAngleRPC::send(link, 0.5f, 0.25, 8.0f);
    });
    EXPECT_NEAR(link->pendingAngle, 0.5f, 1e-6f);
    EXPECT_EQ(link->pendingAngleDelay, 0.25);
    EXPECT_EQ(link->jointAngle.speed, 8.0f);
    g.rig.step(2);
    CrabSegment5* twin = g.rig.twinOnClient(link);
    EXPECT_NEAR(twin->pendingAngle, 0.5f, 1e-6f);
    EXPECT_EQ(twin->jointAngle.speed, 8.0f);
    // Together with the two steps above, these have to outlast the delay of 0.25 s; until then the
    // target is still the 1.0 of the first call.
    g.rig.step(14);
    for (CrabSegment5* copy : {link, twin}) EXPECT_NEAR(copy->jointAngle.to, 0.5f, 1e-6f);
}

TEST(CrabArm, MirroredAnglesAndTheWrap) {
    struct Case {
        bool bMirrored;
        float angle;
        float stored;
    };
    // A mirrored link negates the angle first, then the result is wrapped into [-PI, PI). So PI is
    // stored as -PI, a mirrored -PI turns into PI and wraps back to -PI, and 4.712389 less a full
    // turn is -1.5707964.
    const Case cases[] = {{false, 0.5f, 0.5f},   {true, 0.5f, -0.5f}, {false, PI, -PI},
                          {true, -PI, -PI},      {false, -PI, -PI},   {false, 4.712389f, -1.5707964f},
                          {true, 2.0f, -2.0f}};
    CrabArmRig g;
    CrabTentacle5* right = g.makeArm(1, Vector(90.0f, 30.0f), 0.0f);
    CrabTentacle5* left = g.makeArm(1, Vector(-90.0f, 30.0f), PI);
    g.rig.step(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.angle) + (c.bMirrored ? " mirrored" : ""));
        CrabSegment5* link = CrabArmRig::links(c.bMirrored ? left : right).front();
        ASSERT_EQ(link->bMirrored, c.bMirrored);
        // Called directly rather than sent as a record, so the angle is not rounded to a half
        // float on the way. The exact edge at PI could not be tested otherwise, nor a tolerance of
        // 1e-6 be kept.
        g.rig.onServer([&] { link->local_setAngle(nullptr, c.angle, 0.0, 1.0f); });
        EXPECT_NEAR(link->pendingAngle, c.stored, 1e-6f);
        EXPECT_GE(link->pendingAngle, -PI);
        EXPECT_LT(link->pendingAngle, PI);
    }
}

// Hits land on the links' circles and do nothing: no damage, no death.
TEST(CrabArm, LinksTakeHitsAndLoseNothing) {
    CrabArmRig g;
    auto* arm = g.makeThrowingArm<CrabTentacle5LaunchB>(2, Vector(90.0f, 30.0f), 0.0f);
    g.rig.step(2);
    // The list includes the tip, since it too is a CrabSegment5, so three circles are hit.
    for (CrabSegment5* link : CrabArmRig::links(arm)) {
        auto* circle = static_cast<CollisionCircle*>(link->collisionCircles.firstChild);
        ASSERT_NE(circle, nullptr);
        g.rig.onServer(
            [&] { EXPECT_EQ(circle->damageOwner(nullptr, nullptr, 5000, 1, false, circle->worldPosition), 0); });
    }
    g.rig.step(3);
    // Read anew after the steps: a link that had died would make the list shorter instead of
    // leaving a stale pointer to check.
    const auto after = CrabArmRig::links(arm);
    ASSERT_EQ(after.size(), 3u);
    for (CrabSegment5* link : after) {
        // Links have 0 hit points from the start, so zero here does not mean dead; what shows
        // survival is the member count and the missing destroy request.
        EXPECT_EQ(link->hitPoints, 0);
        EXPECT_FALSE(link->bDestroyRequested);
    }
    EXPECT_TRUE(g.rig.inLockStep());
}

// Joined mid-swing: the state machine, the cycle's values, and every
// joint mid-turn to half precision.
TEST(CrabArm, LateJoinerMidTurn) {
    CrabArmRig g;
    // With the ship in sight the tip could throw during the wind-up, which empties it, and the
    // checks for cargo type 1 further down would fail.
    g.setShipSeenByTips(false);
    auto* arm = g.makeThrowingArm<CrabTentacle5LaunchA>(2, Vector(-75.0f, -50.0f), PI);
    g.rig.step(2);
    g.rig.onServer([&] { CrabTentacle5LaunchLaunchRPC::send(arm, 0.5f, 0.0, 3, 1); });
    // Into the wind-up, half-way through the tip's turn.
    for (int frame = 0; frame < 400 && arm->state != CrabTentacle5Launch::STATE_WIND_UP; ++frame) g.rig.step(1);
    ASSERT_EQ(arm->state, CrabTentacle5Launch::STATE_WIND_UP);
    g.rig.step(50);
    const auto links = CrabArmRig::links(arm);
    // Guards the premise of the test: at swing speed 0.5 the tip's turn takes 2 s, and 50 frames
    // must land well inside it, or the joiner would be handed a finished joint.
    ASSERT_GT(links.back()->jointAngle.progress, 0.2f);
    ASSERT_LT(links.back()->jointAngle.progress, 0.8f);
    g.setShipSeenByTips(true);
    GameClient* late = g.rig.joinLateClient();
    ASSERT_NE(late, nullptr);
    auto* joined = GameRig::twin<CrabTentacle5LaunchA>(late, arm->objectUID);
    ASSERT_NE(joined, nullptr);
    EXPECT_EQ(joined->state, arm->state);
    EXPECT_EQ(joined->swingSpeed, 0.5f);
    EXPECT_EQ(joined->launchesLeft, arm->launchesLeft);
    EXPECT_EQ(joined->cargoToLoad, 1);
    const auto joinedLinks = CrabArmRig::links(joined);
    ASSERT_EQ(joinedLinks.size(), links.size());
    for (size_t i = 0; i < links.size(); ++i) {
        SCOPED_TRACE(i);
        CrabSegment5* a = links[i];
        CrabSegment5* b = joinedLinks[i];
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->bMirrored, true);
        EXPECT_EQ(b->chainScale, a->chainScale);
        // Between 2 and 4, half floats lie 1/512 or about 0.00195 apart, so 2e-3 allows for one
        // such step.
        EXPECT_NEAR(b->pendingAngle, a->pendingAngle, 2e-3f);
        EXPECT_NEAR(b->pendingAngleDelay, a->pendingAngleDelay, 2e-3);
        EXPECT_NEAR(b->jointAngle.from, a->jointAngle.from, 2e-3f);
        EXPECT_NEAR(b->jointAngle.to, a->jointAngle.to, 2e-3f);
        EXPECT_NEAR(b->jointAngle.progress, a->jointAngle.progress, 2e-3f);
        EXPECT_NEAR(b->jointAngle.speed, a->jointAngle.speed, 2e-3f);
        EXPECT_EQ(b->pSkin, a->pSkin);
    }
    auto* tip = static_cast<CrabSegment5Launch*>(links.back());
    auto* joinedTip = static_cast<CrabSegment5Launch*>(joinedLinks.back());
    EXPECT_EQ(joinedTip->cargoType, 1);
    EXPECT_EQ(joinedTip->cargo.pSkin, findGameResource<Skin>(L"energyBallLaunch:0"));
    ASSERT_NE(tip->targetPlayer.get(), nullptr);
    ASSERT_NE(joinedTip->targetPlayer.get(), nullptr);
    // Each peer has its own player object, so the two are matched by UID and not by pointer.
    EXPECT_EQ(joinedTip->targetPlayer.get()->objectUID, tip->targetPlayer.get()->objectUID);
    EXPECT_FLOAT_EQ(joinedTip->cargo.scale.x, tip->cargo.scale.x);
    // A few frames on, the joints agree to half precision.
    g.rig.step(5);
    // The value is worked out from the start, target and progress, each of which may be off by
    // rounding, so it gets twice their tolerance.
    for (size_t i = 0; i < links.size(); ++i)
        EXPECT_NEAR(joinedLinks[i]->jointAngle.value, links[i]->jointAngle.value, 4e-3f) << i;
    EXPECT_TRUE(GameRig::sameTrees(*g.rig.server, *late, false));
}
