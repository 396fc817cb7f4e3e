// The prefab wave on a scenery level: its intro by wave and planet, the
// window of rail distance in which its server fires the level's triggers on
// every peer, the collision helpers it places as circles come into view, the
// end of its section, and what a hostile host may send it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Oqa.h"
#include "engine/core/ResourceManager.h"
#include "engine/gfx/Camera.h"
#include "engine/core/io/Packet.h"
#include "engine/net/NetRole.h"
#include "game/controller/GameController.h"
#include "game/controller/GameControllerRPCs.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyRPCs.h"
#include "game/level/EditorCameraRailNode.h"
#include "game/level/EditorHelperCircle.h"
#include "game/level/EditorLevel.h"
#include "game/level/EditorRailSpawner.h"
#include "game/level/HelperCollisionCircle.h"
#include "game/session/GameClient.h"
#include "game/vocabulary/ControllerState.h"
#include "game/waves/WavePrefab.h"
#include "game/waves/WavePrefabRPCs.h"
#include "support/ExpectFatal.h"
#include "support/TestEnemySpawner.h"
#include "support/TestLevel.h"
#include "support/WaveHarness.h"

namespace prefabTest {

// Planet 3's third wave: its section starts at rail node 2, 800 along.
constexpr int32_t kWaveIndex = 32;
constexpr float kSectionStart = 800.0f;
constexpr float kNodeSpacing = 400.0f;
constexpr int kNodes = 11;

struct TriggerAt {
    int32_t uid;
    float length;
};
// Before the section, at its start, two at one distance, and one at the
// distance the camera will have reached; each with its own spawner (uid + 100).
constexpr TriggerAt kTriggers[] = {{40, 700.0f}, {41, 800.0f}, {42, 900.0f}, {43, 900.0f}, {44, 1000.0f}};
// Circles whose square touches the visible rectangle's right edge (1200 with
// the camera at 800) and one a unit beyond it.
constexpr int32_t kEdgeCircle = 20;
constexpr int32_t kOutCircle = 21;

// The test level with its rail replaced by 11 new-rail nodes 400 apart
// along x, the triggers and their spawners, and the two circles.
EditorLevel* prefabLevel() {
    EditorLevel* level = makeTestLevel();
    level->cameraRailNodeList->deleteChildren();
    for (int i = 0; i < kNodes; ++i) {
        auto* node = new EditorCameraRailNode();
        node->position = Vector(kNodeSpacing * static_cast<float>(i), 0.0f, 0.0f);
        node->nodeType = EditorCameraRailNode::NODE_NEW_RAIL;
        node->cameraSpeed = 50.0f;
        node->editorObjectUID = 100 + i;
        node->updateVisuals();
        level->cameraRailNodeList->appendChild(node);
    }
    for (const TriggerAt& t : kTriggers) {
        auto* spawner = new TestEnemySpawner();
        spawner->editorObjectUID = t.uid + 100;
        level->miscList->appendChild(spawner);
        auto* trigger = new EditorRailSpawner();
        trigger->editorObjectUID = t.uid;
        trigger->railActivationLength = t.length;
        trigger->pSpawned[0].set(spawner);
        level->triggerList->appendChild(trigger);
    }
    for (const auto& [uid, x] : {std::pair{kEdgeCircle, 1230.0f}, std::pair{kOutCircle, 1231.0f}}) {
        auto* circle = new EditorHelperCircle();
        circle->editorObjectUID = uid;
        circle->position = Vector(x, 0.0f, 0.0f);
        circle->circleRadius = 30.0f;
        circle->updateVisuals();
        level->collisionList->appendChild(circle);
    }
    level->netPostReplicate();
    return level;
}

// The studio logo the test level shows, once.
void ensureLevelLogo(GameRig& rig) {
    if (!OQA->pResourceManager->find(L"vantrelle:0", false)) rig.addSkin(L"vantrelle:0");
}

// Into the rig's current folder, where the controller reads it.
void writePrefabLevel(GameRig& rig) {
    ensureLevelLogo(rig);
    EditorLevel* level = prefabLevel();
    writeLevelFile("levels/water.lev", level);
    delete level;
}

EditorLevel* levelOn(NetRole* role) { return GameRig::controllerOf(role)->getSceneryLoader().getLevel(); }

template <class T>
T* editorObject(NetRole* role, int32_t uid) {
    return dynamic_cast<T*>(levelOn(role)->findEditorObjectByUID(uid));
}

// Entries in the record of the trigger's spawner: 1 once it has spawned.
int spawnsOf(NetRole* role, int32_t triggerUid) {
    auto* spawner = editorObject<TestEnemySpawner>(role, triggerUid + 100);
    int n = 0;
    for (BasicLink* l = spawner ? spawner->spawnedObjects.firstChild : nullptr; l; l = l->next) ++n;
    return n;
}

// Live enemies in the role's enemy layer.
int enemiesOn(NetRole* role) {
    int n = 0;
    for (BasicLink* l = GameRig::controllerOf(role)->getLayer(LAYER_ENEMIES)->firstChild; l; l = l->next)
        n += dynamic_cast<Enemy*>(static_cast<OqaBase*>(l)) && isLive(l) ? 1 : 0;
    return n;
}

std::vector<int> spawnCounts(NetRole* role) {
    std::vector<int> counts;
    for (const TriggerAt& t : kTriggers) counts.push_back(spawnsOf(role, t.uid));
    return counts;
}

// The camera standing still on the rail node at the segment distance, with
// the rail distance the wave reads, on the role.
void parkCamera(NetRole* role, int32_t node, float segment, float distance) {
    CameraRail& rail = GameRig::controllerOf(role)->getCameraRail();
    rail.node = node;
    rail.segmentDistance = segment;
    rail.distance = distance;
    rail.speed = rail.targetSpeed = rail.acceleration = 0.0f;
    rail.bStopping = false;
}

std::vector<HelperCollisionCircle*> helpersOn(NetRole* role) {
    std::vector<HelperCollisionCircle*> found;
    for (BasicLink* l = GameRig::controllerOf(role)->getLayer(LAYER_LEVEL_HELPERS)->firstChild; l; l = l->next)
        if (auto* h = dynamic_cast<HelperCollisionCircle*>(static_cast<OqaBase*>(l)); h && !h->bDestroyRequested)
            found.push_back(h);
    return found;
}

// Wave 32 built on the prefab level, the camera parked at the section start
// (distance 800) at zoom 1 on both peers, in play.
struct PrefabWave {
    WaveHarness wave{kWaveIndex};

