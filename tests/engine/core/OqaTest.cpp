// Engine modes and the frame's mode gate, on a bare engine with a real log,
// time keeper and console but no window.
#include "engine/core/Oqa.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/KeyCodes.h"
#include "engine/core/Logger.h"
#include "engine/core/OqaInput.h"
#include "engine/core/TimeKeeper.h"
#include "engine/core/io/MemoryIniFile.h"
#include "engine/core/object/OqaBase.h"
#include "engine/gfx/Console.h"
#include "engine/gfx/Context.h"
#include "platform/ByteBuffer.h"
#include "support/LoggedEngine.h"
#include "support/TempHome.h"

namespace {

// Both lists live at file scope because the hook that fills gateSleeps is a plain function pointer
// and can carry no state of its own. SetUp empties them before each test.
std::vector<std::string> events;
std::vector<int> gateSleeps;

// A Listener is never registered by hand: constructing it while the engine is alive is enough for
// changeOQAmode() to find it. Each call adds one entry such as "a:3->2", so the list shows who was
// told, about which step and in what order.
class Listener : public OqaBase {
public:
    std::string name;
    explicit Listener(std::string n) : name(std::move(n)) {}
    void onOQAmodeChange(int oldMode, int newMode) override {
        events.push_back(name + ":" + std::to_string(oldMode) + "->" + std::to_string(newMode));
    }
};

// Overrides the two calls that frame() makes on its root, so a test can tell a tick from a render
// without a window or any scene.
class CountingContext : public Context {
public:
    int ticks = 0, renders = 0;
    void tickContext(double, double) override { ++ticks; }
    void renderContext() override { ++renders; }
};

// The length is passed along with the data, so the buffer holds exactly the text and no
// terminator.
MemoryIniFile iniFromText(const std::string& text) {
    return MemoryIniFile(ByteBuffer(text.data(), static_cast<int>(text.size())));
}

// Each reading of this clock moves it on by 1 ms, so two readings always differ and code that
// polls for time to pass gets there without waiting. The value runs on from test to test, so tests
// compare differences and not absolute times.
double oqaNow = 0;
double oqaClock() { return oqaNow += 0.001; }
// Sleeping leaves oqaNow alone; time passes through clock readings, or where a test adds to it.
void oqaSleep(int) {}
void recordSleep(int ms) { gateSleeps.push_back(ms); }

class OqaTest : public testing::Test {
protected:
    // First member, so the temporary home exists before the engine is built and outlasts it; log()
    // reads the log file from there.
    TempHome home;
    Oqa engine{Oqa::BareTag{}};
    // These three initialisers run before SetUp() replaces the static hooks, so they hold the real
    // functions for TearDown() to put back.
    TimeKeeper::Clock savedClock = TimeKeeper::clock;
    TimeKeeper::Sleep savedSleep = TimeKeeper::sleep;
    void (*savedGateSleep)(int) = Oqa::sleep;

    // The clock and sleep hooks go in before the TimeKeeper is created, so it starts on the test
    // clock. Created the other way round, it could mix a real start time with test readings. The
    // limiter's period of 0.001 s equals one step of oqaClock().
    void SetUp() override {
        events.clear();
        gateSleeps.clear();
        TimeKeeper::clock = oqaClock;
        TimeKeeper::sleep = oqaSleep;
        Oqa::sleep = recordSleep;
        engine.pLogger = new Logger();
        engine.pTimeKeeper = new TimeKeeper();
        engine.frameLimiter.setPeriod(0.001);
    }
    // The services go in the reverse of their order of creation, while the test hooks are still in
    // place. The hooks are static, so leaving them replaced would change the timing of later tests
    // in the same program.
    void TearDown() override {
        delete engine.pTimeKeeper;
        delete engine.pLogger;
        TimeKeeper::clock = savedClock;
        TimeKeeper::sleep = savedSleep;
        Oqa::sleep = savedGateSleep;
    }
    // The flush comes first because lines still held by the logger would be missing from the file
    // read here.
    std::string log() {
        engine.pLogger->flush();
        return readFileBytes(home.userDataFolder() + "QV5demo.log");
    }
};

}  // namespace

