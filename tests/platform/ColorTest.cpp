/*
 * Checks the packed 32-bit colour functions: blending, conversion to and from hue, saturation and
 * value, and the red and blue swap. Tables built with one packing helper give exact expected
 * integers, while the float results are compared within 1e-6. Hue runs from 0 to 1 for a full
 * turn, and float channels are cut toward zero on the way back to bytes, which is why the round
 * trip is allowed to lose one step.
 */
#include "platform/Color.h"

#include <gtest/gtest.h>

namespace {
// Red takes the lowest byte and alpha the highest. Arguments are not masked, so a channel above
// 255 would spill into the next one; the tables mask such values themselves.
uint32_t rgba(uint32_t r, uint32_t g, uint32_t b, uint32_t a) { return r | g << 8 | b << 16 | a << 24; }
}  // namespace

TEST(Color, LerpColorCutsEachChannelTowardZero) {
    struct Case {
        uint32_t a, b;
        float t;
        uint32_t expected;
    };
    // The cut applies to the finished channel, not to the difference: 255 to 0 at 0.5 gives 127.5
    // and so 127, where cutting the step of -127.5 first would leave 128. In the same way 255 to 0
    // at 0.25 gives 191.25, kept as 191.
    const Case cases[] = {
        {rgba(0, 0, 0, 0), rgba(255, 255, 255, 255), 0.5f, rgba(127, 127, 127, 127)},
        {rgba(255, 255, 255, 255), rgba(0, 0, 0, 0), 0.5f, rgba(127, 127, 127, 127)},
        {rgba(10, 20, 30, 40), rgba(110, 120, 130, 140), 0.0f, rgba(10, 20, 30, 40)},
        {rgba(10, 20, 30, 40), rgba(110, 120, 130, 140), 1.0f, rgba(110, 120, 130, 140)},
        {rgba(0, 100, 200, 255), rgba(100, 0, 200, 0), 0.25f, rgba(25, 75, 200, 191)},
        // Out of range t: the integer is kept to its low 8 bits.
        {rgba(0, 0, 0, 0), rgba(200, 0, 0, 0), 2.0f, rgba(400 & 0xFF, 0, 0, 0)},
    };
    for (const Case& c : cases) {
        uint32_t result = 0xDEADBEEF;
        lerpColor(&result, c.a, c.b, c.t);
        EXPECT_EQ(result, c.expected) << std::hex << c.a << " " << c.b << " t " << c.t;
    }
    // Channel order in memory: red, green, blue, alpha.
    uint32_t packed = 0;
    // Both ends are the same colour, so the blend cannot change it and only the byte order is
    // tested. Finding red in byte 0 relies on a little-endian machine.
    lerpColor(&packed, rgba(1, 2, 3, 4), rgba(1, 2, 3, 4), 0.5f);
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&packed);
    EXPECT_EQ(bytes[0], 1);
    EXPECT_EQ(bytes[3], 4);
}

TEST(Color, ColorToHsvOfPrimariesAndGrey) {
    struct Case {
        uint32_t color;
        float hue, saturation, value, alpha;
    };
    // Grey and black have no hue of their own and must report hue 0 and saturation 0. Magenta lies
    // at 300 of 360 degrees, hence 5/6.
    const Case cases[] = {
        {rgba(255, 0, 0, 255), 0.0f, 1.0f, 1.0f, 1.0f},
        {rgba(0, 255, 0, 255), 1.0f / 3.0f, 1.0f, 1.0f, 1.0f},
        {rgba(0, 0, 255, 0), 2.0f / 3.0f, 1.0f, 1.0f, 0.0f},
        {rgba(128, 128, 128, 51), 0.0f, 0.0f, 128 / 255.0f, 0.2f},
        {rgba(255, 0, 255, 255), 5.0f / 6.0f, 1.0f, 1.0f, 1.0f},
        {rgba(0, 0, 0, 255), 0.0f, 0.0f, 0.0f, 1.0f},
    };
    for (const Case& c : cases) {
        // The start value -1 lies outside every expected result, so an output left unwritten fails
        // the check.
        float h = -1, s = -1, v = -1, a = -1;
        colorToHsv(c.color, &h, &s, &v, &a);
        EXPECT_NEAR(h, c.hue, 1e-6) << std::hex << c.color;
        EXPECT_NEAR(s, c.saturation, 1e-6) << std::hex << c.color;
        EXPECT_NEAR(v, c.value, 1e-6) << std::hex << c.color;
        EXPECT_NEAR(a, c.alpha, 1e-6) << std::hex << c.color;
    }
    float value = -1;
    // Outputs the caller does not want may be null. The brightest channel sets the value: 51 / 255
    // = 0.2.
    colorToHsv(rgba(0, 51, 0, 0), nullptr, nullptr, &value, nullptr);
    EXPECT_NEAR(value, 0.2f, 1e-6);
}

