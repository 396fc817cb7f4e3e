// The panel and the collapsible panel: their frames and where their texts
// stand, the strip that grows into a panel on a press over it or at once in
// key navigation, its icon's hover fade, its children held back while it is
// collapsed, and the mirroring for right-to-left texts.
#include "menu/MenuPanel.h"

#include <gtest/gtest.h>

#include "engine/core/ResourceManager.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/Context.h"
#include "engine/gfx/MemoryImageFile.h"
#include "engine/gfx/Texture.h"
#include "fx/FrameSkin.h"
#include "menu/ContextManager.h"
#include "menu/ContextMenu.h"
#include "menu/MenuButtonGraphic.h"
#include "support/GlyphFont.h"
#include "support/GraphicsScene.h"
#include "support/MenuRig.h"
#include "support/ShipRig.h"

namespace {

// Counts its ticks and draws.
class CountingItem : public Renderable {
public:
    int ticks = 0;
    int renders = 0;
    void tick(double, double) override { ++ticks; }
    void render() override { ++renders; }
};

// A screen on the rig's stack holding a 500-wide collapsible panel over an
// area 300 high centred on (0, 0), with one item in it.
struct CollapsibleScreen {
    MenuRig& rig;
    Context* screen = new Context();
    MenuButtonGraphic* graphic = new MenuButtonGraphic(L"Options", 0, 0, 0, 500, 300);
    CountingItem* item = new CountingItem();

    explicit CollapsibleScreen(MenuRig& r) : rig(r) {
        screen->bDeleteOnClose = true;
        screen->appendChild(graphic);
        graphic->appendChild(item);
        rig.stack->push(screen);
    }
    FrameSkin* frame() const { return static_cast<FrameSkin*>(graphic->pSkin); }
};

}  // namespace

