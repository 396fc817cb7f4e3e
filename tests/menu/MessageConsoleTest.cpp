// The message console: wrapping, the line limit, the fade and the log line,
// on a font made by the test.
#include "menu/MessageConsole.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Logger.h"
#include "engine/gfx/FontQuad.h"
#include "support/GlyphFont.h"
#include "support/LoggedEngine.h"
#include "support/TextureFixtures.h"

namespace {

// Puts its logger into the global OQA for the length of a test and drives the frame clock through
// at(): addMessage() stamps that time on the console and tick() measures the fade against it. The
// engine is declared first, so it exists before the glyphs and the logger are made and outlives
// both.
struct ConsoleRig {
    WindowlessTextureEngine engine;
    GlyphFont glyphs{5, 8, 1};
    std::unique_ptr<Logger> logger;
    ConsoleRig() {
        glyphs.finish();
        logger = std::make_unique<Logger>();
        OQA->pLogger = logger.get();
    }
    // Runs before the members are destroyed, so OQA has let go of the logger by the time it is
    // freed.
    ~ConsoleRig() { OQA->pLogger = nullptr; }
    std::string log() { return LoggedEngine::logTextIn(engine.disk.home); }
    void at(double t) { OQA->frameLimiter.frameTime = t; }
};

std::vector<std::wstring> linesOf(const MessageConsole& console) {
    return std::vector<std::wstring>(console.lines.begin(), console.lines.end());
}

}  // namespace

TEST(MessageConsole, Defaults) {
    ConsoleRig rig;
    MessageConsole console;
    EXPECT_EQ(console.maxLines, 9);
    EXPECT_EQ(console.color, 0xFFFFFFFFu);
    EXPECT_EQ(console.alignFlags, 4);
    EXPECT_EQ(console.fadeTime, 0.0);
    EXPECT_FALSE(console.stackUpward || console.dimOlderLines || console.hidden);
    console.setFont(rig.glyphs.font.get());
    // The step comes from the font given to setFont(): a height of 8 becomes -8.
    EXPECT_EQ(console.lineStep, -8.0f);
}

TEST(MessageConsole, WrapsRunsAndKeepsTheLastLines) {
    ConsoleRig rig;
    MessageConsole console;
    console.setFont(rig.glyphs.font.get());
    // Glyphs of 5 texels plus 1 of spacing: "aaaa bbbb" is 54 wide.
    console.wrapWidth = 30;
    console.maxLines = 3;
    rig.at(7.5);
    console.addMessage(L"one");
    EXPECT_EQ(console.lastMessageTime, 7.5);
    // "aaaa" takes 24 of the 30 units, so the space wraps and the bar breaks: three lines. With
    // "one" that makes four, and the limit of three drops the oldest.
    console.addMessage(L"aaaa bbbb|cc");
    EXPECT_EQ(linesOf(console), (std::vector<std::wstring>{L"aaaa", L"bbbb", L"cc"}));
    // An empty message still takes a line, which pushes "aaaa" out.
    console.addMessage(L"");
    EXPECT_EQ(linesOf(console), (std::vector<std::wstring>{L"bbbb", L"cc", L""}));
    // A colour run becomes a line of its own.
    console.maxLines = 9;
    console.addMessage(L"red \x1e{ff0000}alert");
    EXPECT_EQ(console.lines.back(), L"alert");
    // The log holds the message as it was passed in, bar included, not the wrapped lines.
    EXPECT_NE(rig.log().find("addMessage(): > aaaa bbbb|cc"), std::string::npos);
    // A console of no lines, or fewer than none, keeps none.
    for (const int none : {0, -1}) {
        console.maxLines = none;
        // Lines from the steps above are still held when the limit first falls to 0, so this call
        // has to drop those as well as its own.
        console.addMessage(L"gone");
        EXPECT_TRUE(console.lines.empty()) << none;
    }
}

TEST(MessageConsole, FadesOverTheLastSecond) {
    ConsoleRig rig;
    MessageConsole console;
    // A message at 10 is gone at 14, and over the last second the opacity is the time left: 14 -
    // 13.5 = 0.5. It stays within 0 and 1 outside that second.
    console.fadeTime = 4;
    rig.at(10);
    console.addMessage(L"hi");
    struct Case {
        double t;
        float opacity;
    };
    const Case cases[] = {{10, 1.0f}, {13, 1.0f}, {13.5, 0.5f}, {14, 0.0f}, {20, 0.0f}};
    for (const Case& c : cases) {
        rig.at(c.t);
        console.tick(0, 0);
        EXPECT_FLOAT_EQ(console.opacity, c.opacity) << c.t;
    }
    // The clock still stands at 20, so only the new stamp can bring the opacity back.
    console.addMessage(L"again");
    console.tick(0, 0);
    EXPECT_EQ(console.opacity, 1.0f);
    // A fade time of 0 turns fading off: 80 seconds after the message it is still opaque.
    console.fadeTime = 0;
    rig.at(100);
    console.tick(0, 0);
    EXPECT_EQ(console.opacity, 1.0f);
}
