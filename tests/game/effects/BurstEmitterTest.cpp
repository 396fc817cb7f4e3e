// The burst emitters on stub pictures with a seeded program generator: how
// long emitters live, the bubbles' frames, fading and pulse, the fans'
// speeds, the flames' colours and stretch, and the sparks' gap and turn.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/gfx/Skin.h"
#include "engine/gfx/Texture.h"
#include "fx/BurstParticle.h"
#include "fx/ParticleBurst.h"
#include "game/effects/AirBubble.h"
#include "game/effects/AirBubbleEmitter.h"
#include "game/effects/FlameBurstEmitter.h"
#include "game/effects/FlameBurstParticle.h"
#include "game/effects/SmokeEmitter.h"
#include "game/effects/SpriteBurstEmitter.h"
#include "game/effects/SpriteBurstParticle.h"
#include "game/effects/VentEmitter.h"
#include "game/effects/VentParticle.h"
#include "platform/ProgramRandom.h"
#include "support/BurstPictures.h"

namespace {

constexpr float BURST_PI = 3.1415927f;
constexpr float BURST_TWO_PI = 6.2831855f;

// Null when the child is of another type, so a wrong particle class shows up as a null pointer
// instead of a bad cast.
template <typename T>
T* burstChild(OqaBase& parent, int i) {
    return dynamic_cast<T*>(parent.getChild(i));
}

}  // namespace

