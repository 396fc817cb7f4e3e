// The language selection: detection of the system language and its log
// lines, the flag grid for each number of enabled rows, where the pointer
// starts, the back keys, a choice by pointer and by keys, the fatal errors
// of the program's own data, and the ten-flag frame from the data set.
#include "menu/ContextLanguageSelect.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/KeyCodes.h"
#include "engine/core/Oqa.h"
#include "engine/core/OqaInput.h"
#include "engine/core/TimeKeeper.h"
#include "engine/gfx/Texture.h"
#include "menu/ContextManager.h"
#include "menu/LanguageFlag.h"
#include "support/ExpectFatal.h"
#include "support/ExpectVector.h"
#include "support/GraphicsScene.h"
#include "support/LanguageRig.h"
#include "support/MenuFrameRig.h"
#include "support/MenuScreenRig.h"

namespace {

// LANG as the case sets it (null: unset) until the scope ends.
class ScopedLang {
public:
    explicit ScopedLang(const char* value) {
        const char* old = getenv("LANG");
        bHadValue = old != nullptr;
        if (old) saved = old;
        if (value) setenv("LANG", value, 1);
        else unsetenv("LANG");
    }
    ~ScopedLang() {
        if (bHadValue) setenv("LANG", saved.c_str(), 1);
        else unsetenv("LANG");
    }
    ScopedLang(const ScopedLang&) = delete;
    ScopedLang& operator=(const ScopedLang&) = delete;

private:
    bool bHadValue = false;
    std::string saved;
};

struct FlagAt {
    int row;
    int frame;
    float x;
    float y;
};

// The screen's flags in child order.
std::vector<const LanguageFlag*> flagsOf(const ContextLanguageSelect& screen) {
    std::vector<const LanguageFlag*> flags;
    for (BasicLink* link = screen.firstChild; link; link = link->next)
        if (auto* flag = dynamic_cast<const LanguageFlag*>(link)) flags.push_back(flag);
    return flags;
}

// Holds these keys for one frame of the rig (the keyboard is read); the
// mouse follows the pointer's warps.
void keyFrame(MenuScreenRig& rig, const std::vector<int>& held) {
    std::memset(rig.input().liveKeyState, 0, sizeof rig.input().liveKeyState);
    for (int key : held) rig.input().liveKeyState[key] = 1;
    rig.frame();
    rig.followWarp();
}

// A flag screen on the rig's stack, activated; the pointer mode of the menus
// and the engine's language setting as given.
ContextLanguageSelect* pushFlagScreen(MenuScreenRig& rig, int navigationMode) {
    ContextMenu::menuNavigationMode = navigationMode;
    ContextMenu::menuNavigationModeFrame = -1;
    OQA->defaultLanguage = -1;
    auto* screen = new ContextLanguageSelect();
    rig.followWarp();
    rig.stack->push(screen);
    rig.frame();
    rig.followWarp();
    return screen;
}

}  // namespace

