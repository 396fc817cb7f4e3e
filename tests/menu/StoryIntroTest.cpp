// The two opening screens on a real screen stack with the time moved by the
// test: the studio logo's fade and its 3.5 s, the story intro's timeline from
// black through the maker's line, the title and the crawl to the close after
// 77 s, long steps, the inputs that close either screen, the rings opening
// from where they were, and headless frames of both drawn from the data set.
#include "menu/ContextStoryIntro.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/Global.h"
#include "engine/core/KeyCodes.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/TouchPoint.h"
#include "engine/core/object/ObjectReference.h"
#include "engine/gfx/FontQuad.h"
#include "engine/gfx/Skin.h"
#include "fx/FadeRenderable.h"
#include "fx/TextLabel.h"
#include "menu/ContextCreditsRoll.h"
#include "menu/ContextManager.h"
#include "menu/ContextMenuBackground.h"
#include "menu/ContextStudioLogo.h"
#include "menu/CrashFileNames.h"
#include "menu/RingTransition.h"
#include "menu/TitleLogo.h"
#include "platform/Platform.h"
#include "support/ExpectFatal.h"
#include "support/LanguageRig.h"
#include "support/MenuFrameRig.h"
#include "support/MenuRig.h"

namespace {

// A 64th of a second: every moment of the timelines is a whole number of steps.
constexpr double INTRO_STEP = 1.0 / 64.0;
const std::wstring PRESENTS = L"Quilvane presents";
const std::wstring NOTICE = L"\u00A92002-2011 Dorian Kestrelwood and Quilvane Entertainment";

// The live children of the screen of one class.
template <class T>
std::vector<T*> introChildren(const OqaBase* screen) {
    std::vector<T*> found;
    for (BasicLink* link = screen->firstChild; link; link = link->next)
        if (T* child = dynamic_cast<T*>(static_cast<OqaBase*>(link)); child && !child->bDestroyRequested)
            found.push_back(child);
    return found;
}

TextLabel* introLabel(const OqaBase* screen, const std::wstring& text) {
    for (TextLabel* label : introChildren<TextLabel>(screen))
        if (label->text == text) return label;
    return nullptr;
}

// Every text label below the object, depth first, in order.
void collectIntroLabels(const OqaBase* parent, std::vector<TextLabel*>* labels) {
    for (BasicLink* link = parent->firstChild; link; link = link->next) {
        auto* object = static_cast<OqaBase*>(link);
        if (auto* label = dynamic_cast<TextLabel*>(object)) labels->push_back(label);
        collectIntroLabels(object, labels);
    }
}

// The menu rig with a stand-in main menu at the bottom of its stack.
struct IntroStage {
    MenuRig rig;
    Context* mainMenu = new Context();
    // Seconds of engine time so far.
    double now = 0.0;

    IntroStage() {
        mainMenu->bDeleteOnClose = true;
        rig.stack->push(mainMenu);
    }
    RingTransition& rings() { return *rig.stack->pTransition; }
    void frame(std::initializer_list<int> keys = {}, double delta = INTRO_STEP) {
        rig.frame(keys, delta);
        now += delta;
    }
};

// The main menu's stand-in, the story intro, then the studio logo over it, as
// start-up pushes them.
struct OpeningStage : IntroStage {
    ContextStoryIntro* intro = new ContextStoryIntro();
    ContextStudioLogo* logo = new ContextStudioLogo();
    OpeningStage() {
        rig.stack->push(intro);
        rig.stack->push(logo);
    }
};

const char* nameOfScreen(const IntroStage& stage, const Context* screen) {
    if (screen == stage.mainMenu) return "main menu";
    if (dynamic_cast<const ContextStoryIntro*>(screen)) return "story intro";
    if (dynamic_cast<const ContextStudioLogo*>(screen)) return "studio logo";
    return screen ? "other" : "none";
}

}  // namespace

