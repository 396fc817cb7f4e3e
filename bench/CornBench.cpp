// The server's frame in which two fully heated corn cobs pop: each sends
// its overheat, takes the heat's damage, scores for the player who hit it
// last and bursts into 32 popcorn pieces, 64 pick-ups registered and sent
// in one frame, and both cobs leave every peer. Measured: the enemy
// layer's tick of that frame and the bytes it adds to the server's
// outgoing packet. No pictures: the server draws nothing.
//
// Measured (Release, 8 shared cores under load): about 37 us for the frame
// and 23 bytes sent. The pieces cost no bytes: every peer makes them itself
// from the overheat call, so the packet carries only the two overheat calls
// and the two cobs' deletions.
#include <benchmark/benchmark.h>

#include <vector>

#include "BenchGame.h"

#include "engine/core/Oqa.h"
#include "engine/core/io/Packet.h"
#include "game/collectibles/CollectiblePopcorn.h"
#include "game/controller/GameController.h"
#include "game/enemies/Corn.h"
#include "game/framework/CreateInOrder.h"
#include "game/framework/PlayerInfo.h"
#include "game/player/PlayerObject.h"
#include "game/session/GameServer.h"

namespace {

constexpr int kCobs = 2;
constexpr int kPieces = 32 * kCobs;

void BM_TwoCobsPopInOneServerFrame(benchmark::State& state) {
    BenchGame game;
    GameController* controller = game.controller;
    // The bare controller has no layers: the two the cobs use are given here.
    auto* enemies = new OqaBase();
    auto* pickups = new OqaBase();
    controller->appendChild(enemies);
    controller->appendChild(pickups);
    controller->setLayer(LAYER_ENEMIES, enemies);
    controller->setLayer(LAYER_COLLECTIBLES, pickups);
    // The player who shot the cobs last.
    auto* record = registerInOrder(new PlayerInfo(), controller);
    auto* ship = createInOrder(new PlayerObject(), controller, [](PlayerObject*) {});
    record->pPlayerObject.set(ship);

    double time = 0.0;
    int64_t bytes = 0;
    int frames = 0;
    bool bAllPopped = true;
    for (auto _ : state) {
        state.PauseTiming();
        // Two still cobs in the middle band at full heat.
        for (int i = 0; i < kCobs; ++i) {
            Corn* cob = createInOrder<Corn>(new Corn(), enemies, [&](Corn* c) {
                c->construct(Vector(-150.0f + 300.0f * static_cast<float>(i), 0.0f), 0.0f, 0.0f, 1.0f, 0.5f);
            });
            cob->heat = 1.0f;
            cob->lastHitter.set(record);
        }
        game.server->clearOutgoing();
        ++game.engine.frameCount;
        time += 0.02;
        state.ResumeTiming();

        enemies->tick(time, 0.02);

        state.PauseTiming();
        bytes += game.server->outPacket->usedLength();
        ++frames;
        int pieces = 0;
        for (BasicLink* link = pickups->firstChild; link; link = link->next) {
            auto* piece = dynamic_cast<CollectiblePopcorn*>(static_cast<OqaBase*>(link));
            pieces += piece ? 1 : 0;
            static_cast<OqaBase*>(link)->bDestroyRequested = true;
        }
        if (pieces != kPieces || enemies->firstChild) bAllPopped = false;
        // The pieces leave before the next frame's cobs come.
        pickups->tick(time, 0.0);
        game.server->clearOutgoing();
        state.ResumeTiming();
    }
    if (!bAllPopped) state.SkipWithError("a frame did not pop both cobs into 64 pieces");
    state.counters["pickups"] = kPieces;
    state.counters["bytes_sent"] = frames > 0 ? static_cast<double>(bytes) / frames : 0.0;
}

}  // namespace

BENCHMARK(BM_TwoCobsPopInOneServerFrame)->Unit(benchmark::kMicrosecond);
