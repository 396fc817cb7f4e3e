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

#include <string>

#include "JoinedScene.h"
#include "game/bosses/BossHenterpriseC.h"
#include "game/controller/GameController.h"
#include "game/controller/GameControllerRPCs.h"
#include "game/framework/CreateInOrder.h"
#include "game/session/GameServer.h"

namespace {

constexpr int kFinalFanFrames = 150;

class FinalFanScene : public JoinedScene {
public:
    BossHenterpriseC* fight = nullptr;
    int objects = 0;

    FinalFanScene() {
        if (joinAtHighDetail()) build();
    }

    // The fight at zoom 2, in its last stage, at the start of a volley.
    void build() {
        {
            RoleScope scope(server.get());
            GameControllerSetZoomRPC::send(gs(), 2.0f, 100.0f);
        }
        THEROLE = nullptr;
        for (int i = 0; i < 20; ++i) step();
        {
            RoleScope scope(server.get());
            fight = createInOrder(new BossHenterpriseC(), gs()->getLayer(LAYER_ENEMIES),
                                  [](BossHenterpriseC* b) { b->construct(); });
            fight->takeDamage(nullptr, 800000, 0, false, nullptr, fight->position);
        }
        THEROLE = nullptr;
        for (int i = 0; i < 6000 && fight->state != BossHenterpriseC::STATE_VOLLEY; ++i) step();
        if (fight->state != BossHenterpriseC::STATE_VOLLEY) return;
        for (PlayLayer layer : {LAYER_ENEMIES, LAYER_ENEMY_BULLETS, LAYER_COLLECTIBLES, LAYER_SATELLITES})
            for (BasicLink* l = gs()->getLayer(layer)->firstChild; l; l = l->next) ++objects;
        for (int i = 0; i < 5; ++i) drawClient();
    }
    bool busy() const { return fight && objects >= 9; }
};

std::string finalFanSkipReason(const FinalFanScene& scene) {
    return "no OpenGL window, no joined client or the fight not at its fans (" + std::to_string(scene.objects) +
           " objects)";
}

void BM_HenterpriseFinalFanServerFrame(benchmark::State& state) {
    FinalFanScene scene;
    if (!scene.ready() || !scene.bJoined || !scene.busy()) {
        state.SkipWithError(finalFanSkipReason(scene).c_str());
        return;
    }
    measureServerFrames(state, scene);
    state.counters["objects"] = scene.objects;
}
BENCHMARK(BM_HenterpriseFinalFanServerFrame)->Unit(benchmark::kMicrosecond)->Iterations(kFinalFanFrames);

void BM_HenterpriseFinalFanClientFrame(benchmark::State& state) {
    FinalFanScene scene;
    if (!scene.ready() || !scene.bJoined || !scene.busy()) {
        state.SkipWithError(finalFanSkipReason(scene).c_str());
        return;
    }
    measureClientFrames(state, scene);
    state.counters["objects"] = scene.objects;
}
BENCHMARK(BM_HenterpriseFinalFanClientFrame)->Unit(benchmark::kMicrosecond)->Iterations(kFinalFanFrames);

}  // namespace