    testing::AssertionResult start() {
        writePrefabLevel(wave);
        if (!wave.build()) return testing::AssertionFailure() << "not built";
        if (!levelOn(wave.server) || !levelOn(wave.client)) return testing::AssertionFailure() << "no level";
        park(kSectionStart, 0.0f);
        wave.onServer([&] { GameControllerSetZoomRPC::send(wave.serverController(), 1.0f, 50.0f); });
        for (int i = 0; i < 50 && wave.serverController()->state != GC_PLAY; ++i) wave.step();
        wave.step(3);
        if (wave.serverController()->state != GC_PLAY) return testing::AssertionFailure() << "not in play";
        return testing::AssertionSuccess();
    }
    void park(float distance, float segment, int32_t node = 2) {
        for (NetRole* role : {static_cast<NetRole*>(wave.server), static_cast<NetRole*>(wave.client)})
            parkCamera(role, node, segment, distance);
    }
};


TEST(WavePrefab, IntroByWaveAndPlanet) {
    struct Case {
        int32_t planet, waveInPlanet;
        bool bBoss;
        int32_t line2, music;
    };
    const Case cases[] = {
        {3, 0, false, 0, 0},    {3, 4, false, 0, 0},    {5, 8, false, 0, 0},    {3, 9, true, 1469, 4},
        {5, 9, true, 1470, 4},  {7, 9, true, 1471, 4},  {10, 9, true, 1472, 4}, {2, 9, true, 0, 4},
    };
    GameRig rig;
    GameController* gc = rig.serverController();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "planet " << c.planet << " wave " << c.waveInPlanet);
        WavePrefab wave;
        rig.onServer([&] {
            gc->setWave(c.planet * 10 + c.waveInPlanet);
            wave.local_showIntro();
        });
        EXPECT_EQ(wave.bBossWave, c.bBoss);
        EXPECT_EQ(wave.introLine2, c.line2);
        EXPECT_EQ(wave.introLine3, 0);
        EXPECT_EQ(wave.music, c.music);
        EXPECT_FLOAT_EQ(wave.starfieldSpeed, c.bBoss ? 0.0f : 25.0f * static_cast<float>(c.waveInPlanet + 1));
    }
}

