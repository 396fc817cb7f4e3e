// The introduction's feathers scene at 16 s, on the data set's pictures and
// fonts in a real OpenGL window: the battleship, the black corona over the
// sun and every feather spewed so far (a few hundred, none removed). The
// clock is held at 16 s, so each iteration is the same frame's work:
// - Tick: the corona, the burst check, the timeline and every prop's glides.
// - Frame: the tick, then the scene drawn and finished.
// Counters: the feathers, and the frame's draw calls.
#include <benchmark/benchmark.h>

#include <memory>

#include "MenuBenchScene.h"
#include "engine/gfx/OqaGraphics.h"
#include "game/screens/StoryIntroFeathers.h"
#include "platform/ProgramRandom.h"

namespace {

constexpr double FEATHERS_AT = 16.0;
constexpr double FEATHERS_FRAME = 1.0 / 60.0;

class FeathersScene : public MenuBenchScene {
public:
    std::unique_ptr<StoryIntroFeathers> feathers;

    FeathersScene() {
        if (!bWindow) return;
        global->profiles.addProfile(L"Ace");
        seedProgramRandom(1);
        feathers = std::make_unique<StoryIntroFeathers>();
        while (feathers->time + FEATHERS_FRAME <= FEATHERS_AT) advance(FEATHERS_FRAME);
    }
    ~FeathersScene() { feathers.reset(); }
    FeathersScene(const FeathersScene&) = delete;
    FeathersScene& operator=(const FeathersScene&) = delete;

    // One frame from 16 s: the next burst stays ahead of the held clock.
    void frame() {
        feathers->time = FEATHERS_AT - FEATHERS_FRAME;
        advance(FEATHERS_FRAME);
    }

protected:
    Context* screen() const override { return feathers.get(); }
};

void BM_StoryIntroFeathersTick(benchmark::State& state) {
    FeathersScene scene;
    if (!scene.ready()) return state.SkipWithError("no OpenGL window");
    for (auto _ : state) scene.frame();
    state.counters["feathers"] = static_cast<double>(scene.feathers->featherLayer->getChildCount());
}
BENCHMARK(BM_StoryIntroFeathersTick)->Unit(benchmark::kMicrosecond);

void BM_StoryIntroFeathersFrame(benchmark::State& state) {
    FeathersScene scene;
    if (!scene.ready()) return state.SkipWithError("no OpenGL window");
    for (auto _ : state) {
        scene.frame();
        scene.render();
    }
    state.counters["feathers"] = static_cast<double>(scene.feathers->featherLayer->getChildCount());
    state.counters["drawCalls"] = scene.graphics->drawCalls;
}
BENCHMARK(BM_StoryIntroFeathersFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
