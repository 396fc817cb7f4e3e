/*
 * Checks a path of cubic segments that is built knot by knot, then evaluated by distance or by
 * fraction in three styles, edited, and sent through a packet. Two helpers build shapes 100 units
 * long, so expected points can be worked out by hand. The tests read and overwrite the path's
 * fields directly, which lets them set up states the methods would not produce. The state tests
 * write into a packet, rewind it and read it into a second path, in that order. Each test creates
 * its LoggedEngine before the path.
 */
#include "game/paths/BezierPath.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/io/Packet.h"
#include "engine/gfx/MathConstants.h"
#include "support/ExpectFatal.h"
#include "support/LoggedEngine.h"

namespace {

// (0,0) -> (100,0) with zero tangents: the curve is its chord, 100 long.
void addStraight(BezierPath& path) {
    path.addKnot({0, 0}, {0, 0});
    path.addKnot({100, 0}, {0, 0});
}

// A square of side 25 closed into a loop of length 100.
void addSquareLoop(BezierPath& path) {
    path.addKnot({0, 0}, {0, 0});
    path.addKnot({25, 0}, {0, 0});
    path.addKnot({25, 25}, {0, 0});
    path.addKnot({0, 25}, {0, 0});
    // Four knots make only three sides, 75 long. Closing adds the fourth segment from (0, 25) back
    // to (0, 0), which brings the length to 100.
    path.closeLoop();
}

}  // namespace

TEST(BezierPath, FirstKnotOnlyWaitsForTheSecond) {
    LoggedEngine logged;
    BezierPath path;
    path.addKnot({10, 20}, {1, 0});
    EXPECT_EQ(path.getSegmentCount(), 0);
    EXPECT_TRUE(path.bFirstKnotPending);
    EXPECT_EQ(path.totalLength, 0.0f);
    path.addKnot({50, 20}, {0, 0});
    ASSERT_EQ(path.getSegmentCount(), 1);
    EXPECT_FALSE(path.bFirstKnotPending);
    // The waiting knot must reach the segment whole, with its tangent as well as its vertex.
    EXPECT_EQ(path.segments.first()->startKnot.vertex, Vector(10, 20));
    EXPECT_EQ(path.segments.first()->startKnot.tangent, Vector(1, 0));
    EXPECT_NEAR(path.totalLength, 40.0f, 1e-3f);
}

TEST(BezierPath, EvaluatingWithoutSegmentIsFatal) {
    LoggedEngine logged;
    BezierPath path;
    path.addKnot({10, 20}, {0, 0});
    // A single waiting knot is not a segment, so there is nothing to evaluate and each evaluator
    // stops instead of answering a made-up point.
    EXPECT_FATAL(path.evaluate(0, nullptr, false, false), regexLiteral("!segments.isEmpty()"));
    EXPECT_FATAL(path.evaluateLinear(0, nullptr, false, false), "evaluateLinear");
    EXPECT_FATAL(path.evaluateMixed(0, nullptr, false, false), "evaluateMixed");
}

TEST(BezierPath, UnknownStyleIsFatal) {
    LoggedEngine logged;
    BezierPath path;
    addStraight(path);
    path.style = 7;
    EXPECT_FATAL(path.evaluateStyle(10, nullptr, false, false), regexLiteral("Should not be here."));
}

