/*
 * Writes a test level to a file, has the server and the client load it, and then drives spawns,
 * triggers and the camera on both. The objects that the build callback adds belong to the level
 * that is written and then deleted; tests reach the peers' own copies by UID. Each spawn replaces
 * the remembered server firer, from which the spawned object of either role is found.
 */
#include "EnemySpawnRig.h"

#include <gtest/gtest.h>

#include "game/controller/GameController.h"
#include "game/level/A99Object.h"
#include "game/level/EditorRailSpawner.h"
#include "support/TriggerFirer.h"

namespace {
constexpr int kEnemyRigWaterPlanet = 3;
}  // namespace

void EnemyLevel::place(A99Object* object) {
    OqaBase* list = dynamic_cast<EditorRailSpawner*>(object) ? level->triggerList.get() : level->miscList.get();
    list->appendChild(object);
}

EnemySpawnRig::EnemySpawnRig(const std::function<void(EnemyLevel&)>& build) {
    game.addDataSetStubs();
    pictures = std::make_unique<LevelPictures>();
    EnemyLevel built{makeTestLevel()};
    if (build) build(built);
    writeLevelFile("levels/water.lev", built.level);
    delete built.level;
    // Both roles need the planet chosen before the server starts the load; the three frames after
    // it let the client follow.
    for (NetRole* role : roles()) GameRig::controllerOf(role)->getSceneryLoader().choosePlanet(kEnemyRigWaterPlanet);
    game.onServer([&] { GameRig::controllerOf(game.server)->loadPlanetScenery(); });
    game.frame(3);
    for (NetRole* role : roles())
        if (!levelOn(role)) ADD_FAILURE() << "level not loaded:\n" << game.readLog();
    // The camera rests at the rail's start until a test moves it.
    moveCamera(0.0f);
}

EditorLevel* EnemySpawnRig::levelOn(NetRole* role) {
    return GameRig::controllerOf(role)->getSceneryLoader().getLevel();
}

int32_t EnemySpawnRig::spawn(int32_t uid, int32_t index, int frames) {
    game.onServer([&] { serverFirer = TriggerFirer::spawn(game.serverController(), uid, index); });
    if (frames > 0) game.frame(frames);
    return serverFirer ? serverFirer->indexAfterSpawn : -99;
}

void EnemySpawnRig::fire(int32_t triggerUid) {
    game.onServer([&] { TriggerFirer::fire(game.serverController(), triggerUid); });
    game.frame(2);
}

OqaBase* EnemySpawnRig::lastSpawned(NetRole* role) const {
    if (!serverFirer) return nullptr;
    // The client's firer is looked up by the server firer's UID, so it is null until the spawn has
    // reached the client.
    auto* firer = role == game.server ? serverFirer : GameRig::twin<TriggerFirer>(role, serverFirer->objectUID);
    return firer ? firer->spawned.get() : nullptr;
}

void EnemySpawnRig::moveCamera(float railDistance) {
    for (NetRole* role : roles()) {
        CameraRail& rail = GameRig::controllerOf(role)->getCameraRail();
        // Both distances can be equal only because the first segment starts at rail distance 0.
        rail.segmentDistance = railDistance;
        rail.distance = railDistance;
        rail.speed = 0.0f;
        rail.targetSpeed = 0.0f;
    }
    game.frame(1);
}
