/*
 * Sets up a window, engine services and the data set once, then draws a level into that window and
 * reads the pixels back. A call to save() takes whatever the last draw() left in the framebuffer.
 */
#include "support/EditorFrameScene.h"

#include <GL/gl.h>

#include <vector>

#include "engine/core/Oqa.h"
#include "engine/gfx/Camera.h"
#include "game/level/ContextParallaxLayer.h"
#include "game/level/EditorLevel.h"
#include "platform/WideText.h"
#include "support/DataSetResources.h"
#include "support/PngFile.h"

std::string EditorFrameScene::dataSetPath() { return std::string(OQA_APP_DIR) + "/QV5demo.dat"; }

EditorFrameScene::EditorFrameScene(int32_t detailLevel)
    : scene(GraphicsScene::Setup{.bReleaseMode = true}), session(*OQA) {
    // The archive has to be in use before loadDataSetResources() reads from it, and the root
    // container has to exist before resources are registered.
    scene.files.useWad(utf8ToWide(dataSetPath()));
    scene.files.bBypassWad = false;
    global.config.detailLevel = detailLevel;
    global.rootContainer = new OqaBase();
    loadDataSetResources();
}

void EditorFrameScene::draw(EditorLevel* level, uint32_t clearColor) {
    scene.beginFrame(clearColor);
    level->setCameraPosition(0.0f, 0.0f, -400.0f);
    level->pCamera->tick(0.0, 0.0);
    // Each layer has a camera of its own, ticked before render() along with the level's.
    for (auto& layer : level->layers) layer->pCamera->tick(0.0, 0.0);
    level->render();
    glFinish();
}

testing::AssertionResult EditorFrameScene::save(const std::string& png) const {
    std::vector<uint32_t> pixels(800 * 480);
    glReadPixels(0, 0, 800, 480, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    const std::string path = testOutputPath(png);
    if (writePng(path, 800, 480, pixels)) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "cannot write " << path;
}
