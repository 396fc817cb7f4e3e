// The server's tick of the flamethrower satellites' flames: 4 ships with 6
// flamethrowers each, their flames in flight at their steady count (a flame
// every 0.095 s living 0.5 s: 6 each, 144 in all, spread along their path),
// sweeping among 300 enemy shots. Every frame each flame moves 0.02 s on
// from its own point of its path, tests the enemy circles when its 0.045 s
// are up and sweeps the enemy-shot layer.
#include <benchmark/benchmark.h>

#include <vector>

#include "BenchGame.h"
#include "engine/gfx/MathConstants.h"
#include "game/attachments/SatelliteFlamethrower.h"
#include "game/controller/GameController.h"
#include "game/framework/CreateInOrder.h"
#include "game/framework/GameObject.h"
#include "game/framework/GameObjectRPCs.h"
#include "game/projectiles/BulletFlamethrower.h"
#include "game/session/GameServer.h"

namespace {

constexpr int kGunShips = 4;
constexpr int GUNS_PER_SHIP = 6;
constexpr int FLAMES_PER_GUN = 6;
constexpr int ENEMY_SHOTS = 300;
constexpr double FRAME = 0.02;
// Where a ship's six stations sit, facing up.
constexpr float DOCK_X[GUNS_PER_SHIP] = {-90.0f, -50.0f, -25.0f, 25.0f, 50.0f, 90.0f};
constexpr float DOCK_Y[GUNS_PER_SHIP] = {-40.0f, -20.0f, -70.0f, -70.0f, -20.0f, -40.0f};

class FlameField {
public:
    BenchGame game;
    std::vector<BulletFlamethrower*> flames;
    // Each flame's point of its path and of its hit-test wait, restored every frame.
    std::vector<float> progress;
    std::vector<double> hitWait;
    std::vector<GameObject*> enemyShots;

    FlameField() {
        GameController* controller = game.controller;
        // The bare controller has no layers: the two the flames use are given here.
        auto* playerShots = new OqaBase();
        auto* enemyLayer = new OqaBase();
        controller->appendChild(playerShots);
        controller->appendChild(enemyLayer);
        controller->setLayer(LAYER_PLAYER_BULLETS, playerShots);
        controller->setLayer(LAYER_ENEMY_BULLETS, enemyLayer);
        for (int ship = 0; ship < kGunShips; ++ship) {
            const float shipX = -300.0f + 200.0f * static_cast<float>(ship);
            for (int dock = 0; dock < GUNS_PER_SHIP; ++dock) {
                auto* gun = registerInOrder(new SatelliteFlamethrower(), controller);
                const Vector at(shipX + DOCK_X[dock], -200.0f + DOCK_Y[dock], 0.0f);
                for (int shot = 0; shot < FLAMES_PER_GUN; ++shot) gun->local_fire(at, 0.0f, HALF_PI);
            }
        }
        for (BasicLink* l = playerShots->firstChild; l; l = l->next)
            if (auto* flame = dynamic_cast<BulletFlamethrower*>(static_cast<OqaBase*>(l))) {
                const size_t i = flames.size();
                flames.push_back(flame);
                progress.push_back(static_cast<float>(i % FLAMES_PER_GUN) / FLAMES_PER_GUN);
                hitWait.push_back(0.045 * static_cast<double>(i % 3) / 3.0);
            }
        // The enemy shots over the upper field, a grid 30 wide.
        for (int i = 0; i < ENEMY_SHOTS; ++i) {
            GameObject* shot = createInOrder(new GameObject(), enemyLayer, [](GameObject*) {});
            GameObjectSetPositionRPC::send(shot, Vector(-390.0f + static_cast<float>(i % 30) * 27.0f,
                                                        -160.0f + static_cast<float>(i / 30) * 40.0f));
            enemyShots.push_back(shot);
        }
        game.server->clearOutgoing();
    }
    FlameField(const FlameField&) = delete;
    FlameField& operator=(const FlameField&) = delete;

    // One server frame of every flame, each from its own restored point, the
    // swept shots back in play: every frame does the same work.
    int frame() {
        ++game.engine.frameCount;
        for (GameObject* shot : enemyShots) shot->bDestroyRequested = false;
        for (size_t i = 0; i < flames.size(); ++i) {
            BulletFlamethrower* flame = flames[i];
            flame->flight.progress = progress[i];
            flame->hitTimer = hitWait[i];
            flame->bDestroyRequested = false;
            flame->tick(0.0, FRAME);
        }
        int swept = 0;
        for (GameObject* shot : enemyShots) swept += shot->bDestroyRequested;
        return swept;
    }
};

void BM_SatelliteFlamesServerTick(benchmark::State& state) {
    FlameField field;
    int swept = 0;
    for (auto _ : state) swept = field.frame();
    if (field.flames.size() != static_cast<size_t>(kGunShips * GUNS_PER_SHIP * FLAMES_PER_GUN))
        state.SkipWithError("not every flame was fired");
    state.counters["flames"] = static_cast<double>(field.flames.size());
    state.counters["swept"] = swept;
}
BENCHMARK(BM_SatelliteFlamesServerTick)->Unit(benchmark::kMicrosecond);

}  // namespace
