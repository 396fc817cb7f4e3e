// Two frames drawn headless from the generated data set, read back, saved as
// PNGs for review and checked where each effect stands: debris, crystal
// splinters, feathers, snowflakes, an egg splash and storm sparks; then
// flashes, the water caustics and flaming debris.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ResourceManager.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/MathConstants.h"
#include "engine/gfx/Texture.h"
#include "fx/ContextBlender.h"
#include "game/effects/CrystalDebrisEmitter.h"
#include "game/effects/DebrisEmitter.h"
#include "game/effects/EggBreak.h"
#include "game/effects/FadingFlash.h"
#include "game/effects/FeatherParticle.h"
#include "game/effects/FlamingDebrisEmitter.h"
#include "game/effects/StormSpark.h"
#include "game/effects/WaterCaustics.h"
#include "platform/ProgramRandom.h"
#include "platform/WideText.h"
#include "support/GraphicsScene.h"
#include "support/PngFile.h"

namespace {

const std::string DEBRIS_APP_DIR = OQA_APP_DIR;
constexpr uint32_t DEBRIS_FRAME_BACKGROUND = 0xFF402010u;

struct DebrisFrameResources {
    ResourceManager resources;
    std::vector<std::unique_ptr<Texture>> textures;
    DebrisFrameResources() {
        OQA->pResourceManager = &resources;
        for (const wchar_t* name :
             {L"debrisNut", L"debrisScrew", L"debrisPanel", L"debrisGlass", L"debrisGlass2", L"debrisEggshell",
              L"debrisCrystal", L"feather", L"featherSnowflake", L"eggBreak", L"spark", L"flareBig",
              L"waterCaustics", L"smoke", L"explosion"}) {
            // The smoke puffs' picture has a file name of its own.
            const std::wstring file = std::wstring(name) == L"smoke" ? L"explosion5a" : name;
            textures.emplace_back(new Texture(L"gfx/" + file + L".tga", 0));
            Texture* texture = textures.back().get();
            resources.addResource(name, texture);
            for (size_t i = 0; i < texture->skins.size(); ++i)
                resources.addResource(std::wstring(name) + L":" + std::to_wstring(i), texture->skins[i]);
        }
    }
    ~DebrisFrameResources() {
        textures.clear();
        OQA->pResourceManager = nullptr;
    }
};

int litPixelsIn(const GraphicsScene::Snapshot& shot, int left, int bottom, int right, int top) {
    int lit = 0;
    for (int y = bottom; y < top; y += 2)
        for (int x = left; x < right; x += 2)
            if (!sameColour(shot.pixelAt(x, y), DEBRIS_FRAME_BACKGROUND, 40)) ++lit;
    return lit;
}

// Ticks the effects for that many 1/60 s frames, draws and saves the frame.
GraphicsScene::Snapshot drawEffects(GraphicsScene& scene, ContextBlender& view, int frames, const char* png) {
    for (int i = 0; i < frames; ++i) view.tickContents(i / 60.0, 1.0 / 60);
    view.pCamera->tick(0, 0);
    scene.beginFrame(DEBRIS_FRAME_BACKGROUND);
    view.render();
    glFinish();
    GraphicsScene::Snapshot shot = scene.snapshot();
    std::vector<uint32_t> pixels(800 * 480);
    glReadPixels(0, 0, 800, 480, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    const std::string path = testOutputPath(png);
    EXPECT_TRUE(writePng(path, 800, 480, pixels)) << path;
    return shot;
}

}  // namespace

TEST(DebrisEffectsFrame, DebrisFeathersSplashAndSparks) {
    SKIP_WITHOUT_WINDOW();
    const std::string archive = DEBRIS_APP_DIR + "/QV5demo.dat";
    ASSERT_TRUE(std::filesystem::exists(archive)) << archive;
    GraphicsScene scene;
    scene.files.useWad(utf8ToWide(archive));
    scene.files.bBypassWad = false;
    DebrisFrameResources pictures;
    {
        seedProgramRandom(46);
        ContextBlender view;
        view.clearColor = DEBRIS_FRAME_BACKGROUND;
        // Left to right: mixed debris, crystal splinters, feathers and snowflakes, a splash, sparks.
        view.appendChild(new DebrisEmitter(9, 16, false, Vector(-300, 0, 0), 0, HALF_PI, TWO_PI, 40, 80, 1.5f, 2.5f,
                                           1.0, 0.0));
        view.appendChild(new CrystalDebrisEmitter(10, false, 0xffffc080u, Vector(-150, 0, 0), 0, HALF_PI, TWO_PI,
                                                  30, 70, 1.0f, 1.5f, 1.0, 0.0));
        for (int type : {0, 1, 2, 6, 8}) view.appendChild(new FeatherParticle(type, Vector(0, 60, 0), 0, type, 40));
        view.appendChild(new EggBreak(Vector(150, 0, 0), 0));
        for (int i = 0; i < 3; ++i)
            view.appendChild(new StormSpark(pictures.resources.find(L"spark:0", true) ? static_cast<Skin*>(
                                                pictures.resources.find(L"spark:0", true))
                                                                                     : nullptr,
                                            0xffffcda1u, 260.0f + 40.0f * i, -150.0f, 0.0f, 300.0f, HALF_PI, 1.0));
        const GraphicsScene::Snapshot shot = drawEffects(scene, view, 15, "effects-debris-frame.png");
        EXPECT_GT(litPixelsIn(shot, -390, -120, -210, 120), 30) << "debris";
        EXPECT_GT(litPixelsIn(shot, -220, -100, -80, 100), 20) << "crystal splinters";
        EXPECT_GT(litPixelsIn(shot, -80, -40, 80, 160), 30) << "feathers";
        EXPECT_GT(litPixelsIn(shot, 120, -30, 180, 30), 20) << "egg splash";
        EXPECT_GT(litPixelsIn(shot, 240, -160, 360, 200), 20) << "sparks";
        EXPECT_TRUE(sameColour(shot.pixelAt(-395, 235), DEBRIS_FRAME_BACKGROUND, 4)) << "top-left corner";
    }
}

TEST(DebrisEffectsFrame, FlashesCausticsAndFlamingDebris) {
    SKIP_WITHOUT_WINDOW();
    const std::string archive = DEBRIS_APP_DIR + "/QV5demo.dat";
    ASSERT_TRUE(std::filesystem::exists(archive)) << archive;
    GraphicsScene scene;
    scene.files.useWad(utf8ToWide(archive));
    scene.files.bBypassWad = false;
    DebrisFrameResources pictures;
    {
        seedProgramRandom(47);
        ContextBlender view;
        view.clearColor = DEBRIS_FRAME_BACKGROUND;
        // The caustics under everything, a flash on the left, flaming debris on the right.
        view.appendChild(new WaterCaustics());
        view.appendChild(new FadingFlash(static_cast<Skin*>(pictures.resources.find(L"flareBig:0", true)),
                                         0xff00ff80u, -250, 0, 0, 2.0f, 1.0));
        view.appendChild(new FlamingDebrisEmitter(pictures.textures[2].get(), 6, 0x80000080u, 0, 0xff0000ffu,
                                                  Vector(200, -50, 0), 0, HALF_PI, THREE_HALF_PI, 150, 250, 1.0f,
                                                  2.0f, 1.0, 0.125, 0xff000080u, 0x8000ffffu, 0x80000040u));
        const GraphicsScene::Snapshot shot = drawEffects(scene, view, 12, "effects-flash-overlay-frame.png");
        EXPECT_GT(litPixelsIn(shot, -320, -70, -180, 70), 200) << "flash";
        // The caustics lighten the whole screen a little: corners are no longer the background.
        int changed = 0;
        for (int x = -390; x < 390; x += 30)
            if (!sameColour(shot.pixelAt(x, 230), DEBRIS_FRAME_BACKGROUND, 2)) ++changed;
        EXPECT_GT(changed, 5) << "caustics over the top edge";
    }
}
