// The two tough brothers of the campaign's wave 90 fighting together at zoom
// 1.5 in the bench window's joined game (SDL's offscreen driver unless
// SDL_VIDEODRIVER says otherwise), with the data set's pictures: the
// special-forces boss's rings, grenades, jerks, knives and wanders and the
// special-needs boss's swoops, ring, droppings and wander, for 60 s of
// frames per run on both roles. Nothing hits the bosses.
//
// BM_ToughBrothersMinute: one run is 3000 frames of 0.02 s. Counters: the
// server's tick and the client's tick (without drawing), each in wall
// microseconds per frame, the worst server frame, and the enemy bullets in
// play at the end. Bound: the server's tick under 1 ms per frame in an
// optimised build.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "JoinedScene.h"
#include "engine/net/OqaNetwork.h"
#include "game/bosses/BossSpecialForcesTough.h"
#include "game/bosses/BossSpecialNeedsTough.h"
#include "game/controller/GameController.h"
#include "game/controller/GameControllerRPCs.h"
#include "game/framework/CreateInOrder.h"
#include "game/session/GameClient.h"
#include "game/session/GameServer.h"

namespace {

constexpr int kBrothersFrames = 3000;

class BrothersScene : public JoinedScene {
public:
    BrothersScene() {
        if (!bWindow) return;
        join();
        if (!bJoined) return;
        {
            RoleScope scope(server.get());
            GameController* gs = this->gs();
            GameControllerSetZoomRPC::send(gs, 1.5f, 10.0f);
            OqaBase* layer = gs->getLayer(LAYER_ENEMIES);
            createInOrder<BossSpecialForcesTough>(new BossSpecialForcesTough(), layer, [](BossSpecialForcesTough* b) {
                b->BossSpecialForcesA::construct();
            });
            createInOrder<BossSpecialNeedsTough>(new BossSpecialNeedsTough(), layer,
                                                 [](BossSpecialNeedsTough* b) { b->BossSpecialNeedsA::construct(); });
        }
        THEROLE = nullptr;
        for (int i = 0; i < 5; ++i) step();
    }

    int bosses() const {
        int n = 0;
        for (BasicLink* l = gc()->getLayer(LAYER_ENEMIES)->firstChild; l; l = l->next)
            n += dynamic_cast<BossSpecialForcesA*>(static_cast<OqaBase*>(l)) ||
                 dynamic_cast<BossSpecialNeedsA*>(static_cast<OqaBase*>(l));
        return n;
    }
};

void BM_ToughBrothersMinute(benchmark::State& state) {
    BrothersScene scene;
    if (!scene.ready() || !scene.bJoined || scene.bosses() != 2) {
        state.SkipWithError("no OpenGL window, no joined client or not both bosses on the client");
        return;
    }
    double serverTime = 0.0, clientTime = 0.0, worst = 0.0;
    long frames = 0;
    for (auto _ : state) {
        for (int i = 0; i < kBrothersFrames; ++i) {
            scene.advanceClock();
            const auto start = std::chrono::steady_clock::now();
            scene.tickServer();
            const auto served = std::chrono::steady_clock::now();
            scene.tickClient();
            const auto done = std::chrono::steady_clock::now();
            const double s = std::chrono::duration<double, std::micro>(served - start).count();
            serverTime += s;
            worst = std::max(worst, s);
            clientTime += std::chrono::duration<double, std::micro>(done - served).count();
            ++frames;
        }
    }
    int bullets = 0;
    for (BasicLink* l = scene.gs()->getLayer(LAYER_ENEMY_BULLETS)->firstChild; l; l = l->next) ++bullets;
    const double n = frames > 0 ? double(frames) : 1.0;
    state.counters["server_us"] = serverTime / n;
    state.counters["client_us"] = clientTime / n;
    state.counters["worst_server_us"] = worst;
    state.counters["bullets"] = bullets;
    if (scene.bosses() != 2) state.SkipWithError("a boss left the fight");
}

}  // namespace

BENCHMARK(BM_ToughBrothersMinute)->Unit(benchmark::kMillisecond)->Iterations(1);
