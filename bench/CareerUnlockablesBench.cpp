// The career unlockables screen in a real OpenGL window (SDL's offscreen
// driver unless SDL_VIDEODRIVER says otherwise, so Mesa's software
// rasteriser is in the numbers), with the data set's pictures and fonts,
// over the menu background: the strip of 31 panels (some bought, one
// affordable) while the first pointer drags it to and fro. One frame is the
// screen's tick (the drag, the strip camera, the panels' states, the
// exclusion groups) and its drawing. Counters: the draws (renderables
// drawn) and the vertices of one frame.
#include <benchmark/benchmark.h>

#include <memory>

#include "MenuBenchScene.h"
#include "app/ProfileData.h"
#include "engine/core/TouchPoint.h"
#include "game/screens/ContextCareerUnlockables.h"

namespace {

class UnlockablesScene : public MenuBenchScene {
public:
    std::unique_ptr<ContextCareerUnlockables> strip;
    // Held and dragged for the whole run; the scene sets its motion.
    TouchPoint* drag = nullptr;
    int frame = 0;

    UnlockablesScene() {
        if (!bWindow) return;
        global->profiles.addProfile(L"Ace");
        global->profiles.setCurrentProfile(0);
        ProfileData& profile = *Global::currentProfile();
        profile.counters[ProfileData::KEYS_COUNTER].set(40);
        for (int i : {0, 5, 11, 16, 28}) profile.unlockableObtained[i] = true;
        profile.unlockableOn[28] = 1;
        // Not activated: that would save the user data.
        strip = std::make_unique<ContextCareerUnlockables>();
        strip->scrollTo(15);
        for (int i = 0; i < 10; ++i) advance(0.05);
        drag = input->addPointer();
        drag->held = 1;
        drag->dragged = 1;
    }
    ~UnlockablesScene() { strip.reset(); }
    UnlockablesScene(const UnlockablesScene&) = delete;
    UnlockablesScene& operator=(const UnlockablesScene&) = delete;

    // 6 units a frame, turning every 200 frames.
    void dragFrame(double seconds) {
        drag->motion.x = (frame++ / 200) % 2 ? 6.0f : -6.0f;
        advance(seconds);
    }

protected:
    Context* screen() const override { return strip.get(); }
};

// One frame at 60 frames a second: the tick, then the drawing.
void BM_CareerUnlockablesDragFrame(benchmark::State& state) {
    UnlockablesScene scene;
    if (!scene.ready()) return state.SkipWithError("no OpenGL window");
    for (auto _ : state) {
        scene.dragFrame(1.0 / 60.0);
        scene.render();
    }
    state.counters["draws"] = scene.engine.renderablesDrawn;
    state.counters["vertices"] = scene.engine.vertices;
}
BENCHMARK(BM_CareerUnlockablesDragFrame)->Unit(benchmark::kMicrosecond);

// The tick alone.
void BM_CareerUnlockablesDragTick(benchmark::State& state) {
    UnlockablesScene scene;
    if (!scene.ready()) return state.SkipWithError("no OpenGL window");
    for (auto _ : state) scene.dragFrame(1.0 / 60.0);
}
BENCHMARK(BM_CareerUnlockablesDragTick)->Unit(benchmark::kMicrosecond);

}  // namespace
