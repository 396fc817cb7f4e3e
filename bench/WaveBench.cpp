// Waves of the campaign on a server and a client role joined over the emulated
// localhost, with the data set's pictures in a real OpenGL window. Creation
// and build (the wave object as the campaign table makes it, then its
// formations, as the controller's state change runs them on every peer) of the
// first wave and of the waves at indices 5, 10, 11, 16, 17, 20, 23, 25, 26,
// 41, 43, 46, 47, 60, 68, 80, 81, 82, 83, 86, 87, 90, 95, 97, 98, 110, 111,
// 113, 114 and 116. Server and client ticks of the flowers wave (48 chicks
// circling), the wandering cages (index 85), the highway (index 65) 40 s in
// with all four lanes driving, the quadrant wave (index 80) with all 180
// enemies on its rippling lattice, the rippling lattice (index 95) with its
// 114 queue heads on the knots and the chaingun weave (index 62) with a
// flight's chicks weaving past firing turrets. A client frame of the first
// wave's third lattice (sixteen birds swaying on their knots) with the HUD,
// and a busy wave on it (300 chicks and chickens, 400 eggs, 1,000 exhaust
// puffs, the HUD), each drawn with the graphics' batching on and off,
// reporting the frame's draw calls. One table creates and builds each of
// the campaign's 72 scripted indices on either role, with the registered
// objects each makes. The final chapter's shell formation (index 105): its
// build on each role, and a server frame of it at rest on its lattice with
// 300 eggs held still over it and 4 ships below.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "JoinedScene.h"
#include "PixelCounters.h"
#include "engine/gfx/MathConstants.h"
#include "engine/net/NetRole.h"
#include "engine/net/OqaNetwork.h"
#include "game/controller/GameController.h"
#include "game/effects/ExhaustEmitter.h"
#include "game/enemies/BarrierBase.h"
#include "game/enemies/BarrierSphere.h"
#include "game/enemies/Chaingun.h"
#include "game/enemies/Chick.h"
#include "game/enemies/ChickRPCs.h"
#include "game/enemies/EggshellCoin.h"
#include "game/enemies/GroupDelay.h"
#include "game/enemies/GroupFirstN.h"
#include "game/enemies/HelperGrid.h"
#include "game/enemies/Razizor.h"
#include "game/enemies/RazizorRPCs.h"
#include "game/framework/CollisionCircle.h"
#include "game/framework/GameObject.h"
#include "game/framework/CreateInOrder.h"
#include "game/navigation/Navigator.h"
#include "game/navigation/NavigatorRPCs.h"
#include "game/player/PlayerObject.h"
#include "game/projectiles/Egg5.h"
#include "game/session/GameClient.h"
#include "game/session/GameServer.h"
#include "game/vocabulary/ControllerState.h"
#include "game/waves/Wave.h"
#include "support/ScriptedIndices.h"

namespace {

// The shell formation's rest: eggs held over it, ship stand-ins joining the
// player's ship low on the field.
constexpr int kShellRestEggs = 300;
constexpr int kShellRestShips = 4;
constexpr int kShellFormation = 44;

// The busy wave: birds, eggs, and exhaust streams of 20 puffs each.
constexpr int kBusyBirds = 300;
constexpr int kBusyEggs = 400;
constexpr int kBusyStreams = 50;
constexpr int kBusyPuffsPerStream = 20;

using WaveBenchOnEveryPeer = OnEveryPeer;

void collectWaveBenchBirds(OqaBase* object, std::vector<Enemy*>* found) {
    for (BasicLink* link = object->firstChild; link; link = link->next) {
        auto* child = static_cast<OqaBase*>(link);
        if (dynamic_cast<Chick*>(child) || dynamic_cast<Razizor*>(child)) found->push_back(static_cast<Enemy*>(child));
        collectWaveBenchBirds(child, found);
    }
}

// Live walls, chicks and chickens under the object.
void countWaveBenchCages(OqaBase* object, int* walls, int* chicks, int* chickens) {
    for (BasicLink* link = object->firstChild; link; link = link->next) {
        auto* child = static_cast<OqaBase*>(link);
        auto* enemy = dynamic_cast<Enemy*>(child);
        if (enemy && !enemy->bDestroyRequested) {
            if (dynamic_cast<BarrierBase*>(child)) ++*walls;
            if (dynamic_cast<Chick*>(child)) ++*chicks;
            if (dynamic_cast<Razizor*>(child)) ++*chickens;
        }
        countWaveBenchCages(child, walls, chicks, chickens);
    }
}

bool waveBenchLatticeOut(GameController* gc, int knots) {
    for (BasicLink* q = gc->getLayer(LAYER_ENEMIES)->firstChild; q; q = q->next)
        for (BasicLink* s = q->firstChild; s; s = s->next)
            for (BasicLink* part = s->firstChild; part; part = part->next)
                if (auto* lattice = dynamic_cast<HelperGrid*>(static_cast<OqaBase*>(part)))
                    if (lattice->knotsX == knots) return true;
    return false;
}

class WaveFirstScene : public JoinedScene {
public:
    WaveFirstScene() { join(); }

    void step() override {
        shelterShips();
        JoinedScene::step();
    }
    void drawClient() override {
        engine.renderablesConsidered = engine.renderablesDrawn = engine.vertices = 0;
        JoinedScene::drawClient();
    }

    // The ships neither crash into the birds nor are hit: only the bench's
    // shots end birds.
    void shelterShips() {
        for (BasicLink* link = gs()->getLayer(LAYER_SHIPS)->firstChild; link; link = link->next)
            if (auto* ship = dynamic_cast<PlayerObject*>(static_cast<OqaBase*>(link)))
                for (BasicLink* c = ship->collisionCircles.firstChild; c; c = c->next)
                    if (auto* circle = dynamic_cast<CollisionCircle*>(static_cast<OqaBase*>(c))) circle->bEnabled = false;
    }

    // The wave object of the index as the campaign table makes it, and its
    // formations, on the role; then both gone again.
    static void createAndBuild(NetRole* role, int32_t waveIndex, bool bMeasured, benchmark::State& state) {
        Wave* wave = nullptr;
        {
            WaveBenchOnEveryPeer everyPeer(role);
            GameController* gc = controllerOf(role);
            const int32_t shown = gc->getWaveIndex();
            gc->setWaveIndex(waveIndex);
            wave = gc->createWaveObject(nullptr);
            gc->setWaveIndex(shown);
            wave->local_createWave(nullptr);
        }
        if (bMeasured) state.PauseTiming();
        {
            WaveBenchOnEveryPeer everyPeer(role);
            wave->local_endWave();
            wave->requestDelete();
        }
        if (bMeasured) state.ResumeTiming();
    }

