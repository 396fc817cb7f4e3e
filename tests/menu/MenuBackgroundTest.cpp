// The menus' shared background and layer: the background's camera drifts up
// 16 units a second while a screen that links it is on top, across screens
// and not under others; start-up makes both before the first menu screen.
#include "menu/ContextMenuBackground.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "app/Global.h"
#include "engine/core/object/ObjectReference.h"
#include "fx/ShakeCamera.h"
#include "menu/ContextManager.h"
#include "menu/ContextMenuLayer.h"
#include "menu/Starfield.h"
#include "support/FakeClock.h"
#include "support/MenuRig.h"

namespace {

ShakeCamera* cameraOf(ContextMenuBackground& background) { return static_cast<ShakeCamera*>(background.pCamera); }

// The engine's next frame lasts delta seconds.
void nextFrameLasts(Oqa& engine, double delta) {
    engine.frameLimiter.previousFrameTime = engine.frameLimiter.frameTime;
    engine.frameLimiter.frameTime += delta;
}

// An application object that notes, as it pushes the main menu, what the
// menus' shared contexts are; start-up pushes the opening screens on its
// screen stack.
struct StartUpGlobal : Global {
    StartUpGlobal() { pContextManager = new ContextManager(); }
    Context* backgroundAtMainMenu = nullptr;
    Context* layerAtMainMenu = nullptr;
    int mainMenus = 0;
    void createMainMenu() override {
        ++mainMenus;
        backgroundAtMainMenu = menuBackground;
        layerAtMainMenu = menuLayer;
    }

protected:
    ContextManager* createContextManager() override { return nullptr; }
};

}  // namespace

TEST(MenuBackground, TheRestPositionRisesSixteenUnitsASecond) {
    MenuRig rig;
    struct Case {
        double delta;
        float rise;
    };
    const Case cases[] = {{0.5, 8.0f}, {0.25, 4.0f}, {0.0, 0.0f}, {0.02, 0.32f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.delta);
        ContextMenuBackground background;
        const Vector start = cameraOf(background)->basePosition;
        nextFrameLasts(rig.engine(), c.delta);
        background.tickContext(0, 0);
        const Vector rest = cameraOf(background)->basePosition;
        EXPECT_FLOAT_EQ(rest.y - start.y, c.rise);
        EXPECT_EQ(rest.x, start.x);
        EXPECT_EQ(rest.z, start.z);
        // The camera stands at its rest position.
        EXPECT_EQ(background.pCamera->eye, rest);
    }
}

// Two screens linking the background as the context drawn before them, and
// one that does not, on the screen stack: the drift goes on from one linking
// screen to the next and pauses under the other.
TEST(MenuBackground, DriftGoesOnAcrossLinkingScreensAndPausesUnderOthers) {
    MenuRig rig;
    ContextMenuBackground background;
    const float start = cameraOf(background)->basePosition.y;
    auto screen = [&](bool bLinks) {
        auto* s = new Context();
        s->bDeleteOnClose = true;
        if (bLinks) s->pBefore = &background;
        return s;
    };
    Context* a = screen(true);
    Context* b = screen(true);
    Context* other = screen(false);
    struct Step {
        const char* what;
        std::function<void()> action;
        int frames;
        float rise;
    };
    const Step steps[] = {
        {"first linking screen", [&] { rig.stack->push(a); }, 2, 3.2f},
        {"second linking screen", [&] { rig.stack->push(b); }, 2, 6.4f},
        {"back to the first", [&] { b->bCloseRequested = true; }, 2, 9.6f},
        {"a screen without it", [&] { rig.stack->push(other); }, 3, 9.6f},
        {"back again", [&] { other->bCloseRequested = true; }, 1, 11.2f},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.action();
        for (int i = 0; i < step.frames; ++i) rig.frame({}, 0.1);
        EXPECT_NEAR(cameraOf(background)->basePosition.y - start, step.rise, 1e-4f);
    }
    // The screens go before the background they link.
    rig.stack->deleteAllChildren();
}

// initPostLoader makes the background (a starfield that is no hyperspace),
// then the layer (empty), before it pushes the main menu; neither class is
// registered; both go with the application object.
TEST(MenuBackground, StartUpMakesBothBeforeTheMainMenuAndDeletesThemAtTheEnd) {
    MenuRig rig;
    FakeClock clock;
    std::unique_ptr<TimeKeeper> timeKeeper(clock.makeTimeKeeper());
    rig.engine().pTimeKeeper = timeKeeper.get();
    auto* global = new StartUpGlobal();
    global->initPostLoader();
    EXPECT_EQ(global->mainMenus, 1);

    auto* background = dynamic_cast<ContextMenuBackground*>(global->backgroundAtMainMenu);
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(global->menuBackground, background);
    EXPECT_EQ(background->getRuntimeClass(), &ContextBlender::classRecord);
    ASSERT_EQ(background->getChildCount(), 1u);
    auto* stars = dynamic_cast<Starfield*>(background->getChild(0));
    ASSERT_NE(stars, nullptr);
    EXPECT_EQ(stars->bHyperspace, 0);

    auto* layer = dynamic_cast<ContextMenuLayer*>(global->layerAtMainMenu);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(global->menuLayer, layer);
    EXPECT_EQ(layer->getRuntimeClass(), &Context::classRecord);
    EXPECT_EQ(layer->getChildCount(), 0u);

    ObjectRef<Context> backgroundWatch(nullptr);
    ObjectRef<Context> layerWatch(nullptr);
    backgroundWatch.set(background);
    layerWatch.set(layer);
    delete global;
    EXPECT_EQ(backgroundWatch.get(), nullptr);
    EXPECT_EQ(layerWatch.get(), nullptr);
    rig.engine().pTimeKeeper = nullptr;
}
