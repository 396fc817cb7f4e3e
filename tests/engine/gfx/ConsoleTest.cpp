// The debug console: printing and scrolling, the command table, opening and
// typing; and, in a real window, the console open over a running frame with
// the debug overlays, read back (and saved to $OQA_SCREENSHOT_DIR when set).
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "engine/core/KeyCodes.h"
#include "engine/core/Oqa.h"
#include "engine/core/OqaInput.h"
#include "engine/core/TimeKeeper.h"
#include "engine/core/io/MemoryIniFile.h"
#include "engine/gfx/Console.h"
#include "engine/gfx/Context.h"
#include "engine/gfx/DebugOverlay.h"
#include "engine/gfx/FontCache.h"
#include "engine/gfx/FontGDI.h"
#include "engine/gfx/MemoryImageFile.h"
#include "engine/gfx/OqaGraphics.h"
#include "engine/gfx/Renderable.h"
#include "engine/gfx/Texture.h"
#include "platform/ByteBuffer.h"
#include "support/ExpectFatal.h"
#include "support/GraphicsScene.h"
#include "support/LoggedEngine.h"

namespace {

// A bare engine with input, time and a console; no window.
struct ConsoleRig {
    // Members are destroyed in reverse order, so the engine, declared first, outlives everything
    // that is hung on it.
    LoggedEngine logged;
    std::unique_ptr<MemoryIniFile> config;
    std::unique_ptr<OqaGraphics> graphics;
    std::unique_ptr<TimeKeeper> time;
    std::unique_ptr<OqaInput> input;
    std::unique_ptr<Console> console;

    // Each object is registered with the engine before the next one is built, so a constructor
    // that looks something up there finds what came before it. Keep this order when adding a part.
    ConsoleRig() {
        Oqa& engine = logged.engine;
        const char* text = "[OqaInput]\nbTrackJoystick=No\n";
        config.reset(new MemoryIniFile(ByteBuffer(text, int(strlen(text)))));
        engine.pUserConfig = config.get();
        graphics.reset(new OqaGraphics(OqaGraphics::NoDeviceTag{}));
        engine.pGraphics = graphics.get();
        time.reset(new TimeKeeper());
        engine.pTimeKeeper = time.get();
        input.reset(new OqaInput());
        engine.pInput = input.get();
        // The console does not open in release mode, so the rig starts outside it.
        engine.bReleaseMode = false;
        console.reset(new Console());
        engine.pConsole = console.get();
    }
    // Takes the parts down in reverse order and clears each engine pointer before deleting its
    // object, so no destructor can reach a dead object through the engine. The settings object is
    // merely unhooked here and goes with the members afterwards.
    ~ConsoleRig() {
        Oqa& engine = logged.engine;
        engine.pConsole = nullptr;
        console.reset();
        engine.pInput = nullptr;
        input.reset();
        engine.pTimeKeeper = nullptr;
        time.reset();
        engine.pGraphics = nullptr;
        graphics.reset();
        engine.pUserConfig = nullptr;
    }

    // One ticked frame with these keys held (and down when not held before).
    void frame(std::initializer_list<int> held = {}, int typed = 0) {
        // The old state has to be saved before the new one is written: a key counts as newly
        // pressed when it is set in keyState but not in previousKeyState. Naming the same key in
        // two successive calls therefore means holding it.
        std::memcpy(input->previousKeyState, input->keyState, sizeof input->keyState);
        std::memset(input->keyState, 0, sizeof input->keyState);
        for (int key : held) input->keyState[key] = 1;
        // Zero stands for no typed character.
        input->typedChar = typed;
        console->tickContext(0, 0);
    }
    // The first frame makes sure that grave is not held from before, the second presses the chord,
    // and the third releases it, since the console takes no text while grave is still down. The
    // assertion leaves just this helper on failure, not the calling test.
    void open() {
        frame();
        frame({DIK_LSHIFT, DIK_GRAVE});
        frame();
        ASSERT_TRUE(console->bOpen);
    }
};

}  // namespace