TEST(LanguageSelect, DetectsTheSystemLanguageAmongTheEnabledRows) {
    struct Case {
        const char* lang;  // null: unset
        const wchar_t* mask;
        int row;
        const char* tried;
        const char* result;
    };
    const Case cases[] = {
        {nullptr, L"", 0, "autodetectLanguage(): Trying to autodetect system language ''...", "Not found."},
        {"C", L"", 0, "autodetectLanguage(): Trying to autodetect system language 'C'...", "Not found."},
        {"pt_BR.UTF-8", L"", 8, "autodetectLanguage(): Trying to autodetect system language 'pt'...", "Found match."},
        {"PT", L"", 0, "autodetectLanguage(): Trying to autodetect system language 'PT'...", "Not found."},
        {"nl", L"1111111110", 0, "autodetectLanguage(): Trying to autodetect system language 'nl'...", "Not found."},
        {"nl", L"", 9, "autodetectLanguage(): Trying to autodetect system language 'nl'...", "Found match."},
        {"xx", L"", 0, "autodetectLanguage(): Trying to autodetect system language 'xx'...", "Not found."},
        {"de_AT.UTF-8", L"", 2, "autodetectLanguage(): Trying to autodetect system language 'de'...", "Found match."},
        {"cs_CZ.UTF-8", L"", 6, "autodetectLanguage(): Trying to autodetect system language 'cs'...", "Found match."},
        {"ru_RU.UTF-8", L"0000000000", 7, "autodetectLanguage(): Trying to autodetect system language 'ru'...",
         "Found match."},
        {"it_IT.UTF-8", L"", 3, "autodetectLanguage(): Trying to autodetect system language 'it'...", "Found match."},
        {"IT_IT", L"", 0, "autodetectLanguage(): Trying to autodetect system language 'IT'...", "Not found."},
        {"es_ES.UTF-8", L"", 4, "autodetectLanguage(): Trying to autodetect system language 'es'...", "Found match."},
        {"ES", L"", 0, "autodetectLanguage(): Trying to autodetect system language 'ES'...", "Not found."},
        {"pl_PL.UTF-8", L"", 5, "autodetectLanguage(): Trying to autodetect system language 'pl'...", "Found match."},
        {"pl_PL.UTF-8", L"1111101111", 0, "autodetectLanguage(): Trying to autodetect system language 'pl'...",
         "Not found."},
        {"CS", L"", 0, "autodetectLanguage(): Trying to autodetect system language 'CS'...", "Not found."},
        {"cs_CZ.UTF-8", L"1111111000", 6, "autodetectLanguage(): Trying to autodetect system language 'cs'...",
         "Found match."},
        {"cs_CZ.UTF-8", L"1111110000", 0, "autodetectLanguage(): Trying to autodetect system language 'cs'...",
         "Not found."},
        {"pt_PT.UTF-8", L"", 8, "autodetectLanguage(): Trying to autodetect system language 'pt'...", "Found match."},
        {"pt_BR.UTF-8", L"1111111101", 0, "autodetectLanguage(): Trying to autodetect system language 'pt'...",
         "Not found."},
        {"nl_NL.UTF-8", L"", 9, "autodetectLanguage(): Trying to autodetect system language 'nl'...", "Found match."},
        {"nl_BE.UTF-8", L"", 9, "autodetectLanguage(): Trying to autodetect system language 'nl'...", "Found match."},
        {"NL", L"", 0, "autodetectLanguage(): Trying to autodetect system language 'NL'...", "Not found."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tried);
        ScopedLang lang(c.lang);
        LanguageRig rig;
        rig.engine().languageMask = c.mask;
        EXPECT_EQ(autodetectLanguage(), c.row);
        const std::string log = rig.logged.logText();
        EXPECT_NE(log.find(c.tried), std::string::npos) << log;
        EXPECT_NE(log.find(std::string("autodetectLanguage(): ") + c.result), std::string::npos) << log;
        const char* other = std::strcmp(c.result, "Found match.") == 0 ? "Not found." : "Found match.";
        EXPECT_EQ(log.find(other), std::string::npos) << log;
    }
}