TEST(StudioLogo, ATimedBlackScreenWithoutPointerThatAnyFireKeyCloses) {
    MenuRig rig;
    ContextStudioLogo logo;
    EXPECT_TRUE(logo.bDeleteOnClose);
    EXPECT_TRUE(logo.bCloseOnAnyKey);
    EXPECT_TRUE(logo.bCloseOnEscape);
    EXPECT_FALSE(logo.bConfirmEscape);
    EXPECT_FALSE(logo.bShowPointer);
    EXPECT_EQ(logo.timeLimit, 3.5);
    EXPECT_EQ(logo.clearColor, 0xFF000000u);
    const std::vector<FadeRenderable*> pictures = introChildren<FadeRenderable>(&logo);
    ASSERT_EQ(pictures.size(), 1u);
    const FadeRenderable& picture = *pictures[0];
    EXPECT_EQ(picture.pSkin, rig.resources.find(L"vantrelle:0", false));
    EXPECT_EQ(picture.position, Vector(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(picture.scaleMode, 1);
    EXPECT_EQ(picture.lifetime, 2.5);
    EXPECT_EQ(picture.fadeInTime, 0.25);
    EXPECT_EQ(picture.fadeOutTime, 0.5);
    EXPECT_TRUE(picture.bDeleteWhenDone);
}

// Over the picture the pointer finds nothing to hover, in every frame.
TEST(StudioLogo, ThePointerFindsNothingOverThePicture) {
    MenuRig rig;
    auto* logo = new ContextStudioLogo();
    rig.stack->push(logo);
    for (int i = 0; i < 20; ++i) {
        rig.pointAt(logo, 0.0f, 0.0f);
        rig.frame({}, 0.05);
        int counter = 0;
        ASSERT_EQ(rig.stack->pick(&counter), nullptr) << i;
    }
}

// Nothing pressed: the picture fades in over a quarter second, fades out
// until 2.5 s and is deleted in the next frame; the screen asks to close in
// the first frame after 3.5 s and is popped in the one after.
TEST(StudioLogo, FadesInStaysFadesOutThenClosesAfterThreeAndAHalfSeconds) {
    IntroStage stage;
    auto* logo = new ContextStudioLogo();
    ObjectRef<Context> watch(nullptr);
    watch.set(logo);
    stage.rig.stack->push(logo);
    struct Case {
        double at;
        int pictures;
        uint32_t alpha;
        bool bCloseRequested;
        const char* top;
    };
    const Case cases[] = {
        {0.0625, 1, 63u, false, "studio logo"},   {0.125, 1, 127u, false, "studio logo"},
        {0.25, 1, 255u, false, "studio logo"},    {2.0, 1, 255u, false, "studio logo"},
        {2.25, 1, 127u, false, "studio logo"},    {2.5, 1, 0u, false, "studio logo"},
        {2.515625, 0, 0u, false, "studio logo"},  {3.5, 0, 0u, false, "studio logo"},
        {3.515625, 0, 0u, true, "studio logo"},   {3.53125, 0, 0u, false, "main menu"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at);
        while (stage.now < c.at) stage.frame();
        ASSERT_EQ(stage.now, c.at);
        EXPECT_STREQ(nameOfScreen(stage, stage.rig.stack->getActive()), c.top);
        if (!watch) continue;
        EXPECT_EQ(logo->time, c.at);
        const std::vector<FadeRenderable*> pictures = introChildren<FadeRenderable>(logo);
        ASSERT_EQ(static_cast<int>(pictures.size()), c.pictures);
        if (c.pictures) {
            EXPECT_EQ(pictures[0]->color >> 24, c.alpha);
        }
        EXPECT_EQ(logo->bCloseRequested, c.bCloseRequested);
    }
    // Deleted as it was popped.
    EXPECT_EQ(watch.get(), nullptr);
}

TEST(StoryIntro, ATimedScreenWithoutPointerOverTheMenuBackground) {
    MenuRig rig;
    rig.global->menuBackground = new ContextMenuBackground();
    ContextStoryIntro intro;
    EXPECT_TRUE(intro.bDeleteOnClose);
    EXPECT_TRUE(intro.bCloseOnAnyKey);
    EXPECT_TRUE(intro.bCloseOnEscape);
    EXPECT_FALSE(intro.bConfirmEscape);
    EXPECT_FALSE(intro.bShowPointer);
    EXPECT_EQ(intro.pBefore, rig.global->menuBackground);
    EXPECT_EQ(intro.timeLimit, 0.0);
    EXPECT_EQ(intro.getChildCount(), 0u);
}

// Nothing pressed, the intro alone over the main menu: when each piece
// first appears and when it is gone, in seconds of the intro's time.
TEST(StoryIntro, TimelineFromBlackToTheCloseAfterSeventySevenSeconds) {
    IntroStage stage;
    auto* intro = new ContextStoryIntro();
    ObjectRef<Context> watch(nullptr);
    watch.set(intro);
    stage.rig.stack->push(intro);

    // Each observation, and the times at which it became true and false.
    const std::map<std::string, std::function<bool()>> facts = {
        {"rings closed", [&] { return stage.rings().coverage == 1.0f; }},
        {"rings open", [&] { return stage.rings().coverage == 0.0f; }},
        {"rings closing", [&] { return stage.rings().targetCoverage == 1.0f; }},
        {"presents", [&] { return watch && introLabel(intro, PRESENTS) != nullptr; }},
        {"title logo", [&] { return watch && !introChildren<TitleLogo>(intro).empty(); }},
        {"notice", [&] { return watch && introLabel(intro, NOTICE) != nullptr; }},
        {"crawl", [&] { return watch && !introChildren<ContextCreditsRoll>(intro).empty(); }},
        {"close requested", [&] { return watch && intro->bCloseRequested; }},
        {"main menu on top", [&] { return stage.rig.stack->getActive() == stage.mainMenu; }},
    };
    std::map<std::string, bool> state;
    std::map<std::string, std::vector<double>> changes;
    for (const auto& [name, fact] : facts) state[name] = fact();
    while (stage.now < 78.0) {
        stage.frame();
        for (const auto& [name, fact] : facts) {
            const bool value = fact();
            if (value != state[name]) changes[name].push_back(stage.now);
            state[name] = value;
        }
    }

    // Black at the start (the coverage falls from 1 within the first frame),
    // open after a third of a second; the maker's line for 3 s from 2 s; title and
    // notice at 6 s, the notice gone at 10 s and the title at 16 s; the crawl
    // from 15 s; closing from 75 s, black a third of a second later; the close
    // in the first frame after 77 s and the main menu in the next, the rings
    // opening over it.
    const std::map<std::string, std::vector<double>> expected = {
        {"rings closed", {75.34375, 77.03125}},
        {"rings open", {0.015625, 0.34375, 75.015625, 77.359375}},
        {"rings closing", {75.0, 77.03125}},
        {"presents", {2.0, 5.0}},
        {"title logo", {6.0, 16.0}},
        {"notice", {6.0, 10.0}},
        {"crawl", {15.0, 77.03125}},
        {"close requested", {77.015625, 77.03125}},
        {"main menu on top", {77.03125}},
    };
    EXPECT_EQ(changes, expected);
    EXPECT_EQ(watch.get(), nullptr);
    // The main menu sees the rings open from black.
    EXPECT_EQ(stage.rings().targetCoverage, 0.0f);
    EXPECT_LT(stage.rings().coverage, 1.0f);
}

// The first frame of the intro: the stack activates it, it covers the screen
// fully and the stack's new target opens the rings at 3 per second.
TEST(StoryIntro, StartsBlackAndTheRingsOpenWithinAThirdOfASecond) {
    IntroStage stage;
    stage.rig.stack->push(new ContextStoryIntro());
    struct Case {
        double at;
        float coverage;
    };
    const Case cases[] = {{0.015625, 0.953125f}, {0.25, 0.25f}, {0.328125, 0.015625f}, {0.34375, 0.0f}, {1.0, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at);
        while (stage.now < c.at) stage.frame();
        EXPECT_EQ(stage.rings().coverage, c.coverage);
        EXPECT_EQ(stage.rings().targetCoverage, 0.0f);
    }
}

// The pieces as placed: texts, fonts, colours, alignment, times; each seen
// in the frame that made it.
TEST(StoryIntro, TheMakersLineTheTitleLogoAndTheRightsNotice) {
    IntroStage stage;
    auto* intro = new ContextStoryIntro();
    stage.rig.stack->push(intro);
    struct Case {
        double at;
        const std::wstring& text;
        FontQuad* font;
        Vector position;
        int flags;
        double showTime, fadeIn, fadeOut;
        uint32_t alpha;  // after the first 64th of its fade-in
    };
    const Case cases[] = {
        {2.0, PRESENTS, stage.rig.global->fontMedium, Vector(0.0f, 0.0f, 0.0f), 0x15, 3.0, 0.5, 0.5, 7u},
        {6.0, NOTICE, stage.rig.global->fontSmall, Vector(0.0f, -230.0f, 0.0f), 0x24, 4.0, 1.0, 0.5, 3u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at);
        while (stage.now < c.at) stage.frame();
        const TextLabel* label = introLabel(intro, c.text);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->font, c.font);
        EXPECT_EQ(label->color, c.alpha << 24 | 0xFFFFFFu);
        EXPECT_EQ(label->position, c.position);
        EXPECT_EQ(label->flags, c.flags);
        EXPECT_EQ(label->showTime, c.showTime);
        EXPECT_EQ(label->fadeInTime, c.fadeIn);
        EXPECT_EQ(label->fadeOutTime, c.fadeOut);
        EXPECT_EQ(label->age, INTRO_STEP);
        EXPECT_EQ(label->bShadow, 0);
        EXPECT_EQ(label->delay, 0.0);
    }

    const std::vector<TitleLogo*> logos = introChildren<TitleLogo>(intro);
    ASSERT_EQ(logos.size(), 1u);
    EXPECT_EQ(logos[0]->position, Vector(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(logos[0]->scale, Vector(1.0f, 1.0f, 1.0f));
    EXPECT_EQ(logos[0]->lifetime, 10.0);
    EXPECT_EQ(logos[0]->fadeInTime, 1.0);
    EXPECT_EQ(logos[0]->fadeOutTime, 1.0);
    EXPECT_EQ(logos[0]->startDelay, 0.0);
    // At the eye's height: the full slant.
    EXPECT_FLOAT_EQ(logos[0]->twirl.rotation.x, 0.94247782f);
}

// The crawl's white lines: the heading in the large font, then each block of
// the episode text after a blank line, one centred text per line.
TEST(StoryIntro, TheCrawlCarriesTheEpisodeText) {
    for (const int detail : {0, 1}) {
        SCOPED_TRACE(detail);
        IntroStage stage;
        stage.rig.global->config.detailLevel = detail;
        stage.rig.graphics.bHighDetail = detail > 0;
        auto* intro = new ContextStoryIntro();
        stage.rig.stack->push(intro);
        while (stage.now < 15.0) stage.frame();
        const std::vector<ContextCreditsRoll*> crawls = introChildren<ContextCreditsRoll>(intro);
        ASSERT_EQ(crawls.size(), 1u);
        std::vector<TextLabel*> labels;
        collectIntroLabels(crawls[0], &labels);
        std::vector<std::wstring> white;
        std::vector<FontQuad*> fonts;
        for (const TextLabel* label : labels) {
            if ((label->color & 0xFFFFFFu) != 0xFFFFFFu) continue;
            white.push_back(label->text);
            fonts.push_back(label->font);
        }
        const std::vector<std::wstring> expected = {
            L"Part Five",
            L"",
            L"Pilot's log, stardate 4087.2",
            L"",
            L"A year has passed since I chased the very last feathered invader",
            L"out of our solar system and sent its mothership limping home.",
            L"I was given medals, parades and a lifetime of sweet corn.",
            L"Life was good. Quiet.",
            L"",
            L"But I never stopped watching the night sky.",
            L"Every falling star looked like a falling egg.",
            L"Every distant rumble sounded like a clucking.",
            L"My friends told me to relax and take a holiday.",
            L"So I did. I even learned to love my quiet evenings.",
            L"",
            L"But one day the sky went dark.",
            L"Not the ordinary dark of night, but a soft, fluffy dark.",
            L"It was snowing. Not snow, though: feathers.",
            L"Millions of them, all over the world.",
            L"And high above the clouds, something was laughing at us all.",
            L"",
            L"The chickens were back, and this time, it's war.",
        };
        EXPECT_EQ(white, expected);
        ASSERT_EQ(fonts.size(), expected.size());
        EXPECT_EQ(fonts[0], stage.rig.global->fontLarge);
        for (size_t i = 1; i < fonts.size(); ++i) EXPECT_EQ(fonts[i], stage.rig.global->fontMedium) << i;
        // The heading's two deeper copies come at every detail level; each
        // line has its grey copy behind it at high detail only.
        EXPECT_EQ(labels.size(), detail ? 45u : 24u);
    }
}

// A long step fires every moment it crosses in that frame, each once.
TEST(StoryIntro, ALongStepFiresEveryMomentItCrossesOnce) {
    struct Case {
        double first, second;
        int presents, logos, notices, crawls;
        bool bClosing, bCloseRequested;
    };
    const Case cases[] = {
        {1.0, 10.0, 1, 1, 1, 0, false, false},  // 1 to 11 s: across 2 and 6
        {5.0, 10.0, 0, 1, 1, 1, false, false},  // 5 to 15 s: across 6, onto 15
        {0.5, 1.0, 0, 0, 0, 0, false, false},   // 0.5 to 1.5 s: nothing yet
        {0.5, 80.0, 1, 1, 1, 1, true, true},    // everything at once
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << " then " << c.second);
        IntroStage stage;
        stage.rig.engine().maxFrameDuration = 100.0;
        auto* intro = new ContextStoryIntro();
        stage.rig.stack->push(intro);
        stage.frame({}, c.first);
        stage.frame({}, c.second);
        int presents = 0, notices = 0;
        for (BasicLink* link = intro->firstChild; link; link = link->next) {
            if (auto* label = dynamic_cast<TextLabel*>(static_cast<OqaBase*>(link))) {
                presents += label->text == PRESENTS;
                notices += label->text == NOTICE;
            }
        }
        EXPECT_EQ(presents, c.presents);
        EXPECT_EQ(static_cast<int>(introChildren<TitleLogo>(intro).size()), c.logos);
        EXPECT_EQ(notices, c.notices);
        EXPECT_EQ(static_cast<int>(introChildren<ContextCreditsRoll>(intro).size()), c.crawls);
        EXPECT_EQ(stage.rings().targetCoverage == 1.0f, c.bClosing);
        EXPECT_EQ(intro->bCloseRequested, c.bCloseRequested);
    }
}

// Space, Left Shift, the first button of either joystick, a click, a touch
// or Escape closes either opening screen in the frame of the press; the
// screen is popped and deleted in the next. Enter does not.
TEST(OpeningScreens, AFireKeyAClickATouchOrEscapeClosesEitherAtOnce) {
    enum Input { KEY, CLICK, TOUCH };
    struct Case {
        const char* name;
        Input input;
        int key;
        bool bCloses;
    };
    const Case cases[] = {
        {"Space", KEY, DIK_SPACE, true},
        {"Left Shift", KEY, DIK_LSHIFT, true},
        {"first button of joystick 1", KEY, 272, true},
        {"first button of joystick 2", KEY, 320, true},
        {"Escape", KEY, DIK_ESCAPE, true},
        {"click", CLICK, 0, true},
        {"touch", TOUCH, 0, true},
        {"Enter", KEY, DIK_RETURN, false},
    };
    for (const bool bIntro : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << (bIntro ? "story intro, " : "studio logo, ") << c.name);
            IntroStage stage;
            Context* screen = bIntro ? static_cast<Context*>(new ContextStoryIntro()) : new ContextStudioLogo();
            ObjectRef<Context> watch(nullptr);
            watch.set(screen);
            stage.rig.stack->push(screen);
            stage.frame();
            stage.frame();
            if (c.input == CLICK) stage.rig.clickAt(screen, 0.0f, 0.0f);
            if (c.input == TOUCH) stage.rig.in().addPointer()->downFrame = stage.rig.engine().frameCount + 1;
            stage.frame(c.input == KEY ? std::initializer_list<int>{c.key} : std::initializer_list<int>{});
            ASSERT_TRUE(watch);
            EXPECT_EQ(screen->bCloseRequested, c.bCloses);
            stage.frame();
            EXPECT_EQ(watch.get() == nullptr, c.bCloses);
            EXPECT_EQ(stage.rig.stack->getActive() == stage.mainMenu, c.bCloses);
        }
    }
}

