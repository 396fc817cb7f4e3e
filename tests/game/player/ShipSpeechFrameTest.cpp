// One frame drawn headless from the generated data set: a painted ship
// saying a line. Read back, saved as a PNG for review, and checked: the
// layers carry the player's colours and the text sits inside the bubble,
// which extends up and to the right of the ship.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/SpaceshipCustomizationData.h"
#include "engine/core/ResourceManager.h"
#include "engine/gfx/FontQuad.h"
#include "engine/gfx/MathConstants.h"
#include "engine/gfx/Texture.h"
#include "fx/FrameSkin.h"
#include "game/player/SpaceshipModel.h"
#include "game/player/SpeechBubble.h"
#include "platform/ProgramRandom.h"
#include "platform/WideText.h"
#include "support/GlyphFont.h"
#include "support/GraphicsScene.h"
#include "support/PngFile.h"
#include "support/ShipRig.h"

namespace {

const std::string APP_DIR = OQA_APP_DIR;
constexpr uint32_t BACKGROUND = 0xFF201008u;  // dark navy

struct Box {
    int left, bottom, right, top;
};

// The data set's pictures and small font, registered under their names.
struct DataSetPictures {
    ResourceManager resources;
    std::vector<std::unique_ptr<Texture>> textures;
    std::unique_ptr<FontQuad> font;

    explicit DataSetPictures(FileManager& files) {
        OQA->pResourceManager = &resources;
        const wchar_t* const ship[] = {
            L"spaceshipClassicPlain",          L"spaceshipClassicCockpit",
            L"spaceshipClassicSpecular",       L"spaceshipClassicPaintjobFuselageA",
            L"spaceshipClassicPaintjobPodsA",  L"spaceshipClassicPaintjobPodsB",
            L"spaceshipClassicPaintjobWingA",  L"spaceshipClassicPaintjobWingB",
        };
        for (const wchar_t* name : ship) load(name, std::wstring(L"gfx/") + name + L".tga");
        load(L"exhaustSpaceship", L"gfx/exhaustSpaceship.tga", true);
        load(L"particleExhaust", L"gfx/particleExhaust.tga", true);
        load(L"gui-game-speechBubble", L"gfx/gui/game/speechbubble.tga");

        // The small font as the loader builds it.
        for (int n = 1;; ++n) {
            const std::wstring page = L"gfx/font/1252/font-small-" + std::to_wstring(n) + L".tga";
            if (!files.exists(page)) break;
            load(L"fontSmallTex" + std::to_wstring(n), page, false, 14);
        }
        font = std::make_unique<FontQuad>();
        font->spaceWidth = 3;
        font->charSpacing = 1;
        font->fontUppercaseLineRaw = 2;
        font->fontLowercaseLineRaw = 4;
        font->addSourceTextures(L"fontSmallTex");
        font->setupCompositeChars();
        font->finishLoading();
    }
    ~DataSetPictures() {
        font.reset();
        textures.clear();
        OQA->pResourceManager = nullptr;
    }

