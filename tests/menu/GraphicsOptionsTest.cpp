// The graphics options and the advanced display settings on a screen stack:
// their items, texts and places; the mode names and the preselected mode;
// Letterbox disabled while full screen is off; the frame-rate limit's
// bounds; what closing the advanced screen applies, and when the window is
// rebuilt; the detail level applying nothing by itself.
#include "menu/ContextAdvancedGraphics.h"

#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "app/Global.h"
#include "engine/core/Oqa.h"
#include "engine/core/object/ObjectReference.h"
#include "engine/gfx/VideoMode.h"
#include "fx/TextLabel.h"
#include "menu/ContextGraphicsOptions.h"
#include "menu/MenuBackButton.h"
#include "menu/MenuButton.h"
#include "menu/MenuRange.h"
#include "menu/MenuTextChoice.h"
#include "menu/MenuValueItem.h"
#include "platform/WideText.h"
#include "support/SettingsScreenRig.h"

namespace {

using Size = std::pair<int, int>;

// The rig with these modes in the graphics service's list, its current size,
// and its presentation flags as the configuration has them.
struct GraphicsRig : SettingsScreenRig {
    explicit GraphicsRig(const std::vector<Size>& modes = {}, Size current = {800, 480}) {
        for (const Size& m : modes) graphics.videoModes.appendChild(new VideoMode(m.first, m.second));
        graphics.videoModeWidth = current.first;
        graphics.videoModeHeight = current.second;
        const GameConfiguration& config = global->config;
        graphics.bFullScreen = config.bFullScreen;
        graphics.bAllowLetterbox = config.bAllowLetterbox;
        graphics.bBilinearFilter = config.bBilinearFiltering;
        graphics.bUseVSync = config.bVSync;
    }
    int restarts() const {
        const std::string log = user.logged.logText();
        const std::string line = "changePresentationParameters(): Restarting to apply configuration.";
        int n = 0;
        for (size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1)) ++n;
        return n;
    }
    // A tap on the range's right or left arrow.
    void stepRight(const Context* screen, const MenuItem* item) { tapAt(screen, item->position.x + 104.0f, item); }
    void stepLeft(const Context* screen, const MenuItem* item) { tapAt(screen, item->position.x - 104.0f, item); }

private:
    void tapAt(const Context* screen, float x, const MenuItem* item) {
        clickAt(screen, x, item->position.y);
        frame();
        frame();
    }
};

const std::vector<Size> FOUR_MODES = {{640, 480}, {800, 480}, {1024, 600}, {1280, 800}};

}  // namespace

