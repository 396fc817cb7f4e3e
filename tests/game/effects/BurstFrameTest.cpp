// One frame of the burst emitters drawn headless with the generated data
// set's pictures: bubbles, smoke, flames, a vent and sparks side by side,
// read back, saved as a PNG for review and checked where each stands.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/ResourceManifest.h"
#include "engine/core/ResourceManager.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/MathConstants.h"
#include "engine/gfx/OqaGraphics.h"
#include "engine/gfx/Skin.h"
#include "engine/gfx/Texture.h"
#include "fx/ContextBlender.h"
#include "game/effects/AirBubbleEmitter.h"
#include "game/effects/FlameBurstEmitter.h"
#include "game/effects/SmokeEmitter.h"
#include "game/effects/SpriteBurstEmitter.h"
#include "game/effects/VentEmitter.h"
#include "platform/ProgramRandom.h"
#include "platform/WideText.h"
#include "support/GraphicsScene.h"
#include "support/PngFile.h"

namespace {

constexpr uint32_t BURST_FRAME_BACKGROUND = 0xFF402010u;  // dark blue

int burstLitPixels(const GraphicsScene& scene, int left, int bottom, int right, int top) {
    int lit = 0;
    for (int y = bottom; y < top; y += 2)
        for (int x = left; x < right; x += 2)
            if (!sameColour(scene.pixelAt(x, y), BURST_FRAME_BACKGROUND, 40)) ++lit;
    return lit;
}

}  // namespace

TEST(BurstFrame, BubblesSmokeFlamesVentAndSparksFromTheDataSet) {
    SKIP_WITHOUT_WINDOW();
    const std::string archive = std::string(OQA_APP_DIR) + "/QV5demo.dat";
    ASSERT_TRUE(std::filesystem::exists(archive)) << archive;
    GraphicsScene scene;
    scene.files.useWad(utf8ToWide(archive));
    scene.files.bBypassWad = false;

    // The pictures under their names, anchored as the loader anchors them.
    ResourceManager resources;
    OQA->pResourceManager = &resources;
    std::vector<std::unique_ptr<Texture>> textures;
    for (const ResourceManifest::Picture& row : ResourceManifest::pictures()) {
        const std::wstring name = row.name;
        if (name != L"airBubble" && name != L"smoke" && name != L"explosion" && name != L"particleVent" &&
            name != L"sparkB")
            continue;
        textures.emplace_back(new Texture(ResourceManifest::getFile(row), row.flags));
        Texture* texture = textures.back().get();
        resources.addResource(row.name, texture);
        for (const ResourceManifest::Anchor& anchor : row.anchors)
            for (size_t i = 0; i < texture->skins.size(); ++i)
                if (anchor.skin < 0 || size_t(anchor.skin) == i) texture->skins[i]->setOriginAlignment(anchor.anchor);
        for (size_t i = 0; i < texture->skins.size(); ++i)
            resources.addResource(name + L":" + std::to_wstring(i), texture->skins[i]);
    }
    ASSERT_EQ(textures.size(), 5u);

    {
        seedProgramRandom(4600);
        ContextBlender blender;
        blender.clearColor = BURST_FRAME_BACKGROUND;
        Skin* spark = static_cast<Skin*>(resources.find(L"sparkB:0", true));
        // Left to right: bubbles, smoke and fire, a flamethrower's flames, a vent, sparks.
        blender.appendChild(new AirBubbleEmitter(40, 0xffffffffu, Vector(-320, -60), 0, 10, 100, 0, TWO_PI, 1.0, 2.0, 4, 20));
        blender.appendChild(new SmokeEmitter(10, 0x80000080u, 0xff0000ffu, 0x8000ffffu, nullptr, Vector(-160, 0), 0, 10,
                                             60, 0, TWO_PI, 0.75, 1.5, 1, 2, nullptr, nullptr));
        for (int i = 0; i < 6; ++i)
            blender.appendChild(new FlameBurstEmitter(1, Vector(-50, 0), 0, 120, 140, 0, PI / 32, 1.0, 1.5, 0.75f, 1.25f));
        blender.appendChild(new VentEmitter(20, 0xff0000ffu, Vector(170, -40), 0, 50, 100, PI / 2, PI, 1.0));
        blender.appendChild(new SpriteBurstEmitter(spark, 20, Vector(320, 0), 0, 0, TWO_PI, 100, 300, 0.5f, 1, 2));

        for (int i = 0; i < 4; ++i) blender.tickContents(0.05 * (i + 1), 0.05);
        blender.pCamera->tick(0, 0);

        scene.beginFrame(BURST_FRAME_BACKGROUND);
        blender.render();
        glFinish();

        std::vector<uint32_t> pixels(800 * 480);
        glReadPixels(0, 0, 800, 480, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        const std::string png = testOutputPath("burst-emitters-frame.png");
        EXPECT_TRUE(writePng(png, 800, 480, pixels)) << png;

        EXPECT_GT(burstLitPixels(scene, -390, -60, -250, 120), 40) << "bubbles";
        EXPECT_GT(burstLitPixels(scene, -230, -70, -90, 70), 200) << "smoke";
        EXPECT_GT(burstLitPixels(scene, -40, -30, 120, 30), 60) << "flames";
        EXPECT_GT(burstLitPixels(scene, 100, -40, 240, 80), 60) << "vent";
        EXPECT_GT(burstLitPixels(scene, 240, -120, 400, 120), 20) << "sparks";
        // Nothing reaches the corners.
        EXPECT_TRUE(sameColour(scene.pixelAt(-395, -235), BURST_FRAME_BACKGROUND, 4)) << "bottom-left corner";
        EXPECT_TRUE(sameColour(scene.pixelAt(395, 235), BURST_FRAME_BACKGROUND, 4)) << "top-right corner";
    }
    OQA->pResourceManager = nullptr;
}
