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

#include <chrono>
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
        if (!bWindow) return;
        global->config.detailLevel = 1;
        join();
        if (bJoined) build();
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

void BM_HenterpriseServerFrame(benchmark::State& state) {
    HenterpriseScene scene;
    if (!scene.ready() || !scene.bJoined || !scene.busy()) {
        const std::string why = "no OpenGL window, no joined client or the fight not at its last launch (" +
                                std::to_string(scene.objects) + " objects)";
        state.SkipWithError(why.c_str());
        return;
    }
    double ticking = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        scene.advanceClock();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        scene.tickServer();
        ticking += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        scene.tickClient();
        state.ResumeTiming();
    }
    const double n = double(state.iterations());
    state.counters["objects"] = scene.objects;
    state.counters["tick_us"] = n > 0 ? ticking / n : 0.0;
}
BENCHMARK(BM_HenterpriseServerFrame)->Unit(benchmark::kMicrosecond)->Iterations(kHenterpriseFrames);

void BM_HenterpriseClientFrame(benchmark::State& state) {
    HenterpriseScene scene;
    if (!scene.ready() || !scene.bJoined || !scene.busy()) {
        const std::string why = "no OpenGL window, no joined client or the fight not at its last launch (" +
                                std::to_string(scene.objects) + " objects)";
        state.SkipWithError(why.c_str());
        return;
    }
    double ticking = 0.0, drawing = 0.0;
    for (auto _ : state) {
        // The server's frame and its packets are not the client's cost.
        state.PauseTiming();
        scene.advanceClock();
        scene.tickServer();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        scene.tickClient();
        const auto ticked = std::chrono::steady_clock::now();
        scene.drawClient();
        ticking += std::chrono::duration<double, std::micro>(ticked - start).count();
        drawing += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - ticked).count();
    }
    const double n = double(state.iterations());
    state.counters["objects"] = scene.objects;
    // Wall microseconds of the client's tick and of its drawing, per frame.
    state.counters["tick_us"] = n > 0 ? ticking / n : 0.0;
    state.counters["draw_us"] = n > 0 ? drawing / n : 0.0;
}
BENCHMARK(BM_HenterpriseClientFrame)->Unit(benchmark::kMicrosecond)->Iterations(kHenterpriseFrames);

}  // namespace
