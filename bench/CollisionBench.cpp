// The server's collision work: one ship's crash test against 300 enemy
// circles through the controller's list, and N swept circles tested
// against M circles, as bullets against enemies.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "BenchGame.h"
#include "engine/core/Oqa.h"
#include "game/controller/GameController.h"
#include "game/framework/CollisionCircle.h"
#include "game/framework/GameObject.h"
#include "game/framework/GameObjectRPCs.h"

namespace {

// 300 enemies spread over the field, none touching the ship below them:
// every entry is walked. The argument is how far the ship moved sideways
// this frame (0: one test per entry; 200: six sub-steps).
void BM_CrashTest300(benchmark::State& state) {
    BenchGame game;
    GameObject* ship = game.add(18.0f, 0.0f, -220.0f);
    for (int i = 0; i < 300; ++i) {
        GameObject* enemy = game.add(12.0f, -380.0f + static_cast<float>(i % 20) * 40.0f,
                                     200.0f - static_cast<float>(i / 20) * 24.0f);
        enemy->registerCollisionCircles(game.controller->getEnemyCircles());
    }
    ++game.engine.frameCount;
    GameObjectSetPositionRPC::send(ship, Vector(static_cast<float>(state.range(0)), -220.0f));
    for (auto _ : state) ship->checkCrashCollisions();
    state.counters["entries/s"] = benchmark::Counter(300.0, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_CrashTest300)->Arg(0)->Arg(200);

// N circles of radius 4 that moved 60 units this frame against M circles of radius 12.
void BM_SweptCircles(benchmark::State& state) {
    Oqa engine{Oqa::BareTag{}};
    const int n = static_cast<int>(state.range(0));
    const int m = static_cast<int>(state.range(1));
    std::vector<std::unique_ptr<CollisionCircle>> bullets, targets;
    for (int i = 0; i < n; ++i) {
        auto c = std::make_unique<CollisionCircle>();
        c->worldRadius = 4.0f;
        c->worldPosition = Vector(-390.0f + static_cast<float>(i % 40) * 20.0f, static_cast<float>(i / 40) * 10.0f);
        c->previousPosition = c->worldPosition - Vector(0.0f, 60.0f);
        bullets.push_back(std::move(c));
    }
    for (int j = 0; j < m; ++j) {
        auto c = std::make_unique<CollisionCircle>();
        c->worldRadius = 12.0f;
        c->worldPosition = Vector(-395.0f + static_cast<float>(j % 30) * 27.0f, 150.0f + static_cast<float>(j / 30) * 30.0f);
        targets.push_back(std::move(c));
    }
    for (auto _ : state) {
        int hits = 0;
        for (const auto& b : bullets)
            for (const auto& t : targets) hits += b->sweepHitsCircle(t.get()) ? 1 : 0;
        benchmark::DoNotOptimize(hits);
    }
    state.counters["tests/s"] =
        benchmark::Counter(static_cast<double>(n) * m, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_SweptCircles)->Args({100, 100})->Args({300, 60})->Args({1000, 30});

}  // namespace
