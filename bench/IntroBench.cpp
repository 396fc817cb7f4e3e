// Frames of the front screens, drawn into a real OpenGL window (SDL's
// offscreen driver unless SDL_VIDEODRIVER says otherwise, so Mesa's software
// rasteriser is in the numbers) and finished:
// - the ring transition at full coverage, the frame in which it costs most,
//   at low detail (cores only) and at high detail (cores and soft edges).
// Every strip of a ring is one draw call of 66 vertices; the engine counts
// the vertices and the strip writes of a frame, and each strip written is
// drawn once, so the strip count is the draw-call count.
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <memory>

#include "BenchWindow.h"
#include "engine/core/Oqa.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/Context.h"
#include "engine/gfx/OqaGraphics.h"
#include "menu/RingTransition.h"

namespace {

// The engine with an 800 x 480 window and one plain context, the top layer
// of the screen stack, for the front screens' frames.
class IntroScene : public BenchWindow {
public:
    std::unique_ptr<Context> layer;

    IntroScene() {
        if (!bWindow) return;
        layer = std::make_unique<Context>();
        layer->pCamera->tick(0, 0);
    }
    ~IntroScene() { layer.reset(); }
    IntroScene(const IntroScene&) = delete;
    IntroScene& operator=(const IntroScene&) = delete;

    // Drawn and finished, so the time includes the rasteriser's work.
    void render() {
        engine.vertices = engine.vbufferWrites = engine.renderablesDrawn = 0;
        graphics->setInitialFrameRenderState();
        layer->renderContext();
        glFinish();
    }
};

// Argument: 0 low detail, 1 high detail.
void BM_RingTransitionFullCoverage(benchmark::State& state) {
    IntroScene scene;
    if (!scene.bWindow) return state.SkipWithError("no OpenGL window");
    scene.graphics->bHighDetail = state.range(0) != 0;
    auto* ring = new RingTransition();
    ring->coverage = ring->targetCoverage = 1.0f;
    scene.layer->appendChild(ring);
    for (auto _ : state) scene.render();
    state.counters["vertices"] = scene.engine.vertices;
    state.counters["drawCalls"] = scene.engine.vbufferWrites;
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_RingTransitionFullCoverage)->ArgName("highDetail")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The credits frame's benchmark is in CreditsBench.cpp: it needs the data
// set's fonts.

}  // namespace