    // Registered objects the wave of the index and its formations make on
    // the role (created and built as createAndBuild does, then gone again).
    static int64_t countCreated(NetRole* role, int32_t waveIndex) {
        const size_t before = role->objectMap.size();
        WaveBenchOnEveryPeer everyPeer(role);
        GameController* gc = controllerOf(role);
        const int32_t shown = gc->getWaveIndex();
        gc->setWaveIndex(waveIndex);
        Wave* wave = gc->createWaveObject(nullptr);
        gc->setWaveIndex(shown);
        wave->local_createWave(nullptr);
        const auto made = static_cast<int64_t>(role->objectMap.size()) - static_cast<int64_t>(before);
        wave->local_endWave();
        wave->requestDelete();
        return made;
    }

    // The server's game flow up to the third lattice, its birds on their
    // knots; the first two lattices shot down as their birds come out.
    bool playToThirdLattice() {
        {
            RoleScope scope(server.get());
            gs()->setWave(0);
            gs()->gotoState(GC_WAVESETUP, 0);
        }
        THEROLE = nullptr;
        for (int i = 0; i < 400 && gs()->state != GC_PLAY; ++i) step();
        for (int i = 0; i < 1500 && !waveBenchLatticeOut(gs(), 4); ++i) {
            std::vector<Enemy*> live;
            collectWaveBenchBirds(gs()->getLayer(LAYER_ENEMIES), &live);
            {
                RoleScope scope(server.get());
                for (Enemy* bird : live)
                    if (bird->parent && !bird->bIntangible)
                        bird->takeDamage(nullptr, nullptr, 1000000, 0, false, nullptr, Vector());
            }
            THEROLE = nullptr;
            step();
        }
        if (!waveBenchLatticeOut(gc(), 4)) return false;
        // All sixteen out, in and onto their knots.
        for (int i = 0; i < 200; ++i) step();
        // The flight and the sway, not the droppings and eggs.
        std::vector<Enemy*> birds;
        collectWaveBenchBirds(gs()->getLayer(LAYER_ENEMIES), &birds);
        for (Enemy* bird : birds) bird->minFireSeparation = 0.0;
        std::vector<Enemy*> shown;
        collectWaveBenchBirds(gc()->getLayer(LAYER_ENEMIES), &shown);
        return shown.size() == 16;
    }

    // The flowers wave played until each flower's first squad of sixteen
    // chicks circles its loop (48 chicks), nothing shot.
    bool playToCirclingFlowers() {
        {
            RoleScope scope(server.get());
            gs()->setWave(86);
            gs()->gotoState(GC_WAVESETUP, 0);
        }
        THEROLE = nullptr;
        for (int i = 0; i < 400 && gs()->state != GC_PLAY; ++i) step();
        // The last chick out at 4.75 s, on its place 2 s later.
        for (int i = 0; i < 400; ++i) step();
        std::vector<Enemy*> shown;
        collectWaveBenchBirds(gc()->getLayer(LAYER_ENEMIES), &shown);
        int chicks = 0;
        for (Enemy* bird : shown)
            if (dynamic_cast<Chick*>(bird)) ++chicks;
        return chicks == 48;
    }

    // The later cages wave (index 85) played until its first three cages
    // wander the upper field, nothing shot. True when the client shows their
    // 30 walls, 36 chicks and 9 chickens.
    bool playToWanderingCages() {
        {
            RoleScope scope(server.get());
            gs()->setWave(85);
            gs()->gotoState(GC_WAVESETUP, 0);
        }
        THEROLE = nullptr;
        for (int i = 0; i < 400 && gs()->state != GC_PLAY; ++i) step();
        // 4 s: down from above the top edge and on their legs.
        for (int i = 0; i < 200; ++i) step();
        int walls = 0, chicks = 0, chickens = 0;
        countWaveBenchCages(gc()->getLayer(LAYER_ENEMIES), &walls, &chicks, &chickens);
        return walls == 30 && chicks == 36 && chickens == 9;
    }

    // The highway wave (index 65) played 40 s, nothing shot: every lane has
    // vehicles on the road (a shell, one or two pilots, two or three
    // chickens, about five chicks). True when the client shows the four
    // lanes each with one out, and at least 8 vehicles.
    bool playToBusyHighway() {
        {
            RoleScope scope(server.get());
            gs()->setWave(65);
            gs()->gotoState(GC_WAVESETUP, 0);
        }
        THEROLE = nullptr;
        for (int i = 0; i < 400 && gs()->state != GC_PLAY; ++i) step();
        for (int i = 0; i < 2000; ++i) step();
        int lanes = 0, vehicles = 0;
        for (BasicLink* link = gc()->getLayer(LAYER_ENEMIES)->firstChild; link; link = link->next)
            if (auto* lane = dynamic_cast<GroupDelay*>(static_cast<OqaBase*>(link))) {
                int out = 0;
                for (BasicLink* v = lane->firstChild; v; v = v->next) ++out;
                lanes += out > 0 ? 1 : 0;
                vehicles += out;
            }
        highwayVehicles = vehicles;
        return lanes == 4 && vehicles >= 8;
    }
    // The client's lanes each with a vehicle out.
    bool highwayLanesOut() {
        int lanes = 0;
        for (BasicLink* link = gc()->getLayer(LAYER_ENEMIES)->firstChild; link; link = link->next)
            if (auto* lane = dynamic_cast<GroupDelay*>(static_cast<OqaBase*>(link))) lanes += lane->firstChild ? 1 : 0;
        return lanes == 4;
    }
    int highwayVehicles = 0;

