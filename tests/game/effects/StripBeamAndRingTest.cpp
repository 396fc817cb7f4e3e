// The warning line's wait, show and end (also with its object), and the
// expanding ring's growth, hole, fade, reversal and easing.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/Oqa.h"
#include "engine/gfx/Quad.h"
#include "game/effects/BeamPictures.h"
#include "game/effects/EffectQuadStrip.h"
#include "game/effects/ExpandingRing.h"
#include "game/effects/StripBeam.h"
#include "game/paths/MeshSkin.h"

namespace {

// Whether a render of the beam counts it as drawn.
bool stripBeamDraws(Renderable* beam) {
    const int before = OQA->renderablesDrawn;
    beam->render();
    return OQA->renderablesDrawn > before;
}

}  // namespace

TEST(StripBeam, StartsAtItsPositionAndScrollsAtItsSpeed) {
    BeamPictures pictures;
    StripBeam beam(*pictures.frame(L"warningBeam:0"), -0.25f);
    EXPECT_TRUE(beam.bOwnsSkin);
    EXPECT_FLOAT_EQ(beam.strip()->scrollSpeed, -0.25f);
    beam.setLength(480.0f);
    EXPECT_FLOAT_EQ(beam.strip()->size.width, 480.0f);
    EXPECT_FLOAT_EQ(beam.strip()->origin.x, -240.0f);
    const float u = beam.strip()->vertexBuffer.data[0].u;
    beam.lifetime = 10.0;
    beam.tick(0, 2.0);
    EXPECT_FLOAT_EQ(beam.strip()->vertexBuffer.data[0].u, u - 0.5f);
}

// Delay 1 and lifetime 2: invisible for the first second, then shown while
// the lifetime counts down from the frame in which the delay ran out;
// its object dying deletes it at the next tick; lifetime 0 ends at once.
TEST(StripBeam, WaitsShowsAndEndsOrGoesWithItsObject) {
    BeamPictures pictures;
    struct Case {
        double delay, lifetime;
        // The object dies before this tick (-1: never).
        int dieBefore;
        // Per tick of 0.5 s: drawn after it (0/1), or gone (2).
        int states[8];
    };
    const Case cases[] = {
        {1.0, 2.0, -1, {0, 1, 1, 1, 2, 2, 2, 2}},
        {1.0, 2.0, 1, {0, 2, 2, 2, 2, 2, 2, 2}},
        {1.0, 2.0, 3, {0, 1, 1, 2, 2, 2, 2, 2}},
        {0.0, 0.0, -1, {2, 2, 2, 2, 2, 2, 2, 2}},
        {0.0, 1.25, -1, {1, 1, 2, 2, 2, 2, 2, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.delay + 10 * c.lifetime + 100 * c.dieBefore);
        OqaBase layer;
        auto object = std::make_unique<OqaBase>();
        auto* beam = new StripBeam(*pictures.frame(L"warningBeam:0"), -0.25f);
        beam->setLength(100.0f);
        beam->delay = c.delay;
        beam->lifetime = c.lifetime;
        beam->attachTo(object.get());
        layer.appendChild(beam);
        EXPECT_TRUE(beam->bAttached);
        for (int tick = 0; tick < 8; ++tick) {
            if (tick == c.dieBefore) object.reset();
            layer.tick(0, 0.5);
            if (c.states[tick] == 2) {
                EXPECT_EQ(layer.getChildCount(), 0u) << tick;
                break;
            }
            ASSERT_EQ(layer.getChildCount(), 1u) << tick;
            EXPECT_EQ(stripBeamDraws(beam), c.states[tick] == 1) << tick;
        }
    }
}

namespace {

// Nearest and farthest knot from the ring's centre.
void ringKnotExtent(MeshSkin* mesh, float* nearest, float* farthest) {
    *nearest = 1e9f;
    *farthest = 0.0f;
    for (const Vertex& k : mesh->knots) {
        const float d = std::hypot(k.x, k.y);
        *nearest = std::min(*nearest, d);
        *farthest = std::max(*farthest, d);
    }
}

}  // namespace

// Rate 0.5, inner lag 0.5, radius 100: a full disc of radius 50 at alpha 191
// after 1 s; in the tick after 2 s both edges at 100, alpha 0, and it asks to
// go (drawn that frame still). Reversed and eased it starts full size at alpha
// 0 and ends at size 0 and alpha 255.
TEST(ExpandingRing, GrowsFadesOpensItsHoleAndReversesWithEasing) {
    BeamPictures pictures;
    struct Case {
        bool bReverse, bEaseOut;
        double age;
        float inner, outer;
        uint32_t alpha;
        bool bEnds;
    };
    const Case cases[] = {
        {false, false, 0.5, 0, 25, 239, false},
        {false, false, 1.0, 0, 50, 191, false},
        {false, false, 1.5, 50, 75, 111, false},
        {false, false, 2.0, 100, 100, 0, true},
        {false, true, 1.0, 0, 75, 111, false},
        {true, true, 0.0, 100, 100, 0, false},
        {true, true, 1.0, 0, 75, 111, false},
        {true, true, 2.0, 0, 0, 255, true},
        {true, false, 1.0, 0, 50, 191, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.age + 10 * c.bReverse + 100 * c.bEaseOut);
        OqaBase layer;
        auto* ring = new ExpandingRing(*pictures.frame(L"ringC:0"), 6, 0xff8040c0u, Vector(30, 40), 2.0f, 100.0f, 0.5,
                                       0.5);
        ring->bReverse = c.bReverse;
        ring->bEaseOut = c.bEaseOut;
        layer.appendChild(ring);
        EXPECT_FLOAT_EQ(ring->position.x, 30.0f);
        EXPECT_FLOAT_EQ(ring->position.z, 2.0f);
        EXPECT_EQ(ring->mesh()->_knotsX, 32);
        // Six repeats of the 16-unit frame round the ring.
        EXPECT_FLOAT_EQ(ring->mesh()->knotAt(0, 31).u - ring->mesh()->knotAt(0, 0).u, 6.0f);
        ring->tick(0, c.age);
        EXPECT_NEAR(std::min(ring->innerRadius, ring->outerRadius), c.inner, 1e-3f);
        EXPECT_NEAR(std::max(ring->innerRadius, ring->outerRadius), c.outer, 1e-3f);
        float nearest, farthest;
        ringKnotExtent(ring->mesh(), &nearest, &farthest);
        EXPECT_NEAR(nearest, c.inner, 1e-3f);
        EXPECT_NEAR(farthest, c.outer, 1e-3f);
        EXPECT_EQ(ring->color >> 24, c.alpha);
        EXPECT_EQ(ring->color & 0xffffffu, 0x8040c0u);
        EXPECT_EQ(ring->bDestroyRequested, c.bEnds);
    }
}
