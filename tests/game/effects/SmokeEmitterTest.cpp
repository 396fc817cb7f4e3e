// The smoke emitter: which of its three layers get puffs by detail setting
// and colours, what each puff is, and the emitter's life when its puffs
// live in outside layers.
#include "game/effects/SmokeEmitter.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/gfx/Texture.h"
#include "fx/BurstParticle.h"
#include "platform/ProgramRandom.h"
#include "support/BurstPictures.h"

namespace {

// Gives null when the child is not a BurstParticle, so a caller must be sure of the child's class
// or test the pointer before using it.
BurstParticle* smokePuff(OqaBase* layer, int i) { return dynamic_cast<BurstParticle*>(layer->getChild(i)); }

}  // namespace

// Builds one emitter per case and counts the puffs straight after construction, without a tick. A
// layer gets either all 4 puffs or none.
TEST(SmokeEmitter, LayersByDetailAndColour) {
    ShipRig rig;
    addBurstPictures(rig);
    SavedProgramRandom saved;
    struct Case {
        int detail;
        uint32_t a, b, c;
        unsigned inA, inB, inC;
    };
    // Detail 0 empties only layer A, even when A has a colour. A colour of 0 empties its own layer
    // at either detail and leaves the other two alone.
    const Case cases[] = {
        {1, 0x80000080u, 0xff0000ffu, 0x8000ffffu, 4, 4, 4},
        {0, 0x80000080u, 0xff0000ffu, 0x8000ffffu, 0, 4, 4},
        {1, 0, 0xff366d80u, 0xff6adbffu, 0, 4, 4},
        {0, 0, 0xff808080u, 0xffffffffu, 0, 4, 4},
        {1, 0x80000080u, 0, 0x8000ffffu, 4, 0, 4},
        {1, 0x80000080u, 0xff0000ffu, 0, 4, 4, 0},
        // Any byte set makes a colour; only alpha here.
        {1, 0x01000000u, 0x01000000u, 0x01000000u, 4, 4, 4},
        {1, 0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "detail " << c.detail << " colours " << std::hex << c.a << " " << c.b
                                        << " " << c.c);
        rig.global->config.detailLevel = c.detail;
        seedProgramRandom(7);
        // With null for all three outside layers, the puffs stay in layers that are the emitter's
        // own children.
        SmokeEmitter smoke(4, c.a, c.b, c.c, nullptr, Vector(10, 20), 3.0f, 10, 100, 0, 6.2831855f, 0.75, 1.5, 1,
                           2, nullptr, nullptr);
        // The three layers exist in the order A, B, C even when a case leaves some or all of them
        // empty.
        ASSERT_EQ(smoke.getChildCount(), 3u);
        EXPECT_EQ(smoke.getChild(0), smoke.pLayerA);
        EXPECT_EQ(smoke.getChild(1), smoke.pLayerB);
        EXPECT_EQ(smoke.getChild(2), smoke.pLayerC);
        EXPECT_EQ(smoke.pLayerA->getChildCount(), c.inA);
        EXPECT_EQ(smoke.pLayerB->getChildCount(), c.inB);
        EXPECT_EQ(smoke.pLayerC->getChildCount(), c.inC);
        for (unsigned i = 0; i < c.inA; ++i) EXPECT_EQ(smokePuff(smoke.pLayerA, i)->color, c.a);
        for (unsigned i = 0; i < c.inB; ++i) EXPECT_EQ(smokePuff(smoke.pLayerB, i)->color, c.b);
        for (unsigned i = 0; i < c.inC; ++i) EXPECT_EQ(smokePuff(smoke.pLayerC, i)->color, c.c);
    }
}

