// Two headless frames of a menu screen drawn from the generated data set: a
// title, a panel, a hovered button, a disabled one and a choice mark; then a
// Yes/No box over it with the screen still visible beneath. Each frame is
// read back, saved as a PNG for review and checked where the pieces stand.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/Global.h"
#include "engine/core/Oqa.h"
#include "engine/core/OqaInput.h"
#include "engine/core/ResourceManager.h"
#include "engine/gfx/FontQuad.h"
#include "engine/gfx/OqaGraphics.h"
#include "engine/gfx/Texture.h"
#include "fx/TextLabel.h"
#include "menu/ContextManager.h"
#include "menu/ContextMenu.h"
#include "menu/ContextMessageBox.h"
#include "menu/MenuButton.h"
#include "menu/MenuChoiceButton.h"
#include "menu/MenuPanel.h"
#include "platform/WideText.h"
#include "support/DataSetResources.h"
#include "support/GraphicsScene.h"
#include "support/PngFile.h"

namespace {

const std::string MENU_APP_DIR = OQA_APP_DIR;

// An application object whose screen stack the test makes.
struct MenuFrameGlobal : Global {
    MenuFrameGlobal() { GLOBAL = this; }
    ~MenuFrameGlobal() override { GLOBAL = nullptr; }
    void createMainMenu() override {}

protected:
    ContextManager* createContextManager() override { return nullptr; }
};

// A screen as the settings screens build theirs: a title on the top line, a
// panel behind a column of buttons, the middle one disabled, and a row of
// three choice buttons of which the second is chosen.
class SampleMenu : public ContextMenu {
public:
    int32_t choice = 1;
    MenuButton* top = nullptr;
    MenuButton* disabled = nullptr;

    SampleMenu() {
        bDeleteOnClose = true;
        appendChild(new TextLabel(L"Sample Menu", GLOBAL->fontLarge, 0xFFFFFFFFu, 0.0f,
                                  static_cast<float>(topLine), 0.0f));
        appendChild(new MenuPanel(L"Panel", false, 0.0f, -20.0f, 0.0f, 600.0f, 320.0f));
        top = new MenuButton(L"Hovered", L"The tooltip of the hovered button", 0.0f, 60.0f, 0.0f);
        addItem(top, true);
        disabled = new MenuButton(L"Disabled", L"", 0.0f, 0.0f, 0.0f);
        disabled->bItemDisabled = true;
        addItem(disabled, false);
        for (int i = 0; i < 3; ++i)
            addItem(new MenuChoiceButton(L"Choice", L"", &choice, i, -200.0f + 150.0f * i, -80.0f, 0.0f), false);
    }
};

// The window, the data set's resources and fonts, a mouse and the screen stack.
struct MenuFrameRig {
    GraphicsScene scene;
    ResourceManager resources;
    std::unique_ptr<OqaInput> input;
    MenuFrameGlobal global;
    std::unique_ptr<ContextManager> stack;

    MenuFrameRig() {
        scene.files.useWad(utf8ToWide(MENU_APP_DIR + "/QV5demo.dat"));
        scene.files.bBypassWad = false;
        OQA->pResourceManager = &resources;
        input = std::make_unique<OqaInput>();
        OQA->pInput = input.get();
        OQA->bHasFocus = true;
        scene.graphics->bHighDetail = true;
        global.rootContainer = new OqaBase();
        // The pointer's picture comes before loading, as at start-up.
        global.registerTexture(L"mousePointer", new Texture(L"gfx/gui/game/mousepointer.tga", 0));
        loadDataSetResources();
        stack = std::make_unique<ContextManager>();
        global.pContextManager = stack.get();
    }
    ~MenuFrameRig() {
        global.pContextManager = nullptr;
        stack.reset();
        delete global.rootContainer;
        global.rootContainer = nullptr;
        OQA->pInput = nullptr;
        input.reset();
        OQA->pResourceManager = nullptr;
    }

