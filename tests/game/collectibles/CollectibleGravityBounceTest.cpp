// Falling pick-ups: gravity against the scroll direction, the server's wall
// rules and their corrections, removal of the non-bouncing kinds.
#include "game/collectibles/CollectibleGravityBounce.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>

#include "PickupRig.h"
#include "engine/core/Oqa.h"
#include "engine/core/rpc/RPCRecord.h"
#include "engine/gfx/Context.h"
#include "game/collectibles/CollectibleGravityBounceRPCs.h"
#include "game/controller/PlanetData.h"
#include "game/scenery/ContextBackground.h"
#include "support/ExpectVector.h"

namespace {

// Counts the corrections it receives.
class ProbeFall : public CollectibleGravityBounce {
    OQA_DECLARE_CLASS();

public:
    // Each peer's probe has its own count, so a test can tell what the client received from what
    // the server did.
    int corrections = 0;
    // The call must go on to the base class, or the probe would count corrections without
    // following them and drift away from the server.
    void local_setPositionAndVelocity(Vector p, Vector v) override {
        ++corrections;
        CollectibleGravityBounce::local_setPositionAndVelocity(p, v);
    }
};
OQA_IMPLEMENT_CLASS_ID(ProbeFall, 0x5eed4711, OQA_PARENT(CollectibleGravityBounce), OQA_LINK_FACTORY(ProbeFall))

// A falling probe on the server, outside every layer (the test ticks it).
ProbeFall* makeLoose(PickupRig& p, bool bBounce) {
    // The pointer is filled inside the lambda, which runs on the server, and bBounce is set there
    // after construct, so construct cannot overwrite the choice.
    ProbeFall* fall = nullptr;
    p.rig.onServer([&] {
        fall = createInOrder(new ProbeFall(), nullptr, [](ProbeFall* f) { f->construct(Vector(0, 0)); });
        fall->bBounce = bBounce;
    });
    return fall;
}

}  // namespace

// Gravity pulls against the scroll: scrolling up at a quarter turn makes things fall down, and
// scrolling at angle 0, to the right, makes them fall to the left.
TEST(CollectibleGravityBounce, GravityFollowsTheScrollAngle) {
    struct Case {
        float scroll;
        CollectibleGravityBounce::Orientation floor;
        float dvx, dvy;
    };
    // One tick of 0.5 s from rest: 256 * 0.5 along gravity.
    const Case cases[] = {
        {1.5707964f, CollectibleGravityBounce::DOWN, 0.0f, -128.0f},
        {0.0f, CollectibleGravityBounce::LEFT, -128.0f, 0.0f},
        {3.1415927f, CollectibleGravityBounce::RIGHT, 128.0f, 0.0f},
        {4.712389f, CollectibleGravityBounce::UP, 0.0f, 128.0f},
    };
    PickupRig p;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scroll);
        const float g = CollectibleGravityBounce::gravityAngle(c.scroll);
        EXPECT_EQ(CollectibleGravityBounce::orientationOf(g), c.floor);
        // A new probe for each case starts at the origin at rest, so its velocity after one tick
        // is just what gravity added.
        ProbeFall* fall = makeLoose(p, true);
        p.gc->getScrollDirection().setValue(c.scroll);
        p.rig.onServer([&] { fall->tick(0.0, 0.5); });
        EXPECT_NEAR(fall->velocity.x, c.dvx, 0.01f);
        EXPECT_NEAR(fall->velocity.y, c.dvy, 0.01f);
        // The new velocity moves it: half a second at that speed.
        EXPECT_NEAR(fall->position.x, c.dvx * 0.5f, 0.01f);
        // From rest, the old velocity would leave the probe at 0. Taking the new one first gives
        // -128 * 0.5 = -64 for the downward case, so the order of the two steps in the tick shows
        // here.
        EXPECT_NEAR(fall->position.y, c.dvy * 0.5f, 0.01f);
    }
    // Underwater the pull is halved: 128 per second squared.
    ProbeFall* fall = makeLoose(p, true);
    // The loop left the scroll at its last case, where things fall upward, so it is turned back
    // before the underwater tick. Half of 256 over 0.5 s gives -64.
    p.gc->getScrollDirection().setValue(1.5707964f);
    p.gc->getBackground()->sceneryKind = PlanetData::SCENERY_WATER;
    p.rig.onServer([&] { fall->tick(0.0, 0.5); });
    EXPECT_NEAR(fall->velocity.y, -64.0f, 0.01f);
}

