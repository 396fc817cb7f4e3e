// The loading screen over the generated data set: pacing, the language
// modes, what the steps register, and the font pages' fallback.
#include "app/Loader.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <set>
#include <string>

#include "app/PercentageBar.h"
#include "engine/core/ResourceManager.h"
#include "engine/gfx/FontQuad.h"
#include "engine/gfx/Skin.h"
#include "engine/gfx/Texture.h"
#include "engine/language/Language.h"
#include "fx/SoundGroup.h"
#include "engine/audio/Sound.h"
#include "menu/ContextLanguageSelect.h"
#include "menu/ContextManager.h"
#include "menu/ContextStoryIntro.h"
#include "menu/ContextStudioLogo.h"
#include "platform/WideText.h"
#include "support/ExpectFatal.h"
#include "support/LoaderRig.h"
#include "support/LoggedEngine.h"
#include "wadwriter/WadWriter.h"

namespace {

std::string logOf(const LoaderRig& rig) { return LoggedEngine::logTextIn(*rig.scene.home); }

}  // namespace

TEST(Loader, FirstFrameRunsStepOneThenStepThreeEndsItsFrame) {
    SKIP_WITHOUT_WINDOW();
    LoaderRig rig;
    rig.start();
    Loader* loader = rig.loader();
    ASSERT_NE(loader, nullptr);
    EXPECT_EQ(loader->numSteps, 444);
    EXPECT_EQ(loader->step, 0);
    EXPECT_EQ(loader->loadStuff(true), 444);
    EXPECT_EQ(loader->step, 0);

    rig.frame();
    EXPECT_EQ(loader->step, 1);
    EXPECT_FLOAT_EQ(loader->progressBar->fraction, 1.0f / 444.0f);
    rig.frame();
    EXPECT_EQ(loader->step, 3);
    EXPECT_NE(rig.resources->find(L"musicMenu", false), nullptr);
    EXPECT_EQ(rig.resources->find(L"musicTheme", false), nullptr);
}

// Each frame steps until a quarter of a second has passed, at least once.
TEST(Loader, StepsFillAQuarterSecondPerFrame) {
    SKIP_WITHOUT_WINDOW();
    struct Case {
        double secondsPerClockRead;
        int steps;
    };
    // The picture steps read the clock only through the loader.
    const Case cases[] = {{0.3, 1}, {1.0, 1}, {0.2, 2}, {0.1, 3}};
    LoaderRig rig;
    rig.start();
    Loader* loader = rig.loader();
    rig.frame();
    rig.frame();
    // Into the picture steps.
    for (int i = 0; i < 20; ++i) {
        LoaderRig::advancePerRead = 1.0;
        rig.frame();
    }
    for (const Case& c : cases) {
        LoaderRig::advancePerRead = c.secondsPerClockRead;
        const int before = loader->step;
        rig.frame();
        EXPECT_EQ(loader->step - before, c.steps) << c.secondsPerClockRead;
    }
    // A frozen clock: the rest in one frame.
    LoaderRig::advancePerRead = 0.0;
    rig.frame();
    ContextManager* stack = rig.global->pContextManager;
    EXPECT_EQ(stack->firstChild, loader);
    EXPECT_EQ(loader->step, 444);
    EXPECT_TRUE(loader->bCloseRequested);
    EXPECT_EQ(rig.loader(), nullptr);
    // The opening screens cover the closed loader, the studio logo on top;
    // the loader leaves the stack with them, and no screen is left.
    rig.frame();
    Context* top = stack->getActive();
    ASSERT_NE(dynamic_cast<ContextStudioLogo*>(top), nullptr);
    ASSERT_NE(dynamic_cast<ContextStoryIntro*>(top->prev), nullptr);
    EXPECT_EQ(top->prev->prev, loader);
    EXPECT_FALSE(stack->bMenusEnded);
    static_cast<Context*>(top->prev)->bCloseRequested = true;
    top->bCloseRequested = true;
    rig.frame();
    EXPECT_EQ(stack->firstChild, nullptr);
    EXPECT_TRUE(stack->bMenusEnded);
}

