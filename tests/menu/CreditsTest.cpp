// The credits crawl and the credits screen: the English list label by label,
// the two columns in both reading directions, the translators' block, the
// detail levels, the fades by height and the deletion past the top, the
// screen's close when its last line goes or on a key, its version label and
// the menu background beneath it; then two headless frames from the data
// set, read back, saved as PNGs for review and checked where the lines stand.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/Global.h"
#include "engine/core/KeyCodes.h"
#include "engine/core/OqaInput.h"
#include "engine/core/ResourceManager.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/FontQuad.h"
#include "engine/gfx/OqaGraphics.h"
#include "engine/gfx/Texture.h"
#include "engine/language/Language.h"
#include "fx/TextLabel.h"
#include "menu/ContextCredits.h"
#include "menu/ContextCreditsRoll.h"
#include "menu/ContextManager.h"
#include "menu/ContextMenuBackground.h"
#include "platform/Platform.h"
#include "platform/WideText.h"
#include "support/DataSetResources.h"
#include "support/GraphicsScene.h"
#include "support/MenuRig.h"
#include "support/PngFile.h"

namespace {

// The crawl's labels in order.
std::vector<TextLabel*> crawlLabels(const ContextCreditsRoll& roll) {
    std::vector<TextLabel*> labels;
    for (BasicLink* link = roll.pLines->firstChild; link; link = link->next)
        labels.push_back(static_cast<TextLabel*>(link));
    return labels;
}

// What a label of the crawl is made of.
struct CrawlLabel {
    const wchar_t* text;
    int flags;
    float x;
    float y;
    float z;
    uint32_t colour;
    int shadow;
};

void expectCrawlLabel(const TextLabel& label, const CrawlLabel& expected) {
    EXPECT_EQ(label.text, expected.text);
    EXPECT_EQ(label.flags, expected.flags);
    EXPECT_FLOAT_EQ(label.position.x, expected.x);
    EXPECT_NEAR(label.position.y, expected.y, 0.01f);
    EXPECT_FLOAT_EQ(label.position.z, expected.z);
    EXPECT_EQ(label.color, expected.colour);
    EXPECT_EQ(label.bShadow, expected.shadow);
}

// Points string IDs of the English row at other texts while it lives.
class CreditsReplacedTexts {
public:
    explicit CreditsReplacedTexts(Language& language) : language(language) {}
    ~CreditsReplacedTexts() {
        for (auto it = saved.rbegin(); it != saved.rend(); ++it) language.texts[0][it->first] = it->second;
    }
    CreditsReplacedTexts(const CreditsReplacedTexts&) = delete;
    CreditsReplacedTexts& operator=(const CreditsReplacedTexts&) = delete;

    void set(int id, const std::wstring& text) {
        replacements.push_back(std::make_unique<std::wstring>(text));
        saved.emplace_back(id, language.texts[0][id]);
        language.texts[0][id] = replacements.back().get();
    }

private:
    Language& language;
    std::vector<std::unique_ptr<std::wstring>> replacements;
    std::vector<std::pair<int, const std::wstring*>> saved;
};

}  // namespace