    // The quadrant wave (index 80) with every squad out at once: the bench
    // lets each quadrant's queue release all six squads on the server (the
    // wave itself sends one at a time), then plays until the last chicks
    // ride their knots. True when the client shows all 180 enemies.
    bool playToFullQuadrants() {
        {
            RoleScope scope(server.get());
            gs()->setWave(80);
            gs()->gotoState(GC_WAVESETUP, 0);
        }
        THEROLE = nullptr;
        for (int i = 0; i < 400 && gs()->state != GC_PLAY; ++i) step();
        for (BasicLink* q = gs()->getLayer(LAYER_ENEMIES)->firstChild; q; q = q->next)
            if (auto* queue = dynamic_cast<GroupFirstN*>(static_cast<OqaBase*>(q))) queue->numberN = 6;
        // The eighteenth chick out at 1.7 s, on its knot 2 s later.
        for (int i = 0; i < 250; ++i) step();
        std::vector<Enemy*> birds;
        collectWaveBenchBirds(gc()->getLayer(LAYER_ENEMIES), &birds);
        int spheres = 0;
        for (BasicLink* q = gc()->getLayer(LAYER_ENEMIES)->firstChild; q; q = q->next)
            for (BasicLink* s = q->firstChild; s; s = s->next)
                for (BasicLink* m = s->firstChild; m; m = m->next)
                    if (dynamic_cast<BarrierSphere*>(static_cast<OqaBase*>(m))) ++spheres;
        return birds.size() == 176 && spheres == 4;
    }

    // The later rippling lattice (index 95) played 4 s, nothing shot: every
    // knot queue's first member on its knot. True when the client shows the
    // 110 chickens at the heads of the queues.
    bool playToRipplingLattice() {
        {
            RoleScope scope(server.get());
            gs()->setWave(95);
            gs()->gotoState(GC_WAVESETUP, 0);
        }
        THEROLE = nullptr;
        for (int i = 0; i < 400 && gs()->state != GC_PLAY; ++i) step();
        // Out at once, on their knots 2 s later.
        for (int i = 0; i < 200; ++i) step();
        std::vector<Enemy*> shown;
        collectWaveBenchBirds(gc()->getLayer(LAYER_ENEMIES), &shown);
        return shown.size() == 110;
    }

    // The chaingun weave wave (index 62) played 3 s, nothing shot: the
    // turrets stand in their row, turret 0 fires its first burst at 4 s and
    // turret 1 at 5 s while flight 0's sixteen chicks weave past them. True
    // when the client shows the three turrets and all sixteen chicks.
    bool playToWeavingFlight() {
        {
            RoleScope scope(server.get());
            gs()->setWave(62);
            gs()->gotoState(GC_WAVESETUP, 0);
        }
        THEROLE = nullptr;
        for (int i = 0; i < 400 && gs()->state != GC_PLAY; ++i) step();
        for (int i = 0; i < 150; ++i) step();
        return weaveShown(16);
    }
    // The client shows the three turrets and at least that many chicks.
    bool weaveShown(int chicks) {
        std::vector<Enemy*> birds;
        collectWaveBenchBirds(gc()->getLayer(LAYER_ENEMIES), &birds);
        int turrets = 0;
        for (BasicLink* link = gc()->getLayer(LAYER_ENEMIES)->firstChild; link; link = link->next)
            turrets += dynamic_cast<Chaingun*>(static_cast<OqaBase*>(link)) ? 1 : 0;
        weaveChicks = static_cast<int>(birds.size());
        return turrets == 3 && weaveChicks >= chicks;
    }
    int weaveChicks = 0;
    // Eggs the turrets fired that the client shows.
    int weaveEggs() {
        int eggs = 0;
        for (BasicLink* link = gc()->getLayer(LAYER_ENEMY_BULLETS)->firstChild; link; link = link->next) ++eggs;
        return eggs;
    }

    // On the third lattice: the first wave's birds (chicks and chickens in
    // turn) up to kBusyBirds on a grid over the field and kBusyEggs eggs held
    // still, made on the server and then on the client in the same order, as
    // a wave's state change makes them on every peer; and the client's own
    // exhaust streams. True when the client shows them all.
    bool fillBusyWave() {
        if (!playToThirdLattice()) return false;
        for (NetRole* role : {static_cast<NetRole*>(server.get()), static_cast<NetRole*>(client.get())}) {
            WaveBenchOnEveryPeer everyPeer(role);
            GameController* g = controllerOf(role);
            for (int i = 16; i < kBusyBirds; ++i) {
                const Vector at(-380.0f + 40.0f * float(i % 20), 220.0f - 22.0f * float(i / 20));
                Enemy* bird = nullptr;
                if (i % 2 == 0) {
                    bird = createInOrder<Razizor>(
                        new Razizor(), g->getLayer(LAYER_ENEMIES), [](Razizor* r) { RazizorConstructRPC::send(r); },
                        [i](Razizor* r) {
                            RazizorSetBodySkinRPC::send(r, Razizor::BODY_ZIGZAG, i);
                            RazizorSetLookModeRPC::send(r, Razizor::LOOK_AROUND);
                        });
                } else {
                    bird = createInOrder(new Chick(), g->getLayer(LAYER_ENEMIES),
                                         [](Chick* c) { ChickConstructRPC::send(c); });
                }
                if (!bird) return false;
                NavigatorJumpToRPC::send(bird->navigator.get(), at, 0.0f, nullptr);
                bird->minFireSeparation = 0.0;
            }
            for (int i = 0; i < kBusyEggs; ++i) {
                const Vector at(-390.0f + 20.0f * float(i % 40), 200.0f - 40.0f * float(i / 40));
                if (!createInOrder(new Egg5(), g->getLayer(LAYER_ENEMY_BULLETS),
                                   [&](Egg5* e) { e->construct(true, at, 0.0f, -HALF_PI, 0.0f, 1.0f); }))
                    return false;
            }
        }
        THEROLE = nullptr;
        OqaBase* effects = gc()->getLayer(LAYER_EFFECTS_MIDDLE);
        for (int i = 0; i < kBusyStreams; ++i) {
            auto* stream = new ExhaustEmitter(kBusyPuffsPerStream);
            stream->position = Vector(-360.0f + 80.0f * float(i % 10), -200.0f + 90.0f * float(i / 10), 0.0f);
            stream->angle = HALF_PI;
            stream->width = 16.0f;
            stream->speed = 120.0f;
            stream->colour = 0xff0040ffu;
            effects->appendChild(stream);
        }
        // The streams running and every kind of draw seen once.
        for (int i = 0; i < 30; ++i) {
            step();
            drawClient();
        }
        return busyWaveShown();
    }

