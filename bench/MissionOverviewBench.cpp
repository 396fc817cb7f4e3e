// The mission overview page built from a controller after planet 6 (counts
// in every panel, some grown, unlockables owned and on) in a real OpenGL
// window with the data set's pictures and fonts: every label, panel, medal
// and mark made, then the page deleted. Counter: the page's children.
#include <benchmark/benchmark.h>

#include <memory>

#include "MenuBenchScene.h"
#include "app/ProfileData.h"
#include "game/controller/GameController.h"
#include "game/overlays/MissionCompleteOverlay.h"
#include "game/vocabulary/Tally.h"

namespace {

class OverviewScene : public MenuBenchScene {
public:
    std::unique_ptr<GameController> controller;
    std::unique_ptr<ProfileData> profile;
    std::unique_ptr<MissionCompleteOverlay> page;

    OverviewScene() {
        if (!bWindow) return;
        controller = std::make_unique<GameController>();
        controller->setPlanet(6);
        controller->setWaveProgress(0.45f);
        controller->setDifficulty(1);
        for (int i = 0; i < NUM_TALLIES; ++i) {
            controller->getAwards().tallies[i] = i % 3 + 1;
            controller->getAwards().savedTallies[i] = i % 2 + 1;
        }
        profile = std::make_unique<ProfileData>();
        for (int i = 0; i < NUM_UNLOCKABLES; i += 2) {
            profile->unlockableObtained[i] = true;
            profile->unlockableOn[i] = i % 4 == 0 ? 1 : 0;
        }
        page = std::make_unique<MissionCompleteOverlay>(false, controller.get(), profile.get());
    }
    ~OverviewScene() {
        page.reset();
        controller.reset();
    }
    OverviewScene(const OverviewScene&) = delete;
    OverviewScene& operator=(const OverviewScene&) = delete;

protected:
    Context* screen() const override { return page.get(); }
};

void BM_MissionOverviewBuild(benchmark::State& state) {
    OverviewScene scene;
    if (!scene.ready()) return state.SkipWithError("no OpenGL window");
    for (auto _ : state) {
        scene.page = std::make_unique<MissionCompleteOverlay>(false, scene.controller.get(), scene.profile.get());
        benchmark::DoNotOptimize(scene.page.get());
    }
    state.counters["children"] = static_cast<double>(scene.page->getChildCount());
}
BENCHMARK(BM_MissionOverviewBuild)->Unit(benchmark::kMicrosecond);

}  // namespace
