// Fast bullets in one frame: 500 live hyper-gun shots on the server, each
// testing its beam against 300 on-screen enemy circles that it misses, and
// the same 500 on a client, where they only fly and clip their streaks.
// Also 300 shots against 300 enemies that move every frame, with the
// collision broad phase on and off.
#include <benchmark/benchmark.h>

#include <vector>

#include "BenchGame.h"

#include "engine/core/Oqa.h"
#include "engine/core/ResourceManager.h"
#include "engine/gfx/MathConstants.h"
#include "engine/gfx/Quad.h"
#include "game/controller/GameController.h"
#include "game/framework/CircleGrid.h"
#include "game/framework/CreateInOrder.h"
#include "game/framework/GameObject.h"
#include "game/projectiles/BulletHyperGun1.h"
#include "game/session/GameServer.h"

namespace {

constexpr int BULLETS = 500;
constexpr int CIRCLES = 300;

// A started server whose controller shows the logical screen, 300 enemy
// circles of radius 12 on a 20 x 15 grid 40 units apart, and 500 hyper-gun
// shots (100-unit streaks) flying up the lanes between the grid's columns,
// 20 units from the nearest circle centres: every beam misses every circle.
class BulletField {
public:
    BenchGame game;
    Quad streakPicture;  // copied into each streak by setSource
    std::vector<BulletFast*> bullets;
    std::vector<GameObject*> enemies;

    explicit BulletField(int bulletCount = BULLETS) {
        GameController* controller = game.controller;
        for (int i = 0; i < CIRCLES; ++i) {
            GameObject* enemy = game.add(12.0f, -380.0f + static_cast<float>(i % 20) * 40.0f,
                                         200.0f - static_cast<float>(i / 20) * 24.0f);
            enemy->registerCollisionCircles(controller->getEnemyCircles());
            enemies.push_back(enemy);
        }
        // The streak's picture, the only resource here (the controller came
        // without any: it looks up none where there is no resource manager).
        game.engine.pResourceManager = new ResourceManager();
        streakPicture.setSize(100.0f, 8.0f);
        game.engine.pResourceManager->addResource(L"bulletHyperGun:1", &streakPicture);
        for (int i = 0; i < bulletCount; ++i) {
            auto* bullet = createInOrder(new BulletHyperGun1(), controller, [](BulletHyperGun1*) {});
            bullet->construct(nullptr, Vector(-360.0f + static_cast<float>(i % 20) * 40.0f,
                                              -230.0f + static_cast<float>(i / 20) * 18.0f),
                              0.0f, PI / 2.0f, 1500.0f);
            // Long out of the muzzle, and aimed at the enemies.
            bullet->travelled = 200.0f;
            bullet->bTargetsEnemies = true;
            bullets.push_back(bullet);
        }
        game.server->clearOutgoing();
    }
    BulletField(const BulletField&) = delete;
    BulletField& operator=(const BulletField&) = delete;

    // One frame of every bullet. A zero frame time keeps them in place, so
    // every frame does the same work.
    void frame() {
        ++game.engine.frameCount;
        for (BulletFast* bullet : bullets) bullet->tick(0.0, 0.0);
    }

    // Every enemy steps half a unit sideways, one way then back: its circle
    // moves, as in play, so the broad phase builds again each frame.
    void moveEnemies() {
        const float step = (game.engine.frameCount & 1) ? 0.5f : -0.5f;
        for (GameObject* enemy : enemies) {
            enemy->position.x += step;
            enemy->updateVisuals();
        }
    }
};

void BM_BulletsServerFrame(benchmark::State& state) {
    BulletField field;
    for (auto _ : state) field.frame();
    for (BulletFast* bullet : field.bullets)
        if (bullet->bStopped) state.SkipWithError("a bullet hit a circle");
    state.counters["builds"] = static_cast<double>(field.game.controller->getEnemyCircleGrid()->getBuildCount());
    state.counters["bullet x circle"] =
        benchmark::Counter(BULLETS * CIRCLES, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BulletsServerFrame)->Unit(benchmark::kMicrosecond);

// 300 shots against 300 enemies that move each frame: the enemies' moves and
// every bullet's hit test. Argument 1: the broad phase on; 0: off.
void BM_Collisions300x300(benchmark::State& state) {
    const bool bWas = CircleGrid::bEnabled;
    CircleGrid::bEnabled = state.range(0) != 0;
    {
        BulletField field(300);
        for (auto _ : state) {
            field.moveEnemies();
            field.frame();
        }
        for (BulletFast* bullet : field.bullets)
            if (bullet->bStopped) state.SkipWithError("a bullet hit a circle");
        state.counters["builds"] = static_cast<double>(field.game.controller->getEnemyCircleGrid()->getBuildCount());
    }
    CircleGrid::bEnabled = bWas;
    state.SetLabel(state.range(0) ? "broad phase" : "whole list");
}
BENCHMARK(BM_Collisions300x300)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The same frame where the role is a client: flight and clipping only.
void BM_BulletsClientFrame(benchmark::State& state) {
    BulletField field;
    field.game.server->bServer = false;
    for (auto _ : state) field.frame();
    field.game.server->bServer = true;
    state.counters["per bullet"] =
        benchmark::Counter(BULLETS, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BulletsClientFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