// Planet 7's second wave keeps the music through its intro and plays the
// planet's own (1) once built, on both peers.
TEST(WavePrefab, PlanetWaveSwitchesToThePlanetsMusicAtItsBuild) {
    WaveHarness wave(71);
    ASSERT_TRUE(wave.build());
    EXPECT_EQ(wave.serverWave()->music, 0);
    EXPECT_EQ(wave.serverController()->getMusicNumber(), 1);
    EXPECT_EQ(wave.clientController()->getMusicNumber(), 1);
}

TEST(WavePrefab, FiresTheTriggersPassedInItsSectionOnceOnEveryPeer) {
    PrefabWave p;
    ASSERT_TRUE(p.start());
    WaveHarness& wave = p.wave;
    // Parked on the section start: nothing is passed yet.
    EXPECT_EQ(spawnCounts(wave.server), (std::vector<int>{0, 0, 0, 0, 0}));
    // The camera at 1000: the start and the pair fire, in list order in one frame.
    wave.onServer([&] { wave.serverController()->getCameraRail().distance = 1000.0f; });
    wave.step(1);
    EXPECT_EQ(spawnCounts(wave.server), (std::vector<int>{0, 1, 1, 1, 0}));
    auto* pairA = editorObject<TestEnemySpawner>(wave.server, 142);
    auto* pairB = editorObject<TestEnemySpawner>(wave.server, 143);
    ASSERT_NE(pairA->spawnedObjects.firstChild, nullptr);
    ASSERT_NE(pairB->spawnedObjects.firstChild, nullptr);
    EXPECT_LT(static_cast<SpawnedObjectEntry*>(pairA->spawnedObjects.firstChild)->spawned->objectUID,
              static_cast<SpawnedObjectEntry*>(pairB->spawnedObjects.firstChild)->spawned->objectUID);
    // Past 1000 the last fires; nothing fires twice; the one before the section never.
    wave.onServer([&] { wave.serverController()->getCameraRail().distance = 1000.5f; });
    wave.step(5);
    EXPECT_EQ(spawnCounts(wave.server), (std::vector<int>{0, 1, 1, 1, 1}));
    EXPECT_EQ(spawnCounts(wave.client), (std::vector<int>{0, 1, 1, 1, 1}));
    for (const TriggerAt& t : kTriggers) {
        SCOPED_TRACE(t.uid);
        EXPECT_EQ(editorObject<EditorRailSpawner>(wave.client, t.uid)->bFired, t.length >= kSectionStart);
    }
    EXPECT_TRUE(wave.inLockStep(false, false));
    EXPECT_EQ(enemiesOn(wave.server), 4);
    EXPECT_EQ(enemiesOn(wave.client), 4);
    // A rewind re-arms them and they fire again.
    wave.onServer([&] { wave.serverController()->getCameraRail().rewind(2, 0.0); });
    p.park(1000.5f, 0.0f);
    wave.step(3);
    EXPECT_EQ(enemiesOn(wave.server), 8);
    EXPECT_EQ(enemiesOn(wave.client), 8);
    EXPECT_TRUE(wave.inLockStep(false, false));
}

// Wave 35 on the test level, whose rail indices run 0 and 1: its section
// starts at the last node, 400 + sqrt(400^2 + 200^2) = 847.2136 along.
TEST(WavePrefab, AWaveBeyondTheRailStartsAtItsLastNode) {
    WaveHarness wave(35);
    ensureLevelLogo(wave);
    EditorLevel* level = makeTestLevel();
    for (const auto& [uid, length] : {std::pair{50, 847.0f}, std::pair{51, 847.3f}}) {
        auto* spawner = new TestEnemySpawner();
        spawner->editorObjectUID = uid + 100;
        level->miscList->appendChild(spawner);
        auto* trigger = new EditorRailSpawner();
        trigger->editorObjectUID = uid;
        trigger->railActivationLength = length;
        trigger->pSpawned[0].set(spawner);
        level->triggerList->appendChild(trigger);
    }
    level->netPostReplicate();
    writeLevelFile("levels/water.lev", level);
    delete level;
    ASSERT_TRUE(wave.build());
    ASSERT_NE(levelOn(wave.server), nullptr);
    for (int i = 0; i < 50 && wave.serverController()->state != GC_PLAY; ++i) wave.step();
    wave.onServer([&] { wave.serverController()->getCameraRail().distance = 900.0f; });
    wave.step(2);
    EXPECT_FALSE(editorObject<EditorRailSpawner>(wave.server, 50)->bFired);
    EXPECT_TRUE(editorObject<EditorRailSpawner>(wave.server, 51)->bFired);
    EXPECT_TRUE(editorObject<EditorRailSpawner>(wave.client, 51)->bFired);
}