// Closed while the rings close or cover the screen, the intro leaves them
// to open from where they were as the main menu becomes active.
TEST(StoryIntro, ClosingLateLeavesTheRingsOpeningFromWhereTheyWere) {
    struct Case {
        double pressAt;
        float atPress;
        float nextFrame;
        float frameAfter;
    };
    const Case cases[] = {
        {75.140625, 0.421875f, 0.375f, 0.328125f},
        {76.0, 1.0f, 0.953125f, 0.90625f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pressAt);
        IntroStage stage;
        auto* intro = new ContextStoryIntro();
        stage.rig.stack->push(intro);
        // Half-second steps to 74.5 s, then 64ths.
        while (stage.now < 74.5) stage.frame({}, 0.5);
        while (stage.now < c.pressAt - INTRO_STEP) stage.frame();
        stage.frame({DIK_SPACE});
        ASSERT_EQ(intro->time, c.pressAt);
        EXPECT_TRUE(intro->bCloseRequested);
        EXPECT_EQ(stage.rings().coverage, c.atPress);
        stage.frame();
        EXPECT_EQ(stage.rig.stack->getActive(), stage.mainMenu);
        EXPECT_EQ(stage.rings().targetCoverage, 0.0f);
        EXPECT_EQ(stage.rings().coverage, c.nextFrame);
        stage.frame();
        EXPECT_EQ(stage.rings().coverage, c.frameAfter);
    }
}

