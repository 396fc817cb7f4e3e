// The application object's helpers: number and time texts, colours, the
// table arcsine, angles and rays, and the braking distance; the menus'
// shared contexts made at start-up and deleted with it, and the screens it
// pushes.
#include "app/Global.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/TimeKeeper.h"
#include "engine/gfx/Context.h"
#include "engine/gfx/MathConstants.h"
#include "menu/ContextManager.h"
#include "platform/ProgramRandom.h"
#include "platform/WideText.h"
#include "support/FakeClock.h"
#include "support/LanguageRig.h"

namespace {

// A concrete application object for tests that only want the helpers: no main menu is built and
// createContextManager gives null, so a test that needs a screen stack must assign pContextManager
// itself.
struct HelperGlobal : Global {
    void createMainMenu() override {}

protected:
    ContextManager* createContextManager() override { return nullptr; }
};

// English texts: "," between thousands, "." before decimals.
struct GlobalTest : testing::Test {
    // Declared before global, so the language rig is constructed first and destroyed last; global
    // exists only while the rig does.
    LanguageRig rig;
    HelperGlobal global;

    // The number helpers format by the current row. Each test gets a new fixture, so a row left
    // selected by one test is set back to 0 before the next.
    GlobalTest() { rig.lang().setLanguage(0); }
};

// What start-up makes, pushes and the destructor deletes, in order.
std::vector<std::string>* globalTestJournal = nullptr;

// Notes its own making and deletion in the shared journal. globalTestJournal must point to a live
// vector from before the first one is made until after the last is deleted, since neither place
// checks for null.
class JournalContext : public Context {
public:
    std::string name;
    explicit JournalContext(const char* n) : name(n) { globalTestJournal->push_back(name + " made"); }
    ~JournalContext() override { globalTestJournal->push_back(name + " deleted"); }
};

// The screen stack's own push, called after the journal notes the screen.
void (*globalTestStackPush)(ContextManager* screens, Context* screen) = nullptr;

// The argument is built before pushScreen runs, so the journal reads "main menu made" and then
// "push main menu".
struct JournalGlobal : HelperGlobal {
    void createMainMenu() override { pushScreen(new JournalContext("main menu")); }
};

}  // namespace