TEST(CollectibleGravityBounce, WallsFloorAndOpenEdge) {
    // The play field is (-400, 240, 400, -240), its ground line at -215.
    struct Case {
        const char* name;
        float scroll;
        Vector position, velocity;
        Vector after;
        bool bGone;
        // Counted on the client's twin, so it tells how many corrections arrived there.
        int corrections;
    };
    // The floor turns and halves the speed along gravity and halves the speed across it: (40,
    // -200) becomes (20, 100). A rebound of 100 goes on, one of 45 ends the fall. In the corner,
    // (-60, -300) is turned by the side and halved by the floor to (30, 150), and both changes
    // travel in a single correction.
    const Case cases[] = {
        {"left side reflects", 1.5707964f, {-410, 0}, {-100, 30}, {100, 30}, false, 1},
        {"right side reflects", 1.5707964f, {410, 0}, {100, -30}, {-100, -30}, false, 1},
        {"floor: -0.5 across, the rest halved", 1.5707964f, {0, -220}, {40, -200}, {20, 100}, false, 1},
        {"floor leaves 45: at rest, no correction", 1.5707964f, {0, -220}, {40, -90}, {20, 45}, true, 0},
        {"above the ground line: no floor yet", 1.5707964f, {0, -210}, {0, -200}, {0, -200}, false, 0},
        {"open top: falls back by itself", 1.5707964f, {0, 250}, {10, 80}, {10, 80}, false, 0},
        {"outside but coming back", 1.5707964f, {-410, 0}, {100, 0}, {100, 0}, false, 0},
        {"scroll 0: the left wall is the floor", 0.0f, {-410, 0}, {-200, 40}, {100, 20}, false, 1},
        {"scroll 0: the ground line is a side", 0.0f, {0, -220}, {30, -100}, {30, 100}, false, 1},
        {"scroll 0: the right wall is open", 0.0f, {410, 0}, {100, 0}, {100, 0}, false, 0},
        {"two walls in one frame: one correction", 1.5707964f, {-410, -220}, {-60, -300}, {30, 150}, false, 1},
    };
    PickupRig p;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The scroll decides which edge is the floor, which are sides and which is open, so it has
        // to be set before the tick under test.
        p.gc->getScrollDirection().setValue(c.scroll);
        ProbeFall* fall = makeLoose(p, true);
        // The frame brings the probe to the client. It does not move the server's probe, which is
        // outside every layer and moves only when ticked by hand.
        p.rig.step(1);
        ProbeFall* twin = p.rig.twinOnClient(fall);
        ASSERT_NE(twin, nullptr);
        // The cases rest on these edges: x = -410 is 10 past the left one, and y = -220 is 5 below
        // the ground line yet still above the lower edge at -240. With another view they would
        // test something else.
        ASSERT_EQ(p.gc->getView().getVisibleRect()[0], -400.0f);
        ASSERT_EQ(p.gc->getView().getVisibleRect()[1], 240.0f);
        ASSERT_EQ(p.gc->getView().getVisibleRect()[2], 400.0f);
        ASSERT_EQ(p.gc->getGroundLevel(), -215.0f);
        p.rig.onServer([&] {
            // Written straight into the server's object, so the client learns of this place only
            // through a correction; that is why the twin's position is compared below.
            fall->position = c.position;
            fall->velocity = c.velocity;
            // No time passes: the rules see the given values.
            fall->tick(0.0, 0.0);
        });
        expectNear(fall->velocity, c.after, 0.001f);
        EXPECT_EQ(fall->bDestroyRequested, c.bGone);
        p.rig.step(1);
        EXPECT_EQ(twin->corrections, c.corrections);
        // Without a correction the twin was never told of the placed state, so there is nothing to
        // compare.
        if (c.corrections) {
            expectNear(twin->velocity, c.after, 0.001f);
            expectNear(twin->position, c.position, 0.5f);
        }
    }
}