TEST(Color, HsvToColorBySector) {
    struct Case {
        float hue, saturation, value, alpha;
        uint32_t expected;
    };
    // Hue wraps by whole turns, so -0.25 and 1.75 both give the colour of 0.75. That hue is 4.5
    // sixths of a turn, halfway from blue to magenta, where red is 0.5 x 255 = 127.5, cut to 127.
    // An alpha of 2 gives 510, whose low 8 bits are 254.
    const Case cases[] = {
        {1.0f / 3.0f, 1.0f, 1.0f, 1.0f, rgba(0, 255, 0, 255)},
        {0.0f, 1.0f, 1.0f, 1.0f, rgba(255, 0, 0, 255)},
        {2.0f / 3.0f, 1.0f, 1.0f, 0.5f, rgba(0, 0, 255, 127)},
        {0.5f, 1.0f, 1.0f, 0.0f, rgba(0, 255, 255, 0)},
        {0.75f, 1.0f, 1.0f, 1.0f, rgba(127, 0, 255, 255)},
        {-0.25f, 1.0f, 1.0f, 1.0f, rgba(127, 0, 255, 255)},
        {1.75f, 1.0f, 1.0f, 1.0f, rgba(127, 0, 255, 255)},
        {0.2f, 0.0f, 0.5f, 1.0f, rgba(127, 127, 127, 255)},
        // Saturation and value are clamped; alpha is not.
        {0.0f, 3.0f, 2.0f, 1.0f, rgba(255, 0, 0, 255)},
        {0.0f, 1.0f, -1.0f, 1.0f, rgba(0, 0, 0, 255)},
        {0.0f, 0.0f, 1.0f, 2.0f, rgba(255, 255, 255, 510 & 0xFF)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(hsvToColor(c.hue, c.saturation, c.value, c.alpha), c.expected)
            << "hue " << c.hue << " s " << c.saturation << " v " << c.value;
    }
}

TEST(Color, HsvRoundTripStaysWithinOneStep) {
    // Channels are cut toward zero, so a round trip may lose one step.
    const uint32_t colors[] = {rgba(255, 0, 0, 255), rgba(0, 255, 0, 128), rgba(255, 255, 0, 0),
                               rgba(0, 0, 255, 255), rgba(255, 255, 255, 255), rgba(12, 200, 99, 7)};
    for (uint32_t color : colors) {
        float h, s, v, a;
        colorToHsv(color, &h, &s, &v, &a);
        uint32_t back = hsvToColor(h, s, v, a);
        for (int k = 0; k < 4; ++k) {
            int original = (color >> (8 * k)) & 0xFF;
            int result = (back >> (8 * k)) & 0xFF;
            EXPECT_LE(original - result, 1) << std::hex << color << " channel " << k;
            // The difference may be 0 or 1 but not negative: a cut can lower a channel, never
            // raise it.
            EXPECT_GE(original - result, 0) << std::hex << color << " channel " << k;
        }
    }
}

TEST(Color, SwapRedBlueExchangesTheLowestAndThirdBytes) {
    struct Case {
        uint32_t colour;
        uint32_t swapped;
    };
    const Case cases[] = {
        {0x12345678u, 0x12785634u},
        {0xFF0000FFu, 0xFFFF0000u},
        {0x80FF8000u, 0x800080FFu},
        {0x00FF00FFu, 0x00FF00FFu},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(swapRedBlue(c.colour), c.swapped) << std::hex << c.colour;
        // Swapping twice restores the colour, so each row is also checked backwards.
        EXPECT_EQ(swapRedBlue(c.swapped), c.colour) << std::hex << c.colour;
    }
}