// Runs every emitter twice, with no particles and with ten. The steps of 0.25 s are exact in
// binary, so four of them add up to exactly 1 s and the end of a life can be tested to the tick.
TEST(BurstEmitters, LeaveWhenTheirLastParticleIsGone) {
    ShipRig rig;
    addBurstPictures(rig);
    rig.global->config.detailLevel = 1;
    SavedProgramRandom saved;
    seedProgramRandom(3);
    Skin* spark = static_cast<Skin*>(rig.resources.find(L"sparkB:0", true));
    using Make = std::function<OqaBase*(int count)>;
    struct Case {
        const char* name;
        // Builds a fresh emitter with the given number of particles. The raw pointer goes straight
        // to appendChild, and the test never deletes it.
        Make make;
        // Ticks of 0.25 s the emitter is still there after, and gone after.
        int aliveAfter;
        // A particle still exists at the tick where its age equals its life and goes at the next:
        // a life of 1 s lasts through tick 4 and is gone after tick 5, one of 2 s at the latest
        // after tick 9.
        int goneAfter;
    };
    // The lambdas for the sparks and the library burst capture spark and rig by reference, so both
    // must outlive this table.
    const Case cases[] = {
        {"bubbles", [](int n) { return new AirBubbleEmitter(n, 0xffffffffu, Vector(0, 0), 0, 10, 100, 0, BURST_TWO_PI, 1.0, 1.0, 4, 6); }, 4, 5},
        {"smoke", [](int n) { return new SmokeEmitter(n, 0x80000080u, 0xff0000ffu, 0x8000ffffu, nullptr, Vector(0, 0), 0, 10, 100, 0, BURST_TWO_PI, 1.0, 1.0, 1, 2, nullptr, nullptr); }, 4, 5},
        {"flames", [](int n) { return new FlameBurstEmitter(n, Vector(0, 0), 0, 300, 350, 0, BURST_PI / 32, 1.0, 1.0, 0.75f, 1.25f); }, 4, 5},
        {"vent", [](int n) { return new VentEmitter(n, 0xff0000ffu, Vector(0, 0), 0, 50, 100, BURST_PI / 2, BURST_PI, 1.0); }, 4, 5},
        // Sparks of rate 1 live 1 to 2 s.
        {"sparks", [&](int n) { return new SpriteBurstEmitter(spark, n, Vector(0, 0), 0, 0, BURST_TWO_PI, 200, 800, 0.5f, 1, 1); }, 4, 9},
        {"library burst", [&](int n) { return new ParticleBurst(n, true, 0xffffffffu, rig.frames(L"smoke"), 0, 0, 0, 10, 10, 0, 0, 1.0, 1.0, 1, 1); }, 4, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Count 0: gone at the first tick.
        OqaBase empty;
        // Even an emitter without particles is a child until it is ticked; being empty does not
        // remove it on appending.
        empty.appendChild(c.make(0));
        EXPECT_EQ(empty.getChildCount(), 1u);
        empty.tick(0.0, 0.25);
        EXPECT_EQ(empty.getChildCount(), 0u);
        // Count 10: there as long as a particle is.
        OqaBase layer;
        layer.appendChild(c.make(10));
        for (int i = 1; i <= c.aliveAfter; ++i) layer.tick(0.25 * i, 0.25);
        EXPECT_EQ(layer.getChildCount(), 1u);
        // Goes on from the tick where the loop above stopped, so the time handed over stays
        // continuous: for the sparks, ticks 5 to 9.
        for (int i = c.aliveAfter + 1; i <= c.goneAfter; ++i) layer.tick(0.25 * i, 0.25);
        EXPECT_EQ(layer.getChildCount(), 0u);
    }
}

// Covers the choice of frame, then one whole life, then the pulse, each on bubbles without a
// parent. With nothing to remove them, their end shows only in bDestroyRequested.
TEST(AirBubble, FrameBySizeFadeAndPulse) {
    ShipRig rig;
    addBurstPictures(rig);
    Texture* frames = rig.frames(L"airBubble");
    // The size is halved once per frame step and left is what remains: 3.0 becomes 1.5, then 0.75
    // at frame 2. The 1.1 is not halved, and 100 stops at the last frame after three halvings,
    // with 12.5 left.
    struct Case {
        float size;
        int frame;
        float left;
    };
    // Four frames, each twice the size of the one before.
    const Case sizes[] = {{3.0f, 2, 0.75f}, {1.1f, 0, 1.1f}, {0.5f, 0, 0.5f}, {2.2f, 1, 1.1f}, {100.0f, 3, 12.5f}};
    for (const Case& c : sizes) {
        SCOPED_TRACE(c.size);
        AirBubble bubble(0xffffffffu, Vector(0, 0), 0, 0, 0, 2.0, c.size);
        EXPECT_EQ(bubble.pSkin, frames->skins[c.frame]);
        EXPECT_FLOAT_EQ(bubble.size, c.left);
        EXPECT_TRUE(bubble.bSkipVisibility);
        // Nothing shows before the first tick.
        EXPECT_EQ(bubble.color, 0x00ffffffu);
    }

    // A life of 2 s: alpha 204 until 1.2 s, then down to 0 at 2 s.
    struct Moment {
        double t;
        uint32_t alpha;
    };
    // The fade covers the last 0.8 s and cuts off fractions: at 1.25 s, 0.75 / 0.8 of 204 is
    // 191.25, giving 191; at 1.5 s, 127.5 gives 127.
    const Moment moments[] = {{0.5, 204}, {1.0, 204}, {1.25, 191}, {1.5, 127}, {1.75, 63}, {2.0, 0}};
    // The two zeros before the lifetime leave the bubble without a throw, so just the rise and the
    // sway move it. The colour's own alpha of ff is replaced by the fade, while 102030 must
    // survive.
    AirBubble bubble(0xff102030u, Vector(10, 20), 5, 0, 0, 2.0, 1);
    double t = 0;
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.t);
        // Takes the absolute time and the step since the last moment; t has to follow m.t, or the
        // bubble would age too fast.
        bubble.tick(m.t, m.t - t);
        t = m.t;
        EXPECT_EQ(bubble.color, (m.alpha << 24) | 0x102030u);
        // Rising 64 units a second, swaying at most 8 units times the age fraction.
        EXPECT_FLOAT_EQ(bubble.position.y, 20.0f + 64.0f * float(m.t));
        EXPECT_LE(std::abs(bubble.position.x - 10.0f), 8.0f * float(m.t / 2.0) + 1e-4f);
        EXPECT_EQ(bubble.position.z, 5.0f);
        EXPECT_FALSE(bubble.bDestroyRequested);
    }
    // At exactly 2 s the bubble was invisible but not yet ended; the first tick beyond its life
    // asks for the removal.
    bubble.tick(2.25, 0.25);
    EXPECT_TRUE(bubble.bDestroyRequested);

    // Every bubble pulses with the context's time: 1 + 1/32 at time 0,
    // 1 - 1/32 at 1/8 s.
    AirBubble pulsing(0xffffffffu, Vector(0, 0), 0, 0, 0, 2.0, 1);
    // A step of zero applies the pulse without ageing the bubble. The height is the reciprocal of
    // the width, so the picture keeps its area.
    pulsing.tick(0.0, 0.0);
    EXPECT_FLOAT_EQ(pulsing.scale.x, 1.03125f);
    EXPECT_FLOAT_EQ(pulsing.scale.y, 1.0f / 1.03125f);
    pulsing.tick(0.125, 0.125);
    EXPECT_FLOAT_EQ(pulsing.scale.x, 0.96875f);
}

