// Time of one rail trigger firing in a joined game, on the server and on
// the client alike: a delay group of 40 chickens, each with a navigator of
// three commands (a wait, a hold at a scenery place, a glue to the
// scenery), spawned with their looks, autofire and programs. Bound: under
// 5 ms per role in Release.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "JoinedScene.h"
#include "game/controller/GameController.h"
#include "game/enemies/GroupDelay.h"
#include "game/level/EditorEnemyGroupDelay.h"
#include "game/level/EditorEnemyRazizor.h"
#include "game/level/EditorLevel.h"
#include "game/level/EditorNavDelay.h"
#include "game/level/EditorNavGlueToScenery.h"
#include "game/level/EditorNavStaticJIT.h"
#include "game/level/EditorNavigator.h"
#include "game/level/EditorRailSpawner.h"
#include "game/session/GameClient.h"
#include "game/session/GameServer.h"

namespace {

constexpr int kEnemyBenchChickens = 40;
constexpr int32_t kEnemyBenchTrigger = 1;

// The trigger (UID 1) with its group, chicken, navigator and commands.
EditorLevel* makeEnemyBenchLevel() {
    auto* level = new EditorLevel();
    level->local_buildLevelStructure();
    int32_t uid = kEnemyBenchTrigger;
    auto add = [&](A99Object* object, const Vector& at) {
        object->editorObjectUID = uid++;
        object->position = at;
        level->miscList->appendChild(object);
    };
    auto* trigger = new EditorRailSpawner();
    trigger->editorObjectUID = uid++;
    level->triggerList->appendChild(trigger);
    auto* group = new EditorEnemyGroupDelay();
    add(group, Vector(0.0f, 300.0f, 0.0f));
    group->instancesToSpawn = kEnemyBenchChickens;
    group->separationDelayMin = group->separationDelayMax = 0.2;
    trigger->pSpawned[0].set(group);
    auto* chicken = new EditorEnemyRazizor();
    add(chicken, Vector(-300.0f, 300.0f, 0.0f));
    chicken->subSkinDelta = 1;
    chicken->subSkinBatching = 4;
    chicken->autofire_minFireSeparation = 2.0;
    chicken->autofire_maxFireSeparation = 6.0;
    group->pContainedEnemy.set(chicken);
    auto* navigator = new EditorNavigator();
    add(navigator, Vector(-270.0f, 270.0f, 0.0f));
    navigator->loopMode = 3;
    chicken->pNavigator.set(navigator);
    auto* wait = new EditorNavDelay();
    add(wait, Vector(-200.0f, 300.0f, 0.0f));
    auto* hold = new EditorNavStaticJIT();
    add(hold, Vector(0.0f, 100.0f, 0.0f));
    hold->duration = 2.0;
    hold->influenceInterpolation = 6;
    auto* glue = new EditorNavGlueToScenery();
    add(glue, Vector(200.0f, 100.0f, 0.0f));
    glue->duration = 3.0;
    navigator->pCommand[0].set(wait);
    navigator->pCommand[1].set(hold);
    navigator->pCommand[2].set(glue);
    return level;
}

class EnemyTriggerScene : public JoinedScene {
public:
    EnemyTriggerScene() {
        if (!bWindow) return;
        join();
        if (!bJoined) return;
        // Both peers' level (the controllers delete theirs).
        gs()->getSceneryLoader().setLevel(makeEnemyBenchLevel());
        gc()->getSceneryLoader().setLevel(makeEnemyBenchLevel());
    }

    // The trigger fired on the role as the prefab wave's call runs it; then,
    // untimed, what it made gone again and the trigger re-armed.
    void fire(NetRole* role, benchmark::State& state, int* chickens) {
        GameController* controller = controllerOf(role);
        EditorRailSpawner* trigger = controller->getSceneryLevel()->findTriggerPointByUID(kEnemyBenchTrigger);
        {
            OnEveryPeer everyPeer(role);
            trigger->trigger();
        }
        state.PauseTiming();
        {
            OnEveryPeer everyPeer(role);
            OqaBase* layer = controller->getLayer(LAYER_ENEMIES);
            *chickens = 0;
            for (BasicLink* link = layer->firstChild; link; link = link->next) {
                auto* group = static_cast<OqaBase*>(link);
                if (auto* delay = dynamic_cast<GroupDelay*>(group))
                    for (BasicLink* m = delay->pReserve->firstChild; m; m = m->next) ++*chickens;
                group->requestDelete();
            }
            controller->getSceneryLevel()->resetTriggers();
        }
        state.ResumeTiming();
    }
};

void runEnemyTrigger(benchmark::State& state, bool bServer) {
    EnemyTriggerScene scene;
    if (!scene.ready() || !scene.bJoined) {
        state.SkipWithError("no OpenGL window or no joined client");
        return;
    }
    NetRole* role = bServer ? static_cast<NetRole*>(scene.server.get()) : static_cast<NetRole*>(scene.client.get());
    int chickens = 0;
    for (auto _ : state) scene.fire(role, state, &chickens);
    if (chickens != kEnemyBenchChickens) state.SkipWithError("the group does not hold its 40 chickens");
    state.counters["chickens"] = chickens;
}

void BM_EditorEnemyTriggerServer(benchmark::State& state) { runEnemyTrigger(state, true); }
void BM_EditorEnemyTriggerClient(benchmark::State& state) { runEnemyTrigger(state, false); }
BENCHMARK(BM_EditorEnemyTriggerServer)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EditorEnemyTriggerClient)->Unit(benchmark::kMicrosecond);

}  // namespace
