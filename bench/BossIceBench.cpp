// The ice boss in a real OpenGL window (SDL's offscreen driver unless
// SDL_VIDEODRIVER says otherwise), with the data set's pictures: the
// figure's construction, which turns every other opaque texel of its five
// parts into a cube, from the data set's figure and from a body part that
// is one fully opaque 64 x 64 picture (2,048 cubes of its own); and the
// frames of the assembled figure (after the 8 s swirl, under the lightning
// ring) on each role. Bounds in an optimised build: construction under
// 100 ms; the server's tick under 1 ms for the data set's figure.
// Counters: wall microseconds per construction or frame, and the cubes.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "JoinedScene.h"
#include "engine/gfx/MemoryImageFile.h"
#include "engine/net/OqaNetwork.h"
#include "engine/gfx/Quad.h"
#include "engine/gfx/Texture.h"
#include "game/bosses/BossIceA.h"
#include "game/controller/GameController.h"
#include "game/controller/GameControllerRPCs.h"
#include "game/framework/CreateInOrder.h"
#include "game/session/GameClient.h"
#include "game/session/GameServer.h"

namespace {

constexpr int kIceBossFrames = 50;
constexpr int kIceBossBuilds = 10;
constexpr int kIceBossOpaqueSide = 64;

class IceBossScene : public JoinedScene {
public:
    BossIceA* fight = nullptr;
    int cubes = 0;

    IceBossScene() { joinAtHighDetail(); }

    // One figure built on the server as its spawner builds it; with a
    // picture, its body is that picture's.
    BossIceA* buildFigure(const Quad* body = nullptr) {
        RoleScope scope(server.get());
        auto* boss = new BossIceA();
        if (body) boss->figure.body.pSkin = const_cast<Quad*>(body);
        return createInOrder(boss, gs()->getLayer(LAYER_ENEMIES), [](BossIceA* b) { b->construct(); });
    }

    // The data set's figure, played past its swirl to the ring's strikes.
    void assemble() {
        {
            RoleScope scope(server.get());
            GameControllerSetZoomRPC::send(gs(), 1.0f, 100.0f);
        }
        THEROLE = nullptr;
        for (int i = 0; i < 5; ++i) step();
        fight = buildFigure();
        THEROLE = nullptr;
        cubes = fight ? fight->cubeCount() : 0;
        // 8.5 s of play.
        for (int i = 0; i < 425 && fight; ++i) step();
        for (int i = 0; i < 5; ++i) drawClient();
    }
};

// Builds the figure kIceBossBuilds times on the server, each removed again
// outside the timing; the client is left alone.
void iceBossMeasureBuilds(benchmark::State& state, IceBossScene& scene, const Quad* body) {
    double building = 0.0;
    int made = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        BossIceA* boss = scene.buildFigure(body);
        building += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        THEROLE = nullptr;
        made = boss ? boss->cubeCount() : 0;
        if (boss) boss->bDestroyRequested = true;
        scene.advanceClock();
        scene.tickServer();
        state.ResumeTiming();
    }
    const double n = double(state.iterations());
    state.counters["build_us"] = n > 0 ? building / n : 0.0;
    state.counters["cubes"] = made;
}

void BM_IceBuildDataSetFigure(benchmark::State& state) {
    IceBossScene scene;
    if (!scene.ready() || !scene.bJoined) {
        state.SkipWithError("no OpenGL window or no joined client");
        return;
    }
    iceBossMeasureBuilds(state, scene, nullptr);
}
BENCHMARK(BM_IceBuildDataSetFigure)->Unit(benchmark::kMillisecond)->Iterations(kIceBossBuilds);

void BM_IceBuildOpaqueBody(benchmark::State& state) {
    IceBossScene scene;
    if (!scene.ready() || !scene.bJoined) {
        state.SkipWithError("no OpenGL window or no joined client");
        return;
    }
    MemoryImageFile picture(kIceBossOpaqueSide, kIceBossOpaqueSide);
    for (int i = 0; i < kIceBossOpaqueSide * kIceBossOpaqueSide; ++i) picture.pixels[i] = 0xffffffffu;
    picture.bHasAlpha = true;
    Texture texture(&picture, Texture::FLAG_KEEP_SOURCE);
    std::unique_ptr<Quad> body(texture.makeQuad(ImageRect{0, 0, kIceBossOpaqueSide, kIceBossOpaqueSide}));
    iceBossMeasureBuilds(state, scene, body.get());
}
BENCHMARK(BM_IceBuildOpaqueBody)->Unit(benchmark::kMillisecond)->Iterations(kIceBossBuilds);

void BM_IceServerFrame(benchmark::State& state) {
    IceBossScene scene;
    if (scene.ready() && scene.bJoined) scene.assemble();
    if (!scene.fight || scene.cubes == 0) {
        state.SkipWithError("no OpenGL window, no joined client or no figure");
        return;
    }
    measureServerFrames(state, scene);
    state.counters["cubes"] = scene.cubes;
}
BENCHMARK(BM_IceServerFrame)->Unit(benchmark::kMicrosecond)->Iterations(kIceBossFrames);

void BM_IceClientFrame(benchmark::State& state) {
    IceBossScene scene;
    if (scene.ready() && scene.bJoined) scene.assemble();
    if (!scene.fight || scene.cubes == 0) {
        state.SkipWithError("no OpenGL window, no joined client or no figure");
        return;
    }
    measureClientFrames(state, scene);
    state.counters["cubes"] = scene.cubes;
}
BENCHMARK(BM_IceClientFrame)->Unit(benchmark::kMicrosecond)->Iterations(kIceBossFrames);

}  // namespace
