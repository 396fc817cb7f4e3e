// Animated text: glyph timing, alignment, right-to-left labels, replacement,
// the glyph's fly-in, rest and fly-out, and one frame drawn mid-animation.
#include "game/hud/TextDisplay.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/gfx/FontQuad.h"
#include "engine/gfx/OqaGraphics.h"
#include "engine/gfx/Quad.h"
#include "fx/TextLabel.h"
#include "game/hud/AnimatedGlyph.h"
#include "support/GlyphFont.h"
#include "support/GraphicsScene.h"
#include "support/PngFile.h"
#include "support/TextureFixtures.h"

namespace {

constexpr uint32_t BLACK = 0xFF000000u;
// The test font's colour of an ASCII glyph.
uint32_t asciiColour(char c) { return glyphColour(0, c - '!'); }

struct DisplayRig {
    WindowlessTextureEngine engine;
    GlyphFont glyphs;
    explicit DisplayRig(int glyphWidth = 5, int spacing = 1) : glyphs(glyphWidth, 8, spacing) { glyphs.finish(); }
    FontQuad* font() { return glyphs.font.get(); }
};

std::vector<AnimatedGlyph*> glyphsOf(const TextDisplay& display) {
    std::vector<AnimatedGlyph*> out;
    for (unsigned i = 0; i < display.getChildCount(); i++)
        if (auto* g = dynamic_cast<AnimatedGlyph*>(display.getChild(int(i)))) out.push_back(g);
    return out;
}

}  // namespace

// "ab" at x 100: glyphs 5 wide with 1 of spacing, so the line is 12 wide and
// its centre at 106; the glyph centres are at 102 and 108.
TEST(TextDisplay, GlyphDelaysAndEndTimes) {
    DisplayRig rig;
    TextDisplay display(rig.font(), true, 0, 100, 50, 3);
    display.wrapWidth = 800;
    display.showText(L"ab", 3.0);
    const std::vector<AnimatedGlyph*> g = glyphsOf(display);
    ASSERT_EQ(g.size(), 2u);
    struct Case {
        float targetX, relativeX;
        double delay, endTime;
    };
    const Case cases[] = {{102, -4.0f / 6, 1.0 / 6, 3.0 - 2.0 / 6}, {108, 2.0f / 6, 1.0 / 12, 3.0 - 1.0 / 6}};
    for (int i = 0; i < 2; i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(g[i]->targetPosition[0], cases[i].targetX);
        EXPECT_EQ(g[i]->targetPosition[1], 50.0f);
        EXPECT_EQ(g[i]->targetZ, 3.0f);
        EXPECT_EQ(g[i]->lineCentreX, 106.0f);
        EXPECT_FLOAT_EQ(g[i]->relativeX, cases[i].relativeX);
        EXPECT_NEAR(g[i]->delay, cases[i].delay, 1e-6);
        EXPECT_NEAR(g[i]->endTime, cases[i].endTime, 1e-6);
        EXPECT_EQ(g[i]->color, 0xFFFFFFFFu);
        EXPECT_TRUE(g[i]->bSkipVisibility);
    }
    EXPECT_EQ(g[0]->pSkin, rig.font()->findSymbol('a')->pBaseQuad);
}

TEST(TextDisplay, ZeroWidthLineFliesInAtOnce) {
    // Glyphs 1 wide with a spacing of -1 advance by nothing.
    DisplayRig rig(1, -1);
    TextDisplay display(rig.font(), true, 0, 0, 0, 0);
    display.wrapWidth = 800;
    display.showText(L"abc", 2.0);
    const std::vector<AnimatedGlyph*> g = glyphsOf(display);
    ASSERT_EQ(g.size(), 3u);
    for (AnimatedGlyph* glyph : g) {
        EXPECT_EQ(glyph->relativeX, 0.0f);
        EXPECT_EQ(glyph->delay, 0.0);
        EXPECT_EQ(glyph->endTime, 2.0);
    }
}

TEST(TextDisplay, AlignmentFlags) {
    DisplayRig rig;
    // Two lines of 12, step 10, block height 2 x 10 - (10 - 8) = 18.
    struct Case {
        uint32_t flags;
        float firstX, firstY;
    };
    const Case cases[] = {
        {0, 102, 50},
        {0x04, 96, 50},
        {0x08, 90, 50},
        {0x10, 102, 59},
        {0x20, 102, 68},
        {0x04 | 0x20, 96, 68},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        TextDisplay display(rig.font(), true, c.flags, 100, 50, 0);
        display.wrapWidth = 800;
        display.showText(L"ab|cd", 1.0);
        const std::vector<AnimatedGlyph*> g = glyphsOf(display);
        ASSERT_EQ(g.size(), 4u);
        EXPECT_EQ(g[0]->targetPosition[0], c.firstX);
        EXPECT_EQ(g[0]->targetPosition[1], c.firstY);
        EXPECT_EQ(g[2]->targetPosition[0], c.firstX);
        EXPECT_EQ(g[2]->targetPosition[1], c.firstY - 10);
    }
}