// MODE_OK is 3, MODE_INACTIVE 2 and MODE_RELEASED 1, and the engine starts in MODE_OK. A request
// from 3 to 1 is walked as 3->2, then 2->1, and every listener hears the first step before anyone
// hears the second.
TEST_F(OqaTest, ModeWalkStepsOneAtATimeAndNotifiesEveryLiveObject) {
    Listener a("a"), b("b"), skipped("skipped");
    // An object whose ownerLink is inactive is passed over, which is why "skipped" appears in
    // neither expected list.
    skipped.ownerLink.bInactive = true;
    engine.changeOQAmode(MODE_RELEASED);
    EXPECT_EQ(engine.oqaMode, MODE_RELEASED);
    std::vector<std::string> expected = {"a:3->2", "b:3->2", "a:2->1", "b:2->1"};
    EXPECT_EQ(events, expected);
    std::string text = log();
    size_t at = text.find("changeOQAmode(): Change request from 3 to 1 (t=");
    ASSERT_NE(at, std::string::npos) << text;
    // Each search starts where the last one hit, so the lines must stand in this order in the log
    // and not merely be present.
    for (const char* line : {"Changing mode from 3 to 2.", "Notifying ", "Changing mode from 2 to 1.",
                             "Mode change complete."}) {
        at = text.find(line, at);
        ASSERT_NE(at, std::string::npos) << line << "\n" << text;
    }

    // The way back up also goes one mode at a time, and the listeners are called in the same order
    // as on the way down, not in reverse.
    events.clear();
    engine.changeOQAmode(MODE_OK);
    expected = {"a:1->2", "b:1->2", "a:2->3", "b:2->3"};
    EXPECT_EQ(events, expected);
}

// Two requests that must be dropped whole: one for the mode the engine is already in, and one made
// while it shuts down. The second leaves the mode at MODE_OK and is explained in the log.
TEST_F(OqaTest, SameModeAndShutdownNotifyNobody) {
    Listener a("a");
    engine.changeOQAmode(MODE_OK);
    EXPECT_TRUE(events.empty());
    engine.bShuttingDown = true;
    engine.changeOQAmode(MODE_INACTIVE);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(engine.oqaMode, MODE_OK);
    EXPECT_NE(log().find("changeOQAmode(): Shutdown in progress -- ignoring."), std::string::npos);
}

TEST_F(OqaTest, TimeKeeperDiscardsTheTimeSpentWithoutFocus) {
    double before = engine.pTimeKeeper->getTime();
    engine.changeOQAmode(MODE_INACTIVE);
    // A minute passes on the clock between losing and regaining focus. The game time may grow by
    // less than a second, which leaves ample room for the 1 ms that each clock reading costs.
    oqaNow += 60.0;
    engine.changeOQAmode(MODE_OK);
    EXPECT_LT(engine.pTimeKeeper->getTime() - before, 1.0);
}

