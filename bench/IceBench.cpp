// Ice rocks and jellyfish in the bench window's joined game (SDL's
// offscreen driver unless SDL_VIDEODRIVER says otherwise), with the data
// set's pictures.
//
// BM_TenRocksBreakOnTheTerrain: the server's frame in which ten large rocks
// falling at 200 units a second into a terrain each send their impact and
// break into two or three medium chunks, made on the server in that frame
// (the rocks, their chunks and the chunks' circles: up to 70 objects).
// Measured: the enemy layer's tick of that frame on the server, and the
// chunks made. The rocks' deletions and the chunks' removal run outside the
// timing.
//
// BM_EightJellyfishClientFrame: a client frame of 8 jellyfish on their
// paths, each pulsing its body lattice and rippling its tentacles, ticked
// and drawn as the client does each frame; the server's frame runs outside
// the timing. Counters: tick and drawing in wall microseconds per frame.
//
// Measured (Release, llvmpipe, 8 shared cores under load 23): the ten
// rocks' frame about 100 us with 25 chunks on average; the jellyfish frame
// about 31 us of tick and 4.0 ms of drawing wall time (mostly the
// rasteriser's fill waited for; about 0.35 ms of this thread's CPU).
#include <benchmark/benchmark.h>

#include <vector>

#include "JoinedScene.h"
#include "engine/gfx/MathConstants.h"
#include "engine/net/NetRole.h"
#include "engine/net/OqaNetwork.h"
#include "game/controller/GameController.h"
#include "game/controller/GameControllerRPCs.h"
#include "game/enemies/IceRock.h"
#include "game/enemies/Jellyfish.h"
#include "game/framework/CreateInOrder.h"
#include "game/level/EditorLevel.h"
#include "game/level/EditorTerrain.h"
#include "game/navigation/Navigator.h"
#include "game/navigation/NavigatorRPCs.h"
#include "game/session/GameClient.h"
#include "game/session/GameServer.h"

namespace {

constexpr int kIceRocks = 10;
constexpr int kIceJellyfish = 8;

class IceScene : public JoinedScene {
public:
    IceScene() {
        if (!bWindow) return;
        join();
        if (!bJoined) return;
        RoleScope scope(server.get());
        GameControllerSetZoomRPC::send(gs(), 1.0f, 10.0f);
        THEROLE = nullptr;
    }

    // The server's level: one terrain over the whole field, its face up.
    void addTerrain() {
        auto* level = new EditorLevel();
        level->local_buildLevelStructure();
        auto* terrain = new EditorTerrain();
        terrain->local_resizeTerrain(64, 32);
        for (int32_t i = 0; i < terrain->segments; ++i) terrain->setHeights(i, 1000.0f, -1000.0f);
        terrain->updateVisuals();
        level->terrainList->appendChild(terrain);
        // The controller deletes its level.
        gs()->getSceneryLoader().setLevel(level);
    }

    std::vector<IceRock*> rocks() const {
        std::vector<IceRock*> found;
        for (BasicLink* l = gs()->getLayer(LAYER_ENEMIES)->firstChild; l; l = l->next)
            if (auto* r = dynamic_cast<IceRock*>(static_cast<OqaBase*>(l)); r && !r->bDestroyRequested)
                found.push_back(r);
        return found;
    }
};

void BM_TenRocksBreakOnTheTerrain(benchmark::State& state) {
    IceScene scene;
    if (!scene.ready() || !scene.bJoined) {
        state.SkipWithError("no OpenGL window or no joined client");
        return;
    }
    scene.addTerrain();
    OqaBase* layer = scene.gs()->getLayer(LAYER_ENEMIES);
    long chunks = 0;
    bool bAllBroke = true;
    for (auto _ : state) {
        state.PauseTiming();
        {
            RoleScope scope(scene.server.get());
            for (int i = 0; i < kIceRocks; ++i)
                createInOrder<IceRock>(new IceRock(), layer, [&](IceRock* r) {
                    r->construct(2, Vector(-300.0f + 65.0f * float(i), 100.0f), 200.0f, -HALF_PI);
                });
        }
        scene.advanceClock();
        {
            RoleScope scope(scene.server.get());
            state.ResumeTiming();

            layer->tick(scene.time, JoinedScene::kFrame);

            state.PauseTiming();
            const std::vector<IceRock*> made = scene.rocks();
            chunks += static_cast<long>(made.size());
            bAllBroke = bAllBroke && made.size() >= 2 * kIceRocks && made.size() <= 3 * kIceRocks;
            for (IceRock* r : made) r->requestDelete();
        }
        scene.tickServer();
        scene.tickClient();
        state.ResumeTiming();
    }
    if (!bAllBroke) state.SkipWithError("a frame did not break every rock into two or three chunks");
    const double n = double(state.iterations());
    state.counters["chunks"] = n > 0 ? double(chunks) / n : 0.0;
}
BENCHMARK(BM_TenRocksBreakOnTheTerrain)->Unit(benchmark::kMicrosecond);

void BM_EightJellyfishClientFrame(benchmark::State& state) {
    IceScene scene;
    if (!scene.ready() || !scene.bJoined) {
        state.SkipWithError("no OpenGL window or no joined client");
        return;
    }
    {
        RoleScope scope(scene.server.get());
        OqaBase* layer = scene.gs()->getLayer(LAYER_ENEMIES);
        for (int i = 0; i < kIceJellyfish; ++i) {
            const Vector at(-300.0f + 85.0f * float(i), i % 2 == 0 ? 80.0f : -80.0f);
            createInOrder<Jellyfish>(
                new Jellyfish(), layer, [](Jellyfish* j) { j->construct(); },
                [&](Jellyfish* j) { NavigatorJumpToRPC::send(j->navigator.get(), at, 0.0f, nullptr); });
        }
    }
    THEROLE = nullptr;
    for (int i = 0; i < 20; ++i) scene.step();
    int shown = 0;
    for (BasicLink* l = scene.gc()->getLayer(LAYER_ENEMIES)->firstChild; l; l = l->next)
        shown += dynamic_cast<Jellyfish*>(static_cast<OqaBase*>(l)) != nullptr;
    if (shown != kIceJellyfish) {
        state.SkipWithError("not every jellyfish reached the client");
        return;
    }
    for (int i = 0; i < 10; ++i) scene.drawClient();
    measureClientFrames(state, scene);
    state.counters["jellyfish"] = shown;
}
BENCHMARK(BM_EightJellyfishClientFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