TEST(SmokeEmitter, EachUnitsPuffsShareOneThrow) {
    ShipRig rig;
    addBurstPictures(rig);
    SavedProgramRandom saved;
    // Layer A is filled only at detail 1; at 0 there would be no A puff to compare with B and C.
    rig.global->config.detailLevel = 1;
    seedProgramRandom(11);
    SmokeEmitter smoke(6, 0x80000080u, 0xff0000ffu, 0x8000ffffu, nullptr, Vector(10, 20), 3.0f, 50, 500, 0.5f,
                       3.1415927f, 1.0, 1.5, 3, 9, nullptr, nullptr);
    Texture* smokeFrames = rig.frames(L"smoke");
    Texture* fireFrames = rig.frames(L"explosion");
    for (int i = 0; i < 6; ++i) {
        BurstParticle* a = smokePuff(smoke.pLayerA, i);
        BurstParticle* b = smokePuff(smoke.pLayerB, i);
        BurstParticle* c = smokePuff(smoke.pLayerC, i);
        ASSERT_TRUE(a && b && c);
        EXPECT_EQ(a->texture, smokeFrames);
        EXPECT_EQ(b->texture, smokeFrames);
        EXPECT_EQ(c->texture, fireFrames);
        for (BurstParticle* p : {a, b, c}) {
            EXPECT_TRUE(p->bSkipVisibility);
            EXPECT_EQ(p->start, Vector(10, 20, 3));
            // One unit is the puffs at the same index in the three layers, and they share their
            // end point as well as their start.
            EXPECT_EQ(p->end, b->end);
        }
        // B and C face their throw; A is turned at random.
        const Vector throwB = b->end - b->start;
        // Near the fan's edge the throw shrinks towards zero, where rounding makes its direction
        // meaningless, so such short throws are not checked.
        if (std::hypot(throwB.x, throwB.y) > 1.0f) {
            EXPECT_NEAR(b->rotation.z, std::atan2(throwB.y, throwB.x), 1e-4);
        }
        EXPECT_EQ(c->rotation.z, b->rotation.z);
        EXPECT_GE(b->rate, 1.0);
        EXPECT_LT(b->rate, 1.5);
        EXPECT_EQ(c->rate, b->rate);
        // A plays faster than its unit: with B at 1.2, A runs at 1.5 and lasts about 0.67 s
        // instead of 0.83 s.
        EXPECT_DOUBLE_EQ(a->rate, b->rate * 1.25);
        EXPECT_GE(b->scale.x, 3.0f);
        EXPECT_LT(b->scale.x, 9.0f);
        EXPECT_EQ(c->scale.x, b->scale.x);
        // A is 1 to 1.5 times the size of B: for a B of 4, from 4 up to 6.
        EXPECT_GE(a->scale.x, b->scale.x);
        EXPECT_LT(a->scale.x, b->scale.x * 1.5f);
        // A half fan: the throw is the drawn speed times cos(s * pi / 2), s
        // the angle's place in the fan from -1 to 1.
        const float s = (b->rotation.z - 0.5f) / (3.1415927f / 2);
        const float length = std::hypot(throwB.x, throwB.y);
        // For example, a rotation of 0.5 + pi / 4 gives s = 0.5 and a factor of 0.707, so the
        // length lies between about 35.4 and 353.6. At the fan's edges the factor is 0.
        const float fallOff = std::cos(s * 3.1415927f / 2);
        EXPECT_GE(length, 50.0f * fallOff - 1e-3f);
        EXPECT_LT(length, 500.0f * fallOff + 1e-3f);
    }
}

TEST(SmokeEmitter, AllLayersOutsideLeavesAtItsFirstTickWhileThePuffsPlayOn) {
    ShipRig rig;
    addBurstPictures(rig);
    rig.global->config.detailLevel = 1;
    OqaBase layer, outsideA, outsideB, outsideC;
    // Created with new because the layer it is appended to removes it during the tick; the pointer
    // must not be used after that.
    SmokeEmitter* smoke = new SmokeEmitter(8, 0x80000080u, 0xff008000u, 0xff00ff80u, &outsideA, Vector(5.0f, 6.0f),
                                           0.0f, 40.0f, 80.0f, 0.0f, 6.2831855f, 2.0, 4.0, 1.0f, 2.0f, &outsideB,
                                           &outsideC);
    // The constructor has already put the puffs into the outside layers, before the emitter has a
    // parent or a tick.
    EXPECT_EQ(outsideA.getChildCount(), 8u);
    EXPECT_EQ(outsideB.getChildCount(), 8u);
    ASSERT_EQ(outsideC.getChildCount(), 8u);
    EXPECT_EQ(smokePuff(&outsideC, 7)->color, 0xff00ff80u);
    EXPECT_EQ(smokePuff(&outsideC, 7)->position.y, 6.0f);
    layer.appendChild(smoke);
    layer.tick(0.0, 0.02);
    EXPECT_EQ(layer.getChildCount(), 0u);
    // The puffs end by themselves: rates 2 to 4, lives of 0.25 to 0.5 s.
    for (int i = 0; i < 12; ++i) outsideC.tick(0.0, 0.02);
    // 12 ticks make 0.24 s, just short of the shortest life of 0.25 s. Layer A would not pass
    // here: at 1.25 times the rate its puffs can end after 0.2 s.
    EXPECT_EQ(outsideC.getChildCount(), 8u);
    // Carries on to 26 ticks in all, 0.52 s, just past the longest life of 0.5 s.
    for (int i = 12; i < 26; ++i) outsideC.tick(0.0, 0.02);
    EXPECT_EQ(outsideC.getChildCount(), 0u);
}
