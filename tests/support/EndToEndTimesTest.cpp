// The program's clock as the end-to-end harness reads it: from the name of
// an F9 picture and from the end of a log line that names a screen's first
// frame, so that a picture can be told to come from that screen's time.
#include <gtest/gtest.h>

#include <string>

#include "support/EndToEnd.h"

TEST(EndToEndTimes, APicturesNameAndALogLineGiveTheProgramsTime) {
    struct Case {
        const char* text;
        double picture;
        double line;
    };
    const Case cases[] = {
        {"/home/x/QV5demo 2026-12-17 03.28.47 21.751.jpg", 21.751, -1.0},
        {"QV5demo 2026-12-17 03.28.25 0.643.jpg", 0.643, -1.0},
        {"+20\tlogShown(): Screen ContextSpeedTest shows at t=16.250.", -1.0, 16.25},
        {"+1\trender(): Title line shows \"Wave 1\" at t=59.402.", -1.0, 59.402},
        // No time, or no number where it should be.
        {"renderContext(): Studio logo shows.", -1.0, -1.0},
        {"QV5demo 2026-12-17 03.28.25 x.jpg", -1.0, -1.0},
        {"QV5demo 2026-12-17 03.28.25 1.5.tga", -1.0, -1.0},
        {"Screen Loader shows at t=", -1.0, -1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_DOUBLE_EQ(EndToEnd::pictureTime(c.text), c.picture);
        EXPECT_DOUBLE_EQ(EndToEnd::lineTime(c.text), c.line);
    }
}
