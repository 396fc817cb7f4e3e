#pragma once
// An editor enemy without a kind of its own: each spawn picks one of up to
// three other editor enemies by the spawn index and lets it build the enemy
// (its own autofire and navigator unused); the mixer's apply. The third
// kind is due where index + spawnOffset2 is a multiple of spawnFrequency2,
// else the second likewise, else the first.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/object/ObjectReference.h"
#include "game/level/EditorEnemy.h"

class EditorEnemyMixer : public EditorEnemy {
    OQA_DECLARE_CLASS();

public:
    static constexpr int NUM_KINDS = 3;
    // A file may not shift the index further than this.
    static constexpr int32_t MAX_SPAWN_OFFSET = 65535;

    // "pEnemyType0" to "pEnemyType2".
    ObjectRef<EditorEnemy> pEnemyType[NUM_KINDS] = {ObjectRef<EditorEnemy>(this), ObjectRef<EditorEnemy>(this),
                                                    ObjectRef<EditorEnemy>(this)};
    int32_t spawnOffset1 = 0;
    int32_t spawnOffset2 = 0;
    // Below 1 acts as 1.
    int32_t spawnFrequency1 = 1;
    int32_t spawnFrequency2 = 1;

    // editorSkin "editor_icons:10".
    EditorEnemyMixer();
    ~EditorEnemyMixer() override;

    // While editing: a line to each set kind.
    void render() override;
    // While editing, Ctrl+L on an editor enemy: into the first empty kind,
    // else the third.
    bool handleEvent(Event* event) override;
    // After EditorEnemy's: "pEnemyType0" to "pEnemyType2", "spawnOffset1",
    // "spawnOffset2", "spawnFrequency1", "spawnFrequency2".
    void addPropertiesTo(PropertyContainer* container) override;
    // Offsets beyond +-65535 make the level malformed; frequencies below 1
    // are taken as 1, logged.
    std::wstring checkLoaded() override;
    // The picked kind's creation step, recorded under the index it leaves.
    OqaBase* spawnInGameEnemyPartial(int32_t* spawnIndex) override;
    void collectSpawnedEnemies(std::vector<EditorEnemy*>* out) override;

    // The kind (0 to 2) due for the index; the first is the fallback.
    int pickKind(int32_t spawnIndex) const;

protected:
    std::wstring checkSettingsForPlay() override;
};
