#include "engine/gfx/VideoMode.h"

#include <gtest/gtest.h>

#include "engine/core/Oqa.h"
#include "platform/WideText.h"

TEST(VideoMode, AspectLabelsAndDescriptions) {
    Oqa engine{Oqa::BareTag{}};
    struct Case {
        int width, height;
        const char* description;
    };
    const Case cases[] = {
        {1280, 1024, "1280x1024 (5:4)"},
        {1024, 768, "1024x768 (4:3)"},
        {320, 240, "320x240 (4:3)"},
        {720, 480, "720x480 (3:2)"},
        {1280, 800, "1280x800 (16:10)"},
        {1280, 768, "1280x768 (5:3)"},    // 1.6667 is within 0.01 of 1.66
        {1920, 1080, "1920x1080 (16:9)"},
        {1366, 768, "1366x768 (16:9)"},   // 1.7786 is within 0.01 of 1.77
        {1600, 900, "1600x900 (16:9)"},
        {800, 400, "800x400 (2:1)"},      // whole ratio without a name
        {1024, 600, "1024x600"},          // no label: shown without one
        {2560, 1080, "2560x1080"},
        {640, 0, "640x0"},                // no height: no ratio to label
    };
    for (const Case& c : cases) {
        VideoMode mode(c.width, c.height);
        EXPECT_EQ(wideToUtf8(mode.getDescription()), c.description) << c.width << "x" << c.height;
    }
}
