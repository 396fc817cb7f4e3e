// The spawns of the generated scenery levels' triggers in a real OpenGL
// window with the data set's pictures: a server and a client joined, the
// planet's level loaded on both as its planet starts, then every trigger of
// the level fired in rail order with the camera at its rail point, as the
// prefab wave fires it. The server's spawn is timed around the call that
// fires the trigger on it; the client's around the tick that receives the
// call and spawns the same objects. Between two triggers the enemies go.
//
// BM_SceneryTriggerSpawn/N (0 water, 1 cave, 2 storm, 3 earth): counters
// server_ms and client_ms, the slowest trigger's spawn on each role, and
// triggers. Bound: each under 16.7 ms (a frame) in Release. The level's load
// is BM_SceneryLevelLoad.
//
// Measured (Release, six pinned cores, the machine busy with a test run):
// server 0.5 / 2.0 / 0.3 / 0.06 ms, client 5.2 / 1.7 / 4.0 / 0.14 ms for
// water, cave, storm and earth; loads 9.8 / 12.0 / 11.8 / 5.6 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "JoinedScene.h"
#include "engine/net/NetRole.h"
#include "engine/net/OqaNetwork.h"
#include "game/controller/GameController.h"
#include "game/controller/GameControllerRPCs.h"
#include "game/level/EditorCameraRailNode.h"
#include "game/level/EditorLevel.h"
#include "game/level/EditorRailSpawner.h"
#include "game/session/GameClient.h"
#include "game/session/GameServer.h"
#include "platform/WideText.h"
#include "support/TriggerFirer.h"

namespace {

// The scenery planets of the four levels.
constexpr int32_t kTriggerBenchPlanets[] = {3, 5, 7, 10};

double triggerBenchMs(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
}

class TriggerScene : public JoinedScene {
public:
    double serverMs = 0.0;
    double clientMs = 0.0;
    int triggers = 0;
    bool bLoaded = false;

    explicit TriggerScene(int32_t planet) {
        if (joinAtHighDetail()) run(planet);
    }

private:
    // The camera of the role's controller at that rail distance.
    static void place(GameController* gc, float distance) {
        int32_t index = 0;
        for (BasicLink* link = gc->getSceneryLevel()->cameraRailNodeList->firstChild; link; link = link->next, ++index) {
            auto* node = static_cast<EditorCameraRailNode*>(link);
            if (distance >= node->railDistance && distance < node->railDistance + node->segmentLength) {
                gc->getCameraRail().local_setPosition(index, distance - node->railDistance, distance, node->cameraSpeed,
                                                 false);
                return;
            }
        }
    }

    void run(int32_t planet) {
        files.useWad(utf8ToWide(std::string(OQA_APP_DIR) + "/QV5demo.dat.levels"));
        {
            RoleScope scope(server.get());
            GameControllerSetZoomRPC::send(gs(), 1.0f, 100.0f);
        }
        THEROLE = nullptr;
        gs()->getSceneryLoader().choosePlanet(planet);
        gc()->getSceneryLoader().choosePlanet(planet);
        {
            RoleScope scope(server.get());
            gs()->loadPlanetScenery();
        }
        THEROLE = nullptr;
        for (int i = 0; i < 10; ++i) step();
        bLoaded = gs()->getSceneryLevel() && gc()->getSceneryLevel();
        if (!bLoaded) return;
        std::vector<EditorRailSpawner*> order;
        for (BasicLink* link = gs()->getSceneryLevel()->triggerList->firstChild; link; link = link->next)
            order.push_back(static_cast<EditorRailSpawner*>(link));
        std::sort(order.begin(), order.end(), [](const EditorRailSpawner* a, const EditorRailSpawner* b) {
            return a->railActivationLength < b->railActivationLength;
        });
        for (EditorRailSpawner* trigger : order) {
            place(gs(), trigger->railActivationLength);
            place(gc(), trigger->railActivationLength);
            step();
            const int32_t uid = trigger->editorObjectUID;
            auto start = std::chrono::steady_clock::now();
            {
                RoleScope scope(server.get());
                TriggerFirer::fire(gs(), uid);
            }
            THEROLE = nullptr;
            serverMs = std::max(serverMs, triggerBenchMs(start));
            // The call reaches the client in one of the next frames.
            for (int i = 0; i < 3; ++i) {
                advanceClock();
                tickServer();
                start = std::chrono::steady_clock::now();
                tickClient();
                clientMs = std::max(clientMs, triggerBenchMs(start));
            }
            ++triggers;
            // The enemies go, as at a wave's end.
            {
                RoleScope scope(server.get());
                for (PlayLayer layer : {LAYER_ENEMIES, LAYER_WAVE_HELPERS}) gs()->getLayer(layer)->deleteChildren();
            }
            THEROLE = nullptr;
            for (int i = 0; i < 3; ++i) step();
        }
    }
};

void BM_SceneryTriggerSpawn(benchmark::State& state) {
    bool bMeasured = false;
    for (auto _ : state) {
        TriggerScene scene(kTriggerBenchPlanets[state.range(0)]);
        bMeasured = scene.ready() && scene.bJoined && scene.bLoaded;
        state.counters["server_ms"] = scene.serverMs;
        state.counters["client_ms"] = scene.clientMs;
        state.counters["triggers"] = scene.triggers;
    }
    if (!bMeasured) state.SkipWithError("no OpenGL window, no joined client or no level");
}
BENCHMARK(BM_SceneryTriggerSpawn)->DenseRange(0, 3)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