// The scroll index is the position of the line the view ends on, with -1 for an empty console.
// Printing moves it when it stood on the newest line and leaves it alone otherwise.
TEST(Console, PrintingFollowsTheNewestLineUnlessScrolledBack) {
    ConsoleRig rig;
    Console& c = *rig.console;
    EXPECT_TRUE(rig.logged.logContains("Console(): Starting console..."));
    EXPECT_EQ(c.scrollIndex, -1);
    // With no lines neither key moves the view.
    rig.open();
    rig.frame({DIK_PRIOR});
    rig.frame({DIK_NEXT});
    EXPECT_EQ(c.scrollIndex, -1);

    c.printf(L"line %d", 1);
    c.printf(L"line %d", 2);
    c.printf(L"%s", L"line 3");
    // Three lines have the indices 0 to 2, so the view ends on 2. One step back gives 1, and the
    // fourth line must not pull the view away from there.
    EXPECT_EQ(c.scrollIndex, 2);
    rig.frame({DIK_PRIOR});
    EXPECT_EQ(c.scrollIndex, 1);
    c.printf(L"line 4");
    EXPECT_EQ(c.scrollIndex, 1);
    ASSERT_EQ(c.lines.size(), 4u);
    EXPECT_EQ(c.lines[3], L"line 4");
    EXPECT_TRUE(rig.logged.logContains("\t> line 4"));
    // Held keys scroll one line per frame, within the lines.
    rig.frame({DIK_PRIOR});
    rig.frame({DIK_PRIOR});
    rig.frame({DIK_PRIOR});
    // Three more steps back from index 1 stop at 0.
    EXPECT_EQ(c.scrollIndex, 0);
    for (int i = 0; i < 5; ++i) rig.frame({DIK_NEXT});
    // Five steps forward from 0 stop at 3, the index of the fourth line.
    EXPECT_EQ(c.scrollIndex, 3);
    // Back on the newest line, the view follows again.
    c.printf(L"line 5");
    EXPECT_EQ(c.scrollIndex, 4);
    // A closed console does not scroll.
    rig.frame({DIK_LSHIFT, DIK_GRAVE});
    ASSERT_FALSE(c.bOpen);
    rig.frame({DIK_PRIOR});
    EXPECT_EQ(c.scrollIndex, 4);
}

TEST(Console, CommandTable) {
    ConsoleRig rig;
    Oqa& engine = rig.logged.engine;
    Console& c = *rig.console;
    struct Case {
        const wchar_t* line;
        int debugLevel;
        const wchar_t* printed;  // the line printed back, or null
    };
    // The rows run in order on one engine, so a refused line shows the level left by the row
    // before it, here 7. The number may follow the word directly, and text after it is ignored. A
    // leading space or a missing number makes the line unknown, while an empty line prints
    // nothing. The row with %s and %d shows that typed text is printed as it stands and never used
    // as a format.
    const Case cases[] = {
        {L"debug 3", 3, nullptr},
        {L"debug5", 5, nullptr},
        {L"debug 6 extra", 6, nullptr},
        {L"debug   7", 7, nullptr},
        {L" debug 2", 7, L"Unknown command:  debug 2"},
        {L"debug", 7, L"Unknown command: debug"},
        {L"", 7, nullptr},
        {L"hello %s %d", 7, L"Unknown command: hello %s %d"},
        {L"debug 0", 0, nullptr},
    };
    for (const Case& k : cases) {
        const size_t before = c.lines.size();
        c.executeCommand(k.line);
        EXPECT_EQ(engine.debugLevel, k.debugLevel);
        if (k.printed) {
            // The count is asserted before back() is called, which is undefined on an empty list.
            ASSERT_EQ(c.lines.size(), before + 1);
            EXPECT_EQ(c.lines.back(), k.printed);
        } else {
            EXPECT_EQ(c.lines.size(), before);
        }
    }

    c.executeCommand(L"fps 0.0166");
    // The argument is stored unchanged as the period between frames; it is not converted from a
    // frame rate.
    EXPECT_DOUBLE_EQ(engine.frameLimiter.period, 0.0166);
    // Starting from true makes the effect of the 0 visible. The 2 further down shows that a value
    // other than 1 also switches the cache on.
    rig.graphics->bEnableFontCache = true;
    c.executeCommand(L"fontcache 0");
    EXPECT_FALSE(rig.graphics->bEnableFontCache);
    c.executeCommand(L"fontcache 2");
    EXPECT_TRUE(rig.graphics->bEnableFontCache);
    c.executeCommand(L"rel 1");
    EXPECT_TRUE(engine.bReleaseMode);
    c.executeCommand(L"rel 0");
    EXPECT_FALSE(engine.bReleaseMode);
    // The pattern lets any text, line breaks included, stand between the message and the function
    // name.
    EXPECT_FATAL(c.executeCommand(L"crash"), "Crash requested\\.(.|\n)*Function: executeCommand\\(\\)");
    // Unlike debug, crash must be the whole line; with more text behind it the command is unknown
    // and the program goes on.
    c.executeCommand(L"crash now");
    EXPECT_EQ(c.lines.back(), L"Unknown command: crash now");
}

