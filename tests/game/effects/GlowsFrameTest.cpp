// One frame of glows and exhaust drawn headless from the generated data set:
// an artifact between its coronas, an energy pull, a sun glow, a galaxy
// glint, an engine flame and an exhaust stream; read back, saved as a PNG for
// review, and checked where each of them stands.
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
#include "game/effects/ArtifactReveal.h"
#include "game/effects/EnergyPull.h"
#include "game/effects/ExhaustEmitter.h"
#include "game/effects/ExhaustFlame.h"
#include "game/effects/GalaxyGlint.h"
#include "game/effects/SunGlow.h"
#include "platform/ProgramRandom.h"
#include "platform/WideText.h"
#include "support/GraphicsScene.h"
#include "support/PngFile.h"

namespace {

constexpr uint32_t GLOWS_BACKGROUND = 0xFF301808u;

struct GlowPictures {
    ResourceManager resources;
    std::vector<std::unique_ptr<Texture>> textures;
    GlowPictures() { OQA->pResourceManager = &resources; }
    ~GlowPictures() {
        textures.clear();
        OQA->pResourceManager = nullptr;
    }
    void load(const std::wstring& name, int flags = 0) {
        textures.emplace_back(new Texture(L"gfx/" + name + L".tga", flags));
        Texture* t = textures.back().get();
        resources.addResource(name, t);
        for (size_t i = 0; i < t->skins.size(); ++i) resources.addResource(name + L":" + std::to_wstring(i), t->skins[i]);
    }
};

int glowsLit(const GraphicsScene& scene, int left, int bottom, int right, int top) {
    int lit = 0;
    for (int y = bottom; y < top; y += 2)
        for (int x = left; x < right; x += 2)
            if (!sameColour(scene.pixelAt(x, y), GLOWS_BACKGROUND, 40)) ++lit;
    return lit;
}

}  // namespace

TEST(GlowsFrame, ArtifactPullSunGlintFlameAndExhaustFromTheDataSet) {
    SKIP_WITHOUT_WINDOW();
    const std::string archive = std::string(OQA_APP_DIR) + "/QV5demo.dat";
    ASSERT_TRUE(std::filesystem::exists(archive)) << archive;
    GraphicsScene scene;
    scene.files.useWad(utf8ToWide(archive));
    scene.files.bBypassWad = false;
    GlowPictures pictures;
    for (const wchar_t* name : {L"artifacts", L"energyPull5", L"flareBig", L"sun", L"glint", L"exhaustSpaceship",
                                L"particleExhaust", L"airBubble"})
        pictures.load(name);
    pictures.load(L"godcorona1", 6);
    pictures.load(L"godcorona2", 6);

    seedProgramRandom(4610);
    ContextBlender blender;
    blender.clearColor = GLOWS_BACKGROUND;
    auto* reveal = new ArtifactReveal(1);
    auto* pull = new EnergyPull(0xc00000ffu, 0xc000ffffu, -250.0f, 110.0f, 0.0f, 6.0, 2.0f, 1.0, -1.0);
    auto* sun = new SunGlow(0xffffffffu, L"godcorona2:0", 0x800080ffu, 250.0f, 110.0f, 0.0f, 1.5f, 2.0f);
    for (OqaBase* e : std::initializer_list<OqaBase*>{reveal, pull, sun}) blender.appendChild(e);
    ExhaustFlame flame;
    flame.setColours(0xff000080u, 0xff0040ffu);
    flame.setExhaust(64.0f, 1.0f);
    flame.position = Vector(-250.0f, -150.0f, 0.0f);
    flame.rotation.z = HALF_PI;  // the ship faces up: the flame points down
    flame.updateVisuals();
    ExhaustEmitter stream(20);
    stream.position = Vector(250.0f, -120.0f, 0.0f);
    stream.angle = -HALF_PI;
    stream.width = 16.0f;
    stream.speed = 256.0f;
    stream.colour = 0xff0040ffu;

    // Three seconds: the artifact has grown, the pull is bright, the glint half way.
    const double dt = 1.0 / 60;
    for (int i = 0; i < 180; ++i) {
        const double time = i * dt;
        blender.tickContents(time, dt);
        flame.tick(time, dt);
        stream.tick(time, dt);
        // A glint half a second old at the frame.
        if (i == 150) blender.appendChild(new GalaxyGlint(0.0f, 150.0f, 0.0f));
    }
    blender.pCamera->tick(0, 0);
    scene.beginFrame(GLOWS_BACKGROUND);
    blender.render();
    flame.render();
    stream.render();
    glFinish();

    std::vector<uint32_t> pixels(800 * 480);
    glReadPixels(0, 0, 800, 480, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    const std::string png = testOutputPath("game-glows-frame.png");
    EXPECT_TRUE(writePng(png, 800, 480, pixels)) << png;

    EXPECT_GT(glowsLit(scene, -60, -180, 60, -60), 300) << "artifact and coronas";
    EXPECT_GT(glowsLit(scene, -320, 40, -180, 180), 100) << "energy pull";
    EXPECT_GT(glowsLit(scene, 180, 40, 320, 180), 300) << "sun glow";
    EXPECT_GT(glowsLit(scene, -30, 120, 30, 180), 10) << "glint";
    EXPECT_GT(glowsLit(scene, -270, -230, -230, -150), 20) << "engine flame";
    EXPECT_GT(glowsLit(scene, 230, -240, 270, -110), 20) << "exhaust stream";
    EXPECT_TRUE(sameColour(scene.pixelAt(-395, 235), GLOWS_BACKGROUND, 4)) << "top-left corner";
    EXPECT_TRUE(sameColour(scene.pixelAt(395, -235), GLOWS_BACKGROUND, 4)) << "bottom-right corner";
}