// Start-up's three screens with nothing pressed: the studio logo for 3.5 s,
// then the intro, black and opening, for just over 77 s, then the main menu
// with the rings opening from black.
TEST(OpeningScreens, NothingPressedStudioLogoThenStoryIntroThenTheMainMenu) {
    OpeningStage stage;
    struct Change {
        double at;
        std::string top;
        float coverage;
        bool operator==(const Change&) const = default;
    };
    std::vector<Change> changes;
    const Context* top = nullptr;
    while (stage.now < 81.0) {
        stage.frame();
        if (stage.rig.stack->getActive() != top) {
            top = stage.rig.stack->getActive();
            changes.push_back({stage.now, nameOfScreen(stage, top), stage.rings().coverage});
        }
    }
    const std::vector<Change> expected = {
        {0.015625, "studio logo", 0.0f},
        {3.53125, "story intro", 0.953125f},
        {80.546875, "main menu", 0.953125f},
    };
    ASSERT_EQ(changes.size(), expected.size());
    for (size_t i = 0; i < changes.size(); ++i) {
        EXPECT_EQ(changes[i].at, expected[i].at) << i;
        EXPECT_EQ(changes[i].top, expected[i].top) << i;
        EXPECT_EQ(changes[i].coverage, expected[i].coverage) << i;
    }
    // Pressing nothing else, the main menu stays.
    EXPECT_FALSE(stage.rig.stack->bMenusEnded);
}

