// The interpolated value, vector and angle: the eighteen curves, ticking,
// clamping, angle wrapping, packets and the fatal paths.
#include "fx/InterpolatedValue.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/io/Packet.h"
#include "fx/InterpolatedAngle.h"
#include "fx/InterpolatedVector.h"
#include "support/ExpectFatal.h"
#include "support/LoggedEngine.h"

namespace {

constexpr double TWO_PI_D = 6.283185307179586;

// Distance of two angles on the circle.
double angleGap(double a, double b) {
    double d = std::fmod(std::fabs(a - b), TWO_PI_D);
    // The remainder lies in [0, 2pi), and the way round the other side may be shorter: 6.27 and
    // 0.01 differ by 6.26, but are only 0.023 apart.
    return std::min(d, TWO_PI_D - d);
}

// Each curve from 10 to 20 at t = 0.25 and 0.75, and the angle from 6.0 to
// 0.2 rad (across 2pi) at the same points.
struct CurveCase {
    int curve;
    // Results at progress 0.25 and 0.75 for the move from 10 to 20.
    float at25, at75;
    float angle25, angle75;
};
// The short way from 6.0 to 0.2 is +0.4832. Linear (curve 1) gives 6.0 + 0.1208 = 6.1208 at 0.25,
// and 6.3624 at 0.75, which wraps to 0.0792. At 0.25, curves 10 to 13 lead the linear value by 1
// to 4 times 1 / 8pi of the span, about 0.0398 each, and curves 14 to 17 trail it by the same
// amounts.
const CurveCase CURVES[] = {
    {0, 10.00000f, 10.00000f, 6.00000f, 6.00000f},  {1, 12.50000f, 17.50000f, 6.12080f, 0.07920f},
    {2, 10.62500f, 15.62500f, 6.03020f, 6.27179f},  {3, 14.37500f, 19.37500f, 6.21139f, 0.16980f},
    {4, 13.82683f, 19.23880f, 6.18491f, 0.16322f},  {5, 10.76120f, 16.17317f, 6.03678f, 0.01509f},
    {6, 11.46447f, 18.53553f, 6.07076f, 0.12924f},  {7, 17.07107f, 17.07107f, 0.05848f, 0.05848f},
    {8, 15.00000f, 15.00000f, 6.24159f, 6.24159f},  {9, 17.50000f, 17.50000f, 0.07920f, 0.07920f},
    {10, 12.89789f, 17.10211f, 6.14002f, 0.05998f}, {11, 13.29577f, 16.70423f, 6.15925f, 0.04075f},
    {12, 13.69366f, 16.30634f, 6.17847f, 0.02153f}, {13, 14.09155f, 15.90845f, 6.19770f, 0.00230f},
    {14, 12.10211f, 17.89789f, 6.10157f, 0.09843f}, {15, 11.70423f, 18.29577f, 6.08235f, 0.11765f},
    {16, 11.30634f, 18.69366f, 6.06312f, 0.13688f}, {17, 10.90845f, 19.09155f, 6.04389f, 0.15611f},
};

}  // namespace

TEST(InterpolatedValue, EveryCurveThroughValueVectorAndAngle) {
    LoggedEngine engine;
    for (const CurveCase& c : CURVES) {
        SCOPED_TRACE(testing::Message() << "curve " << c.curve);
        EXPECT_NEAR(InterpolatedValue::interpolate(c.curve, 10, 20, 0.25f), c.at25, 1e-4);

        // The value, ticked at 0.25 per second for 1 s and then 2 s more.
        InterpolatedValue value(c.curve, false, false, 0.25f);
        value.setValue(10);
        // The start goes in before the target, because the move begins at the value held when the
        // target is set.
        value.setTarget(20);
        // Progress is speed times time: 4 x 0.25 s x 0.25 = 0.25. The later 2 s add 0.5 and bring
        // it to 0.75.
        for (int i = 0; i < 4; ++i) value.tick(0, 0.25);
        EXPECT_NEAR(value.value, c.at25, 1e-4);
        value.tick(0, 2.0);
        EXPECT_NEAR(value.value, c.at75, 1e-4);

        // The vector: the same curve in every component.
        InterpolatedVector vector(c.curve, false, 0.25f);
        vector.setValue(Vector(10, 10, 10));
        vector.setTarget(Vector(20, 20, 20));
        // One tick of 1 s must land where the value's four ticks did, so the result depends on the
        // total time and not on the frame length.
        vector.tick(0, 1.0);
        EXPECT_NEAR(vector.value.x, c.at25, 1e-4);
        EXPECT_NEAR(vector.value.y, c.at25, 1e-4);
        EXPECT_NEAR(vector.value.z, c.at25, 1e-4);
        vector.tick(0, 2.0);
        EXPECT_NEAR(vector.value.z, c.at75, 1e-4);

        // The angle takes the shorter way across 2pi (0).
        InterpolatedAngle angle(c.curve, false);
        angle.setRange(true, 6.0f, 0.2f);
        // Compared on the circle, since some results lie close to the seam: curve 2 at 0.75 gives
        // 6.27179 and curve 13 gives 0.0023, where a rounding error could show up as a whole turn.
        EXPECT_LT(angleGap(angle.getValue(0.25f), c.angle25), 1e-4) << angle.getValue(0.25f);
        EXPECT_LT(angleGap(angle.getValue(0.75f), c.angle75), 1e-4) << angle.getValue(0.75f);
        EXPECT_GE(angle.getValue(0.75f), 0.0f);
        // The result is wrapped into [0, 2pi); 6.2831855f is the float nearest to 2pi.
        EXPECT_LT(angle.getValue(0.75f), 6.2831855f);
    }
}

