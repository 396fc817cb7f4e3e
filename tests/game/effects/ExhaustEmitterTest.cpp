// The exhaust emitter: its pool's start, a respawn at the centre and at the
// edge of the nozzle line, the puffs' flight and fade, and a pool that
// allocates nothing while it runs.
#include "game/effects/ExhaustEmitter.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "engine/core/object/ObjectTally.h"
#include "platform/ProgramRandom.h"
#include "support/ShipRig.h"

namespace {

// The program generator's next state will be `next` (its draw next >> 16).
void exhaustNextState(uint32_t next) {
    const uint32_t a = 214013u;
    uint32_t inverse = a;
    for (int i = 0; i < 5; ++i) inverse *= 2u - a * inverse;
    programRandomState = (next - 2531011u) * inverse;
}

int shownOf(const ExhaustEmitter& emitter) {
    int shown = 0;
    for (int i = 0; i < emitter.count; ++i) shown += emitter.pParticles[i].bHidden ? 0 : 1;
    return shown;
}

}  // namespace

TEST(ExhaustEmitter, DefaultsAndAStreamThatStartsWithinAQuarterSecond) {
    ShipRig rig;
    seedProgramRandom(515);
    ExhaustEmitter emitter(20);
    EXPECT_EQ(emitter.count, 20);
    EXPECT_FLOAT_EQ(emitter.size, 1.0f);
    EXPECT_FLOAT_EQ(emitter.width, 8.0f);
    EXPECT_FLOAT_EQ(emitter.speed, 100.0f);
    EXPECT_EQ(emitter.colour, 0xffffffffu);
    for (int i = 0; i < emitter.count; ++i) {
        EXPECT_TRUE(emitter.pParticles[i].bSkipVisibility);
        EXPECT_EQ(emitter.pParticles[i].pSkin, rig.frames(L"particleExhaust")->skins[0]);
    }
    // Nothing on the first frame; everything within a quarter second.
    EXPECT_EQ(shownOf(emitter), 0);
    int firstShown = -1;
    for (int i = 1; i <= 16; ++i) {
        emitter.tick(i / 64.0, 1.0 / 64);
        if (firstShown < 0 && shownOf(emitter) > 0) firstShown = i;
    }
    EXPECT_GT(firstShown, 0);
    EXPECT_EQ(shownOf(emitter), 20);
}

TEST(ExhaustEmitter, CentrePuffsLiveAQuarterSecondAtFullSizeEdgePuffsAnEighthAtHalf) {
    ShipRig rig;
    ExhaustEmitter emitter(4);
    emitter.position = Vector(100.0f, 50.0f, 7.0f);
    emitter.angle = 0.0f;
    emitter.width = 16.0f;
    emitter.speed = 256.0f;
    emitter.size = 0.75f;
    emitter.colour = 0xff0040ffu;

    struct Case {
        uint32_t state;  // the draw u is state / 2^32: s = 2u - 1
        float rate, scale, y;
        int lifeTicks;  // ticks of 1/64 s until the respawn
    };
    const Case cases[] = {
        {0x80000000u, 4.0f, 0.75f, 50.0f, 16},  // s = 0: the centre
        {0x00000000u, 8.0f, 0.375f, 42.0f, 8},  // s = -1: the right-hand edge
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        ExhaustParticle& p = emitter.pParticles[0];
        exhaustNextState(c.state);
        emitter.respawn(&p);
        EXPECT_EQ(p.age, 0.0f);
        EXPECT_FLOAT_EQ(p.rate, c.rate);
        EXPECT_NEAR(p.scale.x, c.scale, 1e-6f);
        EXPECT_NEAR(p.position.x, 100.0f, 1e-4f);
        EXPECT_NEAR(p.position.y, c.y, 1e-4f);
        EXPECT_EQ(p.position.z, 0.0f);
        EXPECT_FLOAT_EQ(p.velocity.x, 256.0f);
        EXPECT_NEAR(p.velocity.y, 0.0f, 1e-4f);
        EXPECT_EQ(p.color, 0xff0040ffu);
        EXPECT_FALSE(p.bHidden);

        // It flies at its velocity and fades by its age before the step.
        int ticks = 0;
        float lastX = p.position.x;
        while (p.age != 0.0f || ticks == 0) {
            lastX = p.position.x;
            emitter.tick(0.0, 1.0 / 64);
            ++ticks;
            if (ticks == c.lifeTicks / 2) {
                EXPECT_NEAR(p.position.x, 100.0f + 256.0f * ticks / 64, 1e-3f);
                EXPECT_EQ(p.color >> 24, c.lifeTicks == 16 ? 143u : 159u);
            }
            ASSERT_LE(ticks, 32);
        }
        EXPECT_EQ(ticks, c.lifeTicks);
        EXPECT_GT(lastX, 100.0f);
    }
}

TEST(ExhaustEmitter, RunningPoolAllocatesNoObject) {
    ShipRig rig;
    seedProgramRandom(9);
    ExhaustEmitter emitter(20);
    ObjectTally tally;
    {
        ObjectTally::Scope scope(&tally);
        for (int i = 0; i < 600; ++i) {
            emitter.angle = i * 0.01f;
            emitter.tick(i / 60.0, 1.0 / 60);
        }
    }
    EXPECT_EQ(tally.getLive(), 0);
    EXPECT_EQ(shownOf(emitter), 20);
}
