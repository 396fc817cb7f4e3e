// The screen tests of the end-to-end suites over the program's own F9
// pictures (tests/data/shots, taken by those suites): each test holds on
// the screens it names and on no other one. The story scenes are among
// them, the feathers' scene with feathers in the top left strip (the
// picture that once passed for the wave) and again with feathers in every
// corner.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "support/ClosingSceneShots.h"
#include "support/ShotPixels.h"

namespace {

const std::string SHOTS = std::string(OQA_SOURCE_DIR) + "/tests/data/shots/";

EndToEnd::Picture shot(const std::string& name) { return EndToEnd::readPicture(SHOTS + name + ".jpg"); }

// A box of the picture laid over another place of it, the lighter of the
// two kept channel by channel (feathers drawn over what is there).
void lightenBoxInto(EndToEnd::Picture& p, int left, int bottom, int right, int top, int toLeft, int toBottom) {
    const EndToEnd::Picture from = p;
    for (int y = bottom; y < top; ++y)
        for (int x = left; x < right; ++x) {
            const int px = EndToEnd::WINDOW_WIDTH / 2 + toLeft + (x - left);
            const int py = EndToEnd::WINDOW_HEIGHT / 2 - (toBottom + (y - bottom));
            if (px < 0 || py < 0 || px >= p.width || py >= p.height) continue;
            uint32_t& to = p.pixels[size_t(py) * size_t(p.width) + size_t(px)];
            const uint32_t c = from.at(x, y);
            uint32_t lighter = 0xFF000000u;
            for (int shift = 0; shift < 24; shift += 8)
                lighter |= std::max((to >> shift) & 0xFFu, (c >> shift) & 0xFFu) << shift;
            to = lighter;
        }
}

// The feathers' scene with the feathers of its top right (220 x 130) laid
// over each of its four corners too.
EndToEnd::Picture feathersInEveryCorner() {
    EndToEnd::Picture p = shot("story-feathers");
    for (int toLeft : {-400, 180})
        for (int toBottom : {-240, 110}) lightenBoxInto(p, 170, 60, 390, 190, toLeft, toBottom);
    return p;
}

EndToEnd::Picture blackFrame() {
    EndToEnd::Picture p;
    p.width = EndToEnd::WINDOW_WIDTH;
    p.height = EndToEnd::WINDOW_HEIGHT;
    p.pixels.assign(size_t(p.width) * size_t(p.height), 0xFF000000u);
    return p;
}

struct ScreenTest {
    const char* name;
    bool (*holds)(const EndToEnd::Picture&);
};

const ScreenTest SCREEN_TESTS[] = {
    {"showsStudioLogo", showsStudioLogo},
    {"showsIntroTitle", showsIntroTitle},
    {"showsMenuTitle", showsMenuTitle},
    {"showsNameEntry", showsNameEntry},
    {"showsMainMenu", showsMainMenu},
    {"showsOptions", showsOptions},
    {"showsCareerHub", showsCareerHub},
    {"showsFlyMission", showsFlyMission},
    {"showsSoloGame", showsSoloGame},
    {"showsSavedGameOffered", showsSavedGameOffered},
    {"showsGalaxy", showsGalaxy},
    {"showsFirstPointer", showsFirstPointer},
    {"showsStoryScene", showsStoryScene},
    {"showsMissionOverview", showsMissionOverview},
    {"showsOverviewFooter", showsOverviewFooter},
    {"showsHud", showsHud},
    {"showsGameTitle", showsGameTitle},
    {"showsChapterBanner", showsChapterBanner},
    {"showsWaveTitle", showsWaveTitle},
    {"showsWaveFlying", showsWaveFlying},
    {"showsPausePanel", showsPausePanel},
    {"showsDevice", showsDevice},
    {"showsFanAtWork", showsFanAtWork},
    {"showsFinale", showsFinale},
    {"showsRematch", showsRematch},
    {"showsSpeedTestExplosion", showsSpeedTestExplosion},
};

struct Screen {
    const char* name;
    EndToEnd::Picture (*picture)();
    // The tests that hold on it; every other one does not.
    std::set<std::string> holding;
};

#define SHOT(file) [] { return shot(file); }

const std::vector<Screen>& screens() {
    static const std::vector<Screen> table = {
        {"studio logo", SHOT("studio-logo"), {"showsStudioLogo"}},
        {"intro title", SHOT("intro-title"), {"showsIntroTitle"}},
        {"name entry", SHOT("name-entry"), {"showsMenuTitle", "showsNameEntry"}},
        {"main menu", SHOT("main-menu"), {"showsMenuTitle", "showsMainMenu"}},
        {"options, an item lit under the pointer", SHOT("options"), {"showsOptions"}},
        {"career hub", SHOT("career-hub"), {"showsCareerHub"}},
        {"fly mission", SHOT("fly-mission"), {"showsFlyMission"}},
        {"solo game, nothing saved", SHOT("solo-game"), {"showsSoloGame"}},
        {"solo game, a saved game", SHOT("solo-game-saved"), {"showsSoloGame", "showsSavedGameOffered"}},
        {"story: galaxy zoom", SHOT("story-galaxy-zoom"), {"showsGalaxy", "showsFirstPointer", "showsStoryScene"}},
        {"story: dinner", SHOT("story-dinner"), {"showsStoryScene"}},
        {"story: battleship", SHOT("story-battleship"), {"showsStoryScene"}},
        {"story: feathers", SHOT("story-feathers"), {"showsStoryScene"}},
        {"story: feathers in every corner", feathersInEveryCorner, {"showsStoryScene"}},
        {"story: charge", SHOT("story-charge"), {"showsStoryScene"}},
        {"story: device", SHOT("story-device"), {"showsStoryScene", "showsDevice"}},
        {"story: fan at work", SHOT("story-fan-at-work"), {"showsStoryScene", "showsFanAtWork"}},
        {"story: finale", SHOT("story-finale"), {"showsStoryScene", "showsFinale"}},
        {"story: rematch", SHOT("story-rematch"), {"showsStoryScene", "showsRematch"}},
        {"mission overview", SHOT("mission-overview"), {"showsMissionOverview", "showsOverviewFooter"}},
        {"chapter banner", SHOT("chapter-banner"), {"showsHud", "showsGameTitle", "showsChapterBanner"}},
        {"wave title", SHOT("wave-title"), {"showsHud", "showsGameTitle", "showsWaveTitle"}},
        {"HUD in play", SHOT("wave"), {"showsHud", "showsWaveFlying"}},
        {"pause panel", SHOT("pause-panel"), {"showsHud", "showsPausePanel"}},
        {"pause panel over an explosion's smoke", SHOT("pause-panel-over-smoke"), {"showsHud", "showsPausePanel"}},
        {"black frame", blackFrame, {}},
    };
    return table;
}

}  // namespace

TEST(ShotPixels, EachScreenTestHoldsOnItsOwnScreensAndOnNoOther) {
    for (const Screen& screen : screens()) {
        SCOPED_TRACE(screen.name);
        const EndToEnd::Picture picture = screen.picture();
        ASSERT_EQ(picture.width, EndToEnd::WINDOW_WIDTH);
        ASSERT_EQ(picture.height, EndToEnd::WINDOW_HEIGHT);
        for (const ScreenTest& test : SCREEN_TESTS) {
            const bool bExpected = screen.holding.count(test.name) != 0;
            EXPECT_EQ(test.holds(picture), bExpected) << test.name << " on the " << screen.name;
        }
    }
}

// Every test the table expects somewhere is one of its tests.
TEST(ShotPixels, TheTableNamesOnlyItsTests) {
    for (const Screen& screen : screens())
        for (const std::string& name : screen.holding)
            EXPECT_TRUE(std::any_of(std::begin(SCREEN_TESTS), std::end(SCREEN_TESTS),
                                    [&](const ScreenTest& test) { return name == test.name; }))
                << name << " on the " << screen.name;
}
