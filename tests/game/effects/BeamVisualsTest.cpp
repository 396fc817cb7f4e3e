// The beam pictures: the crazy beam's bend by length, the arc beams' width
// and textures, the laser's run, flares and fade, the uzi tracer's shrink,
// the electric strike's fade and the warning beam's crawl.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/gfx/MathConstants.h"
#include "engine/gfx/Quad.h"
#include "engine/gfx/Texture.h"
#include "game/effects/BeamPictures.h"
#include "game/effects/CrazyBeamVisual.h"
#include "game/effects/CurveRibbonSkin.h"
#include "game/effects/ElectricityArcSkin.h"
#include "game/effects/ElectroBeam.h"
#include "game/effects/LaserVisual.h"
#include "game/effects/LightningVisual.h"
#include "game/effects/PlasmaVisual.h"
#include "game/effects/UziTracer.h"
#include "game/effects/WarningBeam.h"
#include "game/paths/BezierPath.h"
#include "game/paths/MeshSkin.h"
#include "platform/ProgramRandom.h"

namespace {

uint32_t beamAlpha(uint32_t colour) { return colour >> 24; }

}  // namespace

// The logical screen is 480 high: a beam that tall bends with control
// lengths of L/8, one half as long with 5L/16.
TEST(CrazyBeamVisual, LongBeamsBendLess) {
    BeamPictures pictures;
    struct Case {
        float length, control;
    };
    for (const Case c : {Case{480, 60}, Case{240, 75}, Case{960, 120}, Case{0, 0}}) {
        SCOPED_TRACE(c.length);
        CrazyBeamVisual beam;
        EXPECT_FLOAT_EQ(CrazyBeamVisual::controlLength(c.length), c.control);
        beam.setLength(c.length, 0.0f, false);
        Vector vertex, tangent;
        beam.path.getKnot(0, &vertex, &tangent);
        EXPECT_FLOAT_EQ(tangent.x, c.control);
        beam.path.getKnot(2, &vertex, &tangent);
        EXPECT_FLOAT_EQ(vertex.x, c.length);
        // Without swing yet the end points 45 degrees up: (cos 0 + 1) / 2 * pi/2 - pi/4.
        if (c.control > 0.0f) {
            EXPECT_NEAR(std::atan2(tangent.y, tangent.x), QUARTER_PI, 1e-5f);
        }
    }
}

TEST(CrazyBeamVisual, RibbonSetUpScrollAndSwingOnlyWhileShown) {
    BeamPictures pictures;
    CrazyBeamVisual beam;
    CurveRibbonSkin* ribbon = beam.ribbon();
    // Low detail without a game configuration.
    EXPECT_EQ(ribbon->numKnots, 16);
    EXPECT_TRUE(ribbon->bTextureByLength);
    EXPECT_FLOAT_EQ(ribbon->taper, 0.5f);
    EXPECT_TRUE(beam.bOwnsSkin);
    beam.setWidthScale(1.5f);
    EXPECT_FLOAT_EQ(ribbon->widthScale, 1.5f);

    // Four texture lengths a second toward the start.
    beam.tick(0.1, 0.02);
    EXPECT_NEAR(ribbon->textureScroll, -0.4f, 1e-5f);
    EXPECT_FLOAT_EQ(beam.midWobble.progress, 0.102f);
    beam.bHidden = true;
    beam.tick(0.3, 0.02);
    EXPECT_NEAR(ribbon->textureScroll, -0.4f, 1e-5f);
    EXPECT_FLOAT_EQ(beam.midWobble.progress, 0.102f);

    // Arrived swings take a new target at their speed.
    beam.bHidden = false;
    beam.tick(0.5, 1.0);
    EXPECT_FLOAT_EQ(beam.midWobble.speed, 5.1f);
    EXPECT_FLOAT_EQ(beam.midWobble.progress, 0.0f);
    EXPECT_FLOAT_EQ(beam.endWobble.progress, 0.0f);
}