TEST(Console, OpensOutsideReleaseModeAndTakesTypedCharacters) {
    ConsoleRig rig;
    Oqa& engine = rig.logged.engine;
    Console& c = *rig.console;

    // In release mode the keys do nothing.
    engine.bReleaseMode = true;
    // Shift is held one frame ahead, so in the next frame grave is the newly pressed key. Release
    // mode is then the one thing that keeps the console closed.
    rig.frame({DIK_LSHIFT});
    rig.frame({DIK_LSHIFT, DIK_GRAVE});
    EXPECT_FALSE(c.bOpen);
    engine.bReleaseMode = false;
    // Grave alone, or held from before, does not toggle.
    rig.frame({DIK_GRAVE});
    // Grave is still down from the frame before, so adding shift now is no new press of it.
    rig.frame({DIK_LSHIFT, DIK_GRAVE});
    EXPECT_FALSE(c.bOpen);
    // Releasing all keys here lets the next chord count as a fresh press.
    rig.frame();
    rig.frame({DIK_LSHIFT, DIK_GRAVE}, 'x');
    EXPECT_TRUE(c.bOpen);
    EXPECT_EQ(c.inputLine, L"") << "the toggling frame takes no character";
    // Nor the frames after it while the grave key is held, whose text comes late.
    rig.frame({DIK_LSHIFT, DIK_GRAVE}, '~');
    rig.frame({DIK_GRAVE}, '`');
    EXPECT_TRUE(c.bOpen);
    EXPECT_EQ(c.inputLine, L"");
    // Grave has to be released before the steps below, or their characters would be dropped.
    rig.frame();

    struct Step {
        int typed;
        const wchar_t* inputLine;
    };
    // Code 8 is backspace, which does nothing on an empty line, and 0 is a frame without text.
    // Code 13 runs the line and clears it; the second 13 runs an empty line, which prints nothing.
    const Step steps[] = {{8, L""}, {'d', L"d"}, {'e', L"de"}, {'x', L"dex"}, {8, L"de"}, {0, L"de"},
                          {'b', L"deb"}, {'u', L"debu"}, {'g', L"debug"}, {' ', L"debug "}, {'4', L"debug 4"},
                          {13, L""}, {13, L""}};
    for (const Step& s : steps) {
        rig.frame({}, s.typed);
        EXPECT_EQ(c.inputLine, s.inputLine) << s.typed;
    }
    // The level proves that Enter executed the typed text and did not merely clear it.
    EXPECT_EQ(engine.debugLevel, 4);
    EXPECT_TRUE(c.lines.empty());

    // Closed, typing goes nowhere; an open console stays open in release mode.
    rig.frame({DIK_LSHIFT, DIK_GRAVE});
    EXPECT_FALSE(c.bOpen);
    rig.frame({}, 'q');
    EXPECT_EQ(c.inputLine, L"");
}