TEST(WavePrefab, PlacesAHelperForEachCircleInViewOnce) {
    PrefabWave p;
    ASSERT_TRUE(p.start());
    WaveHarness& wave = p.wave;
    const Vector eye = levelOn(wave.server)->pCamera->eye;
    ASSERT_EQ(eye.x, 800.0f);
    ASSERT_EQ(eye.z, -400.0f);
    // The square touching the right edge counts; one a unit beyond does not.
    std::vector<HelperCollisionCircle*> helpers = helpersOn(wave.server);
    ASSERT_EQ(helpers.size(), 1u);
    EXPECT_EQ(helpers[0]->pEditorCircle.get(), editorObject<EditorHelperCircle>(wave.server, kEdgeCircle));
    EXPECT_EQ(editorObject<EditorHelperCircle>(wave.server, kEdgeCircle)->pHelperCollisionCircle.get(), helpers[0]);
    EXPECT_EQ(editorObject<EditorHelperCircle>(wave.server, kOutCircle)->pHelperCollisionCircle.get(), nullptr);
    const int32_t first = helpers[0]->objectUID;
    // No second one while it lives.
    wave.step(10);
    ASSERT_EQ(helpersOn(wave.server).size(), 1u);
    EXPECT_EQ(helpersOn(wave.server)[0]->objectUID, first);
    ASSERT_EQ(helpersOn(wave.client).size(), 1u);
    EXPECT_EQ(helpersOn(wave.client)[0]->objectUID, first);
    // A unit back the helper is off the field and dies; the circle is out of view.
    p.park(kSectionStart - 1.0f, -1.0f);
    wave.step(3);
    EXPECT_TRUE(helpersOn(wave.server).empty());
    EXPECT_TRUE(helpersOn(wave.client).empty());
    EXPECT_EQ(editorObject<EditorHelperCircle>(wave.server, kEdgeCircle)->pHelperCollisionCircle.get(), nullptr);
    // Back in view, a new one.
    p.park(kSectionStart, 0.0f);
    wave.step(3);
    ASSERT_EQ(helpersOn(wave.server).size(), 1u);
    EXPECT_GT(helpersOn(wave.server)[0]->objectUID, first);
    ASSERT_EQ(helpersOn(wave.client).size(), 1u);
    EXPECT_EQ(helpersOn(wave.client)[0]->objectUID, helpersOn(wave.server)[0]->objectUID);
    EXPECT_TRUE(wave.inLockStep(false, false));
}

// A client's copy of the wave fires nothing and places nothing of its own.
TEST(WavePrefab, AClientsTickDoesNothingMore) {
    PrefabWave p;
    ASSERT_TRUE(p.start());
    WaveHarness& wave = p.wave;
    EditorLevel* mine = levelOn(wave.client);
    auto* circle = new EditorHelperCircle();
    circle->editorObjectUID = 90;
    circle->position = Vector(800.0f, 0.0f, 0.0f);
    mine->collisionList->appendChild(circle);
    auto* spawner = new TestEnemySpawner();
    spawner->editorObjectUID = 191;
    mine->miscList->appendChild(spawner);
    auto* trigger = new EditorRailSpawner();
    trigger->editorObjectUID = 91;
    trigger->railActivationLength = 850.0f;
    trigger->pSpawned[0].set(spawner);
    mine->triggerList->appendChild(trigger);
    wave.clientController()->getCameraRail().distance = 1000.0f;
    wave.step(5);
    EXPECT_EQ(circle->pHelperCollisionCircle.get(), nullptr);
    EXPECT_FALSE(trigger->bFired);
    EXPECT_EQ(spawner->spawnedObjects.firstChild, nullptr);
    EXPECT_EQ(helpersOn(wave.client).size(), 1u);
}

