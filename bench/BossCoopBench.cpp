// The coop boss's busiest second at zoom 1 in a real OpenGL window (SDL's
// offscreen driver unless SDL_VIDEODRIVER says otherwise), with the data
// set's pictures, at high detail: from its eighth chicken release on, the
// 32 armoured chickens wobbling away with the popcorn of the fireworks
// still falling. The fight is built on the server as its spawner builds it
// and played from its start; each benchmark then measures the same second
// (50 frames of 0.02 s) on one role. Bounds in an optimised build: the
// server's tick under 1 ms; the client's tick and drawing under 4 ms.
// Counters: wall microseconds per frame, the objects in play at the
// second's start and, for the client, the drawing of the same field before
// the boss came.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "JoinedScene.h"
#include "PixelCounters.h"
#include "engine/net/OqaNetwork.h"
#include "game/bosses/BossCoopA.h"
#include "game/controller/GameController.h"
#include "game/controller/GameControllerRPCs.h"
#include "game/framework/CreateInOrder.h"
#include "game/navigation/Navigator.h"
#include "game/navigation/NavigatorRPCs.h"
#include "game/session/GameClient.h"
#include "game/session/GameServer.h"

namespace {

constexpr int kCoopFrames = 50;

class CoopScene : public JoinedScene {
public:
    BossCoopA* fight = nullptr;
    int objects = 0;
    // Wall microseconds of one client frame's drawing before the boss came.
    double emptyDrawUs = 0.0;

    CoopScene() {
        if (joinAtHighDetail()) build();
    }

    // The fight at the centre, played to its last chicken release.
    void build() {
        {
            RoleScope scope(server.get());
            GameControllerSetZoomRPC::send(gs(), 1.0f, 100.0f);
        }
        THEROLE = nullptr;
        for (int i = 0; i < 20; ++i) step();
        // The same field without the boss, to tell its drawing from the scene's.
        for (int i = 0; i < 5; ++i) drawClient();
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kCoopFrames; ++i) drawClient();
        emptyDrawUs =
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() / kCoopFrames;
        {
            RoleScope scope(server.get());
            fight = createInOrder(new BossCoopA(), gs()->getLayer(LAYER_ENEMIES), [](BossCoopA* b) {
                b->construct();
                NavigatorJumpToRPC::send(b->navigator.get(), Vector(0.0f, 0.0f, 0.0f), 0.0f, nullptr);
            });
        }
        THEROLE = nullptr;
        // After the eighth release the field is next.
        auto released = [&] {
            return fight->state == BossCoopA::STATE_CHICKENS && fight->stateGoto == BossCoopA::STATE_FORCE_FIELD;
        };
        for (int i = 0; i < 2000 && fight && !released(); ++i) step();
        if (!fight || !released()) return;
        GameController* gs = this->gs();
        for (PlayLayer layer : {LAYER_ENEMIES, LAYER_ENEMY_BULLETS, LAYER_COLLECTIBLES})
            for (BasicLink* l = gs->getLayer(layer)->firstChild; l; l = l->next) ++objects;
        for (BasicLink* l = fight->firstChild; l; l = l->next) ++objects;
        // The driver has seen every kind of draw.
        for (int i = 0; i < 5; ++i) drawClient();
    }
    bool busy() const { return fight && objects >= 32; }
};

std::string coopSkipReason(const CoopScene& scene) {
    return "no OpenGL window, no joined client or the fight not past its last chicken release (" +
           std::to_string(scene.objects) + " objects)";
}

void BM_CoopServerSecond(benchmark::State& state) {
    CoopScene scene;
    if (!scene.ready() || !scene.bJoined || !scene.busy()) {
        state.SkipWithError(coopSkipReason(scene).c_str());
        return;
    }
    measureServerFrames(state, scene);
    state.counters["objects"] = scene.objects;
}
BENCHMARK(BM_CoopServerSecond)->Unit(benchmark::kMicrosecond)->Iterations(kCoopFrames);

void BM_CoopClientSecond(benchmark::State& state) {
    CoopScene scene;
    if (!scene.ready() || !scene.bJoined || !scene.busy()) {
        state.SkipWithError(coopSkipReason(scene).c_str());
        return;
    }
    // Wall microseconds of the client's tick and of its drawing, per frame.
    measureClientFrames(state, scene);
    state.counters["objects"] = scene.objects;
    state.counters["empty_draw_us"] = scene.emptyDrawUs;
    countPixelScreens(state, *scene.graphics, [&] { scene.drawClient(); });
}
BENCHMARK(BM_CoopClientSecond)->Unit(benchmark::kMicrosecond)->Iterations(kCoopFrames);

}  // namespace
