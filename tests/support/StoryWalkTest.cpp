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

// The first scene line at or after an offset, whole lines only: another
// line naming a scene in passing is no scene line.
TEST(StoryWalk, TheNextSceneLineIsTheFirstWholeOneAfterTheOffset) {
    const std::string log =
        "+3\tonActivate(): Story scene StoryIntroDinner begins.\n"
        "+9\tservice(): Story scene list reloaded.\n"
        "+87100\tonActivate(): Story scene StoryIntroBattleship begins.\n"
        "+100\tonActivate(): Story scene StoryIntroFeathers begins.\n"
        "+5\tonActivate(): Story scene StoryIntroCha";
    struct Case {
        size_t from;
        const char* name;  // nullptr: none
    };
    const Case cases[] = {
        {0, "StoryIntroDinner"},
        {log.find("service"), "StoryIntroBattleship"},
        {log.find("+100"), "StoryIntroFeathers"},
        {log.find("+5\t"), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        std::string name = "none";
        const size_t found = StoryWalk::findSceneLine(log, c.from, &name);
        if (!c.name) {
            EXPECT_EQ(found, std::string::npos);
            continue;
        }
        EXPECT_EQ(name, c.name);
        EXPECT_EQ(log.compare(found, 12, "Story scene "), 0);
    }
}

// A scene's end judged by the log's time between its line and the next
// one's: a clicked scene ends well before its length, one left alone runs it.
TEST(StoryWalk, AClickClosesTheSceneEarlyAndNothingElseDoes) {
    struct Case {
        bool bClicked;
        double lasted;
        double length;
        bool bRight;
    };
    const Case cases[] = {
        {true, 12.0, 87.1, true},    // clicked past early in the dinner
        {true, 87.1, 87.1, false},   // the click ignored: it ran its length
        {true, 86.0, 87.1, false},   // ended by itself as the click came
        {false, 23.3, 23.1, true},   // left to end
        {false, 21.5, 23.1, true},   // its first frame's time before its line
        {false, 0.1, 23.1, false},   // closed with the scene before it
        {false, 40.0, 23.1, true},   // a slow machine's frames
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bClicked << " " << c.lasted << " of " << c.length);
        EXPECT_EQ(StoryWalk::judgeEnd(c.bClicked, c.lasted, c.length).empty(), c.bRight);
    }
}