    // The final chapter's shell formation (index 105) played until all 44
    // shells rest on their knots (the last row out at 4.3 s, on its knot a
    // second later and glued over the next), nothing shot; then 300 eggs
    // held still above it and three ship stand-ins beside the player's ship
    // (a circle each in the players' circles), made on the server and then
    // on the client in the same order. True when the client shows them all.
    bool fillRestingShells() {
        {
            RoleScope scope(server.get());
            gs()->setWave(105);
            gs()->gotoState(GC_WAVESETUP, 0);
        }
        THEROLE = nullptr;
        for (int i = 0; i < 400 && gs()->state != GC_PLAY; ++i) step();
        for (int i = 0; i < 400; ++i) step();
        for (NetRole* role : {static_cast<NetRole*>(server.get()), static_cast<NetRole*>(client.get())}) {
            WaveBenchOnEveryPeer everyPeer(role);
            GameController* g = controllerOf(role);
            for (int i = 0; i < kShellRestEggs; ++i) {
                const Vector at(-390.0f + 26.0f * float(i % 30), 220.0f - 10.0f * float(i / 30));
                if (!createInOrder(new Egg5(), g->getLayer(LAYER_ENEMY_BULLETS),
                                   [&](Egg5* e) { e->construct(true, at, 0.0f, -HALF_PI, 0.0f, 1.0f); }))
                    return false;
            }
            for (int i = 1; i < kShellRestShips; ++i) {
                auto* ship = createInOrder(new GameObject(), g->getLayer(LAYER_SHIPS), [](GameObject*) {});
                if (!ship) return false;
                ship->position = Vector(-300.0f + 200.0f * float(i), -200.0f, 0.0f);
                CollisionCircle::create(ship, Vector(0.0f, 10.0f), 18.0f);
                ship->registerCollisionCircles(g->getPlayerCircles());
            }
        }
        THEROLE = nullptr;
        for (int i = 0; i < 5; ++i) step();
        return restingShellsShown();
    }

    // The client shows every shell and egg of the rest.
    bool restingShellsShown() {
        int shells = 0, eggs = 0;
        std::vector<OqaBase*> open{gc()->getLayer(LAYER_ENEMIES)};
        while (!open.empty()) {
            OqaBase* object = open.back();
            open.pop_back();
            for (BasicLink* link = object->firstChild; link; link = link->next) {
                auto* child = static_cast<OqaBase*>(link);
                shells += dynamic_cast<EggshellCoin*>(child) && !child->bDestroyRequested ? 1 : 0;
                open.push_back(child);
            }
        }
        for (BasicLink* link = gc()->getLayer(LAYER_ENEMY_BULLETS)->firstChild; link; link = link->next)
            eggs += dynamic_cast<Egg5*>(static_cast<OqaBase*>(link)) && !static_cast<OqaBase*>(link)->bDestroyRequested;
        return shells == kShellFormation && eggs == kShellRestEggs;
    }