// Width 1 at 256 units, 1.25 at 512, 0.75 at 0; the beam starts at the position.
TEST(ArcBeams, WidthByLengthAndStartAtThePosition) {
    BeamPictures pictures;
    struct Case {
        float length, widthScale;
    };
    for (const Case c : {Case{512, 1.25f}, Case{256, 1.0f}, Case{0, 0.75f}, Case{128, 0.875f}}) {
        SCOPED_TRACE(c.length);
        LightningVisual lightning;
        PlasmaVisual plasma;
        EXPECT_TRUE(lightning.bSkipVisibility);
        EXPECT_TRUE(plasma.bSkipVisibility);
        EXPECT_EQ(lightning.arc()->numKnots, 7);
        EXPECT_EQ(plasma.arc()->numKnots, 16);
        EXPECT_EQ(plasma.arc()->jitterStyle, ElectricityArcSkin::JITTER_FULL);
        lightning.setLength(c.length, 0.5f, true);
        plasma.setLength(c.length, 0.0f, false);
        for (ElectricityArcSkin* arc : {lightning.arc(), plasma.arc()}) {
            EXPECT_FLOAT_EQ(arc->widthScale, c.widthScale);
            EXPECT_FLOAT_EQ(arc->size.width, c.length);
            EXPECT_FLOAT_EQ(arc->origin.x, -c.length / 2);
            EXPECT_FLOAT_EQ(arc->taper, 0.5f);
        }
        // The lightning bows by the bend: -0.125 L bend at the middle knot.
        EXPECT_FLOAT_EQ(lightning.arc()->knots[3].baseY, -0.0625f * c.length);
    }
}

TEST(PlasmaVisual, SwitchesToTheNoiseTextureInTheFrameItHitsAndBack) {
    BeamPictures pictures;
    PlasmaVisual plasma;
    Texture* smooth = pictures.texture(L"plasmaSmooth");
    Texture* noise = pictures.texture(L"plasmaNoise");
    struct Case {
        bool bHit;
        Texture* texture;
    };
    for (const Case c : {Case{false, smooth}, Case{true, noise}, Case{true, noise}, Case{false, smooth}}) {
        plasma.setLength(300, 0, c.bHit);
        EXPECT_EQ(plasma.arc()->pTexture, c.texture);
        // The texel rectangle stays the smooth frame's.
        EXPECT_EQ(plasma.arc()->texelRect.right, 16);
    }
    // The smooth texture runs two lengths a second toward the start.
    plasma.tick(0.3, 0.02);
    EXPECT_NEAR(plasma.arc()->textureScroll, -0.6f, 1e-5f);
}

TEST(LightningVisual, FlickersOnlyWhileShown) {
    BeamPictures pictures;
    seedProgramRandom(11);
    LightningVisual lightning;
    lightning.setLength(256, 0, false);
    lightning.tick(0, 0.02);
    const float scroll = lightning.arc()->textureScroll;
    EXPECT_GE(scroll, 0.0f);
    EXPECT_LT(scroll, 1.0f);
    lightning.tick(0, 0.02);
    EXPECT_NE(lightning.arc()->textureScroll, scroll);
    lightning.bHidden = true;
    const float hiddenScroll = lightning.arc()->textureScroll;
    lightning.tick(0, 0.02);
    EXPECT_EQ(lightning.arc()->textureScroll, hiddenScroll);
}

// Level 3: intensity 2, the texture runs 1 unit a second, the end flare is
// 3 to 5 at birth, alpha 191 at 0.1 s, gone at 0.2 s.
TEST(LaserVisual, LevelThreeRunsFlaresAndFades) {
    BeamPictures pictures;
    struct Case {
        int level;
        float intensity;
        float endFlareLow, endFlareHigh;
    };
    for (const Case c : {Case{3, 2.0f, 3.0f, 5.0f}, Case{0, 0.5f, 0.75f, 1.25f}}) {
        SCOPED_TRACE(c.level);
        OqaBase layer;
        auto* laser = new LaserVisual(c.level, Vector(10, 20, 0), 200.0f, HALF_PI);
        layer.appendChild(laser);
        EXPECT_FLOAT_EQ(laser->intensity, c.intensity);
        EXPECT_FLOAT_EQ(laser->rotation.z, HALF_PI);
        auto* quad = static_cast<Quad*>(laser->pSkin);
        EXPECT_TRUE(quad->bTiled);
        EXPECT_FLOAT_EQ(quad->size.width, 200.0f);
        EXPECT_FLOAT_EQ(quad->size.height, 16.0f);
        EXPECT_FLOAT_EQ(quad->origin.x, -100.0f);
        EXPECT_NEAR(laser->pEndFlare->position.x, 10.0f, 1e-4f);
        EXPECT_NEAR(laser->pEndFlare->position.y, 220.0f, 1e-4f);
        EXPECT_EQ(pictures.nameOf(laser->pStartFlare->pSkin), L"flareSmall:2");

        const float u0 = quad->vertexBuffer.data[0].u;
        layer.tick(0, 0.0);
        EXPECT_GE(laser->pEndFlare->scale.x, c.endFlareLow);
        EXPECT_LT(laser->pEndFlare->scale.x, c.endFlareHigh);
        layer.tick(0, 0.05);
        layer.tick(0, 0.05);
        EXPECT_NEAR(quad->vertexBuffer.data[0].u, u0 - c.intensity * 0.05f, 1e-5f);
        EXPECT_EQ(beamAlpha(laser->color), 191u);
        layer.tick(0, 0.1);
        EXPECT_EQ(layer.getChildCount(), 0u);
    }
}