// The two themes, the menu background, then the menu layer, then the main
// menu, the story intro and the studio logo, each pushed as it is made, and
// the error report last when a crash report waits: the screen pushed last
// is on top. The destructor deletes the background, the layer, the themes,
// then the screen stack with the screens, top first.
TEST_F(GlobalTest, StartUpMakesThemesBackgroundAndLayerThenPushesMainMenuStoryIntroAndStudioLogo) {
    for (const bool bCrashReportWaiting : {false, true}) {
        SCOPED_TRACE(bCrashReportWaiting ? "a crash report waits" : "no crash report");
        std::vector<std::string> journal;
        globalTestJournal = &journal;
        // Static because the hook lambdas capture nothing: a captureless lambda can read a static
        // local but not an automatic one. The value is assigned separately, since a static's
        // initializer runs only on the first pass of the loop.
        static bool bWaiting = false;
        bWaiting = bCrashReportWaiting;
        // The hooks are shared by the whole program, so the set found here is kept and put back at
        // the end of each pass.
        const Global::ScreenStackHooks saved = Global::screenStackHooks;
        Global::screenStackHooks.newMenuBackground = []() -> Context* { return new JournalContext("background"); };
        Global::screenStackHooks.newMenuLayer = []() -> Context* { return new JournalContext("layer"); };
        Global::screenStackHooks.newThemeStandard = []() -> OqaBase* { return new JournalContext("standard theme"); };
        Global::screenStackHooks.newThemeMinimal = []() -> OqaBase* { return new JournalContext("minimal theme"); };
        Global::screenStackHooks.newStoryIntro = []() -> Context* { return new JournalContext("story intro"); };
        Global::screenStackHooks.newStudioLogo = []() -> Context* { return new JournalContext("studio logo"); };
        Global::screenStackHooks.isCrashReportWaiting = []() { return bWaiting; };
        Global::screenStackHooks.newErrorReport = []() -> Context* { return new JournalContext("error report"); };
        // Kept in a global for the same reason as bWaiting: the captureless push hook below has no
        // other way to reach the function it replaces.
        globalTestStackPush = saved.push;
        // Notes the name, then passes the screen on to the stack's own push, so the screens are
        // really linked and the stack can be walked afterwards. The cast holds because every
        // screen pushed in this test is a JournalContext.
        Global::screenStackHooks.push = [](ContextManager* screens, Context* screen) {
            globalTestJournal->push_back("push " + static_cast<JournalContext*>(screen)->name);
            globalTestStackPush(screens, screen);
        };
        FakeClock clock;
        std::unique_ptr<TimeKeeper> timeKeeper(clock.makeTimeKeeper());
        // The engine borrows the time keeper while the unique_ptr owns it. The engine's pointer is
        // cleared at the end of the pass, before the owner goes out of scope.
        rig.engine().pTimeKeeper = timeKeeper.get();

        // Held by a plain pointer because its deletion is part of the test and has to happen at a
        // chosen point, with the journal still alive. The context manager is assigned before
        // initPostLoader, which pushes screens onto it.
        auto* started = new JournalGlobal();
        started->pContextManager = new ContextManager();
        started->initPostLoader();
        // Only the screens have a "push" entry. The themes, the background and the layer are made
        // but never put on the stack, which is why the destructor has to delete them separately.
        std::vector<std::string> made = {"standard theme made", "minimal theme made", "background made",
                                         "layer made",          "main menu made",     "push main menu",
                                         "story intro made",    "push story intro",   "studio logo made",
                                         "push studio logo"};
        std::vector<std::string> stacked = {"studio logo", "story intro", "main menu"};
        std::vector<std::string> deleted = {"background deleted",     "layer deleted",
                                            "standard theme deleted", "minimal theme deleted",
                                            "studio logo deleted",    "story intro deleted",
                                            "main menu deleted"};
        if (bCrashReportWaiting) {
            made.insert(made.end(), {"error report made", "push error report"});
            stacked.insert(stacked.begin(), "error report");
            // The first four entries are the background, the layer and the two themes. Index 4 is
            // therefore the first screen deleted, and that is the error report when it lies on
            // top.
            deleted.insert(deleted.begin() + 4, "error report deleted");
        }
        EXPECT_EQ(journal, made);
        ASSERT_NE(started->menuBackground, nullptr);
        EXPECT_EQ(static_cast<JournalContext*>(started->menuBackground)->name, "background");
        EXPECT_EQ(static_cast<JournalContext*>(started->menuLayer)->name, "layer");
        // The screen pushed last is the top; each covers the one pushed before it.
        std::vector<std::string> stack;
        for (BasicLink* screen = started->pContextManager->lastChild; screen; screen = screen->prev)
            stack.push_back(static_cast<JournalContext*>(screen)->name);
        EXPECT_EQ(stack, stacked);
        EXPECT_EQ(started->getActiveScreen(), started->pContextManager->lastChild);
        // Emptied so that the next comparison sees only what the destructor does.
        journal.clear();
        delete started;
        EXPECT_EQ(journal, deleted);

        rig.engine().pTimeKeeper = nullptr;
        Global::screenStackHooks = saved;
        globalTestStackPush = nullptr;
        globalTestJournal = nullptr;
    }
}