TEST(Loader, RegistersEveryResourceAndEndsInInitPostLoader) {
    SKIP_WITHOUT_WINDOW();
    LoaderRig rig;
    rig.start();
    rig.loadAll();
    ASSERT_EQ(rig.loader(), nullptr);
    EXPECT_EQ(rig.global->mainMenusCreated, 1);
    const std::string log = logOf(rig);
    EXPECT_NE(log.find("Loader(): Loading resources..."), std::string::npos);
    EXPECT_NE(log.find("initPostLoader(): Global initialization complete at t="), std::string::npos) << log;
    EXPECT_NE(log.find("soundGroupRes(): Creating sound group 'explosionMetals' (2 sounds)."), std::string::npos);
    EXPECT_NE(log.find("soundGroupRes(): Creating sound group 'razizorPlucks' (6 sounds)."), std::string::npos);

    // The five fonts, in their fields and by name.
    FontQuad* const fonts[] = {rig.global->fontTiny, rig.global->fontSmall, rig.global->fontSmallOutline,
                               rig.global->fontMedium, rig.global->fontLarge};
    const wchar_t* const fontNames[] = {L"fontTiny", L"fontSmall", L"fontSmallOutline", L"fontMedium", L"fontLarge"};
    for (int i = 0; i < 5; ++i) {
        ASSERT_NE(fonts[i], nullptr) << i;
        EXPECT_EQ(rig.find<FontQuad>(fontNames[i]), fonts[i]);
    }
    EXPECT_EQ(rig.global->fontSmall->spaceWidth, 3);
    EXPECT_EQ(rig.global->fontLarge->charSpacing, -2);
    EXPECT_EQ(rig.global->fontLarge->bUseFontCache, 0);
    EXPECT_EQ(rig.global->fontTiny->cacheFillWhite, 1);
    EXPECT_NE(rig.global->fontSmall->findSymbol(L'A'), nullptr);
    EXPECT_NE(log.find("loadStuff(): Step 444 of 444: menus."), std::string::npos);

    // "hud:3" is the fourth frame of "hud", anchored at its middle left.
    Texture* hud = rig.find<Texture>(L"hud");
    Skin* skin = rig.find<Skin>(L"hud:3");
    ASSERT_EQ(hud->skins.size(), 4u);
    EXPECT_EQ(skin, hud->skins[3]);
    EXPECT_FLOAT_EQ(skin->origin.x, -skin->size.width / 2);
    EXPECT_FLOAT_EQ(skin->origin.y, 0.0f);
    // The pictures of initPreLoader, skins by name.
    EXPECT_EQ(rig.find<Skin>(L"mousePointer:0"), rig.find<Texture>(L"mousePointer")->skins[0]);
    EXPECT_EQ(rig.find<Skin>(L"gui-game-progressBar:1"), rig.find<Texture>(L"gui-game-progressBar")->skins[1]);
    // The symbol pictures of the tiny font: registered, their skins not by name.
    EXPECT_NE(rig.resources->find(L"fontTinyGUIsymbolsTex", false), nullptr);
    EXPECT_EQ(rig.resources->find(L"fontTinyGUIsymbolsTex:0", false), nullptr);
    // Two music resources of one file; the pictures added beyond the original list.
    EXPECT_NE(rig.resources->find(L"musicMenu", false), rig.resources->find(L"musicTheme", false));
    EXPECT_NE(rig.resources->find(L"waterCaustics:0", false), nullptr);
    EXPECT_NE(rig.resources->find(L"musicWindHowl", false), nullptr);

    // "explosionMetals" picks among exactly its two sounds.
    SoundGroup* group = rig.find<SoundGroup>(L"explosionMetals");
    std::set<Sound*> picked;
    for (int i = 0; i < 200; ++i) {
        LoaderRig::now += 1.0;
        picked.insert(group->pick());
    }
    const std::set<Sound*> members = {rig.find<Sound>(L"explosionMetal1"), rig.find<Sound>(L"explosionMetal2")};
    EXPECT_EQ(picked, members);
}

TEST(Loader, LanguageModes) {
    SKIP_WITHOUT_WINDOW();
    struct Case {
        int singleLanguage;
        int defaultLanguage;
        const wchar_t* mask;
        const char* systemLanguage;
        const char* logLine;
        int language;
    };
    const Case cases[] = {
        {3, -1, L"", "en_GB.UTF-8", "loadStuff(): Single language mode (3).", 3},
        {-1, 5, L"", "en_GB.UTF-8", "loadStuff(): Multilanguage mode (5).", 5},
        {-1, -2, L"", "en_GB.UTF-8", "autodetectLanguage(): Found match.", 0},
        {-1, -2, L"", "xx_YY.UTF-8", "autodetectLanguage(): Not found.", 0},
        {-1, -2, L"", "nl_BE.UTF-8", "autodetectLanguage(): Found match.", 9},
        // A mask that enables no row is said once and enables every row.
        {-1, -2, L"0000000000", "ru_RU.UTF-8",
         "loadStuff(): The language mask '0000000000' enables no language: every language is enabled.", 7},
        {4, -1, L"00", "en_GB.UTF-8",
         "loadStuff(): The language mask '00' enables no language: every language is enabled.", 4},
    };
    const char* savedLang = getenv("LANG");
    const std::string saved = savedLang ? savedLang : "";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logLine);
        setenv("LANG", c.systemLanguage, 1);
        LoaderRig rig({c.singleLanguage, c.defaultLanguage, c.mask});
        rig.start();
        for (int i = 0; i < 4; ++i) rig.frame();
        EXPECT_EQ(rig.loader(), nullptr);
        EXPECT_EQ(rig.language->currentLanguage, c.language);
        const std::string log = logOf(rig);
        const size_t at = log.find(c.logLine);
        EXPECT_NE(at, std::string::npos) << log;
        if (at != std::string::npos) {
            EXPECT_EQ(log.find(c.logLine, at + 1), std::string::npos) << "logged twice";
        }
    }
    if (savedLang) setenv("LANG", saved.c_str(), 1);
    else unsetenv("LANG");
}