TEST(TextDisplay, RightToLeftAndUnanimatedShowLabels) {
    DisplayRig rig;
    for (int rtl = 0; rtl < 2; rtl++) {
        SCOPED_TRACE(rtl);
        ScopedFontLanguage language(L"1255", L"No", rtl);
        TextDisplay display(rig.font(), rtl == 1, 0, 10, 20, 2);
        display.wrapWidth = 800;
        display.showText(L"ab \x1e{ff0000}cd", 5.0);
        ASSERT_EQ(display.getChildCount(), 2u);
        auto* first = dynamic_cast<TextLabel*>(display.getChild(0));
        auto* second = dynamic_cast<TextLabel*>(display.getChild(1));
        ASSERT_TRUE(first && second);
        EXPECT_EQ(first->flags, 3);
        EXPECT_EQ(first->showTime, 5.0);
        EXPECT_EQ(first->fadeInTime, 1.0);
        EXPECT_EQ(first->fadeOutTime, 1.0);
        EXPECT_EQ(first->bShadow, 0);
        EXPECT_EQ(first->position.y, 20.0f);
        EXPECT_EQ(first->position.z, 2.0f);
        EXPECT_EQ(second->color & 0xFFFFFFu, 0x0000FFu);
        EXPECT_GT(second->position.x, first->position.x);
    }
}

TEST(TextDisplay, ReplacementAndDeletionWhenEmpty) {
    DisplayRig rig;
    OqaBase owner;
    auto* display = new TextDisplay(rig.font(), true, 0, 0, 0, 0);
    display->wrapWidth = 800;
    owner.appendChild(display);
    display->showText(L"abc", 1.0);
    owner.tick(0, 0.3);
    // Mid-flight: the old glyphs go at once, the new ones start over.
    display->showText(L"de", 1.0);
    owner.tick(0, 0.0);
    std::vector<AnimatedGlyph*> g = glyphsOf(*display);
    ASSERT_EQ(g.size(), 2u);
    EXPECT_EQ(g[0]->pSkin, rig.font()->findSymbol('d')->pBaseQuad);
    EXPECT_EQ(g[0]->timeInState, 0.0);
    // An empty text clears; a kept display stays.
    display->bDeleteWhenEmpty = false;
    display->showText(L"", 1.0);
    owner.tick(0, 0.0);
    owner.tick(0, 0.0);
    EXPECT_EQ(display->getChildCount(), 0u);
    EXPECT_EQ(owner.getChildCount(), 1u);
    // Otherwise it goes once its text has ended.
    display->bDeleteWhenEmpty = true;
    display->showText(L"x", 0.5);
    for (int i = 0; i < 10; i++) owner.tick(0, 0.1);
    EXPECT_EQ(owner.getChildCount(), 0u);
}

TEST(AnimatedGlyph, FliesInRestsAndFliesOut) {
    DisplayRig rig;
    OqaBase owner;
    auto* g = new AnimatedGlyph(rig.font()->findSymbol('a')->pBaseQuad, 102, 50, 4);
    owner.appendChild(g);
    g->lineCentreX = 106;
    g->delay = 0.1;
    g->endTime = 1.0;
    struct Case {
        double t;
        float x, z, scaleX;
        uint32_t alpha;
    };
    // Mid fly-in: o = sin(5pi/16) / sin(5pi/8) = 0.9, scale 0.99.
    // Mid fly-out (t = 1.1 - 0.125): m' = 0.75, scale 6.25.
    const Case cases[] = {
        {0.05, 106.0f, 0.0f, 0.0f, 0},          {0.225, 100.42f, 0.0f, 0.99f, 63},
        {0.5, 100.0f, 4.0f, 1.0f, 255},         {0.975, 77.5f, 4.0f, 6.25f, 63},
    };
    double now = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        owner.tick(0, c.t - now);
        now = c.t;
        EXPECT_NEAR(g->position.x, c.x, 1e-3);
        EXPECT_EQ(g->position.y, 50.0f);
        EXPECT_EQ(g->position.z, c.z);
        EXPECT_NEAR(g->postScale.x, c.scaleX, 1e-4);
        EXPECT_EQ(g->color >> 24, c.alpha);
    }
    owner.tick(0, 0.2);
    EXPECT_EQ(owner.getChildCount(), 0u);
}

// The frame 0.3 s after "HELLO" was set: the letters next to the centre
// have landed, the outer ones are still flying in, squeezed and faint.
// Saved as textdisplay-frame.tga.
TEST(TextDisplayDrawing, FrameMidAnimation) {
    SKIP_WITHOUT_WINDOW();
    GraphicsScene scene;
    scene.graphics->setInitialFrameRenderState();
    auto glyphs = std::make_unique<GlyphFont>(5, 8, 1);
    glyphs->finish();
    {
        OqaBase owner;
        auto* display = new TextDisplay(glyphs->font.get(), true, 0x04, 0, 0, 0);
        display->wrapWidth = 800;
        owner.appendChild(display);
        display->showText(L"HELLO", 4.0);
        owner.tick(0, 0.3);
        scene.beginFrame();
        owner.render();
        // Line 30 wide from -15; the first 'L' (target centre -1, relativeX
        // -1/15, landed after 0.267 s) rests at x -3 .. 1 in full colour.
        EXPECT_TRUE(sameColour(scene.pixelAt(0, -1), asciiColour('L')));
        // The 'H' (relativeX -13/15, delay 0.217 s) is still on its way in: not yet at its place.
        EXPECT_TRUE(sameColour(scene.pixelAt(-14, -1), BLACK));
        const std::string out = testOutputPath("textdisplay-frame.tga");
        writeTgaPicture(out, 200, 40, [&](int x, int y) { return scene.pixelAt(x - 100, 20 - y) | 0xFF000000u; });
    }
    glyphs.reset();
}
