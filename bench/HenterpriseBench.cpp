// The first Henterprise fight's busiest stretch at zoom 2 in a real OpenGL
// window (SDL's offscreen driver unless SDL_VIDEODRIVER says otherwise),
// with the data set's pictures, at high detail: from the eighth chick launch
// on, 32 chicks flying their wobbling paths, the sweep's eggs falling and the
// last feathers of the pull-back crossing (some 45 objects). The
// fight is built on the server as its wave builds it and played from its
// start; each benchmark then measures the same 100 frames. Bounds in an
// optimised build: the server's tick under 1 ms; the client's tick and
// drawing under 4 ms. Counters: wall microseconds per frame, and the objects
// in play at the stretch's start.
#include <benchmark/benchmark.h>

#include "HenterpriseScene.h"
#include "game/bosses/BossHenterpriseA.h"

namespace {

constexpr int kHenterpriseFrames = 100;

class HenterpriseLaunchScene : public HenterpriseScene<BossHenterpriseA> {
public:
    HenterpriseLaunchScene() : HenterpriseScene("its last launch", 40) {
        if (joinAtHighDetail()) build();
    }

    // The fight at zoom 2, played to its eighth chick launch.
    void build() {
        startFight();
        auto lastLaunch = [&] {
            return fight->state == BossHenterpriseA::STATE_LAUNCH && fight->attackCounter == BossHenterpriseA::LAUNCHES;
        };
        for (int i = 0; i < 4000 && fight && !lastLaunch(); ++i) step();
        if (!fight || !lastLaunch()) return;
        countObjects({LAYER_ENEMIES, LAYER_ENEMY_BULLETS});
        for (BasicLink* l = fight->firstChild; l; l = l->next) ++objects;
        warmDrawing();
    }
};

void BM_HenterpriseServerFrame(benchmark::State& state) {
    measureHenterpriseFrames<HenterpriseLaunchScene>(state, HenterpriseSide::Server);
}
BENCHMARK(BM_HenterpriseServerFrame)->Unit(benchmark::kMicrosecond)->Iterations(kHenterpriseFrames);

// Wall microseconds of the client's tick and of its drawing, per frame.
void BM_HenterpriseClientFrame(benchmark::State& state) {
    measureHenterpriseFrames<HenterpriseLaunchScene>(state, HenterpriseSide::Client);
}
BENCHMARK(BM_HenterpriseClientFrame)->Unit(benchmark::kMicrosecond)->Iterations(kHenterpriseFrames);

}  // namespace