// A mode change uses up its frame: with MODE_OK and no focus the engine goes to MODE_INACTIVE and
// neither ticks nor renders. The next frame in that mode renders once without a tick and sleeps
// 500 ms, unless bTickWhilePaused is set, which brings the tick back and drops the sleep.
TEST_F(OqaTest, FrameGateByModeAndFocus) {
    struct Case {
        int mode;
        bool bFocus;
        bool bTickWhilePaused;
        int expectedMode;
        int ticks;
        int renders;
        std::vector<int> sleeps;
    } cases[] = {
        {MODE_OK, true, false, MODE_OK, 1, 1, {}},
        {MODE_OK, false, false, MODE_INACTIVE, 0, 0, {}},
        {MODE_INACTIVE, true, false, MODE_OK, 0, 0, {}},
        {MODE_INACTIVE, false, false, MODE_INACTIVE, 0, 1, {500}},
        {MODE_INACTIVE, false, true, MODE_INACTIVE, 1, 1, {}},
        {MODE_RELEASED, false, false, MODE_RELEASED, 0, 0, {100}},
        // Without a graphics service the restore fails and is retried later.
        {MODE_RELEASED, true, false, MODE_RELEASED, 0, 0, {1000}},
    };
    for (const Case& c : cases) {
        CountingContext root;
        gateSleeps.clear();
        // The starting mode is assigned directly, not through changeOQAmode(), so a row begins in
        // its mode without a walk or notifications.
        engine.oqaMode = c.mode;
        engine.bHasFocus = c.bFocus;
        engine.bTickWhilePaused = c.bTickWhilePaused;
        // The engine is shared by the rows and frameCount keeps growing, so the row checks the
        // difference. It must equal the ticks: a paused frame that renders without ticking is not
        // counted.
        int frames = engine.frameCount;
        engine.frame(&root);
        EXPECT_EQ(engine.oqaMode, c.expectedMode) << c.mode << c.bFocus;
        EXPECT_EQ(root.ticks, c.ticks) << c.mode << c.bFocus;
        EXPECT_EQ(root.renders, c.renders) << c.mode << c.bFocus;
        EXPECT_EQ(engine.frameCount - frames, c.ticks) << c.mode << c.bFocus;
        EXPECT_EQ(gateSleeps, c.sleeps) << c.mode << c.bFocus;
    }
}

// The request is met within a single frame: it still renders once, ends in MODE_RELEASED and
// clears the flag. Were the flag left set, the next frame would find the request again.
TEST_F(OqaTest, RestartPresentationWalksDownToReleased) {
    CountingContext root;
    engine.bRestartPresentation = true;
    engine.frame(&root);
    EXPECT_EQ(engine.oqaMode, MODE_RELEASED);
    EXPECT_FALSE(engine.bRestartPresentation);
    EXPECT_EQ(root.renders, 1);
}

TEST_F(OqaTest, TickedFramesKeepStatistics) {
    CountingContext root;
    // Every clock reading moves time on, so the measured frame times are above zero and fps has a
    // real duration to work with. After three ticks frameCount is 3, and history entry 3 must be
    // filled.
    for (int i = 0; i < 3; ++i) engine.frame(&root);
    EXPECT_EQ(engine.frameCount, 3);
    EXPECT_GT(engine.fps, 0.0);
    EXPECT_GT(engine.totalFrameTime, 0.0);
    EXPECT_GT(engine.frameTimeHistory[3], 0);
}

// The keys every static configuration must have.
const std::string requiredStaticKeys =
    "[Language]\nsingleLanguage=-1\nlanguageMask=11\n[Edition]\nbHoliday=No\n"
    "[Graphics]\nditherDepth=0\nhq2x=0\n";

