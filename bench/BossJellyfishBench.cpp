// The jellyfish boss's client frame in a real OpenGL window (SDL's
// offscreen driver unless SDL_VIDEODRIVER says otherwise), with the data
// set's pictures: the fight built on the server as its level spawns it and
// played to its first volleys, so that the client's every frame pulses the
// bell's 6 x 3 lattice and lays the four 16 x 3 tentacle lattices along
// their curves again, with bolts in flight. Each benchmark measures the same
// 100 frames. Bound in an optimised build: the client's tick and drawing
// under 4 ms. Counters: wall microseconds per frame, and the objects in play.
#include <benchmark/benchmark.h>

#include <string>

#include "JoinedScene.h"
#include "game/bosses/BossJellyfishA.h"
#include "game/controller/GameController.h"
#include "game/framework/CreateInOrder.h"
#include "game/session/GameServer.h"

namespace {

constexpr int kJellyfishFrames = 100;

class JellyfishScene : public JoinedScene {
public:
    BossJellyfishA* fight = nullptr;
    int objects = 0;

    JellyfishScene() {
        if (joinAtHighDetail()) build();
    }

    // The fight played to its first volley (some 6 s): fanned and firing.
    void build() {
        {
            RoleScope scope(server.get());
            fight = createInOrder(new BossJellyfishA(), gs()->getLayer(LAYER_ENEMIES),
                                  [](BossJellyfishA* b) { b->construct(); });
        }
        THEROLE = nullptr;
        for (int i = 0; i < 1000 && fight && fight->volleyCounter < 2; ++i) step();
        if (!fight || fight->volleyCounter < 2) return;
        GameController* gs = this->gs();
        for (PlayLayer layer : {LAYER_ENEMIES, LAYER_ENEMY_BULLETS})
            for (BasicLink* l = gs->getLayer(layer)->firstChild; l; l = l->next) ++objects;
        objects += 4;
        // The driver has seen every kind of draw.
        for (int i = 0; i < 5; ++i) drawClient();
    }
    bool busy() const { return fight && objects >= 9; }
};

void BM_JellyfishClientFrame(benchmark::State& state) {
    JellyfishScene scene;
    if (!scene.ready() || !scene.bJoined || !scene.busy()) {
        const std::string why = "no OpenGL window, no joined client or the fight not firing (" +
                                std::to_string(scene.objects) + " objects)";
        state.SkipWithError(why.c_str());
        return;
    }
    // Wall microseconds of the client's tick and of its drawing, per frame.
    measureClientFrames(state, scene);
    state.counters["objects"] = scene.objects;
}
BENCHMARK(BM_JellyfishClientFrame)->Unit(benchmark::kMicrosecond)->Iterations(kJellyfishFrames);

}  // namespace