    // The client shows every bird, egg and stream of the busy wave.
    bool busyWaveShown() {
        std::vector<Enemy*> birds;
        collectWaveBenchBirds(gc()->getLayer(LAYER_ENEMIES), &birds);
        int eggs = 0, streams = 0;
        for (BasicLink* link = gc()->getLayer(LAYER_ENEMY_BULLETS)->firstChild; link; link = link->next)
            eggs += dynamic_cast<Egg5*>(static_cast<OqaBase*>(link)) && !static_cast<OqaBase*>(link)->bDestroyRequested;
        for (BasicLink* link = gc()->getLayer(LAYER_EFFECTS_MIDDLE)->firstChild; link; link = link->next)
            streams += dynamic_cast<ExhaustEmitter*>(static_cast<OqaBase*>(link)) ? 1 : 0;
        return int(birds.size()) == kBusyBirds && eggs == kBusyEggs && streams == kBusyStreams;
    }
};

// Creation and build of a campaign wave on the server or on the client.
void runCreateAndBuild(benchmark::State& state, int32_t waveIndex, bool bServer, int birds) {
    WaveFirstScene scene;
    if (!scene.ready() || !scene.bJoined) {
        state.SkipWithError("no OpenGL window or no joined client");
        return;
    }
    NetRole* role = bServer ? static_cast<NetRole*>(scene.server.get()) : static_cast<NetRole*>(scene.client.get());
    for (auto _ : state) WaveFirstScene::createAndBuild(role, waveIndex, true, state);
    state.counters["birds"] = birds;
}

// The table over the campaign's 72 scripted indices: creation and build of
// each on the server (role 1) and on the client (role 0), with the
// registered objects they make.
void BM_ScriptedWaveCreateAndBuild(benchmark::State& state) {
    WaveFirstScene scene;
    if (!scene.ready() || !scene.bJoined) {
        state.SkipWithError("no OpenGL window or no joined client");
        return;
    }
    const auto waveIndex = static_cast<int32_t>(state.range(0));
    NetRole* role = state.range(1) ? static_cast<NetRole*>(scene.server.get()) : static_cast<NetRole*>(scene.client.get());
    const int64_t objects = WaveFirstScene::countCreated(role, waveIndex);
    for (auto _ : state) WaveFirstScene::createAndBuild(role, waveIndex, true, state);
    state.counters["objects"] = static_cast<double>(objects);
}
void scriptedWaveArgs(benchmark::internal::Benchmark* bench) {
    bench->ArgNames({"index", "server"});
    for (int32_t index : kScriptedIndices)
        for (int server : {1, 0}) bench->Args({index, server});
}

void BM_WaveFirstCreateAndBuildServer(benchmark::State& state) { runCreateAndBuild(state, 0, true, 29); }
void BM_WaveFirstCreateAndBuildClient(benchmark::State& state) { runCreateAndBuild(state, 0, false, 29); }
// Index 82: twelve shoelace paths and 144 birds, each with its pass and removal.

// Index 81: the release group and ten sphere ships waiting in it, each with
// its entry, three roams, the exit and the end.
void BM_WaveSphereshipsCreateAndBuildServer(benchmark::State& state) { runCreateAndBuild(state, 81, true, 10); }
void BM_WaveSphereshipsCreateAndBuildClient(benchmark::State& state) { runCreateAndBuild(state, 81, false, 10); }
void BM_WaveBowKnot2SidedCreateAndBuildServer(benchmark::State& state) { runCreateAndBuild(state, 82, true, 144); }
void BM_WaveBowKnot2SidedCreateAndBuildClient(benchmark::State& state) { runCreateAndBuild(state, 82, false, 144); }

// Index 105: the final chapter's groups, lattice and four row groups, 44
// shells each with its content, the content's roam, the fly-in and the glue.
void BM_WavePrefabEarthShellsCreateAndBuildServer(benchmark::State& state) { runCreateAndBuild(state, 105, true, 88); }
void BM_WavePrefabEarthShellsCreateAndBuildClient(benchmark::State& state) { runCreateAndBuild(state, 105, false, 88); }

// Index 5: five surf paths, four sets of sixteen rows, 160 riders.
void BM_WaveSurfingCreateAndBuildServer(benchmark::State& state) { runCreateAndBuild(state, 5, true, 160); }
void BM_WaveSurfingCreateAndBuildClient(benchmark::State& state) { runCreateAndBuild(state, 5, false, 160); }

// Index 86: a petal loop, six anchors and frames, 192 chicks and 12 chickens.
void BM_WaveFlowersCreateAndBuildServer(benchmark::State& state) { runCreateAndBuild(state, 86, true, 204); }
void BM_WaveFlowersCreateAndBuildClient(benchmark::State& state) { runCreateAndBuild(state, 86, false, 204); }

// Index 11: two lattices, the portal with its descent and spin, 120 birds
// each with its fly-out and glue.
void BM_WaveSpawnerIntroductionCreateAndBuildServer(benchmark::State& state) { runCreateAndBuild(state, 11, true, 120); }
void BM_WaveSpawnerIntroductionCreateAndBuildClient(benchmark::State& state) {
    runCreateAndBuild(state, 11, false, 120);
}

// Index 113: eighteen cells of two armoured chickens and two barriers, each
// member with its entry and eight corner commands.
void BM_WaveClassic2x2DCreateAndBuildServer(benchmark::State& state) { runCreateAndBuild(state, 113, true, 36); }
// Index 46: the carrier, two turrets, six turning ring centres and six ring
// groups holding 60 barrier segments, each with its start and ring place.
void BM_Wave2ChaingunsCreateAndBuildServer(benchmark::State& state) { runCreateAndBuild(state, 46, true, 62); }
void BM_Wave2ChaingunsCreateAndBuildClient(benchmark::State& state) { runCreateAndBuild(state, 46, false, 62); }
void BM_WaveClassic2x2DCreateAndBuildClient(benchmark::State& state) { runCreateAndBuild(state, 113, false, 36); }

// Index 20: the flag, five rows, 30 chicks, 18 chickens, 6 shells with
// their chickens and 6 barriers, each with its approach and glue.
void BM_WaveFlagCreateAndBuildServer(benchmark::State& state) { runCreateAndBuild(state, 20, true, 66); }
void BM_WaveFlagCreateAndBuildClient(benchmark::State& state) { runCreateAndBuild(state, 20, false, 66); }

// Index 16: the drifting lattice, the row queue and seven rows of 28
// chickens, 28 barriers, 14 posts and 35 fences, each member with its glue
// and removal.
void BM_WaveFenceRowsCreateAndBuildServer(benchmark::State& state) { runCreateAndBuild(state, 16, true, 28); }
void BM_WaveFenceRowsCreateAndBuildClient(benchmark::State& state) { runCreateAndBuild(state, 16, false, 28); }

// Index 83: the set queue and three sets of 3, 4 and 5 units, each a
// saucer and a sphere with their holds, a sweep and a fence.
void BM_WaveVerticalFencesCreateAndBuildServer(benchmark::State& state) { runCreateAndBuild(state, 83, true, 24); }
void BM_WaveVerticalFencesCreateAndBuildClient(benchmark::State& state) { runCreateAndBuild(state, 83, false, 24); }

// Index 97: the march path, four barriers with their flights, the lattice
// on the path, 18 armoured chickens on its knots and the alien saucer.
void BM_WaveSpaceZirivezuCreateAndBuildServer(benchmark::State& state) { runCreateAndBuild(state, 97, true, 19); }
void BM_WaveSpaceZirivezuCreateAndBuildClient(benchmark::State& state) { runCreateAndBuild(state, 97, false, 19); }

// Index 23: the wandering portal with its wander and 32 visitors waiting
// inside, each with its flight.
void BM_WaveSpawnerRandomCreateAndBuildServer(benchmark::State& state) { runCreateAndBuild(state, 23, true, 32); }
void BM_WaveSpawnerRandomCreateAndBuildClient(benchmark::State& state) { runCreateAndBuild(state, 23, false, 32); }

// Index 41: the loop and two arches, 4 astronauts and 16 chicks, each with
// its entry and its place on a path.
void BM_Wave4AstronautsCreateAndBuildServer(benchmark::State& state) { runCreateAndBuild(state, 41, true, 20); }
void BM_Wave4AstronautsCreateAndBuildClient(benchmark::State& state) { runCreateAndBuild(state, 41, false, 20); }

// Index 110: the releaser and 14 columns, 80 chicks and 2 astronauts, each
// bird with its jump and figure.
void BM_WaveClassic2SquaresCreateAndBuildServer(benchmark::State& state) { runCreateAndBuild(state, 110, true, 82); }
void BM_WaveClassic2SquaresCreateAndBuildClient(benchmark::State& state) { runCreateAndBuild(state, 110, false, 82); }
// Index 116: the oval, two lattices of 8 x 5 and their 80 enemies (16 chick
// saucers), each with its start and glue.
void BM_Wave2GridSpinCreateAndBuildServer(benchmark::State& state) { runCreateAndBuild(state, 116, true, 80); }
void BM_Wave2GridSpinCreateAndBuildClient(benchmark::State& state) { runCreateAndBuild(state, 116, false, 80); }

// Index 10: two turning lattices and 90 enemies, each with its drawn start
// and one or two stations.
void BM_Wave2SquareSwapCreateAndBuildServer(benchmark::State& state) { runCreateAndBuild(state, 10, true, 90); }
void BM_Wave2SquareSwapCreateAndBuildClient(benchmark::State& state) { runCreateAndBuild(state, 10, false, 90); }
// Index 25: the stage queue, two stage groups with their descents, two
// snakes with their loops, 72 birds and 24 barriers, each glued to its knot.
void BM_WaveInfinity8CreateAndBuildServer(benchmark::State& state) { runCreateAndBuild(state, 25, true, 72); }
void BM_WaveInfinity8CreateAndBuildClient(benchmark::State& state) { runCreateAndBuild(state, 25, false, 72); }
// Index 80: the rippling lattice, four queues of six squads, 180 enemies
// each with its entry curve and glue.
void BM_WaveQuadrantReinforcementsCreateAndBuildServer(benchmark::State& state) {
    runCreateAndBuild(state, 80, true, 180);
}
void BM_WaveQuadrantReinforcementsCreateAndBuildClient(benchmark::State& state) {
    runCreateAndBuild(state, 80, false, 180);
}

// Index 68: the wandering centre, the turning ring, 79 holders and their
// barriers, chicks and chickens, each with its glide.
void BM_WaveWormholeCreateAndBuildServer(benchmark::State& state) { runCreateAndBuild(state, 68, true, 79); }
void BM_WaveWormholeCreateAndBuildClient(benchmark::State& state) { runCreateAndBuild(state, 68, false, 79); }

// Index 43: five alien saucers with their fly-in, stagger, warning and beam;
// four queue paths and keepers; 48 groups and 136 members, each with its wobble.
void BM_Wave5Saucers4VendorsCreateAndBuildServer(benchmark::State& state) { runCreateAndBuild(state, 43, true, 141); }
void BM_Wave5Saucers4VendorsCreateAndBuildClient(benchmark::State& state) {
    runCreateAndBuild(state, 43, false, 141);
}
// Index 90: the carrier, three lattices with their strokes, 60 birds each
// with its glue, and eight barriers.
void BM_Wave3DescendingGroupsCreateAndBuildServer(benchmark::State& state) { runCreateAndBuild(state, 90, true, 68); }
void BM_Wave3DescendingGroupsCreateAndBuildClient(benchmark::State& state) { runCreateAndBuild(state, 90, false, 68); }

// Index 87: six paths and 48 barriers each with its place on its row, the
// queue and 40 attackers each with its eight legs.
void BM_WaveFromCoverToCoverCreateAndBuildServer(benchmark::State& state) { runCreateAndBuild(state, 87, true, 40); }
void BM_WaveFromCoverToCoverCreateAndBuildClient(benchmark::State& state) { runCreateAndBuild(state, 87, false, 40); }
// Index 26: the convoy sequencer, three convoys of twelve columns, 144 birds
// each with its crossing and removal.
void BM_Wave4LaneCrossingCreateAndBuildServer(benchmark::State& state) { runCreateAndBuild(state, 26, true, 144); }
void BM_Wave4LaneCrossingCreateAndBuildClient(benchmark::State& state) { runCreateAndBuild(state, 26, false, 144); }

// Index 95: the 15 x 9 lattice, 114 knot queues, 330 chickens and 12 bombs,
// each with its entry and glue.
void BM_Wave360GridRippleCreateAndBuildServer(benchmark::State& state) { runCreateAndBuild(state, 95, true, 342); }
void BM_Wave360GridRippleCreateAndBuildClient(benchmark::State& state) { runCreateAndBuild(state, 95, false, 342); }
// Index 114: the 13 x 3 formation, 39 knot groups, 12 barriers and 27
// chickens each with its entry and glue, and the safe with its flight.
void BM_WaveSafeboxFlybyCreateAndBuildServer(benchmark::State& state) { runCreateAndBuild(state, 114, true, 40); }
void BM_WaveSafeboxFlybyCreateAndBuildClient(benchmark::State& state) { runCreateAndBuild(state, 114, false, 40); }

// Index 98: four drifting portals and four rows of ten, each bird with its
// eight portal commands.
void BM_WaveBlackHolesCreateAndBuildServer(benchmark::State& state) { runCreateAndBuild(state, 98, true, 40); }
void BM_WaveBlackHolesCreateAndBuildClient(benchmark::State& state) { runCreateAndBuild(state, 98, false, 40); }

// Index 60: two arms, sixteen columns of 72 members (16 barriers, 14 shells
// with their pilots) each with its queue places, and the bomb.
void BM_WaveMarchingUCreateAndBuildServer(benchmark::State& state) { runCreateAndBuild(state, 60, true, 72); }
void BM_WaveMarchingUCreateAndBuildClient(benchmark::State& state) { runCreateAndBuild(state, 60, false, 72); }

// Index 111: three squads, 54 chickens with their four commands and 54 held balls.
void BM_WaveFootballKickCreateAndBuildServer(benchmark::State& state) { runCreateAndBuild(state, 111, true, 108); }
void BM_WaveFootballKickCreateAndBuildClient(benchmark::State& state) { runCreateAndBuild(state, 111, false, 108); }

// Index 17: the cob queue, three groups and 12 cobs; on the client also the
// two sun glows.
void BM_WaveCornSunCreateAndBuildServer(benchmark::State& state) { runCreateAndBuild(state, 17, true, 12); }
void BM_WaveCornSunCreateAndBuildClient(benchmark::State& state) { runCreateAndBuild(state, 17, false, 12); }

// Index 47: the release group and 12 fireworks, each with its flight.
void BM_WaveCornFireworksCreateAndBuildServer(benchmark::State& state) { runCreateAndBuild(state, 47, true, 12); }
void BM_WaveCornFireworksCreateAndBuildClient(benchmark::State& state) { runCreateAndBuild(state, 47, false, 12); }

// A frame of a played scene on the server or the client, the other peer's
// frame outside the timing.
void runTicks(benchmark::State& state, WaveFirstScene& scene, bool bServer) {
    for (auto _ : state) {
        scene.advanceClock();
        if (bServer) {
            scene.tickServer();
            // The client keeps up so that the server's packets do not pile up.
            state.PauseTiming();
            scene.tickClient();
            state.ResumeTiming();
        } else {
            state.PauseTiming();
            scene.tickServer();
            state.ResumeTiming();
            scene.tickClient();
        }
    }
}

// A frame of the flowers wave with 48 chicks circling, on the server or the client.
void runCirclingFlowers(benchmark::State& state, bool bServer) {
    WaveFirstScene scene;
    if (!scene.ready() || !scene.bJoined || !scene.playToCirclingFlowers()) {
        state.SkipWithError("no OpenGL window, no joined client or no circling chicks");
        return;
    }
    runTicks(state, scene, bServer);
    state.counters["chicks"] = 48;
}

// A frame of the later cages wave with three cages wandering (75 enemies on
// their knots), on the server or the client.
void runWanderingCages(benchmark::State& state, bool bServer) {
    WaveFirstScene scene;
    if (!scene.ready() || !scene.bJoined || !scene.playToWanderingCages()) {
        state.SkipWithError("no OpenGL window, no joined client or no three wandering cages");
        return;
    }
    runTicks(state, scene, bServer);
    state.counters["enemies"] = 75;
}

// A frame of the quadrant wave with all 180 enemies on the rippling
// lattice, on the server or the client.
void runFullQuadrants(benchmark::State& state, bool bServer) {
    WaveFirstScene scene;
    if (!scene.ready() || !scene.bJoined || !scene.playToFullQuadrants()) {
        state.SkipWithError("no OpenGL window, no joined client or not all 180 enemies on the lattice");
        return;
    }
    runTicks(state, scene, bServer);
    state.counters["enemies"] = 180;
}

void BM_WaveQuadrantReinforcementsLatticeServerTick(benchmark::State& state) { runFullQuadrants(state, true); }
void BM_WaveQuadrantReinforcementsLatticeClientTick(benchmark::State& state) { runFullQuadrants(state, false); }

// A frame of the later rippling lattice with its 114 queue heads (110
// chickens, 4 bombs) riding the knots while the scroll turns.
void runRipplingLattice(benchmark::State& state, bool bServer) {
    WaveFirstScene scene;
    if (!scene.ready() || !scene.bJoined || !scene.playToRipplingLattice()) {
        state.SkipWithError("no OpenGL window, no joined client or no chickens on the rippling lattice");
        return;
    }
    runTicks(state, scene, bServer);
BENCHMARK(BM_Wave2ChaingunsCreateAndBuildServer)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Wave2ChaingunsCreateAndBuildClient)->Unit(benchmark::kMicrosecond);
    state.counters["enemies"] = 114;
}