// The code in the user file is compared with 40962, or with debugUnlockCode when the static file
// names one; the custom code replaces the built-in one and does not add to it. On a match the
// level is cut to the bits of 0x3FF, so -1 gives 0x3FF and 1024 (0x400) gives 0. Without a match
// the level in use is 0.
TEST(OqaConfiguration, DebugCodeUnlocksDebuggingOnlyWhenItMatches) {
    struct Case {
        const char* name;
        const char* staticExtra;
        const char* user;
        bool bReleaseMode;
        int debugLevel;
        // The keys as the file will be saved: the level read stays, a missing code is written.
        int savedDebugCode;
        int savedDebugLevel;
    } cases[] = {
        {"matching", "", "[Oqa]\ndebugCode=40962\ndebugLevel=3\n", false, 3, 40962, 3},
        {"other code", "", "[Oqa]\ndebugCode=1\ndebugLevel=3\n", true, 0, 1, 3},
        {"no key", "", "[Oqa]\ndebugLevel=3\n", true, 0, 1, 3},
        {"no section", "", "", true, 0, 1, 0},
        {"custom code", "[Oqa]\ndebugUnlockCode=777\n", "[Oqa]\ndebugCode=777\ndebugLevel=2\n", false, 2, 777, 2},
        {"built-in code replaced", "[Oqa]\ndebugUnlockCode=777\n", "[Oqa]\ndebugCode=40962\ndebugLevel=2\n",
         true, 0, 40962, 2},
        // Only the flags that exist (0x001 .. 0x200); the file keeps what it had.
        {"every bit", "", "[Oqa]\ndebugCode=40962\ndebugLevel=2147483647\n", false, 0x3FF, 40962, 2147483647},
        {"negative", "", "[Oqa]\ndebugCode=40962\ndebugLevel=-1\n", false, 0x3FF, 40962, -1},
        {"no flag", "", "[Oqa]\ndebugCode=40962\ndebugLevel=1024\n", false, 0, 40962, 1024},
    };
    for (const Case& c : cases) {
        Oqa bare{Oqa::BareTag{}};
        MemoryIniFile staticConfig = iniFromText(requiredStaticKeys + c.staticExtra);
        MemoryIniFile userConfig = iniFromText(c.user);
        // The static keys come first because they may name the code that the user's debugCode is
        // compared with.
        bare.readStaticKeys(staticConfig);
        bare.readUserKeys(userConfig);
        EXPECT_EQ(bare.bReleaseMode, c.bReleaseMode) << c.name;
        EXPECT_EQ(bare.debugLevel, c.debugLevel) << c.name;
        // Read back from the same file object that readUserKeys() was given, so this sees both
        // what it wrote and what it left alone. In the row "no key" the missing code becomes 1
        // while the level stays 3, although the level in use is 0.
        EXPECT_EQ(userConfig.getInt(L"Oqa", L"debugCode"), c.savedDebugCode) << c.name;
        EXPECT_EQ(userConfig.getInt(L"Oqa", L"debugLevel"), c.savedDebugLevel) << c.name;
    }
}

// The web host: a plain host (with an optional port) is used, anything else
// is logged and the placeholder used; a missing key is written with the
// placeholder, a refused one stays in the file as the user wrote it.
TEST(OqaConfiguration, WebHostIsAPlainHostOrThePlaceholder) {
    // A missing key and an empty one differ: the first takes the placeholder silently, the second
    // counts as a refused host and is logged. The port must fit too: 8080 is accepted, 99999 is
    // above the 65535 a port can hold.
    struct Case {
        const char* user;
        const wchar_t* webHost;
        const wchar_t* saved;
        bool bLogged;
    } cases[] = {
        {"", L"web.invalid", L"web.invalid", false},
        {"[Oqa]\nwebHost=games.example.org\n", L"games.example.org", L"games.example.org", false},
        {"[Oqa]\nwebHost=127.0.0.1:8080\n", L"127.0.0.1:8080", L"127.0.0.1:8080", false},
        {"[Oqa]\nwebHost=evil.example/x?y\n", L"web.invalid", L"evil.example/x?y", true},
        {"[Oqa]\nwebHost=a b\n", L"web.invalid", L"a b", true},
        {"[Oqa]\nwebHost=host:99999\n", L"web.invalid", L"host:99999", true},
        {"[Oqa]\nwebHost=\n", L"web.invalid", L"", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.user);
        LoggedEngine logged;
        MemoryIniFile userConfig = iniFromText(c.user);
        logged.engine.readUserKeys(userConfig);
        EXPECT_EQ(logged.engine.webHost, c.webHost);
        // The address is built from the host in use, so a refused value does not reach it even
        // though it stays in the file.
        EXPECT_EQ(logged.engine.getWebAddress(L"/a?b=c"), std::wstring(L"http://") + c.webHost + L"/a?b=c");
        EXPECT_EQ(userConfig.getString(L"Oqa", L"webHost"), c.saved);
        // Compared with a flag in both directions, so an accepted or missing host must also leave
        // the log without this line.
        EXPECT_EQ(logged.logContains("readUserKeys(): webHost is not a plain host name with an optional port; using "
                                     "web.invalid."),
                  c.bLogged);
    }
}

