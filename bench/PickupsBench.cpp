// The server's pick-up work in one frame: 300 falling coins integrate,
// run their touch test against 4 ships of 2 collector circles each (none
// close enough to collect, so every circle is tested) and bounce off the
// side walls, sending each correction. Reports the time per frame and the
// heap allocations of the timed loop ("allocs"), which must be 0.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "BenchGame.h"
#include "game/collectibles/CollectibleCoin.h"
#include "game/controller/GameController.h"
#include "game/framework/CollisionCircle.h"
#include "game/framework/CreateInOrder.h"
#include "game/framework/GameObject.h"
#include "game/session/GameServer.h"

namespace {

void BM_PickupsServerTick300(benchmark::State& state) {
    BenchGame game;
    // Four ships low on the field, two circles each, in the player circles.
    for (int i = 0; i < 4; ++i) {
        GameObject* ship = game.add(18.0f, -300.0f + static_cast<float>(i) * 200.0f, -215.0f);
        CollisionCircle::create(ship, Vector(0.0f, 10.0f), 8.0f);
        for (BasicLink* link = ship->collisionCircles.firstChild; link; link = link->next)
            static_cast<CollisionCircle*>(link)->bPrimary = true;
        ship->updateVisuals();
        ship->registerCollisionCircles(game.controller->getPlayerCircles());
    }
    // Every circle is a collector on screen: none is skipped early.
    int collectors = 0;
    for (BasicLink* link = game.controller->getPlayerCircles()->firstChild; link; link = link->next) {
        const CollisionCircle* c = static_cast<CollisionCircleEntry*>(link)->circle.get();
        collectors += c && c->bEnabled && c->bOnScreen && c->bPrimary && !c->bPassive ? 1 : 0;
    }
    // 300 coins over the upper field. Without gravity they keep flying
    // from side wall to side wall, so every frame is a steady one.
    auto* holder = new OqaBase();
    game.controller->appendChild(holder);
    for (int i = 0; i < 300; ++i) {
        const Vector at(-390.0f + static_cast<float>(i % 30) * 26.0f, 200.0f - static_cast<float>(i / 30) * 20.0f);
        auto* coin = createInOrder(new CollectibleCoin(), holder, [&](CollectibleCoin* c) { c->construct(i % 3, at); });
        coin->gravity = 0.0f;
        coin->velocity = Vector(100.0f + static_cast<float>(i % 7) * 30.0f, 0.0f);
    }
    game.server->clearOutgoing();
    double time = 0.0;
    const long before = heapAllocations();
    for (auto _ : state) {
        ++game.engine.frameCount;
        time += 0.02;
        holder->tick(time, 0.02);
        game.server->clearOutgoing();
    }
    state.counters["allocs"] = static_cast<double>(heapAllocations() - before);
    state.counters["collectors"] = collectors;
    state.counters["pickups/s"] = benchmark::Counter(300.0, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_PickupsServerTick300)->Unit(benchmark::kMicrosecond);

}  // namespace
