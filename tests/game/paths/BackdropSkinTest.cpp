// The colour-only backdrop picture: its bands laid out top down as one
// strip, and the renderable's colour tinting each channel.
#include <gtest/gtest.h>

#include "engine/core/Oqa.h"

#include "game/paths/BackdropSkin.h"

TEST(BackdropSkin, StopsLaidTopDownAsOneStrip) {
    Oqa engine{Oqa::BareTag{}};
    BackdropSkin skin(800.0f, 1440.0f, {{0.0f, 0xFF000000u}, {0.25f, 0xFF112233u}, {1.0f, 0x80FFFFFFu}});
    EXPECT_FLOAT_EQ(skin.size.width, 800.0f);
    EXPECT_FLOAT_EQ(skin.size.height, 1440.0f);
    ASSERT_EQ(skin.vertexBuffer.vertexCount, 6);
    struct Corner {
        float x, y;
        uint32_t colour;
    };
    // Each stop gives a left and a right vertex, so three stops make six. The picture is centred
    // on the origin with y upwards: the top is at 1440 / 2 = 720, and the stop at 0.25 lies 0.25 *
    // 1440 = 360 below it, at y 360.
    const Corner corners[] = {
        {-400.0f, 720.0f, 0xFF000000u}, {400.0f, 720.0f, 0xFF000000u},   {-400.0f, 360.0f, 0xFF112233u},
        {400.0f, 360.0f, 0xFF112233u},  {-400.0f, -720.0f, 0x80FFFFFFu}, {400.0f, -720.0f, 0x80FFFFFFu},
    };
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(skin.vertexBuffer.data[i].x, corners[i].x);
        EXPECT_FLOAT_EQ(skin.vertexBuffer.data[i].y, corners[i].y);
        EXPECT_FLOAT_EQ(skin.vertexBuffer.data[i].z, 0.0f);
        EXPECT_EQ(skin.vertexBuffer.data[i].color, corners[i].colour);
    }
}

TEST(BackdropSkin, TintScalesEachChannel) {
    struct Case {
        uint32_t colour, tint, result;
    };
    const Case cases[] = {
        {0xFFF0C46Au, 0xFFFFFFFFu, 0xFFF0C46Au},
        // Mid-grey, the deep sea's tint: each channel times 128 / 255.
        {0xFFF0C46Au, 0xFF808080u, 0xFF786235u},
        {0xFFF0C46Au, 0xFFFCFCFCu, 0xFFEDC168u},
        // Alpha too: the flash's brightness.
        {0xB0FFF4EAu, 0x00FFFFFFu, 0x00FFF4EAu},
        {0xB0FFF4EAu, 0x80FFFFFFu, 0x58FFF4EAu},
        {0x12345678u, 0x00000000u, 0x00000000u},
    };
    // The scaled channel is cut down to a whole number, not rounded. With tint 0xFC the second
    // channel is 0xC4 * 0xFC / 255 = 196 * 252 / 255 = 193.69, expected as 193 (0xC1); rounding
    // would give 0xC2 and fail.
    for (const Case& c : cases) {
        EXPECT_EQ(BackdropSkin::tinted(c.colour, c.tint), c.result) << std::hex << c.colour << " " << c.tint;
    }
}
