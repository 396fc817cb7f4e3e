// The effect skins on their vertex buffers, without a window: the arc's knot
// limit, jitter styles, taper and texture repeats; the ribbon's clamps and end
// growth; the strip's texel per unit and scroll; the taper mesh's shapes.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/gfx/MathConstants.h"
#include "engine/gfx/Quad.h"
#include "game/effects/BeamPictures.h"
#include "game/effects/CurveRibbonSkin.h"
#include "game/effects/EffectQuadStrip.h"
#include "game/effects/ElectricityArcSkin.h"
#include "game/effects/TaperMesh.h"
#include "game/paths/BezierPath.h"
#include "platform/ProgramRandom.h"
#include "support/ExpectFatal.h"

// Every frame of the test pictures is 16 x 16 units of a 256 x 256 texture:
// u and v of a frame span 0.0625.

TEST(ElectricityArcSkin, ThirtyTwoKnotsAcceptedThirtyThreeFatal) {
    BeamPictures pictures;
    ElectricityArcSkin arc(ElectricityArcSkin::JITTER_FLAT, 32);
    EXPECT_EQ(arc.vertexBuffer.vertexCount, 64);
    EXPECT_FATAL(ElectricityArcSkin(ElectricityArcSkin::JITTER_FLAT, 33), "Assertion failed.*numKnots<=MAXKNOTS");
}

