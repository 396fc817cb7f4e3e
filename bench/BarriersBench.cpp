// The server's frame of 64 bent barrier segments (three circles each, placed
// through the bend of the segment's picture) over 300 hyper-gun shots that
// fly up the lanes between them: every segment's tick (navigation, turn, circles) and every
// shot's test against the enemy circles, which it misses.
#include <benchmark/benchmark.h>

#include <vector>

#include "BenchGame.h"

#include "engine/core/Oqa.h"
#include "engine/core/ResourceManager.h"
#include "engine/gfx/MathConstants.h"
#include "engine/gfx/Quad.h"
#include "engine/gfx/Skin.h"
#include "engine/gfx/Texture.h"
#include "fx/BendingQuad.h"
#include "game/controller/GameController.h"
#include "game/enemies/Barrier5A1.h"
#include "game/framework/CollisionCircle.h"
#include "game/framework/CreateInOrder.h"
#include "game/navigation/Navigator.h"
#include "game/navigation/NavigatorRPCs.h"
#include "game/projectiles/BulletHyperGun1.h"
#include "game/session/GameServer.h"

namespace {

constexpr int kSegments = 64;
constexpr int kShots = 300;

void BM_BentBarriers64Under300Shots(benchmark::State& state) {
    BenchGame game;
    GameController* controller = game.controller;
    // The segment's and the streak's pictures, the only resources here.
    game.engine.pResourceManager = new ResourceManager();
    Quad segmentPicture;
    segmentPicture.setSize(80.0f, 40.0f);
    game.engine.pResourceManager->addResource(L"barrier5:0", &segmentPicture);
    Quad streakPicture;
    streakPicture.setSize(100.0f, 8.0f);
    game.engine.pResourceManager->addResource(L"bulletHyperGun:1", &streakPicture);
    // The damage display: four 16 x 16 frames side by side.
    Texture leds(64, 16, 0);
    for (Skin* skin : leds.skins) delete skin;
    leds.skins.clear();
    for (int i = 0; i < 4; ++i) leds.skins.push_back(leds.makeQuad(ImageRect{16 * i, 0, 16, 16 * i + 16}));
    game.engine.pResourceManager->addResource(L"barrier5damageLeds", &leds);

    // 8 x 8 segments over the upper half, each bent by a quarter turn.
    auto* holder = new OqaBase();
    controller->appendChild(holder);
    std::vector<Barrier5A1*> segments;
    for (int i = 0; i < kSegments; ++i) {
        const Vector at(-350.0f + 100.0f * static_cast<float>(i % 8), 220.0f - 25.0f * static_cast<float>(i / 8));
        segments.push_back(createInOrder<Barrier5A1>(
            new Barrier5A1(), holder, [](Barrier5A1* b) { b->construct(nullptr, 1.0f, 1.0f, QUARTER_PI, 0.0f); },
            [&](Barrier5A1* b) { NavigatorJumpToRPC::send(b->navigator.get(), at, 0.0f, nullptr); }));
    }
    // Shots up the seven lanes between the segments' columns, 50 units from
    // their centres, over the whole height: each passes beside the circles.
    std::vector<BulletHyperGun1*> shots;
    for (int i = 0; i < kShots; ++i) {
        auto* shot = createInOrder(new BulletHyperGun1(), controller, [](BulletHyperGun1*) {});
        shot->construct(nullptr,
                        Vector(-300.0f + static_cast<float>(i % 7) * 100.0f, -230.0f + static_cast<float>(i / 7) * 11.0f),
                        0.0f, HALF_PI, 1500.0f);
        shot->travelled = 200.0f;
        shot->bTargetsEnemies = true;
        shots.push_back(shot);
    }
    game.server->clearOutgoing();
    // Placed a frame ago: the circles sweep nothing from where they were made.
    double time = 0.0;
    for (int frame = 0; frame < 2; ++frame) {
        ++game.engine.frameCount;
        holder->tick(time, 0.0);
    }
    int circles = 0;
    for (BasicLink* link = controller->getEnemyCircles()->firstChild; link; link = link->next) {
        const CollisionCircle* c = static_cast<CollisionCircleEntry*>(link)->circle.get();
        circles += c && c->bEnabled && c->bOnScreen ? 1 : 0;
    }
    int bent = 0;
    for (Barrier5A1* segment : segments) bent += dynamic_cast<BendingQuad*>(segment->pSkin) ? 1 : 0;

    for (auto _ : state) {
        ++game.engine.frameCount;
        time += 0.02;
        // Held in place: the segments have no path, the shots no frame time.
        holder->tick(time, 0.02);
        for (BulletHyperGun1* shot : shots) shot->tick(0.0, 0.0);
        game.server->clearOutgoing();
    }
    for (BulletHyperGun1* shot : shots)
        if (shot->bStopped) state.SkipWithError("a shot hit a segment");
    if (bent != kSegments) state.SkipWithError("a segment is not bent");
    if (circles != 3 * kSegments) state.SkipWithError("not every circle on screen");
    state.counters["circles"] = circles;
    state.counters["shots"] = kShots;
}

}  // namespace

BENCHMARK(BM_BentBarriers64Under300Shots)->Unit(benchmark::kMicrosecond);
