// The crab boss's 26 s cycle at zoom 1.25 in a real OpenGL window (SDL's
// offscreen driver unless SDL_VIDEODRIVER says otherwise), with the data
// set's pictures, at high detail: the crab built on the server as its wave
// builds it; each benchmark measures its first 1300 frames from there (the
// drop-in, the golden field, the four arms' barrage of twelve balls and
// the loop). Bounds in an optimised build: the server's tick under 1 ms;
// the client's tick and drawing under 4 ms. Counter: wall microseconds per
// frame.
#include <benchmark/benchmark.h>

#include "JoinedScene.h"
#include "game/bosses/BossCrab5A.h"
#include "game/controller/GameController.h"
#include "game/controller/GameControllerRPCs.h"
#include "game/framework/CreateInOrder.h"
#include "game/session/GameServer.h"

namespace {

// 26 s of frames.
constexpr int kCrabCycleFrames = 1300;

class CrabCycleScene : public JoinedScene {
public:
    BossCrab5A* crab = nullptr;

    CrabCycleScene() {
        if (joinAtHighDetail()) build();
    }

    void build() {
        {
            RoleScope scope(server.get());
            GameControllerSetZoomRPC::send(gs(), 1.25f, 100.0f);
        }
        THEROLE = nullptr;
        for (int i = 0; i < 20; ++i) step();
        {
            RoleScope scope(server.get());
            crab = createInOrder(new BossCrab5A(), gs()->getLayer(LAYER_ENEMIES), [](BossCrab5A* b) { b->construct(); });
        }
        THEROLE = nullptr;
        step();
        for (int i = 0; i < 5; ++i) drawClient();
    }
};

void BM_CrabCycleServerFrame(benchmark::State& state) {
    CrabCycleScene scene;
    if (!scene.ready() || !scene.bJoined || !scene.crab) {
        state.SkipWithError("no OpenGL window, no joined client or no crab");
        return;
    }
    measureServerFrames(state, scene);
}
BENCHMARK(BM_CrabCycleServerFrame)->Unit(benchmark::kMicrosecond)->Iterations(kCrabCycleFrames);

void BM_CrabCycleClientFrame(benchmark::State& state) {
    CrabCycleScene scene;
    if (!scene.ready() || !scene.bJoined || !scene.crab) {
        state.SkipWithError("no OpenGL window, no joined client or no crab");
        return;
    }
    measureClientFrames(state, scene);
}
BENCHMARK(BM_CrabCycleClientFrame)->Unit(benchmark::kMicrosecond)->Iterations(kCrabCycleFrames);

}  // namespace
