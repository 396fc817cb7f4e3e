// The particle effects on a small set of named resources: throws and
// lifetimes with a fixed seed, frames over a particle's life, flares, glints,
// sparks, and every effect removing itself.
#include "fx/ParticleBurst.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/ResourceManager.h"
#include "engine/gfx/MathConstants.h"
#include "engine/gfx/Quad.h"
#include "engine/gfx/Texture.h"
#include "fx/BurstParticle.h"
#include "fx/ExplosionEffect.h"
#include "fx/FlareEffect.h"
#include "fx/GlintEffect.h"
#include "fx/GlintParticle.h"
#include "fx/ParticleThrow.h"
#include "fx/SmokeEffect.h"
#include "fx/SparkEffect.h"
#include "fx/SparkStreak.h"
#include "platform/ProgramRandom.h"
#include "support/ExpectFatal.h"
#include "support/LoggedEngine.h"

namespace {

// A bare engine whose resource manager knows the effects' textures and skins,
// each texture an atlas of 16 x 16 frames side by side.
struct EffectWorld {
    LoggedEngine logged;
    ResourceManager resources;
    // Owns the textures; the resource manager is given plain pointers to them. As the last member
    // it is destroyed first.
    std::vector<std::unique_ptr<Texture>> textures;

    EffectWorld() {
        logged.engine.hq2x = 1;
        logged.engine.pResourceManager = &resources;
        add(L"explosion", 5);
        add(L"smoke", 5);
        add(L"flareSmall", 3);
        // A single skin is registered under its own name, "name:index", besides the texture that
        // add registers.
        resources.addResource(L"flareBig:0", add(L"flareBig", 1)->skins[0]);
        resources.addResource(L"glint:0", add(L"glint", 1)->skins[0]);
        Texture* spark = add(L"spark", 2);
        resources.addResource(L"spark:0", spark->skins[0]);
        resources.addResource(L"spark:1", spark->skins[1]);
    }
    // Runs before the members are destroyed, so the engine never points at a destroyed manager.
    ~EffectWorld() { logged.engine.pResourceManager = nullptr; }

    Texture* add(const wchar_t* name, int frames) {
        textures.emplace_back(new Texture(16 * frames, 16, 0));
        Texture* t = textures.back().get();
        // The skins the texture already has are deleted before the list is cleared, as the list
        // holds plain pointers. Afterwards skins[i] is exactly frame i.
        for (Skin* s : t->skins) delete s;
        t->skins.clear();
        // The rectangle's order is left, top, bottom, right: frame 2 is {32, 0, 16, 48}.
        for (int i = 0; i < frames; ++i) t->skins.push_back(t->makeQuad(ImageRect{16 * i, 0, 16, 16 * (i + 1)}));
        resources.addResource(name, t);
        return t;
    }
    // The cast is unchecked, so the name must be one registered for a texture; "spark:0", for
    // example, is a skin.
    Texture* texture(const wchar_t* name) { return static_cast<Texture*>(resources.find(name, true)); }
    Skin* skin(const wchar_t* name) { return static_cast<Skin*>(resources.find(name, true)); }
};

template <typename T>
T* childAt(OqaBase& parent, int i) {
    // Gives null if the child is of another type, which the callers can assert on.
    return dynamic_cast<T*>(parent.getChild(i));
}

}  // namespace