TEST(MenuPanel, FrameOfItsStyleAndTitleThirtyBelowTheTop) {
    MenuRig rig;
    struct Case {
        bool bSecondStyle;
        float x, y, width, height;
        const wchar_t* skin;
        Vector title;
    };
    const Case cases[] = {
        {true, 0, 0, 640, 400, L"gui-game-panel:2", Vector(0, 170, 0)},
        {false, 0, 100, 384, 300, L"gui-game-panel:0", Vector(0, 220, 0)},
        {false, -50, -20, 200, 100, L"gui-game-panel:0", Vector(-50, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.skin);
        MenuPanel panel(L"Paused", c.bSecondStyle, c.x, c.y, 0, c.width, c.height);
        auto* frame = dynamic_cast<FrameSkin*>(panel.pSkin);
        ASSERT_NE(frame, nullptr);
        EXPECT_TRUE(panel.bOwnsSkin);
        EXPECT_EQ(frame->source, rig.resources.find(c.skin, false));
        EXPECT_EQ(frame->size.width, c.width);
        EXPECT_EQ(frame->size.height, c.height);
        EXPECT_EQ(frame->insets.left, 25);
        EXPECT_EQ(frame->insets.top, 25);
        EXPECT_EQ(frame->insets.bottom, 25);
        EXPECT_EQ(frame->insets.right, 25);
        EXPECT_EQ(panel.position, Vector(c.x, c.y, 0));
        EXPECT_EQ(panel.getTitlePosition(), c.title);
    }
}

TEST(MenuButtonGraphic, AStripThatAPressOverItGrowsIntoThePanel) {
    MenuRig rig;
    CollapsibleScreen s(rig);
    struct Step {
        const char* what;
        float pressX, pressY;
        bool bExpanded;
        Vector position;
        float height;
        int itemTicks;
        int itemRenders;
    };
    const Step steps[] = {
        // The strip along the top of the area: 500 x 50 at (0, 125).
        {"a press in the area under the strip", 0, 0, false, Vector(0, 125, 0), 50, 0, 0},
        {"a press beside the strip", 260, 125, false, Vector(0, 125, 0), 50, 0, 0},
        // The press expands it in the frame it goes down; the item ticks from the next.
        {"a press on the strip", 240, 140, true, Vector(0, 0, 0), 300, 1, 1},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        rig.clickAt(s.screen, step.pressX, step.pressY);
        rig.frame();
        rig.frame();
        s.rig.stack->renderContents();
        EXPECT_EQ(s.graphic->bExpanded, step.bExpanded);
        EXPECT_EQ(s.graphic->position, step.position);
        EXPECT_EQ(s.frame()->size.width, 500.0f);
        EXPECT_EQ(s.frame()->size.height, step.height);
        // The caption stays in the strip's place.
        EXPECT_EQ(s.graphic->getCaptionPosition(), Vector(0, 125, 0));
        EXPECT_EQ(s.item->ticks, step.itemTicks);
        EXPECT_EQ(s.item->renders, step.itemRenders);
    }
    // Expanded for good: nothing collapses it.
    rig.clickAt(s.screen, 0, 125);
    rig.frame();
    rig.frame();
    EXPECT_TRUE(s.graphic->bExpanded);
    EXPECT_EQ(s.item->ticks, 3);
}

// The icon brightens over a quarter of a second while the pointer rests on
// the strip, in mouse and touch mode alike, and dims again; no press, no
// expansion.
TEST(MenuButtonGraphic, HoverBrightensTheIconWithoutExpanding) {
    for (const int mode : {1, 2}) {
        SCOPED_TRACE(mode);
        MenuRig rig;
        rig.in().setInputMode(mode);
        CollapsibleScreen s(rig);
        struct Step {
            float x, y;
            double fade;
            bool bHovered;
        };
        const Step steps[] = {
            {-240, 101, 0.2, true}, {0, 125, 0.4, true}, {0, 125, 0.6, true}, {0, 125, 0.8, true},
            {0, 125, 1.0, true},    {0, 125, 1.0, true}, {0, 99, 0.8, false}, {0, 0, 0.6, false},
        };
        for (const Step& step : steps) {
            rig.pointAt(s.screen, step.x, step.y);
            rig.frame({}, 0.05);
            EXPECT_NEAR(s.graphic->hoverFade, step.fade, 1e-9) << step.x << " " << step.y;
            EXPECT_EQ(s.graphic->bHovered, step.bHovered) << step.x << " " << step.y;
        }
        EXPECT_FALSE(s.graphic->bExpanded);
        EXPECT_EQ(s.item->ticks, 0);
    }
}

TEST(MenuButtonGraphic, KeyNavigationExpandsItOnItsFirstTick) {
    MenuRig rig;
    ContextMenu::menuNavigationMode = ContextMenu::NAVIGATION_KEYS;
    CollapsibleScreen s(rig);
    rig.pointAt(s.screen, 390, -230);
    rig.frame();
    EXPECT_TRUE(s.graphic->bExpanded);
    EXPECT_EQ(s.graphic->position, Vector(0, 0, 0));
    EXPECT_EQ(s.frame()->size.height, 300.0f);
}

// A right-to-left language mirrors the collapsible panel, not the panel.
TEST(MenuButtonGraphic, MirroredForRightToLeftUnlikeThePanel) {
    MenuRig rig;
    struct Case {
        int rightToLeft;
        float graphicX;
    };
    for (const Case& c : {Case{0, 100}, Case{1, -100}}) {
        SCOPED_TRACE(c.rightToLeft);
        rig.language.rightToLeft = c.rightToLeft;
        MenuButtonGraphic graphic(L"Options", 100, 20, 0, 200, 100);
        MenuPanel panel(L"", false, 100, 20, 0, 200, 100);
        EXPECT_EQ(graphic.position, Vector(c.graphicX, 45, 0));
        EXPECT_EQ(panel.position, Vector(100, 20, 0));
    }
    rig.language.rightToLeft = 0;
}

// Drawn: the panel's frame with its title 30 units below the top edge, and a
// collapsible panel's strip at the top of its area, then the whole area.
using MenuPanelFrame = DrawingTest;

TEST_F(MenuPanelFrame, TitleAtTheTopAndTheStripThenTheWholeArea) {
    ResourceManager resources;
    OQA->pResourceManager = &resources;
    // Frames of one colour each, with room for their borders: grey panels, green strips.
    auto frameOfColour = [](uint32_t colour) {
        MemoryImageFile image(64, 64);
        for (int i = 0; i < 64 * 64; ++i) image.pixels[i] = colour;
        return std::make_unique<Texture>(&image, 0);
    };
    std::unique_ptr<Texture> grey = frameOfColour(0xFF404040u);
    std::unique_ptr<Texture> green = frameOfColour(0xFF00A000u);
    resources.addResource(L"gui-game-panel:2", grey->skins[0]);
    resources.addResource(L"gui-game-button:0", green->skins[0]);
    {
        GlyphFont glyphs(5, 8, 1);
        glyphs.finish();
        TestGlobal global;
        global.fontMedium = glyphs.font.get();

        // Drawn in a context with the default camera: one unit a pixel.
        auto draw = [&](Renderable& what) {
            Context context;
            context.pCamera->tick(0, 0);
            scene->beginFrame(0xFF000000u);
            Context* saved = OQA->currentContext;
            OQA->currentContext = &context;
            context.pCamera->render();
            what.render();
            OQA->currentContext = saved;
        };
        auto isTitle = [](uint32_t c) { return redOf(c) < 8 && greenOf(c) < 8 && blueOf(c) > 60; };

        // A 640 x 400 panel: grey from -320 to 320 and -200 to 200, the
        // title's 7-wide "W" (blue through its dark-blue colour) at (0, 170).
        MenuPanel panel(L"W", true, 0, 0, 0, 640, 400);
        draw(panel);
        EXPECT_TRUE(isTitle(scene->pixelAt(0, 170)));
        EXPECT_TRUE(sameColour(scene->pixelAt(0, 150), 0xFF404040u));
        EXPECT_TRUE(sameColour(scene->pixelAt(310, -190), 0xFF404040u));
        EXPECT_TRUE(sameColour(scene->pixelAt(330, 0), 0xFF000000u));

        // A collapsible panel of 500 over 300: the strip from y 100 to 150, then the area.
        MenuButtonGraphic graphic(L"W", 0, 0, 0, 500, 300);
        struct Case {
            bool bExpanded;
            uint32_t at0, at90;
        };
        for (const Case& c : {Case{false, 0xFF000000u, 0xFF000000u}, Case{true, 0xFF00A000u, 0xFF00A000u}}) {
            SCOPED_TRACE(c.bExpanded);
            if (c.bExpanded) {
                ContextMenu::menuNavigationMode = ContextMenu::NAVIGATION_KEYS;
                Context context;
                OQA->currentContext = &context;
                graphic.tick(0, 0);
                OQA->currentContext = nullptr;
                ContextMenu::menuNavigationMode = ContextMenu::NAVIGATION_POINTER;
                ASSERT_TRUE(graphic.bExpanded);
            }
            draw(graphic);
            EXPECT_TRUE(isTitle(scene->pixelAt(0, 125)));
            EXPECT_TRUE(sameColour(scene->pixelAt(-240, 110), 0xFF00A000u));
            EXPECT_TRUE(sameColour(scene->pixelAt(0, 0), c.at0));
            EXPECT_TRUE(sameColour(scene->pixelAt(0, 90), c.at90));
            EXPECT_TRUE(sameColour(scene->pixelAt(0, 160), 0xFF000000u));
        }
    }
    OQA->pResourceManager = nullptr;
}
