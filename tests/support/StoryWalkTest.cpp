#include "support/StoryWalk.h"

#include <gtest/gtest.h>

#include <string>

// A story walk dates a scene's line by the log's gaps between lines: the
// milliseconds from the first line to the line that holds a byte.
TEST(StoryWalk, ALineIsDatedByTheGapsOfTheLinesUpToIt) {
    const std::string log =
        "\xEF\xBB\xBF\tApplication: QV5demo\n"
        "+2\tCurrent directory: /\n"
        "\tLog file: x\n"
        "+1500\tonActivate(): Story scene StoryGalaxyZoom begins.\n"
        "+12\tservice(): No network service for 1.2 s.\n"
        "+25000\tonActivate(): Story scene StoryIntroDinner begins.\n";
    struct Case {
        const char* text;
        long ms;
    };
    const Case cases[] = {
        {"Application", 0},
        {"Current directory", 2},
        {"Log file", 2},
        {"StoryGalaxyZoom", 1502},
        {"No network service", 1514},
        {"StoryIntroDinner", 26514},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(StoryWalk::logMillisecondsAt(log, log.find(c.text)), c.ms);
    }
    // A line still being written counts its gap too.
    EXPECT_EQ(StoryWalk::logMillisecondsAt(log + "+40\tpartial", log.size() + 3), 26554);
}
