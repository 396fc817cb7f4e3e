// The server's tick of the enemies' shots: 300 bolts, 50 energy balls (whose
// glow ripples on the server too) and 20 grenades, each testing the
// players' side of 4 ships with their shields, which every shot misses.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "BenchGame.h"

#include "engine/core/Oqa.h"
#include "engine/core/ResourceManager.h"
#include "engine/gfx/MemoryImageFile.h"
#include "engine/gfx/Quad.h"
#include "engine/gfx/Texture.h"
#include "game/controller/GameController.h"
#include "game/framework/CreateInOrder.h"
#include "game/framework/GameObject.h"
#include "game/projectiles/BulletBolt.h"
#include "game/projectiles/BulletEnergyBall.h"
#include "game/projectiles/BulletGrenade.h"
#include "game/session/GameServer.h"

namespace {

constexpr int BOLTS = 300;
constexpr int BALLS = 50;
constexpr int GRENADES = 20;
constexpr int SHIPS = 4;

// A started server whose controller shows the logical screen; 4 ships low
// on it, each a circle of radius 16 inside a shield's of 40; the shots
// above them, out of every reach.
class EnemyShotsField {
public:
    BenchGame game;
    std::unique_ptr<Texture> corona;
    Quad debugPicture, sunPicture, limbPicture;
    std::vector<Bullet*> shots;

    EnemyShotsField() {
        GameController* controller = game.controller;
        for (int i = 0; i < SHIPS; ++i) {
            const float x = -300.0f + 200.0f * static_cast<float>(i);
            game.add(16.0f, x, -200.0f)->registerCollisionCircles(controller->getPlayerCircles());
            game.add(40.0f, x, -200.0f)->registerCollisionCircles(controller->getPlayerCircles());
        }
        // The pictures the shots look up on the server.
        game.engine.pResourceManager = new ResourceManager();
        debugPicture.setSize(16.0f, 16.0f);
        sunPicture.setSize(64.0f, 64.0f);
        limbPicture.setSize(16.0f, 16.0f);
        corona = std::make_unique<Texture>(64, 64, 0);
        Quad* coronaFrame = corona->makeQuad(ImageRect{0, 0, 64, 64});
        corona->skins.push_back(coronaFrame);
        ResourceManager* resources = game.engine.pResourceManager;
        resources->addResource(L"debugGroup:0", &debugPicture);
        resources->addResource(L"sun:0", &sunPicture);
        resources->addResource(L"specialForcesLimbs:3", &limbPicture);
        resources->addResource(L"godcorona2:0", coronaFrame);
        for (int i = 0; i < BOLTS; ++i) {
            auto* bolt = createInOrder(new BulletBolt(), controller, [](BulletBolt*) {});
            bolt->construct(0xff80ffffu,
                            Vector(-380.0f + static_cast<float>(i % 30) * 26.0f, 220.0f - static_cast<float>(i / 30) * 20.0f),
                            0.0f, 1.0f, 256.0f, 1.0f);
            shots.push_back(bolt);
        }
        for (int i = 0; i < BALLS; ++i) {
            auto* ball = createInOrder(new BulletEnergyBall(), controller, [](BulletEnergyBall*) {});
            ball->construct(0xff0080ffu,
                            Vector(-375.0f + static_cast<float>(i % 25) * 30.0f, 10.0f + static_cast<float>(i / 25) * 20.0f),
                            0.0f, -1.0f, 128.0f, 1.0f);
            shots.push_back(ball);
        }
        for (int i = 0; i < GRENADES; ++i) {
            auto* grenade = createInOrder(new BulletGrenade(), controller, [](BulletGrenade*) {});
            grenade->construct(Vector(-380.0f + static_cast<float>(i) * 40.0f, 60.0f), 0.0f);
            shots.push_back(grenade);
        }
        game.server->clearOutgoing();
    }
    EnemyShotsField(const EnemyShotsField&) = delete;
    EnemyShotsField& operator=(const EnemyShotsField&) = delete;

    // One server tick of every shot. A zero frame time keeps them in place,
    // so every tick does the same work.
    void tick() {
        ++game.engine.frameCount;
        for (Bullet* shot : shots) shot->tick(0.0, 0.0);
    }
};

void BM_EnemyShotsServerTick(benchmark::State& state) {
    EnemyShotsField field;
    for (auto _ : state) field.tick();
    for (Bullet* shot : field.shots)
        if (shot->bDestroyRequested) state.SkipWithError("a shot hit, exploded or left");
    state.counters["shots"] = static_cast<double>(field.shots.size());
}
BENCHMARK(BM_EnemyShotsServerTick)->Unit(benchmark::kMicrosecond);

}  // namespace