TEST(CreditsRoll, EnglishListAtLowDetailLabelByLabel) {
    MenuRig rig;
    ContextCreditsRoll roll;
    // The eye at the bottom edge, half a screen in front of the plane, looking at the origin.
    EXPECT_EQ(roll.pCamera->eye, Vector(0.0f, -240.0f, -400.0f));
    EXPECT_EQ(roll.pCamera->target, Vector(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(roll.cursor, -208.0f);
    EXPECT_TRUE(roll.bDeleteOnClose);

    roll.fillCredits();
    const std::vector<TextLabel*> labels = crawlLabels(roll);
    // Three heading layers and 185 lines: no translators in English.
    ASSERT_EQ(labels.size(), 188u);
    // Medium lines 8 high step 9.2, the large heading 16 high steps 18.4.
    EXPECT_NEAR(roll.cursor, -1928.4f, 0.01f);

    struct Case {
        size_t index;
        CrawlLabel label;
    };
    // Two columns stand at minus the width of the first text and three
    // spaces: 4 a space, 5 a glyph ('i' 2) and 1 after each glyph.
    const Case cases[] = {
        {0, {L"Orvantis", 5, 0.0f, -208.0f, 10.0f, 0xFFC0C0C0u, 1}},
        {1, {L"Orvantis", 5, 0.0f, -208.0f, 5.0f, 0xFF808080u, 1}},
        {2, {L"Orvantis", 5, 0.0f, -208.0f, 0.0f, 0xFFFFFFFFu, 0}},
        {3, {L"RISE OF THE COSMIC HEN", 4, 0.0f, -226.4f, 0.0f, 0xFFFFFFFFu, 0}},
        {4, {L"", 5, 0.0f, -235.6f, 0.0f, 0xFFFFFFFFu, 0}},
        {5, {L"\u00a92002-2011 Dorian Kestrelwood and Quilvane Entertainment", 4, 0.0f, -244.8f, 0.0f, 0xFFFFFFFFu, 0}},
        {6, {L"", 5, 0.0f, -254.0f, 0.0f, 0xFFFFFFFFu, 0}},
        {7, {L"Game Design,       ", 0x12, -79.0f, -263.2f, 0.0f, 0xFFFFFFFFu, 0}},
        {8, {L"Programming,       ", 0x12, -81.0f, -272.4f, 0.0f, 0xFFFFFFFFu, 0}},
        {9, {L"and Artwork      Dorian Kestrelwood", 0x12, -76.0f, -281.6f, 0.0f, 0xFFFFFFFFu, 0}},
        {10, {L"Music      Tidal Echo Studios", 0x12, -39.0f, -290.8f, 0.0f, 0xFFFFFFFFu, 0}},
        {11, {L"Research      Hana Obradovic", 0x12, -60.0f, -300.0f, 0.0f, 0xFFFFFFFFu, 0}},
        {12, {L"Logistics      Leonie Fairbairn", 0x12, -60.0f, -309.2f, 0.0f, 0xFFFFFFFFu, 0}},
        {13, {L"Quality Assurance      Adam Abernathy", 0x12, -109.0f, -318.4f, 0.0f, 0xFFFFFFFFu, 0}},
        {14, {L"      Helena Lindgren", 0x12, -12.0f, -327.6f, 0.0f, 0xFFFFFFFFu, 0}},
        {187, {L"      Stefan Vance", 0x12, -12.0f, -1919.2f, 0.0f, 0xFFFFFFFFu, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        expectCrawlLabel(*labels[c.index], c.label);
    }
    // The fonts: large for the heading, medium for the lines.
    EXPECT_EQ(labels[0]->font, rig.global->fontLarge);
    EXPECT_EQ(labels[3]->font, rig.global->fontMedium);
}

TEST(CreditsRoll, HighDetailAddsAGreyCopyBehindEachLineAndHeadingsAlwaysHaveThree) {
    struct Case {
        bool bHighDetail;
        size_t labels;
        // The labels of one line: the grey copy first when there is one.
        std::vector<CrawlLabel> line;
    };
    const Case cases[] = {
        {false, 188, {{L"Research      Hana Obradovic", 0x12, -60.0f, -226.4f, 0.0f, 0xFFFFFFFFu, 0}}},
        {true,
         373,
         {{L"Research      Hana Obradovic", 0x12, -60.0f, -226.4f, 5.0f, 0xFF808080u, 0},
          {L"Research      Hana Obradovic", 0x12, -60.0f, -226.4f, 0.0f, 0xFFFFFFFFu, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bHighDetail);
        MenuRig rig;
        rig.graphics.bHighDetail = c.bHighDetail;
        {
            ContextCreditsRoll roll;
            roll.fillCredits();
            EXPECT_EQ(crawlLabels(roll).size(), c.labels);
        }
        ContextCreditsRoll roll;
        roll.addHeading(L"Heading");
        roll.addLine(L"Research", L"Hana Obradovic");
        const std::vector<TextLabel*> labels = crawlLabels(roll);
        ASSERT_EQ(labels.size(), 3 + c.line.size());
        for (size_t i = 0; i < 3; ++i) EXPECT_EQ(labels[i]->text, L"Heading");
        for (size_t i = 0; i < c.line.size(); ++i) expectCrawlLabel(*labels[3 + i], c.line[i]);
    }
}

TEST(CreditsRoll, ColumnsSwapSidesRightToLeftWhileSingleTextsStayCentred) {
    struct Case {
        int rightToLeft;
        const wchar_t* left;
        const wchar_t* right;
        CrawlLabel label;
    };
    const Case cases[] = {
        {0, L"Music", L"Tidal Echo Studios", {L"Music      Tidal Echo Studios", 0x12, -39.0f, -208.0f, 0.0f, 0xFFFFFFFFu, 0}},
        {1, L"Music", L"Tidal Echo Studios", {L"Tidal Echo Studios      Music", 0x12, -110.0f, -208.0f, 0.0f, 0xFFFFFFFFu, 0}},
        // A role beside a single space: the role on its side of the centre, nothing on the other.
        {0, L"Game Design,", L" ", {L"Game Design,       ", 0x12, -79.0f, -208.0f, 0.0f, 0xFFFFFFFFu, 0}},
        {1, L"Game Design,", L" ", {L"       Game Design,", 0x12, -16.0f, -208.0f, 0.0f, 0xFFFFFFFFu, 0}},
        {0, L"Research", L"", {L"Research", 4, 0.0f, -208.0f, 0.0f, 0xFFFFFFFFu, 0}},
        {1, L"Research", L"", {L"Research", 4, 0.0f, -208.0f, 0.0f, 0xFFFFFFFFu, 0}},
        {1, L"", L"", {L"", 5, 0.0f, -208.0f, 0.0f, 0xFFFFFFFFu, 0}},
    };
    MenuRig rig;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rightToLeft << " '" << c.left << "'");
        rig.language.rightToLeft = c.rightToLeft;
        ContextCreditsRoll roll;
        roll.addLine(c.left, c.right);
        const std::vector<TextLabel*> labels = crawlLabels(roll);
        ASSERT_EQ(labels.size(), 1u);
        expectCrawlLabel(*labels[0], c.label);
        EXPECT_NEAR(roll.cursor, -217.2f, 0.001f);
    }
    rig.language.rightToLeft = 0;
}

TEST(CreditsRoll, TranslatorsAddOneLineEachWithTheRoleBesideTheFirstSlotOnly) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, std::wstring>> texts;
        // The lines between the logistics line and the quality assurance line.
        std::vector<std::wstring> lines;
    };
    const Case cases[] = {
        {"English as it is", {}, {}},
        {"a name in the first slot", {{866, L"Ana Lovric"}}, {L"Localization      Ana Lovric"}},
        {"names in later slots only", {{867, L"Bo Lind"}, {885, L"Cy Ames"}}, {L"      Bo Lind", L"      Cy Ames"}},
        {"an empty first slot", {{866, L""}, {868, L"Di Sola"}}, {L"      Di Sola"}},
        {"the role changed too", {{865, L"Translation"}, {866, L"Ana Lovric"}}, {L"Translation      Ana Lovric"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MenuRig rig;
        CreditsReplacedTexts replaced(rig.language);
        for (const auto& [id, text] : c.texts) replaced.set(id, text);
        ContextCreditsRoll roll;
        roll.fillCredits();
        const std::vector<TextLabel*> labels = crawlLabels(roll);
        ASSERT_EQ(labels.size(), 188u + c.lines.size());
        EXPECT_EQ(labels[12]->text, L"Logistics      Leonie Fairbairn");
        for (size_t i = 0; i < c.lines.size(); ++i) EXPECT_EQ(labels[13 + i]->text, c.lines[i]);
        EXPECT_EQ(labels[13 + c.lines.size()]->text, L"Quality Assurance      Adam Abernathy");
    }
}

TEST(CreditsRoll, LabelsRiseFadeByHeightAndAreDeletedWellPastTheTop) {
    // One line (a grey copy and the white text) placed 5 units below y, then
    // one frame of a quarter second at 20 units a second.
    struct Case {
        float y;
        uint32_t alpha;
        bool bMarked;
    };
    const Case cases[] = {
        {70.0f, 0x00, true},   {64.0f, 0x00, false}, {10.0f, 0x00, false}, {0.0f, 0x00, false},
        {-1.0f, 0x01, false},  {-64.0f, 0x7F, false}, {-100.0f, 0xC7, false}, {-128.0f, 0xFF, false},
        {-200.0f, 0xFF, false}, {-330.0f, 0xEB, false}, {-400.0f, 0x5F, false}, {-448.0f, 0x00, false},
    };
    MenuRig rig;
    rig.graphics.bHighDetail = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        auto* roll = new ContextCreditsRoll();
        roll->cursor = c.y - 5.0f;
        roll->addLine(L"Fading", L"");
        rig.stack->push(roll);
        rig.frame({}, 0.25);

        const std::vector<TextLabel*> labels = crawlLabels(*roll);
        ASSERT_EQ(labels.size(), 2u);
        EXPECT_EQ(labels[0]->position.y, c.y);
        EXPECT_EQ(labels[0]->color, c.alpha << 24 | 0x808080u);
        EXPECT_EQ(labels[1]->color, c.alpha << 24 | 0xFFFFFFu);
        for (const TextLabel* label : labels) {
            EXPECT_EQ(label->bHidden, c.alpha == 0);
            EXPECT_EQ(label->bDestroyRequested, c.bMarked);
        }
        // The container deletes marked labels in the next frame.
        rig.frame({}, 0.25);
        EXPECT_EQ(crawlLabels(*roll).size(), c.bMarked ? 0u : 2u);
        roll->bCloseRequested = true;
        rig.frame();
        ASSERT_EQ(rig.stack->getActive(), nullptr);
    }
}

TEST(Credits, AsksToCloseInTheFrameItsLastLabelIsDeleted) {
    struct Case {
        const char* name;
        bool bHighDetail;
        double frameTime;
        // Replaces the credits list; null keeps it.
        std::function<void(ContextCreditsRoll&)> fill;
        int closeFrame;
    };
    const Case cases[] = {
        // y 59, 64, 69 (marked), then deleted.
        {"one line", false, 0.25,
         [](ContextCreditsRoll& roll) {
             roll.cursor = 54.0f;
             roll.addLine(L"Last", L"");
         },
         4},
        // The lowest of 54, 44.8 and 35.6 passes 64 in frame 6.
        {"empty lines only", true, 0.25,
         [](ContextCreditsRoll& roll) {
             roll.cursor = 54.0f;
             for (int i = 0; i < 3; ++i) roll.addLine(L"", L"");
         },
         7},
        // The last tester at -1919.2 passes 64 after 199 frames of 10 units.
        {"the English list at low detail", false, 0.5, nullptr, 200},
        {"the English list at high detail", true, 0.5, nullptr, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MenuRig rig;
        rig.graphics.bHighDetail = c.bHighDetail;
        auto* credits = new ContextCredits();
        if (c.fill) {
            credits->pCrawl->pLines->destroyChildren();
            c.fill(*credits->pCrawl);
        }
        rig.stack->push(credits);
        for (int frame = 1; frame < c.closeFrame; ++frame) {
            rig.frame({}, c.frameTime);
            ASSERT_FALSE(credits->bCloseRequested) << "frame " << frame;
        }
        ASSERT_NE(credits->pCrawl->pLines->firstChild, nullptr);
        rig.frame({}, c.frameTime);
        EXPECT_TRUE(credits->bCloseRequested);
        EXPECT_EQ(credits->pCrawl->pLines->firstChild, nullptr);
        // Popped and deleted; nothing is left beneath it here.
        rig.frame();
        EXPECT_EQ(rig.stack->getActive(), nullptr);
        EXPECT_TRUE(rig.stack->bMenusEnded);
    }
}

TEST(Credits, FireKeysClicksAndBackKeysCloseItAtOnce) {
    struct Case {
        const char* name;
        // 0: no key.
        int key;
        bool bTouch;
        bool bCloses;
    };
    const Case cases[] = {
        {"fire key of the first player", DIK_SPACE, false, true},
        {"fire key of the second player", DIK_LSHIFT, false, true},
        {"fire button of the first joystick", DIK_JOYBUTTON0, false, true},
        {"fire button of the second joystick", DIK_JOYBUTTON0 + DIK_JOYSTICKSTRIDE, false, true},
        {"a touch", 0, true, true},
        {"Escape", DIK_ESCAPE, false, true},
        {"the joystick back button", DIK_JOYBUTTON0 + 1, false, true},
        {"Return", DIK_RETURN, false, false},
        {"another key", DIK_A, false, false},
        {"nothing", 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MenuRig rig;
        auto* credits = new ContextCredits();
        EXPECT_TRUE(credits->bDeleteOnClose);
        EXPECT_TRUE(credits->bCloseOnAnyKey);
        EXPECT_TRUE(credits->bCloseOnEscape);
        rig.stack->push(credits);
        rig.frame();
        if (c.bTouch) rig.clickAt(credits, 0.0f, 0.0f);
        if (c.key != 0)
            rig.frame({c.key});
        else
            rig.frame();
        EXPECT_EQ(credits->bCloseRequested, c.bCloses);
        // Popped and deleted in the next frame, long before its lines are gone.
        rig.frame();
        EXPECT_EQ(rig.stack->getActive() == nullptr, c.bCloses);
    }
}

TEST(Credits, VersionLabelInTheBottomRightCorner) {
    struct Case {
        int hq2x;
        const wchar_t* ending;
    };
    const Case cases[] = {{1, L"  1x"}, {2, L"  2x"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hq2x);
        MenuRig rig;
        rig.engine().hq2x = c.hq2x;
        ContextCredits credits;
        const TextLabel& label = *credits.pVersionLabel;
        // The version string (which ends in a space), a space, the scale and "x".
        ASSERT_GT(label.text.size(), 4u);
        EXPECT_EQ(label.text.substr(label.text.size() - 4), c.ending);
        EXPECT_EQ(label.text.substr(0, label.text.size() - 3), getVersionString());
        EXPECT_EQ(label.position, Vector(396.0f, -238.0f, 0.0f));
        EXPECT_EQ(label.flags, 0x28);
        EXPECT_EQ(label.font, rig.global->fontSmall);
        EXPECT_EQ(label.color, 0xFFFFFFFFu);
        EXPECT_EQ(label.bShadow, 0);
        // Under the crawl, which draws after it.
        EXPECT_EQ(credits.firstChild, &label);
        EXPECT_EQ(credits.lastChild, credits.pCrawl);
    }
}

TEST(Credits, TheMenuBackgroundTicksBeneathIt) {
    MenuRig rig;
    auto* background = new ContextMenuBackground();
    rig.global->menuBackground = background;
    auto* credits = new ContextCredits();
    EXPECT_EQ(credits->pBefore, background);
    EXPECT_EQ(credits->pAfter, nullptr);
    rig.stack->push(credits);
    rig.frame({}, 0.25);
    rig.frame({}, 0.25);
    EXPECT_EQ(background->time, 0.5);
    EXPECT_EQ(credits->time, 0.5);
    EXPECT_EQ(credits->pCrawl->time, 0.5);
}

namespace {

const std::string CREDITS_APP_DIR = OQA_APP_DIR;

// An application object whose screen stack the test makes.
struct CreditsFrameGlobal : Global {
    CreditsFrameGlobal() { GLOBAL = this; }
    ~CreditsFrameGlobal() override { GLOBAL = nullptr; }
    void createMainMenu() override {}

protected:
    ContextManager* createContextManager() override { return nullptr; }
};

// The window at high detail, the English texts, the data set's resources and
// fonts, the menu background and a screen stack.
struct CreditsFrameRig {
    GraphicsScene scene;
    ResourceManager resources;
    std::unique_ptr<OqaInput> input;
    Language language;
    CreditsFrameGlobal global;
    std::unique_ptr<ContextManager> stack;

    CreditsFrameRig() {
        scene.files.useWad(utf8ToWide(CREDITS_APP_DIR + "/QV5demo.dat"));
        scene.files.bBypassWad = false;
        OQA->pResourceManager = &resources;
        input = std::make_unique<OqaInput>();
        OQA->pInput = input.get();
        input->inputMode = 1;
        // The fonts map their glyphs through the language's code page.
        OQA->pLanguage = &language;
        language.setLanguage(0);
        scene.graphics->bHighDetail = true;
        global.rootContainer = new OqaBase();
        global.registerTexture(L"mousePointer", new Texture(L"gfx/gui/game/mousepointer.tga", 0));
        loadDataSetResources();
        global.menuBackground = new ContextMenuBackground();
        stack = std::make_unique<ContextManager>();
        global.pContextManager = stack.get();
    }
    ~CreditsFrameRig() {
        global.pContextManager = nullptr;
        stack.reset();
        delete global.menuBackground;
        global.menuBackground = nullptr;
        delete global.rootContainer;
        global.rootContainer = nullptr;
        OQA->pLanguage = nullptr;
        OQA->pInput = nullptr;
        input.reset();
        OQA->pResourceManager = nullptr;
    }
    CreditsFrameRig(const CreditsFrameRig&) = delete;
    CreditsFrameRig& operator=(const CreditsFrameRig&) = delete;

    // Frames of a tenth of a second.
    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            ++OQA->frameCount;
            OQA->frameLimiter.previousFrameTime = OQA->frameLimiter.frameTime;
            OQA->frameLimiter.frameTime += 0.1;
            stack->tickContext(0.0, 0.0);
        }
    }
    // The frame read back and saved for review.
    GraphicsScene::Snapshot draw(const std::function<void()>& render, const char* png) {
        scene.beginFrame(0xFF000000u);
        render();
        glFinish();
        std::vector<uint32_t> pixels(800 * 480);
        glReadPixels(0, 0, 800, 480, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        const std::string path = testOutputPath(png);
        EXPECT_TRUE(writePng(path, 800, 480, pixels)) << path;
        return scene.snapshot();
    }
};

// Brightness of a pixel: the sum of its three channels.
int creditsInk(uint32_t c) { return redOf(c) + greenOf(c) + blueOf(c); }

// The ink of a row band of the frame: its horizontal extent and brightest pixel.
struct CreditsInkBand {
    int left = 1000;
    int right = -1000;
    int rows = 0;
    int brightest = 0;
};
CreditsInkBand creditsInkBetween(const GraphicsScene::Snapshot& frame, int bottom, int top, int threshold) {
    CreditsInkBand band;
    for (int y = bottom; y < top; ++y) {
        bool bRowLit = false;
        for (int x = -399; x < 400; ++x) {
            const int ink = creditsInk(frame.pixelAt(x, y));
            band.brightest = std::max(band.brightest, ink);
            if (ink < threshold) continue;
            bRowLit = true;
            band.left = std::min(band.left, x);
            band.right = std::max(band.right, x);
        }
        band.rows += bRowLit ? 1 : 0;
    }
    return band;
}

// Rows of the band with more than minPixels bright pixels.
int creditsWideInkRows(const GraphicsScene::Snapshot& frame, int bottom, int top, int minPixels) {
    int rows = 0;
    for (int y = bottom; y < top; ++y) {
        int lit = 0;
        for (int x = -399; x < 400; ++x) lit += creditsInk(frame.pixelAt(x, y)) >= 600 ? 1 : 0;
        rows += lit > minPixels ? 1 : 0;
    }
    return rows;
}

}  // namespace

TEST(CreditsFrame, TheSameLineShrinksAndFadesAsItRecedes) {
    SKIP_WITHOUT_WINDOW();
    ASSERT_TRUE(std::filesystem::exists(CREDITS_APP_DIR + "/QV5demo.dat"));
    CreditsFrameRig rig;
    // One line of capitals at four heights of the plane; the top one above
    // the point looked at.
    ContextCreditsRoll roll;
    for (float y : {-220.0f, -150.0f, -40.0f, 20.0f}) {
        roll.cursor = y;
        roll.addLine(L"MMMMMMMMMMMMMMMMMMMM", L"");
    }
    roll.tickContents(0.0, 0.0);
    const GraphicsScene::Snapshot frame = rig.draw([&] { roll.render(); }, "menu-credits-lines.png");

    // Eye (0, -240, -400) looking at the origin: plane y -220 lands on screen
    // y -214 at scale 1.132, y -150 on -132 at 1.028, y -40 on -31 at 0.897.
    struct Case {
        int bottom;
        int top;
        float scale;
    };
    const Case cases[] = {{-235, -195, 1.132f}, {-150, -115, 1.028f}, {-45, -15, 0.897f}};
    std::vector<CreditsInkBand> bands;
    for (const Case& c : cases) bands.push_back(creditsInkBetween(frame, c.bottom, c.top, 60));
    for (size_t i = 0; i < bands.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_GT(bands[i].rows, 4);
        // Centred on the middle line.
        EXPECT_NEAR(bands[i].left + bands[i].right, 0, 3);
    }
    // Widths in the ratio of the scales, within 3 %.
    const float bottomWidth = float(bands[0].right - bands[0].left);
    for (size_t i = 1; i < bands.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(float(bands[i].right - bands[i].left) / bottomWidth, cases[i].scale / cases[0].scale, 0.03f);
    }
    // The highest drawn line is 40 units below the fade's end: alpha 79 of 255.
    // The white text over its grey copy, both at that alpha: 42 % of full white.
    EXPECT_EQ(bands[0].brightest, 765);
    EXPECT_NEAR(bands[2].brightest, 321, 15);
    // Nothing above the middle of the screen.
    EXPECT_EQ(creditsInkBetween(frame, 2, 240, 30).rows, 0);
}

TEST(CreditsFrame, CreditsScreenOverTheMenuBackground) {
    SKIP_WITHOUT_WINDOW();
    ASSERT_TRUE(std::filesystem::exists(CREDITS_APP_DIR + "/QV5demo.dat"));
    CreditsFrameRig rig;
    auto* credits = new ContextCredits();
    rig.stack->push(credits);
    // Six seconds: the title has risen 120 units, to y -88.
    rig.frames(60);
    const GraphicsScene::Snapshot frame = rig.draw([&] { rig.stack->renderContext(); }, "menu-credits-screen.png");
    // Text rows (more than 40 bright pixels; the stars give a dozen at
    // most) where the title and the subtitle stand, none above the middle.
    EXPECT_GE(creditsWideInkRows(frame, -120, -80, 40), 20) << "title";
    EXPECT_GE(creditsWideInkRows(frame, -170, -140, 40), 15) << "subtitle";
    EXPECT_EQ(creditsWideInkRows(frame, 0, 240, 20), 0) << "upper half";
    // The version label ends on the right edge at x 396.
    const CreditsInkBand version = creditsInkBetween(frame, -240, -226, 600);
    EXPECT_GE(version.right, 390);
    EXPECT_LE(version.right, 396);
}