// A bubble ends once its age is past its lifetime: 0 is not past 0, but 0.02 is, and 0 is already
// past -1. In all three cases the alpha has to stay 0.
TEST(AirBubble, LifetimeOfZeroOrLessShowsNothing) {
    ShipRig rig;
    addBurstPictures(rig);
    struct Case {
        double lifetime;
        double dt;
        bool bEnded;
    };
    const Case cases[] = {{0.0, 0.0, false}, {0.0, 0.02, true}, {-1.0, 0.0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lifetime);
        AirBubble bubble(0xffffffffu, Vector(0, 0), 0, 0, 0, c.lifetime, 1);
        bubble.tick(c.dt, c.dt);
        EXPECT_EQ(bubble.bDestroyRequested, c.bEnded);
        EXPECT_EQ(bubble.color >> 24, 0u);
    }
}

// The seed makes the draws repeat, so the bounds on random speeds give the same result in each
// run.
TEST(AirBubbleEmitter, FullCircleKeepsSpeedsHalfCircleSlowsItsEdges) {
    ShipRig rig;
    addBurstPictures(rig);
    SavedProgramRandom saved;
    seedProgramRandom(5);
    struct Case {
        float spread;
        bool bFallOff;
    };
    const Case cases[] = {{BURST_TWO_PI, false}, {BURST_PI, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spread);
        AirBubbleEmitter burst(40, 0xffffffffu, Vector(1, 2), 3, 100, 200, 1.0f, c.spread, 3.0, 10.0, 4, 20);
        ASSERT_EQ(burst.getChildCount(), 40u);
        // Starts above any speed drawn here, so the first bubble always replaces it.
        float slowest = 1000.0f;
        for (int i = 0; i < 40; ++i) {
            AirBubble* b = burstChild<AirBubble>(burst, i);
            ASSERT_NE(b, nullptr);
            EXPECT_EQ(b->start, Vector(1, 2, 3));
            EXPECT_GE(b->lifetime, 3.0);
            EXPECT_LT(b->lifetime, 10.0);
            // The throw is as long as the drawn speed, not speed times lifetime: with lifetimes
            // from 3 s up, a product would be at least 300 and break the limit of 200.
            const Vector throwOf = b->end - b->start;
            const float speed = std::hypot(throwOf.x, throwOf.y);
            slowest = std::min(slowest, speed);
            if (!c.bFallOff) {
                EXPECT_GE(speed, 100.0f - 1e-3f);
                EXPECT_LT(speed, 200.0f + 1e-3f);
            }
        }
        // The drawn speeds start at 100, so a value below 30 can only come from slowing towards
        // the edges of the fan.
        if (c.bFallOff)
            EXPECT_LT(slowest, 30.0f);
        else
            EXPECT_GE(slowest, 100.0f - 1e-3f);
    }
}