    void load(const std::wstring& name, const std::wstring& file, bool bFrames = false, int flags = 0) {
        textures.emplace_back(new Texture(file, flags));
        Texture* t = textures.back().get();
        resources.addResource(name, t);
        if (bFrames)
            for (size_t i = 0; i < t->skins.size(); ++i) resources.addResource(name + L":" + std::to_wstring(i), t->skins[i]);
    }
};

// Pixels of the frame far from the background inside the logical box.
int litPixels(const GraphicsScene& scene, const Box& b) {
    int lit = 0;
    for (int y = b.bottom; y < b.top; ++y)
        for (int x = b.left; x < b.right; ++x) lit += sameColour(scene.pixelAt(x, y), BACKGROUND, 24) ? 0 : 1;
    return lit;
}

std::vector<uint32_t> readFrame() {
    std::vector<uint32_t> pixels(800 * 480);
    glFinish();
    glReadPixels(0, 0, 800, 480, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

}  // namespace

TEST(ShipSpeechFrame, PaintedShipSaysALineInsideItsBubble) {
    SKIP_WITHOUT_WINDOW();
    const std::string archive = APP_DIR + "/QV5demo.dat";
    ASSERT_TRUE(std::filesystem::exists(archive)) << archive;
    ScopedFontLanguage western(L"1252");
    GraphicsScene scene;
    scene.files.useWad(utf8ToWide(archive));
    scene.files.useWad(utf8ToWide(archive + ".1252"));
    scene.files.bBypassWad = false;
    scene.graphics->bHighDetail = true;
    DataSetPictures pictures(scene.files);
    TestGlobal global;
    global.fontSmall = pictures.font.get();
    global.config.detailLevel = 1;

    // The player's paint: a blue-grey hull, red fuselage, green pods, yellow wing, full paint.
    SpaceshipCustomizationData& paint = global.profiles.profiles[global.profiles.currentProfile].paintJob;
    paint.setDefaults();
    paint.bodyColor = 0xff7088b0u;
    paint.fuselagePaintjob = 1;
    paint.fuselageColor = 0xffe02020u;
    paint.podsPaintjob = 2;
    paint.podsColor = 0xff20e020u;
    paint.wingPaintjob = 1;
    paint.wingColor = 0xffe0d020u;
    paint.paintOpacity = 4;
    SpaceshipCustomizationData look;
    SpaceshipCustomizationData::effectiveFromProfile(&look);

    seedProgramRandom(30);
    {
        const Vector shipAt(-150, -100, 0);
        const Vector facingUp(0, 0, PI / 2);
        SpaceshipModel model;
        model.setTransform(nullptr, &shipAt, &facingUp, nullptr, nullptr);
        model.applyCustomization(look);
        model.setRoll(0, 0.0f);
        model.setExhaust(1.0f);
        for (int i = 0; i < 10; ++i) model.tick(0.05 * i, 0.05);

        SpeechBubble bubble(0, false);
        bubble.bDeleteWhenDone = false;
        bubble.setText(L"Shields up, here we go! Follow me, pilots.", 0, 0);
        const Vector bubbleAt = shipAt + Vector(10, 10, 0);
        bubble.setTransform(nullptr, &bubbleAt, nullptr, nullptr, nullptr);
        const float w = bubble.getFrameSkin()->size.width;
        const float h = bubble.getFrameSkin()->size.height;
        const Box bubbleBox{-140, -90, -140 + int(w), -90 + int(h)};

        scene.beginFrame(BACKGROUND);
        model.render();
        bubble.render();
        const std::vector<uint32_t> withText = readFrame();
        EXPECT_TRUE(writePng(testOutputPath("game-ship-speech-frame.png"), 800, 480, withText));

        // The ship: its hull around the centre, a body of lit pixels.
        EXPECT_GT(litPixels(scene, Box{-170, -125, -130, -100}), 300) << "ship";
        // The bubble: up and right of the ship, nothing of it to the left or below.
        EXPECT_GT(litPixels(scene, bubbleBox), int(w * h * 0.6f)) << "bubble";
        EXPECT_EQ(litPixels(scene, Box{-400, -90, -200, 200}), 0) << "left of the ship";
        EXPECT_EQ(litPixels(scene, Box{-120, -240, 400, -140}), 0) << "below the bubble";

        // Painted layers: red, green and yellow pixels on the ship.
        int red = 0, green = 0, yellow = 0;
        for (int y = -135; y < -65; ++y) {
            for (int x = -185; x < -115; ++x) {
                const uint32_t c = scene.pixelAt(x, y);
                const int r = redOf(c), g = greenOf(c), b = blueOf(c);
                red += r > 120 && g < r / 2 && b < r / 2;
                green += g > 120 && r < g / 2 && b < g / 2;
                yellow += r > 120 && g > 100 && b < r / 3;
            }
        }
        EXPECT_GT(red, 20) << "fuselage paint";
        EXPECT_GT(green, 10) << "pods paint";
        EXPECT_GT(yellow, 10) << "wing paint";

        // The text: the pixels that change when the text is drawn invisibly.
        bubble.textColour = 0x00f0a800u;
        scene.beginFrame(BACKGROUND);
        model.render();
        bubble.render();
        const std::vector<uint32_t> withoutText = readFrame();
        Box text{400, 240, -400, -240};
        int changed = 0;
        for (int wy = 0; wy < 480; ++wy) {
            for (int wx = 0; wx < 800; ++wx) {
                const size_t i = size_t(wy) * 800 + size_t(wx);
                if (sameColour(withText[i] | 0xFF000000u, withoutText[i] | 0xFF000000u, 8)) continue;
                ++changed;
                const int x = wx - 400, y = wy - 240;
                text = Box{std::min(text.left, x), std::min(text.bottom, y), std::max(text.right, x + 1),
                           std::max(text.top, y + 1)};
            }
        }
        ASSERT_GT(changed, 100) << "text drawn";
        EXPECT_GE(text.left, bubbleBox.left + 8);
        EXPECT_LE(text.right, bubbleBox.right - 8);
        EXPECT_GE(text.bottom, bubbleBox.bottom + 4);
        EXPECT_LE(text.top, bubbleBox.top - 4);
        // Centred across the bubble.
        EXPECT_NEAR((text.left + text.right) / 2.0, (bubbleBox.left + bubbleBox.right) / 2.0, 4.0);
    }
    global.fontSmall = nullptr;
}
