// The themed GUI boxes drawn into a real frame. With a glyph font of solid
// blocks over the data set's minimal frame: where each caption location puts
// the caption's glyphs, the "..." cut of an inside caption, and an item
// without frames that still draws its caption and children. With the
// generated data set: minimal-theme items in their normal, hovered, pressed
// and disabled states with captions inside, left of and above the box, the
// hovered item's hint, and a strip of the standard theme's styles; read
// back, saved as a PNG for review and checked where each part belongs.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/Global.h"
#include "engine/core/Oqa.h"
#include "engine/core/PointerEventManager.h"
#include "engine/core/ResourceManager.h"
#include "engine/gfx/FontCache.h"
#include "engine/gfx/FontQuad.h"
#include "engine/gfx/OqaGraphics.h"
#include "engine/gfx/Texture.h"
#include "menu/GUIitem.h"
#include "menu/GUIthemeMinimal.h"
#include "menu/GUIthemeStandard.h"
#include "platform/WideText.h"
#include "support/DataSetResources.h"
#include "support/GlyphFont.h"
#include "support/GraphicsScene.h"
#include "support/PngFile.h"
#include "support/ShipRig.h"
#include "support/SnapshotPixels.h"

namespace {

const std::string GUI_FRAME_ARCHIVE = std::string(OQA_APP_DIR) + "/QV5demo.dat";

// The engine's resource manager and pointer-event manager for the test's lifetime.
struct GuiFrameServices {
    ResourceManager resources;
    PointerEventManager pointerEvents;
    GuiFrameServices() {
        OQA->pResourceManager = &resources;
        OQA->pPointerEventManager = &pointerEvents;
    }
    ~GuiFrameServices() {
        OQA->pPointerEventManager = nullptr;
        OQA->pResourceManager = nullptr;
    }
};

// An item of the theme at a point of its parent (none: the world), sized.
GUIitem* guiFrameItem(GUIitem* parent, GUItheme* theme, int style, float x, float y, int width, int height,
                      const wchar_t* caption, int location) {
    auto* item = new GUIitem(theme, style);
    item->setSize(width, height);
    item->caption = caption;
    item->captionLocation = location;
    const Vector at(x, y, 0.0f);
    item->setTransform(nullptr, &at, nullptr, nullptr, nullptr);
    if (parent) parent->addChild(item);
    return item;
}

int brightnessOf(uint32_t c) { return std::max({redOf(c), greenOf(c), blueOf(c)}); }
// Not the black background.
bool isGuiLit(uint32_t c) { return brightnessOf(c) > 10; }
// A grey glyph of a caption: brighter than the frames' fills, without their blue.
bool isGuiGrey(uint32_t c) {
    return brightnessOf(c) > 40 && std::abs(redOf(c) - blueOf(c)) < 30 && std::abs(greenOf(c) - blueOf(c)) < 30;
}
// A glyph of the hovered caption.
bool isGuiOrange(uint32_t c) { return redOf(c) > blueOf(c) + 60; }
bool isGuiWhite(uint32_t c) { return redOf(c) > 230 && greenOf(c) > 230 && blueOf(c) > 230; }

// Colour of an ASCII glyph of the GlyphFont page.
uint32_t guiGlyphColour(char c) { return glyphColour(0, c - '!'); }

}  // namespace

// The glyph font's blocks are 5 x 8 with an advance of 6: "AB" is 11 wide.
class GuiCaptionDrawing : public DrawingTest {
protected:
    std::unique_ptr<GuiFrameServices> services;
    std::unique_ptr<Texture> picture;
    std::unique_ptr<GlyphFont> glyphs;
    std::unique_ptr<GUIthemeMinimal> theme;