void BM_Wave360GridRippleServerTick(benchmark::State& state) { runRipplingLattice(state, true); }
void BM_Wave360GridRippleClientTick(benchmark::State& state) { runRipplingLattice(state, false); }

void BM_WaveEnemyCagesWanderingServerTick(benchmark::State& state) { runWanderingCages(state, true); }
void BM_WaveEnemyCagesWanderingClientTick(benchmark::State& state) { runWanderingCages(state, false); }

// A frame of the highway wave 40 s in, all four lanes driving, on the
// server or the client.
void runBusyHighway(benchmark::State& state, bool bServer) {
    WaveFirstScene scene;
    if (!scene.ready() || !scene.bJoined || !scene.playToBusyHighway()) {
        state.SkipWithError("no OpenGL window, no joined client or not all four lanes driving");
        return;
    }
    runTicks(state, scene, bServer);
    state.counters["vehicles"] = scene.highwayVehicles;
    if (!scene.highwayLanesOut()) state.SkipWithError("a lane ran empty while measured");
}

void BM_Wave4LaneHighwayServerTick(benchmark::State& state) { runBusyHighway(state, true); }
void BM_Wave4LaneHighwayClientTick(benchmark::State& state) { runBusyHighway(state, false); }

// A frame of the chaingun weave wave from 3 s to 5 s of play: flight 0's
// chicks weave past the turrets as turrets 0 and 1 fire, on the server or
// the client.
void runWeavingFlight(benchmark::State& state, bool bServer) {
    WaveFirstScene scene;
    if (!scene.ready() || !scene.bJoined || !scene.playToWeavingFlight()) {
        state.SkipWithError("no OpenGL window, no joined client or not all 16 chicks weaving");
        return;
    }
    int eggs = 0;
    for (auto _ : state) {
        scene.advanceClock();
        if (bServer) {
            scene.tickServer();
            state.PauseTiming();
            scene.tickClient();
            state.ResumeTiming();
        } else {
            state.PauseTiming();
            scene.tickServer();
            state.ResumeTiming();
            scene.tickClient();
        }
        state.PauseTiming();
        eggs = std::max(eggs, scene.weaveEggs());
        state.ResumeTiming();
    }
    state.counters["eggs"] = eggs;
    // Stream 0's first chicks reach the far end from 4 s on; the rest weave on.
    if (!scene.weaveShown(8)) state.SkipWithError("the chicks stopped weaving while measured");
    state.counters["chicks"] = scene.weaveChicks;
    if (eggs == 0) state.SkipWithError("no turret fired while measured");
}

