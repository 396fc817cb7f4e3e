#pragma once
// Base of the group spawners: the group they make takes member instances
// spawned from other editor enemies, each with a spawn index of its own.
// The index starts at startingSpawnSequence (or goes on from the caller's),
// moves by one after each member whose editor object affects the sequence,
// or comes back to the start after each one; the caller's index is left
// after the last member. Spawning the base itself is fatal.
#include <cstdint>
#include <functional>
#include <string>

#include "game/level/EditorEnemy.h"

class Enemy;

class EditorEnemyGroup : public EditorEnemy {
    OQA_DECLARE_CLASS();

public:
    // A file may not start members past this index.
    static constexpr int32_t MAX_STARTING_SPAWN_SEQUENCE = 65535;
    // Nor make one group spawn more instances than this.
    static constexpr int32_t MAX_INSTANCES = 1024;

    // Below 0: go on from the index the group was spawned with.
    int32_t startingSpawnSequence = -1;
    // Every member instance gets the start index.
    bool bRevertSpawnSequence = false;

    EditorEnemyGroup();
    ~EditorEnemyGroup() override;

    // After EditorEnemy's: "startingSpawnSequence", "bRevertSpawnSequence".
    void addPropertiesTo(PropertyContainer* container) override;
    // A starting index outside -1 ... 65535 makes the level malformed.
    std::wstring checkLoaded() override;

protected:
    // The start of the members, which the index takes now.
    int32_t beginMembers(int32_t* spawnIndex) const;
    // One member instance: its full spawn at the index, added to the group
    // by add, then the index moved. A missing member changes nothing.
    void spawnMember(EditorEnemy* member, int32_t* spawnIndex, int32_t start,
                     const std::function<void(Enemy*)>& add) const;
    void advanceIndex(const EditorEnemy* member, int32_t* spawnIndex, int32_t start) const;
    // More than MAX_INSTANCES makes the level malformed.
    static std::wstring checkInstances(int32_t instancesToSpawn);
    // Instances to spawn without an enemy to spawn: refused for play.
    static std::wstring checkContained(const EditorEnemy* contained, int32_t instancesToSpawn);
};