TEST(BezierPath, EdgeCases) {
    LoggedEngine logged;
    BezierPath straight;
    addStraight(straight);
    BezierPath loop;
    addSquareLoop(loop);
    // Ends at (100,100) with end tangent (0,50): end heading pi/2.
    BezierPath curved;
    curved.addKnot({0, 0}, {50, 0});
    curved.addKnot({100, 100}, {0, 50});

    struct Case {
        const char* name;
        const BezierPath* path;
        float distance;
        bool bExtendStart, bExtendEnd;
        Vector expected;
        float expectedHeading;
    };
    // Each extend flag acts on its own end only: distance 110 with just the start flag set stays
    // at (100, 0). On the loop the flags make no difference, because the distance wraps first: 130
    // - 100 and -70 + 100 are both 30. That is 5 into the side from (25, 0) to (25, 25), so t is 5
    // / 25 = 0.2 and y is 25 * 0.104 = 2.6.
    const Case cases[] = {
        {"end exactly", &curved, curved.totalLength, false, false, {100, 100}, PI / 2},
        {"end exactly, extended", &curved, curved.totalLength, false, true, {100, 100}, PI / 2},
        {"-10 extended", &straight, -10, true, false, {-10, 0}, 0},
        {"-10 not extended", &straight, -10, false, false, {0, 0}, 0},
        {"past the end extended", &straight, 110, false, true, {110, 0}, 0},
        {"past the end clamped", &straight, 110, true, false, {100, 0}, 0},
        // Third side of the loop at t 0.2: 3t^2 - 2t^3 = 0.104 of the way up.
        {"loop 30", &loop, 30, false, false, {25, 2.6f}, PI / 2},
        {"loop 130", &loop, 130, false, false, {25, 2.6f}, PI / 2},
        {"loop -70", &loop, -70, true, true, {25, 2.6f}, PI / 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No case expects -99, so an evaluation that leaves the heading unwritten fails.
        float heading = -99;
        const Vector p = c.path->evaluate(c.distance, &heading, c.bExtendStart, c.bExtendEnd);
        EXPECT_NEAR(p.x, c.expected.x, 1e-3f);
        EXPECT_NEAR(p.y, c.expected.y, 1e-3f);
        EXPECT_NEAR(heading, c.expectedHeading, 1e-4f);
    }
    EXPECT_NEAR(loop.totalLength, 100.0f, 1e-3f);
    const Vector a = loop.evaluate(30, nullptr, false, false);
    EXPECT_EQ(a, loop.evaluate(130, nullptr, false, false));
    EXPECT_EQ(a, loop.evaluate(-70, nullptr, false, false));
}

TEST(BezierPath, EndHeadingFromTangentOrLastChord) {
    LoggedEngine logged;
    struct Case {
        Vector endTangent;
        float expected;
    };
    // Without an end tangent the heading runs from B(6/7) = (94.4606, 5.2478) to (100, 0).
    const Case cases[] = {{{0, 0}, -0.7583777f}, {{3, -4}, std::atan2(-4.0f, 3.0f)}, {{-1, 0}, PI}};
    // The end heading is the direction of the end tangent when there is one; {-1, 0} gives
    // atan2(0, -1) = pi. A zero tangent has no direction, so the last sampled chord stands in:
    // atan2(0 - 5.2478, 100 - 94.4606) = -0.7584.
    for (const Case& c : cases) {
        BezierSegment segment({{0, 0}, {0, 100}}, {{100, 0}, c.endTangent});
        // Eight headings are held for t = 0, 1/7, up to 1, so index 7 is the end of the segment.
        ASSERT_EQ(segment.angles.size(), 8u);
        EXPECT_NEAR(segment.angles[7], c.expected, 1e-5f);
        // At t = 1 there is no ninth sample to blend with, so the last one has to come back
        // unchanged.
        EXPECT_EQ(segment.interpolateAngle(1.0f), segment.angles[7]);
    }
}

TEST(BezierPath, InterpolateAngleTakesTheShortWayAcrossPi) {
    LoggedEngine logged;
    BezierSegment segment({{0, 0}, {0, 0}}, {{100, 0}, {0, 0}});
    // The samples are overwritten so that neighbours lie on either side of pi. Going from 3 to -3
    // the short way is a turn of 2 * pi - 6 = 0.2832, and half of it added to 3 gives 3.1416. A
    // plain average would give 0, the opposite direction.
    segment.angles = {3.0f, -3.0f, 0, 0, 0, 0, 0, 0};
    // Halfway between the first two samples: pi, not 0.
    EXPECT_NEAR(segment.interpolateAngle(0.5f / 7.0f), 3.1415927f, 1e-4f);
    EXPECT_NEAR(segment.interpolateAngle(0.0f), 3.0f, 1e-6f);
    // Below 0 clamps to the first sample.
    EXPECT_NEAR(segment.interpolateAngle(-1.0f), 3.0f, 1e-6f);
    segment.angles = {-3.0f, 3.0f, 0, 0, 0, 0, 0, 0};
    const float h = segment.interpolateAngle(0.5f / 7.0f);
    // Coming from -3 the halfway heading may be given as -pi or as pi. Adding a full turn and
    // taking the remainder brings both to pi.
    EXPECT_NEAR(std::fmod(h + 2 * PI, 2 * PI), 3.1415927f, 1e-4f);
}

TEST(BezierPath, StylesOnAStraightSegment) {
    LoggedEngine logged;
    BezierPath path;
    addStraight(path);
    struct Case {
        int style;
        float fraction;
        float expectedX;
    };
    // With zero tangents the cubic moves slowly near its ends: at 0.25 it has covered 3 * 0.0625 -
    // 2 * 0.015625 = 0.15625 of the chord, so x is 15.625. The linear and mixed styles take their
    // position from the chord itself, so x is 25. At 0.5 all three meet.
    const Case cases[] = {
        {BezierPath::STYLE_CUBIC, 0.25f, 15.625f}, {BezierPath::STYLE_LINEAR, 0.25f, 25.0f},
        {BezierPath::STYLE_MIXED, 0.25f, 25.0f},   {BezierPath::STYLE_CUBIC, 0.5f, 50.0f},
        {BezierPath::STYLE_LINEAR, 0.5f, 50.0f},   {BezierPath::STYLE_MIXED, 0.5f, 50.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        path.style = c.style;
        float heading = -99;
        const Vector p = path.evaluateStyleFraction(c.fraction, &heading, false, false);
        EXPECT_NEAR(p.x, c.expectedX, 1e-3f);
        EXPECT_NEAR(p.y, 0.0f, 1e-6f);
        EXPECT_NEAR(heading, 0.0f, 1e-6f);
    }
}

TEST(BezierPath, LinearAndMixedExtendAlongChords) {
    LoggedEngine logged;
    // Chord heading 0, curve start tangent straight up.
    BezierPath path;
    // A start tangent is added to its knot and an end tangent subtracted from it to get the
    // control points, so here they are (0, 100) and (100, 100), and the curve arches above a flat
    // chord.
    path.addKnot({0, 0}, {0, 100});
    path.addKnot({100, 0}, {0, -100});
    float heading = -99;
    Vector p = path.evaluateLinear(-10, &heading, true, false);
    EXPECT_NEAR(p.x, -10, 1e-4f);
    EXPECT_NEAR(p.y, 0, 1e-4f);
    EXPECT_NEAR(heading, 0, 1e-6f);
    // The curve's start heading is the chord to B(1/128): atan2(2.3254, 0.0182).
    p = path.evaluateMixed(-10, &heading, true, false);
    EXPECT_NEAR(p.x, -10, 1e-4f);
    EXPECT_NEAR(heading, 1.5629635f, 1e-5f);
    // The cubic style runs backwards along its own start heading instead of the chord: -10 * (cos
    // 1.56296, sin 1.56296) = (-0.0783, -9.9997).
    p = path.evaluate(-10, &heading, true, false);
    EXPECT_NEAR(p.x, -0.0783276f, 1e-5f);
    EXPECT_NEAR(p.y, -9.9996932f, 1e-4f);
}

TEST(BezierPath, KnotsAndLoops) {
    LoggedEngine logged;
    BezierPath path;
    addSquareLoop(path);
    EXPECT_TRUE(path.bLooping);
    EXPECT_EQ(path.getSegmentCount(), 4);
    Vector v, t;
    path.getKnot(2, &v, &t);
    EXPECT_EQ(v, Vector(25, 25));
    // An index past the end still answers a knot. v held (25, 25) before this call, so (0, 0)
    // shows that it was written.
    path.getKnot(99, &v, nullptr);
    EXPECT_EQ(v, Vector(0, 0));
    // Both outputs are optional.
    path.getKnot(1, nullptr, nullptr);

    // Moving knot 1 changes both segments that share it and the total.
    path.setKnot(1, {50, 0}, {0, 0});
    // A shared knot is stored twice, as the end of one segment and the start of the next. Both
    // copies must change together or the path tears apart at that knot.
    EXPECT_EQ(path.segments.first()->endKnot.vertex, Vector(50, 0));
    EXPECT_EQ(BezierSegmentList::following(path.segments.first())->startKnot.vertex, Vector(50, 0));
    EXPECT_NEAR(path.totalLength, 50 + std::hypot(25.0f, 25.0f) + 25 + 25, 1e-3f);
    // Knot 0 of a loop moves the start, not the closing knot.
    path.setKnot(0, {0, -10}, {0, 0});
    EXPECT_EQ(path.segments.last()->endKnot.vertex, Vector(0, 0));

    path.clear();
    EXPECT_FALSE(path.bLooping);
    EXPECT_EQ(path.getSegmentCount(), 0);
    EXPECT_EQ(path.totalLength, 0.0f);
}

TEST(BezierPath, CloseLoopWithoutSegmentIsLogged) {
    LoggedEngine logged;
    BezierPath path;
    // Closing is refused both with no knot at all and with one waiting knot, and a refusal must
    // leave the looping flag unset.
    path.closeLoop();
    path.addKnot({1, 2}, {0, 0});
    path.closeLoop();
    EXPECT_EQ(path.getSegmentCount(), 0);
    EXPECT_FALSE(path.bLooping);
    EXPECT_TRUE(logged.logContains("closeLoop(): a path without a segment cannot be closed."));
}

TEST(BezierPath, StateRoundTrip) {
    LoggedEngine logged;
    BezierPath sent;
    // The z values 5 and 7 are there to be lost: only x and y travel, and the reader gets z = 0.
    // The x and y values are small whole numbers that a half float holds exactly, so the
    // comparisons below need no tolerance.
    sent.addKnot({10, 20, 5}, {30, 0, 7});
    sent.addKnot({110, 20, 5}, {0, 40, 7});
    sent.addKnot({110, 120, 5}, {0, 0, 0});
    sent.bLooping = true;
    // Not the sum of the lengths: the reader keeps what was sent.
    sent.totalLength = 123.0f;
    Packet packet(PACKET_NETWORK);
    // The same method writes and reads; the packet's direction decides which, and rewindToRead
    // switches it.
    sent.netSerializeState(packet);
    EXPECT_EQ(sent.totalLength, 123.0f);
    packet.rewindToRead();
    BezierPath got;
    got.netSerializeState(packet);
    ASSERT_FALSE(packet.hasError());
    EXPECT_TRUE(got.bLooping);
    EXPECT_EQ(got.totalLength, 123.0f);
    ASSERT_EQ(got.getSegmentCount(), 2);
    // Two segments have three knots, so the last index equals the segment count.
    for (int i = 0; i <= 2; ++i) {
        Vector v, t, sv, st;
        got.getKnot(i, &v, &t);
        sent.getKnot(i, &sv, &st);
        EXPECT_EQ(v, Vector(sv.x, sv.y, 0));
        EXPECT_EQ(t, Vector(st.x, st.y, 0));
    }
}

TEST(BezierPath, OneKnotArrivesEmpty) {
    LoggedEngine logged;
    BezierPath sent;
    sent.addKnot({10, 20}, {0, 0});
    Packet packet(PACKET_NETWORK);
    // Only whole segments travel. The waiting knot stays behind, and the reader must not believe
    // it holds one.
    sent.netSerializeState(packet);
    packet.rewindToRead();
    BezierPath got;
    got.netSerializeState(packet);
    EXPECT_FALSE(packet.hasError());
    EXPECT_EQ(got.getSegmentCount(), 0);
    EXPECT_FALSE(got.bFirstKnotPending);
}

TEST(BezierPath, HostileStatesAreMalformed) {
    LoggedEngine logged;
    struct Case {
        const char* name;
        int32_t count;
        int knotsWritten;
    };
    // The cap is 1,024 segments, so 1,025 is the smallest count refused for its size. The last
    // case has a permitted count, but five segments need six knots and only three are written, so
    // the data runs out during reading.
    const Case cases[] = {
        {"100,000 segments", 100000, 3},
        {"negative count", -1, 0},
        {"one over the cap", 1025, 0},
        {"cut short", 5, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Packet packet(PACKET_NETWORK);
        bool bLooping = true;
        float length = 100;
        int32_t n = c.count;
        // The state is written by hand in the order the reader takes it: looping flag, length,
        // segment count, then a vertex and a tangent for each knot.
        packet.doBool(&bLooping);
        packet.doHalf(&length);
        packet.doInt(&n);
        for (int i = 0; i < c.knotsWritten; ++i) {
            Vector v{float(i), 0, 0};
            packet.doHalfVector2(&v.x);
            packet.doHalfVector2(&v.x);
        }
        packet.rewindToRead();
        BezierPath got;
        got.netSerializeState(packet);
        EXPECT_TRUE(packet.hasError());
        // Knots that were read before the error must not remain as a partial path.
        EXPECT_EQ(got.getSegmentCount(), 0);
    }
}

TEST(BezierPath, FullCapIsAccepted) {
    LoggedEngine logged;
    BezierPath sent;
    // 1,024 segments need 1,025 knots, since the first one only waits; hence the <= in the loop.
    for (int i = 0; i <= BezierPath::maxPeerSegments; ++i) sent.addKnot({float(i % 64), float(i / 64)}, {0, 0});
    ASSERT_EQ(sent.getSegmentCount(), 1024);
    Packet packet(PACKET_NETWORK);
    sent.netSerializeState(packet);
    packet.rewindToRead();
    BezierPath got;
    got.netSerializeState(packet);
    EXPECT_FALSE(packet.hasError());
    EXPECT_EQ(got.getSegmentCount(), 1024);
}

TEST(BezierPath, HostileLoopLengthStaysOnTheCurve) {
    LoggedEngine logged;
    BezierPath path;
    addStraight(path);
    path.bLooping = true;
    // A peer's state may carry any total length.
    for (float total : {-50.0f, 0.0f}) {
        path.totalLength = total;
        // Distances on a loop wrap by the total length, and neither zero nor a negative length is
        // a usable lap. The answer must still lie between the two knots. A NaN would fail both
        // comparisons too.
        for (float d : {-30.0f, 0.0f, 30.0f, 1e9f}) {
            const Vector p = path.evaluate(d, nullptr, false, false);
            EXPECT_GE(p.x, 0.0f);
            EXPECT_LE(p.x, 100.0f);
        }
    }
}