TEST(LanguageSelect, FlagGridForEachNumberOfRows) {
    struct Case {
        const wchar_t* mask;
        std::vector<FlagAt> flags;
    };
    const Case cases[] = {
        {L"0010000000", {{2, 2, 0, 0}}},
        {L"1100000000", {{0, 0, 0, 50}, {1, 1, 0, -50}}},
        {L"1111000000", {{0, 0, -50, 50}, {1, 1, 50, 50}, {2, 2, -50, -50}, {3, 3, 50, -50}}},
        {L"1111111100",
         {{0, 0, -100, 100}, {1, 1, 0, 100}, {2, 2, 100, 100}, {3, 3, -100, 0}, {4, 4, 0, 0}, {5, 8, 100, 0},
          {6, 13, -100, -100}, {7, 5, 0, -100}}},
        {L"",
         {{0, 0, -100, 150}, {1, 1, 0, 150}, {2, 2, 100, 150}, {3, 3, -100, 50}, {4, 4, 0, 50}, {5, 8, 100, 50},
          {6, 13, -100, -50}, {7, 5, 0, -50}, {8, 10, 100, -50}, {9, 14, -100, -150}}},
        // Enabling no row counts as empty: all ten.
        {L"0000000000",
         {{0, 0, -100, 150}, {1, 1, 0, 150}, {2, 2, 100, 150}, {3, 3, -100, 50}, {4, 4, 0, 50}, {5, 8, 100, 50},
          {6, 13, -100, -50}, {7, 5, 0, -50}, {8, 10, 100, -50}, {9, 14, -100, -150}}},
        // Rows 1, 5 and 9 only.
        {L"0100010001", {{1, 1, 0, 100}, {5, 8, 0, 0}, {9, 14, 0, -100}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mask, c.mask + wcslen(c.mask)));
        MenuScreenRig rig;
        rig.audio.engine.languageMask = c.mask;
        auto* texture = static_cast<Texture*>(rig.resources.find(L"languageFlags", true));
        std::unique_ptr<ContextLanguageSelect> screen(new ContextLanguageSelect());
        const std::vector<const LanguageFlag*> flags = flagsOf(*screen);
        ASSERT_EQ(flags.size(), c.flags.size());
        EXPECT_EQ(screen->countNavigationItems(), static_cast<int>(c.flags.size()));
        for (size_t i = 0; i < flags.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(flags[i]->languageIndex, c.flags[i].row);
            EXPECT_EQ(flags[i]->pSkin, texture->skins[static_cast<size_t>(c.flags[i].frame)]);
            expectNear(flags[i]->position, {c.flags[i].x, c.flags[i].y, 0.0f});
            EXPECT_TRUE(flags[i]->bNavigable);
            EXPECT_TRUE(flags[i]->bHasInvXform);
            // The engine's hq2x of 0 here draws as 1.
            expectNear(flags[i]->scale, {1.0f, 1.0f, 1.0f});
        }
    }
}

// Off the flags near the lower right corner: world (320, -192), the screen
// point (720, 48); dark blue behind, no counter, Escape is not its to take.
TEST(LanguageSelect, ScreenSettingsAndThePointersStart) {
    MenuScreenRig rig;
    rig.input().inputMode = 1;
    rig.input().pointer = Vector(10.0f, 10.0f, 0.0f);
    std::unique_ptr<ContextLanguageSelect> screen(new ContextLanguageSelect());
    expectNear(rig.input().pointer, {720.0f, 48.0f, 0.0f});
    EXPECT_EQ(screen->clearColor, 0xFF301000u);
    EXPECT_TRUE(screen->bHideFps);
    EXPECT_TRUE(screen->bDeleteOnClose);
    EXPECT_FALSE(screen->bCloseOnEscape);
    EXPECT_EQ(screen->pBefore, nullptr);
    EXPECT_EQ(screen->getRuntimeClass(), &ContextMenu::classRecord);
}