// The wave holds while a blocker lives or the camera is in its section.
TEST(WavePrefab, EndsOnceInTheNextSectionWithNoBlockerLeft) {
    PrefabWave p;
    ASSERT_TRUE(p.start());
    WaveHarness& wave = p.wave;
    GameController* gc = wave.serverController();
    wave.onServer([&] { gc->getCameraRail().distance = 1000.5f; });
    wave.step(5);
    ASSERT_EQ(spawnCounts(wave.server), (std::vector<int>{0, 1, 1, 1, 1}));
    // Blockers alive, in the section, then in the next.
    EXPECT_EQ(gc->state, GC_PLAY);
    p.park(1200.0f, 0.0f, 3);
    wave.step(5);
    EXPECT_EQ(gc->state, GC_PLAY);
    EXPECT_EQ(gc->getWaveIndex(), kWaveIndex);
    // Blockers gone, back in the section: still held.
    p.park(1000.5f, 0.0f, 2);
    wave.onServer([&] {
        for (BasicLink* l = gc->getLayer(LAYER_ENEMIES)->firstChild; l; l = l->next)
            if (auto* e = dynamic_cast<Enemy*>(static_cast<OqaBase*>(l))) {
                // The spawners' plain enemies start without hit points.
                EnemySetHitPointsRPC::send(e, 10, 0);
                e->takeDamage(nullptr, nullptr, 1000000, 0, false, nullptr, Vector());
            }
    });
    wave.step(5);
    EXPECT_EQ(gc->state, GC_PLAY);
    EXPECT_EQ(gc->getWaveIndex(), kWaveIndex);
    // Into the next section: the wave ends.
    p.park(1200.0f, 0.0f, 3);
    wave.step(2);
    EXPECT_EQ(gc->getWaveIndex(), kWaveIndex + 1);
}

// What a host may send the wave that the client cannot take ends its game.
TEST(WavePrefab, AHostsUnplayableTriggerEndsTheClientsGame) {
    struct Case {
        const char* name;
        bool bLevel;
        std::vector<int32_t> uids;
        bool bMalformed;
        const char* logged;
    };
    const Case cases[] = {
        {"a trigger", true, {40}, false, ""},
        {"an unknown UID", true, {77}, true, "not a rail trigger"},
        {"a circle's UID", true, {kEdgeCircle}, true, "not a rail trigger"},
        {"a spawner's UID", true, {140}, true, "not a rail trigger"},
        {"a trigger fired already", true, {40, 40}, true, "fired a second time"},
        {"no level", false, {40}, true, "no level loaded"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WaveHarness wave(kWaveIndex);
        if (c.bLevel) writePrefabLevel(wave);
        ASSERT_TRUE(wave.build());
        ASSERT_EQ(levelOn(wave.client) != nullptr, c.bLevel);
        Packet hostile(PACKET_NETWORK);
        wave.onServer([&] {
            for (int32_t uid : c.uids) {
                WavePrefabActivateTriggerRPC call(wave.serverWave(), uid);
                wave.server->queueRPC(&call, &hostile);
            }
        });
        EXPECT_EQ(RolePair::deliver(hostile, wave.client), !c.bMalformed);
        EXPECT_EQ(wave.client->exitReason, c.bMalformed ? NetRole::EXIT_MALFORMED : NetRole::EXIT_NONE);
        if (c.bMalformed) {
            EXPECT_NE(wave.readLog().find(c.logged), std::string::npos);
        }
        if (!c.bMalformed) {
            EXPECT_EQ(spawnsOf(wave.client, 40), 1);
        }
        wave.step(2);
        EXPECT_EQ(wave.server->exitReason, NetRole::EXIT_NONE);
    }
}

// The server's own second firing of a trigger is its bug.
TEST(WavePrefabDeathTest, TheServerFiringATriggerTwiceIsFatal) {
    WaveHarness wave(kWaveIndex);
    writePrefabLevel(wave);
    ASSERT_TRUE(wave.build());
    auto* prefab = static_cast<WavePrefab*>(wave.serverWave());
    EXPECT_FATAL(wave.onServer([&] {
        WavePrefabActivateTriggerRPC::send(prefab, 40);
        WavePrefabActivateTriggerRPC::send(prefab, 40);
    }),
                 regexLiteral("Statement: !trigger->bFired\n Function: local_activateTrigger()"));
}

}  // namespace prefabTest