TEST(ParticleBurst, FramesRunOnceOverTheLife) {
    EffectWorld world;
    OqaBase layer;
    Texture* frames = world.texture(L"explosion");
    // Both ends of the rate range are 2, so the life is exactly 1 / 2 = 0.5 s, and equal distances
    // of 10 leave nothing else to chance in the path's length.
    ParticleBurst* burst = new ParticleBurst(1, true, 0xFF8080FFu, frames, 0, 0, 0, 10, 10, 0, 0, 2, 2, 1, 1);
    layer.appendChild(burst);
    BurstParticle* particle = childAt<BurstParticle>(*burst, 0);
    ASSERT_NE(particle, nullptr);
    EXPECT_TRUE(particle->bSkipVisibility);
    EXPECT_EQ(particle->color, 0xFF8080FFu);
    EXPECT_EQ(particle->pSkin, nullptr);  // set on its first tick

    struct Step {
        double delta;
        int frame;
        float along;  // ease-out from the start to the end
    };
    // At 0.25 s half the life is over: frame 2 of 5, and an ease-out of 1 - 0.5 x 0.5 = 0.75. At
    // exactly 0.5 s the particle still exists and shows the last frame, 4, rather than an index
    // past the end.
    const Step steps[] = {{0.0, 0, 0}, {0.25, 2, 0.75f}, {0.25, 4, 1}};
    for (const Step& s : steps) {
        layer.tick(0, s.delta);
        EXPECT_EQ(particle->pSkin, frames->skins[size_t(s.frame)]) << "frame " << s.frame;
        EXPECT_NEAR(particle->position.x, s.along * particle->end.x, 1e-4);
    }
    // Past 0.5 s the particle goes, then the emitter with it.
    ASSERT_EQ(layer.getChildCount(), 1u);
    layer.tick(0, 0.01);
    EXPECT_EQ(layer.getChildCount(), 0u);
}

TEST(ExplosionEffect, ThrowsAndLifetimesWithAFixedSeed) {
    EffectWorld world;
    // The seed has to be set before the effect is built, since the constructor already makes all
    // the random draws.
    seedProgramRandom(12345);
    OqaBase layer;
    ExplosionEffect* effect =
        new ExplosionEffect(4, 0xFFFFFFFFu, 100, 50, 3, 10, 50, 0, PI, 1.0, 4.0, 0.5f, 1.5f);
    layer.appendChild(effect);

    // End point, rate (lifetime 1 / rate), scale and the random turn of each particle.
    struct Thrown {
        float endX, endY;
        double rate;
        float scale, turn;
    };
    // The rows depend on the number and order of the draws, so an added or moved draw changes
    // them. The direction is 0 and the cone PI wide, a quarter turn to either side, so every end
    // lies to the right of x = 100. The first distance is the root of 18.95² + 7.21², about 20.3,
    // within 10 to 50.
    const Thrown thrown[] = {
        {118.9532f, 57.2110f, 3.68080, 0.8376f, 3.7003f},
        {105.0404f, 60.4656f, 1.24779, 0.9436f, 5.3854f},
        {116.8585f, 30.6653f, 3.43581, 0.8316f, 4.0557f},
        {109.1349f, 38.5819f, 1.46765, 1.3979f, 3.5202f},
    };
    ASSERT_EQ(effect->getChildCount(), 4u);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(testing::Message() << "particle " << i);
        BurstParticle* p = childAt<BurstParticle>(*effect, i);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->texture, world.texture(L"explosion"));
        EXPECT_EQ(p->start, Vector(100, 50, 3));
        EXPECT_NEAR(p->end.x, thrown[i].endX, 2e-3);
        EXPECT_NEAR(p->end.y, thrown[i].endY, 2e-3);
        // Throws stay in the plane: the end keeps the start's z.
        EXPECT_EQ(p->end.z, 3.0f);
        EXPECT_NEAR(p->rate, thrown[i].rate, 1e-4);
        EXPECT_NEAR(p->scale.x, thrown[i].scale, 1e-4);
        EXPECT_NEAR(p->rotation.z, thrown[i].turn, 1e-4);
    }

    // Lifetimes 0.2717, 0.8014, 0.2911 and 0.6814 s: the particles left after each frame.
    struct Count {
        int frame;  // frames of 0.01 s
        unsigned alive;
    };
    // The frames are chosen around each death. The particle of 0.2717 s is alive after 27 frames
    // and gone after 28; the one of 0.2911 s lasts through frame 29 but not 30.
    const Count counts[] = {{27, 4}, {28, 3}, {29, 3}, {30, 2}, {68, 2}, {69, 1}, {80, 1}};
    int frame = 0;
    for (const Count& c : counts) {
        while (frame < c.frame) {
            layer.tick(0, 0.01);
            ++frame;
        }
        // Stops the test if the effect has already left the layer, before the next line reads it.
        ASSERT_EQ(layer.getChildCount(), 1u);
        EXPECT_EQ(effect->getChildCount(), c.alive) << "after " << c.frame << " frames";
    }
    // Frame 81 passes 0.8014 s, so the last particle goes and the effect goes in the same tick.
    layer.tick(0, 0.01);
    EXPECT_EQ(layer.getChildCount(), 0u);
}