    void SetUp() override {
        DrawingTest::SetUp();
        if (!scene) return;
        ASSERT_TRUE(std::filesystem::exists(GUI_FRAME_ARCHIVE)) << GUI_FRAME_ARCHIVE;
        scene->graphics->setInitialFrameRenderState();
        // The glyph pages from the disk, the frame picture from the archive.
        glyphs = std::make_unique<GlyphFont>(5, 8, 1);
        glyphs->finish();
        scene->files.useWad(utf8ToWide(GUI_FRAME_ARCHIVE));
        scene->files.bBypassWad = false;
        services = std::make_unique<GuiFrameServices>();
        picture = std::make_unique<Texture>(L"gfx/gui/minimal/generic.tga", 2);
        services->resources.addResource(L"gui-minimal-generic", picture.get());
        theme = std::make_unique<GUIthemeMinimal>();
        theme->font = glyphs->font.get();
        scene->beginFrame();
    }
    void TearDown() override {
        theme.reset();
        glyphs.reset();
        picture.reset();
        services.reset();
    }

    // The glyphs of "AB" with their top-left corner at (left, top): the
    // first pixel of 'A' and the last of 'B'.
    void expectAB(int left, int top) {
        EXPECT_TRUE(sameColour(scene->pixelAt(left, top - 1), guiGlyphColour('A')));
        EXPECT_TRUE(sameColour(scene->pixelAt(left + 10, top - 8), guiGlyphColour('B')));
    }
};

TEST_F(GuiCaptionDrawing, EachLocationPutsTheCaptionWhereItsTableSays) {
    // A 100 x 30 box at the centre, margin 1.
    struct Case {
        int location;
        int left, top;
    };
    const Case cases[] = {
        {4, -62, 4}, {5, -5, 4}, {6, 51, 4}, {8, -5, 24}, {-4, -49, 4}, {-6, 38, 4}, {-8, -5, 14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.location);
        scene->beginFrame();
        std::unique_ptr<GUIitem> item(guiFrameItem(nullptr, theme.get(), 8, 0, 0, 100, 30, L"AB", c.location));
        item->render();
        expectAB(c.left, c.top);
    }
}

TEST_F(GuiCaptionDrawing, AnInsideCaptionIsCutWithDotsAnOutsideOneIsNot) {
    // "ABCDEFGHIJKL" is 71 wide; inside a 60 wide box 58 are left: "ABCDEF" and "...".
    struct Case {
        int location;
        const wchar_t* drawn;
        int left;
    };
    const Case cases[] = {{-4, L"ABCDEF...", -29}, {4, L"ABCDEFGHIJKL", -102}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.location);
        scene->beginFrame();
        std::unique_ptr<GUIitem> item(guiFrameItem(nullptr, theme.get(), 8, 0, 0, 60, 30, L"ABCDEFGHIJKL", c.location));
        item->render();
        EXPECT_NE(glyphs->font->cache->findText(c.drawn), nullptr);
        EXPECT_TRUE(sameColour(scene->pixelAt(c.left, 3), guiGlyphColour('A')));
        const std::wstring drawn = c.drawn;
        const int last = c.left + 6 * int(drawn.size()) - 2;
        EXPECT_TRUE(sameColour(scene->pixelAt(last, -4), guiGlyphColour(char(drawn.back()))));
    }
}

TEST_F(GuiCaptionDrawing, WithoutFramesTheCaptionAndTheChildrenStillDraw) {
    std::unique_ptr<GUIitem> bare(guiFrameItem(nullptr, theme.get(), 0, 0, 40, 100, 30, L"AB", 5));
    guiFrameItem(bare.get(), theme.get(), 8, 0, -80, 60, 10, L"", 5);
    bare->render();
    expectAB(-5, 44);
    // The child 80 below its parent: the top row of its frame's border, and nothing beside it.
    EXPECT_TRUE(sameColour(scene->pixelAt(0, -36), rgba(111, 211, 255), 2));
    EXPECT_TRUE(sameColour(scene->pixelAt(-40, -40), opaque::BLACK)) << "left of the child";
}

