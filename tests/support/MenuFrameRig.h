#pragma once
// Headless frames of menu screens drawn from the generated data set: the
// 800 x 480 window, the English texts, the data set's resources and fonts
// (the pointer's picture registered first, as at start-up), a mouse, an
// application object and its screen stack. The stack is ticked with the engine's frame time moved by the
// test, then drawn, read back and saved as a PNG for review.
//
//   MenuFrameRig rig;
//   rig.stack->push(screen);
//   rig.frames(10, 400.0f, 292.0f);               // the mouse rests there
//   GraphicsScene::Snapshot frame = rig.draw("screen.png");
#include <memory>
#include <string>

#include "engine/core/OqaInput.h"
#include "menu/ContextManager.h"
#include "support/GraphicsScene.h"
#include "support/MenuStage.h"
#include "support/SnapshotPixels.h"

// The window of a MenuFrameRig, open before the menu stage on its engine.
struct MenuFrameWindow {
    GraphicsScene scene;
};

struct MenuFrameRig : MenuFrameWindow, MenuStage {
    std::unique_ptr<OqaInput> input;

    // The data set built beside the tests.
    static std::string dataSetPath();

    MenuFrameRig();
    ~MenuFrameRig();
    MenuFrameRig(const MenuFrameRig&) = delete;
    MenuFrameRig& operator=(const MenuFrameRig&) = delete;

    // Frames of delta seconds each with the mouse at a screen point.
    void frames(int count, float x, float y, double delta = 0.05);
    // The stack drawn over black, saved under the test's output folder and read back.
    GraphicsScene::Snapshot draw(const char* png);
};

// Pixels brighter than dark grey, and near-white pixels.
int litMenuPixels(const GraphicsScene::Snapshot& frame, int left, int bottom, int right, int top);
int whiteMenuPixels(const GraphicsScene::Snapshot& frame, int left, int bottom, int right, int top);
// The white text of a menu screen's title, centred on the top line.
int menuTitlePixels(const GraphicsScene::Snapshot& frame);
// Anything lit in a box around a world point.
int litAround(const GraphicsScene::Snapshot& frame, int x, int y, int halfWidth);
// The frame-rate counter's corner.
int counterPixels(const GraphicsScene::Snapshot& frame);
