/*
 * A test fixture that draws effects with pictures from the data archive and judges them by
 * counting pixels. SetUp makes the window and then the resource list, loadPicture fills that list,
 * and drawFrame clears to the background, runs the test's drawing and returns a snapshot that is
 * also written as a PNG. The counting functions work on such snapshots.
 */
#include "support/EffectFrameTest.h"

#include <GL/gl.h>

#include <filesystem>

#include "engine/core/Oqa.h"
#include "engine/core/ResourceManager.h"
#include "engine/gfx/Skin.h"
#include "engine/gfx/Texture.h"
#include "platform/WideText.h"
#include "support/PngFile.h"

EffectFrameTest::~EffectFrameTest() = default;

void EffectFrameTest::SetUp() {
    SKIP_WITHOUT_WINDOW();
    const std::string archive = std::string(OQA_APP_DIR) + "/QV5demo.dat";
    ASSERT_TRUE(std::filesystem::exists(archive)) << archive;
    scene = std::make_unique<GraphicsScene>();
    scene->files.useWad(utf8ToWide(archive));
    scene->files.bBypassWad = false;
    resources = std::make_unique<ResourceManager>();
    OQA->pResourceManager = resources.get();
}

void EffectFrameTest::TearDown() {
    // The textures go before the window, the resource list before the engine.
    textures.clear();
    // When the archive check in SetUp fails, it returns before the resource list is made, and
    // there is nothing to take out of the engine.
    if (resources) OQA->pResourceManager = nullptr;
    resources.reset();
    scene.reset();
}

Texture* EffectFrameTest::loadPicture(const std::wstring& name, const std::wstring& file, int flags) {
    // The textures list owns the picture; the resource list is given plain pointers to it and its
    // skins.
    textures.emplace_back(new Texture(file, flags));
    Texture* texture = textures.back().get();
    resources->addResource(name, texture);
    // Each skin also gets a name of its own, the picture's with its index: a picture "spark" with
    // two skins adds "spark:0" and "spark:1".
    for (size_t i = 0; i < texture->skins.size(); ++i)
        resources->addResource(name + L":" + std::to_wstring(i), texture->skins[i]);
    return texture;
}

Texture* EffectFrameTest::loadPicture(const std::wstring& name, int flags) {
    return loadPicture(name, L"gfx/" + name + L".tga", flags);
}

Skin* EffectFrameTest::skin(const std::wstring& name) const {
    return static_cast<Skin*>(resources->find(name, true));
}

GraphicsScene::Snapshot EffectFrameTest::drawFrame(const std::function<void()>& draw, const std::string& png) {
    scene->beginFrame(background);
    draw();
    glFinish();
    GraphicsScene::Snapshot shot = scene->snapshot();
    const std::string path = testOutputPath(png);
    EXPECT_TRUE(writePng(path, shot.width, shot.height, shot.pixels)) << path;
    return shot;
}

int EffectFrameTest::countPixels(const GraphicsScene::Snapshot& shot, int left, int bottom, int right, int top,
                                 const std::function<bool(uint32_t)>& test) {
    int n = 0;
    // Looks at every second pixel both ways, with right and top left out, so the count is about a
    // quarter of the area: a region of 40 by 20 gives at most 200.
    for (int y = bottom; y < top; y += 2)
        for (int x = left; x < right; x += 2)
            if (test(shot.pixelAt(x, y))) ++n;
    return n;
}

int EffectFrameTest::litPixels(const GraphicsScene::Snapshot& shot, int left, int bottom, int right,
                               int top) const {
    // Lit means differing from the background by more than sameColour's tolerance of 40, so dark
    // drawing on a bright background counts too.
    return countPixels(shot, left, bottom, right, top,
                       [&](uint32_t pixel) { return !sameColour(pixel, background, 40); });
}
