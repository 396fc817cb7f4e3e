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

#include <string>

#include "JoinedScene.h"
#include "engine/net/OqaNetwork.h"
#include "game/bosses/BossHenterpriseA.h"
#include "game/controller/GameController.h"
#include "game/controller/GameControllerRPCs.h"
#include "game/framework/CreateInOrder.h"
#include "game/session/GameClient.h"
#include "game/session/GameServer.h"

namespace {

constexpr int kHenterpriseFrames = 100;

class HenterpriseScene : public JoinedScene {
public:
    BossHenterpriseA* fight = nullptr;
    int objects = 0;

    HenterpriseScene() {
        if (joinAtHighDetail()) build();
    }

    // The fight at zoom 2, played to its eighth chick launch.
    void build() {
        {
            RoleScope scope(server.get());
            GameControllerSetZoomRPC::send(gs(), 2.0f, 100.0f);
        }
        THEROLE = nullptr;
        for (int i = 0; i < 20; ++i) step();
        {
            RoleScope scope(server.get());
            fight = createInOrder(new BossHenterpriseA(), gs()->getLayer(LAYER_ENEMIES),
                                  [](BossHenterpriseA* b) { b->construct(); });
        }
        THEROLE = nullptr;
        auto lastLaunch = [&] {
            return fight->state == BossHenterpriseA::STATE_LAUNCH && fight->attackCounter == BossHenterpriseA::LAUNCHES;
        };
        for (int i = 0; i < 4000 && fight && !lastLaunch(); ++i) step();
        if (!fight || !lastLaunch()) return;
        GameController* gs = this->gs();
        for (PlayLayer layer : {LAYER_ENEMIES, LAYER_ENEMY_BULLETS})
            for (BasicLink* l = gs->getLayer(layer)->firstChild; l; l = l->next) ++objects;
        for (BasicLink* l = fight->firstChild; l; l = l->next) ++objects;
        // The driver has seen every kind of draw.
        for (int i = 0; i < 5; ++i) drawClient();
    }
    bool busy() const { return fight && objects >= 40; }
};

std::string henterpriseSkipReason(const HenterpriseScene& scene) {
    return "no OpenGL window, no joined client or the fight not at its last launch (" + std::to_string(scene.objects) +
           " objects)";
}

void BM_HenterpriseServerFrame(benchmark::State& state) {
    HenterpriseScene scene;
    if (!scene.ready() || !scene.bJoined || !scene.busy()) {
        state.SkipWithError(henterpriseSkipReason(scene).c_str());
        return;
    }
    measureServerFrames(state, scene);
    state.counters["objects"] = scene.objects;
}
BENCHMARK(BM_HenterpriseServerFrame)->Unit(benchmark::kMicrosecond)->Iterations(kHenterpriseFrames);

void BM_HenterpriseClientFrame(benchmark::State& state) {
    HenterpriseScene scene;
    if (!scene.ready() || !scene.bJoined || !scene.busy()) {
        state.SkipWithError(henterpriseSkipReason(scene).c_str());
        return;
    }
    // Wall microseconds of the client's tick and of its drawing, per frame.
    measureClientFrames(state, scene);
    state.counters["objects"] = scene.objects;
}
BENCHMARK(BM_HenterpriseClientFrame)->Unit(benchmark::kMicrosecond)->Iterations(kHenterpriseFrames);

}  // namespace
