// The ring transition: how its coverage follows the target, where its rings
// lie and when each takes part, what a frame of it costs by detail, and a
// real frame read back at half and at full coverage.
#include "menu/RingTransition.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Oqa.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/Context.h"
#include "engine/gfx/OqaGraphics.h"
#include "support/GraphicsScene.h"
#include "support/PngFile.h"

namespace {

constexpr uint32_t RING_TEST_GREY = 0xFF808080u;
constexpr uint32_t RING_TEST_BLACK = 0xFF000000u;

// The rings on the screen stack's top layer: a plain context over a grey
// picture, in the 800 x 480 window where a unit is a pixel.
class RingTransitionFrame : public testing::Test {
protected:
    std::unique_ptr<GraphicsScene> scene;
    std::unique_ptr<Context> layer;
    RingTransition* ring = nullptr;

    void SetUp() override {
        SKIP_WITHOUT_WINDOW();
        scene = std::make_unique<GraphicsScene>();
        layer = std::make_unique<Context>();
        layer->clearColor = RING_TEST_GREY;
        layer->pCamera->tick(0, 0);
        ring = new RingTransition();
        layer->appendChild(ring);
    }
    void TearDown() override {
        layer.reset();
        scene.reset();
    }

    struct Cost {
        int drawn = 0;
        int vertices = 0;
        int writes = 0;
    };
    // One frame at the coverage and detail, and what the engine counted.
    Cost drawFrame(float coverage, bool bHighDetail) {
        scene->graphics->bHighDetail = bHighDetail;
        ring->coverage = ring->targetCoverage = coverage;
        Oqa& engine = scene->device.engine;
        engine.renderablesDrawn = engine.vertices = engine.vbufferWrites = 0;
        scene->beginFrame();
        layer->render();
        glFinish();
        return Cost{engine.renderablesDrawn, engine.vertices, engine.vbufferWrites};
    }
    // Pixels of the snapshot that are not pure black.
    static int unblackPixels(const GraphicsScene::Snapshot& shot) {
        int count = 0;
        for (uint32_t p : shot.pixels)
            if ((p & 0xFFFFFFu) != 0) ++count;
        return count;
    }
};

int ringsLaidOut(float coverage, float halfDiagonal) {
    RingTransition::Band bands[RingTransition::MAX_RINGS];
    return RingTransition::layOutRings(coverage, halfDiagonal, bands);
}

}  // namespace

TEST(RingTransition, ClosesInAThirdOfASecondAndOpensAgain) {
    Oqa engine{Oqa::BareTag{}};
    RingTransition ring;
    EXPECT_EQ(ring.coverage, 0.0f);
    EXPECT_EQ(ring.targetCoverage, 0.0f);
    EXPECT_TRUE(ring.bSkipVisibility);

    // Frames of 1/60 s: covered on the twentieth, open again twenty later.
    ring.targetCoverage = 1.0f;
    for (int frame = 1; frame <= 20; ++frame) {
        ring.tick(0.0, 1.0 / 60.0);
        if (frame == 10) {
            EXPECT_NEAR(ring.coverage, 0.5f, 1e-5f);
        }
        if (frame < 20) {
            EXPECT_LT(ring.coverage, 1.0f) << frame;
        }
    }
    EXPECT_EQ(ring.coverage, 1.0f);
    ring.tick(0.0, 1.0 / 60.0);
    EXPECT_EQ(ring.coverage, 1.0f);

    ring.targetCoverage = 0.0f;
    for (int frame = 1; frame <= 20; ++frame) {
        ring.tick(0.0, 1.0 / 60.0);
        if (frame < 20) {
            EXPECT_GT(ring.coverage, 0.0f) << frame;
        }
    }
    EXPECT_EQ(ring.coverage, 0.0f);
}

TEST(RingTransition, FullCoverageTilesTheScreenWithSevenBands) {
    // The logical 800 x 480 screen's half diagonal.
    RingTransition::Band bands[RingTransition::MAX_RINGS];
    ASSERT_EQ(RingTransition::layOutRings(1.0f, 466.5f, bands), 7);
    struct Case {
        float inner, outer;
    };
    const Case cases[] = {{0.0f, 20.0f},     {20.0f, 50.0f},       {50.0f, 95.0f},         {95.0f, 162.5f},
                          {162.5f, 263.75f}, {263.75f, 415.625f}, {415.625f, 643.4375f}};
    for (int k = 0; k < 7; ++k) {
        SCOPED_TRACE(k);
        EXPECT_FLOAT_EQ(bands[k].inner, cases[k].inner);
        EXPECT_FLOAT_EQ(bands[k].outer, cases[k].outer);
    }
    // Soft edges reach a quarter of the band beyond each side.
    EXPECT_FLOAT_EQ(bands[0].innerFade, -5.0f);
    EXPECT_FLOAT_EQ(bands[0].outerFade, 25.0f);
    EXPECT_FLOAT_EQ(bands[6].innerFade, 358.671875f);
    EXPECT_FLOAT_EQ(bands[6].outerFade, 700.390625f);
}

TEST(RingTransition, RingsAreLaidOutWhileABandStartsWithinTheHalfDiagonal) {
    struct Case {
        float halfDiagonal;
        int rings;
    };
    const Case cases[] = {
        {466.5f, 7}, {640.0f, 7},
        // Ring 7 starts at 643.4375.
        {643.4375f, 8},
        // Ring 1 starts at 20.
        {20.0f, 2},  {19.9f, 1},
        // Rings from 10 on would need a coverage above 1.
        {1.0e6f, 10},
    };
    for (const Case& c : cases) EXPECT_EQ(ringsLaidOut(1.0f, c.halfDiagonal), c.rings) << c.halfDiagonal;
}