// Equal lower and upper limits for speed, lifetime and size, and a spread of 0, take the chance
// out of this flame, so exact values can be expected without a seed.
TEST(FlameBurstParticle, CoolsFromYellowThroughRedToGreyAndEndsSquare) {
    ShipRig rig;
    addBurstPictures(rig);
    Texture* frames = rig.frames(L"explosion");
    FlameBurstEmitter burst(1, Vector(10, 20), 3, 300, 300, BURST_PI / 2, 0, 1.0, 1.0, 2, 2);
    FlameBurstParticle* flame = burstChild<FlameBurstParticle>(burst, 0);
    ASSERT_NE(flame, nullptr);
    EXPECT_TRUE(flame->bSkipVisibility);
    EXPECT_FLOAT_EQ(flame->rotation.z, BURST_PI / 2);
    // The life is 1 s, so d is both time and age fraction. The colour reaches 0000ff at 0.25, then
    // each byte moves evenly to 40: halfway, at 0.625, ff has become 9f and 00 has become 20. The
    // frame is 4d rounded down, so 0.625 gives 2 and the fifth frame shows at d = 1.
    struct Moment {
        double d;
        uint32_t colour;
        int frame;
        float length;
        float travelled;
    };
    // Five frames over the life; the length from 6 to 1 times the size;
    // 300 units with the ease-out 1 - (1 - d)^2.
    const Moment moments[] = {
        {0.125, 0xff007fffu, 0, 10.75f, 70.3125f},
        {0.25, 0xff0000ffu, 1, 9.5f, 131.25f},
        {0.625, 0xff20209fu, 2, 5.75f, 257.8125f},
        {1.0, 0xff404040u, 4, 2.0f, 300.0f},
    };
    double t = 0;
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.d);
        // Ticking the emitter must carry the step on to its particle; the flame is never ticked
        // directly.
        burst.tick(m.d, m.d - t);
        t = m.d;
        EXPECT_EQ(flame->color, m.colour);
        EXPECT_EQ(flame->pSkin, frames->skins[m.frame]);
        // The length is the size times 6 - 5d, for example 2 * 5.375 = 10.75 at 0.125. The width
        // stays at the size, so both are 2 at the end.
        EXPECT_FLOAT_EQ(flame->scale.x, m.length);
        EXPECT_FLOAT_EQ(flame->scale.y, 2.0f);
        EXPECT_NEAR(flame->position.x, 10.0f, 1e-4);
        EXPECT_FLOAT_EQ(flame->position.y, 20.0f + m.travelled);
        EXPECT_EQ(flame->position.z, 3.0f);
    }
    // The flame leaves its emitter in this tick, so the pointer must not be used from here on.
    burst.tick(1.125, 0.125);
    EXPECT_EQ(burst.getChildCount(), 0u);
}

TEST(VentParticle, SwirlsOutAndShrinks) {
    ShipRig rig;
    addBurstPictures(rig);
    VentParticle puff(0xff00ff80u, Vector(0, 0), 1, 100, 0, 2.0);
    EXPECT_EQ(puff.pSkin, rig.resources.find(L"particleVent:0", true));
    EXPECT_EQ(puff.color, 0xff00ff80u);
    EXPECT_TRUE(puff.bSkipVisibility);
    // Read before the first tick, since ticking advances it; the expected positions then hold for
    // any starting angle.
    const float swirl = puff.swirlAngle;
    puff.tick(0.25, 0.25);
    // a = 0.5: scale 0.75, the swirl turned by 0.25 * 4 * 2, 10 units out
    // of the eased point 75 units along.
    EXPECT_FLOAT_EQ(puff.scale.x, 0.75f);
    EXPECT_FLOAT_EQ(puff.scale.y, 0.75f);
    EXPECT_FLOAT_EQ(puff.swirlAngle, swirl + 2.0f);
    EXPECT_NEAR(puff.position.x, 75.0f + 10.0f * std::cos(swirl + 2.0f), 1e-3);
    EXPECT_NEAR(puff.position.y, 10.0f * std::sin(swirl + 2.0f), 1e-3);
    // The last argument is a rate of 2, so 0.5 s is the full life: the scale has run down to 0,
    // but the removal waits for the next tick.
    puff.tick(0.5, 0.25);
    EXPECT_FALSE(puff.bDestroyRequested);
    EXPECT_NEAR(puff.scale.x, 0.0f, 1e-6);
    puff.tick(0.75, 0.25);
    EXPECT_TRUE(puff.bDestroyRequested);
}