// The minimal theme in its states and the standard theme's styles from the data set.
TEST(GuiFrame, MinimalStatesCaptionsAndStandardStylesFromTheDataSet) {
    SKIP_WITHOUT_WINDOW();
    ASSERT_TRUE(std::filesystem::exists(GUI_FRAME_ARCHIVE)) << GUI_FRAME_ARCHIVE;
    // Release mode: no debug marks on the hovered and pressed items.
    GraphicsScene scene(GraphicsScene::Setup{.bReleaseMode = true});
    scene.files.useWad(utf8ToWide(GUI_FRAME_ARCHIVE));
    scene.files.bBypassWad = false;
    scene.graphics->bHighDetail = true;
    GuiFrameServices services;
    TestGlobal global;
    global.rootContainer = new OqaBase();
    loadDataSetResources();
    GUIthemeStandard standard;
    GUIthemeMinimal minimal;
    ASSERT_EQ(minimal.font, GLOBAL->fontTiny);

    // Four columns of states, at x -270, -90, 90 and 270; twice the editor's
    // size. Rows: captions inside on the left, left of the box, above it.
    auto panel = std::make_unique<GUIitem>(&minimal, 0);
    const Vector twice(2.0f, 2.0f, 1.0f);
    const Vector panelAt(0.0f, 40.0f, 0.0f);
    panel->setTransform(nullptr, &panelAt, nullptr, &twice, nullptr);
    const wchar_t* const insideCaptions[] = {L"Speed", L"A caption far too long for its box", L"Pressed", L"Off"};
    std::vector<GUIitem*> columns[4];
    for (int column = 0; column < 4; ++column) {
        const float x = -135.0f + 90.0f * float(column);
        columns[column] = {
            guiFrameItem(panel.get(), &minimal, 8, x, 50, 70, 10, insideCaptions[column], -4),
            guiFrameItem(panel.get(), &minimal, 7, x + 15, 20, 40, 10, L"Left", 4),
            guiFrameItem(panel.get(), &minimal, 8, x, -15, 70, 10, L"Above", 8),
        };
    }
    GUIitem* hovered = columns[1][0];
    hovered->hint = L"The hint of the hovered item";
    for (GUIitem* item : columns[3]) item->bDisabled = true;

    // The standard theme's styles 2 to 11 in a strip, their number inside.
    std::vector<std::unique_ptr<GUIitem>> strip;
    for (int style = 2; style <= 11; ++style) {
        const float x = -315.0f + 70.0f * float(style - 2);
        strip.emplace_back(guiFrameItem(nullptr, &standard, style, x, -130, 56, 20, std::to_wstring(style).c_str(), 5));
    }

    // A quarter of a second: the hovered item's fade is full.
    PointerEventManager& manager = services.pointerEvents;
    for (int frame = 0; frame < 5; ++frame) {
        manager.hoverObject.set(hovered);
        panel->tick(0.05 * frame, 0.05);
    }
    for (auto& item : strip) item->tick(0.0, 0.05);
    ASSERT_EQ(hovered->currentColor, 0xFF008BCCu);
    ASSERT_EQ(columns[3][0]->currentColor, 0x80807A74u);

    // Each item drawn with the focus its column shows.
    scene.beginFrame(0xFF000000u);
    for (int column = 0; column < 4; ++column) {
        for (GUIitem* item : columns[column]) {
            manager.focusObject.set(column == 2 ? item : nullptr);
            item->render();
        }
    }
    manager.focusObject.set(nullptr);
    for (auto& item : strip) item->render();
    glFinish();

    std::vector<uint32_t> pixels(800 * 480);
    glReadPixels(0, 0, 800, 480, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    const std::string png = testOutputPath("gui-frame.png");
    EXPECT_TRUE(writePng(png, 800, 480, pixels)) << png;
    const GraphicsScene::Snapshot shot = scene.snapshot();
    auto count = [&](int left, int bottom, int right, int top, bool (*kind)(uint32_t)) {
        return countSnapshotPixels(shot, left, bottom, right, top, kind);
    };
    auto brightest = [&](int left, int bottom, int right, int top) {
        int most = 0;
        for (int y = bottom; y < top; ++y)
            for (int x = left; x < right; ++x) most = std::max(most, brightnessOf(shot.pixelAt(x, y)));
        return most;
    };

    // Rows of boxes: their centre's x offset from the column and y, their top.
    struct Row {
        const char* name;
        int dx, y, top;
    };
    const Row rows[] = {{"inside", 0, 140, 150}, {"left", 30, 80, 90}, {"above", 0, 10, 20}};
    // The frame of each state: its border on the box's top row, one texel
    // (two pixels) thick and two when pressed.
    const uint32_t border[4] = {rgba(111, 211, 255), rgba(111, 211, 255), rgba(198, 238, 255), rgba(115, 120, 128)};
    for (int column = 0; column < 4; ++column) {
        const int xc = -270 + 180 * column;
        for (const Row& row : rows) {
            SCOPED_TRACE(testing::Message() << "column " << column << ", caption " << row.name);
            const int x = xc + row.dx;
            EXPECT_TRUE(sameColour(shot.pixelAt(x, row.top - 1), border[column], 2));
            EXPECT_EQ(bool(sameColour(shot.pixelAt(x, row.top - 3), border[column], 2)), column == 2);
            EXPECT_TRUE(sameColour(shot.pixelAt(x, row.top), opaque::BLACK)) << "above the frame";
        }
        SCOPED_TRACE(testing::Message() << "column " << column);
        // Inside on the left: grey glyphs over the fill (orange when
        // hovered), nothing left of the box.
        EXPECT_GT(count(xc - 65, 132, xc - 20, 148, column == 1 ? isGuiOrange : isGuiGrey), 15);
        EXPECT_EQ(count(xc - 110, 128, xc - 70, 152, isGuiLit), 0);
        // Left of the box over the black, none of it in the box.
        EXPECT_GT(count(xc - 50, 70, xc - 10, 90, isGuiLit), 15);
        EXPECT_EQ(count(xc - 6, 72, xc + 66, 88, isGuiGrey), 0);
        // Above the box over the black, none of it in the box.
        EXPECT_GT(count(xc - 40, 22, xc + 40, 40, isGuiLit), 15);
        EXPECT_EQ(count(xc - 66, 2, xc + 66, 18, isGuiGrey), 0);
        // Outside the boxes the caption colour shows as it is: grey, or
        // half of it when disabled.
        const int most = brightest(xc - 50, 22, xc + 40, 40);
        if (column == 3) {
            EXPECT_LT(most, 70);
        } else {
            EXPECT_GT(most, 95);
            EXPECT_LE(most, 128);
        }
    }
    // The long hovered caption ends in dots inside the box's inner edge.
    EXPECT_GT(count(-90 + 40, 130, -90 + 68, 140, isGuiOrange), 3);
    EXPECT_EQ(count(-90 + 68, 128, -90 + 90, 152, isGuiOrange), 0);
    EXPECT_EQ(count(-400, -240, 400, 240, isGuiOrange), count(-160, 130, -20, 150, isGuiOrange));

    // The hovered item's hint, white, centred just above the bottom edge.
    EXPECT_GT(count(-110, -236, 110, -220, isGuiWhite), 30);
    EXPECT_EQ(count(-400, -240, -120, -200, isGuiLit), 0);

    // The standard strip: each number inside its box; the thick frame two
    // units beyond the box, the others one; the tabs open at the bottom.
    for (int style = 2; style <= 11; ++style) {
        SCOPED_TRACE(testing::Message() << "style " << style);
        const int x = -315 + 70 * (style - 2);
        EXPECT_GT(count(x - 10, -136, x + 10, -124, isGuiGrey), 3);
        EXPECT_EQ(sameColour(shot.pixelAt(x - 30, -130), opaque::BLACK), style != 3) << "left of the box";
        EXPECT_FALSE(sameColour(shot.pixelAt(x - 29, -130), opaque::BLACK)) << "the frame's left column";
        // The groove's outer line is dark; the tabs have none at the bottom.
        const bool bBottomBorder = blueOf(shot.pixelAt(x, -141)) > 200;
        EXPECT_EQ(bBottomBorder, style != 5 && style != 10 && style != 11) << "bottom border";
    }
}
