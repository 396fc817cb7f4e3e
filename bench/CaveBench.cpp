// Cave enemies in the bench window's joined game (SDL's offscreen driver
// unless SDL_VIDEODRIVER says otherwise), with the data set's pictures.
//
// BM_CaveClientFrame: a client frame of 4 tentacles emerging along 1024-unit
// paths (each re-lays its lattice every frame) and 8 cave plants of 10
// swaying leaves each, ticked and drawn as the client does each frame. Both
// peers hold the same level in memory; the server spawns each enemy through
// its editor object. The tentacles move at 1 unit a second, so they emerge
// for the whole run; the clients' plants are given ten leaves each (the
// shared generator gives 2 to 10). The server's frame runs outside the
// timing. Counters: tick and drawing in wall microseconds per frame, and
// the heap allocations of the client's tick after the first frame.
//
// Measured (Release, llvmpipe, two pinned cores, machine load 24): the
// client's tick about 41 us a frame, the drawing about 5.9 ms wall. The tick
// is allocation-free once warm: 7 heap allocations in 877 frames, each the
// first use of a record type or of the connection's statistics period.
#include <benchmark/benchmark.h>

#include <vector>

#include "JoinedScene.h"
#include "engine/core/Oqa.h"
#include "engine/core/ResourceManager.h"
#include "engine/gfx/Quad.h"
#include "engine/net/NetRole.h"
#include "engine/net/OqaNetwork.h"
#include "game/controller/GameController.h"
#include "game/controller/GameControllerRPCs.h"
#include "game/enemies/CavePlant.h"
#include "game/enemies/CavePlantLeaf.h"
#include "game/enemies/Tentacle.h"
#include "game/level/ContextParallaxLayer.h"
#include "game/level/EditorBezierPath.h"
#include "game/level/EditorCavePlant.h"
#include "game/level/EditorLevel.h"
#include "game/level/EditorTentacle.h"
#include "game/session/GameClient.h"
#include "game/session/GameServer.h"
#include "support/EditorPathKnots.h"

namespace {

constexpr int kCaveTentacles = 4;
constexpr int kCavePlants = 8;
constexpr int kCaveLeaves = 10;

Quad* caveQuad(const wchar_t* name) {
    return OQA && OQA->pResourceManager ? dynamic_cast<Quad*>(OQA->pResourceManager->find(name, false)) : nullptr;
}

// Tentacles of UID 100 + i on 1024-unit waves, plants of UID 200 + i on stems.
EditorLevel* makeCaveBenchLevel() {
    auto* level = new EditorLevel();
    level->local_buildLevelStructure();
    for (int i = 0; i < kCaveTentacles; ++i) {
        // The path starts where its tentacle stands, at the left edge, so
        // that the slowly emerging tips stay clear of the ships.
        const Vector start(-420.0f, 180.0f - 90.0f * float(i), 0.0f);
        auto* path = new EditorBezierPath();
        std::vector<std::pair<Vector, Vector>> knots;
        for (int k = 0; k <= 4; ++k)
            knots.emplace_back(start + Vector(256.0f * float(k), k % 2 == 0 ? 0.0f : 60.0f, 0.0f),
                               Vector(100.0f, 0.0f, 0.0f));
        shapeEditorPath(path, knots);
        path->editorObjectUID = 300 + i;
        level->bezierList->appendChild(path);
        auto* tentacle = new EditorTentacle();
        tentacle->editorObjectUID = 100 + i;
        tentacle->position = start;
        tentacle->pRefQuad = caveQuad(L"bossJellyfishTentacle:0");
        tentacle->pBezier.set(path);
        tentacle->movementSpeed = 1.0f;
        tentacle->movementAcceleration = 1.0f;
        level->miscList->appendChild(tentacle);
    }
    for (int i = 0; i < kCavePlants; ++i) {
        // Each plant on a stem of its own, rising to its head in the upper
        // half, away from the ships.
        const Vector head(-350.0f + 100.0f * float(i), i % 2 == 0 ? 120.0f : 40.0f, 0.0f);
        auto* stem = new EditorBezierPath();
        shapeEditorPath(stem, {{head - Vector(0.0f, 100.0f, 0.0f), Vector(0.0f, 40.0f, 0.0f)},
                               {head, Vector(0.0f, 40.0f, 0.0f)}});
        stem->editorObjectUID = 400 + i;
        level->bezierList->appendChild(stem);
        auto* plant = new EditorCavePlant();
        plant->editorObjectUID = 200 + i;
        // Placed through its transform: the plant's head is found from it.
        plant->setTransform(nullptr, &head, nullptr, nullptr, nullptr);
        plant->pRefQuad = caveQuad(L"cavePlant:0");
        plant->pBezier.set(stem);
        plant->overallScaling = 0.6f;
        level->layers[EditorLevel::LAYER_FRONT]->appendChild(plant);
    }
    return level;
}

class CaveScene : public JoinedScene {
public:
    CaveScene() {
        if (!bWindow) return;
        join();
        if (!bJoined) return;
        RoleScope scope(server.get());
        GameControllerSetZoomRPC::send(gs(), 1.0f, 10.0f);
        THEROLE = nullptr;
    }

