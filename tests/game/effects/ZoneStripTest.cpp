// The zone strips in a game-test session (the language's texts and the game's
// fonts): stripe repeats by radius, the fade in and out over three seconds,
// and the word in the strip's colour.
#include <gtest/gtest.h>

#include <string>

#include "engine/gfx/FontQuad.h"
#include "fx/RingQuad.h"
#include "fx/TextLabel.h"
#include "game/effects/DangerZoneStrip.h"
#include "game/effects/SafeZoneStrip.h"
#include "game/program/GameGlobal.h"
#include "support/GameRig.h"

TEST(ZoneStrips, StripeRepeatsByRadius) {
    struct Case {
        float radius, repeats;
    };
    // int(2 pi r / 256 * 4) quarters: 19 for 200, 0 for 10.
    for (const Case c : {Case{200, 4.75f}, Case{10, 0.0f}, Case{256, 6.25f}, Case{40, 0.75f}})
        EXPECT_FLOAT_EQ(WarningStrip::stripeRepeats(c.radius), c.repeats) << c.radius;
}

TEST(ZoneStrips, KindsColoursWordsAndRing) {
    GameRig rig;
    rig.addDataSetStubs(4);
    rig.global->config.detailLevel = 1;
    struct Case {
        bool bDanger;
        float radius;
        uint32_t colour;
        const wchar_t* text;
        float repeats;
    };
    const Case cases[] = {
        {true, 200, 0xff0040ffu, L"DANGER ZONE!", 4.75f},
        {false, 200, 0xff00ff00u, L"SAFE ZONE", 4.75f},
        {true, 10, 0xff0040ffu, L"DANGER ZONE!", 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.radius + c.bDanger);
        std::unique_ptr<WarningStrip> strip;
        if (c.bDanger) strip = std::make_unique<DangerZoneStrip>(Vector(30, -40), 3.0f, c.radius);
        else strip = std::make_unique<SafeZoneStrip>(Vector(30, -40), 3.0f, c.radius);
        EXPECT_EQ(strip->color, c.colour);
        EXPECT_FLOAT_EQ(strip->position.x, 30.0f);
        EXPECT_FLOAT_EQ(strip->position.z, 3.0f);
        EXPECT_TRUE(strip->bOwnsSkin);

        // 64 segments at high detail; the texture's last u is the repeats;
        // the stripe's 16 units centred on the radius.
        RingQuad* ring = strip->ring();
        ASSERT_EQ(ring->segments, 64);
        EXPECT_FLOAT_EQ(ring->vertexBuffer.data[128].u, c.repeats);
        EXPECT_FLOAT_EQ(ring->vertexBuffer.data[0].x, c.radius + 8.0f);
        EXPECT_FLOAT_EQ(ring->vertexBuffer.data[1].x, c.radius - 8.0f);

        // The word: centred both ways, no shadow, in the strip's colour and font.
        ASSERT_EQ(strip->getChildCount(), 1u);
        TextLabel* label = strip->pLabel;
        EXPECT_EQ(label->text, c.text);
        EXPECT_EQ(label->color, c.colour);
        EXPECT_EQ(label->font, rig.global->fontSmallOutline);
        EXPECT_NE(label->font, nullptr);
        EXPECT_EQ(label->flags, 0x15);
        EXPECT_EQ(label->bShadow, 0);
        EXPECT_DOUBLE_EQ(label->showTime, 3.0);
        EXPECT_FLOAT_EQ(label->position.y, -40.0f);
    }
}

// Alpha 127 at 0.25 s, 255 from 0.5 s to 2.5 s, 127 at 2.75 s, deleted in the
// first tick after 3 s; a turn in about 50 s.
TEST(ZoneStrips, FadeInShowFadeOutAndEnd) {
    GameRig rig;
    rig.addDataSetStubs(4);
    rig.global->config.detailLevel = 0;
    OqaBase layer;
    auto* strip = new DangerZoneStrip(Vector(0, 0), 0.0f, 100.0f);
    layer.appendChild(strip);
    // 32 segments at low detail.
    EXPECT_EQ(strip->ring()->segments, 32);
    struct Case {
        // Seconds shown before the tick.
        double before;
        int alpha;  // -1: deleted
    };
    const Case cases[] = {{0.0, 0},     {0.25, 127}, {0.5, 255},   {1.0, 255},   {1.5, 255},  {2.0, 255},
                          {2.5, 255},   {2.75, 127}, {3.0, -1}};
    const size_t n = sizeof cases / sizeof cases[0];
    for (size_t k = 0; k < n; ++k) {
        const Case& c = cases[k];
        SCOPED_TRACE(c.before);
        // This tick brings the time shown to the next case's.
        const double dt = k + 1 < n ? cases[k + 1].before - c.before : 0.02;
        layer.tick(0, dt);
        if (c.alpha < 0) {
            EXPECT_EQ(layer.getChildCount(), 0u);
            break;
        }
        ASSERT_EQ(layer.getChildCount(), 1u);
        EXPECT_EQ(static_cast<int>(strip->color >> 24), c.alpha);
        EXPECT_EQ(strip->color & 0xffffffu, 0x0040ffu);
        // 0.125 rad a second.
        EXPECT_NEAR(strip->rotation.z, 0.125 * (c.before + dt), 1e-5);
    }
}
