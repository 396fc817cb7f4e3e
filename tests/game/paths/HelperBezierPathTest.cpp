/*
 * Checks a path object that exists on server and client and adds a running phase to the fraction
 * it is asked for. The first tests drive a single object through its local_ methods and tick. The
 * networked ones spawn it on the server, send calls in the server's role, deliver them and look up
 * the client's copy by object id. A client that joins late gets the path from the object's state
 * instead of from those calls. The last tests send values out of range and expect the client to
 * refuse them.
 */
#include "game/paths/HelperBezierPath.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/gfx/MathConstants.h"
#include "engine/net/NetRole.h"
#include "game/paths/HelperBezierPathRPCs.h"
#include "support/LoggedEngine.h"
#include "support/RolePair.h"

namespace {

// (0,0) -> (100,0) with zero tangents.
void addStraightToHelper(HelperBezierPath& helper) {
    helper.local_addKnot(nullptr, {0, 0}, {0, 0});
    helper.local_addKnot(nullptr, {100, 0}, {0, 0});
}

// Time starts again from 0 in each call, and the step is constant, so the phase moves by ticks *
// step * rate before clamping or wrapping.
void tickFor(HelperBezierPath& helper, int ticks, double step) {
    for (int i = 0; i < ticks; ++i) helper.tick(i * step, step);
}

// A helper path made on the server as the wave scripts do, in the server's tree.
HelperBezierPath* spawnOnServer(RolePair& pair, int32_t style = BezierPath::STYLE_CUBIC) {
    HelperBezierPath* helper = new HelperBezierPath();
    RolePair::as(pair.server, [&] {
        // Registration comes first: the object is addressed by its id from here on, and clientTwin
        // searches by the same id.
        pair.server->registerObject(helper, 0);
        // The rate 0.25 and the heading offset 0.5 are exact in binary, so tests can compare the
        // client's values without a tolerance.
        HelperBezierPathConstructRPC::send(helper, style, 0.25f, 0.5f);
        helper->netPostReplicateAll();
        helper->netPostReplicateLateAll();
        pair.server->root->addChild(helper);
    });
    return helper;
}

// Null when the client has no object under that id or when it is of another type, so callers check
// before use.
HelperBezierPath* clientTwin(RolePair& pair, const HelperBezierPath* helper) {
    return dynamic_cast<HelperBezierPath*>(pair.client->lookupObject(helper->objectUID));
}

}  // namespace