// A fire key during the studio logo: the intro starts at once, black, and opens.
TEST(OpeningScreens, SkippingTheStudioLogoStartsTheIntroBlack) {
    OpeningStage stage;
    stage.frame();
    stage.frame({DIK_SPACE});
    stage.frame();
    EXPECT_EQ(stage.rig.stack->getActive(), stage.intro);
    EXPECT_EQ(stage.intro->time, INTRO_STEP);
    EXPECT_EQ(stage.rings().coverage, 0.953125f);
    EXPECT_EQ(stage.rings().targetCoverage, 0.0f);
}

TEST(OpeningScreensDeathTest, TheStudioLogoNeedsItsPicture) {
    LanguageRig rig;
    ResourceManager resources;
    rig.engine().pResourceManager = &resources;
    EXPECT_FATAL(ContextStudioLogo(), regexLiteral("Could not find resource 'vantrelle:0'."));
    rig.engine().pResourceManager = nullptr;
}

TEST(CrashFiles, NamesOfTheNetworkTraceAndTheDump) {
    EXPECT_EQ(getCrashNetTrafficName(), L"crash.QV5demo.net");
    EXPECT_EQ(getCrashMiniDumpName(), L"crash.QV5demo.mdmp");
}

namespace {

// Brightness summed over the logical box.
long introBrightness(const GraphicsScene::Snapshot& frame, int left, int bottom, int right, int top) {
    long sum = 0;
    for (int y = bottom; y < top; ++y)
        for (int x = left; x < right; ++x) {
            const uint32_t c = frame.pixelAt(x, y);
            sum += redOf(c) + greenOf(c) + blueOf(c);
        }
    return sum;
}

}  // namespace

