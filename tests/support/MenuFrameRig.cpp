/*
 * Draws menu screens from the generated data set and measures what appears. The constructor opens
 * the data set, attaches the input service, creates the application object, loads the resources
 * and opens the screen stack, in that order. A test then pushes screens, advances them with
 * frames() and reads a picture back with draw(). The pixel counters at the end work on that
 * picture, each a fixed box or colour threshold over countSnapshotPixels.
 */
#include "support/MenuFrameRig.h"

#include <GL/gl.h>

#include <string>
#include <vector>

#include "engine/core/Oqa.h"
#include "engine/gfx/OqaGraphics.h"
#include "engine/gfx/Texture.h"
#include "platform/WideText.h"
#include "support/DataSetResources.h"
#include "support/PngFile.h"

std::string MenuFrameRig::dataSetPath() { return std::string(OQA_APP_DIR) + "/QV5demo.dat"; }

MenuFrameRig::MenuFrameRig() : MenuStage(scene.device.engine) {
    scene.files.useWad(utf8ToWide(dataSetPath()));
    scene.files.bBypassWad = false;
    speakEnglish();
    input = std::make_unique<OqaInput>();
    // The engine gets a plain pointer while the rig keeps ownership, so the destructor clears it
    // before the service is freed.
    OQA->pInput = input.get();
    OQA->bHasFocus = true;
    scene.graphics->bHighDetail = true;
    TestGlobal& application = openApplication();
    application.rootContainer = new OqaBase();
    // The pointer's picture comes before loading, as at start-up.
    application.registerTexture(L"mousePointer", new Texture(L"gfx/gui/game/mousepointer.tga", 0));
    loadDataSetResources();
    openStack();
}

MenuFrameRig::~MenuFrameRig() {
    // The screens, then the data set's resources, then the application object.
    global->pContextManager = nullptr;
    stack.reset();
    delete global->rootContainer;
    global->rootContainer = nullptr;
    OQA->pInput = nullptr;
    input.reset();
    closeApplication();
}

// Writes the pointer state straight into the input service, without calling its update(), so the
// given point holds in each frame. The clock moves before the tick: ten frames at the default
// delta make half a second.
void MenuFrameRig::frames(int count, float x, float y, double delta) {
    for (int i = 0; i < count; ++i) {
        input->inputMode = 1;
        input->pointer = Vector(x, y, 0.0f);
        input->pointerMotion = Vector();
        ++OQA->frameCount;
        OQA->frameLimiter.previousFrameTime = OQA->frameLimiter.frameTime;
        OQA->frameLimiter.frameTime += delta;
        stack->tickContext(0.0, 0.0);
    }
}

// Returns the picture even when the PNG cannot be written; that only records a test failure.
GraphicsScene::Snapshot MenuFrameRig::draw(const char* png) {
    scene.beginFrame(0xFF000000u);
    stack->renderContext();
    glFinish();
    std::vector<uint32_t> pixels(800 * 480);
    glReadPixels(0, 0, 800, 480, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    const std::string path = testOutputPath(png);
    EXPECT_TRUE(writePng(path, 800, 480, pixels)) << path;
    return scene.snapshot();
}

// The three channels are summed: grey 20, 20, 20 gives 60 and is not counted, while a single
// channel at 61 is.
int litMenuPixels(const GraphicsScene::Snapshot& frame, int left, int bottom, int right, int top) {
    return countSnapshotPixels(frame, left, bottom, right, top,
                               [](uint32_t c) { return redOf(c) + greenOf(c) + blueOf(c) > 60; });
}

// All three channels must pass 200, so pure yellow (255, 255, 0) does not count.
int whiteMenuPixels(const GraphicsScene::Snapshot& frame, int left, int bottom, int right, int top) {
    return countSnapshotPixels(frame, left, bottom, right, top,
                               [](uint32_t c) { return redOf(c) > 200 && greenOf(c) > 200 && blueOf(c) > 200; });
}

int menuTitlePixels(const GraphicsScene::Snapshot& frame) { return whiteMenuPixels(frame, -150, 185, 150, 216); }

// The height is fixed at 12 either way: x 0, y -150 and halfWidth 60 give the box from -60, -162
// to 60, -138.
int litAround(const GraphicsScene::Snapshot& frame, int x, int y, int halfWidth) {
    return litMenuPixels(frame, x - halfWidth, y - 12, x + halfWidth, y + 12);
}

int counterPixels(const GraphicsScene::Snapshot& frame) { return whiteMenuPixels(frame, 320, 222, 400, 240); }