TEST(SmokeEffect, UsesTheSmokeFramesAndAnEmptyBurstGoesAtOnce) {
    EffectWorld world;
    OqaBase layer;
    SmokeEffect* smoke = new SmokeEffect(3, 0x80FFFFFFu, 0, 0, 0, 5, 10, 0, 7.0f, 1, 1, 1, 1);
    layer.appendChild(smoke);
    EXPECT_EQ(childAt<BurstParticle>(*smoke, 2)->texture, world.texture(L"smoke"));
    // With no particles there is nothing to wait for, so even a tick of no length removes the
    // emitter. The smoke above, with three live particles, has to stay.
    layer.appendChild(new SmokeEffect(0, 0, 0, 0, 0, 5, 10, 0, 7.0f, 1, 1, 1, 1));
    layer.appendChild(new GlintEffect(0, 0, 0, 0, 0, 5, 10, 0, 7.0f, 1));
    layer.tick(0, 0.0);
    EXPECT_EQ(layer.getChildCount(), 1u);
}

TEST(GlintEffect, FullTurnThrowsUniformDistancesAndTheConeEdgeFliesShort) {
    EffectWorld world;
    seedProgramRandom(777);
    // The spread is just over a full turn, so there is no cone edge and no distance is shortened
    // below the minimum of 20.
    GlintEffect wide(200, 0xFFFFFFFFu, 0, 0, 0, 20, 40, 1.0f, 2 * PI + 0.01f, 1.0);
    ASSERT_EQ(wide.getChildCount(), 200u);
    std::vector<float> distances;
    for (unsigned i = 0; i < wide.getChildCount(); ++i) {
        GlintParticle* g = childAt<GlintParticle>(wide, int(i));
        // The throw starts at the origin, so the length of the end vector is the distance drawn.
        distances.push_back(std::sqrt(g->end.x * g->end.x + g->end.y * g->end.y));
    }
    // Sorting makes index i the number of distances below distances[i], which the share comparison
    // further down relies on.
    std::sort(distances.begin(), distances.end());
    EXPECT_GE(distances.front(), 20.0f);
    // 200 draws over a range of 20 lie about 0.1 apart, so the smallest and largest should fall
    // well within 1 of the limits.
    EXPECT_LT(distances.front(), 21.0f);
    EXPECT_LE(distances.back(), 40.0f);
    EXPECT_GT(distances.back(), 39.0f);
    // Uniform between 20 and 40: the share of the distances below each one
    // stays within 0.115 of (d - 20) / 20 (the largest gap that 200 uniform
    // draws pass 99 times in 100), and each fifth of the range holds 40 ± 15
    // of them (a standard deviation of 5.7).
    float largestGap = 0.0f;
    for (size_t i = 0; i < distances.size(); ++i) {
        const float uniform = (distances[i] - 20.0f) / 20.0f;
        const float below = static_cast<float>(i) / 200.0f;
        const float upTo = static_cast<float>(i + 1) / 200.0f;
        // The share jumps by 1 / 200 at each distance and is largest off just before or just after
        // a jump, so both sides are measured. For i = 99 these are 0.495 and 0.5.
        largestGap = std::max({largestGap, std::abs(uniform - below), std::abs(upTo - uniform)});
    }
    EXPECT_LT(largestGap, 0.115f);
    int fifths[5] = {};
    // A distance of exactly 40 would give index 5, past the end of the array, so it is clamped
    // into the last fifth.
    for (float d : distances) ++fifths[std::clamp(static_cast<int>((d - 20.0f) / 4.0f), 0, 4)];
    for (int i = 0; i < 5; ++i) {
        EXPECT_GE(fifths[i], 25) << "fifth " << i;
        EXPECT_LE(fifths[i], 55) << "fifth " << i;
    }

    // Seed 0 makes the first draw 38 / 65536: the very edge of a quarter-turn cone.
    seedProgramRandom(0);
    const ParticleThrow t = ParticleThrow::draw(20, 40, 1.0f, PI / 2);
    // At the edge of a cone the distance falls towards 0, far below the minimum of 20 passed in.
    EXPECT_LT(t.distance, 0.1f);
    // The cone is centred on the direction, so its lower edge is 1 - PI / 4. The draw lies 38 /
    // 65536 of PI / 2 above that, about 0.0009, within the tolerance.
    EXPECT_NEAR(t.angle, 1.0f - PI / 4, 1e-3);
}

