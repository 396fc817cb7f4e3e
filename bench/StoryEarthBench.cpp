// The return to Earth at the end of its pluck (37 s: about 300 chicken
// puppets flying to the ship, 100 feathers round the sun), on the data set's
// pictures and fonts:
// - one tick: the puppets walked and moved, the props ticked;
// - one tick and the frame drawn at 800 x 480, reporting the draw calls.
#include <benchmark/benchmark.h>

#include <memory>

#include "MenuBenchScene.h"
#include "engine/core/TimeKeeper.h"
#include "game/screens/StoryEarthReturn.h"

namespace {

class EarthReturnScene : public MenuBenchScene {
public:
    std::unique_ptr<StoryEarthReturn> scene;
    // The pluck's sound group asks the time.
    std::unique_ptr<TimeKeeper> timeKeeper;

    EarthReturnScene() {
        if (!bWindow) return;
        timeKeeper = std::make_unique<TimeKeeper>();
        engine.pTimeKeeper = timeKeeper.get();
        global->profiles.addProfile(L"Ace");
        scene = std::make_unique<StoryEarthReturn>();
        while (scene->time < 37.0) advance(1.0 / 60.0);
    }
    ~EarthReturnScene() {
        scene.reset();
        engine.pTimeKeeper = nullptr;
    }
    EarthReturnScene(const EarthReturnScene&) = delete;
    EarthReturnScene& operator=(const EarthReturnScene&) = delete;

protected:
    Context* screen() const override { return scene.get(); }
};

// Held at 37 s, so that every tick walks the full spawn layer.
void holdAtPluckEnd(StoryEarthReturn& scene) {
    scene.time = 37.0;
    scene.spawnTimer = 0.0;
}

void BM_EarthReturnTick(benchmark::State& state) {
    EarthReturnScene bench;
    if (!bench.ready()) return state.SkipWithError("no OpenGL window");
    for (auto _ : state) {
        holdAtPluckEnd(*bench.scene);
        bench.advance(1.0 / 60.0);
    }
    state.counters["puppets"] = static_cast<double>(bench.scene->spawnLayer->getChildCount());
}
BENCHMARK(BM_EarthReturnTick)->Unit(benchmark::kMicrosecond);

void BM_EarthReturnTickAndDraw(benchmark::State& state) {
    EarthReturnScene bench;
    if (!bench.ready()) return state.SkipWithError("no OpenGL window");
    for (auto _ : state) {
        holdAtPluckEnd(*bench.scene);
        bench.advance(1.0 / 60.0);
        bench.graphics->drawCalls = 0;
        bench.render();
    }
    state.counters["puppets"] = static_cast<double>(bench.scene->spawnLayer->getChildCount());
    state.counters["drawCalls"] = bench.graphics->drawCalls;
}
BENCHMARK(BM_EarthReturnTickAndDraw)->Unit(benchmark::kMillisecond);

}  // namespace