    // Frames of a twentieth of a second with the mouse at a screen point.
    void frames(int count, float x, float y) {
        for (int i = 0; i < count; ++i) {
            input->inputMode = 1;
            input->pointer = Vector(x, y, 0.0f);
            input->pointerMotion = Vector();
            ++OQA->frameCount;
            OQA->frameLimiter.previousFrameTime = OQA->frameLimiter.frameTime;
            OQA->frameLimiter.frameTime += 0.05;
            stack->tickContext(0.0, 0.0);
        }
    }
    GraphicsScene::Snapshot draw(const char* png) {
        scene.beginFrame(0xFF000000u);
        stack->renderContext();
        glFinish();
        std::vector<uint32_t> pixels(800 * 480);
        glReadPixels(0, 0, 800, 480, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        const std::string path = testOutputPath(png);
        EXPECT_TRUE(writePng(path, 800, 480, pixels)) << path;
        return scene.snapshot();
    }
};

// Pixels of the logical box (x right, y up from the centre) for which the test holds.
template <class Test>
int countMenuPixels(const GraphicsScene::Snapshot& frame, int left, int bottom, int right, int top, Test test) {
    int n = 0;
    for (int y = bottom; y < top; ++y)
        for (int x = left; x < right; ++x) n += test(frame.pixelAt(x, y)) ? 1 : 0;
    return n;
}
int litMenuPixels(const GraphicsScene::Snapshot& frame, int left, int bottom, int right, int top) {
    return countMenuPixels(frame, left, bottom, right, top,
                           [](uint32_t c) { return redOf(c) + greenOf(c) + blueOf(c) > 60; });
}
int whiteMenuPixels(const GraphicsScene::Snapshot& frame, int left, int bottom, int right, int top) {
    return countMenuPixels(frame, left, bottom, right, top,
                           [](uint32_t c) { return redOf(c) > 200 && greenOf(c) > 200 && blueOf(c) > 200; });
}

}  // namespace

TEST(MenuFrame, ScreenWithPanelButtonsAndChoicesThenAYesNoBoxOverIt) {
    SKIP_WITHOUT_WINDOW();
    ASSERT_TRUE(std::filesystem::exists(MENU_APP_DIR + "/QV5demo.dat"));
    MenuFrameRig rig;
    auto* menu = new SampleMenu();
    rig.stack->push(menu);
    // The mouse rests on the top button (world (0, 60) is screen (400, 300))
    // for half a second: full highlight.
    rig.frames(10, 400.0f, 292.0f);
    ASSERT_TRUE(menu->top->bHovered);
    EXPECT_EQ(menu->top->hoverFade, 1.0);

    const GraphicsScene::Snapshot screen = rig.draw("menu-screen-frame.png");
    // The title's white ink on the top line, nothing above the screen's panel elsewhere.
    EXPECT_GT(whiteMenuPixels(screen, -120, 180, 120, 220), 40) << "title";
    // The panel's border runs along its left edge (x -300) and its top (y 140).
    EXPECT_GT(litMenuPixels(screen, -305, -100, -290, 60), 60) << "panel's left border";
    EXPECT_GT(litMenuPixels(screen, -200, 128, 200, 145), 100) << "panel's top border";
    // The hovered button is brighter than the disabled one below it.
    const int hovered = whiteMenuPixels(screen, -128, 35, 128, 85);
    const int greyed = whiteMenuPixels(screen, -128, -25, 128, 25);
    EXPECT_GT(hovered, 100) << "hovered button's white caption and highlight";
    EXPECT_LT(greyed, hovered / 4) << "disabled button";
    // The tooltip stands on the bottom edge.
    EXPECT_GT(whiteMenuPixels(screen, -200, -238, 200, -222), 30) << "tooltip";
    // Only the chosen box (x -50) carries the sky-blue tick mark; the
    // boxes' borders lie outside the squares looked at.
    auto skyBlue = [](uint32_t c) { return blueOf(c) > 200 && greenOf(c) > 120; };
    const int marks[3] = {countMenuPixels(screen, -212, -92, -188, -68, skyBlue),
                          countMenuPixels(screen, -62, -92, -38, -68, skyBlue),
                          countMenuPixels(screen, 88, -92, 112, -68, skyBlue)};
    EXPECT_GT(marks[1], 10);
    EXPECT_LT(marks[0], marks[1] / 3);
    EXPECT_LT(marks[2], marks[1] / 3);

    // A Yes/No box over the screen.
    auto* box = new ContextMessageBox();
    box->message = L"Are you sure?";
    box->button1Caption = L"Yes";
    box->button2Caption = L"No";
    box->build();
    rig.stack->push(box);
    rig.frames(2, 10.0f, 10.0f);
    const GraphicsScene::Snapshot boxed = rig.draw("menu-message-box-frame.png");
    // The screen beneath is still drawn: its title stands above the box.
    EXPECT_GT(whiteMenuPixels(boxed, -120, 180, 120, 220), 40) << "title beneath the box";
    // The box's Yes and No buttons (x -85 and 85) have their captions.
    EXPECT_GT(litMenuPixels(boxed, -150, -80, -20, -10), 200) << "Yes";
    EXPECT_GT(litMenuPixels(boxed, 20, -80, 150, -10), 200) << "No";
}