void BM_Wave3ChaingunWeaveServerTick(benchmark::State& state) { runWeavingFlight(state, true); }
void BM_Wave3ChaingunWeaveClientTick(benchmark::State& state) { runWeavingFlight(state, false); }

// A server frame of the shell formation at rest with 300 still eggs and 4 ships.
void BM_WavePrefabEarthShellsRestServerTick(benchmark::State& state) {
    WaveFirstScene scene;
    if (!scene.ready() || !scene.bJoined || !scene.fillRestingShells()) {
        state.SkipWithError("no OpenGL window, no joined client or not all shells and eggs shown");
        return;
    }
    runTicks(state, scene, true);
    state.counters["shells"] = kShellFormation;
    state.counters["eggs"] = kShellRestEggs;
    state.counters["ships"] = kShellRestShips;
    if (!scene.restingShellsShown()) state.SkipWithError("a shell or an egg went while measured");
}

void BM_WaveFlowersCirclingServerTick(benchmark::State& state) { runCirclingFlowers(state, true); }
void BM_WaveFlowersCirclingClientTick(benchmark::State& state) { runCirclingFlowers(state, false); }

// The client's frames of a played scene, the server's frame outside the timing;
// drawn batched (argument 1) or not (0). Reports the last frame's draw calls.
void runClientFrames(benchmark::State& state, WaveFirstScene& scene, bool bTick, bool bDraw) {
    if (bDraw) scene.graphics->bBatching = state.range(0) != 0;
    for (auto _ : state) {
        if (bTick) {
            // The server's frame and its packets are not the client's cost.
            state.PauseTiming();
BENCHMARK(BM_WaveCornSunCreateAndBuildServer)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WaveCornSunCreateAndBuildClient)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WaveCornFireworksCreateAndBuildServer)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WaveCornFireworksCreateAndBuildClient)->Unit(benchmark::kMicrosecond);
            scene.advanceClock();
            scene.tickServer();
            state.ResumeTiming();
            scene.tickClient();
        }
        if (bDraw) scene.drawClient();
    }
    if (bDraw) state.counters["drawCalls"] = scene.graphics->drawCalls;
    scene.graphics->bBatching = true;
}