// Aims the fans at 3 pi/2, the middle of the sector to be kept free, where a missing gap would
// show at once.
TEST(SpriteBurstEmitter, PartialFanLeavesTheSectorBelowFree) {
    ShipRig rig;
    addBurstPictures(rig);
    SavedProgramRandom saved;
    seedProgramRandom(9);
    Skin* spark = static_cast<Skin*>(rig.resources.find(L"sparkB:0", true));
    struct Case {
        float direction;
        float spread;
        bool bGap;
    };
    // The gap depends on whether the spread is below a full turn: 6.28 just misses 2 pi and still
    // has it, while 2 pi itself and anything larger do not.
    const Case cases[] = {
        {3 * BURST_PI / 2, BURST_PI, true},
        {3 * BURST_PI / 2, 6.28f, true},
        {3 * BURST_PI / 2, BURST_TWO_PI, false},
        {3 * BURST_PI / 2, 7.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spread);
        SpriteBurstEmitter burst(spark, 300, Vector(0, 0), 0, c.direction, c.spread, 50, 300, 0.5f, 1, 4);
        // The gap costs no sparks: all 300 are there even when the sector stays empty.
        ASSERT_EQ(burst.getChildCount(), 300u);
        int below = 0;
        for (int i = 0; i < 300; ++i) {
            const SpriteBurstParticle* p = burstChild<SpriteBurstParticle>(burst, i);
            const float angle = p->rotation.z;
            // The sector is pi/4 wide, centred on 3 pi/2. The margin of 1e-4 lets sparks stand on
            // its borders despite rounding.
            if (angle > 11 * BURST_PI / 8 + 1e-4f && angle < 13 * BURST_PI / 8 - 1e-4f) ++below;
            // Speed, size and life come from one draw v: the faster, the
            // bigger and the longer lived (rate 4 down to 2).
            const float v = (p->speed - 50.0f) / 250.0f;
            // A speed of 175, for instance, gives v = 0.5, size 0.75 and rate 3. The length is
            // half the speed and stops at 50, which is reached from speed 100 on.
            EXPECT_NEAR(p->size, 0.5f + 0.5f * v, 1e-4);
            EXPECT_NEAR(p->rate, 4.0 - 2.0 * v, 1e-4);
            EXPECT_FLOAT_EQ(p->length, std::min(p->speed * 0.5f, 50.0f));
            EXPECT_EQ(p->scale.x, 0.0f);
            EXPECT_TRUE(p->bSkipVisibility);
        }
        // An even full circle would put about 300 / 8, or 37, sparks in the sector, so more than
        // 10 leaves ample room for chance.
        if (c.bGap)
            EXPECT_EQ(below, 0);
        else
            EXPECT_GT(below, 10);
    }
}

