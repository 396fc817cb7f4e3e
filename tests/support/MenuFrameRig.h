#pragma once
// Menu screens drawn headless from the generated data set: a real OpenGL
// window (GraphicsScene), the data set's resources and fonts in the
// application object, a mouse, and the screen stack. Frames tick the stack
// with the mouse at a screen point; a drawn frame is read back, saved as a
// PNG for review and answered as a snapshot. Check SKIP_WITHOUT_WINDOW first.
#include <cstdint>
#include <memory>
#include <string>

#include "app/Global.h"
#include "engine/core/ResourceManager.h"
#include "support/GraphicsScene.h"

class ContextManager;
class OqaInput;

struct MenuFrameRig {
    // An application object whose screen stack the rig makes.
    struct FrameGlobal : Global {
        FrameGlobal() { GLOBAL = this; }
        ~FrameGlobal() override { GLOBAL = nullptr; }
        void createMainMenu() override {}

    protected:
        ContextManager* createContextManager() override { return nullptr; }
    };

    GraphicsScene scene;
    ResourceManager resources;
    std::unique_ptr<OqaInput> input;
    FrameGlobal global;
    std::unique_ptr<ContextManager> stack;

    // The data set built beside the tests.
    static std::string dataSetPath();

    MenuFrameRig();
    ~MenuFrameRig();
    MenuFrameRig(const MenuFrameRig&) = delete;
    MenuFrameRig& operator=(const MenuFrameRig&) = delete;

    // Frames of a twentieth of a second with the mouse at a screen point.
    void frames(int count, float x, float y);
    // The stack drawn over black, saved under the test output name.
    GraphicsScene::Snapshot draw(const char* png);
};

// Pixels of the logical box (x right, y up from the centre) for which the test holds.
template <class Test>
int countMenuPixels(const GraphicsScene::Snapshot& frame, int left, int bottom, int right, int top, Test test) {
    int n = 0;
    for (int y = bottom; y < top; ++y)
        for (int x = left; x < right; ++x) n += test(frame.pixelAt(x, y)) ? 1 : 0;
    return n;
}
// Pixels brighter than the dark background, and nearly white ones.
int litMenuPixels(const GraphicsScene::Snapshot& frame, int left, int bottom, int right, int top);
int whiteMenuPixels(const GraphicsScene::Snapshot& frame, int left, int bottom, int right, int top);