// Full length at birth, half at 0.125 s, gone at 0.25 s.
TEST(UziTracer, ShrinksTowardsItsFarEndAndEnds) {
    BeamPictures pictures;
    OqaBase layer;
    auto* tracer = new UziTracer(Vector(100, 50, 0), Vector(20, 50, 0));
    layer.appendChild(tracer);
    // 80 units of a 16-unit picture, pointing from the gun to the far end.
    EXPECT_FLOAT_EQ(tracer->stretch, 5.0f);
    EXPECT_FLOAT_EQ(tracer->scale.x, 5.0f);
    EXPECT_NEAR(std::fabs(tracer->rotation.z), PI, 1e-5f);
    EXPECT_FLOAT_EQ(tracer->position.x, 20.0f);
    struct Case {
        double dt;
        float scaleX;
        unsigned left;
    };
    for (const Case c : {Case{0.0625, 3.75f, 1}, Case{0.0625, 2.5f, 1}, Case{0.125, 0.0f, 0}}) {
        layer.tick(0, c.dt);
        EXPECT_EQ(layer.getChildCount(), c.left);
        if (c.left) {
            EXPECT_FLOAT_EQ(tracer->scale.x, c.scaleX);
        }
    }
}

namespace {

// A path of length 300 along +x from (5, 6).
void layStrikePath(BezierPath* path) {
    path->addKnot(Vector(5, 6, 0), Vector(100, 0, 0));
    path->addKnot(Vector(305, 6, 0), Vector(100, 0, 0));
}

}  // namespace

TEST(ElectroBeam, FadesToAlpha191AtHalfASecondAndEndsAfterOne) {
    BeamPictures pictures;
    BezierPath path;
    layStrikePath(&path);
    OqaBase layer;
    auto* strike = new ElectroBeam(path);
    layer.appendChild(strike);
    EXPECT_FLOAT_EQ(strike->position.x, 5.0f);
    EXPECT_EQ(strike->mesh()->_knotsX, 16);
    EXPECT_EQ(strike->mesh()->_knotsY, 2);
    struct Case {
        double dt;
        int alpha;  // -1: deleted
    };
    for (const Case c : {Case{0.25, 239}, Case{0.25, 191}, Case{0.5, 0}, Case{0.02, -1}}) {
        layer.tick(0, c.dt);
        if (c.alpha < 0) {
            EXPECT_EQ(layer.getChildCount(), 0u);
        } else {
            ASSERT_EQ(layer.getChildCount(), 1u);
            EXPECT_EQ(static_cast<int>(beamAlpha(strike->color)), c.alpha);
        }
    }
}

// The stripes crawl forward a quarter texture per second; yellow, no fade,
// gone in the first tick after one second.
TEST(WarningBeam, CrawlsForwardWithoutFadingForOneSecond) {
    BeamPictures pictures;
    BezierPath path;
    layStrikePath(&path);
    OqaBase layer;
    auto* warning = new WarningBeam(path);
    layer.appendChild(warning);
    EXPECT_EQ(warning->color, 0xffffff00u);
    EXPECT_NEAR(warning->pathLength, 300.0f, 0.01f);
    layer.tick(0, 0.5);
    // 300 / 16 repeats from -0.125.
    EXPECT_NEAR(warning->mesh()->knotAt(0, 0).u, -0.125f, 1e-5f);
    EXPECT_NEAR(warning->mesh()->knotAt(0, 31).u, -0.125f + 18.75f, 1e-3f);
    layer.tick(0, 0.5);
    ASSERT_EQ(layer.getChildCount(), 1u);
    EXPECT_EQ(warning->color, 0xffffff00u);
    layer.tick(0, 0.02);
    EXPECT_EQ(layer.getChildCount(), 0u);
}
