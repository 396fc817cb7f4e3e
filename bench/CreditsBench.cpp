// The credits screen at high detail (the whole list: 373 labels) in a real
// OpenGL window (SDL's offscreen driver unless SDL_VIDEODRIVER says
// otherwise, so Mesa's software rasteriser is in the numbers), with the data
// set's fonts and the menu background beneath it. The crawl is first run
// ten seconds in, so the band the camera sees is full of lines; the frames
// measured then take no time, so every iteration ticks and draws the same
// picture. Counters: the labels alive, the draws (renderables drawn, one
// quad each) and the vertices of one frame.
#include <benchmark/benchmark.h>

#include <memory>

#include "MenuBenchScene.h"
#include "menu/ContextCredits.h"
#include "menu/ContextCreditsRoll.h"

namespace {

class CreditsScene : public MenuBenchScene {
public:
    std::unique_ptr<ContextCredits> credits;

    CreditsScene() {
        if (!bWindow) return;
        credits = std::make_unique<ContextCredits>();
        // Ten seconds in, a tenth of a second a frame.
        for (int i = 0; i < 100; ++i) advance(0.1);
    }
    ~CreditsScene() { credits.reset(); }
    CreditsScene(const CreditsScene&) = delete;
    CreditsScene& operator=(const CreditsScene&) = delete;

    int liveLabels() const {
        int n = 0;
        for (BasicLink* link = credits->pCrawl->pLines->firstChild; link; link = link->next) ++n;
        return n;
    }

protected:
    Context* screen() const override { return credits.get(); }
};

// One frame: the tick of every label, then the drawing of the visible ones.
void BM_CreditsFrameHighDetail(benchmark::State& state) {
    CreditsScene scene;
    if (!scene.ready()) return state.SkipWithError("no OpenGL window");
    for (auto _ : state) {
        scene.advance(0.0);
        scene.render();
    }
    state.counters["labels"] = scene.liveLabels();
    state.counters["draws"] = scene.engine.renderablesDrawn;
    state.counters["vertices"] = scene.engine.vertices;
}
BENCHMARK(BM_CreditsFrameHighDetail)->Unit(benchmark::kMicrosecond);

// The tick alone: every label rises, fades by height and updates its transform.
void BM_CreditsTickHighDetail(benchmark::State& state) {
    CreditsScene scene;
    if (!scene.ready()) return state.SkipWithError("no OpenGL window");
    for (auto _ : state) scene.advance(0.0);
    state.counters["labels"] = scene.liveLabels();
}
BENCHMARK(BM_CreditsTickHighDetail)->Unit(benchmark::kMicrosecond);

}  // namespace