// The studio logo drawn from the data set: the picture in the middle on
// black, half as bright at an eighth of a second, gone at 2.6 s; no pointer
// although the mouse is in the window.
TEST(OpeningFrames, StudioLogo) {
    SKIP_WITHOUT_WINDOW();
    ASSERT_TRUE(std::filesystem::exists(MenuFrameRig::dataSetPath()));
    MenuFrameRig rig;
    rig.stack->push(new ContextStudioLogo());
    // The mouse rests at screen (600, 400): world (200, 160).
    rig.frames(8, 600.0f, 400.0f, INTRO_STEP);
    const GraphicsScene::Snapshot fading = rig.draw("studio-logo-fading-in.png");
    rig.frames(56, 600.0f, 400.0f, INTRO_STEP);
    const GraphicsScene::Snapshot shown = rig.draw("studio-logo.png");

    // The picture fills the middle; everything else is black.
    const long full = introBrightness(shown, -128, -64, 128, 64);
    EXPECT_GT(litMenuPixels(shown, -128, -64, 128, 64), 2000);
    EXPECT_GT(whiteMenuPixels(shown, -110, -20, 110, 20), 200) << "the name's bright letters";
    EXPECT_EQ(litMenuPixels(shown, -400, 70, 400, 240), 0) << "above the picture, pointer included";
    EXPECT_EQ(litMenuPixels(shown, -400, -240, 400, -70), 0) << "below the picture";
    EXPECT_EQ(litMenuPixels(shown, 140, -240, 400, 240), 0) << "right of the picture";
    // Half faded in at 0.125 s.
    const long half = introBrightness(fading, -128, -64, 128, 64);
    EXPECT_GT(half, full * 2 / 5);
    EXPECT_LT(half, full * 3 / 5);

    // Gone at 2.6 s, the screen still black.
    rig.frames(103, 600.0f, 400.0f, INTRO_STEP);
    const GraphicsScene::Snapshot gone = rig.draw("studio-logo-gone.png");
    EXPECT_EQ(litMenuPixels(gone, -400, -240, 400, 240), 0);
}

