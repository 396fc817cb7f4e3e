// The story route map's frame work, on the data set's pictures and fonts:
// - one tick in flight: the band rebuilt along the route up to the ship and
//   the route evaluated at the ship, then the scene's props ticked. The leg
//   of chapter 3 (band 559 to 876 units) and of chapter 8 (1778 units to the
//   route's end, the longest band).
#include <benchmark/benchmark.h>

#include <memory>

#include "MenuBenchScene.h"
#include "engine/gfx/Quad.h"
#include "game/screens/LadderSprite.h"
#include "game/screens/StoryRouteMap.h"

namespace {

class RouteMapScene : public MenuBenchScene {
public:
    std::unique_ptr<StoryRouteMap> map;

    explicit RouteMapScene(int chapter) {
        if (!bWindow) return;
        global->profiles.addProfile(L"Ace");
        map = std::make_unique<StoryRouteMap>(chapter, false, nullptr);
        // Past the still start: flying.
        while (map->state != 1) advance(0.05);
    }
    ~RouteMapScene() { map.reset(); }
    RouteMapScene(const RouteMapScene&) = delete;
    RouteMapScene& operator=(const RouteMapScene&) = delete;

protected:
    Context* screen() const override { return map.get(); }
};

// Argument: the chapter. The leg restarts on arrival, so every tick flies.
void BM_RouteMapTick(benchmark::State& state) {
    RouteMapScene scene(static_cast<int>(state.range(0)));
    if (!scene.ready()) return state.SkipWithError("no OpenGL window");
    StoryRouteMap& map = *scene.map;
    for (auto _ : state) {
        if (map.progress.progress >= 1.0f) map.progress.progress = 0.0f;
        // Held in flight: the state machine stays at its first stop.
        map.stateLeft = 10.0;
        scene.advance(1.0 / 60.0);
    }
    state.counters["bandLength"] = map.progress.value - map.chapterDistance[map.chapter];
    state.counters["rungs"] = static_cast<double>(map.band->quad->vertexBuffer.vertexCount / 2);
}
BENCHMARK(BM_RouteMapTick)->ArgName("chapter")->Arg(3)->Arg(8)->Unit(benchmark::kMicrosecond);

}  // namespace