TEST(DebugOverlay, LinesOfTheDebugBits) {
    ConsoleRig rig;
    Oqa& engine = rig.logged.engine;
    engine.frameCount = 4;
    // The average is the total time over the frame count: 0.1 s / 4 = 25 ms.
    engine.totalFrameTime = 0.1;
    engine.fps = 60;
    // Spans of 2.5, 1.5 and 7.5 ms, shown truncated.
    engine.markTickStart = 2.0;
    engine.markRootTicked = 2.0025;
    engine.markConsoleTicked = 2.004;
    engine.markRenderEnd = 2.0115;
    engine.renderablesDrawn = 7;
    engine.renderablesConsidered = 9;
    engine.vertices = 28;
    engine.vbufferWrites = 3;
    engine.updateVisuals = 11;
    engine.invXforms = 2;
    engine.collisions = 1;
    ASSERT_NE(engine.pGraphics, nullptr);
    engine.pGraphics->drawCalls = 12;
    // Each joystick has its own block of key codes, one stride apart, so this is button 3 of
    // joystick 1. It must show up in that joystick's line and not in joystick 0's.
    rig.input->keyState[DIK_JOYBUTTON0 + DIK_JOYSTICKSTRIDE + 3] = 1;

    // The argument is a set of bits: 1 gives the frame line, 2 the status lines, and 3 the two
    // together.
    EXPECT_TRUE(DebugOverlay::buildLines(0).empty());
    const auto fps = DebugOverlay::buildLines(1);
    ASSERT_EQ(fps.size(), 1u);
    EXPECT_EQ(fps[0], L"frame: fps=87.0(forced=60.0), 12 draw calls, avg=25.0ms, accuracy=0.0ms, 0 audio channels");
    // In release mode the draw calls are not shown.
    engine.bReleaseMode = true;
    EXPECT_EQ(DebugOverlay::buildLines(1)[0],
              L"frame: fps=87.0(forced=60.0), avg=25.0ms, accuracy=0.0ms, 0 audio channels");
    engine.bReleaseMode = false;

    const auto status = DebugOverlay::buildLines(2);
    ASSERT_EQ(status.size(), 4u + 1u + 4u + 4u);
    // rfind with position 0 tests just the beginning of the line. The rest holds values that the
    // test does not set.
    EXPECT_EQ(status[0].rfind(L"global clock: ", 0), 0u);
    EXPECT_EQ(status[1].rfind(L"tick( 2ms), console( 1ms), render( 7ms), hud(", 0), 0u);
    EXPECT_EQ(status[2], L"7/9 renderables, 28 vertices, 3 vbuffer writes, 11 update visuals, 2 invXforms, 1 collisions");
    EXPECT_EQ(status[3].rfind(L"resident: ", 0), 0u);
    EXPECT_EQ(status[4], L"inputMode 0. mouse: 0.000,0.000,0.000");
    EXPECT_EQ(status[5], L"button:    |   ");
    EXPECT_EQ(status[9], L"joystick 0: analogue=(0.000,0.000) pad=(0.000,0.000) buttonPresses: ");
    EXPECT_EQ(status[10], L"joystick 1: analogue=(0.000,0.000) pad=(0.000,0.000) buttonPresses: 3 ");
    EXPECT_EQ(DebugOverlay::buildLines(3).size(), 1u + status.size());
}