TEST(GlintEffect, GlintsShrinkAndSpin) {
    EffectWorld world;
    OqaBase layer;
    GlintEffect* glints = new GlintEffect(1, 0xFF00FF00u, 5, 6, 7, 10, 10, 0, 0, 1.0);
    layer.appendChild(glints);
    GlintParticle* g = childAt<GlintParticle>(*glints, 0);
    EXPECT_EQ(g->pSkin, world.skin(L"glint:0"));
    EXPECT_TRUE(g->bSkipVisibility);
    // The first spin is random, so only the change from it can be checked.
    const float spin0 = g->spin;
    struct Step {
        double delta;
        float scale;
    };
    // The scale follows 1.5 x (1 - t²): at half the life that is 1.5 x 0.75 = 1.125, so it shrinks
    // slowly at first and quickly at the end.
    const Step steps[] = {{0.0, 1.5f}, {0.5, 1.125f}, {0.5, 0.0f}};
    for (const Step& s : steps) {
        layer.tick(0, s.delta);
        EXPECT_NEAR(g->scale.x, s.scale, 1e-5);
        EXPECT_NEAR(g->scale.y, s.scale, 1e-5);
    }
    // The spin grows by 4 over the one second of life, and the rotation is set from it.
    EXPECT_NEAR(g->spin, spin0 + 4.0f, 1e-4);
    EXPECT_NEAR(g->rotation.z, g->spin, 1e-6);
    EXPECT_NEAR(g->position.x, g->end.x, 1e-4);
    EXPECT_NEAR(g->position.z, 7, 1e-6);
    layer.tick(0, 0.01);
    EXPECT_EQ(layer.getChildCount(), 0u);
}

TEST(FlareEffect, SmallFramesOrTheBigFlareAtHalfSize) {
    EffectWorld world;
    FlareEffect small(0xFFFFFFFFu, 2, 1, 2, 3, 1.0f, 1.0);
    // The second argument picks the frame of the small flare, here the last of three.
    EXPECT_EQ(small.pSkin, world.texture(L"flareSmall")->skins[2]);
    EXPECT_EQ(small.position, Vector(1, 2, 3));
    EXPECT_FALSE(small.bSkipVisibility);

    OqaBase layer;
    FlareEffect* big = new FlareEffect(0xFF0000FFu, 0, 0, 0, 0, 4.0f, 2.0);
    layer.appendChild(big);
    EXPECT_EQ(big->pSkin, world.skin(L"flareBig:0"));
    // The size passed in is 4, but the big flare keeps half of it.
    EXPECT_EQ(big->size, 2.0f);
    EXPECT_EQ(big->color, 0xFF0000FFu);
    struct Step {
        double delta;
        float size;  // flicker between 75 % and 125 % of it
    };
    // Rate 2 means a life of 0.5 s, over which the size falls evenly from 2 to 0.
    const Step steps[] = {{0.0, 2.0f}, {0.25, 1.0f}, {0.25, 0.0f}};
    for (const Step& s : steps) {
        layer.tick(0, s.delta);
        // The flicker is random on each tick, so only its limits are tested. At the end both are
        // 0, and the small margin allows for rounding.
        EXPECT_GE(big->scale.x, 0.75f * s.size - 1e-6f);
        EXPECT_LE(big->scale.x, 1.25f * s.size + 1e-6f);
    }
    // Exactly 0, as quarters and halves have no rounding error in binary. The flare is still in
    // the layer at this point and goes on the next tick.
    EXPECT_EQ(big->timeInState, 0.0);
    layer.tick(0, 0.01);
    EXPECT_EQ(layer.getChildCount(), 0u);
}