TEST(HelperBezierPath, PhaseRunsClampedOrWrapped) {
    LoggedEngine logged;
    struct Case {
        const char* name;
        bool bLooping;
        float start, rate;
        int ticks;
        float expected;
    };
    // The rate is in phase per second. An open path stops at the end it reaches: 0.5 - 80 * 0.1 *
    // 0.1 would be -0.3 and is held at 0. A looping one wraps: 0.05 - 6 * 0.01 = -0.01 becomes
    // 0.99, and 0.95 + 10 * 0.01 = 1.05 becomes 0.05.
    const Case cases[] = {
        {"reaches 1 after 10 s", false, 0, 0.1f, 100, 1.0f},
        {"stays at 1", false, 0, 0.1f, 150, 1.0f},
        {"stops at 0", false, 0.5f, -0.1f, 80, 0.0f},
        {"negative rate wraps below 1", true, 0.05f, -0.1f, 6, 0.99f},
        {"positive rate wraps past 1", true, 0.95f, 0.1f, 10, 0.05f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HelperBezierPath helper;
        helper.local_construct(0, c.rate, 0);
        helper.local_setLooping(c.bLooping);
        // The starting phase is written directly because local_construct only takes style, rate
        // and heading offset.
        helper.phase = c.start;
        tickFor(helper, c.ticks, 0.1);
        EXPECT_NEAR(helper.phase, c.expected, 1e-4f);
        EXPECT_GE(helper.phase, 0.0f);
        EXPECT_LE(helper.phase, 1.0f);
    }
}

TEST(HelperBezierPath, EvaluatesAtFractionPlusPhase) {
    LoggedEngine logged;
    HelperBezierPath helper;
    helper.local_construct(BezierPath::STYLE_LINEAR, 0, 0);
    helper.netPostReplicate();
    addStraightToHelper(helper);
    struct Case {
        const char* name;
        bool bLooping;
        float phase, fraction, expectedX;
    };
    // In the linear style x is 100 times the resulting fraction. Phase and fraction are added
    // before wrapping or clamping: 0 - 0.25 wraps to 0.75, so x is 75, while 1.0 + 0.3 on the open
    // path is held at 1, so x is 100.
    const Case cases[] = {
        {"loop 0.95 + 0.1 is 0.05", true, 0.95f, 0.1f, 5},
        {"loop below 0", true, 0.0f, -0.25f, 75},
        {"open path clamps past the end", false, 1.0f, 0.3f, 100},
        {"open path clamps before the start", false, 0.0f, -0.3f, 0},
        {"plain", false, 0.25f, 0.25f, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        helper.local_setLooping(c.bLooping);
        helper.phase = c.phase;
        EXPECT_NEAR(helper.evaluateAt(c.fraction, nullptr).x, c.expectedX, 1e-3f);
    }
}

TEST(HelperBezierPath, HeadingOffsetIsAdded) {
    LoggedEngine logged;
    HelperBezierPath helper;
    helper.local_construct(BezierPath::STYLE_CUBIC, 0, PI / 2);
    helper.local_addKnot(nullptr, {0, 0}, {0, 0});
    helper.local_addKnot(nullptr, {0, 100}, {0, 0});
    float heading = 0;
    const Vector p = helper.evaluateAt(0.5f, &heading);
    EXPECT_NEAR(p.y, 50, 1e-3f);
    // The path runs straight up, heading pi / 2, and the offset adds another pi / 2.
    EXPECT_NEAR(heading, PI, 1e-4f);
    // The heading output may be null even when an offset is set.
    helper.evaluateAt(0.5f, nullptr);
}

TEST(HelperBezierPath, CloseLoopAgainstSetLooping) {
    LoggedEngine logged;
    HelperBezierPath closed, wrapped;
    for (HelperBezierPath* helper : {&closed, &wrapped}) {
        helper->local_addKnot(nullptr, {0, 0}, {0, 0});
        helper->local_addKnot(nullptr, {100, 0}, {0, 0});
        helper->local_addKnot(nullptr, {100, 100}, {0, 0});
    }
    // Closing adds a segment back to the first knot and marks both the helper and its path as
    // looping. Setting the flag only makes the helper wrap: the path keeps its two segments, so
    // the fractions 0.001 and 0.999 lie near (0, 0) and (100, 100), about 141 apart.
    closed.local_closeLoop();
    wrapped.local_setLooping(true);
    EXPECT_TRUE(closed.bLooping);
    EXPECT_TRUE(closed.path.bLooping);
    EXPECT_TRUE(wrapped.bLooping);
    EXPECT_FALSE(wrapped.path.bLooping);
    // Near 0 and near 1 the closed loop meets itself; the open one does not.
    const Vector a = closed.evaluateAt(0.001f, nullptr), b = closed.evaluateAt(0.999f, nullptr);
    EXPECT_LT(std::hypot(a.x - b.x, a.y - b.y), 1.0f);
    const Vector c = wrapped.evaluateAt(0.001f, nullptr), d = wrapped.evaluateAt(0.999f, nullptr);
    EXPECT_GT(std::hypot(c.x - d.x, c.y - d.y), 100.0f);
}

TEST(HelperBezierPath, EmptyPathAnswersTheOrigin) {
    LoggedEngine logged;
    HelperBezierPath helper;
    helper.local_addKnot(nullptr, {10, 10}, {0, 0});
    helper.local_closeLoop();
    // The path refuses to close on one waiting knot, and the helper's own flag has to follow that
    // refusal.
    EXPECT_FALSE(helper.bLooping);
    EXPECT_EQ(helper.path.getSegmentCount(), 0);
    float heading = 5;
    // Evaluating a BezierPath without a segment is fatal, so the helper has to answer by itself
    // before asking the path. It also writes the heading, replacing the 5.
    EXPECT_EQ(helper.evaluateAt(0.5f, &heading), Vector(0, 0, 0));
    EXPECT_EQ(heading, 0.0f);
    EXPECT_TRUE(logged.logContains("a path without a segment cannot be closed."));
}

TEST(HelperBezierPath, ServerAndClientHoldTheSamePath) {
    RolePair pair;
    ASSERT_TRUE(pair.join());
    HelperBezierPath* helper = spawnOnServer(pair);
    RolePair::as(pair.server, [&] {
        // 0.3 and 150.7 have no exact binary form. If one side kept a more precise value than the
        // other, the knots compared below without a tolerance would differ.
        HelperBezierPathAddKnotRPC::send(helper, {-100, 0.3f}, {50, 10});
        HelperBezierPathAddKnotRPC::send(helper, {100, 20}, {0, 40});
        HelperBezierPathAddKnotRPC::send(helper, {0, 150.7f}, {-30, 0});
        HelperBezierPathCloseLoopRPC::send(helper);
    });
    ASSERT_TRUE(pair.deliverToClient());
    HelperBezierPath* twin = clientTwin(pair, helper);
    ASSERT_NE(twin, nullptr);
    EXPECT_EQ(twin->phaseRate, 0.25f);
    EXPECT_EQ(twin->headingOffset, 0.5f);
    EXPECT_TRUE(twin->bLooping);
    // Three knots make two segments and closing adds the third, so the knot indices run from 0 to
    // 3.
    ASSERT_EQ(twin->path.getSegmentCount(), 3);
    for (int i = 0; i <= 3; ++i) {
        Vector v, t, v2, t2;
        helper->path.getKnot(i, &v, &t);
        twin->path.getKnot(i, &v2, &t2);
        EXPECT_EQ(v, v2);
        EXPECT_EQ(t, t2);
    }
    // Both sides get the same number of equal steps, so their phases must agree to the last bit,
    // not just nearly.
    for (HelperBezierPath* h : {helper, twin}) tickFor(*h, 37, 1.0 / 60.0);
    EXPECT_EQ(helper->phase, twin->phase);
    float h1 = 0, h2 = 0;
    EXPECT_EQ(helper->evaluateAt(0.3f, &h1), twin->evaluateAt(0.3f, &h2));
    EXPECT_EQ(h1, h2);
}

TEST(HelperBezierPath, LateJoinerGetsTheState) {
    RolePair pair;
    HelperBezierPath* helper = spawnOnServer(pair, BezierPath::STYLE_MIXED);
    RolePair::as(pair.server, [&] {
        HelperBezierPathAddKnotRPC::send(helper, {-100, 0}, {50, 10});
        HelperBezierPathAddKnotRPC::send(helper, {100, 20}, {0, 40});
        HelperBezierPathSetLoopingRPC::send(helper, true);
    });
    // Seven steps of 0.1 s at rate 0.25 bring the phase to 0.175 before anyone joins.
    tickFor(*helper, 7, 0.1);
    // Dropping the queued calls leaves the state sent on joining as the client's only source for
    // the path. Without this the test could pass on replayed calls.
    pair.server->clearOutgoing();
    ASSERT_TRUE(pair.join());
    HelperBezierPath* twin = clientTwin(pair, helper);
    ASSERT_NE(twin, nullptr);
    EXPECT_EQ(twin->style, BezierPath::STYLE_MIXED);
    // The style is held twice, in the helper and in its path, and the path's copy must be set from
    // the state as well.
    EXPECT_EQ(twin->path.style, BezierPath::STYLE_MIXED);
    EXPECT_TRUE(twin->bLooping);
    EXPECT_EQ(twin->phase, helper->phase);
    EXPECT_NEAR(twin->phase, 0.175f, 1e-3f);
    ASSERT_EQ(twin->path.getSegmentCount(), 1);
    // The total length travels as a half float: 208.34 arrives as 208.25.
    EXPECT_NEAR(twin->path.totalLength, helper->path.totalLength, 0.125f);
    const Vector a = helper->evaluateAt(0.1f, nullptr), b = twin->evaluateAt(0.1f, nullptr);
    // The rounded total length shifts where a fraction falls on the curve, so points are compared
    // within 0.1 here.
    EXPECT_NEAR(a.x, b.x, 0.1f);
    EXPECT_NEAR(a.y, b.y, 0.1f);
}

TEST(HelperBezierPath, HostileCallsAreRefused) {
    struct Case {
        const char* name;
        void (*send)(HelperBezierPath* helper);
    };
    const Case cases[] = {
        {"style 7", [](HelperBezierPath* h) { HelperBezierPathConstructRPC::send(h, 7, 0, 0); }},
        {"style -1", [](HelperBezierPath* h) { HelperBezierPathConstructRPC::send(h, -1, 0, 0); }},
        {"a knot past 1,024 segments",
         [](HelperBezierPath* h) {
             // Indices 0 to 1025 are 1,026 knots, which would make 1,025 segments, one more than
             // the cap.
             for (int i = 0; i <= 1025; ++i)
                 HelperBezierPathAddKnotRPC::send(h, {float(i % 50), float(i / 50)}, {0, 0});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RolePair pair;
        ASSERT_TRUE(pair.join());
        HelperBezierPath* helper = spawnOnServer(pair);
        ASSERT_TRUE(pair.deliverToClient());
        // The server's own calls are taken; the client refuses what a peer may not ask.
        RolePair::as(pair.server, [&] { c.send(helper); });
        // Delivery reports the refusal to the caller.
        EXPECT_FALSE(pair.deliverToClient());
        HelperBezierPath* twin = clientTwin(pair, helper);
        // The client may no longer hold the object after a refusal. If it does, the refused value
        // must not have been stored.
        if (twin) {
            EXPECT_GE(twin->style, 0);
            EXPECT_LE(twin->style, 2);
            EXPECT_LE(twin->path.getSegmentCount(), 1024);
        }
    }
}

TEST(HelperBezierPath, HostileStateIsMalformed) {
    RolePair pair;
    HelperBezierPath* helper = spawnOnServer(pair);
    RolePair::as(pair.server, [&] {
        HelperBezierPathAddKnotRPC::send(helper, {0, 0}, {0, 0});
        HelperBezierPathAddKnotRPC::send(helper, {10, 0}, {0, 0});
    });
    // Writing the field directly avoids the construct call. With the queue cleared, the bad style
    // can reach the client only inside the joining state, so it is the state reader that must
    // reject it.
    helper->style = 7;
    pair.server->clearOutgoing();
    EXPECT_FALSE(pair.join());
}
