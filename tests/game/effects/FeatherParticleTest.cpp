// Feathers and snowflakes by type, their drift, and the egg's splash.
#include <gtest/gtest.h>

#include "engine/gfx/MathConstants.h"
#include "engine/gfx/Texture.h"
#include "game/effects/EggBreak.h"
#include "game/effects/FeatherParticle.h"
#include "platform/ProgramRandom.h"
#include "support/EffectPictures.h"

// Each type against a plain type-3 feather drawn from the same seed.
TEST(FeatherParticle, TypesSetTextureColourSizeAndLifetime) {
    EffectPictures pictures;
    struct Case {
        int type;
        const wchar_t* texture;
        // 0: a shade between 0xff282f41 and 0xff7089b3.
        uint32_t colour;
        float sizeFactor;
        double lifeFactor;
    };
    const Case cases[] = {
        {0, L"feather", 0xffffffffu, 2.0f, 2.0},          {1, L"feather", 0xff6adbffu, 2.0f, 2.0},
        {2, L"feather", 0, 2.0f, 2.0},                    {3, L"feather", 0xffffffffu, 1.0f, 1.0},
        {4, L"feather", 0xff6adbffu, 1.0f, 1.0},          {5, L"feather", 0, 1.0f, 1.0},
        {6, L"feather", 0xff6adbffu, 0.5f, 1.0},          {7, L"featherSnowflake", 0xffffffffu, 1.0f, 1.0},
        {8, L"featherSnowflake", 0xffffffffu, 2.0f, 2.0}, {-1, L"feather", 0xffffffffu, 1.0f, 1.0},
        {9, L"feather", 0xffffffffu, 1.0f, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        seedProgramRandom(31337);
        FeatherParticle plain(3, Vector(0, 0, 0), 0, 0, 50);
        seedProgramRandom(31337);
        FeatherParticle feather(c.type, Vector(0, 0, 0), 0, 0, 50);
        EXPECT_EQ(pictures.nameOf(feather.pTexture), c.texture);
        EXPECT_TRUE(feather.bSkipVisibility);
        EXPECT_FLOAT_EQ(feather.size, plain.size * c.sizeFactor);
        EXPECT_DOUBLE_EQ(feather.lifetime, plain.lifetime * c.lifeFactor);
        if (c.colour != 0) {
            EXPECT_EQ(feather.color, c.colour);
        } else {
            const uint32_t from = 0xff282f41u, to = 0xff7089b3u;
            for (int shift : {0, 8, 16}) {
                const uint32_t v = (feather.color >> shift) & 0xff;
                EXPECT_GE(v, (from >> shift) & 0xff);
                EXPECT_LE(v, (to >> shift) & 0xff);
            }
            EXPECT_EQ(feather.color >> 24, 0xffu);
        }
    }
    // The drawn ranges of a plain feather.
    seedProgramRandom(8);
    FeatherParticle plain(3, Vector(0, 0, 0), 0, 0, 50);
    EXPECT_GE(plain.lifetime, 1.0);
    EXPECT_LT(plain.lifetime, 3.0);
    EXPECT_GE(plain.size, 1.0f);
    EXPECT_LT(plain.size, 1.4f);
}

// The burst eases out over one second while the feather sinks 64 units a
// second; it keeps its size until 85 % of its life and goes after it.
TEST(FeatherParticle, BurstsSinksShrinksAndEnds) {
    EffectPictures pictures;
    seedProgramRandom(3);
    OqaBase layer;
    auto* feather = new FeatherParticle(3, Vector(100, 50, 0), 2.0f, HALF_PI, 40.0f);
    layer.appendChild(feather);
    const double life = feather->lifetime;
    const float size = feather->size;

    // At t = 1 the burst is done: 40 up, 64 down; the sway moves x only.
    layer.tick(0, 1.0);
    EXPECT_NEAR(feather->position.y, 50.0f + 40.0f - 64.0f, 1e-3f);
    EXPECT_LE(std::abs(feather->position.x - 100.0f), 16.0f);
    EXPECT_FLOAT_EQ(feather->position.z, 2.0f);
    ASSERT_NE(feather->pSkin, nullptr);
    EXPECT_FLOAT_EQ(feather->scale.x, 1.0 < 0.85 * life ? size : feather->scale.x);

    // Half way through its last 15 %: half size.
    layer.tick(0, 0.925 * life - 1.0);
    EXPECT_NEAR(feather->scale.x, 0.5f * size, 1e-3f);
    layer.tick(0, 0.075 * life + 0.01);
    layer.tick(0, 0.01);
    EXPECT_EQ(layer.getChildCount(), 0u);
}

// The splash plays its frames once and ends on the tick whose phase reaches
// 1, after showing the last frame; no skin before the first tick.
TEST(EggBreak, PlaysOnceAndEndsOnTheLastFrame) {
    EffectPictures pictures;
    for (uint32_t seed : {1u, 2u, 3u}) {
        seedProgramRandom(seed);
        EggBreak splash(Vector(5, 6, 0), 1.0f);
        EXPECT_EQ(splash.pSkin, nullptr);
        EXPECT_FLOAT_EQ(splash.position.y, 6.0f);
        EXPECT_GE(splash.frameRate, 0.75f);
        EXPECT_LT(splash.frameRate, 1.5f);
        Texture* frames = pictures.texture(L"eggBreak");
        int ticks = 0;
        int lastFrame = -1;
        while (!splash.bDestroyRequested && ticks < 200) {
            splash.tick(0, 1.0 / 60);
            ++ticks;
            int frame = 0;
            while (frames->skins[static_cast<size_t>(frame)] != splash.pSkin) ++frame;
            EXPECT_GE(frame, lastFrame) << "frames run forwards";
            lastFrame = frame;
        }
        EXPECT_TRUE(splash.bDestroyRequested);
        EXPECT_EQ(lastFrame, EffectPictures::FRAMES - 1);
        // 0.67 to 1.33 s.
        EXPECT_GE(ticks, 40);
        EXPECT_LE(ticks, 81);
    }
}