TEST_F(GlobalTest, TextsOfNumbersAndTimes) {
    struct Case {
        std::wstring actual;
        const wchar_t* expected;
    };
    // Times are cut, not rounded: 125.9 s is 2 minutes and 5 whole seconds, "02:05". Minutes do
    // not roll over into hours, so 6000 s gives "100:00". Tenths come in as whole numbers: 123
    // means 12.3 and 7 keeps its leading zero, "0.7%". 2147483647 is the largest 32-bit int.
    const Case cases[] = {
        {Global::formatThousands(0), L"0"},
        {Global::formatThousands(100), L"100"},
        {Global::formatThousands(1000), L"1,000"},
        {Global::formatThousands(999999), L"999,999"},
        {Global::formatThousands(1234567), L"1,234,567"},
        {Global::formatThousands(2147483647), L"2,147,483,647"},
        {Global::formatTime(125.9), L"02:05"},
        {Global::formatTime(0.0), L"00:00"},
        {Global::formatTime(59.99), L"00:59"},
        {Global::formatTime(6000.0), L"100:00"},
        {Global::formatTenths(7), L"0.7%"},
        {Global::formatTenths(123), L"12.3%"},
        {Global::formatTenths(1000), L"100.0%"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected);
}

// Each translated row's numbers: thousands with the row's separator, tenths
// with its decimal mark, inside a text as well.
TEST_F(GlobalTest, NumbersOfEachTranslatedRow) {
    struct Row {
        const char* name;
        int row;
        std::vector<std::pair<int, const wchar_t*>> thousands;
        std::vector<std::pair<int, const wchar_t*>> tenths;
        // Text 643 given 58,023; null where the row's test gives none.
        const wchar_t* upload;
    };
    const Row rows[] = {
        {"French", 1, {{1000, L"1 000"}, {999, L"999"}, {1234567, L"1 234 567"}, {58023, L"58 023"}}, {},
         L"Envoi des donn\u00E9es d'erreur (58 023 octets)."},
        {"German", 2, {{1000, L"1.000"}, {999, L"999"}, {1234567, L"1.234.567"}, {58023, L"58.023"}}, {},
         L"Fehlerdaten werden hochgeladen (58.023 Bytes)."},
        {"Italian", 3, {{1234567, L"1.234.567"}, {999, L"999"}, {1000, L"1.000"}}, {{905, L"90,5%"}},
         L"Invio dati dell'errore (58.023 bytes)."},
        {"Spanish", 4, {{1234567, L"1.234.567"}, {999, L"999"}}, {{905, L"90,5%"}}, nullptr},
        {"Polish", 5, {{1234567, L"1\u0020234\u0020567"}, {999, L"999"}, {1000, L"1 000"}}, {},
         L"Wysy\u0142anie danych o b\u0142\u0119dzie (58 023 bajt\u00F3w)."},
        {"Czech", 6, {{1234567, L"1 234 567"}, {999, L"999"}, {1000, L"1 000"}}, {{125, L"12,5%"}},
         L"Nahr\u00E1v\u00E1m data o chyb\u011B (58 023 bajt\u016F)."},
        {"Russian", 7, {{1234567, L"1,234,567"}, {999, L"999"}}, {{125, L"12.5%"}}, nullptr},
        {"Portuguese", 8, {{1234567, L"1.234.567"}, {999, L"999"}, {1000, L"1.000"}}, {{125, L"12.5%"}, {905, L"90.5%"}},
         L"Enviando dados do erro (58.023 bytes)."},
        {"Dutch", 9, {{1234567, L"1.234.567"}, {999, L"999"}, {1000, L"1.000"}}, {{125, L"12,5%"}, {7, L"0,7%"}},
         L"Foutgegevens worden ge\u00FCpload (58.023 bytes)."},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        rig.lang().setLanguage(r.row);
        for (const auto& [n, expected] : r.thousands) EXPECT_EQ(Global::formatThousands(n), expected) << n;
        for (const auto& [n, expected] : r.tenths) EXPECT_EQ(Global::formatTenths(n), expected) << n;
        if (r.upload) {
            // The number goes in as finished text, so the row's separator has to survive the
            // insertion. The temporary string behind c_str() lives until the whole statement ends,
            // long enough for the call.
            EXPECT_EQ(rig.lang().formatText(643, Global::formatThousands(58023).c_str()), r.upload);
        }
    }
}

TEST_F(GlobalTest, TableArcsine) {
    struct Case {
        float x;
        float expected;
        float tolerance;
    };
    // The result is the arcsine of the absolute value: -0.5 gives +0.5236, so a caller that needs
    // the sign must restore it. The tolerance grows towards 1 because the curve steepens: its
    // slope is about 1.15 at 0.5 and 2.29 at 0.9, so the same error in x costs twice the angle.
    const Case cases[] = {
        {0.0f, 0.0f, 0.0f},        {0.5f, 0.5235988f, 0.0005f}, {-0.5f, 0.5235988f, 0.0005f},
        {1.0f, 1.5707964f, 2e-6f}, {-1.0f, 1.5707964f, 2e-6f},   {0.9f, 1.1197695f, 0.003f},
    };
    for (const Case& c : cases) EXPECT_NEAR(global.fastAsin(c.x), c.expected, c.tolerance) << c.x;
    EXPECT_EQ(global.fastAsin(-0.5f), global.fastAsin(0.5f));
    EXPECT_EQ(global.asinTable[255], std::asin(1.0f));
}

TEST(GlobalHelpers, AngleDeltaIsTheShortestSignedTurn) {
    struct Case {
        float from;
        float to;
        float expected;
    };
    // From 0.1 to 2 PI - 0.1 the plain difference is 2 PI - 0.2, more than half a turn; taking off
    // a full turn leaves -0.2. An exact half turn comes out with the opposite sign to the plain
    // difference: 0 to PI gives -PI, and PI to 0 gives PI.
    const Case cases[] = {
        {0.0f, PI, -PI},              {PI, 0.0f, PI},           {0.1f, 2 * PI - 0.1f, -0.2f},
        {2 * PI - 0.1f, 0.1f, 0.2f},  {0.0f, 1.0f, 1.0f},       {1.0f, 0.0f, -1.0f},
        {-0.5f, 0.5f, 1.0f},          {0.5f, -0.5f, -1.0f},     {1.0f, 1.0f, 0.0f},
        {0.0f, -PI / 2, -PI / 2},
    };
    for (const Case& c : cases) EXPECT_NEAR(Global::angleDelta(c.from, c.to), c.expected, 1e-5f) << c.from << " " << c.to;
}

TEST(GlobalHelpers, VividColoursAreNeverWhite) {
    // A fixed seed makes the 5000 draws the same on every run, so a failure can be repeated.
    seedProgramRandom(12345);
    const std::set<uint32_t> dark = {0, 32, 64, 96, 128};
    for (int i = 0; i < 5000; ++i) {
        const uint32_t c = Global::randomVividColor();
        ASSERT_EQ(c >> 24, 255u);
        int full = 0;
        // Shifts 0, 8 and 16 visit the three colour channels; the top byte, alpha, is checked
        // above. One or two channels must be full and the rest at most 128, which rules out white
        // as well as an all-dark colour.
        for (int shift = 0; shift < 24; shift += 8) {
            const uint32_t channel = (c >> shift) & 0xFF;
            if (channel == 255) ++full;
            else ASSERT_EQ(dark.count(channel), 1u) << std::hex << c;
        }
        ASSERT_GE(full, 1) << std::hex << c;
        ASSERT_LE(full, 2) << std::hex << c;
    }
}

TEST(GlobalHelpers, RayLeavesTheRectangleOnTheRightEdge) {
    // Left, top, right, bottom, with y growing upwards: the top edge is at 50 and the bottom at
    // -50.
    const RectF rect{-100.0f, 50.0f, 200.0f, -50.0f};
    struct Case {
        Vector origin;
        float angle;
        Vector expected;
    };
    // The nearest edge along the ray wins: from the centre at PI / 4 the top at 50 comes before
    // the right side at 200, giving (50, 50). From (150, 0) both are reached together, at the
    // corner (200, 50). Negative angles and angles past a full turn are accepted.
    const Case cases[] = {
        {Vector(0, 0, 7), 0.0f, Vector(200, 0, 7)},
        {Vector(0, 0), PI / 2, Vector(0, 50)},
        {Vector(0, 0), PI, Vector(-100, 0)},
        {Vector(0, 0), -PI, Vector(-100, 0)},
        {Vector(0, 0), -PI / 2, Vector(0, -50)},
        {Vector(0, 0), PI / 4, Vector(50, 50)},
        {Vector(0, 0), 2 * PI + PI / 2, Vector(0, 50)},
        {Vector(150, 0), PI / 4, Vector(200, 50)},
    };
    for (const Case& c : cases) {
        const Vector p = Global::rayToRectEdge(rect, c.origin, c.angle);
        EXPECT_NEAR(p.x, c.expected.x, 1e-3f) << c.angle;
        EXPECT_NEAR(p.y, c.expected.y, 1e-3f) << c.angle;
        // Compared exactly, since the ray runs in the x-y plane and the origin's z comes back
        // unchanged.
        EXPECT_EQ(p.z, c.expected.z);
    }
}

TEST(GlobalHelpers, ArrivalDistance) {
    // Distance 100 at speed 10 braking at 2: 25 units of braking, 75 of cruise.
    struct Case {
        float distance, speed, deceleration, time;
        float expected;
        bool bReached;
    };
    // Cruising 75 units takes 7.5 s and braking from 10 to 0 at 2 takes 5 s, so arrival is at 12.5
    // s. At 10 s, 2.5 s into braking, the distance is 75 + 10 * 2.5 - 2.5 * 2.5 = 93.75. Later
    // times stay at the full distance.
    const Case cases[] = {
        {100, 10, 2, 1, 10, false},   {100, 10, 2, 7.5f, 75, false}, {100, 10, 2, 10, 93.75f, false},
        {100, 10, 2, 12.5f, 100, true}, {100, 10, 2, 50, 100, true},
        // Too short to reach full speed: ease-out over sqrt(2 D / a) = 2 s.
        {4, 10, 2, 1, 3, false},      {4, 10, 2, 2, 4, true},        {4, 10, 2, 9, 4, true},
    };
    for (const Case& c : cases) {
        // Starts as the opposite of the expected answer, so the check fails unless the function
        // writes the flag, whether true or false.
        bool reached = !c.bReached;
        EXPECT_NEAR(Global::arrivalDistance(&reached, c.distance, c.speed, c.deceleration, c.time), c.expected, 1e-4f)
            << c.distance << " " << c.time;
        EXPECT_EQ(reached, c.bReached) << c.distance << " " << c.time;
    }
    // The flag is optional: null is accepted and the distance is the same.
    EXPECT_NEAR(Global::arrivalDistance(nullptr, 4, 10, 2, 1), 3.0f, 1e-4f);
}

TEST(GlobalHelpers, CruiseAndBrake) {
    struct Case {
        float distance, speed, deceleration;
        double time;
        float expected;
        bool bArrived;
    };
    // Braking from 512 at 512 covers 512 * 512 / (2 * 512) = 256, so the first 256 units are
    // cruised in 0.5 s. At 1.0 s, half a second into braking, it is 256 + 256 - 64 = 448. A
    // negative distance counts as arrived and is returned as it is.
    const Case cases[] = {
        // Cruise 256, then brake over 1 s.
        {512, 512, 512, 0.5, 256, false},
        {512, 512, 512, 1.0, 448, false},
        {512, 512, 512, 1.5, 512, true},
        {512, 512, 512, 4.0, 512, true},
        // Too short to reach full speed: ease-out over 0.625 s.
        {100, 512, 512, 0.3125, 75, false},
        {100, 512, 512, 0.625, 100, true},
        // Nothing to cover: there at once, never 0/0.
        {0, 512, 512, 0.0, 0, true},
        {0, 512, 512, 1.0, 0, true},
        {-5, 512, 512, 0.0, -5, true},
    };
    for (const Case& c : cases) {
        bool arrived = !c.bArrived;
        EXPECT_NEAR(Global::cruiseAndBrake(c.distance, c.speed, c.deceleration, c.time, &arrived), c.expected, 1e-3f)
            << c.distance << " " << c.time;
        EXPECT_EQ(arrived, c.bArrived) << c.distance << " " << c.time;
    }
}

TEST(GlobalHelpers, SmallHelpers) {
    EXPECT_EQ(Global::countBits(0), 0);
    EXPECT_EQ(Global::countBits(0x0F0F), 8);
    // All 32 bits are set in -1, so the sign bit has to be counted like the others.
    EXPECT_EQ(Global::countBits(-1), 32);
    // With both angles at zero the direction points along negative z.
    const Vector forward = Global::directionFromAngles(0.0f, 0.0f);
    EXPECT_NEAR(forward.z, -1.0f, 1e-6f);
    float yaw = 0, pitch = 0;
    // A round trip: turning the angles into a direction and back must return the same yaw and
    // pitch, which ties the two functions to one convention.
    Global::anglesFromDirection(Global::directionFromAngles(0.7f, 0.3f), &yaw, &pitch);
    EXPECT_NEAR(yaw, 0.7f, 1e-5f);
    EXPECT_NEAR(pitch, 0.3f, 1e-5f);
    seedProgramRandom(7);
    for (int i = 0; i < 100; ++i) {
        const Vector p = Global::randomPointOnCircle(Vector(10, 20, 3), 5.0f);
        // The point lies on the circle itself, not inside it, and the circle is flat in x and y at
        // its centre's z.
        EXPECT_NEAR(std::hypot(p.x - 10, p.y - 20), 5.0f, 1e-4f);
        EXPECT_EQ(p.z, 3.0f);
    }
}