TEST(GraphicsOptions, DetailAdvancedAndBack) {
    GraphicsRig rig;
    ContextGraphicsOptions screen;
    EXPECT_TRUE(screen.bDeleteOnClose);
    EXPECT_EQ(screen.pBefore, rig.global->menuBackground);
    EXPECT_EQ(screen.pTitle->text, L"Graphics");
    EXPECT_EQ(screen.pTitle->position, Vector(0.0f, 200.0f, 0.0f));
    ASSERT_EQ(screen.countNavigationItems(), 3);
    EXPECT_EQ(screen.getNavigationItem(0), screen.pDetailItem);
    EXPECT_EQ(screen.getNavigationItem(1), screen.pAdvancedButton);
    EXPECT_EQ(screen.getNavigationItem(2), screen.pBackButton);

    MenuTextChoice& detail = *screen.pDetailItem;
    EXPECT_EQ(detail.caption, L"Detail");
    EXPECT_EQ(detail.tooltip, L"Controls the amount of graphical detail and special effects");
    EXPECT_EQ(detail.position, Vector(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(detail.pValue, &rig.global->config.detailLevel);
    EXPECT_EQ(detail.minValue, 0);
    EXPECT_EQ(detail.maxValue, 1);
    EXPECT_EQ(detail.getValueText(), L"High");

    EXPECT_EQ(screen.pAdvancedButton->caption, L"Advanced Options");
    EXPECT_EQ(screen.pAdvancedButton->tooltip, L"");
    EXPECT_EQ(screen.pAdvancedButton->position, Vector(257.0f, -200.0f, 0.0f));
    EXPECT_EQ(screen.pAdvancedButton->getFrameWidth(), 256.0f);
    EXPECT_EQ(screen.pBackButton->position, Vector(-305.0f, -200.0f, 0.0f));
}

// Low is stored at once but applied by nobody here: the graphics service's
// detail flag, the frame period and the window stay as they were.
TEST(GraphicsOptions, DetailIsStoredAndAppliesNothing) {
    GraphicsRig rig(FOUR_MODES);
    rig.graphics.bHighDetail = true;
    rig.engine().frameLimiter.period = 0.5;
    auto* screen = rig.show(new ContextGraphicsOptions());
    rig.stepLeft(screen, screen->pDetailItem);
    EXPECT_EQ(rig.global->config.detailLevel, 0);
    EXPECT_EQ(screen->pDetailItem->getValueText(), L"Low");
    rig.backKey();
    EXPECT_EQ(rig.active(), nullptr);
    EXPECT_TRUE(rig.graphics.bHighDetail);
    EXPECT_EQ(rig.engine().frameLimiter.period, 0.5);
    EXPECT_EQ(rig.global->config.detailLevel, 0);
}

TEST(GraphicsOptions, AdvancedOptionsPushesTheAdvancedScreen) {
    GraphicsRig rig(FOUR_MODES);
    auto* screen = rig.show(new ContextGraphicsOptions());
    rig.tap(screen, screen->pAdvancedButton);
    ASSERT_NE(rig.active(), screen);
    EXPECT_EQ(typeid(*rig.active()).name(), typeid(ContextAdvancedGraphics).name());
    rig.backKey();
    EXPECT_EQ(rig.active(), screen);
}

TEST(AdvancedGraphics, ItemsInOrderWithTextsPlacesAndFreshValues) {
    GraphicsRig rig(FOUR_MODES);
    ContextAdvancedGraphics screen;
    const GameConfiguration& config = rig.global->config;
    EXPECT_TRUE(screen.bDeleteOnClose);
    EXPECT_EQ(screen.pBefore, rig.global->menuBackground);
    EXPECT_EQ(screen.pTitle->text, L"Advanced Options");
    EXPECT_EQ(screen.pTitle->position, Vector(0.0f, 200.0f, 0.0f));

    struct Case {
        MenuItem* item;
        const char* type;
        const wchar_t* caption;
        const wchar_t* tooltip;
        Vector position;
    };
    const Case cases[] = {
        {screen.pVideoModeItem, typeid(MenuTextChoice).name(), L"Video mode", L"Screen resolution", {0, 125, 0}},
        {screen.pMaxFpsItem, typeid(MenuRange).name(), L"Maximum fps",
         L"Limits the number of frames rendered per second", {0, 75, 0}},
        {screen.pFullScreenItem, typeid(MenuValueItem).name(), L"Full screen", L"Run game full-screen or in a window",
         {-103, 25, 0}},
        {screen.pLetterboxItem, typeid(MenuValueItem).name(), L"Letterbox", L"Preserve game's original aspect ratio",
         {103, 25, 0}},
        {screen.pVSyncItem, typeid(MenuValueItem).name(), L"V-Sync",
         L"Use vertical sync for slower but smoother display", {-103, -25, 0}},
        {screen.pBilinearFilterItem, typeid(MenuValueItem).name(), L"Bilinear filter",
         L"Enable bilinear texture filtering", {-103, -75, 0}},
        {screen.pShowFpsItem, typeid(MenuValueItem).name(), L"Show fps", L"Shows on-screen frame rate counter",
         {-103, -125, 0}},
        {screen.pBackButton, typeid(MenuBackButton).name(), L"\t  Back", L"", {-305, -200, 0}},
    };
    ASSERT_EQ(screen.countNavigationItems(), 8);
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(index);
        ASSERT_NE(c.item, nullptr);
        EXPECT_EQ(screen.getNavigationItem(index++), c.item);
        EXPECT_EQ(typeid(*c.item).name(), c.type);
        EXPECT_EQ(c.item->caption, c.caption);
        EXPECT_EQ(c.item->tooltip, c.tooltip);
        EXPECT_EQ(c.item->position, c.position);
        if (c.item != screen.pBackButton) {
            EXPECT_EQ(c.item->captionLocation, MenuItem::CAPTION_LEFT);
        }
    }
    // Bound fields and fresh values: 800x480, 100 fps, full screen,
    // letterbox and filter on, v-sync and the counter off.
    EXPECT_EQ(screen.pVideoModeItem->pValue, &screen.selectedMode);
    EXPECT_EQ(screen.pVideoModeItem->maxValue, 3);
    EXPECT_EQ(screen.pVideoModeItem->getValueText(), L"800x480 (5:3)");
    EXPECT_EQ(screen.pMaxFpsItem->pValue, &config.maxFps);
    EXPECT_EQ(screen.pMaxFpsItem->step, 5);
    EXPECT_EQ(config.maxFps, 100);
    const std::pair<MenuValueItem*, bool> boxes[] = {
        {screen.pFullScreenItem, true}, {screen.pLetterboxItem, true}, {screen.pVSyncItem, false},
        {screen.pBilinearFilterItem, true}, {screen.pShowFpsItem, false}};
    for (const auto& [box, bFresh] : boxes) EXPECT_EQ(*box->pValue, bFresh) << wideToUtf8(box->caption);
    EXPECT_EQ(screen.pShowFpsItem->pValue, &config.bShowFps);
}

// Names in the service's order: a known ratio in brackets, an integer
// ratio as n:1, any other shape by its size alone; the current size is
// preselected, the last of equal ones; an unlisted size leaves the first.
TEST(AdvancedGraphics, ModeNamesAndThePreselectedMode) {
    struct Case {
        const char* name;
        std::vector<Size> modes;
        Size current;
        std::vector<std::wstring> names;
        int selected;
    };
    const Case cases[] = {
        {"named ratios",
         {{1280, 1024}, {1366, 768}, {800, 480}, {640, 480}, {1280, 800}, {2048, 1024}, {1024, 600}},
         {1280, 800},
         {L"1280x1024 (5:4)", L"1366x768 (16:9)", L"800x480 (5:3)", L"640x480 (4:3)", L"1280x800 (16:10)",
          L"2048x1024 (2:1)", L"1024x600"},
         4},
        {"equal sizes: the last", {{640, 480}, {800, 480}, {800, 480}, {1024, 600}}, {800, 480},
         {L"640x480 (4:3)", L"800x480 (5:3)", L"800x480 (5:3)", L"1024x600"}, 2},
        {"unlisted size", {{640, 480}, {1024, 600}}, {900, 500}, {L"640x480 (4:3)", L"1024x600"}, 0},
        {"no modes", {}, {900, 500}, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GraphicsRig rig(c.modes, c.current);
        ContextAdvancedGraphics screen;
        EXPECT_EQ(screen.modeNames, c.names);
        EXPECT_EQ(screen.selectedMode, c.selected);
        EXPECT_EQ(screen.pVideoModeItem->maxValue, static_cast<int>(c.names.size()) - 1);
        const std::wstring shown = c.names.empty() ? L"" : c.names[static_cast<size_t>(c.selected)];
        EXPECT_EQ(screen.pVideoModeItem->getValueText(), shown);
    }
}

// A mode flagged for destruction is neither named nor counted.
TEST(AdvancedGraphics, DyingModesAreSkipped) {
    GraphicsRig rig(FOUR_MODES, {1024, 600});
    static_cast<BasicLink*>(rig.graphics.videoModes.firstChild)->bDestroyRequested = true;
    ContextAdvancedGraphics screen;
    const std::vector<std::wstring> names = {L"800x480 (5:3)", L"1024x600", L"1280x800 (16:10)"};
    EXPECT_EQ(screen.modeNames, names);
    EXPECT_EQ(screen.selectedMode, 1);
    const VideoMode* mode = ContextAdvancedGraphics::modeAt(1);
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(mode->width, 1024);
    EXPECT_EQ(ContextAdvancedGraphics::modeAt(3), nullptr);
    EXPECT_EQ(ContextAdvancedGraphics::modeAt(-1), nullptr);
}

// Full screen off disables Letterbox in the same frame; a tap on it then
// changes nothing, and its value stays; on again, it takes taps.
TEST(AdvancedGraphics, FullScreenOffDisablesLetterboxKeepingItsValue) {
    GraphicsRig rig(FOUR_MODES);
    GameConfiguration& config = rig.global->config;
    auto* screen = rig.show(new ContextAdvancedGraphics());
    EXPECT_FALSE(screen->pLetterboxItem->bItemDisabled);
    rig.clickAt(screen, screen->pFullScreenItem->position.x, screen->pFullScreenItem->position.y);
    rig.frame();
    EXPECT_FALSE(config.bFullScreen);
    EXPECT_TRUE(screen->pLetterboxItem->bItemDisabled);
    rig.frame();
    rig.tap(screen, screen->pLetterboxItem);
    EXPECT_TRUE(config.bAllowLetterbox);
    rig.tap(screen, screen->pFullScreenItem);
    EXPECT_TRUE(config.bFullScreen);
    EXPECT_FALSE(screen->pLetterboxItem->bItemDisabled);
    rig.tap(screen, screen->pLetterboxItem);
    EXPECT_FALSE(config.bAllowLetterbox);
}

// A window opened with full screen off shows Letterbox disabled from the start.
TEST(AdvancedGraphics, LetterboxDisabledFromTheStartInAWindow) {
    GraphicsRig rig(FOUR_MODES);
    rig.global->config.bFullScreen = false;
    ContextAdvancedGraphics screen;
    EXPECT_TRUE(screen.pLetterboxItem->bItemDisabled);
    EXPECT_TRUE(*screen.pLetterboxItem->pValue);
}

// Steps of 5 that stop at 25 and 125, never wrapping.
TEST(AdvancedGraphics, MaximumFpsStopsAt25And125) {
    struct Case {
        int start;
        bool bRight;
        int after1;
        int after2;
    };
    const Case cases[] = {{115, true, 120, 125}, {120, true, 125, 125}, {35, false, 30, 25}, {30, false, 25, 25}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        GraphicsRig rig(FOUR_MODES);
        rig.global->config.maxFps = c.start;
        auto* screen = rig.show(new ContextAdvancedGraphics());
        for (int expected : {c.after1, c.after2}) {
            if (c.bRight)
                rig.stepRight(screen, screen->pMaxFpsItem);
            else
                rig.stepLeft(screen, screen->pMaxFpsItem);
            EXPECT_EQ(rig.global->config.maxFps, expected);
        }
    }
}

// What closing applies: the preselected (or chosen) mode's size, the frame
// period and the switches; the window is rebuilt once for a new size, full
// screen or letterbox, and not for an unchanged close or the filter alone.
// A size the list lacks, or an empty list, is kept unless a mode was picked.
TEST(AdvancedGraphics, ClosingAppliesAndRebuildsOnlyForANewPresentation) {
    enum Action { NOTHING, STEP_MODE, FULL_SCREEN, LETTERBOX, FILTER, V_SYNC };
    struct Case {
        const char* name;
        std::vector<Size> modes;
        Size current;
        Action action;
        Size applied;
        int restarts;
    };
    const Case cases[] = {
        {"unchanged", FOUR_MODES, {800, 480}, NOTHING, {800, 480}, 0},
        {"new mode", FOUR_MODES, {800, 480}, STEP_MODE, {1024, 600}, 1},
        {"full screen off", FOUR_MODES, {800, 480}, FULL_SCREEN, {800, 480}, 1},
        {"letterbox off", FOUR_MODES, {800, 480}, LETTERBOX, {800, 480}, 1},
        {"filter off", FOUR_MODES, {800, 480}, FILTER, {800, 480}, 0},
        {"v-sync on", FOUR_MODES, {800, 480}, V_SYNC, {800, 480}, 0},
        {"unlisted size kept", FOUR_MODES, {900, 500}, NOTHING, {900, 500}, 0},
        {"unlisted size, a mode picked", FOUR_MODES, {900, 500}, STEP_MODE, {800, 480}, 1},
        {"no modes", {}, {900, 500}, NOTHING, {900, 500}, 0},
        {"no modes, the item pressed", {}, {900, 500}, STEP_MODE, {900, 500}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GraphicsRig rig(c.modes, c.current);
        GameConfiguration& config = rig.global->config;
        config.maxFps = 40;
        rig.engine().frameLimiter.period = 0.5;
        auto* screen = rig.show(new ContextAdvancedGraphics());
        switch (c.action) {
            case STEP_MODE: rig.stepRight(screen, screen->pVideoModeItem); break;
            case FULL_SCREEN: rig.tap(screen, screen->pFullScreenItem); break;
            case LETTERBOX: rig.tap(screen, screen->pLetterboxItem); break;
            case FILTER: rig.tap(screen, screen->pBilinearFilterItem); break;
            case V_SYNC: rig.tap(screen, screen->pVSyncItem); break;
            case NOTHING: break;
        }
        // Nothing is applied before the close.
        EXPECT_EQ(rig.engine().frameLimiter.period, 0.5);
        EXPECT_EQ(rig.restarts(), 0);
        rig.tap(screen, screen->pBackButton);
        rig.frame();
        EXPECT_EQ(rig.active(), nullptr);
        EXPECT_EQ(rig.graphics.videoModeWidth, c.applied.first);
        EXPECT_EQ(rig.graphics.videoModeHeight, c.applied.second);
        EXPECT_EQ(rig.restarts(), c.restarts);
        EXPECT_EQ(rig.engine().bRestartPresentation, c.restarts > 0);
        EXPECT_DOUBLE_EQ(rig.engine().frameLimiter.period, 1.0 / 40.0);
        EXPECT_EQ(rig.graphics.bFullScreen, config.bFullScreen);
        EXPECT_EQ(rig.graphics.bAllowLetterbox, config.bAllowLetterbox);
        EXPECT_EQ(rig.graphics.bBilinearFilter, c.action != FILTER);
        EXPECT_EQ(rig.graphics.bUseVSync, c.action == V_SYNC);
        EXPECT_FALSE(bRestartRequested);
    }
}

// Covering the screen applies nothing; only its close does.
TEST(AdvancedGraphics, CoveringAppliesNothing) {
    GraphicsRig rig(FOUR_MODES);
    rig.engine().frameLimiter.period = 0.5;
    auto* screen = rig.show(new ContextAdvancedGraphics());
    rig.stepRight(screen, screen->pVideoModeItem);
    rig.show(new ContextGraphicsOptions());
    EXPECT_NE(rig.active(), screen);
    EXPECT_EQ(rig.engine().frameLimiter.period, 0.5);
    EXPECT_EQ(rig.graphics.videoModeWidth, 800);
    EXPECT_EQ(rig.restarts(), 0);
}

// Show fps writes the flag the screen stack reads every frame.
TEST(AdvancedGraphics, ShowFpsTakesEffectAtOnce) {
    GraphicsRig rig(FOUR_MODES);
    auto* screen = rig.show(new ContextAdvancedGraphics());
    rig.clickAt(screen, screen->pShowFpsItem->position.x, screen->pShowFpsItem->position.y);
    rig.frame();
    EXPECT_TRUE(rig.global->config.bShowFps);
    EXPECT_EQ(rig.active(), screen);
}
