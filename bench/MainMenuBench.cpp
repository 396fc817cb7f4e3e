// The main menu in a real OpenGL window (SDL's offscreen driver unless
// SDL_VIDEODRIVER says otherwise, so Mesa's software rasteriser is in the
// numbers), with the data set's pictures and fonts, over the menu background
// and with the mouse on "Save the World": one frame is the tick of the
// screen (the background's starfield, the title logo, the items' hover
// tests, the key navigation's checks) and its drawing. Counters: the draws
// (renderables drawn, one quad each) and the vertices of one frame.
#include <benchmark/benchmark.h>

#include <memory>

#include "MenuBenchScene.h"
#include "PixelCounters.h"
#include "menu/ContextMain.h"

namespace {

class MainMenuScene : public MenuBenchScene {
public:
    std::unique_ptr<ContextMain> menu;

    MainMenuScene() {
        if (!bWindow) return;
        // A player, so that the greeting asks for no name.
        global->profiles.addProfile(L"Ace");
        // Not activated: that would save the user data.
        menu = std::make_unique<ContextMain>();
        // Two seconds in: the logo's discs at their full size, the hover faded in.
        for (int i = 0; i < 40; ++i) advance(0.05);
    }
    ~MainMenuScene() { menu.reset(); }
    MainMenuScene(const MainMenuScene&) = delete;
    MainMenuScene& operator=(const MainMenuScene&) = delete;

    // The mouse on "Save the World", world (0, -50).
    void advance(double seconds) {
        input->pointer = Vector(400.0f, 190.0f, 0.0f);
        input->pointerMotion = Vector();
        MenuBenchScene::advance(seconds);
    }

protected:
    Context* screen() const override { return menu.get(); }
};

// One frame at 60 frames a second: the tick, then the drawing.
void BM_MainMenuFrame(benchmark::State& state) {
    MainMenuScene scene;
    if (!scene.ready()) return state.SkipWithError("no OpenGL window");
    for (auto _ : state) {
        scene.advance(1.0 / 60.0);
        scene.render();
    }
    state.counters["draws"] = scene.engine.renderablesDrawn;
    state.counters["vertices"] = scene.engine.vertices;
    countPixelScreens(state, *scene.graphics, [&] { scene.render(); });
}
BENCHMARK(BM_MainMenuFrame)->Unit(benchmark::kMicrosecond);

// The tick alone.
void BM_MainMenuTick(benchmark::State& state) {
    MainMenuScene scene;
    if (!scene.ready()) return state.SkipWithError("no OpenGL window");
    for (auto _ : state) scene.advance(1.0 / 60.0);
}
BENCHMARK(BM_MainMenuTick)->Unit(benchmark::kMicrosecond);

}  // namespace