    // Both peers' level (the controllers delete theirs), then the server's spawns.
    void build() {
        gs()->getSceneryLoader().setLevel(makeCaveBenchLevel());
        gc()->getSceneryLoader().setLevel(makeCaveBenchLevel());
        gs()->getCameraRail().distance = 1.0f;
        gc()->getCameraRail().distance = 1.0f;
        RoleScope scope(server.get());
        EditorLevel* level = gs()->getSceneryLevel();
        std::vector<A99Object*> editors;
        for (int i = 0; i < kCaveTentacles; ++i)
            editors.push_back(static_cast<A99Object*>(EditorLevel::findObjectByUID(level->miscList.get(), 100 + i)));
        for (int i = 0; i < kCavePlants; ++i)
            editors.push_back(static_cast<A99Object*>(level->findSceneryByUID(200 + i)));
        for (A99Object* editor : editors) {
            int32_t index = 0;
            if (OqaBase* made = editor ? editor->spawnInGameObject(&index) : nullptr)
                editor->getSpawnedObjectList()->addChild(made);
        }
        THEROLE = nullptr;
    }

    template <class T>
    std::vector<T*> onClient() const {
        std::vector<T*> found;
        for (BasicLink* l = gc()->getLayer(LAYER_ENEMIES)->firstChild; l; l = l->next)
            if (auto* t = dynamic_cast<T*>(static_cast<OqaBase*>(l))) found.push_back(t);
        return found;
    }
};

void BM_CaveClientFrame(benchmark::State& state) {
    CaveScene scene;
    if (!scene.ready() || !scene.bJoined) {
        state.SkipWithError("no OpenGL window or no joined client");
        return;
    }
    scene.build();
    // Two seconds of frames: the ships' spawn shields are gone and the
    // controls' history holds its second of records, recycled from then on.
    for (int i = 0; i < 100; ++i) scene.step();
    const std::vector<Tentacle*> tentacles = scene.onClient<Tentacle>();
    const std::vector<CavePlant*> plants = scene.onClient<CavePlant>();
    if (tentacles.size() != size_t(kCaveTentacles) || plants.size() != size_t(kCavePlants)) {
        state.SkipWithError("not every cave enemy reached the client");
        return;
    }
    for (CavePlant* plant : plants) {
        int leaves = 0;
        for (BasicLink* l = plant->leaves.firstChild; l; l = l->next) ++leaves;
        for (; leaves < kCaveLeaves; ++leaves) plant->leaves.appendChild(new CavePlantLeaf(plant, plant->color));
    }
    for (int i = 0; i < 10; ++i) scene.drawClient();
    bool bEmerging = true;
    const ClientFrameCost cost = measureClientFrames(state, scene, HeapCount::On, [&] {
        for (Tentacle* t : tentacles) bEmerging = bEmerging && t->state == Tentacle::STATE_EMERGING;
    });
    if (!bEmerging) state.SkipWithError("a tentacle stopped emerging");
    state.counters["tentacles"] = double(tentacles.size());
    state.counters["plants"] = double(plants.size());
    state.counters["tick_allocs"] = double(cost.tickAllocations);
}
BENCHMARK(BM_CaveClientFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
