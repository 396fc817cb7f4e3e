// One frame drawn headless from the generated data set: an explosion, smoke,
// sparks and a nine-part GUI frame in a blended context, read back, saved as
// a PNG for review, and checked where each of them stands.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ResourceManager.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/OqaGraphics.h"
#include "engine/gfx/Renderable.h"
#include "engine/gfx/Texture.h"
#include "fx/ContextBlender.h"
#include "fx/ExplosionEffect.h"
#include "fx/FrameSkin.h"
#include "fx/SmokeEffect.h"
#include "fx/SparkEffect.h"
#include "platform/ProgramRandom.h"
#include "platform/WideText.h"
#include "support/GraphicsScene.h"
#include "support/PngFile.h"

namespace {

const std::string APP_DIR = OQA_APP_DIR;
constexpr uint32_t BACKGROUND = 0xFF402010u;  // dark blue

// The engine's resource manager for the test's lifetime.
struct ResourceScope {
    ResourceManager resources;
    ResourceScope() { OQA->pResourceManager = &resources; }
    ~ResourceScope() { OQA->pResourceManager = nullptr; }
};

// Pixels in the logical box whose colour is far from the background.
int litPixels(const GraphicsScene& scene, int left, int bottom, int right, int top) {
    int lit = 0;
    for (int y = bottom; y < top; y += 2) {
        for (int x = left; x < right; x += 2) {
            if (!sameColour(scene.pixelAt(x, y), BACKGROUND, 40)) ++lit;
        }
    }
    return lit;
}

}  // namespace

TEST(EffectsFrame, ExplosionSmokeSparksAndFrameFromTheDataSet) {
    SKIP_WITHOUT_WINDOW();
    const std::string archive = APP_DIR + "/QV5demo.dat";
    ASSERT_TRUE(std::filesystem::exists(archive)) << archive;
    GraphicsScene scene;
    scene.files.useWad(utf8ToWide(archive));
    scene.files.bBypassWad = false;

    // The pictures the effects look up, under the names they use.
    ResourceScope scope;
    ResourceManager& resources = scope.resources;
    std::vector<std::unique_ptr<Texture>> textures;
    auto load = [&](const wchar_t* name, const wchar_t* file) {
        textures.emplace_back(new Texture(file, 0));
        resources.addResource(name, textures.back().get());
        return textures.back().get();
    };
    load(L"explosion", L"gfx/explosion.tga");
    load(L"smoke", L"gfx/explosion5a.tga");
    Texture* spark = load(L"spark", L"gfx/spark.tga");
    Texture* flareBig = load(L"flareBig", L"gfx/flareBig.tga");
    Texture* panel = load(L"gui-game-panel", L"gfx/gui/game/panel.tga");
    ASSERT_EQ(spark->skins.size(), 2u);
    ASSERT_EQ(panel->skins.size(), 3u);
    resources.addResource(L"spark:0", spark->skins[0]);
    resources.addResource(L"spark:1", spark->skins[1]);
    resources.addResource(L"flareBig:0", flareBig->skins[0]);

    {
        // Left to right: explosion, smoke, sparks, a 220 x 140 panel.
        seedProgramRandom(2100);
        ContextBlender blender;
        blender.clearColor = BACKGROUND;
        blender.appendChild(new ExplosionEffect(12, 0xFFFFFFFFu, -290, 0, 0, 20, 70, 0, 7.0f, 0.8, 1.2, 0.8f, 1.4f));
        blender.appendChild(new SmokeEffect(10, 0xC0FFFFFFu, -90, 0, 0, 10, 60, 1.5707964f, 3.0f, 0.6, 0.9, 0.8f, 1.3f));
        blender.appendChild(new SparkEffect(24, 0, 100, 0, 0, 60, 110, 0, 7.0f, 1.5, 1.0f));
        Renderable* box = new Renderable();
        FrameSkin* frame = new FrameSkin(dynamic_cast<Quad*>(panel->skins[1]));
        frame->setInsets(16, 16, 16, 16);
        frame->resize(220, 140);
        box->bOwnsSkin = true;
        const Vector boxAt(290, 0, 0);
        box->setTransform(frame, &boxAt, nullptr, nullptr, nullptr);
        blender.appendChild(box);

        // A fifth of a second into the effects.
        for (int i = 0; i < 4; ++i) blender.tickContents(0, 0.05);
        blender.pCamera->tick(0, 0);

        scene.beginFrame(BACKGROUND);
        blender.render();
        glFinish();

        std::vector<uint32_t> pixels(800 * 480);
        glReadPixels(0, 0, 800, 480, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        const std::string png = testOutputPath("fx-effects-frame.png");
        EXPECT_TRUE(writePng(png, 800, 480, pixels)) << png;

        // Each effect lit its own area; the corners stay background.
        EXPECT_GT(litPixels(scene, -360, -70, -220, 70), 200) << "explosion";
        EXPECT_GT(litPixels(scene, -160, -20, -20, 90), 100) << "smoke";
        EXPECT_GT(litPixels(scene, 0, -100, 200, 100), 40) << "sparks";
        // The panel's light outline runs round its edges (x 180 to 400, y -70 to 70);
        // its dark middle stretches between them.
        EXPECT_GT(litPixels(scene, 176, -30, 190, 30), 10) << "frame's left border";
        EXPECT_GT(litPixels(scene, 250, 60, 330, 74), 10) << "frame's top border";
        EXPECT_GT(litPixels(scene, 250, -74, 330, -60), 10) << "frame's bottom border";
        EXPECT_EQ(litPixels(scene, 200, -50, 380, 50), 0) << "frame's middle";
        EXPECT_TRUE(sameColour(scene.pixelAt(-395, 235), BACKGROUND, 4)) << "top-left corner";
        EXPECT_TRUE(sameColour(scene.pixelAt(395, -235), BACKGROUND, 4)) << "bottom-right corner";
    }
}
