// The final Henterprise fight's last stage at zoom 2 in a real OpenGL
// window (SDL's offscreen driver unless SDL_VIDEODRIVER says otherwise),
// with the data set's pictures, at high detail: the fight built on the
// server as its wave builds it, struck down to its last stage and played
// to its fans; each benchmark then measures the same 150 frames (3 s: a
// fan of eight warning lines and its eight tapered beams). Bounds in an
// optimised build: the server's tick under 1 ms; the client's tick and
// drawing under 4 ms. Counters: wall microseconds per frame, and the
// objects in play at the start.
#include <benchmark/benchmark.h>

#include "HenterpriseScene.h"
#include "game/bosses/BossHenterpriseC.h"

namespace {

constexpr int kFinalFanFrames = 150;

class FinalFanScene : public HenterpriseScene<BossHenterpriseC> {
public:
    FinalFanScene() : HenterpriseScene("its fans", 9) {
        if (joinAtHighDetail()) build();
    }

    // The fight at zoom 2, in its last stage, at the start of a volley.
    void build() {
        startFight();
        {
            RoleScope scope(server.get());
            fight->takeDamage(nullptr, nullptr, 800000, 0, false, nullptr, fight->position);
        }
        THEROLE = nullptr;
        for (int i = 0; i < 6000 && fight->state != BossHenterpriseC::STATE_VOLLEY; ++i) step();
        if (fight->state != BossHenterpriseC::STATE_VOLLEY) return;
        countObjects({LAYER_ENEMIES, LAYER_ENEMY_BULLETS, LAYER_COLLECTIBLES, LAYER_SATELLITES});
        warmDrawing();
    }
};

void BM_HenterpriseFinalFanServerFrame(benchmark::State& state) {
    measureHenterpriseFrames<FinalFanScene>(state, HenterpriseSide::Server);
}
BENCHMARK(BM_HenterpriseFinalFanServerFrame)->Unit(benchmark::kMicrosecond)->Iterations(kFinalFanFrames);

void BM_HenterpriseFinalFanClientFrame(benchmark::State& state) {
    measureHenterpriseFrames<FinalFanScene>(state, HenterpriseSide::Client);
}
BENCHMARK(BM_HenterpriseFinalFanClientFrame)->Unit(benchmark::kMicrosecond)->Iterations(kFinalFanFrames);

}  // namespace