// Leaving the key out is not an error: the cap is then 50000, and a named value takes its place.
TEST(OqaConfiguration, PeerObjectCapHasADefault) {
    struct Case {
        const char* name;
        const char* staticExtra;
        int maxPeerObjects;
    } cases[] = {
        {"missing", "", 50000},
        {"named", "[Oqa]\nmaxPeerObjects=300\n", 300},
    };
    for (const Case& c : cases) {
        Oqa bare{Oqa::BareTag{}};
        MemoryIniFile staticConfig = iniFromText(requiredStaticKeys + c.staticExtra);
        bare.readStaticKeys(staticConfig);
        EXPECT_EQ(bare.maxPeerObjects, c.maxPeerObjects) << c.name;
    }
}

// The static numbers are the program's own data, but one edited by hand
// still leaves a program that starts: each is brought into its range.
TEST(OqaConfiguration, StaticNumbersAreBroughtIntoTheirRanges) {
    // The rows are values in range, too low, too high and not a number. Too low and too high go to
    // the nearest bound, so maxPeerObjects turns -1 into 0 and 2147483647 into 1000000. Text falls
    // back to the default instead, which shows in maxPeerObjects: "many" gives 50000, not the
    // lower bound 0.
    struct Case {
        const char* text;
        int singleLanguage;
        int hq2x;
        int ditherDepth;
        int maxPeerObjects;
    } const cases[] = {
        {"[Language]\nsingleLanguage=-1\nlanguageMask=1\n[Edition]\nbHoliday=No\n"
         "[Graphics]\nditherDepth=0\nhq2x=1\n[Oqa]\nmaxPeerObjects=300\n",
         -1, 1, 0, 300},
        {"[Language]\nsingleLanguage=-2147483648\nlanguageMask=1\n[Edition]\nbHoliday=No\n"
         "[Graphics]\nditherDepth=-1\nhq2x=0\n[Oqa]\nmaxPeerObjects=-1\n",
         -1, 1, 0, 0},
        {"[Language]\nsingleLanguage=2147483647\nlanguageMask=1\n[Edition]\nbHoliday=No\n"
         "[Graphics]\nditherDepth=2147483647\nhq2x=2147483647\n[Oqa]\nmaxPeerObjects=2147483647\n",
         9, 2, 32, 1000000},
        {"[Language]\nsingleLanguage=many\nlanguageMask=1\n[Edition]\nbHoliday=No\n"
         "[Graphics]\nditherDepth=many\nhq2x=many\n[Oqa]\nmaxPeerObjects=many\n",
         -1, 1, 0, 50000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        LoggedEngine logged;
        MemoryIniFile staticConfig = iniFromText(c.text);
        logged.engine.readStaticKeys(staticConfig);
        EXPECT_EQ(logged.engine.singleLanguage, c.singleLanguage);
        EXPECT_EQ(logged.engine.hq2x, c.hq2x);
        EXPECT_EQ(logged.engine.ditherDepth, c.ditherDepth);
        EXPECT_EQ(logged.engine.maxPeerObjects, c.maxPeerObjects);
    }
}

// The plain step is 3.0 - 2.5 = 0.5. F10 takes a tenth of it, 0.05, and F11 five times, 2.5. With
// both held F11 wins; the factors are not multiplied, which would give 0.25. In release mode the
// keys change nothing.
TEST_F(OqaTest, F10AndF11ScaleTheFrameStepOutsideReleaseMode) {
    MemoryIniFile config = iniFromText("[OqaInput]\nbTrackJoystick=No\n");
    // Set before the OqaInput is constructed, so its section can be found from the start.
    engine.pUserConfig = &config;
    OqaInput input;
    engine.pInput = &input;
    struct Case {
        bool bReleaseMode;
        bool bF10;
        bool bF11;
        double delta;
    } cases[] = {
        {false, false, false, 0.5}, {false, true, false, 0.05}, {false, false, true, 2.5},
        {false, true, true, 2.5},   {true, false, false, 0.5},  {true, true, false, 0.5},
        {true, false, true, 0.5},   {true, true, true, 0.5},
    };
    engine.frameLimiter.previousFrameTime = 2.5;
    engine.frameLimiter.frameTime = 3.0;
    for (const Case& c : cases) {
        engine.bReleaseMode = c.bReleaseMode;
        // Cleared for each row, so a key held in the row before does not count in this one.
        memset(input.keyState, 0, sizeof input.keyState);
        input.keyState[DIK_F10] = c.bF10 ? 0x80 : 0;
        input.keyState[DIK_F11] = c.bF11 ? 0x80 : 0;
        EXPECT_DOUBLE_EQ(engine.getFrameDelta(), c.delta) << c.bReleaseMode << c.bF10 << c.bF11;
    }
    // The input and the config are locals and are gone before TearDown() and the engine's
    // destructor run, so the engine must let go of them here.
    engine.pInput = nullptr;
    engine.pUserConfig = nullptr;
}

namespace {

// Notes what the keyboard looks like to the scene each tick.
class KeyWatchingContext : public Context {
public:
    std::vector<std::string> seen;
    void tickContext(double, double) override {
        // Looks the input up through the engine at the moment of the tick, so it records what the
        // scene can see then, not what was put in before the frame.
        const OqaInput* input = OQA->pInput;
        seen.push_back(std::string(input->isKeyDown(DIK_X) ? "X down" : "no X") + " " +
                       std::to_string(input->modifierState) + " " + std::to_string(input->typedChar));
    }
};

}  // namespace

// While the console is open the scene ticks without keys; the console still
// gets them, and the scene gets them back once it is closed.
TEST_F(OqaTest, OpenConsoleOwnsTheKeyboard) {
    // X and left Ctrl are held together, so a scene that owns the keyboard sees "X down 2 120":
    // the key, modifier state 2 for Ctrl and 120 for 'x'. With the console open the same input
    // must read "no X 0 0".
    MemoryIniFile config = iniFromText("[OqaInput]\nbTrackJoystick=No\n");
    engine.pUserConfig = &config;
    OqaInput input;
    engine.pInput = &input;
    Console console;
    engine.pConsole = &console;
    engine.bReleaseMode = false;
    KeyWatchingContext root;
    struct Step {
        bool bOpen;
        bool bXHeld;
        int typed;
        const char* scene;
    };
    const Step steps[] = {
        {false, true, 'x', "X down 2 120"}, {false, false, 0, "no X 0 0"}, {true, true, 'x', "no X 0 0"},
        {true, false, 0, "no X 0 0"},       {false, true, 'x', "X down 2 120"},
    };
    // The steps share one input and one console and depend on their order: the last one proves
    // that closing the console gives the scene its keys back.
    for (const Step& step : steps) {
        console.bOpen = step.bOpen;
        // Emptied each time, so the check below sees just the character of this step.
        console.inputLine.clear();
        input.liveKeyState[DIK_X] = step.bXHeld;
        input.liveKeyState[DIK_LCONTROL] = step.bXHeld;
        // The typed character arrives with the events before the frame.
        input.typedChar = step.typed;
        root.seen.clear();
        engine.frame(&root);
        // An assertion, because the next line reads the first entry and would run past the end of
        // an empty list.
        ASSERT_EQ(root.seen.size(), 1u);
        EXPECT_EQ(root.seen[0], step.scene);
        // The character must reach one side and not the other: in step one the scene gets it and
        // this line stays empty, in step three it is the reverse.
        EXPECT_EQ(console.inputLine, step.bOpen && step.typed ? L"x" : L"");
    }
    engine.pConsole = nullptr;
    engine.pInput = nullptr;
    engine.pUserConfig = nullptr;
}