// Escape and the joysticks' back buttons leave the screen as it was; the
// same keys close a plain menu screen.
TEST(LanguageSelect, BackKeysDoNothing) {
    struct Case {
        const char* what;
        int key;
        bool bFlags;
        bool bCloses;
    };
    const Case cases[] = {
        {"Escape", DIK_ESCAPE, true, false},
        {"first joystick's back button", DIK_JOYBUTTON0 + 1, true, false},
        {"Escape on a plain menu", DIK_ESCAPE, false, true},
        {"back button on a plain menu", DIK_JOYBUTTON0 + 1, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MenuScreenRig rig("[OqaInput]\n");
        rig.input().inputMode = 1;
        ContextMenu* screen = nullptr;
        if (c.bFlags) {
            screen = pushFlagScreen(rig, ContextMenu::NAVIGATION_POINTER);
        } else {
            screen = new ContextMenu();
            screen->bDeleteOnClose = true;
            rig.stack->push(screen);
            rig.frame();
        }
        ASSERT_EQ(rig.stack->getActive(), screen);
        keyFrame(rig, {c.key});
        keyFrame(rig, {});
        keyFrame(rig, {});
        EXPECT_EQ(rig.stack->getActive() == nullptr, c.bCloses);
        if (!c.bCloses) {
            EXPECT_EQ(rig.stack->getActive(), screen);
            EXPECT_EQ(OQA->defaultLanguage, -1);
        }
    }
}

// A press on a flag stores its row and closes the screen; a press between
// flags does nothing. No sound is played.
TEST(LanguageSelect, ClickOnAFlagChoosesItsRow) {
    struct Case {
        float x;
        float y;
        int chosen;  // -1: none
    };
    const Case cases[] = {
        {-100, 150, 0}, {0, 150, 1}, {100, -50, 8}, {-100, -150, 9}, {0, -50, 7},
        // Near the edges of a 48 x 32 flag.
        {-100 + 22, 150 - 14, 0}, {100 - 22, 50 + 14, 5},
        // Between the flags and at the pointer's start.
        {-50, 100, -1}, {0, 100, -1}, {0, -150, -1}, {320, -192, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        MenuScreenRig rig;
        ContextLanguageSelect* screen = pushFlagScreen(rig, ContextMenu::NAVIGATION_POINTER);
        rig.tap(c.x, c.y);
        EXPECT_EQ(OQA->defaultLanguage, c.chosen);
        EXPECT_EQ(rig.stack->getActive(), c.chosen < 0 ? screen : nullptr);
        EXPECT_EQ(rig.clicksPlayed(), 0);
    }
}

// Keys: a screen that comes up in key mode puts the pointer on the flag
// nearest the top middle ("fr"); the direction keys step from flag to flag
// and Enter chooses. In pointer mode the pointer starts off the flags.
TEST(LanguageSelect, KeysStepBetweenFlagsAndEnterChooses) {
    struct Case {
        const char* what;
        int mode;
        std::vector<int> steps;
        int chosen;  // -1: none
    };
    const Case cases[] = {
        {"Right then Enter", ContextMenu::NAVIGATION_KEYS, {DIK_RIGHT}, 2},
        {"Enter", ContextMenu::NAVIGATION_KEYS, {}, 1},
        {"Left then Enter", ContextMenu::NAVIGATION_KEYS, {DIK_LEFT}, 0},
        {"Down, Down, Down then Enter", ContextMenu::NAVIGATION_KEYS, {DIK_DOWN, DIK_DOWN, DIK_DOWN}, 9},
        {"Right then Enter from the start in pointer mode", ContextMenu::NAVIGATION_POINTER, {DIK_RIGHT}, -1},
        {"Enter at the start in pointer mode", ContextMenu::NAVIGATION_POINTER, {}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MenuScreenRig rig(MenuScreenRig::KEYBOARD_CONFIG);
        rig.input().inputMode = 1;
        ContextLanguageSelect* screen = pushFlagScreen(rig, c.mode);
        for (int key : c.steps) {
            keyFrame(rig, {key});
            keyFrame(rig, {});
        }
        if (c.mode == ContextMenu::NAVIGATION_POINTER) expectNear(rig.input().pointer, {720.0f, 48.0f, 0.0f});
        keyFrame(rig, {DIK_RETURN});
        keyFrame(rig, {});
        keyFrame(rig, {});
        keyFrame(rig, {});
        EXPECT_EQ(OQA->defaultLanguage, c.chosen);
        EXPECT_EQ(rig.stack->getActive(), c.chosen < 0 ? screen : nullptr);
    }
    ContextMenu::menuNavigationMode = ContextMenu::NAVIGATION_POINTER;
}

TEST(LanguageSelect, FlagsOfTheProgramsOwnDataAreFatal) {
    EXPECT_FATAL(ContextLanguageSelect::isoCode2skinIndex(L"EN"), "Could not find flag for ISO code 'EN'");
    EXPECT_FATAL(ContextLanguageSelect::isoCode2skinIndex(L"e"), "Could not find flag for ISO code 'e'");
    EXPECT_EQ(ContextLanguageSelect::isoCode2skinIndex(L"nl"), 14);
    EXPECT_EQ(ContextLanguageSelect::isoCode2skinIndex(L"he"), 6);
    EXPECT_FATAL(
        {
            MenuScreenRig rig;
            LanguageFlag flag(0, 15);
        },
        regexLiteral("skinIndex>=0 && skinIndex<tex->skins.size()"));
    EXPECT_FATAL(
        {
            MenuScreenRig rig;
            LanguageFlag flag(0, -1);
        },
        regexLiteral("skinIndex>=0 && skinIndex<tex->skins.size()"));
    // A row whose ISO code has no flag stops the screen's construction.
    EXPECT_FATAL(
        {
            MenuScreenRig rig;
            const std::wstring code = L"xx";
            rig.language.texts[3][2] = &code;
            ContextLanguageSelect screen;
        },
        "Could not find flag for ISO code 'xx'");
}

// The ten flags drawn from the data set on the screen's dark blue, the
// pointer at its start, no frame-rate counter while the screen hides it.
TEST(LanguageSelectFrame, TenFlagsFromTheDataSet) {
    SKIP_WITHOUT_WINDOW();
    ASSERT_TRUE(std::filesystem::exists(MenuFrameRig::dataSetPath()));
    MenuFrameRig rig;
    TimeKeeper timeKeeper;
    OQA->pTimeKeeper = &timeKeeper;
    rig.global->config.bShowFps = true;
    rig.input->setInputMode(1);
    ContextMenu::menuNavigationMode = ContextMenu::NAVIGATION_POINTER;
    auto* screen = new ContextLanguageSelect();
    rig.stack->push(screen);
    rig.frames(3, 720.0f, 48.0f);
    const GraphicsScene::Snapshot frame = rig.draw("language-flags-frame.png");

    enum Colour { RED, BLUE, WHITE, BLACK, GOLD, GREEN };
    auto is = [](Colour colour, uint32_t c) {
        const int r = redOf(c), g = greenOf(c), b = blueOf(c);
        switch (colour) {
            case RED: return r > 150 && g < 80 && b < 80;
            case BLUE: return b > 100 && r < 60 && g < 110;
            case WHITE: return r > 200 && g > 200 && b > 200;
            case BLACK: return r < 40 && g < 40 && b < 40;
            case GOLD: return r > 200 && g > 150 && b < 60;
            case GREEN: return g > 100 && r < 60 && b < 100;
        }
        return false;
    };
    struct Sample {
        const char* flag;
        int x;
        int y;
        Colour colour;
    };
    // Points of each flag's picture, from its centre.
    const Sample samples[] = {
        {"en", -100, 150, RED},       {"fr", 0 - 14, 150, BLUE},   {"fr", 0, 150, WHITE},
        {"fr", 0 + 14, 150, RED},     {"de", 100, 150 + 9, BLACK}, {"de", 100, 150, RED},
        {"de", 100, 150 - 9, GOLD},   {"it", -100 - 14, 50, GREEN}, {"it", -100, 50, WHITE},
        {"it", -100 + 14, 50, RED},   {"es", 0, 50 + 11, RED},     {"es", 0, 50, GOLD},
        {"es", 0, 50 - 11, RED},      {"pl", 100, 50 + 7, WHITE},  {"pl", 100, 50 - 7, RED},
        {"cs", -100 + 14, -50 + 7, WHITE}, {"cs", -100 + 14, -50 - 7, RED}, {"cs", -100 - 18, -50, BLUE},
        {"ru", 0, -50 + 9, WHITE},    {"ru", 0, -50, BLUE},        {"ru", 0, -50 - 9, RED},
        {"pt", 100 - 18, -50, GREEN}, {"pt", 100 - 4, -50, GOLD},  {"pt", 100 + 16, -50, RED},
        {"nl", -100, -150 + 9, RED},  {"nl", -100, -150, WHITE},   {"nl", -100, -150 - 9, BLUE},
    };
    for (const Sample& s : samples) {
        const uint32_t c = frame.pixelAt(s.x, s.y);
        EXPECT_TRUE(is(s.colour, c)) << s.flag << " at (" << s.x << ", " << s.y << "): " << std::hex << c;
    }
    // The screen's own dark blue between the flags and where no flag stands.
    for (const auto& [x, y] : {std::pair{-50, 100}, std::pair{0, -150}, std::pair{100, -150}, std::pair{-300, 0}})
        EXPECT_EQ(frame.pixelAt(x, y), 0xFF301000u) << x << ", " << y;
    // No counter in the top right corner while the screen hides it; the same
    // frame with the counter allowed shows it there.
    EXPECT_EQ(whiteMenuPixels(frame, 300, 215, 399, 239), 0);
    screen->bHideFps = false;
    const GraphicsScene::Snapshot counted = rig.draw("language-flags-with-counter.png");
    EXPECT_GT(whiteMenuPixels(counted, 300, 215, 399, 239), 0);
    OQA->pTimeKeeper = nullptr;
}