TEST(InterpolatedValue, LinearRunsOnUnlessClamped) {
    LoggedEngine engine;
    struct Case {
        bool bClamp;
        float after1, after2, after3, progress3;
    };
    // At speed 0.5 the progress after 3 s is 1.5, so the free value overshoots to 15 while the
    // clamped one stops at 10.
    const Case cases[] = {{false, 5, 10, 15, 1.5f}, {true, 5, 10, 10, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bClamp ? "clamped" : "free");
        InterpolatedValue v(1, c.bClamp, false, 0.5f);
        v.setValue(0);
        v.setTarget(10);
        const float expected[3] = {c.after1, c.after2, c.after3};
        for (int second = 0; second < 3; ++second) {
            for (int i = 0; i < 10; ++i) v.tick(0, 0.1);
            EXPECT_NEAR(v.value, expected[second], 1e-4) << "after " << second + 1 << " s";
        }
        // Here clamping limits the stored progress too. InterpolatedVector differs: its progress
        // runs on past 1.
        EXPECT_NEAR(v.progress, c.progress3, 1e-5);
    }
}

TEST(InterpolatedValue, TargetSpeedReplacesOnlyWhenPositive) {
    LoggedEngine engine;
    InterpolatedValue v(1, false, false, 0.5f);
    // A speed of 0 means "keep the present one", so a caller can retarget without knowing it.
    v.setTarget(1, 0);
    EXPECT_EQ(v.speed, 0.5f);
    v.setTarget(1, 2);
    EXPECT_EQ(v.speed, 2.0f);
}

TEST(InterpolatedValue, AngleTakesTheShorterWayAndStoresTheWrappedTarget) {
    LoggedEngine engine;
    InterpolatedValue v(1, true, true, 1.0f);
    v.setValue(6.0f);
    v.setTarget(0.2f);
    // 0.2 lies 5.8 below 6.0 but, one turn up, only 0.48 above it. The target is therefore held
    // outside [0, 2pi) during the move, and plain interpolation takes the short way.
    EXPECT_NEAR(v.to, 6.4831853f, 1e-5);
    v.tick(0, 0.5);
    EXPECT_NEAR(v.value, 6.2415927f, 1e-5);
    v.tick(0, 0.5);
    // On arrival both the target and the value are folded back into one turn, so code that reads
    // the target sees a different number before and after the end.
    EXPECT_NEAR(v.to, 0.2f, 1e-5);
    EXPECT_NEAR(v.value, 0.2f, 1e-5);

    // Downwards across 0, and setValue wraps.
    v.setValue(-0.5f);
    EXPECT_NEAR(v.value, 5.7831853f, 1e-5);
    v.setValue(0.1f);
    v.setTarget(6.0f);
    // Going up from 0.1 to 6.0 would take 5.9; 6.0 - 2pi = -0.2832 is only 0.38 down.
    EXPECT_NEAR(v.to, -0.2831853f, 1e-5);
}

TEST(InterpolatedValue, AnglesCrossThePiSeamTheShortWay) {
    LoggedEngine engine;
    // 3.0 to -3.0 rad: 0.28 rad through pi, not 6 rad through 0.
    InterpolatedValue v(1, true, true, 1.0f);
    v.setValue(3.0f);
    v.setTarget(-3.0f);
    EXPECT_NEAR(v.to, 3.2831853f, 1e-5);
    v.tick(0, 0.5);
    EXPECT_NEAR(v.value, 3.1415927f, 1e-5);

    InterpolatedAngle a(1, false);
    a.setRange(true, -3.0f, 3.0f);
    // A range keeps its end and shifts its start instead: -3.0 + 2pi = 3.2832, which is within pi
    // of 3.0.
    EXPECT_NEAR(a.from, 3.2831853f, 1e-5);
    EXPECT_NEAR(a.to, 3.0f, 1e-5);
    EXPECT_NEAR(a.getValue(0.5f), 3.1415927f, 1e-5);
    // Relative ranges go on from there without a jump.
    a.setRange(false, -2.9f, -3.1f);
    // -2.9 becomes 3.3832, the turn nearest to the old start 3.2832, and in the same way -3.1
    // becomes 3.1832, near the old end 3.0.
    EXPECT_NEAR(a.from, 3.3831853f, 1e-5);
    EXPECT_NEAR(a.to, 3.1831853f, 1e-5);
}

