// One headless frame of the open-space background with the data set's
// default starfield, read back, saved as a PNG for review and checked for
// stars over the whole screen, with no gap between the tiles.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ResourceManager.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/Skin.h"
#include "engine/gfx/Texture.h"
#include "game/scenery/ContextBackground.h"
#include "menu/Starfield.h"
#include "platform/WideText.h"
#include "support/GraphicsScene.h"
#include "support/PngFile.h"

namespace {

const std::string APP_DIR = OQA_APP_DIR;

struct ResourceScope {
    ResourceManager resources;
    ResourceScope() { OQA->pResourceManager = &resources; }
    ~ResourceScope() { OQA->pResourceManager = nullptr; }
};

// Pixels of the logical box brighter than a dark grey.
int starPixels(const GraphicsScene::Snapshot& scene, int left, int bottom, int right, int top) {
    int lit = 0;
    for (int y = bottom; y < top; y++) {
        for (int x = left; x < right; x++) {
            const uint32_t c = scene.pixelAt(x, y);
            if (redOf(c) + greenOf(c) + blueOf(c) > 3 * 96) ++lit;
        }
    }
    return lit;
}

}  // namespace

TEST(ContextBackgroundFrame, DefaultStarfieldFillsTheScreen) {
    SKIP_WITHOUT_WINDOW();
    const std::string archive = APP_DIR + "/QV5demo.dat";
    ASSERT_TRUE(std::filesystem::exists(archive)) << archive;
    GraphicsScene scene;
    scene.files.useWad(utf8ToWide(archive));
    scene.files.bBypassWad = false;

    ResourceScope scope;
    auto stars = std::make_unique<Texture>(L"gfx/starfieldQV5.tga", 0);
    ASSERT_FALSE(stars->skins.empty());
    scope.resources.addResource(L"starfieldQV5", stars.get());
    scope.resources.addResource(L"starfieldQV5:0", stars->skins[0]);
    {
        ContextBackground background;
        background.local_setSceneryType(1);
        background.local_setScrollSpeed(false, 40.0f);
        for (int i = 0; i < 10; i++) background.tickContents(0.1 * i, 0.1);
        background.pCamera->tick(0, 0);

        // Green where no tile lands.
        scene.beginFrame(0xFF00FF00u);
        background.render();
        glFinish();
        std::vector<uint32_t> pixels(800 * 480);
        glReadPixels(0, 0, 800, 480, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        const std::string png = testOutputPath("game-background-starfield-frame.png");
        EXPECT_TRUE(writePng(png, 800, 480, pixels)) << png;

        // Stars in every quarter of the screen, most of it still dark.
        const GraphicsScene::Snapshot frame = scene.snapshot();
        const int quarters[4][4] = {{-400, 0, 0, 240}, {0, 0, 400, 240}, {-400, -240, 0, 0}, {0, -240, 400, 0}};
        int total = 0;
        for (const auto& q : quarters) {
            const int lit = starPixels(frame, q[0], q[1], q[2], q[3]);
            EXPECT_GT(lit, 20) << q[0] << " " << q[1];
            total += lit;
        }
        EXPECT_LT(total, 800 * 480 / 10);
        // The clear green within 8 per channel; a plain test, as a failed
        // sameColour would format a message for every star pixel.
        auto isClearGreen = [](uint32_t c) { return redOf(c) <= 8 && greenOf(c) >= 247 && blueOf(c) <= 8; };
        int uncovered = 0;
        for (int y = -240; y < 240; y++)
            for (int x = -400; x < 400; x++)
                if (isClearGreen(frame.pixelAt(x, y))) ++uncovered;
        EXPECT_EQ(uncovered, 0);
    }
}