// With no language chosen, loading waits under the language screen, which
// offers the ten rows, and goes on with exactly one step once a flag closes it.
TEST(Loader, LanguageScreenPausesLoading) {
    SKIP_WITHOUT_WINDOW();
    LoaderRig rig({-1, -1, L""});
    rig.start();
    rig.frame();
    rig.frame();
    rig.frame();
    Loader* loader = rig.loader();
    ASSERT_NE(loader, nullptr);
    EXPECT_EQ(loader->step, 430);
    auto* screen = dynamic_cast<ContextLanguageSelect*>(rig.global->pContextManager->getActive());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->countNavigationItems(), 10);
    EXPECT_NE(logOf(rig).find("loadStuff(): Multilanguage mode (-1)."), std::string::npos);
    rig.frame();
    rig.frame();
    EXPECT_EQ(loader->step, 430);
    // What a press on the "de" flag does.
    rig.engine().defaultLanguage = 2;
    screen->bCloseRequested = true;
    rig.frame();
    EXPECT_EQ(loader->step, 431);
    EXPECT_EQ(rig.language->currentLanguage, 2);
    rig.loadAll();
    EXPECT_EQ(rig.global->mainMenusCreated, 1);
}

// A code page without pages of its own takes the Western pages.
TEST(Loader, FontPagesFallBackTo1252) {
    SKIP_WITHOUT_WINDOW();
    LoaderRig rig;
    rig.start();
    rig.language->setLanguage(0);
    const std::wstring archive = Global::getDataArchivePath() + L".T19fallback";
    WadWriter writer;
    ASSERT_TRUE(writer.add(L"gfx/font/T19fallback/readme.txt", "x", 1, false));
    ASSERT_TRUE(writer.write(archive)) << wideToUtf8(writer.error);
    std::wstring codePage = L"T19fallback";
    Loader::fontRes(L"fallbackTex", L"", L"font-small", codePage);
    std::remove(wideToUtf8(archive).c_str());
    Texture* page = rig.find<Texture>(L"fallbackTex1");
    EXPECT_EQ(page->fileName, L"gfx/font/1252/font-small-1.tga");
    EXPECT_EQ(rig.resources->find(L"fallbackTexExtra1", false), nullptr);
}

TEST(Loader, FontWithoutWesternPagesIsFatal) {
    SKIP_WITHOUT_WINDOW();
    EXPECT_FATAL(
        {
            LoaderRig rig;
            rig.start();
            rig.language->setLanguage(0);
            std::wstring codePage;
            Loader::fontRes(L"missingTex", L"", L"font-missing", codePage);
        },
        regexLiteral("Could not find any 8-bit glyphs for font 'font-missing'"));
}

// Halfway, the bar's left half shows the bar frame and its right half the
// background frame, on the loader's black.
TEST(Loader, HalfwayTheBarIsHalfFull) {
    SKIP_WITHOUT_WINDOW();
    LoaderRig rig;
    rig.start();
    Loader* loader = rig.loader();
    LoaderRig::advancePerRead = 1.0;
    while (loader->step < 222) rig.frame();
    ASSERT_EQ(loader->step, 222);
    EXPECT_FLOAT_EQ(loader->progressBar->fraction, 0.5f);
    const uint32_t filled = rig.scene.pixelAt(-32, 0);
    const uint32_t empty = rig.scene.pixelAt(32, 0);
    EXPECT_FALSE(sameColour(filled, empty, 8));
    EXPECT_TRUE(sameColour(rig.scene.pixelAt(-48, 0), filled, 8));
    EXPECT_TRUE(sameColour(rig.scene.pixelAt(48, 0), empty, 8));
    EXPECT_TRUE(sameColour(rig.scene.pixelAt(-100, 0), 0xFF000000u));
    EXPECT_TRUE(sameColour(rig.scene.pixelAt(0, 40), 0xFF000000u));
}

// With delayed loading the steps only verify most files: the bar is hidden.
TEST(Loader, DelayedLoadingHidesTheBar) {
    SKIP_WITHOUT_WINDOW();
    LoaderRig rig;
    rig.engine().bEnableDelayedLoad = true;
    rig.start();
    EXPECT_TRUE(rig.loader()->progressBar->bHidden);
    EXPECT_EQ(rig.loader()->clearColor, 0xff000000u);
    EXPECT_FALSE(rig.loader()->bCloseOnEscape);
}