TEST(InterpolatedValue, MoveTargetKeepsAnglesWithinHalfATurnOfTheOldTarget) {
    LoggedEngine engine;
    struct Case {
        float oldTo, x, expected;
    };
    // The new target is shifted by whole turns until it is within pi of the old one: -9.0 + 4pi =
    // 3.5664 is 0.57 from 3.0, whereas one turn alone gives -2.72, still 5.7 away.
    const Case cases[] = {
        {0.2f, 6.2f, -0.0831853f},       // one turn down
        {0.2f, 0.1f + 12.566371f, 0.1f},  // two turns down
        {6.0f, 0.1f, 6.3831853f},        // one turn up
        {3.0f, -9.0f, 3.5663706f},       // two turns up
    };
    for (const Case& c : cases) {
        InterpolatedValue v(1, false, true, 1.0f);
        // The fields are set directly, so the test covers moveTarget alone, with a move already
        // under way.
        v.to = c.oldTo;
        v.from = 1.5f;
        v.progress = 0.3f;
        v.moveTarget(c.x);
        EXPECT_NEAR(v.to, c.expected, 1e-4) << c.oldTo << " " << c.x;
        // Start and progress survive, so a running move bends towards the new target instead of
        // starting over.
        EXPECT_EQ(v.from, 1.5f);
        EXPECT_EQ(v.progress, 0.3f);
    }
    // Without the angle mode the target is taken as it is.
    InterpolatedValue plain(1, false, false, 1.0f);
    plain.moveTarget(100.0f);
    EXPECT_EQ(plain.to, 100.0f);
}

TEST(InterpolatedValue, CurvesSevenAndNineGoThereAndBack) {
    LoggedEngine engine;
    EXPECT_NEAR(InterpolatedValue::interpolate(7, 3, 8, 1.0f), 3.0f, 1e-5);
    EXPECT_NEAR(InterpolatedValue::interpolate(9, 3, 8, 0.5f), 8.0f, 1e-6);
    EXPECT_NEAR(InterpolatedValue::interpolate(9, 3, 8, 1.0f), 3.0f, 1e-6);
    // Curve 13 adds sin(2pi t) / 2pi to the linear value: 0.25 + 0.159155 at a quarter.
    EXPECT_NEAR(InterpolatedValue::interpolate(13, 0, 1, 0.25f), 0.409155f, 1e-5);
    // Not limited here; the clamped form is.
    EXPECT_NEAR(InterpolatedValue::interpolate(1, 0, 10, 1.5f), 15.0f, 1e-5);
    EXPECT_NEAR(InterpolatedValue::interpolateClamped(1, 0, 10, 1.5f), 10.0f, 1e-5);
    EXPECT_NEAR(InterpolatedValue::interpolateClamped(1, 0, 10, -1.0f), 0.0f, 1e-5);
}

TEST(InterpolatedValue, TravelsThroughAPacketAsHalfFloats) {
    LoggedEngine engine;
    // 0.75, 2.5, -12 and the progress 0.5 x 0.75 = 0.375 are all exact in a half float, so the
    // checks below can demand equality.
    InterpolatedValue sent(4, false, false, 0.75f);
    sent.setValue(2.5f);
    sent.setTarget(-12.0f);
    sent.tick(0, 0.5);
    Packet packet;
    sent.serializeWithCurve(packet);
    packet.rewindToRead();

    // The reader starts with other values in the fields that travel, so a match can only come from
    // the packet.
    InterpolatedValue got(0, false, false, 0.0f);
    got.serializeWithCurve(packet);
    EXPECT_FALSE(packet.hasError());
    EXPECT_EQ(got.speed, 0.75f);
    EXPECT_EQ(got.from, 2.5f);
    EXPECT_EQ(got.to, -12.0f);
    EXPECT_EQ(got.progress, 0.375f);
    EXPECT_EQ(got.curve, 4);
    // The writer keeps the values its readers get.
    EXPECT_EQ(sent.progress, got.progress);

    // Without the curve only the four numbers travel.
    Packet plain;
    sent.serialize(plain);
    plain.rewindToRead();
    InterpolatedValue other(1, false, false, 0.0f);
    other.serialize(plain);
    EXPECT_EQ(other.curve, 1);
    EXPECT_EQ(other.to, -12.0f);
    // Nothing may be left over: a reader that takes fewer bytes than were written would shift
    // whatever follows in the packet.
    EXPECT_EQ(plain.remaining(), 0);
}