TEST(RingTransition, RingKGrowsFromCoverageKTenths) {
    struct Case {
        float coverage;
        int rings;
    };
    const Case cases[] = {
        {0.0f, 0}, {0.05f, 1}, {0.1f, 1}, {0.11f, 2}, {0.35f, 4}, {0.5f, 5}, {0.55f, 6}, {0.61f, 7}, {0.99f, 7},
    };
    for (const Case& c : cases) EXPECT_EQ(ringsLaidOut(c.coverage, 466.5f), c.rings) << c.coverage;

    // At half coverage ring k has grown by (0.5 - k / 10) / (1 - k / 10).
    RingTransition::Band bands[RingTransition::MAX_RINGS];
    ASSERT_EQ(RingTransition::layOutRings(0.5f, 466.5f, bands), 5);
    struct Edges {
        int ring;
        float innerFade, inner, outer, outerFade;
    };
    const Edges edges[] = {
        {0, 2.5f, 5.0f, 15.0f, 17.5f},
        {2, 59.84375f, 64.0625f, 80.9375f, 85.15625f},
        {4, 200.46875f, 204.6875f, 221.5625f, 225.78125f},
    };
    for (const Edges& e : edges) {
        SCOPED_TRACE(e.ring);
        const RingTransition::Band& band = bands[e.ring];
        EXPECT_NEAR(band.innerFade, e.innerFade, 1e-3f);
        EXPECT_NEAR(band.inner, e.inner, 1e-3f);
        EXPECT_NEAR(band.outer, e.outer, 1e-3f);
        EXPECT_NEAR(band.outerFade, e.outerFade, 1e-3f);
    }
    // Just above its threshold ring 5 is a hairline round its centre.
    ASSERT_EQ(RingTransition::layOutRings(0.55f, 466.5f, bands), 6);
    EXPECT_NEAR(bands[5].inner, 332.09375f, 1e-2f);
    EXPECT_NEAR(bands[5].outer, 347.28125f, 1e-2f);
}

TEST_F(RingTransitionFrame, StripsAndVerticesFollowTheDetail) {
    // Three 66-vertex strips a ring at high detail, the core alone at low;
    // nothing at all at coverage 0.
    struct Case {
        float coverage;
        bool bHighDetail;
        int drawn, vertices, strips;
    };
    const Case cases[] = {
        {1.0f, false, 1, 462, 7}, {1.0f, true, 1, 1386, 21}, {0.5f, false, 1, 330, 5},
        {0.5f, true, 1, 990, 15}, {0.05f, true, 1, 198, 3},  {0.0f, true, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.coverage << (c.bHighDetail ? " high" : " low"));
        const Cost cost = drawFrame(c.coverage, c.bHighDetail);
        EXPECT_EQ(cost.drawn, c.drawn);
        EXPECT_EQ(cost.vertices, c.vertices);
        EXPECT_EQ(cost.writes, c.strips);
    }
}

TEST_F(RingTransitionFrame, HalfAndFullCoverageOnScreen) {
    // Open: the grey picture untouched.
    drawFrame(0.0f, true);
    EXPECT_EQ(unblackPixels(scene->snapshot()), 800 * 480);

    // Half coverage, rings 0 to 4 along the axes, where the circles' corners lie.
    struct Probe {
        int x, y;
        uint32_t colour;
    };
    const Probe probes[] = {
        {0, 0, RING_TEST_GREY},      {10, 0, RING_TEST_BLACK},    {22, 0, RING_TEST_GREY},
        {0, 35, RING_TEST_BLACK},    {-72, 0, RING_TEST_BLACK},   {0, -128, RING_TEST_BLACK},
        {-213, 0, RING_TEST_BLACK},  {300, 0, RING_TEST_GREY},    {399, 239, RING_TEST_GREY},
        {-399, -239, RING_TEST_GREY},
    };
    for (bool bHighDetail : {false, true}) {
        SCOPED_TRACE(bHighDetail ? "high" : "low");
        drawFrame(0.5f, bHighDetail);
        const GraphicsScene::Snapshot shot = scene->snapshot();
        const std::string png = testOutputPath(bHighDetail ? "rings-half-high.png" : "rings-half-low.png");
        EXPECT_TRUE(writePng(png, shot.width, shot.height, shot.pixels)) << png;
        for (const Probe& p : probes)
            EXPECT_TRUE(sameColour(shot.pixelAt(p.x, p.y), p.colour, 2)) << p.x << ", " << p.y;
        // Just outside ring 0's core (5 to 15) its soft edge darkens the grey
        // at high detail; the hard edge at low leaves it.
        const uint32_t edge = shot.pixelAt(16, 0);
        if (bHighDetail) {
            EXPECT_GT(redOf(edge), 20);
            EXPECT_LT(redOf(edge), 110);
        } else {
            EXPECT_TRUE(sameColour(edge, RING_TEST_GREY, 2));
        }
    }

    // Full coverage: black to the corners, soft edges or not.
    for (bool bHighDetail : {false, true}) {
        SCOPED_TRACE(bHighDetail ? "high" : "low");
        drawFrame(1.0f, bHighDetail);
        const GraphicsScene::Snapshot shot = scene->snapshot();
        const std::string png = testOutputPath(bHighDetail ? "rings-full-high.png" : "rings-full-low.png");
        EXPECT_TRUE(writePng(png, shot.width, shot.height, shot.pixels)) << png;
        EXPECT_EQ(unblackPixels(shot), 0);
    }
}