TEST(CollectibleGravityBounce, NonBouncingLeaveOnlyOutOfSight) {
    PickupRig p;
    const LogicalScreenView view;
    struct Case {
        const char* name;
        Vector position, velocity;
        bool bGone;
    };
    // Anything outside is removed unless it is coming back, and standing still does not count as
    // coming back. The open top is the exception: a probe moving away there is kept, since gravity
    // returns it. No scroll is set, so the cases rely on the rig starting with gravity downward.
    const Case cases[] = {
        {"visible: kept however it moves", {0, 0}, {0, -300}, false},
        {"below the floor edge, falling", {0, -2000}, {0, -10}, true},
        {"past the left side, moving away", {-2000, 0}, {-10, 0}, true},
        {"past the right side, moving away", {2000, 0}, {0, 0}, true},
        {"past the right side, coming back", {2000, 0}, {-10, 0}, false},
        {"over the open top: falls back", {0, 2000}, {0, 100}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProbeFall* fall = makeLoose(p, false);
        p.tickPlaced(fall, c.position, c.velocity);
        EXPECT_EQ(fall->bDestroyRequested, c.bGone);
        // Never bounced.
        expectNear(fall->velocity, c.velocity, 0.0f);
    }
}

TEST(CollectibleGravityBounce, PeersFallAlikeAndFollowCorrections) {
    PickupRig p;
    ProbeFall* fall = p.makeDuringFrame<ProbeFall>([](ProbeFall* f) { f->construct(Vector(150.5f, -20.25f)); });
    ProbeFall* twin = p.rig.twinOnClient(fall);
    ASSERT_NE(twin, nullptr);
    // The client runs a frame ahead: its state of each frame is the
    // server's of the next, bit for bit, through the bounces' corrections.
    struct State {
        // Bits rather than floats, since a float comparison takes 0 and -0 as equal and would hide
        // that difference between the peers.
        uint32_t bits[4];
        bool operator==(const State&) const = default;
    };
    auto stateOf = [](const ProbeFall* f) {
        return State{{std::bit_cast<uint32_t>(f->position.x), std::bit_cast<uint32_t>(f->position.y),
                      std::bit_cast<uint32_t>(f->velocity.x), std::bit_cast<uint32_t>(f->velocity.y)}};
    };
    // The probe is deleted during the loop, so both pointers are looked up again by this number
    // after each frame instead of being kept.
    const int32_t uid = fall->objectUID;
    State ahead = stateOf(twin);
    int frames = 0, corrections = 0;
    for (; frames < 2000; ++frames) {
        // Read before the frame runs; a higher count afterwards marks a frame in which the server
        // bounced.
        const int before = fall->corrections;
        p.rig.step(1);
        // Gone on both peers once it came to rest.
        fall = GameRig::twin<ProbeFall>(p.rig.server, uid);
        twin = GameRig::twin<ProbeFall>(p.rig.client, uid);
        if (!fall || !twin) break;
        corrections = twin->corrections;
        // In a bounce frame the server turned; the client turns as the
        // correction arrives and is the frame ahead again after it.
        if (fall->corrections == before) {
            ASSERT_EQ(stateOf(fall), ahead) << frames;
        }
        // Taken after the comparison, as it is the server's state of the next frame; taken before,
        // it would set two states a frame apart against each other.
        ahead = stateOf(twin);
    }
    EXPECT_EQ(fall, nullptr);
    // At least two bounces must have been followed, or the loop would have shown only a free fall.
    EXPECT_GT(corrections, 1);
    EXPECT_LT(frames, 2000);
    // The loop ends as soon as one peer has lost the probe; these frames let the removal reach the
    // other.
    p.rig.step(2);
    EXPECT_EQ(PickupRig::countPickups(p.rig.client), 0);
    EXPECT_TRUE(p.rig.inLockStep(false));
}