TEST(SparkEffect, ColourZeroGivesWhiteSparksAroundAnOrangeCore) {
    EffectWorld world;
    struct Case {
        uint32_t colour;
        const wchar_t* sparkSkin;
        uint32_t sparkColour, coreColour;
    };
    // Colour 0 is not used as a tint: it selects the second spark skin in white and a fixed core
    // colour. Another colour, as in the second case, selects the first skin and tints sparks and
    // core alike.
    const Case cases[] = {{0, L"spark:1", 0xFFFFFFFFu, 0xFF0040FFu},
                          {0xFF20C0FFu, L"spark:0", 0xFF20C0FFu, 0xFF20C0FFu}};
    for (const Case& c : cases) {
        SparkEffect effect(6, c.colour, 10, 20, 0, 30, 60, 0, 2 * PI, 2.0, 12.0f);
        EXPECT_EQ(effect.pSkin, world.skin(L"flareBig:0"));
        EXPECT_EQ(effect.color, c.coreColour);
        ASSERT_EQ(effect.getChildCount(), 6u);
        for (int i = 0; i < 6; ++i) {
            SparkStreak* s = childAt<SparkStreak>(effect, i);
            EXPECT_EQ(s->pSkin, world.skin(c.sparkSkin));
            EXPECT_EQ(s->color, c.sparkColour);
            EXPECT_EQ(s->rate, 2.0);
            // A spark's length is the distance drawn for it. The full-turn spread keeps it from
            // falling below 30.
            EXPECT_GE(s->length, 30.0f);
            EXPECT_LE(s->length, 60.0f);
        }
    }
}

TEST(SparkEffect, CoreShrinksInAQuarterSecondAndTheEffectOutlivesItsSparks) {
    EffectWorld world;
    OqaBase layer;
    // Sparks at rate 1 live until just after 0.75 s.
    SparkEffect* effect = new SparkEffect(3, 0, 0, 0, 0, 10, 20, 0, PI, 1.0, 8.0f);
    layer.appendChild(effect);
    layer.tick(0, 0.125);
    EXPECT_NEAR(effect->scale.x, 4.0f, 1e-5);
    layer.tick(0, 0.125);
    EXPECT_NEAR(effect->scale.x, 0.0f, 1e-6);
    // The core has shrunk to nothing, but the effect is the parent of its sparks and must stay for
    // as long as they do.
    EXPECT_EQ(effect->getChildCount(), 3u);
    for (int i = 0; i < 3; ++i) layer.tick(0, 0.125);
    EXPECT_EQ(layer.getChildCount(), 1u);  // 0.625 s: the sparks still fly
    EXPECT_EQ(effect->getChildCount(), 3u);
    layer.tick(0, 0.25);  // past 0.75 s every tail has passed its head
    EXPECT_EQ(layer.getChildCount(), 0u);

    // Without sparks it still lives its quarter second.
    layer.appendChild(new SparkEffect(0, 0xFFFFFFFFu, 0, 0, 0, 10, 20, 0, PI, 1.0, 8.0f));
    // With no sparks only the core's time counts: still there at 0.2 s, gone at 0.25 s.
    layer.tick(0, 0.2);
    EXPECT_EQ(layer.getChildCount(), 1u);
    layer.tick(0, 0.05);
    EXPECT_EQ(layer.getChildCount(), 0u);
}

TEST(ParticleEffectDeathTest, AMissingPictureIsFatal) {
    LoggedEngine logged;
    ResourceManager resources;
    logged.engine.pResourceManager = &resources;
    // The manager is empty, so the first texture the constructor looks up is missing.
    EXPECT_FATAL(ExplosionEffect(1, 0, 0, 0, 0, 1, 2, 0, 1, 1, 1, 1, 1),
                 regexLiteral("Could not find resource 'explosion'."));
    // Locals are destroyed in reverse order, the manager before the engine, so the pointer is
    // cleared first.
    logged.engine.pResourceManager = nullptr;
}