// The console open over a running frame, with the overlays of debug level 7.
TEST(ConsoleScreenshot, OpenConsoleOverARunningFrame) {
    SKIP_WITHOUT_WINDOW();
    GraphicsScene scene;
    // The engine is reached through the global pointer, so the scene has to be built before this
    // line.
    Oqa& engine = *OQA;
    TimeKeeper time;
    engine.pTimeKeeper = &time;
    auto font = std::make_unique<FontGDI>();
    engine.pSystemFont = font.get();
    auto console = std::make_unique<Console>();
    engine.pConsole = console.get();

    // The running frame: a dark blue scene with three coloured blocks.
    auto game = std::make_unique<Context>();
    game->clearColor = rgba(10, 20, 60);
    auto red = solidTexture(rgba(220, 40, 40), false);
    auto green = solidTexture(rgba(40, 200, 60), false);
    auto yellow = solidTexture(rgba(230, 210, 40), false);
    const struct {
        Texture* texture;
        float x, y, size;
    } blocks[] = {{red.get(), -200, 100, 30}, {green.get(), 0, 40, 20}, {yellow.get(), 220, 150, 25}};
    for (const auto& b : blocks) {
        Renderable* r = new Renderable();
        game->appendChild(r);
        const Vector position(b.x, b.y, 0), scale(b.size, b.size, 1);
        r->setTransform(b.texture->skins[0], &position, nullptr, &scale, nullptr);
    }

    // With the line printed after the loop the console holds 61 lines, more than it draws at once,
    // so the oldest must be left out.
    for (int i = 0; i < 60; ++i) console->printf(L"line %d: the quick brown fox jumps over the lazy dog", i);
    console->printf(L"Unknown command: %s", L"hello");
    // The console is opened through its field, because no key presses are fed in here.
    console->bOpen = true;
    console->inputLine = L"debug 7";
    engine.debugLevel = 7;
    for (int i = 0; i < Oqa::HISTORY_LENGTH; ++i) {
        // The values run from 8 to 16 in a repeating pattern, so the history is not a flat line.
        engine.frameTimeHistory[i] = 8 + (i * 7) % 9;
        engine.textureHistory[i] = 6 * 1048576;
        engine.imageHistory[i] = 2 * 1048576 + i * 2048;
        engine.streamHistory[i] = 1048576;
        engine.soundHistory[i] = 3 * 1048576;
    }
    engine.frameLimiter.period = 0.0166;

    // The test runs one frame by hand in place of the engine's loop. The order decides what covers
    // what: the game is drawn first, then the console over it, then the debug overlay.
    ++engine.frameCount;
    scene.graphics->setInitialFrameRenderState();
    game->tickContext(0, 0);
    game->renderContext();
    console->tickContext(0, 0);
    console->renderContext();
    ASSERT_NE(Oqa::debugOverlayHook, nullptr);
    Oqa::debugOverlayHook();

    // The newest 40 lines were drawn (each is rasterised into the cache), the
    // newest right above the input line.
    FontCache& cache = *font->cache;
    EXPECT_NE(cache.findText(L"Unknown command: hello"), nullptr);
    EXPECT_NE(cache.findText(L"line 21: the quick brown fox jumps over the lazy dog"), nullptr);
    EXPECT_EQ(cache.findText(L"line 20: the quick brown fox jumps over the lazy dog"), nullptr);
    // Both forms are accepted, with and without the trailing underscore, so the result does not
    // depend on which of them this frame drew.
    EXPECT_TRUE(cache.findText(L"> debug 7") || cache.findText(L"> debug 7_"));
    // The scene shows between the console's lines and the blocks are drawn.
    EXPECT_TRUE(sameColour(scene.pixelAt(0, 40), rgba(40, 200, 60), 2));
    EXPECT_TRUE(sameColour(scene.pixelAt(300, 0), rgba(10, 20, 60), 2));
    // 'U' of "Unknown" in white: its left column, rows 9 to 18 above the bottom edge.
    int white = 0;
    for (int y = -240 + 9; y < -240 + 20; ++y)
        for (int x = -400; x < -396; ++x) white += sameColour(scene.pixelAt(x, y), rgba(255, 255, 255), 8) ? 1 : 0;
    // The area has 4 columns and 11 rows, so 5 of its 44 pixels have to be nearly white. The low
    // bound leaves room for differences in how the glyph is smoothed.
    EXPECT_GT(white, 4);

    if (const char* dir = std::getenv("OQA_SCREENSHOT_DIR")) {
        std::unique_ptr<MemoryImageFile> frame(scene.graphics->grabFrame());
        ASSERT_NE(frame, nullptr);
        const std::string path = std::string(dir) + "/console-over-frame.jpg";
        // The path is widened byte by byte, which keeps it intact for plain ASCII names.
        frame->saveJPG(std::wstring(path.begin(), path.end()), 95);
        const std::string tga = std::string(dir) + "/console-over-frame.tga";
        frame->saveTGA(std::wstring(tga.begin(), tga.end()));
    }

    // Locals are destroyed in reverse order, so without this the textures, declared after the
    // game, would go before the blocks that were set up with their skins.
    game.reset();
    engine.pConsole = nullptr;
    console.reset();
    engine.pSystemFont = nullptr;
    font.reset();
    // The time keeper is a local declared after the scene and dies before it, so the engine must
    // let go of it here.
    engine.pTimeKeeper = nullptr;
}
