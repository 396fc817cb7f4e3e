#pragma once
// The editor enemies' tests: a local game with the client's ship whose peers
// load a water level (the test level, its camera at rest at the rail's
// start, plus what the test adds to its misc list) and spawn its editor objects inside calls that run on every peer.
//
//   EnemySpawnRig rig([](EnemyLevel& l) { l.add<EditorEnemyChick>(100); });
//   rig.spawn(100, 5);                     // on every peer, index 5
//   auto* chick = rig.spawnedOn<Chick>(rig.game.client);
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/math/Vector.h"
#include "game/level/EditorLevel.h"
#include "support/ShipGame.h"
#include "support/TestLevel.h"

class A99Object;
class TriggerFirer;

// The level being built: objects go into its misc list (triggers into the
// trigger list) with the editor UID and place given.
struct EnemyLevel {
    EditorLevel* level;

    template <class T>
    T* add(int32_t uid, const Vector& at = Vector()) {
        T* object = new T();
        object->editorObjectUID = uid;
        object->position = at;
        place(object);
        return object;
    }
    void place(A99Object* object);
};

struct EnemySpawnRig {
    ShipGame game;
    // Made after the data set's stubs, so that those stay whole.
    std::unique_ptr<LevelPictures> pictures;

    explicit EnemySpawnRig(const std::function<void(EnemyLevel&)>& build);

    // On every peer the object of that UID spawns with the index, then the
    // frames (with none only the server has spawned). The server's spawn
    // index after it.
    int32_t spawn(int32_t uid, int32_t index = 0, int frames = 2);
    // A trigger of the level fires on every peer; two frames.
    void fire(int32_t triggerUid);
    // The level camera at that distance along the rail's first segment
    // (which runs along +x) on every peer; one frame. It rests there.
    void moveCamera(float railDistance);

    std::vector<NetRole*> roles() const { return {game.server, game.client}; }
    // The role's copy of the editor object.
    template <class T>
    T* editorOn(NetRole* role, int32_t uid) const {
        EditorLevel* level = levelOn(role);
        return level ? dynamic_cast<T*>(level->findEditorObjectByUID(uid)) : nullptr;
    }
    // What the last spawn made on the role.
    template <class T>
    T* spawnedOn(NetRole* role) const {
        return dynamic_cast<T*>(lastSpawned(role));
    }
    static EditorLevel* levelOn(NetRole* role);

private:
    TriggerFirer* serverFirer = nullptr;
    OqaBase* lastSpawned(NetRole* role) const;
};