// The turn adds up to exactly minus the cosine of the starting angle over one life, which a cosine
// taken anew from the turning angle would not. Sparks thrown to either side thus bend downwards.
TEST(SpriteBurstParticle, TurnsByMinusTheCosineOfItsAngleAndStretchesAtMidLife) {
    ShipRig rig;
    addBurstPictures(rig);
    Skin* spark = static_cast<Skin*>(rig.resources.find(L"sparkB:0", true));
    // The stretch expected below divides by this width, so another picture size must stop the test
    // here.
    ASSERT_EQ(spark->size.width, 16.0f);
    struct Case {
        float angle;
        float turned;
    };
    const Case cases[] = {{0.0f, -1.0f}, {BURST_PI / 2, 0.0f}, {BURST_PI, 1.0f}, {BURST_PI / 3, -0.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        SpriteBurstParticle p(spark, Vector(0, 0), 2, c.angle, 100, 0.75f, 1.0);
        EXPECT_EQ(p.rotation.z, c.angle);
        for (int i = 1; i <= 2; ++i) p.tick(0.25 * i, 0.25);
        // Half its life: full length 50 over the skin's 16.
        EXPECT_FLOAT_EQ(p.scale.x, 50.0f / 16.0f);
        EXPECT_FLOAT_EQ(p.scale.y, 0.75f);
        // The second half of the life takes the length back to 0, as it was at birth, and
        // completes the turn.
        for (int i = 3; i <= 4; ++i) p.tick(0.25 * i, 0.25);
        EXPECT_NEAR(p.rotation.z - c.angle, c.turned, 1e-5);
        EXPECT_NEAR(p.scale.x, 0.0f, 1e-5);
        EXPECT_FALSE(p.bDestroyRequested);
        // The last frame still moves.
        const Vector before = p.position;
        // One more step of 0.25 s at speed 100 covers 25 units, so a limit of 24 proves that the
        // ending tick moves the spark in full.
        p.tick(1.25, 0.25);
        EXPECT_TRUE(p.bDestroyRequested);
        EXPECT_GT(std::hypot(p.position.x - before.x, p.position.y - before.y), 24.0f);
    }
    // A spark thrown straight up flies straight: 25 units a tick.
    SpriteBurstParticle up(spark, Vector(3, 4), 0, BURST_PI / 2, 100, 1, 1.0);
    for (int i = 1; i <= 4; ++i) up.tick(0.25 * i, 0.25);
    EXPECT_NEAR(up.position.x, 3.0f, 1e-3);
    EXPECT_NEAR(up.position.y, 104.0f, 1e-3);
}

// The order matters: the particle that keeps its angle is made first and must leave the generator
// untouched, so that the second one gets the first draw after the seed.
TEST(BurstParticle, KeepsOrDrawsItsAngleAndPlaysItsFramesOnce) {
    ShipRig rig;
    addBurstPictures(rig);
    SavedProgramRandom saved;
    Texture* frames = rig.frames(L"smoke");
    seedProgramRandom(1);
    const uint32_t before = programRandomState;
    BurstParticle kept(true, 0x8000ffffu, frames, Vector(1, 2), 3, 40, BURST_PI / 2, 2.0, 1.5f);
    // A kept angle draws nothing.
    EXPECT_EQ(programRandomState, before);
    EXPECT_FLOAT_EQ(kept.rotation.z, BURST_PI / 2);
    EXPECT_EQ(kept.color, 0x8000ffffu);
    EXPECT_EQ(kept.scale.x, 1.5f);
    EXPECT_EQ(kept.scale.y, 1.5f);
    EXPECT_TRUE(kept.bSkipVisibility);
    EXPECT_EQ(kept.start, Vector(1, 2, 3));
    // A clear flag turns it by 2 pi times one draw (41 / 65536 from seed 1).
    BurstParticle turned(false, 0x8000ffffu, frames, Vector(1, 2), 3, 40, BURST_PI / 2, 2.0, 1.5f);
    // The pi/2 handed in does not show in this rotation, which comes from the draw alone.
    EXPECT_FLOAT_EQ(turned.rotation.z, BURST_TWO_PI * 41.0f / 65536.0f);
    struct Moment {
        double t;
        int frame;
        float y;
    };
    // Rate 2: d = 2t; five frames; 40 units eased out.
    const Moment moments[] = {{0.125, 1, 2.0f + 17.5f}, {0.25, 2, 2.0f + 30.0f}, {0.5, 4, 2.0f + 40.0f}};
    double t = 0;
    for (const Moment& m : moments) {
        kept.tick(m.t, m.t - t);
        t = m.t;
        EXPECT_EQ(kept.pSkin, frames->skins[m.frame]);
        EXPECT_FLOAT_EQ(kept.position.y, m.y);
        EXPECT_FALSE(kept.bDestroyRequested);
    }
    // This tick takes d to 1.25, past the end; at d = 1 the particle still showed its last frame.
    kept.tick(0.625, 0.125);
    EXPECT_TRUE(kept.bDestroyRequested);
}