// The story intro at 8.5 s drawn from the data set: the starfield behind,
// the title in the middle over its two grown discs, the rights notice on the
// bottom line, no pointer and no rings.
TEST(OpeningFrames, StoryIntroWithTitleLogoAndNotice) {
    SKIP_WITHOUT_WINDOW();
    ASSERT_TRUE(std::filesystem::exists(MenuFrameRig::dataSetPath()));
    MenuFrameRig rig;
    rig.global->menuBackground = new ContextMenuBackground();
    auto* intro = new ContextStoryIntro();
    rig.stack->push(intro);
    rig.frames(544, 600.0f, 400.0f, INTRO_STEP);
    ASSERT_EQ(intro->time, 8.5);
    ASSERT_EQ(rig.stack->pTransition->coverage, 0.0f);
    const GraphicsScene::Snapshot frame = rig.draw("story-intro-title.png");

    // The title's warm letters in the middle.
    auto warm = [](uint32_t c) { return redOf(c) > 180 && blueOf(c) < 120; };
    EXPECT_GT(countSnapshotPixels(frame, -128, -48, 128, 48, warm), 1500) << "title";
    // The soft discs, grown to three times their picture's size, light the
    // starfield round the title on every side: each band beside the letters
    // is clearly brighter than the same band far out, where only stars are.
    struct Band {
        const char* where;
        int left, bottom, right, top;
        int dx, dy;  // the same band far out
    };
    const Band bands[] = {{"above", -60, 45, 60, 60, 0, 105},
                          {"below", -60, -60, 60, -45, 0, -105},
                          {"left", -110, -15, -80, 15, -240, 0},
                          {"right", 80, -15, 110, 15, 240, 0}};
    // The mean of each pixel's weakest channel: grey light, not a tint.
    auto greyLight = [&](int left, int bottom, int right, int top) {
        double sum = 0.0;
        for (int y = bottom; y < top; ++y)
            for (int x = left; x < right; ++x) {
                const uint32_t c = frame.pixelAt(x, y);
                sum += std::min({redOf(c), greenOf(c), blueOf(c)});
            }
        return sum / ((right - left) * (top - bottom));
    };
    for (const Band& b : bands) {
        const double near = greyLight(b.left, b.bottom, b.right, b.top);
        const double far = greyLight(b.left + b.dx, b.bottom + b.dy, b.right + b.dx, b.top + b.dy);
        EXPECT_GT(near, far + 15.0) << "disc " << b.where << " the title";
    }
    // The notice's white letters just above the bottom edge.
    EXPECT_GT(whiteMenuPixels(frame, -250, -230, 250, -212), 150) << "notice";
    // Stars in a top corner, far from discs and text.
    EXPECT_GT(litMenuPixels(frame, -400, 180, -250, 240), 0) << "starfield";
}
