#include "game/paths/BezierStripSkin.h"

#include <gtest/gtest.h>

#include <cmath>

#include "game/level/EditorBezierPath.h"
#include "support/EditorPathKnots.h"
#include "support/LoggedEngine.h"

namespace {

// A straight editor path 300 units long and a 100 x 20 reference quad.
struct StripFixture {
    LoggedEngine logged;
    EditorBezierPath path;
    Quad quad;

    StripFixture() {
        shapeEditorPath(&path, {{{0, 0}, {0, 0}}, {{300, 0}, {0, 0}}});
        quad.setSize(100, 20);
        quad.uv = {0.1f, 0.2f, 0.6f, 0.9f};
    }

    // The fixed order in which the editor object sets a strip up.
    void setUp(BezierStripSkin& strip, int segments, bool bMap1to1, float bulge, float offcenter) {
        strip.setDeformSegments(segments);
        strip.setSkinMap1to1(bMap1to1);
        strip.setRefQuad(&quad);
        strip.setSkinThicknessScale(1);
        strip.setSkinBulge(bulge);
        strip.setSkinOffcenter(offcenter);
    }

    // The point of the path at a fraction, as the path itself answers.
    Vector at(float f) const { return path.evaluateFraction(f, nullptr, false, false); }
};

}  // namespace

TEST(BezierStripSkin, ThicknessBulgeAndOffcentre) {
    StripFixture fx;
    struct Case {
        const char* name;
        float bulge, offcenter;
        // Left and right offsets from the centre line at the start and the middle.
        float startLeft, startRight, middleLeft, middleRight;
    };
    const Case cases[] = {
        {"no bulge", 0, 0.5f, 10, -10, 10, -10},
        {"bulge 1", 1, 0.5f, 0, 0, 10, -10},
        {"offcentre 0: all on the right", 0, 0, 0, -20, 0, -20},
        {"offcentre 1: all on the left", 0, 1, 20, 0, 20, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BezierStripSkin strip(&fx.path);
        fx.setUp(strip, 3, false, c.bulge, c.offcenter);
        const Vertex* v = strip.vertexBuffer.data;
        const Vector start = fx.at(0), middle = fx.at(0.5f), end = fx.at(1);
        EXPECT_NEAR(v[0].x, start.x, 1e-4f);
        EXPECT_NEAR(v[0].y, start.y + c.startLeft, 1e-4f);
        EXPECT_NEAR(v[1].y, start.y + c.startRight, 1e-4f);
        EXPECT_NEAR(v[2].x, middle.x, 1e-4f);
        EXPECT_NEAR(v[2].y, middle.y + c.middleLeft, 1e-4f);
        EXPECT_NEAR(v[3].y, middle.y + c.middleRight, 1e-4f);
        // The end narrows like the start.
        EXPECT_NEAR(v[4].x, end.x, 1e-3f);
        EXPECT_NEAR(v[4].y, end.y + c.startLeft, 1e-4f);
        EXPECT_NEAR(v[5].y, end.y + c.startRight, 1e-4f);
        // The box holds the centre line and half the full thickness.
        EXPECT_NEAR(strip.size.width, (300 + 10) * 2, 1e-2f);
        EXPECT_NEAR(strip.size.height, 20, 1e-4f);
    }
}

TEST(BezierStripSkin, OneCrossSectionSitsAtTheStart) {
    StripFixture fx;
    BezierStripSkin strip(&fx.path);
    fx.setUp(strip, 1, false, 0, 0.5f);
    ASSERT_EQ(strip.vertexBuffer.vertexCount, 2);
    EXPECT_NEAR(strip.vertexBuffer.data[0].x, 0, 1e-5f);
    EXPECT_NEAR(strip.vertexBuffer.data[1].x, 0, 1e-5f);
}

TEST(BezierStripSkin, SegmentsBelowOneTakeOne) {
    StripFixture fx;
    BezierStripSkin strip(&fx.path);
    for (int n : {0, -5}) {
        fx.setUp(strip, n, false, 0, 0.5f);
        EXPECT_EQ(strip.deformSegments, 1);
        EXPECT_EQ(strip.vertexBuffer.vertexCount, 2);
    }
}

TEST(BezierStripSkin, TextureCoordinates) {
    StripFixture fx;
    struct Case {
        const char* name;
        bool bMap1to1;
        float uStart, uMiddle, uEnd;
    };
    // Stretched: uB (0.6) at the start, uA (0.1) at the end. Repeated: one
    // repeat per quad width, counted from the end.
    const Case cases[] = {
        {"stretched once", false, 0.6f, 0.35f, 0.1f},
        {"one repeat per quad width", true, 3.0f, 1.5f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BezierStripSkin strip(&fx.path);
        fx.setUp(strip, 3, c.bMap1to1, 0, 0.5f);
        const Vertex* v = strip.vertexBuffer.data;
        EXPECT_NEAR(v[0].u, c.uStart, 1e-4f);
        EXPECT_NEAR(v[1].u, c.uStart, 1e-4f);
        EXPECT_NEAR(v[2].u, c.uMiddle, 1e-4f);
        EXPECT_NEAR(v[5].u, c.uEnd, 1e-4f);
        EXPECT_EQ(v[0].v, 0.2f);
        EXPECT_EQ(v[1].v, 0.9f);
        EXPECT_EQ(v[3].color, 0xffffffffu);
        EXPECT_EQ(strip.pTexture, fx.quad.pTexture);
    }
}

TEST(BezierStripSkin, RepeatFlagAloneKeepsTheTextureCoordinates) {
    StripFixture fx;
    BezierStripSkin strip(&fx.path);
    fx.setUp(strip, 3, false, 0, 0.5f);
    strip.setSkinMap1to1(true);
    EXPECT_NEAR(strip.vertexBuffer.data[0].u, 0.6f, 1e-6f);
    strip.setRefQuad(&fx.quad);
    EXPECT_NEAR(strip.vertexBuffer.data[0].u, 3.0f, 1e-3f);
}

TEST(BezierStripSkin, NothingWithoutReferenceQuad) {
    StripFixture fx;
    BezierStripSkin strip(&fx.path);
    strip.setRefQuad(nullptr);
    strip.setSkinBulge(0.5f);
    EXPECT_EQ(strip.pRefQuad, nullptr);
    EXPECT_EQ(strip.size.width, 0.0f);
    EXPECT_FALSE(strip.isPointOver(0, 0));
    EXPECT_TRUE(fx.logged.logContains("no reference quad"));
}

TEST(BezierStripSkin, PointTest) {
    StripFixture fx;
    BezierStripSkin strip(&fx.path);
    // Bulge 1: the band is thin at the ends, yet the test uses the full half
    // thickness (10) around each cross-section's midpoint.
    fx.setUp(strip, 3, false, 1, 0.5f);
    struct Case {
        float x, y;
        bool expected;
    };
    const Case cases[] = {
        {0, 9.5f, true},      // beside the start, where the band has no thickness
        {150, -9.5f, true},   // the middle
        {75, 0, false},       // between cross-sections, far from each midpoint
        {-5, 0, true},
        {0, 10.5f, false},
    };
    for (const Case& c : cases) EXPECT_EQ(strip.isPointOver(c.x, c.y), c.expected) << c.x << ", " << c.y;

    // All on the right: the midpoints sit 10 below the path, so their circles
    // reach below the box, which only covers the centre line +- 10.
    fx.setUp(strip, 3, false, 0, 0);
    EXPECT_TRUE(strip.isPointOver(150, -5));
    EXPECT_FALSE(strip.isPointOver(150, -15));
}
