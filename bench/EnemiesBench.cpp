// Time per frame of 330 chickens as a client sees them: each flaps, bobs on
// its path, turns its head and places its face and wings (the client's tick,
// with the server's sections skipped), and all are drawn in three layers
// with the data set's pictures into a real OpenGL window; the tick alone,
// the drawing alone and both. The chickens are made on a server role in the
// creation order, as a wave makes them; the frames run with a client role
// current. Then the server's tick of 300 eggs, each testing its point against
// the circles of 4 ships that it misses.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "AllocationCounter.h"
#include "BenchGame.h"
#include "MenuBenchScene.h"
#include "engine/core/object/RuntimeClassManager.h"
#include "engine/gfx/Context.h"
#include "engine/net/NetConnection.h"
#include "engine/net/OqaNetwork.h"
#include "engine/gfx/MathConstants.h"
#include "game/controller/GameController.h"
#include "game/enemies/Razizor.h"
#include "game/enemies/RazizorRPCs.h"
#include "game/framework/CollisionCircle.h"
#include "game/framework/CreateInOrder.h"
#include "game/framework/GameObject.h"
#include "game/navigation/Navigator.h"
#include "game/navigation/NavigatorRPCs.h"
#include "game/projectiles/Egg5.h"
#include "game/session/GameClient.h"
#include "game/session/GameServer.h"
#include "platform/NetAddress.h"

namespace {

constexpr int kChickens = 330;

class ChickenScene : public MenuBenchScene {
public:
    std::unique_ptr<GameServer> server;
    std::unique_ptr<GameClient> client;
    Context* stage = nullptr;
    std::vector<Razizor*> chickens;

    ChickenScene() {
        if (!bWindow) return;
        engine.pNetwork = new OqaNetwork();
        RuntimeClassManager::getInstance()->buildClassArray();
        server = std::make_unique<GameServer>(L"QV5demo", L"Host", 0, 4, nullptr, 5.05);
        server->connection = new NetConnection(NetAddress(L"localhost", 0));
        server->bOwnsConnection = true;
        server->start();
        client = std::make_unique<GameClient>(L"QV5demo", L"Guest", 0, nullptr, 5.05);
        stage = new Context();
        RoleScope scope(server.get());
        // Rows of the first wave's chickens across the view, every fourth
        // armoured, half of them looking around.
        for (int i = 0; i < kChickens; ++i) {
            const float x = -380.0f + 25.0f * static_cast<float>(i % 30);
            const float y = 220.0f - 40.0f * static_cast<float>(i / 30);
            Razizor* chicken = createInOrder<Razizor>(
                new Razizor(), nullptr, [](Razizor* r) { RazizorConstructRPC::send(r); },
                [&](Razizor* r) {
                    RazizorSetBodySkinRPC::send(r, i % 4 == 3 ? 2 : 0, i);
                    RazizorSetFaceSkinRPC::send(r, i % 4 == 3 ? 3 : 0);
                    RazizorSetLookModeRPC::send(r, i % 2);
                    NavigatorJumpToRPC::send(r->navigator.get(), Vector(x, y), 0.0f, nullptr);
                });
            // The flight and the looks, not the eggs.
            chicken->minFireSeparation = 0.0;
            stage->appendChild(chicken);
            chickens.push_back(chicken);
        }
        server->clearOutgoing();
    }
    ~ChickenScene() {
        if (stage) {
            RoleScope scope(server.get());
            delete stage;
        }
        client.reset();
        server.reset();
    }

    void tickChickens() {
        RoleScope scope(client.get());
        advance(0.02);
    }
    void drawChickens() {
        RoleScope scope(client.get());
        render();
    }

protected:
    Context* screen() const override { return stage; }
};

void runChickens(benchmark::State& state, bool bTick, bool bDraw) {
    ChickenScene scene;
    if (!scene.ready()) {
        state.SkipWithError("no OpenGL window");
        return;
    }
    for (auto _ : state) {
        if (bTick) scene.tickChickens();
        if (bDraw) scene.drawChickens();
    }
    state.counters["chickens"] = kChickens;
}

void BM_Chickens330ClientTick(benchmark::State& state) { runChickens(state, true, false); }
void BM_Chickens330Render(benchmark::State& state) { runChickens(state, false, true); }
void BM_Chickens330ClientFrame(benchmark::State& state) { runChickens(state, true, true); }

// A started server with 4 ships low on the field (a hull and a cockpit circle
// each, in the player circles) and 300 eggs over the upper field, held still
// so that every frame does the same work: the flight, the visibility and
// floor tests, and the walk over all 8 circles, which every egg misses.
void BM_Eggs300ServerTick(benchmark::State& state) {
    BenchGame game;
    std::vector<GameObject*> ships;
    for (int i = 0; i < 4; ++i) {
        GameObject* ship = game.add(18.0f, -300.0f + static_cast<float>(i) * 200.0f, -200.0f);
        CollisionCircle::create(ship, Vector(0.0f, 10.0f), 8.0f);
        ship->registerCollisionCircles(game.controller->getPlayerCircles());
        ships.push_back(ship);
    }
    // Placed a frame ago: the circles sweep nothing from where they were made.
    for (int frame = 0; frame < 2; ++frame) {
        ++game.engine.frameCount;
        for (GameObject* ship : ships) ship->updateVisuals();
    }
    int circles = 0;
    for (BasicLink* link = game.controller->getPlayerCircles()->firstChild; link; link = link->next) {
        const CollisionCircle* c = static_cast<CollisionCircleEntry*>(link)->circle.get();
        circles += c && c->bEnabled && c->bOnScreen ? 1 : 0;
    }
    auto* holder = new OqaBase();
    game.controller->appendChild(holder);
    for (int i = 0; i < 300; ++i) {
        const Vector at(-380.0f + static_cast<float>(i % 20) * 40.0f, 200.0f - static_cast<float>(i / 20) * 20.0f);
        createInOrder(new Egg5(), holder, [&](Egg5* e) { e->construct(true, at, 0.0f, -HALF_PI, 0.0f, 1.0f); });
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
    int live = 0;
    for (BasicLink* link = holder->firstChild; link; link = link->next)
        live += static_cast<OqaBase*>(link)->bDestroyRequested ? 0 : 1;
    if (live != 300) state.SkipWithError("an egg hit, broke or left");
    state.counters["circles"] = circles;
    state.counters["eggs/s"] = benchmark::Counter(300.0, benchmark::Counter::kIsIterationInvariantRate);
}

}  // namespace

BENCHMARK(BM_Eggs300ServerTick)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Chickens330ClientTick)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Chickens330Render)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Chickens330ClientFrame)->Unit(benchmark::kMicrosecond);