TEST(InterpolatedValue, AStrangeCurveFromAPeerMarksThePacket) {
    LoggedEngine engine;
    // The curves run from 0 to 17, so 18 is the first invalid number above and -1 the first below.
    const int32_t badCurves[] = {18, -1, 0x7FFFFFFF};
    for (int32_t bad : badCurves) {
        InterpolatedValue sent(1, false, false, 1.0f);
        Packet packet;
        sent.serialize(packet);
        // The curve follows the four numbers as an int, so this puts a chosen value where
        // serializeWithCurve reads it.
        packet.doInt(&bad);
        packet.rewindToRead();
        InterpolatedValue got(3, false, false, 0.0f);
        got.serializeWithCurve(packet);
        EXPECT_TRUE(packet.hasError()) << bad;
        // The bad number is not stored; a later interpolate with it would be fatal.
        EXPECT_EQ(got.curve, 3) << bad;
    }
}

TEST(InterpolatedVector, TravelsWithoutZSpeedOrCurve) {
    LoggedEngine engine;
    InterpolatedVector sent(3, true, 2.0f);
    sent.setValue(Vector(1, 2, 3));
    sent.setTarget(Vector(-4, 8.5f, 9));
    sent.tick(0, 0.25);
    Packet packet;
    sent.serialize(packet);
    packet.rewindToRead();
    InterpolatedVector got(1, false, 7.0f);
    got.serialize(packet);
    EXPECT_FALSE(packet.hasError());
    // z arrives as 0 although 3 and 9 were set. Speed and curve do not travel either, so the
    // receiver has to be constructed with the right ones.
    EXPECT_EQ(got.from, Vector(1, 2, 0));
    EXPECT_EQ(got.to, Vector(-4, 8.5f, 0));
    EXPECT_EQ(got.progress, 0.5f);
    EXPECT_EQ(got.speed, 7.0f);
    EXPECT_EQ(got.curve, 1);
}

TEST(InterpolatedVector, ClampLimitsTheCurveButNotTheProgress) {
    LoggedEngine engine;
    InterpolatedVector v(1, true, 1.0f);
    v.setValue(Vector(0, 0, 0));
    v.setTarget(Vector(10, 20, 30));
    v.tick(0, 2.0);
    EXPECT_EQ(v.progress, 2.0f);
    EXPECT_EQ(v.value, Vector(10, 20, 30));
    v.moveTarget(Vector(0, 0, 100));
    // A tick of no length recomputes the value from the moved target. The progress is still 2, so
    // the clamped value jumps straight to the new end.
    v.tick(0, 0.0);
    EXPECT_EQ(v.value, Vector(0, 0, 100));
    EXPECT_EQ(v.from, Vector(0, 0, 0));
}

TEST(InterpolatedAngle, RelativeRangesContinueSmoothly) {
    LoggedEngine engine;
    InterpolatedAngle a(1, true);
    a.setRange(true, 0.2f, 6.0f);
    EXPECT_NEAR(a.from, 6.4831853f, 1e-5);
    EXPECT_NEAR(a.to, 6.0f, 1e-5);
    // Relative: each end within pi of its old value.
    a.setRange(false, 0.0f, 12.5f);
    // 0.0 moves up a turn to lie near the old start 6.4832, and 12.5 moves down one to 6.2168,
    // near the old end 6.0.
    EXPECT_NEAR(a.from, 6.2831853f, 1e-5);
    EXPECT_NEAR(a.to, 6.2168147f, 1e-5);
    // Clamped evaluation.
    EXPECT_NEAR(a.getValue(2.0f), 6.2168147f, 1e-5);

    Packet packet;
    a.serialize(packet);
    packet.rewindToRead();
    InterpolatedAngle got(1, false);
    got.serialize(packet);
    EXPECT_NEAR(got.from, a.from, 1e-6);
    EXPECT_NEAR(got.to, a.to, 1e-6);
}

TEST(InterpolatedValueDeathTest, UnknownCurveAndPropertyPathAreFatal) {
    LoggedEngine engine;
    // The expected text is a regular expression, so its brackets and full stops are escaped.
    EXPECT_FATAL(InterpolatedValue::interpolate(18, 0, 1, 0.5f), "Unknown InterpolatedValue type \\(18\\)");
    InterpolatedValue value(1, false, false, 1.0f);
    EXPECT_FATAL(value.makePropertyTree(), "Unimplemented\\.");
    InterpolatedVector vector(1, false, 1.0f);
    EXPECT_FATAL(vector.makePropertyTree(), "Unimplemented\\.");
    InterpolatedAngle angle(1, false);
    EXPECT_FATAL(angle.makePropertyTree(), "Unimplemented\\.");
}