void runThirdLattice(benchmark::State& state, bool bTick, bool bDraw) {
    WaveFirstScene scene;
    if (!scene.ready() || !scene.bJoined || !scene.playToThirdLattice()) {
        state.SkipWithError("no OpenGL window, no joined client or no third lattice");
        return;
    }
    runClientFrames(state, scene, bTick, bDraw);
    state.counters["birds"] = 16;
}

void BM_WaveFirstThirdLatticeClientTick(benchmark::State& state) { runThirdLattice(state, true, false); }
void BM_WaveFirstThirdLatticeRender(benchmark::State& state) { runThirdLattice(state, false, true); }
BENCHMARK(BM_WaveFootballKickCreateAndBuildServer)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WaveFootballKickCreateAndBuildClient)->Unit(benchmark::kMicrosecond);
void BM_WaveFirstThirdLatticeClientFrame(benchmark::State& state) { runThirdLattice(state, true, true); }

// The busy wave's client frame (tick and drawing), or its drawing alone.
void runBusyWave(benchmark::State& state, bool bTick) {
    WaveFirstScene scene;
    if (!scene.ready() || !scene.bJoined || !scene.fillBusyWave()) {
        state.SkipWithError("no OpenGL window, no joined client or the busy wave not shown");
        return;
    }
BENCHMARK(BM_Wave4AstronautsCreateAndBuildServer)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Wave4AstronautsCreateAndBuildClient)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WaveClassic2SquaresCreateAndBuildServer)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WaveClassic2SquaresCreateAndBuildClient)->Unit(benchmark::kMicrosecond);
    runClientFrames(state, scene, bTick, true);
    if (!scene.busyWaveShown()) state.SkipWithError("a bird, egg or stream of the busy wave went");
    countPixelScreens(state, *scene.graphics, [&] { scene.drawClient(); });
    state.counters["birds"] = kBusyBirds;
    state.counters["eggs"] = kBusyEggs;
    state.counters["puffs"] = kBusyStreams * kBusyPuffsPerStream;
}

void BM_WaveBusyClientFrame(benchmark::State& state) { runBusyWave(state, true); }
void BM_WaveBusyRender(benchmark::State& state) { runBusyWave(state, false); }

}  // namespace

BENCHMARK(BM_ScriptedWaveCreateAndBuild)->Apply(scriptedWaveArgs)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WaveFirstCreateAndBuildServer)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WaveFirstCreateAndBuildClient)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Wave360GridRippleCreateAndBuildServer)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Wave360GridRippleCreateAndBuildClient)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WaveSafeboxFlybyCreateAndBuildServer)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WaveSafeboxFlybyCreateAndBuildClient)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Wave360GridRippleServerTick)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Wave360GridRippleClientTick)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WaveBowKnot2SidedCreateAndBuildServer)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WaveBowKnot2SidedCreateAndBuildClient)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WaveSurfingCreateAndBuildServer)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WaveSurfingCreateAndBuildClient)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WaveFlowersCreateAndBuildServer)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WaveFlowersCreateAndBuildClient)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WaveSpawnerIntroductionCreateAndBuildServer)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WaveSpawnerIntroductionCreateAndBuildClient)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WaveClassic2x2DCreateAndBuildServer)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WaveClassic2x2DCreateAndBuildClient)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WaveFlagCreateAndBuildServer)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WaveFlagCreateAndBuildClient)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WaveFenceRowsCreateAndBuildServer)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WaveFenceRowsCreateAndBuildClient)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WaveVerticalFencesCreateAndBuildServer)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WaveVerticalFencesCreateAndBuildClient)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WaveSpaceZirivezuCreateAndBuildServer)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WaveSpaceZirivezuCreateAndBuildClient)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WaveSpawnerRandomCreateAndBuildServer)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WaveSpawnerRandomCreateAndBuildClient)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WaveSphereshipsCreateAndBuildServer)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WaveSphereshipsCreateAndBuildClient)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WaveBlackHolesCreateAndBuildServer)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WaveBlackHolesCreateAndBuildClient)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WaveMarchingUCreateAndBuildServer)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WaveMarchingUCreateAndBuildClient)->Unit(benchmark::kMicrosecond);
// 250 frames: 40 s to 45 s, every lane still driving.
BENCHMARK(BM_Wave4LaneHighwayServerTick)->Iterations(250)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Wave4LaneHighwayClientTick)->Iterations(250)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Wave2GridSpinCreateAndBuildServer)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Wave2GridSpinCreateAndBuildClient)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Wave2SquareSwapCreateAndBuildServer)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Wave2SquareSwapCreateAndBuildClient)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WaveInfinity8CreateAndBuildServer)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WaveInfinity8CreateAndBuildClient)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WaveQuadrantReinforcementsCreateAndBuildServer)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WaveQuadrantReinforcementsCreateAndBuildClient)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WaveWormholeCreateAndBuildServer)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WaveWormholeCreateAndBuildClient)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Wave5Saucers4VendorsCreateAndBuildServer)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Wave5Saucers4VendorsCreateAndBuildClient)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Wave3DescendingGroupsCreateAndBuildServer)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Wave3DescendingGroupsCreateAndBuildClient)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WaveFromCoverToCoverCreateAndBuildServer)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WaveFromCoverToCoverCreateAndBuildClient)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Wave4LaneCrossingCreateAndBuildServer)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Wave4LaneCrossingCreateAndBuildClient)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Wave3ChaingunWeaveServerTick)->Iterations(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Wave3ChaingunWeaveClientTick)->Iterations(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WavePrefabEarthShellsCreateAndBuildServer)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WavePrefabEarthShellsCreateAndBuildClient)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WavePrefabEarthShellsRestServerTick)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WaveFlowersCirclingServerTick)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WaveFlowersCirclingClientTick)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WaveEnemyCagesWanderingServerTick)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WaveEnemyCagesWanderingClientTick)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WaveQuadrantReinforcementsLatticeServerTick)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WaveQuadrantReinforcementsLatticeClientTick)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WaveFirstThirdLatticeClientTick)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WaveFirstThirdLatticeRender)->ArgName("batched")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WaveFirstThirdLatticeClientFrame)->ArgName("batched")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WaveBusyClientFrame)->ArgName("batched")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WaveBusyRender)->ArgName("batched")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