// Style 2 is a straight band (or a clean bow) whatever the jitter; taper 1
// closes the ends; the edges lie half the source height times widthScale out.
TEST(ElectricityArcSkin, FlatStyleIsAStraightOrBowedBandThinnedByTheTaper) {
    BeamPictures pictures;
    struct Case {
        float jitter, bow, taper, widthScale;
        // Centre line and thickness at knots 0, 2 (middle) and 4.
        float centre[3];
        float thickness[3];
    };
    const Case cases[] = {
        {5.0f, 0.0f, 0.0f, 1.0f, {0, 0, 0}, {16, 16, 16}},
        {1.0f, 1.0f, 0.0f, 1.0f, {0, -16, 0}, {16, 16, 16}},
        {1.0f, 0.0f, 1.0f, 1.0f, {0, 0, 0}, {0, 16, 0}},
        {1.0f, 0.0f, 1.0f, 2.0f, {0, 0, 0}, {0, 32, 0}},
        {1.0f, -0.5f, 0.5f, 1.0f, {0, 8, 0}, {8, 16, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bow + 10 * c.taper + 100 * c.widthScale);
        ElectricityArcSkin arc(ElectricityArcSkin::JITTER_FLAT, 5);
        arc.setSourceSkin(*pictures.frame(L"lightning:0"));
        arc.taper = c.taper;
        arc.widthScale = c.widthScale;
        arc.setLength(128.0f, c.jitter, c.bow);
        EXPECT_FLOAT_EQ(arc.size.width, 128.0f);
        for (double step : {0.0, 0.3, 1.7}) {
            arc.tick(0, step);
            const Vertex* v = arc.vertexBuffer.data;
            for (int k = 0; k < 3; ++k) {
                const int i = 2 * k;
                EXPECT_NEAR((v[2 * i].y + v[2 * i + 1].y) / 2, c.centre[k], 1e-4f) << i;
                EXPECT_NEAR(v[2 * i].y - v[2 * i + 1].y, c.thickness[k], 1e-4f) << i;
                EXPECT_FLOAT_EQ(v[2 * i].x, 64.0f - 32.0f * static_cast<float>(i));
            }
        }
    }
}

// Style 1: knot i starts at angle 2pi i/(n-1) and turns at 4pi rad/s, so a
// wave runs along the arc with a phase of 2pi from end to end.
TEST(ElectricityArcSkin, FullStyleIsAWaveWithAPhaseOfTwoPiEndToEnd) {
    BeamPictures pictures;
    ElectricityArcSkin arc(ElectricityArcSkin::JITTER_FULL, 5);
    arc.setSourceSkin(*pictures.frame(L"lightning:0"));
    EXPECT_FLOAT_EQ(arc.knots[0].angle, 0.0f);
    EXPECT_FLOAT_EQ(arc.knots[2].angle, PI);
    EXPECT_FLOAT_EQ(arc.knots[4].angle, TWO_PI);
    for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(arc.knots[i].angularSpeed, FOUR_PI);
    // Length 100: the middle knot swings 100/5 = 20 units.
    arc.setLength(100.0f, 1.0f, 0.0f);
    struct Case {
        double dt;
        // The middle knot's centre line after the step.
        float y;
    };
    // pi -> 3pi/2 -> 2pi -> 5pi/2.
    for (const Case c : {Case{0.125, -20.0f}, Case{0.125, 0.0f}, Case{0.125, 20.0f}}) {
        arc.tick(0, c.dt);
        const Vertex* v = arc.vertexBuffer.data;
        EXPECT_NEAR((v[4].y + v[5].y) / 2, c.y, 1e-3f);
        // The ends never move.
        EXPECT_NEAR((v[0].y + v[1].y) / 2, 0.0f, 1e-4f);
        EXPECT_FLOAT_EQ(v[4].x, 0.0f);
    }
}

// The texture repeats once per source width; the scroll shifts it.
TEST(ElectricityArcSkin, TwiceTheSourceWidthShowsTheTextureTwice) {
    BeamPictures pictures;
    struct Case {
        float length, scroll;
        float uFirst, uLast;
    };
    // The frame spans u 0 .. 0.0625 of its texture.
    const Case cases[] = {{16.0f, 0.0f, 0.0625f, 0.0f}, {32.0f, 0.0f, 0.125f, 0.0f},
                          {32.0f, 0.125f, 0.25f, 0.125f}, {-5.0f, 0.0f, 0.0f, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        seedProgramRandom(3);
        ElectricityArcSkin arc(ElectricityArcSkin::JITTER_RANDOM, 7);
        arc.setSourceSkin(*pictures.frame(L"lightning:0"));
        arc.setLength(c.length, 1.0f, 0.0f);
        arc.textureScroll = c.scroll;
        arc.tick(0, 0.02);
        EXPECT_FLOAT_EQ(arc.size.width, std::max(c.length, 0.0f));
        EXPECT_FLOAT_EQ(arc.vertexBuffer.data[0].u, c.uFirst);
        EXPECT_FLOAT_EQ(arc.vertexBuffer.data[1].u, c.uFirst);
        EXPECT_FLOAT_EQ(arc.vertexBuffer.data[13].u, c.uLast);
        // The random style's speeds lie between 2pi and 8pi either way.
        for (int i = 0; i < 7; ++i) {
            EXPECT_GE(std::fabs(arc.knots[i].angularSpeed), TWO_PI);
            EXPECT_LT(std::fabs(arc.knots[i].angularSpeed), 4.0f * TWO_PI);
        }
    }
}

namespace {

// A straight path of length 100 along +x from (10, 20).
void layStraightPath(BezierPath* path) {
    path->addKnot(Vector(10, 20, 0), Vector(100.0f / 3.0f, 0, 0));
    path->addKnot(Vector(110, 20, 0), Vector(100.0f / 3.0f, 0, 0));
}

}  // namespace

TEST(CurveRibbonSkin, ClampsItsDistancesAndGrowsOutOfTheLowClamp) {
    BeamPictures pictures;
    BezierPath path;
    layStraightPath(&path);
    ASSERT_NEAR(path.totalLength, 100.0f, 0.01f);
    struct Case {
        float d0, d1, endFade;
        // x (relative to the first knot) and full width at knots 0, 2, 4 and 25.
        float x[4];
        float width[4];
    };
    // 26 knots: knot i at d0 + (d1 - d0) i / 25.
    const Case cases[] = {
        {0, 100, 0, {0, 8, 16, 100}, {16, 16, 16, 16}},
        {150, 200, 0, {0, 0, 0, 0}, {16, 16, 16, 16}},
        {0, 100, 1, {0, 8, 16, 100}, {0, 8, 16, 16}},
        {0, 100, 2, {0, 8, 16, 100}, {0, 4, 8, 16}},
        {-50, 50, 0, {0, 0, 0, 50}, {16, 16, 16, 16}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.d0 + c.endFade);
        CurveRibbonSkin ribbon(26);
        ribbon.setSourceSkin(*pictures.frame(L"crazyBeam:0"));
        ribbon.setPath(&path);
        ribbon.endFade = c.endFade;
        ribbon.layAlongPath(c.d0, c.d1, 0.0f, 100.0f);
        const int knots[4] = {0, 2, 4, 25};
        for (int k = 0; k < 4; ++k) {
            const Vertex& up = ribbon.vertexBuffer.data[2 * knots[k]];
            const Vertex& down = ribbon.vertexBuffer.data[2 * knots[k] + 1];
            EXPECT_NEAR(up.x, c.x[k], 0.05f) << knots[k];
            EXPECT_NEAR(up.y - down.y, c.width[k], 1e-3f) << knots[k];
            EXPECT_NEAR(up.y + down.y, 0.0f, 1e-3f) << knots[k];
        }
        // The far end is the last vertex.
        const Vertex& last = ribbon.vertexBuffer.data[51];
        EXPECT_FLOAT_EQ(ribbon.getBoundsCorner().x, last.x);
    }
}

TEST(CurveRibbonSkin, TextureAlongTheFrameOrByLengthWithItsScroll) {
    BeamPictures pictures;
    BezierPath path;
    layStraightPath(&path);
    struct Case {
        bool bByLength;
        float scroll;
        float uFirst, uLast;
    };
    // The crazy beam's frame spans u 0 .. 0.0625; by length 100 / 16 = 6.25 repeats.
    for (const Case c : {Case{false, 0, 0, 0.0625f}, Case{false, -0.5f, -0.5f, -0.4375f}, Case{true, 0, 0, 6.25f},
                         Case{true, 0.25f, 0.25f, 6.5f}}) {
        SCOPED_TRACE(c.bByLength + c.scroll);
        CurveRibbonSkin ribbon(5);
        ribbon.setSourceSkin(*pictures.frame(L"crazyBeam:0"));
        ribbon.setPath(&path);
        ribbon.bTextureByLength = c.bByLength;
        ribbon.textureScroll = c.scroll;
        ribbon.layAlongPath(0, 100, 0, 100);
        EXPECT_NEAR(ribbon.vertexBuffer.data[0].u, c.uFirst, 1e-3f);
        EXPECT_NEAR(ribbon.vertexBuffer.data[9].u, c.uLast, 1e-3f);
        EXPECT_FLOAT_EQ(ribbon.vertexBuffer.data[0].v, 0.0f);
        EXPECT_FLOAT_EQ(ribbon.vertexBuffer.data[1].v, 0.0625f);
    }
}

// One texel per unit across a 256-texel texture, scrolled by speed x time.
TEST(EffectQuadStrip, OneTexelPerUnitAndItsScroll) {
    BeamPictures pictures;
    struct Case {
        float length, scrollSpeed;
        double dt;
        float uLeft, uRight;
    };
    const Case cases[] = {{128, 0, 1.0, -0.25f, 0.25f}, {64, -0.25f, 0.5, -0.25f, 0.0f},
                          {32, 2.0f, 0.25, 0.4375f, 0.5625f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        EffectQuadStrip strip;
        strip.setSourceSkin(*pictures.frame(L"warningBeam:0"));
        strip.scrollSpeed = c.scrollSpeed;
        strip.setLength(c.length);
        EXPECT_FLOAT_EQ(strip.size.width, c.length);
        EXPECT_FLOAT_EQ(strip.size.height, 16.0f);
        strip.tick(0, c.dt);
        const Vertex* v = strip.vertexBuffer.data;
        // Left-top, right-top, left-bottom, right-bottom.
        EXPECT_FLOAT_EQ(v[0].x, -c.length / 2);
        EXPECT_FLOAT_EQ(v[3].x, c.length / 2);
        EXPECT_FLOAT_EQ(v[0].y, 8.0f);
        EXPECT_FLOAT_EQ(v[3].y, -8.0f);
        EXPECT_FLOAT_EQ(v[0].u, c.uLeft);
        EXPECT_FLOAT_EQ(v[2].u, c.uLeft);
        EXPECT_FLOAT_EQ(v[1].u, c.uRight);
        EXPECT_FLOAT_EQ(v[3].u, c.uRight);
        EXPECT_FLOAT_EQ(v[0].v, 0.0f);
        EXPECT_FLOAT_EQ(v[2].v, 0.0625f);
    }
}

// Widths (8, 8) make a rectangle; (16, 0) narrow to a point at +x, and with
// keep-aspect the column after the point steps its u by 0 instead of dividing
// by its width.
TEST(TaperMesh, RectangleAndPointWithAndWithoutKeepAspect) {
    BeamPictures pictures;
    struct Case {
        float widthStart, widthEnd;
        bool bKeepAspect;
        // Per column k = 0..4 (x = 50 - 25k): the top row's y and u.
        float y[5];
        float u[5];
    };
    const Case cases[] = {
        {8, 8, false, {4, 4, 4, 4, 4}, {0.0625f, 0.046875f, 0.03125f, 0.015625f, 0}},
        {16, 0, false, {0, 2, 4, 6, 8}, {0.0625f, 0.046875f, 0.03125f, 0.015625f, 0}},
        // u(0) = 50/256; steps (25/256) * 16 / w(k - 1), w(0) = 0 giving 0.
        {16, 0, true, {0, 2, 4, 6, 8}, {0.1953125f, 0.1953125f, -0.1953125f, -0.390625f, -0.5208333f}},
        {8, 8, true, {4, 4, 4, 4, 4}, {0.1953125f, 0.0f, -0.1953125f, -0.390625f, -0.5859375f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.widthStart + 10 * c.bKeepAspect);
        TaperMesh mesh(4, 2);
        mesh.setSourceSkin(*pictures.frame(L"warningBeam:0"));
        mesh.bKeepAspect = c.bKeepAspect;
        mesh.setShape(100.0f, c.widthStart, c.widthEnd);
        ASSERT_EQ(mesh.vertexBuffer.vertexCount, 20);
        EXPECT_FLOAT_EQ(mesh.size.height, std::max(c.widthStart, c.widthEnd));
        for (int k = 0; k <= 4; ++k) {
            // Band 0 holds rows 0 and 1, band 1 rows 1 and 2.
            const Vertex& top = mesh.vertexBuffer.data[2 * k];
            const Vertex& middle = mesh.vertexBuffer.data[10 + 2 * k];
            const Vertex& bottom = mesh.vertexBuffer.data[10 + 2 * k + 1];
            EXPECT_FLOAT_EQ(top.x, 50.0f - 25.0f * static_cast<float>(k));
            EXPECT_FLOAT_EQ(top.y, c.y[k]) << k;
            EXPECT_FLOAT_EQ(middle.y, 0.0f);
            EXPECT_FLOAT_EQ(bottom.y, -c.y[k]);
            EXPECT_NEAR(top.u, c.u[k], 1e-5f) << k;
            EXPECT_TRUE(std::isfinite(bottom.u));
            EXPECT_FLOAT_EQ(top.v, 0.0f);
            EXPECT_FLOAT_EQ(middle.v, 0.03125f);
            EXPECT_FLOAT_EQ(bottom.v, 0.0625f);
        }
    }
}
